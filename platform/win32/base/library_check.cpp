#include "platform/win32/base/library_check.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

bool read_whole(const std::string& path, std::string& bytes, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::size_t>(size) > limit) return false;
  in.seekg(0);
  bytes.assign(static_cast<std::size_t>(size), '\0');
  return static_cast<bool>(in.read(bytes.data(), size));
}

// The header of a shared object of this process's class, byte order and machine.
bool header_fits(const std::string& bytes) {
  if (bytes.size() < sizeof(Elf64_Ehdr)) return false;
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_type != ET_DYN) {
    return false;
  }
#if defined(__x86_64__)
  if (header.e_machine != EM_X86_64) return false;
#elif defined(__aarch64__)
  if (header.e_machine != EM_AARCH64) return false;
#endif
  // The program and section header tables lie inside the file.
  const auto inside = [&bytes](uint64_t offset, uint64_t count, uint64_t entry) {
    return offset <= bytes.size() && count * entry <= bytes.size() - offset;
  };
  return inside(header.e_phoff, header.e_phnum, header.e_phentsize) &&
         inside(header.e_shoff, header.e_shnum, header.e_shentsize);
}

}  // namespace

bool resource_library_intact(const std::string& path) {
  std::string sum;
  if (!read_whole(path + kLibrarySumSuffix, sum, 256)) return false;
  std::string bytes;
  // A resource library holds texts and small images: anything past this is not one of ours.
  constexpr std::size_t kLargest = std::size_t{256} << 20;
  if (!read_whole(path, bytes, kLargest)) return false;
  return header_fits(bytes) && sum == library_sum_text(bytes);
}
