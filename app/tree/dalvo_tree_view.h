#pragma once
// The model tree pane of a diagram window, as the diagram library sees it: the class, its node
// values and the operations the diagram documents, the diagram window and the model agent call.
// This target is linked by the diagram library without the shell. The keyed nodes (put, remove,
// find by key) and the tree state of the window's ".TRE" file work on whatever branches the pane
// holds; filling the branches (BuildRoots) comes with the shell.

#include <cstdint>

#include "foundation/string.h"
#include "gui/tree.h"

class tErd;
class tFile;

// Owner: the diagram window that made it. Node values (item keys): the node kind in the high 16
// bits and the object's number in the low 16 bits. The top level holds the Dictionary branch
// (its groups below it, the entities under their group) and the Diagram branch (the diagram's
// entities and views directly below it); an entity node holds its sub-branches, each keyed by the
// sub-branch kind and the entity's identifier.
class tDalvoTreeView : public tTreeView {
 public:
  static constexpr int32_t kClassId = 200030063;
  // Node kinds the diagram library names.
  static constexpr int32_t kEntityNode = 1;
  static constexpr int32_t kViewNode = 13;
  // Group and sub-branch kinds under which objects are put.
  static constexpr int32_t kEntitiesGroup = 2;
  static constexpr int32_t kFieldsBranch = 4;
  static constexpr int32_t kDomainsGroup = 5;
  static constexpr int32_t kIndexesBranch = 8;
  static constexpr int32_t kChildRelationsBranch = 9;
  static constexpr int32_t kParentRelationsBranch = 10;
  static constexpr int32_t kViewsGroup = 14;  // also the entity's views sub-branch
  static constexpr int32_t kAlternateKeysBranch = 16;
  static constexpr int32_t kTriggersBranch = 18;
  static constexpr int32_t kConstraintsBranch = 20;
  static constexpr int32_t kProceduresGroup = 22;  // also the entity's procedures sub-branch
  static constexpr int32_t kRulesGroup = 24;
  static constexpr int32_t kDefaultsGroup = 26;
  static constexpr int32_t kConnectionsGroup = 28;
  static constexpr int32_t kStoragesGroup = 30;
  static constexpr int32_t kTableSpacesGroup = 31;
  static constexpr int32_t kDataObjectTypesGroup = 33;
  static constexpr int32_t kSequencesGroup = 36;
  // The two top-level branches.
  static constexpr int32_t kDictionaryBranch = 60;
  static constexpr int32_t kDiagramBranch = 61;

  tDalvoTreeView(tErd* document, const tRect& area, tWindow* parent);
  int32_t ClassId() const override { return kClassId; }

  static int32_t MakeNodeValue(int32_t number, int32_t kind) { return number + kind * 65536; }
  static int32_t GetNodeKind(int32_t value) { return value / 65536; }
  static int32_t GetNodeNumber(int32_t value) { return value % 65536; }
  // The kind of an object's node under a group or sub-branch of the kind: entities and views
  // keep their own kinds, the other objects take the group's kind + 64 (a range no group uses).
  static int32_t ObjectNodeKind(int32_t groupKind);

  tErd* GetDocument() const { return document_; }

  virtual void BuildRoots() {}
  // A node of an object under a Dictionary group (entityId 0) or under the entity's sub-branch of
  // the kind in both branches: added, or renamed when the parent holds it. A missing group,
  // entity node or sub-branch, or one without any child node (not opened yet), takes nothing.
  virtual void PutNode(int32_t groupKind, int32_t entityId, int32_t identifier, const tStr& text);
  // Every node of the object (its identifier and node kind) goes.
  virtual void RemoveNode(int32_t identifier, int32_t kind);
  virtual void RefreshFieldNode(int32_t /*entityId*/, int32_t /*fieldId*/) {}
  // Put in the Entities (Views) group; the node directly under the Diagram branch renamed.
  virtual void AddEntityNode(int32_t identifier, const tStr& text);
  virtual void AddViewNode(int32_t identifier, const tStr& text);
  virtual void AddDiagramEntityNode(int32_t /*identifier*/, const tStr& /*text*/) {}
  virtual void AddDiagramViewNode(int32_t /*identifier*/, const tStr& /*text*/) {}
  // Adds, or renames, the node of an embedded diagram (by its record number).
  virtual void AddDiagramNode(int32_t /*recordNumber*/, const tStr& /*name*/) {}
  virtual void SelectNode(int32_t /*keyNumber*/, int32_t /*kind*/) {}
  virtual void DisplayFlagsChanged(uint32_t /*oldFlags*/, uint32_t /*newFlags*/) {}
  // The first node in depth-first order whose value is the key, no deeper than the depth (1: the
  // top level); null when none.
  virtual HTREEITEM FindNodeByKey(int32_t key, int32_t depth);
  // The tree-state block of the window's ".TRE" file: pairs of node value and depth of every
  // expanded node whose ancestors are expanded, depth first, ended by -1 and -1.
  virtual bool WriteTreeState(tFile& file);
  // Expands the node of each pair read, until the pair -1 or a failed read (false then).
  virtual bool ReadTreeState(tFile& file);

  // ---- Keyed nodes, for the branches' builders.
  // A child of the parent (null: the top level) with the key, sorted by text.
  HTREEITEM AddKeyedNode(HTREEITEM parent, int32_t key, const tStr& text);
  HTREEITEM FindChildByKey(HTREEITEM parent, int32_t key);
  // Adds the child, or renames the one with the key; nothing for a null parent or one without
  // children.
  void PutKeyedChild(HTREEITEM parent, int32_t key, const tStr& text);
  // The top-level branch of the kind, or null.
  HTREEITEM GetBranch(int32_t kind);
  bool IsExpanded(HTREEITEM item);
  int32_t GetItemKey(HTREEITEM item) { return GetItemUserValue(item); }

 private:
  tErd* document_;  // not counted here yet
};
