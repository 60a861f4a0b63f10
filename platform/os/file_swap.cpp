#include "platform/os/file_swap.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/os/durable_file.h"
#include "platform/os/path.h"

// Journal layout (text, one line each):
//   DALVO-SWAP 1
//   R <tab> staged <tab> target     replace the target by the staged file
//   D <tab> target                  remove the target
//   C <tab> leftover                remove a leftover file or folder once every file is in place
//   END
// Paths are relative to the journal's folder. A journal without its END line, with a line of any
// other form, or naming a path that leaves the folder, is damaged and nothing of it is done.

namespace {

namespace fs = std::filesystem;

constexpr const char* kJournalHeader = "DALVO-SWAP 1";
constexpr const char* kJournalEnd = "END";

tFileSwapFaultHook faultHook = nullptr;

// A relative path that stays inside its base: no empty, "." or ".." component, no control
// character (the tab separates fields).
bool is_contained_path(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    if (component.empty() || component == "." || component == "..") return false;
    start = end + 1;
  }
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

// The path relative to the journal's folder; "" when it does not lie inside it.
std::string relative_to(const std::string& base, const std::string& path) {
  std::string relative;
  if (base == ".") {
    relative = path.rfind("./", 0) == 0 ? path.substr(2) : path;
  } else {
    const std::string prefix = base == "/" ? base : base + "/";
    if (path.compare(0, prefix.size(), prefix) != 0) return std::string();
    relative = path.substr(prefix.size());
  }
  return is_contained_path(relative) ? relative : std::string();
}

std::string joined(const std::string& base, const std::string& relative) {
  return base == "." ? relative : (base == "/" ? base + relative : base + "/" + relative);
}

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// The steps of a complete journal, with paths made full again; false when damaged or absent.
bool read_journal(const std::string& journal, std::vector<tFileSwapStep>& steps) {
  std::ifstream in(journal);
  if (!in) return false;
  const std::string base = folder_of(journal);
  std::string line;
  if (!std::getline(in, line) || line != kJournalHeader) return false;
  while (std::getline(in, line)) {
    if (line == kJournalEnd) return true;
    const std::vector<std::string> fields = split_tabs(line);
    if (fields[0].size() != 1) return false;
    const char kind = fields[0][0];
    const size_t wanted = kind == tFileSwapStep::kReplace ? 3 : 2;
    if ((kind != tFileSwapStep::kReplace && kind != tFileSwapStep::kRemove &&
         kind != tFileSwapStep::kCleanUp) ||
        fields.size() != wanted) {
      return false;
    }
    for (size_t index = 1; index < fields.size(); ++index) {
      if (!is_contained_path(fields[index])) return false;
    }
    tFileSwapStep step{static_cast<tFileSwapStep::tKind>(kind), std::string(), std::string()};
    if (kind == tFileSwapStep::kRemove) {
      step.to = joined(base, fields[1]);
    } else {
      step.from = joined(base, fields[1]);
      if (kind == tFileSwapStep::kReplace) step.to = joined(base, fields[2]);
    }
    steps.push_back(std::move(step));
  }
  return false;
}

// Removes entries of the folder whose name equals the name only without regard to case, so the
// case-insensitive lookup of the file layer cannot find an old copy beside the new one.
void remove_case_twins(const std::string& target) {
  const fs::path path(target);
  const std::string name = path.filename().string();
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_of(target), error)) {
    const std::string other = entry.path().filename().string();
    if (other != name && same_name_nocase(other, name)) fs::remove(entry.path(), error);
  }
}

bool exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

void tFileSwapPlan::Replace(std::string staged, std::string target) {
  steps_.push_back({tFileSwapStep::kReplace, std::move(staged), std::move(target)});
}

void tFileSwapPlan::Remove(std::string target) {
  steps_.push_back({tFileSwapStep::kRemove, std::string(), std::move(target)});
}

