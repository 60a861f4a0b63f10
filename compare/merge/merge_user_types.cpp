/*
 * Carries a compared user type, or one of its elements, from one model to the other by adding,
 * deleting or modifying it. Merge and MergeElement hand the compared object to run_merge_change,
 * whose three callbacks look up the records and call the matching worker. Workers check for
 * refusals before they append or delete, so a refused addition or deletion leaves only a log line
 * behind. References to object types are matched by name, because identifiers belong to one model.
 * Modifying a type adds its new elements at once and puts the other element work on the compare's
 * element-changes list, which comes back through MergeElement without a type.
 */
#include "compare/merge/merge_user_types.h"

#include <string>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/model_compare.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"

namespace {

// The arguments follow the order of the placeholders: adding and removing take the kind's caption,
// the name and the model's name, while the refusals start with the name of the refused type or
// element.
constexpr uint32_t kIdsAdding = 32238;         // "Adding %s %s to Model: %s ..."
constexpr uint32_t kIdsRemoving = 32239;       // "Removing %s %s from Model: %s ..."
constexpr uint32_t kIdsTypeNotFound = 41000;   // "Error: Cannot Add User Type %s ... ,type not found"
constexpr uint32_t kIdsTypeInUse = 41001;      // "Error: Cannot Delete User Type %s ... using it"
constexpr uint32_t kIdsRetypeRefused = 41002;  // "Error: Cannot Modify User Type %s::type %s ..."
constexpr uint32_t kIdsElementNoType = 41003;  // "Error: Cannot Add User Type Element %s ..."
constexpr uint32_t kIdsElementRetype = 41004;  // "Error: Cannot modify User Type Element %s::type ..."
constexpr uint32_t kIdsElementKeyUse = 41005;  // "Error: Cannot Delete User Type Element %s ..."

// The result holds a reference for as long as the caller keeps it. It can be empty, so callers
// test it before use.
tRef<tDataObjectTypeDescr> type_by_id(tDataModel* model, int32_t id) {
  return held_by_id<tDataObjectTypeDescr>(
      model, id, [](tDataModel* m, int32_t i) { return m->GetDataObjectTypeById(i); });
}

tRef<tDataObjectTypeElDescr> element_by_id(tDataModel* model, int32_t id) {
  return held_by_id<tDataObjectTypeElDescr>(
      model, id, [](tDataModel* m, int32_t i) { return m->GetDataObjectTypeElById(i); });
}

// The base type (or user domain) of that identifier; empty for none.
tRef<tDomainDescr> base_type(tDataModel* model, int32_t id) {
  return held_by_id<tDomainDescr>(model, id, [](tDataModel* m, int32_t i) { return m->GetDomainById(i); });
}

// The elements of one type of the model, in NUMBER order; empty without the type.
tRef<tDataObjectsTypeElDescr> elements_of(tDataModel* model, int32_t typeId) {
  // The set is made for this call and owned by the returned reference. Identifiers start at 1, so
  // 0 from a failed lookup gives an empty reference, and callers have to test for that.
  tRef<tDataObjectsTypeElDescr> set;
  if (model != nullptr && typeId >= 1) set.Reset(model->NewObjectTypeElsDescr(typeId));
  return set;
}

// The record moved to that place of its set, the others numbered 1, 2, 3 ... around it.
void move_to(tDalvoTableDescr* set, int32_t record, int32_t position) {
  // Records count from 1. The deletions below call Renumber with -1 for both record and position
  // to number a set without moving anything, so a missing record must not get through to it.
  if (set == nullptr || record < 1) return;
  set->Renumber(set->FieldNumber("NUMBER"), record, position);
}

// Compared property values arrive as text, so a position such as " 3 " is trimmed and read as 3.
int32_t number_of(const tStr& text) {
  return static_cast<int32_t>(tString(text).Trim().ToLong());
}

// A new collection's or attribute's base type: the base type of the source's I_TYPE as the
// target model knows it, with the source's length and decimals where the type lets them be
// chosen and the type's own where it fixes them. Without that base type the copied values stay.
void give_new_base_type(tDescriptor* source, tDescriptor* target, tDataModel* targetModel) {
  // Cleared before the lookup, so I_TYPE counts as a base type even when the target model does not
  // find one and the function returns early.
  put_field_text(target, "IS_OBJECT", "F");
  // The source's identifier is looked up unchanged in the target model. Object types instead go
  // through find_target_object_type, which matches them by name.
  tRef<tDomainDescr> base = base_type(targetModel, object_long(source, "I_TYPE"));
  if (!base) return;
  put_field_long(target, "I_TYPE", base->GetIdentifier());
  // With a source length of 20, a type that lets the length be chosen gets 20, and a type fixed at
  // 4 gets 4. Decimals are decided separately by the same rule.
  put_field_long(target, "LEN", base->IsLenEditable() ? object_long(source, "LEN") : base->GetLen());
  put_field_long(target, "DEC", base->IsDecEditable() ? object_long(source, "DEC") : base->GetDec());
}

// An existing collection's or attribute's base type changed to the source's: a length or
// decimals the new base type fixes are its own; else the source's, where the present base type
// had fixed them (so the target's value says nothing); else the target keeps its value. A target
// that was of an object type has no present base type.
void change_base_type(tDescriptor* source, tDescriptor* target, tDataModel* targetModel) {
  // The present base type has to be read before IS_OBJECT and I_TYPE are overwritten below,
  // because afterwards the record no longer tells what it was.
  tRef<tDomainDescr> present;
  if (!object_flag(target, "IS_OBJECT")) present = base_type(targetModel, object_long(target, "I_TYPE"));
  put_field_text(target, "IS_OBJECT", "F");
  tRef<tDomainDescr> base = base_type(targetModel, object_long(source, "I_TYPE"));
  if (!base) return;
  put_field_long(target, "I_TYPE", base->GetIdentifier());
  // Say the source has length 20 and the new type lets it be chosen. A target whose present type
  // fixed the length at 4 takes 20, while a target with a chosen length of 30 keeps 30. A new type
  // fixed at 8 gives 8 in both cases.
  if (!base->IsLenEditable())
    put_field_long(target, "LEN", base->GetLen());
  else if (present && !present->IsLenEditable())
    put_field_long(target, "LEN", object_long(source, "LEN"));
  // Decided apart from the length, since a type may fix one and leave the other open.
  if (!base->IsDecEditable())
    put_field_long(target, "DEC", base->GetDec());
  else if (present && !present->IsDecEditable())
    put_field_long(target, "DEC", object_long(source, "DEC"));
}

}  // namespace

