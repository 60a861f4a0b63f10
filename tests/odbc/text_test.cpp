// The text services of the connection object: the separator rule, line ends, statement
// templates, qualified names, connect strings and the SQL text normal form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/data_model.h"
#include "odbc/odbc_catalog_names.h"
#include "odbc/odbc_obj.h"

namespace text_test {

namespace {

TEST(OdbcSeparator, AStatementSeparatorCountsOnlyOnALineOfItsOwn) {
  struct tCase {
    const char* text;
    int32_t start;
    const char* separator;
    int32_t expected;
  };
  const tCase cases[] = {
      {"select 1\r\nGO\r\nselect 2", 0, "GO", 10},
      {"select 1\n  GO\t \nselect 2", 0, "GO", 11},         // blanks and tabs around it
      {"GO\r\nselect 1", 0, "GO", 0},                       // at the very start
      {"select 1\r\nGO", 0, "GO", 10},                      // at the end of the text
      {"create table t (a int);\r\nselect 1", 0, ";", -1},  // after text on its line
      {"select 1\r\n;-- comment\r\n;\r\n", 0, ";", 23},     // a line going on after it is none
      {"select 1\r\nGOTO x\r\nGO\r\n", 0, "GO", 18},
      {"a\r\nGO\r\nb\r\nGO\r\n", 6, "GO", 10},  // from a start position
      {"  ;\r\nx", 2, ";", 2},                  // at the start position itself
      {"x  ;", 1, ";", 3},                      // text before the start does not count
      {"no separator here", 0, ";", -1},
      {"select 1\r\n;", 0, "", -1},  // no separator text
  };
  for (const tCase& one : cases)
    EXPECT_EQ(tOdbcObj::FindSeparator(one.text, one.start, one.separator), one.expected) << one.text;
}

TEST(OdbcSeparator, AnOpenTextLeavesASeparatorAtItsEndUndecided) {
  // Read in blocks: the rest of the separator's line is still to come.
  struct tCase {
    const char* text;
    int32_t complete;
    int32_t open;
  };
  const tCase cases[] = {
      {"select 1\r\n;", 10, -1},     // the next block may go on with "-- comment"
      {"select 1\r\n; \t", 10, -1},  // blanks only: still open
      {"select 1\r\n;\r", 10, 10},   // its line has ended
      {"a\r\n;\r\nb\r\n;", 3, 3},    // the first one is decided
      {";", 0, -1},
  };
  for (const tCase& one : cases) {
    EXPECT_EQ(tOdbcObj::FindSeparator(one.text, 0, ";", true), one.complete) << one.text;
    EXPECT_EQ(tOdbcObj::FindSeparator(one.text, 0, ";", false), one.open) << one.text;
  }
}

TEST(OdbcText, ToCrLfGivesEveryLoneLineFeedItsCarriageReturn) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\nb", "a\r\nb"}, {"\nx", "\r\nx"}, {"a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n"},
      {"a\rb", "a\rb"},   {"", ""},         {"\n\n", "\r\n\r\n"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(std::string(tOdbcObj::ToCrLf(text).Str()), expected);
}

TEST(OdbcText, FormatFillsThePlacesInOrderAndDoublesQuotes) {
  struct tCase {
    const char* format;
    std::vector<tString> values;
    const char* expected;
  };
  const tCase cases[] = {
      {"SELECT * FROM t WHERE o = '%s' AND n = '%s'",
       {"DBO", "ORDERS"},
       "SELECT * FROM t WHERE o = 'DBO' AND n = 'ORDERS'"},
      {"WHERE name LIKE 'A%' AND x = '%s'", {"b"}, "WHERE name LIKE 'A%' AND x = 'b'"},
      {"100%% of '%s'", {"it"}, "100% of 'it'"},
      {"'%s'", {"O'Brien"}, "'O''Brien'"},
      {"'%s' OR '1'='1'", {"x' OR '1'='1"}, "'x'' OR ''1''=''1' OR '1'='1'"},
      {"%n%d%x '%s'", {"v"}, "%n%d%x 'v'"},    // no printf directive does anything
      {"'%s' '%s' '%s'", {"a"}, "'a' '' ''"},  // missing values give empty texts
      {"'%s'", {"a", "b"}, "'a'"},             // spare values are not used
      {"ends with %", {}, "ends with %"},
  };
  for (const tCase& one : cases) {
    tString out;
    EXPECT_TRUE(tOdbcObj::Format(one.format, one.values, out)) << one.format;
    EXPECT_EQ(std::string(out.Str()), one.expected) << one.format;
  }
  // Backslashes are doubled only for servers that read them as escapes.
  for (const auto& [escapes, expected] : {std::pair{false, "'a\\'' b'"}, std::pair{true, "'a\\\\'' b'"}}) {
    tString out;
    EXPECT_TRUE(tOdbcObj::Format("'%s'", {"a\\' b"}, out, escapes));
    EXPECT_EQ(std::string(out.Str()), expected);
  }
  for (const char* refused : {"a\nb", "tab\there", "bell\a"}) {
    tString out = "old";
    EXPECT_FALSE(tOdbcObj::Format("'%s'", {refused}, out)) << refused;
    EXPECT_TRUE(out.IsEmpty());
  }
}

TEST(OdbcText, UnquoteQualifiedNameJoinsQuotedPartsWithADot) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"dbo\".\"Orders\"", "dbo.Orders"},
      {"dbo.Orders", "dbo.Orders"},
      {"\"Orders\"", "\"Orders\""},  // no dot: unchanged
      {"Orders", "Orders"},
      {"\"a\".\"b\".\"c\"", "a.b.c"},
      {"\"dbo\".Orders", "dbo.Orders"},  // a plain part among quoted ones
      {"\"a\"\"b\".\"c\"", "a\"b.c"},    // a doubled quote is one
      // Names that only look qualified stay whole.
      {"dot.ted", "dot.ted"},
      {"a\".\"b", "a\".\"b"},
      {"\"q.x\"", "\"q.x\""},
      {"\"open.x", "\"open.x"},
      {"\"a\"x.b", "\"a\"x.b"},
      {"\"a\".", "\"a\"."},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(std::string(tOdbcObj::UnquoteQualifiedName(text).Str()), expected) << text;
}

