// The view SQL parser on the shared view model: hand-written statements of several dialects
// turned into view fields, clause fields and join paths; failing statements that leave the view
// exactly as it was; and the statements the MYSQL 5 templates build, parsed back into the views
// they came from.

#include "views/log_view_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"
#include "tests/support/test_paths.h"
#include "tests/views/view_model_fixture.h"
#include "views/sql_parser_control.h"

namespace log_view_parser_test {

namespace {

using namespace view_model;

// Paths as the cases name them: "" none, "I2C" the stored items-to-customers path, "SELF" the
// employees' stored self path, "new <alias>" a path the parse added, by its alias at the far end.
// One view field as the cases compare it.
struct tVRow {
  std::string name{};
  int32_t field = 0;
  std::string vfield{};  // "VIEW.COLUMN" of another view's column
  int32_t entity = 0;
  std::string path{};
  int32_t number = 0;
  int32_t group = 0;
  int32_t order = 0;
  bool descending = false;
  std::string expr{};
  bool where = false;
  bool having = false;
  bool inExpression = false;  // named by an expression column (FIELD_EXPR)
  bool operator==(const tVRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const tVRow& row) {
  return out << "{" << row.name << " f" << row.field << " v'" << row.vfield << "' e" << row.entity << " p'"
             << row.path << "' n" << row.number << " g" << row.group << " o" << row.order
             << (row.descending ? " desc" : "") << " x'" << row.expr << "'" << (row.where ? " W" : "")
             << (row.having ? " H" : "") << (row.inExpression ? " X" : "") << "}";
}

// The clause fields of a view; nullopt in an expectation: the statement has no such clause (an
// empty text, DUPLICATES true).
struct tClauses {
  std::optional<std::string> where{};
  std::optional<std::string> having{};
  std::optional<std::string> unionText{};
  std::optional<std::string> duplicates{};
  std::string allFields{};
  int32_t entity = 0;
};

// Every field of every row of a table, as text, by record number.
using tTableImage = std::map<int32_t, std::map<std::string, std::string>>;

class LogViewParserTest : public tViewModelTest {
 protected:
  void SetUp() override {
    tViewModelTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(programFolder.Use(dataFolder), "");
  }
  static void UseProgramFolder(const std::string& folder) { setenv("DALVO_HOME", folder.c_str(), 1); }

  int32_t NewView(const std::string& name) {
    return AddView({{"V_NAME", name},
                    {"I_ENTITY", id(kCustomer)},
                    {"AUTO_SQL", "F"},
                    {"WHERE", "OLD_WHERE = 1"},
                    {"HAVING", "OLD_HAVING = 1"},
                    {"UNION", "SELECT OLD"}});
  }

  std::string DescribePath(int32_t pathId) {
    if (pathId == 0) return "";
    if (pathId == itemToCustomer->identifier) return "I2C";
    if (pathId == selfPath->identifier) return "SELF";
    tPath* path = manager->FindPath(pathId);
    if (path == nullptr) return "missing " + id(pathId);
    return "new " + std::string((path->firstEnd == baseEntity ? path->childAlias : path->parentAlias).Str());
  }

