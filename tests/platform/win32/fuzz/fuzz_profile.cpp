// libFuzzer target for the settings-file reader: any bytes as a settings file are read through
// every list and value call, in buffers of every small size, without a write past the buffer
// and with the result inside it.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/win32/base/profile.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string& settings_path() {
  static const tTempFolder scratch("win32fuzz-profile");
  static const std::string path = scratch.Path() + "/settings.ini";
  return path;
}

// A call's result must leave its text and the NUL that ends it inside the buffer.
void check(DWORD result, DWORD size) {
  if (size > 0 && result >= size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = settings_path();
  write_file(path, std::string_view(reinterpret_cast<const char*>(data), size));
  for (DWORD bufferSize : {1u, 2u, 3u, 4u, 5u, 8u, 17u, 64u}) {
    // Exactly the size asked for, so the sanitizer sees a write past its end.
    std::unique_ptr<char[]> buffer(new char[bufferSize]);
    check(GetPrivateProfileSectionNamesA(buffer.get(), bufferSize, path.c_str()), bufferSize);
    check(GetPrivateProfileStringA("M", nullptr, "", buffer.get(), bufferSize, path.c_str()), bufferSize);
    check(GetPrivateProfileSectionA("M", buffer.get(), bufferSize, path.c_str()), bufferSize);
    check(GetPrivateProfileStringA("Main", "key", "default", buffer.get(), bufferSize, path.c_str()),
          bufferSize);
  }
  GetPrivateProfileIntA("Other", "n", 7, path.c_str());
  return 0;
}
