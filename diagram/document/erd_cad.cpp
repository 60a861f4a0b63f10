#include "diagram/document/erd_cad.h"

#include <cstdint>

#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "foundation/file.h"
#include "graphics/resource_manager.h"
#include "gui/icon.h"

// ---- Undo steps ----

tUndoSession::tUndoSession(int32_t boxFlags)
    : boxDisplayFlags(boxFlags), locations(new tCollectOf<tObjectLocation>) {
  locations->AddRef();
}

tUndoSession::~tUndoSession() {
  locations->Release();
}

void tUndoSession::RecordLocation(tErdObj* object) {
  if (object == nullptr) return;
  locations->Add(new tObjectLocation(object->GetKeyValue(), object->GetPosition()));
}

bool tUndoSession::SameAs(const tUndoSession& other) const {
  if (locations->Count() != other.locations->Count()) return false;
  for (int32_t index = 1; index <= locations->Count(); ++index) {
    const tObjectLocation* mine = *reinterpret_cast<tObjectLocation**>(locations->Slot(index));
    const tObjectLocation* theirs = *reinterpret_cast<tObjectLocation**>(other.locations->Slot(index));
    if (mine->key != theirs->key || mine->position.x != theirs->position.x ||
        mine->position.y != theirs->position.y)
      return false;
  }
  return true;
}

namespace {

// The first element of the root picture of type T that the test accepts.
template <class T, class tTest>
T* find_in_root(tPicture& root, tTest accepts) {
  pGraphic_tCollect* children = root.GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    auto* element = dynamic_cast<T*>(*children->Slot(index));
    if (element != nullptr && accepts(element)) return element;
  }
  return nullptr;
}

}  // namespace

// ---- The surface ----

tErdCad::tErdCad(const tRect& extent, tResourceManager* styles)
    : tCadBase(extent),
      selectionList_(new tCollect),
      grid_(0, 0, 20, 20, {extent.width - 2, extent.height - 2}) {
  selectionList_->AddRef();
  if (styles != nullptr) styles->Register(this);
}

tErdCad::~tErdCad() {
  if (lastPlaced_ != nullptr) lastPlaced_->Release();
  if (modelBox_ != nullptr) modelBox_->Release();
  if (cursorOverride_ != nullptr) cursorOverride_->Release();
  selectionList_->Release();
}

int32_t tErdCad::LayerOf(int32_t kind) {
  static constexpr int32_t kLevels[13] = {0, 1, 2, 3, 7, 5, 7, 7, 6, 4, 1, 1, 2};
  return kind >= 1 && kind <= 12 ? kLevels[kind] : 0;
}

tLocation tErdCad::SnapPoint(tLocation point) const {
  if (!snapToGrid_) return point;
  const auto snap = [](int32_t value, int32_t step) { return step > 0 ? value - value % step : value; };
  return {snap(point.x, snapSpacing_.width), snap(point.y, snapSpacing_.height)};
}

void tErdCad::SetDisplayValues(int32_t box, int32_t subCategory, int32_t relation, int32_t text) {
  boxFlags_ = box;
  subCategoryFlags_ = subCategory;
  relationFlags_ = relation;
  textFlags_ = text;
}

void tErdCad::SetUndoLists(tCollect* undo, tCollect* redo) {
  undoList_ = undo;
  redoList_ = redo;
}

tCollect* tErdCad::GetMultipleSelection() {
  auto* elements = new tCollect;
  tCollect* source = selectionList_->Count() > 0 ? selectionList_ : group_;
  if (source != nullptr) elements->AddAll(source);
  return elements;
}

int32_t tErdCad::GetDisplayOption(int32_t kind) {
  switch (kind) {
    case kErdEntity:
      return boxFlags_;
    case kErdSubCategory:
      return subCategoryFlags_;
    case kErdRelation:
      return relationFlags_;
    default:
      return 0;
  }
}

// The layered insert and the layer moves keep the root picture ordered by falling level: the
// element goes under the first other element the test accepts, on top when there is none.
template <class tTest>
void tErdCad::InsertUnderFirst(tErdObj* object, bool redraw, tTest accepts) {
  if (object == nullptr) return;
  tErdObj* before =
      find_in_root<tErdObj>(root_, [&](tErdObj* element) { return element != object && accepts(element); });
  if (before != nullptr)
    InsertGraphicBefore(object, before, redraw, true);
  else
    AddGraphic(object, redraw, true);
}

void tErdCad::InsertInLayer(tErdObj* object, bool redraw) {
  const int32_t level = object != nullptr ? LayerOf(object->GetKind()) : 0;
  InsertUnderFirst(object, redraw, [level](tErdObj* element) { return LayerOf(element->GetKind()) < level; });
}

