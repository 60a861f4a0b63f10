// Settings files (see profile.h).

#include "platform/win32/base/profile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/durable_file.h"
#include "platform/os/path.h"

namespace {

// The file as lines, kept as written so that comments and unknown lines survive a rewrite.
struct tProfileFile {
  // Lines are held without their endings and without a leading byte order mark; write_file puts an
  // ending after each one, the last included.
  std::vector<std::string> lines;
  // Taken from the first line alone and applied to each line on writing, so a file with mixed
  // endings comes out uniform.
  bool crlf = false;
};

// Strips spaces and tabs at both ends, and carriage returns at the tail only. Text that is all
// blanks gives an empty string, because the second loop stops where the first one ended.
std::string trim(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
  return std::string(text.substr(start, end - start));
}

// Folds A to Z only, without the C locale, so bytes of UTF-8 letters outside ASCII must match
// exactly.
bool same_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t index = 0; index < a.size(); ++index) {
    char x = a[index];
    char y = b[index];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Reads, changes and flushes all pass their file name through here, so that they meet at the same
// key in the cache.
std::string file_path(LPCSTR fileName) {
  return resolve_path(fileName);
}

// A file that cannot be opened yields no lines and no error, so a first write to a missing file
// starts from an empty one.
tProfileFile read_file(const std::string& path) {
  tProfileFile file;
  std::ifstream input(path, std::ios::binary);
  std::string line;
  bool first = true;
  while (std::getline(input, line)) {
    // The mark has to go before parsing, or a header on the first line would not begin with '['
    // and its section would not be found.
    if (first && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    // The stream is binary and getline splits at '\n', so the '\r' of a CRLF ending is still at
    // the end of the line here.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      if (first) file.crlf = true;
    }
    first = false;
    file.lines.push_back(line);
  }
  return file;
}

// Builds the whole text first, so the durable write gets the complete content in a single call.
bool write_file(const std::string& path, const tProfileFile& file) {
  std::string text;
  for (const std::string& line : file.lines) {
    text += line;
    text += file.crlf ? "\r\n" : "\n";
  }
  return write_file_durably(path, text);
}

// The files with pending writes, by resolved path: read once by their first write, changed in
// memory, and written by the flush, which lets go of them; a read of a file without pending
// writes reads the file. Pending writes that no flush took are written when the program ends.
class tProfileCache {
 public:
  // Entries still here were never flushed or their flush failed, so this is one more try for them.
  // A failure can only be reported on stderr, as no caller is left to take a result.
  ~tProfileCache() {
    for (auto& [path, entry] : entries_) {
      if (entry.dirty && !Write(path, entry))
        std::fprintf(stderr, "Dalvo: the settings file %s could not be saved\n", path.c_str());
    }
  }

  // Returns a copy made under the lock, so the caller can parse it while other threads change or
  // flush the same file.
  tProfileFile Read(const std::string& path) {
    const std::lock_guard<std::mutex> guard(mutex_);
    const auto found = entries_.find(path);
    return found != entries_.end() ? found->second.file : read_file(path);
  }

  // Applies a change to the file in memory; it is pending until Flush.
  template <typename tChange>
  bool Change(const std::string& path, tChange change) {
    // Held from lookup to store, so two threads changing the same file cannot both start from the
    // same content and lose one of the changes.
    const std::lock_guard<std::mutex> guard(mutex_);
    auto found = entries_.find(path);
    tProfileFile file = found != entries_.end() ? found->second.file : read_file(path);
    // The change works on a copy, so a refused one leaves the entry, or its absence, as it was.
    if (!change(file)) return false;
    entries_[path] = tEntry{std::move(file), true};
    return true;
  }

  // With nothing pending this succeeds without touching the disk. The entry is erased only after a
  // successful write; from then on reads go to the file again and see what other programs put
  // there.
  bool Flush(const std::string& path) {
    const std::lock_guard<std::mutex> guard(mutex_);
    const auto found = entries_.find(path);
    if (found == entries_.end()) return true;
    if (!Write(path, found->second)) return false;
    entries_.erase(found);
    return true;
  }

  // The counter is atomic, so it can be read without waiting for the lock, which Flush holds
  // during disk access.
  unsigned long Writes() const { return writes_.load(); }

 private:
  struct tEntry {
    tProfileFile file;
    bool dirty = false;
  };

  bool Write(const std::string& path, tEntry& entry) {
    // Counted before the attempt, so failed writes are included.
    ++writes_;
    if (!write_file(path, entry.file)) return false;
    entry.dirty = false;
    return true;
  }

  std::mutex mutex_;
  std::map<std::string, tEntry> entries_;
  std::atomic<unsigned long> writes_{0};
};

// Built on first use, which C++ makes thread-safe for a local static, and destroyed at normal
// program exit, which is when the destructor writes what is pending.
tProfileCache& cache() {
  static tProfileCache files;
  return files;
}

// Accepts blanks around the brackets and the name, and ignores what follows the first ']': "[ Main
// ] x" gives "Main". The name is set only when the result is true.
bool section_header(const std::string& line, std::string& name) {
  const std::string trimmed = trim(line);
  if (trimmed.size() < 2 || trimmed.front() != '[') return false;
  const size_t close = trimmed.find(']');
  if (close == std::string::npos) return false;
  name = trim(std::string_view(trimmed).substr(1, close - 1));
  return true;
}

// A key line: "key=value" outside comments.
bool key_line(const std::string& line, std::string& key, std::string& value) {
  const std::string trimmed = trim(line);
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[') return false;
  // The first '=' splits the line, so a value may contain more of them: "a = b=c" gives key "a"
  // and value "b=c".
  const size_t equals = trimmed.find('=');
  if (equals == std::string::npos) return false;
  key = trim(std::string_view(trimmed).substr(0, equals));
  value = trim(std::string_view(trimmed).substr(equals + 1));
  return !key.empty();
}

// Line range [first, end) of a section's body; first is npos when there is no such section.
struct tSectionRange {
  // Index of the "[section]" line itself; the body starts one line later.
  size_t header = std::string::npos;
  size_t end = 0;
};

// With the lines "[A]", "x=1", "[B]", looking for "a" gives header 0 and end 2. The first section
// of that name wins; a later one with the same name is not looked at.
tSectionRange find_section(const tProfileFile& file, std::string_view section) {
  tSectionRange range;
  for (size_t index = 0; index < file.lines.size(); ++index) {
    std::string name;
    if (!section_header(file.lines[index], name)) continue;
    // Tested before the name is compared, so whichever header comes next closes the section, even
    // one that repeats its name.
    if (range.header != std::string::npos) {
      range.end = index;
      return range;
    }
    if (same_nocase(name, section)) range.header = index;
  }
  range.end = file.lines.size();
  return range;
}

// Both ends must carry the same quote character: "\"a b\"" loses its quotes, while a lone quote or
// a mismatched pair stays as it is.
std::string unquote(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

DWORD copy_value(const std::string& value, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  // One byte is kept for the NUL: "hello" into a buffer of 4 becomes "hel" and the result is 3. A
  // size of 0 has returned already, so the subtraction cannot wrap.
  const size_t length = std::min<size_t>(value.size(), size - 1);
  std::memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

// Copies names as a double-NUL list; a list that does not fit is cut and ends in two NULs,
// and the result is then size - 2.
DWORD copy_list(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  // Two NULs do not fit here, and size - 2 below would wrap around.
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  size_t position = 0;
  for (const std::string& name : names) {
    // The 2 stands for the name's own NUL and the one closing the list. For "ab" and "cde" in 7
    // bytes, the second name needs 3 + 3 + 2 = 8, so "cd" is copied at 3, NULs go to 5 and 6, and
    // the result is 5.
    if (position + name.size() + 2 > size) {
      // The list so far may already reach the closing two NULs (position is size - 1 then):
      // no room is left for any of this name.
      const size_t room = position + 2 < size ? size - 2 - position : 0;
      if (room > 0) std::memcpy(buffer + position, name.data(), std::min(room, name.size()));
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + position, name.data(), name.size());
    position += name.size();
    buffer[position++] = '\0';
  }
  buffer[position] = '\0';
  // An empty list has no name whose NUL could serve as the first of the two, so the second is
  // written here; size is at least 2 by now.
  if (position == 0) buffer[1] = '\0';
  return static_cast<DWORD>(position);
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
  if (buffer == nullptr || size == 0) return 0;
  if (fileName == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  // The whole lookup works on this one snapshot, so a write from another thread cannot shift lines
  // under the range found below.
  const tProfileFile file = cache().Read(file_path(fileName));
  // Has to come before find_section, which builds a string_view from the name and must not be
  // given null.
  if (section == nullptr) {
    std::vector<std::string> names;
    for (const std::string& line : file.lines) {
      std::string name;
      if (section_header(line, name)) names.push_back(name);
    }
    return copy_list(names, buffer, size);
  }
  const tSectionRange range = find_section(file, section);
  if (key == nullptr) {
    std::vector<std::string> keys;
    if (range.header != std::string::npos)
      for (size_t index = range.header + 1; index < range.end; ++index) {
        std::string name;
        std::string value;
        if (key_line(file.lines[index], name, value)) keys.push_back(name);
      }
    return copy_list(keys, buffer, size);
  }
  if (range.header != std::string::npos) {
    for (size_t index = range.header + 1; index < range.end; ++index) {
      std::string name;
      std::string value;
      // The first matching key wins. The caller's key is trimmed as the file's keys are, so blanks
      // around it make no difference.
      if (key_line(file.lines[index], name, value) && same_nocase(name, trim(key)))
        return copy_value(unquote(value), buffer, size);
    }
  }
  // Reached for a missing section as well as a missing key. The default is trimmed like a value,
  // but its quotes are kept.
  return copy_value(trim(defaultValue != nullptr ? defaultValue : ""), buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
  // Passed as the default so that a missing key can be told from an empty or non-numeric value,
  // which gives 0. It has no blanks at its ends, so trimming leaves it intact.
  char marker[] = "\x01missing\x01";
  char buffer[64];
  GetPrivateProfileStringA(section, key, marker, buffer, sizeof buffer, fileName);
  if (std::strcmp(buffer, marker) == 0) return static_cast<UINT>(defaultValue);
  const char* text = buffer;
  bool negative = false;
  // Steps past either sign, but only '-' sets the flag.
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  long long value = 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (text += 2; std::isxdigit(static_cast<unsigned char>(*text)); ++text) {
      const int digit = std::isdigit(static_cast<unsigned char>(*text))
                            ? *text - '0'
                            : (std::tolower(static_cast<unsigned char>(*text)) - 'a' + 10);
      // Capping at each step keeps the sum within long long however many digits follow. "0x1F"
      // runs 1, then 1 * 16 + 15 = 31.
      value = std::min<long long>(value * 16 + digit, 0xFFFFFFFFLL);
    }
  } else {
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
      value = std::min<long long>(value * 10 + (*text - '0'), 0xFFFFFFFFLL);
  }
  // A negative result wraps into the unsigned type: "-5" returns 4294967291, which a cast to INT
  // turns back into -5.
  return static_cast<UINT>(negative ? -value : value);
}

namespace {

// Applies one write to the file in memory; false when it would change the file's structure.
bool apply_write(tProfileFile& file, LPCSTR section, LPCSTR key, LPCSTR value) {
  tSectionRange range = find_section(file, section);
  if (key == nullptr) {
    // Removes the header and everything up to the next header, comments and blank lines included.
    if (range.header != std::string::npos)
      file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(range.header),
                       file.lines.begin() + static_cast<std::ptrdiff_t>(range.end));
    return true;
  }
  if (range.header != std::string::npos) {
    for (size_t index = range.header + 1; index < range.end; ++index) {
      std::string name;
      std::string old;
      // The first line with this key is the one replaced or deleted, the same one a read would
      // find.
      if (!key_line(file.lines[index], name, old) || !same_nocase(name, trim(key))) continue;
      if (value == nullptr)
        file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(index));
      else
        file.lines[index] = name + "=" + value;
      return true;
    }
    // Deleting a key that is not there counts as success, here and below for a missing section,
    // and must not create anything.
    if (value == nullptr) return true;
    // After the section's last non-blank line.
    size_t insert = range.end;
    while (insert > range.header + 1 && trim(file.lines[insert - 1]).empty()) --insert;
    // For "[A]", "x=1", "", "[B]" the range ends at 3 and the blank line moves the insert position
    // back to 2, so the gap before "[B]" is kept.
    file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(insert), trim(key) + "=" + value);
    return true;
  }
  if (value == nullptr) return true;
  // Puts one blank line before the new section, unless the file is empty or already ends in a
  // blank line.
  if (!file.lines.empty() && !trim(file.lines.back()).empty()) file.lines.emplace_back();
  file.lines.push_back("[" + std::string(section) + "]");
  file.lines.push_back(trim(key) + "=" + value);
  return true;
}

}  // namespace

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (fileName == nullptr) return FALSE;
  const std::string path = file_path(fileName);
  // Handled before the checks below, which run strchr over the section name. A null section with a
  // key or value has no meaning and is refused.
  if (section == nullptr) {
    if (key != nullptr || value != nullptr) return FALSE;
    return cache().Flush(path) ? TRUE : FALSE;
  }
  // These checks are skipped for a null key, since deleting a section puts no new text into the
  // file.
  if (key != nullptr &&
      (std::strchr(key, '\n') || std::strchr(key, '\r') || std::strchr(key, '=') ||
       std::strchr(section, '\n') || std::strchr(section, '\r') || std::strchr(section, ']') ||
       (value != nullptr && (std::strchr(value, '\n') || std::strchr(value, '\r')))))
    return FALSE;  // a name or value that would change the file's structure
  // The lambda holds references to the caller's pointers; that is fine because Change runs it
  // before returning.
  return cache().Change(path, [&](tProfileFile& file) { return apply_write(file, section, key, value); })
             ? TRUE
             : FALSE;
}

unsigned long profile_file_writes() {
  return cache().Writes();
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName) {
  if (buffer == nullptr || size == 0 || section == nullptr || fileName == nullptr) return 0;
  const tProfileFile file = cache().Read(file_path(fileName));
  const tSectionRange range = find_section(file, section);
  std::vector<std::string> entries;
  if (range.header != std::string::npos)
    for (size_t index = range.header + 1; index < range.end; ++index) {
      // Entries go out trimmed but otherwise as written, so quotes around a value and blanks
      // around '=' stay, unlike in GetPrivateProfileStringA.
      const std::string line = trim(file.lines[index]);
      if (!line.empty() && line[0] != ';') entries.push_back(line);
    }
  return copy_list(entries, buffer, size);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName) {
  // The null section selects the list of section names, and the buffer and file name checks are
  // made there.
  return GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, size, fileName);
}
