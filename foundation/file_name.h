#pragma once
// File and folder names with Windows path operations ("\" separates folders, "X:" names a
// drive, "\\server\share" starts a network path), a guard that changes the current folder for
// a while, and the removal of folder trees and of the files of one extension. "/" counts as a
// separator wherever "\" does; the file layer below finds each component case-insensitively.

#include "foundation/string.h"

// A file or folder name. No fields beyond the string; the path parts split it the way the
// run-time library's path splitter does: drive "X:", folder with its trailing separator, name,
// extension with its dot. Owner: whoever holds the name. The text is kept as the caller wrote it;
// only the file layer turns it into a native path when the file system is asked.
class tFileName : public tString {
 public:
  using tString::tString;
  tFileName() = default;
  tFileName(const tString& text) : tString(text) {}  // NOLINT: a name from any string
  tFileName(const tTmpStr& text) : tString(text) {}  // NOLINT

  tFileName& operator=(const tStr& text) {
    Assign(text);
    return *this;
  }

  tTmpStr GetDrive() const;
  tTmpStr GetDir() const;
  tTmpStr GetPath() const;  // drive followed by folder
  tTmpStr GetName() const;
  tTmpStr GetExt() const;
  tTmpStr GetFileName() const;  // the part after the last separator or ":"

  // Folder, name and extension joined: a "\" after a folder that lacks one, a "." before an
  // extension that lacks one. No drive part.
  void MakePath(const tStr& folder, const tStr& name, const tStr& extension);
  // With force off, a name that has an extension keeps it.
  void SetExt(const tStr& extension, bool force);

  // The absolute path in native form; empty when none can be made.
  tTmpStr FullPath() const;
  // Any entry of this name (wildcards match as in a folder search).
  bool Exists() const;
  // The first entry found is not a folder.
  bool FileExists() const;
  // An existing folder; a trailing separator is ignored.
  bool DirExists() const;
  // Creates every missing folder of path, level by level. False when path already is a folder
  // (callers find the first free name of a numbered series by this) or a level can be neither
  // found nor created; levels made before the failure stay.
  static bool CreateDirTree(const tStr& path);
  // True when this is an existing folder, else CreateDirTree of GetPath().
  bool EnsureDir() const;
};

// Makes a folder current for the guard's lifetime and changes back at the end.
// Not a tClassX; lives on the stack of the code that needs the folder. A folder that cannot be
// entered leaves the current folder unchanged.
class tSaveDir {
 public:
  explicit tSaveDir(const tStr& folder);
  tSaveDir(const tSaveDir&) = delete;
  tSaveDir& operator=(const tSaveDir&) = delete;
  ~tSaveDir();

 private:
  tString saved_;  // the current folder at construction, whole
};

// Deletes every file of the folder and, depth first, every subfolder with all it holds, then
// the folder itself. Files that cannot be deleted (read-only, held by another program) stay, and
// so do their folders; nothing is reported. Symbolic links are removed, never followed.
void remove_dir_tree(const tStr& folder);

// Deletes the files of the folder that match "*." followed by the extension; subfolders stay.
void delete_files_by_ext(const tStr& folder, const tStr& extension);
