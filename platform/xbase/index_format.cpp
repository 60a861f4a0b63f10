/*
 * Turns a set of tags into one contiguous file image and back, refusing an image that breaks a
 * structural rule. Writing first computes the exact size, then appends the header, the tag
 * sections and a checksum over all of it. Parsing checks the header, then the checksum, then takes
 * the sections in turn through one bounds-checked reader; together they must fill the space up to
 * the trailer exactly. The parsed tags hold views into the caller's bytes, so that buffer has to
 * outlive them. Both directions work on single bytes, which keeps the format independent of the
 * host's byte order.
 */
#include "platform/xbase/index_format.h"

#include <array>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'D', 'X', 'B', 'I', 'N', 'D', 'E', 'X'};
constexpr uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 32;
constexpr uint32_t kMaxTags = 1024;
constexpr uint32_t kMaxNameLength = 64;
constexpr uint32_t kMaxExpressionLength = 65535;

// The byte-wise CRC-32 table and the seven derived from it that let the sum take eight bytes a
// step (slicing by eight): row k gives a byte's effect k bytes further on.
using tCrcTables = std::array<std::array<uint32_t, 256>, 8>;

tCrcTables make_crc_tables() {
  tCrcTables tables{};
  for (uint32_t value = 0; value < 256; ++value) {
    uint32_t crc = value;
    // The polynomial is in bit-reversed form because the sum shifts right, lowest bit first.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    tables[0][value] = crc;
  }
  for (uint32_t value = 0; value < 256; ++value) {
    for (std::size_t row = 1; row < tables.size(); ++row) {
      const uint32_t before = tables[row - 1][value];
      // Feeds one more zero byte through row 0, so each row moves the effect of the row before it
      // one byte further on.
      tables[row][value] = (before >> 8) ^ tables[0][before & 0xFF];
    }
  }
  return tables;
}

void put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void put64(std::string& out, uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Bounds-checked little-endian reads over the image.
class tReader {
 public:
  explicit tReader(std::string_view bytes) : bytes_(bytes) {}
  bool Take(std::size_t size, std::string_view& out) {
    // offset_ never passes the end, so this subtraction cannot wrap, whereas offset_ + size could
    // for a huge length. A refused read leaves offset_ and out as they were.
    if (size > bytes_.size() - offset_) return false;
    out = bytes_.substr(offset_, size);
    offset_ += size;
    return true;
  }
  bool U8(uint8_t& value) {
    std::string_view raw;
    if (!Take(1, raw)) return false;
    value = static_cast<uint8_t>(raw[0]);
    return true;
  }
  bool U16(uint16_t& value) {
    std::string_view raw;
    if (!Take(2, raw)) return false;
    value = static_cast<uint16_t>(Byte(raw, 0) | (Byte(raw, 1) << 8));
    return true;
  }
  bool U32(uint32_t& value) {
    std::string_view raw;
    if (!Take(4, raw)) return false;
    value = Byte(raw, 0) | (Byte(raw, 1) << 8) | (Byte(raw, 2) << 16) | (Byte(raw, 3) << 24);
    return true;
  }
  bool U64(uint64_t& value) {
    uint32_t low = 0;
    uint32_t high = 0;
    // If only the high half is missing, four bytes are already consumed, so a caller has to give
    // up after a failed read, as the parsing functions here do.
    if (!U32(low) || !U32(high)) return false;
    value = (uint64_t{high} << 32) | low;
    return true;
  }
  std::size_t Offset() const { return offset_; }

 private:
  // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended where char is
  // signed; the uint32_t result keeps the shift by 24 well defined.
  static uint32_t Byte(std::string_view raw, std::size_t index) { return static_cast<uint8_t>(raw[index]); }
  std::string_view bytes_;
  std::size_t offset_ = 0;
};

// Folds ASCII letters only; other bytes must match exactly, so the result does not depend on a
// code page or locale.
bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t index = 0; index < a.size(); ++index) {
    char left = a[index];
    char right = b[index];
    if (left >= 'a' && left <= 'z') left = static_cast<char>(left - 'a' + 'A');
    if (right >= 'a' && right <= 'z') right = static_cast<char>(right - 'a' + 'A');
    if (left != right) return false;
  }
  return true;
}

