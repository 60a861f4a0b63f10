#include "compare/merge/merge_indexes.h"

#include <algorithm>
#include <stdexcept>

#include "compare/compare_attribute_title.h"
#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_members.h"
#include "compare/model_compare.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/index_parser.h"
#include "odbc/paste/paste_attributes.h"

namespace {

constexpr uint32_t kIdsModify = 32240;      // "Modify %s %s::%s in Model: %s ..."
constexpr uint32_t kIdsKeyInvalid = 41060;  // "Error: Cannot Modify %s %s::key in Model %s ,key: '%s' ..."

// The longest tag an xBase index file takes.
constexpr int32_t kXbaseTagLength = 10;

tRef<tIndexDescr> index_of(tDataModel* model, int32_t id) {
  return held_by_id<tIndexDescr>(model, id, new_index_by_id);
}

bool is_vfp_model(tDataModel* model) {
  tGlobalsDescr* settings = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  return settings != nullptr && settings->IsVfp();
}

// How the log names an index: an xBase index by its table and its tag (its NAME alone is the
// table's), any other by its name, as the comparison lists them.
tString logged_name(tIndexDescr* index) {
  tString name(index->GetName());
  if (index->IsXbase()) {
    name += ".";
    name += tString(index->GetTag());
  }
  return name;
}

tTmpStr index_caption() {
  return compare_kind_caption(tCompareKind::Index);
}

// The tag an index of an xBase table gets from a name: the target system's forbidden characters
// replaced, cut to what an xBase tag takes, then free among the tags of the table's indexes.
tString fit_xbase_tag(tDataModel* model, tEntityIndexesDescr* indexes, const tStr& tableName,
                      const tStr& name, const tStr& dbms) {
  int32_t length = kXbaseTagLength;
  if (tDbmsesDescr* dbmses = model->GetDbmsesDescr()) {
    const int32_t limit = dbmses->GetIndexNameLen(dbms);
    if (limit > 0) length = std::min(length, limit);
  }
  tString tag(clean_dbms_name(model, tString(tString(name).Trim()), dbms));
  tag = tString(cut_dbms_name(tag, length));
  return tString(indexes->UniqueTag(tableName, tag));
}

}  // namespace

tIndexMerge::tIndexMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

void tIndexMerge::Merge(tModelCompareObject* index, tModelCompareObject* entity, int32_t action) {
  if (index == nullptr || entity == nullptr) return;
  run_merge_change(
      merge_change(index->status, action), [&](bool toCurrent) { Add(index, entity, toCurrent); },
      [&](bool fromCurrent) { Delete(index, entity, fromCurrent); },
      [&] { Modify(index, entity, action == kCompareApplyToCompared); });
}

void tIndexMerge::Delete(tModelCompareObject* object, tModelCompareObject* /*entity*/, bool fromCurrent) {
  tDataModel* model = side_model(compare_, fromCurrent);
  const tString& modelName = side_name(compare_, fromCurrent);
  int32_t record = 0;
  int32_t entityId = 0;
  tString name;
  {
    tRef<tIndexDescr> index = index_of(model, fromCurrent ? object->currentId : object->comparedId);
    if (!index) return;
    record = index->GetRecNo();
    entityId = index->GetEntityId();
    name = logged_name(index.Get());
  }  // the record is released before its row goes
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entityId));
  if (!indexes || record <= 0) return;
  steps_->LogRemoving(object, name, modelName);
  indexes->DeleteAt(record);
  compare_->SetChanged(true);
}

