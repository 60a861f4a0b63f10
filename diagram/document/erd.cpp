#include "diagram/document/erd.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "diagram/document/align_dialog_runner.h"
#include "diagram/document/diagram_settings.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_view_info.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/ri_dialog_seam.h"
#include "foundation/descriptor.h"
#include "foundation/file.h"
#include "foundation/num_list.h"
#include "graphics/graph.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/icon.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "platform/os/path.h"

namespace {

constexpr uint32_t kFailedToSaveDiagram = 30217;          // "Failed to save Diagram '%s'"
constexpr uint32_t kDisplayNotRead = 38166;               // the diagram stays on the display it showed
constexpr uint32_t kDisplayNotReadStartedAfresh = 38167;  // the display asked for is shown afresh

tRect diagram_extent() {
  return main_view() != nullptr ? main_view()->GetDiagramExtent() : tRect{0, 0, 8000, 8000};
}

// The undo history of one display: its name and its undo (or redo) steps.
class tErdUndoSession : public tClassX {
 public:
  explicit tErdUndoSession(const tStr& name) : displayName(name), sessions(new tCollect) {
    sessions->AddRef();
  }
  ~tErdUndoSession() override { sessions->Release(); }
  tString displayName;
  tCollect* sessions;  // counted
};

tErdUndoSession* holder_at(tCollect* holders, int32_t index) {
  return static_cast<tErdUndoSession*>(holders->At(index));
}

// Takes every object off the document's root picture, the topmost first.
void remove_all_objects(tErd& document) {
  pGraphic_tCollect* children = document.GetRoot().GetChildren();
  while (children->Count() > 0) {
    auto* object = dynamic_cast<tErdObj*>(*children->Slot(children->Count()));
    if (object == nullptr) break;
    document.RemoveObject(object);
  }
}

}  // namespace

tErd::tErd(tErdAgent* agent, const tStr& name, const tStr& internalName, tResourceManager* styles)
    : tErdCad(diagram_extent(), styles),
      fileTime_(static_cast<int32_t>(std::time(nullptr))),
      name_(name.Str()),
      internalName_(internalName.IsEmpty() ? name.Str() : internalName.Str()),
      agent_(agent),
      windows_(new pErdView_tCollect),
      memberKeys_(new tNumList(false)),
      background_(new tBrush(kDefaultBackground, 0)),
      undoHolders_(new tCollect),
      redoHolders_(new tCollect) {
  windows_->AddRef();
  memberKeys_->AddRef();
  background_->AddRef();
  undoHolders_->AddRef();
  redoHolders_->AddRef();
  showEmbeddedRelations_ = diagram_setting("display_embedded", false);
  capitalize_ = diagram_setting("display_capitalize", false);
  displayDomains_ = diagram_setting("display_domains", false);
  notNullBold_ = diagram_setting("display_nulls_bold", false);
  ApplyDefaultDisplayValues();
  if (tViewsDescr* list = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr) {
    submodelNumber_ = list->GetSubmodelNumber(name_);
    currentDisplayId_ = list->GetFirstDisplayId(name_);
  }
  SelectUndoStacks(GetDisplayName());
}

tErd::tErd() : tErd(nullptr, tString(), tString()) {}

tErd::~tErd() {
  DropPlacement();
  if (pendingObject_ != nullptr) pendingObject_->Release();
  windows_->Release();
  memberKeys_->Release();
  if (background_ != nullptr) background_->Release();  // a display file may leave none
  undoHolders_->Release();
  delete placement_;
  redoHolders_->Release();
  if (scrollCursor_ != nullptr) scrollCursor_->Release();
  if (onScrollCursor_ != nullptr) onScrollCursor_->Release();
}

void tErd::SetDescription(const tStr& description) {
  description_ = tString(description.Str());
}

void tErd::SetOptions(bool capitalize, bool displayDomains, bool shadow, bool notNullBold) {
  capitalize_ = capitalize;
  displayDomains_ = displayDomains;
  shadow_ = shadow;
  notNullBold_ = notNullBold;
}

bool tErd::HasKeyKind(const tErdObj* object, uint16_t keyKind) {
  return object != nullptr && tObjKey(object->GetKeyValue()).GetKind() == keyKind;
}

// ---- Names, displays and windows ----

tErdView* tErd::GetView() {
  return windows_->Count() > 0 ? static_cast<tErdView*>(*windows_->Slot(1)) : nullptr;
}

