#include "compare/merge/merge_relationships.h"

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
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/sub_cat.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"

namespace {

constexpr uint32_t kIdsEntityNotFound =
    32248;  // "Error: Cannot Add Relationship %s ... ,Entity %s not found"
constexpr uint32_t kIdsNoForeignKey =
    32249;  // "Error: Cannot Add Relationship %s ... ,no fk found for pk %s"
constexpr uint32_t kIdsDeleteFailed = 41100;  // "the Relationship %s could not be deleted from Model: %s"
constexpr uint32_t kIdsIncomplete = 41101;    // "the Relationship %s could not be completed in Model: %s"
constexpr uint32_t kIdsSubCategoryFailed = 41102;  // "the sub-category of Relationship %s ... Model: %s"
constexpr uint32_t kIdsEndsMissing = 41103;  // "Error: Cannot Add Relationship %s in Model: %s ,its ... %s"
constexpr uint32_t kIdsRefused = 41104;      // "Error: Cannot Add Relationship %s in Model: %s ,... refused"
constexpr uint32_t kIdsModifyGone = 41105;   // "Error: Cannot Modify Relationship %s in Model: %s ,... %s"

// The referential-integrity references, in the order they are translated.
constexpr const char* kTemplateFields[] = {"I_INSERT", "I_DELETE", "I_UPDATE_P", "I_UPDATE_C"};

tRef<tRelationDescr> relation_of(tDataModel* model, int32_t id) {
  return held_by_id<tRelationDescr>(model, id, new_relation_by_id);
}

// A failure that leaves the model half-changed: the driver reverts both models and shows it.
[[noreturn]] void fail(uint32_t id, const tStr& relationName, const tStr& modelName) {
  tString text;
  format_res_string(text, id, relationName.Str(), modelName.Str());
  throw std::runtime_error(text.Str());
}

// The target model's entity that pairs with the source's one (the comparison's rule, never the
// identifier); null when there is none.
tRef<tEntityDescr> target_entity(tModelCompare* compare, tDataModel* source, tEntityDescr* sourceEntity,
                                 tDataModel* target) {
  tRef<tEntityDescr> entity;
  const int32_t record = compare->FindEntity(source, sourceEntity, target);
  tEntitiesDescr* entities = target->GetEntitiesDescr();
  if (record > 0 && entities != nullptr) entity.Reset(dynamic_cast<tEntityDescr*>(entities->GetItem(record)));
  return entity;
}

// The identifier of the field of that NAME in the set; 0 when it has none.
int32_t field_named(tEntityFieldsDescr* fields, const tStr& name) {
  if (fields == nullptr) return 0;
  const int32_t record = fields->FindName(name);
  if (record <= 0) return 0;
  tRef<tDescriptor> field(fields->GetItem(record));
  return field_long(field.Get(), "IDENTIFIER");
}

// One key field of the target parent and the target child's field that is to carry it (0: the
// field is made anew by migration).
struct tKeyPlace {
  int32_t parentFieldId;
  int32_t childFieldId;
};

}  // namespace

tRelationshipMerge::tRelationshipMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

