#pragma once
// Windows-shaped paths on a POSIX file system: "\" and "/" separate alike, a leading drive prefix
// ("C:") is no prefix, and each component that does not exist under its exact name is looked up
// case-insensitively in its folder. Names that do not exist at all keep the form they were
// written in, so new files and folders take the caller's spelling.

#include <cstdint>
#include <map>
#include <set>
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

// How many folder listings the case-insensitive look-ups (resolve_path, tFolderNames) have made
// in this process: for tests that check a batch of look-ups lists a folder a bounded number of
// times.
uint64_t folder_listings_made();

// The resolved path made absolute against the current folder, with "." and ".." folded
// lexically. An empty path gives an empty result.
std::string absolute_path(std::string_view path);

// True when a name that comes from a user, a model or a database may be used as one file name:
// not empty, not "." or "..", no separator ("\" or "/"), no drive colon, no control character.
bool is_safe_file_name(std::string_view name);

// Case-insensitive equality of two names (Unicode-aware, as the rest of the program compares).
bool same_name_nocase(std::string_view a, std::string_view b);
// The order of names under that comparison (<0, 0, >0): equal exactly when same_name_nocase.
int compare_names_nocase(std::string_view a, std::string_view b);

// The entries of one folder, read once, for many look-ups in it: where a loop asks for many
// names of one folder (an unpack moving thousands of files in), each resolve_path would read
// the whole folder again. Find answers as resolve_path does for one component: the exact name
// when it is listed, else the first listed name (byte order) equal to it case aside, else empty.
// Owner: the caller, on its stack; Add keeps the listing true for the entries the caller makes.
class tFolderNames {
 public:
  explicit tFolderNames(const std::string& folder);  // a native path; an unreadable one lists nothing
  bool IsListed() const { return listed_; }
  std::string Find(std::string_view name) const;
  void Add(const std::string& name);

 private:
  struct tNocaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
      return compare_names_nocase(a, b) < 0;
    }
  };
  bool listed_ = false;
  std::map<std::string, std::string, tNocaseLess> byFoldedName_;  // folded key: first name in byte order
  std::set<std::string> exact_;                                   // every listed name
};

// The program folder (settings file, templates, the program-wide tables): $DALVO_HOME when set,
// else $XDG_DATA_HOME/dalvo, else ~/.local/share/dalvo. Not created here.
std::string program_folder_path();
