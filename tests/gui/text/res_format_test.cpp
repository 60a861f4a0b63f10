#include "gui/text/res_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace res_format_test {

namespace {

struct tFormatCase {
  const char* format;
  std::vector<tFormatArg> args;
  const char* expected;
};

std::string format(const char* text, const std::vector<tFormatArg>& args, size_t bufferSize = 2048) {
  return res_format(text, args.data(), args.size(), bufferSize).Str();
}

// Every conversion the catalog uses, with the widths and flags printf gives them.
TEST(ResFormatTest, ConversionsMatchPrintf) {
  const int32_t minusOne = -1;
  const std::vector<tFormatCase> cases = {
      {"Model %s has been deleted", {"M1"}, "Model M1 has been deleted"},
      {"%s relation: %s->%s", {"Identifying", "A", "B"}, "Identifying relation: A->B"},
      {"Line: %d", {99999 + 3}, "Line: 100002"},
      {"%d|%i|%5d|%-5d|%05d|%+d", {-42, 7, 42, 42, 42, 42}, "-42|7|   42|42   |00042|+42"},
      {"%ld %lu %u", {123456789L, 4000000000UL, 17u}, "123456789 4000000000 17"},
      {"%u", {minusOne}, "4294967295"},  // an int read as unsigned keeps its own width
      {"at : %x.", {0xBEEF}, "at : beef."},
      {"%X %08x %#x", {255, 0x1234, 255}, "FF 00001234 0xff"},
      {"%x", {minusOne}, "ffffffff"},
      {"%c%c", {'O', 'K'}, "OK"},
      {"100%% of %d%%", {5}, "100% of 5%"},
      {"[%8s][%-8s][%.3s]", {"abc", "abc", "abcdef"}, "[     abc][abc     ][abc]"},
      {"[%.4s][%.1s]", {"ab\xC3\xA9", "\xC3\xA9"}, "[ab\xC3\xA9][]"},  // a precision never splits a character
      {"[%*d][%-*d][%.*s]", {4, 7, 4, 7, 2, "xyz"}, "[   7][7   ][xy]"},
      {"%hd %hhu", {70000, 300}, "4464 44"},  // h and hh narrow
      // Narrow types are promoted as printf promotes them.
      {"%d %d %u",
       {static_cast<unsigned char>(200), static_cast<uint16_t>(60000), static_cast<int16_t>(-1)},
       "200 60000 4294967295"},
      {"%d %llu", {4000000000u, ~uint64_t{0}}, "-294967296 18446744073709551615"},
      {"%.2f %e %g", {3.14159, 1500.0, 0.5}, "3.14 1.500000e+03 0.5"},
      {"%f", {2}, "2.000000"},  // an integer for a floating conversion is converted
      {"%I64d %lld", {int64_t{1} << 40, -3LL}, "1099511627776 -3"},
  };
  for (const tFormatCase& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(format(c.format, c.args), c.expected);
  }
}

// A format that does not fit its arguments gives a readable text instead of undefined behaviour.
TEST(ResFormatTest, MismatchedArgumentsStaySafe) {
  const std::vector<tFormatCase> cases = {
      {"Delete Entity '%s' ?", {42}, "Delete Entity '42' ?"},  // number for %s: plain form
      {"Line: %d", {"ten"}, "Line: ten"},                      // text for %d
      {"%s and %s", {"one"}, "one and %s"},                    // missing argument: kept as written
      {"%*d", {"wide", 5}, "%*d"},                             // "*" without an int
      {"count%n", {1}, "count%n"},                             // %n is never carried out
      {"%q %s", {"x"}, "%q x"},                                // unknown conversion
      {"ends in %", {}, "ends in %"},
      {"ends in %-0", {1}, "ends in %-0"},
      {"%s", {static_cast<const char*>(nullptr)}, ""},
      {"no placeholders", {1, "two"}, "no placeholders"},  // extra arguments are ignored
  };
  for (const tFormatCase& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(format(c.format, c.args), c.expected);
  }
  EXPECT_EQ(format(nullptr, {}), "");
}

TEST(ResFormatTest, ResultIsCutToTheBuffer) {
  const std::string longText(3000, 'x');
  EXPECT_EQ(format("%s", {longText.c_str()}, 2048).size(), 2047u);
  EXPECT_EQ(format("ab%sc", {longText.c_str()}, 1024), "ab" + std::string(1021, 'x'));
  EXPECT_EQ(format("abc", {}, 1), "");

  // A cut never splits a UTF-8 character: "é" is two bytes and would end at byte 5 of 4.
  EXPECT_EQ(format("abc\xC3\xA9z", {}, 5), "abc");
  EXPECT_EQ(format("abc\xC3\xA9z", {}, 6), "abc\xC3\xA9");

  // Huge widths are bounded, and the output is still cut to the buffer.
  EXPECT_EQ(format("%999999999d", {1}, 64).size(), 63u);
}

}  // namespace

}  // namespace res_format_test
