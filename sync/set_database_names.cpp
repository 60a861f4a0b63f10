// tDataModel::SetDatabaseNames and SetDatabaseNamesOfKind: the physical names of the model's
// objects set from what the connected database holds.

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/descriptor.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_api.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kIdsSetNamesTitle = 32421;        // "Set DataBase Objects Names"
constexpr uint32_t kIdsFieldKind = 37300;            // "FIELD"
constexpr uint32_t kIdsNamesUnknown = 40460;         // "... could not tell whether %d objects exist ..."
constexpr uint32_t kIdsNamesConnectionLost = 40461;  // "The connection %s failed ...: %s"
constexpr uint32_t kIdsUnsafeNames = 40482;          // "Database names that hold a quote ...: %s"

// Whether a name of the database could end or split a statement that pastes it unquoted: a quote
// of any system, the statement end ";", a line break, or a line that is a separator of the
// script runners ("/" or "GO" alone).
bool is_unsafe_name(const tStr& name) {
  const std::string text(name.Str());
  if (text.find_first_of("'\"`;\r\n") != std::string::npos) return true;
  const std::size_t first = text.find_first_not_of(" \t");
  const std::size_t last = text.find_last_not_of(" \t");
  std::string trimmed_upper;
  for (std::size_t at = first; first != std::string::npos && at <= last; ++at)
    trimmed_upper += static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
  return trimmed_upper == "/" || trimmed_upper == "GO";
}

// A name shown on one line of the messages window: its line breaks and tabs written as escapes.
std::string one_line(const tStr& name) {
  std::string shown;
  for (const char c : std::string(name.Str())) {
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else {
      shown += c;
    }
  }
  return shown;
}

void note_unsafe_name(tDataModel::tNamingRun& run, const tStr& name) {
  if (!is_unsafe_name(name)) return;
  for (const tString& known : run.unsafeNames)
    if (known == name) return;
  run.unsafeNames.emplace_back(name);
}

// An entity's owner: its own OWNER, else the model's.
tTmpStr entity_owner(tDataModel* model, tDescriptor* entity) {
  const tString own = field_text(entity, "OWNER");
  return own.IsEmpty() ? model->GetSetting("OWNER") : tTmpStr(own);
}