int32_t find_target_object_type(tModelCompare* /*compare*/, tDescriptor* source, tDataModel* sourceModel,
                                tDataModel* targetModel, const tStr& field) {
  // Each step that finds nothing ends in 0, which callers take as "no such type in the target" and
  // refuse the change. The compare argument is not used.
  if (source == nullptr || sourceModel == nullptr || targetModel == nullptr) return 0;
  const tString name = tString(field).Trim().IsEmpty() ? tString("I_TYPE") : tString(tString(field).Trim());
  tRef<tDataObjectTypeDescr> sourceType = type_by_id(sourceModel, object_long(source, name.Str()));
  if (!sourceType) return 0;
  tDataObjectsTypeDescr* targetTypes = targetModel->GetDataObjectsTypeDescr();
  if (targetTypes == nullptr) return 0;
  // FindName gives a record position in the set, not an identifier, so the item is fetched to read
  // its IDENTIFIER. If the source refers to type 7 named ADDRESS, and the target has ADDRESS at
  // record 3 with identifier 12, the result is 12.
  const int32_t record = targetTypes->FindName(sourceType->GetName());
  if (record <= 0) return 0;
  tRef<tDescriptor> found(targetTypes->GetItem(record));
  return found ? object_long(found.Get(), "IDENTIFIER") : 0;
}

tUserTypeMerge::tUserTypeMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

