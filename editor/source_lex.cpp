// CSourceLex: one line at a time into classed tokens; CSourceTokenInfo: a token class's style.

#include "editor/source_lex.h"

#include <cctype>
#include <cstring>

#include "editor/source_doc.h"
#include "platform/win32/window.h"

namespace {

bool is_blank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}
// The cast matters: isalpha is undefined for a negative char, which bytes above 127 become where
// char is signed.
bool is_letter(char ch) {
  return std::isalpha(static_cast<unsigned char>(ch)) != 0;
}
bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

// Call this before NextToken. The scan pointers point into the document's own text, so the line
// must not change until the scan ends. A null document or a missing line scans as empty, and
// NextToken then gives kEnd at once.
void CSourceLex::BeginLine(CSourceDoc* doc, int line) {
  doc_ = doc;
  line_ = line;
  const char* text = doc != nullptr ? doc->GetLine(line) : nullptr;
  lineStart_ = text != nullptr ? text : "";
  cursor_ = lineStart_;
  lineEnd_ = lineStart_ + (text != nullptr ? doc->GetLineLength(line) : 0);
  state_ = 0;
  tokenLength_ = 0;
  if (doc != nullptr && line > 0) state_ = doc->GetLexState(line - 1, false) & 0xFF;
}

// Moves only the cursor, clamped to the line; state_ stays as the last token left it.
void CSourceLex::SetPosition(int column) {
  const int length = static_cast<int>(lineEnd_ - lineStart_);
  cursor_ = lineStart_ + (column < 0 ? 0 : column > length ? length : column);
}

// An empty mark must not match, or an unset comment mark would open a comment everywhere. The
// length test keeps memcmp inside the line.
bool CSourceLex::StartsWith(const std::string& mark) const {
  return !mark.empty() && static_cast<size_t>(lineEnd_ - cursor_) >= mark.size() &&
         std::memcmp(cursor_, mark.data(), mark.size()) == 0;
}

int CSourceLex::NextToken(int* start, int* length) {
  const char* begin = cursor_;
  int tokenClass = kEnd;
  if (cursor_ >= lineEnd_) {
    tokenClass = kEnd;
  } else if (is_blank(*cursor_)) {
    while (cursor_ < lineEnd_ && is_blank(*cursor_)) ++cursor_;
    tokenClass = kSpace;
  } else {
    if ((state_ & kInBlockComment) == 0 && StartsWith(commentBegin_)) {
      cursor_ += commentBegin_.size();
      state_ |= kInBlockComment;
    }
    if (state_ & kInBlockComment) {
      // The end mark is searched only after the begin mark, so the two never overlap.
      while (cursor_ < lineEnd_) {
        if (StartsWith(commentEnd_)) {
          cursor_ += commentEnd_.size();
          state_ &= ~kInBlockComment;
          break;
        }
        ++cursor_;
      }
      tokenClass = kComment;
    } else if ((state_ & kInString) || (quote_ != 0 && *cursor_ == quote_)) {
      // The opening quote is stepped over first, or the loop below would take it as the closing
      // one.
      if ((state_ & kInString) == 0) {
        state_ |= kInString;
        ++cursor_;
      }
      while (cursor_ < lineEnd_) {
        // There is no escape handling: with ' as the quote, 'it''s' gives two adjacent string
        // tokens, of lengths 4 and 3.
        if (*cursor_++ == quote_) {
          state_ &= ~kInString;
          break;
        }
      }
      tokenClass = kString;
    } else if (StartsWith(lineComment_)) {
      cursor_ = lineEnd_;
      state_ |= kInLineComment;
      tokenClass = kComment;
    } else if (is_letter(*cursor_) || *cursor_ == '_') {
      while (cursor_ < lineEnd_ && (is_letter(*cursor_) || is_digit(*cursor_) || *cursor_ == '_')) ++cursor_;
      // State-only mode skips the keyword test, since a keyword cannot alter the end state; kind
      // is not used afterwards.
      int kind = 0;
      tokenClass = mode_ != kModeStateOnly && MatchKeyword(begin, static_cast<int>(cursor_ - begin), &kind)
                       ? kKeyword
                       : kIdentifier;
    } else if (is_digit(*cursor_)) {
      while (cursor_ < lineEnd_ && is_digit(*cursor_)) ++cursor_;
      tokenClass = kInteger;
      // A point right after the digits makes a real even with no digits following, so "3." is one
      // token of length 2.
      if (cursor_ < lineEnd_ && *cursor_ == '.') {
        ++cursor_;
        while (cursor_ < lineEnd_ && is_digit(*cursor_)) ++cursor_;
        tokenClass = kReal;
      }
    } else {
      ++cursor_;
      tokenClass = kOther;
    }
  }
  tokenLength_ = static_cast<int>(cursor_ - begin);
  if (start != nullptr) *start = static_cast<int>(begin - lineStart_);
  if (length != nullptr) *length = tokenLength_;
  return tokenClass;
}

