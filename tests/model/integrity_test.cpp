// The integrity checks of an entity: fields, the relationships it is the parent of, indexes and
// alternate keys, and logical views; each finding is one report through the model agent.

#include "model/integrity.h"

#include <string>
#include <vector>

#include "tests/model/path_test_support.h"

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
