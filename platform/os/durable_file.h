#pragma once
// Durable replacement of files: the one way the program replaces a file it keeps. A new content
// is written under a staging name in the target's folder, flushed, renamed over the target and
// the folder flushed, so that after a crash at any point the target holds either its old or its
// new content, never a mixture, and a leftover staging file is all that can remain.
// Paths are native (resolve_path has been applied by the caller). Failures leave the cause in
// errno and the target as it was.
//
// Staging names are the program's own: "<target>.~dvnew.XXXXXX" for a write and
// ".~dvcopy.XXXXXX" for a copy (six letters or digits at the end). A writer holds its staging
// file locked (an open-file-description lock) until the file has become the target, so that a
// clean-up tells a leftover of a killed writer from a file that is being written: the next write
// of the same target and the next copy into the folder remove the leftovers of their own
// pattern, and remove_staging_leftovers clears a whole folder.

#include <cstddef>
#include <string>
#include <string_view>

// Flushes a file's content, or a folder's entries, to disk.
bool sync_file(const std::string& path);
bool sync_folder(const std::string& folder);

// The folder that holds a native path ("." for a bare name).
std::string folder_of(const std::string& path);

// Writes bytes as the new content of path, durably. A file already there keeps its permission
// bits; a new one gets 0644 (less the umask). A target without any write permission is refused
// (EACCES) and stays as it is; a symbolic link is written through: its target gets the content
// and the link stays a link.
bool write_file_durably(const std::string& path, std::string_view bytes);

// Makes a file that the caller has written completely (staged, in the target's folder) the
// target: flushes it, renames it over the target and flushes the folder. On failure the staged
// file is removed and the target is left as it was.
bool replace_file_durably(const std::string& staged, const std::string& path);

// Copies a file over path durably: the copy (bytes, permission bits and times) is staged in the
// target's folder and then replaces the target as replace_file_durably does. The source path is
// resolved as file_ops.h says; the target is native.
bool copy_file_durably(const std::string& from, const std::string& path);

// True when a folder entry's name is one of the staging names above (the writes' of any target,
// the copies'), or one given by an earlier build: ".copy.XXXXXX", and "<name>.XXXXXX" for a
// name of the program's own "~DV" series. User files never match.
bool is_staging_name(std::string_view name);

// Removes the staging files of the folder that no writer holds any more; how many went.
size_t remove_staging_leftovers(const std::string& folder);
