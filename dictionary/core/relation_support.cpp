/*
 * Gives null-tolerant access to descriptor fields by name and turns identifiers into records or
 * record objects. The readers answer a null record with an empty text, 0, a blank or false, and
 * the writers with false, so a caller can pass on a lookup result untested. The functions that
 * make an object from an identifier all go through record_of_id, which seeks in a table slot of
 * the model.
 */
#include "dictionary/core/relation_support.h"

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/name_template.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"

tTableDescr* model_table(tDataModel* model, int32_t index) {
  return object_table_of(model, index);
}

tTmpStr field_text(tDescriptor* record, const char* name) {
  return record != nullptr ? object_text(record, name) : tTmpStr();
}

tTmpStr stored_field_text(tDescriptor* record, const char* name) {
  tString text;
  const int32_t handle = record != nullptr ? record->FindText(name) : -1;
  if (handle <= 0 || !record->GetField(text, handle)) return tTmpStr();
  return tTmpStr(text);
}

int32_t field_long(tDescriptor* record, const char* name) {
  return record != nullptr ? object_long(record, name) : 0;
}

char field_letter(tDescriptor* record, const char* name) {
  return first_letter(field_text(record, name));
}

bool field_is_true(tDescriptor* record, const char* name) {
  return record != nullptr && object_flag(record, name);
}

bool put_field_text(tDescriptor* record, const char* name, const tStr& value) {
  if (record == nullptr) return false;
  const int32_t handle = record->FindText(name);
  return handle >= 0 && record->PutField(value, handle);
}

bool put_field_long(tDescriptor* record, const char* name, int32_t value) {
  if (record == nullptr) return false;
  const int32_t handle = record->FindText(name);
  return handle >= 0 && record->PutFieldLong(value, handle);
}

tTmpStr id_key(int32_t id) {
  return tTmpStr(tString(static_cast<long>(id), 5));
}

// With the pattern "IX_%s" and the name "ORDERS" the result is "IX_ORDERS". Both letter cases map
// to the same text.
tTmpStr fill_name_template(const tStr& pattern, const tStr& name) {
  return apply_name_template(pattern, {{'s', name.Str()}, {'S', name.Str()}});
}

// An item that comes back null still pushes a 0, because field_long answers 0 for it.
void collect_field_longs(tDescriptor* descr, const char* fieldName, tNumList& list, int32_t maximum) {
  if (descr == nullptr) return;
  tRef<tDescriptor> hold(descr);
  int32_t taken = 0;
  for (int32_t item = descr->First(); item > 0; item = descr->Skip(item, 1)) {
    tRef<tDescriptor> record(descr->GetItem(item));
    list.Push(field_long(record.Get(), fieldName));
    // The limit counts items walked, not values kept: with a maximum of 2 and two items that share
    // a value, a unique list ends with one entry. At 0 or below, the count is never touched and
    // the walk runs to the end.
    if (maximum > 0 && ++taken >= maximum) break;
  }
}

char first_letter(const tStr& text) {
  const char character = text.Str()[0];
  return character == '\0' ? ' ' : character;
}

int32_t record_of_id(tDataModel* model, int32_t slot, int32_t id) {
  if (model == nullptr || id <= 0) return -1;
  tTableDescr* table = model->GetSlot(slot);
  if (table == nullptr) return -1;
  const int32_t record = table->SeekNumber(static_cast<double>(id));
  // Takes the error pending after the seek and drops it, so that a missed identifier is told by
  // the return value alone.
  last_error().Take();
  return record;
}

tDescriptor* new_row_by_id(tDataModel* model, int32_t slot, int32_t id) {
  const int32_t record = record_of_id(model, slot, id);
  // The slot needs no second null test: a positive record proves that record_of_id found both the
  // model and the table. Results of 0 and -1 both mean no row.
  return record > 0 ? new tRecordDescr(model->GetSlot(slot), record) : nullptr;
}

tEntityDescr* new_entity_by_id(tDataModel* model, int32_t id) {
  const int32_t record = record_of_id(model, kSlotEntities, id);
  return record > 0 ? new tEntityDescr(record, model) : nullptr;
}

tFieldDescr* new_field_by_id(tDataModel* model, int32_t id) {
  const int32_t record = record_of_id(model, kSlotFields, id);
  return record > 0 ? new tFieldDescr(model, record) : nullptr;
}

tIndexDescr* new_index_by_id(tDataModel* model, int32_t id) {
  const int32_t record = record_of_id(model, kSlotIndexes, id);
  return record > 0 ? new tIndexDescr(model, record) : nullptr;
}

tRelationDescr* new_relation_by_id(tDataModel* model, int32_t id) {
  const int32_t record = record_of_id(model, kSlotRelations, id);
  return record > 0 ? new tRelationDescr(record, model) : nullptr;
}
