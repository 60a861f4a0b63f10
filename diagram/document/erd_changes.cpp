// How a diagram follows its model: the pending object placed under its new key, lines and
// symbols another diagram placed, refreshes and removals by key, and the embedded-diagram boxes
// with their lines.

#include <cstdint>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/descriptor.h"
#include "foundation/num_list.h"
#include "graphics/graph.h"

namespace {

bool is_embedded_box(tClassX* object) {
  auto* element = dynamic_cast<tErdObj*>(object);
  return element != nullptr && element->GetKind() == kErdDiagram;
}

}  // namespace

tErdVertex* tErd::FindBox(tObjKey key) {
  return dynamic_cast<tErdVertex*>(FindObject(key.GetValue()));
}

tErdObj* tErd::TakePending(tObjKey key) {
  if (pendingObject_ == nullptr) return nullptr;
  tErdObj* pending = pendingObject_;
  pending->AddRef();
  pending->SetKeyValue(key.GetValue());
  pending->SetOwner(this);
  SetPendingObject(nullptr);
  return pending;  // the caller's reference
}

// ---- Creation reports ----

void tErd::OnEntityCreated(tObjKey key) {
  tErdObj* box = TakePending(key);
  if (box == nullptr) return;
  tRef<tErdObj> held(box);
  box->Release();
  AddObject(box, true);
  if (agent_ != nullptr) agent_->UpdateEmbeddedDiagrams(tString(), true, true);
}

void tErd::OnViewCreated(tObjKey key) {
  OnEntityCreated(key);
}

void tErd::OnRelationCreated(tObjKey key) {
  tErdObj* line = TakePending(key);
  if (line == nullptr) return;
  tRef<tErdObj> held(line);
  line->Release();
  AddObject(line, true);
  AddEmbeddedDiagramLines(key.GetNumber(), true);
  if (agent_ != nullptr) agent_->ShareNewRelation(this, line);
}

void tErd::OnSubCategoryCreated(tObjKey key) {
  tErdObj* pending = TakePending(key);
  if (pending == nullptr) return;
  tRef<tErdObj> held(pending);
  pending->Release();
  auto* symbol = dynamic_cast<tErdVertex*>(pending);
  AddObject(pending, true);
  if (agent_ != nullptr) agent_->ShareNewSubCategory(this, pending);
  auto* superType = symbol != nullptr ? dynamic_cast<tErdVertex*>(symbol->GetFirstEnd()) : nullptr;
  tErdRelation* line =
      NewRelationLine(tObjKey(tObjKey::kSubCategoryLine, key.GetNumber()).GetValue(), superType, symbol, 2);
  if (line == nullptr) return;
  tRef<tErdRelation> lineHeld(line);
  if (agent_ != nullptr) agent_->ShareNewRelation(this, line);
  line->SetOwner(this);
  AddObject(line, true);
}

// ---- Sharing ----

void tErd::PlaceNewRelation(tErdObj* line) {
  if (line == nullptr) return;
  tErdObj* first = line->GetFirstEnd();
  tErdObj* second = line->GetSecondEnd();
  if (first == nullptr || second == nullptr) return;
  // A super-type line leaves from a box and ends at the sub-category symbol: the symbol here is
  // the one of that key under this diagram's super-type box.
  tErdVertex* from = FindBox(first->GetKey());
  tErdVertex* to = second->GetKind() == kErdSubCategory && from != nullptr
                       ? FindSubCategory(second->GetKeyValue(), from)
                       : FindBox(second->GetKey());
  if (first->GetKind() == kErdSubCategory) {
    // A sub-type line: from the symbol under this diagram's super-type box.
    tErdObj* superType = first->GetFirstEnd();
    tErdVertex* superHere = superType != nullptr ? FindBox(superType->GetKey()) : nullptr;
    from = superHere != nullptr ? FindSubCategory(first->GetKeyValue(), superHere) : nullptr;
  }
  if (from != nullptr && to != nullptr && FindRelation(line->GetKeyValue(), from, to) == nullptr) {
    const uint32_t flags =
        HasKeyKind(line, tObjKey::kSubCategoryLine) ? 2u : static_cast<uint32_t>(relationFlags_);
    if (tErdRelation* copy = NewRelationLine(line->GetKeyValue(), from, to, flags)) {
      tRef<tErdRelation> held(copy);
      PlaceNewBox(copy, false);
    }
  }
  if (HasKeyKind(line, tObjKey::kRelation)) AddEmbeddedDiagramLines(line->GetKey().GetNumber(), true);
}

