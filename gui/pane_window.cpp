// The pane window: split position arithmetic, the layout of the two panes, the frames and the
// bar, and dragging the bar with an XOR outline.

#include "gui/pane_window.h"

#include <algorithm>

#include "gui/brush.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "platform/win32/gdi.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"

namespace {

constexpr DWORD kPaneStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr COLORREF kBackground = 0xE1E1E1;

// Null for either argument selects the painter's default. The paint routines use this to let go of
// pens and brushes held in local variables before those go out of scope.
void set_pen_and_brush(tPainter* painter, tPen* pen, tBrush* brush) {
  painter->SetPen(pen);
  painter->SetBrush(brush);
}

}  // namespace

// The bar width is set in the initializer list, before the window is created, so a size event
// arriving during creation can already be laid out with it. The flat bar is 7 pixels wide, the
// patterned one 6.
tPaneWindow::tPaneWindow(const tRect& area, tWindow* parent, int32_t orientation, int32_t frameStyle,
                         bool clientEdge)
    : tWindow(parent),
      orientation_(orientation),
      frameStyle_(frameStyle),
      barWidth_(frameStyle == kFlat ? 7 : 6) {
  tGUI::Get().CreateWindow(this, nullptr, kPaneStyle, area, clientEdge ? WS_EX_CLIENTEDGE : 0);
  outlinePen_ = new tPen(0xFFFFFF, PS_SOLID, 1);
  outlinePen_->AddRef();
  resizeCursor_ = new tMouseCursor(tResID(orientation_ != 0 ? "PANE_VSIZE" : "PANE_HSIZE"));
  resizeCursor_->AddRef();
  if (frameStyle_ != kFlat) SetBackgroundColor(kBackground);
}

// Gives back only the cursor and the outline pen; the references to the panes are given up in
// Cleanup, SetPane or RemoveChild.
tPaneWindow::~tPaneWindow() {
  if (resizeCursor_) resizeCursor_->Release();
  if (outlinePen_) outlinePen_->Release();
}

// The pane pointers are null before the base cleanup runs, so a RemoveChild reached from there
// matches no pane and releases nothing twice.
void tPaneWindow::Cleanup() {
  if (first_) {
    first_->Release();
    first_ = nullptr;
  }
  if (second_) {
    second_->Release();
    second_ = nullptr;
  }
  tWindow::Cleanup();
}

// The limits hold in every mode, so a pixel position is also cut at 10000. With a bar of 7, a
// position of -20 is stored as -7, which PositionToPixels then raises to the lowest bar pixel.
void tPaneWindow::StorePosition(int32_t position, int32_t mode) {
  mode_ = mode;
  splitPosition_ = std::min(std::max(position, -barWidth_), 10000);
}

// Null leaves a slot empty. The new panes are counted before the old ones are released, so passing
// a pane that is already held cannot drop its last reference in between.
void tPaneWindow::SetPane(int32_t position, tWindow* first, tWindow* second, int32_t mode) {
  StorePosition(position, mode);
  if (first) first->AddRef();
  if (second) second->AddRef();
  if (first_) first_->Release();
  if (second_) second_->Release();
  first_ = first;
  second_ = second;
  Layout();
}

void tPaneWindow::SetSplitPosition(int32_t position, bool layoutNow, int32_t mode) {
  StorePosition(position, mode);
  if (layoutNow) Layout();
}

// With limits 0 and 400, position 100 gives pixel 100 from the start and 300 from the end. A
// proportional 2500 gives (2500 * 400 + 5000) / 10000 = 100, where the 5000 rounds to the nearest
// pixel and the 64-bit product avoids overflow.
int32_t tPaneWindow::PositionToPixels() const {
  const int32_t free = highest_ - lowest_;
  int32_t pixels = 0;
  if (mode_ == kFromStart)
    pixels = splitPosition_;
  else if (mode_ == kFromEnd)
    pixels = free - splitPosition_;
  else
    pixels = static_cast<int32_t>((static_cast<int64_t>(splitPosition_) * free + 5000) / 10000) + lowest_;
  // The lower limit is applied last, so it wins when the window is shorter than the bar and
  // highest_ is negative: the bar then sits at 0.
  return std::max(std::min(pixels, highest_), lowest_);
}

