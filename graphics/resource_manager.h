#pragma once
// The one table of drawing styles all open diagrams share: pens, brushes and fonts by index.
// Replacing a style tells every registered document, whose objects that take it from the table
// are repainted.

#include <cstdint>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/collect.h"

class tCadBase;

using pCadBase_tCollect = tCollectOf<tCadBase>;
using tCadBaseIter = tCollIterOf<tCadBase>;

// Owner: the main view, and every registered document (each holds the table, the table holds
// each). Invariant: the slot count is fixed; an index outside 0 .. count - 1 is refused.
class tResourceManager : public tClassX {
 public:
  static constexpr int32_t kClassId = 1060010;

  explicit tResourceManager(int32_t count);
  tResourceManager(const tResourceManager&) = delete;
  tResourceManager& operator=(const tResourceManager&) = delete;
  ~tResourceManager() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // Takes the new style (a pen, brush or font, or null) into the slot; false for an index
  // outside the table. With redraw every document repaints the objects that take it.
  bool SetResource(int32_t index, tClassX* style, bool redraw, bool refresh);
  tClassX* GetResource(int32_t index) const;
  void RedrawUsers(int32_t index, bool refresh);
  void RefreshAll(bool refresh);
  void Register(tCadBase* document);
  void Unregister(tCadBase* document);
  void UnregisterAll();

  int32_t Count() const { return static_cast<int32_t>(slots_.size()); }
  bool IsChanged() const { return changed_; }
  pCadBase_tCollect* GetUsers() const { return users_; }

 private:
  std::vector<tClassX*> slots_;  // counted, each may be null
  pCadBase_tCollect* users_;     // counted
  bool changed_ = false;
};
