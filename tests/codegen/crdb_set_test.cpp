// The create/drop selection set: its entries per database system, the CRDB_SAVE text both ways
// (the keyed form it writes and the positional form of older saves), and reloading.

#include "codegen/ddl/crdb_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/num_list.h"
#include "gui/text/res_module.h"
#include "tests/support/test_paths.h"

namespace crdb_set_test {

namespace {

class CrDBSetTest : public ::testing::Test {
 protected:
  void SetUp() override { tResModule::Get().SetLibrary(test_resource_library()); }
  void TearDown() override { tResModule::Get().SetLibrary(""); }

  static tRef<tCrDBSet> Make(const std::set<std::string>& flags) {
    return tRef<tCrDBSet>(new tCrDBSet([&](const char* flag) { return flags.count(flag) > 0; }));
  }
  // The set as "caption action ids" lines.
  static std::vector<std::string> Lines(tCrDBSet* set) {
    std::vector<std::string> lines;
    for (int32_t position = 1; position <= set->Count(); ++position) {
      std::string line = std::string(set->GetItem(position)->caption.Str()) + " " +
                         std::to_string(set->GetActionAt(position));
      tNumList* ids = set->GetIdsAt(position);
      for (int32_t index = 0; index < ids->Count(); ++index) line += " " + std::to_string(ids->Get(index));
      lines.push_back(line);
    }
    return lines;
  }
  static tNumList List(std::initializer_list<int32_t> values) {
    tNumList list;
    for (const int32_t value : values) list.Push(value);
    return list;
  }
};

const std::set<std::string> kEveryFlag = {"S_SEQUENCE", "S_DEFAULT",  "S_RULE",    "S_DOMAIN",  "S_TYPE_OBJ",
                                          "S_STORAGE",  "S_TABLESPA", "S_TRIGGER", "S_PROCEDUR"};

TEST_F(CrDBSetTest, EntriesFollowTheSystemsFlagsInTheirFixedOrder) {
  EXPECT_EQ(Lines(Make(kEveryFlag).Get()),
            (std::vector<std::string>{"Sequences 1", "Defaults 1", "Rules 1", "Domains 1", "User Types 1",
                                      "Storage 0", "Table Space 0", "Entities 1", "Triggers 1", "Views 1",
                                      "Procedures 1"}));
  tRef<tCrDBSet> bare = Make({});
  EXPECT_EQ(Lines(bare.Get()), (std::vector<std::string>{"Entities 1", "Views 1"}));
  EXPECT_FALSE(bare->IsModified());
  // Indexes have no entry; outside the set nothing answers.
  EXPECT_EQ(bare->GetAction(kCrDBIndexes), 0);
  EXPECT_EQ(bare->GetIds(kCrDBIndexes), nullptr);
  EXPECT_EQ(bare->GetItem(0), nullptr);
  EXPECT_EQ(bare->GetItem(3), nullptr);
  EXPECT_EQ(bare->GetActionAt(3), 0);
  bare->SetActionAt(3, 2);
  EXPECT_FALSE(bare->IsModified());
}

TEST_F(CrDBSetTest, SaveWritesOnlyAfterARealChange) {
  tRef<tCrDBSet> set = Make({"S_TRIGGER"});  // Entities, Triggers, Views
  tString text = "kept";
  EXPECT_FALSE(set->Save(text));
  EXPECT_STREQ(text.Str(), "kept");
  set->SetActionAt(1, 1);  // the same action: no change
  set->SetIdsAt(1, tNumList());
  EXPECT_FALSE(set->IsModified());

  // The example: Entities create all, Triggers drop and create 12 and 15, Views nothing, none.
  set->SetActionAt(2, 3);
  set->SetIdsAt(2, List({12, 15, 12}));  // the entry's unique rule drops the repeat
  set->SetActionAt(3, 0);
  set->SetIdsAt(3, List({-1}));
  ASSERT_TRUE(set->Save(text));
  // Keyed by kind behind a negative count, so a reader matching by position loads nothing.
  EXPECT_STREQ(text.Str(), "-3|0|1|0|2|3|2|12|15|3|0|1|-1|");
  EXPECT_TRUE(set->IsModified());

  tRef<tCrDBSet> again = Make({"S_TRIGGER"});
  again->Load(text);
  EXPECT_EQ(Lines(again.Get()), Lines(set.Get()));
  EXPECT_FALSE(again->IsModified());
}

TEST_F(CrDBSetTest, LoadReadsThePositionalFormOnlyForASetOfItsCount) {
  struct tCase {
    std::set<std::string> flags;
    const char* text;
    std::vector<std::string> expected;
  };
  const std::vector<tCase> cases = {
      // The older example, read by position into Entities, Triggers, Views.
      {{"S_TRIGGER"}, "3|1|0|3|2|12|15|0|1|-1|", {"Entities 1", "Triggers 3 12 15", "Views 0 -1"}},
      {{}, " \t2|3|0|0|1|-1|\t ", {"Entities 3", "Views 0 -1"}},
      // A positional save of another count belonged to other kinds: nothing of it is applied.
      {{}, "3|1|0|3|2|12|15|0|1|-1|", {"Entities 1", "Views 1"}},
      // Blanks only, or nothing: no change.
      {{}, "   ", {"Entities 1", "Views 1"}},
      // A keyed record of a kind the system lacks is passed over; the others land on their kind.
      {{}, "-3|5|2|0|0|2|1|7|3|3|0|", {"Entities 2 7", "Views 3"}},
      // A damaged text: counts past the end read what there is.
      {{}, "-2|0|3|99|", {"Entities 3", "Views 1"}},
  };
  for (const tCase& test : cases) {
    tRef<tCrDBSet> set = Make(test.flags);
    set->Load(test.text);
    EXPECT_EQ(Lines(set.Get()), test.expected) << test.text;
    EXPECT_FALSE(set->IsModified()) << test.text;
  }
}

TEST_F(CrDBSetTest, ASaveKeepsEachActionOnItsKindAfterTheSystemChanges) {
  // Saved for a system with triggers and procedures only (MYSQL 5's kinds) ...
  tRef<tCrDBSet> mysql = Make({"S_TRIGGER", "S_PROCEDUR"});
  mysql->SetActionAt(1, 2);            // Entities: drop
  mysql->SetActionAt(2, 0);            // Triggers: nothing
  mysql->SetIdsAt(4, List({40, 41}));  // Procedures: two of them
  tString text;
  ASSERT_TRUE(mysql->Save(text));
  // ... and read for one with sequences and domains too (FIREBIRD's kinds).
  tRef<tCrDBSet> firebird = Make({"S_SEQUENCE", "S_DOMAIN", "S_TRIGGER", "S_PROCEDUR"});
  firebird->Load(text);
  EXPECT_EQ(Lines(firebird.Get()), (std::vector<std::string>{"Sequences 1", "Domains 1", "Entities 2",
                                                             "Triggers 0", "Views 1", "Procedures 1 40 41"}));
}

TEST_F(CrDBSetTest, LoadingReplacesTheListsInMemory) {
  tRef<tCrDBSet> set = Make({});
  set->SetIdsAt(1, List({5, 6}));  // changed, not saved
  set->Load("-2|0|1|1|7|3|1|0|");
  EXPECT_EQ(Lines(set.Get()), (std::vector<std::string>{"Entities 1 7", "Views 1"}));
  set->Load("-2|0|1|1|7|3|1|0|");
  EXPECT_EQ(Lines(set.Get()), (std::vector<std::string>{"Entities 1 7", "Views 1"}));
  set->Load("2|1|2|7|8|1|0|");
  EXPECT_EQ(Lines(set.Get()), (std::vector<std::string>{"Entities 1 7 8", "Views 1"}));
}

}  // namespace

}  // namespace crdb_set_test
