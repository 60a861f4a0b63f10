#pragma once
// tErdCardinal: the small picture at the child end of a relationship line that shows the
// cardinality of the child: a bar, a bar and a ring, a crow's foot, or a crow's foot and a ring,
// each with a stub to the box, turned to the side of the box the line enters.

#include <cstdint>

#include "graphics/picture.h"

// Owner: its line (counted). Its offset is its origin, 10 units outside the child box along the
// line's last segment; the shapes are relative to it. Codes outside 1 to 4 and sides outside 0 to
// 3 draw nothing.
class tErdCardinal : public tPicture {
 public:
  static constexpr int32_t kClassId = 200010010;
  static constexpr int32_t kLargestCode = 4;

  tErdCardinal(int32_t side, int32_t code, tLocation origin);
  int32_t ClassId() const override { return kClassId; }

  // The shape table, made on the first call.
  static void PrepareShapes();
  // The children again from side and code.
  void BuildShapes();

  int32_t GetSide() const { return side_; }
  int32_t GetCode() const { return code_; }
  void Set(int32_t side, int32_t code) {
    side_ = side;
    code_ = code;
  }

 private:
  int32_t side_ = 0;
  int32_t code_ = 0;
};
