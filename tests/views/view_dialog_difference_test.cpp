// The view difference dialog offscreen: widened to the main window with its buttons moved along,
// the two texts compared in their panes under their titles with the changed lines marked, the
// mode switch, and the font kept in the shared style table; grabbed to PNG.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "graphics/resource_manager.h"
#include "gui/button.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/text_diff_control.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"
#include "tests/views/view_dialog_definition_test.h"
#include "views/dialogs/view_difference_dialog.h"

namespace view_dialog_difference_test {

namespace {

using template_dialog_test::click;
using template_dialog_test::pump;
using view_definition_test::grab_path;
using view_definition_test::red_pixels;

// A main view whose frame is a window of a known width and whose style table has the slot of
// the comparison's font.
class tStyledMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tResourceManager* GetStyles() const override { return styles.Get(); }
  tRef<tResourceManager> styles;
};

class ViewDifferenceDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tStyledMainView>(temp / "dalvo.ini");
    view->styles.Reset(new tResourceManager(100));
    frame.Reset(new tView(0, tRect{0, 0, 1200, 700}, nullptr));
    view->frame = frame.Get();
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    view->frame = nullptr;
    frame->Kill();
    frame.Reset(nullptr);
    view.reset();
  }
  tViewDifferenceDialog& Open(const char* left, const char* right) {
    if (dialog) dialog->Kill();
    dialog.Reset(new tViewDifferenceDialog(nullptr, left, right));
    dialog->Show();
    pump();
    return *dialog;
  }

  tTempFolder temp;
  std::unique_ptr<tStyledMainView> view;
  tRef<tView> frame;
  tRef<tViewDifferenceDialog> dialog;
};

TEST_F(ViewDifferenceDialogTest, WidenedPanesAndMarkedDifferences) {
  tViewDifferenceDialog& shown = Open("SELECT `ITEM`.`QTY`,\r\n`CUSTOMER`.`CNAME`\r\nFROM `ITEM`",
                                      "SELECT `ITEM`.`QTY`,\r\nCNAME\r\nFROM `ITEM`");
  EXPECT_EQ(std::string(shown.GetText().Str()), "Compare SQL of Free Form and Parsed View");
  EXPECT_EQ(shown.ClassId(), 200070071);
  RECT outer{};
  GetWindowRect(shown.GetHandle(), &outer);
  EXPECT_NEAR(outer.right - outer.left, 1200 * 95 / 100, 2);
  // The buttons keep their distance from the right edge, in their order.
  RECT client{};
  GetClientRect(shown.GetHandle(), &client);
  const tRect closeUnits = shown.DialogUnitsToArea(437, 202, 50, 14);
  const tRect dialogUnits = shown.DialogUnitsToArea(0, 0, 495, 223);
  const tRect close = shown.GetCloseButton()->GetAreaInParent();
  EXPECT_NEAR(client.right - (close.x + close.width), dialogUnits.width - (closeUnits.x + closeUnits.width),
              3);
  EXPECT_LT(shown.GetFontButton()->GetAreaInParent().x, shown.GetModeButton()->GetAreaInParent().x);
  EXPECT_LT(shown.GetModeButton()->GetAreaInParent().x, close.x);
  // The control fills the width above the buttons, 10 pixels from the top.
  tTextDiffControl* diff = shown.GetDiffControl();
  const tRect diffArea = diff->GetAreaInParent();
  EXPECT_EQ(diffArea.y, 10);
  EXPECT_NEAR(diffArea.width, client.right, 2);
  EXPECT_LT(diffArea.y + diffArea.height, close.y);
  EXPECT_TRUE(diff->IsSideBySide());
  EXPECT_NE(std::string(diff->GetFirstPane()->GetText().Str()).find("`CUSTOMER`.`CNAME`"), std::string::npos);
  EXPECT_EQ(std::string(diff->GetSecondPane()->GetText().Str()).find("CUSTOMER"), std::string::npos);

  const std::string path = grab_path("view_difference_dialog.png");
  ASSERT_TRUE(win32_grab_window(shown.GetHandle(), path.c_str()));
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  // The changed line is drawn in red in both panes.
  EXPECT_GT(red_pixels(image), 40);

  click(shown.GetModeButton());
  EXPECT_FALSE(diff->IsSideBySide());
  click(shown.GetModeButton());
  EXPECT_TRUE(diff->IsSideBySide());
}

