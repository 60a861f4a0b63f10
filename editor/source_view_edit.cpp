// CSourceView: the keyboard, typing, block indenting and the clipboard with its column format.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <vector>

#include "editor/source_op.h"
#include "editor/source_view.h"
#include "platform/text/utf8.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"

namespace {

// Turns keys, typed characters and commands into caret moves or into edits of doc_. An edit is
// built as a CSourceOp and handed to doc_->Execute, either through ExecuteReporting or directly by
// Cut and PasteClipboardData, whose failures are reported under other codes. The methods share
// caret_, anchor_, selStart_, selEnd_ and columnBlock_, which tells a rectangle from a run of
// text. Running an edit can change these, so positions needed later are saved first and a
// selection meant to survive is set again afterwards. Columns are byte offsets; rectangles are
// matched between lines through display columns.
bool key_down(int key) {
  // The high bit tells that the key is down; the low bit is the toggle state, so testing the whole
  // value would also react to a released key.
  return (GetKeyState(key) & 0x8000) != 0;
}

bool is_blank_byte(char ch) {
  return ch == ' ' || ch == '\t';
}

// The text of a clipboard block, bounded by the block's size (another program's text need not
// end with a NUL inside it).
bool block_text(HANDLE handle, std::string& text) {
  if (handle == nullptr) return false;
  const char* data = static_cast<const char*>(GlobalLock(handle));
  if (data == nullptr) return false;
  const size_t size = GlobalSize(handle);
  // GlobalSize can be larger than the size once asked for, so the first NUL ends the text, and the
  // block's end does when there is none.
  text.assign(data, strnlen(data, size));
  // The block stays the clipboard's property: its text is copied out, and it is unlocked but not
  // freed.
  GlobalUnlock(handle);
  return true;
}

}  // namespace

// Takes op over: without a document it is deleted here, otherwise it goes to Execute and is not
// touched again. Callers pass a new operation and must not use or delete it afterwards.
bool CSourceView::ExecuteReporting(CSourceOp* op) {
  if (doc_ == nullptr) {
    delete op;
    return false;
  }
  const bool done = doc_->Execute(op);
  if (!done) ReportError(0, doc_->GetError(), 0);
  return done;
}

// ---------------------------------------------------------------------------------------------
// Keys

void CSourceView::OnKeyDown(int virtualKey) {
  if (doc_ == nullptr) return;
  const bool control = key_down(VK_CONTROL);
  switch (virtualKey) {
    case VK_ESCAPE:
      if (HasSelection()) ClearSelection();
      break;
    // Scroll position and caret move by the same visibleLines_, so away from the document's ends
    // the caret keeps its row in the window. With v = 10 and 30 visible lines the scroll target is
    // 0, not -20.
    case VK_PRIOR: {
      int h = 0;
      int v = 0;
      GetScrollPos(&h, &v);
      ScrollTo(h, std::max(0, v - visibleLines_));
      MoveCaretBy(0, -visibleLines_, true);
      break;
    }
    case VK_NEXT: {
      int h = 0;
      int v = 0;
      GetScrollPos(&h, &v);
      ScrollTo(h, v + visibleLines_);
      MoveCaretBy(0, visibleLines_, true);
      break;
    }
    case VK_END:
      DoCommand(control ? kDocumentEnd : kLineEnd);
      break;
    case VK_HOME:
      DoCommand(control ? kDocumentStart : kLineStart);
      break;
    case VK_LEFT:
      if (control) {
        WordLeft();
      } else if (caret_.column == 0 && caret_.line > 0) {
        MoveCaret(LineLength(caret_.line - 1), caret_.line - 1, false);
        UpdateCaretInMargin();
      } else {
        // CharBefore and CharLength step over whole characters, so that the caret does not stop
        // between the bytes of one.
        MoveCaret(CharBefore(caret_.line, caret_.column), caret_.line, false);
      }
      break;
    case VK_RIGHT:
      if (control)
        WordRight();
      else
        MoveCaret(caret_.column + CharLength(caret_.line, caret_.column), caret_.line, false);
      break;
    case VK_UP:
      MoveCaretBy(0, -1, true);
      break;
    case VK_DOWN:
      MoveCaretBy(0, 1, true);
      break;
    case VK_INSERT:
      overwrite_ = !overwrite_;
      break;
    case VK_DELETE: {
      // Three cases: the selection (as a rectangle or as running text), the whole character at the
      // caret, or the line break.
      CSourceOp* op = nullptr;
      if (HasSelection()) {
        if (columnBlock_)
          op = new CColDeleteOp(this, selStart_.column, selStart_.line, selEnd_.column, selEnd_.line);
        else
          op = new CDeleteOp(selStart_.column, selStart_.line, selEnd_.column, selEnd_.line);
      } else if (caret_.column < LineLength(caret_.line)) {
        op = new CDeleteOp(caret_.column, caret_.line, caret_.column + CharLength(caret_.line, caret_.column),
                           caret_.line);
      } else {
        // The range from the line's end to column 0 of the next line holds just the line break, so
        // deleting it joins the two lines.
        op = new CDeleteOp(caret_.column, caret_.line, 0, caret_.line + 1);
      }
      // Asked before the edit, because the edit itself may drop the selection. The selection is
      // cleared on both ways out, also when the edit throws, as its old positions need not fit the
      // changed text.
      const bool hadSelection = HasSelection();
      try {
        ExecuteReporting(op);
      } catch (...) {
        if (hadSelection) ClearSelection();
        throw;
      }
      if (hadSelection) ClearSelection();
      break;
    }
    default:
      break;
  }
}

