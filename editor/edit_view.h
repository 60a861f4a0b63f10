#pragma once
// The source editor's view window, as the text windows use it until the source editor is built:
// a plain rich edit with the operations they call (load, save, insert, read-only, caret, the
// modified flag, redraw, focus).

#include <cstdint>

#include "foundation/string.h"
#include "gui/rich_edit.h"

// Owner: its parent (child list) and the text holder that counts it.
class tEditView : public tRichEdit {
 public:
  tEditView(const tRect& area, tWindow* parent, const void* tokenTable);

  // The file's text (UTF-8) replaces the view's; the modified flag is cleared. False when the
  // file cannot be read.
  bool LoadFile(const tStr& fileName);
  // Writes the text (durably) and clears the modified flag; false when it cannot be written.
  bool SaveFile(const tStr& fileName);
  // At the caret, replacing a selection, as one undoable edit.
  void InsertText(const tStr& text);
  void Redraw();
  // The caret as a character offset into the whole text, and moving it there.
  int32_t GetCaretOffset();
  void SetCaretOffset(int32_t offset);
  bool IsModified();
  void SetModified(bool modified);

 private:
  const void* tokenTable_;  // the lexer's keywords; not used by the plain view
};
