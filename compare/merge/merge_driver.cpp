#include "compare/merge/merge_driver.h"

#include <exception>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>

#include "compare/compare_object.h"
#include "compare/model_compare.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/collect.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/integrity.h"
#include "platform/os/path.h"

namespace {

constexpr uint32_t kIdsStopUpdating = 40901;       // "Stop updating ?"
constexpr uint32_t kIdsMergeCompleted = 40902;     // "-- Merge Completed"
constexpr uint32_t kIdsAskRevert = 40903;          // "Revert the changes made so far?"
constexpr uint32_t kIdsReverted = 40904;           // "-- The changes of this merge were reverted"
constexpr uint32_t kIdsMergeFailed = 40905;        // "Error: The merge failed (%s); ... reverted"
constexpr uint32_t kIdsNoSnapshot = 40906;         // "Error: Cannot copy the tables of Model: %s ..."
constexpr uint32_t kIdsRevertFailed = 40907;       // "Error: Cannot revert the changes in Model: %s ..."
constexpr uint32_t kIdsDamaged = 40908;            // "Error: The tables of Model: %s are damaged ..."
constexpr uint32_t kIdsNotWritten = 40909;         // "Error: The changes could not be written ..."
constexpr uint32_t kIdsMergeNotCompleted = 40910;  // "-- Merge Not Completed: ..."
constexpr uint32_t kIdsIntegrityFindings = 40960;  // "Error: Check Model Integrity found problems ..."
constexpr uint32_t kIdsIntegrityClean = 40961;     // "-- Check Model Integrity found nothing in ..."

tTmpStr res_text(uint32_t id) {
  tString text;
  format_res_string(text, id);
  return tTmpStr(text);
}

// Tells the window that a merge runs for exactly as long as the scope lasts, whatever way the
// scope is left.
class tMergeRunningScope {
 public:
  explicit tMergeRunningScope(tMergeWindowHost* window) : window_(window) { window_->SetMergeRunning(true); }
  ~tMergeRunningScope() { window_->SetMergeRunning(false); }
  tMergeRunningScope(const tMergeRunningScope&) = delete;
  tMergeRunningScope& operator=(const tMergeRunningScope&) = delete;

 private:
  tMergeWindowHost* window_;
};

}  // namespace

// Stands between the per-kind routines and the window: every line is kept for the log files and
// a red one marks the run as having errors.
class tMergeDriver::tLogTee : public tMergeLog {
 public:
  explicit tLogTee(tMergeDriver* driver) : driver_(driver) {}
  void Write(const tStr& line, bool red) override {
    driver_->lines_.emplace_back(line.Str());
    if (red) driver_->errors_ = true;
    driver_->window_->Write(line, red);
  }

 private:
  tMergeDriver* driver_;
};

tMergeDriver::tMergeDriver(tModelCompare* compare, tMergeWindowHost* window, tMergeRoutines routines)
    : compare_(compare),
      window_(window),
      routines_(std::move(routines)),
      log_(std::make_unique<tLogTee>(this)) {}

tMergeLog* tMergeDriver::Log() const {
  return log_.get();
}

tMergeDriver::~tMergeDriver() = default;

tTmpStr tMergeDriver::LogFileFor(const tStr& modelFolder) {
  std::string folder = native_path(modelFolder.Str());
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return tTmpStr(tString((folder + ".merge.log").c_str()));
}

