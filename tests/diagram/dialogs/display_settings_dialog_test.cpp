// "Display Settings" offscreen over a diagram window double: its window, the controls' start from
// the document's flags, options, relationship value, background and the window's grid; the label
// and background controls; OK's result; and how an accepted result is applied.

#include "diagram/dialogs/display_settings_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/elements/erd_obj.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "tests/diagram/dialogs/dialog_window_support.h"

namespace display_settings_dialog_test {

namespace {

using namespace dialog_test;

// The diagram window as the settings reach it: its document and grid, its calls recorded.
class tSettingsWindow : public tDisplaySettingsWindow {
 public:
  tErd* document = nullptr;
  tDisplayGrid grid{true, 10, 12, true, false};
  std::vector<std::string> calls;

  tErd* GetSettingsDocument() override { return document; }
  tDisplayGrid GetDisplayGrid() override { return grid; }
  void SetDisplayOption(int32_t kind, int32_t value) override {
    calls.push_back("SetDisplayOption " + std::to_string(kind) + " " + std::to_string(value));
  }
  void SetPrintLayout(bool snap, int32_t width, int32_t height, bool shown, bool pageGrid) override {
    calls.push_back("SetPrintLayout " + std::to_string(snap) + " " + std::to_string(width) + " " +
                    std::to_string(height) + " " + std::to_string(shown) + " " + std::to_string(pageGrid));
  }
};

class DisplaySettingsDialogTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    MakeDiagram("--Main--", "--Main--");
    window.document = diagram.Get();
    diagram->SetDisplayOption(kErdEntity, 26 | 0x20);
    diagram->SetDisplayOption(kErdRelation, 22);
    diagram->SetOptions(true, false, true, false);  // capitalize, domains, shadow, not-null bold
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    DialogWindowTest::TearDown();
  }
  tDisplaySettingsDialog& Open() {
    dialog.Reset(new tDisplaySettingsDialog(nullptr, window));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::vector<bool> Modes() {
    std::vector<bool> checked;
    for (int32_t index = 0; index < 6; ++index) checked.push_back(dialog->GetModeRadio(index)->GetCheck());
    return checked;
  }
  std::vector<bool> Options() {
    std::vector<bool> checked;
    for (int32_t index = 0; index < 6; ++index) checked.push_back(dialog->GetOptionBox(index)->GetCheck());
    return checked;
  }

  tSettingsWindow window;
  tRef<tDisplaySettingsDialog> dialog;
};

TEST_F(DisplaySettingsDialogTest, TheWindowStartsFromTheDocumentAndTheWindowGrid) {
  tDisplaySettingsDialog& shown = Open();
  const std::vector<std::string> texts =
      check_dialog_window(shown, 381, 168, "&OK", "display_settings_dialog");
  for (const char* text :
       {"Display Mode", "Display Options", "Relationships Options", "Grid ", "Color",
        "Primary and Foreign Keys", "Display Foreign &Keys Ancestor", "Referential Integrity", "Snap to Grid",
        "Custom Background...", "Shadow", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  EXPECT_EQ(Modes(), (std::vector<bool>{false, false, true, false, false, false}));
  // Physical, domains, ancestors, embedded relationships, capitalize, not-null bold.
  EXPECT_EQ(Options(), (std::vector<bool>{true, false, false, false, true, false}));
  // 22 shows as a title-text label.
  EXPECT_TRUE(shown.GetLabelBox()->GetCheck());
  EXPECT_TRUE(shown.GetTitleTextRadio()->GetCheck());
  EXPECT_TRUE(enabled(shown.GetIntegrityRadio()));
  EXPECT_TRUE(shown.GetDefaultBackgroundBox()->GetCheck());
  EXPECT_FALSE(enabled(shown.GetCustomBackgroundButton()));
  EXPECT_TRUE(shown.GetShadowBox()->GetCheck());
  EXPECT_TRUE(shown.GetGridBox()->GetCheck());
  EXPECT_TRUE(shown.GetSnapBox()->GetCheck());
  EXPECT_EQ(text_of(shown.GetWidthEdit()->GetHandle()), "10");
  EXPECT_EQ(text_of(shown.GetHeightEdit()->GetHandle()), "12");
  // OK unchanged: 22 comes back as 20, the mode as it was.
  click(shown.GetOkButton());
  EXPECT_EQ(shown.GetSettings().relationLabel, 20);
  EXPECT_EQ(shown.GetSettings().mode, 26);
  EXPECT_TRUE(shown.GetSettings().physical);
  EXPECT_EQ(shown.GetSettings().gridWidth, 10);
}

TEST_F(DisplaySettingsDialogTest, AModeWithoutARadioIsKeptAndThePageGridShowsUnchecked) {
  diagram->SetDisplayOption(kErdEntity, 18 | 0x40);
  window.grid = {false, 20, 20, true, true};
  Open();
  EXPECT_EQ(Modes(), (std::vector<bool>(6, false)));
  EXPECT_FALSE(dialog->GetGridBox()->GetCheck());
  dialog->GetWidthEdit()->SetText(tStr("ab"));
  click(dialog->GetOkButton());
  EXPECT_EQ(dialog->GetSettings().mode, 18);
  EXPECT_TRUE(dialog->GetSettings().ancestors);
  EXPECT_EQ(dialog->GetSettings().gridWidth, 0);  // not a number
  EXPECT_FALSE(dialog->GetSettings().gridShown);
}

TEST_F(DisplaySettingsDialogTest, LabelAndBackgroundControlsAndTheColourChooser) {
  Open();
  click(dialog->GetLabelBox());
  EXPECT_FALSE(enabled(dialog->GetTitleTextRadio()));
  EXPECT_FALSE(enabled(dialog->GetIntegrityRadio()));
  click(dialog->GetLabelBox());
  click(dialog->GetIntegrityRadio());
  EXPECT_FALSE(dialog->GetTitleTextRadio()->GetCheck());
  EXPECT_TRUE(dialog->GetModeRadio(2)->GetCheck());  // radios of another group stay
  click(dialog->GetDefaultBackgroundBox());
  ASSERT_TRUE(enabled(dialog->GetCustomBackgroundButton()));
  view->colourAnswers = {RGB(1, 2, 3), static_cast<COLORREF>(-1)};
  click(dialog->GetCustomBackgroundButton());
  click(dialog->GetCustomBackgroundButton());  // cancelled: the colour stays
  click(dialog->GetModeRadio(5));
  click(dialog->GetOkButton());
  const tDisplaySettings& chosen = dialog->GetSettings();
  EXPECT_EQ(chosen.relationLabel, 18);
  EXPECT_FALSE(chosen.defaultBackground);
  EXPECT_EQ(chosen.background, RGB(1, 2, 3));
  EXPECT_EQ(chosen.mode, 2050);
  // Unchecked, no label whichever radio stands.
  Open();
  click(dialog->GetLabelBox());
  click(dialog->GetOkButton());
  EXPECT_EQ(dialog->GetSettings().relationLabel, 24);
}

TEST_F(DisplaySettingsDialogTest, AnAcceptedResultIsApplied) {
  tDisplaySettings settings;
  settings.mode = 10;
  settings.physical = false;  // the document has 0x20: the main window's bit toggles
  settings.ancestors = true;  // the document lacks 0x40: toggled too
  settings.domains = true;
  settings.capitalize = true;  // unchanged
  settings.shadow = false;
  settings.notNullBold = true;
  settings.relationLabel = 18;
  settings.defaultBackground = false;
  settings.background = RGB(9, 8, 7);
  settings.gridShown = false;
  settings.snap = true;
  settings.gridWidth = 16;
  settings.gridHeight = 8;
  window.grid = {false, 10, 10, true, true};  // the page grid: kept
  int32_t mainBits = 0x20;
  apply_display_settings(window, settings, mainBits);
  EXPECT_EQ(mainBits, 0x40);
  EXPECT_EQ(window.calls, (std::vector<std::string>{"SetDisplayOption 1 74", "SetDisplayOption 3 18",
                                                    "SetDisplayOption 2 18", "SetPrintLayout 1 16 8 1 1"}));
  EXPECT_TRUE(diagram->GetDisplayDomains());
  EXPECT_TRUE(diagram->GetCapitalize());
  EXPECT_FALSE(diagram->GetShadow());
  EXPECT_TRUE(diagram->GetNotNullBold());
  EXPECT_TRUE(diagram->HasCustomBackground());
  EXPECT_EQ(diagram->GetBackgroundBrush()->GetColor(), RGB(9, 8, 7));
  // Back to the default background; the user grid replaces the page grid when "Display" is on.
  settings.defaultBackground = true;
  settings.gridShown = true;
  window.calls.clear();
  apply_display_settings(window, settings, mainBits);
  EXPECT_FALSE(diagram->HasCustomBackground());
  EXPECT_EQ(window.calls.back(), "SetPrintLayout 1 16 8 1 0");
}

}  // namespace

}  // namespace display_settings_dialog_test
