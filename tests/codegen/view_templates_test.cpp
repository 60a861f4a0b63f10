// The VIEW templates of MYSQL 5 and FIREBIRD (DIALECT 3): the statement each writes from a
// view's lists, handed over the way the logical view hands them (every text one list element).
// Names holding braces, backslashes or bracketed commands stay text; nothing of them runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codegen/commands/view_sql_seam.h"
#include "model/ddl_template.h"
#include "model/script_services.h"
#include "tests/codegen/template_fixture.h"
#include "views/view_sql_seam.h"

namespace view_templates_test {

namespace {

using tTexts = std::vector<std::vector<std::string>>;

// The five lists of a view, as plain texts.
struct tLists {
  tTexts fields;
  tTexts joins;
  tTexts groups;
  tTexts orders;
  tTexts from;
};

tViewSqlLists sql_lists(const tLists& lists) {
  const auto rows = [](const tTexts& texts) {
    std::vector<tViewSqlRow> out;
    for (const auto& row : texts) {
      tViewSqlRow converted;
      for (const std::string& text : row) converted.emplace_back(text.c_str());
      out.push_back(converted);
    }
    return out;
  };
  tViewSqlLists out;
  out.fields = rows(lists.fields);
  out.joins = rows(lists.joins);
  out.groups = rows(lists.groups);
  out.orders = rows(lists.orders);
  out.from = rows(lists.from);
  return out;
}

struct tViewCase {
  const char* what;
  tLists lists;
  std::string mysql;
  std::string firebird;
};

// Short enough for a Firebird name (31 bytes) inside the command.
const char* const kPwnedFile = "/tmp/dv_view_ran";

std::vector<tViewCase> view_cases() {
  const std::string marker = std::string("[exec touch ") + kPwnedFile + "]";
  return {
      {"columns of the base table, one under its view name",
       {{{"ORDERS", "ID", ""}, {"ORDERS", "TOTAL", "AMOUNT"}}, {}, {}, {}, {{"ORDERS", "ORDERS"}}},
       "SELECT `ORDERS`.`ID`, `ORDERS`.`TOTAL` AS `AMOUNT` FROM `ORDERS`",
       R"(SELECT "ORDERS"."ID", "ORDERS"."TOTAL" AS "AMOUNT" FROM "ORDERS")"},
      {"every column, an expression, GROUP BY and ORDER BY by a view column's name",
       {{{"ORDERS", "CUST_ID", ""}, {"", "SUM(ORDERS.TOTAL)", "SUM_TOTAL"}},
        {},
        {{"ORDERS", "CUST_ID", "", "", ""}},
        {{"", "SUM_TOTAL", "DESC", "SUM(ORDERS.TOTAL)", "2"}, {"ORDERS", "CUST_ID", "", "", ""}},
        {{"ORDERS", "ORDERS"}}},
       "SELECT `ORDERS`.`CUST_ID`, SUM(ORDERS.TOTAL) AS `SUM_TOTAL` FROM `ORDERS` GROUP BY "
       "`ORDERS`.`CUST_ID` "
       "ORDER BY `SUM_TOTAL` DESC, `ORDERS`.`CUST_ID`",
       R"(SELECT "ORDERS"."CUST_ID", SUM(ORDERS.TOTAL) AS "SUM_TOTAL" FROM "ORDERS" GROUP BY "ORDERS"."CUST_ID" )"
       R"(ORDER BY 2 DESC, "ORDERS"."CUST_ID")"},
      {"an inner join and an outer join over a key of two columns",
       {{{"ORDERS", "*", ""}, {"CUSTOMER", "NAME", ""}, {"ITEM", "QTY", ""}},
        {{"ORDERS", "ORDERS", "CUST_ID", "CUSTOMER", "CUSTOMER", "ID", "0"},
         {"ORDERS", "ORDERS", "SHOP", "ITEM", "ITEM", "SHOP", "1"},
         {"ORDERS", "ORDERS", "ID", "ITEM", "ITEM", "ORDER_ID", "1"}},
        {},
        {},
        {{"ORDERS", "ORDERS"}, {"CUSTOMER", "CUSTOMER"}, {"ITEM", "ITEM"}}},
       "SELECT `ORDERS`.*, `CUSTOMER`.`NAME`, `ITEM`.`QTY` FROM `ORDERS` INNER JOIN `CUSTOMER` ON "
       "`ORDERS`.`CUST_ID` = `CUSTOMER`.`ID` LEFT OUTER JOIN `ITEM` ON `ORDERS`.`SHOP` = `ITEM`.`SHOP` AND "
       "`ORDERS`.`ID` = `ITEM`.`ORDER_ID`",
       R"(SELECT "ORDERS".*, "CUSTOMER"."NAME", "ITEM"."QTY" FROM "ORDERS" INNER JOIN "CUSTOMER" ON )"
       R"("ORDERS"."CUST_ID" = "CUSTOMER"."ID" LEFT OUTER JOIN "ITEM" ON "ORDERS"."SHOP" = "ITEM"."SHOP" AND )"
       R"("ORDERS"."ID" = "ITEM"."ORDER_ID")"},
      {"a self-join through a path alias",
       {{{"EMPLOYEE", "NAME", ""}, {"BOSS", "NAME", "BOSS_NAME"}},
        {{"EMPLOYEE", "EMPLOYEE", "BOSS_ID", "BOSS", "EMPLOYEE", "ID", "1"}},
        {},
        {},
        {{"EMPLOYEE", "EMPLOYEE"}, {"EMPLOYEE", "BOSS"}}},
       "SELECT `EMPLOYEE`.`NAME`, `BOSS`.`NAME` AS `BOSS_NAME` FROM `EMPLOYEE` LEFT OUTER JOIN `EMPLOYEE` AS "
       "`BOSS` ON `EMPLOYEE`.`BOSS_ID` = `BOSS`.`ID`",
       R"(SELECT "EMPLOYEE"."NAME", "BOSS"."NAME" AS "BOSS_NAME" FROM "EMPLOYEE" LEFT OUTER JOIN "EMPLOYEE" AS )"
       R"("BOSS" ON "EMPLOYEE"."BOSS_ID" = "BOSS"."ID")"},
      {"a table no join reaches, and a relationship's own condition",
       {{{"A", "*", ""}, {"B", "*", ""}, {"C", "Y", ""}},
        {{"A", "A", "A.X > C.Y OR A.X IS NULL", "C", "C", "", "2"}},
        {},
        {},
        {{"A", "A"}, {"B", "B"}, {"C", "C"}}},
       "SELECT `A`.*, `B`.*, `C`.`Y` FROM `A` CROSS JOIN `B` RIGHT OUTER JOIN `C` ON (A.X > C.Y OR A.X IS "
       "NULL)",
       R"(SELECT "A".*, "B".*, "C"."Y" FROM "A" CROSS JOIN "B" RIGHT OUTER JOIN "C" ON (A.X > C.Y OR A.X IS NULL))"},
      {"braces, backslashes, quotes and bracketed commands stay text",
       {{{"T{x", "a\\b", marker}, {"T{x", "c`\"d", ""}, {"", marker, "e}"}},
        {},
        {{"", "e}", "", marker, "3"}},
        {},
        {{"T{x", "T{x"}}},
       "SELECT `T{x`.`a\\b` AS `" + marker + "`, `T{x`.`c``\"d`, " + marker +
           " AS `e}` FROM `T{x` GROUP BY `e}`",
       "SELECT \"T{x\".\"a\\b\" AS \"" + marker + "\", \"T{x\".\"c`\"\"d\", " + marker +
           " AS \"e}\" FROM \"T{x\" GROUP BY 3"},
  };
}

class ViewTemplatesTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    install_view_template_runner();
    previousEngine = set_template_engine(&Engine());
    std::filesystem::remove(kPwnedFile);
  }
  void TearDown() override {
    set_template_engine(previousEngine);
    tTemplateTest::TearDown();
  }

