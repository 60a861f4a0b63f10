/*
 * Carries one alternate key difference from one compared model into the other. Merge turns the
 * key's status and the action into an add, a delete or a modify; the add and modify paths go on to
 * MergeAlternateKeyColumns, which opens the two keys again by id and translates the source's field
 * identifiers. The compare object is the state shared between those steps: its action gives the
 * direction and its currentId and comparedId find the keys, so they must be set before the columns
 * are merged.
 */
#include "compare/merge/merge_alternate_keys.h"

#include "compare/compare_attribute_title.h"
#include "compare/compare_object.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_members.h"
#include "compare/model_compare.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/paste/paste_keys.h"

namespace {

constexpr uint32_t kIdsModify = 32240;      // "Modify %s %s::%s in Model: %s ..."
constexpr uint32_t kIdsKeyInvalid = 41060;  // "Error: Cannot Modify %s %s::key in Model %s ,key: '%s' ..."

// The result can be empty, so callers test it before they use the key.
tRef<tAlternateDescr> key_of(tDataModel* model, int32_t id) {
  return held_by_id<tAlternateDescr>(model, id,
                                     [](tDataModel* m, int32_t i) { return m->GetAlternateById(i); });
}

// The column lines speak of the kind by the comparison's caption whatever caption the key's
// object carries.
tTmpStr key_caption() {
  return compare_kind_caption(tCompareKind::AlternateKey);
}

}  // namespace

tAlternateKeyMerge::tAlternateKeyMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

// The flag differs between the routines: Add gets the side written to and Delete the side removed
// from, both with true for the current model, while Modify gets true when the compared model is
// the target. An action other than kCompareApplyToCompared that reaches Modify therefore writes to
// the current model.
void tAlternateKeyMerge::Merge(tModelCompareObject* key, tModelCompareObject* entity, int32_t action) {
  if (key == nullptr || entity == nullptr) return;
  run_merge_change(
      merge_change(key->status, action), [&](bool toCurrent) { Add(key, entity, toCurrent); },
      [&](bool fromCurrent) { Delete(key, entity, fromCurrent); },
      [&] { Modify(key, entity, action == kCompareApplyToCompared); });
}

// The owning entity is taken from the key record itself, so the entity argument is unused. With
// fromCurrent true and currentId 7, key 7 of the current model supplies the record number, entity
// id and name, which are copied out because they are needed after the reference is gone.
void tAlternateKeyMerge::Delete(tModelCompareObject* object, tModelCompareObject* /*entity*/,
                                bool fromCurrent) {
  tDataModel* model = side_model(compare_, fromCurrent);
  const tString& modelName = side_name(compare_, fromCurrent);
  int32_t record = 0;
  int32_t entityId = 0;
  tString name;
  {
    tRef<tAlternateDescr> key = key_of(model, fromCurrent ? object->currentId : object->comparedId);
    if (!key) return;
    record = key->GetRecordNumber();
    entityId = key->GetEntityId();
    name = tString(key->GetName());
  }  // the record is released before its row goes
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(entityId));
  // A record number of 0 or less names no row; stopping here keeps the log from reporting a
  // removal that does not happen.
  if (!keys || record <= 0) return;
  steps_->LogRemoving(object, name, modelName);
  keys->DeleteAt(record);
  compare_->SetChanged(true);
}

