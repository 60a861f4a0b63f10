// The start-up module's part of the text holder: it knows the source editor's view.

#include "gui/edit_text.h"

#include "editor/edit_view.h"
#include "gui/rich_edit.h"

// The source editor colours by its document's lexer, so the token table is not needed here.
tEditText::tEditText(bool rich, const tRect& area, tWindow* parent, bool wordWrap,
                     [[maybe_unused]] const void* tokenTable) {
  if (rich)
    HoldRichEdit(new tRichEdit(area, parent, wordWrap, true));
  else
    HoldEditView(new tEditView(area, parent));
}
