// The "Copy Data" dialog offscreen over the data sources of the test's odbc.ini: its layout,
// texts and grab; the two boxes filled with every data source and preselected from the model's
// P_SOURCE and CONNECT; what the connection dialog is offered on each side, the source's
// password kept out of the model, "Connect..." / "Connected" following the connections, a second
// connect closing the first; OK refused until both sides are connected; All / List /
// "Select..." and the entity list they leave in the model (-1 ending a chosen list).

#include "odbc/data/dialog/copy_data_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "agents/data_copy_install.h"
#include "agents/model_command_dialogs.h"
#include "gui/combo_box.h"
#include "gui/select_dialog.h"
#include "gui/text/message_box.h"
#include "gui/text_check_dialog.h"
#include "gui/text_window.h"
#include "gui/tool_bar.h"
#include "odbc/data/copy_session.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_host.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/support/folder_bytes.h"

namespace copy_data_dialog_test {

namespace {

using namespace reverse_dialog_test;

std::string item_text(HWND dialog, int id) {
  char text[512] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::string selected_source(HWND dialog) {
  const HWND list = GetDlgItem(dialog, tOdbcConnectDialog::kSourceList);
  const LRESULT at = SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (at < 0) return "";
  char text[256] = {};
  SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
  return text;
}

std::vector<std::string> box_lines(tComboBox* box) {
  std::vector<std::string> lines;
  for (int32_t line = 1; line <= box->GetCount(); ++line) lines.emplace_back(box->GetItemText(line).Str());
  return lines;
}

std::string box_text(tComboBox* box) {
  return box->GetSelection() > 0 ? box->GetItemText(box->GetSelection()).Str() : "";
}

// What the connection dialog offered when it opened, and what the user typed into it.
struct tOffered {
  std::string source;
  std::string user;
  std::string password;
  bool earlierStillOpen = false;  // the side's earlier connection was still open
};

class CopyDataDialogTest : public tReverseDialogTest {
 protected:
  void SetUp() override {
    SetUpDialogs("MYSQL 5");
    if (HasFatalFailure()) return;
    tRunPasswords::ForgetAll();
    tCopyDataDialog::ForgetSourcePasswords();
    savedDialogs = model_command_dialogs();
    previousAsk = copy_ask();
    previousStep = set_copy_connect_step(nullptr);
    install_data_copy();  // the program's connection step, its dialog answered below
    previousRun =
        set_copy_connect_dialog_run([this](tOdbcConnectDialog& connect) { return Answer(connect); });
  }
  void TearDown() override {
    set_copy_connect_dialog_run(previousRun);
    set_copy_connect_step(previousStep);
    set_copy_ask(previousAsk);
    model_command_dialogs() = savedDialogs;
    tCopyDataDialog::ForgetSourcePasswords();
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    tRunPasswords::ForgetAll();
    tReverseDialogTest::TearDown();
  }
  tCopyDataDialog& Open() {
    if (dialog) dialog->Kill();
    dialog.Reset(new tCopyDataDialog(nullptr, model.Get(), odbc.Get()));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  // The connection dialog as the user answers it: the offer noted, the source chosen and the
  // server's login typed (the maria and pg sources need one).
  INT_PTR Answer(tOdbcConnectDialog& connect) {
    const HWND window = connect.Create();
    tOffered offer{selected_source(window), item_text(window, tOdbcConnectDialog::kUser),
                   item_text(window, tOdbcConnectDialog::kPassword),
                   !earlier.empty() && odbc->IsConnected(earlier.c_str())};
    offers.push_back(offer);
    if (!choose.empty()) {
      const HWND list = GetDlgItem(window, tOdbcConnectDialog::kSourceList);
      const LRESULT at = SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(choose.c_str()));
      SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    const std::string source = selected_source(window);
    for (const odbc_servers::tServer* server : {&Servers().Maria(), &Servers().Postgres()})
      if (server->dsn == source) {
        SetDlgItemTextA(window, tOdbcConnectDialog::kUser, server->user.c_str());
        SetDlgItemTextA(window, tOdbcConnectDialog::kPassword, server->password.c_str());
      }
    connect.Accept();
    return IDOK;
  }
  bool Enabled(tWindow* control) { return enabled(control); }
  // A data source chosen in a box as the user does it: the box tells its parent of the change.
  static void ChooseInBox(tComboBox* box, const std::string& text) {
    box->SetSelection(box->FindString(text.c_str(), 0, false));
    SendMessageA(GetParent(box->GetHandle()), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(box->GetHandle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box->GetHandle()));
    pump();
  }
  std::string Sqlite() { return Servers().Sqlite().dsn; }
  std::string Maria() { return Servers().Maria().dsn; }
  std::string Postgres() { return Servers().Postgres().dsn; }

  tRef<tCopyDataDialog> dialog;
  tConnectDialogRun previousRun;
  tCopyConnectStep previousStep;
  tCopyAsk* previousAsk = nullptr;
  tModelCommandDialogs savedDialogs;
  std::vector<tOffered> offers;
  std::string choose;   // the source the user picks in the connection dialog ("" keeps the offer)
  std::string earlier;  // the connection that must be closed when the dialog opens
};

TEST_F(CopyDataDialogTest, TheLayoutTextsAndAGrab) {
  model->PutSetting("P_SOURCE", (" " + Sqlite() + " ").c_str());
  model->PutSetting("CONNECT", Maria().c_str());
  tCopyDataDialog& shown = Open();
  EXPECT_EQ(layout_problems(shown), std::vector<std::string>{});
  grab(&shown, "copy_data_dialog");
  char title[64] = {};
  GetWindowTextA(shown.GetHandle(), title, sizeof title);
  EXPECT_STREQ(title, "Copy Data");

  // Every data source of the machine in both boxes; the model's source and target chosen.
  tRef<tStringList> sources(odbc->GetDataSources(""));
  std::vector<std::string> expected;
  for (int32_t position = 1; position <= sources->Count(); ++position)
    expected.emplace_back(sources->At(position)->Str());
  ASSERT_GE(expected.size(), 3u);
  EXPECT_EQ(box_lines(shown.GetSourceBox()), expected);
  EXPECT_EQ(box_lines(shown.GetTargetBox()), expected);
  EXPECT_EQ(box_text(shown.GetSourceBox()), Sqlite());
  EXPECT_EQ(box_text(shown.GetTargetBox()), Maria());

  // Nothing connected, no entity list: Connect... on both sides, All ticked, Select... greyed,
  // every constraint box unticked.
  for (const bool source : {true, false}) {
    EXPECT_TRUE(Enabled(shown.GetConnectButton(source)));
    EXPECT_FALSE(Enabled(shown.GetConnectedButton(source)));
  }
  EXPECT_TRUE(shown.GetAllButton()->GetCheck());
  EXPECT_FALSE(shown.GetListButton()->GetCheck());
  EXPECT_FALSE(Enabled(shown.GetSelectButton()));
  bool pk = true, ak = true, fk = true, check = true;
  shown.GetConstraintChoices(pk, ak, fk, check);
  EXPECT_FALSE(pk || ak || fk || check);

  // The places of the layout, in dialog units.
  const struct {
    tWindow* control;
    tRect units;
  } places[] = {
      {shown.GetSourceBox(), {14, 18, 122, 10}},
      {shown.GetConnectButton(true), {143, 18, 50, 14}},
      {shown.GetConnectedButton(true), {197, 18, 50, 14}},
      {shown.GetTargetBox(), {14, 57, 122, 10}},
      {shown.GetConnectButton(false), {143, 57, 50, 14}},
      {shown.GetConnectedButton(false), {197, 57, 50, 14}},
      {shown.GetConstraintBox(0), {12, 98, 25, 10}},
      {shown.GetConstraintBox(3), {87, 98, 36, 10}},
      {shown.GetAllButton(), {139, 98, 23, 10}},
      {shown.GetListButton(), {163, 98, 28, 10}},
      {shown.GetSelectButton(), {197, 96, 50, 14}},
  };
  for (const auto& place : places) {
    const RECT drawn = layout_detail::area_in(shown.GetHandle(), place.control->GetHandle());
    const tRect wanted =
        shown.DialogUnitsToArea(place.units.x, place.units.y, place.units.width, place.units.height);
    char text[64] = {};
    GetWindowTextA(place.control->GetHandle(), text, sizeof text);
    EXPECT_NEAR(drawn.left, wanted.x, 2) << text;
    EXPECT_NEAR(drawn.top, wanted.y, 2) << text;
    EXPECT_NEAR(drawn.right - drawn.left, wanted.width, 2) << text;
  }
}

// What each side's connection dialog is offered, and what a connection leaves in the model: the
// source's P_SOURCE and P_USER, never its password; the target becomes the model's connection.
TEST_F(CopyDataDialogTest, ConnectingOffersTheModelsSettingsAndKeepsThePasswordOut) {
  if (!Servers().Maria().Ready() || !Servers().Sqlite().Ready() || !Servers().Postgres().Ready())
    GTEST_SKIP() << "servers missing";
  model->PutSetting("P_SOURCE", Maria().c_str());
  model->PutSetting("P_USER", "someone");
  model->PutSetting("P_PASSWORD", "older-pw");  // as an older model holds it
  model->PutSetting("CONNECT", Postgres().c_str());
  tCopyDataDialog& shown = Open();

  // The source box shows P_SOURCE: P_USER and the older password are offered.
  click(shown.GetConnectButton(true));
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].source, Maria());
  EXPECT_EQ(offers[0].user, "someone");
  EXPECT_EQ(offers[0].password, "older-pw");
  ASSERT_TRUE(odbc->IsConnected(Maria().c_str())) << odbc->LastError.Str();
  EXPECT_FALSE(Enabled(shown.GetConnectButton(true)));
  EXPECT_TRUE(Enabled(shown.GetConnectedButton(true)));
  EXPECT_EQ(std::string(model->GetSetting("P_USER").Str()), Servers().Maria().user);
  EXPECT_EQ(std::string(model->GetSetting("P_PASSWORD").Str()), "");
  ASSERT_TRUE(model->Commit());
  EXPECT_EQ(folder_bytes(model->GetFolder().Str()).find(Servers().Maria().password), std::string::npos);

  // Closed and connected again: the password kept for this run is offered now.
  click(shown.GetConnectedButton(true));
  EXPECT_FALSE(odbc->IsConnected(Maria().c_str()));
  EXPECT_TRUE(Enabled(shown.GetConnectButton(true)));
  click(shown.GetConnectButton(true));
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[1].user, Servers().Maria().user);
  EXPECT_EQ(offers[1].password, Servers().Maria().password);
  ASSERT_TRUE(odbc->IsConnected(Maria().c_str()));

