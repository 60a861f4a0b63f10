// The procedure and view comparisons: the model's procedures and views against the database's,
// over code-object lists made in memory with the real template engine and the installed
// templates, and against a throwaway MariaDB that ran the model's own script.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/vfield_descr.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "model/view_statement_source.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "sync/compare/code_object_compare.h"
#include "sync/compare/sync_problems.h"
#include "sync/sync_tree.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/model/model_test_support.h"
#include "tests/sync/sync_compare_fixture.h"
#include "views/log_view_statement_source.h"

namespace procedure_view_compare_test {

namespace {

using sync_test::attribute_list;
using sync_test::node_lines;

// A procedure or view as the database's catalog reports it.
struct tDatabaseObject {
  const char* name;
  const char* text;
  std::string attributes = "";
  const char* owner = "shop";
};

tRef<tOdbcCodeObjectList> object_list(const std::vector<tDatabaseObject>& objects) {
  tRef<tOdbcCodeObjectList> list(new tOdbcCodeObjectList);
  for (const tDatabaseObject& wanted : objects) {
    tRef<tOdbcCodeObject> object(new tOdbcCodeObject);
    object->Name = wanted.name;
    object->Text = wanted.text;
    object->Options = wanted.attributes.c_str();
    object->Owner = wanted.owner;
    list->Add(object.Get());
  }
  return list;
}

// "@n" in an expected line stands for the identifier of the case's n-th model object.
std::string with_ids(std::string line, const std::vector<int32_t>& ids) {
  for (size_t at = 0; at < ids.size(); ++at) {
    const std::string token = "@" + std::to_string(at);
    for (size_t found = line.find(token); found != std::string::npos; found = line.find(token))
      line.replace(found, token.size(), std::to_string(ids[at]));
  }
  return line;
}

std::vector<std::string> names_left(tOdbcCodeObjectList* list) {
  std::vector<std::string> names;
  for (int32_t position = 1; position <= list->Count(); ++position)
    names.emplace_back(list->Item(position)->Name.Str());
  return names;
}

// A statement source that answers a fixed statement per view, so that a test sees which
// statement the comparison took.
class tFixedStatements : public tViewStatementSource {
 public:
  tTmpStr CompareStatement(tDataModel*, int32_t viewId) override {
    asked.push_back(viewId);
    return tTmpStr(statement.c_str());
  }
  std::string statement;
  std::vector<int32_t> asked;
};

class CodeObjectCompareTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override { return {}; }
  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    previousSource = set_view_statement_source(&statements);
  }
  void TearDown() override {
    set_view_statement_source(previousSource);
    sync_test::tSyncCompareTest::TearDown();
  }

  // Every earlier procedure and view goes, so that each case starts with its own.
  void ClearObjects() {
    for (tTableDescr* set : {static_cast<tTableDescr*>(model->GetProceduresDescr()),
                             static_cast<tTableDescr*>(model->GetLogViewsDescr())}) {
      ASSERT_NE(set, nullptr);
      for (int32_t record = set->First(); record > 0; record = set->First())
        ASSERT_TRUE(set->DeleteAt(record));
    }
  }
  tCodeObjectCompareArgs Args(bool checkMissing, const char* owner = "shop", bool caseSensitive = false) {
    tCodeObjectCompareArgs args;
    args.owner = owner;
    args.checkMissing = checkMissing;
    args.root = root.Get();
    args.counter = &counter;
    args.total = 10;
    args.caseSensitiveCode = caseSensitive;
    return args;
  }

  double counter = 0;
  tFixedStatements statements;
  tViewStatementSource* previousSource = nullptr;
};

struct tCase {
  const char* title;
  std::vector<model_rows::tValues> model;
  std::vector<tDatabaseObject> database;
  std::vector<std::string> nodes;
  std::vector<std::string> left = {};  // database entries the walk left in the list
  int steps = 1;                       // progress steps
  bool checkMissing = true;
  const char* owner = "shop";
  bool caseSensitive = false;
  const char* caseSens = "F";
  bool noList = false;  // the reader gave no list
};

const std::string kFunction = attribute_list({{"TYPE", "Function"}});
const std::string kProcedure = attribute_list({{"TYPE", "Procedure"}});

