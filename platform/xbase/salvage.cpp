/*
 * Diagnoses damage to a table's data and memo files and mends the table in place. Both entry
 * points read the data file whole into memory. Diagnosis tries the normal header parser first and
 * rebuilds the header only to learn whether the field descriptors are usable; it writes nothing.
 * Salvage always rebuilds, taking record length and count from the descriptors and the file size
 * instead of the stored numbers. It then settles the memo references in its copy of the records,
 * and only after that writes header, records and end mark back.
 */
#include "platform/xbase/salvage.h"

#include <cstring>
#include <limits>
#include <vector>

#include "platform/xbase/dbf_file.h"
#include "platform/xbase/error_code.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/memo_file.h"

namespace {

// The fixed header part and each field descriptor have this same size, so the first descriptor
// starts at this offset too.
constexpr std::size_t kDescriptorSize = 32;
// No table of ours comes near this; a run of bytes without a terminator this long is no header.
constexpr std::size_t kMaxDescriptors = 2048;
// Room some writers leave after the terminator (a back-link to a database container).
constexpr std::size_t kMaxHeaderSlack = 263;
// Dictionary tables are small; a larger file is not read into memory whole.
constexpr int64_t kMaxSalvageBytes = int64_t{1} << 30;

uint16_t get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool read_whole(const std::string& path, std::vector<uint8_t>& bytes) {
  tXbFile file;
  if (!file.Open(path)) return false;
  const int64_t size = file.Size();
  if (size < 0 || size > kMaxSalvageBytes) return false;
  bytes.resize(static_cast<std::size_t>(size));
  // An empty file counts as read; rebuild_header later refuses it for its size.
  return size == 0 || file.ReadAt(0, bytes.data(), bytes.size());
}

// The header as the descriptors give it, with the record count of the whole records on disk.
struct tRebuilt {
  std::vector<uint8_t> image;  // the header bytes, fixed part mended
  tXbDbfHeader header;
  uint32_t wholeRecords = 0;
  bool cutRecord = false;  // bytes of a record cut short follow the whole ones
};

// Fields of 10 and 5 bytes put the terminator at 96, so the shortest header is 97 bytes and a
// record is 1 + 10 + 5 = 16. With 50 bytes after that header there are 3 whole records, and the 2
// bytes left over are a cut one.
bool rebuild_header(const std::vector<uint8_t>& bytes, tRebuilt& rebuilt) {
  if (bytes.size() < kDescriptorSize + 1) return false;
  std::size_t terminator = 0;
  // Only descriptor boundaries are tested, because a 0x0D inside a descriptor may be plain data,
  // such as a field length of 13.
  for (std::size_t pos = kDescriptorSize; pos < bytes.size() && pos <= kDescriptorSize * kMaxDescriptors;
       pos += kDescriptorSize) {
    if (bytes[pos] == 0x0D) {
      terminator = pos;
      break;
    }
  }
  if (terminator == 0) return false;
  // Starts at 1 for the deletion flag in front of the fields.
  uint32_t recordLength = 1;
  for (std::size_t pos = kDescriptorSize; pos < terminator; pos += kDescriptorSize) {
    const uint8_t* d = bytes.data() + pos;
    uint32_t length = d[16];
    // Character fields keep the high byte of their length where others keep decimals: 44 and 1
    // give 300.
    if (d[11] == 'C') length |= static_cast<uint32_t>(d[17]) << 8;
    recordLength += length;
  }
  std::size_t headerLength = get16(bytes.data() + 8);
  // The stored length is believed only if it covers the terminator, fits the file and leaves no
  // more than the known slack. With the terminator at 96, 97 to 360 pass; anything else becomes
  // 97.
  if (headerLength < terminator + 1 || headerLength > bytes.size() ||
      headerLength > terminator + 1 + kMaxHeaderSlack)
    headerLength = terminator + 1;
  // A length of 1 means the fields take no bytes, and one above 0xFFFF does not fit the 16-bit
  // header field.
  if (recordLength < 2 || recordLength > 0xFFFF) return false;
  const std::size_t body = bytes.size() - headerLength;
  rebuilt.wholeRecords = static_cast<uint32_t>(body / recordLength);
  const std::size_t rest = body % recordLength;
  // A single 0x1A left over is the end-of-file mark, not part of a record.
  rebuilt.cutRecord = rest > 1 || (rest == 1 && bytes.back() != 0x1A);
  rebuilt.image.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(headerLength));
  put32(rebuilt.image.data() + 4, rebuilt.wholeRecords);
  put16(rebuilt.image.data() + 8, static_cast<uint32_t>(headerLength));
  put16(rebuilt.image.data() + 10, recordLength);
  // Counts whole records only, so a cut tail plays no part in the parser's check.
  const uint64_t wanted = headerLength + uint64_t{rebuilt.wholeRecords} * recordLength;
  if (xb_parse_dbf_header(rebuilt.image.data(), rebuilt.image.size(), wanted, rebuilt.header) == kXbOk)
    return true;
  // The version byte is the one fixed byte the descriptors cannot vouch for.
  bool memo = false;
  for (std::size_t pos = kDescriptorSize; pos < terminator; pos += kDescriptorSize)
    memo = memo || bytes[pos + 11] == 'M';
  rebuilt.image[0] = memo ? 0xF5 : 0x03;
  if (memo) rebuilt.image[28] |= 0x02;
  // A second refusal lies beyond what mending the fixed part can cure: diagnosis reports
  // kDescriptors and salvage gives up.
  return xb_parse_dbf_header(rebuilt.image.data(), rebuilt.image.size(), wanted, rebuilt.header) == kXbOk;
}