void tUserTypeMerge::Install(tMergeRoutines& routines) {
  // The callbacks capture this object by pointer, so it must live as long as the routines may be
  // called. Additions, changes and deletions of types share one callback, because Merge works out
  // the direction and kind of change itself.
  const auto merge = [this](tModelCompareObject* object) { Merge(object); };
  routines.userType = merge;
  routines.userTypeDeletion = merge;
  routines.element = [this](tModelCompareObject* element) { MergeElement(element, nullptr); };
}

// ---- Types.

void tUserTypeMerge::Merge(tModelCompareObject* object) {
  if (object == nullptr || object->action == kCompareIgnore) return;
  tDataModel* current = compare_->CurrentModel();
  tDataModel* compared = compare_->ComparedModel();
  // The flag given to the first two callbacks names the side that changes: true for the current
  // model, false for the compared one. The same flag picks the model's name for the log.
  run_merge_change(
      merge_change(object),
      [&](bool toCurrent) {
        // An addition to one model comes from the other.
        tDataModel* sourceModel = toCurrent ? compared : current;
        // The identifier must come from the same side as the model it is looked up in: an addition
        // to the current model reads comparedId in the compared model.
        tRef<tDataObjectTypeDescr> type =
            type_by_id(sourceModel, toCurrent ? object->comparedId : object->currentId);
        if (type)
          AddUserType(type.Get(), sourceModel, toCurrent ? current : compared,
                      side_name(compare_, toCurrent));
      },
      [&](bool fromCurrent) {
        // A deletion has no source side, so the record, the model and the name all come from the
        // model that loses the type.
        tDataModel* model = fromCurrent ? current : compared;
        tRef<tDataObjectTypeDescr> type =
            type_by_id(model, fromCurrent ? object->currentId : object->comparedId);
        if (type) DeleteUserType(type.Get(), model, side_name(compare_, fromCurrent));
      },
      [&] { ModifyUserType(object); });
}

