// The table grid's keys, mouse, wheel and scroll bars, its navigation commands and the
// in-cell editing flow.

#include <algorithm>
#include <cstring>

#include "gui/browser/table_browser.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/scroll_bar.h"
#include "platform/text/text_case.h"
#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"

namespace {

// Virtual-key codes; OnKeyDown combines them with modifier bits, as in kControl | kF4.
constexpr uint16_t kF4 = 0x73;
constexpr uint16_t kF6 = 0x75;

// Half-open on both axes, so rectangles that touch share no point: x 100 with width 50 holds 100
// to 149. A zero or negative width or height holds nothing.
bool holds(const tRect& area, tLocation point) {
  return point.x >= area.x && point.x < area.x + area.width && point.y >= area.y &&
         point.y < area.y + area.height;
}

}  // namespace

// ---- editing

bool tTableBrowser::CommitEdit(bool leavingRecord) {
  // True tells the caller that no editor is open any more and that it may move on; without a
  // client or an open editor there is nothing to write.
  if (!client_ || !client_->IsEditingField(this)) return true;
  // A refused value leaves the editor open, and the false stops the caller before it moves the
  // cursor away from that text.
  if (!client_->EndCellEdit(false, leavingRecord)) return false;
  SetFocus();
  return true;
}

// Reopens the editor at the cursor after a move. It does nothing unless this grid is in edit mode,
// so the navigation commands can call it without a test of their own.
void tTableBrowser::ShowCellEditor() {
  if (!client_ || !client_->IsEditing(this)) return;
  GoToColumn(currentColumn_);
  // Without a valid record there is no cell to edit. SetEditingBrowser toggles in the xBase
  // client, and this grid is already the editing browser there, so the call leaves edit mode.
  if (client_->IsValidRecord(GetCurrentRecord()))
    OpenCellEditor();
  else
    client_->SetEditingBrowser(this);
}

void tTableBrowser::OpenCellEditor() {
  tRect cell = GetCellArea(currentRow_, currentColumn_);
  // One pixel wider on both sides, then clipped to the data area. A cell at x 100, width 50
  // becomes 99 to 151; with a data area ending at 130 the editor gets x 99, width 31. The xBase
  // client takes the extra pixels off again in BeginCellEdit.
  cell.x -= 1;
  cell.width += 2;
  const int32_t left = std::max(cell.x, dataArea_.x);
  const int32_t right = std::min(cell.x + cell.width, dataArea_.x + dataArea_.width);
  client_->BeginCellEdit(GetCurrentRecord(), GetCurrentField(),
                         {left, cell.y, std::max(0, right - left), cell.height}, this,
                         static_cast<COLORREF>(-1), 1);
}

void tTableBrowser::InsertRecord() {
  tBrowser::InsertRecord();
  // Runs after the base class has inserted, because FirstEditableColumn asks the client about the
  // current record.
  if (client_ && client_->IsEditing(this)) FirstEditableColumn();
  if (!verticalShown_) UpdateScrollBars();
}

// Mended: a new row started on the first column, often a read-only one (the identifier), whose
// editor took the first keys typed and dropped them.
void tTableBrowser::FirstEditableColumn() {
  // client_ must be set on entry: InsertRecord tests it, and the loop below uses it unchecked.
  if (!CommitEdit(false)) return;
  const int32_t record = GetCurrentRecord();
  int32_t position = 0;
  int32_t numbered = 0;
  for (int32_t candidate = 1; candidate <= GetColumnCount() && position == 0; ++candidate) {
    tBrowserColumn* column = GetColumn(candidate);
    if (column == nullptr || !client_->CanEditCell(record, column->field)) continue;
    // A numbered field is a fallback. With column 1 read-only, 2 numbered and 3 plain the result
    // is 3; without column 3 it is 2; with nothing editable it is 1.
    if (client_->IsNumberedField(column->field)) {
      if (numbered == 0) numbered = candidate;
      continue;
    }
    position = candidate;
  }
  if (position == 0) position = numbered != 0 ? numbered : 1;
  GoToColumn(position);
  ShowCellEditor();
}

void tTableBrowser::DeleteRecord() {
  if ((GetOptions() & kNoDelete) || !client_) return;
  // A value the client refuses must not block the deletion, so the edit is dropped in that case.
  if (!CommitEdit(false)) CancelEdit();
  const int32_t record = GetCurrentRecord();
  if (record != -1) client_->RemoveRecord(record);
  ShowCellEditor();
  if (verticalShown_) UpdateScrollBars();
  InvalidateArea(GetDataArea(), true);
}

