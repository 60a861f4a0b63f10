#include "compare/merge/merge_key_changes.h"

#include <string>
#include <vector>

#include "compare/compare_attribute_title.h"
#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"

namespace {

constexpr uint32_t kIdsFieldCaption = 31691;  // "Field"
constexpr uint32_t kIdsModify = 32240;        // "Modify %s %s::%s in Model: %s ..."
constexpr uint32_t kIdsNoForeignKey =
    41042;                                // "Error: Cannot set field %s to primary in Model: %s ,no fk found"
constexpr uint32_t kIdsKeyTitle = 41043;  // "PK"

// A relationship of the target's entity and the child field that is to carry the new key into
// it; 0 when the relationship migrates the key anew.
struct tKeyCarrier {
  int32_t relationId;
  int32_t childFieldId;
};

// The model's user-defined type of that identifier (new, count 0), or null.
tDataObjectTypeDescr* type_by_id(tDataModel* model, int32_t id) {
  if (id <= 0) return nullptr;
  tDescriptor* found = model->GetDataObjectTypeById(id);
  auto* type = dynamic_cast<tDataObjectTypeDescr*>(found);
  if (type == nullptr && found != nullptr) tRef<tDescriptor> drop(found);
  return type;
}

}  // namespace

tKeyChangeMerge::tKeyChangeMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

void tKeyChangeMerge::Install(tMergeRoutines& routines) {
  routines.keyChange = [this](tModelCompareObject* object) { Merge(object); };
}

void tKeyChangeMerge::Merge(tModelCompareObject* object) {
  if (object == nullptr || object->action == kCompareIgnore) return;
  const bool toCompared = object->action == kCompareApplyToCompared;
  tDataModel* targetModel = side_model(compare_, !toCompared);
  tDataModel* sourceModel = side_model(compare_, toCompared);
  const int32_t targetId = toCompared ? object->comparedId : object->currentId;
  const int32_t sourceId = toCompared ? object->currentId : object->comparedId;
  tRef<tFieldDescr> target(targetId > 0 ? new_field_by_id(targetModel, targetId) : nullptr);
  tRef<tFieldDescr> source(sourceId > 0 ? new_field_by_id(sourceModel, sourceId) : nullptr);
  if (!target || !source) return;
  tString currentValue;
  tString comparedValue;
  if (object->GetProperty("PK_O_ATTR", currentValue, comparedValue)) {
    MergeKeyObjectAttributes(source.Get(), target.Get(), targetModel);
    return;
  }
  if (source->IsKey()) {
    if (target->IsObject()) {
      put_field_text(target.Get(), "P_KEY", "T");
      if (compare_->Gates().userType && source->IsObject())
        MergeKeyObjectAttributes(source.Get(), target.Get(), targetModel);
      return;
    }
    MakeKey(object, source.Get(), target.Get(), sourceModel, targetModel);
    return;
  }
  DropKey(target.Get(), targetModel);
}

