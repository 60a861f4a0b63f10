/*
 * Calls on this document take one of two paths: some are carried out on the graph, the layers and
 * the selection, while others just leave a line in the call list for a test to compare. A mouse
 * press picks the element and fixes the start point, drags pass it new places, and the release
 * hands over the last one and repaints. These three steps share the selected element, the press
 * point, the grabbed position and the dragging flag, so they must come in that order.
 */
#pragma once
// The diagram document double of the element tests: a tErd whose surface adds, removes and makes
// elements as the diagram does (feedback, layout, graph vertex or edge, layered insert; the
// reader's kinds through creators a test installs), paints in the diagram's layers, drives the
// selected element with the mouse through the object protocol (handle on press, moving after a
// drag of 3 pixels, sizing from a handle; the right button opens the element's menu), and records
// every other call the elements make as one line ("RefreshObject 65543", "RunAlignDialog").

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "graphics/cad_view.h"
#include "graphics/rect_ops.h"
#include "graphics/select_marks.h"
#include "gui/event.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/window.h"
#include "tests/support/cad_doubles.h"

class tTestErd : public tErd {
 public:
  using tCreator = std::function<tErdObj*()>;

  // The one name fills both name arguments of tErd.
  explicit tTestErd(tErdAgent* agent = nullptr, tResourceManager* styles = nullptr,
                    const char* name = "Orders")
      : tErd(agent, tString(name), tString(name), styles) {}

  // Element kinds the reader can make (CreateObject), installed by the test.
  std::map<int32_t, tCreator> creators;
  // Lines stand in call order, and one call can leave two: DeleteObject on key 65543 gives
  // "DeleteObject 65543" and then "RemoveObject 65543".
  std::vector<std::string> calls;
  bool showGrid = false;

  // A kind with no installed creator gives null, so a test must install the kinds it wants read.
  tErdObj* CreateObject(int32_t kind) override {
    const auto creator = creators.find(kind);
    return creator != creators.end() ? creator->second() : nullptr;
  }

  bool AddObject(tErdObj* object, bool redraw) override {
    if (object == nullptr) return false;
    const int32_t kind = object->GetKind();
    // Kinds without a layer are refused, and so is kErdGraphic; nothing has been changed at this
    // point.
    if (LayerOf(kind) == 0 || kind == kErdGraphic) return false;
    // The owner is set first, so the element can reach its document during feedback and layout.
    object->SetOwner(this);
    modified_ = true;
    if (kind == kErdRelation) {
      auto* line = static_cast<tErdRelation*>(object);
      // A line joins the graph as an edge between its two ends, so both ends should be set before
      // it is added.
      graph_.AddEdge(line, line->GetParentEnd(), line->GetChildEnd());
      line->UpdateFeedback();
      line->Relayout();
    } else {
      object->UpdateFeedback();
      object->Relayout();
      if (auto* box = dynamic_cast<tErdVertex*>(object)) {
        graph_.AddVertex(box);
        // The box keeps its graph node, which RemoveObject later needs to take it out again.
        box->SetVertex(graph_.FindVertex(box));
      }
    }
    // Inserted after the layout, so a redraw uses the element's final extent.
    InsertInLayer(object, redraw);
    return true;
  }

  void RemoveObject(tErdObj* object) override {
    if (object == nullptr) return;
    // Taking the element out of the selection and the layer may drop the last other reference, yet
    // it is still used below.
    tRef<tErdObj> held(object);
    if (object == selected_) ClearSelection(true);
    // IndexOf counts from 1 and gives 0 for an absent element, so the condition doubles as the
    // membership test.
    if (const int32_t index = selectionList_->IndexOf(object)) selectionList_->RemoveAt(index);
    if (auto* box = dynamic_cast<tErdVertex*>(object); box != nullptr && box->GetVertex() != nullptr) {
      graph_.RemoveVertex(box->GetVertex());
      // The node is gone from the graph, so the box must not keep pointing at it.
      box->SetVertex(nullptr);
    } else if (object->GetKind() == kErdRelation) {
      graph_.RemoveEdgeOf(object);
    }
    RemoveGraphic(object, false, true);
    object->SetOwner(nullptr);
    modified_ = true;
    Note("RemoveObject", object);
  }

