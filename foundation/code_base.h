#pragma once
// tCodeBase: the program's one context of the xBase engine, and the mapping of the engine's
// answers to the table layer's error codes.

#include <cstdint>
#include <memory>

#include "platform/xbase/context.h"

// The table layer's error codes; 0 means no error. Never shown to users.
using tDbErrorCode = int32_t;

enum : tDbErrorCode {
  kDbOk = 0,
  kDbErrGeneral = 1120001,
  kDbErrClose = 1120002,
  kDbErrCreate = 1120003,
  kDbErrLock = 1120006,
  kDbErrLocked = 1120007,
  kDbErrOpen = 1120008,
  kDbErrRead = 1120009,
  kDbErrRemove = 1120010,
  kDbErrRename = 1120011,
  kDbErrMisc = 1120012,
  kDbErrUnlock = 1120013,
  kDbErrWrite = 1120014,
  kDbErrData = 1120015,
  kDbErrFieldName = 1120016,
  kDbErrFieldType = 1120017,
  kDbErrRecordLength = 1120018,
  kDbErrEntry = 1120019,
  kDbErrIndexFile = 1120020,
  kDbErrTagName = 1120021,
  kDbErrUnique = 1120022,
  kDbErrExprFirst = 1120023,  // 1120023..1120033: errors in a key or filter expression
  kDbErrExprLast = 1120033,
  kDbErrInfo = 1120034,
  kDbErrMemory = 1120035,
  kDbErrParameter = 1120036,  // also a negative record number
  kDbErrResult = 1120037,
  kDbErrBof = 1120038,  // also an operation on a table that is not open
  kDbErrEof = 1120039,
};

// Holds the engine context for the whole program. The program's instance is a static object,
// constant-initialised so that it exists before any other static initialiser runs; it owns the
// context from Init until program exit. Not a tClassX; not copyable.
class tCodeBase {
 public:
  constexpr tCodeBase() = default;
  tCodeBase(const tCodeBase&) = delete;
  tCodeBase& operator=(const tCodeBase&) = delete;
  ~tCodeBase();

  // The program's one instance, through which the table layer reaches the context.
  static tCodeBase* Instance();

  // Creates the context and sets its options; a second call keeps the context already made
  // (tables opened through it stay valid). True.
  bool Init();
  tXbContext* Context() const { return context_.get(); }

  // The code for the engine's current error word (0 without a context or error).
  tDbErrorCode LastError() const;
  // LastError while the error word is set, else the code for an operation's return code.
  tDbErrorCode MapCode(int32_t code) const;

 private:
  std::unique_ptr<tXbContext> context_;
};

// Keeps the engine's index batch open while it lives (tXbContext::BeginIndexBatch): the tables'
// changed index files are written once, when the outermost batch ends, on every path out of the
// work it covers. A failure to write them leaves them changed in memory for the next flush or
// close (a commit then reports it).
class tIndexBatch {
 public:
  tIndexBatch();
  ~tIndexBatch();
  tIndexBatch(const tIndexBatch&) = delete;
  tIndexBatch& operator=(const tIndexBatch&) = delete;

 private:
  tXbContext* context_;  // the program's, null before Init
};
