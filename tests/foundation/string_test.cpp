#include "foundation/string.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/string_printer.h"

namespace string_test {

namespace {

std::string S(const tStr& text) {
  return text.Str();
}
std::string S(const tSubStr& view) {
  return std::string(view.Ptr(), static_cast<std::size_t>(view.Length()));
}

TEST(String, EmptyStringsShareOneBufferThatIsNeverFreed) {
  tString a;
  tString b("");
  tString c(nullptr);
  tString d("text");
  d = "";
  tString e("abc", 0);
  EXPECT_EQ(a.Str(), tString::SharedEmpty());
  EXPECT_EQ(b.Str(), a.Str());
  EXPECT_EQ(c.Str(), a.Str());
  EXPECT_EQ(d.Str(), a.Str());
  EXPECT_EQ(e.Str(), a.Str());
  EXPECT_EQ(a.Buffer(), nullptr);  // nobody may write the shared buffer
  EXPECT_STREQ(tString::SharedEmpty(), "");

  tStr none;  // a null tStr reads as empty
  EXPECT_STREQ(none.Str(), "");
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.Length(), 0);
}

TEST(String, NumberConstructors) {
  struct Case {
    long value;
    int width;
    const char* expected;
  };
  for (const Case& c :
       std::vector<Case>{{42, 5, "   42"}, {-7, 1, "-7"}, {0, 0, "0"}, {123, 2, "123"}, {5, -3, "5  "}}) {
    EXPECT_EQ(S(tString(c.value, c.width)), c.expected) << c.value;
  }

  struct DoubleCase {
    double value;
    int width;
    int decimals;
    const char* expected;
  };
  for (const DoubleCase& c : std::vector<DoubleCase>{
           {3.14159, 6, 2, "  3.14"}, {12345.678, 5, 1, "12345"}, {-0.5, 5, 1, " -0.5"}}) {
    EXPECT_EQ(S(tString(c.value, c.width, c.decimals)), c.expected) << c.value;
  }
  // A value wider than the 100-character buffer is cut, never written past it.
  EXPECT_EQ(tString(1e300, 150, 2).Length(), 99);
}

TEST(String, CopyStopsAtLengthOrNul) {
  EXPECT_EQ(S(tString("abcdef", 3)), "abc");
  EXPECT_EQ(S(tString("ab\0cd", 5)), "ab");
  EXPECT_EQ(S(tString(nullptr, 4)), "");
  tString original("copy");
  tString copy(original);
  EXPECT_NE(copy.Str(), original.Str());
  EXPECT_EQ(S(copy), "copy");
  tString moved(std::move(copy));
  EXPECT_EQ(S(moved), "copy");
}

// Assigning or appending text that lies in the string's own buffer must read it before the old
// buffer goes (ASan catches a read of the freed buffer).
TEST(String, OwnTextMayBeAssignedAndAppended) {
  tString s("abc");
  s.Append(s);
  EXPECT_EQ(S(s), "abcabc");
  s.Assign(tStr(s.Str() + 4));
  EXPECT_EQ(S(s), "bc");
  s.Assign(s);
  EXPECT_EQ(S(s), "bc");
  s = "hello world";
  s.AssignSub(s.Mid(6, 5));
  EXPECT_EQ(S(s), "world");
  s.AppendSub(s.Left(3));
  EXPECT_EQ(S(s), "worldwor");
  s = "x";
  s += tStr("");
  EXPECT_EQ(S(s), "x");
  tString empty;
  empty.Append("");
  EXPECT_EQ(empty.Str(), tString::SharedEmpty());
}

TEST(String, ResizeFillAndSwap) {
  tString s("abcdef");
  EXPECT_TRUE(s.Resize(2));
  EXPECT_EQ(S(s), "ab");
  EXPECT_TRUE(s.Resize(5));
  EXPECT_EQ(S(s), "ab");  // the rest is zero-filled
  EXPECT_EQ(s.Buffer()[4], '\0');
  EXPECT_EQ(s.Buffer()[5], '\0');
  EXPECT_FALSE(s.Resize(0));
  EXPECT_EQ(s.Str(), tString::SharedEmpty());

  tString fresh;
  ASSERT_TRUE(fresh.Resize(3));
  fresh.Buffer()[0] = 'x';
  EXPECT_EQ(S(fresh), "x");

  EXPECT_EQ(S(tString().Fill(3, '*')), "***");
  EXPECT_EQ(tString("a").Fill(0, '*').Str(), tString::SharedEmpty());

  tString a("one");
  tString b;
  a.Swap(b);
  EXPECT_EQ(S(a), "");
  EXPECT_EQ(a.Str(), tString::SharedEmpty());
  EXPECT_EQ(S(b), "one");
}

TEST(String, Views) {
  const tString s("abcdef");
  struct Case {
    tSubStr view;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {s.Left(2), "ab"},       {s.Left(10), "abcdef"}, {s.Left(0), ""},     {s.Right(2), "ef"},
      {s.Right(10), "abcdef"}, {s.Mid(2), "cdef"},     {s.Mid(2, 2), "cd"}, {s.Mid(4, 10), "ef"},
      {s.Mid(6, 1), ""},       {s.Mid(-1, 2), ""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(S(cases[i].view), cases[i].expected) << i;
  EXPECT_EQ(s.Mid(2).Ptr(), s.Str() + 2);  // views point into the string
}

TEST(String, TrimCutsOnlyBlanksAndTabs) {
  struct Case {
    const char* text;
    const char* both;
    const char* left;
    const char* right;
  };
  for (const Case& c : std::vector<Case>{{" \t a b \t", "a b", "a b \t", " \t a b"},
                                         {"   ", "", "", ""},
                                         {"", "", "", ""},
                                         {"\nx\n", "\nx\n", "\nx\n", "\nx\n"}}) {
    const tString s(c.text);
    EXPECT_EQ(S(s.Trim()), c.both) << c.text;
    EXPECT_EQ(S(s.TrimLeft()), c.left) << c.text;
    EXPECT_EQ(S(s.TrimRight()), c.right) << c.text;
  }
}

TEST(String, Compare) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{"abc", "abc", 0},
                                         {"abc", "abd", -1},
                                         {"b", "abc", 1},
                                         {"", "", 0},
                                         {"a", "", 1},
                                         {"", "a", -1},
                                         {"\xc3\xa9", "z", 1}}) {
    EXPECT_EQ(tString(c.a).Compare(c.b), c.expected) << c.a << " / " << c.b;
  }
  EXPECT_EQ(tString("x").Compare(tStr()), 1);
  EXPECT_EQ(tString().Compare(tStr()), 0);

