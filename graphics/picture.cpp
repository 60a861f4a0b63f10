/*
 * Groups child graphics so that they are hit-tested, drawn and measured as one. Queries shift the
 * point or rectangle into the picture's own coordinates, reject it against the cached bounds_, and
 * only then ask the children. Drawing applies the picture's style and lends its offset to each
 * child in turn through DrawChild. Insertions place the child by the collection's cursor, whose
 * positions count from 1 with 0 meaning before the first, and then pass through Adopt. Since
 * bounds_ is a cache, call RecalcBounds after moving or resizing a child, or hits and clipped
 * drawing may miss it.
 */
#include "graphics/picture.h"

#include <algorithm>

#include "graphics/label.h"
#include "graphics/rect_ops.h"
#include "gui/painter.h"
#include "gui/transformer.h"

tPicture::tPicture() : children_(new pGraphic_tCollect) {
  children_->AddRef();
}

tPicture::tPicture(const tGState& state) : tGraphic(state), children_(new pGraphic_tCollect) {
  children_->AddRef();
}

tPicture::~tPicture() {
  // Children that live on elsewhere must not keep pointing at this picture.
  for (int32_t index = 1; index <= children_->Count(); ++index) {
    tGraphic* child = static_cast<tGraphic*>(*children_->Slot(index));
    // The parent is cleared only if it is still this picture; a child since adopted by another one
    // keeps its new parent.
    if (child != nullptr && child->GetParent() == this) child->SetParent(nullptr);
  }
  children_->Release();
}

void tPicture::GetBounds(tRect& bounds) {
  const tLocation offset = GetOffset();
  bounds = rect_moved(bounds_, offset.x, offset.y);
}

bool tPicture::ContainsPoint(tLocation point) {
  const tLocation offset = GetOffset();
  // With an offset of (10, 5), the point (15, 25) is tested as (5, 20).
  const tLocation local = point_moved(point, -offset.x, -offset.y);
  if (!rect_contains(bounds_, local)) return false;
  tGraphicIter children(children_);
  while (tGraphic* child = children.Next())
    if (child->ContainsPoint(local)) return true;
  return false;
}

bool tPicture::Intersects(const tRect& rect) {
  const tLocation offset = GetOffset();
  const tRect local = rect_moved(rect, -offset.x, -offset.y);
  if (!rect_overlaps(local, bounds_)) return false;
  tGraphicIter children(children_);
  while (tGraphic* child = children.Next())
    if (child->Intersects(local)) return true;
  return false;
}

bool tPicture::IsInside(const tRect& rect) {
  return rect_inside(GetBox(), rect);
}

bool tPicture::IsNear(tLocation point, int32_t margin) {
  const tLocation offset = GetOffset();
  const tLocation local = point_moved(point, -offset.x, -offset.y);
  // The bounds grow by the margin first; otherwise a point just outside them would be rejected
  // although a child lies within reach.
  if (!rect_contains(rect_grown(bounds_, margin), local)) return false;
  tGraphicIter children(children_);
  while (tGraphic* child = children.Next())
    if (child->IsNear(local, margin)) return true;
  return false;
}

// The painter's saved state belongs to the children's brackets, so the picture keeps its own copy.
void tPicture::Draw(tPainter& painter) {
  const tGState before(painter.GetState());
  ApplyState(painter);
  tGraphicIter children(children_);
  while (tGraphic* child = children.Next()) DrawChild(child, painter, nullptr);
  painter.SelectStyle(before);
}

void tPicture::DrawClipped(tPainter& painter, const tRect& clip) {
  const tLocation offset = GetOffset();
  if (rect_overlaps(rect_moved(clip, -offset.x, -offset.y), bounds_)) DrawChildrenClipped(painter, clip);
}

void tPicture::DrawChildrenClipped(tPainter& painter, const tRect& clip) {
  const tLocation offset = GetOffset();
  const tRect local = rect_moved(clip, -offset.x, -offset.y);
  const tGState before(painter.GetState());
  ApplyState(painter);
  tGraphicIter children(children_);
  while (tGraphic* child = children.Next())
    if (child->Intersects(local)) DrawChild(child, painter, &clip);
  painter.SelectStyle(before);
}

void tPicture::DrawChild(tGraphic* child, tPainter& painter, const tRect* clip) {
  const tGState& own = GetState();
  const bool shifted = own.GetTransformer() != nullptr;
  tTransformer* childOffset = child->GetState().GetTransformer();
  const bool hadOffset = childOffset != nullptr;
  const tLocation remembered = child->GetOffset();
  tRef<tTransformer> keep(childOffset);  // the child's own offset survives whatever the draw does
  // A picture at (10, 0) draws a child with offset (3, 4) at (13, 4); afterwards (3, 4) is written
  // back.
  if (shifted) own.MergeOffsetInto(child->GetState());
  if (clip != nullptr)
    child->DrawClipped(painter, *clip);
  else
    child->Draw(painter);
  if (!shifted) return;
  if (hadOffset) {
    childOffset->dx = remembered.x;
    childOffset->dy = remembered.y;
  } else {
    // The child had no offset object before the merge, so it must end without one; a leftover
    // would shift it again at the next draw.
    child->GetState().SetTransformer(nullptr);
  }
}

