/*
 * Carries one compared field from one model to the other: appended to the entity that lacks it,
 * deleted from the one that has it, or changed in place. Merge opens the field and its entity's
 * field set on both sides, then lets the field's status and the action pick Add, Delete or Modify.
 * Add and Modify share MergeFieldDomain, which settles type, domain, length and decimals together;
 * Add first asks CanAddFieldDomain, so that a refused field leaves no row behind. Changes that
 * touch a key are put on the comparison's key-change list, and failures to find a domain go to the
 * log as errors.
 */
#include "compare/merge/merge_fields.h"

#include <cstdlib>

#include "compare/compare_object.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_members.h"
#include "compare/merge/merge_user_types.h"
#include "compare/model_compare.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"

namespace {

constexpr uint32_t kIdsFieldCaption = 31691;   // "Field"
constexpr uint32_t kIdsDomainCaption = 31702;  // "Domain"
constexpr uint32_t kIdsModify = 32240;         // "Modify %s %s::%s in Model: %s ..."
constexpr uint32_t kIdsCannotModifyDomain =
    41040;  // "Error: Cannot Modify field %s::Domain in Model: %s ,domain %s not found"
constexpr uint32_t kIdsCannotAddField =
    41041;  // "Error: Cannot Add field %s in Model: %s ,domain %s not found"

// Null for a missing model, an identifier below 1, or an object that is not a domain; in the last
// case the object found is put into a temporary tRef, so that it is released instead of leaking.
// Callers put the result into a tRef of their own.
tDomainDescr* domain_by_id(tDataModel* model, int32_t id) {
  if (model == nullptr || id <= 0) return nullptr;
  tDescriptor* found = model->GetDomainById(id);
  auto* domain = dynamic_cast<tDomainDescr*>(found);
  if (domain == nullptr && found != nullptr) tRef<tDescriptor> drop(found);
  return domain;
}

// The NAME of the user-defined type the field's I_DOMAIN names in its model ("" when none).
tString type_name_of(tDataModel* model, int32_t typeId) {
  // An identifier below 1 means no type, and the empty name then goes into the caller's error line
  // as it is.
  if (model == nullptr || typeId <= 0) return tString();
  tRef<tDescriptor> type(model->GetDataObjectTypeById(typeId));
  return type ? tString(tString(field_text(type.Get(), "NAME")).Trim()) : tString();
}

}  // namespace

tFieldMerge::tFieldMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

// The routine captures this object by pointer, so the merge must outlive the routines it is
// installed in.
void tFieldMerge::InstallMembers(tMemberMergeRoutines& routines) {
  routines.field = [this](tModelCompareObject* field, tModelCompareObject* entity, int32_t action) {
    Merge(field, entity, action);
  };
}

// The action comes from the caller, which has already settled it against the entity's action,
// while the status is read from the field itself. The entity object supplies the identifiers of
// both entities, so for an entity just added they must be set before its fields get here.
void tFieldMerge::Merge(tModelCompareObject* field, tModelCompareObject* entity, int32_t action) {
  if (field == nullptr || entity == nullptr || action == kCompareIgnore) return;
  tDataModel* current = compare_->CurrentModel();
  tDataModel* compared = compare_->ComparedModel();
  // An entity set of entity 0 would be every field of the model: a side without the entity has
  // no set.
  tRef<tEntityFieldsDescr> currentFields(
      entity->currentId > 0 ? current->NewEntityFieldsDescr(entity->currentId) : nullptr);
  tRef<tEntityFieldsDescr> comparedFields(
      entity->comparedId > 0 ? compared->NewEntityFieldsDescr(entity->comparedId) : nullptr);
  // A field that exists on one side has an identifier there alone; the other reference stays
  // empty, and the branches below test what they need before they use it.
  tRef<tFieldDescr> currentField(field->currentId > 0 ? new_field_by_id(current, field->currentId) : nullptr);
  tRef<tFieldDescr> comparedField(field->comparedId > 0 ? new_field_by_id(compared, field->comparedId)
                                                        : nullptr);
  // One branch runs at most. For a field handed over with an entity that only the current model
  // had, just currentId is set: the source is currentField, the target set is comparedFields, and
  // Add is called with toCurrent false.
  run_merge_change(
      merge_change(field->status, action),
      [&](bool toCurrent) {
        tFieldDescr* source = toCurrent ? comparedField.Get() : currentField.Get();
        tEntityFieldsDescr* targetFields = toCurrent ? currentFields.Get() : comparedFields.Get();
        if (source != nullptr && targetFields != nullptr)
          Add(source, targetFields, toCurrent ? compared : current, toCurrent ? current : compared, field,
              toCurrent);
      },
      [&](bool fromCurrent) {
        // Taken by reference, not copied: Delete empties this very tRef before it removes the row,
        // and a second reference here would keep the record held.
        tRef<tFieldDescr>& record = fromCurrent ? currentField : comparedField;
        tEntityFieldsDescr* fields = fromCurrent ? currentFields.Get() : comparedFields.Get();
        if (record && fields != nullptr) Delete(record, fields, field, side_name(compare_, fromCurrent));
      },
      [&] {
        if (currentField && comparedField && currentFields && comparedFields)
          Modify(field, currentField.Get(), comparedField.Get(), currentFields.Get(), comparedFields.Get(),
                 action);
      });
}

