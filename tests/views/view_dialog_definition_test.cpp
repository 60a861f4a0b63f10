// The view definition dialog offscreen on a MYSQL 5 model: its layout with and without the
// remote-view group and the view's entity, the statement it shows for a view of three entities
// over a path and for a view with an expression column (the golden texts of the logical-view
// tests), a typed statement edited, the switch back to a typed statement, the comparison of the
// two statements, the remote-view settings, and the remote-view builder's command; grabbed to
// PNG.

#include "tests/views/view_dialog_definition_test.h"

#include <algorithm>

#include "agents/outside_program_run.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/sortable_list_box.h"
#include "gui/text_diff_control.h"
#include "gui/text_window.h"
#include "tests/model/model_test_support.h"
#include "views/dialogs/add_fields_dialog.h"
#include "views/dialogs/logical_views_dialog.h"
#include "views/dialogs/order_dialog.h"
#include "views/dialogs/view_difference_dialog.h"
#include "views/sql_parser_control.h"
#include "views/sql_text_layout.h"

namespace {

using namespace view_definition_test;
using template_dialog_test::click;
using template_dialog_test::enabled;
using template_dialog_test::pump;

class ViewDefinitionDialogTest : public tViewDefinitionTest {
 protected:
  void TearDown() override {
    Close();
    tViewDefinitionTest::TearDown();
  }
  tLogicalViewsDialog& Open(int32_t viewId, int32_t entityId) {
    Close();
    dialog.Reset(new tLogicalViewsDialog(nullptr, dialogAgent.Get(), entityId, -viewId));
    dialog->Show();
    pump();
    return *dialog;
  }
  void Close() {
    if (!dialog) return;
    dialog->Kill();
    dialog.Reset(nullptr);
  }
  // Ticks or clears a check box as the user's click does.
  static void Toggle(tCheckBox* box) { click(box); }
  void Choose(tComboBox* list, const std::string& text) {
    int32_t position = 0;
    for (int32_t item = 1; item <= list->GetCount(); ++item)
      if (std::string(list->GetItemText(item).Str()) == text) position = item;
    ASSERT_GT(position, 0) << text;
    list->SetSelection(position);
    SendMessageA(GetParent(list->GetHandle()), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    pump();
  }
  static std::string Selected(tComboBox* list) {
    const int32_t position = list->GetSelection();
    return position > 0 ? std::string(list->GetItemText(position).Str()) : std::string();
  }

  tRef<tLogicalViewsDialog> dialog;
};

// The dialog's size and enabling: the remote-view group only in an SQL model with the setting
// on (shorter by the group without it), the clause editors only with the view's entity.
TEST_F(ViewDefinitionDialogTest, LayoutFollowsSettingAndEntity) {
  const int32_t viewId = AddPathView();
  struct tCase {
    const char* what;
    bool vfpViews;
    int32_t entity;
    int32_t heightUnits;
  };
  const std::vector<tCase> cases = {
      {"remote group, entity", true, kItem, tLogicalViewsDialog::kHeight},
      {"no remote group", false, kItem,
       tLogicalViewsDialog::kHeight - tLogicalViewsDialog::kRemoteGroupHeight},
      {"no entity", false, 0, tLogicalViewsDialog::kHeight - tLogicalViewsDialog::kRemoteGroupHeight},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    SetVfpViews(test.vfpViews);
    tLogicalViewsDialog& shown = Open(viewId, test.entity);
    EXPECT_EQ(std::string(shown.GetText().Str()), "Edit View V_ITEMS");
    EXPECT_EQ(shown.IsRemoteViewsShown(), test.vfpViews);
    EXPECT_EQ(shown.GetRemoteBox() != nullptr, test.vfpViews);
    RECT client{};
    GetClientRect(shown.GetHandle(), &client);
    const tRect units = shown.DialogUnitsToArea(0, 0, tLogicalViewsDialog::kWidth, test.heightUnits);
    EXPECT_NEAR(client.right - client.left, units.width, 2);
    EXPECT_NEAR(client.bottom - client.top, units.height, 2);
    for (tWindow* button :
         {static_cast<tWindow*>(shown.GetSelectButton()), static_cast<tWindow*>(shown.GetWhereButton()),
          static_cast<tWindow*>(shown.GetGroupButton()), static_cast<tWindow*>(shown.GetHavingButton()),
          static_cast<tWindow*>(shown.GetUnionButton()), static_cast<tWindow*>(shown.GetOrderButton()),
          static_cast<tWindow*>(shown.GetJoinsButton())})
      EXPECT_EQ(enabled(button), test.entity != 0) << button->GetText().Str();
    EXPECT_TRUE(enabled(shown.GetStatementButton()));
    EXPECT_TRUE(shown.GetAutoSqlBox()->GetCheck());
    // Automatic, but never typed: nothing to compare with.
    EXPECT_FALSE(enabled(shown.GetCompareButton()));
    if (test.vfpViews) {
      // Not a remote view: the box clear, both lists disabled on their first items.
      EXPECT_FALSE(shown.GetRemoteBox()->GetCheck());
      EXPECT_FALSE(enabled(shown.GetConnectionList()));
      EXPECT_EQ(Selected(shown.GetConnectionList()), "No Connection");
      EXPECT_EQ(Selected(shown.GetDataSourceList()), "No Data Source");

      const std::string path = grab_path("view_definition_dialog.png");
      ASSERT_TRUE(win32_grab_window(shown.GetHandle(), path.c_str()));
      const QImage image(QString::fromStdString(path));
      ASSERT_FALSE(image.isNull());
      EXPECT_NEAR(image.width(), units.width, 24);
      // Each enabled button shows its text in the dark.
      for (tWindow* button :
           {static_cast<tWindow*>(shown.GetSelectButton()), static_cast<tWindow*>(shown.GetStatementButton()),
            static_cast<tWindow*>(shown.GetAutoSqlBox()), static_cast<tWindow*>(shown.GetCloseButton())}) {
        const tRect area = button->GetAreaInParent();
        RECT frame{};
        GetWindowRect(button->GetHandle(), &frame);
        POINT corner{frame.left, frame.top};
        ScreenToClient(shown.GetHandle(), &corner);
        EXPECT_GT(dark_pixels(image, tRect{corner.x + 3, corner.y + 3, area.width - 6, area.height - 6}), 15)
            << button->GetText().Str();
      }
    }
  }
}

// "SQL Statement...": a generated statement is shown read-only and is the one the templates
// build (the golden texts); what is typed into it is not stored. A typed view's statement is
// edited and stored, and the agent hears of it.
TEST_F(ViewDefinitionDialogTest, StatementWindowShowsGeneratedAndStoresTyped) {
  // The golden statement as the statement window lays it out for reading.
  auto laid_out = [](const char* name) {
    return std::string(format_sql_text(golden(name).c_str(), false).Str());
  };
  struct tCase {
    const char* what;
    int32_t viewId;
    std::string title;
    std::string shown;
    std::string stored;  // SQL after the window closed with acceptance
  };
  const int32_t pathView = AddPathView();
  const int32_t expressionView = AddExpressionView();
  const int32_t typedView = AddView({{"V_NAME", "V_TYPED"},
                                     {"I_ENTITY", std::to_string(kCustomer)},
                                     {"AUTO_SQL", "F"},
                                     {"SQL", "SELECT CNAME FROM CUSTOMER"}});
  const std::vector<tCase> cases = {
      {"path", pathView, "Sql Statement of View 'V_ITEMS' (Read Only)", laid_out("inner_join_over_path"), ""},
      {"expression", expressionView, "Sql Statement of View 'V_TOTALS' (Read Only)",
       laid_out("expression_group_order"), ""},
      {"typed", typedView, "Sql Statement of View 'V_TYPED'", "SELECT CNAME FROM CUSTOMER",
       "SELECT CUST_ID FROM CUSTOMER"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    tLogicalViewsDialog& shown = Open(test.viewId, kItem);
    dialogAgent->calls.clear();
    std::string before;
    tTextWindowScripts scripts({[&](tTextWindow& window) {
      before = window.GetText().Str();
      window.ClearText();
      window.AppendText("SELECT CUST_ID FROM CUSTOMER");
      window.SendClose();
    }});
    click(shown.GetStatementButton());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, test.title);
    EXPECT_EQ(before, test.shown);
    // A generated statement is shown broken before its clauses, never as one line.
    if (test.stored.empty()) {
      EXPECT_NE(before.find("\r\nFROM "), std::string::npos) << before;
    }
    EXPECT_EQ(ViewText(test.viewId, "SQL"), test.stored);
    EXPECT_EQ(dialogAgent->calls, std::vector<std::string>{"ViewChanged " + std::to_string(test.viewId)});
  }
}

// The join types as the designer was asked for them: the pairs of the view's joins.
class tRecordingJoinTypes : public tJoinTypeEditor {
 public:
  void ShowNoJoins(const tStr& message) override { asked.push_back(std::string("none: ") + message.Str()); }
  bool Edit(tDataModel*, const tStr& caption, const std::vector<tString>& keys,
            std::vector<int32_t>&) override {
    std::string line = caption.Str();
    for (const tString& key : keys) line += std::string(" ") + key.Str();
    asked.push_back(line);
    return false;
  }
  std::vector<std::string> asked;
};

// The other buttons: the column selection of the select list, the join types of the view's
// joins, and the agent's property and data windows for the view.
TEST_F(ViewDefinitionDialogTest, OtherButtonsReachTheirWindows) {
  const int32_t viewId = AddPathView();
  tLogicalViewsDialog& shown = Open(viewId, kItem);
  const std::string id = std::to_string(viewId);
  {
    tModalScripts scripts({[](tDialog& columns) { columns.SendClose(); }});
    click(shown.GetSelectButton());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Select Columns of View 'V_ITEMS'");
  }
  EXPECT_EQ(dialogAgent->calls, std::vector<std::string>{"ViewChanged " + id});
  tRecordingJoinTypes joins;
  tJoinTypeEditor* previous = set_join_type_editor(&joins);
  click(shown.GetJoinsButton());
  set_join_type_editor(previous);
  EXPECT_EQ(joins.asked,
            std::vector<std::string>{"Joins used in View 'V_ITEMS' ITEM|ORDERS| ORDERS|CUSTOMER|"});
  dialogAgent->calls.clear();
  click(shown.GetPropertiesButton());
  click(shown.GetDataButton());
  EXPECT_EQ(dialogAgent->calls,
            (std::vector<std::string>{"ViewHeader " + id, "ViewChanged " + id, "ViewSql " + id}));
  EXPECT_EQ(Statement(viewId), golden("inner_join_over_path")) << "the join dialog's run changed nothing";
}

// Unticking "Auto SQL": with view fields only after the designer agrees; the statement kept is
// the typed one the view came from, else the generated one; the view fields go.
TEST_F(ViewDefinitionDialogTest, SwitchingToTypedStatement) {
  struct tCase {
    const char* what;
    std::string previous;  // PREV_SQL before
    int32_t answer;        // the question's button (6 yes, 7 no)
    bool switched;
    std::string sql;  // SQL after
  };
  const std::vector<tCase> cases = {
      {"never typed", "", 6, true, golden("inner_join_over_path")},
      {"typed before", "SELECT QTY FROM ITEM", 6, true, "SELECT QTY FROM ITEM"},
      {"answered no", "", 7, false, "SELECT 0"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    const int32_t viewId = AddPathView(std::string("V_") + std::to_string(&test - cases.data()));
    PutView(viewId, "SQL", "SELECT 0");
    if (!test.previous.empty()) PutView(viewId, "PREV_SQL", test.previous);
    tLogicalViewsDialog& shown = Open(viewId, kItem);
    view->boxes.clear();
    view->answers = {test.answer};
    Toggle(shown.GetAutoSqlBox());
    EXPECT_EQ(view->boxes, std::vector<std::string>{"This will delete the view fields ,continue ?"});
    EXPECT_EQ(ViewText(viewId, "AUTO_SQL"), test.switched ? "F" : "T");
    EXPECT_EQ(ViewText(viewId, "SQL"), test.sql);
    EXPECT_EQ(FieldCount(viewId), test.switched ? 0 : 2);
    EXPECT_EQ(shown.GetAutoSqlBox()->GetCheck(), !test.switched);
  }
}

// Ticking "Auto SQL" on a typed view without a statement switches at once: nothing to parse,
// PREV_SQL as it was, and the dialog takes the view's entity when it had none.
TEST_F(ViewDefinitionDialogTest, SwitchingOnWithoutStatement) {
  const int32_t viewId = AddView({{"V_NAME", "V_EMPTY"},
                                  {"I_ENTITY", std::to_string(kOrders)},
                                  {"AUTO_SQL", "F"},
                                  {"PREV_SQL", "SELECT 1"}});
  tLogicalViewsDialog& shown = Open(viewId, 0);
  EXPECT_FALSE(enabled(shown.GetSelectButton()));
  Toggle(shown.GetAutoSqlBox());
  EXPECT_EQ(ViewText(viewId, "AUTO_SQL"), "T");
  EXPECT_EQ(ViewText(viewId, "PREV_SQL"), "SELECT 1");
  ASSERT_NE(shown.GetEntity(), nullptr);
  EXPECT_EQ(field_long(shown.GetEntity(), "IDENTIFIER"), kOrders);
  EXPECT_TRUE(enabled(shown.GetSelectButton()));
  EXPECT_TRUE(enabled(shown.GetCompareButton()));
  EXPECT_TRUE(view->boxes.empty());
}

// The comparison: texts equal once blanks, line breaks, back-quotes and case are left aside show
// nothing; a real difference opens the difference dialog with the generated statement on the
// left and the typed one on the right; the compare button says when there is none.
TEST_F(ViewDefinitionDialogTest, ComparisonShowsOnlyRealDifferences) {
  const int32_t viewId = AddPathView();
  const std::string generated = Statement(viewId, kViewSqlCreate);
  ASSERT_FALSE(generated.empty());
  std::string same;
  for (const char c : generated)
    if (c != '`') same += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  same = "  " + same + "\r\n";
  const std::string other = "SELECT QTY FROM ITEM";
  tLogicalViewsDialog& shown = Open(viewId, kItem);
  struct tCase {
    const char* what;
    std::string typed;
    bool differs;
  };
  for (const tCase& test : std::vector<tCase>{{"same", same, false}, {"other", other, true}}) {
    SCOPED_TRACE(test.what);
    std::string left;
    std::string right;
    tModalScripts scripts({[&](tDialog& shownDialog) {
      auto& difference = static_cast<tViewDifferenceDialog&>(shownDialog);
      left = difference.GetDiffControl()->GetFirstPane()->GetText().Str();
      right = difference.GetDiffControl()->GetSecondPane()->GetText().Str();
      click(difference.GetCloseButton());
    }});
    EXPECT_EQ(shown.CompareSql(viewId, test.typed.c_str()), test.differs);
    ASSERT_EQ(scripts.Runs().size(), test.differs ? 1u : 0u);
    if (!test.differs) continue;
    EXPECT_EQ(scripts.Runs()[0].caption, "Compare SQL of Free Form and Parsed View");
    EXPECT_NE(left.find("`ITEM`.`QTY`"), std::string::npos) << left;
    EXPECT_NE(right.find("QTY"), std::string::npos) << right;
    EXPECT_EQ(right.find("CUSTOMER"), std::string::npos) << right;
  }

  PutView(viewId, "PREV_SQL", same);
  Open(viewId, kItem);
  ASSERT_TRUE(enabled(dialog->GetCompareButton()));
  view->boxes.clear();
  tModalScripts none;
  click(dialog->GetCompareButton());
  EXPECT_TRUE(none.Runs().empty());
  EXPECT_EQ(view->boxes, std::vector<std::string>{"No Difference Found"});
}

// The remote-view group: the stored connection or data source shown, a connection chosen
// clears the view's own data source and disables its list, "No Connection" enables it again,
// and the box writes REMOTE.
TEST_F(ViewDefinitionDialogTest, RemoteSettingsFollowTheChoices) {
  SetVfpViews(true);
  const int32_t north =
      AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "NORTH"}, {"DATA_SOURC", "north_dsn"}});
  const int32_t south =
      AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "SOUTH"}, {"DATA_SOURC", "south_dsn"}});
  ASSERT_GT(north, 0);
  ASSERT_GT(south, 0);
  const int32_t viewId = AddPathView();
  PutView(viewId, "REMOTE", "T");
  PutView(viewId, "I_CONNECT", std::to_string(north));
  tLogicalViewsDialog& shown = Open(viewId, kItem);
  tComboBox* connections = shown.GetConnectionList();
  tComboBox* sources = shown.GetDataSourceList();
  EXPECT_EQ(template_dialog_test::list_lines(connections),
            (std::vector<std::string>{"No Connection", "NORTH", "SOUTH"}));
  EXPECT_TRUE(shown.GetRemoteBox()->GetCheck());
  EXPECT_EQ(Selected(connections), "NORTH");
  EXPECT_TRUE(enabled(connections));
  EXPECT_FALSE(enabled(sources));

  PutView(viewId, "DATA_SOURC", "left over");
  Choose(connections, "SOUTH");
  EXPECT_EQ(ViewNumber(viewId, "I_CONNECT"), south);
  EXPECT_EQ(ViewText(viewId, "DATA_SOURC"), "");
  EXPECT_EQ(Selected(connections), "SOUTH");
  EXPECT_FALSE(enabled(sources));

  Choose(connections, "No Connection");
  EXPECT_EQ(ViewNumber(viewId, "I_CONNECT"), 0);
  EXPECT_TRUE(enabled(sources));
  Choose(sources, "No Data Source");
  EXPECT_EQ(ViewText(viewId, "DATA_SOURC"), "");

  Toggle(shown.GetRemoteBox());
  EXPECT_EQ(ViewText(viewId, "REMOTE"), "F");
  EXPECT_FALSE(enabled(connections));
  EXPECT_FALSE(enabled(sources));
  EXPECT_EQ(Selected(connections), "No Connection");
}

