// Logical views end to end: a model of four entities (customers, their orders, the orders' items
// reaching customers over a path of two relationships, employees with their boss over a
// self-relationship) with built views of plain columns, an expression with GROUP BY and ORDER BY,
// inner and outer joins over the path and a self-join. The DDL generator writes the tables and
// the views (their statements built through the shipped VIEW templates); the script runs on a
// throwaway MariaDB (MYSQL 5) and through isql-fb on a throwaway Firebird 3 (FIREBIRD (DIALECT
// 3)), and the views are selected from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/engine/statement_slots.h"
#include "dictionary/objects/vfield_descr.h"
#include "model/path_manager.h"
#include "model/script_services.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/firebird_server.h"
#include "tests/support/odbc_servers.h"

namespace log_view_servers_test {

namespace {

using template_test::tFieldRow;

constexpr int32_t kCustomer = 1001;
constexpr int32_t kOrders = 1002;
constexpr int32_t kItem = 1003;
constexpr int32_t kEmployee = 1004;

// The rows every test puts into the tables, in the order the foreign keys need.
const char* const kRows[] = {
    "INSERT INTO CUSTOMER VALUES (1, 'ann')",    "INSERT INTO CUSTOMER VALUES (2, 'bob')",
    "INSERT INTO ORDERS VALUES (10, 1, 5)",      "INSERT INTO ORDERS VALUES (11, 1, 7)",
    "INSERT INTO ORDERS VALUES (12, 2, 1)",      "INSERT INTO ORDERS VALUES (13, NULL, 4)",
    "INSERT INTO ITEM VALUES (100, 10, 3)",      "INSERT INTO ITEM VALUES (101, 12, 2)",
    "INSERT INTO ITEM VALUES (102, 13, 9)",      "INSERT INTO EMPLOYEE VALUES (1, NULL, 'eve')",
    "INSERT INTO EMPLOYEE VALUES (2, 1, 'dan')", "INSERT INTO EMPLOYEE VALUES (3, 2, 'cy')",
};

// A view's query and the rows it answers ("|" between columns, "-" for NULL).
struct tViewRows {
  const char* view;
  const char* query;
  std::vector<std::string> rows;
};

const std::vector<tViewRows>& view_rows() {
  static const std::vector<tViewRows> rows = {
      {"V_PLAIN", "SELECT CUST_ID || '|' || CUSTOMER_NAME FROM V_PLAIN ORDER BY CUST_ID", {"1|ann", "2|bob"}},
      {"V_TOTALS",
       "SELECT COALESCE(CUST_ID || '', '-') || '|' || TOTAL FROM V_TOTALS ORDER BY TOTAL DESC",
       {"1|12", "-|4", "2|1"}},
      {"V_ITEM_CUSTOMER", "SELECT QTY || '|' || CNAME FROM V_ITEM_CUSTOMER ORDER BY QTY", {"2|bob", "3|ann"}},
      {"V_ITEM_CUSTOMER_LEFT",
       "SELECT QTY || '|' || COALESCE(CNAME, '-') FROM V_ITEM_CUSTOMER_LEFT ORDER BY QTY",
       {"2|bob", "3|ann", "9|-"}},
      {"V_BOSS", "SELECT ENAME || '|' || BOSS_NAME FROM V_BOSS ORDER BY ENAME", {"cy|dan", "dan|eve"}},
      {"V_ALL", "SELECT CUST_ID || '|' || CNAME FROM V_ALL ORDER BY CNAME", {"1|ann", "2|bob"}},
  };
  return rows;
}

// The model and its views; the base types are those of the model's system.
class LogViewServersTest : public server_model::tServerModelTest {
 protected:
  virtual int32_t IntegerType() const = 0;
  virtual int32_t VarcharType() const = 0;
  virtual const char* IntegerName() const = 0;  // the integer base type's D_NAME

