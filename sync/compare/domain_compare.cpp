// tDataModel::CompareDomains: the model's user domains against the database's domains, each
// domain matched to the first item of its D_NAME, else its physical name (without regard to case).
// Every difference becomes a property of the domain's top-level node (kind "Domain"), in order:
//
//   D_NAME          under the model's case rule (database name = the item's name); a rename
//   TYPE, LEN, DEC  at most one: the type name, else the length or decimals where the base type
//                   takes them; both values are the whole type text ("VARCHAR(10)")
//   NULL            whether nulls are allowed
//   I_RULE          the bound rule (systems with rule objects)
//   I_DEFAULT, E_DEFAULT  the bound default object or the default expression (see below)
//   OWNER           and the further attributes the system's templates know
//
// A domain without item is NotInDb; domains only the database has are never reported. A rename
// that the system carries out by dropping and creating the domain becomes NotInDb; any other is
// appended to the pass's domain rename list, so that the field comparison leaves the columns of
// the domain alone.
//
// Defaults: with named default objects the bound object is compared by identity, the expression
// only where the system can alter it (after its COMPARE template of E_DEFAULT, in normalised SQL
// form). A domain with an expression default on a system that has named defaults but cannot alter
// expressions reports only a named default the database binds and the model does not (the one
// difference a script can carry out there); the expression itself is left alone. Without named
// defaults the model's default text (the bound object's code, else the expression) is compared
// with the database's text where the system can alter it, and not at all otherwise.

#include "sync/compare/domain_compare.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/ddl_template.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/compare_frame.h"
#include "sync/compare/rename_data.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsProgressStep = 32416;  // "Checking %s %s"

tTmpStr trimmed(const tStr& text) {
  return tTmpStr(tString(tString(text).Trim()));
}

std::string key_of(const tStr& name) {
  return std::string(upper_trimmed(name).Str());
}

// The items by compared name (trimmed, upper-cased), each name's in list order, with the marks
// of the items a domain took.
class tItemIndex {
 public:
  explicit tItemIndex(tOdbcColList* items) : items_(items) {
    const int32_t count = items_ != nullptr ? items_->Count() : 0;
    taken_.assign(static_cast<size_t>(count) + 1, false);
    for (int32_t position = 1; position <= count; ++position)
      byName_[key_of(items_->Item(position)->Name)].push_back(position);
  }
  // The first item of the name that no domain took; 0 when none.
  int32_t Find(const tStr& name) const {
    const auto found = byName_.find(key_of(name));
    if (found == byName_.end()) return 0;
    for (const int32_t position : found->second)
      if (!taken_[static_cast<size_t>(position)]) return position;
    return 0;
  }
  tOdbcColumn* At(int32_t position) const { return static_cast<tOdbcColumn*>(items_->Item(position)); }
  void Take(int32_t position) { taken_[static_cast<size_t>(position)] = true; }

 private:
  tOdbcColList* items_;
  std::unordered_map<std::string, std::vector<int32_t>> byName_;
  std::vector<bool> taken_;
};

// The identifiers of a rule or default set by compared NAME (the first record of each name).
std::unordered_map<std::string, int32_t> ids_by_name(tChecksDescr* records) {
  std::unordered_map<std::string, int32_t> ids;
  if (records == nullptr) return ids;
  for (int32_t record = records->First(); record > 0; record = records->Skip(record, 1)) {
    tRef<tDescriptor> check(records->GetItem(record));
    if (check) ids.emplace(key_of(field_text(check.Get(), "NAME")), field_long(check.Get(), "IDENTIFIER"));
  }
  return ids;
}

int32_t id_of(const std::unordered_map<std::string, int32_t>& ids, const tStr& name) {
  const auto found = ids.find(key_of(name));
  return found != ids.end() ? found->second : 0;
}

// A type name with its length and decimals where the base type takes them: "NAME(len[,dec])".
tTmpStr type_text(const tStr& name, bool lengthEditable, bool decimalsEditable, long length, long decimals) {
  std::string text = tString(name).Upper().Str();
  if (lengthEditable) {
    text += "(" + std::to_string(length);
    if (decimalsEditable) text += "," + std::to_string(decimals);
    text += ")";
  }
  return tTmpStr(text.c_str());
}

// What the default comparison of one domain needs.
struct tDefaultCase {
  tDescriptor* modelDefault;  // the bound default object; null for none
  int32_t boundId;            // I_DEFAULT
  tString expression;         // E_DEFAULT, trimmed
  tString databaseDefault;    // the item's default text, trimmed
};