void tErdCad::InsertAtLayerBottom(tErdObj* object, bool redraw) {
  const int32_t level = object != nullptr ? LayerOf(object->GetKind()) : 0;
  InsertUnderFirst(object, redraw,
                   [level](tErdObj* element) { return LayerOf(element->GetKind()) <= level; });
}

void tErdCad::BringToFront(tErdObj* object, bool redraw) {
  if (object == nullptr || root_.GetChildren()->IndexOf(object) == 0) return;
  tRef<tErdObj> held(object);
  RemoveGraphic(object, false, true);
  InsertInLayer(object, redraw);
}

void tErdCad::SendToBack(tErdObj* object, bool redraw) {
  if (object == nullptr || root_.GetChildren()->IndexOf(object) == 0) return;
  tRef<tErdObj> held(object);
  RemoveGraphic(object, false, true);
  InsertAtLayerBottom(object, redraw);
}

tErdObj* tErdCad::FindObject(int32_t key) {
  return find_in_root<tErdObj>(root_, [key](tErdObj* element) { return element->GetKeyValue() == key; });
}

tErdRelation* tErdCad::FindRelation(int32_t key, tErdVertex* parentBox, tErdVertex* childBox) {
  return find_in_root<tErdRelation>(root_, [&](tErdRelation* line) {
    return line->GetKeyValue() == key && line->GetParentEnd() == parentBox && line->GetChildEnd() == childBox;
  });
}

tErdVertex* tErdCad::FindSubCategory(int32_t key, tErdVertex* superTypeBox) {
  return find_in_root<tErdVertex>(root_, [&](tErdVertex* symbol) {
    return symbol->GetKind() == kErdSubCategory && symbol->GetKeyValue() == key &&
           symbol->GetFirstEnd() == superTypeBox;
  });
}

bool tErdCad::ReadObjects(tFile& file) {
  int32_t values[4] = {};
  for (int32_t& value : values) {
    if (!file.ReadLong(value)) return false;
  }
  SetDisplayValues(values[0] == 0 ? 10 : values[0], values[1], values[2] == 0 ? 20 : values[2], values[3]);
  int16_t count = 0;
  if (!file.ReadShort(count)) return false;
  for (int32_t index = 0; index < count; ++index) {
    int32_t kind = 0;
    if (!file.ReadLong(kind)) return false;
    tErdObj* object = CreateObject(kind);
    if (object == nullptr) return false;
    tRef<tErdObj> held(object);
    object->SetOwner(this);
    if (!object->Read(file)) return false;
    AddObject(object, false);
  }
  Update(true, false);
  modified_ = false;
  return true;
}

// ---- What the diagram documents give their bodies; until then each answers its failure value
// or does nothing, and the tests' document double stands in for them.

void tErdCad::SetDisplayOption(int32_t, int32_t) {}
bool tErdCad::AddObject(tErdObj*, bool) {
  return false;
}
void tErdCad::OpenObject(tErdObj*) {}
bool tErdCad::ExportMetafile(tCadView*, const tStr&) {
  return false;
}
bool tErdCad::IsSelected(tErdObj*) {
  return false;
}
tErdObj* tErdCad::CreateObject(int32_t) {
  return nullptr;
}
tErdObj* tErdCad::FindDiagramBox(const tStr&) {
  return nullptr;
}
void tErdCad::RemoveObject(tErdObj*) {}
tErdObj* tErdCad::HitTest(tLocation point) {
  return dynamic_cast<tErdObj*>(tCadBase::HitTest(point));
}
void tErdCad::PlaceNewBox(tErdObj*, bool) {}
void tErdCad::ResetPlacement() {}
void tErdCad::ToggleModelBox() {}
void tErdCad::ScalePositions(double, double, tCadView*) {}
void tErdCad::RerouteAll() {}
void tErdCad::RelayoutBoxes() {}
void tErdCad::RefreshObject(tErdObj*) {}
void tErdCad::RebuildPictures(tCadView*, tPainter*) {}
void tErdCad::RerouteMarkedLines(tErdRelation*, tPainter*, tCadView*) {}
void tErdCad::SetGridSpacing(int32_t, int32_t) {}
void tErdCad::ShowGrid(bool) {}
void tErdCad::ClearSelectionList() {}
void tErdCad::ClearAllSelection() {}
void tErdCad::AddToSelection(tErdObj*) {}
void tErdCad::SelectAll() {}
void tErdCad::MarkSelectionList(bool) {}
tRect tErdCad::GetSelectionBounds() {
  return {};
}
bool tErdCad::WriteObjects(tFile&) {
  return false;
}
void tErdCad::RememberStraightLines() {}
void tErdCad::RestraightenLines() {}
