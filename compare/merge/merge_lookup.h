#pragma once
// The steps every per-kind merge is built from: the differing properties of an object copied from
// one model's record into the other's, one named property copied, a rename that never makes a
// duplicate name, a new object's name fitted to the target's database system, and a reference to
// another dictionary object (I_DOMAIN, I_RULE, I_DEFAULT, I_DBC, I_TYPE ...) translated from the
// source model's identifiers into the target model's. Each writes its lines to the merge log.
//
// Direction: an object's action kCompareApplyToCompared writes into the compared model from the
// current side; kCompareApplyToCurrent writes into the current model from the compared side.
//
// Owner: the merge driver makes one tMergeSteps per merge; the comparison and the log are
// borrowed and must outlive it. Headless.

#include <cstdint>
#include <initializer_list>

#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"

class tDataModel;
class tEntitiesDescr;
class tModelCompare;
class tModelCompareObject;
class tTableDescr;

// The model's database system (DBMS, trimmed); empty for a null model.
tTmpStr model_dbms(tDataModel* model);
// The IDENTIFIER of a record of the set; 0 when it cannot be read.
int32_t set_identifier(tTableDescr* set, int32_t record);

// One side of the comparison and its name: the current model's (current true) or the compared
// one's.
tDataModel* side_model(tModelCompare* compare, bool current);
const tString& side_name(tModelCompare* compare, bool current);

// The record the model's lookup (GetDomainById, new_entity_by_id ...: a new descriptor that the
// caller takes) gives for the identifier, held as a T; empty for a null model, an identifier
// below 1, no record, or a record of another class (which is released).
template <class T, class tLookup>
tRef<T> held_by_id(tDataModel* model, int32_t id, tLookup&& lookup) {
  tRef<T> held;
  if (model == nullptr || id < 1) return held;
  tRef<tDescriptor> record(lookup(model, id));
  if (auto* found = dynamic_cast<T*>(record.Get())) held.Reset(found);
  return held;
}

// What an object's action does to the two models, by its status: an object only in the current
// model (kCompareAdded) is deleted from it when the action writes into the current model, and
// added to the compared model when the action writes into that one; an object only in the
// compared model likewise the other way round; an object in both is modified in the action's
// direction. Ignored objects and unknown statuses or actions change nothing.
enum class tMergeChange : int32_t {
  kNone,
  kAddToCurrent,
  kAddToCompared,
  kDeleteFromCurrent,
  kDeleteFromCompared,
  kModify,
};
tMergeChange merge_change(int32_t status, int32_t action);
tMergeChange merge_change(const tModelCompareObject* object);
inline bool merge_adds(tMergeChange change) {
  return change == tMergeChange::kAddToCurrent || change == tMergeChange::kAddToCompared;
}
inline bool merge_deletes(tMergeChange change) {
  return change == tMergeChange::kDeleteFromCurrent || change == tMergeChange::kDeleteFromCompared;
}
// Runs the change: add(toCurrent) for an addition, remove(fromCurrent) for a deletion, modify()
// for a modification, nothing for kNone.
template <class tAdd, class tRemove, class tModify>
void run_merge_change(tMergeChange change, tAdd&& add, tRemove&& remove, tModify&& modify) {
  switch (change) {
    case tMergeChange::kAddToCurrent:
      add(true);
      break;
    case tMergeChange::kAddToCompared:
      add(false);
      break;
    case tMergeChange::kDeleteFromCurrent:
      remove(true);
      break;
    case tMergeChange::kDeleteFromCompared:
      remove(false);
      break;
    case tMergeChange::kModify:
      modify();
      break;
    case tMergeChange::kNone:
      break;
  }
}

// A member (field, index, element, view column, relationship ...) takes the action of the object
// it belongs to when that is merged, except that an addition or deletion the user ignored stays
// ignored; a modified member's own property marks still steer its merge.
bool merge_keeps_ignore(const tModelCompareObject* member);

// Where the merge's lines go (the merge window of the GUI; a recorder in the tests).
class tMergeLog {
 public:
  virtual ~tMergeLog() = default;
  // One line; red for an error. The window repaints after each line.
  virtual void Write(const tStr& line, bool red) = 0;
};

