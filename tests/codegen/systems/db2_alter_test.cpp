// The DB2 alter script of the reference model's changes (tests/codegen/reference/
// reference_alter.h), kept as a golden script and checked by node-sql-parser's db2 dialect: a model
// that matches its snapshot alters no table of its own, and each change reaches the script once, on
// its table, in the form that keeps the table's rows. No DB2 server runs here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codegen/systems/golden.h"
#include "tests/codegen/systems/parser_check.h"
#include "tests/codegen/systems/system_script_fixture.h"

namespace db2_alter_test {

namespace {

using namespace server_model;
using parser_check::tKnownGap;
using parser_check::tParseResult;

class Db2AlterTest : public system_script::tSystemScriptTest {};

TEST_F(Db2AlterTest, EachChangeReachesTheScriptOnce) {
  tReferenceOptions options;
  options.objects = true;
  options.nameLength = 18;
  const std::string script = ChangedAlterScript("DB2", options);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(golden::matches("db2/alter.sql", script));
  const char* const changes[] = {
      "ALTER TABLE \"NOTE\" ADD COLUMN \"SUBJECT\" VARCHAR(40)\n;\n",
      "ALTER TABLE \"Customer\" ALTER COLUMN \"EMAIL\" SET DATA TYPE VARCHAR(80)\n;\n",
      "ALTER TABLE \"ORDER_LINE\" ALTER COLUMN \"QTY\" SET DEFAULT 2\n;\n",
      "ALTER TABLE \"ADDRESS\" ALTER COLUMN \"CITY\" SET NOT NULL\n;\nCALL SYSPROC.ADMIN_CMD('REORG TABLE "
      "\"ADDRESS\"')\n;\n",
      "ALTER TABLE \"DEFAULTS\" DROP COLUMN \"D_BARE\"\n;\nCALL SYSPROC.ADMIN_CMD('REORG TABLE "
      "\"DEFAULTS\"')\n;\n",
      "CREATE INDEX \"IX_NOTE_SUBJECT\" ON \"NOTE\" (\"SUBJECT\")\n;\n",
      "DROP INDEX \"IX_ORDER_STATUS\"\n;\n",
      "ADD CONSTRAINT \"CK_QTY\" CHECK (QTY < 10000)\n;\n",
      "ALTER TABLE \"NOTE\" DROP FOREIGN KEY \"FK_NOTE_CUSTOMER\"\n;\n",
      "ALTER TABLE \"NOTE\" ADD CONSTRAINT \"FK_NOTE_CUSTOMER\" FOREIGN KEY (\"CUSTOMER_ID\") REFERENCES "
      "\"Customer\" (\"ID\") ON DELETE CASCADE\n;\n",
      "CREATE TABLE \"TAG\" (\n",
      "DROP TABLE \"OLD_LOG\"\n;\n",
  };
  for (const char* change : changes)
    EXPECT_EQ(system_script::count_of(script, change), 1u) << change << "\n" << script;
  const tParseResult result = parser_check::check_with_node_sql_parser(script, ";", "db2");
  SKIP_UNLESS_PARSER(result);
  // node-sql-parser's db2 grammar has no ALTER COLUMN, DROP FOREIGN KEY, CREATE INDEX or DROP INDEX.
  parser_check::expect_parsed_or_known(
      result,
      {{"node-sql-parser", R"((^|\n)ALTER TABLE "[^"]+" ALTER COLUMN )", "ALTER TABLE ... ALTER COLUMN"},
       {"node-sql-parser", R"((^|\n)ALTER TABLE "[^"]+" DROP FOREIGN KEY )",
        "ALTER TABLE ... DROP FOREIGN KEY"},
       {"node-sql-parser", R"((^|\n)CREATE (UNIQUE )?INDEX )", "CREATE INDEX"},
       {"node-sql-parser", R"((^|\n)DROP INDEX )", "DROP INDEX"}});
  std::cout << "[db2 alter] node-sql-parser db2: " << result.statements.size() << " statements, "
            << result.Parsed() << " parsed\n";
}

}  // namespace

}  // namespace db2_alter_test
