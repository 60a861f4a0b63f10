// The primary key and index comparisons of a table over index lists made in memory and a model
// made the program's way: key columns in any order and under the case rule, the primary index
// against the entry that carries the key, the indexes against the plain entries, and the one
// index list handed from the key to the indexes and on to the alternate keys; then against a
// throwaway MariaDB, where a table as the model made it must give no difference.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "sync/compare/key_compare.h"
#include "sync/sync_tree.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/sync/sync_compare_fixture.h"

namespace pk_index_compare_test {

namespace {

using sync_test::attribute_list;
using sync_test::node_lines;

constexpr int32_t kOrders = 1001;
constexpr int32_t kNotes = 1002;  // an entity without key fields
constexpr int32_t kK1 = 2001;
constexpr int32_t kK2 = 2002;
constexpr int32_t kName = 2003;
constexpr int32_t kCode = 2004;
constexpr int32_t kText = 2011;
constexpr int32_t kNameIndex = 3001;
constexpr int32_t kCodeIndex = 3002;
constexpr int32_t kInt = 92208;
constexpr int32_t kVarchar = 92201;

constexpr long kPk = tOdbcIndex::kPrimaryKeyIndex;
constexpr long kAk = tOdbcIndex::kUniqueConstraint;

// An entry of an index list as a catalog reader gives it.
struct tEntry {
  tEntry(std::string name_, std::string key_, bool unique_ = false, bool clustered_ = false, long flags_ = 0,
         std::string tableSpace_ = "", std::string storage_ = "", std::string options_ = "")
      : name(std::move(name_)),
        key(std::move(key_)),
        unique(unique_),
        clustered(clustered_),
        flags(flags_),
        tableSpace(std::move(tableSpace_)),
        storage(std::move(storage_)),
        options(std::move(options_)) {}
  std::string name;
  std::string key;
  bool unique;
  bool clustered;
  long flags;
  std::string tableSpace;
  std::string storage;
  std::string options;
};

tRef<tOdbcIndexList> index_list(const std::vector<tEntry>& entries) {
  tRef<tOdbcIndexList> list(new tOdbcIndexList);
  for (const tEntry& one : entries) {
    tRef<tOdbcIndex> entry(new tOdbcIndex);
    entry->Name = one.name.c_str();
    entry->KeyText = one.key.c_str();
    entry->Unique = one.unique;
    entry->Clustered = one.clustered;
    entry->Flags = one.flags;
    entry->TableSpace = one.tableSpace.c_str();
    entry->Storage = one.storage.c_str();
    entry->Options = one.options.c_str();
    list->Add(entry.Get());
  }
  return list;
}

// The names of the entries a list still holds, in list order.
std::vector<std::string> entry_names(tOdbcIndexList* list) {
  std::vector<std::string> names;
  for (int32_t position = 1; position <= list->Count(); ++position)
    names.emplace_back(list->Item(position)->Name.Str());
  return names;
}

// Orders keyed by K1 and K2 with the primary index PK_Orders, a regular index IX_Name on Name and a
// unique index IX_Code on Code; Notes without key; the table space Main and the storage Bulk.
class PkIndexCompareTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {{"INDEX", "MODIFY", "INCLUDED", 1, ""}, {"PK", "MODIFY", "INCLUDED", 1, ""}};
  }

  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    model->PutSetting("PRIM_INDEX", "T");
    AddEntity(kOrders, "Orders");
    AddField(kOrders, 1, {kK1, "K1", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kOrders, 2, {kK2, "K2", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kOrders, 3, {kName, "Name", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddField(kOrders, 4, {kCode, "Code", "VARCHAR(*)", 10, 0, false, true, false, "", kVarchar});
    primaryIndex = AddIndex(kOrders, 0, 0, "PK_Orders", "", true, {});
    ASSERT_GT(primaryIndex, 0) << "a MYSQL 5 model makes primary indexes";
    AddIndex(kOrders, kNameIndex, 0, "IX_Name", "", false, {{kName, false}});
    AddIndex(kOrders, kCodeIndex, 0, "IX_Code", "U", false, {{kCode, false}});
    AddEntity(kNotes, "Notes");
    AddField(kNotes, 1, {kText, "Text", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    mainSpace = AddObject(model->GetTableSpacesDescr(), {{"NAME", "Main"}});
    bulkStorage = AddObject(model->GetStoragesDescr(), {{"NAME", "Bulk"}});
    ASSERT_GT(mainSpace, 0);
    ASSERT_GT(bulkStorage, 0);
  }

  std::string IndexText(int32_t id, const char* field) {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), id));
    return index ? field_text(index->GetComponent(0), field).Str() : "?";
  }
  void SetIndex(int32_t id, const char* field, const std::string& value) {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), id));
    ASSERT_TRUE(index) << id;
    ASSERT_TRUE(put_field_text(index->GetComponent(0), field, value.c_str())) << field;
    index->Flush();
  }

  // A fresh table node of the pass for the entity (owner "shop").
  tSyncEntity* TableNode(int32_t entityId) {
    NewRoot();
    tSyncEntity* node =
        root->AddEntityNode(entityId == kOrders ? "Orders" : "Notes", SameInDb, entityId, "", "", "", "");
    node->owner = "shop";
    return node;
  }

  // The key comparison with the database key's columns (null: the reader gave none); the lines of
  // the table node's children.
  std::vector<std::string> ComparePk(int32_t entityId, const char* columns, tOdbcIndexList* list,
                                     bool hasStorage = true, bool hasTableSpaces = true,
                                     const char* keyName = "PRIMARY") {
    tSyncEntity* node = TableNode(entityId);
    tRef<tOdbcPK> key;
    if (columns != nullptr) {
      key.Reset(new tOdbcPK);
      key->Name = keyName;
      const std::string text = columns;
      for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t comma = text.find(',', start);
        key->Columns.Add(text.substr(start, comma - start).c_str());
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    compare_primary_key(model.Get(), entityId, hasStorage, hasTableSpaces, key.Get(), node, list);
    return node_lines(*node);
  }
  std::vector<std::string> CompareIndexes(tOdbcIndexList* list, bool hasStorage = true,
                                          bool hasTableSpaces = true) {
    tSyncEntity* node = TableNode(kOrders);
    model->CompareIndexes(kOrders, hasStorage, hasTableSpaces, node, list);
    EXPECT_EQ(model->CurrentObject, 0);
    return node_lines(*node);
  }

  static std::string Pk(const std::string& name, int status, int32_t id, const std::string& property = "",
                        const std::string& modelValue = "", const std::string& databaseValue = "") {
    return "PK|" + name + "|" + std::to_string(status) + "|" + std::to_string(id) + "|" + property + "|" +
           modelValue + "|" + databaseValue + "|";
  }
  static std::string Ix(const std::string& name, int status, int32_t id, const std::string& property = "",
                        const std::string& modelValue = "", const std::string& databaseValue = "",
                        const std::string& databaseName = "") {
    return "Index|" + name + "|" + std::to_string(status) + "|" + std::to_string(id) + "|" + property + "|" +
           modelValue + "|" + databaseValue + "|" + databaseName;
  }

  int32_t primaryIndex = 0;
  int32_t mainSpace = 0;
  int32_t bulkStorage = 0;
};

