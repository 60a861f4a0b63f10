/*
 * Implements two filled area shapes and a line on top of tErdGraphicObj. A change of geometry,
 * from Read or EndResize, goes into the primitive, and Relayout then rebuilds the picture from
 * styles, flags and primitive and moves the selection marks to match. Primitives keep local
 * coordinates, so hit tests subtract the offset from a diagram point first. Dragging a line's end
 * runs from OnHover, which notes the handle, through TrackResize, which keeps the fixed and
 * dragged ends, to EndResize, which writes them into the line. The lines share one context menu,
 * aimed at a prototype object.
 */
#include "diagram/elements/erd_shapes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "diagram/document/erd_cad.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "graphics/cad_base.h"
#include "graphics/cad_view.h"
#include "graphics/ellipse.h"
#include "graphics/line.h"
#include "graphics/reading_state.h"
#include "graphics/rect_ops.h"
#include "graphics/rectangle.h"
#include "graphics/rubber_band.h"
#include "graphics/select_marks.h"
#include "gui/brush.h"
#include "gui/handler.h"
#include "gui/menu.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

// The bounds grown by the width of the pen at 27, so that a redraw covers a thick outline.
void grow_by_pen(tErdGraphicObj& shape) {
  // The cast also gives null when the style is not a pen, and the bounds then stay as they are.
  auto* pen = dynamic_cast<tPen*>(shape.GetStyle(tErdGraphicObj::kPenIndex));
  if (pen == nullptr) return;
  // The growth is applied to the current bounds, so a second call without a rebuild in between
  // would widen them twice.
  shape.SetOwnBounds(rect_grown(shape.GetOwnBounds(), pen->GetWidth()));
}

// The shape takes the pen and brush it draws with (own, else the diagram's) into its state.
void take_styles(tErdGraphicObj& shape) {
  shape.GetState().SetPen(dynamic_cast<tPen*>(shape.GetStyle(tErdGraphicObj::kPenIndex)));
  shape.GetState().SetBrush(dynamic_cast<tBrush*>(shape.GetStyle(tErdGraphicObj::kBrushIndex)));
}

// One set serves all lines. The menu items call their handlers on the prototype, so it has to live
// as long as the menu does.
struct tLineMenus {
  tRef<tErdPoly> prototype;
  tRef<tPopUpMenu> menu;
  tRef<tPopUpMenu> widths;
  tRef<tPopUpMenu> sendTo;
};

tLineMenus& line_menus() {
  static tLineMenus menus;
  return menus;
}

// The sign survives: with a least of 8, -3 becomes -8, 0 becomes 8 and -20 stays -20.
int32_t signed_at_least(int32_t value, int32_t least) {
  if (std::abs(value) >= least) return value;
  return value < 0 ? -least : least;
}

}  // namespace

// ---- rectangle and oval

tErdAreaShape::tErdAreaShape(tRectShape* primitive, int32_t key, const tRect& rect, uint32_t displayFlags,
                             int32_t state)
    : tErdGraphicObj(key, {rect.x, rect.y}, displayFlags | kShapeFilled, state), primitive_(primitive) {
  // The shape's own count keeps the primitive alive when Relayout empties the picture with
  // RemoveAll and adds it again.
  primitive_->AddRef();
  // The place goes to the base class as the position, and the primitive gets the size alone: {40,
  // 30, 100, 50} gives position (40, 30) and primitive {0, 0, 100, 50}.
  primitive_->SetRect({0, 0, rect.width, rect.height});
}

tErdAreaShape::tErdAreaShape(tRectShape* primitive) : primitive_(primitive) {
  primitive_->AddRef();
}

tErdAreaShape::~tErdAreaShape() {
  primitive_->Release();
}

tRect tErdAreaShape::GetShapeRect() const {
  return primitive_->GetRect();
}

tRect tErdAreaShape::GetResizeStart() {
  const tLocation offset = GetOffset();
  return rect_moved(primitive_->GetRect(), offset.x, offset.y);
}

