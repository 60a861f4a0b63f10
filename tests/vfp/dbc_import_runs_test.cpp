// "Syncronize..." and the other commands of the container discrepancy dialog over a Visual FoxPro
// model with its containers, against the stand-in builder (tests/support/dbcbuild) behind a
// recording script: which containers an import reads (order of first appearance in the tag order,
// each once, the free tables as "*", the container file with and without a separator), the exact
// argument vector of every run, nothing run without an import, a count to confirm before anything
// that only the databases hold is dropped, a builder that cannot start or fails ending the
// synchronisation, an end-to-end import of a changed free table (a new field in, a lost index
// purged, every table marked changed); then the compare of one attribute, the report as PDF, the
// builder's log and Check Again.

#include "vfp/dbc_import_runs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/outside_program_run.h"
#include "agents/outside_run_dialogs.h"
#include "agents/pick_dialog_seam.h"
#include "compare/dialog/discrepancy_dialog.h"
#include "dictionary/objects/dbc_descr.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/printer.h"
#include "gui/rich_edit.h"
#include "gui/text/res_module.h"
#include "gui/text/res_str.h"
#include "gui/text_diff_control.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/script_services.h"
#include "platform/os/path.h"
#include "platform/win32/win32.h"
#include "reports/crystal_report.h"
#include "reports/render/report_output.h"
#include "resources/res_ids.h"
#include "sync/discrepancy/discrepancy_tables.h"
#include "tests/agents/recording_erd.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/reports/report_pages_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/model_rows.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "vfp/dbc_discrepancy_rows.h"
#include "vfp/dialog/dbc_sync_dialog.h"
#include "vfp/dialog/dbc_sync_list_box.h"

namespace dbc_import_runs_test {

namespace {

namespace fs = std::filesystem;
using model_rows::kFld;
using model_rows::kIdx;
using reverse_dialog_test::click_button;
using reverse_dialog_test::pump;
using Lines = std::vector<std::string>;
using S = tDbcStatus;

constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;

// The stand-in, built beside this test's executable.
std::string standin_program() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / "dbcbuild_standin" / "dbcbuild").string();
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The main window: its printer is the one the report prints on.
class tPrinterMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tPrinter* GetPrinter() override { return printer; }
  tPrinter* printer = nullptr;
};

// The agent, with what it tells the tree panes recorded.
class tImportAgent : public tModelAgent {
 public:
  void OnEntityAdded(int32_t entityId, const tStr& caption) override {
    added.push_back(std::string("entity ") + caption.Str());
    tModelAgent::OnEntityAdded(entityId, caption);
  }
  void OnViewAdded(int32_t viewId, int32_t entityId, const tStr& name) override {
    added.push_back(std::string("view ") + name.Str());
    tModelAgent::OnViewAdded(viewId, entityId, name);
  }
  std::vector<std::string> added;
};

// The model's file editor: the files it was asked to open.
class tRecordingScriptHost : public tScriptHost {
 public:
  tRecordingScriptHost() { previous_ = set_script_host(this); }
  ~tRecordingScriptHost() override { set_script_host(previous_); }
  tTmpStr GetIniKeys(const tStr&) override { return tTmpStr(""); }
  tTmpStr ReadIniString(const tStr&, const tStr&, const tStr& defaultValue) override {
    return tTmpStr(defaultValue);
  }
  void ShowTextWindow(const tStr&, const tStr&, bool, bool, void*) override {}
  int32_t AskWithButtons(const tStr&, const tStr&, const tStr&) override { return 0; }
  bool EditInFileWindow(tDataModel*, const tStr& fileName, void*, bool, void*) override {
    edited.push_back(fs::path(native_path(fileName.Str())).filename().string());
    return true;
  }
  void OpenInEditor(const tStr& fileName) override {
    edited.push_back(fs::path(native_path(fileName.Str())).filename().string());
  }
  std::vector<std::string> edited;

 private:
  tScriptHost* previous_ = nullptr;
};

// A free table with its production index, made by our engine.
struct tColumn {
  const char* name;
  char type;
  int32_t length;
};
struct tTag {
  const char* name;
  const char* expression;
};
void make_free_table(const std::string& base, const std::vector<tColumn>& columns,
                     const std::vector<tTag>& tags) {
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  for (const tColumn& column : columns) fields->AddField(column.name, column.type, column.length, 0);
  tRef<tIndexesDescr> indexes(new tIndexesDescr);
  for (const tTag& tag : tags) indexes->AddTag(tag.name, tag.expression, "", false, false);
  std::error_code ignored;
  for (const char* extension : {".DBF", ".CDX", ".FPT"}) fs::remove(base + extension, ignored);
  tRef<tTableDescr> table(
      new tTableDescr(base.c_str(), fields.Get(), tags.empty() ? nullptr : indexes.Get()));
  ASSERT_TRUE(table->IsOpen()) << base;
  table->Close();
}

// An object of the builder's check: its container, kind, name, status, ACT and REVERSE as "TF",
// and the rows of its attributes.
struct tCheckRow {
  std::string dbc;
  std::string kind;
  std::string name;
  S status;
  std::string flags;
  std::vector<tDiscrepancyMemberRow> attributes = {};
};

