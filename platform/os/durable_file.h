#pragma once
// Durable replacement of files: the one way the program replaces a file it keeps. A new content
// is written under a temporary name in the target's folder, flushed, renamed over the target and
// the folder flushed, so that after a crash at any point the target holds either its old or its
// new content, never a mixture, and a leftover temporary name is all that can remain.
// Paths are native (resolve_path has been applied by the caller). Failures leave the cause in
// errno and the target as it was.

#include <string>
#include <string_view>

// Flushes a file's content, or a folder's entries, to disk.
bool sync_file(const std::string& path);
bool sync_folder(const std::string& folder);

// The folder that holds a native path ("." for a bare name).
std::string folder_of(const std::string& path);

// Writes bytes as the new content of path, durably. A file already there keeps its permission
// bits; a new one gets 0644 (less the umask).
bool write_file_durably(const std::string& path, std::string_view bytes);

// Makes a file that the caller has written completely (staged, in the target's folder) the
// target: flushes it, renames it over the target and flushes the folder. On failure the staged
// file is removed and the target is left as it was.
bool replace_file_durably(const std::string& staged, const std::string& path);

// Copies a file over path durably: the copy (bytes, permission bits and times) is staged in the
// target's folder and then replaces the target as replace_file_durably does. The source path is
// resolved as file_ops.h says; the target is native.
bool copy_file_durably(const std::string& from, const std::string& path);
