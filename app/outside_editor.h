#pragma once
// The program's one launcher of the outside editor: the program named by the setting
// "external_editor" when "use_external_editor" is on, else the desktop's opener for the file.
// Started with an argument vector (never a shell) in the data folder; not waited for.

#include <string>

#include "foundation/string.h"

class tWindow;

// False, after a warning naming the file and the program, when it could not be started.
bool open_in_outside_editor(tWindow* owner, const tStr& fileName);

// The launcher itself, for a program already chosen: program "" (or blanks) is the desktop's
// opener; the file goes as one argument, started in the working folder. The start-up installs it
// as the main frame's launcher.
bool launch_outside_editor(tWindow* owner, const std::string& program, const std::string& fileName,
                           const std::string& workingFolder);
