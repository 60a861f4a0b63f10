/*
 * Turns a configured path into a usable folder: separators are normalised, missing folders are
 * made, and a probe file shows whether writing works. Whether the path equals the per-user default
 * decides both the mode and the ownership test.
 */
#include "app/temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string native(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// Every missing folder of the path, the last with the mode given.
bool make_folders(const std::string& path, mode_t mode) {
  // The search starts at 1 so that the leading slash gives no empty part: /tmp/a/b makes /tmp,
  // then /tmp/a, and leaves the whole path to the last mkdir.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

}  // namespace

std::string default_temp_folder() {
  const char* base = std::getenv("TMPDIR");
  std::string folder = base != nullptr && *base != '\0' ? base : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder + "dalvo-" + std::to_string(getuid());
}

bool check_temp_folder(const std::string& tempFolder, const std::string& dataFolder) {
  std::string folder = native(tempFolder.empty() ? dataFolder : tempFolder);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return false;
  const bool userDefault = folder == default_temp_folder();
  if (!make_folders(folder, userDefault ? 0700 : 0755)) return false;
  if (userDefault) {
    // Nobody else may plant files or links in the user's own folder.
    struct stat status {};
    // make_folders also succeeds on a folder that already existed, whatever its mode or owner, so
    // both are read back here.
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != getuid() ||
        (status.st_mode & 0077) != 0) {
      return false;
    }
  }
  const std::string probe = folder + "/$$temp$$";
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return unlink(probe.c_str()) == 0;
}
