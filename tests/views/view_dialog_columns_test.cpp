// The column selection dialog offscreen on a view of orders: its three lists, ticking columns
// through a path and without one (the Cartesian product warning answered by script), Select All,
// the single-selection result texts, renaming, describing and removing a path (with the question
// when other views lose columns), the columns browser of the agent, the expression windows'
// picker, and a grab.

#include "browsers/logical_view_browser_client.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/text_check_dialog.h"
#include "tests/support/recording_agent.h"
#include "tests/views/view_model_fixture.h"
#include "views/dialogs/add_fields_dialog.h"
#include "views/dialogs/paths_dialog.h"
#include "views/dialogs/view_dialog_flags.h"

namespace view_dialog_columns_test {

namespace {

using namespace view_dialog_test;

// The no-path warning's answer: the check box ticked or not, then a button (1 Yes, 2 No, 3
// Cancel; 0 closes it).
tModalScripts::tScript answer_warning(int32_t button, bool silence) {
  return [=](tDialog& running) {
    auto& warning = static_cast<tTextCheckDialog&>(running);
    if (silence) click(warning.GetCheckBox());
    if (button == 0)
      running.SendClose();
    else
      click(warning.GetButton(button));
  };
}

// A one-line prompt's answer: the text typed and OK, or the prompt closed.
tModalScripts::tScript type_text(const std::string& text, bool ok = true, std::string* shown = nullptr) {
  return [=](tDialog& running) {
    auto& prompt = static_cast<tEditDialog&>(running);
    if (shown != nullptr) *shown = prompt.GetEdit()->GetText().Str();
    if (!ok) {
      running.SendClose();
      return;
    }
    prompt.GetEdit()->SetText(text.c_str());
    prompt.GetOkButton()->Click();
  };
}

class ColumnSelectionDialogTest : public tViewDialogTest {
 protected:
  void TearDown() override {
    Close();
    tViewDialogTest::TearDown();
  }
  tAddFieldsDialog& Open(bool multiSelect, int32_t which = 0, const std::string& caption = "") {
    Close();
    Build(which == 0 ? viewId : which);
    dialog.Reset(new tAddFieldsDialog(nullptr, agent.Get(), view.Get(), view->GetViewId(),
                                      tStr(multiSelect ? "DDVELVWN" : ""), tStr(""), tStr(""),
                                      kViewSelectList, tStr(caption.c_str()), multiSelect));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  void Close() {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
  }
  // The entity line of a text, then the path line of a text (both must be there).
  void Choose(const std::string& entity, const std::string& path) {
    const int32_t entityLine = dialog->GetEntityList()->FindString(tStr(entity.c_str()), 0, false);
    ASSERT_GT(entityLine, 0) << entity;
    select_line(dialog->GetEntityList(), entityLine);
    const int32_t pathLine = dialog->GetPathList()->FindString(tStr(path.c_str()), 0, false);
    ASSERT_GT(pathLine, 0) << path;
    select_line(dialog->GetPathList(), pathLine);
  }
  int32_t ColumnLine(const std::string& column) {
    return dialog->GetColumnList()->FindString(tStr(column.c_str()), 0, false);
  }
  void ClickColumn(const std::string& column) {
    const int32_t line = ColumnLine(column);
    ASSERT_GT(line, 0) << column;
    click_line(dialog->GetColumnList(), line);
  }
  std::vector<int32_t> Taken(int32_t entity, int32_t pathId) {
    std::vector<int32_t> codes;
    tEntItem* item = view->GetEntities()->FindEntity(entity);
    tPathItem* pathItem = item != nullptr ? item->pathItems.FindByPathId(pathId) : nullptr;
    for (int32_t c = 1; pathItem != nullptr && c <= pathItem->columns.Count(); ++c)
      codes.push_back(pathItem->columns.At(c)->fieldItem->fieldId);
    return codes;
  }
  // Another view of orders taking the customer's name through the path, as OK of its own column
  // selection stores it.
  int32_t OtherViewOverPath(const std::string& name) {
    const int32_t other = AddView(name);
    Open(true, other);
    Choose("CUSTOMER", pathAlias);
    ClickColumn("CNAME");
    click(dialog->GetOkButton());
    Close();
    EXPECT_EQ(Elements(other), (std::vector<tElement>{{kCname, toCustomer->identifier, 1}}));
    return other;
  }

  tRef<tAddFieldsDialog> dialog;
};

TEST_F(ColumnSelectionDialogTest, ListsTheBaseFirstThenEntitiesThenViews) {
  // A view whose name sorts before every entity's is still listed after them.
  const int32_t other = AddView("A_VIEW", kCustomer);
  Open(true, other);
  Choose("CUSTOMER", "This entity");
  ClickColumn("CNAME");
  click(dialog->GetOkButton());
  Close();

  tAddFieldsDialog& shown = Open(true);
  EXPECT_EQ(list_lines(shown.GetEntityList()),
            (std::vector<std::string>{"ORDERS", "CUSTOMER", "ITEM", "A_VIEW (V)"}));
  struct tCase {
    std::string entity;
    std::vector<std::string> paths;
    std::vector<std::string> columns;
    bool addEnabled;
  };
  const std::vector<tCase> cases = {
      {"ORDERS", {"This entity"}, {"AMOUNT", "CUST_ID", "ORD_ID"}, true},
      {"CUSTOMER", {pathAlias, "No Path"}, {"CNAME", "CUST_ID"}, true},
      {"ITEM", {"No Path"}, {"ITEM_ID", "ORD_ID", "QTY"}, true},
      {"A_VIEW (V)", {"No Path (View)"}, {"CNAME"}, false},
  };
  for (const tCase& one : cases) {
    select_line(shown.GetEntityList(), shown.GetEntityList()->FindString(tStr(one.entity.c_str()), 0, false));
    EXPECT_EQ(list_lines(shown.GetPathList()), one.paths) << one.entity;
    EXPECT_EQ(shown.GetPathList()->GetSelection(), 1) << one.entity;
    EXPECT_EQ(list_lines(shown.GetColumnList()), one.columns) << one.entity;
    EXPECT_EQ(enabled(shown.GetAddButton()), one.addEnabled) << one.entity;
    // The first path line: only a real path can be renamed, removed and described.
    const bool real = one.paths[0] == pathAlias;
    EXPECT_EQ(enabled(shown.GetRemoveButton()), real) << one.entity;
    EXPECT_EQ(enabled(shown.GetRenameButton()), real) << one.entity;
    EXPECT_EQ(enabled(shown.GetDescribeButton()), real) << one.entity;
  }

  // Nothing chosen yet in this view: "Show Used" leaves the base entity alone; a column of the
  // customers brings them back, and the chosen entity stays chosen.
  click(shown.GetShowUsedBox());
  EXPECT_EQ(list_lines(shown.GetEntityList()), std::vector<std::string>{"ORDERS"});
  click(shown.GetShowUsedBox());
  Choose("CUSTOMER", pathAlias);
  ClickColumn("CNAME");
  click(shown.GetShowUsedBox());
  EXPECT_EQ(list_lines(shown.GetEntityList()), (std::vector<std::string>{"ORDERS", "CUSTOMER"}));
  EXPECT_EQ(shown.GetEntityList()->GetSelection(), 2);
  EXPECT_TRUE(shown.GetColumnList()->IsSelected(ColumnLine("CNAME")));

  // "Show Titles" is the session's choice.
  const bool titles = view_show_titles_flag();
  click(shown.GetShowTitlesBox());
  EXPECT_EQ(view_show_titles_flag(), !titles);
  EXPECT_EQ(shown.GetEntityList()->GetSelection(), 2);
  EXPECT_TRUE(shown.GetColumnList()->IsSelected(ColumnLine("CNAME")));
  click(shown.GetShowTitlesBox());
  EXPECT_EQ(view_show_titles_flag(), titles);
}

TEST_F(ColumnSelectionDialogTest, OkWritesTheTickedColumnsAndCancelKeepsTheStoredOnes) {
  tAddFieldsDialog& shown = Open(true, 0, "Select Columns of View 'V_ORDERS'");
  EXPECT_EQ(window_text(&shown), "Select Columns of View 'V_ORDERS'");
  ClickColumn("AMOUNT");
  Choose("CUSTOMER", pathAlias);
  ClickColumn("CNAME");
  EXPECT_EQ(Taken(kCustomer, toCustomer->identifier), std::vector<int32_t>{kCname});
  click(shown.GetOkButton());
  EXPECT_EQ(Elements(viewId), (std::vector<tElement>{{kAmount, 0, 1}, {kCname, toCustomer->identifier, 2}}));

  // Opened again: the stored choices are ticked; an untick that is cancelled changes nothing.
  Open(true);
  EXPECT_TRUE(dialog->GetColumnList()->IsSelected(ColumnLine("AMOUNT")));
  EXPECT_FALSE(dialog->GetColumnList()->IsSelected(ColumnLine("ORD_ID")));
  ClickColumn("AMOUNT");
  EXPECT_EQ(Taken(kOrders, 0), std::vector<int32_t>{});
  dialog->SendClose();
  pump();
  EXPECT_EQ(Elements(viewId), (std::vector<tElement>{{kAmount, 0, 1}, {kCname, toCustomer->identifier, 2}}));
}

TEST_F(ColumnSelectionDialogTest, AColumnWithoutAPathAsksAboutTheCartesianProduct) {
  struct tCase {
    const char* what;
    int32_t button;
    bool silence;
    bool taken;
    bool warnsAgain;
  };
  const std::vector<tCase> cases = {
      {"No", 2, false, true, true},
      {"No, silenced", 2, true, true, false},
      {"Cancel", 3, false, false, true},
      {"closed", 0, false, false, true},
  };
  for (const tCase& one : cases) {
    tAddFieldsDialog& shown = Open(true);
    Choose("ITEM", "No Path");
    tModalScripts scripts({answer_warning(one.button, one.silence)});
    ClickColumn("QTY");
    ASSERT_EQ(scripts.Runs().size(), 1u) << one.what;
    EXPECT_EQ(scripts.Runs()[0].caption, "Dalvo");
    EXPECT_EQ(Taken(kItem, 0), one.taken ? std::vector<int32_t>{kQty} : std::vector<int32_t>{}) << one.what;
    EXPECT_EQ(shown.GetColumnList()->IsSelected(ColumnLine("QTY")), one.taken) << one.what;
    EXPECT_EQ(shown.IsWarningNoPath(), !one.silence) << one.what;
    // The next column of the entity without a path.
    tModalScripts again({answer_warning(2, false)});
    ClickColumn("ITEM_ID");
    EXPECT_EQ(again.Runs().size(), one.warnsAgain ? 1u : 0u) << one.what;
    // An untick never asks.
    ClickColumn("ITEM_ID");
    EXPECT_EQ(again.Runs().size(), one.warnsAgain ? 1u : 0u) << one.what;
  }

  // The base entity's columns and the customers' through their path never ask.
  Open(true);
  tModalScripts none;
  ClickColumn("AMOUNT");
  Choose("CUSTOMER", pathAlias);
  ClickColumn("CNAME");
  EXPECT_TRUE(none.Runs().empty());
}

TEST_F(ColumnSelectionDialogTest, YesToTheWarningSearchesPathsInsteadOfTakingTheColumn) {
  // An entity no relationship reaches: the search finds nothing and says so.
  AddEntity(1009, "LONER");
  AddField(1009, 1, tFieldRow{2090, "L_ID", "INTEGER", 0, 0, true, false});
  tAddFieldsDialog& shown = Open(true);
  Choose("LONER", "No Path");
  tScriptedMessageBoxes answers;
  tModalScripts scripts({answer_warning(1, false)});
  ClickColumn("L_ID");
  EXPECT_EQ(Taken(1009, 0), std::vector<int32_t>{});
  EXPECT_FALSE(shown.GetColumnList()->IsSelected(1));
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, "No more Paths were found");
}

// Found paths go through the Paths dialog: an accepted one becomes a path line of the entity
// and is in the model's path store.
TEST_F(ColumnSelectionDialogTest, AcceptedPathsBecomePathLines) {
  tAddFieldsDialog& shown = Open(true);
  Choose("ITEM", "No Path");
  std::string offered;
  tModalScripts scripts(
      {answer_warning(1, false),
       [&](tDialog& running) {
         auto& paths = static_cast<tPathsDialog&>(running);
         offered = window_text(&paths);
         select_line(paths.GetList(), 1);
         click(paths.GetAddButton());
         click(paths.GetCloseButton());
       },
       [](tDialog& running) { static_cast<tRenamePathDialog&>(running).OnOk(nullptr, 0); }});
  ClickColumn("QTY");
  EXPECT_EQ(offered, "Paths from ORDERS to ITEM");
  EXPECT_EQ(Taken(kItem, 0), std::vector<int32_t>{});
  const std::vector<std::string> lines = list_lines(shown.GetPathList());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "No Path");
  tEntItem* items = view->GetEntities()->FindEntity(kItem);
  ASSERT_NE(items->pathItems.At(1)->path, nullptr);
  const int32_t added = items->pathItems.At(1)->PathId();
  EXPECT_GT(added, 0);
  EXPECT_NE(manager->FindPath(added), nullptr);
  tPath* path = items->pathItems.At(1)->path;
  EXPECT_EQ(lines[0],
            std::string(path->secondEnd == kItem ? path->childAlias.Str() : path->parentAlias.Str()));
  // Its columns come without a warning.
  tModalScripts none;
  select_line(shown.GetPathList(), 1);
  ClickColumn("QTY");
  EXPECT_TRUE(none.Runs().empty());
  EXPECT_EQ(Taken(kItem, added), std::vector<int32_t>{kQty});
}

TEST_F(ColumnSelectionDialogTest, SelectAllTicksEveryColumnAndItsClearingAsks) {
  tAddFieldsDialog& shown = Open(true);
  click(shown.GetSelectAllBox());
  EXPECT_EQ(Taken(kOrders, 0).size(), 3u);
  for (int32_t line = 1; line <= 3; ++line) EXPECT_TRUE(shown.GetColumnList()->IsSelected(line));
  // An untick clears the box.
  ClickColumn("ORD_ID");
  EXPECT_FALSE(shown.GetSelectAllBox()->GetCheck());
  click(shown.GetSelectAllBox());
  EXPECT_TRUE(view->GetEntities()->At(1)->pathItems.At(1)->allColumns);

  struct tCase {
    int32_t answer;
    size_t left;
  };
  for (const tCase& one : std::vector<tCase>{{IDNO, 3}, {IDYES, 0}}) {
    if (!shown.GetSelectAllBox()->GetCheck()) click(shown.GetSelectAllBox());
    tScriptedMessageBoxes answers({one.answer});
    click(shown.GetSelectAllBox());
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "Unselect all Fields ?");
    EXPECT_FALSE(view->GetEntities()->At(1)->pathItems.At(1)->allColumns);
    EXPECT_EQ(Taken(kOrders, 0).size(), one.left);
    EXPECT_EQ(shown.GetColumnList()->GetSelectedCount(), static_cast<int32_t>(one.left));
  }

