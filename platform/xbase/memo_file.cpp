#include "platform/xbase/memo_file.h"

#include <array>
#include <vector>

#include "platform/xbase/error_code.h"

namespace {

uint32_t get32be(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
void put32be(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

uint32_t header_blocks(uint32_t blockSize) {
  return (kXbMemoHeaderSize + blockSize - 1) / blockSize;
}

}  // namespace

int32_t xb_parse_memo_header(const uint8_t* data, std::size_t size, uint64_t fileSize, uint32_t& blockSize,
                             uint32_t& nextFree) {
  // Every writer gives the file its whole header; a shorter file lost its end or was cut.
  if (size < 8 || fileSize < kXbMemoHeaderSize) {
    return kXbErrData;
  }
  nextFree = get32be(data);
  blockSize = static_cast<uint32_t>((data[6] << 8) | data[7]);
  if (blockSize == 0) {
    return kXbErrData;
  }
  // Some writers leave the next-free number below the header; new memos never go there.
  if (nextFree < header_blocks(blockSize)) {
    nextFree = header_blocks(blockSize);
  }
  // Nor may a new memo go over bytes already in the file.
  const uint64_t fileBlocks = (fileSize + blockSize - 1) / blockSize;
  if (fileBlocks > 0xFFFFFFFFu) {
    return kXbErrData;
  }
  // A next-free number past the file's end is no writer's: the memos it counts were lost, and
  // the next memo would go far past the end of the file.
  if (nextFree > fileBlocks) {
    return kXbErrData;
  }
  if (nextFree < fileBlocks) {
    nextFree = static_cast<uint32_t>(fileBlocks);
  }
  return kXbOk;
}

int32_t tXbMemoFile::Open(const std::string& path) {
  if (!file_.Open(path)) {
    return kXbErrOpen;
  }
  const int64_t size = file_.Size();
  uint8_t header[8];
  if (size < 8 || !file_.ReadAt(0, header, sizeof header) ||
      xb_parse_memo_header(header, sizeof header, static_cast<uint64_t>(size), blockSize_, nextFree_) !=
          kXbOk) {
    file_.Close();
    return kXbErrData;
  }
  return kXbOk;
}

int32_t tXbMemoFile::Create(const std::string& path, uint32_t blockSize) {
  if (!file_.Create(path)) {
    return kXbErrCreate;
  }
  blockSize_ = blockSize;
  nextFree_ = header_blocks(blockSize);
  std::array<uint8_t, kXbMemoHeaderSize> header{};
  put32be(header.data(), nextFree_);
  header[6] = static_cast<uint8_t>(blockSize >> 8);
  header[7] = static_cast<uint8_t>(blockSize);
  if (!file_.WriteAt(0, header.data(), header.size())) {
    file_.Close();
    xb_remove_file(path);
    return kXbErrCreate;
  }
  return kXbOk;
}

int32_t tXbMemoFile::Read(uint32_t block, std::string& text) const {
  text.clear();
  if (block == 0) {
    return kXbOk;
  }
  const int64_t size = file_.Size();
  if (size < 0) {
    return kXbErrRead;
  }
  const uint64_t at = static_cast<uint64_t>(block) * blockSize_;
  if (block < header_blocks(blockSize_) || at + 8 > static_cast<uint64_t>(size)) {
    return kXbErrData;
  }
  uint8_t head[8];
  if (!file_.ReadAt(at, head, sizeof head)) {
    return kXbErrRead;
  }
  const uint32_t length = get32be(head + 4);
  if (length > static_cast<uint64_t>(size) - at - 8) {
    return kXbErrData;
  }
  text.resize(length);
  if (length > 0 && !file_.ReadAt(at + 8, text.data(), length)) {
    text.clear();
    return kXbErrRead;
  }
  return kXbOk;
}

int32_t tXbMemoFile::Write(std::string_view text, uint32_t& block) {
  block = 0;
  if (text.empty()) {
    return kXbOk;
  }
  if (file_.IsReadOnly() || text.size() > 0xFFFFFFF0u - 8) {
    return kXbErrWrite;
  }
  // New memos always go to the end, so a record whose write fails keeps its old memo intact.
  // The next-free number is read again first: another process may have added memos.
  uint8_t head[8];
  const int64_t size = file_.Size();
  uint32_t nextFree = nextFree_;
  uint32_t blockSize = blockSize_;
  if (size < 8 || !file_.ReadAt(0, head, sizeof head) ||
      xb_parse_memo_header(head, sizeof head, static_cast<uint64_t>(size), blockSize, nextFree) != kXbOk ||
      blockSize != blockSize_) {
    return kXbErrWrite;
  }
  const uint64_t needed = (static_cast<uint64_t>(text.size()) + 8 + blockSize_ - 1) / blockSize_;
  if (static_cast<uint64_t>(nextFree) + needed > 0xFFFFFFFFu) {
    return kXbErrWrite;
  }
  std::vector<uint8_t> image(static_cast<std::size_t>(needed) * blockSize_, 0);
  if (image.size() < 8) {
    return kXbErrWrite;
  }
  put32be(image.data(), 1);
  put32be(image.data() + 4, static_cast<uint32_t>(text.size()));
  std::copy(text.begin(), text.end(), image.begin() + 8);
  if (!file_.WriteAt(static_cast<uint64_t>(nextFree) * blockSize_, image.data(), image.size())) {
    return kXbErrWrite;
  }
  const uint32_t next = nextFree + static_cast<uint32_t>(needed);
  uint8_t free[4];
  put32be(free, next);
  if (!file_.WriteAt(0, free, sizeof free)) {
    return kXbErrWrite;
  }
  nextFree_ = next;
  block = nextFree;
  return kXbOk;
}
