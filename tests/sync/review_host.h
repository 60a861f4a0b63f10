#pragma once
// The user of a synchronisation run as the run tests play it: the selection answered from the
// test's own, what the review sees kept as text, the runs without differences and the messages
// window's showings counted. Each test says what its review does.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"

namespace sync_test {

// The tree's dump, a "--" line, then each top-level node's name with the action the review
// starts it with.
inline std::string review_text(tSyncSession& session) {
  std::string text = session.Tree()->Dump().Str();
  text += "--\n";
  for (int32_t position = 1; position <= session.Tree()->ChildCount(); ++position) {
    text += session.Tree()->Child(position)->name.Str();
    text += ": ";
    text += sync_action_text(session.Action(position)).Str();
    text += "\n";
  }
  return text;
}

class tRecordingRunHost : public tSyncRunHost {
 public:
  bool AskSelection(tDataModel*, tErd*, tSyncSelection& chosen) override {
    chosen = selection;
    return true;
  }
  void NoDiscrepancies() override { ++noDiscrepancies; }
  void ShowMessages() override { ++messagesShown; }
  void ConnectionLost(const tStr& message) override { lost.emplace_back(message.Str()); }
  void StartProgress(const tStr&) override {}
  void StepProgress(const tStr&, int32_t) override {
    if (onStep) onStep();
  }
  void EndProgress() override {}

  tSyncSelection selection;
  std::function<void()> onStep;   // what happens behind the run's back at each of its steps
  std::vector<std::string> lost;  // the messages of passes stopped by a lost connection
  std::vector<std::string> reviews;
  int noDiscrepancies = 0;
  int messagesShown = 0;
};

}  // namespace sync_test
