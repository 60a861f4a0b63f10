/*
 * Turns Windows-shaped paths into POSIX ones and finds the entry on disk when a name differs just
 * in case. resolve_path rewrites the text with native_path, then walks it component by component,
 * trying the exact name before it lists a folder; absolute_path puts the current folder in front
 * where needed and folds the result as text. tFolderNames gives the same answer for one folder
 * from names held in memory. Both kinds of listing raise one atomic counter.
 */
#include "platform/os/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/text/text_case.h"

namespace {

bool entry_exists(const std::string& path) {
  struct stat info;
  // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
  // existing.
  return lstat(path.empty() ? "." : path.c_str(), &info) == 0;
}

// An empty folder stands for the current one, so the result stays relative: "" and "a" give "a",
// while "/" and "a" give "/a".
std::string join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

std::atomic<uint64_t> listings{0};

// The first entry of folder (byte order) that equals name case-insensitively; empty when none.
std::string find_nocase(const std::string& folder, std::string_view name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  ++listings;
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string_view candidate(entry->d_name);
    if (candidate == "." || candidate == "..") continue;
    if (!same_name_nocase(candidate, name)) continue;
    // readdir promises no order, so the smallest name is kept: of "readme" and "README" the second
    // wins, since 'R' sorts before 'r'.
    if (best.empty() || candidate < best) best = std::string(candidate);
  }
  closedir(dir);
  return best;
}

// The parts are views into path, which must outlive them. Empty parts are dropped: "/a//b" gives
// "a" and "b".
std::vector<std::string_view> split_components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    if (end > pos) parts.push_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

}  // namespace

std::string_view strip_drive_prefix(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    path.remove_prefix(2);
  return path;
}

std::string native_path(std::string_view path) {
  path = strip_drive_prefix(path);
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (is_path_separator(c)) {
      if (out.empty() || out.back() != '/') out.push_back('/');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string resolve_path(std::string_view path) {
  std::string native = native_path(path);
  if (native.empty()) return native;
  const bool absolute = native.front() == '/';
  const bool trailing = native.size() > 1 && native.back() == '/';
  std::vector<std::string_view> parts = split_components(native);
  std::string current = absolute ? "/" : "";
  bool missing = false;  // once a level is missing, the rest is taken as written
  for (std::string_view part : parts) {
    // "." and ".." are not looked up and stay in the result; absolute_path folds them later.
    if (!missing && part != "." && part != "..") {
      std::string exact = join(current, part);
      if (entry_exists(exact)) {
        current = std::move(exact);
        continue;
      }
      std::string match = find_nocase(current, part);
      if (!match.empty()) {
        current = join(current, match);
        continue;
      }
      missing = true;
    }
    current = join(current, part);
  }
  if (trailing && current.back() != '/') current.push_back('/');
  return current;
}

uint64_t folder_listings_made() {
  return listings;
}

std::string absolute_path(std::string_view path) {
  if (path.empty()) return {};
  std::string resolved = resolve_path(path);
  if (resolved.empty() || resolved.front() != '/') {
    std::string cwd;
    std::vector<char> buffer(4096);
    // ERANGE means the buffer is too small, so it doubles and tries again; another error gives an
    // empty result.
    while (!getcwd(buffer.data(), buffer.size())) {
      if (errno != ERANGE) return {};
      buffer.resize(buffer.size() * 2);
    }
    cwd = buffer.data();
    resolved = join(cwd, resolved);
  }
  const bool trailing = resolved.size() > 1 && resolved.back() == '/';
  std::vector<std::string_view> kept;
  for (std::string_view part : split_components(resolved)) {
    if (part == ".") continue;
    if (part == "..") {
      // A ".." at the root stays there: "/a/../../b" empties kept, ignores the second "..", and
      // ends as "/b".
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  std::string out;
  for (std::string_view part : kept) {
    out.push_back('/');
    out.append(part);
  }
  if (out.empty() || trailing) out.push_back('/');
  return out;
}

bool is_safe_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The bytes are read unsigned, so UTF-8 bytes from 0x80 up pass; as signed values they would
  // fall below 0x20 and be refused.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool same_name_nocase(std::string_view a, std::string_view b) {
  return a == b || text_compare_nocase(a, b) == 0;
}

int compare_names_nocase(std::string_view a, std::string_view b) {
  return a == b ? 0 : text_compare_nocase(a, b);
}

tFolderNames::tFolderNames(const std::string& folder) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  ++listings;
  listed_ = true;
  while (dirent* entry = readdir(dir)) {
    const std::string name(entry->d_name);
    if (name != "." && name != "..") Add(name);
  }
  closedir(dir);
}

void tFolderNames::Add(const std::string& name) {
  exact_.insert(name);
  auto [slot, added] = byFoldedName_.emplace(name, name);
  // The key stays the first spelling added while the value moves to the smallest: "readme" then
  // "README" leaves key "readme", value "README". The two compare equal, so the map's order holds.
  if (!added && name < slot->second) slot->second = name;
}

std::string tFolderNames::Find(std::string_view name) const {
  const std::string wanted(name);
  if (exact_.count(wanted) != 0) return wanted;
  const auto found = byFoldedName_.find(wanted);
  return found != byFoldedName_.end() ? found->second : std::string();
}

std::string program_folder_path() {
  if (const char* home = std::getenv("DALVO_HOME"); home && *home) return absolute_path(home);
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/dalvo";
  const char* user = std::getenv("HOME");
  // With HOME unset or empty the result is relative, "./.local/share/dalvo".
  return std::string(user && *user ? user : ".") + "/.local/share/dalvo";
}
