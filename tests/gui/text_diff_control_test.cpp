// The text difference control: the panes' texts in both layouts (line numbers only one above the
// other, blank partner lines for one-sided lines), colours seen in grabs, the vertical scroll bar
// and the panes scrolling together, and the titles.

#include "gui/text_diff_control.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "gui/key_stroke.h"
#include "gui/scroll_bar.h"
#include "gui/view.h"
#include "platform/win32/controls.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"
#include "tests/gui/controls_support.h"

namespace text_diff_control_test {

namespace {

class tDiffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_gui_started();
    view_ = new tView(0, tRect{40, 40, 640, 420}, nullptr);
    view_->AddRef();
    view_->Show();
    pump_gui();
  }
  void TearDown() override {
    if (control_) {
      control_->Kill();
      control_->Release();
    }
    view_->Kill();
    view_->Release();
  }
  tTextDiffControl* Make(bool sideBySide, const char* firstTitle = "Model",
                         const char* secondTitle = "Database") {
    control_ = new tTextDiffControl(view_, tRect{0, 0, 640, 420}, sideBySide, firstTitle, secondTitle);
    control_->AddRef();
    pump_gui();
    return control_;
  }
  bool Key(uint16_t code) {
    tEvent event(WM_KEYDOWN, code & 0xFF, 0, control_);
    const bool handled = control_->OnKeyDown(tKeyStroke::Make(code, 0), &event);
    pump_gui();
    return handled;
  }
  std::string Grab(const std::string& name) {
    control_->Invalidate(true);
    UpdateWindow(control_->GetHandle());
    for (tWindow* pane :
         {static_cast<tWindow*>(control_->GetFirstPane()), static_cast<tWindow*>(control_->GetSecondPane())})
      UpdateWindow(pane->GetHandle());
    pump_gui();
    const std::string file = control_grab_path(name);
    EXPECT_TRUE(win32_grab_window(control_->GetHandle(), file.c_str()));
    return file;
  }
  tView* view_ = nullptr;
  tTextDiffControl* control_ = nullptr;
};

