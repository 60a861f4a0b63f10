/*
 * Carries domains from one compared model to the other in three ways: a new row filled from the
 * source, a row deleted, or two existing rows brought into line. Merge picks the way from the
 * object's status and action, and each way works out for itself which model is source and which is
 * target. Both Add and Modify hand the type over through set_domain_type, which turns to
 * map_domain_type when the two database systems differ. Rows are changed through the descriptors
 * and flushed before the domain sets' caches are cleared. Refusals go to the log and do not stop
 * the merge.
 */
#include "compare/merge/merge_domains.h"

#include <utility>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/model_compare.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

namespace {

constexpr uint32_t kIdsDomainCaption = 31702;  // "Domain"
constexpr uint32_t kIdsModify = 32240;         // "Modify %s %s::%s in Model: %s ..."
constexpr uint32_t kIdsDomainInUse = 40950;  // "Error: Cannot delete Domain %s from Model: %s,there are ..."

// Returns a bare pointer, null for a null model; the callers here put it into a tRef at once.
tDomainDescr* domain_by_id(tDataModel* model, int32_t id) {
  return model != nullptr ? static_cast<tDomainDescr*>(model->GetDomainById(id)) : nullptr;
}

// The model's domain of that identifier; empty for an identifier below 1 or none found.
tRef<tDomainDescr> domain_of(tDataModel* model, int32_t id) {
  return held_by_id<tDomainDescr>(model, id, [](tDataModel* m, int32_t i) { return m->GetDomainById(i); });
}

// The model must not be null. One without a table of database systems counts as not SQL, so Add
// then maps no default for it.
bool is_sql(tDataModel* model) {
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  return dbmses != nullptr && dbmses->IsSql(model_dbms(model));
}

bool supports_rules(tDataModel* model) {
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  return dbmses != nullptr && dbmses->SupportsRules(model_dbms(model));
}

}  // namespace

// Length and decimals are offered twice: first under the type the target has now, then under the
// type it receives. A null `lookup`, or a present type that is not found, only skips the first
// round.
bool set_domain_type(tDataModel* lookup, tDomainDescr* source, tDomainDescr* target, bool sameDbms) {
  if (source == nullptr || target == nullptr) return false;
  tRef<tDomainDescr> present(domain_by_id(lookup, target->GetTypeId()));
  if (present) {
    if (present->IsLenEditable()) put_field_long(target, "LEN", source->GetLen());
    if (present->IsDecEditable()) put_field_long(target, "DEC", source->GetDec());
  }
  if (!sameDbms) return map_domain_type(source, target);
  if (!target->CopyTypeFrom(source->GetTypeId())) return false;
  // The present type may have fixed what the new one lets a domain choose. (The domain's own
  // EDIT_LEN and EDIT_DEC speak for its fields, not for the domain.)
  const int32_t baseId = source->GetTypeId();
  if (tBaseDomainsDescr::IsTypeLenEditable(baseId)) put_field_long(target, "LEN", source->GetLen());
  if (tBaseDomainsDescr::IsTypeDecEditable(baseId)) put_field_long(target, "DEC", source->GetDec());
  return true;
}

bool map_domain_type(tDomainDescr* source, tDomainDescr* target) {
  if (source == nullptr || target == nullptr) return false;
  tDataModel* targetModel = target->GetModel();
  if (targetModel == nullptr) return false;
  tBaseDomainsDescr* baseTypes = targetModel->GetBaseDomainsDescr();
  tGlobalsDescr* settings = targetModel->GetGlobalsDescr();
  if (baseTypes == nullptr || settings == nullptr) return false;
  // The target system is its model's: a domain just copied from the source still says the
  // source's system in its own DBMS column.
  const tString targetDbms = tString(settings->GetDbms()).Upper();
  // -1 means "left open" from here on: whatever MapType does not fill in is settled below, and a
  // value still at -1 at the end is not written.
  int32_t length = -1;
  int32_t decimals = -1;
  const int32_t baseId = baseTypes->MapType(tString(source->GetDbms()).Upper(), source->GetGenType(),
                                            targetDbms, length, decimals);
  // An identifier of 0 or less means there is no mapping. The function then leaves before its
  // first write to the target.
  tRef<tDomainDescr> base(baseId > 0 ? domain_by_id(targetModel, baseId) : nullptr);
  if (!base) return false;
  // What the mapping leaves open: fixed by the base type, else the source's own choice.
  if (length == -1) length = base->IsLenEditable() ? source->GetLen() : base->GetLen();
  // At most one of these two lines acts, since they need opposite answers from IsDecEditable.
  // Stated 2 on a base type fixed at 0 gives 0; left open on an editable one with a source of 3
  // gives 3; left open on a fixed one stays -1 and DEC is not put.
  if (decimals != -1 && !base->IsDecEditable()) decimals = base->GetDec();
  if (decimals == -1 && base->IsDecEditable()) decimals = source->GetDec();
  // The type goes in first, so that the system, length and decimals put below are the values that
  // stand.
  if (!target->CopyTypeFrom(baseId)) return false;
  put_field_text(target, "DBMS", targetDbms);
  if (length != -1) put_field_long(target, "LEN", length);
  if (decimals != -1) put_field_long(target, "DEC", decimals);
  return true;
}

