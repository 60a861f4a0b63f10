/*
 * Carries one constraint or trigger difference of an entity from one compared model into the
 * other. The two public merges differ in the tKind they pass to a common Merge, which decides the
 * change, opens what exists on both sides into a tSides and hands that to Add, Delete or Modify.
 * Those three work from the opened sets and records rather than looking them up again, so a slot
 * left empty there is how they learn that a side lacks something. The direction also travels in
 * the member's action, which must be set before the merge steps run.
 */
#include "compare/merge/merge_constraints.h"

#include "compare/compare_object.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_members.h"
#include "compare/model_compare.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/entity_child_descr.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"

namespace {

// The record number of a member within its table (the entity's set is a view of the same
// table); -1 when the descriptor is no member record.
int32_t record_of(tDescriptor* member) {
  auto* child = dynamic_cast<tEntityChildDescr*>(member);
  return child != nullptr ? child->GetRecordNumber() : -1;
}

}  // namespace

// What tells the two kinds apart: their member sets and lookups, and their one reference.
struct tConstraintMerge::tKind {
  // Also selects the reference that is mapped, I_TEMPLATE for a trigger and I_FIELD for a
  // constraint, and whether EVENT is carried over.
  bool trigger;
  // Gives a newly made set, which Merge puts in a tRef straight away.
  tTableDescr* (*newSet)(tDataModel* model, int32_t entityId);
  tDescriptor* (*byId)(tDataModel* model, int32_t id);
};

// Both sides of one member: the entity's member set and fields, and the member's record where
// it exists. The sets and records are held for one call.
struct tConstraintMerge::tSides {
  // Each array is indexed by kCurrent and kCompared. The initial nulls and zeros matter, because
  // Merge skips a side that has no model or no entity.
  tDataModel* model[2] = {};
  tString modelName[2];
  int32_t entityId[2] = {};
  tRef<tTableDescr> members[2];
  // Filled for constraints only, whose I_FIELD is mapped between these two sets; for triggers both
  // stay empty.
  tRef<tTableDescr> fields[2];
  tRef<tDescriptor> record[2];
};

namespace {

// These are array indexes and also the bounds of the loop in Merge, so they must stay 0 and 1 in
// this order.
constexpr int kCurrent = 0;
constexpr int kCompared = 1;

// This wrapper and the three below give both kinds the same signatures, with base class results,
// so that tKind can hold them as plain function pointers.
tTableDescr* new_constraints(tDataModel* model, int32_t entityId) {
  return model->NewEntityConstraintsDescr(entityId);
}
tTableDescr* new_triggers(tDataModel* model, int32_t entityId) {
  return model->NewEntityTriggersDescr(entityId);
}
tDescriptor* constraint_by_id(tDataModel* model, int32_t id) {
  return model->GetConstraintById(id);
}
tDescriptor* trigger_by_id(tDataModel* model, int32_t id) {
  return model->GetEntTriggerById(id);
}

}  // namespace

tConstraintMerge::tConstraintMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

void tConstraintMerge::MergeConstraint(tModelCompareObject* member, tModelCompareObject* entity,
                                       int32_t action) {
  // The values follow the order of tKind's fields: the trigger flag, the set maker, then the
  // lookup by id.
  static const tKind kConstraint{false, new_constraints, constraint_by_id};
  Merge(kConstraint, member, entity, action);
}

void tConstraintMerge::MergeTrigger(tModelCompareObject* member, tModelCompareObject* entity,
                                    int32_t action) {
  static const tKind kTrigger{true, new_triggers, trigger_by_id};
  Merge(kTrigger, member, entity, action);
}

void tConstraintMerge::InstallMembers(tMemberMergeRoutines& members) {
  // Both routines capture this, so the merge object must outlive their use.
  members.constraint = [this](tModelCompareObject* member, tModelCompareObject* entity, int32_t action) {
    MergeConstraint(member, entity, action);
  };
  members.trigger = [this](tModelCompareObject* member, tModelCompareObject* entity, int32_t action) {
    MergeTrigger(member, entity, action);
  };
}

void tConstraintMerge::Merge(const tKind& kind, tModelCompareObject* member, tModelCompareObject* entity,
                             int32_t action) {
  if (member == nullptr || entity == nullptr) return;
  const tMergeChange change = merge_change(member->status, action);
  // Leaves before the member's action is overwritten and before any set is opened.
  if (change == tMergeChange::kNone) return;
  // The steps read the direction from the member: it takes the action it is merged with.
  member->action = action;

  tSides sides;
  sides.model[kCurrent] = compare_->CurrentModel();
  sides.model[kCompared] = compare_->ComparedModel();
  sides.modelName[kCurrent] = compare_->CurrentName();
  sides.modelName[kCompared] = compare_->ComparedName();
  sides.entityId[kCurrent] = entity->currentId;
  sides.entityId[kCompared] = entity->comparedId;
  const int32_t memberId[2] = {member->currentId, member->comparedId};
  for (int side = kCurrent; side <= kCompared; ++side) {
    tDataModel* model = sides.model[side];
    // An entity that exists in the current model alone, say with ids 12 and 0, fills slot 0 and
    // leaves slot 1 empty. An add to the compared model then finds no member set there and does
    // nothing.
    if (model == nullptr || sides.entityId[side] <= 0) continue;
    sides.members[side].Reset(kind.newSet(model, sides.entityId[side]));
    if (!kind.trigger) sides.fields[side].Reset(model->NewEntityFieldsDescr(sides.entityId[side]));
    // A member id of 0 or less means the member is absent on this side, as is normal for the
    // target of an add.
    if (memberId[side] > 0) sides.record[side].Reset(kind.byId(model, memberId[side]));
  }

  run_merge_change(
      change, [&](bool toCurrent) { Add(kind, sides, member, toCurrent); },
      [&](bool fromCurrent) { Delete(sides, member, fromCurrent); },
      [&] {
        // Modify uses both records without testing them, so this check is its precondition. Add
        // and Delete test the slots they need themselves.
        if (sides.record[kCurrent] && sides.record[kCompared]) Modify(kind, sides, member, action);
      });
}

