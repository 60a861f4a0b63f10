// The live table descriptor on real servers: paging a large table without reading it, counting,
// and changing rows with bound parameters, each change checked through a second connection.

#include "odbc/sql_table_descr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"
#include "tests/odbc/odbc_test_support.h"

namespace sql_table_descr_test {

namespace {

using odbc_servers::tServer;
using odbc_test::tOdbcModelTest;

struct tServerCase {
  const char* label;
  const tServer& (*server)();
  const char* dbms;
  const char* database;
  char quote;           // the server's identifier quote in the tests' own statements
  bool noKeyset;        // read forward only even where the driver offers a scrollable cursor
  const char* fillBig;  // fills big(id, name) with 100,000 rows
  const char* textType;
  const char* counterKey;  // a key column the server numbers itself
  const char* lastValue;   // the statement that tells the number it gave last
  // big's rows with id <= 7000 by a statement that runs alone but not as a derived table; ""
  // where the server takes every SELECT as one.
  const char* notDerivable;
};

const tServer& sqlite_server() {
  return odbc_servers::tOdbcServers::Get().Sqlite();
}
const tServer& pg_server() {
  return odbc_servers::tOdbcServers::Get().Postgres();
}
const tServer& maria_server() {
  return odbc_servers::tOdbcServers::Get().Maria();
}

constexpr const char* kSqliteFill =
    "INSERT INTO big WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
    "SELECT x, 'name ' || x FROM c";
constexpr const char* kPgFill = "INSERT INTO big SELECT g, 'name ' || g FROM generate_series(1, 100000) g";
constexpr const char* kMariaFill = "INSERT INTO big SELECT seq, CONCAT('name ', seq) FROM seq_1_to_100000";

// A derived table may not repeat a column name. (SQLite and PostgreSQL take every SELECT that
// the browse can run as a derived table.)
constexpr const char* kMariaNotDerivable = "SELECT id, name, id FROM big WHERE id <= 7000";

const tServerCase kCases[] = {
    {"Sqlite", sqlite_server, "DB2", "", '"', false, kSqliteFill, "TEXT", "INTEGER PRIMARY KEY",
     "SELECT last_insert_rowid()", ""},
    {"Postgres", pg_server, "DB2", "", '"', false, kPgFill, "TEXT", "SERIAL PRIMARY KEY", "SELECT lastval()",
     ""},
    {"PostgresForward", pg_server, "DB2", "", '"', true, kPgFill, "TEXT", "SERIAL PRIMARY KEY",
     "SELECT lastval()", ""},
    {"Maria", maria_server, "MYSQL 5", "", '`', false, kMariaFill, "LONGTEXT",
     "INT AUTO_INCREMENT PRIMARY KEY", "SELECT LAST_INSERT_ID()", kMariaNotDerivable},
};

// Answers the progress window: records what it was shown and presses Stop when told to.
class tScriptedProgress : public tSqlLoadProgress {
 public:
  void Open(const tStr& caption) override {
    ++opens;
    title = caption.Str();
  }
  void Update(const tStr& message) override { messages.emplace_back(message.Str()); }
  // Stop is pressed once, at that update.
  bool StopRequested() override {
    return stopAtUpdate > 0 && static_cast<int>(messages.size()) == stopAtUpdate;
  }
  void Close() override { ++closes; }

  int opens = 0;
  int closes = 0;
  int stopAtUpdate = 0;  // the update after which Stop is pressed; 0 never
  std::string title;
  std::vector<std::string> messages;
};

class SqlTableDescrTest : public tOdbcModelTest, public ::testing::WithParamInterface<tServerCase> {
 protected:
  void SetUp() override {
    const tServerCase& test = GetParam();
    const tServer& server = test.server();
    ODBC_REQUIRE_SERVER(server);
    SetUpModel(test.dbms, {{test.dbms, "TABLE", "PH_DATA_GET_AUTO_VAL", test.lastValue}});
    ASSERT_TRUE(ConnectTo(server, "live", test.dbms, test.database)) << odbc->LastError.Str();
    ASSERT_TRUE(ConnectTo(server, "other", test.dbms, test.database)) << odbc->LastError.Str();
    // The second connection is a connection of its own.
    ASSERT_NE(odbc->GetConnection("live"), odbc->GetConnection("other"));
  }
  void TearDown() override {
    table.Reset(nullptr);
    if (odbc) odbc->DisconnectAll();
    tOdbcModelTest::TearDown();
  }

