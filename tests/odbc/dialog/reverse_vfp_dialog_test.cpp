// "Reverse Engineer Visual FoxPro" drawn offscreen: a change of mode empties the location; "..."
// offers the containers' file-open dialog or the free tables' folder browser (answered through
// the layer's common-dialog script); OK (or Return) refuses an empty or missing location with its
// warning and keeps the dialog open, and hands back the location and its mode; Cancel (or Escape)
// hands back nothing; the dialog's places and a grab. Then New Model for Visual FoxPro with the
// answers installed at start: the container record filled, the free tables through the import
// pick list into the builder's list, and the builder that does not ship reported.

#include "odbc/dialog/reverse_vfp_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "agents/model/new_model_dialogs.h"
#include "agents/outside_run_dialogs.h"
#include "agents/reverse_vfp_dialog_install.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/file_dialog.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "model/data_model.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace reverse_vfp_dialog_test {

namespace {

constexpr const char* kEmptyWarning = "DBC / Free Tables location cannot be empty";
constexpr const char* kMissingWarning = "DBC / Free Tables location does not exist";

void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

void click(tWindow* control) {
  SendMessageA(control->GetHandle(), BM_CLICK, 0, 0);
  pump();
}

std::string text_of(tWindow* window) {
  return window->GetText().Str();
}

enum class tMode { kContainer, kFreeTables };

class ReverseVfpDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    ASSERT_FALSE(temp.Path().empty());
    mainView = std::make_unique<tRecordingMainView>(temp / "dalvo.ini");
    temp.Write("sales.dbc", "container");
    temp.MakeDir("free");
    temp.Write("free/ORDERS.DBF", "table");
  }
  void TearDown() override {
    win32_remove_script();
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    new_model_dialogs() = tNewModelDialogs();
    mainView.reset();
  }
  tReverseVfpDialog& Open() {
    if (dialog) dialog->Kill();
    dialog.Reset(new tReverseVfpDialog(nullptr));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  static void Choose(tReverseVfpDialog& shown, tMode mode) {
    click(mode == tMode::kContainer ? shown.GetContainerButton() : shown.GetFreeTablesButton());
  }
  static void Type(tReverseVfpDialog& shown, const std::string& location) {
    shown.GetLocationEdit()->SetText(location.c_str());
  }
  static std::string Location(tReverseVfpDialog& shown) { return text_of(shown.GetLocationEdit()); }

  tTempFolder temp{"dalvo-vfp-dialog"};
  std::unique_ptr<tRecordingMainView> mainView;
  tRef<tReverseVfpDialog> dialog;
};

TEST_F(ReverseVfpDialogTest, AChangeOfModeEmptiesTheLocation) {
  tReverseVfpDialog& shown = Open();
  EXPECT_TRUE(shown.GetContainerButton()->GetCheck());
  EXPECT_FALSE(shown.GetFreeTablesButton()->GetCheck());
  EXPECT_TRUE(shown.IsContainerMode());
  struct tStep {
    const char* typed;  // before the click
    tMode clicked;
    const char* left;  // the location after it
    bool containerMode;
  };
  const std::vector<tStep> steps = {
      {"/srv/sales.dbc", tMode::kContainer, "/srv/sales.dbc", true},  // the mode it has: kept
      {"/srv/sales.dbc", tMode::kFreeTables, "", false},
      {"/srv/free", tMode::kFreeTables, "/srv/free", false},
      {"/srv/free", tMode::kContainer, "", true},
      {"/srv/other.dbc", tMode::kFreeTables, "", false},
  };
  for (const tStep& step : steps) {
    Type(shown, step.typed);
    Choose(shown, step.clicked);
    EXPECT_EQ(Location(shown), step.left) << step.typed;
    EXPECT_EQ(shown.IsContainerMode(), step.containerMode) << step.typed;
    EXPECT_EQ(shown.GetContainerButton()->GetCheck(), step.containerMode) << step.typed;
    EXPECT_EQ(shown.GetFreeTablesButton()->GetCheck(), !step.containerMode) << step.typed;
  }
}

