#pragma once
// Test fixtures on disk: a fresh folder under the temporary folder ($TMPDIR, else /tmp) that
// removes itself with all it holds, and whole-file reads and writes. Header-only, so every test
// executable and fuzz target can use it without linking anything of the program.

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// One folder per object, named <prefix>-XXXXXX and made by the constructor; Path() is empty when
// it could not be made. Owned by whoever holds the object (a fixture member, a local, or a
// function-local static in a fuzz target, which takes the folder away at exit).
// Invariant: the folder and everything below it are removed by the destructor, folders whose
// permissions a test took away included.
class tTempFolder {
 public:
  explicit tTempFolder(std::string_view prefix = "dalvo-test") {
    const std::string name = std::string(prefix) + "-XXXXXX";
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / name).string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  tTempFolder(const tTempFolder&) = delete;
  tTempFolder& operator=(const tTempFolder&) = delete;
  ~tTempFolder() {
    if (path_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    if (!error) return;
    // A folder a test made read-only keeps its entries: give the owner access back, then retry.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_directory(error) && !it->is_symlink(error))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(path_, error);
  }

  const std::string& Path() const { return path_; }
  // The native path of an entry of the folder ("sub/name" for deeper ones).
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes a file of the folder with the given bytes; folders on the way must exist.
  void Write(std::string_view name, std::string_view bytes) const;
  // Writes a shell script "#!/bin/sh", body, line feed; executable unless told otherwise.
  // Returns its path.
  std::string WriteScript(std::string_view name, std::string_view body, bool executable = true) const;
  void MakeDir(std::string_view name) const {
    std::error_code ignored;
    std::filesystem::create_directory(*this / name, ignored);
  }

 private:
  std::string path_;
};

// The whole content of a file; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::string out;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      out.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(fd);
  return out;
}

// Writes (replaces) a whole file, made with mode 0644 when missing.
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  close(fd);
}

inline void tTempFolder::Write(std::string_view name, std::string_view bytes) const {
  write_file(*this / name, bytes);
}

inline std::string tTempFolder::WriteScript(std::string_view name, std::string_view body,
                                            bool executable) const {
  const std::string path = *this / name;
  write_file(path, "#!/bin/sh\n" + std::string(body) + "\n");
  std::error_code ignored;
  std::filesystem::permissions(path, executable ? std::filesystem::perms(0755) : std::filesystem::perms(0644),
                               std::filesystem::perm_options::replace, ignored);
  return path;
}
