// tModelAgent: the diagrams of the open model found, made, opened, copied, renamed, deleted and
// let go; the names of their files in the working folder; the members of a closed diagram.
// The working folder changes at once; the model folder follows at the model's save.

#include <cstdint>

#include "agents/model/browser_windows.h"
#include "agents/model_agent.h"
#include "agents/wait_cursor.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/globals_descr.h"
#include "foundation/file.h"
#include "foundation/num_list.h"
#include "graphics/reading_state.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "platform/os/file_ops.h"

namespace {

constexpr uint32_t kDiagramNotFound = 30214;    // "Diagram '%s' cannot be found"
constexpr uint32_t kDiagramExists = 30215;      // "Diagram '%s' Already Exists"
constexpr uint32_t kFailedToSave = 30217;       // "Failed to save Diagram '%s'"
constexpr uint32_t kFailedToRename = 30230;     // "Failed to rename Diagram '%s' to '%s'"
constexpr uint32_t kRenamePrompt = 30249;       // "Rename Selected Diagram As"
constexpr uint32_t kPackingDictionary = 35407;  // "Packing the Data Dictionary"

// Lets a document go that never joined the collection.
void discard(tErd* diagram) {
  tRef<tErd> held(diagram);
  diagram->SetAgent(nullptr);
  diagram->Cleanup();
}

// The main window's shared style table: a diagram drawn without it would miss the program's fonts,
// pens and colours and would not follow the Colors and Fonts settings.
tResourceManager* program_styles() {
  return main_view() != nullptr ? main_view()->GetStyles() : nullptr;
}

}  // namespace

tTmpStr tModelAgent::DisplayFileName(const tStr& baseName) {
  return tString(baseName).Concat(".erd");
}

tTmpStr tModelAgent::MemberFileName(const tStr& baseName) {
  return tString(baseName).Concat(".DPL");
}

tTmpStr tModelAgent::GetMemberFilePath(const tStr& baseName) {
  const tString folder = GetWorkFolder();
  if (folder.IsEmpty()) return tTmpStr("");
  return folder.WithBackslash().Concat(MemberFileName(baseName));
}

tErd* tModelAgent::FindDiagram(const tStr& diagramName) {
  for (int32_t index = 1; index <= diagrams_.Count(); ++index) {
    if (diagrams_.At(index)->GetName() == diagramName) return diagrams_.At(index);
  }
  return nullptr;
}

tErd* tModelAgent::NewDiagram(const tStr& diagramName) {
  tViewsDescr* list = GetViewsDescr();
  if (list == nullptr) return nullptr;
  tString internalName;
  if (list->AddSubmodel(diagramName, internalName) < 0) {
    Warn(kDiagramExists, diagramName);
    return nullptr;
  }
  modified_ = true;
  tRef<tErd> diagram(new tErd(this, diagramName, internalName, program_styles()));
  if (main_view() != nullptr && main_view()->ReadIniBool(tString("title_box"), false))
    diagram->ToggleModelBox();
  diagrams_.Add(diagram.Get());
  return diagram.Get();
}

tErd* tModelAgent::OpenDiagram(const tStr& diagramName, const tStr& displayName) {
  tErd* diagram = FindDiagram(diagramName);
  if (diagram == nullptr) {
    tViewsDescr* list = GetViewsDescr();
    if (list == nullptr || list->FindSubmodel(diagramName) < 0) return nullptr;
    const tString internalName = list->GetInternalName(diagramName);
    tRef<tErd> opened(new tErd(this, diagramName, internalName, program_styles()));
    if (!opened->LoadDisplay(GetWorkFolder(), internalName, displayName)) {
      discard(opened.Get());
      return nullptr;
    }
    ResetEmbeddedDiagramMembers(diagramName);
    diagrams_.Add(opened.Get());
    diagram = opened.Get();
  }
  CompleteRelations(diagram);
  return diagram;
}

