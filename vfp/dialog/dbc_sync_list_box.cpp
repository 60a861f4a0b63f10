/*
 * Draws the rows of the discrepancy list with the action in its own colour. The action is taken
 * from the row's text, so the text must stay tab-separated with the action last.
 */
#include "vfp/dialog/dbc_sync_list_box.h"

#include <string>

#include "gui/list_row_painter.h"
#include "vfp/dialog/dbc_sync_dialog.h"

tDbcSyncListBox::tDbcSyncListBox(const tRect& area, tWindow* parent, tDbcSyncDialog* dialog)
    : tMultiListBox(area, parent, false, true, false, true, true), dialog_(dialog) {}

bool tDbcSyncListBox::OnDrawItem(tEvent* event) {
  const DRAWITEMSTRUCT* item = drawn_list_item(event);
  if (item == nullptr) return false;
  const tListRowPainter painter(*item);
  // The action is the row's last field.
  const std::string text = GetItemText(painter.Row()).Str();
  // "Table\torders\tNew\tDrop" yields "Drop"; a row without a tab yields an empty action.
  const size_t tab = text.rfind('\t');
  const std::string action = tab == std::string::npos ? std::string() : text.substr(tab + 1);
  const COLORREF color = dialog_->GetActionColor(tStr(action.c_str()));
  draw_columned_row(*this, painter, tDbcSyncDialog::kDiscrepancyColumns, 3, &color);
  return painter.Answer();
}
