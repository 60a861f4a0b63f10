// The synchronisation dialog offscreen over a session whose tree a fixture pass filled: the rows
// and default actions, which actions a selection may take, an action given to several rows at
// once, the differing attributes of the focused object and its members, the two values and the
// caption of the selected one, what "Compare..." is handed, the ways the dialog ends (also within
// the program's run over two passes), Synchronize offering the generation again after an action
// changed, a grab with the action column in its colour; and the titles and display values of
// properties read from the meta dictionary and the database system's templates.

#include "sync/dialog/odbc_sync_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gui/button.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "platform/win32/gdi.h"
#include "platform/win32/test_seam.h"
#include "sync/dialog/action_colors.h"
#include "sync/dialog/sync_options_dialog.h"
#include "sync/dialog/sync_select_dialog.h"
#include "sync/sync_display.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/codegen/template_fixture.h"
#include "tests/model/model_test_support.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "views/sql_text_layout.h"

namespace odbc_sync_dialog_test {

namespace {

using reverse_dialog_test::click;
using reverse_dialog_test::enabled;
using reverse_dialog_test::lines_of;
using reverse_dialog_test::pump;
using reverse_dialog_test::selected_lines;
using Lines = std::vector<std::string>;

// The implementation levels of the pass: the ACTION of (object, type, property).
class tLevelTemplates : public tSyncTemplates {
 public:
  using tKey = std::tuple<std::string, std::string, std::string>;
  bool Exists(const tStr& object, const tStr& type, const tStr& property) override {
    return levels.count({object.Str(), type.Str(), property.Str()}) > 0;
  }
  int32_t Action(const tStr& object, const tStr& type, const tStr& property) override {
    auto found = levels.find({object.Str(), type.Str(), property.Str()});
    return found == levels.end() ? 0 : found->second;
  }
  tTmpStr Code(const tStr&, const tStr&, const tStr&) override { return tTmpStr(); }
  std::map<tKey, int32_t> levels;
};

// The tree positions of the fixture pass.
enum tNode : int32_t {
  kCustomer = 1,
  kOrders,
  kStock,
  kNewView,
  kOldView,
  kSameDomain,
  kNewProcedure,
  kAutoView
};

class OdbcSyncDialogTest : public template_test::tTemplateTest {
 protected:
  void PrepareData() override {
    // The system's own value list of a field's type, which the meta dictionary's gives way to.
    model_test::append_row(dataFolder + "/ddl", {{"DBMS", "MYSQL 5"},
                                                 {"OBJECT", "DDFLD"},
                                                 {"TYPE", "META_VALUES"},
                                                 {"PROPERTY", "TYPE"},
                                                 {"ACTION", "0"},
                                                 {"CODE", "C|Character|N|Number|"}});
  }

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "DALVO.INI");
    autoViewId = AddObject(model->GetLogViewsDescr(), {{"NAME", "V_AUTO"}, {"AUTO_SQL", "T"}});
    handViewId = AddObject(model->GetLogViewsDescr(), {{"NAME", "V_OLD"}, {"AUTO_SQL", "F"}});
    auto templates = std::make_unique<tLevelTemplates>();
    templates->levels[{"TABLE", "MODIFY", "ENGINE"}] = 2;
    templates->levels[{"VIEW", "MODIFY", "CODE"}] = 1;
    session = std::make_unique<tSyncSession>(model.Get(), std::move(templates));
    session->scriptFile = "alter.sql";
    FillTree(*session->NewTree());
  }
  void TearDown() override {
    Close();
    session.reset();
    view.reset();
    tTemplateTest::TearDown();
  }

