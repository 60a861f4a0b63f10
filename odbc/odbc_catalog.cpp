// tOdbcObj: what every catalog reader shares (whole-text column reads, the option columns with
// their missing-value marker, the driver's type list) and the existence tests.

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/name_template.h"
#include "foundation/string.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/ddl_template.h"
#include "model/table_name.h"
#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"
#include "resources/res_ids.h"

void set_select_params(tDataModel* model, const std::vector<tString>& values) {
  if (model == nullptr) return;
  model->SelectParams.RemoveAll();
  for (const tString& value : values) model->SelectParams.Add(value);
}

bool tOdbcObj::ReadText(SQLHSTMT statement, int32_t column, tString& text) {
  std::string value;
  bool isNull = false;
  const bool delivered = tOdbcRow(statement).Read(column, value, isNull);
  text = value.c_str();
  return delivered;
}

tTmpStr tOdbcObj::ReadOptionColumns(const tStr& optionList, SQLHSTMT statement, int32_t firstColumn) {
  const tStrStr names(optionList);
  tString options;
  if (names.IsEmpty()) return tTmpStr();
  const int32_t count = names.Count();
  tOdbcRow row(statement);
  for (int32_t index = 1; index <= count; ++index) {
    std::string value;
    bool isNull = false;
    // A column the statement does not deliver is left out.
    if (!row.Read(firstColumn + index - 1, value, isNull)) continue;
    if (!isNull && value == kMissingValue) continue;
    // Mended: a value holding the pair separator would shift every later pair.
    for (char& character : value)
      if (character == kOptionSeparator) character = ' ';
    append_option_pair(options, tString(names.Field(index)), tString(tString(value.c_str()).Trim()));
  }
  return tTmpStr(options);
}

tOdbcTypeList* tOdbcObj::GetTypeInfo(const tStr& name) {
  LastError = "";
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) return nullptr;
  SQLHSTMT statement = nullptr;
  if (SQLAllocStmt(connection, &statement) != SQL_SUCCESS) {
    CollectErrors(name, nullptr, connection);
    return nullptr;
  }
  ++catalogReads_;
  SQLRETURN code;
  do {
    code = SQLGetTypeInfo(statement, SQL_ALL_TYPES);
  } while (code == SQL_STILL_EXECUTING);
  if (!odbc_succeeded(code)) {
    CollectErrors(name, statement, connection);
    SQLFreeStmt(statement, SQL_DROP);
    return nullptr;
  }
  auto* list = new tOdbcTypeList;
  while (odbc_succeeded(SQLFetch(statement))) {
    tRef<tOdbcType> type(new tOdbcType);
    tString typeName;
    ReadText(statement, 1, typeName);
    type->Name = upper_trimmed(typeName);
    SQLINTEGER number = 0;
    SQLLEN length = 0;
    if (odbc_succeeded(SQLGetData(statement, 2, SQL_C_SLONG, &number, 0, &length)) && length != SQL_NULL_DATA)
      type->SqlType = number;
    list->Add(type.Get());
  }
  SQLFreeStmt(statement, SQL_DROP);
  return list;
}

// ---------------------------------------------------------------------------------------------
// Existence tests

bool tBoundValues::Prepare(const std::string& code, const std::vector<tString>& values) {
  text_.clear();
  values_.clear();
  std::size_t markers = 0;
  for (std::size_t at = 0; at < code.size(); ++at) {
    if (code.compare(at, 4, "'%s'") == 0) {
      text_ += '?';
      values_.emplace_back(markers < values.size() ? values[markers].Str() : "");
      ++markers;
      at += 3;
    } else if (code[at] == '%' && at + 1 < code.size() && code[at + 1] == '%') {
      text_ += '%';
      ++at;
    } else if (code[at] == '%' && at + 1 < code.size() && code[at + 1] == 's') {
      return false;
    } else {
      text_ += code[at];
    }
  }
  return markers > 0;
}

