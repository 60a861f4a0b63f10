#pragma once
// The run's log: what each step carried, renamed or could not do. Failures make the run end with
// a non-zero exit code; the lines are written to "dictupgrade.log" in the working folder.

#include <string>
#include <vector>

class tUpgradeLog {
 public:
  void Step(const std::string& name) { step_ = name; }
  void Note(const std::string& line) { lines_.push_back(step_ + ": " + line); }
  void Fail(const std::string& line) {
    lines_.push_back(step_ + ": FAILED: " + line);
    failed_ = true;
  }
  bool Failed() const { return failed_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  std::string Text() const;

 private:
  std::string step_;
  std::vector<std::string> lines_;
  bool failed_ = false;
};

inline constexpr const char* kUpgradeLogName = "dictupgrade.log";
