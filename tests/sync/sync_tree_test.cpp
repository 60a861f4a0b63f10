// The synchronisation tree: which additions reuse a node, how a node's implementation level follows
// the DDL templates, the table node's own rule, the default actions and the dump, over a table of
// templates of the test's own; and the model's templates read from a MYSQL 5 model.

#include "sync/sync_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "gui/text/res_module.h"
#include "sync/sync_session.h"
#include "tests/support/test_paths.h"
#include "tests/sync/sync_compare_fixture.h"

namespace sync_tree_test {

namespace {

// Templates keyed by (object, type, property): the ACTION number and the code.
class tFakeTemplates : public tSyncTemplates {
 public:
  struct tRow {
    int32_t action;
    std::string code;
  };
  using tKey = std::tuple<std::string, std::string, std::string>;

  void Put(const std::string& object, const std::string& type, const std::string& property, int32_t action,
           const std::string& code = "") {
    rows[{object, type, property}] = {action, code};
  }

  bool Exists(const tStr& object, const tStr& type, const tStr& property) override {
    return rows.count(Key(object, type, property)) > 0;
  }
  int32_t Action(const tStr& object, const tStr& type, const tStr& property) override {
    auto found = rows.find(Key(object, type, property));
    return found == rows.end() ? 0 : found->second.action;
  }
  tTmpStr Code(const tStr& object, const tStr& type, const tStr& property) override {
    auto found = rows.find(Key(object, type, property));
    return found == rows.end() ? tTmpStr() : tTmpStr(tString(found->second.code.c_str()));
  }

  std::map<tKey, tRow> rows;

 private:
  static tKey Key(const tStr& object, const tStr& type, const tStr& property) {
    return {object.Str(), type.Str(), property.Str()};
  }
};

class SyncTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tResModule::Get().SetLibrary(test_resource_library())); }

  // The root of a test, released at its end.
  tOdbcSync* Root() {
    if (!root_) {
      root_ = new tOdbcSync(&templates);
      root_->AddRef();
    }
    return root_;
  }
  void TearDown() override {
    if (root_ != nullptr) root_->Release();
  }

  tFakeTemplates templates;

 private:
  tOdbcSync* root_ = nullptr;
};

// One addition to the root's list (plain nodes) or to a table node (members).
struct tAddition {
  std::string kind;
  std::string name;
  int32_t status;
  int32_t objectId = 0;
  std::string property = "";
  std::string modelValue = "";
  std::string databaseValue = "";
  std::string databaseName = "";
};

tSyncObject* add(tSyncCollect* list, const tAddition& a) {
  return list->FindOrAdd(a.kind.c_str(), a.name.c_str(), a.status, a.objectId, a.property.c_str(),
                         a.modelValue.c_str(), a.databaseValue.c_str(), a.databaseName.c_str());
}

std::string dump(tOdbcSync* root) {
  return tString(root->Dump()).Str();
}

