// The application's text windows and the GUI side of the script services: the picker's word at
// the caret, the file editor's open, save and close questions, the expression window's column
// pick, the generated-script question, the file editor run and the outside editor's launch, and
// the repair's progress window.

#include "app/text_windows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/edit_text.h"
#include "app/outside_editor.h"
#include "app/script_host.h"
#include "gui/edit_text.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/progress_dialog.h"
#include "gui/rich_edit.h"
#include "gui/text/message_box.h"
#include "gui/text_check_dialog.h"
#include "gui/tool_bar.h"
#include "model/globals.h"
#include "platform/win32/base/message_box_codes.h"
#include "platform/win32/message.h"
#include "platform/win32/shell.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"

namespace text_windows_test {

namespace {

void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

// Message boxes answered in turn; every text kept.
class tBoxAnswers {
 public:
  explicit tBoxAnswers(std::vector<int32_t> answers) : answers_(std::move(answers)) {
    previous_ = set_message_box_answerer([this](const tMessageBoxRequest& request) {
      texts.push_back(request.text);
      if (next_ < answers_.size()) return answers_[next_++];
      return default_message_box_answer(request);
    });
  }
  ~tBoxAnswers() { set_message_box_answerer(previous_); }
  std::vector<std::string> texts;

 private:
  std::vector<int32_t> answers_;
  size_t next_ = 0;
  tMessageBoxAnswerer previous_;
};

// A chooser that is accepted with a fixed text (or cancelled), and records what it was given.
class tScriptedChooser : public tChooserDialog {
 public:
  tScriptedChooser(tWindow* parent, std::string chosen, bool accept)
      : tChooserDialog(tRect{0, 0, 60, 30}, parent), accept_(accept), chosen_(std::move(chosen)) {
    SetText("Chooser");
  }
  tString GetChosenText() override { return chosen_.c_str(); }
  bool accept_;

 private:
  std::string chosen_;
};

class AppTextWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY);
    install_editor_views();
  }
  void TearDown() override {
    set_pick_field_dialog_factory(nullptr);
    set_add_fields_dialog_factory(nullptr);
    set_expression_columns_collector(nullptr);
    pump();
  }
  // The scripts that answer each chooser: accept or close it.
  static tModalScripts::tScript Answer() {
    return [](tDialog& dialog) {
      auto& chooser = static_cast<tScriptedChooser&>(dialog);
      if (chooser.accept_)
        dialog.Accept();
      else
        dialog.SendClose();
    };
  }
  tTempFolder folder_;
};

TEST_F(AppTextWindowsTest, PickerCompletesTheWordAtTheCaret) {
  struct tCase {
    const char* name;
    std::string text;
    int32_t caret;
    std::string word;  // handed to the chooser
    std::string chosen;
    std::string after;
    int32_t caretAfter;
  };
  const std::vector<tCase> cases = {
      {"qualified name, chosen begins with it", "x = ORDERS.CU", 13, "ORDERS.CU", "ORDERS.CUSTOMER",
       "x = ORDERS.CUSTOMER", 19},
      {"qualified name, chosen does not begin with it", "x = ORDERS.CU", 13, "ORDERS.CU", "CLIENTS.NAME",
       "x = ORDERS.CUCLIENTS.NAME", 25},
      {"lower-case prefix", "select cust", 11, "cust", "CUSTOMER", "select custOMER", 15},
      {"empty text", "", 0, "", "ORDERS", "ORDERS", 6},
      {"caret at the start of a word", "ORD + 1", 0, "ORD", "ORDERS", "ORDERS + 1", 6},
      {"a hyphen ends the word", "a-b", 3, "b", "BALANCE", "a-bALANCE", 9},
      {"a blank, a bracket and = end it too", "f(x=val", 7, "val", "VALUE", "f(x=valUE", 9},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string given;
    set_pick_field_dialog_factory([&](tWindow* parent, tDataModelAgent*, const tStr& initial) {
      given = initial.Str();
      return new tScriptedChooser(parent, c.chosen, true);
    });
    tRef<tPickerWindow> window(new tPickerWindow(nullptr, "Notes", tRect{40, 40, 400, 260}, nullptr, false));
    window->AppendText(c.text.c_str());
    window->Show();
    window->GetEditText()->GetRichEdit()->SetCaret(c.caret);
    tModalScripts scripts({Answer()});
    EXPECT_TRUE(window->OnKeyDown(tKeyStroke::FromCode(tPickerWindow::kF3), nullptr));
    EXPECT_EQ(given, c.word);
    EXPECT_EQ(std::string(window->GetText().Str()), c.after);
    EXPECT_EQ(window->GetCaretOffset(), c.caretAfter);
    window->Kill();
  }
}