void tIndexMerge::Add(tModelCompareObject* object, tModelCompareObject* entity, bool toCurrent) {
  tDataModel* target = side_model(compare_, toCurrent);
  tDataModel* sourceModel = side_model(compare_, !toCurrent);
  const tString& targetName = side_name(compare_, toCurrent);
  const int32_t targetEntityId = toCurrent ? entity->currentId : entity->comparedId;
  tRef<tIndexDescr> source = index_of(sourceModel, toCurrent ? object->comparedId : object->currentId);
  tRef<tEntityDescr> targetEntity(targetEntityId >= 1 ? new_entity_by_id(target, targetEntityId) : nullptr);
  if (!source || !targetEntity) return;
  // A primary or foreign index is never added on its own: the target entity's key and the
  // relationship make their own, and a copy would be a second one.
  if (source->IsPrimary() || source->GetRelationId() > 0) return;
  tRef<tEntityIndexesDescr> indexes(target->NewEntityIndexesDescr(targetEntityId));
  if (!indexes) return;
  const int32_t record = indexes->Append();
  if (record <= 0) return;
  tRef<tIndexDescr> added(static_cast<tIndexDescr*>(indexes->GetItem(record)));
  if (!added) return;
  tDescriptor* row = added->GetComponent(0);
  put_field_long(row, "I_ENTITY", targetEntityId);

  const tString sourceName(source->GetName());
  steps_->LogAdding(object, logged_name(source.Get()), targetName);
  steps_->CopyRecordAttributes(target, source.Get(), added.Get(), compare_->SameDbms(), true, true);

  const tString targetDbms = model_dbms(target);
  const bool sourceXbase = source->IsXbase();
  const bool targetXbase = targetEntity->IsXbase();
  const tString tableName(targetEntity->GetName());
  // The copy may have brought the source's tag; it must not count against the new one.
  put_field_text(row, "TAG", "");
  if (targetXbase) {
    // An xBase index is named after its table and told apart by its tag; the tag follows the
    // xBase rules whichever system the index comes from.
    const tString tagFrom = sourceXbase ? tString(source->GetTag()) : sourceName;
    put_field_text(row, "TAG", fit_xbase_tag(target, indexes.Get(), tableName, tagFrom, targetDbms));
    put_field_text(row, "NAME", tableName);
  } else {
    const tString nameFrom = sourceXbase ? tString(source->GetTag()) : sourceName;
    put_field_text(row, "NAME", steps_->FitName(nameFrom, indexes.Get(), targetDbms, added.Get()));
  }

  const tModelCompareGates& gates = compare_->Gates();
  if (gates.tableSpace)
    steps_->MapNewReference("I_TSPACE", source.Get(), sourceModel->GetTableSpacesDescr(), added.Get(),
                            target->GetTableSpacesDescr(), false);
  if (gates.storage)
    steps_->MapNewReference("I_STORAGE", source.Get(), sourceModel->GetStoragesDescr(), added.Get(),
                            target->GetStoragesDescr(), false);
  MergeIndexType(added.Get(), source.Get());
  added->Flush();
  compare_->SetChanged(true);

  // The key follows at the end of the merge, found by the ids and the action written here.
  if (toCurrent)
    object->currentId = added->GetId();
  else
    object->comparedId = added->GetId();
  object->action = toCurrent ? kCompareApplyToCurrent : kCompareApplyToCompared;
  if (pModelCompareObject_tCollect* work = compare_->WorkList(tModelCompare::kWorkIndexes)) work->Add(object);
}

void tIndexMerge::Modify(tModelCompareObject* object, tModelCompareObject* /*entity*/, bool toCompared) {
  tDataModel* current = compare_->CurrentModel();
  tDataModel* compared = compare_->ComparedModel();
  tRef<tIndexDescr> currentIndex = index_of(current, object->currentId);
  tRef<tIndexDescr> comparedIndex = index_of(compared, object->comparedId);
  if (!currentIndex || !comparedIndex) return;
  tDataModel* targetModel = toCompared ? compared : current;
  tIndexDescr* target = toCompared ? comparedIndex.Get() : currentIndex.Get();
  tIndexDescr* source = toCompared ? currentIndex.Get() : comparedIndex.Get();
  const tString& targetName = side_name(compare_, !toCompared);
  object->action = toCompared ? kCompareApplyToCompared : kCompareApplyToCurrent;

  // The type goes through the type rules, the key through the parser and the places by
  // reference, below.
  steps_->CopyComparedProperties(object, currentIndex.Get(), comparedIndex.Get(),
                                 {"TYPE", "INDEX_KEY", "I_STORAGE", "I_TSPACE"});
  tRef<tEntityIndexesDescr> currentSet(current->NewEntityIndexesDescr(currentIndex->GetEntityId()));
  tRef<tEntityIndexesDescr> comparedSet(compared->NewEntityIndexesDescr(comparedIndex->GetEntityId()));
  steps_->RenameObject(object, currentIndex.Get(), comparedIndex.Get(), currentSet.Get(), comparedSet.Get(),
                       "NAME");
  tString currentValue;
  tString comparedValue;
  for (const bool storage : {true, false}) {
    const char* field = storage ? "I_STORAGE" : "I_TSPACE";
    if (!object->GetProperty(field, currentValue, comparedValue)) continue;
    tTableDescr* places = storage ? targetModel->GetStoragesDescr() : targetModel->GetTableSpacesDescr();
    steps_->MapReference(field, toCompared ? currentValue : comparedValue, target, places, object, source,
                         targetName, false);
  }
  if (object->GetProperty("TYPE", currentValue, comparedValue)) MergeIndexType(target, source);
  currentIndex->Flush();
  comparedIndex->Flush();
  compare_->SetChanged(true);
  if (object->GetProperty("INDEX_KEY", currentValue, comparedValue)) {
    if (pModelCompareObject_tCollect* work = compare_->WorkList(tModelCompare::kWorkIndexes))
      work->Add(object);
  }
}