// "..." runs the chooser of the mode on: what it offers, and what its answer does.
TEST_F(ReverseVfpDialogTest, BrowseRunsTheChooserOfTheModeAndTakesOnlyAChoice) {
  const std::string dbc = temp / "sales.dbc";
  const std::string free = temp / "free";
  struct tCase {
    const char* name;
    tMode mode;
    std::string before;
    tScriptedAnswer answer;
    std::string after;
    std::string shownName;  // the name the file dialog opened with
  };
  const std::vector<tCase> cases = {
      {"file chosen", tMode::kContainer, "", {"GetOpenFileName", 1, "", {dbc}, {1}}, dbc, ""},
      {"file dialog cancelled", tMode::kContainer, dbc, {"GetOpenFileName", 0, "", {}, {}}, dbc, dbc},
      {"another file chosen",
       tMode::kContainer,
       dbc,
       {"GetOpenFileName", 1, "", {temp / "x.dbc"}, {2}},
       temp / "x.dbc",
       dbc},
      {"folder chosen", tMode::kFreeTables, "", {"SHBrowseForFolder", 1, "", {free}, {}}, free, ""},
      {"folder browser cancelled", tMode::kFreeTables, free, {"SHBrowseForFolder", 0, "", {}, {}}, free, ""},
  };
  for (const tCase& one : cases) {
    tReverseVfpDialog& shown = Open();
    Choose(shown, one.mode);
    Type(shown, one.before);
    win32_install_script({one.answer});
    click(shown.GetBrowseButton());
    EXPECT_EQ(Location(shown), one.after) << one.name;
    const std::vector<tModalExchange>& exchanges = win32_exchanges();
    ASSERT_EQ(exchanges.size(), 1u) << one.name;
    const tModalExchange& exchange = exchanges[0];
    EXPECT_EQ(exchange.kind, one.answer.kind) << one.name;
    EXPECT_TRUE(exchange.scripted) << one.name;
    EXPECT_FALSE(exchange.mismatch) << one.name;
    if (one.mode == tMode::kContainer) {
      EXPECT_EQ(exchange.caption, "") << one.name;  // no title of its own
      EXPECT_EQ(exchange.text, one.shownName) << one.name;
      EXPECT_EQ(exchange.flags & OFN_ALLOWMULTISELECT, 0u) << one.name;
    } else {
      EXPECT_EQ(exchange.caption, "Select Folder") << one.name;
    }
    EXPECT_TRUE(mainView->boxes.empty()) << one.name;
    win32_remove_script();
  }
}

TEST_F(ReverseVfpDialogTest, TheChoosersStartAtTheLocation) {
  const std::string dbc = temp / "sales.dbc";
  const std::string free = temp / "free";
  const std::string filter("DataBase Files\0*.dbc\0All Files\0*.*\0\0", 37);
  struct tCase {
    const char* name;
    tMode mode;
    std::string location;
    std::string title;
    std::string start;  // the start folder
    std::string file;   // the name it opens with
    bool filtered;
  };
  const std::vector<tCase> cases = {
      {"no container yet", tMode::kContainer, "", "", "", "", true},
      {"a container file", tMode::kContainer, dbc, "", temp.Path(), dbc, true},
      // A folder typed in container mode: the file dialog opens in it.
      {"a folder", tMode::kContainer, free, "", free, "", true},
      {"no folder yet", tMode::kFreeTables, "", "Select Folder", "", "", false},
      {"a folder of tables", tMode::kFreeTables, free, "Select Folder", free, "", false},
  };
  for (const tCase& one : cases) {
    tReverseVfpDialog& shown = Open();
    Choose(shown, one.mode);
    Type(shown, one.location);
    tRef<tFileDialog> chooser = shown.MakeChooser();
    ASSERT_TRUE(chooser) << one.name;
    EXPECT_EQ(std::string(chooser->GetTitle().Str()), one.title) << one.name;
    std::string start = chooser->GetStartDirectory().Str();
    if (start.size() > 1 && start.back() == '/') start.pop_back();
    EXPECT_EQ(start, one.start) << one.name;
    EXPECT_EQ(std::string(chooser->GetFileName().Str()), one.file) << one.name;
    const OPENFILENAMEA* open = chooser->GetOpenStructure();
    if (one.filtered) {
      ASSERT_NE(open->lpstrFilter, nullptr) << one.name;
      EXPECT_EQ(std::string(open->lpstrFilter, filter.size()), filter) << one.name;
      EXPECT_EQ(open->nFilterIndex, 1u) << one.name;
    } else {
      EXPECT_EQ(open->lpstrFilter, nullptr) << one.name;
    }
  }
}

