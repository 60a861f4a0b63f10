// tOneLineDescr: one record as a whole sequence. Every positional operation stays on the record
// number, GetItem hands the record itself, Flush reaches the record, and the reference it holds
// keeps the record alive until the descriptor goes.

#include "foundation/one_line_descr.h"

#include <gtest/gtest.h>

namespace one_line_descr_test {

namespace {

// A record that counts its flushes and tells when it is destroyed.
class tCountingRecord : public tDescriptor {
 public:
  explicit tCountingRecord(bool* destroyed) : destroyed_(destroyed) {}
  ~tCountingRecord() override { *destroyed_ = true; }
  int32_t Count() override { return 3; }
  int32_t Skip(int32_t, int32_t) override { return -1; }
  int32_t SkipBack(int32_t, int32_t) override { return -1; }
  int32_t First() override { return 1; }
  int32_t Last() override { return 3; }
  tTmpStr ItemText(int32_t) override { return tTmpStr("field"); }
  bool Flush() override {
    ++flushes;
    return true;
  }
  int32_t flushes = 0;

 private:
  bool* destroyed_;
};

TEST(OneLineDescrTest, EveryPositionStaysOnTheOneRecord) {
  bool destroyed = false;
  auto* record = new tCountingRecord(&destroyed);
  tRef<tOneLineDescr> one(new tOneLineDescr(record, 42));
  const struct {
    const char* call;
    int32_t answer, expected;
  } cases[] = {
      {"Count", one->Count(), 1},
      {"First", one->First(), 42},
      {"Last", one->Last(), 42},
      {"Skip 0 from the record", one->Skip(42, 0), 42},
      {"Skip 1 from the record", one->Skip(42, 1), -1},
      {"Skip 0 from another", one->Skip(41, 0), -1},
      {"SkipBack 0 from the record", one->SkipBack(42, 0), 42},
      {"SkipBack -1 from the record", one->SkipBack(42, -1), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.answer, c.expected) << c.call;
  EXPECT_STREQ(one->ItemText(42).Str(), "");
  EXPECT_EQ(one->GetItem(42), record);
  EXPECT_EQ(one->GetItem(1), nullptr);
  EXPECT_TRUE(one->Flush());
  EXPECT_EQ(record->flushes, 1);
  {
    tRef<tDescriptor> taken(one->GetItem(42));  // a caller's reference beside the descriptor's
  }
  EXPECT_FALSE(destroyed) << "the record lives while the descriptor holds it";
  one.Reset(nullptr);
  EXPECT_TRUE(destroyed);
}

TEST(OneLineDescrTest, WithoutARecordNothingIsFlushed) {
  tRef<tOneLineDescr> one(new tOneLineDescr(nullptr, 5));
  EXPECT_FALSE(one->Flush());
  EXPECT_EQ(one->GetItem(5), nullptr);
}

}  // namespace

}  // namespace one_line_descr_test
