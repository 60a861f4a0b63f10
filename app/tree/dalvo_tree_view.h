#pragma once
// tDalvoTreeView: the model tree pane in the left column of every diagram window. A Dictionary
// branch with a folder per kind of dictionary object (filled when opened, emptied when closed)
// and a Diagram branch with this diagram's boxes. From it the user opens browsers and dialogs on
// objects, deletes them, drags entities and views onto the drawing; the model agent's notices and
// the diagram document's box events keep it in step; the diagram window keeps its expanded
// nodes in the window's ".TRE" file.
//
// Sources: dalvo_tree_view.cpp (window, node values, roots and expanders, tree state),
// tree_commands.cpp (open dispatch, context menus, delete), tree_drag.cpp (drag and drop),
// tree_notices.cpp (the add, rename and remove operations).
//
// It sits above the diagram documents and windows: the window asks for the pane through the GUI
// library's tree-pane interface (tTreePane, gui/tree_pane.h), whose maker install_tree_pane_maker
// installs, and the pane reads the window's diagram, boxes and canvas.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "dictionary/notices/missing_windows.h"
#include "foundation/string.h"
#include "gui/tree_pane.h"

class tDataModel;
class tDescriptor;
class tErd;
class tErdAgent;
class tFile;
class tMouseCursor;
class tPopUpMenu;
class tTreeNodeRecord;

// Owner: the diagram window that made it (a counted reference). Holds counted references to its
// diagram and to the diagram's model, the no-drop cursor, its menus and its bold font.
// Invariants: every item the pane makes carries a tTreeNodeRecord with its node value and its
// parent; a folder has children only while it is expanded; the two roots exist from BuildRoots to
// Cleanup; every live item the pane made is listed in nodes_ under its parent and number (an item
// leaves it when the control reports its deletion).
class tDalvoTreeView : public tTreePane {
 public:
  static constexpr int32_t kClassId = 200030063;

  // The node kinds are the interface's (tTreePane).

  // Positions of the tree bitmaps in the main frame's image table (1-based).
  enum : int32_t {
    kImageFolderClosed = 1,
    kImageFolderOpen,
    kImageDictionaryClosed,
    kImageDictionaryOpen,
    kImageDiagramClosed,
    kImageDiagramOpen,
    kImageDiagram,
    kImageDomain,
    kImageEntity,
    kImageField,
    kImageKey,
    kImageForeignKey,
    kImageKeyAndForeignKey,
    kImageIndex,
    kImageIncoming,
    kImageOutgoing,
    kImageAlternateKey,
    kImageConstraint,
    kImageProcedure,
    kImageDefault,
    kImageRule,
    kImageSpace,
    kImageTrigger,
    kImageConnection,
    kImageView,
    kImageViewElement,
    kImageUserType,
    kImageSequence,
  };

  // What a node stands for. Mended: kind and number are kept apart, since identifiers pass
  // 65535 (counters reach 99999) and a packed number + kind × 65536 would decode a number of
  // 65536 + n as the next kind.
  struct tNodeValue {
    int32_t kind = 0;
    int32_t number = 0;
    bool operator==(const tNodeValue&) const = default;
  };

  // The branch flags: which folders the model's database system gets.
  struct tBranchFlags {
    bool procedures = false;
    bool rules = false;
    bool defaults = false;
    bool connections = false;
    bool storage = false;
    bool tableSpace = false;
    bool alternateKeys = false;
    bool triggers = false;
    bool constraints = false;
    bool indexLabelsByTag = false;
    bool userTypes = false;
    bool sequences = false;
  };

