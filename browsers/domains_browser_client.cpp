// The domains client: the editing rules of the domain grid, a new type carried into the fields
// of the domain, changed attributes offered to them, the global copy of a domain kept under the
// lock of the program-wide domain table, and the hand-over of the fields before a delete.

#include "browsers/domains_browser_client.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/modify_domain_dialog.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/name_template.h"
#include "foundation/table_descr.h"
#include "gui/browser/browser.h"
#include "gui/browser/browser_field.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kNameExists = 32102;         // "Domain named '%s' already exists in the Model"
constexpr uint32_t kKeyNeedsIndexable = 32110;  // "At least one Primary Key Field uses this Domain ..."
constexpr uint32_t kInvalidValue = 38900;       // "This value is not valid for the column."

// The look-up list a check column carries until its editor opens with the real one.
constexpr const char* kPlaceholderList = "0|XXXXXX|";

// Set while the domain change dialog of an attribute runs: the dialog writes the fields itself,
// and the grids' stores that its run may set off must do nothing.
bool propagating = false;

class tPropagationGuard {
 public:
  tPropagationGuard() { propagating = true; }
  ~tPropagationGuard() { propagating = false; }
  tPropagationGuard(const tPropagationGuard&) = delete;
  tPropagationGuard& operator=(const tPropagationGuard&) = delete;
};

// A domain or base type by identifier (counted by the caller's holder), or null.
tDomainDescr* domain_by_id(tDataModel* model, int32_t id) {
  if (model == nullptr || id == 0) return nullptr;
  tDescriptor* found = model->GetDomainById(id);
  auto* domain = dynamic_cast<tDomainDescr*>(found);
  if (domain == nullptr && found != nullptr) tRef<tDescriptor> drop(found);
  return domain;
}

// The record numbers of the fields that use the domain, in the descriptor's order: taken before
// the fields are written, since the writes carry changes into other rows of the same table.
std::vector<int32_t> user_records(tEntityFieldsDescr* users) {
  std::vector<int32_t> records;
  for (int32_t record = users != nullptr ? users->First() : -1; record > 0; record = users->Skip(record, 1))
    records.push_back(record);
  last_error().Take();
  return records;
}

void show_warning(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

}  // namespace

tDomainsBrowserClient::tDomainsBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tDomainsBrowserClient::~tDomainsBrowserClient() = default;

void tDomainsBrowserClient::Cleanup() {
  tDataDictBrowserClient::Cleanup();
}

tDalvoBrowserClient* tDomainsBrowserClient::Clone() {
  return new tDomainsBrowserClient(GetDescriptor(), GetAgent());
}

bool tDomainsBrowserClient::IsPropagating() {
  return propagating;
}

// ---------------------------------------------------------------------------------------------
// Rows and columns

tDomainDescr* tDomainsBrowserClient::DomainOf(int32_t record) {
  if (record <= 0) return nullptr;
  return dynamic_cast<tDomainDescr*>(GetRecord(record));
}

tString tDomainsBrowserClient::ColumnName(int32_t field) {
  return tString(trimmed_text(GetFieldName(field)).Upper());
}

tString tDomainsBrowserClient::ModelDbms() {
  tDataModel* model = GetModel();
  tGlobalsDescr* globals = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  return globals != nullptr ? tString(upper_trimmed(globals->GetDbms())) : tString();
}

tXbaseBrowserField* tDomainsBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* made = tDataDictBrowserClient::MakeField(fieldNumber, description);
  if (made == nullptr) return nullptr;
  const tString name = tString(trimmed_text(made->name).Upper());
  if (name == tStr("I_TYPE")) {
    if (GetModel() != nullptr) GetModel()->GetBaseDomainsDescr();  // the base types are loaded with it
    made->values = tBaseDomainsDescr::GetAllTypeList(ModelDbms());
    made->displayWidth = kTypeColumnWidth;
  } else if (name == tStr("I_RULE") || name == tStr("I_DEFAULT")) {
    made->values = kPlaceholderList;
    made->displayWidth = kCheckColumnWidth;
  }
  return made;
}