tDomainMerge::tDomainMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

// Add and Delete are told their side by a flag, while Modify gets none and reads the direction
// from the object's action.
void tDomainMerge::Merge(tModelCompareObject* object) {
  run_merge_change(
      merge_change(object), [&](bool toCurrent) { Add(object, toCurrent); },
      [&](bool fromCurrent) { Delete(object, fromCurrent); }, [&] { Modify(object); });
}

// The source is looked up in the opposite model by that model's own identifier: with `toCurrent`
// true, comparedId in the compared model.
void tDomainMerge::Add(tModelCompareObject* object, bool toCurrent) {
  tDataModel* target = side_model(compare_, toCurrent);
  tDataModel* sourceModel = side_model(compare_, !toCurrent);
  tRef<tDomainDescr> source = domain_of(sourceModel, toCurrent ? object->comparedId : object->currentId);
  tDomainsDescr* set = target->GetDomainsDescr();
  // Checked before Append, so a missing source leaves no blank row behind.
  if (!source || set == nullptr) return;
  const int32_t record = set->Append();
  if (record <= 0) return;
  tRef<tDomainDescr> added(static_cast<tDomainDescr*>(set->GetItem(record)));
  if (!added) return;
  const tString name = tString(source->GetName());
  steps_->LogAdding(object, name, side_name(compare_, toCurrent));
  steps_->CopyRecordAttributes(target, source.Get(), added.Get(), true, true, false);
  // The name is fitted after the attributes are copied, so the fitted name is the one that stays
  // in D_NAME. The log line above still shows the source's name.
  const tString fitted = steps_->FitName(name, set, model_dbms(target), added.Get());
  put_field_text(added.Get(), "D_NAME", fitted);
  set_domain_type(compare_->CurrentModel(), source.Get(), added.Get(), compare_->SameDbms());
  // The source's check is found by identifier among all its model's checks; the target's by name
  // among the checks of its kind (a name is unique only within one kind).
  tTableDescr* sourceChecks = sourceModel->GetChecksDescr();
  // A default is mapped only when both systems are SQL, and a rule below only when both support
  // rules; one side alone is not enough.
  if (is_sql(sourceModel) && is_sql(target))
    steps_->MapNewReference("I_DEFAULT", source.Get(), sourceChecks, added.Get(), target->GetDefaultsDescr(),
                            false);
  if (supports_rules(sourceModel) && supports_rules(target))
    steps_->MapNewReference("I_RULE", source.Get(), sourceChecks, added.Get(), target->GetRulesDescr(),
                            false);
  // Flushed only now, when name, type and references are all in the record; the set's cache is
  // dropped after that.
  added->Flush();
  set->ClearCache();
  compare_->SetChanged(true);
}

