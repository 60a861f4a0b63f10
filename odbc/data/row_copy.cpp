// The row copy of a data copy: statements per table, the batches of rows and their failures.

#include "odbc/data/row_copy.h"

#include <memory>
#include <string>
#include <utility>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/open_models.h"
#include "dictionary/objects/check_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "model/globals.h"
#include "model/script_services.h"
#include "odbc/data/copy_batch.h"
#include "odbc/data/copy_session.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"

namespace {

tRowCopyPrompt* installedPrompt = nullptr;

constexpr const char* kListSeparator = " , ";
constexpr const char* kLineEnd = "\r\n";

// The name a DDL template gives the object's table or column: its physical name, else its NAME.
tTmpStr database_name(tDescriptor* record) {
  const tString physical = field_text(record, "PH_NAME");
  return physical.IsEmpty() ? field_text(record, "NAME") : tTmpStr(physical);
}

// What the copy keeps of one column taking part, in the order of the statements' lists.
struct tColumnPlan {
  bool acceptsNull = true;
  tString defaultText;  // put in place of a NULL where the column takes none
  tString targetName;
  bool binary = false;  // the source gives bytes
  tCopyParam param;     // the target's column as its SELECT describes it
  int64_t replacedNulls = 0;
};

// The text put in place of a NULL for a field that takes none: the CODE of its default object,
// else its default value; a single blank when that leaves nothing.
tTmpStr default_text(tDataModel* model, tFieldDescr* field) {
  tString text;
  const int32_t defaultId = field_long(field, "I_DEFAULT");
  if (defaultId > 0) {
    tRef<tDescriptor> record(model->GetCheckById(defaultId));
    if (auto* check = dynamic_cast<tCheckDescr*>(record.Get())) text = tString(check->GetCode()).Trim();
  }
  if (text.IsEmpty()) text = tString(field_text(field, "E_DEFAULT"));
  if (text.IsEmpty()) text = " ";
  return tTmpStr(text);
}

bool is_binary_type(SQLSMALLINT type) {
  return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
}

// The system of the parent model (P_MODEL) as the catalog of models records it; empty when the
// catalog does not know the model.
tTmpStr parent_dbms(tDataModel* model) {
  const tString parent = tString(model->GetSetting("P_MODEL")).Trim();
  tGlobals* globals = program_globals();
  tOpenModels* models = globals != nullptr ? globals->GetModelsListAgent() : nullptr;
  tDataModelList* list = models != nullptr ? models->GetModelList() : nullptr;
  if (parent.IsEmpty() || list == nullptr || list->Catalog() == nullptr) return tTmpStr("");
  const int32_t record = list->FindModel(parent);
  if (record <= 0) return tTmpStr("");
  tRef<tDescriptor> row(list->Catalog()->GetItem(record));
  return tTmpStr(row ? tString(field_text(row.Get(), "DBMS")).Trim() : tString());
}

// How one side of the copy writes its table and column names: by the system's SELECT_PREDICATE
// templates where the system ships them, else quoted as the side's connection quotes.
class tCopyNames {
 public:
  tCopyNames(tDataModel* model, tOdbcObj* odbc, const tStr& dbms, const tStr& connection)
      : model_(model), odbc_(odbc), dbms_(dbms), connection_(connection) {
    // The model's own system as its setting holds it: the templates are then the model's own,
    // with the user's changes.
    const tString own = model->GetSetting("DBMS");
    if (!dbms_.IsEmpty() && tString(tString(dbms_).Trim()) == tString(tString(own).Trim())) dbms_ = own;
    if (!dbms_.IsEmpty()) {
      tableTemplate_ = HasTemplate(IDS_DDL_TABLE);
      fieldTemplate_ = HasTemplate(IDS_DDL_FIELD);
    }
  }
  tTmpStr Column(const tStr& name) {
    tString text;
    if (fieldTemplate_ && model_->GetFieldSelectPredicate(name, dbms_, text)) return tTmpStr(text);
    return odbc_->QuoteIdentifier(connection_, name);
  }
  tTmpStr Table(const tStr& name) {
    tString text;
    if (tableTemplate_ && model_->GetTableSelectPredicate(name, dbms_, text)) return tTmpStr(text);
    return odbc_->QuoteIdentifier(connection_, name);
  }

