// An entity's own table against the catalog item the pass paired it with: name (owner prefix,
// case rule), table space and storage (each only where the system has them), owner (falling back
// on the model's) and the catalog row's further attributes, all on the node the pass made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "sync/sync_tree.h"
#include "tests/sync/sync_compare_fixture.h"

namespace table_compare_test {

namespace {

using sync_test::attribute_list;
using sync_test::node_lines;

constexpr int32_t kEntity = 1001;

// What the catalog says of the table.
struct tItem {
  std::string name = "shop.Orders";
  std::string owner = "shop";
  std::string tableSpace;
  std::string storage;
  std::string options;
};

class TableCompareTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {{"TABLE", "MODIFY", "OWNER", 1, ""}, {"TABLE", "MODIFY", "CODEPAGE", 1, ""}};
  }

  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kEntity, "Orders");
    mainSpace = AddObject(model->GetTableSpacesDescr(), {{"NAME", "Main"}});
    bulkStorage = AddObject(model->GetStoragesDescr(), {{"NAME", "Bulk"}});
    ASSERT_GT(mainSpace, 0);
    ASSERT_GT(bulkStorage, 0);
  }

  void SetEntity(const char* name, const std::string& value) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), kEntity));
    ASSERT_TRUE(entity);
    ASSERT_TRUE(put_field_text(entity.Get(), name, value.c_str())) << name;
    entity->Flush();
  }

  // The pass's table node for the matched entity, then the table's comparison; the tree's lines.
  std::vector<std::string> Compare(const tItem& item, bool hasStorage, bool hasTableSpaces) {
    NewRoot();
    root->AddEntityNode("Orders", SameInDb, kEntity, "", "", "", "");
    tRef<tOdbcTable> table(new tOdbcTable);
    table->Name = item.name.c_str();
    table->Owner = item.owner.c_str();
    table->TableSpace = item.tableSpace.c_str();
    table->Storage = item.storage.c_str();
    table->Options = item.options.c_str();
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), kEntity));
    model->CompareTable(entity.Get(), table.Get(), hasStorage, hasTableSpaces, root.Get());
    EXPECT_EQ(root->ChildCount(), 1) << "every difference lands on the pass's node";
    EXPECT_EQ(model->CurrentObject, kEntity);
    return node_lines(*root);
  }

  static std::string Same() { return "Entity|Orders|3|" + std::to_string(kEntity) + "||||"; }
  static std::string Differs(const std::string& property, const std::string& modelValue,
                             const std::string& databaseValue, const std::string& databaseName = "") {
    return "Entity|Orders|2|" + std::to_string(kEntity) + "|" + property + "|" + modelValue + "|" +
           databaseValue + "|" + databaseName;
  }

  int32_t mainSpace = 0;
  int32_t bulkStorage = 0;
};

TEST_F(TableCompareTest, NameAfterTheOwnerPrefixUnderTheCaseRule) {
  struct tCase {
    const char* caseSens;
    const char* itemName;
    std::vector<std::string> nodes;
  };
  const tCase cases[] = {
      {"F", "shop.Orders", {Same()}},
      {"F", "Orders", {Same()}},
      {"F", "shop.ORDERS", {Same()}},
      {"T", "shop.ORDERS", {Differs("NAME", "Orders", "ORDERS", "ORDERS")}},
      {"T", "shop.Orders", {Same()}},
      {"F", "a.b.Orders", {Differs("NAME", "Orders", "b.Orders", "b.Orders")}},  // only the first dot
  };
  for (const tCase& one : cases) {
    model->PutSetting("CASE_SENS", one.caseSens);
    tItem item;
    item.name = one.itemName;
    EXPECT_EQ(Compare(item, true, true), one.nodes) << one.caseSens << " " << one.itemName;
  }
}

TEST_F(TableCompareTest, TableSpaceAndStorage) {
  struct tCase {
    const char* title;
    int32_t tableSpace;  // the entity's I_TSPACE
    int32_t storage;     // the entity's I_STORAGE
    const char* itemSpace;
    const char* itemStorage;
    bool hasStorage;
    bool hasTableSpaces;
    std::vector<std::string> nodes;
  };
  const int32_t space = mainSpace;
  const int32_t bulk = bulkStorage;
  const tCase cases[] = {
      {"no table space in the model", 0, 0, "USERS", "SLOW", true, true, {Same()}},
      {"names differ only in case", space, bulk, "MAIN", "bulk", true, true, {Same()}},
      {"table space differs", space, 0, "Other", "", true, true, {Differs("I_TSPACE", "Main", "Other")}},
      {"the system has no table spaces", space, 0, "Other", "", true, false, {Same()}},
      {"the catalog names none", space, 0, "", "", true, true, {Differs("I_TSPACE", "Main", "")}},
      {"an identifier naming nothing", 999, 999, "Other", "Other", true, true, {Same()}},
      {"storage differs", 0, bulk, "", "Fast", true, true, {Differs("I_STORAGE", "Bulk", "Fast")}},
      {"the system has no storage", 0, bulk, "", "Fast", false, true, {Same()}},
      {"both differ",
       space,
       bulk,
       "x",
       "y",
       true,
       true,
       {Differs("I_TSPACE", "Main", "x"), Differs("I_STORAGE", "Bulk", "y")}},
  };
  for (const tCase& one : cases) {
    SetEntity("I_TSPACE", std::to_string(one.tableSpace));
    SetEntity("I_STORAGE", std::to_string(one.storage));
    tItem item;
    item.tableSpace = one.itemSpace;
    item.storage = one.itemStorage;
    EXPECT_EQ(Compare(item, one.hasStorage, one.hasTableSpaces), one.nodes) << one.title;
  }
}

TEST_F(TableCompareTest, OwnerFallsBackOnTheModels) {
  struct tCase {
    const char* entityOwner;
    const char* modelOwner;
    const char* itemOwner;
    std::vector<std::string> nodes;
  };
  const tCase cases[] = {
      {"", "", "sales", {Same()}},  // no owner on either side of the model: nothing to compare
      {"", "shop", "shop", {Same()}},       {"", "shop", "sales", {Differs("OWNER", "shop", "sales")}},
      {"SALES", "shop", "sales", {Same()}}, {"crm", "shop", "sales", {Differs("OWNER", "crm", "sales")}},
  };
  for (const tCase& one : cases) {
    SetEntity("OWNER", one.entityOwner);
    model->PutSetting("OWNER", one.modelOwner);
    tItem item;
    item.owner = one.itemOwner;
    EXPECT_EQ(Compare(item, true, true), one.nodes)
        << "'" << one.entityOwner << "' '" << one.modelOwner << "' '" << one.itemOwner << "'";
  }
}

// The catalog row's further attributes join the name's difference on the same node.
TEST_F(TableCompareTest, AttributesLandOnTheSameNode) {
  SetEntity("CODEPAGE", "10");
  model->PutSetting("CASE_SENS", "T");
  tItem item;
  item.name = "shop.ORDERS";
  item.options = attribute_list({{"CODEPAGE", "12"}});
  EXPECT_EQ(Compare(item, true, true),
            (std::vector<std::string>{Differs("NAME", "Orders", "ORDERS", "ORDERS"),
                                      Differs("CODEPAGE", "10", "12", "ORDERS")}));
  item.options = attribute_list({{"CODEPAGE", "10.0"}});
  item.name = "Orders";
  EXPECT_EQ(Compare(item, true, true), std::vector<std::string>{Same()});
  EXPECT_FALSE(root->HasDifferences());
}

}  // namespace

}  // namespace table_compare_test