bool tTableBrowser::IsSearchKey(uint32_t character) {
  // Characters come as Unicode code points: 0 is a key without one.
  if (character == 0) return false;
  if (is_char_alnum(static_cast<char32_t>(character))) return true;
  // The limit keeps strchr to ASCII: it converts its argument to char, so code point 0x140 would
  // be cut to 0x40 and match '@'. Zero is turned away earlier because strchr would find the
  // string's terminator.
  return character < 0x80 &&
         std::strchr(" @#$%^&*()_-=+\\?/;:{[}].,", static_cast<int>(character)) != nullptr;
}

// ---- navigation

void tTableBrowser::LineUp() {
  // The move may leave the record, so the open cell is written first; a refusal cancels the move.
  if (!client_ || !CommitEdit(true)) return;
  int32_t record = -1;
  // Between the rows the row map gives the neighbour directly. On the first row, or with the
  // cursor off the rows, the client is asked, and -1 from it turns into the first record.
  if (currentRow_ > 1 && currentRow_ <= rowCount_) {
    record = GetRowRecord(currentRow_ - 1);
  } else {
    const int32_t current = GetCurrentRecord();
    record = current == -1 ? -1 : client_->GetPreviousRecord(current, 1);
    if (record == -1) record = client_->GetFirstRecord();
  }
  MoveToRecord(record, true);
  ShowCellEditor();
}

void tTableBrowser::LineDown() {
  if (!client_ || !CommitEdit(true)) return;
  // An empty row below yields -1 and takes the same path as the bottom row: the next record from
  // the client, or else the last one.
  int32_t record = currentRow_ >= 1 && currentRow_ < rowCount_ ? GetRowRecord(currentRow_ + 1) : -1;
  if (record == -1) {
    const int32_t current = GetCurrentRecord();
    record = current == -1 ? -1 : client_->GetNextRecord(current, 1);
    if (record == -1) record = client_->GetLastRecord();
  }
  MoveToRecord(record, false);
  ShowCellEditor();
}

void tTableBrowser::PageUp() {
  if (!client_ || !CommitEdit(true)) return;
  const int32_t current = GetCurrentRecord();
  // One row less than the window, so that pages overlap: 10 rows move 9 records. The max keeps a
  // grid of one row moving by one.
  int32_t record = current == -1 ? -1 : client_->GetPreviousRecord(current, std::max(1, rowCount_ - 1));
  if (record == -1) record = client_->GetFirstRecord();
  MoveToRecord(record, true);
  ShowCellEditor();
}

void tTableBrowser::PageDown() {
  if (!client_ || !CommitEdit(true)) return;
  const int32_t current = GetCurrentRecord();
  int32_t record = current == -1 ? -1 : client_->GetNextRecord(current, std::max(1, rowCount_ - 1));
  if (record == -1) record = client_->GetLastRecord();
  MoveToRecord(record, false);
  ShowCellEditor();
}

void tTableBrowser::FirstRecord() {
  if (!client_ || !CommitEdit(true)) return;
  MoveToRecord(client_->GetFirstRecord(), true);
  ShowCellEditor();
}

void tTableBrowser::LastRecord() {
  if (!client_ || !CommitEdit(true)) return;
  MoveToRecord(client_->GetLastRecord(), false);
  Update();
  ShowCellEditor();
}

void tTableBrowser::ColumnLeft() {
  if (!CommitEdit(false)) return;
  if (currentColumn_ > 1) GoToColumn(currentColumn_ - 1);
  // Runs even if the cursor already stood on column 1: CommitEdit has closed the editor, and it
  // must come back.
  ShowCellEditor();
}

void tTableBrowser::ColumnRight() {
  if (!CommitEdit(false)) return;
  if (currentColumn_ < GetColumnCount()) GoToColumn(currentColumn_ + 1);
  ShowCellEditor();
}

void tTableBrowser::FirstColumn() {
  if (!CommitEdit(false)) return;
  GoToColumn(1);
  ShowCellEditor();
}

void tTableBrowser::LastColumn() {
  if (!CommitEdit(false)) return;
  GoToColumn(GetColumnCount());
  ShowCellEditor();
}

