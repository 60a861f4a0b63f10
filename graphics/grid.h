#pragma once
// The diagram's grid: its record and the drawing of its lines inside a clip rectangle.

#include <cstdint>

#include "gui/geometry.h"

class tPainter;

// A value type: origin, spacing and extent in logical units of the diagram.
struct tGrid {
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t spacingX = 20;
  int32_t spacingY = 20;
  int32_t extentWidth = 0;
  int32_t extentHeight = 0;

  tGrid() = default;
  tGrid(int32_t x, int32_t y, int32_t stepX, int32_t stepY, tArea extent)
      : originX(x),
        originY(y),
        spacingX(stepX),
        spacingY(stepY),
        extentWidth(extent.width),
        extentHeight(extent.height) {}

  // Lines in the painter's current pen, none when they would come closer than 4 device pixels.
  // With alignedStart the first line lies on the clip's edge, else on the grid at or before it.
  void Draw(const tRect& clip, tPainter& painter, bool alignedStart) const;
};
