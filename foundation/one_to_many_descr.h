#pragma once
// t1toManyDescr: a clone of a table descriptor restricted to the child records of one parent key,
// or to a range of tag keys.

#include <cstdint>
#include <string>

#include "foundation/table_descr.h"

// The children of one parent: the records whose key field holds the key text (key mode), or
// whose key in the current tag lies between the lower and the upper text (range mode). The tag
// orders the table by the key field first, so children lie together; First and Last seek, Skip
// stops at the first record outside the key. Count stays the whole table's. Append writes the
// key text into the key field. UseBaseFilter leaves key mode, UseKeyFilter returns to it.
// Invariant: key mode exactly while the active filter is the own key filter block.
class t1toManyDescr : public tTableDescr {
 public:
  static constexpr int32_t kClassId = 1120008;

  // Key: the number in decimal, right-aligned with blanks to the key field's width.
  t1toManyDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField, int32_t parentKey);
  // Key: the text as stored (padded by the caller).
  t1toManyDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField, const tStr& keyText);
  // Range of tag keys from lower to upper (upper includes every key that begins with it).
  t1toManyDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField, const tStr& lower,
                const tStr& upper);
  ~t1toManyDescr() override;
  int32_t ClassId() const override { return kClassId; }

  void SetKey(const tStr& tagName, int32_t keyField, const tStr& keyText);
  void UseKeyFilter();
  bool InKeyMode() const { return ActiveFilter() == &keyFilter_; }
  const std::string& KeyText() const { return key_; }
  int32_t KeyField() const { return keyField_; }  // 1-based, -1 when none

  int32_t First() override;
  int32_t Last() override;
  int32_t Skip(int32_t record, int32_t count) override;
  int32_t SeekText(const tStr& text) override;
  int32_t SeekTextEx(const tStr& text, bool& found) override;
  int32_t SeekNumber(double key) override;
  int32_t SeekNumberEx(double key, bool& found) override;
  int32_t Append() override;
  void HideDeleted(bool on) override;

 private:
  static int32_t parent_key_filter(void* data);

  int32_t keyField_ = -1;  // 1-based
  std::string key_;        // the parent key, or the lower bound
  std::string upper_;      // range mode only
  bool range_ = false;
  tXbFilter keyFilter_;
  int32_t outOfRange_ = kXbFilterSkip;  // 3 or 4 while Skip runs
};