 private:
  bool HasTemplate(int32_t object) {
    const tString code =
        model_->GetDdlTemplate(dbms_, tResStr(object), tResStr(IDS_DDL_SELECT_PREDICATE), "", "");
    return !tString(code).Trim().IsEmpty();
  }
  tDataModel* model_;
  tOdbcObj* odbc_;
  tString dbms_;
  tString connection_;
  bool tableTemplate_ = false;
  bool fieldTemplate_ = false;
};

// The names of the target (the model's system) and of the source: the system of the model the
// copy came from, else the model's own, where the source's server is of that system (the
// templates of a MYSQL model say nothing of a PostgreSQL database the model was read from).
tCopyNames target_names(tDataModel* model, tOdbcObj* odbc, const tStr& targetName) {
  return tCopyNames(model, odbc, tString(tString(model->GetSetting("DBMS")).Trim()), targetName);
}
tCopyNames source_names(tDataModel* model, tOdbcObj* odbc, const tStr& sourceName) {
  tString dbms = parent_dbms(model);
  if (dbms.IsEmpty()) dbms = tString(tString(model->GetSetting("DBMS")).Trim());
  return tCopyNames(model, odbc, odbc->CatalogDbms(sourceName, dbms), sourceName);
}

// The template message of a failed TABLE section.
tTmpStr template_message(const char* section, tTemplateEngine* engine) {
  tString text;
  const tString name = tString("TABLE - ").Concat(section);
  format_res_string(text, IDS_TEMPLATE_ERROR, name, engine->GetErrorLine(), tString(engine->GetResult()));
  return tTmpStr(text);
}

// The statements of the entity's table and, when asked, what the copy keeps of each column.
bool build_statements(tDataModel* model, tEntityDescr* entity, const tStr& sourceTable,
                      tOdbcColList* sourceColumns, bool virtualFields, const tStr& sourceName,
                      const tStr& targetName, tCopyStatements& statements, std::vector<tColumnPlan>* plan) {
  statements = tCopyStatements();
  if (plan != nullptr) plan->clear();
  if (model == nullptr || entity == nullptr) return false;
  tOdbcObj* odbc = odbc_object();
  tCopyNames sourceNames = source_names(model, odbc, sourceName);
  tCopyNames targetNames = target_names(model, odbc, targetName);
  tString sourceList;
  tString targetList;
  tString values;
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity->GetId()));
  if (!fields) return false;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tDescriptor> item(fields->GetItem(record));
    auto* field = dynamic_cast<tFieldDescr*>(item.Get());
    if (field == nullptr) continue;
    const tString physical = field_text(field, "P_NAME");
    const int32_t found =
        physical.IsEmpty() || sourceColumns == nullptr ? 0 : sourceColumns->FindByName(physical);
    const bool takesPart =
        found > 0 && (field->IsPhysical() || virtualFields) && !field_is_true(field, "NO_COPY");
    put_field_text(field, "COPY_FROM", takesPart ? "T" : "F");
    field->Flush();
    if (!takesPart) continue;
    const tString target = database_name(field);
    if (!sourceList.IsEmpty()) {
      sourceList += kListSeparator;
      targetList += kListSeparator;
      values += kListSeparator;
    }
    // The column as the source's catalog names it.
    sourceList += sourceNames.Column(sourceColumns->Item(found)->Name);
    targetList += targetNames.Column(target);
    values += "?";
    if (plan != nullptr) {
      tColumnPlan column;
      column.acceptsNull = field->IsNull();
      column.defaultText = default_text(model, field);
      column.targetName = target;
      plan->push_back(std::move(column));
    }
  }
  if (sourceList.IsEmpty()) {
    if (plan != nullptr) plan->clear();
    return false;
  }
  const tString targetTable = targetNames.Table(database_name(entity));
  statements.sourceSelect = tString("SELECT ").Concat(sourceList).Concat(" FROM ").Concat(sourceTable);
  statements.targetSelect = tString("SELECT ").Concat(targetList).Concat(" FROM ").Concat(targetTable);
  statements.insert = tString("INSERT INTO ")
                          .Concat(targetTable)
                          .Concat(" (")
                          .Concat(targetList)
                          .Concat(") VALUES (")
                          .Concat(values)
                          .Concat(")");
  statements.valueList = values;
  return true;
}

