// The statement of a logical view built from its stored definition and written by the shipped
// MYSQL 5 VIEW templates, on a model of four entities: customers, their orders, the orders'
// items (reaching customers over a path of two relationships) and employees with their boss
// (a self-relationship with a path of its own).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/vfield_descr.h"
#include "model/path_manager.h"
#include "model/script_services.h"
#include "tests/codegen/template_fixture.h"
#include "views/log_view.h"
#include "views/update_views_sql.h"

namespace {

using template_test::tFieldRow;

// The text against the golden file of its name; DALVO_UPDATE_GOLDEN=1 rewrites the files.
void expect_golden(const std::string& text, const std::string& name) {
  const std::string path = std::string(VIEWS_TEST_DATA) + "/" + name + ".sql";
  if (const char* update = std::getenv("DALVO_UPDATE_GOLDEN"); update != nullptr && *update == '1')
    std::ofstream(path, std::ios::binary) << text << "\n";
  std::ifstream in(path, std::ios::binary);
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(text + "\n", golden.str()) << "golden file " << path;
}

constexpr int32_t kCustomer = 1001;
constexpr int32_t kOrders = 1002;
constexpr int32_t kItem = 1003;
constexpr int32_t kEmployee = 1004;

class LogViewSqlTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, tFieldRow{2001, "CUST_ID", "INTEGER", 0, 0, true, false});
    AddField(kCustomer, 2, tFieldRow{2002, "CNAME", "VARCHAR(*)", 30});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, tFieldRow{2003, "ORD_ID", "INTEGER", 0, 0, true, false});
    AddField(kOrders, 2, tFieldRow{2004, "CUST_ID", "INTEGER"});
    AddField(kOrders, 3, tFieldRow{2005, "AMOUNT", "INTEGER"});
    AddEntity(kItem, "ITEM");
    AddField(kItem, 1, tFieldRow{2006, "ITEM_ID", "INTEGER", 0, 0, true, false});
    AddField(kItem, 2, tFieldRow{2007, "ORD_ID", "INTEGER"});
    AddField(kItem, 3, tFieldRow{2008, "QTY", "INTEGER"});
    AddEntity(kEmployee, "EMPLOYEE");
    AddField(kEmployee, 1, tFieldRow{2009, "EMP_ID", "INTEGER", 0, 0, true, false});
    AddField(kEmployee, 2, tFieldRow{2010, "BOSS_ID", "INTEGER"});
    AddField(kEmployee, 3, tFieldRow{2011, "ENAME", "VARCHAR(*)", 30});
    AddRelation(3001, kCustomer, kOrders, '1', {{2004, 2001}}, {{"NAME", "PLACES"}});
    AddRelation(3002, kOrders, kItem, '1', {{2007, 2003}}, {{"NAME", "HOLDS"}});
    AddRelation(3003, kEmployee, kEmployee, '1', {{2010, 2009}}, {{"NAME", "LEADS"}});
    manager = model->GetPathManager();
    ASSERT_NE(manager, nullptr);
    manager->LoadPaths();
    model->PutSetting("MAX_PATH_L", "5");
    model->PutSetting("MAX_PATH_N", "9");
    tRef<tPathList> found(manager->FindPaths(kItem, kCustomer));
    found->Release();  // FindPaths hands its reference over
    ASSERT_TRUE(found && found->Count() >= 1);
    itemToCustomer = found->At(1);
    ASSERT_TRUE(manager->AddPath(itemToCustomer, 0));
    tNumList self(true);
    self.Push(3003);
    tRef<tPath> boss(new tPath(self, kEmployee, kEmployee));
    ASSERT_TRUE(manager->AddPath(boss.Get(), 0));
    selfPath = boss.Get();
    previousEngine = set_template_engine(&Engine());
    ASSERT_TRUE(Engine().RunInitScript(model.Get()));
  }
  void TearDown() override {
    set_template_engine(previousEngine);
    tTemplateTest::TearDown();
  }

  int32_t AddView(const model_rows::tValues& values) { return AddObject(model->GetLogViewsDescr(), values); }
  void AddColumn(int32_t viewId, const model_rows::tValues& values) {
    tRef<tVFieldsDescr> set(new tVFieldsDescr(model.Get(), nullptr, viewId));
    const int32_t record = set->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> row(set->GetItem(record));
    for (const auto& [name, value] : values)
      EXPECT_TRUE(put_field_text(row.Get(), name, value.c_str())) << name << "=" << value;
    row->Flush();
  }
  std::string Statement(int32_t viewId, uint32_t options = kViewSqlBuild) {
    tRef<tLogView> view(new_log_view());
    EXPECT_TRUE(view->Build(viewId, model.Get(), nullptr, false));
    return view->BuildSqlStatement(options).Str();
  }

  tPathManager* manager = nullptr;
  tPath* itemToCustomer = nullptr;
  tPath* selfPath = nullptr;
  tTemplateEngine* previousEngine = nullptr;
};