tDiscrepancyMemberRow attribute(const char* kind, const char* name, const char* property, S status,
                                const char* modelValue = "", const char* databaseValue = "") {
  tDiscrepancyMemberRow row;
  row.kind = kind;
  row.name = name;
  row.property = property;
  row.status = dbc_status_text(status);
  row.modelValue = modelValue;
  row.otherValue = databaseValue;
  return row;
}

class DbcImportRunsTest : public model_rows::tModelRowsTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    ASSERT_TRUE(tResModule::Get().SetLibrary(test_resource_library()));
    tGUI::Get().SetResourceLibrary(test_resource_library());
    main = std::make_unique<tPrinterMainView>(temp / "DALVO.INI");
    const char* home = getenv("DALVO_HOME");
    previousHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
    temp.MakeDir("program home");
    programHome = temp / "program home";
    setenv("DALVO_HOME", programHome.c_str(), 1);
    unsetenv("DBCBUILD_EXIT");
    unsetenv("DALVO_DBCBUILD_FAIL_MIDWAY");
    argumentsFile = temp / "builder.args";
    InstallBuilder();
    temp.MakeDir("free tables");
    freeFolder = temp / "free tables";
    agent.Reset(new tImportAgent);
    ASSERT_TRUE(agent->CreateModel("Shop", ModelFolder("vfp shop").c_str(), false, "VFP"));
    model.Reset(agent->GetModel());
    work = tString(agent->GetWorkFolder()).Str();
    workDir = native_path(work);
  }
  void TearDown() override {
    CloseDialog();
    unsetenv("DBCBUILD_EXIT");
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

  // The builder of the program folder: a script that records its arguments (one line a run, each
  // argument in brackets) and exits with $DBCBUILD_EXIT when set; a run over a container's own
  // file ends there too (the stand-in does not read them), every other run is the stand-in's.
  void InstallBuilder() {
    temp.WriteScript("program home/dbcbuild",
                     "line=''\n"
                     "for argument in \"$@\"; do line=\"$line[$argument]\"; done\n"
                     "printf '%s\\n' \"$line\" >> '" +
                         argumentsFile +
                         "'\n"
                         "if [ -n \"$DBCBUILD_EXIT\" ]; then exit \"$DBCBUILD_EXIT\"; fi\n"
                         "case \"$1\" in /M=DBC*) exit 0;; esac\n"
                         "exec '" +
                         standin_program() + "' \"$@\"");
  }
  // The argument vectors of the builder's runs, in order.
  std::vector<Lines> Runs() const {
    std::vector<Lines> runs;
    std::istringstream lines(read_text(argumentsFile));
    for (std::string line; std::getline(lines, line);) {
      Lines arguments;
      for (size_t open = line.find('['); open != std::string::npos; open = line.find('[', open)) {
        const size_t close = line.find(']', open);
        arguments.push_back(line.substr(open + 1, close - open - 1));
        open = close;
      }
      runs.push_back(arguments);
    }
    return runs;
  }
  // The switch list of an import run from the free tables (target "*") or from a container file.
  std::string ImportSwitches(const std::string& target) const {
    const std::string folder = tString(outside_program_folder()).Str();
    if (target == "*")
      return "/M=FREE /ML=" + work + " /XL=" + folder + " /MN=Shop /TDIR=" + work + " /CP=0 /FORSYNC ";
    return "/M=DBC /ML=" + work + " /XL=" + folder + " /MN=Shop /TDIR=" + work + "  /CDBC=" + target +
           " /CP=0 /FORSYNC ";
  }

  // A container of the model with its location; "FREE TABLES" is the free tables' own.
  void AddContainer(const std::string& name, const std::string& locationDb) {
    tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
    const int32_t record = containers->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> container(containers->GetItem(record));
    ASSERT_TRUE(container->PutField(name.c_str(), container->FindText("NAME")));
    ASSERT_TRUE(container->PutField(locationDb.c_str(), container->FindText("LOCATIONDB")));
    ASSERT_TRUE(container->Flush());
  }
  void AddShopContainers() {
    AddContainer("FREE TABLES", "");
    AddContainer("SALES", "C:\\data\\sales");
    AddContainer("STOCK", "D:\\stock\\");
  }

  // The tables the builder's check leaves in the work folder: the exchange layout written whole,
  // then each object's container, ACT and REVERSE as the builder sets them.
  void WriteCheck(const std::vector<tCheckRow>& rows) {
    tDiscrepancyRows tables;
    tables.layout = tDiscrepancyLayout::kSynchronisation;
    for (const tCheckRow& row : rows) {
      tDiscrepancyObjectRow object;
      object.name = row.name.c_str();
      object.kind = row.kind.c_str();
      object.status = dbc_status_text(row.status);
      object.members = row.attributes;
      tables.objects.push_back(object);
    }
    tString failed;
    ASSERT_TRUE(write_discrepancy_tables(tStr((workDir + "/").c_str()), tables, failed)) << failed.Str();
    tRef<tTableDescr> table(new tTableDescr(tStr((workDir + "/PDISCREP").c_str()), true, true));
    ASSERT_TRUE(table->IsOpen());
    for (size_t index = 0; index < rows.size(); ++index) {
      tRef<tRecordDescr> record(new tRecordDescr(table.Get(), static_cast<int32_t>(index) + 1));
      ASSERT_TRUE(record->PutField(tStr(rows[index].dbc.c_str()), table->FieldNumber("DBC_NAME")));
      const std::string act(1, rows[index].flags[0]);
      const std::string reverse(1, rows[index].flags[1]);
      ASSERT_TRUE(record->PutField(tStr(act.c_str()), table->FieldNumber("ACT")));
      ASSERT_TRUE(record->PutField(tStr(reverse.c_str()), table->FieldNumber("REVERSE")));
      ASSERT_TRUE(record->PutField(tStr("F"), table->FieldNumber("NO_SYNC")));
      ASSERT_TRUE(record->PutField(tStr("F"), table->FieldNumber("NO_IMPORT")));
      ASSERT_TRUE(record->Flush());
    }
    ASSERT_TRUE(table->Close());
  }

  // The dialog run as the agent runs it; each script step gets the dialog while it is shown.
  int32_t RunDialog(const std::function<void(tDbcSyncDialog&)>& user) {
    tModalScripts scripts({[&](tDialog& shown) {
      auto* sync = dynamic_cast<tDbcSyncDialog*>(&shown);
      ASSERT_NE(sync, nullptr);
      user(*sync);
    }});
    return run_dbc_sync_dialog(model.Get(), nullptr, tNumList(false), nullptr);
  }
  // The dialog shown without a modal run, for the commands that leave it open.
  tDbcSyncDialog& OpenDialog() {
    CloseDialog();
    dialog.Reset(new tDbcSyncDialog(nullptr, model.Get(), nullptr, tNumList(false)));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  void CloseDialog() {
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
    pump();
  }

  int32_t EntityId(const std::string& name) {
    tRef<tTableDescr> rows(new tTableDescr(Table(model_rows::kEnt)));
    rows->SelectTag("");
    rows->HideDeleted(true);
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1))
      if (RowText(model_rows::kEnt, record, "NAME") == name)
        return std::stoi(RowText(model_rows::kEnt, record, "IDENTIFIER"));
    return 0;
  }
  // The live rows of a table that belong to the entity, by a field's text, in record order.
  Lines OfEntity(int32_t index, const std::string& entityName, const char* field) {
    const int32_t entity = EntityId(entityName);
    Lines texts;
    tRef<tTableDescr> clone(new tTableDescr(Table(index)));
    clone->SelectTag("");
    clone->HideDeleted(true);
    for (int32_t record = clone->First(); record > 0; record = clone->Skip(record, 1))
      if (std::stol(RowText(index, record, "I_ENTITY")) == entity)
        texts.push_back(RowText(index, record, field));
    return texts;
  }

  std::unique_ptr<tPrinterMainView> main;
  std::optional<std::string> previousHome;
  std::string programHome;
  std::string argumentsFile;
  std::string freeFolder;
  std::string work;
  std::string workDir;
  tRef<tImportAgent> agent;
  tRef<tDbcSyncDialog> dialog;
};

