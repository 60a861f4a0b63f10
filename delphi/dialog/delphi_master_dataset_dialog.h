#pragma once
// tDelphiMasterDatasetDialog: "Master Data Set Of <entry>", links a table or query entry of a
// data module to a master data set above it in the model's relationships. The candidates, the
// Join Key text and the link written on "&OK" come from tDelphiMasterDataset (delphi/); the
// dialog only shows them. A stored master that no candidate matches is reported and cleared
// while the dialog is built, before the user sees it.
//
// Owner: its caller, which runs it modally (run_delphi_master_dataset_dialog), reads IsCreated
// and kills it. Holds the model and the entry through tDelphiMasterDataset's counted references.

#include <cstdint>
#include <memory>

#include "gui/dialog.h"

class tDataModel;
class tDelphiMasterDataset;
class tDelphiTableDescr;
class tEdit;
class tListBox;
class tPushButton;

class tDelphiMasterDatasetDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070038;
  static constexpr uint16_t kHelpTopic = 1120;

  tDelphiMasterDatasetDialog(tWindow* parent, tDataModel* model, tDelphiTableDescr* entry);
  ~tDelphiMasterDatasetDialog() override;
  int32_t ClassId() const override { return kClassId; }

  // True when "&OK" appended a new entry for the master (the caller refreshes its lists).
  bool IsCreated() const;

  bool ShowJoinKey(tClassX* sender, int32_t value);
  bool OkClicked(tClassX* sender, int32_t value);

  // The controls and the logic, for tests.
  tListBox* GetCandidateList() const { return list_; }
  tEdit* GetJoinKeyLine() const { return joinKey_; }
  tPushButton* GetOkButton() const { return ok_; }
  tDelphiMasterDataset* GetLogic() const { return logic_.get(); }

 private:
  std::unique_ptr<tDelphiMasterDataset> logic_;
  tListBox* list_ = nullptr;  // child windows, owned by the dialog
  tEdit* joinKey_ = nullptr;
  tPushButton* ok_ = nullptr;
  bool created_ = false;
};

// Runs the dialog modally over the entry; true when the user chose a master with "&OK". created
// tells whether a new entry was appended for the master (also when the append failed).
bool run_delphi_master_dataset_dialog(tWindow* parent, tDataModel* model, tDelphiTableDescr* entry,
                                      bool& created);