  // The pass: what the comparisons add, in their order.
  void FillTree(tOdbcSync& root) {
    root.AddEntityNode("CUSTOMER", NotInDb, 11, "", "", "", "");
    tSyncEntity* orders = root.AddEntityNode("ORDERS", DiffersInDb, 12, "CODEPAGE", "1252", "850", "orders");
    root.AddEntityNode("ORDERS", DiffersInDb, 12, "PH_NAME", "ORDERS", "orders", "");
    orders->AddChild("Field", "NOTE", DiffersInDb, 21, "TYPE", "C", "N", "");
    orders->AddChild("Index", "XORDERS", NotInDb, 22, "", "", "", "");
    root.AddEntityNode("STOCK", DiffersInDb, 13, "ENGINE", "InnoDB", "MyISAM", "");
    root.FindOrAdd("View", "V_NEW", NotInModel, 0, "", "", "", "");
    root.FindOrAdd("View", "V_OLD", DiffersInDb, handViewId, "CODE", "SELECT 1\r\nFROM DUAL",
                   "SELECT 2 FROM DUAL WHERE 1 = 1", "");
    root.FindOrAdd("Domain", "D_SAME", SameInDb, 31, "", "", "", "");
    root.FindOrAdd("Procedure", "P_LOAD", NotInModel, 0, "", "", "", "");
    root.FindOrAdd("View", "V_AUTO", NotInModel, autoViewId, "", "", "", "");
  }

