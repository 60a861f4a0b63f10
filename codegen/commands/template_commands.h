/*
 * Gathers the C++ functions that templates call from Tcl, so that the sources defining them and
 * the code registering them agree on one signature. The int a command returns is only a status;
 * what a template reads is the interpreter's result. The update commands share one path: the id is
 * resolved in the current model, update_attribute checks the attribute's category and writes, and
 * the result is "1" or "0". The view commands resolve a logical view the same way, then build its
 * statement or its update items. update_attribute itself needs no interpreter, so C++ code can
 * call it directly.
 */
#pragma once
// The template commands: plain functions with the signature of a Tcl command procedure (client
// data unused, the interpreter, the argument count and texts; argument 0 is the name called),
// answering TCL_OK or TCL_ERROR, and the table that registers them under their catalog names.

#include <tcl.h>

#include <cstdint>

#include "foundation/string.h"

// A forward declaration is enough, because the type appears here only as a pointer; a source that
// calls its methods needs the full definition.
class tDescriptor;

// Output, messages and progress.
int echo(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int message(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int start_progress(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int end_progress(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int progress(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);

// Attributes and object readers.
int get_attr(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_c_model(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_ent(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_fld(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_idx(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_rel(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_view(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_view_field(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_domain(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_check(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_ak(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_constraint(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_tsp(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_procedure(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_trigger(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_dbc(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_dot(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_dot_elements(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_sequence(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_dmd(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_dcomp(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_dfld(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_ent_by_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_ent_by_title(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_view_by_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_proc_by_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_domain_by_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_field_by_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);

// Lists.
int ent_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int proc_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int rule_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int default_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int storage_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int tspace_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int dom_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int con_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int temp_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int fld_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int idx_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int in_rel_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int out_rel_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int ak_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int trig_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int constraint_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int field_constraint_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int idx_elem_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int view_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int view_elem_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int dot_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int dot_element_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int seq_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int rel_fkeys(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int sel_entities_checkdata(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);

// Job, parameters and context.
int output_file(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int template_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int param_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int param_as_string(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int odbc_param_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int current_output_file(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int current_trigger(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int current_object(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int current_object_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int current_object_parent_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int current_owner(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int current_object_owner(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int current_text(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int drop_data(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int check_exist(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int create_pk(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int create_ak(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int create_indexes(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int create_checks(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_select_params(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int model_path(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);

// Updates.
int update_entity(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// Called as update_field id attribute value, with the id resolved by GetFieldById. A missing
// record, an unknown attribute and a closed category all give "0" with TCL_OK, so a template must
// test the result; catching errors does not reveal a refused write.
int update_field(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// Exactly three arguments must follow the command name, which makes argc 4. Any other count ends
// in TCL_ERROR before the model or the index is looked up.
int update_index(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// The id is looked up with GetAlternateById and nowhere else, so it must be the id of an
// alternate, not that of the index or entity it belongs with.
int update_alternate(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// Resolves its id with GetConstraintById, whereas update_check uses GetCheckById. The two are
// separate lookups, so an id obtained for one must not be passed to the other.
int update_constraint(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// One call writes one attribute and flushes the record. Changing three attributes of a relation
// therefore takes three calls, each with its own "1" or "0", and a refusal of the third leaves the
// first two written.
int update_relation(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// The id goes to GetEntTriggerById, so it has to be the id of an entity's trigger.
int update_trigger(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// Uses GetLogViewById, the lookup that view_sql_statement and sql_updates also use, so one view id
// serves all three. The write goes to the view's record whether its SQL is built or stored.
int update_view(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// The new value must arrive as a single Tcl word. A procedure text with spaces or line breaks has
// to be braced, quoted or held in a variable, or the argument count is wrong and nothing is
// written.
int update_proc(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// Resolves its id with GetTspById. Without a current model the command fails with TCL_ERROR; that
// is a different outcome from "0", which means that a model was there but the value was not
// written.
int update_tsp(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// Resolves its id with GetCheckById. The attribute is found by name through the record's FindText,
// and a handle of zero or less counts as not found and gives "0".
int update_check(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// Resolves its id with GetDomainById. The value travels as text down to PutField, also for an
// attribute that holds a number; the command itself neither converts it nor checks its form.
int update_domain(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// Resolves its id with GetSequenceById. As for the other update commands, the category is read
// from the meta record on each call, and only its first letter decides: U or M lets the write go
// on, while an empty category refuses it.
int update_sequence(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);

// Fields, domains and triggers.
int fld_fk(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int fld_parent(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int fld_ancestor(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int fld_phtype(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int dom_phtype(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int org_edit_len(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int org_edit_dec(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int is_xbase(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int ent_has_sequence(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int fld_fk_obj_attr(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int obj_attr_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int is_keyword(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int predicate_owner(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int need_ri_trigger(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// The relationships whose key the server refuses with its acting rules (acting_key_paths.h); the
// argument holds the letters of the rules the version declares.
int keys_refused_with_rules_command(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int create_ri_trigger(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_trigger_update_cols(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int get_trigger_insert_cols(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);

// Views.
int view_sql_statement(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// The answer is one flat list. Each item gives the entity name, the view's table name, three
// groups of table and column pairs (key, update, insert) and the depth. Each group starts with the
// number of elements that follow, twice its pairs: one key pair, two update pairs and no insert
// pair give 2 + 3 + 5 + 1 + 1 = 12 elements. A reader must step by these counts. The list is
// empty, still with TCL_OK, when no view is found, its SQL is stored, or it cannot be built.
int sql_updates(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);

// ODBC statements on the model's connection.
int execute_odbc_statement(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int odbc_fetch(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int odbc_col_names(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int odbc_free_handle(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int odbc_error(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int odbc_connected(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int odbc_connect_param(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);

// Delphi generation.
int delph_master_keys(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int delph_lookup_keys(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int delph_add_apost(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int delph_get_q_params(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int delph_params_to_binary(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int delph_comp_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int delph_field_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);

// Not commands: the attribute reader behind get_attr, and the writer behind the update commands
// (true when the meta dictionary opens the attribute and the value was written and flushed).
bool update_attribute(tDescriptor* record, const tStr& attribute, const tStr& value);
// Takes the table name, record number and attribute directly in place of argc and argv. It
// therefore does not fit Tcl's command procedure type and cannot be registered as a command; C++
// code calls it with an interpreter at hand.
int get_table_attr(ClientData, Tcl_Interp* interp, const char* tableName, int32_t record,
                   const char* attribute);

// Registers every command the engine offers under its catalog name.
void register_template_commands(Tcl_Interp* interp);
