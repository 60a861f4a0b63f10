// The row copy of a data copy at size: 1,000,000 rows of 10 columns (5 integers, 5 texts) from an
// SQLite file into a table of the throwaway MariaDB server of the ODBC tests, through the
// program's row copy (batches bound as parameter arrays, one transaction per batch); and beside
// it the MariaDB client's own bulk load of the same rows from a tab-separated file (LOAD DATA
// LOCAL INFILE), the yardstick. The model, the source file, the CSV file and the empty target
// tables are made before timing; only the copy (or the client's run) is timed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/model_bench_support.h"
#include "bench/odbc_bench_host.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "odbc/data/copy_session.h"
#include "odbc/data/row_copy.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "tests/support/odbc_servers.h"

namespace {

// Every generated column stays in range at this size: the largest integer is 2 * 1,000,000 in C2,
// well inside an INT, and the longest text, "text 1000000 of column 10", has 25 characters of the
// 40 allowed.
constexpr long kRows = 1000000;
// The split of five integers and five texts is not derived from this count: value(),
// write_source(), create_target() and make_model() each test the column against 5, and the INSERT
// in write_source() spells out ten placeholders. A change here has to be made in all of them.
constexpr int kColumns = 10;
constexpr const char* kDatabase = "dalvo_copy_bench";
constexpr int32_t kIntegerType = 92208;  // MYSQL 5 INT
constexpr int32_t kVarcharType = 92201;  // MYSQL 5 VARCHAR

// The source table, the target tables and the model's NAME and P_NAME all take their column names
// from here, so they agree from C1 to C10.
std::string column_name(int column) {
  return "C" + std::to_string(column);
}
// Column c of row i: integers in the first five, texts in the others.
std::string value(long row, int column) {
  // Row 1001 gives C1 = 1001, C2 = 2002, C3 = 1, C4 = -1001, C5 = 0 and C6 = "text 1001 of column
  // 6". C1 is unique per row, as the primary keys of source and targets need.
  switch (column) {
    case 1:
      return std::to_string(row);
    case 2:
      return std::to_string(row * 2);
    case 3:
      return std::to_string(row % 1000);
    case 4:
      return std::to_string(-row);
    case 5:
      return std::to_string(row % 7);
    default:
      return "text " + std::to_string(row) + " of column " + std::to_string(column);
  }
}

// Wraps a text in single quotes for the shell. A quote inside closes the quoted part, adds an
// escaped quote and opens a new part, so it's becomes 'it'\''s'.
std::string quote(const std::string& text) {
  std::string quoted = "'";
  for (const char character : text)
    quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
  return quoted + "'";
}

// The source: an SQLite file of the rows, written straight through SQLite.
bool write_source(const std::string& file) {
  // A file left at this path would already hold BENCH, and CREATE TABLE would fail on it.
  std::remove(file.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  std::string create = "CREATE TABLE BENCH (C1 INTEGER PRIMARY KEY";
  for (int column = 2; column <= kColumns; ++column)
    create += ", " + column_name(column) + (column <= 5 ? " INTEGER" : " VARCHAR(40)");
  create += ")";
  // One transaction spans all the inserts; without BEGIN, SQLite would commit each of the million
  // rows on its own.
  bool ok = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO BENCH VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr) ==
                 SQLITE_OK;
  // The first failure ends the loop through ok and also skips the COMMIT below, so closing the
  // database rolls the rows back.
  for (long row = 1; ok && row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      // Integers are parsed back from the text so that this file and the tab-separated one draw
      // their rows from the same value().
      const std::string text = value(row, column);
      if (column <= 5)
        sqlite3_bind_int64(insert, column, std::stoll(text));
      else
        sqlite3_bind_text(insert, column, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    // The statement has to be reset after each row, before new values can be bound to it.
    ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
  }
  // Finalized on failure too, since sqlite3_close refuses a connection with open statements; a
  // null statement is accepted.
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

bool write_csv(const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  for (long row = 1; row <= kRows; ++row) {
    // Values are written without escaping: none of them contains a tab, a line break or a
    // backslash, which LOAD DATA would interpret.
    for (int column = 1; column <= kColumns; ++column) out << (column > 1 ? "\t" : "") << value(row, column);
    out << '\n';
  }
  return static_cast<bool>(out);
}

// The column types repeat what make_model() describes: INT for the first five, VARCHAR(40) for the
// rest. InnoDB is named because the copy commits per batch, which needs a transactional engine.
std::string create_target(const std::string& table) {
  std::string create = "CREATE TABLE " + table + " (C1 INT NOT NULL PRIMARY KEY";
  for (int column = 2; column <= kColumns; ++column)
    create += ", " + column_name(column) + (column <= 5 ? " INT" : " VARCHAR(40)");
  return create + ") ENGINE=InnoDB";
}

// The MYSQL 5 model of the copied table, made through the descriptors, as a copied model leaves
// it (every P_NAME the object's name).
int32_t make_model(tDataModel* model) {
  tRef<tEntityDescr> entity(new tEntityDescr(model, "BENCH", "BENCH", "MYSQL 5", false, false));
  // Zero stands for failure throughout this function, and the set-up reads it that way.
  if (!entity->Insert()) return 0;
  const int32_t id = entity->GetId();
  put_field_text(entity.Get(), "P_NAME", "BENCH");
  entity->Flush();
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(id));
  for (int column = 1; column <= kColumns; ++column) {
    const int32_t record = fields->Append();
    if (record <= 0) return 0;
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    const int32_t type = column <= 5 ? kIntegerType : kVarcharType;
    field->PutField(column_name(column).c_str(), field->Column("NAME"));
    field->PutFieldLong(type, field->Column("I_DOMAIN"));
    field->ApplyDomain(type);
    if (column > 5) field->PutFieldLong(40, field->Column("LEN"));
    // Only C1 refuses nulls, as in create_target().
    field->PutField(column == 1 ? "F" : "T", field->Column("NULL"));
    field->PutField(column_name(column).c_str(), field->Column("P_NAME"));
    field->Flush();
  }
  return id;
}

// What both cases share: the server, the model, the source file, the CSV and the connections.
struct tSetUp {
  model_bench::tBenchEnvironment environment{"dalvo-bench-copy"};
  tNullAgent agent;
  tRef<tDataModel> model;
  std::unique_ptr<odbc_bench::tBenchHost> host;
  tOdbcHost* previous = nullptr;
  std::string folder;
  std::string socket;
  int32_t entity = 0;
  // Empty means the set-up succeeded. The constructor stops at the first problem and leaves its
  // text here, and both benchmarks then skip with it.
  std::string error;

  tSetUp() {
    odbc_servers::tOdbcServers& servers = odbc_servers::tOdbcServers::Get();  // before any ODBC call
    const odbc_servers::tServer& maria = servers.Maria();
    const odbc_servers::tServer& sqlite = servers.Sqlite();
    if (!maria.Ready() || !sqlite.Ready()) {
      error = maria.missing + maria.error + sqlite.missing + sqlite.error;
      return;
    }
    socket = servers.Folder() + "/maria/sock";
    agent.AddRef();  // lives in the set-up: never deleted through its count
    model.Reset(new tDataModel(&agent));
    folder = environment.ModelFolder("Copy");
    if (!model->Create("Copy", folder.c_str(), false, "MYSQL 5")) {
      error = "cannot create the model";
      return;
    }
    host = std::make_unique<odbc_bench::tBenchHost>(model.Get());
    previous = set_odbc_host(host.get());
    entity = make_model(model.Get());
    if (entity == 0) error = "cannot make the entity";
    if (error.empty() && !write_source(folder + "/source.db")) error = "cannot write the source";
    if (error.empty() && !write_csv(folder + "/rows.tsv")) error = "cannot write the CSV file";
    if (!error.empty()) return;
    // The "setup" connection names no database because the target does not exist yet. It drops
    // what an earlier run left, creates the database and is closed; "maria" is then opened inside
    // the new database.
    tOdbcObj* odbc = odbc_object();
    if (!odbc->Connect("setup", false, false, maria.user.c_str(), maria.password.c_str(),
                       maria.ConnectString().c_str(), "", model.Get()) ||
        !odbc_succeeded(odbc->Execute(tString("DROP DATABASE IF EXISTS ").Concat(kDatabase), nullptr, "setup",
                                      ";", true, false)) ||
        !odbc_succeeded(odbc->Execute(tString("CREATE DATABASE ").Concat(kDatabase), nullptr, "setup", ";",
                                      true, false))) {
      error = std::string("cannot make the target database: ") + odbc->LastError.Str();
      return;
    }
    odbc->Disconnect("setup", "");
    // The chain stops at the first failure. Run() works on the "maria" connection, so the two
    // tables can be created only after that connect.
    if (!odbc->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                       maria.ConnectString(kDatabase).c_str(), "", model.Get()) ||
        !odbc->Connect("source", false, false, "", "",
                       ("DSN=" + sqlite.dsn + ";Database=" + folder + "/source.db").c_str(), "",
                       model.Get()) ||
        !Run(create_target("BENCH")) || !Run(create_target("BENCH_LOAD"))) {
      error = std::string("cannot connect: ") + odbc->LastError.Str();
      return;
    }
  }
  // A set-up that stopped early may have neither host nor model. The host test also keeps a null
  // previous from being installed when no host was ever swapped in.
  ~tSetUp() {
    release_odbc_object();
    if (host) set_odbc_host(previous);
    if (model) model->Close();
  }
  bool Run(const std::string& statement) {
    return odbc_succeeded(odbc_object()->Execute(statement.c_str(), nullptr, "maria", ";", true, false));
  }
  // Returns -1 when the query, the fetch or the read fails. That can't equal kRows, so a failed
  // count is reported like missing rows.
  long Count(const std::string& table) {
    SQLHSTMT statement = nullptr;
    SQLAllocStmt(odbc_object()->GetConnection("maria"), &statement);
    long count = -1;
    tString text;
    if (odbc_succeeded(odbc_object()->ExecDirect(("SELECT COUNT(*) FROM " + table).c_str(), statement)) &&
        odbc_succeeded(SQLFetch(statement)) && odbc_object()->ReadText(statement, 1, text))
      count = std::atol(text.Str());
    SQLFreeStmt(statement, SQL_DROP);
    return count;
  }
};

// Built on the first call, which both benchmarks make before their timed loop, and kept until the
// program exits. The second benchmark reuses the files and connections.
tSetUp& set_up() {
  static tSetUp shared;
  return shared;
}

void BM_RowCopySqliteToMaria(benchmark::State& state) {
  tSetUp& setUp = set_up();
  if (!setUp.error.empty()) {
    state.SkipWithError(setUp.error.c_str());
    return;
  }
  tRowCopyLimits limits;
  limits.arrays = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The target has to be empty each time: the same C1 values would collide with the primary key,
    // and the count check expects exactly kRows.
    setUp.Run("TRUNCATE TABLE BENCH");
    tCopySession session(odbc_object(), nullptr);
    session.OpenLog((setUp.folder + "/SQL.LOG").c_str());
    state.ResumeTiming();
    const bool done =
        CopyTableRows(setUp.model.Get(), session, {setUp.entity}, "source", "maria", false, nullptr, limits);
    // Closing the log and counting the rows stay outside the measured time.
    state.PauseTiming();
    session.CloseLog();
    // A true result alone is not enough: the session must have found no errors and the table must
    // hold all 1,000,000 rows.
    if (!done || session.ErrorsFound || setUp.Count("BENCH") != kRows) {
      state.SkipWithError("the copy did not copy every row (see SQL.LOG)");
      break;
    }
    // The library stops the timer itself when the loop ends, so it has to be running again by
    // then.
    state.ResumeTiming();
  }
  // The counter is divided by the elapsed time: 1,000,000 rows in 20 seconds show as 50,000 rows
  // per second.
  state.counters["rows_per_s"] = benchmark::Counter(
      static_cast<double>(kRows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Parameter arrays (the default), and one row at a time.
BENCHMARK(BM_RowCopySqliteToMaria)
    ->ArgName("arrays")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_ClientLoadDataLocalInfile(benchmark::State& state) {
  tSetUp& setUp = set_up();
  if (!setUp.error.empty()) {
    state.SkipWithError(setUp.error.c_str());
    return;
  }
  // Two levels of quoting meet here. The SQL statement has its own quotes around the path and the
  // separator, and quote() then protects the whole statement from the shell. The separator reaches
  // the server as backslash and t, which it reads as a tab.
  const std::string command = "mariadb --no-defaults -S " + quote(setUp.socket) +
                              " -u root --local-infile=1 " + kDatabase + " -e " +
                              quote("LOAD DATA LOCAL INFILE '" + setUp.folder +
                                    "/rows.tsv' INTO TABLE BENCH_LOAD FIELDS TERMINATED BY '\\t'") +
                              " >/dev/null 2>&1";
  for (auto _ : state) {
    state.PauseTiming();
    setUp.Run("TRUNCATE TABLE BENCH_LOAD");
    state.ResumeTiming();
    // The measured time includes starting the shell and the client. Their output is discarded, so
    // only the exit status and the row count tell whether the load worked.
    const int result = std::system(command.c_str());
    state.PauseTiming();
    if (result != 0 || setUp.Count("BENCH_LOAD") != kRows) {
      state.SkipWithError("the client's LOAD DATA did not load every row");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["rows_per_s"] = benchmark::Counter(
      static_cast<double>(kRows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time matters here: the work is done in the client and server processes, and this process's
// CPU time would hardly show it.
BENCHMARK(BM_ClientLoadDataLocalInfile)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
