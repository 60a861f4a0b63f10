#pragma once
// The straight segment between two points with the exact geometric tests that lines, polylines,
// selection marks and rubber bands share.

#include <cstdint>

#include "gui/geometry.h"

// A value type. The products of the tests are computed wide: exact for every diagram-sized value
// and free of overflow for coordinates from a damaged file.
struct tSegment {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;

  tSegment() = default;
  tSegment(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) : x1(fromX), y1(fromY), x2(toX), y2(toY) {}
  tSegment(tLocation from, tLocation to) : x1(from.x), y1(from.y), x2(to.x), y2(to.y) {}

  // sign(c1) x sign(c2) of the other's ends against this segment's line: -1 when they lie on
  // opposite sides, 0 when one lies on it.
  int32_t StraddleProduct(const tSegment& other) const;
  // The bounding boxes overlap and each segment straddles (or touches) the other's line.
  bool Crosses(const tSegment& other) const;
  // The segment meets the rectangle (inclusive edges).
  bool Intersects(const tRect& rect) const;
  // Exactly on the segment: a point one pixel off a slanted line is not.
  bool ContainsPoint(tLocation point) const;
  bool IsInside(const tRect& rect) const;  // both ends inside (inclusive)
};