TEST_F(SyncTreeTest, AdditionsReuseANodeOnlyForADifferenceOfTheSameKindAndName) {
  struct tCase {
    const char* what;
    std::vector<tAddition> additions;
    const char* dump;
  };
  const std::vector<tCase> cases = {
      {"two additions not in the database make two nodes",
       {{"Domain", "D1", NotInDb, 7}, {"Domain", "D1", NotInDb, 7}},
       "Domain \"D1\" NotInDb impl=0\nDomain \"D1\" NotInDb impl=0\n"},
      {"two additions not in the model make two nodes",
       {{"Rule", "R", NotInModel}, {"Rule", "R", NotInModel}},
       "Rule \"R\" NotInModel impl=0\nRule \"R\" NotInModel impl=0\n"},
      {"two equal additions make two nodes",
       {{"Rule", "R", SameInDb}, {"Rule", "R", SameInDb}},
       "Rule \"R\" SameInDb impl=0\nRule \"R\" SameInDb impl=0\n"},
      {"a difference after an equal addition reuses the node and turns it into a difference",
       {{"Domain", "D1", SameInDb, 3}, {"Domain", "D1", DiffersInDb, 3, "D_TYPE", "INT", "BIGINT"}},
       "Domain \"D1\" DiffersInDb impl=0\n  . D_TYPE model=\"INT\" db=\"BIGINT\"\n"},
      {"a difference after a missing addition reuses the node, which stays missing",
       {{"Domain", "D1", NotInDb, 3}, {"Domain", "D1", DiffersInDb, 3, "D_LEN", "10", "12"}},
       "Domain \"D1\" NotInDb impl=0\n  . D_LEN model=\"10\" db=\"12\"\n"},
      {"differences gather on the first node in the order they came",
       {{"Domain", "D1", DiffersInDb, 3, "D_TYPE", "A", "B"},
        {"Domain", "D1", DiffersInDb, 3, "D_LEN", "1", "2"},
        {"Domain", "D1", DiffersInDb, 3, "D_DEC", "3", "4"}},
       "Domain \"D1\" DiffersInDb impl=0\n  . D_TYPE model=\"A\" db=\"B\"\n  . D_LEN model=\"1\" db=\"2\"\n"
       "  . D_DEC model=\"3\" db=\"4\"\n"},
      {"a later equal addition does not take a difference back",
       {{"Domain", "D1", DiffersInDb, 3, "D_TYPE", "A", "B"}, {"Domain", "D1", SameInDb, 3}},
       "Domain \"D1\" DiffersInDb impl=0\n  . D_TYPE model=\"A\" db=\"B\"\nDomain \"D1\" SameInDb impl=0\n"},
      {"names that differ in case are different names",
       {{"Domain", "Orders", SameInDb}, {"Domain", "ORDERS", DiffersInDb, 0, "D_TYPE", "A", "B"}},
       "Domain \"Orders\" SameInDb impl=0\nDomain \"ORDERS\" DiffersInDb impl=0\n  . D_TYPE model=\"A\" "
       "db=\"B\"\n"},
      {"a name with surrounding blanks is the name without them",
       {{"Domain", "Orders", SameInDb}, {"Domain", "  Orders ", DiffersInDb, 0, "D_TYPE", "A", "B"}},
       "Domain \"Orders\" DiffersInDb impl=0\n  . D_TYPE model=\"A\" db=\"B\"\n"},
      {"a kind with surrounding blanks is the kind without them",
       {{" Domain ", " Orders", SameInDb}, {"Domain", "Orders", DiffersInDb, 0, "D_TYPE", "A", "B"}},
       "Domain \"Orders\" DiffersInDb impl=0\n  . D_TYPE model=\"A\" db=\"B\"\n"},
      {"the same name of another kind is another node",
       {{"Rule", "X", SameInDb}, {"Default", "X", DiffersInDb, 0, "RULE_EXP", "1", "2"}},
       "Rule \"X\" SameInDb impl=0\nDefault \"X\" DiffersInDb impl=0\n  . RULE_EXP model=\"1\" db=\"2\"\n"},
      {"values are trimmed, an empty property adds no entry",
       {{"Domain", "D", DiffersInDb, 0, "  D_TYPE ", " INT  ", "  BIGINT"},
        {"Domain", "D", DiffersInDb, 0, "  "}},
       "Domain \"D\" DiffersInDb impl=0\n  . D_TYPE model=\"INT\" db=\"BIGINT\"\n"},
      {"the first database name stays, an untrimmed one as given",
       {{"Sequence", "S", SameInDb, 0, "", "", "", ""},
        {"Sequence", "S", DiffersInDb, 0, "", "", "", " s_db"},
        {"Sequence", "S", DiffersInDb, 0, "", "", "", "other"}},
       "Sequence \"S\" DiffersInDb impl=0 db=\" s_db\"\n"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tOdbcSync* root = new tOdbcSync(&templates);
    root->AddRef();
    for (const tAddition& a : c.additions) add(root, a);
    EXPECT_EQ(dump(root), c.dump);
    root->Release();
  }
}

TEST_F(SyncTreeTest, TheAddedNodeIsReturnedAndKeepsItsIdentity) {
  tSyncObject* first = add(Root(), {"Rule", "R", NotInDb, 11});
  tSyncObject* second = add(Root(), {"Rule", "R", NotInDb, 12});
  ASSERT_NE(first, second);
  // A difference goes to the first node of that kind and name, whatever its status.
  EXPECT_EQ(add(Root(), {"Rule", "R", DiffersInDb, 12, "RULE_EXP", "a", "b"}), first);
  EXPECT_EQ(first->objectId, 11);
  EXPECT_EQ(Root()->ChildCount(), 2);
  EXPECT_EQ(Root()->Child(1), first);
  EXPECT_EQ(Root()->Child(2), second);
  EXPECT_EQ(Root()->Child(0), nullptr);
  EXPECT_EQ(Root()->Child(3), nullptr);
  EXPECT_FALSE(first->isParent);
}

TEST_F(SyncTreeTest, FindMatchesNameKindStatusAndIdentifier) {
  tSyncObject* missing = add(Root(), {"View", "V", NotInDb, 5});
  tSyncObject* other = add(Root(), {"View", "V", NotInModel, 0});
  struct tCase {
    const char* kind;
    const char* name;
    int32_t status;
    int32_t objectId;
    tSyncObject* expected;
  };
  const std::vector<tCase> cases = {
      {"View", "V", NotInDb, 5, missing},      {" View", " V  ", NotInDb, 5, missing},
      {"View", "V", NotInModel, 0, other},     {"View", "V", NotInDb, 6, nullptr},
      {"View", "v", NotInDb, 5, nullptr},      {"View", "V", DiffersInDb, 5, nullptr},
      {"Procedure", "V", NotInDb, 5, nullptr},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + "/" + c.name);
    EXPECT_EQ(Root()->Find(c.kind, c.name, c.status, c.objectId), c.expected);
  }
}

