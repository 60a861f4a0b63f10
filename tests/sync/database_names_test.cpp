// The model's physical names brought in line with a throwaway MariaDB: a name is set when the
// database holds the object under it, cleared only when the database says plainly that neither
// name exists, and left alone whenever the database cannot answer (no test for the kind, a lost
// connection); what could not be answered is told in the messages window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "foundation/num_list.h"
#include "gui/text/message_lines.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/sync/recorded_lines.h"

namespace database_names_test {

namespace {

class DatabaseNamesTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    server_model::tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    previousLines = set_message_lines(&lines);
    model->PutSetting("CONNECT", "maria");
  }
  void TearDown() override {
    set_message_lines(previousLines);
    server_model::tServerModelTest::TearDown();
  }

  // An entity with one integer key column, and the physical name it starts with.
  int32_t Table(const std::string& name, const std::string& physical) {
    const int32_t entity = Entity(name);
    Key(entity, Field(entity, name + "Id", Types().integer));
    SetPhysical(entity, physical);
    return entity;
  }
  void SetPhysical(int32_t entity, const std::string& physical) {
    tRef<tDescriptor> row(model->GetEntityById(entity));
    ASSERT_TRUE(row);
    put_field_text(row.Get(), "PH_NAME", physical.c_str());
  }
  std::string Physical(int32_t entity) {
    tRef<tDescriptor> row(model->GetEntityById(entity));
    return row ? std::string(field_text(row.Get(), "PH_NAME").Str()) : "<gone>";
  }
  bool Connected(const std::string& database, std::string& skip) {
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    if (!maria.missing.empty()) {
      skip = "MariaDB tests skipped: " + maria.missing;
      return false;
    }
    return Maria(database);
  }

  sync_test::tRecordedLines lines;
  tMessageLines* previousLines = nullptr;
};

struct tNameCase {
  const char* modelName;
  const char* physicalBefore;
  const char* databaseTable;  // "" none
  const char* physicalAfter;
};

// Found under NAME, under PH_NAME only, or under neither: each table ends with the physical
// name the database confirms.
TEST_F(DatabaseNamesTest, EachTableGetsTheNameTheDatabaseHoldsItBy) {
  const std::vector<tNameCase> cases = {
      {"Found", "", "Found", "Found"},                  // found by NAME, PH_NAME was empty
      {"Renamed", "OldRenamed", "Renamed", "Renamed"},  // renamed in the database to NAME
      {"Kept", "Kept_Db", "Kept_Db", "Kept_Db"},        // only the physical name exists
      {"Gone", "Gone_Db", "", ""},                      // neither exists: cleared
      {"Absent", "", "", ""},                           // nothing to clear
      {"Cased", "", "CASED", "Cased"},                  // the server ignores letter case
  };
  std::vector<int32_t> ids;
  for (const tNameCase& item : cases) ids.push_back(Table(item.modelName, item.physicalBefore));
  std::string skip;
  if (!Connected("names_tables", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  std::string script;
  for (const tNameCase& item : cases)
    if (*item.databaseTable != '\0')
      script += std::string("CREATE TABLE `") + item.databaseTable + "` (Id INT)\n;\n";
  ASSERT_TRUE(MariaRun(script)) << odbc_object()->LastError.Str();
  model->SetDatabaseNames(odbc_object());
  for (std::size_t index = 0; index < cases.size(); ++index)
    EXPECT_EQ(Physical(ids[index]), cases[index].physicalAfter) << cases[index].modelName;
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

// The table is renamed behind the model's back: the model's old physical name goes, and once the
// model bears the new name, that becomes the physical name.
TEST_F(DatabaseNamesTest, ATableRenamedInTheDatabaseGetsItsNewPhysicalName) {
  const int32_t entity = Table("Clients", "Customers");
  std::string skip;
  if (!Connected("names_renamed", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(MariaRun("CREATE TABLE Customers (Id INT)\n;\nRENAME TABLE Customers TO Clients"))
      << odbc_object()->LastError.Str();
  double counter = 0;
  tNumList only(true);
  only.Push(entity);
  model->SetDatabaseNamesOfKind(odbc_object(), model->GetEntitiesDescr(), "NAME", "TABLE", 1, counter, &only);
  EXPECT_EQ(Physical(entity), "Clients");
  EXPECT_EQ(counter, 1);
}

// A connection the server dropped cannot tell anything: no physical name is cleared, the run
// stops at the first object, and the messages window says why and how many went unanswered.
TEST_F(DatabaseNamesTest, ALostConnectionClearsNoPhysicalName) {
  const std::vector<std::string> names = {"First", "Second", "Third"};
  std::vector<int32_t> ids;
  for (const std::string& name : names) ids.push_back(Table(name, name + "_Db"));
  std::string skip;
  if (!Connected("names_lost", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  const std::vector<std::string> own = MariaRows("SELECT CONNECTION_ID()");
  ASSERT_EQ(own.size(), 1u);
  const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
  ASSERT_TRUE(odbc_object()->Connect("killer", false, false, maria.user.c_str(), maria.password.c_str(),
                                     ("DSN=" + maria.dsn).c_str(), "", model.Get()))
      << odbc_object()->LastError.Str();
  ASSERT_TRUE(odbc_test::run_script("killer", "KILL " + own[0])) << odbc_object()->LastError.Str();
  model->SetDatabaseNames(odbc_object());
  for (std::size_t index = 0; index < ids.size(); ++index)
    EXPECT_EQ(Physical(ids[index]), names[index] + "_Db");
  ASSERT_EQ(lines.received.size(), 2u);
  EXPECT_NE(lines.received[0].find("maria"), std::string::npos) << lines.received[0];
  EXPECT_NE(lines.received[1].find(" 1 "), std::string::npos) << lines.received[1];
}

// Nothing is asked, nothing changes and nothing is reported for a kind the system has no
// existence test for, or with no connection at all beyond the one count of the first object.
TEST_F(DatabaseNamesTest, UnansweredKindsLeaveNamesAlone) {
  const int32_t entity = Table("Orders", "Orders_Db");
  double counter = 0;
  model->SetDatabaseNamesOfKind(odbc_object(), model->GetEntitiesDescr(), "NAME", "NO SUCH KIND", 1, counter,
                                nullptr);
  EXPECT_EQ(Physical(entity), "Orders_Db");
  EXPECT_EQ(counter, 1);
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();

  // Not connected: the first table is unknown and ends the run.
  const int32_t second = Table("Lines", "Lines_Db");
  tDataModel::tNamingRun run;
  counter = 0;
  model->SetDatabaseNamesOfKind(odbc_object(), model->GetEntitiesDescr(), "NAME", "TABLE", 2, counter,
                                nullptr, &run);
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(run.unknown, 1);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(Physical(entity), "Orders_Db");
  EXPECT_EQ(Physical(second), "Lines_Db");
  EXPECT_TRUE(lines.received.empty()) << "the caller of a run reports";
  model->ReportDatabaseNamesRun(run);
  EXPECT_EQ(lines.received.size(), 2u);
}

}  // namespace

}  // namespace database_names_test
