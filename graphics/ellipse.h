#pragma once
// An ellipse inside a rectangle (ovals, and the circles of sub-category symbols).

#include <cstdint>

#include "graphics/rect_shape.h"

// Owner: its picture. Its point test is the bounding rectangle, not the curve.
class tEllipse : public tRectShape {
 public:
  static constexpr int32_t kClassId = 1050009;

  tEllipse(const tRect& rect, bool filled) : tRectShape(rect), filled_(filled) {}
  tEllipse(const tRect& rect, const tGState& state, bool filled) : tRectShape(rect, state), filled_(filled) {}
  int32_t ClassId() const override { return kClassId; }
  void Draw(tPainter& painter) override;

  void SetFilled(bool filled) { filled_ = filled; }
  bool IsFilled() const { return filled_; }

 private:
  bool filled_;
};
