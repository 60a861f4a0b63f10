#pragma once
// A throwaway MariaDB server for tests: made with mariadb-install-db in a temporary folder and
// run by mariadbd on a unix socket there, without networking, once per test executable (the
// first test that asks starts it; it stops at exit). Tests make a database of their own and
// talk to the server through the mariadb client, run as a child process with an argument
// vector. When the server programs are not installed, Available() is false and SkipReason()
// says which one is missing, so a test can skip with a clear message.
//
// The server refuses to run as root: under root the folder is given to the unprivileged user
// "nobody" and mariadbd drops to it (--user). The root account of the throwaway server has no
// password and is reached only through the socket of the private folder.

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace mariadb_test {

// The path of a program found on PATH or in the system folders, "" when none.
inline std::string find_program(const std::string& name) {
  std::vector<std::string> folders;
  if (const char* path = getenv("PATH")) {
    std::string list = path;
    for (std::size_t start = 0; start <= list.size();) {
      const std::size_t end = list.find(':', start);
      folders.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  for (const char* extra : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) folders.emplace_back(extra);
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs the program with the arguments (no shell), its standard input from the file (none:
// /dev/null), and collects standard output and error together. The exit status, or -1 when
// the program could not be started or did not end normally.
inline int run_program(const std::vector<std::string>& arguments, std::string& output,
                       const std::string& inputFile = "") {
  output.clear();
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return -1;
  }
  if (child == 0) {
    const int input = open(inputFile.empty() ? "/dev/null" : inputFile.c_str(), O_RDONLY);
    if (input < 0) _exit(126);
    dup2(input, 0);
    dup2(pipeEnds[1], 1);
    dup2(pipeEnds[1], 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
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

class tMariaDbServer {
 public:
  // The server of this test executable, started on first use.
  static tMariaDbServer& Shared() {
    static tMariaDbServer server;
    return server;
  }

  bool Available() const { return started_; }
  // Why the server is not available: a missing program (skip) or a failed start (the log).
  const std::string& SkipReason() const { return reason_; }
  bool IsMissingPackage() const { return missingPackage_; }
  const std::string& Socket() const { return socket_; }

  // Creates (anew) a database for one test.
  bool CreateDatabase(const std::string& name, std::string& output) {
    return Query(
        "", "DROP DATABASE IF EXISTS `" + name + "`; CREATE DATABASE `" + name + "` CHARACTER SET utf8mb4",
        output);
  }
  // Runs statements given as text through the client; true when the client ended without error.
  // Output rows are tab-separated, one a line, without column names, values unescaped (--raw). values
  // unescaped (--raw).
  bool Query(const std::string& database, const std::string& statements, std::string& output) {
    std::vector<std::string> arguments = ClientArguments(database);
    arguments.push_back("--execute=" + statements);
    return run_program(arguments, output) == 0;
  }
  // Runs a script file through the client.
  bool RunScript(const std::string& database, const std::string& file, std::string& output) {
    return run_program(ClientArguments(database), output, file) == 0;
  }

  ~tMariaDbServer() { Stop(); }
  tMariaDbServer(const tMariaDbServer&) = delete;
  tMariaDbServer& operator=(const tMariaDbServer&) = delete;

 private:
  tMariaDbServer() : folder_("dalvo-mariadb") { Start(); }

  std::vector<std::string> ClientArguments(const std::string& database) const {
    std::vector<std::string> arguments = {
        client_, "--no-defaults", "--socket=" + socket_, "--user=root",
        "--raw", "--batch",       "--skip-column-names", "--default-character-set=utf8mb4"};
    if (!database.empty()) arguments.push_back("--database=" + database);
    return arguments;
  }

  void Start() {
    const std::string installDb = find_program("mariadb-install-db");
    const std::string daemon = find_program("mariadbd");
    client_ = find_program("mariadb");
    for (const auto& [program, path] :
         {std::pair{"mariadb-install-db", installDb}, {"mariadbd", daemon}, {"mariadb", client_}}) {
      if (path.empty()) {
        missingPackage_ = true;
        reason_ = std::string(program) + " is not installed (packages mariadb-server and mariadb-client)";
        return;
      }
    }
    if (folder_.Path().empty()) {
      reason_ = "cannot make a temporary folder for the server";
      return;
    }
    const std::string data = folder_ / "data";
    // The server's own temporary tables stay in its folder, away from other servers in /tmp.
    const std::string scratch = folder_ / "tmp";
    mkdir(scratch.c_str(), 0755);
    socket_ = folder_ / "server.sock";
    std::vector<std::string> userOption;
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (nobody == nullptr) {
        reason_ = "running as root and there is no user \"nobody\" to run the server as";
        return;
      }
      // The server drops to the unprivileged user; it must reach and own its folders.
      chmod(folder_.Path().c_str(), 0755);
      if (chown(folder_.Path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
          chown(scratch.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
        reason_ = "cannot hand the server folder to the user nobody";
        return;
      }
      userOption.push_back("--user=nobody");
    }
    std::string output;
    std::vector<std::string> install = {installDb,
                                        "--no-defaults",
                                        "--datadir=" + data,
                                        "--tmpdir=" + scratch,
                                        "--auth-root-authentication-method=normal",
                                        "--skip-test-db"};
    install.insert(install.end(), userOption.begin(), userOption.end());
    if (run_program(install, output) != 0) {
      reason_ = "mariadb-install-db failed:\n" + output;
      return;
    }
    std::vector<std::string> arguments = {
        daemon, "--no-defaults", "--datadir=" + data, "--tmpdir=" + scratch, "--socket=" + socket_,
        "--skip-networking", "--pid-file=" + (folder_ / "server.pid"),
        "--log-error=" + (folder_ / "server.log"), "--innodb-buffer-pool-size=32M",
        // A throwaway server needs no durability: no flushes.
        "--innodb-flush-log-at-trx-commit=0", "--innodb-doublewrite=0", "--innodb-flush-method=nosync",
        "--skip-log-bin"};
    arguments.insert(arguments.end(), userOption.begin(), userOption.end());
    server_ = fork();
    if (server_ < 0) {
      reason_ = "cannot start mariadbd";
      return;
    }
    if (server_ == 0) {
      const int quiet = open("/dev/null", O_RDWR);
      if (quiet >= 0) {
        dup2(quiet, 0);
        dup2(quiet, 1);
        dup2(quiet, 2);
      }
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    started_ = WaitUntilAccepting();
    if (!started_) {
      reason_ = "mariadbd did not start:\n" + read_file(folder_ / "server.log");
      Stop();
    }
  }

  // Polls the socket until the server accepts a connection, the server ends, or 60 s pass.
  bool WaitUntilAccepting() {
    for (int attempt = 0; attempt < 3000; ++attempt) {
      int status = 0;
      if (waitpid(server_, &status, WNOHANG) == server_) {
        server_ = -1;
        return false;
      }
      const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
      const bool accepted = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      close(probe);
      if (accepted) return true;
      const timespec pause{0, 20 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    return false;
  }

  void Stop() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    while (waitpid(server_, &status, 0) < 0 && errno == EINTR) {
    }
    server_ = -1;
  }

  tTempFolder folder_;
  std::string client_;
  std::string socket_;
  std::string reason_;
  bool missingPackage_ = false;
  bool started_ = false;
  pid_t server_ = -1;
};

}  // namespace mariadb_test
