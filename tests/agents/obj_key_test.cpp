// The object key: packing kind and identifier into one 32-bit value, and the checked make that
// refuses an identifier beyond 16 bits.

#include "dictionary/notices/obj_key.h"

#include <gtest/gtest.h>

namespace obj_key_test {

namespace {

TEST(ObjKeyTest, PacksKindAndNumberIntoOneValue) {
  struct tCase {
    const char* what;
    tObjKey key;
    int32_t value;
    uint16_t kind;
    uint16_t number;
  };
  const tCase cases[] = {
      {"kind and number", tObjKey(1, 7), 65543, 1, 7},
      {"from the value", tObjKey(65543), 65543, 1, 7},
      {"-1 truncates toward zero", tObjKey(-1), 65535, 0, 65535},
      {"a large kind reads negative", tObjKey(0x8001, 2), static_cast<int32_t>(0x80010002u), 0x8001, 2},
      // 0x80010002 read as signed, divided by 65536 toward zero: -32766, kept as 0x8002.
      {"a negative value divides toward zero", tObjKey(static_cast<int32_t>(0x80010002u)),
       static_cast<int32_t>(0x80020002u), 0x8002, 2},
      {"halves keep 16 bits", tObjKey(0x10006, 0x10001), 0x60001, 6, 1},
      {"empty", tObjKey(), 0, 0, 0},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(test.key.GetValue(), test.value);
    EXPECT_EQ(test.key.GetKind(), test.kind);
    EXPECT_EQ(test.key.GetNumber(), test.number);
  }
}

TEST(ObjKeyTest, CheckedMakeRefusesIdentifiersThatDoNotFit) {
  struct tCase {
    int32_t number;
    bool fits;
  };
  const tCase cases[] = {{1, true}, {65535, true}, {65536, false}, {65537, false}, {0, false}, {-1, false}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.number);
    tObjKey key(6, 99);
    EXPECT_EQ(tObjKey::Make(tObjKey::kEntity, test.number, key), test.fits);
    EXPECT_EQ(tObjKey::Fits(test.number), test.fits);
    // A refused make leaves the key alone; 65537 would otherwise alias entity 1.
    EXPECT_EQ(key, test.fits ? tObjKey(tObjKey::kEntity, test.number) : tObjKey(6, 99));
  }
}

}  // namespace

}  // namespace obj_key_test
