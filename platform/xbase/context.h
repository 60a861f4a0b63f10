#pragma once
// The engine context: its error word and options, shared by every table opened through it.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/xbase/dbf_file.h"
#include "platform/xbase/error_code.h"
#include "platform/xbase/index.h"

class tXbTable;

// Bits of the index-creation option word.
enum : int32_t {
  kXbCreateSafety = 0x01,  // creating a table or index file refuses to replace an existing file
};

// The context of the engine: the options the program switches, the error word failures set,
// and the tables opened through it. One per program; it owns its tables and closes those still
// open when it is destroyed. Single-threaded.
class tXbContext {
 public:
  tXbContext() = default;
  ~tXbContext();
  tXbContext(const tXbContext&) = delete;
  tXbContext& operator=(const tXbContext&) = delete;

  // The error word: set by a failing operation, cleared only by the caller.
  int32_t ErrorCode() const { return errorCode_; }
  void SetErrorCode(int32_t code) { errorCode_ = code; }
  void ClearError() { errorCode_ = 0; }
  // Sets the error word to a negative code (and leaves results >= 0 alone); returns code.
  int32_t Fail(int32_t code) {
    if (code < 0) {
      errorCode_ = code;
    }
    return code;
  }

  // Options the program switches.
  bool openProductionIndex = true;      // opening a table opens its production index too
  int32_t lockAttempts = 1;             // tries per lock call (-1 = until granted)
  int32_t indexCreateOptions = 0;       // option word consulted by index creation (kXbCreate... bits)
  int32_t lockRetryMilliseconds = 100;  // pause between two tries of one lock call

  // Opens the data file of that name (".DBF" when it has no extension), its memo file, and its
  // production index when the option says so and the file exists. An index file that cannot be
  // read is left closed, as if missing. Null with the error word set on failure.
  tXbTable* OpenTable(std::string_view fileName);
  // Creates the data file, a memo file when a memo field is among the fields, and the production
  // index with the tags (none for an empty list), and opens them. Null with the error word set.
  tXbTable* CreateTable(std::string_view fileName, const std::vector<tXbFieldInfo>& fields,
                        const std::vector<tXbTagInfo>& tags);
  // Writes what is pending and closes the table's files; the table is freed whatever the result.
  // 0 or the first failure (also set in the error word).
  int32_t CloseTable(tXbTable* table);

  tXbTable* TableByAlias(std::string_view alias) const;
  int32_t TableCount() const { return static_cast<int32_t>(tables_.size()); }

  // Index batches, for work that changes many records one flush at a time: while a batch is
  // open, a table's Flush writes its data and memo files but keeps changed index files in memory
  // (each file is written whole, so writing it at every flush costs the size of the file each
  // time). Ending the outermost batch completes those flushes: each table whose flush kept index
  // files back is flushed whole, its index files durably, as Flush does outside a batch. Whatever the batch,
  // closing or unlocking a table writes its index files, and a table opened on the files of an open table
  // first has that table's index files written. Batches nest. EndIndexBatch: 0, or the first failure (the
  // files that failed stay changed in memory, and the next flush or close writes them).
  void BeginIndexBatch() { ++indexBatches_; }
  int32_t EndIndexBatch();
  bool InIndexBatch() const { return indexBatches_ > 0; }

 private:
  int32_t errorCode_ = 0;
  int32_t indexBatches_ = 0;  // batches begun and not yet ended
  std::vector<std::unique_ptr<tXbTable>> tables_;
};
