// Views with every clause their record holds (DISTINCT, WHERE, GROUP BY with HAVING, ORDER BY, a
// UNION, outer joins over a path and a self join, a view of an expression alone), built from the
// stored definition by the MYSQL 5 and FIREBIRD (DIALECT 3) templates, created on MariaDB and
// Firebird 3 and read back: each server's view gives the rows the definition means.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/firebird_server.h"
#include "tests/support/mariadb_server.h"
#include "tests/views/view_model_fixture.h"
#include "tests/views/view_rows.h"

namespace log_view_server_test {

namespace {

using namespace view_model;

struct tServerView {
  std::string name;
  int32_t base;
  model_rows::tValues view;
  std::vector<model_rows::tValues> columns;
  std::vector<std::string> rows;  // sorted, values separated by one blank, NULL for null
};

std::vector<tServerView> server_views(int32_t itemToCustomerPath, int32_t selfPathId) {
  const std::string path = id(itemToCustomerPath);
  const std::string self = id(selfPathId);
  const model_rows::tValues ordId = {{"I_FIELD", id(kOrdId)}, {"I_ENTITY", id(kOrders)}, {"NAME", "ORD_ID"}};
  const auto column = [](model_rows::tValues values, const model_rows::tValues& more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
  };
  return {
      {"V_BIG",
       kOrders,
       {{"WHERE", "ORDERS.AMOUNT > 10"}},
       {column(ordId, {{"NUMBER", "1"}}),
        {{"I_FIELD", id(kAmount)},
         {"I_ENTITY", id(kOrders)},
         {"NAME", "AMOUNT"},
         {"NUMBER", "2"},
         {"WHERE", "T"}}},
       {"11 20", "12 15", "13 30"}},
      {"V_BUYERS",
       kOrders,
       {{"DUPLICATES", "F"}},
       {{{"I_FIELD", id(kOrdCust)}, {"I_ENTITY", id(kOrders)}, {"NAME", "CUST_ID"}, {"NUMBER", "1"}}},
       {"1", "2", "3"}},
      {"V_TOTALS",
       kOrders,
       {{"HAVING", "SUM(ORDERS.AMOUNT) > 20"}},
       {{{"I_FIELD", id(kOrdCust)},
         {"I_ENTITY", id(kOrders)},
         {"NAME", "CUST_ID"},
         {"NUMBER", "1"},
         {"GROUP", "1"}},
        {{"NAME", "TOTAL"},
         {"EXPR", "SUM({N}ORDERS.AMOUNT)"},
         {"NUMBER", "2"},
         {"ORDER", "1"},
         {"S_OPTION", "T"}}},
       {"1 25", "2 45"}},
      {"V_NAMES",
       kCustomer,
       {{"UNION", "SELECT ENAME FROM EMPLOYEE WHERE BOSS_ID IS NOT NULL"}},
       {{{"I_FIELD", id(kCname)}, {"I_ENTITY", id(kCustomer)}, {"NAME", "CNAME"}, {"NUMBER", "1"}}},
       {"Ann", "Bob", "Cy", "Xi", "Yan"}},
      {"V_ITEMS",
       kItem,
       {{"JOINS_TYPE", "ITEM|ORDERS|1|ORDERS|CUSTOMER|1|"}},
       {{{"I_FIELD", id(kQty)}, {"I_ENTITY", id(kItem)}, {"NAME", "QTY"}, {"NUMBER", "1"}},
        {{"I_FIELD", id(kCname)}, {"I_PATH", path}, {"NAME", "CNAME"}, {"NUMBER", "2"}}},
       {"1 Ann", "2 Ann", "3 NULL"}},
      {"V_BOSSES",
       kEmployee,
       {{"JOINS_TYPE", "EMPLOYEE|EMPLOYEE_0|1|"}},
       {{{"I_FIELD", id(kEname)}, {"I_ENTITY", id(kEmployee)}, {"NAME", "ENAME"}, {"NUMBER", "1"}},
        {{"I_FIELD", id(kEname)}, {"I_PATH", self}, {"NAME", "BOSS_NAME"}, {"NUMBER", "2"}}},
       {"Xi Yan", "Yan Zed", "Zed NULL"}},
      {"V_COUNT", kOrders, {}, {{{"NAME", "N"}, {"EXPR", "COUNT(*)"}, {"NUMBER", "1"}}}, {"5"}},
  };
}

// The rows of a server's output: blanks and tabs between values made one blank, isql's <null>
// written NULL, sorted.
std::vector<std::string> normalised_rows(const std::string& output) {
  std::vector<std::string> rows;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string row;
    for (std::string word; words >> word;) {
      if (word == "<null>") word = "NULL";
      row += (row.empty() ? "" : " ") + word;
    }
    if (!row.empty()) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

class LogViewServerTest : public tViewModelTest {
 protected:
  // The view of the case, with the SQL style of the system given, and its built statement.
  std::string Build(const tServerView& one, const char* style) {
    model_rows::tValues values = {
        {"V_NAME", one.name}, {"I_ENTITY", id(one.base)}, {"AUTO_SQL", "T"}, {"VIEW_STYLE", style}};
    values.insert(values.end(), one.view.begin(), one.view.end());
    const int32_t viewId = AddView(values);
    for (const model_rows::tValues& column : one.columns) AddColumn(viewId, column);
    return Statement(viewId);
  }
};

TEST_F(LogViewServerTest, MariaDbViewsGiveTheRowsTheirClausesMean) {
  mariadb_test::tMariaDbServer& server = mariadb_test::tMariaDbServer::Shared();
  if (!server.Available()) {
    if (!server.IsMissingPackage()) FAIL() << server.SkipReason();
    GTEST_SKIP() << "MariaDB tests skipped: " << server.SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server.CreateDatabase("dv_views", output)) << output;
  std::string tables;
  for (const char* statement : view_rows::kTables) tables += std::string(statement) + ";\n";
  ASSERT_TRUE(server.Query("dv_views", tables, output)) << output;
  for (const tServerView& one : server_views(itemToCustomer->identifier, selfPath->identifier)) {
    const std::string statement = Build(one, "MYSQL 5");
    ASSERT_FALSE(statement.empty()) << one.name;
    ASSERT_TRUE(server.Query("dv_views", "CREATE VIEW " + one.name + " AS " + statement, output))
        << one.name << ": " << statement << "\n"
        << output;
    ASSERT_TRUE(server.Query("dv_views", "SELECT * FROM " + one.name, output)) << output;
    EXPECT_EQ(normalised_rows(output), one.rows) << one.name << ": " << statement;
  }
}

TEST_F(LogViewServerTest, FirebirdViewsGiveTheRowsTheirClausesMean) {
  firebird_test::tFirebirdServer* server = firebird_test::tFirebirdServer::SharedOrFail();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << firebird_test::tFirebirdServer::Shared().SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server->CreateDatabase("dv_views", output)) << output;
  std::string tables;
  for (const char* statement : view_rows::kTables) tables += std::string(statement) + ";\n";
  ASSERT_TRUE(server->Query("dv_views", tables + "COMMIT;", output)) << output;
  for (const tServerView& one : server_views(itemToCustomer->identifier, selfPath->identifier)) {
    const std::string statement = Build(one, "FIREBIRD (DIALECT 3)");
    ASSERT_FALSE(statement.empty()) << one.name;
    ASSERT_TRUE(
        server->Query("dv_views", "CREATE VIEW " + one.name + " AS " + statement + ";\nCOMMIT;", output))
        << one.name << ": " << statement << "\n"
        << output;
    ASSERT_TRUE(server->Query("dv_views", "SELECT * FROM " + one.name + ";", output)) << output;
    EXPECT_EQ(normalised_rows(output), one.rows) << one.name << ": " << statement;
  }
}

}  // namespace

}  // namespace log_view_server_test
