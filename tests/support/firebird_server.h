#pragma once
// A throwaway Firebird 3 server for tests: the package's own server program run in a temporary
// folder of its own, once per test executable (the first test that asks starts it; it stops at
// exit, by its process id). The folder is the server's root (FIREBIRD): its firebird.conf
// listens on a free port of 127.0.0.1 only, keeps the security database there (Srp
// authentication), and the lock and temporary folders (FIREBIRD_LOCK, FIREBIRD_TMP) are inside
// it; the package's plugins, character sets and messages are linked in. The Debian service is
// never used. The security database and its SYSDBA (with a password made for this run) are
// made by isql-fb in embedded mode before the server starts.
//
// Under root the server, and every isql-fb run, drop to the unprivileged user "firebird" (the
// package's), else "nobody", who owns the folder. There is no Firebird ODBC driver in Debian:
// tests run scripts through isql-fb, split at the separator lines the script runner uses, each
// statement under SET TERM and followed by a COMMIT. When the programs are missing, Available()
// is false and SkipReason() says which package to install.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "odbc/odbc_obj.h"
#include "tests/support/mariadb_server.h"
#include "tests/support/temp_folder.h"

namespace firebird_test {

class tFirebirdServer {
 public:
  // The server of this test executable, started on first use.
  static tFirebirdServer& Shared() {
    static tFirebirdServer server;
    return server;
  }

  // The shared server when it runs; else null, after failing the test unless only its package is
  // missing here (the caller then skips).
  static tFirebirdServer* SharedOrFail() {
    tFirebirdServer& server = Shared();
    if (server.Available()) return &server;
    if (!server.IsMissingPackage()) ADD_FAILURE() << server.SkipReason();
    return nullptr;
  }

  bool Available() const { return started_; }
  const std::string& SkipReason() const { return reason_; }
  bool IsMissingPackage() const { return missingPackage_; }
  int Port() const { return port_; }

  // The connection text of a database of this server.
  std::string DatabasePath(const std::string& name) const { return folder_ / (name + ".fdb"); }
  std::string Address(const std::string& name) const {
    return "127.0.0.1/" + std::to_string(port_) + ":" + DatabasePath(name);
  }

  // Makes a new, empty UTF8 database of the SQL dialect (1 or 3; an older one of the name is
  // removed first). isql-fb takes the dialect of the database it connects to, so the scripts and
  // queries on a dialect-1 database run in dialect 1.
  bool CreateDatabase(const std::string& name, std::string& output, int dialect = 3) {
    std::filesystem::remove(DatabasePath(name));
    return Isql("",
                "SET SQL DIALECT " + std::to_string(dialect) + ";\nCREATE DATABASE '" + Address(name) +
                    "' USER 'SYSDBA' PASSWORD '" + password_ + "' DEFAULT CHARACTER SET UTF8;\nCOMMIT;\n",
                output);
  }

  // Runs statements as text (each ended by ";") on the database; rows without headings, one a
  // line, blanks around it cut. True when isql ended without an error.
  bool Query(const std::string& database, const std::string& statements, std::string& output) {
    std::string raw;
    const bool ok = Isql(database, "SET HEADING OFF;\n" + statements + "\n", raw);
    output.clear();
    std::size_t start = 0;
    while (start < raw.size()) {
      std::size_t end = raw.find('\n', start);
      if (end == std::string::npos) end = raw.size();
      std::string line = raw.substr(start, end - start);
      line.erase(line.find_last_not_of(" \r") + 1);
      line.erase(0, line.find_first_not_of(' '));
      if (!line.empty()) output += line + "\n";
      start = end + 1;
    }
    return ok;
  }

