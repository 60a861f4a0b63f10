#pragma once
// The engine's index files: tags that order a table's records by a key expression.
//
// An index file holds one or more tags. The production index of a table is the file
// "<table>.CDX"; its inner format is the engine's own (see index_format.h). The whole file is
// loaded into memory on open and written back (beside, then swapped in) on Flush and Close.
//
// Keys and order
// - A character tag keeps the key expression's result padded with blanks or cut to the
//   expression's fixed result length. A numeric or date tag keeps the 64-bit float result encoded
//   in 8 bytes so that their unsigned byte order is the numeric order. A logical result is kept as
//   one byte, "T" or "F".
// - Entries order by the unsigned bytes of the key, then by record number; a descending tag
//   reverses the key order (record numbers still ascend among equal keys).
// - Every record is in a tag, records marked deleted included; only the tag's filter expression
//   leaves records out.
// - A unique tag keeps one entry per key: inserting a second one is refused with kXbUnique.
//
// Errors are the engine's codes (error_code.h): 0 for success, positive results (kXbAfter,
// kXbEof, kXbBof, kXbEntry, kXbUnique), negative failures. Nothing here throws.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/error_code.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/index_keys.h"

// A tag definition, as handed to index creation (and as a tag reports itself).
struct tXbTagInfo {
  std::string name;        // 1 to 64 bytes; looked up without regard to ASCII case
  std::string expression;  // key expression source
  std::string filter;      // filter expression source; empty: every record
  int16_t unique = 0;      // kXbUniqueContinue (25) or kXbUnique (20) for a unique tag, else 0
  int16_t descending = 0;  // 10 for a descending tag, else 0
};

enum class tXbKeyType : uint8_t { kCharacter = 'C', kNumeric = 'N', kDate = 'D', kLogical = 'L' };

// The records a tag is built from: a table hands itself to Reindex through this.
class tXbRecordSource {
 public:
  virtual ~tXbRecordSource() = default;
  // Number of records (1-based record numbers 1 .. RecordCount()).
  virtual uint32_t RecordCount() = 0;
  // The record with that number, valid until the next call; null on failure with error set.
  virtual const tXbExprRecord* ReadRecord(uint32_t recordNumber, int32_t& error) = 0;
};

class tXbIndexFile;

// One tag of an index file: its definition, compiled expressions and ordered keys.
// Owned by its tXbIndexFile. Invariant: the key store holds exactly one entry per record whose
// filter holds (one per key in a unique tag), each entry KeyLength() bytes long.
class tXbTag {
 public:
  tXbTag(const tXbTag&) = delete;
  tXbTag& operator=(const tXbTag&) = delete;

  const std::string& Name() const { return info_.name; }
  const std::string& Expression() const { return info_.expression; }
  const std::string& Filter() const { return info_.filter; }
  int16_t UniqueCode() const { return info_.unique; }
  int16_t DescendingCode() const { return info_.descending; }
  bool IsUnique() const { return info_.unique != 0; }
  bool IsDescending() const { return info_.descending != 0; }
  const tXbTagInfo& Info() const { return info_; }
  tXbKeyType KeyType() const { return keyType_; }
  uint32_t KeyLength() const { return keys_.KeyLength(); }
  uint32_t KeyCount() const { return keys_.Count(); }
  tXbIndexFile& File() const { return *file_; }
  const tXbExpr* KeyExpr() const { return keyExpr_.get(); }
  const tXbExpr* FilterExpr() const { return filterExpr_.get(); }

  // The key of a record as this tag stores it, and whether the tag's filter takes the record.
  // 0, or an expression error code.
  int32_t ComputeKey(const tXbExprRecord& record, std::string& key, bool& included) const;

  // Key-level edits (the record-level ones of tXbIndexFile keep every tag of the file in step).
  // InsertKey: 0, kXbUnique when a unique tag already holds the key, kXbErrParameter for a key of
  // the wrong length or record number 0. RemoveKey: 0, or kXbEntry when the entry is absent.
  int32_t InsertKey(std::string_view key, uint32_t recordNumber);
  int32_t RemoveKey(std::string_view key, uint32_t recordNumber);
  bool HasKey(std::string_view key) const;