void tUserTypeMerge::AddUserType(tDataObjectTypeDescr* source, tDataModel* sourceModel,
                                 tDataModel* targetModel, const tStr& targetName) {
  if (source == nullptr || sourceModel == nullptr || targetModel == nullptr) return;
  const tString name(source->GetName());
  const int32_t category = source->GetObjType();
  // Any category other than an object type counts as a collection. It has an element type of its
  // own to carry over.
  const bool collection = category != kObjTypeObject;
  // 1. A collection of an object type needs that type in the target.
  int32_t elementType = 0;
  if (collection && source->IsObject()) {
    // Resolved before Append, so a refusal leaves no half-made type in the target. The element
    // type must already be in the target under the source's name, either from before or added
    // earlier in this merge.
    elementType = find_target_object_type(compare_, source, sourceModel, targetModel, "");
    if (elementType == 0) {
      tString line;
      log_->Write(format_res_string(line, kIdsTypeNotFound, name, targetName), true);
      return;
    }
  }
  tDataObjectsTypeDescr* types = targetModel->GetDataObjectsTypeDescr();
  if (types == nullptr) return;
  // Append gives the new record's position, with 0 or less meaning failure. The position is kept
  // because the move to its place needs it after the item is released.
  const int32_t record = types->Append();
  if (record <= 0) return;
  int32_t addedId = 0;
  {
    tRef<tDescriptor> item(types->GetItem(record));
    auto* added = dynamic_cast<tDataObjectTypeDescr*>(item.Get());
    if (added == nullptr) return;
    tString line;
    log_->Write(
        format_res_string(line, kIdsAdding, compare_kind_caption(tCompareKind::UserType), name, targetName),
        false);
    // The general copy comes first. The fields written after it are those that need a value worked
    // out for the target model, so they must not be overwritten by the copy.
    steps_->CopyRecordAttributes(targetModel, source, added, true, true, false);
    const char letter = object_letter(source, "OBJ_TYPE");
    put_field_text(added, "OBJ_TYPE", tString(std::string(1, letter).c_str()));
    put_field_text(added, "NAME", steps_->FitName(name, types, model_dbms(targetModel), added));
    if (category == kObjTypeArray) put_field_long(added, "ARRAY_SIZE", source->GetArraySize());
    if (collection) {
      if (source->IsObject()) {
        put_field_text(added, "IS_OBJECT", "T");
        // The identifier found in the target model, not the source's own I_TYPE, which could name
        // a different type there.
        put_field_long(added, "I_TYPE", elementType);
      } else {
        give_new_base_type(source, added, targetModel);
      }
    }
    // The record is written out and released at the end of this block, before a second set over
    // the same types is opened to place it.
    added->Flush();
    addedId = added->GetIdentifier();
  }
  // 9. Its place among the target's types.
  {
    // The model's own set is in identifier order, so the numbering goes through a set opened in
    // NUMBER order. A source type numbered 2, added to A 1 and B 2, gives A 1, the new type 2 and
    // B 3.
    tRef<tDataObjectsTypeDescr> inOrder(new tDataObjectsTypeDescr(targetModel, true));
    move_to(inOrder.Get(), record, source->GetNumber());
  }
  // Adding, deleting and modifying a type each clear these lists, as they may no longer match the
  // changed types.
  types->ClearTypeRefLists();
  compare_->SetChanged(true);
  // 10. The elements, in their order.
  tRef<tDataObjectsTypeElDescr> sourceElements = elements_of(sourceModel, source->GetIdentifier());
  tRef<tDataObjectsTypeElDescr> targetElements = elements_of(targetModel, addedId);
  if (!sourceElements || !targetElements) return;
  // Walking in NUMBER order puts the earlier elements in place before a later one asks for its
  // position. An element that AddElement refuses is logged and skipped, and the type and its other
  // elements stay.
  for (int32_t at = sourceElements->First(); at > 0; at = sourceElements->NextElement(at)) {
    tRef<tDescriptor> item(sourceElements->GetItem(at));
    if (auto* element = dynamic_cast<tDataObjectTypeElDescr*>(item.Get()))
      AddElement(element, targetElements.Get(), sourceModel, targetModel, targetName);
  }
}

void tUserTypeMerge::DeleteUserType(tDataObjectTypeDescr* type, tDataModel* model, const tStr& modelName) {
  if (type == nullptr || model == nullptr) return;
  tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr();
  if (types == nullptr) return;
  const tString name(type->GetName());
  const int32_t id = type->GetIdentifier();
  const auto refuse = [&] {
    tString line;
    log_->Write(format_res_string(line, kIdsTypeInUse, name, modelName), true);
  };
  // IsTypeUsed needs this argument, but the outcome is not read: any use of the type refuses the
  // deletion.
  bool keyUse = false;
  if (types->IsTypeUsed(id, keyUse)) return refuse();
  if (type->GetObjType() == kObjTypeObject) {
    tNumList attributes;
    // A result of 1 refuses the deletion, before any index has been touched. Otherwise the
    // attributes collected here are taken out of the indexes first, so no index member is left
    // pointing at a deleted attribute.
    if (type->FindUseOfElements(attributes) == 1) return refuse();
    if (attributes.Count() > 0) types->RemoveElementsFromIndexes(attributes, true, 0);
  }
  tString line;
  log_->Write(
      format_res_string(line, kIdsRemoving, compare_kind_caption(tCompareKind::UserType), name, modelName),
      false);
  // Deleted through the types in NUMBER order: the deletion renumbers the deleted type's
  // siblings in the set's own order, and the model's set is in identifier order.
  const int32_t record = type->Record();
  tRef<tDataObjectsTypeDescr> inOrder(new tDataObjectsTypeDescr(model, true));
  if (!inOrder->DeleteAt(record)) return;
  inOrder->Renumber(inOrder->FieldNumber("NUMBER"), -1, -1);
  types->ClearTypeRefLists();
  compare_->SetChanged(true);
}