// OK with a location that cannot be taken: the warning, and the dialog still running with the
// location as typed (an existing one typed then is taken); with one that exists: the location
// and its mode handed back at once.
TEST_F(ReverseVfpDialogTest, OkRefusesAnEmptyOrMissingLocationAndHandsBackAnExistingOne) {
  temp.Write("free/a*b.dbc", "a name with a star");
  const std::string dbc = temp / "sales.dbc";
  struct tCase {
    const char* name;
    tMode mode;
    std::string location;
    const char* warning;  // null: accepted
    bool container;       // the mode handed back
  };
  const std::vector<tCase> cases = {
      {"empty container", tMode::kContainer, "", kEmptyWarning, true},
      {"empty folder", tMode::kFreeTables, "", kEmptyWarning, false},
      {"missing container", tMode::kContainer, temp / "none.dbc", kMissingWarning, true},
      {"missing folder", tMode::kFreeTables, temp / "nowhere", kMissingWarning, false},
      // A pattern names no container, even where files match it.
      {"pattern", tMode::kContainer, temp / "*.dbc", kMissingWarning, true},
      {"pattern matching itself", tMode::kContainer, temp / "free/a*b.dbc", kMissingWarning, true},
      {"container", tMode::kContainer, dbc, nullptr, true},
      {"free tables", tMode::kFreeTables, temp / "free", nullptr, false},
      // A folder passes in container mode; the caller takes it for the container.
      {"folder as container", tMode::kContainer, temp / "free", nullptr, true},
      {"container as free tables", tMode::kFreeTables, dbc, nullptr, false},
  };
  for (const tCase& one : cases) {
    mainView->boxes.clear();
    std::vector<std::string> refusals;
    std::string leftTyped;
    tModalScripts scripts({[&](tDialog& running) {
      auto& shown = static_cast<tReverseVfpDialog&>(running);
      Choose(shown, one.mode);
      Type(shown, one.location);
      click(shown.GetOkButton());
      if (one.warning == nullptr) return;
      refusals = mainView->boxes;
      leftTyped = Location(shown);
      Type(shown, dbc);
      click(shown.GetOkButton());
    }});
    dialog.Reset(new tReverseVfpDialog(nullptr));
    const int32_t result = dialog->Execute(false);
    ASSERT_EQ(scripts.Runs().size(), 1u) << one.name;
    EXPECT_EQ(scripts.Runs()[0].caption, "Reverse Engineer Visual FoxPro") << one.name;
    EXPECT_NE(result, 0) << one.name;
    tString location("unread");
    const bool container = dialog->GetChoice(location);
    EXPECT_EQ(container, one.container) << one.name;
    if (one.warning != nullptr) {
      EXPECT_EQ(refusals, std::vector<std::string>{one.warning}) << one.name;
      EXPECT_EQ(leftTyped, one.location) << one.name;
      EXPECT_EQ(std::string(location.Str()), dbc) << one.name;
    } else {
      EXPECT_EQ(std::string(location.Str()), one.location) << one.name;
    }
    EXPECT_EQ(mainView->boxes.size(), one.warning != nullptr ? 1u : 0u) << one.name;
    dialog->Kill();
    dialog.Reset(nullptr);
  }
}

