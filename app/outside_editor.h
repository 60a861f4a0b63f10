#pragma once
// The program's one launcher of the outside editor: the program named by the setting
// "external_editor" when "use_external_editor" is on, started with an argument vector (never a
// shell) in the data folder and not waited for; without one, the program's own file editor
// window (never the desktop's opener: a file the user opens to read stays in our windows).

#include <string>

#include "foundation/string.h"

class tWindow;

// False, after a warning naming the file and the program, when it could not be started (or the
// file window refused the file).
bool open_in_outside_editor(tWindow* owner, const tStr& fileName);

// The launcher itself, for a program already chosen: program "" (or blanks) is the program's own
// file editor window, modal until closed; else the file goes as one argument, started in the working folder.
// The start-up installs it as the main frame's launcher.
bool launch_outside_editor(tWindow* owner, const std::string& program, const std::string& fileName,
                           const std::string& workingFolder);
