#pragma once
// The soft shadow along two edges of a box: two gradient bands, an optional outer strip in a
// second colour pair and a corner square of two gradient triangles.

#include <cstdint>

#include "graphics/rect_shape.h"
#include "platform/win32/gdi.h"

// Owner: its picture. Side 0 lies inside the top and left edges of its rectangle (corner at
// top-left); side 1 is a drop shadow along the bottom and right edges (corner at bottom-right).
// Drawn only with gradient fills: the state's pen and brush play no part.
class tShadow : public tRectShape {
 public:
  static constexpr int32_t kClassId = 1050016;
  static constexpr COLORREF kSameColour = static_cast<COLORREF>(-1);

  // The points run from the lower-left end through the corner to the upper-right end. Colour 3
  // and 4 of kSameColour repeat colour 1 and 2.
  tShadow(const tLocation points[3], int32_t depth, COLORREF colour1, COLORREF colour2, COLORREF colour3,
          COLORREF colour4, int32_t outerDepth);
  int32_t ClassId() const override { return kClassId; }
  void Draw(tPainter& painter) override;
  void DrawClipped(tPainter& painter, const tRect& clip) override;

  void Init(const tLocation points[3], int32_t depth, COLORREF colour1, COLORREF colour2, COLORREF colour3,
            COLORREF colour4, int32_t outerDepth);
  // The rectangle from its four edges (inclusive right and bottom).
  void SetEdges(int32_t left, int32_t bottom, int32_t right, int32_t top);
  int32_t GetSide() const { return side_; }

 private:
  int32_t side_ = 0;
  int32_t depth_ = 0;       // width D of the bands
  int32_t outerDepth_ = 0;  // width E of the outer strip; 0 for none
  COLORREF colour1_ = 0;    // start and end of the bands' main part
  COLORREF colour2_ = 0;
  COLORREF colour3_ = 0;  // start and end of the outer strip
  COLORREF colour4_ = 0;
};
