#include "foundation/one_to_many_descr.h"

#include "foundation/record_descr.h"
#include "platform/xbase/field.h"
#include "platform/xbase/table.h"

t1toManyDescr::t1toManyDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField, int32_t parentKey)
    : tTableDescr(table) {
  const int32_t field = FieldNumber(keyField);
  const int32_t width = field > 0 ? FieldLen(field) : 0;
  SetKey(tagName, field, tString(static_cast<long>(parentKey), width > 0 ? width : 0));
}

t1toManyDescr::t1toManyDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField,
                             const tStr& keyText)
    : tTableDescr(table) {
  SetKey(tagName, FieldNumber(keyField), keyText);
}

t1toManyDescr::t1toManyDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField, const tStr& lower,
                             const tStr& upper)
    : tTableDescr(table) {
  SetKey(tagName, FieldNumber(keyField), lower);
  upper_ = upper.Str();
  range_ = true;
}

t1toManyDescr::~t1toManyDescr() {
  // The key block must not stay active past this object.
  if (InKeyMode()) SetFilter(nullptr);
}

void t1toManyDescr::SetKey(const tStr& tagName, int32_t keyField, const tStr& keyText) {
  SelectTag(tagName);
  keyField_ = keyField;
  key_ = keyText.Str();
  keyFilter_ = tXbFilter{};
  keyFilter_.callback = &t1toManyDescr::parent_key_filter;
  keyFilter_.data = this;
  outOfRange_ = kXbFilterSkip;
  range_ = false;
  UseKeyFilter();
}

void t1toManyDescr::UseKeyFilter() {
  SetFilter(&keyFilter_);
}

int32_t t1toManyDescr::parent_key_filter(void* data) {
  auto* self = static_cast<t1toManyDescr*>(data);
  tXbTable* table = self->GetBaseHandle();
  if (table == nullptr) return self->outOfRange_;
  if (self->range_) {
    std::string key;
    const tXbTag* tag = self->GetTag();
    if (tag == nullptr || table->TagKey(*tag, key) != kXbOk) return self->outOfRange_;
    // The upper text bounds by prefix: every key that begins with it is inside, as Last finds it.
    if (key.compare(0, self->upper_.size(), self->upper_) > 0 || key < self->key_) return self->outOfRange_;
  } else {
    const tXbField* field = self->keyField_ > 0 ? table->FieldByNumber(self->keyField_) : nullptr;
    if (field == nullptr || field->Text() != self->key_) return self->outOfRange_;
  }
  return self->HidesDeleted() && table->IsDeleted() ? kXbFilterSkip : kXbFilterKeep;
}

void t1toManyDescr::HideDeleted(bool on) {
  if (InKeyMode()) {
    SetHideDeletedSwitch(on);  // the key filter tests the switch itself
    return;
  }
  tTableDescr::HideDeleted(on);
}

int32_t t1toManyDescr::First() {
  if (!InKeyMode()) return tTableDescr::First();
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return -1;
  }
  table->SelectTag(nullptr);
  table->Bottom();
  SelectCurrentTag();
  table->Bottom();
  // The children lie together from the key on: the first record outside the key after the seek
  // ends the set (an empty set is not looked for through the rest of the table).
  outOfRange_ = kXbEof;
  const int32_t answer = keyFilter_.SeekText(key_);
  outOfRange_ = kXbFilterSkip;
  if (answer == kXbOk || answer == kXbAfter) return table->RecordNumber();
  if (answer != kXbEof) StoreError(MapCode(answer));
  return -1;
}

int32_t t1toManyDescr::Last() {
  if (!InKeyMode()) return tTableDescr::Last();
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return -1;
  }
  std::string bound = range_ ? upper_ : key_;
  if (bound.empty()) bound = " ";
  SelectCurrentTag();
  // No byte follows 0xFF: such a bound lies past every key, so the set ends with the table.
  if (static_cast<unsigned char>(bound.back()) == 0xFF) return tTableDescr::Last();
  bound.back() = static_cast<char>(static_cast<unsigned char>(bound.back()) + 1);
  // The last child lies just before the first key past the bound (or the end of the table): the
  // first record outside the key met walking back from there means there is none.
  const int32_t answer = table->SeekText(bound);
  outOfRange_ = kXbBof;
  int32_t step = answer;
  if (answer == kXbOk || answer == kXbAfter) {
    step = keyFilter_.Skip(-1);
  } else if (answer == kXbEof || answer == kXbBof) {
    step = keyFilter_.Bottom();
  }
  outOfRange_ = kXbFilterSkip;
  if (step == kXbOk) return keyFilter_.Test() == kXbFilterKeep ? table->RecordNumber() : -1;
  if (step == kXbEof || step == kXbBof) return -1;
  StoreError(MapCode(step));
  return -1;
}

int32_t t1toManyDescr::Skip(int32_t record, int32_t count) {
  if (!InKeyMode()) return tTableDescr::Skip(record, count);
  outOfRange_ = count < 0 ? kXbBof : kXbEof;
  const int32_t reached = tTableDescr::Skip(record, count);
  outOfRange_ = kXbFilterSkip;
  return reached;
}

int32_t t1toManyDescr::SeekTextEx(const tStr& text, bool& found) {
  if (!InKeyMode()) return tTableDescr::SeekTextEx(text, found);
  const std::string joined = key_ + text.Str();
  return tTableDescr::SeekTextEx(joined.c_str(), found);
}

int32_t t1toManyDescr::SeekText(const tStr& text) {
  if (!InKeyMode()) return tTableDescr::SeekText(text);
  // The rest of the key goes into the table's code page like every other text (nothing changes
  // in a UTF-8 table); the parent key is already in stored form.
  std::string stored = text.Str();
  tXbTable* table = GetBaseHandle();
  if (table != nullptr && !seek_key_to_stored(table_code_page(*table), text.Str(), stored)) return -1;
  bool found = false;
  const int32_t record = SeekTextEx(stored.c_str(), found);
  return found ? record : -1;
}

int32_t t1toManyDescr::SeekNumber(double key) {
  if (!InKeyMode()) return tTableDescr::SeekNumber(key);
  return -1;
}

int32_t t1toManyDescr::SeekNumberEx(double key, bool& found) {
  if (!InKeyMode()) return tTableDescr::SeekNumberEx(key, found);
  found = false;
  return -1;
}

int32_t t1toManyDescr::Append() {
  if (!InKeyMode()) return tTableDescr::Append();
  tXbTable* table = GetBaseHandle();
  if (table == nullptr) {
    NotOpen();
    return -1;
  }
  MarkSpanStale();
  int32_t answer = table->StartAppend();
  table->BlankRecord();
  if (answer == kXbOk) {
    tXbField* field = keyField_ > 0 ? table->FieldByNumber(keyField_) : nullptr;
    if (field != nullptr) answer = field->AssignText(key_);
    if (answer == kXbOk) answer = table->Append();
  }
  if (answer != kXbOk) {
    StoreError(MapCode(answer));
    return -1;
  }
  // The model writes back the tables whose changed flag is set; an appended child counts.
  SetChanged();
  return table->RecordNumber();
}
