#pragma once
// An open table: its data file, memo file and index files, its fields and current record.
//
// Files of a table "NAME": NAME.DBF (data, dbf_file.h), NAME.FPT (memos, memo_file.h) when a
// field is a memo, NAME.CDX (the production index, index.h); further index files by name.
//
// Results: 0 for success; positive results (kXbAfter 2, kXbEof 3, kXbBof 4, kXbEntry 5,
// kXbUnique 20, kXbLocked 50) say where a movement ended or why a write was refused; negative
// codes are failures and are also set in the context's error word.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xbase/dbf_file.h"
#include "platform/xbase/field.h"
#include "platform/xbase/index.h"
#include "platform/xbase/lock.h"
#include "platform/xbase/memo_file.h"

class tFileSwapPlan;
class tXbContext;
class tXbTable;

// A record image as expressions and index files see it: the stored bytes of one record, memo
// fields read as their texts (from the pending texts of the table's record buffer, or the memo
// file). Owned by the table; valid while the image it views is.
class tXbRecordView : public tXbExprRecord {
 public:
  tXbRecordView(const tXbTable& table, const char* image, const std::map<int32_t, std::string>* pendingMemos,
                int32_t recordNumber)
      : table_(&table), image_(image), pendingMemos_(pendingMemos), recordNumber_(recordNumber) {}

  std::string_view FieldBytes(int32_t fieldIndex) const override;
  bool IsDeleted() const override { return image_[0] == '*'; }
  int32_t RecordNumber() const override { return recordNumber_; }

 private:
  const tXbTable* table_;
  const char* image_;
  const std::map<int32_t, std::string>* pendingMemos_;
  int32_t recordNumber_;
  mutable std::map<int32_t, std::string> memoCache_;
};

// One open table. Made and owned by its context (OpenTable, CreateTable, CloseTable).
// Invariants: the record buffer holds the current record (or a blank one at the end of file or
// while an append is being built); changes in it reach the data file and every open tag before
// the next movement, flush, append or close; the header on disk never counts more records than
// the file holds.
class tXbTable {
 public:
  ~tXbTable();
  tXbTable(const tXbTable&) = delete;
  tXbTable& operator=(const tXbTable&) = delete;

  tXbContext& Context() const { return *context_; }

  // The name the table bears inside the engine.
  const std::string& Alias() const { return alias_; }
  void SetAlias(std::string_view alias) { alias_ = std::string(alias); }

  // Files.
  const std::string& DataFileName() const { return dbf_->Path(); }
  std::string MemoFileName() const;  // "" without a memo file
  uint8_t CodePageMark() const { return dbf_->Header().codePageMark; }
  int32_t IndexFileCount() const { return static_cast<int32_t>(indexFiles_.size()); }
  tXbIndexFile* IndexFileAt(int32_t index) const;  // 0-based, in opening order
  // The open index file of that name (without folder and extension; case does not matter); an
  // empty name stands for the table's own name (the production index).
  tXbIndexFile* IndexFileByName(std::string_view name) const;
  // Opens an index file by name or path (".CDX" when no extension): null with the error word set.
  tXbIndexFile* OpenIndexFile(std::string_view name);
  int32_t CloseIndexFile(tXbIndexFile* file);
  // Creates an index file (an empty name: the production index) with the tags, builds them from
  // the records and keeps it open. Null with the error word set.
  tXbIndexFile* CreateIndexFile(std::string_view name, const std::vector<tXbTagInfo>& tags);

  // Fields (numbers are 1-based).
  int32_t FieldCount() const { return static_cast<int32_t>(fields_.size()); }
  tXbField* FieldByNumber(int32_t number);  // null (error kXbErrFieldName) when there is none
  tXbField* FieldByName(std::string_view name);
  int32_t FieldNumber(std::string_view name) const;  // 0 when there is none
  // The field by 0-based index, null out of range (sets no error).
  const tXbField* FieldAt(int32_t index) const {
    return index >= 0 && index < FieldCount() ? fields_[static_cast<std::size_t>(index)].get() : nullptr;
  }
  // The fields as expressions see them.
  std::vector<tXbExprField> ExprFields() const;
  // The code page key expressions case-map in: the header's (0 = UTF-8).
  int IndexCodePage() const;

