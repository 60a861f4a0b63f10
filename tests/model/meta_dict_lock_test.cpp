// The meta dictionary's write locks: counted per table and shared by every descriptor over it,
// held against other opens of the file (another copy of the program), the reopen of DDM that
// waits for the last count, a failed reopen that leaves the dictionary closed, and the
// renumbering that leaves rows alone while another copy holds the lock.

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/one_to_many_descr.h"
#include "model/meta_dict.h"
#include "model/meta_record_descr.h"
#include "tests/model/meta_test_fixture.h"

namespace meta_dict_lock_test {

namespace {

using meta_test::tMetaTest;

std::string ascii_upper_name(std::string name) {
  for (char& character : name)
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  return name;
}

class tMetaDictLockTest : public tMetaTest {
 protected:
  void SetUp() override {
    tMetaTest::SetUp();
    MakeMeta();
  }
  // Whether another open of the file (as another copy of the program has) gets its lock; the
  // lock it got is given back at once.
  bool OtherOpenGetsTheLock(const char* name) {
    tTableDescr other(DataPath(name).c_str(), true, false);
    EXPECT_TRUE(other.IsOpen());
    const bool locked = other.Lock();
    if (locked) other.Unlock();
    meta_test::clear_errors();
    return locked;
  }
  static std::vector<int32_t> Numbers(const char* table) {
    std::vector<int32_t> numbers;
    tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      tRef<tMetaRecordDescr> row(new tMetaRecordDescr(record));
      numbers.push_back(static_cast<int32_t>(tSubStr(row->Column("NUMBER")).ToLong()));
    }
    return numbers;
  }
};

// Each holder takes a count, over DDM itself or any descriptor over it; the lock goes with the
// last count, and a table that is no meta table has none.
TEST_F(tMetaDictLockTest, CountsAreSharedByTheDescriptorsOfATable) {
  tRef<tMetaTableDescr> entities(new tMetaTableDescr("DDENT"));
  tRef<tMetaTableDescr> fields(new tMetaTableDescr("DDFLD"));
  tRef<tMetaIdxTableDescr> tags(new tMetaIdxTableDescr("DDENT"));
  struct tStep {
    const char* what;
    tTableDescr* table;
    bool acquire;  // else release
    int32_t ddmCount;
    int32_t idxCount;
  };
  const std::vector<tStep> steps = {
      {"DDENT rows take DDM", entities.Get(), true, 1, 0},
      {"DDFLD rows share it", fields.Get(), true, 2, 0},
      {"the index rows take DDMIDX", tags.Get(), true, 2, 1},
      {"one DDM count back", entities.Get(), false, 1, 1},
      {"the last DDM count back", fields.Get(), false, 0, 1},
      {"a release without a count changes nothing", fields.Get(), false, 0, 1},
      {"DDMIDX back", tags.Get(), false, 0, 0},
  };
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.acquire)
      EXPECT_TRUE(dict_->AcquireWriteLock(step.table));
    else
      EXPECT_TRUE(dict_->ReleaseWriteLock(step.table));
    EXPECT_EQ(dict_->WriteLockCount(dict_->GetDdmTable()), step.ddmCount);
    EXPECT_EQ(dict_->WriteLockCount(dict_->GetIdxTable()), step.idxCount);
    EXPECT_EQ(OtherOpenGetsTheLock("ddm"), step.ddmCount == 0);
    EXPECT_EQ(OtherOpenGetsTheLock("ddmidx"), step.idxCount == 0);
  }
  tRef<tTableDescr> stranger(new tTableDescr(DataPath("ddm").c_str(), true, false));
  EXPECT_FALSE(dict_->AcquireWriteLock(stranger.Get()));
  EXPECT_FALSE(dict_->AcquireWriteLock(nullptr));
}

// Another copy holds the lock: none is had, and the renumbering writes nothing meanwhile.
TEST_F(tMetaDictLockTest, ALockHeldElsewhereIsRefusedAndRenumberingWaits) {
  {
    tRef<tMetaTableDescr> rows(new tMetaTableDescr("DDENT"));
    tRef<tMetaRecordDescr> row(new tMetaRecordDescr(rows->FindName("NOTES")));
    ASSERT_TRUE(row->PutFieldLong(40, row->FindText("NUMBER")));
    ASSERT_TRUE(row->Flush());
  }
  const std::vector<int32_t> before = Numbers("DDENT");
  ASSERT_EQ(before, (std::vector<int32_t>{1, 2, 3, 5, 6, 40}));
  tRef<tTableDescr> other(new tTableDescr(DataPath("ddm").c_str(), true, false));
  ASSERT_TRUE(other->Lock());
  EXPECT_FALSE(dict_->AcquireWriteLock(dict_->GetDdmTable()));
  EXPECT_EQ(dict_->WriteLockCount(dict_->GetDdmTable()), 0);
  dict_->Renumber();
  EXPECT_EQ(Numbers("DDENT"), before);
  ASSERT_TRUE(other->Unlock());
  dict_->Renumber();
  EXPECT_EQ(Numbers("DDENT"), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(OtherOpenGetsTheLock("ddm")) << "the renumbering gave its lock back";
  other->Close();
}

// The reopen waits while a count is held (closing the file would drop the lock) and happens
// with the last release; the descriptors over DDM keep working across it.
TEST_F(tMetaDictLockTest, TheReopenWaitsForTheLastCount) {
  tRef<tMetaTableDescr> rows(new tMetaTableDescr("DDENT"));
  ASSERT_TRUE(dict_->AcquireWriteLock(rows.Get()));
  EXPECT_TRUE(dict_->ReopenDdm());
  EXPECT_FALSE(OtherOpenGetsTheLock("ddm")) << "still locked: the reopen waits";
  EXPECT_TRUE(dict_->ReleaseWriteLock(rows.Get()));
  EXPECT_TRUE(OtherOpenGetsTheLock("ddm"));
  EXPECT_TRUE(dict_->IsOpen());
  EXPECT_GT(rows->FindName("REMARK"), 0);
  EXPECT_STREQ(dict_->GetDdmTable()->TagName().Str(), "DDM");
  EXPECT_TRUE(dict_->ReopenDdm()) << "nothing held: at once";
}

// DDM cannot be opened again: the answer says so and the dictionary is closed, not half open,
// so layouts are not read from it; DDMIDX stays as it is.
TEST_F(tMetaDictLockTest, AFailedReopenLeavesTheDictionaryClosed) {
  const std::filesystem::path aside = std::filesystem::path(DataPath("aside"));
  std::filesystem::create_directories(aside);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
    if (ascii_upper_name(entry.path().filename().string()).rfind("DDM.", 0) == 0)
      files.push_back(entry.path());
  ASSERT_FALSE(files.empty());
  for (const std::filesystem::path& file : files) std::filesystem::rename(file, aside / file.filename());
  EXPECT_FALSE(dict_->ReopenDdm());
  EXPECT_FALSE(dict_->IsOpen());
  EXPECT_EQ(tMetaTable::GetDdmTable(), nullptr);
  EXPECT_EQ(tMetaTable::GetDdmIdxTable(), nullptr);
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  tRef<tIndexesDescr> tags(new tIndexesDescr);
  EXPECT_FALSE(dict_->GetTable("DDENT")->BuildLayout(*fields, *tags));
  EXPECT_EQ(tMetaTableDescr("DDENT").First(), -1);
  EXPECT_FALSE(dict_->AcquireWriteLock(dict_->GetDdmTable()));
  meta_test::clear_errors();
}

}  // namespace

}  // namespace meta_dict_lock_test