  void RefreshObject(tErdObj* object) override {
    // Noted before the null check, so a call with null is recorded too, as the bare name without a
    // key.
    Note("RefreshObject", object);
    if (object == nullptr) return;
    // The old area is taken before the layout and the new one after it. With just one of them, a
    // box that moved or shrank would leave traces or be drawn in part.
    tRect before;
    object->GetRedrawBox(before, true);
    InvalidateArea(before);
    object->Relayout();
    tRect after;
    object->GetRedrawBox(after, true);
    InvalidateArea(after);
    modified_ = true;
  }

  // Routes the lines that need a route, the moved one left out, as the diagram does after a drag.
  void RerouteMarkedLines(tErdRelation* movedLine, tPainter*, tCadView*) override {
    Note("RerouteMarkedLines", movedLine);
    // Lines are gathered first and routed afterwards, so every NeedsRoute answer dates from before
    // the first Reroute.
    std::vector<tErdRelation*> marked;
    tGraphicIter children(root_.GetChildren());
    while (tGraphic* child = children.Next()) {
      auto* line = dynamic_cast<tErdRelation*>(child);
      if (line != nullptr && line != movedLine && line->NeedsRoute()) marked.push_back(line);
    }
    for (tErdRelation* line : marked) line->Reroute();
  }
  void EditRelationship(tErdObj* line) override { Note("EditRelationship", line); }
  void EditIntegrityRules(tErdObj* line) override { Note("EditIntegrityRules", line); }
  void EditSubCategory(tErdObj* symbol) override { Note("EditSubCategory", symbol); }
  void SetRelationHidden(tErdRelation* line, bool hidden) override {
    Note(hidden ? "SetRelationHidden" : "SetRelationShown", line);
    if (line != nullptr) line->SetHidden(hidden);
  }
  // Recorded without touching the symbol, unlike SetRelationHidden, which also changes the line.
  void SetSubCategoryHidden(tErdVertex* symbol, bool hidden) override {
    Note(hidden ? "SetSubCategoryHidden" : "SetSubCategoryShown", symbol);
  }
  void RerouteAll() override { calls.emplace_back("RerouteAll"); }
  void RunAlignDialog(tErdObj* object) override { Note("RunAlignDialog", object); }
  void CopyEntityFields(tErdObj* object) override { Note("CopyEntityFields", object); }
  void EditDescription(tErdObj* object) override { Note("EditDescription", object); }
  void EditViewsOf(tErdObj* object) override { Note("EditViewsOf", object); }
  void BrowsePhysicalData(tErdObj* object) override { Note("BrowsePhysicalData", object); }
  void OpenObject(tErdObj* object) override { Note("OpenObject", object); }
  bool QueryEntityDbms(tErdObj* object) override {
    Note("QueryEntityDbms", object);
    return entityGenerated;
  }
  void DeleteObject(tErdObj* object, bool, bool&, bool&) override {
    Note("DeleteObject", object);
    RemoveObject(object);
  }
  void HideObject(tErdObj* object, bool) override {
    Note("HideObject", object);
    RemoveObject(object);
  }
  void SetDisplayOption(int32_t kind, int32_t flags) override {
    calls.push_back("SetDisplayOption " + std::to_string(kind) + " " + std::to_string(flags));
    // Flags for other kinds are recorded but not kept.
    if (kind == kErdEntity) boxFlags_ = flags;
  }
  bool IsSelected(tErdObj* object) override {
    tRef<tCollect> selection(GetMultipleSelection());
    return selection->IndexOf(object) != 0;
  }
  bool AddToSelection(tErdObj* object) override {
    // Null and an element already in the list are refused, so the list holds no duplicates through
    // this path.
    if (object == nullptr || selectionList_->IndexOf(object) != 0) return false;
    selectionList_->Add(object);
    return true;
  }
  void ClearSelectionList() override { selectionList_->RemoveAll(); }

  // The window the elements lay out for: a diagram window over this canvas.
  void ShowIn(tCadView* canvas) {
    view_.Reset(canvas != nullptr ? new tErdView(canvas) : nullptr);
    // The list is emptied first, so there is at most one window; with a null canvas there is none.
    windows_->RemoveAll();
    if (view_) windows_->Add(view_.Get());
  }

  void PaintRect(tCadView* view, tPainter& painter, const tRect& clip) override {
    ++paints;
    // A feedback-only pass skips grid and elements. Otherwise the grid goes under the elements, is
    // left out when printing, and feedback comes on top.
    if (!feedbackOnly_) {
      if (showGrid && !printing_) paint_test_grid(grid_, painter, clip);
      root_.DrawChildrenClipped(painter, clip);
    }
    PaintFeedback(view, painter, clip);
  }

