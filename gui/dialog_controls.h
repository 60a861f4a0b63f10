#pragma once
// The few ways the program's dialogs put their controls on the empty template: labels, push, check
// and radio buttons at an area in dialog units with their text and handler, and the help handler
// that every "&Help" button shares.

#include <cstdint>

#include "foundation/string.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/handler.h"

class tGroupBox;

// Areas are the dialog's, in dialog units. After Group the controls made join that group box
// (radio buttons then check one another only there) until EndGroup or the next Group.
class tDialogControls {
 public:
  explicit tDialogControls(tDialog* dialog) : dialog_(dialog) {}

  tGroupBox* Group(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text);
  void EndGroup() { group_ = nullptr; }

  tTextBox* Label(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text);
  // A push button bound to the dialog (no handler: none bound).
  tPushButton* Push(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text, tHandler handler,
                    int32_t value = 0);
  tCheckBox* Check(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text, tHandler handler,
                   int32_t value = 0);
  tRadioButton* Radio(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text,
                      tHandler handler = nullptr, int32_t value = 0);
  // A "Cancel" button: it closes the dialog without accepting it.
  tPushButton* Cancel(int32_t x, int32_t y, int32_t width, int32_t height);
  // The "&Help" button with the dialog library's help handler.
  tPushButton* Help(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text = tStr("&Help"));
  // The row "&OK" (the default button, bound to ok), "Cancel" (closes the dialog without
  // accepting it) and the help button, buttons of the width, each step units right of the last.
  tPushButton* OkCancelHelp(int32_t x, int32_t y, int32_t width, int32_t step, tHandler ok,
                            const tStr& helpText = tStr("&Help"));
  tRect Area(int32_t x, int32_t y, int32_t width, int32_t height) {
    return dialog_->DialogUnitsToArea(x, y, width, height);
  }

 private:
  // The parent of the next control and its area there.
  tWindow* Parent();
  tRect PlacedArea(int32_t x, int32_t y, int32_t width, int32_t height);

  tDialog* dialog_;             // not counted: the controls' own dialog
  tGroupBox* group_ = nullptr;  // not counted: a child of the dialog
};

// The handlers the dialogs share: help on the topic of the window that has the focus, as every
// "&Help" button gives it, and "Cancel", which closes the button's dialog without accepting it.
class tDialogButtons : public tClassX {
 public:
  bool OnHelp(tClassX* sender, int32_t value);
  bool OnCancel(tClassX* sender, int32_t value);
};

// Whether a control's window takes input now.
bool is_control_enabled(tWindow* control);

// The position a list selects after the item at removed went and remaining are left: the item
// that followed it, or the new last one; 0 when the list is empty.
int32_t selection_after_removal(int32_t removed, int32_t remaining);
