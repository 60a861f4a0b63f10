#pragma once
// The window in which the template dialogs show and edit one template's code ("Code..."). With a
// dictionary object that uses the template, it is a code window whose "Preview" runs the window's
// text through the template engine for the model (the caller sets the model's CurrentObject or
// CurrentTrigger to that object first); without one, a plain text window. The window opens at
// the area the main window remembers under a setting name and stores its outer area there after
// it closed. Template code is data: the text comes back exactly as it stands in the window.
//
// A test answers the window through the modal-run seam of gui/text_window.h (tTextWindowScripts);
// the preview's text window is the model's script host's (tDataModel::PreviewScript).

#include <cstdint>

#include "foundation/string.h"

class tDataModel;

// What one run of a code window asks of it.
struct tTemplateCodeRequest {
  tDataModel* model = nullptr;    // for Preview and the highlighting source; may be null
  tString templateName;           // shown in the title
  tString title;                  // the whole title instead of the template's, when not empty
  tString code;                   // the template's code, put into the empty window
  int32_t contextObject = 0;      // IDENTIFIER of an object that uses the template; 0: no Preview
  tString areaSetting;            // "text_window" or "notes_window"
  bool readOnly = false;          // the window is read-only, its title ends in " (Read Only)"
  bool writeAfterEscape = false;  // an edit closed with Escape is kept (else only an accepted run)
};

// What the run gave back.
struct tTemplateCodeResult {
  tString text;           // the window's whole text after the run
  bool accepted = false;  // the modal run returned true (the window was not closed with Escape)
  bool write = false;     // the text is to be written into the template's code field: the window
                          // was editable, and the run was accepted or writeAfterEscape is set
};

// The title: "Code of Template: <name> " followed by " (Read Only)" when read-only.
tTmpStr template_code_title(const tStr& templateName, bool readOnly);

// Runs the code window modally, parented by the main window, without a minimise box, the source
// editor (coloured with the model's template source document) when "SYNTAX_HIGHLIGHT" is on,
// else a plain edit control. The caller writes result.text when result.write is set.
tTemplateCodeResult run_template_code_window(const tTemplateCodeRequest& request);
