#pragma once
// The key changes the field merge deferred: a field that becomes part of its entity's primary
// key (its foreign keys placed in every child, reusing a child's field where the source model
// has one of that name), leaves it (the migrated fields stay in the children, only the links
// go), or changes its key attributes (an object-typed key field's attribute paths rebuilt
// through the target's user-defined type). Runs after all entities with their members and before
// the relationships, so every field it looks up is in place.
//
// Owner: the model merge makes one per merge and installs it as the driver's keyChange routine;
// compare, steps and log are borrowed and must outlive it. Headless.

#include <cstdint>

class tDataModel;
class tFieldDescr;
class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
struct tMergeRoutines;

class tKeyChangeMerge {
 public:
  tKeyChangeMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // One element of the key-change list; both fields are looked up afresh by the object's ids.
  void Merge(tModelCompareObject* field);
  // Sets the driver's routine keyChange to this merge.
  void Install(tMergeRoutines& routines);

  // Rebuilds target's PK_O_ATTR from source's key attribute names through target's user-defined
  // type in targetModel; nothing for a plain target or a target whose type is missing.
  void MergeKeyObjectAttributes(tFieldDescr* source, tFieldDescr* target, tDataModel* targetModel);

 private:
  void MakeKey(tModelCompareObject* object, tFieldDescr* source, tFieldDescr* target, tDataModel* sourceModel,
               tDataModel* targetModel);
  void DropKey(tFieldDescr* target, tDataModel* targetModel);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
};
