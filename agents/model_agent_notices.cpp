// The agent's notices to the model tree panes (each open diagram's first window holds one) and
// its list of recently activated diagrams.

#include <functional>

#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/index_descr.h"
#include "gui/tree_pane.h"
#include "model/data_model.h"

namespace {

using tPane = tTreePane;

// Only AddRecentDiagram applies this limit. With nine names stored, adding a tenth, different one
// puts it at position 1 and drops the one pushed to position 10.
constexpr int32_t kMaxRecentDiagrams = 9;

// Only spaces count as blank: "" and "   " give false, while " A" or a lone tab gives true.
bool has_text(const tStr& text) {
  for (const char* c = text.Str(); *c != '\0'; ++c) {
    if (*c != ' ') return true;
  }
  return false;
}

}  // namespace

// Every notice runs this loop: the tree pane of each diagram's first window, in collection order;
// a diagram without a window, or a window without a tree pane, is passed over.
void tModelAgent::ForEachTreePane(const std::function<void(tTreePane*)>& visit) {
  // The notices pass lambdas that capture their arguments by reference, so visit has to run before
  // this returns and must not be kept for later.
  ForEachDiagram([&](tErd* diagram) {
    tErdView* window = diagram->GetView();
    if (tTreePane* pane = window != nullptr ? window->GetTreeView() : nullptr) visit(pane);
  });
}

// This goes to the diagrams themselves and not through ForEachTreePane, so a diagram without a
// window or tree pane is reached as well.
void tModelAgent::OnModelInfoChanged() {
  ForEachDiagram([](tErd* diagram) { diagram->RefreshModelBox(); });
}

void tModelAgent::OnEntityAdded(int32_t entityId, const tStr& caption) {
  ForEachTreePane([&](tPane* pane) { pane->AddEntityNode(entityId, caption); });
}
void tModelAgent::OnEntityDeleted(int32_t entityId) {
  ForEachTreePane([&](tPane* pane) { pane->RemoveEntityNode(entityId); });
}
void tModelAgent::OnViewAdded(int32_t viewId, int32_t entityId, const tStr& name) {
  ForEachTreePane([&](tPane* pane) { pane->AddViewNode(viewId, entityId, name); });
}
void tModelAgent::OnViewDeleted(int32_t viewId, int32_t entityId) {
  ForEachTreePane([&](tPane* pane) { pane->RemoveViewNode(viewId, entityId); });
}

// Objects of a Dictionary folder, and objects of an entity's folder (in both branches).
void tModelAgent::PutInGroup(int32_t groupKind, int32_t id, const tStr& name) {
  // The Changed notices have no separate rename call: a new name for an id the tree may already
  // show arrives here as an add, with the id telling the objects apart.
  ForEachTreePane([&](tPane* pane) { pane->AddDictionaryObjectNode(groupKind, id, name); });
}
void tModelAgent::PutInBranch(int32_t branchKind, int32_t entityId, int32_t id, const tStr& name) {
  // The pane takes the object's id before the entity's, the reverse of this method's own order.
  // Both are int32_t, so a swap would compile without a word.
  ForEachTreePane([&](tPane* pane) { pane->AddMemberInBothBranches(branchKind, id, entityId, name); });
}
// An entityId of 0 marks an object of a Dictionary folder, so a member's notice has to carry a
// nonzero one. Deleting domain 7 arrives as (kDomains, 0, 7) and takes the first branch; deleting
// field 7 of entity 3 arrives as (kFields, 3, 7) and takes the second.
void tModelAgent::RemoveFromTree(int32_t folderKind, int32_t entityId, int32_t id) {
  ForEachTreePane([&](tPane* pane) {
    if (entityId == 0)
      pane->RemoveDictionaryObjectNode(folderKind, id);
    else
      pane->RemoveMemberInBothBranches(folderKind, id, entityId);
  });
}

