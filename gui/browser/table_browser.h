#pragma once
// tTableBrowser: the scrolling table grid over a data source, with a title band, as many rows
// as fit, a cursor cell, scroll bars that come and go as needed, columns shown, hidden,
// ordered, moved and resized, keys, mouse and wheel, and a saved column layout.
// tBrowserColumn: one shown column.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/browser/browser.h"

class tFile;
class tKeyStroke;
class tMouseCursor;
class tPainter;
class tPen;

// Owner: the grid's column list. Invariant: the widths lie within 0..0x7FFF
// (tTableBrowser::kLargestColumnWidth); the grid clamps every width it is given.
class tBrowserColumn : public tClassX {
 public:
  static constexpr int32_t kClassId = 1090005;
  int32_t ClassId() const override { return kClassId; }
  int32_t field = 0;
  tString title;
  int32_t largestWidth = 0;
  int32_t smallestWidth = 0;
  tRect area;  // x recomputed at every layout; y and height kept for form-like owners
  int32_t scrollPosition = 0;
};

// The colours of the grids, chosen by the screen's colour depth.
struct tBrowserColors {
  COLORREF titleBackground;
  COLORREF currentRow;
  COLORREF currentCellFocused;
  COLORREF cell;
  COLORREF gridLines;
};
const tBrowserColors& browser_colors();

// Owner: its holders. Invariants: the rows list holds row count + 1 entries (index 0 unused),
// -1 for an empty row; the cursor row is within 1..max(row count, 1) and the cursor column
// within 1..column count once laid out; first drawn <= first visible and last visible <= last
// drawn; a drag holds the XOR painter only while it runs.
class tTableBrowser : public tBrowser {
 public:
  static constexpr int32_t kClassId = 1090003;

  tTableBrowser(const tRect& area, tWindow* parent, tBrowserClient* client, uint32_t options);
  ~tTableBrowser() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  void SetStyle(tClassX* first, tClassX* second, tFont* titleFont, tFont* cellFont);

  // tBrowser
  void SetClient(tBrowserClient* client) override;
  void ReplaceClient(tBrowserClient* client) override;
  void Reposition(bool full) override;
  void RedrawGrid() override;
  void RedrawRecord(int32_t record) override;
  void RedrawCell(int32_t record, int32_t field) override;
  int32_t GetCurrentRecord() override;
  int32_t GetCurrentField() override;
  void GoToRecord(int32_t record) override;
  void GoToField(int32_t field) override;
  bool CommitEdit(bool leavingRecord) override;
  void ShowCellEditor() override;
  void InsertRecord() override;
  void DeleteRecord() override;
  bool IsFieldHidden(int32_t field) override;
  void ShowField(int32_t field) override;
  void ShowFields(const tNumList& fields) override;
  void HideField(int32_t field) override;
  void HideFields(const tNumList& fields) override;
  void SetFieldOrder(const tNumList& fields) override;
  void GetFieldOrder(tNumList& fields) override;
  bool IsSearchKey(uint32_t character) override;
  void RedrawSortTitles(int32_t field) override;
  void NotifyPosition() override;

