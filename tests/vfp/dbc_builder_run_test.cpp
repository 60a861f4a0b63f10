// The agent's real runs of the container builder against the stand-in builder
// (tests/support/dbcbuild): free tables taken into a Visual FoxPro model, the check of the model
// against planted differences (the discrepancy rows read by another xBase reader and by our
// engine), the import of marked rows, the update of the free tables, containers' own files
// refused, and a builder that breaks off half-way, whose tables are offered back byte for byte.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/outside_program_run.h"
#include "agents/outside_run_dialogs.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/gui.h"
#include "gui/text/res_module.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "platform/os/path.h"
#include "platform/os/process.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"
#include "tests/support/dbcbuild/standin.h"
#include "tests/support/model_rows.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "vfp/dbc_import_runs.h"

namespace dbc_builder_run_test {

namespace {

namespace fs = std::filesystem;
using model_rows::kEnt;
using model_rows::kFld;

constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;

std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct tField {
  std::string name;
  char type;
  int32_t length;
  int32_t decimals;
  bool operator==(const tField&) const = default;
};
std::ostream& operator<<(std::ostream& out, const tField& field) {
  return out << field.name << " " << field.type << "(" << field.length << "," << field.decimals << ")";
}

struct tTag {
  std::string name;
  std::string expression;
};

// A free table with its production index, made by our engine.
void make_free_table(const std::string& base, const std::vector<tField>& fields,
                     const std::vector<tTag>& tags) {
  tRef<tFieldsDescr> definitions(new tFieldsDescr);
  for (const tField& field : fields)
    definitions->AddField(field.name.c_str(), field.type, field.length, field.decimals);
  tRef<tIndexesDescr> tagDefinitions(new tIndexesDescr);
  for (const tTag& tag : tags)
    tagDefinitions->AddTag(tag.name.c_str(), tag.expression.c_str(), "", false, false);
  std::error_code ignored;
  for (const char* extension : {".DBF", ".CDX", ".FPT"}) fs::remove(base + extension, ignored);
  tRef<tTableDescr> table(
      new tTableDescr(base.c_str(), definitions.Get(), tags.empty() ? nullptr : tagDefinitions.Get()));
  ASSERT_TRUE(table->IsOpen()) << base;
  const int32_t record = table->Append();
  ASSERT_GT(record, 0);
  tRef<tDescriptor> row(new tRecordDescr(table.Get(), record));
  row->Flush();
  table->Close();
}

// One PDISCREP row as the container dialogs read it.
struct tFinding {
  std::string container, name, kind, status;
  bool act, reverse, noImport, noSync;
  bool operator==(const tFinding&) const = default;
  bool operator<(const tFinding& other) const { return container + name < other.container + other.name; }
};
std::ostream& operator<<(std::ostream& out, const tFinding& row) {
  return out << row.container << "." << row.name << " " << row.kind << " " << row.status << " act=" << row.act
             << " reverse=" << row.reverse << " noImport=" << row.noImport << " noSync=" << row.noSync;
}

// One CDISCREP row: the member's name, kind, status, property and both values.
using tMemberFinding = std::array<std::string, 6>;

// The dialogs of the runs: the pick list takes the names it is told, the check selection is
// accepted, and each synchronisation dialog does the step it is given.
class tScriptedDialogs : public tTablePickList, public tDbcSyncDialogs {
 public:
  tScriptedDialogs() { outside_run_dialogs() = {this, this, nullptr}; }
  ~tScriptedDialogs() override { outside_run_dialogs() = {}; }
  bool Run(tDataModel*, const std::vector<std::string>&, const std::string&,
           std::vector<std::string>& chosen) override {
    chosen = pick;
    return true;
  }
  bool SelectObjects(tDataModel*, tErd*) override { return true; }
  int32_t Synchronize(tDataModel* model, tErd*, const tNumList&) override {
    ++synchronizeCalls;
    if (steps.empty()) return kClosed;
    const std::function<int32_t(tDataModel*)> step = steps.front();
    steps.erase(steps.begin());
    return step(model);
  }
  std::vector<std::string> pick;
  std::vector<std::function<int32_t(tDataModel*)>> steps;
  int synchronizeCalls = 0;
};

class DbcBuilderRunTest : public model_rows::tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    ASSERT_TRUE(tResModule::Get().SetLibrary(test_resource_library()));
    main = std::make_unique<tRecordingMainView>(temp / "DALVO.INI");
    const char* home = getenv("DALVO_HOME");
    previousHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
    temp.MakeDir("program home");
    setenv("DALVO_HOME", (temp / "program home").c_str(), 1);
    dbcbuild_standin::install(temp / "program home");
    unsetenv(dbcbuild_standin::kFailMidwayVariable);
    // Folders with blanks: every folder value stays one value of the switch list.
    temp.MakeDir("free tables");
    freeFolder = temp / "free tables";
    agent.Reset(new tModelAgent);
    ASSERT_TRUE(agent->CreateModel("Shop", ModelFolder("vfp shop").c_str(), false, "VFP"));
    model.Reset(agent->GetModel());
    workDir = native_path(tString(agent->GetWorkFolder()).Str());
  }
  void TearDown() override {
    unsetenv(dbcbuild_standin::kFailMidwayVariable);
    if (previousHome) {
      setenv("DALVO_HOME", previousHome->c_str(), 1);
    } else {
      unsetenv("DALVO_HOME");
    }
    if (agent) {
      agent->GetModel()->Close();
      model.Reset(nullptr);
      agent.Reset(nullptr);
    }
    main.reset();
    tModelRowsTest::TearDown();
  }

