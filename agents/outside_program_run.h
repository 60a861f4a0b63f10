#pragma once
// The hand-over of an open model's working folder to an outside program that works directly on
// its dictionary tables (the container builder, the Jet program): the program found where the
// program ships, the values it is handed checked, the tables closed and copied aside, the
// program started with an argument vector and waited for, and the tables taken back, offered
// back as they were when the program failed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/num_list.h"
#include "foundation/string.h"

class tDataModel;

// What an outside program is started with. The program name is the one the command line
// carries ("dbcbuild.exe"); the file is looked for without its ".exe". values are the parts of
// the arguments that come from users, models or folders, each checked before the run.
struct tOutsideCommand {
  std::string program;
  std::vector<std::string> arguments;  // after the program name, each reaching it as one argument
  std::vector<std::string> values;
  // The command line as one text whose Windows-rule split gives the program name and exactly
  // the arguments (an argument with a blank, a tab or a double quote is quoted).
  std::string CommandLine() const;
};

// True when a value may go into a switch: no double quote, no " /" (either would start a switch
// of its own inside the builder's one switch list) and no control character.
bool is_safe_switch_value(std::string_view value);

// The outside program's file: beside the running program, else in the program folder (never
// through PATH). Empty when neither holds an executable of that name (with or without ".exe").
std::string locate_outside_program(std::string_view program);

// The program folder the outside programs are told of: the data folder of the program globals
// (the folder of the program-wide tables), else the program folder of the platform.
tTmpStr outside_program_folder();

// How a run ended.
enum class tOutsideOutcome {
  kRefused,     // a value was refused or the program is missing: nothing was handed over
  kNotStarted,  // handed over, not started: the tables are back as they were
  kRestored,    // started and failed; the user took the tables back as they were before it
  kFailedKept,  // started and failed; the user kept what it left
  kDone         // started and ended with exit code 0
};

// One run over one model. Owner: the command that runs the program, on its stack.
// Invariants: between the hand-over and the take-back the model has no open dictionary table and
// no cached descriptor; the identifier counters are written before and read again after every
// hand-over; the copy of the tables lives in the working folder's "~DVSAVED" folder only during
// the run.
class tOutsideProgramRun {
 public:
  tOutsideProgramRun(tDataModel* model, tOutsideCommand command);
  tOutsideProgramRun(const tOutsideProgramRun&) = delete;
  tOutsideProgramRun& operator=(const tOutsideProgramRun&) = delete;

  // Checks the values and finds the program; false after a warning that says why (nothing
  // else happens then).
  bool Prepare();
  // Prepares when not done yet, hands the tables over, starts the program, waits for it (the
  // windows repaint meanwhile) and takes the tables back, every one marked changed with
  // markAllChanged, else with the flags they had. A start failure and an exit code other than 0
  // are reported; after a failed run the user is offered the tables as they were before it.
  tOutsideOutcome Run(bool markAllChanged);
  // Whether the program ran (and may have left messages in its log).
  static bool Started(tOutsideOutcome outcome) {
    return outcome != tOutsideOutcome::kRefused && outcome != tOutsideOutcome::kNotStarted;
  }
  // Whether the tables hold what the program left (its work is to be taken into the model).
  static bool HoldsProgramWork(tOutsideOutcome outcome) {
    return outcome == tOutsideOutcome::kDone || outcome == tOutsideOutcome::kFailedKept;
  }

  // The changed flags of the 30 tables as the hand-over found them (empty before it).
  const tNumList& ClosedFlags() const { return closedFlags_; }
  uint32_t ExitCode() const { return exitCode_; }
  const std::string& ProgramFile() const { return programFile_; }

 private:
  bool CopyTablesAside();
  bool PutTablesBack();
  void TakeBack(bool markAllChanged, bool restore);
  tTmpStr SavedFolder() const;

  tDataModel* model_;  // not counted: the caller's open model
  tOutsideCommand command_;
  std::string programFile_;  // found by Prepare
  bool prepared_ = false;
  tNumList closedFlags_{false};
  uint32_t exitCode_ = 0;
};