int CSourceView::DoCommand(int command) {
  if (doc_ == nullptr) return 0;
  // Held at 0 so that a document without lines does not give line -1 as the target of
  // kDocumentEnd.
  const int last = std::max(0, doc_->GetLineCount() - 1);
  switch (command) {
    case kLineStart:
      MoveCaretBy(-caret_.column, 0, false);
      return 1;
    case kDocumentStart:
      MoveCaretBy(-caret_.column, -caret_.line, false);
      return 1;
    case kLineEnd:
      MoveCaretBy(LineLength(caret_.line) - caret_.column, 0, false);
      return 1;
    case kDocumentEnd:
      MoveCaretBy(LineLength(last) - caret_.column, last - caret_.line, false);
      return 1;
    case kCut:
      return Cut() ? 1 : 0;
    case kPaste:
      return Paste() ? 1 : 0;
    case kCopy:
      return Copy() ? 1 : 0;
    default:
      return 0;
  }
}

void CSourceView::TypeText(const std::string& text) {
  // A character of several bytes is typed as one insert; in overwrite mode it replaces the whole
  // character at the caret.
  auto* op = new CInsertOp(caret_.column, caret_.line, text.c_str());
  if (overwrite_ && caret_.column < LineLength(caret_.line))
    op->SetReplaceEnd(caret_.column + CharLength(caret_.line, caret_.column), caret_.line);
  ExecuteReporting(op);
}

