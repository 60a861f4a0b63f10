#include "foundation/text_compare.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace text_compare_test {

namespace {

// The records in a compact form: "f-s=" for a pair of kind 1, "f-s~" for a pair of kind 0,
// "f-0" and "0-s" for lines of one side only.
std::string layout(const tTextCompare& compare) {
  std::string out;
  for (int32_t n = 0; n < compare.Count(); ++n) {
    const tTextCompRecord& record = compare.Records()[n];
    if (!out.empty()) out += ',';
    out += std::to_string(record.firstLine) + '-' + std::to_string(record.secondLine);
    if (record.firstLine != 0 && record.secondLine != 0) out += record.kind ? '=' : '~';
  }
  return out;
}

std::string compare_layout(const std::string& first, const std::string& second, bool caseSensitive = false,
                           bool ignoreWhiteSpace = true) {
  tTextCompare compare;
  EXPECT_TRUE(compare.Compare(first.c_str(), second.c_str(), caseSensitive, ignoreWhiteSpace));
  return layout(compare);
}

// The kind of one line against another (two one-line texts always give one pair).
int line_kind(const std::string& s, const std::string& t, bool caseSensitive, bool ignoreWhiteSpace) {
  tTextCompare compare;
  EXPECT_TRUE(compare.Compare((s + "\n").c_str(), (t + "\n").c_str(), caseSensitive, ignoreWhiteSpace));
  EXPECT_EQ(compare.Count(), 1);
  return compare.Count() == 1 ? compare.Records()[0].kind : -1;
}

struct tLineCase {
  const char* s;
  const char* t;
  bool caseSensitive;
  bool ignoreWhiteSpace;
  int kind;
};

TEST(TextCompare, LineEquality) {
  const std::vector<tLineCase> cases = {
      {"a = b", "a= b", false, true, 1},  // blank before punctuation shrinks away
      {"a  b", "a b", false, true, 1},    // a run of blanks shrinks to one
      {"a = b", "a =b", false, true, 0},  // a blank before a word character counts
      {"a b", "ab", false, true, 0},
      {"a\tb", "a b", false, true, 0},  // ... and must be the same blank
      {"x =  y", "x = y", false, true, 1},
      {"f (x , _y)", "f (x ,_y)", false, true, 0},  // "_" is a word character
      {"f (x ,_y )", "f(x,_y)", false, true, 1},
      {"a = b", "a= b", false, false, 0},  // white space kept
      {"a  b", "a b", false, false, 0},
      {"  \tabc", "abc", true, false, 1},  // leading white space never counts
      {"abc  ", "abc", true, false, 1},    // nor trailing
      {"abc ", "abc\t", true, false, 1},
      {"abc ", "abc\t", true, true, 1},
      {"   ", "\t", true, false, 1},  // blank lines agree
      {"abc", "abcd", true, true, 0},
      {"abcd", "abc", true, true, 0},
      {"Select", "SELECT", true, true, 0},
      {"Select", "SELECT", false, true, 1},
      {"\xc3\x84rger", "\xc3\xa4rger", false, true, 1},  // Unicode letters fold
      {"\xc3\x84rger", "\xc3\xa4rger", true, true, 0},
      {"a \xc3\xa9", "a\xc3\xa9", false, true, 0},          // a blank before a non-ASCII letter counts
      {"a \xe2\x82\xac", "a\xe2\x82\xac", false, true, 1},  // ... but not before a symbol
      {"a \xe9", "a\xe9", false, true, 0},                  // a byte that is not UTF-8 reads as Latin-1
      {"\xc4\xb0", "i", false, true, 0},                    // no fold that would change the byte length
  };
  for (const tLineCase& c : cases) {
    EXPECT_EQ(line_kind(c.s, c.t, c.caseSensitive, c.ignoreWhiteSpace), c.kind)
        << "'" << c.s << "' vs '" << c.t << "' case sensitive " << c.caseSensitive << " ignore white space "
        << c.ignoreWhiteSpace;
    EXPECT_EQ(line_kind(c.t, c.s, c.caseSensitive, c.ignoreWhiteSpace), c.kind) << "reversed: " << c.s;
  }
}

struct tSplitCase {
  const char* text;
  std::vector<std::string> lines;
};

TEST(TextCompare, SplitsLinesAtEveryTerminator) {
  const std::vector<tSplitCase> cases = {
      {"", {}},
      {"x", {"x"}},
      {"x\n", {"x"}},
      {"x\r\n", {"x"}},
      {"x\r", {"x"}},
      {"x\r\ny", {"x", "y"}},
      {"x\ny", {"x", "y"}},
      {"x\ry", {"x", "y"}},
      {"x\n\ny\n", {"x", "", "y"}},
      {"x\n\r", {"x", ""}},  // LF then CR: two terminators
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
  };
  for (const tSplitCase& c : cases) {
    tTextCompare compare;
    ASSERT_TRUE(compare.Compare(c.text, "", true, false));
    ASSERT_EQ(compare.Count(), static_cast<int32_t>(c.lines.size())) << testing::PrintToString(c.text);
    for (int32_t n = 0; n < compare.Count(); ++n) {
      const tTextCompRecord& record = compare.Records()[n];
      EXPECT_EQ(std::string(record.firstText, record.firstLength), c.lines[n])
          << testing::PrintToString(c.text);
      EXPECT_EQ(record.firstLine, n + 1);
      EXPECT_EQ(record.secondText, nullptr);
      EXPECT_EQ(record.secondLine, 0);
    }
  }
  EXPECT_EQ(compare_layout("x\r\ny", "x\ny"), "1-1=,2-2=");
}

struct tAlignCase {
  const char* name;
  std::string first;
  std::string second;
  bool caseSensitive;
  std::string layout;
};

TEST(TextCompare, Alignment) {
  const std::string tail = "w\nx\ny\nz\n";
  const std::vector<tAlignCase> cases = {
      {"equal texts", "a\nb\nc\n", "a\nb\nc", true, "1-1=,2-2=,3-3="},
      {"line inserted", "a\nb\nc\nd\ne\n", "a\nb\nX\nc\nd\ne\n", true, "1-1=,2-2=,0-3,3-4=,4-5=,5-6="},
      {"line deleted", "a\nb\nX\nc\nd\ne\n", "a\nb\nc\nd\ne\n", true, "1-1=,2-2=,3-0,4-3=,5-4=,6-5="},
      {"line changed, case sensitive", "a\nSelect\nb\n", "a\nSELECT\nb\n", true, "1-1=,2-2~,3-3="},
      {"line changed, case ignored", "a\nSelect\nb\n", "a\nSELECT\nb\n", false, "1-1=,2-2=,3-3="},
      {"empty first text", "", "a\nb\nc\n", true, "0-1,0-2,0-3"},
      {"empty second text", "a\nb\nc\n", "", true, "1-0,2-0,3-0"},
      {"second text ends early", "a\nb\nc\n", "a\n", true, "1-1=,2-0,3-0"},
      {"first text ends early", "a\n", "a\nb\nc\n", true, "1-1=,0-2,0-3"},
      {"nothing in common", "a\nb\n", "c\nd\ne\n", true, "1-1~,2-2~,0-3"},
      // A similar line beside a deleted one pairs with its changed version ...
      {"similar line paired", "select name from customers\nzzzz\n" + tail,
       "select name from customer\n" + tail, true, "1-1~,2-0,3-2=,4-3=,5-4=,6-5="},
      // ... a dissimilar one stays alone and the line at the synchronisation point takes the pair.
      {"dissimilar line alone", "select name from customers\nzzzz\n" + tail, "qqqq\n" + tail, true,
       "1-0,2-1~,3-2=,4-3=,5-4=,6-5="},
      // Of two candidates the more similar one pairs; on a tie the line at the point keeps it.
      {"more similar line takes the pair", "select a from t1\nselect b from x\n" + tail,
       "select a from t2\n" + tail, true, "1-1~,2-0,3-2=,4-3=,5-4=,6-5="},
      {"tie leaves the pair at the point", "select a from t1\nselect a from t3\n" + tail,
       "select a from t2\n" + tail, true, "1-0,2-1~,3-2=,4-3=,5-4=,6-5="},
      {"blank lines", "a\n\n\nb\n", "a\n\nb\n", true, "1-1=,2-2=,3-0,4-3="},
  };
  for (const tAlignCase& c : cases) {
    EXPECT_EQ(compare_layout(c.first, c.second, c.caseSensitive), c.layout) << c.name;
  }
}

// A run of lines present on one side only is found within the search window, not beyond it.
TEST(TextCompare, SearchWindowBoundsTheLookAhead) {
  const std::string common = "c1\nc2\nc3\nc4\nc5\n";
  for (const int inserted : {500, 700}) {
    std::string first;
    for (int n = 0; n < inserted; ++n) first += "only " + std::to_string(n) + "\n";
    first += common;
    tTextCompare compare;
    ASSERT_TRUE(compare.Compare(first.c_str(), common.c_str(), true, true));
    int equalPairs = 0;
    int firstOnly = 0;
    for (int32_t n = 0; n < compare.Count(); ++n) {
      const tTextCompRecord& record = compare.Records()[n];
      equalPairs += record.kind;
      firstOnly += record.secondLine == 0;
    }
    if (inserted < static_cast<int>(tTextCompare::kSearchWindow)) {
      EXPECT_EQ(equalPairs, 5) << inserted;
      EXPECT_EQ(firstOnly, inserted) << inserted;
    } else {
      EXPECT_EQ(equalPairs, 0) << inserted;
      EXPECT_EQ(firstOnly, inserted) << inserted;  // 5 lines pair up unequal, as many stay alone
    }
  }
}

TEST(TextCompare, ObjectAndRecordLifetime) {
  tTextCompare onStack;
  EXPECT_EQ(onStack.ClassId(), 1000006);
  EXPECT_EQ(onStack.Count(), 0);
  EXPECT_EQ(onStack.GetLine(1), nullptr);
  EXPECT_TRUE(onStack.IgnoreCase());
  EXPECT_TRUE(onStack.IgnoreWhiteSpace());

  EXPECT_TRUE(onStack.Compare("", "", true, false));
  EXPECT_EQ(onStack.Count(), 0);
  EXPECT_EQ(onStack.Records(), nullptr);
  EXPECT_TRUE(onStack.Compare(tStr(), tStr(), true, false));  // null texts read as empty
  EXPECT_EQ(onStack.Count(), 0);
  EXPECT_FALSE(onStack.IgnoreCase());
  EXPECT_FALSE(onStack.IgnoreWhiteSpace());

  auto* compare = new tTextCompare;
  tRef<tTextCompare> holder(compare);
  {
    std::string first = "alpha\nbeta\n";
    std::string second = "alpha\nBETA\ngamma\n";
    ASSERT_TRUE(compare->Compare(first.c_str(), second.c_str(), true, true));
    ASSERT_TRUE(compare->Compare(first.c_str(), second.c_str(), false, true));  // replaces the records
    ASSERT_EQ(compare->Count(), 3);
    const tTextCompRecord& end = compare->Records()[3];
    EXPECT_EQ(end.firstText, nullptr);
    EXPECT_EQ(end.secondText, nullptr);
    EXPECT_EQ(end.firstLine + end.secondLine + end.kind + end.firstLength + end.secondLength, 0);
    EXPECT_EQ(compare->GetLine(0), nullptr);
    EXPECT_EQ(compare->GetLine(4), nullptr);
    EXPECT_EQ(compare->GetLine(-1), nullptr);

    tTextCompLine* handedOut = compare->GetLine(2);
    ASSERT_NE(handedOut, nullptr);
    EXPECT_EQ(handedOut->RefCount(), 0);
    tRef<tTextCompLine> line(handedOut);
    EXPECT_EQ(line->ClassId(), tClassX::kClassId);
    tRef<tTextCompLine> added(compare->GetLine(3));
    ASSERT_TRUE(added);
    EXPECT_STREQ(added->FirstText().Str(), "");
    EXPECT_STREQ(added->SecondText().Str(), "gamma");
    EXPECT_EQ(added->FirstLine(), 0);
    EXPECT_EQ(added->Kind(), 0);
    first.assign(first.size(), '#');  // the lines hold copies
    second.assign(second.size(), '#');
    EXPECT_STREQ(line->FirstText().Str(), "beta");
    EXPECT_STREQ(line->SecondText().Str(), "BETA");
    EXPECT_EQ(line->FirstLine(), 2);
    EXPECT_EQ(line->SecondLine(), 2);
    EXPECT_EQ(line->Kind(), 1);
  }
  compare->Cleanup();
  EXPECT_EQ(compare->Count(), 0);
  EXPECT_EQ(compare->Records(), nullptr);
  EXPECT_EQ(compare->GetLine(1), nullptr);
}

// Random texts over a small set of lines (many repeats and near repeats) and random edits: the
// records must hold every line of each side once and in order, pointing at that line, and a
// pair's kind must be the equality of its two lines.
TEST(TextCompare, RecordsReproduceBothTextsOnRandomInputs) {
  std::mt19937 random(20261216);
  const std::vector<std::string> pool = {
      "",  "a",   "A",   "a b", "a  b",   "ab",    "x = 1", "x= 1",   "x =1",  "}",  "  }",
      "{", "end", "END", "b",   "select", "selct", "c d e", "c  d e", "\t a ", "_q", " _q"};
  const char* terminators[] = {"\n", "\r\n", "\r"};
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> firstLines(pick(60));
    for (std::string& line : firstLines) line = pool[pick(pool.size())];
    std::vector<std::string> secondLines;
    for (const std::string& line : firstLines) {
      switch (pick(6)) {
        case 0:
          break;  // deleted
        case 1:
          secondLines.push_back(pool[pick(pool.size())]);
          break;  // changed
        case 2:
          secondLines.push_back(pool[pick(pool.size())]);  // inserted
          secondLines.push_back(line);
          break;
        default:
          secondLines.push_back(line);
      }
    }
    if (round % 10 == 0) secondLines.resize(pick(secondLines.size() + 1));
    // A CR directly before an empty line's LF would make one terminator of the two, so CR alone
    // ends a line only before a line that is not empty; the last terminator may be left out when
    // the last line is not empty.
    const auto join = [&](const std::vector<std::string>& lines) {
      std::string text;
      for (std::size_t n = 0; n < lines.size(); ++n) {
        const bool beforeEmpty = n + 1 < lines.size() && lines[n + 1].empty();
        text += lines[n] + terminators[pick(beforeEmpty ? 2 : 3)];
      }
      if (!lines.empty() && !lines.back().empty() && pick(2) == 0) {
        text.resize(text.size() -
                    (text.back() == '\n' && text.size() > 1 && text[text.size() - 2] == '\r' ? 2 : 1));
      }
      return text;
    };
    const std::string first = join(firstLines);
    const std::string second = join(secondLines);
    const bool caseSensitive = round % 2 == 0;
    const bool ignoreWhiteSpace = round % 4 < 2;
    tTextCompare compare;
    ASSERT_TRUE(compare.Compare(first.c_str(), second.c_str(), caseSensitive, ignoreWhiteSpace));
    const std::size_t firstCount = firstLines.size();
    const std::size_t secondCount = secondLines.size();
    int32_t nextFirst = 1;
    int32_t nextSecond = 1;
    for (int32_t n = 0; n < compare.Count(); ++n) {
      const tTextCompRecord& record = compare.Records()[n];
      ASSERT_TRUE(record.firstLine != 0 || record.secondLine != 0) << "round " << round;
      if (record.firstLine != 0) {
        ASSERT_EQ(record.firstLine, nextFirst++) << "round " << round;
        ASSERT_EQ(std::string(record.firstText, record.firstLength), firstLines[record.firstLine - 1]);
      } else {
        ASSERT_EQ(record.firstText, nullptr);
      }
      if (record.secondLine != 0) {
        ASSERT_EQ(record.secondLine, nextSecond++) << "round " << round;
        ASSERT_EQ(std::string(record.secondText, record.secondLength), secondLines[record.secondLine - 1]);
      } else {
        ASSERT_EQ(record.secondText, nullptr);
      }
      if (record.firstLine != 0 && record.secondLine != 0) {
        ASSERT_EQ(record.kind, line_kind(firstLines[record.firstLine - 1], secondLines[record.secondLine - 1],
                                         caseSensitive, ignoreWhiteSpace))
            << "round " << round << " record " << n + 1;
      } else {
        ASSERT_EQ(record.kind, 0);
      }
    }
    EXPECT_EQ(nextFirst - 1, static_cast<int32_t>(firstCount)) << "round " << round;
    EXPECT_EQ(nextSecond - 1, static_cast<int32_t>(secondCount)) << "round " << round;
    if (compare.Count() > 0) {
      const tTextCompRecord& end = compare.Records()[compare.Count()];
      ASSERT_EQ(end.firstLine + end.secondLine, 0);
    }
  }
}

