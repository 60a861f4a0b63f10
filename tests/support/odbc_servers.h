#pragma once
// Throwaway database servers for the ODBC tests, shared by every test of one executable: an
// SQLite file, a PostgreSQL cluster and a MariaDB server, each in a temporary folder on a socket
// (no TCP), each started on first use and stopped when the executable ends, with a temporary
// odbcinst.ini and odbc.ini (ODBCSYSINI, ODBCINI) naming the real drivers. Servers run as an
// unprivileged user when the tests run as root (postgres for PostgreSQL, mysql for MariaDB).
//
// A server whose package is missing here answers `missing` with the reason (the test skips);
// one that is installed but does not start answers `error` with the end of its log (the test
// fails). Header-only; links nothing of the program.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace odbc_servers {

struct tServer {
  std::string dsn;   // data-source name in the temporary odbc.ini
  std::string user;  // a user with every right, and its password
  std::string password;
  std::string missing;  // why the server cannot run here (a package is not installed)
  std::string error;    // why an installed server did not start
  bool Ready() const { return missing.empty() && error.empty(); }
  // The connect string of the source, on another database of the server when one is named (an
  // SQLite database is a file).
  std::string ConnectString(const std::string& database = "") const {
    return "DSN=" + dsn + (database.empty() ? "" : ";DATABASE=" + database);
  }
};

// Skips the test when the server's package is missing, fails it when the server did not start.
#define ODBC_REQUIRE_SERVER(server)                                  \
  do {                                                               \
    if (!(server).missing.empty()) GTEST_SKIP() << (server).missing; \
    ASSERT_TRUE((server).error.empty()) << (server).error;           \
  } while (false)

class tOdbcServers {
 public:
  // The one set of this executable; the odbc ini files are written and published at first call,
  // which must come before the first ODBC call of the process (the driver manager keeps the
  // paths it sees first).
  static tOdbcServers& Get() {
    static tOdbcServers servers;
    return servers;
  }

  const tServer& Sqlite() {
    if (!sqliteStarted_) StartSqlite();
    return sqlite_;
  }
  const tServer& Postgres() {
    if (!postgresStarted_) StartPostgres();
    return postgres_;
  }
  // The MariaDB server's socket, for its own client (`mariadb -S`); valid once Maria() started it.
  std::string MariaSocket() const { return mariaFolder_ + "/sock"; }
  const tServer& Maria() {
    if (!mariaStarted_) StartMaria();
    return maria_;
  }

  const std::string& Folder() const { return folder_.Path(); }
  // The SQLite database file behind the SQLite source.
  std::string SqliteFile() const { return folder_.Path() + "/sqlite.db"; }

  tOdbcServers(const tOdbcServers&) = delete;
  tOdbcServers& operator=(const tOdbcServers&) = delete;

 private:
  static constexpr const char* kUser = "dalvo";
  static constexpr const char* kPassword = "Secret;{pw}";  // needs braces in a connect string

  tOdbcServers() : folder_("dalvo-odbc") {
    chmod(folder_.Path().c_str(), 0755);  // the server users pass through to their folders
    pgFolder_ = folder_.Path() + "/pg";
    mariaFolder_ = folder_.Path() + "/maria";
    std::filesystem::create_directories(pgFolder_);
    std::filesystem::create_directories(mariaFolder_);
    WriteIniFiles();
    setenv("ODBCSYSINI", folder_.Path().c_str(), 1);
    setenv("ODBCINI", (folder_.Path() + "/odbc.ini").c_str(), 1);
  }

  ~tOdbcServers() {
    // The tests may have left the process in a folder that is gone by now.
    if (chdir("/") != 0) return;
    if (postgresRunning_)
      Run(AsUser("postgres",
                 Quote(pgBin_ + "/pg_ctl") + " -D " + Quote(pgFolder_ + "/data") + " -m immediate stop"),
          pgFolder_ + "/stop.log");
    if (mariaRunning_)
      Run("mariadb-admin --no-defaults -S " + Quote(mariaFolder_ + "/sock") + " -u root shutdown",
          mariaFolder_ + "/stop.log");
  }

