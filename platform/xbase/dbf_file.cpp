#include "platform/xbase/dbf_file.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/xbase/error_code.h"

namespace {

constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kPageBytes = 32768;
constexpr std::size_t kMaxPages = 256;
constexpr std::size_t kAppendBatchBytes = 256 * 1024;

uint16_t get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

bool known_version(uint8_t version) {
  switch (version) {
    case 0x02:
    case 0x03:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0xCB:
    case 0xF5:
    case 0xFB:
      return true;
    default:
      return false;
  }
}

void stamp_date(uint8_t* p) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  p[0] = static_cast<uint8_t>(std::clamp(local.tm_year, 0, 255));
  p[1] = static_cast<uint8_t>(local.tm_mon + 1);
  p[2] = static_cast<uint8_t>(local.tm_mday);
}

bool valid_name(const std::string& name) {
  if (name.empty() || static_cast<int32_t>(name.size()) > kXbMaxFieldNameLength) {
    return false;
  }
  if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
}

}  // namespace

bool tXbDbfHeader::HasMemoField() const {
  return std::any_of(fields.begin(), fields.end(), [](const tXbFieldLayout& f) { return f.type == 'M'; });
}

int32_t xb_layout_fields(const std::vector<tXbFieldInfo>& fields, std::vector<tXbFieldLayout>& layout,
                         uint32_t& recordLength) {
  layout.clear();
  if (fields.empty()) {
    return kXbErrFieldName;
  }
  uint32_t offset = 1;
  for (const tXbFieldInfo& info : fields) {
    tXbFieldLayout field;
    if (!valid_name(info.name)) {
      return kXbErrFieldName;
    }
    for (char ch : info.name) {
      field.name += static_cast<char>((ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch);
    }
    for (const tXbFieldLayout& earlier : layout) {
      if (earlier.name == field.name) {
        return kXbErrFieldName;
      }
    }
    field.type =
        static_cast<char>((info.type >= 'a' && info.type <= 'z') ? info.type - 'a' + 'A' : info.type);
    field.length = static_cast<uint16_t>(info.length);
    field.decimals = 0;
    switch (field.type) {
      case 'C':
        if (field.length < 1) {
          return kXbErrRecordLength;
        }
        break;
      case 'N':
      case 'F':
        if (field.length < 1 || field.length > 20 || info.decimals < 0 || info.decimals >= field.length ||
            info.decimals > 15) {
          return kXbErrRecordLength;
        }
        field.decimals = info.decimals;
        break;
      case 'D':
        field.length = 8;
        break;
      case 'L':
        field.length = 1;
        break;
      case 'M':
        field.length = 10;
        break;
      default:
        return kXbErrFieldType;
    }
    field.offset = static_cast<int32_t>(offset);
    offset += static_cast<uint32_t>(field.length);
    if (offset > static_cast<uint32_t>(kXbMaxRecordLength)) {
      return kXbErrRecordLength;
    }
    layout.push_back(field);
  }
  recordLength = offset;
  return kXbOk;
}

int32_t xb_parse_dbf_header(const uint8_t* data, std::size_t size, uint64_t fileSize, tXbDbfHeader& header) {
  header = tXbDbfHeader();
  if (size < kDescriptorSize || fileSize < kDescriptorSize || !known_version(data[0])) {
    return kXbErrData;
  }
  header.version = data[0];
  header.recordCount = get32(data + 4);
  header.headerLength = get16(data + 8);
  header.recordLength = get16(data + 10);
  header.flags = data[28];
  header.codePageMark = data[29];
  if (header.headerLength < kDescriptorSize + 1 || header.headerLength > size || header.recordLength < 2 ||
      header.recordCount > 0x7FFFFFFFu) {
    return kXbErrData;
  }
  uint32_t offset = 1;
  std::size_t pos = kDescriptorSize;
  bool ended = false;
  while (pos < header.headerLength) {
    if (data[pos] == 0x0D) {
      ended = true;
      break;
    }
    if (pos + kDescriptorSize > header.headerLength) {
      return kXbErrData;  // a descriptor running past the header
    }
    const uint8_t* d = data + pos;
    tXbFieldLayout field;
    std::size_t nameLength = 0;
    while (nameLength < 11 && d[nameLength] != 0) {
      ++nameLength;
    }
    field.name.assign(reinterpret_cast<const char*>(d), nameLength);
    while (!field.name.empty() && field.name.back() == ' ') {
      field.name.pop_back();
    }
    field.type = static_cast<char>(d[11]);
    field.length = d[16];
    field.decimals = d[17];
    if (field.type == 'C') {
      field.length |= field.decimals << 8;
      field.decimals = 0;
    }
    if (field.name.empty() || field.length == 0 || field.type < 0x20 || field.type > 0x7E) {
      return kXbErrData;
    }
    // Decimals that no writer gives such a field: a flipped descriptor byte would otherwise
    // change how every value of the field reads.
    const bool numeric = field.type == 'N' || field.type == 'F';
    const bool plain = field.type == 'D' || field.type == 'L' || field.type == 'M';
    if ((numeric && field.decimals >= field.length) || (plain && field.decimals != 0)) {
      return kXbErrData;
    }
    field.offset = static_cast<int32_t>(offset);
    offset += static_cast<uint32_t>(field.length);
    header.fields.push_back(field);
    pos += kDescriptorSize;
  }
  if (!ended || header.fields.empty() || offset != header.recordLength) {
    return kXbErrData;  // no terminator, no field, or the record length disagrees with the fields
  }
  const uint64_t needed = static_cast<uint64_t>(header.headerLength) +
                          static_cast<uint64_t>(header.recordCount) * header.recordLength;
  if (fileSize < needed) {
    return kXbErrData;  // truncated
  }
  return kXbOk;
}

std::vector<uint8_t> xb_build_dbf_header(const tXbDbfHeader& header) {
  const std::size_t length =
      std::max<std::size_t>(header.headerLength, kDescriptorSize * (header.fields.size() + 1) + 1);
  std::vector<uint8_t> image(length, 0);
  uint8_t* const base = image.data();
  if (base == nullptr) {
    return image;
  }
  image[0] = header.version;
  stamp_date(image.data() + 1);
  put32(image.data() + 4, header.recordCount);
  put16(image.data() + 8, header.headerLength);
  put16(image.data() + 10, header.recordLength);
  image[28] = header.flags;
  image[29] = header.codePageMark;
  std::size_t pos = kDescriptorSize;
  for (const tXbFieldLayout& field : header.fields) {
    uint8_t* d = image.data() + pos;
    std::memcpy(d, field.name.data(), std::min<std::size_t>(field.name.size(), 10));
    d[11] = static_cast<uint8_t>(field.type);
    put32(d + 12, static_cast<uint32_t>(field.offset));
    d[16] = static_cast<uint8_t>(field.length & 0xFF);
    d[17] = static_cast<uint8_t>(field.type == 'C' ? (field.length >> 8) : field.decimals);
    pos += kDescriptorSize;
  }
  image[pos] = 0x0D;
  return image;
}

tXbDbfFile::~tXbDbfFile() {
  Close();
}

int32_t tXbDbfFile::Open(const std::string& path) {
  Close();
  if (!file_.Open(path)) {
    return kXbErrOpen;
  }
  const int64_t size = file_.Size();
  if (size < 0) {
    file_.Close();
    return kXbErrRead;
  }
  uint8_t fixed[kDescriptorSize];
  if (size < static_cast<int64_t>(kDescriptorSize) || !file_.ReadAt(0, fixed, sizeof fixed)) {
    file_.Close();
    return kXbErrData;
  }
  const std::size_t headerLength = get16(fixed + 8);
  if (headerLength < kDescriptorSize + 1 || static_cast<int64_t>(headerLength) > size) {
    file_.Close();
    return kXbErrData;
  }
  std::vector<uint8_t> image(headerLength);
  if (!file_.ReadAt(0, image.data(), image.size())) {
    file_.Close();
    return kXbErrRead;
  }
  const int32_t parsed =
      xb_parse_dbf_header(image.data(), image.size(), static_cast<uint64_t>(size), header_);
  if (parsed != kXbOk) {
    file_.Close();
    return parsed;
  }
  count_ = diskCount_ = static_cast<int32_t>(header_.recordCount);
  pageRecords_ = std::max<uint32_t>(1, static_cast<uint32_t>(kPageBytes / header_.recordLength));
  written_ = false;
  return kXbOk;
}

int32_t tXbDbfFile::Create(const std::string& path, const std::vector<tXbFieldLayout>& fields,
                           uint32_t recordLength, bool withMemo, uint8_t codePageMark) {
  tXbDbfHeader header;
  header.version = withMemo ? 0xF5 : 0x03;
  header.flags = withMemo ? 0x02 : 0x00;
  header.codePageMark = codePageMark;
  header.fields = fields;
  header.recordLength = recordLength;
  header.headerLength = static_cast<uint32_t>(kDescriptorSize * (fields.size() + 1) + 1);
  return CreateLike(path, header);
}

int32_t tXbDbfFile::CreateLike(const std::string& path, const tXbDbfHeader& header) {
  Close();
  header_ = header;
  header_.recordCount = 0;
  if (header_.headerLength > 0xFFFF ||
      header_.headerLength < kDescriptorSize * (header_.fields.size() + 1) + 1) {
    return kXbErrCreate;
  }
  if (!file_.Create(path)) {
    return kXbErrCreate;
  }
  std::vector<uint8_t> image = xb_build_dbf_header(header_);
  image.push_back(0x1A);
  if (!file_.WriteAt(0, image.data(), image.size())) {
    file_.Close();
    xb_remove_file(path);
    return kXbErrCreate;
  }
  count_ = diskCount_ = 0;
  pageRecords_ = std::max<uint32_t>(1, static_cast<uint32_t>(kPageBytes / header_.recordLength));
  written_ = true;
  headerDirty_ = false;
  pending_.clear();
  DropCache();
  return kXbOk;
}

int32_t tXbDbfFile::Close() {
  if (!file_.IsOpen()) {
    return kXbOk;
  }
  const int32_t result = Flush();
  file_.Close();
  DropCache();
  pending_.clear();
  return result;
}

int32_t tXbDbfFile::ReadRecord(int32_t recordNumber, char* buffer) {
  if (recordNumber < 1 || recordNumber > count_) {
    return kXbEntry;
  }
  const uint32_t length = header_.recordLength;
  if (recordNumber > diskCount_) {
    std::memcpy(buffer, pending_.data() + static_cast<std::size_t>(recordNumber - diskCount_ - 1) * length,
                length);
    return kXbOk;
  }
  const uint32_t index = static_cast<uint32_t>(recordNumber - 1);
  const uint32_t pageNumber = index / pageRecords_;
  const std::size_t offset = static_cast<std::size_t>(index % pageRecords_) * length;
  auto found = pages_.find(pageNumber);
  // A page cached while it was the short last page of the file does not hold records appended
  // since: read it again.
  if (found != pages_.end() && found->second.size() < offset + length) {
    pages_.erase(found);
    found = pages_.end();
  }
  if (found == pages_.end()) {
    const uint32_t first = pageNumber * pageRecords_;
    const uint32_t records = std::min<uint32_t>(pageRecords_, static_cast<uint32_t>(diskCount_) - first);
    std::vector<char> page(static_cast<std::size_t>(records) * length);
    if (!file_.ReadAt(header_.headerLength + static_cast<uint64_t>(first) * length, page.data(),
                      page.size())) {
      return kXbErrRead;
    }
    if (pages_.size() >= kMaxPages) {
      pages_.erase(pages_.begin());
    }
    found = pages_.emplace(pageNumber, std::move(page)).first;
  }
  std::memcpy(buffer, found->second.data() + offset, length);
  return kXbOk;
}

int32_t tXbDbfFile::WriteRecord(int32_t recordNumber, const char* buffer) {
  if (recordNumber < 1 || recordNumber > count_) {
    return kXbEntry;
  }
  if (file_.IsReadOnly()) {
    return kXbErrWrite;
  }
  const uint32_t length = header_.recordLength;
  written_ = true;
  headerDirty_ = true;
  if (recordNumber > diskCount_) {
    std::memcpy(pending_.data() + static_cast<std::size_t>(recordNumber - diskCount_ - 1) * length, buffer,
                length);
    return kXbOk;
  }
  const uint32_t index = static_cast<uint32_t>(recordNumber - 1);
  if (!file_.WriteAt(header_.headerLength + static_cast<uint64_t>(index) * length, buffer, length)) {
    return kXbErrWrite;
  }
  auto found = pages_.find(index / pageRecords_);
  if (found != pages_.end()) {
    const std::size_t offset = static_cast<std::size_t>(index % pageRecords_) * length;
    if (found->second.size() >= offset + length) {
      std::memcpy(found->second.data() + offset, buffer, length);
    } else {
      pages_.erase(found);  // a short page from before the last appends: read afresh when needed
    }
  }
  return kXbOk;
}

int32_t tXbDbfFile::AppendRecord(const char* buffer) {
  if (file_.IsReadOnly()) {
    return kXbErrWrite;
  }
  if (count_ == 0x7FFFFFFF) {
    return kXbErrWrite;
  }
  pending_.insert(pending_.end(), buffer, buffer + header_.recordLength);
  ++count_;
  written_ = true;
  if (pending_.size() >= kAppendBatchBytes) {
    return Flush();
  }
  return kXbOk;
}

int32_t tXbDbfFile::Flush() {
  if (!file_.IsOpen()) {
    return kXbOk;
  }
  if (!pending_.empty()) {
    const uint64_t at = header_.headerLength + static_cast<uint64_t>(diskCount_) * header_.recordLength;
    pending_.push_back(0x1A);
    const bool ok = file_.WriteAt(at, pending_.data(), pending_.size());
    pending_.pop_back();
    if (!ok) {
      // The records stay pending; the header still counts only what is on disk.
      return kXbErrWrite;
    }
    diskCount_ = count_;
    pending_.clear();
    headerDirty_ = true;
  }
  if (headerDirty_) {
    const int32_t result = WriteHeaderCount();
    if (result != kXbOk) {
      return result;
    }
    headerDirty_ = false;
  }
  return kXbOk;
}

int32_t tXbDbfFile::Refresh() {
  if (!pending_.empty()) {
    const int32_t flushed = Flush();
    if (flushed != kXbOk) {
      return flushed;
    }
  }
  uint8_t fixed[8];
  if (!file_.ReadAt(0, fixed, sizeof fixed)) {
    return kXbErrRead;
  }
  const uint32_t count = get32(fixed + 4);
  const int64_t size = file_.Size();
  if (count > 0x7FFFFFFFu || size < 0 ||
      static_cast<uint64_t>(size) <
          header_.headerLength + static_cast<uint64_t>(count) * header_.recordLength) {
    return kXbErrData;
  }
  count_ = diskCount_ = static_cast<int32_t>(count);
  DropCache();
  return kXbOk;
}

int32_t tXbDbfFile::MarkProductionIndex(bool present) {
  const uint8_t flags =
      present ? static_cast<uint8_t>(header_.flags | 0x01) : static_cast<uint8_t>(header_.flags & ~0x01);
  if (flags == header_.flags) return kXbOk;
  if (!file_.WriteAt(28, &flags, 1)) return kXbErrWrite;
  header_.flags = flags;
  return kXbOk;
}

int32_t tXbDbfFile::WriteHeaderCount() {
  uint8_t part[7];
  stamp_date(part);
  put32(part + 3, static_cast<uint32_t>(diskCount_));
  if (!file_.WriteAt(1, part, sizeof part)) {
    return kXbErrWrite;
  }
  return kXbOk;
}

void tXbDbfFile::DropCache() {
  pages_.clear();
}

bool tXbDbfFile::EndsAtCount() const {
  const int64_t size = file_.Size();
  if (size < 0 || !pending_.empty()) {
    return false;
  }
  const uint64_t end = header_.headerLength + static_cast<uint64_t>(diskCount_) * header_.recordLength;
  if (static_cast<uint64_t>(size) == end) {
    return true;
  }
  uint8_t mark = 0;
  return static_cast<uint64_t>(size) == end + 1 && file_.ReadAt(end, &mark, 1) && mark == 0x1A;
}
