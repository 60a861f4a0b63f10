// Keeping the model tree pane in step: the model agent's notices of added, renamed and removed
// objects and the diagram document's box events. Every operation touches only folders that are
// expanded now (a collapsed folder has no children and is listed afresh when it opens), then
// sets the expand button of the folder it touched.

#include "app/tree/dalvo_tree_view.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/objects/log_view_descr.h"
#include "model/data_model.h"

// ---- Primitives ----

int32_t tDalvoTreeView::RenameChildNode(HTREEITEM parent, int32_t number, const tStr& label, int32_t kind,
                                        bool anyKind) {
  // Returns 0 if the parent lists nothing now, 1 if the node was found and carries the label, and
  // 2 if the parent has children but not this one. Callers insert a node only on 2.
  tTree* tree = GetTree();
  // A parent without children may be collapsed or just empty; both give 0, and the caller's button
  // refresh is then all that happens.
  if (tree == nullptr || parent == nullptr || tree->GetChild(parent) == nullptr) return 0;
  HTREEITEM child = FindChildNode(parent, number, kind, anyKind);
  if (child == nullptr) return 2;
  // An unchanged label skips the sort, so repeated notices cost little.
  if (tree->GetItemText(child).Compare(label) != 0) {
    tree->SetItemText(child, label);
    SortChildren(parent);
  }
  return 1;
}

void tDalvoTreeView::RemoveChildNode(HTREEITEM parent, int32_t number, int32_t kind, bool anyKind) {
  tTree* tree = GetTree();
  if (tree == nullptr || parent == nullptr) return;
  HTREEITEM child = FindChildNode(parent, number, kind, anyKind);
  if (child == nullptr) return;
  // A first child with no next sibling is the only one, so the parent is collapsed rather than
  // left open with nothing in it.
  if (tree->GetChild(parent) == child && tree->GetNext(child) == nullptr) CollapseItem(parent, false);
  // Clears the selection before the delete, as the Windows tree control would otherwise move it to
  // a neighbouring item. Calls with anyKind, which the dictionary and member folders use, skip
  // this.
  if (!anyKind && (kind == kEntity || kind == kView || kind == kEmbeddedDiagram) &&
      tree->GetSelected() == child)
    tree->SelectItem(nullptr, false);
  tree->DeleteItem(child);
}

// ---- Dictionary level ----

void tDalvoTreeView::AddDictionaryObjectNode(int32_t folderKind, int32_t identifier, const tStr& caption) {
  HTREEITEM folder = GetDictionaryFolder(folderKind);
  if (folder == nullptr) return;
  // A notice for an object already listed turns into a rename, so a duplicate adds no second node.
  // The kind is left out of the search because the folder itself fixes it.
  if (RenameChildNode(folder, identifier, caption, 0, true) == 2)
    InsertObjectNode(folder, folderKind, 0, identifier, caption);
  RefreshButton(folder);
}

void tDalvoTreeView::RemoveDictionaryObjectNode(int32_t folderKind, int32_t identifier) {
  HTREEITEM folder = GetDictionaryFolder(folderKind);
  if (folder == nullptr) return;
  RemoveChildNode(folder, identifier, 0, true);
  // Needed even if no node was found: a collapsed folder may just have lost its last object and
  // with it the reason for a button.
  RefreshButton(folder);
}

void tDalvoTreeView::AddEntityNode(int32_t entityId, const tStr& caption) {
  tString label;
  // The label built from the model wins; the notice's caption serves only when there is none.
  if (!EntityLabel(entityId, label)) label = caption;
  AddDictionaryObjectNode(kEntities, entityId, label);
  // The diagram branch is only renamed here. Nodes are added to it by the box events, since an
  // entity in the dictionary need not be on the diagram.
  RenameChildNode(GetDiagramRoot(), entityId, label, kEntity, false);
}

void tDalvoTreeView::RemoveEntityNode(int32_t entityId) {
  RemoveDictionaryObjectNode(kEntities, entityId);
  HTREEITEM root = GetDiagramRoot();
  // The kind must match under the diagram root, which mixes entities, views and embedded diagrams:
  // entity 3 and view 3 can stand side by side.
  RemoveChildNode(root, entityId, kEntity, false);
  RefreshButton(root);
}

