#pragma once
// Folder enumeration by a Windows wildcard pattern.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Matches a name against a pattern by the Windows rules, case-insensitively: "*" any run of
// characters, "?" one character, "*.*" every name (with or without an extension), a trailing
// ".*" also matches no extension ("ab*.*" matches "abc"), and a trailing "." matches names
// without an extension ("*." matches "readme" but not "a.txt").
bool wildcard_match(std::string_view pattern, std::string_view name);

struct tDirEntry {
  std::string name;
  bool isDir = false;       // the entry is a folder (or a link to one)
  bool isLink = false;      // the entry itself is a symbolic link
  uint32_t attributes = 0;  // kAttr... bits of file_ops.h
};

// The entries of the folder that a pattern names ("D:\t\*.DBF": folder "D:\t", the last part the
// wildcard), sorted by name; "." and ".." are left out. A pattern without wildcards lists the
// entry of that name (found case-insensitively). False when the folder cannot be read; an empty
// list is a success.
bool find_entries(std::string_view pattern, std::vector<tDirEntry>& entries);
