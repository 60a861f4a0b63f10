/*
 * Draws a grid whose rows are a client's records and whose columns show its fields, and moves a
 * cursor through it. rows_ maps screen rows, counted from 1, to record numbers, with -1 for an
 * empty row; columns_ holds the shown columns from left to right. Layout comes first: ComputeAreas
 * splits the window and LayoutColumns places the columns, and painting and scrolling read the
 * results. A cursor move picks an enterable column, refills rows_ where needed, scrolls or
 * invalidates the pixels and reports through NotifyPosition.
 */
#include "gui/browser/table_browser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "gui/brush.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/scroll_bar.h"
#include "gui/text/res_str.h"
#include "platform/text/text_case.h"
#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"

namespace {

// These are plain COLORREF values; being greys they read the same in either byte order, so they
// need no rgb().
constexpr tBrowserColors kLowColors{0xC0C0C0, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x808080};
// COLORREF is 0x00BBGGRR: the colours below read as RGB 0xE0D6D5, 0xEBE1E1, 0xB39A9B, 0x999999.
constexpr COLORREF rgb(uint32_t value) {
  // The red and blue bytes trade places and green stays: 0xE0D6D5 becomes 0xD5D6E0.
  return ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
}
constexpr tBrowserColors kColors{rgb(0xE0D6D5), rgb(0xEBE1E1), rgb(0xB39A9B), rgb(0xFFFFFF), rgb(0x999999)};

// The right and bottom edges are exclusive: an area from x 0 with width 10 and one starting at x
// 10 only touch, and the result has no size.
tRect intersect(const tRect& a, const tRect& b) {
  const int32_t left = std::max(a.x, b.x);
  const int32_t top = std::max(a.y, b.y);
  const int32_t right = std::min(a.x + a.width, b.x + b.width);
  const int32_t bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

// Testing the width is enough, since intersect sets width and height to 0 together.
bool meets(const tRect& a, const tRect& b) {
  return intersect(a, b).width > 0;
}

int32_t font_height(tFont* font) {
  return font ? font->GetCharSize().height : 0;
}

}  // namespace

const tBrowserColors& browser_colors() {
  return tGUI::Get().IsLowColor() ? kLowColors : kColors;
}

// ---- construction

tTableBrowser::tTableBrowser(const tRect& area, tWindow* parent, tBrowserClient* client, uint32_t options)
    : tBrowser(area, parent, options) {
  moveCursor_ = new tMouseCursor(tResID("BROWSER_MOVE"));
  moveCursor_->AddRef();
  resizeCursor_ = new tMouseCursor(tResID("BROWSER_RESIZE"));
  resizeCursor_->AddRef();
  titleFont_ = new tFont();
  titleFont_->AddRef();
  cellFont_ = new tFont();
  cellFont_->AddRef();
  // Entry 0 is a filler, so that a row's number is its index in rows_.
  rows_.Push(-1);
  CreateScrollBar(false);
  CreateScrollBar(true);
  // The client comes before the layout: SetClient sets the row and title heights that LayoutArea
  // divides the window by, and makes the first column.
  SetClient(client);
  LayoutArea(GridArea());
  SetBackgroundColor(0xFFFFFF);
}

tTableBrowser::~tTableBrowser() {
  // The grid gives back its one reference to each of these; members that were not set are null and
  // skipped.
  for (tClassX** held :
       {reinterpret_cast<tClassX**>(&titleFont_), reinterpret_cast<tClassX**>(&cellFont_), &styleFirst_,
        &styleSecond_, reinterpret_cast<tClassX**>(&moveCursor_), reinterpret_cast<tClassX**>(&resizeCursor_),
        reinterpret_cast<tClassX**>(&xorPen_)}) {
    if (*held) (*held)->Release();
    *held = nullptr;
  }
  columns_.RemoveAll();
}

void tTableBrowser::Cleanup() {
  tBrowser::Cleanup();
}

void tTableBrowser::SetStyle(tClassX* first, tClassX* second, tFont* titleFont, tFont* cellFont) {
  auto exchange = [](auto*& held, auto* wanted) {
    // A null argument keeps what is held. The new object is counted before the old one is
    // released.
    if (held == wanted || !wanted) return;
    wanted->AddRef();
    if (held) held->Release();
    held = wanted;
  };
  exchange(styleFirst_, first);
  exchange(styleSecond_, second);
  exchange(titleFont_, titleFont);
  exchange(cellFont_, cellFont);
  // The same sum as in SetClient, font height + 4 and then + 2, so a font 16 high gives rows of
  // 22. A changed height lays the grid out anew, which takes it back to the first record and
  // column.
  const int32_t rowHeight = font_height(cellFont_) + 6;
  const int32_t titleHeight = font_height(titleFont_);
  if (rowHeight != rowHeight_ || titleHeight != titleHeight_) {
    rowHeight_ = rowHeight;
    titleHeight_ = titleHeight;
    LayoutArea(GridArea());
  }
}

// ---- areas

tRect tTableBrowser::GridArea() {
  // A shown scroll bar takes its own size and one more pixel from the grid: 200 wide with a bar of
  // 17 leaves 182. A window smaller than its bars gives 0, not a negative size.
  tRect area = GetLocalArea();
  if (verticalShown_) area.width = std::max(0, area.width - tScrollBar::GetBarWidth() - 1);
  if (horizontalShown_) area.height = std::max(0, area.height - tScrollBar::GetBarHeight() - 1);
  return area;
}

// With a title height of 16, a window of 200 by 300 at the origin gets titles at y 1 with height
// 22 and data from y 24 with height 276. It sets the areas alone; rows and columns have to be
// fitted to them afterwards.
void tTableBrowser::ComputeAreas(const tRect& area) {
  area_ = area;
  titleArea_ = {area.x + 1, area.y + 1, area.width - 2, titleHeight_ + 6};
  dataArea_ = {area.x, area.y + titleHeight_ + 8, area.width, std::max(0, area.height - titleHeight_ - 8)};
}

// The one pixel added leaves room for the grid line above the row. Row rowCount_ + 1 is a proper
// argument too: it is the row cut off at the bottom.
tRect tTableBrowser::GetRowArea(int32_t row) const {
  return {dataArea_.x, dataArea_.y + GetPitch() * (row - 1) + 1, dataArea_.width, rowHeight_};
}

// The x is current just for the columns from firstDrawn_ to lastDrawn_; LayoutColumns leaves the
// others with the place they had before.
tRect tTableBrowser::GetCellArea(int32_t row, int32_t position) {
  tBrowserColumn* column = columns_.At(position);
  if (!column) return {};
  const tRect rowArea = GetRowArea(row);
  return {column->area.x, rowArea.y, column->area.width, rowHeight_};
}

tRect tTableBrowser::GetTitleCell(int32_t position) {
  tBrowserColumn* column = columns_.At(position);
  if (!column) return {};
  return {column->area.x, titleArea_.y, column->area.width, titleHeight_ + 6};
}

int32_t tTableBrowser::GetRowRecord(int32_t row) const {
  if (row < 0 || row >= rows_.Count()) return -1;
  return static_cast<int32_t>(rows_.Get(row));
}

// With a pitch of 23, a height of 276 holds 12 rows exactly and 278 is not below it, so nothing is
// left over; a height of 290 shows part of a 13th row.
bool tTableBrowser::HasPartialRow() const {
  return GetPitch() * rowCount_ + 2 < dataArea_.height;
}

// The cut-off row has no entry in rows_, so its record is asked from the client each time it is
// needed.
int32_t tTableBrowser::PartialRecord() {
  if (!client_ || rowCount_ < 1) return -1;
  const int32_t last = GetRowRecord(rowCount_);
  return last == -1 ? -1 : client_->GetNextRecord(last, 1);
}

// Starts over at the first record and column, where ResizeArea keeps the place. rows_ must hold
// rowCount_ + 1 entries afterwards, because filling it writes to existing entries.
void tTableBrowser::LayoutArea(const tRect& area) {
  ComputeAreas(area);
  rowCount_ = std::max(0, dataArea_.height / GetPitch());
  rows_.Clear();
  for (int32_t r = 0; r <= rowCount_; ++r) rows_.Push(-1);
  if (client_ && rowCount_ > 0) AnchorRecord(client_->GetFirstRecord(), 1);
  ShowFromFirstCell();
}

void tTableBrowser::ShowFromFirstCell() {
  firstDrawn_ = firstVisible_ = 1;
  leftOffset_ = 0;
  LayoutColumns();
  SetScrollRange();
  // The column is set before SetCursorRow, which reports the position; -1 stands for a grid
  // without columns and holds the report back.
  currentColumn_ = columns_.Count() > 0 ? 1 : -1;
  SetCursorRow(1);
  UpdateScrollBars();
}

void tTableBrowser::ResizeArea(const tRect& area) {
  const tRect old = area_;
  ComputeAreas(area);
  // Unlike LayoutArea this keeps at least one row, so a very small window still has a cursor
  // record.
  const int32_t newCount = std::max(1, dataArea_.height / GetPitch());
  if (newCount > rowCount_) {
    const int32_t oldCount = rowCount_;
    int32_t record = oldCount >= 1 ? GetRowRecord(oldCount) : (client_ ? client_->GetFirstRecord() : -1);
    for (int32_t r = oldCount + 1; r <= newCount; ++r) {
      // Rows are added below the last one by stepping on from its record. With no old rows the
      // first new row takes the first record itself: growing from 0 to 3 gives the first record
      // and the two after it.
      if (oldCount >= 1 || r > 1) record = record == -1 || !client_ ? -1 : client_->GetNextRecord(record, 1);
      rows_.Push(record);
    }
    rowCount_ = newCount;
    InvalidateArea(GetRowArea(oldCount + 1), true);
    InvalidateArea({dataArea_.x, GetRowArea(oldCount + 1).y, dataArea_.width, dataArea_.height}, true);
  } else if (newCount < rowCount_) {
    while (rows_.Count() > newCount + 1) rows_.Pop();
    // The entries beyond the new count are gone, and the top record stays where it is.
    rowCount_ = newCount;
    const tRect below = GetRowArea(newCount + 1);
    InvalidateArea({dataArea_.x, below.y - 1, dataArea_.width, dataArea_.y + dataArea_.height - below.y + 1},
                   true);
  }
  // The right and bottom frame lines moved, so the edge strips of both the old and the new area
  // are repainted; otherwise the old lines would stay inside a grown grid.
  for (const tRect& a : {old, area_}) {
    InvalidateArea({a.x, a.y + a.height - 7, a.width, 7}, true);
    InvalidateArea({a.x + a.width - 7, a.y, 7, a.height}, true);
  }
  LayoutColumns();
  UpdateScrollBars();
  // The cursor may now lie outside the smaller grid. It is pulled back to the last row, and to the
  // last column shown in full, and the new position is reported.
  if (currentRow_ > rowCount_) {
    currentRow_ = rowCount_;
    if (currentColumn_ > lastVisible_ && lastVisible_ >= 1) currentColumn_ = lastVisible_;
    NotifyPosition();
  } else if (currentColumn_ > lastVisible_ && lastVisible_ >= firstVisible_) {
    currentColumn_ = lastVisible_;
    NotifyPosition();
  }
  RepaintTitleFiller();
}

// ---- columns

// Positions are summed wide, so that no number of columns at any width they may hold wraps round
// into a grid that shows no column.
void tTableBrowser::LayoutColumns() {
  const int32_t count = columns_.Count();
  // With the last column below the first, loops from firstDrawn_ to lastDrawn_ do not run at all.
  if (count == 0) {
    firstDrawn_ = firstVisible_ = 1;
    lastDrawn_ = lastVisible_ = 0;
    return;
  }
  firstDrawn_ = std::clamp(firstDrawn_, 1, count);
  firstVisible_ = std::clamp(firstVisible_, firstDrawn_, count);
  const int64_t right = static_cast<int64_t>(dataArea_.x) + dataArea_.width;
  int64_t x = 0;
  for (int32_t p = firstDrawn_; p <= count; ++p) {
    tBrowserColumn* column = columns_.At(p);
    const int64_t width = column->area.width;
    // Either the first drawn column starts at the left edge, or it is cut off there and
    // leftOffset_ is the separator before the first full column. With the data area at 0,
    // leftOffset_ 40 and a width of 100, the cut column starts at -60 and the next one at 41.
    if (p == firstDrawn_) {
      if (firstDrawn_ == firstVisible_)
        x = static_cast<int64_t>(dataArea_.x) + leftOffset_ + (leftOffset_ <= 0 ? 1 : 0);
      else
        x = static_cast<int64_t>(dataArea_.x) + leftOffset_ - width;
    }
    column->area.x = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
    lastDrawn_ = p;
    // The column that reaches the right edge is the last one placed, even when it is cut off.
    if (x + width >= right || p == count) break;
    x += width + 1;
  }
  tBrowserColumn* last = columns_.At(lastDrawn_);
  lastVisible_ = static_cast<int64_t>(last->area.x) + last->area.width <= right ? lastDrawn_ : lastDrawn_ - 1;
  // A column wider than the grid would never count as visible, and the cursor could not rest on
  // it. When it is the sole candidate it counts all the same.
  if (lastVisible_ < firstVisible_ && lastDrawn_ == firstVisible_) lastVisible_ = firstVisible_;
}

void tTableBrowser::AlignLastColumn(int32_t position) {
  const int32_t count = columns_.Count();
  if (position < 1 || position > count) return;
  const int64_t right = static_cast<int64_t>(dataArea_.x) + dataArea_.width;
  // Each column takes its width and one separator, and the frame line on the left adds 1. When the
  // columns up to the wanted one fit, the grid starts at column 1; when the wanted one fills the
  // grid by itself, it starts with that one.
  int64_t total = 1;
  for (int32_t p = 1; p <= position; ++p) total += static_cast<int64_t>(columns_.At(p)->area.width) + 1;
  if (total <= dataArea_.width ||
      static_cast<int64_t>(columns_.At(position)->area.width) + 1 >= dataArea_.width) {
    firstDrawn_ = firstVisible_ = total <= dataArea_.width ? 1 : position;
    leftOffset_ = 0;
    return;
  }
  int64_t x = right - 1;  // the separator left of the column placed last; the frame line at the right
  int32_t p = position;
  // Columns are stacked leftwards from the right edge until one does not fit. With a data area of
  // 200 at 0, widths 100, 80 and 90 and column 3 wanted, x goes 199, 108, 27; column 1 would start
  // at -74, so it is cut off, column 2 is the first full one and leftOffset_ is 27.
  for (; p >= 1; --p) {
    const int64_t left = x - (static_cast<int64_t>(columns_.At(p)->area.width) + 1);
    if (left < static_cast<int64_t>(dataArea_.x) + 1) break;
    x = left;
  }
  // Column p crosses the left edge (or p is 0 when every column fits, handled above); x lies
  // within the data area, so the offset fits.
  firstVisible_ = p + 1;
  firstDrawn_ = p >= 1 ? p : 1;
  leftOffset_ = static_cast<int32_t>(x - dataArea_.x);
}

// Changes the layout without painting. True means that the columns have moved, so what is on the
// screen no longer fits and the caller has to scroll or repaint.
bool tTableBrowser::EnsureColumnVisible(int32_t position) {
  const int32_t oldFirst = firstDrawn_, oldVisible = firstVisible_, oldOffset = leftOffset_;
  if (position > lastVisible_)
    AlignLastColumn(position);
  else if (position < firstVisible_) {
    firstDrawn_ = firstVisible_ = position;
    leftOffset_ = 0;
  }
  LayoutColumns();
  return oldFirst != firstDrawn_ || oldVisible != firstVisible_ || oldOffset != leftOffset_;
}

// A column cut off at the left or right edge does not count as visible, so moving the cursor there
// scrolls.
bool tTableBrowser::IsCellVisible(int32_t row, int32_t position) const {
  return row >= 1 && row <= rowCount_ && position >= firstVisible_ && position <= lastVisible_;
}

void tTableBrowser::ScrollToColumn(int32_t position) {
  if (IsCellVisible(currentRow_, position)) return;
  const bool right = position > lastVisible_;
  const int32_t edge = right ? lastDrawn_ : firstDrawn_;
  // The scroll distance is measured on a column at the edge, by its x before and after the new
  // layout. This works only while that column is still drawn; otherwise its x is stale and the
  // distance stays 0, which leads to a full repaint.
  const int32_t before = columns_.At(edge) ? columns_.At(edge)->area.x : 0;
  EnsureColumnVisible(position);
  int32_t distance = 0;
  if (edge >= firstDrawn_ && edge <= lastDrawn_) distance = columns_.At(edge)->area.x - before;
  // Scrolling by the full width or more would keep none of the old pixels.
  if (distance != 0 && std::abs(distance) < dataArea_.width - 2) {
    ScrollArea(distance, 0, {dataArea_.x + 1, area_.y, dataArea_.width - 2, area_.height});
  } else {
    Invalidate(true);
  }
  RepaintTitleFiller();
}

// Scroll positions are the sums of the widths to the left: widths 100, 80 and 90 give 0, 101 and
// 182. The range ends at the start of the last column, so the thumb at its end means the last
// column and not the last pixel.
void tTableBrowser::SetScrollRange() {
  int32_t position = 0;
  for (int32_t p = 1; p <= columns_.Count(); ++p) {
    tBrowserColumn* column = columns_.At(p);
    column->scrollPosition = position;
    if (column->area.width != 0) position += column->area.width + 1;
  }
  if (horizontalShown_ && columns_.Count() > 0) {
    const int32_t last = columns_.At(columns_.Count())->scrollPosition;
    if (last > 0 && GetScrollBar(false)) GetScrollBar(false)->SetRange(0, last);
    SetHorizontalThumb();
  }
}

// The last column that starts at or before the position wins: with starts 0, 101 and 182, position
// 150 gives column 2. 0 means that there are no columns.
int32_t tTableBrowser::ColumnAtScroll(int32_t position) {
  int32_t found = columns_.Count() > 0 ? 1 : 0;
  for (int32_t p = 1; p <= columns_.Count(); ++p)
    if (columns_.At(p)->scrollPosition <= position) found = p;
  return found;
}

void tTableBrowser::SetHorizontalThumb() {
  tBrowserColumn* column = columns_.At(currentColumn_);
  if (horizontalShown_ && column && GetScrollBar(false))
    GetScrollBar(false)->SetPosition(column->scrollPosition);
}

void tTableBrowser::SetVerticalThumb() {
  tScrollBar* bar = GetScrollBar(true);
  if (!verticalShown_ || !client_ || !bar) return;
  // The range 0 to 100 stands unless the client sets another. The range goes to the bar before the
  // position, which is meant within it.
  int32_t minimum = 0, maximum = 100;
  client_->GetScrollRange(minimum, maximum);
  const int32_t record = GetCurrentRecord();
  bar->SetRange(minimum, maximum);
  bar->SetPosition(record == -1 ? -1 : client_->GetScrollPosition(record));
}

void tTableBrowser::SetCurrentColumn(int32_t position) {
  currentColumn_ = position;
  SetHorizontalThumb();
  NotifyPosition();
}

// Marked cells are closed to the cursor just while this grid is being edited; without an edit the
// marks do not matter.
bool tTableBrowser::CanEnterCell(int32_t field, int32_t record) {
  return !(client_ && client_->IsEditing(this) && client_->IsCellMarked(record, field));
}

int32_t tTableBrowser::FindEnterableColumn(int32_t position, int32_t record, bool forwards) {
  const int32_t count = columns_.Count();
  if (count == 0) return -1;
  position = std::clamp(position, 1, count);
  auto enterable = [&](int32_t p) { return CanEnterCell(columns_.At(p)->field, record); };
  if (enterable(position)) return position;
  const int32_t step = forwards ? 1 : -1;
  // The search runs in the direction of the move first, then from the far end back. With 5
  // columns, 3 wanted and forwards, it tests 3, 4, 5 and then 5, 4, 3, 2, 1.
  for (int32_t p = position + step; p >= 1 && p <= count; p += step)
    if (enterable(p)) return p;
  for (int32_t p = forwards ? count : 1; p >= 1 && p <= count; p -= step)
    if (enterable(p)) return p;
  // No column is open, so the edit that closes them is given up and the wanted column is taken.
  CancelEdit();
  return position;
}

void tTableBrowser::GoToColumn(int32_t position) {
  const int32_t column = FindEnterableColumn(position, GetCurrentRecord(), position > currentColumn_);
  if (column < 1 || column == currentColumn_) return;
  // The cursor row is invalidated at the old column and once more after the move, since both the
  // cell left and the cell entered change colour.
  RepaintCursorRow();
  ScrollToColumn(column);
  SetCurrentColumn(column);
  RepaintCursorRow();
  // Text typed ahead belongs to the column it was typed in. A call that does not change the column
  // returns earlier and keeps it.
  if (client_) client_->ResetTypeAhead();
}

bool tTableBrowser::PlaceCursorColumn(int32_t position) {
  const int32_t column = FindEnterableColumn(position, GetCurrentRecord(), position > currentColumn_);
  bool moved = false;
  if (column >= 1 && !IsCellVisible(currentRow_, column)) moved = EnsureColumnVisible(column);
  // The scroll positions are brought up to date first, because SetCurrentColumn places the
  // horizontal thumb by them.
  SetScrollRange();
  if (column >= 1) SetCurrentColumn(column);
  return moved;
}

// The argument is 64 bits wide so that a sum beyond the 32-bit range is still limited correctly;
// negative widths become 0.
int32_t tTableBrowser::ColumnWidth(int64_t width) {
  return static_cast<int32_t>(std::clamp<int64_t>(width, 0, kLargestColumnWidth));
}

bool tTableBrowser::IsSaneColumnWidth(const tBrowserColumn& column, int64_t width) {
  const int64_t smallest = std::max<int64_t>(1, column.smallestWidth);
  // The present width counts as allowed even above the column's own limit: smallest 20, largest
  // 150 and a present width of 200 accept 20 to 200, as long as kLargestColumnWidth is not below
  // that.
  const int64_t largest = std::max<int64_t>({smallest, column.largestWidth, column.area.width});
  return width >= smallest && width <= std::min<int64_t>(largest, kLargestColumnWidth);
}

// The column starts as wide as its title; the cell and column sizes of the client become the
// limits that IsSaneColumnWidth works with. The client must be set.
tBrowserColumn* tTableBrowser::MakeColumn(int32_t field) {
  auto* column = new tBrowserColumn;
  column->field = field;
  column->title = client_->GetFieldTitle(field);
  column->area.width = ColumnWidth(client_->GetTitleSize(field, this).width);
  column->smallestWidth = ColumnWidth(client_->GetCellSize(field, this).width);
  column->largestWidth = ColumnWidth(client_->GetColumnSize(field, this).width);
  return column;
}

// The grid is left with one column at most, that of the given field; more are added by ShowFields,
// ReloadFields or ShowColumnsFirst.
void tTableBrowser::ReplaceColumns(int32_t field) {
  columns_.RemoveAll();
  if (client_ && client_->GetFieldCount() > 0) columns_.Add(MakeColumn(field));
  firstDrawn_ = firstVisible_ = 1;
  leftOffset_ = 0;
  LayoutColumns();
  if (currentColumn_ > columns_.Count()) currentColumn_ = columns_.Count() > 0 ? 1 : -1;
}

void tTableBrowser::SetColumnArea(const tRect& area, int32_t position) {
  if (tBrowserColumn* column = columns_.At(position)) {
    column->area = area;
    column->area.width = ColumnWidth(area.width);
  }
}

bool tTableBrowser::IsFieldHidden(int32_t field) {
  for (int32_t p = 1; p <= columns_.Count(); ++p)
    if (columns_.At(p)->field == field) return false;
  return true;
}

void tTableBrowser::ShowField(int32_t field) {
  tNumList fields(false);
  fields.Push(field);
  ShowFields(fields);
}

// New columns go to the right end without a look for ones already there, so a field passed twice
// gets two columns. ShowAllFields picks out the missing fields for that reason.
void tTableBrowser::ShowFields(const tNumList& fields) {
  if (!client_) return;
  for (int32_t i = 0; i < fields.Count(); ++i) columns_.Add(MakeColumn(static_cast<int32_t>(fields.Get(i))));
  LayoutColumns();
  UpdateScrollBars();
  SetScrollRange();
  if (currentColumn_ < 1 && columns_.Count() > 0) SetCurrentColumn(1);
  Invalidate(true);
}

void tTableBrowser::HideFields(const tNumList& fields) {
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const auto field = static_cast<int32_t>(fields.Get(i));
    // The search starts at the right and removes one column for each listed field. The last
    // remaining column is kept even when its field is listed.
    for (int32_t p = columns_.Count(); p >= 1 && columns_.Count() > 1; --p)
      if (columns_.At(p)->field == field) {
        columns_.RemoveAt(p);
        break;
      }
  }
  firstDrawn_ = std::min(firstDrawn_, std::max(1, columns_.Count()));
  firstVisible_ = std::min(firstVisible_, std::max(1, columns_.Count()));
  LayoutColumns();
  UpdateScrollBars();
  const int32_t first = fields.Count() > 0 ? static_cast<int32_t>(fields.Get(0)) : 1;
  currentColumn_ = std::min(currentColumn_, columns_.Count());
  PlaceCursorColumn(FindEnterableColumn(std::min(columns_.Count(), first), GetCurrentRecord(), true));
  Invalidate(true);
}

