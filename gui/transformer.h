#pragma once
// The coordinate offset of a graphic state: a displacement that several states share by counted
// reference, so that moving it in place moves every holder.

#include <cstdint>

#include "foundation/class_x.h"

// Owner: the graphic states that hold it. The graphics layer reads and writes dx and dy directly
// (a move adds to them, a label's alignment sets them).
class tTransformer : public tClassX {
 public:
  static constexpr int32_t kClassId = 1050006;

  tTransformer() = default;
  tTransformer(int32_t offsetX, int32_t offsetY) : dx(offsetX), dy(offsetY) {}
  // The values of another offset (none: 0, 0); a new object, not a share.
  explicit tTransformer(const tTransformer* other) : dx(other ? other->dx : 0), dy(other ? other->dy : 0) {}
  int32_t ClassId() const override { return kClassId; }

  int32_t dx = 0;  // logical units of the diagram
  int32_t dy = 0;
};