bool tErdAreaShape::ContainsPoint(tLocation point) {
  if (GetObjectState() == kSelected || (GetFlags() & kShapeFilled) != 0)
    return tPicture::ContainsPoint(point);
  const tLocation offset = GetOffset();
  // A square of 8 around the point gives the outline a tolerance of 4. For a shape {0, 0, 100,
  // 50}, the point (2, 25) gives {-2, 21, 8, 8}, which crosses the edge and hits; (50, 25) gives
  // {46, 21, 8, 8}, which lies inside and misses.
  const tRect square{point.x - offset.x - 4, point.y - offset.y - 4, 8, 8};
  const tRect& shape = primitive_->GetRect();
  return rect_overlaps(square, shape) && !rect_inside(square, shape);
}

void tErdAreaShape::Relayout() {
  take_styles(*this);
  RemoveAll();
  ApplyShapeFlags();
  Add(primitive_);
  grow_by_pen(*this);
  // Marks come last because they take the bounds already grown by the pen, so the handles sit
  // around a thick outline.
  if (marks_ != nullptr) {
    marks_->SetRect(GetOwnBounds());
    marks_->PlaceHandles();
  }
}

bool tErdAreaShape::EndResize(tCadView* view, tLocation point, tEvent* event) {
  if (sizingBand_ != nullptr) {
    const tRect band = sizingBand_->GetRect();
    // Just the band's size is used: the primitive stays at (0, 0), since its place on the diagram
    // comes from the offset.
    primitive_->SetRect({0, 0, band.width, band.height});
  }
  return tErdGraphicObj::EndResize(view, point, event);
}

bool tErdAreaShape::Write(tFile& file) {
  if (!tErdGraphicObj::Write(file)) return false;
  const tRect& rect = primitive_->GetRect();
  return WriteStylesAndGeometry(file, {rect.y, rect.x, rect.width, rect.height});
}

bool tErdAreaShape::Read(tFile& file) {
  if (!tErdGraphicObj::Read(file)) return false;
  int32_t values[4] = {};
  if (!ReadStylesAndGeometry(file, values)) return false;
  // The record holds y before x, hence values[1] comes first. The primitive is touched after the
  // whole record has been read, so a failed read leaves its rectangle as it was.
  primitive_->SetRect({values[1], values[0], bound_stored_extent(values[2]), bound_stored_extent(values[3])});
  return true;
}

// Flips the flag bit; the primitive's own fill follows when Relayout calls ApplyShapeFlags.
void tErdAreaShape::ToggleShapeFlag() {
  if ((GetFlags() & kShapeFilled) != 0)
    RemoveFlags(kShapeFilled);
  else
    AddFlags(kShapeFilled);
}

tPopUpMenu* tErdAreaShape::GetContextMenu() {
  tPopUpMenu* menu = tErdGraphicObj::GetContextMenu();
  // The check mark is set on each request, so that it shows the flag of this shape at that moment.
  if (menu != nullptr) menu->CheckItemAt((GetFlags() & kShapeFilled) != 0, 1);
  return menu;
}

tErdRect::tErdRect(int32_t key, const tRect& rect, uint32_t displayFlags, int32_t state)
    : tErdAreaShape(new tRectangle({0, 0, 0, 0}, true, false), key, rect, displayFlags, state) {}

tErdRect::tErdRect() : tErdAreaShape(new tRectangle({0, 0, 0, 0}, false, false)) {}

tRectangle* tErdRect::GetRectangle() const {
  // The cast holds because both constructors hand a tRectangle to the base class.
  return static_cast<tRectangle*>(primitive_);
}

void tErdRect::ApplyShapeFlags() {
  // Both properties are set from the flags on each layout, so the values given to the tRectangle
  // constructor do not last.
  GetRectangle()->SetFilled((GetFlags() & kShapeFilled) != 0);
  GetRectangle()->SetRounded((GetFlags() & kShapeRounded) != 0);
}