TEST_F(SyncTreeTest, TheLevelOfAnAdditionComesFromTheTemplateOfKindStatusAndProperty) {
  templates.Put("FIELD", "MODIFY", "TYPE", 1);
  templates.Put("FIELD", "MODIFY", "NAME", 2);
  templates.Put("FIELD", "MODIFY", "NULL", 3);                               // no code
  templates.Put("FIELD", "MODIFY", "LEN", 3, "ALTER TABLE ... MODIFY ...");  // with code
  templates.Put("FIELD", "MODIFY", "DEFAULT", 3, "   ");                     // blanks are no code
  templates.Put("FIELD", "CREATE", "", 2);
  templates.Put("FIELD", "DROP", "", 1);
  templates.Put("DataType_Attr", "MODIFY", "TYPE", 1);
  templates.Put("TABLE SPACE", "MODIFY", "SIZE", 2);
  struct tCase {
    const char* what;
    std::vector<tAddition> additions;
    int32_t implementation;
  };
  const std::vector<tCase> cases = {
      {"no template", {{"Field", "F", DiffersInDb, 1, "COMMENT", "a", "b"}}, 0},
      {"drop and create", {{"Field", "F", DiffersInDb, 1, "TYPE", "a", "b"}}, 1},
      {"copy of the table", {{"Field", "F", DiffersInDb, 1, "NAME", "a", "b"}}, 2},
      {"the property is trimmed for the lookup", {{"Field", "F", DiffersInDb, 1, " TYPE ", "a", "b"}}, 1},
      {"the kind is trimmed for the lookup", {{" Field ", "F", DiffersInDb, 1, "TYPE", "a", "b"}}, 1},
      {"the largest level wins",
       {{"Field", "F", DiffersInDb, 1, "NAME", "a", "b"}, {"Field", "F", DiffersInDb, 1, "TYPE", "a", "b"}},
       2},
      {"level 3 without code is drop and create", {{"Field", "F", DiffersInDb, 1, "NULL", "a", "b"}}, 1},
      {"level 3 with code leaves the node as it was", {{"Field", "F", DiffersInDb, 1, "LEN", "a", "b"}}, 0},
      {"level 3 whose code is blanks counts as no code",
       {{"Field", "F", DiffersInDb, 1, "DEFAULT", "a", "b"}},
       1},
      {"level 3 without code does not lower a copy",
       {{"Field", "F", DiffersInDb, 1, "NAME", "a", "b"}, {"Field", "F", DiffersInDb, 1, "NULL", "a", "b"}},
       2},
      {"a missing object takes the CREATE template", {{"Field", "F", NotInDb, 1}}, 2},
      {"an object only in the database takes the DROP template", {{"Field", "F", NotInModel, 0}}, 1},
      {"an equal object has no template type", {{"Field", "F", SameInDb, 1, "TYPE", "a", "a"}}, 0},
      {"a kind outside the table has no template", {{"Column", "F", DiffersInDb, 1, "TYPE", "a", "b"}}, 0},
      {"kind captions with blanks map to their keywords",
       {{"Table Space", "TS", DiffersInDb, 1, "SIZE", "1", "2"}},
       2},
      {"a user type's attribute", {{"Udt Attribute", "A", DiffersInDb, 1, "TYPE", "1", "2"}}, 1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tOdbcSync* root = new tOdbcSync(&templates);
    root->AddRef();
    tSyncObject* node = nullptr;
    for (const tAddition& a : c.additions) node = add(root, a);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->implementation, c.implementation);
    root->Release();
  }
}

