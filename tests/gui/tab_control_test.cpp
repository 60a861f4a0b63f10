// The tab strip: finding tabs, texts cut on character boundaries, the focus cycling through the
// strip and its page's controls around disabled ones, and owner-drawn tabs with their colours.

#include "gui/tab_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui/control_test_support.h"

namespace tab_control_test {

namespace {

class GuiTabControlTest : public tHostedTest {
 protected:
  GuiTabControlTest() : tHostedTest({40, 40, 420, 300}) {}
};

TEST_F(GuiTabControlTest, TabsByPositionAndText) {
  auto* strip = new tTabControl({10, 10, 380, 240}, host_, false, false, false);
  for (const char* text : {"Entities", "Relations", "Views"}) EXPECT_TRUE(strip->AddTab(text));
  EXPECT_TRUE(strip->InsertTab("Domains", 1));
  EXPECT_EQ(strip->GetTabCount(), 4);
  EXPECT_EQ(std::string(strip->GetTabText(1).Str()), "Domains");
  EXPECT_EQ(strip->FindTab("RELATIONS"), 2);
  EXPECT_EQ(strip->FindTab("relations"), 2);
  EXPECT_EQ(strip->FindTab("Relation"), -1);
  EXPECT_TRUE(strip->GetTabText(9).IsEmpty());
  EXPECT_EQ(strip->GetTabArea(9), tRect{});
  const tRect first = strip->GetTabArea(0);
  EXPECT_GT(first.width, 1);
  EXPECT_TRUE(strip->SetCurrentTab(2));
  EXPECT_EQ(strip->GetCurrentTab(), 2);
  EXPECT_FALSE(strip->SetCurrentTab(7));
  EXPECT_EQ(strip->GetRowCount(), 1);
  // The page area lies below the tabs, inside the strip.
  const tRect page = strip->GetLocalArea();
  EXPECT_GE(page.y, first.Bottom());
  EXPECT_EQ(strip->GetSize(), (tArea{page.width, page.height}));
  EXPECT_TRUE(strip->DeleteTab(0));
  EXPECT_EQ(strip->FindTab("entities"), -1);

  // A text cut at 40 bytes keeps its last character whole.
  const std::string text = std::string(39, 'x') + "\xC3\xA9";
  EXPECT_TRUE(strip->SetTabText(0, text.c_str()));
  EXPECT_EQ(std::string(strip->GetTabText(0).Str()), std::string(39, 'x'));
  EXPECT_TRUE(strip->DeleteAllTabs());
  EXPECT_EQ(strip->GetCurrentTab(), -1);
}

// Tab and Shift+Tab as the user presses them, with the page's first and last controls disabled.
TEST_F(GuiTabControlTest, FocusCyclesAroundDisabledControls) {
  auto* strip = new tTabControl({10, 10, 380, 240}, host_, false, false, false);
  strip->AddTab("Page");
  std::vector<tWindow*> controls;
  for (int index = 0; index < 4; ++index)
    controls.push_back(new tWindow(tRect{20, 40 + 30 * index, 100, 20}, strip));
  controls[0]->Enable(false);
  controls[3]->Enable(false);
  tGUI& gui = tGUI::Get();
  auto press = [&](bool shift) {
    HWND focused = GetFocus();
    if (shift) win32_post_input(focused, WM_KEYDOWN, VK_SHIFT, 1);
    win32_post_input(focused, WM_KEYDOWN, VK_TAB, 1);
    win32_post_input(focused, WM_KEYUP, VK_TAB, 1);
    if (shift) win32_post_input(focused, WM_KEYUP, VK_SHIFT, 1);
    pump_gui();
  };
  struct tStep {
    const char* name;
    bool shift;
    tWindow* expected;
  };
  const std::vector<tStep> steps = {
      {"from the strip into the first enabled control", false, controls[1]},
      {"to the next one", false, controls[2]},
      {"past the last enabled control back to the strip", false, strip},
      {"into the page again", false, controls[1]},
      {"Shift+Tab from the first enabled control to the strip", true, strip},
  };
  strip->SetFocus();
  pump_gui();
  ASSERT_EQ(gui.GetFocusWindow(), strip);
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.name);
    press(step.shift);
    EXPECT_EQ(gui.GetFocusWindow(), step.expected);
  }
  // Entered backwards, the strip hands the focus to its last focusable control.
  EXPECT_TRUE(strip->TakeFocus(false));
  EXPECT_EQ(gui.GetFocusWindow(), controls[2]);
  EXPECT_TRUE(strip->TakeFocus(true));
  EXPECT_EQ(gui.GetFocusWindow(), strip);
}

