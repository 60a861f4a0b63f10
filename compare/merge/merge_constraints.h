#pragma once
// The merge of an entity's check constraints and triggers: a member added to the entity of the
// model that lacks it (its attributes copied, its name fitted, its field or template found in
// the target), deleted from the entity that has it, or changed in place (its differing
// properties, its name, its event, and its field or template re-pointed at the target's object
// of the same meaning).
//
// A constraint's field is found by name among the target entity's fields (the entity's fields are
// merged before its constraints); a trigger's template (of the program-wide template table) by
// identifier, then by name.
// The automatic triggers come and go with the relationships and rules they are made for and are
// never added here.
//
// Owner: the model merge makes one per merge and installs its member routines for the entity
// merge; the comparison, the steps and the log are borrowed and must outlive it. Headless.

#include <cstdint>

class tDataModel;
class tDescriptor;
class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
struct tMemberMergeRoutines;

class tConstraintMerge {
 public:
  tConstraintMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // One constraint or trigger of the entity object's entity, by the member's status and the
  // action given (the member's own, or the entity's for an entity just added); kCompareIgnore
  // changes nothing.
  void MergeConstraint(tModelCompareObject* member, tModelCompareObject* entity, int32_t action);
  void MergeTrigger(tModelCompareObject* member, tModelCompareObject* entity, int32_t action);
  // Sets the member routines `constraint` and `trigger` to this merge (which must outlive them).
  void InstallMembers(tMemberMergeRoutines& members);

 private:
  struct tKind;
  struct tSides;
  void Merge(const tKind& kind, tModelCompareObject* member, tModelCompareObject* entity, int32_t action);
  void Add(const tKind& kind, const tSides& sides, tModelCompareObject* member, bool toCurrent);
  void Delete(const tSides& sides, tModelCompareObject* member, bool fromCurrent);
  void Modify(const tKind& kind, const tSides& sides, tModelCompareObject* member, int32_t action);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
};
