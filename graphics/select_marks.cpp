/*
 * Keeps the handle squares of a selected box or line, hit-tests them and draws them by inversion.
 * Both classes hold their shape and handles without the graphic's offset: drawing and bounds add
 * it, while point tests subtract it from the incoming point. The constructors size and place the
 * handles. After SetRect or SetLine, PlaceHandles must run again, or drawing and HandleAt keep
 * using the old places while GetBounds already follows the new shape.
 */
#include "graphics/select_marks.h"

#include <algorithm>

#include "graphics/cad_base.h"
#include "graphics/rect_ops.h"
#include "gui/brush.h"
#include "gui/painter.h"

namespace {

// The marks' bounds, moved further by the owner's offset, to the document's damage.
void invalidate_marks(tGraphic& marks, tCadBase& document, tGraphic* owner) {
  tRect bounds = marks.GetBox();
  if (owner != nullptr) {
    const tLocation offset = owner->GetOffset();
    bounds = rect_moved(bounds, offset.x, offset.y);
  }
  document.InvalidateArea(bounds);
}

// Draws the handles in an inverting raster operation, in a black brush when filled without one.
void draw_handles(tGraphic& marks, tPainter& painter, int rasterOp, bool filled, const tRect* handles,
                  int32_t count) {
  const int previous = painter.GetRasterOp();
  painter.SetRasterOp(rasterOp);
  tRef<tBrush> black;
  if (filled && marks.GetState().GetBrush() == nullptr) {
    // The reference lives to the end of the function, so the brush outlasts the loop that fills
    // with it.
    black.Reset(new tBrush(RGB(0, 0, 0), tBrush::kSolid));
    painter.SetBrush(black.Get());
  }
  const tLocation offset = marks.GetOffset();
  for (int32_t index = 0; index < count; ++index)
    painter.DrawRectangle(rect_moved(handles[index], offset.x, offset.y), filled);
  painter.SetRasterOp(previous);
}

}  // namespace

tSelectRect::tSelectRect(const tRect& rect, bool filled, int32_t handleSize)
    : rect_(rect), handleSize_(handleSize), filled_(filled) {
  SizeHandles();
  PlaceHandles();
}

void tSelectRect::SizeHandles() {
  for (tRect& handle : handles_) handle.width = handle.height = handleSize_;
}

void tSelectRect::PlaceHandles() {
  const int32_t b = handleSize_ / 2;
  const int32_t x = rect_.x, y = rect_.y, w = rect_.width, h = rect_.height;
  // The last column is x + w - 1, hence the - 1 on the right and bottom. With the rectangle {10,
  // 20, 100, 50} and size 6, b is 3: handle 0 starts at (7,17), handle 3 at (106,66) and handle 4
  // at (106,42).
  const tLocation corners[8] = {{x - b, y - b},
                                {x + w - 1 - b, y - b},
                                {x - b, y + h - 1 - b},
                                {x + w - 1 - b, y + h - 1 - b},
                                {x + w - 1 - b, y + h / 2 - b},
                                {x - b, y + h / 2 - b},
                                {x + w / 2 - b, y + h - 1 - b},
                                {x + w / 2 - b, y - b}};
  for (int32_t index = 0; index < 8; ++index) {
    handles_[index].x = corners[index].x;
    handles_[index].y = corners[index].y;
  }
}

void tSelectRect::GetBounds(tRect& bounds) {
  const int32_t b = handleSize_ / 2;
  const tLocation offset = GetOffset();
  bounds = rect_moved(rect_grown(rect_, b), offset.x, offset.y);
}

// True anywhere inside the rectangle as well as close to its border; HandleAt tells whether a
// handle was hit.
bool tSelectRect::ContainsPoint(tLocation point) {
  const tLocation offset = GetOffset();
  return rect_contains(rect_grown(rect_, handleSize_ / 2 + 2), point_moved(point, -offset.x, -offset.y));
}

bool tSelectRect::Intersects(const tRect& rect) {
  return rect_overlaps(GetBox(), rect);
}

bool tSelectRect::IsInside(const tRect& rect) {
  return rect_inside(GetBox(), rect);
}

