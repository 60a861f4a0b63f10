// The physical data of a model's tables and views: the rows of an entity's table through a live
// ODBC connection, or its xBase data file with its index files; the rows of a view. The browser
// windows themselves come through the commands' seam (model_command_dialogs.h); the agent keeps
// the one table-data window and the key of the entity it shows.
//
// Names that come from the model reach a statement only quoted for the data source (its
// identifier quote, doubled inside the name), and a view's stored SQL is run only when it is one
// SELECT statement.

#include <cctype>
#include <string>
#include <vector>

#include "agents/model/browser_windows.h"
#include "agents/model_agent.h"
#include "agents/model_command_dialogs.h"
#include "agents/wait_cursor.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "foundation/code_base.h"
#include "foundation/fld_data.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/window.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "odbc/odbc_obj.h"
#include "platform/os/path.h"
#include "platform/xbase/context.h"

namespace {

constexpr uint32_t kPhysicalData = 30358;        // "Physical Data (%s)"
constexpr uint32_t kPhysicalDataOfView = 30373;  // "Physical Data of View %s"
constexpr uint32_t kCannotOpenDataFile = 32839;  // "Cannot open Data File : %s"
constexpr uint16_t kTableDataHelp = 123;
constexpr uint16_t kDataFileHelp = 125;

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

tString formatted(uint32_t number, const tStr& argument) {
  tString text;
  format_res_string(text, number, argument);
  return text;
}

void warn(const tStr& text) {
  if (tMainView* view = main_view())
    view->ShowWarning(text);
  else
    show_warning_box(text);
}

// The layout file of a browser: the model folder and the name with ".brw"; "" (a fresh layout)
// when the name could not be a plain file name.
tString layout_file(const tStr& modelFolder, const tStr& name) {
  const std::string file = std::string(trimmed(name).Str()) + ".brw";
  if (!is_safe_file_name(file)) return tString();
  return tString(tString(modelFolder).WithBackslash()).Concat(file.c_str());
}

// Skips blanks and comments ("--" to the line end, "/* */") from position; the position after.
size_t skip_blanks(const std::string& text, size_t position) {
  while (position < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[position]))) {
      ++position;
    } else if (text.compare(position, 2, "--") == 0) {
      const size_t end = text.find('\n', position);
      position = end == std::string::npos ? text.size() : end + 1;
    } else if (text.compare(position, 2, "/*") == 0) {
      const size_t end = text.find("*/", position + 2);
      position = end == std::string::npos ? text.size() : end + 2;
    } else {
      break;
    }
  }
  return position;
}

}  // namespace

// One statement that begins with SELECT: no statement separator outside quotes and comments but
// a last one, nothing after it.
bool is_single_select(const tStr& sql) {
  const std::string text = sql.Str();
  size_t position = skip_blanks(text, 0);
  static const std::string keyword = "SELECT";
  if (text.size() - position < keyword.size()) return false;
  for (size_t index = 0; index < keyword.size(); ++index)
    if (std::toupper(static_cast<unsigned char>(text[position + index])) != keyword[index]) return false;
  position += keyword.size();
  if (position < text.size() &&
      (std::isalnum(static_cast<unsigned char>(text[position])) || text[position] == '_'))
    return false;
  while (position < text.size()) {
    const char c = text[position];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      const size_t end = text.find(close, position + 1);
      if (end == std::string::npos) return false;  // an open quote: not a statement to run
      position = end + 1;
    } else if (text.compare(position, 2, "--") == 0 || text.compare(position, 2, "/*") == 0) {
      const size_t next = skip_blanks(text, position);
      if (next == position) return false;
      position = next;
    } else if (c == ';') {
      return skip_blanks(text, position + 1) == text.size();
    } else {
      ++position;
    }
  }
  return true;
}

// The name quoted for the connection's data source, each part of an "owner.name" on its own (a
// plain part bare); an empty text when a part is empty or cannot be quoted there.
tString quote_sql_name(tOdbcObj* odbc, const tStr& connection, const tStr& name) {
  if (odbc == nullptr) return tString();
  const std::string text = trimmed(name).Str();
  std::string result;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    tString quoted;
    if (!odbc->QuoteSqlNameFor(connection, part.c_str(), quoted)) return tString();
    result += quoted.Str();
    if (dot == std::string::npos) break;
    result += '.';
    start = dot + 1;
  }
  return tString(result.c_str());
}

// ---- Running a SELECT on the model's connection ----

int32_t tModelAgent::RunSelect(const tStr& statement) {
  tOdbcObj* odbc = GetOdbcObject();
  const tString connection = trimmed(model_->GetSetting("CONNECT"));
  SQLHDBC handle = odbc->GetConnection(connection);
  if (handle == nullptr) return -1;
  SQLHSTMT query = nullptr;
  if (!odbc_succeeded(SQLAllocStmt(handle, &query))) return -1;
  odbc->LastError = "";
  int32_t columns = -1;
  if (odbc_succeeded(odbc->ExecDirect(statement, query))) {
    SQLSMALLINT count = 0;
    if (odbc_succeeded(SQLNumResultCols(query, &count))) columns = count;
  } else {
    odbc->CollectErrors(connection, query, handle);
  }
  SQLFreeStmt(query, SQL_DROP);
  return columns;
}

