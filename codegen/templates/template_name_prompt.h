#pragma once
// The questions the template dialogs share: the name prompt of their "New..." and "Rename..."
// buttons and the confirmation of "Delete". The prompt refuses an empty name and a name the
// template set already holds (compared trimmed and case-blind by the set's descriptor, e.g.
// tTrigTemplatesDescr::HasName), warns through the main view and asks again until a valid name
// is given or the user cancels.
//
// A test answers the prompt through the modal-run seam of gui/dialog.h (each prompt is one run of
// the edit dialog, tEditDialog) and the warnings and the confirmation through the recording main
// view.

#include <functional>

#include "foundation/string.h"

class tWindow;

// True when the set holds a template of that name (the typed text, trimmed of blanks and tabs).
using tTemplateNameExists = std::function<bool(const tStr& name)>;

// Asks for a template name: one edit line 30 characters wide, at most 80 characters, captioned
// with the caption, starting from the name's text (empty for "New...", the current name for
// "Rename..."). An empty text is refused with "Invalid Name", a name that exists reports
// "Template  named '%s' already exists" with the typed text; after a refusal the prompt shows
// the text as typed again. For "Rename..." the template's own name is in the set, so its
// unchanged name, in any case, is refused too. True when a name was accepted: the name then
// holds it as typed. False on Cancel; the name is left as it came in.
bool prompt_template_name(tWindow* parent, const tStr& caption, tString& name,
                          const tTemplateNameExists& exists);

// "Delete Template '%s' ?" with OK as the default button; true on OK. False as well when no main
// view is installed (nothing to ask with).
bool confirm_template_delete(const tStr& name);