  // Ticked without a path on another entity, the warning comes first; Cancel leaves nothing.
  Choose("ITEM", "No Path");
  tModalScripts scripts({answer_warning(3, false)});
  click(shown.GetSelectAllBox());
  EXPECT_FALSE(shown.GetSelectAllBox()->GetCheck());
  EXPECT_EQ(shown.GetColumnList()->GetSelectedCount(), 0);
  EXPECT_EQ(Taken(kItem, 0), std::vector<int32_t>{});
}

TEST_F(ColumnSelectionDialogTest, SingleSelectionGivesTheQualifiedColumn) {
  struct tCase {
    std::string entity;
    std::string path;
    std::string column;
    bool jet;
    std::string text;
    bool throughPath;
    int32_t field;
    size_t warnings;
  };
  const std::vector<tCase> cases = {
      {"ORDERS", "This entity", "AMOUNT", false, "ORDERS.AMOUNT", false, kAmount, 0},
      {"CUSTOMER", pathAlias, "CNAME", false, pathAlias + ".CNAME", true, kCname, 0},
      {"CUSTOMER", "No Path", "CNAME", false, "{N}CUSTOMER.CNAME", false, kCname, 1},
      {"CUSTOMER", "No Path", "CNAME", true, "[{N}CUSTOMER].[CNAME]", false, kCname, 1},
      {"CUSTOMER", pathAlias, "CNAME", true, "[" + pathAlias + "].[CNAME]", true, kCname, 0},
  };
  for (const tCase& one : cases) {
    model->PutSetting("DBMS", one.jet ? "JET" : "MYSQL 5");
    tAddFieldsDialog& shown = Open(false, 0, "Select Field for the Where Filter of View 'V_ORDERS'");
    EXPECT_FALSE(enabled(shown.GetViewColumnsButton()));
    EXPECT_FALSE(enabled(shown.GetSelectAllBox()));
    Choose(one.entity, one.path);
    EXPECT_FALSE(enabled(shown.GetOkButton())) << one.text;  // no column yet
    ClickColumn(one.column);
    EXPECT_EQ(shown.GetColumnList()->GetSelectedCount(), 1);
    EXPECT_TRUE(enabled(shown.GetOkButton())) << one.text;
    // A refused warning keeps the dialog open; then No takes the column.
    tModalScripts scripts({answer_warning(3, false), answer_warning(2, false)});
    double_click(shown.GetColumnList());
    if (one.warnings > 0) {
      EXPECT_TRUE(IsWindowVisible(shown.GetHandle()));
      click(shown.GetOkButton());
    }
    EXPECT_EQ(scripts.Runs().size(), one.warnings * 2) << one.text;
    int32_t pathId = -1;
    int32_t fieldId = -1;
    EXPECT_EQ(shown.GetResult(pathId, fieldId).Str(), one.text);
    EXPECT_EQ(shown.GetChosenText().Str(), one.text);
    EXPECT_EQ(pathId, one.throughPath ? toCustomer->identifier : 0) << one.text;
    EXPECT_EQ(fieldId, one.field) << one.text;
    EXPECT_EQ(shown.tDialog::GetResult(), 1) << one.text;
  }
}

