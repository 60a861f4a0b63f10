// The edit operations of the source document and the notices each sends.

#include "editor/source_op.h"

#include <algorithm>

#include "editor/source_view.h"

namespace {

// A notice with its usual fields.
void notify(CSourceDoc* doc, int flags, int firstLine, int lastLine, CSourcePos caret, CSourcePos start = {},
            CSourcePos end = {}) {
  // The notice lives on the stack for this call only, so a receiver must not keep its address.
  CSourceHint notice;
  notice.flags = flags;
  notice.firstLine = firstLine;
  notice.lastLine = lastLine;
  notice.caret = caret;
  notice.rangeStart = start;
  notice.rangeEnd = end;
  doc->Notify(notice);
}

// Sent after the text is gone, but the range is in the positions from before the delete, so end
// may name a line that no longer exists. It asks for no repaint; the operation's closing notice
// does that.
void notify_deleted(CSourceDoc* doc, CSourcePos start, CSourcePos end) {
  notify(doc, CSourceHint::kDeleted, start.line, start.line, start, start, end);
}

}  // namespace

// Runs the operations in list order, since the positions of one may refer to the text left by
// those before it.
bool CSourceOpList::Apply(CSourceDoc* doc) {
  for (auto& op : ops_)
    if (!op->Apply(doc)) return false;
  return true;
}

// Goes backwards, so each operation meets the text exactly as its own Apply left it.
void CSourceOpList::Revert(CSourceDoc* doc) {
  for (auto op = ops_.rbegin(); op != ops_.rend(); ++op) (*op)->Revert(doc);
}

// ---------------------------------------------------------------------------------------------

CChInsertOp::CChInsertOp(int column, int line, char ch, bool overwrite)
    : column_(std::max(0, column)),
      line_(std::max(0, line)),
      text_{ch, '\0'},
      overwrite_(overwrite ? 1 : 0) {}

CChInsertOp::~CChInsertOp() = default;

// A position within existing text, including the end of a line, is handled here through PutChar.
// Anything beyond goes to a CInsertOp, which can extend the document; once that exists, redo and
// undo go through it too.
bool CChInsertOp::Apply(CSourceDoc* doc) {
  if (delegate_) return delegate_->Apply(doc);
  const char ch = text_[0];
  if (line_ < doc->GetLineCount() && column_ <= doc->GetLineLength(line_)) {
    // A line break skips the length test because splitting a line cannot make it longer.
    if (ch != '\n' && !doc->CanPutChar(column_, line_, overwrite_ != 0)) {
      doc->SetError(CSourceDoc::kErrorLineTooLong);
      return false;
    }
    // Must be worked out before PutChar changes the length. Overwriting at the line's end really
    // appends, so undo has to shorten the line instead of restoring a character.
    extended_ = overwrite_ && ch != '\n' && column_ == doc->GetLineLength(line_);
    replaced_ = static_cast<unsigned char>(doc->PutChar(column_, line_, ch, overwrite_ != 0));
    // A break moves all later lines down, so the repaint runs to the last line. Re-lexing covers
    // both halves and the line after them.
    if (ch == '\n') {
      doc->RelexRange(line_, line_ + 2);
      notify(doc, 0x4B, line_, std::max(0, doc->GetLineCount() - 1), {0, line_ + 1}, {column_, line_},
             {0, line_ + 1});
    } else {
      // Overwriting shifts no text, so kInserted is left out and views need not adjust their
      // positions.
      const int flags = 0x0A | (overwrite_ ? 0 : CSourceHint::kInserted);
      notify(doc, flags, line_, doc->Relex(line_), {column_ + 1, line_}, {column_, line_},
             {column_ + 1, line_});
    }
    return true;
  }
  // The delegate borrows text_, which is a member and so lives as long as the delegate does.
  delegate_ = std::make_unique<CInsertOp>(column_, line_, text_);
  if (delegate_->Apply(doc)) return true;
  // A refused delegate is dropped so that a later Apply chooses its path afresh.
  delegate_.reset();
  return false;
}