TEST_F(PkIndexCompareTest, KeyColumns) {
  struct tCase {
    const char* title;
    int32_t entity;
    const char* caseSens;
    const char* columns;  // the database key's; null: none read
    std::vector<std::string> nodes;
  };
  const tCase cases[] = {
      {"same columns", kOrders, "F", "K1,K2", {}},
      {"the other order", kOrders, "F", "K2,K1", {}},
      {"case-blind", kOrders, "F", "k1,K2", {}},
      {"case-sensitive",
       kOrders,
       "T",
       "k1,K2",
       {Pk("PRIMARY", DiffersInDb, kOrders, "Key", "K1,K2", "k1,K2")}},
      {"a quoted column", kOrders, "F", "\"K1\",K2", {}},
      {"a column fewer", kOrders, "F", "K1", {Pk("PRIMARY", DiffersInDb, kOrders, "Key", "K1,K2", "K1")}},
      {"a column more",
       kOrders,
       "F",
       "K1,K2,Name",
       {Pk("PRIMARY", DiffersInDb, kOrders, "Key", "K1,K2", "K1,K2,Name")}},
      {"another column",
       kOrders,
       "F",
       "K1,Code",
       {Pk("PRIMARY", DiffersInDb, kOrders, "Key", "K1,K2", "K1,Code")}},
      {"no key read", kOrders, "F", nullptr, {Pk("", NotInDb, kOrders)}},
      {"a key without columns", kOrders, "F", "", {Pk("", NotInDb, kOrders)}},
      {"no key in the model", kNotes, "F", "Text", {Pk("PRIMARY", NotInModel, 0)}},
      {"no key on either side", kNotes, "F", nullptr, {}},
  };
  for (const tCase& one : cases) {
    model->PutSetting("CASE_SENS", one.caseSens);
    EXPECT_EQ(ComparePk(one.entity, one.columns, nullptr), one.nodes) << one.title;
  }
}

