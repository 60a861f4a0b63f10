#include "codegen/commands/command_support.h"

#include <cstdlib>
#include <string>

#include "codegen/engine/tcl_obj.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

tCommandTexts texts;

}  // namespace

const tCommandTexts& command_texts() {
  return texts;
}

void load_command_texts() {
  texts.defaultsArray = tResStr(IDS_TCL_DEFAULTS);
  texts.trueElement = tResStr(IDS_TCL_TRUE);
  texts.falseElement = tResStr(IDS_TCL_FALSE);
  texts.emptyDateElement = tResStr(IDS_TCL_EMPTYDATE);
}

bool wrong_arg_count(Tcl_Interp* interp, int argc, const char* argv[], int expected) {
  if (argc == expected + 1) return false;
  tString message;
  format_res_string(message, IDS_WRONG_ARG_COUNT, argv[0], expected, argc - 1);
  set_text_result(interp, message);
  return true;
}

int32_t arg_number(const char* text) {
  return static_cast<int32_t>(std::atol(text));
}

tDataModel* command_model(Tcl_Interp* interp, const char* command) {
  tDataModel* model = template_model();
  if (model == nullptr) {
    // Mended: a command reached with no model at all fails with a clear text instead of
    // working on nothing.
    const std::string message = std::string(command) + ": no model is open for the template";
    Tcl_SetResult(interp, const_cast<char*>(message.c_str()), TCL_VOLATILE);
  }
  return model;
}

void set_text_result(Tcl_Interp* interp, const tStr& text) {
  Tcl_SetResult(interp, const_cast<char*>(text.Str()), TCL_VOLATILE);
}

void append_object_ref(Tcl_Interp* interp, int32_t record, int32_t identifier) {
  Tcl_AppendElement(interp, std::to_string(identifier).c_str());
  Tcl_AppendElement(interp, std::to_string(record).c_str());
}

void append_object_list(Tcl_Interp* interp, tDescriptor* descriptor) {
  if (descriptor == nullptr) return;
  tRef<tDescriptor> hold(descriptor);
  auto* table = dynamic_cast<tTableDescr*>(descriptor);
  const int32_t identifierField = table != nullptr ? table->FieldNumber("IDENTIFIER") : -1;
  int32_t unreadable = 0;
  for (int32_t record = descriptor->First(); record > 0; record = descriptor->Skip(record, 1)) {
    tString identifier;
    bool read = false;
    if (identifierField > 0) {
      tRef<tRecordDescr> row(new tRecordDescr(table, record));
      read = row->GetField(identifier, identifierField);
    }
    if (read) {
      Tcl_AppendElement(interp, tString(identifier.Trim()).Str());
    } else {
      Tcl_AppendElement(interp, std::to_string(++unreadable).c_str());
    }
    Tcl_AppendElement(interp, std::to_string(record).c_str());
  }
  last_error().Take();
}

void set_truth_result(Tcl_Interp* interp, bool value) {
  const char* word = Tcl_GetVar2(interp, texts.defaultsArray.Str(),
                                 (value ? texts.trueElement : texts.falseElement).Str(), TCL_GLOBAL_ONLY);
  Tcl_SetResult(interp, const_cast<char*>(word != nullptr ? word : ""), TCL_VOLATILE);
}

void set_typed_result(Tcl_Interp* interp, char type, const tStr& text) {
  if (type == 'L') {
    set_truth_result(interp, !(text.IsEmpty() || text.Str()[0] == 'F'));
    return;
  }
  // The table layer hands texts over in UTF-8, the interpreter's own form: no conversion.
  if (!text.IsEmpty()) {
    set_text_result(interp, text);
  } else if (type == 'N') {
    Tcl_SetResult(interp, const_cast<char*>("0"), TCL_STATIC);
  } else if (type == 'D') {
    const char* empty =
        Tcl_GetVar2(interp, texts.defaultsArray.Str(), texts.emptyDateElement.Str(), TCL_GLOBAL_ONLY);
    Tcl_SetResult(interp, const_cast<char*>(empty != nullptr ? empty : ""), TCL_VOLATILE);
  } else {
    Tcl_ResetResult(interp);
  }
}
