// The commands of the container discrepancy dialog: the import runs of the container builder and
// the model's refresh after them (Synchronize), the attribute compare, the discrepancy report, the
// builder's log and Check Again.
//
// Synchronize ends the dialog with acceptance only when the agent's update run may follow: a
// builder that could not be started, or an import run that failed, ends the synchronisation (the
// run has said why), so that no update runs over a model the imports left unfinished.

#include <memory>
#include <string>

#include "agents/model_agent.h"
#include "agents/outside_program_run.h"
#include "compare/dialog/discrepancy_dialog.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "dictionary/notices/agent_of.h"
#include "foundation/descriptor.h"
#include "foundation/file.h"
#include "foundation/table_descr.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "sync/dialog/discrepancy_report.h"
#include "sync/sync_tree.h"
#include "vfp/dbc_import_runs.h"
#include "vfp/dialog/dbc_sync_dialog.h"
#include "vfp/dialog/dbc_sync_list_box.h"
#include "views/sql_text_layout.h"

namespace {

constexpr uint32_t kNothingSelected = 32442;  // "No objects were selected for synchronizing"
constexpr uint32_t kConfirmDrops = 41380;     // "%d objects exist only in the databases ..."

tString trimmed_field(tDescriptor* record, const char* name) {
  tString value;
  const int32_t field = record != nullptr ? record->FindText(tStr(name)) : -1;
  if (field > 0) record->GetField(value, field);
  return tString(value.Trim());
}

tString stored_field(tDescriptor* record, const char* name) {
  tString value;
  const int32_t field = record != nullptr ? record->FindText(tStr(name)) : -1;
  if (field > 0) record->GetField(value, field);
  return value;
}

// The synchronisation's action code of a listed action, as the discrepancy report prints it; -1
// for a row without one.
int32_t report_action_code(tDbcAction action) {
  switch (action) {
    case tDbcAction::kCreate:
      return Create;
    case tDbcAction::kDrop:
      return Drop;
    case tDbcAction::kAlter:
      return Alter;
    case tDbcAction::kImport:
      return Import;
    case tDbcAction::kIgnore:
      return Ignore;
    default:
      return -1;
  }
}

bool upper_is(const tString& text, const char* word) {
  return tString(tString(text).Upper()) == tStr(word);
}

// A stored SQL text laid out as a statement: its line breaks dropped first, so that two texts that
// break their lines differently come out alike.
tString laid_out_sql(const tString& text) {
  const std::string stored = text.Str();
  std::string line;
  line.reserve(stored.size());
  for (size_t at = 0; at < stored.size(); ++at) {
    if (stored[at] == '\r' && at + 1 < stored.size() && stored[at + 1] == '\n') {
      line += ' ';
      ++at;
    } else {
      line += stored[at];
    }
  }
  return tString(format_sql_text(tString(line.c_str()), true));
}

}  // namespace

bool tDbcSyncDialog::SynchronizeClicked(tClassX*, int32_t) {
  // Off while the builder runs and may ask about its outcome; the model's refresh has its own.
  auto wait = std::make_unique<tWaitCursor>();
  if (tErdAgent* agent = erd_agent_of(model_)) {
    const tString log(agent->GetVfpLogName());
    if (!log.IsEmpty()) tFile(log).Delete();
  }
  clear_db_error();
  const tDbcImportPlan plan = plan_dbc_import(model_, pdiscrep_.Get());
  tMainView* view = main_view();
  if (!plan.anyAction) {
    if (view != nullptr) view->ShowWarning(tResStr(tResID(kNothingSelected)));
    return true;
  }
  // What only the databases hold goes with their data: the user sees how much before anything runs.
  if (plan.drops > 0) {
    tString question;
    format_res_string(question, kConfirmDrops, plan.drops, plan.droppedTables);
    wait.reset();
    if (view == nullptr || !view->AskYesNo(question, 2)) return true;
  }

  bool updateMayFollow = true;
  if (!plan.targets.empty()) {
    // The builder reads PDISCREP and writes the dictionary tables: the dialog lets go of both
    // discrepancy tables for good (it ends below), the hand-over closes the dictionary's.
    if (pdiscrep_) pdiscrep_->Close();
    if (cdiscrep_) cdiscrep_->Close();
    pdiscrep_.Reset(nullptr);
    cdiscrep_.Reset(nullptr);
    clear_db_error();
    wait.reset();
    auto* agent = model_ != nullptr ? dynamic_cast<tModelAgent*>(model_->GetAgent()) : nullptr;
    updateMayFollow =
        agent != nullptr && agent->ImportForSync(diagram_, plan.targets) == tOutsideOutcome::kDone;
  }
  if (diagram_ != nullptr)
    if (tErdView* window = diagram_->GetView()) window->FocusNavigator();
  SetResult(updateMayFollow ? 1 : 0);
  Accept();
  return true;
}

