// Grammar files: the errors of a malformed one (file:line) and the notation's meaning on small
// grammars of the tests' own.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/sql_parser/sql_parser.h"
#include "tests/platform/sql_parser/sql_parser_test_support.h"

namespace sql_parser_grammar_test {

namespace {

using sql_parser::tParser;

std::string WriteGrammar(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

struct tBadGrammar {
  std::string text;
  int line;
  std::string message;
};

TEST(SqlParserGrammar, MalformedFilesNameFileAndLine) {
  const std::vector<tBadGrammar> cases = {
      {"", 1, "the grammar has no rules"},
      {"# only a comment\n", 2, "the grammar has no rules"},
      {"s = a ;\n", 1, "the rule \"a\" is not defined"},
      {"s = 'A' ;\ns = 'B' ;\n", 2, "the rule \"s\" is defined twice"},
      {"s = 'A'\nt = 'B' ;\n", 2, "expected ';' at the end of the rule \"s\""},
      {"s 'A' ;\n", 1, "expected '=' after the rule name"},
      {"s = ;\n", 1, "expected an expression"},
      {"s = 'A' | ;\n", 1, "expected an expression"},
      {"s = [ 'A' ;\n", 1, "expected ']'"},
      {"s = ( 'A' ] ;\n", 1, "expected ')'"},
      {"s = { 'A' ) ;\n", 1, "expected '}'"},
      {"s = 'A ;\n", 1, "the literal is not closed"},
      {"s = '' ;\n", 1, "'' is neither a word nor a symbol of the lexer"},
      {"s = 'a b' ;\n", 1, "'a b' is neither a word nor a symbol of the lexer"},
      {"s = '<<<' ;\n", 1, "'<<<' is neither a word nor a symbol of the lexer"},
      {"s = IDENT ;\n", 1, "unknown token class \"IDENT\""},
      {"S = 'A' ;\n", 1, "expected a rule name (lower case, or \"_\" first for a helper rule)"},
      {"\n\ns = 'A' $ ;\n", 3, "unexpected character '$'"},
      {"@keywords A ;\ns = 'A' ;\n", 1, "unknown directive \"@keywords\""},
      {"@reserved A 'B' ;\ns = 'A' ;\n", 1, "expected a reserved word or ';'"},
      {"s = 'A' t\n", 2, "expected ';' at the end of the rule \"s\""},
      {"s = t ;\n\nt = [ 'A' ] s ;\n", 1, "the rule \"s\" is left-recursive"},
      {"s = e END ;\ne = e '+' NUMBER | NUMBER ;\n", 2, "the rule \"e\" is left-recursive"},
      {"s = { [ 'A' ] } ;\n", 1, "the repetition can match nothing"},
      {"s = { ! 'A' } ;\n", 1, "the repetition can match nothing"},
      {"s = " + std::string(150, '(') + "'A'" + std::string(150, ')') + " ;\n", 1,
       "the expression is nested too deeply"},
  };
  for (size_t index = 0; index < cases.size(); ++index) {
    std::string path = WriteGrammar("bad_" + std::to_string(index) + ".gmr", cases[index].text);
    tParser parser;
    EXPECT_FALSE(parser.LoadGrammar(path)) << cases[index].text;
    EXPECT_FALSE(parser.HasGrammar());
    EXPECT_EQ(parser.ErrorDescription(),
              path + ":" + std::to_string(cases[index].line) + ": " + cases[index].message)
        << cases[index].text;
  }
}

TEST(SqlParserGrammar, MissingFile) {
  tParser parser;
  EXPECT_FALSE(parser.LoadGrammar("/nonexistent/sql.gmr"));
  EXPECT_EQ(parser.ErrorDescription(), "/nonexistent/sql.gmr: the grammar file cannot be read");
  EXPECT_FALSE(parser.LoadGrammar(::testing::TempDir()));  // a folder
  EXPECT_FALSE(parser.HasGrammar());
}

// A failed load leaves no grammar behind, even after a good one.
TEST(SqlParserGrammar, FailedLoadDropsTheOldGrammar) {
  tParser parser = LoadedParser();
  EXPECT_FALSE(parser.LoadGrammar(WriteGrammar("broken.gmr", "s = x ;")));
  EXPECT_FALSE(parser.HasGrammar());
  parser.SetInput("SELECT a FROM t");
  EXPECT_FALSE(parser.Parse());
}

// The notation on a small grammar: helper rules give their nodes to the caller, keywords and
// symbols make no node, ordered choice takes the first alternative that matches, the
// not-predicate reads nothing.
TEST(SqlParserGrammar, NotationMeaning) {
  const std::string grammar =
      "# a test grammar\n"
      "@reserved STOP ;\n"
      "list = item { ',' item } [ 'STOP' ] END ;\n"
      "item = pair | _single ;\n"
      "pair = word '=' word ;\n"
      "_single = ! 'skip' word | 'skip' QUOTED ;\n"
      "word = NAME | NUMBER | STRING | PARAMETER ;\n";
  tParser parser;
  ASSERT_TRUE(parser.LoadGrammar(WriteGrammar("notation.gmr", grammar))) << parser.ErrorDescription();
  parser.SetInput("a = 1, b, skip \"q\", :p stop");
  ASSERT_TRUE(parser.Parse());
  EXPECT_EQ(parser.ErrorDescription(), "");
  EXPECT_EQ(DumpTree(parser),
            "list = a = 1, b, skip \"q\", :p stop\n"
            "  item = a = 1\n"
            "    pair = a = 1\n"
            "      word = a\n"
            "      word = 1\n"
            "  item = b\n"
            "    word = b\n"
            "  item = skip \"q\"\n"
            "  item = :p\n"
            "    word = :p\n");
  // A reserved word is no NAME; "skip" only starts the quoted form.
  for (const char* bad : {"stop", "a, skip", "a = = b", "a b"}) {
    parser.SetInput(bad);
    ASSERT_TRUE(parser.Parse());
    EXPECT_GT(parser.Find("/.ERROR", 1), 0) << bad;
  }
}

// Backtracking over the same tokens again and again costs nothing once a rule's result at a
// place is known: without it this grammar takes 2^n steps on n nested brackets.
TEST(SqlParserGrammar, BacktrackingStaysLinear) {
  const std::string grammar =
      "s = e END ;\n"
      "e = '(' e ')' '+' | '(' e ')' '-' | '(' e ')' | NAME ;\n";
  tParser parser;
  ASSERT_TRUE(parser.LoadGrammar(WriteGrammar("backtrack.gmr", grammar))) << parser.ErrorDescription();
  std::string text(150, '(');
  text += "x";
  text += std::string(150, ')');
  parser.SetInput(text);
  ASSERT_TRUE(parser.Parse());
  EXPECT_EQ(parser.ErrorDescription(), "");
  EXPECT_EQ(parser.Find(".*e", 1) > 0, true);
}

}  // namespace

}  // namespace sql_parser_grammar_test
