// Copy Data of edge values into a MYSQL 5 model's MariaDB database: a PostgreSQL and an SQLite
// table holding timestamps of 1960 and 2040 with fractions of a second, a timestamp with its zone,
// a time with a fraction, a 1 MB text, numbers of 38 and 65 digits, the extreme integers, empty and
// binary defaults, is reverse engineered through the agent's run into a new MYSQL 5 model, whose
// create script runs on an empty MariaDB database; Copy Data then recreates the table by the
// model's templates and copies the rows, and every value of the target equals its source's, value
// by value (a value with a zone as the same instant in UTC: the target's type keeps no zone).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "agents/model_copy_across.h"
#include "odbc/data/copy_session.h"
#include "odbc/data/data_copy.h"
#include "tests/codegen/odbc/reverse_round_trip_support.h"
#include "tests/odbc/data/copy_fixture.h"

namespace edge_values_copy_test {

namespace {

using copy_test::tRow;
using copy_test::tValue;

// One column of the edge table: its name and how each side reads it in one comparable text.
struct tEdgeColumn {
  const char* name;
  const char* source;   // the source's expression ("{}": the column)
  const char* target;   // MariaDB's expression
  bool number = false;  // compared without the trailing zeros of a fraction
};

// One source: the statements that make and fill its table, the table as the agent's list names it,
// the table's name in SQL, and the compared columns.
struct tEdgeSource {
  const char* label;
  std::vector<std::string> statements;
  std::string listed;
  std::string table;
  std::vector<tEdgeColumn> columns;
};

const char* const kPgLongText =
    "(SELECT string_agg('part ' || g || ' of the note; ', '' ORDER BY g) FROM generate_series(1, 60000) g)"
    " || 'é€'";

const tEdgeSource kPostgres = {
    "PostgreSQL",
    {
        "DROP SCHEMA IF EXISTS edge_values CASCADE",
        "CREATE SCHEMA edge_values",
        "CREATE TABLE edge_values.edges (id integer PRIMARY KEY, c_ts timestamp, c_tstz timestamptz,"
        " c_time time, c_date date, c_text text, c_num numeric, c_dec numeric(38,10), c_big bigint,"
        " c_bool boolean, c_empty bytea DEFAULT '', c_bin bytea DEFAULT '\\x00ff10'::bytea,"
        " c_label varchar(20) DEFAULT '')",
        std::string("INSERT INTO edge_values.edges (id, c_ts, c_tstz, c_time, c_date, c_text, c_num, c_dec,"
                    " c_big, c_bool) VALUES (1, '1960-02-29 12:34:56.789', '1960-01-01 00:00:00.5+00',"
                    " '07:08:09.5', '1960-02-29', ") +
            kPgLongText +
            ", '12345678901234567890123456789012345.123456789012345678901234567891',"
            " '1234567890123456789012345678.0123456789', 9223372036854775807, true)",
        "INSERT INTO edge_values.edges (id, c_ts, c_tstz, c_time, c_date, c_text, c_num, c_dec, c_big,"
        " c_bool, c_empty, c_bin, c_label) VALUES (2, '2040-12-31 23:59:59.5', '2040-06-30 23:59:59.25+02',"
        " '23:59:59.999999', '2040-12-31', '', '-0.000000000000000000000000000001',"
        " '-9999999999999999999999999999.9999999999', -9223372036854775808, false, '\\xdeadbeef', NULL,"
        " 'x')",
        "INSERT INTO edge_values.edges (id, c_empty, c_bin, c_label) VALUES (3, NULL, NULL, NULL)",
    },
    "edge_values.edges",
    "edge_values.edges",
    {
        {"id", "{}", "{}"},
        {"c_ts", "to_char({}, 'YYYY-MM-DD HH24:MI:SS.US')", "DATE_FORMAT({}, '%Y-%m-%d %H:%i:%s.%f')"},
        {"c_tstz", "to_char({} AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.US')",
         "DATE_FORMAT({}, '%Y-%m-%d %H:%i:%s.%f')"},
        {"c_time", "to_char({}, 'HH24:MI:SS.US')", "TIME_FORMAT({}, '%H:%i:%s.%f')"},
        {"c_date", "to_char({}, 'YYYY-MM-DD')", "DATE_FORMAT({}, '%Y-%m-%d')"},
        {"c_text", "{}", "{}"},
        {"c_num", "{}::text", "{}", true},
        {"c_dec", "{}::text", "{}", true},
        {"c_big", "{}", "{}"},
        {"c_bool", "CASE WHEN {} THEN '1' WHEN NOT {} THEN '0' END", "{} + 0"},
        {"c_empty", "upper(encode({}, 'hex'))", "HEX({})"},
        {"c_bin", "upper(encode({}, 'hex'))", "HEX({})"},
        {"c_label", "{}", "{}"},
    },
};

const char* const kSqliteLongText =
    "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)"
    " SELECT group_concat('part ' || i || ' of the note; ', '') FROM n) || 'é€'";

const tEdgeSource kSqlite = {
    "SQLite",
    {
        "DROP TABLE IF EXISTS edges",
        "CREATE TABLE edges (id INTEGER NOT NULL PRIMARY KEY, c_ts DATETIME, c_time TIME, c_date DATE,"
        " c_text TEXT, c_dec DECIMAL(38,10), c_big BIGINT, c_empty BLOB DEFAULT x'',"
        " c_bin BLOB DEFAULT x'00FF10', c_label VARCHAR(20) DEFAULT '')",
        std::string("INSERT INTO edges (id, c_ts, c_time, c_date, c_text, c_dec, c_big) VALUES (1,"
                    " '1960-02-29 12:34:56.789', '07:08:09.5', '1960-02-29', ") +
            kSqliteLongText + ", 9223372036854775807, 9223372036854775807)",
        "INSERT INTO edges (id, c_ts, c_time, c_date, c_text, c_dec, c_big, c_empty, c_bin, c_label) VALUES"
        " (2, '2040-12-31 23:59:59.5', '23:59:59.999999', '2040-12-31', '', '-0.0000000001',"
        " -9223372036854775808, x'DEADBEEF', NULL, 'x')",
        "INSERT INTO edges (id, c_empty, c_bin, c_label) VALUES (3, NULL, NULL, NULL)",
    },
    "edges",
    "edges",
    {
        {"id", "{}", "{}"},
        // SQLite keeps the texts as they were given; MariaDB's are read in the same form.
        {"c_ts", "{}",
         "TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM DATE_FORMAT({}, '%Y-%m-%d %H:%i:%s.%f')))"},
        {"c_time", "{}", "TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM TIME_FORMAT({}, '%H:%i:%s.%f')))"},
        {"c_date", "{}", "DATE_FORMAT({}, '%Y-%m-%d')"},
        {"c_text", "{}", "{}"},
        // SQLite keeps a number of a DECIMAL column as an integer or a double.
        {"c_dec", "CASE typeof({}) WHEN 'real' THEN printf('%.10f', {}) ELSE {} END", "{}", true},
        {"c_big", "{}", "{}"},
        {"c_empty", "CASE WHEN {} IS NULL THEN NULL ELSE hex({}) END", "HEX({})"},
        {"c_bin", "CASE WHEN {} IS NULL THEN NULL ELSE hex({}) END", "HEX({})"},
        {"c_label", "{}", "{}"},
    },
};

// The expression with every "{}" replaced by the column.
std::string expression(const char* form, const std::string& column) {
  std::string text = form;
  for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + column.size()))
    text.replace(at, 2, column);
  return text;
}

