// The keyed sets and lookups of the model's descriptor cache that sit beside the slots: sets of
// one parent object's rows and the lookups through a temporary descriptor.

#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/object_type_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/num_list.h"
#include "model/data_model.h"

// The slot is only tested for null; the set returned is a new one for each call, is not stored in
// the slot and belongs to the caller. The functions down to NewEntityIndexesByNameDescr work the
// same way.
tProceduresDescr* tDataModel::NewEntityProceduresDescr(int32_t entityId) {
  return GetSlot(kSlotProcedures) != nullptr ? new tProceduresDescr(this, entityId) : nullptr;
}

tIndexFieldsDescr* tDataModel::NewIndexFieldsDescr(int32_t indexId) {
  return GetSlot(kSlotIndexFields) != nullptr ? new tIndexFieldsDescr(this, indexId) : nullptr;
}

// Path and entity sets share one class, so the tKey value alone tells which kind of id the number
// is.
tVFieldsDescr* tDataModel::NewPathVFieldsDescr(int32_t pathId) {
  return GetSlot(kSlotVFields) != nullptr ? new tVFieldsDescr(this, tVFieldsDescr::tKey::kPath, pathId)
                                          : nullptr;
}

tVFieldsDescr* tDataModel::NewEntityVFieldsDescr(int32_t entityId) {
  return GetSlot(kSlotVFields) != nullptr ? new tVFieldsDescr(this, tVFieldsDescr::tKey::kEntity, entityId)
                                          : nullptr;
}

tObjectsTypeDescr* tDataModel::NewObjectsTypeDescr(int32_t type) {
  return GetSlot(kSlotObjectsType) != nullptr ? new tObjectsTypeDescr(this, type) : nullptr;
}

tEntityIndexesDescr* tDataModel::NewEntityIndexesByNameDescr(int32_t entityId) {
  return GetSlot(kSlotIndexes) != nullptr ? new tEntityIndexesDescr(entityId, this) : nullptr;
}

tDescriptor* tDataModel::GetTspById(int32_t id) {
  if (GetSlot(kSlotTsps) == nullptr) return nullptr;
  tRef<tTspsDescr> all(new tTspsDescr(this, ""));
  // A double holds every int32_t exactly, so the id is not rounded by the cast.
  const int32_t record = all->SeekNumber(static_cast<double>(id));
  last_error().Take();
  if (record <= 0) return nullptr;
  // The record holds the temporary set and goes to the caller without a holder.
  return all->GetItem(record);
}

// Null when the entity is unknown or its I_INDEX is 0 or less.
tDescriptor* tDataModel::GetEntityPrimaryIndex(int32_t entityId) {
  int32_t indexId = 0;
  {
    // The block releases the entity before the index is looked up; only the id is carried over.
    tRef<tDescriptor> entity(GetEntityById(entityId));
    if (!entity) return nullptr;
    indexId = object_long(entity.Get(), "I_INDEX");
  }
  return indexId > 0 ? GetIndexById(indexId) : nullptr;
}

// Adds to what the list already holds, in the order of the link rows; without a link set the list
// stays as it is.
void tDataModel::GetRelationLinkedFieldIds(int32_t relationId, tNumList& ids) {
  tRef<tUniFieldsDescr> links(NewRelationUniFieldsDescr(relationId));
  if (!links) return;
  // A record number of 0 or less ends the walk, so an empty set adds nothing.
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(this, record));
    ids.Push(link->GetFieldId());
  }
}
