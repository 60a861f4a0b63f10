/*
 * Splits a Windows command line into arguments, finds the executable a program name stands for,
 * and runs it as a child with posix_spawn. The path from find_program and the vector from
 * split_command_line are what tChildProcess::Start takes; Poll or Wait then reap the child and
 * keep its exit code. A child still running at Close goes to a list of orphans under a mutex,
 * which the next Start goes through without blocking. The search path is one string, copied from
 * PATH and replaced by set_program_search_path.
 */
#include "platform/os/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/os/path.h"

// POSIX leaves this declaration to the program; Start hands the variable on as the child's
// environment.
extern char** environ;

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The program argument: up to the next blank, or between double quotes, backslashes plain.
std::size_t split_program_name(std::string_view line, std::size_t pos, std::string& out) {
  // Text right after the closing quote starts the next argument: "a b"c gives the program a b and
  // then the argument c.
  if (pos < line.size() && line[pos] == '"') {
    ++pos;
    while (pos < line.size() && line[pos] != '"') out += line[pos++];
    if (pos < line.size()) ++pos;  // the closing quote
    return pos;
  }
  while (pos < line.size() && !is_blank(line[pos])) out += line[pos++];
  return pos;
}

// One further argument by the quoting rules; returns the position after it.
std::size_t split_argument(std::string_view line, std::size_t pos, std::string& out) {
  bool quoted = false;
  while (pos < line.size()) {
    char c = line[pos];
    if (!quoted && is_blank(c)) break;
    if (c == '\\') {
      std::size_t run = 0;
      while (pos < line.size() && line[pos] == '\\') {
        ++run;
        ++pos;
      }
      if (pos < line.size() && line[pos] == '"') {
        // Three backslashes and a quote write one backslash and a literal quote. Four write two
        // backslashes and leave the quote to switch quoting.
        out.append(run / 2, '\\');
        if (run % 2 == 1) {
          out += '"';
          ++pos;
        }
        // an even run leaves the quote to the next round, where it opens or closes a run
      } else {
        // With no quote after the run it is copied unchanged, so C:\dir\file needs no doubling.
        out.append(run, '\\');
      }
      continue;
    }
    if (c == '"') {
      if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
        out += '"';
        pos += 2;
        continue;
      }
      // A quote switches the mode without ending the argument: a" "b is the one argument a b.
      quoted = !quoted;
      ++pos;
      continue;
    }
    out += c;
    ++pos;
  }
  return pos;
}

