#include "compare/merge/merge_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/model_merge.h"
#include "compare/model_compare.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/collect.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "model/model_snapshot.h"
#include "platform/os/path.h"
#include "tests/codegen/template_fixture.h"
#include "tests/compare/compare_fixture.h"
#include "tests/compare/merge/recording_merge_log.h"

namespace merge_driver_test {

namespace {

namespace fs = std::filesystem;

using merge_scenario::tRecordingMergeWindow;

std::string file_bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every file of the snapshot has its twin with the same bytes in the work folder.
void expect_same_as_snapshot(tDataModel* model, const tModelSnapshot& snapshot) {
  const fs::path work(resolve_path(model->GetWorkFolder().Str()));
  const fs::path copy(snapshot.Folder().Str());
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(copy)) {
    ++files;
    const fs::path twin = work / entry.path().filename();
    ASSERT_TRUE(fs::exists(twin)) << twin;
    EXPECT_TRUE(file_bytes(entry.path()) == file_bytes(twin)) << "differs: " << twin;
  }
  EXPECT_GT(files, 0);
}

class MergeDriverTest : public compare_test::tTwoModelFixture {
 protected:
  const char* Dbms() const override { return compare_test::kMysql; }

  void SetUp() override {
    tTwoModelFixture::SetUp();
    if (HasFatalFailure()) return;
    compare.Reset(new tModelCompare(model.Get(), other.Get(), nullptr, false));
  }
  void TearDown() override {
    compare.Reset(nullptr);
    tTwoModelFixture::TearDown();
  }

  // A compared object as the comparison lists it.
  void List(const char* kind, const char* name, int32_t status, int32_t action) {
    tRef<tModelCompareObject> object;
    compare->NewObject(object);
    object->kind = kind;
    object->name = name;
    object->status = status;
    object->action = action;
    compare->Results()->Add(object.Get());
  }

  // Routines that only note what they were handed, in order.
  tMergeRoutines Recording() {
    tMergeRoutines routines;
    auto note = [this](const char* what) {
      return [this, what](tModelCompareObject* object) {
        order.push_back(std::string(what) + ":" + object->name.Str());
      };
    };
    routines.dbc = note("dbc");
    routines.tableSpace = note("tablespace");
    routines.check = note("check");
    routines.sequence = note("sequence");
    routines.domain = note("domain");
    routines.userType = note("usertype");
    routines.entity = note("entity");
    routines.procedure = note("procedure");
    routines.domainDeletion = note("domain-deletion");
    routines.userTypeDeletion = note("usertype-deletion");
    routines.view = note("view");
    routines.index = note("index");
    routines.updatePendingIndexes = [this] { order.push_back("pending-indexes"); };
    routines.finish = [this] { order.push_back("finish"); };
    return routines;
  }

