// "Views of Entity" offscreen over the orders model: the list in name order with the view
// IDENTIFIERs in step, New, Copy (clauses, SQL and columns under new IDENTIFIERs), Delete with
// and without the confirmation setting, Edit through the view definition dialog's seam, the
// view's physical data through the agent, and the window's grab.

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "browsers/logical_view_browser_client.h"
#include "model/globals.h"
#include "platform/win32/controls.h"
#include "tests/support/recording_agent.h"
#include "tests/views/view_model_fixture.h"
#include "views/dialogs/entity_views_dialog.h"
#include "views/dialogs/view_dialogs_install.h"
#include "views/view_dialogs_seam.h"

namespace view_dialog_entity_views_test {

namespace {

using namespace view_dialog_test;

// The agent as the dialog uses it: the model, the view-name prompt answered from a script (no
// answer left: Cancel), and the operations it is asked for.
class tViewsAgent : public tNullAgent {
 public:
  tDataModel* model = nullptr;
  std::deque<std::string> names;
  std::vector<std::string> calls;

  tDataModel* GetModel() const override { return model; }
  bool AskViewName(tWindow*, uint32_t titleId, tString& name) override {
    calls.push_back("AskViewName " + std::to_string(titleId) + " " + name.Str());
    if (names.empty()) return false;
    name = tString(names.front().c_str());
    names.pop_front();
    return true;
  }
  void ShowViewSql(int32_t viewId, tWindow* repaint) override {
    calls.push_back("ShowViewSql " + std::to_string(viewId) + (repaint != nullptr ? " owner" : ""));
  }
  int32_t EditViews(int32_t entityId, int32_t viewId) override {
    calls.push_back("EditViews " + std::to_string(entityId) + " " + std::to_string(viewId));
    return 1;
  }
  void OnViewAdded(int32_t viewId, int32_t entityId, const tStr& name) override {
    calls.push_back("OnViewAdded " + std::to_string(viewId) + " " + std::to_string(entityId) + " " +
                    name.Str());
  }
};

class EntityViewsDialogTest : public tViewDialogTest {
 protected:
  void SetUp() override {
    tViewDialogTest::SetUp();
    if (HasFatalFailure()) return;
    agent.Reset(new tViewsAgent);
    agent->model = model.Get();
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    agent.Reset(nullptr);
    tViewDialogTest::TearDown();
  }
  tEntityViewsDialog& Open(int32_t entity = kOrders) {
    if (dialog) dialog->Kill();
    dialog.Reset(new tEntityViewsDialog(nullptr, agent.Get(), entity));
    dialog->Show();
    pump();
    return *dialog;
  }
  tWindow* Button(tEntityViewsDialog::tButton which) { return dialog->GetButton(which); }
  // The states of Copy, Edit, Delete and Physical Data.
  std::vector<bool> SelectionButtons() {
    std::vector<bool> states;
    for (auto which : {tEntityViewsDialog::kCopyButton, tEntityViewsDialog::kEditButton,
                       tEntityViewsDialog::kDeleteButton, tEntityViewsDialog::kDataButton})
      states.push_back(enabled(Button(which)));
    return states;
  }
  // Each line's text with the stored V_NAME of the view its viewIds entry names.
  void ExpectIdsFollowLines() {
    const std::vector<std::string> lines = list_lines(dialog->GetList());
    ASSERT_EQ(static_cast<int32_t>(lines.size()), dialog->GetViewIds().Count());
    for (size_t line = 0; line < lines.size(); ++line)
      EXPECT_EQ(
          ViewField(static_cast<int32_t>(dialog->GetViewIds().Get(static_cast<int32_t>(line))), "V_NAME"),
          lines[line])
          << "line " << line + 1;
  }
  std::string Selected() {
    const int32_t line = dialog->GetList()->GetSelection();
    return line > 0 ? dialog->GetList()->GetItemText(line).Str() : "";
  }
  void AddColumn(int32_t which, const model_rows::tValues& values) {
    tRef<tVFieldsDescr> set(new tVFieldsDescr(model.Get(), nullptr, which));
    const int32_t record = set->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> row(set->GetItem(record));
    for (const auto& [name, value] : values)
      EXPECT_TRUE(put_field_text(row.Get(), name, value.c_str())) << name;
    row->Flush();
  }
  // The stored columns of a view: IDENTIFIER and the fields asked for, in record order.
  std::vector<std::map<std::string, std::string>> Columns(int32_t which,
                                                          const std::vector<std::string>& fields) {
    std::vector<std::map<std::string, std::string>> rows;
    tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(which, nullptr));
    for (int32_t r = set->First(); r > 0; r = set->Skip(r, 1)) {
      tRef<tDescriptor> row(set->GetItem(r));
      std::map<std::string, std::string> values;
      for (const std::string& field : fields) values[field] = field_text(row.Get(), field.c_str()).Str();
      values["IDENTIFIER"] = std::to_string(field_long(row.Get(), "IDENTIFIER"));
      rows.push_back(values);
    }
    return rows;
  }
  int32_t FindView(const std::string& name) {
    tEntityLogViewsDescr* all = model->GetLogViewsDescr();
    const int32_t record = all->FindName(tStr(name.c_str()));
    if (record <= 0) return 0;
    tRef<tDescriptor> row(all->GetItem(record));
    return field_long(row.Get(), "IDENTIFIER");
  }

