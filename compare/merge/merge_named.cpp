/*
 * Carries out the merge of compared objects that are each one dictionary record, driven by a table
 * that maps a kind's caption to its set, its lookup by identifier and its naming rule. Merge finds
 * the table row and passes run_merge_change three callables: add, delete, or copy the differences
 * between two existing records. The direction flag picks the target model, and its negation picks
 * the source. Model attributes take a separate path: MergeModelAttributes copies them at once but
 * sets the DBMS value aside in members, and ApplyDeferredDbms writes it from the finish routine
 * that Install wraps.
 */
#include "compare/merge/merge_named.h"

#include <utility>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/model_compare.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"

namespace {

constexpr uint32_t kIdsDefaultDbcKept =
    40930;  // "Error: Cannot delete Vfp Dbc %s from Model: %s because it is a default"

constexpr const char* kNameField = "NAME";
constexpr const char* kDbmsField = "DBMS";

// What differs between the kinds of the shared shape: the set objects are added to and deleted
// from, the lookup of a record by identifier, and whether a model's default is kept.
struct tNamedKind {
  // Identifies the row: find_kind compares the caption of this value with the object's kind text.
  tCompareKind kind;
  // Yields the set of the model it is given, so one row serves both sides of the comparison.
  // Callers that write through the set test it for null first.
  tTableDescr* (*set)(tDataModel* model);
  // Takes an identifier, not a record number. The two are different values: Append and FindId
  // return record numbers, and GetItem and DeleteAt take them.
  tDescriptor* (*byId)(tDataModel* model, int32_t id);
  // When true, Delete refuses to remove a container that reports itself as the default and logs a
  // line instead.
  bool keepsDefault;
  const char* nameField = "NAME";
  bool connection = false;  // named as the source is, its container reference translated
};

// A captureless lambda converts to these function pointers only if its return type matches
// exactly. That is why some rows spell out "-> tTableDescr*", and a new row whose getter returns a
// derived type needs the same. Storages and table spaces share one lookup by identifier, as do
// rules and defaults; their sets come from different getters.
const tNamedKind kKinds[] = {
    {tCompareKind::VfpDbc, [](tDataModel* m) { return m->GetDbcsDescr(); },
     [](tDataModel* m, int32_t id) { return m->GetDbcById(id); }, true},
    {tCompareKind::Storage, [](tDataModel* m) { return m->GetStoragesDescr(); },
     [](tDataModel* m, int32_t id) { return m->GetTspById(id); }, false},
    {tCompareKind::TableSpace, [](tDataModel* m) { return m->GetTableSpacesDescr(); },
     [](tDataModel* m, int32_t id) { return m->GetTspById(id); }, false},
    {tCompareKind::Rule, [](tDataModel* m) -> tTableDescr* { return m->GetRulesDescr(); },
     [](tDataModel* m, int32_t id) { return m->GetCheckById(id); }, false},
    {tCompareKind::Default, [](tDataModel* m) -> tTableDescr* { return m->GetDefaultsDescr(); },
     [](tDataModel* m, int32_t id) { return m->GetCheckById(id); }, false},
    {tCompareKind::Sequence, [](tDataModel* m) -> tTableDescr* { return m->GetSequencesDescr(); },
     [](tDataModel* m, int32_t id) { return m->GetSequenceById(id); }, false},
    {tCompareKind::Connection, [](tDataModel* m) { return m->GetConnectionsDescr(); },
     [](tDataModel* m, int32_t id) { return m->GetConnectionById(id); }, false, "CON_NAME", true},
};

constexpr const char* kContainerField = "I_DBC";

// The returned pointer refers to the static table, so it stays valid for the whole run. Null means
// the caption belongs to no kind merged here; Handles and Merge both rest on that answer, so a new
// row in the table extends both.
const tNamedKind* find_kind(const tStr& caption) {
  for (const tNamedKind& kind : kKinds)
    if (caption == compare_kind_caption(kind.kind)) return &kind;
  return nullptr;
}

// The record of the model with that identifier; empty for an identifier below 1 or none found.
tRef<tDescriptor> record_of(const tNamedKind& kind, tDataModel* model, int32_t id) {
  // The result sits in a tRef that lets go at the end of the caller's scope. An identifier of 0,
  // as for a side that lacks the object, gives an empty reference without a lookup.
  tRef<tDescriptor> record;
  if (id >= 1) record.Reset(kind.byId(model, id));
  return record;
}

}  // namespace