bool tBoundValues::Bind(SQLHSTMT statement) {
  lengths_.assign(values_.size(), 0);
  for (std::size_t index = 0; index < values_.size(); ++index) {
    lengths_[index] = static_cast<SQLLEN>(values_[index].size());
    const SQLULEN column = std::max<SQLULEN>(1, values_[index].size());
    const SQLRETURN code =
        SQLBindParameter(statement, static_cast<SQLUSMALLINT>(index + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                         SQL_VARCHAR, column, 0, values_[index].data(), lengths_[index], &lengths_[index]);
    if (!odbc_succeeded(code)) return false;
  }
  return true;
}

int32_t tOdbcObj::RunExistStatement(const tStr& name, const tStr& statementText) {
  SQLHDBC connection = GetConnection(name);
  SQLHSTMT statement = nullptr;
  if (SQLAllocStmt(connection, &statement) != SQL_SUCCESS) {
    CollectErrors(name, nullptr, connection);
    return 2;
  }
  int32_t answer = 2;
  const SQLRETURN code = Execute(statementText, statement, name, "", true, true);
  if (odbc_succeeded(code)) {
    const SQLRETURN fetched = SQLFetch(statement);
    answer = odbc_succeeded(fetched) ? 1 : 0;
  }
  SQLFreeStmt(statement, SQL_DROP);
  return answer;
}

int32_t tOdbcObj::RunExistStatement(const tStr& name, tBoundValues& bound) {
  SQLHDBC connection = GetConnection(name);
  SQLHSTMT statement = nullptr;
  if (SQLAllocStmt(connection, &statement) != SQL_SUCCESS) {
    CollectErrors(name, nullptr, connection);
    return 2;
  }
  int32_t answer = 2;
  if (!bound.Bind(statement)) {
    CollectErrors(name, statement, connection);
  } else if (odbc_succeeded(Execute(tString(bound.Text().c_str()), statement, name, "", true, true))) {
    answer = odbc_succeeded(SQLFetch(statement)) ? 1 : 0;
  }
  SQLFreeStmt(statement, SQL_DROP);
  return answer;
}

int32_t tOdbcObj::TestObjectExists(const tStr& dbms, const tStr& name, const tStr& kind,
                                   const tStr& objectName, const tStr& tableName, const tStr& user) {
  LastError = "";
  if (!IsConnected(name)) return 2;
  tString owner(user);
  if (owner.IsEmpty()) owner = GetConnectParam(name, "UID");
  const tString upperUser = upper_trimmed(owner);
  const tString upperObject = upper_trimmed(objectName);
  const tString upperTable = upper_trimmed(tableName);
  tDataModel* model = odbc_active_model();
  if (model == nullptr) return 2;
  set_select_params(model, {upperUser, upperObject, upperTable});
  const tResStr exist(IDS_DDL_EXIST);
  int32_t action = 0;
  if (auto* ddls = static_cast<tDdlsDescr*>(model->GetDdlsDescr())) action = ddls->GetAction(kind, exist, "");
  const tString code = model->GetDdlCodeRun(dbms, kind, exist, "", "");
  if (action == tDdlsDescr::kActionScript) return tString(model->NormalizeSqlText(code)) == tStr("1") ? 1 : 0;
  // No template of the kind: nothing can be asked.
  if (tString(code.Trim()).IsEmpty()) return 2;
  tString statement;
  if (!Format(code, {upperUser, upperObject, upperTable}, statement, ReadsBackslashEscapes(name))) {
    LastError = "STATE: 22019  A name holds a control character and is not sent\r\n";
    return 2;
  }
  // A MySQL or MariaDB server takes the names as bound values, never as statement text.
  tBoundValues bound;
  if (!ReadsBackslashEscapes(name) || !bound.Prepare(code.Str(), {upperUser, upperObject, upperTable}))
    return RunExistStatement(name, statement);
  return RunExistStatement(name, bound);
}

int32_t tOdbcObj::ObjectExists(const tStr& dbms, const tStr& name, const tStr& kind, const tStr& objectName,
                               const tStr& tableName, const tStr& user) {
  int32_t answer = TestObjectExists(dbms, name, kind, objectName, tableName, user);
  if (answer != 0 || !(upper_trimmed(kind) == tResStr(IDS_DDL_PROCEDURE))) return answer;
  tDataModel* model = odbc_active_model();
  auto* ddls = model != nullptr ? static_cast<tDdlsDescr*>(model->GetDdlsDescr()) : nullptr;
  if (ddls == nullptr) return answer;
  const tResStr function(IDS_DDL_FUNCTION);
  if (tString(tString(ddls->GetCode(function, tResStr(IDS_DDL_EXIST), "", "")).Trim()).IsEmpty())
    return answer;
  return TestObjectExists(dbms, name, function, objectName, tableName, user);
}

int32_t tOdbcObj::ForeignKeyExists(const tStr& dbms, const tStr& name, const tStr& relationName,
                                   const tStr& parentTable, const tStr& childTable) {
  LastError = "";
  if (!IsConnected(name)) return 2;
  tDataModel* model = odbc_active_model();
  if (model == nullptr) return 2;
  const tString user = GetConnectParam(name, "UID");
  const tString code = model->GetDdlCodeRun(dbms, "FK", tResStr(IDS_DDL_EXIST), "", "");
  if (tString(code.Trim()).IsEmpty()) return 2;
  tString statement;
  if (!Format(code, {user, relationName, parentTable, childTable}, statement, ReadsBackslashEscapes(name))) {
    LastError = "STATE: 22019  A name holds a control character and is not sent\r\n";
    return 2;
  }
  tBoundValues bound;
  if (ReadsBackslashEscapes(name) && bound.Prepare(code.Str(), {user, relationName, parentTable, childTable}))
    return RunExistStatement(name, bound);
  return RunExistStatement(name, statement);
}

// ---------------------------------------------------------------------------------------------
// Catalog reading frame

void tOdbcObj::FetchTemplates(const tStr& dbms, const tStr& kind, const tStr& userKey, tString& statement,
                              tString& optionList) {
  statement = "";
  optionList = "";
  tDataModel* model = odbc_active_model();
  if (model == nullptr) return;
  optionList = model->GetDdlOption(dbms, kind, userKey);
  statement = model->GetDdlCodeRun(dbms, kind, tResStr(IDS_DDL_GET), "", userKey);
  if (tString(statement.Trim()).IsEmpty()) statement = "";
}

SQLHSTMT tOdbcObj::RunGetStatement(const tStr& name, const tStr& statement,
                                   const std::vector<tString>& arguments) {
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) return nullptr;
  tString text;
  if (!Format(statement, arguments, text, ReadsBackslashEscapes(name))) {
    LastError = "STATE: 22019  A name holds a control character and is not sent\r\n";
    return nullptr;
  }
  SQLHSTMT handle = nullptr;
  if (SQLAllocStmt(connection, &handle) != SQL_SUCCESS) {
    CollectErrors(name, nullptr, connection);
    return nullptr;
  }
  ++catalogReads_;
  tBoundValues bound;
  if (ReadsBackslashEscapes(name) && bound.Prepare(statement.Str(), arguments)) {
    if (!bound.Bind(handle)) {
      CollectErrors(name, handle, connection);
      SQLFreeStmt(handle, SQL_DROP);
      return nullptr;
    }
    text = bound.Text().c_str();
  }
  // A notice is no failure here; its records stay in LastError.
  if (!odbc_succeeded(Execute(text, handle, name, "", true, true))) {
    SQLFreeStmt(handle, SQL_DROP);
    return nullptr;
  }
  return handle;
}