  std::string Base(const std::string& name) const { return freeFolder + "/" + name; }

  // CUSTOMER and ORDERS on disk, taken into the model by a FREE run.
  void ImportShop() {
    make_free_table(Base("CUSTOMER"), kCustomer, {{"ID", "ID"}, {"NAME", "UPPER(NAME)"}});
    make_free_table(Base("ORDERS"), kOrders, {{"NO", "NO"}});
    dialogs.pick = {"CUSTOMER", "ORDERS"};
    agent->BuildFreeTables(nullptr, (freeFolder + "\\").c_str(), false);
  }

  int32_t EntityId(const std::string& name) {
    tRef<tTableDescr> rows(new tTableDescr(Table(kEnt)));
    rows->SelectTag("");
    rows->HideDeleted(true);
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1))
      if (RowText(kEnt, record, "NAME") == name) return std::stoi(RowText(kEnt, record, "IDENTIFIER"));
    return 0;
  }
  // The entity's fields in NUMBER order.
  std::vector<tField> FieldsOf(const std::string& entityName) {
    const int32_t entity = EntityId(entityName);
    std::vector<std::pair<int32_t, tField>> numbered;
    tRef<tTableDescr> clone(new tTableDescr(Table(kFld)));
    tTableDescr* table = clone.Get();
    table->SelectTag("");
    table->HideDeleted(true);
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      if (std::stol(RowText(kFld, record, "I_ENTITY")) != entity) continue;
      const std::string type = RowText(kFld, record, "TYPE");
      numbered.emplace_back(std::stol(RowText(kFld, record, "NUMBER")),
                            tField{RowText(kFld, record, "NAME"), type.empty() ? ' ' : type[0],
                                   static_cast<int32_t>(std::stol(RowText(kFld, record, "LEN"))),
                                   static_cast<int32_t>(std::stol(RowText(kFld, record, "DEC")))});
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<tField> fields;
    for (const auto& [number, field] : numbered) fields.push_back(field);
    return fields;
  }
  // The entity's indexes as "TAG=expression", in record order.
  std::vector<std::string> IndexesOf(const std::string& entityName) {
    const int32_t entity = EntityId(entityName);
    std::vector<std::string> indexes;
    tRef<tTableDescr> clone(new tTableDescr(Table(model_rows::kIdx)));
    tTableDescr* table = clone.Get();
    table->SelectTag("");
    table->HideDeleted(true);
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      if (std::stol(RowText(model_rows::kIdx, record, "I_ENTITY")) != entity) continue;
      indexes.push_back(RowText(model_rows::kIdx, record, "TAG") + "=" +
                        RowText(model_rows::kIdx, record, "INDEX_KEY"));
    }
    return indexes;
  }

  // The free-tables container with the check letter "A" and the free tables' folder.
  void CheckAllFreeTables() { CheckFreeTables("A"); }
  void CheckFreeTables(const char* letter) {
    tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
    const int32_t record = containers->FindName("FREE TABLES");
    ASSERT_GT(record, 0);
    tRef<tDescriptor> container(containers->GetItem(record));
    container->PutField(letter, container->FindText("CHECK_VFP"));
    container->PutField(freeFolder.c_str(), container->FindText("LOCATION"));
    container->Flush();
  }

  // The rows of PDISCREP and CDISCREP through our engine.
  std::vector<tFinding> Findings() {
    std::vector<tFinding> rows;
    tRef<tTableDescr> table(new tTableDescr((workDir + "/PDISCREP").c_str(), true, true));
    EXPECT_TRUE(table->IsOpen());
    table->SelectTag("");
    auto text = [&](int32_t record, const char* field) {
      tRef<tDescriptor> row(new tRecordDescr(table.Get(), record));
      tString value;
      row->GetField(value, table->FieldNumber(field));
      return std::string(tString(value.Trim()).Str());
    };
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1))
      rows.push_back({text(record, "DBC_NAME"), text(record, "O_NAME"), text(record, "O_TYPE"),
                      text(record, "D_TYPE"), text(record, "ACT") == "T", text(record, "REVERSE") == "T",
                      text(record, "NO_IMPORT") == "T", text(record, "NO_SYNC") == "T"});
    table->Close();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  std::vector<tMemberFinding> MemberFindings() {
    std::vector<tMemberFinding> rows;
    tRef<tTableDescr> table(new tTableDescr((workDir + "/CDISCREP").c_str(), true, true));
    EXPECT_TRUE(table->IsOpen());
    table->SelectTag("");
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      tMemberFinding row;
      const char* fields[] = {"O_NAME", "O_TYPE", "D_TYPE", "PROPERTY", "M_VALUE", "DB_VALUE"};
      for (size_t at = 0; at < row.size(); ++at) {
        tRef<tDescriptor> item(new tRecordDescr(table.Get(), record));
        tString value;
        item->GetField(value, table->FieldNumber(fields[at]));
        row[at] = tString(value.Trim()).Str();
      }
      rows.push_back(row);
    }
    table->Close();
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // The rows of a table of the working folder as another reader (python3-dbfread) gives them,
  // one line a row with the fields separated by "|"; nullopt when that reader is not installed.
  std::optional<std::vector<std::string>> ReadWithDbfread(const std::string& table,
                                                          const std::string& fields) {
    if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string script = temp / "read_table.py";
    std::ofstream(script) << "import sys, dbfread\n"
                             "t = dbfread.DBF(sys.argv[1], load=True, ignore_missing_memofile=False)\n"
                             "for r in t.records:\n"
                             "    print('|'.join(('' if r[f] is None else str(r[f])).strip() for f in "
                             "sys.argv[2].split(',')))\n";
    const std::string out = temp / "read_table.out";
    const std::string command = "/usr/bin/python3 '" + script + "' '" + workDir + "/" + table + ".DBF' '" +
                                fields + "' > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << read_bytes(out);
    std::vector<std::string> lines;
    std::istringstream text(read_bytes(out));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // The model's dictionary tables by file name: their size and a digest of their bytes.
  std::map<std::string, std::string> TableBytes() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(workDir)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name.rfind("DD", 0) != 0) continue;
      const std::string bytes = read_bytes(entry.path());
      files[name] =
          std::to_string(bytes.size()) + " bytes, digest " + std::to_string(std::hash<std::string>()(bytes));
    }
    return files;
  }

  // The tables as a hand-over leaves them: the counters written, every table closed and opened again.
  void SettleTables() {
    model->SaveIdCounters();
    model->ReleaseDescriptors();
    tRef<tNumList> flags(model->GetDataDict()->CloseTables());
    model->GetDataDict()->ReopenTables(*flags);
  }

  // The entity's own check mark, as the check selection writes it.
  void MarkForCheck(const std::string& entityName, bool marked) {
    tRef<tDescriptor> entity(model->GetEntityById(EntityId(entityName)));
    ASSERT_TRUE(entity);
    entity->PutField(marked ? "T" : "F", entity->FindText("CHECK_VFP"));
    entity->Flush();
  }
  std::vector<std::string> FindingNames() {
    std::vector<std::string> names;
    for (const tFinding& row : Findings()) names.push_back(row.name + " " + row.status);
    return names;
  }

  // An entity made by the program, as the user adds one; its record number.
  int32_t AddEntity(const std::string& name) {
    tRef<tEntityDescr> entity(new tEntityDescr(model.Get(), name.c_str(), name.c_str(), "VFP", false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    const int32_t record = entity->GetRecordNumber();
    entity->Flush();
    return record;
  }
  // The record numbers of the entities, by name.
  std::map<std::string, int32_t> EntityRecords() {
    std::map<std::string, int32_t> records;
    tRef<tTableDescr> rows(new tTableDescr(Table(kEnt)));
    rows->SelectTag("");
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1))
      records[RowText(kEnt, record, "NAME")] = record;
    return records;
  }

  bool BoxShown(const std::string& text) const {
    return std::find(main->boxes.begin(), main->boxes.end(), text) != main->boxes.end();
  }
  std::string Log() const { return read_bytes(workDir + "/VULPORA.LOG"); }

  const std::vector<tField> kCustomer = {
      {"ID", 'N', 6, 0}, {"NAME", 'C', 30, 0}, {"BORN", 'D', 8, 0}, {"NOTE", 'M', 10, 0}};
  const std::vector<tField> kOrders = {{"NO", 'N', 8, 0}, {"CUSTOMER", 'N', 6, 0}, {"TOTAL", 'N', 10, 2}};

  std::unique_ptr<tRecordingMainView> main;
  std::optional<std::string> previousHome;
  std::string freeFolder;
  std::string workDir;
  tRef<tModelAgent> agent;
  tScriptedDialogs dialogs;
};

