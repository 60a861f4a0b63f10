#include "compare/merge/merge_entities.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kIdsModify = 32240;  // "Modify %s %s::%s in Model: %s ..."
constexpr uint32_t kIdsRenameTaken =
    40920;  // "Error: Cannot Rename %s %s to '%s' in Model: %s ,the object already exists"
constexpr uint32_t kIdsNotStored = 41020;   // "Error: Cannot add %s %s to Model: %s ,it could not be stored"
constexpr uint32_t kIdsNotDeleted = 41021;  // "Entity %s could not be deleted whole from Model: %s"
constexpr uint32_t kIdsAlternateKeyCaption = 31709;  // "Alternate Key"

constexpr const char* kReferences[] = {"I_STORAGE", "I_TSPACE", "I_DBC"};

bool is_vfp_model(tDataModel* model) {
  tGlobalsDescr* settings = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  return settings != nullptr && settings->IsVfp();
}

// The model's entity of that identifier; empty for an identifier below 1 or none found.
tRef<tEntityDescr> entity_of(tDataModel* model, int32_t id) {
  return held_by_id<tEntityDescr>(model, id, new_entity_by_id);
}

// What an entity shows as its long name: VFP_TITLE for a Visual FoxPro entity, else the title.
tTmpStr display_title(tEntityDescr* entity) {
  return entity->IsVfp() ? entity->GetVfpTitle() : entity->GetTitle();
}

// The set the reference field of an entity points into.
tTableDescr* reference_set(tDataModel* model, const std::string& field) {
  if (field == "I_STORAGE") return model->GetStoragesDescr();
  if (field == "I_TSPACE") return model->GetTableSpacesDescr();
  return model->GetDbcsDescr();
}

// A member of the source entity as the member merges get it: read before any of them runs, so
// that no set of the source is held (or walked) while the targets change.
struct tSourceMember {
  int32_t id;
  tString name;
};

// The members of a set in its order that `take` lets through, with their identifiers and names.
template <class Take>
std::vector<tSourceMember> members_of(tTableDescr* set, Take&& take) {
  std::vector<tSourceMember> members;
  if (set == nullptr) return members;
  tRef<tTableDescr> hold(set);
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> member(set->GetItem(record));
    if (!member || !take(member.Get())) continue;
    members.push_back({object_long(member.Get(), "IDENTIFIER"), tString(object_text(member.Get(), "NAME"))});
  }
  return members;
}

constexpr auto kEvery = [](tDescriptor*) { return true; };

}  // namespace

tEntityMerge::tEntityMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log,
                           const tMemberMergeRoutines* members)
    : compare_(compare), steps_(steps), log_(log), members_(members) {}

void tEntityMerge::Merge(tModelCompareObject* object) {
  run_merge_change(
      merge_change(object), [&](bool toCurrent) { Add(object, toCurrent); },
      [&](bool fromCurrent) { Delete(object, fromCurrent); }, [&] { Modify(object); });
}

void tEntityMerge::Delete(tModelCompareObject* object, bool fromCurrent) {
  tDataModel* model = side_model(compare_, fromCurrent);
  const tString& modelName = side_name(compare_, fromCurrent);
  tRef<tEntityDescr> entity = entity_of(model, fromCurrent ? object->currentId : object->comparedId);
  if (!entity) return;
  const tString name = entity->GetName();
  steps_->LogRemoving(object, name, modelName);
  if (!entity->Delete()) {
    // Its members, relationships or row may be gone while the rest stayed: the model is in doubt.
    tString text;
    throw std::runtime_error(format_res_string(text, kIdsNotDeleted, name.Str(), modelName.Str()).Str());
  }
  compare_->SetChanged(true);
}

