#include "foundation/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"

namespace {

constexpr uint32_t kBlockSize = 8192;
constexpr uint32_t kMaxStringLength = 0xFFFF;

template <class T>
void to_le(T value, uint8_t* bytes) {
  using U = std::make_unsigned_t<T>;
  U raw = static_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(raw >> (8 * i));
}

template <class T>
T from_le(const uint8_t* bytes) {
  using U = std::make_unsigned_t<T>;
  U raw = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    raw = static_cast<U>(raw | (static_cast<U>(bytes[i]) << (8 * i)));
  return static_cast<T>(raw);
}

// Reads a little-endian integer; on a short read the bytes that came replace the value's
// low-order (first stored) bytes and the rest of the value stays.
template <class T, class Reader>
bool read_integer(T& value, Reader read) {
  uint8_t bytes[sizeof(T)];
  to_le(value, bytes);
  const bool ok = read(bytes, static_cast<uint32_t>(sizeof(T)));
  value = from_le<T>(bytes);
  return ok;
}

}  // namespace

tFile::tFile() = default;

tFile::tFile(const tStr& name) : name_(name) {}

tFile::~tFile() {
  Close();
}

void tFile::SetName(const tStr& name) {
  name_ = name;
}

void tFile::SetSystemError() {
  lastError_ = win32_error_from_errno(errno);
}

bool tFile::OpenWith(uint32_t mode) {
  Close();
  if (name_.IsEmpty()) {
    lastError_ = kErrorFileNotFound;
    return false;
  }
  const bool read = (mode & kRead) != 0 || (mode & kWrite) == 0;
  const bool write = (mode & kWrite) != 0;
  const uint32_t sharing = mode & (kShareRead | kShareWrite);
  std::string path = resolve_path(name_.Str());
  int flags = (read && write) ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    SetSystemError();
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    lastError_ = kErrorAccessDenied;
    return false;
  }
  if (sharing == 0) {
    tFileLock::tResult result = lock_.Lock(path);
    if (result == tFileLock::tResult::kHeld) {
      close(fd);
      lastError_ = kErrorSharingViolation;
      return false;
    }
    // A file this process may not write is locked through a read-only open (tFileLock); a lock
    // that cannot be taken at all is a failed open, never an open without a lock.
    if (result == tFileLock::tResult::kFailed) {
      SetSystemError();
      close(fd);
      return false;
    }
  } else if (lock_held_elsewhere(fd)) {
    close(fd);
    lastError_ = kErrorSharingViolation;
    return false;
  }
  fd_ = fd;
  readAhead_ = !write;
  lastError_ = 0;
  return true;
}

bool tFile::Open(uint32_t mode) {
  mode_ = mode;
  return OpenWith(mode);
}

bool tFile::OpenNamed(const tStr& name, uint32_t mode) {
  Close();
  name_ = name;
  return Open(mode);
}

bool tFile::Create() {
  Close();
  if (name_.IsEmpty()) {
    lastError_ = kErrorFileNotFound;
    return false;
  }
  if (lock_held_elsewhere(std::string_view(name_.Str()))) {
    lastError_ = kErrorSharingViolation;
    return false;
  }
  // A file that exists under another spelling is re-created under its own, so that re-creating
  // never renames.
  const std::string path = resolve_path(name_.Str());
  delete_file(path);
  tFileStatus status;
  if (file_status(path, status) && (status.isDir || (status.attributes & kAttrReadOnly))) {
    lastError_ = kErrorAccessDenied;  // a read-only file or a folder is not replaced
    return false;
  }
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    SetSystemError();
    return false;
  }
  fd_ = fd;
  lastError_ = 0;
  return true;
}

bool tFile::CreateNamed(const tStr& name) {
  Close();
  name_ = name;
  return Create();
}

bool tFile::Close() {
  if (fd_ < 0) return true;
  // The descriptor is gone even when close reports an error (a delayed write failure), so it is
  // always forgotten: closing it again could close a descriptor opened since.
  const bool ok = close(fd_) == 0 || errno == EINTR;
  if (!ok) SetSystemError();
  fd_ = -1;
  readAhead_ = false;
  ahead_.clear();
  aheadAt_ = 0;
  lock_.Unlock();
  return ok;
}

bool tFile::Delete() {
  if (name_.IsEmpty()) return false;
  Close();
  if (lock_held_elsewhere(std::string_view(name_.Str()))) {
    lastError_ = kErrorSharingViolation;
    return false;
  }
  if (!delete_file(name_.Str())) {
    SetSystemError();
    return false;
  }
  lastError_ = 0;
  return true;
}