  std::string Q(const std::string& name) const {
    const char quote = GetParam().quote;
    std::string quoted(1, quote);
    for (char character : name)
      quoted += character == quote ? std::string(2, quote) : std::string(1, character);
    return quoted + quote;
  }

  void MakeBig() {
    Exec("other", "DROP TABLE IF EXISTS big");
    Exec("other", "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(40))");
    Exec("other", GetParam().fillBig);
  }

  // The shop table: awkward column names, a long text, a fixed and a varying character column.
  void MakeShop() {
    Exec("other", "DROP TABLE IF EXISTS shop");
    Exec("other", "CREATE TABLE shop (id INTEGER NOT NULL PRIMARY KEY, " + Q("order") + " VARCHAR(20), " +
                      Q("first name") + " VARCHAR(30), " + Q("it's") + " VARCHAR(30), note " +
                      GetParam().textType + ", code CHAR(6), tag VARCHAR(10))");
    Exec("other", "INSERT INTO shop (id, " + Q("order") + ", " + Q("first name") + ", " + Q("it's") +
                      ", note, code, tag) VALUES (1, 'o1', 'Ann', 'a1', 'n1', 'ab', 'ab  ')");
    Exec("other", "INSERT INTO shop (id, " + Q("order") + ", " + Q("first name") + ", " + Q("it's") +
                      ", note, code, tag) VALUES (2, 'o2', 'Bob', 'b2', NULL, 'cd', 'cd')");
    Exec("other", "INSERT INTO shop (id, " + Q("order") + ", " + Q("first name") + ", " + Q("it's") +
                      ", note, code, tag) VALUES (3, 'o3', 'Cy', 'c3', '', 'ef', 'ef')");
  }

  void Open(const std::string& statement, const std::string& tableName, const std::string& orderBy) {
    table.Reset(new tSqlTableDescr(model.Get(), odbc.Get(), "live", "", tableName.c_str(), GetParam().dbms,
                                   "", false, GetParam().noKeyset));
    table->SetProgress(&progress);
    ASSERT_TRUE(table->Requery(statement.c_str(), tableName.c_str(), "", orderBy.c_str()))
        << odbc->LastError.Str();
  }

  std::string Value(int32_t row, const std::string& column) {
    std::string value;
    bool isNull = false;
    const int32_t number = table->FindColumn(column.c_str());
    if (!table->GetValue(row, number, value, isNull)) return "<unreadable>";
    return isNull ? "<null>" : value;
  }
  // The row of shop with that id (rows are ordered by id).
  int32_t RowOf(int id) {
    for (int32_t row = table->First(); row > 0; row = table->Skip(row, 1))
      if (Value(row, "id") == std::to_string(id)) return row;
    return -1;
  }
  // One column's new value, every other column left alone.
  tSqlRowValues Change(const std::string& column, const tSqlCellValue& value) {
    tSqlRowValues values(static_cast<std::size_t>(table->GetColumnCount()));
    values[static_cast<std::size_t>(table->FindColumn(column.c_str())) - 1] = value;
    return values;
  }
  std::string Other(const std::string& query) { return Query("other", query); }