void tAlternateKeyMerge::Add(tModelCompareObject* object, tModelCompareObject* entity, bool toCurrent) {
  tDataModel* target = side_model(compare_, toCurrent);
  tDataModel* sourceModel = side_model(compare_, !toCurrent);
  const tString& targetName = side_name(compare_, toCurrent);
  // The new key hangs on the target model's own id for the entity. An id below 1 means there is no
  // entity to receive it, and nothing is appended.
  const int32_t targetEntityId = toCurrent ? entity->currentId : entity->comparedId;
  tRef<tAlternateDescr> source = key_of(sourceModel, toCurrent ? object->comparedId : object->currentId);
  if (!source || targetEntityId < 1) return;
  tRef<tAlternatesDescr> keys(target->NewEntityAlternatesDescr(targetEntityId));
  if (!keys) return;
  // The row number is kept to the end: the row is fetched by it now and deleted by it if the
  // columns are refused.
  const int32_t record = keys->Append();
  if (record <= 0) return;
  int32_t addedId = 0;
  {
    tRef<tAlternateDescr> added(dynamic_cast<tAlternateDescr*>(keys->GetItem(record)));
    if (!added) return;
    put_field_long(added.Get(), "I_ENTITY", targetEntityId);
    const tString sourceName(source->GetName());
    steps_->LogAdding(object, sourceName, targetName);
    steps_->CopyRecordAttributes(target, source.Get(), added.Get(), compare_->SameDbms(), true, true);
    // Set after the general copy so that the fitted name is the one that stays.
    put_field_text(added.Get(), "NAME",
                   steps_->FitName(sourceName, keys.Get(), model_dbms(target), added.Get()));
    const tModelCompareGates& gates = compare_->Gates();
    if (gates.tableSpace)
      steps_->MapNewReference("I_TSPACE", source.Get(), sourceModel->GetTableSpacesDescr(), added.Get(),
                              target->GetTableSpacesDescr(), false);
    if (gates.storage)
      steps_->MapNewReference("I_STORAGE", source.Get(), sourceModel->GetStoragesDescr(), added.Get(),
                              target->GetStoragesDescr(), false);
    added->Flush();
    addedId = added->GetIdentifier();
  }
  compare_->SetChanged(true);
  // MergeAlternateKeyColumns finds its keys through these fields. For an add to the current model
  // with addedId 57, currentId becomes 57 and the action kCompareApplyToCurrent, so the column
  // step opens 57 in the current model as the target and comparedId in the other as the source.
  if (toCurrent)
    object->currentId = addedId;
  else
    object->comparedId = addedId;
  object->action = toCurrent ? kCompareApplyToCurrent : kCompareApplyToCompared;
  if (MergeAlternateKeyColumns(object)) return;
  // The copied column list names fields of the other model: a key over them would be over
  // columns its table lacks, or over the wrong ones.
  tString name;
  {
    // Read back from the target because the fitted name may differ from the source's; the block
    // releases the reference before the row is deleted.
    tRef<tAlternateDescr> added = key_of(target, addedId);
    if (added) name = tString(added->GetName());
  }
  steps_->LogRemoving(object, name, targetName);
  keys->DeleteAt(record);
  // Clears the id stored above so that the object does not go on pointing at the deleted row.
  if (toCurrent)
    object->currentId = 0;
  else
    object->comparedId = 0;
}

void tAlternateKeyMerge::Modify(tModelCompareObject* object, tModelCompareObject* /*entity*/,
                                bool toCompared) {
  tDataModel* current = compare_->CurrentModel();
  tDataModel* compared = compare_->ComparedModel();
  tRef<tAlternateDescr> currentKey = key_of(current, object->currentId);
  tRef<tAlternateDescr> comparedKey = key_of(compared, object->comparedId);
  if (!currentKey || !comparedKey) return;
  tDataModel* targetModel = toCompared ? compared : current;
  tAlternateDescr* target = toCompared ? comparedKey.Get() : currentKey.Get();
  tAlternateDescr* source = toCompared ? currentKey.Get() : comparedKey.Get();
  const tString& targetName = side_name(compare_, !toCompared);
  // Set before the steps below, which take the direction from the object, and before the column
  // merge, which refuses an object without one.
  object->action = toCompared ? kCompareApplyToCompared : kCompareApplyToCurrent;

  // The columns go over by field and the places by reference, below.
  steps_->CopyComparedProperties(object, currentKey.Get(), comparedKey.Get(),
                                 {"COL_LIST", "I_STORAGE", "I_TSPACE"});
  {
    tRef<tAlternatesDescr> currentSet(current->NewEntityAlternatesDescr(currentKey->GetEntityId()));
    tRef<tAlternatesDescr> comparedSet(compared->NewEntityAlternatesDescr(comparedKey->GetEntityId()));
    steps_->RenameObject(object, currentKey.Get(), comparedKey.Get(), currentSet.Get(), comparedSet.Get(),
                         "NAME");
  }
  tString currentValue;
  tString comparedValue;
  for (const bool storage : {true, false}) {
    const char* field = storage ? "I_STORAGE" : "I_TSPACE";
    // Without such a property the target keeps its place. Otherwise the source side's value is
    // looked up among the target model's own storages or table spaces.
    if (!object->GetProperty(field, currentValue, comparedValue)) continue;
    tTableDescr* places = storage ? targetModel->GetStoragesDescr() : targetModel->GetTableSpacesDescr();
    steps_->MapReference(field, toCompared ? currentValue : comparedValue, target, places, object, source,
                         targetName, false);
  }
  currentKey->Flush();
  comparedKey->Flush();
  compare_->SetChanged(true);
  // Both references are let go after the flush because MergeAlternateKeyColumns opens the same two
  // keys by id and writes through its own reference.
  currentKey.Reset(nullptr);
  comparedKey.Reset(nullptr);
  // The result is not used: if the columns are refused, the properties, name and places already
  // written stay, whereas Add takes the whole key out again.
  if (object->GetProperty("COL_LIST", currentValue, comparedValue)) MergeAlternateKeyColumns(object);
}

