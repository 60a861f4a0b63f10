// Mouse editing of a diagram surface: the shape and text tools, hit testing, single and Shift
// selection, the rubber band and the band selection it leaves, moving one object or the whole
// band selection, sizing, and the cursors of the pointer tool.
//
// Tracking invariants: at most one of the flags 0x04 (moving), 0x20 (sizing), 0x40 (rubber
// band), 0x08 (pressed in the band) and 0x10 (moving the band) is set between a press and its
// release; the capture window is set exactly while one of them is, and every release that clears
// the last one releases the capture. A moving band exists only with 0x10; the selection band
// (the base's area band) is the rubber band while 0x40 is set, else it frames the band selection.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "diagram/document/erd_cad.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_graphic_obj.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_shapes.h"
#include "diagram/elements/erd_text.h"
#include "diagram/elements/erd_vertex.h"
#include "graphics/cad_view.h"
#include "graphics/rect_ops.h"
#include "graphics/rubber_band.h"
#include "gui/event.h"
#include "gui/icon.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "resources/res_ids.h"
#include "resources/res_images.h"

namespace {

constexpr int32_t kBodyPart = 8;  // the part under the pointer: the body, not a handle

bool is_shape_tool(int32_t tool) {
  return tool >= 6 && tool <= 9;
}

// The tools whose drags and releases the surface itself handles.
bool acts_on_drag(int32_t tool) {
  return (tool >= 6 && tool <= 9) || tool == 11 || tool == kToolPointer;
}

bool is_box_kind(int32_t kind) {
  return kind == kErdEntity || kind == kErdSubCategory || kind == kErdDiagram || kind == kErdLogicalView;
}

int64_t square(int32_t value) {
  return int64_t{value} * value;
}

tErdObj* as_element(tClassX* object) {
  return dynamic_cast<tErdObj*>(object);
}

// A new counted cursor of the diagram's cursor table, null outside it.
tMouseCursor* new_table_cursor(int32_t index) {
  if (index <= 0 || index >= static_cast<int32_t>(std::size(res_images::kDiagramCursors))) return nullptr;
  auto* cursor =
      new tMouseCursor(tResID((std::string(res_images::kDiagramCursors[index]) + "_CURSOR").c_str()));
  cursor->AddRef();
  return cursor;
}

// The rectangle of the window's client area in diagram units.
tRect client_in_diagram(tCadView* view) {
  return view->WindowToDiagramRect(view->GetLocalArea());
}

// An undo step of the objects' places before a move: Undo Adjustment takes them back. Objects
// without a key (free shapes and texts) cannot be found again by it and are left out.
template <class tEach>
void record_move(tCollect* undoList, int32_t boxFlags, tEach&& forEach) {
  if (undoList == nullptr) return;
  tRef<tUndoSession> step(new tUndoSession(boxFlags));
  forEach([&](tErdObj* object) {
    if (object->GetKeyValue() != 0) step->RecordLocation(object);
  });
  if (step->locations->Count() > 0) undoList->Add(step.Get());
}

// Drops the last undo step when it holds just this object at its present place: a move that
// ended where it began is nothing to undo.
void drop_unmoved(tCollect* undoList, tErdObj* object) {
  if (undoList == nullptr || undoList->Count() == 0) return;
  auto* last = static_cast<tUndoSession*>(undoList->At(undoList->Count()));
  if (last->locations->Count() != 1) return;
  const tObjectLocation* where = last->locations->At(1);
  if (where->key == object->GetKeyValue() && where->position == object->GetPosition())
    undoList->RemoveAt(undoList->Count());
}

}  // namespace

void tErdCad::SetCursorOverride(int32_t cursorIndex) {
  tMouseCursor* cursor = new_table_cursor(cursorIndex);
  if (cursorOverride_ != nullptr) cursorOverride_->Release();
  cursorOverride_ = cursor;
}

