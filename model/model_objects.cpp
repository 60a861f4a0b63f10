// The model's object operations: inserting and deleting an object as a whole, the relationship
// chains above a detail entity with their key fields, and the path graph built afresh.

#include <functional>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relations_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "model/dict_table.h"
#include "model/path_manager.h"
#include "model/trig_template.h"

bool tDataModel::InsertObject(tObjDescr* object) {
  last_error().Take();
  if (object == nullptr) return false;
  objectsChanged_ = true;
  return object->Insert();
}

bool tDataModel::DeleteObject(tObjDescr* object) {
  last_error().Take();
  if (object == nullptr || !RequestDelete()) return false;
  objectsChanged_ = true;
  return object->Delete();
}

bool tDataModel::LoadPathGraph() {
  tPathManager* paths = GetPathManager();
  if (paths == nullptr || dict_ == nullptr || dict_->GetTable(kDdRel) == nullptr) return false;
  for_each_table_record(dict_->GetTable(kDdRel)->GetDescr(), "DDRELID",
                        [paths](tDescriptor* relation) { paths->AddRelation(relation); });
  last_error().Take();
  return false;  // callers take no answer from it
}

tCollectOf<tNumList>* tDataModel::GetMasterChains(int32_t entityId) {
  auto* chains = new tCollectOf<tNumList>;
  tNumList path(false);
  // One step upwards: each relationship in which the entity is the child and which is not on
  // the path yet; a relationship whose foreign key lies in the child's key leads further up.
  std::function<void(int32_t, int32_t)> step = [&](int32_t entity, int32_t depth) {
    tRef<tRelationsDescr> relations(NewChildRelationsDescr(entity));
    if (!relations) return;
    for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
      tRef<tRelationDescr> relation(static_cast<tRelationDescr*>(relations->GetItem(record)));
      if (!relation || path.Contains(relation->GetId())) continue;
      const bool inKey = relation->IsFkInChildKey();
      if (!inKey && depth != 1) continue;
      path.Push(relation->GetId());
      auto* chain = new tNumList(false);
      chain->Push(relation->GetParentId());
      chain->Append(path);
      chains->Add(chain);
      if (inKey) step(relation->GetParentId(), depth + 1);
      path.Remove(relation->GetId());
    }
  };
  step(entityId, 1);
  last_error().Take();
  return chains;
}

void tDataModel::MapChainKeys(const tNumList& chain, tNumList& keyFields, tNumList& detailFields) {
  tNumList working(false);
  for (int32_t entry = chain.Count() - 1; entry >= 0; --entry) {
    tRef<tRelationDescr> relation(
        static_cast<tRelationDescr*>(GetRelationById(static_cast<int32_t>(chain.Get(entry)))));
    if (!relation) continue;
    if (entry == chain.Count() - 1) {
      // The master's key fields, numbered by their place.
      tRef<tEntityFieldsDescr> fields(NewEntityFieldsDescr(relation->GetParentId()));
      for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
        tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
        if (!field || !field->IsKey()) continue;
        keyFields.Push(field->GetId());
        working.Push(field->GetId());
        detailFields.Push(detailFields.Count());
      }
    }
    // Each key field followed one relationship down: the child field it migrated into.
    tRef<tUniFieldsDescr> links(NewRelationUniFieldsDescr(relation->GetId()));
    for (int32_t record = links ? links->First() : -1; record > 0; record = links->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(record)));
      if (!link) continue;
      const int32_t position = working.IndexOf(link->GetParentFieldId());
      if (position >= 0 && position < detailFields.Count())
        *detailFields.ItemAt(position) = link->GetFieldId();
    }
    working.Assign(detailFields);
  }
  last_error().Take();
}
