#pragma once
// The program folder on Linux: where it lies, and its first fill from the installation data.
//
// The program folder (settings file, templates, the program-wide tables) is a writable folder of
// the user's: $DALVO_HOME when set, else $XDG_DATA_HOME/dalvo, else ~/.local/share/dalvo. The
// installation data is read-only and lies beside the program: share/dalvo next to its bin folder
// when installed, or the build tree's share/dalvo when run from the build.

#include <string>

#include "platform/os/path.h"

// program_folder_path (platform/os/path.h) gives the program folder's path.

// The installation data folder for the program at exePath; empty when none is found.
std::string installation_data_path(const std::string& exePath);

// Creates the program folder when missing and copies into it every file of the installation data
// that it does not hold yet (keeping modification times); files already there are never replaced.
// False with a message naming the path that failed.
bool fill_program_folder(const std::string& programFolder, const std::string& installationData,
                         std::string& message);
