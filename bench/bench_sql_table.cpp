// Browsing a table of 1,000,000 rows on the throwaway PostgreSQL server of the ODBC tests through
// the live table descriptor, as the table-data grid does: the query, its count and key columns,
// and the first page of 40 rows; then the same with a jump to the last page. Each is timed with
// the data source as it comes (the driver reads a result whole when the statement runs) and
// with the driver told to keep the cursor on the server (UseDeclareFetch), which is how a data
// source for large tables is set up. Goals: first page under 200 ms, last page under 1 s (on the
// server-side cursor). The table is made before timing, in a database of its own.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/model_bench_support.h"
#include "bench/odbc_bench_host.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "odbc/sql_table_descr.h"
#include "tests/support/odbc_servers.h"

namespace {

constexpr const char* kSystem = "DB2";  // no GET templates: the driver's catalog functions
constexpr const char* kDatabase = "dalvo_sql_table_bench";
constexpr int kRows = 1000000;
constexpr int kPage = 40;

using odbc_bench::tBenchHost;

// The server, a model and the table, made once for every benchmark of the program.
struct tSetup {
  model_bench::tBenchEnvironment environment{"dalvo-bench-sql-table"};
  tNullAgent agent;
  tRef<tDataModel> model;
  std::unique_ptr<tBenchHost> host;
  tRef<tOdbcObj> odbc;
  std::string error;

  tSetup() {
    agent.AddRef();  // lives here: never deleted through its count
    odbc_servers::tOdbcServers& servers = odbc_servers::tOdbcServers::Get();  // before any ODBC call
    const odbc_servers::tServer& pg = servers.Postgres();
    if (!pg.Ready()) {
      error = pg.missing + pg.error;
      return;
    }
    model.Reset(new tDataModel(&agent));
    if (!model->Create("Shop", environment.ModelFolder("Shop").c_str(), false, kSystem))
      environment.Fail("create");
    host = std::make_unique<tBenchHost>(model.Get());
    set_odbc_host(host.get());
    odbc.Reset(new tOdbcObj);
    if (!Connect("setup", pg.ConnectString())) return;
    Run("setup", std::string("DROP DATABASE IF EXISTS ") + kDatabase);
    if (!Run("setup", std::string("CREATE DATABASE ") + kDatabase)) return;
    odbc->Disconnect("setup", "");
    if (!Connect("plain", pg.ConnectString(kDatabase)) ||
        !Connect("server cursor", pg.ConnectString(kDatabase) + ";UseDeclareFetch=1;Fetch=200"))
      return;
    if (!Run("plain",
             "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(40), note VARCHAR(80), amount "
             "NUMERIC(10,2))") ||
        !Run("plain",
             "INSERT INTO big SELECT g, 'name ' || g, 'a note on row ' || g, g / 100.0 FROM "
             "generate_series(1, " +
                 std::to_string(kRows) + ") g") ||
        !Run("plain", "ANALYZE big"))
      return;
  }

  bool Connect(const char* name, const std::string& connectString) {
    const odbc_servers::tServer& pg = odbc_servers::tOdbcServers::Get().Postgres();
    if (odbc->Connect(name, false, false, pg.user.c_str(), pg.password.c_str(), connectString.c_str(),
                      kSystem, model.Get()))
      return true;
    error = std::string("connect: ") + odbc->LastError.Str();
    return false;
  }
  bool Run(const char* name, const std::string& text) {
    if (odbc_succeeded(odbc->Execute(text.c_str(), nullptr, name, "", true, false))) return true;
    error = text + ": " + odbc->LastError.Str();
    return false;
  }
};

tSetup& setup() {
  static tSetup once;
  return once;
}

// Opens the table's rows on the connection and reads one page from `from`, stepping by `step`;
// false (with the reason) when a row does not read as it should.
bool browse(const char* connection, bool lastPage, std::string& error) {
  tSetup& shared = setup();
  tRef<tSqlTableDescr> table(new tSqlTableDescr(shared.model.Get(), shared.odbc.Get(), connection, "", "big",
                                                kSystem, "", false, false));
  if (!table->Requery("SELECT * FROM big", "big", "", "1")) {
    error = shared.odbc->LastError.Str();
    return false;
  }
  if (table->Count() != kRows) {
    error = "count " + std::to_string(table->Count());
    return false;
  }
  int32_t row = lastPage ? table->Last() : table->First();
  for (int line = 0; line < kPage; ++line) {
    std::string value;
    bool isNull = false;
    const int32_t expected = lastPage ? kRows - line : line + 1;
    if (row != expected || !table->GetValue(row, 2, value, isNull) ||
        value != "name " + std::to_string(expected)) {
      error = "row " + std::to_string(row) + " reads '" + value + "'";
      return false;
    }
    for (int32_t column = 3; column <= table->GetColumnCount(); ++column)
      table->GetValue(row, column, value, isNull);
    row = lastPage ? table->SkipBack(row, 1) : table->Skip(row, 1);
  }
  return true;
}

void BM_SqlTablePage(benchmark::State& state) {
  tSetup& shared = setup();
  if (!shared.error.empty()) {
    state.SkipWithError(shared.error.c_str());
    return;
  }
  const bool lastPage = state.range(0) != 0;
  const char* connection = state.range(1) != 0 ? "server cursor" : "plain";
  std::string error;
  for (auto _ : state) {
    if (!browse(connection, lastPage, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["goal_ms"] = lastPage ? 1000 : 200;
}

BENCHMARK(BM_SqlTablePage)
    ->ArgNames({"last_page", "server_cursor"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