// The primary index against the entry that carries the key, else the plain entry of its name.
TEST_F(PkIndexCompareTest, PrimaryIndex) {
  struct tCase {
    const char* title;
    bool clustered;        // the model's primary index
    int32_t tableSpace;    // its I_TSPACE
    int32_t storage;       // its I_STORAGE
    const char* included;  // its INCLUDED
    const char* columns;   // the database key's
    std::vector<tEntry> list;
    bool hasTableSpaces;
    std::vector<std::string> nodes;
  };
  const int32_t space = mainSpace;
  const int32_t bulk = bulkStorage;
  const std::string cluster = "CLUSTER";
  const tCase cases[] = {
      {"the same", false, 0, 0, "", "K1,K2", {{"PRIMARY", "K1 , K2", true, false, kPk}}, true, {}},
      {"the key's entry under another name",
       true,
       0,
       0,
       "",
       "K1,K2",
       {{"IX_Name", "Name", false, true}, {"PRIMARY", "K1 , K2", true, false, kPk}},
       true,
       {Pk("PRIMARY", DiffersInDb, kOrders, cluster, "T", "F")}},
      {"the entry of the index's name without the key's mark",
       false,
       0,
       0,
       "",
       "K1,K2",
       {{"pk_orders", "K1 , K2", true, true}},
       true,
       {Pk("PRIMARY", DiffersInDb, kOrders, cluster, "F", "T")}},
      {"a unique constraint of the index's name is not it",
       false,
       0,
       0,
       "",
       "K1,K2",
       {{"PK_Orders", "K1 , K2", true, true, kAk}},
       true,
       {}},
      {"no entry carries the key", true, 0, 0, "", "K1,K2", {{"IX_Name", "Name", false, false}}, true, {}},
      {"columns differ: the index is still compared",
       true,
       0,
       0,
       "",
       "K1",
       {{"PRIMARY", "K1", true, false, kPk}},
       true,
       {Pk("PRIMARY", DiffersInDb, kOrders, "Key", "K1,K2", "K1"),
        Pk("PRIMARY", DiffersInDb, kOrders, cluster, "T", "F")}},
      {"no key in the database: no index comparison",
       true,
       0,
       0,
       "",
       "",
       {{"PRIMARY", "K1 , K2", true, false, kPk}},
       true,
       {Pk("", NotInDb, kOrders)}},
      {"no table space in the model",
       false,
       0,
       0,
       "",
       "K1,K2",
       {{"PRIMARY", "K1 , K2", true, false, kPk, "USERS", "SLOW"}},
       true,
       {}},
      {"table space and storage differ",
       false,
       space,
       bulk,
       "",
       "K1,K2",
       {{"PRIMARY", "K1 , K2", true, false, kPk, "main", ""}},
       true,
       {Pk("PRIMARY", DiffersInDb, kOrders, "I_TSPACE", "Main", "main"),
        Pk("PRIMARY", DiffersInDb, kOrders, "I_STORAGE", "Bulk", "")}},
      {"the system has no table spaces",
       false,
       space,
       0,
       "",
       "K1,K2",
       {{"PRIMARY", "K1 , K2", true, false, kPk, "Other"}},
       false,
       {}},
      {"an identifier naming nothing",
       false,
       999,
       999,
       "",
       "K1,K2",
       {{"PRIMARY", "K1 , K2", true, false, kPk, "Other", "Other"}},
       true,
       {}},
      {"a further attribute",
       false,
       0,
       0,
       "a",
       "K1,K2",
       {{"PRIMARY", "K1 , K2", true, false, kPk, "", "", attribute_list({{"INCLUDED", "b"}})}},
       true,
       {Pk("PRIMARY", DiffersInDb, kOrders, "INCLUDED", "a", "b")}},
  };
  for (const tCase& one : cases) {
    SetIndex(primaryIndex, "CLUSTER", one.clustered ? "T" : "F");
    SetIndex(primaryIndex, "I_TSPACE", std::to_string(one.tableSpace));
    SetIndex(primaryIndex, "I_STORAGE", std::to_string(one.storage));
    SetIndex(primaryIndex, "INCLUDED", one.included);
    model->CurrentObject = 0;
    tRef<tOdbcIndexList> list(index_list(one.list));
    const std::vector<std::string> before = entry_names(list.Get());
    EXPECT_EQ(ComparePk(kOrders, one.columns, list.Get(), true, one.hasTableSpaces), one.nodes) << one.title;
    EXPECT_EQ(entry_names(list.Get()), before) << one.title << ": the key takes nothing from the list";
    if (*one.columns != '\0') {
      EXPECT_EQ(model->CurrentObject, primaryIndex) << one.title;
    }
  }
}