tCollect* tErdCad::FilterSelection(tCollect* set) {
  if (set == nullptr) return nullptr;
  auto* kept = new tCollect;
  tCollIterOf<tClassX> items(set);
  while (tClassX* item = items.Next()) {
    tErdObj* object = as_element(item);
    if (object != nullptr && object->GetKind() != kErdRelation) kept->Add(object);
  }
  if (kept->Count() == 0) {
    kept->AddRef();
    kept->Release();
    return nullptr;
  }
  return kept;
}

// ---- Presses ----

bool tErdCad::OnMouseDown(tCadView* view, tLocation point, tEvent* event) {
  if (view == nullptr || event == nullptr) return false;
  if (!rect_contains(client_in_diagram(view), point) || !rect_contains(extent_, point)) return false;
  const tLocation snapped = SnapPoint(point);
  tErdObj* hit = HitTest(point);
  tRef<tErdObj> held(hit);
  if (hit != nullptr) hit->SetLastMouse(snapped);
  const int32_t button = event->GetMouseButton();
  if (button == 2) {
    if (hit == nullptr || areaBand_ != nullptr || GetTrackingFlags() != 0) return true;
    tLocation screen = event->GetPoint();
    ClientToScreen(view->GetHandle(), reinterpret_cast<POINT*>(&screen));
    hit->ShowContextMenu(screen);
    return true;
  }
  if (button != 1) return false;
  pressInProgress_ = true;
  const int32_t tool = GetTool();
  if (is_shape_tool(tool)) {
    CreateShape(snapped);
  } else if (tool == kToolText) {
    const int32_t kind = hit != nullptr ? hit->GetKind() : 0;
    if (kind != kErdEntity && kind != kErdSubCategory && kind != kErdText) {
      tString text;
      if (AskNewText(text)) {
        std::string plain(text.Str());
        for (char& c : plain)
          if (c == '\r') c = ' ';
        if (plain.find_first_not_of(" \t\n") != std::string::npos)
          CreateText(snapped, tString(plain.c_str()));
      }
    }
  } else if (tool == kToolPointer || tool == kToolZoom || tool == kToolHand) {
    PressToSelect(view, point, snapped, hit, event);
  }
  return true;
}

void tErdCad::PressToSelect(tCadView* view, tLocation point, tLocation snapped, tErdObj* hit, tEvent* event) {
  const bool shift = event->IsShiftDown();
  const bool pointer = GetTool() == kToolPointer;
  if (hit != nullptr && hit == selected_ && !shift && pointer) {
    const tLocation at = SnapPoint(hit->GetPosition());
    grabOffset_ = {at.x - snapped.x, at.y - snapped.y};
    pressPoint_ = point;
    if (hit->IsResizable()) hit->OnHover(view, point, event);
    return;
  }
  if (hit != nullptr) {
    if (pointer) {
      grabOffset_ = {hit->GetPosition().x - snapped.x, hit->GetPosition().y - snapped.y};
      pressPoint_ = point;
    }
    const bool clearPrevious = pointer && !shift;
    if (selectionList_->Count() > 0 && clearPrevious) ClearSelectionList();
    if (shift && hit->GetObjectState() == kSelected) {
      if (hit == selected_) {
        ClearSelection(true);
        const int32_t count = selectionList_->Count();
        if (count > 0) tCadBase::SelectObject(as_element(selectionList_->At(count)), false, false);
      } else {
        if (const int32_t index = selectionList_->IndexOf(hit)) selectionList_->RemoveAt(index);
        DeselectObject(hit, true);
        InvalidateObject(hit);
      }
      return;
    }
    if (pointer || shift) {
      if (AddToSelection(hit))
        SelectObject(hit, true, clearPrevious);
      else
        SelectObject(hit, false, false);
    }
    return;
  }
  if (areaBand_ != nullptr && pointer) {
    if (rect_contains(areaBand_->GetRect(), point)) {
      modeFlags_ |= kTrackBandPressed;
      pressPoint_ = point;
      grabOffset_ = {areaBand_->GetRect().x - point.x, areaBand_->GetRect().y - point.y};
    } else {
      ClearSelection(true);
      StartRubberBand(view, point);
    }
    SetCaptureWindow(view);
    return;
  }
  if ((modeFlags_ & kTrackBandMoving) != 0) return;
  if (pointer || shift) {
    ClearAllSelection();
    if (pointer) StartRubberBand(view, point);
    SetCaptureWindow(view);
  }
}