// The builder's command: one switch list with the working folder, the view's identifier and
// the container's path; a view without a container record gets an empty path; the values from
// the model and the folders are the ones checked before a run.
TEST_F(ViewDefinitionDialogTest, RemoteViewBuilderCommand) {
  const int32_t container =
      AddObject(model->GetDbcsDescr(), {{"NAME", "SALES.DBC"}, {"LOCATIONDB", "/data/dbc"}});
  ASSERT_GT(container, 0);
  const int32_t viewId = AddPathView();
  tLogicalViewsDialog& shown = Open(viewId, kItem);
  const std::string work = dialogAgent->GetWorkFolder().Str();
  struct tCase {
    const char* what;
    int32_t dbc;
    std::string path;
  };
  for (const tCase& test :
       std::vector<tCase>{{"container", container, "/data/dbc\\SALES.DBC"}, {"none", 9999, ""}}) {
    SCOPED_TRACE(test.what);
    PutView(viewId, "I_DBC", std::to_string(test.dbc));
    tRef<tLogViewDescr> record(static_cast<tLogViewDescr*>(model->GetLogViewById(viewId)));
    const tOutsideCommand command = shown.RemoteViewCommand(record.Get());
    EXPECT_EQ(command.program, "dv_views.exe");
    EXPECT_EQ(command.arguments, std::vector<std::string>{"/M=" + work + " /ID=" + std::to_string(viewId) +
                                                          " /CDB=" + test.path});
    EXPECT_EQ(command.values, (std::vector<std::string>{work, test.path}));
  }
}

