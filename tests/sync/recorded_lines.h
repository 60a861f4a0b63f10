#pragma once
// The messages-window lines a test's run writes, kept in order for the test to read.

#include <string>
#include <vector>

#include "gui/text/message_lines.h"

namespace sync_test {

// Installed with set_message_lines by the fixture that owns it, for the length of one test.
struct tRecordedLines : tMessageLines {
  void Line(const tStr& text) override { received.emplace_back(text.Str()); }
  std::vector<std::string> received;
};

}  // namespace sync_test