  // CompareSub reads on past the view over the string's own length.
  const tString padded(" abc ");
  EXPECT_EQ(tString("abc ").CompareSub(padded.Trim()), 0);
  EXPECT_NE(tString("abcd").CompareSub(padded.Trim()), 0);
  EXPECT_EQ(tString("abc").CompareSub(padded.Trim()), 0);
  EXPECT_EQ(tString("ab").CompareSub(padded.Trim()), -1);
  EXPECT_EQ(tString("a").CompareSub(tSubStr()), 1);
  EXPECT_EQ(tString().CompareSub(tSubStr()), 0);
}

TEST(String, Searches) {
  const tString s("abxab");
  EXPECT_EQ(s.FindChar('b'), 1);
  EXPECT_EQ(s.FindChar('b', 2), 4);
  EXPECT_EQ(s.FindChar('b', 5), -1);
  EXPECT_EQ(s.FindChar('z'), -1);
  EXPECT_EQ(s.FindChar('a', -3), 0);  // a negative start reads from the beginning
  EXPECT_EQ(s.Find("ab"), 0);
  EXPECT_EQ(s.Find("ab", 1), 3);
  EXPECT_EQ(s.Find("ab", 4), -1);
  EXPECT_EQ(s.Find(""), -1);
  EXPECT_EQ(s.FindRev("ab"), 3);
  EXPECT_EQ(s.FindRev("ab", 4), 0);
  EXPECT_EQ(s.FindRev("ab", 1), -1);
  EXPECT_EQ(s.FindRev(""), -1);
  EXPECT_EQ(s.FindRev("abxab"), 0);
  EXPECT_EQ(s.FindRev("abxabx"), -1);

  EXPECT_EQ(tString("abc").FindCharRev('a'), 0);
  EXPECT_EQ(tString("bcd").FindCharRev('a'), -1);
  EXPECT_EQ(tString("abca").FindCharRev('a', 2), 0);
  EXPECT_EQ(tString("abc").FindCharRev('\0'), 3);  // from the end the NUL is tested first
  EXPECT_EQ(tString().FindCharRev('a'), -1);
}