  static std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char character : text)
      quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    return quoted + "'";
  }
  static bool IsRoot() { return geteuid() == 0; }
  // The command as the named user when the tests run as root.
  static std::string AsUser(const std::string& user, const std::string& command) {
    return IsRoot() ? "runuser -u " + user + " -- " + command : command;
  }
  static bool Run(const std::string& command, const std::string& logFile) {
    // From "/": the test's own folder may be closed to the server users.
    return std::system(("cd / && " + command + " >>" + Quote(logFile) + " 2>&1").c_str()) == 0;
  }
  static std::string Tail(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
  }
  static void GiveTo(const std::string& folder, const char* user) {
    if (!IsRoot()) return;
    const passwd* entry = getpwnam(user);
    if (entry == nullptr) return;
    if (chown(folder.c_str(), entry->pw_uid, entry->pw_gid) != 0) return;
  }
  static std::string FindDriver(const char* file) {
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                               "/usr/lib/odbc", "/usr/local/lib/odbc", "/usr/lib64"}) {
      const std::string path = std::string(folder) + "/" + file;
      if (access(path.c_str(), R_OK) == 0) return path;
    }
    return {};
  }
  static std::string FindProgram(const char* name) {
    for (const char* folder : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"}) {
      const std::string path = std::string(folder) + "/" + name;
      if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
  }
  // The newest PostgreSQL server bin folder (off PATH on Debian).
  static std::string FindPostgresBin() {
    std::string best;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
      const std::string bin = entry.path().string() + "/bin";
      if (access((bin + "/initdb").c_str(), X_OK) == 0 && bin > best) best = bin;
    }
    return best;
  }

  // A killed test executable runs no destructor: a watcher stops the server when this process
  // ends, however it ends (tail returns when the process is gone; nothing polls here).
  static void StopWhenTestsEnd(const std::string& stop) {
    const std::string watcher = "(tail --pid=" + std::to_string(getpid()) + " -f /dev/null; " + stop +
                                ") >/dev/null 2>&1 </dev/null &";
    if (std::system(("cd / && " + watcher).c_str()) != 0) return;
  }

  void WriteIniFiles() {
    sqliteDriver_ = FindDriver("libsqlite3odbc.so");
    pgDriver_ = FindDriver("psqlodbca.so");
    mariaDriver_ = FindDriver("libmaodbc.so");
    std::ofstream drivers(folder_.Path() + "/odbcinst.ini");
    drivers << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << sqliteDriver_ << "\n\n"
            << "[PostgreSQL ANSI]\nDescription=PostgreSQL ODBC driver (ANSI version)\nDriver=" << pgDriver_
            << "\n\n"
            << "[MariaDB]\nDescription=MariaDB Connector/ODBC\nDriver=" << mariaDriver_ << "\n";
    std::ofstream sources(folder_.Path() + "/odbc.ini");
    sources << "[dalvo_sqlite]\nDescription=SQLite test file\nDriver=SQLite3\nDatabase=" << SqliteFile()
            << "\n\n"
            << "[dalvo_paradox]\nDescription=a source the Paradox filter finds\nDriver=SQLite3\nDatabase="
            << SqliteFile() << "\n\n"
            << "[dalvo_pg]\nDescription=PostgreSQL test cluster\nDriver=PostgreSQL ANSI\nServername="
            << pgFolder_ << "\nPort=5432\nDatabase=postgres\nConnSettings=SET client_encoding TO 'UTF8'\n\n"
            << "[dalvo_maria]\nDescription=MariaDB test server\nDriver=MariaDB\nServer=localhost\nSocket="
            << mariaFolder_ << "/sock\nDatabase=dalvo\nCharset=utf8mb4\n";
    // The same server with another character set of the source.
    sources << "\n[dalvo_maria_latin1]\nDescription=MariaDB test server in latin1\n"
            << "Driver=MariaDB\nServer=localhost\nSocket=" << mariaFolder_
            << "/sock\nDatabase=dalvo\nCharset=latin1\n";
  }

  void StartSqlite() {
    sqliteStarted_ = true;
    sqlite_.dsn = "dalvo_sqlite";
    if (sqliteDriver_.empty()) sqlite_.missing = "SQLite ODBC driver not installed (package libsqliteodbc)";
  }

  void StartPostgres() {
    postgresStarted_ = true;
    postgres_ = {"dalvo_pg", kUser, kPassword, "", ""};
    pgBin_ = FindPostgresBin();
    if (pgDriver_.empty())
      postgres_.missing = "PostgreSQL ODBC driver not installed (package odbc-postgresql)";
    if (pgBin_.empty()) postgres_.missing = "PostgreSQL server not installed (package postgresql)";
    if (IsRoot() && getpwnam("postgres") == nullptr)
      postgres_.missing = "no unprivileged user postgres to run it";
    if (!postgres_.missing.empty()) return;
    GiveTo(pgFolder_, "postgres");
    const std::string log = pgFolder_ + "/initdb.log";
    const std::string serverLog = pgFolder_ + "/server.log";  // written by the server's user
    {
      std::ofstream password(pgFolder_ + "/pw");
      password << kPassword << "\n";
    }
    GiveTo(pgFolder_ + "/pw", "postgres");
    const bool made =
        Run(AsUser("postgres", Quote(pgBin_ + "/initdb") + " -D " + Quote(pgFolder_ + "/data") + " -U " +
                                   kUser + " --pwfile=" + Quote(pgFolder_ + "/pw") +
                                   " -A scram-sha-256 -E UTF8 --locale=C --no-sync --no-instructions"),
            log);
    if (!made) {
      postgres_.error = "initdb failed:\n" + Tail(log);
      return;
    }
    const std::string options = "-k " + pgFolder_ + " -c listen_addresses= -p 5432 -F";
    postgresRunning_ =
        Run(AsUser("postgres", Quote(pgBin_ + "/pg_ctl") + " -D " + Quote(pgFolder_ + "/data") + " -l " +
                                   Quote(serverLog) + " -w -o " + Quote(options) + " start"),
            pgFolder_ + "/ctl.log");
    if (!postgresRunning_) {
      postgres_.error = "pg_ctl start failed:\n" + Tail(pgFolder_ + "/ctl.log") + Tail(serverLog);
      return;
    }
    StopWhenTestsEnd(AsUser(
        "postgres", Quote(pgBin_ + "/pg_ctl") + " -D " + Quote(pgFolder_ + "/data") + " -m immediate stop"));
  }

  void StartMaria() {
    mariaStarted_ = true;
    maria_ = {"dalvo_maria", kUser, kPassword, "", ""};
    const std::string server = FindProgram("mariadbd");
    const std::string install = FindProgram("mariadb-install-db");
    if (mariaDriver_.empty()) maria_.missing = "MariaDB ODBC driver not installed (package odbc-mariadb)";
    if (server.empty() || install.empty())
      maria_.missing = "MariaDB server not installed (package mariadb-server)";
    if (IsRoot() && getpwnam("mysql") == nullptr) maria_.missing = "no unprivileged user mysql to run it";
    if (!maria_.missing.empty()) return;
    // The server's own temporary tables stay in its folder, away from other servers in /tmp.
    const std::string scratch = mariaFolder_ + "/tmp";
    std::filesystem::create_directories(scratch);
    GiveTo(mariaFolder_, "mysql");
    GiveTo(scratch, "mysql");
    const std::string log = mariaFolder_ + "/install.log";
    const std::string serverLog = mariaFolder_ + "/server.log";  // written by the server's user
    const std::string data = mariaFolder_ + "/data";
    const std::string socket = mariaFolder_ + "/sock";
    if (!Run(AsUser("mysql",
                    Quote(install) + " --no-defaults --datadir=" + Quote(data) +
                        " --tmpdir=" + Quote(scratch) +
                        " --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve"),
             log)) {
      maria_.error = "mariadb-install-db failed:\n" + Tail(log);
      return;
    }
    const std::string start = AsUser(
        "mysql",
        Quote(server) + " --no-defaults --datadir=" + Quote(data) + " --tmpdir=" + Quote(scratch) +
            " --socket=" + Quote(socket) + " --skip-networking --pid-file=" + Quote(mariaFolder_ + "/pid") +
            " --log-error=" + Quote(serverLog) + " --innodb-flush-log-at-trx-commit=0 --skip-log-bin");
    if (std::system(("cd / && (" + start + " >/dev/null 2>&1 &)").c_str()) != 0) {
      maria_.error = "mariadbd did not start";
      return;
    }
    // The client waits for the socket itself (no polling here).
    mariaRunning_ =
        Run("mariadb-admin --no-defaults -S " + Quote(socket) + " -u root --wait=60 --connect-timeout=5 ping",
            mariaFolder_ + "/ping.log");
    if (!mariaRunning_) {
      maria_.error = "mariadbd did not answer:\n" + Tail(mariaFolder_ + "/ping.log") + Tail(serverLog);
      return;
    }
    StopWhenTestsEnd("mariadb-admin --no-defaults -S " + Quote(socket) + " -u root shutdown");
    std::ofstream setup(mariaFolder_ + "/setup.sql");
    setup << "CREATE DATABASE dalvo CHARACTER SET utf8mb4;\n"
          << "CREATE USER 'dalvo'@'localhost' IDENTIFIED BY '" << kPassword << "';\n"
          << "GRANT ALL ON *.* TO 'dalvo'@'localhost' WITH GRANT OPTION;\n";
    setup.close();
    if (!Run("mariadb --no-defaults -S " + Quote(socket) + " -u root < " + Quote(mariaFolder_ + "/setup.sql"),
             mariaFolder_ + "/setup.log"))
      maria_.error = "MariaDB set-up failed:\n" + Tail(mariaFolder_ + "/setup.log");
  }

  tTempFolder folder_;
  std::string pgFolder_;
  std::string mariaFolder_;
  std::string pgBin_;
  std::string sqliteDriver_;
  std::string pgDriver_;
  std::string mariaDriver_;
  tServer sqlite_;
  tServer postgres_;
  tServer maria_;
  bool sqliteStarted_ = false;
  bool postgresStarted_ = false;
  bool mariaStarted_ = false;
  bool postgresRunning_ = false;
  bool mariaRunning_ = false;
};

}  // namespace odbc_servers
