// The "Create / Drop Objects From DataBase" dialog offscreen: its layout and defaults, the
// action and apply-to controls, the object picker answered by script, saving the set on Close,
// Submit of a missing file and the connect question; grabbed to PNG.

#include "codegen/ddl/dialog/create_database_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_command_dialogs.h"
#include "codegen/ddl/crdb_set.h"
#include "codegen/ddl/dialog/create_drop_command.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/select_dialog.h"
#include "model/data_model.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/support/test_paths.h"

namespace create_database_dialog_test {

namespace {

void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

void click(tWindow* control) {
  SendMessageA(control->GetHandle(), BM_CLICK, 0, 0);
  pump();
}

class CreateDatabaseDialogTest : public ddl_test::tGeneratorTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    AddEntity(101, "ORDERS");
    AddEntity(102, "CUSTOMER");
    AddEntity(103, "ARTICLE");
    AddRow(model_rows::kTrg, {{"IDENTIFIER", "91"}, {"I_ENTITY", "102"}, {"NAME", "TR1"}, {"EVENT", "AI"}});
    AddRow(model_rows::kTrg, {{"IDENTIFIER", "92"}, {"I_ENTITY", "101"}, {"NAME", "TR2"}, {"EVENT", "AU"}});
    model->PutSetting("SQL_S_FILE", "scripts/@MODEL@.sql");
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    set_create_database_services({});
    tGeneratorTest::TearDown();
  }
  tCreateDatabaseDialog& Open() {
    dialog.Reset(new tCreateDatabaseDialog(nullptr, model.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    tListBox* list = dialog->GetKindList();
    for (int32_t position = 1; position <= list->GetCount(); ++position)
      lines.emplace_back(list->GetItemText(position).Str());
    return lines;
  }
  void Select(int32_t position) {
    tListBox* list = dialog->GetKindList();
    list->SetSelection(position);
    SendMessageA(dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    pump();
  }
  static bool Enabled(tWindow* control) { return IsWindowEnabled(control->GetHandle()) != 0; }
  static std::string Grab(tWindow* window, const std::string& name) {
    const std::string path = std::string(DDL_DIALOG_GRAB_FOLDER) + "/" + name + ".png";
    EXPECT_TRUE(win32_grab_window(window->GetHandle(), path.c_str()));
    return path;
  }

  tRef<tCreateDatabaseDialog> dialog;
};

TEST_F(CreateDatabaseDialogTest, LayoutAndDefaults) {
  tCreateDatabaseDialog& shown = Open();
  // MYSQL 5: entities, triggers, views and procedures, every one "Create" for all objects.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Entities\tCreate\tAll", "Triggers\tCreate\tAll",
                                               "Views\tCreate\tAll", "Procedures\tCreate\tAll"}));
  RECT client{};
  GetClientRect(shown.GetHandle(), &client);
  const tRect units = shown.DialogUnitsToArea(0, 0, 236, 187);
  EXPECT_NEAR(client.right - client.left, units.width, 2);
  EXPECT_NEAR(client.bottom - client.top, units.height, 2);
  char caption[128] = {};
  GetWindowTextA(shown.GetHandle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Create / Drop Objects From DataBase");
  EXPECT_EQ(shown.GetKindList()->GetSelection(), 1);
  EXPECT_TRUE(shown.GetAllButton()->GetCheck());
  EXPECT_FALSE(shown.GetListButton()->GetCheck());
  EXPECT_FALSE(Enabled(shown.GetChooseButton()));
  EXPECT_TRUE(shown.GetCreateBox()->GetCheck());
  EXPECT_FALSE(shown.GetDropBox()->GetCheck());
  EXPECT_FALSE(shown.GetTargetBox()->GetCheck());                        // no open connection
  EXPECT_STREQ(shown.GetScriptFileName().Str(), "scripts/@MODEL@.sql");  // no macro expanded

  const QImage image(QString::fromStdString(Grab(&shown, "create_database_dialog")));
  ASSERT_FALSE(image.isNull());
  // The list (left of x = 162 units) shows text: dark pixels on its light ground.
  const tRect list = shown.DialogUnitsToArea(7, 7, 155, 95);
  int dark = 0;
  for (int y = list.y; y < list.y + list.height && y < image.height(); ++y)
    for (int x = list.x; x < list.x + list.width && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 200);
  // The column titles: dark pixels in the header strip over each column.
  const int32_t second = shown.DialogUnitsToArea(0, 0, 13 * 4, 8).width;
  auto titleInk = [&](int left, int right) {
    int count = 0;
    for (int y = list.y + 2; y < list.y + 14; ++y)
      for (int x = list.x + left; x < list.x + right; ++x) count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return count;
  };
  EXPECT_GT(titleInk(2, second - 4), 20);
  EXPECT_GT(titleInk(second + 2, second + 40), 20);
}

TEST_F(CreateDatabaseDialogTest, ActionAndApplyToChangeTheLine) {
  tCreateDatabaseDialog& shown = Open();
  Select(2);
  click(shown.GetDropBox());
  EXPECT_EQ(Lines()[1], "Triggers\tDrop and Create\tAll");
  click(shown.GetCreateBox());
  EXPECT_EQ(Lines()[1], "Triggers\tDrop\tAll");
  click(shown.GetDropBox());
  EXPECT_EQ(Lines()[1], "Triggers\tNothing\tAll");
  click(shown.GetListButton());
  EXPECT_EQ(Lines()[1], "Triggers\tNothing\tNone");
  EXPECT_TRUE(Enabled(shown.GetChooseButton()));
  EXPECT_TRUE(shown.GetListButton()->GetCheck());
  EXPECT_EQ(shown.GetKindList()->GetSelection(), 2);
  click(shown.GetAllButton());
  EXPECT_EQ(Lines()[1], "Triggers\tNothing\tAll");
  EXPECT_FALSE(Enabled(shown.GetChooseButton()));
}

TEST_F(CreateDatabaseDialogTest, ThePickerChoosesObjects) {
  tCreateDatabaseDialog& shown = Open();
  std::vector<std::string> offered;
  std::vector<bool> preselected;
  auto pick = [&](std::vector<int32_t> positions, bool accept) {
    return [&offered, &preselected, positions, accept](tDialog& opened) {
      auto& picker = static_cast<tSelectDialog&>(opened);
      offered.clear();
      preselected.clear();
      for (int32_t position = 1; position <= picker.GetItemCount(); ++position) {
        offered.emplace_back(picker.GetItemText(position).Str());
        preselected.push_back(picker.IsSelected(position));
        picker.SetSelected(position, false);
      }
      for (const int32_t position : positions) picker.SetSelected(position, true);
      if (accept) {
        picker.SetResult(1);
        picker.Accept();
      } else {
        picker.SendClose();
      }
    };
  };
  Select(1);
  click(shown.GetListButton());  // "None": the picker offers nothing chosen
  {
    tModalScripts scripts({pick({1, 3}, true)});
    click(shown.GetChooseButton());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Select Entities");
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"ARTICLE", "CUSTOMER", "ORDERS"}));  // sorted
  EXPECT_EQ(preselected, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Lines()[0], "Entities\tCreate\t2");
  tNumList* ids = shown.GetSet()->GetIdsAt(1);
  ASSERT_EQ(ids->Count(), 2);
  EXPECT_EQ(ids->Get(0), 101);  // in the table's order
  EXPECT_EQ(ids->Get(1), 103);
  // Cancel leaves the line; none chosen gives "None".
  {
    tModalScripts scripts({pick({2}, false)});
    click(shown.GetChooseButton());
  }
  EXPECT_EQ(preselected, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Lines()[0], "Entities\tCreate\t2");
  {
    tModalScripts scripts({pick({}, true)});
    click(shown.GetChooseButton());
  }
  EXPECT_EQ(Lines()[0], "Entities\tCreate\tNone");
  // A trigger shows with its entity; a kind for all objects starts with every item selected.
  Select(2);
  click(shown.GetListButton());
  click(shown.GetAllButton());
  shown.GetSet()->SetIdsAt(2, tNumList());
  {
    tModalScripts scripts({pick({1}, true)});
    click(shown.GetListButton());
    shown.GetSet()->SetIdsAt(2, tNumList());
    click(shown.GetChooseButton());
  }
  // The typed triggers and the integrity triggers each entity was given when it was made.
  std::vector<std::string> triggers;
  for (const std::string entity : {"ARTICLE", "CUSTOMER", "ORDERS"}) {
    if (entity == "CUSTOMER") triggers.push_back("CUSTOMER.TR1");
    if (entity == "ORDERS") triggers.push_back("ORDERS.TR2");
    for (const char* event : {"AD", "AI", "AU", "BD", "BI", "BU"})
      triggers.push_back(entity + ".T_" + event + "_" + entity);
  }
  EXPECT_EQ(offered, triggers);
  EXPECT_EQ(preselected, std::vector<bool>(triggers.size(), true));
  EXPECT_EQ(Lines()[1], "Triggers\tCreate\t1");
}

