#pragma once
// The common ground of the shape primitives: a graphic that stores one rectangle in local
// coordinates and is hit, met and bounded by that rectangle moved by its offset.

#include <cstdint>

#include "graphics/graphic.h"

// Owner: its picture. Subclasses draw; the rectangle answers the geometric questions.
class tRectShape : public tGraphic {
 public:
  void GetBounds(tRect& bounds) override;
  bool ContainsPoint(tLocation point) override;  // inclusive edges
  bool Intersects(const tRect& rect) override;
  bool IsInside(const tRect& rect) override;

  const tRect& GetRect() const { return rect_; }
  void SetRect(const tRect& rect) { rect_ = rect; }

 protected:
  tRectShape() = default;
  tRectShape(const tRect& rect, const tGState& state) : tGraphic(state), rect_(rect) {}
  explicit tRectShape(const tRect& rect) : rect_(rect) {}
  // The clip, taken back into local coordinates, overlaps the rectangle.
  bool ClipMeetsRect(const tRect& clip) const;
  tRect MovedRect() const;  // the rectangle plus the offset

  tRect rect_;
};