TEST_F(AppTextWindowsTest, PickerChangesNothingWhenCancelledOrTextIsSelected) {
  set_pick_field_dialog_factory([](tWindow* parent, tDataModelAgent*, const tStr&) {
    return new tScriptedChooser(parent, "ORDERS", false);
  });
  tRef<tPickerWindow> window(new tPickerWindow(nullptr, "Notes", tRect{40, 40, 400, 260}, nullptr, false));
  window->AppendText("ord");
  window->Show();
  tModalScripts scripts({Answer()});
  window->PickObject();
  EXPECT_EQ(std::string(window->GetText().Str()), "ord");
  window->GetEditText()->GetRichEdit()->SetSelection(0, 2);
  window->PickObject();
  EXPECT_EQ(scripts.Runs().size(), 1u);  // no chooser for a selection
  window->Kill();
  // Without a chooser installed, F3 does nothing and the button is greyed.
  set_pick_field_dialog_factory(nullptr);
  tRef<tPickerWindow> bare(new tPickerWindow(nullptr, "Notes", tRect{40, 40, 400, 260}, nullptr, false));
  EXPECT_FALSE(bare->GetToolBar()->IsButtonEnabledFor(make_handler(&tPickerWindow::PickObject), 0));
  EXPECT_TRUE(bare->OnKeyDown(tKeyStroke::FromCode(tPickerWindow::kF3), nullptr));
  bare->Kill();
}

class tColumnsRecord : public tClassX {
 public:
  std::vector<std::string> collected;
};

TEST_F(AppTextWindowsTest, ExpressionWindowInsertsAColumnAndCollectsOnANormalClose) {
  tRef<tColumnsRecord> view(new tColumnsRecord());
  set_add_fields_dialog_factory([](tWindow* parent, tDataModelAgent*, tClassX*, const tStr& name) {
    EXPECT_EQ(std::string(name.Str()), "Where");
    return new tScriptedChooser(parent, "ORDERS.TOTAL", true);
  });
  set_expression_columns_collector([](tClassX* logicalView, const tStr& text, tStringList* list) {
    EXPECT_NE(list, nullptr);
    static_cast<tColumnsRecord*>(logicalView)->collected.emplace_back(text.Str());
  });
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc" : "close box");
    tRef<tExprWindow> window(new tExprWindow(nullptr, "Where", tRect{40, 40, 400, 260}, view.Get(), nullptr,
                                             "Where", false, false, true, true));
    window->AppendText("x >  AND y");
    tModalScripts choosers({Answer()});
    tTextWindowScripts runs({[escape](tTextWindow& w) {
      w.GetEditText()->GetRichEdit()->SetCaret(4);
      w.OnKeyDown(tKeyStroke::FromCode(tExprWindow::kF3), nullptr);
      if (escape)
        w.OnKeyDown(tKeyStroke::FromCode(tTextWindow::kEscapeKey), nullptr);
      else
        SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
    }});
    EXPECT_EQ(window->ExecuteModal(false), !escape);
    EXPECT_EQ(std::string(window->GetText().Str()), "x > ORDERS.TOTAL AND y");
    window->Kill();
  }
  EXPECT_EQ(view->collected, (std::vector<std::string>{"x > ORDERS.TOTAL AND y"}));  // the close box only
}

