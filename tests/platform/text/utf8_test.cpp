#include "platform/text/utf8.h"

#include <gtest/gtest.h>

namespace utf8_test {

namespace {

struct tValidCase {
  const char* label;
  std::string text;
  bool valid;
};

TEST(Utf8Test, ValidatesWellFormedTextOnly) {
  const std::vector<tValidCase> cases = {
      {"empty", "", true},
      {"ascii", "Hello", true},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", true},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"truncated", "a\xC3", false},
      {"lone continuation", "\x80", false},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", false},
      {"code page 437 text",
       "Gr\x81\xE1"
       "e",
       false},
  };
  for (const tValidCase& testCase : cases) {
    EXPECT_EQ(utf8_valid(testCase.text), testCase.valid) << testCase.label;
  }
}

struct tCutCase {
  std::string text;
  std::size_t maxBytes;
  std::size_t expected;
};

TEST(Utf8Test, CutNeverSplitsACharacter) {
  const std::vector<tCutCase> cases = {
      {"abc", 10, 3},
      {"abc", 2, 2},
      {"abc", 0, 0},
      {"a\xC3\xA9", 2, 1},  // é would be split
      {"a\xC3\xA9", 3, 3},
      {"\xE2\x82\xAC\xE2\x82\xAC", 5, 3},  // €€
      {"\xF0\x9F\x98\x80x", 3, 0},
      {"\xFF\xFE"
       "ab",
       3, 3},  // invalid bytes stand alone
      {"a\xC3", 1, 1},
  };
  for (const tCutCase& testCase : cases) {
    EXPECT_EQ(utf8_cut(testCase.text, testCase.maxBytes), testCase.expected)
        << testCase.text << " / " << testCase.maxBytes;
  }
}

TEST(Utf8Test, EncodeDecodeRoundTrip) {
  for (const char32_t codePoint : {U'\0', U'A', U'\x7F', U'\x80', U'\xE9', U'\x7FF', U'\x800', U'\x20AC',
                                   U'\xFFFD', U'\x10000', U'\x1F600', U'\x10FFFF'}) {
    std::string encoded;
    ASSERT_TRUE(utf8_encode(codePoint, encoded));
    char32_t decoded = 0;
    EXPECT_EQ(utf8_decode(encoded, 0, decoded), encoded.size());
    EXPECT_EQ(decoded, codePoint);
    EXPECT_TRUE(utf8_valid(encoded));
  }
}

TEST(Utf8Test, EncodeRefusesNonCharacters) {
  std::string out = "x";
  EXPECT_FALSE(utf8_encode(0xD800, out));
  EXPECT_FALSE(utf8_encode(0xDFFF, out));
  EXPECT_FALSE(utf8_encode(0x110000, out));
  EXPECT_EQ(out, "x");
}

TEST(Utf8Test, DecodeReportsBadBytesAndTheEnd) {
  char32_t codePoint = 0;
  EXPECT_EQ(utf8_decode("ab", 2, codePoint), 0u);
  EXPECT_EQ(utf8_decode("\xC3(", 0, codePoint), 0u);
  EXPECT_EQ(utf8_decode("a\xE2\x82\xAC", 1, codePoint), 3u);
  EXPECT_EQ(codePoint, U'\x20AC');
}

}  // namespace

}  // namespace utf8_test
