// Opening catalogued models through the main frame: File > Open, from the menu bar, its key or
// its tool button, runs the model list once per command whatever is open already, and a
// numbered recent entry whose model is gone leaves the list after its open failed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/model_open_dialog.h"
#include "graphics/cad_view.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "gui/menu.h"
#include "gui/tool_bar.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/app/frame_models_support.h"

namespace model_open_test {

namespace {

using frame_models::FrameModelsTest;
using frame_models::pump;

class ModelOpenTest : public FrameModelsTest {
 protected:
  // Catalogued models, saved and closed.
  void Catalogue(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (listAgent->FindCatalogRecord(name.c_str()) < 0) {
        ASSERT_NE(NewModel(name), nullptr);
      }
    }
    frame->CmdCloseAll(nullptr, 0);
    ASSERT_TRUE(OpenNames().empty());
  }
  // The model list's run that picks the model and presses Open.
  static tModalScripts::tScript Choose(const std::string& name) {
    return [name](tDialog& shown) {
      auto& dialog = dynamic_cast<tModelOpenDialog&>(shown);
      tListBox* list = dialog.GetList();
      for (int32_t line = 1; line <= list->GetCount(); ++line) {
        if (std::string(tModelOpenDialog::ModelNameOf(list->GetItemText(line)).Str()) != name) continue;
        model_dialogs_test::select_line(list, line);
        dialog.OnAcceptButton(nullptr, 0);
        return;
      }
      ADD_FAILURE() << name << " is not listed";
    };
  }
  enum class tWay { kMenuBar, kKey, kToolButton };
  // File > Open as the user asks for it: picked in the menu bar, with Ctrl+O in the active
  // window, or with the file band's Open button.
  void AskOpen(tWay way) {
    switch (way) {
      case tWay::kMenuBar:
        win32_install_script({tScriptedAnswer{"MenuBar", 1, "", {"File", "Open..."}}});
        SendMessageA(frame->GetHandle(), WM_SYSCOMMAND, SC_KEYMENU, 0);
        break;
      case tWay::kKey: {
        tErdView* active = frame->GetActiveErdView();
        const HWND target = active != nullptr ? active->GetCanvas()->GetHandle() : frame->GetHandle();
        SetFocus(target);
        win32_post_input(target, WM_KEYDOWN, VK_CONTROL, 1);
        win32_post_input(target, WM_KEYDOWN, 'O', 1);
        win32_post_input(target, WM_KEYUP, 'O', static_cast<LPARAM>(0xC0000001u));
        win32_post_input(target, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
        break;
      }
      case tWay::kToolButton: {
        tToolBar* bar = frame->GetFileBar();
        tRect rect;
        ASSERT_TRUE(bar->GetButtonRect(1, rect));  // New, Open, ...
        const LPARAM at = MAKELPARAM(rect.x + rect.width / 2, rect.y + rect.height / 2);
        win32_post_input(bar->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        win32_post_input(bar->GetHandle(), WM_LBUTTONUP, 0, at);
        break;
      }
    }
    pump();
    pump();
    win32_remove_script();
  }
  std::vector<std::string> Recent() {
    std::vector<std::string> names;
    tStringList& recent = frame->GetRecentModels();
    for (int32_t position = 1; position <= recent.Count(); ++position)
      names.push_back(recent.At(position)->Str());
    return names;
  }
};

TEST_F(ModelOpenTest, EachOpenRunsTheModelListOnceAndOpensTheChosenModel) {
  const std::vector<std::string> names = {"Alpha", "Beta", "Gamma"};
  for (tWay way : {tWay::kMenuBar, tWay::kKey, tWay::kToolButton}) {
    SCOPED_TRACE(static_cast<int>(way));
    Catalogue(names);
    std::vector<std::string> opened;
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      tModalScripts scripts({Choose(name)});
      AskOpen(way);
      opened.push_back(name);
      ASSERT_EQ(scripts.Runs().size(), 1u) << "one Open, one dialog";
      EXPECT_EQ(scripts.Runs()[0].caption, "Open Data Model");
      EXPECT_EQ(OpenNames(), opened);
      EXPECT_EQ(DiagramWindows().size(), opened.size());
    }
    frame->CmdCloseAll(nullptr, 0);
  }
}

TEST_F(ModelOpenTest, ARecentEntryWhoseModelIsGoneLeavesTheListWhenItFailsToOpen) {
  Catalogue({"Kept", "Gone"});
  std::filesystem::remove_all(dataFolder + "/Gone");
  ASSERT_EQ(Recent(), (std::vector<std::string>{"Gone", "Kept"}));
  win32_install_script(Answers({IDOK}));
  frame->CmdOpenRecent(nullptr, 1);
  pump();
  ASSERT_EQ(Questions().size(), 1u) << "the failure is told";
  EXPECT_NE(Questions()[0].find("Model files not found"), std::string::npos) << Questions()[0];
  EXPECT_TRUE(OpenNames().empty());
  EXPECT_EQ(Recent(), (std::vector<std::string>{"Kept"}));
  // An entry that opens stays, and so does one whose model is open already.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    win32_install_script({});
    tModalScripts scripts;  // the open model's diagram list, closed unanswered
    frame->CmdOpenRecent(nullptr, 1);
    pump();
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(Recent(), (std::vector<std::string>{"Kept"}));
  }
}

}  // namespace

}  // namespace model_open_test