  bool OnMouseDown(tCadView* view, tLocation point, tEvent* event) override {
    tErdObj* hit = HitTest(point);
    // The right button leaves selection and capture alone. A null event is handled as a left
    // press.
    if (event != nullptr && event->GetMouseButton() == 2) {
      if (hit == nullptr) return false;
      hit->SetLastMouse(SnapPoint(point));
      tLocation screen = view->DiagramToWindowPoint(point);
      // The cast relies on tLocation having the same layout as POINT, since the conversion is
      // written in place.
      ClientToScreen(view->GetHandle(), reinterpret_cast<POINT*>(&screen));
      hit->ShowContextMenu(screen);
      return true;
    }
    pressPoint_ = point;
    dragging_ = false;
    if (hit == nullptr) {
      ClearSelection(true);
      return true;
    }
    hit->SetLastMouse(SnapPoint(point));
    if (hit != selected_) SelectObject(hit, true, true);
    // Clears the handle of an earlier press, which would otherwise turn a plain move into sizing.
    hit->SetActiveHandle(kNoHandle);
    if (hit->IsResizable()) {
      hit->OnHover(view, point, event);
      if (auto* box = dynamic_cast<tErdVertex*>(hit); box != nullptr && box->GetMarks() != nullptr) {
        const tLocation offset = box->GetOffset();
        // Marks are asked in the box's own coordinates: with offset {100, 50}, a press at {103,
        // 52} becomes {3, 2}.
        hit->SetActiveHandle(box->GetMarks()->HandleAt({point.x - offset.x, point.y - offset.y}));
      }
    }
    grab_ = hit->GetPosition();
    SetCaptureWindow(view);
    return true;
  }

  bool OnMouseDrag(tCadView* view, tLocation point, tEvent* event) override {
    auto* object = dynamic_cast<tErdObj*>(selected_);
    if (object == nullptr || captureWindow_ == nullptr) return false;
    if (!dragging_) {
      if (object->GetActiveHandle() == kNoHandle) {
        // Both axes must stay under 3 for the drag to be ignored: from {100, 100}, {102, 102} does
        // nothing and {103, 100} starts the move. Once dragging, the distance is no longer
        // checked.
        if (std::abs(point.x - pressPoint_.x) < 3 && std::abs(point.y - pressPoint_.y) < 3) return true;
        object->SetState(kMoving);
      } else {
        object->SetState(kSizing);
      }
      dragging_ = true;
    }
    // A move passes the element's new position, not the pointer: grabbed at {100, 100}, pressed at
    // {120, 110}, pointer at {150, 130} gives {130, 120}. Sizing passes the pointer itself.
    if (object->GetObjectState() == kMoving)
      object->OnDrag(view, {grab_.x + point.x - pressPoint_.x, grab_.y + point.y - pressPoint_.y}, event);
    else
      object->OnDrag(view, point, event);
    return true;
  }

  bool OnMouseUp(tCadView* view, tLocation point, tEvent* event) override {
    auto* object = dynamic_cast<tErdObj*>(selected_);
    SetCaptureWindow(nullptr);
    // A click without a drag ends here and leaves the element unchanged.
    if (object == nullptr || !dragging_) return object != nullptr;
    dragging_ = false;
    tRef<tErdObj> held(object);
    tRect before;
    object->GetRedrawBox(before, true);
    InvalidateArea(before);
    // Must be worked out before the state goes back to kSelected, because the state decides
    // between position and pointer.
    const tLocation target =
        object->GetObjectState() == kMoving
            ? tLocation{grab_.x + point.x - pressPoint_.x, grab_.y + point.y - pressPoint_.y}
            : point;
    object->OnRelease(view, target, event);
    object->SetState(kSelected);
    tRect after;
    object->GetRedrawBox(after, true);
    InvalidateArea(after);
    modified_ = true;
    Refresh(true);
    return true;
  }

  bool entityGenerated = false;  // what QueryEntityDbms answers
  int paints = 0;

 private:
  void Note(const char* what, tErdObj* object) {
    calls.push_back(std::string(what) +
                    (object != nullptr ? " " + std::to_string(object->GetKeyValue()) : ""));
  }

  tRef<tErdView> view_;
  tLocation grab_;
  // True from the first accepted drag until the release.
  bool dragging_ = false;
};
