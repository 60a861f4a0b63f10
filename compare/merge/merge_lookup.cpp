/*
 * Decides what a merge does with a compared object and carries names, property values and
 * references into the record of the model being written. The object's status and action give the
 * kind of change, and its action alone gives the direction of the copy. Names pass through a cut
 * and a character replacement when the two systems differ, and some are then made free in the
 * target set. References are never copied as numbers: they are looked up by identifier or name,
 * and the target's own identifier is written. The steps share a borrowed comparison, which must
 * not be null, and a log, which may be.
 */
#include "compare/merge/merge_lookup.h"

#include <algorithm>
#include <string>

#include "compare/compare_attribute_title.h"
#include "compare/compare_object.h"
#include "compare/model_compare.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/name_template.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/meta_record_descr.h"
#include "odbc/paste/paste_attributes.h"

namespace {

// The arguments handed to format_res_string must follow the order and number of the placeholders
// in these texts, so a changed text needs its calls changed too.
constexpr uint32_t kIdsAdding = 32238;         // "Adding %s %s to Model: %s ..."
constexpr uint32_t kIdsRemoving = 32239;       // "Removing %s %s from Model: %s ..."
constexpr uint32_t kIdsModify = 32240;         // "Modify %s %s::%s in Model: %s ..."
constexpr uint32_t kIdsRenameTaken = 40920;    // "Error: Cannot Rename ... the object already exists"
constexpr uint32_t kIdsReferenceLost = 40921;  // "Error: Cannot Modify ... object %s not found"
constexpr uint32_t kIdsNameCounted = 40922;    // "-- %s is named %s: in %s its cut name is taken"

// Trimming comes first so that a value padded with leading blanks gives its letter and not a
// blank.
char trimmed_letter(const tStr& text) {
  return first_letter(tString(tString(text).Trim()));
}

// Null for a null set or a set of another class. Lookups by name or identifier exist only on
// tDalvoTableDescr, so callers test the result before searching.
tDalvoTableDescr* dalvo_set(tTableDescr* set) {
  return dynamic_cast<tDalvoTableDescr*>(set);
}

}  // namespace

// The flag names a side and not a direction: RenameObject passes !toCompared to get the model it
// writes into.
tDataModel* side_model(tModelCompare* compare, bool current) {
  return current ? compare->CurrentModel() : compare->ComparedModel();
}

const tString& side_name(tModelCompare* compare, bool current) {
  return current ? compare->CurrentName() : compare->ComparedName();
}

// A model without a globals descriptor also gives the empty text.
tTmpStr model_dbms(tDataModel* model) {
  tGlobalsDescr* settings = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  return settings != nullptr ? settings->GetDbms() : tTmpStr();
}

// Record numbers start at 1, so a failed search (0 or negative) can be passed straight in and
// gives 0. The row from GetItem is held only for the read.
int32_t set_identifier(tTableDescr* set, int32_t record) {
  if (set == nullptr || record <= 0) return 0;
  tRef<tDescriptor> row(set->GetItem(record));
  return field_long(row.Get(), "IDENTIFIER");
}

// The side written into is made to match the other. An object with kCompareAdded exists only in
// the current model, so applying to current deletes it there, while applying to compared adds it
// to the other model. For kCompareDeleted the two results swap.
tMergeChange merge_change(int32_t status, int32_t action) {
  if (action != kCompareApplyToCurrent && action != kCompareApplyToCompared) return tMergeChange::kNone;
  const bool toCurrent = action == kCompareApplyToCurrent;
  switch (status) {
    case kCompareAdded:  // only in the current model
      return toCurrent ? tMergeChange::kDeleteFromCurrent : tMergeChange::kAddToCompared;
    case kCompareDeleted:  // only in the compared model
      return toCurrent ? tMergeChange::kAddToCurrent : tMergeChange::kDeleteFromCompared;
    case kCompareModified:
      return tMergeChange::kModify;
    default:
      return tMergeChange::kNone;
  }
}

tMergeChange merge_change(const tModelCompareObject* object) {
  return object != nullptr ? merge_change(object->status, object->action) : tMergeChange::kNone;
}

// A modified member gives false even when ignored, and so does a null one; only an ignored member
// that exists on one side gives true.
bool merge_keeps_ignore(const tModelCompareObject* member) {
  return member != nullptr && member->action == kCompareIgnore && member->status != kCompareModified;
}