TEST_F(CodeObjectCompareTest, ProceduresAgainstTheDatabasesProcedures) {
  const std::vector<tCase> cases = {
      {"code that differs only in blanks, tabs, line breaks, back-quotes and letter case",
       {{{"NAME", "P_A"}, {"ACTION", "C"}, {"CODE", "CREATE PROCEDURE `P_A`()\nBEGIN\n  SELECT 1;\nEND"}}},
       {{"P_A", "create procedure P_A()\r\n\tbegin select  1; end", kProcedure}},
       {}},
      {"letter case with case-sensitive code",
       {{{"NAME", "P_A"}, {"ACTION", "C"}, {"CODE", "select 1"}}},
       {{"P_A", "SELECT 1", kProcedure}},
       {"Procedure|P_A|2|@0|CODE|select 1|SELECT 1|"},
       {},
       1,
       false,
       "shop",
       true},
      {"texts with Tcl's special characters are data to the templates",
       {{{"NAME", "P_A"}, {"ACTION", "C"}, {"CODE", "BEGIN SELECT '[error injected] $nothing {'; END"}}},
       {{"P_A", "BEGIN SELECT '[error injected] $nothing {'; END", kProcedure}},
       {}},
      {"a body changed behind the model's back, compared upper-cased",
       {{{"NAME", "P_A"}, {"ACTION", "C"}, {"CODE", "BEGIN SELECT 1; END"}}},
       {{"P_A", "BEGIN SELECT 2; END", kProcedure}},
       {"Procedure|P_A|2|@0|CODE|BEGIN SELECT 1; END|BEGIN SELECT 2; END|"}},
      {"an ignored procedure: no node, and its database procedure is no missing one",
       {{{"NAME", "P_A"}, {"ACTION", "I"}, {"CODE", "BEGIN SELECT 1; END"}}},
       {{"P_A", "BEGIN SELECT 2; END", kProcedure}},
       {}},
      {"a code procedure without code is not compared but matched",
       {{{"NAME", "P_A"}, {"ACTION", "C"}}},
       {{"P_A", "BEGIN SELECT 2; END", kProcedure}},
       {}},
      {"a code procedure without code nor database procedure", {{{"NAME", "P_A"}, {"ACTION", "C"}}}, {}, {}},
      {"one the database lacks; a database function and procedure the model lacks",
       {{{"NAME", "P_A"}, {"ACTION", "C"}, {"CODE", "BEGIN END"}}},
       {{"F_OTHER", "RETURN 1", attribute_list({{"DETERMINISTIC", "T"}, {"type", "FUNCTION"}})},
        {"P_OTHER", "BEGIN END", kProcedure}},
       {"Procedure|P_A|0|@0||||", "Function|F_OTHER|1|0||||", "Procedure|P_OTHER|1|0||||"},
       {"F_OTHER", "P_OTHER"}},
      {"missing ones not asked for", {}, {{"F_OTHER", "RETURN 1", kFunction}}, {}, {"F_OTHER"}, 0, false},
      {"an attribute text delimited by its own last character",
       {},
       {{"F_PIPE", "RETURN 1", "TYPE|Function|"}, {"F_SEMI", "RETURN 1", "LANG;SQL;Type;function;"}},
       {"Function|F_PIPE|1|0||||", "Function|F_SEMI|1|0||||"},
       {"F_PIPE", "F_SEMI"},
       0},
      {"matched by the physical name",
       {{{"NAME", "Totals"}, {"PH_NAME", "p_totals"}, {"ACTION", "C"}, {"CODE", "BEGIN END"}}},
       {{"P_TOTALS", "BEGIN END", kProcedure}},
       {"Procedure|Totals|2|@0|NAME|Totals|P_TOTALS|P_TOTALS"}},
      {"a name in other letter case in a case-sensitive model",
       {{{"NAME", "p_a"}, {"ACTION", "C"}, {"CODE", "BEGIN END"}}},
       {{"P_A", "BEGIN END", kProcedure}},
       {"Procedure|p_a|2|@0|NAME|p_a|P_A|P_A"},
       {},
       1,
       true,
       "shop",
       false,
       "T"},
      {"the model's owner is another one: passed over without a step",
       {{{"NAME", "P_A"}, {"ACTION", "C"}, {"CODE", "BEGIN END"}},
        {{"NAME", "P_B"}, {"OWNER", "shop"}, {"ACTION", "C"}, {"CODE", "X"}}},
       {{"P_A", "BEGIN SELECT 2; END", kProcedure}},
       {"Procedure|P_B|0|@1||||", "Procedure|P_A|1|0||||"},
       {"P_A"},
       1,
       true,
       "SHOP"},
      {"all owners: every procedure whatever its owner",
       {{{"NAME", "P_A"}, {"ACTION", "C"}, {"CODE", "BEGIN END"}}},
       {{"P_A", "BEGIN SELECT 2; END", kProcedure}},
       {"Procedure|P_A|2|@0|CODE|BEGIN END|BEGIN SELECT 2; END|"},
       {},
       1,
       true,
       "%"},
      {"a template procedure's output is its code",
       {{{"NAME", "P_A"}, {"ACTION", "T"}, {"TEMPLATE", "_echo \"BEGIN SELECT 1; END\""}},
        {{"NAME", "P_B"}, {"ACTION", "T"}, {"TEMPLATE", "_echo \"BEGIN SELECT 1; END\""}}},
       {{"P_A", "begin select 1; end", kProcedure}, {"P_B", "BEGIN SELECT 3; END", kProcedure}},
       {"Procedure|P_B|2|@1|CODE|BEGIN SELECT 1; END|BEGIN SELECT 3; END|"},
       {},
       2},
      {"a failing procedure template: no code, but matched",
       {{{"NAME", "P_A"}, {"ACTION", "T"}, {"TEMPLATE", "error boom"}}},
       {{"P_A", "BEGIN SELECT 2; END", kProcedure}},
       {}},
      {"another action: no code, the name still compared",
       {{{"NAME", "p_a"}, {"ACTION", "Z"}, {"CODE", "BEGIN END"}}},
       {{"P_A", "BEGIN SELECT 2; END", kProcedure}},
       {"Procedure|p_a|2|@0|NAME|p_a|P_A|P_A"},
       {},
       1,
       true,
       "shop",
       false,
       "T"},
      {"no list from the reader: only the procedures with code",
       {{{"NAME", "P_A"}, {"ACTION", "C"}, {"CODE", "BEGIN END"}}, {{"NAME", "P_B"}, {"ACTION", "C"}}},
       {},
       {"Procedure|P_A|0|@0||||"},
       {},
       2,
       true,
       "shop",
       false,
       "F",
       true},
  };
  model->PutSetting("OWNER", "other");
  tSyncProblems problems(model.Get());
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.title);
    ClearObjects();
    model->PutSetting("CASE_SENS", one.caseSens);
    std::vector<int32_t> ids;
    for (model_rows::tValues values : one.model) {
      bool owned = false;
      for (const auto& [name, value] : values) owned = owned || std::string(name) == "OWNER";
      // Procedures belong to the chosen owner unless the case says otherwise.
      if (!owned && std::string(one.title).find("another one") == std::string::npos)
        values.emplace_back("OWNER", "shop");
      ids.push_back(AddObject(model->GetProceduresDescr(), values));
    }
    tRef<tOdbcCodeObjectList> list(one.noList ? nullptr : object_list(one.database).Get());
    NewRoot();
    counter = 2;
    model->CurrentObject = 77;
    compare_procedures(model.Get(), list.Get(), Args(one.checkMissing, one.owner, one.caseSensitive));
    std::vector<std::string> expected;
    for (const std::string& line : one.nodes) expected.push_back(with_ids(line, ids));
    EXPECT_EQ(node_lines(*root), expected);
    EXPECT_EQ(model->CurrentObject, 0);
    EXPECT_EQ(counter, 2 + one.steps);
    if (list) {
      EXPECT_EQ(names_left(list.Get()), one.left);
    }
    for (int32_t position = 1; position <= root->ChildCount(); ++position) {
      tSyncObject* node = root->Child(position);
      EXPECT_STREQ(node->owner.Str(), node->status == NotInDb ? "" : "shop") << node->name.Str();
    }
  }
  model->PutSetting("CASE_SENS", "F");
  // Only the failing procedure template was noted.
  ASSERT_EQ(problems.Lines().size(), 1u);
  EXPECT_NE(std::string(problems.Lines()[0].Str()).find("boom"), std::string::npos)
      << problems.Lines()[0].Str();
}

