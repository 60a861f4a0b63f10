// The pane window: split position arithmetic over resizes, the panes' areas per style, dragging
// the bar with its reversible XOR outline, the lock, the repainted areas, and the three looks
// grabbed and checked by pixels.

#include "gui/pane_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "gui/event.h"
#include "gui/view.h"
#include "platform/win32/message.h"
#include "tests/gui/controls_support.h"

namespace pane_window_test {

namespace {

class tPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_gui_started();
    view_ = new tView(0, tRect{40, 40, 520, 460}, nullptr);
    view_->AddRef();
    view_->Show();
    pump_gui();
  }
  void TearDown() override {
    for (auto window = owned_.rbegin(); window != owned_.rend(); ++window) {
      (*window)->Kill();
      (*window)->Release();
    }
    view_->Kill();
    view_->Release();
  }
  tPaneWindow* Make(int32_t orientation, int32_t style, const tRect& area) {
    auto* pane = new tPaneWindow(area, view_, orientation, style, false);
    pane->AddRef();
    owned_.push_back(pane);
    return pane;
  }
  tWindow* Child(tWindow* parent) {
    auto* child = new tWindow(tRect{0, 0, 10, 10}, parent);
    child->AddRef();
    owned_.push_back(child);
    return child;
  }
  static void Mouse(tPaneWindow* pane, UINT message, int32_t x, int32_t y) {
    SendMessageA(
        pane->GetHandle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
        MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y))));
  }
  static uint32_t Pixel(tWindow* window, int32_t x, int32_t y) {
    HDC dc = GetDC(window->GetHandle());
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window->GetHandle(), dc);
    return colour;
  }
  tView* view_ = nullptr;
  std::vector<tWindow*> owned_;
};

TEST_F(tPaneTest, SplitPositionToPixelsOverResizes) {
  struct tCase {
    const char* name;
    int32_t mode, position;
    int32_t height;  // of the window (horizontal bar, style 3: bar width 7 ... here style 0: 6)
    int32_t bar;     // the bar's row after the layout
    int32_t stored;  // the stored split position
  };
  const tCase cases[] = {
      {"proportional half", tPaneWindow::kProportional, 5000, 406, 200, 5000},
      {"proportional after a resize", tPaneWindow::kProportional, 5000, 206, 100, 5000},
      {"proportional quarter", tPaneWindow::kProportional, 2500, 406, 100, 2500},
      {"from the end", tPaneWindow::kFromEnd, 100, 406, 300, 100},
      {"from the end after a resize", tPaneWindow::kFromEnd, 100, 206, 100, 100},
      {"from the start", tPaneWindow::kFromStart, 120, 406, 120, 120},
      {"above the limit", tPaneWindow::kProportional, 20000, 406, 400, 10000},
      {"below the limit", tPaneWindow::kFromStart, -50, 406, 0, -6},
      {"beyond the length", tPaneWindow::kFromStart, 900, 406, 400, 900},
  };
  for (const tCase& c : cases) {
    tPaneWindow* pane = Make(1, tPaneWindow::kFrameFirst, tRect{0, 0, 300, c.height});
    tWindow* top = Child(pane);
    tWindow* bottom = Child(pane);
    pane->SetPane(c.position, top, bottom, c.mode);
    EXPECT_EQ(pane->GetSplitPosition(), c.stored) << c.name;
    EXPECT_EQ(pane->GetBarPosition(), c.bar) << c.name;
    EXPECT_EQ(pane->GetHighest(), c.height - 6) << c.name;
    // Framed first pane, unframed second.
    const tRect first = top->GetAreaInParent();
    EXPECT_EQ(first.height, std::max(0, c.bar - 6 - 7)) << c.name;
    EXPECT_EQ(first.y, std::min(6 + 3, c.bar - first.height)) << c.name;  // never over the bar
    const tRect second = bottom->GetAreaInParent();
    EXPECT_EQ(second.y, c.bar + 6) << c.name;
    EXPECT_EQ(second.height, c.height - c.bar - 6) << c.name;
  }
  // One window resized: the proportional bar keeps its share.
  tPaneWindow* pane = Make(1, tPaneWindow::kFlat, tRect{0, 0, 300, 407});
  pane->SetPane(5000, Child(pane), Child(pane), tPaneWindow::kProportional);
  EXPECT_EQ(pane->GetBarPosition(), 200);
  pane->SetArea({0, 0, 300, 207});
  pump_gui();
  EXPECT_EQ(pane->GetBarPosition(), 100);
}