void tErdCad::StartRubberBand(tCadView* view, tLocation point) {
  tRef<tSizingRect> band(new tSizingRect(view, {point.x, point.y, 0, 0}, 3));
  SetAreaBand(band.Get());
  modeFlags_ |= kTrackRubberBand;
  SetCursorOverride(kCursorCross);
}

// ---- Drags ----

bool tErdCad::OnMouseDrag(tCadView* view, tLocation, tEvent* event) {
  if (view == nullptr || event == nullptr || !event->IsLeftButtonDown()) return false;
  const tLocation p = view->WindowToDiagramPoint(event->GetPoint());
  if (!acts_on_drag(GetTool())) return true;
  auto* current = as_element(selected_);
  if (current == nullptr) {
    if ((modeFlags_ & kTrackBandPressed) != 0) {
      if (square(p.x - pressPoint_.x) > 9 || square(p.y - pressPoint_.y) > 9) {
        if (areaBand_ != nullptr) {
          tRef<tMovingRect> moving(new tMovingRect(view, areaBand_->GetRect()));
          SetMovingBand(moving.Get());
        }
        DropAreaBand();
        modeFlags_ = static_cast<uint8_t>((modeFlags_ & ~kTrackBandPressed) | kTrackBandMoving);
      }
    } else if ((modeFlags_ & kTrackBandMoving) != 0 && movingBand_ != nullptr) {
      const tLocation to{p.x + grabOffset_.x, p.y + grabOffset_.y};
      const tRect& band = movingBand_->GetRect();
      const tRect moved{to.x, to.y, band.width, band.height};
      if (rect_inside(moved, extent_) ||
          (grabOffset_.x == 0 && grabOffset_.y == 0 && rect_overlaps(moved, extent_)))
        movingBand_->MoveTo(to);
    } else if ((modeFlags_ & kTrackRubberBand) != 0 && areaBand_ != nullptr) {
      areaBand_->Resize(p);
    }
    return true;
  }
  if (!pressInProgress_) return true;
  tRef<tErdObj> held(current);
  if (current->GetActiveHandle() == kBodyPart) {
    if ((modeFlags_ & kTrackMoving) == 0) {
      if (square(p.x - pressPoint_.x) < 9 && square(p.y - pressPoint_.y) < 9) return true;
      tRect marks;
      current->GetMarksBounds(marks);
      InvalidateArea(rect_union(marks, current->GetBox()));
      if (current->GetKind() != kErdRelation)  // a line follows its boxes, it has no place of its own
        record_move(undoList_, boxFlags_, [&](const auto& record) { record(current); });
      current->SetState(kMoving);
      SetCursorOverride(kCursorDrag);
      modeFlags_ |= kTrackMoving;
      const int32_t kind = current->GetKind();
      if (kind == kErdEntity || kind == kErdSubCategory) {
        tRect area;
        current->GetRedrawBox(area, true);
        InvalidateArea(area);
      }
      Refresh(true);
      SetCaptureWindow(view);
    }
  } else if ((modeFlags_ & kTrackSizing) == 0) {
    DeselectObject(current, true);
    current->SetState(kSizing);
    modeFlags_ |= kTrackSizing;
    SetCaptureWindow(view);
    grabOffset_ = {0, 0};
  }
  const tLocation target = SnapPoint({p.x + grabOffset_.x, p.y + grabOffset_.y});
  if (current->GetKind() != kErdRelation) {
    const tRect box = current->GetBox();
    const tRect moved =
        rect_moved(box, target.x - current->GetPosition().x, target.y - current->GetPosition().y);
    const bool sizing = current->GetObjectState() == kSizing;
    if (!sizing && !rect_inside(moved, extent_)) {
      if (grabOffset_.x != 0 || grabOffset_.y != 0) return true;
      if (!rect_overlaps(moved, extent_)) return true;
    }
  }
  current->OnDrag(view, target, event);
  return true;
}

