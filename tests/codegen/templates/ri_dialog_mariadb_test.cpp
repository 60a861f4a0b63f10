// The referential-integrity dialog end to end on MYSQL 5: two relationships set up by clicking
// through the dialog (a declared foreign key deleting its children, and a set-default rule that
// MYSQL 5 keeps only by trigger), the model's database script made by the DDL script generator
// and submitted through the program's ODBC runner to a throwaway MariaDB server, where deleting
// the parent acts on both children.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "codegen/engine/statement_slots.h"
#include "codegen/triggers/dialog/ri_dialog.h"
#include "dictionary/core/relation_descr.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"
#include "tests/support/test_paths.h"

namespace ri_dialog_mariadb_test {

namespace {

using template_dialog_test::click;
using template_dialog_test::pump;

constexpr int32_t kParent = 101;
constexpr int32_t kCascaded = 102;   // its rows go with their parent
constexpr int32_t kDefaulted = 103;  // its rows fall back to parent 0
constexpr int32_t kCascade = 301;
constexpr int32_t kSetDefault = 302;
constexpr int32_t kDeleteParentLine = 2;

// The driver manager keeps the ini paths it sees first: the servers' ini files are published
// before any test of this executable reaches ODBC.
class tOdbcIniEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { odbc_servers::tOdbcServers::Get(); }
};
const ::testing::Environment* const kOdbcIni = ::testing::AddGlobalTestEnvironment(new tOdbcIniEnvironment);

class RiDialogMariaDbTest : public ddl_test::tGeneratorTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    odbc_servers::tOdbcServers::Get();
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    odbcHost.model = model.Get();
    previousOdbcHost = set_odbc_host(&odbcHost);
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    model->PutSetting("MIGRATION", "M");
    model->PutSetting("RELATION_Q", "F");
    model->askForeignIndex = false;
    AddEntity(kParent, "PARENT");
    AddEntity(kCascaded, "CASCADED");
    AddEntity(kDefaulted, "DEFAULTED");
    AddField(kParent, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(kCascaded, 1, {403, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(kCascaded, 2, {404, "P_ID", "INT", 11, 0, false, true, false, "", 92208});
    AddField(kDefaulted, 1, {405, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(kDefaulted, 2, {406, "P_ID", "INT", 11, 0, false, true, false, "0", 92208});
    // Both as the relationship tool makes them: the model's default rules, Restrict throughout.
    AddRelation(kCascade, kParent, kCascaded, '1', {{404, 401}},
                {{"NAME", "FK_CASCADED"}, {"TITLE", "cascades"}});
    AddRelation(kSetDefault, kParent, kDefaulted, '1', {{406, 401}},
                {{"NAME", "FK_DEFAULTED"}, {"TITLE", "defaults"}});
  }

  void TearDown() override {
    free_statement_slots();
    release_odbc_object();
    set_odbc_host(previousOdbcHost);
    tGeneratorTest::TearDown();
  }

  // Opens the dialog of the relationship, clicks the implementation, then the action of the
  // Delete Parent line, and closes it.
  void Choose(int32_t relation, int32_t implementation, char deleteAction) {
    tRef<tRiDialog> dialog(new tRiDialog(nullptr, relation, model.Get()));
    dialog->Show();
    pump();
    click(dialog->GetImplementationButton(implementation));
    template_dialog_test::select_line(dialog->GetEventList(), kDeleteParentLine);
    tButton* action = dialog->GetActionButton(deleteAction);
    EXPECT_TRUE(IsWindowEnabled(action->GetHandle())) << deleteAction;
    click(action);
    EXPECT_EQ(dialog->GetRule(0), deleteAction);
    dialog->Kill();
  }
  std::string Stored(int32_t relation, const char* field) {
    tRef<tRelationDescr> record(new_relation_by_id(model.Get(), relation));
    return field_text(record->GetComponent(0), field).Str();
  }
  bool Sql(const std::string& statements) { return odbc_test::run_script("maria", statements); }
  std::vector<std::string> Rows(const std::string& query) {
    return odbc_test::query_rows("maria", query, "\t");
  }

  odbc_test::tRecordingHost odbcHost;
  odbc_test::tRecordingWindow window;
  tOdbcHost* previousOdbcHost = nullptr;
};

TEST_F(RiDialogMariaDbTest, TheRulesChosenActOnTheServer) {
  Choose(kCascade, tRiDialog::kDeclarativeRi, 'C');
  Choose(kSetDefault, tRiDialog::kTriggerRi, 'D');
  EXPECT_EQ(Stored(kCascade, "DECLARE_FK"), "Y");
  EXPECT_EQ(Stored(kCascade, "E_DEL_RULE"), "C");
  EXPECT_EQ(Stored(kSetDefault, "DECLARE_FK"), "N");
  EXPECT_EQ(Stored(kSetDefault, "RI_TRIGGER"), "Y");
  EXPECT_EQ(Stored(kSetDefault, "E_DEL_RULE"), "D");

  WantAll(kCrDBCreate);
  const std::string file = Run("create.sql");
  const std::string script = read_file(file);
  EXPECT_EQ(scriptHost.asked,
            (std::vector<std::string>{"Script Successfully Generated ! &View|&Submit|Cancel|"}));
  EXPECT_NE(script.find("ON DELETE CASCADE"), std::string::npos) << script;

  // Submitted as the program submits a script: statement by statement at the separator lines.
  const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(odbc_object()->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                                     ("DSN=" + maria.dsn).c_str(), "", model.Get()))
      << odbc_object()->LastError.Str();
  ASSERT_TRUE(Sql("DROP DATABASE IF EXISTS ri_dialog\n;\nCREATE DATABASE ri_dialog\n;\nUSE ri_dialog"));
  bool errorFound = false;
  ASSERT_TRUE(odbc_object()->RunScriptFile("maria", file.c_str(), 0, errorFound, &window, ""))
      << window.text << "\n"
      << script;
  EXPECT_FALSE(errorFound) << window.text << "\n" << script;
  // The set-default relationship declares no key.
  EXPECT_EQ(Rows("SELECT TABLE_NAME, DELETE_RULE FROM information_schema.REFERENTIAL_CONSTRAINTS "
                 "WHERE CONSTRAINT_SCHEMA = 'ri_dialog' ORDER BY TABLE_NAME"),
            (std::vector<std::string>{"CASCADED\tCASCADE"}));
  ASSERT_TRUE(
      Sql("INSERT INTO PARENT (ID) VALUES (0), (1), (2)\n;\nINSERT INTO CASCADED VALUES (11, 1), (12, 2)"
          "\n;\nINSERT INTO DEFAULTED VALUES (21, 1), (22, 2)"));
  ASSERT_TRUE(Sql("DELETE FROM PARENT WHERE ID = 1")) << odbc_object()->LastError.Str();
  EXPECT_EQ(
      Rows("SELECT 'cascaded', ID, P_ID FROM CASCADED UNION ALL SELECT 'defaulted', ID, P_ID FROM DEFAULTED "
           "ORDER BY 1, 2"),
      (std::vector<std::string>{"cascaded\t12\t2", "defaulted\t21\t0", "defaulted\t22\t2"}))
      << script;
}

}  // namespace

}  // namespace ri_dialog_mariadb_test
