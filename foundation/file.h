#pragma once
// The program's file class: a file held by name, opened with explicit access and sharing, read
// and written as raw bytes or as the typed binary encoding of the program's own files, copied,
// moved, deleted and stamped.
//
// Typed binary encoding (little-endian, nothing between values): bool 2 bytes (value byte, 0),
// char 1, short/unsigned short 2, int/long/unsigned long 4, float 4 (IEEE single), string
// = unsigned 16-bit length n, the n bytes, one NUL. Strings are written in UTF-8; a string read
// that is not valid UTF-8 is taken as Windows-1252 (files of older installations).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/date_time.h"
#include "foundation/file_name.h"
#include "platform/os/file_lock.h"

// Owner: whoever made it (stack objects and members are common). Invariants: fd_ is -1 exactly
// while the file is not open; lock_ is held only while the file is open without sharing;
// lastError_ is 0 after a successful operation.
//
// Sharing is carried by advisory locks: an open without sharing holds an exclusive lock and
// fails (kErrorSharingViolation) when someone else holds one; an open with sharing, a Create
// and a Delete fail while someone else holds the file without sharing. Opens with sharing take
// no lock of their own, so they do not keep a later open without sharing out.
class tFile : public tClassX {
 public:
  static constexpr int32_t kClassId = 1000003;

  // Open mode word: access in the two highest bits (neither = read), sharing in the two lowest.
  static constexpr uint32_t kRead = 0x80000000u;
  static constexpr uint32_t kWrite = 0x40000000u;
  static constexpr uint32_t kShareRead = 1;
  static constexpr uint32_t kShareWrite = 2;
  // Typed operations that find too few bytes or fail to write leave this in the last error.
  static constexpr uint32_t kTypedError = 1;

  // Seek methods (the Windows FILE_BEGIN, FILE_CURRENT, FILE_END).
  static constexpr uint32_t kBegin = 0;
  static constexpr uint32_t kCurrent = 1;
  static constexpr uint32_t kEnd = 2;
  // A file opened only for reading is read ahead in blocks of this size: the typed reads of the
  // program's own files ask for one to a few bytes at a time.
  static constexpr uint32_t kReadAheadBytes = 16 * 1024;

  tFile();
  explicit tFile(const tStr& name);
  tFile(const tFile&) = delete;
  tFile& operator=(const tFile&) = delete;
  ~tFile() override;
  int32_t ClassId() const override { return kClassId; }

  bool Open(uint32_t mode);
  bool OpenNamed(const tStr& name, uint32_t mode);
  // Deletes the file and creates it empty, for reading and writing, shared.
  bool Create();
  bool CreateNamed(const tStr& name);
  bool Close();

  bool Delete();
  // Renames or moves the file; fails when the target exists. The file stays open.
  bool Move(const tStr& newName);
  // Closes the file and copies it (times kept), replacing an existing target.
  bool CopyTo(const tStr& target);
  // Without a target file the same as CopyTo. With one, this file's bytes are appended at the
  // target's current position in blocks of 8192 bytes; this file is reopened with its kept mode
  // when it was open before, and the target is closed.
  bool CopyData(const tStr& targetName, tFile* target = nullptr);
  // Appends this file's bytes to the other file (created when missing).
  bool AppendTo(const tStr& otherName);
  // Replaces the block from each line holding the begin marker to the end of the line holding
  // the end marker by the other file's content (appends it when the begin marker is missing).
  // The old content is kept as "<name>.bak"; on any failure this file stays as it was.
  bool ReplaceMarkedBlock(const tStr& otherName, const tStr& beginMarker, const tStr& endMarker,
                          bool addLineBreak);

  // The new position, or -1 with the error.
  int64_t Seek(int64_t distance, uint32_t method);
  // The number of bytes read; 0 when the file is not open.
  uint32_t Read(void* buffer, uint32_t n);
  bool Write(const void* buffer, uint32_t n);
  // The size of the open file (its high 32 bits also through high), -1 when not open.
  int64_t GetSize(uint32_t* high = nullptr);
  // kAttr... bits of the named file, 0xFFFFFFFF when it cannot be found.
  uint32_t GetAttributes() const;
  // Only the read-only bit is carried by the file system; the others are accepted and dropped.
  bool SetAttributes(uint32_t attributes, bool add);
  bool GetDosDateTime(uint16_t& dosTime, uint16_t& dosDate);
  bool GetWriteTime(tSystemTime& localTime);

  bool ReadBool(bool& value);
  bool ReadChar(char& value);
  bool ReadShort(int16_t& value);
  bool ReadUShort(uint16_t& value);
  bool ReadInt(int32_t& value);
  bool ReadLong(int32_t& value);
  bool ReadULong(uint32_t& value);
  bool ReadFloat(float& value);
  // True only when the length, all n bytes and the NUL were read; the string is unchanged
  // otherwise.
  bool ReadString(tString& value);

  bool WriteBool(const bool& value);
  bool WriteChar(const char& value);
  bool WriteShort(const int16_t& value);
  bool WriteUShort(const uint16_t& value);
  bool WriteInt(const int32_t& value);
  bool WriteLong(const int32_t& value);
  bool WriteULong(const uint32_t& value);
  bool WriteFloat(const float& value);
  // False, writing nothing, for a text longer than 65535 bytes.
  bool WriteString(const tStr& value);

  const tFileName& Name() const { return name_; }
  void SetName(const tStr& name);
  bool IsOpen() const { return fd_ >= 0; }
  uint32_t LastError() const { return lastError_; }
  uint32_t Mode() const { return mode_; }

 private:
  bool OpenWith(uint32_t mode);  // opens by mode without keeping it
  // The last-write time of the open file, else of the named one; false when neither is there.
  bool LastWriteTime(timespec& written) const;
  bool ReadTyped(uint8_t* bytes, uint32_t size);
  bool WriteTyped(const uint8_t* bytes, uint32_t size);
  void SetSystemError();  // last error from errno
  // Moves the descriptor back over the read-ahead bytes not yet handed out and drops them.
  bool DropReadAhead();

  tFileName name_;
  int fd_ = -1;                 // the open descriptor
  uint32_t lastError_ = 0;      // Windows error code, kTypedError, or 0
  uint32_t mode_ = 0;           // mode of the last Open, for reopening
  tFileLock lock_;              // held while open without sharing
  bool readAhead_ = false;      // open for reading only
  std::vector<uint8_t> ahead_;  // read ahead; the descriptor stands after it
  std::size_t aheadAt_ = 0;     // the next byte of ahead_ to hand out
};
