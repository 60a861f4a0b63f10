// The one reading of a typed number: a sign, digits and one point, with blanks around them, and
// nothing else; whole numbers also within 32 bits.

#include "foundation/typed_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace typed_number_test {

namespace {

TEST(TypedNumberTest, OnlyASignDigitsAndOnePointAreANumber) {
  struct tCase {
    const char* text;
    bool number;
    double value;
    bool whole;
  };
  const tCase cases[] = {
      {"12", true, 12, true},     {" -5 ", true, -5, true},
      {"+4", true, 4, true},      {"0", true, 0, true},
      {"2.5", true, 2.5, false},  {".5", true, 0.5, false},
      {"-0.00", true, 0, false},  {"", false, 0, false},
      {"  ", false, 0, false},    {"abc", false, 0, false},
      {"12abc", false, 0, false}, {"-5x", false, 0, false},
      {"--3", false, 0, false},   {"1.2.3", false, 0, false},
      {"-", false, 0, false},     {".", false, 0, false},
      {"1e3", false, 0, false},   {"0x10", false, 0, false},
      {"7 7", false, 0, false},   {"99999999999", true, 99999999999.0, false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string("'") + test.text + "'");
    double value = -1;
    EXPECT_EQ(read_typed_number(test.text, value), test.number);
    EXPECT_DOUBLE_EQ(value, test.number ? test.value : -1) << "a refused text leaves the value";
    int32_t whole = -1;
    EXPECT_EQ(read_typed_whole(test.text, whole), test.whole);
    if (test.whole) {
      EXPECT_EQ(whole, static_cast<int32_t>(test.value));
    }
  }
}

}  // namespace

}  // namespace typed_number_test
