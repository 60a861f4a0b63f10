// Dragging an entity or a view of the Dictionary branch onto the drawing of the active diagram
// window: the drag image follows the mouse over the drawing, the no-drop cursor stands in for it
// outside, and the release places the object's box (or offers the box already there).

#include "app/tree/dalvo_tree_view.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_logical_view.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/objects/log_view_descr.h"
#include "graphics/cad_view.h"
#include "gui/event.h"
#include "gui/icon.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

// Offset of the mouse from the drag image's upper left corner, used when the image is started
// again after a spell outside the drawing.
constexpr int32_t kHotSpotX = 5;
constexpr int32_t kHotSpotY = 8;

// The event's point is relative to the given window, while the drop target is another window, so
// both sides meet in screen coordinates.
tLocation screen_point_of(tWindow* window, tEvent* event) {
  const tLocation point = event->GetPoint();
  POINT screen{point.x, point.y};
  ClientToScreen(window->GetHandle(), &screen);
  return tLocation{screen.x, screen.y};
}

// Left and top edges belong to the area, right and bottom do not: with x 0 and width 100, 99 is
// inside and 100 is not. An area of zero width or height holds no point.
bool contains(const tRect& area, tLocation point) {
  return point.x >= area.x && point.y >= area.y && point.x < area.x + area.width &&
         point.y < area.y + area.height;
}

}  // namespace

// Callers must go by the result, not by target: a point off the drawing returns false with target
// and diagramPoint already filled in. Only a lack of window, canvas, document or canvas handle
// leaves target null.
bool tDalvoTreeView::DropTest(tLocation screenPoint, tErd*& target, tLocation& diagramPoint) {
  target = nullptr;
  tMainView* frame = main_view();
  tErdView* window = frame != nullptr ? frame->GetActiveErdView() : nullptr;
  tCadView* canvas = window != nullptr ? window->GetCanvas() : nullptr;
  tErd* document = window != nullptr ? window->GetErd() : nullptr;
  if (canvas == nullptr || document == nullptr || canvas->GetHandle() == nullptr) return false;
  POINT client{screenPoint.x, screenPoint.y};
  ScreenToClient(canvas->GetHandle(), &client);
  diagramPoint = canvas->WindowToDiagramPoint(tLocation{client.x, client.y});
  target = document;
  // Both tests are needed. The first refuses a part of the diagram that is scrolled out of sight,
  // the second a visible spot beyond the diagram's edge.
  return canvas->IsPointInClient(diagramPoint) && contains(document->GetExtent(), diagramPoint);
}

// Runs on each mouse move but acts only when the mouse crosses the border; outsideDrop_ remembers
// the side it was on last. The base class gets the event in either case.
bool tDalvoTreeView::OnMouseDrag(tEvent* event) {
  HTREEITEM dragged = GetDraggedItem();
  tMainView* frame = main_view();
  if (dragged != nullptr && event != nullptr && frame != nullptr && frame->GetActiveErdView() != nullptr) {
    const int32_t kind = GetNodeValue(dragged).kind;
    if (kind == kEntity || kind == kView) {
      const tLocation screen = screen_point_of(this, event);
      tErd* target = nullptr;
      tLocation at;
      const bool inside = DropTest(screen, target, at);
      if (!inside && !outsideDrop_) {
        outsideDrop_ = true;
        ImageList_DragLeave(nullptr);
        ImageList_EndDrag();
        // SetCursor returns the cursor it replaces, which is kept for the way back in and for the
        // release.
        savedCursor_ = SetCursor(noDropCursor_ != nullptr ? noDropCursor_->GetHandle() : nullptr);
      } else if (inside && outsideDrop_) {
        outsideDrop_ = false;
        SetCursor(savedCursor_);
        int32_t index = 0;
        // Leaving ended the image list's drag, so coming back has to begin a new one. DragEnter
        // gets no window and therefore takes screen coordinates.
        if (HIMAGELIST list = GetItemDragImage(dragged, index)) {
          ImageList_BeginDrag(list, 0, kHotSpotX, kHotSpotY);
          ImageList_DragEnter(nullptr, screen.x, screen.y);
        }
      }
    }
  }
  return tTreeView::OnMouseDrag(event);
}

bool tDalvoTreeView::OnMouseUp(tEvent* event) {
  // The item and the mouse position are read before the base class ends the drag.
  HTREEITEM dragged = GetDraggedItem();
  if (dragged == nullptr || event == nullptr) return tTreeView::OnMouseUp(event);
  const tLocation screen = screen_point_of(this, event);
  tTreeView::OnMouseUp(event);  // ends the drag image and the capture
  // savedCursor_ is put back only if the mouse was outside, since only leaving sets it. Clearing
  // the flag lets the next drag start as inside.
  if (outsideDrop_) SetCursor(savedCursor_);
  outsideDrop_ = false;
  // Runs last because it can open a question box, which should come up with the drag over and the
  // cursor restored.
  DropNode(dragged, screen);
  return true;
}

void tDalvoTreeView::DropNode(HTREEITEM item, tLocation screenPoint) {
  const tNodeValue value = GetNodeValue(item);
  if (value.kind != kEntity && value.kind != kView) return;
  tErd* target = nullptr;
  tLocation at;
  // The release point is tested afresh, so the drop does not depend on the last mouse move.
  if (!DropTest(screenPoint, target, at)) return;
  tMainView* frame = main_view();
  tErdAgent* agent = target->GetAgent();
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  if (frame == nullptr || model == nullptr) return;
  // The label, read through the target's model; a node whose object is gone places nothing.
  tString label;
  if (value.kind == kEntity) {
    if (!EntityLabel(value.number, label)) return;
  } else {
    tRef<tDescriptor> found(model->GetLogViewById(value.number));
    auto* view = dynamic_cast<tLogViewDescr*>(found.Get());
    if (view == nullptr) return;
    label = view->GetViewName();
  }
  tObjKey key;
  if (!tObjKey::Make(value.kind == kEntity ? tObjKey::kEntity : tObjKey::kView, value.number, key)) return;
  // Holds a reference to this pane until the method returns, across the question box and the
  // diagram updates.
  tRef<tDalvoTreeView> keep(this);
  // An object gets one box per diagram by this route: if there is one already, the user is offered
  // a scroll to it and nothing is added.
  if (tErdObj* box = target->FindObject(key.GetValue())) {
    tString question;
    format_res_string(question, value.kind == kEntity ? IDS_TREE_ENTITY_ON_DIAGRAM : IDS_TREE_VIEW_ON_DIAGRAM,
                      label.Str(), target->GetName().Str());
    if (frame->AskYesNo(question, 1)) {
      if (tErdView* window = target->GetView()) window->ScrollToObject(box, true, -1, -1);
    }
    return;
  }
  const auto flags = static_cast<uint32_t>(target->GetBoxFlags());
  tRef<tErdObj> box(value.kind == kEntity
                        ? static_cast<tErdObj*>(new tErdEntity(key.GetValue(), at, flags, kNormal))
                        : static_cast<tErdObj*>(new tErdLogicalView(key.GetValue(), at, flags, kNormal)));
  box->SetOwner(target);
  // A refused box ends the drop before relations or display are touched; the local reference is
  // released on return.
  if (!target->AddObject(box.Get(), true)) return;
  // Only entities have relations to complete, and this precedes Update so that the update takes in
  // what it added.
  if (value.kind == kEntity) agent->CompleteRelations(target);
  target->Update(true, false);
  agent->UpdateEmbeddedDiagrams(tStr(""), true, true);
}
