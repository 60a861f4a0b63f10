#pragma once
// The data file (.DBF).
//
// Layout, little-endian throughout:
//   header, 32 bytes
//     0  u8     version: 0x03 without memo file, 0xF5 with one (0x02, 0x30, 0x31, 0x32, 0x43, 0x63,
//               0x83, 0x8B, 0xCB, 0xFB are read too)
//     1  u8[3]  date of the last update: year - 1900, month, day
//     4  u32    record count
//     8  u16    header length: bytes before the first record
//    10  u16    record length, the deletion flag included
//    28  u8     table flags: 0x02 when the table has a memo file
//    29  u8     code-page mark (0: the texts are UTF-8)
//   field descriptors, 32 bytes each, in field order
//     0  char[11] name, NUL-padded     11 char  type letter
//    12  u32    offset of the field in the record      16 u8 length   17 u8 decimals
//               (a "C" field longer than 255 keeps the high byte of its length in the decimals byte)
//   0x0D, ending the descriptors; the header length may leave room after it
//   records, each: one flag byte (' ' present, '*' marked deleted), then every field's bytes
//   0x1A after the last record
// A header is refused when it contradicts itself: a field of no name, length or printable type,
// numeric decimals not below the width, decimals on a date, logical or memo field, a record
// length other than the fields' sum, or more records than the file holds.
//
// Stored values: C text blank-padded; N and F the number as decimal text right-aligned in the
// width; D "YYYYMMDD" (blanks when empty); L 'T', 'F' or blank; M the memo's first block number
// as decimal text right-aligned in 10 bytes (blanks: no memo), or as u32 in a 4-byte field.
//
// Writes keep the header's record count at or below the records on disk: appended records are
// written first and the count after them.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/xbase/file_io.h"

// A field as a caller defines it when creating a table (one field entry).
struct tXbFieldInfo {
  std::string name;
  char type = 'C';
  int16_t length = 0;
  int16_t decimals = 0;
};

// A field as stored in the header.
struct tXbFieldLayout {
  std::string name;  // as stored, upper case for tables this engine made
  char type = 'C';
  int32_t length = 0;
  int32_t decimals = 0;
  int32_t offset = 0;  // from the start of the record (the deletion flag is at 0)
};

// The parsed header of a data file.
struct tXbDbfHeader {
  uint8_t version = 0x03;
  uint8_t codePageMark = 0;
  uint8_t flags = 0;
  uint32_t recordCount = 0;
  uint32_t headerLength = 0;
  uint32_t recordLength = 0;
  std::vector<tXbFieldLayout> fields;

  bool HasMemoField() const;
};

constexpr int32_t kXbMaxFieldNameLength = 10;
constexpr int32_t kXbMaxRecordLength = 65535;

// Checks field entries and lays them out; 0 or a negative engine code (bad name, type, length).
int32_t xb_layout_fields(const std::vector<tXbFieldInfo>& fields, std::vector<tXbFieldLayout>& layout,
                         uint32_t& recordLength);

// Parses a header image (the first bytes of a file of fileSize bytes). 0, or kXbErrData when the
// header contradicts itself or the file is shorter than it says.
int32_t xb_parse_dbf_header(const uint8_t* data, std::size_t size, uint64_t fileSize, tXbDbfHeader& header);

// The image of a header for the fields.
std::vector<uint8_t> xb_build_dbf_header(const tXbDbfHeader& header);

// An open data file. Owned by its table. Reads go through a cache of record pages; records
// appended are collected and written in batches (Flush writes them, then the header).
// Invariant: the header on disk never counts more records than the file holds.
class tXbDbfFile {
 public:
  tXbDbfFile() = default;
  tXbDbfFile(const tXbDbfFile&) = delete;
  tXbDbfFile& operator=(const tXbDbfFile&) = delete;
  ~tXbDbfFile();

  // Opens an existing file: 0, kXbErrOpen, kXbErrRead or kXbErrData.
  int32_t Open(const std::string& path);
  // Creates a file with the fields and no records: 0 or kXbErrCreate.
  int32_t Create(const std::string& path, const std::vector<tXbFieldLayout>& fields, uint32_t recordLength,
                 bool withMemo, uint8_t codePageMark);
  // Creates an empty file with the header's layout (version, flags, code-page mark, fields).
  int32_t CreateLike(const std::string& path, const tXbDbfHeader& header);
  // Writes what is pending, then closes. 0 or kXbErrWrite (the file is closed in any case).
  int32_t Close();

  const tXbDbfHeader& Header() const { return header_; }
  const std::string& Path() const { return file_.Path(); }
  void SetPath(std::string path) { file_.SetPath(std::move(path)); }
  bool IsReadOnly() const { return file_.IsReadOnly(); }
  tXbFile& File() { return file_; }
  int32_t RecordCount() const { return count_; }
  uint32_t RecordLength() const { return header_.recordLength; }
  bool Written() const { return written_; }

  // Copies record recordNumber (1-based) into buffer (RecordLength bytes). 0, kXbErrRead or
  // kXbErrEntry.
  int32_t ReadRecord(int32_t recordNumber, char* buffer);
  int32_t WriteRecord(int32_t recordNumber, const char* buffer);
  // Adds a record at the end (written at the next Flush or when the batch is full).
  int32_t AppendRecord(const char* buffer);
  // Pending records, then the header's count and date. 0 or kXbErrWrite.
  int32_t Flush();
  // Re-reads the record count (another process may have appended) and drops the cache.
  int32_t Refresh();
  // Whether the file ends where its header says: after the counted records, with or without the
  // end mark. Records past the count are only left by an append cut short; a file that a finished
  // writer closed never has them. False when bytes follow (or the file cannot be measured).
  bool EndsAtCount() const;
  // The header's mark that the table has a production index (the .CDX beside it), which other
  // tools read to open it with the table. 0 or kXbErrWrite.
  int32_t MarkProductionIndex(bool present);

 private:
  int32_t WriteHeaderCount();
  void DropCache();

  tXbFile file_;
  tXbDbfHeader header_;
  int32_t count_ = 0;          // records, the pending ones included
  int32_t diskCount_ = 0;      // records the header on disk counts
  std::vector<char> pending_;  // records diskCount_+1 .. count_
  bool written_ = false;
  bool headerDirty_ = false;
  uint32_t pageRecords_ = 1;
  std::unordered_map<uint32_t, std::vector<char>> pages_;
};