  tRef<tViewsAgent> agent;
  tRef<tEntityViewsDialog> dialog;
};

TEST_F(EntityViewsDialogTest, AnEntityWithoutViewsOffersOnlyNew) {
  tEntityViewsDialog& shown = Open(kItem);
  EXPECT_EQ(window_text(&shown), "Views of Entity: ITEM");
  EXPECT_EQ(shown.GetList()->GetCount(), 0);
  EXPECT_EQ(SelectionButtons(), (std::vector<bool>{false, false, false, false}));
  for (auto which :
       {tEntityViewsDialog::kNewButton, tEntityViewsDialog::kCloseButton, tEntityViewsDialog::kHelpButton})
    EXPECT_TRUE(enabled(Button(which)));
  Grab(&shown, "entity_views_empty", {});
}

TEST_F(EntityViewsDialogTest, ViewsAreListedByNameWithTheirIdentifiersInStep) {
  for (const char* name : {"V_ZED", "V_ALPHA", "V_MID"}) AddView(name);
  AddView("V_OTHER_ENTITY", kCustomer);
  tEntityViewsDialog& shown = Open();
  EXPECT_EQ(window_text(&shown), "Views of Entity: ORDERS");
  EXPECT_EQ(list_lines(shown.GetList()), (std::vector<std::string>{"V_ALPHA", "V_MID", "V_ORDERS", "V_ZED"}));
  ExpectIdsFollowLines();
  EXPECT_EQ(Selected(), "V_ALPHA");
  EXPECT_EQ(SelectionButtons(), (std::vector<bool>{true, true, true, true}));
  // Close is the default button and ends the dialog with acceptance.
  EXPECT_EQ(find_default_push_button(shown.GetHandle()),
            Button(tEntityViewsDialog::kCloseButton)->GetHandle());
  const std::string png = Grab(&shown, "entity_views", {{7, 7, 118, 20}, {132, 7, 50, 14}, {7, 97, 60, 14}});
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  click(Button(tEntityViewsDialog::kCloseButton));
  EXPECT_EQ(shown.GetResult(), 1);
}

TEST_F(EntityViewsDialogTest, NewStoresANamedAutomaticViewOfTheEntityAndSelectsIt) {
  Open();
  agent->names = {"V_BETA"};
  click(Button(tEntityViewsDialog::kNewButton));
  const int32_t made = FindView("V_BETA");
  ASSERT_GT(made, 0);
  EXPECT_EQ(ViewField(made, "AUTO_SQL"), "T");
  EXPECT_EQ(ViewField(made, "I_ENTITY"), id(kOrders));
  EXPECT_GT(std::stoi(ViewField(made, "NUMBER")), std::stoi(ViewField(viewId, "NUMBER")));
  EXPECT_EQ(list_lines(dialog->GetList()), (std::vector<std::string>{"V_BETA", "V_ORDERS"}));
  EXPECT_EQ(Selected(), "V_BETA");
  ExpectIdsFollowLines();
  EXPECT_EQ(agent->calls, (std::vector<std::string>{"AskViewName 32202 ", "OnViewAdded " + id(made) + " " +
                                                                              id(kOrders) + " V_BETA"}));
  // A cancelled prompt stores nothing.
  agent->calls.clear();
  const int32_t count = model->GetLogViewsDescr()->Count();
  click(Button(tEntityViewsDialog::kNewButton));
  EXPECT_EQ(model->GetLogViewsDescr()->Count(), count);
  EXPECT_EQ(dialog->GetList()->GetCount(), 2);
}

TEST_F(EntityViewsDialogTest, CopyTakesClausesSqlAndColumnsUnderNewIdentifiers) {
  const int32_t source = AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_SRC"},
                                                               {"I_ENTITY", id(kOrders)},
                                                               {"AUTO_SQL", "F"},
                                                               {"WHERE", "AMOUNT > 10"},
                                                               {"HAVING", "COUNT(*) > 1"},
                                                               {"SQL", "SELECT ORD_ID FROM ORDERS"}});
  AddColumn(source,
            {{"I_FIELD", id(kOrdId)}, {"I_ENTITY", id(kOrders)}, {"NAME", "ORD_ID"}, {"NUMBER", "1"}});
  AddColumn(source, {{"I_FIELD", id(kCname)},
                     {"I_PATH", id(toCustomer->identifier)},
                     {"NAME", "CNAME"},
                     {"NUMBER", "2"},
                     {"ORDER", "1"},
                     {"S_OPTION", "T"}});
  // An expression column over the first: the first lists it among its users.
  AddColumn(source, {{"NAME", "TWICE"}, {"EXPR", "ORDERS.ORD_ID * 2"}, {"NUMBER", "3"}});
  const std::vector<std::string> fields = {"I_FIELD", "I_PATH", "I_ENTITY", "NAME", "NUMBER",
                                           "ORDER",   "GROUP",  "S_OPTION", "EXPR"};
  std::vector<std::map<std::string, std::string>> before = Columns(source, fields);
  ASSERT_EQ(before.size(), 3u);
  {
    tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(source, nullptr));
    tRef<tDescriptor> first(set->GetItem(set->First()));
    ASSERT_TRUE(put_field_text(first.Get(), "FIELD_EXPR", tStr((before[2]["IDENTIFIER"] + "|").c_str())));
    first->Flush();
  }
  Open();
  select_line(dialog->GetList(), 1);  // V_ORDERS
  select_line(dialog->GetList(), 2);  // V_SRC
  ASSERT_EQ(Selected(), "V_SRC");
  agent->names = {"V_COPY"};
  click(Button(tEntityViewsDialog::kCopyButton));
  EXPECT_EQ(agent->calls.front(), "AskViewName 32203 V_SRC");
  const int32_t copy = FindView("V_COPY");
  ASSERT_GT(copy, 0);
  EXPECT_NE(copy, source);
  for (const char* field : {"AUTO_SQL", "WHERE", "HAVING", "SQL", "I_ENTITY"})
    EXPECT_EQ(ViewField(copy, field), ViewField(source, field)) << field;
  const std::vector<std::map<std::string, std::string>> copied = Columns(copy, fields);
  ASSERT_EQ(copied.size(), before.size());
  std::map<std::string, std::string> copyOf;  // source column IDENTIFIER -> its copy's
  for (size_t n = 0; n < copied.size(); ++n) {
    std::map<std::string, std::string> expected = before[n];
    std::map<std::string, std::string> got = copied[n];
    EXPECT_NE(got["IDENTIFIER"], expected["IDENTIFIER"]);
    copyOf[expected["IDENTIFIER"]] = got["IDENTIFIER"];
    expected.erase("IDENTIFIER");
    got.erase("IDENTIFIER");
    EXPECT_EQ(got, expected) << "column " << n + 1;
  }
  // The copy's first column names the copy's expression column as its user, not the source's.
  tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(copy, nullptr));
  tRef<tDescriptor> first(set->GetItem(set->First()));
  EXPECT_EQ(std::string(field_text(first.Get(), "FIELD_EXPR").Str()), copyOf[before[2]["IDENTIFIER"]] + "|");
  // The source keeps its own.
  EXPECT_EQ(Columns(source, fields).size(), 3u);
  EXPECT_EQ(list_lines(dialog->GetList()), (std::vector<std::string>{"V_COPY", "V_ORDERS", "V_SRC"}));
  EXPECT_EQ(Selected(), "V_COPY");
  ExpectIdsFollowLines();
}

