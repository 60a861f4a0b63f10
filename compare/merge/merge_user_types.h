#pragma once
// The merge of the compared user-defined data types and their elements: a type added with all
// its elements to the model that lacks it, a type that nothing uses deleted, or a changed type's
// properties, name, position, element type, length, decimals and array size applied, its
// elements then merged one by one. Elements that are added go in at once, while their type's
// object is at hand; element deletions and changes wait on the merge's element-changes list, so
// that every type a changed element may be retyped to has been added first.
//
// A member's Ignore is the user's: an ignored element that is to be added or deleted stays
// ignored, while an element that differs follows its type's direction (its per-property Ignore
// marks still count).
//
// Owner: the model merge makes one per merge; compare, steps and log are borrowed and must
// outlive it. Headless.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tDataObjectsTypeDescr;
class tDataObjectsTypeElDescr;
class tDataObjectTypeDescr;
class tDataObjectTypeElDescr;
class tDescriptor;
class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
struct tMergeRoutines;

// The IDENTIFIER of the target model's user type that corresponds to the user type the source
// record's field refers to (field "" stands for I_TYPE): the source model's type of that
// identifier, found in the target model by its NAME. 0 when the source refers to no type of its
// model or the target has none of that name. The caller knows that the field refers to a user
// type (IS_OBJECT "T").
int32_t find_target_object_type(tModelCompare* compare, tDescriptor* source, tDataModel* sourceModel,
                                tDataModel* targetModel, const tStr& field);

class tUserTypeMerge {
 public:
  tUserTypeMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // Merges one compared user type by its status and action; an ignored one changes nothing.
  void Merge(tModelCompareObject* object);
  // Merges one compared element; type is the compared object of its type, or null when the
  // element comes from the element-changes list (its records' own types are then used).
  void MergeElement(tModelCompareObject* element, tModelCompareObject* type);
  // Sets the driver's routines of its kinds to this merge (userType, userTypeDeletion, element).
  void Install(tMergeRoutines& routines);

  // A copy of the source type, with its elements, appended to the target model; a collection of
  // an object type the target lacks is refused with a red line.
  void AddUserType(tDataObjectTypeDescr* source, tDataModel* sourceModel, tDataModel* targetModel,
                   const tStr& targetName);
  // The type deleted from its model unless something uses it or its attributes (a red line).
  void DeleteUserType(tDataObjectTypeDescr* type, tDataModel* model, const tStr& modelName);
  // A copy of the source element appended to the target element set (of the target model).
  void AddElement(tDataObjectTypeElDescr* source, tDataObjectsTypeElDescr* targetSet, tDataModel* sourceModel,
                  tDataModel* targetModel, const tStr& targetName);
  // The element deleted from its set unless a key field's path holds it (a red line).
  void DeleteElement(tDataObjectTypeElDescr* element, tDataModel* model, tDataObjectsTypeElDescr* set,
                     const tStr& modelName);

 private:
  void ModifyUserType(tModelCompareObject* object);
  void ModifyElement(tModelCompareObject* element, tModelCompareObject* type);
  void RetypeUserType(tModelCompareObject* object, tDataObjectTypeDescr* source, tDataObjectTypeDescr* target,
                      tDataModel* targetModel, const tStr& targetName);
  void RetypeElement(tModelCompareObject* object, tDataObjectTypeElDescr* source,
                     tDataObjectTypeElDescr* target, tDataModel* sourceModel, tDataModel* targetModel,
                     const tStr& targetName);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
};