// A difference of the key gets the table's owner; one that is not a change of the key does not.
TEST_F(PkIndexCompareTest, OwnerOfTheKeysNode) {
  tSyncEntity* node = TableNode(kOrders);
  tRef<tOdbcPK> key(new tOdbcPK);
  key->Name = "PRIMARY";
  key->Columns.Add("K1");
  compare_primary_key(model.Get(), kOrders, true, true, key.Get(), node, nullptr);
  ASSERT_EQ(node->ChildCount(), 1);
  EXPECT_EQ(std::string(node->Child(1)->owner.Str()), "shop");
  node = TableNode(kOrders);
  compare_primary_key(model.Get(), kOrders, true, true, nullptr, node, nullptr);
  ASSERT_EQ(node->ChildCount(), 1);
  EXPECT_EQ(std::string(node->Child(1)->owner.Str()), "");
}

TEST_F(PkIndexCompareTest, Indexes) {
  struct tCase {
    const char* title;
    const char* caseSens;
    std::vector<tEntry> list;
    std::vector<std::string> nodes;
    std::vector<std::string> left;  // the entries the list still holds
  };
  const tEntry name = {"IX_Name", "Name"};
  const tEntry code = {"IX_Code", "Code", true};
  const tEntry primary = {"PRIMARY", "K1 , K2", true, false, kPk};
  const tCase cases[] = {
      {"the same", "F", {primary, name, code}, {}, {"PRIMARY"}},
      {"names in another case", "F", {{"ix_name", "Name"}, {"IX_CODE", "Code", true}}, {}, {}},
      {"names in another case, case-sensitive",
       "T",
       {{"ix_name", "Name"}, code},
       {Ix("IX_Name", DiffersInDb, kNameIndex, "NAME", "IX_Name", "ix_name", "ix_name")},
       {}},
      {"a unique index reported as a unique constraint",
       "F",
       {name, {"IX_Code", "Code", true, false, kAk}},
       {Ix("IX_Code", NotInDb, kCodeIndex)},
       {"IX_Code"}},
      {"another key",
       "F",
       {{"IX_Name", "Name , Code"}, code},
       {Ix("IX_Name", DiffersInDb, kNameIndex, "INDEX_KEY", "Name", "Name , Code")},
       {}},
      {"a descending column",
       "F",
       {{"IX_Name", "Name [DESC]"}, code},
       {Ix("IX_Name", DiffersInDb, kNameIndex, "INDEX_KEY", "Name", "Name [DESC]")},
       {}},
      {"made unique, made regular",
       "F",
       {{"IX_Name", "Name", true}, {"IX_Code", "Code", false}},
       {Ix("IX_Name", DiffersInDb, kNameIndex, "TYPE", "Regular", "Unique"),
        Ix("IX_Code", DiffersInDb, kCodeIndex, "TYPE", "Unique", "Regular")},
       {}},
      {"clustered",
       "F",
       {{"IX_Name", "Name", false, true}, code},
       {Ix("IX_Name", DiffersInDb, kNameIndex, "CLUSTER", "F", "T")},
       {}},
      {"the primary index's own entry", "F", {{"PK_Orders", "K1 , K2", true}, name, code}, {}, {}},
      {"an entry only in the database",
       "F",
       {name, code, {"IX_Extra", "Code"}},
       {Ix("IX_Extra", NotInModel, 0)},
       {"IX_Extra"}},
      {"only the key's and the constraints' entries",
       "F",
       {primary, {"AK_Code", "Code", true, false, kAk}},
       {Ix("IX_Name", NotInDb, kNameIndex), Ix("IX_Code", NotInDb, kCodeIndex)},
       {"PRIMARY", "AK_Code"}},
      {"an entry matched once",
       "F",
       {name, {"ix_name", "Code"}, code},
       {Ix("ix_name", NotInModel, 0)},
       {"ix_name"}},
  };
  for (const tCase& one : cases) {
    model->PutSetting("CASE_SENS", one.caseSens);
    tRef<tOdbcIndexList> list(index_list(one.list));
    EXPECT_EQ(CompareIndexes(list.Get()), one.nodes) << one.title;
    EXPECT_EQ(entry_names(list.Get()), one.left) << one.title;
  }
}

