#pragma once
// tErdCad: the drawing surface of one display of an ER diagram. On the graphics-layer document
// it keeps the elements in the layered root picture (drawing order) and in the graph (boxes as
// vertices, relationship lines as edges), the display values of each kind of element, the
// selection list, the snap grid, the title box, the undo steps of layout changes and the last box
// it placed itself. The diagram document tErd derives from it and adds the model; the main view
// keeps one more, with an empty extent, as the target of the default-style editors.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/collect.h"
#include "graphics/cad_base.h"
#include "graphics/graph.h"
#include "graphics/grid.h"

class tErd;
class tErdObj;
class tErdRelation;
class tErdVertex;
class tErdView;
class tFile;
class tMouseCursor;
class tNumList;
class tPainter;
class tPushTable;
class tResourceManager;
class tStr;
class tString;
struct tEvent;

// The main window's current tool as the diagram reads it (GetTool).
enum DiagramTool : int32_t {
  kToolEntity = 1,
  kToolSubCategory = 2,
  kToolNonIdentifying = 3,
  kToolIdentifying = 4,
  kToolOval = 6,
  kToolLine = 7,
  kToolRect = 8,
  kToolRoundRect = 9,
  kToolText = 10,
  kToolPointer = 12,
  kToolEmbeddedDiagram = 17,
  kToolView = 18,
  kToolZoom = 19,
  kToolHand = 20,
};
class tWindow;
class tModelUndo;

// One position of a diagram object at the time an undo step was taken.
class tObjectLocation : public tClassX {
 public:
  tObjectLocation(int32_t objectKey, tLocation where) : key(objectKey), position(where) {}
  int32_t key;  // tObjKey value
  tLocation position;
};

// An undo step of layout changes: the box display flags then and the positions of the objects.
class tUndoSession : public tClassX {
 public:
  explicit tUndoSession(int32_t boxFlags);
  ~tUndoSession() override;
  void RecordLocation(tErdObj* object);
  // The same locations, position by position (the flags are not compared).
  bool SameAs(const tUndoSession& other) const;

  int32_t boxDisplayFlags;
  tCollectOf<tObjectLocation>* locations;  // counted
  // A step that takes back a change to the model (a deleted entity) instead of a layout change.
  tRef<tModelUndo> modelChange;
};

// Owner: its windows and, for a diagram, the model agent (through tErd). Holds a counted
// reference on every element in its picture, graph, selection list, title box and last placed
// box fields; removing an element drops them all. The undo and redo lists belong to the owner.
// Invariant: the root picture is ordered by falling layer level, first (lowest) to last.
class tErdCad : public tCadBase {
 public:
  static constexpr int32_t kClassId = 200010002;
  static constexpr int32_t kDefaultBoxFlags = 90;
  static constexpr int32_t kDefaultSubCategoryFlags = 2;
  static constexpr int32_t kDefaultRelationFlags = 22;
  static constexpr int32_t kDefaultTextFlags = 4;
  static constexpr uint32_t kGridColour = 0xC0C0C0;  // the grid's light pen

  tErdCad(const tRect& extent, tResourceManager* styles);
  ~tErdCad() override;
  int32_t ClassId() const override { return kClassId; }

  // The layer level of an element kind (a higher level lies lower); 0 for an unknown kind.
  static int32_t LayerOf(int32_t kind);

  // The operations a diagram gives its own behaviour, in slot order.
  virtual void SelectTool(int32_t /*tool*/) {}
  virtual int32_t GetTool() { return 0; }
  virtual void SetDisplayOption(int32_t kind, int32_t flags);
  virtual int32_t GetDisplayOption(int32_t kind);
  virtual bool AddObject(tErdObj* object, bool redraw);
  virtual void OpenObject(tErdObj* object);
  virtual void EditDescription(tErdObj* /*object*/) {}
  virtual void BrowsePhysicalData(tErdObj* /*object*/) {}
  virtual void CopyEntityFields(tErdObj* /*object*/) {}
  virtual bool QueryEntityDbms(tErdObj* /*object*/) { return false; }
  virtual void EditViewsOf(tErdObj* /*object*/) {}
  virtual void EditRelationship(tErdObj* /*line*/) {}
  virtual void EditIntegrityRules(tErdObj* /*line*/) {}
  virtual void EditSubCategory(tErdObj* /*symbol*/) {}
  virtual bool ExportMetafile(tCadView* view, const tStr& fileName);
  virtual bool IsSelected(tErdObj* object);
  // The first window that shows the diagram, null for none.
  virtual tErdView* GetView() { return nullptr; }
  // An empty element of the kind for the display-file reader; null for kind 4 and unknown kinds.
  virtual tErdObj* CreateObject(int32_t kind);
  // The diagram document behind the surface, null for a surface without a model (the style
  // editors' target): where elements find the model agent and the diagram options.
  virtual tErd* AsErd() { return nullptr; }