// Cancel or closing the window hands back nothing, whatever was typed.
TEST_F(ReverseVfpDialogTest, CancelHandsBackNothing) {
  for (const bool button : {true, false}) {
    tModalScripts scripts({[&](tDialog& running) {
      auto& shown = static_cast<tReverseVfpDialog&>(running);
      Type(shown, temp / "sales.dbc");
      if (button)
        click(shown.GetCancelButton());
      else
        running.SendClose();
    }});
    dialog.Reset(new tReverseVfpDialog(nullptr));
    EXPECT_EQ(dialog->Execute(false), 0) << button;
    tString location("unread");
    EXPECT_FALSE(dialog->GetChoice(location)) << button;
    EXPECT_TRUE(location.IsEmpty()) << button;
    EXPECT_TRUE(mainView->boxes.empty()) << button;
    dialog->Kill();
    dialog.Reset(nullptr);
  }
}

// The keys a user ends it with: Return in the location line acts as OK (refused or taken),
// Escape as Cancel.
TEST_F(ReverseVfpDialogTest, ReturnActsAsOkAndEscapeAsCancel) {
  const std::string dbc = temp / "sales.dbc";
  struct tCase {
    const char* name;
    std::string location;
    WPARAM key;
    bool accepted;
    std::vector<std::string> boxes;
  };
  const std::vector<tCase> cases = {
      {"Return", dbc, VK_RETURN, true, {}},
      {"Return on nothing", "", VK_RETURN, false, {kEmptyWarning}},
      {"Escape", dbc, VK_ESCAPE, false, {}},
  };
  for (const tCase& one : cases) {
    mainView->boxes.clear();
    tModalScripts scripts({[&](tDialog& running) {
      auto& shown = static_cast<tReverseVfpDialog&>(running);
      Type(shown, one.location);
      shown.GetLocationEdit()->SetFocus();
      // Typed into the dialog's own loop, which ends it or, once no input waits, closes it.
      const HWND edit = shown.GetLocationEdit()->GetHandle();
      win32_post_input(edit, WM_KEYDOWN, one.key, 1);
      win32_post_input(edit, WM_KEYUP, one.key, static_cast<LPARAM>(0xC0000001u));
    }});
    dialog.Reset(new tReverseVfpDialog(nullptr));
    EXPECT_EQ(dialog->Execute(false) != 0, one.accepted) << one.name;
    tString location;
    dialog->GetChoice(location);
    EXPECT_EQ(std::string(location.Str()), one.accepted ? one.location : "") << one.name;
    EXPECT_EQ(mainView->boxes, one.boxes) << one.name;
    dialog->Kill();
    dialog.Reset(nullptr);
  }
}

// The new-model command's answer as installed at start: OK fills its choice, Cancel (the button
// or closing the window) leaves it alone and answers false.
TEST_F(ReverseVfpDialogTest, TheInstalledAnswerRunsTheDialog) {
  install_reverse_vfp_dialog();
  ASSERT_TRUE(new_model_dialogs().reverseVfp);
  const std::string free = temp / "free";
  enum class tEnd { kOk, kCancelButton, kClose };
  struct tCase {
    const char* name;
    tEnd end;
    bool answered;
  };
  const std::vector<tCase> cases = {
      {"OK", tEnd::kOk, true}, {"Cancel", tEnd::kCancelButton, false}, {"closed", tEnd::kClose, false}};
  for (const tCase& one : cases) {
    tModalScripts scripts({[&](tDialog& running) {
      auto& shown = static_cast<tReverseVfpDialog&>(running);
      EXPECT_EQ(shown.ClassId(), tReverseVfpDialog::kClassId);
      Choose(shown, tMode::kFreeTables);
      Type(shown, free);
      if (one.end == tEnd::kOk)
        click(shown.GetOkButton());
      else if (one.end == tEnd::kCancelButton)
        click(shown.GetCancelButton());
      else
        running.SendClose();
    }});
    tReverseVfpChoice choice;
    choice.container = true;  // as the caller left it
    EXPECT_EQ(new_model_dialogs().reverseVfp(choice), one.answered) << one.name;
    ASSERT_EQ(scripts.Runs().size(), 1u) << one.name;
    EXPECT_EQ(scripts.Runs()[0].result != 0, one.answered) << one.name;
    EXPECT_EQ(std::string(choice.location.Str()), one.answered ? free : "") << one.name;
    EXPECT_EQ(choice.container, !one.answered) << one.name;
    EXPECT_TRUE(mainView->boxes.empty()) << one.name;
  }
}

