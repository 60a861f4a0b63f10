/*
 * Shows a whole diagram scaled down in a small window, with a frame marking the part the main view
 * shows. ComputeScale derives one numerator/denominator pair from the window size and
 * GetShownArea; painting, hit testing and the frame all map through it, so it must run before
 * UpdateFrameRect. A drag freezes the mapped area, moves an XOR rectangle and passes its position
 * to the perspective, after which EndDrag fits everything again. tScrollerView wraps the scroller
 * as a child filling its area and forwards size, focus, colour and commands to it.
 */
#include "graphics/scroller.h"

#include <algorithm>

#include "graphics/cad_base.h"
#include "graphics/rect_ops.h"
#include "gui/brush.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/key_stroke.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"

// Shared by all scrollers and read at each paint, so a new colour appears with the next repaint.
COLORREF tScroller::FrameColor = RGB(255, 0, 0);

namespace {

// Multiplies in 64 bits before dividing, so small ratios keep their precision: 101 x 3 / 10 gives
// 30. Division truncates toward zero, so -101 gives -30; a zero denominator counts as 1 and the
// result saturates.
int32_t times(int64_t value, int32_t numerator, int32_t denominator) {
  return clamp_to_int32(value * numerator / (denominator != 0 ? denominator : 1));
}

}  // namespace

tScroller::tScroller(tCadBase* document, tPerspective* perspective, const tRect& area, tWindow* parent)
    : tCadView(document, perspective, area, parent, false),
      document_(document),
      xorPen_(new tPen(RGB(255, 255, 255), PS_SOLID, 0)) {
  if (document_ != nullptr) document_->AddRef();
  xorPen_->AddRef();
  drawMode_ = -1;
  frameCursor_ = new tMouseCursor(tResID("SCROLL_CURSOR"));
  frameCursor_->AddRef();
  draggingCursor_ = new tMouseCursor(tResID("ON_SCROLL_CURSOR"));
  draggingCursor_->AddRef();
  // The frame is mapped through the scale, so the scale has to exist first.
  ComputeScale();
  UpdateFrameRect();
}

tScroller::~tScroller() {
  // Ends the drag while xorPen_ is still held, since the drag's painter has that pen selected.
  if (dragging_) EndDrag();
  if (document_ != nullptr) document_->Release();
  xorPen_->Release();
  frameCursor_->Release();
  draggingCursor_->Release();
  Detach();
}

// The diagram area the window must cover. During a drag it is the area saved at the start, so that
// moving the main view does not shift the mapping under the mouse. Otherwise, used area (0, 0,
// 300, 200) and shown area (250, 100, 200, 200) join to (0, 0, 450, 300), and the margin of 3
// makes it (-3, -3, 456, 306).
tRect tScroller::GetShownArea() {
  if (dragging_) return dragShown_;
  tRect used;
  const bool anything = document_ != nullptr && document_->GetUsedArea(used);
  const tPerspective* perspective = GetPerspective();
  const tRect shown = perspective != nullptr ? perspective->GetShownRect() : tRect{};
  // Mended: the area used to be centred on the diagram alone, so after a scroll the frame fell
  // partly or wholly outside the navigator. The main view's area is joined in instead.
  const auto empty = [](const tRect& r) { return r.width <= 0 && r.height <= 0; };
  tRect area = shown;
  if (anything && !empty(used)) area = empty(shown) ? used : rect_union(used, shown);
  // A zero side gets a nominal length, so that the scale has an extent to work with.
  if (area.width == 0) area.width = 200;
  if (area.height == 0) area.height = 200;
  return rect_grown(area, 3);
}