  tRef<tModelCompare> compare;
  tRecordingMergeWindow window;
  std::vector<std::string> order;
};

// The fixed order of work: additions and modifications in list order, then deletions in list
// order, then the deferred deletions, the pending indexes, indexes and views last; Ignore never.
TEST_F(MergeDriverTest, PassesRunInTheirFixedOrder) {
  List("View", "V1", kCompareAdded, kCompareApplyToCompared);
  List("Domain", "D_DEL", kCompareDeleted, kCompareApplyToCompared);
  List("Entity", "E_DEL", kCompareAdded, kCompareApplyToCurrent);
  List("Entity", "E_ADD", kCompareDeleted, kCompareApplyToCurrent);
  List("Rule", "R1", kCompareModified, kCompareApplyToCurrent);
  List("Sequence", "S_IGN", kCompareAdded, kCompareIgnore);
  List("User Type", "T_DEL", kCompareAdded, kCompareApplyToCurrent);
  List("Domain", "D_ADD", kCompareAdded, kCompareApplyToCompared);
  List("Unknown Kind", "X", kCompareAdded, kCompareApplyToCompared);
  tMergeDriver driver(compare.Get(), &window, Recording());
  EXPECT_EQ(driver.Run(), tMergeOutcome::kCompleted);
  const std::vector<std::string> expected = {"entity:E_ADD",
                                             "check:R1",
                                             "domain:D_ADD",
                                             "entity:E_DEL",
                                             "domain-deletion:D_DEL",
                                             "usertype-deletion:T_DEL",
                                             "pending-indexes",
                                             "view:V1",
                                             "finish"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(window.lines.back(), "blue: -- Merge Completed");
  EXPECT_EQ(window.runningStates, (std::vector<bool>{true, false}));
  EXPECT_FALSE(driver.HadErrors());
}

// A deferred list worked off while its routine adds to it: the added objects are handled too, and a
// comparison's object released by its routine stays alive until the routine returns.
TEST_F(MergeDriverTest, DeferredListsHandleWhatIsAddedWhileWorkedOff) {
  List("Domain", "D1", kCompareDeleted, kCompareApplyToCompared);
  tMergeRoutines routines = Recording();
  routines.domainDeletion = [this](tModelCompareObject* object) {
    order.push_back(std::string("domain-deletion:") + object->name.Str());
    if (std::string(object->name.Str()) != "D1") return;
    tRef<tModelCompareObject> later;
    compare->NewObject(later);
    later->kind = "Domain";
    later->name = "D2";
    compare->WorkList(tModelCompare::kWorkDomainDeletions)->Add(later.Get());
    compare->Results()->RemoveAll();
  };
  tMergeDriver driver(compare.Get(), &window, routines);
  EXPECT_EQ(driver.Run(), tMergeOutcome::kCompleted);
  EXPECT_EQ(order, (std::vector<std::string>{"domain-deletion:D1", "domain-deletion:D2", "pending-indexes",
                                             "finish"}));
}

// All Ignore: nothing merged, the pending indexes still rebuilt, only the closing lines shown;
// a second run starts with empty deferred lists.
TEST_F(MergeDriverTest, AllIgnoredShowsOnlyTheClosingLines) {
  List("Domain", "D1", kCompareDeleted, kCompareIgnore);
  List("View", "V1", kCompareModified, kCompareIgnore);
  for (int run = 0; run < 2; ++run) {
    order.clear();
    window.lines.clear();
    tMergeDriver driver(compare.Get(), &window, Recording());
    EXPECT_EQ(driver.Run(), tMergeOutcome::kCompleted);
    EXPECT_EQ(order, (std::vector<std::string>{"pending-indexes", "finish"}));
    EXPECT_EQ(window.lines, (std::vector<std::string>{"", "blue: -- Merge Completed"}));
    for (int32_t list = 1; list <= tModelCompare::kWorkListCount; ++list)
      EXPECT_EQ(compare->WorkList(list)->Count(), 0);
  }
}

// A stop between objects: answering No to the stop goes on; Yes leaves the rest unmerged and
// asks whether to revert. Reverted, both work folders are byte for byte what they were.
TEST_F(MergeDriverTest, StopAfterTheFirstObject) {
  struct tCase {
    bool stopAnswer;  // to "Stop updating ?" and to the revert question
    tMergeOutcome outcome;
    int entitiesMerged;
  };
  for (const tCase& c :
       {tCase{false, tMergeOutcome::kCompleted, 2}, tCase{true, tMergeOutcome::kReverted, 1}}) {
    compare.Reset(new tModelCompare(model.Get(), other.Get(), nullptr, false));
    List("Entity", "FIRST", kCompareDeleted, kCompareApplyToCurrent);
    List("Entity", "SECOND", kCompareDeleted, kCompareApplyToCurrent);
    window = tRecordingMergeWindow();
    window.breakAtPoll = 2;
    window.answers = {c.stopAnswer, c.stopAnswer};
    int merged = 0;
    tMergeRoutines routines;
    routines.entity = [&](tModelCompareObject* object) {
      ++merged;
      AddEntity(compare_test::kFirstExtraEntity + merged + (c.stopAnswer ? 10 : 0), object->name.Str());
    };
    tMergeDriver driver(compare.Get(), &window, routines);
    EXPECT_EQ(driver.Run(), c.outcome) << "answer " << c.stopAnswer;
    EXPECT_EQ(merged, c.entitiesMerged);
    EXPECT_EQ(window.lines.back(), "blue: -- Merge Completed");
    if (!c.stopAnswer) continue;
    EXPECT_EQ(window.questions,
              (std::vector<std::string>{"Stop updating ?", "Revert the changes made so far?"}));
    expect_same_as_snapshot(model.Get(), *driver.CurrentSnapshot());
    expect_same_as_snapshot(other.Get(), *driver.ComparedSnapshot());
    EXPECT_TRUE(window.Has("were reverted"));
    EXPECT_TRUE(window.Has("Check Model Integrity found nothing"));
  }
}

// A write that fails in the middle of a merge: reported in red, both models put back, their tables
// whole; the log file beside each model holds the same lines.
TEST_F(MergeDriverTest, FailedWriteIsRevertedAndReported) {
  List("Entity", "FIRST", kCompareDeleted, kCompareApplyToCurrent);
  List("Entity", "SECOND", kCompareDeleted, kCompareApplyToCurrent);
  tMergeRoutines routines;
  routines.entity = [&](tModelCompareObject* object) {
    if (std::string(object->name.Str()) == "SECOND") throw std::runtime_error("cannot write DDENT");
    AddEntity(compare_test::kFirstExtraEntity, object->name.Str());
  };
  tMergeDriver driver(compare.Get(), &window, routines);
  EXPECT_EQ(driver.Run(), tMergeOutcome::kFailedReverted);
  EXPECT_TRUE(window.Has("red: Error: The merge failed (cannot write DDENT)"));
  EXPECT_TRUE(window.Has("Check Model Integrity found nothing"));
  EXPECT_FALSE(window.Has("damaged"));
  expect_same_as_snapshot(model.Get(), *driver.CurrentSnapshot());
  expect_same_as_snapshot(other.Get(), *driver.ComparedSnapshot());
  EXPECT_EQ(window.runningStates, (std::vector<bool>{true, false}));
  for (tDataModel* changed : {model.Get(), other.Get()}) {
    const std::string log = file_bytes(tMergeDriver::LogFileFor(changed->GetFolder()).Str());
    EXPECT_NE(log.find("cannot write DDENT"), std::string::npos);
    EXPECT_NE(log.find("-- Merge Not Completed"), std::string::npos);
    EXPECT_EQ(log.find("-- Merge Completed"), std::string::npos);
  }
}

// The Update path with this program's merges: a sequence only the compared model has goes to the
// current one; the snapshots stay after a finished merge (for the next merge or save to drop).
TEST_F(MergeDriverTest, UpdateMergesWithTheProgramsRoutines) {
  tTableDescr* theirs = other->GetSequencesDescr();
  const int32_t record = theirs->Append();
  ASSERT_GT(record, 0);
  {
    tRef<tDescriptor> row(theirs->GetItem(record));
    ASSERT_TRUE(row->PutField("S_NEW", row->FindText("NAME")));
    row->Flush();
  }
  compare->CompareTable(model->GetSequencesDescr(), theirs, "NAME",
                        compare_kind_caption(tCompareKind::Sequence), compare->Results());
  ASSERT_EQ(compare->Results()->Count(), 1);
  compare->Results()->At(1)->action = kCompareApplyToCurrent;
  EXPECT_EQ(run_model_merge(compare.Get(), &window), tMergeOutcome::kCompleted);
  EXPECT_TRUE(window.Has("Adding Sequence S_NEW to Model: Shop"));
  EXPECT_EQ(window.lines.back(), "blue: -- Merge Completed");
  tTableDescr* ours = model->GetSequencesDescr();
  bool found = false;
  for (int32_t row = ours->First(); row > 0; row = ours->Skip(row, 1)) {
    tRef<tDescriptor> item(ours->GetItem(row));
    tString name;
    item->GetField(name, item->FindText("NAME"));
    found = found || std::string(tString(name.Trim()).Str()) == "S_NEW";
  }
  EXPECT_TRUE(found);
  // The finished merge's snapshots are no longer marked running (a later start puts nothing
  // back); they stay until the model is saved.
  for (tDataModel* changed : {model.Get(), other.Get()}) {
    const fs::path snapshot(tModelSnapshot::FolderFor(changed->GetWorkFolder()).Str());
    EXPECT_TRUE(fs::is_directory(snapshot));
    EXPECT_FALSE(fs::exists(snapshot / kModelSnapshotRunning));
  }
  ASSERT_TRUE(model->Commit());
  EXPECT_FALSE(fs::exists(tModelSnapshot::FolderFor(model->GetWorkFolder()).Str()));
  EXPECT_TRUE(fs::exists(tModelSnapshot::FolderFor(other->GetWorkFolder()).Str()));
}

}  // namespace

}  // namespace merge_driver_test
