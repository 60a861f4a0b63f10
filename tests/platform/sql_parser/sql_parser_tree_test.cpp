// Tree shapes of the shipped grammar: for statements of the dialects the program reads, the
// labels and values that the view SQL parser finds by its patterns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sql_parser/sql_parser.h"
#include "tests/platform/sql_parser/sql_parser_test_support.h"

namespace sql_parser_tree_test {

namespace {

using sql_parser::tParser;

struct tExpectedMatches {
  std::string pattern;
  std::vector<std::string> values;  // every match below the root, in document order
};

struct tShapeCase {
  std::string name;
  std::string statement;
  std::vector<tExpectedMatches> expected;
};

void PrintTo(const tShapeCase& shape, std::ostream* out) {
  *out << shape.statement;
}

class SqlParserShape : public ::testing::TestWithParam<tShapeCase> {};

TEST_P(SqlParserShape, PatternsFindTheExpectedNodes) {
  const tShapeCase& shape = GetParam();
  tParser parser = LoadedParser();
  parser.SetInput(shape.statement);
  ASSERT_TRUE(parser.Parse());
  ASSERT_EQ(parser.Find("/.*ERROR", 1), 0) << parser.ErrorDescription();
  for (const tExpectedMatches& expected : shape.expected) {
    EXPECT_EQ(MatchValues(parser, expected.pattern), expected.values)
        << "pattern " << expected.pattern << "\n"
        << DumpTree(parser);
  }
}

const tShapeCase kShapeCases[] = {
    {"SelectStar",
     "SELECT * FROM T",
     {{"/.query_exp.query_spec.select_list.asterisk_tag", {"*"}},
      {".*select_sublist", {}},
      {".*table_ref_simple.table_name", {"T"}}}},
    {"QualifiedStarAmongColumns",
     "SELECT a.*, b.x, * FROM A a, B b",
     {{".*select_list.select_sublist", {"a.*", "b.x"}},
      {".*select_list.asterisk_tag", {"*"}},
      {".*select_sublist.qualifier", {"a"}},
      {".*select_sublist.asterisk_tag", {"*"}},
      {".*from_clause.table_ref_simple", {"A a", "B b"}},
      {".*table_ref_simple.correlation_name.identifier", {"a", "b"}}}},
    {"AliasesWithAndWithoutAs",
     "SELECT price * qty AS total, name n, \"x\" AS \"Quoted Alias\", y 'lit' FROM A",
     {{".*as_clause.actual_id", {"total", "n", "Quoted Alias", "'lit'"}},
      {".*select_sublist.value_exp", {"price * qty", "name", "x", "y"}}}},
    {"AliasEqualsExpression",
     "SELECT total = a.q * a.p, a.id FROM orders!lines a",
     {{".*alias_column.alias_name.identifier", {"total"}},
      {".*alias_column.value_exp", {"a.q * a.p"}},
      {".*vfp_table_name.identifier", {"orders", "lines"}}}},
    {"OwnerQualifiedTables",
     "SELECT o.name FROM dbo.orders o, sales.dbo.lines AS l",
     {{".*table_name.identifier", {"dbo", "orders", "sales", "dbo", "lines"}},
      {".*correlation_name", {"o", "AS l"}}}},
    {"JoinsKeepTheirTablesTypesAndConditions",
     "SELECT * FROM a INNER JOIN b ON a.id = b.id LEFT OUTER JOIN c USING (id) CROSS JOIN d NATURAL JOIN e",
     {{".*joined_table.table_ref_simple", {"a", "b", "c", "d", "e"}},
      {".*join_type", {"INNER JOIN", "LEFT OUTER JOIN", "CROSS JOIN", "NATURAL JOIN"}},
      {".*join_condition", {"ON a.id = b.id", "USING (id)"}},
      {".*join_condition.search_condition", {"a.id = b.id"}}}},
    {"ParenthesisedJoin",
     "SELECT * FROM (a JOIN b ON a.x = b.x) RIGHT JOIN c ON c.y = b.y, d",
     {{".from_clause.*table_ref_simple", {}},  // from_clause is not a child of the root
      {".*from_clause.joined_table.joined_table.table_ref_simple", {"a", "b"}},
      {".*from_clause.table_ref_simple", {"d"}},
      {".*join_type", {"JOIN", "RIGHT JOIN"}}}},
    {"DerivedTable",
     "SELECT t.n FROM (SELECT COUNT(*) AS n FROM x) AS t (n)",
     {{".*table_ref_derived.correlation_name.identifier", {"t"}},
      {".*table_ref_derived.subquery.query_exp.query_spec.from_clause", {"FROM x"}},
      {".*function_call.asterisk_tag", {"*"}}}},
    {"ColumnReferencesOfOneToThreeParts",
     "SELECT a, t.b, s.t.c FROM t",
     {{".*value_exp.factor.column_ref", {"a", "t.b", "s.t.c"}},
      {".*column_ref.identifier", {"a", "t", "b", "s", "t", "c"}}}},
    {"ExpressionsHaveOneFactorPerOperand",
     "SELECT a + b * -c, (d), f(e, 2), -g FROM t",
     {{".*select_sublist.value_exp", {"a + b * -c", "(d)", "f(e, 2)", "-g"}},
      {".*factor", {"a", "b", "-c", "c", "(d)", "d", "f(e, 2)", "e", "2", "-g", "g"}},
      {".*function_call.value_exp", {"e", "2"}}}},
    {"PrecedenceOfConditions",
     "SELECT x FROM t WHERE NOT a = 1 OR b IS NOT NULL AND c NOT LIKE 'x%' AND d NOT IN (1, 2) "
     "AND e NOT BETWEEN 3 AND 4 AND EXISTS (SELECT 1 FROM u) AND f || g = 'fg'",
     {{".*where_clause.search_condition.factor",
       {"a", "1", "b", "c", "'x%'", "d", "e", "3", "4", "f", "g", "'fg'"}},
      {".*where_clause.search_condition.value_exp", {"1", "2"}},  // the IN list
      {".*where_clause.*subquery", {"(SELECT 1 FROM u)"}}}},
    {"FunctionsCountDistinctNested",
     "SELECT COUNT(*), COUNT(DISTINCT a), UPPER(LEFT(TRIM(b), 3)) FROM t",
     {{".*function_call.function_name", {"COUNT", "COUNT", "UPPER", "LEFT", "TRIM"}},
      {".*function_call.asterisk_tag", {"*"}},
      {".*function_call.value_exp", {"a", "LEFT(TRIM(b), 3)", "TRIM(b)", "b", "3"}}}},
    {"CaseSimpleAndSearched",
     "SELECT CASE s WHEN 1 THEN 'a' ELSE 'b' END, CASE WHEN x > 0 THEN 1 END FROM t",
     {{".*case_exp", {"CASE s WHEN 1 THEN 'a' ELSE 'b' END", "CASE WHEN x > 0 THEN 1 END"}},
      {".*case_exp.when_clause", {"WHEN 1 THEN 'a'", "WHEN x > 0 THEN 1"}},
      {".*case_exp.else_clause", {"ELSE 'b'"}}}},
    {"CastWithTypeSizes",
     "SELECT CAST(a AS DECIMAL(12, 2)), CAST(b AS VARCHAR(10)), c::int FROM t",
     {{".*cast_exp.data_type", {"DECIMAL(12, 2)", "VARCHAR(10)"}},
      {".*data_type.type_name", {"DECIMAL", "VARCHAR", "int"}}}},
    {"SubqueriesNest",
     "SELECT (SELECT MAX(x) FROM (SELECT x FROM u) v) FROM t WHERE y IN (SELECT y FROM w)",
     {{".*query_spec.from_clause", {"FROM (SELECT x FROM u) v", "FROM u", "FROM t", "FROM w"}},
      {".*subquery",
       {"(SELECT MAX(x) FROM (SELECT x FROM u) v)", "(SELECT x FROM u)", "(SELECT y FROM w)"}}}},
    {"GroupByHaving",
     "SELECT a, COUNT(*) FROM t GROUP BY a, t.b HAVING COUNT(*) > 1",
     {{".*group_by_clause.*column_ref", {"a", "t.b"}},
      {".*having_clause.search_condition", {"COUNT(*) > 1"}}}},
    {"OrderByPositionsDirectionsNulls",
     "SELECT a, b FROM t ORDER BY 2 DESC, a ASC NULLS LAST, b",
     {{"/.query_exp.order_by_clause.sort_spec", {"2 DESC", "a ASC NULLS LAST", "b"}},
      {".*sort_spec.ordering_spec", {"DESC", "ASC"}},
      {".*sort_spec.*numeric", {"2"}},
      {".*sort_spec.*column_ref", {"a", "b"}}}},
    {"SetOperatorsBetweenOperands",
     "SELECT a FROM t UNION ALL SELECT b FROM u INTERSECT (SELECT c FROM v) EXCEPT SELECT d FROM w MINUS "
     "SELECT e FROM x ORDER BY 1",
     {{"/.query_exp.query_spec",
       {"SELECT a FROM t", "SELECT b FROM u", "(SELECT c FROM v)", "SELECT d FROM w", "SELECT e FROM x"}},
      {"/.query_exp.set_operator", {"UNION ALL", "INTERSECT", "EXCEPT", "MINUS"}},
      {"/.query_exp.order_by_clause", {"ORDER BY 1"}}}},
    {"SetQuantifiers",
     "SELECT DISTINCT a FROM t UNION SELECT ALL b FROM u",
     {{".*query_spec.set_quantifier", {"DISTINCT", "ALL"}}}},
    {"TopAndPercent",
     "SELECT TOP 10 PERCENT a FROM t",
     {{".*query_spec.top_clause", {"TOP 10 PERCENT"}}, {".*select_sublist", {"a"}}}},
    {"FirstAndSkip",
     "SELECT FIRST 10 SKIP 5 a FROM t",
     {{".*query_spec.first_clause", {"FIRST 10 SKIP 5"}}, {".*select_sublist", {"a"}}}},
    {"FirstIsAlsoAColumnName",
     "SELECT first, skip FROM t",
     {{".*query_spec.first_clause", {}}, {".*select_sublist", {"first", "skip"}}}},
    {"LimitOffsetAndFetch",
     "SELECT a FROM t ORDER BY a LIMIT 10 OFFSET 20",
     {{"/.query_exp.limit_clause", {"LIMIT 10 OFFSET 20"}}}},
    {"FetchFirstRowsOnly",
     "SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH FIRST 3 ROWS ONLY",
     {{"/.query_exp.limit_clause", {"OFFSET 5 ROWS"}},
      {"/.query_exp.fetch_clause", {"FETCH FIRST 3 ROWS ONLY"}}}},
    {"OracleOuterJoinMark",
     "SELECT e.a FROM e, d WHERE e.id = d.id(+)",
     {{".*where_clause.*column_ref", {"e.id", "d.id"}}, {".*outer_join_mark", {"(+)"}}}},
    {"TableHints",
     "SELECT o.id FROM orders o WITH (NOLOCK) JOIN lines WITH (NOLOCK) ON 1 = 1",
     {{".*table_ref_simple.correlation_name", {"o"}},
      {".*table_ref_simple.table_hint", {"WITH (NOLOCK)", "WITH (NOLOCK)"}},
      {".*table_ref_simple.table_name", {"orders", "lines"}}}},
    {"NonReservedKeywordsAreNames",
     "SELECT date, name, first, last, year FROM data AS value",
     {{".*select_sublist", {"date", "name", "first", "last", "year"}},
      {".*correlation_name.identifier", {"value"}}}},
    {"TrailingSemicolon", "SELECT a FROM t;", {{".*from_clause", {"FROM t"}}}},
};

INSTANTIATE_TEST_SUITE_P(Statements, SqlParserShape, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<tShapeCase>& shape) { return shape.param.name; });

// The relations the view SQL parser walks by handle rather than by pattern.
TEST(SqlParserTree, NavigationByHandles) {
  tParser parser = LoadedParser();
  parser.SetInput("SELECT t.*, x = a + 1 FROM t");
  ASSERT_TRUE(parser.Parse());
  ASSERT_EQ(parser.Root(), 1);
  EXPECT_EQ(parser.Label(1), "sql");
  ASSERT_EQ(parser.ChildCount(1), 1);
  int32_t query = parser.Child(1, 0);
  EXPECT_EQ(parser.Label(query), "query_exp");
  EXPECT_EQ(parser.PrevSibling(query), 0);
  EXPECT_EQ(parser.PrevSibling(1), 0);

  // name.*: the node before asterisk_tag is the qualifier.
  int32_t star = parser.Find(".*select_sublist.asterisk_tag", 1);
  ASSERT_GT(star, 0);
  int32_t qualifier = parser.PrevSibling(star);
  EXPECT_EQ(parser.Label(qualifier), "qualifier");
  EXPECT_EQ(parser.Value(qualifier), "t");

  // alias = expression: child 0 the alias_name, child 1 the value_exp.
  int32_t aliasColumn = parser.Find(".*alias_column", 1);
  ASSERT_GT(aliasColumn, 0);
  ASSERT_EQ(parser.ChildCount(aliasColumn), 2);
  EXPECT_EQ(parser.Label(parser.Child(aliasColumn, 0)), "alias_name");
  EXPECT_EQ(parser.Label(parser.Child(aliasColumn, 1)), "value_exp");
  EXPECT_EQ(parser.Value(parser.Child(aliasColumn, 1)), "a + 1");
  EXPECT_EQ(parser.PrevSibling(parser.Child(aliasColumn, 1)), parser.Child(aliasColumn, 0));

  // Out of range and unknown handles.
  EXPECT_EQ(parser.Child(aliasColumn, 2), 0);
  EXPECT_EQ(parser.Child(aliasColumn, -1), 0);
  EXPECT_EQ(parser.ChildCount(0), -1);
  EXPECT_EQ(parser.ChildCount(100000), -1);
  EXPECT_EQ(parser.Label(-3), "");
  EXPECT_EQ(parser.Value(100000), "");
  EXPECT_EQ(parser.PrevSibling(100000), 0);
}

// The order of a query_spec's children is the order of its clauses.
TEST(SqlParserTree, QuerySpecChildrenInClauseOrder) {
  tParser parser = LoadedParser();
  parser.SetInput("SELECT DISTINCT TOP 5 a FROM t WHERE b = 1 GROUP BY a HAVING COUNT(*) > 2");
  ASSERT_TRUE(parser.Parse());
  int32_t spec = parser.Find("/.query_exp.query_spec", 1);
  ASSERT_GT(spec, 0);
  std::vector<std::string> labels;
  for (int32_t index = 0; index < parser.ChildCount(spec); ++index)
    labels.push_back(parser.Label(parser.Child(spec, index)));
  EXPECT_EQ(labels, (std::vector<std::string>{"set_quantifier", "top_clause", "select_list", "from_clause",
                                              "where_clause", "group_by_clause", "having_clause"}));
}

// A value runs from the node's first token to its last, as typed, comments inside included.
TEST(SqlParserTree, ValuesKeepTheTextAsTyped) {
  tParser parser = LoadedParser();
  parser.SetInput("select  A.x /* keep */ +\n  1   as  \"Sum\"  -- gone\nfrom A");
  ASSERT_TRUE(parser.Parse());
  EXPECT_EQ(MatchValues(parser, ".*select_sublist.value_exp"),
            (std::vector<std::string>{"A.x /* keep */ +\n  1"}));
  EXPECT_EQ(MatchValues(parser, ".*as_clause"), (std::vector<std::string>{"as  \"Sum\""}));
  EXPECT_EQ(MatchValues(parser, ".*actual_id"), (std::vector<std::string>{"Sum"}));
}

// A parse replaces the tree: handles and searches of the old one are gone.
TEST(SqlParserTree, ReparseReplacesTheTree) {
  tParser parser = LoadedParser();
  parser.SetInput("SELECT a, b, c FROM t");
  ASSERT_TRUE(parser.Parse());
  int32_t search = parser.StartSearch(".*select_sublist", 1);
  ASSERT_GT(search, 0);
  EXPECT_GT(parser.FindNext(search), 0);
  parser.SetInput("SELECT z FROM u");
  EXPECT_EQ(parser.Root(), 0);
  EXPECT_EQ(parser.FindNext(search), 0);
  ASSERT_TRUE(parser.Parse());
  EXPECT_EQ(MatchValues(parser, ".*select_sublist"), (std::vector<std::string>{"z"}));
  EXPECT_EQ(parser.FindNext(search), 0);
}

}  // namespace

}  // namespace sql_parser_tree_test
