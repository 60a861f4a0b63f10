#pragma once
// tEditView: the source editor as a window of the GUI library, a tView that is at the same time a
// CSourceView on a tSourceDoc. It adds its own token colours and three font styles for screen and
// printer, an edit context menu and the Ctrl shortcuts, the Find and Replace dialogs, read-only
// mode, two bound handlers through which its owner hears of text changes and caret moves, the
// text and caret operations other windows call, and printing.
//
// Owner: its window's holders (a text window). It holds its document by reference count; a
// document shared with the model is emptied when the view is made on it and when it is cleaned
// up, so its owner loads the text after making the view.

#include <cstdint>
#include <string>

#include "editor/source_doc.h"
#include "editor/source_view.h"
#include "foundation/string.h"
#include "gui/handler.h"
#include "gui/view.h"
#include "platform/win32/common_dialogs.h"

class tFont;
class tPainter;
class tPopUpMenu;
class tPrinter;

class tEditView : public tView, public CSourceView {
 public:
  static constexpr int32_t kTokenEntries = 5;

  tEditView(const tRect& area, tWindow* parent, tSourceDoc* document = nullptr);
  ~tEditView() override;
  void Cleanup() override;

  // tWindow and tView
  void SetText(const tStr& text) override;
  bool OnMouseWheel(tEvent* event) override;
  void SetFocus() override;
  bool HandleEvent(tEvent* event) override;
  bool OnSetFocus(tEvent* event) override;
  bool OnKillFocus(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  using tWindow::SetFont;

  // The view's own hooks.
  virtual void TextChanged();
  virtual CSourceTokenInfo* GetTokenTable(int tokenClass);
  virtual void OnCaretMoved(int column, int line);

  // CSourceView
  void SetCaret(int column, int line) override { OnCaretMoved(column, line); }
  CSourceTokenInfo* GetTokenInfo(int tokenClass) override { return GetTokenTable(tokenClass); }
  bool GetTokenFont(int tokenClass, CSourceTokenInfo* entry, bool printing, HFONT* font) override;
  CSourcePageStart* GetPageStart(int) override { return &pageStart_; }
  void HostTextChanged() override { TextChanged(); }

  tSourceDoc* GetSourceDoc() const { return document_; }
  bool LoadFile(const tStr& path);
  bool SaveFile(const tStr& path);
  bool IsModified() const;
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;
  // The three screen (or print) fonts from the font's description; a colour other than -1
  // becomes the default entry's text colour.
  void SetFont(tFont* font, COLORREF colour);
  void SetPrintFont(tFont* font, COLORREF colour);
  tString GetText();
  void AppendText(const tStr& text);
  bool InsertText(const tStr& text);
  tString GetRangeText(CSourcePos start, CSourcePos end);
  CSourcePos GetCaretPosition() const { return GetCaret(); }
  void SetCaretPosition(CSourcePos position);
  int GetCaretOffset() const;
  void SetCaretOffset(int offset);
  CSourcePos OffsetToPosition(int offset) const;
  bool GetSelection(CSourcePos* start, CSourcePos* end) const;
  void Select(CSourcePos start, CSourcePos end);
  void SelectRange(int startOffset, int endOffset);
  void SelectAll();
  void Redraw();
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  bool CanPaste() const;
  bool ShowFindDialog();
  bool ShowReplaceDialog();
  void SetHandlers(tClassX* owner, tHandler textChanged, int32_t value, tHandler caretMoved);
  bool Print(tPrinter* printer, const tStr& title, int copies);
  int PrintHeader(tPainter* painter, const tRect& box, const tStr& title);
  void ShowContextMenu(tLocation screenPoint);
  bool Find(const tStr& text, bool down, bool matchCase, bool wholeWord);
  // Replaces every match after the start (the selection's start, else the caret) in one
  // undoable step; the number replaced.
  int ReplaceAll(const tStr& text, const tStr& replacement, bool matchCase, bool wholeWord);
  HWND GetFindDialog() const { return findDialog_; }
  tPopUpMenu* GetContextMenu() const { return menu_; }

  // Handlers of the context menu.
  bool MenuUndo(tClassX*, int32_t);
  bool MenuRedo(tClassX*, int32_t);
  bool MenuCut(tClassX*, int32_t);
  bool MenuCopy(tClassX*, int32_t);
  bool MenuPaste(tClassX*, int32_t);
  bool MenuSelectAll(tClassX*, int32_t);
  bool MenuFind(tClassX*, int32_t);
  bool MenuReplace(tClassX*, int32_t);

 private:
  bool FindFrom(CSourcePos start, const tStr& text, bool down, bool matchCase, bool wholeWord);
  bool SelectionMatches(const tStr& text, bool matchCase, bool wholeWord);
  void OnFindMessage(FINDREPLACEA* record);
  void MakeFonts(tFont* font, bool printing);
  void DeleteFonts(bool printing);
  bool OpenDialog(bool replace);

  tSourceDoc* document_ = nullptr;  // counted
  CSourcePageStart pageStart_;
  HFONT fonts_[6] = {};  // screen normal, print normal, screen bold, print bold, screen bold italic,
                         // print bold italic
  tSourceTokenInfo* tokens_ = nullptr;  // kTokenEntries, owned
  tPopUpMenu* menu_ = nullptr;          // counted, made on first use
  HWND findDialog_ = nullptr;
  FINDREPLACEA findRecord_{};
  char findBuffer_[121] = {};
  char replaceBuffer_[121] = {};
  tString findText_;
  tString replaceText_;
  uint8_t searchDown_ = 1;
  uint8_t matchCase_ = 0;
  uint8_t wholeWord_ = 0;
  tClassX* owner_ = nullptr;  // counted
  tHandler textChanged_ = nullptr;
  int32_t userValue_ = 0;
  tHandler caretMoved_ = nullptr;
};