  // Lookups by object key (the raw value); null when nothing matches.
  virtual tErdObj* FindObject(int32_t key);
  virtual tErdRelation* FindRelation(int32_t key, tErdVertex* parentBox, tErdVertex* childBox);
  virtual tErdVertex* FindSubCategory(int32_t key, tErdVertex* superTypeBox);
  virtual tErdObj* FindDiagramBox(const tStr& diagramName);
  virtual void RemoveObject(tErdObj* object);
  // Takes the graphic off the layer counts and the key index too.
  void RemoveGraphic(tGraphic* graphic, bool immediate, bool redraw) override;
  void Cleanup() override;
  // Walks over every member of the root picture made by the lookups and the layered inserts
  // since the program started (each one visits the diagram once); for tests of their cost.
  static int64_t RootWalks() { return rootWalks_; }
  // Box pictures built by RebuildPictures since the program started; for tests of how often a
  // zoom or a fit rebuilds them.
  static int64_t PictureBuilds() { return pictureBuilds_; }
  void PaintRect(tCadView* view, tPainter& painter, const tRect& clip) override;
  // A hidden relationship line or sub-category symbol is not selected.
  void SelectObject(tCadObj* object, bool mark, bool clear) override;
  // Takes the current object out of the selection list too.
  void ClearSelection(bool immediate) override;
  // The element under the point (hides the base's plain lookup).
  virtual tErdObj* HitTest(tLocation point);
  virtual void PlaceNewBox(tErdObj* box, bool belowUsedArea);
  virtual void ResetPlacement();
  virtual void ToggleModelBox();
  // The layered insert: above every member of its own layer, under the first lower layer.
  virtual void InsertInLayer(tErdObj* object, bool redraw);
  // Under every member of its own layer.
  virtual void InsertAtLayerBottom(tErdObj* object, bool redraw);
  virtual void BringToFront(tErdObj* object, bool redraw);
  virtual void SendToBack(tErdObj* object, bool redraw);
  virtual void ScalePositions(double factorX, double factorY, tCadView* view);
  // Re-routes the lines of every entity box and sub-category symbol and redraws everything.
  virtual void RerouteAll();
  virtual void RelayoutBoxes();
  // Invalidates the element, re-lays it out and invalidates again (an entity with its lines);
  // sets the modified flag.
  virtual void RefreshObject(tErdObj* object);
  virtual void RebuildPictures(tCadView* view, tPainter* painter);
  // After a line was dragged: re-routes the other lines that need a route and repaints their
  // old and new areas.
  virtual void RerouteMarkedLines(tErdRelation* movedLine, tPainter* painter, tCadView* view);
  virtual void SetGridSpacing(int32_t x, int32_t y);
  virtual void ShowGrid(bool shown);
  // The selection helpers.
  virtual void ClearSelectionList();
  virtual void ClearAllSelection();
  // False when the object was in the list already; a hidden line or symbol counts as added
  // without entering it.
  virtual bool AddToSelection(tErdObj* object);
  virtual void SelectAll();
  virtual void MarkSelectionList(bool mark);
  virtual tRect GetSelectionBounds();
  // The object block of a display file: the four display values, a 16-bit count and the records
  // (boxes and lines first). False at the first failure; objects read before it stay. Writing
  // refuses, before the first byte, a diagram of more objects than the count can hold.
  virtual bool ReadObjects(tFile& file);
  virtual bool WriteObjects(tFile& file);
  // The objects the block holds, in the order it writes them: entity, embedded-diagram,
  // logical-view and sub-category boxes (graph order each), every line, then the free shapes,
  // texts, field rows and title box in drawing order.
  std::vector<tErdObj*> ObjectsInFileOrder();
  static constexpr int32_t kMaxFileObjects = 32767;  // the block's count is 16 bits
  virtual void RememberStraightLines();
  virtual void RestraightenLines();

  // The default-style editors of the holder surface (the main view's, on the shared table): each
  // changes one slot of the table, redraws the objects that take it and updates the holder. A
  // cancelled dialog, or a colour equal to the slot's, changes nothing.
  // argument = font slot x 84 + colour pen slot.
  virtual void EditFontAndColor(tWindow* owner, int32_t argument);
  virtual void EditFont(tWindow* owner, int32_t slot);
  virtual void EditPenColor(tWindow* owner, int32_t slot);
  virtual void EditBrushColor(tWindow* owner, int32_t slot);
  virtual void PickBrushColor(tWindow* owner, int32_t slot);
  // The style-file section of the shared table, on an open file (graphics/style_entries.h holds
  // the order of the entries): the 71 listed entries, with allEntries the other 13 after them;
  // oldFonts reads fonts in the older record layout. Read entries replace their slots without
  // redrawing; false at the first missing or unreadable entry (that slot emptied).
  virtual bool WriteStyles(tFile& file, bool allEntries = false);
  virtual bool ReadStyles(tFile& file, bool allEntries = false, bool oldFonts = false);

