#pragma once
// The GUI's dialogs of the data-integrity check behind the agent's seam
// (outside_run_dialogs().dataCheck): the options dialog "Check Data Integrity" and the results
// dialog "Integrity Check Results", both on the main frame, each shown while the other is hidden.
// Installed once at start; a test installs its own answers in the same place.

void install_data_check_dialogs();
