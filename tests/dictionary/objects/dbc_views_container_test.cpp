// Deleting a database container never leaves the settings' container of views naming it: views
// and connections that follow the container of views (I_DBC 0) then belong to none.

#include "dictionary/objects/dbc_descr.h"
#include "tests/dictionary/objects/object_table_fixture.h"

namespace object_table_test {
namespace dbc_views_container_test {
namespace {

class ViewsContainerTest : public tObjectTableTest {
 protected:
  tDbcsDescr* Containers() { return static_cast<tDbcsDescr*>(model->GetDbcsDescr()); }
  int32_t Identifier(int32_t record) {
    tRef<tDbcDescr> container(static_cast<tDbcDescr*>(Containers()->GetItem(record)));
    return container->GetIdentifier();
  }
  std::string Setting(const char* field) { return tString(model->GetSetting(field).Trim()).Str(); }
};

TEST_F(ViewsContainerTest, DeletingTheContainerOfViewsResetsTheSetting) {
  struct tCase {
    const char* name;
    int32_t deleted;         // 0: the container of tables, 1: of views, 2: of both, 3: another one
    const char* viewsAfter;  // "tables", "views", "0"
  };
  const std::vector<tCase> cases = {
      {"the container of views", 1, "0"},
      {"the container of tables and views", 2, "0"},
      {"the container of tables alone", 0, "views"},
      {"another container", 3, "views"},
  };
  for (const tCase& one : cases) {
    const int32_t tables = Containers()->Append();
    const int32_t views = Containers()->Append();
    const int32_t both = Containers()->Append();
    const int32_t other = Containers()->Append();
    const int32_t records[] = {tables, views, both, other};
    const int32_t deleted = records[one.deleted];
    const std::string tablesId = std::to_string(Identifier(one.deleted == 2 ? both : tables));
    const std::string viewsId = std::to_string(Identifier(one.deleted == 2 ? both : views));
    model->PutSetting("I_DBCDEF", tablesId.c_str());
    model->PutSetting("I_VIEWSDBC", viewsId.c_str());
    ASSERT_TRUE(Containers()->DeleteAt(deleted)) << one.name;
    const std::string expected = std::string(one.viewsAfter) == "views" ? viewsId : one.viewsAfter;
    EXPECT_EQ(Setting("I_VIEWSDBC"), expected) << one.name;
    EXPECT_EQ(Setting("I_DBCDEF"), tablesId) << one.name;
  }
}

}  // namespace
}  // namespace dbc_views_container_test
}  // namespace object_table_test
