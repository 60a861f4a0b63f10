#pragma once
// tSelectComponentsDialog: "Select Tables and Queries", where the user decides which entities
// and views of the model become data sets of one Delphi module: each one added becomes a table
// or query entry with a field entry for every field. Every change is written into the model's
// tables at once; there is no Cancel. The rules are the headless ones of delphi/component_rules.
//
// Owner: the Components dialog, which runs it modally for one module and kills it. Holds a
// counted reference to the model and to the modules descriptor. Invariants: moduleIds_ is
// parallel to the Data Module drop-down, availableIds_ and availableKinds_ to the available
// list, entryIds_ to the selected list.

#include <cstdint>

#include "foundation/num_list.h"
#include "gui/dialog.h"

class tComboBox;
class tDataModel;
class tDelphiModulesDescr;
class tDelphiTablesDescr;
class tListBox;
class tPushButton;

class tSelectComponentsDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070035;
  static constexpr uint16_t kHelpTopic = 1080;

  tSelectComponentsDialog(tWindow* parent, tDelphiModulesDescr* modules, tDataModel* model, int32_t moduleId);
  ~tSelectComponentsDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // A new descriptor over the selected module's entries (the caller holds it); null without a
  // selected module.
  tDelphiTablesDescr* NewModuleEntriesDescr();
  int32_t SelectedModuleId();  // 0 without a selection
  void ModuleSelected();
  void AddItem(int32_t position);  // 1-based position in the available list
  void EnableButtons();

  bool OnModuleSelected(tClassX* sender, int32_t value);
  bool OnAdd(tClassX* sender, int32_t value);
  bool OnRemove(tClassX* sender, int32_t value);
  bool OnAddAll(tClassX* sender, int32_t value);
  bool OnRemoveAll(tClassX* sender, int32_t value);
  bool OnSelectedChanged(tClassX* sender, int32_t value);
  bool EnableButtonsHandler(tClassX* sender, int32_t value);
  bool OnCloseButton(tClassX* sender, int32_t value);
  bool OnProperties(tClassX* sender, int32_t value);

  // The controls and lists, for tests.
  tComboBox* GetModuleBox() const { return moduleBox_; }
  tListBox* GetAvailableList() const { return available_; }
  tListBox* GetSelectedList() const { return selected_; }
  tPushButton* GetAddButton() const { return add_; }
  tPushButton* GetRemoveButton() const { return remove_; }
  tPushButton* GetAddAllButton() const { return addAll_; }
  tPushButton* GetRemoveAllButton() const { return removeAll_; }
  tPushButton* GetPropertiesButton() const { return properties_; }
  const tNumList& GetModuleIds() const { return moduleIds_; }
  const tNumList& GetEntryIds() const { return entryIds_; }

 private:
  void FillSelected();
  void BeginWait();
  void EndWait();

  tDataModel* model_;                       // counted reference
  tDelphiModulesDescr* modules_ = nullptr;  // counted reference
  tNumList moduleIds_{false};
  tNumList availableIds_{false};
  tNumList availableKinds_{false};
  tNumList entryIds_{false};
  tComboBox* moduleBox_ = nullptr;  // child windows, owned by the dialog
  tListBox* available_ = nullptr;
  tListBox* selected_ = nullptr;
  tPushButton* add_ = nullptr;
  tPushButton* remove_ = nullptr;
  tPushButton* addAll_ = nullptr;
  tPushButton* removeAll_ = nullptr;
  tPushButton* properties_ = nullptr;
};

// Runs the dialog modally for the module (modules descriptor, model, module id) and kills it.
void run_select_components_dialog(tWindow* parent, tDelphiModulesDescr* modules, tDataModel* model,
                                  int32_t moduleId);