void tEntityMerge::Add(tModelCompareObject* object, bool toCurrent) {
  tDataModel* target = side_model(compare_, toCurrent);
  tDataModel* sourceModel = side_model(compare_, !toCurrent);
  const tString& targetName = side_name(compare_, toCurrent);
  tRef<tEntityDescr> source = entity_of(sourceModel, toCurrent ? object->comparedId : object->currentId);
  tEntitiesDescr* entities = target->GetEntitiesDescr();
  if (!source || entities == nullptr) return;
  const bool targetVfp = is_vfp_model(target);
  const bool sourceVfp = source->IsVfp();
  const tString sourceName = source->GetName();
  const tString sourceTitle = source->GetTitle();

  // A Visual FoxPro table is known by its title; elsewhere the title names it.
  const tString base = !targetVfp && sourceVfp ? sourceTitle : sourceName;
  // Two entities of one name would make a script that fails: a name the target uses already (a
  // Visual FoxPro model pairs its entities by title, so an added entity may share a NAME) is
  // counted on, as a paste counts it.
  const tString name =
      entities->UniqueDbmsName(steps_->FitName(base, entities, model_dbms(target)), model_dbms(target));
  tRef<tEntityDescr> entity(new tEntityDescr(target, name, sourceTitle, model_dbms(target), false, false));
  if (!target->InsertObject(entity.Get()) || entity->GetId() <= 0) {
    // Nothing may be carried into an entity that is not there.
    if (entity->GetId() > 0) entity->Delete();
    tString line;
    log_->Write(
        format_res_string(line, kIdsNotStored, object->kind.Str(), sourceName.Str(), targetName.Str()), true);
    return;
  }
  steps_->LogAdding(object, sourceName, targetName);
  steps_->CopyRecordAttributes(target, source.Get(), entity.Get(), compare_->SameDbms(), true, true);
  put_field_text(entity.Get(), "NAME", name);

  const tString shown = display_title(source.Get());
  if (entity->IsVfp()) {
    // The title first: a Visual FoxPro entity's caption follows each title write that finds it
    // equal to the title before, and would end as the title.
    put_field_text(entity.Get(), "TITLE", "");
    put_field_text(entity.Get(), "TITLE",
                   steps_->FitEntityName(sourceVfp ? sourceTitle : sourceName, entities));
    put_field_text(entity.Get(), "VFP_TITLE", shown);
  } else {
    put_field_text(entity.Get(), "TITLE", shown);
  }

  // The copy brought the source model's identifiers along: a reference means nothing here until it
  // is translated, and one that is not (its kind unsupported, or no match) is none.
  for (const char* field : kReferences) put_field_long(entity.Get(), field, 0);
  const tModelCompareGates& gates = compare_->Gates();
  if (gates.tableSpace)
    steps_->MapNewReference("I_TSPACE", source.Get(), sourceModel->GetTableSpacesDescr(), entity.Get(),
                            target->GetTableSpacesDescr(), false);
  if (gates.storage)
    steps_->MapNewReference("I_STORAGE", source.Get(), sourceModel->GetStoragesDescr(), entity.Get(),
                            target->GetStoragesDescr(), false);
  if (gates.vfp)
    steps_->MapNewReference("I_DBC", source.Get(), sourceModel->GetDbcsDescr(), entity.Get(),
                            target->GetDbcsDescr(), false);
  entity->Flush();
  compare_->SetChanged(true);

  if (toCurrent) {
    object->currentId = entity->GetId();
  } else {
    object->comparedId = entity->GetId();
  }
  source.Reset(nullptr);
  entity.Reset(nullptr);
  AddMembers(object);
}

void tEntityMerge::Modify(tModelCompareObject* object) {
  tDataModel* current = compare_->CurrentModel();
  tDataModel* compared = compare_->ComparedModel();
  tRef<tEntityDescr> currentEntity = entity_of(current, object->currentId);
  tRef<tEntityDescr> comparedEntity = entity_of(compared, object->comparedId);
  if (!currentEntity || !comparedEntity) return;
  const bool toCompared = object->action == kCompareApplyToCompared;
  tDataModel* targetModel = toCompared ? compared : current;
  tEntityDescr* source = toCompared ? currentEntity.Get() : comparedEntity.Get();
  tEntityDescr* target = toCompared ? comparedEntity.Get() : currentEntity.Get();
  const tString& targetName = side_name(compare_, !toCompared);

  steps_->CopyComparedProperties(object, currentEntity.Get(), comparedEntity.Get());
  steps_->RenameObject(object, currentEntity.Get(), comparedEntity.Get(), current->GetEntitiesDescr(),
                       compared->GetEntitiesDescr(), "NAME");
  tString currentValue;
  tString comparedValue;
  if (object->GetProperty(tResStr(tResID(IDS_ENTITIES_LONG_NAME_TITLE)), currentValue, comparedValue))
    MergeLongName(source, target, targetModel->GetEntitiesDescr(), targetName);
  if (object->GetProperty("TITLE", currentValue, comparedValue)) MergeTitle(source, target, targetName);
  for (const char* field : kReferences) {
    if (!object->GetProperty(field, currentValue, comparedValue)) continue;
    steps_->MapReference(field, toCompared ? currentValue : comparedValue, target,
                         reference_set(targetModel, field), object, source, targetName, false);
  }
  const int32_t targetId = target->GetId();
  currentEntity->Flush();
  comparedEntity->Flush();
  currentEntity.Reset(nullptr);
  comparedEntity.Reset(nullptr);
  compare_->SetChanged(true);

  MergeMembers(object);
  if (tDataModelAgent* agent = targetModel->GetAgent()) agent->OnEntityChanged(targetId);
}