bool tFile::Move(const tStr& newName) {
  if (name_.IsEmpty()) return false;
  if (!move_file(name_.Str(), newName.Str())) {
    SetSystemError();
    return false;
  }
  name_ = newName;
  lastError_ = 0;
  return true;
}

bool tFile::CopyTo(const tStr& target) {
  if (name_.IsEmpty()) return false;
  Close();
  if (!copy_file(name_.Str(), target.Str(), false)) {
    SetSystemError();
    return false;
  }
  lastError_ = 0;
  return true;
}

bool tFile::CopyData(const tStr& targetName, tFile* target) {
  if (!target) return CopyTo(targetName);
  if (name_.IsEmpty()) return false;
  const bool wasOpen = IsOpen();
  if (!OpenWith(kRead | kShareRead)) return false;
  bool ok = true;
  std::vector<uint8_t> block(kBlockSize);
  for (;;) {
    const uint32_t got = Read(block.data(), kBlockSize);
    if (lastError_ != 0) {
      ok = false;
      break;
    }
    if (got == 0) break;
    if (!target->Write(block.data(), got)) {
      lastError_ = target->LastError();
      ok = false;
      break;
    }
  }
  const uint32_t error = lastError_;
  Close();
  if (wasOpen) OpenWith(mode_);
  target->Close();
  lastError_ = ok ? 0 : error;
  return ok;
}

bool tFile::AppendTo(const tStr& otherName) {
  tFile other(otherName);
  const bool opened = tFileName(otherName).FileExists() ? other.Open(kRead | kWrite) : other.Create();
  if (!opened) {
    lastError_ = other.LastError();
    return false;
  }
  if (other.Seek(0, kEnd) < 0) {
    lastError_ = other.LastError();
    return false;
  }
  return CopyData(otherName, &other);
}

int64_t tFile::Seek(int64_t distance, uint32_t method) {
  if (fd_ < 0) {
    lastError_ = kErrorInvalidHandle;
    return -1;
  }
  if (method > kEnd) {
    lastError_ = kErrorInvalidParameter;
    return -1;
  }
  if (!DropReadAhead()) return -1;
  const int whence = method == kBegin ? SEEK_SET : (method == kCurrent ? SEEK_CUR : SEEK_END);
  off_t position = lseek(fd_, static_cast<off_t>(distance), whence);
  if (position < 0) {
    SetSystemError();
    return -1;
  }
  lastError_ = 0;
  return static_cast<int64_t>(position);
}

bool tFile::DropReadAhead() {
  const std::size_t unread = ahead_.size() - aheadAt_;
  ahead_.clear();
  aheadAt_ = 0;
  if (unread == 0) return true;
  if (lseek(fd_, -static_cast<off_t>(unread), SEEK_CUR) >= 0) return true;
  SetSystemError();
  return false;
}

uint32_t tFile::Read(void* buffer, uint32_t n) {
  if (fd_ < 0) return 0;
  uint32_t total = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  lastError_ = 0;
  while (readAhead_ && total < n) {
    if (aheadAt_ == ahead_.size()) {
      if (n - total >= kReadAheadBytes) break;  // a large read goes to the file directly
      ahead_.resize(kReadAheadBytes);
      aheadAt_ = 0;
      const ssize_t got = read(fd_, ahead_.data(), ahead_.size());
      ahead_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
      if (got < 0) {
        if (errno == EINTR) continue;
        SetSystemError();
        return total;
      }
      if (got == 0) return total;
    }
    const uint32_t taken = static_cast<uint32_t>(std::min<std::size_t>(n - total, ahead_.size() - aheadAt_));
    std::memcpy(bytes + total, ahead_.data() + aheadAt_, taken);
    aheadAt_ += taken;
    total += taken;
  }
  while (total < n) {
    ssize_t got = read(fd_, bytes + total, n - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      SetSystemError();
      break;
    }
    if (got == 0) break;
    total += static_cast<uint32_t>(got);
  }
  return total;
}

bool tFile::Write(const void* buffer, uint32_t n) {
  if (fd_ < 0) {
    lastError_ = kErrorInvalidHandle;
    return false;
  }
  if (!DropReadAhead()) return false;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < n) {
    ssize_t wrote = write(fd_, bytes + done, n - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      SetSystemError();
      return false;
    }
    done += static_cast<uint32_t>(wrote);
  }
  lastError_ = 0;
  return true;
}

int64_t tFile::GetSize(uint32_t* high) {
  if (fd_ < 0) return -1;
  struct stat info;
  if (fstat(fd_, &info) != 0) {
    SetSystemError();
    return -1;
  }
  const auto size = static_cast<uint64_t>(info.st_size);
  if (high) *high = static_cast<uint32_t>(size >> 32);
  return static_cast<int64_t>(size);
}

