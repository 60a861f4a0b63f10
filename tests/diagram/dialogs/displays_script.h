#pragma once
// The script of a "Displays Management" run that selects a display by name and switches to it.

#include "diagram/dialogs/displays_dialog.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/list_box.h"

inline tModalScripts::tScript switch_to_display_script(const char* display) {
  return [display](tDialog& shown) {
    auto& dialog = static_cast<tDisplaysDialog&>(shown);
    tListBox* list = dialog.GetList();
    list->SetSelection(list->FindString(tStr(display), 0, false));
    SendMessageA(dialog.GetButton(1)->GetHandle(), BM_CLICK, 0, 0);  // Switch To
  };
}
