#include "odbc/paste/paste_objects.h"

#include <functional>

#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/paste/paste_attributes.h"

namespace {

// The record of the set's object that stands for a source object: the object of the source's
// name; else, when the name had to be fitted to the target, the object of the fitted name, but
// only when `sameDefinition` accepts it. Without that second look every field of a domain whose
// name was cut or cleaned would make a copy of its own, even within one paste; with the check,
// two different source objects whose names fit to one name stay two. No `sameDefinition`: the
// source's name only. -1 when none.
int32_t find_pasted(tDalvoTableDescr* set, const tString& name, const tString& fitted,
                    const std::function<bool(tDescriptor*)>& sameDefinition) {
  const int32_t record = set->FindName(name);
  if (record > 0) return record;
  if (!sameDefinition || fitted == name) return -1;
  const int32_t candidate = set->FindName(fitted);
  if (candidate <= 0) return -1;
  tRef<tDescriptor> found(set->GetItem(candidate));
  return found && sameDefinition(found.Get()) ? candidate : -1;
}

// The object of the target set that stands for `original` (a record of the source model): found
// (find_pasted), or appended as a copy of it, named with a name fitted to the target and made
// free by `unique`. Its IDENTIFIER, 0 when none could be found or made.
int32_t found_or_copied(tDataModel* target, tDescriptor* original, tDalvoTableDescr* set, bool noConversion,
                        const std::function<tTmpStr(const tStr&)>& unique,
                        const std::function<bool(tDescriptor*)>& sameDefinition) {
  const tString name = field_text(original, "NAME");
  const tString fitted =
      fit_dbms_name(target, name, dbms_name_length(target, tDbmsNameKind::kEntity), noConversion);
  int32_t record = find_pasted(set, name, fitted, sameDefinition);
  if (record <= 0) {
    // The free name is taken before the append, while no record of the set holds the copy.
    const tString freeName = unique(fitted);
    record = set->Append();
    if (record <= 0) {
      last_error().Take();
      return 0;
    }
    tRef<tDescriptor> copy(set->GetItem(record));
    if (!copy) return 0;
    copy_attributes(target, original, copy.Get(), noConversion, true, false);
    put_field_text(copy.Get(), "NAME", freeName);
    copy->Flush();
  }
  tRef<tDescriptor> found(set->GetItem(record));
  last_error().Take();
  return found ? field_long(found.Get(), "IDENTIFIER") : 0;
}

// The common walk of the three reference carriers.
void carry_reference(tDataModel* target, tDescriptor* sourceObject, tDescriptor* targetObject,
                     const char* field, tDalvoTableDescr* set, bool noConversion, bool enabled,
                     const std::function<tDescriptor*(int32_t)>& sourceById,
                     const std::function<tTmpStr(const tStr&)>& unique,
                     const std::function<bool(tDescriptor*, tDescriptor*)>& sameDefinition) {
  if (target == nullptr || sourceObject == nullptr || targetObject == nullptr) return;
  const int32_t reference = field_long(sourceObject, field);
  if (reference < 1) return;
  int32_t identifier = 0;
  if (enabled && set != nullptr) {
    tRef<tDescriptor> original(sourceById(reference));
    if (original) {
      std::function<bool(tDescriptor*)> accepts;
      if (sameDefinition) {
        tDescriptor* from = original.Get();
        accepts = [&sameDefinition, from](tDescriptor* found) { return sameDefinition(from, found); };
      }
      identifier = found_or_copied(target, original.Get(), set, noConversion, unique, accepts);
    }
  }
  // 0 also when nothing could be made: the source's number names nothing in the target.
  put_field_long(targetObject, field, identifier);
}

}  // namespace

void paste_check_ref(tDataModel* target, tDescriptor* sourceObject, tDescriptor* targetObject,
                     const char* field, tTableDescr* targetSet, tDataModel* source, bool noConversion,
                     bool enabled) {
  if (source == nullptr) return;
  auto* checks = dynamic_cast<tChecksDescr*>(targetSet);
  const tString dbms = target != nullptr ? target->GetSetting("DBMS") : tTmpStr();
  carry_reference(
      target, sourceObject, targetObject, field, checks, noConversion, enabled,
      [source](int32_t id) { return source->GetCheckById(id); },
      [checks, &dbms](const tStr& name) { return checks->UniqueDbmsName(name, dbms); },
      [](tDescriptor* original, tDescriptor* found) {
        return tString(stored_field_text(original, "CODE"))
                   .Trim()
                   .Compare(tString(stored_field_text(found, "CODE")).Trim()) == 0;
      });
}