// ---------------------------------------------------------------------------------------------
// Editors and display

bool tDomainsBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser,
                                          COLORREF background, int32_t alignment) {
  if (IsEditingField(nullptr)) return false;  // one field edit at a time over all grids
  const tString name = ColumnName(field);
  tDataModel* model = GetModel();
  if ((name == tStr("I_RULE") || name == tStr("I_DEFAULT")) && model != nullptr) {
    tChecksDescr* checks = name == tStr("I_RULE") ? model->GetRulesDescr() : model->GetDefaultsDescr();
    if (checks != nullptr) SetValueList(field, checks->GetIdNameList());
  }
  return tDataDictBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
}

void tDomainsBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  text = "";
  const tString name = ColumnName(field);
  tDomainDescr* domain = DomainOf(record);
  tDataModel* model = GetModel();
  if (domain != nullptr && model != nullptr) {
    if (name == tStr("LEN") || name == tStr("DEC")) {
      const bool length = name == tStr("LEN");
      const int32_t value = length ? domain->GetLen() : domain->GetDec();
      const int32_t type = domain->GetTypeId();
      const bool editable =
          length ? tBaseDomainsDescr::IsTypeLenEditable(type) : tBaseDomainsDescr::IsTypeDecEditable(type);
      if (value == 0 && !editable) {
        text = " ";
        return;
      }
    } else if ((name == tStr("I_RULE") || name == tStr("I_DEFAULT")) && !IsOpeningEditor()) {
      const int32_t id = field_long(domain, name.Str());
      tRef<tDescriptor> check(id != 0 ? model->GetCheckById(id) : nullptr);
      if (auto* found = dynamic_cast<tCheckDescr*>(check.Get())) text = found->GetTitle();
      return;
    } else if (name == tStr("RULE_EXP") || name == tStr("E_DEFAULT")) {
      const int32_t id = field_long(domain, name == tStr("RULE_EXP") ? "I_RULE" : "I_DEFAULT");
      tRef<tDescriptor> check(id != 0 ? model->GetCheckById(id) : nullptr);
      if (auto* found = dynamic_cast<tCheckDescr*>(check.Get())) {
        text = found->GetCode();
        return;
      }
    }
  }
  tDataDictBrowserClient::GetCellValue(record, field, text);
}

bool tDomainsBrowserClient::CanEditCell(int32_t record, int32_t field) {
  if (IsReadOnly() || !tDataDictBrowserClient::CanEditCell(record, field)) return false;
  tDomainDescr* domain = DomainOf(record);
  tDataModel* model = GetModel();
  if (domain == nullptr || model == nullptr) return false;
  const tString name = ColumnName(field);
  const int32_t type = domain->GetTypeId();
  if (name == tStr("LEN") || name == tStr("EDIT_LEN")) return tBaseDomainsDescr::IsTypeLenEditable(type);
  if (name == tStr("DEC") || name == tStr("EDIT_DEC")) return tBaseDomainsDescr::IsTypeDecEditable(type);
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  // The two tests run opposite ways: an own rule where the system has no rules of the model,
  // an own default where the system takes defaults in domains.
  if (name == tStr("RULE_EXP"))
    return field_long(domain, "I_RULE") == 0 && !(dbmses != nullptr && dbmses->SupportsRules(ModelDbms()));
  if (name == tStr("E_DEFAULT"))
    return field_long(domain, "I_DEFAULT") == 0 && (dbmses == nullptr || dbmses->HasDefDomain(ModelDbms()));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Changed values

// The order of the checks: the guard, the column's own rules (each may refuse the store), the
// dictionary client's store with its name and value checks, then a chosen rule or default
// clearing the domain's own expression. GLOBAL stores and writes the global row in one step,
// under the lock.
bool tDomainsBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  if (propagating) return true;
  tDomainDescr* domain = DomainOf(record);
  if (domain == nullptr || GetModel() == nullptr) return false;
  const tString name = ColumnName(field);
  bool store = true;
  if (name == tStr("D_NAME")) {
    store = CheckName(record, domain, text);
  } else if (name == tStr("I_TYPE")) {
    store = PutType(record, domain, text);
  } else if (name == tStr("GLOBAL")) {
    return PutGlobal(record, field, text);
  } else {
    store = PutAttribute(domain, name, text);
  }
  if (!store || !tDataDictBrowserClient::SetCellValue(record, field, text)) return false;
  if ((name == tStr("I_RULE") || name == tStr("I_DEFAULT")) && number_of(text) != 0) {
    // A chosen rule or default replaces the domain's own expression; only once it is stored,
    // so that a refused choice leaves the expression as it was.
    domain = DomainOf(record);
    if (domain != nullptr) put_field_text(domain, name == tStr("I_RULE") ? "RULE_EXP" : "E_DEFAULT", "");
    RedrawRecordInBrowsers(record);
  }
  return true;
}

