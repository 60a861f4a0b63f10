#pragma once
// The members of a model's indexes (table DDIBR): tIndexFieldDescr, one member row with its
// conversions, and tIndexFieldsDescr, the members of one index or the memberships of one field.

#include <cstdint>

#include "foundation/one_to_many_descr.h"
#include "foundation/record_descr.h"
#include "model/index_field.h"

class tDataModel;

// One DDIBR row; also the member record through which tIndexField loads and stores its
// conversions. Made by tIndexFieldsDescr::GetItem; the caller owns it. The model is held without
// a reference.
class tIndexFieldDescr : public tRecordDescr, public tIndexMemberRecord {
 public:
  static constexpr int32_t kClassId = 200020014;

  tIndexFieldDescr(tDataModel* model, int32_t record);
  ~tIndexFieldDescr() override;
  int32_t ClassId() const override { return kClassId; }

  int32_t GetIndexId();
  int32_t GetFieldId();
  int32_t GetNumber();
  int32_t GetFlags();
  bool HasFlag(int32_t bit);
  bool SetFlag(int32_t bit, bool on);
  // False when the column's switch is not "T"; numbers are written only when they read as numbers.
  bool GetStr(int32_t& length, int32_t& decimals);
  bool GetSubStr(int32_t& position, int32_t& length);
  bool GetBinToC(int32_t& size);
  bool GetLeft(int32_t& length);
  bool GetNvl(tString& expression);
  bool GetPadR(int32_t& length, tString& fill);
  tTmpStr GetObjAttr();

  // tIndexMemberRecord
  int32_t RecordNumber() override { return Record(); }
  tTmpStr ReadText(const char* column) override;
  int32_t ReadNumber(const char* column) override;
  bool WriteText(const char* column, const tStr& value) override;
  bool WriteNumber(const char* column, int32_t value) override;

 private:
  bool Switch(const char* column);
  bool Number(const char* column, int32_t& out);  // true when the column reads as a number

  tDataModel* model_;  // not counted
};

// The members of one index in NUMBER order (tag DDIBRIDX, key I_INDEX; identifier 0: all
// members in record order) or the memberships of one field (tag DDIBRFLD, key I_FIELD). Holds its
// model by counted reference. DeleteAt deletes a row without renumbering the others.
class tIndexFieldsDescr : public t1toManyDescr {
 public:
  static constexpr int32_t kClassId = 200020021;

  tIndexFieldsDescr(tDataModel* model, int32_t indexId);
  tIndexFieldsDescr(int32_t fieldId, tDataModel* model);
  ~tIndexFieldsDescr() override;
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t record) override;  // a new tIndexFieldDescr; null for 0 or less

  // A new member of the set's index for the field, numbered after the highest; its record
  // number, -1 when it could not be appended.
  int32_t AddMember(int32_t fieldId);

  int32_t GetIndexId() const { return indexId_; }

 private:
  int32_t indexId_ = 0;  // 0 for the memberships of a field and for all members
  tDataModel* model_;    // counted reference
};
