// The library's own rebar: rows and wrapping, the new-row flag, dragging bands by the gripper
// (the drag frame on the screen overlay), hiding bands, and the drawn rebar with toolbars.

#include "gui/rebar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/bitmap.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "tests/gui/control_test_support.h"

namespace rebar_test {

namespace {

constexpr int32_t kChildWidth = 192;  // bands of 200
constexpr int32_t kChildHeight = 24;  // rows of 28
constexpr int32_t kRowStep = kChildHeight + 4 + 2;

class GuiReBarTest : public tHostedTest {
 protected:
  GuiReBarTest() : tHostedTest({30, 30, 560, 300}) {}
  void SetUp() override {
    tHostedTest::SetUp();
    rebar_ = new tReBar({0, 0, 500, 30}, host_);
  }
  void TearDown() override { tHostedTest::TearDown(); }
  tReBarBand* AddPlain(bool newRow = false) {
    auto* child = new tWindow(tRect{0, 0, kChildWidth, kChildHeight}, host_);
    return rebar_->AddBand(child, "band", -1, newRow);
  }
  // Where each band lies, by band order.
  std::vector<tLocation> Places() {
    std::vector<tLocation> places;
    for (int32_t order = 1; order <= rebar_->GetBandCount(); ++order) {
      const tRect area = rebar_->GetBandAt(order)->GetAreaInParent();
      places.push_back({area.x, area.y});
    }
    return places;
  }
  std::vector<int32_t> OrderOfBands(const std::vector<tReBarBand*>& bands) {
    std::vector<int32_t> orders;
    for (tReBarBand* band : bands) orders.push_back(band->GetOrder());
    return orders;
  }
  // Presses on the band's gripper, moves through the points and releases at the last one; all
  // points in the rebar's client coordinates.
  void Drag(tReBarBand* band, const std::vector<tLocation>& path) {
    const tRect area = band->GetAreaInParent();
    auto local = [&](tLocation point) {
      return MAKELPARAM(static_cast<WORD>(point.x - area.x), static_cast<WORD>(point.y - area.y));
    };
    win32_post_input(band->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 10));
    for (const tLocation& point : path)
      win32_post_input(band->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, local(point));
    win32_post_input(band->GetHandle(), WM_LBUTTONUP, 0,
                     local(path.empty() ? tLocation{area.x + 2, area.y + 10} : path.back()));
    pump_gui();
  }
  tReBar* rebar_ = nullptr;
};

TEST_F(GuiReBarTest, BandsWrapIntoRowsAndTheParentHearsTheHeight) {
  tReBarBand* first = AddPlain();
  EXPECT_EQ(rebar_->GetRowHeight(), kChildHeight + 4);
  EXPECT_EQ(first->GetWindowSize().width, kChildWidth + 8);
  AddPlain();
  const int toldBefore = host_->resizesTold;
  AddPlain();
  EXPECT_EQ(rebar_->GetRowCount(), 2);
  EXPECT_EQ(Places(), (std::vector<tLocation>{{0, 2}, {200, 2}, {0, 2 + kRowStep}}));
  EXPECT_EQ(host_->resizesTold, toldBefore + 1);
  EXPECT_EQ(host_->lastResized, rebar_);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(host_->lastResizeParam)), 2 * kRowStep + 2);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(host_->lastResizeParam)), 500);
  EXPECT_EQ(rebar_->GetWindowSize().height, 2 * kRowStep + 2);
  EXPECT_EQ(rebar_->GetHeight(), 2 * kRowStep + 2);
  // The band's child sits right of the gripper.
  EXPECT_EQ(first->GetBandChild()->GetAreaInParent(), (tRect{8, 2, kChildWidth, kChildHeight}));
  EXPECT_EQ(rebar_->RowAt(10, 2 + kRowStep + 5), 2);
  EXPECT_EQ(rebar_->RowAt(10, 400), 2);  // never past the last row
  EXPECT_EQ(rebar_->BandAt(250, 10), rebar_->GetBandAt(2));
  EXPECT_EQ(rebar_->BandAt(450, 10), nullptr);
  EXPECT_EQ(rebar_->LastBandInRow(1), rebar_->GetBandAt(2));
  EXPECT_GE(first->GetIdentifier(), tReBar::kFirstBandId);
  EXPECT_EQ(rebar_->GetBandById(first->GetIdentifier() + 2), rebar_->GetBandAt(3));
}