std::string id(int32_t value) {
  return std::to_string(value);
}

// One view per case: its record's values, its columns, and the golden statement's name.
struct tViewCase {
  std::string name;
  int32_t base;
  model_rows::tValues view;
  std::vector<model_rows::tValues> columns;
};

TEST_F(LogViewSqlTest, StatementsMatchTheirGoldenTexts) {
  const std::string path = id(itemToCustomer->identifier);
  const std::string self = id(selfPath->identifier);
  const std::vector<tViewCase> cases = {
      {"plain_columns",
       kCustomer,
       {},
       {{{"I_FIELD", "2001"}, {"I_ENTITY", id(kCustomer)}, {"NAME", "CUST_ID"}, {"NUMBER", "1"}},
        {{"I_FIELD", "2002"}, {"I_ENTITY", id(kCustomer)}, {"NAME", "CUSTOMER_NAME"}, {"NUMBER", "2"}}}},
      {"expression_group_order",
       kOrders,
       {},
       {{{"I_FIELD", "2004"},
         {"I_ENTITY", id(kOrders)},
         {"NAME", "CUST_ID"},
         {"NUMBER", "1"},
         {"GROUP", "1"}},
        {{"NAME", "TOTAL"},
         {"EXPR", "SUM({N}ORDERS.AMOUNT)"},
         {"NUMBER", "2"},
         {"ORDER", "1"},
         {"S_OPTION", "T"}}}},
      {"inner_join_over_path",
       kItem,
       {},
       {{{"I_FIELD", "2008"}, {"I_ENTITY", id(kItem)}, {"NAME", "QTY"}, {"NUMBER", "1"}},
        {{"I_FIELD", "2002"}, {"I_PATH", path}, {"NAME", "CNAME"}, {"NUMBER", "2"}, {"ORDER", "1"}}}},
      {"outer_join_over_path",
       kItem,
       {{"JOINS_TYPE", "ITEM|ORDERS|1|"}},
       {{{"I_FIELD", "2008"}, {"I_ENTITY", id(kItem)}, {"NAME", "QTY"}, {"NUMBER", "1"}},
        {{"I_FIELD", "2002"}, {"I_PATH", path}, {"NAME", "CNAME"}, {"NUMBER", "2"}}}},
      {"self_join",
       kEmployee,
       {},
       {{{"I_FIELD", "2011"}, {"I_ENTITY", id(kEmployee)}, {"NAME", "ENAME"}, {"NUMBER", "1"}},
        {{"I_FIELD", "2011"}, {"I_PATH", self}, {"NAME", "BOSS_NAME"}, {"NUMBER", "2"}}}},
      {"all_columns_ordered",
       kCustomer,
       {{"ALL_FIELDS", "0|" + id(kCustomer) + "|"}},
       {{{"I_FIELD", "2002"},
         {"I_ENTITY", id(kCustomer)},
         {"NAME", "CNAME"},
         {"NUMBER", "1"},
         {"ORDER", "2"}}}},
  };
  for (const tViewCase& one : cases) {
    model_rows::tValues values = {{"V_NAME", "V_" + one.name}, {"I_ENTITY", id(one.base)}, {"AUTO_SQL", "T"}};
    values.insert(values.end(), one.view.begin(), one.view.end());
    const int32_t viewId = AddView(values);
    for (const model_rows::tValues& column : one.columns) AddColumn(viewId, column);
    expect_golden(Statement(viewId), one.name);
  }
}