// Owner-drawn tabs in the strip's colours, with a page below; the first drawing takes the text
// colour for a selected text colour of -1.
TEST_F(GuiTabControlTest, OwnerDrawnTabsWithAPage) {
  struct tCase {
    const char* name;
    COLORREF selectedText;
    COLORREF expectedSelectedText;
  };
  const COLORREF background = RGB(230, 236, 245);
  const COLORREF tab = RGB(200, 210, 225);
  const COLORREF selectedTab = RGB(255, 255, 255);
  const COLORREF text = RGB(0, 0, 160);
  const tCase cases[] = {{"tab_strip_owner_drawn", RGB(180, 0, 0), RGB(180, 0, 0)},
                         {"tab_strip_selected_text_unset", static_cast<COLORREF>(-1), text}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    auto* strip = new tTabControl({10, 10, 380, 240}, host_, false, false, true);
    EXPECT_EQ(strip->GetSelectedTextColor(), static_cast<COLORREF>(-1));
    EXPECT_EQ(strip->GetTextColor(), 0xFF0000u);
    strip->SetColors(background, tab, selectedTab, text, test.selectedText);
    for (const char* title : {"General", "Columns", "Keys"}) strip->AddTab(title);
    strip->SetCurrentTab(1);
    const tRect page = strip->GetLocalArea();
    auto* field = new tWindow(tRect{page.x + 10, page.y + 10, 150, 24}, strip);
    field->SetBackgroundColor(RGB(255, 255, 200));
    const QImage image = grab_window_image(strip->GetHandle(), test.name);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(strip->GetSelectedTextColor(), test.expectedSelectedText);
    const tRect selected = strip->GetTabArea(1);
    const tRect other = strip->GetTabArea(0);
    const QRect selectedRect(selected.x, selected.y, selected.width - 1, selected.height - 1);
    const QRect otherRect(other.x, other.y, other.width - 1, other.height - 1);
    // Each tab filled in its colour, its text in its own.
    EXPECT_GT(count_colour(image, selectedTab, selectedRect),
              selectedRect.width() * selectedRect.height() / 2);
    EXPECT_GT(count_colour(image, tab, otherRect), otherRect.width() * otherRect.height() / 2);
    EXPECT_GT(count_near(image, test.expectedSelectedText, selectedRect), 10);
    EXPECT_EQ(count_near(image, text == test.expectedSelectedText ? RGB(180, 0, 0) : text, selectedRect), 0);
    EXPECT_GT(count_near(image, text, otherRect), 10);
    // The page area in the background colour, the page's control on it.
    EXPECT_GT(count_colour(image, background, QRect(page.x, page.y + 40, page.width, page.height - 40)),
              page.width * (page.height - 40) / 2);
    EXPECT_GT(count_colour(image, RGB(255, 255, 200)), 100);

    // A selection change repaints the band of the tabs down into the page area.
    pump_gui();
    ValidateRect(strip->GetHandle(), nullptr);
    NMHDR changed{strip->GetHandle(), static_cast<UINT_PTR>(GetWindowLongPtrA(strip->GetHandle(), GWLP_ID)),
                  TCN_SELCHANGE};
    SendMessageA(host_->GetHandle(), WM_NOTIFY, changed.idFrom, reinterpret_cast<LPARAM>(&changed));
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(strip->GetHandle(), &update, FALSE));
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.bottom, page.y + 11);
    pump_gui();
    strip->Kill();
  }
}

}  // namespace

}  // namespace tab_control_test