TEST_F(GuiReBarTest, NewRowFlagInsertionAndHiding) {
  AddPlain();
  tReBarBand* second = AddPlain(true);  // would fit beside the first
  EXPECT_EQ(rebar_->GetRowCount(), 2);
  EXPECT_EQ(Places(), (std::vector<tLocation>{{0, 2}, {0, 2 + kRowStep}}));
  tReBarBand* third = AddPlain();  // bands added later follow into the new row
  EXPECT_EQ(third->GetAreaInParent(), (tRect{200, 2 + kRowStep, 200, kChildHeight + 4}));
  EXPECT_EQ(second->GetRow(), 2);

  // Inserted at order 1, the others move one on.
  rebar_->Kill();
  rebar_ = new tReBar({0, 0, 500, 30}, host_);
  tReBarBand* one = AddPlain();
  tReBarBand* two = AddPlain();
  tReBarBand* three = AddPlain();
  auto* child = new tWindow(tRect{0, 0, 92, kChildHeight}, host_);
  tReBarBand* front = rebar_->AddBand(child, "front", 1, false);
  EXPECT_EQ(OrderOfBands({front, one, two, three}), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Places(), (std::vector<tLocation>{{0, 2}, {100, 2}, {300, 2}, {0, 2 + kRowStep}}));

  // A hidden band takes no place: the gap closes and the rows shrink.
  two->SetVisible(false);
  rebar_->Layout();
  EXPECT_EQ(three->GetAreaInParent().x, 300);
  EXPECT_EQ(three->GetAreaInParent().y, 2);
  EXPECT_EQ(rebar_->GetRowCount(), 1);
  EXPECT_EQ(rebar_->GetWindowSize().height, kRowStep + 2);

  // The bands give their children back to the window they came from.
  tWindow* plain = one->GetBandChild();
  EXPECT_EQ(plain->GetParent(), one);
  rebar_->Kill();
  EXPECT_EQ(plain->GetParent(), host_);
}

TEST_F(GuiReBarTest, DroppingBands) {
  struct tCase {
    const char* name;
    int dragged;                  // 0-based index of the band added
    std::vector<tLocation> path;  // rebar coordinates; empty: a click on the gripper
    std::vector<int32_t> orders;  // of the bands as added
    int32_t rows;
    int32_t rebarY = 0;  // where the rebar lies in its parent
  };
  const int32_t bottom = 2 * kRowStep + 2;
  const std::vector<tCase> cases = {
      {"into the bottom zone: alone in a new last row", 0, {{100, 40}, {100, bottom - 5}}, {3, 1, 2}, 2},
      {"below the rebar: the same", 1, {{300, bottom + 40}}, {1, 3, 2}, 2},
      {"onto another band: takes its order", 2, {{60, 30}, {50, 10}}, {2, 3, 1}, 2},
      {"onto itself: nothing changes", 1, {{260, 20}, {250, 12}}, {1, 2, 3}, 2},
      {"a click without moving: nothing changes", 0, {}, {1, 2, 3}, 2},
      {"right of the last band of row 2: after it", 0, {{300, 45}}, {3, 1, 2}, 2},
      {"right of the last band of row 1, no room: stays after it", 2, {{450, 15}}, {1, 2, 3}, 2},
      // The bottom zone belongs to the rebar wherever it lies in its parent.
      {"bottom zone of a rebar lower in its parent", 1, {{300, bottom - 4}}, {1, 3, 2}, 2, 80},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    rebar_->Kill();
    rebar_ = new tReBar({0, test.rebarY, 500, 30}, host_);
    std::vector<tReBarBand*> bands = {AddPlain(), AddPlain(), AddPlain()};
    const std::vector<tLocation> before = Places();
    Drag(bands[static_cast<size_t>(test.dragged)], test.path);
    EXPECT_EQ(OrderOfBands(bands), test.orders);
    EXPECT_EQ(rebar_->GetRowCount(), test.rows);
    if (test.orders == std::vector<int32_t>{1, 2, 3}) {
      EXPECT_EQ(Places(), before);
    }
    EXPECT_FALSE(bands[static_cast<size_t>(test.dragged)]->IsDragging());
    EXPECT_FALSE(win32_screen_overlay_shown(nullptr));  // the frame was drawn away
  }
}

