/*
 * Offers four places for pasted objects and turns the chosen radio into a tPasteMode. The
 * clipboard mode settles in the constructor which radios take input; OnOk then stores the mode,
 * which ask_paste_mode reads once the dialog has ended.
 */
#include "diagram/dialogs/paste_dialog.h"

#include "gui/button.h"
#include "gui/dialog_controls.h"

// Below the used area is what remains when no flag is set. Dictionary wins over the others: (true,
// true, false) gives kPasteDictionaryOnly.
tPasteMode paste_mode(bool dictionaryOnly, bool atCursor, bool absolute) {
  if (dictionaryOnly) return kPasteDictionaryOnly;
  if (atCursor) return kPasteAtCursor;
  if (absolute) return kPasteAbsolute;
  return kPasteBelowUsedArea;
}

bool paste_places_offered(int32_t clipboardMode) {
  return clipboardMode != 1;
}

tPasteDialog::tPasteDialog(tWindow* owner, int32_t clipboardMode) : tDialog(tRect{0, 0, 172, 104}, owner) {
  SetText("Paste");
  tDialogControls make(this);
  make.OkCancelHelp(7, 84, 50, 54, make_handler(&tPasteDialog::OnOk));
  make.Group(7, 7, 158, 70, tStr(""));
  radios_[kCursor] = make.Radio(15, 18, 145, 10, tStr("At Cursor Position"));
  radios_[kDictionary] = make.Radio(15, 32, 145, 10, tStr("In Dictionary Only"));
  radios_[kAbsolute] = make.Radio(15, 46, 145, 10, tStr("At Absolute Coordinates"));
  radios_[kBottom] = make.Radio(15, 60, 145, 10, tStr("At the Bottom of the Used Workspace"));
  make.EndGroup();
  // The default is a choice that stays enabled in clipboard mode 1 as well.
  radios_[kBottom]->SetCheck(true);
  const bool places = paste_places_offered(clipboardMode);
  radios_[kCursor]->Enable(places);
  radios_[kAbsolute]->Enable(places);
  SetHelpTopic(kHelpTopic);
  SetResult(0);
  if (owner != nullptr) CenterInParent();
}

bool tPasteDialog::OnOk(tClassX*, int32_t) {
  mode_ = paste_mode(radios_[kDictionary]->GetCheck(), radios_[kCursor]->GetCheck(),
                     radios_[kAbsolute]->GetCheck());
  SetResult(mode_);
  Accept();
  return true;
}

tPasteMode ask_paste_mode(tWindow* owner, int32_t clipboardMode) {
  tRef<tPasteDialog> dialog(new tPasteDialog(owner, clipboardMode));
  // The result needs no test: without OnOk the mode is still kPasteCancelled.
  dialog->Execute(true);
  return dialog->GetMode();
}