int32_t tSelectRect::HandleAt(tLocation point) {
  const tLocation offset = GetOffset();
  const tLocation local = point_moved(point, -offset.x, -offset.y);
  // On a small rectangle the handles overlap; counting up from 0 lets the corners win over the
  // middles of the sides.
  for (int32_t index = 0; index < 8; ++index)
    if (rect_contains(handles_[index], local)) return index;
  return kNoHandle;
}

void tSelectRect::Invalidate(tCadBase& document, tGraphic* owner) {
  invalidate_marks(*this, document, owner);
}

void tSelectRect::Draw(tPainter& painter) {
  BeginDraw(painter);
  draw_handles(*this, painter, R2_NOT, filled_, handles_, 8);
  EndDraw(painter);
}

tSelectLine::tSelectLine(const tSegment& line, bool filled, int32_t handleSize)
    : line_(line), handleSize_(handleSize), filled_(filled) {
  SizeHandles();
  PlaceHandles();
}

void tSelectLine::SizeHandles() {
  for (tRect& handle : handles_) handle.width = handle.height = handleSize_;
}

void tSelectLine::PlaceHandles() {
  const int32_t b = handleSize_ / 2;
  handles_[0].x = line_.x1 - b;
  handles_[0].y = line_.y1 - b;
  handles_[1].x = line_.x2 - b;
  handles_[1].y = line_.y2 - b;
}

void tSelectLine::GetBounds(tRect& bounds) {
  const int32_t left = std::min(line_.x1, line_.x2);
  const int32_t top = std::min(line_.y1, line_.y2);
  // Widening the first operand keeps the difference of two far ends from overflowing before the
  // clamp. Ends at x 30 and 10 give left 10 and width 21, and a line of no length still gets a 1 x
  // 1 box.
  const tRect box{left, top, clamp_to_int32(int64_t{std::max(line_.x1, line_.x2)} - left + 1),
                  clamp_to_int32(int64_t{std::max(line_.y1, line_.y2)} - top + 1)};
  const tLocation offset = GetOffset();
  bounds = rect_grown(rect_moved(box, offset.x, offset.y), handleSize_ / 2 + 2);
}

bool tSelectLine::ContainsPoint(tLocation point) {
  const tLocation offset = GetOffset();
  return line_.ContainsPoint(point_moved(point, -offset.x, -offset.y));
}

// The line alone counts here: a rectangle that touches just a handle does not meet it.
bool tSelectLine::Intersects(const tRect& rect) {
  const tLocation offset = GetOffset();
  return line_.Intersects(rect_moved(rect, -offset.x, -offset.y));
}

bool tSelectLine::IsInside(const tRect& rect) {
  const tLocation offset = GetOffset();
  return line_.IsInside(rect_moved(rect, -offset.x, -offset.y));
}

int32_t tSelectLine::HandleAt(tLocation point) {
  const tLocation offset = GetOffset();
  const tLocation local = point_moved(point, -offset.x, -offset.y);
  for (int32_t index = 0; index < 2; ++index) {
    if (!rect_contains(handles_[index], local)) continue;
    const tRect& hit = handles_[index];
    const tRect& other = handles_[1 - index];
    const bool left = hit.x < other.x;
    const bool above = hit.y < other.y;
    // The answer is a corner code from 0 to 3, not an index into the two handles. Equal x counts
    // as right and equal y as below: a horizontal line gives 2 for its left end and 3 for its
    // right, a vertical one 1 for its upper end and 3 for its lower.
    return left ? (above ? 0 : 2) : (above ? 1 : 3);
  }
  return kNoHandle;
}

void tSelectLine::Invalidate(tCadBase& document, tGraphic* owner) {
  invalidate_marks(*this, document, owner);
}

void tSelectLine::Draw(tPainter& painter) {
  BeginDraw(painter);
  // Under R2_XORPEN the pen's colour decides the effect: white flips every bit, black leaves the
  // screen as it is.
  draw_handles(*this, painter, R2_XORPEN, filled_, handles_, 2);
  EndDraw(painter);
}
