#include "graphics/line.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/rect_ops.h"
#include "gui/painter.h"

tLine::tLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const tGState& state)
    : tGraphic(state), first_{x1, y1}, second_{x2, y2} {}

tLine::tLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : first_{x1, y1}, second_{x2, y2} {}

tLine::tLine(tLocation first, tLocation second) : first_(first), second_(second) {}

tLine::tLine(tLocation point, int32_t target, int32_t code) {
  Place(point, target, code);
}

void tLine::SetPoints(tLocation first, tLocation second) {
  first_ = first;
  second_ = second;
}

void tLine::SetCoords(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  first_ = {x1, y1};
  second_ = {x2, y2};
}

void tLine::Place(tLocation point, int32_t target, int32_t code) {
  placement_ = code;
  first_ = point;
  const int64_t across = code <= 2 ? int64_t{target} - point.y + 1 : int64_t{target} - point.x + 1;
  const int64_t half = std::llabs(across) / 2;
  switch (code) {
    case 1:
      second_ = {clamp_to_int32(int64_t{point.x} - half - 1), target};
      break;
    case 2:
      second_ = {clamp_to_int32(int64_t{point.x} + half + 1), target};
      break;
    case 3:
      second_ = {target, clamp_to_int32(int64_t{point.y} - half - 1)};
      break;
    case 4:
      second_ = {target, clamp_to_int32(int64_t{point.y} + half + 1)};
      break;
    default:
      second_ = point;
      break;
  }
}

tSegment tLine::GetSegment() const {
  const tLocation offset = GetOffset();
  return {point_moved(first_, offset.x, offset.y), point_moved(second_, offset.x, offset.y)};
}

void tLine::GetBounds(tRect& bounds) {
  const tSegment s = GetSegment();
  const int32_t left = std::min(s.x1, s.x2);
  const int32_t top = std::min(s.y1, s.y2);
  bounds = {left, top, clamp_to_int32(int64_t{std::max(s.x1, s.x2)} - left + 1),
            clamp_to_int32(int64_t{std::max(s.y1, s.y2)} - top + 1)};
}

bool tLine::ContainsPoint(tLocation point) {
  const tLocation offset = GetOffset();
  return tSegment(first_, second_).ContainsPoint(point_moved(point, -offset.x, -offset.y));
}

bool tLine::Intersects(const tRect& rect) {
  return GetSegment().Intersects(rect);
}

bool tLine::IsInside(const tRect& rect) {
  return GetSegment().IsInside(rect);
}

void tLine::Draw(tPainter& painter) {
  if (IsPlaced()) {
    DrawPlaced(painter);
    return;
  }
  const tSegment s = GetSegment();
  BeginDraw(painter);
  painter.DrawLine({s.x1, s.y1}, {s.x2, s.y2});
  EndDraw(painter);
}

// A straight stroke that sets the pixels from `from` up to, not including, `to`. It is drawn
// toward the larger coordinate, so the pixels are the same whichever end a device's line
// drawing leaves out of a stroke drawn against the axis.
void tLine::DrawStroke(tPainter& painter, tLocation from, tLocation to) {
  if (to.x < from.x || to.y < from.y)
    painter.DrawLine({to.x + (to.x < from.x ? 1 : 0), to.y + (to.y < from.y ? 1 : 0)},
                     {from.x + (to.x < from.x ? 1 : 0), from.y + (to.y < from.y ? 1 : 0)});
  else
    painter.DrawLine(from, to);
}

// The stroke is laid in device pixels: two pixels along, one pixel across, from the first end
// until the second end's row (or column) is reached, whatever the painter's scale.
void tLine::DrawPlaced(tPainter& painter) {
  const tSegment s = GetSegment();
  tLocation ends[2] = {{s.x1, s.y1}, {s.x2, s.y2}};
  int32_t viewportX = 0, windowX = 0, viewportY = 0, windowY = 0;
  painter.GetHorizontalScale(viewportX, windowX);
  painter.GetVerticalScale(viewportY, windowY);
  const tLocation origin = painter.GetOrigin();
  painter.ToDevice(ends, 2);
  painter.SetScale(100, 100, 100, 100);
  painter.SetOrigin({0, 0});
  BeginDraw(painter);

  const bool steep = placement_ <= 2;  // codes 1 and 2 run to a row, 3 and 4 to a column
  const int32_t from = steep ? ends[0].y : ends[0].x;
  const int32_t to = steep ? ends[1].y : ends[1].x;
  const int64_t strokes = (std::llabs(int64_t{to} - from) + 1) / 2;
  const int32_t step = to < from ? -2 : 2;
  const int32_t sideways = placement_ == 1 || placement_ == 3 ? -1 : 1;
  int32_t cx = ends[0].x;
  int32_t cy = ends[0].y;
  if (steep)
    cx += sideways;
  else
    cy += sideways;
  for (int64_t stroke = 0; stroke < strokes; ++stroke) {
    if (steep) {
      DrawStroke(painter, {cx, cy}, {cx, cy + step});
      cx += sideways;
      cy += step;
    } else {
      DrawStroke(painter, {cx, cy}, {cx + step, cy});
      cx += step;
      cy += sideways;
    }
  }
  // What the two-pixel strokes left short of the target is closed by one last stroke.
  const int32_t reached = steep ? cy : cx;
  int32_t closing = 0;
  bool close = false;
  if (to < from && to < reached) {
    closing = to - 1;
    close = true;
  } else if (from < to && reached < to) {
    closing = to + 1;
    close = true;
  }
  if (close) DrawStroke(painter, {cx, cy}, steep ? tLocation{cx, closing} : tLocation{closing, cy});

  EndDraw(painter);
  painter.SetScale(viewportX, windowX, viewportY, windowY);
  painter.SetOrigin(origin);
}
