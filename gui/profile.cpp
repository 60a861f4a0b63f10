#include "gui/profile.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "platform/os/path.h"
#include "platform/win32/profile.h"

namespace {

constexpr DWORD kLargestRead = 16384;  // buffers double while below this

std::string upper(const char* text) {
  std::string result(text ? text : "");
  for (char& character : result)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return result;
}

}  // namespace

tFileName tProfile::ProgramFileName() {
  // Not the Windows folder: the settings file lives in the program folder, which is the user's.
  tFileName program;
  std::string base = "dalvo";
  if (tGUI::Get().GetModulePath(program)) {
    base = program.Str();
    if (const size_t slash = base.find_last_of("/\\"); slash != std::string::npos) base.erase(0, slash + 1);
    if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
  }
  return tFileName(tString((program_folder_path() + "/" + base + ".INI").c_str()));
}

tProfile::tProfile(const tStr& fileName) : fileName_(tString(fileName.Str())) {
  if (fileName_.IsEmpty()) fileName_ = ProgramFileName();
}

tProfile::tProfile() : fileName_(ProgramFileName()), noFlush_(true) {}

tProfile::~tProfile() {
  if (!fileName_.IsEmpty()) Flush();
}

bool tProfile::Flush() {
  return fileName_.IsEmpty() ||
         WritePrivateProfileStringA(nullptr, nullptr, nullptr, fileName_.Str()) != FALSE;
}

int32_t tProfile::ReadInto(const char* key, const char* defaultValue, tString& text) {
  DWORD size = key ? 200 : 80;
  std::vector<char> buffer;
  DWORD length = 0;
  for (;;) {
    buffer.assign(size, '\0');
    length =
        GetPrivateProfileStringA(section_.Str(), key, defaultValue, buffer.data(), size, fileName_.Str());
    if (length + 5 < size || size >= kLargestRead) break;
    size *= 2;
  }
  if (key) {
    text = tString(buffer.data(), static_cast<int32_t>(length));
  } else {
    // Key names: each ended by a zero, kept as they are.
    text = tString();
    for (DWORD at = 0; at < length; ++at) {
      const char one[2] = {buffer[at] == '\0' ? '\n' : buffer[at], '\0'};
      text.Append(tString(one));
    }
  }
  return static_cast<int32_t>(length);
}

tString tProfile::ReadString(const char* key, const char* defaultValue) {
  tString text;
  ReadInto(key, defaultValue, text);
  return text;
}

bool tProfile::ReadBool(const char* key, bool defaultValue) {
  const std::string value = upper(ReadString(key, defaultValue ? "YES" : "NO").Str());
  if (value.empty()) return defaultValue;
  const char first = value[0];
  if (first == '1' || first == 'T' || first == 'Y' || value.rfind("ON", 0) == 0) return true;
  if (first == '0' || first == 'F' || first == 'N' || value.rfind("OF", 0) == 0) return false;
  return defaultValue;
}

int32_t tProfile::ReadNumberList(const char* key, tNumList& list, int32_t maximum) {
  const std::string text = ReadString(key, "").Str();
  list.Clear();
  int32_t count = 0;
  size_t at = 0;
  while (at < text.size() && (maximum == 0 || list.Count() <= maximum)) {
    long number = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str() + at, "%ld%n", &number, &consumed) != 1) {
      number = 0;
      consumed = 0;
    }
    list.Push(static_cast<tNumList::tValue>(number));
    ++count;
    at += static_cast<size_t>(consumed);
    while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at])) && text[at] != ',') ++at;
    if (at < text.size() && text[at] == ',') ++at;
  }
  return count;
}

void tProfile::ReadKeyNames(tCollect& names) {
  tString list;
  ReadInto(nullptr, "", list);
  std::string text = list.Str();
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (name.empty()) break;
    names.Add(new tStringX(name.c_str()));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

bool tProfile::WriteString(const char* key, const char* value) {
  if (writeOnlyChanges_ && value && *value) {
    if (ReadString(key, "") == tString(value)) return true;
  }
  const bool written = WritePrivateProfileStringA(section_.Str(), key, value, fileName_.Str()) != FALSE;
  // With flushing on every write reaches the file at once; otherwise with the next Flush.
  return written && (noFlush_ || Flush());
}

bool tProfile::WriteBool(const char* key, bool value) {
  return WriteString(key, value ? "YES" : "NO");
}

bool tProfile::WriteNumberList(const char* key, const tNumList& list) {
  std::string text;
  for (int32_t index = 0; index < list.Count(); ++index) {
    char number[24];
    std::snprintf(number, sizeof number, "%ld,", static_cast<long>(list.Get(index)));
    text += number;
  }
  if (!text.empty()) text.pop_back();
  return WriteString(key, text.c_str());
}