bool tDomainsBrowserClient::CheckName(int32_t record, tDomainDescr* domain, const tStr& text) {
  tDataModel* model = GetModel();
  tDomainsDescr* domains = model->GetDomainsDescr();
  const int32_t found = domains != nullptr ? domains->FindName(trimmed_text(text)) : -1;
  const bool taken = found > 0 && found != record;
  if (taken) {
    tString message;
    show_warning(format_res_string(message, kNameExists, trimmed_text(text).Str()));
  }
  // The diagrams show the domain's name beside its fields.
  if (tDataModelAgent* agent = GetAgent()) {
    tRef<tEntityFieldsDescr> users(model->NewDomainFieldsDescr(domain->GetIdentifier()));
    std::vector<int32_t> told;
    for (const int32_t user : user_records(users.Get())) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(users->GetItem(user)));
      const int32_t entity = field ? field->GetEntityId() : 0;
      if (entity <= 0 || std::find(told.begin(), told.end(), entity) != told.end()) continue;
      told.push_back(entity);
      agent->OnEntityChanged(entity);
    }
  }
  return !taken;
}

// The new type of a domain, carried into its fields first, then into the domain:
//   1. the type must be one of the model system's base types (mended: any other identifier
//      would leave the domain typed by nothing);
//   2. with fields: a non-indexable type is refused while a key field uses the domain; else the
//      domain change dialog in type mode shows the fields and Cancel stops here;
//   3. the domain's length is lowered to the type's longest; every field gets the type (mapped
//      for an entity of another system, the foreign-key type for a migrated field);
//   4. the domain copies the type, its EDIT_LEN and EDIT_DEC become "F".
bool tDomainsBrowserClient::PutType(int32_t record, tDomainDescr* domain, const tStr& text) {
  tDataModel* model = GetModel();
  const int32_t typeId = number_of(text);
  tRef<tDomainDescr> newType(is_base_type_id(typeId) ? domain_by_id(model, typeId) : nullptr);
  if (!newType || !(upper_trimmed(newType->GetDbms()) == ModelDbms())) {
    Warn(kInvalidValue);
    return false;
  }
  tRef<tEntityFieldsDescr> users(model->NewDomainFieldsDescr(domain->GetIdentifier()));
  const std::vector<int32_t> records = user_records(users.Get());
  if (!records.empty()) {
    bool keyUsed = false;
    for (const int32_t user : records) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(users->GetItem(user)));
      if (field && field->IsKey()) keyUsed = true;
    }
    if (keyUsed && !newType->IsIndexable()) {
      Warn(kKeyNeedsIndexable);
      return false;
    }
    tRef<tModifyDomainDialog> dialog(new tModifyDomainDialog(GetEditingBrowser(), model, domain, "I_TYPE",
                                                             trimmed_text(text), users.Get(), true, false));
    const bool confirmed = dialog->Execute(false) == 1;
    dialog->Kill();
    if (!confirmed) return false;
    domain = DomainOf(record);
    if (domain == nullptr) return false;
  }

  tDomainsDescr* domains = model->GetDomainsDescr();
  int32_t longest = domains != nullptr ? domains->GetDomainMaxLen(typeId) : 0;
  if (longest <= 0) longest = kNoLengthLimit;
  if (domain->GetLen() > longest) put_field_long(domain, "LEN", longest);

  tRef<tDomainDescr> fkType(
      !records.empty() && newType->GetFkType() > 0 ? domain_by_id(model, newType->GetFkType()) : nullptr);
  for (const int32_t user : records) {
    // Each field is flushed when its reference goes: its changes reach its migrated copies.
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(users->GetItem(user)));
    if (field) CarryTypeInto(field.Get(), newType.Get(), fkType.Get());
  }
  last_error().Take();

  domain->CopyTypeFrom(typeId);
  put_field_text(domain, "EDIT_LEN", "F");
  put_field_text(domain, "EDIT_DEC", "F");
  RedrawRecordInBrowsers(record);
  return true;
}

