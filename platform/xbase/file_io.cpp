/*
 * Wraps one POSIX descriptor, with the path and read-only flag that belong to it, and adds helpers
 * for file names. Opening or creating first closes whatever was held, so one object can serve
 * several files in turn. Reads and writes carry their own offset and loop until the whole buffer
 * is done, so they neither use nor move a file position. The free functions derive names and
 * check, remove or rename files by path, without an open tXbFile.
 */
#include "platform/xbase/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/os/path.h"

tXbFile::tXbFile(tXbFile&& other) noexcept
    : fd_(other.fd_), readOnly_(other.readOnly_), path_(std::move(other.path_)) {
  // Leaves other closed, so that its destructor does not close the descriptor now held here.
  other.fd_ = -1;
}

tXbFile& tXbFile::operator=(tXbFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    readOnly_ = other.readOnly_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

bool tXbFile::Open(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  readOnly_ = false;
  // Only a refusal of write access leads to the read-only try; a missing file (ENOENT) fails at
  // once.
  if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    readOnly_ = true;
  }
  if (fd_ < 0) {
    return false;
  }
  struct stat info {};
  // The open also succeeds on things such as devices, so anything but a regular file is turned
  // away here.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    Close();
    return false;
  }
  path_ = path;
  return true;
}

bool tXbFile::Create(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  readOnly_ = false;
  if (fd_ < 0) {
    return false;
  }
  path_ = path;
  return true;
}

void tXbFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

bool tXbFile::ReadAt(uint64_t offset, void* buffer, std::size_t size) const {
  auto* out = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t got = ::pread(fd_, out, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    // Zero means the file ends before size bytes were read; the buffer may then hold the part
    // already read.
    if (got <= 0) {
      return false;
    }
    out += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

bool tXbFile::WriteAt(uint64_t offset, const void* buffer, std::size_t size) {
  if (readOnly_) {
    return false;
  }
  const auto* in = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t put = ::pwrite(fd_, in, size, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) {
      continue;
    }
    // Bytes written by earlier rounds stay in the file when a later round fails.
    if (put <= 0) {
      return false;
    }
    in += put;
    size -= static_cast<std::size_t>(put);
    offset += static_cast<uint64_t>(put);
  }
  return true;
}

int64_t tXbFile::Size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    return -1;
  }
  return static_cast<int64_t>(info.st_size);
}

bool tXbFile::Truncate(uint64_t size) {
  return !readOnly_ && ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool tXbFile::Sync() {
  return ::fsync(fd_) == 0;
}

std::string xb_native_path(std::string_view name) {
  return resolve_path(name);
}

std::string xb_sibling_path(const std::string& path, std::string_view extension) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot counts only after the last slash: "A.B/C" with ".CDX" gives "A.B/C.CDX", not "A.CDX".
  std::string stem =
      (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? path.substr(0, dot) : path;
  return xb_native_path(stem + std::string(extension));
}

std::string xb_base_name(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  if (dot != std::string_view::npos) {
    last = last.substr(0, dot);
  }
  return std::string(last);
}

bool xb_file_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool xb_remove_file(const std::string& path) {
  // A file that is already missing counts as removed.
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool xb_rename_file(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string xb_swap_journal_path(const std::string& dataPath) {
  return dataPath + ".jn~";
}