// ---- The import targets ----

struct tPlanCase {
  const char* label;
  std::vector<tCheckRow> rows;  // as the builder writes them, not in the tag's order
  bool anyAction;
  Lines targets;
  int32_t drops;
  int32_t droppedTables;
};

TEST_F(DbcImportRunsTest, ThePlanListsEachImportedContainerOnceInTagOrderAndCountsTheDrops) {
  AddShopContainers();
  const std::string sales = "C:\\data\\sales\\SALES.dbc";
  const std::string stock = "D:\\stock\\STOCK.dbc";
  const tPlanCase cases[] = {
      {"nothing marked",
       {{"SALES", "Table", "ORDERS", S::kDiffersInDb, "FF"}, {"SALES", "View", "V_X", S::kNotInModel, "FT"}},
       false,
       {},
       0,
       0},
      {"a mark on an object that is the same is work all the same",
       {{"SALES", "Table", "ORDERS", S::kSameInDb, "TF"}},
       true,
       {},
       0,
       0},
      {"create, drop and alter import nothing; the drops are counted, tables apart",
       {{"SALES", "Table", "ORDERS", S::kDiffersInDb, "TF"},
        {"SALES", "Table", "LEGACY", S::kNotInModel, "TF"},
        {"STOCK", "View", "V_OLD", S::kNotInModel, "TF"},
        {"STOCK", "Table", "PARTS", S::kNotInDb, "TF"}},
       true,
       {},
       2,
       1},
      {"several rows of one container: one target",
       {{"SALES", "Table", "ORDERS", S::kDiffersInDb, "TT"},
        {"SALES", "View", "V_OPEN", S::kNotInModel, "TT"},
        {"SALES", "Table", "CUSTOMER", S::kDiffersInDb, "TT"}},
       true,
       {sales},
       0,
       0},
      {"two containers and the free tables in the tag's order, the separator added only once",
       {{"STOCK", "Table", "ITEMS", S::kDiffersInDb, "TT"},
        {"SALES", "Table", "ORDERS", S::kDiffersInDb, "TT"},
        {"FREE TABLES", "Table", "CUSTOMER", S::kDiffersInDb, "TT"},
        {"STOCK", "Table", "PARTS", S::kNotInModel, "TT"},
        {"SALES", "Table", "LEGACY", S::kNotInModel, "TF"}},
       true,
       {"*", sales, stock},
       1,
       1},
      {"a container the model no longer has adds nothing",
       {{"GONE", "Table", "OLD", S::kDiffersInDb, "TT"}, {"STOCK", "Table", "ITEMS", S::kDiffersInDb, "TT"}},
       true,
       {stock},
       0,
       0},
      {"an import flag without an action imports nothing",
       {{"SALES", "Table", "ORDERS", S::kDiffersInDb, "FT"},
        {"STOCK", "Table", "ITEMS", S::kDiffersInDb, "TF"}},
       true,
       {},
       0,
       0},
  };
  for (const tPlanCase& test : cases) {
    SCOPED_TRACE(test.label);
    WriteCheck(test.rows);
    if (HasFatalFailure()) return;
    tRef<tTableDescr> pdiscrep(new tTableDescr(tStr((workDir + "/PDISCREP").c_str()), true, true));
    ASSERT_TRUE(pdiscrep->IsOpen());
    pdiscrep->SelectTag("NAME");
    const tDbcImportPlan plan = plan_dbc_import(model.Get(), pdiscrep.Get());
    pdiscrep->Close();
    EXPECT_EQ(plan.anyAction, test.anyAction);
    Lines targets;
    for (const tString& target : plan.targets) targets.emplace_back(target.Str());
    EXPECT_EQ(targets, test.targets);
    EXPECT_EQ(plan.drops, test.drops);
    EXPECT_EQ(plan.droppedTables, test.droppedTables);
  }
}

