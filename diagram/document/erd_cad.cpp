/*
 * Keeps an ERD surface in step across several stores: the root picture that holds the stacking
 * order, the graph that joins boxes and lines, an index by key with a member count per layer, and
 * the selection. AddObject and RemoveObject update these stores together, and loading, placing and
 * the model box toggle all go through them. Work that changes box geometry settles the boxes first
 * and routes the lines afterwards, because a line's course follows from its boxes; repainting then
 * comes from the invalidated areas. Entity display flags can also push boxes apart and record an
 * undo step. Saving walks the graph and then the root, in the order that loading depends on.
 */
#include "diagram/document/erd_cad.h"

#include <cstdint>
#include <vector>

#include "diagram/document/box_push.h"
#include "diagram/document/diagram_settings.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_diagram.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_field.h"
#include "diagram/elements/erd_logical_view.h"
#include "diagram/elements/erd_model_box.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_shapes.h"
#include "diagram/elements/erd_sub_category.h"
#include "diagram/elements/erd_text.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/file.h"
#include "foundation/num_list.h"
#include "graphics/cad_view.h"
#include "graphics/rect_ops.h"
#include "graphics/resource_manager.h"
#include "gui/icon.h"
#include "gui/main_view.h"
#include "gui/metafile.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "gui/tree_pane.h"
#include "platform/os/path.h"

// ---- Undo steps ----

tUndoSession::tUndoSession(int32_t boxFlags)
    : boxDisplayFlags(boxFlags), locations(new tCollectOf<tObjectLocation>) {
  // The session holds its own reference to the list, given back in the destructor.
  locations->AddRef();
}

tUndoSession::~tUndoSession() {
  locations->Release();
}

// Stores the key and position rather than the element, so a restore looks the element up again and
// passes over a key that no longer finds one.
void tUndoSession::RecordLocation(tErdObj* object) {
  if (object == nullptr) return;
  locations->Add(new tObjectLocation(object->GetKeyValue(), object->GetPosition()));
}

// Compares pair by pair in the order of recording, so the same boxes recorded in another order
// count as different. The display flags take no part in the comparison.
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
  // Slots count from 1, which leaves 0 free as the "not found" answer of IndexOf. A slot is the
  // address of the stored pointer, hence the dereference, and children of another type fail the
  // cast and are passed over.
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

// Gives back the references held in members. The undo and redo lists are absent here because
// SetUndoLists takes no reference.
tErdCad::~tErdCad() {
  if (lastPlaced_ != nullptr) lastPlaced_->Release();
  if (modelBox_ != nullptr) modelBox_->Release();
  if (cursorOverride_ != nullptr) cursorOverride_->Release();
  for (tMouseCursor* cursor : hitCursors_)
    if (cursor != nullptr) cursor->Release();
  selectionList_->Release();
}

// Maps a kind to its layer. Higher levels stand earlier in the root's list and so lie beneath
// lower ones: kind 8 has level 6 and lies under kind 1 with level 1. Level 0 means "no layer", and
// AddObject refuses such a kind. The result indexes layerCounts_, which therefore needs a slot for
// each level up to 7.
int32_t tErdCad::LayerOf(int32_t kind) {
  static constexpr int32_t kLevels[13] = {0, 1, 2, 3, 7, 5, 7, 7, 6, 4, 1, 1, 2};
  return kind >= 1 && kind <= 12 ? kLevels[kind] : 0;
}

// Stores the flags and nothing else: elements already on the surface keep theirs. SetDisplayOption
// is the route that also restyles the elements.
void tErdCad::SetDisplayValues(int32_t box, int32_t subCategory, int32_t relation, int32_t text) {
  boxFlags_ = box;
  subCategoryFlags_ = subCategory;
  relationFlags_ = relation;
  textFlags_ = text;
}

// The lists are borrowed. They have to stay alive for as long as this surface may use them, or be
// replaced with null, which the users of undoList_ test for.
void tErdCad::SetUndoLists(tCollect* undo, tCollect* redo) {
  undoList_ = undo;
  redoList_ = redo;
}

// Returns a new collection with no reference added, empty rather than null when nothing is
// selected. The selection list takes precedence; the group counts only while that list is empty.
// Being a copy, it stays unchanged while the caller alters the selection.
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
// element goes under the first other element the test accepts, on top when there is none. The
// walk is the fallback for a root whose order the layer counts do not describe.
template <class tTest>
void tErdCad::InsertUnderFirst(tErdObj* object, bool redraw, tTest accepts) {
  if (object == nullptr) return;
  ++rootWalks_;
  tErdObj* before = nullptr;
  pGraphic_tCollect* children = root_.GetChildren();
  // The walk starts at the end of the list, which is the top, and stops at the first element that
  // fails the test, so the result is the lowest member of the unbroken run at the top. With levels
  // 7, 3, 1 in the list and a new object of level 3 tested for "below 3", it takes the 1, stops at
  // the 3 and inserts before the 1.
  for (int32_t index = children->Count(); index >= 1; --index) {
    auto* element = dynamic_cast<tErdObj*>(*children->Slot(index));
    if (element == nullptr || element == object) continue;
    if (!accepts(element)) break;
    before = element;
  }
  if (before != nullptr)
    InsertGraphicBefore(object, before, redraw, true);
  else
    AddGraphic(object, redraw, true);
}

// Pairs with UnindexMember. LayerPlace turns these counts straight into a position, so an insert
// or removal in the root that skips its index step can make the counts disagree with the root and
// force a rebuild.
void tErdCad::IndexMember(tErdObj* object) {
  ++layerCounts_[static_cast<size_t>(LayerOf(object->GetKind()))];
  byKey_.emplace(object->GetKeyValue(), object);
}

void tErdCad::UnindexMember(tErdObj* object) {
  int32_t& count = layerCounts_[static_cast<size_t>(LayerOf(object->GetKind()))];
  if (count > 0) --count;
  // The key may have changed since the insert: the entry is found by the object then.
  auto [first, last] = byKey_.equal_range(object->GetKeyValue());
  for (auto at = first; at != last; ++at) {
    if (at->second == object) {
      byKey_.erase(at);
      return;
    }
  }
  // Looks through the whole index by identity, which is slower but does not depend on the key
  // under which the entry was filed.
  for (auto at = byKey_.begin(); at != byKey_.end(); ++at) {
    if (at->second == object) {
      byKey_.erase(at);
      return;
    }
  }
}