  // Records.
  int32_t RecordCount() const { return dbf_->RecordCount(); }  // marked deleted included
  // The current record: 1 .. RecordCount(); RecordCount() + 1 past the end; 0 before any
  // movement.
  int32_t RecordNumber() const { return recordNumber_; }
  bool IsEof() const { return eof_; }
  bool IsBof() const { return bof_; }
  bool IsDeleted() const { return buffer_[0] == '*'; }
  int32_t MarkDeleted();
  int32_t Recall();

  // Movements in the current order (a tag's, or record order). Each first writes a changed
  // record; when that write is refused (kXbUnique) the change is dropped, the answer is
  // kXbUnique and the table stays where it was.
  int32_t Go(int32_t recordNumber);  // 0, or kXbEntry for a number that is not a record
  int32_t Top();                     // 0, or kXbEof when the order holds no record
  int32_t Bottom();
  int32_t Skip(int32_t count);  // 0, kXbEof (past the end) or kXbBof (stays on the first)
  // Soft seek in the current tag: 0 when the key found begins with the text, kXbAfter on the
  // next greater key, kXbEof past the end; kXbNoTag without a tag.
  int32_t SeekText(std::string_view key);
  int32_t SeekNumber(double key);
  // Fraction 0 .. 1 of the current record in the current order.
  double Position();
  // Moves to the record nearest the fraction: 0, or kXbEof for an empty order.
  int32_t SetPosition(double fraction);

  // Tags of every open index file, in file and tag order.
  tXbTag* TagByName(std::string_view name) const;
  tXbTag* NextTag(const tXbTag* tag) const;  // the first for null; null after the last
  void SelectTag(tXbTag* tag);               // null: record order
  tXbTag* SelectedTag() const { return selectedTag_; }
  // The key of the current record as tag stores it (the record buffer as it is now).
  int32_t TagKey(const tXbTag& tag, std::string& key) const;

  // Appending. AppendBlank adds a blank record and makes it current. StartAppend begins a new
  // record in the buffer (blank; BlankRecord blanks it again); Append adds it and makes it
  // current. A refused append (kXbUnique, a failure) adds nothing.
  int32_t AppendBlank();
  int32_t StartAppend();
  void BlankRecord();
  int32_t Append();
  bool IsAppending() const { return appending_; }

  // Maintenance. Pack and CompressMemo, Restructure build new files beside the old ones and
  // swap them in all at once (platform/os/file_swap.h); a failure leaves the old files as they
  // were, and a crash half way through the swap is completed by the next open.
  int32_t Pack();          // removes the records marked deleted; renumbers; rebuilds the tags
  int32_t CompressMemo();  // copies the memos in use to a compact memo file
  int32_t Reindex();       // rebuilds every tag of every open index file
  // The record buffer, data, memo and index files reach the files; inside the context's index
  // batch (context.h) changed index files wait in memory for the batch to end.
  int32_t Flush();
  // Reads the stored table end to end: the data file ends at its counted records (an end mark
  // allowed), every record's flag is ' ' or '*', and every memo it refers to reads. For a table
  // whose files must be whole before anything takes them over (a model's tables, say); the
  // current record is not moved. 0, kXbErrRead, or kXbErrData.
  int32_t Verify();
  // Rebuilds the table with the fields (and a production index of the tags): every field of the
  // same name is carried over by the new field's type, records marked deleted are dropped. Fields
  // reached before become invalid.
  int32_t Restructure(const std::vector<tXbFieldInfo>& fields, const std::vector<tXbTagInfo>& tags);

  // Locks over the whole table, between processes (lock.h). Lock tries as often as the context's
  // lock-attempts option says: 0, kXbLocked, or kXbErrLock. Once granted, what other processes
  // wrote is read again; when another process packed or restructured the table meanwhile, the
  // table's files are opened anew (fields reached before become invalid).
  int32_t Lock();
  int32_t Unlock();
  bool IsLocked() const { return lock_.Held(); }

  // The current record's image: RecordWidth() bytes, the deletion flag first. A caller that
  // writes into it says so with SetRecordChanged.
  int32_t RecordWidth() const { return static_cast<int32_t>(dbf_->RecordLength()); }
  char* RecordBuffer() { return buffer_.data(); }
  const char* RecordBuffer() const { return buffer_.data(); }
  void SetRecordChanged() { recordChanged_ = true; }

