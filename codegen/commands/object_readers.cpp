// Output and messages, progress, attribute reading and the readers that turn an identifier or a
// name into an object reference.

#include <cstdlib>
#include <cstring>
#include <string>

#include "codegen/commands/command_support.h"
#include "codegen/commands/template_commands.h"
#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_host.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/meta_record_descr.h"
#include "platform/xbase/error_code.h"
#include "platform/xbase/field.h"
#include "platform/xbase/table.h"
#include "resources/res_ids.h"

namespace {

// Identifiers from here on are the program-wide base types (DDDEFDOM).
constexpr int32_t kBaseTypeIdFirst = 90000;

// The open table the name stands for: one of the model's dictionary tables (upper case, exact),
// or the program-wide DDDEFDOM. Null for any other name.
tTableDescr* dictionary_table(tDataModel* model, const char* name) {
  // Without a data dictionary the answer is null even for DDDEFDOM, because this test comes before
  // the shared table is considered.
  tDataDict* dict = model->GetDataDict();
  if (dict == nullptr) return nullptr;
  if (std::strcmp(name, "DDDEFDOM") == 0) return tDataDict::GetSharedTable(kSharedDefDom);
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    // The comparison is exact, so a lower-case spelling of a table name runs through the whole
    // loop and ends in null.
    if (std::strcmp(name, dict_table_name(index)) != 0) continue;
    tDictTable* table = dict->GetTable(index);
    return table != nullptr ? table->GetDescr() : nullptr;
  }
  return nullptr;
}

// The record of the identifier on the table's identifier order, -1 when none.
int32_t seek_identifier(tDataModel* model, int32_t tableIndex, const char* tag, int32_t identifier) {
  tDictTable* table = model->GetDataDict() != nullptr ? model->GetDataDict()->GetTable(tableIndex) : nullptr;
  if (table == nullptr || table->GetDescr() == nullptr) return -1;
  // The order is selected on a descriptor built for this one look-up, not on the descriptor the
  // dictionary hands out.
  tRef<tTableDescr> byId(new tTableDescr(table->GetDescr()));
  byId->SelectTag(tag);
  const int32_t record = byId->SeekNumber(identifier);
  last_error().Take();
  // Zero and negative seek results are folded into -1, so callers have a single value for "not
  // found".
  return record > 0 ? record : -1;
}

// Shared body of the readers by identifier. A miss is not a Tcl error: the reference is still
// appended, with record -1 and the identifier that was asked for. Asking for 42 when no record has
// it gives record -1 and identifier 42.
int read_by_id(Tcl_Interp* interp, int argc, const char* argv[], int32_t tableIndex, const char* tag) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  const int32_t identifier = arg_number(argv[1]);
  append_object_ref(interp, seek_identifier(model, tableIndex, tag, identifier), identifier);
  return TCL_OK;
}

// Answers the reference of the record found by name (nothing for a negative record).
int answer_found(Tcl_Interp* interp, tTableDescr* table, int32_t record) {
  // A null table or a record of 0 is also answered with success and no reference. This differs
  // from read_by_id, where a miss still appends a reference with record -1.
  if (table == nullptr || record <= 0) return TCL_OK;
  tRef<tRecordDescr> row(new tRecordDescr(table, record));
  // The caller knows only the name, so the identifier of the reference has to be read from the
  // record that was found.
  append_object_ref(interp, record, field_long(row.Get(), "IDENTIFIER"));
  return TCL_OK;
}

// The record named so in a table without a name look-up of its own: NAME compared upper-cased
// and trimmed.
int32_t scan_name(tTableDescr* table, const tStr& name) {
  // Walks the table record by record, so the cost grows with its size. The first match in the walk
  // wins when several records share a name.
  if (table == nullptr) return -1;
  tRef<tTableDescr> rows(new tTableDescr(table));
  rows->SelectTag("");
  const int32_t nameField = rows->FieldNumber("NAME");
  const tString wanted = tString(tString(name).Trim()).Upper();
  // The test of nameField stands in the loop condition, so a table without a NAME column skips the
  // walk and ends at -1.
  for (int32_t record = rows->First(); nameField > 0 && record > 0; record = rows->Skip(record, 1)) {
    tRef<tRecordDescr> row(new tRecordDescr(rows.Get(), record));
    tString value;
    // Both sides are trimmed and upper-cased, so " Calc " matches "CALC". A record whose field
    // cannot be read is passed over and the walk goes on.
    if (row->GetField(value, nameField) && tString(tString(value.Trim()).Upper()) == wanted) return record;
  }
  last_error().Take();
  return -1;
}

}  // namespace

int echo(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  // The text is appended exactly as given, with no line end added. It goes to the model's output
  // text and not to the Tcl result, which is cleared below.
  model->OutputText += argv[1];
  Tcl_ResetResult(interp);
  return TCL_OK;
}