void tRelationshipMerge::Merge(tModelCompareObject* object) {
  if (object == nullptr || object->action == kCompareIgnore) return;
  tRef<tRelationDescr> current = relation_of(compare_->CurrentModel(), object->currentId);
  tRef<tRelationDescr> compared = relation_of(compare_->ComparedModel(), object->comparedId);
  if (!current && !compared) return;
  run_merge_change(
      merge_change(object),
      [&](bool toCurrent) {
        if (tRelationDescr* source = toCurrent ? compared.Get() : current.Get())
          Add(object, source, toCurrent);
      },
      [&](bool fromCurrent) {
        if (tRelationDescr* relation = fromCurrent ? current.Get() : compared.Get())
          Delete(object, relation, fromCurrent);
      },
      [&] {
        const bool toCompared = object->action == kCompareApplyToCompared;
        tRelationDescr* source = toCompared ? current.Get() : compared.Get();
        tRelationDescr* target = toCompared ? compared.Get() : current.Get();
        const tString& targetName = side_name(compare_, !toCompared);
        if (source == nullptr) {
          tString line;
          log_->Write(format_res_string(line, kIdsModifyGone, object->name.Str(), targetName.Str(),
                                        side_name(compare_, toCompared).Str()),
                      true);
          return;
        }
        // Mended: a relationship whose parent (or child) is another entity on the other side, or
        // that went with its old parent earlier in this merge, is re-created from the source
        // between the entities that pair with its own; copying its properties would leave it
        // lost or hung on the wrong parent.
        tString currentEnd;
        tString comparedEnd;
        const bool endsDiffer = object->GetProperty("I_PARENT", currentEnd, comparedEnd) ||
                                object->GetProperty("I_CHILD", currentEnd, comparedEnd);
        if (target == nullptr || endsDiffer) {
          Add(object, source, !toCompared, target);
          return;
        }
        Modify(object, current.Get(), compared.Get());
      });
}

void tRelationshipMerge::Delete(tModelCompareObject* object, tRelationDescr* relation, bool fromCurrent) {
  const tString& modelName = side_name(compare_, fromCurrent);
  const tString name(relation->GetName());
  steps_->LogRemoving(object, name, modelName);
  // The fields it migrated stay in the child: they are the child's fields in the other model's
  // eyes too, and the field merge decides on them. Mended: asked of the deletion itself rather
  // than by marking the child attached for the while, so that nothing stays marked when it fails.
  if (!relation->Delete(true)) fail(kIdsDeleteFailed, name, modelName);
  compare_->SetChanged(true);
}

