#pragma once
// The report engine's job API: the engine is opened once per run, report definition files are
// opened as print jobs with 16-bit handles, and each job can have its tables moved, its selection
// formula replaced, its sections shown or hidden, its subreports opened as jobs of their own, its
// printer and margins chosen, and be started into a preview window or onto a printer. Headless:
// the pages a started job lays out go to a tReportPageSink, which the render layer implements
// (preview window, printer) and tests answer.
//
// Owner: tPrintJobEngine has one program-wide instance (report_engine()); tests make their own.
// Invariants: a job handle is never 0 and names at most one open job; the error text of job 0 is
// the text of the last job that could not be opened; no call throws.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/engine/page_model.h"
#include "reports/engine/report_definition.h"

using tReportJob = std::uint16_t;  // 0: no job

// The printer a job prints on. Orientation 0 keeps the definition's own page set-up.
struct tReportPrinterChoice {
  std::string Driver;
  std::string Device;
  std::string Port;
  int Orientation = 0;  // 0 the definition's, 1 portrait, 2 landscape
  // Printing to a file: the PDF file the pages are written to instead of the printer; empty: print.
  std::string OutputFile;
};

// A job's margins in twips: left, right, top, bottom. kKeepMargin keeps the file's own margin.
inline constexpr std::int16_t kKeepMargin = -32768;

// What the preview window is asked for.
struct tReportPreviewRequest {
  std::string Title;
  std::uint16_t WindowControls = 0;  // bit i: control i of the window on (bits 0..11)
  tReportPrinterChoice Printer;      // where the window's Print goes; Device empty: the default
  tPaperSize Paper = tPaperSize::A4;
  tPaperOrientation Orientation = tPaperOrientation::Portrait;
};

// What a print is asked for.
struct tReportPrintRequest {
  std::string Title;
  tReportPrinterChoice Printer;  // Device empty: the default printer
  tPaperSize Paper = tPaperSize::A4;
  tPaperOrientation Orientation = tPaperOrientation::Portrait;
};

// Where started jobs' pages go. Implemented by the render layer and by tests.
class tReportPageSink {
 public:
  virtual ~tReportPageSink() = default;
  // Shows the pages in a non-modal window that belongs to `job`. The window calls `closed` once,
  // on the GUI thread, after it is gone (also when ClosePreview closed it). false with an error
  // text when no window could be made.
  virtual bool ShowPreview(tReportJob job, const tReportPreviewRequest& request,
                           const std::vector<tReportPage>& pages, std::function<void()> closed,
                           std::string& error) = 0;
  virtual bool HasPreview(tReportJob job) const = 0;
  virtual void ClosePreview(tReportJob job) = 0;
  // Brings the job's preview window in front of the program's other windows.
  virtual void RaisePreview(tReportJob /*job*/) {}
  // Prints the pages; false with an error text when they could not be printed.
  virtual bool Print(const tReportPrintRequest& request, const std::vector<tReportPage>& pages,
                     std::string& error) = 0;
};

// Lays a definition out into pages. `folder` is the folder of the definition file (tables with an
// empty location are read there). false with an error text.
using tReportLayoutFunction =
    std::function<bool(const tReportDefinition& definition, const std::string& folder,
                       std::vector<tReportPage>& pages, std::string& error)>;

// The event callback of a job: event code, event value, user pointer; returns true.
using tReportEventCallback = bool (*)(std::int16_t event, std::int32_t value, void* user);
inline constexpr std::int16_t kReportEventPreviewClosed = 1;

class tPrintJobEngine {
 public:
  static constexpr std::size_t kMaxLocationChars = 255;
  static constexpr std::int16_t kVersionWord = 0x0800;  // major version 8

  tPrintJobEngine();
  ~tPrintJobEngine();
  tPrintJobEngine(const tPrintJobEngine&) = delete;
  tPrintJobEngine& operator=(const tPrintJobEngine&) = delete;

  // The engine as a whole. OpenEngine gives a non-zero handle; CloseEngine closes every job.
  std::intptr_t OpenEngine();
  void CloseEngine();
  bool IsOpen() const { return open_; }
  // The version word (major version × 256 + minor), read through the version source.
  std::int16_t VersionWord(std::int16_t request) const;
  // Stands in for the loaded engine's version (tests); null restores our own.
  void SetVersionSource(std::function<std::int16_t()> source);

  // Where pages go and how they are laid out (the page layout by default).
  void SetPageSink(tReportPageSink* sink) { sink_ = sink; }
  tReportPageSink* PageSink() const { return sink_; }
  void SetLayoutFunction(tReportLayoutFunction layout);

