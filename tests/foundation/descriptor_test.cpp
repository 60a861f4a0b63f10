#include "foundation/descriptor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace descriptor_test {

namespace {

// A record-like descriptor over named values; counts live objects and puts.
class FakeRecord : public tLinearDescr {
 public:
  struct Field {
    std::string name;
    std::string value;
    bool readable = true;
  };
  static inline int alive = 0;

  explicit FakeRecord(std::vector<Field> fields) : fields_(std::move(fields)) { ++alive; }
  ~FakeRecord() override { --alive; }

  int32_t Count() override { return countOverride_ ? *countOverride_ : static_cast<int32_t>(fields_.size()); }
  tTmpStr ItemText(int32_t handle) override {
    return InRange(handle) ? tTmpStr(At(handle).name.c_str()) : tTmpStr();
  }
  bool InsertAt(int32_t position) override {
    if (position < 1 || position > Count() + 1) return false;
    fields_.insert(fields_.begin() + (position - 1), Field{"NEW", ""});
    return true;
  }
  bool GetField(tString& out, int32_t handle) override {
    if (!InRange(handle) || !At(handle).readable) return false;
    out = At(handle).value.c_str();
    return true;
  }
  bool PutField(const tStr& text, int32_t handle) override {
    ++puts;
    if (!InRange(handle)) return false;
    At(handle).value = text.Str();
    return true;
  }

  void SetCount(int32_t count) { countOverride_ = count; }
  std::string Value(int32_t handle) { return At(handle).value; }
  int puts = 0;

 private:
  bool InRange(int32_t handle) const { return handle >= 1 && handle <= static_cast<int32_t>(fields_.size()); }
  Field& At(int32_t handle) { return fields_[static_cast<std::size_t>(handle - 1)]; }

  std::vector<Field> fields_;
  std::optional<int32_t> countOverride_;
};

using Fields = std::vector<FakeRecord::Field>;

class DescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override { FakeRecord::alive = 0; }
  void TearDown() override { EXPECT_EQ(FakeRecord::alive, 0) << "leaked descriptors"; }
};

std::string S(const tStr& text) {
  return text.Str();
}

TEST_F(DescriptorTest, LinearNavigation) {
  FakeRecord three({{"A", "1"}, {"B", "2"}, {"C", "3"}});
  struct Case {
    int32_t handle;
    int32_t step;
    int32_t expected;
  };
  for (const Case& c : std::vector<Case>{
           {3, -5, -1}, {3, 1, -1}, {-1, 1, -1}, {1, 2, 3}, {2, -1, 1}, {1, 0, 1}, {2, INT32_MAX, -1}}) {
    EXPECT_EQ(three.Skip(c.handle, c.step), c.expected) << c.handle << " by " << c.step;
    EXPECT_EQ(three.SkipBack(c.handle, -c.step), c.expected) << c.handle << " back by " << -c.step;
  }
  EXPECT_EQ(three.First(), 1);
  EXPECT_EQ(three.Last(), 3);
  EXPECT_EQ(three.PosFromRatio(0.5f), 2);
  EXPECT_EQ(three.PosFromRatio(1.0f), 3);
  EXPECT_FLOAT_EQ(three.RatioFromPos(2), 1.0f / 3.0f);
  EXPECT_EQ(three.ClassId(), tDescriptor::kClassId);

  FakeRecord empty({});
  int visited = 0;
  for (int32_t handle = empty.First(); handle != -1; handle = empty.Skip(handle, 1)) ++visited;
  EXPECT_EQ(visited, 0);
  EXPECT_EQ(empty.Last(), -1);
  EXPECT_EQ(empty.RatioFromPos(1), -1.0f);  // no fraction of nothing (no division by zero)

  empty.SetCount(-2);  // a count that reports an error
  EXPECT_EQ(empty.First(), -1);
  EXPECT_EQ(empty.Last(), -2);
}

