/*
 * Merges compared stored procedures between two models, including their place in the ordered list.
 * Merge opens the records of both sides, then lets run_merge_change choose among Add, Delete and
 * Modify, handing them the records it holds. Add and Modify settle the place through move_to
 * before they copy attributes, names and the template reference. The direction flag selects the
 * target model, and its negation the source.
 */
#include "compare/merge/merge_procedures.h"

#include <utility>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/model_compare.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"

namespace {

tRef<tDescriptor> procedure_of(tDataModel* model, int32_t id) {
  return held_by_id<tDescriptor>(model, id, [](tDataModel* m, int32_t i) { return m->GetProcedureById(i); });
}

// Moves the procedure of that identifier to the place and numbers the others around it, in
// the order of their places (the procedures' siblings).
void move_to(tDataModel* model, int32_t id, int32_t place) {
  // Renumber, FindId and GetSiblings are reached through tDalvoTableDescr, so a set of another
  // type leaves the order as it is, as does a place below 1.
  auto* set = dynamic_cast<tDalvoTableDescr*>(model->GetProceduresDescr());
  if (set == nullptr || place < 1) return;
  const int32_t record = set->FindId(id);
  if (record <= 0) return;
  int32_t numberField = 0;
  {
    tRef<tDescriptor> row(set->GetItem(record));
    // The field's position is looked up through a row that is released again before renumbering
    // starts. If the row can't be opened, the position stays 0 and the method returns without
    // moving anything.
    if (row) numberField = row->FindText("NUMBER");
  }
  tRef<tTableDescr> siblings(set->GetSiblings(record));
  auto* ordered = dynamic_cast<tDalvoTableDescr*>(siblings.Get());
  if (ordered == nullptr || numberField <= 0) return;
  // The record number found in the full set is used in the sibling set too. With place 3, the row
  // with that record number is the one asked to stand third, and its siblings are numbered around
  // it.
  ordered->Renumber(numberField, record, place);
}

}  // namespace

tProcedureMerge::tProcedureMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

void tProcedureMerge::Merge(tModelCompareObject* object) {
  if (object == nullptr || object->action == kCompareIgnore) return;
  tRef<tDescriptor> current = procedure_of(compare_->CurrentModel(), object->currentId);
  tRef<tDescriptor> compared = procedure_of(compare_->ComparedModel(), object->comparedId);
  // One record is enough to go on, since an addition or a deletion has the procedure on one side.
  // The callables below test for the record they need and do nothing without it.
  if (!current && !compared) return;
  run_merge_change(
      merge_change(object),
      [&](bool toCurrent) {
        // The source of an addition is on the opposite side: adding to the current model reads the
        // compared record.
        if (tDescriptor* source = toCurrent ? compared.Get() : current.Get()) Add(object, toCurrent, source);
      },
      [&](bool fromCurrent) {
        if (tDescriptor* record = fromCurrent ? current.Get() : compared.Get())
          Delete(object, fromCurrent, record);
      },
      [&] {
        if (current && compared) Modify(object, current.Get(), compared.Get());
      });
}