tErdOval::tErdOval(int32_t key, const tRect& rect, uint32_t displayFlags, int32_t state)
    : tErdAreaShape(new tEllipse({0, 0, 0, 0}, true), key, rect, displayFlags, state) {}

tErdOval::tErdOval() : tErdAreaShape(new tEllipse({0, 0, 0, 0}, false)) {}

tEllipse* tErdOval::GetEllipse() const {
  return static_cast<tEllipse*>(primitive_);
}

void tErdOval::ApplyShapeFlags() {
  GetEllipse()->SetFilled((GetFlags() & kShapeFilled) != 0);
}

// ---- line

tErdPoly::tErdPoly(int32_t key, tLocation start, tLocation end, uint32_t displayFlags, int32_t state)
    : tErdGraphicObj(key, start, displayFlags, state),
      line_(new tLine(0, 0, end.x - start.x, end.y - start.y)) {
  // The line runs from (0, 0) to the difference of the ends: start (10, 20) and end (110, 70) give
  // the end vector (100, 50).
  line_->AddRef();
}

tErdPoly::tErdPoly() : line_(new tLine(0, 0, 0, 0)) {
  line_->AddRef();
}

tErdPoly::~tErdPoly() {
  line_->Release();
  SetRubberBand(nullptr);
  if (lineMarks_ != nullptr) lineMarks_->Release();
}

tLocation tErdPoly::LengthenedEnd(tLocation end) {
  // One long direction is enough: (3, 20) stays as it is, so near-vertical lines are not bent,
  // while (3, -5) becomes (8, -8).
  if (std::abs(end.x) >= kShortestEnd || std::abs(end.y) >= kShortestEnd) return end;
  return {signed_at_least(end.x, kShortestEnd), signed_at_least(end.y, kShortestEnd)};
}

tLocation tErdPoly::GetStart() const {
  const tLocation offset = GetOffset();
  return point_moved(line_->GetFirst(), offset.x, offset.y);
}

tLocation tErdPoly::GetEnd() const {
  const tLocation offset = GetOffset();
  return point_moved(line_->GetSecond(), offset.x, offset.y);
}

// The member is switched to the new band before the old one is destroyed, so it never points at a
// dead object. The band passed in must not be the one already held.
void tErdPoly::SetRubberBand(tRubberBandLine* band) {
  tRubberBandLine* old = rubberBand_;
  rubberBand_ = band;
  if (band != nullptr) band->AddRef();
  if (old != nullptr) old->Destroy();
}

bool tErdPoly::ContainsPoint(tLocation point) {
  const tLocation offset = GetOffset();
  return line_->Intersects({point.x - offset.x - 4, point.y - offset.y - 4, 8, 8});
}

void tErdPoly::UpdateFeedback() {
  // Old marks go first in any state, so a line that is no longer selected ends up without them.
  if (lineMarks_ != nullptr) {
    lineMarks_->Release();
    lineMarks_ = nullptr;
  }
  ClearFeedback();
  if (GetObjectState() != kSelected) return;
  lineMarks_ = new tSelectLine(tSegment(line_->GetFirst(), line_->GetSecond()), true, kLineMarkSize);
  lineMarks_->AddRef();
  if (owner_ != nullptr) {
    lineMarks_->GetState().SetPen(dynamic_cast<tPen*>(owner_->GetResource(kMarksPenIndex)));
    lineMarks_->GetState().SetBrush(dynamic_cast<tBrush*>(owner_->GetResource(kMarksBrushIndex)));
  }
}

void tErdPoly::Relayout() {
  take_styles(*this);
  RemoveAll();
  Add(line_);
  grow_by_pen(*this);
  if (lineMarks_ != nullptr) {
    lineMarks_->SetLine(tSegment(line_->GetFirst(), line_->GetSecond()));
    lineMarks_->PlaceHandles();
  }
}