TEST_F(ColumnSelectionDialogTest, RenamingAPathChecksTheNameAndCarriesItIntoTheJoins) {
  // A second path from orders, to the items, whose name a rename cannot take.
  tRef<tPathList> found(manager->FindPaths(kOrders, kItem));
  found->Release();
  ASSERT_TRUE(found && found->Count() >= 1);
  tPath* toItem = found->At(1);
  ASSERT_TRUE(manager->AddPath(toItem, 0));
  const std::string itemAlias =
      toItem->firstEnd == kOrders ? toItem->childAlias.Str() : toItem->parentAlias.Str();
  tRef<tDescriptor> record(model->GetLogViewById(viewId));
  ASSERT_TRUE(put_field_text(record.Get(), "JOINS_TYPE", ("ORDERS|" + pathAlias + "|1|").c_str()));
  record->Flush();

  struct tCase {
    std::vector<std::string> typed;  // the last one is cancelled when the name is refused
    std::vector<std::string> warnings;
    std::string alias;
  };
  const std::vector<tCase> cases = {
      {{pathAlias}, {}, pathAlias},
      {{"ORDERS", ""}, {"The Path name ' ORDERS ' cannot be the same as the Entity"}, pathAlias},
      {{"A B", ""}, {"Path Name ' A B ' is not valid"}, pathAlias},
      {{itemAlias, ""},
       {"Path named '" + itemAlias + "' has already been defined from Entity: ORDERS  to Entity: ITEM"},
       pathAlias},
      {{"BUYER"}, {}, "BUYER"},
  };
  for (const tCase& one : cases) {
    tAddFieldsDialog& shown = Open(true);
    const std::string before =
        toCustomer->firstEnd == kOrders ? toCustomer->childAlias.Str() : toCustomer->parentAlias.Str();
    Choose("CUSTOMER", before);
    tScriptedMessageBoxes answers;
    std::vector<std::string> prompts(one.typed.size());
    tModalScripts scripts;
    for (size_t n = 0; n < one.typed.size(); ++n)
      scripts.Add(type_text(one.typed[n], n + 1 < one.typed.size() || one.warnings.empty(), &prompts[n]));
    click(shown.GetRenameButton());
    EXPECT_EQ(scripts.Runs().size(), one.typed.size()) << one.alias;
    ASSERT_EQ(scripts.Runs()[0].caption, "Rename the Path");
    EXPECT_EQ(prompts[0], before);
    // A refused name comes back in the prompt.
    if (one.typed.size() > 1) {
      EXPECT_EQ(prompts[1], one.typed[0]);
    }
    std::vector<std::string> shownTexts;
    for (const tMessageBoxRequest& box : answers.Shown()) shownTexts.push_back(box.text);
    EXPECT_EQ(shownTexts, one.warnings) << one.alias;
    const std::string after =
        toCustomer->firstEnd == kOrders ? toCustomer->childAlias.Str() : toCustomer->parentAlias.Str();
    EXPECT_EQ(after, one.alias);
    EXPECT_EQ(list_lines(shown.GetPathList())[0], one.alias);
    EXPECT_EQ(ViewField(viewId, "JOINS_TYPE"), "ORDERS|" + one.alias + "|1|");
  }
}

