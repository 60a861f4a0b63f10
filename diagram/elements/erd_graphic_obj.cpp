/*
 * Gives the free shapes their selection marks, move and resize feedback, own pen and brush, and
 * one context menu shared by all of them. A move XORs a frame at the old place, moves the shape
 * and XORs it again; a resize starts from the handle OnHover recorded, follows the pointer with a
 * sizing band, and ends in EndResize. Own styles are counted here and mirrored in the graphic
 * state, and a style change invalidates around the new layout. Menu items target an empty
 * prototype, so a handler must look up MenuObject, which GetContextMenu sets before the menu is
 * shown.
 */
#include "diagram/elements/erd_graphic_obj.h"

#include <cstdint>
#include <string>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "foundation/collect.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "graphics/cad_view.h"
#include "graphics/reading_state.h"
#include "graphics/rect_ops.h"
#include "graphics/rubber_band.h"
#include "graphics/select_marks.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/handler.h"
#include "gui/main_view.h"
#include "gui/menu.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

// A width item's value is an index into this table, while its place in the menu is that index plus
// one.
const int32_t tErdGraphicObj::kLineWidths[tErdGraphicObj::kWidthCount] = {1, 2, 3, 4};

namespace {

// One set for all shapes: SharedMenu fills it on first use and ReleaseMenu empties it. The two
// sub-menus are kept apart from the main menu so that width checks can reach their items directly.
struct tShapeMenus {
  tRef<tErdGraphicObj> prototype;
  tRef<tPopUpMenu> menu;
  tRef<tPopUpMenu> widths;
  tRef<tPopUpMenu> sendTo;
};

tShapeMenus& shape_menus() {
  static tShapeMenus menus;
  return menus;
}

// Made when a menu first needs a target. It has no place on a diagram, so the menu handlers must
// not act on their own object.
tErdGraphicObj* prototype() {
  tShapeMenus& menus = shape_menus();
  if (!menus.prototype) menus.prototype.Reset(new tErdGraphicObj);
  return menus.prototype.Get();
}

}  // namespace

tErdGraphicObj::tErdGraphicObj(int32_t key, tLocation position, uint32_t displayFlags, int32_t state)
    : tErdObj(key, position, displayFlags, state) {}

tErdGraphicObj::tErdGraphicObj() = default;

tErdGraphicObj::~tErdGraphicObj() {
  ReleaseOwnStyles();
  if (marks_ != nullptr) marks_->Release();
  SetSizingBand(nullptr);
}

void tErdGraphicObj::ReleaseOwnStyles() {
  if (ownPen_ != nullptr) ownPen_->Release();
  if (ownBrush_ != nullptr) ownBrush_->Release();
  ownPen_ = nullptr;
  ownBrush_ = nullptr;
}

// The new band is counted before the old one is destroyed. Passing null just ends the current
// band.
void tErdGraphicObj::SetSizingBand(tSizingRect* band) {
  tSizingRect* old = sizingBand_;
  sizingBand_ = band;
  if (band != nullptr) band->AddRef();
  if (old != nullptr) old->Destroy();
}

// Setting the first-step flag makes the next drag start afresh: a move then skips erasing a frame
// that was never drawn, and a resize builds a new band.
void tErdGraphicObj::ClearFeedback() {
  if (marks_ != nullptr) {
    marks_->Release();
    marks_ = nullptr;
  }
  SetSizingBand(nullptr);
  if (GetObjectState() == kMoving || GetObjectState() == kSizing) SetFirstStep(true);
}

void tErdGraphicObj::UpdateFeedback() {
  ClearFeedback();
  if (GetObjectState() != kSelected) return;
  // The marks are laid out in the shape's own coordinates. Hit tests therefore subtract the
  // shape's offset from the point, and GetMarksBounds adds it back for the diagram.
  marks_ = new tSelectRect(GetOwnBounds(), true, kMarkSize);
  marks_->AddRef();
  if (owner_ != nullptr) {
    marks_->GetState().SetPen(dynamic_cast<tPen*>(owner_->GetResource(kMarksPenIndex)));
    marks_->GetState().SetBrush(dynamic_cast<tBrush*>(owner_->GetResource(kMarksBrushIndex)));
  }
}