uint32_t tFile::GetAttributes() const {
  tFileStatus status;
  if (name_.IsEmpty() || !file_status(name_.Str(), status)) return 0xFFFFFFFFu;
  return status.attributes;
}

bool tFile::SetAttributes(uint32_t attributes, bool add) {
  if (add) {
    const uint32_t current = GetAttributes();
    if (current == 0xFFFFFFFFu) {
      lastError_ = kErrorFileNotFound;
      return false;
    }
    attributes |= current;
  }
  if (!set_read_only(name_.Str(), (attributes & kAttrReadOnly) != 0)) {
    SetSystemError();
    return false;
  }
  lastError_ = 0;
  return true;
}

bool tFile::LastWriteTime(timespec& written) const {
  if (fd_ >= 0) {
    struct stat info;
    if (fstat(fd_, &info) != 0) return false;
    written = info.st_mtim;
    return true;
  }
  tFileStatus status;
  if (name_.IsEmpty() || !file_status(name_.Str(), status)) return false;
  written = status.writeTime;
  return true;
}

bool tFile::GetDosDateTime(uint16_t& dosTime, uint16_t& dosDate) {
  timespec written{};
  return LastWriteTime(written) && dos_date_time(written, dosDate, dosTime);
}

bool tFile::GetWriteTime(tSystemTime& localTime) {
  timespec written{};
  if (!LastWriteTime(written)) return false;
  std::tm local{};
  time_t seconds = written.tv_sec;
  if (!localtime_r(&seconds, &local)) return false;
  localTime.year = static_cast<uint16_t>(local.tm_year + 1900);
  localTime.month = static_cast<uint16_t>(local.tm_mon + 1);
  localTime.dayOfWeek = static_cast<uint16_t>(local.tm_wday);
  localTime.day = static_cast<uint16_t>(local.tm_mday);
  localTime.hour = static_cast<uint16_t>(local.tm_hour);
  localTime.minute = static_cast<uint16_t>(local.tm_min);
  localTime.second = static_cast<uint16_t>(local.tm_sec);
  localTime.milliseconds = static_cast<uint16_t>(written.tv_nsec / 1000000);
  return true;
}

bool tFile::ReadTyped(uint8_t* bytes, uint32_t size) {
  uint8_t buffer[8];
  const uint32_t got = Read(buffer, size);
  std::memcpy(bytes, buffer, got);
  if (got != size) {
    lastError_ = kTypedError;
    return false;
  }
  return true;
}

bool tFile::WriteTyped(const uint8_t* bytes, uint32_t size) {
  if (!Write(bytes, size)) {
    lastError_ = kTypedError;
    return false;
  }
  return true;
}

bool tFile::ReadBool(bool& value) {
  uint8_t bytes[2] = {0, 0};
  if (!ReadTyped(bytes, 2)) return false;
  value = bytes[0] != 0;
  return true;
}

bool tFile::ReadChar(char& value) {
  return read_integer(value, [this](uint8_t* b, uint32_t n) { return ReadTyped(b, n); });
}
bool tFile::ReadShort(int16_t& value) {
  return read_integer(value, [this](uint8_t* b, uint32_t n) { return ReadTyped(b, n); });
}
bool tFile::ReadUShort(uint16_t& value) {
  return read_integer(value, [this](uint8_t* b, uint32_t n) { return ReadTyped(b, n); });
}
bool tFile::ReadInt(int32_t& value) {
  return read_integer(value, [this](uint8_t* b, uint32_t n) { return ReadTyped(b, n); });
}
bool tFile::ReadLong(int32_t& value) {
  return ReadInt(value);
}
bool tFile::ReadULong(uint32_t& value) {
  return read_integer(value, [this](uint8_t* b, uint32_t n) { return ReadTyped(b, n); });
}
bool tFile::ReadFloat(float& value) {
  uint32_t raw = std::bit_cast<uint32_t>(value);
  const bool ok = ReadULong(raw);
  value = std::bit_cast<float>(raw);
  return ok;
}