// The inverse of PositionToPixels, using the same limits, so it is only meaningful after a layout.
int32_t tPaneWindow::PixelsToPosition(int32_t pixels) const {
  const int32_t free = highest_ - lowest_;
  if (mode_ == kFromStart) return pixels;
  if (mode_ == kFromEnd) return free - pixels;
  // A window no longer than its bar has no free length to divide by: the position stays.
  if (free <= 0) return splitPosition_;
  // Half the divisor is added to round to nearest: pixel 100 of 400 gives (1000000 + 200) / 400 =
  // 2500.
  return static_cast<int32_t>((static_cast<int64_t>(pixels - lowest_) * 10000 + free / 2) / free);
}

void tPaneWindow::Layout() {
  const tRect local = GetLocalArea();
  Layout(local.width, local.height);
}

void tPaneWindow::PlacePane(tWindow* pane, const tRect& area, bool first) {
  if (!pane || pane->IsDead()) return;
  pane->SetArea(area);
  // Only the first pane can run into the bar by staying too large; the second starts behind it.
  // With the bar at 100, a first pane at 0 that stays 150 wide is moved to -50, and its left part
  // is cut off by this window.
  if (!first) return;
  // A pane that will not become smaller is moved back so that it ends just before the bar.
  const tRect taken = pane->GetAreaInParent();
  if (orientation_ != 0 && taken.y + taken.height > barPosition_)
    pane->SetArea({taken.x, barPosition_ - taken.height, taken.width, taken.height});
  else if (orientation_ == 0 && taken.x + taken.width > barPosition_)
    pane->SetArea({barPosition_ - taken.width, taken.y, taken.width, taken.height});
}

// The order matters: PositionToPixels reads the limits set here, and PlacePane reads barPosition_,
// so both are stored before any pane is moved.
void tPaneWindow::Layout(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  lowest_ = 0;
  highest_ = (orientation_ != 0 ? height : width) - barWidth_;
  const int32_t bar = PositionToPixels();
  barPosition_ = bar;
  const int32_t l = marginLeft, t = marginTop, r = marginRight, b = marginBottom, bw = barWidth_;
  const bool firstFramed = frameStyle_ == kFrameFirst || frameStyle_ == kFrameBoth;
  const bool secondFramed = frameStyle_ == kFrameSecond || frameStyle_ == kFrameBoth;
  if (orientation_ != 0) {
    // A framed pane lies 3 pixels inside the frame that PaintFramed draws, which itself ends one
    // pixel before the bar. With a top margin of 6 and the bar at 100, the frame covers 6 to 98
    // and the pane 9 to 95. Changing these offsets means changing those in PaintFramed too.
    PlacePane(first_,
              firstFramed ? tRect{l + 3, t + 3, width - l - r - 6, bar - t - 7} : tRect{0, 0, width, bar},
              true);
    PlacePane(second_,
              secondFramed ? tRect{l + 3, bar + bw + 4, width - l - r - 6, height - bar - bw - b - 7}
                           : tRect{0, bar + bw, width, height - bar - bw},
              false);
  } else {
    PlacePane(first_,
              firstFramed ? tRect{l + 3, t + 3, bar - l - 7, height - t - b - 6} : tRect{0, 0, bar, height},
              true);
    PlacePane(second_,
              secondFramed ? tRect{bar + bw + 4, t + 3, width - bar - bw - r - 7, height - t - b - 6}
                           : tRect{bar + bw, 0, width - bar - bw, height},
              false);
  }
  if (frameStyle_ == kFrameFirst)
    InvalidateArea(BarArea(), false);
  else
    Invalidate(false);
}

bool tPaneWindow::OnSize(tEvent* event) {
  const tArea size = event->GetSize();
  Layout(size.width, size.height);
  return true;
}

tRect tPaneWindow::BarArea() const {
  return orientation_ != 0 ? tRect{0, barPosition_, width_, barWidth_}
                           : tRect{barPosition_, 0, barWidth_, height_};
}

bool tPaneWindow::HandleEvent(tEvent* event) {
  if (event->message == WM_ERASEBKGND) {
    event->result = 1;  // the paint covers everything; nothing is erased before
    return true;
  }
  return tWindow::HandleEvent(event);
}

bool tPaneWindow::EraseBackground(tEvent*) {
  return frameStyle_ == kFrameFirst;
}

bool tPaneWindow::OnPaint(tEvent*) {
  tPainter* painter = GetPainter();
  if (!painter) return false;
  if (frameStyle_ == kFlat)
    PaintFlat(painter);
  else
    PaintFramed(painter);
  // The defaults go back in before the painter is released, so no pen or brush of this paint stays
  // selected.
  set_pen_and_brush(painter, nullptr, nullptr);
  ReleasePainter();
  return true;
}

