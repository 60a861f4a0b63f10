#include "platform/text/code_page.h"

#include <gtest/gtest.h>

namespace code_page_test {

namespace {

struct tRoundTripCase {
  int codePage;
  std::string utf8;
  std::string encoded;
};

TEST(CodePageTest, ConvertsBothWays) {
  const std::vector<tRoundTripCase> cases = {
      {437,
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       "Gr\x81\xE1"
       "e"},  // Grüße
      {850,
       "\xC3\x91"
       "and\xC3\xBA",
       "\xA5"
       "and\xA3"},  // Ñandú
      {852,
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "\x9D\xA2"
       "d\xAB"},                                                       // Łódź
      {866, "\xD0\x9F\xD1\x80\xD0\xB8", "\x8F\xE0\xA8"},               // При
      {1250, "\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", "\xAF\xF3\xB3\xE6"},  // Żółć
      {1251, "\xD0\x9F\xD1\x80\xD0\xB8", "\xCF\xF0\xE8"},              // При
      {1252, "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80"},              // Café €
      {0, "\xC3\xA9", "\xC3\xA9"},
  };
  for (const tRoundTripCase& testCase : cases) {
    std::string encoded;
    ASSERT_TRUE(utf8_to_code_page(testCase.codePage, testCase.utf8, encoded)) << testCase.codePage;
    EXPECT_EQ(encoded, testCase.encoded) << testCase.codePage;
    std::string decoded;
    ASSERT_TRUE(code_page_to_utf8(testCase.codePage, testCase.encoded, decoded)) << testCase.codePage;
    EXPECT_EQ(decoded, testCase.utf8) << testCase.codePage;
  }
}

TEST(CodePageTest, RefusesWhatCannotBeRepresented) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1252, "\xD0\x9F"},     // Cyrillic in Western
      {437, "\xE2\x82\xAC"},  // € is not in 437
      {1251, "\xC3\xA9"},     // é is not in 1251
      {850, "\xF0\x9F\x98\x80"},
      {1252, "ok \xC3"},  // not UTF-8 at all
      {12345, "abc"},     // no such code page
  };
  for (const auto& [codePage, text] : cases) {
    std::string out = "unchanged";
    EXPECT_FALSE(utf8_to_code_page(codePage, text, out)) << codePage;
    EXPECT_EQ(out, "unchanged");
  }
  std::string out;
  EXPECT_FALSE(code_page_to_utf8(0, "\xFF", out));
  EXPECT_FALSE(code_page_to_utf8(12345, "abc", out));
}

TEST(CodePageTest, EveryByteOfTheDosAndWindowsPagesRoundTrips) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) {
    all.push_back(static_cast<char>(byte));
  }
  for (const int codePage : {437, 850, 852, 866, 1252}) {
    std::string utf8;
    ASSERT_TRUE(code_page_to_utf8(codePage, all, utf8)) << codePage;
    std::string back;
    ASSERT_TRUE(utf8_to_code_page(codePage, utf8, back)) << codePage;
    EXPECT_EQ(back, all) << codePage;
  }
  // 1250 and 1251 leave bytes undefined: reading one is refused, not guessed.
  std::string out;
  EXPECT_FALSE(code_page_to_utf8(1251, "\x98", out));
}

TEST(CodePageTest, ConvertsMultiByteCodePages) {
  std::string encoded;
  ASSERT_TRUE(utf8_to_code_page(932, "\xE6\x97\xA5\xE6\x9C\xAC", encoded));  // 日本
  EXPECT_EQ(encoded, "\x93\xFA\x96\x7B");
  std::string decoded;
  ASSERT_TRUE(code_page_to_utf8(932, encoded, decoded));
  EXPECT_EQ(decoded, "\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST(CodePageTest, MapsDbfMarks) {
  const std::vector<std::pair<uint8_t, int>> marks = {
      {0x00, 0},    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x64, 852}, {0x65, 866},
      {0xC8, 1250}, {0xC9, 1251}, {0x57, 1252}, {0x26, 866},  {0xFF, -1},  {0x05, -1},
  };
  for (const auto& [mark, codePage] : marks) {
    EXPECT_EQ(code_page_of_dbf_mark(mark), codePage) << static_cast<int>(mark);
  }
  for (const int codePage : {437, 850, 852, 866, 1250, 1251, 1252, 1253, 932}) {
    EXPECT_EQ(code_page_of_dbf_mark(dbf_mark_of_code_page(codePage)), codePage);
  }
  EXPECT_EQ(dbf_mark_of_code_page(437), 0x01);
  EXPECT_EQ(dbf_mark_of_code_page(0), 0);
  EXPECT_EQ(dbf_mark_of_code_page(99999), 0);
}

struct tCaseCase {
  int codePage;
  std::string text;
  std::string upper;
  std::string lower;
};

TEST(CodePageTest, MapsCaseWithinTheCodePage) {
  const std::vector<tCaseCase> cases = {
      {437,
       "gr\x81\xE1"
       "e",
       "GR\x9A\xE1"
       "E",
       "gr\x81\xE1"
       "e"},                                                   // ü/Ü; ß has no upper form
      {437, "\x98", "\x98", "\x98"},                           // ÿ: no Ÿ in 437
      {850, "\xA4\xA5", "\xA5\xA5", "\xA4\xA4"},               // ñ Ñ
      {1251, "\xEF\xF0\xE8", "\xCF\xD0\xC8", "\xEF\xF0\xE8"},  // при
      {1252, "\xE9\x9A", "\xC9\x8A", "\xE9\x9A"},              // é š
      {0,
       "\xC3\xA9"
       "a",
       "\xC3\x89"
       "A",
       "\xC3\xA9"
       "a"},
      {932,
       "\x83\x41"
       "a",
       "\x83\x41"
       "A",
       "\x83\x41"
       "a"},  // the trail byte of ア is no letter
      {-1,
       "a\xE9"
       "B",
       "A\xE9"
       "B",
       "a\xE9"
       "b"},
  };
  for (const tCaseCase& testCase : cases) {
    EXPECT_EQ(code_page_upper(testCase.codePage, testCase.text), testCase.upper) << testCase.codePage;
    EXPECT_EQ(code_page_lower(testCase.codePage, testCase.upper), testCase.lower) << testCase.codePage;
  }
}

TEST(CodePageTest, Windows1252ToUtf8KeepsEveryByte) {
  EXPECT_EQ(windows1252_to_utf8("abc"), "abc");
  EXPECT_EQ(windows1252_to_utf8("\x80\xE9\x9F"), "\xE2\x82\xAC\xC3\xA9\xC5\xB8");
  EXPECT_EQ(windows1252_to_utf8("\x81"), "\xC2\x81");
  EXPECT_EQ(windows1252_to_utf8(std::string("\0", 1)), std::string("\0", 1));
}

}  // namespace

}  // namespace code_page_test
