#pragma once
// tModelOpenDialog: the model list through which the user picks a catalogued model to open
// (mode 0, "Open Data Model") or to delete (mode 1, "Delete Data Model"), with the selected
// model's description, its integrity check, and (open mode) adding a model folder to the
// catalog.

#include <cstdint>

#include "app/dialogs/model_dialog_kit.h"

class tEditLine;
class tHeaderList;
class tListBox;
class tPushButton;

// Owner: its maker, which reads the selection after an accepted run and then destroys it.
class tModelOpenDialog : public tModelDialog {
 public:
  static constexpr int32_t kClassId = 200070003;
  static constexpr int32_t kOpen = 0;
  static constexpr int32_t kDelete = 1;

  tModelOpenDialog(tWindow* parent, int32_t mode);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The model name of the selected line, empty when none is selected.
  tTmpStr GetSelectedModel();
  // The text before the first tab, trimmed; the whole line trimmed without a tab.
  static tTmpStr ModelNameOf(const tStr& line);

  tListBox* GetList() const { return list_; }
  tEditLine* GetLocationField() const { return location_; }
  tPushButton* GetChooseButton() const { return choose_; }
  tPushButton* GetDescriptionButton() const { return description_; }
  tPushButton* GetAddButton() const { return add_; }
  tPushButton* GetCheckButton() const { return check_; }

  bool OnSelect(tClassX*, int32_t);
  bool OnListDoubleClick(tClassX*, int32_t);
  bool OnDescription(tClassX*, int32_t);
  bool OnAddToCatalog(tClassX*, int32_t);
  bool OnCheckIntegrity(tClassX*, int32_t);

 private:
  void FillList();
  void UpdateButtons();
  void SelectLine(int32_t position);

  int32_t mode_;
  tListBox* list_ = nullptr;  // counted
  tHeaderList* header_ = nullptr;
  tEditLine* location_ = nullptr;  // not counted: children
  tPushButton* choose_ = nullptr;
  tPushButton* description_ = nullptr;
  tPushButton* add_ = nullptr;
  tPushButton* check_ = nullptr;
};

// Whether another copy of the program holds the model folder's lock.
bool is_model_held_elsewhere(const tStr& modelFolder);
