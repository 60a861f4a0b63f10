#pragma once
// The container synchronisation's two windows as the agents' seam runs them: the check
// selection ("Select Database Objects to Synchronize") and the discrepancy dialog ("Synchronize
// Databases with Model"), both over the program's main window.

#include <cstdint>

#include "agents/outside_run_dialogs.h"

class tDbcSyncWindows : public tDbcSyncDialogs {
 public:
  bool SelectObjects(tDataModel* model, tErd* diagram) override;
  int32_t Synchronize(tDataModel* model, tErd* diagram, const tNumList& changedFlags) override;
};

// Puts the program's windows into outside_run_dialogs().dbcSync (one object for the program's life).
void install_dbc_sync_dialogs();
