#pragma once
// Windows-shaped paths on a POSIX file system: "\" and "/" separate alike, a leading drive prefix
// ("C:") is no prefix, and each component that does not exist under its exact name is looked up
// case-insensitively in its folder. Names that do not exist at all keep the form they were
// written in, so new files and folders take the caller's spelling.

#include <string>
#include <string_view>

inline bool is_path_separator(char c) {
  return c == '/' || c == '\\';
}

// The path without a leading drive prefix ("C:\x" gives "\x", "C:x" gives "x").
std::string_view strip_drive_prefix(std::string_view path);

// The native form of a path, as it is shown to the user: "/" separators, no drive prefix, runs
// of separators folded into one (so "\\server\share" becomes "/server/share"). No file-system
// access.
std::string native_path(std::string_view path);

// The native path of the entry the path names on disk: each component taken as written when an
// entry of that exact name exists, else the first entry of its folder (in byte order of the
// names) that equals it case-insensitively, else as written together with all that follows.
// A trailing separator is kept.
std::string resolve_path(std::string_view path);

// The resolved path made absolute against the current folder, with "." and ".." folded
// lexically. An empty path gives an empty result.
std::string absolute_path(std::string_view path);

// True when a name that comes from a user, a model or a database may be used as one file name:
// not empty, not "." or "..", no separator ("\" or "/"), no drive colon, no control character.
bool is_safe_file_name(std::string_view name);

// Case-insensitive equality of two names (Unicode-aware, as the rest of the program compares).
bool same_name_nocase(std::string_view a, std::string_view b);

// The program folder (settings file, templates, the program-wide tables): $DALVO_HOME when set,
// else $XDG_DATA_HOME/dalvo, else ~/.local/share/dalvo. Not created here.
std::string program_folder_path();