void compare_default(tDataModel* model, const tDomainCompareFacts& facts, const tDefaultCase& value,
                     const std::unordered_map<std::string, int32_t>& defaultIds, const tStr& kind,
                     const tStr& name, int32_t id, tOdbcSync* root) {
  const tResStr keyword(IDS_DDL_DOMAIN);
  // A COMPARE run and the normalised comparison after it; true when the values still differ.
  const auto differ_after_compare = [&](tString& modelValue, tString& databaseValue) {
    if (!modelValue.IsEmpty())
      model->RunCompareTemplate(keyword, "E_DEFAULT", kind, modelValue, databaseValue);
    return !(tString(tDataModel::NormalizeSqlText(modelValue)) ==
             tStr(tDataModel::NormalizeSqlText(databaseValue)));
  };
  if (!facts.defaultsSupported) {
    if (!facts.canAlterDefault) return;
    tString modelValue(value.modelDefault != nullptr ? trimmed(field_text(value.modelDefault, "CODE"))
                                                     : tTmpStr(value.expression));
    tString databaseValue(value.databaseDefault);
    if (differ_after_compare(modelValue, databaseValue))
      root->FindOrAdd(kind, name, DiffersInDb, id, "E_DEFAULT", modelValue, databaseValue, "");
    return;
  }
  const bool named = *value.databaseDefault.Str() == '^';
  const tString databaseText(named ? trimmed(tString(value.databaseDefault.Str() + 1))
                                   : tTmpStr(value.databaseDefault));
  if (value.modelDefault != nullptr) {
    const int32_t databaseId = named ? id_of(defaultIds, databaseText) : 0;
    if (databaseId != value.boundId)
      root->FindOrAdd(kind, name, DiffersInDb, id, "I_DEFAULT", field_text(value.modelDefault, "NAME"),
                      databaseText, "");
    return;
  }
  if (!value.expression.IsEmpty() && facts.canAlterDefault) {
    tString modelValue(value.expression);
    tString databaseValue(databaseText);
    if (differ_after_compare(modelValue, databaseValue))
      root->FindOrAdd(kind, name, DiffersInDb, id, "E_DEFAULT", modelValue, named ? tString() : databaseValue,
                      "");
    return;
  }
  if (!value.expression.IsEmpty()) {
    // The system cannot alter the expression: only a bound object the model lacks is reported.
    if (named) root->FindOrAdd(kind, name, DiffersInDb, id, "I_DEFAULT", "", databaseText, "");
    return;
  }
  if (named)
    root->FindOrAdd(kind, name, DiffersInDb, id, "I_DEFAULT", "", databaseText, "");
  else if (!databaseText.IsEmpty())
    root->FindOrAdd(kind, name, DiffersInDb, id, "E_DEFAULT", "", databaseText, "");
}

}  // namespace

tDomainCompareFacts domain_compare_facts(tDataModel* model, bool rulesSupported, bool defaultsSupported) {
  tDomainCompareFacts facts;
  facts.rulesSupported = rulesSupported;
  facts.defaultsSupported = defaultsSupported;
  if (model == nullptr) return facts;
  tRef<tDbmsDescr> dbms;
  if (tDbmsesDescr* systems = model->GetDbmsesDescr())
    dbms.Reset(systems->GetDbmsDescr(model->GetSetting("DBMS")));
  facts.domainsHaveOwners = dbms && dbms->Flag("DOM_OWNER");
  if (auto* ddl = static_cast<tDdlsDescr*>(model->GetDdlsDescr()))
    facts.canAlterDefault =
        ddl->FindTemplate(tResStr(IDS_DDL_DOMAIN), tResStr(IDS_DDL_MODIFY), "E_DEFAULT", "") >= 0;
  return facts;
}