TEST_F(ColumnSelectionDialogTest, DescribeShowsThePathAsTheBoxAsks) {
  tAddFieldsDialog& shown = Open(true);
  Choose("CUSTOMER", pathAlias);
  struct tCase {
    bool relationships;
    std::string caption;
  };
  const std::vector<tCase> cases = {
      {false, "Description of Path " + pathAlias + " from ORDERS to CUSTOMER"},
      {true, "Components of Path " + pathAlias + " from ORDERS to CUSTOMER"},
  };
  for (const tCase& one : cases) {
    if (shown.GetDescribeBox()->GetCheck() != one.relationships) click(shown.GetDescribeBox());
    EXPECT_EQ(view_describe_by_relationships_flag(), one.relationships);
    std::string text;
    tModalScripts scripts({type_text("", false, &text)});
    double_click(shown.GetPathList());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, one.caption);
    tString expected;
    if (one.relationships)
      toCustomer->DescribeRelations(manager, expected, kOrders);
    else
      toCustomer->Describe(manager, expected, kOrders);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, std::string(expected.Str()));
  }
  if (shown.GetDescribeBox()->GetCheck()) click(shown.GetDescribeBox());
}

// Removing a path deletes every view's columns taken through it: with other views among them
// the user is asked first, and No keeps everything.
TEST_F(ColumnSelectionDialogTest, RemovingAPathOtherViewsUseAsksFirst) {
  const int32_t other = OtherViewOverPath("V_OTHER");
  const int32_t pathId = toCustomer->identifier;
  struct tCase {
    int32_t answer;
    bool removed;
  };
  for (const tCase& one : std::vector<tCase>{{IDNO, false}, {IDYES, true}}) {
    tAddFieldsDialog& shown = Open(true);
    Choose("CUSTOMER", pathAlias);
    tScriptedMessageBoxes answers({one.answer});
    click(shown.GetRemoveButton());
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text,
              "The path " + pathAlias +
                  " is also used by the views:\n   V_OTHER\nRemoving it deletes their "
                  "columns taken through it. Remove it ?");
    EXPECT_EQ(answers.Shown()[0].defaultButton, 2);
    EXPECT_EQ(manager->FindPath(pathId) == nullptr, one.removed);
    EXPECT_EQ(Elements(other).empty(), one.removed);
    const std::vector<std::string> paths =
        one.removed ? std::vector<std::string>{"No Path"} : std::vector<std::string>{pathAlias, "No Path"};
    EXPECT_EQ(list_lines(shown.GetPathList()), paths);
  }
}

