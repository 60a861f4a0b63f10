/*
 * Routes message lines to the one installed receiver, or to message_line while none is installed;
 * the receiver is held by plain pointer and never deleted here.
 */
#include "model/meta_report.h"

#include "foundation/file_name.h"
#include "foundation/table_descr.h"
#include "gui/text/message_lines.h"

namespace {
tMetaReport* installed_report = nullptr;
}  // namespace

// Keeping the returned pointer lets a caller put the earlier receiver back afterwards.
tMetaReport* set_meta_report(tMetaReport* report) {
  tMetaReport* previous = installed_report;
  installed_report = report;
  return previous;
}

void meta_report_line(const tStr& text) {
  if (installed_report != nullptr) {
    installed_report->Line(text);
  } else {
    message_line(text);
  }
}

void meta_report_damaged_index(tTableDescr& table, const tStr& tableName) {
  tFileName indexFile(tString(table.DbfName()));
  indexFile.SetExt("CDX", true);
  if (indexFile.FileExists()) meta_report_line(format_string("%s: Index damaged, rebuilt", tableName.Str()));
}