// ---- Releases ----

bool tErdCad::OnMouseUp(tCadView* view, tLocation point, tEvent* event) {
  if (view == nullptr || event == nullptr || event->GetMouseButton() != 1) return false;
  point = SnapPoint(point);
  pressInProgress_ = false;
  if (!acts_on_drag(GetTool())) return true;
  if (auto* current = as_element(selected_)) {
    tRef<tErdObj> held(current);
    ReleaseObject(view, current, point, event);
    return true;
  }
  if ((modeFlags_ & kTrackRubberBand) != 0) {
    SetCursorOverride(0);
    tRef<tCollect> caught(new tCollect);
    if (areaBand_ != nullptr) {
      const tRect band = areaBand_->GetRect();
      tCollIterOf<tClassX> children(root_.GetChildren());
      while (tClassX* child = children.Next()) {
        tErdObj* object = as_element(child);
        if (object == nullptr || object->GetObjectState() == kHidden || object->IsHidden()) continue;
        if (rect_overlaps(object->GetBox(), band)) caught->Add(object);
      }
    }
    tRef<tCollect> members(FilterSelection(caught.Get()));
    if (members && members->Count() == 1) {
      DropAreaBand();
      SelectObject(as_element(members->At(1)), true, true);
    } else if (members) {
      DropAreaBand();
      SetGroup(members.Get());
      FitBandToSelection(view);
      SetGroupSelected(members.Get(), true);
    } else {
      DropAreaBand();
      Refresh(true);
    }
    modeFlags_ = static_cast<uint8_t>(modeFlags_ & ~kTrackRubberBand);
    SetCaptureWindow(nullptr);
    return true;
  }
  if ((modeFlags_ & kTrackBandPressed) != 0) {
    modeFlags_ = static_cast<uint8_t>(modeFlags_ & ~kTrackBandPressed);
    SetCaptureWindow(nullptr);
    return true;
  }
  if ((modeFlags_ & kTrackBandMoving) != 0) {
    if (movingBand_ != nullptr) {
      if (rect_contains(client_in_diagram(view), point) && rect_contains(extent_, point))
        movingBand_->MoveTo({point.x + grabOffset_.x, point.y + grabOffset_.y});
      movingBand_->Hide();
      const tRect start = movingBand_->GetStart();
      const tRect end = movingBand_->GetRect();
      MoveSelectionBy({end.x - start.x, end.y - start.y});
      FitBandToSelection(view);
    }
    modeFlags_ = static_cast<uint8_t>(modeFlags_ & ~kTrackBandMoving);
    SetMovingBand(nullptr);
    SetCaptureWindow(nullptr);
  }
  return true;
}

