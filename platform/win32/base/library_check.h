#pragma once
// The check a resource library passes before the system loader sees it. A damaged shared library
// can bring the program down inside the loader, before any message can be shown; so the resource
// build writes, beside the library, a small sum file with the library's size and checksum, and
// the program compares the file against it (and its header against this platform's) first.
//
// Sum file: the library's name followed by ".sum", one line "DALVO-LIBSUM 1 <size> <checksum>\n"
// with the size in decimal and the checksum (64-bit FNV-1a over every byte) in 16 hex digits.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

inline constexpr const char* kLibrarySumSuffix = ".sum";

inline uint64_t library_checksum(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// The sum file's line for a library's bytes.
inline std::string library_sum_text(std::string_view bytes) {
  char line[80];
  std::snprintf(line, sizeof line, "DALVO-LIBSUM 1 %llu %016llx\n",
                static_cast<unsigned long long>(bytes.size()),
                static_cast<unsigned long long>(library_checksum(bytes)));
  return line;
}

// True when the library file has a sum file beside it, its size and checksum match it, and its
// header is that of a shared library for this platform.
bool resource_library_intact(const std::string& path);