  // The view's fields in select-list order (fields outside the list first, by name).
  std::vector<tVRow> Rows(int32_t viewId) {
    tRef<tDescriptor> viewRow(model->GetLogViewById(viewId));
    baseEntity = field_long(viewRow.Get(), "I_ENTITY");
    std::vector<tVRow> rows;
    tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(viewId, nullptr));
    for (int32_t r = set->First(); r > 0; r = set->Skip(r, 1)) {
      tRef<tDescriptor> row(set->GetItem(r));
      tVRow one;
      one.name = field_text(row.Get(), "NAME").Str();
      one.field = field_long(row.Get(), "I_FIELD");
      if (const int32_t other = field_long(row.Get(), "I_VFIELD"); other != 0) {
        tRef<tDescriptor> shown(model->GetVFieldById(other));
        tRef<tDescriptor> itsView(model->GetLogViewById(field_long(shown.Get(), "I_VIEW")));
        one.vfield = std::string(field_text(itsView.Get(), "V_NAME").Str()) + "." +
                     field_text(shown.Get(), "NAME").Str();
      }
      one.entity = field_long(row.Get(), "I_ENTITY");
      one.path = DescribePath(field_long(row.Get(), "I_PATH"));
      one.number = field_long(row.Get(), "NUMBER");
      one.group = field_long(row.Get(), "GROUP");
      one.order = field_long(row.Get(), "ORDER");
      one.descending = field_is_true(row.Get(), "S_OPTION");
      one.expr = field_text(row.Get(), "EXPR").Str();
      one.where = field_is_true(row.Get(), "WHERE");
      one.having = field_is_true(row.Get(), "HAVING");
      one.inExpression = !field_text(row.Get(), "FIELD_EXPR").IsEmpty();
      rows.push_back(one);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const tVRow& a, const tVRow& b) {
      return a.number != b.number ? a.number < b.number : a.name < b.name;
    });
    return rows;
  }
  std::string ViewText(int32_t viewId, const char* field) {
    tRef<tDescriptor> row(model->GetLogViewById(viewId));
    return field_text(row.Get(), field).Str();
  }
  tTableImage Image(int32_t table) {
    tTableImage image;
    tRef<tTableDescr> rows(new tTableDescr(Table(table)));
    rows->SelectTag("");
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(rows.Get(), record));
      for (int32_t field = 1; field <= rows->FieldCount(); ++field) {
        tString value;
        row->GetField(value, field);
        image[record][rows->FieldName(field).Str()] = value.Str();
      }
    }
    return image;
  }
  std::vector<int32_t> KnownPathIds() {
    std::vector<int32_t> ids;
    for (int32_t p = 1; p <= manager->KnownPaths().Count(); ++p)
      ids.push_back(manager->KnownPaths().At(p)->identifier);
    return ids;
  }

  tParserProgramFolder programFolder;
  int32_t baseEntity = 0;
};

// ---------------------------------------------------------------------------------------------
// Statements and the definitions they give

struct tParseCase {
  std::string sql{};
  std::vector<tVRow> rows{};
  tClauses clauses{};
  std::vector<std::string> newPaths{};  // paths the parse adds, as DescribePath names them
  std::string joinTypes{};              // JOINS_TYPE
  uint32_t refusal = 0;                 // the reason of a statement the view cannot hold
};

// A case is shown by its statement.
void PrintTo(const tParseCase& one, std::ostream* out) {
  *out << one.sql;
}

