// CSourceView: caret, selection, mouse, scrolling and the document's change notices.

#include <algorithm>
#include <cctype>

#include "editor/source_view.h"
#include "platform/win32/caret.h"
#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"

namespace {

// GetKeyState sets the high bit (0x8000) while the key is held, as of the message being handled.
bool shift_down() {
  return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// Without a window the rectangle is all zeros, so callers see an empty client area.
RECT client_of(HWND window) {
  RECT client{};
  if (window != nullptr) GetClientRect(window, &client);
  return client;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Caret

void CSourceView::SetCaret(int column, int line) {
  // Only the line has an upper limit. The column may lie past the line's end, as virtual columns
  // need. With no document or no lines, count is 0 and the line is kept as given.
  const int count = doc_ != nullptr ? doc_->GetLineCount() : 0;
  caret_.column = std::max(0, column);
  caret_.line = std::max(0, line);
  if (count > 0 && caret_.line >= count) caret_.line = count - 1;
}

void CSourceView::OnSetFocus() {
  hasFocus_ = 1;
  // The document may have shrunk while another window had the focus, so the caret and selection
  // are fitted to its present end before the caret is drawn.
  if (doc_ != nullptr && doc_->GetLineCount() > 0) {
    const int count = doc_->GetLineCount();
    const CSourcePos end{doc_->GetLineLength(count - 1), count - 1};
    if (caret_.line >= count) SetCaret(end.column, end.line);
    if (HasSelection()) {
      if (end <= selStart_)
        ClearSelection();
      else if (end < selEnd_)
        ExtendSelection(end.column, end.line);
    }
  }
  // The system caret is created on focus and destroyed on losing it. It starts out hidden, so
  // leaving out ShowCaret is enough to keep it unseen under the fixed margin.
  CreateCaret(window_, nullptr, caretWidth_, caretHeight_);
  const POINT point = GetCaretPoint();
  SetCaretPos(point.x, point.y);
  if (!caretInMargin_) ShowCaret(window_);
}

void CSourceView::OnKillFocus() {
  hasFocus_ = 0;
  DestroyCaret();
}

void CSourceView::MoveCaret(int column, int line, bool noExtend) {
  SetCaret(column, line);
  // Shift or a drag stretches the selection from the anchor. When the caret comes back to the
  // anchor, the selection is dropped instead: with the anchor at column 4, Shift+Right selects 4
  // to 5, and Shift+Left then clears it.
  if ((shift_down() || dragging_) && !(caret_ == anchor_) && !noExtend) {
    ExtendSelection(caret_.column, caret_.line);
    EnsureCaretVisible();
    return;
  }
  if (HasSelection()) ClearSelection();
  anchor_ = caret_;
  selStart_ = caret_;
  EnsureCaretVisible();
}

void CSourceView::MoveCaretBy(int columns, int lines, bool keepDisplayColumn) {
  CSourcePos target = caret_;
  // A vertical move keeps the display column, not the byte column, and ignores the columns
  // argument. With tabs of 4, a caret just after a leading tab is at display column 4, so on a
  // line of plain ASCII letters it lands at column 4.
  if (lines != 0 && keepDisplayColumn) {
    const int display = CharToDisplay(caret_.column, caret_.line);
    target.line = std::max(0, caret_.line + lines);
    if (doc_ != nullptr && target.line >= doc_->GetLineCount()) target.line = doc_->GetLineCount() - 1;
    target.column = DisplayToChar(display, target.line);
  } else {
    target.column = std::max(0, caret_.column + columns);
    target.line = std::max(0, caret_.line + lines);
  }
  MoveCaret(target.column, target.line, false);
}

void CSourceView::EnsureCaretVisible() {
  // The divisions below need measured fonts, so nothing happens until both sizes are known.
  if (window_ == nullptr || charWidth_ == 0 || lineHeight_ == 0) return;
  const POINT point = GetCaretPoint();
  const RECT client = client_of(window_);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const int leftLimit = HasOption(SV_SHOW_MARGIN) && HasOption(SV_FIXED_MARGIN) ? MarginPixels() : 0;
  int h = 0;
  int v = 0;
  GetScrollPos(&h, &v);
  // Scrolling sideways overshoots by about five columns, so that typing does not scroll at every
  // character. With 8-pixel characters and a width of 400, a caret at x 396 gives 396 + 40 - 400 =
  // 36 pixels, or 4 columns.
  int shiftX = 0;
  if (point.x < leftLimit)
    shiftX = std::min(static_cast<int>(point.x) - leftLimit, -5 * charWidth_);
  else if (point.x > width - charWidth_)
    shiftX = point.x + 5 * charWidth_ - width;
  // A caret at the line's start brings the view fully back to the left.
  if (caret_.column == 0 && h != 0) shiftX = -h * charWidth_;
  int shiftY = 0;
  if (point.y < 0)
    shiftY = point.y;
  else if (point.y > height - lineHeight_)
    shiftY = point.y + 2 * lineHeight_ - height;
  shiftY /= lineHeight_;
  int newH = std::max(0, h + shiftX / charWidth_);
  const int newV = std::max(0, v + shiftY);
  if (newH == h && newV == v) {
    if (hasFocus_) SetCaretPos(point.x, point.y);
    return;
  }
  // A horizontal scroll that would stop within the first few columns goes all the way to 0, so the
  // margin is not left partly scrolled off.
  if (newH < marginWidth_ && newH != h && HasOption(SV_SHOW_MARGIN)) newH = 0;
  // HideCaret calls add up, and each needs its own ShowCaret. The pair here may nest with those in
  // ScrollContent and UpdateCaretInMargin, so a caret hidden for the margin stays hidden.
  if (hasFocus_) HideCaret(window_);
  ScrollTo(newH, newV);
  if (hasFocus_) {
    const POINT moved = GetCaretPoint();
    SetCaretPos(moved.x, moved.y);
    ShowCaret(window_);
  }
}

// Text scrolls beneath a fixed margin, so a caret there must not show. The caretInMargin_ flag
// allows one HideCaret on entering and one ShowCaret on leaving; repeating either would upset the
// system's hide count.
void CSourceView::UpdateCaretInMargin() {
  if (!hasFocus_ || !HasOption(SV_SHOW_MARGIN) || !HasOption(SV_FIXED_MARGIN)) return;
  const POINT point = GetCaretPoint();
  SetCaretPos(point.x, point.y);
  if (caretInMargin_ && point.x >= MarginPixels()) {
    ShowCaret(window_);
    caretInMargin_ = 0;
  } else if (!caretInMargin_ && point.x < MarginPixels()) {
    HideCaret(window_);
    caretInMargin_ = 1;
  }
}

// ---------------------------------------------------------------------------------------------
// Selection

void CSourceView::InvalidateRows(int first, int last) {
  if (window_ == nullptr || lineHeight_ == 0) return;
  int h = 0;
  int v = 0;
  GetScrollPos(&h, &v);
  const RECT client = client_of(window_);
  const int left = HasOption(SV_SHOW_MARGIN) && HasOption(SV_FIXED_MARGIN) ? MarginPixels() : 0;
  const int top = std::max(0, (std::min(first, last) - v) * lineHeight_);
  const int bottom = std::min(static_cast<int>(client.bottom), (std::max(first, last) - v + 1) * lineHeight_);
  if (bottom <= top) return;
  RECT rows{left, top, client.right, bottom};
  InvalidateRect(window_, &rows, FALSE);
}

// Sets the range between the fixed anchor and the given position, swapping them when the position
// comes first, which keeps start before end. The caret is not moved; callers do that themselves.
void CSourceView::ExtendSelection(int column, int line) {
  const CSourcePos to{std::max(0, column), std::max(0, line)};
  const CSourcePos oldStart = selStart_;
  const CSourcePos oldEnd = selEnd_;
  const bool had = HasSelection();
  if (anchor_ < to) {
    selStart_ = anchor_;
    selEnd_ = to;
  } else {
    selStart_ = to;
    selEnd_ = anchor_;
  }
  if (!had) {
    InvalidateRows(selStart_.line, selEnd_.line);
  } else if (columnBlock_) {
    InvalidateRows(std::min(oldStart.line, selStart_.line), std::max(oldEnd.line, selEnd_.line));
  } else {
    if (!(oldStart == selStart_)) InvalidateRows(oldStart.line, selStart_.line);
    if (!(oldEnd == selEnd_)) InvalidateRows(oldEnd.line, selEnd_.line);
  }
  if (window_ != nullptr) UpdateWindow(window_);
}

// Also leaves column-block mode, so a caller that wants a block must set it after this call. The
// anchor and selection start keep their old values until the caller resets them, as MoveCaret
// does.
void CSourceView::ClearSelection() {
  selEnd_ = {-1, -1};
  columnBlock_ = 0;
  if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

bool CSourceView::IsInSelection(CSourcePos pos, CSourcePos start, CSourcePos end, bool columnBlock) const {
  if (pos.line < start.line || pos.line > end.line) return false;
  if (columnBlock) {
    const int display = CharToDisplay(pos.column, pos.line);
    const int first = CharToDisplay(start.column, start.line);
    const int second = CharToDisplay(end.column, end.line);
    return display >= std::min(first, second) && display < std::max(first, second);
  }
  if (pos.line == start.line && pos.column < start.column) return false;
  // The end position itself is outside the selection.
  if (pos.line == end.line && pos.column >= end.column) return false;
  return true;
}

void CSourceView::SelectWord() {
  if (doc_ == nullptr || caret_.line >= doc_->GetLineCount()) return;
  const char* text = LineText(caret_.line);
  const int length = LineLength(caret_.line);
  // On white space or past the line's end nothing is selected and the state stays as it was.
  if (caret_.column >= length || std::isspace(static_cast<unsigned char>(text[caret_.column]))) return;
  const unsigned char byte = static_cast<unsigned char>(text[caret_.column]);
  // Bytes of UTF-8 characters beyond ASCII count as word characters, so a word is never split
  // inside a character.
  auto word = [&](int at) {
    const unsigned char ch = static_cast<unsigned char>(text[at]);
    return IsWordChar(ch) || ch >= 0x80;
  };
  if (word(caret_.column)) {
    int start = caret_.column;
    while (start > 0 && word(start - 1)) --start;
    int end = caret_.column;
    while (end < length && word(end)) ++end;
    anchor_ = {start, caret_.line};
    // SetCaret is used because MoveCaret would, without Shift, clear the selection and move the
    // anchor. In "foo bar" with the caret at column 1, the anchor goes to 0 and the caret to 3.
    SetCaret(end, caret_.line);
    ExtendSelection(end, caret_.line);
  } else {
    (void)byte;
    anchor_ = caret_;
    ExtendSelection(caret_.column + CharLength(caret_.line, caret_.column), caret_.line);
  }
  EnsureCaretVisible();
}

// ---------------------------------------------------------------------------------------------
// Mouse

CSourcePos CSourceView::ClickPosition(int x, int y, bool halfShift) const {
  // The half-character shift picks the nearest gap between characters: with 8-pixel characters, a
  // click 5 pixels into one counts as 9 and lands after it. Without the shift, the result is the
  // character under the pointer, as a hit test needs.
  const CSourcePos display = PointToDisplay(x + (halfShift ? charWidth_ / 2 : 0), y);
  int line = display.line;
  if (doc_ != nullptr && doc_->GetLineCount() > 0) line = std::min(line, doc_->GetLineCount() - 1);
  return {DisplayToChar(display.column, line), line};
}

void CSourceView::OnLButtonDown(WPARAM, int x, int y) {
  const CSourcePos position = ClickPosition(x, y, true);
  if (x < GetMarginWidth()) {
    lineSelectDrag_ = 1;
    if (HasSelection()) ClearSelection();
    // A whole line runs from its start to the start of the next. On the last line the selection
    // end therefore lies one line past the document, while SetCaret holds the caret on the last
    // line.
    anchor_ = {0, position.line};
    ExtendSelection(0, position.line + 1);
    SetCaret(0, position.line + 1);
  } else {
    lineSelectDrag_ = 0;
    columnBlock_ = 0;
    MoveCaret(position.column, position.line, false);
    // Alt starts a column block. The flag is set after MoveCaret, since clearing the old selection
    // there would reset it.
    columnBlock_ = (GetKeyState(VK_MENU) & 0x8000) != 0 ? 1 : 0;
  }
  // Capture keeps mouse messages coming when the pointer leaves the window. dragging_ is set only
  // after MoveCaret above, so a plain click starts a new anchor instead of extending.
  SetCapture(window_);
  dragging_ = 1;
  dragTimer_ = SetTimer(window_, kDragTimer, kDragInterval, nullptr);
  UpdateCaretInMargin();
}

void CSourceView::OnMouseMove(WPARAM, int x, int y) {
  const char* cursor = IDC_IBEAM;
  if (x < GetMarginWidth()) {
    cursor = IDC_ARROW;
  } else {
    // Once the pointer leaves the margin, a line drag turns into an ordinary character drag for
    // good.
    lineSelectDrag_ = 0;
    if (HasSelection() && !dragging_ &&
        IsInSelection(ClickPosition(x, y, false), selStart_, selEnd_, columnBlock_))
      cursor = IDC_ARROW;
  }
  SetCursor(LoadCursorA(nullptr, cursor));
  if (!dragging_) return;
  const RECT client = client_of(window_);
  // Points outside the window are left to OnTimer, which scrolls at a steady rate even if the
  // mouse is still.
  if (x < client.left || x >= client.right || y < client.top || y >= client.bottom) return;
  CSourcePos position = ClickPosition(x, y, true);
  if (lineSelectDrag_) position = {0, position.line + 1};
  const CSourcePos before = caret_;
  MoveCaret(position.column, position.line, false);
  // During a drag, MoveCaret leaves no selection only when the caret is back on the anchor. An
  // empty one is put back here, because OnTimer acts only while a selection exists.
  if (!HasSelection() && !(caret_ == before)) ExtendSelection(caret_.column, caret_.line);
}

void CSourceView::OnTimer() {
  if (!HasSelection() || window_ == nullptr) return;
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window_, &point);
  const RECT client = client_of(window_);
  if (point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom)
    return;
  // Outside the window the point converts to lines and columns beyond the visible ones, so the
  // farther the mouse is, the farther the caret goes and the faster the text scrolls.
  const CSourcePos display = PointToDisplay(point.x, point.y);
  int line = display.line;
  if (doc_ != nullptr && doc_->GetLineCount() > 0) line = std::min(line, doc_->GetLineCount() - 1);
  MoveCaret(DisplayToChar(display.column, line), line, false);
}

void CSourceView::OnLButtonUp() {
  // Clearing dragging_ matters beyond the capture: while it is set, MoveCaret extends the
  // selection even without Shift.
  if (dragging_) {
    ReleaseCapture();
    dragging_ = 0;
  }
  if (dragTimer_ != 0) {
    KillTimer(window_, dragTimer_);
    dragTimer_ = 0;
  }
}

void CSourceView::OnDoubleClick(WPARAM, int x, int) {
  if (x < GetMarginWidth()) {
    ClearSelection();
    return;
  }
  SelectWord();
  // The hook gets the caret column, which is the word's end, or the character's start when a lone
  // symbol was picked. The length is in bytes.
  if (HasSelection())
    OnWordSelected(caret_.line, LineText(caret_.line), caret_.column, selEnd_.column - selStart_.column);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void CSourceView::GetScrollPos(int* horizontal, int* vertical) const {
  // The window's scroll bars are the only store of the scroll position, counted in columns and
  // lines. The :: prefix reaches the Win32 function instead of this method.
  if (horizontal != nullptr) *horizontal = window_ != nullptr ? ::GetScrollPos(window_, SB_HORZ) : 0;
  if (vertical != nullptr) *vertical = window_ != nullptr ? ::GetScrollPos(window_, SB_VERT) : 0;
}

void CSourceView::UpdateScrollBars() {
  // Showing or changing a scroll bar can resize the client area and send WM_SIZE before this call
  // ends; the flag makes a nested call return at once.
  if (updatingScrollBars_ || window_ == nullptr || doc_ == nullptr || charWidth_ == 0 || lineHeight_ == 0)
    return;
  updatingScrollBars_ = 1;
  ShowScrollBar(window_, SB_BOTH, TRUE);
  const RECT client = client_of(window_);
  visibleColumns_ = (client.right - client.left) / charWidth_ - 1;
  visibleLines_ = (client.bottom - client.top) / lineHeight_ - 1;
  // The width assumes the worst case, a longest line made up of tabs. Windows limits a position to
  // nMax - nPage + 1, so 100 lines with 29 visible give a maximum of 127 and a last position of
  // 99, which puts the last line at the top.
  const int maxH = std::max(0, tabWidth_ * doc_->GetMaxLineLength() + visibleColumns_ - 2);
  const int maxV = std::max(0, doc_->GetLineCount() + visibleLines_ - 2);
  int oldH = 0;
  int oldV = 0;
  GetScrollPos(&oldH, &oldV);
  for (int bar : {SB_HORZ, SB_VERT}) {
    const int maximum = bar == SB_HORZ ? maxH : maxV;
    const int page = std::max(0, bar == SB_HORZ ? visibleColumns_ : visibleLines_);
    const int position = bar == SB_HORZ ? oldH : oldV;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | (position > maximum ? SIF_POS : 0);
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = static_cast<UINT>(page);
    info.nPos = maximum;
    SetScrollInfo(window_, bar, &info, TRUE);
    // SetScrollInfo hides a bar whose page covers its range, so it is shown again to keep the
    // client size steady.
    if (page >= maximum) ShowScrollBar(window_, bar, TRUE);
  }
  const int dx = std::max(0, (oldH - maxH) * charWidth_);
  const int dy = std::max(0, (oldV - maxV) * lineHeight_);
  if (dx != 0 || dy != 0) {
    ScrollContent(-dx, -dy);
    if (dx != 0) UpdateCaretInMargin();
  }
  updatingScrollBars_ = 0;
}

void CSourceView::ScrollTo(int horizontal, int vertical) {
  if (window_ == nullptr || doc_ == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE;
  GetScrollInfo(window_, SB_HORZ, &info);
  const int h = std::clamp(horizontal, 0, std::max(0, info.nMax));
  const int v = std::clamp(vertical, 0, std::max(0, doc_->GetLineCount() - 1));
  int oldH = 0;
  int oldV = 0;
  GetScrollPos(&oldH, &oldV);
  // The bars are set before the pixels move, because ScrollContent repaints at once and the scroll
  // position is read from the bars.
  if (h != oldH) SetScrollPos(window_, SB_HORZ, h, TRUE);
  if (v != oldV) SetScrollPos(window_, SB_VERT, v, TRUE);
  if (h != oldH || v != oldV) ScrollContent((h - oldH) * charWidth_, (v - oldV) * lineHeight_);
  UpdateCaretInMargin();
}

// Positive distances move the view right and down, so the pixels move the opposite way.
void CSourceView::ScrollContent(int dx, int dy) {
  if (window_ == nullptr) return;
  if (hasFocus_) HideCaret(window_);
  const RECT client = client_of(window_);
  if (HasOption(SV_SHOW_MARGIN) && HasOption(SV_FIXED_MARGIN)) {
    RECT area{MarginPixels(), client.top, client.right, client.bottom};
    ScrollWindow(window_, -dx, -dy, &area, &area);
    // A fixed margin is left out of the pixel scroll, so after a vertical move it is repainted
    // whole.
    if (dy != 0) {
      UpdateWindow(window_);
      RECT strip{client.left, client.top, MarginPixels(), client.bottom};
      InvalidateRect(window_, &strip, FALSE);
    }
  } else {
    ScrollWindow(window_, -dx, -dy, nullptr, nullptr);
  }
  UpdateWindow(window_);
  if (hasFocus_) ShowCaret(window_);
}

void CSourceView::OnHScroll(int code) {
  int h = 0;
  int v = 0;
  GetScrollPos(&h, &v);
  ScrollTo(ScrollTarget(SB_HORZ, code, h, 10), v);
}

void CSourceView::OnVScroll(int code) {
  int h = 0;
  int v = 0;
  GetScrollPos(&h, &v);
  ScrollTo(h, ScrollTarget(SB_VERT, code, v, visibleLines_));
}

// The result may fall outside the range, such as -1 from a line step at the top; ScrollTo limits
// it.
int CSourceView::ScrollTarget(int bar, int code, int position, int page) const {
  switch (code) {
    case SB_LINEUP:  // SB_LINELEFT
      return position - 1;
    case SB_LINEDOWN:  // SB_LINERIGHT
      return position + 1;
    case SB_PAGEUP:  // SB_PAGELEFT
      return position - page;
    case SB_PAGEDOWN:  // SB_PAGERIGHT
      return position + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      // The tracking position is read from the bar because the scroll message carries only 16 bits
      // of it.
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(window_, bar, &info);
      return info.nTrackPos;
    }
    default:
      return position;
  }
}

// ---------------------------------------------------------------------------------------------
// Notices

void CSourceView::OnUpdate(CSourceView*, int hint, CSourceHint* notice) {
  if (hint == 0 || notice == nullptr) {
    RecalcLayout();
    if (window_ != nullptr) InvalidateRect(window_, nullptr, TRUE);
    return;
  }
  ApplyHint(notice);
}

void CSourceView::ApplyHint(CSourceHint* notice) {
  const int flags = notice->flags;
  // The scroll bars come first, so the steps below work with positions and ranges that match the
  // new line count.
  if (flags & CSourceHint::kLineCount) UpdateScrollBars();
  if ((flags & CSourceHint::kLines) && window_ != nullptr && lineHeight_ > 0) {
    int h = 0;
    int v = 0;
    GetScrollPos(&h, &v);
    const RECT client = client_of(window_);
    const int top = std::max(0, (notice->firstLine - v) * lineHeight_);
    // When the line count changes, the lines below move too, so the repaint runs to the window's
    // bottom.
    const int bottom = (flags & CSourceHint::kLineCount) ? static_cast<int>(client.bottom)
                                                         : std::min(static_cast<int>(client.bottom),
                                                                    (notice->lastLine - v + 1) * lineHeight_);
    if (bottom > top) {
      RECT rows{0, top, client.right, bottom};
      InvalidateRect(window_, &rows, FALSE);
    }
  }
  if (flags & CSourceHint::kToEnd) {
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
    int h = 0;
    GetScrollPos(&h, nullptr);
    ScrollTo(h, doc_ != nullptr ? doc_->GetLineCount() : 0);
  }
  if (flags & CSourceHint::kSelect) {
    SetAnchor(notice->caret);
    ExtendSelection(notice->rangeEnd.column, notice->rangeEnd.line);
  }
  // Only the focused view follows the caret. Passing true for noExtend keeps a held Shift from
  // stretching the selection, and clears any selection present, including one set by kSelect in
  // the same notice.
  if ((flags & CSourceHint::kCaret) && hasFocus_) MoveCaret(notice->caret.column, notice->caret.line, true);
  if ((flags & CSourceHint::kAll) && window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
  if (flags & CSourceHint::kInserted) AdjustForEdit(true, notice->rangeStart, notice->rangeEnd);
  if (flags & CSourceHint::kDeleted) AdjustForEdit(false, notice->rangeStart, notice->rangeEnd);
}

void CSourceView::AdjustForEdit(bool inserted, CSourcePos start, CSourcePos end) {
  // The focused view gets its caret through kCaret instead; this shift is for views showing the
  // same document without the focus.
  if (hasFocus_ || doc_ == nullptr) return;
  auto move = [&](CSourcePos pos) {
    return inserted ? CSourceDoc::AdjustForInsert(pos, start, end)
                    : CSourceDoc::AdjustForDelete(pos, start, end);
  };
  const CSourcePos oldCaret = caret_;
  caret_ = move(caret_);
  if (doc_->GetLineCount() > 0) caret_.line = std::min(caret_.line, doc_->GetLineCount() - 1);
  bool changed = !(caret_ == oldCaret);
  if (HasSelection()) {
    const CSourcePos oldStart = selStart_;
    const CSourcePos oldEnd = selEnd_;
    selStart_ = move(selStart_);
    selEnd_ = move(selEnd_);
    anchor_ = move(anchor_);
    changed = changed || !(oldStart == selStart_) || !(oldEnd == selEnd_);
    // A selection whose ends have met, as when all its text was deleted, is dropped.
    if (selStart_ == selEnd_) ClearSelection();
  } else {
    selStart_ = caret_;
    anchor_ = caret_;
  }
  if (changed && window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}