// ---- Free tables into the model ----

TEST_F(DbcBuilderRunTest, FreeTablesBecomeEntitiesWithTheirFieldsIndexesAndNewIdentifiers) {
  const int32_t notes = AddEntity("NOTES");
  const int32_t nextEntity = model->PeekId(ID_ENT);
  ImportShop();

  // Appended after the records there were, which keep their places.
  EXPECT_EQ(EntityRecords(), (std::map<std::string, int32_t>{
                                 {"NOTES", notes}, {"CUSTOMER", notes + 1}, {"ORDERS", notes + 2}}));

  EXPECT_EQ(FieldsOf("CUSTOMER"), kCustomer);
  EXPECT_EQ(FieldsOf("ORDERS"), kOrders);
  EXPECT_EQ(IndexesOf("CUSTOMER"), (std::vector<std::string>{"ID=ID", "NAME=UPPER(NAME)"}));
  EXPECT_EQ(IndexesOf("ORDERS"), (std::vector<std::string>{"NO=NO"}));
  // Identifiers from the model's counters, which the program reads back after the run.
  EXPECT_EQ(EntityId("CUSTOMER"), nextEntity);
  EXPECT_EQ(EntityId("ORDERS"), nextEntity + 1);
  EXPECT_EQ(model->PeekId(ID_ENT), nextEntity + 2);
  // The fields carry the system's base types, so the program's type rules apply to them.
  tRef<tDescriptor> customer(model->GetEntityById(EntityId("CUSTOMER")));
  tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
  const int32_t free = containers->FindName("FREE TABLES");
  ASSERT_GT(free, 0);
  tRef<tDescriptor> container(containers->GetItem(free));
  EXPECT_EQ(object_long(customer.Get(), "I_DBC"), object_long(container.Get(), "IDENTIFIER"));
  EXPECT_EQ(std::string(tString(tString(object_text(customer.Get(), "LOCATION")).Trim()).Str()), freeFolder);
  for (int32_t record = Table(kFld)->First(); record > 0; record = Table(kFld)->Skip(record, 1))
    EXPECT_NE(RowText(kFld, record, "I_DOMAIN"), "0") << RowText(kFld, record, "NAME");
  // Nothing went wrong: no failure box, nothing in the log.
  EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
  EXPECT_EQ(Log(), "");
}

