/*
 * Runs one comparison of two models from gate computation to a filled result list. Construction
 * holds both models, creates the lists and works out the gates from the two database systems, so
 * later steps only read them. Build clears the old results, optionally passes the host's selection
 * through the gates into the kind choices, derives the listing options, sizes the progress and
 * then calls the per-kind comparisons. Those append to the shared result list and report back
 * through StepProgress, which relies on the total that StartProgress set. The choices stay in the
 * object, so a later Build(false) repeats the comparison with them.
 */
#include "compare/model_compare.h"

#include "compare/compare_records.h"
#include "compare/compare_select_host.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

namespace {

constexpr uint32_t kIdsComparingModels = 32230;  // "Comparing Models"
constexpr uint32_t kIdsComparingObject = 32231;  // "Comparing %s %s"

// The first letter of a system's column; a blank when there is no record or no such column.
char first_letter(tDbmsDescr* dbms, const char* column) {
  // A missing record and an empty column both read as a blank, so callers can compare letters
  // without testing for null.
  if (dbms == nullptr) return ' ';
  const tString text = dbms->Text(column);
  return text.IsEmpty() ? ' ' : text.Str()[0];
}

// Both letters must be T: two blanks or two F's agree with each other but still give false.
bool both_true(tDbmsDescr* current, tDbmsDescr* compared, const char* column) {
  return first_letter(current, column) == 'T' && first_letter(compared, column) == 'T';
}

tDbmsDescr* dbms_record(tDbmsesDescr* systems, tDataModel* model) {
  tGlobalsDescr* globals = model->GetGlobalsDescr();
  if (systems == nullptr || globals == nullptr) return nullptr;
  return systems->GetDbmsDescr(globals->GetDbms());
}

// Trimmed so that padding around the stored name cannot make two equal systems look different.
tString trimmed_dbms(tDataModel* model) {
  tGlobalsDescr* globals = model->GetGlobalsDescr();
  if (globals == nullptr) return tString();
  const tString name(globals->GetDbms());
  return tString(name.Trim());
}

int32_t count_of(tDescriptor* table) {
  return table != nullptr ? table->Count() : 0;
}

// The list is returned with one reference already taken for the engine; the destructor gives it
// back.
pModelCompareObject_tCollect* new_held_list() {
  auto* list = new pModelCompareObject_tCollect();
  list->AddRef();
  return list;
}

}  // namespace

tModelCompare::tModelCompare(tDataModel* current, tDataModel* compared, tErd* diagram, bool archive,
                             tCompareSelectHost* host)
    : current_(current), compared_(compared), diagram_(diagram), host_(host), archive_(archive) {
  current_->AddRef();
  compared_->AddRef();
  // The names are captured once here, so CurrentName and ComparedName keep these values for the
  // engine's life.
  currentName_ = current_->GetName();
  comparedName_ = compared_->GetName();
  changed_ = false;
  mergeWindow_ = nullptr;
  results_ = new_held_list();
  // Reads current_, compared_ and host_, which the initializer list has already set.
  ComputeGates();
  listCurrentOnly_ = true;
  listComparedOnly_ = true;
  matchById_ = false;
  sameDbms_ = trimmed_dbms(current_) == trimmed_dbms(compared_);
  entityList_ = new tNumList(true);
  entityList_->AddRef();
  for (auto*& list : workLists_) list = new_held_list();
}

tModelCompare::~tModelCompare() {
  release_counted(mergeWindow_);
  for (auto*& list : workLists_) release_counted(list);
  release_counted(entityList_);
  release_counted(results_);
  release_counted(compared_);
  release_counted(current_);
}

void tModelCompare::Cleanup() {
  CloseMergeWindow();
  tClassX::Cleanup();
}

