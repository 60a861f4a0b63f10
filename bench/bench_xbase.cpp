// The xBase engine against SQLite on the same work: 100,000 records of six fields with a character
// and a numeric tag (indexes in SQLite); append, random seeks, a scan in tag order, reindex.
//
// Both write files in one temporary folder. SQLite runs on a file database with
// synchronous=OFF, journal_mode=MEMORY, locking_mode=EXCLUSIVE and a page cache that holds the
// whole database, and loads inside one transaction, which is its fastest sound way to take a bulk load; the
// engine writes its files as it always does (the index file is written and synced at the end). The ratios
// printed at the end are engine time / SQLite time: below 1 the engine is faster.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "platform/xbase/context.h"
#include "platform/xbase/table.h"

namespace {

// Loads the same generated rows into an engine table and a SQLite database, then times matching
// operations on both. The benchmarks of a side share one open table or connection; those that need
// data load it when none is open, so a filtered run works too. Rows and seek order come from fixed
// seeds and are built once, which gives both sides identical work. After the runs, main pairs the
// medians by benchmark name, prints the ratios, closes both stores and deletes the folder.
constexpr int32_t kRecords = 100000;
// One benchmark iteration makes this many seeks, so a reported seek time covers the whole pass and
// not a single lookup.
constexpr int32_t kSeeks = 100000;

struct tRow {
  std::string name;  // unique, in a shuffled order
  int32_t code;
  std::string city;
  double amount;
  std::string day;
  bool flag;
};

// Built on the first call and kept until the program ends. The loaders and seeks may therefore
// hold references into it, and SQLite can bind its strings without copying them.
const std::vector<tRow>& rows() {
  static const std::vector<tRow> data = [] {
    std::vector<tRow> made;
    made.reserve(kRecords);
    std::mt19937 random(42);
    std::vector<int32_t> order(kRecords);
    for (int32_t index = 0; index < kRecords; ++index) {
      order[static_cast<std::size_t>(index)] = index;
    }
    // The shuffle leaves a permutation of 0 to 99999, so names and codes stay unique while records
    // arrive out of key order.
    std::shuffle(order.begin(), order.end(), random);
    const char* cities[] = {"Berlin", "Lisbon", "Oslo", "Riga", "Turin", "Vienna"};
    for (int32_t index = 0; index < kRecords; ++index) {
      char name[32];
      // Padding to seven digits makes text order agree with number order: an order value of 42
      // gives NAME0000042, and code 126 in the same row.
      std::snprintf(name, sizeof name, "NAME%07d", order[static_cast<std::size_t>(index)]);
      char day[16];
      // The day stops at 28, so it exists in whichever month it meets. Index 31 gives year 01,
      // month 8 and day 4: 20010804.
      std::snprintf(day, sizeof day, "20%02d%02d%02d", index % 30, index % 12 + 1, index % 28 + 1);
      // Codes are three apart, from 0 to 299997, and amounts run from 0.00 to 999.99, so both fit
      // the numeric widths declared for the engine. Index 12345 has the amount 123.45.
      made.push_back(tRow{name, order[static_cast<std::size_t>(index)] * 3, cities[index % 6],
                          (index % 100000) / 100.0, day, index % 2 == 0});
    }
    return made;
  }();
  return data;
}

// Keys to seek, in random order: names and codes of existing records.
const std::vector<int32_t>& seek_order() {
  // Holds positions in rows(), not keys, so the text and number seeks visit the same records.
  // Positions are drawn independently and can repeat; the upper bound is inclusive, hence kRecords
  // - 1.
  static const std::vector<int32_t> order = [] {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> pick(0, kRecords - 1);
    std::vector<int32_t> made;
    for (int32_t index = 0; index < kSeeks; ++index) {
      made.push_back(pick(random));
    }
    return made;
  }();
  return order;
}

const std::string& folder() {
  static const std::string path = [] {
    // This must be a writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/xbbench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  return path;
}

// ---- the engine ----

tXbContext& context() {
  static tXbContext instance;
  return instance;
}

// Null until the first load. The engine benchmarks share this table and its selected tag, so each
// one that depends on tag order selects its own tag first.
tXbTable* engine_table = nullptr;

// Closes the table of an earlier load before creating one at the same path, then appends all rows
// and flushes once. A failed create or append ends the program, as timings on a partial table
// would mean nothing.
void engine_load() {
  if (engine_table != nullptr) {
    context().CloseTable(engine_table);
  }
  // The field numbers used throughout count from 1 in this order, so moving an entry here means
  // changing the FieldByNumber calls as well.
  const std::vector<tXbFieldInfo> fields = {{"NAME", 'C', 20, 0}, {"CODE", 'N', 10, 0},
                                            {"CITY", 'C', 20, 0}, {"AMOUNT", 'N', 12, 2},
                                            {"DAY", 'D', 8, 0},   {"FLAG", 'L', 1, 0}};
  // The tags exist before the first append, so the load includes the cost of their keys, as the
  // SQLite load does with its indexes.
  engine_table = context().CreateTable(folder() + "/BENCH", fields,
                                       {{"NAME", "NAME", "", 0, 0}, {"CODE", "CODE", "", 0, 0}});
  if (engine_table == nullptr) {
    std::fprintf(stderr, "engine: create failed (%d)\n", context().ErrorCode());
    std::exit(1);
  }
  // The field objects are fetched once and reused for each record; their values are assigned
  // between StartAppend and Append.
  tXbField* name = engine_table->FieldByNumber(1);
  tXbField* code = engine_table->FieldByNumber(2);
  tXbField* city = engine_table->FieldByNumber(3);
  tXbField* amount = engine_table->FieldByNumber(4);
  tXbField* day = engine_table->FieldByNumber(5);
  tXbField* flag = engine_table->FieldByNumber(6);
  for (const tRow& row : rows()) {
    engine_table->StartAppend();
    name->AssignText(row.name);
    code->AssignLong(row.code);
    city->AssignText(row.city);
    amount->AssignDouble(row.amount);
    day->AssignText(row.day);
    flag->AssignCharacter(row.flag ? 'T' : 'F');
    if (engine_table->Append() != kXbOk) {
      std::fprintf(stderr, "engine: append failed\n");
      std::exit(1);
    }
  }
  // Inside the timed load, so the append figure includes writing the index file.
  engine_table->Flush();
}

void BM_Engine_Append(benchmark::State& state) {
  for (auto _ : state) {
    engine_load();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Engine_SeekText(benchmark::State& state) {
  if (engine_table == nullptr) {
    engine_load();
  }
  // Seeks follow the selected tag, and another benchmark may have left CODE selected.
  engine_table->SelectTag(engine_table->TagByName("NAME"));
  int64_t found = 0;
  for (auto _ : state) {
    for (const int32_t index : seek_order()) {
      // The comparison adds 1 for kXbOk and 0 for another result, so the total can be checked
      // after the loop without a branch per seek.
      found += engine_table->SeekText(rows()[static_cast<std::size_t>(index)].name) == kXbOk;
      // Reads a field other than the key, so the cost of getting at the record's data counts, and
      // DoNotOptimize keeps the compiler from dropping the read.
      benchmark::DoNotOptimize(engine_table->FieldByNumber(2)->Long());
    }
  }
  // Three iterations, for instance, must give 300,000 hits; a lower count marks the run as failed,
  // so that fast misses don't pass for a good time.
  if (found != state.iterations() * kSeeks) {
    state.SkipWithError("a seek missed");
  }
  state.SetItemsProcessed(state.iterations() * kSeeks);
}

void BM_Engine_SeekNumber(benchmark::State& state) {
  if (engine_table == nullptr) {
    engine_load();
  }
  engine_table->SelectTag(engine_table->TagByName("CODE"));
  int64_t found = 0;
  for (auto _ : state) {
    for (const int32_t index : seek_order()) {
      found += engine_table->SeekNumber(rows()[static_cast<std::size_t>(index)].code) == kXbOk;
      benchmark::DoNotOptimize(engine_table->FieldByNumber(1)->Text());
    }
  }
  if (found != state.iterations() * kSeeks) {
    state.SkipWithError("a seek missed");
  }
  state.SetItemsProcessed(state.iterations() * kSeeks);
}

void BM_Engine_ScanInTagOrder(benchmark::State& state) {
  if (engine_table == nullptr) {
    engine_load();
  }
  engine_table->SelectTag(engine_table->TagByName("NAME"));
  int64_t seen = 0;
  for (auto _ : state) {
    // The loop stops at the first result other than kXbOk, be it the end of the table or an error;
    // the count below tells a complete scan from one cut short.
    for (int32_t moved = engine_table->Top(); moved == kXbOk; moved = engine_table->Skip(1)) {
      benchmark::DoNotOptimize(engine_table->FieldByNumber(2)->Long());
      ++seen;
    }
  }
  if (seen != state.iterations() * kRecords) {
    state.SkipWithError("the scan missed records");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Engine_Reindex(benchmark::State& state) {
  if (engine_table == nullptr) {
    engine_load();
  }
  for (auto _ : state) {
    if (engine_table->Reindex() != kXbOk) {
      state.SkipWithError("reindex failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// ---- SQLite ----

sqlite3* database = nullptr;

// Runs a statement on the shared connection and ends the program on failure, so callers need no
// check of their own. SQLite may leave the message null, hence the fallback when printing.
void exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s: %s\n", sql, message ? message : "");
    std::exit(1);
  }
}

// Starts from an empty database each time: closes the old connection, deletes its file and opens a
// new one. The settings belong to the connection, so they are applied again on each load.
void sqlite_load() {
  if (database != nullptr) {
    sqlite3_close(database);
  }
  const std::string path = folder() + "/bench.sqlite";
  // Removing a file that isn't there is no error, so the first load passes here too.
  std::filesystem::remove(path);
  if (sqlite3_open(path.c_str(), &database) != SQLITE_OK) {
    std::exit(1);
  }
  exec("PRAGMA synchronous=OFF");
  exec("PRAGMA journal_mode=MEMORY");
  // A negative cache_size counts KiB instead of pages: 262144 / 1024 = 256 MB.
  exec("PRAGMA cache_size=-262144");      // 256 MB: the whole database stays in SQLite's cache
  exec("PRAGMA locking_mode=EXCLUSIVE");  // no file lock per statement (the engine reads unlocked)
  exec("CREATE TABLE bench (name TEXT, code INTEGER, city TEXT, amount REAL, day TEXT, flag INTEGER)");
  // Both indexes are created before the rows, so each insert maintains them; creating them
  // afterwards would time a bulk index build instead.
  exec("CREATE INDEX bench_name ON bench(name)");
  exec("CREATE INDEX bench_code ON bench(code)");
  // Without an explicit transaction, SQLite would commit after each insert.
  exec("BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(database, "INSERT INTO bench VALUES (?,?,?,?,?,?)", -1, &insert, nullptr);
  for (const tRow& row : rows()) {
    // Parameters count from 1. SQLITE_STATIC promises that the text outlives its use by the
    // statement, which holds because rows() is never freed during the run.
    sqlite3_bind_text(insert, 1, row.name.c_str(), static_cast<int>(row.name.size()), SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, row.code);
    sqlite3_bind_text(insert, 3, row.city.c_str(), static_cast<int>(row.city.size()), SQLITE_STATIC);
    sqlite3_bind_double(insert, 4, row.amount);
    sqlite3_bind_text(insert, 5, row.day.c_str(), static_cast<int>(row.day.size()), SQLITE_STATIC);
    sqlite3_bind_int(insert, 6, row.flag ? 1 : 0);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      std::exit(1);
    }
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(insert);
  }
  // sqlite3_close refuses to close a connection with unfinalized statements, so each prepared
  // statement here is finalized by the function that made it.
  sqlite3_finalize(insert);
  exec("COMMIT");
}

void BM_SQLite_Append(benchmark::State& state) {
  for (auto _ : state) {
    sqlite_load();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SQLite_SeekText(benchmark::State& state) {
  if (database == nullptr) {
    sqlite_load();
  }
  sqlite3_stmt* seek = nullptr;
  // The same soft seek: the first key at or after the text.
  sqlite3_prepare_v2(database, "SELECT name, code FROM bench WHERE name >= ? ORDER BY name LIMIT 1", -1,
                     &seek, nullptr);
  int64_t found = 0;
  for (auto _ : state) {
    for (const int32_t index : seek_order()) {
      const std::string& name = rows()[static_cast<std::size_t>(index)].name;
      sqlite3_bind_text(seek, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
      // LIMIT 1 makes one step enough. The sought name exists and is unique, so the first row at
      // or after it is the record itself.
      if (sqlite3_step(seek) == SQLITE_ROW) {
        found += 1;
        // Result columns count from 0, unlike parameters: 1 is the code here.
        benchmark::DoNotOptimize(sqlite3_column_int(seek, 1));
      }
      sqlite3_reset(seek);
    }
  }
  sqlite3_finalize(seek);
  if (found != state.iterations() * kSeeks) {
    state.SkipWithError("a seek missed");
  }
  state.SetItemsProcessed(state.iterations() * kSeeks);
}

void BM_SQLite_SeekNumber(benchmark::State& state) {
  if (database == nullptr) {
    sqlite_load();
  }
  sqlite3_stmt* seek = nullptr;
  sqlite3_prepare_v2(database, "SELECT name, code FROM bench WHERE code >= ? ORDER BY code LIMIT 1", -1,
                     &seek, nullptr);
  int64_t found = 0;
  for (auto _ : state) {
    for (const int32_t index : seek_order()) {
      // The code is bound as a double, which holds a 32-bit integer exactly; SQLite compares it
      // with the stored integers by numeric value.
      sqlite3_bind_double(seek, 1, rows()[static_cast<std::size_t>(index)].code);
      if (sqlite3_step(seek) == SQLITE_ROW) {
        found += 1;
        benchmark::DoNotOptimize(sqlite3_column_text(seek, 0));
      }
      sqlite3_reset(seek);
    }
  }
  sqlite3_finalize(seek);
  if (found != state.iterations() * kSeeks) {
    state.SkipWithError("a seek missed");
  }
  state.SetItemsProcessed(state.iterations() * kSeeks);
}

void BM_SQLite_ScanInTagOrder(benchmark::State& state) {
  if (database == nullptr) {
    sqlite_load();
  }
  sqlite3_stmt* scan = nullptr;
  // The index on name can supply the order without a sort, but code isn't in that index, so each
  // row still needs a lookup in the table.
  sqlite3_prepare_v2(database, "SELECT name, code FROM bench ORDER BY name", -1, &scan, nullptr);
  int64_t seen = 0;
  for (auto _ : state) {
    while (sqlite3_step(scan) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_int(scan, 1));
      ++seen;
    }
    // Rewinds the statement so that the next iteration scans from the first name again.
    sqlite3_reset(scan);
  }
  sqlite3_finalize(scan);
  if (seen != state.iterations() * kRecords) {
    state.SkipWithError("the scan missed records");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SQLite_Reindex(benchmark::State& state) {
  if (database == nullptr) {
    sqlite_load();
  }
  for (auto _ : state) {
    // Given a table name, REINDEX rebuilds all indexes of that table, here the ones on name and
    // code.
    exec("REINDEX bench");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// One record written and flushed: a change of a field no tag uses leaves the index file alone; a
// key change writes the index file beside, syncs it and swaps it in.
void BM_Engine_FlushAfterWrite(benchmark::State& state) {
  if (engine_table == nullptr) {
    engine_load();
  }
  const bool keyChange = state.range(0) != 0;
  // Field 2 is CODE, which has a tag; field 3 is CITY, which has none.
  tXbField* field = engine_table->FieldByNumber(keyChange ? 2 : 3);
  int32_t record = 0;
  for (auto _ : state) {
    // Walks records 1 to 100000 and wraps: 100000 % 100000 + 1 is 1 again.
    record = record % kRecords + 1;
    engine_table->Go(record);
    // Adding 1 makes the new key differ from the stored one, such as 126 becoming 127, so each
    // pass is a true key change.
    const int32_t assigned = keyChange ? field->AssignLong(field->Long() + 1)
                                       : field->AssignText(record % 2 == 0 ? "Oslo" : "Riga");
    if (assigned != kXbOk || engine_table->Flush() != kXbOk) {
      state.SkipWithError("write or flush failed");
      break;
    }
  }
  // The codes changed here would make the other benchmarks' seeks miss: they run interleaved
  // with this one, so the table is loaded afresh (outside the timing).
  if (keyChange) engine_load();
  state.SetLabel(keyChange ? "key field changed" : "no key changed");
}

// Every benchmark repeats kBenchRepetitions times, interleaved with the others, so each side of a
// comparison meets the same load; the ratios compare the medians.
BENCHMARK(BM_Engine_Append)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_SQLite_Append)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kBenchRepetitions);
// No iteration count is fixed for seeks and scans, so the library chooses one; the loads and
// reindexes are held to three.
BENCHMARK(BM_Engine_SeekText)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_SQLite_SeekText)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_Engine_SeekNumber)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_SQLite_SeekNumber)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_Engine_ScanInTagOrder)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_SQLite_ScanInTagOrder)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_Engine_Reindex)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_SQLite_Reindex)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kBenchRepetitions);
// Argument 0 writes CITY and argument 1 writes CODE. No SQLite benchmark matches this one, so it
// doesn't appear in the ratios.
BENCHMARK(BM_Engine_FlushAfterWrite)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kBenchRepetitions);

}  // namespace

// Replaces the library's standard main because the ratios need the medians collected by the
// reporter, and the shared stores have to be closed once the last benchmark is done.
int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  std::printf(
      "\nengine / SQLite medians (file database, synchronous=OFF, exclusive, whole-database cache, one "
      "transaction); below 1: engine faster\n");
  // Each word completes a BM_Engine_ and a BM_SQLite_ function name, so renaming a benchmark means
  // changing this list too.
  for (const char* work : {"Append", "SeekText", "SeekNumber", "ScanInTagOrder", "Reindex"}) {
    const double engine = reporter.Milliseconds(std::string("BM_Engine_") + work);
    const double sqlite = reporter.Milliseconds(std::string("BM_SQLite_") + work);
    const double engineCpu = reporter.CpuMilliseconds(std::string("BM_Engine_") + work);
    const double sqliteCpu = reporter.CpuMilliseconds(std::string("BM_SQLite_") + work);
    // A pair is printed only when both times are positive, which also keeps zero out of the
    // division. With 30 ms against 40 ms the ratio is 0.75.
    if (engine > 0 && sqlite > 0) {
      std::printf("  %-15s real %8.3f ms vs %8.3f ms  ratio %.2f", work, engine, sqlite, engine / sqlite);
      if (engineCpu > 0 && sqliteCpu > 0) std::printf("   cpu ratio %.2f", engineCpu / sqliteCpu);
      std::printf("\n");
    }
  }
  // Both stores are closed before the folder that holds their files is removed.
  if (engine_table != nullptr) {
    context().CloseTable(engine_table);
  }
  if (database != nullptr) {
    sqlite3_close(database);
  }
  // With an error code argument, remove_all reports a failure through it instead of throwing, so a
  // file that can't be deleted doesn't change the exit status.
  std::error_code ignored;
  std::filesystem::remove_all(folder(), ignored);
  benchmark::Shutdown();
  return 0;
}