// The memo block a record's field names; false when the bytes are no block number.
bool memo_block(const tXbFieldLayout& field, const uint8_t* value, uint32_t& block) {
  block = 0;
  if (field.length == 4) {
    std::memcpy(&block, value, 4);
    return true;
  }
  uint64_t number = 0;
  bool digits = false;
  for (int32_t at = 0; at < field.length; ++at) {
    const uint8_t c = value[at];
    // Leading blanks are skipped, so "   57" gives 57 and an all-blank field gives block 0, no
    // memo.
    if (c == ' ' && !digits) continue;
    if (c < '0' || c > '9') return c == ' ' && digits;
    digits = true;
    number = number * 10 + (c - '0');
    // Tested after each digit, so the 64-bit number cannot overflow however long the field is.
    if (number > std::numeric_limits<uint32_t>::max()) return false;
  }
  block = static_cast<uint32_t>(number);
  return true;
}

// Whether every memo the records name can be read from the memo file.
bool memos_readable(const tXbDbfHeader& header, const std::vector<uint8_t>& bytes, const tXbMemoFile& memo) {
  std::string text;
  for (uint32_t record = 0; record < header.recordCount; ++record) {
    const uint8_t* image = bytes.data() + header.headerLength + std::size_t{record} * header.recordLength;
    for (const tXbFieldLayout& field : header.fields) {
      if (field.type != 'M') continue;
      uint32_t block = 0;
      // Block 0 reads as an empty text, so records without a memo pass; records marked deleted are
      // checked as well.
      if (!memo_block(field, image + field.offset, block) || memo.Read(block, text) != kXbOk) return false;
    }
  }
  return true;
}

}  // namespace