  // Aligning and spacing the marked objects (one undo step each), and the push that keeps the
  // neighbours right of and below a box that grew or shrank at their distance.
  // Alignment modes: 0 tops, 1 left sides, 2 right sides, 3 bottoms.
  bool CanAlign(tErdObj* reference);
  void AlignSelection(int32_t mode, tErdObj* reference);
  void SpaceSelectionEvenly(bool vertical);
  // Pushes the boxes right of and below box s (a 1-based table position) by its change dx, dy;
  // false when the user broke off.
  bool PushApartBoxes(int32_t s, tPushTable& table, tNumList& chain, int32_t dx, int32_t dy);
  // The nearest boxes left of and above box b whose table gap is smallest; 0 for none.
  void FindBlockingNeighbours(int32_t b, tPushTable& table, int32_t& left, int32_t& upper);

  // Makes the relationship line and sub-category symbol the document adds of its own (shared
  // from another diagram, drawn to an embedded-diagram box), new and not yet counted by anyone:
  // the line joins its two boxes, the symbol hangs under its super-type box.
  virtual tErdRelation* NewRelationLine(int32_t key, tErdVertex* from, tErdVertex* to, uint32_t flags);
  virtual tErdVertex* NewSubCategorySymbol(int32_t key, tErdVertex* superType, tErdVertex* subType,
                                           uint32_t flags);
  // Applies box display flags to a box (embedded-diagram and logical-view boxes may keep their
  // own rule through the element's kept bits).
  void ApplyBoxFlags(tErdObj* box, int32_t flags);

  // The elements of the multiple selection: the selection list when it holds any, else the
  // rubber-band group; a new collection (nobody counts it yet) the caller owns, never null.
  tCollect* GetMultipleSelection();
  tCollect* GetSelectionList() const { return selectionList_; }
  tGraph& GetGraph() { return graph_; }
  tGrid& GetGrid() { return grid_; }
  bool IsGridShown() const { return gridShown_; }
  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  tLocation GetPressPoint() const { return pressPoint_; }
  void SetPressPoint(tLocation point) { pressPoint_ = point; }
  bool GetSnapToGrid() const { return snapToGrid_; }
  void SetSnapToGrid(bool snap) { snapToGrid_ = snap; }
  tArea GetSnapSpacing() const { return snapSpacing_; }
  void SetSnapSpacing(tArea spacing) { snapSpacing_ = spacing; }
  // The point snapped to the snap step when snapping is on.
  tLocation SnapPoint(tLocation point) const;
  // The one snap rule of placing and mouse editing: value - value mod step; an axis whose step
  // is 0 or less is not snapped.
  static int32_t SnapToStep(int32_t value, int32_t step) { return step > 0 ? value - value % step : value; }
  int32_t GetBoxFlags() const { return boxFlags_; }
  void SetBoxFlags(int32_t flags) { boxFlags_ = flags; }
  int32_t GetSubCategoryFlags() const { return subCategoryFlags_; }
  int32_t GetRelationFlags() const { return relationFlags_; }
  int32_t GetTextFlags() const { return textFlags_; }
  void SetDisplayValues(int32_t box, int32_t subCategory, int32_t relation, int32_t text);
  tErdObj* GetModelBox() const { return modelBox_; }  // the title box (a tErdModelBox), or null
  tCollect* GetUndoList() const { return undoList_; }
  tCollect* GetRedoList() const { return redoList_; }
  void SetUndoLists(tCollect* undo, tCollect* redo);
  tMouseCursor* GetCursorOverride() const { return cursorOverride_; }

