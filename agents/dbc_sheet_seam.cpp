/*
 * Keeps the sheet pointer in one file-local variable, null until set_dbc_sheet swaps another in.
 */
#include "agents/dbc_sheet_seam.h"

namespace {
tDbcSheet* installed_sheet = nullptr;
}  // namespace

tDbcSheet* dbc_sheet() {
  return installed_sheet;
}

tDbcSheet* set_dbc_sheet(tDbcSheet* sheet) {
  tDbcSheet* previous = installed_sheet;
  installed_sheet = sheet;
  return previous;
}
