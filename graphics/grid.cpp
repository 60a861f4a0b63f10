/*
 * Draws the vertical and then the horizontal grid lines that cross a clip rectangle, after giving
 * up early on a grid too dense to show and cutting the clip to non-negative coordinates and the
 * extent's size.
 */
#include "graphics/grid.h"

#include "gui/painter.h"

void tGrid::Draw(const tRect& clip, tPainter& painter, bool alignedStart) const {
  int32_t viewportX = 0, windowX = 0, viewportY = 0, windowY = 0;
  painter.GetHorizontalScale(viewportX, windowX);
  painter.GetVerticalScale(viewportY, windowY);
  const double factorX = static_cast<double>(viewportX) / (windowX != 0 ? windowX : 1);
  const double factorY = static_cast<double>(viewportY) / (windowY != 0 ? windowY : 1);
  // One dense axis drops both: 20 units at a scale of 1 to 10 are 2 pixels.
  if (spacingX * factorX < 4 || spacingY * factorY < 4) return;
  if (spacingX == 0) return;

  int64_t x = clip.x, y = clip.y, width = clip.width, height = clip.height;
  if (x < 0) {
    // Adding the negative x keeps the right edge: x -30 and width 100 become 0 and 70, both ending
    // at 69.
    width += x;
    x = 0;
  }
  if (y < 0) {
    height += y;
    y = 0;
  }
  if (extentWidth < width) width = extentWidth;
  if (extentHeight < height) height = extentHeight;
  const int64_t right = x + width - 1;
  const int64_t bottom = y + height - 1;

  const auto first = [&](int64_t edge, int32_t origin, int32_t spacing) {
    // For edge 50, origin 5 and spacing 20 the grid line is 20 * 2 + 5 = 45; alignedStart gives
    // 55.
    return alignedStart ? edge + origin : spacing * ((edge - origin) / spacing) + origin;
  };
  for (int64_t lineX = first(x, originX, spacingX); lineX <= right && lineX <= extentWidth; lineX += spacingX)
    painter.DrawLine({static_cast<int32_t>(lineX), static_cast<int32_t>(y)},
                     {static_cast<int32_t>(lineX), static_cast<int32_t>(bottom)});
  if (spacingY == 0) return;
  for (int64_t lineY = first(y, originY, spacingY); lineY <= bottom && lineY <= extentHeight;
       lineY += spacingY)
    painter.DrawLine({static_cast<int32_t>(x), static_cast<int32_t>(lineY)},
                     {static_cast<int32_t>(right), static_cast<int32_t>(lineY)});
}
