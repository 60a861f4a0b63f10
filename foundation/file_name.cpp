/*
 * Splits, joins and tests Windows-style names, and builds folder work on top of that. The part
 * getters share split_path and MakePath joins parts again, so SetExt is a split followed by a
 * join. Tests and folder creation hand the text to the platform's file functions, and names with
 * wildcards go to its folder search. The removal functions first list a folder and then delete
 * entry by entry; where a whole tree goes, the emptied folder comes last.
 */
#include "foundation/file_name.h"

#include <string>
#include <string_view>
#include <vector>

#include "foundation/file.h"
#include "platform/os/file_ops.h"
#include "platform/os/file_search.h"
#include "platform/os/path.h"

namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

struct tPathParts {
  std::string_view drive, dir, name, ext;
};

// The cuts go in order: drive, then folder, then extension. Looking for the dot only after the
// folder is gone keeps "D:\v1.2\readme" from getting the extension ".2\readme"; "E:\data\a.b.dbf"
// gives "E:", "\data\", "a.b" and ".dbf". The parts are views into the caller's text, so they live
// no longer than it does.
tPathParts split_path(std::string_view path) {
  tPathParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  std::size_t lastSeparator = path.find_last_of("\\/");
  if (lastSeparator != std::string_view::npos) {
    parts.dir = path.substr(0, lastSeparator + 1);
    path.remove_prefix(lastSeparator + 1);
  }
  std::size_t dot = path.find_last_of('.');
  if (dot != std::string_view::npos) {
    parts.ext = path.substr(dot);
    path = path.substr(0, dot);
  }
  parts.name = path;
  return parts;
}

// The length goes along because a view into the middle of a name has no NUL at its end.
tTmpStr to_tmp(std::string_view text) {
  return tTmpStr(text.data(), static_cast<int32_t>(text.size()));
}

std::string_view view_of(const tStr& text) {
  return std::string_view(text.Str());
}

}  // namespace

tTmpStr tFileName::GetDrive() const {
  return to_tmp(split_path(Str()).drive);
}
tTmpStr tFileName::GetDir() const {
  return to_tmp(split_path(Str()).dir);
}

tTmpStr tFileName::GetPath() const {
  tPathParts parts = split_path(Str());
  return to_tmp(std::string(parts.drive) + std::string(parts.dir));
}

tTmpStr tFileName::GetName() const {
  return to_tmp(split_path(Str()).name);
}
tTmpStr tFileName::GetExt() const {
  return to_tmp(split_path(Str()).ext);
}

// The colon ends the search too, so "E:a.txt" gives "a.txt" even without a folder.
tTmpStr tFileName::GetFileName() const {
  std::string_view text(Str());
  std::size_t last = text.find_last_of("\\/:");
  return to_tmp(last == std::string_view::npos ? text : text.substr(last + 1));
}

void tFileName::MakePath(const tStr& folder, const tStr& name, const tStr& extension) {
  // No length limit: the result is built in a growing buffer.
  std::string path(folder.Str());
  // Not after a drive alone ("E:"): "E:\name" would move a drive-relative name to the root.
  if (!path.empty() && !is_separator(path.back()) && path.back() != ':') path.push_back('\\');
  path.append(name.Str());
  std::string_view ext = view_of(extension);
  if (!ext.empty() && ext.front() != '.') path.push_back('.');
  path.append(ext);
  Assign(tStr(path.c_str()));
}

// Folder and name are taken out before MakePath overwrites the text. Only the last extension is
// exchanged: "a.b.txt" with "dbf" becomes "a.b.dbf".
void tFileName::SetExt(const tStr& extension, bool force) {
  if (!force && !split_path(Str()).ext.empty()) return;
  tTmpStr folder = GetPath();
  tTmpStr name = GetName();
  MakePath(folder, name, extension);
}

tTmpStr tFileName::FullPath() const {
  std::string full = absolute_path(Str());
  return tTmpStr(full.c_str());
}

bool tFileName::Exists() const {
  std::string_view text(Str());
  if (text.empty()) return false;
  if (text.find_first_of("*?") == std::string_view::npos) return path_exists(text);
  std::vector<tDirEntry> entries;
  return find_entries(text, entries) && !entries.empty();
}