// Rebuilds counts and index from the root's real children. A child that is not a tErdObj gets no
// entry, so LayerPlace can still fail afterwards, and the callers then fall back to the walk.
void tErdCad::ReindexRoot() {
  ++rootWalks_;
  layerCounts_.fill(0);
  byKey_.clear();
  pGraphic_tCollect* children = root_.GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    if (auto* element = dynamic_cast<tErdObj*>(*children->Slot(index))) IndexMember(element);
  }
}

// Returns how many children come before the place, or -1 when the counts do not match the root.
// With two members at level 7, one at 3 and four at 1, an object of level 3 gets 2 + 1 = 3 on top
// of its own layer and 2 at the bottom of it.
int32_t tErdCad::LayerPlace(int32_t level, bool aboveOwnLayer) {
  // Falling levels from the front: the place is after every member of a higher level (and of
  // the own level when the object goes on top of it).
  const int32_t from = aboveOwnLayer ? level : level + 1;
  int32_t above = 0;
  for (int32_t higher = from; higher < static_cast<int32_t>(layerCounts_.size()); ++higher)
    above += layerCounts_[static_cast<size_t>(higher)];
  pGraphic_tCollect* children = root_.GetChildren();
  // A foreign child yields -1, distinct from level 0, so such a neighbour on either side of the
  // place makes the check fail.
  const auto levelAt = [&](int32_t index) {
    auto* element = dynamic_cast<tErdObj*>(*children->Slot(index));
    return element != nullptr ? LayerOf(element->GetKind()) : -1;
  };
  // The neighbours of the place confirm that the counts describe the root.
  const bool fits = above <= children->Count() && (above == 0 || levelAt(above) >= from) &&
                    (above == children->Count() || (levelAt(above + 1) >= 0 && levelAt(above + 1) < from));
  return fits ? above : -1;
}

void tErdCad::InsertInLayer(tErdObj* object, bool redraw) {
  if (object == nullptr) return;
  const int32_t level = LayerOf(object->GetKind());
  // An object that is still a child of the root is included in the counts itself, so no place is
  // computed for it. It goes to the walk, which leaves the object out of account.
  int32_t above = object->GetParent() != &root_ ? LayerPlace(level, true) : -1;
  if (above < 0) {
    // The first failure may only mean stale counts, so they are rebuilt and the place is tried
    // once more before the walk is used.
    ReindexRoot();
    above = object->GetParent() != &root_ ? LayerPlace(level, true) : -1;
  }
  if (above >= 0)
    InsertGraphicAt(object, above, redraw, true);
  else
    InsertUnderFirst(object, redraw,
                     [level](tErdObj* element) { return LayerOf(element->GetKind()) < level; });
  // Indexed after the insert: counted any earlier, the object would shift the place computed for
  // it by one.
  IndexMember(object);
}

// Differs from InsertInLayer in two places: the own layer is left out of the sum, and the fallback
// test also accepts equal levels. The object thus ends beneath its peers but still above the
// layers of higher level.
void tErdCad::InsertAtLayerBottom(tErdObj* object, bool redraw) {
  if (object == nullptr) return;
  const int32_t level = LayerOf(object->GetKind());
  int32_t above = object->GetParent() != &root_ ? LayerPlace(level, false) : -1;
  if (above < 0) {
    ReindexRoot();
    above = object->GetParent() != &root_ ? LayerPlace(level, false) : -1;
  }
  if (above >= 0)
    InsertGraphicAt(object, above, redraw, true);
  else
    InsertUnderFirst(object, redraw,
                     [level](tErdObj* element) { return LayerOf(element->GetKind()) <= level; });
  IndexMember(object);
}

void tErdCad::RemoveGraphic(tGraphic* graphic, bool immediate, bool redraw) {
  auto* object = dynamic_cast<tErdObj*>(graphic);
  // Has to come before the base call, which can change the parent tested here. Elements nested
  // deeper than the root were not indexed by the layered inserts and are left alone.
  if (object != nullptr && graphic->GetParent() == &root_) UnindexMember(object);
  tCadBase::RemoveGraphic(graphic, immediate, redraw);
}

void tErdCad::Cleanup() {
  tCadBase::Cleanup();
  // The index is emptied along with the children; an entry left behind would let FindByKey reach
  // an element that has gone.
  layerCounts_.fill(0);
  byKey_.clear();
}

