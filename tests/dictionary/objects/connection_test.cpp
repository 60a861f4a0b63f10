// Connections: appends with the first ODBC data source, renames and deletions with their notices,
// the views they unbind, and name clashes within a container.

#include "dictionary/objects/connection_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "foundation/collect.h"
#include "tests/dictionary/objects/object_table_fixture.h"

namespace object_table_test {
namespace connection_test {
namespace {

constexpr int32_t kViews = 7;

class ConnectionsTest : public tObjectTableTest {
 protected:
  void TearDown() override {
    set_data_source_lister(nullptr);
    tObjectTableTest::TearDown();
  }
  tConectionsDescr* Connections() { return static_cast<tConectionsDescr*>(model->GetConnectionsDescr()); }
  int32_t AddConnection(const std::string& name, int32_t dbcId = 0) {
    const int32_t record = Connections()->Append();
    EXPECT_GT(record, 0);
    PutRow(kDdCon, record, "CON_NAME", name);
    PutRow(kDdCon, record, "I_DBC", std::to_string(dbcId));
    return record;
  }
  tRef<tConectionDescr> Connection(int32_t record) {
    return tRef<tConectionDescr>(static_cast<tConectionDescr*>(Connections()->GetItem(record)));
  }
};

TEST_F(ConnectionsTest, AppendTakesTheFirstDataSourceWhenThereIsOne) {
  const int32_t first = model->PeekId(ID_CON);
  const int32_t bare = Connections()->Append();
  EXPECT_EQ(Connection(bare)->GetIdentifier(), first);
  EXPECT_EQ(std::string(Connection(bare)->GetDataSource().Str()), "");

  set_data_source_lister([](tStringList& names) {
    names.Add("sales_dsn");
    names.Add("stock_dsn");
  });
  const int32_t withSource = Connections()->Append();
  EXPECT_EQ(Connection(withSource)->GetIdentifier(), first + 1);
  EXPECT_EQ(std::string(Connection(withSource)->GetDataSource().Str()), "sales_dsn");
}

TEST_F(ConnectionsTest, RenamingTellsTheTreeOtherFieldsDoNot) {
  const int32_t record = Connections()->Append();
  tRef<tConectionDescr> connection = Connection(record);
  notices->notices.clear();
  ASSERT_TRUE(Put(connection.Get(), "DATA_SOURC", "dsn"));
  EXPECT_TRUE(notices->notices.empty());
  ASSERT_TRUE(Put(connection.Get(), "CON_NAME", "Sales"));
  EXPECT_EQ(notices->notices,
            (std::vector<std::string>{"ConnectionChanged " + std::to_string(connection->GetIdentifier()) +
                                      " Sales"}));
  EXPECT_EQ(Connections()->FindName(" sales "), record);
  EXPECT_EQ(Connections()->FindName("SALE"), -1);
}

TEST_F(ConnectionsTest, DeleteUnbindsItsViews) {
  const int32_t used = AddConnection("Sales");
  const int32_t other = AddConnection("Stock");
  const int32_t usedId = Connection(used)->GetIdentifier();
  const int32_t otherId = Connection(other)->GetIdentifier();
  const int32_t v1 =
      AddRow(kViews, {{"IDENTIFIER", "601"}, {"V_NAME", "A"}, {"I_CONNECT", std::to_string(usedId)}});
  const int32_t v2 =
      AddRow(kViews, {{"IDENTIFIER", "602"}, {"V_NAME", "B"}, {"I_CONNECT", std::to_string(usedId)}});
  const int32_t v3 =
      AddRow(kViews, {{"IDENTIFIER", "603"}, {"V_NAME", "C"}, {"I_CONNECT", std::to_string(otherId)}});
  notices->notices.clear();

  ASSERT_TRUE(Connections()->DeleteAt(used));
  EXPECT_EQ(RowText(kViews, v1, "I_CONNECT"), "0");
  EXPECT_EQ(RowText(kViews, v2, "I_CONNECT"), "0");
  EXPECT_EQ(RowText(kViews, v3, "I_CONNECT"), std::to_string(otherId));
  EXPECT_EQ(notices->notices, (std::vector<std::string>{"ConnectionDeleted " + std::to_string(usedId)}));
  EXPECT_EQ(Names(Connections(), "CON_NAME"), (std::vector<std::string>{"Stock"}));
}

TEST_F(ConnectionsTest, NameClashesCountWithinOneContainer) {
  model->PutSetting("I_VIEWSDBC", "7");
  const int32_t explicitViews = AddConnection("Sales", 7);
  const int32_t defaultViews = AddConnection("Sales", 0);
  const int32_t stock = AddConnection("Stock", 9);
  struct tCase {
    int32_t record;  // the connection compared, -1 for none
    int32_t dbcId;
    const char* name;
    bool used;
  };
  for (const tCase& test : std::vector<tCase>{{defaultViews, 0, "sales", true},
                                              {explicitViews, 7, "SALES", true},
                                              {explicitViews, 9, "Sales", false},
                                              {stock, 9, "Stock", false},
                                              {-1, 9, " stock ", true},
                                              {-1, 0, "Stock", false}}) {
    tRef<tConectionDescr> connection;
    if (test.record > 0) connection = Connection(test.record);
    EXPECT_EQ(Connections()->IsNameUsedInDbc(connection.Get(), test.dbcId, test.name), test.used)
        << test.record << " " << test.dbcId << " " << test.name;
  }
}

TEST_F(ConnectionsTest, ContainerFallsBackToTheViewsContainer) {
  tDbcsDescr* containers = static_cast<tDbcsDescr*>(model->GetDbcsDescr());
  const int32_t viewsRow = containers->Append();
  const int32_t otherRow = containers->Append();
  PutRow(kDdDbc, viewsRow, "NAME", "VIEWS");
  PutRow(kDdDbc, otherRow, "NAME", "OTHER");
  tRef<tDescriptor> views(containers->GetItem(viewsRow));
  tRef<tDescriptor> other(containers->GetItem(otherRow));
  model->PutSetting("I_VIEWSDBC", std::to_string(object_long(views.Get(), "IDENTIFIER")).c_str());

  const int32_t plain = AddConnection("Sales", 0);
  const int32_t placed = AddConnection("Stock", object_long(other.Get(), "IDENTIFIER"));
  tRef<tDbcDescr> first(Connection(plain)->GetDbc());
  tRef<tDbcDescr> second(Connection(placed)->GetDbc());
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(std::string(first->GetName().Str()), "VIEWS");
  EXPECT_EQ(std::string(second->GetName().Str()), "OTHER");
  model->PutSetting("I_VIEWSDBC", "0");
  EXPECT_EQ(Connection(plain)->GetDbc(), nullptr);
}

}  // namespace
}  // namespace connection_test
}  // namespace object_table_test