TEST_F(EntityViewsDialogTest, DeleteAsksUnlessTheSettingIsOffAndSelectsTheFollower) {
  for (const char* name : {"V_A", "V_B"}) AddView(name);
  AddColumn(FindView("V_A"),
            {{"I_FIELD", id(kOrdId)}, {"I_ENTITY", id(kOrders)}, {"NAME", "ORD_ID"}, {"NUMBER", "1"}});
  Open();
  ASSERT_EQ(list_lines(dialog->GetList()), (std::vector<std::string>{"V_A", "V_B", "V_ORDERS"}));
  const int32_t first = FindView("V_A");
  // Cancel: nothing goes.
  mainView->answers = {2};
  click(Button(tEntityViewsDialog::kDeleteButton));
  EXPECT_EQ(mainView->boxes, (std::vector<std::string>{"Delete View 'V_A' ?"}));
  EXPECT_GT(FindView("V_A"), 0);
  EXPECT_EQ(dialog->GetList()->GetCount(), 3);
  // OK: the view and its columns go, the line that followed is selected.
  click(Button(tEntityViewsDialog::kDeleteButton));
  EXPECT_EQ(FindView("V_A"), 0);
  EXPECT_TRUE(Columns(first, {}).empty());
  EXPECT_EQ(list_lines(dialog->GetList()), (std::vector<std::string>{"V_B", "V_ORDERS"}));
  EXPECT_EQ(Selected(), "V_B");
  ExpectIdsFollowLines();
  // The last line deleted: the new last one is selected.
  select_line(dialog->GetList(), 2);
  click(Button(tEntityViewsDialog::kDeleteButton));
  EXPECT_EQ(Selected(), "V_B");
  // With "confirm_line" off the view goes at once; the only view leaves an empty list.
  mainView->boxes.clear();
  mainView->WriteIniString(tStr("confirm_line"), tStr("0"));
  click(Button(tEntityViewsDialog::kDeleteButton));
  EXPECT_TRUE(mainView->boxes.empty());
  EXPECT_EQ(FindView("V_B"), 0);
  EXPECT_EQ(dialog->GetList()->GetCount(), 0);
  EXPECT_EQ(dialog->GetViewIds().Count(), 0);
  EXPECT_EQ(SelectionButtons(), (std::vector<bool>{false, false, false, false}));
}

