// dictupgrade: run in the program folder after a new installation has put its program-wide tables
// there and kept the previous ones under "old_" names. Carries the user's own entries over, writes
// what it did to "dictupgrade.log" and ends with 0, or 1 when a step failed.
#include <cstdio>

#include "platform/os/durable_file.h"
#include "programs/dictupgrade/upgrade_steps.h"

int main() {
  tUpgradeLog log;
  const bool done = run_upgrade(log);
  if (!write_file_durably(kUpgradeLogName, log.Text())) std::perror(kUpgradeLogName);
  return done ? 0 : 1;
}