void tModelAgent::OnDomainChanged(int32_t id, const tStr& name) {
  PutInGroup(tPane::kDomains, id, name);
}
void tModelAgent::OnDomainDeleted(int32_t id) {
  RemoveFromTree(tPane::kDomains, 0, id);
}
// Procedures use neither PutInGroup nor PutInBranch: the pane gets the entityId as it came, zero
// included, and the choice of place is left to it.
void tModelAgent::OnProcedureChanged(int32_t id, int32_t entityId, const tStr& name) {
  ForEachTreePane([&](tPane* pane) { pane->AddProcedureNode(id, entityId, name); });
}
void tModelAgent::OnProcedureDeleted(int32_t id, int32_t entityId) {
  ForEachTreePane([&](tPane* pane) { pane->RemoveProcedureNode(id, entityId); });
}
void tModelAgent::OnRuleChanged(int32_t id, const tStr& name) {
  PutInGroup(tPane::kRules, id, name);
}
void tModelAgent::OnRuleDeleted(int32_t id) {
  RemoveFromTree(tPane::kRules, 0, id);
}
void tModelAgent::OnDefaultChanged(int32_t id, const tStr& name) {
  PutInGroup(tPane::kDefaults, id, name);
}
void tModelAgent::OnDefaultDeleted(int32_t id) {
  RemoveFromTree(tPane::kDefaults, 0, id);
}
void tModelAgent::OnConnectionChanged(int32_t id, const tStr& name) {
  PutInGroup(tPane::kConnections, id, name);
}
void tModelAgent::OnConnectionDeleted(int32_t id) {
  RemoveFromTree(tPane::kConnections, 0, id);
}
void tModelAgent::OnStorageChanged(int32_t id, const tStr& name) {
  PutInGroup(tPane::kStorages, id, name);
}
void tModelAgent::OnStorageDeleted(int32_t id) {
  RemoveFromTree(tPane::kStorages, 0, id);
}
void tModelAgent::OnTableSpaceChanged(int32_t id, const tStr& name) {
  PutInGroup(tPane::kTableSpaces, id, name);
}
void tModelAgent::OnTableSpaceDeleted(int32_t id) {
  RemoveFromTree(tPane::kTableSpaces, 0, id);
}
void tModelAgent::OnDataObjectTypeChanged(int32_t id, const tStr& name) {
  PutInGroup(tPane::kUserTypes, id, name);
}
void tModelAgent::OnDataObjectTypeDeleted(int32_t id) {
  RemoveFromTree(tPane::kUserTypes, 0, id);
}
void tModelAgent::OnSequenceChanged(int32_t id, const tStr& name) {
  PutInGroup(tPane::kSequences, id, name);
}
void tModelAgent::OnSequenceDeleted(int32_t id) {
  RemoveFromTree(tPane::kSequences, 0, id);
}

void tModelAgent::OnFieldChanged(int32_t fieldId, int32_t entityId, const tStr& text) {
  PutInBranch(tPane::kFields, entityId, fieldId, text);
}
void tModelAgent::OnFieldDeleted(int32_t fieldId, int32_t entityId) {
  RemoveFromTree(tPane::kFields, entityId, fieldId);
}
// Only the node's image is renewed; its text stays as the last OnFieldChanged left it.
void tModelAgent::OnFieldKeyChanged(int32_t fieldId, int32_t entityId) {
  ForEachTreePane([&](tPane* pane) {
    // The image call works on one folder at a time, so both branches are visited here, where
    // PutInBranch leaves that to a single pane call.
    for (bool diagramBranch : {false, true})
      pane->UpdateFieldImage(pane->GetEntityMemberFolder(entityId, tPane::kFields, diagramBranch), fieldId);
  });
}

// An entity of the dBASE family shows an index by its TAG when it has one, else by its NAME (a
// cleared TAG gives the name back, never an empty node). False for an index of any other system,
// which shows the name its notice carries.
bool tModelAgent::DbfIndexNodeText(int32_t indexId, tString& text) {
  // The text is written only on the path that returns true; after false the caller has to use its
  // own name or do nothing.
  if (model_ == nullptr) return false;
  // The tRef locals hold the descriptors while the raw pointers cast from them are in use. The
  // cast gives null both for an id that is not found and for a descriptor of another type, so one
  // test covers the two.
  tRef<tDescriptor> found(model_->GetIndexById(indexId));
  auto* index = dynamic_cast<tIndexDescr*>(found.Get());
  if (index == nullptr) return false;
  tRef<tDescriptor> owner(model_->GetEntityById(index->GetEntityId()));
  auto* entity = dynamic_cast<tEntityDescr*>(owner.Get());
  if (entity == nullptr || !entity->IsDbfFamily()) return false;
  text = index->GetTag();
  // A TAG of spaces counts as none: TAG "  " with NAME "IX1" shows "IX1".
  if (!has_text(text)) text = index->GetName();
  return true;
}