// Finds the kind by comparing the caption with each kind's own caption, then takes an empty record
// from that kind's table in the current model.
tDescriptor* compare_kind_record(tModelCompare* compare, const tStr& kindCaption, tString& tableName) {
  if (compare == nullptr || compare->CurrentModel() == nullptr) return nullptr;
  tDataModel* model = compare->CurrentModel();
  const std::string caption(kindCaption.Str());
  struct tRow {
    tCompareKind kind;
    tTableDescr* (*table)(tDataModel*);
  };
  // The lambdas capture nothing and get the model as an argument, so one static table serves every
  // model, and only the matching row's descriptor is fetched. Rule and Default both lead to the
  // checks table.
  static const tRow kRows[] = {
      {tCompareKind::Entity, [](tDataModel* m) -> tTableDescr* { return m->GetEntitiesDescr(); }},
      {tCompareKind::Field, [](tDataModel* m) -> tTableDescr* { return m->GetFieldsDescr(); }},
      {tCompareKind::Index, [](tDataModel* m) -> tTableDescr* { return m->GetIndexesDescr(); }},
      {tCompareKind::AlternateKey, [](tDataModel* m) -> tTableDescr* { return m->GetAlternatesDescr(); }},
      {tCompareKind::Constraint, [](tDataModel* m) -> tTableDescr* { return m->GetConstraintsDescr(); }},
      {tCompareKind::Relationship, [](tDataModel* m) -> tTableDescr* { return m->GetRelationsDescr(); }},
      {tCompareKind::Rule, [](tDataModel* m) -> tTableDescr* { return m->GetChecksDescr(); }},
      {tCompareKind::Default, [](tDataModel* m) -> tTableDescr* { return m->GetChecksDescr(); }},
      {tCompareKind::Domain, [](tDataModel* m) -> tTableDescr* { return m->GetDomainsDescr(); }},
      {tCompareKind::View, [](tDataModel* m) -> tTableDescr* { return m->GetLogViewsDescr(); }},
      {tCompareKind::Procedure, [](tDataModel* m) -> tTableDescr* { return m->GetProceduresDescr(); }},
      {tCompareKind::Trigger, [](tDataModel* m) -> tTableDescr* { return m->GetEntTriggersDescr(); }},
      {tCompareKind::Connection, [](tDataModel* m) -> tTableDescr* { return m->GetConnectionsDescr(); }},
      {tCompareKind::VfpDbc, [](tDataModel* m) -> tTableDescr* { return m->GetDbcsDescr(); }},
      {tCompareKind::UserType, [](tDataModel* m) -> tTableDescr* { return m->GetDataObjectsTypeDescr(); }},
      {tCompareKind::Element, [](tDataModel* m) -> tTableDescr* { return m->GetDataObjectsTypeElDescr(); }},
  };
  for (const tRow& row : kRows) {
    if (caption != tString(compare_kind_caption(row.kind)).Str()) continue;
    tTableDescr* table = row.table(model);
    // Leaving before tableName is set keeps the promise that a null result does not touch it.
    if (table == nullptr) return nullptr;
    tableName = tString(compare_kind_table(kindCaption));
    // Record 0 is no stored row, since records count from 1; the descriptor serves for its field
    // list.
    return table->GetItem(0);
  }
  // Model attributes have no row above because their record is the model's own globals descriptor,
  // not a new one from GetItem. This is why the caller must take a reference before releasing one.
  if (caption == tString(compare_kind_caption(tCompareKind::ModelAttributes)).Str()) {
    tableName = tString("DDGLB");
    return model->GetGlobalsDescr();
  }
  return nullptr;
}

tMergeSteps::tMergeSteps(tModelCompare* compare, tMergeLog* log) : compare_(compare), log_(log) {}

// Every action but kCompareApplyToCompared, and a null object, gives the current model's name.
tTmpStr tMergeSteps::TargetModelName(const tModelCompareObject* object) const {
  if (object != nullptr && object->action == kCompareApplyToCompared)
    return tTmpStr(compare_->ComparedName());
  return tTmpStr(compare_->CurrentName());
}

tTmpStr tMergeSteps::AttributeTitle(const tModelCompareObject* object, const tStr& fieldName) const {
  return compare_attribute_title(object->kind, fieldName);
}