// ---- Synchronize ----

struct tRunCase {
  const char* label;
  std::vector<tCheckRow> rows;
  Lines targets;  // the runs' targets in order
};

// Each import target is one run of the builder with exactly its switch list; the dialog then ends
// so that the agent's update follows.
TEST_F(DbcImportRunsTest, SynchronizeRunsTheBuilderOncePerTargetWithItsExactArguments) {
  AddShopContainers();
  const tRunCase cases[] = {
      {"only create and alter: no run",
       {{"SALES", "Table", "ORDERS", S::kDiffersInDb, "TF"}, {"STOCK", "Table", "PARTS", S::kNotInDb, "TF"}},
       {}},
      {"one container with several rows",
       {{"SALES", "Table", "ORDERS", S::kDiffersInDb, "TT"},
        {"SALES", "View", "V_OPEN", S::kNotInModel, "TT"}},
       {"C:\\data\\sales\\SALES.dbc"}},
      {"two containers and the free tables",
       {{"STOCK", "Table", "ITEMS", S::kDiffersInDb, "TT"},
        {"FREE TABLES", "Table", "CUSTOMER", S::kDiffersInDb, "TT"},
        {"SALES", "Table", "ORDERS", S::kDiffersInDb, "TT"},
        {"GONE", "Table", "OLD", S::kDiffersInDb, "TT"}},
       {"*", "C:\\data\\sales\\SALES.dbc", "D:\\stock\\STOCK.dbc"}},
  };
  for (const tRunCase& test : cases) {
    SCOPED_TRACE(test.label);
    fs::remove(argumentsFile);
    main->boxes.clear();
    WriteCheck(test.rows);
    if (HasFatalFailure()) return;
    const int32_t result = RunDialog([](tDbcSyncDialog& shown) { click_button(shown, "Syncronize..."); });
    EXPECT_EQ(result, tDbcSyncDialogs::kSynchronize);
    std::vector<Lines> expected;
    for (const std::string& target : test.targets) expected.push_back({ImportSwitches(target)});
    EXPECT_EQ(Runs(), expected);
    EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
  }
}

