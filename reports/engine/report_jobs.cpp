/*
 * Keeps a table of open report jobs, each a definition read into memory plus its output choice,
 * title, printer, last error and event callback, and turns a job into printed or previewed pages.
 * Callers open the engine, open a job, adjust it through the setters, choose an output, then call
 * Start, which lays out a copy of the definition and hands the pages to the sink. Jobs are found
 * by handle on each call, and a failure is stored for ErrorCode and ErrorText instead of being
 * thrown. Subreports open as jobs of their own that point back to their parent, whose Start uses
 * their changes.
 */
#include "reports/engine/report_jobs.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "gui/text/res_str.h"
#include "reports/engine/report_layout.h"
#include "reports/engine/selection_formula.h"

namespace {

// The fixed 16-bit base matches the type the codes are stored and returned in. Zero is kept for
// "no error", which CloseSubreport relies on when it decides whether an error has to move to the
// parent.
enum tJobError : std::int16_t {
  kNoError = 0,
  kNoSuchJob = 1,
  kEngineClosed = 2,
  kCannotOpen = 3,
  kLocationTooLong = 4,
  kBadLocation = 5,
  kBadFormula = 6,
  kNoSuchSection = 7,
  kNoSuchTable = 8,
  kNoOutput = 9,
  kLayoutFailed = 10,
  kOutputFailed = 11,
  kNoSuchSubreport = 12,
  kBadMargin = 13,
  kTooManyJobs = 14,
};

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// The search runs backwards, so it stops at the last separator; base() points just past it, and
// the -1 leaves the separator out. "data/items.dbf" gives "data". A bare name and a file directly
// under the root ("/items.dbf") both give an empty string, which SetTableLocation has to tell
// apart.
std::string FolderOf(const std::string& path) {
  const auto end = std::find_if(path.rbegin(), path.rend(), IsSeparator);
  if (end == path.rend()) return std::string();
  return std::string(path.begin(), end.base() - 1);
}

// Without a separator the reverse search ends at rend(), whose base() is the beginning, so the
// whole path is the name. "data/" gives an empty name.
std::string FileNameOf(const std::string& path) {
  const auto end = std::find_if(path.rbegin(), path.rend(), IsSeparator);
  return std::string(end.base(), path.end());
}

// An empty folder adds nothing, so a bare name stays relative instead of becoming "/name". A
// folder that already ends in a separator, such as "/", gets no second one.
std::string JoinPath(const std::string& folder, const std::string& file) {
  if (folder.empty()) return file;
  if (IsSeparator(folder.back())) return folder + file;
  return folder + "/" + file;
}

// The size test comes first because std::equal would otherwise read past the end of a shorter b.
// The casts matter too: toupper is undefined for negative values, which a plain char above 127 can
// have.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The catalog's texts of the job calls' errors.
enum tJobText : std::uint32_t {
  kTextNoSuchJob = 39960,
  kTextEngineClosed = 39961,
  kTextTooManyJobs = 39962,
  kTextNoSuchTable = 39963,
  kTextLocationTooLong = 39964,
  kTextBadLocation = 39965,
  kTextBadFormula = 39966,
  kTextBadSecondFormula = 39967,
  kTextNoSuchSection = 39968,
  kTextNoSuchSubreport = 39969,
  kTextNoSubreportNamed = 39970,
  kTextBadMargin = 39971,
  kTextNoPreview = 39972,
  kTextNoPrinter = 39973,
  kTextNoOutput = 39974,
};

// A catalog text with its printf-style arguments filled in (numbers as int, texts as char*).
template <class... tArgs>
std::string JobText(std::uint32_t id, const tArgs&... args) {
  tString text;
  format_res_string(text, id, args...);
  return text.Str();
}

std::string NoSuchJobText(tReportJob job) {
  return JobText(kTextNoSuchJob, static_cast<int>(job));
}

// Subreport handles name a section (by index) and a subreport in it; both 1-based so that a
// handle is never 0.
std::int32_t SubreportHandleOf(std::size_t section, std::size_t subreport) {
  // The section goes into the upper 16 bits and the subreport into the lower: section index 2 and
  // subreport index 0 give (3 << 16) | 1 = 196609. The reader's limits of 256 sections and 64
  // subreports keep both halves in range and the result positive. GetSubreportName undoes this.
  return static_cast<std::int32_t>(((section + 1) << 16) | (subreport + 1));
}

}  // namespace