TEST_F(AppTextWindowsTest, FileEditorOpensOrCreatesTheFile) {
  struct tCase {
    const char* name;
    std::string file;
    bool exists;
    std::vector<int32_t> answers;
    bool opened;
    std::vector<std::string> boxes;
  };
  const std::string present = folder_ / "present.sql";
  std::ofstream(present) << "SELECT 1;";
  const std::string missing = folder_ / "missing.sql";
  const std::string unreachable = folder_ / "no such folder/new.sql";
  const std::vector<tCase> cases = {
      {"present", present, true, {}, true, {}},
      {"missing, No",
       missing,
       false,
       {IDNO},
       false,
       {"Cannot find File " + missing + ".\r\nDo you want to create a new file ?"}},
      {"missing, Yes",
       missing,
       false,
       {IDYES},
       true,
       {"Cannot find File " + missing + ".\r\nDo you want to create a new file ?"}},
      {"cannot be created",
       unreachable,
       false,
       {IDYES, IDOK},
       false,
       {"Cannot find File " + unreachable + ".\r\nDo you want to create a new file ?",
        "Cannot create file " + unreachable}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tBoxAnswers boxes(c.answers);
    tRef<tFileEditWindow> window(
        new tFileEditWindow(nullptr, nullptr, c.file.c_str(), tRect{40, 40, 400, 260}, false, false));
    EXPECT_EQ(window->Open(c.file.c_str()), c.opened);
    EXPECT_EQ(boxes.texts, c.boxes);
    EXPECT_EQ(std::filesystem::exists(c.file), c.opened);
    if (c.opened && c.exists) {
      EXPECT_EQ(std::string(window->GetText().Str()), "SELECT 1;");
    }
    window->Kill();
  }
}

TEST_F(AppTextWindowsTest, FileEditorSavesAndAsksBeforeClosing) {
  const std::string file = folder_ / "script.sql";
  std::ofstream(file) << "SELECT 1;";
  auto read = [&] { return read_file(file); };
  struct tCase {
    const char* name;
    std::vector<int32_t> answers;
    bool closes;
    std::string saved;
  };
  for (const tCase& c : std::vector<tCase>{{"Yes saves", {IDYES}, true, "-- x\r\nSELECT 1;"},
                                           {"No drops", {IDNO}, true, "SELECT 1;"},
                                           {"Cancel keeps it open", {IDCANCEL, IDNO}, false, "SELECT 1;"}}) {
    SCOPED_TRACE(c.name);
    std::ofstream(file) << "SELECT 1;";
    tRef<tFileEditWindow> window(
        new tFileEditWindow(nullptr, nullptr, file.c_str(), tRect{40, 40, 400, 260}, false, false));
    ASSERT_TRUE(window->Open(file.c_str()));
    // Cancel: the close is refused, and the run then ends by a second close (answered No).
    tBoxAnswers boxes(c.answers);
    tTextWindowScripts runs({[&](tTextWindow& w) {
      w.InsertAtCaret("-- x\r\n", 0);
      w.OnKeyDown(tKeyStroke::FromCode(tTextWindow::kEscapeKey), nullptr);
      EXPECT_FALSE(w.IsHidden());  // Esc never closes a file editor
      SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
      if (!c.closes) {
        EXPECT_EQ(std::string(w.GetText().Str()), "-- x\r\nSELECT 1;");
      }
    }});
    window->ExecuteModal(false);
    ASSERT_GE(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              "The text in File " + file + " has changed.\r\nDo you want to save the changes ?");
    EXPECT_EQ(boxes.texts.size(), c.closes ? 1u : 2u);
    EXPECT_EQ(read(), c.saved);
    EXPECT_TRUE(window->GetResult());
    window->Kill();
  }
}

TEST_F(AppTextWindowsTest, FailedSaveKeepsTheEditorOpenAndReadOnlySaveStillRuns) {
  const std::string sub = folder_ / "sub";
  std::filesystem::create_directory(sub);
  const std::string file = sub + "/script.sql";
  std::ofstream(file) << "SELECT 1;";
  tRef<tFileEditWindow> window(
      new tFileEditWindow(nullptr, nullptr, file.c_str(), tRect{40, 40, 400, 260}, false, true));
  ASSERT_TRUE(window->Open(file.c_str()));
  EXPECT_FALSE(window->GetToolBar()->IsButtonEnabledFor(make_handler(&tFileEditWindow::Save), 0));
  std::filesystem::remove_all(sub);  // the file's folder is gone: saving fails
  {
    tBoxAnswers boxes({IDOK});
    EXPECT_TRUE(window->OnKeyDown(tKeyStroke::FromCode(tFileEditWindow::kCtrlS), nullptr));
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Cannot save File " + file}));
  }
  // A modified text whose save fails on Yes stays in the window (which stays open).
  window->GetEditText()->GetEditor()->SetReadOnly(false);
  window->InsertAtCaret("-- kept\r\n", 0);
  tBoxAnswers boxes({IDYES, IDOK, IDNO});
  tTextWindowScripts runs({[](tTextWindow& w) {
    SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(w.IsModal());  // still running: the save failed
  }});
  window->ExecuteModal(false);
  ASSERT_EQ(boxes.texts.size(), 3u);
  EXPECT_EQ(boxes.texts[1], "Cannot save File " + file);
  EXPECT_EQ(std::string(window->GetText().Str()).rfind("-- kept", 0), 0u);
  window->Kill();
}

TEST_F(AppTextWindowsTest, GeneratedScriptQuestionIsTheTextWithButtonsDialog) {
  tAppScriptHost host;
  const std::string message =
      "The script for the model Shop was generated into the file orders.sql in the output folder";
  int32_t pressed = 0;
  tModalScripts scripts({[&](tDialog& dialog) {
    auto& question = dynamic_cast<tTextCheckDialog&>(dialog);
    EXPECT_EQ(question.GetButtonCount(), 3);
    EXPECT_EQ(std::string(question.GetButton(1)->GetText().Str()), "&View");
    EXPECT_EQ(std::string(question.GetButton(3)->GetText().Str()), "Cancel");
    EXPECT_EQ(question.GetCheckBox(), nullptr);
    const std::string shown = question.GetTextBox()->GetText().Str();
    EXPECT_NE(shown.find("\r\n"), std::string::npos);  // wrapped at 50 characters
    for (size_t start = 0, end; start < shown.size(); start = end + 2) {
      end = shown.find("\r\n", start);
      if (end == std::string::npos) end = shown.size();
      EXPECT_LE(end - start, 50u);
    }
    win32_grab_window(dialog.GetHandle(), (std::string(GUI_GRAB_FOLDER) + "/generated_question.png").c_str());
    static_cast<tPushButton*>(question.GetButton(2))->Click();
  }});
  pressed = host.AskWithButtons("Dalvo", message.c_str(), "&View|&Submit|Cancel|");
  EXPECT_EQ(pressed, 2);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Dalvo");
  // Closed without a button: 0.
  tModalScripts closing({[](tDialog& dialog) { dialog.SendClose(); }});
  EXPECT_EQ(host.AskWithButtons("Dalvo", "short", "&View|&Submit|Cancel|"), 0);
}

TEST_F(AppTextWindowsTest, EditFileRunsTheEditorAtItsPlacementAndTheOutsideEditorByArguments) {
  tRecordingMainView view(folder_ / "dalvo.ini");
  view.SetPlacement("text_window", tRect{30, 40, 500, 300});
  tAppScriptHost host;
  const std::string file = folder_ / "script.sql";
  std::ofstream(file) << "SELECT 1;";
  tTextWindowScripts runs({[](tTextWindow& w) {
    EXPECT_EQ(w.GetOuterArea().x, 30);
    w.SetArea(tRect{60, 70, 520, 320});
    SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
  }});
  EXPECT_TRUE(host.EditInFileWindow(nullptr, file.c_str(), nullptr, false, nullptr));
  ASSERT_EQ(runs.Runs().size(), 1u);
  EXPECT_EQ(runs.Runs()[0].caption, file);
  const tRect stored = view.GetPlacement("text_window");
  EXPECT_EQ(stored.x, 60);
  EXPECT_EQ(stored.width, 520);
  // A refused file shows no window and stores nothing.
  tBoxAnswers no({IDNO});
  EXPECT_FALSE(host.EditInFileWindow(nullptr, (folder_ / "missing.sql").c_str(), nullptr, false, nullptr));
  EXPECT_EQ(runs.Runs().size(), 1u);

  // The outside editor: the configured program with the file as its one argument, in the data
  // folder; without one, the program's own file window, never the desktop's opener.
  tGlobals globals(folder_.Path().c_str(), folder_.Path().c_str());
  tGlobals* previous = program_globals();
  set_program_globals(&globals);
  win32_record_launches(true);
  view.WriteIniString("use_external_editor", "on");
  view.WriteIniString("external_editor", "  sh  ");
  EXPECT_TRUE(open_in_outside_editor(nullptr, file.c_str()));
  view.WriteIniString("use_external_editor", "off");
  {
    tTextWindowScripts own({[](tTextWindow& w) { SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0); }});
    EXPECT_TRUE(open_in_outside_editor(nullptr, file.c_str()));
    ASSERT_EQ(own.Runs().size(), 1u);
    EXPECT_EQ(own.Runs()[0].caption, file);
  }
  const auto launches = win32_recorded_launches();
  ASSERT_EQ(launches.size(), 1u) << "only the configured program was started";
  EXPECT_EQ(std::filesystem::path(launches[0].program).filename(), "sh");
  EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{launches[0].program, file}));
  EXPECT_TRUE(std::filesystem::equivalent(launches[0].workFolder, folder_.Path()));
  win32_record_launches(false);
  // A program that does not exist: a warning naming the file, nothing started.
  view.WriteIniString("use_external_editor", "on");
  view.WriteIniString("external_editor", "no-such-editor-here");
  tBoxAnswers warned({IDOK});
  EXPECT_FALSE(open_in_outside_editor(nullptr, file.c_str()));
  ASSERT_EQ(warned.texts.size(), 1u);
  EXPECT_NE(warned.texts[0].find("Cannot open File " + file), std::string::npos);
  set_program_globals(previous);
}

