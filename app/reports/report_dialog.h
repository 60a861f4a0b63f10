#pragma once
// tCrystalReportDialog: "Reports", the list of the model report's named configurations ("<NAME>.CRP"
// in the data folder) with New, Edit, Copy and Delete, and the print, preview, margins and page
// set-up of the selected one. report_preview_closed and the preview registry keep the previews it
// starts: they outlive the dialog and are closed when their window closes or their model closes.
//
// Owner: its runner (the main frame's Model Report command), for one modal run. It holds the model
// and its model report by counted reference. Invariant: the model report has a configuration file
// exactly while a row of the list is selected, so nothing is written with an empty list.

#include <cstdint>
#include <functional>

#include "app/reports/report_data.h"
#include "app/reports/report_dialog_host.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/dialog.h"
#include "reports/engine/report_jobs.h"

class tCrystalModelReport;
class tCrystalReport;
class tDataModel;
class tListBox;
class tPushButton;

// The engine's callback of a preview the dialog started (user: the preview's record). For the
// preview-closed event it takes the job off its model's list and closes it, once; true always.
bool report_preview_closed(int16_t event, int32_t value, void* record);
// Registers an open preview job of the model: the model lists it, the callback is installed. The
// model closes the job if it closes first (the closer is installed on first use).
void register_report_preview(tDataModel& model, tCrystalReport& report, tReportJob job);
// The preview jobs registered and not yet closed, over every model.
int32_t open_report_preview_count();

class tCrystalReportDialog : public tDialog, public tReportDialogHost {
 public:
  static constexpr int32_t kClassId = 200070040;
  static constexpr uint16_t kHelpTopic = 420;
  static constexpr int32_t kNameLimit = 80;
  // The report a folder without any named report offers, ready to run.
  static constexpr const char* kFirstReportName = "MODEL REPORT";

  // pageSetup runs the main frame's page set-up (the dialog's library is below the main frame).
  tCrystalReportDialog(tWindow* parent, tDataModel* model, std::function<void()> pageSetup = {});
  ~tCrystalReportDialog() override;
  int32_t ClassId() const override { return kClassId; }

  // tReportDialogHost
  tCrystalModelReport& ModelReport() override { return *report_; }
  tNumList& RowTopics() override { return rowTopics_; }
  bool IsReportNameTaken(const tStr& name) override;
  tString ConfigFolder() override;

  void LoadSelectedReport();
  bool ReportFileExists(const tStr& name);
  void PrepareReportData();

  bool OnPrint(tClassX*, int32_t);
  bool OnPreview(tClassX*, int32_t);
  using tDialog::OnClose;
  bool OnClose(tClassX*, int32_t);
  bool OnNew(tClassX*, int32_t);
  bool OnEdit(tClassX*, int32_t);
  bool OnCopy(tClassX*, int32_t);
  bool OnDelete(tClassX*, int32_t);
  bool OnMargins(tClassX*, int32_t);
  bool OnSetup(tClassX*, int32_t);
  bool OnSelectionChanged(tClassX*, int32_t);

  tListBox* GetList() const { return list_; }
  bool IsEngineOpen() const { return engineOpen_ != 0; }
  const tReportPreparedLists& PreparedLists() const { return prepared_; }

  // A report name as typed: without blanks around it, upper-cased; false (with "Invalid Name") for
  // one that is empty or cannot be one file name (separators, dots, control characters).
  static bool CheckReportName(tString& name);

 private:
  // Asks for a name until one passes or the user cancels; taken says when one is in use.
  bool AskName(const std::function<bool(const tString&)>& taken, tString& name);
  bool ListHolds(const tStr& name);
  void SaveIfChanged();
  void AppendAndSelect(const tStr& name);
  void OfferModelReport();

  tRef<tDataModel> model_;
  uint8_t engineOpen_ = 0;
  tRef<tCrystalModelReport> report_;
  tNumList rowTopics_;
  tReportPreparedLists prepared_;
  std::function<void()> pageSetup_;
  tString typedName_;         // the name typed last, offered again by the next question
  tListBox* list_ = nullptr;  // a child of the "Report" group
};