void tFieldMerge::Add(tFieldDescr* source, tEntityFieldsDescr* targetFields, tDataModel* sourceModel,
                      tDataModel* targetModel, tModelCompareObject* field, bool toCurrent) {
  // Asked before the append, since a field whose domain cannot be carried would otherwise stay
  // behind as a row without a usable type.
  if (!CanAddFieldDomain(source->GetDomainId(), source, targetModel->GetDomainsDescr(), targetModel)) return;
  const int32_t record = targetFields->Append();
  if (record <= 0) return;
  const tString& targetName = side_name(compare_, toCurrent);
  steps_->LogAdding(field, tString(source->GetName()), targetName);
  // Moved before the record is taken, so that the record reads its number as the move left it.
  targetFields->Renumber(targetFields->FieldNumber("NUMBER"), record, source->GetNumber());
  tRef<tFieldDescr> added(dynamic_cast<tFieldDescr*>(targetFields->GetItem(record)));
  if (!added) return;
  const bool sameDbms = compare_->SameDbms();
  steps_->CopyRecordAttributes(targetModel, source, added.Get(), sameDbms, true, true);
  // The copy brings the source's identifiers of rules, defaults and sequences along: they mean
  // nothing here, so the field starts without and takes the ones translated below.
  for (const char* reference : {"I_RULE", "I_DEFAULT", "I_SEQUENCE"})
    put_field_long(added.Get(), reference, 0);
  // Written after the attributes are copied, so that the name fitted to the target's database
  // system is the one that remains.
  put_field_text(
      added.Get(), "NAME",
      steps_->FitName(tString(source->GetName()), targetFields, model_dbms(targetModel), added.Get()));
  // The domain comes before LEN and DEC because it writes both itself. Where the source's and the
  // new type both let the length be edited, the source's value then has the last word: a source
  // LEN of 30 ends as 30, whatever length the domain step chose. Decimals are judged separately in
  // the same way.
  MergeFieldDomain(source->GetDomainId(), source, added.Get(), targetModel->GetDomainsDescr());
  if (tBaseDomainsDescr::IsTypeLenEditable(source->GetTypeId()) &&
      tBaseDomainsDescr::IsTypeLenEditable(added->GetTypeId()))
    put_field_long(added.Get(), "LEN", source->GetLen());
  if (tBaseDomainsDescr::IsTypeDecEditable(source->GetTypeId()) &&
      tBaseDomainsDescr::IsTypeDecEditable(added->GetTypeId()))
    put_field_long(added.Get(), "DEC", source->GetDec());
  const tModelCompareGates& gates = compare_->Gates();
  // The source's defaults and rules are both looked up in its one checks set, while the target
  // keeps a set for each. A reference whose gate is off is not translated and keeps the 0 written
  // above.
  tTableDescr* sourceChecks = sourceModel->GetChecksDescr();
  if (gates.sql)
    steps_->MapNewReference("I_DEFAULT", source, sourceChecks, added.Get(), targetModel->GetDefaultsDescr(),
                            false);
  if (gates.rule)
    steps_->MapNewReference("I_RULE", source, sourceChecks, added.Get(), targetModel->GetRulesDescr(), false);
  if (gates.sequence)
    steps_->MapNewReference("I_SEQUENCE", source, sourceModel->GetSequencesDescr(), added.Get(),
                            targetModel->GetSequencesDescr(), false);
  // A key field is made a key by the key-change pass, with its foreign keys placed in the
  // children; until then it is a plain field, so that releasing it here migrates nothing.
  put_field_text(added.Get(), "P_KEY", "F");
  // The object arrived with an identifier on the source side only. The new field's identifier is
  // filled in before queueing, so that the queued object names the field in both models.
  if (source->IsKey()) {
    if (toCurrent)
      field->currentId = added->GetId();
    else
      field->comparedId = added->GetId();
    QueueKeyChange(field);
  }
  added->Flush();
  compare_->SetChanged(true);
}

