#pragma once
// tDelphiSelectFieldsDialog: "Select Fields", which fields a table or query entry of a Delphi data
// module shows and in which order, their read-only and visible flags, the names of its lookup
// fields, and the way into the Lookups dialog. The lists mirror a tDelphiFieldSelection, which
// writes every change into the model at once.
//
// Owner: its caller, which runs it modally (run_delphi_select_fields_dialog), reads IsChanged and
// kills it. Invariant: the list boxes show exactly the selection's lists, in the same order.

#include <cstdint>
#include <functional>
#include <memory>

#include "delphi/field_selection.h"
#include "gui/dialog.h"

class tDataModel;
class tCheckBox;
class tComboBox;
class tListBox;
class tPushButton;
class tSortableListBox;
struct tListMove;

// Runs the Lookups dialog of an entry for "Lookups...": true when it ended with OK; changed tells
// whether entries may have been added to the module. None installed (the default): the Lookups
// dialog itself; tests install their own.
using tDelphiLookupsRunner =
    std::function<bool(tWindow* parent, tDataModel* model, int32_t entryId, bool& changed)>;
void set_delphi_lookups_runner(tDelphiLookupsRunner runner);

// Runs the dialog for an entry of a module; true when entries may have been added to the module
// (a Lookups dialog run from it ended with OK and reported changes).
bool run_delphi_select_fields_dialog(tWindow* parent, tDataModel* model, int32_t moduleId, int32_t entryId);

class tDelphiSelectFieldsDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070036;
  static constexpr uint16_t kHelpTopic = 1090;

  tDelphiSelectFieldsDialog(tWindow* parent, tDataModel* model, int32_t moduleId, int32_t entryId);
  ~tDelphiSelectFieldsDialog() override;
  int32_t ClassId() const override { return kClassId; }

  bool IsChanged() const { return changed_; }
  tDelphiFieldSelection& Selection() { return *selection_; }

  // The handlers, public for tests.
  void FillFields();
  void FieldSelected();
  void EnableButtons();
  void FlagClicked(const char* field);
  void AddField();
  void AddAllFields();
  void RemoveField();
  void RemoveAllFields();
  void RenameField();
  void FieldMoved(int32_t from, int32_t to);
  void LookupsClicked();
  void CloseClicked();

  // The controls, for tests.
  tComboBox* GetEntryList() const { return entryList_; }
  tListBox* GetAvailableList() const { return availableList_; }
  tSortableListBox* GetSelectedList() const { return selectedList_; }
  tCheckBox* GetReadOnlyBox() const { return readOnly_; }
  tCheckBox* GetVisibleBox() const { return visible_; }
  tPushButton* GetAddButton() const { return add_; }
  tPushButton* GetRemoveButton() const { return remove_; }
  tPushButton* GetAddAllButton() const { return addAll_; }
  tPushButton* GetRemoveAllButton() const { return removeAll_; }
  tPushButton* GetLookupsButton() const { return lookups_; }
  tPushButton* GetRenameButton() const { return rename_; }
  tPushButton* GetCloseButton() const { return close_; }

 private:
  void FillEntries(int32_t entryId);
  int32_t SelectedEntryId();
  void ShowLists();
  // Event adapters.
  bool OnEntrySelected(tClassX*, int32_t);
  bool OnAvailableSelected(tClassX*, int32_t);
  bool OnAvailableDouble(tClassX*, int32_t);
  bool OnSelectedSelected(tClassX*, int32_t);
  bool OnSelectedDouble(tClassX*, int32_t);
  bool OnAdd(tClassX*, int32_t);
  bool OnRemove(tClassX*, int32_t);
  bool OnAddAll(tClassX*, int32_t);
  bool OnRemoveAll(tClassX*, int32_t);
  bool OnReadOnly(tClassX*, int32_t);
  bool OnVisible(tClassX*, int32_t);
  bool OnLookups(tClassX*, int32_t);
  bool OnRename(tClassX*, int32_t);
  bool OnCloseButton(tClassX*, int32_t);
  void OnFieldMove(tSortableListBox* list, tListMove& move);

  tDataModel* model_;  // counted reference
  int32_t moduleId_;
  std::unique_ptr<tDelphiFieldSelection> selection_;
  bool changed_ = false;
  tComboBox* entryList_ = nullptr;  // child windows, owned by the dialog
  tListBox* availableList_ = nullptr;
  tSortableListBox* selectedList_ = nullptr;
  tCheckBox* readOnly_ = nullptr;
  tCheckBox* visible_ = nullptr;
  tPushButton* add_ = nullptr;
  tPushButton* remove_ = nullptr;
  tPushButton* addAll_ = nullptr;
  tPushButton* removeAll_ = nullptr;
  tPushButton* lookups_ = nullptr;
  tPushButton* rename_ = nullptr;
  tPushButton* close_ = nullptr;
};