bool is_executable_file(const std::string& path) {
  struct stat info {};
  // The regular-file test is needed because a folder can pass the X_OK check too.
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

bool ends_with_exe(std::string_view name) {
  // A name that is just ".exe" is left alone, as nothing would remain without the ending.
  if (name.size() <= 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  // Setting bit 0x20 turns 'E' (0x45) into 'e' (0x65), so both cases match without a locale.
  return tail[0] == '.' && (tail[1] | 0x20) == 'e' && (tail[2] | 0x20) == 'x' && (tail[3] | 0x20) == 'e';
}

// The candidate as written, then without ".exe"; resolve maps a Windows-shaped path to the file.
std::string try_candidate(std::string_view path, bool resolve) {
  std::string full = resolve ? resolve_path(path) : std::string(path);
  if (is_executable_file(full)) return full;
  if (ends_with_exe(path)) {
    std::string_view bare = path.substr(0, path.size() - 4);
    full = resolve ? resolve_path(bare) : std::string(bare);
    if (is_executable_file(full)) return full;
  }
  return {};
}

std::string own_folder() {
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(length));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

uint32_t exit_code_of(int status) {
  if (WIFEXITED(status)) return static_cast<uint32_t>(WEXITSTATUS(status));
  // A child ended by signal 9 reports 137.
  if (WIFSIGNALED(status)) return 128u + static_cast<uint32_t>(WTERMSIG(status));
  return 0;
}

// Children whose handles were closed while they still ran; reaped on later starts and closes.
std::mutex& orphan_lock() {
  static std::mutex lock;
  return lock;
}
std::vector<pid_t>& orphans() {
  static std::vector<pid_t> list;
  return list;
}

void reap_orphans() {
  std::lock_guard<std::mutex> guard(orphan_lock());
  auto& list = orphans();
  for (std::size_t idx = 0; idx < list.size();) {
    int status = 0;
    pid_t result = waitpid(list[idx], &status, WNOHANG);
    // Zero means the child still runs and stays listed. After an erase idx stays put, because the
    // next entry has moved into its place.
    if (result == 0) {
      ++idx;
    } else {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(idx));  // reaped, or not ours any more
    }
  }
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view commandLine) {
  std::vector<std::string> arguments;
  std::size_t pos = 0;
  while (pos < commandLine.size() && is_blank(commandLine[pos])) ++pos;
  if (pos >= commandLine.size()) return arguments;
  std::string program;
  pos = split_program_name(commandLine, pos, program);
  arguments.push_back(std::move(program));
  for (;;) {
    while (pos < commandLine.size() && is_blank(commandLine[pos])) ++pos;
    if (pos >= commandLine.size()) break;
    std::string argument;
    // This call consumes at least one character, since pos stands on a non-blank, so the loop
    // ends. An argument of two quotes is consumed yet adds nothing, which gives an empty argument.
    pos = split_argument(commandLine, pos, argument);
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

namespace {

// The value is copied out of the environment on the first call, so a later setenv does not reach
// it.
std::string& search_path() {
  static std::string path = [] {
    const char* value = std::getenv("PATH");
    return std::string(value != nullptr ? value : "/usr/local/bin:/usr/bin:/bin");
  }();
  return path;
}

// Taken while the program loads, before anything it runs could have changed the environment.
[[maybe_unused]] const bool searchPathTaken = !search_path().empty() || true;

}  // namespace

const std::string& start_search_path() {
  return search_path();
}

void set_program_search_path(std::string_view path) {
  search_path() = path;
}

std::string find_program(std::string_view name) {
  if (strip_drive_prefix(name).empty()) return {};
  for (char c : name) {
    // One separator is enough to make the name a path: it is resolved without regard to case, and
    // neither the own folder nor the search path is tried.
    if (is_path_separator(c)) return try_candidate(name, true);
  }
  std::string path(strip_drive_prefix(name));
  std::string folder = own_folder();
  if (!folder.empty()) {
    std::string found = try_candidate(folder + "/" + path, false);
    if (!found.empty()) return found;
  }
  std::string_view folders = start_search_path();
  while (!folders.empty()) {
    std::size_t colon = folders.find(':');
    // For the last entry colon is npos, and substr then takes the whole remainder.
    std::string_view entry = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (entry.empty() || entry[0] != '/') continue;  // relative PATH entries mean the current folder
    std::string found = try_candidate(std::string(entry) + "/" + path, false);
    if (!found.empty()) return found;
  }
  return {};
}

tChildProcess::tChildProcess(tChildProcess&& other) noexcept
    : pid_(other.pid_), reaped_(other.reaped_), exitCode_(other.exitCode_) {
  // The source gives up the pid, so its destructor neither reaps the child nor lists it as an
  // orphan.
  other.pid_ = -1;
  other.reaped_ = false;
}

tChildProcess& tChildProcess::operator=(tChildProcess&& other) noexcept {
  if (this != &other) {
    // The child held so far is given up first; otherwise its pid would be lost and it could stay a
    // zombie.
    Close();
    pid_ = other.pid_;
    reaped_ = other.reaped_;
    exitCode_ = other.exitCode_;
    other.pid_ = -1;
    other.reaped_ = false;
  }
  return *this;
}

bool tChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workFolder, int& error) {
  // Close comes before reap_orphans, so a previous child that is still running is already listed
  // when the list is checked.
  Close();
  reap_orphans();
  error = 0;
  if (program.empty()) {
    error = ENOENT;
    return false;
  }
  std::vector<char*> argv;
  // Two extra places: the program name that stands in as argument 0 when arguments is empty, and
  // the closing null pointer.
  argv.reserve(arguments.size() + 2);
  if (arguments.empty()) argv.push_back(const_cast<char*>(program.c_str()));
  // The array borrows the strings' memory, which stays valid through the call; posix_spawn does
  // not write to it.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if ((error = posix_spawn_file_actions_init(&actions)) != 0) return false;
  if (!workFolder.empty()) error = posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
  // Descriptors from 3 up are closed in the child, including those opened without the
  // close-on-exec flag.
  if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  bool haveAttributes = false;
  if (error == 0 && (error = posix_spawnattr_init(&attributes)) == 0) {
    haveAttributes = true;
    // The child starts with default signal handling and an empty mask, whatever ours are.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Without these flags posix_spawn ignores the mask and the signal set stored above.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  pid_t pid = -1;
  if (error == 0) error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  if (haveAttributes) posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  // The fields change just on success, so a failed start leaves the object without a child.
  pid_ = pid;
  reaped_ = false;
  exitCode_ = 0;
  return true;
}

bool tChildProcess::Poll(uint32_t& exitCode) {
  if (pid_ <= 0) return false;
  if (!reaped_) {
    int status = 0;
    pid_t result;
    do {
      result = waitpid(pid_, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0) return false;
    // A failed waitpid means the child is gone without a status to read (reaped elsewhere).
    exitCode_ = result == pid_ ? exit_code_of(status) : 0;
    reaped_ = true;
  }
  // The code is kept from the first reaping, because a second waitpid on the same pid would find
  // no such child. Poll and Wait can therefore be called again in either order.
  exitCode = exitCode_;
  return true;
}

bool tChildProcess::Wait(uint32_t& exitCode) {
  if (pid_ <= 0) return false;
  if (!reaped_) {
    int status = 0;
    pid_t result;
    do {
      result = waitpid(pid_, &status, 0);
    } while (result < 0 && errno == EINTR);
    exitCode_ = result == pid_ ? exit_code_of(status) : 0;
    reaped_ = true;
  }
  exitCode = exitCode_;
  return true;
}

bool tChildProcess::IsSleeping() const {
  if (pid_ <= 0 || reaped_) return false;
  std::string path = "/proc/" + std::to_string(pid_) + "/stat";
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[512];
  ssize_t length = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  if (length <= 0) return false;
  buffer[length] = '\0';
  // "pid (name) S ...": the name may hold blanks and parentheses, so the state follows the last ')'.
  const char* nameEnd = std::strrchr(buffer, ')');
  // State S is the interruptible sleep; running (R) or uninterruptible (D) gives false.
  return nameEnd && nameEnd[1] == ' ' && nameEnd[2] == 'S';
}

void tChildProcess::Close() {
  if (pid_ > 0 && !reaped_) {
    uint32_t ignored = 0;
    // Poll reaps a child that has already ended; one still running leaves its pid with the
    // orphans, as the fields below are reset.
    if (!Poll(ignored)) {
      std::lock_guard<std::mutex> guard(orphan_lock());
      orphans().push_back(pid_);
    }
  }
  pid_ = -1;
  reaped_ = false;
  exitCode_ = 0;
}
