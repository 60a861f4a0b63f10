// A MariaDB database of 1,000 or 10,000 tables reverse engineered into a new MYSQL 5 model the way
// the program does it (the model agent's run, every table chosen), then the model compared with
// the same database by one synchronisation pass over every entity. Each table has nine columns
// (an integer key, three integers, five texts), an index besides its key, a foreign key to the
// table before it and a check: nine, not ten, columns so that 10,000 tables (90,000 fields) stay
// within the dictionary's 99,999 field identifiers, whose first few hundred a new model holds
// already; ten would leave the last tables out with the identifier warning. The database is made
// by the server before timing. A run that does not end with every table, field and relationship
// in the model, or a pass that does not match every table, is an error, not a figure.
//
// Counters: the seconds of the reverse engineering and of the comparison, the processor seconds
// the program itself spent on each (the rest is waiting on the server; on a loaded machine the
// wall seconds say little), the tables the pass found differing, and the catalog statements the
// pass sent. After the runs the growth from 1,000 to 10,000 tables is printed for both (10 is
// linear).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/reverse_bench_support.h"
#include "codegen/engine/tcl_obj.h"
#include "dictionary/core/entities_descr.h"
#include "model/script_services.h"
#include "sync/sync_run.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"

namespace {

constexpr int kColumns = 9;

// The seconds of each size's runs, for the growth printed at the end.
struct tFigures {
  double reverse = 0;
  double compare = 0;
  double compareProcessor = 0;
};

std::map<int, tFigures> figures;

reverse_bench::tReverseBench* bench_surroundings = nullptr;

// One synchronisation pass of every entity of the model against the source; its seconds, or a
// complaint.
double compare(tDataModel* model, const odbc_servers::tServer& server, int32_t tables, int32_t& differing,
               int64_t& reads, double& processor, std::string& complaint) {
  tRef<tTclObj> engine(new tTclObj);
  tTemplateEngine* previousEngine = set_template_engine(engine.Get());
  tOdbcObj* odbc = odbc_object();
  double seconds = 0;
  if (!odbc->Connect("maria", false, false, server.user.c_str(), server.password.c_str(),
                     server.ConnectString().c_str(), "", model)) {
    complaint = "no connection for the pass: " + std::string(odbc->LastError.Str());
  } else {
    tSyncSelection selection;
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
      tRef<tDescriptor> entity(entities->GetItem(record));
      int32_t id = 0;
      if (entity && entity->GetFieldLong(id, entity->FindText("IDENTIFIER")))
        selection.entityIds.push_back(id);
    }
    selection.checkMissingObjects = true;
    tSyncSession session(model);
    fill_sync_params(model, selection, session.params);
    session.params.odbc = odbc;
    session.params.connection = "maria";
    session.NewTree();
    const int64_t readsBefore = odbc->CatalogReads();
    const std::clock_t processorBefore = std::clock();
    const auto start = std::chrono::steady_clock::now();
    model->CompareWithDatabase(session.params, nullptr);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    processor = static_cast<double>(std::clock() - processorBefore) / CLOCKS_PER_SEC;
    reads = odbc->CatalogReads() - readsBefore;
    tOdbcSync* tree = session.Tree();
    differing = 0;
    for (int32_t position = 1; position <= tree->ChildCount(); ++position)
      if (tree->Child(position)->status != SameInDb) ++differing;
    if (tree->ChildCount() < tables)
      complaint = "the pass matched " + std::to_string(tree->ChildCount()) + " of " + std::to_string(tables) +
                  " tables: " + std::string(tree->Dump().Str()).substr(0, 400);
  }
  odbc->DisconnectAll();
  set_template_engine(previousEngine);
  return seconds;
}

void BM_ReverseThenCompare(benchmark::State& state) {
  const int tableCount = static_cast<int>(state.range(0));
  odbc_servers::tOdbcServers& servers = odbc_servers::tOdbcServers::Get();  // before any ODBC call
  const odbc_servers::tServer& server = servers.Maria();
  if (!server.Ready()) {
    state.SkipWithError((server.missing + server.error).c_str());
    return;
  }
  reverse_bench::tReverseBench& bench = *bench_surroundings;
  std::string error;
  if (!bench.Make(server, reverse_bench::maria_script(tableCount, kColumns, true), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::string> tables;
  for (int table = 1; table <= tableCount; ++table) tables.push_back("t_" + std::to_string(table));
  tFigures& figure = figures[tableCount];
  reverse_bench::tMade made;
  int32_t differing = 0;
  int64_t reads = 0;
  for (auto _ : state) {
    std::string complaint;
    std::string compareComplaint;
    double compareSeconds = 0;
    double compareProcessor = 0;
    const double reverseSeconds = bench.Run(server, tables, "", made, complaint, [&](tDataModel* model) {
      compareSeconds =
          compare(model, server, tableCount, differing, reads, compareProcessor, compareComplaint);
    });
    if (complaint.empty()) complaint = compareComplaint;
    if (!complaint.empty() || made.entities != tableCount || made.fields != kColumns * tableCount ||
        made.relations != tableCount) {
      const std::string text = "entities " + std::to_string(made.entities) + ", fields " +
                               std::to_string(made.fields) + ", relationships " +
                               std::to_string(made.relations) + (complaint.empty() ? "" : ": " + complaint);
      state.SkipWithError(text.c_str());
      return;
    }
    state.SetIterationTime(reverseSeconds + compareSeconds);
    figure.reverse = reverseSeconds;
    figure.compare = compareSeconds;
    figure.compareProcessor = compareProcessor;
  }
  state.counters["reverse_s"] = figure.reverse;
  state.counters["reverse_cpu_s"] = bench.cpuSeconds;
  state.counters["compare_s"] = figure.compare;
  state.counters["compare_cpu_s"] = figure.compareProcessor;
  state.counters["differing"] = differing;
  state.counters["catalog_reads"] = static_cast<double>(reads);
  state.counters["indexes"] = made.indexes;
}

BENCHMARK(BM_ReverseThenCompare)
    ->ArgName("tables")
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  tMedianReporter reporter;
  const bool ran = reverse_bench::run_in_surroundings(argc, argv, reporter, bench_surroundings,
                                                      "dalvo-bench-reverse-compare");
  const tFigures& small = figures[1000];
  const tFigures& large = figures[10000];
  if (small.reverse > 0 && large.reverse > 0)
    std::printf(
        "1,000 tables: reverse engineering %.1f s, comparison %.1f s (%.1f s of the program's processor)\n"
        "10,000 tables: reverse engineering %.1f s, comparison %.1f s (%.1f s of the program's processor)\n"
        "growth for 10x the tables (10 is linear): reverse engineering %.1fx, comparison %.1fx\n",
        small.reverse, small.compare, small.compareProcessor, large.reverse, large.compare,
        large.compareProcessor, large.reverse / small.reverse,
        small.compare > 0 ? large.compare / small.compare : 0.0);
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
