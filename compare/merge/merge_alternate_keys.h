#pragma once
// The merge of an entity's alternate keys: a key added to the model that lacks it, deleted from
// the model that has it, or its differing properties, name and places copied. A key names its
// columns by field identifiers, which differ between models, so its column list is rebuilt for
// the target from the source's columns matched to the target entity's fields by name. A key added
// to the other model whose columns cannot all be matched is taken out again: it would otherwise
// name fields of the other model.
//
// Owner: the model merge makes one per merge; compare, steps and log are borrowed and must
// outlive it and the routines it installs. Headless.

#include <cstdint>

class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
struct tMemberMergeRoutines;

class tAlternateKeyMerge {
 public:
  tAlternateKeyMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // Merges one alternate key of the entity by the key object's status and the given action (the
  // key's own, or the entity's for an entity just added); kCompareIgnore changes nothing.
  void Merge(tModelCompareObject* key, tModelCompareObject* entity, int32_t action);
  // Rebuilds the column list of the target key of the object's action from the source key's
  // columns; true when every column was matched and written. A refusal is a red line and leaves
  // the target's list as it was.
  bool MergeAlternateKeyColumns(tModelCompareObject* key);

  // Sets the entity merge's alternate key routine to Merge.
  void InstallMembers(tMemberMergeRoutines& routines);

 private:
  void Add(tModelCompareObject* key, tModelCompareObject* entity, bool toCurrent);
  void Delete(tModelCompareObject* key, tModelCompareObject* entity, bool fromCurrent);
  void Modify(tModelCompareObject* key, tModelCompareObject* entity, bool toCompared);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
};
