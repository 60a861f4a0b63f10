/*
 * Reads element rows and walks them either as one keyed set or as a filtered set covering a type
 * and its base types. The filtered form runs over the table in tag order and tests each row's
 * I_OBJECT against the type chain gathered at construction. First, Last, NextElement and FindName
 * respect that filter. Skip is not overridden, so a walk over the filtered set has to continue
 * with NextElement.
 */
#include "dictionary/objects/data_object_type_el_descr.h"

#include "dictionary/core/field_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/entity_child_descr.h"
#include "foundation/num_list.h"
#include "model/data_dict.h"
#include "model/data_model.h"

// ---------------------------------------------------------------------------------------------
// tDataObjectTypeElDescr

tDataObjectTypeElDescr::tDataObjectTypeElDescr(tDataModel* model, int32_t record)
    : tObjectRecordDescr(model, kDdOtl, record) {}

// Any letter other than F or P, a blank included, counts as an attribute.
int32_t tDataObjectTypeElDescr::GetElemType() {
  switch (object_letter(this, "ELEM_TYPE")) {
    case 'F':
      return kElemFunction;
    case 'P':
      return kElemProcedure;
    default:
      return kElemAttribute;
  }
}

tTmpStr tDataObjectTypeElDescr::GetSpec() {
  tString text;
  GetField(text, FindText("SPEC"));
  return tTmpStr(text);
}

// ---------------------------------------------------------------------------------------------
// tDataObjectsTypeElDescr

tDataObjectsTypeElDescr::tDataObjectsTypeElDescr(tDataModel* model, int32_t typeId)
    : tObjectTableDescr(model, kDdOtl, "DDOTLOBJ", "I_OBJECT", typeId, "DDOTLID", "DDOTLOBN"),
      typeId_(typeId) {}

// The swapped parameters select the filtered set. The chain is read once here, so later changes to
// the base types do not reach this object. When the type is not found the list stays empty and no
// row passes the filter. The reference taken on the list is the one the destructor releases.
tDataObjectsTypeElDescr::tDataObjectsTypeElDescr(int32_t typeId, tDataModel* model)
    : tObjectTableDescr(model, kDdOtl, "DDOTLOBJ", "DDOTLOBN"), typeId_(typeId), filtered_(true) {
  tRef<tDescriptor> type(model != nullptr ? model->GetDataObjectTypeById(typeId) : nullptr);
  auto* record = dynamic_cast<tDataObjectTypeDescr*>(type.Get());
  types_ = record != nullptr ? record->GetTypeChain() : new tNumList(true);
  types_->AddRef();
}

tDataObjectsTypeElDescr::~tDataObjectsTypeElDescr() {
  if (types_ != nullptr) types_->Release();
}

tDescriptor* tDataObjectsTypeElDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tDataObjectTypeElDescr(GetModel(), record);
}

bool tDataObjectsTypeElDescr::InFilter(int32_t record) {
  tRef<tRecordDescr> row(new tRecordDescr(this, record));
  return types_ != nullptr && types_->Contains(object_long(row.Get(), "I_OBJECT"));
}

// Returns the given record itself when it already passes, so callers must step forward first to
// get the following one.
int32_t tDataObjectsTypeElDescr::NextInFilter(int32_t record) {
  while (record > 0 && !InFilter(record)) record = tObjectTableDescr::Skip(record, 1);
  return record > 0 ? record : -1;
}

int32_t tDataObjectsTypeElDescr::PrevInFilter(int32_t record) {
  while (record > 0 && !InFilter(record)) record = SkipBack(record, 1);
  return record > 0 ? record : -1;
}

int32_t tDataObjectsTypeElDescr::First() {
  const int32_t first = tObjectTableDescr::First();
  return filtered_ ? NextInFilter(first) : first;
}

int32_t tDataObjectsTypeElDescr::Last() {
  const int32_t last = tObjectTableDescr::Last();
  return filtered_ ? PrevInFilter(last) : last;
}

// Both forms end with -1, whatever non-positive value Skip gave.
int32_t tDataObjectsTypeElDescr::NextElement(int32_t record) {
  const int32_t next = Skip(record, 1);
  return filtered_ ? NextInFilter(next) : (next > 0 ? next : -1);
}

int32_t tDataObjectsTypeElDescr::Append() {
  tObjectAppend how;
  how.idKind = ID_DOTYL;
  how.numberTag = "DDOTLOBJ";
  how.withDefaults = true;
  return AppendObject(how);
}

// The filtered set has no single key to seek on, so it is scanned from the start without regard to
// case. If a type and its base type share an element name, the one earlier in tag order is
// returned.
int32_t tDataObjectsTypeElDescr::FindName(const tStr& name) {
  if (!filtered_) return tObjectTableDescr::FindName(name);
  const tTmpStr key = tString(tString(name).Trim()).Upper();
  for (int32_t record = First(); record > 0; record = NextElement(record)) {
    tRef<tRecordDescr> row(new tRecordDescr(this, record));
    if (object_upper_text(row.Get(), "NAME") == key) return record;
  }
  return -1;
}

tTmpStr tDataObjectsTypeElDescr::GetAttrPathName(const tStr& path) {
  return attribute_path_name(GetModel(), path, true);
}
