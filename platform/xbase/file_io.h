#pragma once
// Low-level file access for the engine: whole-buffer positioned reads and writes on a descriptor,
// and the mapping of the program's file names onto this system's.

#include <cstdint>
#include <string>
#include <string_view>

// One open file descriptor, closed on destruction.
// Owned by the data, memo or index file object that opened it. Reads and writes are positioned
// (pread/pwrite) and complete or fail as a whole.
class tXbFile {
 public:
  tXbFile() = default;
  ~tXbFile() { Close(); }
  tXbFile(const tXbFile&) = delete;
  tXbFile& operator=(const tXbFile&) = delete;
  tXbFile(tXbFile&& other) noexcept;
  tXbFile& operator=(tXbFile&& other) noexcept;

  // Opens an existing file read-write, or read-only when writing is not permitted.
  bool Open(const std::string& path);
  // Creates (or truncates) a file read-write.
  bool Create(const std::string& path);
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  bool IsReadOnly() const { return readOnly_; }
  int Descriptor() const { return fd_; }
  const std::string& Path() const { return path_; }
  // Records the name the file bears after a rename.
  void SetPath(std::string path) { path_ = std::move(path); }

  // True when exactly size bytes were read at offset.
  bool ReadAt(uint64_t offset, void* buffer, std::size_t size) const;
  // True when all bytes were written at offset.
  bool WriteAt(uint64_t offset, const void* buffer, std::size_t size);
  // The file's size, or -1 on failure.
  int64_t Size() const;
  bool Truncate(uint64_t size);
  bool Sync();

 private:
  int fd_ = -1;
  bool readOnly_ = false;
  std::string path_;
};

// The native form of a file name as the program writes it (the platform file layer's
// resolve_path): "\" and "/" alike, a leading drive prefix dropped, each component that does not
// exist as written looked up without regard to case; a name with no match is kept as written, so
// the result also names a file still to be created.
std::string xb_native_path(std::string_view name);

// The name with its extension replaced (or added): "A/B.DBF" + ".CDX" gives "A/B.CDX". The
// result is then looked up as xb_native_path does.
std::string xb_sibling_path(const std::string& path, std::string_view extension);

// The file name's extension-less last component ("A/B.DBF" gives "B").
std::string xb_base_name(std::string_view path);

bool xb_file_exists(const std::string& path);
bool xb_remove_file(const std::string& path);
// Renames over an existing target, atomically on the same file system.
bool xb_rename_file(const std::string& from, const std::string& to);

// The journal of an unfinished swap of a table's files (platform/os/file_swap.h), beside its
// data file: "A/B.DBF" gives "A/B.DBF.jn~". Opening the table completes such a swap first.
std::string xb_swap_journal_path(const std::string& dataPath);