// Mended: a string cut short by the end of the file is a failed read that leaves the string
// alone, not a success with a partial text.
bool tFile::ReadString(tString& value) {
  uint16_t length = 0;
  if (!ReadUShort(length)) return false;
  // Check the length against what is left before making room, so a damaged length fails early.
  const int64_t position = Seek(0, kCurrent);
  const int64_t size = GetSize();
  if (position < 0 || size < 0 || size - position < static_cast<int64_t>(length) + 1) {
    if (position >= 0 && size >= 0) Seek(0, kEnd);  // consume what was there, as a short read does
    lastError_ = kTypedError;
    return false;
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  if (Read(text.data(), static_cast<uint32_t>(text.size())) != text.size()) {
    lastError_ = kTypedError;
    return false;
  }
  text.resize(length);
  text.resize(std::strlen(text.c_str()));  // the text ends at its first NUL, as a C string does
  if (!utf8_valid(text)) text = windows1252_to_utf8(text);
  value = tStr(text.c_str());
  return true;
}

bool tFile::WriteBool(const bool& value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value ? 1 : 0), 0};
  return Write(bytes, 2);
}

bool tFile::WriteChar(const char& value) {
  const uint8_t byte = static_cast<uint8_t>(value);
  return WriteTyped(&byte, 1);
}

bool tFile::WriteShort(const int16_t& value) {
  uint8_t bytes[2];
  to_le(value, bytes);
  return WriteTyped(bytes, 2);
}

bool tFile::WriteUShort(const uint16_t& value) {
  uint8_t bytes[2];
  to_le(value, bytes);
  return WriteTyped(bytes, 2);
}

bool tFile::WriteInt(const int32_t& value) {
  uint8_t bytes[4];
  to_le(value, bytes);
  return WriteTyped(bytes, 4);
}

bool tFile::WriteLong(const int32_t& value) {
  return WriteInt(value);
}

bool tFile::WriteULong(const uint32_t& value) {
  uint8_t bytes[4];
  to_le(value, bytes);
  return WriteTyped(bytes, 4);
}

bool tFile::WriteFloat(const float& value) {
  return WriteULong(std::bit_cast<uint32_t>(value));
}