void tTableBrowser::PageLeft() {
  if (!CommitEdit(false)) return;
  if (currentColumn_ > 1) {
    if (firstVisible_ <= 1) {
      GoToColumn(1);
    } else {
      // The cursor keeps its place on the screen: its x is taken before the layout changes, and
      // the column that lands under it becomes the target.
      tBrowserColumn* current = GetColumn(currentColumn_);
      const int32_t x = current ? current->area.x : dataArea_.x + 1;
      // The column just left of the window becomes its last one: with columns 4 to 6 visible, that
      // is column 3.
      AlignLastColumn(firstVisible_ - 1);
      LayoutColumns();
      // Only x matters here; the middle of the data area satisfies ColumnAt's test on y.
      int32_t target = ColumnAt({x, dataArea_.y + dataArea_.height / 2});
      if (target < 1) target = lastVisible_;
      target = FindEnterableColumn(target, GetCurrentRecord(), false);
      SetScrollRange();
      currentColumn_ = -2;  // the columns moved under the cursor: GoToColumn sets it anew
      GoToColumn(target);
      Invalidate(true);
    }
  }
  ShowCellEditor();
}

void tTableBrowser::PageRight() {
  if (!CommitEdit(false)) return;
  if (currentColumn_ < GetColumnCount()) {
    if (lastVisible_ >= GetColumnCount()) {
      GoToColumn(GetColumnCount());
    } else {
      tBrowserColumn* current = GetColumn(currentColumn_);
      const int32_t x = current ? current->area.x : dataArea_.x + 1;
      // The column after the last visible one opens the new window, flush left with no offset:
      // columns 1 to 3 visible give a window that starts at 4.
      firstDrawn_ = firstVisible_ = lastVisible_ + 1;
      leftOffset_ = 0;
      LayoutColumns();
      int32_t target = ColumnAt({x, dataArea_.y + dataArea_.height / 2});
      if (target < 1) target = firstVisible_;
      target = FindEnterableColumn(target, GetCurrentRecord(), true);
      SetScrollRange();
      currentColumn_ = -2;
      GoToColumn(target);
      Invalidate(true);
    }
  }
  ShowCellEditor();
}

// ---- keys

bool tTableBrowser::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  // Keys are swallowed during a drag: a cursor move or a scroll would change the picture under the
  // XOR outline and the positions the drag has stored.
  if (moving_ || resizing_) return true;
  const bool editing = client_ && client_->IsEditing(this);
  bool handled = true;
  // Tab, Enter and Esc typed by the user come as their characters, sent keys as presses: the
  // table reads both, and each key acts once (a press followed by its character never reaches
  // here twice: the window leaves the press to the character). Other characters are no keys of
  // the table; they go on to the type-ahead search.
  switch (key.GetPressCode()) {
    // On the last column these wrap to column 1 of the same row. ColumnRight commits by itself;
    // the wrap has to do so here before GoToColumn.
    case 0x09:
    case 0x27:
      if (currentColumn_ >= GetColumnCount()) {
        if (CommitEdit(false)) {
          GoToColumn(1);
          ShowCellEditor();
        }
      } else {
        ColumnRight();
      }
      break;
    // The low byte is the virtual key and the bits above it are modifiers: 0x109 is Tab with one,
    // 0x25 the plain left arrow.
    case 0x109:
    case 0x25:
      if (currentColumn_ <= 1) {
        if (CommitEdit(false)) {
          GoToColumn(GetColumnCount());
          ShowCellEditor();
        }
      } else {
        ColumnLeft();
      }
      break;
    case 0x0D:
      // In edit mode Enter commits through ColumnRight and opens the next cell; on the last column
      // the same cell opens again.
      if (editing)
        ColumnRight();
      else
        BeginEdit();
      break;
    case 0x1B:
      // Drops the typed text and ends here; outside edit mode Esc belongs to the base class.
      if (editing) {
        CancelEdit();
        SetFocus();
        return true;
      }
      return tBrowser::OnKeyDown(key, event);
    case 0x21:
      PageUp();
      break;
    case 0x22:
      PageDown();
      break;
    case 0x24:
      FirstColumn();
      break;
    case 0x23:
      LastColumn();
      break;
    case 0x26:
      LineUp();
      break;
    case 0x28:
      LineDown();
      break;
    // With the modifier bit Home and End go to the first and last record; plain, they stay in the
    // row.
    case 0x224:
      FirstRecord();
      break;
    case 0x223:
      LastRecord();
      break;
    case 0x225:
    case 0x425:
      PageLeft();
      break;
    case 0x227:
    case 0x427:
      PageRight();
      break;
    case tKeyStroke::kControl | kF4:
    case tKeyStroke::kControl | kF6:
    case tKeyStroke::kControl | tKeyStroke::kShift | kF6: {
      // Typed into the cell editor, these reach the table from the editor's own view, never
      // through the message loop that takes them for the frame's MDI children: they are offered
      // to the frame here as if typed on the table. The window's close ends the edit as it does
      // for a close from its menu.
      MSG message{};
      message.hwnd = GetHandle();
      message.message = WM_KEYDOWN;
      // WM_KEYDOWN carries the bare virtual key, so the modifier bits are cut off.
      message.wParam = static_cast<WPARAM>(key.GetPressCode() & 0xFF);
      message.lParam = 1;
      handled = tGUI::Get().TranslateMDIKeys(message);
      break;
    }
    default:
      handled = false;
  }
  // Type-ahead runs outside edit mode only, and the key then counts as handled whatever the search
  // found.
  if (IsSearchKey(key.GetChar()) && client_ && !client_->IsEditing(this)) {
    client_->SearchByTyping(key.GetChar(), GetCurrentRecord(), GetCurrentField(), this);
    handled = true;
  }
  return handled ? true : tBrowser::OnKeyDown(key, event);
}