void tErd::SetName(const tStr& name) {
  name_ = tString(name.Str());
  modified_ = true;
  RetitleWindows();
}

// Mended: a caption was composed once, when its window was made, and kept the old model name
// after Save As (and "(Clone)"), the old diagram name after a rename and the old display after a
// switch.
void tErd::RetitleWindows() {
  for (int32_t index = 1; index <= windows_->Count(); ++index)
    static_cast<tErdView*>(*windows_->Slot(index))->UpdateTitle();
}

tTmpStr tErd::GetDisplayName() {
  tViewsDescr* list = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr;
  return list != nullptr ? list->GetDisplayName(name_, currentDisplayId_) : tTmpStr("");
}

// Mended: the results of the save and the load were not looked at. A display that cannot be
// written is not left (its objects would go with it); a display that cannot be read is not shown
// in part, as the next save would write that part over its file: the display left is read back
// from the files just written and the user is told. A display the user deleted is not written
// again, so its file cannot come back beside the others. The user is told once the wait cursor
// is down again, so that the message box can be answered.
bool tErd::SwitchDisplay(const tStr& displayName, bool refreshToolbar) {
  tViewsDescr* list = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr;
  if (list == nullptr) return false;
  const tString id = list->GetDisplayId(name_, displayName);
  if (id == currentDisplayId_) return false;
  tString warning;
  bool switched = false;
  {
    tWaitCursor wait;
    switched = ReplaceDisplay(id, displayName, refreshToolbar, warning);
  }
  if (!warning.IsEmpty()) show_warning_box(warning);
  return switched;
}

bool tErd::ReplaceDisplay(const tString& id, const tStr& displayName, bool refreshToolbar, tString& warning) {
  tViewsDescr* list = agent_->GetViewsDescr();
  const tString work = agent_->GetWorkFolder();
  // A display not named yet is written under the diagram's first display, as SaveDisplay names it.
  const bool leftIsListed = currentDisplayId_.IsEmpty() || !list->IsDisplayIdFree(currentDisplayId_);
  if (leftIsListed && !SaveDisplay(work)) {
    format_res_string(warning, kFailedToSaveDiagram, name_);
    return false;
  }
  const bool wasModified = modified_;
  // The diagram's boxes, for a display that has to start afresh.
  std::vector<int32_t> members;
  pGraphic_tCollect* children = root_.GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    auto* object = dynamic_cast<tErdObj*>(*children->Slot(index));
    const int32_t kind = object != nullptr ? object->GetKind() : 0;
    if (kind == kErdEntity || kind == kErdDiagram || kind == kErdLogicalView)
      members.push_back(object->GetKeyValue());
  }
  remove_all_objects(*this);
  const bool loaded = LoadDisplay(work, internalName_, displayName);
  if (!loaded) {
    const tString unread =
        native_path(work.WithBackslash().Concat(id.IsEmpty() ? currentDisplayId_ : id).Concat(".erd").Str())
            .c_str();
    remove_all_objects(*this);
    // The member file just written names the display left, so an empty display name reads it.
    const bool restored = leftIsListed && LoadDisplay(work, internalName_, tString());
    if (!restored) {
      // The display left is gone from the list: the one asked for starts afresh.
      remove_all_objects(*this);
      currentDisplayId_ = id;
      memberKeys_->Clear();
      for (const int32_t key : members) memberKeys_->Push(key);
      memberFileRead_ = false;
      InitNewDisplay();
      SelectUndoStacks(GetDisplayName());
    }
    format_res_string(warning, restored ? kDisplayNotRead : kDisplayNotReadStartedAfresh, displayName, name_,
                      unread);
    modified_ = restored ? wasModified : true;
  }
  InvalidateArea(extent_);
  // The first window shows the display as it was left: its place, zoom and grid. Taking them is
  // no change of the display's own.
  if (placement_ != nullptr && windows_->Count() > 0) {
    const bool modified = modified_;
    static_cast<tErdView*>(*windows_->Slot(1))->ApplyViewInfo(*placement_);
    modified_ = modified;
  }
  RetitleWindows();
  Update(true, false);
  if (refreshToolbar && main_view() != nullptr) main_view()->UpdateToolbars();
  if (!loaded) return false;
  modified_ = true;
  return true;
}

bool tErd::SwitchToFirstDisplay(bool refreshToolbar) {
  tViewsDescr* list = agent_ != nullptr ? agent_->GetViewsDescr() : nullptr;
  if (list == nullptr) return false;
  return SwitchDisplay(list->GetDisplayName(name_, list->GetFirstDisplayId(name_)), refreshToolbar);
}

