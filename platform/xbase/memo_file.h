#pragma once
// The memo file (.FPT).
//
// Layout, big-endian numbers:
//   header, 512 bytes
//     0  u32  next free block: where the next new memo goes
//     6  u16  block size in bytes (64 for files this engine makes)
//   blocks of that size follow, numbered from the file start (the header fills the first ones);
//   a memo starts at a block boundary:
//     0  u32  kind (1 text, 0 picture; both are read as bytes)
//     4  u32  length of the memo's bytes
//     8  the bytes, then padding to the next block boundary
// A file shorter than its header, or whose next free block lies past its end, is damaged.
// A record's memo field holds the number of the memo's first block; 0 or blanks mean no memo.
// A changed memo is written as a new memo at the end; the old blocks stay unused until the memo
// file is compressed.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/file_io.h"

constexpr uint32_t kXbMemoHeaderSize = 512;
constexpr uint32_t kXbMemoBlockSize = 64;

// An open memo file. Owned by its table.
// Invariant: nextFree_ * blockSize_ is at or past the end of every memo written.
class tXbMemoFile {
 public:
  // Opens an existing file: 0, kXbErrOpen or kXbErrData (bad header).
  int32_t Open(const std::string& path);
  // Creates an empty file: 0 or kXbErrCreate.
  int32_t Create(const std::string& path, uint32_t blockSize = kXbMemoBlockSize);
  void Close() { file_.Close(); }

  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Path() const { return file_.Path(); }
  uint32_t BlockSize() const { return blockSize_; }

  // The memo starting at block; block 0 gives "". 0, kXbErrRead, or kXbErrData when the block or
  // the memo's length lies past the end of the file.
  int32_t Read(uint32_t block, std::string& text) const;
  // Stores text as a new memo and sets block to its first block (0 for an empty text). 0 or
  // kXbErrWrite.
  int32_t Write(std::string_view text, uint32_t& block);

 private:
  tXbFile file_;
  uint32_t blockSize_ = kXbMemoBlockSize;
  uint32_t nextFree_ = 0;
};

// Parses the header image: 0 or kXbErrData. Used by Open and the fuzz target.
int32_t xb_parse_memo_header(const uint8_t* data, std::size_t size, uint64_t fileSize, uint32_t& blockSize,
                             uint32_t& nextFree);