// How the rows of a table ended.
enum class tRowsEnd { kDone, kSkipTable, kAbort, kStopped };

// The copy of one run: the model, the session and the two connections.
class tRowCopy {
 public:
  tRowCopy(tDataModel* model, tCopySession& session, const tStr& sourceName, const tStr& targetName,
           tTemplateEngine* engine, const tRowCopyLimits& limits)
      : model_(model),
        session_(session),
        odbc_(session.Odbc()),
        sourceName_(sourceName),
        targetName_(targetName),
        engine_(engine),
        limits_(limits),
        prompt_(row_copy_prompt()),
        arrays_(limits.arrays) {}

  bool Run(const std::vector<int32_t>& entityIds, bool virtualFields);

 private:
  // One table whole; false when the copy ends with it.
  bool CopyTable(int32_t entityId, bool virtualFields, tOdbcTableList* tables);
  // Evaluates a TABLE section and runs what it generates on the target; true when an Abort was
  // answered to its failure.
  bool RunSection(const char* section, tEntityDescr* entity);
  tRowsEnd CopyRows(SQLHSTMT source, SQLHSTMT target, const tCopyStatements& statements,
                    std::vector<tColumnPlan>& plan, const tStr& tableName, int64_t& copied);
  // Inserts the batch; the end of the rows when a failure ended them.
  tRowsEnd InsertBatch(SQLHSTMT target, tCopyBatch& batch, int64_t firstRow,
                       const tCopyStatements& statements, const tStr& tableName, bool transactions,
                       int64_t& copied);
  // The rows of the batch one at a time, each committed on its own (failures logged and asked).
  tRowsEnd InsertRowByRow(SQLHSTMT target, tCopyBatch& batch, int64_t firstRow,
                          const tCopyStatements& statements, const tStr& tableName, bool transactions,
                          int64_t& copied);
  // A failed row logged (the statement without values) and, while stop-on-error is on, asked.
  tRowsEnd RowFailed(SQLHSTMT statement, const tStr& connection, int64_t row,
                     const tCopyStatements& statements, const tStr& tableName);
  bool BreakConfirmed();
  void Show(const tStr& text) {
    if (prompt_ != nullptr) prompt_->SetText(text);
  }
  void Log(const tStr& text) { session_.AppendLog(tString(text).Concat(kLineEnd)); }

  tDataModel* model_;
  tCopySession& session_;
  tOdbcObj* odbc_;
  tString sourceName_;
  tString targetName_;
  tTemplateEngine* engine_;
  tRowCopyLimits limits_;
  tRowCopyPrompt* prompt_;
  bool stopOnError_ = true;
  bool abort_ = false;
  bool arrays_;                   // cleared once the target's driver refused parameter arrays
  int64_t failedRows_ = 0;        // of the table being copied
  tCopyBatch::tRetired retired_;  // bound buffers a failed execution may still use, kept per table
};

bool tRowCopy::BreakConfirmed() {
  bool pressed = false;
  if (prompt_ != nullptr)
    pressed = prompt_->CheckBreak();
  else if (session_.Ask() != nullptr)
    pressed = session_.Ask()->CheckBreak(nullptr);
  if (!pressed) return false;
  return session_.Ask() == nullptr || session_.Ask()->AskYesNo(tResStr(kIdsStopCopying), true);
}

