/*
 * Gives diagram boxes their common styles, layout helpers, sizing and drawing, with the style
 * index ranges taken from kind_. A layout adds children tagged with role bits, and the fitting
 * code later finds them by role, measures the text with a painter and stretches the frames around
 * it. FinishLayout closes FitAutomatic by setting the bounds and the offset that puts them at
 * position_. The size is the user's while the fixed-size flag and a stored size are both present.
 * Changes of size or font lay the box out first and route its lines afterwards, since the lines
 * depend on the new bounds.
 */
#include "diagram/elements/erd_sized_box.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/style_record.h"
#include "foundation/file.h"
#include "graphics/cad_view.h"
#include "graphics/dotted_frame.h"
#include "graphics/label.h"
#include "graphics/polyline.h"
#include "graphics/rect_ops.h"
#include "graphics/rectangle.h"
#include "graphics/rubber_band.h"
#include "graphics/select_marks.h"
#include "graphics/shadow.h"
#include "graphics/text.h"
#include "graphics/vert_colors.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/painter.h"
#include "gui/pen.h"

namespace {

// Indexes start at 1, as in the loops of this code, and the slot must hold a tGraphic since the
// cast is unchecked.
tGraphic* child_at(pGraphic_tCollect* children, int32_t index) {
  return static_cast<tGraphic*>(*children->Slot(index));
}

// The canvas of the diagram's first window, null without one.
tCadView* canvas_of(tErdCad* owner) {
  tErdView* window = owner != nullptr ? owner->GetView() : nullptr;
  return window != nullptr ? window->GetCanvas() : nullptr;
}

}  // namespace

// The order follows byte values and no locale, so "Zoo" comes before "apple".
void sort_bytewise(std::vector<tString>& texts) {
  std::sort(texts.begin(), texts.end(),
            [](const tString& a, const tString& b) { return std::strcmp(a.Str(), b.Str()) < 0; });
}

tErdSizedBox::tErdSizedBox(int32_t key, tLocation position, uint32_t displayFlags, int32_t state,
                           const tSizedBoxKind& kind)
    : tErdVertex(key, position, displayFlags, state), kind_(kind) {}

tErdSizedBox::tErdSizedBox(const tSizedBoxKind& kind) : kind_(kind) {}

tErdSizedBox::~tErdSizedBox() {
  hold_style(ownBrush_, nullptr);
  // Iterating by reference lets hold_style clear the slot itself and not a copy of the pointer.
  for (tClassX*& pen : pens_) hold_style(pen, nullptr);
  for (tClassX*& font : fonts_) hold_style(font, nullptr);
}

// ---- Kept styles ----

tClassX* tErdSizedBox::GetKeptStyle(int32_t index) const {
  // Style indexes map to slots by their distance from the first one: with firstPen 5 and penCount
  // 3, index 7 gives pens_[2] and index 8 falls through to the next test. Null means either an
  // empty slot or an index outside the kind's ranges.
  if (index >= kind_.firstPen && index < kind_.firstPen + kind_.penCount)
    return pens_[index - kind_.firstPen];
  if (index == kind_.fillIndex) return ownBrush_;
  if (index >= kind_.firstFont && index < kind_.firstFont + kind_.fontCount)
    return fonts_[index - kind_.firstFont];
  return nullptr;
}

// An index outside the ranges changes nothing and does not mark the diagram as modified. Fonts
// pass true to AfterStyleChange because new text extents can change the size of the box.
void tErdSizedBox::SetStyle(int32_t index, tClassX* style, bool redraw) {
  if (index >= kind_.firstPen && index < kind_.firstPen + kind_.penCount) {
    hold_style(pens_[index - kind_.firstPen], style);
    AfterStyleChange(false, redraw);
  } else if (index == kind_.fillIndex) {
    hold_style(ownBrush_, style);
    AfterStyleChange(false, redraw);
  } else if (index >= kind_.firstFont && index < kind_.firstFont + kind_.fontCount) {
    hold_style(fonts_[index - kind_.firstFont], style);
    AfterStyleChange(true, redraw);
  }
}