SQLHSTMT tOdbcObj::RunTemplateReader(const tStr& name, const tStr& dbms, uint32_t kindId, const tStr& userKey,
                                     const std::vector<tString>& arguments, tString& optionList,
                                     const std::function<SQLRETURN(SQLHSTMT)>& catalogCall, bool* fromGet) {
  set_select_params(odbc_active_model(), arguments);
  tString statement;
  FetchTemplates(CatalogDbms(name, dbms), tResStr(kindId), userKey, statement, optionList);
  if (fromGet != nullptr) *fromGet = !statement.IsEmpty();
  if (!statement.IsEmpty()) return RunGetStatement(name, statement, arguments);
  return catalogCall ? RunCatalogCall(name, catalogCall) : nullptr;
}

bool tOdbcObj::RunTableReader(const tStr& name, const tStr& dbms, uint32_t kindId, const tStr& userKey,
                              const std::vector<tString>& arguments, tString& optionList, tTableRows kind,
                              const tOwnerAndTable& parts,
                              const std::function<SQLRETURN(SQLHSTMT)>& catalogCall, bool* fromGet,
                              tOdbcRows& rows) {
  set_select_params(odbc_active_model(), arguments);
  tString statement;
  FetchTemplates(CatalogDbms(name, dbms), tResStr(kindId), userKey, statement, optionList);
  if (fromGet != nullptr) *fromGet = !statement.IsEmpty();
  SQLHSTMT handle = nullptr;
  if (!statement.IsEmpty()) {
    handle = RunGetStatement(name, statement, arguments);
  } else if (optionList.IsEmpty() && catalogBatch_) {
    // Option columns are read from the statement itself: a batch answers only without them.
    bool failed = false;
    if (const tOdbcKeptRows* kept = BatchRows(name, kind, parts, catalogCall, failed)) {
      rows.Reset(kept);
      return true;
    }
    if (failed) return false;
    handle = RunCatalogCall(name, catalogCall);
  } else {
    handle = RunCatalogCall(name, catalogCall);
  }
  if (handle == nullptr) return false;
  rows.Reset(handle);
  return true;
}