TEST_F(CodeObjectCompareTest, ViewsAgainstTheDatabasesViews) {
  const std::vector<tCase> cases = {
      {"stored SQL that differs only in blanks, tabs, line breaks, back-quotes and letter case",
       {{{"V_NAME", "V_A"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT `a`, b\nFROM t"}}},
       {{"V_A", "select a,\tb  from T"}},
       {}},
      {"letter case with case-sensitive code",
       {{{"V_NAME", "V_A"}, {"AUTO_SQL", "F"}, {"SQL", "select a from t"}}},
       {{"V_A", "SELECT a FROM t"}},
       {"View|V_A|2|@0|CODE|select a from t|SELECT a FROM t|"},
       {},
       1,
       false,
       "shop",
       true},
      {"a changed view",
       {{{"V_NAME", "V_A"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT a FROM t"}}},
       {{"V_A", "SELECT a FROM t WHERE a > 1"}},
       {"View|V_A|2|@0|CODE|SELECT A FROM T|SELECT A FROM T WHERE A > 1|"}},
      {"a remote view and a view of type T take no part",
       {{{"V_NAME", "V_R"}, {"REMOTE", "T"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}},
        {{"V_NAME", "V_T"}, {"V_TYPE", "T"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}}},
       {{"V_R", "SELECT 2"}},
       {"View|V_R|1|0||||"},
       {"V_R"},
       0},
      {"stored SQL empty: not compared but matched",
       {{{"V_NAME", "V_A"}, {"AUTO_SQL", "F"}}},
       {{"V_A", "SELECT 2"}},
       {}},
      {"stored SQL empty and no database view", {{{"V_NAME", "V_A"}, {"AUTO_SQL", "F"}}}, {}, {}},
      {"a built view is compared by its statement built afresh, not its stale SQL",
       {{{"V_NAME", "V_A"}, {"AUTO_SQL", "T"}, {"SQL", "SELECT stale FROM t"}},
        {{"V_NAME", "V_B"}, {"SQL", "SELECT stale FROM t"}}},
       {{"V_A", "SELECT fresh FROM t"}, {"V_B", "SELECT other FROM t"}},
       {"View|V_B|2|@1|CODE|SELECT FRESH FROM T|SELECT OTHER FROM T|"},
       {},
       2},
      {"one the database lacks and one the model lacks",
       {{{"V_NAME", "V_A"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}}},
       {{"V_OTHER", "SELECT 2"}},
       {"View|V_A|0|@0||||", "View|V_OTHER|1|0||||"},
       {"V_OTHER"}},
      {"matched by the physical name",
       {{{"V_NAME", "Totals"}, {"PH_NAME", "v_totals"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}}},
       {{"V_TOTALS", "SELECT 1"}},
       {"View|Totals|2|@0|V_NAME|Totals|V_TOTALS|V_TOTALS"}},
      {"the model's owner is another one: passed over without a step",
       {{{"V_NAME", "V_A"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}}},
       {{"V_A", "SELECT 1"}},
       {"View|V_A|1|0||||"},
       {"V_A"},
       0,
       true,
       "SHOP"},
      {"no list from the reader",
       {{{"V_NAME", "V_A"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}}, {{"V_NAME", "V_B"}, {"AUTO_SQL", "F"}}},
       {},
       {"View|V_A|0|@0||||"},
       {},
       2,
       true,
       "shop",
       false,
       "F",
       true},
  };
  model->PutSetting("OWNER", "other");
  statements.statement = "SELECT fresh FROM t";
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.title);
    ClearObjects();
    model->PutSetting("CASE_SENS", one.caseSens);
    std::vector<int32_t> ids;
    for (model_rows::tValues values : one.model) {
      if (std::string(one.title).find("another one") == std::string::npos)
        values.emplace_back("OWNER", "shop");
      ids.push_back(AddObject(model->GetLogViewsDescr(), values));
    }
    tRef<tOdbcCodeObjectList> list(one.noList ? nullptr : object_list(one.database).Get());
    NewRoot();
    counter = 0;
    statements.asked.clear();
    model->CurrentObject = 77;
    compare_views(model.Get(), list.Get(), Args(one.checkMissing, one.owner, one.caseSensitive));
    std::vector<std::string> expected;
    for (const std::string& line : one.nodes) expected.push_back(with_ids(line, ids));
    EXPECT_EQ(node_lines(*root), expected);
    EXPECT_EQ(model->CurrentObject, 0);
    EXPECT_EQ(counter, one.steps);
    if (list) {
      EXPECT_EQ(names_left(list.Get()), one.left);
    }
  }
  model->PutSetting("CASE_SENS", "F");
}

// A system whose view templates have a section for comparisons: the statement compared is the one
// that section builds, through the logical views' own source.
class ViewCompareSectionTest : public CodeObjectCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {{"VIEW", "BUILD_COMPARE", "", 0, "set ::_view_statement {SELECT compared FROM t}"}};
  }
};

TEST_F(ViewCompareSectionTest, TheComparisonSectionBuildsTheStatement) {
  set_view_statement_source(nullptr);
  install_log_view_statement_source();
  const int32_t entity = 1500;
  const int32_t record = AddEntity(entity, "T");
  AddField(record, 1, template_test::tFieldRow{2500, "A", "INTEGER"});
  const int32_t viewId =
      AddObject(model->GetLogViewsDescr(),
                {{"V_NAME", "V_A"}, {"I_ENTITY", std::to_string(entity)}, {"AUTO_SQL", "T"}});
  tRef<tVFieldsDescr> columns(new tVFieldsDescr(model.Get(), nullptr, viewId));
  const int32_t column = columns->Append();
  ASSERT_GT(column, 0);
  tRef<tDescriptor> row(columns->GetItem(column));
  for (const auto& [name, value] : model_rows::tValues{
           {"I_FIELD", "2500"}, {"I_ENTITY", std::to_string(entity)}, {"NAME", "A"}, {"NUMBER", "1"}})
    ASSERT_TRUE(put_field_text(row.Get(), name, value.c_str())) << name;
  row->Flush();
  tRef<tOdbcCodeObjectList> list(object_list({{"V_A", "SELECT built FROM t"}}));
  compare_views(model.Get(), list.Get(), Args(true, "%"));
  EXPECT_EQ(node_lines(*root),
            (std::vector<std::string>{"View|V_A|2|" + std::to_string(viewId) +
                                      "|CODE|SELECT COMPARED FROM T|SELECT BUILT FROM T|"}));
}

// A failing normalising template leaves both texts as they were before it and is noted once per
// template and kind: its partial echo would otherwise turn into a difference.
class CodeObjectCompareFailingTest : public CodeObjectCompareTest {
 protected:
  // A system whose set has no comparison templates of its own for these.
  const char* Dbms() const override { return "FIREBIRD"; }
  void PrepareData() override {
    for (const char* object : {"PROCEDURE", "VIEW"})
      model_test::append_row(dataFolder + "/ddl",
                             {{"DBMS", "FIREBIRD"},
                              {"OBJECT", object},
                              {"TYPE", "COMPARE"},
                              {"PROPERTY", "CODE"},
                              {"ACTION", "0"},
                              {"CODE", "_echo \"half\"\nset ::_database_value half\nerror \"no form\""}});
  }
};

TEST_F(CodeObjectCompareFailingTest, AFailingCompareTemplateKeepsTheTexts) {
  tSyncProblems problems(model.Get());
  AddObject(model->GetProceduresDescr(), {{"NAME", "P_A"}, {"ACTION", "C"}, {"CODE", "BEGIN END"}});
  const int32_t changed =
      AddObject(model->GetProceduresDescr(), {{"NAME", "P_B"}, {"ACTION", "C"}, {"CODE", "BEGIN END"}});
  const int32_t view =
      AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_A"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}});
  tRef<tOdbcCodeObjectList> procedures(object_list({{"P_A", "BEGIN END"}, {"P_B", "BEGIN SELECT 1; END"}}));
  tRef<tOdbcCodeObjectList> views(object_list({{"V_A", "SELECT 2"}}));
  compare_procedures(model.Get(), procedures.Get(), Args(true, "%"));
  compare_views(model.Get(), views.Get(), Args(true, "%"));
  EXPECT_EQ(node_lines(*root),
            (std::vector<std::string>{
                "Procedure|P_B|2|" + std::to_string(changed) + "|CODE|BEGIN END|BEGIN SELECT 1; END|",
                "View|V_A|2|" + std::to_string(view) + "|CODE|SELECT 1|SELECT 2|"}));
  ASSERT_EQ(problems.Lines().size(), 2u);
  EXPECT_EQ(problems.FailureCount(), 3);
}

// On MariaDB: the model's own script creates its view and procedure; the comparison finds them
// as the model has them, and finds what was changed behind its back.
class CodeObjectCompareMariaTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    server_model::tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    previousEngine = set_template_engine(&Engine());
    previousSource = view_statement_source();
    install_log_view_statement_source();
  }
  void TearDown() override {
    set_view_statement_source(previousSource);
    set_template_engine(previousEngine);
    server_model::tServerModelTest::TearDown();
  }

  // Customers with a built view over two of its columns and a procedure of typed code.
  void BuildShop() {
    const server_model::tBaseTypes& types = Types();
    customers = Entity("Customers");
    const int32_t id = Field(customers, "CustomerId", types.integer);
    Key(customers, id);
    const int32_t name = Field(customers, "Name", types.varchar, 40);
    const std::string entity = std::to_string(customers);
    viewId = AddView(
        "V_CUSTOMERS", customers, {},
        {{{"I_FIELD", std::to_string(id)}, {"I_ENTITY", entity}, {"NAME", "CustomerId"}, {"NUMBER", "1"}},
         {{"I_FIELD", std::to_string(name)}, {"I_ENTITY", entity}, {"NAME", "Name"}, {"NUMBER", "2"}}});
    procedureId = AddObject(model->GetProceduresDescr(),
                            {{"NAME", "P_COUNT"},
                             {"ACTION", "C"},
                             {"CODE",
                              "CREATE PROCEDURE P_COUNT()\nBEGIN\n  -- how many there are\n"
                              "  SELECT COUNT(*) FROM Customers;\nEND"}});
  }
  std::vector<std::string> Compare() {
    tModelSyncTemplates templates(model.Get());
    tRef<tOdbcSync> root(new tOdbcSync(&templates));
    double counter = 0;
    model->CompareProcedures(odbc_object(), "maria", "%", true, root.Get(), counter, 2, false);
    model->CompareViews(odbc_object(), "maria", "%", true, root.Get(), counter, 2, false);
    EXPECT_EQ(counter, 2);
    return node_lines(*root);
  }

  int32_t customers = 0;
  int32_t viewId = 0;
  int32_t procedureId = 0;
  tViewStatementSource* previousSource = nullptr;
  tTemplateEngine* previousEngine = nullptr;
};

