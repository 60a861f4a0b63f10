// Between processes: whole-table locks, changes seen after a lock, and a writer killed mid-way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/platform/xbase/table_test_support.h"

namespace xbtable_test {
namespace process_test {
namespace {

// A child process running body; the pipes carry single bytes between the two.
class tChild {
 public:
  template <typename tBody>
  explicit tChild(tBody body) {
    if (::pipe(toParent_) != 0 || ::pipe(toChild_) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toParent_[0]);
      ::close(toChild_[1]);
      body(*this);
      ::_exit(0);
    }
    ::close(toParent_[1]);
    ::close(toChild_[0]);
  }
  ~tChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  tChild(const tChild&) = delete;
  tChild& operator=(const tChild&) = delete;

  // In the child.
  void Tell(char message) { (void)!::write(toParent_[1], &message, 1); }
  char Await() {
    char message = 0;
    return ::read(toChild_[0], &message, 1) == 1 ? message : '\0';
  }
  // In the parent.
  char Hear() {
    char message = 0;
    return ::read(toParent_[0], &message, 1) == 1 ? message : '\0';
  }
  void Say(char message) { (void)!::write(toChild_[1], &message, 1); }
  void Kill() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int toParent_[2] = {-1, -1};
  int toChild_[2] = {-1, -1};
};

TEST_F(tTableTest, LocksExcludeOtherProcessesAndHonourAttempts) {
  tXbTable* table = Make({{"Ann", 1}});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Flush(), kXbOk);
  const std::string path = folder / "PEOPLE";
  tChild child([&path](tChild& self) {
    tXbContext childContext;
    tXbTable* mine = childContext.OpenTable(path);
    if (mine == nullptr || mine->Lock() != kXbOk) {
      self.Tell('x');
      return;
    }
    self.Tell('L');
    self.Await();
    // Under the lock: a record is added, then the lock is given up.
    mine->StartAppend();
    mine->FieldByName("NAME")->AssignText("Zoe");
    mine->FieldByName("ID")->AssignLong(9);
    mine->Append();
    mine->Unlock();
    self.Tell('U');
    self.Await();
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Hear(), 'L');

  context.lockAttempts = 1;
  EXPECT_EQ(table->Lock(), kXbLocked);
  EXPECT_FALSE(table->IsLocked());
  context.lockAttempts = 3;
  context.lockRetryMilliseconds = 30;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(table->Lock(), kXbLocked);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(55));  // two pauses
  EXPECT_EQ(context.ErrorCode(), 0);  // held elsewhere is a result, not a failure

  child.Say('g');
  ASSERT_EQ(child.Hear(), 'U');
  context.lockAttempts = 1;
  ASSERT_EQ(table->Lock(), kXbOk);
  // What the other process wrote under its lock is seen once this one holds the lock.
  EXPECT_EQ(table->RecordCount(), 2);
  table->SelectTag(table->TagByName("NAME"));
  EXPECT_EQ(table->SeekText("ZOE"), kXbOk);
  EXPECT_EQ(table->RecordNumber(), 2);
  EXPECT_EQ(table->Unlock(), kXbOk);
  child.Say('q');
}

TEST_F(tTableTest, TwoOpensInOneProcessExcludeEachOther) {
  tXbTable* first = Make({{"Ann", 1}});
  ASSERT_NE(first, nullptr);
  tXbTable* second = context.OpenTable(folder / "PEOPLE");
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(first->Lock(), kXbOk);
  EXPECT_EQ(first->Lock(), kXbOk);  // already held
  EXPECT_EQ(second->Lock(), kXbLocked);
  ASSERT_EQ(first->Unlock(), kXbOk);
  EXPECT_EQ(second->Lock(), kXbOk);
  EXPECT_EQ(first->Lock(), kXbLocked);
  ASSERT_EQ(second->Unlock(), kXbOk);

  // Operations that swap in new files keep the lock across the swap; the other open then locks
  // the new files.
  struct tSwap {
    const char* label;
    int32_t (*run)(tXbTable&);
  };
  const std::vector<tSwap> swaps = {
      {"pack", [](tXbTable& table) { return table.Pack(); }},
      {"compress memo", [](tXbTable& table) { return table.CompressMemo(); }},
      {"restructure",
       [](tXbTable& table) {
         std::vector<tXbFieldInfo> fields = people_fields();
         fields.push_back({"EXTRA", 'C', 4, 0});
         return table.Restructure(fields, people_tags());
       }},
  };
  for (const tSwap& swap : swaps) {
    ASSERT_EQ(second->Lock(), kXbOk) << swap.label;
    ASSERT_EQ(swap.run(*second), kXbOk) << swap.label;
    EXPECT_TRUE(second->IsLocked()) << swap.label;
    EXPECT_EQ(first->Lock(), kXbLocked) << swap.label;
    ASSERT_EQ(second->Unlock(), kXbOk) << swap.label;
    EXPECT_EQ(first->Lock(), kXbOk) << swap.label;
    EXPECT_EQ(second->Lock(), kXbLocked) << swap.label;
    ASSERT_EQ(first->Unlock(), kXbOk) << swap.label;
  }
  EXPECT_EQ(second->FieldCount(), 6);
}

// Behaviour 15 (second half): a writer killed at any point never leaves a header that counts
// more records than the file holds, and what it flushed is there.
TEST_F(tTableTest, KilledWriterLeavesAConsistentTable) {
  tXbTable* table = Make({});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  const std::string path = folder / "PEOPLE";
  for (const int delayMs : {2, 7, 15, 30}) {
    int32_t flushed = 0;
    {
      tChild child([&path](tChild& self) {
        tXbContext childContext;
        tXbTable* mine = childContext.OpenTable(path);
        if (mine == nullptr) {
          self.Tell('x');
          return;
        }
        self.Tell('S');
        for (int32_t round = 0;; ++round) {
          for (int32_t add = 0; add < 50; ++add) {
            mine->StartAppend();
            const int32_t number = mine->RecordCount() + 1;
            mine->FieldByName("NAME")->AssignText("R" + std::to_string(number));
            mine->FieldByName("ID")->AssignLong(number);
            mine->FieldByName("NOTES")->AssignText("memo of " + std::to_string(number));
            mine->Append();
          }
          mine->Flush();
          self.Tell('F');
        }
      });
      ASSERT_TRUE(child.Started());
      ASSERT_EQ(child.Hear(), 'S');
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      child.Kill();
      while (child.Hear() == 'F') {
        flushed += 50;
      }
    }
    context.ClearError();
    tXbTable* reopened = context.OpenTable(path);
    ASSERT_NE(reopened, nullptr) << "after " << delayMs << " ms: " << context.ErrorCode();
    const int32_t count = reopened->RecordCount();
    EXPECT_GE(count, flushed) << delayMs;
    for (int32_t record = 1; record <= count; ++record) {
      ASSERT_EQ(reopened->Go(record), kXbOk);
      ASSERT_EQ(Name(reopened), "R" + std::to_string(record)) << delayMs;
      ASSERT_EQ(reopened->FieldByName("NOTES")->MemoText(), "memo of " + std::to_string(record)) << delayMs;
    }
    // The tags agree with the data (a stale index is rebuilt on open).
    reopened->SelectTag(reopened->TagByName("ID"));
    EXPECT_EQ(Walk(reopened).size(), static_cast<std::size_t>(count)) << delayMs;
    ASSERT_EQ(context.CloseTable(reopened), kXbOk);
  }
}

}  // namespace
}  // namespace process_test
}  // namespace xbtable_test
