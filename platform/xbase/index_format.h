#pragma once
// The index file format ("<table>.CDX" and other index files of the engine).
//
// Little-endian throughout; one file holds every tag with all of its keys.
//
//   Header, 32 bytes
//     0   8  magic "DXBINDEX"
//     8   4  format version (1)
//     12  4  number of tags (1 .. 1024)
//     16  8  size of the whole file in bytes
//     24  8  reserved, 0
//   One section per tag, in the file's tag order
//     u16 name length (1 .. 64), name bytes
//     u32 key expression length (1 .. 65535), bytes
//     u32 filter expression length (0 .. 65535), bytes
//     i16 unique code (0, or the code given at creation), i16 descending code (0, or 10)
//     u8  key type ('C', 'N', 'D', 'L'), u8 reserved 0, u16 key length (C: 1 .. 1024, N/D: 8, L: 1)
//     u32 number of entries
//     entries, (key length + 4) bytes each: the stored key, then the record number (big-endian,
//     1 .. 2^32-1). The stored key of a descending tag is the key with every bit inverted, so the
//     entries of every tag strictly ascend in unsigned byte order; a unique tag has no two equal
//     keys.
//   Trailer
//     u32 CRC-32 (the zlib polynomial) of every byte before it
//
// A file that breaks any of these rules is not used at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/index.h"

// One tag as read from a file; the entries point into the parsed buffer.
struct tXbTagImage {
  tXbTagInfo info;
  char keyType = 'C';
  uint32_t keyLength = 0;
  uint32_t entryCount = 0;
  std::string_view entries;  // entryCount * (keyLength + 4) bytes
};

// Parses a whole file image. False when it is not a sound file of this format; checkCrc false
// skips only the checksum (for fuzzing the structure checks behind it).
bool xb_parse_index_image(std::string_view bytes, std::vector<tXbTagImage>& tags, bool checkCrc = true);

// The file image of a set of tags.
std::string xb_index_image(const std::vector<const tXbTag*>& tags);

uint32_t xb_crc32(std::string_view bytes, uint32_t crc = 0);