void tEntityMerge::MergeLongName(tEntityDescr* source, tEntityDescr* target, tEntitiesDescr* targetEntities,
                                 const tStr& targetModelName) {
  const tString title = source->GetTitle();
  const tString entityCaption = compare_kind_caption(tCompareKind::Entity);
  tString line;
  if (targetEntities == nullptr || targetEntities->FindTitle(title) == -1) {
    format_res_string(line, kIdsModify, entityCaption.Str(), tString(target->GetName()).Str(),
                      tString(tResStr(tResID(IDS_ENTITIES_LONG_NAME_TITLE))).Str(), targetModelName.Str());
    log_->Write(line, false);
    put_field_text(target, "TITLE", title);
    return;
  }
  format_res_string(line, kIdsRenameTaken, entityCaption.Str(), tString(target->GetTitle()).Str(),
                    title.Str(), targetModelName.Str());
  log_->Write(line, true);
}

void tEntityMerge::MergeTitle(tEntityDescr* source, tEntityDescr* target, const tStr& targetModelName) {
  const tString title = display_title(source);
  put_field_text(target, target->IsVfp() ? "VFP_TITLE" : "TITLE", title);
  tString line;
  format_res_string(line, kIdsModify, tString(compare_kind_caption(tCompareKind::Entity)).Str(),
                    tString(target->GetName()).Str(), "TITLE", targetModelName.Str());
  log_->Write(line, false);
}

void tEntityMerge::MergeMembers(tModelCompareObject* entity) {
  auto* compared = dynamic_cast<tModelCompareEntity*>(entity);
  if (compared == nullptr) return;
  const struct {
    pModelCompareObject_tCollect* list;
    tMember kind;
  } lists[] = {
      {compared->Fields(), tMember::kField},
      {compared->Indexes(), tMember::kIndex},
      {compared->AlternateKeys(), tMember::kAlternateKey},
      {compared->Triggers(), tMember::kTrigger},
      {compared->Constraints(), tMember::kConstraint},
  };
  for (const auto& each : lists) {
    MergeMemberList(entity, each.list, each.kind, 0);
    MergeMemberList(entity, each.list, each.kind, 1);
  }
  pModelCompareObject_tCollect* relationships = compared->Relationships();
  if (relationships == nullptr) return;
  for (int32_t index = 1; index <= relationships->Count(); ++index) {
    tModelCompareObject* relationship = relationships->At(index);
    if (relationship == nullptr) continue;
    if (!merge_keeps_ignore(relationship)) relationship->action = entity->action;
    if (relationship->action != kCompareIgnore) ListRelationship(relationship);
  }
}

void tEntityMerge::MergeMemberList(tModelCompareObject* entity, pModelCompareObject_tCollect* list,
                                   tMember kind, int32_t pass) {
  if (entity == nullptr || list == nullptr) return;
  for (int32_t index = 1; index <= list->Count(); ++index) {
    tModelCompareObject* member = list->At(index);
    if (member == nullptr) continue;
    const int32_t action = merge_keeps_ignore(member) ? member->action : entity->action;
    if (action == kCompareIgnore) continue;
    member->action = action;
    const bool deleting = merge_deletes(merge_change(member->status, action));
    if (deleting != (pass == 1)) continue;
    tRef<tModelCompareObject> hold(member);
    Dispatch(kind, member, entity, action);
  }
}

