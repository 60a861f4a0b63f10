// The integrity checks of an entity: fields, the relationships it is the parent of, indexes and
// alternate keys, and logical views; each finding is one report through the model agent.

#include "model/integrity.h"

#include <string>
#include <vector>

#include "tests/model/path_test_support.h"

namespace integrity_test {

namespace {

using path_test::append_values;

constexpr int32_t kFields = 2;
constexpr int32_t kRelations = 3;
constexpr int32_t kIndexes = 5;
constexpr int32_t kMembers = 6;
constexpr int32_t kViews = 7;
constexpr int32_t kViewFields = 8;
constexpr int32_t kLinks = 10;
constexpr int32_t kAlternates = 19;

class IntegrityTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    // Whether a rule is declarable follows the system's trigger elements: the tests give the
    // elements they need, so the shipped ones of the model's system go first.
    model_test::delete_rows(dataFolder + "/ddtrgelm", "DB", {"ORACLE"});
    if (HasFatalFailure()) return;
    CreateModel("Shop", "ORACLE");
  }
  void Add(int32_t table, const std::vector<std::pair<const char*, std::string>>& values) {
    append_values(model->GetDataDict()->GetTable(table)->GetDescr(), values);
  }
  void AddEntity(int32_t id, const std::string& name, const std::string& title = "",
                 const std::string& dbms = "") {
    Add(1, {{"IDENTIFIER", std::to_string(id)},
            {"NAME", name},
            {"TITLE", title.empty() ? name : title},
            {"DBMS", dbms}});
  }
  void AddField(int32_t entity, int32_t id, const std::string& name,
                std::vector<std::pair<const char*, std::string>> more = {}) {
    more.push_back({"IDENTIFIER", std::to_string(id)});
    more.push_back({"I_ENTITY", std::to_string(entity)});
    more.push_back({"NAME", name});
    more.push_back({"NUMBER", std::to_string(id % 1000)});
    Add(kFields, more);
  }
  void AddIndex(int32_t entity, int32_t id, const std::string& name, const std::string& key,
                std::vector<std::pair<const char*, std::string>> more = {}) {
    more.push_back({"IDENTIFIER", std::to_string(id)});
    more.push_back({"I_ENTITY", std::to_string(entity)});
    more.push_back({"NAME", name});
    more.push_back({"INDEX_KEY", key});
    more.push_back({"NUMBER", std::to_string(id % 1000)});
    Add(kIndexes, more);
  }
  void AddMember(int32_t index, int32_t field, int32_t number) {
    Add(kMembers, {{"I_INDEX", std::to_string(index)},
                   {"I_FIELD", std::to_string(field)},
                   {"NUMBER", std::to_string(number)}});
  }
  // The reports since the last call, as "number:name:text[:text]".
  std::vector<std::string> Reports() {
    std::vector<std::string> reports = agent->reports;
    agent->reports.clear();
    return reports;
  }
};

