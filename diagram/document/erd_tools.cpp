// The model tools of a diagram: presses that make entities, views, embedded diagrams,
// relationships and sub-categories through the model agent's two-step protocol (the new element
// waits as the pending object until the agent's creation report places it), the right button's
// menus, and the dynamic-zoom and hand tools.

#include <cstdint>
#include <cstdlib>

#include "diagram/document/element_keys.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_diagram.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/sub_cat.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/num_list.h"
#include "graphics/cad_view.h"
#include "graphics/rect_ops.h"
#include "gui/app_view.h"
#include "gui/event.h"
#include "gui/icon.h"
#include "gui/main_view.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"
#include "gui/tree_pane.h"
#include "resources/res_ids.h"

namespace {

// A press with more than this many pixels of movement counts as a zoom or hand step.
constexpr int32_t kTrackingDeadZone = 4;
constexpr uint32_t kEmbeddedDiagramFlags = 10;  // a new embedded-diagram box's display value

bool is_hidden_link(tErdObj* object) {
  const int32_t kind = object->GetKind();
  return (kind == kErdRelation || kind == kErdSubCategory) && object->IsHidden();
}

// An embedded-diagram box takes part in relationships only when its diagram holds entities.
bool holds_entities(tErdObj* object) {
  const tNumList* members = object->GetMemberEntities();
  return members != nullptr && members->Count() > 0;
}

// The pointer's screen position at the time of the event: its window point plus the window's
// origin, so that scrolling the window under a still pointer moves nothing.
tLocation cursor_on_screen(tCadView* view, tEvent* event) {
  tLocation screen = event->GetPoint();
  ClientToScreen(view->GetHandle(), reinterpret_cast<POINT*>(&screen));
  return screen;
}

}  // namespace

// ---- The tool ----

int32_t tErd::GetTool() {
  return main_view() != nullptr ? main_view()->GetCurrentTool() : kToolPointer;
}

void tErd::SelectTool(int32_t tool) {
  if (main_view() != nullptr) main_view()->SetCurrentTool(nullptr, tool);
}

// ---- Presses ----

bool tErd::OnMouseDown(tCadView* view, tLocation point, tEvent* event) {
  if (view == nullptr || event == nullptr) return false;
  if (tErdView* active = main_view() != nullptr ? main_view()->GetActiveErdView() : nullptr)
    active->FocusNavigator();
  tErdObj* hit = HitTest(point);
  tRef<tErdObj> held(hit);
  if (tTreePane* pane = hit != nullptr ? tree_pane_of(this) : nullptr)
    pane->OnBoxPressed(hit->GetKind(), hit->GetKey().GetNumber());
  int32_t tool = GetTool();
  if (event->GetMouseButton() == 2) {
    rightClickPoint_ = event->GetPoint();
    if (hit == nullptr || is_hidden_link(hit)) {
      if (tool == kToolPointer) {
        tPopUpMenu* menu = main_view() != nullptr ? main_view()->GetDiagramPopUpMenu() : nullptr;
        if (menu != nullptr) {
          const tLocation screen = cursor_on_screen(view, event);
          tAppView* frame = app_view();
          tRef<tPopUpMenu> heldMenu(menu);
          // Mended: the frame knew only its bar's items, so the opening handler never set this
          // menu's states (Paste stayed enabled with nothing to paste) and the commands found only
          // here (the zoom tools, Fit to Window, New Diagram, Diagram Elements, Align, Paste) did
          // nothing. The frame routes the opening to it, and the menu runs its choice itself.
          if (frame != nullptr) frame->SetPopupMenu(menu);
          const int chosen =
              TrackPopupMenu(menu->GetHandle(), TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0,
                             frame != nullptr ? frame->GetHandle() : nullptr, nullptr);
          if (chosen != 0) menu->HandleCommand(static_cast<uint32_t>(chosen));
        }
      } else {
        SelectTool(kToolPointer);
      }
      return true;
    }
    if (tool != kToolPointer) SelectTool(kToolPointer);
    return tErdCad::OnMouseDown(view, point, event);
  }
  if (tool == kToolZoom || tool == kToolHand) {
    if (event->GetMouseButton() != 1) return false;
    lastCursor_ = cursor_on_screen(view, event);
    SetCaptureWindow(view);
    tracking_ = true;
  }
  const tRect client = view->WindowToDiagramRect(view->GetLocalArea());
  if (rect_contains(client, point) && rect_contains(extent_, point)) pressInProgress_ = true;
  switch (tool) {
    case kToolEntity:
      CreateEntityAt(point);
      break;
    case kToolView:
      CreateViewAt(point);
      break;
    case kToolEmbeddedDiagram:
      CreateEmbeddedDiagramAt(point);
      break;
    case kToolSubCategory:
    case kToolNonIdentifying:
    case kToolIdentifying:
      PressWithLinkTool(tool, hit, point);
      break;
    default:
      return tErdCad::OnMouseDown(view, point, event);
  }
  return true;
}

