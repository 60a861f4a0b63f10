#pragma once
// tPaneWindow: a child window that divides its area between two panes with a movable split bar,
// side by side (a vertical bar) or one above the other (a horizontal bar). The split position is
// kept in pixels from the left or top (mode 1), from the right or bottom (mode 2) or in
// ten-thousandths of the free length (any other mode). Styles 0 to 2 draw rounded frames around
// the first, the second or both panes and a patterned bar; style 3 a flat grey bar.

#include <cstdint>

#include "gui/window.h"

class tMouseCursor;
class tPen;

// Owner: its parent's child list and its holders. Invariants: splitPosition_ lies between minus
// the bar width and 10000; lowest_ and highest_ are the bar's pixel limits of the last layout
// (0 and the length less the bar width); dragging_ is set exactly while the mouse is captured for
// a drag, with the XOR outline drawn at dragPosition_.
class tPaneWindow : public tWindow {
 public:
  static constexpr int32_t kClassId = 1110001;
  static constexpr int32_t kFromStart = 1;  // position modes
  static constexpr int32_t kFromEnd = 2;
  static constexpr int32_t kProportional = 0;
  static constexpr int32_t kFrameFirst = 0;  // frame styles
  static constexpr int32_t kFrameSecond = 1;
  static constexpr int32_t kFrameBoth = 2;
  static constexpr int32_t kFlat = 3;

  // orientation non-zero: one pane above the other (a horizontal bar).
  tPaneWindow(const tRect& area, tWindow* parent, int32_t orientation, int32_t frameStyle, bool clientEdge);
  ~tPaneWindow() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  tMouseCursor* GetCursor() override;
  bool HandleEvent(tEvent* event) override;
  bool OnSize(tEvent* event) override;
  bool EraseBackground(tEvent* event) override;
  bool OnPaint(tEvent* event) override;
  bool OnMouseDrag(tEvent* event) override;
  bool OnMouseUp(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;
  void RemoveChild(tWindow* child) override;

  void SetPane(int32_t position, tWindow* first, tWindow* second, int32_t mode);
  void SetSplitPosition(int32_t position, bool layoutNow, int32_t mode);
  int32_t GetNarrowMargin() const { return 1; }

  // The split position in pixels, and a bar pixel as a split position, for the last layout.
  int32_t PositionToPixels() const;
  int32_t PixelsToPosition(int32_t pixels) const;
  void Layout();

  int32_t GetSplitPosition() const { return splitPosition_; }
  int32_t GetPositionMode() const { return mode_; }
  int32_t GetBarPosition() const { return barPosition_; }
  int32_t GetBarWidth() const { return barWidth_; }
  int32_t GetLowest() const { return lowest_; }
  int32_t GetHighest() const { return highest_; }
  int32_t GetDragPosition() const { return dragPosition_; }
  bool IsDragging() const { return dragging_; }
  bool IsHorizontalBar() const { return orientation_ != 0; }
  int32_t GetFrameStyle() const { return frameStyle_; }
  tWindow* GetFirstPane() const { return first_; }
  tWindow* GetSecondPane() const { return second_; }

  // Owners set these directly.
  bool locked = false;
  int32_t marginLeft = 6;
  int32_t marginTop = 6;
  int32_t marginRight = 6;
  int32_t marginBottom = 6;
  COLORREF firstFrameColour = 0xFFFFFF;
  COLORREF secondFrameColour = 0xFFFFFF;

 private:
  void Layout(int32_t width, int32_t height);
  void StorePosition(int32_t position, int32_t mode);
  void PlacePane(tWindow* pane, const tRect& area, bool first);
  tRect BarArea() const;
  tRect Outline() const;
  void DrawOutline();
  int32_t Coordinate(const tEvent* event) const;
  void PaintFlat(tPainter* painter);
  void PaintFramed(tPainter* painter);

  tWindow* first_ = nullptr;   // counted
  tWindow* second_ = nullptr;  // counted
  int32_t orientation_;
  int32_t splitPosition_ = -1;
  int32_t mode_ = kFromStart;
  int32_t barPosition_ = 0;
  int32_t dragPosition_ = 0;
  bool dragging_ = false;
  int32_t lowest_ = 0;
  int32_t highest_ = 0;
  int32_t width_ = 0;  // the client size of the last layout
  int32_t height_ = 0;
  tPen* outlinePen_ = nullptr;            // counted, white
  tMouseCursor* resizeCursor_ = nullptr;  // counted
  int32_t frameStyle_;
  int32_t barWidth_;
};
