/*
 * Changes to graphics and selection marks are collected in damage_ and reach the views when Update
 * hands each rectangle to UpdateViews. Adding, removing or invalidating a graphic also drops the
 * cached used area. Selection marks go away by being drawn a second time, so the marking methods
 * record the marks' area, raise feedbackOnly_ and refresh, and the order of state change and
 * refresh matters. The selection, group, bands, capture window and style table are counted
 * pointers, and each member is switched before its old object is released.
 */
#include "graphics/cad_base.h"

#include "graphics/cad_obj.h"
#include "graphics/cad_view.h"
#include "graphics/rect_ops.h"
#include "graphics/resource_manager.h"
#include "graphics/rubber_band.h"

tCadBase::tCadBase(const tRect& extent) : tCad(extent) {}

tCadBase::~tCadBase() {
  SetCaptureWindow(nullptr);
  if (selected_ != nullptr) selected_->Release();
  selected_ = nullptr;
  if (group_ != nullptr) group_->Release();
  group_ = nullptr;
  SetAreaBand(nullptr);
  SetMovingBand(nullptr);
  if (styleTable_ != nullptr) styleTable_->Release();
  styleTable_ = nullptr;
}

void tCadBase::Cleanup() {
  // With the bands gone first, a DetachView during the base clean-up finds none and does not start
  // CancelTracking.
  SetAreaBand(nullptr);
  SetMovingBand(nullptr);
  root_.RemoveAll();
  ForgetUsedArea();
  if (styleTable_ != nullptr) styleTable_->Unregister(this);
  tCad::Cleanup();
}

void tCadBase::Update(bool erase, bool immediate) {
  if (!damage_.IsDamaged()) return;
  tRect rect;
  damage_.Rewind();
  while (damage_.Next(rect)) UpdateViews(rect_grown(rect, 2), erase, immediate);
  damage_.Clear();
}

void tCadBase::DetachView(tCadView* view) {
  if (areaBand_ != nullptr && areaBand_->GetWindow() == view) {
    SetAreaBand(nullptr);
    CancelTracking();
  }
  // CancelTracking drops both bands, so this test fails if the area band already matched.
  if (movingBand_ != nullptr && movingBand_->GetWindow() == view) {
    SetMovingBand(nullptr);
    CancelTracking();
  }
  // Must stay last: the view may hold the last reference, so the document can be gone when this
  // returns.
  tCad::DetachView(view);
}

void tCadBase::AddGraphic(tGraphic* graphic, bool immediate, bool redraw) {
  if (graphic == nullptr) return;
  root_.Add(graphic);
  ForgetUsedArea();
  if (!redraw) return;
  InvalidateObject(graphic);
  if (immediate) Update(true, false);
}

void tCadBase::InsertGraphicBefore(tGraphic* graphic, tGraphic* reference, bool immediate, bool redraw) {
  if (graphic == nullptr) return;
  root_.SetCursor(reference);
  root_.InsertBeforeCursor(graphic);
  ForgetUsedArea();
  if (!redraw) return;
  InvalidateObject(graphic);
  if (immediate) Update(true, false);
}

void tCadBase::InsertGraphicAfter(tGraphic* graphic, tGraphic* reference, bool immediate, bool redraw) {
  if (graphic == nullptr) return;
  root_.SetCursor(reference);
  root_.InsertAfterCursor(graphic);
  ForgetUsedArea();
  if (!redraw) return;
  InvalidateObject(graphic);
  if (immediate) Update(true, false);
}

void tCadBase::InsertGraphicAt(tGraphic* graphic, int32_t above, bool immediate, bool redraw) {
  if (graphic == nullptr) return;
  root_.InsertAt(graphic, above);
  ForgetUsedArea();
  if (!redraw) return;
  InvalidateObject(graphic);
  if (immediate) Update(true, false);
}

void tCadBase::RemoveGraphic(tGraphic* graphic, bool immediate, bool redraw) {
  // Keeps the graphic alive after the root gives it up, because its area is still needed for the
  // repaint.
  tRef<tGraphic> hold(graphic);
  root_.Remove(graphic);
  ForgetUsedArea();
  if (graphic == nullptr || !redraw) return;
  InvalidateObject(graphic);  // its area is still known
  if (immediate) Update(true, false);
}