std::vector<tParseCase> parse_cases() {
  const std::string customer = "0|" + id(kCustomer) + "|";
  return {
      // SELECT * of an entity: every field in the entity's order, ALL_FIELDS marks it.
      {"SELECT * FROM ORDERS",
       {{.name = "ORD_ID", .field = kOrdId, .entity = kOrders, .number = 1},
        {.name = "CUST_ID", .field = kOrdCust, .entity = kOrders, .number = 2},
        {.name = "AMOUNT", .field = kAmount, .entity = kOrders, .number = 3}},
       {.allFields = "0|" + id(kOrders) + "|", .entity = kOrders}},
      {"SELECT c.* FROM CUSTOMER c",
       {{.name = "CUST_ID", .field = kCustId, .entity = kCustomer, .number = 1},
        {.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 2}},
       {.allFields = customer, .entity = kCustomer}},
      // No stored path between the tables: the relationship the condition names becomes one,
      // added under the alias; the correlation names are written as the built statement names
      // the tables.
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o, CUSTOMER c WHERE o.CUST_ID = c.CUST_ID",
       {{.name = "CUST_ID", .field = kOrdCust, .entity = kOrders, .where = true},
        {.name = "CUST_ID_1", .field = kCustId, .path = "new c", .where = true},
        {.name = "ORD_ID", .field = kOrdId, .entity = kOrders, .number = 1},
        {.name = "CNAME", .field = kCname, .path = "new c", .number = 2}},
       {.where = "ORDERS.CUST_ID = c.CUST_ID", .entity = kOrders},
       {"new c"},
       "ORDERS|C|0|"},
      {"SELECT \"my c\".CNAME FROM ORDERS o LEFT JOIN CUSTOMER \"my c\" ON o.CUST_ID = \"my c\".CUST_ID",
       {{.name = "CNAME", .field = kCname, .path = "new my_c", .number = 1}},
       {.entity = kOrders},
       {"new my_c"},
       "ORDERS|MY_C|1|"},
      {"SELECT o.ORD_ID, c.CNAME FROM ORDERS o, CUSTOMER c", {}, {}, {}, "", IDS_VIEW_PARSE_NO_JOIN},
      // owner.table is the table; qualifiers are found without regard to case.
      {"SELECT o.AMOUNT FROM dbo.ORDERS o",
       {{.name = "AMOUNT", .field = kAmount, .entity = kOrders, .number = 1}},
       {.entity = kOrders}},
      {"SELECT O.AMOUNT FROM shop.dbo.ORDERS o",
       {{.name = "AMOUNT", .field = kAmount, .entity = kOrders, .number = 1}},
       {.entity = kOrders}},
      {"SELECT z.CNAME, c.CNAME FROM CUSTOMER c", {}, {}, {}, "", IDS_VIEW_PARSE_NO_QUALIFIER},
      {"SELECT AMOUNT * 2 AS total FROM ORDERS",
       {{.name = "total", .number = 1, .expr = "AMOUNT * 2"}},
       {.entity = kOrders}},
      {"SELECT ORDERS.AMOUNT * 2 AS \"Twice\" FROM ORDERS",
       {{.name = "AMOUNT", .field = kAmount, .entity = kOrders, .inExpression = true},
        {.name = "Twice", .number = 1, .expr = "ORDERS.AMOUNT * 2"}},
       {.entity = kOrders}},
      {"SELECT CNAME AS 'Label' FROM CUSTOMER",
       {{.name = "Label", .field = kCname, .entity = kCustomer, .number = 1}},
       {.entity = kCustomer}},
      {"SELECT CNAME FROM CUSTOMER ORDER BY 1 DESC",
       {{.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1, .order = 1, .descending = true}},
       {.entity = kCustomer}},
      {"SELECT CNAME FROM CUSTOMER GROUP BY CUST_ID",
       {{.name = "CUST_ID", .field = kCustId, .entity = kCustomer, .group = 1},
        {.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1}},
       {.entity = kCustomer}},
      {"SELECT CNAME FROM CUSTOMER WHERE CUST_ID > 0",
       {{.name = "CUST_ID", .field = kCustId, .entity = kCustomer, .where = true},
        {.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1}},
       {.where = "CUST_ID > 0", .entity = kCustomer}},
      {"SELECT DISTINCT CNAME FROM CUSTOMER",
       {{.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1}},
       {.duplicates = "F", .entity = kCustomer}},
      {"SELECT ALL CNAME FROM CUSTOMER",
       {{.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1}},
       {.duplicates = "T", .entity = kCustomer}},
      // Only the first SELECT makes the view; the second becomes its UNION text.
      {"SELECT CNAME FROM CUSTOMER UNION SELECT ENAME FROM EMPLOYEE WHERE EMP_ID > 1",
       {{.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1}},
       {.unionText = "UNION SELECT ENAME FROM EMPLOYEE WHERE EMP_ID > 1", .entity = kCustomer}},
      // Sub-queries: their FROM, WHERE and select list are not the view's, nor are the columns
      // they name.
      {"SELECT (SELECT MAX(AMOUNT) FROM ORDERS WHERE AMOUNT > 5) AS M, CNAME FROM CUSTOMER WHERE CUST_ID > 0",
       {{.name = "CUST_ID", .field = kCustId, .entity = kCustomer, .where = true},
        {.name = "M", .number = 1, .expr = "(SELECT MAX(AMOUNT) FROM ORDERS WHERE AMOUNT > 5)"},
        {.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 2}},
       {.where = "CUST_ID > 0", .entity = kCustomer}},
      {"SELECT CNAME FROM CUSTOMER WHERE CUST_ID IN (SELECT CUST_ID FROM ORDERS WHERE AMOUNT > 5)",
       {{.name = "CUST_ID", .field = kCustId, .entity = kCustomer, .where = true},
        {.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1}},
       {.where = "CUST_ID IN (SELECT CUST_ID FROM ORDERS WHERE AMOUNT > 5)", .entity = kCustomer}},
      // Quoting of other dialects.
      {"SELECT `c`.`CNAME` FROM `CUSTOMER` AS `c`",
       {{.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1}},
       {.entity = kCustomer}},
      {"SELECT [CNAME] AS [Who] FROM [CUSTOMER]",
       {{.name = "Who", .field = kCname, .entity = kCustomer, .number = 1}},
       {.entity = kCustomer}},
      {"SELECT \"CUSTOMER\".\"CNAME\" FROM \"CUSTOMER\";",
       {{.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1}},
       {.entity = kCustomer}},
      {"SELECT twice = ORDERS.AMOUNT * 2, AMOUNT FROM shop!ORDERS",
       {{.name = "AMOUNT", .field = kAmount, .entity = kOrders, .number = 2, .inExpression = true},
        {.name = "twice", .number = 1, .expr = "ORDERS.AMOUNT * 2"}},
       {.entity = kOrders}},
      // A join whose condition is no relationship's key has no join path that means it.
      {"SELECT ITEM.QTY, CUSTOMER.CNAME FROM ITEM LEFT OUTER JOIN CUSTOMER ON ITEM.ORD_ID = CUSTOMER.CUST_ID",
       {},
       {},
       {},
       "",
       IDS_VIEW_PARSE_NOT_KEY},
      // Over two relationships the stored items-to-customers path is taken, kinds kept; the
      // orders in between are joined through it.
      {"SELECT ITEM.QTY, CUSTOMER.CNAME FROM ITEM LEFT JOIN ORDERS ON ITEM.ORD_ID = ORDERS.ORD_ID LEFT JOIN "
       "CUSTOMER ON ORDERS.CUST_ID = CUSTOMER.CUST_ID",
       {{.name = "QTY", .field = kQty, .entity = kItem, .number = 1},
        {.name = "CNAME", .field = kCname, .path = "I2C", .number = 2}},
       {.entity = kItem},
       {"new ORDERS"},
       "ITEM|ORDERS|1|ORDERS|CUSTOMER|1|"},
      {"SELECT TOP 5 CNAME FROM CUSTOMER", {}, {}, {}, "", IDS_VIEW_PARSE_NOT_KEPT},
      {"SELECT /* the name */ CNAME -- of each customer\nFROM CUSTOMER ORDER BY CNAME LIMIT 5",
       {},
       {},
       {},
       "",
       IDS_VIEW_PARSE_NOT_KEPT},
      {"SELECT /* the name */ CNAME -- of each customer\nFROM CUSTOMER ORDER BY CNAME",
       {{.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1, .order = 1}},
       {.entity = kCustomer}},
      {"SELECT UPPER(CUSTOMER.CNAME) AS BIG FROM CUSTOMER",
       {{.name = "CNAME", .field = kCname, .entity = kCustomer, .inExpression = true},
        {.name = "BIG", .number = 1, .expr = "UPPER(CUSTOMER.CNAME)"}},
       {.entity = kCustomer}},
      {"SELECT CASE WHEN AMOUNT > 10 THEN 'big' ELSE 'small' END AS SIZE FROM ORDERS",
       {{.name = "SIZE", .number = 1, .expr = "CASE WHEN AMOUNT > 10 THEN 'big' ELSE 'small' END"}},
       {.entity = kOrders}},
      // COUNT(*) is a column of its own, not a table's every column.
      {"SELECT CUST_ID, COUNT(*) AS N FROM ORDERS GROUP BY CUST_ID HAVING SUM(AMOUNT) > 10",
       {{.name = "AMOUNT", .field = kAmount, .entity = kOrders, .having = true},
        {.name = "CUST_ID", .field = kOrdCust, .entity = kOrders, .number = 1, .group = 1},
        {.name = "N", .number = 2, .expr = "COUNT(*)"}},
       {.having = "SUM(AMOUNT) > 10", .allFields = "", .entity = kOrders}},
      {"SELECT AMOUNT * 2 AS DOUBLED FROM ORDERS ORDER BY DOUBLED DESC",
       {{.name = "DOUBLED", .number = 1, .order = 1, .descending = true, .expr = "AMOUNT * 2"}},
       {.entity = kOrders}},
      // An ORDER BY expression has no one column that stands for it.
      {"SELECT AMOUNT FROM ORDERS ORDER BY AMOUNT * 2, ORD_ID",
       {},
       {},
       {},
       "",
       IDS_VIEW_PARSE_SORT_EXPRESSION},
      // A qualified ORDER BY column is the column of that table, not another of the same name.
      {"SELECT c.CUST_ID, o.CUST_ID AS OCID FROM CUSTOMER c JOIN ORDERS o ON o.CUST_ID = c.CUST_ID ORDER BY "
       "o.CUST_ID",
       {{.name = "CUST_ID", .field = kCustId, .entity = kCustomer, .number = 1},
        {.name = "OCID", .field = kOrdCust, .path = "new o", .number = 2, .order = 1}},
       {.entity = kCustomer},
       {"new o"},
       "CUSTOMER|O|0|"},
      // A self join goes over the stored self path, under its alias.
      {"SELECT e.ENAME, b.ENAME AS BOSS FROM EMPLOYEE e, EMPLOYEE b WHERE e.BOSS_ID = b.EMP_ID AND b.EMP_ID "
       "= 7",
       {{.name = "BOSS_ID", .field = kBossId, .entity = kEmployee, .where = true},
        {.name = "EMP_ID", .field = kEmpId, .path = "SELF", .where = true},
        {.name = "ENAME", .field = kEname, .entity = kEmployee, .number = 1},
        {.name = "BOSS", .field = kEname, .path = "SELF", .number = 2}},
       {.where = "EMPLOYEE.BOSS_ID = EMPLOYEE_0.EMP_ID AND EMPLOYEE_0.EMP_ID = 7", .entity = kEmployee},
       {},
       "EMPLOYEE|EMPLOYEE_0|0|"},
      {"SELECT e.ENAME, b.ENAME AS BOSS FROM EMPLOYEE e, EMPLOYEE b WHERE b.EMP_ID = 7",
       {},
       {},
       {},
       "",
       IDS_VIEW_PARSE_NO_JOIN},
      {"SELECT shop.ORDERS.AMOUNT FROM ORDERS",
       {{.name = "AMOUNT", .field = kAmount, .entity = kOrders, .number = 1}},
       {.entity = kOrders}},
  };
}

