/*
 * Shows a diagram in a window: it converts between window and diagram coordinates, paints and
 * scrolls the shown part and passes mouse input to the document in diagram units. Scrolling and
 * resizing are asked of the perspective; OnPerspectiveChanged copies its rectangle and scale into
 * shown_ and scale_, updates the scroll bars and shifts or repaints the pixels. Conversions take
 * the scale from Scale but the origin from shown_, so shown_ must be refreshed before points are
 * converted after a move. The view holds a counted reference to its document until SetDocument
 * replaces or drops it.
 */
#include "graphics/cad_view.h"

#include <algorithm>

#include "graphics/cad.h"
#include "graphics/rect_ops.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/painter.h"
#include "gui/scroll_bar.h"
#include "platform/win32/controls.h"

namespace {

int32_t times(int32_t value, int32_t numerator, int32_t denominator) {
  // The product of two 32-bit values fits in 64 bits, so only the result needs clamping. Division
  // truncates towards zero: 7 at 1/2 gives 3 and -7 gives -3.
  return clamp_to_int32(int64_t{value} * numerator / (denominator != 0 ? denominator : 1));
}

}  // namespace

tCadView::tCadView(tCad* document, tPerspective* perspective, const tRect& area, tWindow* parent, bool fit)
    : tWindow(area, parent), tPerspectiveClient(perspective) {
  Init(document, perspective, fit);
}

tCadView::~tCadView() {
  SetDocument(nullptr);
}

void tCadView::Init(tCad* document, tPerspective* perspective, bool fit) {
  if (perspective != nullptr) {
    // Copied before the document is attached, so that a conversion made during AttachView already
    // has the right origin.
    shown_ = perspective->GetShownRect();
    scale_ = perspective->GetScale();
  }
  SetDocument(document);
  drawMode_ = 0;
  if (fit) FitShownRect(GetSize());
}

void tCadView::Cleanup() {
  // The document is let go while the window still exists. The destructor's own
  // SetDocument(nullptr) then finds nothing left to do.
  SetDocument(nullptr);
  Detach();
  tWindow::Cleanup();
}

ZoomLevel tCadView::Scale() const {
  const tPerspective* perspective = GetPerspective();
  // The stored scale serves only when there is no perspective.
  return perspective != nullptr ? perspective->GetScale() : scale_;
}

void tCadView::SetDocument(tCad* document) {
  if (document == document_) return;
  // Detaching could drop the last outside reference to this view, so one is held until the
  // function ends. With a count of 0, as in destruction, none is taken, since releasing it would
  // bring the count back to 0 a second time.
  tRef<tCadView> hold(RefCount() > 0 ? this : nullptr);
  if (tCad* old = document_) {
    // Cleared before DetachView, so a call back into the view finds no document; the view's own
    // reference keeps the old one alive until Release.
    document_ = nullptr;
    old->DetachView(this);
    old->Release();
  }
  if (document != nullptr) {
    document->AddRef();
    document_ = document;
    document->AttachView(this);
  }
}

tLocation tCadView::DiagramToWindowPoint(tLocation p) {
  const ZoomLevel s = Scale();
  // With shown_.x 100 and a scale of 2/1, diagram x 150 lands at window x (150 - 100) * 2 = 100.
  return {times(clamp_to_int32(int64_t{p.x} - shown_.x), s.xNumerator, s.xDenominator),
          times(clamp_to_int32(int64_t{p.y} - shown_.y), s.yNumerator, s.yDenominator)};
}

tLocation tCadView::WindowToDiagramPoint(tLocation p) {
  const ZoomLevel s = Scale();
  // The inverse, with the ratio turned over and the origin added last. Truncation can lose units
  // on a round trip: at 1/2 with shown_.x 100, diagram x 151 becomes window x 25 and comes back as
  // 150.
  return {clamp_to_int32(int64_t{times(p.x, s.xDenominator, s.xNumerator)} + shown_.x),
          clamp_to_int32(int64_t{times(p.y, s.yDenominator, s.yNumerator)} + shown_.y)};
}

tArea tCadView::DiagramToWindowSize(tArea size) {
  const ZoomLevel s = Scale();
  return {times(size.width, s.xNumerator, s.xDenominator), times(size.height, s.yNumerator, s.yDenominator)};
}

tArea tCadView::WindowToDiagramSize(tArea size) {
  const ZoomLevel s = Scale();
  return {times(size.width, s.xDenominator, s.xNumerator), times(size.height, s.yDenominator, s.yNumerator)};
}