bool tFileName::FileExists() const {
  std::string_view text(Str());
  if (text.empty()) return false;
  if (text.find_first_of("*?") == std::string_view::npos) {
    tFileStatus status;
    return file_status(text, status) && !status.isDir;
  }
  std::vector<tDirEntry> entries;
  return find_entries(text, entries) && !entries.empty() && !entries.front().isDir;
}

bool tFileName::DirExists() const {
  std::string_view text(Str());
  // A drive root ("X:\") is the root folder here.
  if (text.empty()) return false;
  return is_directory(text);
}

bool tFileName::CreateDirTree(const tStr& path) {
  if (tFileName(path).DirExists()) return false;
  tString work(path);
  work.ReplaceChar('/', '\\');
  // With the closing separator GetDir takes in the last level too, which would otherwise count as
  // a file name. "E:\a\b" then leaves the prefix "E:\" and the folder "a\b\", and the loop makes
  // "E:\a" before "E:\a\b".
  work.AddBackslash();
  tFileName full(work);
  std::string folder(full.GetDir().Str());
  if (folder.empty() || folder.back() != '\\') folder.push_back('\\');
  std::string prefix;
  if (folder.size() >= 2 && folder[0] == '\\' && folder[1] == '\\') {
    // A network path: server and share are used, never created.
    folder.erase(0, 2);
    prefix = "\\\\";
    // Moves server and share from folder to prefix: "\\srv\share\x\" becomes "\\srv\share\" and
    // "x\". A path without a share ends here with false.
    for (int part = 0; part < 2; ++part) {
      std::size_t end = folder.find('\\');
      if (end == std::string::npos) return false;
      prefix.append(folder, 0, end + 1);
      folder.erase(0, end + 1);
    }
  } else {
    prefix = full.GetDrive().Str();
    if (!prefix.empty() || folder.front() == '\\') prefix.push_back('\\');
  }
  if (!folder.empty() && folder.front() == '\\') folder.erase(0, 1);
  std::size_t start = 0;
  while (start < folder.size()) {
    std::size_t end = folder.find('\\', start);
    if (end == std::string::npos) end = folder.size();
    if (end > start) {
      prefix.append(folder, start, end - start);
      if (!is_directory(prefix) && !make_directory(prefix)) return false;
      prefix.push_back('\\');
    }
    start = end + 1;
  }
  return true;
}

bool tFileName::EnsureDir() const {
  if (DirExists()) return true;
  return CreateDirTree(GetPath());
}

tSaveDir::tSaveDir(const tStr& folder) {
  std::string current = current_directory();
  saved_ = tStr(current.c_str());
  std::string target(folder.Str());
  if (target.empty()) return;
  // A closing separator is dropped, except in a root such as "E:\" or "\", where it is part of the
  // name.
  if (target.size() > 1 && is_separator(target.back()) && target[target.size() - 2] != ':') target.pop_back();
  set_current_directory(target);  // the drive part has no meaning here
}

tSaveDir::~tSaveDir() {
  if (!saved_.IsEmpty()) set_current_directory(saved_.Str());
}

void remove_dir_tree(const tStr& folder) {
  std::string base(folder.Str());
  if (base.empty()) return;
  // Mended: a folder name that is a link loses the link only; the folder it points to is not
  // emptied (the entries below are checked the same way).
  tFileStatus status;
  if (file_status(base, status) && status.isLink) {
    delete_file(base);
    return;
  }
  // The listing is complete before the first delete, so removing entries cannot disturb it.
  std::vector<tDirEntry> entries;
  find_entries(base + "\\*.*", entries);
  for (const tDirEntry& entry : entries) {
    std::string full = base + "\\" + entry.name;
    // A link to a folder takes the other branch and is deleted as an entry, so the recursion stays
    // inside this tree.
    if (entry.isDir && !entry.isLink) {
      remove_dir_tree(tStr(full.c_str()));
    } else {
      tFile file{tStr(full.c_str())};
      file.Delete();
    }
  }
  remove_directory(base);
}

void delete_files_by_ext(const tStr& folder, const tStr& extension) {
  std::string base(folder.Str());
  std::vector<tDirEntry> entries;
  // The "*." is supplied here, so the extension comes without its dot: "DBF" searches for "*.DBF".
  find_entries(base + "\\*." + extension.Str(), entries);
  for (const tDirEntry& entry : entries) {
    if (entry.isDir) continue;
    std::string full = base + "\\" + entry.name;
    tFile file{tStr(full.c_str())};
    file.Delete();
  }
}