// The longer part of a refusal's text beside its name, to find in an error text.
std::string reason_fragment(uint32_t reason) {
  tString text;
  format_res_string(text, reason, tString("@@"));
  const std::string whole = text.Str();
  const size_t at = whole.find("@@");
  const std::string before = whole.substr(0, at);
  const std::string after = whole.substr(at + 2);
  return before.size() > after.size() ? before : after;
}

class LogViewParserCaseTest : public LogViewParserTest, public ::testing::WithParamInterface<tParseCase> {};

TEST_P(LogViewParserCaseTest, StatementsBecomeDefinitions) {
  const tParseCase& one = GetParam();
  const int32_t viewId = NewView("V_PARSED");
  const std::string before[] = {ViewText(viewId, "WHERE"), ViewText(viewId, "HAVING"),
                                ViewText(viewId, "UNION"), ViewText(viewId, "DUPLICATES")};
  const std::vector<int32_t> pathsBefore = KnownPathIds();
  const tString maxPaths(model->GetSetting("MAX_PATH_N"));

  tLogViewParser parser(model.Get());
  if (one.refusal != 0) {
    const tTableImage views = Image(model_rows::kVew);
    const tTableImage fields = Image(model_rows::kVel);
    EXPECT_FALSE(parser.Parse(viewId, one.sql.c_str()));
    EXPECT_NE(std::string(parser.ErrorText().Str()).find(reason_fragment(one.refusal)), std::string::npos)
        << parser.ErrorText().Str();
    EXPECT_EQ(Image(model_rows::kVew), views);
    EXPECT_EQ(Image(model_rows::kVel), fields);
    EXPECT_EQ(KnownPathIds(), pathsBefore);
    return;
  }
  ASSERT_TRUE(parser.Parse(viewId, one.sql.c_str())) << parser.ErrorText().Str();

  std::vector<tVRow> expected = one.rows;
  std::stable_sort(expected.begin(), expected.end(), [](const tVRow& a, const tVRow& b) {
    return a.number != b.number ? a.number < b.number : a.name < b.name;
  });
  EXPECT_EQ(Rows(viewId), expected);
  // The clauses are the statement's: one it does not have is empty, whatever the view held.
  EXPECT_NE(before[0], "");
  EXPECT_EQ(ViewText(viewId, "WHERE"), one.clauses.where.value_or(""));
  EXPECT_EQ(ViewText(viewId, "HAVING"), one.clauses.having.value_or(""));
  EXPECT_EQ(ViewText(viewId, "UNION"), one.clauses.unionText.value_or(""));
  EXPECT_EQ(ViewText(viewId, "DUPLICATES"), one.clauses.duplicates.value_or("T"));
  EXPECT_EQ(ViewText(viewId, "JOINS_TYPE"), one.joinTypes);
  EXPECT_EQ(ViewText(viewId, "ALL_FIELDS"), one.clauses.allFields);
  EXPECT_EQ(field_long(tRef<tDescriptor>(model->GetLogViewById(viewId)).Get(), "I_ENTITY"),
            one.clauses.entity);

  std::vector<std::string> added;
  for (const int32_t pathId : KnownPathIds())
    if (std::find(pathsBefore.begin(), pathsBefore.end(), pathId) == pathsBefore.end())
      added.push_back(DescribePath(pathId));
  EXPECT_EQ(added, one.newPaths);
  EXPECT_EQ(std::string(model->GetSetting("MAX_PATH_N").Str()), std::string(maxPaths.Str()))
      << "the path search's limit is its own";
}