  tRef<tSqlTableDescr> table;
  tScriptedProgress progress;
};

// ---------------------------------------------------------------------------------------------
// Paging

TEST_P(SqlTableDescrTest, PagesALargeTableWithoutReadingIt) {
  MakeBig();
  Open("SELECT id, name FROM big", "big", "id");
  ASSERT_EQ(table->Count(), 100000);
  // The first page is there before the table has been read.
  ASSERT_EQ(table->First(), 1);
  for (int32_t row = 1; row <= 40; ++row) ASSERT_EQ(Value(row, "name"), "name " + std::to_string(row));
  EXPECT_LE(table->RowsRead(), 80);
  // The last page, and back from it, with memory staying flat.
  ASSERT_EQ(table->Last(), 100000);
  EXPECT_EQ(Value(100000, "name"), "name 100000");
  for (int32_t row = 100000; row > 99960; row = table->SkipBack(row, 1))
    ASSERT_EQ(Value(row, "id"), std::to_string(row));
  EXPECT_LE(table->RowsInMemory(), tSqlTableDescr::kWindowRows + 1);
  // A jump into the middle and back to the start.
  EXPECT_EQ(Value(table->PosFromRatio(0.5f), "id"), "50000");
  EXPECT_EQ(Value(1, "name"), "name 1");
  EXPECT_EQ(table->Skip(1, -1), -1);
  EXPECT_EQ(table->Skip(100000, 1), -1);
  EXPECT_LE(table->RowsInMemory(), tSqlTableDescr::kWindowRows + 1);
  // A step of more than 5000 rows shows its progress in the window; no question was asked.
  EXPECT_TRUE(host.questions.empty());
}

TEST_P(SqlTableDescrTest, ALongStepForwardCanBeStopped) {
  MakeBig();
  Open("SELECT id, name FROM big", "big", "id");
  if (table->IsKeysetMode()) GTEST_SKIP() << "a scrollable cursor reaches any row in one fetch";
  struct tCase {
    const char* label;
    bool stop;  // the answer to "Stop loading Data ?"
  };
  const tCase cases[] = {{"go on", false}, {"stop", true}};
  for (const tCase& test : cases) {
    ASSERT_TRUE(table->Requery("SELECT id, name FROM big", "big", "", "id"));
    progress = tScriptedProgress();
    progress.stopAtUpdate = 3;
    host.yesNoAnswer = test.stop;
    host.questions.clear();
    const int32_t reached = table->Last();
    ASSERT_EQ(host.questions.size(), 1u) << test.label;
    EXPECT_EQ(host.questions.front(), tString(tResStr(IDS_SQL_STOP_LOADING)).Str()) << test.label;
    ASSERT_GE(progress.messages.size(), 3u) << test.label;
    EXPECT_EQ(progress.messages.front(), "Loading Row 200 out of 100000") << test.label;
    EXPECT_EQ(progress.opens, 1) << test.label;
    EXPECT_EQ(progress.closes, 1) << test.label;
    if (test.stop) {
      // The step ends where it was stopped, on a row that reads as it should.
      EXPECT_EQ(reached, 600) << test.label;
    } else {
      EXPECT_EQ(reached, 100000) << test.label;
    }
    EXPECT_EQ(Value(reached, "id"), std::to_string(reached)) << test.label;
    EXPECT_EQ(table->Count(), 100000) << test.label;
  }
}

TEST_P(SqlTableDescrTest, CountsByTheStatementAsADerivedTable) {
  MakeBig();
  // A GROUP BY, a literal holding FROM and a column named like it: the statement is never cut.
  Open(
      "SELECT id - id % 10 AS date_from, COUNT(*) AS n, 'FROM x' AS label FROM big WHERE name <> 'from' "
      "GROUP BY id - id % 10",
      "big", "1");
  EXPECT_EQ(table->Count(), 10001);
  EXPECT_EQ(Value(1, "date_from"), "0");
  EXPECT_EQ(Value(1, "n"), "9");
  EXPECT_EQ(Value(2, "n"), "10");
  EXPECT_EQ(Value(1, "label"), "FROM x");
  EXPECT_EQ(progress.opens, 0);
}

// A statement may end in blanks, semicolons and a line comment: it still counts as a derived
// table, reads every row (the PostgreSQL driver's server cursor read a terminated statement
// short) and sorts.
TEST_P(SqlTableDescrTest, ATerminatedStatementCountsReadsAndSorts) {
  MakeBig();
  Open("SELECT id, name FROM big WHERE id <= 7000 ; \n", "big", "");
  EXPECT_EQ(table->Count(), 7000);
  EXPECT_EQ(progress.opens, 0) << "counted by the server, not by a walk";
  EXPECT_EQ(Value(7000, "id"), "7000");
  Open("SELECT id, name FROM big WHERE id <= 7000 -- the first ones", "big", "id DESC");
  EXPECT_EQ(table->Count(), 7000);
  EXPECT_EQ(Value(table->First(), "id"), "7000") << "the ORDER BY is not part of the comment";
}

TEST_P(SqlTableDescrTest, CountsByWalkingWhenTheCountStatementFails) {
  if (*GetParam().notDerivable == '\0') GTEST_SKIP() << "this server takes every SELECT as a derived table";
  MakeBig();
  Open(GetParam().notDerivable, "big", "");
  EXPECT_EQ(table->Count(), 7000);
  EXPECT_EQ(Value(7000, "id"), "7000");
  // A scrollable cursor tells its own count; only a walk shows progress.
  if (table->IsKeysetMode()) return;
  EXPECT_EQ(progress.title, tString(tResStr(IDS_SQL_LOADING_DATA)).Str());
  ASSERT_FALSE(progress.messages.empty());
  EXPECT_EQ(progress.messages.front(), "Counting Row 5200");
  EXPECT_EQ(progress.opens, progress.closes);
}

TEST_P(SqlTableDescrTest, QueryParametersAreBoundForTheRowsAndTheCount) {
  MakeBig();
  table.Reset(new tSqlTableDescr(model.Get(), odbc.Get(), "live", "", "big", GetParam().dbms, "", false,
                                 GetParam().noKeyset));
  ASSERT_TRUE(table->PrepareQuery("SELECT id, name FROM big WHERE name LIKE ? AND id > ?", "big", "", "id"));
  // A value that would end the statement if it were spliced into it.
  EXPECT_TRUE(odbc_succeeded(table->BindQueryParameter(1, "name 9%' OR '1'='1", SQL_VARCHAR, 40, 0, false)));
  EXPECT_TRUE(odbc_succeeded(table->BindQueryParameter(2, "0", SQL_INTEGER, 10, 0, false)));
  ASSERT_TRUE(table->ExecutePrepared()) << odbc->LastError.Str();
  EXPECT_EQ(table->Count(), 0);
  EXPECT_TRUE(odbc_succeeded(table->BindQueryParameter(1, "name 9%", SQL_VARCHAR, 40, 0, false)));
  EXPECT_TRUE(odbc_succeeded(table->BindQueryParameter(2, "99990", SQL_INTEGER, 10, 0, false)));
  ASSERT_TRUE(table->ExecutePrepared()) << odbc->LastError.Str();
  ASSERT_EQ(table->Count(), 9);
  EXPECT_EQ(Value(table->Last(), "id"), "99999");
  // Going back past the rows kept runs the statement again, with its parameters.
  EXPECT_EQ(Value(table->First(), "id"), "99991");
  ASSERT_TRUE(table->RequeryWithParameters("")) << odbc->LastError.Str();
  EXPECT_EQ(table->Count(), 9);
}

TEST_P(SqlTableDescrTest, AFailedQueryKeepsTheRowsItHad) {
  MakeShop();
  Open("SELECT id FROM shop", "shop", "id");
  ASSERT_EQ(table->Count(), 3);
  EXPECT_FALSE(table->Requery("SELECT nothing FROM nowhere", "nowhere", ""));
  EXPECT_FALSE(odbc->LastError.IsEmpty());
  EXPECT_EQ(table->Count(), 3);
  EXPECT_EQ(Value(3, "id"), "3");
  EXPECT_STREQ(table->GetTableName().Str(), "shop");
}

// ---------------------------------------------------------------------------------------------
// Row changes

TEST_P(SqlTableDescrTest, FindsTheKeyAndQuotesEveryName) {
  MakeShop();
  Open("SELECT * FROM shop", "shop", "1");
  ASSERT_EQ(table->KeyColumnCount(), 1);
  EXPECT_STREQ(table->KeyColumn(1)->Name.Str(), "id");
  EXPECT_EQ(table->KeyColumn(1)->Number, 1);
  // Result columns keep the case the driver reports.
  EXPECT_STREQ(table->GetColumnName(2).Str(), "order");
  EXPECT_STREQ(table->GetColumnName(3).Str(), "first name");
  EXPECT_STREQ(table->GetColumnName(4).Str(), "it's");
}

TEST_P(SqlTableDescrTest, UpdatesEachAwkwardColumnAndReadsTheRowBack) {
  MakeShop();
  Open("SELECT * FROM shop", "shop", "1");
  struct tCase {
    const char* column;
    const char* value;
  };
  const tCase cases[] = {
      {"order", "o1 new"}, {"first name", "Ann O'Neil"}, {"it's", "x\"y'z"}, {"tag", "t  "}};
  const int32_t row = RowOf(1);
  ASSERT_GT(row, 0);
  for (const tCase& test : cases) {
    bool reopened = false;
    ASSERT_TRUE(table->UpdateRow(Change(test.column, tSqlCellValue::Of(test.value)), row, reopened))
        << test.column << ": " << odbc->LastError.Str();
    EXPECT_EQ(table->LastAffectedRows(), 1) << test.column;
    EXPECT_EQ(Value(RowOf(1), test.column), test.value) << test.column;
    EXPECT_EQ(Other("SELECT " + Q(test.column) + " FROM shop WHERE id = 1"), test.value) << test.column;
  }
  // The other rows did not change.
  EXPECT_EQ(Other("SELECT " + Q("first name") + " FROM shop WHERE id = 2"), "Bob");
}

TEST_P(SqlTableDescrTest, NullAndEmptyAndLongTextsRoundTrip) {
  MakeShop();
  Open("SELECT * FROM shop", "shop", "1");
  EXPECT_EQ(Value(RowOf(2), "note"), "<null>");
  EXPECT_EQ(Value(RowOf(3), "note"), "");
  std::string longText;
  for (int part = 0; longText.size() < 100 * 1024; ++part) longText += "part " + std::to_string(part) + "; ";
  struct tCase {
    const char* label;
    tSqlCellValue value;
    const char* isNullAnswer;  // what the other connection's "note IS NULL" test gives
    std::string readBack;
  };
  const tCase cases[] = {
      {"empty", tSqlCellValue::Of(""), "0", ""},
      {"null", tSqlCellValue::Null(), "1", "<null>"},
      {"long", tSqlCellValue::Of(longText), "0", longText},
  };
  for (const tCase& test : cases) {
    bool reopened = false;
    ASSERT_TRUE(table->UpdateRow(Change("note", test.value), RowOf(1), reopened))
        << test.label << ": " << odbc->LastError.Str();
    EXPECT_EQ(Value(RowOf(1), "note"), test.readBack) << test.label;
    EXPECT_EQ(Other("SELECT CASE WHEN note IS NULL THEN 1 ELSE 0 END FROM shop WHERE id = 1"),
              test.isNullAnswer)
        << test.label;
    if (test.value.Kind == tSqlCellValue::tKind::kText) {
      EXPECT_EQ(Other("SELECT note FROM shop WHERE id = 1"), test.readBack) << test.label;
    }
  }
  // The long text as a fresh query reads it, whole.
  ASSERT_TRUE(table->Requery("SELECT * FROM shop", "shop", "", "1"));
  EXPECT_EQ(Value(RowOf(1), "note"), longText);
}

TEST_P(SqlTableDescrTest, TrimsBlanksOnlyOfFixedLengthCharacterColumns) {
  MakeShop();
  Open("SELECT * FROM shop", "shop", "1");
  EXPECT_EQ(Value(RowOf(1), "code"), "ab");
  EXPECT_EQ(Value(RowOf(1), "tag"), "ab  ");
}

TEST_P(SqlTableDescrTest, InsertsAndDeletesRows) {
  MakeShop();
  Open("SELECT * FROM shop", "shop", "1");
  const int32_t appended = table->Append();
  ASSERT_EQ(appended, 4);
  EXPECT_EQ(Value(appended, "order"), "<null>");
  tSqlRowValues values(static_cast<std::size_t>(table->GetColumnCount()));
  values[0] = tSqlCellValue::Of("7");
  values[static_cast<std::size_t>(table->FindColumn("order")) - 1] = tSqlCellValue::Of("o7");
  values[static_cast<std::size_t>(table->FindColumn("it's")) - 1] = tSqlCellValue::Of("");
  values[static_cast<std::size_t>(table->FindColumn("note")) - 1] = tSqlCellValue::Null();
  bool keyNotShown = false;
  bool reopened = false;
  ASSERT_TRUE(table->InsertRow(values, appended, keyNotShown, reopened)) << odbc->LastError.Str();
  EXPECT_FALSE(keyNotShown);
  EXPECT_EQ(table->Count(), 4);
  EXPECT_EQ(Other("SELECT " + Q("order") + " FROM shop WHERE id = 7"), "o7");
  EXPECT_EQ(
      Other("SELECT CASE WHEN " + Q("it's") + " IS NULL THEN 'null' ELSE 'text' END FROM shop WHERE id = 7"),
      "text");
  const int32_t row = RowOf(7);
  ASSERT_GT(row, 0);
  EXPECT_EQ(Value(row, "order"), "o7");
  EXPECT_EQ(Value(row, "note"), "<null>");

  ASSERT_TRUE(table->DeleteAt(RowOf(2))) << odbc->LastError.Str();
  EXPECT_EQ(table->LastAffectedRows(), 1);
  EXPECT_EQ(Other("SELECT COUNT(*) FROM shop WHERE id = 2"), "0");
  EXPECT_EQ(Other("SELECT COUNT(*) FROM shop"), "3");
  EXPECT_EQ(table->Count(), 3);
  EXPECT_EQ(RowOf(2), -1);
  EXPECT_GT(RowOf(3), 0);
  // The inserted row is a table row like any other.
  ASSERT_TRUE(table->DeleteAt(RowOf(7))) << odbc->LastError.Str();
  EXPECT_EQ(Other("SELECT COUNT(*) FROM shop WHERE id = 7"), "0");
  EXPECT_EQ(table->Count(), 2);
  // A row appended and never inserted goes without a statement.
  const int32_t typed = table->Append();
  EXPECT_TRUE(table->DeleteAt(typed));
  EXPECT_EQ(table->Count(), 2);
  EXPECT_EQ(Other("SELECT COUNT(*) FROM shop"), "2");
}

TEST_P(SqlTableDescrTest, AnInsertWithoutValuesFailsWithTheDriversDiagnostics) {
  MakeShop();
  Open("SELECT * FROM shop", "shop", "1");
  const int32_t appended = table->Append();
  const tSqlRowValues values(static_cast<std::size_t>(table->GetColumnCount()));
  bool keyNotShown = false;
  bool reopened = false;
  EXPECT_FALSE(table->InsertRow(values, appended, keyNotShown, reopened));
  EXPECT_FALSE(odbc->LastError.IsEmpty());
  EXPECT_EQ(Other("SELECT COUNT(*) FROM shop"), "3");
  // The typed row stays in view.
  EXPECT_EQ(table->Count(), 4);
}

TEST_P(SqlTableDescrTest, AChangeRacingADeleteFindsNoRowAndReadsAgain) {
  MakeShop();
  Open("SELECT * FROM shop", "shop", "1");
  struct tCase {
    const char* label;
    int id;
    bool update;
  };
  const tCase cases[] = {{"update", 2, true}, {"delete", 3, false}};
  for (const tCase& test : cases) {
    const int32_t row = RowOf(test.id);
    ASSERT_GT(row, 0) << test.label;
    const int32_t before = table->Count();
    Exec("other", "DELETE FROM shop WHERE id = " + std::to_string(test.id));
    bool reopened = false;
    const bool done = test.update
                          ? table->UpdateRow(Change("order", tSqlCellValue::Of("late")), row, reopened)
                          : table->DeleteAt(row);
    EXPECT_FALSE(done) << test.label;
    EXPECT_TRUE(table->LastRowNotFound()) << test.label;
    EXPECT_STREQ(odbc->LastError.Str(), tString(tResStr(IDS_SQL_ROW_NOT_FOUND)).Str()) << test.label;
    // Read again: the row is gone from the view as well.
    EXPECT_EQ(table->Count(), before - 1) << test.label;
    EXPECT_EQ(RowOf(test.id), -1) << test.label;
  }
}

TEST_P(SqlTableDescrTest, ChangingTheKeyFindsTheRowByItsOldKey) {
  MakeShop();
  Open("SELECT * FROM shop", "shop", "1");
  bool reopened = false;
  ASSERT_TRUE(table->UpdateRow(Change("id", tSqlCellValue::Of("10")), RowOf(1), reopened))
      << odbc->LastError.Str();
  EXPECT_EQ(Other("SELECT " + Q("first name") + " FROM shop WHERE id = 10"), "Ann");
  EXPECT_EQ(Other("SELECT COUNT(*) FROM shop WHERE id = 1"), "0");
  EXPECT_GT(RowOf(10), 0);
}

TEST_P(SqlTableDescrTest, AKeyTheServerNumbersIsReadBackByItsNewValue) {
  // The model's entity marks the key as a counter, as the entity's field sheet does.
  tRef<tEntityDescr> entity(
      new tEntityDescr(model.Get(), "numbered", "numbered", GetParam().dbms, false, false));
  ASSERT_TRUE(entity->Insert());
  entity->Flush();
  {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity->GetId()));
    const int32_t record = fields->Append();
    ASSERT_GT(record, 0);
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    ASSERT_TRUE(field->PutField("id", field->Column("NAME")));
    ASSERT_TRUE(field->PutField("T", field->Column("COUNTER")));
    field->Flush();
    fields->Flush();
  }
  Exec("other", "DROP TABLE IF EXISTS numbered");
  Exec("other", std::string("CREATE TABLE numbered (id ") + GetParam().counterKey + ", name VARCHAR(20))");
  Exec("other", "INSERT INTO numbered (name) VALUES ('first')");
  struct tCase {
    const char* label;
    const char* keyEntity;  // the entity whose fields tell the counters
    bool shown;             // the new row reads back by its key
  };
  const tCase cases[] = {{"counter", "numbered", true}, {"no counter", "other entity", false}};
  int inserted = 1;
  for (const tCase& test : cases) {
    table.Reset(new tSqlTableDescr(model.Get(), odbc.Get(), "live", "", "", GetParam().dbms, "", false,
                                   GetParam().noKeyset));
    ASSERT_TRUE(table->Requery("SELECT * FROM numbered", "numbered", test.keyEntity, "1")) << test.label;
    ASSERT_EQ(table->KeyColumnCount(), 1) << test.label;
    EXPECT_EQ(table->KeyColumn(1)->Flag, test.shown) << test.label;
    const int32_t row = table->Append();
    tSqlRowValues values(2);
    values[1] = tSqlCellValue::Of(test.label);
    bool keyNotShown = false;
    bool reopened = false;
    ASSERT_TRUE(table->InsertRow(values, row, keyNotShown, reopened)) << test.label << odbc->LastError.Str();
    ++inserted;
    EXPECT_EQ(Other("SELECT COUNT(*) FROM numbered"), std::to_string(inserted)) << test.label;
    if (table->IsKeysetMode()) {
      // The cursor runs again and shows the new row where it stands.
      EXPECT_TRUE(reopened) << test.label;
      EXPECT_EQ(Value(inserted, "name"), test.label) << test.label;
      continue;
    }
    EXPECT_EQ(keyNotShown, !test.shown) << test.label;
    if (test.shown) {
      EXPECT_EQ(Value(row, "id"), Other("SELECT MAX(id) FROM numbered")) << test.label;
    }
    EXPECT_EQ(Value(row, "name"), test.label) << test.label;
  }
}

