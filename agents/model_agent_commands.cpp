// The model commands of the agent: the ODBC connection of the model, the synchronisation entry,
// Copy Model As (to a new folder, within one system or for another), the relationship lines of
// one box hidden and shown, the data copy between two sources, and the create/drop and set-names
// dialogs. Each runs its dialog through the commands' seams (model_command_dialogs.h) and keeps
// the model's settings and files in step.
//
// Passwords: the connection dialog asks one at connect time and hands it to the connect call
// only; no command here writes a password into a model, and a copy leaves P_PASSWORD empty.

#include <algorithm>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model_agent.h"
#include "agents/model_command_dialogs.h"
#include "agents/model_copy_across.h"
#include "agents/pick_dialog_seam.h"
#include "agents/wait_cursor.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/sub_model.h"
#include "foundation/file_name.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "model/globals.h"
#include "model/trig_template.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "odbc/paste/paste_model.h"
#include "platform/os/file_ops.h"
#include "platform/os/file_search.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kConnectCaption = 32407;      // "Connect to ODBC Source"
constexpr uint32_t kSqlKind = 37002;             // "SQL"
constexpr uint32_t kSaveBeforeCopy = 32437;      // "Save current Model before copy ?"
constexpr uint32_t kFolderNotEmpty = 30111;      // "A New Model Directory should not contain any files. ..."
constexpr uint32_t kHideDisplayCaption = 30791;  // "Hide / Display Relationships"
constexpr uint32_t kRelationshipsWord = 30792;   // "Relationships"
constexpr uint32_t kCopyingModel = 39800;        // "Copying model %s for %s"
// The folder beside the destination in which a copy into another system is built.
constexpr const char* kCopyAsideSuffix = "~COPY";

tDataModelListAgent* models_list_agent() {
  tGlobals* globals = program_globals();
  return models_list_agent_of(globals);
}

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

bool same_trimmed_upper(const tStr& a, const tStr& b) {
  return tString(trimmed(a)).Upper() == tString(trimmed(b)).Upper();
}

void warn_text(uint32_t number, const tStr& argument) {
  tString text;
  format_res_string(text, number, tString(native_path(argument.Str()).c_str()));
  show_warning_box(text);
}

bool folder_holds_a_file(const std::string& folder) {
  std::vector<tDirEntry> entries;
  if (!find_entries(folder + "/*.*", entries)) return false;
  return std::any_of(entries.begin(), entries.end(), [](const tDirEntry& entry) { return !entry.isDir; });
}

// The relationship keys a box's lines stand for, each once in the order met: a line to a
// sub-category symbol stands for the relationship lines at that symbol. With visit, each
// relationship line is also handed over.
void collect_box_relations(tErdVertex* box, tNumList& keys,
                           const std::function<void(tErdRelation*)>& visit = {}) {
  const auto take = [&](tErdRelation* line) {
    if (line->GetKey().GetKind() != tObjKey::kRelation) return;
    keys.Push(line->GetKeyValue());
    if (visit) visit(line);
  };
  box->ForEachLine([&](tErdRelation* line) {
    if (line->GetKey().GetKind() != tObjKey::kSubCategoryLine) {
      take(line);
      return;
    }
    auto* symbol =
        dynamic_cast<tErdVertex*>(line->GetSecondEnd() == box ? line->GetFirstEnd() : line->GetSecondEnd());
    if (symbol != nullptr) symbol->ForEachLine(take);
  });
}

}  // namespace

tModelCommandDialogs& model_command_dialogs() {
  static tModelCommandDialogs installed;
  return installed;
}

tOdbcObj* tModelAgent::GetOdbcObject() {
  tMainView* view = main_view();
  tOdbcObj* odbc = view != nullptr ? view->GetOdbcObj() : nullptr;
  return odbc != nullptr ? odbc : odbc_object();
}

// ---- The ODBC connection ----

bool tModelAgent::ConnectOdbc(bool dbmsOverride, const tStr& dbms) {
  tString source;
  return ConnectWithDialog(dbms.IsEmpty() ? tString() : tResStr(tResID(kSqlKind)), dbmsOverride, dbms,
                           source);
}

