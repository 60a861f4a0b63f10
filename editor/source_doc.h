#pragma once
// The source editor's document: an ordered sequence of 8-bit lines, read from and written to
// text files, changed only through undoable edit operations (editor/source_op.h), coloured by a
// lexer (editor/source_lex.h) and shown by any number of source views (editor/source_view.h).
//
// CSourceDoc holds the views, the bounded undo history, file input and output and the text
// operations; CSourceDocTempl<tSourceLine> adds the line storage; tSourceDoc is the concrete,
// reference-counted document of the editor view.
//
// Bytes are kept as they are: no code-page conversion between file, memory and screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/token_style.h"
#include "foundation/class_x.h"

class CSourceLex;
class CSourceOp;
class CSourceView;

// A text position: a byte column in a line, both 0-based. Ranges are a start and an exclusive end.
struct CSourcePos {
  int column = 0;
  int line = 0;

  bool operator==(const CSourcePos&) const = default;
  // Text order: line first, then column.
  bool operator<(const CSourcePos& other) const {
    return line != other.line ? line < other.line : column < other.column;
  }
  bool operator<=(const CSourcePos& other) const { return !(other < *this); }
};

// The change notice a document sends to its views.
struct CSourceHint {
  static constexpr int kLineCount = 0x01;  // the number of lines changed
  static constexpr int kLines = 0x02;      // first to last line need repainting
  static constexpr int kToEnd = 0x04;      // repaint all, scroll to the last line
  static constexpr int kCaret = 0x08;      // the view with the caret moves it to caret
  static constexpr int kSelect = 0x10;     // select from caret to range end
  static constexpr int kAll = 0x20;        // repaint all
  static constexpr int kInserted = 0x40;   // text was inserted from range start to range end
  static constexpr int kDeleted = 0x80;    // range start to range end was deleted

  int flags = 0;
  int firstLine = 0;
  int lastLine = 0;
  CSourcePos caret;
  CSourcePos rangeStart;
  CSourcePos rangeEnd;
};

// A search request of FindText.
struct CSourceFind {
  const char* text = nullptr;
  int length = 0;
  int column = 0;
  int line = 0;
  int backward = 0;
  int matchCase = 0;
  int wholeWord = 0;
};

// Owner: the document's holder (tSourceDoc is reference counted). Views are registered, not
// owned. Invariants: the history's current position is -1 (none applied) or an index of ops_;
// the save point is -1 (before the first operation), an index of ops_, or kUnmatched; the
// history never holds more than the undo limit.
class CSourceDoc {
 public:
  static constexpr int kMaxLineLength = 2048;
  static constexpr int kUndoLimit = 256;
  // Last error codes.
  static constexpr int kErrorOpen = 1;
  static constexpr int kErrorRead = 2;
  static constexpr int kErrorLineTooLong = 5;
  static constexpr int kErrorReadOnly = 7;
  static constexpr int kErrorSplit = 8;
  static constexpr int kErrorUtf16 = 9;

  CSourceDoc();
  CSourceDoc(const CSourceDoc&) = delete;
  CSourceDoc& operator=(const CSourceDoc&) = delete;
  virtual ~CSourceDoc();

  // The document's lexer: one shared default lexer (no marks, no keywords) unless overridden.
  virtual CSourceLex* GetLexer();
  virtual int GetLineCount() const { return 0; }
  virtual const char* GetLine(int) const { return nullptr; }
  virtual int GetLineLength(int) const { return 0; }
  virtual void DeleteLines(int, int) {}
  virtual void InsertLine(int) {}
  // Writable text of a line of at least size bytes (the line grows to that length); the caller
  // ends it with SetLineLength.
  virtual char* GetLineBuffer(int, int) { return nullptr; }
  // -1: the length of the NUL-terminated text now in the buffer.
  virtual char* SetLineLength(int, int) { return nullptr; }
  virtual uint16_t GetLineState(int) const { return 0; }
  virtual void SetLineState(int, uint16_t) {}
  virtual int GetLexState(int line, bool alternate) const;
  virtual void SetLexState(int line, bool alternate, int state);
  // Clears the history, deletes all lines and inserts one empty line.
  virtual void Clear();
  // The one way edits enter the document; owns the operation from here on.
  virtual bool Execute(CSourceOp* op);
  virtual int QueryReserved() { return 0; }
  virtual int Relex(int line) { return RelexRange(line, line); }
  // Re-lexes in state-only mode from from on, past to only while end states change; the line
  // where it stopped.
  virtual int RelexRange(int from, int to);
  virtual void UpdateViews(CSourceView* sender, int hint, CSourceHint* notice);
  virtual bool IsModified() const { return modified_ != 0; }
  virtual void SetModified(bool modified) { modified_ = modified ? 1 : 0; }

  void AddView(CSourceView* view);
  void RemoveView(CSourceView* view);
  const std::vector<CSourceView*>& GetViews() const { return views_; }

  bool LoadFile(const char* path);
  bool SaveFile(const char* path);
  int GetError() const { return lastError_; }
  void SetError(int error) { lastError_ = error; }
  bool IsReadOnly() const { return readOnly_ != 0; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly ? 1 : 0; }
  int GetMaxLineLength() const { return maxLineLength_; }

  // The halves of load and save. SplitLines gives the longest line's length.
  bool SplitLines(const char* data, const char* end, int* maxLength);
  // The file's bytes: the lines joined with CR LF, none after the last.
  std::string JoinLines() const;