// A view can show up in three places: the dictionary's view folder, the member folders of its
// entity, and the diagram root, where it is renamed but not added.
void tDalvoTreeView::AddViewNode(int32_t viewId, int32_t entityId, const tStr& caption) {
  AddDictionaryObjectNode(kViews, viewId, caption);
  // An entityId of 0 means there is no entity whose member folders need the view.
  if (entityId != 0) AddMemberInBothBranches(kViews, viewId, entityId, caption);
  RenameChildNode(GetDiagramRoot(), viewId, caption, kView, false);
}

void tDalvoTreeView::RemoveViewNode(int32_t viewId, int32_t entityId) {
  RemoveDictionaryObjectNode(kViews, viewId);
  if (entityId != 0) RemoveMemberInBothBranches(kViews, viewId, entityId);
  HTREEITEM root = GetDiagramRoot();
  RemoveChildNode(root, viewId, kView, false);
  RefreshButton(root);
}

// Unlike entities and views, a procedure gets no node directly under the diagram root, so its
// folder and its entity's member folders are all there is to update.
void tDalvoTreeView::AddProcedureNode(int32_t procedureId, int32_t entityId, const tStr& caption) {
  AddDictionaryObjectNode(kProcedures, procedureId, caption);
  if (entityId != 0) AddMemberInBothBranches(kProcedures, procedureId, entityId, caption);
}

void tDalvoTreeView::RemoveProcedureNode(int32_t procedureId, int32_t entityId) {
  RemoveDictionaryObjectNode(kProcedures, procedureId);
  if (entityId != 0) RemoveMemberInBothBranches(kProcedures, procedureId, entityId);
}

// ---- Entity members ----

void tDalvoTreeView::AddMemberNode(HTREEITEM folder, int32_t identifier, int32_t entityId,
                                   const tStr& caption) {
  if (folder == nullptr) return;
  const int32_t folderKind = GetNodeValue(folder).kind;
  // Fields take their own path because their label comes from the model and not from the caption.
  if (folderKind == kFields) {
    AddFieldNode(folder, identifier, entityId, caption);
    return;
  }
  if (RenameChildNode(folder, identifier, caption, 0, true) == 2)
    InsertObjectNode(folder, folderKind, entityId, identifier, caption);
  RefreshButton(folder);
}

void tDalvoTreeView::AddFieldNode(HTREEITEM folder, int32_t fieldId, int32_t entityId, const tStr& caption) {
  if (folder == nullptr) return;
  tString label;
  // The result is kept for the insert below. For a field the model lacks, the caption can still
  // rename a listed node, but a result of 2 then adds nothing.
  const bool exists = FieldLabel(fieldId, label);
  if (!exists) label = caption;
  // A field the model does not have is only renamed, never added.
  if (RenameChildNode(folder, fieldId, label, 0, true) == 2 && exists)
    InsertObjectNode(folder, kFields, entityId, fieldId, label);
  RefreshButton(folder);
}

void tDalvoTreeView::RemoveMemberNode(HTREEITEM folder, int32_t identifier, int32_t) {
  if (folder == nullptr) return;
  RemoveChildNode(folder, identifier, 0, true);
  RefreshButton(folder);
}

// An entity may be listed in the dictionary branch, the diagram branch or both, each with its own
// member folders. A folder that is not there comes back null and is passed over.
void tDalvoTreeView::AddMemberInBothBranches(int32_t folderKind, int32_t identifier, int32_t entityId,
                                             const tStr& caption) {
  for (bool diagramBranch : {false, true})
    AddMemberNode(GetEntityMemberFolder(entityId, folderKind, diagramBranch), identifier, entityId, caption);
}

void tDalvoTreeView::RemoveMemberInBothBranches(int32_t folderKind, int32_t identifier, int32_t entityId) {
  for (bool diagramBranch : {false, true})
    RemoveMemberNode(GetEntityMemberFolder(entityId, folderKind, diagramBranch), identifier, entityId);
}

