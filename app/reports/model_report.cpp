/*
 * Keeps which topics a model report covers, stores that choice in a configuration file, and drives
 * the report engine to print or preview it. A topic's number ties together its row of subreport
 * names, its resource string and its section in the configuration. Printing and previewing follow
 * one path: open a job, hide its sections and show those the choice asks for, point it at the
 * printer and the table folders, close the dictionary tables, run the export, then hand the job to
 * the engine. The section map, a profile beside the definition, supplies the section codes; it is
 * cached and shared by all report objects.
 */
#include "app/reports/model_report.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "foundation/collect.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/process.h"
#include "gui/app_view.h"
#include "gui/main_view.h"
#include "gui/profile.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "platform/os/durable_file.h"
#include "platform/os/path.h"

namespace {

// The name of topic i is the string resource 31940 + i, so topic 3 reads 31943; the strings must
// stay consecutive and in topic order.
constexpr uint32_t kTopicNameFirst = 31940;
constexpr uint32_t kConfigExtension = 37028;
// The texts of these two resources are key names in the section map's "Model" section, read by
// HideSections.
constexpr uint32_t kHideSubKey = 37540;
constexpr uint32_t kNoHideKey = 37541;

constexpr const char* kDefinitionName = "Model_Mdb.rpt";
constexpr const char* kSectionMapName = "_CRYSTL.stp";
// Names both the template in the data folder and its copy in the work folder.
constexpr const char* kJetTemplate = "dalvo_jet.mdb";
constexpr const char* kDefaultDomainsTable = "DDDEFDOM";

// One row per topic, found by topic number, so the order of the rows matters. An empty table means
// the topic has no item table of its own; an empty list name means it has no list subreport to
// filter.
struct tTopicRow {
  const char* table;
  const char* full;
  const char* list;
};

// The topics' tables and subreport names; the definition and the section map use these spellings.
constexpr tTopicRow kTopicRows[tCrystalModelReport::kTopicCount] = {
    {"", "Full globals", ""},
    {"DDENT", "Full entities", "Entity list"},
    {"", "Full Fields", "Fields List"},
    {"", "Full Indexes", "Indexes List"},
    {"", "Alternate Keys Full", "Alternate Keys List"},
    {"", "Out Relations Full", "Out Relations list"},
    {"", "In Relations Full", "In Relations list"},
    {"", "Constrains Full", "Constrains List"},
    {"", "Triggers Full", "Triggers List"},
    {"DDDOM", "Domain Full", "Domains List"},
    {"DDCHK", "Rules Full", "Rules List"},
    {"DDCHK", "Defaults Full", "Defaults List"},
    {"DDCON", "Connections Full", "Connections List"},
    {"DDPRC", "Procedures Full", "Procedures List"},
    {"DDVEW", "Views Full", "Views List"},
    {"DDTSP", "Table Space Full", "Table Space List"},
    {"DDTSP", "Storage Full", "Storage List"},
};

// An empty string means no override. Being a function's static, it is made on first use and does
// not depend on the order in which statics are initialised.
std::string& report_folder_override() {
  static std::string folder;
  return folder;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// An empty folder stays empty, since adding a separator would turn it into the root. A folder
// ending in either kind of slash is left as it is: "a/b" becomes "a/b/", while "a\" stays "a\".
std::string WithSeparator(std::string folder, char separator) {
  if (!folder.empty() && !IsSeparator(folder.back())) folder += separator;
  return folder;
}

// The data folder with a trailing separator: the program's data folder, else the program folder.
std::string DataFolder() {
  if (tGlobals* globals = program_globals(); globals != nullptr && !globals->DataFolder().IsEmpty())
    return WithSeparator(globals->DataFolder().Str(), '/');
  return WithSeparator(program_folder_path(), '/');
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Does nothing without an application frame. Each call needs its EndWait on every way out, the
// failing ones included.
void BeginWait() {
  if (tAppView* frame = app_view()) frame->BeginWaitCursor(-1);
}

void EndWait() {
  if (tAppView* frame = app_view()) frame->EndWaitCursor(false);
}

// True when the section holds all the keys, compared without regard to case; other keys do no
// harm. It leaves the profile switched to this section, so callers select their own again before
// reading values.
bool HasKeys(tProfile& profile, const tStr& section, std::initializer_list<const char*> keys) {
  profile.SetSection(section);
  tCollect names;
  profile.ReadKeyNames(names);
  for (const char* key : keys) {
    bool found = false;
    // tCollect counts from 1, unlike tNumList, which is read from 0 elsewhere in this code.
    for (int32_t i = 1; i <= names.Count() && !found; ++i) {
      auto* name = static_cast<tStringX*>(names.At(i));
      found = name != nullptr && Upper(name->Str()) == Upper(key);
    }
    if (!found) return false;
  }
  return true;
}

// Holds the one cached section map; null until SectionMap first fills it.
std::unique_ptr<tProfile>& section_map_slot() {
  static std::unique_ptr<tProfile> map;
  return map;
}

}  // namespace

tString model_report_folder() {
  if (!report_folder_override().empty()) return tString(report_folder_override().c_str());
  return tString(WithSeparator(program_folder_path(), '/').append("reports/").c_str());
}

// Passing an empty folder removes the override, because WithSeparator keeps it empty; the reports
// folder in the program folder then applies again.
void set_model_report_folder(const tStr& folder) {
  report_folder_override() = WithSeparator(folder.Str(), '/');
}

tString model_report_definition_file() {
  return tString((std::string(model_report_folder().Str()) + kDefinitionName).c_str());
}

tCrystalModelReportTopic::tCrystalModelReportTopic() : Items(new tNumList(true)) {}

tCrystalModelReportTopic::~tCrystalModelReportTopic() = default;

// The names are loaded together on the first call and kept from then on. They also serve as
// section names in the configuration file, so a file saved under other names fails the key check
// in Load. A topic out of range gets an empty name.
const tString& tCrystalModelReport::TopicName(int topic) {
  static std::array<tString, kTopicCount> names;
  if (names[0].IsEmpty())
    for (int i = 0; i < kTopicCount; ++i)
      names[static_cast<size_t>(i)] = tResStr(tResID(kTopicNameFirst + i));
  static const tString none;
  return topic >= 0 && topic < kTopicCount ? names[static_cast<size_t>(topic)] : none;
}

// The profile is reopened only when the file's path has changed. That destroys the former one, so
// a reference from an earlier call must not be kept across a change of the report folder.
tProfile& tCrystalModelReport::SectionMap() {
  // Follows the definition folder, so that a test's definitions come with their own map.
  const std::string file = std::string(model_report_folder().Str()) + kSectionMapName;
  std::unique_ptr<tProfile>& map = section_map_slot();
  if (!map || std::string(map->GetFileName().Str()) != file)
    map = std::make_unique<tProfile>(tStr(file.c_str()));
  return *map;
}

// Loads the topic names and the section map up front. Reset marks the configuration as changed, so
// the flag is cleared last: a new report counts as unedited.
tCrystalModelReport::tCrystalModelReport(tDataModel* model)
    : tCrystalReport(model_report_definition_file()), model_(model) {
  TopicName(0);
  SectionMap();
  SetSubreportNames();
  Reset();
  changed_ = 0;
}

tCrystalModelReport::~tCrystalModelReport() = default;

void tCrystalModelReport::SetSubreportNames() {
  for (int i = 0; i < kTopicCount; ++i) {
    tCrystalModelReportTopic& topic = Topic(i);
    topic.TableName = kTopicRows[i].table;
    topic.FullSubreportName = kTopicRows[i].full;
    topic.ListSubreportName = kTopicRows[i].list;
  }
}

// Adds the default extension only to a name that has none. This just records the path; reading and
// writing wait for Load and Save.
void tCrystalModelReport::SetReportFile(const tStr& path) {
  tFileName name(tString(path.Str()));
  if (!name.IsEmpty() && tString(name.GetExt()).IsEmpty())
    name.SetExt(tResStr(tResID(kConfigExtension)), true);
  configFile_ = name;
  changed_ = 1;
}

void tCrystalModelReport::SetTitle(const tStr& title) {
  tCrystalReport::SetTitle(title);
  changed_ = 1;
}

// Clears the title and every topic's choice and items, but keeps the subreport names and the
// configuration file's path.
void tCrystalModelReport::Reset() {
  tCrystalReport::SetTitle(tStr(""));
  for (tCrystalModelReportTopic& topic : topics_) {
    topic.Include = 0;
    topic.Detail = 0;
    topic.Items->Clear();
  }
  changed_ = 1;
}

// Sets Include alone: the detail flags and any chosen items stay as they were.
void tCrystalModelReport::IncludeAll() {
  for (tCrystalModelReportTopic& topic : topics_) topic.Include = 1;
  changed_ = 1;
}

// Replaces the topic's list with a copy of the numbers, so the caller keeps its own list. An
// unknown topic is ignored and does not set the changed flag.
void tCrystalModelReport::SetTopicItems(int topic, const tNumList& items) {
  if (topic < 0 || topic >= kTopicCount) return;
  tNumList& list = *Topic(topic).Items;
  list.Clear();
  for (int32_t i = 0; i < items.Count(); ++i) list.Push(items.Get(i));
  changed_ = 1;
}

// All or nothing: the keys of every section are checked before any value is taken over. A missing
// file, an empty path or a single missing key gives false and leaves the report in its Reset
// state.
bool tCrystalModelReport::Load() {
  Reset();
  bool whole = false;
  std::error_code error;
  if (!configFile_.IsEmpty() && std::filesystem::is_regular_file(resolve_path(configFile_.Str()), error)) {
    tProfile profile(configFile_);
    // Everything Save writes must be there: a file cut short or edited into something else is
    // not taken for a configuration that includes less.
    whole = HasKeys(profile, tStr("Report"), {"ReportApp", "Title"});
    // The loop stops at the first topic whose section is incomplete.
    for (int i = 0; whole && i < kTopicCount; ++i)
      whole = HasKeys(profile, TopicName(i), {"Include", "Detail", "Items"});
    if (whole) {
      profile.SetSection(tStr("Report"));
      tCrystalReport::SetTitle(profile.ReadString("Title", ""));
      for (int i = 0; i < kTopicCount; ++i) {
        tCrystalModelReportTopic& topic = Topic(i);
        profile.SetSection(TopicName(i));
        topic.Include = profile.ReadBool("Include", false) ? 1 : 0;
        topic.Detail = profile.ReadBool("Detail", false) ? 1 : 0;
        tNumList items(false);
        profile.ReadNumberList("Items", items);
        for (int32_t k = 0; k < items.Count(); ++k) topic.Items->Push(items.Get(k));
      }
    }
  }
  if (!whole) Reset();
  // Also after a refusal: nothing was edited, so the damaged file is not overwritten unasked.
  changed_ = 0;
  return whole;
}

// False leaves the changed flag set, so the edits still count as unsaved. The path is resolved in
// the same way as in Load.
bool tCrystalModelReport::Save() {
  if (configFile_.IsEmpty()) return false;
  // The profile writes into a scratch file; its whole text then replaces the configuration in
  // one durable step, so that a crash or a failed write never leaves half a configuration.
  static int serial = 0;
  std::error_code error;
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path(error) /
      ("dalvo-crp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".ini");
  bool written = !error;
  if (written) {
    // The profile lives only in this block, so it is flushed and gone before the scratch file is
    // read back.
    tProfile profile(tStr(scratch.c_str()));
    profile.SetSection(tStr("Report"));
    // Every write is checked, and the first failure stops the rest; the configuration file is then
    // not touched.
    written = profile.WriteString("ReportApp", "Dalvo") && profile.WriteString("Title", GetTitle().Str());
    for (int i = 0; written && i < kTopicCount; ++i) {
      const tCrystalModelReportTopic& topic = Topic(i);
      profile.SetSection(TopicName(i));
      written = profile.WriteBool("Include", topic.Include != 0) &&
                profile.WriteBool("Detail", topic.Detail != 0) &&
                profile.WriteNumberList("Items", *topic.Items);
    }
    written = written && profile.Flush();
  }
  std::string text;
  if (written) {
    std::ifstream in(scratch, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    written = in.good() || in.eof();
    text = bytes.str();
  }
  // The scratch file is removed before the outcome is tested, so a failed save leaves none behind
  // either.
  std::filesystem::remove(scratch, error);
  if (!written || !write_file_durably(resolve_path(configFile_.Str()), text)) return false;
  changed_ = 0;
  return true;
}

// Decides whether the model's database system has the topic at all. PrepareJob skips a topic that
// is not available even when it is included, so the choice can stay in the configuration when the
// model changes its database system.
bool tCrystalModelReport::IsTopicAvailable(int topic) {
  tDataModel* model = Model();
  if (model == nullptr || topic < 0 || topic >= kTopicCount) return false;
  tGlobalsDescr* globals = model->GetGlobalsDescr();
  const tString dbms = globals != nullptr ? tString(globals->GetDbms()) : tString();
  // Reads a one-letter column from the database system's row. Only 'T' counts as yes; a missing
  // table, row or column, or a failed read, counts as no.
  auto flag = [&](const char* column) {
    tDbmsesDescr* dbmses = model->GetDbmsesDescr();
    if (dbmses == nullptr) return false;
    tRef<tDbmsDescr> row(dbmses->GetDbmsDescr(dbms));
    if (!row) return false;
    char letter = ' ';
    const int32_t handle = row->FindText(tStr(column));
    return handle > 0 && row->GetChar(letter, handle) && letter == 'T';
  };
  auto sqlModel = [&] { return globals != nullptr && globals->IsSqlModel(); };
  // Asks the table of database systems through a member function, for abilities that are not read
  // as a single column here.
  auto dbmsFlag = [&](bool (tDbmsesDescr::*test)(const tStr&)) {
    tDbmsesDescr* dbmses = model->GetDbmsesDescr();
    return dbmses != nullptr && (dbmses->*test)(dbms);
  };
  switch (topic) {
    case kAlternateKeys:
      return flag("S_AK");
    case kConstraints:
      return sqlModel() && dbmsFlag(&tDbmsesDescr::HasMCheck);
    case kTriggers:
      return flag("S_TRIGGER");
    case kRules:
      return sqlModel() && dbmsFlag(&tDbmsesDescr::SupportsRules);
    case kDefaults:
      return sqlModel();
    case kConnections:
      return globals != nullptr && globals->IsVfp();
    case kProcedures:
      return flag("S_PROCEDUR");
    case kSpaces:
      return flag("S_TABLESPA");
    case kStorage:
      return flag("S_STORAGE");
    // The remaining topics, such as entities, fields, domains and views, are there for every
    // database system.
    default:
      return true;
  }
}

// Null for topics without an item table of their own, such as fields or indexes. These cases must
// stay in step with TopicNameField and with the rows that name a table.
tTableDescr* tCrystalModelReport::TopicTable(int topic) {
  tDataModel* model = Model();
  if (model == nullptr) return nullptr;
  switch (topic) {
    case kEntities:
      return model->GetEntitiesDescr();
    case kDomains:
      return model->GetDomainsDescr();
    case kRules:
      return model->GetRulesDescr();
    case kDefaults:
      return model->GetDefaultsDescr();
    case kConnections:
      return model->GetConnectionsDescr();
    case kProcedures:
      return model->GetProceduresDescr();
    case kViews:
      return model->GetLogViewsDescr();
    case kSpaces:
      return model->GetTableSpacesDescr();
    case kStorage:
      return model->GetStoragesDescr();
    default:
      return nullptr;
  }
}

const char* tCrystalModelReport::TopicNameField(int topic) {
  switch (topic) {
    case kEntities:
    case kRules:
    case kDefaults:
    case kProcedures:
    case kSpaces:
    case kStorage:
      return "NAME";
    case kDomains:
      return "D_NAME";
    case kConnections:
      return "CON_NAME";
    case kViews:
      return "V_NAME";
    default:
      return "";
  }
}

// Joins one comparison per item. Items 7 and 12 of DDENT give "{DDENT.IDENTIFIER} =     7 OR
// {DDENT.IDENTIFIER} =    12", each number padded to five places. No items give an empty formula,
// which PrepareJob takes as no selection. The buffer holds any 32-bit number with its sign.
tString tCrystalModelReport::SelectionFormula(const tNumList& items, const tStr& tableName) {
  std::string formula;
  for (int32_t i = 0; i < items.Count(); ++i) {
    char number[16];
    std::snprintf(number, sizeof(number), "%5d", static_cast<int>(items.Get(i)));
    if (i > 0) formula += " OR ";
    formula += std::string("{") + tableName.Str() + ".IDENTIFIER} = " + number;
  }
  return tString(formula.c_str());
}

// Brings the job to a bare state: every section is hidden unless the map lists its code as one to
// keep. For codes in the other list, all sections of the subreports placed there are hidden too.
// The two lists are independent, so a section can stay visible while its subreports are blanked.
void tCrystalModelReport::HideSections(tReportJob job) {
  tPrintJobEngine& engine = report_engine();
  tProfile& map = SectionMap();
  map.SetSection(tStr("Model"));
  tNumList hideSub(false);
  tNumList noHide(false);
  map.ReadNumberList(tResStr(tResID(kHideSubKey)).Str(), hideSub);
  map.ReadNumberList(tResStr(tResID(kNoHideKey)).Str(), noHide);
  const int16_t sections = engine.SectionCount(job);
  for (int16_t index = 0; index < sections; ++index) {
    const uint16_t code = engine.SectionCode(job, index);
    if (!noHide.Contains(code)) ShowSection(job, code, false);
    if (hideSub.Contains(code))
      ForEachSubreport(job, code, [this](tReportJob sub) { ShowAllSections(sub, false); });
  }
}

// Hiding must come first, since everything after it only shows sections again. For example,
// domains with item 4 and detail: "Domains List.rpt" gets the formula for 4, the main job shows
// the codes under "Domains List" and "Domain Full", and "Domain Full.rpt" shows those listed for
// the database system and gets the same formula.
void tCrystalModelReport::PrepareJob(tReportJob job) {
  tPrintJobEngine& engine = report_engine();
  HideSections(job);
  tProfile& map = SectionMap();
  tGlobalsDescr* globals = Model() != nullptr ? Model()->GetGlobalsDescr() : nullptr;
  const tString dbms = globals != nullptr ? tString(globals->GetDbms()) : tString();
  // Shows the sections whose codes the map lists under the key. The map is shared and remembers
  // its section, so the section is selected on each call. An empty key, as when the model names no
  // database system, shows nothing.
  auto showListed = [&](tReportJob target, const tStr& section, const tStr& key) {
    if (key.Length() == 0) return;
    map.SetSection(section);
    tNumList codes(false);
    map.ReadNumberList(key.Str(), codes);
    for (int32_t i = 0; i < codes.Count(); ++i)
      ShowSection(target, static_cast<uint16_t>(codes.Get(i)), true);
  };
  for (int t = 0; t < kTopicCount; ++t) {
    tCrystalModelReportTopic& topic = Topic(t);
    if (topic.Include != 1 || !IsTopicAvailable(t)) continue;
    const tString formula = SelectionFormula(*topic.Items, topic.TableName);
    if (!formula.IsEmpty() && !topic.ListSubreportName.IsEmpty()) {
      const std::string name = std::string(topic.ListSubreportName.Str()) + ".rpt";
      // A job of 0 means the subreport could not be opened; the topic then goes on without it. One
      // that opens is closed again as soon as it is set up.
      if (const tReportJob sub = engine.OpenSubreport(job, name); sub != 0) {
        SetSelectionFormula(sub, formula);
        engine.CloseSubreport(sub);
      }
    }
    // The main report itself runs over the entities, so their formula goes to the job, even when
    // empty. For the same reason the full entity subreport gets no formula of its own further
    // down.
    if (t == kEntities) {
      SetSelectionFormula(job, formula);
      engine.SetSecondFormula(job, formula.Str());
    }
    showListed(job, tStr("Model"), topic.ListSubreportName);
    // Without detail only the list sections appear; the full ones stay hidden.
    if (topic.Detail != 1) continue;
    showListed(job, tStr("Model"), topic.FullSubreportName);
    const std::string fullName = std::string(topic.FullSubreportName.Str()) + ".rpt";
    const tReportJob sub = engine.OpenSubreport(job, fullName);
    if (sub != 0) {
      showListed(sub, topic.FullSubreportName, dbms);
      if (!formula.IsEmpty() && t != kEntities) SetSelectionFormula(sub, formula);
      engine.CloseSubreport(sub);
    } else if (t == kModel) {
      showListed(job, topic.FullSubreportName, dbms);
    }
  }
}

tString tCrystalModelReport::JetExportCommandLine(const tStr& workFolder, const tStr& dataFolder) {
  const std::string line = "dictjet.exe /T=" + WithSeparator(workFolder.Str(), '\\') +
                           "/X=" + WithSeparator(dataFolder.Str(), '\\');
  return tString(line.c_str());
}

// Does nothing when the export is switched off or there is no model. The earlier copy is deleted
// first so that the export starts from the empty template, and the call waits until the program
// has ended.
void tCrystalModelReport::RunJetExport() {
  if (!jetExport_ || Model() == nullptr) return;
  const std::string work = WithSeparator(tString(Model()->GetWorkFolder()).Str(), '/');
  const std::string data = DataFolder();
  const std::string copy = work + kJetTemplate;
  tFile(tStr(copy.c_str())).Delete();
  tFile(tStr((data + kJetTemplate).c_str())).CopyTo(tStr(copy.c_str()));
  // What the export program does, and whether it worked, is not looked at: the report then reads
  // whatever copy the working folder holds.
  tProcess process;
  process.SetCommandLine(JetExportCommandLine(tStr(work.c_str()), tStr(data.c_str())));
  process.Run(tProcess::kWaitExit, 0, true);
}

namespace {

// The model's dictionary tables closed while the engine (and the export program) read the working
// folder's files, reopened when it goes.
class tTablesClosed {
 public:
  // Descriptors are released before the tables they read are closed. The list that CloseTables
  // returns is kept and handed back to ReopenTables. The model must outlive this object; a null
  // model makes it do nothing.
  explicit tTablesClosed(tDataModel* model) : model_(model) {
    if (model_ == nullptr) return;
    model_->ReleaseDescriptors();
    if (tDataDict* dict = model_->GetDataDict()) written_.Reset(dict->CloseTables());
  }
  ~tTablesClosed() {
    if (model_ == nullptr) return;
    // ReopenTables gets an empty list when closing returned none.
    if (tDataDict* dict = model_->GetDataDict()) dict->ReopenTables(written_ ? *written_ : tNumList());
  }
  tTablesClosed(const tTablesClosed&) = delete;
  tTablesClosed& operator=(const tTablesClosed&) = delete;

 private:
  tDataModel* model_;
  tRef<tNumList> written_;
};

}  // namespace

namespace {

void SetUpOutput(tCrystalModelReport& report, tReportJob job) {
  tMainView* view = main_view();
  report.SelectPrinter(job, view != nullptr ? view->GetPrinter() : nullptr, 0);
  // The margins start as "keep", so without a main window the report's own margins stand.
  int16_t margins[4] = {kKeepMargin, kKeepMargin, kKeepMargin, kKeepMargin};
  if (view != nullptr) view->GetReportMargins(margins);
  report.SetMargins(job, margins);
  // Every table of the report and its subreports is read from the working folder, but for the
  // program-wide default domains, which stay in the data folder.
  if (tDataModel* model = report.Model()) {
    const tString work(tString(model->GetWorkFolder()).Str());
    const tString data(DataFolder().c_str());
    // The order matters: the empty table name stands for all tables, so the default domains are
    // pointed at the data folder only afterwards. The other way round, they would be moved to the
    // work folder with the rest.
    report.SetTableLocation(job, work, tStr(""));
    report.SetSubreportTableLocation(job, work, tStr(""));
    report.SetTableLocation(job, data, tStr(kDefaultDomainsTable));
    report.SetSubreportTableLocation(job, data, tStr(kDefaultDomainsTable));
  }
}

}  // namespace

bool tCrystalModelReport::PrintReport() {
  BeginWait();
  const tReportJob job = OpenJob(true);
  if (job == 0) {
    EndWait();
    return false;
  }
  // Must run before the tables are closed, because it reads the model's globals to learn the
  // database system.
  PrepareJob(job);
  SetUpOutput(*this, job);
  EndWait();
  // Lives until the function returns, so the tables stay closed through the export and the whole
  // of Print, and reopen on every way out.
  tTablesClosed closed(Model());
  RunJetExport();
  return Print(job, true);
}

// Returns the job shown, or 0 when the report could not be opened or previewed. Unlike
// PrintReport, it keeps the wait cursor until the preview is up.
tReportJob tCrystalModelReport::PreviewReport() {
  BeginWait();
  const tReportJob job = OpenJob(true);
  if (job == 0) {
    EndWait();
    return 0;
  }
  PrepareJob(job);
  SetUpOutput(*this, job);
  tReportJob shown = 0;
  {
    // The block ends before the window is raised, so the model has its tables back while the user
    // looks at the preview.
    tTablesClosed closed(Model());
    RunJetExport();
    shown = Preview(job, true);
  }
  if (shown != 0 && report_engine().HasPreviewWindow(shown)) report_engine().RaisePreviewWindow(shown);
  EndWait();
  return shown;
}