// The type a field of the domain takes, with the length and decimals it fixes (-1: the field
// keeps its own):
//   - an entity of another system: the new type's generic type mapped into that system; for a
//     migrated field whose mapped type has a foreign-key type, that one;
//   - a migrated field when the new type has a foreign-key type: that one;
//   - else the new type itself.
// A foreign-key type gives its length where it fixes it or the field cannot set its own (its
// decimals likewise). Another type gives the length and decimals of the mapping where it names
// them, else its own where it fixes them. (Mended: decimals follow the same rule as lengths, so
// a field mapped onto a type of fixed decimals does not keep decimals that the type cannot take.)
void tDomainsBrowserClient::CarryTypeInto(tFieldDescr* field, tDomainDescr* newType, tDomainDescr* fkType) {
  tDataModel* model = GetModel();
  const bool migrated = field->IsMigrated();
  tRef<tDomainDescr> chosen;
  int32_t length = -1;
  int32_t decimals = -1;
  auto take_fk_type = [&](tDomainDescr* type) {
    chosen.Reset(type);
    if (!type->IsLenEditable() || !field->IsLenEditable()) length = type->GetLen();
    if (!type->IsDecEditable() || !field->IsDecEditable()) decimals = type->GetDec();
  };
  auto take_type = [&](tDomainDescr* type, int32_t givenLength, int32_t givenDecimals) {
    length = givenLength;
    decimals = givenDecimals;
    if (length == -1 && !type->IsLenEditable()) length = type->GetLen();
    if (decimals == -1 && !type->IsDecEditable()) decimals = type->GetDec();
  };
  const tString fieldDbms = upper_trimmed(field->GetEntityDbms());
  if (!fieldDbms.IsEmpty() && !(fieldDbms == upper_trimmed(newType->GetDbms()))) {
    tDbmsesDescr* dbmses = model->GetDbmsesDescr();
    int32_t mappedLength = -1;
    int32_t mappedDecimals = -1;
    const int32_t mappedId = dbmses != nullptr ? dbmses->MapType(newType->GetDbms(), newType->GetGenType(),
                                                                 fieldDbms, mappedLength, mappedDecimals)
                                               : 0;
    tRef<tDomainDescr> mapped(mappedId > 0 ? domain_by_id(model, mappedId) : nullptr);
    if (!mapped) return;  // the field's system has no such type: the field keeps its own
    tRef<tDomainDescr> mappedFk(migrated && mapped->GetFkType() > 0 ? domain_by_id(model, mapped->GetFkType())
                                                                    : nullptr);
    if (mappedFk) {
      take_fk_type(mappedFk.Get());
    } else {
      chosen = mapped;
      take_type(mapped.Get(), mappedLength, mappedDecimals);
    }
  } else if (migrated && fkType != nullptr) {
    take_fk_type(fkType);
  } else {
    chosen.Reset(newType);
    take_type(newType, -1, -1);
  }
  put_field_text(field, "TYPE", chosen->GetType());
  put_field_long(field, "I_TYPE", chosen->GetIdentifier());
  if (length != -1) put_field_long(field, "LEN", length);
  if (decimals != -1) put_field_long(field, "DEC", decimals);
}