TEST_F(DbcBuilderRunTest, ASecondImportOfAChangedTableAddsNewFieldsAndPurgesWhatTheTableLost) {
  ImportShop();
  const int32_t customer = EntityId("CUSTOMER");
  make_free_table(Base("CUSTOMER"), {{"ID", 'N', 8, 0}, {"NAME", 'C', 30, 0}, {"EMAIL", 'C', 60, 0}},
                  {{"ID", "ID"}});
  dialogs.pick = {"CUSTOMER"};
  agent->BuildFreeTables(nullptr, freeFolder.c_str(), false);

  EXPECT_EQ(EntityId("CUSTOMER"), customer) << "the entity is brought up to date, not made again";
  EXPECT_EQ(FieldsOf("CUSTOMER"),
            (std::vector<tField>{{"ID", 'N', 8, 0}, {"NAME", 'C', 30, 0}, {"EMAIL", 'C', 60, 0}}));
  EXPECT_EQ(IndexesOf("CUSTOMER"), (std::vector<std::string>{"ID=ID"}));
}

// ---- The check ----

TEST_F(DbcBuilderRunTest, CheckOfUnchangedTablesFindsNoDiscrepancy) {
  ImportShop();
  CheckAllFreeTables();
  agent->SyncVfpDatabases(nullptr);
  EXPECT_EQ(dialogs.synchronizeCalls, 0);
  EXPECT_TRUE(BoxShown(tResStr(IDS_NO_DISCREPANCIES).Str()));
  for (const tFinding& row : Findings()) EXPECT_EQ(row.status, "Same in DB") << row;
}