int message(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  // Without a host the message is dropped and the command still succeeds, so a template need not
  // test for one.
  if (tTemplateHost* host = template_host()) {
    host->SetMessageHeading("");
    host->AddMessage(argv[1]);
  }
  Tcl_ResetResult(interp);
  return TCL_OK;
}

int start_progress(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  // The agent is optional in all three progress commands: without one they do nothing and still
  // return TCL_OK.
  if (tDataModelAgent* agent = template_agent()) agent->StartProgress(argv[1]);
  Tcl_ResetResult(interp);
  return TCL_OK;
}

int end_progress(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  if (tDataModelAgent* agent = template_agent()) agent->EndProgress();
  Tcl_ResetResult(interp);
  return TCL_OK;
}

int progress(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 2)) return TCL_ERROR;
  // The position is parsed as a floating-point number and cut towards zero, so "12.7" becomes 12.
  // Text that does not begin with a number gives 0.
  const auto position = static_cast<int32_t>(std::strtod(argv[2], nullptr));
  if (tDataModelAgent* agent = template_agent()) agent->StepProgress(argv[1], position);
  Tcl_ResetResult(interp);
  return TCL_OK;
}

// The arguments are table name, record number, attribute name and object reference. Settings in
// DDGLB are answered here by name, DDDOM is first directed to one of two domain tables, and other
// tables go straight to get_table_attr.
int get_attr(ClientData clientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 4)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  const std::string table = argv[1];
  if (table == "DDGLB") {
    tGlobalsDescr* settings = model->GetGlobalsDescr();
    Tcl_ResetResult(interp);
    if (settings == nullptr) return TCL_OK;
    tRef<tGlobalsDescr> hold(settings);
    // Settings are found by upper-cased name, and the record argument plays no part. An unknown
    // setting gives an empty result with success, whereas an unknown attribute of a dictionary
    // table is an error.
    const int32_t handle = settings->FindText(tString(argv[3]).Upper());
    if (handle <= 0) return TCL_OK;
    tString value;
    settings->GetField(value, handle);
    // The type handed on with the value stays 'U' when the item is not a meta record. Otherwise it
    // is the first character of TYPE, or a blank when TYPE is empty; a TYPE of "N10" would give
    // 'N'.
    char type = 'U';
    tRef<tDescriptor> meta(settings->GetItem(handle));
    if (auto* metaRecord = dynamic_cast<tMetaRecordDescr*>(meta.Get())) {
      const tString typeText = metaRecord->Column("TYPE");
      type = typeText.IsEmpty() ? ' ' : typeText.Str()[0];
    }
    last_error().Take();
    set_typed_result(interp, type, tString(value.Trim()));
    return TCL_OK;
  }
  if (table == "DDDOM") {
    const char* object = argv[4];
    // The record number alone cannot tell which of the two domain tables is meant, so the
    // identifier decides. It starts after the first three characters of the reference: digits
    // 90012 there select DDDEFDOM, and 17 selects DDDOM. The length test keeps the offset inside
    // the text, and a shorter argument counts as identifier 0.
    const int32_t domainId = std::strlen(object) > 3 ? arg_number(object + 3) : 0;
    return get_table_attr(clientData, interp, domainId >= kBaseTypeIdFirst ? "DDDEFDOM" : "DDDOM",
                          arg_number(argv[2]), argv[3]);
  }
  return get_table_attr(clientData, interp, argv[1], arg_number(argv[2]), argv[3]);
}

// Does the reading for get_attr and takes plain values instead of a Tcl argument list. The checks
// run in a fixed order: table, attribute, record range, then positioning. Only after all of them
// is the field's value read.
int get_table_attr(ClientData, Tcl_Interp* interp, const char* tableName, int32_t record,
                   const char* attribute) {
  // There is no argv here to take the command name from, so a fixed one is passed.
  tDataModel* model = command_model(interp, "_get_attr");
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  tTableDescr* table = dictionary_table(model, tableName);
  tXbTable* engineTable = table != nullptr ? table->GetBaseHandle() : nullptr;
  // An unknown table name and a table without an engine handle both end here, as an error with the
  // result left empty by the reset above.
  if (engineTable == nullptr) return TCL_ERROR;
  // The attribute is checked before the record, so a misspelled name is reported even when the
  // record is -1.
  tXbField* field = engineTable->FieldByName(attribute);
  if (field == nullptr) {
    tString message;
    format_res_string(message, IDS_NOT_VALID_ATTRIBUTE, attribute);
    set_text_result(interp, message);
    return TCL_ERROR;
  }
  // Mended: a record outside the table no longer answers whatever record happens to be current:
  // below 1 (a reader's "not found") the answer is empty, past the end it is an error.
  if (record < 1) return TCL_OK;
  // Record numbers count from 1, so a record equal to the count is still valid: with 10 records,
  // 10 is read and 11 is an error.
  if (record > engineTable->RecordCount()) {
    // TCL_STATIC lets Tcl keep the pointer without copying, which requires text that outlives the
    // call, as a string literal does. The cast only satisfies the non-const parameter.
    Tcl_SetResult(interp, const_cast<char*>("record out of range"), TCL_STATIC);
    return TCL_ERROR;
  }
  // Reading many attributes of one record moves the table once.
  if (engineTable->RecordNumber() != record && engineTable->Go(record) != kXbOk) {
    Tcl_SetResult(interp, const_cast<char*>("record cannot be read"), TCL_STATIC);
    return TCL_ERROR;
  }
  // The field gives the value of the engine table's current record, so it may be read only after
  // the positioning above. The table stays on this record afterwards, which is what lets the next
  // attribute of the same record skip the move.
  const std::string stored = field->HasMemo() ? field->MemoText() : field->Text();
  const std::string text =
      oem_conversion() ? stored_to_program_text(table_code_page(*engineTable), stored) : stored;
  // The field's own type travels with the trimmed text, since set_typed_result takes both.
  set_typed_result(interp, field->Type(),
                   tString(tString(text.c_str(), static_cast<int32_t>(text.size())).Trim()));
  return TCL_OK;
}