  tOdbcSyncDialog& Open() {
    Close();
    dialog.Reset(new tOdbcSyncDialog(nullptr, *session, nullptr));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  void Close() {
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
  }

  // Selects exactly the rows of these tree positions, the first of them focused, as the user's
  // clicks do (the list tells its dialog of the change).
  void Select(const std::vector<int32_t>& nodes) {
    tSyncObjectListBox* list = dialog->GetObjectList();
    list->SelectRange(1, list->GetCount(), false);
    for (int32_t node : nodes) list->SetItemSelected(Row(node), true);
    if (!nodes.empty()) list->SetCaretIndex(Row(nodes.front()));
    dialog->OnObjectSelected();
    pump();
  }
  int32_t Row(int32_t node) {
    const std::vector<int32_t>& rows = dialog->RowNodes();
    for (size_t at = 0; at < rows.size(); ++at)
      if (rows[at] == node) return static_cast<int32_t>(at) + 1;
    ADD_FAILURE() << "node " << node << " is not listed";
    return 0;
  }
  // The enabled action buttons, in the group's order, and the checked one ("" none).
  std::string EnabledActions() {
    std::string text;
    for (int32_t action : {Create, Drop, Alter, Copy, Ignore, Import})
      if (enabled(dialog->GetActionButton(action)))
        text += std::string(text.empty() ? "" : " ") + ActionName(action);
    return text;
  }
  std::string CheckedAction() {
    for (int32_t action : {Create, Drop, Alter, Copy, Ignore, Import})
      if (dialog->GetActionButton(action)->GetCheck()) return ActionName(action);
    return "";
  }
  static std::string ActionName(int32_t action) { return tString(sync_action_text(action)).Str(); }
  void ChooseAttribute(int32_t row) {
    dialog->GetAttributeList()->SetSelection(row);
    dialog->OnAttributeSelected();
    pump();
  }
  static std::string Text(tWindow* window) { return tString(window->GetText()).Str(); }

  int32_t autoViewId = 0;
  int32_t handViewId = 0;
  std::unique_ptr<tRecordingMainView> view;
  std::unique_ptr<tSyncSession> session;
  tRef<tOdbcSyncDialog> dialog;
};

TEST_F(OdbcSyncDialogTest, ListsEveryDifferenceWithItsDefaultActionAndKeepsTheSameOnesAside) {
  tOdbcSyncDialog& shown = Open();
  EXPECT_EQ(Text(&shown), "Synchronize Database with Model");
  EXPECT_EQ(shown.GetHelpContext(), tOdbcSyncDialog::kHelpTopic);
  EXPECT_EQ(Text(shown.GetScriptField()), "alter.sql");
  EXPECT_EQ(Text(shown.GetSynchronizeButton()), "Synchronize...");
  EXPECT_TRUE(shown.GetSynchronizeButton()->IsDefault()) << "Synchronize is the default button";
  const Lines rows = {
      "Entity\tCUSTOMER\tNot in DB\tCreate", "Entity\tORDERS\tDiffers in DB\tAlter",
      "Entity\tSTOCK\tDiffers in DB\tCopy",  "View\tV_NEW\tNot in Model\tIgnore",
      "View\tV_OLD\tDiffers in DB\tCreate",  "Procedure\tP_LOAD\tNot in Model\tIgnore",
      "View\tV_AUTO\tNot in Model\tIgnore",
  };
  EXPECT_EQ(lines_of(shown.GetObjectList()), rows);
  EXPECT_EQ(shown.RowNodes(), (std::vector<int32_t>{1, 2, 3, 4, 5, 7, 8}));
  // The node the same in the database keeps its entry, ignored.
  ASSERT_EQ(shown.RowTexts().size(), 8u);
  EXPECT_EQ(std::string(shown.RowTexts()[kSameDomain - 1].Str()), "Domain\tD_SAME\tSame in DB\tIgnore");
  EXPECT_EQ(session->Action(kSameDomain), Ignore);
  const std::vector<int32_t> actions = {Create, Alter, Copy, Ignore, Create, Ignore, Ignore, Ignore};
  for (int32_t position = 1; position <= 8; ++position)
    EXPECT_EQ(session->Action(position), actions[static_cast<size_t>(position - 1)]) << position;
  // The first row is selected and its action checked.
  EXPECT_EQ(selected_lines(shown.GetObjectList()), Lines{rows[0]});
  EXPECT_EQ(CheckedAction(), "Create");
  EXPECT_EQ(shown.GetCheckedAction(), shown.GetActionButton(Create));
}

TEST_F(OdbcSyncDialogTest, TheActionsASelectionMayTake) {
  Open();
  struct tCase {
    const char* title;
    std::vector<int32_t> nodes;
    std::string enabledActions;
    std::string checked;
  };
  const std::vector<tCase> cases = {
      {"a table not in the database", {kCustomer}, "Create Ignore", "Create"},
      {"a differing table", {kOrders}, "Create Alter Copy Ignore Import", "Alter"},
      {"a table of level 2: copy, never alter", {kStock}, "Create Copy Ignore Import", "Copy"},
      {"a view not in the model", {kNewView}, "Drop Ignore Import", "Ignore"},
      {"a differing view of level 1: neither alter nor copy", {kOldView}, "Create Ignore Import", "Create"},
      {"a view the model makes its SQL for is not imported", {kAutoView}, "Drop Ignore", "Ignore"},
      {"a procedure not in the model", {kNewProcedure}, "Drop Ignore Import", "Ignore"},
      {"a missing view with a missing table: only ignore", {kNewView, kCustomer}, "Ignore", ""},
      {"two missing objects with one action", {kNewView, kNewProcedure}, "Drop Ignore Import", "Ignore"},
      {"two differing tables, one of level 2", {kOrders, kStock}, "Create Copy Ignore Import", ""},
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.title);
    Select(one.nodes);
    EXPECT_EQ(EnabledActions(), one.enabledActions);
    EXPECT_EQ(CheckedAction(), one.checked);
    EXPECT_EQ(dialog->GetCheckedAction(), one.checked.empty()
                                              ? nullptr
                                              : dialog->GetActionButton(one.checked == "Create"  ? Create
                                                                        : one.checked == "Alter" ? Alter
                                                                        : one.checked == "Copy"  ? Copy
                                                                                                 : Ignore));
  }
}