bool tCadBase::GetUsedArea(tRect& area) {
  if (!usedAreaKnown_) {
    root_.RecalcBounds();
    usedAreaKnown_ = true;
  }
  root_.GetBounds(area);
  return !(area.x == extent_.x && area.y == extent_.y && area.width == extent_.x && area.height == extent_.y);
}

void tCadBase::PaintFeedback(tCadView*, tPainter& painter, const tRect& clip) {
  // A marked single selection hides the group: the group's marks are drawn only when there is no
  // current object in the selected state.
  if (selected_ != nullptr && selected_->GetObjectState() == kSelected) {
    selected_->DrawMarks(painter, clip);
    return;
  }
  if (group_ == nullptr) return;
  tCollIterOf<tCadObj> objects(group_);
  while (tCadObj* object = objects.Next()) object->DrawMarks(painter, clip);
}

// A graphic whose area is invalidated may have moved or changed its size.
void tCadBase::InvalidateArea(const tRect& rect) {
  damage_.Add(rect);
  ForgetUsedArea();
}

void tCadBase::InvalidateObject(tGraphic* graphic) {
  damage_.AddGraphic(graphic);
  ForgetUsedArea();
}

void tCadBase::InvalidateDamage(tDamage& damage) {
  tRect rect;
  damage.Rewind();
  while (damage.Next(rect)) InvalidateArea(rect);
}

void tCadBase::Refresh(bool erase) {
  Update(erase, true);
}

void tCadBase::CancelTracking() {
  // Runs before SetGroup(nullptr), which merely drops the collection and would leave the group's
  // objects in the selected state with their marks on screen.
  ClearSelection(true);
  SetAreaBand(nullptr);
  SetMovingBand(nullptr);
  SetGroup(nullptr);
  grabOffset_ = {0, 0};
  SetCaptureWindow(nullptr);
  modeFlags_ = 0;
}

void tCadBase::SelectObject(tCadObj* object, bool mark, bool clear) {
  if (object != selected_) {
    if (clear && (selected_ != nullptr || group_ != nullptr)) ClearSelection(true);
    if (object != nullptr) object->AddRef();
    tCadObj* previous = selected_;
    selected_ = object;
    if (previous != nullptr) previous->Release();
    if (mark && object != nullptr) MarkSelected(object, true);
    return;
  }
  // Reached when the current object is selected again, and also for null with nothing selected; in
  // that case the toggle flag clears a group.
  if ((modeFlags_ & kToggleSelection) != 0) ClearSelection(true);
}

void tCadBase::ClearSelection(bool immediate) {
  if (selected_ != nullptr) {
    tCadObj* object = selected_;
    // Runs while selected_ still points at the object, since PaintFeedback finds the marks to draw
    // through that member.
    DeselectObject(object, immediate);
    selected_ = nullptr;
    object->Release();
    return;
  }
  if (group_ != nullptr) {
    ClearGroupSelection();
    DropAreaBand();
    Refresh(true);
  }
}

tCadObj* tCadBase::HitTest(tLocation point) {
  // The current selection's marks are tested first, so a handle can be grabbed even where another
  // graphic lies over it.
  if (selected_ != nullptr) {
    tRect marks;
    selected_->GetMarksBounds(marks);
    if (rect_contains(marks, point)) return selected_;
  }
  tGraphic* found = root_.FindChildAt(point);
  // A graphic inside the area band gives no hit, so the point counts as belonging to the band
  // rather than to that graphic.
  if (found != nullptr && areaBand_ != nullptr && found->IsInside(areaBand_->GetRect())) return nullptr;
  return dynamic_cast<tCadObj*>(found);
}

void tCadBase::MarkSelected(tCadObj* object, bool immediate) {
  if (object == nullptr) return;
  // Paints what the views already have invalid while full painting is still on. UpdateNow clears
  // feedbackOnly_, so the flag has to be raised after it.
  if (immediate) UpdateNow();
  object->SetState(kSelected);
  tRect marks;
  object->GetMarksBounds(marks);
  InvalidateArea(marks);
  feedbackOnly_ = true;
  if (immediate) Refresh(false);
}

