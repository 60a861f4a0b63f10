// The script services of a real model through the application's script host: the generated-
// script question, the preview shown read-only under "Preview", a script error with its line,
// the code window's Preview button, and the file editor run at its stored placement.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/edit_text.h"
#include "app/script_host.h"
#include "app/text_windows.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/text/message_box.h"
#include "gui/text_check_dialog.h"
#include "gui/text_window.h"
#include "model/script_services.h"
#include "platform/win32/win32.h"
#include "tests/support/installed_model.h"
#include "tests/support/recording_main_view.h"

namespace script_host_model_test {

namespace {

// The main view's text window as the model asks for it.
class tTextWindowMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  struct tShown {
    std::string caption, text;
    bool readOnly;
    bool plain;
  };
  void ShowTextWindow(const tStr& caption, const tStr& text, bool readOnly, int32_t, bool plainEdit,
                      tSourceDoc*) override {
    shown.push_back({caption.Str(), text.Str(), readOnly, plainEdit});
  }
  std::vector<tShown> shown;
};

// An engine that echoes the script as output, and fails with a message on line 3 for "fail".
class tEchoEngine : public tTemplateEngine {
 public:
  bool RunInitScript(tDataModel*) override { return true; }
  bool EvalScript(const tStr& script, tDataModel* model) override {
    if (std::string(script.Str()).find("fail") != std::string::npos) return false;
    model->OutputText += "-- ";
    model->OutputText += script;
    return true;
  }
  bool RunClearScript(tDataModel*) override { return true; }
  tTmpStr GetResult() override { return tTmpStr("invalid command name \"fail\""); }
  int32_t GetErrorLine() override { return 3; }
};

class ScriptHostModelTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY);
    install_editor_views();
    view_ = std::make_unique<tTextWindowMainView>(temp / "dalvo.ini");
    previousHost_ = set_script_host(&host_);
    previousEngine_ = set_template_engine(&engine_);
    previousAnswerer_ = set_message_box_answerer([this](const tMessageBoxRequest& request) {
      boxes.push_back(request.text);
      return default_message_box_answer(request);
    });
    CreateModel("Shop", "ORACLE");
  }
  void TearDown() override {
    set_message_box_answerer(previousAnswerer_);
    set_template_engine(previousEngine_);
    set_script_host(previousHost_);
    view_.reset();
    tInstalledModelEnvironment::TearDown();
  }
  std::unique_ptr<tTextWindowMainView> view_;
  tAppScriptHost host_;
  tEchoEngine engine_;
  std::vector<std::string> boxes;

 private:
  tScriptHost* previousHost_ = nullptr;
  tTemplateEngine* previousEngine_ = nullptr;
  tMessageBoxAnswerer previousAnswerer_;
};

TEST_F(ScriptHostModelTest, GeneratedScriptQuestion) {
  const std::string empty = temp / "empty.sql";
  std::ofstream(empty).close();
  tModalScripts scripts;
  EXPECT_EQ(model->ShowGeneratedScript("Script generated", "&View|&Submit|Cancel|", empty.c_str()), 0);
  EXPECT_EQ(boxes, (std::vector<std::string>{"The generated script is empty"}));
  EXPECT_TRUE(scripts.Runs().empty());  // no dialog

  const std::string full = temp / "full.sql";
  std::ofstream(full) << "CREATE TABLE T (A INT);";
  scripts.Add([](tDialog& dialog) {
    auto& question = dynamic_cast<tTextCheckDialog&>(dialog);
    EXPECT_TRUE(static_cast<tPushButton*>(question.GetButton(1))->IsDefault());
    static_cast<tPushButton*>(question.GetButton(3))->Click();
  });
  EXPECT_EQ(model->ShowGeneratedScript("Script generated", "&View|&Submit|Cancel|", full.c_str()), 3);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Dalvo");
}

TEST_F(ScriptHostModelTest, PreviewAndScriptErrorAndCodeWindow) {
  view_->SetIniSection("");
  view_->WriteIniString("SYNTAX_HIGHLIGHT", "on");
  EXPECT_TRUE(model->PreviewScript("select 1"));
  ASSERT_EQ(view_->shown.size(), 1u);
  EXPECT_EQ(view_->shown[0].caption, "Preview");
  EXPECT_EQ(view_->shown[0].text, "-- select 1");
  EXPECT_TRUE(view_->shown[0].readOnly);
  EXPECT_FALSE(view_->shown[0].plain);  // highlighted: the source editor

  model->PreviewScript("fail");
  EXPECT_EQ(view_->shown.size(), 1u);  // no window for a failed script
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "An error has occurred when running Template\n\nLine: 3\ninvalid command name \"fail\".");

  // The code window's Preview runs its text through the model's preview.
  tRef<tCodeWindow> window(
      new tCodeWindow(model.Get(), nullptr, "Trigger", tRect{40, 40, 400, 260}, false, true, true, true));
  window->AppendText("create trigger");
  window->Preview();
  ASSERT_EQ(view_->shown.size(), 2u);
  EXPECT_EQ(view_->shown[1].text, "-- create trigger");
  window->Kill();
}

TEST_F(ScriptHostModelTest, EditFileUsesTheProgramsEditorOrTheOutsideOne) {
  const std::string file = temp / "notes.sql";
  std::ofstream(file) << "-- notes";
  view_->SetIniSection("");
  view_->WriteIniString("SYNTAX_HIGHLIGHT", "on");
  view_->SetPlacement("text_window", tRect{20, 30, 480, 320});
  tTextWindowScripts runs({[](tTextWindow& w) {
    EXPECT_EQ(std::string(w.GetText().Str()), "-- notes");
    w.SetArea(tRect{50, 60, 500, 340});
    SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
  }});
  model->EditFile(file.c_str(), nullptr, false, nullptr);
  ASSERT_EQ(runs.Runs().size(), 1u);
  EXPECT_EQ(view_->GetPlacement("text_window").x, 50);
  EXPECT_EQ(view_->GetPlacement("text_window").height, 340);

  // Without highlighting and without an outside editor the file still opens in the program's
  // own window, read-only when asked: no desktop opener is needed.
  view_->WriteIniString("SYNTAX_HIGHLIGHT", "off");
  tTextWindowScripts plain({[](tTextWindow& w) {
    EXPECT_EQ(std::string(w.GetText().Str()), "-- notes");
    SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
  }});
  const size_t callsBefore = view_->calls.size();
  model->EditFile(file.c_str(), nullptr, true, nullptr);
  EXPECT_EQ(plain.Runs().size(), 1u);
  EXPECT_EQ(view_->calls.size(), callsBefore) << "nothing handed to an outside editor";

  view_->WriteIniString("use_external_editor", "on");
  view_->WriteIniString("external_editor", "gedit");
  model->EditFile(file.c_str(), nullptr, false, nullptr);
  EXPECT_EQ(runs.Runs().size(), 1u);
  EXPECT_EQ(plain.Runs().size(), 1u);
  EXPECT_EQ(view_->calls.back(), "OpenInEditor");  // the shell's launcher takes it from here
}

}  // namespace

}  // namespace script_host_model_test