TEST_P(SqlTableDescrTest, ATableWithoutKeyCannotBeChanged) {
  Exec("other", "DROP TABLE IF EXISTS nokey");
  Exec("other", "CREATE TABLE nokey (a INTEGER, b VARCHAR(10))");
  Exec("other", "INSERT INTO nokey VALUES (1, 'x')");
  Open("SELECT * FROM nokey", "nokey", "");
  EXPECT_EQ(table->KeyColumnCount(), 0);
  bool reopened = false;
  EXPECT_FALSE(table->UpdateRow(Change("b", tSqlCellValue::Of("y")), 1, reopened));
  EXPECT_FALSE(table->DeleteAt(1));
  EXPECT_TRUE(odbc->LastError.IsEmpty());
  EXPECT_EQ(Other("SELECT b FROM nokey"), "x");
}

TEST_P(SqlTableDescrTest, TheKeyIsFoundInEachStatementsOwnColumns) {
  MakeShop();
  // Without the key among the result's columns no row can be told apart.
  Open("SELECT " + Q("order") + " FROM shop", "shop", "1");
  ASSERT_EQ(table->KeyColumnCount(), 1);
  EXPECT_FALSE(table->HasUsableKey());
  bool reopened = false;
  EXPECT_FALSE(table->UpdateRow(Change("order", tSqlCellValue::Of("x")), 1, reopened));
  EXPECT_TRUE(odbc->LastError.IsEmpty());
  EXPECT_EQ(Other("SELECT COUNT(*) FROM shop WHERE " + Q("order") + " = 'x'"), "0");
  // The same table with the key in another place.
  ASSERT_TRUE(table->Requery(("SELECT " + Q("order") + ", id FROM shop").c_str(), "shop", "", "2"));
  EXPECT_EQ(table->KeyColumn(1)->Number, 2);
  ASSERT_TRUE(table->UpdateRow(Change("order", tSqlCellValue::Of("x")), 3, reopened))
      << odbc->LastError.Str();
  EXPECT_EQ(Other("SELECT id FROM shop WHERE " + Q("order") + " = 'x'"), "3");
}