// One open job. The engine's table owns it through a unique_ptr, so a pointer from Find stays good
// while other jobs are added, until this one is erased.
struct tPrintJobEngine::tJob {
  // The working copy that the setters change; the definition file itself is not written.
  tReportDefinition Definition;
  tReportMargins FileMargins;  // the margins of the file, for kKeepMargin
  std::string Folder;          // of the definition file
  std::uint64_t Serial = 0;    // tells a reused handle from the job that had it before
  // A subreport job: the job it was opened from and its name there.
  tReportJob Parent = 0;
  // Also the key under which CloseSubreport and Start file this job's definition with the parent.
  std::string SubreportName;
  // Definitions of subreports changed through subreport jobs, by subreport name.
  std::map<std::string, tReportDefinition> Subreports;

  std::int16_t ErrorCode = kNoError;
  std::string ErrorText;

  // None makes Start refuse the job, so an output call has to come first.
  enum class tOutput { None, Preview, Printer } Output = tOutput::None;
  tReportPreviewRequest Preview;
  // Takes precedence over Preview.Title when it is not empty.
  std::string Title;
  // Printer is read only when this is set, since a default choice looks no different from a
  // selected one.
  bool HasPrinter = false;
  tReportPrinterChoice Printer;
  bool PrinterPrompt = true;
  std::string SecondFormula;

  bool PreviewClosedEvent = false;
  tReportEventCallback Callback = nullptr;
  // Handed back to Callback as it was given; the engine neither reads nor frees it.
  void* User = nullptr;
};

// The number in alive_ means nothing. What counts is its lifetime: weak pointers held by preview
// windows expire when the engine is destroyed.
tPrintJobEngine::tPrintJobEngine() : alive_(std::make_shared<int>(0)) {}

// Defined here, where tJob is a complete type, because deleting the jobs through unique_ptr needs
// that.
tPrintJobEngine::~tPrintJobEngine() = default;

// Opening twice is harmless: there is no count, so a single CloseEngine closes it.
std::intptr_t tPrintJobEngine::OpenEngine() {
  open_ = true;
  return 1;
}

// Ends all jobs without storing subreport changes anywhere. The handle and serial counters carry
// on, so a preview left from before cannot be mistaken for one of a job opened later.
void tPrintJobEngine::CloseEngine() {
  jobs_.clear();
  open_ = false;
}

// The request makes no difference to the answer. An empty source brings back kVersionWord.
std::int16_t tPrintJobEngine::VersionWord(std::int16_t /*request*/) const {
  return versionSource_ ? versionSource_() : kVersionWord;
}

void tPrintJobEngine::SetVersionSource(std::function<std::int16_t()> source) {
  versionSource_ = std::move(source);
}

// A function set here replaces LayoutReport in Start and is given the definition and folder, but
// not the title or the changed subreports. An empty function restores LayoutReport.
void tPrintJobEngine::SetLayoutFunction(tReportLayoutFunction layout) {
  layout_ = std::move(layout);
}

tPrintJobEngine::tJob* tPrintJobEngine::Find(tReportJob job) const {
  const auto it = jobs_.find(job);
  return it == jobs_.end() ? nullptr : it->second.get();
}

// Stores the error with the job, or in the engine's own slot when the handle finds none; callers
// pass 0 to reach that slot on purpose. The result is always false, so a bool call can fail with
// "return Fail(...)".
bool tPrintJobEngine::Fail(tReportJob job, std::int16_t code, const std::string& text) const {
  if (tJob* found = Find(job)) {
    found->ErrorCode = code;
    found->ErrorText = text;
  } else {
    openErrorCode_ = code;
    openError_ = text;
  }
  return false;
}

// Every call on a job starts so; a job keeps the error of its last failed call.
#define RD_JOB_OR_FAIL(found, job, result)   \
  tJob* found = Find(job);                   \
  if (found == nullptr) {                    \
    Fail(0, kNoSuchJob, NoSuchJobText(job)); \
    return result;                           \
  }