tErd* tModelAgent::CopyDiagram(const tStr& sourceName, const tStr& newName) {
  tViewsDescr* list = GetViewsDescr();
  if (list == nullptr || list->FindSubmodel(sourceName) < 0) return nullptr;
  const tString sourceInternal = list->GetInternalName(sourceName);
  tErd* copy = NewDiagram(newName);
  if (copy == nullptr) return nullptr;
  modified_ = true;
  if (tErd* source = FindDiagram(sourceName)) source->SaveDisplay(GetWorkFolder());
  if (!copy->LoadDisplay(GetWorkFolder(), sourceInternal, tString())) {
    list->DeleteAt(list->FindSubmodel(newName));
    tRef<tErd> held(copy);
    DetachDiagram(copy);
    copy->Cleanup();
    return nullptr;
  }
  copy->SetCurrentDisplayId(list->GetFirstDisplayId(newName));
  return copy;
}

bool tModelAgent::ChangeDiagramName(const tStr& oldName, const tStr& newName) {
  modified_ = true;
  tViewsDescr* list = GetViewsDescr();
  const int32_t position = list != nullptr ? list->FindSubmodel(oldName) : -1;
  if (position < 0 || !list->Rename(newName, position)) return false;
  if (tErd* diagram = FindDiagram(oldName)) diagram->SetName(newName);
  UpdateEmbeddedDiagrams(tString(), true, true);
  RenameRecentDiagram(oldName, newName);
  return true;
}

int32_t tModelAgent::RenameDiagram(tErdObj* embeddedBox) {
  if (embeddedBox == nullptr) return 0;
  const tString oldName = embeddedBox->GetDiagramName();
  tString newName = oldName;
  if (!AskDiagramName(tResStr(tResID(kRenamePrompt)), newName)) return 1;
  if (ChangeDiagramName(oldName, newName)) return 1;
  tString text;
  format_res_string(text, kFailedToRename, oldName, newName);
  show_warning_box(text);
  return 0;
}

bool tModelAgent::DeleteDiagram(const tStr& diagramName) {
  if (FindDiagram(diagramName) != nullptr) return false;
  tViewsDescr* list = GetViewsDescr();
  const int32_t position = list != nullptr ? list->FindSubmodel(diagramName) : -1;
  if (position < 0) {
    Warn(kDiagramNotFound, diagramName);
    return false;
  }
  RemoveRecentDiagram(diagramName);
  const tString internalName = list->GetInternalNameAt(position);
  tRef<tStringList> displayIds(list->GetDisplayIds(position));
  modified_ = true;
  list->DeleteAt(position);
  const std::string memberPath = GetMemberFilePath(internalName).Str();
  if (path_exists(memberPath)) delete_file(memberPath);
  for (int32_t index = 1; displayIds && index <= displayIds->Count(); ++index) {
    const std::string displayPath = GetDisplayFilePath(*displayIds->At(index)).Str();
    if (path_exists(displayPath)) delete_file(displayPath);
  }
  RemoveEmbeddedDiagram(internalName, true);
  return true;
}

int32_t tModelAgent::SaveDiagram(tErd* diagram) {
  if (diagram == nullptr || diagrams_.IndexOf(diagram) == 0) return diagrams_.Count();
  if (diagrams_.Count() > 1) {
    if (diagram->IsModified()) modified_ = true;
    if (!diagram->SaveDisplay(GetWorkFolder())) Warn(kFailedToSave, diagram->GetName());
  }
  tRef<tErd> held(diagram);
  DetachDiagram(diagram);
  diagram->Cleanup();
  if (diagrams_.Count() == 0) return Close() ? 1 : 0;
  return diagrams_.Count();
}

void tModelAgent::DetachDiagram(tErd* diagram) {
  const int32_t position = diagram != nullptr ? diagrams_.IndexOf(diagram) : 0;
  if (position == 0) return;
  diagram->SetAgent(nullptr);
  diagrams_.RemoveAt(position);
}

