#pragma once
// The merge of the compared entities: an entity added to the model that lacks it (named and titled
// for the target's database system, its references translated, then its members carried over one
// by one), deleted from the model that has it (with everything that belongs to it), or changed in
// place (its differing properties, name, long name, title and references, then its member lists).
// The members themselves are merged by the member merges (tMemberMergeRoutines); the entity's
// relationships are put on the comparison's relationship list, which the driver works off after
// the key changes.
//
// Owner: the model merge makes one tEntityMerge per merge. The comparison, the steps, the log and
// the member routines are borrowed and must outlive it; the member routines may be filled after
// construction, but before the run. Headless.

#include <cstdint>

#include "compare/merge/merge_members.h"
#include "foundation/collect.h"
#include "foundation/string.h"

class tDataModel;
class tEntitiesDescr;
class tEntityDescr;
class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
struct tMergeRoutines;

using pModelCompareObject_tCollect = tCollectOf<tModelCompareObject>;

class tEntityMerge {
 public:
  // The member lists of an entity as the member merges are dispatched on them.
  enum class tMember : int32_t { kField, kIndex, kAlternateKey, kTrigger, kConstraint };

  // members may be null: then no member is merged (the relationships are still listed).
  tEntityMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log,
               const tMemberMergeRoutines* members);

  // Merges one compared entity by its status and action; an ignored one changes nothing.
  void Merge(tModelCompareObject* object);
  // Sets the driver's entity routine to this merge (which must outlive it).
  void Install(tMergeRoutines& routines);

  // The member lists of a modified entity (a tModelCompareEntity), each list's additions and
  // changes before its deletions, fields before indexes, alternate keys, triggers and
  // constraints; then its relationships onto the comparison's relationship list.
  void MergeMembers(tModelCompareObject* entity);
  // One member list of a modified entity, pass 0 (additions and changes) or 1 (deletions): a
  // member takes the entity's action unless it is an ignored addition or deletion.
  void MergeMemberList(tModelCompareObject* entity, pModelCompareObject_tCollect* list, tMember kind,
                       int32_t pass);
  // The members of an entity just added: both of the object's identifiers must be set. Every
  // member of the source entity is handed to its merge as a new compared object (the primary and
  // foreign indexes and the automatic triggers are made by the target itself); its child
  // relationships go onto the relationship list.
  void AddMembers(tModelCompareObject* entity);

 private:
  void Add(tModelCompareObject* object, bool toCurrent);
  void Delete(tModelCompareObject* object, bool fromCurrent);
  void Modify(tModelCompareObject* object);
  // The source's long name into the target, unless another entity of the target has it already.
  void MergeLongName(tEntityDescr* source, tEntityDescr* target, tEntitiesDescr* targetEntities,
                     const tStr& targetModelName);
  // The source's display title into the target's title (VFP_TITLE of a Visual FoxPro entity).
  void MergeTitle(tEntityDescr* source, tEntityDescr* target, const tStr& targetModelName);
  // The member routine of a list; null when there is none.
  const tMemberMergeRoutines::tMember* RoutineOf(tMember kind) const;
  // Hands a compared object to the routine of its kind, if there is one.
  void Dispatch(tMember kind, tModelCompareObject* member, tModelCompareObject* entity, int32_t action);
  // Puts a relationship object on the comparison's relationship list (which takes a reference).
  void ListRelationship(tModelCompareObject* relationship);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
  const tMemberMergeRoutines* members_;
};
