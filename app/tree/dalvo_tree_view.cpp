#include "app/tree/dalvo_tree_view.h"

#include <functional>

#include "foundation/file.h"

tDalvoTreeView::tDalvoTreeView(tErd* document, const tRect& area, tWindow* parent)
    : tTreeView(parent, area, false, 0), document_(document) {
  if (tTree* tree = GetTree()) tree->SetItemHeight(18);
}

int32_t tDalvoTreeView::ObjectNodeKind(int32_t groupKind) {
  if (groupKind == kEntitiesGroup) return kEntityNode;
  if (groupKind == kViewsGroup) return kViewNode;
  return groupKind + 64;
}

// ---- Keyed nodes ----

HTREEITEM tDalvoTreeView::AddKeyedNode(HTREEITEM parent, int32_t key, const tStr& text) {
  HTREEITEM item = AddSortedChild(text, parent, 0, 0);
  tTree* tree = GetTree();
  if (item == nullptr || tree == nullptr) return nullptr;
  if (tTreeItemCB* record = tree->GetItemData(item)) record->userValue = key;
  return item;
}

HTREEITEM tDalvoTreeView::FindChildByKey(HTREEITEM parent, int32_t key) {
  tTree* tree = GetTree();
  if (tree == nullptr) return nullptr;
  for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) {
    if (GetItemUserValue(child) == key) return child;
  }
  return nullptr;
}

void tDalvoTreeView::PutKeyedChild(HTREEITEM parent, int32_t key, const tStr& text) {
  tTree* tree = GetTree();
  if (tree == nullptr || parent == nullptr || tree->GetChild(parent) == nullptr) return;
  if (HTREEITEM existing = FindChildByKey(parent, key)) {
    tree->SetItemText(existing, text);
    return;
  }
  AddKeyedNode(parent, key, text);
}

HTREEITEM tDalvoTreeView::GetBranch(int32_t kind) {
  return FindChildByKey(nullptr, MakeNodeValue(0, kind));
}

bool tDalvoTreeView::IsExpanded(HTREEITEM item) {
  tTree* tree = GetTree();
  return tree != nullptr && item != nullptr && (tree->GetItemState(item) & TVIS_EXPANDED) != 0;
}

HTREEITEM tDalvoTreeView::FindNodeByKey(int32_t key, int32_t depth) {
  tTree* tree = GetTree();
  if (tree == nullptr) return nullptr;
  std::function<HTREEITEM(HTREEITEM, int32_t)> search = [&](HTREEITEM parent, int32_t level) -> HTREEITEM {
    if (level > depth) return nullptr;
    for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) {
      if (GetItemUserValue(child) == key) return child;
      if (HTREEITEM found = search(child, level + 1)) return found;
    }
    return nullptr;
  };
  return search(nullptr, 1);
}

void tDalvoTreeView::PutNode(int32_t groupKind, int32_t entityId, int32_t identifier, const tStr& text) {
  const int32_t key = MakeNodeValue(identifier, ObjectNodeKind(groupKind));
  if (entityId == 0) {
    PutKeyedChild(FindChildByKey(GetBranch(kDictionaryBranch), MakeNodeValue(0, groupKind)), key, text);
    return;
  }
  const int32_t entityKey = MakeNodeValue(entityId, kEntityNode);
  const int32_t branchKey = MakeNodeValue(entityId, groupKind);
  HTREEITEM entities = FindChildByKey(GetBranch(kDictionaryBranch), MakeNodeValue(0, kEntitiesGroup));
  for (HTREEITEM entity :
       {FindChildByKey(entities, entityKey), FindChildByKey(GetBranch(kDiagramBranch), entityKey)}) {
    if (entity != nullptr) PutKeyedChild(FindChildByKey(entity, branchKey), key, text);
  }
}

void tDalvoTreeView::RemoveNode(int32_t identifier, int32_t kind) {
  const int32_t key = MakeNodeValue(identifier, kind);
  tTree* tree = GetTree();
  if (tree == nullptr) return;
  while (HTREEITEM item = FindNodeByKey(key, INT32_MAX)) tree->DeleteItem(item);
}

void tDalvoTreeView::AddEntityNode(int32_t identifier, const tStr& text) {
  PutNode(kEntitiesGroup, 0, identifier, text);
  tTree* tree = GetTree();
  HTREEITEM onDiagram = FindChildByKey(GetBranch(kDiagramBranch), MakeNodeValue(identifier, kEntityNode));
  if (tree != nullptr && onDiagram != nullptr) tree->SetItemText(onDiagram, text);
}

void tDalvoTreeView::AddViewNode(int32_t identifier, const tStr& text) {
  PutNode(kViewsGroup, 0, identifier, text);
  tTree* tree = GetTree();
  HTREEITEM onDiagram = FindChildByKey(GetBranch(kDiagramBranch), MakeNodeValue(identifier, kViewNode));
  if (tree != nullptr && onDiagram != nullptr) tree->SetItemText(onDiagram, text);
}

// ---- Tree state ----

bool tDalvoTreeView::WriteTreeState(tFile& file) {
  tTree* tree = GetTree();
  std::function<bool(HTREEITEM, int32_t)> visit = [&](HTREEITEM parent, int32_t depth) {
    for (HTREEITEM child = tree != nullptr ? tree->GetChild(parent) : nullptr; child != nullptr;
         child = tree->GetNext(child)) {
      if (!IsExpanded(child)) continue;
      const int32_t key = GetItemUserValue(child);
      if (!file.WriteLong(key) || !file.WriteLong(depth) || !visit(child, depth + 1)) return false;
    }
    return true;
  };
  const int32_t end = -1;
  return visit(nullptr, 1) && file.WriteLong(end) && file.WriteLong(end);
}

bool tDalvoTreeView::ReadTreeState(tFile& file) {
  for (;;) {
    int32_t key = 0;
    int32_t depth = 0;
    if (!file.ReadLong(key) || !file.ReadLong(depth)) return false;
    if (key == -1) return true;
    if (HTREEITEM item = FindNodeByKey(key, depth)) ExpandItem(item);
  }
}
