#pragma once
// The merge of the model attributes and of the named objects that are plain records of one
// dictionary table each (database containers, storages, table spaces, rules, defaults, sequences,
// connections):
// one routine shape adds the object to the model that lacks it, deletes it from the model that
// has it, or copies its differing properties and its name.
//
// Owner: the merge driver makes one tNamedObjectMerge per merge and hands it the compared objects
// of these kinds. The steps shared with the other kinds (the log lines, the name fit, the property
// copy and the rename) are the driver's tMergeSteps, so every kind uses one implementation of each.
//
// Invariant: a change of the model's database system is never written while the merge runs; it is
// kept aside and written by ApplyDeferredDbms, which the driver calls after its last object, so the
// comparison's same-system flag and kind gates stay true for the whole merge.

#include <cstdint>
#include <functional>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tDataModel;
class tDescriptor;
class tModelCompare;
class tMergeLog;
struct tMergeRoutines;
class tMergeSteps;
class tModelCompareObject;
class tTableDescr;

class tNamedObjectMerge {
 public:
  // compare, steps and log are borrowed and must outlive this object.
  tNamedObjectMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // True when the object's kind caption is one this class merges.
  static bool Handles(const tStr& kindCaption);
  // Merges one compared object by its status and action; an ignored object changes nothing.
  void Merge(tModelCompareObject* object);
  // The model attributes: every property but the database system, in the object's direction;
  // the system change is kept for ApplyDeferredDbms.
  void MergeModelAttributes(tModelCompareObject* object);
  // Writes a database system change kept by MergeModelAttributes (through the settings record, with
  // its consequences); nothing when none was kept. True when one was written.
  bool ApplyDeferredDbms();
  bool HasDeferredDbms() const { return deferredDbms_; }
  // Sets the driver's routines of these kinds to this object (which must outlive them) and makes
  // the driver's finish write the kept database system change after what it did before.
  void Install(tMergeRoutines& routines);

 private:
  void Add(tModelCompareObject* object, bool toCurrent);
  void Delete(tModelCompareObject* object, bool fromCurrent);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
  bool deferredDbms_ = false;
  bool deferredToCurrent_ = false;
  tString deferredValue_;
  tString deferredKind_;
};
