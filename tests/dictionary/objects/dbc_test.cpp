// Database containers: appends, the free-tables container, the choice list and deletion with the
// entities, views and connections that named the container.

#include "dictionary/objects/dbc_descr.h"
#include "tests/dictionary/objects/object_table_fixture.h"

namespace object_table_test {
namespace dbc_test {
namespace {

constexpr int32_t kViews = 7;

class ContainersTest : public tObjectTableTest {
 protected:
  tDbcsDescr* Containers() { return static_cast<tDbcsDescr*>(model->GetDbcsDescr()); }
  tRef<tDbcDescr> Container(int32_t record) {
    return tRef<tDbcDescr>(static_cast<tDbcDescr*>(Containers()->GetItem(record)));
  }
};

TEST_F(ContainersTest, AppendGivesIdentifierAndCheckMode) {
  const int32_t first = model->PeekId(ID_DBC);
  tRef<tDbcDescr> container = Container(Containers()->Append());
  EXPECT_EQ(container->GetIdentifier(), first);
  EXPECT_EQ(container->GetCheckVfp(), 'A');
  model->PutSetting("I_DBCDEF", std::to_string(first).c_str());
  EXPECT_TRUE(container->IsDefault());
  EXPECT_FALSE(container->IsViewsDbc());
}

TEST_F(ContainersTest, DeleteClearsEveryReference) {
  const int32_t record = Containers()->Append();
  const int32_t kept = Containers()->Append();
  const std::string id = std::to_string(Container(record)->GetIdentifier());
  const std::string keptId = std::to_string(Container(kept)->GetIdentifier());
  const int32_t e1 = AddRow(kDdEnt, {{"IDENTIFIER", "101"}, {"NAME", "A"}, {"I_DBC", id}});
  const int32_t e2 = AddRow(kDdEnt, {{"IDENTIFIER", "102"}, {"NAME", "B"}, {"I_DBC", id}});
  const int32_t e3 = AddRow(kDdEnt, {{"IDENTIFIER", "103"}, {"NAME", "C"}, {"I_DBC", keptId}});
  const int32_t view = AddRow(kViews, {{"IDENTIFIER", "601"}, {"V_NAME", "V"}, {"I_DBC", id}});
  const int32_t connection = AddRow(kDdCon, {{"IDENTIFIER", "1101"}, {"CON_NAME", "S"}, {"I_DBC", id}});
  model->PutSetting("I_DBCDEF", id.c_str());

  ASSERT_TRUE(Containers()->DeleteAt(record));
  EXPECT_EQ(RowText(kDdEnt, e1, "I_DBC"), "0");
  EXPECT_EQ(RowText(kDdEnt, e2, "I_DBC"), "0");
  EXPECT_EQ(RowText(kDdEnt, e3, "I_DBC"), keptId);
  EXPECT_EQ(RowText(kViews, view, "I_DBC"), "0");
  EXPECT_EQ(RowText(kDdCon, connection, "I_DBC"), "0");
  EXPECT_EQ(std::string(model->GetSetting("I_DBCDEF").Str()), id);  // the settings keep it
}

TEST_F(ContainersTest, FreeTablesContainerIsAddedOnce) {
  model->PutSetting("LOCATION", " c:\\data\\free ");
  model->PutSetting("LOCATIONPH", "d:\\free");
  Containers()->EnsureFreeTables(true);
  Containers()->EnsureFreeTables(true);
  ASSERT_EQ(Names(Containers()), (std::vector<std::string>{"FREE TABLES"}));
  const int32_t record = Containers()->FindName("free tables");
  ASSERT_GT(record, 0);
  tRef<tDbcDescr> container = Container(record);
  EXPECT_TRUE(container->IsFreeTables());
  EXPECT_FALSE(container->IsCheckSp());
  EXPECT_FALSE(container->IsCheckCm());
  EXPECT_EQ(std::string(container->GetLocation().Str()), "c:\\data\\free");
  EXPECT_EQ(std::string(container->GetPhLocation().Str()), "d:\\free");
  EXPECT_TRUE(container->IsDefault());

  ASSERT_TRUE(Put(container.Get(), "NAME", "free tables"));
  EXPECT_FALSE(container->IsFreeTables());
  EXPECT_EQ(Containers()->FindName("FREE TABLES"), record);
}

TEST_F(ContainersTest, FreeTablesWithoutLocationsLeavesTheDefault) {
  model->PutSetting("I_DBCDEF", "5");
  model->PutSetting("LOCATION", "c:\\data");
  Containers()->EnsureFreeTables(false);
  tRef<tDbcDescr> container = Container(Containers()->FindName("FREE TABLES"));
  EXPECT_EQ(std::string(container->GetLocation().Str()), "");
  EXPECT_EQ(std::string(model->GetSetting("I_DBCDEF").Str()), "5");
}

TEST_F(ContainersTest, ChoiceListUsesBarsAndAlignedIdentifiers) {
  EXPECT_EQ(std::string(Containers()->GetIdNameList().Str()), "0|Default|");
  AddRow(kDdDbc, {{"IDENTIFIER", "7"}, {"NAME", " ORDERS "}});
  EXPECT_EQ(std::string(Containers()->GetIdNameList().Str()), "0|Default|    7|ORDERS|");
}

}  // namespace
}  // namespace dbc_test
}  // namespace object_table_test
