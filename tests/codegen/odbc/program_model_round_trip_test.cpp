// A model made in the program (the reference model: alternate keys, field rules, checks, every
// index kind, triggers) generated, run on MariaDB, reverse engineered into a new MYSQL 5 model
// through the agent's run, generated again and run on an empty database: both databases' catalogs
// compare equal, except what the messages window named.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compare/compare_dump.h"
#include "compare/compare_select_host.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "foundation/table_descr.h"
#include "tests/codegen/odbc/reverse_round_trip_support.h"
#include "tests/codegen/reference/reference_model.h"
#include "tests/support/recording_agent.h"

namespace program_model_round_trip_test {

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
    : public reverse_round_trip::tReverseRoundTripOn<server_model::tReferenceModelTest> {
 protected:
  // The reference model "Program" made, its script (into first) run on the MariaDB source, and
  // its tables reverse engineered into the new model "Back", the current model after it. False
  // when the server is missing (the test skipped) or a step failed.
  bool MakeReferenceAndItsCopy(std::string& first) {
    BuildReference("Program", server_model::kMysql);
    if (HasFatalFailure()) return false;
    Lines tables;
    for (const server_model::tModelTable& table : ModelTables()) tables.push_back(table.name);
    std::string error;
    first = Script("program.sql", kCrDBCreate, error);
    EXPECT_EQ(error, "");
    if (!error.empty() || !Maria(kSource)) return false;
    EXPECT_TRUE(MariaRun(first)) << odbc_object()->LastError.Str() << "\n" << first;
    release_odbc_object();
    // Saved, so that the model can be opened again beside its copy.
    EXPECT_TRUE(model->Commit());
    generator.reset();
    MakeAgentModel("Back");
    if (HasFailure()) return false;
    ReverseEngineer(odbc_servers::tOdbcServers::Get().Maria(), tables);
    EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
    return true;
  }
  // Skips the test when the server is missing; fails it when a step failed.
  void SkipOrFail() {
    if (!HasFailure()) GTEST_SKIP() << odbc_servers::tOdbcServers::Get().Maria().missing;
  }
};

TEST_F(ProgramModelRoundTripTest, ModelMadeInTheProgramComesBackFromItsDatabase) {
  std::string first;
  if (!MakeReferenceAndItsCopy(first)) return SkipOrFail();
  std::string error;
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

// A model compared with its reverse-engineered copy: the copy's entities carry where they came
// from (their source table and connection, the import's user, their creation times), which says
// nothing about the design and leaves no entity "Modified" on its own.
TEST_F(ProgramModelRoundTripTest, TheReverseEngineeredCopyDiffersInNothingThatOnlySaysWhereItCameFrom) {
  std::string first;
  if (!MakeReferenceAndItsCopy(first)) return SkipOrFail();

  tRef<model_test::tRecordingAgent> programAgent(new model_test::tRecordingAgent("Program"));
  tRef<tDataModel> program(new tDataModel(programAgent.Get()));
  ASSERT_TRUE(
      program->Open("Program", ModelFolder("Program").c_str(), tDataModel::kOpenWritable, false, false));
  // The copy's entities show where they came from.
  tEntitiesDescr* copied = model->GetEntitiesDescr();
  std::vector<int32_t> chosen;
  bool sourceShown = false;
  for (int32_t record = copied->First(); record > 0; record = copied->Skip(record, 1)) {
    tRef<tDescriptor> entity(copied->GetItem(record));
    tString value;
    entity->GetField(value, entity->FindText("SOURCETABL"));
    sourceShown = sourceShown || !tString(value.Trim()).IsEmpty();
    entity->GetField(value, entity->FindText("IDENTIFIER"));
    chosen.push_back(std::atoi(value.Str()));
  }
  EXPECT_TRUE(sourceShown);
  {
    tRef<tModelCompare> compare(new tModelCompare(model.Get(), program.Get(), nullptr, false, nullptr));
    tCompareSelection selection;
    selection.entityIds = chosen;
    selection.checkObjectsNotFound = true;
    selection.modelAttributes = true;
    compare->TakeSelection(selection);
    ASSERT_TRUE(compare->Build(false));
    tCompareDumpOptions options;
    options.identifierPresence = true;
    const std::string dump = compare_dump(compare->Results(), options).Str();
    for (const char* origin : {". SOURCETABL ", ". CONNECT2 ", ". CONNECT ", ". UID ", ". CREATE_D ",
                               ". P_NAME ", ". USERID ", ". SERVER ", ". DATABASE "})
      EXPECT_EQ(dump.find(origin), std::string::npos) << origin << "\n" << dump;
  }
  program->Close();
}

}  // namespace

}  // namespace program_model_round_trip_test