void CChInsertOp::Revert(CSourceDoc* doc) {
  if (delegate_) {
    delegate_->Revert(doc);
    return;
  }
  if (overwrite_) {
    if (extended_)
      doc->SetLineLength(line_, column_);
    else
      doc->PutChar(column_, line_, static_cast<char>(replaced_), true);
    notify(doc, 0x0B, line_, doc->Relex(line_), {column_, line_});
    return;
  }
  const CSourcePos start{column_, line_};
  // The line's length tells what was inserted. After 'x' at column 3 of "abcdef" the length is 7,
  // so the range ends at column 4. After a break there the line is "abc"; 3 is less than 4, so the
  // range ends at column 0 of the next line and the delete joins the two.
  const CSourcePos end =
      doc->GetLineLength(line_) < column_ + 1 ? CSourcePos{0, line_ + 1} : CSourcePos{column_ + 1, line_};
  doc->DeleteText(start, end);
  notify(doc, 0x8B, line_, doc->Relex(line_), start, start, end);
}

// ---------------------------------------------------------------------------------------------

CInsertOp::CInsertOp(int column, int line, const char* text)
    : column_(std::max(0, column)), line_(std::max(0, line)), text_(text) {}

// Call before Apply. The text from the insert position up to this exclusive end is taken out
// first; the two are not put in order here, so the end must not lie before the start.
void CInsertOp::SetReplaceEnd(int column, int line) {
  replace_ = true;
  replaceEndColumn_ = column;
  replaceEndLine_ = line;
}

// Copies the text before deleting it. The copy serves redo for an insert and undo for a delete.
// lineCountChange may be null; otherwise the number of lines removed is added to it.
void CInsertOp::TakeOut(CSourceDoc* doc, CSourcePos end, int* lineCountChange) {
  const CSourcePos start{column_, line_};
  const int before = doc->GetLineCount();
  saved_ = doc->GetText(start, end);
  hasSaved_ = true;
  doc->DeleteText(start, end);
  notify_deleted(doc, start, end);
  if (lineCountChange != nullptr) *lineCountChange += before - doc->GetLineCount();
}

// Clearing hasSaved_ records that the text is in the document again. The returned end is what a
// later TakeOut needs.
CSourcePos CInsertOp::PutBack(CSourceDoc* doc) {
  const CSourcePos end = doc->InsertText({column_, line_}, saved_.c_str());
  saved_.clear();
  hasSaved_ = false;
  return end;
}

// The first run inserts the caller's text; a redo puts back what Revert saved. Either way end_ is
// set from the actual insertion, for Revert to use.
bool CInsertOp::Apply(CSourceDoc* doc) {
  const int before = doc->GetLineCount();
  const bool first = lastLine_ < 0 && !hasSaved_;
  // The document's old extent is noted before any edit, so that Revert can tell whether the insert
  // went past it.
  if (first) {
    lastLine_ = std::max(0, before - 1);
    lastLineLength_ = doc->GetLineLength(lastLine_);
  }
  const CSourcePos at{column_, line_};
  if (replace_) {
    const CSourcePos replaceEnd{replaceEndColumn_, replaceEndLine_};
    replaced_ = doc->GetText(at, replaceEnd);
    hasReplaced_ = true;
    doc->DeleteText(at, replaceEnd);
    notify_deleted(doc, at, replaceEnd);
  }
  if (!hasSaved_) {
    // Tested after the replaced range is out, since that can make room on the line. On refusal the
    // replaced text goes back in.
    if (!doc->CanInsertText(column_, line_, text_)) {
      if (hasReplaced_) {
        doc->InsertText(at, replaced_.c_str());
        hasReplaced_ = false;
      }
      doc->SetError(CSourceDoc::kErrorLineTooLong);
      return false;
    }
    end_ = doc->InsertText(at, text_);
    // The caller's buffer is borrowed and must stay valid until this point; from here on the
    // operation relies on its own saved copy.
    text_ = nullptr;
  } else {
    end_ = PutBack(doc);
  }
  // before was taken ahead of the replacement, so replacing two lines by two others does not
  // report a changed line count.
  const int flags = 0x4A | (doc->GetLineCount() != before ? CSourceHint::kLineCount : 0);
  notify(doc, flags, line_, doc->RelexRange(line_, end_.line + 1), end_, at, end_);
  return true;
}