TEST_F(OdbcSyncDialogTest, AnActionClickedChangesEverySelectedRowAndKeepsThemSelected) {
  Open();
  // One of the two missing objects marked Import first: the pair then has no common action.
  Select({kNewProcedure});
  click(dialog->GetActionButton(Import));
  EXPECT_EQ(session->Action(kNewProcedure), Import);
  Select({kNewView, kNewProcedure});
  EXPECT_EQ(CheckedAction(), "");
  session->tablesWritten = true;
  session->scriptGenerated = true;
  click(dialog->GetActionButton(Drop));
  EXPECT_EQ(session->Action(kNewView), Drop);
  EXPECT_EQ(session->Action(kNewProcedure), Drop);
  EXPECT_EQ(selected_lines(dialog->GetObjectList()),
            (Lines{"View\tV_NEW\tNot in Model\tDrop", "Procedure\tP_LOAD\tNot in Model\tDrop"}));
  EXPECT_EQ(std::string(dialog->RowTexts()[kNewView - 1].Str()), "View\tV_NEW\tNot in Model\tDrop");
  EXPECT_EQ(dialog->GetObjectList()->GetCaretIndex(), Row(kNewView));
  EXPECT_EQ(dialog->GetCheckedAction(), dialog->GetActionButton(Drop));
  EXPECT_FALSE(session->tablesWritten) << "the tables no longer hold the actions";
  EXPECT_FALSE(session->scriptGenerated) << "the next Synchronize offers the generation again";
  EXPECT_EQ(session->Action(kCustomer), Create) << "a row not selected keeps its action";

  // A click on the checked action changes nothing, not even the marks.
  session->tablesWritten = true;
  click(dialog->GetActionButton(Drop));
  EXPECT_TRUE(session->tablesWritten);

  // With the focused row not selected nothing changes, and the buttons show the actions again.
  Select({kNewView});
  dialog->GetObjectList()->SetItemSelected(Row(kNewView), false);
  dialog->OnObjectSelected();
  click(dialog->GetActionButton(Ignore));
  EXPECT_EQ(session->Action(kNewView), Drop);
  EXPECT_TRUE(session->tablesWritten);
  EXPECT_EQ(CheckedAction(), "") << "the button the click checked does not claim an action no row has";
  EXPECT_EQ(dialog->GetCheckedAction(), nullptr);
}

TEST_F(OdbcSyncDialogTest, TheAttributesOfATableAndItsMembersWithTheirValues) {
  Open();
  // Without a comparison window "Compare..." is never offered.
  Select({kOrders});
  ChooseAttribute(1);
  EXPECT_FALSE(enabled(dialog->GetCompareButton()));
  tOdbcSyncDialog::Windows().compare = [](tOdbcSyncDialog&, const tSyncCompareRequest&) {};
  Select({kOrders});
  // The table's own properties first, then each member: its properties when it differs, else
  // one row without an attribute.
  EXPECT_EQ(lines_of(dialog->GetAttributeList()),
            (Lines{"Entity\tORDERS::Code Page\tDiffers in DB", "Entity\tORDERS::Physical Name\tDiffers in DB",
                   "Field\tNOTE::Type\tDiffers in DB", "Index\tXORDERS\tNot in DB"}));
  EXPECT_EQ(dialog->AttributeCodes(), (std::vector<int32_t>{1, 2, 1001, 2001}));
  struct tCase {
    int32_t row;
    std::string caption, modelValue, databaseValue;
    bool differs;
  };
  const std::vector<tCase> cases = {
      // The meta dictionary's value list gives the display texts.
      {1, "Value of ORDERS::Code Page", "Windows ANSI", "International MS-DOS", true},
      {2, "Value of ORDERS::Physical Name", "ORDERS", "orders", true},
      // The system's META_VALUES template comes before the meta dictionary's list.
      {3, "Value of NOTE::Type", "Character", "Number", true},
      {4, "Values", "", "", false},
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.row);
    ChooseAttribute(one.row);
    EXPECT_EQ(Text(dialog->GetValueGroup()), one.caption);
    EXPECT_EQ(Text(dialog->GetModelValue()), one.modelValue);
    EXPECT_EQ(Text(dialog->GetDatabaseValue()), one.databaseValue);
    EXPECT_EQ(enabled(dialog->GetValueGroup()), one.differs);
    EXPECT_EQ(enabled(dialog->GetCompareButton()), one.differs);
  }

  // A view's code on one line.
  Select({kOldView});
  EXPECT_EQ(lines_of(dialog->GetAttributeList()), Lines{"View\tV_OLD::CODE\tDiffers in DB"});
  EXPECT_EQ(Text(dialog->GetModelValue()), "SELECT 1 FROM DUAL");
  EXPECT_EQ(Text(dialog->GetDatabaseValue()), "SELECT 2 FROM DUAL WHERE 1 = 1");

  // No attributes: an object not differing, and a focused row that is not selected.
  Select({kCustomer});
  EXPECT_EQ(dialog->GetAttributeList()->GetCount(), 0);
  EXPECT_FALSE(enabled(dialog->GetValueGroup()));
  Select({kOrders});
  dialog->GetObjectList()->SetItemSelected(Row(kOrders), false);
  dialog->OnObjectSelected();
  EXPECT_EQ(dialog->GetAttributeList()->GetCount(), 0);
  EXPECT_EQ(Text(dialog->GetValueGroup()), "Values");
  EXPECT_FALSE(enabled(dialog->GetCompareButton()));
  EXPECT_EQ(Text(dialog->GetModelValue()), "");
  tOdbcSyncDialog::Windows().compare = nullptr;
}