bool tDbcSyncDialog::CompareClicked(tClassX*, int32_t) {
  if (attributes_ == nullptr || !cdiscrep_) return true;
  const int32_t selected = attributes_->GetSelection();
  if (selected < 1 || selected > static_cast<int32_t>(attributeRecords_.size())) return true;
  tRef<tDescriptor> attribute(cdiscrep_->GetItem(attributeRecords_[static_cast<size_t>(selected - 1)]));
  if (!attribute || dbc_status_of(trimmed_field(attribute.Get(), "D_TYPE")) != tDbcStatus::kDiffersInDb) {
    clear_db_error();
    return true;
  }
  tDiscrepancyTexts texts;
  texts.name = trimmed_field(attribute.Get(), "O_NAME");
  texts.title = trimmed_field(attribute.Get(), "PROPERTY");
  texts.kind = trimmed_field(attribute.Get(), "O_TYPE");
  texts.firstText = stored_field(attribute.Get(), "M_VALUE");
  texts.secondText = stored_field(attribute.Get(), "DB_VALUE");
  const int32_t focused = discrepancies_ != nullptr ? discrepancies_->GetFocusedSelection() : 0;
  tDbcDiscrepancyRow owner;
  if (focused > 0 && ReadRow(RecordOfRow(focused), owner)) {
    texts.parentKind = owner.objectType;
    if (upper_is(owner.objectType, "TABLE")) texts.parentName = owner.objectName;
  }
  clear_db_error();
  if (upper_is(texts.kind, "VIEW") && upper_is(texts.title, "SQL")) {
    texts.firstText = laid_out_sql(texts.firstText);
    texts.secondText = laid_out_sql(texts.secondText);
  }
  // Empty captions: the model's and the database's value.
  texts.caseSensitive = false;
  texts.ignoreBlanks = true;
  run_discrepancy_dialog(this, texts);
  return true;
}

bool tDbcSyncDialog::ReportClicked(tClassX*, int32_t) {
  tDiscrepancyReportRequest request;
  request.model = model_;
  request.reportName = kDiscrepancyReportName;
  // The builder's check wrote the tables; the report's action column shows the action each row
  // now stands for, not the code the check left.
  request.writeTables = [this](const tStr&) {
    if (!pdiscrep_) return true;
    const int32_t codeField = pdiscrep_->FieldNumber("SQL_ACT");
    for (int32_t record = pdiscrep_->First(); codeField > 0 && record > 0;
         record = pdiscrep_->Skip(record, 1)) {
      tDbcDiscrepancyRow row;
      const int32_t code = ReadRow(record, row) ? report_action_code(dbc_listed_action(row)) : -1;
      if (code < 0) continue;
      tRef<tDescriptor> item(pdiscrep_->GetItem(record));
      int32_t stored = -1;
      if (item && (!item->GetFieldLong(stored, codeField) || stored != code)) {
        item->PutField(tStr(std::to_string(code).c_str()), codeField);
        item->Flush();
      }
    }
    pdiscrep_->Flush();
    clear_db_error();
    return true;
  };
  print_discrepancy_report(request, reportJob_);
  clear_db_error();
  return true;
}

bool tDbcSyncDialog::ErrorLogClicked(tClassX*, int32_t) {
  if (tErdAgent* agent = erd_agent_of(model_)) agent->ShowVfpLog(false);
  return true;
}

bool tDbcSyncDialog::CheckAgainClicked(tClassX*, int32_t) {
  checkAgain_ = true;
  SetResult(1);
  Accept();
  return true;
}
