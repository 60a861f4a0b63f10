#include "diagram/document/erd.h"

#include <cstdint>
#include <ctime>

#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_obj.h"
#include "foundation/num_list.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/main_view.h"

namespace {

tRect diagram_extent() {
  return main_view() != nullptr ? main_view()->GetDiagramExtent() : tRect{0, 0, 8000, 8000};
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
}

tErd::tErd() : tErd(nullptr, tString(), tString()) {}

tErd::~tErd() {
  if (pendingObject_ != nullptr) pendingObject_->Release();
  windows_->Release();
  memberKeys_->Release();
  background_->Release();
  undoHolders_->Release();
  redoHolders_->Release();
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

// ---- What the diagram documents give their bodies; until then each answers its failure value
// or does nothing, and the tests' document double stands in for them.

void tErd::OpenObject(tErdObj* object) {
  tErdCad::OpenObject(object);
}
void tErd::EditDescription(tErdObj*) {}
void tErd::BrowsePhysicalData(tErdObj*) {}
void tErd::CopyEntityFields(tErdObj*) {}
bool tErd::QueryEntityDbms(tErdObj*) {
  return false;
}
void tErd::EditViewsOf(tErdObj*) {}
void tErd::EditRelationship(tErdObj*) {}
void tErd::EditIntegrityRules(tErdObj*) {}
void tErd::EditSubCategory(tErdObj*) {}
tErdView* tErd::GetView() {
  return windows_->Count() > 0 ? static_cast<tErdView*>(*windows_->Slot(1)) : nullptr;
}
void tErd::SetName(const tStr& name) {
  name_ = tString(name.Str());
  modified_ = true;
}
tTmpStr tErd::GetDisplayName() {
  return tTmpStr("");
}
bool tErd::SwitchDisplay(const tStr&, bool) {
  return false;
}
bool tErd::SwitchToFirstDisplay(bool) {
  return false;
}
bool tErd::InitNewDisplay() {
  return false;
}
void tErd::ApplyDefaultDisplayValues() {}
void tErd::PlaceMembers() {}
bool tErd::SaveDisplay(const tStr&) {
  return false;
}
bool tErd::LoadDisplay(const tStr&, const tStr&, const tStr&) {
  return false;
}
bool tErd::WriteWindowPart(tFile&) {
  return false;
}
bool tErd::ReadWindowPart(tFile&, const tStr&) {
  return false;
}
bool tErd::Save() {
  return false;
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
tBrush* tErd::GetBackgroundBrush() {
  return customBackground_ == 1 ? background_ : dynamic_cast<tBrush*>(GetResource(53));
}
void tErd::UseDefaultBackground() {}
int32_t tErd::SetBackgroundColor(COLORREF) {
  return -1;
}
void tErd::ToggleEmbeddedRelations() {}
void tErd::ToggleCapitalize() {}
void tErd::ToggleDomains() {}
void tErd::ToggleShadow() {}
void tErd::ToggleNotNullBold() {}
void tErd::ToggleRelationLabels() {}
void tErd::SelectUndoStacks(const tStr&) {}
void tErd::UndoDisplayChange(bool) {}
void tErd::RunAlignDialog(tErdObj*) {}
void tErd::RefreshModelBox() {}
void tErd::SetPendingObject(tErdObj* object) {
  if (object != nullptr) {
    object->AddRef();
    object->SetOwner(this);
  }
  if (pendingObject_ != nullptr) pendingObject_->Release();
  pendingObject_ = object;
}
void tErd::CreateEntityAt(tLocation) {}
void tErd::CreateViewAt(tLocation) {}
void tErd::CreateEmbeddedDiagramAt(tLocation) {}
bool tErd::CreateRelation(tErdVertex*, tErdVertex*) {
  return false;
}
bool tErd::CreateSubCategory(tErdVertex*, tErdVertex*) {
  return false;
}
void tErd::DeleteObject(tErdObj*, bool, bool&, bool&) {}
void tErd::HideObject(tErdObj*, bool) {}
void tErd::HideRelation(tErdRelation*) {}
void tErd::SetRelationHidden(tErdRelation*, bool) {}
void tErd::SetSubCategoryHidden(tErdVertex*, bool) {}
void tErd::SetAllRelationsHidden(bool) {}
bool tErd::IsRelationHidden(tErdVertex*, int32_t) {
  return false;
}
void tErd::OnEntityCreated(tObjKey) {}
void tErd::OnRelationCreated(tObjKey) {}
void tErd::OnSubCategoryCreated(tObjKey) {}
void tErd::OnViewCreated(tObjKey) {}
void tErd::RefreshEntity(tObjKey) {}
void tErd::RefreshRelation(tObjKey) {}
void tErd::RefreshSubCategory(tObjKey) {}
void tErd::RefreshView(tObjKey) {}
void tErd::RemoveRelation(tObjKey) {}
void tErd::RemoveSubCategory(tObjKey) {}
void tErd::RemoveEntity(tObjKey) {}
void tErd::RemoveView(tObjKey) {}
void tErd::PlaceNewRelation(tErdObj*) {}
void tErd::PlaceNewSubCategory(tErdObj*) {}
bool tErd::RefreshEmbeddedDiagrams(const tStr&, bool, bool) {
  return false;
}
void tErd::HideEmbeddedDiagramsNamed(const tStr&, bool) {}
void tErd::ForgetEmbeddedMembers(const tStr&) {}