  // The statement the section writes from the lists; false when the template failed.
  bool Statement(const char* section, const tLists& lists, std::string& statement) {
    tRef<tDdlsDescr> templates(model->NewDdlsDescr(Dbms()));
    const tString code = templates->GetCode("VIEW", section, "", "");
    EXPECT_FALSE(code.Trim().IsEmpty()) << Dbms() << " has no VIEW/" << section;
    tString text;
    const bool ok = view_template_runner()->Run(model.Get(), code, sql_lists(lists), "VIEW - BUILD", text);
    statement = text.Str();
    return ok;
  }

  void CheckCases(bool firebird) {
    for (const tViewCase& row : view_cases()) {
      for (const char* section : {"BUILD", "VIEW"}) {
        std::string statement;
        EXPECT_TRUE(Statement(section, row.lists, statement)) << row.what << " " << BoxTexts();
        EXPECT_EQ(statement, firebird ? row.firebird : row.mysql) << row.what << " (" << section << ")";
      }
    }
    EXPECT_FALSE(std::filesystem::exists(kPwnedFile)) << "a name was run as a command";
  }

  std::string BoxTexts() {
    std::string texts;
    for (const tMessageBoxRequest& box : boxes.Shown()) texts += box.text + "\n";
    return texts;
  }

  tTemplateEngine* previousEngine = nullptr;
};

TEST_F(ViewTemplatesTest, MySqlStatements) {
  CheckCases(false);
}

// A name the system cannot hold fails the template once, with the template error, and leaves
// no statement.
TEST_F(ViewTemplatesTest, RefusedNameFailsTheTemplate) {
  std::string statement = "unchanged";
  EXPECT_FALSE(Statement("BUILD", tLists{{{"T", "a\nb", ""}}, {}, {}, {}, {{"T", "T"}}}, statement));
  EXPECT_EQ(statement, "");
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown().back().text.find("control character"), std::string::npos) << BoxTexts();
}