// Lines made equal under the options by construction compare equal however they were varied.
TEST(TextCompare, VariedLinesStayEqual) {
  std::mt19937 random(7);
  const std::string alphabet = "abcXYZ09_=(),;.+";
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int round = 0; round < 2000; ++round) {
    std::string base;
    const std::size_t length = 1 + pick(12);
    for (std::size_t n = 0; n < length; ++n) {
      base += alphabet[pick(alphabet.size())];
      if (pick(3) == 0) base += ' ';
    }
    // Vary case, the blanks around the text, and (with white space ignored) blanks before
    // characters that are not word characters and runs of blanks.
    std::string varied = std::string(pick(3), ' ') + (pick(2) ? "\t" : "");
    for (std::size_t n = 0; n < base.size(); ++n) {
      char c = base[n];
      if (c >= 'a' && c <= 'z' && pick(2)) c = static_cast<char>(c - 'a' + 'A');
      const bool nextIsWord = n + 1 < base.size() &&
                              (std::isalnum(static_cast<unsigned char>(base[n + 1])) || base[n + 1] == '_');
      if (c == ' ' && !nextIsWord && pick(2)) continue;  // drop a blank before punctuation
      if (c == ' ' && pick(3) == 0) varied += ' ';       // widen a run of blanks
      if (c != ' ' && !std::isalnum(static_cast<unsigned char>(c)) && c != '_' && pick(3) == 0) varied += ' ';
      varied += c;
    }
    varied += std::string(pick(3), pick(2) ? ' ' : '\t');
    ASSERT_EQ(line_kind(base, varied, false, true), 1) << "'" << base << "' vs '" << varied << "'";
  }
}

}  // namespace

}  // namespace text_compare_test