void tUserTypeMerge::RetypeUserType(tModelCompareObject* object, tDataObjectTypeDescr* source,
                                    tDataObjectTypeDescr* target, tDataModel* targetModel,
                                    const tStr& targetName) {
  // Only the target is passed in, so the source is whichever of the two compared models it is not.
  tDataModel* sourceModel =
      targetModel == compare_->CurrentModel() ? compare_->ComparedModel() : compare_->CurrentModel();
  int32_t elementType = 0;
  if (source->IsObject()) {
    // A refusal leaves only the element type as it was. ModifyUserType goes on with the remaining
    // properties and the elements.
    elementType = find_target_object_type(compare_, source, sourceModel, targetModel, "");
    if (elementType == 0) {
      tString currentValue;
      tString comparedValue;
      object->GetProperty("I_TYPE", currentValue, comparedValue);
      const bool toCompared = object->action == kCompareApplyToCompared;
      tString line;
      // The log line names the type that was asked for, so the value is taken from the source's
      // side: the current value when changes go to the compared model.
      log_->Write(format_res_string(line, kIdsRetypeRefused, tString(target->GetName()),
                                    toCompared ? currentValue : comparedValue, targetName),
                  true);
      return;
    }
  }
  steps_->LogModify(object, tString(target->GetName()), "I_TYPE", targetName);
  if (source->IsObject()) {
    put_field_text(target, "IS_OBJECT", "T");
    put_field_long(target, "I_TYPE", elementType);
    // Returns here because change_base_type would set IS_OBJECT back to "F".
    return;
  }
  change_base_type(source, target, targetModel);
}

void tUserTypeMerge::ModifyUserType(tModelCompareObject* object) {
  tDataModel* current = compare_->CurrentModel();
  tDataModel* compared = compare_->ComparedModel();
  tRef<tDataObjectTypeDescr> currentType = type_by_id(current, object->currentId);
  tRef<tDataObjectTypeDescr> comparedType = type_by_id(compared, object->comparedId);
  if (!currentType || !comparedType) return;
  // Merge has already turned away ignored objects, so any action other than applying to the
  // compared model means the current model is the target.
  const bool toCompared = object->action == kCompareApplyToCompared;
  tDataModel* targetModel = toCompared ? compared : current;
  tDataObjectTypeDescr* source = toCompared ? currentType.Get() : comparedType.Get();
  tDataObjectTypeDescr* target = toCompared ? comparedType.Get() : currentType.Get();
  const tString& targetName = side_name(compare_, !toCompared);

  // The shared steps take the pair as current and compared, never as source and target. The
  // direction comes from the object's action.
  steps_->CopyComparedProperties(object, currentType.Get(), comparedType.Get());
  steps_->RenameObject(object, currentType.Get(), comparedType.Get(), current->GetDataObjectsTypeDescr(),
                       compared->GetDataObjectsTypeDescr(), "NAME");
  tString currentValue;
  tString comparedValue;
  // The position is handled apart from the plain properties because it also shifts the type's
  // siblings. The wanted number is the source side's value.
  if (object->GetProperty("NUMBER", currentValue, comparedValue)) {
    tRef<tDataObjectsTypeDescr> inOrder(new tDataObjectsTypeDescr(targetModel, true));
    move_to(inOrder.Get(), target->Record(), number_of(toCompared ? currentValue : comparedValue));
  }
  // The retype comes before LEN and DEC are copied, since change_base_type may write both and
  // would overwrite values copied earlier.
  if (object->GetProperty("I_TYPE", currentValue, comparedValue))
    RetypeUserType(object, source, target, targetModel, targetName);
  for (const char* property : {"LEN", "DEC", "ARRAY_SIZE"})
    steps_->CopyProperty(object, property, currentType.Get(), comparedType.Get());
  currentType->Flush();
  comparedType->Flush();
  if (tDataObjectsTypeDescr* types = targetModel->GetDataObjectsTypeDescr()) types->ClearTypeRefLists();
  compare_->SetChanged(true);

  // The elements follow the type's direction, except that an addition or deletion the user
  // ignored stays ignored. Additions go in now, while the type's object is at hand; the rest
  // waits until every type of the merge has been added.
  auto* dot = dynamic_cast<tModelCompareDot*>(object);
  // Only a tModelCompareDot carries elements. For any other object the pointer stays null and the
  // loop does not run.
  pModelCompareObject_tCollect* elements = dot != nullptr ? dot->Elements() : nullptr;
  pModelCompareObject_tCollect* changes = compare_->WorkList(tModelCompare::kWorkElementChanges);
  for (int32_t index = 1; elements != nullptr && index <= elements->Count(); ++index) {
    tModelCompareObject* element = elements->At(index);
    if (element == nullptr) continue;
    // Has to be tested before the next statement replaces the element's action, which would wipe
    // out the user's Ignore.
    if (merge_keeps_ignore(element)) continue;
    element->action = object->action;
    if (merge_adds(merge_change(element))) {
      // Keeps the compared element alive while it is merged.
      tRef<tModelCompareObject> hold(element);
      // The type is passed along because an added element exists in one model only, so its own
      // record cannot lead to the element set it must go into.
      MergeElement(element, object);
    } else if (changes != nullptr) {
      changes->Add(element);
    }
  }
}