tReportJob tPrintJobEngine::NewHandle() const {
  // 16-bit handles, never 0; a handle is given again only after every other one was tried.
  for (std::uint32_t tries = 0; tries < 0xFFFF; ++tries) {
    // Counts on from the last handle instead of taking the lowest free one, so a handle just
    // closed is not given out again at once. After 0xFFFF comes 1, which skips 0, the value for
    // "no job".
    lastHandle_ = static_cast<tReportJob>(lastHandle_ == 0xFFFF ? 1 : lastHandle_ + 1);
    if (jobs_.find(lastHandle_) == jobs_.end()) return lastHandle_;
  }
  return 0;
}

// Nothing enters the table until the file is read and a handle found, so a failed open leaves no
// half-made job. Its error goes to the engine's slot, read with handle 0, and a successful open
// clears that slot.
tReportJob tPrintJobEngine::OpenJob(const std::string& definitionPath) {
  if (!open_) {
    Fail(0, kEngineClosed, JobText(kTextEngineClosed));
    return 0;
  }
  auto job = std::make_unique<tJob>();
  std::string error;
  if (!ReadReportDefinition(definitionPath, job->Definition, error)) {
    Fail(0, kCannotOpen, error);
    return 0;
  }
  const tReportJob handle = NewHandle();
  if (handle == 0) {
    Fail(0, kTooManyJobs, JobText(kTextTooManyJobs));
    return 0;
  }
  job->FileMargins = job->Definition.Margins;
  job->Folder = FolderOf(definitionPath);
  job->Serial = ++serial_;
  jobs_[handle] = std::move(job);
  openErrorCode_ = kNoError;
  openError_.clear();
  return handle;
}

// Children are found by their Parent. Top-level jobs have Parent 0, which is never a handle, so
// they cannot match. Closing a subreport job through this call drops its changes; CloseSubreport
// is the one that keeps them.
bool tPrintJobEngine::CloseJob(tReportJob job) {
  tJob* found = Find(job);
  if (found == nullptr) return Fail(0, kNoSuchJob, NoSuchJobText(job));
  // Subreport jobs opened from this one end with it.
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->second->Parent == job)
      it = jobs_.erase(it);
    else
      ++it;
  }
  jobs_.erase(job);
  return true;
}

bool tPrintJobEngine::IsJob(tReportJob job) const {
  return Find(job) != nullptr;
}

// Forgets just the destination, so Start fails with kNoOutput until an output is chosen again.
// Title, printer, margins and formulas stay.
void tPrintJobEngine::PrepareJob(tReportJob job) {
  RD_JOB_OR_FAIL(found, job, );
  found->Output = tJob::tOutput::None;
}

// Handle 0 asks for the error of the last open or of a call with an unknown handle. An unknown
// handle itself answers kNoSuchJob without storing anything.
std::int16_t tPrintJobEngine::ErrorCode(tReportJob job) const {
  if (job == 0) return openErrorCode_;
  const tJob* found = Find(job);
  return found == nullptr ? static_cast<std::int16_t>(kNoSuchJob) : found->ErrorCode;
}

std::string tPrintJobEngine::ErrorText(tReportJob job) const {
  if (job == 0) return openError_;
  const tJob* found = Find(job);
  return found == nullptr ? NoSuchJobText(job) : found->ErrorText;
}

// An unknown job counts as 0 tables and records no error, unlike the calls that return bool.
std::int16_t tPrintJobEngine::TableCount(tReportJob job) const {
  const tJob* found = Find(job);
  return found == nullptr ? 0 : static_cast<std::int16_t>(found->Definition.Tables.size());
}

bool tPrintJobEngine::GetTableLocation(tReportJob job, int index, std::string& location) const {
  RD_JOB_OR_FAIL(found, job, false);
  const auto& tables = found->Definition.Tables;
  if (index < 0 || static_cast<std::size_t>(index) >= tables.size())
    return Fail(job, kNoSuchTable, JobText(kTextNoSuchTable, index));
  const tReportTable& table = tables[static_cast<std::size_t>(index)];
  // An empty Location means the report's own folder. With Folder "reports" and FileName
  // "items.dbf" this gives "reports/items.dbf"; a Location of "data" gives "data/items.dbf", not a
  // path below the report.
  location = JoinPath(table.Location.empty() ? found->Folder : table.Location, table.FileName);
  return true;
}

