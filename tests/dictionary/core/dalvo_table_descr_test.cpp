// The dictionary table base: renumbering of siblings, the tag lock, the base look-ups.

#include "dictionary/core/dalvo_table_descr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/code_base.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "platform/xbase/context.h"
#include "platform/xbase/table.h"
#include "tests/support/temp_folder.h"

namespace dalvo_table_descr_test {

namespace {

class DalvoTableDescr : public ::testing::Test {
 protected:
  // Parent 1 holds A..E numbered 1..5 (or the numbers given); parent 2 holds X numbered 1.
  void SetUp() override { Build({1, 2, 3, 4, 5}); }

  void Build(const std::vector<int>& numbers) {
    tCodeBase::Instance()->Init();
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    fields->AddField("I_PARENT", 'N', 5, 0);
    fields->AddField("NUMBER", 'N', 5, 0);
    fields->AddField("NAME", 'C', 10, 0);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    tags->AddTag("SIBLINGS", "STR(I_PARENT,5)+STR(NUMBER,5)", "", false, false);
    tags->AddTag("BYNAME", "NAME", "", false, false);
    table.Reset(new tTableDescr((temp / "DDFLD").c_str(), fields.Get(), tags.Get()));
    ASSERT_TRUE(table->IsOpen());
    char name[2] = {'A', '\0'};
    for (int number : numbers) {
      Add(1, number, name);
      ++name[0];
    }
    Add(2, 1, "X");
    table->Flush();
    set.Reset(new tDalvoTableDescr(table.Get(), "SIBLINGS", "I_PARENT", 1));
    numberField = set->FieldNumber("NUMBER");
  }

  void Add(int parent, int number, const char* name) {
    const int32_t record = table->Append();
    tRef<tDescriptor> row(table->GetItem(record));
    row->PutFieldLong(parent, 1);
    row->PutFieldLong(number, 2);
    row->PutField(name, 3);
  }

  int32_t RecordOf(const char* name) {
    for (int32_t record = 1; record <= table->Count(); ++record) {
      tRef<tDescriptor> row(table->GetItem(record));
      tString value;
      row->GetField(value, 3);
      if (tString(value.Trim()) == tStr(name)) return record;
    }
    return -1;
  }

  // Names ordered by their new numbers (numbers 0 listed as "name=0").
  std::string Order() {
    std::map<int, std::string> byNumber;
    std::string zeros;
    for (int32_t record = 1; record <= table->Count(); ++record) {
      tRef<tDescriptor> row(table->GetItem(record));
      int32_t parent = 0;
      int32_t number = 0;
      tString name;
      row->GetFieldLong(parent, 1);
      row->GetFieldLong(number, 2);
      row->GetField(name, 3);
      const std::string text = tString(name.Trim()).Str();
      if (parent != 1 || RecordDeleted(record)) continue;
      if (number == 0) {
        zeros += " " + text + "=0";
      } else {
        byNumber[number] += text;
      }
    }
    std::string order;
    for (const auto& [number, names] : byNumber) order += names;
    return order + zeros;
  }

  bool RecordDeleted(int32_t record) {
    table->Go(record);
    return table->GetBaseHandle()->IsDeleted();
  }

  tTempFolder temp;
  tRef<tTableDescr> table;
  tRef<tDalvoTableDescr> set;
  int32_t numberField = -1;
};

TEST_F(DalvoTableDescr, RenumberMovesARecordAndNumbersTheRest) {
  struct tCase {
    const char* moved;
    int32_t position;
    const char* order;
  };
  const tCase cases[] = {
      {"B", 4, "ACDBE"},  // towards the end
      {"D", 2, "ADBCE"},  // towards the front
      {"B", 9, "ACDEB"},  // beyond the last: last
      {"C", 0, "CABDE"},  // a position below 1 counts as 1
  };
  for (const tCase& c : cases) {
    Build({1, 2, 3, 4, 5});
    set->Renumber(numberField, RecordOf(c.moved), c.position);
    EXPECT_EQ(Order(), c.order) << c.moved << " to " << c.position;
  }
}

TEST_F(DalvoTableDescr, RenumberClosesGapsAndLeavesZerosAlone) {
  Build({1, 0, 4, 7, 9});
  set->Renumber(numberField, -1, -1);
  EXPECT_EQ(Order(), "ACDE B=0");
}

TEST_F(DalvoTableDescr, DeleteRenumbersTheSiblingsOnly) {
  ASSERT_TRUE(set->DeleteAt(RecordOf("B")));
  EXPECT_EQ(Order(), "ACDE");
  tRef<tDescriptor> other(table->GetItem(RecordOf("X")));
  int32_t number = 0;
  other->GetFieldLong(number, 2);
  EXPECT_EQ(number, 1);

  int32_t checked = 0;
  for (const char* name : {"A", "C", "D", "E"}) {
    tRef<tDescriptor> row(table->GetItem(RecordOf(name)));
    row->GetFieldLong(number, 2);
    EXPECT_EQ(number, ++checked) << name;
  }
}

TEST_F(DalvoTableDescr, DeleteWithRenumberingOffKeepsTheNumbers) {
  set->renumbering = false;
  ASSERT_TRUE(set->DeleteAt(RecordOf("B")));
  tRef<tDescriptor> row(table->GetItem(RecordOf("E")));
  int32_t number = 0;
  row->GetFieldLong(number, 2);
  EXPECT_EQ(number, 5);
}

TEST_F(DalvoTableDescr, TagLockKeepsTheTag) {
  EXPECT_TRUE(set->SelectTag("BYNAME"));
  EXPECT_STREQ(set->TagName().Str(), "BYNAME");
  set->tagLocked = true;
  EXPECT_FALSE(set->SelectTag("SIBLINGS"));
  EXPECT_STREQ(set->TagName().Str(), "BYNAME");
}

TEST_F(DalvoTableDescr, BaseLookUps) {
  EXPECT_EQ(set->FindId(1), -1);  // a set over one parent is in key mode
  EXPECT_EQ(set->FindName("A"), -1);
  EXPECT_EQ(set->GetSiblings(1), set.Get());
  tRef<tStringX> unique(set->UniqueName("NAME"));
  EXPECT_STREQ(unique->Str(), "NAME");
}

}  // namespace

}  // namespace dalvo_table_descr_test
