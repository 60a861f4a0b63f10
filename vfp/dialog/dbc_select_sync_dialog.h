#pragma once
// tDbcSelectSyncDialog ("Select Database Objects to Synchronize"): one row per database container
// of the model (the free-tables pseudo container last) with what the container check covers of
// it, changed with the radio buttons and check boxes (written into DDDBC at once; Cancel keeps
// them), the object picker of the "List" choice, and OK, which prepares the model for the check.
//
// Owner: the agent's container synchronisation through the seam's window (run modally, then
// destroyed). Holds the model by counted reference (through its selection rules); the diagram is
// read at construction and at OK, not held. Invariant: list row r shows selection_.RowText(r).

#include <cstdint>
#include <memory>

#include "foundation/class_x.h"
#include "gui/dialog.h"
#include "vfp/dbc_check_selection.h"

class tCheckBox;
class tDataModel;
class tErd;
class tHeaderList;
class tListBox;
class tPushButton;
class tRadioButton;

class tDbcSelectSyncDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070057;
  static constexpr uint16_t kHelpTopic = 1290;
  static constexpr int32_t kColumns[] = {40, 20};  // average characters

  tDbcSelectSyncDialog(tWindow* parent, tDataModel* model, tErd* diagram);
  ~tDbcSelectSyncDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  tDbcDescr* GetDbcAt(int32_t row) { return selection_->GetDbcAt(row); }
  tString GetRowText(tDbcDescr* dbc, int32_t row) { return selection_->GetRowText(dbc, row); }
  int32_t CountDiagramObjects(tDbcDescr* dbc, bool selectedOnly) {
    return selection_->CountDiagramObjects(dbc, selectedOnly);
  }

  // Handlers.
  bool DbcSelected(tClassX* = nullptr, int32_t = 0);
  void UpdateControls();
  bool CheckModeClicked(tClassX* sender = nullptr, int32_t letter = 0);
  bool StoredProceduresClicked(tClassX* = nullptr, int32_t = 0);
  bool CommentsClicked(tClassX* = nullptr, int32_t = 0);
  bool ListClicked(tClassX* = nullptr, int32_t = 0);
  bool OkClicked(tClassX* = nullptr, int32_t = 0);

  // What the tests look at.
  tDbcCheckSelection& Selection() { return *selection_; }
  tListBox* GetList() const { return list_; }
  // The radio button of a letter (A, D, S, L, N); null for another.
  tRadioButton* GetModeButton(char letter) const;
  tPushButton* GetListButton() const { return listButton_; }
  tCheckBox* GetStoredProcedures() const { return storedProcedures_; }
  tCheckBox* GetComments() const { return comments_; }

 private:
  // The 1-based selected row; 0 when none.
  int32_t SelectedRow() const;
  // Puts the row's current text in place and selects it again.
  void RewriteRow(int32_t row);

  std::unique_ptr<tDbcCheckSelection> selection_;
  tErd* diagram_ = nullptr;  // not counted: the command's diagram document, or none

  // Child windows, owned by the dialog (the list counted).
  tListBox* list_ = nullptr;
  tHeaderList* header_ = nullptr;
  tRadioButton* modeButtons_[5] = {};  // A, D, S, L, N
  tPushButton* listButton_ = nullptr;
  tCheckBox* storedProcedures_ = nullptr;
  tCheckBox* comments_ = nullptr;
};

// The boxes of the diagram's entities and logical views (none for a null diagram).
tDbcDiagramBoxes dbc_diagram_boxes(tErd* diagram);
