#include <cstdint>

#include "codegen/commands/command_support.h"
#include "codegen/commands/template_commands.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

// Each command under the catalog text that names it; two functions answer under two names
// each ("_get_rule" and "_get_def", "_get_space" and "_get_storage"). get_table_attr, con_list
// and temp_list are not registered: no script can call them.
struct tCommandRegistration {
  uint32_t nameId;
  Tcl_CmdProc* function;
};

constexpr tCommandRegistration kRegistrations[] = {
    {IDS_TCL_ECHO, echo},
    {IDS_TCL_MESSAGE, message},
    {IDS_TCL_START_PROGRESS, start_progress},
    {IDS_TCL_END_PROGRESS, end_progress},
    {IDS_TCL_PROGRESS, progress},
    {IDS_TCL_GET_ATTR, get_attr},
    {IDS_TCL_GET_MODEL, get_c_model},
    {IDS_TCL_GET_ENT, get_ent},
    {IDS_TCL_GET_FLD, get_fld},
    {IDS_TCL_GET_IDX, get_idx},
    {IDS_TCL_GET_REL, get_rel},
    {IDS_TCL_GET_VIEW, get_view},
    {IDS_TCL_GET_VIEW_FLD, get_view_field},
    {IDS_TCL_GET_DOM, get_domain},
    {IDS_TCL_GET_RULE, get_check},
    {IDS_TCL_GET_DEF, get_check},
    {IDS_TCL_GET_AK, get_ak},
    {IDS_TCL_GET_CONSTRAINT, get_constraint},
    {IDS_TCL_GET_SPACE, get_tsp},
    {IDS_TCL_GET_STORAGE, get_tsp},
    {IDS_TCL_GET_PROC, get_procedure},
    {IDS_TCL_GET_TRIGGER, get_trigger},
    {IDS_TCL_GET_DBC, get_dbc},
    {IDS_TCL_GET_DOT, get_dot},
    {IDS_TCL_GET_DOT_ELEMENT, get_dot_elements},
    {IDS_TCL_GET_SEQUENCE, get_sequence},
    {IDS_TCL_GET_DMD, get_dmd},
    {IDS_TCL_GET_DCOMP, get_dcomp},
    {IDS_TCL_GET_DFLD, get_dfld},
    {IDS_TCL_GET_ENT_BY_NAME, get_ent_by_name},
    {IDS_TCL_GET_ENT_BY_TITLE, get_ent_by_title},
    {IDS_TCL_GET_VIEW_BY_NAME, get_view_by_name},
    {IDS_TCL_GET_PROC_BY_NAME, get_proc_by_name},
    {IDS_TCL_GET_DOMAIN_BY_NAME, get_domain_by_name},
    {IDS_TCL_GET_FIELD_BY_NAME, get_field_by_name},
    {IDS_TCL_ENT_LIST, ent_list},
    {IDS_TCL_PROC_LIST, proc_list},
    {IDS_TCL_RULE_LIST, rule_list},
    {IDS_TCL_DEFAULT_LIST, default_list},
    {IDS_TCL_STORAGE_LIST, storage_list},
    {IDS_TCL_TSPACE_LIST, tspace_list},
    {IDS_TCL_DOM_LIST, dom_list},
    {IDS_TCL_FLD_LIST, fld_list},
    {IDS_TCL_IDX_LIST, idx_list},
    {IDS_TCL_IN_REL_LIST, in_rel_list},
    {IDS_TCL_OUT_REL_LIST, out_rel_list},
    {IDS_TCL_AK_LIST, ak_list},
    {IDS_TCL_TRIG_LIST, trig_list},
    {IDS_TCL_CONSTRAINT_LIST, constraint_list},
    {IDS_TCL_FIELD_CONSTRAINT_LIST, field_constraint_list},
    {IDS_TCL_IDX_ELEM_LIST, idx_elem_list},
    {IDS_TCL_VIEW_LIST, view_list},
    {IDS_TCL_VIEW_FIELD_LIST, view_elem_list},
    {IDS_TCL_DOT_LIST, dot_list},
    {IDS_TCL_DOT_ELEMENTS_LIST, dot_element_list},
    {IDS_TCL_SEQ_LIST, seq_list},
    {IDS_TCL_REL_FKEYS, rel_fkeys},
    {IDS_TCL_CHECK_DATA_ENTITIES_LIST, sel_entities_checkdata},
    {IDS_TCL_OUTPUT_FILE, output_file},
    {IDS_TCL_TEMPLATE_NAME, template_name},
    {IDS_TCL_PARAM_LIST, param_list},
    {IDS_TCL_PARAM_AS_STRING, param_as_string},
    {IDS_TCL_ODBC_PARAM_LIST, odbc_param_list},
    {IDS_TCL_CUR_OUTPUT_FILE, current_output_file},
    {IDS_TCL_CUR_TRIGGER, current_trigger},
    {IDS_TCL_CUR_OBJECT, current_object},
    {IDS_TCL_GET_CURRENT_OBJECT_NAME, current_object_name},
    {IDS_TCL_GET_CURRENT_OBJECT_PARENT_NAME, current_object_parent_name},
    {IDS_TCL_GET_OWNER, current_owner},
    {IDS_TCL_GET_CURRENT_OBJECT_OWNER, current_object_owner},
    {IDS_TCL_GET_CURRENT_TEXT, current_text},
    {IDS_TCL_GET_DROP_DATA, drop_data},
    {IDS_TCL_CHECK_EXIST, check_exist},
    {IDS_TCL_CREATE_PK, create_pk},
    {IDS_TCL_CREATE_AK, create_ak},
    {IDS_TCL_CREATE_INDEXES, create_indexes},
    {IDS_TCL_CREATE_CHECKS, create_checks},
    {IDS_TCL_GET_SELECT_PARAMS, get_select_params},
    {IDS_TCL_MODEL_PATH, model_path},
    {IDS_TCL_UPD_ENT, update_entity},
    {IDS_TCL_UPD_FLD, update_field},
    {IDS_TCL_UPD_IDX, update_index},
    {IDS_TCL_UPD_AK, update_alternate},
    {IDS_TCL_UPD_CONSTRAINT, update_constraint},
    {IDS_TCL_UPD_REL, update_relation},
    {IDS_TCL_UPD_TRIG, update_trigger},
    {IDS_TCL_UPD_VIEW, update_view},
    {IDS_TCL_UPD_PROC, update_proc},
    {IDS_TCL_UPD_TSP, update_tsp},
    {IDS_TCL_UPD_CHECK, update_check},
    {IDS_TCL_UPD_DOM, update_domain},
    {IDS_TCL_UPD_SEQUENCE, update_sequence},
};

}  // namespace

void register_template_commands(Tcl_Interp* interp) {
  load_command_texts();
  for (const tCommandRegistration& registration : kRegistrations) {
    const tResStr name(registration.nameId);
    Tcl_CreateCommand(interp, name.Str(), registration.function, nullptr, nullptr);
  }
}