void tTableBrowser::HideField(int32_t field) {
  tNumList fields(false);
  fields.Push(field);
  HideFields(fields);
  if (columns_.Count() == 0) return;
  int32_t position = 0;
  // The field is still found when it was the only column left. Otherwise the position stays 0,
  // which FindEnterableColumn raises to 1.
  for (int32_t p = 1; p <= columns_.Count(); ++p)
    if (columns_.At(p)->field == field) position = p;
  GoToColumn(position);
}

void tTableBrowser::SetFieldOrder(const tNumList& fields) {
  // The positions of the listed columns, and those columns in the list's order.
  std::vector<int32_t> positions;
  std::vector<tBrowserColumn*> listed;
  // Listed fields trade places among themselves and the other columns stay put: columns A B C D
  // with the list D B have the places 2 and 4 and become A D C B.
  for (int32_t p = 1; p <= columns_.Count(); ++p)
    if (fields.Contains(columns_.At(p)->field)) positions.push_back(p);
  std::vector<bool> taken(positions.size(), false);
  for (int32_t i = 0; i < fields.Count(); ++i)
    for (size_t k = 0; k < positions.size(); ++k)
      if (!taken[k] && columns_.At(positions[k])->field == fields.Get(i)) {
        taken[k] = true;
        listed.push_back(columns_.At(positions[k]));
        break;
      }
  // The columns are counted before the first slot is overwritten; releasing a slot could otherwise
  // free a column that is to be stored further on.
  for (auto* column : listed) column->AddRef();
  for (size_t k = 0; k < positions.size(); ++k) {
    tClassX** slot = columns_.Slot(positions[k]);
    (*slot)->Release();
    *slot = listed[k];
  }
  LayoutColumns();
  PlaceCursorColumn(currentColumn_);
  Invalidate(true);
}