TEST_F(DbcImportRunsTest, WithoutAnyActionNothingRunsAndTheDialogStaysOpen) {
  AddShopContainers();
  WriteCheck(
      {{"SALES", "Table", "ORDERS", S::kDiffersInDb, "FF"}, {"STOCK", "Table", "ITEMS", S::kNotInDb, "FT"}});
  bool stillOpen = false;
  const int32_t result = RunDialog([&](tDbcSyncDialog& shown) {
    click_button(shown, "Syncronize...");
    stillOpen = IsWindowVisible(shown.GetHandle()) != 0;
    click_button(shown, "&Close");
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(result, tDbcSyncDialogs::kClosed);
  EXPECT_EQ(main->boxes, Lines{"No objects were selected for synchronizing"});
  EXPECT_FALSE(fs::exists(argumentsFile));
}

// What only a database holds goes with its data: the user is told how much before anything runs,
// and No leaves the dialog open with nothing done.
TEST_F(DbcImportRunsTest, DropsAreConfirmedWithTheirCountBeforeAnythingRuns) {
  AddShopContainers();
  struct tCase {
    int32_t answer;
    int32_t result;
    size_t runs;
  };
  for (const tCase& test :
       {tCase{kNo, tDbcSyncDialogs::kClosed, 0}, tCase{kYes, tDbcSyncDialogs::kSynchronize, 1}}) {
    SCOPED_TRACE(test.answer == kYes ? "yes" : "no");
    fs::remove(argumentsFile);
    main->boxes.clear();
    WriteCheck({{"SALES", "Table", "LEGACY", S::kNotInModel, "TF"},
                {"SALES", "View", "V_OLD", S::kNotInModel, "TF"},
                {"SALES", "Table", "AUDIT", S::kNotInModel, "TF"},
                {"STOCK", "Table", "ITEMS", S::kDiffersInDb, "TT"}});
    if (HasFatalFailure()) return;
    const int32_t result = RunDialog([&](tDbcSyncDialog& shown) {
      // The dialog starts every drop of an object only the database has at Ignore: the user
      // chooses them again.
      tDbcSyncListBox* list = shown.GetDiscrepancyList();
      for (int32_t row = 1; row <= list->GetCount(); ++row)
        list->SetItemSelected(
            row, std::string(list->GetItemText(row).Str()).find("Not in Model") != std::string::npos);
      shown.ActionClicked(nullptr, static_cast<int32_t>(tDbcAction::kDrop));
      main->answers = {test.answer};
      click_button(shown, "Syncronize...");
      if (test.answer == kNo) click_button(shown, "&Close");
    });
    EXPECT_EQ(result, test.result);
    ASSERT_FALSE(main->boxes.empty());
    EXPECT_EQ(
        main->boxes.front(),
        "3 objects exist only in the databases and will be dropped from them, 2 of them tables with all "
        "their data. Drop them and synchronize?");
    EXPECT_EQ(Runs().size(), test.runs);
  }
}

// A builder that cannot be started or fails ends the synchronisation: the run says why, the
// remaining targets are not run and no update follows; the model keeps what it had.
TEST_F(DbcImportRunsTest, ABuilderThatCannotStartOrFailsEndsTheSynchronisation) {
  AddShopContainers();
  struct tCase {
    const char* label;
    bool installed;
    const char* exitCode;
    std::vector<int32_t> answers;  // to the offer of the tables as they were
    size_t runs;
  };
  const tCase cases[] = {
      {"missing", false, nullptr, {}, 0},
      {"failing, the tables taken back", true, "1", {kYes}, 1},
      {"failing, what it left kept", true, "1", {kNo}, 1},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    fs::remove(argumentsFile);
    fs::remove(programHome + "/dbcbuild");
    if (test.installed) InstallBuilder();
    if (test.exitCode != nullptr) setenv("DBCBUILD_EXIT", test.exitCode, 1);
    main->boxes.clear();
    WriteCheck({{"SALES", "Table", "ORDERS", S::kDiffersInDb, "TT"},
                {"STOCK", "Table", "ITEMS", S::kDiffersInDb, "TT"}});
    if (HasFatalFailure()) return;
    const int32_t entities = RowCount(model_rows::kEnt);
    main->answers = std::deque<int32_t>(test.answers.begin(), test.answers.end());
    const int32_t result = RunDialog([](tDbcSyncDialog& shown) { click_button(shown, "Syncronize..."); });
    unsetenv("DBCBUILD_EXIT");
    EXPECT_EQ(result, tDbcSyncDialogs::kClosed);
    EXPECT_EQ(Runs().size(), test.runs);
    ASSERT_FALSE(main->boxes.empty());
    EXPECT_NE(main->boxes.front().find("dbcbuild"), std::string::npos) << main->boxes.front();
    EXPECT_EQ(RowCount(model_rows::kEnt), entities);
  }
  InstallBuilder();
}

// End to end: the free tables taken in, one changed on disk and a new one beside it, the check run
// by the agent; the dialog imports both; the model has the new field and the new entity, the index
// the table lost is purged, every table is marked changed, the tree panes heard of the new entity,
// which is offered for placement on the diagram, and the diagram redraws the changed one.
TEST_F(DbcImportRunsTest, AnImportTakesAChangedFreeTableAndANewOneIntoTheModel) {
  make_free_table(freeFolder + "/CUSTOMER", {{"ID", 'N', 6}, {"NAME", 'C', 30}},
                  {{"ID", "ID"}, {"NAME", "UPPER(NAME)"}});
  if (HasFatalFailure()) return;
  struct tPick : tTablePickList, tDbcSyncDialogs {
    bool Run(tDataModel*, const std::vector<std::string>&, const std::string&,
             std::vector<std::string>& chosen) override {
      chosen = {"CUSTOMER"};
      return true;
    }
    bool SelectObjects(tDataModel*, tErd*) override { return true; }
    int32_t Synchronize(tDataModel* syncModel, tErd* diagram, const tNumList& flags) override {
      return step ? step(syncModel, diagram, flags) : kClosed;
    }
    std::function<int32_t(tDataModel*, tErd*, const tNumList&)> step;
  } dialogs;
  outside_run_dialogs() = {&dialogs, &dialogs, nullptr};
  agent->BuildFreeTables(nullptr, (freeFolder + "\\").c_str(), false);
  ASSERT_GT(EntityId("CUSTOMER"), 0);
  ASSERT_EQ(OfEntity(kIdx, "CUSTOMER", "TAG"), (Lines{"ID", "NAME"}));
  {
    tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
    const int32_t record = containers->FindName("FREE TABLES");
    ASSERT_GT(record, 0);
    tRef<tDescriptor> container(containers->GetItem(record));
    container->PutField("A", container->FindText("CHECK_VFP"));
    container->PutField(freeFolder.c_str(), container->FindText("LOCATION"));
    container->Flush();
  }
  make_free_table(freeFolder + "/CUSTOMER", {{"ID", 'N', 6}, {"NAME", 'C', 30}, {"EMAIL", 'C', 60}},
                  {{"ID", "ID"}});
  make_free_table(freeFolder + "/SUPPLIER", {{"ID", 'N', 6}}, {});
  fs::remove(argumentsFile);
  agent->added.clear();
  // Saved: no table counts as changed, so that only the import can mark them.
  ASSERT_TRUE(agent->CommitModel());
  for (int32_t index = 0; index < kDictTableCount; ++index)
    ASSERT_FALSE(model->GetDataDict()->IsTableChanged(index)) << index;

  Lines listed;
  bool allChanged = false;
  dialogs.step = [&](tDataModel* syncModel, tErd* diagram, const tNumList& flags) {
    tModalScripts scripts({[&](tDialog& shown) {
      auto& sync = dynamic_cast<tDbcSyncDialog&>(shown);
      tDbcSyncListBox* list = sync.GetDiscrepancyList();
      for (int32_t row = 1; row <= list->GetCount(); ++row) {
        listed.emplace_back(list->GetItemText(row).Str());
        list->SetItemSelected(row, true);
      }
      sync.ActionClicked(nullptr, static_cast<int32_t>(tDbcAction::kImport));
      click_button(sync, "Syncronize...");
      allChanged = true;
      for (int32_t index = 0; index < kDictTableCount; ++index)
        allChanged = allChanged && model->GetDataDict()->IsTableChanged(index);
    }});
    const int32_t answer = run_dbc_sync_dialog(syncModel, diagram, flags, nullptr);
    dialogs.step = nullptr;
    return answer;
  };
  // The model's diagram: what the runs appended is offered for placement, what was there redrawn.
  tRef<tRecordingErd> diagram(new tRecordingErd("Shop"));
  agent->Diagrams().Add(diagram.Get());
  std::vector<int32_t> offered;
  const tPickAnswerer previousPick = set_pick_answerer([&](tPickChoice& choice) {
    offered = choice.available.numbers;
    return false;
  });
  agent->SyncVfpDatabases(diagram.Get());
  set_pick_answerer(previousPick);
  outside_run_dialogs() = {};

  EXPECT_EQ(listed, (Lines{"Table\tFREE TABLES.CUSTOMER\tDiffers in DB\tAlter",
                           "Table\tFREE TABLES.SUPPLIER\tNot in Model\tIgnore"}));
  EXPECT_EQ(OfEntity(kFld, "CUSTOMER", "NAME"), (Lines{"ID", "NAME", "EMAIL"}));
  EXPECT_EQ(OfEntity(kIdx, "CUSTOMER", "TAG"), Lines{"ID"}) << "the lost index is purged";
  EXPECT_EQ(OfEntity(kFld, "SUPPLIER", "NAME"), Lines{"ID"});
  EXPECT_EQ(agent->added, Lines{"entity SUPPLIER"});
  EXPECT_EQ(offered, std::vector<int32_t>{EntityId("SUPPLIER")});
  const std::string redrawn =
      "RefreshEntity " + std::to_string(kErdEntity) + ":" + std::to_string(EntityId("CUSTOMER"));
  EXPECT_NE(std::find(diagram->calls.begin(), diagram->calls.end(), redrawn), diagram->calls.end())
      << ::testing::PrintToString(diagram->calls);
  EXPECT_TRUE(allChanged);
  // The check, one import run of the free tables, the agent's update and its check again.
  const std::vector<Lines> runs = Runs();
  Lines modes;
  for (const Lines& run : runs) modes.push_back(run.empty() ? "" : run[0].substr(0, run[0].find(' ')));
  EXPECT_EQ(modes, (Lines{"/M=CHECK", "/M=FREE", "/M=UPDATE", "/M=CHECK"}));
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[1], Lines{ImportSwitches("*")});
}

// ---- Compare, report, error log ----

// A check with a table, its members and a view, each with attributes that differ or not.
std::vector<tCheckRow> attribute_check() {
  return {{"SALES",
           "Table",
           "ORDERS",
           S::kDiffersInDb,
           "TF",
           {attribute("Table", "ORDERS", "COMMENT", S::kDiffersInDb, "Orders", "Orders of the shop"),
            attribute("Field", "NOTE", "LEN", S::kDiffersInDb, "10", "20"),
            attribute("Index", "XNOTE", "", S::kNotInDb)}},
          {"SALES",
           "View",
           "V_OPEN",
           S::kDiffersInDb,
           "TF",
           {attribute("View", "V_OPEN", "SQL", S::kDiffersInDb, "SELECT ID, NAME FROM ORDERS WHERE OPEN = 1",
                      "SELECT ID, NAME\r\nFROM ORDERS WHERE\r\nOPEN = 1"),
            attribute("Field", "CNT", "LEN", S::kDiffersInDb, "4", "8")}}};
}

class DbcSyncCommandsTest : public DbcImportRunsTest {
 protected:
  // The discrepancy row of the object and the row of its attribute ("Field\tNOTE::LEN"), chosen as
  // the user's clicks do.
  void Choose(const std::string& object, const std::string& attributeRow) {
    tDbcSyncListBox* list = dialog->GetDiscrepancyList();
    int32_t found = 0;
    for (int32_t row = 1; row <= list->GetCount(); ++row) {
      const bool it =
          std::string(list->GetItemText(row).Str()).find("\t" + object + "\t") != std::string::npos;
      list->SetItemSelected(row, it);
      if (it) found = row;
    }
    ASSERT_GT(found, 0) << object;
    list->SetCaretIndex(found);
    dialog->DiscrepancySelected();
    const Lines attributes = reverse_dialog_test::lines_of(dialog->GetAttributeList());
    for (size_t row = 0; row < attributes.size(); ++row)
      if (attributes[row].rfind(attributeRow + "\t", 0) == 0) {
        dialog->GetAttributeList()->SetSelection(static_cast<int32_t>(row) + 1);
        dialog->AttributeSelected();
        return;
      }
    FAIL() << "no attribute " << attributeRow << " in " << ::testing::PrintToString(attributes);
  }
};

// A pane's text with its line ends as "\n".
std::string pane_text(tWindow* pane) {
  const std::string text = pane->GetText().Str();
  std::string lines;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r') {
      lines += text[at];
      continue;
    }
    lines += '\n';
    if (at + 1 < text.size() && text[at + 1] == '\n') ++at;
  }
  return lines;
}