INSTANTIATE_TEST_SUITE_P(LogViewParserStatements, LogViewParserCaseTest, ::testing::ValuesIn(parse_cases()));

// A view in FROM: its columns are view fields of the other view.
TEST_F(LogViewParserTest, ViewsInFromGiveTheirColumns) {
  const int32_t source = NewView("V_SOURCE");
  tLogViewParser parser(model.Get());
  ASSERT_TRUE(parser.Parse(source, "SELECT CUST_ID, CNAME AS WHO FROM CUSTOMER")) << parser.ErrorText().Str();

  const int32_t all = NewView("V_ALL");
  ASSERT_TRUE(parser.Parse(all, "SELECT * FROM V_SOURCE")) << parser.ErrorText().Str();
  EXPECT_EQ(Rows(all), (std::vector<tVRow>{
                           {.name = "CUST_ID", .vfield = "V_SOURCE.CUST_ID", .entity = source, .number = 1},
                           {.name = "WHO", .vfield = "V_SOURCE.WHO", .entity = source, .number = 2}}));
  EXPECT_EQ(ViewText(all, "ALL_FIELDS"), "0|-" + id(source) + "|");
  EXPECT_EQ(ViewText(all, "I_ENTITY"), id(kCustomer)) << "only views: the model's first entity";

  const int32_t mixed = NewView("V_MIXED");
  ASSERT_TRUE(parser.Parse(mixed, "SELECT s.WHO, ORDERS.AMOUNT FROM V_SOURCE s, ORDERS WHERE s.CUST_ID > 3"))
      << parser.ErrorText().Str();
  EXPECT_EQ(
      Rows(mixed),
      (std::vector<tVRow>{{.name = "CUST_ID", .vfield = "V_SOURCE.CUST_ID", .entity = source, .where = true},
                          {.name = "WHO", .vfield = "V_SOURCE.WHO", .entity = source, .number = 1},
                          {.name = "AMOUNT", .field = kAmount, .entity = kOrders, .number = 2}}));
  EXPECT_EQ(ViewText(mixed, "I_ENTITY"), id(kOrders)) << "the first entity in FROM";
}

