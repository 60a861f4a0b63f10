#pragma once
// tListSelectionDialog: the base of the dictionary dialogs whose buttons "Select All", "Invert
// Selection" and "UnSelect All" act on one multiple-selection list.

#include <cstdint>

#include "gui/dialog.h"

class tMultiListBox;

// Owner: its runner, like every dialog. The derived dialog makes the list and sets it before
// binding the buttons to these handlers.
class tListSelectionDialog : public tDialog {
 public:
  using tDialog::tDialog;

  bool OnSelectAll(tClassX*, int32_t);
  bool OnInvertSelection(tClassX*, int32_t);
  bool OnUnselectAll(tClassX*, int32_t);

 protected:
  tMultiListBox* selectionList_ = nullptr;  // a child of the dialog
};