// ---- Entities ----

int32_t tModelAgent::BrowsePhysicalData(tObjKey entityKey) {
  if (model_ == nullptr) return 0;
  tRef<tDescriptor> record(model_->GetEntityById(entityKey.GetNumber()));
  auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
  if (entity == nullptr) return 0;
  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  const bool odbcRoute = (settings != nullptr && settings->IsSqlModel()) || entity->IsJet() ||
                         entity->IsVfp() || (dbmses != nullptr && dbmses->IsSql(entity->GetDbms()));
  tBrowserWindows* windows = browser_windows();
  if (tableDataWindow_ != nullptr && windows != nullptr) {
    if (odbcRoute && dataKey_ == entityKey) {
      windows->BringToTop(tableDataWindow_);
      return 1;
    }
    // An xBase file is shown afresh, so that the window shows the file as it is now.
    tRef<tClassX> held(tableDataWindow_);
    windows->SendClose(tableDataWindow_);
  }
  tWaitCursor wait;
  dataKey_ = entityKey;
  if (odbcRoute) return BrowseTableData(entity);

  const tString folder = entity->GetLocation();
  tStringList indexFiles;
  tRef<tEntityIndexesDescr> indexes(model_->NewEntityIndexesByNameDescr(entity->GetId()));
  if (indexes) {
    const int32_t nameField = indexes->FieldNumber("NAME");
    tString previous;
    for (int32_t position = indexes->First(); position > 0; position = indexes->Skip(position, 1)) {
      tRef<tDescriptor> row(indexes->GetItem(position));
      tString name;
      if (!row || !row->GetField(name, nameField)) continue;
      name = tString(trimmed(name)).Upper();
      if (name.IsEmpty() || name == previous) continue;
      previous = name;
      indexFiles.Add(tString(folder).Concat(name));
    }
  }
  tRef<pFldData_tCollect> columns(new pFldData_tCollect);
  tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(entity->GetId()));
  if (fields) {
    const int32_t nameField = fields->FieldNumber("NAME");
    const int32_t titleField = fields->FieldNumber("TITLE");
    const int32_t messageField = fields->FieldNumber("E_MESSAGE");
    for (int32_t position = fields->First(); position > 0; position = fields->Skip(position, 1)) {
      tRef<tDescriptor> row(fields->GetItem(position));
      tString name, title, message;
      if (!row || !row->GetField(name, nameField)) continue;
      row->GetField(title, titleField);
      row->GetField(message, messageField);
      name = tString(trimmed(name)).Upper();
      title = trimmed(title);
      columns->Add(new tFldData(name, title.IsEmpty() ? name : title, trimmed(message)));
    }
  }
  clear_db_error();
  const tString entityName = trimmed(entity->GetName());
  if (!(tString(entity->GetIndexExt()).Upper() == tStr("CDX"))) return 0;
  tXbContext* context = tCodeBase::Instance()->Context();
  const int32_t savedAttempts = context != nullptr ? context->lockAttempts : 1;
  if (context != nullptr) context->lockAttempts = 1;
  tRef<tTableDescr> table(new tTableDescr(tString(folder).Concat(entityName), true, true));
  if (!table->IsOpen()) {
    warn(formatted(kCannotOpenDataFile,
                   tString(native_path(tString(folder).Concat(entityName).Str()).c_str())));
  } else {
    for (int32_t index = 1; index <= indexFiles.Count(); ++index) table->OpenIndex(*indexFiles.At(index));
    clear_db_error();
    OpenDataFileBrowser(table.Get(), entityName, columns.Get());
  }
  if (context != nullptr) context->lockAttempts = savedAttempts;
  clear_db_error();
  return 0;
}

int32_t tModelAgent::BrowseTableData(tDescriptor* record) {
  auto* entity = dynamic_cast<tEntityDescr*>(record);
  if (entity == nullptr || model_ == nullptr) return 0;
  tOdbcObj* odbc = GetOdbcObject();
  const tString connection = trimmed(model_->GetSetting("CONNECT"));
  if (connection.IsEmpty() || !odbc->IsConnected(connection)) {
    const bool connected =
        entity->IsAttached() ? ConnectOdbc(true, entity->GetDbms()) : ConnectOdbc(false, tString());
    if (!connected) return 0;
  }
  const tString table = trimmed(entity->GetSourceTableName());
  // The model's select expressions for the entity's system. A template that failed has told the
  // user; neither it nor a name that cannot be quoted builds a statement.
  model_->SelectDbms = entity->GetDbms();
  tString columns;
  tString from;
  if (!model_->GetSelectColumns(entity->GetName(), columns) ||
      !model_->GetTableSelectPredicate(table, "", from)) {
    if (!odbc->LastError.IsEmpty()) warn(odbc->LastError);
    return 1;
  }
  const tString statement = tString("SELECT ").Concat(columns).Concat(" FROM ").Concat(from);
  if (RunSelect(statement) < 0) {
    warn(odbc->LastError);
    return 1;
  }
  OpenTableDataBrowser(statement, table, trimmed(entity->GetName()));
  return 1;
}