bool tErdGraphicObj::OnDrag(tCadView* view, tLocation position, tEvent* event) {
  if (GetObjectState() == kSizing) {
    TrackResize(view, position);
    return true;
  }
  if (GetObjectState() != kMoving || view == nullptr) return true;
  // Keeps the shape alive through the scrolling and updating below.
  tRef<tErdGraphicObj> held(this);
  tPainter* painter = view->GetDiagramPainter();
  // On the first step no frame is on the screen yet. On later steps this draw repeats the XOR at
  // the old position and so erases the frame; it must come before MoveTo. The flag must be cleared
  // before the draw further down, because DrawMoveFeedback draws nothing while it is set.
  if (IsFirstStep())
    SetFirstStep(false);
  else if (painter != nullptr)
    DrawMoveFeedback(*painter);
  // After a scroll the painter is given back before the view updates and then fetched again, and
  // the position is taken from the shape instead of the one passed in.
  if (AutoScroll(view, position, event)) {
    view->ReleaseDiagramPainter(painter);
    view->Update();
    painter = view->GetDiagramPainter();
    position = GetPosition();
  }
  MoveTo(position);
  if (painter != nullptr) {
    DrawMoveFeedback(*painter);
    view->ReleaseDiagramPainter(painter);
  }
  return true;
}

bool tErdGraphicObj::OnHover(tCadView* view, tLocation point, tEvent* event) {
  tErdObj::OnHover(view, point, event);
  if (GetObjectState() == kSelected && marks_ != nullptr) {
    const tLocation offset = GetOffset();
    // TrackResize hands this handle to the sizing band, so the handle last hovered decides how the
    // resize works.
    activeHandle_ = marks_->HandleAt({point.x - offset.x, point.y - offset.y});
  }
  return false;
}

bool tErdGraphicObj::OnRelease(tCadView* view, tLocation position, tEvent* event) {
  if (GetObjectState() == kSizing) EndResize(view, position, event);
  return true;
}

bool tErdGraphicObj::HitHandle(tLocation point, int32_t& cursor) {
  cursor = 0;
  if (marks_ == nullptr) return false;
  const tLocation offset = GetOffset();
  cursor = HandleCursorCode(marks_->HandleAt({point.x - offset.x, point.y - offset.y}));
  return cursor != 0;
}

// The first step only creates the band, from the shape's box and the active handle; later steps
// stretch it to the point. Without a view the first step fails and the flag stays set, so a later
// call can still start the resize.
bool tErdGraphicObj::TrackResize(tCadView* view, tLocation point) {
  if (!IsFirstStep()) {
    if (sizingBand_ != nullptr) sizingBand_->Resize(point);
    return true;
  }
  if (view == nullptr) return false;
  tRef<tSizingRect> band(new tSizingRect(view, GetResizeStart(), activeHandle_));
  // A size counts as a limit when a side is negative or both sides are nonzero: {40, 20} limits,
  // {0, 50} does not and is passed on as {0, 0}. The product is taken in 64 bits because 65536 x
  // 65536 would wrap to zero in 32.
  const auto limited = [](tArea size) {
    return size.width < 0 || size.height < 0 || int64_t{size.width} * size.height != 0;
  };
  const tArea none{0, 0};
  const tArea least = limited(minSize_) ? minSize_ : none;
  const tArea most = limited(maxSize_) ? maxSize_ : none;
  band->SetLimits(least.width, least.height, most.width, most.height);
  SetSizingBand(band.Get());
  SetFirstStep(false);
  return true;
}

bool tErdGraphicObj::EndResize(tCadView*, tLocation, tEvent*) {
  if (sizingBand_ != nullptr) {
    // Only the band's corner is applied here; its width and height are left to Relayout overrides.
    // The band must therefore still exist when Relayout runs, and is dropped just after.
    const tRect band = sizingBand_->GetRect();
    MoveTo({band.x, band.y});
  }
  Relayout();
  SetSizingBand(nullptr);
  activeHandle_ = kNoHandle;
  SetState(kSelected);
  return true;
}

void tErdGraphicObj::DrawObject(tPainter& painter, const tRect* clip) {
  if (GetObjectState() == kHidden) return;
  if (clip != nullptr)
    DrawChildrenClipped(painter, *clip);
  else
    tPicture::Draw(painter);
}