// The first press of a link tool selects the parent (super-type) end, the second makes the link;
// a press on empty space gives up.
void tErd::PressWithLinkTool(int32_t tool, tErdObj* hit, tLocation point) {
  if (hit == nullptr) {
    ClearSelection(true);
    return;
  }
  auto* selected = dynamic_cast<tErdObj*>(selected_);
  const int32_t kind = hit->GetKind();
  const bool entityLike = kind == kErdEntity || (kind == kErdDiagram && holds_entities(hit));
  const bool asRelation = tool != kToolSubCategory ||
                          (selected != nullptr && selected->GetKind() == kErdSubCategory) || !entityLike;
  if (asRelation) {
    if (!entityLike && kind != kErdSubCategory) return;
    if (selected == nullptr) {
      SelectObject(hit, true, true);
      grabOffset_ = {hit->GetPosition().x - point.x, hit->GetPosition().y - point.y};
      return;
    }
    tRef<tErdObj> parent(selected);
    CreateRelation(dynamic_cast<tErdVertex*>(selected), dynamic_cast<tErdVertex*>(hit));
    Update(true, true);
    ClearSelection(true);
    return;
  }
  if (selected == nullptr) {
    SelectObject(hit, true, true);
    grabOffset_ = {hit->GetPosition().x - point.x, hit->GetPosition().y - point.y};
    return;
  }
  if (selected == hit) {
    if (main_view() != nullptr) main_view()->ShowWarning(tString("Cannot be a sub-category of itself !"));
    return;
  }
  tRef<tErdObj> superType(selected);
  CreateSubCategory(dynamic_cast<tErdVertex*>(selected), dynamic_cast<tErdVertex*>(hit));
  Update(true, true);
  ClearSelection(true);
}

// ---- Zoom and hand tracking ----

void tErd::ZoomActiveWindow(bool zoomIn) {
  tErdView* window = main_view() != nullptr ? main_view()->GetActiveErdView() : nullptr;
  if (window == nullptr) return;
  if (zoomIn)
    window->ZoomIn();
  else
    window->ZoomOut();
}

void tErd::ScrollActiveWindow(int32_t dx, int32_t dy) {
  tErdView* window = main_view() != nullptr ? main_view()->GetActiveErdView() : nullptr;
  if (window == nullptr) return;
  // The window's scrolls take 0 as one line step: an axis the hand did not move stays.
  if (dx < 0) window->ScrollLeft(-dx);
  if (dx > 0) window->ScrollRight(dx);
  if (dy < 0) window->ScrollUp(-dy);
  if (dy > 0) window->ScrollDown(dy);
}

tErdObj* tErd::NewEmbeddedDiagramBox(int32_t submodelNumber, const tStr& internalName, tLocation point) {
  int32_t key = 0;
  if (!element_key(tObjKey::kDiagram, submodelNumber, key)) return nullptr;
  return new tErdDiagram(key, internalName, point, kEmbeddedDiagramFlags, kNormal);
}

bool tErd::OnMouseDrag(tCadView* view, tLocation point, tEvent* event) {
  const int32_t tool = GetTool();
  if (!tracking_ || (tool != kToolZoom && tool != kToolHand)) return tErdCad::OnMouseDrag(view, point, event);
  if (view == nullptr || event == nullptr) return false;
  const tLocation now = cursor_on_screen(view, event);
  const int32_t dx = now.x - lastCursor_.x;
  const int32_t dy = now.y - lastCursor_.y;
  if (tool == kToolZoom) {
    if (std::abs(dy) <= kTrackingDeadZone) return true;
    lastCursor_ = now;
    ZoomActiveWindow(dy < 0);
    return true;
  }
  if (std::abs(dx) <= kTrackingDeadZone && std::abs(dy) <= kTrackingDeadZone) return true;
  lastCursor_ = now;
  const tArea distance = view->WindowToDiagramSize({std::abs(dx), std::abs(dy)});
  // The picture follows the hand: a movement down scrolls up, one to the right scrolls left.
  ScrollActiveWindow(dx > 0 ? -distance.width : distance.width, dy > 0 ? -distance.height : distance.height);
  return true;
}

bool tErd::OnMouseUp(tCadView* view, tLocation point, tEvent* event) {
  const int32_t tool = GetTool();
  if (tool == kToolZoom || tool == kToolHand) {
    SetCaptureWindow(nullptr);
    tracking_ = false;
  }
  return tErdCad::OnMouseUp(view, point, event);
}