TEST_F(SyncTreeTest, ATreeWithoutTemplatesGivesLevelZero) {
  tOdbcSync* root = new tOdbcSync(nullptr);
  root->AddRef();
  tSyncEntity* table = root->AddEntityNode("T", DiffersInDb, 1, "NAME", "a", "b", "");
  tSyncObject* member = table->AddChild("Field", "F", DiffersInDb, 2, "TYPE", "a", "b", "");
  EXPECT_EQ(table->implementation, 0);
  EXPECT_EQ(member->implementation, 0);
  root->Release();
}

TEST_F(SyncTreeTest, ATableNodeTakesOnlyCopyLevelsFromItsMembers) {
  templates.Put("FIELD", "MODIFY", "ONE", 1);
  templates.Put("FIELD", "MODIFY", "TWO", 2);
  templates.Put("FIELD", "MODIFY", "THREE", 3);  // no code: the member becomes 1
  templates.Put("FIELD", "MODIFY", "THREE_CODE", 3, "code");
  templates.Put("TABLE", "MODIFY", "OWNER", 1);
  struct tCase {
    const char* what;
    const char* ownProperty;  // of the table node itself; "" for none
    std::vector<const char*> memberProperties;
    int32_t table;
  };
  const std::vector<tCase> cases = {
      {"members of level 0 and 1 change nothing", "", {"OTHER", "ONE"}, 0},
      {"a member that must be copied makes the table a copy", "", {"ONE", "TWO", "ONE"}, 2},
      {"a member of level 3 without code counts as 1", "", {"THREE"}, 0},
      {"a member of level 3 with code stays 0 and changes nothing", "", {"THREE_CODE"}, 0},
      {"the table's own property raises it", "OWNER", {"ONE"}, 1},
      {"a copy member lifts a table of its own level 1", "OWNER", {"TWO"}, 2},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tOdbcSync* root = new tOdbcSync(&templates);
    root->AddRef();
    tSyncEntity* table = root->AddEntityNode("T", DiffersInDb, 1, c.ownProperty, "a", "b", "");
    for (const char* property : c.memberProperties)
      table->AddChild("Field", property, DiffersInDb, 2, property, "a", "b", "");
    EXPECT_EQ(table->implementation, c.table);
    EXPECT_TRUE(table->isParent);
    root->Release();
  }
}

TEST_F(SyncTreeTest, AParentTakesTheLargestLevelOfItsMembersAlsoThroughItsList) {
  templates.Put("DataType_Attr", "MODIFY", "TYPE", 1);
  templates.Put("DataType_Func", "DROP", "", 2);
  tSyncParent* type = Root()->AddParentNode("User Type", "ADDRESS", DiffersInDb, 4, "", "", "", "");
  EXPECT_TRUE(type->isParent);
  type->AddChild("Udt Attribute", "STREET", DiffersInDb, 5, "TYPE", "a", "b", "");
  EXPECT_EQ(type->implementation, 1);
  // A comparison that only knows the member list still reaches the parent's rule.
  tSyncCollect* members = type;
  members->FindOrAdd("Udt Function", "AREA", NotInModel, 0, "", "", "", "");
  EXPECT_EQ(type->implementation, 2);
  EXPECT_EQ(type->ChildCount(), 2);
  EXPECT_EQ(dump(Root()),
            "User Type \"ADDRESS\" DiffersInDb impl=2\n"
            "  Udt Attribute \"STREET\" DiffersInDb impl=1\n"
            "    . TYPE model=\"a\" db=\"b\"\n"
            "  Udt Function \"AREA\" NotInModel impl=2\n");
}