void tErdGraphicObj::DrawMoveFeedback(tPainter& painter) {
  if (painter.GetDrawMode() == -1 || IsFirstStep()) return;
  // White under R2_XORPEN inverts the pixels, so drawing the same box twice restores them. Width 0
  // gives a one-pixel pen, as GDI draws dotted styles only at that width.
  tRef<tPen> dotted(new tPen(RGB(255, 255, 255), PS_DOT, 0));
  // Holds the state's pen while the dotted one replaces it, so that it can be put back afterwards.
  tRef<tPen> kept(GetState().GetPen());
  GetState().SetPen(dotted.Get());
  const int previous = painter.GetRasterOp();
  painter.SetRasterOp(R2_XORPEN);
  DrawBox(painter, false);
  painter.SetRasterOp(previous);
  GetState().SetPen(kept.Get());
}

tGraphic* tErdGraphicObj::GetShownMarks() const {
  return marks_;
}

void tErdGraphicObj::DrawMarks(tPainter& painter, const tRect&) {
  tGraphic* marks = GetShownMarks();
  if (marks == nullptr || painter.GetDrawMode() == -1) return;
  DrawChild(marks, painter, nullptr);
}

void tErdGraphicObj::InvalidateMarks(tCadBase& document) {
  if (GetShownMarks() == nullptr) return;
  tRect bounds;
  GetMarksBounds(bounds);
  document.InvalidateArea(bounds);
}

void tErdGraphicObj::GetMarksBounds(tRect& bounds) {
  tGraphic* marks = GetShownMarks();
  if (marks == nullptr) {
    // Without marks the caller still gets a valid rectangle of one by one. InvalidateMarks tests
    // for marks first, so it does not invalidate this one.
    bounds = {0, 0, 1, 1};
    return;
  }
  marks->GetBounds(bounds);
  const tLocation offset = GetOffset();
  bounds = rect_moved(bounds, offset.x, offset.y);
}

bool tErdGraphicObj::IsOwnStyleIndex(int32_t index) const {
  int32_t first = 0;
  int32_t second = 0;
  GetOwnStyleIndexes(first, second);
  return index == first || index == second;
}

bool tErdGraphicObj::OnResourceChanged(int32_t index) {
  // A changed default matters only where the shape uses it: an index with an own style, or one
  // that is not the shape's, is refused without a new layout.
  if (!IsOwnStyleIndex(index) || GetOwnStyle(index) != nullptr) return false;
  Relayout();
  return true;
}

tClassX* tErdGraphicObj::GetOwnStyle(int32_t index) {
  if (index == kPenIndex) return ownPen_;
  if (index == kBrushIndex) return ownBrush_;
  return nullptr;
}

void tErdGraphicObj::SetOwnPen(tPen* pen) {
  // Counting the new pen before releasing the old one keeps it alive when both are the same
  // object. Null clears the own pen and the state's pen together.
  if (pen != nullptr) pen->AddRef();
  if (ownPen_ != nullptr) ownPen_->Release();
  ownPen_ = pen;
  GetState().SetPen(pen);
}

void tErdGraphicObj::SetOwnBrush(tBrush* brush) {
  if (brush != nullptr) brush->AddRef();
  if (ownBrush_ != nullptr) ownBrush_->Release();
  ownBrush_ = brush;
  GetState().SetBrush(brush);
}

// Invalidates before and after the layout because a new line width can change the area the shape
// covers; one call alone could leave old pixels or miss new ones.
void tErdGraphicObj::RefreshAfterStyleChange(bool redraw) {
  if (owner_ != nullptr) owner_->InvalidateObject(this);
  Relayout();
  if (owner_ == nullptr) return;
  owner_->InvalidateObject(this);
  owner_->SetModified(true);
  if (redraw) owner_->Refresh(true);
}

// A null style, or one of the wrong class for the index, clears the own style, since the cast
// yields null. The result is still true, so SetStyle refreshes the shape.
bool tErdGraphicObj::TakeOwnStyle(int32_t index, tClassX* style) {
  if (index == kPenIndex)
    SetOwnPen(dynamic_cast<tPen*>(style));
  else if (index == kBrushIndex)
    SetOwnBrush(dynamic_cast<tBrush*>(style));
  else
    return false;
  return true;
}

// Sorts the style by its class, not by an index, and does not make it an own style. Null matches
// no branch and leaves the state as it was.
void tErdGraphicObj::PutInState(tClassX* style) {
  if (auto* pen = dynamic_cast<tPen*>(style))
    GetState().SetPen(pen);
  else if (auto* brush = dynamic_cast<tBrush*>(style))
    GetState().SetBrush(brush);
  else if (auto* font = dynamic_cast<tFont*>(style))
    GetState().SetFont(font);
}