void tScroller::ComputeScale() {
  const tArea size = GetSize();
  // At least 1 each way, because both are divisors below and one becomes the numerator that the
  // reverse mapping divides by.
  client_ = {std::max(1, size.width), std::max(1, size.height)};
  const tRect s = GetShownArea();
  lastShown_ = s;
  const long double byHeight = static_cast<long double>(s.height) / client_.height;
  const long double byWidth = static_cast<long double>(s.width) / client_.width;
  // The axis that needs the stronger reduction sets the scale for both, so the whole area fits
  // without distortion. An area of 456 x 306 in a 200 x 100 window needs 2.28 and 3.06, so the
  // ratio is 100 / 306 and the width takes about 149 pixels.
  if (byHeight >= byWidth) {
    denominator_ = std::max(1, s.height);
    numerator_ = client_.height;
  } else {
    denominator_ = std::max(1, s.width);
    numerator_ = client_.width;
  }
}

// Scales point and area origin separately, which gives the same shift that OnPaint sets as the
// painter's origin. At ratio 100 / 306 with the area starting at -3, x 100 maps to 32 - 0 = 32.
tLocation tScroller::DiagramToWindowPoint(tLocation p) {
  const tRect s = GetShownArea();
  return {times(p.x, numerator_, denominator_) - times(s.x, numerator_, denominator_),
          times(p.y, numerator_, denominator_) - times(s.y, numerator_, denominator_)};
}

// Only an approximate inverse, since one window pixel spans several diagram units: at ratio 100 /
// 306 and area origin -3, pixel 32 gives 97 - 3 = 94, though 100 also maps to that pixel.
tLocation tScroller::WindowToDiagramPoint(tLocation p) {
  const tRect s = GetShownArea();
  return {clamp_to_int32(int64_t{times(p.x, denominator_, numerator_)} + s.x),
          clamp_to_int32(int64_t{times(p.y, denominator_, numerator_)} + s.y)};
}

tArea tScroller::DiagramToWindowSize(tArea size) {
  return {times(size.width, numerator_, denominator_), times(size.height, numerator_, denominator_)};
}

tArea tScroller::WindowToDiagramSize(tArea size) {
  return {times(size.width, denominator_, numerator_), times(size.height, denominator_, numerator_)};
}

// Refreshes frame_ in window coordinates; without a perspective it keeps its former value.
void tScroller::UpdateFrameRect() {
  if (const tPerspective* perspective = GetPerspective())
    frame_ = DiagramToWindowRect(perspective->GetShownRect());
}

void tScroller::Refit() {
  ComputeScale();
  UpdateFrameRect();
  Invalidate(true);
}

bool tScroller::OnSize(tEvent*) {
  ComputeScale();
  UpdateFrameRect();
  Invalidate(true);
  return false;
}

void tScroller::DrawFrame(tPainter& painter, const tRect& rect) {
  painter.DrawRectangle(rect, false);
}

bool tScroller::OnPaint(tEvent*) {
  ++paints_;
  tPainter* painter = GetPainter();
  painter->SetDrawMode(-1);
  const tRect s = GetShownArea();
  // Puts the top left corner of the shown area at the window's corner, using the same ratio as the
  // point conversions.
  painter->SetOrigin(
      {times(-int64_t{s.x}, numerator_, denominator_), times(-int64_t{s.y}, numerator_, denominator_)});
  painter->SetScale(numerator_, denominator_, numerator_, denominator_);
  // The paint area arrives in window coordinates and is converted, so the document is asked only
  // for the part to be repainted.
  if (document_ != nullptr) document_->PaintRect(this, *painter, WindowToDiagramRect(tEvent::GetPaintArea()));
  UpdateFrameRect();
  // During a drag the XOR rectangle stands in for the solid frame.
  if (!dragging_) {
    tRef<tPen> pen(new tPen(FrameColor, PS_SOLID, 0));
    tRef<tBrush> brush(new tBrush(FrameColor, tBrush::kSolid));
    painter->SetPen(pen.Get());
    painter->SetBrush(brush.Get());
    // frame_ is already in window coordinates, so origin and scale return to identity first;
    // otherwise it would be scaled twice.
    painter->SetOrigin({0, 0});
    painter->SetScale(1, 1, 1, 1);
    DrawFrame(*painter, frame_);
    // Deselects pen and brush before the local references to them end.
    painter->SetPen(nullptr);
    painter->SetBrush(nullptr);
  }
  painter->SetDrawMode(0);
  ReleasePainter();
  return true;
}