// The view definition dialog as the seam runs it: the script's rename of the view.
std::string renameTo;
std::vector<std::string> definitionRuns;
int32_t fake_definition(tWindow*, tErdAgent* agent, int32_t entityId, int32_t negatedViewId) {
  definitionRuns.push_back(std::to_string(entityId) + " " + std::to_string(negatedViewId));
  tRef<tDescriptor> row(agent->GetModel()->GetLogViewById(-negatedViewId));
  if (!renameTo.empty()) {
    put_field_text(row.Get(), "V_NAME", tStr(renameTo.c_str()));
    row->Flush();
  }
  return 1;
}

TEST_F(EntityViewsDialogTest, EditRunsTheDefinitionAndMovesARenamedLine) {
  const int32_t edited = AddView("V_B");
  const tViewDialogs saved = view_dialogs();
  view_dialogs().viewDefinition = fake_definition;
  definitionRuns.clear();
  Open();
  ASSERT_EQ(list_lines(dialog->GetList()), (std::vector<std::string>{"V_B", "V_ORDERS"}));
  renameTo.clear();
  click(Button(tEntityViewsDialog::kEditButton));  // unchanged
  EXPECT_EQ(list_lines(dialog->GetList()), (std::vector<std::string>{"V_B", "V_ORDERS"}));
  renameTo = "V_ZZ";
  double_click(dialog->GetList());  // a double click edits too
  EXPECT_EQ(definitionRuns,
            (std::vector<std::string>{id(kOrders) + " -" + id(edited), id(kOrders) + " -" + id(edited)}));
  EXPECT_EQ(list_lines(dialog->GetList()), (std::vector<std::string>{"V_ORDERS", "V_ZZ"}));
  EXPECT_EQ(Selected(), "V_ZZ");
  ExpectIdsFollowLines();
  view_dialogs() = saved;
  renameTo.clear();
}