void tErd::ApplyDefaultDisplayValues() {
  int32_t box = kDefaultBoxFlags;
  if (((box & 0x20) != 0) != diagram_setting("display_physical", false)) box ^= 0x20;
  if (((box & 0x40) != 0) != diagram_setting("display_ancestor", true)) box ^= 0x40;
  boxFlags_ = box;
  switch (diagram_setting_number("display_relation_label", 1)) {
    case 0:
      relationFlags_ = 24;
      break;
    case 2:
      relationFlags_ = 20;
      break;
    case 4:
      relationFlags_ = 18;
      break;
    default:
      relationFlags_ = kDefaultRelationFlags;
      break;
  }
}

bool tErd::InitNewDisplay() {
  ApplyDefaultDisplayValues();
  subCategoryFlags_ = kDefaultSubCategoryFlags;
  textFlags_ = kDefaultTextFlags;
  if (memberKeys_->Count() == 0) {
    pGraphic_tCollect* children = root_.GetChildren();
    for (int32_t index = 1; index <= children->Count(); ++index) {
      auto* object = dynamic_cast<tErdObj*>(*children->Slot(index));
      if (object == nullptr) continue;
      const int32_t kind = object->GetKind();
      if (kind == kErdEntity || kind == kErdDiagram || kind == kErdLogicalView)
        memberKeys_->Push(object->GetKeyValue());
    }
  }
  PlaceMembers();
  showEmbeddedRelations_ = diagram_setting("display_embedded", false);
  capitalize_ = diagram_setting("display_capitalize", false);
  displayDomains_ = diagram_setting("display_domains", false);
  notNullBold_ = diagram_setting("display_nulls_bold", false);
  if (diagram_setting("title_box", false)) ToggleModelBox();
  return true;
}

void tErd::PlaceMembers() {
  if (agent_ == nullptr) return;
  if (memberKeys_->Count() > 0) {
    tRef<tNumList> numbers(new tNumList(false));
    tRef<tNumList> kinds(new tNumList(false));
    for (int32_t index = 0; index < memberKeys_->Count(); ++index) {
      const tObjKey key(static_cast<int32_t>(memberKeys_->Get(index)));
      const int32_t kind = key.GetKind() == tObjKey::kEntity    ? kErdEntity
                           : key.GetKind() == tObjKey::kDiagram ? kErdDiagram
                           : key.GetKind() == tObjKey::kView    ? kErdLogicalView
                                                                : 0;
      if (kind == 0) continue;
      numbers->Push(key.GetNumber());
      kinds->Push(kind);
    }
    agent_->SetDiagramElements(this, numbers.Get(), kinds.Get(), nullptr, nullptr);
  }
  agent_->CompleteRelations(this);
}

bool tErd::WriteWindowPart(tFile& file) {
  return file.WriteShort(static_cast<int16_t>(windows_->Count()));
}

// The window entries are read and dropped; the diagram window makes the windows.
bool tErd::ReadWindowPart(tFile& file, const tStr& version) {
  int16_t count = 0;
  if (!file.ReadShort(count) || count <= 0) return false;
  const bool oldFormat = main_view() != nullptr && main_view()->GetOldFormat();
  for (int16_t entry = 0; entry < count; ++entry) {
    if (oldFormat) {
      for (int32_t value = 0; value < 14; ++value) {
        int16_t ignored = 0;
        if (!file.ReadShort(ignored)) return false;
      }
    } else if (std::strcmp(version.Str(), "1.34") < 0) {
      char ignored[76];
      if (file.Read(ignored, sizeof ignored) != sizeof ignored) return false;
    }
  }
  return true;
}

bool tErd::Save() {
  return agent_ != nullptr && agent_->SaveDiagram(this) != 0;
}

int32_t tErd::GetWindowCount() {
  return windows_->Count();
}
void tErd::AddWindow(tErdView* window) {
  if (window != nullptr && windows_->IndexOf(window) == 0) windows_->Add(window);
}
void tErd::RemoveWindow(tErdView* window) {
  const int32_t index = windows_->IndexOf(window);
  if (index != 0) windows_->RemoveAt(index);
}

// ---- Background and options ----

tBrush* tErd::GetBackgroundBrush() {
  return customBackground_ == 1 ? background_ : dynamic_cast<tBrush*>(GetResource(53));
}

void tErd::UseDefaultBackground() {
  if (customBackground_ != 1) return;
  customBackground_ = 0;
  InvalidateArea(extent_);
  Refresh(true);
}