// Across its width the bar is one light line, a face-coloured band and one dark line: for a bar of
// 7 at 100, pixel 100, then 101 to 105, then 106.
void tPaneWindow::PaintFlat(tPainter* painter) {
  const int32_t p = barPosition_;
  const int32_t bw = barWidth_;
  tPen light(0xD0D0D0, PS_SOLID, 1);
  tPen face(0xC0C0C0, PS_SOLID, 1);
  tPen dark(0x585858, PS_SOLID, 1);
  tBrush fill(0xC0C0C0, tBrush::kSolid);
  // These objects live on the stack. Their own reference keeps the count above zero when the
  // painter lets go of them, so Release does not try to delete them.
  for (tClassX* object : {static_cast<tClassX*>(&light), static_cast<tClassX*>(&face),
                          static_cast<tClassX*>(&dark), static_cast<tClassX*>(&fill)})
    object->AddRef();
  if (orientation_ != 0) {
    painter->SetPen(&light);
    painter->DrawLine({0, p}, {width_, p});
    set_pen_and_brush(painter, &face, &fill);
    painter->DrawRectangle({0, p + 1, width_, bw - 2}, true);
    painter->SetPen(&dark);
    painter->DrawLine({0, p + bw - 1}, {width_, p + bw - 1});
    // Only an unlocked horizontal bar shows the grip, two white marks centred on it. With a width
    // of 211 and a bar of 7 they start at x = 100 and lie 2 and 4 pixels below the bar's top.
    if (!locked) {
      tPen grip(0xFFFFFF, PS_SOLID, 1);
      grip.AddRef();
      painter->SetPen(&grip);
      const int32_t x = (width_ - 11) / 2;
      const int32_t y = p + (bw - 3) / 2;
      painter->DrawLine({x, y}, {x + 11, y});
      painter->DrawLine({x, y + 2}, {x + 11, y + 2});
      // The grip pen ends with this block, so it must be deselected first.
      painter->SetPen(nullptr);
    }
  } else {
    painter->SetPen(&light);
    painter->DrawLine({p, 0}, {p, height_});
    set_pen_and_brush(painter, &face, &fill);
    painter->DrawRectangle({p + 1, 0, bw - 2, height_}, true);
    painter->SetPen(&dark);
    painter->DrawLine({p + bw - 1, 0}, {p + bw - 1, height_});
  }
  set_pen_and_brush(painter, nullptr, nullptr);
}

void tPaneWindow::PaintFramed(tPainter* painter) {
  const int32_t p = barPosition_;
  const int32_t bw = barWidth_;
  const int32_t w = width_;
  const int32_t h = height_;
  const int32_t l = marginLeft, t = marginTop, r = marginRight, b = marginBottom;
  // Paired with the PopClip at the end; an early return between them would leave the clip on the
  // painter's stack.
  painter->PushClip(GetLocalArea());
  // Visible panes are cut out of the clip, so the background and frames are painted around them
  // without flicker. The area of a hidden or dead pane is painted over like the rest.
  for (tWindow* pane : {first_, second_})
    if (pane && !pane->IsDead() && !pane->IsHidden()) painter->ExcludeRect(pane->GetAreaInParent());
  tBrush* background = GetBackgroundBrush();
  const COLORREF backgroundColour = background ? background->GetColor() : kBackground;
  tBrush fill(backgroundColour, tBrush::kSolid);
  // The pen has the fill's colour, so the background rectangle shows no outline.
  tPen edge(backgroundColour, PS_SOLID, 1);
  fill.AddRef();
  edge.AddRef();
  set_pen_and_brush(painter, &edge, &fill);
  painter->DrawRectangle(GetLocalArea(), true);
  tPen frame(0xBABABA, PS_SOLID, 1);
  frame.AddRef();
  const bool firstFramed = frameStyle_ == kFrameFirst || frameStyle_ == kFrameBoth;
  const bool secondFramed = frameStyle_ == kFrameSecond || frameStyle_ == kFrameBoth;
  // The inner brush lives only for one call, hence the defaults are selected again before it
  // returns.
  auto drawFrame = [&](const tRect& area, COLORREF colour) {
    tBrush inside(colour, tBrush::kSolid);
    inside.AddRef();
    set_pen_and_brush(painter, &frame, &inside);
    painter->DrawRoundRect(area, 14, 14, true);
    set_pen_and_brush(painter, nullptr, nullptr);
  };
  if (orientation_ != 0) {
    if (firstFramed) drawFrame({l, t, w - l - r, p - t - 1}, firstFrameColour);
    if (secondFramed) drawFrame({l, p + bw + 1, w - l - r, h - p - bw - b - 1}, secondFrameColour);
  } else {
    if (firstFramed) drawFrame({l, t, p - l - 1, h - t - b}, firstFrameColour);
    if (secondFramed) drawFrame({p + bw + 1, t, w - p - bw - r - 1, h - t - b}, secondFrameColour);
  }
  tBrush pattern(tResID("3DBAR"));
  pattern.AddRef();
  // Ties the pattern to the bar instead of the window, so it moves along with the bar: at 100 with
  // a width of 6 the origin is 4. GDI applies a brush origin to the next brush selected, so this
  // must precede SetBrush.
  painter->SetBrushOrigin(orientation_ != 0 ? tLocation{0, p % bw} : tLocation{p % bw, 0});
  painter->SetPen(&edge);
  painter->SetBrush(&pattern);
  painter->FillRect(orientation_ != 0 ? tRect{l, p, w - l - r, bw} : tRect{p, t, bw, h - t - b});
  set_pen_and_brush(painter, nullptr, nullptr);
  painter->PopClip();
}

