#pragma once
// The merge of one field of an entity between the two compared models: a field only the source
// entity has is added (with its position, its type carried as its domain or user-defined type,
// its name fitted to the target's system), one the user wants gone is deleted, and one both
// entities have is brought in line with the source. A change of key membership is not applied
// here: the field goes on the comparison's key-change list, which the key-change merge works off
// after all entities (tKeyChangeMerge).
//
// Owner: the model merge makes one per merge and installs it into the entity merge's member
// routines; compare, steps and log are borrowed and must outlive it. Headless.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tDataModel;
class tDomainsDescr;
class tEntityFieldsDescr;
class tFieldDescr;
class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
struct tMemberMergeRoutines;

class tFieldMerge {
 public:
  tFieldMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // Merges one compared field of the entity object by the action given (the field's own, or the
  // entity's for an entity just added); an ignored action changes nothing.
  void Merge(tModelCompareObject* field, tModelCompareObject* entity, int32_t action);
  // Sets the member routine `field` to this merge.
  void InstallMembers(tMemberMergeRoutines& routines);

  // Gives target the type of source: the user-defined type of the same name in target's model
  // (object-typed source), the target's user domain of the source domain's D_NAME, or the source's
  // base type (mapped to the target's system when the systems differ). A missing domain or type
  // is logged in red and the target keeps its type.
  void MergeFieldDomain(int32_t sourceDomainId, tFieldDescr* source, tFieldDescr* target,
                        tDomainsDescr* targetDomains);
  // True when targetModel has what a new field of source's type needs; a missing user domain or
  // user-defined type is logged in red. A source domain missing in its own model answers false
  // without a line.
  bool CanAddFieldDomain(int32_t sourceDomainId, tFieldDescr* source, tDomainsDescr* targetDomains,
                         tDataModel* targetModel);

 private:
  void Add(tFieldDescr* source, tEntityFieldsDescr* targetFields, tDataModel* sourceModel,
           tDataModel* targetModel, tModelCompareObject* field, bool toCurrent);
  // The field is released (its reference emptied) before its row goes.
  void Delete(tRef<tFieldDescr>& field, tEntityFieldsDescr* fields, tModelCompareObject* object,
              const tStr& modelName);
  void Modify(tModelCompareObject* field, tFieldDescr* current, tFieldDescr* compared,
              tEntityFieldsDescr* currentFields, tEntityFieldsDescr* comparedFields, int32_t action);
  void QueueKeyChange(tModelCompareObject* field);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
};