// Branches that edit or move the caret run on to the end, where the selection collapses onto the
// caret. Those that return early (block indenting, other control characters, a character that
// cannot be encoded) leave the selection to whoever set it.
void CSourceView::OnChar(uint32_t character) {
  if (doc_ == nullptr) return;
  const bool hadSelection = HasSelection();
  bool keepSelection = false;
  if (character == 8) {
    if (hadSelection) {
      ExecuteReporting(new CDeleteOp(selStart_.column, selStart_.line, selEnd_.column, selEnd_.line));
    } else if (caret_.column > LineLength(caret_.line)) {
      // The caret can stand past the end of the line; there a backspace has no text to delete and
      // only steps back one column.
      MoveCaret(caret_.column - 1, caret_.line, true);
    } else if (caret_.column > 0) {
      ExecuteReporting(
          new CDeleteOp(CharBefore(caret_.line, caret_.column), caret_.line, caret_.column, caret_.line));
    } else if (caret_.line > 0) {
      ExecuteReporting(new CDeleteOp(LineLength(caret_.line - 1), caret_.line - 1, 0, caret_.line));
    }
  } else if (character == 9 && hadSelection && selEnd_.line > selStart_.line) {
    const bool shift = key_down(VK_SHIFT);
    if (columnBlock_)
      shift ? ColumnUnindent() : ColumnIndent();
    else
      shift ? Unindent() : Indent();
    // The indent methods set the selection themselves, so that the tab can be repeated; running on
    // to the end would collapse it.
    return;
  } else if (character == 9 && overwrite_ && caret_.column < LineLength(caret_.line)) {
    // In overwrite mode a tab moves to the next tab stop and changes no text: with tabWidth_ 4,
    // column 5 goes to 5 + 4 - 1 = 8, or to the line's end if that comes first.
    const int target =
        std::min(LineLength(caret_.line), caret_.column + tabWidth_ - caret_.column % tabWidth_);
    MoveCaret(target, caret_.line, false);
  } else if (character == 13) {
    const int count = doc_->GetLineCount();
    // In overwrite mode Enter just goes to the next line; on the last line there is none, so a
    // line break is inserted as in insert mode.
    if (overwrite_ && caret_.line < count - 1) {
      MoveCaret(0, caret_.line + 1, true);
    } else {
      // Kept before the edit, which moves the caret off this line.
      const int splitLine = caret_.line;
      if (ExecuteReporting(new CChInsertOp(caret_.column, caret_.line, '\n', false)) &&
          HasOption(SV_AUTO_INDENT)) {
        // Read after the split, so only the blanks left in front of it count: splitting a line
        // with 4 leading blanks at column 2 gives an indent of 2, and with the 2 carried over the
        // new line has 4 again.
        const std::string indent = GetLeadingWhitespace(splitLine);
        if (!indent.empty()) ExecuteReporting(new CInsertOp(caret_.column, caret_.line, indent.c_str()));
      }
    }
  } else if (character < 32 && character != 9) {
    return;
  } else {
    // Hides the mouse pointer while typing; Windows shows it again when the mouse moves.
    SetCursor(nullptr);
    std::string text;
    if (character == 9 && HasOption(SV_TAB_AS_BLANKS))
      text.assign(static_cast<size_t>(tabWidth_), ' ');
    else if (!utf8_encode(character, text))
      return;
    if (hadSelection) {
      // The selection is replaced by a single operation, not by a delete followed by an insert, so
      // it cannot end up half done between two calls.
      auto* op = new CInsertOp(selStart_.column, selStart_.line, text.c_str());
      op->SetReplaceEnd(selEnd_.column, selEnd_.line);
      ExecuteReporting(op);
    } else if (text.size() > 1 || (overwrite_ && CharLength(caret_.line, caret_.column) > 1 &&
                                   caret_.column < LineLength(caret_.line))) {
      // Taken for text of several bytes, which includes a tab typed as blanks, and for a single
      // byte typed over a character of several bytes. CChInsertOp below carries one byte only.
      TypeText(text);
    } else {
      ExecuteReporting(new CChInsertOp(caret_.column, caret_.line, text[0], overwrite_));
    }
  }
  if (!keepSelection) {
    if (HasSelection()) ClearSelection();
    selStart_ = caret_;
    anchor_ = caret_;
  }
}

// ---------------------------------------------------------------------------------------------
// Words

void CSourceView::WordLeft() {
  if (doc_ == nullptr) return;
  // A caret past the end of the line is brought back to it, since text is indexed from this column
  // below.
  CSourcePos pos{std::min(caret_.column, LineLength(caret_.line)), caret_.line};
  if (pos.column == 0) {
    if (pos.line == 0) return;
    --pos.line;
    pos.column = LineLength(pos.line);
  }
  const char* text = LineText(pos.line);
  // Bytes from 0x80 up belong to characters of several bytes in UTF-8; counting them as word bytes
  // keeps such a character in one piece.
  auto word = [&](int at) {
    const unsigned char ch = static_cast<unsigned char>(text[at]);
    return IsWordChar(ch) || ch >= 0x80;
  };
  // Blanks are skipped first, then one run of word bytes or one of punctuation: in "foo  bar"
  // column 5 goes to 3 over the blanks and then to 0.
  int at = pos.column;
  while (at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]))) --at;
  if (at > 0 && word(at - 1)) {
    while (at > 0 && word(at - 1)) --at;
  } else {
    while (at > 0 && !word(at - 1) && !std::isspace(static_cast<unsigned char>(text[at - 1]))) --at;
  }
  MoveCaret(at, pos.line, false);
}

