#pragma once
// A frame of short dashes whose pattern stays crisp at every zoom: the drawing scale is snapped
// to a whole number of device pixels per logical unit for the time of the draw.

#include <cstdint>

#include "graphics/rect_shape.h"

// Owner: its picture. A dash below 1 draws nothing; a negative gap counts as 0, so the step of
// the pattern is never 0.
class tDottedFrame : public tRectShape {
 public:
  static constexpr int32_t kClassId = 1050017;

  tDottedFrame(const tRect& rect, const tGState& state, int32_t dash, int32_t gap)
      : tRectShape(rect, state), dash_(dash), gap_(gap) {}
  int32_t ClassId() const override { return kClassId; }
  void Draw(tPainter& painter) override;
  void DrawClipped(tPainter& painter, const tRect& clip) override;

  // The viewport extent that makes viewport / window a whole number (truncated, at least 1);
  // the extent itself when it already is one.
  static int32_t SnapViewportExtent(int32_t viewport, int32_t window);
  // Dashes along an edge of that length: whole steps, plus one when the rest holds a dash.
  static int32_t DashCount(int32_t length, int32_t dash, int32_t gap);

 private:
  int32_t dash_;  // logical units
  int32_t gap_;
};
