#pragma once
// The merge of an entity's indexes: an index added to the model that lacks it, deleted from the
// model that has it, or its differing properties, name, places and type copied. An index's key is
// never written while the entity merge runs: the index's compared object goes on the comparison's
// index list, and the driver hands it back to MergeIndexKey after every field, key and
// relationship is in place, when the key can be read against the target entity's fields.
//
// Between an xBase and an SQL model an index changes how it is named: an xBase index is named
// after its table and told apart by its tag, an SQL index by its name. The candidate index type
// exists only in Visual FoxPro models; elsewhere it becomes a unique index.
//
// Owner: the model merge makes one per merge; compare, steps and log are borrowed and must
// outlive it and the routines it installs. Headless.

#include <cstdint>

class tIndexDescr;
class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
struct tMemberMergeRoutines;
struct tMergeRoutines;

class tIndexMerge {
 public:
  tIndexMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // Merges one index of the entity by the index object's status and the given action (the
  // index's own, or the entity's for an entity just added); kCompareIgnore changes nothing. An
  // added index's object gets the new index's identifier on the target side and the action, and
  // goes on the index list. A primary or foreign index is never added on its own: the target's
  // key and relationship make their own.
  void Merge(tModelCompareObject* index, tModelCompareObject* entity, int32_t action);
  // The source's type letter written into a plain target index (a primary or foreign index keeps
  // its type); a candidate index becomes unique outside Visual FoxPro models.
  void MergeIndexType(tIndexDescr* target, tIndexDescr* source);
  // The source index's key written into the target index of the object's action: as text within
  // one notation, or read against the target entity's fields (and against its primary or foreign
  // key for such an index) and stored as members. A key that does not fit is refused with a red
  // line: a modified index keeps its key; an index this merge added is taken out again, since the
  // key it was copied with names the other model's columns. A failed write of the members is
  // thrown (the model is in doubt).
  void MergeIndexKey(tModelCompareObject* index);

  // Sets the entity merge's index routine to Merge.
  void InstallMembers(tMemberMergeRoutines& routines);
  // Sets the driver's deferred index routine to MergeIndexKey.
  void Install(tMergeRoutines& routines);

 private:
  void Add(tModelCompareObject* index, tModelCompareObject* entity, bool toCurrent);
  void Delete(tModelCompareObject* index, tModelCompareObject* entity, bool fromCurrent);
  void Modify(tModelCompareObject* index, tModelCompareObject* entity, bool toCompared);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
};