std::string text_of(tWindow* pane) {
  std::string text = pane->GetText().Str();
  // The panes may keep line ends as "\r" or "\r\n"; compare by "\n".
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

TEST_F(tDiffTest, PaneTextsInBothLayouts) {
  struct tCase {
    const char* name;
    const char* first;
    const char* second;
    bool sideBySide;
    const char* firstPane;
    const char* secondPane;
  };
  const tCase cases[] = {
      {"equal side by side", "one\ntwo\nthree", "one\ntwo\nthree", true, "one\ntwo\nthree\n",
       "one\ntwo\nthree\n"},
      {"equal one above the other", "one\ntwo\nthree", "one\ntwo\nthree", false,
       "    1 :\tone\n    2 :\ttwo\n    3 :\tthree\n", "    1 :\tone\n    2 :\ttwo\n    3 :\tthree\n"},
      {"deleted line side by side", "alpha\nbeta\ngamma\ndelta\nepsilon", "alpha\ngamma\ndelta\nepsilon",
       true, "alpha\nbeta\ngamma\ndelta\nepsilon\n", "alpha\n\ngamma\ndelta\nepsilon\n"},
      {"deleted line numbered", "alpha\nbeta\ngamma\ndelta\nepsilon", "alpha\ngamma\ndelta\nepsilon", false,
       "    1 :\talpha\n    2 :\tbeta\n    3 :\tgamma\n    4 :\tdelta\n    5 :\tepsilon\n",
       "    1 :\talpha\n    2 :\t\n    3 :\tgamma\n    4 :\tdelta\n    5 :\tepsilon\n"},
      {"a single record has no number", "only", "only", false, "only\n", "only\n"},
  };
  for (const tCase& c : cases) {
    tTextDiffControl* control = Make(c.sideBySide);
    control->SetTexts(c.first, c.second, true, false);
    EXPECT_EQ(text_of(control->GetFirstPane()), c.firstPane) << c.name;
    EXPECT_EQ(text_of(control->GetSecondPane()), c.secondPane) << c.name;
    EXPECT_FALSE(control->HasBar(true)) << c.name;  // short texts fit
    control_->Kill();
    control_->Release();
    control_ = nullptr;
  }
}

// Pixels of the area whose colour is close to pure red (0xFF0000) or pure blue (0x0000FF):
// text is drawn smoothed, so its pixels are shades of its colour.
int count_colour(const QImage& image, const tRect& area, uint32_t rgb) {
  int count = 0;
  for (int y = std::max(0, area.y); y < std::min(image.height(), area.y + area.height); ++y)
    for (int x = std::max(0, area.x); x < std::min(image.width(), area.x + area.width); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const int strong = rgb == 0xFF0000 ? qRed(pixel) : qBlue(pixel);
      const int weak = std::max(qGreen(pixel), rgb == 0xFF0000 ? qBlue(pixel) : qRed(pixel));
      count += strong > 180 && weak < 90 ? 1 : 0;
    }
  return count;
}

TEST_F(tDiffTest, ColoursInBothLayoutsAndToggle) {
  tTextDiffControl* control = Make(true);
  const char* first = "same line\nchanged here\nonly in the first\nlast line";
  const char* second = "same line\nchanged there\nlast line";
  control->SetTexts(first, second, true, false);
  ASSERT_EQ(text_of(control->GetSecondPane()), "same line\nchanged there\n\nlast line\n");
  QImage side(QString::fromStdString(Grab("text_diff_side_by_side")));
  ASSERT_FALSE(side.isNull());
  const tRect firstArea = control->GetFirstPane()->GetAreaInParent();
  const tRect secondArea = control->GetSecondPane()->GetAreaInParent();
  EXPECT_LT(firstArea.x + firstArea.width, secondArea.x + 1);  // side by side
  EXPECT_EQ(firstArea.y, secondArea.y);
  EXPECT_GT(firstArea.y, 0);  // under the titles
  // Red (0x0000FF as COLORREF) in both panes, blue only in the first pane's own line; the
  // blank partner line draws nothing.
  EXPECT_GT(count_colour(side, firstArea, 0xFF0000), 10);
  EXPECT_GT(count_colour(side, secondArea, 0xFF0000), 10);
  EXPECT_GT(count_colour(side, firstArea, 0x0000FF), 10);
  EXPECT_EQ(count_colour(side, secondArea, 0x0000FF), 0);

  control->ToggleLayout();
  EXPECT_FALSE(control->IsSideBySide());
  EXPECT_EQ(control->GetCurrentPane(), control->GetFirstPane());
  EXPECT_EQ(text_of(control->GetSecondPane()),
            "    1 :\tsame line\n    2 :\tchanged there\n    3 :\t\n    4 :\tlast line\n");
  QImage stacked(QString::fromStdString(Grab("text_diff_stacked")));
  ASSERT_FALSE(stacked.isNull());
  const tRect top = control->GetFirstPane()->GetAreaInParent();
  const tRect bottom = control->GetSecondPane()->GetAreaInParent();
  EXPECT_GT(bottom.y, top.y + top.height);  // room for the second title between them
  EXPECT_GT(count_colour(stacked, top, 0xFF0000), 10);
  EXPECT_GT(count_colour(stacked, top, 0x0000FF), 10);
  EXPECT_GT(count_colour(stacked, bottom, 0x0000FF), 3);  // the bare number of the blank line
  EXPECT_GT(count_colour(stacked, bottom, 0xFF0000), 10);
  // The titles are drawn above each pane.
  int dark = 0;
  for (int y = std::max(0, bottom.y - control->GetTitleHeight()); y < bottom.y; ++y)
    for (int x = bottom.x + 7; x < bottom.x + 80; ++x) dark += qGray(stacked.pixel(x, y)) < 90 ? 1 : 0;
  EXPECT_GT(dark, 10);
}

TEST_F(tDiffTest, LongTextsScrollTogether) {
  std::string first;
  std::string second;
  for (int line = 1; line <= 300; ++line) {
    first += "line " + std::to_string(line) + (line == 150 ? " changed" : "") + "\n";
    second += "line " + std::to_string(line) + "\n";
    if (line == 40) second += "an extra line of the second text\n";
  }
  first += std::string(400, 'w') + "\n";
  second += std::string(400, 'w') + "\n";
  tTextDiffControl* control = Make(true);
  control->SetTexts(first.c_str(), second.c_str(), true, false);
  ASSERT_TRUE(control->HasBar(true));
  EXPECT_GT(control->GetScrollRange(), 200);
  EXPECT_TRUE(control->HasBar(false));  // the long line is wider than a pane
  tDiffRichEdit* left = control->GetFirstPane();
  tDiffRichEdit* right = control->GetSecondPane();
  EXPECT_EQ(left->GetFirstVisibleLine(), 1);
  EXPECT_TRUE(Key(0x22));  // PgDn
  const int32_t paged = left->GetFirstVisibleLine();
  EXPECT_GT(paged, 5);
  EXPECT_EQ(right->GetFirstVisibleLine(), paged);
  EXPECT_TRUE(Key(0x28));  // Down
  EXPECT_EQ(left->GetFirstVisibleLine(), paged + 1);
  EXPECT_EQ(right->GetFirstVisibleLine(), paged + 1);
  const int32_t expected = static_cast<int32_t>(paged / control->GetScrollRange() * 100);
  EXPECT_EQ(control->GetScrollBar(true)->GetPosition(), expected);
  // The thumb released at 50: the first pane goes to the middle, the second follows.
  SendMessageA(control->GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
  pump_gui();
  const int32_t middle = static_cast<int32_t>(50 * 0.01 * (control->GetScrollRange() + 1));
  EXPECT_EQ(left->GetFirstVisibleLine(), middle);
  EXPECT_EQ(right->GetFirstVisibleLine(), middle);
  // End to the bottom; Ctrl+Home back to the top left; Ctrl+End to the bottom right.
  EXPECT_TRUE(Key(0x23));
  const int32_t bottom = left->GetFirstVisibleLine();
  EXPECT_EQ(bottom, static_cast<int32_t>(control->GetScrollRange()) + 1);
  EXPECT_EQ(right->GetFirstVisibleLine(), bottom);
  EXPECT_TRUE(Key(0x224));
  EXPECT_EQ(left->GetFirstVisibleLine(), 1);
  EXPECT_EQ(right->GetFirstVisibleLine(), 1);
  // The short lines show at the left of both panes' upper halves, until Ctrl+End scrolls
  // both to the far right of the long last line.
  auto darkInUpperHalves = [&](const std::string& name) {
    QImage image(QString::fromStdString(Grab(name)));
    int dark = 0;
    for (tWindow* pane : {static_cast<tWindow*>(left), static_cast<tWindow*>(right)}) {
      const tRect area = pane->GetAreaInParent();
      for (int y = std::max(0, area.y + 4); y < area.y + area.height / 2; ++y)
        for (int x = std::max(0, area.x + 4); x < area.x + area.width - 4; ++x)
          dark += qGray(image.pixel(x, y)) < 90 ? 1 : 0;
    }
    return dark;
  };
  EXPECT_GT(darkInUpperHalves("text_diff_top_left"), 100);
  EXPECT_TRUE(Key(0x223));
  EXPECT_EQ(left->GetFirstVisibleLine(), bottom);
  EXPECT_EQ(right->GetFirstVisibleLine(), bottom);
  EXPECT_EQ(darkInUpperHalves("text_diff_bottom_right"), 0);
  // Ctrl+A selects the current pane's text, also when it comes as its control character.
  EXPECT_TRUE(Key(0x241));
  EXPECT_TRUE(left->HasSelection());
  left->SetCaret(0);
  tEvent character(WM_CHAR, 1, 0, control_);
  EXPECT_TRUE(control_->OnKeyDown(tKeyStroke::Make(tKeyStroke::kControl, 1), &character));
  EXPECT_TRUE(left->HasSelection());
  EXPECT_FALSE(right->HasSelection());
  // A pane's focus goes to the control, so the control keeps the keys.
  left->SetFocus();
  pump_gui();
  EXPECT_EQ(tGUI::Get().GetFocusWindow(), control);
}

TEST_F(tDiffTest, WithoutATitleThePanesStartAtTheTop) {
  tTextDiffControl* control = Make(true, "", "");
  control->SetTexts("a\nb", "a\nc", true, false);
  EXPECT_EQ(control->GetTitleHeight(), 0);
  EXPECT_LT(control->GetFirstPane()->GetAreaInParent().y, 0);  // its border hidden above the top
  tTextDiffControl* titled = nullptr;
  control_->Kill();
  control_->Release();
  control_ = nullptr;
  titled = Make(true);
  EXPECT_GT(titled->GetTitleHeight(), 6);
  EXPECT_GT(titled->GetFirstPane()->GetAreaInParent().y, 0);
}

}  // namespace

}  // namespace text_diff_control_test