SQLHSTMT tOdbcObj::RunCatalogCall(const tStr& name, const std::function<SQLRETURN(SQLHSTMT)>& call) {
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) return nullptr;
  SQLHSTMT handle = nullptr;
  if (SQLAllocStmt(connection, &handle) != SQL_SUCCESS) {
    CollectErrors(name, nullptr, connection);
    return nullptr;
  }
  ++catalogReads_;
  SQLRETURN code;
  do {
    code = call(handle);
  } while (code == SQL_STILL_EXECUTING);
  if (!odbc_succeeded(code)) {
    CollectErrors(name, handle, connection);
    SQLFreeStmt(handle, SQL_DROP);
    return nullptr;
  }
  return handle;
}

bool tOdbcObj::ReadsBackslashEscapes(const tStr& name) {
  const int32_t slot = FindConnection(name);
  if (slot == 0 || Connections[slot - 1] == nullptr) return false;
  int8_t& rule = backslashRules_[slot - 1];
  if (rule == 0) {
    char answer[64] = {};
    SQLSMALLINT length = 0;
    std::string server;
    if (odbc_succeeded(SQLGetInfo(Connections[slot - 1], SQL_DBMS_NAME, answer, sizeof answer, &length)))
      server = upper_text(answer);
    rule = server.find("MYSQL") != std::string::npos || server.find("MARIADB") != std::string::npos ? 2 : 1;
  }
  return rule == 2;
}

tTmpStr tOdbcObj::CatalogDbms(const tStr& name, const tStr& dbms) {
  // A closed connection has no server to ask: the readers answer as the system's own do.
  return is_mysql(dbms) && IsConnected(name) && !ReadsBackslashEscapes(name) ? tTmpStr("") : tTmpStr(dbms);
}

bool tOdbcObj::HasOwners(const tStr& name) {
  SQLHDBC connection = GetConnection(name);
  if (connection == nullptr) return true;
  SQLUINTEGER usage = 0;
  SQLSMALLINT length = 0;
  if (!odbc_succeeded(SQLGetInfo(connection, SQL_SCHEMA_USAGE, &usage, sizeof usage, &length))) return true;
  return usage != 0;
}

std::string tOdbcObj::SearchPattern(const tStr& name, const std::string& text) {
  const int32_t slot = FindConnection(name);
  if (slot == 0 || Connections[slot - 1] == nullptr) return text;
  std::string& escape = patternEscapes_[slot - 1];
  if (escape.empty()) {
    char answer[16] = {};
    SQLSMALLINT length = 0;
    if (odbc_succeeded(
            SQLGetInfo(Connections[slot - 1], SQL_SEARCH_PATTERN_ESCAPE, answer, sizeof answer, &length)))
      escape = answer;
    // A driver without an escape takes the name as it stands.
    if (escape.empty()) escape = " ";
  }
  if (escape == " ") return text;
  std::string pattern;
  for (const char character : text) {
    if (character == '_' || character == '%' || escape.find(character) == 0) pattern += escape;
    pattern += character;
  }
  return pattern;
}