  void SetUp() override {
    tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    const int32_t integer = IntegerType();
    const int32_t varchar = VarcharType();
    const char* integerName = IntegerName();
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {2001, "CUST_ID", integerName, 0, 0, true, false, false, "", integer});
    AddField(kCustomer, 2, {2002, "CNAME", "VARCHAR(*)", 30, 0, false, true, false, "", varchar});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {2003, "ORD_ID", integerName, 0, 0, true, false, false, "", integer});
    AddField(kOrders, 2, {2004, "CUST_ID", integerName, 0, 0, false, true, false, "", integer});
    AddField(kOrders, 3, {2005, "AMOUNT", integerName, 0, 0, false, true, false, "", integer});
    AddEntity(kItem, "ITEM");
    AddField(kItem, 1, {2006, "ITEM_ID", integerName, 0, 0, true, false, false, "", integer});
    AddField(kItem, 2, {2007, "ORD_ID", integerName, 0, 0, false, true, false, "", integer});
    AddField(kItem, 3, {2008, "QTY", integerName, 0, 0, false, true, false, "", integer});
    AddEntity(kEmployee, "EMPLOYEE");
    AddField(kEmployee, 1, {2009, "EMP_ID", integerName, 0, 0, true, false, false, "", integer});
    AddField(kEmployee, 2, {2010, "BOSS_ID", integerName, 0, 0, false, true, false, "", integer});
    AddField(kEmployee, 3, {2011, "ENAME", "VARCHAR(*)", 30, 0, false, true, false, "", varchar});
    AddRelation(3001, kCustomer, kOrders, '1', {{2004, 2001}}, {{"NAME", "PLACES"}});
    AddRelation(3002, kOrders, kItem, '1', {{2007, 2003}}, {{"NAME", "HOLDS"}});
    AddRelation(3003, kEmployee, kEmployee, '1', {{2010, 2009}}, {{"NAME", "LEADS"}});

    tPathManager* manager = model->GetPathManager();
    ASSERT_NE(manager, nullptr);
    manager->LoadPaths();
    model->PutSetting("MAX_PATH_L", "5");
    model->PutSetting("MAX_PATH_N", "9");
    tRef<tPathList> found(manager->FindPaths(kItem, kCustomer));
    found->Release();  // FindPaths hands its reference over
    ASSERT_TRUE(found && found->Count() >= 1);
    ASSERT_TRUE(manager->AddPath(found->At(1), 0));
    const std::string itemToCustomer = std::to_string(found->At(1)->identifier);
    tNumList self(true);
    self.Push(3003);
    tRef<tPath> boss(new tPath(self, kEmployee, kEmployee));
    ASSERT_TRUE(manager->AddPath(boss.Get(), 0));
    const std::string bossPath = std::to_string(boss->identifier);

    const std::string customerId = std::to_string(kCustomer);
    AddView("V_PLAIN", kCustomer, {},
            {{{"I_FIELD", "2001"}, {"I_ENTITY", customerId}, {"NAME", "CUST_ID"}, {"NUMBER", "1"}},
             {{"I_FIELD", "2002"}, {"I_ENTITY", customerId}, {"NAME", "CUSTOMER_NAME"}, {"NUMBER", "2"}}});
    AddView("V_TOTALS", kOrders, {},
            {{{"I_FIELD", "2004"},
              {"I_ENTITY", std::to_string(kOrders)},
              {"NAME", "CUST_ID"},
              {"NUMBER", "1"},
              {"GROUP", "1"}},
             {{"NAME", "TOTAL"},
              {"EXPR", "SUM({N}ORDERS.AMOUNT)"},
              {"NUMBER", "2"},
              {"ORDER", "1"},
              {"S_OPTION", "T"}}});
    const std::vector<model_rows::tValues> itemColumns = {
        {{"I_FIELD", "2008"}, {"I_ENTITY", std::to_string(kItem)}, {"NAME", "QTY"}, {"NUMBER", "1"}},
        {{"I_FIELD", "2002"},
         {"I_PATH", itemToCustomer},
         {"NAME", "CNAME"},
         {"NUMBER", "2"},
         {"ORDER", "1"}}};
    AddView("V_ITEM_CUSTOMER", kItem, {}, itemColumns);
    AddView("V_ITEM_CUSTOMER_LEFT", kItem, {{"JOINS_TYPE", "ITEM|ORDERS|1|ORDERS|CUSTOMER|1|"}}, itemColumns);
    AddView(
        "V_BOSS", kEmployee, {},
        {{{"I_FIELD", "2011"}, {"I_ENTITY", std::to_string(kEmployee)}, {"NAME", "ENAME"}, {"NUMBER", "1"}},
         {{"I_FIELD", "2011"}, {"I_PATH", bossPath}, {"NAME", "BOSS_NAME"}, {"NUMBER", "2"}}});
    AddView("V_ALL", kCustomer, {{"ALL_FIELDS", "0|" + customerId + "|"}},
            {{{"I_FIELD", "2002"},
              {"I_ENTITY", customerId},
              {"NAME", "CNAME"},
              {"NUMBER", "1"},
              {"ORDER", "2"}}});

