#pragma once
// A disk that fills up, as a user meets it: a small tmpfs of its own mounted on a new folder
// while the object lives, so that writes past its size fail with ENOSPC and statvfs reports its
// free space. Mounting needs the privilege to mount; without it the object is not mounted and
// Why() says so (the test skips). Header-only.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

class tSmallFilesystem {
 public:
  // Mounts a tmpfs of the size (rounded up to whole pages) on folder, made when missing.
  tSmallFilesystem(const std::string& folder, uint64_t bytes) : folder_(folder) {
    ::mkdir(folder_.c_str(), 0700);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
      mounted_ = true;
    else
      why_ = "a tmpfs cannot be mounted here (" + std::string(std::strerror(errno)) +
             "); the full-disk case needs the privilege to mount";
  }
  tSmallFilesystem(const tSmallFilesystem&) = delete;
  tSmallFilesystem& operator=(const tSmallFilesystem&) = delete;
  ~tSmallFilesystem() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }

  bool IsMounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};