// One parser parses several views in turn, each from scratch; a second parse of the same view
// replaces its fields.
TEST_F(LogViewParserTest, ParsesReplaceTheFields) {
  const int32_t viewId = NewView("V_AGAIN");
  tLogViewParser parser(model.Get());
  ASSERT_TRUE(parser.Parse(viewId, "SELECT * FROM ORDERS"));
  ASSERT_TRUE(parser.Parse(viewId, "SELECT CNAME FROM CUSTOMER"));
  EXPECT_EQ(Rows(viewId),
            (std::vector<tVRow>{{.name = "CNAME", .field = kCname, .entity = kCustomer, .number = 1}}));
  EXPECT_EQ(ViewText(viewId, "ALL_FIELDS"), "") << "written also when empty";
}

// ---------------------------------------------------------------------------------------------
// Failures leave the view as it was

TEST_F(LogViewParserTest, FailuresLeaveTheViewAsItWas) {
  const int32_t viewId = NewView("V_KEPT");
  const tViewCase stored = stored_view_cases(itemToCustomer->identifier, selfPath->identifier)[2];
  for (const model_rows::tValues& column : stored.columns) AddColumn(viewId, column);
  const int32_t other = NewView("V_OTHER");
  AddColumn(other, {{"NAME", "X"}, {"EXPR", "1"}, {"NUMBER", "1"}});

  const std::string noTable = "is no entity and no view of the model.";
  const std::string noFrom = "The SQL text has no FROM clause: the tables of the view cannot be found.";
  struct tFailure {
    std::string sql;
    std::string error;  // the whole text, or "syntax" for the parser's description of the error node
  };
  const std::vector<tFailure> failures = {
      {"SELECT CNAME CUSTOMER FROM", "syntax"},
      {"SELECT 'abc FROM CUSTOMER", "syntax"},
      {"", "syntax"},
      {"DELETE FROM CUSTOMER", "syntax"},
      {"SELECT 1", noFrom},
      {"SELECT x FROM NOSUCH", "Line 1, column 15: NOSUCH " + noTable},
      {"SELECT o.AMOUNT FROM ORDERS o, CUSTOMER c, NOSUCH n", "Line 1, column 44: NOSUCH " + noTable},
      {"SELECT c.CNAME FROM CUSTOMER c, ORDERS o UNION SELECT 1 FROM NOSUCH2 WHERE", "syntax"},
  };
  tLogViewParser parser(model.Get());
  for (const tFailure& failure : failures) {
    const tTableImage views = Image(model_rows::kVew);
    const tTableImage fields = Image(model_rows::kVel);
    const std::vector<int32_t> paths = KnownPathIds();
    EXPECT_FALSE(parser.Parse(viewId, failure.sql.c_str())) << failure.sql;
    const std::string error = parser.ErrorText().Str();
    if (failure.error == "syntax") {
      EXPECT_NE(error.find(" : "), std::string::npos) << failure.sql << ": " << error;
      EXPECT_NE(error.find(" = "), std::string::npos) << failure.sql << ": " << error;
    } else {
      EXPECT_EQ(error, failure.error) << failure.sql;
    }
    EXPECT_EQ(Image(model_rows::kVew), views) << failure.sql;
    EXPECT_EQ(Image(model_rows::kVel), fields) << failure.sql;
    EXPECT_EQ(KnownPathIds(), paths) << failure.sql;
  }
}