    previousEngine = set_template_engine(&Engine());
  }
  void TearDown() override {
    set_template_engine(previousEngine);
    tServerModelTest::TearDown();
  }

  // The create script of the whole model, written by the generator; no box may show.
  std::string CreateScript() {
    const std::size_t shown = boxes.Shown().size();
    const std::string file = Run("create.sql");
    EXPECT_EQ(boxes.Shown().size(), shown) << (boxes.Shown().empty() ? "" : boxes.Shown().back().text);
    const std::string script = read_file(file);
    for (const tViewRows& view : view_rows())
      EXPECT_NE(script.find(std::string("CREATE VIEW ") + Quoted(view.view) + " AS\nSELECT "),
                std::string::npos)
          << view.view << "\n"
          << script;
    return file;
  }
  virtual std::string Quoted(const std::string& name) const = 0;

  tTemplateEngine* previousEngine = nullptr;
};

class LogViewMariaDbTest : public LogViewServersTest {
 protected:
  int32_t IntegerType() const override { return server_model::kMysqlTypes.integer; }
  const char* IntegerName() const override { return "INT"; }
  int32_t VarcharType() const override { return server_model::kMysqlTypes.varchar; }
  std::string Quoted(const std::string& name) const override { return "`" + name + "`"; }

  bool Connect(const std::string& database) {
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    if (!maria.missing.empty()) return false;
    EXPECT_TRUE(maria.error.empty()) << maria.error;
    if (!maria.error.empty()) return false;
    EXPECT_TRUE(odbc_object()->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                                       ("DSN=" + maria.dsn).c_str(), "", model.Get()))
        << odbc_object()->LastError.Str();
    return odbc_test::run_script("maria", "DROP DATABASE IF EXISTS `" + database + "`\n;\nCREATE DATABASE `" +
                                              database + "`\n;\nUSE `" + database + "`");
  }
};

TEST_F(LogViewMariaDbTest, ViewsAnswerTheirRows) {
  const std::string script = read_file(CreateScript());
  const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
  if (!maria.missing.empty()) GTEST_SKIP() << "MariaDB tests skipped: " << maria.missing;
  ASSERT_TRUE(Connect("log_views"));
  ASSERT_TRUE(odbc_test::run_script("maria", "SET sql_mode = CONCAT(@@sql_mode, ',PIPES_AS_CONCAT')"));
  ASSERT_TRUE(odbc_test::run_script("maria", script)) << script;
  for (const char* row : kRows) ASSERT_TRUE(odbc_test::run_script("maria", row)) << row;
  for (const tViewRows& view : view_rows())
    EXPECT_EQ(odbc_test::query_rows("maria", view.query, "\t"), view.rows) << view.view << "\n" << script;
}

class LogViewFirebirdTest : public LogViewServersTest {
 protected:
  int32_t IntegerType() const override { return server_model::kFirebirdTypes.integer; }
  const char* IntegerName() const override { return "INTEGER"; }
  int32_t VarcharType() const override { return server_model::kFirebirdTypes.varchar; }
  std::string Quoted(const std::string& name) const override { return "\"" + name + "\""; }
  const char* Dbms() const override { return "FIREBIRD (DIALECT 3)"; }
};

TEST_F(LogViewFirebirdTest, ViewsAnswerTheirRows) {
  const std::string create = CreateScript();
  firebird_test::tFirebirdServer& server = firebird_test::tFirebirdServer::Shared();
  if (!server.Available()) {
    if (!server.IsMissingPackage()) FAIL() << server.SkipReason();
    GTEST_SKIP() << "Firebird tests skipped: " << server.SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server.CreateDatabase("log_views", output)) << output;
  ASSERT_TRUE(server.RunScript("log_views", create, output)) << output << "\n" << read_file(create);
  std::string inserts;
  for (const char* row : kRows) inserts += std::string(row) + ";\n";
  ASSERT_TRUE(server.Query("log_views", inserts + "COMMIT;", output)) << output;
  for (const tViewRows& view : view_rows()) {
    ASSERT_TRUE(server.Query("log_views", std::string(view.query) + ";", output)) << view.view << "\n"
                                                                                  << output;
    std::vector<std::string> rows;
    for (std::size_t start = 0; start < output.size();) {
      const std::size_t end = output.find('\n', start);
      rows.push_back(output.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    EXPECT_EQ(rows, view.rows) << view.view << "\n" << read_file(create);
  }
}

}  // namespace

}  // namespace log_view_servers_test