// Compare opens the description of a differing attribute: its object under the table it belongs
// to (no owner under other kinds), the model's value first; a view's SQL laid out alike on both
// sides whatever the stored line breaks; nothing for an attribute missing on one side.
TEST_F(DbcSyncCommandsTest, CompareDescribesTheSelectedDifferingAttribute) {
  WriteCheck(attribute_check());
  if (HasFatalFailure()) return;
  OpenDialog();
  struct tCase {
    const char* label;
    const char* object;
    const char* attributeRow;  // its kind, a tab and its name as the list shows them
    bool opens;
    const char* objectLine;
    const char* attributeLine;
    const char* modelValue;  // "" when checked otherwise
    const char* databaseValue;
  };
  const tCase cases[] = {
      {"the table's own attribute", "SALES.ORDERS", "Table\tORDERS::COMMENT", true, "Table : ORDERS.ORDERS",
       "COMMENT", "Orders", "Orders of the shop"},
      {"a field of the table", "SALES.ORDERS", "Field\tNOTE::LEN", true, "Field : ORDERS.NOTE", "LEN", "10",
       "20"},
      {"missing on one side", "SALES.ORDERS", "Index\tXNOTE", false, "", "", "", ""},
      {"a view's SQL", "SALES.V_OPEN", "View\tV_OPEN::SQL", true, "View : V_OPEN", "SQL", "", ""},
      {"a field of a view has no owner", "SALES.V_OPEN", "Field\tCNT::LEN", true, "Field : CNT", "LEN", "4",
       "8"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    Choose(test.object, test.attributeRow);
    if (HasFatalFailure()) return;
    std::vector<std::string> shown;
    std::string modelValue, databaseValue, captions;
    tModalScripts scripts({[&](tDialog& opened) {
      auto* description = dynamic_cast<tDiscrepancyDialog*>(&opened);
      ASSERT_NE(description, nullptr);
      shown.push_back(std::string(description->GetObjectLine()->GetText().Str()) + "|" +
                      description->GetAttributeLine()->GetText().Str());
      captions =
          std::string(description->GetFirstCaption().Str()) + "|" + description->GetSecondCaption().Str();
      modelValue = pane_text(description->GetDiffControl()->GetFirstPane());
      databaseValue = pane_text(description->GetDiffControl()->GetSecondPane());
      // The statement side by side, for a person to look at.
      if (std::string(test.attributeLine) == "SQL")
        reverse_dialog_test::grab(&opened, "dbc_compare_view_sql");
      click_button(opened, "&Close");
    }});
    dialog->CompareClicked();
    if (!test.opens) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::string(test.objectLine) + "|" + test.attributeLine);
    EXPECT_EQ(captions, "Value in Model|Value in DataBase");
    if (*test.modelValue != '\0') {
      EXPECT_NE(modelValue.find(test.modelValue), std::string::npos) << modelValue;
      EXPECT_NE(databaseValue.find(test.databaseValue), std::string::npos) << databaseValue;
    } else {
      // Both sides the same statement, one select column a line and each clause on its own.
      EXPECT_EQ(modelValue, databaseValue);
      EXPECT_TRUE(std::regex_search(modelValue,
                                    std::regex(R"(SELECT ID,\n\s*NAME\s*\nFROM ORDERS\s*\nWHERE OPEN = 1)")))
          << modelValue;
    }
  }
}

