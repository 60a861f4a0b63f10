/*
 * Lists the folder entries that match a Windows-style pattern. find_entries splits the pattern at
 * its last slash, resolves the folder part alone and tests each name read from that folder. A last
 * part with "*" or "?" goes through wildcard_match, which folds both sides to lower-case code
 * points before match_from compares them; a plain name is compared without regard to case. The
 * status of each match is then read from the file system.
 */
#include "platform/os/file_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace {

// A name as characters: decoded code points, lower-cased; a byte that is not UTF-8 stands for
// itself, marked so that it never equals a code point.
std::vector<char32_t> folded(std::string_view text) {
  // The mark lies above the highest code point, 0x10FFFF: a stray byte 0xFF becomes 0x800000FF and
  // matches only the same byte, "?" or "*".
  constexpr char32_t kRawByte = 0x80000000u;
  std::vector<char32_t> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t codePoint = 0;
    std::size_t length = utf8_decode(text, pos, codePoint);
    if (length == 0) {
      out.push_back(kRawByte | static_cast<unsigned char>(text[pos]));
      ++pos;
    } else {
      out.push_back(char_lower(codePoint));
      pos += length;
    }
  }
  return out;
}

bool match_from(const std::vector<char32_t>& pattern, std::size_t p, const std::vector<char32_t>& name,
                std::size_t n) {
  // Iterative matching with one backtrack point for the last "*".
  std::size_t starP = std::string::npos;
  std::size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      // On a mismatch the last "*" takes one more character and matching resumes behind it. With
      // "a*bc" and "abbc", "*" first takes nothing, "c" fails on the second "b", then "*" takes
      // the first "b" and the rest fits. Earlier stars need no retry, as the last one can absorb
      // the difference.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

bool has_wildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  if (pattern == "*.*" || pattern == "*") return true;
  std::vector<char32_t> nameChars = folded(name);
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    std::string_view base = pattern.substr(0, pattern.size() - 2);
    // A failure here is not final: "a.*" misses "a.txt" as "a" but matches it below as the full
    // pattern.
    if (!base.empty() && match_from(folded(base), 0, nameChars, 0)) return true;
  }
  if (pattern.back() == '.' && pattern != "." && pattern != "..") {
    if (name.find('.') != std::string_view::npos) return false;
    return match_from(folded(pattern.substr(0, pattern.size() - 1)), 0, nameChars, 0);
  }
  return match_from(folded(pattern), 0, nameChars, 0);
}

bool find_entries(std::string_view pattern, std::vector<tDirEntry>& entries) {
  entries.clear();
  std::string native = native_path(pattern);
  std::size_t slash = native.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : native.substr(0, slash + 1);
  std::string wildcard = slash == std::string::npos ? native : native.substr(slash + 1);
  if (wildcard.empty()) return false;
  std::string resolvedFolder = folder.empty() ? "." : resolve_path(folder);
  DIR* dir = opendir(resolvedFolder.c_str());
  if (!dir) return false;
  const bool literal = !has_wildcards(wildcard);
  while (dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (literal ? !same_name_nocase(name, wildcard) : !wildcard_match(wildcard, name)) continue;
    struct stat info;
    struct stat linkInfo;
    std::string full = resolvedFolder + (resolvedFolder.back() == '/' ? "" : "/") + std::string(name);
    // A link whose target is gone fails stat and is listed by its own status; an entry deleted
    // since readdir fails both calls and is skipped.
    if (stat(full.c_str(), &info) != 0 && lstat(full.c_str(), &info) != 0) continue;
    tDirEntry found;
    found.name = std::string(name);
    found.isDir = S_ISDIR(info.st_mode);
    // Needs its own lstat, because info normally describes the link's target.
    found.isLink = lstat(full.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
    found.attributes = attributes_of(found.isDir, (info.st_mode & S_IWUSR) != 0, name);
    entries.push_back(std::move(found));
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const tDirEntry& a, const tDirEntry& b) { return a.name < b.name; });
  if (literal && entries.size() > 1) {
    // An exact spelling wins over other spellings of the same name.
    auto exact =
        std::find_if(entries.begin(), entries.end(), [&](const tDirEntry& e) { return e.name == wildcard; });
    // For "readme", the sorted README, Readme, readme becomes readme, README, Readme.
    if (exact != entries.end()) std::rotate(entries.begin(), exact, exact + 1);
  }
  return true;
}