// Returns false without a log line for a null object, an action that gives no direction, or a key
// missing on either side.
bool tAlternateKeyMerge::MergeAlternateKeyColumns(tModelCompareObject* object) {
  if (object == nullptr) return false;
  if (object->action != kCompareApplyToCurrent && object->action != kCompareApplyToCompared) return false;
  const bool toCompared = object->action == kCompareApplyToCompared;
  tDataModel* targetModel = side_model(compare_, !toCompared);
  tDataModel* sourceModel = side_model(compare_, toCompared);
  const tString& targetName = side_name(compare_, !toCompared);
  tRef<tAlternateDescr> target = key_of(targetModel, toCompared ? object->comparedId : object->currentId);
  tRef<tAlternateDescr> source = key_of(sourceModel, toCompared ? object->currentId : object->comparedId);
  if (!target || !source) return false;

  tRef<tEntityFieldsDescr> fields(targetModel->NewEntityFieldsDescr(target->GetEntityId()));
  const tStrStr columns(tString(source->GetColList()).Trim());
  tString rebuilt;
  // A missing field set skips the loop and is refused like an unmatched column. A list with no
  // items also skips the loop but counts as matched, so an empty list is written.
  bool matched = fields.Get() != nullptr;
  for (int32_t item = 1; matched && item <= columns.Count(); ++item) {
    const int32_t sourceField = tSubStr(columns.Field(item)).ToLong();
    // Matched by name: the same name, or between systems the name as the target's system fits it.
    const int32_t record = find_pasted_field(targetModel, fields.Get(), sourceModel, sourceField);
    tRef<tDescriptor> field(record > 0 ? fields->GetItem(record) : nullptr);
    // The record number is only a position in the entity's field set; the column list needs the
    // field's identifier. Source columns matched to fields 40 and 38, in that order, give
    // "40|38|", so the key's column order is kept.
    const int32_t targetField = field ? field_long(field.Get(), "IDENTIFIER") : 0;
    if (targetField <= 0) {
      matched = false;
      break;
    }
    rebuilt += tString(static_cast<long>(targetField));
    rebuilt += "|";
  }
  // One unmatched column refuses the whole list, and the part rebuilt so far is dropped. The line
  // shows the source's raw list, whose numbers are field identifiers of the source model.
  if (!matched) {
    if (log_ != nullptr) {
      tString line;
      log_->Write(format_res_string(line, kIdsKeyInvalid, key_caption(), tString(target->GetName()),
                                    targetName, tString(source->GetColList())),
                  true);
    }
    return false;
  }
  put_field_text(target.Get(), "COL_LIST", rebuilt);
  target->Flush();
  compare_->SetChanged(true);
  // An added key was already reported by Add, so the column change gets a line of its own just for
  // a modified key.
  if (object->status == kCompareModified && log_ != nullptr) {
    const tString caption = key_caption();
    tString line;
    log_->Write(format_res_string(line, kIdsModify, caption, tString(target->GetName()),
                                  tString(compare_attribute_title(caption, "COL_LIST")), targetName),
                false);
  }
  return true;
}

void tAlternateKeyMerge::InstallMembers(tMemberMergeRoutines& routines) {
  // The routine captures this, so the merge object must still exist whenever the routine is
  // called.
  routines.alternateKey = [this](tModelCompareObject* key, tModelCompareObject* entity, int32_t action) {
    Merge(key, entity, action);
  };
}