TEST_F(OdbcSyncDialogTest, ALongCaptionIsCutToTheGroupWithDots) {
  // Whether a text is whole UTF-8: no character cut.
  const auto whole_utf8 = [](const std::string& text) {
    for (size_t at = 0; at < text.size();) {
      const auto lead = static_cast<unsigned char>(text[at]);
      const size_t length = lead < 0x80         ? 1
                            : (lead >> 5) == 6  ? 2
                            : (lead >> 4) == 14 ? 3
                            : (lead >> 3) == 30 ? 4
                                                : 0;
      if (length == 0 || at + length > text.size()) return false;
      for (size_t next = 1; next < length; ++next)
        if ((static_cast<unsigned char>(text[at + next]) & 0xC0) != 0x80) return false;
      at += length;
    }
    return true;
  };
  for (const std::string& letter : {std::string("W"), std::string("\xC3\x84")}) {
    SCOPED_TRACE(letter);
    std::string name;
    for (int count = 0; count < 120; ++count) name += letter;
    session->NewTree()->AddEntityNode(name.c_str(), DiffersInDb, 12, "PH_NAME", "A", "B", "");
    Open();
    const std::string caption = Text(dialog->GetValueGroup());
    ASSERT_GT(caption.size(), 3u);
    EXPECT_EQ(caption.substr(caption.size() - 3), "...");
    EXPECT_EQ(caption.substr(0, 9 + letter.size()), "Value of " + letter);
    EXPECT_TRUE(whole_utf8(caption)) << "a character is cut";
    tGroupBox* group = dialog->GetValueGroup();
    const int32_t room = group->GetAreaInParent().width - 8;
    EXPECT_LE(group->GetTextExtent(tStr(caption.c_str())).width, room);
    // One character more would not fit.
    const std::string longer = caption.substr(0, caption.size() - 3) + letter + "...";
    EXPECT_GT(group->GetTextExtent(tStr(longer.c_str())).width, room);
  }
}