TEST(String, EditsThatReturnNewStrings) {
  const tString s("aaa");
  EXPECT_EQ(S(s.ReplaceAll("aa", "b")), "ba");
  EXPECT_EQ(S(s.ReplaceAll("", "b")), "aaa");
  EXPECT_EQ(S(s.ReplaceAll("a", "")), "");
  EXPECT_EQ(S(tString("a.b.c").ReplaceAll(".", "::")), "a::b::c");
  EXPECT_EQ(S(s.Replaced('a', 'x')), "xxx");
  EXPECT_EQ(S(s.Concat("b")), "aaab");
  EXPECT_EQ(S(s.ConcatStr(tString("c"))), "aaac");
  EXPECT_EQ(S(s.ConcatSub(tString("xyz").Left(1))), "aaax");
  EXPECT_EQ(S(s.PadRight(5)), "aaa  ");
  EXPECT_EQ(S(s.PadRight(2)), "aaa");
  EXPECT_EQ(S(s.PadLeft(5)), "  aaa");
  EXPECT_EQ(S(s.PadLeft(3)), "aaa");
  EXPECT_EQ(S(s), "aaa");

  const tString word("abcdef");
  EXPECT_EQ(S(word.Erase(1, 2)), "adef");
  EXPECT_EQ(S(word.Erase(0, 6)), "");
  // A range past the end is cut to the text instead of reading beyond it.
  EXPECT_EQ(S(word.Erase(4, 10)), "abcd");
  EXPECT_EQ(S(word.Erase(10, 1)), "abcdef");

  EXPECT_EQ(S(substr_concat(word.Left(2), "!")), "ab!");
  EXPECT_EQ(S(concat_text("!", word.Right(2))), "!ef");
}

TEST(String, InPlaceEdits) {
  struct Case {
    const char* text;
    const char* withBackslash;
  };
  for (const Case& c : std::vector<Case>{{"D:\\dir\\", "D:\\dir\\"}, {"D:\\dir", "D:\\dir\\"}, {"", "\\"}}) {
    tString s(c.text);
    EXPECT_EQ(S(s.WithBackslash()), c.withBackslash);
    EXPECT_EQ(S(s), c.text);
    s.AddBackslash();
    EXPECT_EQ(S(s), c.withBackslash);
  }
  tString s("a-b-c");
  s.ReplaceChar('-', '+');
  EXPECT_EQ(S(s), "a+b+c");
  tString empty;
  empty.ReplaceChar('a', 'b');  // the shared buffer is left alone
  EXPECT_EQ(empty.Str(), tString::SharedEmpty());
}

TEST(String, CaseMappingIsUnicodeAware) {
  struct Case {
    const char* text;
    const char* upper;
    const char* lower;
    const char* capitalized;
  };
  for (const Case& c : std::vector<Case>{{"abc XyZ", "ABC XYZ", "abc xyz", "Abc xyz"},
                                         {"\xc3\xa9"
                                          "cOLE",
                                          "\xc3\x89"
                                          "COLE",
                                          "\xc3\xa9"
                                          "cole",
                                          "\xc3\x89"
                                          "cole"},
                                         {"", "", "", ""},
                                         {"1st", "1ST", "1st", "1st"}}) {
    const tString s(c.text);
    EXPECT_EQ(S(s.Upper()), c.upper);
    EXPECT_EQ(S(s.Lower()), c.lower);
    EXPECT_EQ(S(s.Capitalized()), c.capitalized);
    EXPECT_EQ(S(s.Left(100).Upper()), c.upper);
    EXPECT_EQ(S(s.Left(100).Lower()), c.lower);
    tString edited(s);
    edited.Capitalize();
    EXPECT_EQ(S(edited), c.capitalized);
  }
}

TEST(String, FormatStringIsBounded) {
  EXPECT_EQ(S(format_string("%s-%03d", "id", 7)), "id-007");
  EXPECT_EQ(S(format_string("%s", "")), "");
  const std::string longText(600, 'x');
  EXPECT_EQ(format_string("%s", longText.c_str()).Length(), 511);
  // A cut never splits a UTF-8 character: 255 two-byte characters are 510 bytes, 256 are 512.
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xc3\xa9";
  EXPECT_EQ(format_string("%s", accents.c_str()).Length(), 510);
}

TEST(SubStr, ConstructionNeverPassesTheNul) {
  EXPECT_EQ(tSubStr("abc", 10).Length(), 3);
  EXPECT_EQ(tSubStr("abc", 2).Length(), 2);
  EXPECT_EQ(tSubStr(nullptr, 5).Length(), 0);
  EXPECT_EQ(tSubStr("abc", -1).Length(), 0);
  EXPECT_STREQ(tSubStr().Ptr(), "");
}

