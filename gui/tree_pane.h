#pragma once
// tTreePane: the model tree pane of a diagram window, as the diagram documents and windows and
// the agents reach it: built and its expanded nodes kept in the window's tree-state file, told
// of the diagram's box events, and kept in step with the dictionary by the model agent's notices.
// The shell's pane (tDalvoTreeView, app/tree/dalvo_tree_view.h) implements it above the diagram
// libraries; the start-up installs its maker here, and a diagram window asks make_tree_pane for
// its pane, going on without one when none is installed.

#include <cstdint>
#include <functional>

#include "foundation/string.h"
#include "gui/tree.h"

class tErd;
class tFile;

// Owner: the diagram window that made it (a counted reference).
class tTreePane : public tTreeView {
 public:
  using tTreeView::tTreeView;

  // Node kinds (the kind half of a node value).
  enum : int32_t {
    kModelAttributes = 0,  // also the Dictionary root
    kEntity = 1,
    kEntities = 2,
    kField = 3,
    kFields = 4,
    kDomains = 5,
    kDomain = 6,
    kIndex = 7,
    kIndexes = 8,
    kIncomingRelations = 9,
    kOutgoingRelations = 10,
    kIncomingRelation = 11,
    kOutgoingRelation = 12,
    kView = 13,
    kViews = 14,
    kAlternateKey = 15,
    kAlternateKeys = 16,
    kTrigger = 17,
    kTriggers = 18,
    kConstraint = 19,
    kConstraints = 20,
    kProcedure = 21,
    kProcedures = 22,
    kRule = 23,
    kRules = 24,
    kDefault = 25,
    kDefaults = 26,
    kConnection = 27,
    kConnections = 28,
    kStorage = 29,
    kStorages = 30,
    kTableSpaces = 31,
    kTableSpace = 32,
    kUserTypes = 33,
    kUserType = 34,
    kSequence = 35,
    kSequences = 36,
    kEmbeddedDiagram = 37,
    kDiagramRoot = 38,
  };

  // ---- The diagram window's calls
  // The Dictionary and Diagram roots.
  virtual void BuildRoots() = 0;
  // The expanded-state block of the tree-state file: a pair (node value, level) per expanded
  // node whose ancestors are expanded, in pre-order, then -1 and -1 after the top-level call
  // (parent null, level 1). False when a write failed.
  virtual bool SaveExpandedState(tFile& file, HTREEITEM parent, int32_t level) = 0;
  // Expands the node of each pair read; true when the end mark was read, false when the file
  // ended or failed first (what was read so far stays expanded).
  virtual bool RestoreExpandedState(tFile& file) = 0;

  // ---- The diagram document's box events: a box of an entity, a view or an embedded diagram
  // added, taken off or pressed; other boxes are passed over. And its display flags changed.
  virtual void OnBoxAdded(int32_t boxKind, int32_t keyNumber) = 0;
  virtual void OnBoxRemoved(int32_t boxKind, int32_t keyNumber) = 0;
  virtual void OnBoxPressed(int32_t boxKind, int32_t keyNumber) = 0;
  virtual void OnDisplayFlagsChanged(int32_t oldFlags, int32_t newFlags) = 0;

  // ---- The model agent's notices
  // Dictionary-level objects: put (add or rename) and remove, by folder kind.
  virtual void AddDictionaryObjectNode(int32_t folderKind, int32_t identifier, const tStr& caption) = 0;
  virtual void RemoveDictionaryObjectNode(int32_t folderKind, int32_t identifier) = 0;
  virtual void AddEntityNode(int32_t entityId, const tStr& caption) = 0;
  virtual void RemoveEntityNode(int32_t entityId) = 0;
  virtual void AddViewNode(int32_t viewId, int32_t entityId, const tStr& caption) = 0;
  virtual void RemoveViewNode(int32_t viewId, int32_t entityId) = 0;
  virtual void AddProcedureNode(int32_t procedureId, int32_t entityId, const tStr& caption) = 0;
  virtual void RemoveProcedureNode(int32_t procedureId, int32_t entityId) = 0;
  // A member notice for both branches: the entity's folder of the kind under the Entities folder
  // and under the Diagram root.
  virtual void AddMemberInBothBranches(int32_t folderKind, int32_t identifier, int32_t entityId,
                                       const tStr& caption) = 0;
  virtual void RemoveMemberInBothBranches(int32_t folderKind, int32_t identifier, int32_t entityId) = 0;
  // The entity's node (among the Entities folder's children, or the Diagram root's) and its
  // child of the folder kind; 0 when a step finds nothing.
  virtual HTREEITEM GetEntityMemberFolder(int32_t entityId, int32_t folderKind, bool diagramBranch) = 0;
  virtual void UpdateFieldImage(HTREEITEM folder, int32_t fieldId) = 0;
};

// Makes the pane of a diagram window over the diagram, in the area of the parent window. New,
// not yet counted.
using tTreePaneMaker = std::function<tTreePane*(tErd* diagram, const tRect& area, tWindow* parent)>;
// Installs the maker (empty: none); returns the previous one.
tTreePaneMaker set_tree_pane_maker(tTreePaneMaker maker);
// A new pane from the installed maker; null when none is installed.
tTreePane* make_tree_pane(tErd* diagram, const tRect& area, tWindow* parent);
