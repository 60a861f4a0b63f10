#pragma once
// The GUI's answer to the selection step of reverse engineering (agents/reverse_selection_seam.h):
// the "Reverse Engineering" options dialog when an SQL source is reverse engineered, otherwise
// the pick list of the source's table names ("Import Entities", or "Attach Entities" with the
// link connect text), both run modally on the main frame. Installed once at start; a test
// installs its own answerer in the same place.

#include <cstdint>

struct tReverseSelection;

// The answer of the real dialogs: not 0 on OK. The chosen tables, their marks and (options
// dialog) the owner and kinds are filled in whatever the result, as the dialogs leave them.
int32_t run_reverse_selection_dialogs(tReverseSelection& selection);
void install_reverse_dialogs();
