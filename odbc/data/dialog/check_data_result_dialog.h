#pragma once
// tCheckDataResultDialog ("Integrity Check Results"): the problems a data-integrity check run
// found, one line each (constraint, entity, object, count) sorted by the line's text, and the
// ways to look at one: its description, its offending rows in a data window ("Edit Data..."),
// the check's report. "Refresh" runs the check again in place; "Check Again..." ends the dialog
// so that the options can be changed first. "Show Titles" switches the entity and object
// columns between names and titles (the model's CHK_TITLE) and keeps the selected problem.
//
// Owner: the data check command, for one run of it; run modally as often as the user checks
// again. Holds the model counted from construction to destruction. The run's windows side
// (tCheckDataHost) is this dialog: its questions go through the main view, the connection step
// and the data window through the model's agent.
// Invariants: every line's item data is the 1-based number of its problem in problems_; the
// titles mode is the "Show Titles" box's state after each of its handlers.

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "gui/dialog.h"
#include "odbc/data/check_data_items.h"
#include "odbc/data/check_data_run.h"

class tCheckBox;
class tDataModel;
class tHeaderList;
class tListBox;
class tPushButton;

class tCheckDataResultDialog : public tDialog, public tCheckDataHost {
 public:
  static constexpr int32_t kClassId = 200070085;
  static constexpr uint16_t kHelpTopic = 2160;
  static constexpr int32_t kCheckAgain = 2;

  tCheckDataResultDialog(tWindow* parent, tDataModel* model);
  ~tCheckDataResultDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // Runs the check; true when problems are listed afterwards.
  bool RunCheck();

  // Handlers.
  bool OnSelect(tClassX*, int32_t);
  bool OnDescribe(tClassX*, int32_t);
  bool OnEditData(tClassX*, int32_t);
  bool OnCheckAgain(tClassX*, int32_t);
  bool OnReport(tClassX*, int32_t);
  bool OnRefresh(tClassX*, int32_t);
  bool OnShowTitles(tClassX*, int32_t);
  bool OnCloseButton(tClassX*, int32_t);

  // The run's windows side.
  bool ConnectOdbc() override;
  void Repaint() override;
  void RedrawActive() override;
  tTclObj* GetTclObj() override;
  void ShowInfo(const tStr& text) override;
  bool AskYesNo(const tStr& text) override;
  void OpenReport(const tStr& reportFile) override;
  void BrowseCheckData(const tStr& statement, tEntityDescr* entity, const tStr& caption,
                       const tNumList* relations, const tStr& description, const tStr& markedColumns,
                       const tStr& layoutFile) override;

  // What the tests look at.
  const tCheckDataItems& GetProblems() const { return problems_; }
  // The problem number of a 1-based list position (0 when there is no such line).
  int32_t ProblemAt(int32_t position);
  bool IsTitlesMode() const { return titles_; }
  tCheckDataRun& GetRun() { return *run_; }
  tListBox* GetList() const { return list_; }
  tHeaderList* GetHeaderList() const { return header_; }
  tPushButton* GetDescribeButton() const { return describe_; }
  tPushButton* GetEditDataButton() const { return editData_; }
  tPushButton* GetCheckAgainButton() const { return checkAgain_; }
  tPushButton* GetReportButton() const { return report_; }
  tPushButton* GetRefreshButton() const { return refresh_; }
  tCheckBox* GetShowTitlesBox() const { return showTitles_; }
  tPushButton* GetCloseButton() const { return close_; }
  tPushButton* GetHelpButton() const { return help_; }

 private:
  void FillList();
  void UpdateButtons();
  int32_t SelectedProblem();  // 0 without a selected line
  void SelectProblem(int32_t number);

  tDataModel* model_;  // counted
  tCheckDataItems problems_;
  std::unique_ptr<tCheckDataRun> run_;
  bool titles_ = false;
  tListBox* list_ = nullptr;  // counted
  // Child windows, owned by the dialog.
  tHeaderList* header_ = nullptr;
  tPushButton* describe_ = nullptr;
  tPushButton* editData_ = nullptr;
  tPushButton* checkAgain_ = nullptr;
  tPushButton* report_ = nullptr;
  tPushButton* refresh_ = nullptr;
  tCheckBox* showTitles_ = nullptr;
  tPushButton* close_ = nullptr;
  tPushButton* help_ = nullptr;
};
