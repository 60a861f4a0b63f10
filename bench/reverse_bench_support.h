#pragma once
// The program's surroundings of a reverse-engineering benchmark: the model agent's run with the
// program's importer into a new MYSQL 5 model, the connection dialog and the selection answered
// by script, every chosen table of the source taken; the source made beforehand by the server.

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_importer_odbc.h"
#include "agents/reverse_selection_seam.h"
#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "codegen/engine/tcl_obj.h"
#include "gui/gui.h"
#include "gui/mdi.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/script_services.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_obj.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/agents/recording_erd.h"
#include "tests/codegen/odbc/reverse_round_trip_support.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"

namespace reverse_bench {

inline constexpr const char* kMysql = "MYSQL 5";

// MariaDB: `tables` tables t_1 .. t_n of `columns` columns (c1 the integer key, c2 .. c4 integers,
// the rest texts; at least five), each with an index on (c3, c5 DESC), a foreign key from c2 to
// the table before it and, when asked, a check on c3. One procedure call in the source's
// database makes them (the key of the first table refers to the last, made later: the checks
// are off while the procedure runs).
inline std::string maria_script(int tables, int columns, bool check) {
  std::string declared;
  for (int column = 2; column <= columns; ++column)
    declared += ", c" + std::to_string(column) + (column <= 4 ? " INT" : " VARCHAR(40)");
  return "DROP DATABASE IF EXISTS dalvo\n;\nCREATE DATABASE dalvo CHARACTER SET utf8mb4\n;\nUSE dalvo\n;\n"
         "CREATE PROCEDURE make_tables(n INT)\nBEGIN\n"
         " DECLARE i INT DEFAULT 1;\n"
         " SET FOREIGN_KEY_CHECKS = 0;\n"
         " WHILE i <= n DO\n"
         "  SET @text = CONCAT('CREATE TABLE t_', i, ' (c1 INT NOT NULL PRIMARY KEY" +
         declared +
         ", KEY ix_', i, ' (c3, c5 DESC), CONSTRAINT fk_', i, ' FOREIGN KEY (c2) REFERENCES t_',"
         " IF(i = 1, n, i - 1), ' (c1) ON DELETE CASCADE" +
         (check ? std::string(", CONSTRAINT ck_', i, ' CHECK (c3 >= 0)") : std::string()) +
         ") ENGINE=InnoDB');\n"
         "  PREPARE made FROM @text;\n  EXECUTE made;\n  DEALLOCATE PREPARE made;\n"
         "  SET i = i + 1;\n"
         " END WHILE;\n"
         " SET FOREIGN_KEY_CHECKS = 1;\n"
         "END\n;\nCALL make_tables(" +
         std::to_string(tables) + ")\n;\nDROP PROCEDURE make_tables";
}

// What a run made in the model.
struct tMade {
  int32_t entities = 0;
  int32_t fields = 0;
  int32_t relations = 0;
  int32_t indexes = 0;
};

inline int32_t row_count(tDataModel* model, int32_t table) {
  return model->GetDataDict()->GetTable(table)->GetDescr()->Count();
}

// The program's surroundings of a run: the environment on the installed tables, the GUI started
// offscreen (the connection dialog), the main view and frame the agent reports to, the ODBC host.
class tReverseBench {
 public:
  explicit tReverseBench(const char* name = "dalvo-bench-reverse") : environment_(name) {
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    main_ = std::make_unique<reverse_round_trip::tOdbcMainView>(environment_.ModelFolder("settings") +
                                                                "/DALVO.INI");
    frame_.Reset(new tMDIAppView());
    main_->frame = frame_.Get();
    previousHost_ = set_odbc_host(&host_);
    install_model_importer();
  }
  ~tReverseBench() {
    set_reverse_selection_answerer(nullptr);
    win32_remove_script();
    tRunPasswords::ForgetAll();
    release_odbc_object();
    set_odbc_host(previousHost_);
    frame_->Kill();
  }
  tReverseBench(const tReverseBench&) = delete;
  tReverseBench& operator=(const tReverseBench&) = delete;