// ---- scroll bars and wheel

bool tTableBrowser::OnScroll(tEvent* event) {
  const int32_t code = event->GetScrollCode();
  // The thumb position is the high word of wParam, so it reaches 65535 at most.
  const int32_t position = static_cast<int32_t>((static_cast<uintptr_t>(event->wParam) >> 16) & 0xFFFF);
  switch (code) {
    case SB_LINEUP:
      LineUp();
      break;
    case SB_LINEDOWN:
      LineDown();
      break;
    case SB_PAGEUP:
      PageUp();
      break;
    case SB_PAGEDOWN:
      PageDown();
      break;
    // The thumb acts when it is let go: SB_THUMBTRACK falls to the default case, so the grid does
    // not follow during the drag.
    case SB_THUMBPOSITION: {
      if (!client_ || !CommitEdit(true)) break;
      const int32_t record = client_->GetRecordAtScroll(position);
      const int32_t present = GetScrollBar(true) ? GetScrollBar(true)->GetPosition() : 0;
      // The flag is the direction, as in LineUp and LineDown: a position below the bar's present
      // one is a move towards the start. With -1 the cursor stays, and the editor still comes
      // back.
      if (record != -1) MoveToRecord(record, position < present);
      ShowCellEditor();
      break;
    }
    // The horizontal bar's codes are shifted by 9, past the highest SB code, 8. SB_LINELEFT and
    // SB_LINEUP are both 0, so the shift keeps them apart: 9 against 0.
    case 9 + SB_LINELEFT:
      ColumnLeft();
      break;
    case 9 + SB_LINERIGHT:
      ColumnRight();
      break;
    case 9 + SB_PAGELEFT:
      PageLeft();
      break;
    case 9 + SB_PAGERIGHT:
      PageRight();
      break;
    case 9 + SB_THUMBPOSITION: {
      const int32_t column = ColumnAtScroll(position);
      // The edit is committed only if the thumb names another column; letting it go within the
      // same one leaves the editor untouched.
      if (column >= 1 && column != currentColumn_ && CommitEdit(false)) {
        GoToColumn(column);
        ShowCellEditor();
      }
      break;
    }
    default:
      break;
  }
  return true;
}

bool tTableBrowser::OnMouseWheel(tEvent* event) {
  const int32_t steps = event->GetWheelSteps();
  const bool shift = (event->wParam & 0x4) != 0;
  // Each step is a whole navigation command with its own commit: -3 without Shift (0x4, MK_SHIFT)
  // runs LineDown three times.
  for (int32_t i = 0; i < std::abs(steps); ++i) {
    if (steps < 0)
      shift ? ColumnLeft() : LineDown();
    else
      shift ? ColumnRight() : LineUp();
  }
  return true;
}

// ---- hit zones