tMergeOutcome tMergeDriver::Run() {
  lines_.clear();
  errors_ = false;
  tLogTee& log = *log_;
  tDataModel* current = compare_->CurrentModel();
  tDataModel* compared = compare_->ComparedModel();
  // The snapshots of an earlier merge are replaced: they serve only the run that takes them.
  currentSnapshot_ = std::make_unique<tModelSnapshot>(current);
  comparedSnapshot_ = std::make_unique<tModelSnapshot>(compared);
  for (auto& [snapshot, name] : {std::pair{currentSnapshot_.get(), &compare_->CurrentName()},
                                 std::pair{comparedSnapshot_.get(), &compare_->ComparedName()}}) {
    if (!snapshot->Take()) {
      tString line;
      log.Write(format_res_string(line, kIdsNoSnapshot, name->Str()), true);
      currentSnapshot_->Discard();
      comparedSnapshot_->Discard();
      window_->WriteClosing(res_text(kIdsMergeCompleted));
      return tMergeOutcome::kNotStarted;
    }
  }

  tMergeOutcome outcome = tMergeOutcome::kCompleted;
  {
    tMergeRunningScope running(window_);
    try {
      for (int32_t list = 1; list <= tModelCompare::kWorkListCount; ++list) {
        if (pModelCompareObject_tCollect* work = compare_->WorkList(list)) work->RemoveAll();
      }
      bool stopped = !CategoryPass(0) || !CategoryPass(1);
      if (!stopped) {
        WorkOff(tModelCompare::kWorkDomainDeletions, routines_.domainDeletion);
        // Elements first: a type that only a deleted element used can then go with it.
        WorkOff(tModelCompare::kWorkElementChanges, routines_.element);
        WorkOff(tModelCompare::kWorkUserTypeDeletions, routines_.userTypeDeletion);
        WorkOff(tModelCompare::kWorkKeyChanges, routines_.keyChange);
        WorkOff(tModelCompare::kWorkRelationships, routines_.relationship);
      }
      if (routines_.updatePendingIndexes) routines_.updatePendingIndexes();
      if (!stopped) {
        WorkOff(tModelCompare::kWorkIndexes, routines_.index);
        WorkOff(tModelCompare::kWorkViews, routines_.view);
        if (routines_.finish) routines_.finish();
      }
      if (stopped) {
        outcome = tMergeOutcome::kStopped;
        if (window_->AskYesNo(res_text(kIdsAskRevert)))
          outcome = Revert() ? tMergeOutcome::kReverted : tMergeOutcome::kFailed;
      }
    } catch (const std::exception& failure) {
      tString line;
      log.Write(format_res_string(line, kIdsMergeFailed, failure.what()), true);
      outcome = Revert() ? tMergeOutcome::kFailedReverted : tMergeOutcome::kFailed;
    } catch (...) {
      tString line;
      log.Write(format_res_string(line, kIdsMergeFailed, "?"), true);
      outcome = Revert() ? tMergeOutcome::kFailedReverted : tMergeOutcome::kFailed;
    }
  }
  // Mended: whatever the run reported, its changes count only once both models' tables are on
  // disk and read back whole; a write that failed (a full disk) puts both models back.
  if (outcome == tMergeOutcome::kCompleted || outcome == tMergeOutcome::kStopped) {
    if (!TablesWritten()) outcome = Revert() ? tMergeOutcome::kFailedReverted : tMergeOutcome::kFailed;
  }
  currentSnapshot_->Settle();
  comparedSnapshot_->Settle();
  if (outcome == tMergeOutcome::kCompleted || outcome == tMergeOutcome::kStopped) compare_->SetChanged(true);
  if (outcome == tMergeOutcome::kReverted || outcome == tMergeOutcome::kFailedReverted) {
    log.Write(res_text(kIdsReverted), false);
  }
  // After red lines or a stop the models may be anything but what the user expects: make sure
  // at least that their tables are whole.
  if (errors_ || outcome != tMergeOutcome::kCompleted) CheckIntegrity();
  log.Write("", false);
  // A merge that failed does not close as completed.
  const bool failed = outcome == tMergeOutcome::kFailed || outcome == tMergeOutcome::kFailedReverted;
  const tString closing(res_text(failed ? kIdsMergeNotCompleted : kIdsMergeCompleted));
  lines_.emplace_back(closing.Str());
  if (failed) {
    window_->Write(closing, true);
  } else {
    window_->WriteClosing(closing);
  }
  WriteLogFiles();
  return outcome;
}

bool tMergeDriver::CategoryPass(int32_t pass) {
  pModelCompareObject_tCollect* results = compare_->Results();
  if (results == nullptr) return true;
  for (int32_t index = 1; index <= results->Count(); ++index) {
    if (window_->CheckBreak() && window_->AskYesNo(res_text(kIdsStopUpdating))) return false;
    tModelCompareObject* object = results->At(index);
    if (object == nullptr || object->action == kCompareIgnore) continue;
    const bool deleting = merge_deletes(merge_change(object));
    if (deleting != (pass == 1)) continue;
    // A routine may release the comparison's hold; the object lives until its routine returns.
    tRef<tModelCompareObject> hold(object);
    Dispatch(object, deleting);
  }
  return true;
}

