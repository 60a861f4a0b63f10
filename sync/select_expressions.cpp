// tDataModel::GetSelectColumns, GetTableSelectPredicate, GetFieldSelectPredicate: the texts that
// statements reading a database table's rows are built from. A failing or empty template gives
// no text at all, so no caller runs "SELECT a,,b" or "SELECT * FROM ".

#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/descriptor.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"

namespace {

tTmpStr trimmed(const tStr& text) {
  return tTmpStr(tString(tString(text).Trim()));
}

// The database system the expressions are for: the given one, else the model's select system,
// else the model's own.
tTmpStr select_dbms(tDataModel* model, const tStr& dbms) {
  tString chosen = trimmed(dbms);
  if (chosen.IsEmpty()) chosen = trimmed(model->SelectDbms);
  if (chosen.IsEmpty()) chosen = trimmed(model->GetSetting("DBMS"));
  return tTmpStr(chosen);
}

// Runs a SELECT_PREDICATE template with the context already set; its answer is what it left in
// select_predicate_name. False when the template failed (the warning names it) or left nothing.
bool run_select_template(tDataModel* model, const tStr& code, tString& text) {
  tTemplateEngine* engine = template_engine();
  if (engine == nullptr) return false;
  const tResStr variable(IDS_SELECT_PREDICATE_VARIABLE);
  engine->SetVariable(variable, "");
  tString answer;
  bool evaluated = false;
  const bool ran = run_script_into_text(
      model, code, tResStr(IDS_DDL_SELECT_PREDICATE), [&] { answer = engine->GetVariable(variable); },
      &evaluated, nullptr);
  if (!ran || !evaluated || tString(answer.Trim()).IsEmpty()) return false;
  text = answer;
  return true;
}

// A name quoted for the model's connection.
bool quote_for_model(tDataModel* model, const tStr& name, tString& quoted) {
  const tString connection = trimmed(model->GetSetting("CONNECT"));
  tOdbcObj* odbc = odbc_object();
  if (odbc == nullptr) return tOdbcObj::QuoteSqlName("\"", name, quoted);
  return odbc->QuoteSqlNameFor(connection, name, quoted);
}

}  // namespace

bool tDataModel::GetSelectColumns(const tStr& entityName, tString& columns) {
  tEntitiesDescr* entities = GetEntitiesDescr();
  const int32_t record = entities != nullptr ? entities->FindName(trimmed(entityName)) : -1;
  tRef<tDescriptor> item(record > 0 ? entities->GetItem(record) : nullptr);
  auto* entity = dynamic_cast<tEntityDescr*>(item.Get());
  if (entity == nullptr) {
    columns = "*";
    return true;
  }
  tRef<tEntityFieldsDescr> fields(entity->NewFieldsDescr());
  if (!fields) {
    columns = "*";
    return true;
  }
  // Which fields can be selected is settled first: when all can, "*" needs no template at all (a
  // failing one would refuse a statement that does not use it).
  bool everyField = true;
  std::vector<tString> names;
  for (int32_t at = fields->First(); at > 0; at = fields->Skip(at, 1)) {
    tRef<tDescriptor> field(fields->GetItem(at));
    if (!field) continue;
    bool selectable = tString(field_text(field.Get(), "DIMENSION")).IsEmpty() &&
                      field_letter(field.Get(), "IS_OBJECT") != 'T';
    if (selectable) {
      // A base type that cannot be found does not forbid.
      tRef<tDescriptor> type(GetDomainById(field_long(field.Get(), "I_TYPE")));
      if (type && field_letter(type.Get(), "CAN_SELECT") == 'F') selectable = false;
    }
    if (selectable)
      names.emplace_back(field_text(field.Get(), "NAME"));
    else
      everyField = false;
  }
  if (everyField || names.empty()) {
    columns = "*";
    return true;
  }
  tString list;
  for (const tString& name : names) {
    tString column;
    if (!GetFieldSelectPredicate(name, "", column)) return false;
    if (!list.IsEmpty()) list += ",";
    list += column;
  }
  columns = list;
  return true;
}

bool tDataModel::GetTableSelectPredicate(const tStr& tableName, const tStr& dbms, tString& text) {
  const tString table = trimmed(tableName);
  const tString system = select_dbms(this, dbms);
  const tString code =
      GetDdlTemplate(system, tResStr(IDS_DDL_TABLE), tResStr(IDS_DDL_SELECT_PREDICATE), "", "");
  if (tString(code.Trim()).IsEmpty()) {
    // Each part of an "owner.table" name on its own.
    const std::string whole(table.Str());
    std::string result;
    std::size_t start = 0;
    while (true) {
      const std::size_t dot = whole.find('.', start);
      const std::string part =
          whole.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      tString quoted;
      if (!quote_for_model(this, part.c_str(), quoted)) return false;
      result += quoted.Str();
      if (dot == std::string::npos) break;
      result += '.';
      start = dot + 1;
    }
    text = result.c_str();
    return true;
  }
  const tString connection = trimmed(GetSetting("CONNECT"));
  tOdbcObj* odbc = odbc_object();
  tString databaseOwner;
  if (odbc != nullptr) {
    const tString user = odbc->GetConnectParam(connection, "UID");
    databaseOwner = odbc->FindTableOwner(connection, system, table, user);
  }
  tEntitiesDescr* entities = GetEntitiesDescr();
  const int32_t record = entities != nullptr ? entities->FindName(table) : -1;
  tRef<tDescriptor> entity(record > 0 ? entities->GetItem(record) : nullptr);
  if (entity) {
    CurrentObject = field_long(entity.Get(), "IDENTIFIER");
    tString owner = field_text(entity.Get(), "OWNER");
    if (owner.IsEmpty()) owner = trimmed(GetSetting("OWNER"));
    CurrentObjectOwner = owner;
  }
  CurrentOwner = databaseOwner;
  CurrentObjectName = table;
  return run_select_template(this, code, text);
}

bool tDataModel::GetFieldSelectPredicate(const tStr& columnName, const tStr& dbms, tString& text) {
  const tString column = trimmed(columnName);
  const tString code = GetDdlTemplate(select_dbms(this, dbms), tResStr(IDS_DDL_FIELD),
                                      tResStr(IDS_DDL_SELECT_PREDICATE), "", "");
  if (tString(code.Trim()).IsEmpty()) return quote_for_model(this, column, text);
  CurrentObjectName = column;
  return run_select_template(this, code, text);
}
