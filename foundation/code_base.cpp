/*
 * Turns the engine's answers into the table layer's codes and holds the engine context that the
 * program shares. Init has to run before the context can be used; until then LastError answers
 * kDbOk and an index batch does nothing. One mapping serves the error word kept in the context,
 * another the return code of a single call, and MapCode consults the error word first.
 */
#include "foundation/code_base.h"

#include "platform/xbase/error_code.h"
#include "platform/xbase/table.h"  // tXbContext owns its tables: they must be complete here

namespace {

// The program's instance: constant-initialised, so every static initialiser may use it.
constinit tCodeBase program_code_base;

tDbErrorCode map_error_word(int32_t word) {
  switch (word) {
    case kXbOk:
      return kDbOk;
    case kXbErrClose:
      return kDbErrClose;
    case kXbErrCreate:
      return kDbErrCreate;
    case kXbErrLock:
      return kDbErrLock;
    case kXbErrOpen:
      return kDbErrOpen;
    case kXbErrRead:
      return kDbErrRead;
    case kXbErrRemove:
      return kDbErrRemove;
    case kXbErrRename:
      return kDbErrRename;
    case kXbErrMisc:
      return kDbErrMisc;
    case kXbErrUnlock:
      return kDbErrUnlock;
    case kXbErrWrite:
      return kDbErrWrite;
    case kXbErrData:
      return kDbErrData;
    case kXbErrFieldName:
      return kDbErrFieldName;
    case kXbErrFieldType:
      return kDbErrFieldType;
    case kXbErrRecordLength:
      return kDbErrRecordLength;
    case kXbErrEntry:
      return kDbErrEntry;
    case kXbErrIndexFile:
      return kDbErrIndexFile;
    case kXbErrTagName:
      return kDbErrTagName;
    case kXbErrUnique:
      return kDbErrUnique;
    case kXbErrInfo:
      return kDbErrInfo;
    case kXbErrMemory:
      return kDbErrMemory;
    case kXbErrParameter:
      return kDbErrParameter;
    case kXbErrResult:
      return kDbErrResult;
    default:
      break;
  }
  // -400, -410, ... -500 map in order onto the expression codes.
  if (word <= kXbErrExprFirst && word >= kXbErrExprLast && word % 10 == 0) {
    // The engine's words fall in steps of 10 while the layer's codes rise by 1: -430 gives 1120023
    // + 30 / 10 = 1120026, and -500 gives 1120033. A word between the steps, such as -435, ends as
    // kDbErrGeneral.
    return kDbErrExprFirst + (kXbErrExprFirst - word) / 10;
  }
  return kDbErrGeneral;
}

tDbErrorCode map_return_code(int32_t code) {
  switch (code) {
    case kXbOk:
      return kDbOk;
    case kXbEof:
      return kDbErrEof;
    case kXbBof:
      return kDbErrBof;
    case kXbEntry:
      return kDbErrEntry;
    case kXbUnique:
    case kXbUniqueContinue:
      return kDbErrUnique;
    case kXbLocked:
      return kDbErrLocked;
    case kXbNoCreate:
      return kDbErrCreate;
    case kXbNoOpen:
      return kDbErrOpen;
    case kXbNoTag:
      return kDbErrTagName;
    default:
      return kDbErrGeneral;
  }
}

}  // namespace

tCodeBase::~tCodeBase() = default;

tCodeBase* tCodeBase::Instance() {
  return &program_code_base;
}

bool tCodeBase::Init() {
  if (context_) return true;
  context_ = std::make_unique<tXbContext>();
  // The options the table layer relies on; it switches them per call and restores them.
  context_->openProductionIndex = true;
  context_->indexCreateOptions = 0;
  return true;
}

tDbErrorCode tCodeBase::LastError() const {
  return context_ ? map_error_word(context_->ErrorCode()) : kDbOk;
}

tDbErrorCode tCodeBase::MapCode(int32_t code) const {
  // A set error word wins over the return code: with kXbErrWrite pending, even kXbOk comes back as
  // kDbErrWrite.
  if (context_ && context_->ErrorCode() != 0) return LastError();
  return map_return_code(code);
}

// The context is fetched once and kept, so the begin and the end reach the same object. A batch
// built before Init holds null and stays without effect even if Init runs during its life.
tIndexBatch::tIndexBatch() : context_(tCodeBase::Instance()->Context()) {
  if (context_ != nullptr) context_->BeginIndexBatch();
}

tIndexBatch::~tIndexBatch() {
  if (context_ != nullptr) context_->EndIndexBatch();
}
