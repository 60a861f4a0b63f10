// tModelAgent: the Visual FoxPro container builder's runs over the model's working folder (a
// container or free tables taken into the model, the check of the databases against the model
// and their update), the builder's error and log files, and the data-integrity check loop.
//
// Every run goes through tOutsideProgramRun: the builder gets its switch list as one argument and
// is started from where the program ships; a start that fails or an exit code other than 0 is
// reported, and the tables as they were before the run are offered back.

#include <string>
#include <vector>

#include "agents/dbc_sheet_seam.h"
#include "agents/model_agent.h"
#include "agents/outside_program_run.h"
#include "agents/outside_run_dialogs.h"
#include "agents/pick_dialog_seam.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/collect.h"
#include "foundation/file.h"
#include "foundation/file_search.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/file_dialog.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "model/dict_table.h"
#include "odbc/odbc_obj.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"
#include "views/log_view.h"
#include "views/update_views_sql.h"

namespace {

constexpr const char* kBuilder = "dbcbuild.exe";
constexpr const char* kFreeTableList = "F_T_LIST";
constexpr const char* kCheckErrorsFile = "DV_CHECK.ERR";
constexpr const char* kBuilderLogFile = "VULPORA.LOG";
constexpr const char* kDiscrepancyTable = "PDISCREP";
// The import target of the free tables, and the marker that makes a FREE or DBC run an import
// of the rows marked for it.
constexpr const char* kFreeTablesTarget = "*";
constexpr const char* kImportMarker = " /FORSYNC ";
// A file of the builder this size or smaller holds no message.
constexpr int64_t kEmptyFileSize = 3;

void disconnect_all() {
  tMainView* view = main_view();
  if (tOdbcObj* odbc = view != nullptr ? view->GetOdbcObj() : nullptr) odbc->DisconnectAll();
}

void redraw_active_window() {
  if (tMainView* view = main_view()) view->RedrawActiveChild();
}

tWindow* main_window() {
  tMainView* view = main_view();
  return view != nullptr ? view->AsView() : nullptr;
}

// The size of a file of the working folder, -1 when it cannot be opened.
int64_t file_size(const tStr& path) {
  tFile file(path);
  if (!file.Open(tFile::kRead | tFile::kShareRead | tFile::kShareWrite)) return -1;
  const int64_t size = file.GetSize();
  file.Close();
  return size;
}

// The record count of a dictionary table through a second descriptor on the open table; below 1
// counts as 0.
int32_t table_count(tDataModel* model, int32_t index) {
  tDictTable* table = model->GetDataDict()->GetTable(index);
  if (table == nullptr) return 0;
  tRef<tTableDescr> rows(new tTableDescr(table->GetDescr()));
  const int32_t count = rows->Count();
  return count < 1 ? 0 : count;
}

// Calls visit with the IDENTIFIER, the number field's value and the name field's text of every
// record of the table after the first `after` (every live record when after is -1).
template <class Visit>
void walk_records(tDataModel* model, int32_t index, int32_t after, const char* numberField,
                  const char* nameField, Visit visit) {
  tDictTable* table = model->GetDataDict()->GetTable(index);
  if (table == nullptr) return;
  tRef<tTableDescr> rows(new tTableDescr(table->GetDescr()));
  rows->SelectTag("");
  const int32_t idField = rows->FieldNumber("IDENTIFIER");
  const int32_t numberHandle = numberField != nullptr ? rows->FieldNumber(numberField) : -1;
  const int32_t nameHandle = nameField != nullptr ? rows->FieldNumber(nameField) : -1;
  std::vector<int32_t> records;
  if (after < 0) {
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1))
      records.push_back(record);
  } else {
    for (int32_t record = after + 1, count = rows->Count(); record <= count; ++record)
      records.push_back(record);
  }
  for (const int32_t record : records) {
    tRef<tDescriptor> row(new tRecordDescr(rows.Get(), record));
    int32_t identifier = 0;
    int32_t number = 0;
    tString name;
    row->GetFieldLong(identifier, idField);
    if (numberHandle > 0) row->GetFieldLong(number, numberHandle);
    if (nameHandle > 0) row->GetField(name, nameHandle);
    visit(identifier, number, tString(name.Trim()));
  }
}

}  // namespace

// ---- Shared by the runs that bring new objects in (the builder's, the Jet program's) ----

