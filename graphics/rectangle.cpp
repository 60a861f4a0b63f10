/*
 * Draws a rectangle at its offset position between BeginDraw and EndDraw, choosing gradient before
 * rounded before plain.
 */
#include "graphics/rectangle.h"

#include <algorithm>

#include "gui/painter.h"

tRectangle::tRectangle(const tRect& rect, bool filled, bool rounded)
    : tRectShape(rect), filled_(filled), rounded_(rounded) {}

tRectangle::tRectangle(const tRect& rect, const tGState& state, bool filled, bool rounded)
    : tRectShape(rect, state), filled_(filled), rounded_(rounded) {}

// A start colour equal to kNoGradient leaves IsGradient false, so the result is a plain hollow
// rectangle.
tRectangle::tRectangle(const tRect& rect, COLORREF startColour, COLORREF endColour, bool horizontal)
    : tRectShape(rect),
      gradientStart_(startColour),
      gradientEnd_(endColour),
      gradientHorizontal_(horizontal) {}

int32_t tRectangle::GetCornerSize() const {
  const int32_t shorter = std::min(rect_.width, rect_.height);
  // For a 100 x 40 rectangle, ratio 0 gives 40 / 4 = 10 and ratio 0.5 gives 20; ratio 12.7 gives
  // 12 whatever the size.
  if (cornerRatio <= 0) return shorter / 4;
  if (cornerRatio < 1) return static_cast<int32_t>(static_cast<float>(shorter) * cornerRatio);
  // The cap keeps the float within int32_t, where the conversion is defined.
  return static_cast<int32_t>(std::min(cornerRatio, 2.0e9f));
}

void tRectangle::Draw(tPainter& painter) {
  const tRect r = MovedRect();
  BeginDraw(painter);
  if (IsGradient()) {
    painter.GradientRect(r, gradientStart_, gradientEnd_, gradientHorizontal_);
  } else if (rounded_) {
    const int32_t corner = GetCornerSize();
    painter.DrawRoundRect(r, corner, corner, filled_);
  } else {
    painter.DrawRectangle(r, filled_);
  }
  EndDraw(painter);
}
