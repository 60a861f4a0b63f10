#include "app/startup/crash_filter.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "agents/model/data_model_list_agent.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/text/res_str.h"
#include "model/model_snapshot.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kFolderLimit = 32;
constexpr size_t kPathLimit = 4096;
constexpr int kRescueAttempts = 9;

// Two tables, so that the handler always reads a complete one: the table being noted is never
// the one published.
struct tFolderTable {
  std::array<std::array<char, kPathLimit>, kFolderLimit> paths{};
  size_t count = 0;
};
tFolderTable tables[2];
std::atomic<int> published{0};
// The line's text with "%s" for the signal, the address and the kept folders; read from the
// catalog when the handler is installed.
std::array<char, 512> lineFormat{};

bool installed = false;
struct sigaction previousActions[std::size(kFaultSignals)];
std::array<char, 1 << 16> alternateStack{};

// Async-signal-safe text building into a fixed buffer.
class tLine {
 public:
  void Add(const char* text) {
    while (*text != '\0' && length_ + 1 < buffer_.size()) buffer_[length_++] = *text++;
  }
  void AddNumber(unsigned long long value, unsigned base) {
    char digits[32];
    size_t count = 0;
    do {
      digits[count++] = "0123456789abcdef"[value % base];
      value /= base;
    } while (value != 0 && count < sizeof digits);
    if (base == 16) Add("0x");
    while (count > 0 && length_ + 1 < buffer_.size()) buffer_[length_++] = digits[--count];
  }
  void Write() {
    if (length_ + 1 < buffer_.size()) buffer_[length_++] = '\n';
    size_t written = 0;
    while (written < length_) {
      const ssize_t step = ::write(STDERR_FILENO, buffer_.data() + written, length_ - written);
      if (step <= 0) break;
      written += static_cast<size_t>(step);
    }
  }

 private:
  std::array<char, 8192> buffer_{};
  size_t length_ = 0;
};

// Renames the folder to the first free rescue name; the name kept, or "" when none could be had.
const char* rescue(const char* folder, std::array<char, kPathLimit + 16>& target) {
  for (int attempt = 1; attempt <= kRescueAttempts; ++attempt) {
    size_t length = 0;
    for (const char* from = folder; *from != '\0' && length + 1 < target.size(); ++from)
      target[length++] = *from;
    for (const char* suffix = "~RESCUE"; *suffix != '\0' && length + 1 < target.size(); ++suffix)
      target[length++] = *suffix;
    if (attempt > 1 && length + 1 < target.size()) target[length++] = static_cast<char>('0' + attempt);
    target[length] = '\0';
    if (::rename(folder, target.data()) == 0) return target.data();
    if (errno != EEXIST && errno != ENOTEMPTY) return "";
  }
  return "";
}

// Moves the snapshot of a run that rewrote the model (beside the work folder) along with the
// folder, so that the next start finds it beside the rescued one and puts it back.
void move_snapshot(const char* folder, const char* kept) {
  std::array<char, kPathLimit + 32> from;
  std::array<char, kPathLimit + 32> to;
  const auto with_suffix = [](const char* name, std::array<char, kPathLimit + 32>& out) {
    size_t length = 0;
    for (const char* at = name; *at != '\0' && length + 1 < out.size(); ++at) out[length++] = *at;
    for (const char* at = kModelSnapshotSuffix; *at != '\0' && length + 1 < out.size(); ++at)
      out[length++] = *at;
    out[length] = '\0';
  };
  with_suffix(folder, from);
  with_suffix(kept, to);
  ::rename(from.data(), to.data());
}

}  // namespace

void note_open_work_folders(const std::vector<std::string>& folders) {
  const int next = 1 - published.load();
  tFolderTable& table = tables[next];
  table.count = 0;
  for (const std::string& folder : folders) {
    if (table.count == kFolderLimit || folder.empty() || folder.size() >= kPathLimit) continue;
    std::memcpy(table.paths[table.count].data(), folder.c_str(), folder.size() + 1);
    ++table.count;
  }
  published.store(next);
}

void note_open_work_folders(tDataModelListAgent& list) {
  std::vector<std::string> folders;
  for (int32_t position = 1; position <= list.Agents().Count(); ++position) {
    auto* agent = dynamic_cast<tErdAgent*>(list.Agents().At(position));
    if (agent == nullptr) continue;
    const tString folder = agent->GetWorkFolder();
    if (!folder.IsEmpty()) folders.push_back(resolve_path(folder.Str()));
  }
  note_open_work_folders(folders);
}