  // Another source chosen in the box: Connect... is offered again; it closes the connection the
  // side had first, and offers nothing of the model's login.
  ChooseInBox(shown.GetSourceBox(), Sqlite());
  EXPECT_TRUE(Enabled(shown.GetConnectButton(true)));
  EXPECT_FALSE(Enabled(shown.GetConnectedButton(true)));
  earlier = Maria();
  click(shown.GetConnectButton(true));
  earlier.clear();
  ASSERT_EQ(offers.size(), 3u);
  EXPECT_FALSE(offers[2].earlierStillOpen);
  EXPECT_FALSE(odbc->IsConnected(Maria().c_str()));
  EXPECT_EQ(offers[2].source, Sqlite());
  EXPECT_EQ(offers[2].user, "");
  EXPECT_EQ(offers[2].password, "");
  EXPECT_EQ(std::string(model->GetSetting("P_SOURCE").Str()), Sqlite());

  // The target box on the model's own connection: the connection dialog shows the model's
  // stored connection; the one confirmed becomes the model's CONNECT.
  choose = Maria();
  click(shown.GetConnectButton(false));
  ASSERT_EQ(offers.size(), 4u);
  EXPECT_EQ(offers[3].source, Postgres());
  EXPECT_EQ(std::string(model->GetSetting("CONNECT").Str()), Maria());
  EXPECT_EQ(box_text(shown.GetTargetBox()), Maria());
  EXPECT_TRUE(Enabled(shown.GetConnectedButton(false)));
  tString from, to;
  shown.GetConnectionNames(from, to);
  EXPECT_EQ(std::string(from.Str()), Sqlite());
  EXPECT_EQ(std::string(to.Str()), Maria());
}

// OK stays until both sides are connected, with the warning; then it ends the dialog.
TEST_F(CopyDataDialogTest, OkWaitsForBothConnections) {
  if (!Servers().Maria().Ready() || !Servers().Sqlite().Ready()) GTEST_SKIP() << "servers missing";
  model->PutSetting("P_SOURCE", Sqlite().c_str());
  model->PutSetting("CONNECT", Maria().c_str());
  tScriptedMessageBoxes answered({IDOK, IDOK});
  tModalScripts scripts({[&](tDialog& running) {
    auto& copy = static_cast<tCopyDataDialog&>(running);
    click_button(copy, "&OK");
    click(copy.GetConnectButton(true));
    click_button(copy, "&OK");
    click(copy.GetConnectButton(false));
    click_button(copy, "&OK");
  }});
  dialog.Reset(new tCopyDataDialog(nullptr, model.Get(), odbc.Get()));
  EXPECT_EQ(dialog->Execute(false), 1);
  ASSERT_EQ(answered.Shown().size(), 2u);
  for (const tMessageBoxRequest& box : answered.Shown())
    EXPECT_EQ(box.text, "You Must be connected to both ODBC sources in order to copy data");
  tString from, to;
  dialog->GetConnectionNames(from, to);
  EXPECT_EQ(std::string(from.Str()), Sqlite());
  EXPECT_EQ(std::string(to.Str()), Maria());
}

// All, List and the "Select Entities" list: the copy selection they leave in the model.
TEST_F(CopyDataDialogTest, AllListAndSelectLeaveTheEntityList) {
  const int32_t orders = Entity("ORDERS");
  const int32_t customers = Entity("customers");
  const int32_t lines = Entity("LINES");
  tCopyDataDialog& shown = Open();
  click(shown.GetListButton());
  EXPECT_EQ(model->CopyDataEntities, std::vector<int32_t>{-1});  // List with nothing chosen yet
  EXPECT_TRUE(Enabled(shown.GetSelectButton()));

  // Each run of "Select Entities": what the list offers and selects, and the buttons pressed.
  std::vector<std::vector<std::string>> shownLines;
  std::vector<std::vector<std::string>> shownSelected;
  const auto press = [&](std::vector<int32_t> buttons, std::vector<std::string> pick = {}) {
    std::vector<tModalScripts::tScript> runs;
    for (size_t index = 0; index < buttons.size(); ++index)
      runs.push_back([&, button = buttons[index], pick, first = index == 0](tDialog& running) {
        auto& select = static_cast<tSelectDialog&>(running);
        if (first) {
          shownLines.push_back(lines_of(select.GetListBox()));
          shownSelected.push_back(selected_lines(select.GetListBox()));
          for (const std::string& name : pick)
            for (int32_t line = 1; line <= select.GetItemCount(); ++line)
              if (select.GetItemText(line) == tStr(name.c_str())) select.SetSelected(line, true);
          grab(&select, "copy_data_select_entities");
        }
        click(select.GetButton(button));
      });
    tModalScripts scripts(runs);
    click(shown.GetSelectButton());
    EXPECT_EQ(scripts.ScriptsLeft(), 0u);
  };
  const struct {
    const char* label;
    std::vector<int32_t> buttons;  // 1 OK, 2 Cancel, 3 Select All, 4 UnSelect All, 5 Invert
    std::vector<std::string> pick;
    std::vector<int32_t> list;
  } cases[] = {
      {"two chosen", {1}, {"LINES", "ORDERS"}, {orders, lines, -1}},
      {"cancelled", {2}, {"customers"}, {orders, lines, -1}},
      {"inverted", {5, 1}, {}, {customers, -1}},
      {"all", {3, 1}, {}, {orders, customers, lines, -1}},
      {"none chosen means all", {4, 1}, {}, {}},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.label);
    press(one.buttons, one.pick);
    EXPECT_EQ(model->CopyDataEntities, one.list);
  }
  // Sorted by name whatever the letter case; the chosen ones start selected.
  const std::vector<std::string> sorted = {"customers", "LINES", "ORDERS"};
  for (const auto& offered : shownLines) EXPECT_EQ(offered, sorted);
  EXPECT_EQ(shownSelected[1], (std::vector<std::string>{"LINES", "ORDERS"}));
  EXPECT_EQ(shownSelected[2], (std::vector<std::string>{"LINES", "ORDERS"}));
  EXPECT_TRUE(shown.GetListButton()->GetCheck());  // List stays ticked