TEST_F(EntityViewsDialogTest, PhysicalDataAsksTheAgentForTheSelectedView) {
  Open();
  click(Button(tEntityViewsDialog::kDataButton));
  EXPECT_EQ(agent->calls, (std::vector<std::string>{"ShowViewSql " + id(viewId) + " owner"}));
}

// The program's start installs the dialogs for the agent and hands the view browsers' "Edit
// Definition" and "Show SQL" to the agent and their "&Expr" to the expression window.
TEST_F(EntityViewsDialogTest, InstallingConnectsTheAgentAndTheViewBrowsers) {
  const tViewDialogs savedDialogs = view_dialogs();
  const tViewEditorSeam savedSeam = set_view_editor_seam(tViewEditorSeam{});
  install_view_dialogs();
  EXPECT_EQ(view_dialogs().entityViews, &run_entity_views_dialog);
  EXPECT_NE(view_dialogs().viewDefinition, nullptr);
  EXPECT_NE(view_dialogs().viewFields, nullptr);
  EXPECT_NE(view_dialogs().viewHeader, nullptr);
  const tViewEditorSeam& seam = view_editor_seam();
  ASSERT_TRUE(seam.editViews && seam.showViewSql && seam.editExpression);
  seam.editViews(agent.Get(), kOrders, -viewId);
  seam.showViewSql(agent.Get(), viewId, nullptr);
  EXPECT_FALSE(seam.editExpression(nullptr, 0)) << "without a grid nothing is edited";
  EXPECT_EQ(agent->calls, (std::vector<std::string>{"EditViews " + id(kOrders) + " -" + id(viewId),
                                                    "ShowViewSql " + id(viewId)}));
  set_view_editor_seam(savedSeam);
  view_dialogs() = savedDialogs;
}

// The view browsers' layout files lie with the other browsers' in the data folder; a remote
// view's in the remote views' folder there; a base name that would leave the folder gets a
// fresh layout.
TEST_F(EntityViewsDialogTest, ViewBrowserLayoutFilesLieInTheDataFolder) {
  const std::string folder = program_globals()->DataFolder().Str();
  struct tCase {
    const char* name;
    bool remote;
    std::string file;
  };
  for (const tCase& test : {tCase{"bentvwh", false, folder + "bentvwh.brw"},
                            tCase{"bentvwh", true, folder + "BROWSER.BRW/VFP/bentvwh.brw"},
                            tCase{"../bentvwh", false, ""}, tCase{"../bentvwh", true, ""}}) {
    SCOPED_TRACE(std::string(test.name) + (test.remote ? " remote" : ""));
    EXPECT_EQ(std::string(view_layout_file(test.name, test.remote).Str()), test.file);
  }
}

}  // namespace

}  // namespace view_dialog_entity_views_test