TEST_F(ColumnSelectionDialogTest, RemovingAPathOnlyThisViewUsesAsksNothing) {
  tAddFieldsDialog& shown = Open(true);
  Choose("CUSTOMER", pathAlias);
  ClickColumn("CNAME");
  click(shown.GetOkButton());
  ASSERT_EQ(Elements(viewId).size(), 1u);
  tAddFieldsDialog& again = Open(true);
  Choose("CUSTOMER", pathAlias);
  tScriptedMessageBoxes answers;
  const int32_t pathId = toCustomer->identifier;
  click(again.GetRemoveButton());
  EXPECT_TRUE(answers.Shown().empty());
  EXPECT_EQ(manager->FindPath(pathId), nullptr);
  EXPECT_TRUE(Elements(viewId).empty());
  EXPECT_EQ(list_lines(again.GetPathList()), std::vector<std::string>{"No Path"});
}

// The agent's columns browser sees the choices written; what it changes comes back into the
// dialog; Cancel afterwards keeps what was written.
class tBrowsingAgent : public tQueueingAgent {
 public:
  using tQueueingAgent::tQueueingAgent;
  void BrowseViewFields(int32_t viewId, tClassX* client, const tStr& layoutBase, const tStr& title) override {
    browsed.push_back(std::to_string(viewId) + " " + layoutBase.Str() + " " + title.Str() + " " +
                      (client != nullptr ? "client" : "none"));
    if (during) during(client);
  }
  std::vector<std::string> browsed;
  std::function<void(tClassX*)> during;
};

