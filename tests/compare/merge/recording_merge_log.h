#pragma once
// The merge's lines as a test sees them: every line kept in order, "red: " before an error line.
// tRecordingMergeLog stands in for the merge window where a test runs one kind's merge;
// tRecordingMergeWindow where a test runs the driver.

#include <algorithm>
#include <string>
#include <vector>

#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "foundation/string.h"

template <class tLogBase>
class tRecordingLines : public tLogBase {
 public:
  void Write(const tStr& line, bool red) override {
    lines.push_back((red ? "red: " : "") + std::string(line.Str()));
  }

  // The red lines only.
  std::vector<std::string> RedLines() const {
    std::vector<std::string> red;
    for (const std::string& line : lines)
      if (line.rfind("red: ", 0) == 0) red.push_back(line);
    return red;
  }
  bool Has(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  std::vector<std::string> lines;
};

using tRecordingMergeLog = tRecordingLines<tMergeLog>;

namespace merge_scenario {

// The merge window as a test sees it: every line kept ("red: " and "blue: " mark the error and
// closing lines), the questions kept and answered from a script (Yes once it is used up), and
// the user's stop at the given poll.
class tRecordingMergeWindow : public tRecordingLines<tMergeWindowHost> {
 public:
  void WriteClosing(const tStr& line) override { lines.push_back("blue: " + std::string(line.Str())); }
  bool CheckBreak() override { return ++polls == breakAtPoll; }
  bool AskYesNo(const tStr& question) override {
    questions.emplace_back(question.Str());
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void SetMergeRunning(bool running) override { runningStates.push_back(running); }

  std::vector<std::string> questions;
  std::vector<bool> answers;
  std::vector<bool> runningStates;
  int polls = 0;
  int breakAtPoll = 0;  // 0: the user never stops
};

}  // namespace merge_scenario