void compare_domain_list(tDataModel* model, tOdbcColList* items, const tStr& owner, tOdbcSync* root,
                         const tDomainCompareFacts& facts, double& count, double total,
                         tRenameDataList* renames) {
  if (model == nullptr || root == nullptr) return;
  tDomainsDescr* domains = model->GetDomainsDescr();
  if (domains == nullptr) return;
  // The owner and attribute templates rely on the prepared engine; its clear script runs at the end.
  tCompareEngine prepared(model, true);
  const tResStr kind(IDS_SYNC_KIND_DOMAIN);
  const tResStr keyword(IDS_DDL_DOMAIN);
  const tString runOwner(trimmed(owner));
  const bool everyOwner = runOwner.IsEmpty() || runOwner == tStr("%");
  const tString modelOwner(trimmed(model->GetSetting("OWNER")));
  const tString dbms(model->GetSetting("DBMS"));
  tDataModelAgent* agent = model->GetAgent();
  const double progressTotal = total > 0 ? total : 1;
  const std::unordered_map<std::string, int32_t> ruleIds = ids_by_name(model->GetRulesDescr());
  const std::unordered_map<std::string, int32_t> defaultIds = ids_by_name(model->GetDefaultsDescr());
  tItemIndex index(items);

  for (int32_t record = domains->First(); record > 0; record = domains->Skip(record, 1)) {
    tRef<tDescriptor> domain(domains->GetItem(record));
    if (!domain) continue;
    tString domainOwner(trimmed(field_text(domain.Get(), "OWNER")));
    if (domainOwner.IsEmpty()) domainOwner = modelOwner;
    if (facts.domainsHaveOwners && !everyOwner && !domainOwner.IsEmpty() &&
        !(domainOwner.Upper() == tStr(tString(runOwner).Upper())))
      continue;

    const tString name(trimmed(field_text(domain.Get(), "D_NAME")));
    int32_t position = index.Find(name);
    if (position == 0) position = index.Find(stored_field_text(domain.Get(), "PH_NAME"));

    count += 1;
    if (agent != nullptr) {
      tString step;
      format_res_string(step, kIdsProgressStep, kind, name);
      agent->StepProgress(step, static_cast<int32_t>(std::floor(count / progressTotal * 100)));
    }
    const int32_t id = field_long(domain.Get(), "IDENTIFIER");
    model->CurrentObject = id;
    if (position == 0) {
      root->FindOrAdd(kind, name, NotInDb, id, "", "", "", "");
      continue;
    }
    tOdbcColumn* item = index.At(position);

    tSyncObject* renamed = nullptr;
    if (model->NamesDiffer(item->Name, name))
      renamed = root->FindOrAdd(kind, name, DiffersInDb, id, "D_NAME", name, item->Name, item->Name);

    const int32_t baseType = field_long(domain.Get(), "I_TYPE");
    const bool lengthEditable = tBaseDomainsDescr::IsTypeLenEditable(baseType);
    const bool decimalsEditable = tBaseDomainsDescr::IsTypeDecEditable(baseType);
    // TYPE holds only the generic letter: the native name of the base type is what a catalog shows.
    const tString modelType(tString(base_type_native_name(model, baseType)).Upper());
    const long length = field_long(domain.Get(), "LEN");
    const long decimals = field_long(domain.Get(), "DEC");
    const tString databaseType(tString(trimmed(item->TypeName)).Upper());
    const int32_t databaseBase = tBaseDomainsDescr::FindTypeBySqlName(dbms, databaseType);
    const tString modelText(
        type_text(modelType, lengthEditable, lengthEditable && decimalsEditable, length, decimals));
    const bool databaseLength = tBaseDomainsDescr::IsTypeLenEditable(databaseBase);
    const tString databaseText(type_text(databaseType, databaseLength,
                                         databaseLength && tBaseDomainsDescr::IsTypeDecEditable(databaseBase),
                                         item->Length, item->Decimals));
    const char* typeProperty = nullptr;
    if (!(modelType == databaseType))
      typeProperty = "TYPE";
    else if (length != item->Length && lengthEditable)
      typeProperty = "LEN";
    else if (decimals != item->Decimals && decimalsEditable)
      typeProperty = "DEC";
    if (typeProperty != nullptr)
      root->FindOrAdd(kind, name, DiffersInDb, id, typeProperty, modelText, databaseText, "");

    const bool modelNulls = *tString(trimmed(field_text(domain.Get(), "NULL"))).Str() == 'T';
    if (modelNulls != item->AllowNull)
      root->FindOrAdd(kind, name, DiffersInDb, id, "NULL", tDataModel::BoolText(modelNulls),
                      tDataModel::BoolText(item->AllowNull), "");

    if (facts.rulesSupported) {
      const int32_t ruleId = field_long(domain.Get(), "I_RULE");
      if (id_of(ruleIds, item->RuleName) != ruleId) {
        tRef<tDescriptor> rule(ruleId != 0 ? model->GetCheckById(ruleId) : nullptr);
        root->FindOrAdd(kind, name, DiffersInDb, id, "I_RULE",
                        rule ? trimmed(field_text(rule.Get(), "NAME")) : tTmpStr(), item->RuleName, "");
      }
    }

    const int32_t defaultId = field_long(domain.Get(), "I_DEFAULT");
    tRef<tDescriptor> modelDefault(defaultId != 0 ? model->GetCheckById(defaultId) : nullptr);
    const tDefaultCase defaults{modelDefault.Get(), defaultId, trimmed(field_text(domain.Get(), "E_DEFAULT")),
                                trimmed(item->Default)};
    compare_default(model, facts, defaults, defaultIds, kind, name, id, root);

    model->CompareOwner(id, name, keyword, kind, domainOwner, item->Owner, root);
    model->CompareAttributes(domain.Get(), id, name, keyword, kind, item->Options, root);
    if (tSyncObject* node = root->Find(kind, name, DiffersInDb, id)) node->owner = item->Owner;
    index.Take(position);

    // The domain's own node is the one the D_NAME addition answered (never the root's last node).
    note_rename(renamed, renames, item->Name, name);
  }
  model->CurrentObject = 0;
}

void tDataModel::CompareDomains(tOdbcObj* odbc, const tStr& connection, const tStr& owner, tOdbcSync* root,
                                bool rulesSupported, bool defaultsSupported, double& count, double total,
                                tRenameDataList* domainRenames) {
  // No list (a failing statement, no GET template) counts as an empty one: every domain is NotInDb.
  tRef<tOdbcColList> items(odbc != nullptr ? odbc->GetDomains(connection, GetSetting("DBMS"), owner, "")
                                           : nullptr);
  compare_domain_list(this, items.Get(), owner, root,
                      domain_compare_facts(this, rulesSupported, defaultsSupported), count, total,
                      domainRenames);
}