TEST_F(DescriptorTest, InheritedDefaultsAndHelpers) {
  FakeRecord record({{"NAME", "xyz"}, {"EMPTY", ""}, {"NUM", " -42abc"}, {"HIDDEN", "7", false}});
  EXPECT_EQ(record.FindText("NUM"), 3);
  EXPECT_EQ(record.FindText("num"), -1);  // names compare exactly
  EXPECT_TRUE(record.Flush());
  EXPECT_EQ(record.GetItem(1), nullptr);
  EXPECT_FALSE(record.DeleteAt(1));
  EXPECT_FALSE(record.PutFieldLong(1, 1));

  int32_t number = 99;
  EXPECT_TRUE(record.GetFieldLong(number, 3));
  EXPECT_EQ(number, -42);
  EXPECT_TRUE(record.GetFieldLong(number, 1));
  EXPECT_EQ(number, 0);
  number = 99;
  EXPECT_FALSE(record.GetFieldLong(number, 4));
  EXPECT_EQ(number, 99);

  char c = '?';
  EXPECT_TRUE(record.GetChar(c, 1));
  EXPECT_EQ(c, 'x');
  EXPECT_TRUE(record.GetChar(c, 2));
  EXPECT_EQ(c, ' ');
  c = '?';
  EXPECT_FALSE(record.GetChar(c, 4));
  EXPECT_EQ(c, '?');
  EXPECT_TRUE(record.PutChar('Y', 2));
  EXPECT_EQ(record.Value(2), "Y");

  // Append inserts after the last item and gives its handle.
  EXPECT_EQ(record.Append(), 5);
  EXPECT_EQ(S(record.ItemText(5)), "NEW");
  tFixedDescr fixed(nullptr);
  EXPECT_EQ(fixed.Append(), -1);  // InsertAt refuses
}

TEST_F(DescriptorTest, FixedDescriptorNamesWithoutValues) {
  static const char* const names[] = {"ID", "NAME", nullptr};
  tFixedDescr fixed(names);
  EXPECT_EQ(fixed.ClassId(), tFixedDescr::kClassId);
  EXPECT_EQ(fixed.Count(), 2);
  EXPECT_EQ(S(fixed.ItemText(2)), "NAME");
  EXPECT_EQ(S(fixed.ItemText(3)), "");
  EXPECT_EQ(S(fixed.ItemText(0)), "");
  EXPECT_EQ(fixed.FindText("NAME"), 2);
  EXPECT_EQ(fixed.FindText("name"), -1);
  tString out("kept");
  int32_t number = 5;
  EXPECT_FALSE(fixed.GetField(out, 1));
  EXPECT_FALSE(fixed.GetFieldLong(number, 1));
  EXPECT_FALSE(fixed.PutField("x", 1));
  EXPECT_FALSE(fixed.PutFieldLong(1, 1));
  EXPECT_EQ(S(out), "kept");

  static const char* const none[] = {nullptr};
  tFixedDescr empty(none);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(S(empty.ItemText(1)), "");
  EXPECT_EQ(empty.First(), -1);
}