void CSourceView::WordRight() {
  if (doc_ == nullptr) return;
  CSourcePos pos{std::min(caret_.column, LineLength(caret_.line)), caret_.line};
  if (pos.column >= LineLength(pos.line)) {
    if (pos.line + 1 >= doc_->GetLineCount()) return;
    ++pos.line;
    pos.column = 0;
    // An empty line is a stop of its own.
    if (LineLength(pos.line) == 0) {
      MoveCaret(0, pos.line, false);
      return;
    }
  }
  const char* text = LineText(pos.line);
  const int length = LineLength(pos.line);
  auto word = [&](int at) {
    const unsigned char ch = static_cast<unsigned char>(text[at]);
    return IsWordChar(ch) || ch >= 0x80;
  };
  // The run under the caret is skipped first and the blanks after it second, so the caret lands on
  // the start of the next run: in "foo  bar" column 0 goes to 3 and then to 5. A caret on a blank
  // skips blanks only.
  int at = pos.column;
  if (at < length && !std::isspace(static_cast<unsigned char>(text[at]))) {
    if (word(at))
      while (at < length && word(at)) ++at;
    else
      while (at < length && !word(at) && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  }
  while (at < length && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  MoveCaret(at, pos.line, false);
}

// ---------------------------------------------------------------------------------------------
// Block indenting

void CSourceView::Indent() {
  if (!HasSelection()) return;
  const std::string text =
      HasOption(SV_TAB_AS_BLANKS) ? std::string(static_cast<size_t>(tabWidth_), ' ') : "\t";
  const int first = selStart_.line;
  const int last = selEnd_.column == 0 ? selEnd_.line - 1 : selEnd_.line;
  // All lines go into one list, run by a single Execute.
  auto* list = new CSourceOpList;
  for (int line = first; line <= last; ++line) list->Add(new CInsertOp(0, line, text.c_str()));
  ExecuteReporting(list);
  // The selection is widened to whole lines, from column 0 of the first to column 0 of the line
  // after the last, so a repeated tab indents the same lines again.
  anchor_ = {0, first};
  selStart_ = anchor_;
  selEnd_ = {0, last + 1};
  SetCaret(selEnd_.column, selEnd_.line);
  if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
  EnsureCaretVisible();
}

// Takes one leading blank or tab from each selected line; lines that are empty or start with
// something else stay as they are.
void CSourceView::Unindent() {
  if (!HasSelection()) return;
  const int first = selStart_.line;
  const bool endInside = selEnd_.column != 0;
  const int last = endInside ? selEnd_.line : selEnd_.line - 1;
  auto* list = new CSourceOpList;
  for (int line = first; line <= last; ++line)
    if (LineLength(line) > 0 && is_blank_byte(LineText(line)[0])) list->Add(new CDeleteOp(0, line, 1, line));
  // With no line to change there is nothing to run, and the list, not yet handed over, is freed
  // here.
  if (!list->IsEmpty())
    ExecuteReporting(list);
  else
    delete list;
  anchor_ = {0, first};
  selStart_ = anchor_;
  // LineLength is asked after the edit, so the selection ends at the shortened line's new end.
  selEnd_ = endInside ? CSourcePos{LineLength(last), last} : CSourcePos{0, last + 1};
  SetCaret(selEnd_.column, selEnd_.line);
  if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
  EnsureCaretVisible();
}

void CSourceView::ColumnIndent() {
  if (!HasSelection()) return;
  const bool blanks = HasOption(SV_TAB_AS_BLANKS);
  const std::string text = blanks ? std::string(static_cast<size_t>(tabWidth_), ' ') : "\t";
  // The edits' notices move the caret and drop the selection: keep the block to set it again.
  CSourcePos start = selStart_;
  CSourcePos end = selEnd_;
  // The block's left edge as a display column. Tabs and characters of several bytes put the same
  // edge at different byte offsets, so each line converts it back for itself.
  const int display = CharToDisplay(start.column, start.line);
  auto* list = new CSourceOpList;
  for (int line = start.line; line <= end.line; ++line)
    list->Add(new CInsertOp(DisplayToChar(display, line), line, text.c_str()));
  if (!ExecuteReporting(list)) return;
  // The bytes inserted in each line; moving both corners by them keeps the block on the text it
  // covered before.
  const int width = blanks ? tabWidth_ : 1;
  start.column += width;
  end.column += width;
  RestoreBlock(start, end);
}

// Removes the blank just left of the block, in all its lines or in none. The first loop only
// checks and notes the columns, and it returns before an operation has been created.
void CSourceView::ColumnUnindent() {
  if (!HasSelection() || selStart_.column == 0) return;
  CSourcePos start = selStart_;
  CSourcePos end = selEnd_;
  const int display = CharToDisplay(start.column, start.line);
  char blank = 0;
  std::vector<int> columns;
  for (int line = start.line; line <= end.line; ++line) {
    const int column = std::max(0, DisplayToChar(display, line) - 1);
    if (column >= LineLength(line)) return;
    const char ch = LineText(line)[column];
    // The byte must be the same in all lines: a tab in one and a blank in another would shift the
    // lines by different widths.
    if (!is_blank_byte(ch) || (blank != 0 && ch != blank)) return;
    blank = ch;
    columns.push_back(column);
  }
  auto* list = new CSourceOpList;
  for (int line = start.line; line <= end.line; ++line) {
    const int column = columns[static_cast<size_t>(line - start.line)];
    list->Add(new CDeleteOp(column, line, column + 1, line));
  }
  if (!ExecuteReporting(list)) return;
  start.column = std::max(0, start.column - 1);
  end.column = std::max(0, end.column - 1);
  RestoreBlock(start, end);
}

// Runs after the edit. columnBlock_ has to be set again too, or the corners would be taken as a
// run of text.
void CSourceView::RestoreBlock(CSourcePos start, CSourcePos end) {
  anchor_ = start;
  selStart_ = start;
  selEnd_ = end;
  columnBlock_ = 1;
  SetCaret(end.column, end.line);
  if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
  EnsureCaretVisible();
}

// With SV_TAB_AS_BLANKS each tab becomes tabWidth_ blanks wherever it stands: a blank and a tab at
// width 4 give 5 blanks, not 4.
std::string CSourceView::GetLeadingWhitespace(int line) const {
  std::string out;
  const char* text = LineText(line);
  for (int at = 0; at < LineLength(line) && is_blank_byte(text[at]); ++at) {
    if (text[at] == '\t' && HasOption(SV_TAB_AS_BLANKS))
      out.append(static_cast<size_t>(tabWidth_), ' ');
    else
      out += text[at];
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Clipboard

bool CSourceView::GetColumnText(CSourcePos start, CSourcePos end, std::string& out) const {
  if (doc_ == nullptr) return false;
  // The corners may come in any order: the one on the upper line can be the right one, so left and
  // right are sorted by display column.
  const int first = CharToDisplay(start.column, start.line);
  const int second = CharToDisplay(end.column, end.line);
  const int left = std::min(first, second);
  const int right = std::max(first, second);
  out.clear();
  for (int line = std::min(start.line, end.line); line <= std::max(start.line, end.line); ++line) {
    const int length = LineLength(line);
    // A line shorter than the block gives what it has, or nothing, but still its line break, so
    // the text keeps one row for each line.
    const int from = std::min(DisplayToChar(left, line), length);
    const int to = std::min(DisplayToChar(right, line), length);
    if (to > from) out.append(LineText(line) + from, static_cast<size_t>(to - from));
    out += "\r\n";
  }
  return true;
}

bool CSourceView::Copy() {
  if (doc_ == nullptr) return false;
  std::string text;
  if (columnBlock_ && HasSelection()) {
    if (!GetColumnText(selStart_, selEnd_, text)) {
      ReportError(6, doc_->GetError(), 0);
      return false;
    }
  } else if (HasSelection()) {
    text = doc_->GetText(selStart_, selEnd_);
  }
  return CopyToClipboard(text);
}

bool CSourceView::CopyToClipboard(const std::string& text) {
  const bool column = columnBlock_ && HasSelection();
  // Makes a movable block, as SetClipboardData asks for, with the closing NUL counted in its size.
  auto make_block = [&]() -> HGLOBAL {
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, text.size() + 1);
    if (block == nullptr) return nullptr;
    char* data = static_cast<char*>(GlobalLock(block));
    if (data == nullptr) {
      GlobalFree(block);
      return nullptr;
    }
    std::memcpy(data, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
  };
  // Both blocks are made before the clipboard is opened, so running out of memory leaves its old
  // contents in place.
  HGLOBAL plain = make_block();
  HGLOBAL columns = column ? make_block() : nullptr;
  if (plain == nullptr || (column && columns == nullptr)) {
    if (plain != nullptr) GlobalFree(plain);
    if (columns != nullptr) GlobalFree(columns);
    ReportError(6, 0, 3);
    return false;
  }
  const bool opened = OpenClipboard(window_) != FALSE;
  bool done = opened && EmptyClipboard() && SetClipboardData(CF_TEXT, plain) != nullptr;
  // After a successful SetClipboardData the system owns the block; setting the pointer to null
  // keeps the clean-up below from freeing it.
  if (done) plain = nullptr;
  if (done && column) {
    done = SetClipboardData(GetColumnFormat(), columns) != nullptr;
    if (done) columns = nullptr;
  }
  if (!done) {
    // If the plain text went in but the column format did not, the clipboard is emptied rather
    // than left with half of the copy.
    if (opened) EmptyClipboard();
    ReportError(6, 0, 2);
  }
  if (opened) CloseClipboard();
  if (plain != nullptr) GlobalFree(plain);
  if (columns != nullptr) GlobalFree(columns);
  return done;
}

bool CSourceView::Cut() {
  if (!HasSelection()) {
    ReportError(4, 0, 1);
    return false;
  }
  // Nothing is deleted unless the copy succeeded. Copy also fails without a document, which is why
  // doc_ can be used below.
  if (!Copy()) return false;
  // The cast gives both branches one type, as pointers to two sibling classes have none in common
  // for the conditional operator.
  CSourceOp* op = columnBlock_
                      ? static_cast<CSourceOp*>(new CColDeleteOp(this, selStart_.column, selStart_.line,
                                                                 selEnd_.column, selEnd_.line))
                      : new CDeleteOp(selStart_.column, selStart_.line, selEnd_.column, selEnd_.line);
  if (!doc_->Execute(op)) {
    ReportError(4, doc_->GetError(), 0);
    return false;
  }
  ClearSelection();
  return true;
}

bool CSourceView::Paste() {
  if (OpenClipboard(window_) == FALSE) {
    ReportError(5, 0, 2);
    return false;
  }
  if (GetClipboardData(CF_TEXT) == nullptr) {
    ReportError(5, 0, 2);
    CloseClipboard();
    return false;
  }
  bool done = false;
  // An exception from the edit is turned into a failed paste, so that CloseClipboard is still
  // reached; while the clipboard stays open here, other programs cannot open it.
  try {
    done = PasteClipboardData();
  } catch (const std::exception&) {
    done = false;
  }
  if (!done) ReportError(5, doc_ != nullptr ? doc_->GetError() : 0, 0);
  CloseClipboard();
  return done;
}

bool CSourceView::PasteClipboardData() {
  if (doc_ == nullptr) return false;
  std::string text;
  CSourceOp* op = nullptr;
  const CSourcePos at = HasSelection() ? selStart_ : caret_;
  // The column format comes first, because CopyToClipboard puts the same text under CF_TEXT as
  // well, where nothing marks it as a block. If the column data cannot be read, the plain text is
  // pasted.
  if (IsClipboardFormatAvailable(GetColumnFormat()) &&
      block_text(GetClipboardData(GetColumnFormat()), text)) {
    auto* insert = new CColInsertOp(this, at.column, at.line, text.c_str());
    if (HasSelection()) insert->SetReplaceEnd(selEnd_.column, selEnd_.line);
    op = insert;
  } else if (block_text(GetClipboardData(CF_TEXT), text)) {
    auto* insert = new CInsertOp(at.column, at.line, text.c_str());
    if (HasSelection()) insert->SetReplaceEnd(selEnd_.column, selEnd_.line);
    op = insert;
  } else {
    return false;
  }
  // Execute is called directly because Paste reports the failure; ExecuteReporting would report it
  // a second time.
  const bool done = doc_->Execute(op);
  if (HasSelection()) ClearSelection();
  return done;
}
