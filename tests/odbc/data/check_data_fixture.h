#pragma once
// The surroundings of the data check's run and dialogs: a MYSQL 5 model made the program's way
// (CUSTOMER, ORDERS), whose agent answers the connection step from the test and records each
// data window it is asked to open; an engine of the test's own over the scratch data folder, a
// small check template the test writes there, and the problems it writes given as Tcl lists.
// The template writes the problems of ::test_problems into the file the run names in
// `data_check_file`, sets `errors` and `warnings` from ::test_errors and ::test_warnings when
// given, notes whether the problem file existed when it started (::test_file_existed) and
// which file it was (::test_file_seen), and fails with ::test_fail when that is set.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "foundation/num_list.h"
#include "gui/gui.h"
#include "odbc/data/check_data_items.h"
#include "odbc/data/check_data_run.h"
#include "platform/os/path.h"
#include "tests/codegen/template_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/support/recording_agent.h"
#include "tests/support/recording_main_view.h"

namespace check_data_test {

// One data window the agent was asked to open.
struct tBrowse {
  std::string statement;
  std::string entity;  // the entity's name
  std::string caption;
  std::vector<int32_t> relations;  // empty: every relationship
  bool everyRelation = true;
  std::string description;
  std::string marked;
  std::string layoutFile;
};

// The data window of a BrowseCheckData call, as the agent or the run's host is asked for it.
inline tBrowse browse_of(const tStr& statement, tEntityDescr* entity, const tStr& caption,
                         const tNumList* relations, const tStr& description, const tStr& markedColumns,
                         const tStr& layoutFile) {
  tBrowse browse{statement.Str(),      entity != nullptr ? entity->GetName().Str() : "",
                 caption.Str(),        {},
                 relations == nullptr, description.Str(),
                 markedColumns.Str(),  layoutFile.Str()};
  if (relations != nullptr)
    for (int32_t index = 0; index < relations->Count(); ++index)
      browse.relations.push_back(static_cast<int32_t>(relations->Get(index)));
  return browse;
}

class tCheckAgent : public tQueueingAgent {
 public:
  using tQueueingAgent::tQueueingAgent;
  bool ConnectOdbc(bool, const tStr&) override {
    ++connects;
    return connect ? connect() : connected;
  }
  void BrowseCheckData(const tStr& statement, tEntityDescr* entity, const tStr& caption,
                       const tNumList* relations, const tStr& description, const tStr& markedColumns,
                       const tStr& layoutFile) override {
    browsed.push_back(
        browse_of(statement, entity, caption, relations, description, markedColumns, layoutFile));
    if (onBrowse) onBrowse();
  }

  int32_t connects = 0;
  bool connected = true;           // the answer of the connection step
  std::function<bool()> connect;   // when set, the connection step itself
  std::function<void()> onBrowse;  // runs while the data window would be open
  std::vector<tBrowse> browsed;
};

// A problem's thirteen fields.
struct tProblem {
  std::string entity, entityTitle, constraint, object, objectTitle, count;
  std::string statement = "SELECT 1", caption = "Rows", description = "Why", marked = "", relationship = "0";
  std::string before = "", after = "";
};

inline constexpr const char* kTestTemplate = R"TCL(# The check template of the tests.
set ::test_file_existed [file exists $::data_check_file]
set ::test_file_seen $::data_check_file
if {[info exists ::test_fail] && $::test_fail ne ""} { error $::test_fail }
if {[info exists ::test_problems]} {
    set channel [open $::data_check_file w]
    foreach problem $::test_problems {
        foreach field $problem { puts -nonewline $channel "$field~^" }
        puts $channel ""
    }
    close $channel
}
if {[info exists ::test_errors]} { set ::errors $::test_errors }
if {[info exists ::test_warnings]} { set ::warnings $::test_warnings }
)TCL";

class tCheckDataTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    MakeModel(Dbms());
    if (HasFatalFailure()) return;
    WriteTemplate(kTestTemplate);
  }
  void TearDown() override {
    for (const char* name : {"test_problems", "test_errors", "test_warnings", "test_fail"})
      Tcl_UnsetVar(Engine().Interp(), name, TCL_GLOBAL_ONLY);
    tTemplateTest::TearDown();
  }

  // The model "Shop" of the database system, made again with the check agent; two entities.
  void MakeModel(const std::string& dbms) {
    CloseModel();
    checkAgent = new tCheckAgent("Shop");
    agent.Reset(checkAgent);
    model.Reset(new tDataModel(agent.Get()));
    ASSERT_TRUE(model->Create("Shop", ModelFolder("Shop").c_str(), false, dbms.c_str()));
    customer = AddEntity(501, "CUSTOMER");
    orders = AddEntity(502, "ORDERS");
    AddField(customer, 1, {601, "ID", "INTEGER", 0, 0, true, false});
    AddField(orders, 1, {602, "ID", "INTEGER", 0, 0, true, false});
    checkAgent->progress.clear();
    checkAgent->steps.clear();
  }

  void WriteTemplate(const std::string& text) {
    std::ofstream(SystemFolder() + "/DATA_CHK.TCL", std::ios::binary) << text;
  }
  // The problems the template writes at its next run.
  void Plant(const std::vector<tProblem>& problems) {
    std::string list;
    for (const tProblem& p : problems) {
      list += " [list";
      for (const std::string* field :
           {&p.entity, &p.entityTitle, &p.constraint, &p.object, &p.objectTitle, &p.count, &p.statement,
            &p.caption, &p.description, &p.marked, &p.relationship, &p.before, &p.after})
        list += " {" + *field + "}";
      list += "]";
    }
    ASSERT_TRUE(Engine().EvalScript(("set ::test_problems [list" + list + "]").c_str(), model.Get()))
        << Engine().GetResult().Str();
  }
  void SetGlobal(const char* name, const std::string& value) { Engine().SetVar(name, value.c_str()); }
  std::string Global(const char* name) { return Engine().GetVar(name).Str(); }

  std::string ModelPath() const { return native_path(model->GetFolder().Str()); }
  std::string WorkPath() const { return native_path(model->GetWorkFolder().Str()); }
  std::string CheckPath() const { return WorkPath() + "/DATA_CHK.TXT"; }
  std::string ReportPath() const { return ModelPath() + "/DATA_CHK.REP"; }
  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
  }

  static tProblem Problem(const std::string& constraint, const std::string& entity, const std::string& object,
                          const std::string& count) {
    tProblem problem;
    problem.entity = entity;
    problem.entityTitle = entity + " Title";
    problem.constraint = constraint;
    problem.object = object;
    problem.objectTitle = object + " Title";
    problem.count = count;
    return problem;
  }

  tCheckAgent* checkAgent = nullptr;  // the model's agent (held by `agent`)
  int32_t customer = 0, orders = 0;   // entity records
};

// Where the grabs of the dialogs go: the build's folder of this executable (GRAB_FOLDER).
inline std::string grab_folder() {
  return GRAB_FOLDER;
}

// The main view of the dialog tests: the program's interpreter is the fixture's engine.
class tCheckMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tTclObj* GetTclObj() override { return engine; }
  tTclObj* engine = nullptr;
};

// The dialog tests' surroundings: the GUI started offscreen with the test resources, the main
// view over the fixture's engine, and the one dialog of the kind under test, which the test owns
// (Open makes it anew, Close and TearDown kill it).
template <class tDialogKind>
class tCheckDialogTest : public tCheckDataTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tCheckDataTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tCheckMainView>(temp / "DALVO.INI");
    view->engine = &Engine();
  }
  void TearDown() override {
    Close();
    view.reset();
    tCheckDataTest::TearDown();
  }
  void Close() {
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
  }
  tDialogKind& Open() {
    Close();
    dialog.Reset(new tDialogKind(nullptr, model.Get()));
    dialog->Show();
    reverse_dialog_test::pump();
    return *dialog.Get();
  }

  std::unique_ptr<tCheckMainView> view;
  tRef<tDialogKind> dialog;
};

}  // namespace check_data_test