// The view's fields as "NAME n<NUMBER> g<GROUP> o<ORDER>[ desc][ W][ H]", in the select order.
std::vector<std::string> field_lines(tDataModel* model, int32_t viewId) {
  std::vector<std::string> lines;
  tRef<tVFieldsDescr> set(new tVFieldsDescr(model, nullptr, viewId));
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tVFieldDescr> field(static_cast<tVFieldDescr*>(set->GetItem(record)));
    lines.push_back(std::string(field->GetName().Str()) + " n" + std::to_string(field->GetNumber()) + " g" +
                    std::to_string(field->GetGroup()) + " o" + std::to_string(field->GetOrder()) +
                    (field->IsSOption() ? " desc" : "") + (field->IsWhere() ? " W" : "") +
                    (field->IsHaving() ? " H" : ""));
  }
  return lines;
}

// The WHERE and HAVING editors: an accepted text is stored when it changed; WHERE brings the
// fields' flags in line with the text's columns also when it did not change (and flags nothing
// when the view keeps its WHERE out of the parse); HAVING only with a changed text; a closing
// without acceptance changes nothing.
TEST_F(ViewDefinitionDialogTest, ConditionEditorsStoreTextAndFlags) {
  struct tCase {
    const char* what;
    bool where;              // the WHERE editor, else HAVING
    std::string stored;      // the clause before
    std::string parseWhere;  // PARSE_WHER
    std::string typed;       // "" keeps the text
    bool accept;
    std::string title;
    std::string after;  // the clause after
    std::vector<std::string> fields;
  };
  const std::vector<tCase> cases = {
      {"where unchanged",
       true,
       "ITEM.QTY > 1",
       "T",
       "",
       true,
       "Where Filter of View 'V_0'",
       "ITEM.QTY > 1",
       {"QTY n1 g0 o0 W", "CNAME n2 g0 o1"}},
      {"where changed",
       true,
       "ITEM.QTY > 1",
       "T",
       "ITEM.ITEM_ID > 7",
       true,
       "Where Filter of View 'V_1'",
       "ITEM.ITEM_ID > 7",
       {"ITEM_ID n0 g0 o0 W", "QTY n1 g0 o0", "CNAME n2 g0 o1"}},
      {"where kept out of the parse",
       true,
       "ITEM.QTY > 1",
       "F",
       "",
       true,
       "Where Filter of View 'V_2'",
       "ITEM.QTY > 1",
       {"QTY n1 g0 o0", "CNAME n2 g0 o1"}},
      {"where cancelled",
       true,
       "ITEM.QTY > 1",
       "T",
       "ITEM.ITEM_ID > 7",
       false,
       "Where Filter of View 'V_3'",
       "ITEM.QTY > 1",
       {"QTY n1 g0 o0", "CNAME n2 g0 o1"}},
      {"having unchanged",
       false,
       "SUM(ITEM.QTY) > 2",
       "T",
       "",
       true,
       "Having Clause of View 'V_4'",
       "SUM(ITEM.QTY) > 2",
       {"QTY n1 g0 o0", "CNAME n2 g0 o1"}},
      {"having changed",
       false,
       "",
       "T",
       "SUM(ITEM.QTY) > 2",
       true,
       "Having Clause of View 'V_5'",
       "SUM(ITEM.QTY) > 2",
       {"QTY n1 g0 o0 H", "CNAME n2 g0 o1"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    const int32_t viewId = AddPathView("V_" + std::to_string(&test - cases.data()));
    const char* field = test.where ? "WHERE" : "HAVING";
    if (!test.stored.empty()) PutView(viewId, field, test.stored);
    PutView(viewId, "PARSE_WHER", test.parseWhere);
    tLogicalViewsDialog& shown = Open(viewId, kItem);
    std::string before;
    tTextWindowScripts scripts({[&](tTextWindow& window) {
      before = window.GetText().Str();
      if (!test.typed.empty()) {
        window.ClearText();
        window.AppendText(test.typed.c_str());
      }
      if (!test.accept) window.SetResult(false);
      window.SendClose();
    }});
    click(test.where ? shown.GetWhereButton() : shown.GetHavingButton());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, test.title);
    EXPECT_EQ(before, test.stored);
    EXPECT_EQ(ViewText(viewId, field), test.after);
    EXPECT_EQ(field_lines(model.Get(), viewId), test.fields);
  }
}

// "<select command>": the UNION text in a picker window, stored when accepted and changed.
TEST_F(ViewDefinitionDialogTest, UnionEditorStoresAcceptedText) {
  struct tCase {
    const char* what;
    bool accept;
    std::string after;
  };
  for (const tCase& test :
       std::vector<tCase>{{"accepted", true, "SELECT QTY FROM ITEM"}, {"cancelled", false, "SELECT 1"}}) {
    SCOPED_TRACE(test.what);
    const int32_t viewId = AddPathView(std::string("V_") + test.what);
    PutView(viewId, "UNION", "SELECT 1");
    tLogicalViewsDialog& shown = Open(viewId, kItem);
    std::string before;
    tTextWindowScripts scripts({[&](tTextWindow& window) {
      before = window.GetText().Str();
      window.ClearText();
      window.AppendText("SELECT QTY FROM ITEM");
      if (!test.accept) window.SetResult(false);
      window.SendClose();
    }});
    click(shown.GetUnionButton());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, std::string("Union Clause of View 'V_") + test.what + "'");
    EXPECT_EQ(before, "SELECT 1");
    EXPECT_EQ(ViewText(viewId, "UNION"), test.after);
  }
}