// The name and row number are copied out first because both are needed after the domain is
// released.
void tDomainMerge::Delete(tModelCompareObject* object, bool fromCurrent) {
  tDataModel* model = side_model(compare_, fromCurrent);
  const int32_t id = fromCurrent ? object->currentId : object->comparedId;
  const tString& modelName = side_name(compare_, fromCurrent);
  tString name;
  int32_t record = 0;  // the domains are in name order: the row is the record's own, not a seek by id
  {
    tRef<tDomainDescr> domain = domain_of(model, id);
    if (!domain) return;
    name = tString(domain->GetName());
    record = domain->Record();
  }  // the record is released before its row goes
  {
    tRef<tEntityFieldsDescr> users(model->NewDomainFieldsDescr(id));
    // One field still using the domain is enough to refuse. The red line sets the driver's error
    // flag, which leads to an integrity check at the end of the run, but the remaining deletions
    // still go on.
    if (users && users->First() > 0) {
      tString line;
      format_res_string(line, kIdsDomainInUse, name, modelName);
      log_->Write(line, true);
      return;
    }
  }
  tDomainsDescr* set = model->GetDomainsDescr();
  if (set == nullptr) return;
  if (record <= 0) return;
  steps_->LogRemoving(object, name, modelName);
  set->DeleteAt(record);
  compare_->SetChanged(true);
}

// Needs the domain on both sides; if either is not found, nothing is logged or changed. Any action
// other than kCompareApplyToCompared makes the current model the target.
void tDomainMerge::Modify(tModelCompareObject* object) {
  tDataModel* current = compare_->CurrentModel();
  tDataModel* compared = compare_->ComparedModel();
  tRef<tDomainDescr> currentDomain = domain_of(current, object->currentId);
  tRef<tDomainDescr> comparedDomain = domain_of(compared, object->comparedId);
  if (!currentDomain || !comparedDomain) return;
  const bool toCompared = object->action == kCompareApplyToCompared;
  tDataModel* targetModel = toCompared ? compared : current;
  tDomainDescr* source = toCompared ? currentDomain.Get() : comparedDomain.Get();
  tDomainDescr* target = toCompared ? comparedDomain.Get() : currentDomain.Get();
  // The flag of side_name asks for the current side, hence the negation: applying to the compared
  // model passes false and gets the compared model's name.
  const tString& targetName = side_name(compare_, !toCompared);
  steps_->CopyComparedProperties(object, currentDomain.Get(), comparedDomain.Get());
  steps_->RenameObject(object, currentDomain.Get(), comparedDomain.Get(), current->GetDomainsDescr(),
                       compared->GetDomainsDescr(), "D_NAME");
  tString currentValue;
  tString comparedValue;
  // Only the answer counts here; the two texts are not used, as the type is read from the source
  // domain itself.
  if (object->GetProperty("TYPE", currentValue, comparedValue)) {
    // The attribute is named by its field here, not by its title.
    tString line;
    format_res_string(line, kIdsModify, tResStr(tResID(kIdsDomainCaption)), tString(target->GetName()),
                      "TYPE", targetName);
    log_->Write(line, false);
    set_domain_type(current, source, target, compare_->SameDbms());
  }
  // Length and decimals follow the type because set_domain_type may write both fields; whatever is
  // copied here then has the last word.
  steps_->CopyProperty(object, "LEN", currentDomain.Get(), comparedDomain.Get());
  steps_->CopyProperty(object, "DEC", currentDomain.Get(), comparedDomain.Get());
  // The two strings are reused in each round, and the source side's text is handed on:
  // currentValue when applying to the compared model, else comparedValue. The reference is sought
  // in the target model's table of that kind, rules or defaults.
  for (const bool rule : {true, false}) {
    const char* reference = rule ? "I_RULE" : "I_DEFAULT";
    if (!object->GetProperty(reference, currentValue, comparedValue)) continue;
    tTableDescr* checks = rule ? static_cast<tTableDescr*>(targetModel->GetRulesDescr())
                               : static_cast<tTableDescr*>(targetModel->GetDefaultsDescr());
    steps_->MapReference(reference, toCompared ? currentValue : comparedValue, target, checks, object, source,
                         targetName, false);
  }
  // Both sides are flushed and both caches cleared whatever the direction, since the steps above
  // were given both domains.
  currentDomain->Flush();
  comparedDomain->Flush();
  if (tDomainsDescr* set = current->GetDomainsDescr()) set->ClearCache();
  if (tDomainsDescr* set = compared->GetDomainsDescr()) set->ClearCache();
}

// The routines capture this object, so it must outlive them. One function serves both entries
// because Merge tells a deletion from the object; the driver's two entries differ only in when
// they are called.
void tDomainMerge::Install(tMergeRoutines& routines) {
  const auto merge = [this](tModelCompareObject* object) { Merge(object); };
  routines.domain = merge;
  routines.domainDeletion = merge;
}
