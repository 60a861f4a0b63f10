/*
 * Runs reports through the print engine: opens the engine, opens a job for a report file, applies
 * the caller's table locations, printer and margins, then prints or previews it. These settings go
 * to the engine under the job's number, so they belong between OpenJob and Print or Preview. Print
 * closes the job itself, while a successful Preview leaves it open for close_print_job. The engine
 * hands its pages to a sink, which here sends them to preview windows or printers.
 */
#include "reports/crystal_report.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "gui/main_view.h"
#include "gui/printer.h"
#include "gui/text/res_str.h"
#include "platform/win32/common_dialogs.h"
#include "reports/render/report_output.h"
#include "reports/render/report_preview.h"

namespace {

constexpr uint32_t kWrongEngineVersion = 31966;
constexpr uint32_t kNoPagesToShow = 39975;
constexpr int kEngineMajorVersion = 8;
// The preview window's controls: the first eleven on, the twelfth off.
constexpr uint16_t kPreviewWindowControls = 0x07FF;

// 0 means that the engine is not open; only open_report_engine and close_report_engine change it.
std::intptr_t engine_handle = 0;

// The engine's pages on the screen and on paper: a preview window per job, printing through the
// machine's printers.
class tReportWindowSink : public tReportPageSink {
 public:
  bool ShowPreview(tReportJob job, const tReportPreviewRequest& request, const tReportPages& pages,
                   std::function<void()> closed, std::string& error) override {
    tReportPreviewOptions options;
    options.Setup = {request.Paper, request.Orientation, request.Title};
    options.PrinterName = request.Printer.Device;
    options.OutputFile = request.Printer.OutputFile;
    options.Closed = std::move(closed);
    // The window is kept by id and not by pointer, so one that has been closed meanwhile is simply
    // not found when it is looked up later.
    const int id = OpenReportPreview(pages, std::move(options));
    if (id == 0) {
      error = tResStr(tResID(kNoPagesToShow)).Str();
      return false;
    }
    windows_[job] = id;
    return true;
  }
  bool HasPreview(tReportJob job) const override {
    const auto it = windows_.find(job);
    return it != windows_.end() && FindReportPreview(it->second) != nullptr;
  }
  void ClosePreview(tReportJob job) override {
    const auto it = windows_.find(job);
    if (it == windows_.end()) return;
    CloseReportPreview(it->second);
    windows_.erase(it);
  }
  void RaisePreview(tReportJob job) override {
    const auto it = windows_.find(job);
    if (it == windows_.end()) return;
    if (tReportPreview* preview = FindReportPreview(it->second)) {
      preview->raise();
      preview->activateWindow();
    }
  }
  bool Print(const tReportPrintRequest& request, const tReportPages& pages, std::string& error) override {
    // A printer with an output file prints into that file, as vector PDF.
    error = SendReportPages(pages, {request.Paper, request.Orientation, request.Title},
                            {request.Printer.Device, request.Printer.OutputFile});
    return error.empty();
  }