TEST(OdbcCatalogNames, TableNamesKeepTheirOwnerAndNameApart) {
  struct tCase {
    const char* owner;
    const char* table;
    const char* qualified;
  };
  // Written and taken apart again: every part comes back whole.
  const tCase cases[] = {
      {"rev", "orders", "rev.orders"},
      {"rev", "dot.ted", "rev.\"dot.ted\""},
      {"my.schema", "t", "\"my.schema\".t"},
      {"rev", "\"quoted\"", "rev.\"\"\"quoted\"\"\""},
      {"rev", "paren(x)", "rev.paren(x)"},
      {"rev", "a,b", "rev.a,b"},
      {"rev", " lead", "rev. lead"},
      {"r\xC3\xA9v",
       "Gr\xC3\xB6\xC3\x9F"
       "e",
       "r\xC3\xA9v.Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"", "plain", "plain"},
      {"", "dot.ted", "\"dot.ted\""},
  };
  for (const tCase& one : cases) {
    EXPECT_EQ(qualified_table_name(one.owner, one.table), one.qualified) << one.table;
    const tOwnerAndTable parts = split_table_name(one.qualified);
    EXPECT_EQ(parts.owner, *one.owner == '\0' ? "%" : one.owner) << one.qualified;
    EXPECT_EQ(parts.table, one.table) << one.qualified;
  }
  // Names written by hand: the first dot outside quotes divides; no dot, no owner.
  const std::pair<const char*, tOwnerAndTable> read[] = {
      {"a.b.c", {"a", "b.c"}},
      {".t", {"%", "t"}},
      {"t", {"%", "t"}},
      {"\"open.t", {"\"open", "t"}},
      {"\"a\"x.b", {"\"a\"x", "b"}},
      {"rev.\"a\"b", {"rev", "\"a\"b"}},
  };
  for (const auto& [text, parts] : read) {
    EXPECT_EQ(split_table_name(text).owner, parts.owner) << text;
    EXPECT_EQ(split_table_name(text).table, parts.table) << text;
  }
  // A driver without owners: the whole name is the table's.
  EXPECT_EQ(split_table_name("dot.ted", false).table, "dot.ted");
  EXPECT_EQ(split_table_name("dot.ted", false).owner, "%");
  EXPECT_EQ(qualified_table_name("", "dot.ted", false), "dot.ted");
}

TEST(OdbcCatalogNames, CatalogDefaultsBecomeSqlExpressions) {
  const std::pair<const char*, const char*> cases[] = {
      {"'A'::character varying", "'A'"},
      {"'O''Brien'::text", "'O''Brien'"},
      {"'a::b'", "'a::b'"},  // the cast marks inside a literal are text
      {"'-1.5'::numeric", "-1.5"},
      {"'7'::integer", "7"},
      {"'1e3'::double precision", "1e3"},
      {"'x'::integer", "'x'"},  // no number: the literal stays
      {"'2020-01-01'::date", "'2020-01-01'"},
      {"'{1,2}'::integer[]", "'{1,2}'"},
      {"nextval('rev.seq'::regclass)", "nextval('rev.seq'::regclass)"},
      {"'a'::text || 'b'::text", "'a'::text || 'b'::text"},  // an expression stays whole
      {"('x'::text)", "('x'::text)"},
      {"  5 ", "5"},
      {"-1.5", "-1.5"},
      {"CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP"},
      {"current_timestamp()", "current_timestamp()"},
      {"(UUID())", "(UUID())"},
      {"NULL", ""},
      {"NULL::character varying", ""},
      {"'NULL'", "'NULL'"},
      {"'open", "'open"},
      {"", ""},
      // PostgreSQL's binary strings in hex: their bytes where printable, else a hexadecimal literal.
      {"'\\x'::bytea", "''"},
      {"'\\x41622763'::bytea", "'Ab''c'"},
      {"'\\x00ff'::bytea", "X'00FF'"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(catalog_default(text), expected) << text;
}

TEST(OdbcText, ConnectStringValuesAreFoundByTheirWholeKey) {
  const char* connect =
      "DSN=dalvo;SERVERNAME=/tmp/sock;UID= bob;Database=shop;PWD={a;b}}c};DRIVER={PostgreSQL ANSI};";
  struct tCase {
    const char* key;
    const char* expected;
  };
  const tCase cases[] = {
      {"uid", " bob"},  // any case; the blank after "=" stays
      {"SERVER", ""},   // no longer finds SERVERNAME=
      {"SERVERNAME", "/tmp/sock"},
      {" database ", "shop"},
      {"PWD", "a;b}c"},  // a braced value whole, without braces
      {"DRIVER", "PostgreSQL ANSI"},
      {"PORT", ""},
      {"", ""},
  };
  for (const tCase& one : cases)
    EXPECT_EQ(std::string(tOdbcObj::ConnectStringValue(connect, one.key).Str()), one.expected) << one.key;
  EXPECT_EQ(std::string(tOdbcObj::ConnectStringValue("DSN=x;UID=last", "UID").Str()), "last");
}

TEST(OdbcText, ValuesThatWouldBreakAConnectStringAreBraced) {
  const std::pair<const char*, const char*> cases[] = {
      {"scott", "scott"}, {"a;PWD=x", "{a;PWD=x}"}, {"x}y", "{x}}y}"},
      {"{x}", "{{x}}}"},  {" pad", "{ pad}"},       {"", ""},
  };
  for (const auto& [value, expected] : cases) {
    const tString quoted = tOdbcObj::QuoteConnectValue(value);
    EXPECT_EQ(std::string(quoted.Str()), expected) << value;
    // Read back out of a connect string, the value is whole again.
    const tString connect = tString("DSN=d;UID=").Concat(quoted).Concat(";PWD=p;");
    EXPECT_EQ(std::string(tOdbcObj::ConnectStringValue(connect, "UID").Str()), value) << value;
    EXPECT_EQ(std::string(tOdbcObj::ConnectStringValue(connect, "PWD").Str()), "p") << value;
  }
}

TEST(OdbcText, SecretsOfAConnectStringAreMasked) {
  const std::pair<const char*, const char*> cases[] = {
      {"DSN=x;UID=u;PWD=secret;", "DSN=x;UID=u;PWD=***;"},
      {"failed for Password=hunter2", "failed for Password=***"},
      {"PWD={a;b}}c};DB=x", "PWD=***;DB=x"},
      {"no secrets", "no secrets"},
      {"SHOWPWD=x", "SHOWPWD=x"},  // part of a longer word
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(std::string(tOdbcObj::MaskSecrets(text).Str()), expected);
}

TEST(OdbcText, NormalizedSqlTextsCompareEqualAcrossLayout) {
  const std::pair<const char*, const char*> cases[] = {
      {"  a = ( b + 1 )\r\n", "a=(b+1)"}, {"x = 'a  b'", "x='a  b'"},  // blanks inside quotes stay
      {"x = \"a \t b\"", "x=\"a  b\""},                                // a tab inside quotes goes
      {"`name` > 0", "name>0"},           {"'it''s  x'  y", "'it''s  x'y"},
      {"\"a ' b\" c", "\"a ' b\"c"},  // a single quote inside double quotes
      {"Case Stays", "CaseStays"},        {"", ""},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(std::string(tDataModel::NormalizeSqlText(text).Str()), expected) << text;
}

}  // namespace

}  // namespace text_test
