// The update commands: one attribute of one object of the template model written from a
// template, where the meta dictionary opens the attribute to the designer (CATEGORY "U" or "M").

#include "codegen/commands/command_support.h"
#include "codegen/commands/template_commands.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"

namespace {

using tRecordGetter = tDescriptor* (*)(tDataModel*, int32_t);

// The whole path of an update command: argv[1] is the object's id, argv[2] the attribute, argv[3]
// the new value, and getter fixes the kind of object. TCL_ERROR is kept for a wrong argument count
// or an absent model.
int update_command(Tcl_Interp* interp, int argc, const char* argv[], tRecordGetter getter) {
  if (wrong_arg_count(interp, argc, argv, 3)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  // Holds the record until the function returns. A getter that finds nothing leaves this null,
  // which update_attribute answers with false.
  tRef<tDescriptor> record(getter(model, arg_number(argv[1])));
  const bool written = update_attribute(record.Get(), argv[2], argv[3]);
  last_error().Take();
  // TCL_STATIC makes Tcl keep the pointer without copying or freeing it, which suits string
  // literals since they outlive every call. The cast is there because Tcl_SetResult takes a
  // non-const pointer.
  Tcl_SetResult(interp, const_cast<char*>(written ? "1" : "0"), TCL_STATIC);
  return TCL_OK;
}

}  // namespace

bool update_attribute(tDescriptor* record, const tStr& attribute, const tStr& value) {
  if (record == nullptr) return false;
  const int32_t handle = record->FindText(attribute);
  if (handle <= 0) return false;
  // Stays 'X', and so refuses the write, when the item behind the handle is not a meta record.
  char category = 'X';
  tRef<tDescriptor> meta(record->GetItem(handle));
  if (auto* metaRecord = dynamic_cast<tMetaRecordDescr*>(meta.Get())) {
    const tString text = metaRecord->Column("CATEGORY");
    // An empty category becomes a blank, which the test below refuses like any other letter.
    category = text.IsEmpty() ? ' ' : text.Str()[0];
  }
  // The comparison is exact: "U" and "M" pass, a lower-case "u" does not.
  if (category != 'U' && category != 'M') return false;
  // Mended: the answer says whether the value reached the table, not only that the category
  // allowed the write.
  const bool put = record->PutField(value, handle);
  // Flushed in a statement of its own, so that it also runs when PutField failed; written as one
  // && expression, it would be skipped then.
  const bool flushed = record->Flush();
  return put && flushed;
}

int update_entity(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  // A lambda without captures converts to the plain function pointer tRecordGetter; one that
  // captured something would not compile here.
  return update_command(interp, argc, argv, [](tDataModel* m, int32_t id) { return m->GetEntityById(id); });
}
int update_field(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv, [](tDataModel* m, int32_t id) { return m->GetFieldById(id); });
}
int update_index(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv, [](tDataModel* m, int32_t id) { return m->GetIndexById(id); });
}
int update_alternate(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv,
                        [](tDataModel* m, int32_t id) { return m->GetAlternateById(id); });
}
int update_constraint(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv,
                        [](tDataModel* m, int32_t id) { return m->GetConstraintById(id); });
}
int update_relation(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv, [](tDataModel* m, int32_t id) { return m->GetRelationById(id); });
}
int update_trigger(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv,
                        [](tDataModel* m, int32_t id) { return m->GetEntTriggerById(id); });
}
// The getter yields the logical view's record; no tLogView is built for a write.
int update_view(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv, [](tDataModel* m, int32_t id) { return m->GetLogViewById(id); });
}
int update_proc(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv,
                        [](tDataModel* m, int32_t id) { return m->GetProcedureById(id); });
}
int update_tsp(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv, [](tDataModel* m, int32_t id) { return m->GetTspById(id); });
}
int update_check(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv, [](tDataModel* m, int32_t id) { return m->GetCheckById(id); });
}
int update_domain(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv, [](tDataModel* m, int32_t id) { return m->GetDomainById(id); });
}
// A further kind of object needs only such a wrapper with its own getter; the checks and the
// answer stay in update_command.
int update_sequence(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return update_command(interp, argc, argv, [](tDataModel* m, int32_t id) { return m->GetSequenceById(id); });
}