  tDalvoTreeView(tErd* document, const tRect& area, tWindow* parent, int32_t options = 0);
  ~tDalvoTreeView() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool OnSize(tEvent* event) override;
  bool OnMouseDrag(tEvent* event) override;
  bool OnMouseUp(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool OnCustomDraw(tWindow* sender, tEvent* event) override;
  // The tree control's mouse-button press: the right button shows the node's context menu.
  bool OnItemMouseDown(tEvent* event) override;
  // A double click opens the node under the mouse unless its window is missing from this build.
  bool OnItemDoubleClick(tEvent* event) override;

  static tNodeValue MakeNodeValue(int32_t number, int32_t kind) { return tNodeValue{kind, number}; }
  static int32_t GetNodeKind(const tNodeValue& value) { return value.kind; }
  static int32_t GetNodeNumber(const tNodeValue& value) { return value.number; }
  // The 32-bit form of the tree-state file (number + kind × 65536): false for a node whose
  // number does not fit the low half, which the file leaves out.
  static bool PackNodeValue(const tNodeValue& value, int32_t& packed);
  static tNodeValue UnpackNodeValue(int32_t packed);
  // The node value of an item of the pane (kind 0, number 0 for none).
  tNodeValue GetNodeValue(HTREEITEM item);

  tErd* GetDocument() const { return document_; }
  tDataModel* GetModel() const { return model_; }
  tErdAgent* GetAgent() const;
  const tBranchFlags& GetBranchFlags() const { return flags_; }
  HTREEITEM GetContextNode() const { return contextNode_; }

  // ---- Building (dalvo_tree_view.cpp)
  void ReadDbmsFlags();
  void BuildRoots() override;
  HTREEITEM GetDictionaryRoot();
  HTREEITEM GetDiagramRoot();
  // The child of the Dictionary root of the folder kind; 0 when the root has no children.
  HTREEITEM GetDictionaryFolder(int32_t kind);
  // The entity's node (among the Entities folder's children, or the Diagram root's) and its
  // child of the folder kind; 0 when a step finds nothing.
  HTREEITEM GetEntityMemberFolder(int32_t entityId, int32_t folderKind, bool diagramBranch) override;
  // Whether the folder of the kind (an entity's folder for entityId != 0) has members.
  bool HasMembers(int32_t folderKind, int32_t entityId);
  bool DiagramHasBoxes();
  // Sets the folder's expand button from its has-members test.
  void RefreshButton(HTREEITEM folder);
  // The labels of the label mode (display bit 0x20: names, else titles).
  bool ShowsNames();
  bool EntityLabel(int32_t entityId, tString& label);
  bool FieldLabel(int32_t fieldId, tString& label);
  // The field's picture: key and migrated, migrated, key, or plain.
  int32_t GetFieldImage(int32_t fieldId);
  // The main frame's image index of a bitmap position; -1 without one.
  static int32_t ImageIndex(int32_t position);

  // Item callbacks (the handler shape of tTreeView).
  bool ExpandDictionary(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool ExpandEntity(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool ExpandDiagram(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool ExpandFolder(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool OnEntitySelected(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool OnViewSelected(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool OnDiagramSelected(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  // Finds the node's box on this diagram and makes it the selection (see the select callbacks).
  void LocateInDiagram(const tNodeValue& value, int32_t keyKind);

  // The expanded-state block of the tree-state file: a pair (node value, level) per expanded
  // node whose ancestors are expanded, in pre-order, then -1 and -1 after the top-level call
  // (parent null, level 1). False when a write failed.
  bool SaveExpandedState(tFile& file, HTREEITEM parent, int32_t level) override;
  // Expands the node of each pair read; true when the end mark was read, false when the file
  // ended or failed first (what was read so far stays expanded).
  bool RestoreExpandedState(tFile& file) override;
  // Depth first from the roots, the first item with the value, descending only while the depth
  // is below the level; 0 when none.
  HTREEITEM FindNodeByValue(const tNodeValue& value, int32_t level);
  bool IsExpanded(HTREEITEM item);
  bool HasButton(HTREEITEM item);
  // Expands the node as a click on its button does: its open image only when it has one.
  bool ExpandNode(HTREEITEM item);

  // ---- Commands (tree_commands.cpp)
  bool OpenDictionaryNode(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool OpenEntityMember(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool OpenViewDefinition(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool OpenUserTypes(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool OpenDiagramNode(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  bool PlaceObjectsOnDiagram(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);
  // Whether opening the node needs a window this build lacks (its commands are greyed and a
  // double click does nothing).
  static bool OpenNeedsMissingWindow(int32_t kind);
  // The pane's commands that need a window of a kind, with their captions.
  static const std::vector<tMissingCommand>& MissingCommands();
  // The context menu of the context node at the screen point.
  void ShowContextMenu(tLocation screenPoint);
  // The menu ShowContextMenu would show for a kind, made and set up (for the tests' grabs too).
  tPopUpMenu* PrepareContextMenu(int32_t kind);
  // Sets the context node as a right click on the item would.
  void SetContextNode(HTREEITEM item) { contextNode_ = item; }
  bool MenuOpen(tClassX* sender, int32_t value);
  bool MenuDelete(tClassX* sender, int32_t value);
  bool MenuCopyEntity(tClassX* sender, int32_t value);
  bool MenuEntityDescription(tClassX* sender, int32_t value);
  bool MenuCopyFields(tClassX* sender, int32_t value);
  bool MenuEntityPhysicalData(tClassX* sender, int32_t value);
  bool MenuViewDescription(tClassX* sender, int32_t value);
  bool MenuViewPhysicalData(tClassX* sender, int32_t value);
  bool MenuRenameDiagram(tClassX* sender, int32_t value);
  bool MenuDiagramDescription(tClassX* sender, int32_t value);
  // Deletes the item's object (the selection when null) after its question; then the agent
  // applies its pending changes.
  void DeleteNode(HTREEITEM item);

  // ---- Drag and drop (tree_drag.cpp)
  // Whether the screen point lies on the drawing of the active diagram window; the diagram
  // point there.
  bool DropTest(tLocation screenPoint, tErd*& target, tLocation& diagramPoint);
  // Places the item's entity or view on the active diagram at the screen point.
  void DropNode(HTREEITEM item, tLocation screenPoint);
  bool IsOutsideDrop() const { return outsideDrop_; }

  // ---- Keeping in step (tree_notices.cpp)
  // The parent's child of the number (of the kind unless anyKind), the first in the children's
  // order when several match; 0 when none.
  HTREEITEM FindChildNode(HTREEITEM parent, int32_t number, int32_t kind, bool anyKind);
  // 0: no parent, or a parent without children; 1: found (renamed, re-sorted); 2: not found.
  int32_t RenameChildNode(HTREEITEM parent, int32_t number, const tStr& label, int32_t kind, bool anyKind);
  void RemoveChildNode(HTREEITEM parent, int32_t number, int32_t kind, bool anyKind);
  // Dictionary-level objects: put (add or rename) and remove, by folder kind.
  void AddDictionaryObjectNode(int32_t folderKind, int32_t identifier, const tStr& caption) override;
  void RemoveDictionaryObjectNode(int32_t folderKind, int32_t identifier) override;
  // Entity members in a folder found with GetEntityMemberFolder (0: nothing).
  void AddMemberNode(HTREEITEM folder, int32_t identifier, int32_t entityId, const tStr& caption);
  void RemoveMemberNode(HTREEITEM folder, int32_t identifier, int32_t entityId);
  void AddEntityNode(int32_t entityId, const tStr& caption) override;
  void RemoveEntityNode(int32_t entityId) override;
  void AddViewNode(int32_t viewId, int32_t entityId, const tStr& caption) override;
  void RemoveViewNode(int32_t viewId, int32_t entityId) override;
  void AddProcedureNode(int32_t procedureId, int32_t entityId, const tStr& caption) override;
  void RemoveProcedureNode(int32_t procedureId, int32_t entityId) override;
  void AddFieldNode(HTREEITEM folder, int32_t fieldId, int32_t entityId, const tStr& caption);
  void UpdateFieldImage(HTREEITEM folder, int32_t fieldId) override;
  // A member notice for both branches: the entity's folder of the kind under the Entities folder
  // and under the Diagram root.
  void AddMemberInBothBranches(int32_t folderKind, int32_t identifier, int32_t entityId,
                               const tStr& caption) override;
  void RemoveMemberInBothBranches(int32_t folderKind, int32_t identifier, int32_t entityId) override;
  // The Diagram branch, from the diagram document.
  void AddDiagramEntityNode(int32_t entityId, const tStr& caption);
  void AddDiagramViewNode(int32_t viewId, const tStr& caption);
  void AddDiagramNode(int32_t submodelNumber, const tStr& name);
  void RemoveDiagramNode(int32_t number, int32_t kind);
  void SelectDiagramNode(int32_t number, int32_t kind);
  void OnDisplayFlagsChanged(int32_t oldFlags, int32_t newFlags) override;
  void RelabelEntities(HTREEITEM parent);
  void RelabelFields(HTREEITEM parent);
  // The box events of the diagram document: a box of an entity, a view or an embedded diagram
  // added, taken off or pressed; other boxes are passed over.
  void OnBoxAdded(int32_t boxKind, int32_t keyNumber) override;
  void OnBoxRemoved(int32_t boxKind, int32_t keyNumber) override;
  void OnBoxPressed(int32_t boxKind, int32_t keyNumber) override;

 protected:
  tTreeItemCB* NewItemRecord(int32_t closedImage, int32_t openImage) override;

 private:
  // A node: inserted last (folders, roots) or sorted (objects), with its value and callbacks.
  HTREEITEM InsertNode(HTREEITEM parent, const tStr& label, const tNodeValue& value, int32_t closedImage,
                       int32_t openImage, bool sorted, tTreeItemHandler expand, tTreeItemHandler open,
                       tTreeItemHandler select);
  // A fixed folder under the parent.
  HTREEITEM AddFolder(HTREEITEM parent, uint32_t labelId, int32_t kind, int32_t number, tTreeItemHandler open,
                      bool expands);
  // An object node of the folder kind (item kind, image and callbacks as the folder's expander
  // gives them), in its sorted place; its drag image when the folder is the Dictionary's Entities
  // or Views folder. appended: put last, with no drag image (a folder being filled in order).
  HTREEITEM InsertObjectNode(HTREEITEM folder, int32_t folderKind, int32_t folderNumber, int32_t identifier,
                             const tStr& label, bool appended = false);
  // The order a folder's nodes take when each is inserted sorted in turn (equal labels in the
  // order given): filling an empty folder in this order appends every node, where a sorted
  // insertion would search and shift the folder's list for each.
  static std::vector<size_t> SortedOrder(const std::vector<tString>& labels);
  // The drag image list of the kind (entity or view), made from the first such node.
  void GiveDragImage(HTREEITEM item, int32_t kind);
  // The table whose records the folder lists, and whether the caller owns it; null when none.
  tDescriptor* FolderTable(int32_t folderKind, int32_t entityId, bool& owned);
  // The identifier and label of one record object of the folder.
  bool ObjectFacts(int32_t folderKind, tDescriptor* object, int32_t& identifier, tString& label);
  void SortChildren(HTREEITEM parent);
  // The deletion callback of every node: takes it out of nodes_.
  bool OnNodeDeleted(HTREEITEM item, int32_t value, NMTREEVIEWA* notice);

  // A node's place in nodes_: its parent and its number.
  struct tChildKey {
    HTREEITEM parent = nullptr;
    int32_t number = 0;
    bool operator==(const tChildKey&) const = default;
  };
  struct tChildKeyHash {
    size_t operator()(const tChildKey& key) const {
      return std::hash<const void*>()(key.parent) ^
             (std::hash<int32_t>()(key.number) * 0x9E3779B97F4A7C15ull);
    }
  };
  void SetButton(HTREEITEM item, bool shown);
  tPopUpMenu* MenuForKind(int32_t kind);
  // The object's question, refusal and deletion by its kind.
  void DeleteObject(const tNodeValue& value, tDescriptor* object);
  HFONT GetBoldFont(HDC dc);

  tDataModel* model_ = nullptr;  // counted
  tErd* document_ = nullptr;     // counted
  bool suppressSelect_ = false;  // the next select callback only clears it
  tBranchFlags flags_;
  tTreeNodeRecord* madeRecord_ = nullptr;  // the record NewItemRecord made last, while InsertNode inserts
  HIMAGELIST entityDragImages_ = nullptr;
  HIMAGELIST viewDragImages_ = nullptr;
  bool outsideDrop_ = false;
  tMouseCursor* noDropCursor_ = nullptr;  // counted
  HCURSOR savedCursor_ = nullptr;
  HTREEITEM contextNode_ = nullptr;
  tPopUpMenu* genericMenu_ = nullptr;  // counted, each made on first use
  tPopUpMenu* entityMenu_ = nullptr;
  tPopUpMenu* diagramMenu_ = nullptr;
  tPopUpMenu* viewMenu_ = nullptr;
  HFONT boldFont_ = nullptr;  // made on first use from the font the control draws with
  // The pane's items by parent and number, so that a notice finds its node without walking a
  // folder of thousands; usually one item a key (folders of an entity share its number).
  std::unordered_multimap<tChildKey, HTREEITEM, tChildKeyHash> nodes_;
};

// The record of every item of the pane: the tree's callbacks plus the node value.
class tTreeNodeRecord : public tTreeItemCB {
 public:
  using tTreeItemCB::tTreeItemCB;
  tDalvoTreeView::tNodeValue node;
  HTREEITEM parent = nullptr;  // the item's parent in the pane (0 for the roots)
};

// Installs the maker of this pane behind the tree-pane interface, so that every diagram window
// made from then on has one (the start-up calls it, and the tests of the diagram windows).
void install_tree_pane_maker();
