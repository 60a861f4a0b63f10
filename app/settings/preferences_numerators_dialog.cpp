#include "app/settings/preferences_numerators_dialog.h"

#include "app/settings/setting_values.h"
#include "app/startup/dalvo_view.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

namespace {

// The longest length text the length edit shows.
constexpr int32_t kShownLength = 5;

tRef<tDomainDescr> domain_by_id(tDataModel* model, int32_t id) {
  tRef<tDomainDescr> domain(dynamic_cast<tDomainDescr*>(id > 0 ? model->GetDomainById(id) : nullptr));
  return domain;
}

}  // namespace

tPreferencesNumeratorsDialog::tPreferencesNumeratorsDialog(tDalvoView* frame, tDataModel* model)
    : tPreferencesPage(frame), model_(model) {
  // Some captions need more room in this toolkit's font than the layout gives; those controls
  // are a few units wider (the macro list taller too, so that it still wraps into three lines).
  group_ = AddGroup("Numerator Properties for %s", 7, 7, 209, 91);
  AddLabel(group_, "PK Name:", 7, 13, 38, 8);
  pkName_ = AddEdit(group_, "", 48, 11, 154, 13);
  AddLabel(group_, "PK Domain:", 7, 34, 40, 8);
  domains_ = new tComboBox(DialogUnitsToArea(48, 32, 70, 13), group_, false);
  domains_->dropDownCount = 5;
  AddLabel(group_, "Len:", 122, 34, 15, 8);
  length_ = AddEdit(group_, "", 137, 32, 23, 13);
  AddLabel(group_, "Dec:", 162, 34, 16, 8);
  decimals_ = AddEdit(group_, "", 178, 32, 24, 13);
  AddLabel(group_, "FK Name:", 7, 55, 38, 8);
  template_ = AddEdit(group_, "", 48, 53, 154, 13);
  autoIncrement_ = AddCheckBox(group_, "Set Primary Key Field to Auto-Increment", 7, 74, 152, 10, false);
  AddPageButtons();
  AddLabel(this, "In the Name Templates, the following macros can be used :", 7, 105, 210, 8);
  AddLabel(this, "%s: Parent Entity Name      %c: Child Entity Name         %p: Primary Key Field Name", 7,
           117, 98, 34);

  // The system, its counter support (present when the table has no row for it) and numerator.
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  dbms_ = settings != nullptr ? tString(settings->GetDbms()) : tString();
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  bool counter = true;
  if (dbmses != nullptr) {
    tRef<tDbmsDescr> definition(dbmses->GetDbmsDescr(dbms_));
    if (definition) counter = definition->Flag("S_COUNTER");
  }
  tString pkName;
  tString domain;
  int32_t length = 0;
  int32_t decimals = 0;
  bool autoIncrement = false;
  tString fkTemplate;
  if (dbmses != nullptr) {
    dbmses->GetNumerator(dbms_, pkName, domain, length, decimals, autoIncrement);
    fkTemplate = dbmses->GetNumeratorTemplate(dbms_);
  }
  // The system's indexable base types, then the model's indexable domains.
  AddDomains(tBaseDomainsDescr::GetIndexableTypeList(dbms_));
  if (tDomainsDescr* modelDomains = model->GetDomainsDescr())
    AddDomains(modelDomains->GetIndexableIdNameList());
  const int32_t storedId = StoredDomainId(dbms_, domain, length, decimals);
  int32_t selected = 1;  // a domain in neither list selects the first
  for (int32_t index = 0; storedId != 0 && index < domainIds_.Count(); ++index)
    if (domainIds_.Get(index) == storedId) selected = index + 1;  // the later one of two
  if (domainIds_.Count() > 0) domains_->SetSelection(selected);
  // The edits as the domain shows them, then the stored numbers over them.
  OnDomainChanged(nullptr, 0);
  // The stored numbers, whatever the domain showed, the edits' enabling kept.
  pkName_->SetText(pkName);
  lengthText_ = tString(static_cast<long>(length));
  decimalsText_ = tString(static_cast<long>(decimals));
  length_->SetText(lengthText_);
  decimals_->SetText(decimalsText_);
  // With counter support the key always starts as auto-increment.
  autoIncrement_->SetCheck(autoIncrement || counter);
  autoIncrement_->Enable(counter);
  template_->SetText(fkTemplate);
  group_->SetText(format_string("Numerator Properties for %s", dbms_.Str()));
  // Bound last, so that filling the page changes nothing it keeps.
  domains_->SetHandlers(this, make_handler(&tPreferencesNumeratorsDialog::OnDomainChanged), nullptr, 0);
  length_->SetChangeHandler(this, make_handler(&tPreferencesNumeratorsDialog::OnLengthChanged), 0);
  decimals_->SetChangeHandler(this, make_handler(&tPreferencesNumeratorsDialog::OnDecimalsChanged), 0);
}

