#pragma once
// The canvas window of a drawing document: follows a perspective (which rectangle of the diagram,
// at which scale), turns it into a painter mapping, scroll-bar positions and repaints, and turns
// its own paint, size, scroll, mouse and cursor messages into calls on the document.

#include <cstdint>

#include "graphics/perspective.h"
#include "gui/window.h"

class tCad;
class tPainter;

// Owner: its parent window and the document it shows (attached while it shows it). Invariants:
// shown_ and scale_ copy the perspective's at its last change; the kept scroll range and divisor
// (never 0) belong to the last UpdateScrollBars of each bar.
class tCadView : public tWindow, public tPerspectiveClient {
 public:
  static constexpr int32_t kClassId = 1060002;
  static constexpr int32_t kScrollRange = 10000;

  tCadView(tCad* document, tPerspective* perspective, const tRect& area, tWindow* parent, bool fit = true);
  ~tCadView() override;

  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool OnMouseWheel(tEvent* event) override;
  tMouseCursor* GetCursor() override;
  bool OnSize(tEvent* event) override;
  bool OnPaint(tEvent* event) override;
  bool OnMouseMove(tEvent* event) override;
  bool OnMouseDrag(tEvent* event) override;
  bool OnMouseUp(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;
  bool OnDoubleClick(tEvent* event) override;
  bool OnMouseLeave(tEvent* event) override;
  bool OnScroll(tEvent* event) override;

  // The window rectangle of the diagram rectangle, grown by 2 pixels, is marked for repainting.
  virtual void InvalidateDiagramRect(const tRect& rect, bool erase);
  virtual tLocation DiagramToWindowPoint(tLocation point);
  virtual tLocation WindowToDiagramPoint(tLocation point);
  virtual tArea DiagramToWindowSize(tArea size);
  virtual tArea WindowToDiagramSize(tArea size);
  virtual tRect DiagramToWindowRect(const tRect& rect);
  virtual tRect WindowToDiagramRect(const tRect& rect);
  void OnPerspectiveChanged() override;
  virtual void ShowScrollBars(bool show);
  virtual void UpdateScrollBars();

  void Init(tCad* document, tPerspective* perspective, bool fit);
  void SetDocument(tCad* document);
  tCad* GetDocument() const { return document_; }
  const tRect& GetViewRect() const { return shown_; }
  // The perspective's shown rectangle takes the window's size in diagram units, its top-left
  // corner staying.
  void FitShownRect(tArea windowSize);
  // The window's painter set up for diagram coordinates: draw mode, viewport origin at the window
  // point of the diagram's (0, 0) and the perspective's scale.
  tPainter* GetDiagramPainter();
  void ReleaseDiagramPainter(tPainter* painter);
  void SetDrawMode(int32_t mode);
  int32_t GetDrawMode() const { return drawMode_; }
  bool IsPointInClient(tLocation point);
  // Into the shown rectangle, then into the extent.
  void ClampPoint(tLocation& point);
  // Distances in pixels as diagram units at the current scale.
  int32_t DeviceToDiagram(int32_t distance);
  int32_t GetScrollDivisor(bool vertical) const { return vertical ? verticalDivisor_ : horizontalDivisor_; }
  int32_t GetScrollRangeKept(bool vertical) const { return vertical ? verticalRange_ : horizontalRange_; }

 protected:
  // Whether the whole client waits for a paint.
  bool WhollyInvalid();
  // Moves the pixels for a scroll at the same scale and repaints only the uncovered strips.
  void ScrollShownArea(const tRect& before, const tRect& after);
  ZoomLevel Scale() const;

  int32_t horizontalRange_ = 1;
  int32_t horizontalDivisor_ = 1;
  int32_t verticalRange_ = 1;
  int32_t verticalDivisor_ = 1;
  int32_t drawMode_ = 0;  // 0 full drawing, -1 outline
  tRect shown_;
  ZoomLevel scale_{1, 1, 1, 1};
  tCad* document_ = nullptr;  // counted
};