void tTableBrowser::GetFieldOrder(tNumList& fields) {
  fields.Clear();
  for (int32_t p = 1; p <= columns_.Count(); ++p) fields.Push(columns_.At(p)->field);
}

void tTableBrowser::ShowAllFields() {
  if (!client_) return;
  tNumList hidden(false);
  const int32_t count = client_->GetFieldCount();
  for (int32_t position = 1; position <= count; ++position) {
    const int32_t field = client_->GetFieldAt(position);
    if (IsFieldHidden(field)) hidden.Push(field);
  }
  if (hidden.Count() > 0) ShowFields(hidden);
}

void tTableBrowser::ShowColumnsFirst(const std::vector<std::string>& first,
                                     const std::vector<std::string>& hidden) {
  if (!client_) return;
  const auto listed = [](const std::vector<std::string>& names, const tStr& name) {
    return std::find(names.begin(), names.end(), std::string(name.Str())) != names.end();
  };
  std::vector<int32_t> order;
  for (const std::string& name : first) {
    const int32_t field = client_->FindField(tStr(name.c_str()));
    // Unknown names and repeated fields are passed over.
    if (field > 0 && std::find(order.begin(), order.end(), field) == order.end()) order.push_back(field);
  }
  const int32_t count = client_->GetFieldCount();
  for (int32_t position = 1; position <= count; ++position) {
    const int32_t field = client_->GetFieldAt(position);
    // This test stands before the one for hidden names, so a field named in both lists is shown.
    // With fields A B C D, first C and hidden C and B, the order is C A D.
    if (std::find(order.begin(), order.end(), field) != order.end()) continue;
    if (listed(hidden, client_->GetFieldName(field))) continue;
    order.push_back(field);
  }
  // With nothing to show the present columns stay, since the removal comes after this check.
  if (order.empty()) return;
  columns_.RemoveAll();
  for (int32_t field : order) columns_.Add(MakeColumn(field));
  ShowFromFirstCell();
  Invalidate(true);
}