TEST_F(ColumnSelectionDialogTest, ViewsColumnsWritesTheChoicesAndReadsThemBack) {
  tRef<tBrowsingAgent> browsing(new tBrowsingAgent(std::string("Orders")));
  Build(viewId);
  dialog.Reset(new tAddFieldsDialog(nullptr, browsing.Get(), view.Get(), viewId, tStr("DDVELVWN"), tStr(""),
                                    tStr(""), kViewSelectList, tStr(""), true));
  dialog->Show();
  pump();
  ClickColumn("AMOUNT");
  ClickColumn("ORD_ID");
  std::vector<tElement> seen;
  // The browser sees what was ticked, and its user removes the first column.
  browsing->during = [&](tClassX* client) {
    seen = Elements(viewId);
    auto* columns = dynamic_cast<tLogicalViewBrowserClient*>(client);
    ASSERT_NE(columns, nullptr);
    tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(viewId, nullptr));
    EXPECT_TRUE(columns->RemoveRecord(set->First()));
  };
  click(dialog->GetViewColumnsButton());
  ASSERT_EQ(browsing->browsed.size(), 1u);
  EXPECT_EQ(browsing->browsed[0],
            std::to_string(viewId) + " bviewsel Select Columns of View 'V_ORDERS' client");
  EXPECT_EQ(seen, (std::vector<tElement>{{kAmount, 0, 1}, {kOrdId, 0, 2}}));
  EXPECT_FALSE(dialog->GetColumnList()->IsSelected(ColumnLine("AMOUNT")));
  EXPECT_TRUE(dialog->GetColumnList()->IsSelected(ColumnLine("ORD_ID")));
  EXPECT_EQ(Taken(kOrders, 0), std::vector<int32_t>{kOrdId});
  // Cancel keeps what the browser left.
  ClickColumn("CUST_ID");
  dialog->SendClose();
  pump();
  EXPECT_EQ(Elements(viewId), (std::vector<tElement>{{kOrdId, 0, 1}}));
}