bool key_length_fits(char keyType, uint32_t keyLength) {
  switch (keyType) {
    case 'C':
      return keyLength >= 1 && keyLength <= kXbMaxKeyLength;
    case 'N':
    case 'D':
      return keyLength == 8;
    case 'L':
      return keyLength == 1;
    default:
      return false;
  }
}

// Reads one section and leaves the reader at the start of the next. Each text length is checked
// against its limit before its bytes are taken. On false the tag may be partly filled; the caller
// then drops the whole list.
bool parse_tag(tReader& reader, tXbTagImage& tag) {
  uint16_t nameLength = 0;
  uint32_t expressionLength = 0;
  uint32_t filterLength = 0;
  std::string_view name;
  std::string_view expression;
  std::string_view filter;
  if (!reader.U16(nameLength) || nameLength == 0 || nameLength > kMaxNameLength) return false;
  if (!reader.Take(nameLength, name)) return false;
  if (!reader.U32(expressionLength) || expressionLength == 0 || expressionLength > kMaxExpressionLength) {
    return false;
  }
  if (!reader.Take(expressionLength, expression)) return false;
  if (!reader.U32(filterLength) || filterLength > kMaxExpressionLength) return false;
  if (!reader.Take(filterLength, filter)) return false;
  uint16_t unique = 0;
  uint16_t descending = 0;
  uint8_t keyType = 0;
  uint8_t reserved = 0;
  uint16_t keyLength = 0;
  if (!reader.U16(unique) || !reader.U16(descending) || !reader.U8(keyType) || !reader.U8(reserved) ||
      !reader.U16(keyLength) || !reader.U32(tag.entryCount)) {
    return false;
  }
  if (reserved != 0 || !key_length_fits(static_cast<char>(keyType), keyLength)) return false;
  const std::size_t entrySize = std::size_t{keyLength} + 4;
  const uint64_t entryBytes = uint64_t{tag.entryCount} * entrySize;
  // Entries are at most 1028 bytes here, so the 64-bit product cannot overflow; the SIZE_MAX test
  // matters where size_t has 32 bits. Take then proves that all entries lie within the image,
  // which the loop below relies on.
  if (entryBytes > SIZE_MAX || !reader.Take(static_cast<std::size_t>(entryBytes), tag.entries)) return false;

  tag.info.name.assign(name);
  tag.info.expression.assign(expression);
  tag.info.filter.assign(filter);
  tag.info.unique = static_cast<int16_t>(unique);
  tag.info.descending = static_cast<int16_t>(descending);
  tag.keyType = static_cast<char>(keyType);
  tag.keyLength = keyLength;

  // Order, record numbers and uniqueness: what the in-memory store takes for granted.
  const auto* data = reinterpret_cast<const uint8_t*>(tag.entries.data());
  for (uint32_t index = 0; index < tag.entryCount; ++index) {
    const uint8_t* entry = data + index * entrySize;
    const uint8_t* record = entry + keyLength;
    // Record number 0 is refused. For a test against zero the order of the four bytes does not
    // matter.
    if ((record[0] | record[1] | record[2] | record[3]) == 0) return false;
    if (index == 0) continue;
    const uint8_t* previous = entry - entrySize;
    // A unique tag compares keys alone, others the key with its record number. Entries "A"/1 and
    // "A"/2 thus pass in an ordinary tag, where the record bytes ascend, but compare equal and are
    // refused in a unique one. Descending tags need no case of their own, as their stored keys are
    // inverted.
    const std::size_t compared = tag.info.unique != 0 ? keyLength : entrySize;
    if (std::memcmp(previous, entry, compared) >= 0) return false;
  }
  return true;
}

}  // namespace