void tFieldMerge::Delete(tRef<tFieldDescr>& field, tEntityFieldsDescr* fields, tModelCompareObject* object,
                         const tStr& modelName) {
  // The name is read here while the record is still held; after the release below there is nothing
  // to ask.
  steps_->LogRemoving(object, tString(field->GetName()), modelName);
  // A key field's foreign-key links go with it, while the fields migrated into the children stay:
  // asked of this record alone, never by marking the entity attached in the model.
  if (field->IsKey()) {
    field->SetKeepMigratedFields(true);
    field->Unmigrate();
  }
  // The row number must be read before the release, because DeleteAt needs it and the record is
  // gone by then.
  const int32_t record = field->Record();
  field.Reset(nullptr);  // released (and flushed) before its row goes
  fields->DeleteAt(record);
  compare_->SetChanged(true);
}

// The action alone sets the direction: kCompareApplyToCompared writes the current field's values
// into the compared one, and any other action that gets here goes the opposite way. Current and
// compared keep their places in the calls to the steps, while source and target are used where the
// direction matters.
void tFieldMerge::Modify(tModelCompareObject* field, tFieldDescr* current, tFieldDescr* compared,
                         tEntityFieldsDescr* currentFields, tEntityFieldsDescr* comparedFields,
                         int32_t action) {
  const bool toCompared = action == kCompareApplyToCompared;
  tFieldDescr* target = toCompared ? compared : current;
  tFieldDescr* source = toCompared ? current : compared;
  tEntityFieldsDescr* targetFields = toCompared ? comparedFields : currentFields;
  tDataModel* targetModel = side_model(compare_, !toCompared);
  const tString& targetName = side_name(compare_, !toCompared);
  tString currentValue;
  tString comparedValue;
  // Tells whether the property is among the recorded differences and, if so, leaves the source's
  // value in comparedValue for either direction. With 5 in the current model and 3 in the compared
  // one, it holds 5 when applying to the compared model and 3 otherwise.
  const auto sourceValue = [&](const char* property) -> bool {
    if (!field->GetProperty(property, currentValue, comparedValue)) return false;
    if (toCompared) comparedValue = currentValue;
    return true;
  };

  // Whether the field turns between plain and object-typed, read before anything is copied.
  const bool objectChanges = source->IsObject() != target->IsObject();
  target->SetPropagation(false);
  // The position is changed through the field set, not by writing the number into the record. The
  // value arrives as text, so "7" becomes 7 first.
  if (sourceValue("NUMBER"))
    targetFields->Renumber(targetFields->FieldNumber("NUMBER"), target->Record(),
                           static_cast<int32_t>(std::atol(comparedValue.Str())));
  // TYPE and IS_OBJECT say the type the field's domain stands for. Copied on their own they would
  // give the field a type or object mark its domain does not have (and keep it so when the domain
  // cannot be carried); the type goes over as the domain, in one piece.
  steps_->CopyComparedProperties(field, current, compared, {"TYPE", "IS_OBJECT"});
  steps_->RenameObject(field, current, compared, currentFields, comparedFields, "NAME");
  if (sourceValue("I_DOMAIN")) {
    MergeFieldDomain(source->GetDomainId(), source, target, targetModel->GetDomainsDescr());
    // The mark had to be read earlier: MergeFieldDomain may have just changed it on the target,
    // and comparing now could miss the switch.
    if (source->IsKey() && target->IsKey() && objectChanges) QueueKeyChange(field);
  }
  // Copied after the domain, which writes LEN and DEC too and would otherwise overwrite them.
  steps_->CopyProperty(field, "LEN", current, compared);
  steps_->CopyProperty(field, "DEC", current, compared);
  const struct {
    const char* field;
    tTableDescr* set;
  } references[] = {{"I_RULE", targetModel->GetRulesDescr()},
                    {"I_DEFAULT", targetModel->GetDefaultsDescr()},
                    {"I_SEQUENCE", targetModel->GetSequencesDescr()}};
  // The identifier passed on belongs to the source model, so it is translated through the target's
  // set instead of being written as it is.
  for (const auto& reference : references) {
    if (!sourceValue(reference.field)) continue;
    steps_->MapReference(reference.field, comparedValue, target, reference.set, field, source, targetName,
                         false);
  }
  // Only the presence of a difference counts here; the values fetched are not used.
  if (field->GetProperty("P_KEY", currentValue, comparedValue) ||
      field->GetProperty("PK_O_ATTR", currentValue, comparedValue))
    QueueKeyChange(field);
  target->Flush();
  compare_->SetChanged(true);
}

