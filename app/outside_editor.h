#pragma once
// The program's one launcher of the outside editor: the program named by the setting
// "external_editor" when "use_external_editor" is on, else the desktop's opener for the file.
// Started with an argument vector (never a shell) in the data folder; not waited for.

#include "foundation/string.h"

class tWindow;

// False, after a warning naming the file and the program, when it could not be started.
bool open_in_outside_editor(tWindow* owner, const tStr& fileName);
