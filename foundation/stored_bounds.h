#pragma once
// The bounds of the numbers that the program's own stored files give (display files, member
// files, the element records inside them, the window placement). A reader passes every number
// that later code computes with through bound_stored before it keeps it, so that a damaged or
// planted file cannot make an arithmetic overflow, an allocation or a loop of billions of steps
// out of one value. A value outside its bounds is brought to the nearer bound and counted; the
// reader of one file reports the count once (reset before the file, read after it).
//
// The bounds lie far past what the program itself writes (the diagram world is 8000 units square):
// a sum of a position and a few sizes stays inside 32 bits; code that multiplies two of them
// computes in 64 bits.

#include <cmath>
#include <cstdint>

namespace stored_bounds {

inline constexpr int32_t kCoordinate = 1 << 20;  // a position, either sign
inline constexpr int32_t kExtent = 1 << 16;      // a width or height, never negative
inline constexpr int32_t kPenWidth = 100;        // logical units of a stored pen
inline constexpr int32_t kFontSize = 1000;       // font height (either sign) and average width
inline constexpr int32_t kFontWeight = 1000;
inline constexpr int32_t kAngle = 3600;  // tenths of a degree, either sign

// The count of values brought into bounds since the last reset.
inline int32_t& bounded_count() {
  static thread_local int32_t count = 0;
  return count;
}

}  // namespace stored_bounds

// The value brought into [low, high]; a value outside counts once.
inline int32_t bound_stored(int32_t value, int32_t low, int32_t high) {
  if (value >= low && value <= high) return value;
  ++stored_bounds::bounded_count();
  return value < low ? low : high;
}

// As above; a value that is no number (NaN) becomes low.
inline float bound_stored(float value, float low, float high) {
  if (value >= low && value <= high) return value;
  ++stored_bounds::bounded_count();
  if (std::isnan(value)) return low;
  return value < low ? low : high;
}

// A position, a width or height.
inline int32_t bound_stored_coordinate(int32_t value) {
  return bound_stored(value, -stored_bounds::kCoordinate, stored_bounds::kCoordinate);
}
inline int32_t bound_stored_extent(int32_t value) {
  return bound_stored(value, 0, stored_bounds::kExtent);
}

inline void reset_stored_bounded() {
  stored_bounds::bounded_count() = 0;
}
inline int32_t stored_values_bounded() {
  return stored_bounds::bounded_count();
}