TEST_F(SyncTreeTest, TableNodesAreReusedOnlyAsTableNodes) {
  tSyncEntity* table = Root()->AddEntityNode("ORDERS", SameInDb, 1, "", "", "", "orders");
  table->owner = "shop";
  EXPECT_EQ(Root()->AddEntityNode(" ORDERS ", DiffersInDb, 1, "PH_NAME", "x", "y", ""), table);
  EXPECT_NE(Root()->AddEntityNode("ORDERS", NotInDb, 1, "", "", "", ""), table);
  // A plain node of the table kind made through the root's list is no table node to reuse.
  add(Root(), {"Entity", "LOOSE", SameInDb});
  tSyncEntity* made = Root()->AddEntityNode("LOOSE", DiffersInDb, 2, "NAME", "a", "b", "");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isParent);
  EXPECT_EQ(Root()->ChildCount(), 4);
  EXPECT_FALSE(table->keysRebuilt);
  EXPECT_EQ(table->passStatus, -1);
  EXPECT_EQ(dump(Root()),
            "Entity \"ORDERS\" DiffersInDb impl=0 owner=\"shop\" db=\"orders\"\n"
            "  . PH_NAME model=\"x\" db=\"y\"\n"
            "Entity \"ORDERS\" NotInDb impl=0\n"
            "Entity \"LOOSE\" SameInDb impl=0\n"
            "Entity \"LOOSE\" DiffersInDb impl=0\n"
            "  . NAME model=\"a\" db=\"b\"\n");
}

TEST_F(SyncTreeTest, MembersOfATableAreFoundByKindAndName) {
  tSyncEntity* table = Root()->AddEntityNode("T", SameInDb, 1, "", "", "", "");
  tSyncObject* field = table->AddChild("Field", "A", DiffersInDb, 10, "TYPE", "INT", "BIGINT", "");
  EXPECT_EQ(table->AddChild("Field", "A", DiffersInDb, 10, "NULL", "T", "F", ""), field);
  EXPECT_NE(table->AddChild("Index", "A", DiffersInDb, 11, "UNIQUE", "T", "F", ""), field);
  EXPECT_EQ(table->Find("Field", "A", DiffersInDb, 10), field);
  EXPECT_EQ(Root()->Find("Field", "A", DiffersInDb, 10), nullptr);  // members are not top-level nodes
  EXPECT_EQ(table->ChildCount(), 2);
  ASSERT_EQ(field->properties.size(), 2u);
  EXPECT_EQ(field->modelValues.size(), 2u);
  EXPECT_EQ(field->databaseValues.size(), 2u);
}

TEST_F(SyncTreeTest, DefaultActionsFollowStatusLevelAndKind) {
  struct tCase {
    const char* kind;
    int32_t status;
    int32_t implementation;
    int32_t action;
  };
  const std::vector<tCase> cases = {
      {"Entity", NotInDb, 0, Create},     {"Domain", NotInDb, 2, Create},
      {"Entity", NotInModel, 0, Ignore},  {"View", NotInModel, 1, Ignore},
      {"Entity", SameInDb, 0, Ignore},    {"Entity", DiffersInDb, 0, Alter},
      {"Entity", DiffersInDb, 1, Alter},  {"Entity", DiffersInDb, 2, Copy},
      {"Entity", DiffersInDb, 3, Copy},   {"Domain", DiffersInDb, 0, Alter},
      {"Domain", DiffersInDb, 1, Create}, {"View", DiffersInDb, 1, Create},
      {"Sequence", DiffersInDb, 2, Copy}, {"Domain", 7, 0, Ignore},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " status " + std::to_string(c.status) + " level " +
                 std::to_string(c.implementation));
    tSyncObject node;
    node.kind = c.kind;
    node.status = c.status;
    node.implementation = c.implementation;
    EXPECT_EQ(node.DefaultAction(), c.action);
  }
}