void tErd::PlaceNewSubCategory(tErdObj* symbol) {
  auto* other = dynamic_cast<tErdVertex*>(symbol);
  if (other == nullptr) return;
  tErdObj* superType = other->GetFirstEnd();
  tErdObj* subType = other->GetSecondEnd();
  tErdVertex* superHere = superType != nullptr ? FindBox(superType->GetKey()) : nullptr;
  tErdVertex* subHere = subType != nullptr ? FindBox(subType->GetKey()) : nullptr;
  if (superHere == nullptr || subHere == nullptr) return;
  if (FindSubCategory(other->GetKeyValue(), superHere) != nullptr) return;
  if (tErdVertex* copy = NewSubCategorySymbol(other->GetKeyValue(), superHere, subHere,
                                              static_cast<uint32_t>(subCategoryFlags_))) {
    tRef<tErdVertex> held(copy);
    PlaceNewBox(copy, false);
  }
}

// ---- Change and removal reports ----

void tErd::RefreshEntity(tObjKey key) {
  tErdObj* object = FindObject(key.GetValue());
  if (object == nullptr) return;
  RefreshObject(object);
  Update(true, false);
}

void tErd::RefreshSubCategory(tObjKey key) {
  RefreshEntity(key);
}

void tErd::RefreshView(tObjKey key) {
  RefreshEntity(key);
}

void tErd::RefreshRelation(tObjKey key) {
  bool found = false;
  tRef<tCollect> children(new tCollect);
  children->AddAll(root_.GetChildren());
  tCollIterOf<tClassX> items(children.Get());
  while (tClassX* item = items.Next()) {
    auto* object = dynamic_cast<tErdObj*>(item);
    if (object == nullptr || object->GetKeyValue() != key.GetValue()) continue;
    RefreshObject(object);
    found = true;
  }
  if (found) Update(true, false);
}

void tErd::RemoveAllWithKey(int32_t key) {
  tRef<tCollect> children(new tCollect);
  children->AddAll(root_.GetChildren());
  tCollIterOf<tClassX> items(children.Get());
  while (tClassX* item = items.Next()) {
    auto* object = dynamic_cast<tErdObj*>(item);
    if (object != nullptr && object->GetKeyValue() == key && object->GetOwner() == this) RemoveObject(object);
  }
}

void tErd::RemoveRelation(tObjKey key) {
  RemoveAllWithKey(key.GetValue());
}

void tErd::RemoveSubCategory(tObjKey key) {
  RemoveAllWithKey(tObjKey(tObjKey::kSubCategoryLine, key.GetNumber()).GetValue());
  RemoveAllWithKey(key.GetValue());
}

void tErd::RemoveEntity(tObjKey key) {
  if (tErdObj* object = FindObject(key.GetValue())) RemoveObject(object);
}

void tErd::RemoveView(tObjKey key) {
  RemoveEntity(key);
}

// ---- Embedded diagrams ----

namespace {

// The embedded-diagram boxes of the graph, each held.
tCollect* embedded_boxes(tGraph& graph) {
  auto* boxes = new tCollect;
  tCollIterOf<tVertex> vertices(graph.GetVertices());
  while (tVertex* vertex = vertices.Next()) {
    if (is_embedded_box(vertex->GetObject())) boxes->Add(vertex->GetObject());
  }
  return boxes;
}

}  // namespace

bool tErd::RefreshEmbeddedDiagrams(const tStr& internalName, bool reload, bool update) {
  bool any = false;
  tRef<tCollect> boxes(embedded_boxes(graph_));
  tCollIterOf<tErdObj> items(boxes.Get());
  while (tErdObj* box = items.Next()) {
    if (!internalName.IsEmpty() && !(box->GetInternalDiagramName() == internalName)) continue;
    if (reload) box->ForgetMemberEntities();
    RefreshObject(box);
    box->DropStaleLines();
    any = true;
  }
  if (update) Update(true, false);
  return any;
}

void tErd::ForgetEmbeddedMembers(const tStr& diagramName) {
  tRef<tCollect> boxes(embedded_boxes(graph_));
  tCollIterOf<tErdObj> items(boxes.Get());
  while (tErdObj* box = items.Next()) {
    if (diagramName.IsEmpty() || box->GetDiagramName() == diagramName) box->ForgetMemberEntities();
  }
}

