#pragma once
// The damage list: the areas of a diagram to repaint after changes, folded into at most two
// rectangles.

#include <cstdint>
#include <memory>

#include "foundation/class_x.h"
#include "gui/geometry.h"

class tGraphic;

// Owner: the diagram base embeds one (and a user may make its own for a graphic, naming that
// graphic as owner). Invariants: count_ is 0, 1 or 2; first_ is set while count_ >= 1, second_
// while count_ == 2; a kept rectangle never has area 0. Every further area is merged into the two
// by the union that wastes the least area, so that one update costs at most two paint passes.
class tDamage : public tClassX {
 public:
  static constexpr int32_t kClassId = 1050004;

  explicit tDamage(tClassX* owner = nullptr);
  tDamage(const tDamage&) = delete;
  tDamage& operator=(const tDamage&) = delete;
  ~tDamage() override;
  int32_t ClassId() const override { return kClassId; }

  void Add(const tRect& rect);
  void AddGraphic(tGraphic* graphic);  // its bounds, offset included
  // Drops the owner, the rectangles and the count.
  void Clear();
  bool IsDamaged() const { return count_ != 0; }
  int32_t Count() const { return count_; }
  void Rewind() { position_ = 1; }
  // The rectangle at the reading position, which moves on; false after the last.
  bool Next(tRect& rect);
  // The kept rectangle at 1 or 2; null outside 1..Count().
  const tRect* GetAt(int32_t index) const;
  tClassX* GetOwner() const { return owner_; }

 private:
  void MergeThree(const tRect& added);

  tClassX* owner_ = nullptr;  // counted
  std::unique_ptr<tRect> first_;
  std::unique_ptr<tRect> second_;
  int32_t count_ = 0;
  int32_t position_ = 1;  // 1-based index Next hands out
};