TEST_F(OdbcSyncDialogTest, CompareIsHandedTheTwoValuesAndWhatNamesThem) {
  std::vector<tSyncCompareRequest> asked;
  tOdbcSyncDialog::Windows().compare = [&asked](tOdbcSyncDialog&, const tSyncCompareRequest& request) {
    asked.push_back(request);
  };
  Open();
  Select({kOrders});
  ChooseAttribute(3);
  click(dialog->GetCompareButton());
  ChooseAttribute(1);
  click(dialog->GetCompareButton());
  ChooseAttribute(4);  // a member without an attribute: nothing to compare
  dialog->OnCompare();
  tOdbcSyncDialog::Windows().compare = nullptr;
  ASSERT_EQ(asked.size(), 2u);
  const auto line = [](const tSyncCompareRequest& request) {
    return std::string(request.kind.Str()) + "|" + request.name.Str() + "|" + request.title.Str() + "|" +
           request.modelValue.Str() + "|" + request.databaseValue.Str() + "|" + request.parentKind.Str() +
           "|" + request.parentName.Str();
  };
  EXPECT_EQ(line(asked[0]), "Field|NOTE|Type|Character|Number|Entity|ORDERS");
  EXPECT_EQ(line(asked[1]), "Entity|ORDERS|Code Page|Windows ANSI|International MS-DOS||");

  // A view's code is laid out only when the database system asks for it.
  tOdbcSyncDialog::Windows().compare = [&asked](tOdbcSyncDialog&, const tSyncCompareRequest& request) {
    asked.push_back(request);
  };
  asked.clear();
  Select({kOldView});
  click(dialog->GetCompareButton());
  {
    tRef<tDbmsDescr> system(model->GetDbmsesDescr()->GetDbmsDescr("MYSQL 5"));
    ASSERT_TRUE(system);
    ASSERT_TRUE(system->PutField("T", system->FindText("FORMAT_VIW")));
    system->Flush();
  }
  click(dialog->GetCompareButton());
  tOdbcSyncDialog::Windows().compare = nullptr;
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(std::string(asked[0].modelValue.Str()), "SELECT 1\r\nFROM DUAL") << "as stored";
  EXPECT_EQ(std::string(asked[1].modelValue.Str()),
            std::string(tString(format_sql_text("SELECT 1 FROM DUAL", false)).Str()))
      << "on one line, then laid out";
  EXPECT_EQ(std::string(asked[0].databaseValue.Str()), "SELECT 2 FROM DUAL WHERE 1 = 1");
  const std::string laidOut = tString(format_sql_text("SELECT 2 FROM DUAL WHERE 1 = 1", false)).Str();
  EXPECT_NE(laidOut, "SELECT 2 FROM DUAL WHERE 1 = 1");
  EXPECT_EQ(std::string(asked[1].databaseValue.Str()), laidOut);
}

TEST_F(OdbcSyncDialogTest, CheckAgainAndCloseEndTheReviewWithTheScriptFieldKept) {
  struct tCase {
    const char* title;
    bool checkAgain;
  };
  for (const tCase& one : {tCase{"Check Again", true}, tCase{"&Close", false}}) {
    SCOPED_TRACE(one.title);
    session->scriptFile = "alter.sql";
    session->checkAgain = !one.checkAgain;
    tModalScripts scripts({[&one](tDialog& run) {
      auto& shown = static_cast<tOdbcSyncDialog&>(run);
      shown.GetScriptField()->SetText("other.sql");
      reverse_dialog_test::click_button(shown, one.title);
    }});
    tSyncDialogHost(nullptr).Review(*session, nullptr);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_TRUE(scripts.Runs()[0].scripted);
    EXPECT_EQ(session->checkAgain, one.checkAgain);
    EXPECT_EQ(std::string(session->scriptFile.Str()), "other.sql");
  }
}

TEST_F(OdbcSyncDialogTest, SynchronizeOffersTheGenerationAgainAfterAnActionChanged) {
  const std::string script = (temp / "alter.sql");
  {
    std::ofstream out(script);
    out << "DROP TABLE OLD_ORDERS;\n";
  }
  session->scriptFile = script.c_str();
  Open();
  session->scriptGenerated = true;
  // Each Synchronize: which answer the options dialog preselects, then Cancel.
  const auto synchronize = [this]() {
    std::string preselected;
    tModalScripts scripts({[&preselected](tDialog& run) {
      auto* options = dynamic_cast<tGenarateSyncDialog*>(&run);
      ASSERT_NE(options, nullptr) << "the options dialog opens";
      preselected = options->GetSubmitExisting()->GetCheck() ? "submit"
                    : options->GetGenerateNew()->GetCheck()  ? "generate"
                                                             : "none";
      reverse_dialog_test::click_button(run, "Cancel");
    }});
    click(dialog->GetSynchronizeButton());
    EXPECT_EQ(scripts.Runs().size(), 1u);
    return preselected;
  };
  EXPECT_EQ(synchronize(), "submit") << "the script generated is offered for submission";
  EXPECT_FALSE(session->checkAgain) << "a cancelled Synchronize keeps the dialog";
  EXPECT_FALSE(dialog->IsDead());
  Select({kCustomer});
  click(dialog->GetActionButton(Ignore));
  EXPECT_EQ(synchronize(), "generate") << "the script no longer matches the actions";
}