bool tErdPoly::OnHover(tCadView* view, tLocation point, tEvent* event) {
  tErdObj::OnHover(view, point, event);
  if (GetObjectState() == kSelected && lineMarks_ != nullptr) {
    const tLocation offset = GetOffset();
    // The handle found here is what TrackResize reads on its first step to decide which end is
    // dragged.
    activeHandle_ = lineMarks_->HandleAt({point.x - offset.x, point.y - offset.y});
  }
  return false;
}

bool tErdPoly::HitHandle(tLocation point, int32_t& cursor) {
  // A cursor code of 0 means no handle, so the result and the code always agree.
  cursor = 0;
  if (lineMarks_ == nullptr) return false;
  const tLocation offset = GetOffset();
  cursor = HandleCursorCode(lineMarks_->HandleAt({point.x - offset.x, point.y - offset.y}));
  return cursor != 0;
}

bool tErdPoly::TrackResize(tCadView* view, tLocation point) {
  if (!IsFirstStep()) {
    // Past the first step without a rubber band, the base class began this resize and has to carry
    // it on.
    if (rubberBand_ == nullptr) return tErdGraphicObj::TrackResize(view, point);
    dragged_ = point;
    SetRubberBand(nullptr);  // takes the old band off
    tRef<tRubberBandLine> band(new tRubberBandLine(anchor_, dragged_, view));
    SetRubberBand(band.Get());
    return true;
  }
  // Handles 0 to 3 are the corners of the box; other values are left to the base class.
  if (activeHandle_ < 0 || activeHandle_ > 3) return tErdGraphicObj::TrackResize(view, point);
  if (view == nullptr) return false;
  // The corners of the box of the two ends themselves: the picture's bounds are wider by the pen
  // width, and taking them would move the fixed end on every drag.
  const tLocation start = GetStart();
  const tLocation end = GetEnd();
  const int32_t left = std::min(start.x, end.x), right = std::max(start.x, end.x);
  const int32_t top = std::min(start.y, end.y), bottom = std::max(start.y, end.y);
  // Corners count from the top left: 0 top left, 1 top right, 2 bottom left, 3 bottom right. For
  // ends (10, 70) and (110, 20), handle 1 drags (110, 20) and holds (10, 70).
  const bool draggedLeft = activeHandle_ == 0 || activeHandle_ == 2;
  const bool draggedTop = activeHandle_ == 0 || activeHandle_ == 1;
  dragged_ = {draggedLeft ? left : right, draggedTop ? top : bottom};
  anchor_ = {draggedLeft ? right : left, draggedTop ? bottom : top};
  tRef<tRubberBandLine> band(new tRubberBandLine(anchor_, dragged_, view));
  SetRubberBand(band.Get());
  // Sends the following calls into the branch above, which moves the dragged end and leaves
  // anchor_ alone.
  SetFirstStep(false);
  return true;
}

bool tErdPoly::EndResize(tCadView* view, tLocation point, tEvent* event) {
  if (rubberBand_ == nullptr) {
    if (sizingBand_ != nullptr) {
      const tRect band = sizingBand_->GetRect();
      // The far end lies on the band's last pixel: a band of 101 by 51 gives the end (100, 50).
      line_->SetCoords(0, 0, band.width - 1, band.height - 1);
    }
    return tErdGraphicObj::EndResize(view, point, event);
  }
  // The fixed end becomes the line's position, so a line dragged by its first end has its ends
  // swapped afterwards. The dragged end is the one from the last TrackResize; the point passed in
  // is not used on this path.
  MoveTo(anchor_);
  const tLocation end = LengthenedEnd({dragged_.x - anchor_.x, dragged_.y - anchor_.y});
  line_->SetCoords(0, 0, end.x, end.y);
  Relayout();
  SetRubberBand(nullptr);
  activeHandle_ = kNoHandle;
  SetState(kSelected);
  return true;
}