void tModelAgent::NoteOutsideRunStart(int32_t& entityCount, int32_t& viewCount) {
  entityCount = table_count(model_, kDdEnt);
  viewCount = table_count(model_, kDdVew);
  walk_records(model_, kDdEnt, -1, nullptr, nullptr,
               [this](int32_t id, int32_t, const tString&) { OnEntityChanged(id); });
  walk_records(model_, kDdVew, -1, nullptr, nullptr,
               [this](int32_t id, int32_t, const tString&) { OnViewChanged(id); });
}

void tModelAgent::TakeOutsideRunObjects(tErd* diagram, int32_t entityCount, int32_t viewCount, bool purge) {
  tNumList numbers(false);
  tNumList kinds(false);
  walk_records(model_, kDdEnt, entityCount, nullptr, "NAME", [&](int32_t id, int32_t, const tString& name) {
    numbers.Push(id);
    kinds.Push(kErdEntity);
    OnEntityAdded(id, name);
  });
  walk_records(model_, kDdVew, viewCount, "I_ENTITY", "V_NAME",
               [&](int32_t id, int32_t entityId, const tString& name) {
                 numbers.Push(id);
                 kinds.Push(kErdLogicalView);
                 OnViewAdded(id, entityId, name);
               });
  if (numbers.Count() > 0 && diagram != nullptr) PlaceObjects(diagram, &numbers, &kinds, false, true);
  if (purge) model_->PurgeDeleted("", false);
  if (tEntityIndexesDescr* indexes = model_->GetIndexesDescr()) indexes->RepairBrokenIndexes();
  if (auto* relations = static_cast<tRelationsDescr*>(model_->GetRelationsDescr()))
    relations->QueueKeyIndexes();
  model_->LoadPathGraph();
  if (diagram != nullptr) {
    CompleteRelations(diagram);
    diagram->InvalidateArea(diagram->GetExtent());
  }
  ApplyChanges();
  if (diagram != nullptr) diagram->Refresh(true);
}

void tModelAgent::RunBringingObjectsIn(tErd* diagram, const tOutsideCommand& command, bool purge) {
  tOutsideProgramRun run(model_, command);
  if (run.Prepare()) {
    int32_t entityCount = 0;
    int32_t viewCount = 0;
    NoteOutsideRunStart(entityCount, viewCount);
    if (tOutsideProgramRun::HoldsProgramWork(run.Run(true)))
      TakeOutsideRunObjects(diagram, entityCount, viewCount, purge);
  }
  FinishOutsideRun(diagram);
}

void tModelAgent::FinishOutsideRun(tErd* diagram) {
  clear_db_error();
  if (diagram == nullptr) return;
  if (tErdView* window = diagram->GetView()) window->FocusNavigator();
}

// ---- The builder's command lines ----

tOutsideCommand tModelAgent::DbcBuilderCommand(const char* modeSwitch, const tStr* container) {
  const std::string work = tString(GetWorkFolder()).Str();
  const std::string programFolder = tString(outside_program_folder()).Str();
  const std::string name = model_->GetName().Str();
  tMainView* view = main_view();
  std::string codePage = view != nullptr ? std::string(view->GetCodepage().Str()) : std::string();
  if (codePage.empty()) codePage = "0";
  tOutsideCommand command;
  command.program = kBuilder;
  command.values = {work, programFolder, name, codePage};
  std::string switches =
      std::string(modeSwitch) + work + " /XL=" + programFolder + " /MN=" + name + " /TDIR=" + work;
  if (container != nullptr) {
    switches += std::string("  /CDBC=") + container->Str();
    command.values.emplace_back(container->Str());
  }
  switches += " /CP=" + codePage;
  command.arguments.push_back(switches);
  return command;
}

void tModelAgent::BuildDbc(tErd* diagram, const tStr& containerFile) {
  RunDbcBuilder(diagram, DbcBuilderCommand("/M=DBC /ML=", &containerFile));
}