TEST_F(DescriptorTest, StrDescrIsATrimmedSnapshot) {
  tRef<FakeRecord> source(new FakeRecord({{" NAME\t", "  Bob \t"}, {"AGE", "12"}, {"NOTE", "a b", false}}));
  tStrDescr snapshot(source.Get());
  EXPECT_EQ(source->RefCount(), 1);  // the reference Load took is given back
  EXPECT_EQ(snapshot.ClassId(), tFixedDescr::kClassId);
  ASSERT_EQ(snapshot.Count(), 3);
  EXPECT_EQ(S(snapshot.ItemText(1)), "NAME");
  EXPECT_EQ(snapshot.FindText("AGE"), 2);
  tString value;
  EXPECT_TRUE(snapshot.GetField(value, 1));
  EXPECT_EQ(S(value), "Bob");
  EXPECT_TRUE(snapshot.GetField(value, 3));
  EXPECT_EQ(S(value), "");  // unreadable in the source: empty
  EXPECT_FALSE(snapshot.GetField(value, 4));
  EXPECT_FALSE(snapshot.Changed());

  // Edits stay in the snapshot.
  EXPECT_TRUE(snapshot.PutField("Ann", 1));
  EXPECT_TRUE(snapshot.Changed());
  EXPECT_EQ(source->Value(1), "  Bob \t");
  EXPECT_FALSE(snapshot.PutField("x", 0));
  EXPECT_TRUE(snapshot.PutFieldLong(-5, 2));
  snapshot.GetField(value, 2);
  EXPECT_EQ(S(value), "-5");

  // Load replaces everything and clears the changed flag.
  tRef<FakeRecord> other(new FakeRecord(Fields{{"ONLY", "1"}}));
  snapshot.Load(other.Get());
  EXPECT_EQ(snapshot.Count(), 1);
  EXPECT_EQ(S(snapshot.ItemText(1)), "ONLY");
  EXPECT_EQ(snapshot.FindText("NAME"), -1);
  EXPECT_FALSE(snapshot.Changed());

  snapshot.Load(nullptr);
  EXPECT_EQ(snapshot.Count(), 0);

  // A fresh source with no holder dies with the reference Load gave back.
  snapshot.Load(new FakeRecord(Fields{{"X", "1"}}));
  EXPECT_EQ(snapshot.Count(), 1);
}

TEST_F(DescriptorTest, StrDescrGetFieldLongAcceptsOnlyNumbersAndEmpty) {
  struct Case {
    const char* value;
    bool ok;
    int32_t number;
  };
  const std::vector<Case> cases = {{"abc", false, 0}, {"", true, 0},    {" 0 ", true, 0},
                                   {"12", true, 12},  {"0x", false, 0}, {"-3", true, -3}};
  tStrDescr snapshot(new FakeRecord(Fields{{"F", ""}}));
  for (const Case& c : cases) {
    snapshot.PutField(c.value, 1);
    int32_t number = 77;
    EXPECT_EQ(snapshot.GetFieldLong(number, 1), c.ok) << c.value;
    EXPECT_EQ(number, c.number) << c.value;
  }
  int32_t number = 77;
  EXPECT_FALSE(snapshot.GetFieldLong(number, 2));
  EXPECT_EQ(number, 77);
}

TEST_F(DescriptorTest, CopyFieldsToWritesByNameAndStopsAtTheFirstFailure) {
  FakeRecord source({{"A", "1"}, {"B", "2"}, {"C", "3"}});

  tRef<FakeRecord> target(new FakeRecord({{"C", ""}, {"A", ""}, {"B", ""}}));
  EXPECT_TRUE(source.CopyFieldsTo(target.Get()));
  EXPECT_EQ(target->Value(1), "3");
  EXPECT_EQ(target->Value(2), "1");
  EXPECT_EQ(target->Value(3), "2");
  EXPECT_EQ(target->RefCount(), 1);

  tRef<FakeRecord> lacking(new FakeRecord({{"A", ""}, {"C", ""}}));
  EXPECT_FALSE(source.CopyFieldsTo(lacking.Get()));
  EXPECT_EQ(lacking->Value(1), "1");
  EXPECT_EQ(lacking->Value(2), "");  // never reached
  EXPECT_EQ(lacking->puts, 2);

  EXPECT_TRUE(source.CopyFieldsTo(nullptr));

  // A value that cannot be read stops the copy; the value read before never reaches its field.
  FakeRecord partly({{"A", "1"}, {"B", "2", false}, {"C", "3"}});
  tRef<FakeRecord> into(new FakeRecord({{"A", ""}, {"B", "old"}, {"C", ""}}));
  EXPECT_FALSE(partly.CopyFieldsTo(into.Get()));
  EXPECT_EQ(into->Value(1), "1");
  EXPECT_EQ(into->Value(2), "old");
  EXPECT_EQ(into->Value(3), "");
}

}  // namespace

}  // namespace descriptor_test
