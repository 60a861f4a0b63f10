/*
 * Rewrites the references of a view's columns from the source model's identifiers to the target's.
 * Each column is mapped in one of three ways, to an entity's field, to another view's column or to
 * a field reached over a join path, by matching names. On the way the entities and paths that the
 * source view's all-fields list names are remembered, and RebuildAllFields turns that memory into
 * the target's list, so it must be called after the columns. Paths missing in the target are
 * created there.
 */
#include "compare/merge/view_translation.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "compare/merge/merge_lookup.h"
#include "compare/model_compare.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/path.h"
#include "model/path_manager.h"

namespace {

constexpr uint32_t kIdsFieldNotFound =
    32252;  // "Error: Cannot Add View Field %s in Model: %s ,%s %s not found"
constexpr uint32_t kIdsPathNotFound = 32254;   // "... ,path or field not found"
constexpr uint32_t kIdsKindField = 31691;      // "Field"
constexpr uint32_t kIdsKindViewField = 31719;  // "View Field"

// The (path, entity) pairs of an all-fields list: "path|entity|path|entity|...". A pair whose
// first field is there counts; a missing second field reads as 0.
std::vector<std::pair<int32_t, int32_t>> all_fields_pairs(const tStr& text) {
  std::vector<std::string> fields;
  const std::string list = tString(tString(text).Trim()).Str();
  size_t start = 0;
  // "0|12|7|0|" splits into four fields. The closing bar adds no empty fifth one, because the loop
  // ends when the start reaches the end of the text.
  while (start < list.size()) {
    size_t end = list.find('|', start);
    if (end == std::string::npos) end = list.size();
    fields.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::pair<int32_t, int32_t>> pairs;
  // The step of two reads "0|12|7|0|" as (0, 12) and (7, 0). Text that is no number reads as 0.
  for (size_t at = 0; at < fields.size(); at += 2) {
    const auto first = static_cast<int32_t>(std::strtol(fields[at].c_str(), nullptr, 10));
    const auto second =
        at + 1 < fields.size() ? static_cast<int32_t>(std::strtol(fields[at + 1].c_str(), nullptr, 10)) : 0;
    pairs.emplace_back(first, second);
  }
  return pairs;
}

// The all-fields list of the view a column belongs to.
tString all_fields_of_view(tDataModel* model, int32_t viewId) {
  if (viewId <= 0) return tString();
  tRef<tDescriptor> view(model->GetLogViewById(viewId));
  return view ? field_text(view.Get(), "ALL_FIELDS") : tString();
}

// Path 0 marks a pair that stands for a whole entity. The entity part may be negative, which is
// how a view is written in the list.
bool names_entity(const tStr& allFields, int32_t entityPart) {
  for (const auto& [path, entity] : all_fields_pairs(allFields))
    if (path == 0 && entity == entityPart) return true;
  return false;
}

// Here the path alone decides; the second number of the pair plays no part.
bool names_path(const tStr& allFields, int32_t pathId) {
  for (const auto& [path, entity] : all_fields_pairs(allFields))
    if (path == pathId) return true;
  return false;
}

// The target entity that pairs with the source entity of that identifier: its IDENTIFIER, 0
// when the source has no such entity or the target no counterpart.
int32_t matching_entity(tModelCompare* compare, tDataModel* source, tDataModel* target, int32_t sourceId) {
  // FindEntity yields a record number, which is turned into the identifier that references are
  // stored with.
  if (sourceId <= 0) return 0;
  tRef<tDescriptor> entity(source->GetEntityById(sourceId));
  if (!entity) return 0;
  const int32_t record = compare->FindEntity(source, entity.Get(), target);
  return record > 0 ? set_identifier(target->GetEntitiesDescr(), record) : 0;
}

// The IDENTIFIER of the entity's field of that name; 0 when none.
int32_t field_named(tDataModel* model, int32_t entityId, const tStr& name) {
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  if (!fields || name.IsEmpty()) return 0;
  return set_identifier(fields.Get(), fields->FindName(name));
}

}  // namespace

tViewTranslation::tViewTranslation(tModelCompare* compare, tMergeLog* log, tDataModel* source,
                                   tDataModel* target, const tStr& targetModelName)
    : compare_(compare), log_(log), source_(source), target_(target), targetName_(targetModelName) {}

bool tViewTranslation::TranslateViewField(tDescriptor* sourceField, tDescriptor* targetField,
                                          tVFieldsDescr* targetFields, bool newField) {
  if (sourceField == nullptr || targetField == nullptr) return false;
  const tString name = field_text(sourceField, "NAME");
  const int32_t entityId = field_long(sourceField, "I_ENTITY");
  const int32_t fieldId = field_long(sourceField, "I_FIELD");
  // When I_VFIELD is set, I_ENTITY holds the identifier of a view, not of an entity, so the two
  // cases below look it up in different sets.
  const int32_t vfieldId = field_long(sourceField, "I_VFIELD");
  const int32_t pathId = field_long(sourceField, "I_PATH");

  // A new column that names nothing of the target goes again; an existing one keeps what it had.
  const auto refuse = [&](const tStr& line) {
    if (log_ != nullptr) log_->Write(line, true);
    if (!newField || targetFields == nullptr) return;
    // The set is ordered by place: the column's record is found by walking it.
    const int32_t columnId = field_long(targetField, "IDENTIFIER");
    for (int32_t record = targetFields->First(); record > 0; record = targetFields->Skip(record, 1)) {
      tRef<tDescriptor> column(targetFields->GetItem(record));
      if (column && field_long(column.Get(), "IDENTIFIER") == columnId) {
        // The descriptor is released before its record is deleted.
        column.Reset(nullptr);
        targetFields->DeleteAt(record);
        break;
      }
    }
  };
  tString line;
  // An existing column does not stop at a failed match: its old references stay, the failure is
  // logged, and it still takes the places and the expression below.
  if (entityId > 0 && fieldId > 0 && !MapViewFieldEntity(sourceField, targetField)) {
    // The message names the missing partner as "Entity.Field", or as much of it as the source
    // model can still supply.
    tString what;
    tRef<tDescriptor> entity(source_->GetEntityById(entityId));
    if (entity) {
      what = field_text(entity.Get(), "NAME");
      tRef<tDescriptor> field(source_->GetFieldById(fieldId));
      if (field) what = tString(what.Concat(".").Concat(field_text(field.Get(), "NAME")));
    }
    refuse(format_res_string(line, kIdsFieldNotFound, name.Str(), targetName_.Str(),
                             tString(tResStr(tResID(kIdsKindField))).Str(), what.Str()));
    if (newField) return false;
  }
  if (entityId > 0 && vfieldId > 0 && !MapViewFieldView(sourceField, targetField)) {
    tString what;
    tRef<tDescriptor> view(source_->GetLogViewById(entityId));
    if (view) {
      what = field_text(view.Get(), "V_NAME");
      tRef<tDescriptor> column(source_->GetVFieldById(vfieldId));
      if (column) what = tString(what.Concat(".").Concat(field_text(column.Get(), "NAME")));
    }
    refuse(format_res_string(line, kIdsFieldNotFound, name.Str(), targetName_.Str(),
                             tString(tResStr(tResID(kIdsKindViewField))).Str(), what.Str()));
    if (newField) return false;
  }
  // A column with a path needs I_FIELD as well. If I_ENTITY is 0, the entity test above is skipped
  // and this is the only mapping the column gets.
  if (pathId > 0 && fieldId > 0 && !MapViewFieldPath(sourceField, targetField)) {
    refuse(format_res_string(line, kIdsPathNotFound, name.Str(), targetName_.Str()));
    if (newField) return false;
  }
  // Places are taken over as they are, even when columns before this one were refused; the caller
  // renumbers them once all columns are done.
  for (const char* place : {"NUMBER", "ORDER", "GROUP"}) {
    const int32_t value = field_long(sourceField, place);
    if (value != field_long(targetField, place)) put_field_long(targetField, place, value);
  }
  // A source column with neither field nor view column is a plain expression. If the target column
  // still refers to something, all four references are cleared together, so that none is left
  // pointing to the old object.
  if (fieldId == 0 && vfieldId == 0 &&
      field_long(targetField, "I_FIELD") + field_long(targetField, "I_VFIELD") != 0) {
    for (const char* reference : {"I_ENTITY", "I_PATH", "I_FIELD", "I_VFIELD"})
      put_field_long(targetField, reference, 0);
  }
  // The expression text is copied unchanged; its elements are matched later, when the caller
  // rebuilds them.
  put_field_text(targetField, "EXPR", field_text(sourceField, "EXPR"));
  targetField->Flush();
  // For an existing column this is also reached after a failed match, so true does not mean that
  // every reference was translated.
  return true;
}

bool tViewTranslation::MapViewFieldEntity(tDescriptor* sourceField, tDescriptor* targetField) {
  const int32_t sourceEntity = field_long(sourceField, "I_ENTITY");
  tRef<tDescriptor> entity(source_->GetEntityById(sourceEntity));
  if (!entity) return false;
  const int32_t targetEntity = matching_entity(compare_, source_, target_, sourceEntity);
  if (targetEntity <= 0) return false;
  tRef<tDescriptor> field(source_->GetFieldById(field_long(sourceField, "I_FIELD")));
  if (!field) return false;
  const int32_t targetFieldId = field_named(target_, targetEntity, field_text(field.Get(), "NAME"));
  // Both partners must be found before anything is written, so a failure leaves the target column
  // with its old references.
  if (targetFieldId <= 0) return false;
  put_field_long(targetField, "I_ENTITY", targetEntity);
  put_field_long(targetField, "I_FIELD", targetFieldId);
  // The pair is remembered only when the source view lists the whole entity, which is the only
  // case RebuildAllFields looks up.
  if (names_entity(all_fields_of_view(source_, field_long(sourceField, "I_VIEW")), sourceEntity))
    entities_.emplace(sourceEntity, targetEntity);
  return true;
}

bool tViewTranslation::MapViewFieldView(tDescriptor* sourceField, tDescriptor* targetField) {
  const int32_t sourceViewId = field_long(sourceField, "I_ENTITY");
  tRef<tDescriptor> view(source_->GetLogViewById(sourceViewId));
  if (!view) return false;
  tEntityLogViewsDescr* targetViews = target_->GetLogViewsDescr();
  if (targetViews == nullptr) return false;
  // Views are paired by name alone, so the view referred to must already be in the target under
  // the same V_NAME.
  const int32_t targetViewId =
      set_identifier(targetViews, targetViews->FindName(field_text(view.Get(), "V_NAME")));
  if (targetViewId <= 0) return false;
  tRef<tDescriptor> column(source_->GetVFieldById(field_long(sourceField, "I_VFIELD")));
  if (!column) return false;
  tRef<tVFieldsDescr> targetColumns(target_->NewViewFieldsDescr(targetViewId, nullptr));
  if (!targetColumns) return false;
  const int32_t targetColumn =
      set_identifier(targetColumns.Get(), targetColumns->SeekName(field_text(column.Get(), "NAME")));
  if (targetColumn <= 0) return false;
  put_field_long(targetField, "I_ENTITY", targetViewId);
  put_field_long(targetField, "I_VFIELD", targetColumn);
  // Views are kept under negated identifiers, so that view 5 and entity 5 do not collide in one
  // map. Source view 5 matched to target view 9 is stored as -5 to -9, and "0|-5|" becomes
  // "0|-9|".
  if (names_entity(all_fields_of_view(source_, field_long(sourceField, "I_VIEW")), -sourceViewId))
    entities_.emplace(-sourceViewId, -targetViewId);
  return true;
}

bool tViewTranslation::MapViewFieldPath(tDescriptor* sourceField, tDescriptor* targetField) {
  tPathManager* paths = source_->GetPathManager();
  const int32_t sourcePathId = field_long(sourceField, "I_PATH");
  if (paths == nullptr || paths->FindPath(sourcePathId) == nullptr) return false;
  int32_t targetFieldId = 0;
  int32_t targetPathId = 0;
  if (!TranslatePath(sourceField, targetFieldId, targetPathId)) return false;
  // The path determines the entity that the field belongs to, so I_ENTITY is set to 0 beside it.
  put_field_long(targetField, "I_ENTITY", 0);
  put_field_long(targetField, "I_FIELD", targetFieldId);
  put_field_long(targetField, "I_PATH", targetPathId);
  if (names_path(all_fields_of_view(source_, field_long(sourceField, "I_VIEW")), sourcePathId))
    paths_.emplace(sourcePathId, targetPathId);
  return true;
}

bool tViewTranslation::TranslatePath(tDescriptor* sourceField, int32_t& targetFieldId,
                                     int32_t& targetPathId) {
  tPathManager* sourcePaths = source_->GetPathManager();
  tPathManager* targetPaths = target_->GetPathManager();
  if (sourcePaths == nullptr || targetPaths == nullptr) return false;
  tPath* path = sourcePaths->FindPath(field_long(sourceField, "I_PATH"));
  tRef<tDescriptor> view(source_->GetLogViewById(field_long(sourceField, "I_VIEW")));
  if (path == nullptr || !view) return false;
  const int32_t baseEntity = field_long(view.Get(), "I_ENTITY");
  tRef<tDescriptor> base(source_->GetEntityById(baseEntity));
  if (!base) return false;
  // A path can be stored from either end. If the base entity is its first end the relationships
  // are read as stored, otherwise backwards.
  const bool forward = baseEntity == path->firstEnd;
  const int32_t targetBase = matching_entity(compare_, source_, target_, baseEntity);
  if (targetBase <= 0) return false;

  // The walk starts at the base entity on both sides; each source relationship leads to the next
  // source entity, and the target relationship of the same name between the matched entities to
  // the next target entity.
  tNumList targetRelations(false);
  int32_t currentSource = baseEntity;
  int32_t currentTarget = targetBase;
  const int32_t count = path->relations.Count();
  for (int32_t step = 0; step < count; ++step) {
    // With relationships 10, 20 and the base at the second end, step 0 reads 20 and step 1 reads
    // 10.
    const auto relationId = static_cast<int32_t>(path->relations.Get(forward ? step : count - 1 - step));
    tRef<tDescriptor> relation(source_->GetRelationById(relationId));
    if (!relation) return false;
    // The walk goes up when the entity it stands on is the child. A relationship of an entity with
    // itself therefore counts as upward.
    const bool up = currentSource == field_long(relation.Get(), "I_CHILD");
    const int32_t nextSource = field_long(relation.Get(), up ? "I_PARENT" : "I_CHILD");
    const int32_t nextTarget = matching_entity(compare_, source_, target_, nextSource);
    if (nextTarget <= 0) return false;
    const tString relationName = field_text(relation.Get(), "NAME");
    // The candidates are opened from the entity the walk goes to, then narrowed by the entity it
    // comes from and by name, since two entities may be joined by several relationships.
    tRef<tRelationsDescr> candidates(up ? target_->NewParentRelationsDescr(nextTarget)
                                        : target_->NewChildRelationsDescr(nextTarget));
    if (!candidates) return false;
    int32_t found = 0;
    for (int32_t record = candidates->First(); record > 0 && found == 0;
         record = candidates->Skip(record, 1)) {
      tRef<tDescriptor> candidate(candidates->GetItem(record));
      if (!candidate) continue;
      const int32_t otherEnd = field_long(candidate.Get(), up ? "I_CHILD" : "I_PARENT");
      if (otherEnd == currentTarget && field_text(candidate.Get(), "NAME") == relationName)
        found = field_long(candidate.Get(), "IDENTIFIER");
    }
    if (found <= 0) return false;
    // On a backward walk each find goes to the front, which restores the stored order: finding 21
    // and then 11 gives 11, 21.
    if (forward)
      targetRelations.Push(found);
    else
      targetRelations.InsertAt(found, 0);
    currentSource = nextSource;
    currentTarget = nextTarget;
  }
  tRef<tDescriptor> sourceFieldRow(source_->GetFieldById(field_long(sourceField, "I_FIELD")));
  if (!sourceFieldRow) return false;
  // The field is looked for in the last entity reached. A path without relationships would look in
  // the base entity.
  const int32_t fieldId = field_named(target_, currentTarget, field_text(sourceFieldRow.Get(), "NAME"));
  if (fieldId <= 0) return false;

  // The ends are put back in the order of the source path, matching the order of the relationship
  // list.
  const int32_t firstEnd = forward ? targetBase : currentTarget;
  const int32_t secondEnd = forward ? currentTarget : targetBase;
  // An equal path already in the target is used again instead of making a second one, and takes
  // over the source's aliases.
  tPath* same = targetPaths->FindSamePath(targetRelations, firstEnd, secondEnd, nullptr);
  if (same != nullptr) {
    // The aliases are compared before they are set; afterwards they would always be equal and the
    // path would never be saved.
    const bool differ = !(same->parentAlias == path->parentAlias) || !(same->childAlias == path->childAlias);
    same->SetParentAlias(path->parentAlias);
    same->SetChildAlias(path->childAlias);
    if (differ) {
      same->Save(target_);
      targetPaths->SetChanged();
    }
    targetPathId = same->identifier;
  } else {
    tRef<tPath> made(new tPath(targetRelations, firstEnd, secondEnd));
    made->SetParentAlias(path->parentAlias);
    made->SetChildAlias(path->childAlias);
    // A path the manager does not accept ends the translation with both results unset; they are
    // written only on success.
    if (!targetPaths->AddPath(made.Get(), firstEnd)) return false;
    // Written at once, as a paste writes the paths its views use: the columns name it from now on.
    targetPaths->SaveChanges(true);
    targetPathId = made->identifier;
  }
  targetFieldId = fieldId;
  return true;
}

tString tViewTranslation::RebuildAllFields(const tStr& sourceAllFields) const {
  std::string rebuilt;
  for (const auto& [path, entity] : all_fields_pairs(sourceAllFields)) {
    if (path == 0) {
      // A pair whose entity or path was not matched is dropped. With entity 12 matched to 31 and
      // path 7 to 4, "0|12|7|0|" becomes "0|31|4|0|"; without a match for path 7 it becomes
      // "0|31|".
      const auto found = entities_.find(entity);
      if (found != entities_.end()) rebuilt += "0|" + std::to_string(found->second) + "|";
    } else {
      const auto found = paths_.find(path);
      if (found != paths_.end()) rebuilt += std::to_string(found->second) + "|0|";
    }
  }
  return tString(rebuilt.c_str());
}