void tMergeSteps::LogAdding(const tModelCompareObject* object, const tStr& objectName,
                            const tStr& modelName) {
  if (log_ == nullptr) return;
  tString line;
  log_->Write(format_res_string(line, kIdsAdding, object->kind.Str(), objectName.Str(), modelName.Str()),
              false);
}

void tMergeSteps::LogRemoving(const tModelCompareObject* object, const tStr& objectName,
                              const tStr& modelName) {
  if (log_ == nullptr) return;
  tString line;
  log_->Write(format_res_string(line, kIdsRemoving, object->kind.Str(), objectName.Str(), modelName.Str()),
              false);
}

void tMergeSteps::LogModify(const tModelCompareObject* object, const tStr& objectName, const tStr& fieldName,
                            const tStr& modelName) {
  if (log_ == nullptr) return;
  const tString title = AttributeTitle(object, fieldName);
  tString line;
  log_->Write(
      format_res_string(line, kIdsModify, object->kind.Str(), objectName.Str(), title.Str(), modelName.Str()),
      false);
}

void tMergeSteps::CopyComparedProperties(tModelCompareObject* object, tDescriptor* current,
                                         tDescriptor* compared, std::initializer_list<const char*> leaveOut) {
  if (object == nullptr || current == nullptr || compared == nullptr) return;
  const tString target = TargetModelName(object);
  // The direction comes from the object as a whole. A property's own action is only tested for
  // ignore and cannot turn its copy the other way.
  const bool toCompared = object->action == kCompareApplyToCompared;
  for (int32_t index = 1; index <= object->properties->Count(); ++index) {
    tModelCompareProperty* property = object->properties->At(index);
    if (property == nullptr || property->action == kCompareIgnore) continue;
    // Handle 0 is a valid field; only a negative one means that the record has no field of this
    // name.
    const int32_t handle = current->FindText(property->name);
    if (handle < 0) continue;
    // The descriptor's item at a field handle is that field's meta row, whose COMPARE and CATEGORY
    // columns decide whether the value may be copied.
    tRef<tDescriptor> item(current->GetItem(handle));
    auto* meta = dynamic_cast<tMetaRecordDescr*>(item.Get());
    if (meta == nullptr) continue;
    if (trimmed_letter(meta->Column("COMPARE")) == 'F') continue;
    const char category = trimmed_letter(meta->Column("CATEGORY"));
    if (category != 'M' && category != 'U') continue;
    const std::string name(property->name.Str());
    // A plain copy would skip the fitting and the duplicate check that RenameObject makes for
    // names.
    if (name == "NAME" || name == "D_NAME" || name == "V_NAME") continue;
    // A reference (I_TYPE, I_RULE ...) is compared by the referenced object's name, which is no
    // value of the identifier field: each kind's merge maps it into the target model instead.
    if (name.rfind("I_", 0) == 0) continue;
    if (std::any_of(leaveOut.begin(), leaveOut.end(), [&name](const char* left) { return name == left; }))
      continue;
    LogModify(object, object->name, property->name, target);
    if (toCompared)
      put_field_text(compared, property->name.Str(), property->current);
    else
      put_field_text(current, property->name.Str(), property->compared);
  }
}

void tMergeSteps::CopyProperty(tModelCompareObject* object, const tStr& propertyName, tDescriptor* current,
                               tDescriptor* compared) {
  if (object == nullptr) return;
  tString currentValue;
  tString comparedValue;
  // False when no property of that name is left to apply; then nothing is written or logged.
  if (!object->GetProperty(propertyName, currentValue, comparedValue)) return;
  LogModify(object, object->name, propertyName, TargetModelName(object));
  if (object->action != kCompareApplyToCurrent)
    put_field_text(compared, tString(propertyName).Str(), currentValue);
  else
    put_field_text(current, tString(propertyName).Str(), comparedValue);
}

// Cuts first and then replaces the characters the system does not take. The list of systems is
// read from the current model even when the compared one is the target. A length of 0 or less
// means no cut, but the characters are still replaced.
tString tMergeSteps::FitToDbms(const tStr& name, const tStr& targetDbms) const {
  tString fitted(name);
  if (compare_->SameDbms()) return fitted;
  tDbmsesDescr* dbmses = compare_->CurrentModel()->GetDbmsesDescr();
  if (dbmses == nullptr) return fitted;
  const int32_t length = dbmses->GetFieldNameLen(targetDbms);
  if (length > 0) fitted = tString(cut_dbms_name(fitted, length));
  return tString(clean_dbms_name(compare_->CurrentModel(), fitted, targetDbms));
}