int32_t tErd::SetBackgroundColor(COLORREF colour) {
  if (colour == static_cast<COLORREF>(-1)) return -1;
  if (background_ == nullptr || background_->GetColor() != colour) {
    tBrush* brush = new tBrush(colour, tBrush::kSolid);
    brush->AddRef();
    if (background_ != nullptr) background_->Release();
    background_ = brush;
  } else if (customBackground_ == 1) {
    return static_cast<int32_t>(colour);
  }
  customBackground_ = 1;
  InvalidateArea(extent_);
  Refresh(true);
  modified_ = true;
  return static_cast<int32_t>(colour);
}

void tErd::ToggleEmbeddedRelations() {
  showEmbeddedRelations_ = !showEmbeddedRelations_;
  RefreshEmbeddedDiagrams(tString(), false, true);
  if (agent_ != nullptr) agent_->CompleteRelations(this);
  modified_ = true;
}

void tErd::ToggleCapitalize() {
  capitalize_ = !capitalize_;
  RelayoutBoxes();
  modified_ = true;
}

void tErd::ToggleDomains() {
  displayDomains_ = !displayDomains_;
  RelayoutBoxes();
  modified_ = true;
}

void tErd::ToggleShadow() {
  shadow_ = !shadow_;
  RelayoutBoxes();
  modified_ = true;
}

void tErd::ToggleNotNullBold() {
  notNullBold_ = !notNullBold_;
  RelayoutBoxes();
  modified_ = true;
}

void tErd::ToggleRelationLabels() {
  int32_t value;
  if ((relationFlags_ & 0x08) != 0) {
    value = rememberedRelationFlags_ != -1 ? rememberedRelationFlags_ : 20;
  } else {
    rememberedRelationFlags_ = relationFlags_;
    value = 24;
  }
  SetDisplayOption(kErdRelation, value);
  SetDisplayOption(kErdSubCategory, value);
}

// ---- Undo per display ----

void tErd::SelectUndoStacks(const tStr& displayName) {
  for (int32_t index = 1; index <= undoHolders_->Count(); ++index) {
    if (holder_at(undoHolders_, index)->displayName == displayName) {
      SetUndoLists(holder_at(undoHolders_, index)->sessions, holder_at(redoHolders_, index)->sessions);
      return;
    }
  }
  auto* undo = new tErdUndoSession(displayName);
  auto* redo = new tErdUndoSession(displayName);
  undoHolders_->Add(undo);
  redoHolders_->Add(redo);
  SetUndoLists(undo->sessions, redo->sessions);
}

bool tErd::HasUndoStep(bool redo) {
  tCollect* steps = redo ? redoList_ : undoList_;
  if (steps == nullptr) return false;
  while (steps->Count() > 0) {
    auto* top = static_cast<tUndoSession*>(steps->At(steps->Count()));
    if (!top->modelChange || top->modelChange->CanUndo()) return true;
    steps->RemoveAt(steps->Count());
  }
  return false;
}

void tErd::UndoDisplayChange(bool redo) {
  tCollect* source = redo ? redoList_ : undoList_;
  tCollect* other = redo ? undoList_ : redoList_;
  if (source == nullptr || source->Count() == 0) return;
  tRef<tUndoSession> taken(static_cast<tUndoSession*>(source->At(source->Count())));
  if (taken->modelChange) {
    // A change to the model is taken back once; the copy it puts back is gone after that.
    source->RemoveAt(source->Count());
    tString why;
    if (!taken->modelChange->Undo(why) && main_view() != nullptr) main_view()->ShowWarning(why);
    return;
  }
  tRef<tUndoSession> now(new tUndoSession(boxFlags_));
  boxFlags_ = taken->boxDisplayFlags;
  tCollIterOf<tObjectLocation> locations(taken->locations);
  while (tObjectLocation* location = locations.Next()) {
    tErdObj* object = FindObject(location->key);
    if (object == nullptr) continue;
    now->RecordLocation(object);
    object->MoveTo(location->position);
    ApplyBoxFlags(object, taken->boxDisplayFlags);
  }
  source->RemoveAt(source->Count());
  if (other != nullptr) {
    const bool same =
        other->Count() > 0 && static_cast<tUndoSession*>(other->At(other->Count()))->SameAs(*now);
    if (!same) other->Add(now.Get());
  }
  FitBandToSelection();
  RerouteAll();
}