// ---- dragging

tRect tPaneWindow::Outline() const {
  return orientation_ != 0 ? tRect{0, dragPosition_, width_, barWidth_}
                           : tRect{dragPosition_, 0, barWidth_, height_ - 1};
}

// XOR drawing undoes itself: a second call with the same dragPosition_ and size restores the
// pixels. Calls must therefore come in pairs, with nothing repainted beneath the outline in
// between.
void tPaneWindow::DrawOutline() {
  tPainter* painter = GetPainter();
  if (!painter) return;
  const int previous = painter->GetRasterOp();
  painter->SetRasterOp(R2_XORPEN);
  painter->SetPen(outlinePen_);
  painter->DrawRectangle(Outline(), false);
  painter->SetPen(nullptr);
  painter->SetRasterOp(previous);
  ReleasePainter();
}

int32_t tPaneWindow::Coordinate(const tEvent* event) const {
  const tLocation point = event->GetPoint();
  return orientation_ != 0 ? point.y : point.x;
}

bool tPaneWindow::OnMouseDown(tEvent* event) {
  if (event->GetMouseButton() != 1 || locked) return false;
  const int32_t at = Coordinate(event);
  // Both ends count, so the pixel just behind the bar also starts a drag. GetCursor uses the same
  // test, which keeps the cursor and the grab area in step.
  if (at < barPosition_ || at > barPosition_ + barWidth_) return false;
  dragPosition_ = at;
  dragging_ = true;
  DrawOutline();
  SetCapture(true, false);
  return true;
}

bool tPaneWindow::OnMouseDrag(tEvent* event) {
  if (!dragging_) return false;
  const int32_t at = std::max(std::min(Coordinate(event), highest_), lowest_);
  if (at != dragPosition_) {
    // The old outline is erased while dragPosition_ still names its place; an unchanged position
    // draws nothing.
    DrawOutline();
    dragPosition_ = at;
    DrawOutline();
  }
  return true;
}

bool tPaneWindow::OnMouseUp(tEvent* event) {
  if (!dragging_) return false;
  const int32_t at = std::max(std::min(Coordinate(event), highest_), lowest_);
  // The pixel is converted in the current mode with the limits of the last layout, so a
  // proportional split stays proportional after a drag.
  StorePosition(PixelsToPosition(at), mode_);
  // Erases the outline at dragPosition_, before Layout moves the panes and the bar beneath it.
  DrawOutline();
  dragging_ = false;
  SetCapture(false, false);
  Layout();
  return true;
}

tMouseCursor* tPaneWindow::GetCursor() {
  if (locked) return nullptr;
  // During a drag the resize cursor stays even when the pointer has left the bar, which does not
  // move until the button is released.
  if (dragging_) return resizeCursor_;
  tLocation point;
  tGUI::Get().GetCursorPosition(point, this);
  const int32_t at = orientation_ != 0 ? point.y : point.x;
  return at >= barPosition_ && at <= barPosition_ + barWidth_ ? resizeCursor_ : nullptr;
}

// Drops the pane's reference along with the child. No layout follows, so the other pane keeps its
// area until the next one.
void tPaneWindow::RemoveChild(tWindow* child) {
  if (child && child == first_) {
    first_ = nullptr;
    child->Release();
  } else if (child && child == second_) {
    second_ = nullptr;
    child->Release();
  }
  tWindow::RemoveChild(child);
}
