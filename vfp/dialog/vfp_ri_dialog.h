#pragma once
// tVfpRiDialog: the page "Stored Procedures and RI" of the container sheet. For every container
// of the model but "FREE TABLES" it edits whether referential-integrity code is generated when
// the container is synchronised (GEN_RI), the Visual FoxPro version that compiles and validates
// it (VFP_VER) and its stored procedures file (STORPROC); per version it keeps the location of
// the Visual FoxPro executable in the program's settings, and it generates the RI code of the
// marked containers on request. Every change goes to the model's records at once.

#include <cstdint>
#include <memory>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/property_sheet.h"
#include "vfp/dialog/dbc_sheet_dialog.h"
#include "vfp/vfp_settings.h"

class tCheckBox;
class tComboBox;
class tDataModel;
class tDbcDescr;
class tEditLine;
class tGroupBox;
class tHeaderList;
class tListBox;
class tPushButton;
class tTextBox;

// Owner: the sheet (a page in its tab strip). Holds the model. Invariants: ids_ holds the
// IDENTIFIER of the container of each list row in row order (row n is element n-1);
// rememberedRow_ is the 1-based row whose values the edits show (0: none), and every path that
// changes the selection by user action first stores the edits into it; after the rows are
// reloaded nothing is remembered, so no edit can be stored into another container.
class tVfpRiDialog : public tTabDialog {
 public:
  static constexpr int32_t kClassId = 200070056;
  static constexpr uint32_t kHelpTopic = 1310;
  static constexpr int32_t kWidth = 290;   // dialog units
  static constexpr int32_t kHeight = 236;  // dialog units

  // parent: the sheet's parent window; the sheet moves the page into its strip. store: where the
  // settings are read and written (null: the main window's settings file); the store outlives
  // the page.
  tVfpRiDialog(tWindow* parent, tDataModel* model, tVfpSettingsStore* store = nullptr);
  ~tVfpRiDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // Page hooks as the sheet calls them.
  void OnPageHidden(tPropertySheetDialog* sheet) override;
  void OnPageShown(tPropertySheetDialog* sheet) override;
  bool CanLeavePage(tPropertySheetDialog* sheet) override;
  bool CanApply(tPropertySheetDialog* sheet, bool accepting) override;
  // "&OK": stores the edits, then asks the sheet to apply every page and close.
  bool NotifyChanged(tClassX* sender = nullptr, int32_t value = 0);

  // The list, its selection and the edits.
  bool OnListSelect(tClassX* sender = nullptr, int32_t value = 0);
  void FillList();
  void StoreSelected();
  void ShowSelected();
  void ShowGenRi();
  void ShowExeLocation();
  void UpdateControls();
  bool AnyGenRi();
  bool ValidateExes();
  tString RowText(tDbcDescr* dbc);

  // Controls.
  bool OnGenRi(tClassX* sender = nullptr, int32_t value = 0);
  bool OnGenerateNow(tClassX* sender = nullptr, int32_t value = 0);
  bool OnVersion(tClassX* sender = nullptr, int32_t value = 0);
  bool OnBrowseExe(tClassX* sender = nullptr, int32_t value = 0);
  bool OnBrowseStorProc(tClassX* sender = nullptr, int32_t value = 0);
  bool OnEditStorProc(tClassX* sender = nullptr, int32_t value = 0);

  // For the sheet and the tests.
  tDataModel* GetModel() const { return model_; }
  tHeaderList* GetHeaderList() const { return headerList_; }
  tListBox* GetList() const { return list_; }
  const tNumList& GetIds() const { return ids_; }
  int32_t GetRememberedRow() const { return rememberedRow_; }
  char GetDbcBuildVersion() const { return dbcbuildVersion_; }
  tDbcInfo& GetInfo() { return info_; }
  tCheckBox* GetGenRiBox() const { return genRi_; }
  tPushButton* GetGenerateNowButton() const { return generateNow_; }
  tComboBox* GetVersionList() const { return version_; }
  tEditLine* GetLocationEdit() const { return locationEdit_; }
  tPushButton* GetBrowseExeButton() const { return browseExe_; }
  tEditLine* GetStorProcEdit() const { return storProcEdit_; }
  tPushButton* GetBrowseStorProcButton() const { return browseStorProc_; }
  tPushButton* GetEditStorProcButton() const { return editStorProc_; }
  tPushButton* GetOkButton() const { return okButton_; }
  tPushButton* GetHelpButton() const { return helpButton_; }

  // A new record (the caller releases it) of the container of a row (1-based); null when the row
  // is none or the container cannot be read.
  tDbcDescr* RowDbc(int32_t row);
  // The same for the selected row.
  tDbcDescr* SelectedDbc();

 private:
  void BuildControls();
  // Rewrites the row's text in place and selects it again.
  void RewriteRow(int32_t row);
  // Runs a file dialog over the edit's text with the filter text; the chosen file goes into it.
  void BrowseInto(tEditLine* edit, uint32_t filterText);

  tDataModel* model_;  // held
  std::unique_ptr<tVfpSettingsStore> ownStore_;
  tVfpSettingsStore* store_;  // ownStore_ or the caller's
  tVfpSettings settings_;
  tNumList ids_{false};
  int32_t rememberedRow_ = 0;
  char dbcbuildVersion_ = '6';
  tDbcInfo info_;
  tHeaderList* headerList_ = nullptr;  // not counted: children
  tListBox* list_ = nullptr;
  tGroupBox* riGroup_ = nullptr;
  tCheckBox* genRi_ = nullptr;
  tPushButton* generateNow_ = nullptr;
  tGroupBox* exeGroup_ = nullptr;
  tTextBox* versionLabel_ = nullptr;
  tComboBox* version_ = nullptr;
  tTextBox* locationLabel_ = nullptr;
  tEditLine* locationEdit_ = nullptr;
  tPushButton* browseExe_ = nullptr;
  tGroupBox* storProcGroup_ = nullptr;
  tEditLine* storProcEdit_ = nullptr;
  tPushButton* browseStorProc_ = nullptr;
  tPushButton* editStorProc_ = nullptr;
  tPushButton* okButton_ = nullptr;
  tPushButton* helpButton_ = nullptr;
};

// The settings store over the main window's settings file ("VFP VERSION") and its code page.
class tMainViewVfpSettings : public tVfpSettingsStore {
 public:
  tString ReadVersionSetting(const tStr& key, const tStr& defaultValue) override;
  void WriteVersionSetting(const tStr& key, const tStr& value) override;
  tString GetCodepage() override;
  void SetCodepage(const tStr& code) override;
};

// The sheet's second page for the model (tab label "Stored Procedures and RI", help topic
// kHelpTopic); parent as for the constructor.
tVfpRiDialog* make_vfp_ri_page(tWindow* parent, tDataModel* model);
