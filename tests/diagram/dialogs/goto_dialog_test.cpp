// "Go To" offscreen on a real model: the object list (entities by title or name, views, diagrams,
// each group in case-insensitive order, blank diagram names and missing records left out), the
// diagram list with the current diagram preselected, "Show Titles" keeping the selected object,
// and the choice after OK.

#include "diagram/dialogs/goto_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/notices/obj_key.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "tests/diagram/dialogs/dialog_window_support.h"
#include "tests/support/installed_model.h"
#include "tests/support/model_rows.h"

namespace goto_dialog_test {

namespace {

using namespace dialog_test;

class tModelEnvironment : public installed_model::tInstalledModelEnvironment {
 public:
  using tInstalledModelEnvironment::CreateModel;
  using tInstalledModelEnvironment::SetUp;
  using tInstalledModelEnvironment::TearDown;
  void TestBody() override {}
  tDataModel* Model() const { return model.Get(); }
  void Add(int32_t table, const model_rows::tValues& values) {
    model_rows::add_row(model->GetDataDict()->GetTable(table)->GetDescr(), values);
  }
};

int32_t key(int32_t kind, int32_t number) {
  return tObjKey(kind, number).GetValue();
}

class GotoDialogTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    environment.SetUp();
    environment.CreateModel("Orders");
    environment.Add(model_rows::kEnt, {{"IDENTIFIER", "1"}, {"NAME", "ORDERS"}, {"TITLE", "Orders"}});
    environment.Add(model_rows::kEnt, {{"IDENTIFIER", "2"}, {"NAME", "ITEMS"}, {"TITLE", "zz items"}});
    environment.Add(model_rows::kEnt, {{"IDENTIFIER", "3"}, {"NAME", "customer"}, {"TITLE", "Buyers"}});
    environment.Add(model_rows::kVew, {{"IDENTIFIER", "700"}, {"V_NAME", "CURRENT"}});
    DialogWindowTest::SetUp();
    agent->model = environment.Model();
    for (const char* name : {"--Main--", "Sales", " "}) agent->AddDiagram(name);
    MakeDiagram("Sales", "Sales");
    const int32_t sales = agent->views->GetSubmodelNumber(tStr("Sales"));
    const int32_t blank = agent->views->GetSubmodelNumber(tStr(" "));
    objects = {
        {1, key(1, 1), {"--Main--"}},
        {1, key(1, 2), {"Sales", "--Main--"}},
        {1, key(1, 3), {"--Main--", "Sales", "archive"}},
        {1, key(1, 9), {"--Main--"}},  // no such entity
        {5, key(5, sales), {"--Main--"}},
        {5, key(5, blank), {"--Main--"}},
        {6, key(6, 700), {"Sales"}},
    };
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    DialogWindowTest::TearDown();
    environment.TearDown();
  }
  tGotoDialog& Open() {
    dialog.Reset(new tGotoDialog(nullptr, objects, environment.Model(), diagram.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  static std::vector<std::string> Items(tListBox* list) {
    std::vector<std::string> items;
    for (int32_t position = 1; position <= list->GetCount(); ++position)
      items.emplace_back(list->GetItemText(position).Str());
    return items;
  }
  std::string Selected(tListBox* list) { return list->GetItemText(list->GetSelection()).Str(); }

  tModelEnvironment environment;
  tGotoObjects objects;
  tRef<tGotoDialog> dialog;
};

TEST_F(GotoDialogTest, TheWindowListsObjectsByGroupAndTheirDiagrams) {
  tGotoDialog& shown = Open();
  const std::vector<std::string> texts = check_dialog_window(shown, 269, 167, "&OK", "goto_dialog");
  EXPECT_EQ(text_of(shown.GetHandle()), "Go To");
  for (const char* text : {"Object", "Found in Diagram", "Show Titles", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  EXPECT_EQ(Items(shown.GetObjectList()),
            (std::vector<std::string>{"Buyers", "Orders", "zz items", "CURRENT (V)", "Sales (D)"}));
  EXPECT_TRUE(shown.GetTitlesBox()->GetCheck());
  EXPECT_EQ(shown.GetObjectList()->GetSelection(), 1);
  // Buyers stands on three diagrams; the current one, Sales, is preselected.
  EXPECT_EQ(Items(shown.GetDiagramList()), (std::vector<std::string>{"--Main--", "archive", "Sales"}));
  EXPECT_EQ(Selected(shown.GetDiagramList()), "Sales");
  select_item(&shown, shown.GetObjectList(), 2);  // Orders: only on --Main--
  EXPECT_EQ(Items(shown.GetDiagramList()), (std::vector<std::string>{"--Main--"}));
  EXPECT_EQ(Selected(shown.GetDiagramList()), "--Main--");
}

TEST_F(GotoDialogTest, ShowTitlesOffListsNamesAndKeepsTheSelectedObject) {
  Open();
  select_item(dialog.Get(), dialog->GetObjectList(), 3);  // zz items
  click(dialog->GetTitlesBox());
  EXPECT_EQ(Items(dialog->GetObjectList()),
            (std::vector<std::string>{"customer", "ITEMS", "ORDERS", "CURRENT (V)", "Sales (D)"}));
  EXPECT_EQ(Selected(dialog->GetObjectList()), "ITEMS");
  EXPECT_EQ(Items(dialog->GetDiagramList()), (std::vector<std::string>{"--Main--", "Sales"}));
  click(dialog->GetTitlesBox());
  EXPECT_EQ(Selected(dialog->GetObjectList()), "zz items");
}

TEST_F(GotoDialogTest, OkGivesTheObjectAndTheDiagramOrNoChoice) {
  Open();
  select_item(dialog.Get(), dialog->GetObjectList(), 4);  // CURRENT (V)
  tString name;
  EXPECT_EQ(dialog->GetChoice(name), key(6, 700));
  EXPECT_STREQ(name.Str(), "Sales");
  dialog->GetDiagramList()->SetSelection(0);
  tString none("kept");
  EXPECT_EQ(dialog->GetChoice(none), 0);
  EXPECT_STREQ(none.Str(), "kept");
}

TEST_F(GotoDialogTest, AnEmptyIndexShowsNothingAndGivesNoChoice) {
  objects.clear();
  Open();
  EXPECT_EQ(dialog->GetObjectList()->GetCount(), 0);
  EXPECT_EQ(dialog->GetDiagramList()->GetCount(), 0);
  tString name;
  EXPECT_EQ(dialog->GetChoice(name), 0);
}

}  // namespace

}  // namespace goto_dialog_test
