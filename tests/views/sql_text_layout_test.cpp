// The layout of SQL text for reading: clause breaks, the select list one column a line, lines
// wrapped near 70 characters, and the words of the statement never changed.

#include "views/sql_text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sql_text_layout_test {

namespace {

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int index = 0; index < times; ++index) out += text;
  return out;
}

// A WHERE line of 106 characters: an AND within its first 70 non-blank characters, one past
// them, a tail that fits.
const std::string kLongCondition = repeat("x", 60) + " and " + repeat("y", 10) + " and " + repeat("z", 20);
const std::string kLongConditionWrapped =
    repeat("x", 60) + " and " + repeat("y", 10) + " and\r\n " + repeat("z", 20);

struct tLayoutCase {
  const char* what;
  std::string input;
  bool splitSelectList;
  std::string expected;
};

std::vector<tLayoutCase> layout_cases() {
  const std::string froms1000 = repeat(" from t", 1000);
  const std::string fromLines1000 = repeat(" \r\nFROM t", 1000);
  const std::string froms999 = repeat(" from t", 999);
  const std::string fromLines999 = repeat(" \r\nFROM t", 999);
  return {
      {"a text with a line break stays as it is, however long",
       "select a,\r\nb from t where " + kLongCondition, true,
       "select a,\r\nb from t where " + kLongCondition},
      {"a break before each clause keyword, written upper case", "select a,b from t where x=1 and y=2", false,
       "select a,b \r\nFROM t \r\nWHERE x=1 and y=2"},
      {"the select list one column a line", "select a,b from t where x=1 and y=2", true,
       "select a,\r\nb \r\nFROM t \r\nWHERE x=1 and y=2"},
      {"commas inside parentheses and after FROM do not split", "select f(a, b), c from t, u", true,
       "select f(a, b),\r\n c \r\nFROM t, u"},
      {"a keyword after a comma gets no break", "select a,   from    t", false, "select a, from t"},
      {"runs of blanks shrink; the two-word keywords take one blank",
       "select a  from t group   by a Order By a having  count(*) > 1 union select b from u", false,
       "select a \r\nFROM t \r\nGROUP BY a \r\nORDER BY a \r\nHAVING count(*) > 1 \r\nUNION select b "
       "\r\nFROM u"},
      {"a keyword inside a longer name is no keyword", "select date_from, fromage, groupby, x.whereas from t",
       false, "select date_from, fromage, groupby, x.whereas \r\nFROM t"},
      {"quoted text keeps its keywords and its blanks",
       "select 'a  from b', \"where  c\", `order by`, [group by] from t", false,
       "select 'a  from b', \"where  c\", `order by`, [group by] \r\nFROM t"},
      {"a long condition breaks after the first AND past 70 non-blank characters",
       "select a from t where " + kLongCondition, false,
       "select a \r\nFROM t \r\nWHERE " + kLongConditionWrapped},
      {"each blank passed on the way to the search start moves it on once more",
       "select a from t where " + repeat("x", 60) + " and b and c and d", false,
       "select a \r\nFROM t \r\nWHERE " + repeat("x", 60) + " and b and c and\r\n d"},
      {"AND wins over an earlier comma",
       "select a from t where " + repeat("x", 66) + " in (1, 2) and y=1 and z=2", false,
       "select a \r\nFROM t \r\nWHERE " + repeat("x", 66) + " in (1, 2) and\r\n y=1 and z=2"},
      {"OR in any case", "select a from t where " + repeat("x", 70) + " OR y=1", false,
       "select a \r\nFROM t \r\nWHERE " + repeat("x", 70) + " OR\r\n y=1"},
      {"ON of a join", "select a from " + repeat("t", 70) + " join u on t.k = u.k", false,
       "select a \r\nFROM " + repeat("t", 70) + " join u on\r\n t.k = u.k"},
      {"without AND, OR or ON a long line breaks after its comma",
       "select " + repeat("abcdefghi, ", 9) + "k from t", false,
       "select " + repeat("abcdefghi, ", 6) + "abcdefghi,\r\n abcdefghi, abcdefghi, k \r\nFROM t"},
      {"a long line without comma, AND, OR or ON stays", "select a from t where " + repeat("x", 100), false,
       "select a \r\nFROM t \r\nWHERE " + repeat("x", 100)},
      {"AND, a comma or a keyword inside a literal breaks nothing",
       "select a from t where " + repeat("x", 70) + " = 'a and b, c from d'", false,
       "select a \r\nFROM t \r\nWHERE " + repeat("x", 70) + " = 'a and b, c from d'"},
      {"the 1001st line is still wrapped", "select 1" + froms999 + " where " + kLongCondition, false,
       "select 1" + fromLines999 + " \r\nWHERE " + kLongConditionWrapped},
      {"the layout stops after the 1001st line", "select 1" + froms1000 + " where " + kLongCondition, false,
       "select 1" + fromLines1000 + " \r\nWHERE " + kLongCondition},
      {"lines split off the select list do not count", "select 1,2" + froms999 + " where " + kLongCondition,
       true, "select 1,\r\n2" + fromLines999 + " \r\nWHERE " + kLongConditionWrapped},
      {"an empty text", "", true, ""},
      {"a line comment keeps its keywords, case and blanks: a break there would make them SQL",
       "select a from t -- where  b = 1 and c", false, "select a \r\nFROM t -- where  b = 1 and c"},
      {"a line comment after a line break ends there", "select a -- from x\n from t where b = 1", true,
       "select a -- from x\n \r\nFROM t \r\nWHERE b = 1"},
      {"a block comment is copied as it stands", "select a /* from x,  where y */ from t where z = 1", true,
       "select a /* from x,  where y */ \r\nFROM t \r\nWHERE z = 1"},
      {"no wrap inside a comment past 70 characters",
       "select a from t where " + repeat("x", 66) + " /* and y, or z and q */ and k = 1", false,
       "select a \r\nFROM t \r\nWHERE " + repeat("x", 66) + " /* and y, or z and q */ and\r\n k = 1"},
      {"an unterminated comment is left alone to the end", "select a from t /* where b", false,
       "select a \r\nFROM t /* where b"},
      {"a keyword at the very start gets no break", "from t where x=1", false, "from t \r\nWHERE x=1"},
  };
}

TEST(SqlTextLayoutTest, LaysOutStatements) {
  for (const tLayoutCase& row : layout_cases()) {
    const tString laidOut = format_sql_text(tString(row.input.c_str()), row.splitSelectList);
    EXPECT_EQ(std::string(laidOut.Str()), row.expected) << row.what;
  }
}

TEST(SqlTextLayoutTest, KeywordBreaksTakeTheirOwnList) {
  EXPECT_EQ(std::string(insert_keyword_breaks("select a  from t left   join u", {"LEFT JOIN"}).Str()),
            "select a from t \r\nLEFT JOIN u");
}

}  // namespace

}  // namespace sql_text_layout_test
