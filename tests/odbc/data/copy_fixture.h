#pragma once
// The data copy between real data sources: a MYSQL 5 model made the program's way (entities,
// fields with base types, keys) and copied as the Copy Model command leaves a copy (every P_NAME
// the name the object had), its tables created on a throwaway MariaDB database by the model's
// own script, source tables of the same shape on SQLite (a file), PostgreSQL or another MariaDB
// database filled with rows that hold NULLs, empty texts, trailing blanks, a long text, every byte
// value and non-ASCII text; a scripted user (tCopyAsk, tRowCopyPrompt) and readers of both sides
// through a connection of their own.

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "model/trig_template.h"
#include "odbc/data/copy_session.h"
#include "odbc/data/row_copy.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/support/odbc_servers.h"

namespace copy_test {

// The copy's questions, as the user reads them.
inline constexpr const char* kDropQuestion =
    "The Selected Tables will be dropped and their data will be erased !\nContinue?";
inline constexpr const char* kSuccess =
    "Copy Data Successfully Executed. \nRun Synchronize DataBase with Model ? ";
inline constexpr const char* kCanceledQuestion =
    "Copy Data Was Canceled by the user: the target holds only part of the data.\nView the Log File ?";

// The user of a copy, answering from queues and recording what was asked.
class tScriptedAsk : public tCopyAsk {
 public:
  bool AskYesNo(const tStr& text, bool) override {
    questions.emplace_back(text.Str());
    if (yesNo.empty()) return true;
    const bool answer = yesNo.front();
    yesNo.pop_front();
    return answer;
  }
  void Warning(const tStr& text) override { warnings.emplace_back(text.Str()); }
  int32_t AskTextCheck(tOdbcEchoWindow*, const tStr&, const tStr& text, const tStr&, const tStr& buttons,
                       bool& checked) override {
    questions.emplace_back(text.Str());
    buttonLists.emplace_back(buttons.Str());
    if (checks.empty()) return 0;
    const auto [button, tick] = checks.front();
    checks.pop_front();
    checked = tick;
    return button;
  }
  tOdbcEchoWindow* OpenTextWindow(const tStr&) override { return nullptr; }
  void CloseTextWindow(tOdbcEchoWindow*) override {}
  bool CheckBreak(tOdbcEchoWindow*) override { return false; }
  void RequestStop() override {}
  void ClearStop() override {}
  void ClearMessages() override {}
  void AddMessage(const tStr& text) override { messages += text.Str(); }
  void RedrawWindows() override {}
  void OpenLogFile(tDataModel*, const tStr&) override {}
  void StartSynchronize(tDataModel*) override {}

  std::deque<bool> yesNo;
  std::deque<std::pair<int32_t, bool>> checks;  // button, check box ticked
  std::vector<std::string> questions;
  std::vector<std::string> buttonLists;
  std::vector<std::string> warnings;
  std::string messages;
};

// The prompt dialog of the row copy: keeps its texts and finds Stop pressed at one poll.
class tScriptedPrompt : public tRowCopyPrompt {
 public:
  void Open(const tStr& title) override { titles.emplace_back(title.Str()); }
  void SetText(const tStr& text) override { texts.emplace_back(text.Str()); }
  bool CheckBreak() override { return ++polls == stopAtPoll; }
  void Close() override { ++closes; }