  // A model with a list opens on List; All empties it again.
  model->CopyDataEntities = {lines, -1};
  tCopyDataDialog& again = Open();
  EXPECT_TRUE(again.GetListButton()->GetCheck());
  EXPECT_TRUE(Enabled(again.GetSelectButton()));
  click(again.GetAllButton());
  EXPECT_TRUE(model->CopyDataEntities.empty());
  EXPECT_FALSE(Enabled(again.GetSelectButton()));
}

}  // namespace

namespace {

// The copy's windows and questions as the program shows them: the "Copying Data" text window
// (700 by 500, its Cancel button asking the main window to stop), the Skip/Abort check dialog
// with the window disabled while it is up, and the Yes/No question through the main window.
TEST_F(CopyDataDialogTest, TheCopysTextWindowAndQuestions) {
  tCopyAsk* ask = gui_copy_ask();
  tOdbcEchoWindow* echo = ask->OpenTextWindow("Copying Data");
  ASSERT_NE(echo, nullptr);
  auto* window = dynamic_cast<tTextWindow*>(echo);
  ASSERT_NE(window, nullptr);
  echo->AppendText("CREATE TABLE `ITEMS` (\r\n  `ID` INT NOT NULL\r\n)");
  echo->AppendLine("");
  echo->AppendLine("-- Statement Successfully Executed");
  EXPECT_NE(std::string(echo->GetText().Str()).find("-- Statement Successfully Executed"), std::string::npos);
  RECT outer{};
  GetWindowRect(window->GetHandle(), &outer);
  EXPECT_EQ(outer.right - outer.left, 700);
  EXPECT_EQ(outer.bottom - outer.top, 500);
  char caption[64] = {};
  GetWindowTextA(window->GetHandle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Copying Data");
  grab(window, "copy_data_text_window");

  // The strip's Cancel asks the main window for a break.
  tToolBar* strip = window->GetToolBar();
  ASSERT_NE(strip, nullptr);
  tIconButton* cancel = nullptr;
  for (int32_t index = 1; index <= strip->GetButtons()->Count(); ++index) {
    auto* button = static_cast<tIconButton*>(strip->GetButtons()->At(index));
    if (button->GetCaption() == tStr("Cancel")) cancel = button;
  }
  ASSERT_NE(cancel, nullptr);
  SendMessageA(GetParent(strip->GetHandle()), WM_COMMAND, MAKEWPARAM(cancel->GetCommandNumber(), BN_CLICKED),
               reinterpret_cast<LPARAM>(strip->GetHandle()));
  pump();
  EXPECT_NE(std::find(view->calls.begin(), view->calls.end(), "RequestStop"), view->calls.end());

  // The error prompt over the disabled window: ticked box and Abort come back.
  bool windowEnabledMeanwhile = true;
  tModalScripts scripts({[&](tDialog& running) {
    auto& prompt = static_cast<tTextCheckDialog&>(running);
    windowEnabledMeanwhile = IsWindowEnabled(window->GetHandle()) != 0;
    ASSERT_EQ(prompt.GetButtonCount(), 2);
    char text[64] = {};
    GetWindowTextA(prompt.GetButton(1)->GetHandle(), text, sizeof text);
    EXPECT_STREQ(text, "&Skip");
    GetWindowTextA(prompt.GetButton(2)->GetHandle(), text, sizeof text);
    EXPECT_STREQ(text, "&Abort");
    GetWindowTextA(prompt.GetCheckBox()->GetHandle(), text, sizeof text);
    EXPECT_STREQ(text, "Dont Stop On Error Anymore");
    click(prompt.GetCheckBox());
    grab(&prompt, "copy_data_error_prompt");
    click(prompt.GetButton(2));
  }});
  tCopySession session(odbc.Get(), ask);
  bool stopOnError = true;
  EXPECT_TRUE(session.AskSkipOrAbort("An Error Was Found When Creating Table ITEMS", stopOnError, echo));
  EXPECT_FALSE(stopOnError);
  EXPECT_TRUE(session.ErrorsFound);
  EXPECT_FALSE(windowEnabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(window->GetHandle()) != 0);

  // Yes/No through the main window, the answer as given.
  view->answers = {IDNO};
  EXPECT_FALSE(ask->AskYesNo("Stop Script Execution ?", true));
  EXPECT_EQ(view->boxes.back(), "Stop Script Execution ?");
  ask->CloseTextWindow(echo);
}

}  // namespace

}  // namespace copy_data_dialog_test
