#pragma once
// The plain geometry values of the GUI library: a point, a size and a rectangle, all in 32-bit
// integers, as windows, painters, printers and the diagram layers pass them around.

#include <cstdint>

// A point (x, y), in whatever units its user works in (logical units for a painter).
struct tLocation {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const tLocation&) const = default;
};

// A width and height, as text extents and canvas sizes give them.
struct tArea {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const tArea&) const = default;
};

// A rectangle as x, y, width and height: it covers the pixels x to x + width - 1 and y to
// y + height - 1. Four margins are packed into it too, as left = x, top = y,
// right = x + width - 1, bottom = y + height - 1 (Right and Bottom read them back).
struct tRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  int32_t Right() const { return x + width - 1; }
  int32_t Bottom() const { return y + height - 1; }
  // The packed form of four edges: right and bottom are the last column and row.
  static tRect FromEdges(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {left, top, right - left + 1, bottom - top + 1};
  }
  bool operator==(const tRect&) const = default;
};