// ---- Elements.

void tUserTypeMerge::MergeElement(tModelCompareObject* element, tModelCompareObject* type) {
  if (element == nullptr || element->action == kCompareIgnore) return;
  tDataModel* current = compare_->CurrentModel();
  tDataModel* compared = compare_->ComparedModel();
  tRef<tDataObjectTypeElDescr> currentRecord = element_by_id(current, element->currentId);
  tRef<tDataObjectTypeElDescr> comparedRecord = element_by_id(compared, element->comparedId);
  tRef<tDataObjectsTypeElDescr> currentSet;
  tRef<tDataObjectsTypeElDescr> comparedSet;
  // With a type given, both sets are found through it, even on the side that lacks the element.
  // Without one, each set comes from the element's own record, so a side without a record has no
  // set. That is enough for deletions and changes, while an addition then does nothing.
  if (type != nullptr) {
    currentSet = elements_of(current, type->currentId);
    comparedSet = elements_of(compared, type->comparedId);
  } else {
    if (currentRecord) currentSet = elements_of(current, currentRecord->GetObjectId());
    if (comparedRecord) comparedSet = elements_of(compared, comparedRecord->GetObjectId());
  }
  run_merge_change(
      merge_change(element),
      [&](bool toCurrent) {
        tDataObjectTypeElDescr* source = toCurrent ? comparedRecord.Get() : currentRecord.Get();
        tDataObjectsTypeElDescr* targetSet = toCurrent ? currentSet.Get() : comparedSet.Get();
        if (source != nullptr && targetSet != nullptr)
          AddElement(source, targetSet, toCurrent ? compared : current, toCurrent ? current : compared,
                     side_name(compare_, toCurrent));
      },
      [&](bool fromCurrent) {
        if (tDataObjectTypeElDescr* record = fromCurrent ? currentRecord.Get() : comparedRecord.Get())
          DeleteElement(record, fromCurrent ? current : compared,
                        fromCurrent ? currentSet.Get() : comparedSet.Get(), side_name(compare_, fromCurrent));
      },
      [&] { ModifyElement(element, type); });
}

