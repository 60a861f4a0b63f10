#pragma once
// The model tree pane of a diagram window, as the diagram library sees it: the class, its node
// values and the operations the diagram documents and the diagram window call. This target is
// linked by the diagram library without the shell; the operations on nodes do nothing yet (the
// pane's branches and their upkeep come with the shell).

#include <cstdint>

#include "foundation/string.h"
#include "gui/tree.h"

class tErd;
class tFile;

// Owner: the diagram window that made it. Node values: the node kind in the high 16 bits and the
// object's number in the low 16 bits.
class tDalvoTreeView : public tTreeView {
 public:
  static constexpr int32_t kClassId = 200030063;
  // Node kinds the diagram library names.
  static constexpr int32_t kEntityNode = 1;
  static constexpr int32_t kViewNode = 13;

  tDalvoTreeView(tErd* document, const tRect& area, tWindow* parent);
  int32_t ClassId() const override { return kClassId; }

  static int32_t MakeNodeValue(int32_t number, int32_t kind) { return number + kind * 65536; }
  static int32_t GetNodeKind(int32_t value) { return value / 65536; }
  static int32_t GetNodeNumber(int32_t value) { return value % 65536; }

  tErd* GetDocument() const { return document_; }

  virtual void BuildRoots() {}
  // A node of an object under a Dictionary group (groupKind) or an entity's sub-branch (with the
  // entity's identifier), in both branches: added, or renamed when it exists.
  virtual void PutNode(int32_t /*groupKind*/, int32_t /*entityId*/, int32_t /*identifier*/,
                       const tStr& /*text*/) {}
  virtual void RemoveNode(int32_t /*identifier*/, int32_t /*kind*/) {}
  virtual void RefreshFieldNode(int32_t /*entityId*/, int32_t /*fieldId*/) {}
  virtual void AddEntityNode(int32_t /*identifier*/, const tStr& /*text*/) {}
  virtual void AddViewNode(int32_t /*identifier*/, const tStr& /*text*/) {}
  virtual void AddDiagramEntityNode(int32_t /*identifier*/, const tStr& /*text*/) {}
  virtual void AddDiagramViewNode(int32_t /*identifier*/, const tStr& /*text*/) {}
  // Adds, or renames, the node of an embedded diagram (by its record number).
  virtual void AddDiagramNode(int32_t /*recordNumber*/, const tStr& /*name*/) {}
  virtual void SelectNode(int32_t /*keyNumber*/, int32_t /*kind*/) {}
  virtual void DisplayFlagsChanged(uint32_t /*oldFlags*/, uint32_t /*newFlags*/) {}
  // The first node in depth-first order whose value is the key, no deeper than the depth; null
  // when none.
  virtual HTREEITEM FindNodeByKey(int32_t /*key*/, int32_t /*depth*/) { return nullptr; }
  // The tree-state block of the window's ".TRE" file: pairs of node value and depth of the
  // expanded nodes, ended by -1 and -1.
  virtual void SaveExpandedState(tFile* /*file*/, HTREEITEM /*parent*/, int32_t /*level*/) {}
  virtual void RestoreExpandedState(tFile* /*file*/) {}

 private:
  tErd* document_;  // not counted here yet
};
