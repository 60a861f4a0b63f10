/*
 * Asks the installed probe first and falls back to statvfs when it is empty.
 */
#include "agents/disk_space.h"

#include <sys/statvfs.h>

#include <utility>

namespace {

tFreeSpaceProbe& installed_probe() {
  static tFreeSpaceProbe probe;
  return probe;
}

}  // namespace

tFreeSpaceProbe set_free_space_probe(tFreeSpaceProbe probe) {
  return std::exchange(installed_probe(), std::move(probe));
}

int64_t free_disk_space(const std::string& nativeFolder) {
  if (installed_probe()) return installed_probe()(nativeFolder);
  struct statvfs status {};
  if (::statvfs(nativeFolder.c_str(), &status) != 0) return -1;
  // f_bavail counts blocks open to unprivileged users, in units of f_frsize: 1000 blocks of 4096
  // give 4096000.
  return static_cast<int64_t>(status.f_bavail) * static_cast<int64_t>(status.f_frsize);
}