void tErdSizedBox::LoadStyles() {
  // The box copies what it stores; only the fill counts as its own for drawing.
  for (int32_t slot = 0; slot < kind_.penCount; ++slot)
    if (pens_[slot] == nullptr) hold_style(pens_[slot], GetStyle(kind_.firstPen + slot));
  // Filled slots are left alone, here and in both loops, so styles set on the box itself win over
  // those that GetStyle supplies.
  if (ownBrush_ == nullptr) hold_style(ownBrush_, GetStyle(kind_.fillIndex));
  for (int32_t slot = 0; slot < kind_.fontCount; ++slot)
    if (fonts_[slot] == nullptr) hold_style(fonts_[slot], GetStyle(kind_.firstFont + slot));
}

void tErdSizedBox::ReleaseStyles() {
  for (tClassX*& pen : pens_) hold_style(pen, nullptr);
  for (tClassX*& font : fonts_) hold_style(font, nullptr);
  hold_style(ownBrush_, nullptr);
}

// Writes penCount entries in slot order, empty slots included, and stops at the first failure.
// ReadKeptPens reads the same number, so a different count would shift the rest of the record.
bool tErdSizedBox::WriteKeptPens(tFile& file) const {
  for (int32_t slot = 0; slot < kind_.penCount; ++slot)
    if (!write_optional_style(file, pens_[slot])) return false;
  return true;
}

bool tErdSizedBox::WriteKeptFonts(tFile& file) const {
  for (int32_t slot = 0; slot < kind_.fontCount; ++slot)
    if (!write_optional_style(file, fonts_[slot])) return false;
  return true;
}

bool tErdSizedBox::ReadKeptPens(tFile& file) {
  for (int32_t slot = 0; slot < kind_.penCount; ++slot)
    if (!read_style_into(file, StyleKind::kPen, pens_[slot])) return false;
  return true;
}

// Mirrors WriteKeptFonts. On a failure the slots already read keep their new fonts.
bool tErdSizedBox::ReadKeptFonts(tFile& file) {
  for (int32_t slot = 0; slot < kind_.fontCount; ++slot)
    if (!read_style_into(file, StyleKind::kFont, fonts_[slot])) return false;
  return true;
}

tBrush* tErdSizedBox::GetOwnBrush() const {
  return dynamic_cast<tBrush*>(ownBrush_);
}

// ---- Helpers of the layouts ----

bool tErdSizedBox::SizeIsSet(tArea size) {
  // The product is taken in 64 bits because 70000 by 70000 would overflow 32. A size of {0, 5} is
  // not set, while a negative extent counts as set even beside a zero.
  return int64_t{size.width} * size.height != 0 || size.width < 0 || size.height < 0;
}

bool tErdSizedBox::UsesUserSize() const {
  // The flag alone is not enough: a box with the flag but no stored size is still sized
  // automatically.
  return SizeIsSet(storedSize_) && (GetFlags() & kFixedSizeFlag) != 0;
}

tErd* tErdSizedBox::Diagram() const {
  return owner_ != nullptr ? owner_->AsErd() : nullptr;
}

tTmpStr tErdSizedBox::Shown(const tStr& text) {
  tErd* diagram = Diagram();
  // The capitals go into a copy for display; the text passed in keeps its spelling.
  if (diagram != nullptr && diagram->GetCapitalize()) return tString(text.Str()).Capitalized();
  return tTmpStr(text.Str());
}

tFont* tErdSizedBox::FontAt(int32_t index) {
  return dynamic_cast<tFont*>(GetStyle(index));
}

tPen* tErdSizedBox::PenAt(int32_t index) {
  return dynamic_cast<tPen*>(GetStyle(index));
}

// Measures in the painter's current font when a painter comes without a font. With no painter the
// font measures by itself, and with neither the size is empty.
tArea tErdSizedBox::MeasureText(const tStr& text, tFont* font, tPainter* painter) {
  if (painter != nullptr) {
    tGState saved(painter->GetState());
    if (font != nullptr) painter->SetFont(font);
    const tArea size = painter->GetTextSize(text);
    // The caller's font is put back, so measuring leaves no trace in later drawing.
    painter->SetFont(saved.GetFont());
    return size;
  }
  return font != nullptr ? font->GetTextExtent(text) : tArea{};
}

