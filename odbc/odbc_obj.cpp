// tOdbcObj: the environment, the named connections with their connect and disconnect
// statements, the data sources, the statement services and the program's one instance.

#include "odbc/odbc_obj.h"

#include <algorithm>
#include <string>

#include "dictionary/core/globals_descr.h"
#include "foundation/process.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_host.h"
#include "platform/text/text_case.h"
#include "resources/res_ids.h"

namespace {

tOdbcHost* installedHost = nullptr;
tOdbcObj* programObject = nullptr;

// The length indicators handed to SQLBindParameter; the driver reads them at execution, so they
// must not live on a caller's stack.
SQLLEN nullIndicator = SQL_NULL_DATA;
SQLLEN terminatedIndicator = SQL_NTS;

constexpr SQLSMALLINT kConnectOutSize = 1024;
constexpr SQLSMALLINT kSourceNameSize = 256;  // mended: names over 32 bytes were skipped
constexpr SQLSMALLINT kDescriptionSize = 1024;

std::string upper_trim(const tStr& text) {
  const tString copy(text);
  return text_upper(std::string(copy.Trim().Ptr(), copy.Trim().Length()));
}

// Entry n of a 20-entry list replaced in place.
void SetEntry(tStringList& list, int32_t slot, const tStr& text) {
  static_cast<tString&>(*list.At(slot)) = text;
}

// Shows the wait cursor for a scope when asked to.
class tWaitCursor {
 public:
  explicit tWaitCursor(bool show) : shown_(show && installedHost != nullptr) {
    if (shown_) installedHost->BeginWaitCursor();
  }
  ~tWaitCursor() {
    if (shown_) installedHost->EndWaitCursor();
  }
  tWaitCursor(const tWaitCursor&) = delete;
  tWaitCursor& operator=(const tWaitCursor&) = delete;

 private:
  bool shown_;
};

}  // namespace

tOdbcHost* odbc_host() {
  return installedHost;
}
tDataModel* odbc_active_model() {
  return installedHost != nullptr ? installedHost->GetActiveModel() : nullptr;
}
tOdbcHost* set_odbc_host(tOdbcHost* host) {
  tOdbcHost* previous = installedHost;
  installedHost = host;
  return previous;
}

tOdbcObj* odbc_object() {
  if (programObject == nullptr) {
    programObject = new tOdbcObj;
    programObject->AddRef();
  }
  return programObject;
}

void release_odbc_object() {
  if (programObject == nullptr) return;
  tOdbcObj* object = programObject;
  programObject = nullptr;
  object->Release();
}

tOdbcObj::tOdbcObj() {
  // SQLAllocEnv keeps the driver manager in ODBC 2 behaviour, so type codes have their ODBC 2 values.
  if (SQLAllocEnv(&hEnv) != SQL_SUCCESS) hEnv = nullptr;
  for (int32_t slot = 0; slot < kMaxConnections; ++slot) {
    ConnectStrings.Add("");
    ConnectionNames.Add("");
  }
}

tOdbcObj::~tOdbcObj() {
  DisconnectAll();
  ClearParameters();
  if (hEnv != nullptr) SQLFreeEnv(hEnv);
}

// ---------------------------------------------------------------------------------------------
// Connections

int32_t tOdbcObj::FindConnection(const tStr& name) {
  const int32_t position = ConnectionNames.Find(name);
  return position >= 1 && position <= kMaxConnections ? position : 0;
}

bool tOdbcObj::IsConnected(const tStr& name) {
  const int32_t slot = FindConnection(name);
  return slot > 0 && Connections[slot - 1] != nullptr;
}