// A number without the trailing zeros of its fraction.
tValue plain_number(const tValue& value) {
  if (!value || value->find('.') == std::string::npos) return value;
  std::string text = *value;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

class EdgeValuesCopyTest : public reverse_round_trip::tReverseRoundTripOn<copy_test::tCopyDataTest> {
 protected:
  // The compared rows of one side, ordered by id.
  std::vector<tRow> Rows(const tEdgeSource& source, bool target, const std::string& connect,
                         const std::string& user, const std::string& password, const std::string& table) {
    std::string list;
    for (const tEdgeColumn& column : source.columns)
      list += (list.empty() ? "" : ", ") + expression(target ? column.target : column.source, column.name);
    std::vector<tRow> rows =
        Read(connect, user, password, "SELECT " + list + " FROM " + table + " ORDER BY id");
    for (tRow& row : rows)
      for (std::size_t at = 0; at < row.size() && at < source.columns.size(); ++at)
        if (source.columns[at].number) row[at] = plain_number(row[at]);
    return rows;
  }

  // The whole path for one source, its server connected as `connection` already holding the table.
  void CopyEdges(const tEdgeSource& source, const odbc_servers::tServer& server) {
    SCOPED_TRACE(source.label);
    const std::vector<tRow> original =
        Rows(source, false, "DSN=" + server.dsn, server.user, server.password, source.table);
    ASSERT_EQ(original.size(), 3u);
    std::size_t text = 0;
    while (text < source.columns.size() && std::string(source.columns[text].name) != "c_text") ++text;
    ASSERT_GT(original[0][text].value_or("").size(), 1u << 20);

    MakeAgentModel(std::string("Edges") + source.label);
    ASSERT_FALSE(HasFatalFailure());
    ReverseEngineer(server, {source.listed});
    EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
    EXPECT_EQ(reverseAgent->placed, 1) << Messages();

    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    if (!maria.missing.empty()) GTEST_SKIP() << maria.missing;
    std::string error;
    const std::string script = Script("edges.sql", kCrDBCreate, error);
    ASSERT_TRUE(error.empty()) << error;
    release_odbc_object();
    const std::string database = std::string("edges_from_") + source.label;
    ASSERT_TRUE(Maria(database));
    ASSERT_TRUE(MariaRun(script)) << script;

    // The model as Copy Model leaves a copy of it: its objects' names are those of the source.
    mark_copy_source(model.Get(), model.Get(), nullptr);
    ASSERT_TRUE(odbc_object()->Connect("source", false, false, server.user.c_str(), server.password.c_str(),
                                       ("DSN=" + server.dsn).c_str(), "", model.Get()))
        << odbc_object()->LastError.Str();
    copy_test::tScriptedAsk user;
    user.yesNo = {true, false};
    tCopyDataParts parts;
    parts.odbc = odbc_object();
    parts.engine = &Engine();
    parts.ask = &user;
    logFile = std::string(odbc_object()->GetLogFileName().Str());
    EXPECT_EQ(CopyData(model.Get(), "source", "maria", false, parts), tCopyOutcome::kDone)
        << user.messages << "\n"
        << Log().substr(0, 4000) << "\nscript:\n"
        << script;

    const std::vector<tRow> copied =
        Rows(source, true, maria.ConnectString(database), maria.user, maria.password, "edges");
    int compared = 0;
    for (std::size_t row = 0; row < original.size() && row < copied.size(); ++row)
      compared += static_cast<int>(original[row].size());
    EXPECT_EQ(copy_test::first_difference(original, copied), "") << "script:\n" << script;
    std::printf("[ edges ] %s: %d values compared\n", source.label, compared);
  }
};

TEST_F(EdgeValuesCopyTest, PostgresValuesArriveEqual) {
  const odbc_servers::tServer& pg = odbc_servers::tOdbcServers::Get().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(odbc_object()->Connect("pg", false, false, pg.user.c_str(), pg.password.c_str(),
                                     ("DSN=" + pg.dsn).c_str(), "", model.Get()))
      << odbc_object()->LastError.Str();
  std::string statements;
  for (const std::string& statement : kPostgres.statements) statements += statement + "\n;\n";
  ASSERT_TRUE(odbc_test::run_script("pg", statements)) << odbc_object()->LastError.Str();
  release_odbc_object();
  CopyEdges(kPostgres, pg);
}

TEST_F(EdgeValuesCopyTest, SqliteValuesArriveEqual) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  std::remove(odbc_servers::tOdbcServers::Get().SqliteFile().c_str());
  ASSERT_TRUE(
      odbc_object()->Connect("sqlite", false, false, "", "", ("DSN=" + sqlite.dsn).c_str(), "", model.Get()))
      << odbc_object()->LastError.Str();
  std::string statements;
  for (const std::string& statement : kSqlite.statements) statements += statement + "\n;\n";
  ASSERT_TRUE(odbc_test::run_script("sqlite", statements)) << odbc_object()->LastError.Str();
  release_odbc_object();
  CopyEdges(kSqlite, sqlite);
}

}  // namespace

}  // namespace edge_values_copy_test
