/*
 * Paints a shadow as gradient rectangles along two edges and a gradient square where they meet.
 * Init derives the side and the rectangle from three points and settles the repeated colours. Draw
 * works out the layout from those fields at each call, so SetEdges can replace the rectangle while
 * side, depths and colours stay.
 */
#include "graphics/shadow.h"

#include "graphics/rect_ops.h"
#include "gui/painter.h"

tShadow::tShadow(const tLocation points[3], int32_t depth, COLORREF colour1, COLORREF colour2,
                 COLORREF colour3, COLORREF colour4, int32_t outerDepth) {
  Init(points, depth, colour1, colour2, colour3, colour4, outerDepth);
}

void tShadow::Init(const tLocation points[3], int32_t depth, COLORREF colour1, COLORREF colour2,
                   COLORREF colour3, COLORREF colour4, int32_t outerDepth) {
  const tLocation p0 = points[0], p1 = points[1], p2 = points[2];
  // The points (10,60), (10,20), (90,20) give side 0; (10,60), (90,60), (90,20) give side 1 with
  // the same rectangle.
  if (p0.x == p1.x) {  // the corner straight above the lower end
    side_ = 0;
    rect_ = tRect::FromEdges(p1.x, p1.y, p2.x, p0.y);
  } else {
    side_ = 1;
    rect_ = tRect::FromEdges(p0.x, p2.y, p1.x, p1.y);
  }
  depth_ = depth;
  outerDepth_ = outerDepth;
  colour1_ = colour1;
  colour2_ = colour2;
  colour3_ = colour3 == kSameColour ? colour1 : colour3;
  colour4_ = colour4 == kSameColour ? colour2 : colour4;
}

void tShadow::SetEdges(int32_t left, int32_t bottom, int32_t right, int32_t top) {
  rect_ = tRect::FromEdges(left, top, right, bottom);
}

void tShadow::DrawClipped(tPainter& painter, const tRect& clip) {
  if (ClipMeetsRect(clip)) Draw(painter);
}

void tShadow::Draw(tPainter& painter) {
  painter.GetSavedState() = painter.GetState();
  const tLocation offset = GetOffset();
  const int32_t x = rect_.x + offset.x, y = rect_.y + offset.y, w = rect_.width, h = rect_.height;
  const int32_t d = depth_, e = outerDepth_;
  const auto band = [&](const tRect& r, COLORREF from, COLORREF to, bool horizontal) {
    painter.GradientRect(r, from, to, horizontal);
  };
  if (side_ == 0) {
    // The sizes stay non-negative only while e is at most d, and d at most w and h. With x and y
    // 0, w 81, h 41, d 8 and e 2, the left band is {2, 8, 6, 33} and the top band {8, 2, 73, 6}.
    band({x + e, y + d, d - e, h - d}, colour1_, colour2_, true);
    band({x + d, y + e, w - d, d - e}, colour1_, colour2_, false);
    if (e > 0) {
      band({x, y + d, e, h - d}, colour3_, colour4_, true);
      band({x + d, y, w - d, e}, colour3_, colour4_, false);
    }
    const tLocation tl{x, y}, tr{x + d, y}, bl{x, y + d}, br{x + d, y + d};
    // The triangles share the diagonal from tl to br with equal colours at its ends, so they match
    // along it.
    painter.GradientTriangle(tl, tr, br, colour1_, colour1_, colour4_);
    painter.GradientTriangle(tl, bl, br, colour1_, colour1_, colour4_);
  } else {
    // On this side colour 1 starts at the inner edge and the gradient runs outwards, the reverse
    // of side 0.
    band({x, y + h - d, w - d, d - e}, colour1_, colour2_, false);
    band({x + w - d, y, d - e, h - d}, colour1_, colour2_, true);
    if (e > 0) {
      band({x, y + h - e, w - d, e}, colour3_, colour4_, false);
      band({x + w - e, y, e, h - d}, colour3_, colour4_, true);
    }
    const int32_t cx = x + w - d, cy = y + h - d;
    const tLocation tl{cx, cy}, tr{cx + d, cy}, bl{cx, cy + d}, br{cx + d, cy + d};
    painter.GradientTriangle(tl, bl, br, colour1_, colour4_, colour4_);
    painter.GradientTriangle(tl, tr, br, colour1_, colour4_, colour4_);
  }
  painter.SelectStyle(painter.GetSavedState());
}