TEST_F(OdbcSyncDialogTest, TheRunShowsTheDialogForEachPassAndKeepsTheScriptNameLeftInIt) {
  AddEntity(501, "INVOICE");
  tSyncSelectAnswerer previous = set_sync_select_answerer([](tDataModel*, tErd*, tSyncSelection& selection) {
    selection.entityIds = {501};
    return true;
  });
  model->PutSetting("SQL_M_FILE", "first.sql");
  std::vector<Lines> passes;
  std::vector<std::string> fields;
  const auto pass = [&](const char* button, const char* fileName) {
    return [&passes, &fields, button, fileName](tDialog& run) {
      auto& shown = static_cast<tOdbcSyncDialog&>(run);
      passes.push_back(lines_of(shown.GetObjectList()));
      fields.push_back(Text(shown.GetScriptField()));
      shown.GetScriptField()->SetText(fileName);
      reverse_dialog_test::click_button(shown, button);
    };
  };
  tModalScripts scripts({pass("Check Again", "second.sql"), pass("&Close", "third.sql")});
  run_database_synchronization(model.Get(), nullptr, "", nullptr);
  set_sync_select_answerer(previous);
  // A new pass after Check Again, its dialog over the new tree with the name left in the first.
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0], Lines{"Entity\tINVOICE\tNot in DB\tCreate"});
  EXPECT_EQ(passes[1], passes[0]);
  EXPECT_EQ(fields, (std::vector<std::string>{"first.sql", "second.sql"}));
  EXPECT_EQ(std::string(tString(tString(model->GetSetting("SQL_M_FILE")).Trim()).Str()), "third.sql");
}

TEST_F(OdbcSyncDialogTest, AGrabShowsTheActionsInTheirColours) {
  Open();
  Select({kNewProcedure});
  click(dialog->GetActionButton(Import));
  Select({kOrders});
  ChooseAttribute(3);
  reverse_dialog_test::grab(dialog.Get(), "odbc_sync_dialog");
  EXPECT_TRUE(reverse_dialog_test::layout_problems(*dialog).empty())
      << ::testing::PrintToString(reverse_dialog_test::layout_problems(*dialog));

  // The object list alone: in each row's cells, the pixels near an action's colour.
  tSyncObjectListBox* list = dialog->GetObjectList();
  const std::string png = std::string(GRAB_FOLDER) + "/odbc_sync_objects.png";
  ASSERT_TRUE(win32_grab_window(list->GetHandle(), png.c_str())) << png;
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull()) << png;
  const int32_t average = tGUI::Get().GetCharWidthUnit();
  ASSERT_GE(list->GetTabStops().Count(), 3);
  const int32_t actionLeft = 2 + static_cast<int32_t>(list->GetTabStops().Get(2)) * average;
  const int32_t height = list->GetItemHeight();
  const auto count = [&](int32_t row, bool actionColumn, int32_t action) {
    const COLORREF colour = sync_action_colors(action).normal;
    int pixels = 0;
    for (int y = (row - 1) * height; y < row * height && y < image.height(); ++y)
      for (int x = actionColumn ? actionLeft : 0; x < (actionColumn ? image.width() : actionLeft); ++x) {
        const QRgb pixel = image.pixel(x, y);
        const int distance = std::abs(qRed(pixel) - static_cast<int>(GetRValue(colour))) +
                             std::abs(qGreen(pixel) - static_cast<int>(GetGValue(colour))) +
                             std::abs(qBlue(pixel) - static_cast<int>(GetBValue(colour)));
        pixels += distance < 60 ? 1 : 0;
      }
    return pixels;
  };
  EXPECT_GT(count(Row(kStock), true, Copy), 5) << png << ": Copy is not drawn in its colour";
  EXPECT_GT(count(Row(kNewProcedure), true, Import), 5) << png << ": Import is not drawn in its colour";
  EXPECT_EQ(count(Row(kStock), false, Copy), 0) << png << ": only the action column takes the colour";
  EXPECT_EQ(count(Row(kCustomer), true, Copy), 0) << png;
  // The selected row's action in the highlight text colour, not in its own.
  Select({kStock});
  ASSERT_TRUE(win32_grab_window(list->GetHandle(), png.c_str())) << png;
  image = QImage(QString::fromStdString(png));
  EXPECT_EQ(count(Row(kStock), true, Copy), 0) << png;
  EXPECT_GT(count(Row(kNewProcedure), true, Import), 5) << png;
}