void tModelCompare::CloseMergeWindow() {
  if (mergeWindow_ == nullptr) return;
  // The member is cleared before Close runs, so a call that comes back here while the window is
  // closing finds null and returns instead of closing and releasing it twice. The local pointer
  // keeps the reference until Release.
  tCompareMergeWindow* window = mergeWindow_;
  mergeWindow_ = nullptr;
  window->Close();
  window->Release();
}

void tModelCompare::SetMergeWindow(tCompareMergeWindow* window) {
  // The new window is referenced before the old one is released; if both are the same object, its
  // count cannot drop to zero in between. Null just drops the present window without closing it.
  if (window != nullptr) window->AddRef();
  tCompareMergeWindow* old = mergeWindow_;
  mergeWindow_ = window;
  if (old != nullptr) old->Release();
}

pModelCompareObject_tCollect* tModelCompare::WorkList(int32_t position) const {
  // Positions start at 1 while the array starts at 0: position 1 gives workLists_[0], position 7
  // gives workLists_[6], and 0 or 8 gives null.
  return position >= 1 && position <= kWorkListCount ? workLists_[position - 1] : nullptr;
}

// Both records come from the current model's program-wide DDDBMS table. An unknown system has no
// record: every gate that needs it stays closed.
void tModelCompare::ComputeGates() {
  tDbmsesDescr* systems = current_->GetDbmsesDescr();
  tRef<tDbmsDescr> currentDbms(dbms_record(systems, current_));
  tRef<tDbmsDescr> comparedDbms(dbms_record(systems, compared_));
  tDbmsDescr* cur = currentDbms.Get();
  tDbmsDescr* cmp = comparedDbms.Get();

  gates_.storage = both_true(cur, cmp, "S_STORAGE");
  gates_.tableSpace = both_true(cur, cmp, "S_TABLESPA");
  gates_.rule = both_true(cur, cmp, "S_RULE");
  gates_.procedure = both_true(cur, cmp, "S_PROCEDUR");
  gates_.trigger = both_true(cur, cmp, "S_TRIGGER");
  gates_.alternateKey = both_true(cur, cmp, "S_AK");
  gates_.checkConstraint = both_true(cur, cmp, "M_CHECK");
  gates_.sequence = both_true(cur, cmp, "S_SEQUENCE");
  // Asked of the records through a method rather than a column letter, hence the explicit null
  // tests that both_true makes for the other gates.
  gates_.multipleTriggers =
      cur != nullptr && cmp != nullptr && cur->SupportsMultiTriggers() && cmp->SupportsMultiTriggers();
  gates_.currentObjectTypes = first_letter(cur, "S_TYPE_OBJ") == 'T';
  gates_.comparedObjectTypes = first_letter(cmp, "S_TYPE_OBJ") == 'T';
  gates_.userType = gates_.currentObjectTypes && gates_.comparedObjectTypes;
  if (cur != nullptr && cmp != nullptr) {
    // A blank counts as F, so a system with an empty column matches one that says F. The test is
    // for equality, not for T: two systems that both say F open this gate.
    const auto events = [](tDbmsDescr* dbms) {
      const char letter = first_letter(dbms, "BA_TRIG");
      return letter == ' ' ? 'F' : letter;
    };
    gates_.triggerEvents = events(cur) == events(cmp);
  }
  gates_.domain = true;

  tGlobalsDescr* currentGlobals = current_->GetGlobalsDescr();
  tGlobalsDescr* comparedGlobals = compared_->GetGlobalsDescr();
  // A model without a globals record counts as neither Visual FoxPro nor SQL.
  const bool currentVfp = currentGlobals != nullptr && currentGlobals->IsVfp();
  const bool comparedVfp = comparedGlobals != nullptr && comparedGlobals->IsVfp();
  gates_.sql = currentGlobals != nullptr && comparedGlobals != nullptr && currentGlobals->IsSqlModel() &&
               comparedGlobals->IsSqlModel();
  gates_.vfp = currentVfp && comparedVfp;
  const bool vfpViews = host_ != nullptr && host_->VfpViews();
  // A mixed pair never opens this gate: with one Visual FoxPro model and one other, both halves
  // are false whatever the host's setting.
  gates_.container = (vfpViews && !currentVfp && !comparedVfp) || (currentVfp && comparedVfp);
}