// Looks for the colour scheme of the fill in three steps: by colour, by key, then the kind's
// fallback. It also brings the box's own brush into line with the scheme that was found.
void tErdSizedBox::ChooseScheme() {
  auto* fill = dynamic_cast<tBrush*>(GetStyle(kind_.fillIndex));
  const COLORREF colour = fill != nullptr ? fill->GetColor() : static_cast<COLORREF>(-1);
  tMainView* view = main_view();
  // Cleared before the view is tested, so that without a main view the Scheme functions use their
  // fixed colours and not an old scheme.
  scheme_ = nullptr;
  if (view == nullptr) return;
  scheme_ = view->FindVertColors(colour);
  if (scheme_ == nullptr) scheme_ = view->FindVertColorsByKey(colour);
  if (scheme_ == nullptr) {
    scheme_ = view->GetVertColors(kind_.fallbackScheme);
    // A colour that matches no scheme is dropped from the box. The own brush is then null, which
    // skips the replacement below.
    hold_style(ownBrush_, nullptr);
  }
  tBrush* own = GetOwnBrush();
  if (scheme_ != nullptr && own != nullptr && own->GetColor() != scheme_->GetBaseColor()) {
    // A new brush is made because the held one may be shared: LoadStyles takes it from GetStyle,
    // and recolouring it would reach its other holders.
    tRef<tBrush> key(new tBrush(scheme_->GetBaseColor(), 0));
    hold_style(ownBrush_, key.Get());
  }
}

// This and the four functions after it fall back to fixed colours without a scheme: black text, a
// white panel and light, and two greys.
COLORREF tErdSizedBox::SchemeText() const {
  return scheme_ != nullptr ? scheme_->GetOutlineColor() : 0x000000;
}
COLORREF tErdSizedBox::SchemePanel() const {
  return scheme_ != nullptr ? scheme_->GetBodyColor() : 0xFFFFFF;
}
COLORREF tErdSizedBox::SchemeKey() const {
  return scheme_ != nullptr ? scheme_->GetBaseColor() : 0xC0C0C0;
}
COLORREF tErdSizedBox::SchemeLight() const {
  return scheme_ != nullptr ? scheme_->GetLightColor() : 0xFFFFFF;
}
COLORREF tErdSizedBox::SchemeMiddle() const {
  return scheme_ != nullptr ? scheme_->GetMiddleColor() : 0xE0E0E0;
}

tGraphic* tErdSizedBox::AddLabel(const tStr& text, tLocation point, uint32_t alignment, int32_t widthLimit,
                                 tFont* font, tPen* pen) {
  // The label holds the text as shown, so with capitals switched on it differs from the text
  // passed in.
  auto* label = new tLabel(Shown(text), point, tGState(pen, GetState().GetBrush(), font, nullptr), alignment,
                           false, widthLimit);
  Add(label);
  return label;
}

void tErdSizedBox::AddBand(const tRect& rect, bool body, bool toBack) {
  auto* band = body ? new tRectangle(rect, SchemeMiddle(), SchemeKey(), false)
                    : new tRectangle(rect, SchemeLight(), SchemeMiddle(), false);
  // The role is how FitAutomatic finds the band again to stretch it; it is added to the flags the
  // rectangle already has.
  band->flags |= body ? kBodyBandRole : kTitleBandRole;
  if (toBack)
    InsertFirst(band);
  else
    Add(band);
}

// Returns the rectangle without adding it to the picture, so placing it among the children is up
// to the caller.
tGraphic* tErdSizedBox::FilledRect(const tRect& rect, COLORREF fill, COLORREF penColour, uint32_t role) {
  tRef<tPen> pen(new tPen(penColour, PS_SOLID, 0));
  tRef<tBrush> brush(new tBrush(fill, 0));
  auto* shape = new tRectangle(rect, tGState(pen.Get(), brush.Get(), nullptr, nullptr), true, false);
  shape->flags |= role;
  return shape;
}

void tErdSizedBox::AddShadow(bool toBack) {
  tErd* diagram = Diagram();
  if (diagram == nullptr || !diagram->GetShadow()) return;
  // The shadow is measured from the children present now, so it has to be added after those it
  // should cover. Bounds {0, 0, 100, 60} give the points (3, 63), (103, 63) and (103, 3), an L
  // moved 3 to the right and down.
  const tRect r = ChildBounds();
  const tLocation points[3] = {
      {r.x + 3, r.y + r.height + 3}, {r.x + r.width + 3, r.y + r.height + 3}, {r.x + r.width + 3, r.y + 3}};
  auto* shadow = new tShadow(points, 4, 0xA0A0A0, 0xFAF0F0, tShadow::kSameColour, tShadow::kSameColour, 0);
  shadow->flags |= kShadowRole;
  if (toBack)
    InsertFirst(shadow);
  else
    Add(shadow);
}