TEST_F(AppTextWindowsTest, RepairProgressShowsMessagesAndClampedPercentages) {
  tRecordingMainView view(folder_ / "dalvo.ini");
  tRepairProgressWindow progress;
  progress.Show("Checking Model Shop");
  tProgressDialog* dialog = progress.GetDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Checking Model Shop");
  EXPECT_FALSE(dialog->IsHidden());
  EXPECT_EQ(dialog->GetArea().width,
            dialog->DialogUnitsToPixels(150) + dialog->GetWindowSize().width - dialog->GetLocalArea().width);
  progress.SetMessage("Checking Fields");
  EXPECT_EQ(std::string(dialog->GetMessageBox()->GetText().Str()), "Checking Fields");
  for (int32_t percent : {40, 40, 150, -5}) progress.SetPercent(percent);
  EXPECT_EQ(dialog->GetBar()->GetLastSent(), 0);
  EXPECT_EQ(dialog->GetBar()->GetUpdates(), 3);  // 40, 100, 0: the repeated 40 sent once
  EXPECT_EQ(SendMessageA(dialog->GetBar()->GetHandle(), PBM_GETPOS, 0, 0), 0);
  dialog->AddRef();
  progress.Hide();
  EXPECT_EQ(progress.GetDialog(), nullptr);
  EXPECT_TRUE(dialog->IsDead());
  dialog->Release();
}

}  // namespace

}  // namespace text_windows_test
