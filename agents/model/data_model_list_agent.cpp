#include "agents/model/data_model_list_agent.h"

#include <string>
#include <vector>

#include "agents/model/model_files.h"
#include "agents/model/model_list_shell.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/file.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/globals.h"
#include "model/meta_report.h"
#include "model/model_repair.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/file_search.h"
#include "platform/os/path.h"

namespace {

constexpr const char* kOpenMarker = "MODEL.OPN";
constexpr const char* kArchiveFolder = "__dalvo_archive";  // the model's archives (*.dva)
constexpr uint32_t kModelFilesNotFound = 30112;   // "Model files not found in Directory %s of Model %s"
constexpr uint32_t kOpenByAnotherUser = 32836;    // "... You can open a clone of it"
constexpr uint32_t kNotProperlyClosed = 35400;    // "Model %s was not properly closed ..."
constexpr uint32_t kModelUpgraded = 30104;        // "Model %s has been updated to match ..."
constexpr uint32_t kModelDeleted = 30103;         // "Model %s has been deleted"
constexpr uint32_t kArchivesNotCopied = 38604;    // "The archives of Model %s could not all be copied ..."
constexpr uint32_t kModelFolderLeft = 38603;      // "... its Directory %s could not be removed ..."
constexpr uint32_t kFailedToSave = 30201;         // "Failed to save Model '%s'. ..."
constexpr uint32_t kDeleteQuestion = 30236;       // "Delete Model '%s' ? ..."
constexpr uint32_t kCloseBeforeDelete = 30301;    // "Close the Model before attempting to delete it !"
constexpr uint32_t kDeleteHeldElsewhere = 30709;  // "Model '%s' is currently open by another user. ..."
constexpr uint32_t kNoIntegrityErrors = 35402;    // "No data dictionary integrity errors were found"
constexpr uint32_t kIntegrityErrors = 35406;      // "Data Dictionary Errors"
constexpr uint32_t kKeepRepairs = 38650;          // "Keep the repairs made to Model %s ? ..."

tModelAgentMaker& installed_maker() {
  static tModelAgentMaker maker;
  return maker;
}

bool ask_yes_no(uint32_t number, const tStr& argument) {
  tString text;
  format_res_string(text, number, argument);
  return show_message_box(nullptr, MB_YESNO, 1, MB_ICONQUESTION, tString("Dalvo"), "%s", text.Str()) == IDYES;
}

void show_text(uint32_t number, const tStr& argument, bool warning) {
  tString text;
  format_res_string(text, number, argument);
  if (warning)
    show_warning_box(text);
  else
    show_info_box(text);
}

// The lines of a repair run, gathered for the findings window.
class tFindingsText : public tMetaReport {
 public:
  void Line(const tStr& line) override { text_ += std::string(line.Str()) + "\n"; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

bool folder_holds_a_file(const std::string& folder) {
  std::vector<tDirEntry> entries;
  if (!find_entries(folder + "/*.*", entries)) return false;
  for (const tDirEntry& entry : entries) {
    if (!entry.isDir) return true;
  }
  return false;
}

// The settings that name a model's scripts; the submit script's name is read from a field that
// no settings table has, so that script is never deleted with the model.
constexpr const char* kDeletedScriptFields[] = {"SQL_S_FILE", "SQL_M_FILE", "sSQL_U_FILE", "SQL_R_FILE"};

// The script names of a model's settings and the program settings a new model takes them from.
struct tScriptSetting {
  const char* field;
  const char* key;
};
constexpr tScriptSetting kScriptSettings[] = {
    {"SQL_S_FILE", "sql_script_file"}, {"SQL_M_FILE", "sql_modify_file"}, {"SQL_R_FILE", "sql_rename_file"}};

bool delete_if_there(const std::string& path) {
  return !path_exists(path) || delete_file(path);
}

// Deletes the model's own files of a folder (never its lock and marker, nor a user's file); the
// browser layouts of the program folder are the program's and stay.
void delete_model_files(const std::string& folder, bool programFolder) {
  std::vector<tDirEntry> entries;
  if (!find_entries(folder + "/*.*", entries)) return;
  for (const tDirEntry& entry : entries) {
    const tModelFileKind kind = entry.isDir ? tModelFileKind::kNone : model_file_kind(entry.name);
    if (kind == tModelFileKind::kNone || kind == tModelFileKind::kLock) continue;
    if (kind == tModelFileKind::kLayout && programFolder) continue;
    delete_if_there(folder + "/" + entry.name);
  }
}

// The file name a script setting names, without any folder: the part after the last "\", "/" or
// ":"; empty for a name that would leave the folder ("." or "..").
std::string script_file_name(const tStr& setting) {
  std::string value = tString(tString(setting).Trim()).Str();
  const size_t cut = value.find_last_of("\\/:");
  if (cut != std::string::npos) value = value.substr(cut + 1);
  return value == "." || value == ".." ? std::string() : value;
}

// Whether two native folder paths name one folder (trailing separators aside).
bool same_folder(std::string a, std::string b) {
  while (a.size() > 1 && a.back() == '/') a.pop_back();
  while (b.size() > 1 && b.back() == '/') b.pop_back();
  return a == b;
}

}  // namespace

tTmpStr with_trailing_backslash(const tStr& folder) {
  tString text(folder);
  if (text.IsEmpty() || text.Str()[text.Length() - 1] != '\\') return text.Concat("\\");
  return tTmpStr(text);
}

tModelAgentMaker set_model_agent_maker(tModelAgentMaker maker) {
  tModelAgentMaker previous = installed_maker();
  installed_maker() = std::move(maker);
  return previous;
}

tErdAgent* tDataModelListAgent::OpenModel(const tStr& name) {
  if (!OpenCatalog()) return nullptr;
  if (tDataModelAgent* open = FindAgent(name)) {
    model_list_shell().ShowModelDiagrams(dynamic_cast<tErdAgent*>(open));
    return nullptr;
  }
  const tString folder = GetModelFolder(name);
  if (!path_exists(resolve_path(with_trailing_backslash(folder).Concat("DDGLB.DBF").Str()))) {
    tString text;
    format_res_string(text, kModelFilesNotFound, tString(native_path(folder.Str()).c_str()), name);
    show_warning_box(text);
    model_list_shell().RemoveRecentModel(name);  // a model that is gone is offered no more
    return nullptr;
  }
  tErdAgent* agent = OpenAgent(name, folder, true);
  if (agent == nullptr) {
    modelList_->Unlock(name);
    return nullptr;
  }
  tDataModel* model = agent->GetDataModel();
  tModelListShell& shell = model_list_shell();
  if (model != nullptr && model->IsChanged() && shell.HasNewMessages() && !agent->IsClone() &&
      ask_yes_no(kModelUpgraded, name))
    shell.ShowMessages();
  return agent;
}

tErdAgent* tDataModelListAgent::OpenAgent(const tStr& name, const tStr& folder, bool openFlag) {
  if (!modelList_ || !installed_maker()) return nullptr;
  int32_t mode = tDataModel::kOpenWritable;
  if (modelList_->Lock(name)) {
    CheckOpenMarker(name);
  } else if (ask_yes_no(kOpenByAnotherUser, name)) {
    mode = 1;
  } else {
    return nullptr;
  }
  if (!modelList_->IsKnown(name)) return nullptr;
  tRef<tErdAgent> agent(installed_maker()());
  agents_.Add(agent.Get());
  if (!agent->Open(name, folder, mode, openFlag)) {
    agents_.RemoveAt(agents_.IndexOf(agent.Get()));
    agent->Cleanup();
    return nullptr;
  }
  if (mode == tDataModel::kOpenWritable) WriteOpenMarker(name);
  // The model core's part of an open the user asked for: the name heads the recent models.
  model_list_shell().AddRecentModel(name);
  model_list_shell().OpenModelsChanged(*this);
  return agent.Get();
}

void tDataModelListAgent::CheckOpenMarker(const tStr& name) {
  // Runs before the agent joins the list, so the check finds the model not open here; it works
  // under the lock this copy has just taken. A repair a crash cut short is undone first.
  tModelRepair::PutBackInterrupted(GetModelFolder(name));
  if (HasOpenMarker(name) && ask_yes_no(kNotProperlyClosed, name)) CheckModelIntegrity(name, false);
}

tErdAgent* tDataModelListAgent::CreateModel(const tStr& name, char newModelAnswer, const tStr& dbms,
                                            const tStr& folder, bool openMain) {
  const std::string text = name.Str();
  if (text.empty() || text.find('.') != std::string::npos) return nullptr;
  if (folder_holds_a_file(resolve_path(folder.Str())) || !OpenCatalog() || !AddToCatalog(name, folder))
    return nullptr;
  modelList_->Lock(name);
  tErdAgent* agent = CreateAgent(name, folder, newModelAnswer == 'N', dbms, openMain);
  if (agent == nullptr) {
    modelList_->Unlock(name);
    modelList_->RemoveModel(name);
  }
  return agent;
}

tErdAgent* tDataModelListAgent::CreateAgent(const tStr& name, const tStr& folder, bool numberedKeys,
                                            const tStr& dbms, bool openMain) {
  if (!installed_maker()) return nullptr;
  tRef<tErdAgent> agent(installed_maker()());
  agents_.Add(agent.Get());
  if (!agent->Create(name, folder, numberedKeys, dbms, openMain)) {
    RemoveAgent(agent.Get());
    agent->Cleanup();
    return nullptr;
  }
  make_directory(resolve_path(folder.Str()));
  WriteOpenMarker(name);
  model_list_shell().AddRecentModel(name);
  model_list_shell().OpenModelsChanged(*this);
  return agent.Get();
}

bool tDataModelListAgent::IsFolderFree(const tStr& folder) {
  const tString slashed = with_trailing_backslash(folder);
  if (path_exists(resolve_path(slashed.Concat("DDGLB.DBF").Str()))) return false;
  if (tDataModelList::IsFolderLockedHere(folder)) return false;
  const tString lockName = slashed.Concat(tGlobals::kModelLockName);
  if (!path_exists(resolve_path(lockName.Str()))) return true;
  tFile lock(lockName);
  const bool free = lock.Open(tFile::kRead);  // held without sharing by the copy that has the model
  lock.Close();
  return free;
}

// Save under another name, in the order the steps must keep:
//   catalog row and lock of the new name    refused before anything is written
//   writable; the old lock released         a saved clone is a model of its own
//   the old folder's marker                 deleted only when this program wrote it
//   rename, new folder, sub-model list      the windows take the new title at once
//   forced save                             a failure leaves the model renamed, in the catalog
//   archives, script names, version step    the new model's own, after a good save only
//   marker, recent models, old model        the old one goes when it was never committed
bool tDataModelListAgent::SaveModelAs(tErdAgent* agent, const tStr& newName, const tStr& newFolder) {
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  if (model == nullptr || !modelList_) return false;
  // Mended: a name already catalogued or a folder in use by another model used to be taken over
  // and written; refused here before anything is written, also when no dialog checked them.
  if (modelList_->IsKnown(newName) || !IsFolderFree(newFolder)) return false;
  if (!AddToCatalog(newName, newFolder)) return false;
  // Mended: the old folder's marker was deleted also when the model was a clone, whose marker
  // belongs to the copy that holds the model and still has it open.
  const bool markerIsOurs = model->IsWritable();
  model->SetWritable(true);
  const tString oldName = model->GetName();
  const tString oldFolder = model->GetFolder();
  modelList_->Unlock(oldName);
  const bool discardOld =
      model->IsNew() &&
      !path_exists(resolve_path(with_trailing_backslash(oldFolder).Concat("DDGLB.DBF").Str()));
  if (markerIsOurs)
    delete_if_there(resolve_path(with_trailing_backslash(oldFolder).Concat(kOpenMarker).Str()));
  tViewsDescr* list = agent->GetViewsDescr();
  if (!agent->Rename(newName)) return false;
  if (model->GetDataDict() != nullptr) model->GetDataDict()->SetModelFolder(newFolder);
  if (list != nullptr) list->MoveToFolder(newFolder);
  model_list_shell().OpenModelsChanged(*this);
  if (!agent->SaveDiagrams(true)) return false;
  // Mended: archives that could not be copied were left behind without a word.
  if (!CopyArchives(oldFolder, newFolder)) {
    tString text;
    format_res_string(
        text, kArchivesNotCopied, newName,
        tString(native_path(with_trailing_backslash(newFolder).Concat(kArchiveFolder).Str()).c_str()),
        tString(native_path(with_trailing_backslash(oldFolder).Concat(kArchiveFolder).Str()).c_str()));
    show_warning_box(text);
  }
  for (const tScriptSetting& script : kScriptSettings)
    model->PutSetting(script.field,
                      model->ExpandPathMacros(model_list_shell().ReadProgramSetting(script.key)));
  model->StepVersion();
  WriteOpenMarker(newName);
  model_list_shell().AddRecentModel(newName);
  if (discardOld) DeleteModel(oldName);
  return true;
}

bool tDataModelListAgent::CopyArchives(const tStr& fromFolder, const tStr& toFolder) {
  const std::string from = resolve_path(with_trailing_backslash(fromFolder).Concat(kArchiveFolder).Str());
  std::vector<tDirEntry> archives;
  if (!find_entries(from + "/*.dva", archives)) return true;  // no archive folder: nothing to copy
  bool copied = true;
  const std::string to = resolve_path(with_trailing_backslash(toFolder).Concat(kArchiveFolder).Str());
  for (const tDirEntry& archive : archives) {
    if (archive.isDir) continue;
    if (!is_directory(to) && !make_directory(to)) return false;
    copied = copy_file(from + "/" + archive.name, to + "/" + archive.name, false) && copied;
  }
  return copied;
}

bool tDataModelListAgent::RemoveAgent(tDataModelAgent* agent) {
  const int32_t position = agent != nullptr ? agents_.IndexOf(agent) : 0;
  if (position == 0) return false;
  auto* erdAgent = dynamic_cast<tErdAgent*>(agent);
  tDataModel* model = erdAgent != nullptr ? erdAgent->GetDataModel() : nullptr;
  const bool neverCommitted = model != nullptr && model->IsNew();
  const bool writable = model != nullptr && model->IsWritable();
  const tString name = agent->GetModelName();
  agents_.RemoveAt(position);
  model_list_shell().OpenModelsChanged(*this);
  if (neverCommitted) {
    // Mended: the files written before a first save (the sub-model files of a copy) stayed, as
    // the folder holds no settings table yet, and blocked the next model there. The folder held
    // no file when the model was made, so the model files in it are this model's.
    if (modelList_) delete_model_files(resolve_path(tString(modelList_->GetModelFolder(name)).Str()), false);
    DeleteModel(name);  // releases the lock once the files are gone
    return true;
  }
  if (writable) DeleteOpenMarker(name);
  if (modelList_) modelList_->Unlock(name);
  return true;
}

// Delete a model, in this order:
//   catalog row                          the model is gone from the list first
//   scripts the settings name            only a file of that name in the model folder
//   dictionary tables, archives          data, memo and index files; the archive folder whole
//   diagram, log and check files         and browser layouts unless the folder is the program's
//   sub-model, check and marker files    then the lock, which was held until here
//   the folder                           only when nothing else is left in it
// Mended: the folder a catalog row names used to be emptied whatever it held; only a folder
// with the model's settings table is the model's own, and of any folder only the program's own
// files go.
bool tDataModelListAgent::DeleteModel(const tStr& name) {
  if (!modelList_) return false;
  const std::string folder = resolve_path(tString(modelList_->GetModelFolder(name)).Str());
  modelList_->RemoveModel(name);
  if (path_exists(resolve_path(folder + "/DDGLB.DBF"))) {
    DeleteScriptFiles(folder);
    tGlobals* globals = program_globals();
    const bool programFolder =
        globals != nullptr && same_folder(folder, resolve_path(globals->DataFolder().Str()));
    delete_model_files(folder, programFolder);
    remove_tree(folder + "/" + kArchiveFolder, false);
  }
  delete_if_there(resolve_path(folder + "/" + kOpenMarker));
  modelList_->Unlock(name);
  delete_if_there(resolve_path(folder + "/" + tGlobals::kModelLockName));
  const bool gone = !path_exists(folder) || remove_directory(folder);
  model_list_shell().RemoveRecentModel(name);
  return gone;
}

void tDataModelListAgent::DeleteScriptFiles(const std::string& folder) {
  std::vector<std::string> names;
  {
    tRef<tTableDescr> settings(new tTableDescr(tString((folder + "/DDGLB").c_str()), true, false));
    const int32_t first = settings->IsOpen() ? settings->First() : 0;
    tRef<tDescriptor> row(first > 0 ? settings->GetItem(first) : nullptr);
    for (const char* field : kDeletedScriptFields) {
      if (!row) break;  // a settings table that cannot be read names no scripts
      const int32_t number = settings->FieldNumber(field);
      tString value;
      if (number > 0 && row->GetField(value, number)) names.push_back(script_file_name(value));
    }
    settings->Close();
    last_error().Take();
  }
  for (const std::string& file : names) {
    if (!file.empty()) delete_if_there(resolve_path(folder + "/" + file));
  }
}

void tDataModelListAgent::WriteOpenMarker(const tStr& name) {
  if (!modelList_) return;
  const std::string path =
      resolve_path(with_trailing_backslash(modelList_->GetModelFolder(name)).Concat(kOpenMarker).Str());
  if (path_exists(path)) return;
  write_file_durably(path, "");
}

void tDataModelListAgent::DeleteOpenMarker(const tStr& name) {
  if (!modelList_) return;
  delete_if_there(
      resolve_path(with_trailing_backslash(modelList_->GetModelFolder(name)).Concat(kOpenMarker).Str()));
}

bool tDataModelListAgent::HasOpenMarker(const tStr& name) {
  return modelList_ &&
         path_exists(resolve_path(
             with_trailing_backslash(modelList_->GetModelFolder(name)).Concat(kOpenMarker).Str()));
}

tErdAgent* tDataModelListAgent::SelectAndOpenModel() {
  if (!OpenCatalog()) return nullptr;
  tString chosen;
  if (!model_list_shell().ChooseModel(tModelListShell::kOpenMode, chosen)) return nullptr;
  return OpenModel(chosen);
}

void tDataModelListAgent::SelectAndDeleteModel() {
  if (!OpenCatalog()) return;
  tString chosen;
  if (!model_list_shell().ChooseModel(tModelListShell::kDeleteMode, chosen)) return;
  if (FindAgent(chosen) != nullptr) {
    show_text(kCloseBeforeDelete, chosen, true);
    return;
  }
  const bool locked = modelList_->Lock(chosen);
  const bool mayDelete = locked || !path_exists(resolve_path(tString(GetModelFolder(chosen)).Str()));
  if (mayDelete) {
    tString text;
    format_res_string(text, kDeleteQuestion, chosen);
    if (show_message_box(nullptr, MB_OKCANCEL, 1, MB_ICONWARNING, tString("Dalvo"), "%s", text.Str()) ==
        IDOK) {
      const tString folder = GetModelFolder(chosen);
      // Mended: "has been deleted" was shown also when the folder stayed behind.
      if (DeleteModel(chosen)) {
        show_text(kModelDeleted, chosen, false);
      } else {
        tString left;
        format_res_string(left, kModelFolderLeft, chosen, tString(native_path(folder.Str()).c_str()));
        show_warning_box(left);
      }
    }
  } else {
    show_text(kDeleteHeldElsewhere, chosen, true);
  }
  modelList_->Unlock(chosen);
}

bool tDataModelListAgent::SaveActiveModelAs(tErdAgent* active) {
  if (!OpenCatalog()) return false;
  tString name, folder;
  if (!model_list_shell().AskSaveAs(name, folder) || active == nullptr) return true;
  if (SaveModelAs(active, name, folder)) return true;
  show_text(kFailedToSave, name, true);
  return false;
}

void tDataModelListAgent::CheckModelIntegrity(const tStr& name, bool lock) {
  if (tString(name).Trim().IsEmpty() || !modelList_) return;
  tFindingsText findings;
  tRef<tModelRepair> repair(new tModelRepair(name, GetModelFolder(name), &findings));
  if (!repair->Run(true, lock)) return;
  const std::string& text = findings.Text();
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    repair->Keep();
    show_info_box(tResStr(tResID(kNoIntegrityErrors)));
    return;
  }
  model_list_shell().ShowFindings(tResStr(tResID(kIntegrityErrors)), tString(text.c_str()));
  // The user has read what was mended: a repair not meant is put back from the copy of the run.
  if (!repair->FixedSomething() || ask_yes_no(kKeepRepairs, name))
    repair->Keep();
  else
    repair->Undo();
}