  // Runs the statements on a connection of its own to the source; false with the reason.
  bool Make(const odbc_servers::tServer& server, const std::string& script, std::string& error) {
    tOdbcObj* odbc = odbc_object();
    if (!odbc->Connect("setup", false, false, server.user.c_str(), server.password.c_str(),
                       server.ConnectString().c_str(), "", nullptr)) {
      error = odbc->LastError.Str();
      return false;
    }
    const bool made = odbc_test::run_script("setup", script);
    if (!made) error = "the source was not made: " + std::string(odbc->LastError.Str());
    odbc->Disconnect("setup", "");
    return made;
  }

  // One run into a new model over the chosen tables: its seconds, what it made, and the first
  // message or box it showed (empty when none).
  // `after` (when given) has the model before it is closed, still connected to nothing.
  // The processor seconds the program itself spent on the last run (the server's not counted).
  double cpuSeconds = 0;

  double Run(const odbc_servers::tServer& server, const std::vector<std::string>& tables,
             const std::string& owner, tMade& made, std::string& complaint,
             const std::function<void(tDataModel*)>& after = {}) {
    tRef<reverse_round_trip::tPlacingAgent> agent(new reverse_round_trip::tPlacingAgent);
    const std::string name = "Reverse" + std::to_string(++runs_);
    if (!agent->CreateModel(name.c_str(), environment_.ModelFolder(name).c_str(), false, kMysql)) {
      complaint = "the model was not made";
      return 0;
    }
    tDataModel* model = agent->GetModel();
    model->PutSetting("FRGN_CODE", "T");
    model->PutSetting("TRIG_CODE", "F");
    host_.model = model;
    tRef<tRecordingErd> diagram(new tRecordingErd("--Main--"));
    agent->Diagrams().Add(diagram.Get());
    model->PutSetting("CONNECT", server.dsn.c_str());
    model->PutSetting("USERID", server.user.c_str());
    tRunPasswords::Keep(tRunPasswords::ModelKey(model, server.dsn.c_str()), server.password);
    win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
    set_reverse_selection_answerer([&](tReverseSelection& selection) {
      selection.chosen = tables;
      selection.kinds.assign(tables.size(), 0);
      selection.owner = owner;
      return 1;
    });
    main_->messages.clear();
    main_->boxes.clear();
    progress_.log.clear();
    // The program's engine, which the model's services make on their first call, checks the
    // tables read against what a script of the model can hold.
    tRef<tTclObj> engine(new tTclObj);
    tTemplateEngine* previousEngine = set_template_engine(engine.Get());
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    agent->ReverseEngineer(diagram.Get(), IDS_DBMS_TYPE_SQL, "Connect to an ODBC Source", false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    set_template_engine(previousEngine);
    set_reverse_selection_answerer(nullptr);
    win32_remove_script();
    if (!main_->boxes.empty()) complaint = main_->boxes.front();
    if (complaint.empty() && !main_->messages.empty()) complaint = main_->messages.back();
    made.entities = agent->placed;
    made.fields = row_count(model, kDdFld);
    made.relations = row_count(model, kDdRel);
    made.indexes = row_count(model, kDdIdx);
    odbc_object()->DisconnectAll();
    if (after) after(model);
    host_.model = nullptr;
    model->Close();
    return seconds;
  }

 private:
  model_bench::tBenchEnvironment environment_;
  std::unique_ptr<reverse_round_trip::tOdbcMainView> main_;
  tRef<tMDIAppView> frame_;
  agent_test::tRecordingProgress progress_;
  odbc_test::tRecordingHost host_;
  tOdbcHost* previousHost_ = nullptr;
  int runs_ = 0;
};

// Runs the registered benchmarks with the surroundings made for them and held in `slot` while
// they run; false when a benchmark failed.
inline bool run_in_surroundings(int argc, char** argv, tMedianReporter& reporter, tReverseBench*& slot,
                                const char* name) {
  odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it sees first
  tReverseBench surroundings(name);
  slot = &surroundings;
  const bool ran = run_benchmarks(argc, argv, reporter);
  slot = nullptr;
  return ran;
}

}  // namespace reverse_bench