// Raises the object within its own layer, not over the whole diagram, and ignores anything that is
// not a direct child of the root.
void tErdCad::BringToFront(tErdObj* object, bool redraw) {
  if (object == nullptr || root_.GetChildren()->IndexOf(object) == 0) return;
  // Keeps the object alive between its removal from the root and its return. The removal comes
  // first so that the counts describe the other members alone.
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

// The one member of the key the test accepts; the first in the root's order when there are
// several (the walk of old, for keys many members share).
template <class tTest>
tErdObj* tErdCad::FindByKey(int32_t key, tTest accepts) {
  tErdObj* found = nullptr;
  auto [first, last] = byKey_.equal_range(key);
  for (auto at = first; at != last; ++at) {
    tErdObj* element = at->second;
    // An entry is filed under the key the element had when it was indexed, so the current key and
    // the parent are checked again before the element is accepted.
    if (element->GetKeyValue() != key || element->GetParent() != &root_ || !accepts(element)) continue;
    // A second match makes the index insufficient, since entries of one key do not follow the
    // stacking order. The walk over the root then decides which comes first.
    if (found != nullptr) {
      ++rootWalks_;
      return find_in_root<tErdObj>(
          root_, [&](tErdObj* candidate) { return candidate->GetKeyValue() == key && accepts(candidate); });
    }
    found = element;
  }
  return found;
}

tErdObj* tErdCad::FindObject(int32_t key) {
  return FindByKey(key, [](tErdObj*) { return true; });
}

tErdRelation* tErdCad::FindRelation(int32_t key, tErdVertex* parentBox, tErdVertex* childBox) {
  // The key alone is not enough, as lines may share it; both end boxes must be the very same
  // objects. The static_cast rests on this test, which accepts nothing but a tErdRelation.
  return static_cast<tErdRelation*>(FindByKey(key, [&](tErdObj* element) {
    auto* line = dynamic_cast<tErdRelation*>(element);
    return line != nullptr && line->GetParentEnd() == parentBox && line->GetChildEnd() == childBox;
  }));
}

tErdVertex* tErdCad::FindSubCategory(int32_t key, tErdVertex* superTypeBox) {
  return static_cast<tErdVertex*>(FindByKey(key, [&](tErdObj* element) {
    auto* symbol = dynamic_cast<tErdVertex*>(element);
    return symbol != nullptr && symbol->GetKind() == kErdSubCategory && symbol->GetFirstEnd() == superTypeBox;
  }));
}

// Returns false at the first value or record that cannot be read. Elements added up to then stay
// on the surface, so after a failure the caller holds a partly filled diagram.
bool tErdCad::ReadObjects(tFile& file) {
  int32_t values[4] = {};
  for (int32_t& value : values) {
    if (!file.ReadLong(value)) return false;
  }
  // A stored 0 for the box or relation flags is replaced by a default, while the other two keep
  // their 0. Stored values 0, 5, 0, 7 become 10, 5, 20, 7.
  SetDisplayValues(values[0] == 0 ? 10 : values[0], values[1], values[2] == 0 ? 20 : values[2], values[3]);
  int16_t count = 0;
  // Mended: a negative count read as no objects, and the next save wrote the diagram empty.
  if (!file.ReadShort(count) || count < 0) return false;
  for (int32_t index = 0; index < count; ++index) {
    int32_t kind = 0;
    // The kind is the first field of a record and is consumed here to choose the class, so Read
    // continues behind it.
    if (!file.ReadLong(kind)) return false;
    tErdObj* object = CreateObject(kind);
    if (object == nullptr) return false;
    // The reference covers the case where AddObject does not insert the element, as with a second
    // model box: it is then freed at the end of the round.
    tRef<tErdObj> held(object);
    object->SetOwner(this);
    if (!object->Read(file)) return false;
    AddObject(object, false);
  }
  Update(true, false);
  // AddObject marked the surface as changed for the elements it took; a diagram just read counts
  // as unchanged.
  modified_ = false;
  return true;
}

// ---- Adding and removing ----

namespace {

// The kinds that become vertices of the graph, so that lines can end at them.
bool is_box_kind(int32_t kind) {
  return kind == kErdEntity || kind == kErdSubCategory || kind == kErdDiagram || kind == kErdLogicalView;
}

// The kinds that share the entity display flags and have their pictures rebuilt. A sub-category
// symbol is a vertex too, but follows flags of its own.
bool is_big_box_kind(int32_t kind) {
  return kind == kErdEntity || kind == kErdDiagram || kind == kErdLogicalView;
}

// Routes the lines of the box (every one, or those marked for a route) and invalidates their area.
void reroute_lines_of(tErdCad& surface, tErdVertex* box, bool allLines) {
  // A box outside the graph or without lines has nothing to route, and a null end is accepted, so
  // callers need not test either.
  if (box == nullptr || box->GetVertex() == nullptr || box->GetLineCount() == 0) return;
  surface.InvalidateArea(box->RouteLines(allLines, false));
}

}  // namespace

// Enters an element in the graph where it belongs there, then in the root and its index, and tells
// the tree pane. False means that the element is null or its kind has no place on a surface.
bool tErdCad::AddObject(tErdObj* object, bool redraw) {
  if (object == nullptr) return false;
  const int32_t kind = object->GetKind();
  if (LayerOf(kind) == 0 || kind == kErdGraphic) return false;
  modified_ = true;
  if (kind == kErdModelBox) {
    // The surface holds one model box. A second one is reported as added but is not inserted, and
    // the first stays.
    if (modelBox_ != nullptr) return true;
    object->AddRef();
    modelBox_ = object;
  }
  object->SetOwner(this);
  if (kind == kErdRelation) {
    auto* line = static_cast<tErdRelation*>(object);
    // The edge must be in the graph before the reroutes below, which work on the lines of both end
    // boxes and have to find the new one among them.
    graph_.AddEdge(line, line->GetParentEnd(), line->GetChildEnd());
    line->UpdateFeedback();
    line->Relayout();
    // Routes just the lines marked for it, whereas RemoveObject routes every line left on both
    // boxes.
    reroute_lines_of(*this, line->GetParentEnd(), false);
    reroute_lines_of(*this, line->GetChildEnd(), false);
  } else {
    object->UpdateFeedback();
    if (object != laidOut_) object->Relayout();  // a box being placed was laid out to be placed
    if (is_box_kind(kind)) {
      auto* box = static_cast<tErdVertex*>(object);
      // The lookup comes first so that a box already known to the graph keeps its one vertex. The
      // box then points back to that vertex until RemoveObject clears the pointer.
      if (graph_.FindVertex(box) == nullptr) graph_.AddVertex(box);
      box->SetVertex(graph_.FindVertex(box));
    }
  }
  InsertInLayer(object, redraw);
  if (tTreePane* pane = tree_pane_of(this)) pane->OnBoxAdded(kind, object->GetKey().GetNumber());
  return true;
}

// Takes the element out of the group, the selection and the placement memory, so that none of them
// refers to it after its removal.
void tErdCad::ForgetObject(tErdObj* object) {
  if (group_ != nullptr) {
    if (const int32_t index = group_->IndexOf(object)) {
      group_->RemoveAt(index);
      // An empty group is replaced by null, because other methods take a group that is not null as
      // a sign that something is selected.
      if (group_->Count() == 0) {
        SetGroup(nullptr);
        DropAreaBand();
      } else {
        FitBandToSelection();
      }
    }
  }
  if (const int32_t index = selectionList_->IndexOf(object)) selectionList_->RemoveAt(index);
  if (object == selected_) {
    ClearSelection(true);
    SetMovingBand(nullptr);
  }
  if (object == lastPlaced_) {
    lastPlaced_->Release();
    lastPlaced_ = nullptr;
  }
}

void tErdCad::RemoveObject(tErdObj* object) {
  if (object == nullptr) return;
  // The collections and members cleared below may hold the last references, yet the element is
  // still used up to the end of the method.
  tRef<tErdObj> held(object);
  ForgetObject(object);
  const int32_t kind = object->GetKind();
  if (is_box_kind(kind)) {
    auto* box = static_cast<tErdVertex*>(object);
    if (tVertex* vertex = box->GetVertex(); vertex != nullptr) {
      // The box lets go of the vertex before the graph removes it, so no pointer to a removed
      // vertex remains in the box.
      box->SetVertex(nullptr);
      graph_.RemoveVertex(vertex);
    } else if (tVertex* found = graph_.FindVertex(box)) {
      graph_.RemoveVertex(found);
    }
  } else if (kind == kErdRelation) {
    auto* line = static_cast<tErdRelation*>(object);
    // The edge goes first, so that the lines remaining on both boxes are routed without the
    // removed one.
    graph_.RemoveEdgeOf(line);
    reroute_lines_of(*this, line->GetParentEnd(), true);
    reroute_lines_of(*this, line->GetChildEnd(), true);
  } else if (kind == kErdModelBox && object == modelBox_) {
    // Remembered for ToggleModelBox, which puts the next model box back in the same place.
    modelBoxPosition_ = object->GetPosition();
    modelBox_->Release();
    modelBox_ = nullptr;
  }
  if (root_.GetChildren()->IndexOf(object) != 0) RemoveGraphic(object, false, true);
  if (tTreePane* pane = tree_pane_of(this)) pane->OnBoxRemoved(kind, object->GetKey().GetNumber());
  // Whoever else still holds the element (a menu command, the caller) finds it without a diagram.
  object->SetOwner(nullptr);
  modified_ = true;
}

// No reference is added to the new element, so callers wrap it in a tRef at once. A null result
// means the kind cannot be created, and ReadObjects treats that as a failed read.
tErdObj* tErdCad::CreateObject(int32_t kind) {
  switch (kind) {
    case kErdEntity:
      return new tErdEntity();
    case kErdSubCategory:
      return new tErdSubCategory();
    case kErdRelation:
      return new tErdRelation();
    case kErdText:
      return new tErdText();
    case kErdRect:
      return new tErdRect();
    case kErdOval:
      return new tErdOval();
    case kErdPoly:
      return new tErdPoly();
    case kErdField:
      return new tErdField();
    case kErdModelBox:
      return new tErdModelBox();
    case kErdDiagram:
      return new tErdDiagram();
    case kErdLogicalView:
      return new tErdLogicalView();
    default:  // kind 4 and unknown kinds
      return nullptr;
  }
}

tErdRelation* tErdCad::NewRelationLine(int32_t key, tErdVertex* from, tErdVertex* to, uint32_t flags) {
  return new tErdRelation(key, from, to, flags, kNormal);
}

tErdVertex* tErdCad::NewSubCategorySymbol(int32_t key, tErdVertex* superType, tErdVertex* subType,
                                          uint32_t flags) {
  return new tErdSubCategory(key, superType, subType, flags, kNormal);
}

tErdObj* tErdCad::FindDiagramBox(const tStr& diagramName) {
  tCollIterOf<tVertex> vertices(graph_.GetVertices());
  while (tVertex* vertex = vertices.Next()) {
    auto* box = dynamic_cast<tErdObj*>(vertex->GetObject());
    if (box == nullptr || box->GetKind() != kErdDiagram) continue;
    if (box->GetDiagramName() == diagramName) return box;
  }
  return nullptr;
}

tErdObj* tErdCad::HitTest(tLocation point) {
  return dynamic_cast<tErdObj*>(tCadBase::HitTest(point));
}

// ---- Placement ----

void tErdCad::ResetPlacement() {
  // Without a last box, the next PlaceNewBox starts over from the used area instead of continuing
  // to the right of the previous box.
  if (lastPlaced_ != nullptr) lastPlaced_->Release();
  lastPlaced_ = nullptr;
}

// Snapping has its own spacing, independent of the grid that is drawn.
tLocation tErdCad::SnapPoint(tLocation point) const {
  if (!snapToGrid_) return point;
  return {SnapToStep(point.x, snapSpacing_.width), SnapToStep(point.y, snapSpacing_.height)};
}

namespace {

bool inside(const tRect& outer, tLocation at, int32_t width, int32_t height) {
  // Edges are inclusive, hence the minus 1: a box at x 10 with width 5 covers 10 to 14 and still
  // fits an outer rectangle whose right edge is 14.
  return at.x >= outer.x && at.y >= outer.y && at.x + width - 1 <= outer.Right() &&
         at.y + height - 1 <= outer.Bottom();
}

}  // namespace

// The centre of the extent plus 5, moved up and left by half the first window's canvas.
tLocation tErdCad::WindowStart() {
  // With an extent from 0 of width 1000 and a canvas showing 400, x is 500 + 5 - 200 = 305.
  // Without a canvas it stays at 505.
  tLocation at{extent_.x + extent_.width / 2 + 5, extent_.y + extent_.height / 2 + 5};
  if (tErdView* view = GetView(); view != nullptr && view->GetCanvas() != nullptr) {
    const tRect& shown = view->GetCanvas()->GetViewRect();
    at.x -= shown.width / 2;
    at.y -= shown.height / 2;
  }
  return at;
}

// Finds a free spot for a box or field and adds it there. Other kinds are added at the position
// they already have. Boxes placed in succession form rows: each goes to the right of the last one
// until the extent is full.
void tErdCad::PlaceNewBox(tErdObj* box, bool belowUsedArea) {
  if (box == nullptr) return;
  tRef<tErdObj> held(box);
  const int32_t kind = box->GetKind();
  if (!is_big_box_kind(kind) && kind != kErdField) {
    box->SetOwner(this);
    AddObject(box, true);
    return;
  }
  box->SetOwner(this);
  // The size is known only after the layout, and for that the box needs its owner. AddObject later
  // skips a second layout because laidOut_ names this box.
  box->Relayout();
  tRect bounds;
  box->GetBounds(bounds);
  const int32_t w = bounds.width;
  const int32_t h = bounds.height;
  const int32_t gap = kind == kErdField ? 10 : 40;
  tRect used;
  // The used area kept from the last placement holds only while the change counter is the same and
  // a last box exists; otherwise it is measured again.
  const bool placedBefore =
      placedUsedKnown_ && placedChanges_ == GetUsedAreaChanges() && lastPlaced_ != nullptr;
  const bool hasUsed = placedBefore ? true : GetUsedArea(used) && used.width > 0 && used.height > 0;
  if (placedBefore) used = placedUsed_;
  const tRect& e = extent_;
  tLocation at;
  if (lastPlaced_ == nullptr) {
    if (root_.GetChildren()->Count() == 0 && kind != kErdField) {
      at = WindowStart();
    } else if (!hasUsed) {
      at = kind == kErdField ? tLocation{e.x + 5, e.y + 5} : tLocation{e.x + e.width / 2, e.y + e.height / 2};
    } else if (e.Bottom() - used.Bottom() > gap + 20) {
      // Below the used area when more than gap + 20 is free there. For a box that is over 60: with
      // the extent ending at 1000 and the used area at 900, 100 is enough and the box starts at
      // 940.
      at = {used.x, used.Bottom() + gap};
    } else if (used.y - e.y > gap + 20) {
      at = {used.x, used.y - (gap + 20)};
    } else {
      at = {used.x, e.y};
    }
  } else {
    tRect last;
    lastPlaced_->GetBounds(last);
    if (belowUsedArea && kind != kErdField)
      at = {used.x + 5, used.Bottom() + gap};
    else
      at = {last.Right() + gap, last.y};
    // Starts a new row when the spot runs out of the extent. With the last box ending at 900, a
    // gap of 40 and a width of 100, the box would reach 1039; in an extent ending at 999 it moves
    // to the left edge of the used area, below the last box.
    if (!inside(e, at, w, h)) at = {used.x + 5, last.Bottom() + gap};
  }
  // Last resort when no spot fits: x stays and the box goes 5 above the lower edge, even if
  // something is already there. An extent of height 1000 from 0 and a box of height 100 give y =
  // 895.
  if (!inside(e, at, w, h)) at.y = e.y + e.height - h - 5;
  at = SnapPoint(at);
  // lastPlaced_ owns a reference of its own, given back by ForgetObject, ResetPlacement or the
  // destructor.
  box->AddRef();
  if (lastPlaced_ != nullptr) lastPlaced_->Release();
  lastPlaced_ = box;
  box->MoveTo(at);
  laidOut_ = box;
  AddObject(box, true);
  laidOut_ = nullptr;
  const tRect placed = box->GetBox();
  placedUsed_ = hasUsed ? rect_union(used, placed) : placed;
  // Read after AddObject, so the change made by this very insert does not make the remembered area
  // look outdated. A run of placements thus extends the area by one box at a time without
  // measuring the whole surface.
  placedChanges_ = GetUsedAreaChanges();
  placedUsedKnown_ = true;
}

void tErdCad::ToggleModelBox() {
  if (modelBox_ != nullptr) {
    RemoveObject(modelBox_);
    Update(true, true);
    return;
  }
  tErdObj* box = CreateObject(kErdModelBox);
  if (box == nullptr) return;
  tRef<tErdObj> held(box);
  tLocation at;
  tRect used;
  // The position 0, 0 stands for "none remembered". The box then goes below the used area, or to
  // the window start on an empty surface.
  if (modelBoxPosition_.x != 0 || modelBoxPosition_.y != 0)
    at = modelBoxPosition_;
  else if (GetUsedArea(used) && used.width > 0 && used.height > 0)
    at = {used.x, used.y + used.height + 19};
  else
    at = WindowStart();
  box->SetOwner(this);
  box->MoveTo(at);
  AddObject(box, true);
}

// ---- Display options ----

void tErdCad::ApplyBoxFlags(tErdObj* box, int32_t flags) {
  // The boxes of other diagrams and of views take their own flags from the display mode.
  if (auto* embedded = dynamic_cast<tErdDiagram*>(box))
    embedded->ApplyDisplayFlags(static_cast<uint32_t>(flags));
  else if (auto* view = dynamic_cast<tErdLogicalView*>(box))
    view->ApplyDisplayFlags(static_cast<uint32_t>(flags));
  else if (box != nullptr)
    box->SetFlags(static_cast<uint32_t>(flags));
}

void tErdCad::SetDisplayOption(int32_t kind, int32_t flags) {
  // The windows set their options whenever they become active: the same flags change no line.
  const bool known = kind == kErdRelation || kind == kErdSubCategory || kind == kErdEntity;
  // Other kinds are kept out of the comparison because GetDisplayOption answers 0 for them, which
  // is not a stored value.
  if (known && flags == tErdCad::GetDisplayOption(kind)) return;
  // Has to run before any flags change: new flags can resize boxes and bend lines, and
  // RestraightenLines at the end works from what was noted here.
  RememberStraightLines();
  if (kind == kErdRelation && flags != relationFlags_) {
    relationFlags_ = flags;
    tCollIterOf<tEdge> edges(graph_.GetEdges());
    while (tEdge* edge = edges.Next()) {
      if (auto* line = dynamic_cast<tErdRelation*>(edge->GetObject()))
        line->SetFlags(static_cast<uint32_t>(flags));
    }
    InvalidateArea(extent_);
    Update(true, true);
    modified_ = true;
  } else if (kind == kErdSubCategory && flags != subCategoryFlags_) {
    subCategoryFlags_ = flags;
    tCollIterOf<tVertex> vertices(graph_.GetVertices());
    while (tVertex* vertex = vertices.Next()) {
      auto* symbol = dynamic_cast<tErdObj*>(vertex->GetObject());
      if (symbol != nullptr && symbol->GetKind() == kErdSubCategory)
        symbol->SetFlags(static_cast<uint32_t>(flags));
    }
    modified_ = true;
  } else if (kind == kErdEntity && flags != boxFlags_) {
    // The step is created with the old flags, before boxFlags_ changes, and must be the last entry
    // of the list when ApplyBoxFlagsWithExpansion fetches it to record the positions.
    if (diagram_setting("auto_expand", true) && undoList_ != nullptr)
      undoList_->Add(new tUndoSession(boxFlags_));
    const int32_t oldFlags = boxFlags_;
    boxFlags_ = flags;
    ApplyBoxFlagsWithExpansion(flags);
    modified_ = true;
    if (tTreePane* pane = tree_pane_of(this)) pane->OnDisplayFlagsChanged(oldFlags, flags);
  }
  RestraightenLines();
}

// Applies the flags to the big boxes and, with auto_expand on, pushes neighbours away from boxes
// whose size changed. When the push fails, flags and positions return to the recorded state.
void tErdCad::ApplyBoxFlagsWithExpansion(int32_t flags) {
  const bool expand = diagram_setting("auto_expand", true);
  tUndoSession* recording = nullptr;
  // Takes the newest undo entry to be a tUndoSession without checking, so the caller must have
  // added one just before.
  if (expand && undoList_ != nullptr && undoList_->Count() > 0)
    recording = static_cast<tUndoSession*>(undoList_->At(undoList_->Count()));
  std::vector<tVertexMoveInfo*> infos;
  tRef<tCollect> held(new tCollect);  // keeps the move infos
  tCollIterOf<tVertex> vertices(graph_.GetVertices());
  while (tVertex* vertex = vertices.Next()) {
    auto* box = dynamic_cast<tErdVertex*>(vertex->GetObject());
    if (box == nullptr || !is_big_box_kind(box->GetKind())) continue;
    tRect before;
    box->GetBounds(before);
    // Recorded for each box, resized or not, since a push may move any of them, and before the
    // flags are applied, so the old position is what gets stored.
    if (recording != nullptr) recording->RecordLocation(box);
    ApplyBoxFlags(box, flags);
    tRect after;
    box->GetBounds(after);
    // The last two values are the growth in size: a box going from 100 by 50 to 140 by 50 gives 40
    // and 0. A box that shrinks gives negative values.
    auto* info = new tVertexMoveInfo(box, before, after.width - before.width, after.height - before.height);
    held->Add(info);
    infos.push_back(info);
  }
  bool broken = false;
  if (expand) {
    tPushTable table(infos);
    for (int32_t position = 1; position <= table.Count() && !broken; ++position) {
      const tVertexMoveInfo* info = table.Info(position);
      // A box that kept its size starts no push, though it remains in the table and can be moved
      // by another one.
      if (info->dx == 0 && info->dy == 0) continue;
      tNumList chain(false);
      // Each push starts with a chain of its own that holds just the box whose size changed.
      chain.Push(position);
      broken = !PushApartBoxes(position, table, chain, info->dx, info->dy);
    }
  }
  if (broken && recording != nullptr) {
    boxFlags_ = recording->boxDisplayFlags;
    tCollIterOf<tObjectLocation> locations(recording->locations);
    while (tObjectLocation* location = locations.Next()) {
      if (tErdObj* object = FindObject(location->key)) {
        object->MoveTo(location->position);
        ApplyBoxFlags(object, boxFlags_);
      }
    }
    if (main_view() != nullptr) main_view()->RefreshDisplayModeButtons();
  }
  // The band and the lines come last, when the boxes stand at their final positions, whether
  // pushed apart or put back.
  FitBandToSelection();
  RerouteAll();
}

// Moves elements away from or toward a centre without changing their sizes. A selection limits
// which elements move, but the centre is still that of the view, or of the used area without a
// view. A factorY of 0 means "same as factorX".
void tErdCad::ScalePositions(double factorX, double factorY, tCadView* view) {
  if (factorY == 0) factorY = factorX;
  tRect around;
  if (view != nullptr)
    around = view->GetViewRect();
  else
    GetUsedArea(around);
  const double cx = around.x + around.width / 2;
  const double cy = around.y + around.height / 2;
  tRef<tCollect> objects(new tCollect);
  if (selectionList_->Count() > 0)
    objects->AddAll(selectionList_);
  else
    objects->AddAll(root_.GetChildren());
  tCollIterOf<tClassX> items(objects.Get());
  while (tClassX* item = items.Next()) {
    auto* object = dynamic_cast<tErdObj*>(item);
    // Lines are left out because RerouteAll derives their course from the moved boxes.
    if (object == nullptr || object->GetKind() == kErdRelation) continue;
    const tLocation from = object->GetPosition();
    // With the centre at 500 and a factor of 1.5, an element at 700 goes to 500 + 200 * 1.5 = 800.
    // The cast drops the fraction before the point is snapped.
    tLocation to{static_cast<int32_t>(cx + (from.x - cx) * factorX),
                 static_cast<int32_t>(cy + (from.y - cy) * factorY)};
    to = SnapPoint(to);
    // An element whose new position would leave the extent stays where it was, while the others
    // still move. The test looks at the position alone, not at the far corner.
    if (to.x >= extent_.x && to.y >= extent_.y && to.x <= extent_.Right() && to.y <= extent_.Bottom())
      object->MoveTo(to);
  }
  RerouteAll();
  modified_ = true;
}

// ---- Layout refreshes ----

void tErdCad::RerouteAll() {
  tCollIterOf<tVertex> vertices(graph_.GetVertices());
  while (tVertex* vertex = vertices.Next()) {
    auto* box = dynamic_cast<tErdVertex*>(vertex->GetObject());
    if (box != nullptr && (box->GetKind() == kErdEntity || box->GetKind() == kErdSubCategory))
      reroute_lines_of(*this, box, true);
  }
  InvalidateArea(extent_);
  Refresh(true);
}

void tErdCad::RelayoutBoxes() {
  tCollIterOf<tVertex> vertices(graph_.GetVertices());
  while (tVertex* vertex = vertices.Next()) {
    auto* box = dynamic_cast<tErdVertex*>(vertex->GetObject());
    if (box == nullptr) continue;
    const int32_t kind = box->GetKind();
    if (kind != kErdEntity && kind != kErdSubCategory && kind != kErdLogicalView) continue;
    box->UpdateFeedback();
    box->Relayout();
  }
  // One pass after the loop, since a line routed inside it could end at a box that has not been
  // laid out yet.
  RerouteAll();
}

void tErdCad::RefreshObject(tErdObj* object) {
  if (object == nullptr) return;
  tRect before;
  // The area is invalidated before and after the layout, because an element that shrinks would
  // otherwise leave its old edges on the screen.
  object->GetRedrawBox(before, true);
  InvalidateArea(before);
  object->Relayout();
  tRect after;
  object->GetRedrawBox(after, true);
  InvalidateArea(after);
  if (object->GetKind() == kErdEntity) reroute_lines_of(*this, static_cast<tErdVertex*>(object), true);
  modified_ = true;
}

void tErdCad::RebuildPictures(tCadView* view, tPainter* painter) {
  if (view == nullptr) {
    if (tErdView* window = GetView()) view = window->GetCanvas();
  }
  if (view == nullptr) return;
  // A painter passed in stays with the caller; only one fetched here is given back below.
  tPainter* own = painter == nullptr ? view->GetDiagramPainter() : nullptr;
  tPainter* used = painter != nullptr ? painter : own;
  if (used != nullptr) {
    tCollIterOf<tVertex> vertices(graph_.GetVertices());
    while (tVertex* vertex = vertices.Next()) {
      auto* box = dynamic_cast<tErdObj*>(vertex->GetObject());
      if (box != nullptr && is_big_box_kind(box->GetKind())) {
        box->BuildPicture(*used);
        ++pictureBuilds_;
      }
    }
    if (modelBox_ != nullptr) {
      modelBox_->BuildPicture(*used);
      ++pictureBuilds_;
    }
  }
  if (own != nullptr) view->ReleaseDiagramPainter(own);
  // Lines are rerouted after the box pictures are rebuilt, and even when no painter was available.
  tCollIterOf<tEdge> edges(graph_.GetEdges());
  while (tEdge* edge = edges.Next()) {
    if (auto* line = dynamic_cast<tErdRelation*>(edge->GetObject())) line->Reroute();
  }
  InvalidateArea(extent_);
}

void tErdCad::RerouteMarkedLines(tErdRelation* movedLine, tPainter* painter, tCadView* view) {
  tRect area;
  bool any = false;
  // Called before and after each reroute, so the area to repaint covers both the old and the new
  // course of a line.
  const auto take = [&](tErdRelation* line) {
    tRect box;
    line->GetBounds(box);
    area = any ? rect_union(area, box) : box;
    any = true;
  };
  tCollIterOf<tEdge> edges(graph_.GetEdges());
  while (tEdge* edge = edges.Next()) {
    auto* line = dynamic_cast<tErdRelation*>(edge->GetObject());
    if (line == nullptr || line == movedLine || !line->NeedsRoute()) continue;
    take(line);
    line->Reroute();
    take(line);
  }
  if (!any) return;
  area = rect_grown(area, 3);
  // The detour through window coordinates adds a margin of 2 window units whatever the zoom, on
  // top of the 3 diagram units added before.
  if (view != nullptr) area = view->WindowToDiagramRect(rect_grown(view->DiagramToWindowRect(area), 2));
  (void)painter;  // the repaint goes through the damage list, clipped to the area
  InvalidateArea(area);
  Refresh(true);
}

void tErdCad::SetGridSpacing(int32_t x, int32_t y) {
  grid_.spacingX = x;
  grid_.spacingY = y;
}

void tErdCad::ShowGrid(bool shown) {
  if (shown == gridShown_) return;
  gridShown_ = shown;
  InvalidateArea(extent_);
}

// ---- Selection ----

void tErdCad::SelectObject(tCadObj* object, bool mark, bool clear) {
  auto* element = dynamic_cast<tErdObj*>(object);
  // A hidden line or sub-category symbol cannot be selected, but a request to clear is still
  // honoured, so choosing one ends the earlier selection.
  if (element != nullptr && (element->GetKind() == kErdRelation || element->GetKind() == kErdSubCategory) &&
      element->IsHidden()) {
    if (clear && (selected_ != nullptr || group_ != nullptr)) ClearSelection(true);
    return;
  }
  tCadBase::SelectObject(object, mark, clear);
}

void tErdCad::ClearSelection(bool immediate) {
  if (selected_ != nullptr) {
    // selected_ may also be in the selection list; it leaves both, so that the list does not keep
    // an element whose selection has ended.
    if (const int32_t index = selectionList_->IndexOf(selected_)) selectionList_->RemoveAt(index);
  }
  tCadBase::ClearSelection(immediate);
}

void tErdCad::ClearSelectionList() {
  // Must precede RemoveAll, because the marks are reset by walking the list.
  MarkSelectionList(false);
  selectionList_->RemoveAll();
}

void tErdCad::ClearAllSelection() {
  // The list goes first, while selected_ is still set: MarkSelectionList passes over that element
  // and leaves its state to ClearSelection.
  ClearSelectionList();
  ClearSelection(true);
}

// False means null or already in the list. A hidden line or symbol returns true although it is not
// added.
bool tErdCad::AddToSelection(tErdObj* object) {
  if (object == nullptr) return false;
  if ((object->GetKind() == kErdRelation || object->GetKind() == kErdSubCategory) && object->IsHidden())
    return true;
  if (selectionList_->IndexOf(object) != 0) return false;
  selectionList_->Add(object);
  if (object != selected_) object->SetState(kSelected);
  InvalidateObject(object);
  return true;
}

void tErdCad::SelectAll() {
  ClearSelection(true);
  tCollIterOf<tClassX> children(root_.GetChildren());
  while (tClassX* child = children.Next()) AddToSelection(dynamic_cast<tErdObj*>(child));
  Update(true, true);
}

void tErdCad::MarkSelectionList(bool mark) {
  tCollIterOf<tClassX> items(selectionList_);
  while (tClassX* item = items.Next()) {
    auto* object = dynamic_cast<tErdObj*>(item);
    if (object == nullptr || object == selected_) continue;
    object->SetState(mark ? kSelected : kNormal);
    InvalidateObject(object);
  }
}

// Without a group the result is a 1 by 1 rectangle at the origin. Lines do not count toward the
// bounds, and a margin of 6 goes on each side: a box at 100, 100 of 50 by 20 gives 94, 94 and 62
// by 32.
tRect tErdCad::GetSelectionBounds() {
  if (group_ == nullptr) return {0, 0, 1, 1};
  tRect bounds{0, 0, 1, 1};
  bool any = false;
  tCollIterOf<tClassX> items(group_);
  while (tClassX* item = items.Next()) {
    auto* object = dynamic_cast<tErdObj*>(item);
    if (object == nullptr || object->GetKind() == kErdRelation) continue;
    tRect box;
    object->GetBounds(box);
    bounds = any ? rect_union(bounds, box) : box;
    any = true;
  }
  return {bounds.x - 6, bounds.y - 6, bounds.width + 12, bounds.height + 12};
}

bool tErdCad::IsSelected(tErdObj* object) {
  if (object == nullptr) return false;
  tCollect* source = selectionList_->Count() > 0 ? selectionList_ : group_;
  if (source == nullptr) return false;
  tCollIterOf<tClassX> items(source);
  while (tClassX* item = items.Next()) {
    auto* member = dynamic_cast<tErdObj*>(item);
    // Compares keys, not identity, so another element with the same key counts as selected too.
    if (member != nullptr && member->GetKeyValue() == object->GetKeyValue()) return true;
  }
  return false;
}

// ---- Painting ----

void tErdCad::PaintRect(tCadView* view, tPainter& painter, const tRect& clip) {
  // With feedbackOnly_ set, the grid and the elements are skipped and just the feedback and the
  // selection marks are drawn.
  if (!feedbackOnly_) {
    if (gridShown_ && !printing_) {
      tRef<tPen> gridPen(new tPen(kGridColour, PS_SOLID, 0));
      // Holds the painter's current pen while the grid pen replaces it, so that it is still there
      // to be put back.
      tRef<tPen> held(painter.GetState().GetPen());
      painter.SetPen(gridPen.Get());
      grid_.Draw(rect_grown(clip, 2), painter, false);
      painter.SetPen(held.Get());
    }
    root_.DrawChildrenClipped(painter, clip);
  }
  PaintFeedback(view, painter, clip);
  // Drawn last so that the marks lie over the elements. selected_ is left out here, as is any
  // element whose state is no longer kSelected.
  tCollIterOf<tClassX> items(selectionList_);
  while (tClassX* item = items.Next()) {
    auto* object = dynamic_cast<tErdObj*>(item);
    if (object != nullptr && object != selected_ && object->GetObjectState() == kSelected)
      object->DrawMarks(painter, clip);
  }
}

// ---- Object block ----

std::vector<tErdObj*> tErdCad::ObjectsInFileOrder() {
  std::vector<tErdObj*> order;
  pVertex_tCollect* vertices = graph_.GetVertices();
  // Boxes first and lines after them, so that a reader finds both ends of every line.
  for (const int32_t kind : {kErdEntity, kErdDiagram, kErdLogicalView, kErdSubCategory}) {
    for (int32_t index = 1; index <= vertices->Count(); ++index) {
      auto* object = dynamic_cast<tErdObj*>(vertices->At(index)->GetObject());
      if (object != nullptr && object->GetKind() == kind) order.push_back(object);
    }
  }
  pEdge_tCollect* edges = graph_.GetEdges();
  for (int32_t index = 1; index <= edges->Count(); ++index) {
    if (auto* object = dynamic_cast<tErdObj*>(edges->At(index)->GetObject())) order.push_back(object);
  }
  // These kinds are not in the graph, so they come from the root in stacking order. Loading puts
  // each one on top of its own layer, which restores their order within the layer.
  pGraphic_tCollect* children = root_.GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    auto* object = dynamic_cast<tErdObj*>(*children->Slot(index));
    if (object == nullptr) continue;
    const int32_t kind = object->GetKind();
    if (kind == kErdText || kind == kErdRect || kind == kErdPoly || kind == kErdField ||
        kind == kErdModelBox || kind == kErdOval)
      order.push_back(object);
  }
  return order;
}

