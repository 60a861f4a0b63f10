// A model made in the program (the reference model: alternate keys, field rules, checks, every
// index kind, triggers) generated, run on MariaDB, reverse engineered into a new MYSQL 5 model
// through the agent's run, generated again and run on an empty database: both databases' catalogs
// compare equal, except what the messages window named.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/codegen/odbc/reverse_round_trip_support.h"
#include "tests/codegen/reference/reference_model.h"

namespace {

using Lines = std::vector<std::string>;
using reverse_round_trip::tCatalogView;

constexpr const char* kSource = "dalvo";  // the database of the MariaDB source's DSN
constexpr const char* kCopy = "dalvo_program_copy";

// The checks without the names the server makes up for the ones written into a column list.
const std::vector<tCatalogView> kViews = {
    reverse_round_trip::kTablesView,
    reverse_round_trip::kColumnsView,
    reverse_round_trip::kStatisticsView,
    reverse_round_trip::kReferentialView,
    {"CHECK_CONSTRAINTS",
     "SELECT TABLE_NAME, LEVEL, IF(CONSTRAINT_NAME REGEXP '^CONSTRAINT_[0-9]+$', '', CONSTRAINT_NAME),"
     " CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '%s'"
     " ORDER BY TABLE_NAME, CONSTRAINT_NAME"},
    reverse_round_trip::kTriggersView,
};

// What differs between the database of the program's script and the one of the script of its
// reverse-engineered model; each entry is the copy's rows of a view's table.
const std::map<std::string, Lines> kExpectedCopy = {};

class ProgramModelRoundTripTest
    : public reverse_round_trip::tReverseRoundTripOn<server_model::tReferenceModelTest> {};

TEST_F(ProgramModelRoundTripTest, ModelMadeInTheProgramComesBackFromItsDatabase) {
  BuildReference("Program", server_model::kMysql);
  ASSERT_FALSE(HasFatalFailure());
  Lines tables;
  for (const server_model::tModelTable& table : ModelTables()) tables.push_back(table.name);
  std::string error;
  const std::string first = Script("program.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  if (!Maria(kSource)) {
    if (HasFailure()) return;
    GTEST_SKIP() << odbc_servers::tOdbcServers::Get().Maria().missing;
  }
  ASSERT_TRUE(MariaRun(first)) << odbc_object()->LastError.Str() << "\n" << first;
  release_odbc_object();

  generator.reset();
  MakeAgentModel("Back");
  ASSERT_FALSE(HasFatalFailure());
  ReverseEngineer(odbc_servers::tOdbcServers::Get().Maria(), tables);
  EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
  const std::string messages = Messages() + odbcHost.messages;
  const std::string second = Script("back.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  release_odbc_object();
  ASSERT_TRUE(Maria(kCopy));
  EXPECT_TRUE(MariaRun(second)) << odbc_object()->LastError.Str() << "\n" << second;

  auto source = Catalog(kViews, kSource);
  auto copy = Catalog(kViews, kCopy);
  const std::string differences =
      reverse_round_trip::catalog_differences(kViews, source, copy, kExpectedCopy);
  EXPECT_TRUE(differences.empty()) << differences << "\nfirst:\n"
                                   << first << "\nsecond:\n"
                                   << second << "\nmessages:\n"
                                   << messages;
}

}  // namespace