bool tDomainsBrowserClient::PutGlobal(int32_t record, int32_t field, const tStr& text) {
  tDataModel* model = GetModel();
  tTableDescr* root = model->GetDefDomainsTable();
  if (root == nullptr) return tDataDictBrowserClient::SetCellValue(record, field, text);
  tRef<tTableDescr> global(new tTableDescr(root));
  if (!lock_global_domains(global.Get())) return false;
  // The flag is stored first, under the lock, so that a refused value changes the global
  // domains no more than the domain.
  bool stored = tDataDictBrowserClient::SetCellValue(record, field, text);
  tDomainDescr* domain = stored ? DomainOf(record) : nullptr;
  if (domain != nullptr) {
    const int32_t found = domain->FindInGlobalDomains();
    if (first_letter(trimmed_text(text)) == 'T') {
      const int32_t row = found > 0 ? found : global->Append();
      tRef<tDescriptor> copy(row > 0 ? global->GetItem(row) : nullptr);
      if (copy) {
        const int32_t columns = root->FieldCount();
        for (int32_t column = 1; column <= columns; ++column) {
          const int32_t source = domain->FindText(root->FieldName(column));
          tString value;
          if (source > 0 && domain->GetField(value, source)) copy->PutField(trimmed_text(value), column);
        }
        put_field_long(copy.Get(), "IDENTIFIER", 0);
        put_field_long(copy.Get(), "CATEGORY", 1);
        stored = copy->Flush();
      } else {
        stored = false;
      }
    } else if (found > 0) {
      stored = global->DeleteAt(found);
    }
  }
  global->Unlock();
  last_error().Take();
  return stored;
}

bool tDomainsBrowserClient::PutAttribute(tDomainDescr* domain, const tString& name, const tStr& text) {
  tDataModel* model = GetModel();
  if (!IsValidSize(name, text, domain->GetTypeId(), domain->GetLen(), domain->GetDec())) return false;
  tString stored;
  const int32_t column = domain->FindText(name);
  if (column > 0) domain->GetField(stored, column);
  if (trimmed_text(stored) == tString(text)) return true;
  if (first_letter(field_text(domain, "PROPAGATE")) != 'T') return true;
  const tStringList& inherited = tDomainsDescr::GetInheritedAttributes();
  bool propagated = false;
  for (int32_t item = 1; item <= const_cast<tStringList&>(inherited).Count() && !propagated; ++item)
    propagated = tString(tString(*const_cast<tStringList&>(inherited).At(item)).Upper()) == name;
  if (!propagated) return true;
  tPropagationGuard guard;
  tRef<tEntityFieldsDescr> users(model->NewDomainFieldsDescr(domain->GetIdentifier()));
  if (user_records(users.Get()).empty()) return true;
  tRef<tModifyDomainDialog> dialog(new tModifyDomainDialog(GetEditingBrowser(), model, domain, name, text,
                                                           users.Get(), false, name == tStr("LEN")));
  const bool confirmed = dialog->Execute(false) == 1;
  dialog->Kill();
  return confirmed;
}

// ---------------------------------------------------------------------------------------------
// Delete

void tDomainsBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tDomainDescr* domain = DomainOf(record);
  format_res_string(text, IDS_TREE_DELETE_DOMAIN, domain != nullptr ? tString(domain->GetName()).Str() : "");
}

// The fields move to another domain and the global copy goes (if the user wants) before the
// row itself; a cancel in either keeps the domain.
bool tDomainsBrowserClient::RemoveRecord(int32_t record) {
  if (!CanModifyRecord(record) || !ConfirmRemove(record)) return false;
  tDomainDescr* domain = DomainOf(record);
  if (domain == nullptr || !domain->ReassignFields() || !domain->DeleteFromGlobalDomains()) return false;
  return tDescriptorBrowserClient::RemoveRecord(record);
}
