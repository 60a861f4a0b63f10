// The parser harness itself: the checkers split a script where the script runner splits it, say
// which statements their parser refused, and the known-gap table passes only the refusals it
// names; the golden compare finds a changed line.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codegen/systems/golden.h"
#include "tests/codegen/systems/parser_check.h"

namespace parser_harness_test {

namespace {

using parser_check::tKnownGap;
using parser_check::tParseResult;

// Separators inside literals, quoted names and comments split nothing; blank pieces are no
// statements; the separator may stand between blanks; CR LF line ends.
struct tSplitCase {
  const char* name;
  const char* script;
  const char* separator;
  std::vector<std::string> firstWords;  // of each statement, in order
};

const std::vector<tSplitCase> kSplitCases = {
    {"plain", "SELECT 1\nGO\nSELECT 2\nGO\n", "GO", {"SELECT 1", "SELECT 2"}},
    {"crlf and blanks around", "SELECT 1\r\n  GO  \r\nSELECT 2\r\n", "GO", {"SELECT 1", "SELECT 2"}},
    {"blank pieces dropped", "GO\n\nGO\nSELECT 1\nGO\n \nGO\n", "GO", {"SELECT 1"}},
    {"inside a literal", "SELECT 'a\nGO\nb'\nGO\nSELECT 2\n", "GO", {"SELECT 'a", "SELECT 2"}},
    {"inside a quoted name", "SELECT 1 AS \"x\nGO\ny\"\nGO\nSELECT 2\n", "GO", {"SELECT 1 AS", "SELECT 2"}},
    {"inside a block comment", "SELECT 1 /*\nGO\n*/\nGO\nSELECT 2\n", "GO", {"SELECT 1 /*", "SELECT 2"}},
    {"word on a longer line", "SELECT 1\nGO 2\nGOTO x\nGO\nSELECT 2\n", "GO", {"SELECT 1", "SELECT 2"}},
    {"semicolon lines", "SELECT 1\n;\nSELECT ';\n;'\n;\n", ";", {"SELECT 1", "SELECT ';"}},
    {"slash lines",
     "BEGIN NULL; END;\n/\nSELECT 1 FROM dual\n/\n",
     "/",
     {"BEGIN NULL;", "SELECT 1 FROM dual"}},
};

std::string start_of(const std::string& text, std::size_t length) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  return text.substr(begin, length);
}

TEST(ParserHarness, SplitsWhereTheScriptRunnerSplits) {
  for (const tSplitCase& test : kSplitCases) {
    SCOPED_TRACE(test.name);
    const std::vector<std::string> pieces = parser_check::split_script(test.script, test.separator);
    ASSERT_EQ(pieces.size(), test.firstWords.size());
    for (std::size_t at = 0; at < pieces.size(); ++at)
      EXPECT_EQ(start_of(pieces[at], test.firstWords[at].size()), test.firstWords[at]);
    // Both checkers number the same statements (each prints one line per statement and the
    // harness fails when the counts differ).
    const tParseResult sqlglot = parser_check::check_with_sqlglot(test.script, test.separator, "tsql");
    if (sqlglot.available) {
      EXPECT_EQ(sqlglot.statements.size(), pieces.size()) << sqlglot.output;
    }
    const tParseResult node =
        parser_check::check_with_node_sql_parser(test.script, test.separator, "transactsql");
    if (node.available) {
      EXPECT_EQ(node.statements.size(), pieces.size()) << node.output;
    }
  }
}

// A statement in error is reported with its number and text; a comment-only statement is no
// error; an opaque command (sqlglot) and a misread statement (node-sql-parser) are refusals.
const char* const kMixedScript =
    "CREATE TABLE t (a INT NOT NULL)\nGO\n"
    "-- nothing but a comment\nGO\n"
    "CREATE TABLE (\nGO\n"
    "CREATE PROCEDURE p AS SELECT 1\nGO\n"
    "DROP TABLE t\nGO\n";

TEST(ParserHarness, SqlglotReportsEachStatement) {
  const tParseResult result = parser_check::check_with_sqlglot(kMixedScript, "GO", "tsql");
  SKIP_UNLESS_PARSER(result);
  ASSERT_EQ(result.statements.size(), 5u) << result.output;
  EXPECT_TRUE(result.statements[0].ok);
  EXPECT_TRUE(result.statements[1].ok && result.statements[1].commentOnly);
  EXPECT_FALSE(result.statements[2].ok);
  EXPECT_EQ(result.statements[2].text.find("CREATE TABLE ("), 0u);
  EXPECT_TRUE(result.statements[4].ok);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.Parsed(), 3);  // the procedure parses in sqlglot's T-SQL

