// The container builder's stand-in for the tests: a program that honours the builder's command
// line and what the program relies on, over free tables and the model's working tables only.
//
// Command line: one argument holding the switch list. A switch starts at the beginning or after a
// blank with one of the markers /M= /ML= /TDIR= /XL= /MN= /CDBC= /CP= or the bare /FORSYNC; its
// value runs to the blank before the next marker (values may hold blanks; trailing blanks are
// dropped). Modes:
//   FREE             the tables listed in F_T_LIST of the working folder become entities (or
//                    bring an entity of the same name up to date);
//   FREE /FORSYNC    the free-table rows of PDISCREP marked ACT and REVERSE are imported;
//   CHECK            every checked object is compared: PDISCREP and CDISCREP written anew in the
//                    synchronisation layout, errors of the run into DV_CHECK.ERR;
//   UPDATE           the free-table rows marked ACT without REVERSE are carried out on the free
//                    tables (created, restructured, or moved aside into "~DROPPED");
//   DBC, VIEWS       containers' own files are not read here: logged as unsupported.
// Objects of real containers are listed by CHECK with NO_SYNC and NO_IMPORT (nothing is offered
// for them but Ignore) and logged as not compared.
//
// Rules: the model's tables are only appended to or changed in place through the xBase engine
// with their production indexes open; new identifiers come from the DDGLB counters, which are
// advanced; fields and indexes to delete go to TO_DELETE.DBF; messages go to VULPORA.LOG.
// Exit codes: 0 done, 1 failed, 2 a command line it cannot read, 3 a mode or object it does not
// support. With DALVO_DBCBUILD_FAIL_MIDWAY set, a writing run exits 1 right after its first
// record was written (a builder that breaks off half-way).

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "platform/os/path.h"
#include "sync/discrepancy/discrepancy_tables.h"

namespace {

namespace fs = std::filesystem;

// Carries out one switch list on a working folder: it parses the list, picks a mode and moves
// table shapes between free tables on disk and the model's DD tables. main checks the switches and
// hands them to one tBuilder, whose Run selects the operation. The check compares both sides and
// writes its findings to PDISCREP and CDISCREP; later runs read the PDISCREP rows back, ForSync
// taking the ticked rows with REVERSE and Update those without. Imports go through ImportTable,
// which draws identifiers from DDGLB and matches by name in upper case. Each operation opens the
// tables it needs itself, so the state shared between steps is mostly on disk.
enum tExit : int { kDone = 0, kFailed = 1, kBadCommand = 2, kUnsupported = 3 };

// Spelled in upper case because container names are put through upper before they are compared
// with it.
constexpr const char* kFreeTables = "FREE TABLES";
// These status texts are both written to PDISCREP and compared exactly when a later run reads the
// rows back, so a changed spelling would make Update and ForSync pass over rows written earlier.
constexpr const char* kNotInDb = "Not in DB";
constexpr const char* kDiffersInDb = "Differs in DB";
constexpr const char* kNotInModel = "Not in Model";
constexpr const char* kSameInDb = "Same in DB";
constexpr const char* kTableKind = "Table";
constexpr const char* kFieldKind = "Field";
constexpr const char* kIndexKind = "Index";
// A subfolder of the container's own folder. The check lists that folder without descending into
// it, so tables moved aside here are not reported again as unknown to the model.
constexpr const char* kDroppedFolder = "~DROPPED";

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Strips blanks alone, not tabs or line ends, and gives an empty string for text made up of
// blanks. Character fields are padded with blanks, so values read from records go through here.
std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// ---- The switch list ----

struct tSwitches {
  // Keyed by the marker's name without slash and equals sign, for example TDIR.
  std::map<std::string, std::string> values;
  bool forSync = false;
  // A switch that was not given and one given without a value both come back empty. Where the
  // difference matters, main counts the key in values instead.
  std::string Get(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  }
};

// FORSYNC is missing here because it takes no value and has no equals sign; marker_at tests for it
// separately.
constexpr const char* kValueSwitches[] = {"M", "ML", "TDIR", "XL", "MN", "CDBC", "CP"};

// The length of the marker that starts at `at` ("/NAME=" or "/FORSYNC"), 0 when none does.
size_t marker_at(const std::string& list, size_t at, std::string& name) {
  // A slash counts only at the start or after a blank, so the slashes inside a value such as
  // /TDIR=/tmp/work do not begin a switch.
  if (list[at] != '/' || (at > 0 && list[at - 1] != ' ')) return 0;
  for (const char* candidate : kValueSwitches) {
    // The equals sign is part of the comparison, which keeps /M= from matching the start of /ML=
    // or /MN= whatever the order of the candidates.
    const std::string marker = std::string("/") + candidate + "=";
    if (list.compare(at, marker.size(), marker) == 0) {
      name = candidate;
      return marker.size();
    }
  }
  const std::string bare = "/FORSYNC";
  // The bare switch must be followed by a blank or the end of the list, so /FORSYNCED is not taken
  // for it.
  if (list.compare(at, bare.size(), bare) == 0 &&
      (at + bare.size() == list.size() || list[at + bare.size()] == ' ')) {
    name = "FORSYNC";
    return bare.size();
  }
  return 0;
}

// Works in two passes: the first notes where each marker starts and where its value starts, the
// second cuts each value out up to the next marker. In "/M=FREE /TDIR=C:\My Data /FORSYNC" the
// markers start at 0, 8 and 25, so TDIR gets the text from 14 up to 25, which is "C:\My Data" once
// its trailing blank is dropped.
bool split_switches(const std::string& list, tSwitches& switches, std::string& error) {
  struct tFound {
    std::string name;
    size_t start;
    size_t valueStart;
  };
  std::vector<tFound> found;
  for (size_t at = 0; at < list.size(); ++at) {
    std::string name;
    const size_t length = marker_at(list, at, name);
    if (length == 0) continue;
    found.push_back({name, at, at + length});
    // Together with the loop's own step this lands on the first character after the marker. A
    // slash standing there follows an equals sign, not a blank, and so stays part of the value.
    at += length - 1;
  }
  // Blanks may come before the first switch but other text may not. This also turns down an empty
  // list.
  if (found.empty() || !trim(list.substr(0, found.front().start)).empty()) {
    error = "the switch list does not start with a switch: " + list;
    return false;
  }
  for (size_t index = 0; index < found.size(); ++index) {
    const size_t end = index + 1 < found.size() ? found[index + 1].start : list.size();
    std::string value = list.substr(found[index].valueStart, end - found[index].valueStart);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (found[index].name == "FORSYNC") {
      // The bare switch has no value, so text left between it and the next marker cannot belong to
      // anything and the list is refused.
      if (!value.empty()) {
        error = "text after /FORSYNC: " + value;
        return false;
      }
      switches.forSync = true;
      continue;
    }
    // emplace leaves an existing entry alone and reports that, which is how a repeated switch is
    // noticed. A repeated /FORSYNC does not come this far and is accepted.
    if (!switches.values.emplace(found[index].name, value).second) {
      error = "switch /" + found[index].name + "= given twice";
      return false;
    }
  }
  return true;
}

// ---- Files of the working folder ----

// A folder as the switches give it joined with a name, in the form the table layer reads.
std::string join(const std::string& folder, const std::string& name) {
  // Trailing separators of either kind go first, so "C:\data\" and "C:\data" give the same path,
  // "C:\data/NAME".
  std::string joined = folder;
  while (!joined.empty() && (joined.back() == '/' || joined.back() == '\\')) joined.pop_back();
  return joined + "/" + name;
}

// The file on disk (names compared without regard to case).
fs::path disk_path(const std::string& path) {
  return fs::path(resolve_path(path));
}

class tLog {
 public:
  explicit tLog(std::string path) : path_(std::move(path)) {}
  // The file is opened for appending and closed again within the one statement, so each line is
  // written out even if the process ends abruptly right afterwards.
  void Line(const std::string& text) {
    std::ofstream(disk_path(path_), std::ios::app | std::ios::binary) << text << "\r\n";
  }