bool tModelAgent::ReadDiagramMembers(const tStr& diagramName, tNumList& entities, tNumList& diagrams,
                                     tNumList& views, tString& description) {
  tViewsDescr* list = GetViewsDescr();
  if (list == nullptr) return false;
  const tString internalName = list->GetInternalName(diagramName);
  tFile member(GetMemberFilePath(internalName));
  if (member.Open(tFile::kRead)) {
    tString header, version, displayId;
    int32_t count = 0;
    member.ReadString(header);
    member.ReadString(version);
    if (!member.ReadLong(count) || count < 0 || static_cast<int64_t>(count) * 4 > member.GetSize())
      return false;
    for (int32_t index = 0; index < count; ++index) {
      int32_t key = 0;
      if (!member.ReadLong(key)) return false;
      const tObjKey objectKey(key);
      if (objectKey.GetKind() == tObjKey::kEntity) entities.Push(objectKey.GetNumber());
      if (objectKey.GetKind() == tObjKey::kDiagram) diagrams.Push(objectKey.GetNumber());
      if (objectKey.GetKind() == tObjKey::kView) views.Push(objectKey.GetNumber());
    }
    member.ReadString(displayId);
    member.ReadString(description);
    return true;
  }
  tFile display(GetDisplayFilePath(internalName));
  if (!display.Open(tFile::kRead | tFile::kShareRead)) return false;
  tString header, version;
  if (!display.ReadString(header) || !display.ReadString(version)) return false;
  set_display_reading_state(version, version == "1.00");
  bool read = true;
  int32_t values[4] = {};
  int16_t count = 0;
  for (int32_t& value : values) read = read && display.ReadLong(value);
  read = read && display.ReadShort(count);
  for (int16_t index = 0; read && index < count; ++index) {
    int32_t kind = 0;
    if (!display.ReadLong(kind)) {
      read = false;
      break;
    }
    if (kind != kErdEntity) break;
    tRef<tErdEntity> box(new tErdEntity());
    if (!box->Read(display)) {
      read = false;
      break;
    }
    entities.Push(box->GetKey().GetNumber());
  }
  clear_display_reading_state();
  return read;
}

// ---- The current tool, index update and packing ----

int32_t tModelAgent::GetCurrentTool() {
  return main_view() != nullptr ? main_view()->GetCurrentTool() : -1;
}

void tModelAgent::SetCurrentTool(int32_t tool) {
  if (main_view() != nullptr) main_view()->SetCurrentTool(nullptr, tool);
}

void tModelAgent::UpdateAllIndexes() {
  if (model_ == nullptr) return;
  {
    const tWaitCursor wait;
    model_->GetIndexFieldsDescr();
    tGlobalsDescr* settings = model_->GetGlobalsDescr();
    const bool settingsChanged = settings != nullptr && settings->Changed();
    const tString primaryIndex = model_->GetSetting("PRIM_INDEX");
    model_->SetOnline(true);
    model_->UpdateIndexes();
    model_->SetOnline(true);  // the program always works online
    // The ONLINE writes alone do not make the settings changed. Mended: a primary-index setting
    // that the rebuild switched on keeps the mark, or the next save would drop it.
    if (settings != nullptr)
      settings->SetChanged(settingsChanged || !(model_->GetSetting("PRIM_INDEX") == primaryIndex));
  }
  ApplyChanges();
  constexpr int32_t kDictionaryBrowser = 3;  // the fourth browser shows the dictionary's tables
  if (browsers_[kDictionaryBrowser] != nullptr)
    if (tBrowserWindows* windows = browser_windows()) windows->Refresh(browsers_[kDictionaryBrowser]);
}

void tModelAgent::PackModel() {
  if (model_ == nullptr) return;
  const tString caption = tResStr(tResID(kPackingDictionary));
  StartProgress(caption);
  StepProgress(caption, 0);
  model_->Pack();
  StepProgress(caption, 100);
  EndProgress();
}