tRect tCadView::DiagramToWindowRect(const tRect& r) {
  const tLocation origin = DiagramToWindowPoint({r.x, r.y});
  // Origin and size are truncated separately, so the far edge can fall short of the converted
  // corner: at 1/2 with the origin at 0, x 1 and width 1 both become 0, although the corner 2
  // converts to 1.
  const tArea size = DiagramToWindowSize({r.width, r.height});
  return {origin.x, origin.y, size.width, size.height};
}

tRect tCadView::WindowToDiagramRect(const tRect& r) {
  const tLocation origin = WindowToDiagramPoint({r.x, r.y});
  const tArea size = WindowToDiagramSize({r.width, r.height});
  return {origin.x, origin.y, size.width, size.height};
}

int32_t tCadView::DeviceToDiagram(int32_t distance) {
  const ZoomLevel s = Scale();
  // Uses the x scale alone, so the result holds for vertical distances only when both axes share a
  // scale.
  return times(distance, s.xDenominator, s.xNumerator);
}

void tCadView::InvalidateDiagramRect(const tRect& rect, bool erase) {
  // Truncating the origin and the size loses less than one window unit each, so growing by 2 keeps
  // the edges of the object inside the repainted area.
  InvalidateArea(rect_grown(DiagramToWindowRect(rect), 2), erase);
}

void tCadView::FitShownRect(tArea windowSize) {
  tPerspective* perspective = GetPerspective();
  if (perspective == nullptr) return;
  const tArea size = WindowToDiagramSize(windowSize);
  // The top-left corner stays and only the size follows the window: 800 by 600 at 2/1 shows 400 by
  // 300 diagram units.
  perspective->SetShownRect({shown_.x, shown_.y, size.width, size.height});
}

tPainter* tCadView::GetDiagramPainter() {
  tPainter* painter = GetPainter();
  const ZoomLevel s = Scale();
  painter->SetDrawMode(drawMode_);
  // The origin is where diagram point (0, 0) falls in the window: with shown_.x 100 at 2/1 it is
  // -200. With the scale set as well, callers draw in diagram coordinates. Pair each call with
  // ReleaseDiagramPainter.
  painter->SetOrigin(DiagramToWindowPoint({0, 0}));
  painter->SetScale(s.xNumerator, s.xDenominator, s.yNumerator, s.yDenominator);
  return painter;
}

void tCadView::ReleaseDiagramPainter(tPainter*) {
  ReleasePainter();
}

void tCadView::SetDrawMode(int32_t mode) {
  drawMode_ = mode;
  // The mode reaches a painter only in GetDiagramPainter, so what is already on screen must be
  // drawn again.
  Invalidate(true);
}

bool tCadView::IsPointInClient(tLocation point) {
  const tArea client = GetSize();
  return rect_contains({0, 0, client.width, client.height}, DiagramToWindowPoint(point));
}

void tCadView::ClampPoint(tLocation& point) {
  const tArea client = GetSize();
  const tRect shown = WindowToDiagramRect({0, 0, client.width, client.height});
  tRect extent = shown;
  if (const tPerspective* perspective = GetPerspective()) extent = perspective->GetExtent();
  // The extent is applied last and therefore wins: with 0 to 400 shown and an extent of 0 to 300,
  // x 500 goes to 400 and then 300. Without a perspective both limits are the same.
  for (const tRect& limit : {shown, extent}) {
    point.x =
        std::clamp<int32_t>(point.x, limit.x, std::max<int32_t>(limit.x, clamp_to_int32(rect_right(limit))));
    point.y =
        std::clamp<int32_t>(point.y, limit.y, std::max<int32_t>(limit.y, clamp_to_int32(rect_bottom(limit))));
  }
}

void tCadView::OnPerspectiveChanged() {
  // The old rectangle and scale must be saved before the refresh, as they decide how far to scroll
  // and whether scrolling is possible at all.
  const tRect before = shown_;
  const ZoomLevel scaleBefore = scale_;
  if (const tPerspective* perspective = GetPerspective()) {
    shown_ = perspective->GetShownRect();
    scale_ = perspective->GetScale();
  }
  UpdateScrollBars();
  // Fields are compared, not ratios, so going from 1/1 to 2/2 counts as a change and repaints
  // everything.
  const bool sameScale =
      scaleBefore.xNumerator == scale_.xNumerator && scaleBefore.xDenominator == scale_.xDenominator &&
      scaleBefore.yNumerator == scale_.yNumerator && scaleBefore.yDenominator == scale_.yDenominator;
  if (sameScale && !WhollyInvalid())
    ScrollShownArea(before, shown_);
  else
    Invalidate(true);
}

