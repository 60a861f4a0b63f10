#pragma once
// The GUI's answers to what the Visual FoxPro reverse engineering asks: where the data lies (the
// new-model command's "Reverse Engineer Visual FoxPro" dialog) and which of a folder's free
// tables to take (the import pick list "Import Entities"), both run modally on the main frame.
// Installed once at start; a test installs its own answers in the same places
// (new_model_dialogs().reverseVfp, outside_run_dialogs().tablePick).

void install_reverse_vfp_dialog();
