#pragma once
// tZoomView: the magnifier of a diagram window. It shows the diagram at 100% around the mouse
// pointer through a canvas of its own over a perspective of its own, independent of the main
// canvas's zoom.

#include <cstdint>

#include "gui/view.h"

class tCad;
class tCadPerspective;
class tCadView;

// Owner: the diagram window (counted there) and its parent. The canvas is counted; the
// perspective is this view's own (released by Cleanup after the canvas).
class tZoomView : public tView {
 public:
  static constexpr int32_t kClassId = 200010019;

  tZoomView(tCad* document, const tRect& area, tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  void SetBackgroundColor(COLORREF colour) override;
  bool OnSize(tEvent* event) override;
  bool EraseBackground(tEvent*) override { return true; }

  // The visible rectangle, keeping its size, starts half a view left of and above the point.
  void CenterOn(int32_t x, int32_t y);
  // Nothing shown: the canvas shrinks to 0 x 0.
  void Clear();

  tCadView* GetCanvas() const { return canvas_; }
  tCadPerspective* GetPerspective() const { return perspective_; }

 private:
  tCad* document_ = nullptr;                // counted
  tCadView* canvas_ = nullptr;              // counted
  tCadPerspective* perspective_ = nullptr;  // counted
};
