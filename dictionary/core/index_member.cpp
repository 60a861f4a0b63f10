/*
 * Wraps member rows of indexes and lists them either by index or by field. The set makes row
 * objects on request, and those read and write their columns through shared helpers, so a
 * conversion is looked up in the row at each call and not cached. Each conversion has a switch
 * column that decides the result and value columns that only fill in the caller's variables. The
 * set counts its reference to the model, while a row holds a bare pointer, so the model must
 * outlive the row.
 */
#include "dictionary/core/index_member.h"

#include "dictionary/core/relation_support.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"

// ---------------------------------------------------------------------------------------------
// tIndexFieldDescr

tIndexFieldDescr::tIndexFieldDescr(tDataModel* model, int32_t record)
    : tRecordDescr(model_table(model, kDdIbr), record), model_(model) {}

tIndexFieldDescr::~tIndexFieldDescr() = default;

int32_t tIndexFieldDescr::GetIndexId() {
  return field_long(this, "I_INDEX");
}
int32_t tIndexFieldDescr::GetFieldId() {
  return field_long(this, "I_FIELD");
}
int32_t tIndexFieldDescr::GetNumber() {
  return field_long(this, "NUMBER");
}
int32_t tIndexFieldDescr::GetFlags() {
  return field_long(this, "FLAGS");
}

bool tIndexFieldDescr::HasFlag(int32_t bit) {
  return (GetFlags() & bit) != 0;
}

// Rewrites the whole FLAGS number with one bit changed: with FLAGS 5, switching bit 4 off stores
// 1, and switching bit 2 on stores 7.
bool tIndexFieldDescr::SetFlag(int32_t bit, bool on) {
  const int32_t flags = GetFlags();
  return put_field_long(this, "FLAGS", on ? (flags | bit) : (flags & ~bit));
}

bool tIndexFieldDescr::Switch(const char* column) {
  return field_is_true(this, column);
}

// Only the first character after an optional sign is tested, so "-3" passes while an empty text or
// a lone "-" does not. On false, out keeps its value.
bool tIndexFieldDescr::Number(const char* column, int32_t& out) {
  const tString text = field_text(this, column);
  if (text.IsEmpty()) return false;
  const char* digits = text.Str();
  if (*digits == '-' || *digits == '+') ++digits;
  if (*digits < '0' || *digits > '9') return false;
  out = tSubStr(text).ToLong();
  return true;
}

// The result reflects the STR switch alone. A length or decimals column that holds no number
// leaves the caller's variable as it was, so set defaults before the call; the other conversion
// getters work the same way.
bool tIndexFieldDescr::GetStr(int32_t& length, int32_t& decimals) {
  if (!Switch("STR")) return false;
  Number("STRLEN", length);
  Number("STRDEC", decimals);
  return true;
}

bool tIndexFieldDescr::GetSubStr(int32_t& position, int32_t& length) {
  if (!Switch("SUB_STR")) return false;
  Number("SUBPOS", position);
  Number("SUBLEN", length);
  return true;
}

bool tIndexFieldDescr::GetBinToC(int32_t& size) {
  if (!Switch("BINTOC")) return false;
  Number("BINTOC_SIZ", size);
  return true;
}

bool tIndexFieldDescr::GetLeft(int32_t& length) {
  if (!Switch("LEFT")) return false;
  Number("LEFT_LEN", length);
  return true;
}

bool tIndexFieldDescr::GetNvl(tString& expression) {
  if (!Switch("NVL")) return false;
  const int32_t handle = FindText("NVL_EXPR");
  if (handle > 0) GetField(expression, handle);
  return true;
}

bool tIndexFieldDescr::GetPadR(int32_t& length, tString& fill) {
  if (!Switch("PADR")) return false;
  Number("PADR_LEN", length);
  const int32_t handle = FindText("PADR_FILL");
  if (handle > 0) GetField(fill, handle);
  return true;
}

tTmpStr tIndexFieldDescr::GetObjAttr() {
  return field_text(this, "OBJ_ATTR");
}

tTmpStr tIndexFieldDescr::ReadText(const char* column) {
  return field_text(this, column);
}

int32_t tIndexFieldDescr::ReadNumber(const char* column) {
  return field_long(this, column);
}

bool tIndexFieldDescr::WriteText(const char* column, const tStr& value) {
  return put_field_text(this, column, value);
}

bool tIndexFieldDescr::WriteNumber(const char* column, int32_t value) {
  return put_field_long(this, column, value);
}

// ---------------------------------------------------------------------------------------------
// tIndexFieldsDescr

tIndexFieldsDescr::tIndexFieldsDescr(tDataModel* model, int32_t indexId)
    : t1toManyDescr(model_table(model, kDdIbr), "DDIBRIDX", "I_INDEX", indexId),
      indexId_(indexId),
      model_(model) {
  if (model_ != nullptr) model_->AddRef();
  if (indexId == 0) {
    UseBaseFilter();
    SelectTag("");
  }
}

// Same table as the other constructor but the opposite argument order, which is all that selects
// this one. indexId_ stays 0 here.
tIndexFieldsDescr::tIndexFieldsDescr(int32_t fieldId, tDataModel* model)
    : t1toManyDescr(model_table(model, kDdIbr), "DDIBRFLD", "I_FIELD", fieldId), model_(model) {
  if (model_ != nullptr) model_->AddRef();
}

tIndexFieldsDescr::~tIndexFieldsDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tIndexFieldsDescr::GetItem(int32_t record) {
  return record <= 0 ? nullptr : new tIndexFieldDescr(model_, record);
}

// Needs a set made for one index, since the new row takes I_INDEX from indexId_. The last row in
// NUMBER order has the highest number, so members 1, 2 and 5 give the new one 6, and an empty set
// starts at 1.
int32_t tIndexFieldsDescr::AddMember(int32_t fieldId) {
  int32_t highest = 0;
  const int32_t last = Last();
  if (last > 0) {
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model_, last));
    highest = member->GetNumber();
  }
  const int32_t record = Append();
  if (record <= 0) return -1;
  tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model_, record));
  put_field_long(member.Get(), "I_FIELD", fieldId);
  put_field_long(member.Get(), "I_INDEX", indexId_);
  put_field_long(member.Get(), "NUMBER", highest + 1);
  member->Flush();
  return record;
}
