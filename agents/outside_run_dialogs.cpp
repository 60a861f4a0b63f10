#include "agents/outside_run_dialogs.h"

tOutsideRunDialogs& outside_run_dialogs() {
  static tOutsideRunDialogs dialogs;
  return dialogs;
}
