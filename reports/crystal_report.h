#pragma once
// The report class: one report definition file, over which print jobs are opened, previewed,
// printed and closed, with the helpers that move a job's tables, read and set its selection
// formula, show or hide its sections, choose its printer and margins and install the callback for
// the end of a preview. Errors of the engine are shown in the main view's warning box when the
// caller asks. The engine itself is reports/engine/report_jobs.h.
//
// Owner: one report command, or the reports dialog for the model report. A tCrystalReport owns no
// job: every job it opens is closed by Print, a failing Preview, CloseJob or close_print_job.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "reports/engine/report_jobs.h"

class tPrinter;

// Opens the engine once, after checking its major version (a wrong one is reported with a warning
// and the engine stays closed, so the next call checks again). Later calls report whether it is
// open.
bool open_report_engine();
void close_report_engine();
int report_engine_version();
// Closes the job's preview window when it has one, then the job. Always true.
bool close_print_job(tReportJob job);

class tCrystalReport : public tClassX {
 public:
  static constexpr int32_t kClassId = 200030061;

  explicit tCrystalReport(const tStr& reportFile);
  ~tCrystalReport() override;
  int32_t ClassId() const override { return kClassId; }

  // Prints the job and closes it in every case; true when it was started.
  virtual bool Print(tReportJob job, bool showErrors);
  // Opens the job's preview window and starts it; the job, which stays open, or 0 (then closed).
  virtual tReportJob Preview(tReportJob job, bool showErrors);
  virtual tReportJob OpenJob(bool showErrors);
  virtual bool CloseJob(tReportJob job);
  virtual tString GetTitle() const;
  virtual void SetTitle(const tStr& title);

  const tString& GetReportFile() const { return reportFile_; }

  // Moves the tables whose data file is named `tableName` (any case, without folder and
  // extension; empty: every table) into `folder`; each keeps its file name. A location that would
  // be longer than the engine takes is not set (the job's error text says why); false then.
  bool SetTableLocation(tReportJob job, const tStr& folder, const tStr& tableName);
  // The same for every subreport placed in the job's sections.
  bool SetSubreportTableLocation(tReportJob job, const tStr& folder, const tStr& tableName);
  // Opens each subreport placed in the section as a job of its own, hands it to `action` and
  // closes it again (its changes stay with `job`).
  void ForEachSubreport(tReportJob job, uint16_t sectionCode, const std::function<void(tReportJob)>& action);
  bool SetNthTableLocation(tReportJob job, int16_t index, const tStr& location);
  // Nothing when `printer` is null. Orientation > 0 (1 portrait, 2 landscape) is used only when
  // the printer has a device mode.
  void SelectPrinter(tReportJob job, tPrinter* printer, int16_t orientation);
  // Left, right, top, bottom in twips; -32768 keeps the file's own.
  void SetMargins(tReportJob job, const int16_t (&margins)[4]);
  tString GetErrorText(tReportJob job);
  tString GetSelectionFormula(tReportJob job);
  bool SetSelectionFormula(tReportJob job, const tStr& text);
  // Nothing when the job or the code is 0.
  void ShowSection(tReportJob job, uint16_t sectionCode, bool visible);
  // Every section of the job; the number of sections.
  int16_t ShowAllSections(tReportJob job, bool visible);
  // Only the preview-closed event is switched on.
  void SetCloseCallback(tReportJob job, tReportEventCallback callback, void* user);

 private:
  void Warn(tReportJob job, bool showErrors);

  tString title_;
  tString reportFile_;
  unsigned char deviceMode_[156] = {};
};