void tErdCad::ReleaseObject(tCadView* view, tErdObj* current, tLocation point, tEvent* event) {
  const int32_t state = current->GetObjectState();
  if (state == kMoving) {
    tRect oldMarks;
    current->GetMarksBounds(oldMarks);
    const tLocation target{point.x + grabOffset_.x, point.y + grabOffset_.y};
    current->OnRelease(view, target, event);
    if (current->GetPosition().x != target.x || current->GetPosition().y != target.y) current->MoveTo(target);
    drop_unmoved(undoList_, current);
    modified_ = true;
    modeFlags_ = static_cast<uint8_t>(modeFlags_ & ~kTrackMoving);
    if (current == lastPlaced_) ResetPlacement();
    SetCursorOverride(0);
    current->SetState(kSelected);
    tRect now;
    current->GetRedrawBox(now, true);
    InvalidateArea(rect_union(oldMarks, now));
    Refresh(true);
    SetCaptureWindow(nullptr);
    return;
  }
  if (state == kSizing) {
    if (!rect_contains(client_in_diagram(view), point) || !rect_contains(extent_, point)) {
      const tRect visible = client_in_diagram(view);
      point.x = std::clamp(point.x, visible.x, visible.x + visible.width - 1);
      point.y = std::clamp(point.y, visible.y, visible.y + visible.height - 1);
    }
    tRect oldMarks;
    current->GetMarksBounds(oldMarks);
    tRect oldBox;
    current->GetRedrawBox(oldBox, true);
    InvalidateArea(rect_area(oldMarks) < 2 ? oldBox : rect_union(oldMarks, oldBox));
    current->OnRelease(view, point, event);
    if (current == lastPlaced_) ResetPlacement();
    modified_ = true;
    // The shape's own rectangle: its bounds are wider by the pen.
    auto* shape = dynamic_cast<tErdGraphicObj*>(current);
    const tRect sized = shape != nullptr ? shape->GetResizeStart() : current->GetBox();
    const bool bigEnough = current->GetKind() == kErdPoly ? (sized.width >= 6 || sized.height >= 6)
                                                          : (sized.width >= 6 && sized.height >= 6);
    if (bigEnough) {
      tRect marks;
      current->GetMarksBounds(marks);
      tRect box;
      current->GetRedrawBox(box, true);
      InvalidateArea(rect_union(marks, box));
    } else {
      RemoveObject(current);
    }
    modeFlags_ = static_cast<uint8_t>(modeFlags_ & ~kTrackSizing);
    SetCaptureWindow(nullptr);
    Refresh(true);
    return;
  }
  if (state == kHidden && (modeFlags_ & kTrackSizing) == 0) {
    // Mended: a shape tool press released without a drag used to leave an invisible, selected
    // shape that was saved and showed up after a reload. A rectangle or oval stays at its start
    // size, shown and selected; a line of no length goes.
    if (current->GetKind() == kErdPoly) {
      RemoveObject(current);
    } else {
      current->SetState(kNormal);
      MarkSelected(current, true);
      InvalidateObject(current);
      modified_ = true;
    }
    Refresh(true);
  }
}

// ---- Moving the band selection ----

void tErdCad::MoveSelectionBy(tLocation distance) {
  if (group_ == nullptr) return;
  tRef<tCollect> members(group_);
  if (distance.x != 0 || distance.y != 0) {
    record_move(undoList_, boxFlags_, [&](const auto& record) {
      tCollIterOf<tClassX> each(members.Get());
      while (tClassX* item = each.Next()) {
        tErdObj* object = as_element(item);
        if (object == nullptr) continue;
        const int32_t kind = object->GetKind();
        if (kind != kErdRelation && kind != kErdGraphic) record(object);
      }
    });
  }
  tCollIterOf<tClassX> boxes(members.Get());
  while (tClassX* item = boxes.Next()) {
    tErdObj* object = as_element(item);
    if (object == nullptr || !is_box_kind(object->GetKind())) continue;
    tRect area;
    object->GetRedrawBox(area, true);
    InvalidateArea(area);
  }
  tCollIterOf<tClassX> items(members.Get());
  while (tClassX* item = items.Next()) {
    tErdObj* object = as_element(item);
    if (object == nullptr) continue;
    const int32_t kind = object->GetKind();
    if (kind == kErdRelation || kind == kErdGraphic) continue;
    InvalidateObject(object);
    const tLocation at = object->GetPosition();
    object->MoveTo(SnapPoint({at.x + distance.x, at.y + distance.y}));
    InvalidateObject(object);
    if (auto* box = dynamic_cast<tErdVertex*>(object); box != nullptr && is_box_kind(kind)) {
      box->RouteLines(true, false);
      tRect area;
      box->GetRedrawBox(area, true);
      InvalidateArea(area);
    }
  }
  Refresh(true);
  modified_ = true;
}

void tErdCad::FitBandToSelection(tCadView* view) {
  if (group_ == nullptr) return;
  if (view == nullptr) {
    tErdView* window = GetView();
    view = window != nullptr ? window->GetCanvas() : nullptr;
  }
  if (view == nullptr) return;
  tRef<tSizingRect> band(new tSizingRect(view, GetSelectionBounds(), 3));
  SetAreaBand(band.Get());
}

// ---- Shapes and texts ----