// Splits a full file path into folder and name. All checks come before the first assignment, so a
// refused location leaves the table as it was.
bool tPrintJobEngine::SetTableLocation(tReportJob job, int index, const std::string& location) {
  RD_JOB_OR_FAIL(found, job, false);
  auto& tables = found->Definition.Tables;
  if (index < 0 || static_cast<std::size_t>(index) >= tables.size())
    return Fail(job, kNoSuchTable, JobText(kTextNoSuchTable, index));
  // The limit covers the whole path, which keeps the folder part within it as well. The message
  // quotes at most the first 40 characters.
  if (location.size() > kMaxLocationChars)
    return Fail(job, kLocationTooLong,
                JobText(kTextLocationTooLong, static_cast<int>(location.size()),
                        static_cast<int>(kMaxLocationChars), location.substr(0, 40).c_str()));
  const std::string file = FileNameOf(location);
  if (file.empty()) return Fail(job, kBadLocation, JobText(kTextBadLocation, location.c_str()));
  tReportTable& table = tables[static_cast<std::size_t>(index)];
  table.FileName = file;
  table.Location = FolderOf(location);
  // For "/items.dbf" FolderOf gives an empty folder, which would be read as the report's own.
  // Storing "/" keeps the file at the root.
  if (table.Location.empty() && !location.empty() && IsSeparator(location.front()))
    table.Location.assign(1, '/');
  return true;
}

bool tPrintJobEngine::GetSelectionFormula(tReportJob job, std::string& text) const {
  RD_JOB_OR_FAIL(found, job, false);
  text = found->Definition.SelectionFormula();
  return true;
}

// The text is parsed before it is stored, so a faulty formula leaves the former one in force. An
// existing entry is replaced whatever the case of its name; a definition without one gets a new
// entry.
bool tPrintJobEngine::SetSelectionFormula(tReportJob job, const std::string& text) {
  RD_JOB_OR_FAIL(found, job, false);
  std::string error;
  if (!tSelectionFormula::Parse(text, error))
    return Fail(job, kBadFormula, JobText(kTextBadFormula, error.c_str()));
  auto& formulas = found->Definition.Formulas;
  const auto it = std::find_if(formulas.begin(), formulas.end(), [](const tReportFormula& f) {
    return SameName(f.Name, std::string(tReportDefinition::kSelectionFormulaName));
  });
  if (it != formulas.end())
    it->Text = text;
  else
    formulas.push_back({std::string(tReportDefinition::kSelectionFormulaName), text});
  return true;
}

bool tPrintJobEngine::SetSecondFormula(tReportJob job, const std::string& text) {
  RD_JOB_OR_FAIL(found, job, false);
  std::string error;
  if (!tSelectionFormula::Parse(text, error))
    return Fail(job, kBadFormula, JobText(kTextBadSecondFormula, error.c_str()));
  found->SecondFormula = text;
  return true;
}

std::int16_t tPrintJobEngine::SectionCount(tReportJob job) const {
  const tJob* found = Find(job);
  return found == nullptr ? 0 : static_cast<std::int16_t>(found->Definition.Sections.size());
}

// 0 can stand for an unknown job or index because no section has that code.
std::uint16_t tPrintJobEngine::SectionCode(tReportJob job, int index) const {
  const tJob* found = Find(job);
  if (found == nullptr || index < 0 || static_cast<std::size_t>(index) >= found->Definition.Sections.size())
    return 0;
  return found->Definition.Sections[static_cast<std::size_t>(index)].Code;
}

bool tPrintJobEngine::SetSectionVisible(tReportJob job, std::uint16_t code, bool visible) {
  RD_JOB_OR_FAIL(found, job, false);
  tReportSection* section = found->Definition.FindSection(code);
  if (section == nullptr)
    return Fail(job, kNoSuchSection, JobText(kTextNoSuchSection, static_cast<int>(code)));
  section->Visible = visible;
  return true;
}

// An unknown job, an unknown section and a section without subreports all give 0, with no error
// recorded.
int tPrintJobEngine::SubreportCount(tReportJob job, std::uint16_t code) const {
  const tJob* found = Find(job);
  if (found == nullptr) return 0;
  const tReportSection* section = found->Definition.FindSection(code);
  return section == nullptr ? 0 : static_cast<int>(section->Subreports.size());
}