TEST_F(PkIndexCompareTest, IndexMatchedByPhysicalName) {
  SetIndex(kNameIndex, "PH_NAME", "idx_n");
  tRef<tOdbcIndexList> list(index_list({{"IDX_N", "Name"}, {"IX_Code", "Code", true}}));
  EXPECT_EQ(CompareIndexes(list.Get()), std::vector<std::string>{Ix("IX_Name", DiffersInDb, kNameIndex,
                                                                    "NAME", "IX_Name", "IDX_N", "IDX_N")});
  EXPECT_TRUE(entry_names(list.Get()).empty());
}

TEST_F(PkIndexCompareTest, IndexTableSpaceStorageAndAttributes) {
  struct tCase {
    const char* title;
    int32_t tableSpace;
    int32_t storage;
    const char* included;
    tEntry entry;
    bool hasStorage;
    bool hasTableSpaces;
    std::vector<std::string> nodes;
  };
  const int32_t space = mainSpace;
  const int32_t bulk = bulkStorage;
  const tCase cases[] = {
      {"none in the model", 0, 0, "", {"IX_Name", "Name", false, false, 0, "USERS", "SLOW"}, true, true, {}},
      {"set in the model, none in the database",
       space,
       0,
       "",
       {"IX_Name", "Name"},
       true,
       true,
       {Ix("IX_Name", DiffersInDb, kNameIndex, "I_TSPACE", "Main", "")}},
      {"compared exactly",
       space,
       bulk,
       "",
       {"IX_Name", "Name", false, false, 0, "MAIN", "Bulk"},
       true,
       true,
       {Ix("IX_Name", DiffersInDb, kNameIndex, "I_TSPACE", "Main", "MAIN")}},
      {"storage differs",
       0,
       bulk,
       "",
       {"IX_Name", "Name", false, false, 0, "", "Fast"},
       true,
       true,
       {Ix("IX_Name", DiffersInDb, kNameIndex, "I_STORAGE", "Bulk", "Fast")}},
      {"the system has neither",
       space,
       bulk,
       "",
       {"IX_Name", "Name", false, false, 0, "x", "y"},
       false,
       false,
       {}},
      {"an identifier naming nothing",
       999,
       999,
       "",
       {"IX_Name", "Name", false, false, 0, "x", "y"},
       true,
       true,
       {}},
      {"a further attribute joins the node",
       space,
       0,
       "a",
       {"IX_Name", "Name", false, false, 0, "Other", "", attribute_list({{"INCLUDED", "b"}})},
       true,
       true,
       {Ix("IX_Name", DiffersInDb, kNameIndex, "I_TSPACE", "Main", "Other"),
        Ix("IX_Name", DiffersInDb, kNameIndex, "INCLUDED", "a", "b")}},
      {"the same attribute",
       0,
       0,
       "A",
       {"IX_Name", "Name", false, false, 0, "", "", attribute_list({{"INCLUDED", "a"}})},
       true,
       true,
       {}},
  };
  for (const tCase& one : cases) {
    SetIndex(kNameIndex, "I_TSPACE", std::to_string(one.tableSpace));
    SetIndex(kNameIndex, "I_STORAGE", std::to_string(one.storage));
    SetIndex(kNameIndex, "INCLUDED", one.included);
    tRef<tOdbcIndexList> list(index_list({one.entry, {"IX_Code", "Code", true}}));
    EXPECT_EQ(CompareIndexes(list.Get(), one.hasStorage, one.hasTableSpaces), one.nodes) << one.title;
  }
}

