// The services the template-table dialogs share: the lock file (made when missing, held against a
// second process, left behind, read-only where it can be neither made nor opened), the name
// prompt's refusals and the delete question answered by script, and the code window's kinds,
// answers and remembered area.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/edit_text.h"
#include "app/text_windows.h"
#include "codegen/templates/template_code_window.h"
#include "codegen/templates/template_name_prompt.h"
#include "codegen/templates/template_table_lock.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/text/res_module.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "gui/tool_bar.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/table_lock_holder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace template_services_test {

namespace {

bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// ---- the lock

class TemplateTableLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.Path().empty());
    tResModule::Get().SetLibrary(test_resource_library());
  }
  tTempFolder temp;
};

TEST_F(TemplateTableLockTest, MissingFileIsMadeAndStaysAfterTheDialog) {
  const std::string path = temp / "trmplsem";
  ASSERT_FALSE(exists(path));
  {
    tTemplateTableLock lock(temp.Path().c_str(), tTemplateTableLock::kTriggerTemplates);
    EXPECT_TRUE(lock.IsWritable());
    EXPECT_TRUE(exists(path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0);
    // Held without sharing: a second open of the same file, even in this process, is refused.
    tTemplateTableLock second(temp.Path().c_str(), tTemplateTableLock::kTriggerTemplates);
    EXPECT_FALSE(second.IsWritable());
  }
  EXPECT_TRUE(exists(path));  // never deleted
  tTemplateTableLock again(temp.Path().c_str(), tTemplateTableLock::kTriggerTemplates);
  EXPECT_TRUE(again.IsWritable());
}

TEST_F(TemplateTableLockTest, AnotherProcessMakesItReadOnlyUntilReopened) {
  const std::string path = temp / "trmplsem";
  ASSERT_TRUE(create_lock_file(path));
  tTableLockHolder other(path);
  ASSERT_TRUE(other.Holding());
  tTemplateTableLock held(temp.Path().c_str(), tTemplateTableLock::kTriggerTemplates);
  EXPECT_FALSE(held.IsWritable());
  // The files are independent: the trigger elements dialog's lock is still free.
  tTemplateTableLock elements(temp.Path().c_str(), tTemplateTableLock::kTriggerElements);
  EXPECT_TRUE(elements.IsWritable());

  other.Release();
  EXPECT_FALSE(held.IsWritable());  // a read-only dialog stays so
  tTemplateTableLock reopened(temp.Path().c_str(), tTemplateTableLock::kTriggerTemplates);
  EXPECT_TRUE(reopened.IsWritable());
}

TEST_F(TemplateTableLockTest, FolderWhereTheFileCanBeNeitherMadeNorOpened) {
  temp.MakeDir("folder");
  temp.MakeDir("folder/ddlsem");  // a folder in the lock file's place
  temp.Write("plain", "x");
  struct tCase {
    const char* name;
    std::string folder;
  };
  for (const tCase& c : std::vector<tCase>{{"missing folder", temp / "nowhere"},
                                           {"a folder where the file belongs", temp / "folder"},
                                           {"a file in the folder's place", temp / "plain"}}) {
    SCOPED_TRACE(c.name);
    tTemplateTableLock lock(c.folder.c_str(), tTemplateTableLock::kDdlElements);
    EXPECT_FALSE(lock.IsWritable());
  }
}

TEST_F(TemplateTableLockTest, ReadOnlyCaption) {
  EXPECT_STREQ(tString(read_only_caption("DDL Elements")).Str(), "DDL Elements (Read Only)");
  EXPECT_STREQ(tString(read_only_suffix()).Str(), " (Read Only)");
}

// ---- the prompts and the code window

class TemplateDialogServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    install_editor_views();
  }

  // A prompt answer: the text typed, then OK (else the dialog is closed: Cancel).
  static tModalScripts::tScript Type(const std::string& text, bool ok = true) {
    return [text, ok](tDialog& dialog) {
      auto& edit = static_cast<tEditDialog&>(dialog);
      edit.GetEdit()->SetText(text.c_str());
      if (ok)
        edit.GetOkButton()->Click();
      else
        dialog.SendClose();
    };
  }
  // An answer that reads what the prompt shows, then types.
  static tModalScripts::tScript Shows(std::string* seen, const std::string& text, bool ok = true) {
    return [seen, text, ok](tDialog& dialog) {
      *seen = static_cast<tEditDialog&>(dialog).GetEdit()->GetText().Str();
      Type(text, ok)(dialog);
    };
  }

  static void PressEscape(tTextWindow& window) {
    HWND control = window.GetTextControl()->GetHandle();
    win32_post_input(control, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
    win32_post_input(control, WM_KEYDOWN, VK_ESCAPE, 1);
    win32_post_input(control, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
  }

  tTempFolder temp;
  tRecordingMainView view{temp / "dalvo.ini"};
};

TEST_F(TemplateDialogServicesTest, NamePromptRefusesUntilValidOrCancelled) {
  // The set holds "abc" (compared case-blind, as the template descriptors compare).
  const tTemplateNameExists set = [](const tStr& name) { return tString(name).Upper() == tString("ABC"); };
  auto named = [&](const std::string& name) { return "Template  named '" + name + "' already exists"; };
  struct tCase {
    const char* name;
    std::string initial;
    std::vector<tModalScripts::tScript> answers;
    bool given;
    std::string after;
    std::vector<std::string> warnings;
  };
  const std::vector<tCase> cases = {
      {"a new name", "", {Type("orders")}, true, "orders", {}},
      {"Cancel", "", {Type("orders", false)}, false, "", {}},
      {"empty, then a name", "", {Type(""), Type("orders")}, true, "orders", {"Invalid Name"}},
      {"blanks only", "", {Type("   "), Type("x")}, true, "x", {"Invalid Name"}},
      {"an existing name in another case", "", {Type("Abc"), Type("abd")}, true, "abd", {named("Abc")}},
      {"rename abc to ABC", "abc", {Type("ABC"), Type("", false)}, false, "abc", {named("ABC")}},
      {"rename to its own name", "abc", {Type("abc"), Type("", false)}, false, "abc", {named("abc")}},
      {"kept as typed", "", {Type("  Mixed Case ")}, true, "  Mixed Case ", {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    view.boxes.clear();
    tModalScripts scripts(c.answers);
    tString name(c.initial.c_str());
    EXPECT_EQ(prompt_template_name(nullptr, "Rename Template", name, set), c.given);
    EXPECT_EQ(std::string(name.Str()), c.after);
    EXPECT_EQ(view.boxes, c.warnings);
    EXPECT_EQ(scripts.ScriptsLeft(), 0u);
    ASSERT_FALSE(scripts.Runs().empty());
    EXPECT_EQ(scripts.Runs()[0].caption, "Rename Template");
  }
}

TEST_F(TemplateDialogServicesTest, NamePromptShowsTheRefusedTextAgain) {
  const tTemplateNameExists set = [](const tStr& name) { return tString(name).Upper() == tString("ABC"); };
  std::string first, second, third;
  tModalScripts scripts({Shows(&first, "ABC"), Shows(&second, "ABC"), Shows(&third, "", false)});
  tString name("abc");
  EXPECT_FALSE(prompt_template_name(nullptr, "Rename Template", name, set));
  EXPECT_EQ(first, "abc");
  EXPECT_EQ(second, "ABC");  // the text as typed, and OK again repeats the warning
  EXPECT_EQ(third, "ABC");
  EXPECT_EQ(view.boxes, (std::vector<std::string>{"Template  named 'ABC' already exists",
                                                  "Template  named 'ABC' already exists"}));
  EXPECT_EQ(std::string(name.Str()), "abc");
}

TEST_F(TemplateDialogServicesTest, DeleteConfirmation) {
  struct tCase {
    int32_t answer;
    bool confirmed;
  };
  for (const tCase& c : std::vector<tCase>{{IDOK, true}, {IDCANCEL, false}}) {
    view.boxes.clear();
    view.answers = {c.answer};
    EXPECT_EQ(confirm_template_delete("Audit"), c.confirmed);
    EXPECT_EQ(view.boxes, (std::vector<std::string>{"Delete Template 'Audit' ?"}));
  }
  // OK is the default button: a box left unanswered deletes.
  view.answers.clear();
  EXPECT_TRUE(confirm_template_delete("Audit"));
}

TEST_F(TemplateDialogServicesTest, CodeWindowAnswersAndWhatIsWritten) {
  // The plain editor, Escape typed into it as the user types it.
  view.SetIniSection("");
  view.WriteIniString("SYNTAX_HIGHLIGHT", "off");
  const std::string code = "set a 1\r\n_emit \"x\"\r\n";
  struct tCase {
    const char* name;
    bool readOnly;
    bool writeAfterEscape;
    bool edit;
    bool escape;
    bool accepted;
    bool write;
    std::string text;
  };
  const std::string edited = "-- edited\r\n" + code;
  for (const tCase& c : std::vector<tCase>{
           {"closed unchanged", false, false, false, false, true, true, code},
           {"edited, closed", false, false, true, false, true, true, edited},
           {"edited, Escape", false, false, true, true, false, false, edited},
           {"edited, Escape, kept anyway", false, true, true, true, false, true, edited},
           {"read-only, closed", true, true, false, false, true, false, code},
       }) {
    SCOPED_TRACE(c.name);
    tTextWindowScripts runs({[&](tTextWindow& w) {
      EXPECT_EQ(w.IsReadOnly(), c.readOnly);
      EXPECT_EQ(std::string(w.GetText().Str()), code);
      if (c.edit) w.InsertAtCaret("-- edited\r\n", 0);
      if (c.escape)
        PressEscape(w);
      else
        SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
    }});
    tTemplateCodeRequest request;
    request.templateName = "Audit";
    request.code = code.c_str();
    request.areaSetting = "text_window";
    request.readOnly = c.readOnly;
    request.writeAfterEscape = c.writeAfterEscape;
    const tTemplateCodeResult result = run_template_code_window(request);
    ASSERT_EQ(runs.Runs().size(), 1u);
    EXPECT_EQ(runs.Runs()[0].caption,
              c.readOnly ? "Code of Template: Audit  (Read Only)" : "Code of Template: Audit ");
    EXPECT_EQ(result.accepted, c.accepted);
    EXPECT_EQ(result.write, c.write);
    EXPECT_EQ(std::string(result.text.Str()), c.text);
  }
}

TEST_F(TemplateDialogServicesTest, PreviewOnlyWithAContextObject) {
  for (const int32_t context : {0, 7}) {
    SCOPED_TRACE(context);
    bool isCodeWindow = false;
    bool hasPreview = false;
    tTextWindowScripts runs({[&](tTextWindow& w) {
      isCodeWindow = dynamic_cast<tCodeWindow*>(&w) != nullptr;
      tToolBar* bar = w.GetToolBar();
      for (int32_t i = 1; bar->GetButtons() != nullptr && i <= bar->GetButtons()->Count(); ++i)
        if (std::string(bar->GetButtons()->At(i)->GetToolTipText().Str()) == "Preview") hasPreview = true;
      SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
    }});
    tTemplateCodeRequest request;
    request.templateName = "Audit";
    request.contextObject = context;
    request.areaSetting = "text_window";
    run_template_code_window(request);
    EXPECT_EQ(isCodeWindow, context != 0);
    EXPECT_EQ(hasPreview, context != 0);
  }
}

TEST_F(TemplateDialogServicesTest, RemembersTheAreaUnderItsSetting) {
  view.SetPlacement("text_window", tRect{20, 30, 480, 320});
  view.SetNotesWindowArea(tRect{40, 50, 420, 300});
  struct tCase {
    const char* setting;
    tRect opened;
    tRect moved;
  };
  for (const tCase& c : std::vector<tCase>{{"text_window", {20, 30, 480, 320}, {60, 70, 500, 340}},
                                           {"notes_window", {40, 50, 420, 300}, {80, 90, 440, 310}}}) {
    SCOPED_TRACE(c.setting);
    tRect opened{};
    tTextWindowScripts runs({[&](tTextWindow& w) {
      opened = w.GetOuterArea();
      w.SetArea(c.moved);
      SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
    }});
    tTemplateCodeRequest request;
    request.templateName = "Audit";
    request.areaSetting = c.setting;
    run_template_code_window(request);
    EXPECT_EQ(opened.x, c.opened.x);
    EXPECT_EQ(opened.y, c.opened.y);
    const tRect stored =
        std::string(c.setting) == "notes_window" ? view.GetNotesWindowArea() : view.GetPlacement(c.setting);
    EXPECT_EQ(stored.x, c.moved.x);
    EXPECT_EQ(stored.y, c.moved.y);
    EXPECT_EQ(stored.width, c.moved.width);
    EXPECT_EQ(stored.height, c.moved.height);
  }
}

}  // namespace

}  // namespace template_services_test