void tMergeDriver::Dispatch(tModelCompareObject* object, bool deleting) {
  const std::string kind(object->kind.Str());
  auto run = [object](const tMergeRoutines::tRoutine& routine) {
    if (routine) routine(object);
  };
  auto defer = [this, object](int32_t list) {
    if (pModelCompareObject_tCollect* work = compare_->WorkList(list)) work->Add(object);
  };
  if (kind == "Model Attributes") {
    if (!deleting) run(routines_.modelAttributes);
  } else if (kind == "Vfp Dbc") {
    run(routines_.dbc);
  } else if (kind == "Storage" || kind == "Table Space") {
    run(routines_.tableSpace);
  } else if (kind == "Rule" || kind == "Default") {
    run(routines_.check);
  } else if (kind == "Sequence") {
    run(routines_.sequence);
  } else if (kind == "Connection") {
    run(routines_.connection);
  } else if (kind == "Domain") {
    if (deleting) {
      defer(tModelCompare::kWorkDomainDeletions);
    } else {
      run(routines_.domain);
    }
  } else if (kind == "User Type") {
    if (deleting) {
      defer(tModelCompare::kWorkUserTypeDeletions);
    } else {
      run(routines_.userType);
    }
  } else if (kind == "Entity") {
    run(routines_.entity);
  } else if (kind == "Procedure") {
    run(routines_.procedure);
  } else if (kind == "View") {
    defer(tModelCompare::kWorkViews);
  }
}

void tMergeDriver::WorkOff(int32_t list, const tMergeRoutines::tRoutine& routine) {
  pModelCompareObject_tCollect* work = compare_->WorkList(list);
  if (work == nullptr || !routine) return;
  // The count is read anew: a routine may add to the list it is worked off from.
  for (int32_t index = 1; index <= work->Count(); ++index) {
    tModelCompareObject* object = work->At(index);
    if (object == nullptr) continue;
    tRef<tModelCompareObject> hold(object);
    routine(object);
  }
}

bool tMergeDriver::Revert() {
  bool ok = true;
  for (auto& [snapshot, name] : {std::pair{currentSnapshot_.get(), &compare_->CurrentName()},
                                 std::pair{comparedSnapshot_.get(), &compare_->ComparedName()}}) {
    if (snapshot->Restore()) continue;
    ok = false;
    tString line;
    format_res_string(line, kIdsRevertFailed, name->Str(), snapshot->Folder().Str());
    lines_.emplace_back(line.Str());
    errors_ = true;
    window_->Write(line, true);
  }
  return ok;
}

bool tMergeDriver::TablesWritten() {
  bool ok = true;
  for (auto& [snapshot, name] : {std::pair{currentSnapshot_.get(), &compare_->CurrentName()},
                                 std::pair{comparedSnapshot_.get(), &compare_->ComparedName()}}) {
    if (snapshot->CheckTables()) continue;
    ok = false;
    tString line;
    log_->Write(format_res_string(line, kIdsNotWritten, name->Str()), true);
  }
  return ok;
}

void tMergeDriver::CheckIntegrity() {
  for (auto& [snapshot, model, name] :
       {std::tuple{currentSnapshot_.get(), compare_->CurrentModel(), &compare_->CurrentName()},
        std::tuple{comparedSnapshot_.get(), compare_->ComparedModel(), &compare_->ComparedName()}}) {
    tString line;
    bool red = false;
    if (!snapshot->CheckTables()) {
      format_res_string(line, kIdsDamaged, name->Str());
      red = true;
    } else if (tErdAgent* agent = erd_agent_of(model)) {
      // The model's own check writes what it finds into the messages window.
      red = agent->CheckIntegrity(true) != kIntegrityClean;
      format_res_string(line, red ? kIdsIntegrityFindings : kIdsIntegrityClean, name->Str());
    } else {
      format_res_string(line, kIdsIntegrityClean, name->Str());
    }
    lines_.emplace_back(line.Str());
    if (red) errors_ = true;
    window_->Write(line, red);
  }
}

void tMergeDriver::WriteLogFiles() const {
  for (tDataModel* model : {compare_->CurrentModel(), compare_->ComparedModel()}) {
    if (model == nullptr) continue;
    std::ofstream file(LogFileFor(model->GetFolder()).Str(), std::ios::trunc);
    for (const std::string& line : lines_) file << line << '\n';
  }
}
