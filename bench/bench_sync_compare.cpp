// One synchronisation pass of a MYSQL 5 model of 100 or 1,000 tables (20 columns each: an
// integer key, three integers, sixteen texts, one of them with a default) against its database on the
// throwaway MariaDB server of the ODBC tests (tests/support/odbc_servers.h). The database is made by the
// server itself before timing, as the model describes it; the time is the pass alone, the catalog read
// included, on a fresh tree each run. A pass that finds any difference is an error, not a figure:
// the model and its database agree, so every table and column must be matched.
//
// Counters: seconds per pass, milliseconds per table, the catalog statements the pass sent, and
// the tables matched. After the runs the growth from 100 to 1,000 tables is printed (1.0 is
// linear).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "codegen/engine/tcl_obj.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/script_services.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "sync/sync_run.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"

namespace {

using model_bench::put;

constexpr const char* kMysql = "MYSQL 5";
constexpr int32_t kColumns = 20;
constexpr int32_t kIntBase = 92208;
constexpr int32_t kVarcharBase = 92201;
constexpr int32_t kDefaultColumn = 5;  // a text with a default, compared through the system's template

bool is_integer_column(int32_t column) {
  return column <= 4;
}

// The model's rows as the dictionary keeps them: entity n is TABLE_n, its fields C1 .. C20.
void fill_model(tDataModel* model, int32_t tables) {
  tTableDescr* entities = model->GetDataDict()->GetTable(kDdEnt)->GetDescr();
  tTableDescr* fields = model->GetDataDict()->GetTable(kDdFld)->GetDescr();
  int32_t fieldId = 0;
  for (int32_t entity = 1; entity <= tables; ++entity) {
    const int32_t record = entities->Append();
    put(entities, record, "IDENTIFIER", std::to_string(entity));
    put(entities, record, "NAME", "TABLE_" + std::to_string(entity));
    put(entities, record, "NUMBER", std::to_string(entity));
    put(entities, record, "DBMS", kMysql);
    for (int32_t column = 1; column <= kColumns; ++column) {
      const bool integer = is_integer_column(column);
      const int32_t row = fields->Append();
      put(fields, row, "IDENTIFIER", std::to_string(++fieldId));
      put(fields, row, "I_ENTITY", std::to_string(entity));
      put(fields, row, "NAME", "C" + std::to_string(column));
      put(fields, row, "NUMBER", std::to_string(column));
      put(fields, row, "TYPE", integer ? "INT" : "VARCHAR");
      put(fields, row, "I_TYPE", std::to_string(integer ? kIntBase : kVarcharBase));
      put(fields, row, "I_DOMAIN", std::to_string(integer ? kIntBase : kVarcharBase));
      put(fields, row, "LEN", integer ? "11" : "40");
      put(fields, row, "P_KEY", column == 1 ? "T" : "F");
      put(fields, row, "NULL", column == 1 ? "F" : "T");
      put(fields, row, "COUNTER", "F");
      put(fields, row, "LOGICAL", "F");
      if (column == kDefaultColumn) put(fields, row, "E_DEFAULT", "'none'");
    }
  }
  entities->Flush();
  fields->Flush();
}

// The same tables made by the server, in a database of the size's own.
std::string database_script(const std::string& database, int32_t tables) {
  std::string columns = "C1 INT NOT NULL PRIMARY KEY";
  for (int32_t column = 2; column <= kColumns; ++column)
    columns += ", C" + std::to_string(column) + (is_integer_column(column) ? " INT" : " VARCHAR(40)") +
               (column == kDefaultColumn ? " DEFAULT ''none''" : "");
  return "DROP DATABASE IF EXISTS " + database + "\n;\nCREATE DATABASE " + database +
         " CHARACTER SET utf8mb4\n;\nUSE " + database +
         "\n;\n"
         "CREATE PROCEDURE make_tables(n INT)\nBEGIN\n"
         " DECLARE i INT DEFAULT 1;\n"
         " WHILE i <= n DO\n"
         "  SET @text = CONCAT('CREATE TABLE TABLE_', i, ' (" +
         columns +
         ") ENGINE=InnoDB');\n"
         "  PREPARE made FROM @text;\n  EXECUTE made;\n  DEALLOCATE PREPARE made;\n"
         "  SET i = i + 1;\n"
         " END WHILE;\n"
         "END\n;\nCALL make_tables(" +
         std::to_string(tables) + ")\n;\nDROP PROCEDURE make_tables";
}

void BM_SyncCompare(benchmark::State& state) {
  const auto tables = static_cast<int32_t>(state.range(0));
  const odbc_servers::tServer& server = odbc_servers::tOdbcServers::Get().Maria();
  if (!server.Ready()) {
    state.SkipWithError((server.missing + server.error).c_str());
    return;
  }
  model_bench::tBenchEnvironment environment("dalvo-bench-sync");
  tNullAgent agent;
  agent.AddRef();  // lives on the stack: never deleted through its count
  tRef<tDataModel> model(new tDataModel(&agent));
  if (!model->Create("Shop", environment.ModelFolder("Shop").c_str(), false, kMysql))
    environment.Fail("create");
  fill_model(model.Get(), tables);
  odbc_test::tRecordingHost odbcHost;
  odbcHost.model = model.Get();
  tOdbcHost* previousHost = set_odbc_host(&odbcHost);
  tRef<tTclObj> engine(new tTclObj);
  tTemplateEngine* previousEngine = set_template_engine(engine.Get());
  tOdbcObj* odbc = odbc_object();
  const auto finish = [&] {
    odbc->DisconnectAll();
    release_odbc_object();
    set_template_engine(previousEngine);
    engine.Reset(nullptr);
    set_odbc_host(previousHost);
    model->Close();
  };
  const std::string database = "sync_bench_" + std::to_string(tables);
  if (!odbc->Connect("maria", false, false, server.user.c_str(), server.password.c_str(),
                     server.ConnectString().c_str(), "", model.Get()) ||
      !odbc_test::run_script("maria", database_script(database, tables))) {
    state.SkipWithError(("the database was not made: " + std::string(odbc->LastError.Str())).c_str());
    finish();
    return;
  }

  tSyncSelection selection;
  for (int32_t entity = 1; entity <= tables; ++entity) selection.entityIds.push_back(entity);
  selection.checkMissingObjects = true;
  tSyncSession session(model.Get());
  fill_sync_params(model.Get(), selection, session.params);
  session.params.odbc = odbc;
  session.params.connection = "maria";
  double total = 0;
  int64_t reads = 0;
  int32_t matched = 0;
  std::string complaint;
  for (auto _ : state) {
    session.NewTree();
    const int64_t readsBefore = odbc->CatalogReads();
    const auto start = std::chrono::steady_clock::now();
    model->CompareWithDatabase(session.params, nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    reads = odbc->CatalogReads() - readsBefore;
    tOdbcSync* tree = session.Tree();
    matched = tree->ChildCount();
    if (tree->HasDifferences() || matched != tables) {
      const std::string dump = tree->Dump().Str();
      complaint =
          "the pass found differences (" + std::to_string(matched) + " nodes): " + dump.substr(0, 400);
      break;
    }
  }
  finish();
  if (!complaint.empty()) {
    state.SkipWithError(complaint.c_str());
    return;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["s_per_pass"] = total / runs;
  state.counters["ms_per_table"] = 1000.0 * total / runs / tables;
  state.counters["catalog_reads"] = static_cast<double>(reads);
  state.counters["tables"] = matched;
}

BENCHMARK(BM_SyncCompare)
    ->ArgName("tables")
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it sees first
  tMedianReporter reporter;
  const bool ran = run_benchmarks(argc, argv, reporter);
  const double small = reporter.Milliseconds("BM_SyncCompare", "tables:100");
  const double large = reporter.Milliseconds("BM_SyncCompare", "tables:1000");
  if (small > 0 && large > 0)
    std::printf("growth from 100 to 1,000 tables: %.2f (time per table at 1,000 / at 100; 1.0 is linear)\n",
                large / small / 10.0);
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