bool tModelAgent::ConnectWithDialog(const tStr& kind, bool dbmsOverride, const tStr& dbms, tString& source) {
  if (model_ == nullptr) return false;
  tOdbcHost* host = odbc_host();
  HWND parent = host != nullptr ? static_cast<HWND>(host->GetMainWindowHandle()) : nullptr;
  tOdbcConnectDialog dialog(parent, kind, tResStr(tResID(kConnectCaption)), model_, false, dbmsOverride, dbms,
                            tString(), tString(), tString());
  if (dialog.Execute() != IDOK) return false;
  tString dbmsText, user, password, systemDb;
  bool prompt = false, savePassword = false;
  if (!dialog.TakeResults(dbmsText, source, user, password, systemDb, prompt, savePassword, true))
    return false;
  tOdbcObj* odbc = GetOdbcObject();
  const tString connectDbms = dbms.IsEmpty() ? tString(model_->GetSetting("DBMS")) : dbmsText;
  const bool connected =
      odbc->Connect(source, true, prompt, user, password, tString(), connectDbms, model_) &&
      odbc->IsConnected(source);
  if (connected) {
    for (const char* key : {"DATABASE", "SERVER"}) {
      const tString value = trimmed(odbc->GetConnectParam(source, tString(key)));
      if (!value.IsEmpty() && !(value == trimmed(model_->GetSetting(key)))) model_->PutSetting(key, value);
    }
  } else if (!odbc->LastError.IsEmpty()) {
    if (tMainView* view = main_view()) view->ShowWarning(odbc->LastError);
  }
  return connected;
}

void tModelAgent::SynchronizeWithDatabase(tErd* diagram) {
  tString source;
  if (!ConnectWithDialog(tString(), false, tString(), source)) return;
  if (tMainView* view = main_view()) view->RefreshActiveChild();
  if (model_command_dialogs().synchronize)
    model_command_dialogs().synchronize(model_, GetOdbcObject(), source, diagram);
}

// ---- Copy Model As ----

void tModelAgent::CopyModelAs() {
  if (model_ == nullptr) return;
  tMainView* view = main_view();
  if (IsModified() && view != nullptr && view->AskYesNo(tResStr(tResID(kSaveBeforeCopy)), 1))
    SaveDiagrams(false);
  tModelCommandDialogs& dialogs = model_command_dialogs();
  tCopyModelChoice choice;
  if (!dialogs.copyModel || !dialogs.copyModel(model_, choice)) return;
  if (view != nullptr) {
    view->RefreshActiveChild();
    view->ClearMessages();
  }
  tString location = trimmed(choice.location);
  if (location.IsEmpty()) {
    tGlobals* globals = program_globals();
    location =
        with_trailing_backslash(globals != nullptr ? globals->DataFolder() : tString()).Concat(choice.name);
  }
  if (same_trimmed_upper(choice.dbms, model_->GetSetting("DBMS")))
    CopyModelWithinSystem(choice, location);
  else
    CopyModelAcrossSystems(choice, location);
}