TEST_F(CreateDatabaseDialogTest, CloseSavesTheSetOnlyAfterAChange) {
  model->PutSetting("CRDB_SAVE", "kept");
  Open();
  dialog->OnCloseButton(nullptr, 0);
  EXPECT_EQ(model->GetSetting("CRDB_SAVE"), tStr("kept"));  // nothing changed: nothing written
  dialog->Kill();
  Open();
  Select(3);
  click(dialog->GetCreateBox());  // Views: nothing
  dialog->OnCloseButton(nullptr, 0);
  EXPECT_EQ(model->GetSetting("CRDB_SAVE"), tStr("-4|0|1|0|2|1|0|3|0|0|4|1|0|"));
  // The next opening of another model object shows the saved set.
  dialog->Kill();
  model->CrDBSet.Reset(nullptr);
  Open();
  EXPECT_EQ(Lines()[2], "Views\tNothing\tAll");
}

TEST_F(CreateDatabaseDialogTest, SubmitAndTheConnectQuestion) {
  Open();
  SetWindowTextA(dialog->GetScriptEdit()->GetHandle(), (temp / "missing.sql").c_str());
  {
    tScriptedMessageBoxes answers;
    dialog->SubmitScript();
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "File " + std::string(temp / "missing.sql") + " does not exist");
  }
  // No to the question clears the box; Yes with a failing connect step too.
  int connects = 0;
  set_create_database_services(
      {[&](tDataModel*, const tStr&) { return ++connects, false; }, nullptr, nullptr});
  for (const int32_t answer : {IDNO, IDYES}) {
    tScriptedMessageBoxes answers({answer});
    click(dialog->GetTargetBox());
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "Connect to the DataBase in order to check objects' existence ?");
    EXPECT_FALSE(dialog->GetTargetBox()->GetCheck());
  }
  EXPECT_EQ(connects, 1);
}

