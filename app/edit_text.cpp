// The start-up module's part of the text holder: it knows the source editor's view.

#include "gui/edit_text.h"

#include "editor/edit_view.h"
#include "gui/rich_edit.h"

tEditText::tEditText(bool rich, const tRect& area, tWindow* parent, bool wordWrap, const void* tokenTable) {
  if (rich)
    HoldRichEdit(new tRichEdit(area, parent, wordWrap, true));
  else
    HoldEditView(new tEditView(area, parent, tokenTable));
}