void tMergeSteps::RenameObject(tModelCompareObject* object, tDescriptor* current, tDescriptor* compared,
                               tTableDescr* currentSet, tTableDescr* comparedSet, const tStr& nameField) {
  if (object == nullptr) return;
  tString currentValue;
  tString comparedValue;
  if (!object->GetProperty(nameField, currentValue, comparedValue)) return;
  // Unlike CopyProperty, a rename needs an explicit direction; any other action leaves both names
  // alone.
  if (object->action != kCompareApplyToCurrent && object->action != kCompareApplyToCompared) return;
  const bool toCompared = object->action == kCompareApplyToCompared;
  tDataModel* targetModel = side_model(compare_, !toCompared);
  tTableDescr* targetSet = toCompared ? comparedSet : currentSet;
  tDescriptor* targetRecord = toCompared ? compared : current;
  // The target's name before the rename, kept for the log lines, which name the object as the user
  // still knows it there.
  const tString present = toCompared ? comparedValue : currentValue;
  const tString newName = FitToDbms(toCompared ? currentValue : comparedValue, model_dbms(targetModel));
  const tString modelName = TargetModelName(object);

  tDalvoTableDescr* set = dalvo_set(targetSet);
  const int32_t found = set != nullptr ? set->FindName(newName) : -1;
  // A hit on the target record itself is no clash. If CUSTOMER_ADDRESS_1 is cut to 16 characters
  // and the target with identifier 7 is already named CUSTOMER_ADDRESS, the search finds
  // identifier 7 again and the rename goes on; identifier 9 would refuse it.
  if (found > 0 && set_identifier(set, found) != field_long(targetRecord, "IDENTIFIER")) {
    if (log_ != nullptr) {
      tString line;
      log_->Write(format_res_string(line, kIdsRenameTaken, object->kind.Str(), present.Str(), newName.Str(),
                                    modelName.Str()),
                  true);
    }
    return;
  }
  put_field_text(targetRecord, tString(nameField).Str(), newName);
  LogModify(object, present, nameField, modelName);
}

// Between models of the same system the name comes back as given, without a search of the set;
// fitting and the counter apply only across systems.
tString tMergeSteps::FitName(const tStr& name, tTableDescr* targetSet, const tStr& targetDbms,
                             tDescriptor* own) {
  if (compare_->SameDbms()) return tString(name);
  const tString fitted = FitToDbms(name, targetDbms);
  tDalvoTableDescr* set = dalvo_set(targetSet);
  if (set == nullptr) return fitted;
  // Two long names that differ only past the target's length are cut to one: the second is made
  // free by a counter within the length, as an added entity's name is, and the log says so.
  tDbmsesDescr* dbmses = compare_->CurrentModel()->GetDbmsesDescr();
  const int32_t length = dbmses != nullptr ? dbmses->GetFieldNameLen(targetDbms) : 0;
  // With no own record the identifier is 0, and the test below then counts every hit as taken.
  // Otherwise the record's own present name stays available to it.
  const int32_t ownId = own != nullptr ? field_long(own, "IDENTIFIER") : 0;
  const tString unique(unique_counted_name(fitted, fitted, length, [set, ownId](const tStr& candidate) {
    const int32_t found = set->FindName(candidate);
    return found > 0 && (ownId == 0 || set_identifier(set, found) != ownId);
  }));
  // A difference means the counter was needed. With a length of 16, CUSTOMER_ADDRESS_1 and
  // CUSTOMER_ADDRESS_2 both become CUSTOMER_ADDRESS, so the second gets a counted name and a
  // plain, not red, line.
  if (!(unique == fitted) && log_ != nullptr) {
    tString line;
    log_->Write(format_res_string(line, kIdsNameCounted, tString(name).Str(), unique.Str(),
                                  tString(targetDbms).Str()),
                false);
  }
  return unique;
}

tString tMergeSteps::FitEntityName(const tStr& name, tEntitiesDescr* targetEntities) {
  tString fitted(name);
  if (!compare_->SameDbms()) {
    // Entity titles follow the VFP character rule whatever the target system is, and they are not
    // cut to a length.
    fitted = tString(clean_dbms_name(compare_->CurrentModel(), fitted, tStr("VFP")));
  }
  if (targetEntities == nullptr) return fitted;
  return tString(targetEntities->UniqueTitle(fitted));
}