// The agent's create/drop command runs this dialog past the integrity gate and keeps the script
// file it ended with as the model's SQL_S_FILE.
TEST_F(CreateDatabaseDialogTest, TheAgentsCommandKeepsTheDialogsScriptFile) {
  install_create_drop_command();
  tRef<tModelAgent> scripted(new tModelAgent);
  ASSERT_TRUE(scripted->CreateModel("Scripted", ModelFolder("Scripted").c_str(), false, "ORACLE"));
  scripted->GetModel()->PutSetting("SQL_S_FILE", tString("OLD.SQL"));
  std::string shownScript;
  tModalScripts scripts({[&](tDialog& shown) {
    auto& running = static_cast<tCreateDatabaseDialog&>(shown);
    shownScript = running.GetScriptFileName().Str();
    SetWindowTextA(running.GetScriptEdit()->GetHandle(), "NEW.SQL");
    running.OnCloseButton(nullptr, 0);
  }});
  scripted->CreateDropObjects();
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Create / Drop Objects From DataBase");
  EXPECT_EQ(shownScript, "OLD.SQL");
  EXPECT_EQ(std::string(scripted->GetModel()->GetSetting("SQL_S_FILE").Str()), "NEW.SQL");
  scripted->GetModel()->Close();
  model_command_dialogs() = tModelCommandDialogs();
}

}  // namespace

}  // namespace create_database_dialog_test