void tErdGraphicObj::SetStyle(int32_t index, tClassX* style, bool redraw) {
  if (TakeOwnStyle(index, style)) RefreshAfterStyleChange(redraw);
}

void tErdGraphicObj::LoadStyles() {
  int32_t indexes[2] = {};
  GetOwnStyleIndexes(indexes[0], indexes[1]);
  // A standard style taken here becomes an own one, so OnResourceChanged no longer reacts to later
  // changes of that default.
  for (const int32_t index : indexes) {
    if (GetOwnStyle(index) == nullptr) {
      if (tClassX* standard = GetStyle(index)) SetStyle(index, standard, false);
    }
  }
}

void tErdGraphicObj::ReleaseStyles() {
  ReleaseOwnStyles();
}

void tErdGraphicObj::UseDefaultStyles(tClassX*, int32_t) {
  // Dropping the own styles first makes GetOwnStyle return null, which lets OnResourceChanged
  // follow the defaults again. The state is then given those styles without owning them.
  ReleaseStyles();
  int32_t first = 0;
  int32_t second = 0;
  GetOwnStyleIndexes(first, second);
  PutInState(GetStyle(first));
  PutInState(GetStyle(second));
  if (owner_ != nullptr) owner_->InvalidateObject(this);
  Relayout();
  if (owner_ != nullptr) owner_->InvalidateObject(this);
}

bool tErdGraphicObj::WriteStylesAndGeometry(tFile& file, const int32_t (&values)[4]) {
  write_pen(file, ownPen_);
  write_brush(file, ownBrush_);
  bool written = file.LastError() == 0;
  // WriteLong stands before the && so that all four values are attempted even after a failure; one
  // failure still makes the result false. The pen and brush writers return no result here, hence
  // the LastError test above.
  for (const int32_t value : values) written = file.WriteLong(value) && written;
  return written;
}

bool tErdGraphicObj::ReadStylesAndGeometry(tFile& file, int32_t (&values)[4]) {
  // Pen and brush stay in local references until all four values are read, so a failed read leaves
  // the shape's own styles untouched, though some values may already be overwritten.
  tRef<tPen> pen(read_pen(file));
  tRef<tBrush> brush(read_brush(file));
  for (int32_t& value : values) {
    if (display_old_format()) {
      int16_t narrow = 0;
      if (!file.ReadShort(narrow)) return false;
      value = narrow;
    } else if (!file.ReadLong(value)) {
      return false;
    }
    value = bound_stored_coordinate(value);
  }
  SetOwnPen(pen.Get());
  SetOwnBrush(brush.Get());
  return true;
}

void tErdGraphicObj::AppendWidthItems(tPopUpMenu* widths, tClassX* target) {
  for (int32_t position = 0; position < kWidthCount; ++position) {
    // Position 2 gives the text "&3" and the value 2, which OnLineWidth turns back into
    // kLineWidths[2], a width of 3.
    const std::string text = "&" + std::to_string(kLineWidths[position]);
    widths->AppendItem(tString(text.c_str()), target, make_handler(&tErdGraphicObj::OnLineWidth), position);
  }
}

void tErdGraphicObj::AppendSendToItems(tPopUpMenu* sendTo, tClassX* target) {
  sendTo->AppendItem(tResStr(IDS_SHAPE_TOP), target, make_handler(&tErdObj::OnMenuSendToTop), 0);
  sendTo->AppendItem(tResStr(IDS_SHAPE_BOTTOM), target, make_handler(&tErdObj::OnMenuSendToBottom), 0);
}

