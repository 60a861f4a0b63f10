#pragma once
// tOneLineDescr: a descriptor that presents exactly one record of a table, so that a browser
// made for a sequence of records shows (and edits) that one record alone.

#include <cstdint>

#include "foundation/descriptor.h"

// Holds one counted reference on the record descriptor from construction to destruction. Its
// one handle is the record number: Count is 1, First and Last give it, Skip and SkipBack stay on
// it only with step 0, GetItem answers the held record descriptor itself (not a new one: the
// caller's reference keeps it alive beside this one). Flush writes the record.
class tOneLineDescr : public tDescriptor {
 public:
  static constexpr int32_t kClassId = 1070030;

  tOneLineDescr(tDescriptor* record, int32_t recordNumber);
  ~tOneLineDescr() override;
  tOneLineDescr(const tOneLineDescr&) = delete;
  tOneLineDescr& operator=(const tOneLineDescr&) = delete;

  int32_t ClassId() const override { return kClassId; }
  int32_t Count() override { return 1; }
  int32_t Skip(int32_t handle, int32_t step) override;
  int32_t SkipBack(int32_t handle, int32_t step) override;
  int32_t First() override { return recordNumber_; }
  int32_t Last() override { return recordNumber_; }
  tTmpStr ItemText(int32_t handle) override;
  bool Flush() override;
  tDescriptor* GetItem(int32_t handle) override;

  tDescriptor* GetRecord() const { return record_; }
  int32_t GetRecordNumber() const { return recordNumber_; }

 private:
  tDescriptor* record_;  // counted reference; may be null
  int32_t recordNumber_;
};
