#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kRaise[] = "raise\n";

// FNV-1a over the text, 64 bits, as 16 hexadecimal digits.
std::string folder_hash(const std::string& text) {
  uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

bool fill_address(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A socket of our own user at the path (never one another user planted).
bool own_socket(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid();
}

bool send_raise(const std::string& path) {
  if (!own_socket(path)) return false;
  sockaddr_un address{};
  if (!fill_address(path, address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              write(fd, kRaise, sizeof kRaise - 1) == static_cast<ssize_t>(sizeof kRaise - 1);
  close(fd);
  return sent;
}

}  // namespace

std::string tSingleInstance::SocketPath(const std::string& programFolder) {
  char real[PATH_MAX];
  const std::string folder =
      realpath(programFolder.c_str(), real) != nullptr ? std::string(real) : programFolder;
  const std::string name = "/dalvo-" + std::to_string(getuid()) + "-" + folder_hash(folder) + ".sock";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string base = runtime != nullptr && *runtime == '/' ? runtime : "/tmp";
  if (base.size() + name.size() >= sizeof(sockaddr_un::sun_path)) base = "/tmp";
  return base + name;
}

tSingleInstance::~tSingleInstance() {
  Release();
}

tSingleInstance::tResult tSingleInstance::Claim(const std::string& programFolder) {
  Release();
  const std::string lockPath = programFolder + "/" + kLockName;
  const std::string socketPath = SocketPath(programFolder);
  switch (lock_.Lock(lockPath, true)) {
    case tFileLock::tResult::kFailed:
      return tResult::kFailed;
    case tFileLock::tResult::kHeld:
      // The first copy may still be on its way to its socket: a few tries, then it counts as
      // running anyway.
      for (int attempt = 0; attempt < 20 && !send_raise(socketPath); ++attempt) usleep(50000);
      return tResult::kSignalled;
    case tFileLock::tResult::kLocked:
      break;
  }
  // Holding the lock, any socket of ours at the path is a killed copy's leftover.
  if (own_socket(socketPath)) unlink(socketPath.c_str());
  sockaddr_un address{};
  if (!fill_address(socketPath, address)) return tResult::kFirst;
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ >= 0) {
    const mode_t previous = umask(0077);
    const bool bound = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    umask(previous);
    if (!bound || listen(listener_, 4) != 0) {
      // Another user's file there: this copy runs without being found by later ones.
      close(listener_);
      listener_ = -1;
    } else {
      socketPath_ = socketPath;
    }
  }
  return tResult::kFirst;
}

bool tSingleInstance::TakeRaiseRequest() {
  if (listener_ < 0) return false;
  bool asked = false;
  for (;;) {
    const int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (peer < 0) break;
    char buffer[16] = {};
    // The peer wrote before it closed; a short wait covers a peer still writing.
    for (int attempt = 0; attempt < 10; ++attempt) {
      const ssize_t got = read(peer, buffer, sizeof buffer - 1);
      if (got >= 0 || errno != EAGAIN) break;
      usleep(1000);
    }
    if (std::strncmp(buffer, kRaise, sizeof kRaise - 1) == 0) asked = true;
    close(peer);
  }
  return asked;
}

void tSingleInstance::Release() {
  if (listener_ >= 0) {
    close(listener_);
    listener_ = -1;
    if (own_socket(socketPath_)) unlink(socketPath_.c_str());
    socketPath_.clear();
  }
  lock_.Unlock();
}