void tRelationshipMerge::Add(tModelCompareObject* object, tRelationDescr* source, bool toCurrent,
                             tRelationDescr* replaced) {
  tDataModel* target = side_model(compare_, toCurrent);
  tDataModel* sourceModel = side_model(compare_, !toCurrent);
  const tString& targetName = side_name(compare_, toCurrent);
  const tString name(source->GetName());

  tRef<tEntityDescr> sourceParent(new_entity_by_id(sourceModel, source->GetParentId()));
  tRef<tEntityDescr> sourceChild(new_entity_by_id(sourceModel, source->GetChildId()));
  tString line;
  if (!sourceParent || !sourceChild) {
    log_->Write(format_res_string(line, kIdsEndsMissing, name.Str(), targetName.Str(),
                                  side_name(compare_, !toCurrent).Str()),
                true);
    return;
  }
  tRef<tEntityDescr> parent = target_entity(compare_, sourceModel, sourceParent.Get(), target);
  if (!parent) {
    log_->Write(format_res_string(line, kIdsEntityNotFound, name.Str(), targetName.Str(),
                                  tString(sourceParent->GetName()).Str()),
                true);
    return;
  }
  tRef<tEntityDescr> child = target_entity(compare_, sourceModel, sourceChild.Get(), target);
  if (!child) {
    log_->Write(format_res_string(line, kIdsEntityNotFound, name.Str(), targetName.Str(),
                                  tString(sourceChild->GetName()).Str()),
                true);
    return;
  }

  // Every key field of the target parent gets its place on the target child before anything is
  // written: the child's field that carries the source's namesake key field, or a new one.
  std::vector<tKeyPlace> places;
  {
    tRef<tEntityFieldsDescr> parentFields(target->NewEntityFieldsDescr(parent->GetId()));
    tRef<tEntityFieldsDescr> childFields(target->NewEntityFieldsDescr(child->GetId()));
    tRef<tEntityFieldsDescr> sourceParentFields(sourceModel->NewEntityFieldsDescr(sourceParent->GetId()));
    auto* sourceLinks = dynamic_cast<tUniFieldsDescr*>(sourceModel->GetUniFieldsDescr());
    if (!parentFields || !childFields || !sourceParentFields || sourceLinks == nullptr)
      fail(kIdsIncomplete, name, targetName);
    for (int32_t record = parentFields->First(); record > 0; record = parentFields->Skip(record, 1)) {
      tRef<tFieldDescr> key(new tFieldDescr(target, record));
      if (!key->IsKey()) continue;
      const tString keyName(key->GetName());
      const int32_t sourceKeyId = field_named(sourceParentFields.Get(), keyName);
      if (sourceKeyId == 0) {
        places.push_back({key->GetId(), 0});
        continue;
      }
      int32_t childFieldId = 0;
      const int32_t sourceChildFieldId = sourceLinks->GetMigratedFieldId(sourceKeyId, source->GetId());
      tRef<tFieldDescr> sourceChildField(
          sourceChildFieldId > 0 ? new_field_by_id(sourceModel, sourceChildFieldId) : nullptr);
      if (sourceChildField) childFieldId = field_named(childFields.Get(), sourceChildField->GetName());
      if (childFieldId == 0) {
        log_->Write(format_res_string(line, kIdsNoForeignKey, name.Str(), targetName.Str(), keyName.Str()),
                    true);
        return;
      }
      places.push_back({key->GetId(), childFieldId});
    }
  }

  if (replaced != nullptr) Delete(object, replaced, toCurrent);

  // A sub-category of the same title among the target parent's is taken as it is. Mended: one
  // that must be made is made only once the relationship stands, so that a refused relationship
  // (a cycle) leaves no sub-category without relationships behind.
  const int32_t sourceSubCatId = source->GetSubCatId();
  int32_t subCatId = 0;
  bool makeSubCat = false;
  if (sourceSubCatId != 0) {
    tRef<tSubCatDescr> sourceSubCat(new tSubCatDescr(sourceModel, sourceSubCatId));
    if (sourceSubCat->GetId() != 0) {
      subCatId = FindSubCategory(target, sourceModel, sourceSubCatId, parent->GetId());
      makeSubCat = subCatId == 0;
    }
  }

  tRef<tRelationDescr> relation(
      new tRelationDescr(target, parent->GetId(), child->GetId(), source->GetType()));
  if (subCatId != 0) relation->SetNewSubCatId(subCatId);
  if (!relation->Create(false)) {
    // A relationship that would close a cycle is refused by the model itself.
    log_->Write(format_res_string(line, kIdsRefused, name.Str(), targetName.Str()), true);
    return;
  }
  if (makeSubCat) {
    subCatId = MakeSubCategory(target, sourceModel, sourceSubCatId, parent->GetId());
    if (subCatId == 0) fail(kIdsSubCategoryFailed, name, targetName);
  }
  compare_->SetChanged(true);

  steps_->LogAdding(object, name, targetName);

  const bool sameDbms = compare_->SameDbms();
  steps_->CopyRecordAttributes(target, source, relation.Get(), sameDbms, true, true);
  const tString fitted =
      steps_->FitName(name, target->GetRelationsDescr(), model_dbms(target), relation.Get());
  put_field_text(relation.Get(), "NAME", fitted);
  put_field_long(relation.Get(), "I_SUBCAT", subCatId);
  if (sameDbms) {
    for (const char* field : kTemplateFields)
      steps_->MapNewReference(field, source, sourceModel->GetTrigTemplatesDescr(), relation.Get(),
                              target->GetTrigTemplatesDescr(), false);
  } else {
    // Mended: the attribute copy carries the source's template identifiers along, and a template
    // of the source's system means nothing in the target's; as a paste does, the target's current
    // templates serve.
    for (const char* field : kTemplateFields) put_field_long(relation.Get(), field, 0);
  }
  relation->Flush();

  // The key links in the target parent's field order: a placed key field is linked to the child's
  // field as it is; a key field without a place migrates into a new field of the child. The
  // field is made directly, not through the model's migration mode: matching, that would migrate
  // the parent's whole key again and make a second field for a key placed later in the order.
  {
    auto* links = dynamic_cast<tUniFieldsDescr*>(target->GetUniFieldsDescr());
    tRef<tEntityFieldsDescr> childFields(target->NewEntityFieldsDescr(child->GetId()));
    if (links == nullptr || !childFields) fail(kIdsIncomplete, fitted, targetName);
    const bool asKey = relation->GetType() != '1';
    for (const tKeyPlace& place : places) {
      tRef<tFieldDescr> key(new_field_by_id(target, place.parentFieldId));
      if (!key) fail(kIdsIncomplete, fitted, targetName);
      if (place.childFieldId == 0) {
        if (!relation->MigrateField(key.Get(), childFields.Get(), asKey, 0))
          fail(kIdsIncomplete, fitted, targetName);
        continue;
      }
      tRef<tFieldDescr> childField(new_field_by_id(target, place.childFieldId));
      if (!childField) fail(kIdsIncomplete, fitted, targetName);
      links->AddLink(childField.Get(), place.parentFieldId, relation->GetId(), "");
    }
  }
  relation->MatchForeignIndex();
  relation->Flush();
}