// A record descriptor of the current model's dictionary table of the kind caption ("Entity",
// "AK", "Model Attributes" ...), standing on no stored record (for field names only; the model's
// cached globals descriptor for "Model Attributes"), with its reference count as made: the
// caller takes and releases a reference. tableName gets the table's name ("DDAK " keeps its
// trailing blank). Null for any other caption, tableName then untouched.
tDescriptor* compare_kind_record(tModelCompare* compare, const tStr& kindCaption, tString& tableName);

class tMergeSteps {
 public:
  tMergeSteps(tModelCompare* compare, tMergeLog* log);

  // The name of the model the object's action writes into.
  tTmpStr TargetModelName(const tModelCompareObject* object) const;

  // The log lines shared by all kinds (the attribute's title is looked up from the field name).
  void LogAdding(const tModelCompareObject* object, const tStr& objectName, const tStr& modelName);
  void LogRemoving(const tModelCompareObject* object, const tStr& objectName, const tStr& modelName);
  void LogModify(const tModelCompareObject* object, const tStr& objectName, const tStr& fieldName,
                 const tStr& modelName);

  // Every compared property that is not ignored, is a field of the current record whose meta row
  // is not marked COMPARE 'F' and is of CATEGORY 'M' or 'U', and is not a name (NAME, D_NAME,
  // V_NAME) nor a reference (I_...: the kinds map those), nor one of leaveOut (what the kind writes
  // by steps of its own), copied in the object's direction and logged.
  void CopyComparedProperties(tModelCompareObject* object, tDescriptor* current, tDescriptor* compared,
                              std::initializer_list<const char*> leaveOut = {});
  // The first not ignored property of that name copied in the object's direction (any action but
  // kCompareApplyToCurrent writes into the compared record); nothing when there is none.
  void CopyProperty(tModelCompareObject* object, const tStr& propertyName, tDescriptor* current,
                    tDescriptor* compared);
  // The name property nameField (NAME, D_NAME, V_NAME) copied in the object's direction, fitted to
  // the target's system when the systems differ; refused with an error line when another record
  // of the target set has that name.
  void RenameObject(tModelCompareObject* object, tDescriptor* current, tDescriptor* compared,
                    tTableDescr* currentSet, tTableDescr* comparedSet, const tStr& nameField);
  // The name for a new object of the target set: across systems cut to the target system's
  // field-name length and its NAME_RULE characters replaced by '_'; then, when another record of
  // the set (not `own`, the new record itself) has it, made free by a counter within the length,
  // with a line in the log.
  tString FitName(const tStr& name, tTableDescr* targetSet, const tStr& targetDbms,
                  tDescriptor* own = nullptr);
  // The title for a new entity: across systems the Visual FoxPro NAME_RULE characters replaced by
  // '_'; then a title no entity of the target has (the text, then the text with 0 ... 998; 999 is
  // returned untested when all are taken).
  tString FitEntityName(const tStr& name, tEntitiesDescr* targetEntities);
  // An existing target record's reference field set to the target's object that the source's
  // reference means: by identifier (matchById) and then by referencedName; 0 stays 0. A missing
  // object is logged in red and the target keeps its reference.
  void MapReference(const tStr& field, const tStr& referencedName, tDescriptor* target,
                    tTableDescr* targetSet, tModelCompareObject* object, tDescriptor* source,
                    const tStr& targetModelName, bool matchById);
  // A new target record's reference field likewise, silently: by identifier (matchById), then by
  // the NAME of the source's referenced record; 0 or no match leaves the field as it is.
  void MapNewReference(const tStr& field, tDescriptor* source, tTableDescr* sourceSet, tDescriptor* target,
                       tTableDescr* targetSet, bool matchById);

  // A new record's own attributes copied from the source record (the paste's copy: never the
  // name, TITLE only with copyTitles, across systems only what the target system takes, with
  // respectCompare not the attributes the compare leaves out), and its physical name, fitted to
  // the target's system across systems.
  void CopyRecordAttributes(tDataModel* target, tDescriptor* source, tDescriptor* record, bool sameDbms,
                            bool copyTitles, bool respectCompare);

  tModelCompare* Compare() const { return compare_; }

 private:
  tTmpStr AttributeTitle(const tModelCompareObject* object, const tStr& fieldName) const;
  // The name fitted to the target model's system when the two systems differ.
  tString FitToDbms(const tStr& name, const tStr& targetDbms) const;

  tModelCompare* compare_;
  tMergeLog* log_;
};