// The drag frame is drawn with XOR on the screen overlay: visible over the windows while the
// band moves, gone with the overlay once the band is dropped.
TEST_F(GuiReBarTest, DragFrameOnTheScreenOverlay) {
  tReBarBand* band = AddPlain();
  AddPlain();
  pump_gui();  // every window painted: a window painting later shows through the marks over it
  const std::string beforePath = control_grab_path("rebar_screen_before");
  ASSERT_TRUE(win32_grab_screen(beforePath.c_str()));
  const QImage before(QString::fromStdString(beforePath));

  win32_post_input(band->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 10));
  win32_post_input(band->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 90));
  pump_gui();
  RECT screen{};
  ASSERT_TRUE(win32_screen_overlay_shown(&screen));
  const std::string duringPath = control_grab_path("rebar_drag_frame");
  ASSERT_TRUE(win32_grab_screen(duringPath.c_str()));
  const QImage during(QString::fromStdString(duringPath));
  POINT corner{60, 90};
  ClientToScreen(band->GetHandle(), &corner);
  const tArea size = band->GetWindowSize();
  // On the frame's left edge every pixel is the XOR of what lies beneath with white; inside it
  // nothing changed.
  int changed = 0;
  for (int y = corner.y + 2; y < corner.y + size.height - 2; ++y) {
    const QRgb under = before.pixel(corner.x, y) & 0xFFFFFF;
    const QRgb shown = during.pixel(corner.x, y) & 0xFFFFFF;
    if (shown == (under ^ 0xFFFFFF)) ++changed;
    EXPECT_EQ(during.pixel(corner.x + 10, y), before.pixel(corner.x + 10, y));
  }
  EXPECT_EQ(changed, size.height - 4);

  win32_post_input(band->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 100));
  pump_gui();
  win32_post_input(band->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(80, 100));
  pump_gui();
  EXPECT_FALSE(win32_screen_overlay_shown(nullptr));
}

// Two rows of toolbars with images, a gradient behind them and grippers, as drawn.
TEST_F(GuiReBarTest, DrawnRebarOfToolbars) {
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(GUI_IMAGE_FIXTURE));
  tRef<tBitMap> strip(new tBitMap(tResID("TOOL_STRIP")));
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY));
  const COLORREF light = RGB(250, 250, 255);
  const COLORREF deep = RGB(170, 190, 230);
  rebar_->SetBackgroundGradient(light, deep, 0);
  std::vector<tToolBar*> bars;
  for (int count : {5, 3, 6}) {
    auto* bar = new tToolBar({0, 0, 10, 22}, host_, 16, 16, true, false, false, true, false);
    bar->SetMaskColor(0xFF00FF);
    bar->SetFitWidth(true);
    bar->SetBackgroundGradient(light, deep, 0);
    bar->AddImage(strip.Get());
    for (int button = 0; button < count; ++button) bar->AddButton(button % 2, nullptr, nullptr, 0, "", 0, "");
    bars.push_back(bar);
    rebar_->AddBand(bar, "tools", -1, count == 6);
  }
  EXPECT_EQ(rebar_->GetRowCount(), 2);
  rebar_->Invalidate(true);
  const QImage image = grab_window_image(rebar_->GetHandle(), "rebar_two_rows");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.height(), rebar_->GetHeight());
  const int32_t rowStep = rebar_->GetRowHeight() + 2;
  // The dark line between the rows, across the width, white below it.
  EXPECT_EQ(image.pixel(250, rowStep) & 0xFFFFFF, qRgb(0x98, 0xA0, 0xB3) & 0xFFFFFF);
  EXPECT_EQ(image.pixel(250, rowStep + 1) & 0xFFFFFF, 0xFFFFFFu);
  // Grippers: dots in each band's first pixels.
  EXPECT_GT(count_colour(image, 0x8F6C70, QRect(0, 0, 6, rowStep)), 4);
  EXPECT_GT(count_colour(image, 0x8F6C70, QRect(0, rowStep, 6, rowStep)), 4);
  // Images of both rows, and the gradient behind them: lighter at the top of a row than below.
  EXPECT_GT(count_colour(image, RGB(200, 0, 0), QRect(0, 0, 500, rowStep)), 100);
  EXPECT_GT(count_colour(image, RGB(0, 120, 200), QRect(0, rowStep, 500, rowStep)), 100);
  EXPECT_EQ(count_colour(image, 0xFF00FF), 0);
  const QRgb top = image.pixel(480, 3);
  const QRgb low = image.pixel(480, rowStep - 3);
  EXPECT_GT(qRed(top), qRed(low));
}

}  // namespace

}  // namespace rebar_test
