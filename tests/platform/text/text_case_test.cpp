#include "platform/text/text_case.h"

#include <gtest/gtest.h>

namespace text_case_test {

namespace {

struct tCaseCase {
  const char* label;
  std::string text;
  std::string upper;
  std::string lower;
};

TEST(TextCaseTest, MapsUnicodeCaseAndKeepsOtherBytes) {
  const std::vector<tCaseCase> cases = {
      {"ascii", "Hello, World 42", "HELLO, WORLD 42", "hello, world 42"},
      {"latin", "Caf\xC3\xA9 \xC3\x80 \xC3\xBC", "CAF\xC3\x89 \xC3\x80 \xC3\x9C",
       "caf\xC3\xA9 \xC3\xA0 \xC3\xBC"},
      {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8"},
      {"greek", "\xCE\xB1\xCE\xA9", "\xCE\x91\xCE\xA9", "\xCE\xB1\xCF\x89"},
      {"sharp s has no simple upper case",
       "stra\xC3\x9F"
       "e",
       "STRA\xC3\x9F"
       "E",
       "stra\xC3\x9F"
       "e"},
      {"dotless i uppers to I", "\xC4\xB1", "I", "\xC4\xB1"},
      {"invalid bytes pass through",
       "a\xFF"
       "b\xC3",
       "A\xFF"
       "B\xC3",
       "a\xFF"
       "b\xC3"},
      {"code page 437 bytes pass through",
       "gr\x81\xE1"
       "e",
       "GR\x81\xE1"
       "E",
       "gr\x81\xE1"
       "e"},
      {"empty", "", "", ""},
  };
  for (const tCaseCase& testCase : cases) {
    EXPECT_EQ(text_upper(testCase.text), testCase.upper) << testCase.label;
    EXPECT_EQ(text_lower(testCase.text), testCase.lower) << testCase.label;
  }
}

struct tCompareCase {
  std::string left;
  std::string right;
  int sign;
};

TEST(TextCaseTest, ComparesWithoutCase) {
  const std::vector<tCompareCase> cases = {
      {"abc", "ABC", 0},
      {"\xC3\x84rger", "\xC3\xA4RGER", 0},  // Ärger / äRGER
      {"\xD0\xB4\xD0\xB0", "\xD0\x94\xD0\x90", 0},
      {"a", "B", -1},
      {"b", "A", 1},
      {"ab", "a", 1},
      {"", "a", -1},
      {"", "", 0},
      {"z", "\xFF", -1},  // an invalid byte orders after every character
      {"\xFF", "\xFF", 0},
      {"\xC3\x9F", "\xE1\xBA\x9E", 0},  // sharp s, small and capital
      {"\xC3\xA9"
       "a",
       "\xC3\xA9", 1},  // a longer text after an equal prefix
      {"a\xFF", "a\xC3\xA9", 1},
  };
  for (const tCompareCase& testCase : cases) {
    const int result = text_compare_nocase(testCase.left, testCase.right);
    EXPECT_EQ((result > 0) - (result < 0), testCase.sign) << testCase.left << " vs " << testCase.right;
    // The folded keys a sort uses order the two texts the same way.
    const int keys = text_nocase_key(testCase.left).compare(text_nocase_key(testCase.right));
    EXPECT_EQ((keys > 0) - (keys < 0), testCase.sign)
        << "keys of " << testCase.left << " vs " << testCase.right;
  }
}

TEST(TextCaseTest, ClassifiesLetters) {
  EXPECT_TRUE(is_char_alpha(U'a'));
  EXPECT_TRUE(is_char_alpha(U'Z'));
  EXPECT_TRUE(is_char_alpha(U'\xE9'));
  EXPECT_TRUE(is_char_alpha(U'\x416'));  // Ж
  EXPECT_FALSE(is_char_alpha(U'1'));
  EXPECT_FALSE(is_char_alpha(U'_'));
  EXPECT_FALSE(is_char_alpha(U'\x20AC'));
  EXPECT_FALSE(is_char_alpha(0x110000));
  EXPECT_TRUE(is_char_alnum(U'7'));
  EXPECT_TRUE(is_char_alnum(U'\x416'));
  EXPECT_FALSE(is_char_alnum(U' '));
  EXPECT_EQ(char_upper(U'\x416' + 0x20), U'\x416');
  EXPECT_EQ(char_lower(U'\x416'), U'\x436');
  EXPECT_EQ(char_upper(U'1'), U'1');
  EXPECT_EQ(char_upper(0x110000), char32_t{0x110000});
}

}  // namespace

}  // namespace text_case_test