  // tWindow
  bool OnPaint(tEvent* event) override;
  bool OnSize(tEvent* event) override;
  bool OnSetFocus(tEvent* event) override;
  bool OnKillFocus(tEvent* event) override;
  bool OnMouseWheel(tEvent* event) override;
  bool FocusNextChild(tWindow*) override { return false; }
  bool FocusPreviousChild(tWindow*) override { return false; }
  tMouseCursor* GetCursor() override;
  bool OnMouseDrag(tEvent* event) override;
  bool OnMouseUp(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;
  bool OnDoubleClick(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool OnScroll(tEvent* event) override;

  // Added to the virtual table, in this order.
  virtual bool ReloadFields();
  virtual void ShowAllFields();
  virtual bool SaveLayout(tFile& file);
  virtual bool LoadLayout(tFile& file, bool shortRectangles);
  virtual void PaintOverlay(const tRect&) {}

  // Every column of the client again: the named ones first in the order given, the others in the
  // client's order after them, without the hidden ones. A name the client lacks is passed over.
  void ShowColumnsFirst(const std::vector<std::string>& first, const std::vector<std::string>& hidden);
  void UpdateScrollBars();
  void SetColumnArea(const tRect& area, int32_t position);
  // Whether a width read from outside (a stored layout) is one the column can be given: from its
  // smallest width (at least 1) up to the larger of its largest and its default width, never
  // beyond kLargestColumnWidth. The column is one MakeColumn made, still at its default width.
  static bool IsSaneColumnWidth(const tBrowserColumn& column, int64_t width);
  // A width as a column holds it: within 0..kLargestColumnWidth, so that the widths of any
  // number of columns add up without wrapping.
  static int32_t ColumnWidth(int64_t width);
  static constexpr int32_t kLargestColumnWidth = 0x7FFF;

  // Navigation commands.
  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();
  void FirstRecord();
  void LastRecord();
  void ColumnLeft();
  void ColumnRight();
  void FirstColumn();
  // The first column whose cell of the current record may be edited (the first column when none).
  void FirstEditableColumn();
  void LastColumn();
  void PageLeft();
  void PageRight();

  // State for owners and tests.
  int32_t GetCurrentRow() const { return currentRow_; }
  int32_t GetCurrentColumn() const { return currentColumn_; }
  int32_t GetRowCount() const { return rowCount_; }
  int32_t GetRowRecord(int32_t row) const;  // -1 outside 0..row count
  int32_t GetColumnCount() { return columns_.Count(); }
  tBrowserColumn* GetColumn(int32_t position) { return columns_.At(position); }
  int32_t GetFirstVisibleColumn() const { return firstVisible_; }
  int32_t GetLastVisibleColumn() const { return lastVisible_; }
  int32_t GetFirstDrawnColumn() const { return firstDrawn_; }
  int32_t GetLastDrawnColumn() const { return lastDrawn_; }
  int32_t GetLeftOffset() const { return leftOffset_; }
  const tRect& GetTitleArea() const { return titleArea_; }
  const tRect& GetDataArea() const { return dataArea_; }
  int32_t GetPitch() const { return rowHeight_ + 1; }
  bool HasVerticalBar() const { return verticalShown_; }
  bool HasHorizontalBar() const { return horizontalShown_; }
  bool IsMovingColumn() const { return moving_; }
  bool IsResizingColumn() const { return resizing_; }
  tRect GetRowArea(int32_t row) const;
  bool HasPartialRow() const;  // a cut row below the last whole one is painted too
  tRect GetCellArea(int32_t row, int32_t position);
  tRect GetTitleCell(int32_t position);

 private:
  tRect GridArea();  // the local area less the scroll bars shown
  void ComputeAreas(const tRect& area);
  void LayoutArea(const tRect& area);
  // Columns from column 1 with offset 0, the scroll range, the cursor on row 1, column 1 (told to
  // the source) and the scroll-bar decision.
  void ShowFromFirstCell();
  void ResizeArea(const tRect& area);
  void LayoutColumns();
  void AlignLastColumn(int32_t position);
  bool EnsureColumnVisible(int32_t position);
  void ScrollToColumn(int32_t position);
  void SetScrollRange();
  void SetCurrentColumn(int32_t position);
  int32_t ColumnAtScroll(int32_t position);
  bool IsCellVisible(int32_t row, int32_t position) const;
  bool CanEnterCell(int32_t field, int32_t record);
  int32_t FindEnterableColumn(int32_t position, int32_t record, bool forwards);
  void GoToColumn(int32_t position);
  bool PlaceCursorColumn(int32_t position);
  tBrowserColumn* MakeColumn(int32_t field);
  void ReplaceColumns(int32_t field);
  int32_t AnchorRecord(int32_t record, int32_t row);
  void FillRowsFrom(int32_t row, int32_t record);
  void ShowRecord(int32_t record);
  void MoveToRecord(int32_t record, bool backwards);
  int32_t RowOfRecord(int32_t record) const;
  int32_t LastRecordRow() const;
  int32_t PartialRecord();
  void SetCursorRow(int32_t row);
  void RepaintCursorRow();
  void RepaintTitleFiller();
  void ShowBar(bool vertical, bool show);
  void SetVerticalThumb();
  void SetHorizontalThumb();
  void OpenCellEditor();

  // Painting.
  void PaintGridLines(tPainter* painter, const tRect& update);
  void PaintTitles(tPainter* painter, const tRect& update);
  void PaintTitleCell(tPainter* painter, const tRect& update, int32_t position);
  void PaintRow(tPainter* painter, const tRect& update, int32_t row);
  void PaintCell(tPainter* painter, const tRect& update, int32_t row, int32_t position, int32_t record);
  void FillArea(tPainter* painter, const tRect& area, COLORREF colour);

  // Mouse.
  int32_t ResizeZone(tLocation point);
  int32_t MoveZone(tLocation point);
  int32_t ColumnAt(tLocation point);
  int32_t RowAt(tLocation point) const;
  tRect DragBox() const;
  void DrawDragRect();
  void BeginMove(int32_t position);
  void BeginResize(int32_t position);
  void EndDrag();

  int32_t currentColumn_ = -1;
  int32_t currentRow_ = -1;
  int32_t rowCount_ = 0;
  int32_t rowHeight_ = 0;
  int32_t titleHeight_ = 0;
  tRect area_;
  tRect titleArea_;
  tRect dataArea_;
  int32_t firstVisible_ = 1;
  int32_t lastVisible_ = 0;
  int32_t firstDrawn_ = 1;
  int32_t lastDrawn_ = 0;
  int32_t leftOffset_ = 0;
  bool moving_ = false;
  tRect dragRect_;
  int32_t moveSource_ = -1;
  int32_t moveTarget_ = -1;
  tLocation lastMouse_;
  int32_t resizeColumn_ = -1;
  bool resizing_ = false;
  int32_t resizeGrab_ = 0;
  int32_t resizeStartEdge_ = 0;
  tPen* xorPen_ = nullptr;  // counted, only during a drag
  tMouseCursor* moveCursor_ = nullptr;
  tMouseCursor* resizeCursor_ = nullptr;
  bool verticalShown_ = false;
  bool horizontalShown_ = false;
  int32_t notifiedRecord_ = -1;
  int32_t notifiedField_ = -1;
  bool barGuard_ = false;
  tCollectOf<tBrowserColumn> columns_;
  tNumList rows_{false};
  tFont* titleFont_ = nullptr;      // counted
  tFont* cellFont_ = nullptr;       // counted
  tClassX* styleFirst_ = nullptr;   // counted, drawn with nothing
  tClassX* styleSecond_ = nullptr;  // counted
};