  bool CanPutChar(int column, int line, bool overwrite) const;
  char PutChar(int column, int line, char ch, bool overwrite);
  bool CanInsertText(int column, int line, const char* text) const;
  CSourcePos InsertText(CSourcePos at, const char* text);
  bool CanDeleteText(CSourcePos start, CSourcePos end) const;
  void DeleteText(CSourcePos start, CSourcePos end);
  // The text of [start, end) with CR LF between lines, NUL-terminated. With a null output the
  // needed size (NUL included) goes to size. The copy is always bounded by size: a size smaller
  // than needed gives false and copies nothing.
  bool GetText(CSourcePos start, CSourcePos end, char* out, unsigned* size, bool checkSize) const;
  std::string GetText(CSourcePos start, CSourcePos end) const;
  CSourcePos ClampPos(CSourcePos pos) const;
  // Appends text at the end of the last line; not recorded, the modified flag unchanged.
  void AppendText(const char* text);
  bool FindText(const CSourceFind& request, CSourcePos* found) const;
  bool IsLineMarked(int line) const;
  static CSourcePos AdjustForInsert(CSourcePos pos, CSourcePos start, CSourcePos end);
  static CSourcePos AdjustForDelete(CSourcePos pos, CSourcePos start, CSourcePos end);

  // Undo history.
  void Undo();
  void Redo();
  bool CanUndo() const { return current_ >= 0; }
  bool CanRedo() const { return current_ + 1 < static_cast<int>(ops_.size()); }
  void ClearUndo();
  void SetUndoEnabled(bool enabled) { undoEnabled_ = enabled ? 1 : 0; }
  int GetHistorySize() const { return static_cast<int>(ops_.size()); }

  // Sends a notice with hint 1 and no sender to every view.
  void Notify(CSourceHint& notice) { UpdateViews(nullptr, 1, &notice); }

 private:
  static constexpr int kUnmatched = -2;

  void RecordOp(CSourceOp* op);
  void MarkSaved() { savePoint_ = current_; }
  int LineLengthOrZero(int line) const { return line < GetLineCount() ? GetLineLength(line) : 0; }
  // Sets a line's text, creating lines up to it.
  void SetLineText(int line, const char* text, int length);

  int readOnly_ = 0;
  int maxLineLength_ = kMaxLineLength;
  int undoLimit_ = kUndoLimit;
  int undoEnabled_ = 1;
  int modified_ = 0;
  std::vector<CSourceView*> views_;
  std::vector<std::unique_ptr<CSourceOp>> ops_;
  int current_ = -1;    // index of the last applied operation, -1 none
  int savePoint_ = -1;  // history position of the last load or save, or kUnmatched
  int lastError_ = 0;
};

// One line: its text (exactly its length, no padding) and the lexer's state at its end.
struct tSourceLine {
  std::string text;
  uint16_t state = 0;
};

// The line storage: a vector of lines, line 0 first. An operation on a line at or past the end
// first extends the document with empty lines up to it.
template <class tLine>
class CSourceDocTempl : public CSourceDoc {
 public:
  int GetLineCount() const override { return static_cast<int>(lines_.size()); }
  const char* GetLine(int line) const override {
    return Valid(line) ? lines_[static_cast<size_t>(line)].text.c_str() : nullptr;
  }
  int GetLineLength(int line) const override {
    return Valid(line) ? static_cast<int>(lines_[static_cast<size_t>(line)].text.size()) : 0;
  }
  void DeleteLines(int line, int count) override {
    if (!Valid(line) || count <= 0) return;
    const auto first = lines_.begin() + line;
    const auto last = count >= GetLineCount() - line ? lines_.end() : first + count;
    lines_.erase(first, last);
  }
  void InsertLine(int line) override {
    if (line < 0) return;
    if (line >= GetLineCount())
      lines_.resize(static_cast<size_t>(line) + 1);
    else
      lines_.insert(lines_.begin() + line, tLine{});
  }
  char* GetLineBuffer(int line, int size) override {
    std::string& text = Extend(line).text;
    if (static_cast<int>(text.size()) < size) text.resize(static_cast<size_t>(size));
    return text.data();
  }
  char* SetLineLength(int line, int length) override {
    std::string& text = Extend(line).text;
    text.resize(length < 0 ? std::char_traits<char>::length(text.c_str()) : static_cast<size_t>(length));
    return text.data();
  }
  uint16_t GetLineState(int line) const override {
    return Valid(line) ? lines_[static_cast<size_t>(line)].state : 0;
  }
  void SetLineState(int line, uint16_t state) override {
    if (Valid(line)) lines_[static_cast<size_t>(line)].state = state;
  }
  void Clear() override {
    lines_.clear();
    CSourceDoc::Clear();
  }

 protected:
  bool Valid(int line) const { return line >= 0 && line < GetLineCount(); }
  tLine& Extend(int line) {
    if (line >= GetLineCount()) lines_.resize(static_cast<size_t>(line) + 1);
    return lines_[static_cast<size_t>(line < 0 ? 0 : line)];
  }

 private:
  std::vector<tLine> lines_;
};

// The editor view's document, shared by reference count among the views that show it and, for
// the model's two code documents, the model. The token styles are the user's (not owned).
class tSourceDoc : public CSourceDocTempl<tSourceLine>, public tClassX {
 public:
  tSourceDoc() = default;
  void SetModified(bool modified) override;
  const tTokenStyleList* GetTokenStyles() const { return tokenStyles_; }
  void SetTokenStyles(const tTokenStyleList* styles) { tokenStyles_ = styles; }

 private:
  const tTokenStyleList* tokenStyles_ = nullptr;  // not owned
};
