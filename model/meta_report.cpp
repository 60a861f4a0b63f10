#include "model/meta_report.h"

#include "gui/text/message_lines.h"

namespace {
tMetaReport* installed_report = nullptr;
}  // namespace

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