namespace {

// Renames every noted work folder to its rescue name and adds the names kept to the line.
void keep_work_folders(tLine& line) {
  const tFolderTable& table = tables[published.load()];
  bool any = false;
  for (size_t index = 0; index < table.count; ++index) {
    std::array<char, kPathLimit + 16> target;
    const char* kept = rescue(table.paths[index].data(), target);
    if (*kept == '\0') {
      kept = table.paths[index].data();  // left where it was, still not reused
    } else {
      move_snapshot(table.paths[index].data(), kept);
    }
    if (any) line.Add(", ");
    line.Add(kept);
    any = true;
  }
  if (!any) line.Add("-");
}

constexpr int kCloseSignals[] = {SIGTERM, SIGHUP};
bool closeSignalsInstalled = false;
struct sigaction previousCloseActions[std::size(kCloseSignals)];
std::atomic<int> closeRequestPending{0};
std::atomic<int> closeSignalsSeen{0};

// The first SIGTERM or SIGHUP asks the main loop to close the program; one more before it has
// ended means the asker will not wait: the work is kept as on a fault and the program ends.
void CloseSignal(int signalNumber, siginfo_t*, void*) {
  if (closeSignalsSeen.fetch_add(1) == 0) {
    closeRequestPending.store(1);
    return;
  }
  tLine line;
  line.Add("Dalvo: signal ");
  line.AddNumber(static_cast<unsigned>(signalNumber), 10);
  line.Add(" again before the close ended; kept: ");
  keep_work_folders(line);
  line.Write();
  _exit(128 + signalNumber);
}

}  // namespace

void install_close_request_signals() {
  if (closeSignalsInstalled) return;
  closeRequestPending.store(0);
  closeSignalsSeen.store(0);
  struct sigaction action {};
  action.sa_sigaction = CloseSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (size_t index = 0; index < std::size(kCloseSignals); ++index)
    sigaction(kCloseSignals[index], &action, &previousCloseActions[index]);
  closeSignalsInstalled = true;
}

void remove_close_request_signals() {
  if (!closeSignalsInstalled) return;
  for (size_t index = 0; index < std::size(kCloseSignals); ++index)
    sigaction(kCloseSignals[index], &previousCloseActions[index], nullptr);
  closeSignalsInstalled = false;
}

bool take_close_request() {
  return closeRequestPending.exchange(0) != 0;
}

void CrashFilter(int signalNumber, siginfo_t* info, void*) {
  // The format's three "%s" in turn: the signal, the address, the kept folders.
  tLine line;
  const char* format = lineFormat[0] != '\0' ? lineFormat.data() : "Dalvo: fault %s at %s; kept: %s";
  int field = 0;
  for (const char* at = format; *at != '\0'; ++at) {
    if (at[0] != '%' || at[1] != 's') {
      const char single[2] = {*at, '\0'};
      line.Add(single);
      continue;
    }
    ++at;
    if (field == 0) {
      line.AddNumber(static_cast<unsigned>(signalNumber), 10);
    } else if (field == 1) {
      line.AddNumber(reinterpret_cast<uintptr_t>(info != nullptr ? info->si_addr : nullptr), 16);
    } else {
      keep_work_folders(line);
    }
    ++field;
  }
  line.Write();
  // The fault ends the process as it would have without the handler: a failing status, a core
  // file where the system keeps them.
  signal(signalNumber, SIG_DFL);
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, signalNumber);
  sigprocmask(SIG_UNBLOCK, &own, nullptr);  // blocked while its handler runs
  raise(signalNumber);
  _exit(EXIT_FAILURE);
}

void install_crash_filter() {
  if (installed) return;
  const tResStr text{tResID(IDS_CRASH_LINE)};
  std::snprintf(lineFormat.data(), lineFormat.size(), "%s", text.Str());
  stack_t stack{};
  stack.ss_sp = alternateStack.data();
  stack.ss_size = alternateStack.size();
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = CrashFilter;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (size_t index = 0; index < std::size(kFaultSignals); ++index)
    sigaction(kFaultSignals[index], &action, &previousActions[index]);
  installed = true;
}

void remove_crash_filter() {
  if (!installed) return;
  for (size_t index = 0; index < std::size(kFaultSignals); ++index)
    sigaction(kFaultSignals[index], &previousActions[index], nullptr);
  installed = false;
}

bool is_crash_filter_installed() {
  return installed;
}
