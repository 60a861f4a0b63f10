#pragma once
// The engine context: its error word and options, shared by every table opened through it.

#include <cstdint>

#include "platform/xbase/error_code.h"

class tXbContext {
public:
  tXbContext() = default;
  tXbContext(const tXbContext&) = delete;
  tXbContext& operator=(const tXbContext&) = delete;

  // The error word: set by a failing operation, cleared only by the caller.
  int32_t ErrorCode() const { return errorCode_; }
  void SetErrorCode(int32_t code) { errorCode_ = code; }
  void ClearError() { errorCode_ = 0; }

  // Options the program switches.
  bool openProductionIndex = true;  // opening a table opens its production index too
  int32_t lockAttempts = 1;         // tries per lock call (-1 = until granted)
  int32_t indexCreateOptions = 0;   // option word consulted by index creation

private:
  int32_t errorCode_ = 0;
};
