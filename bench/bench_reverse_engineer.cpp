// Reverse engineering a large database into a new, empty MYSQL 5 model the way the program does
// it: the model agent's run with the program's importer, the connection dialog and the selection
// answered by script, every table of the source chosen. The source (100 or 1,000 tables of 20
// columns, each with one foreign key to the table before it and one index besides its key) is
// made before timing by the server itself, on the throwaway PostgreSQL cluster and MariaDB server
// of the ODBC tests (tests/support/odbc_servers.h). The time is the run's alone, from the
// connection to the placed entities; each run has a model of its own. A run that does not end
// with every table, field and relationship in the model is an error, not a figure.
//
// Counters: seconds per run, milliseconds per table, and the entities, fields, relationships and
// indexes the run made.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_importer_odbc.h"
#include "agents/reverse_selection_seam.h"
#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "gui/gui.h"
#include "gui/mdi.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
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

namespace {

enum tSource : int64_t { kPostgres = 0, kMaria = 1 };

constexpr const char* kMysql = "MYSQL 5";
// The PostgreSQL schema of the source tables of a size (each size has its own: dropping a
// thousand tables at once takes more locks than the server has room for).
std::string postgres_owner(int tables) {
  return "rev_bench_" + std::to_string(tables);
}

// PostgreSQL: the tables in a schema of their own, made by one DO block.
std::string postgres_script(int tables) {
  const std::string owner = postgres_owner(tables);
  std::string columns;
  for (int column = 2; column <= 20; ++column)
    columns += ", c" + std::to_string(column) + (column <= 4 ? " INT" : " VARCHAR(40)");
  const std::string count = std::to_string(tables);
  return std::string("DROP SCHEMA IF EXISTS ") + owner + " CASCADE\n;\nCREATE SCHEMA " + owner +
         "\n;\n"
         "DO $$ BEGIN\n"
         " FOR i IN 1.." +
         count + " LOOP\n  EXECUTE format('CREATE TABLE " + owner + ".t_%s (c1 INT PRIMARY KEY" + columns +
         ")', i);\n END LOOP;\n FOR i IN 1.." + count + " LOOP\n  EXECUTE format('ALTER TABLE " + owner +
         ".t_%s ADD CONSTRAINT fk_%s FOREIGN KEY (c2) REFERENCES " + owner +
         ".t_%s ON DELETE CASCADE', i, i, CASE WHEN i = 1 THEN " + count +
         " ELSE i - 1 END);\n  EXECUTE format('CREATE INDEX ix_%s ON " + owner +
         ".t_%s (c3, c5 DESC)', i, i);\n END LOOP;\nEND $$";
}

// MariaDB: the tables in the source's database, made by one procedure call (the key of the first
// table refers to the last, made later: the checks are off while the procedure runs).
std::string maria_script(int tables) {
  std::string columns;
  for (int column = 2; column <= 20; ++column)
    columns += ", c" + std::to_string(column) + (column <= 4 ? " INT" : " VARCHAR(40)");
  return "DROP DATABASE IF EXISTS dalvo\n;\nCREATE DATABASE dalvo CHARACTER SET utf8mb4\n;\nUSE dalvo\n;\n"
         "CREATE PROCEDURE make_tables(n INT)\nBEGIN\n"
         " DECLARE i INT DEFAULT 1;\n"
         " SET FOREIGN_KEY_CHECKS = 0;\n"
         " WHILE i <= n DO\n"
         "  SET @text = CONCAT('CREATE TABLE t_', i, ' (c1 INT NOT NULL PRIMARY KEY" +
         columns +
         ", KEY ix_', i, ' (c3, c5 DESC), CONSTRAINT fk_', i, ' FOREIGN KEY (c2) REFERENCES t_',"
         " IF(i = 1, n, i - 1), ' (c1) ON DELETE CASCADE) ENGINE=InnoDB');\n"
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

int32_t row_count(tDataModel* model, int32_t table) {
  return model->GetDataDict()->GetTable(table)->GetDescr()->Count();
}

// The program's surroundings of a run: the environment on the installed tables, the GUI started
// offscreen (the connection dialog), the main view and frame the agent reports to, the ODBC host.
class tReverseBench {
 public:
  tReverseBench() : environment_("dalvo-bench-reverse") {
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
  double Run(const odbc_servers::tServer& server, const std::vector<std::string>& tables,
             const std::string& owner, tMade& made, std::string& complaint) {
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
    const auto start = std::chrono::steady_clock::now();
    agent->ReverseEngineer(diagram.Get(), IDS_DBMS_TYPE_SQL, "Connect to an ODBC Source", false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    set_reverse_selection_answerer(nullptr);
    win32_remove_script();
    if (!main_->boxes.empty()) complaint = main_->boxes.front();
    if (complaint.empty() && !main_->messages.empty()) complaint = main_->messages.back();
    made.entities = agent->placed;
    made.fields = row_count(model, kDdFld);
    made.relations = row_count(model, kDdRel);
    made.indexes = row_count(model, kDdIdx);
    odbc_object()->DisconnectAll();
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

// The surroundings of every run, made by main before the benchmarks and ended after them.
tReverseBench* bench_surroundings = nullptr;

void BM_ReverseEngineer(benchmark::State& state) {
  const auto source = static_cast<tSource>(state.range(0));
  const int tableCount = static_cast<int>(state.range(1));
  odbc_servers::tOdbcServers& servers = odbc_servers::tOdbcServers::Get();  // before any ODBC call
  const odbc_servers::tServer& server = source == kPostgres ? servers.Postgres() : servers.Maria();
  if (!server.Ready()) {
    state.SkipWithError((server.missing + server.error).c_str());
    return;
  }
  tReverseBench& bench = *bench_surroundings;
  std::string error;
  if (!bench.Make(server, source == kPostgres ? postgres_script(tableCount) : maria_script(tableCount),
                  error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::string> tables;
  const std::string prefix = source == kPostgres ? postgres_owner(tableCount) + "." : "";
  for (int table = 1; table <= tableCount; ++table) tables.push_back(prefix + "t_" + std::to_string(table));
  const std::string owner = source == kPostgres ? postgres_owner(tableCount) : "";
  double total = 0;
  tMade made;
  for (auto _ : state) {
    std::string complaint;
    const double seconds = bench.Run(server, tables, owner, made, complaint);
    state.SetIterationTime(seconds);
    total += seconds;
    if (!complaint.empty() || made.entities != tableCount || made.fields != 20 * tableCount ||
        made.relations != tableCount) {
      const std::string text = "entities " + std::to_string(made.entities) + ", fields " +
                               std::to_string(made.fields) + ", relationships " +
                               std::to_string(made.relations) + (complaint.empty() ? "" : ": " + complaint);
      state.SkipWithError(text.c_str());
      return;
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["s_per_run"] = total / runs;
  state.counters["ms_per_table"] = 1000.0 * total / runs / tableCount;
  state.counters["entities"] = made.entities;
  state.counters["fields"] = made.fields;
  state.counters["relationships"] = made.relations;
  state.counters["indexes"] = made.indexes;
}

BENCHMARK(BM_ReverseEngineer)
    ->ArgNames({"maria", "tables"})
    ->ArgsProduct({{kPostgres, kMaria}, {100, 1000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it sees first
  tMedianReporter reporter;
  bool ran = false;
  {
    tReverseBench surroundings;
    bench_surroundings = &surroundings;
    ran = run_benchmarks(argc, argv, reporter);
    bench_surroundings = nullptr;
  }
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