void tErdSizedBox::AddOverflowMark(const tRect& rect) {
  if (rect.height < 10) return;
  const int32_t x = rect.x + rect.width - 3;
  const int32_t y = rect.y + rect.height - 3;
  // A triangle in the lower right corner whose last point repeats the first to close it. For {0,
  // 0, 100, 40} the corner is (97, 37) and the legs reach (89, 37) and (97, 29).
  const tLocation points[4] = {{x, y}, {x - 8, y}, {x, y - 8}, {x, y}};
  tRef<tPen> pen(new tPen(SchemeKey(), PS_SOLID, 0));
  tRef<tBrush> brush(new tBrush(SchemeKey(), 0));
  auto* mark = new tPolyline(points, 4, tGState(pen.Get(), brush.Get(), nullptr, nullptr));
  mark->SetPoints(points, 4, true);
  mark->flags |= kOverflowRole;
  Add(mark);
}

tRect tErdSizedBox::ChildBounds() const {
  tRect bounds{0, 0, 1, 1};
  bool first = true;
  pGraphic_tCollect* children = GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    const tRect box = child_at(children, index)->GetBox();
    // The first box replaces the starting value; a union with it would pull in the origin. A lone
    // child {20, 20, 50, 30} gives exactly that box, and {0, 0, 1, 1} remains for a box without
    // children.
    bounds = first ? box : rect_union(bounds, box);
    first = false;
  }
  return bounds;
}

tGraphic* tErdSizedBox::FirstWithRole(uint32_t role) const {
  pGraphic_tCollect* children = GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    tGraphic* child = child_at(children, index);
    // One shared bit is enough, so a combined mask finds the first child with any of its roles.
    if ((child->flags & role) != 0) return child;
  }
  return nullptr;
}

void tErdSizedBox::FinishLayout(const tRect& bounds) {
  SetOwnBounds(bounds);
  frame_ = bounds;
  if (marks_ != nullptr) {
    marks_->SetRect(bounds);
    marks_->PlaceHandles();
  }
  GetState().SetBrush(dynamic_cast<tBrush*>(GetStyle(kind_.fillIndex)));
  // The offset moves the top left of the bounds onto position_: position (200, 100) with bounds
  // starting at (-4, -2) gives (204, 102).
  SetOffset(position_.x - bounds.x, position_.y - bounds.y);
}

void tErdSizedBox::FitToWindow() {
  tCadView* canvas = canvas_of(owner_);
  tPainter* painter = canvas != nullptr ? canvas->GetDiagramPainter() : nullptr;
  if (painter == nullptr) return;
  BuildPicture(*painter);
  // The painter is borrowed from the canvas and has to be given back after use, as in
  // MeasureNameOnWindow.
  canvas->ReleaseDiagramPainter(painter);
}

tArea tErdSizedBox::MeasureNameOnWindow() {
  tCadView* canvas = canvas_of(owner_);
  tPainter* painter = canvas != nullptr ? canvas->GetDiagramPainter() : nullptr;
  const tArea size = MeasureName(painter);
  if (painter != nullptr) canvas->ReleaseDiagramPainter(painter);
  return size;
}

void tErdSizedBox::RecalcBounds() {
  // Without a window there is no painter to measure text with, so the bounds come from the
  // children as they stand.
  if (canvas_of(owner_) == nullptr) {
    tPicture::RecalcBounds();
    return;
  }
  FitToWindow();
}

// A label's Init sets its own flags: the role is put back.
void tErdSizedBox::MoveName(tLabel& name, int32_t x, tPainter& painter) {
  const uint32_t role = name.flags;
  name.Init(name.GetText(), {x, name.GetPoint().y}, tLabel::kLeft, false, name.GetWidthLimit());
  name.flags = role;
  // Init sets the label up afresh, so it is measured again before its size is used.
  name.MeasureWith(painter);
}