// Scrolling pixels that all wait to be painted again would paint them at once to no purpose (a
// zoom's move to its new place follows its invalidation). The waiting region itself is compared,
// not its bounds: two strips along crossing edges, or two areas in opposite corners, reach all
// four edges while the pixels between them are still worth moving.
bool tCadView::WhollyInvalid() {
  if (GetHandle() == nullptr) return false;
  RECT bounds{0, 0, 0, 0};
  // FALSE asks for no background erasing; the waiting region stays pending for the next paint.
  if (!GetUpdateRect(GetHandle(), &bounds, FALSE)) return false;
  const tRect client = GetLocalArea();
  // A cheap way out: if even the bounds miss part of the client area, the region cannot cover it.
  if (bounds.left > 0 || bounds.top > 0 || bounds.right < client.width || bounds.bottom < client.height)
    return false;
  HRGN uncovered = CreateRectRgn(0, 0, client.width, client.height);
  // GetUpdateRgn fills an existing region, so an empty one is made for it.
  HRGN waiting = CreateRectRgn(0, 0, 0, 0);
  const bool whole = GetUpdateRgn(GetHandle(), waiting, FALSE) != ERROR &&
                     CombineRgn(uncovered, uncovered, waiting, RGN_DIFF) == NULLREGION;
  DeleteObject(waiting);
  DeleteObject(uncovered);
  return whole;
}

void tCadView::ScrollShownArea(const tRect& before, const tRect& after) {
  // With no common part, no pixel on screen can be reused.
  if (!rect_overlaps(before, after)) {
    Invalidate(true);
    return;
  }
  const ZoomLevel s = Scale();
  // Positions are scaled first and subtracted afterwards, which matches the change in the
  // painter's origin. At 1/3, moving from 101 to 102 gives 33 - 34 = -1, while scaling the step of
  // 1 would give 0 and the picture would drift. Moving the view right gives a negative dx, so the
  // content goes left.
  const int32_t dx =
      times(before.x, s.xNumerator, s.xDenominator) - times(after.x, s.xNumerator, s.xDenominator);
  const int32_t dy =
      times(before.y, s.yNumerator, s.yDenominator) - times(after.y, s.yNumerator, s.yDenominator);
  if (dx != 0 || dy != 0) ScrollContent(dx, dy);
  // Strips along the uncovered edges, with a few units of slack for rounding at the seams.
  const int32_t oldRight = clamp_to_int32(rect_right(before));
  const int32_t oldBottom = clamp_to_int32(rect_bottom(before));
  const int32_t newRight = clamp_to_int32(rect_right(after));
  const int32_t newBottom = clamp_to_int32(rect_bottom(after));
  const auto strip = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The edges are diagram coordinates converted with the new shown_, so the strips land where
    // the content lies after the scroll.
    InvalidateArea(DiagramToWindowRect(tRect::FromEdges(left, top, right, bottom)), true);
  };
  // Example: going from 0..400 to 30..430 invalidates 396..434.
  if (newRight > oldRight) strip(oldRight - 4, before.y - 4, newRight + 4, oldBottom + 4);
  if (after.x < before.x) strip(after.x - 4, before.y - 4, before.x + 4, oldBottom + 4);
  // The top and bottom strips span the new width, so they also cover the corner uncovered by a
  // diagonal move.
  if (newBottom > oldBottom) strip(after.x - 4, oldBottom - 4, newRight + 4, newBottom + 4);
  if (after.y < before.y) strip(after.x - 4, after.y - 4, newRight + 4, before.y + 4);
}

void tCadView::ShowScrollBars(bool show) {
  for (const bool vertical : {true, false}) {
    tScrollBar* bar = GetScrollBar(vertical);
    if (show) {
      // A bar is created when first shown and merely hidden later, so showing it again reuses it.
      if (bar == nullptr) bar = CreateScrollBar(vertical);
      bar->SetRange(0, kScrollRange);
      bar->Show();
    } else if (bar != nullptr) {
      bar->Hide();
    }
  }
  // Comes after both bars are visible, because UpdateScrollBars skips hidden ones.
  if (show) UpdateScrollBars();
}

void tCadView::UpdateScrollBars() {
  // A bar that is missing or hidden keeps 1 for both values, so the division in OnScroll never
  // meets a zero.
  horizontalRange_ = horizontalDivisor_ = verticalRange_ = verticalDivisor_ = 1;
  const tPerspective* perspective = GetPerspective();
  if (perspective == nullptr) return;
  const tRect extent = perspective->GetExtent();
  const auto place = [&](bool vertical, int64_t extentSize, int32_t shownSize, int32_t shownOrigin,
                         int32_t& range, int32_t& divisor) {
    tScrollBar* bar = GetScrollBar(vertical);
    if (bar == nullptr || bar->IsHidden()) return;
    range = std::max(1, bar->GetMaximum() - bar->GetMinimum());
    const int64_t difference = extentSize - shownSize;
    // The divisor is the distance the view can travel, at least 1 when everything fits. For an
    // extent from 0 to 1000 with 200 shown from 400 and a bar range of 100, the divisor is 800 and
    // the bar stands at 400 * 100 / 800 = 50 above its minimum.
    divisor = difference <= 1 ? 1 : clamp_to_int32(difference);
    bar->SetPosition(clamp_to_int32(bar->GetMinimum() + int64_t{shownOrigin} * range / divisor));
  };
  place(true, extent.height, shown_.height, shown_.y, verticalRange_, verticalDivisor_);
  place(false, extent.width, shown_.width, shown_.x, horizontalRange_, horizontalDivisor_);
}