 private:
  std::string path_;
};

// The test hook: a writing run that breaks off after its first record.
void record_written() {
  const char* hook = std::getenv("DALVO_DBCBUILD_FAIL_MIDWAY");
  // _Exit leaves at once without running destructors or exit handlers, so tables still open at
  // that moment are not closed by their owners. An empty variable counts as not set.
  if (hook != nullptr && *hook != '\0') std::_Exit(kFailed);
}

// ---- Records ----

std::string text_of(tTableDescr* table, int32_t record, const char* field) {
  // Field handles start at 1. A field the table does not have reads as empty text, so callers
  // cannot tell it from a blank field.
  const int32_t handle = table->FieldNumber(field);
  if (handle < 1) return {};
  tRef<tDescriptor> row(new tRecordDescr(table, record));
  tString value;
  row->GetField(value, handle);
  return trim(value.Str());
}

int32_t number_of(tTableDescr* table, int32_t record, const char* field) {
  // As with text, a missing field gives the neutral value, here 0. Callers treat 0 as "none" for
  // identifiers and owners.
  const int32_t handle = table->FieldNumber(field);
  if (handle < 1) return 0;
  tRef<tDescriptor> row(new tRecordDescr(table, record));
  int32_t value = 0;
  row->GetFieldLong(value, handle);
  return value;
}

bool flag_of(tTableDescr* table, int32_t record, const char* field) {
  // The one value that counts as true is an upper-case T; a blank or missing field is false.
  return text_of(table, record, field) == "T";
}

// Writes the values into the record; false when a field is missing or refuses its value.
bool put_values(tTableDescr* table, int32_t record,
                const std::vector<std::pair<const char*, std::string>>& values) {
  // The fields are set through one record descriptor and written by a single Flush at the end.
  // When a field is missing or refuses its value the function returns before that Flush.
  tRef<tDescriptor> row(new tRecordDescr(table, record));
  for (const auto& [field, value] : values) {
    const int32_t handle = table->FieldNumber(field);
    if (handle < 1 || !row->PutField(value.c_str(), handle)) return false;
  }
  return row->Flush();
}

// The live records of a table in record order.
std::vector<int32_t> records_of(tTableDescr* table) {
  // The record numbers are collected before the caller works on them, so a caller can change
  // records of the table without disturbing the walk through it.
  std::vector<int32_t> records;
  // An empty tag name puts the table in record order, so a record is not missed for lack of an
  // index entry and the result does not depend on a tag selected earlier.
  table->SelectTag("");
  table->HideDeleted(true);
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1))
    records.push_back(record);
  return records;
}

// One table of the working folder, open with its production index while the object lives.
class tOpenTable {
 public:
  // Opening can fail without an exception; callers ask IsOpen where an unreadable table must be
  // told apart from an empty one.
  tOpenTable(const std::string& folder, const char* name)
      : table_(new tTableDescr(join(folder, name).c_str(), true, true)) {}
  // Closing here ties the table to the enclosing block. Several methods rely on it to release one
  // table before another method opens the same one.
  ~tOpenTable() { table_->Close(); }
  // A copy would share the table through the reference, and the first of the two to be destroyed
  // would close it for the other.
  tOpenTable(const tOpenTable&) = delete;
  tOpenTable& operator=(const tOpenTable&) = delete;
  bool IsOpen() const { return table_->IsOpen(); }
  tTableDescr* operator->() const { return table_.Get(); }
  tTableDescr* Get() const { return table_.Get(); }

 private:
  tRef<tTableDescr> table_;
};

// ---- A table's shape: fields and production-index tags ----

struct tShape {
  std::vector<tFieldDef> fields;
  std::vector<tTagDef> tags;
};

// Copies the definitions out by value so the shape stays usable after the table is closed. Entries
// are added to the given shape, so it must come in empty. False means the table could not be
// opened.
bool read_shape(const std::string& base, tShape& shape) {
  tRef<tTableDescr> table(new tTableDescr(base.c_str(), true, true));
  if (!table->IsOpen()) return false;
  tRef<tFieldsDescr> fields(table->GetFieldsDescr());
  tRef<tIndexesDescr> tags(table->GetIndexesDescr());
  // The descriptor lists count from 1, unlike the vectors they are copied into. A missing list is
  // passed over and leaves its vector empty.
  for (int32_t at = 1; fields && at <= fields->Count(); ++at) shape.fields.push_back(*fields->At(at));
  for (int32_t at = 1; tags && at <= tags->Count(); ++at) shape.tags.push_back(*tags->At(at));
  table->Close();
  return true;
}

// Whether a type keeps a length (and decimals) of its own; the others have a fixed width.
bool has_length(char type) {
  return type == 'C' || type == 'N' || type == 'F';
}
// B is here but not in has_length: a B field can differ in its decimals, while its length is not
// compared.
bool has_decimals(char type) {
  return type == 'N' || type == 'F' || type == 'B';
}