bool tRowCopy::RunSection(const char* section, tEntityDescr* entity) {
  const tString dbms = model_->GetSetting("DBMS");
  const tString code = model_->GetDdlCodeRun(dbms, "TABLE", section, "", "");
  if (tString(code).Trim().IsEmpty() || engine_ == nullptr) return false;
  model_->OutputText = "";
  if (!engine_->EvalScript(code, model_)) {
    // A failing section always asks, whatever stop-on-error says.
    bool stop = stopOnError_;
    const bool abort = session_.AskSkipOrAbort(template_message(section, engine_), stop, nullptr);
    stopOnError_ = stop;
    return abort;
  }
  const tString generated = model_->OutputText;
  if (generated.Trim().IsEmpty()) return false;
  odbc_->LastError = "";
  if (odbc_->Execute(generated, nullptr, targetName_, "", true, false) != SQL_ERROR) return false;
  const tString saved = odbc_->LastError;
  tString message;
  const tString tableName = tString(entity->GetName()).Trim();
  format_res_string(message, kIdsCopyTableError, tableName);
  session_.LogCopyError(targetName_, nullptr, message, generated);
  bool stop = stopOnError_;
  const bool abort = session_.AskSkipOrAbort(message.Concat(kLineEnd).Concat(saved), stop, nullptr);
  stopOnError_ = stop;
  return abort;
}

tRowsEnd tRowCopy::RowFailed(SQLHSTMT statement, const tStr& connection, int64_t row,
                             const tCopyStatements& statements, const tStr& tableName) {
  tString message;
  format_res_string(message, kIdsCopyRowError, static_cast<long>(row), tableName);
  ++failedRows_;
  // The values stay out of the log: the statement is logged with its parameter marks.
  session_.LogCopyError(connection, statement, message, statements.insert);
  if (!stopOnError_) return tRowsEnd::kDone;
  bool skipTable = false;
  const bool abort = AskRowError(session_, tString(message).Concat(kLineEnd).Concat(odbc_->LastError),
                                 stopOnError_, skipTable);
  if (abort) return tRowsEnd::kAbort;
  return skipTable ? tRowsEnd::kSkipTable : tRowsEnd::kDone;
}

tRowsEnd tRowCopy::InsertRowByRow(SQLHSTMT target, tCopyBatch& batch, int64_t firstRow,
                                  const tCopyStatements& statements, const tStr& tableName, bool transactions,
                                  int64_t& copied) {
  SQLHDBC connection = odbc_->GetConnection(targetName_);
  for (int32_t row = 0; row < batch.Rows(); ++row) {
    odbc_->LastError = "";
    SQLRETURN code = batch.Bind(target, row, 1);
    if (odbc_succeeded(code)) code = SQLExecute(target);
    if (code == SQL_SUCCESS_WITH_INFO) {
      tString notice;
      format_res_string(notice, kIdsRowNotice, static_cast<long>(firstRow + row),
                        static_cast<long>(firstRow + row), tableName);
      session_.LogCopyError(targetName_, target, notice, statements.insert);
    }
    if (odbc_succeeded(code) && transactions) code = odbc_->EndTransaction(connection, true);
    if (odbc_succeeded(code)) {
      ++copied;
      continue;
    }
    const tRowsEnd end = RowFailed(target, targetName_, firstRow + row, statements, tableName);
    if (transactions) odbc_->EndTransaction(connection, false);
    SQLFreeStmt(target, SQL_RESET_PARAMS);
    if (end != tRowsEnd::kDone) return end;
  }
  return tRowsEnd::kDone;
}