bool tFile::WriteString(const tStr& value) {
  const std::size_t length = std::strlen(value.Str());
  // A longer text would wrap the 16-bit length and leave the file unreadable.
  if (length > kMaxStringLength) {
    lastError_ = kTypedError;
    return false;
  }
  std::vector<uint8_t> bytes(2 + length + 1);
  to_le(static_cast<uint16_t>(length), bytes.data());
  std::memcpy(bytes.data() + 2, value.Str(), length + 1);
  return WriteTyped(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

namespace {

// Copies all of source, from its start, to the end of target.
bool copy_whole(tFile& source, tFile& target) {
  if (source.Seek(0, tFile::kBegin) < 0) return false;
  std::vector<uint8_t> block(kBlockSize);
  for (;;) {
    const uint32_t got = source.Read(block.data(), kBlockSize);
    if (source.LastError() != 0) return false;
    if (got == 0) return true;
    if (!target.Write(block.data(), got)) return false;
  }
}

// The streaming state of a marked-block replacement.
struct tBlockReplacer {
  tFile& source;  // the new block
  tFile& out;     // the new file under its temporary name
  std::string_view begin;
  std::string_view end;
  bool inside = false;  // between a begin marker and the line that ends the block
  bool found = false;   // a begin marker was met
  std::string tail;     // the last two bytes written, for the line-break test

  bool Emit(std::string_view text) {
    if (text.empty()) return true;
    tail.append(text.size() >= 2 ? text.substr(text.size() - 2) : text);
    if (tail.size() > 2) tail.erase(0, tail.size() - 2);
    return out.Write(text.data(), static_cast<uint32_t>(text.size()));
  }

  bool EmitSource() {
    if (!copy_whole(source, out)) return false;
    // The tail now ends with the source's last bytes; read them back from the output.
    const int64_t size = out.GetSize();
    tail.clear();
    if (size > 0) {
      char last[2];
      const int64_t from = size >= 2 ? size - 2 : 0;
      if (out.Seek(from, tFile::kBegin) < 0) return false;
      const uint32_t got = out.Read(last, static_cast<uint32_t>(size - from));
      tail.assign(last, got);
      if (out.Seek(0, tFile::kEnd) < 0) return false;
    }
    return true;
  }

  // One piece of the old file that ends with a complete line (or at the end of the file).
  bool Process(std::string_view part) {
    std::size_t at = 0;
    while (at < part.size()) {
      if (!inside) {
        const std::size_t b = part.find(begin, at);
        if (b == std::string_view::npos) return Emit(part.substr(at));
        if (!Emit(part.substr(at, b - at)) || !EmitSource()) return false;
        found = true;
        inside = true;
        at = b + begin.size();
      } else {
        const std::size_t e = part.find(end, at);
        if (e == std::string_view::npos) return true;  // the old block goes on
        at = e + end.size();
        if (end.back() == '\n' || end.back() == '\r') {
          if (at < part.size() && part[at] == '\n') ++at;
        } else {
          // Mended: what follows the end marker on its line used to be dropped with the old
          // block; it is the user's text and stays. Only a rest of blanks and the line break go,
          // since the new block brings its own.
          const std::size_t lineFeed = part.find('\n', at);
          const std::size_t lineEnd = lineFeed == std::string_view::npos ? part.size() : lineFeed + 1;
          if (part.substr(at, lineEnd - at).find_first_not_of(" \t\r\n") == std::string_view::npos)
            at = lineEnd;
        }
        inside = false;
      }
    }
    return true;
  }
};

bool is_blank(const tStr& text) {
  for (const char* c = text.Str(); *c; ++c) {
    if (*c != ' ' && *c != '\t') return false;
  }
  return true;
}

}  // namespace

bool tFile::ReplaceMarkedBlock(const tStr& otherName, const tStr& beginMarker, const tStr& endMarker,
                               bool addLineBreak) {
  if (name_.IsEmpty() || is_blank(beginMarker) || is_blank(endMarker)) return false;
  Close();
  // The new content goes to a file of its own; the old file is renamed to the backup only when
  // the new one is complete, so a failure anywhere leaves the file as it was.
  const std::string original = resolve_path(name_.Str());
  tFileName backupName;
  backupName.MakePath(name_.GetPath(), name_.GetName(), ".bak");
  tFile source(otherName);
  tFile old(name_);
  if (!source.Open(kRead | kShareRead)) {
    lastError_ = source.LastError();
    return false;
  }
  if (!old.Open(kRead | kShareRead)) {
    lastError_ = old.LastError();
    return false;
  }
  std::string tempPath;
  if (!create_unique_file(name_.GetPath().Str(), tempPath)) {
    SetSystemError();
    return false;
  }
  struct stat originalInfo;
  if (stat(original.c_str(), &originalInfo) == 0) chmod(tempPath.c_str(), originalInfo.st_mode & 07777);
  tFile out(tStr(tempPath.c_str()));
  if (!out.Open(kRead | kWrite | kShareRead | kShareWrite)) {
    lastError_ = out.LastError();
    delete_file(tempPath);
    return false;
  }

  tBlockReplacer replacer{source, out, beginMarker.Str(), endMarker.Str(), false, false, {}};
  bool ok = true;
  int64_t oldSize = 0;
  std::string pending;  // read but not yet processed: a line not yet complete
  std::vector<char> block(kBlockSize);
  for (;;) {
    const uint32_t got = old.Read(block.data(), kBlockSize);
    if (old.LastError() != 0) {
      ok = false;
      break;
    }
    oldSize += got;
    pending.append(block.data(), got);
    const bool atEnd = got < kBlockSize;
    std::size_t processed = pending.size();
    if (!atEnd) {
      // Lines of any length: a block without a line feed waits for more.
      const std::size_t lastLineFeed = pending.rfind('\n');
      if (lastLineFeed == std::string::npos) continue;
      processed = lastLineFeed + 1;
    }
    if (!replacer.Process(std::string_view(pending).substr(0, processed))) {
      ok = false;
      break;
    }
    pending.erase(0, processed);
    if (atEnd) break;
  }
  // Mended: a begin marker whose end marker never comes fails, where it used to drop the rest
  // of the file.
  bool unended = false;
  if (ok && replacer.inside) {
    ok = false;
    unended = true;
  }
  if (ok && !replacer.found) {
    if (addLineBreak && oldSize > 1 && replacer.tail != "\r\n") ok = replacer.Emit("\r\n");
    ok = ok && replacer.EmitSource();
  }
  uint32_t error = 0;
  if (unended)
    error = kErrorReadFault;
  else if (!ok)
    error = out.LastError() ? out.LastError() : (old.LastError() ? old.LastError() : kErrorWriteFault);
  source.Close();
  old.Close();
  if (!out.Close() && ok) {
    ok = false;
    error = out.LastError();
  }
  if (!ok) {
    out.Delete();
    lastError_ = error;
    return false;
  }
  tFile backup(backupName);
  if (tFileName(backupName).Exists() && !backup.Delete()) {
    out.Delete();
    lastError_ = backup.LastError();
    return false;
  }
  if (!move_file(original, backupName.Str())) {
    SetSystemError();
    out.Delete();
    return false;
  }
  if (!move_file(tempPath, original)) {
    SetSystemError();
    move_file(backupName.Str(), original);
    out.Delete();
    return false;
  }
  lastError_ = 0;
  return true;
}
