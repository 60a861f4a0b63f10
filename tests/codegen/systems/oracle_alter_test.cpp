// The ORACLE alter script of the reference model's changes (tests/codegen/reference/
// reference_alter.h), kept as a golden script and checked by sqlglot's oracle dialect: a model that
// matches its snapshot alters no table of its own, and each change reaches the script once, on its
// table, in the form that keeps the table's rows. No ORACLE server runs here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codegen/systems/golden.h"
#include "tests/codegen/systems/parser_check.h"
#include "tests/codegen/systems/system_script_fixture.h"

namespace oracle_alter_test {

namespace {

using namespace server_model;
using parser_check::tKnownGap;
using parser_check::tParseResult;

class OracleAlterTest : public system_script::tSystemScriptTest {};

TEST_F(OracleAlterTest, EachChangeReachesTheScriptOnce) {
  tReferenceOptions options;
  options.objects = true;
  options.typesApart = {"LONG RAW"};  // the server takes one LONG or LONG RAW column per table
  const std::string script = ChangedAlterScript("ORACLE", options);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(golden::matches("oracle/alter.sql", script));
  const char* const changes[] = {
      "ALTER TABLE \"NOTE\" ADD \"SUBJECT\" VARCHAR2(40)\n/\n",
      "ALTER TABLE \"Customer\" MODIFY (\"EMAIL\" VARCHAR2(80))\n/\n",
      "ALTER TABLE \"ORDER_LINE\" MODIFY (\"QTY\" DEFAULT 2)\n/\n",
      "ALTER TABLE \"ADDRESS\" MODIFY (\"CITY\" NOT NULL)\n/\n",
      "ALTER TABLE \"DEFAULTS\" DROP COLUMN \"D_BARE\"\n/\n",
      "CREATE INDEX \"IX_NOTE_SUBJECT\" ON \"NOTE\" (\"SUBJECT\")\n/\n",
      "DROP INDEX \"IX_ORDER_STATUS\"\n/\n",
      "ADD CONSTRAINT \"CK_QTY\" CHECK (QTY < 10000)\n/\n",
      "ALTER TABLE \"NOTE\" DROP CONSTRAINT \"FK_NOTE_CUSTOMER\"\n/\n",
      "ALTER TABLE \"NOTE\" ADD CONSTRAINT \"FK_NOTE_CUSTOMER\" FOREIGN KEY (\"CUSTOMER_ID\") REFERENCES "
      "\"Customer\" (\"ID\") ON DELETE CASCADE\n/\n",
      "CREATE TABLE \"TAG\" (\n",
      "EXECUTE IMMEDIATE 'DROP TABLE \"OLD_LOG\" CASCADE CONSTRAINTS';",
  };
  for (const char* change : changes)
    EXPECT_EQ(system_script::count_of(script, change), 1u) << change << "\n" << script;
  const tParseResult result = parser_check::check_with_sqlglot(script, "/", "oracle");
  SKIP_UNLESS_PARSER(result);
  // sqlglot 10.6 has no MODIFY (...) column clause and no DROP CONSTRAINT.
  parser_check::expect_parsed_or_known(
      result,
      {{"sqlglot", R"(BEGIN\s+EXECUTE IMMEDIATE)", "an anonymous PL/SQL block (a drop that may miss)"},
       {"sqlglot", R"((^|\n)ALTER TABLE "[^"]+" MODIFY \()", "ALTER TABLE ... MODIFY (column ...)"},
       {"sqlglot", R"((^|\n)ALTER TABLE "[^"]+" DROP CONSTRAINT )", "ALTER TABLE ... DROP CONSTRAINT"}});
  std::cout << "[oracle alter] sqlglot oracle: " << result.statements.size() << " statements, "
            << result.Parsed() << " parsed\n";
}

}  // namespace

}  // namespace oracle_alter_test