void tEntityMerge::AddMembers(tModelCompareObject* entity) {
  if (entity == nullptr) return;
  const bool fromCurrent = entity->status == kCompareAdded;
  tDataModel* source = side_model(compare_, fromCurrent);
  const int32_t sourceId = fromCurrent ? entity->currentId : entity->comparedId;
  if (sourceId <= 0) return;
  const tModelCompareGates& gates = compare_->Gates();

  // Each member becomes a compared object of its own that the member merge sees as an addition.
  const auto hand_over = [&](const std::vector<tSourceMember>& members, const tStr& caption,
                             bool relationship, tMember kind) {
    for (const tSourceMember& each : members) {
      tRef<tModelCompareObject> member;
      compare_new_object(member);
      member->kind = caption;
      member->name = each.name;
      member->status = entity->status;
      member->action = entity->action;
      if (fromCurrent) {
        member->currentId = each.id;
      } else {
        member->comparedId = each.id;
      }
      if (relationship) {
        ListRelationship(member.Get());
      } else {
        Dispatch(kind, member.Get(), entity, entity->action);
      }
    }
  };

  hand_over(members_of(source->NewEntityFieldsDescr(sourceId), kEvery),
            compare_kind_caption(tCompareKind::Field), false, tMember::kField);
  // The primary index follows the key, a foreign index its relationship.
  hand_over(members_of(source->NewEntityIndexesDescr(sourceId),
                       [](tDescriptor* member) {
                         auto* index = dynamic_cast<tIndexDescr*>(member);
                         return index != nullptr && !index->IsPrimary() && index->GetRelationId() <= 0;
                       }),
            compare_kind_caption(tCompareKind::Index), false, tMember::kIndex);
  hand_over(members_of(source->NewChildRelationsDescr(sourceId), kEvery),
            compare_kind_caption(tCompareKind::Relationship), true, tMember::kField);
  if (gates.alternateKey)
    hand_over(members_of(source->NewEntityAlternatesDescr(sourceId), kEvery),
              tResStr(tResID(kIdsAlternateKeyCaption)), false, tMember::kAlternateKey);
  if (gates.checkConstraint)
    hand_over(members_of(source->NewEntityConstraintsDescr(sourceId), kEvery),
              compare_kind_caption(tCompareKind::Constraint), false, tMember::kConstraint);
  // The automatic triggers are made by the target for its own relationships and rules.
  if (gates.trigger && gates.multipleTriggers)
    hand_over(members_of(source->NewEntityTriggersDescr(sourceId),
                         [](tDescriptor* member) {
                           auto* trigger = dynamic_cast<tEntTriggerDescr*>(member);
                           return trigger != nullptr && !trigger->IsAutoTrigger();
                         }),
              compare_kind_caption(tCompareKind::Trigger), false, tMember::kTrigger);
}

const tMemberMergeRoutines::tMember* tEntityMerge::RoutineOf(tMember kind) const {
  if (members_ == nullptr) return nullptr;
  switch (kind) {
    case tMember::kField:
      return &members_->field;
    case tMember::kIndex:
      return &members_->index;
    case tMember::kAlternateKey:
      return &members_->alternateKey;
    case tMember::kTrigger:
      return &members_->trigger;
    case tMember::kConstraint:
      return &members_->constraint;
  }
  return nullptr;
}

void tEntityMerge::Dispatch(tMember kind, tModelCompareObject* member, tModelCompareObject* entity,
                            int32_t action) {
  const tMemberMergeRoutines::tMember* routine = RoutineOf(kind);
  if (routine != nullptr && *routine) (*routine)(member, entity, action);
}

void tEntityMerge::ListRelationship(tModelCompareObject* relationship) {
  if (pModelCompareObject_tCollect* list = compare_->WorkList(tModelCompare::kWorkRelationships))
    list->Add(relationship);
}

void tEntityMerge::Install(tMergeRoutines& routines) {
  routines.entity = [this](tModelCompareObject* object) { Merge(object); };
}