void tIndexMerge::MergeIndexType(tIndexDescr* target, tIndexDescr* source) {
  if (target == nullptr || source == nullptr) return;
  // The type of a primary or foreign index follows from its role, not from the other model.
  if (target->IsPrimary() || target->GetRelationId() > 0) return;
  tDataModel* model = target->GetModel();
  tString letter(field_text(source->GetComponent(0), "TYPE"));
  const tString& modelName =
      model == compare_->ComparedModel() ? compare_->ComparedName() : compare_->CurrentName();
  if (log_ != nullptr) {
    const tString caption = index_caption();
    tString line;
    log_->Write(format_res_string(line, kIdsModify, caption, logged_name(target),
                                  tString(compare_attribute_title(caption, "TYPE")), modelName),
                false);
  }
  if (letter == tStr("C") && !is_vfp_model(model)) letter = tString("U");
  put_field_text(target->GetComponent(0), "TYPE", letter);
}

void tIndexMerge::MergeIndexKey(tModelCompareObject* object) {
  if (object == nullptr) return;
  if (object->action != kCompareApplyToCurrent && object->action != kCompareApplyToCompared) return;
  const bool toCompared = object->action == kCompareApplyToCompared;
  tDataModel* targetModel = side_model(compare_, !toCompared);
  tDataModel* sourceModel = side_model(compare_, toCompared);
  const tString& targetName = side_name(compare_, !toCompared);
  tRef<tIndexDescr> target = index_of(targetModel, toCompared ? object->comparedId : object->currentId);
  tRef<tIndexDescr> source = index_of(sourceModel, toCompared ? object->currentId : object->comparedId);
  if (!target || !source) return;
  const tString key(tString(source->GetIndexKey()).Trim());

  bool stored = false;
  const bool sourceXbase = source->IsXbase();
  const bool targetXbase = target->IsXbase();
  // A key kept as text is written as text only within one notation: an xBase expression means
  // nothing to an SQL index nor a column list to an xBase one, so across the two it must be
  // read into members like a built key.
  if (!target->IsExpBuild() && sourceXbase == targetXbase) {
    stored = put_field_text(target->GetComponent(0), "INDEX_KEY", key);
  } else {
    tRef<tIndexParser> parser(new tIndexParser(target.Get(), targetModel));
    parser->LoadFields();
    // The key is read in the notation it was written in; the members are then written in the
    // target's own.
    if (sourceXbase != targetXbase) parser->SetXBase(sourceXbase);
    bool fits = parser->Parse(key);
    if (fits && target->IsPrimary()) fits = parser->IsPrimaryKey();
    if (fits && !target->IsPrimary() && target->GetRelationId() > 0)
      fits = parser->IsForeignKey(target->GetRelationId());
    if (fits) {
      // The conversion functions of an xBase expression mean nothing to an SQL index; the order
      // and prefix of a column list stay.
      if (!targetXbase && sourceXbase) parser->ResetElements();
      parser->SetXBase(targetXbase);
      parser->ResetSeparator();
      // The old members go before the new ones are written: a write that fails half-way leaves
      // the index with neither, and the model in doubt.
      if (!parser->StoreElements()) {
        parser->SetIndex(nullptr);
        throw std::runtime_error("the members of an index could not be written");
      }
      stored = true;
    }
    parser->SetIndex(nullptr);
  }
  target->Flush();
  if (!stored) {
    if (log_ != nullptr) {
      tString line;
      log_->Write(format_res_string(line, kIdsKeyInvalid, index_caption(), logged_name(target.Get()),
                                    targetName, key),
                  true);
    }
    // An index this merge added has no key of its own to keep: the key it was copied with names
    // the other model's columns, and no table of the target has an index over them.
    if (object->status != kCompareModified) {
      const int32_t record = target->GetRecNo();
      const int32_t entityId = target->GetEntityId();
      const tString name(logged_name(target.Get()));
      target.Reset(nullptr);
      tRef<tEntityIndexesDescr> indexes(targetModel->NewEntityIndexesDescr(entityId));
      if (indexes && record > 0) {
        steps_->LogRemoving(object, name, targetName);
        indexes->DeleteAt(record);
      }
      if (toCompared)
        object->comparedId = 0;
      else
        object->currentId = 0;
    }
    return;
  }
  compare_->SetChanged(true);
  if (object->status == kCompareModified && log_ != nullptr) {
    const tString caption = index_caption();
    tString line;
    log_->Write(format_res_string(line, kIdsModify, caption, logged_name(target.Get()),
                                  tString(compare_attribute_title(caption, "INDEX_KEY")), targetName),
                false);
  }
}

void tIndexMerge::InstallMembers(tMemberMergeRoutines& routines) {
  routines.index = [this](tModelCompareObject* index, tModelCompareObject* entity, int32_t action) {
    Merge(index, entity, action);
  };
}

void tIndexMerge::Install(tMergeRoutines& routines) {
  routines.index = [this](tModelCompareObject* index) { MergeIndexKey(index); };
}
