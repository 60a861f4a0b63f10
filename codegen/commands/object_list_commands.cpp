/*
 * Answers two Tcl commands about the object list of the running job. Both check their arguments,
 * obtain the model and resolve the list afresh through one helper, which goes from the job's
 * record to the list's record and yields null at a gap. A null list is an ordinary empty answer,
 * not an error. Otherwise one command turns the list into object references and the other into its
 * kind code.
 */
#include "codegen/commands/object_list_commands.h"

#include <string>

#include "codegen/commands/command_support.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/object_type_descr.h"
#include "foundation/record_descr.h"
#include "model/data_model.h"

namespace {

// The object list of the running job, null when no job runs, its record is gone or its
// OBJECTLIST names no list.
tRef<tObjectTypeDescr> current_object_list(tDataModel* model) {
  if (model->CurrentJob == 0) return {};
  tRef<tDescriptor> job(model->GetScriptById(model->CurrentJob));
  last_error().Take();
  if (!job) return {};
  const int32_t listId = field_long(job.Get(), "OBJECTLIST");
  if (listId == 0) return {};
  tRef<tDescriptor> list(model->GetObjectTypeById(listId));
  last_error().Take();
  // A record of another class fails the cast, so callers see null, the same as for a job without a
  // list.
  return tRef<tObjectTypeDescr>(dynamic_cast<tObjectTypeDescr*>(list.Get()));
}

}  // namespace

int obj_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  const tRef<tObjectTypeDescr> list = current_object_list(model);
  if (!list) return TCL_OK;
  const int32_t kind = list->GetType();
  if (tString(tString(field_text(list.Get(), "NAME")).Trim()).Upper() == tStr("ALL")) {
    append_object_list(interp, list->GetKindTable(kind));
    return TCL_OK;
  }
  tString elements = tString(list->GetList()).Trim();
  if (elements.IsEmpty()) return TCL_OK;
  // The fields end with the text's last character, the delimiter.
  const std::string text = elements.Str();
  // The emptiness test above makes back() valid. For "12;15;" the delimiter is ";", and the loop
  // reads 12, then 15, and stops because nothing follows the last delimiter.
  const char delimiter = text.back();
  std::size_t start = 0;
  for (std::size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
    const int32_t identifier = arg_number(text.substr(start, at - start).c_str());
    append_object_ref(interp, list->FindObject(kind, identifier), identifier);
    start = at + 1;
  }
  last_error().Take();
  return TCL_OK;
}

int obj_type(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  const tRef<tObjectTypeDescr> list = current_object_list(model);
  const std::string kind = list ? std::to_string(list->GetType()) : std::string();
  set_text_result(interp, kind.c_str());
  return TCL_OK;
}
