// Deletion of a relationship with the keys it migrated, and the switches between a migrated
// (normalized) and a described join.

#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/delphi_descr.h"
#include "model/data_model.h"
#include "model/path_manager.h"

bool tRelationDescr::RemoveMigratedKeys(bool keepMigratedFields) {
  tDataModel* model = GetModel();
  std::vector<int32_t> records;
  {
    tRef<tUniFieldsDescr> own(new tUniFieldsDescr(identifier_, model));
    // The record numbers are collected first, so the walk is over before RemoveLink starts
    // changing the link table.
    for (int32_t record = own->First(); record > 0; record = own->Skip(record, 1)) records.push_back(record);
  }
  // The child's migrated fields go too only if the caller does not keep them and neither entity is
  // attached.
  const bool deleteFields = !keepMigratedFields && !IsChildAttached() && !IsParentAttached();
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, 0));
  for (int32_t record : records) links->RemoveLink(record, true, deleteFields);
  links->DeleteRelationLinks(identifier_);
  ClearForeignIndex();
  // When an entity is related to itself, the child key refresh is left out and the agent is told
  // of the change instead.
  if (GetParentId() == GetChildId()) {
    if (GetAgent() != nullptr) GetAgent()->OnEntityChanged(GetChildId());
    return true;
  }
  return RefreshChildKeys();
}

// Fails when the child cannot be found or its primary index cannot be rebuilt; relations are
// committed only after a successful rebuild.
bool tRelationDescr::RefreshChildKeys() {
  tRef<tEntityDescr> child(NewChild());
  if (!child || !child->RebuildPrimaryIndex()) return false;
  return child->CommitRelations();
}

void tRelationDescr::Denormalize() {
  if (IsUnnormalized()) return;
  PutOwn("NORMAL", "F");
  PutOwn("E_K_CHILD", "");
  PutOwn("E_K_PAREN", "");
  tRef<tIndexDescr> index(new_index_by_id(GetModel(), GetForeignIndexId()));
  if (index) {
    tRef<tEntityDescr> child(NewChild());
    // Must be read before I_INDEX is cleared. If the foreign index is 7 and the child's primary
    // index is also 7, the child's I_INDEX becomes 0, index 7 loses its key and its P_INDEX flag,
    // and the child then rebuilds a primary index.
    const bool wasPrimary = child && child->GetPrimaryIndexId() == index->GetId();
    if (wasPrimary) child->PutFieldLong(0, child->FindText("I_INDEX"));
    index->ClearKey();
    if (wasPrimary) {
      put_field_text(index->GetComponent(0), "P_INDEX", "F");
      child->RebuildPrimaryIndex();
    }
  }
  MatchForeignIndex();
}

void tRelationDescr::Normalize() {
  if (!IsUnnormalized()) return;
  PutOwn("NORMAL", "T");
  tRef<tEntityDescr> child(NewChild());
  if (!child) return;
  {
    tRef<tIndexDescr> primary(new_index_by_id(GetModel(), child->GetPrimaryIndexId()));
    // Only a primary index that belongs to no relationship is dropped here.
    if (primary && primary->GetRelationId() == 0) {
      // PRIM_INDEX is read before the drop and written back after it, so the child's setting
      // outlasts the change. The reference to the index is released before the child drops it.
      const tString wish = child->FieldText("PRIM_INDEX");
      primary.Reset(nullptr);
      child->DropPrimaryIndex();
      child->PutField(wish, child->FindText("PRIM_INDEX"));
    }
  }
  // FRGN_INDEX is carried over the rebuild in the same way, and MatchForeignIndex then works from
  // the restored setting.
  const tString frgnIndex = OwnText("FRGN_INDEX");
  child->RebuildPrimaryIndex();
  PutOwn("FRGN_INDEX", frgnIndex);
  MatchForeignIndex();
  tRef<tEntityDescr> parent(NewParent());
  if (parent) parent->RebuildPrimaryIndex();
}

namespace {

// Delphi entries whose relationship path runs through the relationship lose it: tables their
// master link, lookup fields their whole entry.
void clear_delphi_paths(tDataModel* model, int32_t relationId) {
  {
    tRef<tDelphiTablesDescr> tables(new tDelphiTablesDescr(model, 0));
    for (int32_t record = tables->First(); record > 0; record = tables->Skip(record, 1)) {
      tRef<tDelphiTableDescr> table(new tDelphiTableDescr(model, record));
      if (table->GetMasterId() < 1) continue;
      tRef<tNumList> path(table->GetRelList());
      if (!path || !path->Contains(relationId)) continue;
      put_field_long(table.Get(), "I_MASTER", 0);
      put_field_text(table.Get(), "REL_LIST", "");
    }
  }
  // Table entries are edited in place during their walk, but lookup fields are deleted, so their
  // records are gathered first and removed once the walk has ended.
  std::vector<int32_t> lookups;
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model, 0));
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tDelphiFieldDescr> field(new tDelphiFieldDescr(model, record));
    if (field->GetLookupId() < 1) continue;
    tRef<tNumList> path(field->GetRelList());
    if (path && path->Contains(relationId)) lookups.push_back(record);
  }
  for (int32_t record : lookups) fields->DeleteAt(record);
}

}  // namespace

bool tRelationDescr::Delete() {
  return Delete(false);
}

// Needs a model and a stored record. If the migrated keys cannot be removed it stops with false,
// and the relationship's own record stays.
bool tRelationDescr::Delete(bool keepMigratedFields) {
  tDataModel* model = GetModel();
  if (model == nullptr || record_ <= 0) return false;
  if (!RemoveMigratedKeys(keepMigratedFields)) return false;
  if (tPathManager* paths = model->GetPathManager()) paths->RemoveRelation(identifier_);
  // These ids come from the row, so they are read before DeleteAt; the subcategory check and the
  // diagram notice use them afterwards.
  const int32_t subCatId = GetSubCatId();
  const int32_t parentId = GetParentId();
  const int32_t childId = GetChildId();
  if (GetAgent() != nullptr) {
    GetAgent()->OnEntityChanged(childId);
    GetAgent()->OnRelationRemoved(identifier_);
  }
  tTableDescr* relations = model->GetRelationsDescr();
  const bool deleted = relations != nullptr && relations->DeleteAt(record_);
  if (deleted && subCatId != 0) {
    tRef<tRelationsDescr> left(new tRelationsDescr(model, subCatId, tRelationsDescr::kBySubCat));
    // A subcategory goes with its last relationship. If two relationships share subcategory 4,
    // deleting the first still finds the other, and 4 stays; deleting the second finds none, and 4
    // is deleted.
    if (left->First() <= 0) {
      tRef<tSubCatDescr> subCat(new tSubCatDescr(model, subCatId));
      if (subCat->GetRecordNumber() > 0) subCat->Delete();
    }
  }
  clear_delphi_paths(model, identifier_);
  // Keeps the destructor from committing or announcing changes for a relationship that has been
  // deleted.
  changed_ = false;
  if (deleted) {
    if (tErdAgent* erd = erd_agent_of(model)) erd->OnRelationDeleted(identifier_, parentId, childId);
  }
  return deleted;
}