tPreferencesNumeratorsDialog::~tPreferencesNumeratorsDialog() = default;

void tPreferencesNumeratorsDialog::AddDomains(const tStr& idNameList) {
  const tStrStr list(idNameList);
  for (int32_t field = 1; field + 1 <= list.Count(); field += 2) {
    domainIds_.Push(tString(list.Field(field)).Trim().ToLong());
    domains_->AddString(tString(list.Field(field + 1)));
  }
}

int32_t tPreferencesNumeratorsDialog::StoredDomainId(const tStr& dbms, const tStr& domain, int32_t length,
                                                     int32_t decimals) {
  const int32_t baseType =
      tBaseDomainsDescr::FindTypeBySqlNameAndSize(dbms, domain, length != 0, decimals != 0);
  if (baseType != 0) return baseType;
  tDomainsDescr* modelDomains = model_->GetDomainsDescr();
  if (modelDomains == nullptr || tString(domain).Trim().IsEmpty()) return 0;
  const int32_t record = modelDomains->FindName(domain);
  if (record <= 0) return 0;
  tRef<tDomainDescr> found(dynamic_cast<tDomainDescr*>(modelDomains->GetItem(record)));
  return found ? found->GetIdentifier() : 0;
}

int32_t tPreferencesNumeratorsDialog::GetDomainId(int32_t position) const {
  return position >= 1 && position <= domainIds_.Count() ? static_cast<int32_t>(domainIds_.Get(position - 1))
                                                         : 0;
}

bool tPreferencesNumeratorsDialog::OnDomainChanged(tClassX*, int32_t) {
  const int32_t position = domains_->GetSelection();
  if (position <= 0) return true;
  tRef<tDomainDescr> domain = domain_by_id(model_.Get(), GetDomainId(position));
  if (!domain) return true;
  const struct {
    tEditLine* edit;
    const tString& text;
    bool editable;
    int32_t own;
  } rules[] = {{length_, lengthText_, domain->IsLenEditable(), domain->GetLen()},
               {decimals_, decimalsText_, domain->IsDecEditable(), domain->GetDec()}};
  for (const auto& rule : rules) {
    // The text is copied first: the edit's change handler writes the shown text back into it.
    const tString shown = rule.editable ? tString(tString(rule.text.Left(kShownLength)).Trim())
                                        : tString(static_cast<long>(rule.own));
    rule.edit->SetText(shown);
    rule.edit->Enable(rule.editable);
  }
  return true;
}

bool tPreferencesNumeratorsDialog::OnLengthChanged(tClassX*, int32_t) {
  lengthText_ = length_->GetText();
  return true;
}

bool tPreferencesNumeratorsDialog::OnDecimalsChanged(tClassX*, int32_t) {
  decimalsText_ = decimals_->GetText();
  return true;
}

bool tPreferencesNumeratorsDialog::CanApply(tPropertySheetDialog*, bool accepting) {
  if (!accepting) return true;
  const int32_t position = domains_->GetSelection();
  if (position <= 0) return true;
  tRef<tDomainDescr> domain = domain_by_id(model_.Get(), GetDomainId(position));
  // Mended: a base type is stored by its SQL name, as the page's own reading and the model's
  // numerator keys look it up; its TYPE letter named no type and the choice fell back to another.
  tString domainText;
  if (domain)
    domainText = domain->IsBaseType() ? tString(tString(domain->GetSqlName()).Trim()).Upper()
                                      : tString(tString(domain->GetName()).Trim());
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  tDbmsObj* definition = dbmses != nullptr ? dbmses->FindDbmsObj(dbms_) : nullptr;
  if (definition == nullptr) return true;
  definition->numPkName = pkName_->GetText();
  definition->numDomain = domainText;
  definition->numLength = length_->IsEnabled() ? decimal_value(lengthText_.Str()) : 0;
  definition->numDecimals = decimals_->IsEnabled() ? decimal_value(decimalsText_.Str()) : 0;
  definition->numAutoIncrement = autoIncrement_->GetCheck() ? 1 : 0;
  definition->numFkTemplate = template_->GetText();
  return true;
}