int32_t tTableBrowser::ResizeZone(tLocation point) {
  // Reaches from the titles to the bottom of the data, and 3 pixels past the right so that an edge
  // at the border can be gripped from outside.
  const tRect box{titleArea_.x, titleArea_.y, std::max(titleArea_.width, dataArea_.width) + 3,
                  dataArea_.y + dataArea_.height - titleArea_.y};
  if (!holds(box, point)) return 0;
  for (int32_t p = firstDrawn_; p <= lastDrawn_; ++p) {
    tBrowserColumn* column = GetColumn(p);
    const int32_t edge = std::min(column->area.x + column->area.width, dataArea_.x + dataArea_.width);
    // Five pixels around the edge: for an edge at 200, x 198 to 202. Where two bands overlap the
    // left column wins, since the loop runs left to right.
    if (edge - 2 <= point.x && point.x < edge + 3) return p;
  }
  return 0;
}

int32_t tTableBrowser::MoveZone(tLocation point) {
  if (!holds(titleArea_, point)) return 0;
  for (int32_t p = firstDrawn_; p <= lastDrawn_; ++p) {
    const tRect cell = GetTitleCell(p);
    if (!holds(cell, point)) continue;
    // Ten pixels near either end of the title: for x 100, width 80 these are 100 to 109 and 169 to
    // 178. A press between them sorts instead, see OnMouseDown.
    if ((point.x >= cell.x && point.x <= cell.x + 9) ||
        (point.x >= cell.x + cell.width - 11 && point.x <= cell.x + cell.width - 2))
      return p;
  }
  return 0;
}

int32_t tTableBrowser::ColumnAt(tLocation point) {
  if (point.y < dataArea_.y || point.y >= dataArea_.y + dataArea_.height) return 0;
  // Goes over the drawn columns, not just the fully visible ones. Positions count from 1, which
  // leaves 0 free to mean none.
  for (int32_t p = firstDrawn_; p <= lastDrawn_; ++p) {
    tBrowserColumn* column = GetColumn(p);
    if (point.x >= column->area.x && point.x < column->area.x + column->area.width) return p;
  }
  return 0;
}

int32_t tTableBrowser::RowAt(tLocation point) const {
  for (int32_t r = 1; r <= rowCount_; ++r)
    if (holds(GetRowArea(r), point)) return r;
  return 0;
}

tMouseCursor* tTableBrowser::GetCursor() {
  if (client_ && client_->IsEditing(this)) return nullptr;
  // A running drag keeps its cursor wherever the mouse goes. Before one, the zones are asked in
  // the same order as in OnMouseDown, so the cursor announces what a press will do.
  if (resizing_) return resizeCursor_;
  if (moving_) return moveCursor_;
  tLocation point;
  POINT screen{};
  GetCursorPos(&screen);
  ScreenToClient(GetHandle(), &screen);
  point = {screen.x, screen.y};
  if (ResizeZone(point)) return resizeCursor_;
  if (MoveZone(point)) return moveCursor_;
  return nullptr;
}

// ---- dragging

tRect tTableBrowser::DragBox() const {
  return {titleArea_.x, titleArea_.y, std::max(titleArea_.width, dataArea_.width),
          dataArea_.y + dataArea_.height - titleArea_.y};
}

// Drawing with XOR a second time at the same place erases the outline. dragRect_ may therefore
// change only between an erasing call and the next drawing one.
void tTableBrowser::DrawDragRect() {
  tPainter* painter = GetPainter();
  if (!painter) return;
  if (!xorPen_) {
    xorPen_ = new tPen(0xFFFFFF, PS_DASH, 1);
    xorPen_->AddRef();
  }
  painter->PushClip(DragBox());
  const int rop = painter->GetRasterOp();
  painter->SetRasterOp(R2_XORPEN);
  painter->SetPen(xorPen_);
  painter->SetBrush(nullptr);
  const tRect& r = dragRect_;
  // The corners lie on the last pixels inside the rectangle, hence the - 1; the fifth point
  // repeats the first to close the line.
  const tLocation corners[] = {{r.x, r.y},
                               {r.x + r.width - 1, r.y},
                               {r.x + r.width - 1, r.y + r.height - 1},
                               {r.x, r.y + r.height - 1},
                               {r.x, r.y}};
  painter->DrawPolyline(corners, 5);
  painter->SetPen(nullptr);
  painter->SetRasterOp(rop);
  painter->PopClip();
  ReleasePainter();
}