  // Rebuilds the tag from every record of the source. A unique tag keeps the first record of each
  // key. 0, or the first error (the tag is then left as it was).
  int32_t Build(tXbRecordSource& source);

  // The store of this tag (for cursors and the file writer).
  const tXbKeyStore& Keys() const { return keys_; }

 private:
  friend class tXbIndexFile;
  tXbTag(tXbIndexFile& file, tXbTagInfo info);
  // Compiles the expressions against the fields and fixes the key type and length.
  int32_t Bind(const std::vector<tXbExprField>& fields, int codePage);
  void MarkChanged();

  tXbIndexFile* file_;
  tXbTagInfo info_;
  tXbKeyType keyType_ = tXbKeyType::kCharacter;
  std::unique_ptr<tXbExpr> keyExpr_;
  std::unique_ptr<tXbExpr> filterExpr_;  // null without a filter
  tXbKeyStore keys_;
  mutable tXbValue value_;       // reused by ComputeKey
  mutable std::string scratch_;  // reused for stored keys and entries
};

// A position in one tag's order. Owned by whoever moves it (the table keeps one for the selected
// tag); it must not outlive its tag. It survives edits of the tag: on the next call it finds its
// (key, record) entry again, or the place where that entry was when it has been removed (then Next
// gives the entry after that place, Prev the one before it).
// States: on an entry, before the first (after Prev from the first), past the end.
class tXbTagCursor {
 public:
  explicit tXbTagCursor(const tXbTag& tag);

  const tXbTag& Tag() const { return *tag_; }

  // 0 on the first/last entry, kXbEof when the tag is empty.
  int32_t First();
  int32_t Last();
  // 0 on the next entry; kXbEof past the end. From before the first: the first entry.
  int32_t Next();
  // 0 on the previous entry; kXbBof before the first. From past the end: the last entry.
  int32_t Prev();
  // Moves count entries (negative: backwards). 0, kXbEof or kXbBof (then past the end or before
  // the first).
  int32_t Skip(int64_t count);

  // Positions on the entry (key, recordNumber): 0 when it is there; otherwise kXbEntry, positioned
  // where it would be (the next entry, or past the end).
  int32_t Go(std::string_view key, uint32_t recordNumber);

  // Soft prefix seek, in tag order: finds the first entry whose key is not before text when both
  // are compared over text's length (text longer than the key is cut to it). 0 when that key
  // begins with text, kXbAfter when positioned on a key that does not, kXbEof past the end.
  int32_t SeekText(std::string_view text);
  // Seek of a number in a numeric or date tag, over the whole key: 0, kXbAfter or kXbEof;
  // kXbErrParameter on a character or logical tag.
  int32_t SeekNumber(double value);

  bool IsOnEntry();
  bool IsEof();
  bool IsBof();
  // The current entry's record number, 0 when not on an entry.
  uint32_t RecordNumber();
  // The current entry's key (as ComputeKey gives it), empty when not on an entry.
  std::string_view Key();

  // Fraction 0 .. 1 of the current entry in the tag's order (0 for the first, 1 for the last and
  // past the end; 0 before the first); -1 for an empty tag.
  double Position();
  // Positions on the entry nearest to the fraction (clamped to 0 .. 1): 0, or kXbEof when the
  // tag is empty.
  int32_t SetPosition(double fraction);

 private:
  enum class tState : uint8_t { kBof, kOnEntry, kBetween, kEof };
  void Sync();
  void Settle(tXbKeyStore::tPos pos);
  void Load();

  const tXbTag* tag_;
  tState state_ = tState::kBof;
  tXbKeyStore::tPos pos_{};
  uint64_t stamp_ = 0;  // the tag's change stamp when pos_ was last valid
  std::string entry_;   // stored bytes of the current entry (key + record number)
  std::string key_;     // the current key as ComputeKey gives it
};

// An index file: its tags, loaded from and saved to one file.
// Owned by the table that opened or created it. Invariant: every tag is bound to the table's
// fields; Dirty() says whether memory holds changes the file lacks.
class tXbIndexFile {
 public:
  ~tXbIndexFile();
  tXbIndexFile(const tXbIndexFile&) = delete;
  tXbIndexFile& operator=(const tXbIndexFile&) = delete;