// Codes are unique within a definition, so the first matching section decides, and an index beyond
// its subreports ends the search with 0. No error is recorded.
std::int32_t tPrintJobEngine::SubreportHandle(tReportJob job, std::uint16_t code, int index) const {
  const tJob* found = Find(job);
  if (found == nullptr || index < 0) return 0;
  const auto& sections = found->Definition.Sections;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    if (sections[s].Code != code) continue;
    if (static_cast<std::size_t>(index) >= sections[s].Subreports.size()) return 0;
    return SubreportHandleOf(s, static_cast<std::size_t>(index));
  }
  return 0;
}

bool tPrintJobEngine::GetSubreportName(tReportJob job, std::int32_t handle, std::string& name) const {
  RD_JOB_OR_FAIL(found, job, false);
  const auto section = static_cast<std::size_t>((static_cast<std::uint32_t>(handle) >> 16) & 0xFFFF);
  const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(handle) & 0xFFFF);
  const auto& sections = found->Definition.Sections;
  // Both halves are tested for 0 before 1 is subtracted, since the unsigned values would wrap
  // around. Handle 196609 splits into 3 and 1, so it names Sections[2].Subreports[0].
  if (section == 0 || index == 0 || section > sections.size() ||
      index > sections[section - 1].Subreports.size())
    return Fail(job, kNoSuchSubreport, JobText(kTextNoSuchSubreport, static_cast<int>(handle)));
  name = sections[section - 1].Subreports[index - 1].Name;
  return true;
}

// Opens the first subreport of that name in section order as a job of its own. Failures are stored
// with the placing job, not in the engine's slot.
tReportJob tPrintJobEngine::OpenSubreport(tReportJob job, const std::string& name) {
  RD_JOB_OR_FAIL(found, job, 0);
  const tReportSubreport* subreport = nullptr;
  for (const tReportSection& section : found->Definition.Sections)
    for (const tReportSubreport& candidate : section.Subreports)
      if (subreport == nullptr && candidate.Name == name) subreport = &candidate;
  if (subreport == nullptr) {
    Fail(job, kNoSuchSubreport, JobText(kTextNoSubreportNamed, name.c_str()));
    return 0;
  }
  auto sub = std::make_unique<tJob>();
  const auto known = found->Subreports.find(name);
  // A relative file is taken from the placing report's folder: "reports" and "sub/lines.rpt" give
  // "reports/sub/lines.rpt". The path is needed even when the file is not read, because the new
  // job's Folder comes from it.
  const std::string path = (!subreport->File.empty() && IsSeparator(subreport->File.front()))
                               ? subreport->File
                               : JoinPath(found->Folder, subreport->File);
  // A subreport changed and closed earlier is taken up from the parent's stored definition, so
  // reopening it continues from those changes instead of the file.
  if (known != found->Subreports.end()) {
    sub->Definition = known->second;
  } else {
    std::string error;
    if (!ReadReportDefinition(path, sub->Definition, error)) {
      Fail(job, kCannotOpen, error);
      return 0;
    }
  }
  const tReportJob handle = NewHandle();
  if (handle == 0) {
    Fail(job, kTooManyJobs, JobText(kTextTooManyJobs));
    return 0;
  }
  sub->FileMargins = sub->Definition.Margins;
  sub->Folder = FolderOf(path);
  sub->Serial = ++serial_;
  sub->Parent = job;
  sub->SubreportName = name;
  jobs_[handle] = std::move(sub);
  return handle;
}

// Definition and error must be copied before CloseJob, which destroys the subreport job. A job
// without a parent is simply closed, and a subreport without an error leaves the parent's own
// error alone.
bool tPrintJobEngine::CloseSubreport(tReportJob subreport) {
  tJob* sub = Find(subreport);
  if (sub == nullptr) return Fail(0, kNoSuchJob, NoSuchJobText(subreport));
  // The subreport's changes stay with the report it belongs to, for its layout.
  // A subreport's unread error stays readable as the report's.
  if (tJob* parent = Find(sub->Parent)) {
    parent->Subreports[sub->SubreportName] = sub->Definition;
    if (sub->ErrorCode != kNoError) {
      parent->ErrorCode = sub->ErrorCode;
      parent->ErrorText = sub->ErrorText;
    }
  }
  return CloseJob(subreport);
}

bool tPrintJobEngine::SelectPrinter(tReportJob job, const tReportPrinterChoice& printer) {
  RD_JOB_OR_FAIL(found, job, false);
  found->HasPrinter = true;
  found->Printer = printer;
  return true;
}