void tTableBrowser::BeginMove(int32_t position) {
  if (client_ && client_->IsEditing(this)) return;
  const tRect cell = GetTitleCell(position);
  dragRect_ = {cell.x, cell.y, cell.width, dataArea_.y + dataArea_.height - cell.y};
  DrawDragRect();
  moving_ = true;
  SetCapture(true, false);
  moveSource_ = moveTarget_ = position;
}

void tTableBrowser::BeginResize(int32_t position) {
  if (client_ && client_->IsEditing(this)) return;
  tBrowserColumn* column = GetColumn(position);
  const int32_t left = std::max(column->area.x, dataArea_.x);
  const int32_t right = std::min(column->area.x + column->area.width, dataArea_.x + dataArea_.width);
  dragRect_ = {left, titleArea_.y, right - left, dataArea_.y + dataArea_.height - titleArea_.y};
  // OnMouseUp compares with this edge to tell a resize from a plain click.
  resizeStartEdge_ = right;
  DrawDragRect();
  resizing_ = true;
  SetCapture(true, false);
  resizeColumn_ = position;
}

void tTableBrowser::EndDrag() {
  // Erases the outline while the pen still exists; after the release DrawDragRect would make a new
  // one. dragRect_ keeps its last value, which OnMouseUp reads.
  DrawDragRect();
  moving_ = resizing_ = false;
  SetCapture(false, false);
  if (xorPen_) {
    xorPen_->Release();
    xorPen_ = nullptr;
  }
}

bool tTableBrowser::OnMouseDown(tEvent* event) {
  if (event->GetMouseButton() != 1 || !client_) return false;
  // Pending painting is done before an outline appears; a repaint between two XOR drawings would
  // make the erasing one leave a line.
  Update();
  const tLocation point = event->GetPoint();
  if (const int32_t column = ResizeZone(point)) {
    tBrowserColumn* c = GetColumn(column);
    // Where in the band the edge was gripped, from -2 to 2, so that it does not jump on the first
    // move. With the edge at 200 and a press at 198 it is -2, and a mouse at 250 puts the edge at
    // 252.
    resizeGrab_ = point.x - std::min(c->area.x + c->area.width, dataArea_.x + dataArea_.width);
    SetFocus();
    BeginResize(column);
    return true;
  }
  if (const int32_t column = MoveZone(point)) {
    lastMouse_ = point;
    SetFocus();
    BeginMove(column);
    return true;
  }
  if (holds(titleArea_, point)) {
    for (int32_t p = firstDrawn_; p <= lastDrawn_; ++p)
      if (holds(GetTitleCell(p), point)) {
        client_->SortOnField(GetColumn(p)->field, this);
        break;
      }
    return true;
  }
  if (!holds(dataArea_, point)) return false;
  const int32_t row = RowAt(point);
  const int32_t column = ColumnAt(point);
  const int32_t lastRow = std::max(1, LastRecordRow());
  const int32_t record = row >= 1 ? GetRowRecord(row) : -1;
  // The commit stands last, so a click that cannot land in a cell does not end the open edit.
  if (row >= 1 && row <= lastRow && column >= 1 && record != -1 &&
      CanEnterCell(GetColumn(column)->field, record) && CommitEdit(record != GetCurrentRecord())) {
    int32_t targetRow = row;
    // The commit may have put other records on the rows. The clicked record is then shown again
    // and its new row used; if it is no longer valid, the current record takes its place.
    if (GetRowRecord(row) != record) {
      ShowRecord(client_->IsValidRecord(record) ? record : GetCurrentRecord());
      targetRow = currentRow_;
    }
    if (targetRow != currentRow_ || column != currentColumn_) {
      // Must come while currentRow_ still names the old row; the call after the change covers the
      // new one.
      RepaintCursorRow();
      const bool scrolled = !IsCellVisible(targetRow, column);
      if (scrolled) ScrollToColumn(column);
      currentRow_ = targetRow;
      SetVerticalThumb();
      SetCurrentColumn(column);
      if (HasFocus()) {
        if (scrolled) Update();
        RepaintCursorRow();
      } else {
        SetFocus();
      }
    } else if (!HasFocus()) {
      SetFocus();
    }
    ShowCellEditor();
    return true;
  }
  SetFocus();
  return false;
}