namespace {

// Takes out what a failed copy wrote into its folder: the folder held no file before the copy,
// so every file in it is the copy's; the folder itself goes when the copy made it.
void remove_incomplete_copy(const std::string& folder, bool madeFolder) {
  std::vector<tDirEntry> entries;
  if (find_entries(folder + "/*.*", entries)) {
    for (const tDirEntry& entry : entries)
      if (!entry.isDir) delete_file(folder + "/" + entry.name);
  }
  if (madeFolder) remove_directory(folder);
}

// Names the parts a copy could not write to the user; the copy was removed.
void report_incomplete_copy(const tStr& name, const std::string& folder,
                            const std::vector<std::string>& failed) {
  std::string names;
  for (const std::string& part : failed) names += (names.empty() ? "" : "\n") + part;
  tString text;
  format_res_string(text, IDS_COPY_INCOMPLETE, trimmed(name), tString(native_path(folder).c_str()),
                    tString(names.c_str()));
  show_warning_box(text);
}

// The checks both copies make before they write: a valid name not in the catalog, a folder free
// of files and of another model; false after the warning.
bool check_copy_target(tDataModelListAgent* list, const tCopyModelChoice& choice, const tStr& location) {
  if (list == nullptr || !list->OpenCatalog()) return false;
  // Mended: the tables were copied before the name, the catalog and the folder were checked, so
  // a name in use or a folder with another model's files was overwritten. Checked first now.
  if (!is_valid_model_name(choice.name)) {
    show_warning_box(tResStr(tResID(IDS_MODEL_NAME_NOT_VALID)));
    return false;
  }
  if (list->FindCatalogRecord(choice.name) > 0) {
    warn_text(IDS_MODEL_EXISTS, trimmed(choice.name));
    return false;
  }
  if (folder_holds_a_file(resolve_path(location.Str())) || !list->IsFolderFree(location)) {
    warn_text(kFolderNotEmpty, location);
    return false;
  }
  return true;
}

// A complete copy in its folder goes into the catalog and opens; a copy that cannot be catalogued
// or opened is taken out again (madeFolder: the copy made the folder).
bool catalogue_copy(tDataModelListAgent* list, const tCopyModelChoice& choice, const tStr& location,
                    bool madeFolder, tErdAgent*& made) {
  const std::string copyFolder = resolve_path(location.Str());
  made = nullptr;
  if (!list->AddToCatalog(choice.name, location)) {
    remove_incomplete_copy(copyFolder, madeFolder);
    return false;
  }
  made = list->OpenModel(choice.name);
  if (made == nullptr) {
    // the open said why; the copy does not stay catalogued as if it were a model
    list->DeleteModel(choice.name);
    remove_incomplete_copy(copyFolder, madeFolder);
    return false;
  }
  return true;
}

}  // namespace

void tModelAgent::CopyModelAcrossSystems(const tCopyModelChoice& choice, const tStr& location) {
  tDataModelListAgent* list = models_list_agent();
  if (!check_copy_target(list, choice, location)) return;
  // Mended: the new model was catalogued first and filled in its own folder without a look at
  // the write results, so a copy killed half-way or out of room stayed listed and did not open.
  // It is built aside now, in a folder next to the destination, from there moved into place
  // once every write succeeded, and catalogued last, as the copy within one system does.
  const std::string target = resolve_path(location.Str());
  const std::string aside = target + kCopyAsideSuffix;
  const bool folderExisted = is_directory(target);
  remove_tree(aside, false);  // what a copy cut short left
  std::vector<std::string> failed;
  tModelCopyMap copied;
  {
    tWaitCursor wait;
    tRef<tModelAgent> builder(new tModelAgent);
    if (!make_directory(aside) ||
        !builder->Create(choice.name, tString(aside.c_str()), model_->IsNumBased(), choice.dbms, false)) {
      remove_tree(aside, false);
      return;  // the creation said why
    }
    tDataModel* copy = builder->GetModel();
    copy_integrity_default(copy, model_);
    // The dictionary objects go over through the paste between models: names fitted to the new
    // system, types mapped, and what cannot be translated only as far as the user ticked it.
    tModelCopyKinds kinds;
    kinds.checks = choice.checks;
    kinds.procedures = choice.procedures;
    kinds.views = choice.views;
    kinds.defaults = choice.defaults;
    kinds.triggers = choice.triggers;
    tString caption;
    format_res_string(caption, kCopyingModel, trimmed(choice.name), trimmed(choice.dbms));
    StartProgress(caption);
    copy_model_objects(copy, model_, kinds, copied,
                       [this](const tStr& text, int32_t percent) { StepProgress(text, percent); });
    EndProgress();
    mark_copy_source(copy, model_, &copied);
    if (!builder->CommitModel()) failed.emplace_back("DD*.DBF");
    copy->Close();
  }
  const tString asideFolder = with_trailing_backslash(tString(aside.c_str()));
  if (failed.empty() && !WriteSubModelFile(asideFolder)) failed.emplace_back("submodel.vws");
  if (tViewsDescr* subModels = GetViewsDescr();
      failed.empty() && subModels != nullptr &&
      !subModels->Save(true, tString(asideFolder).Concat("SUBMODEL.DSP")))
    failed.emplace_back("SUBMODEL.DSP");
  if (failed.empty() && !CopyDiagramFiles(GetWorkFolder(), asideFolder)) failed.emplace_back("*.erd, *.DPL");
  if (failed.empty()) {
    ForEachDiagram([&](tErd* diagram) {
      if (!diagram->SaveDisplay(asideFolder))
        failed.push_back("the display of " + std::string(diagram->GetName().Str()));
    });
  }
  // The copied displays name this model's objects: they are turned to the new model's.
  if (failed.empty() && !repoint_copied_diagrams(this, asideFolder, copied))
    failed.emplace_back("*.erd, *.DPL");
  if (failed.empty() && ((folderExisted && !remove_directory(target)) || !move_file(aside, target)))
    failed.push_back(native_path(target));
  if (!failed.empty()) {
    remove_tree(aside, false);
    report_incomplete_copy(choice.name, target, failed);
    return;
  }
  tErdAgent* made = nullptr;
  if (!catalogue_copy(list, choice, location, !folderExisted, made)) return;
  if (tMainView* view = main_view(); view != nullptr && view->HasNewMessages()) view->ShowMessages();
}