bool tErdCad::WriteObjects(tFile& file) {
  const std::vector<tErdObj*> order = ObjectsInFileOrder();
  // The count is the records actually written, so a reader never runs past them.
  if (order.size() > static_cast<size_t>(kMaxFileObjects)) return false;
  // The four flags must keep the order in which ReadObjects takes them: box, sub-category,
  // relation, text.
  if (!file.WriteLong(boxFlags_) || !file.WriteLong(subCategoryFlags_) || !file.WriteLong(relationFlags_) ||
      !file.WriteLong(textFlags_))
    return false;
  // The count is a signed 16-bit field, so kMaxFileObjects must not exceed 32767; ReadObjects
  // rejects a negative count.
  if (!file.WriteShort(static_cast<int16_t>(order.size()))) return false;
  for (tErdObj* object : order) {
    if (!object->Write(file) || file.LastError() != 0) return false;  // the record begins with the kind
  }
  // Cleared only after the last record is written, so a failed save does not make the diagram look
  // saved.
  modified_ = false;
  return true;
}

void tErdCad::RememberStraightLines() {
  tRef<pGraphic_tCollect> children(root_.GetChildren());
  for (int32_t index = 1; index <= children->Count(); ++index) {
    if (auto* line = dynamic_cast<tErdRelation*>(*children->Slot(index))) line->NoteStraight();
  }
}

