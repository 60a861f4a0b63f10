#pragma once
// A small disk that fills up, as a user meets it: a tmpfs mounted on a folder of the test's own
// for the object's life, so that writes past its size fail with ENOSPC and statvfs reports its
// free space; filled to its last byte by a filler file on demand. Mounting
// needs root (or the capability); where it is refused, Mounted() is false and Why() says so, and
// the test skips with that text. Header-only.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

class tFullDisk {
 public:
  // folder is made if missing; the file system holds about the given bytes (whole pages).
  tFullDisk(std::string folder, size_t bytes) : folder_(std::move(folder)) {
    ::mkdir(folder_.c_str(), 0700);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_ = "a tmpfs cannot be mounted here (" + std::string(std::strerror(errno)) +
             "): the test needs root or CAP_SYS_ADMIN";
    }
  }
  tFullDisk(const tFullDisk&) = delete;
  tFullDisk& operator=(const tFullDisk&) = delete;
  ~tFullDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::string& Folder() const { return folder_; }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // Writes a filler file until the file system has no byte left; true when it ended full.
  bool Fill() const {
    const int fd = ::open(Path(".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 'f');
    bool full = false;
    for (size_t size = block.size(); size > 0;) {
      const ssize_t written = ::write(fd, block.data(), size);
      if (written >= 0) continue;
      if (errno != ENOSPC) break;
      size /= 2;  // the last part page down to its last byte
      full = size == 0;
    }
    ::close(fd);
    return full;
  }

 private:
  std::string folder_;
  std::string why_;
  bool mounted_ = false;
};