void tErdSizedBox::FitFixed(tPainter& painter, int32_t nameSlack) {
  minSize_ = MeasureName(&painter);
  // Lays the box out again when the name needs more width than the bounds have, or when the stored
  // width is below the user's.
  if (GetOwnBounds().width < minSize_.width || storedSize_.width < userSize_.width) Layout(false);
  // Looked up after Layout, so that a label made there is the one that gets centred.
  auto* name = dynamic_cast<tLabel*>(FirstWithRole(kNameRole));
  if (name == nullptr) return;
  name->MeasureWith(painter);
  const tRect bounds = GetOwnBounds();
  // Centres the name in the width left of the slack: bounds from 0 with width 120, slack 20 and a
  // name of 60 give x = 20. A name too wide for that is held at 0 below.
  const int32_t x = bounds.x + (bounds.width - nameSlack - name->GetSize().width) / 2;
  MoveName(*name, std::max(x, 0), painter);
}

// Sizes the box to its text in passes that build on each other: measure the content, widen for
// panels, widen for bands, centre the name, then move the shadow.
void tErdSizedBox::FitAutomatic(tPainter& painter, int32_t panelLeft, int32_t panelRight) {
  constexpr uint32_t kFrameRoles =
      kNameRole | kPanelRole | kSheetRole | kDottedFrameRole | kTitleBandRole | kBodyBandRole | kShadowRole;
  pGraphic_tCollect* children = GetChildren();
  tRect content{0, 0, 1, 1};
  bool first = true;
  tLabel* name = nullptr;
  bool hasPanel = false, hasBand = false;
  for (int32_t index = 1; index <= children->Count(); ++index) {
    tGraphic* child = child_at(children, index);
    if (auto* label = dynamic_cast<tLabel*>(child)) label->MeasureWith(painter);
    if (auto* text = dynamic_cast<tText*>(child)) text->FitLabels(painter);
    if ((child->flags & kNameRole) != 0 && name == nullptr) name = dynamic_cast<tLabel*>(child);
    hasPanel = hasPanel || (child->flags & kPanelRole) != 0;
    hasBand = hasBand || (child->flags & (kTitleBandRole | kBodyBandRole)) != 0;
    // Frames, bands, the name and the shadow are left out of the content, because they are fitted
    // to it afterwards; counted in, an old wide frame would keep the box from shrinking.
    if ((child->flags & kFrameRoles) != 0) continue;
    content = first ? child->GetBox() : rect_union(content, child->GetBox());
    first = false;
  }
  tRect bounds = GetOwnBounds();
  // Only x and width follow the content; y and height stay as the layout set them.
  if (!first) {
    bounds.x = content.x;
    bounds.width = content.width;
  }
  if (name != nullptr && name->GetSize().width > bounds.width)
    bounds.width = std::max(name->GetSize().width - 8, bounds.width);
  // Changes the horizontal extent and keeps y and height. Children that are not rectangle shapes
  // are passed over.
  const auto span = [](tGraphic* child, int32_t x, int32_t width) {
    if (auto* shape = dynamic_cast<tRectShape*>(child)) {
      tRect rect = shape->GetRect();
      rect.x = x;
      rect.width = width;
      shape->SetRect(rect);
    }
  };
  if (hasPanel) {
    bounds.x -= panelLeft;
    bounds.width += panelLeft + panelRight;
    // Copied before the sheet widens the bounds, so panels and dotted frames keep the narrower
    // width.
    const tRect panel = bounds;
    bool grewForSheet = false;
    for (int32_t index = 1; index <= children->Count(); ++index) {
      tGraphic* child = child_at(children, index);
      if ((child->flags & kPanelRole) != 0) span(child, panel.x, panel.width);
      if ((child->flags & kDottedFrameRole) != 0) span(child, panel.x - 1, panel.width + 2);
      if ((child->flags & kSheetRole) != 0) {
        // The widening by 4 happens once, however many sheets there are. A sheet then starts 4 to
        // the right of the panel and has the panel's width.
        if (!grewForSheet) bounds.width += 4;
        grewForSheet = true;
        span(child, panel.x + 4, bounds.x + bounds.width - (panel.x + 4));
      }
    }
  }
  if (hasBand) {
    bounds.x -= 4;
    bounds.width += 8;
    for (int32_t index = 1; index <= children->Count(); ++index) {
      tGraphic* child = child_at(children, index);
      if ((child->flags & (kTitleBandRole | kBodyBandRole)) != 0) span(child, bounds.x, bounds.width);
    }
  }
  if (name != nullptr) {
    const int32_t x = bounds.x + (bounds.width - name->GetSize().width) / 2;
    MoveName(*name, std::max(x, 0), painter);
  }
  tRect full = bounds;
  for (int32_t index = 1; index <= children->Count(); ++index) {
    tGraphic* child = child_at(children, index);
    if ((child->flags & kShadowRole) == 0) continue;
    const tRect box = child->GetBox();
    // The cast relies on the shadow role being set on tShadow objects alone, as AddShadow does.
    // The vertical edges come from the old box, since the fitting changes widths and not heights.
    static_cast<tShadow*>(child)->SetEdges(bounds.x + 3, box.y + box.height - 1,
                                           bounds.x + bounds.width + 3 - 1, box.y);
    // The shadow counts towards the final bounds but not towards the centring of the name, which
    // used the bounds without it.
    full = rect_union(full, child->GetBox());
  }
  FinishLayout(full);
}