void tScroller::OnPerspectiveChanged() {
  if (dragging_) return;  // the drag itself moves the perspective
  // Saves the old mapping, because ComputeScale overwrites all three values. While the main view
  // scrolls inside the used area the union stays the same, and moving the frame is enough.
  const tRect before = lastShown_;
  const int32_t numerator = numerator_;
  const int32_t denominator = denominator_;
  ComputeScale();
  if (lastShown_ != before || numerator_ != numerator || denominator_ != denominator) {
    // The overview's own mapping moved with the main view: the whole picture is drawn again, so
    // that the frame and the boxes under it agree.
    UpdateFrameRect();
    Invalidate(true);
    return;
  }
  // The old place must be invalidated before UpdateFrameRect replaces frame_, and the new place
  // after it; the extra pixel on each side takes in the outline.
  InvalidateArea(rect_grown(frame_, 1), true);
  UpdateFrameRect();
  InvalidateArea(rect_grown(frame_, 1), true);
}

// Null means no special cursor: the pointer is outside the frame, or the chosen cursor has no
// handle.
tMouseCursor* tScroller::GetCursor() {
  tLocation point;
  tGUI::Get().GetCursorPosition(point, this);
  UpdateFrameRect();
  if (!rect_contains(frame_, point)) return nullptr;
  tMouseCursor* cursor = dragging_ ? draggingCursor_ : frameCursor_;
  return cursor->GetHandle() != nullptr ? cursor : nullptr;
}

bool tScroller::OnMouseDown(tEvent* event) {
  tPerspective* perspective = GetPerspective();
  if (perspective == nullptr) return true;
  // The hit test runs in diagram coordinates against the perspective's rectangle, not against
  // frame_. A click outside it centres the main view there and starts no drag.
  const tLocation p = WindowToDiagramPoint(event->GetPoint());
  const tRect shown = perspective->GetShownRect();
  if (!rect_contains(shown, p)) {
    perspective->CenterOn(p);
    return true;
  }
  // The grab offset keeps the held spot under the mouse: pressing at (130, 120) in an area
  // starting at (100, 100) stores (30, 20), and dragging to (200, 150) then puts the origin at
  // (170, 130).
  BeginDrag({p.x - shown.x, p.y - shown.y});
  tMouseCursor* cursor =
      draggingCursor_->GetHandle() != nullptr ? draggingCursor_ : tGUI::Get().GetArrowCursor();
  if (cursor != nullptr && cursor->GetHandle() != nullptr) SetCursor(cursor->GetHandle());
  return true;
}

// Toggles the rectangle in XOR, so calls come in pairs, with dragRect_ and the mapping unchanged
// between the two.
void tScroller::DrawDragRect() {
  if (painter_ != nullptr) painter_->DrawRectangle(DiagramToWindowRect(dragRect_), false);
}

void tScroller::BeginDrag(tLocation grabOffset) {
  tPerspective* perspective = GetPerspective();
  // Must be saved before dragging_ is set, because from then on GetShownArea returns this very
  // value.
  dragShown_ = GetShownArea();
  dragging_ = true;
  grab_ = grabOffset;
  dragRect_ = perspective != nullptr ? perspective->GetShownRect() : tRect{};
  InvalidateArea(rect_grown(frame_, 1), true);
  Update();  // the solid frame goes while dragging
  SetCapture(true, false);
  // This painter, with its XOR pen and mode, is kept for the whole drag and given back in EndDrag.
  painter_ = GetPainter();
  painter_->SetPen(xorPen_);
  painter_->SetRasterOp(R2_XORPEN);
  DrawDragRect();
}

