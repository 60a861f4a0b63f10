/*
 * Draws a rectangle's outline as dashes under a temporarily adjusted scale, then puts the
 * painter's own scale back.
 */
#include "graphics/dotted_frame.h"

#include <algorithm>

#include "graphics/rect_ops.h"
#include "gui/painter.h"

int32_t tDottedFrame::SnapViewportExtent(int32_t viewport, int32_t window) {
  if (window == 0 || viewport % window == 0) return viewport;
  // Viewport 250 over window 100 gives 2 and so 200; 50 over 100 gives 0, raised to 1, and so 100.
  const int64_t whole = std::max<int64_t>(1, viewport / window);
  return clamp_to_int32(whole * window);
}

int32_t tDottedFrame::DashCount(int32_t length, int32_t dash, int32_t gap) {
  if (dash < 1 || length <= 0) return 0;
  const int64_t step = int64_t{dash} + std::max(gap, 0);
  // Length 13 with dash 3 and gap 2 has two steps of 5 and a rest of 3, which holds a third dash;
  // length 12 stays at two.
  int64_t count = length / step;
  if (length - step * count >= dash) ++count;
  return clamp_to_int32(count);
}

void tDottedFrame::DrawClipped(tPainter& painter, const tRect& clip) {
  if (ClipMeetsRect(clip)) Draw(painter);
}

void tDottedFrame::Draw(tPainter& painter) {
  if (dash_ < 1) return;
  const tRect r = MovedRect();
  tLocation corners[2] = {{r.x, r.y}, {clamp_to_int32(rect_right(r)), clamp_to_int32(rect_bottom(r))}};
  int32_t viewportX = 0, windowX = 0, viewportY = 0, windowY = 0;
  painter.GetHorizontalScale(viewportX, windowX);
  painter.GetVerticalScale(viewportY, windowY);
  // The corners go to device units under the old scale and come back under the new one, so the
  // frame stays in place while its dashes change size.
  painter.ToDevice(corners, 2);
  painter.SetScale(SnapViewportExtent(viewportX, windowX), windowX, SnapViewportExtent(viewportY, windowY),
                   windowY);
  painter.ToLogical(corners, 2);
  const int32_t x = corners[0].x, y = corners[0].y;
  const int32_t width = corners[1].x - x + 1, height = corners[1].y - y + 1;
  const int32_t step = dash_ + std::max(gap_, 0);

  BeginDraw(painter);
  const int32_t across = DashCount(width, dash_, gap_);
  // The edges run clockwise, each starting with a dash at its own corner: top rightwards, bottom
  // leftwards, right side down, left side up.
  for (int32_t i = 0; i < across; ++i) {
    painter.DrawLine({x + i * step, y}, {x + i * step + dash_, y});
    painter.DrawLine({x + width - dash_ - i * step, y + height - 1}, {x + width - i * step, y + height - 1});
  }
  const int32_t down = DashCount(height, dash_, gap_);
  for (int32_t i = 0; i < down; ++i) {
    painter.DrawLine({x + width - 1, y + i * step}, {x + width - 1, y + i * step + dash_});
    painter.DrawLine({x, y + height - dash_ - i * step}, {x, y + height - i * step});
  }
  EndDraw(painter);
  painter.SetScale(viewportX, windowX, viewportY, windowY);
}