TEST_F(DbcBuilderRunTest, CheckListsEveryPlantedDifference) {
  ImportShop();
  CheckAllFreeTables();
  // A container whose own file the stand-in does not read, with one entity.
  {
    tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
    const int32_t record = containers->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> sales(containers->GetItem(record));
    sales->PutField("SALES", sales->FindText("NAME"));
    sales->PutField("A", sales->FindText("CHECK_VFP"));
    sales->PutField((temp / "sales").c_str(), sales->FindText("LOCATIONDB"));
    sales->Flush();
    AddEntity("INVOICE");
    tRef<tDescriptor> invoice(model->GetEntityById(EntityId("INVOICE")));
    invoice->PutFieldLong(object_long(sales.Get(), "IDENTIFIER"), invoice->FindText("I_DBC"));
    invoice->Flush();
  }
  // The planted differences: a field longer, one gone, one new, a tag gone; a table gone; a new table.
  make_free_table(Base("CUSTOMER"),
                  {{"ID", 'N', 6, 0}, {"NAME", 'C', 40, 0}, {"BORN", 'D', 8, 0}, {"EMAIL", 'C', 60, 0}},
                  {{"ID", "ID"}});
  fs::remove(Base("ORDERS") + ".DBF");
  fs::remove(Base("ORDERS") + ".CDX");
  make_free_table(Base("SUPPLIER"), {{"ID", 'N', 6, 0}}, {});

  agent->SyncVfpDatabases(nullptr);
  ASSERT_EQ(dialogs.synchronizeCalls, 1);

  // What the dialogs read: "Not in Model" is never dropped by default, the container's objects
  // are offered nothing but Ignore.
  const std::vector<tFinding> expected = {
      {"FREE TABLES", "CUSTOMER", "Table", "Differs in DB", true, false, false, false},
      {"FREE TABLES", "ORDERS", "Table", "Not in DB", true, false, true, false},
      {"FREE TABLES", "SUPPLIER", "Table", "Not in Model", false, false, false, false},
      {"SALES", "INVOICE", "Table", "Differs in DB", false, false, true, true},
  };
  EXPECT_EQ(Findings(), expected);
  const std::vector<tMemberFinding> members = {
      {"EMAIL", "Field", "Not in Model", "", "", ""},
      {"NAME", "Field", "Differs in DB", "Length", "30", "40"},
      {"NAME", "Index", "Not in DB", "", "", ""},
      {"NOTE", "Field", "Not in DB", "", "", ""},
  };
  EXPECT_EQ(MemberFindings(), members);

  // Another reader of xBase tables gives the same rows.
  const auto other =
      ReadWithDbfread("PDISCREP", "DBC_NAME,O_NAME,O_TYPE,D_TYPE,ACT,REVERSE,NO_IMPORT,NO_SYNC");
  if (!other) {
    std::printf("python3-dbfread is not installed: PDISCREP not read by another reader\n");
  } else {
    EXPECT_EQ(*other,
              (std::vector<std::string>{"FREE TABLES|CUSTOMER|Table|Differs in DB|True|False|False|False",
                                        "FREE TABLES|ORDERS|Table|Not in DB|True|False|True|False",
                                        "FREE TABLES|SUPPLIER|Table|Not in Model|False|False|False|False",
                                        "SALES|INVOICE|Table|Differs in DB|False|False|True|True"}));
    const auto otherMembers = ReadWithDbfread("CDISCREP", "O_NAME,O_TYPE,D_TYPE,PROPERTY,M_VALUE,DB_VALUE");
    ASSERT_TRUE(otherMembers);
    EXPECT_EQ(*otherMembers, (std::vector<std::string>{
                                 "EMAIL|Field|Not in Model|||", "NAME|Field|Differs in DB|Length|30|40",
                                 "NAME|Index|Not in DB|||", "NOTE|Field|Not in DB|||"}));
  }
  EXPECT_NE(Log().find("container SALES: database container files are not supported; 1 objects not compared"),
            std::string::npos)
      << Log();
}