tRowsEnd tRowCopy::InsertBatch(SQLHSTMT target, tCopyBatch& batch, int64_t firstRow,
                               const tCopyStatements& statements, const tStr& tableName, bool transactions,
                               int64_t& copied) {
  if (batch.Rows() == 0) return tRowsEnd::kDone;
  // Without transactions a failed part of a batch cannot be undone: rows go one at a time.
  if (!transactions) return InsertRowByRow(target, batch, firstRow, statements, tableName, false, copied);
  SQLHDBC connection = odbc_->GetConnection(targetName_);
  bool stored = true;
  bool notices = false;
  bool asArray = false;  // the rows went as one array
  const int32_t rows = batch.Rows();
  if (arrays_ && rows > 1) {
    SQLRETURN code = batch.Bind(target, 0, rows);
    if (code == SQL_ERROR) {
      // The driver takes no arrays of parameters: single rows from now on.
      arrays_ = false;
      SQLFreeStmt(target, SQL_RESET_PARAMS);
    } else {
      asArray = true;
      code = SQLExecute(target);
      stored = odbc_succeeded(code) && batch.Processed() == static_cast<SQLULEN>(rows);
      for (const SQLUSMALLINT status : batch.RowStatus()) {
        if (status == SQL_PARAM_SUCCESS_WITH_INFO) notices = true;
        if (status != SQL_PARAM_SUCCESS && status != SQL_PARAM_SUCCESS_WITH_INFO) stored = false;
      }
      notices = notices || code == SQL_SUCCESS_WITH_INFO;
    }
  }
  if (!arrays_ || rows == 1) {
    for (int32_t row = 0; row < rows && stored; ++row) {
      SQLRETURN code = batch.Bind(target, row, 1);
      if (odbc_succeeded(code)) code = SQLExecute(target);
      stored = odbc_succeeded(code);
      notices = notices || code == SQL_SUCCESS_WITH_INFO;
    }
  }
  if (stored && notices) {
    tString notice;
    format_res_string(notice, kIdsRowNotice, static_cast<long>(firstRow),
                      static_cast<long>(firstRow + batch.Rows() - 1), tableName);
    session_.LogCopyError(targetName_, target, notice, statements.insert);
  }
  if (stored && odbc_succeeded(odbc_->EndTransaction(connection, true))) {
    copied += batch.Rows();
    SQLFreeStmt(target, SQL_RESET_PARAMS);
    return tRowsEnd::kDone;
  }
  // A row of the batch failed: the batch is undone and its rows go again one at a time, so
  // that each failure is told with its own row and the other rows are kept.
  SQLFreeStmt(target, SQL_CLOSE);
  odbc_->EndTransaction(connection, false);
  if (asArray) {
    // A driver may keep pointers into the buffers of a failed array execution and write through
    // them later (MariaDB's does): those buffers stay until the table's statement is gone, and
    // the rest of the table goes in row by row.
    batch.RetireBuffers(retired_);
    arrays_ = false;
  }
  SQLFreeStmt(target, SQL_RESET_PARAMS);
  return InsertRowByRow(target, batch, firstRow, statements, tableName, true, copied);
}