// Undoes Apply in reverse: the inserted text comes out first, then the replaced text returns to
// the same position.
void CInsertOp::Revert(CSourceDoc* doc) {
  const int before = doc->GetLineCount();
  const CSourcePos at{column_, line_};
  TakeOut(doc, end_, nullptr);
  int relexTo = line_ + 1;
  if (hasReplaced_) {
    const CSourcePos back = doc->InsertText(at, replaced_.c_str());
    replaced_.clear();
    hasReplaced_ = false;
    notify(doc, CSourceHint::kInserted, line_, line_, at, at, back);
    // Lines brought back by the replaced text need lexing as well, so the range grows to the line
    // after them.
    relexTo = back.line + 1;
  }
  const int flags = 0x0A | (doc->GetLineCount() != before ? CSourceHint::kLineCount : 0);
  notify(doc, flags, line_, doc->RelexRange(line_, relexTo), at);
  // An insert past the end of the document takes back the lines and blanks it added.
  const bool pastEnd = line_ > lastLine_ || (line_ == lastLine_ && column_ > lastLineLength_);
  if (pastEnd && lastLine_ >= 0 && lastLine_ < doc->GetLineCount()) {
    bool removed = false;
    while (doc->GetLineCount() - 1 > lastLine_) {
      doc->DeleteLines(doc->GetLineCount() - 1, 1);
      removed = true;
    }
    if (doc->GetLineLength(lastLine_) > lastLineLength_) doc->SetLineLength(lastLine_, lastLineLength_);
    const CSourcePos oldEnd{lastLineLength_, lastLine_};
    notify(doc, 0x8A | (removed ? CSourceHint::kLineCount : 0), lastLine_, lastLine_ + 1, oldEnd, oldEnd, at);
  }
}

// ---------------------------------------------------------------------------------------------

CDeleteOp::CDeleteOp(int column, int line, int endColumn, int endLine) : CInsertOp(column, line, nullptr) {
  end_ = {endColumn, endLine};
  CSourcePos start{column_, line_};
  if (end_ < start) {
    std::swap(start, end_);
    column_ = start.column;
    line_ = start.line;
  }
}

bool CDeleteOp::Apply(CSourceDoc* doc) {
  // Positions past a line or the document are clamped first, so the saved text is exactly what
  // the delete took out and undo puts back no more.
  const CSourcePos start = doc->ClampPos({column_, line_});
  const CSourcePos end = doc->ClampPos(end_);
  // The check comes before the members are changed, so a refused delete leaves the operation as it
  // was.
  if (!doc->CanDeleteText(start, end)) {
    doc->SetError(CSourceDoc::kErrorLineTooLong);
    return false;
  }
  // The clamped range is kept because Revert inserts at this start and a redo deletes from it.
  column_ = start.column;
  line_ = start.line;
  end_ = end;
  const int before = doc->GetLineCount();
  TakeOut(doc, end_, nullptr);
  const int flags = 0x0A | (doc->GetLineCount() != before ? CSourceHint::kLineCount : 0);
  notify(doc, flags, line_, doc->RelexRange(line_, line_ + 1), {column_, line_});
  return true;
}

void CDeleteOp::Revert(CSourceDoc* doc) {
  const int before = doc->GetLineCount();
  const CSourcePos at{column_, line_};
  const CSourcePos end = PutBack(doc);
  // The end is taken from the reinsertion, so a redo removes exactly the text put back here.
  end_ = end;
  const int flags = 0x4A | (doc->GetLineCount() != before ? CSourceHint::kLineCount : 0);
  notify(doc, flags, line_, doc->RelexRange(line_, end.line + 1), end, at, end);
}

// ---------------------------------------------------------------------------------------------

CColInsertOp::CColInsertOp(CSourceView* view, int column, int line, const char* text)
    : column_(std::max(0, column)), line_(std::max(0, line)), text_(text), view_(view) {}

// Only the first row's insert receives this range; the other rows replace nothing.
void CColInsertOp::SetReplaceEnd(int column, int line) {
  replace_ = true;
  replaceEndColumn_ = column;
  replaceEndLine_ = line;
}