// A parser that cannot start says why, naming the grammar file, and changes nothing.
TEST_F(LogViewParserTest, AParserThatCannotStartSaysWhy) {
  const int32_t viewId = NewView("V_WAITING");
  AddColumn(viewId,
            {{"I_FIELD", id(kCname)}, {"I_ENTITY", id(kCustomer)}, {"NAME", "CNAME"}, {"NUMBER", "1"}});
  const std::string empty = dataFolder + "/empty_home";
  const std::string broken = dataFolder + "/broken_home";
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(broken);
  { std::ofstream(broken + "/sql.gmr") << "this is no grammar ::= (\n"; }
  struct tStart {
    const char* what;
    std::string folder;
    bool registered;
    std::string expectedStart;
  };
  const std::vector<tStart> starts = {
      {"no grammar file", empty, true, "The SQL parser cannot start: the grammar file " + empty + "/sql.gmr"},
      {"broken grammar", broken, true,
       "The SQL parser cannot start: the grammar file " + broken + "/sql.gmr"},
      {"no control", dataFolder, false,
       "The SQL parser is not installed: the grammar file " + dataFolder + "/sql.gmr"},
  };
  for (const tStart& start : starts) {
    UseProgramFolder(start.folder);
    if (!start.registered) unregister_automation_class(kGrammarParserClassId);
    const tTableImage views = Image(model_rows::kVew);
    const tTableImage fields = Image(model_rows::kVel);
    tLogViewParser parser(model.Get());
    const std::string atStart = parser.ErrorText().Str();
    EXPECT_EQ(atStart.rfind(start.expectedStart, 0), 0u) << start.what << ": " << atStart;
    EXPECT_FALSE(parser.Parse(viewId, "SELECT CNAME FROM CUSTOMER")) << start.what;
    EXPECT_EQ(std::string(parser.ErrorText().Str()), atStart) << start.what;
    EXPECT_EQ(Image(model_rows::kVew), views) << start.what;
    EXPECT_EQ(Image(model_rows::kVel), fields) << start.what;
    ASSERT_TRUE(register_sql_parser_control());
  }
}

