// Composite descriptors: handles, walks across components, names with component labels.

#include "dictionary/core/ref_descr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ref_descr_test {

namespace {

// A component with named values at positions 1..n.
class tValuesDescr : public tLinearDescr {
 public:
  tValuesDescr(std::vector<std::string> names, std::vector<std::string> values)
      : names_(std::move(names)), values_(std::move(values)) {}
  int32_t Count() override { return static_cast<int32_t>(names_.size()); }
  tTmpStr ItemText(int32_t handle) override {
    return InRange(handle) ? tTmpStr(names_[static_cast<std::size_t>(handle - 1)].c_str()) : tTmpStr();
  }
  int32_t FindText(const tStr& text) override {
    for (std::size_t index = 0; index < names_.size(); ++index) {
      if (names_[index] == text.Str()) return static_cast<int32_t>(index + 1);
    }
    return -1;
  }
  bool GetField(tString& out, int32_t handle) override {
    if (!InRange(handle)) return false;
    out = values_[static_cast<std::size_t>(handle - 1)].c_str();
    return true;
  }
  bool PutField(const tStr& text, int32_t handle) override {
    if (!InRange(handle)) return false;
    values_[static_cast<std::size_t>(handle - 1)] = text.Str();
    return true;
  }

 private:
  bool InRange(int32_t handle) const { return handle >= 1 && handle <= static_cast<int32_t>(names_.size()); }
  std::vector<std::string> names_;
  std::vector<std::string> values_;
};

// Field, entity, ancestor: the third component cannot be made when asked so.
class tTestComposite : public tRefDescr {
 public:
  explicit tTestComposite(bool thirdMissing = false, bool secondMissing = false)
      : tRefDescr(3), thirdMissing_(thirdMissing), secondMissing_(secondMissing) {
    Labels().Add("");
    Labels().Add("Entity->");
    Labels().Add("Ancestor->");
  }
  tDescriptor* GetItem(int32_t) override { return nullptr; }
  int32_t made = 0;

 protected:
  tDescriptor* NewComponent(int32_t n) override {
    ++made;
    switch (n) {
      case 0:
        return new tValuesDescr({"NAME", "TYPE", "LEN"}, {"CUST_ID", "N", "10"});
      case 1:
        return secondMissing_ ? nullptr : new tValuesDescr({"NAME", "DBMS"}, {"CUSTOMER", "VFP"});
      case 2:
        return thirdMissing_ ? nullptr : new tValuesDescr({"NAME"}, {"ID"});
      default:
        return nullptr;
    }
  }

 private:
  bool thirdMissing_;
  bool secondMissing_;
};

TEST(RefDescr, FindTextByLabelledNames) {
  tRef<tTestComposite> composite(new tTestComposite);
  struct tCase {
    const char* name;
    int32_t handle;
  };
  const tCase cases[] = {{"NAME", 1},
                         {"LEN", 3},
                         {"Entity->NAME", 1024 + 1},
                         {"Entity->DBMS", 1026},
                         {"Ancestor->NAME", 2048 + 1},
                         {"Other->NAME", -1},
                         {"Entity->LEN", -1},
                         {"DBMS", -1}};
  for (const tCase& c : cases) EXPECT_EQ(composite->FindText(c.name), c.handle) << c.name;
}

TEST(RefDescr, ItemTextAndValuesGoThroughTheComponent) {
  tRef<tTestComposite> composite(new tTestComposite);
  EXPECT_STREQ(composite->ItemText(1025).Str(), "Entity->NAME");
  EXPECT_STREQ(composite->ItemText(2).Str(), "TYPE");
  tString value;
  ASSERT_TRUE(composite->GetField(value, 1026));
  EXPECT_STREQ(value.Str(), "VFP");
  ASSERT_TRUE(composite->PutField("ORACLE", 1026));
  ASSERT_TRUE(composite->GetComponent(1)->GetField(value, 2));
  EXPECT_STREQ(value.Str(), "ORACLE");
  int32_t length = 0;
  ASSERT_TRUE(composite->GetFieldLong(length, 3));
  EXPECT_EQ(length, 10);
  EXPECT_EQ(composite->Count(), 6);
}

TEST(RefDescr, WalksCrossComponentBorders) {
  tRef<tTestComposite> composite(new tTestComposite);
  EXPECT_EQ(composite->First(), 1);
  EXPECT_EQ(composite->Skip(3, 1), 1025);      // last of component 0 to first of component 1
  EXPECT_EQ(composite->SkipBack(1025, 1), 3);  // and back
  EXPECT_EQ(composite->Last(), 2049);
  EXPECT_EQ(composite->Skip(2049, 1), -1);
  EXPECT_EQ(composite->SkipBack(1, 1), -1);
  std::vector<int32_t> walk;
  for (int32_t handle = composite->First(); handle > 0; handle = composite->Skip(handle, 1))
    walk.push_back(handle);
  EXPECT_EQ(walk, (std::vector<int32_t>{1, 2, 3, 1025, 1026, 2049}));
}

TEST(RefDescr, MissingComponentStopsTheWalkAndReadsFail) {
  tRef<tTestComposite> composite(new tTestComposite(false, true));
  std::vector<int32_t> walk;
  for (int32_t handle = composite->First(); handle > 0; handle = composite->Skip(handle, 1))
    walk.push_back(handle);
  EXPECT_EQ(walk, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(composite->GetComponent(1), tNullDescr::Shared());
  tString value;
  EXPECT_FALSE(composite->GetField(value, 1025));
  EXPECT_EQ(composite->GetComponent(7), tNullDescr::Shared());
  EXPECT_EQ(composite->GetComponent(-1), tNullDescr::Shared());
  const int32_t made = composite->made;
  composite->GetComponent(1);
  EXPECT_EQ(composite->made, made);  // the stand-in is kept, not asked again
}

TEST(RefDescr, KeepFirstComponentCutsTheCompositeDown) {
  tRef<tTestComposite> composite(new tTestComposite);
  EXPECT_EQ(composite->Count(), 6);
  composite->KeepFirstComponent();
  EXPECT_EQ(composite->ComponentCount(), 1);
  EXPECT_EQ(composite->Count(), 3);
  EXPECT_EQ(composite->Last(), 3);
  EXPECT_EQ(composite->FindText("Entity->NAME"), -1);
}

TEST(NullDescr, IsEmptyAndItsOwnItem) {
  tNullDescr* empty = tNullDescr::Shared();
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(empty->First(), -1);
  EXPECT_EQ(empty->Skip(1, 1), -1);
  EXPECT_EQ(empty->FindText("NAME"), -1);
  EXPECT_EQ(empty->GetItem(1), empty);
  tString value;
  EXPECT_FALSE(empty->GetField(value, 1));
  EXPECT_FALSE(empty->PutField("x", 1));
}

}  // namespace

}  // namespace ref_descr_test