TEST(SubStr, ToLongReadsLikeAtol) {
  struct Case {
    const char* text;
    int32_t length;
    int32_t expected;
  };
  for (const Case& c : std::vector<Case>{{"42", 10, 42},
                                         {"  -12x", 10, -12},
                                         {"+7", 10, 7},
                                         {"abc", 10, 0},
                                         {"", 0, 0},
                                         {"1234", 2, 12},  // only the view's characters
                                         {"99999999999", 20, INT32_MAX},
                                         {"-99999999999", 20, INT32_MIN},
                                         {"-2147483648", 20, INT32_MIN}}) {
    EXPECT_EQ(tSubStr(c.text, c.length).ToLong(), c.expected) << c.text;
  }
}

TEST(SubStr, TrimReplaceAndCompare) {
  const tString s("  a|b  ");
  EXPECT_EQ(S(tSubStr(s).Trim()), "a|b");
  EXPECT_EQ(S(tSubStr(s).Trim().Replaced('|', '/')), "a/b");

  const tString text("abcd");
  EXPECT_EQ(text.Left(2).Compare(text.Left(2)), 0);
  EXPECT_EQ(text.Left(2).Compare(tSubStr()), 1);
  EXPECT_EQ(tSubStr().Compare(tSubStr()), 0);
  EXPECT_EQ(tSubStr().Compare(text.Left(1)), -1);
  EXPECT_EQ(text.Left(2).Compare(text.Right(2)), -1);
  // Over the greater length: "ab" (followed by "cd") against "abc" reads on into its own text.
  EXPECT_EQ(text.Left(2).Compare(tSubStr("abc", 3)), 0);
  EXPECT_EQ(tSubStr("ab", 2).Compare(tSubStr("abc", 3)), -1);
}

TEST(StrStr, FieldsEndWithTheLastCharacter) {
  const tStrStr s("a|b||");
  EXPECT_EQ(s.Count(), 3);
  struct Case {
    int field;
    int32_t start;
    int32_t end;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{1, 0, 1, "a"},
                                         {2, 2, 3, "b"},
                                         {3, 4, 4, ""},
                                         {4, -1, -1, ""},
                                         {0, -1, -1, ""},
                                         {-1, -1, -1, ""}}) {
    EXPECT_EQ(s.FieldStart(c.field), c.start) << c.field;
    EXPECT_EQ(s.FieldEnd(c.field), c.end) << c.field;
    EXPECT_EQ(S(s.Field(c.field)), c.text) << c.field;
    EXPECT_EQ(s.FieldLen(c.field), static_cast<int32_t>(std::string(c.text).size())) << c.field;
  }
  // The field number is 16-bit: 65538 is field 2.
  EXPECT_EQ(S(s.Field(65538)), "b");

  const tStrStr empty;
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.FieldStart(1), -1);
  EXPECT_EQ(S(empty.Field(1)), "");

  const tStrStr tabs("x\ty\t");
  EXPECT_EQ(tabs.Count(), 2);
  EXPECT_EQ(S(tabs.Field(2)), "y");
}

TEST(StringX, IsACountedStringWithTheRootClassId) {
  auto* item = new tStringX("held");
  EXPECT_TRUE(item->IsHeapObject());
  EXPECT_EQ(item->RefCount(), 0);
  EXPECT_EQ(item->ClassId(), tClassX::kClassId);
  EXPECT_EQ(S(*item), "held");
  item->AddRef();
  item->Release();  // frees the object and its text (ASan reports a leak otherwise)

  tStringX fromView(tString("abc").Left(2));
  EXPECT_EQ(S(fromView), "ab");
}

// Texts print as their text in a test's messages, whatever the text class.
TEST(StringPrintTest, EveryTextClassPrintsAsItsText) {
  EXPECT_EQ(testing::PrintToString(tString("CUSTOMER")), "CUSTOMER");
  EXPECT_EQ(testing::PrintToString(tTmpStr("ORDERS")), "ORDERS");
  EXPECT_EQ(testing::PrintToString(tStr()), "");
  EXPECT_EQ(tString("CUSTOMER"), "CUSTOMER");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(tString("ORDERS"), "CUSTOMER"), "Which is: ORDERS");
}

}  // namespace

}  // namespace string_test