void tRelationshipMerge::Modify(tModelCompareObject* object, tRelationDescr* current,
                                tRelationDescr* compared) {
  tDataModel* currentModel = compare_->CurrentModel();
  tDataModel* comparedModel = compare_->ComparedModel();
  steps_->CopyComparedProperties(object, current, compared);
  steps_->RenameObject(object, current, compared, currentModel->GetRelationsDescr(),
                       comparedModel->GetRelationsDescr(), "NAME");
  const bool toCompared = object->action == kCompareApplyToCompared;
  for (const char* field : kTemplateFields) {
    tString currentValue;
    tString comparedValue;
    if (!object->GetProperty(field, currentValue, comparedValue)) continue;
    if (toCompared) {
      steps_->MapReference(field, currentValue, compared, comparedModel->GetTrigTemplatesDescr(), object,
                           current, compare_->ComparedName(), true);
    } else {
      steps_->MapReference(field, comparedValue, current, currentModel->GetTrigTemplatesDescr(), object,
                           compared, compare_->CurrentName(), true);
    }
  }
  current->Flush();
  compared->Flush();
  compare_->SetChanged(true);
}

int32_t tRelationshipMerge::FindSubCategory(tDataModel* target, tDataModel* source, int32_t sourceSubCatId,
                                            int32_t targetParentId) {
  tRef<tSubCatDescr> sourceSubCat(new tSubCatDescr(source, sourceSubCatId));
  if (sourceSubCat->GetId() == 0) return 0;
  const tString title(tString(sourceSubCat->GetTitle()).Trim());
  tRef<tSubCatsDescr> subCats(target->NewEntitySubCatsDescr(targetParentId));
  if (!subCats) return 0;
  for (int32_t record = subCats->First(); record > 0; record = subCats->Skip(record, 1)) {
    tRef<tSubCatDescr> subCat(dynamic_cast<tSubCatDescr*>(subCats->GetItem(record)));
    if (subCat && tString(tString(subCat->GetTitle()).Trim()) == title) return subCat->GetId();
  }
  return 0;
}

int32_t tRelationshipMerge::MakeSubCategory(tDataModel* target, tDataModel* source, int32_t sourceSubCatId,
                                            int32_t targetParentId) {
  tRef<tSubCatDescr> sourceSubCat(new tSubCatDescr(source, sourceSubCatId));
  tRef<tSubCatDescr> made(new tSubCatDescr(target, targetParentId, tSubCatDescr::kNewOf));
  if (!made->Insert()) return 0;
  steps_->CopyRecordAttributes(target, sourceSubCat.Get(), made.Get(), compare_->SameDbms(), true, false);
  made->Flush();
  return made->GetId();
}

void tRelationshipMerge::Install(tMergeRoutines& routines) {
  routines.relationship = [this](tModelCompareObject* object) { Merge(object); };
}