// The titles and display values, headless.
TEST_F(OdbcSyncDialogTest, TitlesAndDisplayValuesOfProperties) {
  struct tCase {
    const char* kind;
    const char* property;
    const char* value;
    std::string title, shown;
  };
  const std::vector<tCase> cases = {
      {"Entity", "CODEPAGE", "1252", "Code Page", "Windows ANSI"},
      {"Entity", "CODEPAGE", "9999", "Code Page", "9999"},  // no pair: as stored
      {"Entity", "CODEPAGE", "125", "Code Page", "125"},    // only exact values match
      {"Field", "TYPE", "N", "Type", "Number"},             // the system's list first
      {"PK", "TAG", "T1", "Tag", "T1"},                     // a key's title is an index's
      {"Entity", "NO_SUCH", "x", "NO_SUCH", "x"},           // not a field of the table
      {"Sequence", "START", "5", "START", "5"},             // a kind without a table
      {"Entity", "", "as is", "", "as is"},                 // no property
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(std::string(one.kind) + " " + one.property);
    EXPECT_EQ(std::string(tString(sync_attribute_title(one.kind, one.property)).Str()), one.title);
    EXPECT_EQ(std::string(tString(sync_display_value(model.Get(), one.kind, one.property, one.value)).Str()),
              one.shown);
  }
  EXPECT_EQ(std::string(tString(sync_kind_table("AK")).Str()), "DDAK ");
  EXPECT_EQ(std::string(tString(sync_kind_table("Udt Function")).Str()), "DDOTL");
  EXPECT_EQ(std::string(tString(sync_kind_table("Sequence")).Str()), "");
  // A list whose delimiter is its last character, pairs of stored value and display text.
  EXPECT_EQ(std::string(tString(sync_value_in_list("1;One;2;Two;", "2")).Str()), "Two");
  EXPECT_EQ(std::string(tString(sync_value_in_list("1|One|2|", "2")).Str()), "2")
      << "a value without its text";
  EXPECT_EQ(std::string(tString(sync_value_in_list("One|1|", "1")).Str()), "1") << "texts are not values";
}

// The execution log is reported shown (the dialog ends and the run compares again) only when it is
// there and the program's own editor showed it; an outside editor leaves the dialog open.
TEST_F(OdbcSyncDialogTest, TheLogIsReportedShownOnlyWhenAnEditorTookIt) {
  ddl_test::tScriptHostDouble editors;
  tScriptHost* previous = set_script_host(&editors);
  const std::string log = temp / "sql.log";
  std::ofstream(log) << "a statement failed\n";
  struct tCase {
    const char* what;
    std::string file;
    bool opens;
    bool outside;
    bool shown;
    std::vector<std::string> edited;
  };
  const std::vector<tCase> cases = {
      {"the log is there and the editor takes it", log, true, false, true, {"read:" + log}},
      {"the editor refuses the log", log, false, false, false, {"read:" + log}},
      {"an outside editor is started", log, true, true, false, {"open:" + log}},
      {"no log was written", temp / "none.log", true, false, false, {}},
  };
  tOdbcSyncDialog& shown = Open();
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.what);
    editors.edited.clear();
    editors.opens = one.opens;
    editors.ini = one.outside ? std::map<std::string, std::string>{{"use_external_editor", "T"},
                                                                   {"external_editor", "gedit"}}
                              : std::map<std::string, std::string>{};
    EXPECT_EQ(shown.OpenLog(one.file.c_str()), one.shown);
    EXPECT_EQ(editors.edited, one.edited);
  }
  set_script_host(previous);
}

}  // namespace

}  // namespace odbc_sync_dialog_test