// The view record's clauses beside the lists: DISTINCT, WHERE, HAVING, the set operation (a
// stored SELECT is a UNION's; an operator stored with it is written with the system's own word)
// and a full join. An empty expected text: the system cannot write the clause, and the template
// fails naming it.
struct tClauseCase {
  const char* what;
  tViewSqlLists lists;
  std::string mysql;
  std::string firebird;
};

std::vector<tClauseCase> clause_cases() {
  const tLists orders{
      {{"ORDERS", "CUST_ID", ""}}, {}, {{"ORDERS", "CUST_ID", "", "", ""}}, {}, {{"ORDERS", "ORDERS"}}};
  const auto with = [](tViewSqlLists lists, const char* where, const char* having, bool distinct,
                       const char* setQuery) {
    lists.where = where;
    lists.having = having;
    lists.distinct = distinct;
    lists.setQuery = setQuery;
    return lists;
  };
  tViewSqlLists full = sql_lists({{{"A", "X", ""}, {"B", "Y", ""}},
                                  {{"A", "A", "ID", "B", "B", "A_ID", "3"}},
                                  {},
                                  {},
                                  {{"A", "A"}, {"B", "B"}}});
  return {
      {"DISTINCT, WHERE, GROUP BY and HAVING in their places",
       with(sql_lists(orders), " ORDERS.AMOUNT > 10 ", "SUM(ORDERS.AMOUNT) > 20", true, ""),
       "SELECT DISTINCT `ORDERS`.`CUST_ID` FROM `ORDERS` WHERE ORDERS.AMOUNT > 10 GROUP BY "
       "`ORDERS`.`CUST_ID` "
       "HAVING SUM(ORDERS.AMOUNT) > 20",
       R"(SELECT DISTINCT "ORDERS"."CUST_ID" FROM "ORDERS" WHERE ORDERS.AMOUNT > 10 GROUP BY "ORDERS"."CUST_ID" )"
       R"(HAVING SUM(ORDERS.AMOUNT) > 20)"},
      {"a stored SELECT is a UNION's second query",
       with(sql_lists(orders), "", "", false, "SELECT 1 FROM OTHER"),
       "SELECT `ORDERS`.`CUST_ID` FROM `ORDERS` GROUP BY `ORDERS`.`CUST_ID` UNION SELECT 1 FROM OTHER",
       R"(SELECT "ORDERS"."CUST_ID" FROM "ORDERS" GROUP BY "ORDERS"."CUST_ID" UNION SELECT 1 FROM OTHER)"},
      {"UNION ALL keeps its ALL", with(sql_lists(orders), "", "", false, "union all SELECT 1 FROM OTHER"),
       "SELECT `ORDERS`.`CUST_ID` FROM `ORDERS` GROUP BY `ORDERS`.`CUST_ID` UNION ALL SELECT 1 FROM OTHER",
       R"(SELECT "ORDERS"."CUST_ID" FROM "ORDERS" GROUP BY "ORDERS"."CUST_ID" UNION ALL SELECT 1 FROM OTHER)"},
      {"INTERSECT and EXCEPT are written by neither MySQL 5 nor Firebird",
       with(sql_lists(orders), "", "", false, "INTERSECT SELECT 1 FROM OTHER"), "", ""},
      {"MINUS neither", with(sql_lists(orders), "", "", false, "MINUS SELECT 1 FROM OTHER"), "", ""},
      {"a full join: Firebird only", full, "",
       R"(SELECT "A"."X", "B"."Y" FROM "A" FULL OUTER JOIN "B" ON "A"."ID" = "B"."A_ID")"},
  };
}

TEST_F(ViewTemplatesTest, ClausesOfTheViewRecord) {
  for (const bool firebird : {false, true}) {
    tRef<tDdlsDescr> templates(model->NewDdlsDescr(firebird ? "FIREBIRD (DIALECT 3)" : "MYSQL 5"));
    const tString code = templates->GetCode("VIEW", "BUILD", "", "");
    for (const tClauseCase& row : clause_cases()) {
      const std::string& expected = firebird ? row.firebird : row.mysql;
      const size_t shownBefore = boxes.Shown().size();
      tString text;
      const bool ok = view_template_runner()->Run(model.Get(), code, row.lists, "VIEW - BUILD", text);
      EXPECT_EQ(ok, !expected.empty()) << row.what << " " << BoxTexts();
      EXPECT_EQ(text.Str(), expected) << row.what << (firebird ? " (Firebird)" : " (MySQL)");
      if (expected.empty()) {
        ASSERT_EQ(boxes.Shown().size(), shownBefore + 1) << row.what;
        EXPECT_NE(boxes.Shown().back().text.find("cannot write"), std::string::npos) << BoxTexts();
      }
    }
  }
}

class FirebirdViewTemplatesTest : public ViewTemplatesTest {
 protected:
  const char* Dbms() const override { return "FIREBIRD (DIALECT 3)"; }
};

TEST_F(FirebirdViewTemplatesTest, FirebirdStatements) {
  CheckCases(true);
}

}  // namespace

}  // namespace view_templates_test
