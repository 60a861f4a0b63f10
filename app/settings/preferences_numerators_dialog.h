#pragma once
// tPreferencesNumeratorsDialog: the "Numerators" page of the Settings sheet, shown while a model
// window is active: the automatic primary key (numerator) of the model's database system, with
// its domain, length and decimals, auto-increment, and the template of foreign-key field names.
// It changes the in-memory definition; the settings file receives it when the definitions are
// released.

#include <cstdint>

#include "app/settings/preferences_page.h"
#include "foundation/class_x.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tCheckBox;
class tComboBox;
class tDataModel;
class tGroupBox;

// Owner: the sheet; it holds the model (counted) while it lives. Invariant: domainIds_ entry
// n - 1 is the identifier of the domain at position n of the domain box; lengthText_ and
// decimalsText_ follow every change of their edits' texts.
class tPreferencesNumeratorsDialog : public tPreferencesPage {
 public:
  static constexpr int32_t kClassId = 200070075;

  tPreferencesNumeratorsDialog(tDalvoView* frame, tDataModel* model);
  ~tPreferencesNumeratorsDialog() override;
  int32_t ClassId() const override { return kClassId; }
  bool CanApply(tPropertySheetDialog* sheet, bool accepting) override;

  tGroupBox* GetPropertiesGroup() const { return group_; }
  tEditLine* GetPkNameEdit() const { return pkName_; }
  tComboBox* GetDomainBox() const { return domains_; }
  tEditLine* GetLengthEdit() const { return length_; }
  tEditLine* GetDecimalsEdit() const { return decimals_; }
  tEditLine* GetTemplateEdit() const { return template_; }
  tCheckBox* GetAutoIncrementBox() const { return autoIncrement_; }
  const tString& GetLengthText() const { return lengthText_; }
  int32_t GetDomainId(int32_t position) const;  // from 1; 0 when none

  bool OnDomainChanged(tClassX*, int32_t);
  bool OnLengthChanged(tClassX*, int32_t);
  bool OnDecimalsChanged(tClassX*, int32_t);

 private:
  void AddDomains(const tStr& idNameList);
  int32_t StoredDomainId(const tStr& dbms, const tStr& domain, int32_t length, int32_t decimals);

  tGroupBox* group_ = nullptr;  // not counted: children
  tEditLine* pkName_ = nullptr;
  tComboBox* domains_ = nullptr;
  tEditLine* length_ = nullptr;
  tEditLine* decimals_ = nullptr;
  tEditLine* template_ = nullptr;
  tCheckBox* autoIncrement_ = nullptr;
  tRef<tDataModel> model_;
  tString dbms_;
  tNumList domainIds_{false};
  tString lengthText_;
  tString decimalsText_;
};
