#pragma once
// The working records of the box-expansion push: for each box its bounds before a display change
// and its growth, and the table of how every box saw every other box then (the gap to its right
// or bottom edge, or the fraction of its width or height at which the other box starts). The
// table also keeps how often the push has run on from each box, so that the work per box stays
// bounded on dense diagrams.

#include <cstdint>
#include <vector>

#include "foundation/class_x.h"
#include "gui/geometry.h"

class tErdVertex;

// A box's bounds before the change (x, y, width, height), its growth and the box (counted).
class tVertexMoveInfo : public tClassX {
 public:
  tVertexMoveInfo(tErdVertex* box, const tRect& before, int32_t widthChange, int32_t heightChange);
  ~tVertexMoveInfo() override;
  tRect before;
  int32_t dx;
  int32_t dy;
  tErdVertex* box;
};

// The boxes at positions 1..n with the gap table taken before the change, unchanged while the
// push runs. The table does not hold the boxes: the move infos do.
class tPushTable {
 public:
  struct tGap {
    float gx = 0;
    float gy = 0;
  };
  // How often the push may run on from one box during one expansion: enough for every chain of
  // a diagram a person arranged, and it keeps a dense diagram from running in exponential time.
  static constexpr int32_t kRunsPerBox = 8;

  explicit tPushTable(const std::vector<tVertexMoveInfo*>& infos);
  int32_t Count() const { return static_cast<int32_t>(infos_.size()); }
  tVertexMoveInfo* Info(int32_t position) const { return infos_[position - 1]; }
  tErdVertex* Box(int32_t position) const { return infos_[position - 1]->box; }
  // Row i describes box j as seen from box i (1-based).
  const tGap& Gap(int32_t i, int32_t j) const { return gaps_[(i - 1) * infos_.size() + (j - 1)]; }
  // One more run from the box; false when its runs are spent.
  bool TakeRun(int32_t position);

 private:
  std::vector<tVertexMoveInfo*> infos_;
  std::vector<tGap> gaps_;
  std::vector<int32_t> runs_;
};