// The new key's foreign keys: for every relationship in which the target's entity is the parent,
// the child field the source model has for it (by the relationship's NAME, the source's child
// field linked to the source key, that field's entity and NAME in the target), or a new
// migration where the source has no such relationship. Nothing is written until every
// relationship is resolved, so a child that lacks the source's foreign-key field leaves the field
// and all relationships as they were.
void tKeyChangeMerge::MakeKey(tModelCompareObject* object, tFieldDescr* source, tFieldDescr* target,
                              tDataModel* sourceModel, tDataModel* targetModel) {
  const tString& targetName =
      targetModel == compare_->CurrentModel() ? compare_->CurrentName() : compare_->ComparedName();
  const tString targetField(target->GetName());
  std::vector<tKeyCarrier> carriers;
  {
    tRef<tRelationsDescr> relations(targetModel->NewParentRelationsDescr(target->GetEntityId()));
    tTableDescr* sourceRelations = sourceModel->GetRelationsDescr();
    auto* sourceByName = dynamic_cast<tDalvoTableDescr*>(sourceRelations);
    tRef<tUniFieldsDescr> sourceLinks(new tUniFieldsDescr(sourceModel, 0));
    for (int32_t record = relations ? relations->First() : -1; record > 0;
         record = relations->Skip(record, 1)) {
      tRef<tRelationDescr> relation(new tRelationDescr(record, targetModel));
      const int32_t sourceRecord = sourceByName != nullptr ? sourceByName->FindName(relation->GetName()) : -1;
      if (sourceRecord <= 0) {
        carriers.push_back({relation->GetId(), 0});
        continue;
      }
      tRef<tDescriptor> sourceRelation(sourceRelations->GetItem(sourceRecord));
      const int32_t sourceRelationId = sourceRelation ? field_long(sourceRelation.Get(), "IDENTIFIER") : 0;
      const int32_t sourceChildId = sourceLinks->GetMigratedFieldId(source->GetId(), sourceRelationId);
      int32_t childFieldId = 0;
      tRef<tFieldDescr> sourceChild(sourceChildId > 0 ? new_field_by_id(sourceModel, sourceChildId)
                                                      : nullptr);
      tRef<tEntityDescr> sourceChildEntity(sourceChild ? sourceChild->NewEntityDescr() : nullptr);
      const int32_t entityRecord =
          sourceChildEntity ? compare_->FindEntity(sourceModel, sourceChildEntity.Get(), targetModel) : -1;
      tEntitiesDescr* targetEntities = targetModel->GetEntitiesDescr();
      if (entityRecord > 0 && targetEntities != nullptr) {
        tRef<tDescriptor> childEntity(targetEntities->GetItem(entityRecord));
        const int32_t childEntityId = childEntity ? field_long(childEntity.Get(), "IDENTIFIER") : 0;
        tRef<tEntityFieldsDescr> childFields(
            childEntityId > 0 ? targetModel->NewEntityFieldsDescr(childEntityId) : nullptr);
        const int32_t fieldRecord = childFields ? childFields->FindName(sourceChild->GetName()) : -1;
        if (fieldRecord > 0) {
          tRef<tDescriptor> childField(childFields->GetItem(fieldRecord));
          if (childField) childFieldId = field_long(childField.Get(), "IDENTIFIER");
        }
      }
      if (childFieldId <= 0) {
        tString line;
        log_->Write(format_res_string(line, kIdsNoForeignKey, targetField, targetName), true);
        return;
      }
      carriers.push_back({relation->GetId(), childFieldId});
    }
  }
  if (object->status == kCompareModified) {
    tString line;
    log_->Write(format_res_string(line, kIdsModify, tResStr(tResID(kIdsFieldCaption)), targetField,
                                  tResStr(tResID(kIdsKeyTitle)), targetName),
                false);
  }
  // The foreign keys are placed below, one by one: the key flag alone must not migrate the key.
  target->SetPropagation(false);
  put_field_text(target, "P_KEY", "T");
  target->Flush();
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(targetModel, 0));
  for (const tKeyCarrier& carrier : carriers) {
    tRef<tRelationDescr> relation(new_relation_by_id(targetModel, carrier.relationId));
    if (!relation) continue;
    if (carrier.childFieldId == 0) {
      relation->MigrateNewKeyField(target);
    } else {
      tRef<tFieldDescr> child(new_field_by_id(targetModel, carrier.childFieldId));
      if (child) links->AddLink(child.Get(), target->GetId(), carrier.relationId, "");
    }
  }
  compare_->SetChanged(true);
}

void tKeyChangeMerge::DropKey(tFieldDescr* target, tDataModel* targetModel) {
  const tString& targetName =
      targetModel == compare_->CurrentModel() ? compare_->CurrentName() : compare_->ComparedName();
  tString line;
  log_->Write(format_res_string(line, kIdsModify, tResStr(tResID(kIdsFieldCaption)),
                                tString(target->GetName()), tResStr(tResID(kIdsKeyTitle)), targetName),
              false);
  if (target->IsObject()) {
    put_field_text(target, "P_KEY", "F");
    put_field_text(target, "PK_O_ATTR", "");
    compare_->SetChanged(true);
    return;
  }
  // Out of the key: its foreign-key links go, the fields migrated into the children stay. Asked
  // of this record alone, never by marking the entity attached in the model.
  target->SetKeepMigratedFields(true);
  put_field_text(target, "P_KEY", "F");
  target->Flush();
  compare_->SetChanged(true);
}

void tKeyChangeMerge::MergeKeyObjectAttributes(tFieldDescr* source, tFieldDescr* target,
                                               tDataModel* targetModel) {
  if (source == nullptr || target == nullptr || targetModel == nullptr || !target->IsObject()) return;
  tString names(source->GetObjAttrNames(false));
  tString paths;
  if (!names.IsEmpty()) {
    names += ",";
    tRef<tDataObjectTypeDescr> type(type_by_id(targetModel, target->GetDomainId()));
    if (!type) return;
    const std::string all(names.Str());
    for (size_t start = 0, comma = all.find(','); comma != std::string::npos;
         start = comma + 1, comma = all.find(',', start)) {
      paths += tString(type->ResolveAttrPath(tString(all.substr(start, comma - start).c_str())));
      paths += "/";
    }
  }
  put_field_text(target, "PK_O_ATTR", paths);
  const tString& targetName =
      targetModel == compare_->CurrentModel() ? compare_->CurrentName() : compare_->ComparedName();
  const tString caption = tString(tResStr(tResID(kIdsFieldCaption)));
  tString line;
  log_->Write(format_res_string(line, kIdsModify, caption, tString(target->GetName()),
                                tString(compare_attribute_title(caption, "PK_O_ATTR")), targetName),
              false);
  compare_->SetChanged(true);
}