void tModelAgent::BuildFreeTables(tErd* diagram, const tStr& folder, bool askFolder) {
  disconnect_all();
  tString where(folder);
  if (askFolder) {
    tFileDialog dialog(main_window(), tResStr(IDS_SELECT_FREE_TABLES_FOLDER), where);
    dialog.ChooseFolder();
    if (dialog.GetFileName().IsEmpty()) return;
    where = dialog.GetFileName();
  }
  if (!where.IsEmpty() && is_path_separator(where.Str()[where.Length() - 1]))
    where = where.Left(where.Length() - 1);

  tStringList names;
  tWildCard search(tString(where).Concat("\\*.DBF"), 0);
  for (tString match = search.First(); !match.IsEmpty(); match = search.Next()) {
    const tString name = tFileName(match).GetName();
    names.InsertAfter(name, names.FindSortedPos(name, true));
  }
  if (names.Count() == 0) {
    if (tMainView* view = main_view()) view->ShowWarning(tResStr(IDS_NO_TABLES_IN_FOLDER));
    return;
  }

  std::vector<std::string> offered;
  tStringIter each(&names);
  while (tStringX* name = each.Next()) offered.emplace_back(name->Str());
  std::vector<std::string> chosen;
  tTablePickList* pick = outside_run_dialogs().tablePick;
  if (pick == nullptr || !pick->Run(model_, offered, "", chosen)) return;

  const tString list = tString(model_->GetWorkFolder()).WithBackslash().Concat(kFreeTableList);
  tFile(tString(list).Concat(".DBF")).Delete();
  tFile(tString(list).Concat(".FPT")).Delete();
  clear_db_error();
  {
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    fields->AddField("NAME", 'M', 10, 0);
    fields->AddField("LOCATION", 'M', 10, 0);
    tRef<tTableDescr> table(new tTableDescr(list, fields.Get(), nullptr));
    bool written = table->IsOpen();
    const int32_t nameField = table->FieldNumber("NAME");
    const int32_t locationField = table->FieldNumber("LOCATION");
    for (const std::string& name : chosen) {
      if (!written) break;
      const int32_t record = table->Append();
      tRef<tDescriptor> row(record > 0 ? new tRecordDescr(table.Get(), record) : nullptr);
      written = row && row->PutField(name.c_str(), nameField) && row->PutField(where, locationField) &&
                row->Flush();
    }
    if (!table->Close()) written = false;
    if (!written) {
      // The builder would take a list of fewer tables than were chosen for the whole choice.
      tString text;
      if (tMainView* view = main_view())
        view->ShowWarning(
            format_res_string(text, IDS_FREE_TABLE_LIST_FAILED, native_path(list.Str()).c_str()));
      clear_db_error();
      return;
    }
  }
  redraw_active_window();
  RunDbcBuilder(diagram, DbcBuilderCommand("/M=FREE /ML=", nullptr));
}

void tModelAgent::RunDbcBuilder(tErd* diagram, const tOutsideCommand& command) {
  disconnect_all();
  clear_db_error();
  RunBringingObjectsIn(diagram, command, true);
}

tOutsideCommand tModelAgent::DbcImportCommand(const tStr& target) {
  const bool freeTables = tString(target) == tStr(kFreeTablesTarget);
  tOutsideCommand command =
      freeTables ? DbcBuilderCommand("/M=FREE /ML=", nullptr) : DbcBuilderCommand("/M=DBC /ML=", &target);
  command.arguments.back() += kImportMarker;
  return command;
}

tOutsideOutcome tModelAgent::ImportForSync(tErd* diagram, const std::vector<tString>& targets) {
  clear_db_error();
  int32_t entityCount = 0;
  int32_t viewCount = 0;
  NoteOutsideRunStart(entityCount, viewCount);
  tOutsideOutcome outcome = tOutsideOutcome::kDone;
  for (const tString& target : targets) {
    redraw_active_window();
    tOutsideProgramRun run(model_, DbcImportCommand(target));
    // The builder may have written any table; the pre-run flags would leave its changes unsaved.
    outcome = run.Run(true);
    if (tOutsideProgramRun::HoldsProgramWork(outcome)) model_->PurgeDeleted(GetWorkFolder(), false);
    if (outcome != tOutsideOutcome::kDone) break;
  }
  // The entities and views reported changed before the runs are redrawn whatever the runs did.
  TakeOutsideRunObjects(diagram, entityCount, viewCount, false);
  clear_db_error();
  return outcome;
}

// ---- Checks of the databases against the model ----

tTmpStr tModelAgent::GetVfpLogName() {
  return tString(GetWorkFolder()).WithBackslash().Concat(kBuilderLogFile);
}

void tModelAgent::ShowCheckErrors() {
  const tString errors = tString(GetWorkFolder()).WithBackslash().Concat(kCheckErrorsFile);
  if (file_size(errors) > kEmptyFileSize) model_->EditFile(errors, main_window(), false, nullptr);
}

