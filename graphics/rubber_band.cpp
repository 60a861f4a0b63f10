/*
 * Draws temporary lines and frames in XOR, where a second identical drawing restores the pixels.
 * Each band holds counted references to its window and white pen, and shown_ records whether an
 * odd number of drawings is on the screen. DrawXor toggles the pixels without touching shown_, so
 * callers must keep the two in step. The sizing and moving bands reuse the rectangle band and
 * differ in how they start and change its rectangle.
 */
#include "graphics/rubber_band.h"

#include <algorithm>

#include "graphics/cad_view.h"
#include "graphics/rect_ops.h"
#include "graphics/segment.h"
#include "gui/painter.h"
#include "gui/pen.h"

namespace {

tPen* new_band_pen() {
  tPen* pen = new tPen(RGB(255, 255, 255), PS_SOLID, 0);
  pen->AddRef();
  return pen;
}

// Adds the band's own reference while passing the pointer through, so it fits in an initializer
// list; null stays null.
tCadView* held(tCadView* window) {
  if (window != nullptr) window->AddRef();
  return window;
}

// Draws in XOR with the white pen on the painter, putting its pen and raster operation back.
template <class Draw>
void draw_xor(tPainter& painter, tPen* pen, Draw&& draw) {
  // Keeps the painter's former pen alive while the band pen is selected, so that it can be put
  // back.
  tRef<tPen> heldPen(painter.GetState().GetPen());
  const int previous = painter.GetRasterOp();
  painter.SetRasterOp(R2_XORPEN);
  painter.SetPen(pen);
  draw();
  painter.SetPen(heldPen.Get());
  painter.SetRasterOp(previous);
}

// A band on the canvas: the canvas's diagram painter, taken and given back.
template <class Draw>
void draw_on_window(tCadView* window, tPen* pen, Draw&& draw) {
  // Without a window handle nothing is drawn, though the callers still update shown_.
  if (window == nullptr || window->GetHandle() == nullptr) return;
  tPainter* painter = window->GetDiagramPainter();
  draw_xor(*painter, pen, [&] { draw(*painter); });
  window->ReleaseDiagramPainter(painter);
}

}  // namespace

tRubberBandLine::tRubberBandLine(tLocation from, tLocation to, tCadView* window)
    : from_(from), to_(to), window_(held(window)), pen_(new_band_pen()) {
  shown_ = true;
  DrawXor();
}

// Virtual calls in a destructor resolve to this class, so an override of Hide or DrawXor in a
// subclass does not run here.
tRubberBandLine::~tRubberBandLine() {
  if (shown_) Hide();
  pen_->Release();
  if (window_ != nullptr) window_->Release();
}

void tRubberBandLine::DrawXor() {
  draw_on_window(window_, pen_, [&](tPainter& painter) { painter.DrawLine(from_, to_); });
}

// Call only while the band is on the screen: on a hidden one the toggle would draw it and then
// mark it as hidden.
void tRubberBandLine::Hide() {
  DrawXor();
  shown_ = false;
}

// Works on the painter of the running repaint, not the window's diagram painter, and leaves shown_
// alone.
void tRubberBandLine::DrawClipped(tPainter& painter, const tRect& clip) {
  if (!tSegment(from_, to_).Intersects(clip)) return;
  draw_xor(painter, pen_, [&] { painter.DrawLine(from_, to_); });
}

tRubberBandRect::tRubberBandRect(tCadView* window) : window_(held(window)), pen_(new_band_pen()) {}

tRubberBandRect::tRubberBandRect(const tRect& rect, tCadView* window)
    : rect_(rect), window_(held(window)), pen_(new_band_pen()) {}

tRubberBandRect::~tRubberBandRect() {
  if (shown_) Hide();
  pen_->Release();
  if (window_ != nullptr) window_->Release();
}

void tRubberBandRect::DrawXor() {
  draw_on_window(window_, pen_, [&](tPainter& painter) { painter.DrawRectangle(rect_, false); });
}