void tDalvoTreeView::UpdateFieldImage(HTREEITEM folder, int32_t fieldId) {
  tTree* tree = GetTree();
  if (tree == nullptr || folder == nullptr) return;
  HTREEITEM child = FindChildNode(folder, fieldId, 0, true);
  if (child == nullptr) return;
  tString label;
  // The label itself is not used; the call only makes sure the model still has the field before
  // its image is asked for.
  if (!FieldLabel(fieldId, label)) return;
  const int32_t image = GetFieldImage(fieldId);
  if (tree->GetItemImage(child) != image) {
    tree->SetItemImage(child, image);
    // Both images are set together, or the icon would change whenever the field is selected.
    tree->SetItemSelectedImage(child, image);
  }
}

// ---- Diagram branch ----

void tDalvoTreeView::AddDiagramEntityNode(int32_t entityId, const tStr& caption) {
  tTree* tree = GetTree();
  HTREEITEM root = GetDiagramRoot();
  if (tree == nullptr || root == nullptr) return;
  // With no children listed, the root is collapsed or empty, and inserting a single node would
  // show a partial list. Only the button is refreshed then.
  if (tree->GetChild(root) != nullptr) {
    // A box for a listed entity changes nothing, not even the label; renames come through
    // AddEntityNode.
    if (FindChildNode(root, entityId, kEntity, false) != nullptr) return;
    InsertNode(root, caption, MakeNodeValue(entityId, kEntity), ImageIndex(kImageEntity), 0, true,
               make_tree_handler(&tDalvoTreeView::ExpandEntity),
               make_tree_handler(&tDalvoTreeView::OpenDictionaryNode),
               make_tree_handler(&tDalvoTreeView::OnEntitySelected));
  }
  RefreshButton(root);
}

void tDalvoTreeView::AddDiagramViewNode(int32_t viewId, const tStr& caption) {
  tTree* tree = GetTree();
  HTREEITEM root = GetDiagramRoot();
  if (tree == nullptr || root == nullptr) return;
  if (tree->GetChild(root) != nullptr) {
    if (FindChildNode(root, viewId, kView, false) != nullptr) return;
    // Null stands where an entity passes its expand handler, as a view has nothing to list beneath
    // it.
    InsertNode(root, caption, MakeNodeValue(viewId, kView), ImageIndex(kImageView), 0, true, nullptr,
               make_tree_handler(&tDalvoTreeView::OpenViewDefinition),
               make_tree_handler(&tDalvoTreeView::OnViewSelected));
  }
  RefreshButton(root);
}

void tDalvoTreeView::AddDiagramNode(int32_t submodelNumber, const tStr& name) {
  HTREEITEM root = GetDiagramRoot();
  if (root == nullptr) return;
  // Renames a diagram already listed, where the entity and view counterparts leave the node as it
  // is.
  if (RenameChildNode(root, submodelNumber, name, kEmbeddedDiagram, false) == 2) {
    InsertNode(root, name, MakeNodeValue(submodelNumber, kEmbeddedDiagram), ImageIndex(kImageDiagram), 0,
               true, nullptr, make_tree_handler(&tDalvoTreeView::OpenDiagramNode),
               make_tree_handler(&tDalvoTreeView::OnDiagramSelected));
  }
  RefreshButton(root);
}

void tDalvoTreeView::RemoveDiagramNode(int32_t number, int32_t kind) {
  HTREEITEM root = GetDiagramRoot();
  RemoveChildNode(root, number, kind, false);
  RefreshButton(root);
}

void tDalvoTreeView::SelectDiagramNode(int32_t number, int32_t kind) {
  tTree* tree = GetTree();
  HTREEITEM root = GetDiagramRoot();
  if (tree == nullptr || root == nullptr) return;
  HTREEITEM child = FindChildNode(root, number, kind, false);
  // An item already selected must return here, before the flag below is raised for a selection
  // that would not change.
  if (child == nullptr || tree->GetSelected() == child) return;
  // Raised before SelectItem so that it is in place when the selection handlers run. This method
  // does not lower it.
  suppressSelect_ = true;
  tree->SelectItem(child, false);
}

void tDalvoTreeView::OnDisplayFlagsChanged(int32_t oldFlags, int32_t newFlags) {
  // The exclusive or leaves the bits that differ. From 0x21 to 0x01 the result is 0x20 and the
  // labels are redone; from 0x21 to 0x20 it is 0x01 and nothing happens.
  if (((oldFlags ^ newFlags) & 0x20) == 0) return;
  HTREEITEM entities = GetDictionaryFolder(kEntities);
  HTREEITEM root = GetDiagramRoot();
  RelabelEntities(entities);
  RelabelEntities(root);
  RelabelFields(entities);
  RelabelFields(root);
}