TEST_P(SqlTableDescrTest, AnEmptyResultHasNoRows) {
  MakeShop();
  Open("SELECT * FROM shop WHERE id < 0", "shop", "1");
  EXPECT_EQ(table->Count(), 0);
  EXPECT_EQ(table->First(), -1);
  EXPECT_EQ(table->Last(), -1);
  EXPECT_EQ(table->Skip(1, -1), -1);
  // An appended row reads as empty in every column.
  ASSERT_EQ(table->Append(), 1);
  EXPECT_EQ(table->First(), 1);
  tRef<tDescriptor> row(table->GetItem(1));
  ASSERT_EQ(row->Count(), 7);
  for (int32_t column = 1; column <= row->Count(); ++column) {
    tString text("unread");
    EXPECT_TRUE(row->GetField(text, column));
    EXPECT_STREQ(text.Str(), "") << column;
  }
  EXPECT_STREQ(static_cast<tSqlRowDescr*>(row.Get())->FieldType(1).Str(), "C");
}

TEST_P(SqlTableDescrTest, PositionsAndRatios) {
  MakeShop();
  Open("SELECT * FROM shop", "shop", "1");
  struct tCase {
    float ratio;
    int32_t position;
  };
  for (const tCase& test :
       {tCase{0.0f, 1}, tCase{0.5f, 1}, tCase{0.7f, 2}, tCase{1.0f, 3}, tCase{1.5f, -1}, tCase{-0.1f, -1}})
    EXPECT_EQ(table->PosFromRatio(test.ratio), test.position) << test.ratio;
  EXPECT_FLOAT_EQ(table->RatioFromPos(1), 0.0f);
  EXPECT_FLOAT_EQ(table->RatioFromPos(2), 0.5f);
  EXPECT_FLOAT_EQ(table->RatioFromPos(3), 1.0f);
  EXPECT_FLOAT_EQ(table->RatioFromPos(-1), 0.0f);
  ASSERT_TRUE(table->Requery("SELECT * FROM shop WHERE id = 1", "shop", "", ""));
  EXPECT_FLOAT_EQ(table->RatioFromPos(1), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlTableDescrTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<tServerCase>& param) {
                           return param.param.label;
                         });

}  // namespace

TEST_P(SqlTableDescrTest, ExpressionColumnsAreReadOnlyWhereTheDriverSaysSo) {
  MakeShop();
  Open("SELECT id, tag, id + 1 AS plus, UPPER(tag) AS up FROM shop", "shop", "id");
  // The SQLite driver does not know: it reports every column as maybe writable.
  const bool knows = std::string(GetParam().label) != "Sqlite";
  const std::vector<std::pair<const char*, bool>> columns = {
      {"id", false}, {"tag", false}, {"plus", knows}, {"up", knows}};
  for (const auto& [name, readOnly] : columns)
    EXPECT_EQ(table->IsColumnReadOnly(table->FindColumn(name)), readOnly) << name;
  EXPECT_FALSE(table->IsColumnReadOnly(0)) << "no such column";
  EXPECT_FALSE(table->IsColumnReadOnly(table->GetColumnCount() + 1)) << "no such column";
}

}  // namespace sql_table_descr_test