 private:
  std::map<tReportJob, int> windows_;  // the preview window (by its id) a job's start opened
};

void ShowWarningText(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

std::string FileNameOf(const std::string& path) {
  std::size_t start = path.size();
  while (start > 0 && !IsSeparator(path[start - 1])) --start;
  return path.substr(start);
}

// Cuts at the last dot, or keeps the whole text when there is none: items.dbf gives ITEMS. The
// cast to unsigned char matters because toupper is undefined for negative char values.
std::string UpperStem(const std::string& file) {
  std::string stem = file.substr(0, file.rfind('.'));
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return stem;
}

}  // namespace

int report_engine_version() {
  // The major version is the high byte of the word: 0x0800 is 2048, and 2048 / 256 is 8.
  return static_cast<int16_t>(report_engine().VersionWord(200)) / 256;
}

// A repeated call answers true at once. After a refused version the handle stays 0, so a later
// call checks again.
bool open_report_engine() {
  if (engine_handle != 0) return true;
  const int version = report_engine_version();
  if (version != kEngineMajorVersion) {
    tString text;
    format_res_string(text, kWrongEngineVersion, version);
    ShowWarningText(text);
    return false;
  }
  // Static, because the engine still holds the pointer after this call; a sink that was set before
  // is left in place.
  static tReportWindowSink windows;
  if (report_engine().PageSink() == nullptr) report_engine().SetPageSink(&windows);
  engine_handle = report_engine().OpenEngine();
  return engine_handle != 0;
}

void close_report_engine() {
  if (engine_handle != 0) report_engine().CloseEngine();
  engine_handle = 0;
}

// The preview window goes first, while its job is still open. The answer is true whatever CloseJob
// returns.
bool close_print_job(tReportJob job) {
  if (report_engine().HasPreviewWindow(job)) report_engine().ClosePreviewWindow(job);
  report_engine().CloseJob(job);
  return true;
}

tCrystalReport::tCrystalReport(const tStr& reportFile) : reportFile_(reportFile) {}

tCrystalReport::~tCrystalReport() = default;

void tCrystalReport::Warn(tReportJob job, bool showErrors) {
  if (showErrors) ShowWarningText(GetErrorText(job));
}

tReportJob tCrystalReport::OpenJob(bool showErrors) {
  const tReportJob job = report_engine().OpenJob(reportFile_.Str());
  if (job == 0) {
    Warn(0, showErrors);
    return 0;
  }
  report_engine().PrepareJob(job);
  return job;
}

bool tCrystalReport::CloseJob(tReportJob job) {
  return report_engine().CloseJob(job);
}

// Uses the job up: it is closed on each path, started or not, so the caller must not use its
// number afterwards.
bool tCrystalReport::Print(tReportJob job, bool showErrors) {
  tPrintJobEngine& engine = report_engine();
  if (!engine.OutputToPrinter(job) || !engine.SetPrinterPrompt(job, false)) {
    // Said, not only returned: no caller reports a refused printer itself.
    Warn(job, showErrors);
    engine.CloseJob(job);
    return false;
  }
  if (!title_.IsEmpty()) engine.SetReportTitle(job, title_.Str());
  const bool started = engine.Start(job);
  // The error text is read from the job, so this has to come before CloseJob.
  if (!started) Warn(job, showErrors);
  engine.CloseJob(job);
  return started;
}

// On success the same job comes back still open, and closing it is left to the caller; on failure
// it is closed here and 0 is returned.
tReportJob tCrystalReport::Preview(tReportJob job, bool showErrors) {
  tPrintJobEngine& engine = report_engine();
  if (!engine.OutputToPreview(job, title_.Str())) {
    Warn(job, showErrors);
    close_print_job(job);
    return 0;
  }
  engine.SetPreviewWindowControls(job, kPreviewWindowControls);
  if (!title_.IsEmpty()) engine.SetReportTitle(job, title_.Str());
  if (engine.Start(job)) return job;
  Warn(job, showErrors);
  close_print_job(job);
  return 0;
}

tString tCrystalReport::GetTitle() const {
  return title_;
}

void tCrystalReport::SetTitle(const tStr& title) {
  title_ = title;
}

// Moves the matching tables to folder while keeping their own file names. With folder D:\new and
// table items, C:\old\Items.dbf becomes D:\new/Items.dbf. True means that no change was refused,
// also when no table matched.
bool tCrystalReport::SetTableLocation(tReportJob job, const tStr& folder, const tStr& tableName) {
  tPrintJobEngine& engine = report_engine();
  const int16_t count = engine.TableCount(job);
  // The added dot protects a name that holds one: my.table would be cut to MY, but with the dot it
  // gives MY.TABLE. An empty name gives an empty stem, which lets every table through the test
  // below.
  const std::string name = UpperStem(std::string(tableName.Str()) + ".");
  std::string prefix = folder.Str();
  if (!prefix.empty() && !IsSeparator(prefix.back())) prefix += '/';
  bool allSet = true;
  for (int16_t index = 0; index < count; ++index) {
    std::string location;
    if (!engine.GetTableLocation(job, index, location)) continue;
    const std::string file = FileNameOf(location);
    if (!name.empty() && UpperStem(file) != name) continue;
    // A location the engine refuses keeps the table where it was; the job's error text says why.
    if (!engine.SetTableLocation(job, index, prefix + file)) allSet = false;
  }
  return allSet;
}

// Covers the subreports only; the main report's tables need their own SetTableLocation call. A
// refusal does not stop the remaining subreports.
bool tCrystalReport::SetSubreportTableLocation(tReportJob job, const tStr& folder, const tStr& tableName) {
  bool allSet = true;
  const int16_t sections = report_engine().SectionCount(job);
  for (int16_t s = 0; s < sections; ++s) {
    ForEachSubreport(job, report_engine().SectionCode(job, s), [&](tReportJob sub) {
      if (!SetTableLocation(sub, folder, tableName)) allSet = false;
    });
  }
  return allSet;
}

// A subreport's job is open only while action runs, so action must not keep its number. One whose
// name cannot be read or that does not open is passed over.
void tCrystalReport::ForEachSubreport(tReportJob job, uint16_t sectionCode,
                                      const std::function<void(tReportJob)>& action) {
  tPrintJobEngine& engine = report_engine();
  const int subreports = engine.SubreportCount(job, sectionCode);
  for (int i = 0; i < subreports; ++i) {
    std::string name;
    if (!engine.GetSubreportName(job, engine.SubreportHandle(job, sectionCode, i), name)) continue;
    const tReportJob sub = engine.OpenSubreport(job, name);
    if (sub == 0) continue;
    action(sub);
    engine.CloseSubreport(sub);
  }
}

bool tCrystalReport::SetNthTableLocation(tReportJob job, int16_t index, const tStr& location) {
  return report_engine().SetTableLocation(job, index, location.Str());
}

void tCrystalReport::SelectPrinter(tReportJob job, tPrinter* printer, int16_t orientation) {
  if (printer == nullptr) return;
  tReportPrinterChoice choice;
  choice.Device = printer->GetDeviceName().Str();
  choice.Port = printer->GetPort().Str();
  choice.OutputFile = printer->GetOutputFile().Str();
  static_assert(sizeof(deviceMode_) == sizeof(DEVMODEA));
  // The orientation changes only when the printer's mode could be read and a positive value was
  // asked for. The mode is edited in a real DEVMODEA and copied back, and the size check above
  // keeps both copies within bounds.
  if (printer->GetDevMode(deviceMode_) && orientation > 0) {
    DEVMODEA mode;
    std::memcpy(&mode, deviceMode_, sizeof(mode));
    mode.dmOrientation = orientation;
    std::memcpy(deviceMode_, &mode, sizeof(mode));
    choice.Orientation = orientation;
  }
  report_engine().SelectPrinter(job, choice);
}

void tCrystalReport::SetMargins(tReportJob job, const int16_t (&margins)[4]) {
  report_engine().SetMargins(job, margins[0], margins[1], margins[2], margins[3]);
}

tString tCrystalReport::GetErrorText(tReportJob job) {
  tPrintJobEngine& engine = report_engine();
  engine.ErrorCode(job);
  return tString(engine.ErrorText(job).c_str());
}

tString tCrystalReport::GetSelectionFormula(tReportJob job) {
  std::string text;
  report_engine().GetSelectionFormula(job, text);
  return tString(text.c_str());
}

bool tCrystalReport::SetSelectionFormula(tReportJob job, const tStr& text) {
  return report_engine().SetSelectionFormula(job, text.Str());
}

void tCrystalReport::ShowSection(tReportJob job, uint16_t sectionCode, bool visible) {
  if (job == 0 || sectionCode == 0) return;
  report_engine().SetSectionVisible(job, sectionCode, visible);
}

// The answer is the number of sections gone through, including one with code 0, which ShowSection
// passes over.
int16_t tCrystalReport::ShowAllSections(tReportJob job, bool visible) {
  const int16_t count = report_engine().SectionCount(job);
  for (int16_t index = 0; index < count; ++index)
    ShowSection(job, report_engine().SectionCode(job, index), visible);
  return count;
}

// callback and user are handed on unchanged, so what user points to has to live as long as events
// can arrive.
void tCrystalReport::SetCloseCallback(tReportJob job, tReportEventCallback callback, void* user) {
  report_engine().SetEventSwitches(job, true);
  report_engine().SetEventCallback(job, callback, user);
}
