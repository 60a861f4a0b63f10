#pragma once
// The navigator: the whole used part of a diagram scaled into a small window, with a frame on the
// area the main canvas shows. It shares the main canvas's perspective: a click centres the main
// view, dragging the frame scrolls it live, the wheel and the arrow keys scroll and zoom it.

#include <cstdint>

#include "graphics/cad_view.h"
#include "gui/view.h"

class tCadBase;
class tMouseCursor;
class tPainter;
class tPen;

// Owner: its navigator view. Invariants: the scale is the same on both axes and fits the shown
// area into the client area; the painter and the mouse capture are held exactly while dragging.
class tScroller : public tCadView {
 public:
  static constexpr int32_t kClassId = 1060006;
  static COLORREF FrameColor;  // the frame's colour, red unless the program sets another
  // Paints of every navigator since the program started; for tests of how often they repaint.
  static int64_t PaintCount() { return paints_; }

  tScroller(tCadBase* document, tPerspective* perspective, const tRect& area, tWindow* parent);
  ~tScroller() override;
  int32_t ClassId() const override { return kClassId; }

  bool OnMouseWheel(tEvent* event) override;
  tMouseCursor* GetCursor() override;
  bool OnSize(tEvent* event) override;
  bool OnPaint(tEvent* event) override;
  bool OnMouseDrag(tEvent* event) override;
  bool OnMouseUp(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;
  bool OnDoubleClick(tEvent*) override { return true; }
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  tLocation DiagramToWindowPoint(tLocation point) override;
  tLocation WindowToDiagramPoint(tLocation point) override;
  tArea DiagramToWindowSize(tArea size) override;
  tArea WindowToDiagramSize(tArea size) override;
  void OnPerspectiveChanged() override;

  virtual void Refit();
  virtual void UpdateFrameRect();
  virtual void ComputeScale();
  // The used area joined with the main view's area (so the frame always lies inside), at least
  // 200 x 200, grown by 3. While the frame is dragged, the area the drag began with.
  virtual tRect GetShownArea();
  virtual void BeginDrag(tLocation grabOffset);
  virtual void EndDrag();

  // The shared perspective's key steps and whole-view pages; the arrow keys, Page Up and Page
  // Down, and Ctrl with Left or Right reach them.
  void StepUp();
  void StepDown();
  void StepRight();
  void StepLeft();
  void PageRight();
  void PageLeft();
  void PageUp();
  void PageDown();
  void ZoomIn();
  void ZoomOut();
  void CenterOnDiagram();
  void DrawFrame(tPainter& painter, const tRect& rect);
  const tRect& GetFrameRect() const { return frame_; }
  bool IsDragging() const { return dragging_; }
  int32_t GetScaleNumerator() const { return numerator_; }
  int32_t GetScaleDenominator() const { return denominator_; }

 private:
  static inline int64_t paints_ = 0;
  void DrawDragRect();

  tLocation grab_;
  tCadBase* document_;  // counted
  bool dragging_ = false;
  tRect dragRect_;
  tRect dragShown_;              // the shown area, kept still while dragging so the mapping does not move
  tPen* xorPen_;                 // counted
  tPainter* painter_ = nullptr;  // held while dragging
  tRect frame_;
  tRect lastShown_;          // the shown area of the last scale computed
  int32_t denominator_ = 1;  // diagram units
  int32_t numerator_ = 1;    // window pixels
  tArea client_{1, 1};
  tMouseCursor* frameCursor_ = nullptr;     // counted, null when it failed to load
  tMouseCursor* draggingCursor_ = nullptr;  // counted
};

// A plain view hosting one navigator canvas that fills its client area.
class tScrollerView : public tView {
 public:
  static constexpr int32_t kClassId = 1060007;

  tScrollerView(tCadBase* document, tPerspective* perspective, const tRect& area, tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool OnMouseWheel(tEvent* event) override;
  void SetBackgroundColor(COLORREF colour) override;
  bool OnSize(tEvent* event) override;
  bool OnSetFocus(tEvent* event) override;
  bool EraseBackground(tEvent*) override { return true; }
  virtual void Refit();
  // Handlers for buttons and menu items (bound with make_handler): zoom the main view in or out
  // and refit, or centre it on the diagram. Each answers true.
  bool ZoomInHandler(tClassX* sender, int32_t value);
  bool ZoomOutHandler(tClassX* sender, int32_t value);
  bool CenterHandler(tClassX* sender, int32_t value);
  tScroller* GetScroller() const { return scroller_; }

 private:
  tScroller* scroller_ = nullptr;  // counted
  tRect client_;
};