// "<order columns>": a column that leaves the list loses its ORDER and, serving nothing else,
// goes; one added from the select columns takes its place and its sort direction. "<group
// columns>": a column picked through "Other columns..." that is not selected becomes a view
// field with NUMBER 0 and its GROUP.
TEST_F(ViewDefinitionDialogTest, OrderAndGroupListsWrittenAfterOk) {
  const int32_t viewId = AddPathView();
  // Ordered only: not selected, second in the ORDER BY list.
  AddColumn(viewId, {{"I_FIELD", view_model::id(view_model::kItemId)},
                     {"I_ENTITY", view_model::id(kItem)},
                     {"NAME", "ITEM_ID"},
                     {"ORDER", "2"}});
  ASSERT_EQ(field_lines(model.Get(), viewId),
            (std::vector<std::string>{"ITEM_ID n0 g0 o2", "QTY n1 g0 o0", "CNAME n2 g0 o1"}));
  tLogicalViewsDialog& shown = Open(viewId, kItem);
  std::vector<std::string> ordered;
  std::vector<std::string> offered;
  {
    tModalScripts scripts({[&](tDialog& shownDialog) {
      auto& order = static_cast<tOrderDialog&>(shownDialog);
      ordered = template_dialog_test::list_lines(order.GetOrderedList());
      offered = template_dialog_test::list_lines(order.GetViewList());
      template_dialog_test::select_line(order.GetOrderedList(), 2);
      click(order.GetRemoveButton());
      template_dialog_test::select_line(order.GetViewList(), 1);
      click(order.GetAddButton());
      click(order.GetDescendingBox());
      const std::string path = grab_path("view_order_columns.png");
      EXPECT_TRUE(win32_grab_window(order.GetHandle(), path.c_str()));
      order.OnOk(nullptr, 0);
    }});
    click(shown.GetOrderButton());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Order Columns of View 'V_ITEMS'");
  }
  EXPECT_EQ(ordered, (std::vector<std::string>{"CNAME", "ITEM.ITEM_ID"}));
  EXPECT_EQ(offered, (std::vector<std::string>{"QTY"}));
  EXPECT_EQ(field_lines(model.Get(), viewId),
            (std::vector<std::string>{"QTY n1 g0 o2 desc", "CNAME n2 g0 o1"}));
  EXPECT_EQ(dialogAgent->calls.back(), "ViewChanged " + std::to_string(viewId));

  {
    tModalScripts scripts({[&](tDialog& shownDialog) {
                             click(static_cast<tOrderDialog&>(shownDialog).GetOtherColumnsButton());
                             static_cast<tOrderDialog&>(shownDialog).OnOk(nullptr, 0);
                           },
                           [&](tDialog& shownDialog) {
                             auto& columns = static_cast<tAddFieldsDialog&>(shownDialog);
                             const std::vector<std::string> lines =
                                 template_dialog_test::list_lines(columns.GetColumnList());
                             const auto found = std::find(lines.begin(), lines.end(), "ITEM_ID");
                             ASSERT_NE(found, lines.end()) << ::testing::PrintToString(lines);
                             template_dialog_test::select_line(
                                 columns.GetColumnList(), static_cast<int32_t>(found - lines.begin()) + 1);
                             columns.OnOk(nullptr, 0);
                           }});
    click(shown.GetGroupButton());
    // The inner run ends first.
    ASSERT_EQ(scripts.Runs().size(), 2u);
    EXPECT_EQ(scripts.Runs()[1].caption, "Group Columns of View 'V_ITEMS'");
  }
  EXPECT_EQ(field_lines(model.Get(), viewId),
            (std::vector<std::string>{"ITEM_ID n0 g1 o0", "QTY n1 g0 o2 desc", "CNAME n2 g0 o1"}));
}