bool tPrintJobEngine::GetMargins(tReportJob job, std::int16_t (&margins)[4]) const {
  RD_JOB_OR_FAIL(found, job, false);
  const tReportMargins& m = found->Definition.Margins;
  // The casts lose nothing: the reader allows margins up to 32767, the largest 16-bit signed
  // value, and SetMargins takes 16-bit values. The order is left, right, top, bottom, as in
  // SetMargins.
  margins[0] = static_cast<std::int16_t>(m.Left);
  margins[1] = static_cast<std::int16_t>(m.Right);
  margins[2] = static_cast<std::int16_t>(m.Top);
  margins[3] = static_cast<std::int16_t>(m.Bottom);
  return true;
}

bool tPrintJobEngine::SetMargins(tReportJob job, std::int16_t left, std::int16_t right, std::int16_t top,
                                 std::int16_t bottom) {
  RD_JOB_OR_FAIL(found, job, false);
  const std::int16_t given[4] = {left, right, top, bottom};
  // All four values are checked before one is stored, so a bad one changes no margin.
  for (std::int16_t value : given)
    if (value < 0 && value != kKeepMargin)
      return Fail(job, kBadMargin, JobText(kTextBadMargin, static_cast<int>(value)));
  // kKeepMargin brings back the file's margin, not the current one: with 720 in the file and 1000
  // set earlier, the margin becomes 720 again.
  const auto pick = [](std::int16_t value, std::int32_t own) { return value == kKeepMargin ? own : value; };
  tReportMargins& m = found->Definition.Margins;
  m.Left = pick(left, found->FileMargins.Left);
  m.Right = pick(right, found->FileMargins.Right);
  m.Top = pick(top, found->FileMargins.Top);
  m.Bottom = pick(bottom, found->FileMargins.Bottom);
  return true;
}

bool tPrintJobEngine::SetReportTitle(tReportJob job, const std::string& title) {
  RD_JOB_OR_FAIL(found, job, false);
  found->Title = title;
  return true;
}

// Without a sink there is nowhere to show pages, so the call fails and the former output choice
// stands. The title is used by Start when SetReportTitle has given none.
bool tPrintJobEngine::OutputToPreview(tReportJob job, const std::string& title) {
  RD_JOB_OR_FAIL(found, job, false);
  if (sink_ == nullptr) return Fail(job, kNoOutput, JobText(kTextNoPreview));
  found->Output = tJob::tOutput::Preview;
  found->Preview.Title = title;
  return true;
}

// Kept apart from the choice of output, so it may be called before or after OutputToPreview.
bool tPrintJobEngine::SetPreviewWindowControls(tReportJob job, std::uint16_t controls) {
  RD_JOB_OR_FAIL(found, job, false);
  found->Preview.WindowControls = controls;
  return true;
}

bool tPrintJobEngine::OutputToPrinter(tReportJob job) {
  RD_JOB_OR_FAIL(found, job, false);
  if (sink_ == nullptr) return Fail(job, kNoOutput, JobText(kTextNoPrinter));
  found->Output = tJob::tOutput::Printer;
  return true;
}

bool tPrintJobEngine::SetPrinterPrompt(tReportJob job, bool prompt) {
  RD_JOB_OR_FAIL(found, job, false);
  found->PrinterPrompt = prompt;
  return true;
}

// A window is reachable only while its job is open; after that the answer is false even if the
// sink still shows it.
bool tPrintJobEngine::HasPreviewWindow(tReportJob job) const {
  return Find(job) != nullptr && sink_ != nullptr && sink_->HasPreview(job);
}

void tPrintJobEngine::ClosePreviewWindow(tReportJob job) {
  if (Find(job) != nullptr && sink_ != nullptr) sink_->ClosePreview(job);
}

void tPrintJobEngine::RaisePreviewWindow(tReportJob job) {
  if (Find(job) != nullptr && sink_ != nullptr) sink_->RaisePreview(job);
}

