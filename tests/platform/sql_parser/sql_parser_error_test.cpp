// What a statement that does not parse yields: the ERROR tree, its token leaves and the
// description with line, column and token; and the limits that keep the parser bounded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sql_parser/sql_parser.h"
#include "tests/platform/sql_parser/sql_parser_test_support.h"

namespace sql_parser_error_test {

namespace {

using sql_parser::tParser;

// The leaves below ERROR as "label=value".
std::vector<std::string> ErrorLeaves(tParser& parser) {
  std::vector<std::string> leaves;
  int32_t error = parser.Find("/.ERROR", 1);
  if (error <= 0) return {"<no ERROR>"};
  for (int32_t index = 0; index < parser.ChildCount(error); ++index) {
    int32_t leaf = parser.Child(error, index);
    leaves.push_back(parser.Label(leaf) + "=" + parser.Value(leaf));
  }
  return leaves;
}

struct tErrorCase {
  std::string statement;
  std::string description;
  std::vector<std::string> leaves;
};

const tErrorCase kErrorCases[] = {
    {"SELECT a, b FROM FROM t",
     "Syntax error at line 1, column 18: \"FROM\" is not expected here",
     {"word=FROM", "word=t", "end_of_text="}},
    {"SELECT a FROM t WHERE",
     "Syntax error at line 1, column 22: the statement ends too early",
     {"end_of_text="}},
    {"", "Syntax error at line 1, column 1: the statement ends too early", {"end_of_text="}},
    {"SELECT a\nFROM t\n  WHERE a = = 1",
     "Syntax error at line 3, column 13: \"=\" is not expected here",
     {"symbol==", "number=1", "end_of_text="}},
    {"SELECT a FROM t LIMIT 'x' 1 2 3",
     "Syntax error at line 1, column 23: \"'x'\" is not expected here",
     {"string='x'", "number=1", "number=2"}},
    {"SELECT a FROM t WHERE b = ? ?",
     "Syntax error at line 1, column 29: \"?\" is not expected here",
     {"parameter=?", "end_of_text="}},
    {"SELECT a \"b\" \"c\" FROM t",
     "Syntax error at line 1, column 14: \"\"c\"\" is not expected here",
     {"quoted_name=c", "word=FROM", "word=t"}},
    {"SELECT a FROM t; SELECT b FROM u",
     "Syntax error at line 1, column 18: \"SELECT\" is not expected here",
     {"word=SELECT", "word=b", "word=FROM"}},
    {"UPDATE t SET a = 1",
     "Syntax error at line 1, column 1: \"UPDATE\" is not expected here",
     {"word=UPDATE", "word=t", "word=SET"}},
    // Columns count characters, not bytes.
    {"SELECT 'ää', b c d FROM t",
     "Syntax error at line 1, column 18: \"d\" is not expected here",
     {"word=d", "word=FROM", "word=t"}},
    // Lexical errors: the broken token up to the end of its line, then end of text.
    {"SELECT 'abc FROM t",
     "Syntax error at line 1, column 8: the string is not closed",
     {"string='abc FROM t", "end_of_text="}},
    {"SELECT \"abc FROM t",
     "Syntax error at line 1, column 8: the quoted name is not closed",
     {"quoted_name=\"abc FROM t", "end_of_text="}},
    {"SELECT [abc FROM t",
     "Syntax error at line 1, column 8: the quoted name is not closed",
     {"quoted_name=[abc FROM t", "end_of_text="}},
    {"SELECT a\n  FROM t /* open\n comment",
     "Syntax error at line 2, column 10: the comment is not closed",
     {"symbol=/* open", "end_of_text="}},
    {"SELECT a FROM t WHERE a \x01 1",
     "Syntax error at line 1, column 25: the character 0x01 is not allowed here",
     {"symbol=\x01 1", "end_of_text="}},
    {"SELECT a FROM t WHERE a ` 1",
     "Syntax error at line 1, column 25: the quoted name is not closed",
     {"quoted_name=` 1", "end_of_text="}},
    {"SELECT a FROM t WHERE a \\ 1",
     "Syntax error at line 1, column 25: the character \"\\\" is not allowed here",
     {"symbol=\\ 1", "end_of_text="}},
};

TEST(SqlParserError, ErrorTreeAndDescription) {
  tParser parser = LoadedParser();
  for (const tErrorCase& errorCase : kErrorCases) {
    parser.SetInput(errorCase.statement);
    ASSERT_TRUE(parser.Parse()) << errorCase.statement;
    EXPECT_EQ(parser.Label(1), "sql");
    ASSERT_EQ(parser.ChildCount(1), 1) << errorCase.statement;
    EXPECT_EQ(parser.Label(parser.Child(1, 0)), "ERROR");
    EXPECT_EQ(parser.Find("/.*ERROR", 1), parser.Child(1, 0));
    EXPECT_EQ(parser.ErrorDescription(), errorCase.description) << errorCase.statement;
    EXPECT_EQ(ErrorLeaves(parser), errorCase.leaves) << errorCase.statement;
  }
}

// A good parse after a bad one leaves no error behind.
TEST(SqlParserError, SuccessClearsTheLastError) {
  tParser parser = LoadedParser();
  parser.SetInput("SELECT FROM");
  ASSERT_TRUE(parser.Parse());
  EXPECT_FALSE(parser.ErrorDescription().empty());
  parser.SetInput("SELECT a FROM t");
  ASSERT_TRUE(parser.Parse());
  EXPECT_EQ(parser.ErrorDescription(), "");
  EXPECT_EQ(parser.Find("/.*ERROR", 1), 0);
}

TEST(SqlParserError, WithoutGrammarNothingParses) {
  tParser parser;
  EXPECT_FALSE(parser.HasGrammar());
  parser.SetInput("SELECT a FROM t");
  EXPECT_FALSE(parser.Parse());
  EXPECT_FALSE(parser.ErrorDescription().empty());
  EXPECT_EQ(parser.Root(), 0);
  EXPECT_EQ(parser.ChildCount(1), -1);
  EXPECT_EQ(parser.Find(".*ERROR", 1), -1);
  EXPECT_EQ(parser.StartSearch("/.*ERROR", 1), -1);
  EXPECT_EQ(parser.FindNext(1), 0);
  parser.EndSearch(1);
  EXPECT_EQ(parser.Label(1), "");
}

// A moved-from parser answers with the failure values instead of crashing.
TEST(SqlParserError, MovedFromParserIsHarmless) {
  tParser parser = LoadedParser();
  tParser other = std::move(parser);
  EXPECT_TRUE(other.HasGrammar());
  EXPECT_FALSE(parser.HasGrammar());  // NOLINT(bugprone-use-after-move): the point of the test
  EXPECT_FALSE(parser.Parse());
  EXPECT_EQ(parser.Root(), 0);
  EXPECT_EQ(parser.Find("/.*x", 1), -1);
}

std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
  std::string text;
  for (int level = 0; level < levels; ++level) text += open;
  text += inner;
  for (int level = 0; level < levels; ++level) text += close;
  return text;
}

struct tDepthCase {
  std::string name;
  std::string open, inner, close;  // one level, the innermost text
  std::string prefix, suffix;      // around the nest
};

// Up to 200 levels of parentheses parse, in every place they can nest; one more is refused with
// a clear error and never exhausts the stack.
TEST(SqlParserError, NestingLimit) {
  const std::vector<tDepthCase> cases = {
      {"expression", "(", "a", ")", "SELECT ", " FROM t"},
      {"select-list sub-query", "(SELECT ", "1", " FROM t)", "SELECT ", " FROM t"},
      {"derived table", "(SELECT a FROM ", "t", ") x", "SELECT a FROM ", ""},
      {"IN sub-query", "a IN (SELECT a FROM t WHERE ", "a = 1", ")", "SELECT a FROM t WHERE ", ""},
      {"function call", "f(", "1", ")", "SELECT ", " FROM t"},
      {"parenthesised operand", "(", "SELECT a FROM t", ")", "", ""},
  };
  tParser parser = LoadedParser();
  for (const tDepthCase& depthCase : cases) {
    parser.SetInput(depthCase.prefix + Nested(200, depthCase.open, depthCase.inner, depthCase.close) +
                    depthCase.suffix);
    ASSERT_TRUE(parser.Parse());
    EXPECT_EQ(parser.Find("/.*ERROR", 1), 0) << depthCase.name << ": " << parser.ErrorDescription();
    parser.SetInput(depthCase.prefix + Nested(201, depthCase.open, depthCase.inner, depthCase.close) +
                    depthCase.suffix);
    ASSERT_TRUE(parser.Parse());
    EXPECT_GT(parser.Find("/.*ERROR", 1), 0) << depthCase.name;
    EXPECT_NE(parser.ErrorDescription().find("nested too deeply"), std::string::npos)
        << depthCase.name << ": " << parser.ErrorDescription();
  }
}

// Nesting without parentheses (signs, NOT, CASE) is bounded by the rule depth: deep chains end in
// the same error, not in a stack overflow.
TEST(SqlParserError, DeepChainsWithoutParentheses) {
  const std::vector<std::string> statements = {
      "SELECT a FROM t WHERE " + Nested(20000, "NOT ", "a = 1", ""),
      "SELECT " + Nested(20000, "- ", "a", "") + " FROM t",
      "SELECT " + Nested(3000, "CASE WHEN a = 1 THEN ", "1", " END") + " FROM t",
  };
  tParser parser = LoadedParser();
  for (const std::string& statement : statements) {
    parser.SetInput(statement);
    ASSERT_TRUE(parser.Parse());
    EXPECT_GT(parser.Find("/.*ERROR", 1), 0);
    EXPECT_NE(parser.ErrorDescription().find("nested too deeply"), std::string::npos)
        << parser.ErrorDescription();
  }
  // A moderate chain still parses.
  parser.SetInput("SELECT " + Nested(50, "CASE WHEN a = 1 THEN ", "1", " END") + " FROM t");
  ASSERT_TRUE(parser.Parse());
  EXPECT_EQ(parser.Find("/.*ERROR", 1), 0) << parser.ErrorDescription();
}

TEST(SqlParserError, InputLengthLimit) {
  tParser parser = LoadedParser();
  std::string statement = "SELECT a FROM t WHERE a = '" + std::string((1 << 20) - 40, 'x') + "'";
  ASSERT_LE(statement.size(), size_t{1} << 20);
  parser.SetInput(statement);
  ASSERT_TRUE(parser.Parse());
  EXPECT_EQ(parser.Find("/.*ERROR", 1), 0) << parser.ErrorDescription();

  // Many short tokens within the byte limit: refused by their number, at the first one too many.
  std::string columns = "SELECT ";
  for (int index = 0; index < 125000; ++index) columns += "a,";
  parser.SetInput(columns + "b FROM t");
  ASSERT_TRUE(parser.Parse());
  EXPECT_EQ(parser.Label(parser.Child(1, 0)), "ERROR");
  EXPECT_EQ(parser.ErrorDescription(),
            "Syntax error at line 1, column 250007: the statement is longer than 250000 words and symbols");

  parser.SetInput(std::string((1 << 20) + 1, ' '));
  ASSERT_TRUE(parser.Parse());
  EXPECT_EQ(parser.Label(parser.Child(1, 0)), "ERROR");
  EXPECT_EQ(parser.ErrorDescription(), "The statement is longer than 1048576 bytes");
}

// Garbage of every byte value gives an error tree, never a crash.
TEST(SqlParserError, BinaryGarbage) {
  tParser parser = LoadedParser();
  std::string garbage;
  uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    garbage.clear();
    for (int index = 0; index < 64; ++index) {
      seed = seed * 1103515245u + 12345u;
      garbage.push_back(static_cast<char>(seed >> 16));
    }
    if (round % 2) garbage = "SELECT a FROM t WHERE " + garbage;
    parser.SetInput(garbage);
    ASSERT_TRUE(parser.Parse());
    ASSERT_GT(parser.Find("/.*ERROR", 1), 0);
    EXPECT_FALSE(parser.ErrorDescription().empty());
  }
  parser.SetInput(std::string("SELECT a\0b FROM t", 17));
  ASSERT_TRUE(parser.Parse());
  EXPECT_EQ(parser.ErrorDescription(),
            "Syntax error at line 1, column 9: the character 0x00 is not allowed here");
}

}  // namespace

}  // namespace sql_parser_error_test