bool tModelAgent::ShowVfpLog(bool ask) {
  const tString log = GetVfpLogName();
  tMainView* view = main_view();
  if (file_size(log) <= kEmptyFileSize) {
    if (!ask && view != nullptr) view->ShowInfo(tResStr(IDS_NO_SYNC_ERROR));
    return false;
  }
  if (!ask || (view != nullptr && view->AskYesNo(tResStr(IDS_VIEW_SYNC_LOG), 1)))
    model_->EditFile(log, main_window(), false, nullptr);
  return true;
}

tModelAgent::tDiscrepancies tModelAgent::ReadDiscrepancies() {
  const tString base = tString(GetWorkFolder()).WithBackslash().Concat(kDiscrepancyTable);
  tRef<tTableDescr> table(new tTableDescr(base, true, true));
  if (!table->IsOpen()) {
    clear_db_error();
    return tDiscrepancies::kUnreadable;
  }
  const int32_t typeField = table->FieldNumber("D_TYPE");
  if (typeField < 1) {
    table->Close();
    clear_db_error();
    return tDiscrepancies::kUnreadable;
  }
  const tString same = tResStr(IDS_SAME_IN_DB);
  tDiscrepancies found = tDiscrepancies::kNone;
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
    tRef<tDescriptor> row(table->GetItem(record));
    tString type;
    if (!row || !row->GetField(type, typeField)) {
      found = tDiscrepancies::kUnreadable;
      break;
    }
    if (!(tString(type.Trim()) == same)) {
      found = tDiscrepancies::kFound;
      break;
    }
  }
  table->Close();
  clear_db_error();
  return found;
}

void tModelAgent::SyncVfpDatabases(tErd* diagram) {
  tDbcSyncDialogs* dialogs = outside_run_dialogs().dbcSync;
  if (dialogs == nullptr || !dialogs->SelectObjects(model_, diagram)) return;
  disconnect_all();
  const tOutsideCommand check = DbcBuilderCommand("/M=CHECK /ML=", nullptr);
  const tOutsideCommand update = DbcBuilderCommand("/M=UPDATE /ML=", nullptr);
  tFile(GetVfpLogName()).Delete();
  tMainView* view = main_view();

  for (;;) {
    redraw_active_window();
    tOutsideProgramRun checkRun(model_, check);
    const tOutsideOutcome checked = checkRun.Run(false);
    if (!tOutsideProgramRun::HoldsProgramWork(checked)) break;
    const tDiscrepancies found = ReadDiscrepancies();
    ShowCheckErrors();
    if (found == tDiscrepancies::kUnreadable) {
      // Unread findings are no proof that model and databases agree.
      if (view != nullptr) view->ShowWarning(tResStr(IDS_DISCREPANCIES_UNREADABLE));
      break;
    }
    if (found == tDiscrepancies::kNone) {
      if (view != nullptr) view->ShowInfo(tResStr(IDS_NO_DISCREPANCIES));
      break;
    }
    const int32_t answer = dialogs->Synchronize(model_, diagram, checkRun.ClosedFlags());
    if (answer == tDbcSyncDialogs::kClosed) break;
    if (answer == tDbcSyncDialogs::kCheckAgain) continue;

    redraw_active_window();
    tOutsideProgramRun updateRun(model_, update);
    const tOutsideOutcome updated = updateRun.Run(true);
    if (updated == tOutsideOutcome::kRefused) break;
    // A failed update was reported by the run; "successfully updated" belongs to one that ended well.
    if (tOutsideProgramRun::Started(updated) && !ShowVfpLog(true) && updated == tOutsideOutcome::kDone &&
        view != nullptr)
      view->ShowInfo(tResStr(IDS_DATABASES_UPDATED));
  }
  if (diagram != nullptr) diagram->Refresh(true);
}

// ---- The containers' sheet ----

int32_t tModelAgent::EditDatabaseContainers(tErd* diagram, bool skipLocationCheck) {
  tDbcSheet* sheet = dbc_sheet();
  if (model_ == nullptr || sheet == nullptr) return 0;
  CloseBrowsers();
  const int32_t result = sheet->Run(model_, diagram, skipLocationCheck);
  if (diagram != nullptr)
    if (tErdView* window = diagram->GetView()) window->SetFocus();
  return result;
}

// ---- The views of a container ----

