#pragma once
// Child programs: a Windows-style command line split into an argument vector, the program found
// the way the Windows program search finds it (carried onto Linux), started with posix_spawn and
// never through a shell, then polled or waited for.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Splits a command line into arguments by the Windows rules, so that command lines built for
// CreateProcess reach the child as the same arguments:
// - arguments are separated by runs of blanks and tabs;
// - the first argument (the program) ends at the first blank or tab, or, when it starts with a
//   double quote, at the next double quote; backslashes in it are plain characters;
// - in the other arguments a double quote starts or ends a quoted run in which blanks and tabs are
//   plain characters; inside a quoted run two double quotes give one literal quote;
// - backslashes are plain characters unless a double quote follows them: 2n backslashes and a
//   quote give n backslashes and the quote starts or ends a run; 2n + 1 backslashes and a quote
//   give n backslashes and a literal quote;
// - a quoted run with nothing in it ("") is an empty argument.
std::vector<std::string> split_command_line(std::string_view commandLine);

// The program search path: PATH as it was when the program started. A program is never looked
// for through a PATH changed since, by the program or by anything it ran.
const std::string& start_search_path();
// For tests that put stand-in programs on the search path.
void set_program_search_path(std::string_view path);

// Finds the file that a program name stands for. A name with a folder part is taken as a path (a
// relative one from the current folder); a bare name is looked for in the running program's own
// folder, then in the folders of the start's search path (not in the current folder: no program
// can be planted there).
// Each candidate is tried as written and, when it ends in ".exe" (any case), without that ending,
// since the programs carried over have no extension here. Empty when no executable file is found.
std::string find_program(std::string_view name);

// A started child. Owns the child until it has been reaped; a child still running when its
// handle is closed is reaped later by the next start (no zombie is left for long).
class tChildProcess {
 public:
  tChildProcess() = default;
  tChildProcess(const tChildProcess&) = delete;
  tChildProcess& operator=(const tChildProcess&) = delete;
  tChildProcess(tChildProcess&& other) noexcept;
  tChildProcess& operator=(tChildProcess&& other) noexcept;
  ~tChildProcess() { Close(); }

  // Starts program (a file path as find_program gives) with arguments (argument 0 first) in
  // workFolder (empty = the current folder), with the caller's environment and no descriptors
  // but the standard three. False with errno-style code in error when the start fails.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& workFolder, int& error);

  bool IsStarted() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Reaps the child when it has ended, without waiting. True once the child has ended; exitCode is
  // then its exit status, or 128 + the signal number when a signal ended it.
  bool Poll(uint32_t& exitCode);
  // Blocks until the child has ended; false when there is no child to wait for.
  bool Wait(uint32_t& exitCode);

  // True while the child is blocked in an interruptible sleep (waiting for input, events or a
  // timer), read from /proc. Used as the sign that a started program has become idle.
  bool IsSleeping() const;

  // Gives up the child: reaped now when it has ended, else handed to the reaper of later starts.
  void Close();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  uint32_t exitCode_ = 0;  // valid once reaped_
};
