// tModelAgent: a model opened, created, saved and closed with its diagrams; the diagram files
// copied between the model folder and the working folder; the sub-model file that reopens the
// diagram windows; the disk-space check before a model is copied into the working folder.
//
// A save reaches the model folder in one order: tables (the commit), display files into the
// working folder, then the sub-model list with the display and member files into the model folder
// as one set (SaveDiagramFiles), then the sub-model file. A save stopped at any point leaves every
// diagram there whole, old or new.

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "agents/disk_space.h"
#include "agents/model/data_model_list_agent.h"
#include "agents/model_agent.h"
#include "agents/wait_cursor.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_window_maker.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/relation_support.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "gui/app_view.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "model/globals.h"
#include "model/model_commit.h"
#include "odbc/odbc_obj.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/file_search.h"
#include "platform/os/file_swap.h"
#include "platform/os/path.h"

namespace {

constexpr uint32_t kErrorClosingModel = 30102;  // "Error while closing Model '%s'."
constexpr uint32_t kNoDiskSpace = 30107;
constexpr uint32_t kLowDiskSpace = 30108;
constexpr uint32_t kFailedToOpen = 30205;
constexpr uint32_t kFailedToCreate = 30206;
constexpr uint32_t kMainDiagram = 32425;        // "--Main--"
constexpr uint32_t kSaveBeforeClosing = 38151;  // "Data Dictionary '%s' was modified ..."
constexpr uint32_t kDamagedDiagram = 38152;
constexpr uint32_t kDamagedMemberFile = 38153;
constexpr uint32_t kDamagedDisplayFile = 38154;
constexpr uint32_t kDamagedSubModelFile = 38174;
constexpr int32_t kMaxSubModelNumber = 1 << 30;  // the stored next sub-model number, bounded
constexpr int64_t kUnknownModelSize = 60000;

constexpr const char* kSubModelHeader = "Dalvo Sub Models";
constexpr const char* kSubModelVersion = "1.34";
constexpr const char* kSubModelVersions[] = {"1.00", "1.32", "1.33", "1.34"};

tString setting(const char* key) {
  return main_view() != nullptr ? main_view()->ReadIniString(tString(key), tString("")) : tString("");
}

tDataModelList* catalog() {
  tGlobals* globals = program_globals();
  tDataModelListAgent* list = models_list_agent_of(globals);
  return list != nullptr ? list->GetModelList() : nullptr;
}

// The sizes of every entry of the folder; -1 when it cannot be searched.
int64_t folder_size(const tStr& folder) {
  std::vector<tDirEntry> entries;
  if (folder.IsEmpty() || !find_entries(std::string(tString(folder).WithBackslash().Str()) + "*.*", entries))
    return -1;
  int64_t size = 0;
  for (const tDirEntry& entry : entries) {
    tFileStatus status;
    if (file_status(std::string(tString(folder).WithBackslash().Str()) + entry.name, status))
      size += static_cast<int64_t>(status.size);
  }
  return size;
}

// The names of the folder's files with the extension (compared without regard to case) and a
// name before it.
std::vector<std::string> files_with_extension(const tStr& folder, const char* extension) {
  std::vector<tDirEntry> entries;
  std::vector<std::string> names;
  if (!find_entries(std::string(tString(folder).WithBackslash().Str()) + "*" + extension, entries))
    return names;
  const size_t length = std::strlen(extension);
  for (const tDirEntry& entry : entries) {
    if (entry.isDir || entry.name.size() <= length) continue;
    if (!same_name_nocase(entry.name.substr(entry.name.size() - length), extension)) continue;
    names.push_back(entry.name);
  }
  return names;
}

std::string base_of(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// The last component of a native path.
std::string fs_name_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A display file ('.erd') whose name is no display id of the list, or a member file whose name
// is no internal name of it.
bool is_stale(tViewsDescr& list, const std::string& fileName, const char* extension) {
  const tString base(base_of(fileName).c_str());
  return extension[1] == 'e' ? list.IsDisplayIdFree(base) : list.IsInternalNameFree(base);
}

}  // namespace

void tModelAgent::Warn(uint32_t number, const tStr& argument) {
  tString text;
  format_res_string(text, number, argument);
  show_warning_box(text);
}

// ---- Folders and the sub-model list ----

tTmpStr tModelAgent::GetModelFolder() {
  return model_ != nullptr ? model_->GetFolder() : tTmpStr("");
}

tTmpStr tModelAgent::GetWorkFolder() {
  return model_ != nullptr ? model_->GetWorkFolder() : tTmpStr("");
}

tViewsDescr* tModelAgent::GetViewsDescr() {
  if (!subModels_ && model_ != nullptr && !model_->GetFolder().IsEmpty())
    subModels_.Reset(new tViewsDescr(GetModelFolder().WithBackslash().Concat("submodel.lst"), this));
  return subModels_.Get();
}

bool tModelAgent::IsModified() {
  if (modified_ || (model_ != nullptr && model_->IsChanged())) return true;
  for (int32_t index = 1; index <= diagrams_.Count(); ++index) {
    if (diagrams_.At(index)->IsModified()) return true;
  }
  return false;
}

bool tModelAgent::IsClone() {
  return model_ != nullptr && !model_->IsWritable();
}

void tModelAgent::SetLastDiagram(const tStr& name) {
  lastDiagram_ = tString(name);
}

// ---- Disk space ----

bool tModelAgent::CheckDiskSpace(const tStr& modelName) {
  if (main_view() != nullptr && main_view()->ReadIniBool(tString("no_check"), false)) return true;
  tString folder(setting("temp_directory").Trim());
  if (folder.IsEmpty()) folder = tString(setting("data_directory").Trim());
  if (folder.IsEmpty()) return true;
  const int64_t free = free_disk_space(native_path(folder.Str()));
  if (free < 0) return true;
  tDataModelList* list = catalog();
  int64_t size = list != nullptr ? folder_size(list->GetModelFolder(modelName)) : -1;
  if (size < 0) size = kUnknownModelSize;
  if (size > free) {
    show_message_box(nullptr, MB_OK, 1, MB_ICONHAND, tString("Dalvo"), "%s",
                     tResStr(tResID(kNoDiskSpace)).Str());
    return false;
  }
  if (free < size * 3 / 2) {
    return show_message_box(nullptr, MB_OKCANCEL, 1, MB_ICONEXCLAMATION, tString("Dalvo"), "%s",
                            tResStr(tResID(kLowDiskSpace)).Str()) == IDOK;
  }
  return true;
}

// ---- Open and create ----

void tModelAgent::ShowDiagramWindow(tErd* diagram) {
  if (diagram == nullptr) return;
  tErdView* window = make_erd_window(diagram, diagram->GetPlacement());
  if (window != nullptr && diagram->GetPlacement() != nullptr)
    window->ApplyViewInfo(*diagram->GetPlacement());
  diagram->SetModified(false);
}

void tModelAgent::ReportDamagedDiagram(const tStr& diagramName) {
  tViewsDescr* list = GetViewsDescr();
  const tString internalName = list != nullptr ? tString(list->GetInternalName(diagramName)) : tString();
  // The member file is the first the reader refuses; a sound one leaves the display file to blame.
  const tString memberPath = GetMemberFilePath(internalName);
  bool memberDamaged = false;
  tFile member(memberPath);
  if (member.Open(tFile::kRead | tFile::kShareRead)) {
    tString header, version;
    memberDamaged = !member.ReadString(header) || !(header == "Dalvo ERD") || !member.ReadString(version) ||
                    !(version == "1.33");
  }
  const tString displayId = list != nullptr ? tString(list->GetFirstDisplayId(diagramName)) : tString();
  const tString file = memberDamaged ? memberPath : GetDisplayFilePath(displayId);
  tString text;
  format_res_string(text, kDamagedDiagram, diagramName, tString(native_path(file.Str()).c_str()),
                    tResStr(tResID(memberDamaged ? kDamagedMemberFile : kDamagedDisplayFile)));
  message_line(text);
}

tErd* tModelAgent::OpenFirstReadableDiagram() {
  tViewsDescr* list = GetViewsDescr();
  if (list == nullptr) return nullptr;
  // Mended: one damaged first diagram used to empty the whole list, and the next save then
  // deleted every layout as stale. Each diagram that cannot be read keeps its entry and files.
  for (int32_t position = 1; position <= list->Count(); ++position) {
    const tString name = list->GetName(position);
    if (tErd* diagram = OpenDiagram(name, tString())) {
      ShowDiagramWindow(diagram);
      return diagram;
    }
    ReportDamagedDiagram(name);
  }
  return nullptr;
}

bool tModelAgent::Open(const tStr& name, const tStr& folder, int32_t mode, bool flag) {
  if (!CheckDiskSpace(name)) return false;
  bool opened =
      OpenModel(name, folder, mode, flag, true) && CopyDiagramFiles(GetModelFolder(), GetWorkFolder());
  if (opened) {
    if (ReadSubModelFile() || OpenFirstReadableDiagram() != nullptr) return true;
    tViewsDescr* list = GetViewsDescr();
    // Beside diagrams that could not be read, the new one takes a name of its own.
    const tString mainName = tResStr(tResID(kMainDiagram));
    tString newName = mainName;
    for (int32_t number = 2; list != nullptr && list->FindSubmodel(newName) >= 0; ++number)
      newName = mainName.Concat(" ").Concat(tString(std::to_string(number).c_str()));
    tErd* diagram = NewDiagram(newName);
    opened = diagram != nullptr;
    if (opened) {
      tRef<tNumList> numbers(new tNumList(false));
      tRef<tNumList> kinds(new tNumList(false));
      collect_field_longs(model_->GetEntitiesDescr(), "IDENTIFIER", *numbers, 0);
      for (int32_t index = 0; index < numbers->Count(); ++index) kinds->Push(kErdEntity);
      if (numbers->Count() > 0) {
        SetDiagramElements(diagram, numbers.Get(), kinds.Get(), nullptr, nullptr);
        CompleteRelations(diagram);
      }
      ShowDiagramWindow(diagram);
      ArrangeMainDiagramWindow(diagram, true, numbers->Count() > 0);
    }
  }
  if (!opened) Warn(kFailedToOpen, name);
  return opened;
}

bool tModelAgent::OpenChecked(const tStr& name, const tStr& folder) {
  return CheckDiskSpace(name) && OpenModel(name, folder, tDataModel::kOpenWritable, false, false);
}

bool tModelAgent::Create(const tStr& name, const tStr& folder, bool numberedKeys, const tStr& dbms,
                         bool openMainDiagram) {
  if (!CheckDiskSpace(name)) return false;
  if (CreateModel(name, folder, numberedKeys, dbms)) {
    if (!openMainDiagram) return true;
    if (tErd* diagram = NewDiagram(tResStr(tResID(kMainDiagram)))) {
      ShowDiagramWindow(diagram);
      tGlobals* globals = program_globals();
      tDataModelListAgent* models = models_list_agent_of(globals);
      ArrangeMainDiagramWindow(diagram, models == nullptr || models->Agents().Count() <= 1, false);
      return true;
    }
  }
  Warn(kFailedToCreate, name);
  return false;
}

// ---- Save ----

bool tModelAgent::CopyDiagramFiles(const tStr& fromFolder, const tStr& toFolder) {
  for (const char* extension : {".erd", ".dpl"}) {
    for (const std::string& fileName : files_with_extension(fromFolder, extension)) {
      const std::string from = std::string(tString(fromFolder).WithBackslash().Str()) + fileName;
      // An existing copy of another spelling is the one replaced.
      const std::string to = resolve_path(std::string(tString(toFolder).WithBackslash().Str()) + fileName);
      if (!copy_file_durably(from, to)) return false;
    }
  }
  return true;
}

bool tModelAgent::DeleteStaleDiagramFiles(const tStr& modelFolder) {
  tViewsDescr* list = GetViewsDescr();
  if (list == nullptr) return false;
  for (const char* extension : {".erd", ".dpl"}) {
    const bool display = extension[1] == 'e';
    for (const std::string& fileName : files_with_extension(modelFolder, extension)) {
      const tString base(base_of(fileName).c_str());
      const bool stale = display ? list->IsDisplayIdFree(base) : list->IsInternalNameFree(base);
      if (stale && !delete_file(std::string(tString(modelFolder).WithBackslash().Str()) + fileName))
        return false;
    }
  }
  return true;
}

// Mended: stale files were deleted, the list switched and the files then copied in one by one,
// so a save cut short left diagrams whose boxes, members and description came from different
// saves, or none. The files now reach the model folder as one set, on the model commit's swap:
//   1. every display and member file of the working folder that the list names is copied into
//      the commit's staging folder (files the list no longer names stay behind);
//   2. the list is written there as the new "submodel.dsp" when it changed or is forced;
//   3. the journal is written, naming each replacement, the removal of the model folder's stale
//      display and member files (and of the older "submodel.lst") and the staging folder's
//      clean-up: from then on the save counts as made;
//   4. the journal's steps are taken and the journal removed.
// A crash before 3 leaves the old set and a staging folder, which the next save or open drops; a
// crash after it leaves a journal that the next open of the model completes (recover_commit), so
// every diagram reopens whole, old or new.
bool tModelAgent::SaveDiagramFiles(bool force) {
  tViewsDescr* list = GetViewsDescr();
  if (list == nullptr) return false;
  const tString modelFolder = GetModelFolder();
  const tString work = GetWorkFolder();
  if (recover_commit(modelFolder) == tCommitRecovery::kFailed) return false;
  const tString staging = tString(begin_commit_staging(modelFolder));
  if (staging.IsEmpty()) return false;
  const std::string model = resolve_path(modelFolder.Str());
  const auto inModel = [&modelFolder](const std::string& fileName) {
    return resolve_path(std::string(tString(modelFolder).WithBackslash().Str()) + fileName);
  };
  const auto stagedFor = [&staging](const std::string& target) {
    return std::string(staging.Str()) + "/" + fs_name_of(target);
  };
  tFileSwapPlan plan;
  int32_t stagedCount = 0;
  bool staged = true;
  for (const char* extension : {".erd", ".dpl"}) {
    for (const std::string& fileName : files_with_extension(work, extension)) {
      if (!staged) break;
      if (is_stale(*list, fileName, extension)) continue;
      const std::string target = inModel(fileName);
      const std::string copy = stagedFor(target);
      staged = copy_file(std::string(tString(work).WithBackslash().Str()) + fileName, copy, true);
      if (staged) plan.Replace(copy, target);
      file_swap_fault_point(kFileSwapStaged, ++stagedCount);
    }
  }
  if (staged && (force || list->IsChanged())) {
    const std::string target = inModel("submodel.dsp");
    const std::string copy = stagedFor(target);
    staged = list->Save(true, tString(copy.c_str()));
    if (staged) {
      plan.Replace(copy, target);
      if (const std::string older = inModel("submodel.lst"); path_exists(older)) plan.Remove(older);
    }
    file_swap_fault_point(kFileSwapStaged, ++stagedCount);
  }
  if (!staged) {
    abandon_commit_staging(modelFolder);
    return false;
  }
  // Only the files of diagrams the list named and no longer names go: a file it never named (a
  // damaged list lost it) is kept, as the open said.
  for (const char* extension : {".erd", ".dpl"}) {
    for (const std::string& fileName : files_with_extension(modelFolder, extension)) {
      if (is_stale(*list, fileName, extension) && list->WasNamedAtLoad(tString(base_of(fileName).c_str())))
        plan.Remove(inModel(fileName));
    }
  }
  plan.CleanUp(std::string(staging.Str()));
  const tFileSwapResult result =
      swap_files((std::filesystem::path(model) / kCommitJournalName).string(), plan);
  if (result == tFileSwapResult::kNotStarted) abandon_commit_staging(modelFolder);
  if (result != tFileSwapResult::kDone) return false;
  // The list is read again from the file now in place; one that was not stored stays in memory.
  subModels_.Reset(nullptr);
  return true;
}

bool tModelAgent::SaveDiagrams(bool force) {
  tWaitCursor wait;
  CloseBrowsers();
  if (!CommitModel()) return false;
  const tString work = GetWorkFolder();
  for (int32_t index = 1; index <= diagrams_.Count(); ++index) {
    if (!diagrams_.At(index)->SaveDisplay(work)) return false;
  }
  if (!SaveDiagramFiles(force)) return false;
  modified_ = false;
  WriteSubModelFile(tString());
  return true;
}

// ---- The sub-model file ----

bool tModelAgent::ReadSubModelFile() {
  const tString folder = GetModelFolder().WithBackslash();
  tFile file(folder.Concat("submodel.vws"));
  if (!file.Open(tFile::kRead | tFile::kShareRead)) {
    file.SetName(folder.Concat(GetModelName()).Concat(".vws"));
    if (!file.Open(tFile::kRead | tFile::kShareRead)) return false;
  }
  // Mended: a file that was there but could not be read, and the diagrams it named that did not
  // open, were passed over without a word. Each is now a line in the messages window.
  const auto damaged = [&file](bool result) {
    tString text;
    format_res_string(text, kDamagedSubModelFile, tString(native_path(file.Name().Str()).c_str()));
    message_line(text);
    return result;
  };
  tString header, version;
  int32_t count = 0;
  if (!file.ReadString(header) || !(header == kSubModelHeader) || !file.ReadString(version))
    return damaged(false);
  bool known = false;
  for (const char* accepted : kSubModelVersions) known = known || version == accepted;
  if (!known || !file.ReadLong(count) || count < 0) return damaged(false);
  if (std::strcmp(version.Str(), "1.33") >= 0) {
    int32_t counter = 0;
    if (!file.ReadLong(counter)) return damaged(false);
    subModelCounter_ = bound_stored(counter, 0, kMaxSubModelNumber);
  }
  bool opened = false;
  for (int32_t entry = 0; entry < count; ++entry) {
    tString name;
    if (!file.ReadString(name)) return damaged(opened);
    tErd* diagram = OpenDiagram(name, tString());
    // The window records of older files are passed over: the document keeps its own placement.
    if (main_view() != nullptr) main_view()->SetOldFormat(version == "1.00");
    tRef<tErd> reader(diagram != nullptr ? diagram : new tErd());
    reader->ReadWindowPart(file, version);
    if (main_view() != nullptr) main_view()->SetOldFormat(false);
    if (diagram == nullptr) {
      reader->Cleanup();
      if (GetViewsDescr() != nullptr && GetViewsDescr()->FindSubmodel(name) >= 0) ReportDamagedDiagram(name);
      continue;
    }
    ShowDiagramWindow(diagram);
    opened = true;
  }
  int32_t recent = 0;
  if (!file.ReadLong(recent) || recent < 0) return damaged(opened);
  for (int32_t entry = 0; entry < recent; ++entry) {
    tString name;
    if (!file.ReadString(name)) return damaged(opened);
    if (recentDiagrams_.FindNoCase(name) == 0) recentDiagrams_.Add(name);
  }
  if (file.Seek(0, tFile::kCurrent) != file.GetSize()) return damaged(opened);  // more than was written
  return opened;
}

bool tModelAgent::WriteSubModelFile(const tStr& folder) {
  const tString target = (folder.IsEmpty() ? GetModelFolder() : tTmpStr(folder)).WithBackslash();
  const std::string path = resolve_path(target.Concat("submodel.vws").Str());
  const std::string staged = path + ".new";
  {
    tFile file(tString(staged.c_str()));
    if (!file.Create()) return false;
    bool ok = file.WriteString(tString(kSubModelHeader)) && file.WriteString(tString(kSubModelVersion)) &&
              file.WriteLong(diagrams_.Count()) && file.WriteLong(subModelCounter_);
    tErd* last = nullptr;
    for (int32_t index = 1; ok && index <= diagrams_.Count(); ++index) {
      tErd* diagram = diagrams_.At(index);
      if (last == nullptr && diagram->GetName() == lastDiagram_) {
        last = diagram;
        continue;
      }
      ok = file.WriteString(diagram->GetName()) && diagram->WriteWindowPart(file);
    }
    if (ok && last != nullptr) ok = file.WriteString(last->GetName()) && last->WriteWindowPart(file);
    ok = ok && file.WriteLong(recentDiagrams_.Count());
    for (int32_t index = 1; ok && index <= recentDiagrams_.Count(); ++index)
      ok = file.WriteString(*recentDiagrams_.At(index));
    if (!ok) {
      file.Close();
      delete_file(staged);
      return false;
    }
  }
  if (!replace_file_durably(staged, path)) return false;
  const std::string older = resolve_path(target.Concat(GetModelName()).Concat(".vws").Str());
  if (path_exists(older)) delete_file(older);
  return true;
}

// ---- Close ----

bool tModelAgent::PrepareClose() {
  // Mended: the question came before the browsers stored their open editors' values, so a value
  // typed and not yet entered neither made the model modified nor survived the close. A value an
  // editor refuses stops the close, with the editor's own message, and nothing is asked.
  if (!StoreBrowserEdits()) return false;
  // Mended: nothing used to ask, so a close lost unsaved work. A clone cannot be saved: no question.
  bool mayClose = true;
  if (model_ != nullptr && !IsClone() && IsModified()) {
    tString text;
    format_res_string(text, kSaveBeforeClosing, GetModelName());
    const int32_t answer =
        show_message_box(nullptr, MB_YESNOCANCEL, 1, MB_ICONQUESTION, tString("Dalvo"), "%s", text.Str());
    mayClose = answer == IDNO || (answer == IDYES && SaveDiagrams(false));
  }
  // The model's database connection goes with the model, so that no later model meets it open.
  if (mayClose && model_ != nullptr && main_view() != nullptr) {
    const tString connection = model_->GetSetting("CONNECT");
    tOdbcObj* odbc = main_view()->GetOdbcObj();
    if (odbc != nullptr && !connection.IsEmpty() && odbc->IsConnected(connection))
      odbc->Disconnect(connection, "");
  }
  return mayClose;
}

bool tModelAgent::Close() {
  tRef<tModelAgent> self(this);  // the models list lets go of its reference below
  CloseBrowsers();
  CloseDiagramWindows();
  subModels_.Reset(nullptr);
  const tString name = GetModelName();
  const bool closed = model_ == nullptr || model_->Close();
  if (!closed) Warn(kErrorClosingModel, name);
  if (main_view() != nullptr) main_view()->ClearMessages();
  tGlobals* globals = program_globals();
  if (tDataModelListAgent* list = models_list_agent_of(globals)) list->RemoveAgent(this);
  return closed;
}

// Mended: the windows outlived their closed model and answered the frame with it, a freed agent.
// Whoever closes the model asked about its work already, so the windows go without a question
// and without the save of a window's own close.
void tModelAgent::CloseDiagramWindows() {
  for (int32_t index = 1; index <= diagrams_.Count(); ++index) {
    tErd* diagram = diagrams_.At(index);
    while (tErdView* window = diagram->GetView()) {
      diagram->RemoveWindow(window);  // first: a window without a canvas would not take itself off
      window->Kill();
    }
  }
}

bool tModelAgent::Rename(const tStr& newName) {
  if (model_ == nullptr || !model_->Rename(newName)) return false;
  // Each diagram is marked changed and its windows retitled with the new model name (and
  // without "(Clone)" once Save As made the model writable).
  for (int32_t index = 1; index <= diagrams_.Count(); ++index) {
    tErd* diagram = diagrams_.At(index);
    diagram->SetName(tString(diagram->GetName()));
  }
  return true;
}

void install_model_agent_maker() {
  set_model_agent_maker([]() -> tErdAgent* { return new tModelAgent; });
}