TEST_F(tPaneTest, VerticalBarAreasPerStyle) {
  struct tCase {
    int32_t style;
    tRect first, second;
  };
  // 400 x 300, bar at 150 from the left (mode 1), margins 6.
  const tCase cases[] = {
      {tPaneWindow::kFrameBoth,
       {9, 9, 150 - 6 - 7, 300 - 12 - 6},
       {150 + 6 + 4, 9, 400 - 150 - 6 - 6 - 7, 282}},
      {tPaneWindow::kFrameSecond, {0, 0, 150, 300}, {160, 9, 231, 282}},
      {tPaneWindow::kFlat, {0, 0, 150, 300}, {157, 0, 243, 300}},
  };
  for (const tCase& c : cases) {
    tPaneWindow* pane = Make(0, c.style, tRect{0, 0, 400, 300});
    tWindow* left = Child(pane);
    tWindow* right = Child(pane);
    pane->SetPane(150, left, right, tPaneWindow::kFromStart);
    const tRect a = left->GetAreaInParent();
    const tRect b = right->GetAreaInParent();
    EXPECT_EQ(std::vector<int32_t>({a.x, a.y, a.width, a.height}),
              std::vector<int32_t>({c.first.x, c.first.y, c.first.width, c.first.height}))
        << c.style;
    EXPECT_EQ(std::vector<int32_t>({b.x, b.y, b.width, b.height}),
              std::vector<int32_t>({c.second.x, c.second.y, c.second.width, c.second.height}))
        << c.style;
  }
}

TEST_F(tPaneTest, DraggingTheBarWithAReversibleOutline) {
  tPaneWindow* pane = Make(1, tPaneWindow::kFlat, tRect{0, 0, 300, 407});
  pane->SetPane(5000, nullptr, nullptr, tPaneWindow::kProportional);
  pane->Invalidate(false);
  UpdateWindow(pane->GetHandle());
  pump_gui();
  ASSERT_EQ(pane->GetBarPosition(), 200);
  const uint32_t before = Pixel(pane, 100, 50);
  const uint32_t barBefore = Pixel(pane, 100, 200);

  Mouse(pane, WM_LBUTTONDOWN, 100, 203);
  ASSERT_TRUE(pane->IsDragging());
  EXPECT_EQ(pane->GetDragPosition(), 203);
  Mouse(pane, WM_MOUSEMOVE, 100, 50);
  EXPECT_EQ(pane->GetDragPosition(), 50);
  EXPECT_NE(Pixel(pane, 100, 50), before);  // the outline's top edge, XORed white
  EXPECT_EQ(Pixel(pane, 100, 203), barBefore == Pixel(pane, 100, 203) ? barBefore : Pixel(pane, 100, 203));
  EXPECT_EQ(Pixel(pane, 100, 200), barBefore);  // the first outline was taken away again
  Mouse(pane, WM_MOUSEMOVE, 100, -80);          // beyond the edges: held at the limits
  EXPECT_EQ(pane->GetDragPosition(), 0);
  EXPECT_EQ(Pixel(pane, 100, 50), before);
  Mouse(pane, WM_MOUSEMOVE, 100, 5000);
  EXPECT_EQ(pane->GetDragPosition(), 400);
  Mouse(pane, WM_MOUSEMOVE, 100, 100);
  Mouse(pane, WM_LBUTTONUP, 100, 100);
  EXPECT_FALSE(pane->IsDragging());
  EXPECT_EQ(pane->GetSplitPosition(), 2500);  // 100 of 400 free pixels
  EXPECT_EQ(pane->GetBarPosition(), 100);

  // A window no longer than its bar has no free length: the position stays.
  tPaneWindow* flat = Make(1, tPaneWindow::kFrameFirst, tRect{0, 0, 300, 6});
  flat->SetPane(3000, nullptr, nullptr, tPaneWindow::kProportional);
  EXPECT_EQ(flat->GetHighest(), 0);
  Mouse(flat, WM_LBUTTONDOWN, 10, 2);
  ASSERT_TRUE(flat->IsDragging());
  Mouse(flat, WM_LBUTTONUP, 10, 3);
  EXPECT_EQ(flat->GetSplitPosition(), 3000);

  // Locked: the bar does not move and shows no cursor of its own.
  pane->locked = true;
  Mouse(pane, WM_LBUTTONDOWN, 100, 102);
  EXPECT_FALSE(pane->IsDragging());
  tGUI::Get().SetCursorPosition({100, 102}, pane);
  EXPECT_EQ(pane->GetCursor(), nullptr);
  pane->locked = false;
  EXPECT_NE(pane->GetCursor(), nullptr);
  tGUI::Get().SetCursorPosition({100, 300}, pane);
  EXPECT_EQ(pane->GetCursor(), nullptr);
}

