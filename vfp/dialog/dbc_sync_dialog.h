#pragma once
// tDbcSyncDialog ("Synchronize Databases with Model"): the differences the container builder's
// check left in PDISCREP and CDISCREP of the model's work folder, one row per object not the same
// in its container, with the action chosen for it (written back into PDISCREP at once, where the
// builder's update run reads it); the differing attributes of the focused row; the model's and the
// container's value of the selected attribute; and the commands over the whole result (import
// runs and Synchronize, compare, report, error log, check again).
//
// Owner: the agent's container synchronisation, through run_dbc_sync_dialog: built for one check
// result, run modally, read (its result and IsCheckAgain) and destroyed. The dialog holds both
// discrepancy tables open from construction to destruction, except while an import run of the
// builder or the report needs them closed. The model is counted from construction to destruction.
// Invariants: rowRecords_[r-1] is the PDISCREP record of discrepancy row r and
// attributeRecords_[r-1] the CDISCREP record of attribute row r; the text of a discrepancy row is
// always dbc_row_text of its record as last written.

#include <cstdint>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/dialog.h"
#include "platform/win32/base/win_types.h"
#include "reports/engine/report_jobs.h"
#include "vfp/dbc_discrepancy_rows.h"

class tDataModel;
class tDbcSyncListBox;
class tEditLine;
class tErd;
class tGroupBox;
class tHeaderList;
class tListBox;
class tPushButton;
class tRadioButton;
class tTableDescr;

class tDbcSyncDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070058;
  static constexpr uint16_t kHelpTopic = 1300;
  // The columns of the discrepancy list and of the attribute list, in average characters.
  static constexpr int32_t kDiscrepancyColumns[] = {10, 25, 13, 20};
  static constexpr int32_t kAttributeColumns[] = {10, 38, 20};

  // The changed-tables list is the one the dictionary's CloseTables gave around the check run; the
  // import runs reopen the tables with it.
  tDbcSyncDialog(tWindow* parent, tDataModel* model, tErd* diagram, const tNumList& changedTables);
  ~tDbcSyncDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // True when the dialog was ended by "Check Again".
  bool IsCheckAgain() const { return checkAgain_; }

  // The colour in which the list draws an action text (the user's action colours; Import dark
  // red; any other text black).
  COLORREF GetActionColor(const tStr& actionText) const;

  // The rows (built at construction and after every action choice).
  void FillDiscrepancies();
  tString GetRowText(int32_t pdiscrepRecord);
  void FillAttributes(int32_t pdiscrepRecord);

  // Handlers.
  bool DiscrepancySelected(tClassX* = nullptr, int32_t = 0);
  bool ActionClicked(tClassX* sender = nullptr, int32_t action = 0);
  bool AttributeSelected(tClassX* = nullptr, int32_t = 0);
  bool SynchronizeClicked(tClassX* = nullptr, int32_t = 0);
  bool CompareClicked(tClassX* = nullptr, int32_t = 0);
  bool ReportClicked(tClassX* = nullptr, int32_t = 0);
  bool ErrorLogClicked(tClassX* = nullptr, int32_t = 0);
  bool CheckAgainClicked(tClassX* = nullptr, int32_t = 0);
  bool CloseClicked(tClassX* = nullptr, int32_t = 0);

  // What the tests look at.
  tDbcSyncListBox* GetDiscrepancyList() const { return discrepancies_; }
  tListBox* GetAttributeList() const { return attributes_; }
  tRadioButton* GetActionButton(tDbcAction action) const;
  tGroupBox* GetValueGroup() const { return valueGroup_; }
  tEditLine* GetModelValue() const { return modelValue_; }
  tEditLine* GetDatabaseValue() const { return databaseValue_; }
  tPushButton* GetCompareButton() const { return compare_; }
  tPushButton* GetSynchronizeButton() const { return synchronize_; }
  const std::vector<int32_t>& RowRecords() const { return rowRecords_; }
  const std::vector<int32_t>& AttributeRecords() const { return attributeRecords_; }
  const tString& WorkFolder() const { return workFolder_; }
  tReportJob GetReportJob() const { return reportJob_; }

 private:
  // The PDISCREP row of a record; false when it cannot be read.
  bool ReadRow(int32_t record, tDbcDiscrepancyRow& row);
  bool WriteAction(int32_t record, const tDbcDiscrepancyRow& row);
  // Sets every row "Not in Model" that would drop its object to Ignore (before the first fill).
  void DefaultActions();
  // The discrepancy row's record (row 1-based); 0 outside.
  int32_t RecordOfRow(int32_t row) const;
  void FitValueCaption(const tString& caption);

  tDataModel* model_ = nullptr;  // counted
  tErd* diagram_ = nullptr;      // not counted: the model's diagram document, or none
  tNumList changedTables_;       // the caller's list, for the import runs' reopen
  tString workFolder_;           // with a trailing backslash
  tRef<tTableDescr> pdiscrep_;   // open on PDISCREP with its production index, tag NAME
  tRef<tTableDescr> cdiscrep_;   // open on CDISCREP with its production index, tag NAME
  std::vector<int32_t> rowRecords_;
  std::vector<int32_t> attributeRecords_;
  bool checkAgain_ = false;
  tReportJob reportJob_ = 0;  // the open report preview; 0 when none

  // Child windows, owned by the dialog (the two lists counted).
  tDbcSyncListBox* discrepancies_ = nullptr;
  tListBox* attributes_ = nullptr;
  tHeaderList* discrepancyHeader_ = nullptr;
  tHeaderList* attributeHeader_ = nullptr;
  tRadioButton* actionButtons_[5] = {};  // Create, Drop, Alter, Import, Ignore
  tGroupBox* valueGroup_ = nullptr;
  tWindow* modelLabel_ = nullptr;
  tWindow* databaseLabel_ = nullptr;
  tEditLine* modelValue_ = nullptr;
  tEditLine* databaseValue_ = nullptr;
  tPushButton* compare_ = nullptr;
  tPushButton* synchronize_ = nullptr;
};

// The container synchronisation dialog over the program's windows (parent: the main window when
// null), as the agents' seam runs it: tDbcSyncDialogs::kClosed for "&Close", kCheckAgain for
// "Check Again", kSynchronize when "Syncronize..." ended it.
int32_t run_dbc_sync_dialog(tDataModel* model, tErd* diagram, const tNumList& changedTables,
                            tWindow* parent = nullptr);