TEST_F(CodeObjectCompareMariaTest, TheModelsOwnViewAndProcedureAndTheChangedOnes) {
  BuildShop();
  std::string error;
  const std::string script = Script("sync_code_objects", kCrDBCreate, error);
  ASSERT_TRUE(error.empty()) << error;
  for (const char* statement : {"CREATE VIEW `V_CUSTOMERS`", "CREATE PROCEDURE P_COUNT()"})
    EXPECT_NE(script.find(statement), std::string::npos) << statement << "\n" << script;
  std::string skip;
  if (!RunOnServer("sync_code_objects", script, skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  EXPECT_EQ(Compare(), std::vector<std::string>{});

  // The same texts with other blanks, letter case and comments.
  ASSERT_TRUE(MariaRun(
      "CREATE OR REPLACE VIEW V_CUSTOMERS AS select customerid ,\n\tname /* both */ from Customers\n;\n"
      "DROP PROCEDURE P_COUNT\n;\n"
      "create procedure `P_COUNT` ( )\nbegin\n  select count(*)\n    from Customers; -- other note\nend"))
      << odbc_object()->LastError.Str();
  EXPECT_EQ(Compare(), std::vector<std::string>{});

  // A view body and a procedure changed, a function added.
  ASSERT_TRUE(
      MariaRun("CREATE OR REPLACE VIEW V_CUSTOMERS AS SELECT CustomerId FROM Customers\n;\n"
               "DROP PROCEDURE P_COUNT\n;\n"
               "CREATE PROCEDURE P_COUNT()\nBEGIN\n  SELECT COUNT(*) + 1 FROM Customers;\nEND\n;\n"
               "CREATE FUNCTION F_TWO() RETURNS INT RETURN 2"))
      << odbc_object()->LastError.Str();
  const std::vector<std::string> nodes = Compare();
  ASSERT_EQ(nodes.size(), 3u) << ::testing::PrintToString(nodes);
  EXPECT_EQ(nodes[0],
            "Procedure|P_COUNT|2|" + std::to_string(procedureId) +
                "|CODE|CREATE PROCEDURE P_COUNT()\nBEGIN\n  \n  SELECT COUNT(*) FROM CUSTOMERS;\nEND|"
                "CREATE PROCEDURE `P_COUNT`()\nBEGIN\n  SELECT COUNT(*) + 1 FROM CUSTOMERS;\nEND|")
      << nodes[0];
  EXPECT_EQ(nodes[1], "Function|F_TWO|1|0||||");
  // Both texts in the one form the comparison takes: no schema or table qualifiers, no quotes.
  EXPECT_EQ(nodes[2], "View|V_CUSTOMERS|2|" + std::to_string(viewId) +
                          "|CODE|SELECT CUSTOMERID, NAME FROM CUSTOMERS|SELECT CUSTOMERID FROM CUSTOMERS|")
      << nodes[2];
}

// Hand-written views as a designer types them, made on the server from the model's own text: the
// server stores each with its schema, table qualifiers, quotes, aliases and parentheses of its
// own, and none of them differs; a changed condition still does.
TEST_F(CodeObjectCompareMariaTest, HandWrittenViewsAreTheServersOwn) {
  const server_model::tBaseTypes& types = Types();
  customers = Entity("Customers");
  Key(customers, Field(customers, "CustomerId", types.integer));
  Field(customers, "Name", types.varchar, 40);
  const int32_t orders = Entity("Orders");
  Key(orders, Field(orders, "OrderId", types.integer));
  Field(orders, "CustomerId", types.integer);
  struct tView {
    const char* name;
    const char* text;
  };
  const std::vector<tView> views = {
      {"V_PLAIN", "SELECT CustomerId, Name FROM Customers WHERE Name <> 'x'"},
      {"V_ALIASED", "select c.CustomerId as Id, upper(c.Name) AS Name from Customers c"},
      {"V_JOINED",
       "SELECT o.OrderId, c.Name FROM Orders o INNER JOIN Customers c ON o.CustomerId = c.CustomerId "
       "WHERE o.OrderId > 10 -- recent"},
      {"V_LEFT",
       "SELECT Orders.OrderId FROM Orders LEFT OUTER JOIN Customers ON (Orders.CustomerId = "
       "Customers.CustomerId)"},
  };
  std::vector<int32_t> ids;
  for (const tView& view : views)
    ids.push_back(
        AddObject(model->GetLogViewsDescr(), {{"V_NAME", view.name}, {"AUTO_SQL", "F"}, {"SQL", view.text}}));
  std::string error;
  const std::string script = Script("sync_hand_views", kCrDBCreate, error);
  ASSERT_TRUE(error.empty()) << error;
  std::string skip;
  if (!RunOnServer("sync_hand_views", script, skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  tModelSyncTemplates templates(model.Get());
  tRef<tOdbcSync> root(new tOdbcSync(&templates));
  double counter = 0;
  model->CompareViews(odbc_object(), "maria", "%", true, root.Get(), counter, 2, false);
  EXPECT_EQ(node_lines(*root), std::vector<std::string>{}) << script;

  ASSERT_TRUE(
      MariaRun("CREATE OR REPLACE VIEW V_PLAIN AS SELECT CustomerId, Name FROM Customers WHERE Name <> 'y'"))
      << odbc_object()->LastError.Str();
  root.Reset(new tOdbcSync(&templates));
  model->CompareViews(odbc_object(), "maria", "%", true, root.Get(), counter, 2, false);
  EXPECT_EQ(node_lines(*root),
            std::vector<std::string>{"View|V_PLAIN|2|" + std::to_string(ids[0]) +
                                     "|CODE|SELECT CUSTOMERID, NAME FROM CUSTOMERS WHERE NAME <> 'X'|"
                                     "SELECT CUSTOMERID, NAME FROM CUSTOMERS WHERE NAME <> 'Y'|"});
}

}  // namespace

}  // namespace procedure_view_compare_test