// The lines collect their damage; the views are invalidated once and paint from the message
// loop.
void tErdCad::RestraightenLines() {
  tRef<pGraphic_tCollect> children(root_.GetChildren());
  bool straightened = false;
  for (int32_t index = 1; index <= children->Count(); ++index) {
    // Straighten stands first in the "or", so it runs for every line; the other way round, the
    // first success would skip the rest.
    if (auto* line = dynamic_cast<tErdRelation*>(*children->Slot(index)))
      straightened = line->Straighten(false) || straightened;
  }
  if (straightened) Update(true, false);
}

void tErdCad::OpenObject(tErdObj* object) {
  if (object == nullptr) return;
  if (object->GetKind() == kErdText) static_cast<tErdText*>(object)->EditText();
  if (object->GetKind() == kErdModelBox) tErdModelBox::Open(static_cast<tErdModelBox*>(object));
}

// The used area into an enhanced metafile, drawn exactly as the canvas draws it at its zoom.
// Mended: a file that could not be written passed for an export; it is now reported.
bool tErdCad::ExportMetafile(tCadView* view, const tStr& fileName) {
  if (view == nullptr) return false;
  tRect used;
  if (!GetUsedArea(used)) used = tRect{0, 0, 0, 0};
  tPainter* screen = view->GetDiagramPainter();
  // The frame is the used area in window coordinates, so the size of the picture follows the
  // current zoom.
  const tRect frame = view->DiagramToWindowRect(used);
  tRef<tMetaFile> metafile(
      new tMetaFile(screen->GetDC(), fileName, frame.x, frame.y, frame.width, frame.height, ""));
  if (tPainter* painter = metafile->GetPainter()) {
    int32_t xViewport = 1;
    int32_t xWindow = 1;
    int32_t yViewport = 1;
    int32_t yWindow = 1;
    // Origin and scale are copied from the screen painter so that diagram coordinates land in the
    // metafile as they do on the canvas.
    screen->GetHorizontalScale(xViewport, xWindow);
    screen->GetVerticalScale(yViewport, yWindow);
    painter->SetOrigin(screen->GetOrigin());
    painter->SetScale(xViewport, xWindow, yViewport, yWindow);
    // Shares the canvas painting, so a grid that is shown and the marks of listed elements go into
    // the file as well.
    PaintRect(nullptr, *painter, used);
    // The painter is given back before EndRecording closes the file, and it is the result of that
    // call that decides success.
    metafile->ReleasePainter();
  }
  view->ReleaseDiagramPainter(screen);
  if (metafile->EndRecording()) return true;
  constexpr uint32_t kCannotCreateFile = 30389;  // "Cannot create file %s"
  tString text;
  format_res_string(text, kCannotCreateFile, native_path(fileName.Str()).c_str());
  if (tMainView* main = main_view()) main->ShowWarning(text);
  return false;
}