bool tOdbcObj::ConnectionLost(const tStr& name) {
  const int32_t slot = FindConnection(name);
  if (slot == 0 || Connections[slot - 1] == nullptr) return false;
  if (lost_[slot - 1]) return true;
  SQLUINTEGER dead = SQL_CD_FALSE;
  if (odbc_succeeded(SQLGetConnectAttr(Connections[slot - 1], SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
      dead == SQL_CD_TRUE)
    lost_[slot - 1] = true;
  return lost_[slot - 1];
}

tTmpStr tOdbcObj::LostConnectionName() {
  for (int32_t slot = 1; slot <= kMaxConnections; ++slot)
    if (Connections[slot - 1] != nullptr && lost_[slot - 1]) return tTmpStr(*ConnectionNames.At(slot));
  return tTmpStr();
}

tTmpStr tOdbcObj::ConnectionLostText(const tStr& name) {
  const int32_t slot = FindConnection(name);
  return slot > 0 ? tTmpStr(lostText_[slot - 1].c_str()) : tTmpStr();
}

tTmpStr connection_lost_message(tOdbcObj* odbc, const tStr& name) {
  constexpr uint32_t kConnectionLost = 40496;  // "The connection %s to the database is lost ..."
  tString reason = odbc != nullptr ? tString(odbc->ConnectionLostText(name)) : tString();
  reason.Trim();
  tString message;
  format_res_string(message, kConnectionLost, tString(name).Str(), reason.Str());
  return tTmpStr(message);
}

SQLHDBC tOdbcObj::GetConnection(const tStr& name) {
  const int32_t slot = FindConnection(name);
  return slot > 0 ? Connections[slot - 1] : nullptr;
}

int32_t tOdbcObj::FindFreeSlot() {
  for (int32_t slot = 1; slot <= kMaxConnections; ++slot)
    if (Connections[slot - 1] == nullptr) return slot;
  return 0;
}

tTmpStr tOdbcObj::GetConnectParam(const tStr& name, const tStr& key) {
  const int32_t slot = FindConnection(name);
  if (slot == 0 || Connections[slot - 1] == nullptr) return tTmpStr();
  return ConnectStringValue(*ConnectStrings.At(slot), key);
}

void tOdbcObj::RunDatabaseTemplate(SQLHDBC connection, const tStr& name, const tStr& type, const tStr& dbms) {
  tDataModel* model = odbc_active_model();
  if (model == nullptr || connection == nullptr) return;
  tString system(dbms);
  if (system.IsEmpty()) system = model->GetSetting("DBMS");
  const tString code = model->GetDdlCodeRun(system, tResStr(IDS_DDL_DATABASE), type, "", "");
  if (tString(code.Trim()).IsEmpty()) return;
  SQLHSTMT statement = nullptr;
  if (SQLAllocStmt(connection, &statement) != SQL_SUCCESS) return;
  const tString separator = model->GetDbmsesDescr()->GetBlockSep(system);
  Execute(code, statement, name, separator, false, true);
  SQLFreeStmt(statement, SQL_DROP);
}

bool tOdbcObj::Connect(const tStr& name, bool showWaitCursor, bool prompt, const tStr& user,
                       const tStr& password, const tStr& connectString, const tStr& dbms, tDataModel* model) {
  if (IsConnected(name)) {
    const std::string wanted = upper_trim(user);
    if (wanted.empty() || wanted == upper_trim(GetConnectParam(name, "UID"))) return true;
    Disconnect(name, "");
  }
  LastError = "";
  const int32_t slot = FindFreeSlot();
  if (slot == 0) {
    // Mended: the caller was told nothing.
    LastError = "STATE: 08004  All 20 connections are in use: close one first.\r\n";
    return false;
  }
  if (hEnv == nullptr) {
    LastError = "STATE: HY010  The ODBC environment could not be made.\r\n";
    return false;
  }
  SQLHDBC connection = nullptr;
  if (SQLAllocConnect(hEnv, &connection) != SQL_SUCCESS) {
    CollectErrors(name, nullptr, nullptr);
    return false;
  }
  tString text(connectString);
  if (text.IsEmpty()) text = tString("DSN=").Concat(name);
  if (!tString(user).IsEmpty()) text = text.Concat(";UID=").Concat(QuoteConnectValue(user));
  if (!tString(password).IsEmpty()) text = text.Concat(";PWD=").Concat(QuoteConnectValue(password));
  // The MYSQL family's drivers refuse SET NAMES: the character set is their connect option.
  tDataModel* systemModel = model != nullptr ? model : odbc_active_model();
  const tString system = !tString(dbms).IsEmpty() || systemModel == nullptr
                             ? tString(dbms)
                             : tString(systemModel->GetSetting("DBMS"));
  if (is_mysql(system) && tString(ConnectStringValue(text, "CHARSET")).IsEmpty())
    text = text.Concat(";CHARSET=utf8mb4");
  tWaitCursor wait(showWaitCursor);
  if (model != nullptr && model->GetGlobalsDescr()->IsVfp() &&
      (tString(dbms).IsEmpty() || tString(dbms) == tResStr(IDS_DBMS_VFP)))
    text = text.Concat(";BackgroundFetch=No");
  // Without the prompt flag no driver dialog may open (drivers here have none: a failed login
  // must come back as the driver's text, not as a failed dialog).
  SQLCHAR completed[kConnectOutSize + 1] = {};
  SQLSMALLINT completedLength = 0;
  auto* window =
      static_cast<SQLHWND>(installedHost != nullptr ? installedHost->GetMainWindowHandle() : nullptr);
  std::string request(text.Str());
  const SQLRETURN code =
      SQLDriverConnect(connection, window, reinterpret_cast<SQLCHAR*>(request.data()), SQL_NTS, completed,
                       kConnectOutSize, &completedLength, prompt ? SQL_DRIVER_PROMPT : SQL_DRIVER_NOPROMPT);
  // The request held the password; it goes now rather than at the end of the scope.
  request.assign(request.size(), '\0');
  if (!odbc_succeeded(code)) {
    CollectErrors(name, nullptr, connection);
    SQLDisconnect(connection);
    SQLFreeConnect(connection);
    return false;
  }
  Connections[slot - 1] = connection;
  lost_[slot - 1] = false;
  lostText_[slot - 1].clear();
  SetEntry(ConnectionNames, slot, name);
  tString done(tString(reinterpret_cast<const char*>(completed)).Trim());
  if (done.IsEmpty() || done.Str()[done.Length() - 1] != ';') done = done.Concat(";");
  SetEntry(ConnectStrings, slot, done);
  RunDatabaseTemplate(connection, name, tResStr(IDS_DDL_CONNECT), dbms);
  return true;
}

bool tOdbcObj::Disconnect(const tStr& name, const tStr& dbms) {
  const int32_t slot = FindConnection(name);
  if (slot == 0) return false;
  SQLHDBC connection = Connections[slot - 1];
  if (connection == nullptr) return true;
  tWaitCursor wait(installedHost != nullptr);
  tDataModel* model = odbc_active_model();
  if (model != nullptr && model->GetGlobalsDescr()->IsExecDisc())
    RunDatabaseTemplate(connection, name, tResStr(IDS_DDL_DISCONNECT), dbms);
  // A copy: a listener may leave the list while it is told.
  const std::vector<tOdbcCloseListener*> listeners = closeListeners_;
  for (tOdbcCloseListener* listener : listeners) listener->ConnectionClosing(name, connection);
  if (!odbc_succeeded(SQLDisconnect(connection))) {
    CollectErrors(name, nullptr, connection);
    return false;
  }
  if (catalogBatch_ && catalogBatch_->handle == connection) catalogBatch_.reset();
  if (SQLFreeConnect(connection) != SQL_SUCCESS) return false;
  Connections[slot - 1] = nullptr;
  patternEscapes_[slot - 1].clear();
  backslashRules_[slot - 1] = 0;
  lost_[slot - 1] = false;
  lostText_[slot - 1].clear();
  SetEntry(ConnectionNames, slot, "");
  SetEntry(ConnectStrings, slot, "");
  return true;
}

void tOdbcObj::AddCloseListener(tOdbcCloseListener* listener) {
  if (listener != nullptr &&
      std::find(closeListeners_.begin(), closeListeners_.end(), listener) == closeListeners_.end())
    closeListeners_.push_back(listener);
}

void tOdbcObj::RemoveCloseListener(tOdbcCloseListener* listener) {
  closeListeners_.erase(std::remove(closeListeners_.begin(), closeListeners_.end(), listener),
                        closeListeners_.end());
}

void tOdbcObj::DisconnectAll() {
  for (int32_t slot = 1; slot <= kMaxConnections; ++slot) {
    const tString name(*ConnectionNames.At(slot));
    if (!name.IsEmpty()) Disconnect(name, "");
  }
}

tStringList* tOdbcObj::GetDataSources(const tStr& filter) {
  const std::string wanted = upper_trim(filter);
  LastError = "";
  auto* list = new tStringList;
  if (hEnv == nullptr) return list;
  SQLCHAR sourceName[kSourceNameSize + 1];
  SQLCHAR description[kDescriptionSize + 1];
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  for (;;) {
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    const SQLRETURN code = SQLDataSources(hEnv, direction, sourceName, kSourceNameSize, &nameLength,
                                          description, kDescriptionSize, &descriptionLength);
    direction = SQL_FETCH_NEXT;
    if (code != SQL_SUCCESS && code != SQL_SUCCESS_WITH_INFO) break;
    if (code == SQL_SUCCESS_WITH_INFO) continue;  // a name that did not fit even here
    const std::string source(reinterpret_cast<const char*>(sourceName));
    const std::string driver(reinterpret_cast<const char*>(description));
    if (wanted.empty() || text_upper(source).find(wanted) != std::string::npos ||
        text_upper(driver).find(wanted) != std::string::npos)
      list->Add(source.c_str());
  }
  return list;
}

bool tOdbcObj::ManageDataSources(void* window) {
  LastError = "";
  if (window == nullptr) return false;
  // The setup program is started by name with the window's id as its one argument.
  tRef<tProcess> process(new tProcess);
  process->SetCommandLine(
      tString("dsnsetup ").Concat(tString(static_cast<long>(reinterpret_cast<intptr_t>(window)))));
  if (process->Run(tProcess::kWaitExit, 0, true)) return true;
  LastError = "The data source setup program (dsnsetup) could not be started: it is not installed.\r\n";
  return false;
}

// ---------------------------------------------------------------------------------------------
// Statement services

int32_t tOdbcObj::GetColumnCount(SQLHSTMT statement) {
  if (statement == nullptr) return -1;
  SQLSMALLINT count = 0;
  SQLNumResultCols(statement, &count);
  return count;
}

tTmpStr tOdbcObj::GetColumnName(SQLHSTMT statement, int32_t column) {
  if (statement == nullptr) return tTmpStr();
  SQLCHAR name[256] = {};
  SQLSMALLINT length = 0;
  SQLSMALLINT type = 0;
  SQLULEN size = 0;
  SQLSMALLINT scale = 0;
  SQLSMALLINT nullable = 0;
  SQLDescribeCol(statement, static_cast<SQLUSMALLINT>(column), name, sizeof name, &length, &type, &size,
                 &scale, &nullable);
  return tTmpStr(reinterpret_cast<const char*>(name));
}

tStringList* tOdbcObj::GetColumnNames(SQLHSTMT statement) {
  auto* names = new tStringList;
  const int32_t count = GetColumnCount(statement);
  for (int32_t column = 1; column <= count; ++column) names->Add(GetColumnName(statement, column));
  return names;
}

int32_t tOdbcObj::FindColumn(SQLHSTMT statement, const tStr& name) {
  const std::string wanted = text_upper(name.Str());
  const int32_t count = GetColumnCount(statement);
  for (int32_t column = 1; column <= count; ++column)
    if (text_upper(tString(GetColumnName(statement, column)).Str()) == wanted) return column;
  return -1;
}

bool tOdbcObj::DescribeColumn(SQLHSTMT statement, int32_t column, SQLSMALLINT& sqlType, SQLULEN& precision,
                              SQLSMALLINT& scale) {
  if (statement == nullptr) return false;
  SQLSMALLINT nullable = 0;
  const SQLRETURN code = SQLDescribeCol(statement, static_cast<SQLUSMALLINT>(column), nullptr, 0, nullptr,
                                        &sqlType, &precision, &scale, &nullable);
  if (code == SQL_ERROR) return false;
  if (precision == 0) precision = static_cast<SQLULEN>(GetColumnLength(statement, column));
  return true;
}

long tOdbcObj::GetColumnLength(SQLHSTMT statement, int32_t column) {
  SQLLEN length = 0;
  if (!odbc_succeeded(SQLColAttributes(statement, static_cast<SQLUSMALLINT>(column), SQL_COLUMN_LENGTH,
                                       nullptr, 0, nullptr, &length)))
    return 0;
  return static_cast<long>(length);
}

bool tOdbcObj::IsColumnReadOnly(SQLHSTMT statement, int32_t column) {
  SQLLEN updatable = 1;
  SQLColAttributes(statement, static_cast<SQLUSMALLINT>(column), SQL_COLUMN_UPDATABLE, nullptr, 0, nullptr,
                   &updatable);
  return updatable == SQL_ATTR_READONLY;
}

SQLRETURN tOdbcObj::Prepare(SQLHSTMT statement, const tStr& text, bool clearParameters) {
  if (clearParameters) ClearParameters();
  std::string copy(text.Str());
  return SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(copy.data()), SQL_NTS);
}

SQLRETURN tOdbcObj::BindParameter(SQLHSTMT statement, int32_t number, const tStr& value, SQLSMALLINT sqlType,
                                  SQLULEN precision, SQLSMALLINT scale, bool isNull) {
  // Mended: values are bound as given; only a fixed-length CHAR value loses its padding.
  auto copy = std::make_unique<std::string>(value.Str());
  if (sqlType == SQL_CHAR) {
    const std::size_t end = copy->find_last_not_of(" \t");
    copy->erase(end == std::string::npos ? 0 : end + 1);
  }
  ParamValues.push_back(std::move(copy));
  std::string& buffer = *ParamValues.back();
  return SQLBindParameter(statement, static_cast<SQLUSMALLINT>(number), SQL_PARAM_INPUT, SQL_C_CHAR, sqlType,
                          precision, scale, buffer.data(), static_cast<SQLLEN>(buffer.size()),
                          isNull ? &nullIndicator : &terminatedIndicator);
}

void tOdbcObj::ClearParameters() {
  ParamValues.clear();
}

// ---------------------------------------------------------------------------------------------
// Model settings

void update_globals_from_connection(tDataModel* model, tOdbcObj* odbc, const tStr& name, const tStr& key,
                                    const tStr& field) {
  if (model == nullptr || odbc == nullptr) return;
  const tString value = odbc->GetConnectParam(name, key);
  if (value.IsEmpty()) return;
  const tString current(tString(model->GetSetting(field.Str())).Trim());
  if (!(current == value)) model->PutSetting(field.Str(), value);
}