void tErd::HideEmbeddedDiagramsNamed(const tStr& internalName, bool refresh) {
  tRef<tCollect> boxes(embedded_boxes(graph_));
  tCollIterOf<tErdObj> items(boxes.Get());
  while (tErdObj* box = items.Next()) {
    if (internalName.IsEmpty() || box->GetInternalDiagramName() == internalName)
      HideEmbeddedDiagram(box, true);
  }
  if (refresh) Refresh(true);
}

void tErd::AddEmbeddedDiagramLines(int32_t relationId, bool update, tCollect* boxes) {
  if (agent_ == nullptr) return;
  tDescriptor* relation = agent_->GetRelationDescr(tObjKey(tObjKey::kRelation, relationId));
  if (relation == nullptr) return;
  const int32_t parentId = field_long(relation, "I_PARENT");
  const int32_t childId = field_long(relation, "I_CHILD");
  const int32_t subCategoryId = field_long(relation, "I_SUBCAT");
  tRef<tCollect> own(boxes == nullptr ? embedded_boxes(graph_) : new tCollect);
  tCollect* given = boxes != nullptr ? boxes : own.Get();
  std::vector<tErdVertex*> parentSide;
  std::vector<tErdVertex*> childSide;
  std::vector<tErdVertex*> bothSides;
  tCollIterOf<tClassX> items(given);
  while (tClassX* item = items.Next()) {
    auto* box = dynamic_cast<tErdVertex*>(item);
    const tNumList* members = box != nullptr ? box->GetMemberEntities() : nullptr;
    if (members == nullptr) continue;
    const bool hasParent = members->Contains(parentId);
    const bool hasChild = members->Contains(childId);
    if (hasParent && !hasChild)
      parentSide.push_back(box);
    else if (hasChild && !hasParent)
      childSide.push_back(box);
    else if (hasParent && hasChild && showEmbeddedRelations_)
      bothSides.push_back(box);
  }
  tErdVertex* parentBox = FindBox(tObjKey(tObjKey::kEntity, parentId));
  tErdVertex* childBox = FindBox(tObjKey(tObjKey::kEntity, childId));
  const tObjKey key(tObjKey::kRelation, relationId);
  for (tErdVertex* a : parentSide) {
    AddEmbeddedDiagramLine(key, a, childBox, subCategoryId);
    for (tErdVertex* b : childSide) {
      if (b != a) AddEmbeddedDiagramLine(key, a, b, subCategoryId);
    }
  }
  for (tErdVertex* d : bothSides) AddEmbeddedDiagramLine(key, d, childBox, subCategoryId);
  for (tErdVertex* b : childSide) AddEmbeddedDiagramLine(key, parentBox, b, subCategoryId);
  for (tErdVertex* d : bothSides) AddEmbeddedDiagramLine(key, parentBox, d, subCategoryId);
  if (update) Update(true, false);
}

void tErd::AddEmbeddedDiagramLine(tObjKey key, tErdVertex* from, tErdVertex* to, int32_t subCategoryId) {
  if (from == nullptr || to == nullptr) return;
  bool hidden = false;
  if (subCategoryId != 0) {
    const int32_t symbolKey = tObjKey(tObjKey::kSubCategory, subCategoryId).GetValue();
    tErdVertex* symbol = FindSubCategory(symbolKey, from);
    if (symbol == nullptr) {
      symbol = NewSubCategorySymbol(symbolKey, from, to, static_cast<uint32_t>(subCategoryFlags_));
      if (symbol == nullptr) return;
      tRef<tErdVertex> held(symbol);
      symbol->SetOwner(this);
      AddObject(symbol, true);
      if (tErdRelation* line = NewRelationLine(tObjKey(tObjKey::kSubCategoryLine, subCategoryId).GetValue(),
                                               from, symbol, 2)) {
        tRef<tErdRelation> lineHeld(line);
        line->SetOwner(this);
        AddObject(line, true);
      }
    } else {
      hidden = symbol->IsHidden();
    }
    from = symbol;
  }
  bool exists = false;
  from->ForEachLine([&](tErdRelation* line) {
    if (line->GetChildEnd() == to && line->GetKeyValue() == key.GetValue()) exists = true;
  });
  if (exists) return;
  if (tErdRelation* line = NewRelationLine(key.GetValue(), from, to, static_cast<uint32_t>(relationFlags_))) {
    tRef<tErdRelation> held(line);
    PlaceNewBox(line, false);
    if (hidden) line->SetHidden(true);
  }
}