tXbDamage xb_diagnose_table(const std::string& dataPath) {
  if (!xb_file_exists(dataPath)) return tXbDamage::kMissing;
  std::vector<uint8_t> bytes;
  if (!read_whole(dataPath, bytes)) return tXbDamage::kHeader;
  tXbDbfHeader header;
  if (xb_parse_dbf_header(bytes.data(), bytes.size(), bytes.size(), header) != kXbOk) {
    // With the file size taken as unlimited, a header that now parses is sound in itself and the
    // file is merely too short for it.
    if (xb_parse_dbf_header(bytes.data(), bytes.size(), std::numeric_limits<uint64_t>::max(), header) ==
        kXbOk)
      return tXbDamage::kTruncated;
    tRebuilt rebuilt;
    return rebuild_header(bytes, rebuilt) ? tXbDamage::kHeader : tXbDamage::kDescriptors;
  }
  if (!header.HasMemoField()) return tXbDamage::kNone;
  const std::string memoPath = xb_sibling_path(dataPath, ".FPT");
  if (!xb_file_exists(memoPath)) return tXbDamage::kMemoMissing;
  tXbMemoFile memo;
  if (memo.Open(memoPath) != kXbOk || !memos_readable(header, bytes, memo)) return tXbDamage::kMemoDamaged;
  return tXbDamage::kNone;
}

int32_t xb_salvage_table(const std::string& dataPath, int32_t& kept, int32_t& dropped) {
  kept = dropped = 0;
  std::vector<uint8_t> bytes;
  if (!read_whole(dataPath, bytes)) return kXbErrRead;
  tRebuilt rebuilt;
  // Nothing has been written up to here, so a refusal leaves the files as they were.
  if (!rebuild_header(bytes, rebuilt)) return kXbErrData;
  const tXbDbfHeader& header = rebuilt.header;
  const std::size_t recordsAt = header.headerLength;
  // The records as they will stay: a flag no reader takes marks the record deleted.
  std::vector<uint8_t> records(
      bytes.begin() + static_cast<std::ptrdiff_t>(recordsAt),
      bytes.begin() +
          static_cast<std::ptrdiff_t>(recordsAt + std::size_t{header.recordCount} * header.recordLength));
  for (uint32_t record = 0; record < header.recordCount; ++record) {
    uint8_t& flag = records[std::size_t{record} * header.recordLength];
    if (flag != ' ' && flag != '*') flag = '*';
  }
  if (header.HasMemoField()) {
    const std::string memoPath = xb_sibling_path(dataPath, ".FPT");
    tXbMemoFile memo;
    const bool usable = memo.Open(memoPath) == kXbOk;
    if (!usable && memo.Create(memoPath) != kXbOk) return kXbErrCreate;
    std::string text;
    for (uint32_t record = 0; record < header.recordCount; ++record) {
      uint8_t* image = records.data() + std::size_t{record} * header.recordLength;
      for (const tXbFieldLayout& field : header.fields) {
        if (field.type != 'M') continue;
        uint32_t block = 0;
        const bool named = memo_block(field, image + field.offset, block);
        // When the memo file had to be created anew, every reference is cleared, since old block
        // numbers mean nothing in it.
        if (usable && named && memo.Read(block, text) == kXbOk) continue;
        // Zero in a 4-byte field and blanks in a digit field both read back as block 0.
        std::memset(image + field.offset, field.length == 4 ? 0 : ' ',
                    static_cast<std::size_t>(field.length));
      }
    }
    memo.Close();
  }
  tXbFile file;
  if (!file.Open(dataPath) || file.IsReadOnly()) return kXbErrOpen;
  const uint8_t end = 0x1A;
  // Truncate comes before the end mark so that a cut record or old mark goes first. With a 97-byte
  // header and 3 records of 16, the file is cut to 145 bytes and the mark makes it 146.
  if (!file.WriteAt(0, rebuilt.image.data(), rebuilt.image.size()) ||
      (!records.empty() && !file.WriteAt(recordsAt, records.data(), records.size())) ||
      !file.Truncate(recordsAt + records.size()) || !file.WriteAt(recordsAt + records.size(), &end, 1) ||
      !file.Sync())
    return kXbErrWrite;
  // Includes records marked deleted, as they stay in the file; dropped is at most 1 because only
  // the tail can be cut short.
  kept = static_cast<int32_t>(header.recordCount);
  dropped = rebuilt.cutRecord ? 1 : 0;
  return kXbOk;
}