bool tTableBrowser::OnDoubleClick(tEvent* event) {
  if (!client_ || client_->IsEditing(this) || event->GetMouseButton() != 1) return false;
  const tLocation point = event->GetPoint();
  const int32_t row = RowAt(point);
  if (ColumnAt(point) < 1 || row < 1 || GetRowRecord(row) == -1) return false;
  if (client_->IsCellMarked(GetCurrentRecord(), GetCurrentField())) return false;
  BeginEdit();
  return true;
}

bool tTableBrowser::OnMouseDrag(tEvent* event) {
  const tLocation point = event->GetPoint();
  if (moving_) {
    const int32_t count = GetColumnCount();
    const bool left = point.x < dataArea_.x;
    const bool right = point.x >= dataArea_.x + dataArea_.width;
    if ((left && moveTarget_ == 1) || (right && moveTarget_ == count)) return true;
    if (left || right) {
      const int32_t dx = point.x - lastMouse_.x, dy = point.y - lastMouse_.y;
      // Outside the data area a mouse move shifts the target by one column, but jitter does not
      // count: a move of (2, 0) gives 4 and is ignored, (2, 1) gives 5 and scrolls.
      if (dx * dx + dy * dy < 5) return true;
      // Erased before the columns scroll, and Update finishes the repaint before the outline is
      // drawn at its new place.
      DrawDragRect();
      moveTarget_ += left ? -1 : 1;
      EnsureColumnVisible(moveTarget_);
      Invalidate(true);
      Update();
    } else {
      if (point.x == dragRect_.x) return true;
      const int32_t target = ColumnAt({point.x, dataArea_.y + dataArea_.height / 2});
      if (target < 1 || target == moveTarget_) {
        lastMouse_ = point;
        return true;
      }
      DrawDragRect();
      moveTarget_ = target;
      if (IsCellVisible(currentRow_, moveTarget_)) {
        SetCurrentColumn(moveTarget_);
      } else {
        GoToColumn(moveTarget_);
        Update();
      }
    }
    const tRect cell = GetTitleCell(moveTarget_);
    dragRect_ = {cell.x, cell.y, cell.width, dataArea_.y + dataArea_.height - cell.y};
    DrawDragRect();
    lastMouse_ = point;
    return true;
  }
  if (resizing_) {
    // The edge follows the mouse less the grip, stays inside the data area and is then capped by
    // largestWidth: with left 100 and largest 150 it stops at 250.
    int32_t edge = std::clamp(point.x - resizeGrab_, dragRect_.x, dataArea_.x + dataArea_.width - 1);
    tBrowserColumn* column = GetColumn(resizeColumn_);
    edge = std::min(edge, dragRect_.x + column->largestWidth);
    if (edge == dragRect_.x + dragRect_.width) return true;
    DrawDragRect();
    dragRect_.width = edge - dragRect_.x;
    DrawDragRect();
    return true;
  }
  return false;
}

bool tTableBrowser::OnMouseUp(tEvent*) {
  if (moving_) {
    EndDrag();
    if (moveTarget_ != moveSource_) {
      // Moving column 2 of A B C D E to 4: detached and appended it gives A C D E B, and one swap
      // of 5 and 4 gives A C D B E. Release comes after Add, so the list holds the column again
      // before this reference goes.
      tBrowserColumn* column = columns_.Detach(moveSource_);
      columns_.Add(column);
      column->Release();
      // Add appended it; walk it back to the target.
      for (int32_t p = GetColumnCount(); p > moveTarget_; --p) columns_.Swap(p, p - 1);
      LayoutColumns();
      PlaceCursorColumn(moveTarget_);
      Invalidate(true);
    }
    return true;
  }
  if (resizing_) {
    EndDrag();
    if (dragRect_.x + dragRect_.width == resizeStartEdge_) return true;
    tBrowserColumn* column = GetColumn(resizeColumn_);
    const int32_t width = dragRect_.width;  // the rectangle spans the column up to its new edge
    // Dragged below its smallest width, the column is hidden instead of narrowed.
    if (width < column->smallestWidth) {
      HideField(column->field);
      return true;
    }
    column->area.width = width;
    // A column partly scrolled off the left becomes the first visible one, so that its new width
    // shows from its start.
    if (resizeColumn_ < firstVisible_) {
      firstDrawn_ = firstVisible_ = resizeColumn_;
      leftOffset_ = 0;
    }
    LayoutColumns();
    UpdateScrollBars();
    SetScrollRange();
    SetCurrentColumn(resizeColumn_);
    Invalidate(true);
    return true;
  }
  return false;
}