  std::vector<std::string> titles;
  std::vector<std::string> texts;
  int polls = 0;
  int stopAtPoll = 0;  // 0: never
  int closes = 0;
};

// One value as a reader gives it: none for NULL.
using tValue = std::optional<std::string>;
using tRow = std::vector<tValue>;

// The rows of the fixture's source table ITEMS: id, label, note, data (bytes), qty.
struct tItemRow {
  long id = 0;
  tValue label;
  tValue note;
  tValue data;
  tValue qty;
};

inline std::string all_bytes() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

// Row i of the fixture (from 1): every kind of value the copy must keep as it is.
inline tItemRow item_row(long i) {
  tItemRow row;
  row.id = i;
  switch (i % 7) {
    case 0:
      break;  // NULL
    case 1:
      row.label = "";
      break;
    case 2:
      row.label = "trailing   ";
      break;
    case 3:
      row.label = "Grüße ☃ 日本 " + std::to_string(i);
      break;
    case 4:
      row.label = "  leading and 'quoted'";
      break;
    default:
      row.label = "label " + std::to_string(i);
  }
  if (i == 1) {
    // A long text (1 MB and a bit) whose parts are not all alike, ending in non-ASCII text.
    std::string text;
    for (int part = 0; text.size() < (1u << 20); ++part)
      text += "part " + std::to_string(part) + " of the note; ";
    row.note = text + "é€";
  } else if (i % 5 == 1) {
    row.note = "";
  } else if (i % 5 != 0) {
    row.note = "note " + std::to_string(i);
  }
  switch (i % 4) {
    case 0:
      break;  // NULL
    case 1:
      row.data = all_bytes();
      break;
    case 2:
      row.data = std::string();
      break;
    default:
      row.data = std::string("\0\x7f", 2) + static_cast<char>(i % 256) + "\xff";
  }
  if (i % 9 != 0) row.qty = std::to_string(i * 3);
  return row;
}

inline std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (const char byte : bytes) {
    text += digits[(static_cast<unsigned char>(byte) >> 4) & 15];
    text += digits[static_cast<unsigned char>(byte) & 15];
  }
  return text;
}

// The kinds of source the fixture makes.
enum class tSource { kSqlite, kPostgres, kMaria };

inline const char* source_label(tSource kind) {
  return kind == tSource::kSqlite ? "SQLite" : kind == tSource::kPostgres ? "PostgreSQL" : "MariaDB";
}

class tCopyDataTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    previousPrompt = set_row_copy_prompt(&prompt);
  }
  void TearDown() override {
    set_row_copy_prompt(previousPrompt);
    checker.Reset(nullptr);
    tServerModelTest::TearDown();
  }

  // The fields of the fixture's ITEMS entity.
  struct tItems {
    int32_t entity = 0;
    int32_t id = 0;
    int32_t title = 0;  // renamed after the copy: its P_NAME is LABEL
    int32_t note = 0;
    int32_t data = 0;
    int32_t qty = 0;  // NOT NULL, default 0
  };
  // The ITEMS entity the way a user makes it, named `name`.
  tItems MakeItems(const std::string& name = "ITEMS") {
    tItems items;
    items.entity = Entity(name);
    items.id = Field(items.entity, "ID", Types().integer);
    Key(items.entity, items.id);
    items.title = Field(items.entity, "LABEL", Types().varchar, 40);
    items.note = Field(items.entity, "NOTE", 92204);  // LONGTEXT
    items.data = Field(items.entity, "DATA", 92218);  // LONGBLOB
    items.qty = Field(items.entity, "QTY", Types().integer);
    Put(items.qty, "NULL", "F");
    Put(items.qty, "E_DEFAULT", "0");
    return items;
  }
  // What the Copy Model command leaves in its copy: every entity's and field's P_NAME is the
  // name it had.
  void AsCopiedModel() {
    for (tTableDescr* table : {static_cast<tTableDescr*>(model->GetEntitiesDescr()),
                               static_cast<tTableDescr*>(model->GetFieldsDescr())}) {
      const int32_t nameField = table->FieldNumber("NAME");
      const int32_t physicalField = table->FieldNumber("P_NAME");
      for_each_table_record(table, "", [&](tDescriptor* row) {
        tString name;
        if (row->GetField(name, nameField)) row->PutField(name, physicalField);
      });
    }
  }
  // The usual model: ITEMS (and more entities of its shape) copied, then each LABEL renamed
  // TITLE in the copy.
  std::vector<tItems> CopiedTables(const std::vector<std::string>& names) {
    std::vector<tItems> tables;
    for (const std::string& name : names) tables.push_back(MakeItems(name));
    AsCopiedModel();
    for (const tItems& items : tables) Put(items.title, "NAME", "TITLE");
    return tables;
  }
  tItems CopiedItems() { return CopiedTables({"ITEMS"}).front(); }

  // The model's tables created on a new MariaDB database by the model's own script; the target
  // connection is "maria". False without the server (the reason in skipReason) or on a failure.
  bool MakeTarget(const std::string& database) {
    std::string error;
    const std::string script = CreateScript(database + ".sql", error);
    EXPECT_TRUE(error.empty()) << error;
    std::string skip;
    if (!RunOnServer(database, script, skip)) {
      skipReason = skip;
      return false;
    }
    return !HasFailure();
  }

  // Connects "source" to a fresh source of the kind (an SQLite file of the test, the PostgreSQL
  // cluster's database, another MariaDB database); `ready` false when the server is not here.
  bool ConnectSource(tSource kind, const std::string& database) {
    odbc_servers::tOdbcServers& servers = odbc_servers::tOdbcServers::Get();
    tOdbcObj* odbc = odbc_object();
    switch (kind) {
      case tSource::kSqlite: {
        const odbc_servers::tServer& sqlite = servers.Sqlite();
        if (!sqlite.missing.empty()) return false;
        sourceConnect = "DSN=" + sqlite.dsn + ";Database=" + (temp / (database + ".db"));
        sourceUser.clear();
        sourcePassword.clear();
        break;
      }
      case tSource::kPostgres: {
        const odbc_servers::tServer& pg = servers.Postgres();
        if (!pg.missing.empty()) return false;
        EXPECT_TRUE(pg.error.empty()) << pg.error;
        sourceConnect = pg.ConnectString();
        sourceUser = pg.user;
        sourcePassword = pg.password;
        break;
      }
      case tSource::kMaria: {
        const odbc_servers::tServer& maria = servers.Maria();
        if (!maria.missing.empty()) return false;
        EXPECT_TRUE(MariaRun("DROP DATABASE IF EXISTS `" + database + "`\n;\nCREATE DATABASE `" + database +
                             "` CHARACTER SET utf8mb4"));
        sourceConnect = maria.ConnectString(database);
        sourceUser = maria.user;
        sourcePassword = maria.password;
        break;
      }
    }
    const bool connected = odbc->Connect("source", false, false, sourceUser.c_str(), sourcePassword.c_str(),
                                         sourceConnect.c_str(), "", model.Get());
    EXPECT_TRUE(connected) << odbc->LastError.Str();
    sourceKind = kind;
    return connected;
  }

  // Runs statements (split at ";" lines) on the source; fails the test when they fail.
  void SourceRun(const std::string& script) {
    EXPECT_TRUE(odbc_test::run_script("source", script)) << script << "\n" << odbc_object()->LastError.Str();
  }

  // A row put into the source after row `after` of item_row (a duplicate key, say).
  struct tExtraRow {
    long after;
    tItemRow row;
  };
  // The source table of ITEMS' shape (named `table`, with a primary key unless told not to) with
  // rows 1..count of item_row and the extra rows among them.
  void FillItems(const std::string& table, long count, bool primaryKey = true,
                 const std::vector<tExtraRow>& extra = {}) {
    const char* text = sourceKind == tSource::kMaria ? "LONGTEXT" : "TEXT";
    const char* bytes = sourceKind == tSource::kMaria      ? "LONGBLOB"
                        : sourceKind == tSource::kPostgres ? "BYTEA"
                                                           : "BLOB";
    SourceRun("DROP TABLE IF EXISTS " + table + "\n;\nCREATE TABLE " + table + " (ID INTEGER" +
              (primaryKey ? " PRIMARY KEY" : "") + ", LABEL VARCHAR(40), NOTE " + text + ", DATA " + bytes +
              ", QTY INTEGER)");
    tOdbcObj* odbc = odbc_object();
    SQLHDBC connection = odbc->GetConnection("source");
    ASSERT_TRUE(odbc->SetAutoCommit(connection, false));
    SQLHSTMT statement = nullptr;
    ASSERT_EQ(SQLAllocStmt(connection, &statement), SQL_SUCCESS);
    const std::string insert =
        "INSERT INTO " + table + " (ID, LABEL, NOTE, DATA, QTY) VALUES (?, ?, ?, ?, ?)";
    ASSERT_TRUE(odbc_succeeded(odbc->Prepare(statement, insert.c_str(), false)));
    auto put = [&](const tItemRow& row) {
      std::string id = std::to_string(row.id);
      const tValue* values[] = {&row.label, &row.note, &row.data, &row.qty};
      std::string buffers[4];
      SQLLEN lengths[5] = {static_cast<SQLLEN>(id.size())};
      SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 10, 0, id.data(), 0,
                       &lengths[0]);
      for (int n = 0; n < 4; ++n) {
        buffers[n] = values[n]->value_or("");
        lengths[n + 1] = values[n]->has_value() ? static_cast<SQLLEN>(buffers[n].size()) : SQL_NULL_DATA;
        const bool binary = n == 2;
        const SQLSMALLINT type = binary ? SQL_LONGVARBINARY : n == 3 ? SQL_INTEGER : SQL_LONGVARCHAR;
        SQLBindParameter(statement, static_cast<SQLUSMALLINT>(n + 2), SQL_PARAM_INPUT,
                         binary ? SQL_C_BINARY : SQL_C_CHAR, type, std::max<SQLULEN>(buffers[n].size(), 1), 0,
                         buffers[n].data(), static_cast<SQLLEN>(buffers[n].size()), &lengths[n + 1]);
      }
      const SQLRETURN code = SQLExecute(statement);
      if (!odbc_succeeded(code)) {
        odbc->CollectErrors("source", statement, connection);
        ADD_FAILURE() << "row " << row.id << ": " << odbc->LastError.Str();
      }
    };
    for (long i = 1; i <= count && !HasFailure(); ++i) {
      put(item_row(i));
      for (const tExtraRow& more : extra)
        if (more.after == i) put(more.row);
    }
    SQLFreeStmt(statement, SQL_DROP);
    EXPECT_TRUE(odbc_succeeded(odbc->EndTransaction(connection, true)));
    odbc->SetAutoCommit(connection, true);
  }

  // The copy of the entities' rows from "source" to "maria", with the fixture's user.
  bool Copy(const std::vector<int32_t>& entities, const tRowCopyLimits& limits = tRowCopyLimits()) {
    tCopySession session(odbc_object(), &ask);
    logFile = temp / "SQL.LOG";
    EXPECT_TRUE(session.OpenLog(logFile.c_str()));
    const bool done =
        CopyTableRows(model.Get(), session, entities, "source", "maria", false, &Engine(), limits);
    session.CloseLog();
    errorsFound = session.ErrorsFound;
    canceled = session.Canceled;
    return done;
  }
  std::string Log() const {
    std::ifstream in(logFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Rows of a query read through a connection of the checker's own (not the copy's): every
  // column whole, NULL as none.
  std::vector<tRow> Read(const std::string& connect, const std::string& user, const std::string& password,
                         const std::string& query) {
    if (!checker) checker.Reset(new tOdbcObj);
    const std::string name = "check" + std::to_string(++checks);
    std::vector<tRow> rows;
    if (!checker->Connect(name.c_str(), false, false, user.c_str(), password.c_str(), connect.c_str(), "",
                          model.Get())) {
      ADD_FAILURE() << checker->LastError.Str();
      return rows;
    }
    SQLHSTMT statement = nullptr;
    SQLAllocStmt(checker->GetConnection(name.c_str()), &statement);
    if (!odbc_succeeded(checker->ExecDirect(query.c_str(), statement))) {
      checker->CollectErrors(name.c_str(), statement, nullptr);
      ADD_FAILURE() << query << ": " << checker->LastError.Str();
    } else {
      SQLSMALLINT columns = 0;
      SQLNumResultCols(statement, &columns);
      tOdbcRow row(statement);
      while (odbc_succeeded(SQLFetch(statement))) {
        tRow values;
        for (int32_t column = 1; column <= columns; ++column) {
          std::string value;
          bool isNull = false;
          row.Read(column, value, isNull);
          values.push_back(isNull ? tValue() : tValue(value));
        }
        rows.push_back(std::move(values));
      }
    }
    SQLFreeStmt(statement, SQL_DROP);
    checker->Disconnect(name.c_str(), "");
    return rows;
  }
  // The target's rows of the ITEMS table (binary data in hex).
  std::vector<tRow> TargetItems(const std::string& database, const std::string& table = "ITEMS") {
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    return Read(maria.ConnectString(database), maria.user, maria.password,
                "SELECT ID, TITLE, NOTE, HEX(DATA), QTY FROM `" + table + "` ORDER BY ID");
  }
  // The source's rows of a table of ITEMS' shape (binary data in upper-case hex).
  std::vector<tRow> SourceItems(const std::string& table) {
    // SQLite's hex() of NULL is an empty text.
    const std::string data = sourceKind == tSource::kPostgres
                                 ? "UPPER(ENCODE(DATA, 'hex'))"
                                 : "CASE WHEN DATA IS NULL THEN NULL ELSE HEX(DATA) END";
    return Read(sourceConnect, sourceUser, sourcePassword,
                "SELECT ID, LABEL, NOTE, " + data + ", QTY FROM " + table + " ORDER BY ID");
  }
  // The rows a copy of item rows 1..count must leave: as the source gives them, binary in hex,
  // a missing quantity as the column's default 0.
  static std::vector<tRow> ExpectedItems(long count, bool asSource = false) {
    std::vector<tRow> rows;
    for (long i = 1; i <= count; ++i) {
      const tItemRow item = item_row(i);
      rows.push_back({std::to_string(i), item.label, item.note,
                      item.data ? tValue(hex(*item.data)) : tValue(),
                      item.qty   ? item.qty
                      : asSource ? tValue()
                                 : tValue("0")});
    }
    return rows;
  }

  tScriptedAsk ask;
  tScriptedPrompt prompt;
  std::string skipReason;
  tRowCopyPrompt* previousPrompt = nullptr;
  tSource sourceKind = tSource::kSqlite;
  std::string sourceConnect;
  std::string sourceUser;
  std::string sourcePassword;
  std::string logFile;
  bool errorsFound = false;
  bool canceled = false;
  tRef<tOdbcObj> checker;
  int checks = 0;
};

// Tells where two row sets first differ (a long value by its size and first differing byte).
inline std::string first_difference(const std::vector<tRow>& expected, const std::vector<tRow>& actual) {
  auto show = [](const tValue& value) {
    if (!value) return std::string("NULL");
    return value->size() > 80 ? "<" + std::to_string(value->size()) + " bytes>" : "'" + *value + "'";
  };
  if (expected.size() != actual.size())
    return "row count " + std::to_string(actual.size()) + ", expected " + std::to_string(expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) {
    for (std::size_t column = 0; column < expected[row].size(); ++column) {
      const tValue& want = expected[row][column];
      const tValue got = column < actual[row].size() ? actual[row][column] : tValue("<missing>");
      if (want == got) continue;
      std::string where = "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) + ": " +
                          show(got) + ", expected " + show(want);
      if (want && got) {
        std::size_t at = 0;
        while (at < want->size() && at < got->size() && (*want)[at] == (*got)[at]) ++at;
        where += " (first difference at byte " + std::to_string(at) + ")";
      }
      return where;
    }
  }
  return "";
}

}  // namespace copy_test
