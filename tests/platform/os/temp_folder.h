#pragma once
// A fresh folder under the system's temporary folder, removed with all it holds at the end.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/os/file_ops.h"

class tTempFolder {
 public:
  tTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/dalvo-os-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  tTempFolder(const tTempFolder&) = delete;
  tTempFolder& operator=(const tTempFolder&) = delete;
  ~tTempFolder() {
    if (!path_.empty()) remove_tree(path_, false);
  }

  const std::string& Path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes a file with the given bytes; folders on the way must exist.
  void Write(std::string_view name, std::string_view bytes) const {
    int fd = open((*this / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] ssize_t written = write(fd, bytes.data(), bytes.size());
    close(fd);
  }
  void MakeDir(std::string_view name) const { mkdir((*this / name).c_str(), 0755); }

 private:
  std::string path_;
};

// The whole content of a file; empty when it cannot be read.
inline std::string read_all(const std::string& path) {
  std::string out;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return out;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
  close(fd);
  return out;
}