// ---- Resizing ----

bool tErdSizedBox::OnHover(tCadView* view, tLocation point, tEvent* event) {
  HoverHandle(view, point, event);
  return true;
}

bool tErdSizedBox::TrackResize(tCadView* view, tLocation point) {
  TrackSizingBand(view, point);
  return true;
}

bool tErdSizedBox::EndResize(tCadView*, tLocation, tEvent*) {
  if (sizingBand_ == nullptr) return true;
  const tRect sized = sizingBand_->GetRect();
  MoveTo({sized.x, sized.y});
  if (!HasFixedSize()) AddFlags(kFixedSizeFlag);
  // Together with the flag, the stored size makes UsesUserSize true, so both must be set before
  // the layout that follows.
  userSize_ = storedSize_ = {sized.width, sized.height};
  Relayout();
  RouteLines(true, false);
  SetSizingBand(nullptr);
  SetState(kSelected);
  SetActiveHandle(8);
  return true;
}

// Callers run this before and after a change, so that the old place and the new one are both
// redrawn.
void tErdSizedBox::InvalidateWithLines() {
  if (owner_ == nullptr) return;
  tRect area;
  GetRedrawBox(area, true);
  owner_->InvalidateArea(area);
}

void tErdSizedBox::ToggleFixedSize(tClassX*, int32_t) {
  InvalidateWithLines();
  // The stored size is kept when the flag goes off, so switching it on again brings back the
  // user's size.
  if (HasFixedSize())
    RemoveFlags(kFixedSizeFlag);
  else
    AddFlags(kFixedSizeFlag);
  RerouteLines();
  InvalidateWithLines();
}

// ---- Styles ----

void tErdSizedBox::AfterStyleChange(bool font, bool redraw) {
  if (font) {
    InvalidateWithLines();
    Relayout();
    RouteLines(true, false);
    InvalidateWithLines();
  } else {
    // A pen or brush leaves the lines' routes alone, so redrawing the box itself before and after
    // is enough here.
    if (owner_ != nullptr) owner_->InvalidateObject(this);
    Relayout();
    if (owner_ != nullptr) owner_->InvalidateObject(this);
  }
  if (owner_ == nullptr) return;
  owner_->SetModified(true);
  if (redraw) owner_->Refresh(true);
}

void tErdSizedBox::UseDefaultStyles(tClassX*, int32_t) {
  // The own styles go first, so that the layout below picks up the ones GetStyle finds without
  // them.
  ReleaseStyles();
  InvalidateWithLines();
  Relayout();
  RouteLines(true, false);
  InvalidateWithLines();
  RecolorOutgoingLines(0, true, false);
}

// ---- Drawing ----

void tErdSizedBox::DrawObject(tPainter& painter, const tRect* clip) {
  if (painter.GetDrawMode() != -1) {
    if (clip != nullptr)
      DrawChildrenClipped(painter, *clip);
    else
      tPicture::Draw(painter);
    return;
  }
  // The overview draws the children itself so that no label runs out of the small box.
  const tRect bounds = GetOwnBounds();
  // Leaves a margin of 4 at the left, top and bottom, with the width cut by the kind's inset:
  // bounds {0, 0, 100, 60} and an inset of 8 give {4, 4, 92, 52}.
  DrawOnOverview(painter, {bounds.x + 4, bounds.y + 4, bounds.width - kind_.labelInset, bounds.height - 8});
}

void tErdSizedBox::DrawMarks(tPainter& painter, const tRect&) {
  DrawMarksAtOffset(painter);
}
