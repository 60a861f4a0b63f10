// Delphi generation commands: the key pairs of a relationship chain, Delphi string literals,
// query parameters and their binary list, and the entries of a module.

#include <memory>
#include <string>
#include <vector>

#include "codegen/commands/command_support.h"
#include "codegen/commands/template_commands.h"
#include "codegen/engine/tcl_obj.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/delphi_text.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"

namespace {

// Appends the number of master keys, the master key fields and the matching detail fields of
// the chain's ends.
void append_chain_keys(Tcl_Interp* interp, tDataModel* model, const tNumList& chain) {
  tNumList master(false);
  tNumList detail(false);
  model->MapChainKeys(chain, master, detail);
  Tcl_AppendElement(interp, std::to_string(master.Count()).c_str());
  for (int32_t index = 0; index < master.Count(); ++index)
    Tcl_AppendElement(interp, std::to_string(master.Get(index)).c_str());
  for (int32_t index = 0; index < detail.Count(); ++index)
    Tcl_AppendElement(interp, std::to_string(detail.Get(index)).c_str());
}

// The key pairs of the chain of the entry with the identifier in a set over every entry.
template <class tEntry>
int chain_keys(Tcl_Interp* interp, int argc, const char* argv[], tTableDescr* allEntries) {
  tRef<tTableDescr> entries(allEntries);
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  const int32_t record = entries ? entries->SeekNumber(arg_number(argv[1])) : -1;
  tRef<tEntry> entry(record > 0 ? static_cast<tEntry*>(entries->GetItem(record)) : nullptr);
  if (entry) {
    std::unique_ptr<tNumList> chain(entry->GetRelList());
    append_chain_keys(interp, model, chain ? *chain : tNumList(false));
  }
  last_error().Take();
  return TCL_OK;
}

int entry_list(Tcl_Interp* interp, int argc, const char* argv[], bool fields) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  const int32_t id = arg_number(argv[1]);
  tRef<tDescriptor> entries(fields ? static_cast<tDescriptor*>(new tDelphiFieldsDescr(model, id))
                                   : static_cast<tDescriptor*>(new tDelphiTablesDescr(model, id)));
  append_object_list(interp, entries.Get());
  last_error().Take();
  return TCL_OK;
}

}  // namespace

int delph_master_keys(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  tDataModel* model = template_model();
  return chain_keys<tDelphiTableDescr>(interp, argc, argv,
                                       model != nullptr ? new tDelphiTablesDescr(model, 0) : nullptr);
}

int delph_lookup_keys(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  tDataModel* model = template_model();
  return chain_keys<tDelphiFieldDescr>(interp, argc, argv,
                                       model != nullptr ? new tDelphiFieldsDescr(model, 0) : nullptr);
}

int delph_add_apost(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  set_text_result(interp, delphi_quote_text(argv[1]));
  return TCL_OK;
}

int delph_get_q_params(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  Tcl_ResetResult(interp);
  tRef<tStringList> names(delphi_query_params(argv[1]));
  for (int32_t position = 1; names && position <= names->Count(); ++position)
    Tcl_AppendElement(interp, names->At(position)->Str());
  return TCL_OK;
}

int delph_params_to_binary(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  int count = 0;
  const char** split = nullptr;
  // A text that is not a well-formed list has no parameters to write: the Tcl error stands.
  if (Tcl_SplitList(interp, argv[1], &count, &split) != TCL_OK) return TCL_ERROR;
  const std::vector<tStr> names(split, split + count);
  const tString binary = delphi_params_binary(count, names.empty() ? nullptr : names.data());
  Tcl_Free(reinterpret_cast<char*>(split));
  set_text_result(interp, binary);
  return TCL_OK;
}

int delph_comp_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return entry_list(interp, argc, argv, false);
}

int delph_field_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return entry_list(interp, argc, argv, true);
}