tClassX* tModelAgent::OpenTableDataBrowser(const tStr& statement, const tStr& tableName,
                                           const tStr& entityName) {
  set_program_folder_current();
  tDataBrowserRequest request;
  request.caption = formatted(kPhysicalData, tableName);
  request.connection = trimmed(model_->GetSetting("CONNECT"));
  request.statement = statement;
  request.tableName = tableName;
  request.entityName = entityName;
  request.layoutFile = layout_file(GetModelFolder(), tableName);
  request.helpTopic = kTableDataHelp;
  return ShowDataWindow(request);
}

tClassX* tModelAgent::OpenDataFileBrowser(tTableDescr* table, const tStr& entityName,
                                          const pFldData_tCollect* columns) {
  set_program_folder_current();
  tDataBrowserRequest request;
  request.caption = formatted(kPhysicalData, entityName);
  request.title = tString("View data file: ").Concat(entityName);
  request.tableName = entityName;
  request.entityName = entityName;
  request.layoutFile = layout_file(GetModelFolder(), entityName);
  request.helpTopic = kDataFileHelp;
  request.options = 7;
  request.table = table;
  request.columns = columns;
  return ShowDataWindow(request);
}

tClassX* tModelAgent::ShowDataWindow(const tDataBrowserRequest& request) {
  tModelCommandDialogs& dialogs = model_command_dialogs();
  tClassX* window = dialogs.openDataBrowser ? dialogs.openDataBrowser(this, request) : nullptr;
  if (window == nullptr) return nullptr;
  window->AddRef();
  tableDataWindow_ = window;
  if (tBrowserWindows* windows = browser_windows()) {
    windows->SetCloseCallback(window, [this](tClassX* closing) {
      FinishUpdate(false);
      OnBrowserClosed(closing, &tableDataWindow_);
    });
    windows->Show(window);
  }
  return window;
}

void tModelAgent::CloseDataWindow() {
  tBrowserWindows* windows = browser_windows();
  if (tableDataWindow_ == nullptr || windows == nullptr) return;
  tRef<tClassX> held(tableDataWindow_);
  windows->SendClose(tableDataWindow_);
}

// ---- Views ----

void tModelAgent::ShowViewData(const tStr& dbms, const tStr& sql, const tStr& viewName,
                               tDescriptor* entityRecord, tWindow* repaint) {
  if (model_ == nullptr) return;
  (void)dbms;  // the layout file is not looked up per DBMS here
  set_program_folder_current();
  tOdbcObj* odbc = GetOdbcObject();
  auto* entity = dynamic_cast<tEntityDescr*>(entityRecord);
  const tString connection = trimmed(model_->GetSetting("CONNECT"));
  if (connection.IsEmpty() || !odbc->IsConnected(connection)) {
    const bool attached = entity != nullptr && entity->IsAttached();
    if (!ConnectOdbc(attached, attached ? tString(entity->GetDbms()) : tString())) return;
  }
  if (tMainView* view = main_view()) view->RedrawActiveChild();
  if (repaint != nullptr) repaint->Update();
  int32_t columns = -1;
  tString statement;
  {
    tWaitCursor wait;
    // Mended: the view name went into the statement as it was and the stored text was run
    // whatever it held. The name is quoted for the source, the stored text runs only when it is
    // one SELECT statement.
    const tString quoted = quote_sql_name(odbc, trimmed(model_->GetSetting("CONNECT")), viewName);
    if (!quoted.IsEmpty()) {
      statement = tString("SELECT * FROM ").Concat(quoted);
      columns = RunSelect(statement);
    }
    if (columns < 0 && is_single_select(sql)) {
      const tString firstError = odbc->LastError;
      statement = trimmed(sql);
      columns = RunSelect(statement);
      if (columns < 0 && odbc->LastError.IsEmpty()) odbc->LastError = firstError;
    }
  }
  if (columns < 0) {
    warn(odbc->LastError);
    return;
  }
  if (columns == 0) return;
  tModelCommandDialogs& dialogs = model_command_dialogs();
  if (!dialogs.openDataBrowser) return;
  tDataBrowserRequest request;
  request.caption = formatted(kPhysicalDataOfView, trimmed(viewName));
  request.connection = trimmed(model_->GetSetting("CONNECT"));
  request.statement = statement;
  request.tableName = trimmed(viewName);
  request.layoutFile = layout_file(GetModelFolder(), viewName);
  request.helpTopic = kTableDataHelp;
  request.options = 7;
  request.modal = true;
  // The modal window has run and gone when this returns.
  tRef<tClassX> window(dialogs.openDataBrowser(this, request));
  FinishUpdate(false);
}
