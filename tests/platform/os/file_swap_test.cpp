#include "platform/os/file_swap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/swap_kill.h"
#include "tests/support/temp_folder.h"

namespace file_swap_test {

namespace {

namespace fs = std::filesystem;

// The regular files of a folder (not below it) with their contents.
std::map<std::string, std::string> contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = read_file(entry.path());
  }
  return files;
}

// A folder with the old set A, B, C and, in the sub-folder "new", the staged A and B; the new
// set has no C.
struct tSwapFolder {
  tSwapFolder() {
    temp.Write("A", "old a");
    temp.Write("B", "old b");
    temp.Write("C", "old c");
    temp.MakeDir("new");
    temp.Write("new/A", "new a");
    temp.Write("new/B", "new b");
  }
  tFileSwapPlan Plan() const {
    tFileSwapPlan plan;
    plan.Replace(temp / "new/A", temp / "A");
    plan.CleanUp(temp / "new");
    plan.Replace(temp / "new/B", temp / "B");
    plan.Remove(temp / "C");
    return plan;
  }
  std::string Journal() const { return temp / "SWAP.JNL"; }

  tTempFolder temp;
};

const std::map<std::string, std::string> kOldSet = {{"A", "old a"}, {"B", "old b"}, {"C", "old c"}};
const std::map<std::string, std::string> kNewSet = {{"A", "new a"}, {"B", "new b"}};

TEST(FileSwap, SwapsTheWholeSetAndLeavesNothingBehind) {
  tSwapFolder folder;
  ASSERT_EQ(swap_files(folder.Journal(), folder.Plan()), tFileSwapResult::kDone);
  EXPECT_EQ(contents(folder.temp.Path()), kNewSet);
  EXPECT_FALSE(fs::exists(folder.temp / "new"));
  EXPECT_FALSE(file_swap_pending(folder.Journal()));
  EXPECT_EQ(recover_file_swap(folder.Journal()), tFileSwapRecovery::kNone);
}

TEST(FileSwap, PlanThatLeavesTheJournalsFolderIsNotStarted) {
  tSwapFolder folder;
  tTempFolder elsewhere;
  elsewhere.Write("X", "x");
  tFileSwapPlan plan = folder.Plan();
  plan.Replace(elsewhere / "X", folder.temp / "X");
  EXPECT_EQ(swap_files(folder.Journal(), plan), tFileSwapResult::kNotStarted);
  tFileSwapPlan missing;
  missing.Replace(folder.temp / "new/NONE", folder.temp / "A");
  EXPECT_EQ(swap_files(folder.Journal(), missing), tFileSwapResult::kNotStarted);
  EXPECT_FALSE(file_swap_pending(folder.Journal()));
  EXPECT_EQ(read_file(folder.temp / "A"), "old a");
}

// A swap killed at each of its points: the reopened folder holds the whole old set (before the
// journal) or, once recovery has run, the whole new one.
TEST(FileSwap, KilledSwapIsRolledBackOrCompleted) {
  for (const swap_kill::tKillPoint& point : swap_kill::kill_points(3)) {
    const std::string label = point.Label();
    tSwapFolder folder;
    ASSERT_TRUE(swap_kill::killed_in_child(point, [&folder] { swap_files(folder.Journal(), folder.Plan()); }))
        << label;
    const tFileSwapRecovery expected =
        point.newFiles ? tFileSwapRecovery::kCompleted : tFileSwapRecovery::kNone;
    EXPECT_EQ(recover_file_swap(folder.Journal()), expected) << label;
    std::map<std::string, std::string> files = contents(folder.temp.Path());
    EXPECT_EQ(files, point.newFiles ? kNewSet : kOldSet) << label;
    EXPECT_EQ(fs::exists(folder.temp / "new"), !point.newFiles) << label;
  }
}

TEST(FileSwap, OnlyAWholeJournalInsideItsFolderIsFollowed) {
  struct tCase {
    const char* label;
    const char* journal;
    tFileSwapRecovery result;
    bool newA;
  };
  const std::vector<tCase> cases = {
      {"whole", "DALVO-SWAP 1\nR\tnew/A\tA\nC\tnew\nEND\n", tFileSwapRecovery::kCompleted, true},
      {"step already taken", "DALVO-SWAP 1\nR\tnew/GONE\tA\nEND\n", tFileSwapRecovery::kCompleted, false},
      {"no end", "DALVO-SWAP 1\nR\tnew/A\tA\n", tFileSwapRecovery::kFailed, false},
      {"other header", "DALVO-SAVE 1\nR\tnew/A\tA\nEND\n", tFileSwapRecovery::kFailed, false},
      {"parent folder", "DALVO-SWAP 1\nR\tnew/A\t../A\nEND\n", tFileSwapRecovery::kFailed, false},
      {"absolute path", "DALVO-SWAP 1\nD\t/etc/passwd\nEND\n", tFileSwapRecovery::kFailed, false},
      {"empty component", "DALVO-SWAP 1\nR\tnew//A\tA\nEND\n", tFileSwapRecovery::kFailed, false},
      {"missing field", "DALVO-SWAP 1\nR\tnew/A\nEND\n", tFileSwapRecovery::kFailed, false},
      {"unknown step", "DALVO-SWAP 1\nM\tnew/A\tA\nEND\n", tFileSwapRecovery::kFailed, false},
  };
  for (const tCase& c : cases) {
    tSwapFolder folder;
    folder.temp.Write("SWAP.JNL", c.journal);
    EXPECT_EQ(recover_file_swap(folder.Journal()), c.result) << c.label;
    EXPECT_EQ(read_file(folder.temp / "A"), c.newA ? "new a" : "old a") << c.label;
    EXPECT_EQ(file_swap_pending(folder.Journal()), c.result == tFileSwapRecovery::kFailed) << c.label;
  }
}

}  // namespace

}  // namespace file_swap_test