// The key text the index builder wrote counts as it stands; without one, the members' names do.
TEST_F(PkIndexCompareTest, KeyTextWrittenOrMadeOfTheMembers) {
  struct tCase {
    const char* written;  // IX_Name's INDEX_KEY
    const char* databaseKey;
    std::vector<std::string> nodes;
  };
  const tCase cases[] = {
      {"", "Name", {}},
      {"", "Name [DESC]", {Ix("IX_Name", DiffersInDb, kNameIndex, "INDEX_KEY", "Name", "Name [DESC]")}},
      {"Name [DESC]", "Name [DESC]", {}},
      {"Name [DESC]", "Name", {Ix("IX_Name", DiffersInDb, kNameIndex, "INDEX_KEY", "Name [DESC]", "Name")}},
      {"Name , Code", "Name , Code", {}},
  };
  for (const tCase& one : cases) {
    SetIndex(kNameIndex, "INDEX_KEY", one.written);
    tRef<tOdbcIndexList> list(index_list({{"IX_Name", one.databaseKey}, {"IX_Code", "Code", true}}));
    EXPECT_EQ(CompareIndexes(list.Get()), one.nodes) << one.written << " / " << one.databaseKey;
  }
}

// An index without key has no database form: never missing from the database. An entry named
// after a foreign key the entity holds is the index the server keeps for that key.
TEST_F(PkIndexCompareTest, IndexesWithoutKeyAndTheServersIndexesOfForeignKeys) {
  AddIndex(kOrders, 3003, 0, "IX_Empty", "", false, {});
  AddEntity(1003, "Customers");
  AddField(1003, 1, {2021, "CustomerId", "INT", 0, 0, true, false, false, "", kInt});
  AddRelation(4001, 1003, kOrders, '1', {}, {{"NAME", "FK_Orders_Customers"}});
  tRef<tOdbcIndexList> list(index_list({{"IX_Name", "Name"},
                                        {"IX_Code", "Code", true},
                                        {"fk_orders_customers", "CustomerId"},
                                        {"IX_Other", "CustomerId"}}));
  EXPECT_EQ(CompareIndexes(list.Get()), std::vector<std::string>{Ix("IX_Other", NotInModel, 0)});
  EXPECT_EQ(entry_names(list.Get()), (std::vector<std::string>{"fk_orders_customers", "IX_Other"}));
}