TEST_F(DbcBuilderRunTest, CheckCoversTheObjectsTheContainersLetterNames) {
  ImportShop();
  fs::remove(Base("ORDERS") + ".DBF");
  fs::remove(Base("ORDERS") + ".CDX");
  make_free_table(Base("SUPPLIER"), {{"ID", 'N', 6, 0}}, {});
  struct tCase {
    const char* letter;
    std::vector<std::string> marked;
    std::vector<std::string> expected;  // the rows of the check
  };
  const std::vector<tCase> cases = {
      {"A", {}, {"CUSTOMER Same in DB", "ORDERS Not in DB", "SUPPLIER Not in Model"}},
      // The other letters cover the marked objects only; tables outside the model are not looked for.
      {"L", {"CUSTOMER"}, {"CUSTOMER Same in DB"}},
      {"L", {"ORDERS"}, {"ORDERS Not in DB"}},
      {"D", {"CUSTOMER", "ORDERS"}, {"CUSTOMER Same in DB", "ORDERS Not in DB"}},
      {"S", {"ORDERS"}, {"ORDERS Not in DB"}},
      {"N", {"ORDERS"}, {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.letter) + " " + std::to_string(c.marked.size()));
    CheckFreeTables(c.letter);
    for (const char* name : {"CUSTOMER", "ORDERS"})
      MarkForCheck(name, std::find(c.marked.begin(), c.marked.end(), name) != c.marked.end());
    dialogs.synchronizeCalls = 0;
    main->boxes.clear();
    agent->SyncVfpDatabases(nullptr);
    const bool found = std::any_of(c.expected.begin(), c.expected.end(), [](const std::string& row) {
      return row.find("Same in DB") == std::string::npos;
    });
    EXPECT_EQ(dialogs.synchronizeCalls, found ? 1 : 0);
    EXPECT_EQ(BoxShown(tResStr(IDS_NO_DISCREPANCIES).Str()), !found);
    EXPECT_EQ(FindingNames(), c.expected);
  }
}

TEST_F(DbcBuilderRunTest, AnUnreadableFreeTableIsAnErrorOfTheCheckAndOffersNothing) {
  ImportShop();
  CheckAllFreeTables();
  std::ofstream(Base("CUSTOMER") + ".DBF", std::ios::trunc | std::ios::binary) << "not a table";
  agent->SyncVfpDatabases(nullptr);

  const std::vector<tFinding> rows = Findings();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(),
            (tFinding{"FREE TABLES", "CUSTOMER", "Table", "Differs in DB", false, false, true, true}));
  EXPECT_NE(read_bytes(workDir + "/DV_CHECK.ERR").find("cannot read the free table"), std::string::npos);
}

// ---- Import and update of marked rows ----

// Marks the PDISCREP row of the object: ACT and REVERSE as given.
void mark_row(const std::string& workDir, const std::string& name, bool act, bool reverse) {
  tRef<tTableDescr> table(new tTableDescr((workDir + "/PDISCREP").c_str(), true, true));
  ASSERT_TRUE(table->IsOpen());
  table->SelectTag("");
  bool found = false;
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(table.Get(), record));
    tString value;
    row->GetField(value, table->FieldNumber("O_NAME"));
    if (!(tString(value.Trim()) == tStr(name.c_str()))) continue;
    row->PutField(act ? "T" : "F", table->FieldNumber("ACT"));
    row->PutField(reverse ? "T" : "F", table->FieldNumber("REVERSE"));
    row->Flush();
    found = true;
  }
  table->Close();
  EXPECT_TRUE(found) << name;
}

TEST_F(DbcBuilderRunTest, ImportOfMarkedRowsBringsTheTablesIntoTheModel) {
  ImportShop();
  CheckAllFreeTables();
  make_free_table(Base("CUSTOMER"),
                  {{"ID", 'N', 6, 0}, {"NAME", 'C', 30, 0}, {"BORN", 'D', 8, 0}, {"EMAIL", 'C', 60, 0}},
                  {{"ID", "ID"}});
  make_free_table(Base("SUPPLIER"), {{"ID", 'N', 6, 0}, {"TOWN", 'C', 20, 0}}, {{"ID", "ID"}});
  // "Syncronize..." of the discrepancy dialog: the two rows marked for import, the import targets
  // worked out from PDISCREP and the import runs made.
  std::vector<std::string> targets;
  std::optional<tOutsideOutcome> imported;
  dialogs.steps.push_back([&](tDataModel* checked) {
    mark_row(workDir, "CUSTOMER", true, true);
    mark_row(workDir, "SUPPLIER", true, true);
    tDbcImportPlan plan;
    {
      tRef<tTableDescr> pdiscrep(new tTableDescr((workDir + "/PDISCREP").c_str(), true, true));
      pdiscrep->SelectTag("NAME");
      plan = plan_dbc_import(checked, pdiscrep.Get());
      pdiscrep->Close();
    }
    for (const tString& target : plan.targets) targets.emplace_back(target.Str());
    imported = agent->ImportForSync(nullptr, plan.targets);
    return tDbcSyncDialogs::kClosed;
  });
  agent->SyncVfpDatabases(nullptr);

  EXPECT_EQ(targets, (std::vector<std::string>{"*"})) << "one run for the free tables";
  EXPECT_EQ(imported, tOutsideOutcome::kDone);
  EXPECT_EQ(FieldsOf("CUSTOMER"),
            (std::vector<tField>{
                {"ID", 'N', 6, 0}, {"NAME", 'C', 30, 0}, {"BORN", 'D', 8, 0}, {"EMAIL", 'C', 60, 0}}));
  EXPECT_EQ(IndexesOf("CUSTOMER"), (std::vector<std::string>{"ID=ID"})) << "the lost tag is purged";
  EXPECT_EQ(FieldsOf("SUPPLIER"), (std::vector<tField>{{"ID", 'N', 6, 0}, {"TOWN", 'C', 20, 0}}));
  EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
}

