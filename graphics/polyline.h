#pragma once
// Connected straight segments through a list of points (relationship lines and other
// multi-point outlines), optionally filled as a closed path.

#include <cstdint>
#include <vector>

#include "graphics/graphic.h"
#include "graphics/segment.h"

// Owner: its picture. Invariants: bounds_ covers every point, grown by the pen width when the
// pen is wider than 1, unless stale_ asks for a recalculation first. A polyline without points
// is an empty graphic: bounds (0, 0, 0, 0), it contains and meets nothing and draws nothing.
class tPolyline : public tGraphic {
 public:
  static constexpr int32_t kClassId = 1050012;

  tPolyline(const tLocation* points, int32_t count, const tGState& state);
  int32_t ClassId() const override { return kClassId; }

  void GetBounds(tRect& bounds) override;
  bool ContainsPoint(tLocation point) override;
  bool Intersects(const tRect& rect) override;
  bool IsInside(const tRect& rect) override;
  bool IsNear(tLocation point, int32_t margin) override;
  void Draw(tPainter& painter) override;
  void DrawClipped(tPainter& painter, const tRect& clip) override;  // draws the whole polyline
  virtual void DrawLines(tPainter& painter);
  // Only the segments that meet the clip.
  virtual void DrawLinesClipped(tPainter& painter, const tRect& clip);

  // Replaces the points (a negative count counts as 0) and recalculates the bounds.
  void SetPoints(const tLocation* points, int32_t count, bool filled);
  void RecalcBounds();
  void MarkStale() { stale_ = true; }
  // 1-based number of the first segment that holds the point exactly; 0 when none.
  int32_t FindSegmentAt(tLocation point);
  // 1-based number of the first segment that meets the square of side 2 x margin around the
  // point; 0 when none.
  int32_t FindSegmentNear(tLocation point, int32_t margin);

  int32_t GetCount() const { return static_cast<int32_t>(points_.size()); }
  const tLocation* GetPoints() const { return points_.data(); }
  tLocation* GetPoints() { return points_.data(); }
  bool IsFilled() const { return filled_; }
  tRect GetOwnBounds();  // local, without the offset

 private:
  tSegment SegmentAt(int32_t number) const { return {points_[number - 1], points_[number]}; }
  void Refresh() {
    if (stale_) RecalcBounds();
  }

  std::vector<tLocation> points_;  // local coordinates
  bool stale_ = false;
  tRect bounds_;
  bool filled_ = false;
};