// Call it after NextToken has returned kEnd; a comment mark not yet scanned would be missing from
// the stored state. The result tells a re-lex whether the next line's start state has changed.
bool CSourceLex::EndLine() {
  // Strings and line comments end with the line; only a block comment carries over.
  state_ &= kInBlockComment;
  bool changed = false;
  if (doc_ != nullptr && line_ >= 0 && line_ < doc_->GetLineCount()) {
    const int stored = doc_->GetLexState(line_, false);
    if ((stored & 0xFF) != state_) {
      // Bits 8 to 15 are written back as they were stored.
      doc_->SetLexState(line_, false, (stored & 0xFF00) | state_);
      changed = true;
    }
  }
  doc_ = nullptr;
  return changed;
}

// ---------------------------------------------------------------------------------------------

void CSourceTokenInfo::SetTextColor(COLORREF colour, bool print, bool set) {
  COLORREF& field = print ? printText_ : screenText_;
  const uint8_t bit = print ? kPrintText : kScreenText;
  // An unset colour is stored as 0, which is also black; only the flag bit tells the two apart.
  field = set ? colour : 0;
  flags_ = set ? (flags_ | bit) : (flags_ & ~bit);
}

void CSourceTokenInfo::SetBkColor(COLORREF colour, bool print, bool set) {
  COLORREF& field = print ? printBack_ : screenBack_;
  const uint8_t bit = print ? kPrintBack : kScreenBack;
  field = set ? colour : 0;
  flags_ = set ? (flags_ | bit) : (flags_ & ~bit);
}

// When the colour is unset, out is left untouched, so a caller's preset default survives. A null
// out just tests the flag.
bool CSourceTokenInfo::GetTextColor(COLORREF* out, bool print) const {
  if (!(flags_ & (print ? kPrintText : kScreenText))) return false;
  if (out != nullptr) *out = print ? printText_ : screenText_;
  return true;
}

bool CSourceTokenInfo::GetBkColor(COLORREF* out, bool print) const {
  if (!(flags_ & (print ? kPrintBack : kScreenBack))) return false;
  if (out != nullptr) *out = print ? printBack_ : screenBack_;
  return true;
}

void CSourceTokenInfo::SetFontStyle(int style, bool print, bool set) {
  uint8_t& field = print ? printStyle_ : screenStyle_;
  const uint8_t bit = print ? kPrintStyle : kScreenStyle;
  field = static_cast<uint8_t>(set ? style : 0);
  flags_ = set ? (flags_ | bit) : (flags_ & ~bit);
}

// Unlike the colour getters, this writes 0 to out when no style is set, whatever the field holds.
bool CSourceTokenInfo::GetFontStyle(int* out, bool print) const {
  const bool set = (flags_ & (print ? kPrintStyle : kScreenStyle)) != 0;
  if (out != nullptr) *out = set ? (print ? printStyle_ : screenStyle_) : 0;
  return set;
}

// The system colours are read once, here; a later change of them does not reach an existing entry.
// Both colour pairs are set and no font style is, so the flags are 0x0F.
tSourceTokenInfo::tSourceTokenInfo() {
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF back = GetSysColor(COLOR_WINDOW);
  for (bool print : {false, true}) {
    SetTextColor(text, print);
    SetBkColor(back, print);
  }
}
