#pragma once
// File and folder operations on Windows-shaped paths (each path is resolved as path.h says).
// Functions report failure by their result and leave the cause in errno;
// win32_error_from_errno turns it into the code a Windows caller expects.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// Windows attribute bits, synthesised from the POSIX file status.
constexpr uint32_t kAttrReadOnly = 0x01;
constexpr uint32_t kAttrHidden = 0x02;  // names that start with "."
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;  // every file that is not a folder
constexpr uint32_t kAttrNormal = 0x80;   // only as input: no attribute

// Win32 error codes the file layer reports.
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorTooManyOpenFiles = 4;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorInvalidHandle = 6;
constexpr uint32_t kErrorNotEnoughMemory = 8;
constexpr uint32_t kErrorWriteFault = 29;
constexpr uint32_t kErrorReadFault = 30;
constexpr uint32_t kErrorSharingViolation = 32;
constexpr uint32_t kErrorHandleEof = 38;
constexpr uint32_t kErrorFileExists = 80;
constexpr uint32_t kErrorInvalidParameter = 87;
constexpr uint32_t kErrorDiskFull = 112;
constexpr uint32_t kErrorDirNotEmpty = 145;
constexpr uint32_t kErrorAlreadyExists = 183;
constexpr uint32_t kErrorFilenameTooLong = 206;

uint32_t win32_error_from_errno(int error);

struct tFileStatus {
  bool isDir = false;
  bool isLink = false;  // the name itself is a symbolic link
  uint64_t size = 0;
  timespec writeTime{};     // last modification
  uint32_t attributes = 0;  // kAttr... bits
};

// Status of the entry a path names (links followed); false when it does not exist.
bool file_status(std::string_view path, tFileStatus& status);
bool path_exists(std::string_view path);
bool is_directory(std::string_view path);
bool is_regular_file(std::string_view path);

// The Windows attribute word of an entry with this status and name.
uint32_t attributes_of(bool isDir, bool writable, std::string_view name);

// Only the read-only bit can be carried: set clears the write permissions, clear restores the
// owner's.
bool set_read_only(std::string_view path, bool readOnly);

// Copies a regular file's bytes, permission bits and access and modification times. With
// failIfExists an existing target is kept and the copy fails (EEXIST). The target is written
// under a temporary name in its folder and renamed into place, so a failed copy leaves an
// existing target as it was.
bool copy_file(std::string_view from, std::string_view to, bool failIfExists);

// Renames or moves an entry; fails when the target exists (a name that differs from the source's
// only in case is a rename of it, not an existing target). A file moved across file systems is
// copied (times kept) and the original removed.
bool move_file(std::string_view from, std::string_view to);

bool delete_file(std::string_view path);

// Creates a new empty file of a name no other file has, in the folder (empty: the current one),
// never through an existing name or link; its native path goes to path.
bool create_unique_file(std::string_view folder, std::string& path);
bool make_directory(std::string_view path);
bool remove_directory(std::string_view path);  // an empty folder

// Removes a folder and all it holds, depth first; symbolic links are removed, never followed.
// With keepReadOnly, read-only files stay (as Windows keeps them), and so do their folders.
// Continues past entries that cannot be removed; true when the folder is gone at the end.
bool remove_tree(std::string_view path, bool keepReadOnly);

bool set_current_directory(std::string_view path);
std::string current_directory();  // empty when it cannot be found

// A modification time as the local DOS date and time words; false when the time is out of the
// DOS range (1980-2107).
bool dos_date_time(const timespec& time, uint16_t& dosDate, uint16_t& dosTime);
