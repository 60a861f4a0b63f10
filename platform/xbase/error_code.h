#pragma once
// Codes of the xBase engine. Failures are negative and set the context's error word; the
// positive codes are results that operations return (positioning, locks, declined opens).

#include <cstdint>

enum tXbCode : int32_t {
  kXbOk = 0,

  // Results returned by operations.
  kXbAfter = 2,            // seek: positioned on the next greater key
  kXbEof = 3,              // past the end
  kXbBof = 4,              // before the beginning
  kXbEntry = 5,            // no such record or entry
  kXbUnique = 20,          // duplicate key in a unique tag
  kXbUniqueContinue = 25,  // duplicate key in a unique tag, operation went on
  kXbLocked = 50,          // held by another user
  kXbNoCreate = 60,        // declined to create
  kXbNoOpen = 70,          // declined to open
  kXbNoTag = 80,           // no tag

  // Filter callback answers.
  kXbFilterKeep = 30,
  kXbFilterSkip = 40,

  // Failures, reported in the context's error word.
  kXbErrClose = -10,
  kXbErrCreate = -20,
  kXbErrLock = -50,
  kXbErrOpen = -60,
  kXbErrRead = -70,
  kXbErrRemove = -80,
  kXbErrRename = -90,
  kXbErrUnlock = -110,
  kXbErrWrite = -120,
  kXbErrData = -200,  // the data file is damaged
  kXbErrFieldName = -210,
  kXbErrFieldType = -220,
  kXbErrRecordLength = -230,
  kXbErrMisc = -250,
  kXbErrEntry = -300,  // no such record or entry
  kXbErrIndexFile = -310,
  kXbErrTagName = -330,
  kXbErrUnique = -340,
  kXbErrExprFirst = -400,  // -400 .. -500 in steps of 10: errors in a key or filter expression
  kXbErrExprSyntax = -400,
  kXbErrExprLast = -500,
  kXbErrInfo = -910,
  kXbErrMemory = -920,
  kXbErrParameter = -930,
  kXbErrResult = -950,
};
