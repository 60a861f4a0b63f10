#include "dialogs/list_selection_dialog.h"

#include "gui/list_box.h"

bool tListSelectionDialog::OnSelectAll(tClassX*, int32_t) {
  if (selectionList_ != nullptr) selectionList_->SelectAll(true);
  return true;
}

bool tListSelectionDialog::OnInvertSelection(tClassX*, int32_t) {
  if (selectionList_ != nullptr) selectionList_->InvertSelection();
  return true;
}

bool tListSelectionDialog::OnUnselectAll(tClassX*, int32_t) {
  if (selectionList_ != nullptr) selectionList_->SelectAll(false);
  return true;
}