void tUserTypeMerge::AddElement(tDataObjectTypeElDescr* source, tDataObjectsTypeElDescr* targetSet,
                                tDataModel* sourceModel, tDataModel* targetModel, const tStr& targetName) {
  if (source == nullptr || targetSet == nullptr || targetModel == nullptr) return;
  const tString name(source->GetName());
  // Only attributes have a data type and can be references. Other elements get just the MEMBER
  // flag below.
  const bool attribute = source->GetElemType() == kElemAttribute;
  int32_t objectType = 0;
  if (attribute && source->IsObject()) {
    // Looked up before Append, as for types, so a refused element leaves no empty record in the
    // set.
    objectType = find_target_object_type(compare_, source, sourceModel, targetModel, "");
    if (objectType == 0) {
      tString line;
      log_->Write(format_res_string(line, kIdsElementNoType, name, targetName), true);
      return;
    }
  }
  const int32_t record = targetSet->Append();
  if (record <= 0) return;
  {
    tRef<tDescriptor> item(targetSet->GetItem(record));
    auto* added = dynamic_cast<tDataObjectTypeElDescr*>(item.Get());
    if (added == nullptr) return;
    tString line;
    log_->Write(
        format_res_string(line, kIdsAdding, compare_kind_caption(tCompareKind::Element), name, targetName),
        false);
    steps_->CopyRecordAttributes(targetModel, source, added, true, true, false);
    const char letter = object_letter(source, "ELEM_TYPE");
    put_field_text(added, "ELEM_TYPE", tString(std::string(1, letter).c_str()));
    // An element's name is unique within its type.
    put_field_text(added, "NAME", steps_->FitName(name, targetSet, model_dbms(targetModel), added));
    if (attribute) {
      put_field_text(added, "REF", source->IsRef() ? "T" : "F");
      if (source->IsObject()) {
        put_field_text(added, "IS_OBJECT", "T");
        put_field_long(added, "I_TYPE", objectType);
      } else {
        give_new_base_type(source, added, targetModel);
      }
    } else {
      put_field_text(added, "MEMBER", source->IsMember() ? "T" : "F");
    }
    added->Flush();
  }
  // Done once the new record is flushed and released. A source element numbered 1 goes to the
  // front, and the target's existing elements move up by one.
  move_to(targetSet, record, source->GetNumber());
  compare_->SetChanged(true);
}

void tUserTypeMerge::DeleteElement(tDataObjectTypeElDescr* element, tDataModel* model,
                                   tDataObjectsTypeElDescr* set, const tStr& modelName) {
  if (element == nullptr || model == nullptr || set == nullptr) return;
  tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr();
  if (types == nullptr) return;
  const tString name(element->GetName());
  // Keys and indexes are checked for attributes only; other elements go straight to the deletion.
  if (element->GetElemType() == kElemAttribute) {
    tNumList ids;
    ids.Push(element->GetIdentifier());
    if (types->FindElementUse(ids, true, false, 0) == 1) {
      tString line;
      log_->Write(format_res_string(line, kIdsElementKeyUse, name, modelName), true);
      return;
    }
    // Takes the attribute out of the indexes while its identifier still refers to an existing
    // element.
    types->RemoveElementsFromIndexes(ids, true, 0);
  }
  tString line;
  log_->Write(
      format_res_string(line, kIdsRemoving, compare_kind_caption(tCompareKind::Element), name, modelName),
      false);
  if (!set->DeleteAt(element->Record())) return;
  // Closes the gap in the numbering: after element 2 of 1, 2, 3 is deleted, the old 3 becomes 2.
  set->Renumber(set->FieldNumber("NUMBER"), -1, -1);
  compare_->SetChanged(true);
}

void tUserTypeMerge::RetypeElement(tModelCompareObject* object, tDataObjectTypeElDescr* source,
                                   tDataObjectTypeElDescr* target, tDataModel* sourceModel,
                                   tDataModel* targetModel, const tStr& targetName) {
  tDataObjectsTypeDescr* types = targetModel->GetDataObjectsTypeDescr();
  if (types == nullptr) return;
  const tString name(target->GetName());
  const auto refuse = [&] {
    tString line;
    log_->Write(format_res_string(line, kIdsElementRetype, name, targetName), true);
  };
  int32_t objectType = 0;
  if (source->IsObject()) {
    objectType = find_target_object_type(compare_, source, sourceModel, targetModel, "");
    if (objectType == 0) return refuse();
  }
  // Key paths may end with the element when its new type can still be indexed; nothing else of
  // a key may hold it. The index members on it are dropped only once the change goes ahead.
  tNumList ids;
  ids.Push(target->GetIdentifier());
  // The third argument is true here and false in DeleteElement, so this call can also report key
  // paths that end with the element, as bit 4. With 4 returned, a change to an indexable base type
  // goes ahead, while an object type or a base type that cannot be indexed is refused. A result of
  // 1 is refused whatever the new type.
  const int32_t use = types->FindElementUse(ids, true, true, 0);
  if (use == 1) return refuse();
  if ((use & 4) != 0 && (source->IsObject() || !tBaseDomainsDescr::IsTypeIndexable(source->GetTypeId())))
    return refuse();
  types->RemoveElementsFromIndexes(ids, true, 0);
  // Logged only after all refusals are past, so a retype is reported either as made or as refused,
  // not both.
  steps_->LogModify(object, name, "I_TYPE", targetName);
  if (source->IsObject()) {
    put_field_text(target, "IS_OBJECT", "T");
    put_field_long(target, "I_TYPE", objectType);
    return;
  }
  change_base_type(source, target, targetModel);
}

