/*
 * Composes the picture from a table row chosen by side and parts chosen by code: 1 and 2 get the
 * bar, 3 and 4 the toes, and the even codes add the ring. Set only stores the values, so
 * BuildShapes must follow it.
 */
#include "diagram/elements/erd_cardinal.h"

#include <cstdint>

#include "diagram/elements/erd_circle.h"
#include "graphics/line.h"
#include "graphics/polyline.h"
#include "gui/brush.h"

namespace {

// The shapes of one side; the toes are given as the target and the two placement codes of
// tLine::Place, whose strokes open towards the box.
struct tCardinalShape {
  // Relative to the origin: for the left side the stub runs from (0, 0) to (10, 0), towards the
  // box.
  tLocation stubEnd;
  tLocation bar[2];
  int32_t toeTarget;
  int32_t toeCodes[2];
  tLocation ringCentre;
};

const tCardinalShape* shape_table() {
  static const tCardinalShape shapes[4] = {
      {{10, 0}, {{0, 7}, {0, -8}}, 10, {3, 4}, {-3, 0}},   // left
      {{-10, 0}, {{0, 7}, {0, -8}}, -10, {4, 3}, {3, 0}},  // right
      {{0, 10}, {{-7, 0}, {8, 0}}, 10, {1, 2}, {0, -3}},   // top
      {{0, -10}, {{-7, 0}, {8, 0}}, -10, {2, 1}, {0, 3}},  // bottom
  };
  return shapes;
}

}  // namespace

tErdCardinal::tErdCardinal(int32_t side, int32_t code, tLocation origin) : side_(side), code_(code) {
  PrepareShapes();
  SetOffset(origin.x, origin.y);
  BuildShapes();
}

void tErdCardinal::PrepareShapes() {
  shape_table();
}

void tErdCardinal::BuildShapes() {
  // The old children go first, so a rebuild never doubles them and a code or side out of range
  // leaves the picture empty.
  RemoveAll();
  if (code_ < 1 || code_ > kLargestCode || side_ < 0 || side_ > 3) return;
  const tCardinalShape& shape = shape_table()[side_];
  if (code_ <= 2) {
    Add(new tPolyline(shape.bar, 2, tGState()));
  } else {
    for (const int32_t code : shape.toeCodes) Add(new tLine({0, 0}, shape.toeTarget, code));
  }
  const tLocation stub[2] = {{0, 0}, shape.stubEnd};
  Add(new tPolyline(stub, 2, tGState()));
  if (code_ == 2 || code_ == 4) {
    // A 7 by 7 square around the centre: (-3, 0) gives a corner at (-6, -3). The white fill covers
    // what is drawn beneath it.
    auto* ring = new tCircle({shape.ringCentre.x - 3, shape.ringCentre.y - 3, 7, 7}, true);
    tRef<tBrush> white(new tBrush(RGB(255, 255, 255), 0));
    ring->GetState().SetBrush(white.Get());
    Add(ring);
  }
  RecalcBounds();
}