bool tTableBrowser::ReloadFields() {
  if (!client_) return false;
  // The columns are rebuilt for the client's fields in its own order, so widths and an order set
  // before are lost.
  columns_.RemoveAll();
  const int32_t count = client_->GetFieldCount();
  for (int32_t position = 1; position <= count; ++position)
    columns_.Add(MakeColumn(client_->GetFieldAt(position)));
  ShowFromFirstCell();
  Invalidate(true);
  return true;
}

// ---- the source

void tTableBrowser::SetClient(tBrowserClient* client) {
  // The comparison has to come before the base call, which changes client_. Setting the same
  // client again keeps heights and columns.
  const bool same = client == client_;
  tBrowser::SetClient(client);
  if (!client || same) return;
  const int32_t rowHeight = client->GetRowHeight(this);
  // A height of 0 from the client means that the font decides: 16 gives (16 + 4) + 2 = 22.
  rowHeight_ = (rowHeight != 0 ? rowHeight : font_height(cellFont_) + 4) + 2;
  const int32_t titleHeight = client->GetTitleHeight(this);
  titleHeight_ = titleHeight != 0 ? titleHeight : font_height(titleFont_);
  ReplaceColumns(client->GetFieldAt(1));
}

void tTableBrowser::ReplaceClient(tBrowserClient* client) {
  tBrowser::ReplaceClient(client);
  if (!client_ || rowCount_ < 1) return;
  // Record numbers of the old source mean nothing in the new one, so the rows start again at its
  // first record.
  AnchorRecord(client_->GetFirstRecord(), 1);
  SetCursorRow(1);
  RedrawGrid();
}

