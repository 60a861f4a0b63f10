// Reading a large PostgreSQL catalog as reverse engineering reads it: the tables of an owner,
// then per table its columns (with its primary key), indexes, the foreign keys it holds and those
// that refer to it, through the driver's catalog functions (a system without GET templates),
// table by table or in a catalog batch (one read per owner and kind). The catalog (100, 500 or
// 1,000 tables of 20 columns, as many foreign keys, and as many indexes besides the keys) is made
// before timing, in a database of its own on the throwaway server of the ODBC tests. Counters:
// the time of each reader per run, the time per table, the catalog reads the ODBC object sends
// per run, and the number of ODBC calls of one run (counted by the driver manager's trace, in a
// run of its own).

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "bench/model_bench_support.h"
#include "bench/odbc_bench_host.h"
#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "tests/support/odbc_servers.h"

namespace {

constexpr const char* kSystem = "DB2";  // no GET templates

using odbc_bench::tBenchHost;

// The catalog of that many tables, made by the server itself.
std::string catalog_script(int tables) {
  std::string columns;
  for (int column = 2; column <= 20; ++column)
    columns += ", c" + std::to_string(column) + (column <= 4 ? " INT" : " VARCHAR(40)");
  return "DO $$ BEGIN\n"
         " FOR i IN 1.." +
         std::to_string(tables) +
         " LOOP\n"
         "  EXECUTE format('CREATE TABLE t_%s (c1 INT PRIMARY KEY" +
         columns +
         ")', i);\n"
         " END LOOP;\n"
         " FOR i IN 1.." +
         std::to_string(tables) +
         " LOOP\n"
         "  EXECUTE format('ALTER TABLE t_%s ADD CONSTRAINT fk_%s FOREIGN KEY (c2) REFERENCES t_%s"
         " ON DELETE CASCADE', i, i, CASE WHEN i = 1 THEN " +
         std::to_string(tables) +
         " ELSE i - 1 END);\n"
         "  EXECUTE format('CREATE INDEX ix_%s ON t_%s (c3, c5 DESC)', i, i);\n"
         " END LOOP;\n"
         "END $$";
}

struct tReaderTimes {
  double tables = 0;
  double columns = 0;
  double indexes = 0;
  double keys = 0;
  double referringKeys = 0;
  long items = 0;
};

// One read of the whole catalog; false when a reader failed.
bool read_catalog(tOdbcObj& odbc, int expected, bool batched, tReaderTimes& times) {
  using clock = std::chrono::steady_clock;
  auto seconds = [](clock::time_point from) {
    return std::chrono::duration<double>(clock::now() - from).count();
  };
  clock::time_point start = clock::now();
  tRef<tOdbcTableList> tables(odbc.GetTables("bench", kSystem, "", "public"));
  times.tables += seconds(start);
  if (!tables || tables->Count() != expected) return false;
  tStringList names;
  for (int32_t position = 1; position <= tables->Count(); ++position) names.Add(tables->Item(position)->Name);
  std::unique_ptr<tOdbcCatalogBatch> batch;
  if (batched) batch = std::make_unique<tOdbcCatalogBatch>(&odbc, "bench", names);
  for (int32_t position = 1; position <= tables->Count(); ++position) {
    const tString name(tables->Item(position)->Name);
    start = clock::now();
    tRef<tOdbcColList> columns(odbc.GetColumns(name, "bench", kSystem, ""));
    times.columns += seconds(start);
    start = clock::now();
    tRef<tOdbcIndexList> indexes(odbc.GetIndexes(name, "bench", kSystem, true, ""));
    times.indexes += seconds(start);
    start = clock::now();
    tRef<tOdbcRelList> keys(odbc.GetForeignKeys(name, "bench", kSystem, false, ""));
    times.keys += seconds(start);
    start = clock::now();
    tRef<tOdbcRelList> referring(odbc.GetForeignKeys(name, "bench", kSystem, true, ""));
    times.referringKeys += seconds(start);
    if (!columns || !indexes || !keys || !referring) return false;
    times.items += columns->Count() + indexes->Count() + keys->Count() + referring->Count();
  }
  return true;
}

// The ODBC calls of one read, from the driver manager's trace of the connection: all of them,
// and those that ask the server (catalog functions and statements).
struct tCallCounts {
  long all = -1;
  long server = -1;
};
tCallCounts count_odbc_calls(tOdbcObj& odbc, int expected, bool batched, const std::string& traceFile) {
  SQLHDBC connection = odbc.GetConnection("bench");
  std::string file = traceFile;
  SQLSetConnectAttr(connection, SQL_ATTR_TRACEFILE, file.data(), SQL_NTS);
  if (!odbc_succeeded(
          SQLSetConnectAttr(connection, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_ON), 0)))
    return {};
  tReaderTimes ignored;
  read_catalog(odbc, expected, batched, ignored);
  SQLSetConnectAttr(connection, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_OFF), 0);
  std::ifstream trace(traceFile);
  tCallCounts counts{0, 0};
  std::string previous;
  for (std::string line; std::getline(trace, line); previous = line) {
    if (line.find("Entry:") == std::string::npos) continue;
    ++counts.all;
    // The line before an entry names the function's source file.
    for (const char* function : {"[SQLTables.c]", "[SQLColumns.c]", "[SQLPrimaryKeys.c]", "[SQLStatistics.c]",
                                 "[SQLForeignKeys.c]", "[SQLExecDirect.c]", "[SQLExecute.c]"})
      if (previous.find(function) != std::string::npos) ++counts.server;
  }
  return counts;
}

