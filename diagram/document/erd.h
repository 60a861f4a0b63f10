#pragma once
// tErd: one open diagram of a model, the document behind its windows. On the drawing surface it
// adds what ties the drawing to the model: its names, the current display and its display and
// member files, the member boxes, the diagram options, the display's background, the undo
// history of each display, the model agent, the windows that show it, the model's change reports
// by object key, deleting and hiding, and the embedded-diagram boxes.

#include <cstdint>

#include "diagram/document/erd_cad.h"
#include "dictionary/notices/obj_key.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "platform/win32/base/win_types.h"

class tBrush;
class tErdAgent;
class tErdObj;
class tErdRelation;
class tErdVertex;
class tErdView;
class tErdViewInfo;
class tFile;
class tNumList;

using pErdView_tCollect = tCollectOf<tErdView>;

// Owner: the model agent (a counted reference in its list of open diagrams); the document does
// not count its agent. It holds its pending object, member keys, brush and undo holders counted
// and owns its placement record. A diagram ignores keys of objects it does not show.
class tErd : public tErdCad {
 public:
  static constexpr int32_t kClassId = 200010001;
  static constexpr COLORREF kDefaultBackground = 0xEAE1E2;

  // The surface on the main view's diagram extent ((0, 0, 8000, 8000) without a main view) and
  // the style table given (the main view's when null).
  tErd(tErdAgent* agent, const tStr& name, const tStr& internalName, tResourceManager* styles = nullptr);
  tErd();
  ~tErd() override;
  int32_t ClassId() const override { return kClassId; }
  tErd* AsErd() override { return this; }
  void OpenObject(tErdObj* object) override;
  void EditDescription(tErdObj* object) override;
  void BrowsePhysicalData(tErdObj* object) override;
  void CopyEntityFields(tErdObj* object) override;
  bool QueryEntityDbms(tErdObj* object) override;
  void EditViewsOf(tErdObj* object) override;
  void EditRelationship(tErdObj* line) override;
  void EditIntegrityRules(tErdObj* line) override;
  void EditSubCategory(tErdObj* symbol) override;
  tErdView* GetView() override;
  // While a display file is read, only objects the model still has, that are to be shown and
  // (boxes) listed in the member file; outside loading the surface's.
  bool AddObject(tErdObj* object, bool redraw) override;
  // Also drops the object as the pending one.
  void RemoveObject(tErdObj* object) override;

  // Names and displays. A new name and a display switch retitle the document's windows.
  virtual void SetName(const tStr& name);
  // Every window of the document composes its caption afresh (model, diagram, display).
  void RetitleWindows();
  virtual tTmpStr GetDisplayName();
  virtual bool SwitchDisplay(const tStr& displayName, bool refreshToolbar);
  virtual bool SwitchToFirstDisplay(bool refreshToolbar);
  virtual bool InitNewDisplay();
  virtual void ApplyDefaultDisplayValues();
  virtual void PlaceMembers();
  // The display file of the current display and the member file, in the folder.
  virtual bool SaveDisplay(const tStr& folder);
  // Reads the member file (internal name "": the document's own) and one display file (display
  // name "": the member file's, else the diagram's first) into the empty document.
  virtual bool LoadDisplay(const tStr& folder, const tStr& internalName, const tStr& displayName);
  virtual bool WriteWindowPart(tFile& file);
  virtual bool ReadWindowPart(tFile& file, const tStr& version);
  virtual bool Save();

  // Windows.
  virtual int32_t GetWindowCount();
  virtual void AddWindow(tErdView* window);
  virtual void RemoveWindow(tErdView* window);
  // The window placement record: null until a window of the document is cleaned up or the
  // display file keeps one; PlacementRecord makes it on first use (erd_view_info.cpp).
  tErdViewInfo* GetPlacement() const { return placement_; }
  tErdViewInfo& PlacementRecord();
  void DropPlacement();

  // Background and options.
  virtual tBrush* GetBackgroundBrush();
  bool HasCustomBackground() const { return customBackground_ == 1; }
  virtual void UseDefaultBackground();
  virtual int32_t SetBackgroundColor(COLORREF colour);
  virtual void ToggleEmbeddedRelations();
  virtual void ToggleCapitalize();
  virtual void ToggleDomains();
  virtual void ToggleShadow();
  virtual void ToggleNotNullBold();
  virtual void ToggleRelationLabels();
  virtual void SelectUndoStacks(const tStr& displayName);
  virtual void UndoDisplayChange(bool redo);
  // True when Undo (redo: Redo) has a step it can take back. A change to the model that can no
  // longer be taken back is dropped from the top of the list on the way: it never can again.
  bool HasUndoStep(bool redo);
  // The "Align" dialog for the marked objects, or 30433 when none is marked.
  virtual void RunAlignDialog(tErdObj* object);
  virtual void RefreshModelBox();