void tErdPoly::DrawMoveFeedback(tPainter& painter) {
  if (painter.GetDrawMode() == -1 || IsFirstStep()) return;
  tRef<tPen> dotted(new tPen(RGB(255, 255, 255), PS_DOT, 0));
  // Holds the pen while the state carries the dotted one, so it can be put back at the end.
  tRef<tPen> kept(GetState().GetPen());
  GetState().SetPen(dotted.Get());
  const int previous = painter.GetRasterOp();
  // With a white pen, XOR inverts the pixels, so drawing the same line a second time restores what
  // was there.
  painter.SetRasterOp(R2_XORPEN);
  tPicture::Draw(painter);  // the line alone, at the offset
  painter.SetRasterOp(previous);
  GetState().SetPen(kept.Get());
}

tGraphic* tErdPoly::GetShownMarks() const {
  return lineMarks_;
}

bool tErdPoly::Write(tFile& file) {
  if (!tErdGraphicObj::Write(file)) return false;
  const tLocation first = line_->GetFirst();
  const tLocation second = line_->GetSecond();
  // The order is x, y for both ends, unlike the y, x of the area shapes, and Read relies on it.
  return WriteStylesAndGeometry(file, {first.x, first.y, second.x, second.y});
}

bool tErdPoly::Read(tFile& file) {
  if (!tErdGraphicObj::Read(file)) return false;
  int32_t values[4] = {};
  if (!ReadStylesAndGeometry(file, values)) return false;
  // The stored end is lengthened as a vector from the origin: (2, -3) becomes (8, -8).
  const tLocation end = LengthenedEnd({values[2], values[3]});
  line_->SetCoords(values[0], values[1], end.x, end.y);
  return true;
}

tPopUpMenu* tErdPoly::BuildContextMenu() {
  tLineMenus& menus = line_menus();
  // The menu is stored as the last step of the build, so a menu found here has its submenus and
  // prototype in place.
  if (menus.menu) return menus.menu.Get();
  if (!menus.prototype) menus.prototype.Reset(new tErdPoly);
  tErdPoly* target = menus.prototype.Get();
  menus.widths.Reset(new tPopUpMenu);
  AppendWidthItems(menus.widths.Get(), target);
  menus.sendTo.Reset(new tPopUpMenu);
  AppendSendToItems(menus.sendTo.Get(), target);
  tRef<tPopUpMenu> menu(new tPopUpMenu);
  menu->AppendItem(tResStr(IDS_SHAPE_LINE_COLOR), target, make_handler(&tErdObj::OnMenuLineColor), kPenIndex);
  menu->AppendSubMenu(menus.widths.Get(), tResStr(IDS_SHAPE_LINE_WIDTH));
  menu->AppendItem(tResStr(IDS_SHAPE_DELETE), target, make_handler(&tErdPoly::OnDelete), 0);
  menu->AppendItem(tResStr(IDS_SHAPE_USE_DEFAULTS), target, make_handler(&tErdObj::OnMenuUseDefaults), 0);
  menu->AppendSeparator();
  menu->AppendSubMenu(menus.sendTo.Get(), tResStr(IDS_SHAPE_SEND_TO));
  menus.menu = menu;
  return menus.menu.Get();
}

tPopUpMenu* tErdPoly::GetContextMenu() {
  tPopUpMenu* menu = BuildContextMenu();
  // The menu is shared, so the line it acts on and the checked width are set again each time it is
  // asked for.
  SetMenuObject(this);
  CheckLineWidthItem(line_menus().widths.Get(), kLineWidths, kWidthCount, kPenIndex);
  return menu;
}

// The menu goes before the prototype its items point to. The next BuildContextMenu makes the whole
// set again.
void tErdPoly::ReleaseMenu() {
  tLineMenus& menus = line_menus();
  menus.menu.Reset(nullptr);
  menus.widths.Reset(nullptr);
  menus.sendTo.Reset(nullptr);
  menus.prototype.Reset(nullptr);
}
