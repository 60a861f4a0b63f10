// The texts that statements reading a table's rows are built from: names quoted only when they
// are not plain identifiers (the quote doubled inside), the column list of an entity, and the
// SELECT_PREDICATE templates of a database system, whose failure gives no text at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"
#include "tests/sync/sync_compare_fixture.h"

namespace select_expressions_test {

namespace {

TEST(SqlNameQuoting, PlainNamesStayBareOthersAreQuotedWithTheQuoteDoubled) {
  struct tCase {
    const char* name;
    const char* quote;
    bool always;
    bool ok;
    const char* quoted;
  };
  const std::vector<tCase> cases = {
      {"ORDERS", "`", false, true, "ORDERS"},
      {"MixedCase", "\"", false, true, "MixedCase"},  // folds as the DDL that made it
      {"_x$1", "\"", false, true, "_x$1"},
      {"Order Lines", "\"", false, true, "\"Order Lines\""},
      {"Order Lines", "`", false, true, "`Order Lines`"},
      {"say\"hi", "\"", false, true, "\"say\"\"hi\""},
      {"back`tick", "`", false, true, "`back``tick`"},
      {"back`tick", "\"", false, true, "\"back`tick\""},
      {"``", "`", false, true, "``````"},
      {"1st", "\"", false, true, "\"1st\""},
      {"x; DROP TABLE y", "`", false, true, "`x; DROP TABLE y`"},
      {"a.b", "\"", false, true, "\"a.b\""},
      {"caf\xc3\xa9", "\"", false, true, "\"caf\xc3\xa9\""},
      {"[x]", "[", false, true, "[[[x]["},  // a one-sided quote is doubled as any other
      {"ORDERS", "\"", true, true, "\"ORDERS\""},
      {"", "\"", false, false, ""},
      {"Order Lines", "", false, false, ""},
      {"ORDERS", "", false, true, "ORDERS"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with " + c.quote);
    tString quoted("untouched");
    EXPECT_EQ(tOdbcObj::QuoteSqlName(c.quote, c.name, quoted, c.always), c.ok);
    EXPECT_EQ(std::string(quoted.Str()), c.ok ? c.quoted : "untouched");
  }
}

constexpr int32_t kOrders = 101;
constexpr int32_t kLines = 102;
constexpr int32_t kShapes = 103;
constexpr int32_t kInt = 92208;
constexpr int32_t kVarchar = 92201;

class SelectExpressionsTest : public sync_test::tSyncCompareTest {
 protected:
  // MYSQL 5: templates that work; three systems of the test's own (no shipped set names them):
  // "TEMPLATE FAILS" with templates that fail, "TEMPLATE SILENT" with templates that leave the
  // answer empty, "NO TEMPLATE" with none.
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {
        {"FIELD", "SELECT_PREDICATE", "", 0, "set ::select_predicate_name \"L([get_current_object_name])\""},
        {"TABLE", "SELECT_PREDICATE", "", 0,
         "set ::select_predicate_name "
         "\"T([get_current_object_name]|[get_current_object_owner]|[_cur_object])\""}};
  }
  void PrepareData() override {
    tSyncCompareTest::PrepareData();
    const std::vector<std::vector<std::string>> rows = {
        {"TEMPLATE FAILS", "FIELD", "error \"no such column\""},
        {"TEMPLATE FAILS", "TABLE", "error \"no such table\""},
        {"TEMPLATE SILENT", "FIELD", "set unrelated 1"},
        {"TEMPLATE SILENT", "TABLE", "set unrelated 1"}};
    for (const auto& row : rows)
      model_test::append_row(dataFolder + "/ddl", {{"DBMS", row[0]},
                                                   {"OBJECT", row[1]},
                                                   {"TYPE", "SELECT_PREDICATE"},
                                                   {"PROPERTY", ""},
                                                   {"ACTION", "0"},
                                                   {"CODE", row[2]}});
  }
  void SetUp() override {
    odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it first sees
    tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    odbcHost.model = model.Get();
    previousOdbcHost = set_odbc_host(&odbcHost);
    model->PutSetting("OWNER", "shop");
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {401, "ID", "INT", 11, 0, true, false, true, "", kInt});
    AddField(kOrders, 2, {402, "Order Date", "VARCHAR(*)", 20, 0, false, true, false, "", kVarchar});
    AddEntity(kLines, "Order Lines");
    AddField(kLines, 1, {411, "ID", "INT", 11, 0, true, false, true, "", kInt});
    const int32_t amounts = AddField(kLines, 2, {412, "AMOUNTS", "INT", 11, 0, false, true, false, "", kInt});
    AddField(kLines, 3, {413, "say\"hi", "VARCHAR(*)", 20, 0, false, true, false, "", kVarchar});
    SetFieldValue(kLines, amounts, "DIMENSION", "12");
    AddEntity(kShapes, "SHAPES");
    const int32_t area = AddField(kShapes, 1, {421, "AREA", "INT", 11, 0, false, true, false, "", kInt});
    const int32_t outline =
        AddField(kShapes, 2, {422, "OUTLINE", "INT", 11, 0, false, true, false, "", kInt});
    SetFieldValue(kShapes, area, "DIMENSION", "3");
    SetFieldValue(kShapes, outline, "IS_OBJECT", "T");
  }