  // The model tools (erd_tools.cpp): presses of the entity, view, embedded-diagram,
  // relationship and sub-category tools, the right button, dynamic zoom and the hand.
  int32_t GetTool() override;
  void SelectTool(int32_t tool) override;
  bool OnMouseDown(tCadView* view, tLocation point, tEvent* event) override;
  bool OnMouseDrag(tCadView* view, tLocation point, tEvent* event) override;
  bool OnMouseUp(tCadView* view, tLocation point, tEvent* event) override;
  tMouseCursor* GetCursor(tLocation point) override;
  // What the zoom and hand tools do to the active diagram window, which supplies them (nothing
  // here): one zoom step in or out; a scroll by the distance in diagram units (negative: up or
  // left).
  virtual void ZoomActiveWindow(bool zoomIn);
  virtual void ScrollActiveWindow(int32_t dx, int32_t dy);
  // The box of a new embedded diagram (kind 5 key with the number, the internal name, the
  // point, display value 10), from the element classes; null while there is none.
  virtual tErdObj* NewEmbeddedDiagramBox(int32_t submodelNumber, const tStr& internalName, tLocation point);
  tLocation GetRightClickPoint() const { return rightClickPoint_; }
  bool IsTracking() const { return tracking_; }

  // Creating model objects from the diagram.
  virtual void SetPendingObject(tErdObj* object);
  virtual void CreateEntityAt(tLocation point);
  virtual void CreateViewAt(tLocation point);
  virtual void CreateEmbeddedDiagramAt(tLocation point);
  virtual bool CreateRelation(tErdVertex* parentBox, tErdVertex* childBox);
  virtual bool CreateSubCategory(tErdVertex* superTypeBox, tErdVertex* subTypeBox);

  // Deleting (the model object, after the confirmation of its kind), hiding (this diagram only)
  // and relationship visibility.
  virtual void DeleteObject(tErdObj* object, bool several, bool& ask, bool& cancelled);
  virtual void HideObject(tErdObj* object, bool notify);
  virtual void HideRelation(tErdRelation* line);
  virtual void SetRelationHidden(tErdRelation* line, bool hidden);
  virtual void SetSubCategoryHidden(tErdVertex* symbol, bool hidden);
  virtual void SetAllRelationsHidden(bool hidden);
  virtual bool IsRelationHidden(tErdVertex* box, int32_t relationKey);

  // Creation reports: the diagram that holds a pending object of the kind places it under the key.
  virtual void OnEntityCreated(tObjKey key);
  virtual void OnRelationCreated(tObjKey key);
  virtual void OnSubCategoryCreated(tObjKey key);
  virtual void OnViewCreated(tObjKey key);

  // The change queues, one object each.
  virtual void RefreshEntity(tObjKey key);
  virtual void RefreshRelation(tObjKey key);
  virtual void RefreshSubCategory(tObjKey key);
  virtual void RefreshView(tObjKey key);
  virtual void RemoveRelation(tObjKey key);
  virtual void RemoveSubCategory(tObjKey key);
  virtual void RemoveEntity(tObjKey key);
  virtual void RemoveView(tObjKey key);

  // A line or symbol another diagram placed: added here when both its end boxes are here.
  virtual void PlaceNewRelation(tErdObj* line);
  virtual void PlaceNewSubCategory(tErdObj* symbol);

  // Embedded-diagram boxes standing for the diagram of that internal name ("" all of them).
  // Refresh: with reload they drop their member lists first, with update the diagram repaints;
  // true when at least one box was refreshed.
  virtual bool RefreshEmbeddedDiagrams(const tStr& internalName, bool reload, bool update);
  virtual void HideEmbeddedDiagramsNamed(const tStr& internalName, bool refresh);
  virtual void ForgetEmbeddedMembers(const tStr& diagramName);
  // The lines of a relationship to the embedded-diagram boxes that hold one end and not the
  // other (both with the option on): the boxes given with their member lists, or all of this
  // diagram's when null.
  void AddEmbeddedDiagramLines(int32_t relationId, bool update, tCollect* boxes = nullptr);
  void AddEmbeddedDiagramLine(tObjKey key, tErdVertex* from, tErdVertex* to, int32_t subCategoryId);
  // Whether the element's object key is of the key kind (tObjKey kinds).
  static bool HasKeyKind(const tErdObj* object, uint16_t keyKind);
  void SetLoading(bool loading) { loading_ = loading; }
  void SetMemberFileRead(bool read) { memberFileRead_ = read; }