TEST_F(SyncTreeTest, StatusAndActionTextsAndKeywordsComeFromTheCatalog) {
  const std::vector<std::pair<int32_t, std::string>> statuses = {{NotInDb, "Not in DB"},
                                                                 {NotInModel, "Not in Model"},
                                                                 {DiffersInDb, "Differs in DB"},
                                                                 {SameInDb, "Same in DB"},
                                                                 {-1, ""},
                                                                 {4, ""}};
  for (const auto& [status, text] : statuses) EXPECT_EQ(tString(sync_status_text(status)).Str(), text);
  const std::vector<std::pair<int32_t, std::string>> actions = {
      {Create, "Create"}, {Drop, "Drop"},     {Alter, "Alter"}, {Copy, "Copy"},
      {Import, "Import"}, {Ignore, "Ignore"}, {6, ""},          {-1, ""}};
  for (const auto& [action, text] : actions) EXPECT_EQ(tString(sync_action_text(action)).Str(), text);
  const std::vector<std::pair<int32_t, std::string>> types = {
      {NotInDb, "CREATE"}, {NotInModel, "DROP"}, {DiffersInDb, "MODIFY"}, {SameInDb, ""}, {9, ""}};
  for (const auto& [status, text] : types) EXPECT_EQ(tString(status_template_action(status)).Str(), text);
  const std::vector<std::pair<std::string, std::string>> kinds = {
      {"Entity", "TABLE"},
      {"Field", "FIELD"},
      {"Index", "INDEX"},
      {"AK", "AK"},
      {"Check", "CONSTRAINT"},
      {"PK", "PK"},
      {"FK", "FK"},
      {"Domain", "DOMAIN"},
      {"Trigger", "TRIGGER"},
      {"Procedure", "PROCEDURE"},
      {"Function", "FUNCTION"},
      {"View", "VIEW"},
      {"Storage", "STORAGE"},
      {"Table Space", "TABLE SPACE"},
      {"Default", "DEFAULT"},
      {"Rule", "RULE"},
      {"User Type", "DataType"},
      {"Udt Attribute", "DataType_Attr"},
      {"Udt Procedure", "DataType_Proc"},
      {"Udt Function", "DataType_Func"},
      {"Sequence", "SEQUENCE"},
      {"entity", ""},
      {"", ""},
      {"Table", ""},
  };
  for (const auto& [kind, keyword] : kinds) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(tString(kind_template_keyword(kind.c_str())).Str(), keyword);
  }
}

TEST_F(SyncTreeTest, HasDifferencesLooksAtTopLevelNodes) {
  EXPECT_FALSE(Root()->HasDifferences());
  tSyncEntity* table = Root()->AddEntityNode("T", SameInDb, 1, "", "", "", "");
  table->AddChild("Field", "F", NotInDb, 2, "", "", "", "");
  EXPECT_FALSE(Root()->HasDifferences());  // the run turns such a table into a difference
  Root()->AddEntityNode("U", NotInModel, 0, "", "", "", "");
  EXPECT_TRUE(Root()->HasDifferences());
}

TEST_F(SyncTreeTest, ALargeRootFindsEveryNodeByItsName) {
  constexpr int kTables = 20000;
  for (int i = 0; i < kTables; ++i)
    Root()->AddEntityNode(("T" + std::to_string(i)).c_str(), SameInDb, i + 1, "", "", "", "");
  for (int i = kTables - 1; i >= 0; --i) {
    tSyncEntity* again =
        Root()->AddEntityNode(("T" + std::to_string(i)).c_str(), DiffersInDb, i + 1, "NAME", "a", "b", "");
    ASSERT_EQ(again, Root()->Child(i + 1));
  }
  EXPECT_EQ(Root()->ChildCount(), kTables);
  EXPECT_EQ(Root()->Find("Entity", "T12345", DiffersInDb, 12346), Root()->Child(12346));
}

