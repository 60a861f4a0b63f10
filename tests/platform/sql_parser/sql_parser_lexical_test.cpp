// The lexical rules as the parser's users meet them: quoting styles, comments, literals,
// parameters, case and the reserved words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sql_parser/sql_parser.h"
#include "tests/platform/sql_parser/sql_parser_test_support.h"

namespace sql_parser_lexical_test {

namespace {

using sql_parser::tParser;

struct tLexCase {
  std::string statement;
  std::string pattern;
  std::vector<std::string> values;
};

// Each statement parses; the pattern finds the values.
const tLexCase kLexCases[] = {
    // Quoted names lose their quotes; a doubled closing quote stands for one.
    {"SELECT \"a b\", `c d`, [e f] FROM t", ".*column_ref", {"a b", "c d", "e f"}},
    {"SELECT \"say \"\"hi\"\"\", `back``tick`, [close]]d] FROM t",
     ".*identifier",
     {"say \"hi\"", "back`tick", "close]d", "t"}},
    // Quoted names may hold reserved words, blanks and line breaks.
    {"SELECT \"FROM\", [two\nlines] FROM \"SELECT\"", ".*identifier", {"FROM", "two\nlines", "SELECT"}},
    // A node of several tokens keeps the quotes as typed.
    {"SELECT \"t\".\"a\" FROM t", ".*column_ref", {"\"t\".\"a\""}},
    // Strings, with doubled quotes and the N prefix.
    {"SELECT 'it''s', N'ünï', '' FROM t", ".*string_literal", {"'it''s'", "N'ünï'", "''"}},
    // Numbers.
    {"SELECT 12, 1.5, .5, 1e3, 2.5E-2, 7e+1, 0x1F FROM t",
     ".*numeric",
     {"12", "1.5", ".5", "1e3", "2.5E-2", "7e+1", "0x1F"}},
    // Parameters.
    {"SELECT a FROM t WHERE a = ? AND b = :name AND c = @var AND d = @@ROWCOUNT",
     ".*parameter",
     {"?", ":name", "@var", "@@ROWCOUNT"}},
    // Comments anywhere between tokens.
    {"-- heading\nSELECT /* one */ a, -- two\n b /* three\n lines */ FROM t -- end",
     ".*select_sublist",
     {"a", "b"}},
    {"SELECT a/**/,b FROM t/*x*/", ".*select_sublist", {"a", "b"}},
    // A comment marker inside a string or a quoted name is text.
    {"SELECT '--x', \"/*y*/\" FROM t", ".*select_sublist", {"'--x'", "/*y*/"}},
    // Keywords without regard to case.
    {"sElEcT a fRoM t wHeRe a = 1 OrDeR bY a DeSc", ".*ordering_spec", {"DeSc"}},
    // Names of letters, digits, _, $, # and @, and UTF-8 letters.
    {"SELECT a_1, b$2, #tmp, c@d, näme, 名前 FROM t",
     ".*select_sublist",
     {"a_1", "b$2", "#tmp", "c@d", "näme", "名前"}},
    // Visual FoxPro continues a statement on the next line after a ";" at the end of a line.
    {"SELECT a, b ;\n  FROM t ;\r\n  WHERE a = 1", ".*where_clause", {"WHERE a = 1"}},
    // Blanks of every kind.
    {"SELECT\ta\r\n,\fb\vFROM t", ".*select_sublist", {"a", "b"}},
};

TEST(SqlParserLexical, TokensOfEveryKind) {
  tParser parser = LoadedParser();
  for (const tLexCase& lexCase : kLexCases) {
    parser.SetInput(lexCase.statement);
    ASSERT_TRUE(parser.Parse());
    EXPECT_EQ(parser.Find("/.*ERROR", 1), 0) << lexCase.statement << "\n" << parser.ErrorDescription();
    EXPECT_EQ(MatchValues(parser, lexCase.pattern), lexCase.values) << lexCase.statement;
  }
}

// Reserved words are no names unless quoted; other keywords are.
TEST(SqlParserLexical, ReservedWordsAreNoNames) {
  tParser parser = LoadedParser();
  const std::vector<std::string> refused = {
      "SELECT from FROM t",       "SELECT a FROM select",    "SELECT a FROM t order",
      "SELECT a AS where FROM t", "SELECT a FROM t AS join",
  };
  for (const std::string& statement : refused) {
    parser.SetInput(statement);
    ASSERT_TRUE(parser.Parse());
    EXPECT_GT(parser.Find("/.*ERROR", 1), 0) << statement;
  }
  const std::vector<std::string> accepted = {
      "SELECT date, time, name, first, last, top_n FROM data",
      "SELECT \"from\" FROM \"select\"",
      "SELECT a AS [order] FROM t AS \"join\"",
  };
  for (const std::string& statement : accepted) {
    parser.SetInput(statement);
    ASSERT_TRUE(parser.Parse());
    EXPECT_EQ(parser.Find("/.*ERROR", 1), 0) << statement << "\n" << parser.ErrorDescription();
  }
}

}  // namespace

}  // namespace sql_parser_lexical_test
