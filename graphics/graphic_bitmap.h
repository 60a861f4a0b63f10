#pragma once
// A bitmap placed at a point of a diagram, copied whole or with one colour left out.

#include <cstdint>

#include "graphics/rect_shape.h"
#include "platform/win32/gdi.h"

class tBitMap;

// Owner: its picture; holds the bitmap by one reference. The rectangle is the point and the
// bitmap's size.
class tGraphicBitmap : public tRectShape {
 public:
  static constexpr int32_t kClassId = 1050018;
  static constexpr COLORREF kOpaque = static_cast<COLORREF>(-1);

  tGraphicBitmap(tLocation point, tBitMap* bitmap, COLORREF transparentColour);
  ~tGraphicBitmap() override;
  int32_t ClassId() const override { return kClassId; }
  void Draw(tPainter& painter) override;
  void DrawClipped(tPainter& painter, const tRect& clip) override;

  tBitMap* GetBitmap() const { return bitmap_; }

 private:
  tBitMap* bitmap_;             // counted; may be null
  COLORREF transparentColour_;  // kOpaque: a plain copy
};