void tPicture::RecalcBounds() {
  bool first = true;
  tRect united;
  tGraphicIter children(children_);
  while (tGraphic* child = children.Next()) {
    const tRect box = child->GetBox();
    // An all-zero box, such as that of a polyline without points, would stretch the union to the
    // origin. The sum is taken in 64 bits so that it cannot overflow.
    if (int64_t{box.x} + box.y + box.width + box.height == 0) continue;
    united = first ? box : rect_union(united, box);
    first = false;
  }
  if (!first) bounds_ = united;
}

void tPicture::Adopt(tGraphic* child) {
  // The child must already be in the collection, because ExtendBounds recognises the first child
  // by a count of 1.
  ExtendBounds(child);
  child->SetParent(this);
}

void tPicture::Add(tGraphic* child) {
  // A negative result means the child was not added, so neither the bounds nor its parent may
  // change.
  if (child == nullptr || children_->Add(child) < 0) return;
  Adopt(child);
}

void tPicture::InsertFirst(tGraphic* child) {
  if (child == nullptr) return;
  children_->At(0);  // cursor 0: the insertion goes to the front
  if (children_->Insert(child)) Adopt(child);
}

void tPicture::InsertAfterCursor(tGraphic* child) {
  if (child != nullptr && children_->Insert(child)) Adopt(child);
}

void tPicture::InsertBeforeCursor(tGraphic* child) {
  if (child == nullptr) return;
  const int32_t cursor = children_->Cursor();
  if (cursor == 0) {
    Add(child);
    return;
  }
  // Insert places the child after the cursor, so stepping back one puts it in front: with the
  // cursor at 3, it goes after child 2 and becomes the third.
  children_->At(cursor - 1);  // 0 when cursor - 1 lies outside the children
  if (children_->Insert(child)) Adopt(child);
}

void tPicture::InsertAt(tGraphic* child, int32_t above) {
  if (child == nullptr) return;
  // With five children, 2 makes the new one third, 5 or more appends it, and 0 or less puts it
  // first.
  if (above >= children_->Count()) {
    Add(child);
    return;
  }
  children_->At(above > 0 ? above : 0);  // cursor 0: the insertion goes to the front
  if (children_->Insert(child)) Adopt(child);
}

void tPicture::SetCursor(tGraphic* graphic) {
  children_->At(children_->IndexOf(graphic));
}

void tPicture::Remove(tGraphic* child) {
  const int32_t index = children_->IndexOf(child);
  if (index != 0) {
    // The parent is cleared before RemoveAt, which releases the collection's reference and may
    // destroy the child.
    child->SetParent(nullptr);
    children_->RemoveAt(index);
  }
  RecalcBounds();
}

void tPicture::RemoveAll() {
  for (int32_t index = 1; index <= children_->Count(); ++index) {
    tGraphic* child = static_cast<tGraphic*>(*children_->Slot(index));
    if (child != nullptr && child->GetParent() == this) child->SetParent(nullptr);
  }
  children_->RemoveAll();
  bounds_ = {0, 0, 1, 1};
}

tGraphic* tPicture::FindChildAt(tLocation point) {
  tRef<pGraphic_tCollect> hold(children_);  // walked backwards, so held here as tGraphicIter would
  // Later children are drawn over earlier ones, so the backward walk meets the topmost first. The
  // point is taken in the picture's own coordinates: unlike ContainsPoint, no offset is subtracted
  // here.
  for (int32_t index = children_->Count(); index >= 1; --index) {
    tGraphic* child = static_cast<tGraphic*>(*children_->Slot(index));
    if (child == nullptr || child->IsHidden()) continue;
    if (child->ContainsPoint(point)) return child;
  }
  return nullptr;
}

pGraphic_tCollect* tPicture::ChildrenIn(const tRect& rect) {
  pGraphic_tCollect* found = nullptr;
  tGraphicIter children(children_);
  while (tGraphic* child = children.Next()) {
    // The rectangle is compared without subtracting the offset, so callers pass it in the
    // picture's own coordinates.
    if (child->IsHidden() || !child->Intersects(rect)) continue;
    if (found == nullptr) found = new pGraphic_tCollect;
    found->Add(child);
  }
  return found;
}

void tPicture::ExtendBounds(tGraphic* child) {
  const tRect box = child->GetBox();
  // The first child's box replaces bounds_ outright, since what an emptied picture leaves there
  // must not enter the union.
  bounds_ = children_->Count() == 1 ? box : rect_union(bounds_, box);
}

void tPicture::FitLabels(tPainter& painter) {
  int32_t widest = 0;
  tGraphicIter children(children_);
  while (tGraphic* child = children.Next()) {
    if ((child->flags & kLabelTag) == 0) continue;
    if (auto* label = dynamic_cast<tLabel*>(child)) label->MeasureWith(painter);
    // Every child carrying the tag counts towards the width, even one that is not a tLabel and so
    // is not measured again.
    widest = std::max(widest, child->GetBox().width);
  }
  bounds_.width = widest;
}