int get_c_model(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  // The reference is the constant pair of record 1 and identifier 1. No model is fetched, so the
  // command answers without one.
  append_object_ref(interp, 1, 1);
  return TCL_OK;
}

// This and the following one-line readers differ only in the table index and the tag passed to
// read_by_id. The two belong together: the tag must name the identifier order of that same table,
// or the seek would not run over its identifiers.
int get_ent(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdEnt, "DDENTID");
}
int get_fld(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdFld, "DDFLDID");
}
int get_idx(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdIdx, "DDIDXID");
}
int get_rel(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdRel, "DDRELID");
}
int get_view(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdVew, "DDLVWID");
}
int get_view_field(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdVel, "DDVELID");
}
int get_check(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdChk, "DDCHKID");
}
int get_ak(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdAk, "DDAKID");
}
int get_constraint(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdCnt, "DDCNTID");
}
int get_tsp(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdTsp, "DDTSPID");
}
int get_procedure(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdPrc, "DDPRCID");
}
int get_trigger(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdTrg, "DDTRGID");
}
int get_dbc(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdDbc, "DDDBCID");
}
// Command names need not resemble the table they read: get_dot uses kDdOtp here, and get_dmd
// further down uses kDdPdm. Go by the index and not by the name when changing one.
int get_dot(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdOtp, "DDOTPID");
}
int get_dot_elements(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdOtl, "DDOTLID");
}
int get_sequence(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdSeq, "DDSEQID");
}
int get_dmd(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdPdm, "DDPDMID");
}
int get_dcomp(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdPtq, "DDPTQID");
}
int get_dfld(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return read_by_id(interp, argc, argv, kDdPfl, "DDPFLID");
}

int get_domain(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  const int32_t identifier = arg_number(argv[1]);
  // Domains go through the model's own look-up instead of read_by_id and its single table. The
  // answer keeps the same form: a result of 0 or below becomes record -1 beside the requested
  // identifier.
  const int32_t record = model->FindDomainRecord(identifier);
  last_error().Take();
  append_object_ref(interp, record > 0 ? record : -1, identifier);
  return TCL_OK;
}

int get_ent_by_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  // A model without this table passes null and -1 on, which answer_found turns into success with
  // no reference. The other readers by name rely on the same handling.
  return answer_found(interp, entities, entities != nullptr ? entities->FindName(argv[1]) : -1);
}

int get_ent_by_title(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  return answer_found(interp, entities, entities != nullptr ? entities->FindTitle(argv[1]) : -1);
}

int get_view_by_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tEntityLogViewsDescr* views = model->GetLogViewsDescr();
  return answer_found(interp, views, views != nullptr ? views->FindName(argv[1]) : -1);
}

int get_proc_by_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tTableDescr* procedures = model->GetProceduresDescr();
  // The descriptor's own name look-up is used when its class offers one, and scan_name is the
  // fallback. A null table also fails the cast and reaches scan_name, which answers -1 for it.
  auto* named = dynamic_cast<tDalvoTableDescr*>(procedures);
  return answer_found(interp, procedures,
                      named != nullptr ? named->FindName(argv[1]) : scan_name(procedures, argv[1]));
}

int get_domain_by_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tDomainsDescr* domains = model->GetDomainsDescr();
  return answer_found(interp, domains, domains != nullptr ? domains->FindName(argv[1]) : -1);
}

int get_field_by_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 2)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  // The first argument is the entity's identifier and the second the field's name. The descriptor
  // is made for that entity, so the name is looked up through it and not through the model's
  // general field table.
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(arg_number(argv[1])));
  const int32_t record = fields ? fields->FindName(argv[2]) : -1;
  last_error().Take();
  // The record number found through the entity's descriptor is applied to the model's field table
  // here, so both must number their records alike.
  return answer_found(interp, model->GetFieldsDescr(), record);
}
