#pragma once
// A rectangle of a diagram: hollow or filled, with rounded corners, or a two-colour gradient.

#include <cstdint>

#include "graphics/rect_shape.h"
#include "platform/win32/gdi.h"

// Owner: its picture. Invariant: a gradient start colour other than -1 makes a gradient fill,
// which ignores the filled and rounded flags and draws no outline.
class tRectangle : public tRectShape {
 public:
  static constexpr int32_t kClassId = 1050008;
  static constexpr COLORREF kNoGradient = static_cast<COLORREF>(-1);

  tRectangle(const tRect& rect, bool filled, bool rounded);
  tRectangle(const tRect& rect, const tGState& state, bool filled, bool rounded);
  tRectangle(const tRect& rect, COLORREF startColour, COLORREF endColour, bool horizontal);
  int32_t ClassId() const override { return kClassId; }
  void Draw(tPainter& painter) override;

  void SetFilled(bool filled) { filled_ = filled; }
  bool IsFilled() const { return filled_; }
  void SetRounded(bool rounded) { rounded_ = rounded; }
  bool IsRounded() const { return rounded_; }
  void SetCornerRatio(float ratio) { cornerRatio = ratio; }
  bool IsGradient() const { return gradientStart_ != kNoGradient; }
  // Width and height of the corner ellipse: a quarter of the shorter side for a ratio of 0 or
  // less, that share of it for a ratio below 1, else the ratio itself, all truncated.
  int32_t GetCornerSize() const;

  float cornerRatio = 0;

 private:
  bool filled_ = false;
  bool rounded_ = false;
  COLORREF gradientStart_ = kNoGradient;
  COLORREF gradientEnd_ = 0;
  bool gradientHorizontal_ = false;  // left to right; else top to bottom
};