  void TearDown() override {
    release_odbc_object();
    set_odbc_host(previousOdbcHost);
    tSyncCompareTest::TearDown();
  }

  void SetFieldValue(int32_t entity, int32_t record, const char* field, const char* value) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    ASSERT_TRUE(fields);
    tRef<tDescriptor> row(fields->GetItem(record));
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->PutField(value, row->FindText(field))) << field;
    row->Flush();
  }

  struct tAnswer {
    bool ok;
    std::string text;
  };
  tAnswer Columns(const char* dbms, const char* entity) {
    model->SelectDbms = dbms;
    tString text("untouched");
    const bool ok = model->GetSelectColumns(entity, text);
    return {ok, text.Str()};
  }
  tAnswer Table(const char* dbms, const char* table) {
    tString text("untouched");
    const bool ok = model->GetTableSelectPredicate(table, dbms, text);
    return {ok, text.Str()};
  }

  odbc_test::tRecordingHost odbcHost;
  tOdbcHost* previousOdbcHost = nullptr;
};

TEST_F(SelectExpressionsTest, ColumnListsAndTableTexts) {
  struct tCase {
    const char* what;
    char form;  // 'C' columns of an entity, 'T' table text, 'F' field text
    const char* dbms;
    const char* name;
    bool ok;
    const char* text;
  };
  const std::vector<tCase> cases = {
      {"every field selectable gives *, even with a field template", 'C', "MYSQL 5", "ORDERS", true, "*"},
      {"every field selectable, no template", 'C', "NO TEMPLATE", "ORDERS", true, "*"},
      {"a field with a dimension: the others through the field template", 'C', "MYSQL 5", "Order Lines", true,
       "L(ID),L(say\"hi)"},
      {"a field with a dimension: the others quoted where needed", 'C', "NO TEMPLATE", "Order Lines", true,
       "ID,\"say\"\"hi\""},
      {"no field selectable gives *", 'C', "NO TEMPLATE", "SHAPES", true, "*"},
      {"no such entity gives *", 'C', "NO TEMPLATE", "NOTHING", true, "*"},
      {"a failing field template gives no list", 'C', "TEMPLATE FAILS", "Order Lines", false, "untouched"},
      {"a field template that answers nothing gives no list", 'C', "TEMPLATE SILENT", "Order Lines", false,
       "untouched"},
      {"a failing field template is not run for *", 'C', "TEMPLATE FAILS", "ORDERS", true, "*"},
      {"a plain table name stays bare", 'T', "NO TEMPLATE", "ORDERS", true, "ORDERS"},
      {"a table name with a blank is quoted", 'T', "NO TEMPLATE", "Order Lines", true, "\"Order Lines\""},
      {"a quote inside a table name is doubled", 'T', "NO TEMPLATE", "a\"b", true, "\"a\"\"b\""},
      {"an owner and its table are quoted each on its own", 'T', "NO TEMPLATE", "shop.Order Lines", true,
       "shop.\"Order Lines\""},
      {"the table template sees the name, the entity's owner and identifier", 'T', "MYSQL 5", "ORDERS", true,
       "T(ORDERS|shop|101)"},
      {"a failing table template gives no text", 'T', "TEMPLATE FAILS", "ORDERS", false, "untouched"},
      {"a table template that answers nothing gives no text", 'T', "TEMPLATE SILENT", "ORDERS", false,
       "untouched"},
      {"a field name through its template", 'F', "MYSQL 5", "Order Date", true, "L(Order Date)"},
      {"a field name with a blank is quoted", 'F', "NO TEMPLATE", "Order Date", true, "\"Order Date\""},
      {"a failing field template gives no text", 'F', "TEMPLATE FAILS", "ID", false, "untouched"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = boxes.Shown().size();
    tAnswer answer;
    if (c.form == 'C') {
      answer = Columns(c.dbms, c.name);
    } else if (c.form == 'T') {
      answer = Table(c.dbms, c.name);
    } else {
      tString text("untouched");
      answer.ok = model->GetFieldSelectPredicate(c.name, c.dbms, text);
      answer.text = text.Str();
    }
    EXPECT_EQ(answer.ok, c.ok);
    EXPECT_EQ(answer.text, c.text);
    // A template error is told once per call, naming the template.
    const bool failingTemplate = std::string(c.dbms) == "TEMPLATE FAILS" && !c.ok;
    ASSERT_EQ(boxes.Shown().size() - before, failingTemplate ? 1u : 0u);
    if (failingTemplate) {
      EXPECT_NE(boxes.Shown().back().text.find("SELECT_PREDICATE"), std::string::npos)
          << boxes.Shown().back().text;
    }
  }
}

// On a live connection the names are quoted with the driver's own quote (MariaDB: the back
// quote), and the statement built from the expressions runs.
TEST_F(SelectExpressionsTest, OnMariaDbTheDriversQuoteIsUsedAndTheStatementRuns) {
  const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
  if (!maria.missing.empty()) GTEST_SKIP() << "MariaDB tests skipped: " << maria.missing;
  ASSERT_TRUE(maria.error.empty()) << maria.error;
  model->PutSetting("CONNECT", "maria");
  ASSERT_TRUE(odbc_object()->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                                     ("DSN=" + maria.dsn).c_str(), "", model.Get()))
      << odbc_object()->LastError.Str();
  EXPECT_EQ(std::string(tString(odbc_object()->GetIdentifierQuote("maria")).Str()), "`");
  for (const char* statement :
       {"DROP DATABASE IF EXISTS s1_select", "CREATE DATABASE s1_select", "USE s1_select",
        "CREATE TABLE `Order Lines` (`ID` INT, `AMOUNTS` INT, `say\"hi` VARCHAR(20))",
        "INSERT INTO `Order Lines` VALUES (1, 2, 'x')", "CREATE TABLE `back``tick` (`ID` INT)"})
    ASSERT_TRUE(odbc_test::run_script("maria", statement)) << statement << "\n"
                                                           << odbc_object()->LastError.Str();

  const tAnswer columns = Columns("NO TEMPLATE", "Order Lines");
  ASSERT_TRUE(columns.ok);
  EXPECT_EQ(columns.text, "ID,`say\"hi`");
  const tAnswer table = Table("NO TEMPLATE", "Order Lines");
  ASSERT_TRUE(table.ok);
  EXPECT_EQ(table.text, "`Order Lines`");
  EXPECT_EQ(odbc_test::query_rows("maria", "SELECT " + columns.text + " FROM " + table.text, "|"),
            std::vector<std::string>{"1|x"});
  const tAnswer tick = Table("NO TEMPLATE", "back`tick");
  ASSERT_TRUE(tick.ok);
  EXPECT_EQ(tick.text, "`back``tick`");
  EXPECT_EQ(odbc_test::query_rows("maria", "SELECT COUNT(*) FROM " + tick.text, "|"),
            std::vector<std::string>{"0"});
  odbc_test::run_script("maria", "DROP DATABASE IF EXISTS s1_select");
}

}  // namespace

}  // namespace select_expressions_test