  tErdAgent* GetAgent() const { return agent_; }
  void SetAgent(tErdAgent* agent) { agent_ = agent; }
  const tString& GetName() const { return name_; }
  const tString& GetInternalName() const { return internalName_; }
  const tString& GetDescription() const { return description_; }
  void SetDescription(const tStr& description);
  int32_t GetSubmodelNumber() const { return submodelNumber_; }  // its key number as an embedded diagram
  void SetSubmodelNumber(int32_t number) { submodelNumber_ = number; }
  const tString& GetCurrentDisplayId() const { return currentDisplayId_; }
  void SetCurrentDisplayId(const tStr& displayId) { currentDisplayId_ = tString(displayId); }
  tErdObj* GetPendingObject() const { return pendingObject_; }
  tNumList* GetMemberKeys() const { return memberKeys_; }
  bool IsLoading() const { return loading_; }
  int32_t GetFileTime() const { return fileTime_; }
  bool GetShowEmbeddedRelations() const { return showEmbeddedRelations_; }
  bool GetCapitalize() const { return capitalize_; }
  bool GetDisplayDomains() const { return displayDomains_; }
  bool GetShadow() const { return shadow_; }
  bool GetNotNullBold() const { return notNullBold_; }
  void SetOptions(bool capitalize, bool displayDomains, bool shadow, bool notNullBold);
  pErdView_tCollect* GetWindows() const { return windows_; }

 protected:
  // The switch itself, under the wait cursor: writes the display left, reads the one with the
  // id, and brings the windows to it; a text for the user lands in the warning.
  bool ReplaceDisplay(const tString& id, const tStr& displayName, bool refreshToolbar, tString& warning);
  // Deleting and hiding by kind.
  void DeleteEntityBox(tErdObj* box, bool several, bool& ask, bool& cancelled);
  void DeleteRelationLine(tErdObj* line, bool several, bool& ask, bool& cancelled);
  void DeleteSubCategorySymbol(tErdObj* symbol, bool several, bool& ask, bool& cancelled);
  void DeleteDiagramBox(tErdObj* box, bool several, bool& ask, bool& cancelled);
  void DeleteViewBox(tErdObj* box, bool several, bool& ask, bool& cancelled);
  void DeleteShape(tErdObj* shape, bool several, bool& ask, bool& cancelled);
  // The confirmation of one deletion: true on Yes (the object is then deselected).
  bool ConfirmDelete(tErdObj* object, const char* setting, const tStr& text, bool several, bool& ask,
                     bool& cancelled);
  void HideEntity(tErdObj* box, bool notify);
  void HideEmbeddedDiagram(tErdObj* box, bool notify);
  void HideView(tErdObj* box, bool notify);
  void RemoveSubCategoryGroup(tErdVertex* symbol);
  // Places the pending object under the key; false when there is none.
  tErdObj* TakePending(tObjKey key);
  void RemoveAllWithKey(int32_t key);
  tErdVertex* FindBox(tObjKey key);
  void PressWithLinkTool(int32_t tool, tErdObj* hit, tLocation point);

  int32_t fileTime_ = 0;  // seconds since 1970 of the display file last read or written
  bool loading_ = false;
  tErdObj* pendingObject_ = nullptr;  // counted
  tString name_;
  tString internalName_;
  tLocation rightClickPoint_;          // window units
  tErdAgent* agent_ = nullptr;         // not counted
  pErdView_tCollect* windows_;         // counted
  tErdViewInfo* placement_ = nullptr;  // the window placement record, owned, or null
  int32_t submodelNumber_ = 0;
  tString currentDisplayId_;
  tNumList* memberKeys_;  // counted
  tBrush* background_;    // counted
  int32_t customBackground_ = 0;
  tString description_;
  bool memberFileRead_ = false;
  bool showEmbeddedRelations_ = false;
  bool capitalize_ = false;
  bool displayDomains_ = false;
  bool shadow_ = true;
  bool notNullBold_ = false;
  tCollect* undoHolders_;  // counted
  tCollect* redoHolders_;  // counted
  bool tracking_ = false;
  tLocation lastCursor_;
  int32_t rememberedRelationFlags_ = -1;
  tMouseCursor* scrollCursor_ = nullptr;    // counted
  tMouseCursor* onScrollCursor_ = nullptr;  // counted
};

using pErd_tCollect = tCollectOf<tErd>;