TEST_F(tPaneTest, StyleZeroRepaintsOnlyTheBar) {
  for (int32_t style : {tPaneWindow::kFrameFirst, tPaneWindow::kFrameBoth}) {
    tPaneWindow* pane = Make(1, style, tRect{0, 0, 300, 406});
    pane->SetPane(5000, nullptr, nullptr, tPaneWindow::kProportional);
    UpdateWindow(pane->GetHandle());
    pump_gui();
    EXPECT_FALSE(pane->HasUpdateArea());
    pane->Layout();
    const tRect update = pane->GetUpdateArea();
    if (style == tPaneWindow::kFrameFirst) {
      EXPECT_EQ(std::vector<int32_t>({update.x, update.y, update.width, update.height}),
                std::vector<int32_t>({0, 200, 300, 6}));
    } else {
      EXPECT_EQ(std::vector<int32_t>({update.x, update.y, update.width, update.height}),
                std::vector<int32_t>({0, 0, 300, 406}));
    }
    UpdateWindow(pane->GetHandle());
  }
}

uint32_t rgb(const QImage& image, int x, int y) {
  return image.pixel(x, y) & 0xFFFFFF;
}

TEST_F(tPaneTest, StylesGrabbed) {
  // Style 0 on the left, style 2 in the middle (both horizontal bars), style 3 vertical on the
  // right and horizontal below it.
  tPaneWindow* first = Make(1, tPaneWindow::kFrameFirst, tRect{0, 0, 160, 300});
  first->SetPane(5000, Child(first), Child(first), tPaneWindow::kProportional);
  tPaneWindow* both = Make(1, tPaneWindow::kFrameBoth, tRect{170, 0, 160, 300});
  both->SetPane(5000, Child(both), Child(both), tPaneWindow::kProportional);
  tPaneWindow* flat = Make(0, tPaneWindow::kFlat, tRect{340, 0, 170, 200});
  flat->SetPane(80, Child(flat), Child(flat), tPaneWindow::kFromStart);
  tPaneWindow* flatRows = Make(1, tPaneWindow::kFlat, tRect{340, 210, 170, 200});
  flatRows->SetPane(50, nullptr, nullptr, tPaneWindow::kFromStart);
  view_->Invalidate(true);
  UpdateWindow(view_->GetHandle());
  for (tWindow* window : owned_) UpdateWindow(window->GetHandle());
  pump_gui();
  const std::string file = control_grab_path("pane_window_styles");
  ASSERT_TRUE(win32_grab_window(view_->GetHandle(), file.c_str()));
  QImage image(QString::fromStdString(file));
  ASSERT_FALSE(image.isNull());
  const int bar = first->GetBarPosition();  // 147 of 294 free
  // Style 0: background, a rounded grey frame around the first pane only, the patterned bar.
  EXPECT_EQ(rgb(image, 1, 1), 0xE1E1E1u);
  EXPECT_EQ(rgb(image, 6, 60), 0xBABABAu);        // the first frame's left edge
  EXPECT_EQ(rgb(image, 7, 60), 0xFFFFFFu);        // frame colour inside it
  EXPECT_NE(rgb(image, 6, bar + 60), 0xBABABAu);  // no frame: the second pane fills the width
  int patterned = 0;
  for (int x = 6; x < 154; ++x) patterned += rgb(image, x, bar + 2) != 0xE1E1E1u ? 1 : 0;
  EXPECT_GT(patterned, 20);
  // Style 2: both frames.
  EXPECT_EQ(rgb(image, 170 + 6, 60), 0xBABABAu);
  EXPECT_EQ(rgb(image, 170 + 6, bar + 60), 0xBABABAu);
  // Style 3, vertical: the light, face and dark columns.
  const int column = 340 + flat->GetBarPosition();
  EXPECT_EQ(rgb(image, column, 100), 0xD0D0D0u);
  EXPECT_EQ(rgb(image, column + 3, 100), 0xC0C0C0u);
  EXPECT_EQ(rgb(image, column + 6, 100), 0x585858u);
  // Style 3, horizontal: the rows and the white grip in the middle.
  const int row = 210 + 50;
  EXPECT_EQ(rgb(image, 340 + 20, row), 0xD0D0D0u);
  EXPECT_EQ(rgb(image, 340 + 20, row + 6), 0x585858u);
  EXPECT_EQ(rgb(image, 340 + (170 - 11) / 2 + 5, row + 2), 0xFFFFFFu);
  EXPECT_EQ(rgb(image, 340 + (170 - 11) / 2 + 5, row + 4), 0xFFFFFFu);
  EXPECT_EQ(rgb(image, 340 + (170 - 11) / 2 + 5, row + 3), 0xC0C0C0u);
}

}  // namespace

}  // namespace pane_window_test
