// The statement of a logical view built from its stored definition and written by the shipped
// MYSQL 5 VIEW templates, on the shared model of four entities: customers, their orders, the
// orders' items (reaching customers over a path of two relationships) and employees with their
// boss (a self-relationship with a path of its own).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "dictionary/objects/object_table.h"
#include "tests/views/view_model_fixture.h"
#include "views/update_views_sql.h"

namespace {

using namespace view_model;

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

class LogViewSqlTest : public tViewModelTest {};

TEST_F(LogViewSqlTest, StatementsMatchTheirGoldenTexts) {
  const std::vector<tViewCase> cases = stored_view_cases(itemToCustomer->identifier, selfPath->identifier);
  for (const tViewCase& one : cases) {
    model_rows::tValues values = {{"V_NAME", "V_" + one.name}, {"I_ENTITY", id(one.base)}, {"AUTO_SQL", "T"}};
    values.insert(values.end(), one.view.begin(), one.view.end());
    const int32_t viewId = AddView(values);
    for (const model_rows::tValues& column : one.columns) AddColumn(viewId, column);
    expect_golden(Statement(viewId), one.name);
  }
}

// A view's statement may be the first template run of a session, before any generator made the
// program's engine: the statement is built all the same.
TEST_F(LogViewSqlTest, BeforeAnyGeneratorRanTheStatementIsBuilt) {
  const tViewCase plain = stored_view_cases(itemToCustomer->identifier, selfPath->identifier).front();
  const int32_t viewId = AddView({{"V_NAME", "V_FIRST"}, {"I_ENTITY", id(plain.base)}, {"AUTO_SQL", "T"}});
  for (const model_rows::tValues& column : plain.columns) AddColumn(viewId, column);
  tTemplateEngine* installed = set_template_engine(nullptr);
  const std::string statement = Statement(viewId);
  release_program_tcl_obj();
  set_template_engine(installed);
  expect_golden(statement, plain.name);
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

// The refresh writes every clause the view record holds; a statement that leaves one out (its
// template cannot write it) never replaces the stored one: a WHERE in a comment or a literal is
// no WHERE.
TEST_F(LogViewSqlTest, TheRefreshNeverStoresAStatementThatSaysLess) {
  const int32_t viewId = AddView({{"V_NAME", "V_BIG"},
                                  {"I_ENTITY", id(kOrders)},
                                  {"AUTO_SQL", "T"},
                                  {"SQL", "SELECT 0"},
                                  {"WHERE", "ORDERS.AMOUNT > 10"},
                                  {"DUPLICATES", "F"}});
  AddColumn(viewId,
            {{"I_FIELD", id(kOrdCust)}, {"I_ENTITY", id(kOrders)}, {"NAME", "CUST_ID"}, {"NUMBER", "1"}});
  EXPECT_TRUE(update_views_sql(model.Get()));
  tRef<tDescriptor> row(model->GetLogViewById(viewId));
  EXPECT_EQ(std::string(tString(object_text(row.Get(), "SQL").Trim()).Str()),
            "SELECT DISTINCT `ORDERS`.`CUST_ID` FROM `ORDERS` WHERE ORDERS.AMOUNT > 10");

  struct tCase {
    const char* built;
    bool leavesOut;
  };
  const tCase cases[] = {
      {"SELECT DISTINCT a FROM t WHERE x > 1", false},
      {"SELECT a FROM t WHERE x > 1", true},
      {"SELECT DISTINCT a FROM t -- WHERE x > 1", true},
      {"SELECT DISTINCT a, 'WHERE' FROM t", true},
      {"SELECT DISTINCT a FROM t WHERE x IN (SELECT y FROM u)", false},
      {"SELECT DISTINCT (SELECT b FROM u WHERE c = 1) FROM t", true},
  };
  for (const tCase& one : cases)
    EXPECT_EQ(statement_leaves_out(row.Get(), one.built), one.leavesOut) << one.built;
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
