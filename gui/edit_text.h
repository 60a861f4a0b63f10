#pragma once
// The text holder of the text windows: either a rich edit or the source editor's view, and a
// byte that says which. Its constructor belongs to the program's start-up module, which knows
// the source editor; the library knows the view only as a window and drives it through
// tEditorViewOps, which that module answers over the real view.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "gui/handler.h"
#include "platform/win32/base/win_types.h"

class tFont;
class tPrinter;
class tRichEdit;
class tWindow;

// The source editor's view as the text windows drive it. Owner: the tEditText holding the view.
// Offsets count bytes of the whole text, lines and columns are 0-based.
class tEditorViewOps {
 public:
  virtual ~tEditorViewOps() = default;
  virtual tString GetText() = 0;
  virtual void SetText(const tStr& text) = 0;
  virtual void AppendText(const tStr& text) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual bool CanUndo() = 0;
  virtual bool CanRedo() = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void ShowFind() = 0;
  virtual void ShowReplace() = 0;
  virtual void GetLineAndColumn(int32_t& line, int32_t& column) = 0;
  virtual int32_t GetCaretOffset() = 0;
  virtual void SetCaretOffset(int32_t offset) = 0;
  virtual bool InsertText(const tStr& text) = 0;  // at the caret, one undoable edit
  virtual void Redraw() = 0;
  virtual bool LoadFile(const tStr& fileName) = 0;
  virtual bool SaveFile(const tStr& fileName) = 0;
  virtual bool IsModified() = 0;
  virtual bool Print(tPrinter* printer, const tStr& title, int32_t copies) = 0;
  virtual void SetTextFont(tFont* font, COLORREF colour) = 0;
  virtual void SetTabWidth(int32_t width) = 0;  // shared by every editor view
  // handler(owner, view, 0) after each text change and each caret move.
  virtual void SetHandlers(tClassX* owner, tHandler textChanged, tHandler caretMoved) = 0;
};

// Makes the source editor's view for a holder: the window (a child of parent) and its operations
// (owned by the holder from then on). Installed by the start-up module, which knows the editor.
using tEditorViewMaker = tWindow* (*)(const tRect& area, tWindow* parent, void* textSource,
                                      tEditorViewOps** editor);
tEditorViewMaker set_editor_view_maker(tEditorViewMaker maker);  // returns the previous one

// Owner: the text window that made it. Invariant: exactly the field that which_ names is set
// (counted) until the clean-up releases both; editor_ is set exactly with editView_.
class tEditText : public tClassX {
 public:
  static constexpr uint8_t kRichEdit = 1;
  static constexpr uint8_t kEditView = 0;

  // With rich set a tRichEdit (word wrap as given, scroll bars on), else the source editor's
  // view over the text source (its source document; null: a document of the view's own), made by
  // the installed maker; a rich edit while none is installed.
  tEditText(bool rich, const tRect& area, tWindow* parent, bool wordWrap, void* textSource);
  ~tEditText() override;
  void Cleanup() override;

  bool IsRich() const { return which_ == kRichEdit; }
  tRichEdit* GetRichEdit() const { return richEdit_; }
  tWindow* GetEditView() const { return editView_; }
  tEditorViewOps* GetEditor() const { return editor_; }
  // The one that is held, as a window.
  tWindow* GetWindow() const;

 private:
  void HoldRichEdit(tRichEdit* edit);
  void HoldEditView(tWindow* view, tEditorViewOps* editor);

  tRichEdit* richEdit_ = nullptr;     // counted
  tWindow* editView_ = nullptr;       // counted
  tEditorViewOps* editor_ = nullptr;  // owned
  uint8_t which_ = kEditView;
};