void tModelAgent::CopyModelWithinSystem(const tCopyModelChoice& choice, const tStr& location) {
  tDataModelListAgent* list = models_list_agent();
  if (!check_copy_target(list, choice, location)) return;
  const std::string target = resolve_path(location.Str());
  tErdAgent* made = nullptr;
  {
    tWaitCursor wait;
    const tString folder = with_trailing_backslash(location);
    const bool folderExisted = is_directory(target);
    if (!tFileName(folder).EnsureDir()) {
      warn_text(IDS_CANNOT_CREATE_DIR, folder);
      return;
    }
    const std::string copyFolder = resolve_path(location.Str());
    // Mended: a table that could not be copied (a full disk) was left out and the copy was
    // catalogued and opened as done. Every file the copy needs is checked; one missing makes
    // the copy incomplete: it is named to the user and removed.
    std::vector<std::string> failed;
    model_->ReleaseDescriptors();
    tDataDict* dict = model_->GetDataDict();
    tRef<tNumList> written(dict != nullptr ? dict->CloseTables() : nullptr);
    std::vector<tDirEntry> tables;
    find_entries(resolve_path(with_trailing_backslash(model_->GetFolder()).Concat("DD*.dbf").Str()), tables);
    for (const tDirEntry& entry : tables) {
      if (entry.isDir) continue;
      tRef<tTableDescr> table(new tTableDescr(
          with_trailing_backslash(model_->GetFolder()).Concat(entry.name.c_str()), true, true));
      if (!table->CopyFiles(folder, false)) failed.push_back(entry.name);
    }
    if (dict != nullptr && written) dict->ReopenTables(*written);
    if (!WriteSubModelFile(folder)) failed.emplace_back("submodel.vws");
    if (tViewsDescr* subModels = GetViewsDescr();
        subModels != nullptr && !subModels->Save(true, tString(folder).Concat("SUBMODEL.DSP")))
      failed.emplace_back("SUBMODEL.DSP");
    if (!CopyDiagramFiles(GetWorkFolder(), folder)) failed.emplace_back("*.erd, *.DPL");
    ForEachDiagram([&](tErd* diagram) {
      if (!diagram->SaveDisplay(folder))
        failed.push_back("the display of " + std::string(diagram->GetName().Str()));
    });
    if (!failed.empty()) {
      remove_incomplete_copy(copyFolder, !folderExisted);
      report_incomplete_copy(choice.name, copyFolder, failed);
      return;
    }
    if (!catalogue_copy(list, choice, location, !folderExisted, made)) return;
  }
  tDataModel* copy = made != nullptr ? made->GetDataModel() : nullptr;
  if (copy == nullptr) return;
  tWaitCursor wait;
  mark_copy_source(copy, model_, nullptr);
  made->SaveDiagrams(false);
}

// ---- Relationship lines of one box ----