tRowsEnd tRowCopy::CopyRows(SQLHSTMT source, SQLHSTMT target, const tCopyStatements& statements,
                            std::vector<tColumnPlan>& plan, const tStr& tableName, int64_t& copied) {
  std::vector<tCopyParam> params;
  for (int32_t column = 1; column <= static_cast<int32_t>(plan.size()); ++column) {
    tColumnPlan& entry = plan[static_cast<std::size_t>(column) - 1];
    SQLSMALLINT sourceType = 0;
    SQLULEN sourceSize = 0;
    SQLSMALLINT sourceScale = 0;
    if (odbc_->DescribeColumn(source, column, sourceType, sourceSize, sourceScale))
      entry.binary = is_binary_type(sourceType);
    entry.param.binary = entry.binary;
    params.push_back(entry.param);
  }
  SQLHDBC connection = odbc_->GetConnection(targetName_);
  bool autoCommit = true;
  const bool knownMode = odbc_->GetAutoCommit(connection, autoCommit);
  // One transaction per batch: the target commits nothing on its own while the rows go in.
  const bool transactions = knownMode && odbc_->SetAutoCommit(connection, false);
  tCopyBatch batch(std::move(params));
  tCopyValueReader reader;
  std::string value;
  int64_t rowNumber = 0;
  tRowsEnd end = tRowsEnd::kDone;
  bool more = true;
  while (more && end == tRowsEnd::kDone) {
    if (BreakConfirmed()) {
      end = tRowsEnd::kStopped;
      break;
    }
    batch.Clear();
    const int64_t firstRow = rowNumber + 1;
    while (batch.Rows() < limits_.batchRows && batch.ArrayBytes() < limits_.batchBytes) {
      odbc_->LastError = "";
      const SQLRETURN code = SQLFetch(source);
      if (code == SQL_NO_DATA) {
        more = false;
        break;
      }
      if (!odbc_succeeded(code)) {
        // A source that fails in the middle is told, never taken for the end of its rows.
        tString message;
        format_res_string(message, kIdsCopyTableError, tableName);
        session_.LogCopyError(sourceName_, source, message, statements.sourceSelect);
        more = false;
        break;
      }
      ++rowNumber;
      bool readAll = true;
      for (int32_t column = 0; column < batch.Columns() && readAll; ++column) {
        tColumnPlan& entry = plan[static_cast<std::size_t>(column)];
        bool isNull = false;
        readAll = reader.Read(source, column + 1, entry.binary, value, isNull);
        if (readAll && !isNull && entry.param.utc) timestamp_in_utc(value);
        // A text that is no truth value is no bit: the row is told, never stored as a guess.
        if (readAll && !isNull && entry.param.bit && !bit_value(value)) readAll = false;
        if (isNull && !entry.acceptsNull) {
          // The column takes no NULL: its default goes in, and the log says how often.
          value = entry.defaultText.Str();
          isNull = false;
          ++entry.replacedNulls;
        }
        batch.Add(column, value, isNull);
      }
      if (!readAll) {
        // A value the source would not give whole: the row is not copied.
        tString message;
        format_res_string(message, kIdsCopyRowError, static_cast<long>(rowNumber), tableName);
        session_.LogCopyError(sourceName_, source, message, statements.sourceSelect);
        ++failedRows_;
        batch.DropRow();
        if (stopOnError_) {
          bool skipTable = false;
          if (AskRowError(session_, tString(message).Concat(kLineEnd).Concat(odbc_->LastError), stopOnError_,
                          skipTable))
            end = tRowsEnd::kAbort;
          else if (skipTable)
            end = tRowsEnd::kSkipTable;
        }
        if (end != tRowsEnd::kDone) break;
        continue;
      }
      batch.EndRow();
    }
    const tRowsEnd inserted =
        InsertBatch(target, batch, firstRow, statements, tableName, transactions, copied);
    if (end == tRowsEnd::kDone) end = inserted;
    tString progress;
    format_res_string(progress, kIdsCopyingRow, static_cast<long>(copied), tableName);
    Show(progress);
  }
  if (transactions) {
    odbc_->EndTransaction(connection, false);  // nothing is open; a stop between batches left none
    odbc_->SetAutoCommit(connection, autoCommit);
  }
  if (end == tRowsEnd::kStopped) {
    tString line;
    format_res_string(line, kIdsTableCopyStopped, tableName, static_cast<long>(copied));
    Log(line);
  }
  return end;
}