// A server that lists a unique constraint as a unique index: a unique entry named after an
// alternate key of the entity is left for the alternate key comparison, marked as a constraint;
// a plain index of that name is the database's own.
TEST_F(PkIndexCompareTest, UniqueEntriesNamedAfterAlternateKeysAreTheKeys) {
  AddObject(tRef<tAlternatesDescr>(model->NewEntityAlternatesDescr(kOrders)).Get(),
            {{"NAME", "AK_Code"},
             {"COL_LIST", std::to_string(kCode) + "|"},
             {"I_ENTITY", std::to_string(kOrders)}});
  for (const bool unique : {true, false}) {
    tRef<tOdbcIndexList> list(
        index_list({{"IX_Name", "Name"}, {"IX_Code", "Code", true}, {"ak_code", "Code", unique}}));
    SCOPED_TRACE(unique ? "unique" : "plain");
    EXPECT_EQ(CompareIndexes(list.Get()),
              unique ? std::vector<std::string>{} : std::vector<std::string>{Ix("ak_code", NotInModel, 0)});
    ASSERT_EQ(entry_names(list.Get()), std::vector<std::string>{"ak_code"});
    const auto* entry = static_cast<tOdbcIndex*>(list->Item(1));
    EXPECT_EQ((entry->Flags & kAk) != 0, unique);
  }
}

// A list the reader could not give: every index but the primary one is not in the database.
TEST_F(PkIndexCompareTest, NoIndexList) {
  EXPECT_EQ(CompareIndexes(nullptr), (std::vector<std::string>{Ix("IX_Name", NotInDb, kNameIndex),
                                                               Ix("IX_Code", NotInDb, kCodeIndex)}));
}

TEST_F(PkIndexCompareTest, OwnersOfTheIndexNodes) {
  tRef<tOdbcIndexList> list(index_list({{"IX_Name", "Code"}, {"IX_Extra", "Name"}}));
  tSyncEntity* node = TableNode(kOrders);
  model->CompareIndexes(kOrders, true, true, node, list.Get());
  ASSERT_EQ(node->ChildCount(), 3);
  std::vector<std::string> owners;
  for (int32_t position = 1; position <= node->ChildCount(); ++position)
    owners.push_back(std::string(node->Child(position)->name.Str()) + "=" +
                     node->Child(position)->owner.Str());
  // The differing and the database-only index get the table's owner, the missing one none.
  EXPECT_EQ(owners, (std::vector<std::string>{"IX_Name=shop", "IX_Code=", "IX_Extra=shop"}));
}

// One list through the key and the indexes, as the pass hands it on: the key takes nothing, the
// indexes take what they matched (the primary index's entry of its name too), and what is left
// is the alternate keys': the key's entry, the unique constraints and the database-only index.
TEST_F(PkIndexCompareTest, OneListHandedFromTheKeyToTheIndexes) {
  tRef<tOdbcIndexList> list(index_list({{"PRIMARY", "K1 , K2", true, true, kPk},
                                        {"IX_Name", "Name"},
                                        {"AK_Code", "Code", true, false, kAk},
                                        {"PK_Orders", "K1 , K2", true},
                                        {"IX_Code", "Code", true},
                                        {"IX_Extra", "Code"}}));
  tSyncEntity* node = TableNode(kOrders);
  tRef<tOdbcPK> key(new tOdbcPK);
  key->Name = "PRIMARY";
  key->Columns.Add("K2");
  key->Columns.Add("K1");
  compare_primary_key(model.Get(), kOrders, true, true, key.Get(), node, list.Get());
  EXPECT_EQ(entry_names(list.Get()),
            (std::vector<std::string>{"PRIMARY", "IX_Name", "AK_Code", "PK_Orders", "IX_Code", "IX_Extra"}));
  model->CompareIndexes(kOrders, true, true, node, list.Get());
  EXPECT_EQ(entry_names(list.Get()), (std::vector<std::string>{"PRIMARY", "AK_Code", "IX_Extra"}));
  EXPECT_EQ(node_lines(*node),
            (std::vector<std::string>{Pk("PRIMARY", DiffersInDb, kOrders, "CLUSTER", "F", "T"),
                                      Ix("IX_Extra", NotInModel, 0)}));
  // The alternate keys (none in the model) see the constraint as the database's alone and pass
  // over the key's entry and the index already reported.
  model->CompareAlternateKeys(kOrders, true, true, node, list.Get(), true);
  EXPECT_EQ(node_lines(*node),
            (std::vector<std::string>{Pk("PRIMARY", DiffersInDb, kOrders, "CLUSTER", "F", "T"),
                                      Ix("IX_Extra", NotInModel, 0), "AK|AK_Code|1|0||||"}));
}