  // ---- Mouse editing (erd_cad_mouse.cpp): the shape and text tools, single and Shift
  // selection, the rubber band, moving one object or the band selection, sizing. The tracking
  // flags share the base's mode flags (bit 0x02 stays its toggle mode).
  static constexpr uint8_t kTrackMoving = 0x04;       // the current object is being moved
  static constexpr uint8_t kTrackBandPressed = 0x08;  // pressed inside the selection band, not moved far
  static constexpr uint8_t kTrackBandMoving = 0x10;   // the band selection is being moved
  static constexpr uint8_t kTrackSizing = 0x20;       // the current object is being sized
  static constexpr uint8_t kTrackRubberBand = 0x40;   // a rubber band is being dragged
  // Indexes of the diagram's cursor table.
  static constexpr int32_t kCursorDrag = 9;
  static constexpr int32_t kCursorCross = 10;
  bool OnMouseDown(tCadView* view, tLocation point, tEvent* event) override;
  bool OnMouseDrag(tCadView* view, tLocation point, tEvent* event) override;
  bool OnMouseUp(tCadView* view, tLocation point, tEvent* event) override;
  bool OnMouseMove(tCadView* view, tLocation point, tEvent* event) override;
  bool OnMouseLeave(tCadView* view, tEvent* event) override;
  bool OnDoubleClick(tCadView* view, tLocation point, tEvent* event) override;
  tMouseCursor* GetCursor(tLocation point) override;
  // The cursor of the pointer tool over the selection; null for the window's own.
  virtual tMouseCursor* GetCursorByHit(tLocation point);
  // The set's members other than relationship lines, as a new collection; null when none.
  tCollect* FilterSelection(tCollect* set);
  // Moves every box, shape, field row and title box of the band selection by the distance
  // (snapped); the lines follow their boxes.
  virtual void MoveSelectionBy(tLocation distance);
  virtual void CreateShape(tLocation point);
  virtual void CreateText(tLocation point, const tStr& text);
  // The text the "Add Text" window gave (true) or nothing (false); the window is the main
  // view's, a test answers it.
  virtual bool AskNewText(tString& text);
  uint8_t GetTrackingFlags() const { return static_cast<uint8_t>(modeFlags_ & ~kToggleSelection); }
  tLocation GetTrackingOffset() const { return grabOffset_; }
  bool IsPressInProgress() const { return pressInProgress_; }
  void SetCursorOverride(int32_t cursorIndex);  // 0 clears it

 protected:
  template <class tTest>
  void InsertUnderFirst(tErdObj* object, bool redraw, tTest accepts);
  // Drops every hold of the surface on the element but the picture's and the graph's.
  virtual void ForgetObject(tErdObj* object);
  // The box flags on every box of the kinds, with the push when "auto_expand" is on.
  void ApplyBoxFlagsWithExpansion(int32_t flags);
  // A new selection band around the band selection (on the first window when none is given).
  void FitBandToSelection(tCadView* view = nullptr);
  // Mouse editing's steps: a left press of the selecting tools, the start of a rubber band, the
  // release of the current object.
  void PressToSelect(tCadView* view, tLocation point, tLocation snapped, tErdObj* hit, tEvent* event);
  void StartRubberBand(tCadView* view, tLocation point);
  void ReleaseObject(tCadView* view, tErdObj* current, tLocation point, tEvent* event);
  // Where a first box or the title box goes on an empty diagram.
  tLocation WindowStart();

  int32_t boxFlags_ = kDefaultBoxFlags;
  int32_t subCategoryFlags_ = kDefaultSubCategoryFlags;
  int32_t relationFlags_ = kDefaultRelationFlags;
  int32_t textFlags_ = kDefaultTextFlags;
  bool pressInProgress_ = false;
  tLocation pressPoint_;          // diagram units, not snapped
  tErdObj* modelBox_ = nullptr;   // the title box, counted
  tCollect* undoList_ = nullptr;  // the owner's
  tCollect* redoList_ = nullptr;  // the owner's
  tGraph graph_;
  tMouseCursor* cursorOverride_ = nullptr;  // counted
  tMouseCursor* hitCursors_[11] = {};       // the pointer tool's cursors by table index, counted
  tErdObj* lastPlaced_ = nullptr;           // counted
  tArea snapSpacing_{20, 20};
  bool snapToGrid_ = false;
  tCollect* selectionList_;  // counted
  tGrid grid_;
  bool gridShown_ = false;
  tLocation modelBoxPosition_;  // where the title box stood when last removed; (0, 0) none

 private:
  // The root picture's members by layer and by key, kept by the layered inserts and the
  // removals, so that an insert finds its place and a lookup its object without a walk.
  void IndexMember(tErdObj* object);
  void UnindexMember(tErdObj* object);
  void ReindexRoot();
  // Members above the place the layered insert gives the object (under every member whose layer
  // the test accepts), or -1 when the root is not in layer order.
  int32_t LayerPlace(int32_t level, bool aboveOwnLayer);
  template <class tTest>
  tErdObj* FindByKey(int32_t key, tTest accepts);

  std::array<int32_t, 8> layerCounts_{};
  // The used area after the last box placed, while nothing else changed since: a run of
  // placements grows it by each new box instead of measuring the diagram again.
  tRect placedUsed_;
  uint64_t placedChanges_ = 0;
  bool placedUsedKnown_ = false;
  std::unordered_multimap<int32_t, tErdObj*> byKey_;  // the root holds each
  tErdObj* laidOut_ = nullptr;  // the box PlaceNewBox laid out and is adding, not counted
  static inline int64_t rootWalks_ = 0;
  static inline int64_t pictureBuilds_ = 0;
};
