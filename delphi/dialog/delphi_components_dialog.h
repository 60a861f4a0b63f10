#pragma once
// tDelphiComponentsDialog: "Components", the hub where the user edits what the generator puts
// into one Delphi module: its table and query entries, each entry's kind of data-set component,
// its data source and update-SQL companions, its fields and their order, its master data set and
// its lookup fields. It opens the Select Tables and Queries, Properties, Master Data Set, Select
// Fields and Lookups dialogs. Every change is written into the model's tables at once; there is
// no Cancel. The rules are the headless ones of delphi/component_rules.
//
// Owner: the Data Modules dialog, which runs it modally and kills it. Holds counted references
// to the model and the modules descriptor. Invariants: moduleIds_, entryIds_ and fieldIds_ are
// parallel to the Data Module, Tables and Queries and Fields lists; orderChanged_ is set by the
// first field move and stays set while the dialog lives.

#include <cstdint>

#include "foundation/num_list.h"
#include "gui/dialog.h"

class tCheckBox;
class tComboBox;
class tDataModel;
class tDelphiModulesDescr;
class tDelphiTableDescr;
class tDelphiTablesDescr;
class tListBox;
class tPushButton;
class tRadioButton;
class tSortableListBox;
struct tListMove;

class tDelphiComponentsDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070034;
  static constexpr uint16_t kHelpTopic = 1070;

  tDelphiComponentsDialog(tWindow* parent, tDelphiModulesDescr* modules, tDataModel* model, int32_t moduleId);
  ~tDelphiComponentsDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  void ModuleSelected(bool selectFirst);
  void EntrySelected();
  void EnableEntryControls();
  // A new descriptor over the selected module's entries (the caller holds it); null without one.
  tDelphiTablesDescr* NewModuleEntriesDescr();
  // The entry of the identifier (new, the caller holds it); null when there is none.
  tDelphiTableDescr* GetEntryById(int32_t entryId);
  int32_t SelectedModuleId();  // 0 without a selection
  int32_t SelectedEntryId();   // 0 without a selection
  void SelectEntryById(int32_t entryId);

  bool OnModuleSelected(tClassX* sender, int32_t value);
  bool OnEntrySelected(tClassX* sender, int32_t value);
  bool OnSelectEntries(tClassX* sender, int32_t value);
  bool OnProperties(tClassX* sender, int32_t value);
  bool OnKind(tClassX* sender, int32_t value);  // value 0 Table, 1 Query
  bool OnDataSource(tClassX* sender, int32_t value);
  bool OnUpdateSql(tClassX* sender, int32_t value);
  bool OnMasterCheck(tClassX* sender, int32_t value);
  bool OnMasterDataSet(tClassX* sender, int32_t value);
  void OnFieldMoved(tSortableListBox* list, tListMove& move);
  bool OnSelectFields(tClassX* sender, int32_t value);
  bool OnLookup(tClassX* sender, int32_t value);
  bool OnAll(tClassX* sender, int32_t value);
  bool OnCloseButton(tClassX* sender, int32_t value);

  // The controls and lists, for tests.
  tComboBox* GetModuleBox() const { return moduleBox_; }
  tListBox* GetEntryList() const { return entries_; }
  tSortableListBox* GetFieldList() const { return fields_; }
  tPushButton* GetSelectEntriesButton() const { return selectEntries_; }
  tPushButton* GetPropertiesButton() const { return properties_; }
  tRadioButton* GetTableButton() const { return table_; }
  tRadioButton* GetQueryButton() const { return query_; }
  tCheckBox* GetDataSourceBox() const { return dataSource_; }
  tCheckBox* GetUpdateSqlBox() const { return updateSql_; }
  tCheckBox* GetMasterBox() const { return master_; }
  tPushButton* GetMasterButton() const { return masterButton_; }
  tPushButton* GetSelectFieldsButton() const { return selectFields_; }
  tPushButton* GetLookupButton() const { return lookup_; }
  tCheckBox* GetAllBox() const { return all_; }
  const tNumList& GetEntryIds() const { return entryIds_; }
  const tNumList& GetFieldIds() const { return fieldIds_; }
  bool IsOrderChanged() const { return orderChanged_; }

 private:
  // Writes the order of the Fields list into the entry it shows, once a field was moved.
  void WriteOrder();
  // The selected entry's fields and settings shown, without writing the order first.
  void ShowEntry();
  void FillEntryNames();
  // After a dialog that may have changed the module's entries (changed) or the entry's fields.
  void RefreshAfterRun(int32_t entryId, bool changed);

  tDataModel* model_;                       // counted reference
  tDelphiModulesDescr* modules_ = nullptr;  // counted reference
  tNumList moduleIds_{false};
  tNumList entryIds_{false};
  tNumList fieldIds_{false};
  int32_t shownEntryId_ = 0;  // the entry whose fields the Fields list shows
  bool orderChanged_ = false;
  tComboBox* moduleBox_ = nullptr;  // child windows, owned by the dialog or its group boxes
  tListBox* entries_ = nullptr;
  tSortableListBox* fields_ = nullptr;
  tPushButton* selectEntries_ = nullptr;
  tPushButton* properties_ = nullptr;
  tRadioButton* table_ = nullptr;
  tRadioButton* query_ = nullptr;
  tCheckBox* dataSource_ = nullptr;
  tCheckBox* updateSql_ = nullptr;
  tCheckBox* master_ = nullptr;
  tPushButton* masterButton_ = nullptr;
  tPushButton* selectFields_ = nullptr;
  tPushButton* lookup_ = nullptr;
  tCheckBox* all_ = nullptr;
};

// Runs the dialog modally for the module (modules descriptor, model, module id) and kills it.
void run_delphi_components_dialog(tWindow* parent, tDelphiModulesDescr* modules, tDataModel* model,
                                  int32_t moduleId);
