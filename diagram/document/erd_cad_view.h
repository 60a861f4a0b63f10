#pragma once
// tErdCadView: the canvas of a diagram window. A canvas of the graphics layer over the diagram
// document and the window's perspective, which paints the window's background brush and lets
// the zoom view follow the pointer whenever the perspective moves under it.

#include <cstdint>

#include "graphics/cad_view.h"

class tErd;
class tErdView;

// Owner: its diagram window (counted there) and its parent splitter. Holds the window counted
// until Cleanup, which breaks the cycle.
class tErdCadView : public tCadView {
 public:
  static constexpr int32_t kClassId = 200010020;

  tErdCadView(tErdView* window, tErd* document, tPerspective* perspective, const tRect& area,
              tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  tBrush* GetBackgroundBrush() override;
  // The document's wheel handling first; what it leaves goes to the diagram window.
  bool OnMouseWheel(tEvent* event) override;
  // The base reaction, then the zoom view follows the pointer's current position.
  void OnPerspectiveChanged() override;

  tErdView* GetWindow() const { return window_; }

 private:
  tErdView* window_ = nullptr;  // counted
};