// ---- rows

void tTableBrowser::FillRowsFrom(int32_t row, int32_t record) {
  // Once the records run out, the remaining rows get -1. A client is needed when the record is not
  // -1, and rows_ must already have its full size.
  for (int32_t r = row; r <= rowCount_; ++r) {
    *rows_.ItemAt(r) = record;
    if (record != -1) record = client_->GetNextRecord(record, 1);
  }
}

// Fills the rows so that the record comes as near to the wanted row as the records before it
// allow, and returns the row it got. It moves no cursor and paints nothing; the caller does both
// with the returned row.
int32_t tTableBrowser::AnchorRecord(int32_t record, int32_t row) {
  if (!client_ || rowCount_ < 1) return row;
  row = std::clamp(row, 1, rowCount_);
  if (record == -1) {
    for (int32_t r = 1; r <= rowCount_; ++r) *rows_.ItemAt(r) = -1;
    return row;
  }
  int32_t top = record;
  int32_t at = row;
  while (at > 1) {
    const int32_t previous = client_->GetPreviousRecord(top, 1);
    if (previous == -1) break;
    top = previous;
    --at;
  }
  FillRowsFrom(1, top);
  // Record 7 wanted in row 5 with just 5 and 6 before it: top ends at 5 with at 3, the rows start
  // with 5, and 7 lands in row 5 - 2 = 3.
  return row - (at - 1);
}

int32_t tTableBrowser::RowOfRecord(int32_t record) const {
  // Empty rows hold -1 as well, so without this test a search for no record would find one of
  // them.
  if (record == -1) return 0;
  for (int32_t r = 1; r <= rowCount_; ++r)
    if (GetRowRecord(r) == record) return r;
  return 0;
}

int32_t tTableBrowser::LastRecordRow() const {
  int32_t last = 0;
  for (int32_t r = 1; r <= rowCount_; ++r)
    if (GetRowRecord(r) != -1) last = r;
  return last;
}

// The row is stored first, because both the thumb and the report read the current record through
// it.
void tTableBrowser::SetCursorRow(int32_t row) {
  currentRow_ = row;
  SetVerticalThumb();
  NotifyPosition();
}

int32_t tTableBrowser::GetCurrentRecord() {
  // A grid laid out smaller than one row keeps its cursor on row 1, which has no entry.
  if (currentRow_ < 1 || currentRow_ > rowCount_) return -1;
  return GetRowRecord(currentRow_);
}

int32_t tTableBrowser::GetCurrentField() {
  tBrowserColumn* column = columns_.At(currentColumn_);
  return column ? column->field : 0;
}

void tTableBrowser::ShowRecord(int32_t record) {
  if (!client_ || rowCount_ < 1) return;
  const int32_t first = GetRowRecord(1);
  const int32_t last = GetRowRecord(rowCount_);
  // A record one step above or below the shown rows can be scrolled in by MoveToRecord; one
  // farther away takes the branch below, which fills the rows anew.
  const bool before = first != -1 && client_->GetPreviousRecord(first, 1) == record;
  const bool after = last != -1 && client_->GetNextRecord(last, 1) == record;
  if (RowOfRecord(record) == 0 && !before && !after) {
    const bool below = first != -1 && client_->GetScrollPosition(record) > client_->GetScrollPosition(first);
    // A record farther down in the table lands in the last row and one farther up in the first, as
    // if the grid had been scrolled there.
    const int32_t row = AnchorRecord(record, below ? rowCount_ : 1);
    // Marks belong to cells, so the column may be closed in the new record though it was open in
    // the old one.
    const int32_t column = FindEnterableColumn(currentColumn_, record, true);
    bool moved = false;
    if (column >= 1 && !IsCellVisible(row, column)) moved = EnsureColumnVisible(column);
    currentColumn_ = column;
    SetCursorRow(row);
    SetHorizontalThumb();
    if (moved)
      Invalidate(true);
    else
      RedrawGrid();
    return;
  }
  // For a record already on the screen the direction matters just for the search of a column.
  MoveToRecord(record, before || RowOfRecord(record) != 0);
}

