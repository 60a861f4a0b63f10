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

#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/reverse_bench_support.h"
#include "tests/support/odbc_servers.h"

namespace {

using reverse_bench::tMade;
using reverse_bench::tReverseBench;

enum tSource : int64_t { kPostgres = 0, kMaria = 1 };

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
  if (!bench.Make(server,
                  source == kPostgres ? postgres_script(tableCount)
                                      : reverse_bench::maria_script(tableCount, 20, false),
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
  tMedianReporter reporter;
  const bool ran =
      reverse_bench::run_in_surroundings(argc, argv, reporter, bench_surroundings, "dalvo-bench-reverse");
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
