#pragma once
// The header list: a list box with a column header above it. The header's columns give the
// list its tab stops, so that tab-separated item texts line up under the column titles; the user
// resizes columns by dragging the header's dividers, and the columns stay on a grid of whole
// characters.

#include <cstdint>

#include "foundation/string.h"
#include "gui/window.h"

class tListBox;

// The system header control. Columns are 0-based.
class tColumnHeader : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030056;

  explicit tColumnHeader(tWindow* parent, const tRect& area = {});
  int32_t ClassId() const override { return kClassId; }

  void AddColumn(const tStr& title, int32_t width);
  void InsertColumn(const tStr& title, int32_t width, int32_t index);
  int32_t GetColumnWidth(int32_t index);
  bool SetColumnWidth(int32_t width, int32_t index);
  int32_t GetColumnCount();
  // Takes the place the control asks for at the top of the rectangle.
  void FitInto(const tRect& area);
};

// Owner: its parent (child list). The list and the header are its child windows. Invariants:
// the last header column is a filler (never a tab stop, as wide as the rest of the header); a
// column drag runs from its begin notice to its end notice, the drag line on the screen drawn
// at dragLineX_ unless firstDrag_ is set.
class tHeaderList : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030057;
  static constexpr UINT kEndTrackMessage = 0xE200;
  static constexpr int32_t kMinColumnWidth = 30;
  static constexpr int32_t kRightEdgeZone = 31;  // no drag line this close to the right edge

  tHeaderList(const tRect& area, tWindow* parent, tListBox* list, tColumnHeader* header);
  int32_t ClassId() const override { return kClassId; }

  void AddColumn(const tStr& title, int32_t widthInCharacters);
  // Rounds every column but the last to whole characters and gives the list the tab stops.
  void SyncColumns(bool redraw);
  void DrawDragLine(int32_t x);

  tListBox* GetList() const { return list_; }
  tColumnHeader* GetHeader() const { return header_; }
  int32_t GetCharWidthUnit() const { return charWidthUnit_; }
  // The unit comes from the GUI object; a caller may set another before adding columns.
  void SetCharWidthUnit(int32_t unit) { charWidthUnit_ = unit; }
  int32_t GetDragLineX() const { return dragLineX_; }
  bool IsFirstDrag() const { return firstDrag_; }

  void Invalidate(bool erase) override;
  void InvalidateArea(const tRect& area, bool erase) override;
  void Update() override;
  bool OnSetFocus(tEvent* event) override;
  bool FocusNextChild(tWindow* child) override;
  bool FocusPreviousChild(tWindow* child) override;
  bool HandleEvent(tEvent* event) override;
  bool OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) override;

 private:
  void LimitDraggedColumn();

  tListBox* list_ = nullptr;         // not counted here: a child window
  tColumnHeader* header_ = nullptr;  // not counted here: a child window
  int32_t charWidthUnit_ = 0;
  bool firstDrag_ = false;
  int32_t dragLineX_ = 0;
  int32_t dragOffset_ = 0;
  int32_t draggedColumnLeft_ = 0;
  int32_t draggedColumn_ = 0;
};