// A column taken into a list is named as every column the view stores: its field's name, made
// unique among the view's column names. A view on the orders selects their CUST_ID; the
// customer's CUST_ID reached over the path, taken into the select list, or into GROUP BY or ORDER
// BY through "Other columns...", gets a name of its own. A selected column taken into GROUP BY
// that way keeps its one record, which takes the GROUP number.
TEST_F(ViewDefinitionDialogTest, ColumnsTakenIntoAListGetUniqueNames) {
  tPath* toCustomer = StorePath(kOrders, kCustomer);
  ASSERT_NE(toCustomer, nullptr);
  const std::string alias = FarAlias(toCustomer, kOrders);
  enum tEditor { kSelect, kGroup, kOrder };
  struct tCase {
    const char* what;
    tEditor editor;
    std::string entity;  // the entity and path lines the column is picked from
    std::string path;
    std::vector<std::string> fields;
  };
  const std::vector<tCase> cases = {
      {"select list", kSelect, "CUSTOMER", alias, {"CUST_ID n1 g0 o0", "CUST_ID0 n2 g0 o0"}},
      {"group list", kGroup, "CUSTOMER", alias, {"CUST_ID0 n0 g1 o0", "CUST_ID n1 g0 o0"}},
      {"order list", kOrder, "CUSTOMER", alias, {"CUST_ID0 n0 g0 o1", "CUST_ID n1 g0 o0"}},
      {"selected column grouped", kGroup, "ORDERS", "This entity", {"CUST_ID n1 g1 o0"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    const int32_t viewId = AddView({{"V_NAME", "V_" + std::to_string(&test - cases.data())},
                                    {"I_ENTITY", view_model::id(kOrders)},
                                    {"AUTO_SQL", "T"}});
    AddColumn(viewId, {{"I_FIELD", view_model::id(view_model::kOrdCust)},
                       {"I_ENTITY", view_model::id(kOrders)},
                       {"NAME", "CUST_ID"},
                       {"NUMBER", "1"}});
    tLogicalViewsDialog& shown = Open(viewId, kOrders);
    const tModalScripts::tScript pick = view_dialog_test::pick_column(test.entity, test.path, "CUST_ID");
    if (test.editor == kSelect) {
      tModalScripts scripts({pick});
      click(shown.GetSelectButton());
      ASSERT_EQ(scripts.Runs().size(), 1u);
    } else {
      tModalScripts scripts({[](tDialog& order) {
                               click(static_cast<tOrderDialog&>(order).GetOtherColumnsButton());
                               static_cast<tOrderDialog&>(order).OnOk(nullptr, 0);
                             },
                             pick});
      click(test.editor == kGroup ? shown.GetGroupButton() : shown.GetOrderButton());
      ASSERT_EQ(scripts.Runs().size(), 2u);
    }
    EXPECT_EQ(field_lines(model.Get(), viewId), test.fields);
    if (test.fields.size() < 2) continue;
    // The customer's column, through the path (I_ENTITY 0 with a path).
    tRef<tVFieldsDescr> set(new tVFieldsDescr(model.Get(), nullptr, viewId));
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tVFieldDescr> field(static_cast<tVFieldDescr*>(set->GetItem(record)));
      if (std::string(field->GetName().Str()) != "CUST_ID0") continue;
      EXPECT_EQ(field_long(field.Get(), "I_FIELD"), view_model::kCustId);
      EXPECT_EQ(field_long(field.Get(), "I_PATH"), toCustomer->identifier);
      EXPECT_EQ(field_long(field.Get(), "I_ENTITY"), 0);
    }
  }
}

// A typed CREATE VIEW statement is compared with the generated statement put into that form by
// the model's VIEW / COMPARE_AUTO_GEN template (run with the view as current object and the
// statement as current text); without the template, with the statement as it comes.
class ViewCompareTemplateTest : public ViewDefinitionDialogTest {
 protected:
  void PrepareData() override {
    model_test::append_row(dataFolder + "/ddl",
                           {{"DBMS", "MYSQL 5"},
                            {"OBJECT", "VIEW"},
                            {"TYPE", "COMPARE_AUTO_GEN"},
                            {"ACTION", "0"},
                            {"CODE", "_echo \"CREATE VIEW V[_cur_object] AS [get_current_text]\""}});
  }
};

TEST_F(ViewCompareTemplateTest, CreateStatementComparedInTheTemplatesForm) {
  const int32_t viewId = AddPathView();
  const std::string generated = Statement(viewId, kViewSqlCreate);
  tLogicalViewsDialog& shown = Open(viewId, kItem);
  struct tCase {
    const char* what;
    std::string typed;
    bool differs;
  };
  const std::string created = "create view V" + std::to_string(viewId) + " as " + generated;
  for (const tCase& test :
       std::vector<tCase>{{"same", created, false}, {"other view", "CREATE VIEW V0 AS " + generated, true}}) {
    SCOPED_TRACE(test.what);
    std::string left;
    tModalScripts scripts({[&](tDialog& shownDialog) {
      auto& difference = static_cast<tViewDifferenceDialog&>(shownDialog);
      left = difference.GetDiffControl()->GetFirstPane()->GetText().Str();
      click(difference.GetCloseButton());
    }});
    EXPECT_EQ(shown.CompareSql(viewId, test.typed.c_str()), test.differs);
    ASSERT_EQ(scripts.Runs().size(), test.differs ? 1u : 0u);
    if (test.differs) {
      EXPECT_EQ(left.rfind("CREATE VIEW V" + std::to_string(viewId), 0), 0u) << left;
    }
  }
}

TEST_F(ViewDefinitionDialogTest, CreateStatementWithoutTemplateComparedAsItComes) {
  const int32_t viewId = AddPathView();
  const std::string generated = Statement(viewId, kViewSqlCreate);
  tLogicalViewsDialog& shown = Open(viewId, kItem);
  std::string left;
  tModalScripts scripts({[&](tDialog& shownDialog) {
    auto& difference = static_cast<tViewDifferenceDialog&>(shownDialog);
    left = difference.GetDiffControl()->GetFirstPane()->GetText().Str();
    click(difference.GetCloseButton());
  }});
  EXPECT_TRUE(shown.CompareSql(viewId, ("CREATE VIEW V AS " + generated).c_str()));
  EXPECT_EQ(left.find("CREATE"), std::string::npos) << left;
}

// ---- The switch to automatic SQL through the view parser ----

// The parser control registered and the shipped grammar in the program folder (the scratch data
// folder, as DALVO_HOME names it).
class ViewAutoSqlTest : public ViewDefinitionDialogTest {
 protected:
  void SetUp() override {
    ViewDefinitionDialogTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(programFolder.Use(dataFolder), "");
  }
  int32_t AddTypedView(const std::string& name, const std::string& sql) {
    return AddView(
        {{"V_NAME", name}, {"I_ENTITY", std::to_string(kCustomer)}, {"AUTO_SQL", "F"}, {"SQL", sql}});
  }

  view_model::tParserProgramFolder programFolder;
};

// Ticking "Auto SQL" on a typed view: a statement that parses becomes the view's definition and
// is kept as PREV_SQL; the difference dialog opens only when the generated statement really
// differs; one that does not parse is refused with the warning and changes nothing.
TEST_F(ViewAutoSqlTest, TypedStatementSwitchedToAutomatic) {
  struct tCase {
    const char* what;
    std::string typed;
    bool parses;
    bool differs;  // the difference dialog opened
    int32_t fields;
  };
  const std::vector<tCase> cases = {
      {"same statement", "SELECT CUSTOMER.CNAME FROM CUSTOMER", true, false, 1},
      {"unqualified column", "SELECT CNAME, CUST_ID FROM CUSTOMER", true, true, 2},
      {"not a statement", "SELECT FROM WHERE", false, false, 0},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string name = "V_T" + std::to_string(&test - cases.data());
    const int32_t viewId = AddTypedView(name, test.typed);
    PutView(viewId, "PREV_SQL", "SELECT OLD");
    tLogicalViewsDialog& shown = Open(viewId, kCustomer);
    view->boxes.clear();
    std::string left;
    std::string right;
    tModalScripts scripts({[&](tDialog& shownDialog) {
      auto& difference = static_cast<tViewDifferenceDialog&>(shownDialog);
      left = difference.GetDiffControl()->GetFirstPane()->GetText().Str();
      right = difference.GetDiffControl()->GetSecondPane()->GetText().Str();
      pump();
      const std::string path = grab_path("view_difference_after_parse.png");
      EXPECT_TRUE(win32_grab_window(difference.GetHandle(), path.c_str()));
      click(difference.GetCloseButton());
    }});
    Toggle(shown.GetAutoSqlBox());
    EXPECT_EQ(scripts.Runs().size(), test.differs ? 1u : 0u);
    EXPECT_EQ(ViewText(viewId, "AUTO_SQL"), test.parses ? "T" : "F");
    EXPECT_EQ(ViewText(viewId, "SQL"), test.typed);
    EXPECT_EQ(ViewText(viewId, "PREV_SQL"), test.parses ? test.typed : "SELECT OLD");
    EXPECT_EQ(FieldCount(viewId), test.fields);
    EXPECT_EQ(shown.GetAutoSqlBox()->GetCheck(), test.parses);
    EXPECT_EQ(enabled(shown.GetCompareButton()), test.parses);
    if (!test.parses) {
      // The reason comes with the name.
      ASSERT_EQ(view->boxes.size(), 1u);
      EXPECT_EQ(
          view->boxes.front().rfind("Cannot parse View: " + name + "\nSyntax error at line 1, column 8", 0),
          0u)
          << view->boxes.front();
      continue;
    }
    EXPECT_TRUE(view->boxes.empty());
    if (test.differs) {
      EXPECT_NE(left.find("`CUSTOMER`.`CNAME`"), std::string::npos) << left;
      EXPECT_NE(right.find("CUST_ID"), std::string::npos) << right;
      EXPECT_EQ(right.find('`'), std::string::npos) << right;
    }
    // The generated statement is the definition's: the typed columns, qualified.
    EXPECT_NE(Statement(viewId).find("`CUSTOMER`.`CNAME`"), std::string::npos) << Statement(viewId);
  }
}

// In a Visual FoxPro model the switch ends with a run of the remote-view builder: one argument
// with the working folder, the view's identifier and the container's path; a builder that is
// missing or fails is reported, never taken for success, and the model's tables are open again
// with the dialog's entity taken anew.
class ViewRemoteBuilderTest : public ViewAutoSqlTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
};