tPopUpMenu* tErdGraphicObj::SharedMenu() {
  tShapeMenus& menus = shape_menus();
  if (menus.menu) return menus.menu.Get();
  tErdGraphicObj* target = prototype();
  menus.widths.Reset(new tPopUpMenu);
  AppendWidthItems(menus.widths.Get(), target);
  menus.sendTo.Reset(new tPopUpMenu);
  AppendSendToItems(menus.sendTo.Get(), target);
  tRef<tPopUpMenu> menu(new tPopUpMenu);
  // Must stay the first item, because OnFill sets its check mark by position 1.
  menu->AppendItem(tResStr(IDS_SHAPE_FILL), target, make_handler(&tErdGraphicObj::OnFill), 0);
  menu->AppendItem(tResStr(IDS_SHAPE_FILL_COLOR), target, make_handler(&tErdObj::OnMenuFillColor),
                   kBrushIndex);
  menu->AppendItem(tResStr(IDS_SHAPE_LINE_COLOR), target, make_handler(&tErdObj::OnMenuLineColor), kPenIndex);
  menu->AppendItem(tResStr(IDS_SHAPE_DELETE), target, make_handler(&tErdGraphicObj::OnDelete), 0);
  menu->AppendSubMenu(menus.widths.Get(), tResStr(IDS_SHAPE_LINE_WIDTH));
  menu->AppendItem(tResStr(IDS_SHAPE_USE_DEFAULTS), target, make_handler(&tErdObj::OnMenuUseDefaults), 0);
  menu->AppendSeparator();
  menu->AppendSubMenu(menus.sendTo.Get(), tResStr(IDS_SHAPE_SEND_TO));
  menu->AppendSeparator();
  menu->AppendItem(tResStr(IDS_SHAPE_ALIGN), target, make_handler(&tErdObj::OnMenuAlign), 0);
  menus.menu = menu;
  return menus.menu.Get();
}

tPopUpMenu* tErdGraphicObj::WidthMenu() {
  // Called for its side effect: the width sub-menu exists only once the shared menu has been
  // built.
  SharedMenu();
  return shape_menus().widths.Get();
}

tPopUpMenu* tErdGraphicObj::BuildContextMenu() {
  return SharedMenu();
}

tPopUpMenu* tErdGraphicObj::GetContextMenu() {
  tPopUpMenu* menu = BuildContextMenu();
  // The menu is shared, so its target object and the checked width must be set anew at each
  // opening.
  SetMenuObject(this);
  CheckLineWidthItem(WidthMenu(), kLineWidths, kWidthCount, kPenIndex);
  return menu;
}

void tErdGraphicObj::ReleaseMenu() {
  tShapeMenus& menus = shape_menus();
  // The menus go before the prototype their items point to. A later SharedMenu call builds
  // everything again.
  menus.menu.Reset(nullptr);
  menus.widths.Reset(nullptr);
  menus.sendTo.Reset(nullptr);
  menus.prototype.Reset(nullptr);
}

bool tErdGraphicObj::OnFill(tClassX*, int32_t) {
  auto* shape = dynamic_cast<tErdGraphicObj*>(MenuObject());
  if (shape == nullptr) return false;
  // Held because the calls below run on the owner and could otherwise drop the last reference.
  tRef<tErdGraphicObj> held(shape);
  shape->ToggleShapeFlag();
  if (tPopUpMenu* menu = SharedMenu()) menu->CheckItemAt((shape->GetFlags() & 2) != 0, 1);
  tErdCad* owner = shape->GetOwner();
  if (owner != nullptr) owner->InvalidateObject(shape);
  shape->Relayout();
  if (owner == nullptr) return true;
  owner->InvalidateObject(shape);
  owner->SetModified(true);
  owner->Refresh(true);
  return true;
}

bool tErdGraphicObj::OnLineWidth(tClassX* sender, int32_t value) {
  if (value < 0 || value >= kWidthCount || MenuObject() == nullptr) return false;
  // The width sub-menu the item was chosen in (the shapes' or the line's).
  auto* widths = dynamic_cast<tPopUpMenu*>(sender);
  if (widths == nullptr) widths = WidthMenu();
  UncheckMenuItems(widths, kWidthCount);
  MenuObject()->SetLineWidthForSelection(kPenIndex, kLineWidths[value]);
  // Menu positions count from 1: value 2 sets width 3 and checks item 3. All items are unchecked
  // first so that one check remains.
  if (widths != nullptr) widths->CheckItemAt(true, static_cast<uint16_t>(value + 1));
  return true;
}

bool tErdGraphicObj::OnDelete(tClassX*, int32_t) {
  tErdObj* shape = MenuObject();
  if (shape == nullptr || shape->GetOwner() == nullptr) return false;
  // Keeps the shape valid while the diagram removes it.
  tRef<tErdObj> held(shape);
  tRef<tCollect> selection(shape->GetOwner()->GetMultipleSelection());
  if (selection->Count() > 0 && selection->IndexOf(shape) > 0) {
    if (main_view() != nullptr) main_view()->DeleteSelection();
    return true;
  }
  bool ask = true;
  bool cancelled = false;
  if (tErd* diagram = shape->GetOwner()->AsErd()) diagram->DeleteObject(shape, false, ask, cancelled);
  return true;
}