// A view without a base entity record, or without any column, has no statement.
TEST_F(LogViewSqlTest, ViewsWithoutBaseOrColumnsHaveNoStatement) {
  EXPECT_EQ(Statement(AddView({{"V_NAME", "V_EMPTY"}, {"I_ENTITY", id(kCustomer)}, {"AUTO_SQL", "T"}})), "");
  EXPECT_EQ(Statement(AddView({{"V_NAME", "V_ORPHAN"}, {"I_ENTITY", "9999"}, {"AUTO_SQL", "T"}})), "");
  EXPECT_EQ(Statement(424242), "");
}

// Names and expressions reach the template as list elements: a brace, a backslash or a
// bracketed command in them stays text and runs nothing.
TEST_F(LogViewSqlTest, TemplateListsKeepNamesAsData) {
  Eval("set ::ran 0");
  const int32_t viewId = AddView({{"V_NAME", "V_DATA"}, {"I_ENTITY", id(kCustomer)}, {"AUTO_SQL", "T"}});
  AddColumn(viewId, {{"I_FIELD", "2002"}, {"I_ENTITY", id(kCustomer)}, {"NAME", "N{a"}, {"NUMBER", "1"}});
  AddColumn(viewId, {{"NAME", "X\\"}, {"EXPR", "[set ::ran 1]"}, {"NUMBER", "2"}});
  const std::string statement = Statement(viewId);
  EXPECT_NE(statement.find("[set ::ran 1]"), std::string::npos) << statement;
  EXPECT_NE(statement.find("N{a"), std::string::npos) << statement;
  EXPECT_EQ(Answer("set ::ran"), "0");
}

// The refresh of every view's statement: an automatic view gets the statement its elements
// build, a typed one keeps its text, and one that builds nothing keeps its stored text and is
// named in the messages; each view is a progress step under its name.
TEST_F(LogViewSqlTest, TheRefreshRewritesOnlyTheStatementsItBuilds) {
  const int32_t automatic =
      AddView({{"V_NAME", "V_AUTO"}, {"I_ENTITY", id(kCustomer)}, {"AUTO_SQL", "T"}, {"SQL", "SELECT 0"}});
  AddColumn(automatic,
            {{"I_FIELD", "2002"}, {"I_ENTITY", id(kCustomer)}, {"NAME", "CNAME"}, {"NUMBER", "1"}});
  const int32_t typed =
      AddView({{"V_NAME", "V_TYPED"}, {"I_ENTITY", id(kCustomer)}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}});
  AddColumn(typed, {{"I_FIELD", "2001"}, {"I_ENTITY", id(kCustomer)}, {"NAME", "CUST_ID"}, {"NUMBER", "1"}});
  const int32_t empty =
      AddView({{"V_NAME", "V_EMPTY"}, {"I_ENTITY", id(kCustomer)}, {"AUTO_SQL", "T"}, {"SQL", "SELECT 2"}});
  agent->steps.clear();
  agent->reports.clear();
  EXPECT_TRUE(update_views_sql(model.Get()));
  const auto sql = [&](int32_t viewId) {
    tRef<tDescriptor> row(model->GetLogViewById(viewId));
    return std::string(tString(object_text(row.Get(), "SQL").Trim()).Str());
  };
  const std::string built = Statement(automatic);
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(sql(automatic), tString(tString(built.c_str()).Trim()).Str());
  EXPECT_EQ(sql(typed), "SELECT 1");
  EXPECT_EQ(sql(empty), "SELECT 2");
  EXPECT_EQ(agent->reports, (std::vector<std::string>{"39610:V_EMPTY:"}));
  std::vector<std::string> steps;
  for (const auto& [text, position] : agent->steps) steps.push_back(text);
  EXPECT_EQ(steps, (std::vector<std::string>{"V_AUTO", "V_TYPED", "V_EMPTY"}));
  EXPECT_EQ(agent->progressTitle, "Update Sql Statement");
}

// A caller's limit of the path search never changes the model's MAX_PATH_N.
TEST_F(LogViewSqlTest, PathSearchLimitLeavesTheSettingAlone) {
  const tString before = model->GetSetting("MAX_PATH_N");
  tRef<tPathList> found(manager->FindPaths(kItem, kCustomer, 1));
  ASSERT_TRUE(found);
  found->Release();
  EXPECT_LE(found->Count(), 1);
  EXPECT_EQ(std::string(model->GetSetting("MAX_PATH_N").Str()), std::string(before.Str()));
}

}  // namespace
#include "dictionary/core/field_descr.h"