// Brings key expressions into a form for comparison, so that "upper( name ) + city" and
// "UPPER(NAME)+CITY" count as the same key. The result serves comparison alone; what gets stored
// is the expression as it was written.
std::string squeeze(const std::string& expression) {
  std::string out;
  for (const char c : expression)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// ---- The model ----

struct tModelField {
  // The record number in DDFLD, kept so that a changed field can be rewritten in place without
  // searching for it again.
  int32_t record = 0;
  int32_t id = 0;
  int32_t number = 0;
  tFieldDef def;
};

struct tModelIndex {
  int32_t record = 0;
  int32_t id = 0;
  tTagDef def;
};

struct tContainer {
  int32_t id = 0;
  std::string name;
  std::string location;    // the folder of its tables (free tables)
  std::string locationDb;  // the folder of its .dbc file
  // How far the check goes: N leaves the container out, A covers each of its entities, and another
  // letter covers those with CHECK_VFP set.
  char letter = 'N';
  bool IsFree() const { return upper(name) == kFreeTables; }
};

// The row that the discrepancy writer takes, plus the columns that WriteDiscrepancies fills in
// itself afterwards. act marks a row to be carried out, and reverse turns its direction from
// changing the free table to importing it. An identifier of 0 means that no entity is known for
// the object.
struct tDiscrepancy {
  tDiscrepancyObjectRow row;
  std::string container;
  int32_t dalvoId = 0;
  bool act = false;
  bool reverse = false;
  bool noImport = false;
  bool noSync = false;
};

// One run over one working folder, made by main from the switch list. Every table it opens is
// closed again before the operation that opened it returns, so that a run that ends (or breaks
// off) between two operations leaves no table open.
class tBuilder {
 public:
  explicit tBuilder(tSwitches switches)
      : switches_(std::move(switches)), work_(switches_.Get("TDIR")), log_(join(work_, "VULPORA.LOG")) {}

  int Run();

 private:
  // Returns the exit code so that a mode can log and leave in one statement.
  int Fail(const std::string& text) {
    log_.Line(text);
    return kFailed;
  }

  // Model reading.
  std::vector<tContainer> Containers();
  // Gives 0 when DDGLB cannot be opened or lacks the field, the same as a setting that was never
  // filled in.
  int32_t Setting(const char* field);
  int32_t NextId(const char* counter, int32_t base);
  std::vector<tModelField> FieldsOf(int32_t entity);
  std::vector<tModelIndex> IndexesOf(int32_t entity);
  std::map<char, int32_t> BaseTypes();

  // Modes.
  int Free();
  int ForSync();
  int Check();
  int Update();

  // A free table taken into the model: a new entity (entity 0) or the entity brought up to date.
  bool ImportTable(const std::string& folder, const std::string& name, int32_t entity, int32_t container);
  // The folder of an entity's free table: its own LOCATION, else its container's.
  std::string EntityFolder(int32_t entity, const std::string& containerLocation);
  int32_t FreeContainer(const std::string& location);
  bool HandOff(const char* kind, int32_t id);
  bool WriteDiscrepancies(const std::vector<tDiscrepancy>& rows);
  std::vector<tDiscrepancy> ReadDiscrepancies();
  tDiscrepancy CompareFree(const tContainer& container, int32_t entity, const std::string& name);
  // The file base (folder and name, no extension) of a free table, found without regard to case.
  static std::string TableBase(const std::string& folder, const std::string& name) {
    return join(folder, name);
  }
  // Looks at the .DBF alone; a missing index or memo file does not make the table absent.
  static bool TableExists(const std::string& base) { return fs::exists(disk_path(base + ".DBF")); }

  // The order of these three matters. Members are initialised as declared, and work_ is read from
  // switches_ while the log's path is built from work_, so moving one up would read a member that
  // does not exist yet.
  tSwitches switches_;
  std::string work_;
  tLog log_;
  // Filled by the first successful call of BaseTypes and reused for later tables of the run.
  std::map<char, int32_t> baseTypes_;
  // False until the first deletion of this run is handed off; that call clears out the table of an
  // earlier run.
  bool handOffStarted_ = false;
};

std::vector<tContainer> tBuilder::Containers() {
  std::vector<tContainer> containers;
  tOpenTable table(work_, "DDDBC");
  if (!table.IsOpen()) return containers;
  for (const int32_t record : records_of(table.Get())) {
    tContainer container;
    container.id = number_of(table.Get(), record, "IDENTIFIER");
    container.name = text_of(table.Get(), record, "NAME");
    container.location = text_of(table.Get(), record, "LOCATION");
    container.locationDb = text_of(table.Get(), record, "LOCATIONDB");
    const std::string letter = text_of(table.Get(), record, "CHECK_VFP");
    // An empty letter counts as N, so a container that was never set up for checking is left out.
    container.letter = letter.empty() ? 'N' : letter[0];
    containers.push_back(container);
  }
  return containers;
}

int32_t tBuilder::Setting(const char* field) {
  tOpenTable settings(work_, "DDGLB");
  if (!settings.IsOpen()) return 0;
  return number_of(settings.Get(), settings->First(), field);
}

// The counter holds the next identifier to give out, not the last one used. An empty counter
// starts at base: LAST_FLD at 0 yields 400 and stores 401, and the next call yields 401. The
// counter is advanced before the caller writes its record, so a failure later on leaves a gap and
// not a duplicate. A result of 0 means failure and must not be used as an identifier.
int32_t tBuilder::NextId(const char* counter, int32_t base) {
  tOpenTable settings(work_, "DDGLB");
  if (!settings.IsOpen()) return 0;
  const int32_t record = settings->First();
  int32_t id = number_of(settings.Get(), record, counter);
  if (id == 0) id = base;
  if (!put_values(settings.Get(), record, {{counter, std::to_string(id + 1)}})) return 0;
  return id;
}

// Gives the fields sorted by NUMBER. ImportTable relies on this when it takes the last one's
// number as the highest, and Update when it lays out a table's columns.
std::vector<tModelField> tBuilder::FieldsOf(int32_t entity) {
  std::vector<tModelField> fields;
  tOpenTable table(work_, "DDFLD");
  if (!table.IsOpen()) return fields;
  for (const int32_t record : records_of(table.Get())) {
    if (number_of(table.Get(), record, "I_ENTITY") != entity) continue;
    tModelField field;
    field.record = record;
    field.id = number_of(table.Get(), record, "IDENTIFIER");
    field.number = number_of(table.Get(), record, "NUMBER");
    field.def.name = text_of(table.Get(), record, "NAME").c_str();
    const std::string type = text_of(table.Get(), record, "TYPE");
    // A field without a type is read as C, and a lower-case letter is raised so that it compares
    // equal to the type letters of a table on disk.
    field.def.type =
        type.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
    field.def.length = number_of(table.Get(), record, "LEN");
    field.def.decimals = number_of(table.Get(), record, "DEC");
    fields.push_back(field);
  }
  std::sort(fields.begin(), fields.end(),
            [](const tModelField& a, const tModelField& b) { return a.number < b.number; });
  return fields;
}

std::vector<tModelIndex> tBuilder::IndexesOf(int32_t entity) {
  std::vector<tModelIndex> indexes;
  tOpenTable table(work_, "DDIDX");
  if (!table.IsOpen()) return indexes;
  for (const int32_t record : records_of(table.Get())) {
    if (number_of(table.Get(), record, "I_ENTITY") != entity) continue;
    tModelIndex index;
    index.record = record;
    index.id = number_of(table.Get(), record, "IDENTIFIER");
    std::string tag = text_of(table.Get(), record, "TAG");
    // An index without a tag name of its own goes by its NAME, and that name is then what is
    // matched against the tags on disk.
    if (tag.empty()) tag = text_of(table.Get(), record, "NAME");
    index.def.name = tag.c_str();
    index.def.expression = text_of(table.Get(), record, "INDEX_KEY").c_str();
    index.def.filter = text_of(table.Get(), record, "CONDITION").c_str();
    index.def.descending = flag_of(table.Get(), record, "DESCENDING");
    indexes.push_back(index);
  }
  return indexes;
}

// The base types of the system: type letter to the program-wide domain's IDENTIFIER.
std::map<char, int32_t> tBuilder::BaseTypes() {
  // An empty map is not treated as a stored result, so a table that could not be read is tried
  // again on the next call.
  if (!baseTypes_.empty()) return baseTypes_;
  tRef<tTableDescr> table(new tTableDescr(join(switches_.Get("XL"), "DDDEFDOM").c_str(), true, true));
  if (!table->IsOpen()) return baseTypes_;
  for (const int32_t record : records_of(table.Get())) {
    if (upper(text_of(table.Get(), record, "DBMS")) != "VFP" ||
        text_of(table.Get(), record, "CATEGORY") != "0")
      continue;
    const std::string type = text_of(table.Get(), record, "TYPE");
    // emplace keeps the first entry, so when several rows share a type letter the earliest record
    // wins.
    if (!type.empty()) baseTypes_.emplace(type[0], number_of(table.Get(), record, "IDENTIFIER"));
  }
  table->Close();
  return baseTypes_;
}

// ---- Imports ----

int32_t tBuilder::FreeContainer(const std::string& location) {
  // Returns the first free-tables container, or makes one when there is none. A container without
  // a location takes on the one given. One that already has a location keeps it, and tables from
  // other folders are then found through the LOCATION stored with their entity.
  for (const tContainer& container : Containers()) {
    if (!container.IsFree()) continue;
    if (container.location.empty() && !location.empty()) {
      tOpenTable table(work_, "DDDBC");
      for (const int32_t record : records_of(table.Get()))
        if (number_of(table.Get(), record, "IDENTIFIER") == container.id)
          put_values(table.Get(), record, {{"LOCATION", location}});
    }
    return container.id;
  }
  // Reached when the model has no free-tables container yet. The identifier is drawn first, from
  // 2300 upwards if the counter is empty.
  const int32_t id = NextId("LAST_DBC", 2300);
  tOpenTable table(work_, "DDDBC");
  const int32_t record = table->Append();
  if (id == 0 || record <= 0 ||
      !put_values(table.Get(), record,
                  {{"IDENTIFIER", std::to_string(id)}, {"NAME", kFreeTables}, {"LOCATION", location}}))
    return 0;
  record_written();
  return id;
}

// Notes a model object for deletion by kind and identifier; its row in DDFLD or DDIDX is not
// touched here. The first call of a run starts a new TO_DELETE table and later calls add to it.
bool tBuilder::HandOff(const char* kind, int32_t id) {
  const std::string base = join(work_, "TO_DELETE");
  if (!handOffStarted_) {
    // Each import run hands off its own deletions; the rows of an earlier run were applied.
    for (const char* extension : {".DBF", ".CDX"}) {
      std::error_code ignored;
      fs::remove(disk_path(base + extension), ignored);
    }
    handOffStarted_ = true;
  }
  tRef<tTableDescr> table;
  // Creates the table with its two fields and no index on the first call, and opens the existing
  // one after that.
  if (TableExists(base)) {
    table.Reset(new tTableDescr(base.c_str(), true, true));
  } else {
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    fields->AddField("O_TYPE", 'C', 20, 0);
    fields->AddField("O_ID", 'N', 10, 0);
    table.Reset(new tTableDescr(base.c_str(), fields.Get(), nullptr));
  }
  const int32_t record = table->IsOpen() ? table->Append() : -1;
  const bool written =
      record > 0 && put_values(table.Get(), record, {{"O_TYPE", kind}, {"O_ID", std::to_string(id)}});
  table->Close();
  return written;
}

// An entity's own LOCATION goes before its container's. An identifier that is not in DDENT, such
// as 0, gives the container's folder.
std::string tBuilder::EntityFolder(int32_t entity, const std::string& containerLocation) {
  tOpenTable entities(work_, "DDENT");
  for (const int32_t record : records_of(entities.Get())) {
    if (number_of(entities.Get(), record, "IDENTIFIER") != entity) continue;
    const std::string own = text_of(entities.Get(), record, "LOCATION");
    return own.empty() ? containerLocation : own;
  }
  return containerLocation;
}

// Reads the table's shape first, then brings the entity, its fields and its indexes in line with
// it, in that order because the later rows carry the entity's identifier. Nothing is rolled back:
// false can mean that part of the rows has already been written.
bool tBuilder::ImportTable(const std::string& folder, const std::string& name, int32_t entity,
                           int32_t container) {
  const std::string base = TableBase(folder, name);
  tShape shape;
  // Done before the first write, so a table that cannot be read leaves the model as it was.
  if (!read_shape(base, shape)) {
    log_.Line("cannot read the free table " + native_path(base) + ".DBF");
    return false;
  }
  const std::map<char, int32_t> baseTypes = BaseTypes();
  if (entity == 0) {
    // From here on a new entity takes the same path as a known one. It has no fields or indexes
    // yet, so each one found on disk is appended.
    entity = NextId("LAST_ENT", 100);
    tOpenTable entities(work_, "DDENT");
    const int32_t record = entity > 0 && entities.IsOpen() ? entities->Append() : -1;
    // LOCATION records the folder the table was taken from, which lets EntityFolder find it again
    // even when the container points elsewhere.
    if (record <= 0 || !put_values(entities.Get(), record,
                                   {{"IDENTIFIER", std::to_string(entity)},
                                    {"NAME", name},
                                    {"I_DBC", std::to_string(container)},
                                    {"LOCATION", folder},
                                    {"IMPORTED", "T"},
                                    {"ATTACHED", "F"},
                                    {"CHECK_VFP", "F"}}))
      return false;
    record_written();
  }

  // Fields: new ones appended after the entity's last, changed ones rewritten, missing ones handed off.
  std::vector<tModelField> modelFields = FieldsOf(entity);
  // New fields continue from the highest number. With fields numbered 1, 2 and 5 in the model the
  // next one gets 6; existing numbers and the gap stay as they are.
  int32_t number = modelFields.empty() ? 0 : modelFields.back().number;
  for (const tFieldDef& field : shape.fields) {
    const auto known = std::find_if(modelFields.begin(), modelFields.end(), [&](const tModelField& model) {
      return upper(model.def.name.Str()) == upper(field.name.Str());
    });
    const auto type = baseTypes.find(field.type);
    // A type letter without a base type is stored with reference 0, and the import goes on.
    const std::string typeId = type != baseTypes.end() ? std::to_string(type->second) : "0";
    const std::vector<std::pair<const char*, std::string>> typeValues = {
        {"TYPE", std::string(1, field.type)},
        {"LEN", std::to_string(field.length)},
        {"DEC", std::to_string(field.decimals)},
        {"I_DOMAIN", typeId},
        {"I_TYPE", typeId}};
    // Opened afresh for each field and closed at the end of the pass. The record numbers collected
    // by FieldsOf stay valid, because the import only appends records or changes them in place.
    tOpenTable fields(work_, "DDFLD");
    if (!fields.IsOpen()) return false;
    if (known != modelFields.end()) {
      // An unchanged field is not written at all, which leaves its domain reference alone. A
      // changed one has I_DOMAIN and I_TYPE set back to the base type of its new type letter,
      // while its name, number and key settings stay.
      if (known->def.type == field.type && known->def.length == field.length &&
          known->def.decimals == field.decimals)
        continue;
      if (!put_values(fields.Get(), known->record, typeValues)) return false;
      continue;
    }
    const int32_t id = NextId("LAST_FLD", 400);
    const int32_t record = id > 0 ? fields->Append() : -1;
    std::vector<std::pair<const char*, std::string>> values = {{"IDENTIFIER", std::to_string(id)},
                                                               {"I_ENTITY", std::to_string(entity)},
                                                               {"NUMBER", std::to_string(++number)},
                                                               {"NAME", field.name.Str()},
                                                               {"IMPORTED", "T"},
                                                               {"P_KEY", "F"},
                                                               {"NULL", "F"}};
    values.insert(values.end(), typeValues.begin(), typeValues.end());
    if (record <= 0 || !put_values(fields.Get(), record, values)) return false;
    record_written();
  }
  // Looks through the fields the model had before the import, so those just appended are not
  // considered. A field whose name is no longer on disk is handed off by identifier.
  for (const tModelField& model : modelFields) {
    const bool kept = std::any_of(shape.fields.begin(), shape.fields.end(), [&](const tFieldDef& field) {
      return upper(model.def.name.Str()) == upper(field.name.Str());
    });
    if (!kept && !HandOff(kFieldKind, model.id)) return false;
  }

  // Indexes: the production index's tags.
  const std::vector<tModelIndex> modelIndexes = IndexesOf(entity);
  // Index numbers go on from the number of indexes in the model: with two known, the next tag gets
  // 3.
  int32_t indexNumber = static_cast<int32_t>(modelIndexes.size());
  for (const tTagDef& tag : shape.tags) {
    const auto known = std::find_if(modelIndexes.begin(), modelIndexes.end(), [&](const tModelIndex& model) {
      return upper(model.def.name.Str()) == upper(tag.name.Str());
    });
    tOpenTable indexes(work_, "DDIDX");
    if (!indexes.IsOpen()) return false;
    if (known != modelIndexes.end()) {
      // A known tag is judged by its key expression, with blanks and case set aside. When that
      // differs, the new expression is stored and EXP_BUILD is set to F; the other columns keep
      // their values.
      if (squeeze(known->def.expression.Str()) != squeeze(tag.expression.Str()) &&
          !put_values(indexes.Get(), known->record,
                      {{"INDEX_KEY", tag.expression.Str()}, {"EXP_BUILD", "F"}}))
        return false;
      continue;
    }
    const int32_t id = NextId("LAST_IDX", 500);
    const int32_t record = id > 0 ? indexes->Append() : -1;
    // The tag's name goes into both NAME and TAG, so IndexesOf finds it under the same name on the
    // next import. Uniqueness is carried by TYPE, C for a unique tag and R otherwise.
    if (record <= 0 || !put_values(indexes.Get(), record,
                                   {{"IDENTIFIER", std::to_string(id)},
                                    {"I_ENTITY", std::to_string(entity)},
                                    {"NUMBER", std::to_string(++indexNumber)},
                                    {"NAME", tag.name.Str()},
                                    {"TAG", tag.name.Str()},
                                    {"INDEX_KEY", tag.expression.Str()},
                                    {"CONDITION", tag.filter.Str()},
                                    {"TYPE", tag.unique ? "C" : "R"},
                                    {"P_INDEX", "F"},
                                    {"EXP_BUILD", "F"},
                                    {"DESCENDING", tag.descending ? "T" : "F"},
                                    {"IMPORTED", "T"}}))
      return false;
    record_written();
  }
  for (const tModelIndex& model : modelIndexes) {
    const bool kept = std::any_of(shape.tags.begin(), shape.tags.end(), [&](const tTagDef& tag) {
      return upper(model.def.name.Str()) == upper(tag.name.Str());
    });
    if (!kept && !HandOff(kIndexKind, model.id)) return false;
  }
  return true;
}

// The entity of the name in the container, 0 when none.
int32_t entity_named(const std::string& work, const std::string& name, int32_t container,
                     int32_t defaultContainer) {
  // Returning 0 for "none" fits ImportTable, which takes an entity of 0 as the order to create
  // one.
  tOpenTable entities(work, "DDENT");
  if (!entities.IsOpen()) return 0;
  for (const int32_t record : records_of(entities.Get())) {
    int32_t owner = number_of(entities.Get(), record, "I_DBC");
    // An entity without a container reference belongs to the default container, the same rule that
    // the check applies.
    if (owner == 0) owner = defaultContainer;
    if (owner == container && upper(text_of(entities.Get(), record, "NAME")) == upper(name))
      return number_of(entities.Get(), record, "IDENTIFIER");
  }
  return 0;
}

// Imports the listed tables one after the other. A listed table that is not on disk is logged and
// passed over, while a failed import ends the run, with the tables before it already taken in.
int tBuilder::Free() {
  tOpenTable list(work_, "F_T_LIST");
  if (!list.IsOpen()) return Fail("the free-table list F_T_LIST cannot be read");
  struct tChosen {
    std::string name;
    std::string location;
  };
  std::vector<tChosen> chosen;
  for (const int32_t record : records_of(list.Get()))
    chosen.push_back({text_of(list.Get(), record, "NAME"), text_of(list.Get(), record, "LOCATION")});
  // The list was copied into memory, so its table is released before the imports start and does
  // not stay open until the method ends.
  list->Close();
  const int32_t defaultContainer = Setting("I_DBCDEF");
  for (const tChosen& table : chosen) {
    const int32_t container = FreeContainer(table.location);
    if (container == 0) return Fail("the free-tables container cannot be written");
    const std::string base = TableBase(table.location, table.name);
    if (!TableExists(base)) {
      log_.Line("free table " + native_path(base) + ".DBF not found");
      continue;
    }
    // Looking the entity up by name here is what makes a repeated import update the entity instead
    // of adding a second one.
    if (!ImportTable(table.location, table.name, entity_named(work_, table.name, container, defaultContainer),
                     container))
      return Fail("the model's tables could not be written for " + table.name);
  }
  return kDone;
}

// Reads the object rows alone. The member rows in CDISCREP are not needed, because both users of
// this list work out the changes again from the tables themselves. If PDISCREP cannot be opened
// the list is empty.
std::vector<tDiscrepancy> tBuilder::ReadDiscrepancies() {
  std::vector<tDiscrepancy> rows;
  tOpenTable table(work_, "PDISCREP");
  if (!table.IsOpen()) return rows;
  for (const int32_t record : records_of(table.Get())) {
    tDiscrepancy row;
    row.container = text_of(table.Get(), record, "DBC_NAME");
    row.row.name = text_of(table.Get(), record, "O_NAME").c_str();
    row.row.kind = text_of(table.Get(), record, "O_TYPE").c_str();
    row.row.status = text_of(table.Get(), record, "D_TYPE").c_str();
    row.dalvoId = number_of(table.Get(), record, "DALVO_ID");
    row.act = flag_of(table.Get(), record, "ACT");
    row.reverse = flag_of(table.Get(), record, "REVERSE");
    row.noImport = flag_of(table.Get(), record, "NO_IMPORT");
    row.noSync = flag_of(table.Get(), record, "NO_SYNC");
    rows.push_back(row);
  }
  return rows;
}

// The import half of a synchronisation. It passes over rows that are not ticked, not reversed or
// barred from import, as well as those of other containers.
int tBuilder::ForSync() {
  if (upper(switches_.Get("M")) != "FREE") {
    log_.Line("importing from database containers (" + switches_.Get("CDBC") + ") is not supported");
    return kUnsupported;
  }
  const std::vector<tDiscrepancy> rows = ReadDiscrepancies();
  const int32_t defaultContainer = Setting("I_DBCDEF");
  for (const tDiscrepancy& row : rows) {
    if (!row.act || !row.reverse || row.noImport || upper(row.container) != kFreeTables) continue;
    if (tString(row.row.kind) != tStr(kTableKind)) continue;
    const std::string status = row.row.status.Str();
    // The other statuses leave nothing to import: "Not in DB" has no file to read, and "Same in
    // DB" has no difference.
    if (status != kNotInModel && status != kDiffersInDb) continue;
    std::string location;
    // Read again for each row, because FreeContainer may have created the container or filled in
    // its location for the row before.
    for (const tContainer& container : Containers())
      if (container.IsFree()) location = container.location;
    const int32_t container = FreeContainer(location);
    const std::string name = row.row.name.Str();
    // A differing table carries its entity's identifier in the row, but one that is not in the
    // model has none. The search by name then catches an entity that has come to exist since the
    // check, so it is updated and not created twice.
    int32_t entity = status == kDiffersInDb ? row.dalvoId : 0;
    if (entity == 0) entity = entity_named(work_, name, container, defaultContainer);
    const std::string folder = entity != 0 ? EntityFolder(entity, location) : location;
    if (!TableExists(TableBase(folder, name))) {
      log_.Line("free table " + native_path(TableBase(folder, name)) + ".DBF not found");
      continue;
    }
    if (!ImportTable(folder, name, entity, container))
      return Fail("the model's tables could not be written for " + name);
  }
  return kDone;
}

// ---- The check ----

tDiscrepancy tBuilder::CompareFree(const tContainer& container, int32_t entity, const std::string& name) {
  tDiscrepancy found;
  found.container = container.name;
  found.dalvoId = entity;
  found.row.name = name.c_str();
  found.row.kind = kTableKind;
  const std::string base = TableBase(EntityFolder(entity, container.location), name);
  tShape shape;
  if (!TableExists(base)) {
    found.row.status = kNotInDb;
    // A missing table is ticked to be created from the model. Import is barred since there is no
    // file to take in.
    found.act = true;
    found.noImport = true;
    return found;
  }
  if (!read_shape(base, shape)) {
    std::ofstream(disk_path(join(work_, "DV_CHECK.ERR")), std::ios::app | std::ios::binary)
        << "cannot read the free table " << native_path(base) << ".DBF\r\n";
    found.row.status = kDiffersInDb;
    // With both directions barred and act left false, the row can be listed but not carried out.
    // The model's view of the table is not compared, since the other side is unknown.
    found.noSync = true;
    found.noImport = true;
    return found;
  }
  auto member = [](const std::string& memberName, const char* kind, const char* status) {
    tDiscrepancyMemberRow row;
    row.name = memberName.c_str();
    row.kind = kind;
    row.status = status;
    return row;
  };
  // Adds a row for one differing property with both values as text, the model's first and the one
  // from disk second.
  auto property = [&](const std::string& memberName, const char* kind, const char* title,
                      const std::string& model, const std::string& database) {
    tDiscrepancyMemberRow row = member(memberName, kind, kDiffersInDb);
    row.property = title;
    row.modelValue = model.c_str();
    row.otherValue = database.c_str();
    found.row.members.push_back(row);
  };

  const std::vector<tModelField> modelFields = FieldsOf(entity);
  // The first pass finds members that are missing on disk or differ, the second those that exist
  // only on disk. Both are needed, as neither sees the other's extras.
  for (const tModelField& model : modelFields) {
    const auto disk = std::find_if(shape.fields.begin(), shape.fields.end(), [&](const tFieldDef& field) {
      return upper(field.name.Str()) == upper(model.def.name.Str());
    });
    const std::string fieldName = model.def.name.Str();
    if (disk == shape.fields.end()) {
      found.row.members.push_back(member(fieldName, kFieldKind, kNotInDb));
      continue;
    }
    if (disk->type != model.def.type)
      property(fieldName, kFieldKind, "Type", std::string(1, model.def.type), std::string(1, disk->type));
    // Length and decimals are compared only when the types agree, since they mean little across
    // types. A model field C 20 against C 30 on disk gives one Length row, 20 and 30; C 20 against
    // N 10 gives a single Type row.
    if (has_length(model.def.type) && disk->type == model.def.type && disk->length != model.def.length)
      property(fieldName, kFieldKind, "Length", std::to_string(model.def.length),
               std::to_string(disk->length));
    if (has_decimals(model.def.type) && disk->type == model.def.type && disk->decimals != model.def.decimals)
      property(fieldName, kFieldKind, "Decimals", std::to_string(model.def.decimals),
               std::to_string(disk->decimals));
  }
  for (const tFieldDef& field : shape.fields) {
    const bool known = std::any_of(modelFields.begin(), modelFields.end(), [&](const tModelField& model) {
      return upper(field.name.Str()) == upper(model.def.name.Str());
    });
    if (!known) found.row.members.push_back(member(field.name.Str(), kFieldKind, kNotInModel));
  }
  // Tags get the same two passes as fields. For a tag present on both sides the key expression is
  // compared in its squeezed form, but the row shows both expressions as written.
  const std::vector<tModelIndex> modelIndexes = IndexesOf(entity);
  for (const tModelIndex& model : modelIndexes) {
    const auto disk = std::find_if(shape.tags.begin(), shape.tags.end(), [&](const tTagDef& tag) {
      return upper(tag.name.Str()) == upper(model.def.name.Str());
    });
    const std::string tagName = model.def.name.Str();
    if (disk == shape.tags.end()) {
      found.row.members.push_back(member(tagName, kIndexKind, kNotInDb));
    } else if (squeeze(disk->expression.Str()) != squeeze(model.def.expression.Str())) {
      property(tagName, kIndexKind, "Expression", model.def.expression.Str(), disk->expression.Str());
    }
  }
  for (const tTagDef& tag : shape.tags) {
    const bool known = std::any_of(modelIndexes.begin(), modelIndexes.end(), [&](const tModelIndex& model) {
      return upper(tag.name.Str()) == upper(model.def.name.Str());
    });
    if (!known) found.row.members.push_back(member(tag.name.Str(), kIndexKind, kNotInModel));
  }
  found.row.status = found.row.members.empty() ? kSameInDb : kDiffersInDb;
  // A table with differences starts out ticked. reverse stays false, so unless it is changed the
  // row is meant for Update, which alters the free table to match the model.
  found.act = !found.row.members.empty();
  return found;
}

// Writes in two steps: the shared writer creates both tables from the object and member rows, then
// PDISCREP is opened again to fill the columns held outside those rows.
bool tBuilder::WriteDiscrepancies(const std::vector<tDiscrepancy>& rows) {
  tDiscrepancyRows tables;
  tables.layout = tDiscrepancyLayout::kSynchronisation;
  for (const tDiscrepancy& row : rows) tables.objects.push_back(row.row);
  // The writer names every object's container by one name; each row gets its own below.
  tString failed;
  if (!write_discrepancy_tables(tString(work_.c_str()).WithBackslash(), tables, failed)) return false;
  tOpenTable table(work_, "PDISCREP");
  if (!table.IsOpen()) return false;
  table->SelectTag("PRIMARY");
  for (size_t at = 0; at < rows.size(); ++at) {
    const tDiscrepancy& row = rows[at];
    // Relies on the objects being numbered from 1 in the order they were passed: the third row, at
    // index 2, is looked up as 3. Reordering the rows between the two steps would attach flags and
    // identifiers to the wrong objects.
    const int32_t record = table->SeekNumber(static_cast<double>(at + 1));
    if (record <= 0 || !put_values(table.Get(), record,
                                   {{"DBC_NAME", row.container},
                                    {"DALVO_ID", std::to_string(row.dalvoId)},
                                    {"ACT", row.act ? "T" : "F"},
                                    {"REVERSE", row.reverse ? "T" : "F"},
                                    {"NO_IMPORT", row.noImport ? "T" : "F"},
                                    {"NO_SYNC", row.noSync ? "T" : "F"}}))
      return false;
    record_written();
  }
  return true;
}

int tBuilder::Check() {
  std::error_code ignored;
  // CompareFree appends to this file, so the one from an earlier run has to go first. A file that
  // is not there is no error.
  fs::remove(disk_path(join(work_, "DV_CHECK.ERR")), ignored);
  const std::vector<tContainer> containers = Containers();
  const int32_t defaultContainer = Setting("I_DBCDEF");
  std::vector<tDiscrepancy> rows;
  for (const tContainer& container : containers) {
    if (container.letter == 'N') continue;
    // The container's entities that the check covers: all of them, or those marked.
    std::vector<std::pair<int32_t, std::string>> entities;
    {
      // The inner block closes DDENT before the comparison starts, since CompareFree opens the
      // same table again through EntityFolder.
      tOpenTable table(work_, "DDENT");
      for (const int32_t record : records_of(table.Get())) {
        int32_t owner = number_of(table.Get(), record, "I_DBC");
        // Entities without a container reference are checked together with those of the default
        // container.
        if (owner == 0) owner = defaultContainer;
        if (owner != container.id) continue;
        if (container.letter != 'A' && !flag_of(table.Get(), record, "CHECK_VFP")) continue;
        entities.emplace_back(number_of(table.Get(), record, "IDENTIFIER"),
                              text_of(table.Get(), record, "NAME"));
      }
    }
    // The entities are still listed, each barred in both directions, so that they appear in the
    // result instead of vanishing without notice.
    if (!container.IsFree()) {
      // A container's own file is not read here: nothing about its objects is known.
      log_.Line("container " + container.name + ": database container files are not supported; " +
                std::to_string(entities.size()) + " objects not compared");
      for (const auto& [id, name] : entities) {
        tDiscrepancy row;
        row.container = container.name;
        row.dalvoId = id;
        row.row.name = name.c_str();
        row.row.kind = kTableKind;
        row.row.status = kDiffersInDb;
        row.noSync = true;
        row.noImport = true;
        rows.push_back(row);
      }
      continue;
    }
    for (const auto& [id, name] : entities) rows.push_back(CompareFree(container, id, name));
    // Only a full check can look for unknown tables. With a partial one, entities that are not
    // marked are absent from the list, and their tables would wrongly be reported as not in the
    // model.
    if (container.letter != 'A' || container.location.empty()) continue;
    // Tables of the folder that the model does not know; never dropped unasked.
    std::vector<std::string> others;
    std::error_code listing;
    // With the error code passed in, a folder that does not exist yields an empty listing instead
    // of an exception.
    for (const auto& entry : fs::directory_iterator(disk_path(container.location), listing)) {
      const std::string file = entry.path().filename().string();
      if (entry.path().extension().string().size() != 4 || upper(entry.path().extension().string()) != ".DBF")
        continue;
      const std::string stem = entry.path().stem().string();
      const bool known = std::any_of(entities.begin(), entities.end(),
                                     [&](const auto& entity) { return upper(entity.second) == upper(stem); });
      if (!known) others.push_back(stem);
    }
    // A directory is listed in no particular order, so sorting without regard to case gives the
    // rows, and the numbers they are stored under, a settled order.
    std::sort(others.begin(), others.end(),
              [](const std::string& a, const std::string& b) { return upper(a) < upper(b); });
    for (const std::string& stem : others) {
      tDiscrepancy row;
      row.container = container.name;
      row.row.name = stem.c_str();
      row.row.kind = kTableKind;
      // The identifier stays 0 because there is no entity, and act stays false, so Update leaves
      // the table alone until the row is ticked.
      row.row.status = kNotInModel;
      rows.push_back(row);
    }
  }
  if (!WriteDiscrepancies(rows))
    return Fail("the discrepancy tables cannot be written in " + native_path(work_));
  return kDone;
}

// ---- The update of the free tables ----

int tBuilder::Update() {
  // Both lists are read up front. The model's fields and indexes are read later, for each row, so
  // a table is shaped by the model as it stands now and not as it was at the time of the check.
  const std::vector<tDiscrepancy> rows = ReadDiscrepancies();
  const std::vector<tContainer> containers = Containers();
  // Remembers that a row was left out while the loop carries on, so one unsupported object does
  // not hold up the others.
  bool unsupported = false;
  for (const tDiscrepancy& row : rows) {
    // Reversed rows are imports and belong to ForSync. A row that is not ticked is left alone in
    // both.
    if (!row.act || row.reverse) continue;
    const auto container = std::find_if(containers.begin(), containers.end(), [&](const tContainer& each) {
      return upper(each.name) == upper(row.container);
    });
    if (container == containers.end()) continue;
    const std::string name = row.row.name.Str();
    if (!container->IsFree() || row.noSync) {
      log_.Line("container " + row.container + ": " + name + " not synchronised (not supported)");
      unsupported = true;
      continue;
    }
    const std::string status = row.row.status.Str();
    // A table that is not in the model has no entity to ask for a folder, so the container's is
    // used; otherwise the entity's own location goes first.
    const std::string base = TableBase(
        status == kNotInModel ? container->location : EntityFolder(row.dalvoId, container->location), name);
    if (status == kNotInModel) {
      // Dropped tables are moved aside, never deleted: they hold the user's data.
      const fs::path aside = disk_path(container->location) / kDroppedFolder;
      std::error_code error;
      fs::create_directories(aside, error);
      // The index and memo files go along with the table where they exist, so that it stays
      // complete in the new place.
      for (const char* extension : {".DBF", ".CDX", ".FPT"}) {
        const fs::path file = disk_path(base + extension);
        if (fs::exists(file)) fs::rename(file, aside / file.filename(), error);
      }
      if (error) log_.Line("free table " + name + " could not be moved into " + aside.string());
      continue;
    }
    // The target shape is built in full from the model, not from the listed differences. Fields
    // come in NUMBER order, which becomes the column order on disk.
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    for (const tModelField& field : FieldsOf(row.dalvoId))
      fields->AddField(field.def.name, field.def.type, field.def.length, field.def.decimals);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    // Indexes without a key expression are left out, as there would be nothing to build a tag
    // from.
    for (const tModelIndex& index : IndexesOf(row.dalvoId))
      if (!tString(index.def.expression).IsEmpty())
        tags->AddTag(index.def.name, index.def.expression, index.def.filter, false, index.def.descending);
    if (status == kNotInDb) {
      // Without tags a null pointer is passed in place of an empty list, so the table is created
      // without a tag list.
      tRef<tTableDescr> made(
          new tTableDescr(base.c_str(), fields.Get(), tags->Count() > 0 ? tags.Get() : nullptr));
      const bool ok = made->IsOpen();
      made->Close();
      if (!ok) return Fail("free table " + native_path(base) + ".DBF cannot be created");
    } else if (status == kDiffersInDb) {
      tRef<tTableDescr> table(new tTableDescr(base.c_str(), false, false));
      // Gets the complete field and tag lists as the wanted end state, including those that
      // already match.
      if (!table->Restructure(fields.Get(), tags.Get()))
        return Fail("free table " + native_path(base) + ".DBF cannot be changed");
      table->Close();
    }
  }
  // Exit code 3 here does not mean that nothing was done: the supported rows were carried out, and
  // the log names the ones that were not.
  return unsupported ? kUnsupported : kDone;
}

// FORSYNC is tested before the mode, because "/M=FREE /FORSYNC" also carries the mode FREE and
// would otherwise start an import from F_T_LIST. DBC and VIEWS match none of the branches and end
// in the unsupported case.
int tBuilder::Run() {
  const std::string mode = upper(switches_.Get("M"));
  if (switches_.forSync) return ForSync();
  if (mode == "FREE") return Free();
  if (mode == "CHECK") return Check();
  if (mode == "UPDATE") return Update();
  log_.Line("mode " + mode + ": database container files (" + switches_.Get("CDBC") + ") are not supported");
  return kUnsupported;
}

}  // namespace