// Puts the compared object itself on the list, not the field record, so its identifiers must be
// right by then. Without a list nothing is queued.
void tFieldMerge::QueueKeyChange(tModelCompareObject* field) {
  if (pModelCompareObject_tCollect* keyChanges = compare_->WorkList(tModelCompare::kWorkKeyChanges))
    keyChanges->Add(field);
}

// Gives the target the source's type by one of three ways: an object type is matched in the target
// model, a base type is kept or mapped to the other database system, and a named domain is looked
// up by name. An object type or named domain with no match is logged as an error and leaves the
// target's type, domain, length and decimals as they were.
void tFieldMerge::MergeFieldDomain(int32_t sourceDomainId, tFieldDescr* source, tFieldDescr* target,
                                   tDomainsDescr* targetDomains) {
  if (source == nullptr || target == nullptr) return;
  tDataModel* sourceModel = source->GetModel();
  tDataModel* targetModel = target->GetModel();
  // No direction is passed in; it follows from which model the target field belongs to.
  const bool toCurrent = targetModel == compare_->CurrentModel();
  const tString& targetName = side_name(compare_, toCurrent);
  const tString targetField(target->GetName());
  tString line;
  if (source->IsObject()) {
    // With user types switched off no lookup is made, and the field ends in the same error as a
    // type that was not found.
    const int32_t typeId = compare_->Gates().userType ? find_target_object_type(compare_, source, sourceModel,
                                                                                targetModel, "I_DOMAIN")
                                                      : 0;
    if (typeId > 0) {
      // The reset goes first, so that it cannot undo the identifier written after it.
      target->ResetToUdt();
      put_field_long(target, "I_DOMAIN", typeId);
      log_->Write(format_res_string(line, kIdsModify, tResStr(tResID(kIdsFieldCaption)), targetField,
                                    tResStr(tResID(kIdsDomainCaption)), targetName),
                  false);
    } else {
      log_->Write(format_res_string(line, kIdsCannotModifyDomain, targetField, targetName,
                                    type_name_of(sourceModel, sourceDomainId)),
                  true);
    }
    return;
  }
  tRef<tDomainDescr> domain(domain_by_id(sourceModel, sourceDomainId));
  if (!domain) return;
  // -1 stands for not decided yet: MapType may fill in either value, and what is still -1
  // afterwards is worked out further down.
  int32_t length = -1;
  int32_t decimals = -1;
  tRef<tDomainDescr> chosen;
  const bool base = domain->IsBaseType();
  if (base) {
    log_->Write(format_res_string(line, kIdsModify, tResStr(tResID(kIdsFieldCaption)), targetField,
                                  tResStr(tResID(kIdsDomainCaption)), targetName),
                false);
    // Within one database system the source's base type is used directly and its identifier is
    // written into the target, which relies on base types having the same identifiers in both
    // models.
    if (compare_->SameDbms()) {
      chosen = domain;
    } else {
      tBaseDomainsDescr* baseTypes = targetModel->GetBaseDomainsDescr();
      const int32_t mapped =
          baseTypes != nullptr
              ? baseTypes->MapType(tString(source->GetEntityDbms()).Upper(), domain->GetGenType(),
                                   tString(target->GetEntityDbms()).Upper(), length, decimals)
              : 0;
      chosen.Reset(domain_by_id(targetModel, mapped));
    }
  } else {
    // Matched by name because identifiers belong to their model: a domain numbered 12 in the
    // source may be 40 in the target, and 40 is what must be stored.
    const int32_t record = targetDomains != nullptr ? targetDomains->FindName(domain->GetName()) : -1;
    if (record > 0) chosen.Reset(dynamic_cast<tDomainDescr*>(targetDomains->GetItem(record)));
    if (!chosen) {
      log_->Write(format_res_string(line, kIdsCannotModifyDomain, targetField, targetName,
                                    tString(domain->GetName())),
                  true);
      return;
    }
  }
  if (!chosen) return;
  tRef<tDomainDescr> sourceBase(domain_by_id(sourceModel, source->GetTypeId()));
  // A base type is its own base type (its row has no I_TYPE): read as "no base type", a field
  // moved onto a base type would lose its own length for the type's default one.
  tRef<tDomainDescr> chosenBase(chosen->IsBaseType() ? chosen.Get()
                                                     : domain_by_id(targetModel, chosen->GetTypeId()));
  // A length from MapType stands. Otherwise the field keeps its own length if both base types
  // allow editing it, and else takes that of the chosen domain: a source LEN of 30 stays 30
  // between two editable types, but becomes 4 on a type fixed at 4.
  if (length == -1)
    length = sourceBase && chosenBase && sourceBase->IsLenEditable() && chosenBase->IsLenEditable()
                 ? source->GetLen()
                 : chosen->GetLen();
  // Decided apart from the length, since a type may allow a length to be edited but no decimals.
  if (decimals == -1)
    decimals = sourceBase && chosenBase && sourceBase->IsDecEditable() && chosenBase->IsDecEditable()
                   ? source->GetDec()
                   : chosen->GetDec();
  put_field_text(target, "TYPE", chosen->GetType());
  // A base type numbered 5 gives I_TYPE 5 and I_DOMAIN 5; a named domain 40 built on it gives
  // I_TYPE 5 and I_DOMAIN 40.
  put_field_long(target, "I_TYPE", base ? chosen->GetIdentifier() : chosen->GetTypeId());
  put_field_long(target, "I_DOMAIN", chosen->GetIdentifier());
  // The target may have been object-typed until now, so the object mark and the key attribute that
  // goes with it are cleared.
  put_field_text(target, "IS_OBJECT", "F");
  put_field_text(target, "PK_O_ATTR", "");
  // A value still negative here means there is none to give, and the target keeps what it has.
  if (length >= 0) put_field_long(target, "LEN", length);
  if (decimals >= 0) put_field_long(target, "DEC", decimals);
}