void tModelAgent::HideDisplayRelations(tErd* diagram, tErdObj* box) {
  auto* vertex = dynamic_cast<tErdVertex*>(box);
  if (diagram == nullptr || vertex == nullptr || model_ == nullptr) return;
  tNumList keys(true);
  collect_box_relations(vertex, keys);
  struct tEntry {
    std::string label;
    int32_t key;
  };
  std::vector<tEntry> entries;
  const auto entityName = [this](int32_t id) {
    tRef<tDescriptor> record(model_->GetEntityById(id));
    auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
    return entity != nullptr ? std::string(trimmed(entity->GetName()).Str()) : std::string();
  };
  for (int32_t index = 0; index < keys.Count(); ++index) {
    const tObjKey key(keys.Get(index));
    tRef<tDescriptor> record(model_->GetRelationById(key.GetNumber()));
    auto* relation = dynamic_cast<tRelationDescr*>(record.Get());
    if (relation == nullptr) continue;
    entries.push_back({entityName(relation->GetParentId()) + "  " + trimmed(relation->GetTitle()).Str() +
                           " -> " + entityName(relation->GetChildId()),
                       static_cast<int32_t>(keys.Get(index))});
  }
  if (entries.empty()) return;
  std::stable_sort(entries.begin(), entries.end(), [](const tEntry& a, const tEntry& b) {
    return tString(a.label.c_str()).Upper().Compare(tString(b.label.c_str()).Upper()) < 0;
  });
  tPickChoice choice;
  choice.caption = tResStr(tResID(kHideDisplayCaption)).Str();
  choice.itemWord = tResStr(tResID(kRelationshipsWord)).Str();
  for (size_t position = 0; position < entries.size(); ++position) {
    tPickSide& side =
        diagram->IsRelationHidden(vertex, entries[position].key) ? choice.available : choice.selected;
    side.labels.push_back(entries[position].label);
    side.numbers.push_back(entries[position].key);
    side.kinds.push_back(tObjKey::kRelation);
    side.order.push_back(static_cast<int32_t>(position));
  }
  if (!run_pick_dialog(choice)) return;
  const auto shown = [&](int32_t key) {
    return std::find(choice.selected.numbers.begin(), choice.selected.numbers.end(), key) !=
           choice.selected.numbers.end();
  };
  tNumList seen(true);
  collect_box_relations(vertex, seen, [&](tErdRelation* line) {
    const bool wanted = shown(line->GetKeyValue());
    if (line->IsHidden() == wanted) diagram->SetRelationHidden(line, !wanted);
  });
  diagram->Update(true, false);
}

// ---- Copy Data ----

void tModelAgent::CopyData() {
  if (model_ == nullptr) return;
  tModelCommandDialogs& dialogs = model_command_dialogs();
  tCopyDataChoice choice;
  const bool accepted = dialogs.copyData && dialogs.copyData(model_, choice);
  tOdbcObj* odbc = GetOdbcObject();
  const tString own = trimmed(model_->GetSetting("CONNECT"));
  const bool ownOpen = !own.IsEmpty() && odbc->IsConnected(own);
  if (accepted) {
    if (tMainView* view = main_view()) view->RefreshActiveChild();
    model_->CreatePk = choice.pk;
    model_->CreateAk = choice.ak;
    model_->CreateIndexes = false;
    model_->CreateChecks = choice.check;
    if (dialogs.copyTableData) dialogs.copyTableData(model_, choice.from, choice.to, choice.fk);
    model_->CreatePk = model_->CreateAk = model_->CreateIndexes = model_->CreateChecks = true;
  }
  for (const tString& source : {trimmed(choice.from), trimmed(choice.to)}) {
    if (source.IsEmpty() || (ownOpen && same_trimmed_upper(source, own))) continue;
    if (odbc->IsConnected(source)) odbc->Disconnect(source, tString());
  }
}

// ---- Create / drop objects, set names ----

void tModelAgent::CreateDropObjects() {
  if (model_ == nullptr || !AutoCheckIntegrity(true)) return;
  tModelCommandDialogs& dialogs = model_command_dialogs();
  if (!dialogs.createDropObjects) return;
  const tString scriptFile = dialogs.createDropObjects(model_);
  if (!(scriptFile == model_->GetSetting("SQL_S_FILE"))) model_->PutSetting("SQL_S_FILE", scriptFile);
}

void tModelAgent::SetNames() {
  if (model_ != nullptr && model_command_dialogs().setNames) model_command_dialogs().setNames(model_);
}