void tModelCompare::TakeSelection(const tCompareSelection& selection) {
  // Identifiers are added to those of earlier selections; the list keeps each one once.
  for (const int32_t id : selection.entityIds) entityList_->Push(id);
  storedChoice_ = selection.checkObjectsNotFound;
  kinds_.containers = selection.dbcs;
  // One choice in the selection drives two kinds, each behind its own gate, so storages can be
  // compared while table spaces are not. Rules and user types below share a choice in the same
  // way.
  kinds_.storages = selection.storage && gates_.storage;
  kinds_.tableSpaces = selection.storage && gates_.tableSpace;
  kinds_.sequences = selection.sequences;
  kinds_.rules = selection.rulesOrUserTypes && gates_.rule;
  kinds_.userTypes = selection.rulesOrUserTypes && gates_.userType;
  kinds_.defaults = selection.defaults;
  kinds_.domains = selection.domains;
  kinds_.procedures = selection.procedures;
  kinds_.views = selection.views;
  kinds_.connections = selection.connections;
  kinds_.modelAttributes = selection.modelAttributes;
}

void tModelCompare::DeriveOptions() {
  // The stored choice governs a different side in each mode. Against an archive it decides whether
  // objects found only in the current model are listed, and pairing goes by identifier; between
  // two open models it decides about objects found only in the compared one.
  if (archive_) {
    listCurrentOnly_ = storedChoice_;
    listComparedOnly_ = true;
    matchById_ = true;
  } else {
    listCurrentOnly_ = true;
    listComparedOnly_ = storedChoice_;
  }
}

void tModelCompare::StartProgress() {
  // Only the current model's objects are counted, because a step is made for each of those; a kind
  // that was not chosen adds nothing.
  int32_t total = entityList_->Count();
  if (kinds_.containers) total += count_of(current_->GetDbcsDescr());
  if (kinds_.connections) total += count_of(current_->GetConnectionsDescr());
  if (kinds_.storages) total += count_of(current_->GetStoragesDescr());
  if (kinds_.tableSpaces) total += count_of(current_->GetTableSpacesDescr());
  if (kinds_.sequences) total += count_of(current_->GetSequencesDescr());
  if (kinds_.domains) total += count_of(current_->GetDomainsDescr());
  if (kinds_.defaults) total += count_of(current_->GetDefaultsDescr());
  if (kinds_.rules) total += count_of(current_->GetRulesDescr());
  if (kinds_.userTypes) total += count_of(current_->GetDataObjectsTypeDescr());
  if (kinds_.procedures) total += count_of(current_->GetProceduresDescr());
  if (kinds_.views) total += count_of(current_->GetLogViewsDescr());
  // At least 1, since StepProgress divides by it even when nothing was counted.
  progressTotal_ = total > 0 ? total : 1;
  progressCount_ = 0;
  if (tDataModelAgent* agent = current_->GetAgent())
    agent->StartProgress(tResStr(tResID(kIdsComparingModels)));
}

void tModelCompare::StepProgress(const tStr& kindCaption, const tStr& name) {
  // Counted before the agent is looked up, so the position advances even when there is nobody to
  // show it.
  progressCount_ += 1;
  tDataModelAgent* agent = current_->GetAgent();
  if (agent == nullptr) return;
  tString text;
  format_res_string(text, kIdsComparingObject, kindCaption, name);
  // The count is a double, so the division keeps its fraction until the cast cuts it off: step 3
  // of 8 is 37.5 and shows as 37.
  agent->StepProgress(text, static_cast<int32_t>(progressCount_ * 100 / progressTotal_));
}