// Places in dialog units as the layout gives them, texts, the default button, the help topic,
// and a grab with ink where the controls are.
TEST_F(ReverseVfpDialogTest, TheLayoutAndAGrab) {
  tReverseVfpDialog& shown = Open();
  EXPECT_EQ(text_of(&shown), "Reverse Engineer Visual FoxPro");
  EXPECT_EQ(shown.GetHelpContext(), tReverseVfpDialog::kHelpTopic);
  EXPECT_EQ(tReverseVfpDialog::kHelpTopic, 2110);
  EXPECT_TRUE(shown.GetOkButton()->IsDefault());
  EXPECT_FALSE(shown.GetCancelButton()->IsDefault());
  EXPECT_TRUE(shown.GetModeGroup()->IsMember(shown.GetContainerButton()));
  EXPECT_TRUE(shown.GetModeGroup()->IsMember(shown.GetFreeTablesButton()));
  EXPECT_EQ(Location(shown), "");

  struct tPlace {
    tWindow* control;
    const char* text;
    tRect units;
  };
  const std::vector<tPlace> places = {
      {shown.GetModeGroup(), "Reverse Engineer", {7, 7, 194, 28}},
      {shown.GetContainerButton(), "Visual FoxPro DBC", {7 + 24, 7 + 11, 78, 10}},
      {shown.GetFreeTablesButton(), "Free Tables", {7 + 117, 7 + 11, 60, 10}},
      {shown.GetLocationEdit(), "", {43, 42, 142, 13}},
      {shown.GetBrowseButton(), "...", {186, 42, 15, 13}},
      {shown.GetOkButton(), "&OK", {44, 63, 50, 14}},
      {shown.GetCancelButton(), "Cancel", {98, 63, 50, 14}},
      {shown.GetHelpButton(), "&Help", {152, 63, 50, 14}},
  };
  for (const tPlace& place : places) {
    EXPECT_EQ(text_of(place.control), place.text);
    const tRect expected =
        shown.DialogUnitsToArea(place.units.x, place.units.y, place.units.width, place.units.height);
    const tRect area = place.control->GetAreaInParent();
    EXPECT_NEAR(area.x, expected.x, 1) << place.text;
    EXPECT_NEAR(area.y, expected.y, 1) << place.text;
    EXPECT_NEAR(area.width, expected.width, 1) << place.text;
    EXPECT_NEAR(area.height, expected.height, 1) << place.text;
  }
  const tRect client = shown.GetArea();
  const tRect size = shown.DialogUnitsToArea(0, 0, 209, 84);
  EXPECT_NEAR(client.width, size.width, 2);
  EXPECT_NEAR(client.height, size.height, 2);

  Type(shown, "/srv/vfp/sales.dbc");
  pump();
  const std::string png = std::string(GRAB_FOLDER) + "/reverse_vfp_dialog.png";
  ASSERT_TRUE(win32_grab_window(shown.GetHandle(), png.c_str())) << png;
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull()) << png;
  const tRect outer = shown.GetWindowArea();
  EXPECT_GE(image.width(), outer.width - 2);
  EXPECT_GE(image.height(), outer.height - 2);
  // The client area's place in the grab of the whole window.
  POINT origin{0, 0};
  ClientToScreen(shown.GetHandle(), &origin);
  const int left = origin.x - outer.x;
  const int top = origin.y - outer.y;
  // Pixels darker than the gray level within an area given in dialog units.
  const auto darkCount = [&](const tRect& units, int below) {
    const tRect area = shown.DialogUnitsToArea(units.x, units.y, units.width, units.height);
    int dark = 0;
    for (int y = top + area.y; y < top + area.y + area.height && y < image.height(); ++y)
      for (int x = left + area.x; x < left + area.x + area.width && x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < below) ++dark;
    return dark;
  };
  struct tInk {
    tRect units;
    int least;  // dark pixels at least
  };
  const std::vector<tInk> inked = {{{7, 7, 60, 8}, 10} /* the group's title */,
                                   {{31, 18, 78, 10}, 10} /* Visual FoxPro DBC */,
                                   {{124, 18, 60, 10}, 10} /* Free Tables */,
                                   {{8, 44, 32, 9}, 10} /* Location: */,
                                   {{45, 44, 100, 9}, 10} /* the location typed */,
                                   {{188, 44, 11, 9}, 2} /* the dots of "..." */,
                                   {{44, 63, 50, 14}, 10} /* OK */,
                                   {{98, 63, 50, 14}, 10} /* Cancel */,
                                   {{152, 63, 50, 14}, 10} /* Help */};
  for (const tInk& ink : inked)
    EXPECT_GE(darkCount(ink.units, 100), ink.least) << "no ink at " << ink.units.x << "," << ink.units.y;
  // The caption of "Free Tables" ends inside its button: the button's last column is bare.
  EXPECT_EQ(darkCount({124 + 59, 18, 1, 10}, 100), 0);
  // The radio button that is on carries its dot, the other none.
  EXPECT_GT(darkCount({31, 18, 10, 10}, 60), darkCount({124, 18, 10, 10}, 60));
}

}  // namespace