tMouseCursor* tErd::GetCursor(tLocation point) {
  if (GetTool() != kToolHand) return tErdCad::GetCursor(point);
  tMouseCursor*& cursor = tracking_ ? onScrollCursor_ : scrollCursor_;
  if (cursor == nullptr) {
    cursor = new tMouseCursor(tResID(tracking_ ? "ON_SCROLL_CURSOR" : "SCROLL_CURSOR"));
    cursor->AddRef();
  }
  return cursor;
}

// ---- Creating model objects ----

void tErd::CreateEntityAt(tLocation point) {
  tRef<tErdObj> box(new tErdEntity(-1, point, static_cast<uint32_t>(boxFlags_), kNormal));
  SetPendingObject(box.Get());
  if (agent_ != nullptr) {
    if (tDescriptor* made = agent_->CreateEntity(tResStr(tResID(IDS_NEW_ENTITY_CAPTION)), 0, 0))
      made->Release();
    agent_->ApplyChanges();
  }
  if (pendingObject_ != nullptr) SetPendingObject(nullptr);
}

void tErd::CreateViewAt(tLocation point) {
  // The view box comes from the element factory; without one for the kind nothing is made.
  tRef<tErdObj> box(CreateObject(kErdLogicalView));
  if (!box) return;
  box->SetKeyValue(-1);
  box->MoveTo(point);
  box->SetFlags(static_cast<uint32_t>(boxFlags_));
  SetPendingObject(box.Get());
  if (agent_ != nullptr) {
    if (tDescriptor* made = agent_->CreateLogicalView()) made->Release();
    agent_->ApplyChanges();
  }
  if (pendingObject_ != nullptr) SetPendingObject(nullptr);
}

void tErd::CreateEmbeddedDiagramAt(tLocation point) {
  if (agent_ == nullptr) return;
  tString name;
  const int32_t number = agent_->NewDiagramFromSelection(name, this, false);
  if (number == 0) return;
  tRef<tErdObj> box(NewEmbeddedDiagramBox(number, name, point));
  if (box) {
    box->SetOwner(this);
    AddObject(box.Get(), true);
    ApplyBoxFlags(box.Get(), boxFlags_);
  }
  Update(true, false);
  agent_->UpdateEmbeddedDiagrams(tString(), true, true);
}

bool tErd::CreateRelation(tErdVertex* parentBox, tErdVertex* childBox) {
  if (parentBox == nullptr || childBox == nullptr || agent_ == nullptr) return false;
  bool hiddenExists = false;
  parentBox->ForEachLine([&](tErdRelation* line) {
    if (line->IsHidden() && line->GetSecondEnd() == childBox) hiddenExists = true;
  });
  if (hiddenExists && main_view() != nullptr &&
      !main_view()->AskYesNo(
          tString("Hidden relationships exist between the two entities.\nAdd this relationship anyway?"), 1))
    return false;
  tRef<tErdRelation> line(NewRelationLine(-1, parentBox, childBox, static_cast<uint32_t>(relationFlags_)));
  SetPendingObject(line.Get());
  const char type = GetTool() == kToolIdentifying ? '2' : '1';
  tDescriptor* made = agent_->CreateRelation(this, parentBox, childBox, type);
  const bool created = made != nullptr;
  if (made != nullptr) made->Release();  // the agent handed over its reference
  if (pendingObject_ != nullptr) SetPendingObject(nullptr);
  agent_->ApplyChanges();
  return created;
}

bool tErd::CreateSubCategory(tErdVertex* superTypeBox, tErdVertex* subTypeBox) {
  if (superTypeBox == nullptr || subTypeBox == nullptr || agent_ == nullptr) return false;
  tRef<tErdVertex> symbol(
      NewSubCategorySymbol(-1, superTypeBox, subTypeBox, static_cast<uint32_t>(subCategoryFlags_)));
  SetPendingObject(symbol.Get());
  tRef<tDescriptor> stored(agent_->CreateSubCategory(superTypeBox->GetKey(), subTypeBox->GetKey()));
  if (stored) stored->Release();  // the agent handed over its reference; the hold above keeps it
  bool joined = false;
  if (auto* subCategory = dynamic_cast<tSubCatDescr*>(stored.Get())) {
    const tObjKey key(tObjKey::kSubCategory, static_cast<uint16_t>(subCategory->GetId()));
    auto* placed = dynamic_cast<tErdVertex*>(FindObject(key.GetValue()));
    joined = placed != nullptr && CreateRelation(placed, subTypeBox);
    if (!joined) subCategory->Delete();
  }
  if (pendingObject_ != nullptr) SetPendingObject(nullptr);
  agent_->ApplyChanges();
  return joined;
}
