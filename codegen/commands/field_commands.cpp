// Field, domain and trigger commands: foreign-key facts of a field, physical types with their
// length and decimals, base-type editability, entity facts, keywords, and the columns and RI
// code of the trigger being generated.

#include <memory>
#include <string>

#include "codegen/commands/command_support.h"
#include "codegen/commands/template_commands.h"
#include "codegen/engine/tcl_obj.h"
#include "codegen/triggers/acting_key_paths.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

namespace {

// An identifier right-aligned in five characters (wider numbers take their full width).
tTmpStr five_wide(int32_t id) {
  return id_key(id);
}

void set_number_result(Tcl_Interp* interp, int32_t number) {
  set_text_result(interp, five_wide(number));
}

// A type text with its length part filled: "(*)" takes the length, "(,)" the length and the
// decimals; words after them ("INT(*) UNSIGNED") stay. Parentheses holding anything else are
// part of the type's own name and stay as they are: SQL Server's varchar(max) written with the
// field's length would be varchar(0), which the server refuses.
tTmpStr physical_type(const tString& type, int32_t length, int32_t decimals) {
  const std::string text = type.Str();
  const std::size_t open = text.find('(');
  if (open == std::string::npos) return tTmpStr(type.Str());
  const std::size_t close = text.find(')', open);
  if (close == std::string::npos) return tTmpStr(type.Str());
  const std::string inside = text.substr(open + 1, close - open - 1);
  if (inside.find_first_not_of(" *,") != std::string::npos) return tTmpStr(type.Str());
  std::string answer = text.substr(0, open) + "(" + std::to_string(length);
  if (text.find(',', open) < close) answer += "," + std::to_string(decimals);
  answer += ")";
  if (close != std::string::npos) answer += text.substr(close + 1);
  return tTmpStr(answer.c_str());
}

int type_of_record(Tcl_Interp* interp, int argc, const char* argv[], bool domain) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  const int32_t id = arg_number(argv[1]);
  tRef<tDescriptor> record(domain ? model->GetDomainById(id) : model->GetFieldById(id));
  Tcl_ResetResult(interp);
  if (!record) return TCL_OK;
  // TYPE holds the generic letter of the base type ("C", "N" ...) for fields and domains alike;
  // the DBMS type text is the D_NAME of the base type: the one the record's I_TYPE names (a
  // base type is its own). A field or domain whose base type is gone has no type text.
  const bool ownBase = domain && static_cast<tDomainDescr*>(record.Get())->IsBaseType();
  tRef<tDescriptor> base(ownBase ? nullptr : model->GetDomainById(field_long(record.Get(), "I_TYPE")));
  if (base && !static_cast<tDomainDescr*>(base.Get())->IsBaseType())
    base.Reset(model->GetDomainById(static_cast<tDomainDescr*>(base.Get())->GetTypeId()));
  if (!ownBase && !base) {
    last_error().Take();
    return TCL_OK;
  }
  const tString type = field_text(ownBase ? record.Get() : base.Get(), "D_NAME");
  set_text_result(interp,
                  physical_type(type, field_long(record.Get(), "LEN"), field_long(record.Get(), "DEC")));
  last_error().Take();
  return TCL_OK;
}

int base_type_editable(Tcl_Interp* interp, int argc, const char* argv[], bool decimals) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(arg_number(argv[1]))));
  if (domain && !domain->IsBaseType())
    domain.Reset(static_cast<tDomainDescr*>(model->GetDomainById(domain->GetTypeId())));
  set_truth_result(interp, domain && (decimals ? domain->IsDecEditable() : domain->IsLenEditable()));
  last_error().Take();
  return TCL_OK;
}

// Appends the numbers of the current trigger's list in five-character form.
int trigger_columns(Tcl_Interp* interp, const char* command, bool insert) {
  tDataModel* model = command_model(interp, command);
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  std::unique_ptr<tNumList> columns(insert ? model->GetTriggerInsertColumns(model->CurrentTrigger)
                                           : model->GetTriggerUpdateColumns(model->CurrentTrigger));
  for (int32_t index = 0; columns && index < columns->Count(); ++index)
    Tcl_AppendElement(interp, five_wide(static_cast<int32_t>(columns->Get(index))).Str());
  last_error().Take();
  return TCL_OK;
}

}  // namespace

