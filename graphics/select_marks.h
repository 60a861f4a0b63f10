#pragma once
// Selection marks: eight handles around a selected box, or two on the ends of a selected line,
// drawn by inverting (XOR for the line) so that drawing them twice restores the screen.

#include <cstdint>

#include "graphics/graphic.h"
#include "graphics/segment.h"

class tCadBase;

// Handles 0 to 3 are the corners top-left, top-right, bottom-left, bottom-right; 4 the middle of
// the right side, 5 of the left, 6 of the bottom, 7 of the top. 8 means none.
inline constexpr int32_t kNoHandle = 8;

// Owner: the selected object that draws it on top of itself. Invariant: the handles follow the
// rectangle after each PlaceHandles.
class tSelectRect : public tGraphic {
 public:
  static constexpr int32_t kClassId = 1050007;

  tSelectRect(const tRect& rect, bool filled, int32_t handleSize);
  int32_t ClassId() const override { return kClassId; }
  void GetBounds(tRect& bounds) override;
  bool ContainsPoint(tLocation point) override;  // the rectangle grown by size / 2 + 2
  bool Intersects(const tRect& rect) override;
  bool IsInside(const tRect& rect) override;
  void Draw(tPainter& painter) override;

  void SizeHandles();
  void PlaceHandles();
  int32_t HandleAt(tLocation point);  // the lowest handle holding the point; kNoHandle
  // The marks' bounds, moved by the owner's offset, go to the document's damage.
  void Invalidate(tCadBase& document, tGraphic* owner);
  void SetRect(const tRect& rect) { rect_ = rect; }
  const tRect& GetRect() const { return rect_; }
  const tRect& GetHandle(int32_t index) const { return handles_[index]; }

 private:
  tRect rect_;
  tRect handles_[8];
  int32_t handleSize_;
  bool filled_;
};

// Owner: the selected line. HandleAt answers the corner code of the box handle that a resize by
// the hit end behaves like.
class tSelectLine : public tGraphic {
 public:
  static constexpr int32_t kClassId = 1050015;

  tSelectLine(const tSegment& line, bool filled, int32_t handleSize);
  int32_t ClassId() const override { return kClassId; }
  void GetBounds(tRect& bounds) override;
  bool ContainsPoint(tLocation point) override;
  bool Intersects(const tRect& rect) override;
  bool IsInside(const tRect& rect) override;
  void Draw(tPainter& painter) override;

  void SizeHandles();
  void PlaceHandles();
  int32_t HandleAt(tLocation point);
  void Invalidate(tCadBase& document, tGraphic* owner);
  void SetLine(const tSegment& line) { line_ = line; }
  const tRect& GetHandle(int32_t index) const { return handles_[index]; }

 private:
  tSegment line_;
  tRect handles_[2];
  int32_t handleSize_;
  bool filled_;
};
