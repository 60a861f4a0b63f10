// The path patterns and searches: "/", ".", ".*", several steps, trailing blanks, malformed
// patterns, nested matches, and the search handles' life.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sql_parser/sql_parser.h"
#include "tests/platform/sql_parser/sql_parser_test_support.h"

namespace sql_parser_pattern_test {

namespace {

using sql_parser::tParser;

const char* const kStatement =
    "SELECT a, (SELECT b FROM (SELECT c FROM u) x) AS s FROM t o WHERE d IN (SELECT e FROM v)";

class SqlParserPattern : public ::testing::Test {
 protected:
  void SetUp() override {
    parser_ = LoadedParser();
    parser_.SetInput(kStatement);
    ASSERT_TRUE(parser_.Parse());
    ASSERT_EQ(parser_.Find("/.*ERROR", 1), 0) << parser_.ErrorDescription();
    spec_ = parser_.Find("/.query_exp.query_spec", 1);
    ASSERT_GT(spec_, 0);
  }
  tParser parser_;
  int32_t spec_ = 0;
};

struct tPatternCase {
  std::string pattern;
  bool fromSpec;  // search below the first query_spec, else below the root
  std::vector<std::string> values;
};

TEST_F(SqlParserPattern, MatchesInDocumentOrder) {
  const std::vector<tPatternCase> cases = {
      // Nested matches: a query_spec below another one is found too, outer first.
      {".*query_spec",
       false,
       {kStatement, "SELECT b FROM (SELECT c FROM u) x", "SELECT c FROM u", "SELECT e FROM v"}},
      // ".*" excludes the node itself.
      {".*query_spec", true, {"SELECT b FROM (SELECT c FROM u) x", "SELECT c FROM u", "SELECT e FROM v"}},
      // "." is a child only.
      {".from_clause", true, {"FROM t o"}},
      {".table_ref_simple", true, {}},
      {".query_exp", false, {kStatement}},
      // "/" starts at the root whatever node is given.
      {"/.query_exp.query_spec.from_clause", true, {"FROM t o"}},
      // Several steps, deep and direct mixed.
      {".*from_clause.table_ref_simple.correlation_name", false, {"o"}},
      {".*subquery.*from_clause", false, {"FROM (SELECT c FROM u) x", "FROM u", "FROM v"}},
      {".*query_spec.*query_spec",
       false,
       {"SELECT b FROM (SELECT c FROM u) x", "SELECT c FROM u", "SELECT e FROM v"}},
      {".*query_spec.*query_spec.*query_spec", false, {"SELECT c FROM u"}},
      {".select_list.*identifier", true, {"a", "b", "c", "u", "x", "s"}},
      // Trailing blanks are ignored.
      {".*correlation_name ", false, {"x", "o"}},
      {".*identifier   ", true, {"a", "b", "c", "u", "x", "s", "t", "o", "d", "e", "v"}},
      // Labels no node has.
      {".*no_such_label", false, {}},
      {".*query_spec.nothing", false, {}},
  };
  for (const tPatternCase& patternCase : cases) {
    EXPECT_EQ(MatchValues(parser_, patternCase.pattern, patternCase.fromSpec ? spec_ : 1), patternCase.values)
        << patternCase.pattern;
  }
}

TEST_F(SqlParserPattern, FindGivesTheFirstMatch) {
  EXPECT_EQ(parser_.Find("/.query_exp.query_spec", 7), spec_);
  EXPECT_EQ(parser_.Value(parser_.Find(".*from_clause", 1)), "FROM (SELECT c FROM u) x");
  EXPECT_EQ(parser_.Find(".*no_such_label", 1), 0);
  // A leaf has nothing below it.
  int32_t leaf = parser_.Find(".*identifier", 1);
  EXPECT_EQ(parser_.Find(".*identifier", leaf), 0);
}

TEST_F(SqlParserPattern, MalformedPatternsAndUnknownNodes) {
  for (const char* pattern : {"", " ", "/", "query_spec", "..query_spec", ".", ".*", ".*.x", ".a b", ".a-b",
                              "/.*", ".a/.b", "*x"}) {
    EXPECT_EQ(parser_.Find(pattern, 1), -1) << "'" << pattern << "'";
    EXPECT_EQ(parser_.StartSearch(pattern, 1), -1) << "'" << pattern << "'";
  }
  for (int32_t node : {0, -1, 100000}) {
    EXPECT_EQ(parser_.Find(".*query_spec", node), -1);
    EXPECT_EQ(parser_.StartSearch(".*query_spec", node), -1);
  }
}

TEST_F(SqlParserPattern, SearchHandles) {
  int32_t first = parser_.StartSearch(".*from_clause", 1);
  int32_t second = parser_.StartSearch(".*correlation_name", 1);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_NE(first, second);
  // Searches run independently of each other.
  EXPECT_EQ(parser_.Value(parser_.FindNext(first)), "FROM (SELECT c FROM u) x");
  EXPECT_EQ(parser_.Value(parser_.FindNext(second)), "x");
  EXPECT_EQ(parser_.Value(parser_.FindNext(first)), "FROM u");
  EXPECT_EQ(parser_.Value(parser_.FindNext(first)), "FROM t o");
  EXPECT_EQ(parser_.Value(parser_.FindNext(first)), "FROM v");
  // After the end: 0, and again 0.
  EXPECT_EQ(parser_.FindNext(first), 0);
  EXPECT_EQ(parser_.FindNext(first), 0);
  // An ended search and unknown handles find nothing; ending them is harmless.
  parser_.EndSearch(first);
  EXPECT_EQ(parser_.FindNext(first), 0);
  parser_.EndSearch(first);
  parser_.EndSearch(0);
  parser_.EndSearch(-5);
  parser_.EndSearch(99999);
  EXPECT_EQ(parser_.FindNext(0), 0);
  EXPECT_EQ(parser_.FindNext(99999), 0);
  EXPECT_EQ(parser_.Value(parser_.FindNext(second)), "o");
  EXPECT_EQ(parser_.FindNext(second), 0);
  // A search with no match starts all the same and ends at once.
  int32_t empty = parser_.StartSearch(".*no_such_label", 1);
  ASSERT_GT(empty, 0);
  EXPECT_EQ(parser_.FindNext(empty), 0);
  parser_.EndSearch(empty);
  parser_.EndSearch(second);
}

}  // namespace

}  // namespace sql_parser_pattern_test