// The report previews both discrepancy tables of the work folder in landscape on the main window's
// printer; its pages as a PDF list every object and attribute with both values; a second report
// closes the first preview before it opens its own.
TEST_F(DbcSyncCommandsTest, TheReportListsTheRowsAndASecondOneReplacesTheFirst) {
  fs::create_directory_symlink(std::string(test_tables_folder()) + "/reports", programHome + "/reports");
  ensure_report_application();
  tRecordingPageSink sink;
  report_engine().SetPageSink(&sink);
  ASSERT_TRUE(open_report_engine());
  tRef<tPrinter> printer(new tPrinter);
  printer->SetOutputFile(tStr((std::string(GRAB_FOLDER) + "/dbc_discrepancy_report_printed.pdf").c_str()));
  main->printer = printer.Get();
  WriteCheck(attribute_check());
  if (!HasFatalFailure()) {
    OpenDialog();
    // The actions chosen in the dialog are the ones the report shows.
    Choose("SALES.ORDERS", "Field\tNOTE::LEN");
    dialog->ActionClicked(nullptr, static_cast<int32_t>(tDbcAction::kIgnore));
    Choose("SALES.V_OPEN", "Field\tCNT::LEN");
    dialog->ActionClicked(nullptr, static_cast<int32_t>(tDbcAction::kImport));
    dialog->ReportClicked();
    const tReportJob first = dialog->GetReportJob();
    EXPECT_NE(first, 0);
    EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
    EXPECT_EQ(sink.previewRequest.Orientation, tPaperOrientation::Landscape);
    const tReportDefinition* definition = report_engine().Definition(first);
    ASSERT_NE(definition, nullptr);
    ASSERT_FALSE(definition->Tables.empty());
    EXPECT_EQ(fs::path(native_path(definition->Tables[0].Location)), fs::path(workDir));
    // The dictionary tables are open again.
    EXPECT_TRUE(Table(model_rows::kEnt) != nullptr && Table(model_rows::kEnt)->IsOpen());

    const std::string pdf = std::string(GRAB_FOLDER) + "/dbc_discrepancy_report.pdf";
    ASSERT_EQ(PrintReportToFile(
                  sink.previewPages,
                  {sink.previewRequest.Paper, sink.previewRequest.Orientation, "Discrepancy Report"}, pdf),
              "");
    output_of("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(GRAB_FOLDER) + "/dbc_discrepancy_report'");
    const std::string text = output_of("pdftotext -layout '" + pdf + "' -");
    for (const char* line : {R"(ORDERS +Table +Differs in DB +5\b)", R"(V_OPEN +View +Differs in DB +4\b)",
                             R"(NOTE +Field +Differs in DB +LEN +10 +20)", R"(XNOTE +Index +Not in DB)",
                             R"(CNT +Field +Differs in DB +LEN +4 +8)"})
      EXPECT_TRUE(std::regex_search(text, std::regex(line))) << line << "\n" << text;

    sink.calls.clear();
    dialog->ReportClicked();
    EXPECT_NE(dialog->GetReportJob(), 0);
    EXPECT_NE(dialog->GetReportJob(), first);
    EXPECT_EQ(sink.calls, (Lines{"ClosePreview", "ShowPreview", "RaisePreview"}));
    CloseDialog();
  }
  close_report_engine();
  report_engine().SetPageSink(nullptr);
  main->printer = nullptr;
}

// "Error Log..." before any run or after a run that wrote nothing tells so; a log with messages
// opens in the model's file editor.
TEST_F(DbcSyncCommandsTest, TheErrorLogOpensOnlyWhenItHoldsMessages) {
  WriteCheck(attribute_check());
  if (HasFatalFailure()) return;
  OpenDialog();
  struct tCase {
    const char* label;
    std::optional<std::string> log;
    bool opens;
  };
  const tCase cases[] = {{"no log", std::nullopt, false},
                         {"an empty log", std::string(), false},
                         {"three bytes", std::string("ok\n"), false},
                         {"a message", std::string("free table CUSTOMER.DBF not found\n"), true}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    fs::remove(workDir + "/VULPORA.LOG");
    if (test.log) write_file(workDir + "/VULPORA.LOG", *test.log);
    main->boxes.clear();
    tRecordingScriptHost editor;
    dialog->ErrorLogClicked();
    EXPECT_EQ(editor.edited, test.opens ? Lines{"VULPORA.LOG"} : Lines{});
    EXPECT_EQ(main->boxes, test.opens ? Lines{} : Lines{"No Error found on sync"});
  }
}

}  // namespace

}  // namespace dbc_import_runs_test