// Whether the answer "unknown" came from the connection itself rather than from the one check
// statement: the connection gone, an SQLSTATE of class 08, or the driver telling that the
// connection is dead (drivers report a server that went away under general states).
bool connection_failed(tOdbcObj* odbc, const tStr& connection) {
  if (!odbc->IsConnected(connection)) return true;
  const std::string error(tString(odbc->LastError).Str());
  if (error.find("STATE: 08") != std::string::npos) return true;
  SQLHDBC handle = odbc->GetConnection(connection);
  SQLUINTEGER dead = SQL_CD_FALSE;
  return handle != nullptr &&
         SQL_SUCCEEDED(SQLGetConnectAttr(handle, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
         dead == SQL_CD_TRUE;
}

}  // namespace

void tDataModel::SetDatabaseNamesOfKind(tOdbcObj* odbc, tTableDescr* records, const tStr& nameField,
                                        const tStr& kind, double total, double& counter, const tNumList* ids,
                                        tNamingRun* run) {
  if (odbc == nullptr || records == nullptr) return;
  tNamingRun own;
  tNamingRun& state = run != nullptr ? *run : own;
  if (state.stopped) return;
  const tString dbms = GetSetting("DBMS");
  const tString connection = GetSetting("CONNECT");
  const tString modelOwner = GetSetting("OWNER");
  const bool isView = kind == tStr("VIEW");
  // A kind the system cannot test for would only give "unknown" answers.
  const bool testable = !GetDdlTemplate(dbms, kind, tResStr(IDS_DDL_EXIST), "", "").IsEmpty();
  tDataModelAgent* agent = GetAgent();
  for (int32_t record = records->First(); record > 0; record = records->Skip(record, 1)) {
    tRef<tDescriptor> row(records->GetItem(record));
    if (!row) continue;
    const int32_t id = field_long(row.Get(), "IDENTIFIER");
    if (ids != nullptr && !ids->Contains(id)) continue;
    tString owner = field_text(row.Get(), "OWNER");
    tString parent;
    const int32_t entityId = field_long(row.Get(), "I_ENTITY");
    if (!isView && entityId > 0) {
      tRef<tDescriptor> entity(GetEntityById(entityId));
      if (entity) {
        parent = field_text(entity.Get(), "NAME");
        owner = entity_owner(this, entity.Get());
      }
    }
    if (owner.IsEmpty()) owner = modelOwner;
    const tString name = field_text(row.Get(), tString(nameField).Str());
    CurrentObject = id;
    CurrentObjectName = name;
    CurrentObjectParentName = parent;
    CurrentObjectOwner = owner;
    counter += 1;
    if (agent != nullptr && total > 0) {
      tString text(kind);
      text += " - ";
      text += name;
      agent->StepProgress(text, static_cast<int32_t>(std::floor(counter / total * 100)));
    }
    if (!testable) continue;
    const tString physical = field_text(row.Get(), "PH_NAME");
    int32_t found = odbc->ObjectExists(dbms, connection, kind, name, parent, owner);
    if (found == 0 && !physical.IsEmpty()) {
      // 3: found under its physical name, which stays.
      const int32_t again = odbc->ObjectExists(dbms, connection, kind, physical, parent, owner);
      found = again == 1 ? 3 : again;
    }
    if (found == 1) note_unsafe_name(state, name);
    if (found == 3) note_unsafe_name(state, physical);
    if (found == 1) {
      if (!(physical == name)) put_field_text(row.Get(), "PH_NAME", name);
    } else if (found == 0) {
      // Neither name exists: the object is not in the database under any name the model knows.
      if (!physical.IsEmpty()) put_field_text(row.Get(), "PH_NAME", "");
    } else if (found != 3) {
      ++state.unknown;
      if (connection_failed(odbc, connection)) {
        state.stopped = true;
        state.connectionError = odbc->LastError;
        break;
      }
    }
  }
  if (run == nullptr) ReportDatabaseNamesRun(own);
}

void tDataModel::ReportDatabaseNamesRun(const tNamingRun& run) {
  if (run.stopped) {
    tString error(run.connectionError);
    error.ReplaceChar('\r', ' ');
    error.ReplaceChar('\n', ' ');
    tString text;
    format_res_string(text, kIdsNamesConnectionLost, GetSetting("CONNECT"), tString(error.Trim()));
    message_line(text);
  }
  if (run.unknown > 0) {
    tString text;
    format_res_string(text, kIdsNamesUnknown, run.unknown);
    message_line(text);
  }
  if (!run.unsafeNames.empty()) {
    std::string names;
    for (const tString& name : run.unsafeNames) {
      if (!names.empty()) names += ", ";
      names += "\"" + one_line(name) + "\"";
    }
    tString text;
    format_res_string(text, kIdsUnsafeNames, names.c_str());
    message_line(text);
  }
}

void tDataModel::SetDatabaseNames(tOdbcObj* odbc) {
  if (odbc == nullptr) return;
  const tString dbms = GetSetting("DBMS");
  struct tKind {
    uint32_t keyword;
    const char* nameField;
    tTableDescr* table;
    bool always;  // the entities and their members; the others need a MODIFY template of the name
  };
  tRef<tDataObjectsTypeDescr> types(new tDataObjectsTypeDescr(this, false));
  tRef<tProceduresDescr> procedures(new tProceduresDescr(this));
  tRef<tEntityLogViewsDescr> views(new tEntityLogViewsDescr(this));
  const std::vector<tKind> kinds = {
      {IDS_DDL_TABLE, "NAME", GetEntitiesDescr(), true},
      {kIdsFieldKind, "NAME", GetFieldsDescr(), true},
      {IDS_DDL_INDEX, "NAME", GetIndexesDescr(), true},
      {IDS_DDL_AK, "NAME", GetAlternatesDescr(), true},
      {IDS_DDL_CONSTRAINT, "NAME", GetConstraintsDescr(), true},
      {IDS_DDL_DOMAIN, "D_NAME", GetDomainsDescr(), false},
      {IDS_DDL_RULE, "NAME", GetRulesDescr(), false},
      {IDS_DDL_DEFAULT, "NAME", GetDefaultsDescr(), false},
      {IDS_DDL_TABLE_SPACE, "NAME", GetTableSpacesDescr(), false},
      {IDS_DDL_STORAGE, "NAME", GetStoragesDescr(), false},
      {IDS_DDL_DATATYPE, "NAME", types.Get(), false},
      {IDS_DDL_SEQUENCE, "NAME", GetSequencesDescr(), false},
      {IDS_DDL_PROCEDURE, "NAME", procedures.Get(), false},
      {IDS_DDL_VIEW, "V_NAME", views.Get(), false},
      {IDS_DDL_TRIGGER, "NAME", GetEntTriggersDescr(), false},
  };
  std::vector<tNamingKind> naming;
  double total = 0;
  for (const tKind& kind : kinds) {
    if (kind.table == nullptr) continue;
    if (!kind.always &&
        GetDdlTemplate(dbms, tResStr(kind.keyword), tResStr(IDS_DDL_MODIFY), kind.nameField, "").IsEmpty())
      continue;
    naming.push_back({kind.table, kind.nameField, tResStr(kind.keyword), nullptr});
    total += kind.table->Count();
  }
  SetDatabaseNamesOfKinds(odbc, naming, total);
}

void tDataModel::SetDatabaseNamesOfKinds(tOdbcObj* odbc, const std::vector<tNamingKind>& kinds,
                                         double total) {
  if (!(total > 0)) return;
  tDataModelAgent* agent = GetAgent();
  if (agent != nullptr) agent->StartProgress(tResStr(kIdsSetNamesTitle));
  double counter = 0;
  tNamingRun run;
  for (const tNamingKind& kind : kinds)
    if (kind.records != nullptr)
      SetDatabaseNamesOfKind(odbc, kind.records, kind.nameField, kind.kind, total, counter, kind.ids, &run);
  if (agent != nullptr) agent->EndProgress();
  ReportDatabaseNamesRun(run);
}
