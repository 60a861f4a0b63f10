#pragma once
// The rich edit of the GUI library: a multi-line edit over the system's rich-edit control of the
// version found at start-up (a plain edit control when none), with a context menu, Find and
// Replace through the modeless find dialog, character formats, tab width and coloured appending.

#include <cstdint>

#include "foundation/string.h"
#include "gui/edit.h"

class tFont;
class tPopUpMenu;

// Owner: its parent (child list) and whoever counts it. Invariants: findDialog_ is the open
// Find or Replace window (also the GUI object's current modeless dialog) or null; the search
// options are those of the last search the user ran.
class tRichEdit : public tEditBox {
 public:
  static constexpr int32_t kClassId = 1030049;
  static constexpr int32_t kMaxFindText = 120;  // bytes of a search or replacement text

  // Over the rich-edit control of the version the GUI object found.
  tRichEdit(const tRect& area, tWindow* parent, bool wordWrap, bool scrollBars);
  ~tRichEdit() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;

  virtual bool HasSelection();
  // The selection's start and end (characters); returns the end.
  virtual int32_t GetSelection(int32_t& start, int32_t& end);
  virtual void SetSelection(int32_t start, int32_t end);
  bool CanRedo();
  void Redo();

  tString GetTextRange(int32_t start, int32_t end);
  bool FindNext(const tStr& text, bool down, bool matchCase, bool wholeWord);
  bool FindTextRange(int32_t from, int32_t to, const tStr& text, bool down, bool matchCase, bool wholeWord);
  bool SetCharFormat(tFont* font, COLORREF colour, bool selectionOnly);
  // A new font (nobody counts it yet) of the selection's or the default format; null without a
  // rich-edit control.
  tFont* GetCharFormat(COLORREF& colour, bool selectionOnly);
  bool SetTabWidth(int32_t pixels);
  void AppendText(const tStr& text, COLORREF colour);
  void ShowFind();
  void ShowReplace();

  bool IsRich() const { return version_ > 0; }
  void SetFindCommands(bool on) { findCommands_ = on; }
  HWND GetFindDialog() const { return findDialog_; }
  tPopUpMenu* GetContextMenu() const { return contextMenu_; }
  const tString& GetSearchText() const { return searchText_; }
  int32_t GetVersion() const { return version_; }
  const tString& GetReplaceText() const { return replaceText_; }
  bool SearchesDown() const { return down_; }

 protected:
  // Over the control of that rich-edit version (2, 1, or 0 for a plain edit control).
  tRichEdit(const tRect& area, tWindow* parent, bool wordWrap, bool scrollBars, int32_t version);

 private:
  // Menu commands.
  bool OnUndo(tClassX*, int32_t);
  bool OnRedo(tClassX*, int32_t);
  bool OnCut(tClassX*, int32_t);
  bool OnCopy(tClassX*, int32_t);
  bool OnPaste(tClassX*, int32_t);
  bool OnSelectAll(tClassX*, int32_t);
  bool OnFind(tClassX*, int32_t);
  bool OnReplace(tClassX*, int32_t);
  void BuildContextMenu();
  void EnableContextMenu();
  void OnFindMessage(const void* findReplace);
  bool SelectionMatches(bool matchCase, bool wholeWord);
  void ForgetFindDialog();

  tPopUpMenu* contextMenu_ = nullptr;  // counted, made on first use
  bool findCommands_ = true;
  HWND findDialog_ = nullptr;
  tString searchText_;
  tString replaceText_;
  bool down_ = true;
  bool matchCase_ = false;
  bool wholeWord_ = false;
  int32_t version_ = 0;  // of the rich-edit control; 0: a plain edit control
};