void paste_sequence_ref(tDataModel* target, tDescriptor* sourceField, tDescriptor* newField,
                        tDataModel* source, bool noConversion, bool enabled) {
  if (source == nullptr || target == nullptr) return;
  tSequencesDescr* sequences = target->GetSequencesDescr();
  const tString dbms = target->GetSetting("DBMS");
  carry_reference(
      target, sourceField, newField, "I_SEQUENCE", sequences, noConversion, enabled,
      [source](int32_t id) { return source->GetSequenceById(id); },
      [sequences, &dbms](const tStr& name) { return sequences->UniqueDbmsName(name, dbms); }, nullptr);
}

void paste_tsp_ref(tDataModel* target, tDescriptor* sourceObject, tDescriptor* targetObject,
                   const char* field, tTableDescr* targetSet, tDataModel* source, bool noConversion,
                   bool enabled) {
  if (source == nullptr) return;
  auto* entries = dynamic_cast<tTspsDescr*>(targetSet);
  const tString dbms = target != nullptr ? target->GetSetting("DBMS") : tTmpStr();
  carry_reference(
      target, sourceObject, targetObject, field, entries, noConversion, enabled,
      [source](int32_t id) { return source->GetTspById(id); },
      [entries, &dbms](const tStr& name) { return entries->UniqueDbmsName(name, dbms); }, nullptr);
}

void paste_domain(tDataModel* target, tDescriptor* sourceDomain, tDescriptor* newField, bool noConversion,
                  tDataModel* source, bool rules) {
  auto* original = dynamic_cast<tDomainDescr*>(sourceDomain);
  tDomainsDescr* domains = target != nullptr ? target->GetDomainsDescr() : nullptr;
  if (original == nullptr || newField == nullptr || domains == nullptr || source == nullptr) return;
  const tString dbms = target->GetSetting("DBMS");
  const tString name = original->GetName();
  const tString fitted =
      fit_dbms_name(target, name, dbms_name_length(target, tDbmsNameKind::kEntity), noConversion);
  // A domain made by an earlier paste under the fitted name is the same when it holds the same
  // generic type and, where its base type takes them, the same length and decimals (a length
  // that the base type fixes may differ between systems).
  const tString genType = original->GetGenType();
  const int32_t length = original->GetLen();
  const int32_t decimals = original->GetDec();
  int32_t record = find_pasted(domains, name, fitted, [&](tDescriptor* found) {
    auto* domain = static_cast<tDomainDescr*>(found);
    const int32_t base = domain->GetTypeId();
    return domain->GetGenType().Compare(genType) == 0 &&
           (!tBaseDomainsDescr::IsTypeLenEditable(base) || domain->GetLen() == length) &&
           (!tBaseDomainsDescr::IsTypeDecEditable(base) || domain->GetDec() == decimals);
  });
  if (record <= 0) {
    // The free name is taken before the append: the attribute copy carries D_NAME, and the new
    // record must not count as the holder of its own name.
    const tString freeName = domains->UniqueDbmsName(fitted, dbms);
    record = domains->Append();
    if (record <= 0) {
      last_error().Take();
      return;
    }
    tRef<tDomainDescr> made(static_cast<tDomainDescr*>(domains->GetItem(record)));
    if (!made) return;
    copy_attributes(target, original, made.Get(), noConversion, true, false);
    put_field_text(made.Get(), "D_NAME", freeName);
    put_field_text(made.Get(), "DBMS", original->GetDbms());
    put_field_text(made.Get(), "GEN_TYPE", original->GetGenType());
    if (noConversion) {
      made->CopyTypeFrom(made->GetTypeId());
    } else if (!made->ConvertToDbms(dbms)) {
      // A generic type the target system cannot hold: the domain takes the target's default base
      // type rather than keep a type of the source system, which no script of the target knows.
      const int32_t fallback = tBaseDomainsDescr::GetDefaultTypeId(dbms);
      if (fallback > 0 && made->CopyTypeFrom(fallback)) put_field_text(made.Get(), "DBMS", dbms);
    }
    paste_check_ref(target, original, made.Get(), "I_DEFAULT", target->GetDefaultsDescr(), source,
                    noConversion,
                    target->GetGlobalsDescr() != nullptr && target->GetGlobalsDescr()->IsSqlModel());
    paste_check_ref(target, original, made.Get(), "I_RULE", target->GetRulesDescr(), source, noConversion,
                    rules);
    made->Flush();
  }
  tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(domains->GetItem(record)));
  if (!domain) return;
  put_field_long(newField, "I_TYPE", domain->GetTypeId());
  put_field_text(newField, "TYPE", domain->GetType());
  put_field_long(newField, "I_DOMAIN", domain->GetIdentifier());
  if (!domain->IsLenEditable()) put_field_long(newField, "LEN", domain->GetLen());
  if (!domain->IsDecEditable()) put_field_long(newField, "DEC", domain->GetDec());
  last_error().Take();
}