void tProcedureMerge::Add(tModelCompareObject* object, bool toCurrent, tDescriptor* source) {
  tDataModel* target = side_model(compare_, toCurrent);
  tDataModel* sourceModel = side_model(compare_, !toCurrent);
  tTableDescr* set = target->GetProceduresDescr();
  if (set == nullptr) return;
  const int32_t record = set->Append();
  if (record <= 0) return;
  tRef<tDescriptor> added(set->GetItem(record));
  if (!added) return;
  const tString name = field_text(source, "NAME");
  steps_->LogAdding(object, name, side_name(compare_, toCurrent));
  // Kept in a local because the handle is dropped below; after the renumbering the identifier is
  // how the new row is found again.
  const int32_t id = field_long(added.Get(), "IDENTIFIER");
  const int32_t number = field_long(source, "NUMBER");
  // The new row is flushed and released before move_to renumbers the list, then opened again. The
  // writes that follow thus go through a record opened after the renumbering, not one from before
  // it. A source NUMBER of 4 asks for place 4; a NUMBER below 1 leaves the row where Append put
  // it.
  added->Flush();
  added.Reset(nullptr);
  move_to(target, id, number);
  added.Reset(target->GetProcedureById(id));
  if (!added) return;
  steps_->CopyRecordAttributes(target, source, added.Get(), true, true, false);
  // Follows the attribute copy, so the fitted name is what remains in the record, whatever the
  // copy put there.
  const tString fitted = steps_->FitName(name, set, model_dbms(target), added.Get());
  added->PutField(fitted, added->FindText("NAME"));
  // A template identifier has meaning within its own model, so the reference is translated using
  // the template sets of both.
  steps_->MapNewReference("I_TEMPLATE", source, sourceModel->GetProcTemplatesDescr(), added.Get(),
                          target->GetProcTemplatesDescr(), false);
  added->Flush();
  compare_->SetChanged(true);
}

void tProcedureMerge::Delete(tModelCompareObject* object, bool fromCurrent, tDescriptor* procedure) {
  tDataModel* model = side_model(compare_, fromCurrent);
  const int32_t id = field_long(procedure, "IDENTIFIER");
  steps_->LogRemoving(object, field_text(procedure, "NAME"), side_name(compare_, fromCurrent));
  tTableDescr* set = model->GetProceduresDescr();
  auto* procedures = dynamic_cast<tDalvoTableDescr*>(set);
  if (procedures == nullptr) return;
  // The identifier is turned into a record number, which is what DeleteAt takes; if no row is
  // found, the model isn't marked as changed.
  const int32_t record = procedures->FindId(id);
  if (record <= 0) return;
  procedures->DeleteAt(record);
  compare_->SetChanged(true);
}

// Source and target follow the direction, but current and compared keep their fixed order in the
// shared steps, which read the direction from the object.
void tProcedureMerge::Modify(tModelCompareObject* object, tDescriptor* current, tDescriptor* compared) {
  const bool toCompared = object->action == kCompareApplyToCompared;
  tDataModel* targetModel = side_model(compare_, !toCompared);
  tDescriptor* source = toCompared ? current : compared;
  tDescriptor* target = toCompared ? compared : current;
  tString currentValue;
  tString comparedValue;
  // The place is handled apart from the other properties because changing it renumbers the
  // siblings as well. Applied to the compared model with current "5" and compared "2", the
  // compared model's procedure moves to place 5.
  if (object->GetProperty("NUMBER", currentValue, comparedValue)) {
    // Pending changes of the target are written out before move_to opens the same row through the
    // set.
    target->Flush();
    move_to(targetModel, field_long(target, "IDENTIFIER"),
            tSubStr(toCompared ? currentValue : comparedValue).ToLong());
  }
  steps_->CopyComparedProperties(object, current, compared);
  steps_->RenameObject(object, current, compared, compare_->CurrentModel()->GetProceduresDescr(),
                       compare_->ComparedModel()->GetProceduresDescr(), "NAME");
  // The two value strings are reused here: this call fills them with the template's values, and
  // the place values read above are no longer needed.
  if (object->GetProperty("I_TEMPLATE", currentValue, comparedValue)) {
    // The value and the source record come from one side; the record written, the template set
    // searched and the model name come from the other.
    steps_->MapReference("I_TEMPLATE", toCompared ? currentValue : comparedValue, target,
                         targetModel->GetProcTemplatesDescr(), object, source,
                         side_name(compare_, !toCompared), true);
  }
  current->Flush();
  compare_->SetChanged(true);
  compared->Flush();
}

void tProcedureMerge::Install(tMergeRoutines& routines) {
  const auto merge = [this](tModelCompareObject* object) { Merge(object); };
  // The callable holds a pointer to this merge, so the merge must outlive the routines it is
  // installed in.
  routines.procedure = merge;
}
