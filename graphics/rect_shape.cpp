/*
 * Answers geometric questions for a rectangle kept in local coordinates by applying the graphic's
 * offset afresh on each call, so rect_ stays untouched.
 */
#include "graphics/rect_shape.h"

#include "graphics/rect_ops.h"

tRect tRectShape::MovedRect() const {
  const tLocation offset = GetOffset();
  return rect_moved(rect_, offset.x, offset.y);
}

void tRectShape::GetBounds(tRect& bounds) {
  bounds = MovedRect();
}

// Moves the point back instead of the rectangle forward: with offset (10, 0), point (12, 5) is
// tested as (2, 5).
bool tRectShape::ContainsPoint(tLocation point) {
  const tLocation offset = GetOffset();
  return rect_contains(rect_, point_moved(point, -offset.x, -offset.y));
}

bool tRectShape::Intersects(const tRect& rect) {
  return rect_overlaps(MovedRect(), rect);
}

bool tRectShape::IsInside(const tRect& rect) {
  return rect_inside(MovedRect(), rect);
}

bool tRectShape::ClipMeetsRect(const tRect& clip) const {
  const tLocation offset = GetOffset();
  return rect_overlaps(rect_moved(clip, -offset.x, -offset.y), rect_);
}
