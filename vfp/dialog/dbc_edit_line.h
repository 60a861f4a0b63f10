#pragma once
// tDbcEditLine: the container's Location edit. When it loses the focus after its text was
// changed, it tells its parent (and the parent's parent, the page of a group box) so that an
// empty tables location can follow it.

#include <cstdint>

#include "gui/edit.h"

// Owner: its parent window, like every control.
class tDbcEditLine : public tEditLine {
 public:
  static constexpr int32_t kClassId = 200070196;
  static constexpr UINT kLocationLeft = 0xE100;  // posted to the parent(s) on a modified kill focus

  tDbcEditLine(const tRect& area, tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
  bool OnKillFocus(tEvent* event) override;
};