// For a dBASE index the name in the notice is not used: the text is read from the model, which
// must already hold the new value. Renaming an index whose TAG is "T1" leaves the node showing
// "T1".
void tModelAgent::OnIndexNameChanged(int32_t indexId, int32_t entityId, const tStr& name) {
  tString text;
  if (DbfIndexNodeText(indexId, text))
    PutInBranch(tPane::kIndexes, entityId, indexId, text);
  else
    PutInBranch(tPane::kIndexes, entityId, indexId, name);
}
// The new tag is left unnamed because DbfIndexNodeText reads it from the model. For other systems
// the node does not show the tag, so nothing is done.
void tModelAgent::OnIndexTagChanged(int32_t indexId, int32_t entityId, const tStr&) {
  tString text;
  if (DbfIndexNodeText(indexId, text)) PutInBranch(tPane::kIndexes, entityId, indexId, text);
}
void tModelAgent::OnIndexDeleted(int32_t indexId, int32_t entityId) {
  RemoveFromTree(tPane::kIndexes, entityId, indexId);
}

void tModelAgent::OnRelationChanged(int32_t relationId, int32_t parentId, int32_t childId,
                                    const tStr& title) {
  // One relation has two places in the tree: relation 5 from parent 1 to child 2 goes under the
  // incoming relations of entity 2 and the outgoing relations of entity 1.
  PutInBranch(tPane::kIncomingRelations, childId, relationId, title);
  PutInBranch(tPane::kOutgoingRelations, parentId, relationId, title);
}
// Both ids must be given in the same roles as in OnRelationChanged, or the nodes are looked for
// under the wrong entities.
void tModelAgent::OnRelationDeleted(int32_t relationId, int32_t parentId, int32_t childId) {
  RemoveFromTree(tPane::kIncomingRelations, childId, relationId);
  RemoveFromTree(tPane::kOutgoingRelations, parentId, relationId);
}

void tModelAgent::OnTriggerChanged(int32_t id, int32_t entityId, const tStr& name) {
  PutInBranch(tPane::kTriggers, entityId, id, name);
}
void tModelAgent::OnTriggerDeleted(int32_t id, int32_t entityId) {
  RemoveFromTree(tPane::kTriggers, entityId, id);
}
void tModelAgent::OnAlternateKeyChanged(int32_t id, int32_t entityId, const tStr& name) {
  PutInBranch(tPane::kAlternateKeys, entityId, id, name);
}
void tModelAgent::OnAlternateKeyDeleted(int32_t id, int32_t entityId) {
  RemoveFromTree(tPane::kAlternateKeys, entityId, id);
}
void tModelAgent::OnConstraintChanged(int32_t id, int32_t entityId, const tStr& name) {
  PutInBranch(tPane::kConstraints, entityId, id, name);
}
void tModelAgent::OnConstraintDeleted(int32_t id, int32_t entityId) {
  RemoveFromTree(tPane::kConstraints, entityId, id);
}

// ---- Recent diagrams: most recently activated first, names compared without regard to case.

void tModelAgent::AddRecentDiagram(const tStr& diagramName) {
  // Removing first keeps the name from appearing twice and lets the newest spelling win: adding
  // "Orders" when "ORDERS" is stored leaves only "Orders", in front.
  RemoveRecentDiagram(diagramName);
  // Positions count from 1, so inserting after 0 means the front. The trimming below is a loop
  // because ReadSubModelFile can add stored names beyond the limit.
  recentDiagrams_.InsertAfter(diagramName, 0);
  while (recentDiagrams_.Count() > kMaxRecentDiagrams) recentDiagrams_.RemoveAt(recentDiagrams_.Count());
}

void tModelAgent::RemoveRecentDiagram(const tStr& diagramName) {
  // FindNoCase gives 0 for a name that is not in the list, so removing an unknown diagram changes
  // nothing.
  if (const int32_t position = recentDiagrams_.FindNoCase(diagramName); position > 0) {
    recentDiagrams_.RemoveAt(position);
  }
}

// A rename does not count as an activation: the entry keeps its place, and an old name that is not
// listed does not bring the new one in.
void tModelAgent::RenameRecentDiagram(const tStr& oldName, const tStr& newName) {
  const int32_t position = recentDiagrams_.FindNoCase(oldName);
  if (position <= 0) return;
  recentDiagrams_.RemoveAt(position);
  // After the removal, inserting behind position - 1 restores the same place: an entry at 3 goes
  // in after 2, and one at 1 goes in after 0, the front. The count ends as it began, so no
  // trimming is needed.
  recentDiagrams_.InsertAfter(newName, position - 1);
}
