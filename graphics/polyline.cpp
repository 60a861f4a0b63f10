/*
 * Keeps a copied row of points and treats it as numbered segments for hit tests and as one open or
 * filled line for drawing. Stored points and bounds_ leave out the graphic's offset: tests
 * subtract it from the input, while drawing adds it to each point. Segment n joins points_[n - 1]
 * and points_[n], so numbers start at 1 and 0 can mean that none was found. Refresh must come
 * before any use of bounds_.
 */
#include "graphics/polyline.h"

#include <algorithm>

#include "graphics/rect_ops.h"
#include "gui/painter.h"
#include "gui/pen.h"

tPolyline::tPolyline(const tLocation* points, int32_t count, const tGState& state) : tGraphic(state) {
  SetPoints(points, count, false);
}

void tPolyline::SetPoints(const tLocation* points, int32_t count, bool filled) {
  // Null or a negative count becomes an empty polyline, which keeps the range given to assign
  // valid.
  if (points == nullptr || count < 0) count = 0;
  points_.assign(points, points + count);
  filled_ = filled;
  RecalcBounds();
}

void tPolyline::RecalcBounds() {
  stale_ = false;
  if (points_.empty()) {
    bounds_ = {};
    return;
  }
  int32_t left = points_[0].x, top = points_[0].y, right = left, bottom = top;
  for (const tLocation& p : points_) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  // Both end points count as covered: x from 10 to 30 gives a width of 21, and a single point
  // gives a 1 by 1 box.
  bounds_ = {left, top, clamp_to_int32(int64_t{right} - left + 1), clamp_to_int32(int64_t{bottom} - top + 1)};
  const tPen* pen = state_.GetPen();
  // A thick pen paints beyond the points, so the bounds depend on the pen as well and need
  // recalculating when its width changes.
  if (pen != nullptr && pen->GetWidth() > 1) bounds_ = rect_grown(bounds_, pen->GetWidth());
}

tRect tPolyline::GetOwnBounds() {
  Refresh();
  return bounds_;
}

void tPolyline::GetBounds(tRect& bounds) {
  Refresh();
  const tLocation offset = GetOffset();
  // Without points the offset is left out, so the box stays all zero and tPicture::RecalcBounds
  // skips it.
  bounds = points_.empty() ? tRect{} : rect_moved(bounds_, offset.x, offset.y);
}

int32_t tPolyline::FindSegmentAt(tLocation point) {
  const tLocation offset = GetOffset();
  const tLocation local = point_moved(point, -offset.x, -offset.y);
  // Four points give segments 1 to 3; where several match, the lowest number wins. A single point
  // has no segment and is never hit.
  for (int32_t number = 1; number < GetCount(); ++number)
    if (SegmentAt(number).ContainsPoint(local)) return number;
  return 0;
}

int32_t tPolyline::FindSegmentNear(tLocation point, int32_t margin) {
  const tLocation offset = GetOffset();
  const tLocation local = point_moved(point, -offset.x, -offset.y);
  const int64_t side = 2 * int64_t{margin};
  // The square is centred on the point: a margin of 3 around (10, 10) gives {7, 7, 6, 6}.
  const tRect square{clamp_to_int32(int64_t{local.x} - margin), clamp_to_int32(int64_t{local.y} - margin),
                     clamp_to_int32(side), clamp_to_int32(side)};
  for (int32_t number = 1; number < GetCount(); ++number)
    if (SegmentAt(number).Intersects(square)) return number;
  return 0;
}

bool tPolyline::ContainsPoint(tLocation point) {
  return FindSegmentAt(point) != 0;
}

bool tPolyline::Intersects(const tRect& rect) {
  if (points_.empty()) return false;
  Refresh();
  const tLocation offset = GetOffset();
  const tRect local = rect_moved(rect, -offset.x, -offset.y);
  if (!rect_overlaps(local, bounds_)) return false;
  for (int32_t number = 1; number < GetCount(); ++number)
    if (SegmentAt(number).Intersects(local)) return true;
  return false;
}

bool tPolyline::IsInside(const tRect& rect) {
  // The all-zero box of an empty polyline could lie inside the rectangle, so this case is answered
  // first.
  if (points_.empty()) return false;
  return rect_inside(GetBox(), rect);
}

bool tPolyline::IsNear(tLocation point, int32_t margin) {
  return FindSegmentNear(point, margin) != 0;
}

void tPolyline::Draw(tPainter& painter) {
  DrawLines(painter);
}

void tPolyline::DrawClipped(tPainter& painter, const tRect&) {
  // The clip is ignored and the whole line drawn; DrawLinesClipped is the variant that picks
  // segments.
  DrawLines(painter);
}

void tPolyline::DrawLines(tPainter& painter) {
  // Leaves before BeginDraw, so every BeginDraw here is matched by the EndDraw at the end.
  if (points_.empty()) return;
  const tLocation offset = GetOffset();
  BeginDraw(painter);
  if (filled_) painter.BeginPath();
  painter.MoveTo(point_moved(points_[0], offset.x, offset.y));
  for (size_t index = 1; index < points_.size(); ++index) {
    const tLocation p = point_moved(points_[index], offset.x, offset.y);
    painter.LineTo(p);
    // Inside a path a move, even to where the line ended, starts a new figure: a filled
    // polyline would become one-segment figures that enclose nothing.
    if (!filled_) painter.MoveTo(p);
  }
  if (filled_) {
    // The path has to be ended before it can be stroked and filled.
    painter.EndPath();
    painter.StrokeAndFillPath();
  }
  EndDraw(painter);
}

void tPolyline::DrawLinesClipped(tPainter& painter, const tRect& clip) {
  if (points_.empty()) return;
  Refresh();
  const tLocation offset = GetOffset();
  const tRect local = rect_moved(clip, -offset.x, -offset.y);
  if (!rect_overlaps(local, bounds_)) return;
  BeginDraw(painter);
  if (filled_) painter.BeginPath();
  for (int32_t number = 1; number < GetCount(); ++number) {
    // Segments are tested in local coordinates but drawn with the offset added; segment 2 runs
    // from points_[1] to points_[2].
    if (!SegmentAt(number).Intersects(local)) continue;
    painter.DrawLine(point_moved(points_[number - 1], offset.x, offset.y),
                     point_moved(points_[number], offset.x, offset.y));
  }
  if (filled_) {
    painter.EndPath();
    painter.StrokeAndFillPath();
  }
  EndDraw(painter);
}
