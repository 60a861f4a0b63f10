#pragma once
// The library's own rebar: a window that lays out bands left to right in rows of equal height,
// wraps them into further rows when they do not fit, and lets the user drag a band by its
// gripper to another place or into a new row. A band holds one window (usually a toolbar, or a
// tReBarBandChild holding one).

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/window.h"

class tMouseCursor;
class tPainter;
class tReBar;

// One band. Owner: the rebar's band collection and child list. Its child window is moved into
// the band while the band lives and back to its previous parent at the band's clean-up.
// Invariant: while dragging_ is set the band has the mouse captured; frame_ is the frame last
// drawn on the screen unless noFrameYet_ is set.
class tReBarBand : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030055;
  static constexpr int32_t kGripperWidth = 8;  // the child sits this far right in the band
  static constexpr int32_t kMargin = 2;        // and this far down

  tReBarBand(tReBar* rebar, const tStr& text, tWindow* child, int32_t identifier, int32_t order);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  bool ChildResized(tWindow* child, tEvent* event) override;
  tBrush* GetBackgroundBrush() override;
  tMouseCursor* GetCursor() override;
  bool OnPaint(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;
  bool OnMouseDrag(tEvent* event) override;
  bool OnMouseUp(tEvent* event) override;

  void SetVisible(bool visible);
  bool IsVisible() const { return visible_; }
  bool IsOnGripper(int32_t x, int32_t y);
  bool IsDragging() const { return dragging_; }

  const tString& GetBandText() const { return text_; }
  tWindow* GetBandChild() const { return child_; }
  int32_t GetIdentifier() const { return identifier_; }
  int32_t GetOrder() const { return order_; }
  void SetOrder(int32_t order) { order_ = order; }
  int32_t GetRow() const { return row_; }
  void SetRow(int32_t row) { row_ = row; }

 private:
  void DrawFrame(tPainter* painter, const tRect& frame);
  void EnableChildToolTips(bool on);
  void Drop(tLocation point);

  tString text_;
  tWindow* child_ = nullptr;  // not counted: a child window of the band
  int32_t identifier_;
  int32_t order_;
  int32_t row_ = 1;
  tMouseCursor* dragCursor_ = nullptr;  // counted
  bool dragging_ = false;
  bool noFrameYet_ = false;
  tRect frame_;                        // screen coordinates
  tReBar* rebar_;                      // not counted: the parent
  tWindow* previousParent_ = nullptr;  // not counted
  bool gripper_ = true;
  bool visible_ = true;
};

using pReBarBand_tCollect = tCollectOf<tReBarBand>;

// Owner: its parent (child list). Geometry in client coordinates: row r (1-based) begins at
// y = (r - 1) * (row height + 2) + 2; the height is row count * (row height + 2) + 2.
// Invariants: the orders of the bands are 1 to the band count without gaps; the row height is
// the window height of the first band added.
class tReBar : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030052;
  static constexpr int32_t kFirstBandId = 100;

  tReBar(const tRect& area, tWindow* parent);
  ~tReBar() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // position: 1-based order, -1 (or past the end) appends.
  tReBarBand* AddBand(tWindow* child, const tStr& text, int32_t position, bool newRow);
  void MoveBand(tReBarBand* band, int32_t order, int32_t row);
  tReBarBand* GetBandAt(int32_t order);
  tReBarBand* GetBandById(int32_t identifier);
  int32_t GetBandCount() const { return bands_ ? bands_->Count() : 0; }
  int32_t GetRowCount() const { return rowCount_; }
  int32_t GetRowHeight() const { return rowHeight_; }
  tReBarBand* BandAt(int32_t x, int32_t y);
  int32_t RowAt(int32_t x, int32_t y);
  int32_t RowOfBand(tReBarBand* band);
  int32_t BandsInRow(int32_t row);
  tReBarBand* LastBandInRow(int32_t row);
  int32_t GetHeight();
  void UpdateHeight();
  void Layout();

  tRect GetLocalArea() override;
  bool OnSize(tEvent* event) override;
  bool OnParentResized(tEvent*) override { return true; }
  bool EraseBackground(tEvent* event) override;
  bool OnPaint(tEvent* event) override;

 private:
  pReBarBand_tCollect* bands_ = nullptr;  // counted
  int32_t rowCount_ = 0;
  int32_t rowHeight_ = 0;
  int32_t rowRequest_ = 1;  // the row a band added with the new-row flag asks for
  bool layingOut_ = false;
};

// A plain container inside a band: an own-class child window with an empty area.
class tReBarBandChild : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030060;
  explicit tReBarBandChild(tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
};