// The real readers of a MariaDB table that the model's own script made: no difference.
class PkIndexMariaDbTest : public server_model::tServerModelTest {};

TEST_F(PkIndexMariaDbTest, TheTableAsTheModelMadeItHasNoDifferences) {
  const server_model::tBaseTypes& types = Types();
  const int32_t orders = Entity("Orders");
  const int32_t first = Field(orders, "OrderId", types.integer);
  const int32_t second = Field(orders, "Line", types.integer);
  Key(orders, first);
  Key(orders, second);
  const int32_t name = Field(orders, "Name", types.varchar, 40);
  const int32_t code = Field(orders, "Code", types.varchar, 10);
  const int32_t nameIndex = model->PeekId(ID_IDX);
  Index(orders, "IX_Name", {name, code}, false);
  Index(orders, "IX_Code", {code}, true);
  const int32_t downIndex = model->PeekId(ID_IDX);
  AddIndex(orders, downIndex, 0, "IX_Down", "", false, {{name, true}});
  // The server keeps the alternate key as a unique index, listed as any other.
  AlternateKey(orders, "AK_Name", {name});
  std::string skip, error;
  const std::string script = CreateScript("pk_index_same", error);
  ASSERT_TRUE(error.empty()) << error;
  if (!RunOnServer("pk_index_same", script, skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  tModelSyncTemplates templates(model.Get());
  tRef<tOdbcSync> root(new tOdbcSync(&templates));
  tSyncEntity* node = root->AddEntityNode("Orders", SameInDb, orders, "", "", "", "");
  tRef<tOdbcIndexList> list(
      odbc_object()->GetIndexes("Orders", "maria", model->GetSetting("DBMS"), true, ""));
  ASSERT_TRUE(list) << odbc_object()->LastError.Str();
  model->ComparePrimaryKey("Orders", orders, false, false, odbc_object(), "maria", node, list.Get());
  model->CompareIndexes(orders, false, false, node, list.Get());
  EXPECT_EQ(node_lines(*node), std::vector<std::string>{}) << script;
  EXPECT_EQ(entry_names(list.Get()), (std::vector<std::string>{"PRIMARY", "AK_Name"}));
  model->CompareAlternateKeys(orders, false, false, node, list.Get(), true);
  EXPECT_EQ(node_lines(*node), std::vector<std::string>{}) << script;
  EXPECT_EQ(entry_names(list.Get()), std::vector<std::string>{"PRIMARY"});

  // The same table changed behind the model's back: the key widened, an index dropped, another
  // made unique.
  ASSERT_TRUE(
      MariaRun("ALTER TABLE Orders DROP PRIMARY KEY, ADD PRIMARY KEY (OrderId, Line, Code)\n;\n"
               "DROP INDEX IX_Down ON Orders\n;\n"
               "DROP INDEX IX_Name ON Orders\n;\n"
               "CREATE UNIQUE INDEX IX_Name ON Orders (Name, Code)"))
      << odbc_object()->LastError.Str();
  root.Reset(new tOdbcSync(&templates));
  node = root->AddEntityNode("Orders", SameInDb, orders, "", "", "", "");
  list.Reset(odbc_object()->GetIndexes("Orders", "maria", model->GetSetting("DBMS"), true, ""));
  ASSERT_TRUE(list);
  model->ComparePrimaryKey("Orders", orders, false, false, odbc_object(), "maria", node, list.Get());
  model->CompareIndexes(orders, false, false, node, list.Get());
  const std::string id = std::to_string(orders);
  EXPECT_EQ(node_lines(*node), (std::vector<std::string>{
                                   "PK||2|" + id + "|Key|OrderId,Line|ORDERID,LINE,CODE|",
                                   "Index|IX_Name|2|" + std::to_string(nameIndex) + "|TYPE|Regular|Unique|",
                                   "Index|IX_Down|0|" + std::to_string(downIndex) + "||||"}));
}

}  // namespace

}  // namespace pk_index_compare_test