void tTableBrowser::MoveToRecord(int32_t record, bool backwards) {
  if (!client_ || rowCount_ < 1 || !client_->IsValidRecord(record) || record == GetCurrentRecord()) return;
  const int32_t column = FindEnterableColumn(currentColumn_, record, !backwards);
  int32_t dx = 0;
  bool repaintAll = false;
  if (column >= 1 && !IsCellVisible(currentRow_, column)) {
    const bool right = column > lastVisible_;
    const int32_t edge = right ? lastDrawn_ : firstDrawn_;
    const int32_t before = columns_.At(edge)->area.x;
    EnsureColumnVisible(column);
    // The same measure as in ScrollToColumn: the shift of an edge column drawn before and after.
    // Without one the whole window is repainted.
    if (edge >= firstDrawn_ && edge <= lastDrawn_) dx = columns_.At(edge)->area.x - before;
    if (dx == 0) repaintAll = true;
  }
  int32_t dy = 0;
  bool repaintRows = false;
  int32_t row = RowOfRecord(record);
  if (row == 0) {
    if (backwards) {
      const int32_t oldFirst = GetRowRecord(1);
      FillRowsFrom(1, record);
      row = 1;
      // The old first record now lies in row moved, so its pixels go down by moved - 1 rows: with
      // a pitch of 23 and row 2, dy is 23. When it is no longer shown there is nothing to scroll.
      const int32_t moved = RowOfRecord(oldFirst);
      if (moved > 0 && oldFirst != -1)
        dy = (moved - 1) * GetPitch();
      else
        repaintRows = true;
    } else {
      const int32_t oldLast = GetRowRecord(rowCount_);
      row = AnchorRecord(record, rowCount_);
      // Going down, the shift is negative: in a grid of 12 rows whose old last record is now in
      // row 11, dy is -23.
      const int32_t moved = RowOfRecord(oldLast);
      if (moved > 0 && oldLast != -1)
        dy = (moved - rowCount_) * GetPitch();
      else
        repaintRows = true;
    }
  }
  if (repaintAll || repaintRows || std::abs(dy) >= GetPitch() * rowCount_) {
    currentColumn_ = column;
    SetCursorRow(row);
    SetHorizontalThumb();
    if (repaintAll)
      Invalidate(true);
    else
      RedrawGrid();
    return;
  }
  // The old cursor row is invalidated while currentRow_ still names it; the new one follows after
  // SetCursorRow.
  RepaintCursorRow();
  if (dx != 0) ScrollArea(dx, 0, {dataArea_.x + 1, area_.y, dataArea_.width - 2, area_.height});
  if (dy != 0) {
    // The band covers the full rows alone. The cut-off row below is not scrolled, so it is
    // invalidated by itself.
    const tRect band{dataArea_.x, dataArea_.y + 1, dataArea_.width, GetPitch() * rowCount_ - 1};
    ScrollArea(0, dy, band);
  }
  if (HasPartialRow()) InvalidateArea(GetRowArea(rowCount_ + 1), false);
  currentColumn_ = column;
  SetCursorRow(row);
  SetHorizontalThumb();
  RepaintCursorRow();
}

void tTableBrowser::Reposition(bool full) {
  if (!client_ || rowCount_ < 1) return;
  const int32_t oldRecord = GetCurrentRecord();
  int32_t record = oldRecord;
  if (record == -1 || !client_->IsValidRecord(record)) {
    record = -1;
    // When the cursor's record is gone, the next valid one below on the screen takes over, then
    // the nearest above, then the first of the table.
    for (int32_t r = currentRow_ + 1; r <= rowCount_ && record == -1; ++r)
      if (GetRowRecord(r) != -1 && client_->IsValidRecord(GetRowRecord(r))) record = GetRowRecord(r);
    for (int32_t r = currentRow_ - 1; r >= 1 && record == -1; --r)
      if (GetRowRecord(r) != -1 && client_->IsValidRecord(GetRowRecord(r))) record = GetRowRecord(r);
    if (record == -1) record = client_->GetFirstRecord();
  }
  // The old rows are remembered so that just the rows whose record changed need painting.
  std::vector<int32_t> old(static_cast<size_t>(rowCount_) + 1, -1);
  for (int32_t r = 1; r <= rowCount_; ++r) old[r] = GetRowRecord(r);
  int32_t row = std::clamp(currentRow_, 1, rowCount_);
  if (record == -1) {
    for (int32_t r = 1; r <= rowCount_; ++r) *rows_.ItemAt(r) = -1;
    row = 1;
  } else {
    int32_t following = 0;
    for (int32_t next = record; following < rowCount_ - row;) {
      next = client_->GetNextRecord(next, 1);
      if (next == -1) break;
      ++following;
    }
    // Too few records after the cursor would leave empty rows at the bottom, so the cursor row
    // moves down: with 12 rows, the cursor in row 5 and 3 records after it, the row becomes 9.
    // AnchorRecord moves it up again when there are not enough records before it.
    if (following < rowCount_ - row) row = rowCount_ - following;
    row = AnchorRecord(record, row);
  }
  // Without full, a row that keeps its record number is not redrawn even if its contents changed;
  // the cursor row is repainted at the end in either case.
  for (int32_t r = 1; r <= rowCount_; ++r)
    if (full || old[r] != GetRowRecord(r)) InvalidateArea(GetRowArea(r), false);
  currentRow_ = row;
  if (full) UpdateScrollBars();
  if (record != oldRecord || full) {
    SetVerticalThumb();
    NotifyPosition();
  }
  if (HasPartialRow()) InvalidateArea(GetRowArea(rowCount_ + 1), false);
  RepaintCursorRow();
}

void tTableBrowser::GoToRecord(int32_t record) {
  if (!client_ || !client_->IsValidRecord(record) || record == GetCurrentRecord()) return;
  // The cell being edited is stored before the cursor leaves it; when that is refused the cursor
  // stays.
  if (!CommitEdit(true)) return;
  ShowRecord(record);
  ShowCellEditor();
}

void tTableBrowser::GoToField(int32_t field) {
  if (!CommitEdit(false)) return;
  // A field without a column moves nothing; the edit is committed and the editor shown again.
  for (int32_t p = 1; p <= columns_.Count(); ++p)
    if (columns_.At(p)->field == field) {
      GoToColumn(p);
      break;
    }
  ShowCellEditor();
}

void tTableBrowser::NotifyPosition() {
  if (currentRow_ == -1 || currentColumn_ == -1) return;
  const int32_t record = GetCurrentRecord();
  const int32_t field = GetCurrentField();
  if (record == notifiedRecord_ && field == notifiedField_) return;
  // The pair is stored before the report goes out, so a listener that leads back here with the
  // same position ends at the test above.
  notifiedRecord_ = record;
  notifiedField_ = field;
  tBrowser::NotifyPosition();
}

// ---- scroll bars

void tTableBrowser::ShowBar(bool vertical, bool show) {
  bool& shown = vertical ? verticalShown_ : horizontalShown_;
  if (shown == show) return;
  // ResizeArea calls UpdateScrollBars, which would come back to ShowBar while the bars are half
  // changed; the guard breaks that circle.
  barGuard_ = true;
  shown = show;
  if (tScrollBar* bar = GetScrollBar(vertical)) show ? bar->Show() : bar->Hide();
  // The bars lie over the window's edge: the grid gives them their room itself.
  ResizeArea(GridArea());
  barGuard_ = false;
}