// To sum data in pieces, pass the result for one piece as crc with the next: the inversion on
// entry undoes the one on return.
uint32_t xb_crc32(std::string_view bytes, uint32_t crc) {
  static const tCrcTables tables = make_crc_tables();
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  std::size_t left = bytes.size();
  crc = ~crc;
  for (; left >= 8; left -= 8, at += 8) {
    const uint32_t low =
        crc ^ (uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24);
    // The first byte uses row 7 because seven more bytes follow it in this step; the eighth uses
    // row 0. The running sum is mixed into the first four bytes only, being 32 bits wide.
    crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^
          tables[4][low >> 24] ^ tables[3][at[4]] ^ tables[2][at[5]] ^ tables[1][at[6]] ^ tables[0][at[7]];
  }
  for (; left > 0; --left, ++at) crc = tables[0][(crc ^ *at) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool xb_parse_index_image(std::string_view bytes, std::vector<tXbTagImage>& tags, bool checkCrc) {
  tags.clear();
  if (bytes.size() < kHeaderSize + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  // The size test above keeps this subtraction from wrapping. The reader ends before the trailer,
  // so no section can claim the checksum's bytes.
  tReader reader(bytes.substr(0, bytes.size() - 4));
  std::string_view magic;
  uint32_t version = 0;
  uint32_t tagCount = 0;
  uint64_t fileSize = 0;
  uint64_t reserved = 0;
  reader.Take(sizeof kMagic, magic);
  if (!reader.U32(version) || !reader.U32(tagCount) || !reader.U64(fileSize) || !reader.U64(reserved)) {
    return false;
  }
  // The size comparison catches a cut or extended file before the costlier checksum, and the cap
  // on tagCount bounds the resize below.
  if (version != kVersion || tagCount == 0 || tagCount > kMaxTags || fileSize != bytes.size() ||
      reserved != 0) {
    return false;
  }
  if (checkCrc) {
    tReader trailer(bytes.substr(bytes.size() - 4));
    uint32_t stored = 0;
    trailer.U32(stored);
    if (stored != xb_crc32(bytes.substr(0, bytes.size() - 4))) return false;
  }
  tags.resize(tagCount);
  for (uint32_t tagIndex = 0; tagIndex < tagCount; ++tagIndex) {
    if (!parse_tag(reader, tags[tagIndex])) {
      tags.clear();
      return false;
    }
    // Names that differ only in ASCII case count as duplicates. At the limit of 1024 tags this
    // makes 523,776 comparisons.
    for (uint32_t earlier = 0; earlier < tagIndex; ++earlier) {
      if (equal_nocase(tags[earlier].info.name, tags[tagIndex].info.name)) {
        tags.clear();
        return false;
      }
    }
  }
  // Bytes left between the last section and the trailer also make the image invalid.
  if (reader.Offset() != bytes.size() - 4) {
    tags.clear();
    return false;
  }
  return true;
}

std::string xb_index_image(const std::vector<const tXbTag*>& tags) {
  // Must match the bytes appended below exactly, since the total goes into the header and the
  // parser compares it with the real size. The 12 covers the fixed fields from unique code to
  // entry count. One tag with a 2-byte name, a 4-byte expression, no filter and three 5-byte
  // entries gives 36 + 6 + 8 + 4 + 12 + 15 = 81 bytes.
  std::size_t total = kHeaderSize + 4;
  for (const tXbTag* tag : tags) {
    total += 2 + tag->Name().size() + 4 + tag->Expression().size() + 4 + tag->Filter().size() + 12 +
             std::size_t{tag->KeyCount()} * tag->Keys().EntrySize();
  }
  std::string out;
  out.reserve(total);
  out.append(kMagic, sizeof kMagic);
  put32(out, kVersion);
  put32(out, static_cast<uint32_t>(tags.size()));
  put64(out, total);
  put64(out, 0);
  for (const tXbTag* tag : tags) {
    put16(out, static_cast<uint16_t>(tag->Name().size()));
    out += tag->Name();
    put32(out, static_cast<uint32_t>(tag->Expression().size()));
    out += tag->Expression();
    put32(out, static_cast<uint32_t>(tag->Filter().size()));
    out += tag->Filter();
    put16(out, static_cast<uint16_t>(tag->UniqueCode()));
    put16(out, static_cast<uint16_t>(tag->DescendingCode()));
    out.push_back(static_cast<char>(tag->KeyType()));
    out.push_back('\0');
    put16(out, static_cast<uint16_t>(tag->KeyLength()));
    put32(out, tag->KeyCount());
    const tXbKeyStore& keys = tag->Keys();
    // Blocks are in key order and sorted inside, so joining them gives the single ascending run
    // that parse_tag demands.
    for (std::size_t block = 0; block < keys.BlockCount(); ++block) out += keys.BlockBytes(block);
  }
  // The sum is computed before put32 appends anything, so it covers all bytes but its own.
  put32(out, xb_crc32(out));
  return out;
}