void tModelCompare::CompareModelAttributes() {
  tRef<tModelCompareObject> holder;
  // The holder stays empty until a first difference is found, so models with equal attributes add
  // no result.
  if (!CompareRecords(holder, current_->GetGlobalsDescr(), compared_->GetGlobalsDescr()) || !holder) return;
  holder->kind = compare_kind_caption(tCompareKind::ModelAttributes);
  holder->name = tString();
  holder->currentId = 0;
  holder->comparedId = 0;
  SetDefaultAction(holder.Get());
  results_->Add(holder.Get());
}

// One build compares the chosen kinds in a fixed order, each kind's results after the one
// before it, so the result list reads in the order the compare dialog and the merge expect:
//   model attributes, containers, storages, table spaces, sequences, defaults, rules,
//   domains, user types, connections, entities (always), procedures, views.
bool tModelCompare::Build(bool ask) {
  marks_.reset();  // a rebuild after a change of the meta dictionary reads it afresh
  // Emptied before the dialog, so a cancelled build leaves an empty list and not the previous
  // results.
  results_->RemoveAll();
  if (ask) {
    if (host_ == nullptr) return false;
    tCompareSelection selection;
    // Both early returns come before StartProgress, so no progress is left open without its
    // EndProgress.
    if (!host_->AskSelection(*this, current_, diagram_, selection)) return false;
    TakeSelection(selection);
  }
  if (host_ != nullptr) host_->RefreshActiveChild();
  // Must follow TakeSelection, which may have changed the stored choice, and precede the
  // comparisons that read the options.
  DeriveOptions();
  StartProgress();

  const tTmpStr name("NAME");
  if (kinds_.modelAttributes) CompareModelAttributes();
  if (kinds_.containers)
    CompareTable(current_->GetDbcsDescr(), compared_->GetDbcsDescr(), name,
                 compare_kind_caption(tCompareKind::VfpDbc), results_);
  if (kinds_.storages)
    CompareTable(current_->GetStoragesDescr(), compared_->GetStoragesDescr(), name,
                 compare_kind_caption(tCompareKind::Storage), results_);
  if (kinds_.tableSpaces)
    CompareTable(current_->GetTableSpacesDescr(), compared_->GetTableSpacesDescr(), name,
                 compare_kind_caption(tCompareKind::TableSpace), results_);
  if (kinds_.sequences)
    CompareTable(current_->GetSequencesDescr(), compared_->GetSequencesDescr(), name,
                 compare_kind_caption(tCompareKind::Sequence), results_);
  if (kinds_.defaults)
    CompareTable(current_->GetDefaultsDescr(), compared_->GetDefaultsDescr(), name,
                 compare_kind_caption(tCompareKind::Default), results_);
  if (kinds_.rules)
    CompareTable(current_->GetRulesDescr(), compared_->GetRulesDescr(), name,
                 compare_kind_caption(tCompareKind::Rule), results_);
  if (kinds_.domains) CompareDomains();
  if (kinds_.userTypes) CompareUserTypes();
  if (kinds_.connections) CompareConnections();
  // Runs without a kind test; the entity list alone decides what is compared.
  CompareEntities(entityList_);
  if (kinds_.procedures) CompareProcedures();
  if (kinds_.views) CompareViews();

  if (tDataModelAgent* agent = current_->GetAgent()) agent->EndProgress();
  return true;
}

void tModelCompare::SetDefaultAction(tModelCompareObject* object) {
  // The proposed action depends on the object's status and on whether the compared model is an
  // archive, so the status must be set before this call.
  object->action = compare_default_action(object->status, archive_);
}

void tModelCompare::NewObject(tRef<tModelCompareObject>& holder) {
  compare_new_object(holder);
}

void tModelCompare::NewEntity(tRef<tModelCompareEntity>& holder) {
  compare_new_entity(holder);
}

void tModelCompare::NewView(tRef<tModelCompareView>& holder) {
  compare_new_view(holder);
}

void tModelCompare::NewUserType(tRef<tModelCompareDot>& holder) {
  compare_new_user_type(holder);
}