void tModelAgent::BuildVfpViews(tErd* /*diagram*/) {
  tMainView* view = main_view();
  tRef<tDbcsDescr> containers(new tDbcsDescr(model_));
  int32_t record = containers->First();
  if (record < 1) {
    record = containers->Append();
    if (record < 1) return;
    tRef<tDescriptor> made(containers->GetItem(record));
    const tString identifier(static_cast<long>(object_long(made.Get(), "IDENTIFIER")));
    model_->PutSetting("I_VIEWSDBC", identifier);
    model_->PutSetting("I_DBCDEF", identifier);
    made->PutField("L", made->FindText("CHECK_VFP"));
    made->Flush();
  }
  tRef<tDbcDescr> container(static_cast<tDbcDescr*>(containers->GetItem(record)));
  if (!container) return;
  tFile(GetVfpLogName()).Delete();
  tString start = container->GetLocationDb();
  if (!start.IsEmpty()) start.AddBackslash();

  tFileDialog dialog(main_window(), tResStr(IDS_BROWSE), start);
  dialog.SetFileName(tString(container->GetName().Trim()).Concat(".DBC"));
  dialog.SetFilter(tResStr(IDS_DBC_FILTER), 1);
  if (!dialog.ChooseOpenFile()) return;
  const tFileName chosen(dialog.GetFileName());
  const tString containerName = chosen.GetName();
  container->PutField(containerName, container->FindText("NAME"));
  container->PutField(chosen.GetPath(), container->FindText("LOCATIONDB"));
  container->Flush();

  tPickChoice choice;
  choice.caption = tResStr(IDS_SELECT_VIEWS_FOR_DBC).Str();
  choice.itemWord = tResStr(IDS_VIEWS_WORD).Str();
  {
    tRef<tTableDescr> views(new tTableDescr(model_->GetDataDict()->GetTable(kDdVew)->GetDescr()));
    views->SelectTag("DDLVWNAM");
    int32_t listed = 0;
    for (int32_t at = views->First(); at > 0; at = views->Skip(at, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(views.Get(), at));
      if (!object_flag(row.Get(), "REMOTE")) continue;
      tPickSide& side = object_flag(row.Get(), "CHECK_VFP") ? choice.selected : choice.available;
      side.labels.emplace_back(tString(object_text(row.Get(), "V_NAME")).Str());
      side.numbers.push_back(object_long(row.Get(), "IDENTIFIER"));
      side.kinds.push_back(kErdLogicalView);
      side.order.push_back(++listed);
    }
  }
  if (choice.selected.numbers.empty() && choice.available.numbers.empty()) {
    if (view != nullptr) view->ShowInfo(tResStr(IDS_NO_VIEWS_WITH_CONNECTIONS));
    return;
  }
  const bool picked = run_pick_dialog(choice);
  redraw_active_window();
  if (!picked) return;

  for (const int32_t viewId : choice.selected.numbers) {
    tRef<tDescriptor> row(model_->GetLogViewById(viewId));
    if (!row) continue;
    if (object_letter(row.Get(), "CHECK_VFP") != 'T') row->PutField("T", row->FindText("CHECK_VFP"));
    store_view_sql(model_, row.Get(), kViewSqlCreate, false);
    row->Flush();
  }
  for (const int32_t viewId : choice.available.numbers) {
    tRef<tDescriptor> row(model_->GetLogViewById(viewId));
    if (!row || object_letter(row.Get(), "CHECK_VFP") != 'T') continue;
    row->PutField("F", row->FindText("CHECK_VFP"));
    row->Flush();
  }
  container.Reset(nullptr);
  containers.Reset(nullptr);

  tOutsideProgramRun run(model_, DbcBuilderCommand("/M=VIEWS /ML=", &containerName));
  // "Successfully updated" only for a run that ended well; a failure was reported by the run.
  const tOutsideOutcome outcome = run.Run(false);
  if (tOutsideProgramRun::Started(outcome) && !ShowVfpLog(true) && outcome == tOutsideOutcome::kDone &&
      view != nullptr)
    view->ShowInfo(tResStr(IDS_DATABASES_UPDATED));
  clear_db_error();
}

// ---- The data-integrity check ----

void tModelAgent::CheckData() {
  tDataCheckDialogs* dialogs = outside_run_dialogs().dataCheck;
  if (dialogs == nullptr) return;
  if (dialogs->Options(model_) == tDataCheckDialogs::kCheck) {
    for (;;) {
      if (dialogs->RunCheck(model_) && dialogs->Results(model_) != tDataCheckDialogs::kCheck) break;
      if (dialogs->Options(model_) != tDataCheckDialogs::kCheck) break;
    }
  }
  dialogs->Release();
}
