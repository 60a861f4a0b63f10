/*
 * Turns a Win32 library name into the shared object files to try, and reads strings from the
 * resource table a loaded library exports. Names pass through library_file_name first;
 * library_file_candidates then adds the program's folder for a bare name, and library_file_found
 * tests those candidates on disk. The string copy works on the table alone and needs no library
 * handle.
 */
#include "platform/win32/base/library_file.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win32/base/resource_table.h"

namespace {

std::string lower_ascii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Only text is lowered, so ending must be given in lower case.
bool ends_with_nocase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && lower_ascii(text.substr(text.size() - ending.size())) == ending;
}

// "\" as "/", without a drive prefix.
std::string native_path(std::string_view name) {
  // "C:\Apps\Foo.DLL" becomes "/Apps/Foo.DLL".
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    path.erase(0, 2);
  return path;
}

// Longest prefix of text not longer than limit that does not end inside a UTF-8 sequence.
size_t utf8_prefix(const char* text, size_t length, size_t limit) {
  // Past this line limit is below length, so text[cut] is a byte of the text.
  if (length <= limit) return length;
  size_t cut = limit;
  // Step back over continuation bytes: the byte at cut must start a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
  return cut;
}

}  // namespace

// Only the last component is rewritten; the folder keeps its case, which matters on a
// case-sensitive file system. "C:\Apps\Foo.DLL" gives "/Apps/libfoo.so", and "foo.bin" stays as it
// is.
std::string library_file_name(std::string_view name) {
  std::string path = native_path(name);
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (ends_with_nocase(base, ".dll")) base.resize(base.size() - 4);
  // Nothing is left of a name that is just ".dll" or ends in a slash; callers take the empty text
  // as no file.
  if (base.empty()) return std::string();
  if (base.find('.') == std::string::npos) base = "lib" + lower_ascii(base) + ".so";
  return folder + base;
}

std::string program_folder() {
  std::vector<char> buffer(4096);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return std::string();
  // readlink writes no terminating NUL, so the path is built from the returned length.
  std::string path(buffer.data(), static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> library_file_candidates(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  const std::string file = library_file_name(name);
  std::vector<std::string> candidates;
  if (file.empty()) return candidates;
  if (file.find('/') != std::string::npos) {
    candidates.push_back(file);
  } else {
    const std::string folder = program_folder();
    if (!folder.empty()) candidates.push_back(folder + "/" + file);
    candidates.push_back(file);  // no slash: dlopen searches the library path only
  }
  return candidates;
}

const tResourceTable* exported_resource_table(void* library) {
  void* symbol = dlsym(library, DALVO_RESOURCE_TABLE_FUNCTION);
  if (!symbol) return nullptr;
  auto function = reinterpret_cast<tResourceTableFunction>(symbol);
  const tResourceTable* table = function();
  // The version is checked before any other field is used, so a table laid out differently is
  // turned away before its strings are read.
  if (!table || table->version != DALVO_RESOURCE_TABLE_VERSION) return nullptr;
  return table;
}

int copy_resource_string(const tResourceTable* table, UINT id, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax < 1) return 0;
  // Ended at once, so the later returns of 0 leave an empty text behind.
  buffer[0] = '\0';
  if (!table || table->stringCount == 0) return 0;
  const tResStringEntry* first = table->strings;
  const tResStringEntry* last = table->strings + table->stringCount;
  // The binary search relies on the entries being in ascending order of id; in an unsorted table
  // it could miss an id that is there.
  const tResStringEntry* found = std::lower_bound(
      first, last, id, [](const tResStringEntry& entry, UINT key) { return entry.id < key; });
  if (found == last || found->id != id) return 0;
  // One byte is kept for the NUL. With bufferMax 5 the limit is 4, and "ab€", five bytes long, is
  // cut back to "ab".
  size_t length = utf8_prefix(found->text, found->length, static_cast<size_t>(bufferMax) - 1);
  std::memcpy(buffer, found->text, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

std::string library_file_found(std::string_view name) {
  for (const std::string& candidate : library_file_candidates(name)) {
    // A bare name is skipped because access would look for it in the current folder, where dlopen
    // does not search for it.
    if (candidate.find('/') != std::string::npos && access(candidate.c_str(), F_OK) == 0) return candidate;
  }
  return std::string();
}