// A model that is not an SQL model has no remote-view group, whatever the setting says.
TEST_F(ViewRemoteBuilderTest, NoRemoteGroupOutsideSqlModels) {
  SetVfpViews(true);
  tLogicalViewsDialog& shown =
      Open(AddTypedView("V_LOCAL", "SELECT CUSTOMER.CNAME FROM CUSTOMER"), kCustomer);
  EXPECT_FALSE(shown.IsRemoteViewsShown());
  EXPECT_EQ(shown.GetRemoteBox(), nullptr);
  RECT client{};
  GetClientRect(shown.GetHandle(), &client);
  EXPECT_NEAR(
      client.bottom - client.top,
      shown.DialogUnitsToPixelsY(tLogicalViewsDialog::kHeight - tLogicalViewsDialog::kRemoteGroupHeight), 2);
}

TEST_F(ViewRemoteBuilderTest, BuilderRunsAfterTheSwitchAndReportsFailure) {
  struct tCase {
    const char* what;
    const char* script;  // the stand-in builder's shell script; null: none installed
    int32_t answer;      // the restore question's button
    std::string box;     // the start of the message shown
  };
  const std::vector<tCase> cases = {
      {"missing", nullptr, 0, "dv_views is not installed"},
      {"fails", "exit 3", 7, "dv_views ended with exit code 3"},
      {"succeeds", "exit 0", 0, ""},
  };
  const std::string builder = dataFolder + "/dv_views";
  const std::string arguments = (temp / "builder_arguments.txt");
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    std::filesystem::remove(builder);
    std::filesystem::remove(arguments);
    if (test.script != nullptr) {
      std::ofstream(builder) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << arguments << "'\n"
                             << test.script << "\n";
      std::filesystem::permissions(builder, std::filesystem::perms::owner_all);
    }
    const std::string name = "V_B" + std::to_string(&test - cases.data());
    const int32_t viewId = AddTypedView(name, "SELECT CUSTOMER.CNAME FROM CUSTOMER");
    tLogicalViewsDialog& shown = Open(viewId, kCustomer);
    view->boxes.clear();
    view->answers = {test.answer};
    dialogAgent->calls.clear();
    tModalScripts scripts({[](tDialog& shownDialog) { shownDialog.SendClose(); }});
    Toggle(shown.GetAutoSqlBox());
    EXPECT_EQ(ViewText(viewId, "AUTO_SQL"), "T");
    ASSERT_EQ(view->boxes.size(), test.box.empty() ? 0u : 1u);
    if (!test.box.empty()) {
      EXPECT_EQ(view->boxes[0].substr(0, test.box.size()), test.box) << view->boxes[0];
    }
    EXPECT_EQ(dialogAgent->calls.front(), "CloseBrowsers");
    // The tables are open: the view reads back, and the dialog holds its entity again.
    EXPECT_EQ(ViewText(viewId, "V_NAME"), name);
    ASSERT_NE(shown.GetEntity(), nullptr);
    EXPECT_EQ(field_long(shown.GetEntity(), "IDENTIFIER"), kCustomer);
    if (test.script == nullptr) continue;
    std::ifstream in(arguments);
    std::string count;
    std::string switches;
    std::getline(in, count);
    std::getline(in, switches);
    EXPECT_EQ(count, "1");
    // The model's own container, made with the model, has no location of its own.
    EXPECT_EQ(switches, "/M=" + std::string(dialogAgent->GetWorkFolder().Str()) +
                            " /ID=" + std::to_string(viewId) + " /CDB=Shop");
  }
}

}  // namespace
