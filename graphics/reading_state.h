#pragma once
// The program-wide state of reading a display file: its version text and the old-format flag
// (a "1.00" file, whose positions are 16-bit). The display-file reader sets it while it reads;
// the object readers consult it.

#include "foundation/string.h"

// Sets both while a file is read; clear_display_reading_state after it.
void set_display_reading_state(const tStr& version, bool oldFormat);
void clear_display_reading_state();
bool display_old_format();
const tString& display_version();