TEST_F(IntegrityTest, FieldChecksFindEmptyEntitiesDuplicatesCountersAndObjectKeys) {
  AddEntity(1, "EMPTY");
  EXPECT_EQ(model->CheckEntityFields(1), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30602:EMPTY:"}));

  AddEntity(2, "ORDERS");
  AddField(2, 2001, "ORDER_ID", {{"COUNTER", "T"}});
  AddField(2, 2002, "Order_Id", {{"COUNTER", "T"}});
  AddField(2, 2003, "TOTAL", {{"COUNTER", "T"}, {"P_KEY", "T"}, {"IS_OBJECT", "T"}});
  AddField(2, 2004, "NOTE", {{"P_KEY", "T"}, {"IS_OBJECT", "T"}, {"PK_O_ATTR", "A1"}});
  EXPECT_EQ(model->CheckEntityFields(2), kIntegrityErrors);
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0], "30720:ORDERS:");
  EXPECT_EQ(reports[1], "30738:ORDERS:TOTAL");
  EXPECT_EQ(reports[2].rfind("30601:ORDERS:", 0), 0u);

  AddEntity(3, "GOOD");
  AddField(3, 3001, "ID");
  EXPECT_EQ(model->CheckEntityFields(3), kIntegrityClean);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(IntegrityTest, AVfpEntityNeedsATitleThatIsAnIdentifier) {
  AddEntity(4, "T4", "4 Wheels", "VFP");
  AddField(4, 4001, "ID");
  AddEntity(5, "T5", "Four Wheels", "VFP");
  AddField(5, 5001, "ID");
  EXPECT_EQ(model->CheckEntityFields(4), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30718:4 Wheels:"}));
  EXPECT_EQ(model->CheckEntityFields(5), kIntegrityClean);
}

TEST_F(IntegrityTest, RelationshipChecksOfTheParent) {
  AddEntity(1, "CUSTOMER");
  AddEntity(2, "ORDERS");
  AddField(2, 2001, "CUST_ID", {{"NULL", "T"}});
  AddField(2, 2002, "CUST_NO", {{"NULL", "F"}});
  // Not normalised, no join text: a warning only in a SQL model.
  Add(kRelations, {{"IDENTIFIER", "10"},
                   {"TITLE", "places"},
                   {"I_PARENT", "1"},
                   {"I_CHILD", "2"},
                   {"NORMAL", "F"},
                   {"DECLARE_FK", "N"}});
  EXPECT_EQ(model->CheckEntityRelations(1), kIntegrityWarnings);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30717:places:"}));

  // Set null on delete and update, over one nullable and one non-nullable key field: one line.
  Add(kRelations, {{"IDENTIFIER", "11"},
                   {"TITLE", "owns"},
                   {"I_PARENT", "1"},
                   {"I_CHILD", "2"},
                   {"E_DEL_RULE", "N"},
                   {"E_UPD_RULE", "N"},
                   {"DECLARE_FK", "N"}});
  Add(kLinks, {{"I_RELATION", "11"}, {"I_FIELD", "2001"}});
  Add(kLinks, {{"I_RELATION", "11"}, {"I_FIELD", "2002"}});
  Add(kLinks, {{"I_RELATION", "11"}, {"I_FIELD", "9999"}});  // a link without its field
  // A declared foreign key whose cascade has no declarative element.
  Add(kRelations, {{"IDENTIFIER", "12"},
                   {"TITLE", "bills"},
                   {"I_PARENT", "1"},
                   {"I_CHILD", "2"},
                   {"E_DEL_RULE", "C"},
                   {"E_UPD_RULE", "R"},
                   {"DECLARE_FK", "Y"}});
  Add(kRelations, {{"IDENTIFIER", "13"},
                   {"TITLE", "keeps"},
                   {"I_PARENT", "1"},
                   {"I_CHILD", "2"},
                   {"E_DEL_RULE", "R"},
                   {"E_UPD_RULE", "I"},
                   {"DECLARE_FK", "Y"}});
  EXPECT_EQ(model->CheckEntityRelations(1), kIntegrityErrors);
  EXPECT_EQ(Reports(),
            (std::vector<std::string>{"30717:places:", "30719:owns:CUSTOMER:ORDERS", "30739:bills:"}));
  EXPECT_EQ(model->CheckEntityRelations(2), kIntegrityClean);  // the child's turn finds nothing

  // A declarative element makes the cascade declarable.
  path_test::append_values(
      tDataDict::GetSharedTable(kSharedTrgElm),
      {{"IDENTIFIER", "1003"}, {"DB", "ORACLE"}, {"T_ELEMENT", "3"}, {"DECLARATIV", "T"}});
  EXPECT_TRUE(model->CanDeclareRule(0, 'C'));
  EXPECT_FALSE(model->CanDeclareRule(2, 'C'));
  EXPECT_TRUE(model->CanDeclareRule(2, 'I'));
}

TEST_F(IntegrityTest, EmptyRelationshipKeysCountInXBaseModels) {
  CreateModel("Free", "VFP");
  AddEntity(1, "CUSTOMER", "CUSTOMER", "VFP");
  Add(kRelations, {{"IDENTIFIER", "10"},
                   {"TITLE", "places"},
                   {"I_PARENT", "1"},
                   {"I_CHILD", "1"},
                   {"NORMAL", "F"},
                   {"DECLARE_FK", "N"},
                   {"SQL_JOIN", "a = b"}});
  EXPECT_EQ(model->CheckEntityRelations(1), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30711:Child:places", "30711:Parent:places"}));
}

TEST_F(IntegrityTest, IndexKeysThatBeginAnotherAreRedundantOrMayBe) {
  AddEntity(1, "CUSTOMER");
  AddField(1, 1001, "CUSTNO");
  AddField(1, 1002, "NAME");
  AddIndex(1, 101, "BY_NO", "CUSTNO");
  AddIndex(1, 102, "BY_NO_NAME", "CUSTNO+NAME");
  AddMember(101, 1001, 1);
  AddMember(102, 1001, 1);
  AddMember(102, 1002, 2);
  EXPECT_EQ(model->CheckEntityIndexes(1, true), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30604:CUSTOMER:BY_NO:BY_NO_NAME"}));
  EXPECT_EQ(model->CheckEntityIndexes(1, false), kIntegrityWarnings);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30610:CUSTOMER:BY_NO:BY_NO_NAME"}));

  AddEntity(2, "ITEMS");
  AddIndex(2, 201, "PLAIN", "CUSTNO");
  AddIndex(2, 202, "UNIQUE", "CUSTNO+NAME", {{"TYPE", "U"}});
  EXPECT_EQ(model->CheckEntityIndexes(2, true), kIntegrityWarnings);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30605:ITEMS:PLAIN:UNIQUE"}));

  AddEntity(3, "SWAPPED");
  AddIndex(3, 301, "PLAIN", "CUSTNO+NAME");
  AddIndex(3, 302, "UNIQUE", "CUSTNO", {{"TYPE", "U"}});
  AddIndex(3, 303, "NOKEY", "");
  AddIndex(3, 304, "CL1", "A", {{"CLUSTER", "T"}});
  Add(kAlternates, {{"IDENTIFIER", "1"}, {"I_ENTITY", "3"}, {"NAME", "AK1"}, {"CLUSTER", "T"}});
  EXPECT_EQ(model->CheckEntityIndexes(3, true), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30607:SWAPPED:NOKEY", "30734:SWAPPED:"}));
}

TEST_F(IntegrityTest, XBaseIndexNamesAndTags) {
  CreateModel("Free", "VFP");
  AddEntity(1, "T1", "T1", "VFP");
  AddIndex(1, 101, "IDX", "A");
  AddIndex(1, 102, "IDX", "B", {{"TAG", "T1"}});
  AddIndex(1, 103, "TWICE", "C");
  AddIndex(1, 104, "twice", "D");
  EXPECT_EQ(model->CheckEntityIndexes(1, true), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30700:T1:IDX", "30603:T1:TWICE"}));
  AddEntity(2, "T2", "T2", "CLIPPER");
  AddIndex(2, 201, "IDX", "A", {{"TAG", "T1"}});
  EXPECT_EQ(model->CheckEntityIndexes(2, true), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30710:T2:IDX.T1"}));
}

TEST_F(IntegrityTest, ViewChecksSkipHandWrittenViews) {
  AddEntity(1, "ORDERS");
  Add(kViews, {{"IDENTIFIER", "1"}, {"I_ENTITY", "1"}, {"V_NAME", "V_EMPTY"}});
  Add(kViews, {{"IDENTIFIER", "2"}, {"I_ENTITY", "1"}, {"V_NAME", "V_HAND"}, {"AUTO_SQL", "F"}});
  Add(kViews, {{"IDENTIFIER", "3"}, {"I_ENTITY", "1"}, {"V_NAME", "V_ITEMS"}});
  Add(kViewFields, {{"IDENTIFIER", "31"}, {"I_VIEW", "3"}, {"NAME", "TOTAL"}, {"NUMBER", "1"}});
  Add(kViewFields,
      {{"IDENTIFIER", "32"}, {"I_VIEW", "3"}, {"NAME", "total"}, {"NUMBER", "2"}, {"EXPR", "a+b"}});
  Add(kViewFields, {{"IDENTIFIER", "33"}, {"I_VIEW", "3"}, {"NAME", "HIDDEN"}, {"I_FIELD", "5"}});
  EXPECT_EQ(model->CheckEntityViews(1), kIntegrityErrors);
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0], "30716:ORDERS:V_EMPTY");
  EXPECT_EQ(reports[1], "30713:ORDERS:V_ITEMS:TOTAL");
  EXPECT_EQ(reports[2].rfind("30608:ORDERS:V_ITEMS:", 0), 0u);
}

TEST(KeyIdentifiersTest, KeepsTheIdentifiersThatAreNoFunctions) {
  const std::pair<const char*, const char*> cases[] = {
      {"UPPER(NAME)+STR(ID,5)", "NAME ID  "},
      {"CUSTNO", "CUSTNO "},
      {"CUSTNO+NAME", "CUSTNO NAME "},
      {"", " "},
      {"DTOS(D)", "D  "},
  };
  for (const auto& [key, expected] : cases)
    EXPECT_EQ(std::string(key_identifiers(key).Str()), expected) << key;
}

}  // namespace

namespace {

constexpr int32_t kConnectionsTable = 13;
constexpr int32_t kChecksTable = 15;
constexpr int32_t kProceduresTable = 17;
constexpr int32_t kConstraintsTable = 20;
constexpr int32_t kContainersTable = 24;
constexpr int32_t kObjectTypesTable = 25;
constexpr int32_t kObjectElementsTable = 26;

class ModelIntegrityTest : public IntegrityTest {
 protected:
  // Sets a one-letter column of the model DBMS's definition row.
  void SetDbmsFlag(const char* column, const char* value) {
    tTableDescr* dbms = tDataDict::GetSharedTable(kSharedDbms);
    const std::string wanted = model->GetSetting("DBMS").Str();
    for (int32_t record = dbms->First(); record > 0; record = dbms->Skip(record, 1)) {
      tRef<tDescriptor> row(dbms->GetItem(record));
      if (std::string(field_text(row.Get(), "DB").Str()) != wanted) continue;
      ASSERT_TRUE(put_field_text(row.Get(), column, value)) << column;
      row->Flush();
    }
    dbms->Flush();
  }
};

TEST_F(ModelIntegrityTest, ConstraintRunsGiveOneLineAndOnlyTheFirstRowsCodeCounts) {
  AddEntity(1, "ORDERS");
  AddEntity(2, "LINES");
  SetDbmsFlag("CST_U_TAB", "T");
  Add(kConstraintsTable, {{"IDENTIFIER", "1"}, {"I_ENTITY", "1"}, {"NAME", "PK_ORDERS"}, {"CODE", "x"}});
  Add(kConstraintsTable, {{"IDENTIFIER", "2"}, {"I_ENTITY", "1"}, {"NAME", "pk_orders"}});
  Add(kConstraintsTable, {{"IDENTIFIER", "3"}, {"I_ENTITY", "1"}, {"NAME", "PK_Orders"}, {"CODE", "x"}});
  Add(kConstraintsTable, {{"IDENTIFIER", "4"}, {"I_ENTITY", "2"}, {"NAME", "PK_ORDERS"}});
  EXPECT_EQ(model->CheckConstraintNames(), kIntegrityErrors);
  // The run in ORDERS names its second row as stored; LINES' own constraint has no code.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30726:pk_orders:ORDERS", "30724:PK_ORDERS:"}));
  SetDbmsFlag("CST_U_TAB", "F");
  EXPECT_EQ(model->CheckConstraintNames(), kIntegrityErrors);
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("30727:", 0), 0u);
}

TEST_F(ModelIntegrityTest, IndexRelationshipAndTriggerNamesFollowTheDbmsFlags) {
  AddEntity(1, "ORDERS");
  AddIndex(1, 101, "BY_NO", "NO", {{"P_INDEX", "T"}});
  AddIndex(1, 102, "by_no", "NO2");
  SetDbmsFlag("IND_U_TAB", "T");
  SetDbmsFlag("PK_IS_CONS", "T");
  EXPECT_EQ(model->CheckIndexNames(), kIntegrityClean);
  SetDbmsFlag("PK_IS_CONS", "F");
  EXPECT_EQ(model->CheckIndexNames(), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30603:ORDERS:BY_NO"}));

  Add(kRelations, {{"IDENTIFIER", "10"}, {"NAME", "R1"}, {"I_PARENT", "1"}, {"I_CHILD", "1"}});
  Add(kRelations, {{"IDENTIFIER", "11"}, {"NAME", "r1"}, {"I_PARENT", "1"}, {"I_CHILD", "1"}});
  SetDbmsFlag("REL_U", "F");
  EXPECT_EQ(model->CheckRelationNames(), kIntegrityClean);
  SetDbmsFlag("REL_U", "T");
  EXPECT_EQ(model->CheckRelationNames(), kIntegrityErrors);
  const std::vector<std::string> relationReports = Reports();
  ASSERT_EQ(relationReports.size(), 1u);
  EXPECT_EQ(relationReports[0].rfind("30733:", 0), 0u);

  Add(16, {{"IDENTIFIER", "1"}, {"I_ENTITY", "1"}, {"NAME", "T_INS"}});
  Add(16, {{"IDENTIFIER", "2"}, {"I_ENTITY", "1"}, {"NAME", "T_INS"}});
  EXPECT_EQ(model->CheckTriggerNames(), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30731:T_INS:"}));
}

TEST_F(ModelIntegrityTest, CodeChecksAndAlternateKeys) {
  Add(kChecksTable, {{"IDENTIFIER", "1"}, {"TYPE", "D"}, {"NAME", "NO_DEFAULT"}});
  Add(kChecksTable, {{"IDENTIFIER", "2"}, {"TYPE", "C"}, {"NAME", "NO_RULE"}});
  Add(kChecksTable, {{"IDENTIFIER", "3"}, {"TYPE", "C"}, {"NAME", "RULE"}, {"CODE", "x > 0"}});
  Add(kProceduresTable, {{"IDENTIFIER", "1"}, {"NAME", "P_EMPTY"}, {"ACTION", "C"}});
  Add(kProceduresTable, {{"IDENTIFIER", "2"}, {"NAME", "P_TEMPLATE"}, {"ACTION", "T"}});
  EXPECT_EQ(model->CheckDefaultsCode(), kIntegrityErrors);
  EXPECT_EQ(model->CheckRulesCode(), kIntegrityErrors);
  EXPECT_EQ(model->CheckProceduresCode(), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30721:NO_DEFAULT:", "30722:NO_RULE:", "30723:P_EMPTY:"}));
  Add(kAlternates, {{"IDENTIFIER", "1"}, {"I_ENTITY", "1"}, {"NAME", "AK_A"}});
  Add(kAlternates, {{"IDENTIFIER", "2"}, {"I_ENTITY", "1"}, {"NAME", "AK_B"}, {"COL_LIST", "A,B"}});
  EXPECT_EQ(model->CheckAlternateKeys(), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30725:AK_A:"}));

  CreateModel("Free", "VFP");  // not a SQL system: defaults are not checked, rules are
  Add(kChecksTable, {{"IDENTIFIER", "1"}, {"TYPE", "D"}, {"NAME", "NO_DEFAULT"}});
  Add(kChecksTable, {{"IDENTIFIER", "2"}, {"TYPE", "C"}, {"NAME", "NO_RULE"}});
  EXPECT_EQ(model->CheckDefaultsCode(), kIntegrityClean);
  EXPECT_EQ(model->CheckRulesCode(), kIntegrityErrors);
}

TEST_F(ModelIntegrityTest, ConnectionsAreUniquePerContainerAndMethodsNeedASpec) {
  Add(kContainersTable, {{"IDENTIFIER", "1"}, {"NAME", "SALES_DB"}});
  Add(kContainersTable, {{"IDENTIFIER", "2"}, {"NAME", "STOCK_DB"}});
  Add(kConnectionsTable, {{"IDENTIFIER", "1"}, {"CON_NAME", "SALES"}, {"I_DBC", "1"}});
  Add(kConnectionsTable, {{"IDENTIFIER", "2"}, {"CON_NAME", "sales"}, {"I_DBC", "1"}});
  Add(kConnectionsTable, {{"IDENTIFIER", "3"}, {"CON_NAME", "SALES"}, {"I_DBC", "2"}});
  EXPECT_EQ(model->CheckConnections(), kIntegrityErrors);
  const std::vector<std::string> reports = Reports();
  // Each spelling in its container is a pair of its own.
  EXPECT_EQ(reports, (std::vector<std::string>{"30735:SALES:SALES_DB", "30735:sales:SALES_DB"}));

  Add(kObjectTypesTable, {{"IDENTIFIER", "1"}, {"NAME", "ADDRESS"}, {"OBJ_TYPE", "O"}});
  Add(kObjectTypesTable, {{"IDENTIFIER", "2"}, {"NAME", "LIST"}, {"OBJ_TYPE", "A"}});
  Add(kObjectElementsTable, {{"IDENTIFIER", "1"}, {"I_OBJECT", "1"}, {"NAME", "FORMAT"}, {"ELEM_TYPE", "F"}});
  Add(kObjectElementsTable, {{"IDENTIFIER", "2"}, {"I_OBJECT", "1"}, {"NAME", "STREET"}, {"ELEM_TYPE", "A"}});
  Add(kObjectElementsTable, {{"IDENTIFIER", "3"}, {"I_OBJECT", "2"}, {"NAME", "COUNT"}, {"ELEM_TYPE", "P"}});
  EXPECT_EQ(model->CheckDataObjectTypes(), kIntegrityErrors);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"30737:ADDRESS:FORMAT"}));
}

}  // namespace

}  // namespace integrity_test