void tDalvoTreeView::RelabelEntities(HTREEITEM parent) {
  tTree* tree = GetTree();
  if (tree == nullptr || parent == nullptr) return;
  bool changed = false;
  for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) {
    const tNodeValue value = GetNodeValue(child);
    tString label;
    // The diagram root also holds views and embedded diagrams, which are skipped. An entity
    // without a label in the model keeps its old text.
    if (value.kind != kEntity || !EntityLabel(value.number, label)) continue;
    if (tree->GetItemText(child).Compare(label) != 0) {
      tree->SetItemText(child, label);
      changed = true;
    }
  }
  // Sorting waits until the walk is over, because it would reorder the siblings the loop is
  // stepping through.
  if (changed) SortChildren(parent);
}

void tDalvoTreeView::RelabelFields(HTREEITEM parent) {
  tTree* tree = GetTree();
  if (tree == nullptr || parent == nullptr) return;
  for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) {
    // Looks for the field folder among the children of each node. A collapsed entity has none and
    // is skipped; its fields get new labels when it is next opened.
    HTREEITEM fields = tree->GetChild(child);
    while (fields != nullptr && GetNodeValue(fields).kind != kFields) fields = tree->GetNext(fields);
    if (fields == nullptr) continue;
    bool changed = false;
    for (HTREEITEM field = tree->GetChild(fields); field != nullptr; field = tree->GetNext(field)) {
      tString label;
      if (!FieldLabel(GetNodeValue(field).number, label)) continue;
      if (tree->GetItemText(field).Compare(label) != 0) {
        tree->SetItemText(field, label);
        changed = true;
      }
    }
    // Each field folder is sorted on its own, and only if one of its labels changed.
    if (changed) SortChildren(fields);
  }
}

// ---- Box events of the diagram document ----

void tDalvoTreeView::OnBoxAdded(int32_t boxKind, int32_t keyNumber) {
  tString label;
  switch (boxKind) {
    case kErdEntity:
      // An entity the model cannot label gets no node.
      if (EntityLabel(keyNumber, label)) AddDiagramEntityNode(keyNumber, label);
      break;
    case kErdLogicalView: {
      // Without a model the reference is empty, the cast gives null and no node is added.
      tRef<tDescriptor> found(model_ != nullptr ? model_->GetLogViewById(keyNumber) : nullptr);
      if (auto* view = dynamic_cast<tLogViewDescr*>(found.Get()))
        AddDiagramViewNode(keyNumber, view->GetViewName());
      break;
    }
    case kErdDiagram: {
      tErdAgent* agent = GetAgent();
      tViewsDescr* views = agent != nullptr ? agent->GetViewsDescr() : nullptr;
      // If the agent or its views are missing, the label stays empty and the diagram is still
      // listed, unlike an entity or view that is not found.
      if (views != nullptr) label = views->GetNameByNumber(keyNumber);
      AddDiagramNode(keyNumber, label);
      break;
    }
    default:
      break;
  }
}

// Works from kind and number alone, so a node can go even when its object has already left the
// model. Box kinds without a node map to -1 and are ignored.
void tDalvoTreeView::OnBoxRemoved(int32_t boxKind, int32_t keyNumber) {
  const int32_t kind = boxKind == kErdEntity        ? kEntity
                       : boxKind == kErdLogicalView ? kView
                       : boxKind == kErdDiagram     ? kEmbeddedDiagram
                                                    : -1;
  if (kind >= 0) RemoveDiagramNode(keyNumber, kind);
}

// Pressing a box selects its node in the tree, if the diagram branch lists it now; the same
// mapping to node kinds applies as for removal.
void tDalvoTreeView::OnBoxPressed(int32_t boxKind, int32_t keyNumber) {
  const int32_t kind = boxKind == kErdEntity        ? kEntity
                       : boxKind == kErdLogicalView ? kView
                       : boxKind == kErdDiagram     ? kEmbeddedDiagram
                                                    : -1;
  if (kind >= 0) SelectDiagramNode(keyNumber, kind);
}