// Checks the output and formula, lays out the pages, then prints or shows them. Each step that
// fails stores its error and ends the call. The formula is parsed here again because one that came
// with the file has not passed through SetSelectionFormula.
bool tPrintJobEngine::Start(tReportJob job) {
  RD_JOB_OR_FAIL(found, job, false);
  if (found->Output == tJob::tOutput::None || sink_ == nullptr)
    return Fail(job, kNoOutput, JobText(kTextNoOutput));
  std::string error;
  if (!tSelectionFormula::Parse(found->Definition.SelectionFormula(), error))
    return Fail(job, kBadFormula, JobText(kTextBadFormula, error.c_str()));
  // Works on a copy so that the printer's orientation applies to this run alone. The job keeps its
  // own, and a later Start with another printer begins from that. Values other than 1 and 2 leave
  // the definition's orientation.
  tReportDefinition definition = found->Definition;
  if (found->HasPrinter && found->Printer.Orientation == 1)
    definition.Orientation = tPaperOrientation::Portrait;
  if (found->HasPrinter && found->Printer.Orientation == 2)
    definition.Orientation = tPaperOrientation::Landscape;
  tReportPages pages;
  bool laidOut = false;
  if (layout_) {
    laidOut = layout_(definition, found->Folder, pages, error);
  } else {
    tReportLayoutOptions options;
    options.DefinitionFolder = found->Folder;
    // Starts with the definitions stored by closed subreport jobs; those of open ones then replace
    // entries of the same name.
    options.Subreports = found->Subreports;
    // A subreport job still open counts with its changes as they are now.
    for (const auto& [handle, other] : jobs_)
      if (other->Parent == job) options.Subreports[other->SubreportName] = other->Definition;
    // The title the special fields print is the one the window or the paper shows.
    options.Title = found->Title.empty() ? found->Preview.Title : found->Title;
    laidOut = LayoutReport(definition, options, pages, error);
  }
  if (!laidOut) return Fail(job, kLayoutFailed, error);
  if (found->Output == tJob::tOutput::Printer) {
    tReportPrintRequest request;
    request.Title = found->Title;
    if (found->HasPrinter) request.Printer = found->Printer;
    // Paper and orientation come from the laid-out copy, so the sink gets the format the pages
    // were made for.
    request.Paper = definition.Paper;
    request.Orientation = definition.Orientation;
    if (!sink_->Print(request, pages, error)) return Fail(job, kOutputFailed, error);
    return true;
  }
  tReportPreviewRequest request = found->Preview;
  if (!found->Title.empty()) request.Title = found->Title;
  if (found->HasPrinter) request.Printer = found->Printer;
  request.Paper = definition.Paper;
  request.Orientation = definition.Orientation;
  // The closed event reaches the job only while the same job (not a later one with its handle)
  // is open and the engine still exists.
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t serial = found->Serial;
  // May run long after Start has returned, so it captures the handle and serial rather than the
  // job pointer. The alive test must come before anything that uses "this". The serial then
  // rejects a later job with the same handle, and the switch and callback are read at closing
  // time, so changes made after Start count.
  auto closed = [this, alive, job, serial]() {
    if (alive.expired()) return;
    tJob* still = Find(job);
    if (still == nullptr || still->Serial != serial) return;
    if (still->PreviewClosedEvent && still->Callback != nullptr)
      still->Callback(kReportEventPreviewClosed, 0, still->User);
  };
  if (!sink_->ShowPreview(job, request, pages, closed, error)) return Fail(job, kOutputFailed, error);
  return true;
}

bool tPrintJobEngine::SetEventSwitches(tReportJob job, bool previewClosed) {
  RD_JOB_OR_FAIL(found, job, false);
  found->PreviewClosedEvent = previewClosed;
  return true;
}

// A null callback turns the event off whatever the switch says. The user pointer must stay usable
// for as long as the callback is set.
bool tPrintJobEngine::SetEventCallback(tReportJob job, tReportEventCallback callback, void* user) {
  RD_JOB_OR_FAIL(found, job, false);
  found->Callback = callback;
  found->User = user;
  return true;
}

// Points into the job itself: later setter calls show through it, and it dangles once the job is
// closed.
const tReportDefinition* tPrintJobEngine::Definition(tReportJob job) const {
  const tJob* found = Find(job);
  return found == nullptr ? nullptr : &found->Definition;
}

// Built on the first call and shared by all callers, so jobs and handles are common to the whole
// program.
tPrintJobEngine& report_engine() {
  static tPrintJobEngine engine;
  return engine;
}