void tMergeSteps::MapReference(const tStr& field, const tStr& referencedName, tDescriptor* target,
                               tTableDescr* targetSet, tModelCompareObject* object, tDescriptor* source,
                               const tStr& targetModelName, bool matchById) {
  if (object == nullptr || target == nullptr) return;
  const int32_t reference = field_long(source, tString(field).Str());
  // No reference in the source is a value too: the target's reference is cleared and the change
  // logged.
  if (reference == 0) {
    put_field_long(target, tString(field).Str(), 0);
    LogModify(object, object->name, field, targetModelName);
    return;
  }
  tDalvoTableDescr* set = dalvo_set(targetSet);
  int32_t found = -1;
  // An identifier match wins over the name, so an object renamed on one side is still found when
  // the caller allows matching by identifier.
  if (set != nullptr && matchById) found = set->FindId(reference);
  if (set != nullptr && found <= 0) found = set->FindName(tString(tString(referencedName).Trim()));
  // Also reached when the set cannot be searched, as found is then still -1.
  if (found <= 0) {
    if (log_ != nullptr) {
      const tString title = AttributeTitle(object, field);
      tString line;
      log_->Write(format_res_string(line, kIdsReferenceLost, object->kind.Str(), object->name.Str(),
                                    title.Str(), targetModelName.Str(), referencedName.Str()),
                  true);
    }
    return;
  }
  // Writes the identifier of the target's object, not the source's number or the record number. If
  // the source refers to 12, named Money, and Money is record 3 with identifier 40 in the target,
  // 40 is written.
  put_field_long(target, tString(field).Str(), set_identifier(set, found));
  LogModify(object, object->name, field, targetModelName);
}

// Without an identifier match the path is source identifier, source record, its name, target
// record, target identifier. A break anywhere on it ends the step without a write or a log line.
void tMergeSteps::MapNewReference(const tStr& field, tDescriptor* source, tTableDescr* sourceSet,
                                  tDescriptor* target, tTableDescr* targetSet, bool matchById) {
  const int32_t reference = field_long(source, tString(field).Str());
  if (reference == 0 || target == nullptr) return;
  tDalvoTableDescr* into = dalvo_set(targetSet);
  if (into == nullptr) return;
  int32_t found = matchById ? into->FindId(reference) : -1;
  if (found <= 0) {
    tDalvoTableDescr* from = dalvo_set(sourceSet);
    const int32_t sourceRecord = from != nullptr ? from->FindId(reference) : -1;
    if (sourceRecord <= 0) return;
    tRef<tDescriptor> referenced(from->GetItem(sourceRecord));
    if (!referenced) return;
    // Domains, views and connections keep their names in D_NAME, V_NAME and CON_NAME; every other
    // kind in NAME.
    int32_t handle = -1;
    // Stops at the first name field the record has; if none fits, handle stays negative and the
    // step ends below.
    for (const char* nameField : {"NAME", "D_NAME", "V_NAME", "CON_NAME"})
      if ((handle = referenced->FindText(nameField)) >= 0) break;
    tString name;
    if (handle < 0 || !referenced->GetField(name, handle)) return;
    found = into->FindName(tString(name.Trim()));
  }
  if (found > 0) put_field_long(target, tString(field).Str(), set_identifier(into, found));
}

void tMergeSteps::CopyRecordAttributes(tDataModel* target, tDescriptor* source, tDescriptor* record,
                                       bool sameDbms, bool copyTitles, bool respectCompare) {
  // Runs before the physical name is written, so the fitted PH_NAME is the value that stays in the
  // record.
  copy_attributes(target, source, record, sameDbms, copyTitles, respectCompare);
  // The paste's copy leaves the physical name to the paste; the compare compares it, so the
  // merge carries it, fitted to the target's system.
  if (source == nullptr || record == nullptr || source->FindText("PH_NAME") < 0) return;
  tString physical;
  if (!source->GetField(physical, source->FindText("PH_NAME"))) return;
  physical = tString(physical.Trim());
  // Only fitted, not made unique: the target's other physical names are not searched here. Within
  // one system just the surrounding blanks go.
  if (!sameDbms) physical = FitToDbms(physical, model_dbms(target));
  put_field_text(record, "PH_NAME", physical);
}