bool tRowCopy::CopyTable(int32_t entityId, bool virtualFields, tOdbcTableList* tables) {
  tRef<tDescriptor> record(model_->GetEntityById(entityId));
  auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
  if (entity == nullptr) return true;
  const tString tableName = tString(entity->GetName()).Trim();
  // The source table as its catalog names it (any owner), else the P_NAME as it stands.
  const tString physical = field_text(entity, "P_NAME");
  tString sourceTable = physical;
  tString catalogName = physical;
  const bool owners = odbc_->HasOwners(sourceName_);
  tCopyNames sourceNames = source_names(model_, odbc_, sourceName_);
  if (tables != nullptr && !physical.IsEmpty()) {
    const int32_t found = tables->FindTable(physical, false);
    if (found > 0) {
      tOdbcItem* table = tables->Item(found);
      catalogName = table->Name;
      std::string bare(table->Name.Str());
      const std::string owner(table->Owner.Str());
      if (!owner.empty() && bare.compare(0, owner.size() + 1, owner + ".") == 0)
        bare.erase(0, owner.size() + 1);
      sourceTable = sourceNames.Table(bare.c_str());
      // The owner as the source's connection quotes it.
      if (owners && !owner.empty())
        sourceTable =
            tString(odbc_->QuoteIdentifier(sourceName_, owner.c_str())).Concat(".").Concat(sourceTable);
    } else {
      sourceTable = sourceNames.Table(physical);
    }
  }
  tRef<tOdbcColList> columns(physical.IsEmpty() ? nullptr
                                                : odbc_->GetColumns(catalogName, sourceName_, "", ""));
  tCopyStatements statements;
  std::vector<tColumnPlan> plan;
  if (!build_statements(model_, entity, sourceTable, columns.Get(), virtualFields, sourceName_, targetName_,
                        statements, &plan)) {
    tString message;
    format_res_string(message, kIdsCopyTableError, tableName);
    message = message.Concat(kLineEnd).Concat(tResStr(kIdsNoCopyableFields));
    Log(message);
    session_.ErrorsFound = true;
    if (stopOnError_ && session_.AskSkipOrAbort(message, stopOnError_, nullptr)) {
      abort_ = true;
      return false;
    }
    return true;
  }
  SQLHDBC targetConnection = odbc_->GetConnection(targetName_);
  SQLHDBC sourceConnection = odbc_->GetConnection(sourceName_);
  SQLHSTMT target = nullptr;
  SQLHSTMT source = nullptr;
  if (SQLAllocStmt(targetConnection, &target) != SQL_SUCCESS) target = nullptr;
  if (SQLAllocStmt(sourceConnection, &source) != SQL_SUCCESS) source = nullptr;
  odbc_->LastError = "";
  model_->CurrentObjectName = tableName;
  model_->CurrentObject = entityId;
  model_->CurrentObjectOwner = entity->GetOwner();
  model_->OutputText = "";

  bool abortAfter = RunSection("B_COPY_DATA", entity);
  tString message;
  format_res_string(message, kIdsCopyTableError, tableName);
  auto failed = [&](const tStr& connection, SQLHSTMT statement, const tStr& text) {
    session_.LogCopyError(connection, statement, message, text);
    if (stopOnError_ && session_.AskSkipOrAbort(tString(message).Concat(kLineEnd).Concat(odbc_->LastError),
                                                stopOnError_, nullptr))
      abortAfter = true;
  };
  tRowsEnd end = tRowsEnd::kDone;
  int64_t copied = 0;
  failedRows_ = 0;
  if (target == nullptr || source == nullptr) {
    failed(target == nullptr ? targetName_ : sourceName_, nullptr, statements.sourceSelect);
  } else if (!odbc_succeeded(odbc_->ExecDirect(statements.targetSelect, target))) {
    failed(targetName_, target, statements.targetSelect);
  } else {
    for (int32_t column = 1; column <= static_cast<int32_t>(plan.size()); ++column) {
      tCopyParam& param = plan[static_cast<std::size_t>(column) - 1].param;
      SQLSMALLINT type = SQL_VARCHAR;
      SQLULEN size = 0;
      SQLSMALLINT scale = 0;
      if (odbc_->DescribeColumn(target, column, type, size, scale)) param = copy_param_for(type, size, scale);
    }
    SQLFreeStmt(target, SQL_CLOSE);
    if (!odbc_succeeded(odbc_->Prepare(target, statements.insert, true))) {
      failed(targetName_, target, statements.insert);
    } else if (!odbc_succeeded(odbc_->ExecDirect(statements.sourceSelect, source))) {
      failed(sourceName_, source, statements.sourceSelect);
    } else {
      end = CopyRows(source, target, statements, plan, tableName, copied);
      for (const tColumnPlan& entry : plan) {
        if (entry.replacedNulls == 0) continue;
        tString line;
        format_res_string(line, kIdsNullsReplaced, static_cast<long>(entry.replacedNulls), entry.targetName,
                          tableName, entry.defaultText);
        Log(line);
      }
      if (copied > 0) {
        tString line;
        format_res_string(line, kIdsRowsCopied, static_cast<long>(copied), tableName);
        Log(line);
      }
      if (failedRows_ > 0) {
        tString line;
        format_res_string(line, kIdsRowsFailed, static_cast<long>(failedRows_), tableName);
        Log(line);
      }
    }
  }
  model_->OutputText = "";
  if (RunSection("A_COPY_DATA", entity)) abortAfter = true;
  if (source != nullptr) SQLFreeStmt(source, SQL_DROP);
  if (target != nullptr) SQLFreeStmt(target, SQL_DROP);
  retired_ = tCopyBatch::tRetired();
  arrays_ = limits_.arrays;
  if (abortAfter || end == tRowsEnd::kAbort || end == tRowsEnd::kStopped) {
    Log(tResStr(kIdsCopyCanceled));
    abort_ = true;
    return false;
  }
  return true;
}

