// What each system's documentation forbids or reads otherwise, on the reference model and on small
// models made for one rule: DB2 takes no UNIQUE constraint over a nullable column (a unique index
// stands for it), Visual FoxPro's and Oracle's tests for an empty string as those systems mean
// them, Firebird dialect 3 rules naming mixed-case fields as they are spelled, and hexadecimal
// defaults of numeric fields written as numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "tests/codegen/systems/system_script_fixture.h"
#include "tests/support/firebird_server.h"

namespace system_meaning_test {

namespace {

using namespace server_model;

class SystemMeaningTest : public system_script::tSystemScriptTest {};

// The reference model's alternate key over the nullable EMAIL: a unique index on DB2, said in
// the messages window; keys over NOT NULL columns stay constraints.
TEST_F(SystemMeaningTest, Db2KeepsANullableAlternateKeyAsAUniqueIndex) {
  tReferenceOptions reduced;
  reduced.objects = true;
  reduced.nameLength = 18;
  BuildReference("Reference", "DB2", reduced);
  ASSERT_FALSE(HasFatalFailure());
  const std::string script = Generate("create.sql", kCrDBCreate);
  EXPECT_EQ(script.find("CONSTRAINT \"AK_CUSTOMER_EMAIL\" UNIQUE"), std::string::npos) << script;
  EXPECT_NE(script.find("CREATE UNIQUE INDEX \"AK_CUSTOMER_EMAIL\" ON \"Customer\" (\"EMAIL\")\n;\n"),
            std::string::npos)
      << script;
  EXPECT_TRUE(
      Message("AK_CUSTOMER_EMAIL: DB2 takes no UNIQUE constraint over a column that allows nulls; the "
              "alternate key is a unique index"));
}

// The reference model's check EMAIL <> '' as each system means "not empty".
TEST_F(SystemMeaningTest, EmptyStringTestsAsTheSystemMeansThem) {
  struct tCase {
    const char* dbms;
    const char* file;
    const char* written;
    const char* never;
  };
  const std::vector<tCase> cases = {
      {"VFP", "create.prg", "EMAIL C(60) NULL CHECK !EMPTY(EMAIL)", "EMAIL <> \"\""},
      {"ORACLE", "create.sql", "CHECK (EMAIL IS NOT NULL)", "EMAIL <> ''"},
      {"MYSQL 5", "create.sql", "CHECK (EMAIL <> '')", "EMAIL IS NOT NULL"},
  };
  int32_t round = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    tReferenceOptions options;
    options.plainNames = std::string(test.dbms) == "VFP";
    if (std::string(test.dbms) == "ORACLE") options.typesApart = {"LONG RAW"};  // one LONG per table
    BuildReference("Empty" + std::to_string(++round), test.dbms, options);
    ASSERT_FALSE(HasFatalFailure());
    options.nameLength = system_name_length(model.Get(), test.dbms);
    if (options.nameLength > 0 && options.nameLength < 20) {
      // A system of short names: the model again, with the names it holds.
      entities.clear();
      relations.clear();
      BuildReference("Empty" + std::to_string(++round), test.dbms, options);
      ASSERT_FALSE(HasFatalFailure());
    }
    const std::string script = Generate(test.file, kCrDBCreate);
    EXPECT_NE(script.find(test.written), std::string::npos) << script;
    EXPECT_EQ(script.find(test.never), std::string::npos) << script;
  }
}

// A rule and a check typed as the user sees the field (Total, total): on Firebird dialect 3 they
// name the column as it is created; a literal holding the name stays as it is.
TEST_F(SystemMeaningTest, FirebirdRulesNameMixedCaseFieldsAsCreated) {
  NewModel("Rules", "FIREBIRD (DIALECT 3)");
  ASSERT_FALSE(HasFatalFailure());
  const int32_t entity = Entity("Invoice");
  Key(entity, Field(entity, "ID", Types().integer));
  const int32_t total = Field(entity, "Total", Types().integer);
  Put(total, "RULE_EXP", "Total >= 0 AND total <> 7 AND 'Total' <> UPPER('x')");
  const std::string script = Generate("rules.sql", kCrDBCreate);
  EXPECT_NE(script.find("CHECK (\"Total\" >= 0 AND \"Total\" <> 7 AND 'Total' <> UPPER('x'))"),
            std::string::npos)
      << script;
  // Firebird 3 takes the table, and the check refuses what it is to refuse.
  firebird_test::tFirebirdServer& server = firebird_test::tFirebirdServer::Shared();
  if (!server.Available()) {
    if (!server.IsMissingPackage()) FAIL() << server.SkipReason();
    GTEST_SKIP() << server.SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server.CreateDatabase("rules", output)) << output;
  ASSERT_TRUE(server.RunAsItStands("rules", temp / "rules.sql", output)) << output << "\n" << script;
  EXPECT_TRUE(server.Query("rules", "INSERT INTO \"Invoice\" (\"ID\", \"Total\") VALUES (1, 5);", output))
      << output;
  EXPECT_FALSE(server.Query("rules", "INSERT INTO \"Invoice\" (\"ID\", \"Total\") VALUES (2, -1);", output));
}

// A hexadecimal or binary default of a numeric field is its number, on every system; in a text
// field it stays a string.
TEST_F(SystemMeaningTest, HexadecimalDefaultsAreNumbers) {
  int32_t round = 0;
  for (const char* dbms : {"MYSQL 5", "FIREBIRD (DIALECT 3)", "ORACLE", "DB2", "SQL SERVER 2005"}) {
    SCOPED_TRACE(dbms);
    NewModel("Hex" + std::to_string(++round), dbms);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t entity = Entity("T");
    Key(entity, Field(entity, "ID", Types().integer));
    Put(Field(entity, "FLAGS", Types().integer), "E_DEFAULT", "0x10");
    Put(Field(entity, "BITS", Types().integer), "E_DEFAULT", "0b101");
    Put(Field(entity, "CODE", Types().varchar, 8), "E_DEFAULT", "0x10");
    const std::string script = Generate("hex.sql", kCrDBCreate);
    EXPECT_NE(script.find(" DEFAULT 16"), std::string::npos) << script;
    EXPECT_NE(script.find(" DEFAULT 5"), std::string::npos) << script;
    EXPECT_NE(script.find(" DEFAULT '0x10'"), std::string::npos) << script;
  }
}

}  // namespace

}  // namespace system_meaning_test