  // Jobs. OpenJob reads the definition file; on failure 0, and ErrorText(0) says why.
  tReportJob OpenJob(const std::string& definitionPath);
  bool CloseJob(tReportJob job);  // also a subreport job
  bool IsJob(tReportJob job) const;
  void PrepareJob(tReportJob job);  // called once on a new job; resets its output choice
  // The error of the job's last failed call (0 and "" when none failed); job 0: of the last
  // OpenJob, or of a call on a job that does not exist.
  std::int16_t ErrorCode(tReportJob job) const;
  std::string ErrorText(tReportJob job) const;

  // Tables: the location is the full path of the table's data file.
  std::int16_t TableCount(tReportJob job) const;
  bool GetTableLocation(tReportJob job, int index, std::string& location) const;
  // Refused, with an error text, when longer than kMaxLocationChars or without a file name.
  bool SetTableLocation(tReportJob job, int index, const std::string& location);

  // Formulas: parsed when set; a formula that does not parse is refused with an error text.
  bool GetSelectionFormula(tReportJob job, std::string& text) const;
  bool SetSelectionFormula(tReportJob job, const std::string& text);
  // A second formula kept with the job (the model report gives it the selection's text); the
  // layout reads only the selection formula.
  bool SetSecondFormula(tReportJob job, const std::string& text);

  // Sections by index (file order) and by code.
  std::int16_t SectionCount(tReportJob job) const;
  std::uint16_t SectionCode(tReportJob job, int index) const;  // 0 when out of range
  bool SetSectionVisible(tReportJob job, std::uint16_t code, bool visible);

  // Subreports: per section, a 32-bit handle each; opened by name as jobs of their own.
  int SubreportCount(tReportJob job, std::uint16_t code) const;
  std::int32_t SubreportHandle(tReportJob job, std::uint16_t code, int index) const;  // 0: none
  bool GetSubreportName(tReportJob job, std::int32_t handle, std::string& name) const;
  tReportJob OpenSubreport(tReportJob job, const std::string& name);  // 0 when it has none
  // Closes a subreport job; its changes (and its last error) stay with the job it was opened
  // from, for its layout.
  bool CloseSubreport(tReportJob subreport);

  // Printer and margins.
  bool SelectPrinter(tReportJob job, const tReportPrinterChoice& printer);
  bool GetMargins(tReportJob job, std::int16_t (&margins)[4]) const;
  bool SetMargins(tReportJob job, std::int16_t left, std::int16_t right, std::int16_t top,
                  std::int16_t bottom);

  // Output and start.
  bool SetReportTitle(tReportJob job, const std::string& title);
  bool OutputToPreview(tReportJob job, const std::string& title);
  bool SetPreviewWindowControls(tReportJob job, std::uint16_t controls);
  bool OutputToPrinter(tReportJob job);
  bool SetPrinterPrompt(tReportJob job, bool prompt);
  bool HasPreviewWindow(tReportJob job) const;
  void ClosePreviewWindow(tReportJob job);
  void RaisePreviewWindow(tReportJob job);
  // Lays the job out and hands the pages to the sink (preview or printer, as chosen).
  bool Start(tReportJob job);

  // Events: only the preview-closed event exists; it reaches the callback once, after the window
  // is gone, and never after the job was closed.
  bool SetEventSwitches(tReportJob job, bool previewClosed);
  bool SetEventCallback(tReportJob job, tReportEventCallback callback, void* user);

  // The effective definition of a job after its changes (tests, diagnostics); null when none.
  const tReportDefinition* Definition(tReportJob job) const;

 private:
  struct tJob;
  tJob* Find(tReportJob job) const;
  tReportJob NewHandle() const;
  bool Fail(tReportJob job, std::int16_t code, const std::string& text) const;

  bool open_ = false;
  std::shared_ptr<int> alive_;  // preview-closed deliveries check it: the engine may be gone
  std::uint64_t serial_ = 0;
  std::function<std::int16_t()> versionSource_;
  tReportLayoutFunction layout_;
  tReportPageSink* sink_ = nullptr;  // not owned
  std::map<tReportJob, std::unique_ptr<tJob>> jobs_;
  mutable tReportJob lastHandle_ = 0;
  mutable std::string openError_;  // ErrorText(0)
  mutable std::int16_t openErrorCode_ = 0;
};

// The program's one engine.
tPrintJobEngine& report_engine();
