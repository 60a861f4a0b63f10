#pragma once
// ShellExecuteA for the "open" verb (or none): a program is run directly with its parameters
// split by the Windows quoting rules (platform/os/process.h); a document, folder or link is
// handed to the desktop's opener (xdg-open, found when the program starts) as one argument.
// Nothing goes through a shell, and no program is looked for through PATH as it stands now. The
// show command is not carried over: the desktop places the windows.

#include <string>
#include <vector>

#include "platform/win32/base/win_types.h"

// Results up to 32 are errors; a success is above.
inline constexpr INT_PTR SE_ERR_FNF = 2;  // file not found
inline constexpr INT_PTR SE_ERR_PNF = 3;  // working folder not found
inline constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
inline constexpr INT_PTR SE_ERR_OOM = 8;
inline constexpr INT_PTR SE_ERR_BADFORMAT = 11;  // not a program that can be started
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;    // no opener for the document, or no such verb
inline constexpr INT_PTR SE_SUCCESS = 42;        // the value a success gives

// Opens file with verb "open" or null (any case; other verbs give SE_ERR_NOASSOC):
// - a link ("scheme:..." with a scheme of two or more letters, such as http:, mailto:, file:) goes
//   to the opener as it is;
// - a file that is a program (an executable file with a program header: ELF or "#!") is run with
//   parameters split into arguments, in directory when one is given;
// - any other existing file or folder goes to the opener; parameters are ignored for it.
// Relative file names are taken from directory when one is given. The launch is not waited for.
// The result, as an instance handle, is SE_SUCCESS or one of the SE_ERR_ values.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand);

// One launch as it was (or, while recording, would have been) started.
struct tShellLaunch {
  std::string program;                 // the file started
  std::vector<std::string> arguments;  // argument 0 first
  std::string workFolder;              // empty: the current folder
};

// Test seam: while recording, launches are recorded instead of started and succeed; turning
// recording on or off clears the record. For tests only.
void win32_record_launches(bool on);
const std::vector<tShellLaunch>& win32_recorded_launches();
// Test seam: the desktop opener by program name (default "xdg-open"), found at once, so a test can
// name one that is missing or cannot start.
void win32_set_desktop_opener(const std::string& name);

// The launcher behind ShellExecuteA (and the help calls): starts program with arguments, or
// records the launch while recording. SE_SUCCESS or an SE_ERR_ value.
INT_PTR win32_launch(const tShellLaunch& launch);