  // Runs a script file the way the program's script runner splits it: at each line of only the
  // separator, a client's terminator directive changing the separator; every statement is sent
  // whole under SET TERM and committed.
  bool RunScript(const std::string& database, const std::string& file, std::string& output) {
    const std::string text = FileText(file);
    std::string input = "SET TERM " + std::string(kTerm) + " ;\n";
    int32_t start = 0;
    tString separator(";");
    for (;;) {
      for (int32_t next = 0; (next = tOdbcObj::TakeDirective(text.c_str(), start, separator)) >= 0;)
        start = next;
      const int32_t at = tOdbcObj::FindSeparator(text.c_str(), start, separator, true);
      const std::string statement = text.substr(
          static_cast<std::size_t>(start), at < 0 ? std::string::npos : static_cast<std::size_t>(at - start));
      if (statement.find_first_not_of(" \t\r\n") != std::string::npos)
        input += statement + "\n" + kTerm + "\nCOMMIT " + kTerm + "\n";
      if (at < 0) break;
      start = at + separator.Length();
    }
    return Isql(database, input, output);
  }
  // Runs a script file through isql-fb as it stands, as a colleague handed the file would.
  bool RunAsItStands(const std::string& database, const std::string& file, std::string& output) {
    return Isql(database, FileText(file), output);
  }

  ~tFirebirdServer() { Stop(); }
  tFirebirdServer(const tFirebirdServer&) = delete;
  tFirebirdServer& operator=(const tFirebirdServer&) = delete;

 private:
  static constexpr const char* kTerm = "!~^~!";  // a terminator no statement holds

  static std::string FileText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    return read.str();
  }
  static constexpr const char* kLibrary = "/usr/lib/x86_64-linux-gnu/firebird/3.0";

  tFirebirdServer() : folder_("dalvo-firebird") { Start(); }

  // Runs isql-fb with the input text (connected to the database unless it is ""), as the
  // server's user, in the server's environment.
  bool Isql(const std::string& database, const std::string& input, std::string& output) {
    const std::string inputFile = folder_ / "input.sql";
    {
      std::ofstream out(inputFile, std::ios::binary | std::ios::trunc);
      out << input;
    }
    std::vector<std::string> arguments = {isql_, "-q", "-b", "-m", "-ch", "UTF8"};
    if (!database.empty()) {
      arguments.insert(arguments.end(), {"-user", "SYSDBA", "-password", password_, Address(database)});
    }
    return Run(arguments, output, inputFile) == 0;
  }

