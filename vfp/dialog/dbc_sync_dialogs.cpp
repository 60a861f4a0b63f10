/*
 * Runs the selection window and the discrepancy dialog of the container synchronisation for the
 * agents, which reach both through the object that install_dbc_sync_dialogs registers; without a
 * model neither window opens.
 */
#include "vfp/dialog/dbc_sync_dialogs.h"

#include "foundation/class_x.h"
#include "gui/app_view.h"
#include "vfp/dialog/dbc_select_sync_dialog.h"
#include "vfp/dialog/dbc_sync_dialog.h"

bool tDbcSyncWindows::SelectObjects(tDataModel* model, tErd* diagram) {
  if (model == nullptr) return false;
  tRef<tDbcSelectSyncDialog> dialog(new tDbcSelectSyncDialog(app_view(), model, diagram));
  const bool accepted = dialog->Execute(false) == 1;
  dialog->Kill();
  return accepted;
}

int32_t tDbcSyncWindows::Synchronize(tDataModel* model, tErd* diagram, const tNumList& changedFlags) {
  return run_dbc_sync_dialog(model, diagram, changedFlags);
}

void install_dbc_sync_dialogs() {
  // Static because its address is kept in outside_run_dialogs() after this function returns.
  static tDbcSyncWindows windows;
  outside_run_dialogs().dbcSync = &windows;
}