void tTableBrowser::UpdateScrollBars() {
  if (barGuard_ || !client_) return;
  const int32_t pitch = GetPitch();
  // 0 means no bar, 1 a bar needed if the other one takes its room, and 2 a bar needed in either
  // case.
  int32_t vertical = 0;
  if (LastRecordRow() > 0) {
    const int32_t bar = tScrollBar::GetBarHeight();
    const int32_t base = dataArea_.height + (horizontalShown_ ? bar : 0);
    // With a base of 280, a bar of 17 and a pitch of 23, 12 rows fit without the other bar and 11
    // with it: 11 records give 0, 12 give 1 and 13 give 2.
    const int32_t without = base / pitch;
    const int32_t with = (base - bar) / pitch;
    const int32_t larger = std::max(without, with), smaller = std::min(without, with);
    int32_t counted = 0;
    // The walk ends a little past the number of rows that fit, so a long table is not counted to
    // its end.
    for (int32_t r = client_->GetFirstRecord(); r != -1 && counted <= larger + 1;
         r = client_->GetNextRecord(r, 1))
      ++counted;
    vertical = counted > larger ? 2 : (counted > smaller ? 1 : 0);
  }
  int32_t horizontal = 0;
  if (columns_.Count() > 0) {
    const int32_t bar = tScrollBar::GetBarWidth();
    const int32_t base = dataArea_.width + (verticalShown_ ? bar : 0);
    int32_t total = 1;
    for (int32_t p = 1; p <= columns_.Count(); ++p) total += columns_.At(p)->area.width + 1;
    horizontal = total > base ? 2 : (total > base - bar ? 1 : 0);
  }
  // Two bars that would each be needed just because of the other are both left out.
  const bool needVertical = vertical == 2 || (vertical == 1 && horizontal == 2);
  const bool needHorizontal = horizontal == 2 || (horizontal == 1 && vertical == 2);
  // Without a vertical bar the records fit, so the grid must start at the first one; records above
  // the top row could not be reached by a bar. The columns are treated likewise below.
  if (!needVertical && rowCount_ >= 1 && GetRowRecord(1) != client_->GetFirstRecord()) {
    AnchorRecord(client_->GetFirstRecord(), 1);
    RedrawGrid();
  }
  if (!needHorizontal && firstVisible_ != 1) {
    firstDrawn_ = firstVisible_ = 1;
    leftOffset_ = 0;
    LayoutColumns();
    Invalidate(true);
  }
  ShowBar(true, needVertical);
  ShowBar(false, needHorizontal);
  SetVerticalThumb();
  SetScrollRange();
}

// ---- repainting

void tTableBrowser::RedrawGrid() {
  InvalidateArea(dataArea_, false);
}

void tTableBrowser::RedrawRecord(int32_t record) {
  const int32_t row = RowOfRecord(record);
  if (row == 0) return;
  for (int32_t p = firstDrawn_; p <= lastDrawn_; ++p) {
    tRect cell = GetCellArea(row, p);
    // The area reaches one pixel above and below the cell, so the grid lines there are repainted
    // too.
    InvalidateArea({cell.x, cell.y - 1, cell.width, cell.height + 2}, true);
  }
}

void tTableBrowser::RedrawCell(int32_t record, int32_t field) {
  const int32_t row = RowOfRecord(record);
  if (row == 0) return;
  // The loop goes on after a match, because a field may have more than one column.
  for (int32_t p = firstDrawn_; p <= lastDrawn_; ++p)
    if (columns_.At(p)->field == field) {
      tRect cell = GetCellArea(row, p);
      InvalidateArea({cell.x, cell.y - 1, cell.width, cell.height + 2}, true);
    }
}

void tTableBrowser::RepaintCursorRow() {
  if (currentRow_ >= 1 && currentRow_ <= rowCount_) InvalidateArea(GetRowArea(currentRow_), false);
}

void tTableBrowser::RepaintTitleFiller() {
  tBrowserColumn* last = columns_.At(lastDrawn_);
  const int32_t x = last ? last->area.x + last->area.width : titleArea_.x;
  if (x < titleArea_.x + titleArea_.width)
    InvalidateArea({x, titleArea_.y, titleArea_.x + titleArea_.width - x, titleArea_.height}, false);
}

void tTableBrowser::RedrawSortTitles(int32_t field) {
  for (int32_t p = firstDrawn_; p <= lastDrawn_; ++p) {
    const int32_t f = columns_.At(p)->field;
    // The title of the given field and that of the present sort column are both repainted, as the
    // arrow may go from one to the other. -1 leaves just the sort column.
    if ((field != -1 && f == field) ||
        (client_ && client_->GetSortField() != -1 && f == client_->GetSortField()))
      InvalidateArea(GetTitleCell(p), false);
  }
}

// ---- focus and size

bool tTableBrowser::OnSize(tEvent*) {
  if (!client_) return false;
  // The editor belongs to the cell's old place, so the edit ends before the layout changes; a
  // value that is refused is given up. The editor returns once the new areas are known.
  if (!CommitEdit(false)) CancelEdit();
  ResizeArea(GridArea());
  ShowCellEditor();
  return true;
}

bool tTableBrowser::OnSetFocus(tEvent* event) {
  if (!client_) return false;
  const bool answer = tBrowser::OnSetFocus(event);
  // The cursor cell is coloured by focus, so the row has to be painted again on gain and on loss.
  RepaintCursorRow();
  return answer;
}

bool tTableBrowser::OnKillFocus(tEvent* event) {
  if (!client_) return false;
  const bool answer = tBrowser::OnKillFocus(event);
  RepaintCursorRow();
  return answer;
}

// ---- painting

void tTableBrowser::FillArea(tPainter* painter, const tRect& area, COLORREF colour) {
  if (area.width <= 0 || area.height <= 0) return;
  tBrush brush(colour, tBrush::kSolid);
  // The brush is a local object: the reference taken here keeps its count above zero when the
  // painter lets go of it. SetBrush(nullptr) has to come before the end of the scope, or the
  // painter would keep a pointer to a dead brush.
  brush.AddRef();
  painter->SetBrush(&brush);
  painter->FillRect(area);
  painter->SetBrush(nullptr);
}

bool tTableBrowser::OnPaint(tEvent*) {
  const tRect update = tEvent::GetPaintArea();
  tPainter* painter = GetPainter();
  if (!painter) return false;
  // The order is from back to front: lines, titles, rows, and the overlay on top of them.
  PaintGridLines(painter, update);
  if (client_) {
    if (meets(update, titleArea_)) PaintTitles(painter, update);
    if (meets(update, dataArea_)) {
      for (int32_t r = 1; r <= rowCount_; ++r) PaintRow(painter, update, r);
      if (HasPartialRow()) PaintRow(painter, update, rowCount_ + 1);
    }
  }
  PaintOverlay(update);
  ReleasePainter();
  return true;
}

void tTableBrowser::PaintGridLines(tPainter* painter, const tRect& update) {
  const COLORREF colour = browser_colors().gridLines;
  painter->PushClip(update);
  const int32_t bottom = dataArea_.y + dataArea_.height;
  FillArea(painter, {area_.x, area_.y, area_.width, 1}, colour);
  FillArea(painter, {area_.x, titleArea_.y + titleArea_.height, area_.width, 1}, colour);
  FillArea(painter, {area_.x, area_.y, 1, bottom - area_.y}, colour);
  FillArea(painter, {dataArea_.x + dataArea_.width - 1, area_.y, 1, bottom - area_.y}, colour);
  for (int32_t p = firstDrawn_; p <= lastDrawn_ && client_; ++p) {
    tBrowserColumn* column = columns_.At(p);
    // The first drawn column gets no separator on its left, since the frame line stands there or
    // the column is cut off.
    if (p > firstDrawn_) FillArea(painter, {column->area.x - 1, area_.y, 1, bottom - area_.y}, colour);
    if (p == lastDrawn_)
      FillArea(painter, {column->area.x + column->area.width, area_.y, 1, bottom - area_.y}, colour);
  }
  // One line more than there are rows: r = 0 is the line above row 1 and r = rowCount_ the one
  // below the last full row.
  for (int32_t r = 0; r <= rowCount_; ++r)
    FillArea(painter, {dataArea_.x, dataArea_.y + GetPitch() * r, dataArea_.width, 1}, colour);
  FillArea(painter, {dataArea_.x, bottom - 1, dataArea_.width, 1}, colour);
  painter->PopClip();
}