  // fork and exec with the server's environment, dropping to the server's user under root.
  pid_t Spawn(const std::vector<std::string>& arguments, int output, const std::string& inputFile) {
    const pid_t child = fork();
    if (child != 0) return child;
    const int input = open(inputFile.empty() ? "/dev/null" : inputFile.c_str(), O_RDONLY);
    if (input < 0) _exit(126);
    dup2(input, 0);
    dup2(output, 1);
    dup2(output, 2);
    setenv("FIREBIRD", folder_.Path().c_str(), 1);
    setenv("FIREBIRD_LOCK", (folder_ / "lock").c_str(), 1);
    setenv("FIREBIRD_TMP", (folder_ / "tmp").c_str(), 1);
    setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
    if (chdir(folder_.Path().c_str()) != 0) _exit(126);
    if (uid_ != geteuid()) {
      if (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0) _exit(126);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }

  int Run(const std::vector<std::string>& arguments, std::string& output, const std::string& inputFile) {
    output.clear();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    const pid_t child = Spawn(arguments, pipeEnds[1], inputFile);
    close(pipeEnds[1]);
    if (child < 0) {
      close(pipeEnds[0]);
      return -1;
    }
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
      if (got > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        break;
      }
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A port of 127.0.0.1 that nothing listens on now.
  static int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    close(probe);
    return port;
  }

  bool Accepting() const {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port_));
    const bool accepted = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return accepted;
  }

  void Start() {
    const std::string daemon = mariadb_test::find_program("firebird");
    isql_ = mariadb_test::find_program("isql-fb");
    if (daemon.empty() || !std::filesystem::exists(std::string(kLibrary) + "/plugins")) {
      missingPackage_ = true;
      reason_ = "the Firebird server is not installed (package firebird3.0-server)";
      return;
    }
    if (isql_.empty()) {
      missingPackage_ = true;
      reason_ = "isql-fb is not installed (package firebird3.0-utils)";
      return;
    }
    if (folder_.Path().empty()) {
      reason_ = "cannot make a temporary folder for the server";
      return;
    }
    uid_ = geteuid();
    gid_ = getegid();
    if (uid_ == 0) {
      const passwd* user = getpwnam("firebird");
      if (user == nullptr) user = getpwnam("nobody");
      if (user == nullptr) {
        reason_ = "running as root and there is no unprivileged user to run the server as";
        return;
      }
      uid_ = user->pw_uid;
      gid_ = user->pw_gid;
    }
    // A password of this run only.
    char bytes[8] = {};
    if (FILE* random = std::fopen("/dev/urandom", "rb")) {
      if (std::fread(bytes, 1, sizeof bytes, random) != sizeof bytes) bytes[0] = 1;
      std::fclose(random);
    }
    password_ = "T";
    for (const char byte : bytes) password_ += "0123456789abcdef"[static_cast<unsigned char>(byte) % 16];
    port_ = FreePort();
    for (const char* part : {"plugins", "intl", "UDF", "lib", "firebird.msg", "plugins.conf"}) {
      std::error_code ignored;
      std::filesystem::create_symlink(std::string(kLibrary) + "/" + part, folder_ / part, ignored);
    }
    std::filesystem::create_directories(folder_ / "lock");
    std::filesystem::create_directories(folder_ / "tmp");
    {
      std::ofstream conf(folder_ / "firebird.conf");
      conf << "RemoteServicePort = " << port_ << "\nRemoteBindAddress = 127.0.0.1\n"
           << "SecurityDatabase = " << (folder_ / "security3.fdb") << "\n"
           << "AuthServer = Srp\nAuthClient = Srp\nUserManager = Srp\nServerMode = Super\n";
      std::ofstream databases(folder_ / "databases.conf");
    }
    chmod(folder_.Path().c_str(), 0755);
    for (const std::string& path : {folder_.Path(), folder_ / "lock", folder_ / "tmp",
                                    folder_ / "firebird.conf", folder_ / "databases.conf"})
      if (geteuid() == 0 && chown(path.c_str(), uid_, gid_) != 0) {
        reason_ = "cannot hand the server folder to its user";
        return;
      }
    std::string output;
    if (Isql("",
             "CREATE DATABASE '" + (folder_ / "security3.fdb") + "';\nCREATE USER SYSDBA PASSWORD '" +
                 password_ + "';\nCOMMIT;\n",
             output) != true) {
      reason_ = "isql-fb could not make the security database:\n" + output;
      return;
    }
    const int log = open((folder_ / "server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    server_ = Spawn({daemon}, log, "");
    if (log >= 0) close(log);
    if (server_ < 0) {
      reason_ = "cannot start the Firebird server";
      return;
    }
    for (int attempt = 0; attempt < 1500 && !started_; ++attempt) {
      int status = 0;
      if (waitpid(server_, &status, WNOHANG) == server_) {
        server_ = -1;
        break;
      }
      started_ = Accepting();
      if (!started_) {
        const timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
      }
    }
    if (!started_) {
      reason_ = "the Firebird server did not start:\n" + read_file(folder_ / "server.log") +
                read_file(folder_ / "firebird.log");
      Stop();
    }
  }

  // Asks the server to end, and ends it when it has not gone within 10 s (a busy machine can
  // keep it shutting down); the test run never waits on it for longer.
  void Stop() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (waitpid(server_, &status, WNOHANG) == server_) {
        server_ = -1;
        return;
      }
      const timespec pause{0, 20 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    kill(server_, SIGKILL);
    while (waitpid(server_, &status, 0) < 0 && errno == EINTR) {
    }
    server_ = -1;
  }

  tTempFolder folder_;
  std::string isql_;
  std::string password_;
  std::string reason_;
  bool missingPackage_ = false;
  bool started_ = false;
  int port_ = 0;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  pid_t server_ = -1;
};

}  // namespace firebird_test
