/*
 * Tests a segment against points, rectangles and other segments by comparing exact integer
 * products, with no division and no tolerance. Crosses applies StraddleProduct in both directions,
 * and Intersects tries cheaper answers before it calls Crosses on the rectangle's edges.
 */
#include "graphics/segment.h"

#include <algorithm>

#include "graphics/rect_ops.h"

namespace {

int32_t sign_of(tWideInt value) {
  return value < 0 ? -1 : value > 0 ? 1 : 0;
}

}  // namespace

int32_t tSegment::StraddleProduct(const tSegment& other) const {
  const tWideInt dx = tWideInt{x2} - x1;
  const tWideInt dy = tWideInt{y2} - y1;
  const tWideInt c1 = dx * (tWideInt{other.y1} - y1) - dy * (tWideInt{other.x1} - x1);
  const tWideInt c2 = dx * (tWideInt{other.y2} - y2) - dy * (tWideInt{other.x2} - x2);
  // Multiplying the signs rather than c1 and c2 keeps the product from overflowing. For
  // (0,0)-(10,0) against (5,-5)-(5,5), c1 is -50 and c2 is 50, which gives -1.
  return sign_of(c1) * sign_of(c2);
}

bool tSegment::Crosses(const tSegment& other) const {
  const bool boxesMeet =
      std::max(x1, x2) >= std::min(other.x1, other.x2) && std::max(other.x1, other.x2) >= std::min(x1, x2) &&
      std::max(y1, y2) >= std::min(other.y1, other.y2) && std::max(other.y1, other.y2) >= std::min(y1, y2);
  // Collinear segments need the box test: (0,0)-(2,2) and (5,5)-(9,9) give 0 both ways yet do not
  // touch.
  return boxesMeet && StraddleProduct(other) < 1 && other.StraddleProduct(*this) < 1;
}

bool tSegment::Intersects(const tRect& rect) const {
  const bool boxesMeet = std::max(x1, x2) >= rect.x && std::min(x1, x2) <= rect_right(rect) &&
                         std::max(y1, y2) >= rect.y && std::min(y1, y2) <= rect_bottom(rect);
  if (!boxesMeet) return false;
  // A horizontal or vertical segment fills its own bounding box, so meeting boxes settle it.
  if (x1 == x2 || y1 == y2) return true;
  if (rect_contains(rect, {x1, y1}) || rect_contains(rect, {x2, y2})) return true;
  const int32_t right = clamp_to_int32(rect_right(rect));
  const int32_t bottom = clamp_to_int32(rect_bottom(rect));
  const tSegment edges[] = {{rect.x, bottom, right, bottom},
                            {right, bottom, right, rect.y},
                            {right, rect.y, rect.x, rect.y},
                            {rect.x, rect.y, rect.x, bottom}};
  for (const tSegment& edge : edges)
    if (Crosses(edge)) return true;
  return false;
}

bool tSegment::ContainsPoint(tLocation p) const {
  if (p.x < std::min(x1, x2) || p.x > std::max(x1, x2) || p.y < std::min(y1, y2) || p.y > std::max(y1, y2))
    return false;
  // The equation holds along the whole endless line, hence the box check first. On (0,0)-(4,2) the
  // point (2,1) gives 4 == 4, while (3,1) gives 4 against 6.
  return (tWideInt{p.y} - y1) * (tWideInt{x2} - x1) == (tWideInt{p.x} - x1) * (tWideInt{y2} - y1);
}

bool tSegment::IsInside(const tRect& rect) const {
  return rect_contains(rect, {x1, y1}) && rect_contains(rect, {x2, y2});
}