// ---------------------------------------------------------------------------------------------
// Round trip: the built statement parsed back gives the view it came from

// The columns of a view field that define the view.
struct tDefinition {
  std::string name;
  int32_t field, vfield, entity, path, number, group, order;
  bool descending;
  std::string expr;
  bool operator==(const tDefinition&) const = default;
};
std::ostream& operator<<(std::ostream& out, const tDefinition& row) {
  return out << "{" << row.name << " f" << row.field << " v" << row.vfield << " e" << row.entity << " p"
             << row.path << " n" << row.number << " g" << row.group << " o" << row.order
             << (row.descending ? " desc" : "") << " x'" << row.expr << "'}";
}

TEST_F(LogViewParserTest, BuiltStatementsParseBackIntoTheirViews) {
  std::vector<tDefinition> definition;
  const auto read = [&](int32_t viewId) {
    std::vector<tDefinition> rows;
    tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(viewId, nullptr));
    for (int32_t r = set->First(); r > 0; r = set->Skip(r, 1)) {
      tRef<tDescriptor> row(set->GetItem(r));
      rows.push_back({field_text(row.Get(), "NAME").Str(), field_long(row.Get(), "I_FIELD"),
                      field_long(row.Get(), "I_VFIELD"), field_long(row.Get(), "I_ENTITY"),
                      field_long(row.Get(), "I_PATH"), field_long(row.Get(), "NUMBER"),
                      field_long(row.Get(), "GROUP"), field_long(row.Get(), "ORDER"),
                      field_is_true(row.Get(), "S_OPTION"), field_text(row.Get(), "EXPR").Str()});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const tDefinition& a, const tDefinition& b) { return a.name < b.name; });
    return rows;
  };
  tLogViewParser parser(model.Get());
  for (const tViewCase& one : stored_view_cases(itemToCustomer->identifier, selfPath->identifier)) {
    model_rows::tValues values = {{"V_NAME", "V_" + one.name}, {"I_ENTITY", id(one.base)}, {"AUTO_SQL", "T"}};
    values.insert(values.end(), one.view.begin(), one.view.end());
    const int32_t viewId = AddView(values);
    for (const model_rows::tValues& column : one.columns) AddColumn(viewId, column);
    const std::string built = Statement(viewId);
    ASSERT_FALSE(built.empty()) << one.name;
    std::vector<tDefinition> expected = read(viewId);
    const std::string allFields = ViewText(viewId, "ALL_FIELDS");

    ASSERT_TRUE(parser.Parse(viewId, built.c_str())) << one.name << ": " << parser.ErrorText().Str();
    // What a statement cannot carry back: the expression's no-path mark ({N}) is not in the
    // text, and the column it names gets the record that expression references keep; a view of
    // all columns gets one record per column, in the entity's order, and ORDER BY places without
    // gaps.
    if (one.name == "expression_group_order") {
      for (tDefinition& row : expected)
        if (row.name == "TOTAL") row.expr = "SUM(ORDERS.AMOUNT)";
      expected.push_back({"AMOUNT", kAmount, 0, kOrders, 0, 0, 0, 0, false, ""});
    } else if (one.name == "all_columns_ordered") {
      expected = {{"CNAME", kCname, 0, kCustomer, 0, 2, 0, 1, false, ""},
                  {"CUST_ID", kCustId, 0, kCustomer, 0, 1, 0, 0, false, ""}};
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const tDefinition& a, const tDefinition& b) { return a.name < b.name; });
    EXPECT_EQ(read(viewId), expected) << one.name << "\n" << built;
    EXPECT_EQ(ViewText(viewId, "ALL_FIELDS"), allFields) << one.name;
    EXPECT_EQ(ViewText(viewId, "I_ENTITY"), id(one.base)) << one.name;

    // The join types are the view's JOINS_TYPE, which the parse keeps: the outer join stays one.
    EXPECT_EQ(Statement(viewId), built) << one.name;
  }
}

}  // namespace

}  // namespace log_view_parser_test