bool CColInsertOp::Apply(CSourceDoc* doc) {
  // A null text_ marks a redo: the row operations already exist and are simply applied again,
  // without the view.
  if (text_ == nullptr) {
    for (auto& op : ops_)
      if (!op->Apply(doc)) return false;
    return true;
  }
  const char* text = text_;
  text_ = nullptr;
  // The display column is fixed before any edit, and each later row converts it back for its own
  // line. Rows thus line up on screen even where character columns differ. Without a view the two
  // are taken as equal.
  const int display = view_ != nullptr ? view_->CharToDisplay(column_, line_) : column_;
  CSourcePos at{column_, line_};
  for (const char* cursor = text; *cursor != '\0';) {
    const char* stop = cursor;
    while (*stop != '\0' && *stop != '\r' && *stop != '\n') ++stop;
    if (*stop == '\0') break;  // a column text ends every row with a break
    const std::string row(cursor, static_cast<size_t>(stop - cursor));
    auto op = std::make_unique<CInsertOp>(at.column, at.line, row.c_str());
    if (ops_.empty() && replace_) op->SetReplaceEnd(replaceEndColumn_, replaceEndLine_);
    // The operation must be applied within this pass: it borrows the characters of row, which is
    // destroyed when the pass ends, and lets go of them once the insert succeeds.
    if (!op->Apply(doc)) return false;
    ops_.push_back(std::move(op));
    // CR LF counts as one break, a lone CR or LF also as one. "ab\r\ncd\r\n" gives "ab" on the
    // first line and "cd" on the next.
    cursor = stop + ((*stop == '\r' && stop[1] == '\n') ? 2 : 1);
    ++at.line;
    at.column = view_ != nullptr ? view_->DisplayToChar(display, at.line) : display;
  }
  view_ = nullptr;
  return true;
}

void CColInsertOp::Revert(CSourceDoc* doc) {
  // Bottom row first: a row's undo then never meets the lines a later row added past the end.
  for (auto op = ops_.rbegin(); op != ops_.rend(); ++op) (*op)->Revert(doc);
}

// ---------------------------------------------------------------------------------------------

CColDeleteOp::CColDeleteOp(CSourceView* view, int startColumn, int startLine, int endColumn, int endLine)
    : startColumn_(startColumn),
      startLine_(startLine),
      endColumn_(endColumn),
      endLine_(endLine),
      view_(view) {
  // Only the lines are put in order, each column staying with its line; left and right are sorted
  // out in Apply, in display columns.
  if (endLine_ < startLine_) {
    std::swap(startLine_, endLine_);
    std::swap(startColumn_, endColumn_);
  }
}

bool CColDeleteOp::Apply(CSourceDoc* doc) {
  // A null view_ marks a redo, so the first Apply needs a view; without one there are no row
  // operations and nothing is deleted.
  if (view_ == nullptr) {
    for (auto& op : ops_)
      if (!op->Apply(doc)) return false;
    return true;
  }
  CSourceView* view = view_;
  view_ = nullptr;
  const int first = view->CharToDisplay(startColumn_, startLine_);
  const int second = view->CharToDisplay(endColumn_, endLine_);
  // The corners may have been given right to left, so the edges are sorted after conversion.
  const int left = std::min(first, second);
  const int right = std::max(first, second);
  for (int line = std::min(endLine_, doc->GetLineCount() - 1); line >= startLine_; --line) {
    const int length = doc->GetLineLength(line);
    const int from = view->DisplayToChar(left, line);
    // With edges 2 and 5 and no tabs, "abcdefg" loses "cde", "abc" loses just "c" since the end is
    // clamped to its length, and "a" is skipped without an operation.
    if (length <= from) continue;
    const int to = std::min(view->DisplayToChar(right, line), length);
    auto op = std::make_unique<CDeleteOp>(from, line, to, line);
    if (!op->Apply(doc)) return false;
    ops_.push_back(std::move(op));
  }
  return true;
}

// Each row's delete stays within one line and moves no other, so the rows can be restored in
// stored order, bottom row first.
void CColDeleteOp::Revert(CSourceDoc* doc) {
  for (auto& op : ops_) op->Revert(doc);
}
