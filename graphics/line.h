#pragma once
// One straight line of a diagram, or a placed line: a short slanted stroke drawn as an exact
// two-to-one staircase of device pixels at every zoom (the cardinality marks).

#include <cstdint>

#include "graphics/graphic.h"
#include "graphics/segment.h"

// Owner: its picture. Invariant: placement code 1 to 4 makes a placed line; any other code
// draws a plain line between the two ends.
class tLine : public tGraphic {
 public:
  static constexpr int32_t kClassId = 1050011;

  tLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const tGState& state);
  tLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  tLine(tLocation first, tLocation second);
  // A placed line from the point toward the target row (codes 1, 2) or column (codes 3, 4).
  tLine(tLocation point, int32_t target, int32_t code);
  int32_t ClassId() const override { return kClassId; }

  void GetBounds(tRect& bounds) override;
  bool ContainsPoint(tLocation point) override;
  bool Intersects(const tRect& rect) override;
  bool IsInside(const tRect& rect) override;
  void Draw(tPainter& painter) override;

  void SetPoints(tLocation first, tLocation second);
  void SetCoords(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Stores the code and the ends of the stroke: code 1 steeply toward smaller x to the row
  // `target`, 2 toward larger x, 3 flatly toward smaller y to the column `target`, 4 toward larger
  // y. Another code keeps both ends on the point (a plain line of one point).
  void Place(tLocation point, int32_t target, int32_t code);
  void DrawPlaced(tPainter& painter);

  tLocation GetFirst() const { return first_; }
  tLocation GetSecond() const { return second_; }
  int32_t GetPlacement() const { return placement_; }
  bool IsPlaced() const { return placement_ >= 1 && placement_ <= 4; }
  // The segment between the two ends, offset included.
  tSegment GetSegment() const;

 private:
  static void DrawStroke(tPainter& painter, tLocation from, tLocation to);

  tLocation first_;
  tLocation second_;
  int32_t placement_ = 0;  // 0: a plain line
};