// Makes the lookups of MergeFieldDomain without changing any field, and logs the error for an
// object type or named domain the target lacks. A source domain that cannot be found refuses the
// field without a log line. A base type passes at once, its mapping being left to
// MergeFieldDomain.
bool tFieldMerge::CanAddFieldDomain(int32_t sourceDomainId, tFieldDescr* source, tDomainsDescr* targetDomains,
                                    tDataModel* targetModel) {
  if (source == nullptr || targetModel == nullptr) return false;
  tDataModel* sourceModel = source->GetModel();
  const tString& targetName =
      targetModel == compare_->CurrentModel() ? compare_->CurrentName() : compare_->ComparedName();
  tString line;
  if (source->IsObject()) {
    if (compare_->Gates().userType &&
        find_target_object_type(compare_, source, sourceModel, targetModel, "I_DOMAIN") > 0)
      return true;
    log_->Write(format_res_string(line, kIdsCannotAddField, tString(source->GetName()), targetName,
                                  type_name_of(sourceModel, sourceDomainId)),
                true);
    return false;
  }
  tRef<tDomainDescr> domain(domain_by_id(sourceModel, sourceDomainId));
  if (!domain) return false;
  if (domain->IsBaseType()) return true;
  if (targetDomains != nullptr && targetDomains->FindName(domain->GetName()) > 0) return true;
  log_->Write(format_res_string(line, kIdsCannotAddField, tString(source->GetName()), targetName,
                                tString(domain->GetName())),
              true);
  return false;
}