bool tRowCopy::Run(const std::vector<int32_t>& entityIds, bool virtualFields) {
  if (prompt_ != nullptr) prompt_->Open(tResStr(kIdsCopyingData));
  tRef<tOdbcTableList> tables(odbc_->GetTables(sourceName_, "", "", "%"));
  model_->CurrentOutputFile = "##^##";
  if (engine_ != nullptr) engine_->RunInitScript(model_);
  // The name templates run in the copy's interpreter, where the system's scripts are loaded.
  tTemplateEngine* previousEngine = engine_ != nullptr ? set_template_engine(engine_) : nullptr;
  struct tRestore {
    tTemplateEngine* engine;
    bool set;
    ~tRestore() {
      if (set) set_template_engine(engine);
    }
  } restore{previousEngine, engine_ != nullptr};
  for (const int32_t entityId : entityIds)
    if (!CopyTable(entityId, virtualFields, tables.Get())) break;
  if (prompt_ != nullptr) prompt_->Close();
  if (abort_) session_.Canceled = true;
  return !abort_;
}

}  // namespace

bool BuildCopyStatements(tDataModel* model, tEntityDescr* entity, const tStr& sourceTable,
                         tOdbcColList* sourceColumns, bool virtualFields, const tStr& sourceName,
                         const tStr& targetName, tCopyStatements& statements) {
  return build_statements(model, entity, sourceTable, sourceColumns, virtualFields, sourceName, targetName,
                          statements, nullptr);
}

bool AskRowError(tCopySession& session, const tStr& message, bool& stopOnError, bool& skipTable) {
  skipTable = false;
  tCopyAsk* ask = session.Ask();
  if (ask == nullptr) return false;
  bool dontStop = false;
  const int32_t button =
      ask->AskTextCheck(nullptr, tResStr(IDS_PRODUCT_NAME), message, tResStr(kIdsDontStopOnError),
                        tResStr(kIdsRowErrorButtons), dontStop);
  stopOnError = !dontStop;
  skipTable = button == 1;
  return button == 3;
}

bool CopyTableRows(tDataModel* model, tCopySession& session, const std::vector<int32_t>& entityIds,
                   const tStr& sourceName, const tStr& targetName, bool virtualFields,
                   tTemplateEngine* engine, const tRowCopyLimits& limits) {
  if (model == nullptr || session.Odbc() == nullptr) return false;
  tRowCopy copy(model, session, sourceName, targetName, engine, limits);
  return copy.Run(entityIds, virtualFields);
}

tRowCopyPrompt* set_row_copy_prompt(tRowCopyPrompt* prompt) {
  tRowCopyPrompt* previous = installedPrompt;
  installedPrompt = prompt;
  return previous;
}

tRowCopyPrompt* row_copy_prompt() {
  return installedPrompt;
}