void tFileSwapPlan::CleanUp(std::string leftover) {
  steps_.push_back({tFileSwapStep::kCleanUp, std::move(leftover), std::string()});
}

void set_file_swap_fault_hook(tFileSwapFaultHook hook) {
  faultHook = hook;
}

void file_swap_fault_point(int32_t point, int32_t number) {
  if (faultHook != nullptr) faultHook(point, number);
}

bool write_file_swap_journal(const std::string& journal, const tFileSwapPlan& plan) {
  const std::string base = folder_of(journal);
  std::ostringstream text;
  text << kJournalHeader << '\n';
  std::ostringstream cleanUps;
  std::set<std::string> stagedFolders;
  for (const tFileSwapStep& step : plan.Steps()) {
    const std::string from = step.from.empty() ? std::string() : relative_to(base, step.from);
    const std::string to = step.to.empty() ? std::string() : relative_to(base, step.to);
    switch (step.kind) {
      case tFileSwapStep::kReplace:
        if (from.empty() || to.empty()) return false;
        // The staged copies must be on disk before the journal makes them the new set.
        if (!sync_file(step.from)) return false;
        stagedFolders.insert(folder_of(step.from));
        text << "R\t" << from << '\t' << to << '\n';
        break;
      case tFileSwapStep::kRemove:
        if (to.empty()) return false;
        text << "D\t" << to << '\n';
        break;
      case tFileSwapStep::kCleanUp:
        if (from.empty()) return false;
        cleanUps << "C\t" << from << '\n';
        break;
    }
  }
  text << cleanUps.str() << kJournalEnd << '\n';
  for (const std::string& folder : stagedFolders) {
    if (!sync_folder(folder)) return false;
  }
  return write_file_durably(journal, text.str());
}

bool apply_file_swap_journal(const std::string& journal) {
  std::vector<tFileSwapStep> steps;
  if (!read_journal(journal, steps)) return false;
  std::set<std::string> touched;
  int32_t number = 0;
  for (const tFileSwapStep& step : steps) {
    if (step.kind == tFileSwapStep::kCleanUp) continue;
    if (step.kind == tFileSwapStep::kReplace) {
      // A staged file that is gone was moved by an earlier, interrupted attempt.
      if (exists(step.from)) {
        remove_case_twins(step.to);
        if (::rename(step.from.c_str(), step.to.c_str()) != 0) return false;
        touched.insert(folder_of(step.from));
      }
    } else if (::unlink(step.to.c_str()) != 0 && errno != ENOENT) {
      return false;
    }
    touched.insert(folder_of(step.to));
    file_swap_fault_point(kFileSwapStepDone, ++number);
  }
  for (const std::string& folder : touched) {
    if (!sync_folder(folder)) return false;
  }
  std::error_code error;
  for (const tFileSwapStep& step : steps) {
    if (step.kind == tFileSwapStep::kCleanUp) fs::remove_all(step.from, error);
  }
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return false;
  // The removal reaches the disk before anything else happens to the files: a journal that came
  // back after a crash would remove or replace files of a later state.
  sync_folder(folder_of(journal));
  return true;
}

tFileSwapResult swap_files(const std::string& journal, const tFileSwapPlan& plan) {
  file_swap_fault_point(kFileSwapStaged, 0);
  if (!write_file_swap_journal(journal, plan)) return tFileSwapResult::kNotStarted;
  file_swap_fault_point(kFileSwapJournalWritten, 0);
  return apply_file_swap_journal(journal) ? tFileSwapResult::kDone : tFileSwapResult::kPending;
}

bool file_swap_pending(const std::string& journal) {
  return exists(journal);
}

tFileSwapRecovery recover_file_swap(const std::string& journal) {
  if (!file_swap_pending(journal)) return tFileSwapRecovery::kNone;
  return apply_file_swap_journal(journal) ? tFileSwapRecovery::kCompleted : tFileSwapRecovery::kFailed;
}