// A session keeps one tree at a time and the action of each of its top-level nodes.
TEST_F(SyncTreeTest, ASessionStartsEachPassWithAFreshTreeAndDefaultActions) {
  auto fake = std::make_unique<tFakeTemplates>();
  fake->Put("DOMAIN", "MODIFY", "D_TYPE", 1);
  tSyncSession session(nullptr, std::move(fake));
  EXPECT_EQ(session.Tree(), nullptr);
  tOdbcSync* first = session.NewTree();
  EXPECT_EQ(session.params.root, first);
  EXPECT_EQ(first->Templates(), session.Templates());
  first->AddEntityNode("NEW", NotInDb, 1, "", "", "", "");
  first->AddEntityNode("GONE", NotInModel, 0, "", "", "", "");
  first->AddEntityNode("SAME", SameInDb, 2, "", "", "", "");
  first->FindOrAdd("Domain", "D", DiffersInDb, 3, "D_TYPE", "INT", "BIGINT", "");
  session.ResetActions();
  const std::vector<int32_t> defaults = {Create, Ignore, Ignore, Create};
  for (int32_t position = 1; position <= 4; ++position)
    EXPECT_EQ(session.Action(position), defaults[static_cast<size_t>(position - 1)]) << position;
  EXPECT_EQ(session.Action(0), Ignore);
  EXPECT_EQ(session.Action(5), Ignore);
  EXPECT_TRUE(session.SetAction(2, Drop));
  EXPECT_EQ(session.Action(2), Drop);
  EXPECT_FALSE(session.SetAction(2, 6));
  EXPECT_FALSE(session.SetAction(5, Drop));
  EXPECT_EQ(session.Action(2), Drop);

  first->AddRef();  // held here to see the session let go of it
  tOdbcSync* second = session.NewTree();
  EXPECT_NE(second, first);
  EXPECT_EQ(first->RefCount(), 1);
  first->Release();
  EXPECT_EQ(session.params.root, second);
  EXPECT_EQ(second->ChildCount(), 0);
  EXPECT_EQ(session.Action(1), Ignore);  // the actions went with their tree
}

// The model's own DDL rows: ACTION and code (the user's code where the row says so), looked up
// once per (object, type, property) and answered from then on.
class ModelSyncTemplatesTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {{"FIELD", "MODIFY", "XCOPY", 2, ""}, {"FIELD", "MODIFY", "XCODE", 3, "ALTER TABLE t MODIFY c"}};
  }
  void PrepareData() override {
    tSyncCompareTest::PrepareData();
    model_test::append_row(dataFolder + "/ddl", {{"DBMS", "MYSQL 5"},
                                                 {"OBJECT", "FIELD"},
                                                 {"TYPE", "MODIFY"},
                                                 {"PROPERTY", "XUSER"},
                                                 {"ACTION", "0"},
                                                 {"USER", "T"},
                                                 {"CODE", "delivered"},
                                                 {"USER_CODE", "mine"}});
  }
};

TEST_F(ModelSyncTemplatesTest, RowsAnswerActionAndEffectiveCode) {
  struct tCase {
    const char* object;
    const char* type;
    const char* property;
    bool exists;
    int32_t action;
    std::string code;
  };
  const std::vector<tCase> cases = {
      {"FIELD", "MODIFY", "XCOPY", true, 2, ""},
      {"FIELD", "MODIFY", "XCODE", true, 3, "ALTER TABLE t MODIFY c"},
      {"FIELD", "MODIFY", "XUSER", true, 0, "mine"},
      {"FIELD", "MODIFY", "XCOP", false, 0, ""},  // no prefix match
      {"FIELD", "NO_SUCH_TYPE", "", false, 0, ""},
  };
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from the cache
    for (const tCase& c : cases) {
      SCOPED_TRACE(std::string(c.object) + "/" + c.type + "/" + c.property + " pass " + std::to_string(pass));
      EXPECT_EQ(templates->Exists(c.object, c.type, c.property), c.exists);
      EXPECT_EQ(templates->Action(c.object, c.type, c.property), c.action);
      EXPECT_EQ(std::string(tString(templates->Code(c.object, c.type, c.property)).Str()), c.code);
    }
  }
  // The tree over the model's rows: a copy member makes its table a copy; level 3 with code
  // leaves a member as it was.
  tSyncEntity* table = root->AddEntityNode("ORDERS", SameInDb, 1, "", "", "", "");
  tSyncObject* coded = table->AddChild("Field", "A", DiffersInDb, 2, "XCODE", "1", "2", "");
  EXPECT_EQ(coded->implementation, 0);
  EXPECT_EQ(table->implementation, 0);
  table->AddChild("Field", "B", DiffersInDb, 3, "XCOPY", "1", "2", "");
  EXPECT_EQ(table->implementation, 2);
}

}  // namespace

}  // namespace sync_tree_test
