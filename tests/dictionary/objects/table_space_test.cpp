// Table spaces and storage entries: sets by type, names within one type, use by entities,
// indexes and alternate keys, and deletion with the references it clears.

#include "dictionary/objects/table_space_descr.h"
#include "tests/dictionary/objects/object_table_fixture.h"

namespace object_table_test {
namespace table_space_test {
namespace {

constexpr int32_t kIndexes = 5;
constexpr int32_t kAlternates = 19;

class TableSpacesTest : public tObjectTableTest {
 protected:
  // Appends an entry of the type through a set of that type; its identifier.
  int32_t AddEntry(const char* type, const std::string& name) {
    tRef<tTspsDescr> set(new tTspsDescr(model.Get(), type));
    const int32_t record = set->Append();
    EXPECT_GT(record, 0);
    PutRow(kDdTsp, record, "NAME", name);
    return std::stoi(RowText(kDdTsp, record, "IDENTIFIER"));
  }
  int32_t RecordOf(int32_t identifier) { return model->GetTspsDescr()->SeekNumber(identifier); }
};

TEST_F(TableSpacesTest, SetsAreKeyedByType) {
  const int32_t space = AddEntry("P", "USERS");
  const int32_t storage = AddEntry("G", "SMALL");
  EXPECT_EQ(RowText(kDdTsp, RecordOf(space), "TYPE"), "P");
  EXPECT_EQ(RowText(kDdTsp, RecordOf(storage), "TYPE"), "G");
  EXPECT_EQ(Names(model->GetTableSpacesDescr()), (std::vector<std::string>{"USERS"}));
  EXPECT_EQ(Names(model->GetStoragesDescr()), (std::vector<std::string>{"SMALL"}));
  EXPECT_EQ(Names(model->GetTspsDescr()), (std::vector<std::string>{"USERS", "SMALL"}));

  tTspsDescr* spaces = static_cast<tTspsDescr*>(model->GetTableSpacesDescr());
  EXPECT_EQ(spaces->FindName("users"), RecordOf(space));
  EXPECT_EQ(spaces->FindName("SMALL"), -1);  // a storage entry
  tTspsDescr* all = static_cast<tTspsDescr*>(model->GetTspsDescr());
  EXPECT_EQ(all->FindName("USERS"), -1);
  EXPECT_EQ(std::string(all->UniqueDbmsName("USERS", "ORACLE").Str()), "USERS");
  EXPECT_EQ(std::string(spaces->UniqueDbmsName("USERS", "ORACLE").Str()), "USERS0");
  EXPECT_EQ(spaces->FindId(storage), RecordOf(storage));  // over all entries
}

TEST_F(TableSpacesTest, RenamesTellTheTreeByType) {
  const int32_t space = AddEntry("P", "USERS");
  const int32_t storage = AddEntry("G", "SMALL");
  notices->notices.clear();
  tRef<tDescriptor> spaceRow(model->GetTspsDescr()->GetItem(RecordOf(space)));
  tRef<tDescriptor> storageRow(model->GetTspsDescr()->GetItem(RecordOf(storage)));
  ASSERT_TRUE(Put(spaceRow.Get(), "NAME", "DATA"));
  ASSERT_TRUE(Put(storageRow.Get(), "NAME", "LARGE"));
  ASSERT_TRUE(Put(storageRow.Get(), "PH_NAME", "large_1"));
  EXPECT_EQ(notices->notices,
            (std::vector<std::string>{"TableSpaceChanged " + std::to_string(space) + " DATA",
                                      "StorageChanged " + std::to_string(storage) + " LARGE"}));
  EXPECT_EQ(std::string(static_cast<tTspDescr*>(storageRow.Get())->GetPhysicalName().Str()), "LARGE_1");
}

TEST_F(TableSpacesTest, IsUsedLooksAtEntitiesIndexesAndAlternateKeys) {
  const int32_t space = AddEntry("P", "USERS");
  const int32_t storage = AddEntry("G", "SMALL");
  const int32_t unused = AddEntry("G", "LARGE");
  AddRow(kAlternates, {{"IDENTIFIER", "1501"}, {"NAME", "AK"}, {"I_STORAGE", std::to_string(storage)}});
  AddRow(kIndexes, {{"IDENTIFIER", "501"}, {"NAME", "IX"}, {"I_TSPACE", std::to_string(space)}});
  auto used = [&](int32_t id) {
    tRef<tTspDescr> row(static_cast<tTspDescr*>(model->GetTspsDescr()->GetItem(RecordOf(id))));
    return row->IsUsed();
  };
  EXPECT_TRUE(used(space));
  EXPECT_TRUE(used(storage));
  EXPECT_FALSE(used(unused));
}

TEST_F(TableSpacesTest, DeleteClearsOnlyTheReferencesOfItsType) {
  const int32_t space = AddEntry("P", "USERS");
  const int32_t storage = AddEntry("G", "SMALL");
  const std::string spaceId = std::to_string(space);
  const std::string storageId = std::to_string(storage);
  const int32_t e1 =
      AddRow(kDdEnt, {{"IDENTIFIER", "101"}, {"NAME", "A"}, {"I_TSPACE", spaceId}, {"I_STORAGE", storageId}});
  const int32_t e2 = AddRow(kDdEnt, {{"IDENTIFIER", "102"}, {"NAME", "B"}, {"I_TSPACE", spaceId}});
  const int32_t ix = AddRow(kIndexes, {{"IDENTIFIER", "501"}, {"NAME", "IX"}, {"I_TSPACE", spaceId}});
  notices->notices.clear();

  ASSERT_TRUE(model->GetTableSpacesDescr()->DeleteAt(RecordOf(space)));
  EXPECT_EQ(RowText(kDdEnt, e1, "I_TSPACE"), "0");
  EXPECT_EQ(RowText(kDdEnt, e2, "I_TSPACE"), "0");
  EXPECT_EQ(RowText(kIndexes, ix, "I_TSPACE"), "0");
  EXPECT_EQ(RowText(kDdEnt, e1, "I_STORAGE"), storageId);
  EXPECT_EQ(notices->notices, (std::vector<std::string>{"TableSpaceDeleted " + spaceId}));

  ASSERT_TRUE(model->GetTspsDescr()->DeleteAt(RecordOf(storage)));
  EXPECT_EQ(RowText(kDdEnt, e1, "I_STORAGE"), "0");
  EXPECT_EQ(notices->notices.back(), "StorageDeleted " + storageId);
}

}  // namespace
}  // namespace table_space_test
}  // namespace object_table_test