void BM_ReadLargeCatalog(benchmark::State& state) {
  const int tableCount = static_cast<int>(state.range(0));
  const bool batched = state.range(1) != 0;
  const std::string database = "dalvo_catalog_bench_" + std::to_string(tableCount);
  odbc_servers::tOdbcServers& servers = odbc_servers::tOdbcServers::Get();  // before any ODBC call
  const odbc_servers::tServer& pg = servers.Postgres();
  if (!pg.Ready()) {
    state.SkipWithError((pg.missing + pg.error).c_str());
    return;
  }
  model_bench::tBenchEnvironment environment("dalvo-bench-odbc");
  tNullAgent agent;
  agent.AddRef();  // lives on the stack: never deleted through its count
  tRef<tDataModel> model(new tDataModel(&agent));
  if (!model->Create("Shop", environment.ModelFolder("Shop").c_str(), false, kSystem))
    environment.Fail("create");
  tBenchHost host(model.Get());
  tOdbcHost* previous = set_odbc_host(&host);
  {
    tRef<tOdbcObj> odbc(new tOdbcObj);
    const std::string user = pg.user;
    const std::string password = pg.password;
    if (!odbc->Connect("setup", false, false, user.c_str(), password.c_str(), pg.ConnectString().c_str(),
                       kSystem, model.Get()))
      environment.Fail("connect");
    odbc->Execute(tString("DROP DATABASE IF EXISTS ").Concat(database.c_str()), nullptr, "setup", "", true,
                  false);
    if (!odbc_succeeded(odbc->Execute(tString("CREATE DATABASE ").Concat(database.c_str()), nullptr, "setup",
                                      "", true, false)))
      environment.Fail("create database");
    odbc->Disconnect("setup", "");
    if (!odbc->Connect("bench", false, false, user.c_str(), password.c_str(),
                       pg.ConnectString(database).c_str(), kSystem, model.Get()))
      environment.Fail("connect to the catalog");
    if (!odbc_succeeded(
            odbc->Execute(catalog_script(tableCount).c_str(), nullptr, "bench", "", true, false))) {
      state.SkipWithError(odbc->LastError.Str());
    } else {
      tReaderTimes times;
      int runs = 0;
      const int64_t readsBefore = odbc->CatalogReads();
      for (auto _ : state) {
        if (!read_catalog(*odbc, tableCount, batched, times)) {
          state.SkipWithError(odbc->LastError.Str());
          break;
        }
        ++runs;
      }
      if (runs > 0) {
        state.counters["tables_s"] = times.tables / runs;
        state.counters["columns_s"] = times.columns / runs;
        state.counters["indexes_s"] = times.indexes / runs;
        state.counters["foreign_keys_s"] = times.keys / runs;
        state.counters["referring_keys_s"] = times.referringKeys / runs;
        state.counters["ms_per_table"] =
            1000.0 * (times.tables + times.columns + times.indexes + times.keys + times.referringKeys) /
            runs / tableCount;
        state.counters["items"] = static_cast<double>(times.items / runs);
        state.counters["catalog_reads"] = static_cast<double>(odbc->CatalogReads() - readsBefore) / runs;
        const tCallCounts calls =
            count_odbc_calls(*odbc, tableCount, batched, environment.ModelFolder("trace") + "/odbc.trace");
        state.counters["odbc_calls"] = static_cast<double>(calls.all);
        state.counters["server_calls"] = static_cast<double>(calls.server);
      }
    }
    odbc->Disconnect("bench", "");
  }
  set_odbc_host(previous);
  model->Close();
}

BENCHMARK(BM_ReadLargeCatalog)
    ->ArgNames({"tables", "batched"})
    ->ArgsProduct({{100, 500, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