tNamedObjectMerge::tNamedObjectMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

bool tNamedObjectMerge::Handles(const tStr& kindCaption) {
  return find_kind(kindCaption) != nullptr;
}

// The kind is resolved before anything else, and an unknown caption returns here. Add and Delete
// look it up again and dereference the result unchecked, so they must be reached through this
// method.
void tNamedObjectMerge::Merge(tModelCompareObject* object) {
  const tNamedKind* kind = find_kind(object->kind);
  if (kind == nullptr) return;
  const bool toCurrent = object->action == kCompareApplyToCurrent;
  run_merge_change(
      merge_change(object), [&](bool toCurrentModel) { Add(object, toCurrentModel); },
      [&](bool fromCurrent) { Delete(object, fromCurrent); },
      [&] {
        tDataModel* current = compare_->CurrentModel();
        tDataModel* compared = compare_->ComparedModel();
        tRef<tDescriptor> currentRecord = record_of(*kind, current, object->currentId);
        tRef<tDescriptor> comparedRecord = record_of(*kind, compared, object->comparedId);
        // Copying differences needs both records; if either can't be opened, neither model is
        // touched.
        if (!currentRecord || !comparedRecord) return;
        // The current record goes first and the compared one second whatever the direction, which
        // travels in the object's action.
        steps_->CopyComparedProperties(object, currentRecord.Get(), comparedRecord.Get());
        // Connections skip the rename step and have their container reference mapped instead; the
        // other kinds go through RenameObject with the sets of both models.
        if (kind->connection) {
          // The container is named alike in both models, not by identifier.
          tString currentDbc;
          tString comparedDbc;
          if (object->GetProperty(kContainerField, currentDbc, comparedDbc)) {
            // The value comes from the source side, while the record written and the set searched
            // belong to the target. Applied to current, the compared model's container text is
            // resolved among the current model's containers.
            if (toCurrent) {
              steps_->MapReference(kContainerField, comparedDbc, currentRecord.Get(), current->GetDbcsDescr(),
                                   object, comparedRecord.Get(), compare_->CurrentName(), false);
            } else {
              steps_->MapReference(kContainerField, currentDbc, comparedRecord.Get(),
                                   compared->GetDbcsDescr(), object, currentRecord.Get(),
                                   compare_->ComparedName(), false);
            }
          }
        } else {
          steps_->RenameObject(object, currentRecord.Get(), comparedRecord.Get(), kind->set(current),
                               kind->set(compared), kNameField);
        }
        currentRecord->Flush();
        comparedRecord->Flush();
      });
}

// With toCurrent true and comparedId 7, record 7 of the compared model is the source and the new
// row goes into the current model; with false, currentId and the two models swap roles.
void tNamedObjectMerge::Add(tModelCompareObject* object, bool toCurrent) {
  const tNamedKind& kind = *find_kind(object->kind);
  tDataModel* target = side_model(compare_, toCurrent);
  tDataModel* sourceModel = side_model(compare_, !toCurrent);
  tRef<tDescriptor> source = record_of(kind, sourceModel, toCurrent ? object->comparedId : object->currentId);
  if (!source) return;
  tTableDescr* set = kind.set(target);
  if (set == nullptr) return;
  // Append gives a record number, and 0 or less means no row was made. Nothing has been logged by
  // then, so a failed append leaves no line about an addition.
  const int32_t record = set->Append();
  if (record <= 0) return;
  tRef<tDescriptor> added(set->GetItem(record));
  if (!added) return;
  const tString name = field_text(source.Get(), kind.nameField);
  const tString& targetName = side_name(compare_, toCurrent);
  steps_->LogAdding(object, name, targetName);
  steps_->CopyRecordAttributes(target, source.Get(), added.Get(), compare_->SameDbms(), true, true);
  // The name is put after the attribute copy, so the text written here is the one that stays in
  // the record. A connection takes the source's name unchanged.
  if (kind.connection) {
    added->PutField(name, added->FindText(kind.nameField));
    if (sourceModel->GetGlobalsDescr()->IsVfp() && target->GetGlobalsDescr()->IsVfp())
      steps_->MapNewReference(kContainerField, source.Get(), sourceModel->GetDbcsDescr(), added.Get(),
                              target->GetDbcsDescr(), false);
  } else {
    // The name is fitted against the target's set and database system, and the new record is
    // passed along because it is already a row of that set.
    const tString fitted = steps_->FitName(name, set, model_dbms(target), added.Get());
    added->PutField(fitted, added->FindText(kNameField));
  }
  added->Flush();
  compare_->SetChanged(true);
}