  // Changed flags: the data file was written since it was opened; the record buffer holds
  // changes not yet written.
  bool DataWritten() const { return dbf_->Written(); }
  bool RecordChanged() const { return recordChanged_; }

  // For fields: the current record's bytes and pending memo texts.
  bool HasCurrentRecord() const {
    return appending_ || (recordNumber_ >= 1 && recordNumber_ <= RecordCount());
  }
  int32_t ReadMemo(int32_t fieldIndex, const char* image, std::string& text) const;
  void SetPendingMemo(int32_t fieldIndex, std::string text);
  const std::string* PendingMemo(int32_t fieldIndex) const;
  const tXbMemoFile* MemoFile() const { return memo_ ? memo_.get() : nullptr; }

 private:
  friend class tXbContext;
  // Flush with or without the index files; a flush without them that left changed index files
  // in memory marks the table for the end of the batch.
  int32_t FlushFiles(bool withIndexFiles);
  bool IndexFlushDeferred() const { return indexFlushDeferred_; }
  int32_t FlushIndexFiles();  // the changed index files, written now whatever the batch
  friend struct tXbFilter;
  friend class tXbRecordSourceOfTable;
  explicit tXbTable(tXbContext& context);

  int32_t OpenFiles(const std::string& dataPath, bool withProductionIndex);
  int32_t CreateFiles(const std::string& dataPath, const std::vector<tXbFieldInfo>& fields,
                      const std::vector<tXbTagInfo>& tags);
  int32_t CloseFiles();
  void BuildFields();
  void ResetRecordState();  // no current record, a blank buffer

  // The record buffer is written (0), refused (kXbUnique, changes dropped) or failed.
  int32_t WriteRecord();
  void DropChanges();
  int32_t Load(int32_t recordNumber);
  void SetEof();
  void SetBof();
  // Positions the cursor of the selected tag on the current record's entry.
  int32_t SyncCursor();
  int32_t LoadFromCursor(int32_t answer);
  int32_t SkipInTag(int32_t count);
  int32_t Fail(int32_t code) const;
  std::string ProductionIndexPath() const;
  int32_t ReindexFile(tXbIndexFile& file);
  int32_t ReindexAll();
  std::string ResolveIndexPath(std::string_view name) const;
  int32_t AdoptIndexFile(std::unique_ptr<tXbIndexFile> file, bool checkCount);
  int32_t RefreshIndexFiles();
  bool DataFileReplaced() const;
  int32_t ReopenFiles();
  // Swaps in the planned files, the replacement becoming the data file (the lock, when held,
  // passes over to it without a gap). kXbErrRename when the swap did not happen or is left to
  // the next open to complete; the old files stay open then.
  int32_t SwapInFiles(std::unique_ptr<tXbDbfFile>& replacement, const tFileSwapPlan& plan);

  tXbContext* context_;
  bool indexFlushDeferred_ = false;  // a flush inside an index batch left index files unwritten
  std::string alias_;
  std::unique_ptr<tXbDbfFile> dbf_;  // never null
  std::unique_ptr<tXbMemoFile> memo_;
  std::vector<std::unique_ptr<tXbIndexFile>> indexFiles_;
  std::vector<std::string> indexStamps_;  // per index file: what the file on disk was when last seen
  std::vector<std::unique_ptr<tXbField>> fields_;
  // Field names compared the way FieldNumber takes them: letters case aside, trailing blanks
  // ignored. Transparent, so that a look-up by a caller's text folds nothing into a new string.
  struct tFieldNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
  };
  struct tFieldNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  std::unordered_map<std::string, int32_t, tFieldNameHash, tFieldNameEqual> fieldNumbers_;  // name -> number
  tXbTableLock lock_;

  std::vector<char> buffer_;                     // the current record as it is now
  std::vector<char> stored_;                     // the current record as the files have it
  std::map<int32_t, std::string> pendingMemos_;  // memo texts assigned since the record was loaded
  int32_t recordNumber_ = 0;
  bool eof_ = false;
  bool bof_ = false;
  bool recordChanged_ = false;
  bool appending_ = false;

  tXbTag* selectedTag_ = nullptr;
  std::unique_ptr<tXbTagCursor> cursor_;  // over selectedTag_
  bool cursorSynced_ = false;             // the cursor stands on the current record's entry
};