// A font in the style table's slot is the panes' font.
TEST_F(ViewDifferenceDialogTest, FontComesFromTheStyleTable) {
  tRef<tFont> font(new tFont(FIXED_PITCH, "Liberation Mono", 0, 15, true, false, false, false));
  ASSERT_TRUE(view->styles->SetResource(tViewDifferenceDialog::kFontStyleIndex, font.Get(), false, false));
  tViewDifferenceDialog& shown = Open("SELECT 1", "SELECT 2");
  for (tRichEdit* pane : {static_cast<tRichEdit*>(shown.GetDiffControl()->GetFirstPane()),
                          static_cast<tRichEdit*>(shown.GetDiffControl()->GetSecondPane())}) {
    COLORREF colour = 0;
    tRef<tFont> used(pane->GetCharFormat(colour, false));
    ASSERT_TRUE(used);
    EXPECT_STREQ(used->GetLogFont()->lfFaceName, "Liberation Mono");
    EXPECT_GT(used->GetLogFont()->lfWeight, 400);
  }
}

// "Font...": a chosen font goes to both panes and into the style table for later comparisons; a
// cancelled choice changes nothing.
TEST_F(ViewDifferenceDialogTest, ChosenFontIsKeptForLaterComparisons) {
  tViewDifferenceDialog& shown = Open("SELECT 1", "SELECT 2");
  win32_install_script({{"ChooseFont", 0, ""}});
  click(shown.GetFontButton());
  EXPECT_EQ(view->styles->GetResource(tViewDifferenceDialog::kFontStyleIndex), nullptr);
  win32_install_script({{"ChooseFont", 1, "", {"Liberation Serif"}, {140, 700, 0, 0, 0, 0}}});
  click(shown.GetFontButton());
  ASSERT_EQ(win32_exchanges().size(), 1u);
  win32_remove_script();
  auto* kept = dynamic_cast<tFont*>(view->styles->GetResource(tViewDifferenceDialog::kFontStyleIndex));
  ASSERT_NE(kept, nullptr);
  EXPECT_STREQ(kept->GetLogFont()->lfFaceName, "Liberation Serif");
  COLORREF colour = 0;
  tRef<tFont> shownFont(shown.GetDiffControl()->GetSecondPane()->GetCharFormat(colour, false));
  EXPECT_STREQ(shownFont->GetLogFont()->lfFaceName, "Liberation Serif");
  // The next comparison opens in it.
  tViewDifferenceDialog& next = Open("SELECT 3", "SELECT 4");
  tRef<tFont> nextFont(next.GetDiffControl()->GetFirstPane()->GetCharFormat(colour, false));
  EXPECT_STREQ(nextFont->GetLogFont()->lfFaceName, "Liberation Serif");
}

// "&Close" ends the modal run accepted.
TEST_F(ViewDifferenceDialogTest, CloseAcceptsTheRun) {
  tModalScripts scripts({[](tDialog& shownDialog) {
    click(static_cast<tViewDifferenceDialog&>(shownDialog).GetCloseButton());
  }});
  tRef<tViewDifferenceDialog> run(new tViewDifferenceDialog(nullptr, "SELECT 1", "SELECT 2"));
  EXPECT_EQ(run->Execute(false), 1);
  run->Kill();
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_TRUE(scripts.Runs()[0].scripted);
}

}  // namespace

}  // namespace view_dialog_difference_test
