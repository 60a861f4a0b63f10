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

// The file in the program folder that names the installation it was last filled from.
inline constexpr const char* kInstallationStampName = "installation.stamp";

// A text that changes whenever the installation data does: the newest modification time among
// its files, in nanoseconds.
std::string installation_stamp(const std::string& installationData);

// Brings a program folder filled from another (older) installation up to this one, and fills a new
// one. A folder that holds no stamp and no program-wide tables is new: it is filled. A folder whose
// stamp differs from the installation's is upgraded: each program-wide table that holds the user's
// own entries moves to its "old_" name (replacing an earlier old copy), the installation's tables
// are copied in, the other shipped tables are replaced, then the upgrade program (upgradeProgram,
// started with an argument vector in the program folder) carries the user's entries over from the
// old copies. Files that only the user has (settings, the catalog of models, models) are never
// replaced; missing files are filled as on first start. False with a message naming what failed;
// true with a message when only the carry-over failed (its log names what; the old copies stay).
bool prepare_program_folder(const std::string& programFolder, const std::string& installationData,
                            const std::string& upgradeProgram, std::string& message);