// With fromCurrent true and currentId 12, the object with identifier 12 goes from the current
// model; with false, comparedId is used on the compared model.
void tNamedObjectMerge::Delete(tModelCompareObject* object, bool fromCurrent) {
  const tNamedKind& kind = *find_kind(object->kind);
  tDataModel* target = side_model(compare_, fromCurrent);
  const int32_t id = fromCurrent ? object->currentId : object->comparedId;
  const tString& targetName = side_name(compare_, fromCurrent);
  tString name;
  {
    tRef<tDescriptor> record = record_of(kind, target, id);
    if (!record) return;
    // Copied into a string that outlives the record, since the removal line is logged after the
    // record has been released.
    name = field_text(record.Get(), kind.nameField);
    if (kind.keepsDefault) {
      auto* container = dynamic_cast<tDbcDescr*>(record.Get());
      // This test comes before the removal is logged and before the row is touched, so a kept
      // default produces the refusal line alone.
      if (container != nullptr && container->IsDefault()) {
        tString line;
        format_res_string(line, kIdsDefaultDbcKept, name, targetName);
        log_->Write(line, true);
        return;
      }
    }
  }  // the record is released before its row goes
  auto* set = dynamic_cast<tDalvoTableDescr*>(kind.set(target));
  if (set == nullptr) return;
  // DeleteAt wants a record number, so the identifier is translated first. The removal is logged
  // only after the row has been found.
  const int32_t record = set->FindId(id);
  if (record <= 0) return;
  steps_->LogRemoving(object, name, targetName);
  set->DeleteAt(record);
  compare_->SetChanged(true);
}

void tNamedObjectMerge::MergeModelAttributes(tModelCompareObject* object) {
  // Tested here because this path doesn't go through run_merge_change.
  if (object->action == kCompareIgnore) return;
  // Everything but the database system property is copied now.
  steps_->CopyComparedProperties(object, compare_->CurrentModel()->GetGlobalsDescr(),
                                 compare_->ComparedModel()->GetGlobalsDescr(), {kDbmsField});
  tString currentValue;
  tString comparedValue;
  if (object->GetProperty(kDbmsField, currentValue, comparedValue)) {
    // The direction, value and kind are copied into members, so the compared object isn't needed
    // later. Applied to current with values A (current) and B (compared), B is kept and later
    // written to the current model. A second call with a DBMS difference would replace the first.
    deferredDbms_ = true;
    deferredToCurrent_ = object->action == kCompareApplyToCurrent;
    deferredValue_ = deferredToCurrent_ ? comparedValue : currentValue;
    deferredKind_ = object->kind;
  }
}

bool tNamedObjectMerge::ApplyDeferredDbms() {
  if (!deferredDbms_) return false;
  // Cleared before the write, so a repeated call returns false and writes nothing.
  deferredDbms_ = false;
  tDataModel* target = side_model(compare_, deferredToCurrent_);
  const tString& targetName = side_name(compare_, deferredToCurrent_);
  // The log step needs a compared object and the original wasn't kept, so a temporary one is built
  // with the saved kind and direction.
  tRef<tModelCompareObject> logged;
  compare_new_object(logged);
  logged->kind = deferredKind_;
  logged->action = deferredToCurrent_ ? kCompareApplyToCurrent : kCompareApplyToCompared;
  steps_->LogModify(logged.Get(), "", kDbmsField, targetName);
  tGlobalsDescr* globals = target->GetGlobalsDescr();
  globals->PutField(deferredValue_, globals->FindText(kDbmsField));
  globals->Flush();
  compare_->SetChanged(true);
  return true;
}

void tNamedObjectMerge::Install(tMergeRoutines& routines) {
  // One callable serves several routines because Merge picks the kind from the object's caption.
  // It captures this, not a copy.
  const auto merge = [this](tModelCompareObject* object) { Merge(object); };
  routines.modelAttributes = [this](tModelCompareObject* object) { MergeModelAttributes(object); };
  routines.dbc = merge;
  routines.tableSpace = merge;
  routines.check = merge;
  routines.sequence = merge;
  routines.connection = merge;
  // The previous finish routine is moved into the new one before the assignment replaces it, so it
  // still runs, and runs first. Without that capture, whatever was installed earlier would be
  // lost.
  routines.finish = [this, before = std::move(routines.finish)] {
    if (before) before();
    ApplyDeferredDbms();
  };
}
