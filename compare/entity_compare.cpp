// The entity pass of a build: the chosen entities of the current model paired with the entities
// of the compared model, each pair's own properties compared, the member comparisons filling the
// pair's member lists, and the entities that exist on one side only listed.
//
// Invariants of the pass:
// - the current entities are walked in identifier order; an entity that is not chosen yields
//   nothing, but its partner counts as paired, so it is never listed as only in the compared model;
// - the paired identifiers are kept in a hash set, so the pass over the compared entities is linear;
// - partners are found by seeks on the compared model's entity table (identifier, name or title),
//   never by walking it once per current entity;
// - a paired entity that shows no difference in itself or its members stays transient and is
//   dropped; every listed entity has its default action and its actions settled.

#include <unordered_set>
#include <vector>

#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/object_table.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

bool is_vfp_model(tDataModel* model) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  return settings != nullptr && settings->IsVfp();
}

// The record numbers of a table in its own order, read before the walk so that the seeks the
// comparisons make on the same model's tables cannot move it.
std::vector<int32_t> records_of(tDescriptor* table) {
  std::vector<int32_t> records;
  if (table == nullptr) return records;
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1))
    records.push_back(record);
  return records;
}

// The NAME of a model's database container, upper-cased; empty when there is none.
tTmpStr container_name(tDataModel* model, int32_t dbcId) {
  if (dbcId <= 0) return tTmpStr();
  tRef<tDescriptor> container(model->GetDbcById(dbcId));
  if (!container) return tTmpStr();
  return tString(object_text(container.Get(), "NAME")).Upper();
}

}  // namespace

int32_t tModelCompare::FindEntity(tDataModel* current, tDescriptor* currentEntity, tDataModel* compared) {
  auto* entity = dynamic_cast<tEntityDescr*>(currentEntity);
  if (current == nullptr || compared == nullptr || entity == nullptr) return -1;
  tEntitiesDescr* entities = compared->GetEntitiesDescr();
  if (entities == nullptr) return -1;
  const bool currentVfp = is_vfp_model(current);
  const bool comparedVfp = is_vfp_model(compared);
  // A Visual FoxPro model names its entities by title; the other systems by NAME.
  const tString key = currentVfp ? tString(entity->GetTitle()) : tString(entity->GetName());
  const int32_t record = comparedVfp ? entities->FindTitle(key) : entities->FindName(key);
  return record > 0 ? record : -1;
}

void tModelCompare::CompareEntities(tNumList* entityIds) {
  tEntitiesDescr* currentEntities = current_->GetEntitiesDescr();
  tEntitiesDescr* comparedEntities = compared_->GetEntitiesDescr();
  if (currentEntities == nullptr || comparedEntities == nullptr) return;

  std::unordered_set<int32_t> chosen;
  if (entityIds != nullptr)
    for (int32_t index = 0; index < entityIds->Count(); ++index)
      chosen.insert(static_cast<int32_t>(entityIds->Get(index)));
  std::unordered_set<int32_t> paired;

  const bool currentVfp = is_vfp_model(current_);
  const bool comparedVfp = is_vfp_model(compared_);
  const tString caption = compare_kind_caption(tCompareKind::Entity);

  for (const int32_t record : records_of(currentEntities)) {
    tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(currentEntities->GetItem(record)));
    if (!entity) continue;
    const int32_t entityId = entity->GetId();
    const bool isChosen = chosen.count(entityId) != 0;

    int32_t partnerRecord = -1;
    if (matchById_) partnerRecord = comparedEntities->FindId(entityId);
    if (partnerRecord <= 0) partnerRecord = FindEntity(current_, entity.Get(), compared_);
    tRef<tEntityDescr> partner;
    if (partnerRecord > 0)
      partner.Reset(static_cast<tEntityDescr*>(comparedEntities->GetItem(partnerRecord)));

    tRef<tModelCompareEntity> result;
    if (partner) {
      paired.insert(partner->GetId());
      if (!isChosen) continue;
      NewEntity(result);
      result->status = kCompareBuilding;
      tRef<tModelCompareObject> holder(result.Get());

      const tString currentName = entity->GetName();
      const tString comparedName = partner->GetName();
      if (matchById_ || (currentVfp && comparedVfp)) {
        if (!(tString(currentName.Upper()) == tString(comparedName.Upper())))
          result->AddProperty("NAME", currentName, comparedName);
      }
      if (matchById_ && currentVfp) {
        const tString currentTitle = entity->GetTitle();
        const tString comparedTitle = partner->GetTitle();
        if (!(tString(currentTitle.Upper()) == tString(comparedTitle.Upper())))
          result->AddProperty(tResStr(tResID(IDS_ENTITIES_LONG_NAME_TITLE)), currentTitle, comparedTitle);
      }
      // The long name: a Visual FoxPro model keeps it in VFP_TITLE, the others in TITLE.
      const tString currentLong = currentVfp ? tString(entity->GetVfpTitle()) : tString(entity->GetTitle());
      const tString comparedLong =
          comparedVfp ? tString(partner->GetVfpTitle()) : tString(partner->GetTitle());
      if (!(currentLong == comparedLong)) result->AddProperty("TITLE", currentLong, comparedLong);

      CompareRecords(holder, entity.Get(), partner.Get());
      if (gates_.storage)
        CompareReference(holder, "I_STORAGE", entity.Get(), partner.Get(), current_->GetStoragesDescr(),
                         compared_->GetStoragesDescr());
      if (gates_.tableSpace)
        CompareReference(holder, "I_TSPACE", entity.Get(), partner.Get(), current_->GetTableSpacesDescr(),
                         compared_->GetTableSpacesDescr());
      const int32_t currentDbc = entity->GetDbcId();
      const int32_t comparedDbc = partner->GetDbcId();
      if (gates_.vfp && currentDbc + comparedDbc > 0 && (!matchById_ || currentDbc != comparedDbc)) {
        const tString currentContainer = container_name(current_, currentDbc);
        const tString comparedContainer = container_name(compared_, comparedDbc);
        if (!(currentContainer == comparedContainer))
          result->AddProperty("I_DBC", currentContainer, comparedContainer);
      }
      result->comparedId = partner->GetId();
    } else if (listCurrentOnly_ && isChosen) {
      NewEntity(result);
      result->status = kCompareAdded;
    }
    if (!result) continue;

    StepProgress(caption, entity->GetName());
    result->kind = caption;
    result->name = entity->GetName();
    result->currentId = entityId;
    if (result->comparedId > 0) {
      CompareFields(result.Get());
      CompareIndexes(result.Get());
      if (gates_.alternateKey) CompareAlternateKeys(result.Get());
      CompareRelationships(result.Get());
      if (gates_.checkConstraint) CompareConstraints(result.Get());
      if (gates_.trigger) CompareTriggers(result.Get());
      for (int32_t list = 1; list <= result->MemberListCount(); ++list)
        if (result->MemberList(list)->Count() > 0) result->status = kCompareModified;
    }
    SetDefaultAction(result.Get());
    if (result->status >= 0) results_->Add(result.Get());
    result->SettleActions();
  }

  if (!listComparedOnly_) return;
  for (const int32_t record : records_of(comparedEntities)) {
    tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(comparedEntities->GetItem(record)));
    if (!entity || entity->IsAttached() || paired.count(entity->GetId()) != 0) continue;
    tRef<tModelCompareEntity> result;
    NewEntity(result);
    result->status = kCompareDeleted;
    result->kind = caption;
    result->name = entity->GetName();
    result->comparedId = entity->GetId();
    SetDefaultAction(result.Get());
    results_->Add(result.Get());
  }
}