namespace {

// A child window of the dialog by its text; null when none.
HWND child_with_text(HWND parent, const std::string& text) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char shown[256] = {};
    GetWindowTextA(child, shown, sizeof shown);
    if (text == shown) return child;
  }
  return nullptr;
}

void click_child(tDialog& dialog, const std::string& text) {
  const HWND button = child_with_text(dialog.GetHandle(), text);
  ASSERT_NE(button, nullptr) << text;
  SendMessageA(button, BM_CLICK, 0, 0);
  pump();
}

// New Model for Visual FoxPro by reverse engineering, as the program runs it: the installed
// dialogs answer the user's choice, the model agent fills the container record or the free
// table list and starts the builder, which is not installed here: the user is told so.
class ReverseVfpNewModelTest : public agent_test::tCatalogAgentTest {
 protected:
  void SetUp() override {
    tCatalogAgentTest::SetUp();
    if (HasFatalFailure()) return;
    CloseAgentModel();
    install_reverse_vfp_dialog();
    new_model_dialogs().newModel = [this](tNewModelChoice& choice) {
      choice.name = "Fox";
      choice.dbms = "VFP";
      choice.folder = (dataFolder + "/Fox").c_str();
      choice.source = tNewModelChoice::kReverseEngineer;
      return 'P';
    };
    vfp.Write("sales.dbc", "container");
    vfp.MakeDir("free");
    for (const char* table : {"ORDERS.DBF", "CUSTOMER.DBF", "ITEM.DBF"})
      vfp.Write(std::string("free/") + table, "t");
  }
  void TearDown() override {
    new_model_dialogs() = tNewModelDialogs();
    outside_run_dialogs() = tOutsideRunDialogs();
    tCatalogAgentTest::TearDown();
  }
  // The texts of a field of every record of a table file of the model's working folder.
  static std::vector<std::string> Texts(const tString& base, const char* field) {
    std::vector<std::string> texts;
    tRef<tTableDescr> table(new tTableDescr(base, true, true));
    if (!table->IsOpen()) return texts;
    const int32_t handle = table->FieldNumber(field);
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(table.Get(), record));
      tString value;
      row->GetField(value, handle);
      texts.emplace_back(tString(value.Trim()).Str());
    }
    return texts;
  }
  void CloseMade(tErdAgent* made) {
    tRef<tErdAgent> held(made);
    made->Close();
    made->Cleanup();
  }

  tTempFolder vfp{"dalvo-vfp-source"};
};