void tErd::RunAlignDialog(tErdObj* object) {
  if (!CanAlign(object)) {
    if (main_view() != nullptr) main_view()->ShowInfo(tString("There should be at least 1 marked object"));
    return;
  }
  run_align_dialog(*this, object);
}

void tErd::RefreshModelBox() {
  if (modelBox_ == nullptr) return;
  RefreshObject(modelBox_);
  Update(true, false);
}

// ---- Opening model objects ----

void tErd::OpenObject(tErdObj* object) {
  if (object == nullptr) return;
  const int32_t kind = object->GetKind();
  const int32_t browseCode = main_view() != nullptr ? main_view()->GetBrowseCode() : 0;
  if (kind == kErdRelation && !HasKeyKind(object, tObjKey::kSubCategoryLine)) {
    if (!object->IsHidden() && agent_ != nullptr) agent_->BrowseRelation(object->GetKey());
  } else if (kind == kErdRelation || kind == kErdSubCategory) {
    if (!object->IsHidden() && agent_ != nullptr)
      agent_->BrowseSubCategory(tObjKey(tObjKey::kSubCategory, object->GetKey().GetNumber()));
  } else if (kind == kErdEntity) {
    if (agent_ != nullptr)
      agent_->BrowseObject(object->GetKey(), tString(), true, 0, static_cast<char>(browseCode));
  } else if (kind == kErdDiagram) {
    if (main_view() != nullptr) main_view()->OpenDiagramWindow(object->GetDiagramName(), agent_, tString());
  } else if (kind == kErdLogicalView) {
    if (agent_ != nullptr) agent_->EditLogicalView(object->GetKey());
  } else {
    tErdCad::OpenObject(object);
  }
}

namespace {

void with_browse_code(char code, tErd& diagram, tErdObj* object) {
  if (main_view() != nullptr) main_view()->SetBrowseCode(code);
  diagram.OpenObject(object);
}

}  // namespace

void tErd::EditDescription(tErdObj* object) {
  with_browse_code('?', *this, object);
}
void tErd::BrowsePhysicalData(tErdObj* object) {
  with_browse_code('=', *this, object);
}
void tErd::CopyEntityFields(tErdObj* object) {
  if (object != nullptr && agent_ != nullptr) agent_->CopyFields(this, object->GetKey());
}
bool tErd::QueryEntityDbms(tErdObj* object) {
  return object != nullptr && agent_ != nullptr && agent_->IsEntityGenerated(object->GetKey());
}
void tErd::EditViewsOf(tErdObj* object) {
  with_browse_code('5', *this, object);
}
void tErd::EditRelationship(tErdObj* line) {
  if (line != nullptr && !line->IsHidden()) OpenObject(line);
}
void tErd::EditIntegrityRules(tErdObj* line) {
  tDataModel* model = agent_ != nullptr ? agent_->GetModel() : nullptr;
  if (line == nullptr || model == nullptr || ri_dialog_runner() == nullptr) return;
  if (line->GetKey().GetKind() != tObjKey::kRelation) return;
  ri_dialog_runner()(main_view() != nullptr ? main_view()->AsView() : nullptr, model,
                     line->GetKey().GetNumber());
}
void tErd::EditSubCategory(tErdObj* symbol) {
  if (symbol != nullptr && !symbol->IsHidden()) OpenObject(symbol);
}

// ---- Adding and removing ----

bool tErd::AddObject(tErdObj* object, bool redraw) {
  if (object == nullptr) return false;
  if (loading_) {
    bool keep = agent_ == nullptr || agent_->ObjectExists(object);
    keep = keep && object->ShouldShow();
    const int32_t kind = object->GetKind();
    if (keep && memberFileRead_ && (kind == kErdEntity || kind == kErdDiagram || kind == kErdLogicalView)) {
      keep = memberKeys_->Remove(object->GetKeyValue());
    }
    if (!keep) {
      // The reader's hold is the only one: the refused object goes with it.
      modified_ = true;
      return false;
    }
  }
  return tErdCad::AddObject(object, redraw);
}

void tErd::RemoveObject(tErdObj* object) {
  if (object == nullptr) return;
  if (object == pendingObject_) SetPendingObject(nullptr);
  tErdCad::RemoveObject(object);
}

void tErd::SetPendingObject(tErdObj* object) {
  if (object != nullptr) {
    object->AddRef();
    object->SetOwner(this);
  }
  if (pendingObject_ != nullptr) pendingObject_->Release();
  pendingObject_ = object;
}