bool tScroller::OnMouseDrag(tEvent* event) {
  if (!dragging_) return false;
  // Takes off the old rectangle before dragRect_ changes; the later call draws the new one.
  DrawDragRect();
  const tLocation p = WindowToDiagramPoint(event->GetPoint());
  dragRect_.x = p.x - grab_.x;
  dragRect_.y = p.y - grab_.y;
  DrawDragRect();
  if (tPerspective* perspective = GetPerspective()) perspective->SetShownRect(dragRect_);
  return true;
}

bool tScroller::OnMouseUp(tEvent*) {
  if (!dragging_) return false;
  EndDrag();
  return true;
}

void tScroller::EndDrag() {
  // Cleared first, so that ComputeScale below measures the live area instead of the one frozen for
  // the drag.
  dragging_ = false;
  SetCapture(false, false);
  if (painter_ != nullptr) {
    DrawDragRect();  // off again before the painter goes
    painter_->SetRasterOp(R2_COPYPEN);
    painter_->SetPen(nullptr);
    painter_ = nullptr;
    ReleasePainter();
  }
  // The shown area follows the main view's new place: the mapping may have moved, so the whole
  // overview is drawn again.
  ComputeScale();
  UpdateFrameRect();
  Invalidate(true);
}

bool tScroller::OnMouseWheel(tEvent* event) {
  // The parent is asked first, and the scroller acts only when the parent declines. Each notch is
  // then carried out as a separate zoom or step.
  if (tWindow* parent = GetParent(); parent != nullptr && parent->OnMouseWheel(event)) return true;
  if (GetPerspective() == nullptr) return true;
  const int32_t steps = event->GetWheelSteps();
  for (int32_t notch = 0; notch < std::abs(steps); ++notch) {
    if (steps > 0) {
      if (event->IsControlDown())
        ZoomIn();
      else if (event->IsShiftDown())
        StepRight();
      else
        StepUp();
    } else {
      if (event->IsControlDown())
        ZoomOut();
      else if (event->IsShiftDown())
        StepLeft();
      else
        StepDown();
    }
  }
  return true;
}

// The control flag is part of the key code, so Ctrl with left or right matches its own case and
// pages instead of stepping. Other keys go straight to tWindow, passing over any handler in
// tCadView.
bool tScroller::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  switch (key.GetCode()) {
    case VK_PRIOR:
      PageUp();
      return true;
    case VK_NEXT:
      PageDown();
      return true;
    case VK_LEFT:
      StepLeft();
      return true;
    case VK_UP:
      StepUp();
      return true;
    case VK_RIGHT:
      StepRight();
      return true;
    case VK_DOWN:
      StepDown();
      return true;
    case VK_LEFT | tKeyStroke::kControl:
      PageLeft();
      return true;
    case VK_RIGHT | tKeyStroke::kControl:
      PageRight();
      return true;
    default:
      return tWindow::OnKeyDown(key, event);
  }
}

// Like the other step and page methods, does nothing without a perspective.
void tScroller::StepUp() {
  if (tPerspective* perspective = GetPerspective()) perspective->StepUp();
}

void tScroller::StepDown() {
  if (tPerspective* perspective = GetPerspective()) perspective->StepDown();
}

void tScroller::StepRight() {
  if (tPerspective* perspective = GetPerspective()) perspective->StepRight();
}

void tScroller::StepLeft() {
  if (tPerspective* perspective = GetPerspective()) perspective->StepLeft();
}

void tScroller::PageRight() {
  if (tPerspective* perspective = GetPerspective()) perspective->PageRight();
}

void tScroller::PageLeft() {
  if (tPerspective* perspective = GetPerspective()) perspective->PageLeft();
}

void tScroller::PageUp() {
  if (tPerspective* perspective = GetPerspective()) perspective->PageUp();
}

