#pragma once
// CSourceView: the view half of the source editor. It shows one CSourceDoc in a window that a
// host creates (the editor view, editor/edit_view.h), paints its lines in token colours from the
// document's lexer, keeps a caret and a selection (running text, a column block, or whole lines
// picked in the margin), scrolls, follows the mouse and the keys, edits through the document's
// operations and the clipboard, prints, and keeps in step with the document's change notices.
//
// Display columns: a tab runs to the next multiple of the tab width; every other character, and
// every virtual column past a line's end, takes one column. A UTF-8 character (an invalid byte on
// its own) is one character: the caret, selection ends, block edges, word moves, Backspace and
// Delete never fall inside one.
//
// The host hands the view its window and document and forwards the window messages to WindowProc.
// Invariants: the selection start is never after its end in text order; a selection end line of
// -1 means no selection, and the selection start then follows the caret.

#include <cstdint>
#include <string>

#include "editor/source_doc.h"
#include "editor/source_lex.h"
#include "platform/win32/base/win_types.h"

class tSourceViewTestAccess;

// One paint or print pass.
struct CSourcePaintContext {
  int x = 0;
  int y = 0;
  int column = 0;  // display column reached on the row
  int row = 0;
  int inSelection = 0;
  int selStartColumn = -1;  // display columns on this row; an end of -1 runs to the row's end
  int selEndColumn = -1;
  HBRUSH selBrush = nullptr;
  COLORREF selText = 0;
  COLORREF selBack = 0;
  HDC dc = nullptr;
  RECT clip{};
  HBRUSH backBrush = nullptr;
  HBRUSH rowBrush = nullptr;
  HBRUSH markBrush = nullptr;
  int printing = 0;
  int printColumnLimit = 0;
  int overrideOn = 0;
  COLORREF overrideText = 0;
  COLORREF overrideBack = 0;
  int firstLine = 0;
  int lastLine = 0;
  int ascentOffset = 0;
  int descentOffset = 0;
  int printCharWidth = 0;  // the printer's character width while printing
  int printBits = 24;      // bits per pixel of the printing device
  int measureOnly = 0;     // lay out without drawing
};

// Where a printed page starts: a line and a byte offset in it; line -1 when nothing is left.
struct CSourcePageStart {
  int line = 0;
  int offset = 0;
};

class CSourceView {
 public:
  // Option bits.
  static constexpr int SV_SHOW_MARGIN = 1;
  static constexpr int SV_TAB_AS_BLANKS = 2;
  static constexpr int SV_AUTO_INDENT = 4;
  static constexpr int SV_PRINT_LINE_NUMBERS = 8;
  static constexpr int SV_PRINT_WRAP_MARK = 16;
  static constexpr int SV_FIXED_MARGIN = 32;
  static constexpr int SV_PRINT_FORM_FEED = 64;
  // The drag timer.
  static constexpr UINT_PTR kDragTimer = 1;
  static constexpr UINT kDragInterval = 100;
  // Commands of DoCommand.
  static constexpr int kLineStart = 0;
  static constexpr int kDocumentStart = 1;
  static constexpr int kLineEnd = 2;
  static constexpr int kDocumentEnd = 3;
  static constexpr int kCut = 4;
  static constexpr int kPaste = 5;
  static constexpr int kCopy = 6;

  CSourceView();
  CSourceView(const CSourceView&) = delete;
  CSourceView& operator=(const CSourceView&) = delete;
  virtual ~CSourceView() = default;

  // Program-wide settings shared by every view.
  virtual bool HasOption(int bits) const { return (options_ & bits) == bits; }
  static void SetOption(int bits, bool on) { options_ = on ? (options_ | bits) : (options_ & ~bits); }
  static void SetTabWidth(int width) { tabWidth_ = width > 0 ? width : 1; }
  static bool IsOverwrite() { return overwrite_; }
  static void SetOverwrite(bool on) { overwrite_ = on; }
  static UINT GetColumnFormat();  // "SourceViewColText"

  virtual void SetCaret(int column, int line);
  virtual void MoveCaret(int column, int line, bool noExtend);
  virtual CSourceDoc* GetDocument() const { return doc_; }
  virtual HWND GetWindow() const { return window_; }
  virtual int QueryReserved() { return 0; }
  virtual void GetScrollPos(int* horizontal, int* vertical) const;
  virtual void ScrollTo(int horizontal, int vertical);
  virtual void OnUpdate(CSourceView* sender, int hint, CSourceHint* notice);
  virtual int GetTabWidth() const { return tabWidth_; }
  virtual void AdjustForEdit(bool inserted, CSourcePos start, CSourcePos end);
  virtual void RecalcLayout();
  virtual int DoCommand(int command);
  virtual void Paint(HDC dc);
  virtual void PreparePaint(int firstLine, const RECT& clip, HDC dc, CSourcePaintContext& context);
  virtual void DrawLineStart(CSourcePaintContext& context);
  virtual void DrawLineEnd(CSourcePaintContext& context);
  virtual void FinishPaint(CSourcePaintContext& context);
  virtual CSourceTokenInfo* GetTokenInfo(int tokenClass);
  virtual CSourceTokenInfo* GetDefaultTokenInfo() { return GetTokenInfo(0); }
  virtual bool GetTokenFont(int tokenClass, CSourceTokenInfo* entry, bool printing, HFONT* font);
  virtual HBRUSH GetBackgroundBrush();
  virtual bool IsWordChar(unsigned char byte) const;
  virtual void ReportError(int, int, int) {}
  virtual void UpdateScrollBars();
  virtual CSourcePageStart* GetPageStart(int) { return nullptr; }
  virtual void DrawLineNumber(int line, CSourcePaintContext& context);
  virtual void GetPrintMargins(double* left, double* top, double* right, double* bottom);
  virtual void DrawPageNumber(int page, HDC dc, const RECT& pageBox, const RECT& textBox);
  virtual void DrawWrapMark(HDC dc, int x, int y);
  virtual int GetLineNumberWidth() const;
  virtual void OnWordSelected(int, const char*, int, int) {}
  // The host hears of every change of the document's modified state.
  virtual void HostTextChanged() {}

