#pragma once
// Rectangle arithmetic of the diagram graphics: overlap, union, containment and area with
// inclusive right and bottom edges, in wide integers so that coordinates read from a damaged file
// never overflow.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "gui/geometry.h"

// Products of two coordinate differences need more than 64 bits in the worst case.
__extension__ typedef __int128 tWideInt;

// A wide value brought back into 32 bits, saturating at the limits (only damaged input gets there).
inline int32_t clamp_to_int32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

inline int64_t rect_right(const tRect& r) {
  return int64_t{r.x} + r.width - 1;
}
inline int64_t rect_bottom(const tRect& r) {
  return int64_t{r.y} + r.height - 1;
}

// width x height when both are 0 or more, -1 when either is negative.
inline tWideInt rect_area(const tRect& r) {
  if (r.width < 0 || r.height < 0) return -1;
  return tWideInt{r.width} * r.height;
}

// The two share at least one pixel: neither lies wholly left of, right of, above or below the
// other (touching side by side is not overlapping).
inline bool rect_overlaps(const tRect& a, const tRect& b) {
  return rect_right(a) >= b.x && rect_right(b) >= a.x && rect_bottom(a) >= b.y && rect_bottom(b) >= a.y;
}

// The inner rectangle's four edges lie within the outer's.
inline bool rect_inside(const tRect& inner, const tRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && rect_right(inner) <= rect_right(outer) &&
         rect_bottom(inner) <= rect_bottom(outer);
}

inline bool rect_contains(const tRect& r, tLocation p) {
  return p.x >= r.x && p.y >= r.y && p.x <= rect_right(r) && p.y <= rect_bottom(r);
}

// The smallest rectangle covering both.
inline tRect rect_union(const tRect& a, const tRect& b) {
  const int32_t left = std::min(a.x, b.x);
  const int32_t top = std::min(a.y, b.y);
  const int64_t right = std::max(rect_right(a), rect_right(b));
  const int64_t bottom = std::max(rect_bottom(a), rect_bottom(b));
  return {left, top, clamp_to_int32(right - left + 1), clamp_to_int32(bottom - top + 1)};
}

// The rectangle moved by (dx, dy).
inline tRect rect_moved(const tRect& r, int32_t dx, int32_t dy) {
  return {clamp_to_int32(int64_t{r.x} + dx), clamp_to_int32(int64_t{r.y} + dy), r.width, r.height};
}

// The rectangle grown by margin on every side.
inline tRect rect_grown(const tRect& r, int32_t margin) {
  return {clamp_to_int32(int64_t{r.x} - margin), clamp_to_int32(int64_t{r.y} - margin),
          clamp_to_int32(int64_t{r.width} + 2 * int64_t{margin}),
          clamp_to_int32(int64_t{r.height} + 2 * int64_t{margin})};
}

inline tLocation point_moved(tLocation p, int32_t dx, int32_t dy) {
  return {clamp_to_int32(int64_t{p.x} + dx), clamp_to_int32(int64_t{p.y} + dy)};
}