void tRubberBandRect::Hide() {
  DrawXor();
  shown_ = false;
}

// Drawn when the band lies inside the clip or one of its edges meets it: a clip wholly inside the
// frame holds none of the band's pixels.
void tRubberBandRect::DrawClipped(tPainter& painter, const tRect& clip) {
  // The edges are inclusive: a band at x 10 with width 100 has its right edge at 109. They are
  // clamped because the wide sum may exceed 32 bits.
  const int32_t right = clamp_to_int32(rect_right(rect_));
  const int32_t bottom = clamp_to_int32(rect_bottom(rect_));
  const tSegment edges[] = {{rect_.x, rect_.y, right, rect_.y},
                            {right, rect_.y, right, bottom},
                            {rect_.x, bottom, right, bottom},
                            {rect_.x, rect_.y, rect_.x, bottom}};
  bool meets = rect_inside(rect_, clip);
  for (const tSegment& edge : edges) meets = meets || edge.Intersects(clip);
  if (!meets) return;
  draw_xor(painter, pen_, [&] { painter.DrawRectangle(rect_, false); });
}

// Needs a shown band, since the first DrawXor is meant to take it off. The size stays, and the
// rectangle may change only between the two drawings, or the old frame would remain on the screen.
void tRubberBandRect::MoveTo(tLocation point) {
  DrawXor();
  rect_.x = point.x;
  rect_.y = point.y;
  DrawXor();
}

tSizingRect::tSizingRect(tCadView* window, const tRect& start, int32_t handle)
    : tRubberBandRect(start, window), handle_(handle), start_(start) {
  DrawXor();
  shown_ = true;
}

// The minimums come first in the argument list. 0 switches a limit off, and the band already drawn
// is not checked against new limits.
void tSizingRect::SetLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
  minWidth_ = minWidth;
  minHeight_ = minHeight;
  maxWidth_ = maxWidth;
  maxHeight_ = maxHeight;
}

void tSizingRect::Resize(tLocation p) {
  // Starting from start_ each time keeps errors from adding up and lets the band recover after a
  // flip. For start (10, 10, 100, 50) the right edge is 109; handle 4 dragged to x 0 gives edges 0
  // and 10, hence width 11.
  int64_t left = start_.x, top = start_.y, right = rect_right(start_), bottom = rect_bottom(start_);
  switch (handle_) {
    case 0:
      left = p.x, top = p.y;
      break;
    case 1:
      right = p.x, top = p.y;
      break;
    case 2:
      left = p.x, bottom = p.y;
      break;
    case 3:
      right = p.x, bottom = p.y;
      break;
    case 4:
      right = p.x;
      break;
    case 5:
      left = p.x;
      break;
    case 6:
      bottom = p.y;
      break;
    case 7:
      top = p.y;
      break;
    // An unknown handle moves no edge, so the band takes the start rectangle.
    default:
      break;
  }
  // Dragging a handle across the opposite side flips the band.
  const int64_t l = std::min(left, right), r = std::max(left, right);
  const int64_t t = std::min(top, bottom), b = std::max(top, bottom);
  const int64_t width = r - l + 1, height = b - t + 1;
  // Tested before the first DrawXor, so a refused size leaves both the pixels and rect_ untouched.
  if ((maxWidth_ != 0 && width > maxWidth_) || (maxHeight_ != 0 && height > maxHeight_) ||
      (minWidth_ != 0 && width < minWidth_) || (minHeight_ != 0 && height < minHeight_))
    return;  // left exactly as it was, not clamped
  DrawXor();
  rect_ = {clamp_to_int32(l), clamp_to_int32(t), clamp_to_int32(width), clamp_to_int32(height)};
  DrawXor();
}

// Keeps the start rectangle apart from rect_, which MoveTo changes, so the distance moved can
// still be worked out.
tMovingRect::tMovingRect(tCadView* window, const tRect& rect) : tRubberBandRect(rect, window), start_(rect) {
  DrawXor();
  shown_ = true;
}