TEST_F(ColumnSelectionDialogTest, TheExpressionWindowsPickerIsTheSingleSelection) {
  install_add_fields_dialog();
  const tAddFieldsDialogFactory factory = set_add_fields_dialog_factory(nullptr);
  ASSERT_TRUE(factory);
  Build(viewId);
  EXPECT_EQ(factory(nullptr, agent.Get(), nullptr, tStr("x")), nullptr);
  tRef<tChooserDialog> chooser(factory(nullptr, agent.Get(), view.Get(),
                                       tStr("Select Field for the Having Clause of View 'V_ORDERS'")));
  ASSERT_TRUE(chooser);
  EXPECT_EQ(window_text(chooser.Get()), "Select Field for the Having Clause of View 'V_ORDERS'");
  auto* picker = dynamic_cast<tAddFieldsDialog*>(chooser.Get());
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(enabled(picker->GetViewColumnsButton()));
  chooser->Kill();
}

TEST_F(ColumnSelectionDialogTest, GrabShowsTheThreeGroups) {
  tAddFieldsDialog& shown = Open(true);
  Choose("CUSTOMER", pathAlias);
  ClickColumn("CNAME");
  EXPECT_EQ(window_text(&shown), "Column Selection");
  Grab(&shown, "column_selection_dialog",
       {{7, 7, 118, 10} /* Entities / Views */,
        {15, 19, 60, 20} /* entity lines */,
        {133, 7, 60, 10},
        {140, 27, 60, 8} /* "No Path" */,
        {265, 27, 60, 8} /* CUST_ID */,
        {139, 69, 50, 14} /* Add... */,
        {7, 132, 66, 14} /* View's Columns... */,
        {218, 132, 50, 14} /* OK */});
}

}  // namespace

}  // namespace view_dialog_columns_test