TEST_F(ReverseVfpNewModelTest, AContainerFillsTheModelsContainerAndTheMissingBuilderIsReported) {
  const std::string dbc = vfp / "sales.dbc";
  tModalScripts scripts({[&](tDialog& running) {
    auto& shown = static_cast<tReverseVfpDialog&>(running);
    shown.GetLocationEdit()->SetText(dbc.c_str());
    click(shown.GetOkButton());
  }});
  tErdAgent* made = listAgent->NewModel();
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Reverse Engineer Visual FoxPro");
  tTableDescr* containers = made->GetDataModel()->GetDbcsDescr();
  ASSERT_NE(containers, nullptr);
  ASSERT_GT(containers->First(), 0);
  tRef<tDescriptor> row(containers->GetItem(containers->First()));
  const auto text = [&](const char* field) {
    tString value;
    row->GetField(value, containers->FieldNumber(field));
    return std::string(tString(value.Trim()).Str());
  };
  EXPECT_EQ(text("NAME"), "sales");
  EXPECT_EQ(text("LOCATIONDB"), vfp.Path() + "/");
  EXPECT_EQ(text("LOCATION"), vfp.Path() + "/");
  ASSERT_EQ(main->boxes.size(), 1u);
  EXPECT_EQ(main->boxes[0].rfind("dbcbuild is not installed: ", 0), 0u) << main->boxes[0];
  EXPECT_NE(main->boxes[0].find("The model was not changed."), std::string::npos) << main->boxes[0];
  CloseMade(made);
}

// Free tables: the folder's tables offered in "Import Entities"; the chosen ones go into the
// builder's list; Cancel of either dialog, or OK with no table chosen, writes no list and starts
// nothing.
TEST_F(ReverseVfpNewModelTest, FreeTablesGoThroughThePickListIntoTheBuildersList) {
  const std::string free = vfp / "free";
  struct tCase {
    const char* name;
    bool locationOk;
    bool selectAll;
    bool pickOk;
    std::vector<std::string> listed;  // F_T_LIST's names; empty: no list written
  };
  const std::vector<tCase> cases = {
      {"all chosen", true, true, true, {"CUSTOMER", "ITEM", "ORDERS"}},
      {"OK with none chosen", true, false, true, {}},
      {"pick list cancelled", true, true, false, {}},
      {"location cancelled", false, false, false, {}},
  };
  int32_t number = 0;
  for (const tCase& one : cases) {
    main->boxes.clear();
    const std::string name = "Fox" + std::to_string(++number);
    new_model_dialogs().newModel = [&](tNewModelChoice& choice) {
      choice.name = name.c_str();
      choice.dbms = "VFP";
      choice.folder = (dataFolder + "/" + name).c_str();
      choice.source = tNewModelChoice::kReverseEngineer;
      return 'P';
    };
    std::string pickCaption;
    tModalScripts scripts({[&](tDialog& running) {
                             auto& shown = static_cast<tReverseVfpDialog&>(running);
                             click(shown.GetFreeTablesButton());
                             shown.GetLocationEdit()->SetText(free.c_str());
                             if (one.locationOk)
                               click(shown.GetOkButton());
                             else
                               click(shown.GetCancelButton());
                           },
                           [&](tDialog& running) {
                             pickCaption = running.GetText().Str();
                             if (one.selectAll) click_child(running, "Select All");
                             if (one.pickOk)
                               click_child(running, "&OK");
                             else
                               click_child(running, "Cancel");
                           }});
    tErdAgent* made = listAgent->NewModel();
    ASSERT_NE(made, nullptr) << one.name;
    ASSERT_EQ(scripts.Runs().size(), one.locationOk ? 2u : 1u) << one.name;
    EXPECT_EQ(pickCaption, one.locationOk ? "Import Entities" : "") << one.name;
    const tString list = tString(made->GetDataModel()->GetWorkFolder()).WithBackslash().Concat("F_T_LIST");
    EXPECT_EQ(Texts(list, "NAME"), one.listed) << one.name;
    if (!one.listed.empty()) {
      EXPECT_EQ(Texts(list, "LOCATION"), std::vector<std::string>(one.listed.size(), free)) << one.name;
      ASSERT_EQ(main->boxes.size(), 1u) << one.name;
      EXPECT_EQ(main->boxes[0].rfind("dbcbuild is not installed: ", 0), 0u) << main->boxes[0];
    } else {
      EXPECT_TRUE(main->boxes.empty()) << one.name;
    }
    CloseMade(made);
  }
}

}  // namespace

}  // namespace reverse_vfp_dialog_test