void tErdCad::CreateShape(tLocation point) {
  const int32_t tool = GetTool();
  tErdObj* shape = nullptr;
  const tRect start{0, 0, 10, 10};
  if (tool == kToolOval)
    shape = new tErdOval(0, start, 1, kHidden);
  else if (tool == kToolRect)
    shape = new tErdRect(0, start, 1, kHidden);
  else if (tool == kToolRoundRect)
    shape = new tErdRect(0, start, 4, kHidden);
  else if (tool == kToolLine)
    shape = new tErdPoly(0, point, point, 0, kHidden);
  if (shape == nullptr) return;
  tRef<tErdObj> held(shape);
  shape->MoveTo(point);
  shape->SetOwner(this);
  shape->SetActiveHandle(3);
  SelectObject(shape, false, true);
  grabOffset_ = {0, 0};
  shape->SetState(kHidden);
  AddObject(shape, false);
  SelectTool(kToolPointer);
}

void tErdCad::CreateText(tLocation point, const tStr& text) {
  tRef<tErdObj> note(new tErdText(0, text, point, nullptr, static_cast<uint32_t>(textFlags_), kNormal));
  note->SetOwner(this);
  AddObject(note.Get(), true);
  SelectTool(kToolPointer);
}

bool tErdCad::AskNewText(tString& text) {
  tMainView* main = main_view();
  tRect area = main != nullptr ? main->GetPlacement("text_window") : tRect{};
  if (area.width <= 0 || area.height <= 0) area = {tTextWindow::kCentred, tTextWindow::kCentred, 400, 250};
  const tResStr caption{tResID(IDS_ADD_TEXT_CAPTION)};
  tRef<tTextWindow> window(
      new tTextWindow(main != nullptr ? main->AsView() : nullptr, caption, area, false, false, true, true));
  const bool confirmed = window->ExecuteModal(false);
  if (confirmed) text = window->GetText();
  if (main != nullptr) main->SetPlacement("text_window", window->GetOuterArea());
  window->Kill();
  return confirmed;
}

// ---- Double clicks, hovering, cursors ----

bool tErdCad::OnDoubleClick(tCadView*, tLocation point, tEvent* event) {
  if (event == nullptr || event->GetMouseButton() != 1) return false;
  tErdObj* hit = HitTest(point);
  if (hit == nullptr) {
    ClearSelection(true);
    return false;
  }
  tRef<tErdObj> held(hit);
  OpenObject(hit);
  return true;
}

bool tErdCad::OnMouseMove(tCadView*, tLocation, tEvent*) {
  // The zoom view that follows the pointer belongs to the diagram window.
  return false;
}

bool tErdCad::OnMouseLeave(tCadView*, tEvent*) {
  return false;
}

tMouseCursor* tErdCad::GetCursor(tLocation point) {
  if (cursorOverride_ != nullptr) return cursorOverride_;
  return GetCursorByHit(point);
}

tMouseCursor* tErdCad::GetCursorByHit(tLocation point) {
  const auto cursorOver = [&](tErdObj* object) -> int32_t {
    if (object == nullptr) return 0;
    tRect marks{0, 0, 1, 1};
    if (object->GetObjectState() == kSelected) object->GetMarksBounds(marks);
    if (!object->ContainsPoint(point) && !rect_contains(marks, point)) return 0;
    int32_t code = 0;
    if (object->IsResizable() && object->HitHandle(point, code) && code != 0) return code;
    return GetTool() == kToolPointer ? kCursorDrag : 0;
  };
  int32_t index = 0;
  if (auto* current = as_element(selected_))
    index = cursorOver(current);
  else if (areaBand_ != nullptr && rect_contains(areaBand_->GetRect(), point))
    index = kCursorDrag;
  if (index == 0) {
    tCollIterOf<tClassX> items(selectionList_);
    while (index == 0) {
      tClassX* item = items.Next();
      if (item == nullptr) break;
      index = cursorOver(as_element(item));
    }
  }
  if (index == 0) return nullptr;
  if (hitCursors_[index] == nullptr) hitCursors_[index] = new_table_cursor(index);
  return hitCursors_[index];
}