TEST_F(DbcBuilderRunTest, UpdateCarriesOutTheChosenActionsOnTheFreeTables) {
  ImportShop();
  CheckAllFreeTables();
  fs::remove(Base("ORDERS") + ".DBF");
  fs::remove(Base("ORDERS") + ".CDX");
  make_free_table(Base("SUPPLIER"), {{"ID", 'N', 6, 0}}, {});
  make_free_table(Base("OLDSTOCK"), {{"ID", 'N', 6, 0}}, {});
  make_free_table(Base("CUSTOMER"), {{"ID", 'N', 6, 0}, {"NAME", 'C', 40, 0}, {"EMAIL", 'C', 60, 0}},
                  {{"ID", "ID"}});
  // First dialog: the user asks to drop OLDSTOCK and synchronises; SUPPLIER keeps its default.
  dialogs.steps.push_back([&](tDataModel*) {
    mark_row(workDir, "OLDSTOCK", true, false);
    return tDbcSyncDialogs::kSynchronize;
  });
  agent->SyncVfpDatabases(nullptr);

  // ORDERS made again from the model and CUSTOMER altered to it, each with its indexes; OLDSTOCK
  // moved aside, SUPPLIER untouched.
  const auto shape = [](const std::string& base, std::vector<tField>& fields,
                        std::vector<std::string>& tags) {
    tRef<tTableDescr> table(new tTableDescr(base.c_str(), true, true));
    ASSERT_TRUE(table->IsOpen()) << base;
    tRef<tFieldsDescr> definitions(table->GetFieldsDescr());
    for (int32_t at = 1; at <= definitions->Count(); ++at) {
      const tFieldDef* field = definitions->At(at);
      fields.push_back({field->name.Str(), field->type, field->length, field->decimals});
    }
    tRef<tIndexesDescr> tagDefinitions(table->GetIndexesDescr());
    for (int32_t at = 1; at <= tagDefinitions->Count(); ++at)
      tags.push_back(std::string(tagDefinitions->At(at)->name.Str()) + "=" +
                     tagDefinitions->At(at)->expression.Str());
    table->Close();
  };
  std::vector<tField> ordersFields, customerFields;
  std::vector<std::string> ordersTags, customerTags;
  shape(Base("ORDERS"), ordersFields, ordersTags);
  shape(Base("CUSTOMER"), customerFields, customerTags);
  EXPECT_EQ(ordersFields, kOrders);
  EXPECT_EQ(ordersTags, (std::vector<std::string>{"NO=NO"}));
  EXPECT_EQ(customerFields, kCustomer);
  EXPECT_EQ(customerTags, (std::vector<std::string>{"ID=ID", "NAME=UPPER(NAME)"}));
  EXPECT_FALSE(fs::exists(Base("OLDSTOCK") + ".DBF"));
  EXPECT_TRUE(fs::exists(freeFolder + "/~DROPPED/OLDSTOCK.DBF"));
  EXPECT_TRUE(fs::exists(Base("SUPPLIER") + ".DBF"));
  EXPECT_TRUE(BoxShown(tResStr(IDS_DATABASES_UPDATED).Str()));
  // The check after the update still lists SUPPLIER, and the second dialog closed the loop.
  EXPECT_EQ(dialogs.synchronizeCalls, 2);
  const std::vector<tFinding> after = Findings();
  EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const tFinding& row) {
    return row.name == "SUPPLIER" && row.status == "Not in Model";
  }));
  EXPECT_FALSE(
      std::any_of(after.begin(), after.end(), [](const tFinding& row) { return row.name == "OLDSTOCK"; }));
}

// ---- What the stand-in refuses, and a builder that breaks off ----

