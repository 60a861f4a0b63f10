// The box display mode of a diagram as the user chose it in the frame's display box survives
// what brings the tool bands up to date under a modal dialog: a switch of displays through
// "Displays Management", and a new or a copied diagram made in "Model Diagrams". Each display
// keeps its own mode, and the bands show the mode of the window that is active.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <string>

#include "diagram/dialogs/views_dialog.h"
#include "dictionary/core/sub_model.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/list_box.h"
#include "tests/app/frame_models_support.h"
#include "tests/diagram/dialogs/displays_script.h"

namespace display_modes_test {

namespace {

using frame_models::FrameModelsTest;
using frame_models::pump;

constexpr int32_t kToggleMask = 0x160;
// Entries of the frame's display box and the modes they stand for.
constexpr int32_t kNamesEntry = 1;
constexpr int32_t kNamesMode = 2;
constexpr int32_t kKeysEntry = 2;
constexpr int32_t kKeysMode = 6;
constexpr int32_t kAllFieldsEntry = 3;
constexpr int32_t kAllFieldsMode = 26;  // a new display's mode from the default settings

class DisplayModesTest : public FrameModelsTest {
 protected:
  static int32_t Mode(tErd* diagram) { return diagram->GetBoxFlags() & ~kToggleMask; }
  // The user picks an entry of the frame's display box.
  void Choose(int32_t entry) {
    frame->GetDisplayBox()->SetSelection(entry);
    frame->OnDisplayBoxChanged(frame->GetDisplayBox(), 0);
    pump();
  }
  // The bands show the mode and the entry of the active window's diagram.
  void ExpectBands(int32_t mode, int32_t entry) {
    EXPECT_EQ(frame->GetDisplayMode(), mode);
    EXPECT_EQ(frame->GetDisplayBox()->GetSelection(), entry);
  }
  // "Displays Management" from the frame's menu; the script selects the display and switches.
  void SwitchTo(const char* display) {
    tModalScripts scripts({switch_to_display_script(display)});
    frame->CmdDisplaysManagement(nullptr, 0);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    pump();
  }
  // "Model Diagrams" from the frame's menu: the button pressed over the selected diagram, the
  // new name typed into the name prompt.
  void MakeDiagram(int32_t button, const std::string& selected, const std::string& name) {
    tModalScripts scripts({[&](tDialog& shown) {
                             auto& dialog = static_cast<tViewsDialog&>(shown);
                             tListBox* list = dialog.GetList();
                             list->SetSelection(list->FindString(tStr(selected.c_str()), 0, false));
                             SendMessageA(dialog.GetButton(button)->GetHandle(), BM_CLICK, 0, 0);
                           },
                           [&](tDialog& shown) {
                             auto& prompt = static_cast<tEditDialog&>(shown);
                             prompt.GetEdit()->SetText(name.c_str());
                             prompt.GetOkButton()->Click();
                           }});
    frame->CmdDiagramsManagement(nullptr, 0);
    ASSERT_EQ(scripts.Runs().size(), 2u);
    pump();
  }
  tErdView* WindowOf(const std::string& diagram) {
    for (tErdView* window : DiagramWindows())
      if (std::string(window->GetErd()->GetName().Str()) == diagram) return window;
    return nullptr;
  }
};

TEST_F(DisplayModesTest, EachDisplayAndEachNewOrCopiedDiagramKeepsItsMode) {
  tErdAgent* made = NewModel("Alpha");
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(DiagramWindows().size(), 1u);
  tErd* main = DiagramWindows()[0]->GetErd();
  const std::string mainName = main->GetName().Str();
  const std::string first = main->GetDisplayName().Str();
  made->GetViewsDescr()->AddDisplay(main->GetName(), tStr("Second"));

  Choose(kKeysEntry);
  ASSERT_EQ(Mode(main), kKeysMode);

  // A display shown for the first time starts with the default mode; the user's choice there is
  // its own, and each display comes back with the mode it was left with.
  SwitchTo("Second");
  ASSERT_STREQ(main->GetDisplayName().Str(), "Second");
  EXPECT_EQ(Mode(main), kAllFieldsMode);
  ExpectBands(kAllFieldsMode, kAllFieldsEntry);
  Choose(kNamesEntry);
  ASSERT_EQ(Mode(main), kNamesMode);
  struct tSwitch {
    std::string display;
    int32_t mode;
    int32_t entry;
  };
  for (const tSwitch& step :
       {tSwitch{first, kKeysMode, kKeysEntry}, tSwitch{"Second", kNamesMode, kNamesEntry},
        tSwitch{first, kKeysMode, kKeysEntry}}) {
    SCOPED_TRACE(step.display);
    SwitchTo(step.display.c_str());
    EXPECT_EQ(std::string(main->GetDisplayName().Str()), step.display);
    EXPECT_EQ(Mode(main), step.mode);
    ExpectBands(step.mode, step.entry);
  }

  // A copy takes the mode of the display it was copied from; the source keeps its own.
  MakeDiagram(3, mainName, "Copied");  // Copy...
  tErdView* copiedWindow = WindowOf("Copied");
  ASSERT_NE(copiedWindow, nullptr);
  tErd* copied = copiedWindow->GetErd();
  EXPECT_EQ(Mode(copied), kKeysMode);
  EXPECT_EQ(Mode(main), kKeysMode);
  ExpectBands(kKeysMode, kKeysEntry);
  Choose(kNamesEntry);
  ASSERT_EQ(Mode(copied), kNamesMode);

  // A new diagram starts with the default mode; the others keep theirs.
  MakeDiagram(0, "Copied", "Fresh");  // New...
  tErdView* freshWindow = WindowOf("Fresh");
  ASSERT_NE(freshWindow, nullptr);
  EXPECT_EQ(Mode(freshWindow->GetErd()), kAllFieldsMode);
  EXPECT_EQ(Mode(copied), kNamesMode);
  EXPECT_EQ(Mode(main), kKeysMode);
  ExpectBands(kAllFieldsMode, kAllFieldsEntry);

  // The frame as the user sees it: the new diagram's window active, the bands showing its mode.
  const std::string path = std::string(DALVO_TEST_GRABS) + "/display_modes_frame.png";
  ASSERT_TRUE(win32_grab_window(frame->GetHandle(), path.c_str()));
  ASSERT_FALSE(QImage(QString::fromStdString(path)).isNull());
}

}  // namespace

}  // namespace display_modes_test
