#pragma once
// tCircle: the filled round shapes of the diagram elements: a relationship line's end dot, the
// ring of a cardinality picture and the disc of a sub-category symbol. An ellipse of its own class.

#include <cstdint>

#include "graphics/ellipse.h"

// Owner: the picture it is put into.
class tCircle : public tEllipse {
 public:
  static constexpr int32_t kClassId = 200010090;

  tCircle(const tRect& rect, bool filled) : tEllipse(rect, filled) {}
  tCircle(const tRect& rect, const tGState& state, bool filled) : tEllipse(rect, state, filled) {}
  int32_t ClassId() const override { return kClassId; }
};
