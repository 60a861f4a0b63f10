#pragma once
// tDbcsDialog: the page "DBCs and Free Tables" of the container sheet. It lists the model's
// database containers (the pseudo container "FREE TABLES" last), edits the selected one's
// locations, sets the defaults for tables and for views, chooses the code page handed to the
// container builder, and runs the container commands (new, rename, delete, comments, import,
// assignment of model objects). Every change goes to the model's records at once; closing the
// sheet undoes nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/property_sheet.h"
#include "vfp/dialog/dbc_sheet_dialog.h"

class tComboBox;
class tDataModel;
class tDbcDescr;
class tDbcEditLine;
class tEditLine;
class tErd;
class tGroupBox;
class tHeaderList;
class tListBox;
class tPushButton;
class tTextBox;

// Owner: the sheet (a page in its tab strip). Holds the model and the diagram document.
// Invariants: ids_ holds the IDENTIFIER of the container of each list row in row order (row n is
// element n); rememberedRow_ is the 1-based row whose values the location edits show (0: none),
// and every path that changes the selection by user action first stores the edits into it.
class tDbcsDialog : public tTabDialog {
 public:
  static constexpr int32_t kClassId = 200070055;
  static constexpr uint32_t kHelpTopic = 1280;
  static constexpr int32_t kWidth = 290;   // dialog units
  static constexpr int32_t kHeight = 236;  // dialog units

  // parent: the sheet's parent window; the sheet moves the page into its strip.
  tDbcsDialog(tWindow* parent, tDataModel* model, tErd* diagram, bool skipLocationCheck);
  ~tDbcsDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;

  // Page hooks as the sheet calls them.
  void OnPageHidden(tPropertySheetDialog* sheet) override;
  void OnPageShown(tPropertySheetDialog* sheet) override;
  bool CanLeavePage(tPropertySheetDialog* sheet) override;
  bool CanApply(tPropertySheetDialog* sheet, bool accepting) override;
  // "&Close": stores the edits, then asks the sheet to apply every page and close.
  bool NotifyChanged(tClassX* sender, int32_t value);

  // The list, its selection and the edits.
  bool OnListSelect(tClassX* sender, int32_t value);
  void SelectionChanged();
  void StoreLocations();
  void ShowSelected();
  void UpdateControls();
  bool ValidateLocations();
  // Entities of the container that lay in its old folder follow it (see dbc_list_rules.h).
  void PropagateLocation(const tStr& field, tDbcDescr* dbc, const tStr& oldValue, const tStr& newValue);
  tString RowText(tDbcDescr* dbc);

  // Buttons; value: the edit of a "..." button (kLocationEdit, kDesiredEdit, kCurrentEdit), the
  // settings field of a default button (kDefaultForTables, kDefaultForViews).
  static constexpr int32_t kLocationEdit = 1;
  static constexpr int32_t kDesiredEdit = 2;
  static constexpr int32_t kCurrentEdit = 3;
  static constexpr int32_t kDefaultForTables = 1;  // I_DBCDEF
  static constexpr int32_t kDefaultForViews = 2;   // I_VIEWSDBC
  bool OnBrowseFolder(tClassX* sender, int32_t edit);
  bool OnSetDefault(tClassX* sender, int32_t field);
  bool OnLanguage(tClassX* sender, int32_t value);
  bool OnHelp(tClassX* sender, int32_t value);

  // The container commands (dbcs_dialog_commands.cpp) and the assignment of model objects
  // (dbcs_dialog_assign.cpp).
  bool OnNew(tClassX* sender, int32_t value);
  bool OnRename(tClassX* sender, int32_t value);
  bool OnDelete(tClassX* sender, int32_t value);
  bool OnComments(tClassX* sender, int32_t value);
  bool OnImport(tClassX* sender, int32_t value);
  bool OnAssignObjects(tClassX* sender, int32_t value);
  // Prompts for a new container name until it is valid (true, name replaced) or cancelled.
  bool AskDbcName(tString& name);

  // For the commands and the tests.
  tDataModel* GetModel() const { return model_; }
  tErd* GetDiagram() const { return diagram_; }
  bool IsSkipLocationCheck() const { return skipLocationCheck_; }
  tHeaderList* GetHeaderList() const { return headerList_; }
  tListBox* GetList() const { return list_; }
  tNumList& GetIds() { return ids_; }
  int32_t GetRememberedRow() const { return rememberedRow_; }
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }
  tDbcInfo& GetInfo() { return info_; }
  const std::vector<std::string>& GetCodes() const { return codes_; }
  tDbcEditLine* GetLocationEdit() const { return locationEdit_; }
  tEditLine* GetDesiredEdit() const { return desiredEdit_; }
  tEditLine* GetCurrentEdit() const { return currentEdit_; }
  tComboBox* GetLanguageBox() const { return language_; }
  // Buttons by caption as they read ("Import...", "New...", "Rename...", "Delete", "Manage...",
  // "Comments...", "Set as Default for Tables", "Set as Default for Views", "&Close", "&Help")
  // and the three "..." buttons (kLocationEdit ... kCurrentEdit); null for none.
  tPushButton* GetButton(const tStr& caption) const;
  tPushButton* GetBrowseButton(int32_t edit) const;
  tTextBox* GetLocationLabel() const { return locationLabel_; }

  // The container of a row (1-based), null when the row is none or the container is gone.
  tDbcDescr* RowDbc(int32_t row);
  // The container of the selected row, null when none.
  tDbcDescr* SelectedDbc();
  // Rewrites the row's text in place (the selection kept).
  void RewriteRow(int32_t row);
  // The row of a container's IDENTIFIER, 0 when none.
  int32_t RowOfId(int32_t identifier);

 private:
  void BuildControls();
  void FillList();
  void FillLanguages();
  tEditLine* EditOf(int32_t edit) const;

  tDataModel* model_;  // held
  tErd* diagram_;      // held; null when none
  bool skipLocationCheck_;
  tHeaderList* headerList_ = nullptr;  // not counted: children
  tListBox* list_ = nullptr;
  tNumList ids_{false};
  int32_t rememberedRow_ = 0;
  bool changed_ = false;
  tDbcInfo info_;
  std::vector<std::string> codes_;       // code-page codes, parallel to the language items
  tPushButton* importButton_ = nullptr;  // not counted: children
  tPushButton* newButton_ = nullptr;
  tPushButton* renameButton_ = nullptr;
  tPushButton* deleteButton_ = nullptr;
  tPushButton* manageButton_ = nullptr;
  tPushButton* commentsButton_ = nullptr;
  tGroupBox* dbcGroup_ = nullptr;
  tTextBox* locationLabel_ = nullptr;
  tDbcEditLine* locationEdit_ = nullptr;
  tPushButton* locationBrowse_ = nullptr;
  tPushButton* tablesDefault_ = nullptr;
  tPushButton* viewsDefault_ = nullptr;
  tGroupBox* tablesGroup_ = nullptr;
  tEditLine* desiredEdit_ = nullptr;
  tPushButton* desiredBrowse_ = nullptr;
  tEditLine* currentEdit_ = nullptr;
  tPushButton* currentBrowse_ = nullptr;
  tTextBox* languageLabel_ = nullptr;
  tComboBox* language_ = nullptr;
  tPushButton* closeButton_ = nullptr;
  tPushButton* helpButton_ = nullptr;
};