  // Opens and loads an index file. Null with error kXbErrOpen when the file is missing or cannot
  // be used: not in this format, damaged, truncated, or a tag that does not fit the fields. A file
  // that cannot be used is left as it is; the caller rebuilds it from the tag definitions.
  // kXbErrMemory when it does not fit in memory. Closing is Flush, then destroying the object
  // (the destructor flushes too, its error unseen).
  // codePage is the table's (0 = UTF-8): UPPER and LOWER in key expressions map within it.
  static std::unique_ptr<tXbIndexFile> Open(const std::string& path, const std::vector<tXbExprField>& fields,
                                            int32_t& error, int codePage = 0);

  // Creates an index file with empty tags and writes it. When the file exists it is replaced only
  // with replaceExisting (else error kXbNoCreate). Errors: an expression code, kXbErrCreate,
  // kXbErrParameter (no tags; a tag name empty, over 64 bytes or given twice; an expression over
  // 65535 bytes); kXbErrIndexFile for a character key longer than kXbMaxKeyLength.
  static std::unique_ptr<tXbIndexFile> Create(const std::string& path, const std::vector<tXbTagInfo>& tags,
                                              const std::vector<tXbExprField>& fields, bool replaceExisting,
                                              int32_t& error, int codePage = 0);

  const std::string& Path() const { return path_; }
  // The file name without folder and extension, as index files are named to the table layer.
  std::string Name() const;

  int32_t TagCount() const { return static_cast<int32_t>(tags_.size()); }
  tXbTag* TagAt(int32_t index) const;  // 0-based; null out of range
  tXbTag* TagByName(std::string_view name) const;
  // The tag after tag, the first for null; null after the last.
  tXbTag* NextTag(const tXbTag* tag) const;

  // Record-level edits over every tag, all or nothing: 0; kXbUnique (nothing changed) when a
  // unique tag holds the new key for another record; an expression error.
  int32_t InsertRecord(uint32_t recordNumber, const tXbExprRecord& record);
  int32_t UpdateRecord(uint32_t recordNumber, const tXbExprRecord& before, const tXbExprRecord& after);
  int32_t RemoveRecord(uint32_t recordNumber, const tXbExprRecord& record);

  // Rebuilds every tag from the source in one pass over the records: 0, or the first error (every
  // tag is then left as it was; kXbErrMemory when the keys do not fit in memory).
  int32_t Reindex(tXbRecordSource& source);

  bool Dirty() const { return dirty_; }
  // Writes the tags to the file when memory holds changes: 0 or kXbErrWrite (the file on disk is
  // then the previous complete one). A behind mark of the file goes once the file is written.
  int32_t Flush();

  // The behind mark: a file beside the index file (its path and ".BEHIND") that says the index
  // file on disk may lack changes its table's data file already has. A table sets it before it
  // lets its data file run ahead (a flush that keeps this file's changes in memory); writing the
  // index file removes it. Opening a file with the mark reports Behind(), and the table rebuilds
  // the file from its records rather than trust keys that may be stale. MarkBehind: 0 (also when
  // already set), or kXbErrWrite when the mark could not be made durable.
  int32_t MarkBehind();
  bool Behind() const { return behind_; }
  std::string BehindMarkPath() const { return path_ + ".BEHIND"; }

 private:
  friend class tXbTag;
  explicit tXbIndexFile(std::string path);
  static std::unique_ptr<tXbIndexFile> Load(const std::string& path, const std::vector<tXbExprField>& fields,
                                            int32_t& error, int codePage);
  int32_t Rebuild(tXbRecordSource& source);
  int32_t Save();

  std::string path_;
  std::vector<std::unique_ptr<tXbTag>> tags_;
  bool dirty_ = false;
  bool behind_ = false;  // the behind mark is on disk
  // Reused by the record-level edits, one slot per tag.
  std::vector<std::string> oldKeys_, newKeys_;
  std::vector<char> oldIncluded_, newIncluded_;
};

// The longest key a character tag takes.
inline constexpr uint32_t kXbMaxKeyLength = 1024;