bool tCadView::OnScroll(tEvent* event) {
  tPerspective* perspective = GetPerspective();
  if (perspective == nullptr) return false;
  const int32_t code = event->GetScrollCode();
  const auto thumb = [&](bool vertical) {
    const int32_t position = event->GetScrollPosition();
    const tScrollBar* bar = GetScrollBar(vertical);
    const int32_t minimum = bar != nullptr ? bar->GetMinimum() : 0;
    const tRect extent = perspective->GetExtent();
    const int64_t divisor = vertical ? verticalDivisor_ : horizontalDivisor_;
    const int64_t range = vertical ? verticalRange_ : horizontalRange_;
    // Turns a bar position back into a diagram coordinate with the values saved by
    // UpdateScrollBars: 50 above the minimum, with divisor 800 and range 100, is 400 from the
    // start of the extent.
    return clamp_to_int32((vertical ? extent.y : extent.x) + divisor * (position - minimum) / range);
  };
  switch (code) {
    case 0:
      // A distance of 0 leaves the step to the perspective, which tCadPerspective takes as its
      // line step.
      perspective->ScrollUp(0);
      return true;
    case 1:
      perspective->ScrollDown(0);
      return true;
    case 2:
      perspective->PageUp();
      return true;
    case 3:
      perspective->PageDown();
      return true;
    case 4:
      perspective->SetTop(thumb(true));
      return true;
    case 9:
      perspective->ScrollLeft(0);
      return true;
    case 10:
      perspective->ScrollRight(0);
      return true;
    case 11:
      perspective->PageLeft();
      return true;
    case 12:
      perspective->PageRight();
      return true;
    case 13:
      perspective->SetLeft(thumb(false));
      return true;
    default:
      return false;  // thumb tracking: the view moves when the thumb is released
  }
}

bool tCadView::OnSize(tEvent* event) {
  FitShownRect(event->GetSize());
  return true;
}

bool tCadView::OnPaint(tEvent*) {
  tPainter* painter = GetDiagramPainter();
  if (document_ != nullptr) {
    // The reference keeps the document alive through PaintRect even if the view is given another
    // one meanwhile.
    tRef<tCad> document(document_);
    document->PaintRect(this, *painter, WindowToDiagramRect(tEvent::GetPaintArea()));
  }
  // The painter is taken and released even without a document, so the two calls stay paired.
  ReleaseDiagramPainter(painter);
  return true;
}

tMouseCursor* tCadView::GetCursor() {
  if (document_ == nullptr) return nullptr;
  tLocation point;
  tGUI::Get().GetCursorPosition(point, this);
  return document_->GetCursor(WindowToDiagramPoint(point));
}

bool tCadView::OnMouseWheel(tEvent* event) {
  // The mouse handlers pass the point in diagram units along with the event itself. Without a
  // document they return false, which reports the event as not handled.
  return document_ != nullptr &&
         document_->OnMouseWheel(this, WindowToDiagramPoint(event->GetPoint()), event);
}
bool tCadView::OnMouseMove(tEvent* event) {
  return document_ != nullptr && document_->OnMouseMove(this, WindowToDiagramPoint(event->GetPoint()), event);
}
bool tCadView::OnMouseDrag(tEvent* event) {
  return document_ != nullptr && document_->OnMouseDrag(this, WindowToDiagramPoint(event->GetPoint()), event);
}
bool tCadView::OnMouseUp(tEvent* event) {
  return document_ != nullptr && document_->OnMouseUp(this, WindowToDiagramPoint(event->GetPoint()), event);
}
bool tCadView::OnMouseDown(tEvent* event) {
  return document_ != nullptr && document_->OnMouseDown(this, WindowToDiagramPoint(event->GetPoint()), event);
}
bool tCadView::OnDoubleClick(tEvent* event) {
  return document_ != nullptr &&
         document_->OnDoubleClick(this, WindowToDiagramPoint(event->GetPoint()), event);
}
bool tCadView::OnMouseLeave(tEvent* event) {
  return document_ != nullptr && document_->OnMouseLeave(this, event);
}
