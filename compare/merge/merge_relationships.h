#pragma once
// The merge of the compared relationships, worked off after every entity, field and key of the
// merge: deletes a relationship from the model that has it (the fields it migrated stay in the
// child, since the child's fields are merged as objects of their own); re-creates one in the
// model that lacks it, between the target's counterparts of its parent and child, on the
// target's sub-category of the same title (made when there is none), its foreign-key links
// rebuilt from the target parent's key fields; or copies a relationship's differing properties,
// its name and its referential-integrity templates.
//
// Owner: the model merge makes one per merge and installs it into the driver's relationship
// list routine; compare, steps and log are borrowed and must outlive it. Headless.
//
// Invariants: nothing of a relationship is written before every key field of the target parent
// has a place on the target child; a sub-category is made only for a relationship the target
// model accepted, so a refused one (a cycle) leaves none behind.

#include <cstdint>

class tDataModel;
class tDescriptor;
class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
class tRelationDescr;
struct tMergeRoutines;

class tRelationshipMerge {
 public:
  tRelationshipMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // Merges one compared relationship by its status and action; an ignored one changes nothing.
  void Merge(tModelCompareObject* object);
  // Sets the driver's relationship list routine to this merge.
  void Install(tMergeRoutines& routines);

 private:
  void Delete(tModelCompareObject* object, tRelationDescr* relation, bool fromCurrent);
  // Re-creates the source's relationship in the other model. `replaced`, when given, is the
  // target's relationship the new one stands for: it is deleted once the new one is known to fit
  // (both ends and every key field found), never before, so that a refused re-creation keeps it.
  void Add(tModelCompareObject* object, tRelationDescr* source, bool toCurrent,
           tRelationDescr* replaced = nullptr);
  void Modify(tModelCompareObject* object, tRelationDescr* current, tRelationDescr* compared);
  // The target's sub-category whose title is the source's; 0 when it has none (or the source
  // relationship none).
  int32_t FindSubCategory(tDataModel* target, tDataModel* source, int32_t sourceSubCatId,
                          int32_t targetParentId);
  // A new sub-category of the target parent with the source's attributes; 0 when refused.
  int32_t MakeSubCategory(tDataModel* target, tDataModel* source, int32_t sourceSubCatId,
                          int32_t targetParentId);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
};
