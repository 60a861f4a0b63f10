#pragma once
// The free space of the disk that holds a folder: statvfs, behind a seam a test sets to stand for
// a full or an empty disk.

#include <cstdint>
#include <functional>
#include <string>

// Free bytes of the folder's disk, -1 when they cannot be found.
using tFreeSpaceProbe = std::function<int64_t(const std::string& nativeFolder)>;

// Installs the probe (an empty one restores statvfs); returns the previous one.
tFreeSpaceProbe set_free_space_probe(tFreeSpaceProbe probe);
int64_t free_disk_space(const std::string& nativeFolder);