  // Binding to a host.
  void SetDocument(CSourceDoc* doc) { doc_ = doc; }
  void SetWindow(HWND window) { window_ = window; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Coordinates.
  int CharToDisplay(int column, int line) const;
  int DisplayToChar(int display, int line) const;
  CSourcePos PointToDisplay(int x, int y) const;
  POINT GetCaretPoint() const;
  int GetMarginWidth() const;
  int MarginPixels() const;
  void MeasureFonts(HDC dc, bool printing);
  void DrawText(const char* text, int length, int tokenClass, CSourcePaintContext& context, int* consumed);

  // Caret, selection and scrolling.
  CSourcePos GetCaret() const { return caret_; }
  CSourcePos GetSelStart() const { return selStart_; }
  CSourcePos GetSelEnd() const { return selEnd_; }
  bool HasSelection() const { return selEnd_.line >= 0; }
  bool IsColumnBlock() const { return columnBlock_ != 0; }
  void SetColumnBlock(bool on) { columnBlock_ = on ? 1 : 0; }
  void MoveCaretBy(int columns, int lines, bool keepDisplayColumn);
  void EnsureCaretVisible();
  void UpdateCaretInMargin();
  void SetAnchor(CSourcePos anchor) { anchor_ = anchor; }
  // Without a selection, the anchor and the selection start follow the caret.
  void FollowCaret() {
    if (!HasSelection()) anchor_ = selStart_ = caret_;
  }
  void ExtendSelection(int column, int line);
  void ClearSelection();
  bool IsInSelection(CSourcePos pos, CSourcePos start, CSourcePos end, bool columnBlock) const;
  void SelectWord();
  void ScrollContent(int dx, int dy);
  void ApplyHint(CSourceHint* notice);
  int GetVisibleLines() const { return visibleLines_; }
  int GetCharWidth() const { return charWidth_; }
  int GetLineHeight() const { return lineHeight_; }

  // Keys and editing.
  void OnKeyDown(int virtualKey);
  void OnChar(uint32_t character);
  bool Copy();
  bool Cut();
  bool Paste();
  void Indent();
  void Unindent();
  void ColumnIndent();
  void ColumnUnindent();
  void WordLeft();
  void WordRight();
  std::string GetLeadingWhitespace(int line) const;
  bool GetColumnText(CSourcePos start, CSourcePos end, std::string& out) const;
  bool CopyToClipboard(const std::string& text);
  bool PasteClipboardData();

  // Printing.
  bool PrintPage(int page, bool draw, HDC dc, const RECT& textBox, bool selectionOnly);
  int GetPrintCharWidth() const { return printCharWidth_; }
  int GetPrintLineHeight() const { return printLineHeight_; }

  // The standard token table, 65 entries made on first use.
  static CSourceTokenInfo* GetStandardTokenInfo(int index);

  // Message handlers.
  void OnSize();
  void OnSetFocus();
  void OnKillFocus();
  void OnTimer();
  void OnHScroll(int code);
  void OnVScroll(int code);
  void OnMouseMove(WPARAM keys, int x, int y);
  void OnLButtonDown(WPARAM keys, int x, int y);
  void OnLButtonUp();
  void OnDoubleClick(WPARAM keys, int x, int y);

 protected:
  bool HasFocus() const { return hasFocus_ != 0; }

 private:
  friend class tSourceViewTestAccess;

  void DrawRun(const char* text, int length, int characters, CSourcePaintContext& context);
  void InvalidateRows(int first, int last);
  // Byte positions of characters: the start of the character before, the length of the one at.
  int CharBefore(int line, int column) const;
  int CharLength(int line, int column) const;
  int LineLength(int line) const { return doc_ != nullptr ? doc_->GetLineLength(line) : 0; }
  const char* LineText(int line) const;
  bool ExecuteReporting(class CSourceOp* op);
  void TypeText(const std::string& text);
  // Sets a column block again after the edits that moved it.
  void RestoreBlock(CSourcePos start, CSourcePos end);
  CSourcePos ClickPosition(int x, int y, bool halfShift) const;
  // The position a scroll-bar code leads to (line steps of 1, page steps of page).
  int ScrollTarget(int bar, int code, int position, int page) const;
  COLORREF Resolve(COLORREF colour) const;

  static int options_;
  static int tabWidth_;
  static bool overwrite_;
  static UINT columnFormat_;
  static UINT columnFormatUnicode_;

  CSourceDoc* doc_ = nullptr;
  HWND window_ = nullptr;
  int charWidth_ = 0;
  int lineHeight_ = 0;
  int ascentOffset_[4] = {};
  int descentOffset_[4] = {};
  int printCharWidth_ = 0;
  int printLineHeight_ = 0;
  int visibleColumns_ = 0;
  int visibleLines_ = 0;
  int hasFocus_ = 0;
  int columnBlock_ = 0;
  int updatingScrollBars_ = 0;
  int marginWidth_ = 4;
  CSourcePos caret_;
  CSourcePos anchor_;
  CSourcePos selStart_;
  CSourcePos selEnd_{-1, -1};
  int caretWidth_ = 0;
  int caretHeight_ = 0;
  int dragging_ = 0;
  UINT_PTR dragTimer_ = 0;
  int caretInMargin_ = 0;
  int lineSelectDrag_ = 0;
};
