#pragma once
// tCopyFieldDialog: "Copy Fields", chosen fields of one entity copied into other entities of the
// same model, optionally as key fields and optionally moved (the originals deleted). The dialog
// copies on OK through the field descriptors; the caller reads HasCopied and applies the queued
// model changes to the diagrams.

#include <cstdint>

#include "dialogs/list_selection_dialog.h"
#include "foundation/num_list.h"

class tCheckBox;
class tCopyFieldsPrompt;
class tDataModel;
class tMultiListBox;
class tPushButton;

// Owner: its runner. Holds the model by counted reference while it lives.
// Invariant: entityIds_ and fieldIds_ hold the identifiers of the Entities and Fields lists'
// items, item n at index n - 1 (the lists are sorted, so an identifier goes where its name landed).
class tCopyFieldDialog : public tListSelectionDialog {
 public:
  static constexpr int32_t kClassId = 200070049;
  static constexpr uint16_t kHelpTopic = 1180;
  // The copy mode: kAsKey when "Copy as PK" is ticked plus kDeleteAfter when "Delete After Copy" is.
  static constexpr int32_t kAsKey = 100;
  static constexpr int32_t kDeleteAfter = 1;

  tCopyFieldDialog(tWindow* parent, tDataModel* model, int32_t sourceEntityId);
  ~tCopyFieldDialog() override;
  int32_t ClassId() const override { return kClassId; }

  // True once at least one field was copied.
  bool HasCopied() const { return copied_; }
  int32_t GetMode() const { return mode_; }

  tMultiListBox* GetFieldList() const { return fieldList_; }
  tMultiListBox* GetEntityList() const { return entityList_; }
  tCheckBox* GetDeleteBox() const { return deleteBox_; }
  tCheckBox* GetKeyBox() const { return keyBox_; }
  tPushButton* GetSelectButton(int32_t index) const { return selectButtons_[index]; }  // all, invert, none
  tPushButton* GetOk() const { return ok_; }
  const tNumList& GetEntityIds() const { return entityIds_; }
  const tNumList& GetFieldIds() const { return fieldIds_; }

  bool OnModeChange(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

 private:
  void FillLists();
  // Copies the source field into the target entity; false when the descriptors refused (nothing
  // of the copy is left then).
  bool CopyInto(int32_t fieldId, int32_t targetId, bool titleIsName);
  void DeleteCopiedFields(const tNumList& keptIds);

  tDataModel* model_;  // counted
  int32_t sourceId_;
  tNumList entityIds_{false};
  tNumList fieldIds_{false};
  int32_t mode_ = 0;
  bool copied_ = false;
  tMultiListBox* fieldList_ = nullptr;
  tMultiListBox* entityList_ = nullptr;
  tCheckBox* deleteBox_ = nullptr;
  tCheckBox* keyBox_ = nullptr;
  tPushButton* selectButtons_[3] = {};
  tPushButton* ok_ = nullptr;
};

// Runs "Copy Fields" for the entity over the main frame; true when anything was copied.
bool run_copy_field_dialog(tDataModel* model, int32_t entityId);
// The model agent's seam answered by that run (one for the program).
tCopyFieldsPrompt& copy_fields_window();