int main(int argc, char** argv) {
  // The whole switch list has to arrive as a single argument, so a caller going through a shell
  // must quote it. Errors found in main go to standard error, since the log's folder is not known
  // until the list has been read.
  if (argc != 2) {
    std::fprintf(stderr, "dbcbuild: one argument expected, the switch list\n");
    return kBadCommand;
  }
  tSwitches switches;
  std::string error;
  if (!split_switches(argv[1], switches, error)) {
    std::fprintf(stderr, "dbcbuild: %s\n", error.c_str());
    return kBadCommand;
  }
  const std::string mode = upper(switches.Get("M"));
  // The mode is checked here as well as in Run, so that an unknown mode counts as an unreadable
  // command (2) and a known one without support as unsupported (3).
  const bool known =
      mode == "CHECK" || mode == "UPDATE" || mode == "DBC" || mode == "FREE" || mode == "VIEWS";
  bool complete = known;
  // These switches must be present but may be empty, as in "/MN= /CP=". CDBC is asked for only in
  // the modes that work on a container's own file.
  for (const char* required : {"ML", "TDIR", "XL", "MN", "CP"})
    complete = complete && switches.values.count(required) > 0;
  if ((mode == "DBC" || mode == "VIEWS") && switches.values.count("CDBC") == 0) complete = false;
  // TDIR must also have a value: with an empty one, join would give paths directly under the root,
  // such as "/DDGLB".
  if (!complete || switches.Get("TDIR").empty()) {
    std::fprintf(stderr, "dbcbuild: mode or switches missing: %s\n", argv[1]);
    return kBadCommand;
  }
  // Comes before the builder opens its first table, and after the checks, so a refused command
  // line ends without starting the table engine.
  tCodeBase::Instance()->Init();
  return tBuilder(std::move(switches)).Run();
}