int fld_fk(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tUniFieldsDescr> links(model->NewFieldUniFieldsDescr(arg_number(argv[1])));
  set_text_result(interp, links && links->First() > 0 ? "1" : "0");
  last_error().Take();
  return TCL_OK;
}

int fld_parent(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 2)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tFieldDescr> field(new_field_by_id(model, arg_number(argv[1])));
  set_number_result(interp, field ? field->GetParentFieldId(arg_number(argv[2])) : 0);
  last_error().Take();
  return TCL_OK;
}

int fld_ancestor(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tFieldDescr> field(new_field_by_id(model, arg_number(argv[1])));
  set_number_result(interp, field ? field->GetAncestorId() : 0);
  last_error().Take();
  return TCL_OK;
}

int fld_phtype(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return type_of_record(interp, argc, argv, false);
}

int dom_phtype(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return type_of_record(interp, argc, argv, true);
}

int org_edit_len(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return base_type_editable(interp, argc, argv, false);
}

int org_edit_dec(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return base_type_editable(interp, argc, argv, true);
}

int is_xbase(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tEntityDescr> entity(new_entity_by_id(model, arg_number(argv[1])));
  set_text_result(interp, entity && entity->IsXbase() ? "1" : "0");
  last_error().Take();
  return TCL_OK;
}

int ent_has_sequence(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(arg_number(argv[1])));
  set_truth_result(interp, fields && fields->HasSequenceField());
  last_error().Take();
  return TCL_OK;
}

int fld_fk_obj_attr(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tFieldDescr> field(new_field_by_id(model, arg_number(argv[1])));
  set_text_result(interp, field ? tString(field->GetFkObjAttr()) : tString());
  last_error().Take();
  return TCL_OK;
}

int obj_attr_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tDataObjectsTypeElDescr* elements = model->GetDataObjectsTypeElDescr();
  set_text_result(interp, elements != nullptr ? tString(elements->GetAttrPathName(argv[1])) : tString());
  last_error().Take();
  return TCL_OK;
}

int is_keyword(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  set_truth_result(interp, model->IsKeyword(argv[1], false));
  last_error().Take();
  return TCL_OK;
}

int predicate_owner(ClientData, Tcl_Interp* interp, int, const char* argv[]) {
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tDbmsesDescr* systems = model->GetDbmsesDescr();
  tRef<tDbmsDescr> system(systems != nullptr ? systems->GetDbmsDescr(model->GetSetting("DBMS")) : nullptr);
  set_truth_result(interp, system && system->Flag("PRED_OWNER"));
  last_error().Take();
  return TCL_OK;
}

int need_ri_trigger(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tDescriptor> trigger(model->GetEntTriggerById(arg_number(argv[1])));
  set_truth_result(interp, trigger && model->NeedsRiTrigger(trigger.Get()));
  last_error().Take();
  return TCL_OK;
}

int keys_refused_with_rules_command(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  for (const int32_t relation : keys_refused_with_rules(model, argv[1]))
    Tcl_AppendElement(interp, std::to_string(relation).c_str());
  return TCL_OK;
}

int create_ri_trigger(ClientData, Tcl_Interp* interp, int, const char* argv[]) {
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tDescriptor> trigger(model->GetEntTriggerById(model->CurrentTrigger));
  // The RI templates run on the interpreter the command was called from: the program's engine
  // in the program, a test's own engine in a test.
  tTclObj* engine = engine_of(interp);
  if (trigger && engine != nullptr) {
    tRef<tTclObj> hold(engine);
    tRef<tDataModel> holdModel(model);
    const int32_t entity = static_cast<tEntTriggerDescr*>(trigger.Get())->GetEntityId();
    model->GenerateRiCode(engine, entity, model->CurrentTrigger);
  }
  Tcl_ResetResult(interp);
  last_error().Take();
  return TCL_OK;
}

int get_trigger_update_cols(ClientData, Tcl_Interp* interp, int, const char* argv[]) {
  return trigger_columns(interp, argv[0], false);
}

int get_trigger_insert_cols(ClientData, Tcl_Interp* interp, int, const char* argv[]) {
  return trigger_columns(interp, argv[0], true);
}