void tScroller::PageDown() {
  if (tPerspective* perspective = GetPerspective()) perspective->PageDown();
}

// Refits at once, since a zoom changes the size of the shown area and with it possibly the scale.
void tScroller::ZoomIn() {
  if (tPerspective* perspective = GetPerspective()) perspective->ZoomIn();
  Refit();
}

void tScroller::ZoomOut() {
  if (tPerspective* perspective = GetPerspective()) perspective->ZoomOut();
  Refit();
}

void tScroller::CenterOnDiagram() {
  tPerspective* perspective = GetPerspective();
  if (perspective == nullptr) return;
  tRect used;
  if (document_ != nullptr) document_->GetUsedArea(used);
  const tRect shown = perspective->GetShownRect();
  const tRect extent = perspective->GetExtent();
  // Half the size difference goes on either side: a used area (300, 200, 200, 100) in a 400 x 300
  // view gives origin 300 - 100 = 200 and 200 - 100 = 100. If the used area is larger than the
  // view, the difference turns negative and the origin moves inward.
  if (used.x > 0 && used.y > 0)
    perspective->SetShownRect({used.x - (shown.width - used.width) / 2,
                               used.y - (shown.height - used.height) / 2, shown.width, shown.height});
  else
    perspective->SetShownRect({extent.width / 2 - shown.width / 2, extent.height / 2 - shown.height / 2,
                               shown.width, shown.height});
}

tScrollerView::tScrollerView(tCadBase* document, tPerspective* perspective, const tRect& area,
                             tWindow* parent)
    : tView(0, area, parent) {
  const tRect local = GetLocalArea();
  // The child's area starts at (0, 0) whatever the origin of the local area.
  client_ = {0, 0, local.width, local.height};
  scroller_ = new tScroller(document, perspective, client_, this);
  scroller_->AddRef();
}

void tScrollerView::Cleanup() {
  if (scroller_ != nullptr) {
    // The member is cleared before the release, so a call arriving in the meantime finds null and
    // skips the scroller.
    tScroller* scroller = scroller_;
    scroller_ = nullptr;
    scroller->Release();
  }
  tView::Cleanup();
}

// Passes the wheel upward only. The scroller asks this view first, so handing the event back down
// would loop; false lets the scroller handle it itself.
bool tScrollerView::OnMouseWheel(tEvent* event) {
  tWindow* parent = GetParent();
  return parent != nullptr && parent->OnMouseWheel(event);
}

void tScrollerView::SetBackgroundColor(COLORREF colour) {
  if (scroller_ != nullptr) scroller_->SetBackgroundColor(colour);
  // A hidden view takes the colour but skips the refit.
  if (!IsHidden()) Refit();
}

bool tScrollerView::OnSize(tEvent* event) {
  const tRect local = GetLocalArea();
  client_ = {0, 0, local.width, local.height};
  if (scroller_ != nullptr) scroller_->SetArea(client_);
  return tView::OnSize(event);
}

// Hands the focus on to the scroller, which handles the navigation keys.
bool tScrollerView::OnSetFocus(tEvent*) {
  if (scroller_ != nullptr) scroller_->SetFocus();
  return true;
}

void tScrollerView::Refit() {
  if (scroller_ != nullptr) scroller_->Refit();
}

// Reports the command as handled even after Cleanup has dropped the scroller, as do the two
// handlers below.
bool tScrollerView::ZoomInHandler(tClassX*, int32_t) {
  if (scroller_ != nullptr) scroller_->ZoomIn();
  return true;
}

bool tScrollerView::ZoomOutHandler(tClassX*, int32_t) {
  if (scroller_ != nullptr) scroller_->ZoomOut();
  return true;
}

bool tScrollerView::CenterHandler(tClassX*, int32_t) {
  if (scroller_ != nullptr) scroller_->CenterOnDiagram();
  return true;
}