TEST_F(DbcBuilderRunTest, ContainerFilesAreRefusedAsUnsupported) {
  struct tCase {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<tCase> cases = {
      {"container taken into the model", [&] { agent->BuildDbc(nullptr, (temp / "sales.dbc").c_str()); }},
      {"rows of a container imported",
       [&] { agent->ImportForSync(nullptr, {tString((temp / "sales.dbc").c_str())}); }},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    main->boxes.clear();
    SettleTables();
    const auto before = TableBytes();
    main->answers = {kYes};
    c.run();
    tString failed;
    format_res_string(failed, IDS_OUTSIDE_FAILED_RESTORE, "dbcbuild", 3);
    EXPECT_TRUE(BoxShown(failed.Str())) << (main->boxes.empty() ? "" : main->boxes.front());
    EXPECT_NE(Log().find("not supported"), std::string::npos) << Log();
    EXPECT_EQ(TableBytes(), before);
  }
}

TEST_F(DbcBuilderRunTest, ABuilderThatBreaksOffHalfWayLeavesTheTablesAsTheyWereWhenTheUserTakesThemBack) {
  make_free_table(Base("CUSTOMER"), kCustomer, {{"ID", "ID"}});
  dialogs.pick = {"CUSTOMER"};
  SettleTables();
  struct tCase {
    int32_t answer;
    bool identical;
  };
  for (const tCase c : {tCase{kYes, true}, tCase{kNo, false}}) {
    SCOPED_TRACE(c.answer == kYes ? "taken back" : "kept");
    const auto before = TableBytes();
    main->boxes.clear();
    main->answers = {c.answer};
    setenv(dbcbuild_standin::kFailMidwayVariable, "1", 1);
    agent->BuildFreeTables(nullptr, freeFolder.c_str(), false);
    unsetenv(dbcbuild_standin::kFailMidwayVariable);

    tString failed;
    format_res_string(failed, IDS_OUTSIDE_FAILED_RESTORE, "dbcbuild", 1);
    EXPECT_TRUE(BoxShown(failed.Str())) << (main->boxes.empty() ? "no box" : main->boxes.front());
    const auto after = TableBytes();
    if (c.identical) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(EntityId("CUSTOMER"), 0);
    } else {
      // Kept: what the builder wrote before it broke off is there (the hook did write).
      EXPECT_NE(after, before);
    }
  }
}

}  // namespace

namespace {

// ---- The switch list, read by the stand-in itself ----

TEST(DbcBuilderStandInTest, TheSwitchListIsSplitAtItsMarkersOnly) {
  tTempFolder temp("dbcbuild");
  const std::string work = temp / "work/M=odd folder";
  fs::create_directories(work);
  const std::string tail = " /XL=" + temp.Path() + "/ /MN=My /Model /TDIR=" + work;
  struct tCase {
    const char* what;
    std::vector<std::string> arguments;
    int exitCode;
    bool checked;  // the check's tables written into the working folder
  };
  const std::vector<tCase> cases = {
      // A marker counts only after a blank: "/M=" inside the folder name and "/Model" stay values.
      {"values with blanks and slashes", {"/M=CHECK /ML=" + work + tail + " /CP=0"}, 0, true},
      {"the mode in any case", {"/M=check /ML=" + work + tail + " /CP=1252"}, 0, true},
      {"no switch list", {}, 2, false},
      {"two arguments", {"/M=CHECK /ML=" + work + tail, "/CP=0"}, 2, false},
      {"text before the first switch", {"CHECK /M=CHECK /ML=" + work + tail + " /CP=0"}, 2, false},
      {"a switch given twice", {"/M=CHECK /ML=" + work + tail + " /CP=0 /CP=1"}, 2, false},
      {"a switch missing", {"/M=CHECK /ML=" + work + tail}, 2, false},
      {"an unknown mode", {"/M=DROP /ML=" + work + tail + " /CP=0"}, 2, false},
      {"a container mode without its container", {"/M=DBC /ML=" + work + tail + " /CP=0"}, 2, false},
      {"text after the import marker", {"/M=FREE /ML=" + work + tail + " /CP=0 /FORSYNC x"}, 2, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::remove(work + "/PDISCREP.DBF", ignored);
    std::vector<std::string> arguments = {"dbcbuild.exe"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    tChildProcess child;
    int error = 0;
    ASSERT_TRUE(child.Start(dbcbuild_standin::program(), arguments, "", error)) << error;
    uint32_t exitCode = 0;
    ASSERT_TRUE(child.Wait(exitCode));
    EXPECT_EQ(exitCode, static_cast<uint32_t>(c.exitCode));
    EXPECT_EQ(fs::exists(work + "/PDISCREP.DBF"), c.checked);
  }
}

}  // namespace

}  // namespace dbc_builder_run_test