void tUserTypeMerge::ModifyElement(tModelCompareObject* element, tModelCompareObject* type) {
  tDataModel* current = compare_->CurrentModel();
  tDataModel* compared = compare_->ComparedModel();
  tRef<tDataObjectTypeElDescr> currentRecord = element_by_id(current, element->currentId);
  tRef<tDataObjectTypeElDescr> comparedRecord = element_by_id(compared, element->comparedId);
  if (!currentRecord || !comparedRecord) return;
  // Elements from the change list have no type object, so the type's identifier is read from the
  // record itself. Both sets are needed, since RenameObject is given the two of them.
  tRef<tDataObjectsTypeElDescr> currentSet =
      elements_of(current, type != nullptr ? type->currentId : currentRecord->GetObjectId());
  tRef<tDataObjectsTypeElDescr> comparedSet =
      elements_of(compared, type != nullptr ? type->comparedId : comparedRecord->GetObjectId());
  if (!currentSet || !comparedSet) return;
  const bool toCompared = element->action == kCompareApplyToCompared;
  tDataModel* sourceModel = toCompared ? current : compared;
  tDataModel* targetModel = toCompared ? compared : current;
  tDataObjectTypeElDescr* source = toCompared ? currentRecord.Get() : comparedRecord.Get();
  tDataObjectTypeElDescr* target = toCompared ? comparedRecord.Get() : currentRecord.Get();
  tDataObjectsTypeElDescr* targetSet = toCompared ? comparedSet.Get() : currentSet.Get();
  const tString& targetName = side_name(compare_, !toCompared);

  steps_->CopyComparedProperties(element, currentRecord.Get(), comparedRecord.Get());
  steps_->RenameObject(element, currentRecord.Get(), comparedRecord.Get(), currentSet.Get(),
                       comparedSet.Get(), "NAME");
  tString currentValue;
  tString comparedValue;
  if (element->GetProperty("NUMBER", currentValue, comparedValue))
    move_to(targetSet, target->Record(), number_of(toCompared ? currentValue : comparedValue));
  // A refused retype does not stop the rest: the remaining properties are still copied and the
  // records flushed. As with types, this comes before LEN and DEC because the retype may write
  // them.
  if (element->GetProperty("I_TYPE", currentValue, comparedValue))
    RetypeElement(element, source, target, sourceModel, targetModel, targetName);
  for (const char* property : {"LEN", "DEC", "MEMBER", "REF"})
    steps_->CopyProperty(element, property, currentRecord.Get(), comparedRecord.Get());
  currentRecord->Flush();
  comparedRecord->Flush();
  // The index keys built over the element follow its new definition.
  if (tDataObjectsTypeDescr* types = targetModel->GetDataObjectsTypeDescr()) {
    // Only the target's indexes are refreshed, after the flush above, so the new definition is
    // already written. The source model's element has not changed.
    tNumList ids;
    ids.Push(target->GetIdentifier());
    types->RemoveElementsFromIndexes(ids, false, 0);
  }
  compare_->SetChanged(true);
}
