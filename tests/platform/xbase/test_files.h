#pragma once
// File helpers shared by the engine's tests and fuzz targets: a scratch folder and whole-file
// reads and writes.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace xbase_test {

// A folder of its own under the temporary folder, removed with everything in it when the object
// goes. Path() is empty when no folder could be made.
class tScratchFolder {
 public:
  explicit tScratchFolder(const char* prefix = "xbase") {
    std::error_code failed;
    std::string pattern = (std::filesystem::temp_directory_path(failed) / prefix).string() + "-XXXXXX";
    if (failed) pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~tScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  tScratchFolder(const tScratchFolder&) = delete;
  tScratchFolder& operator=(const tScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole file; empty when it cannot be read.
inline std::string read_bytes(const std::string& path) {
  std::string bytes;
  if (FILE* in = std::fopen(path.c_str(), "rb")) {
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
    std::fclose(in);
  }
  return bytes;
}

// Replaces the file with the bytes.
inline void write_bytes(const std::string& path, std::string_view bytes) {
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}

}  // namespace xbase_test