  // A statement sqlglot keeps only as a command of raw text is no parse.
  const tParseResult opaque = parser_check::check_with_sqlglot("CREATE RULE r AS @v > 0\nGO\n", "GO", "tsql");
  ASSERT_EQ(opaque.statements.size(), 1u) << opaque.output;
  EXPECT_FALSE(opaque.statements[0].ok);
  EXPECT_NE(opaque.statements[0].message.find("opaque command"), std::string::npos) << opaque.output;
}

TEST(ParserHarness, NodeSqlParserReportsEachStatement) {
  const tParseResult result = parser_check::check_with_node_sql_parser(kMixedScript, "GO", "transactsql");
  SKIP_UNLESS_PARSER(result);
  ASSERT_EQ(result.statements.size(), 5u) << result.output;
  EXPECT_TRUE(result.statements[0].ok);
  EXPECT_TRUE(result.statements[1].commentOnly);
  EXPECT_FALSE(result.statements[2].ok);
  // It reads this procedure as a variable assignment: a misreading is a refusal.
  EXPECT_FALSE(result.statements[3].ok);
  EXPECT_NE(result.statements[3].message.find("misread"), std::string::npos) << result.output;
  EXPECT_TRUE(result.statements[4].ok);
}

TEST(ParserHarness, KnownGapsPassOnlyTheRefusalsTheyName) {
  const tParseResult result = parser_check::check_with_sqlglot(kMixedScript, "GO", "tsql");
  SKIP_UNLESS_PARSER(result);
  // Named: passes.
  parser_check::expect_parsed_or_known(result, {{"sqlglot", R"(^CREATE TABLE \($)", "a test refusal"}});
  // Not named, or named for the other parser: fails.
  EXPECT_NONFATAL_FAILURE(parser_check::expect_parsed_or_known(result, {}), "refused statement 3");
  EXPECT_NONFATAL_FAILURE(parser_check::expect_parsed_or_known(
                              result, {{"node-sql-parser", R"(CREATE TABLE \()", "other parser"}}, false),
                          "refused statement 3");
  // A gap nothing needs any more fails (unless the table is shared by several scripts).
  EXPECT_NONFATAL_FAILURE(
      parser_check::expect_parsed_or_known(
          result, {{"sqlglot", R"(CREATE TABLE \()", "needed"}, {"sqlglot", "NEVER THERE", "stale"}}),
      "no longer needed");
  parser_check::expect_parsed_or_known(
      result, {{"sqlglot", R"(CREATE TABLE \()", "needed"}, {"sqlglot", "NEVER THERE", "stale"}}, false);
}

TEST(ParserHarness, GoldenCompareFindsTheChangedLine) {
  if (golden::updating()) GTEST_SKIP() << "rewriting golden files";
  const std::filesystem::path file = golden::folder() / "harness" / "two_lines.sql";
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_TRUE(golden::matches("harness/two_lines.sql", "SELECT 1\r\nGO\r\n"));
  const ::testing::AssertionResult changed = golden::matches("harness/two_lines.sql", "SELECT 2\r\nGO\r\n");
  EXPECT_FALSE(changed);
  EXPECT_NE(std::string(changed.message()).find("at line 1"), std::string::npos) << changed.message();
  EXPECT_FALSE(golden::matches("harness/two_lines.sql", "SELECT 1\r\nGO\r\nSELECT 3\r\n"));
  EXPECT_FALSE(golden::matches("harness/missing.sql", "x"));
}

}  // namespace

}  // namespace parser_harness_test
