#pragma once
// Running a program with its output captured, for the gui tests.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

// Result of a program run: exit status and what it wrote.
struct tRunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a command line (our own paths only) without LD_LIBRARY_PATH, so that a library is found
// only where the program looks for it itself.
inline tRunResult run_program(const std::string& commandLine, const tTempFolder& folder) {
  const std::string outFile = folder / "run.out";
  const std::string errFile = folder / "run.err";
  const std::string command =
      "env -u LD_LIBRARY_PATH " + commandLine + " >'" + outFile + "' 2>'" + errFile + "'";
  const int status = std::system(command.c_str());
  tRunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_file(outFile);
  result.err = read_file(errFile);
  return result;
}