void tConstraintMerge::Delete(const tSides& sides, tModelCompareObject* member, bool fromCurrent) {
  const int side = fromCurrent ? kCurrent : kCompared;
  tDescriptor* record = sides.record[side].Get();
  tTableDescr* set = sides.members[side].Get();
  if (record == nullptr || set == nullptr) return;
  const int32_t number = record_of(record);
  // This also stops on the -1 that record_of gives for a descriptor that is no member record,
  // before a removal is logged.
  if (number <= 0) return;
  // The name is read from the record, so the line has to be written before the row is deleted.
  steps_->LogRemoving(member, field_text(record, "NAME"), sides.modelName[side]);
  set->DeleteAt(number);
  compare_->SetChanged(true);
}

void tConstraintMerge::Add(const tKind& kind, const tSides& sides, tModelCompareObject* member,
                           bool toCurrent) {
  // With toCurrent true, from is 1 and to is 0: the compared model's record is the source and the
  // current model's set receives the new row.
  const int from = toCurrent ? kCompared : kCurrent;
  const int to = toCurrent ? kCurrent : kCompared;
  tDescriptor* source = sides.record[from].Get();
  tTableDescr* set = sides.members[to].Get();
  tDataModel* target = sides.model[to];
  if (source == nullptr || set == nullptr || target == nullptr) return;
  // The automatic triggers are the target's own to make, from its relationships and rules.
  if (kind.trigger) {
    // Tested before Append, so a skipped automatic trigger leaves neither an empty row nor a log
    // line behind.
    auto* trigger = dynamic_cast<tEntTriggerDescr*>(source);
    if (trigger != nullptr && trigger->IsAutoTrigger()) return;
  }

  const int32_t number = set->Append();
  if (number <= 0) return;
  tRef<tDescriptor> added(set->GetItem(number));
  if (!added) return;
  const tString name = field_text(source, "NAME");
  steps_->LogAdding(member, name, sides.modelName[to]);
  const bool sameDbms = compare_->SameDbms();
  steps_->CopyRecordAttributes(target, source, added.Get(), sameDbms, true, true);
  // Comes after the attribute copy so that the name fitted to the target's set and DBMS is the one
  // that remains.
  put_field_text(added.Get(), "NAME", steps_->FitName(name, set, model_dbms(target), added.Get()));
  if (kind.trigger) {
    put_field_text(added.Get(), "EVENT", field_text(source, "EVENT"));
    // Templates are looked up in model-wide tables, while a constraint's field is looked up in the
    // field sets of the two entities. Either way the number is translated, since the source's
    // number belongs to the other model.
    steps_->MapNewReference("I_TEMPLATE", source, sides.model[from]->GetTrigTemplatesDescr(), added.Get(),
                            target->GetTrigTemplatesDescr(), true);
  } else {
    steps_->MapNewReference("I_FIELD", source, sides.fields[from].Get(), added.Get(), sides.fields[to].Get(),
                            false);
  }
  // Flushed last so that the stored row includes the fitted name and the mapped reference.
  added->Flush();
  compare_->SetChanged(true);
}

void tConstraintMerge::Modify(const tKind& kind, const tSides& sides, tModelCompareObject* member,
                              int32_t action) {
  // Any action other than kCompareApplyToCompared makes the current model the target.
  const bool toCompared = action == kCompareApplyToCompared;
  const int to = toCompared ? kCompared : kCurrent;
  tDescriptor* current = sides.record[kCurrent].Get();
  tDescriptor* compared = sides.record[kCompared].Get();
  tDescriptor* target = sides.record[to].Get();
  tDescriptor* source = toCompared ? current : compared;
  const tString& targetName = sides.modelName[to];

  // The comparison holds a reference by the referenced object's name: the copy of the
  // properties must not write that name into the number; only the mapping below changes it.
  steps_->CopyComparedProperties(member, current, compared, {kind.trigger ? "I_TEMPLATE" : "I_FIELD"});
  // Both sets are passed because the side to be renamed follows from the member's action.
  steps_->RenameObject(member, current, compared, sides.members[kCurrent].Get(),
                       sides.members[kCompared].Get(), "NAME");
  tString currentValue;
  tString comparedValue;
  if (kind.trigger) {
    steps_->CopyProperty(member, "EVENT", current, compared);
    // Without this property the target's template stays as it is. Otherwise the name from the
    // source side is passed on: with toCompared true that is currentValue, resolved among the
    // compared model's templates.
    if (member->GetProperty("I_TEMPLATE", currentValue, comparedValue))
      steps_->MapReference("I_TEMPLATE", toCompared ? currentValue : comparedValue, target,
                           sides.model[to]->GetTrigTemplatesDescr(), member, source, targetName, true);
  } else if (member->GetProperty("I_FIELD", currentValue, comparedValue)) {
    // The field is resolved within the target entity's own fields, so a field of the same name in
    // another entity is not considered.
    steps_->MapReference("I_FIELD", toCompared ? currentValue : comparedValue, target, sides.fields[to].Get(),
                         member, source, targetName, false);
  }
  current->Flush();
  compared->Flush();
  compare_->SetChanged(true);
}