void tCadBase::DeselectObject(tCadObj* object, bool immediate) {
  if (object == nullptr || object->GetObjectState() != kSelected) return;
  if (immediate) UpdateNow();
  object->InvalidateMarks(*this);
  feedbackOnly_ = true;
  if (immediate) Refresh(false);  // the marks drawn a second time go away
  // Comes after the refresh because PaintFeedback skips a single selection that is not in the
  // selected state; its marks would then not be drawn the second time that removes them.
  object->SetState(kNormal);
}

// Repaints the group as one rectangle, the union of all boxes and marks, instead of one per
// object. Selecting sets the states before the refresh, deselecting after it, so the marks are
// drawn in both cases. An empty group adds no damage.
void tCadBase::SetGroupSelected(tCollect* group, bool select) {
  if (group == nullptr) return;
  UpdateNow();
  bool first = true;
  tRect united;
  tCollIterOf<tCadObj> objects(group);
  while (tCadObj* object = objects.Next()) {
    if (select) object->SetState(kSelected);
    tRect marks;
    object->GetMarksBounds(marks);
    const tRect box = rect_union(object->GetBox(), marks);
    // The first box is taken as it is, so the starting value of united never enters the union.
    united = first ? box : rect_union(united, box);
    first = false;
  }
  if (!first) InvalidateArea(united);
  feedbackOnly_ = true;
  Refresh(false);
  if (!select) {
    tCollIterOf<tCadObj> again(group);
    while (tCadObj* object = again.Next()) object->SetState(kNormal);
  }
}

void tCadBase::ClearGroupSelection() {
  if (group_ == nullptr) return;
  // Holds the collection through the repaint and the SetGroup call, which drops the document's own
  // count.
  tRef<tCollect> group(group_);
  SetGroupSelected(group.Get(), false);
  SetGroup(nullptr);
}

void tCadBase::DropAreaBand() {
  SetAreaBand(nullptr);
}

void tCadBase::SetAreaBand(tSizingRect* band) {
  // Setting the same band again changes no count. Otherwise the member is switched before the old
  // band is released, so code run by that release sees the new one; SetMovingBand and SetGroup
  // work alike.
  if (band == areaBand_) return;
  tSizingRect* old = areaBand_;
  areaBand_ = band;
  if (band != nullptr) band->AddRef();
  if (old != nullptr) old->Release();
}

void tCadBase::SetMovingBand(tMovingRect* band) {
  if (band == movingBand_) return;
  tMovingRect* old = movingBand_;
  movingBand_ = band;
  if (band != nullptr) band->AddRef();
  if (old != nullptr) old->Release();
}

void tCadBase::SetGroup(tCollect* group) {
  if (group == group_) return;
  tCollect* old = group_;
  group_ = group;
  if (group != nullptr) group->AddRef();
  if (old != nullptr) old->Release();
}

void tCadBase::SetCaptureWindow(tWindow* window) {
  if (window == captureWindow_) return;
  if (tWindow* old = captureWindow_) {
    // Cleared before the capture is given up, so a nested SetCaptureWindow(nullptr) returns at the
    // first test and the window is not released twice.
    captureWindow_ = nullptr;
    old->SetCapture(false, false);
    old->Release();
  }
  if (window != nullptr) {
    window->AddRef();
    captureWindow_ = window;
    window->SetCapture(true, false);
  }
}

tClassX* tCadBase::GetResource(int32_t index) const {
  return styleTable_ != nullptr ? styleTable_->GetResource(index) : nullptr;
}

bool tCadBase::SetResource(int32_t index, tClassX* style, bool redraw, bool refresh) {
  return styleTable_ != nullptr && styleTable_->SetResource(index, style, redraw, refresh);
}

void tCadBase::SetStyleTable(tResourceManager* table) {
  if (table == styleTable_) return;
  // This is the path Unregister calls back into, so it only drops the count; calling Unregister
  // from here would recurse. The old table cannot be null, as null for null returned above.
  if (table == nullptr) {
    tResourceManager* old = styleTable_;
    styleTable_ = nullptr;
    old->Release();
    return;
  }
  // Has to precede the assignment: the callback clears styleTable_ and releases the old table, and
  // would wipe out a new one stored earlier.
  if (styleTable_ != nullptr) styleTable_->Unregister(this);  // calls back with null
  table->AddRef();
  styleTable_ = table;
}