void tTableBrowser::PaintTitles(tPainter* painter, const tRect& update) {
  for (int32_t p = firstDrawn_; p <= lastDrawn_; ++p) PaintTitleCell(painter, update, p);
  tBrowserColumn* last = columns_.At(lastDrawn_);
  const int32_t x = last ? last->area.x + last->area.width + 1 : titleArea_.x;
  const int32_t right = titleArea_.x + titleArea_.width;
  if (right - x >= 2) {
    painter->PushClip(update);
    FillArea(painter, {x, titleArea_.y, right - x, titleArea_.height}, browser_colors().titleBackground);
    painter->PopClip();
  }
}

void tTableBrowser::PaintTitleCell(tPainter* painter, const tRect& update, int32_t position) {
  tBrowserColumn* column = columns_.At(position);
  if (!column || column->area.width == 0) return;
  const tRect cell = intersect(GetTitleCell(position), titleArea_);
  if (cell.width <= 0 || !meets(cell, update)) return;
  painter->PushClip(intersect(cell, update));
  COLORREF background = client_->GetTitleColor(column->field);
  // The client answers -1 when it has no colour of its own for this title.
  if (background == static_cast<COLORREF>(-1)) background = browser_colors().titleBackground;
  FillArea(painter, cell, background);
  tRect textClip = cell;
  if (column->field == client_->GetSortField()) {
    // The sort arrow is 11 pixels wide and ends 6 pixels before the cell's right edge. In a cell
    // 100 wide at x 0 it spans 83 to 94, and the title is cut at 80 so that it does not run into
    // it.
    const int32_t m = cell.x + cell.width - 1 - 5;
    const int32_t t = cell.y + (cell.height - 11) / 2;
    tPen white(0xFFFFFF, PS_SOLID, 1);
    tPen grey(rgb(0x808080), PS_SOLID, 1);
    white.AddRef();
    grey.AddRef();
    if (client_->IsSortDescending()) {
      painter->SetPen(&white);
      painter->DrawLine({m, t + 1}, {m - 5, t + 10});
      painter->SetPen(&grey);
      painter->DrawLine({m, t}, {m - 11, t});
      painter->DrawLine({m - 5, t + 10}, {m - 10, t});
    } else {
      painter->SetPen(&white);
      painter->DrawLine({m - 4, t + 1}, {m, t + 10});
      painter->DrawLine({m, t + 10}, {m - 11, t + 10});
      painter->SetPen(&grey);
      painter->DrawLine({m - 5, t}, {m - 10, t + 10});
    }
    painter->SetPen(nullptr);
    textClip.width = std::max(0, textClip.width - 20);
  }
  painter->PushClip(textClip);
  tFont* font = client_->GetTitleFont(column->field);
  painter->SetFont(font ? font : titleFont_);
  tPen black(0x000000, PS_SOLID, 1);
  black.AddRef();
  painter->SetPen(&black);
  // The text starts from the uncut cell, so a title cut off at the left edge keeps its place
  // instead of sliding into view.
  const tRect titleCell = GetTitleCell(position);
  painter->DrawText(column->title, {titleCell.x + 4, titleCell.y + 3}, false);
  painter->SetPen(nullptr);
  painter->SetFont(nullptr);
  painter->PopClip();
  painter->PopClip();
}

void tTableBrowser::PaintRow(tPainter* painter, const tRect& update, int32_t row) {
  const tRect rowArea = intersect(GetRowArea(row), dataArea_);
  if (!meets(rowArea, update)) return;
  // One pixel on each side is left out, so the cells do not paint over the frame.
  const tRect inner{dataArea_.x + 1, dataArea_.y + 1, dataArea_.width - 2, dataArea_.height - 2};
  painter->PushClip(intersect(inner, update));
  // Row rowCount_ + 1 is the cut-off row, whose record is not in rows_.
  const int32_t record = row <= rowCount_ ? GetRowRecord(row) : PartialRecord();
  for (int32_t p = firstDrawn_; p <= lastDrawn_; ++p) {
    if (record == -1)
      FillArea(painter, GetCellArea(row, p), browser_colors().cell);
    else
      PaintCell(painter, update, row, p, record);
  }
  tBrowserColumn* last = columns_.At(lastDrawn_);
  // The space right of the last column is filled in the row's colour, so the cursor row runs
  // through to the edge.
  const int32_t x = last ? last->area.x + last->area.width + 1 : dataArea_.x + 1;
  const int32_t right = dataArea_.x + dataArea_.width - 1;
  if (right - x > 1) {
    const COLORREF colour =
        row == currentRow_ && record != -1 ? browser_colors().currentRow : browser_colors().cell;
    FillArea(painter, {x, rowArea.y, right - x, rowHeight_}, colour);
  }
  painter->PopClip();
}

void tTableBrowser::PaintCell(tPainter* painter, const tRect& update, int32_t row, int32_t position,
                              int32_t record) {
  tBrowserColumn* column = columns_.At(position);
  if (!column || column->area.width == 0) return;
  const tRect cell = GetCellArea(row, position);
  const tRect cut = intersect(cell, dataArea_);
  if (cut.width <= 0 || !meets(cut, update)) return;
  const bool focused = HasFocus();
  const bool currentCell = row == currentRow_ && position == currentColumn_;
  const tBrowserColors& colours = browser_colors();
  COLORREF background = colours.cell;
  // Without focus the cursor cell looks like the rest of its row; its white text goes with the
  // focused colour and would not be used without it.
  if (currentCell && focused)
    background = colours.currentCellFocused;
  else if (row == currentRow_)
    background = colours.currentRow;
  FillArea(painter, cell, background);
  tPen text(currentCell && focused ? 0xFFFFFF : 0x000000, PS_SOLID, 1);
  text.AddRef();
  painter->SetPen(&text);
  tFont* font = client_->GetCellFont(record, column->field);
  if (!font) font = cellFont_;
  tFont* zoomed = nullptr;
  if (currentCell && focused && main_view() && main_view()->GetZoomBrowserCell() && font->GetLogFont()) {
    LOGFONTA description = *font->GetLogFont();
    // In Windows a negative lfHeight gives the character height, so taking 1 away from -13 makes
    // -14, a slightly larger font.
    description.lfHeight -= 1;
    zoomed = new tFont(description);
    zoomed->AddRef();
    font = zoomed;
  }
  painter->SetFont(font);
  // The text is set in by 5 pixels on the left and 1 on the right: a cell at x 10 with width 100
  // has its text from 15 to 109. The clip is wider than that, but stays within the cell and the
  // data area.
  tRect textArea{cell.x + 1 + 4, cell.y + 1, cell.width - 2 - 4, cell.height - 2};
  painter->PushClip(intersect(tRect{cell.x + 1, cell.y + 1, cell.width - 2, cell.height - 2}, dataArea_));
  client_->DrawCell(record, column->field, textArea, this, this, painter);
  painter->PopClip();
  // The font is taken out of the painter before the zoomed one, which lives for this cell alone,
  // is released.
  painter->SetFont(nullptr);
  painter->SetPen(nullptr);
  if (zoomed) zoomed->Release();
}
