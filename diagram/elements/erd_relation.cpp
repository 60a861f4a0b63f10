/*
 * Draws a relationship line between two boxes: a path of four points, or five when both ends are
 * on one box, with a dot at the parent end, a cardinality mark at the child end and a title or
 * rules label. Relayout rebuilds the picture after a change of look or data, while Reroute
 * recomputes the points and moves the attachments along. Routing checks the sides, spreads the
 * ends along them and derives the inner points from the ends. Placing an end marks neighbouring
 * lines through SetNeedsRoute, and DrawObject reroutes a line so marked before painting it.
 */
#include "diagram/elements/erd_relation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/elements/element_styles.h"
#include "diagram/elements/erd_cardinal.h"
#include "diagram/elements/erd_circle.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "graphics/polyline.h"
#include "graphics/reading_state.h"
#include "graphics/text.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/painter.h"
#include "gui/pen.h"

namespace {

// Indexes into the shared style table. The line can have own styles for 17, 18 and 21; the
// alternate pens 19 and 20 come from the diagram's table and are picked by display flags.
constexpr int32_t kLinePen = 17;
constexpr int32_t kSecondPen = 18;
constexpr int32_t kAlternatePen1 = 19;
constexpr int32_t kAlternatePen2 = 20;
constexpr int32_t kLabelFont = 21;

// Takes a pen or a brush, because a box's line style may be either; anything else, null included,
// gives 0, which is black.
COLORREF colour_of(tClassX* style) {
  if (auto* pen = dynamic_cast<tPen*>(style)) return pen->GetColor();
  if (auto* brush = dynamic_cast<tBrush*>(style)) return brush->GetColor();
  return 0;
}

// Half away from zero.
int32_t round_half_away(double value) {
  // The cast cuts towards zero, so the half is added on the side away from it: 2.5 becomes 3, -2.5
  // becomes -3 and -2.4 becomes -2.
  return value > 0 ? static_cast<int32_t>(value + 0.5) : -static_cast<int32_t>(0.5 - value);
}

int32_t centre_x(const tRect& r) {
  return r.x + r.width / 2;
}
int32_t centre_y(const tRect& r) {
  return r.y + r.height / 2;
}
// Takes 64 bits so that callers can add two 32-bit coordinates without overflow before halving.
int32_t half_of(int64_t value) {
  return static_cast<int32_t>(value / 2);
}
int32_t mid_truncated(int32_t a, int32_t b) {
  // Adds as doubles to avoid overflow and cuts towards zero: the middle of -3 and 0 is -1.
  return static_cast<int32_t>((static_cast<double>(a) + b) * 0.5);
}

bool is_horizontal_side(int32_t side) {
  return side == tErdRelation::kLeft || side == tErdRelation::kRight;
}

}  // namespace

float side_fraction(int32_t offset, int32_t size) {
  if (size <= 0) return 0;
  return checked_fraction(static_cast<float>(offset) / static_cast<float>(size));
}

float checked_fraction(float value) {
  // NaN, infinities and values outside 0 to 1 become 0, which elsewhere means "no fixed place,
  // spread this end automatically".
  return std::isfinite(value) && value >= 0 && value <= 1 ? value : 0;
}

tRelationResources::~tRelationResources() {
  replace_counted(pen, static_cast<tPen*>(nullptr));
  replace_counted(pen2, static_cast<tPen*>(nullptr));
  replace_counted(font, static_cast<tFont*>(nullptr));
}

tErdRelation::tErdRelation(int32_t key, tErdVertex* parent, tErdVertex* child, uint32_t displayFlags,
                           int32_t state)
    : tErdObj(key, {0, 0}, displayFlags, state), child_(child), parent_(parent) {}

tErdRelation::tErdRelation(int32_t key, tLocation position, uint32_t displayFlags, int32_t state)
    : tErdObj(key, position, displayFlags, state) {}

tErdRelation::tErdRelation() = default;

tErdRelation::~tErdRelation() {
  // Releases the three parts this object counts itself. label_ is left alone, as it is a plain
  // pointer to a part held by the picture, and so are the two boxes.
  replace_counted(dot_, static_cast<tCircle*>(nullptr));
  replace_counted(cardinal_, static_cast<tErdCardinal*>(nullptr));
  replace_counted(path_, static_cast<tPolyline*>(nullptr));
  ClearStyles();
}

tErdObj* tErdRelation::GetFirstEnd() const {
  return GetParentEnd();
}

tErdObj* tErdRelation::GetSecondEnd() const {
  return GetChildEnd();
}

// Stores the pointers and nothing more: the path keeps its old points until the line is routed
// again.
void tErdRelation::SetEnds(tErdVertex* parent, tErdVertex* child) {
  parent_ = parent;
  child_ = child;
}

void tErdRelation::SetFractions(float parent, float child) {
  parentFraction_ = checked_fraction(parent);
  childFraction_ = checked_fraction(child);
}

tRect tErdRelation::GetBox() {
  // A hidden line takes up no area, though its path and children still exist.
  if (hidden_) return {0, 0, 0, 0};
  return tErdObj::GetBox();
}

bool tErdRelation::ContainsPoint(tLocation point) {
  if (hidden_ || parent_ == nullptr || child_ == nullptr) return false;
  return tPicture::IsNear(point, 5);
}

void tErdRelation::UpdateFeedback() {
  if (GetObjectState() == kMoving) SetFirstStep(true);
}

// ---------------------------------------------------------------------------------------------
// Path access

int32_t tErdRelation::GetPointCount() const {
  return path_ != nullptr ? path_->GetCount() : 0;
}

tLocation tErdRelation::GetPoint(int32_t index) const {
  if (path_ == nullptr || index < 0 || index >= path_->GetCount()) return {0, 0};
  return path_->GetPoints()[index];
}

void tErdRelation::SetPoint(int32_t index, tLocation point) {
  // An index outside the path is ignored. A stored point makes the polyline stale, since what it
  // derived from the old points no longer holds.
  if (path_ == nullptr || index < 0 || index >= path_->GetCount()) return;
  path_->GetPoints()[index] = point;
  path_->MarkStale();
}

void tErdRelation::EnsurePath() {
  const int32_t wanted = IsSelfRelation() ? 5 : 4;
  // Keeps the points when the count already fits. A new or resized path starts with all points at
  // zero and needs a Route before it shows anything useful.
  if (path_ != nullptr && path_->GetCount() == wanted) return;
  const tLocation zero[5] = {};
  if (path_ == nullptr) {
    replace_counted(path_, new tPolyline(zero, wanted, tGState()));
  } else {
    path_->SetPoints(zero, wanted, false);
  }
}

tLocation& tErdRelation::EndOf(const tErdVertex* box) {
  static tLocation none;
  // Stands in when there is no path, so the caller has something to write to. It is reset on each
  // call, so an earlier write does not show up later.
  none = {0, 0};
  if (path_ == nullptr || path_->GetCount() == 0) return none;
  // Marked stale before the caller writes, because the reference handed out gives no later chance.
  // When both ends are on one box, this answers the first point.
  path_->MarkStale();
  return box == parent_ ? path_->GetPoints()[0] : path_->GetPoints()[path_->GetCount() - 1];
}

float& tErdRelation::FractionOf(const tErdVertex* box) {
  return box == parent_ ? parentFraction_ : childFraction_;
}

// ---------------------------------------------------------------------------------------------
// Sides and routing

int32_t tErdRelation::GetEndSide(const tErdVertex* box) const {
  // A self relation has two different sides on the same box, so it reports kSelfSide; code that
  // needs the real ones reads parentSide_ and childSide_.
  if (parent_ == child_) return kSelfSide;
  return box == parent_ ? parentSide_ : childSide_;
}

void tErdRelation::ChooseSides() {
  // New sides make the old bends and fixed end places meaningless, so the line goes back to a
  // plain Z route with automatic ends.
  parentFraction_ = childFraction_ = 0;
  bendX_ = bendY_ = 0;
  routeMode_ = kZRoute;
  if (parent_ == nullptr || child_ == nullptr) return;
  const tRect a = parent_->GetFrame();
  const tRect b = child_->GetFrame();
  // Vertical sides win when more than 6 units separate the boxes. A parent at y 10 with height 20
  // ends at 29: a child at 36 is 7 away and is joined bottom to top, one at 35 is not.
  if (b.y - (a.y + a.height - 1) > 6) {
    parentSide_ = kBottom;
    childSide_ = kTop;
  } else if (a.y - (b.y + b.height - 1) > 6) {
    parentSide_ = kTop;
    childSide_ = kBottom;
  } else if (a.x + a.width - 1 < b.x) {
    parentSide_ = kRight;
    childSide_ = kLeft;
  } else {
    // Also the choice for boxes that overlap, where no side faces the other box.
    parentSide_ = kLeft;
    childSide_ = kRight;
  }
}

int32_t tErdRelation::GetEndCoordinate(const tErdVertex* box) const {
  const tRect r = box->GetFrame();
  const float f = box == parent_ ? parentFraction_ : childFraction_;
  const int32_t side = box == parent_ ? parentSide_ : childSide_;
  if (is_horizontal_side(side))
    return f > 0 ? static_cast<int32_t>(r.y + f * r.height) : half_of(2 * int64_t{r.y} + r.height - 1);
  return f > 0 ? static_cast<int32_t>(r.x + f * r.width) : half_of(2 * int64_t{r.x} + r.width - 1);
}

// Tests whether the stored sides and bends still suit the boxes' present places and calls
// ChooseSides if not. A route that fits is kept, so a layout set by hand survives small moves of
// the boxes.
void tErdRelation::CheckSides() {
  if (parent_ == nullptr || child_ == nullptr) return;
  if (IsSelfRelation()) {
    // A line from a box to itself has one fixed form: out at the bottom, back in at the right.
    parentSide_ = kBottom;
    childSide_ = kRight;
    return;
  }
  const tRect A = parent_->GetFrame();
  const tRect B = child_->GetFrame();
  const int32_t aRight = A.x + A.width - 1, aBottom = A.y + A.height - 1;
  const int32_t bRight = B.x + B.width - 1, bBottom = B.y + B.height - 1;
  // These run along each end's own side: a y for a left or right side, an x for a top or bottom
  // one.
  const int32_t a = GetEndCoordinate(parent_);
  const int32_t b = GetEndCoordinate(child_);
  const auto outside = [](int32_t v, int32_t low, int32_t high) { return v > high || v < low; };
  bool fits = false;
  switch (routeMode_) {
    case kZRoute:
      // Any gap is enough here, while ChooseSides asks for more than 6 before it picks top and
      // bottom. A line joined bottom to top therefore stays so until the gap is gone.
      fits = (parentSide_ == kLeft && bRight < A.x) || (parentSide_ == kRight && aRight < B.x) ||
             (parentSide_ == kTop && bBottom < A.y) || (parentSide_ == kBottom && aBottom < B.y);
      break;
    case kURoute:
      switch (parentSide_) {
        case kLeft:
          // The bend must lie beyond both boxes, and the end on the box further from the bend must
          // miss the nearer box on its way there. With the parent further left, that is the
          // child's end, tested against the parent's height. The other three sides mirror this.
          fits = bendX_ < A.x && bendX_ < B.x &&
                 ((A.x <= B.x && outside(b, A.y, aBottom)) || (B.x <= A.x && outside(a, B.y, bBottom)));
          break;
        case kRight:
          fits = bendX_ > aRight && bendX_ > bRight &&
                 ((aRight <= bRight && outside(a, B.y, bBottom)) ||
                  (bRight <= aRight && outside(b, A.y, aBottom)));
          break;
        case kTop:
          fits = bendY_ < A.y && bendY_ < B.y &&
                 ((A.y <= B.y && outside(b, A.x, aRight)) || (B.y <= A.y && outside(a, B.x, bRight)));
          break;
        case kBottom:
          fits = bendY_ > aBottom && bendY_ > bBottom &&
                 ((aBottom <= bBottom && outside(a, B.x, bRight)) ||
                  (bBottom <= aBottom && outside(b, A.x, aRight)));
          break;
        default:
          break;
      }
      break;
    case kLRoute:
      switch (parentSide_) {
        case kLeft:
          // In an L route each end leaves straight towards the shared corner, so each end's
          // coordinate must clear the other box by a margin. Parent left and child bottom means
          // the parent's y lies below the child and the child's x lies left of the parent.
          fits = childSide_ == kBottom ? a > B.y + B.height + 6 && b < A.x - 7 : a < B.y - 7 && b < A.x - 7;
          break;
        case kRight:
          fits = childSide_ == kBottom ? a > B.y + B.height + 6 && b > A.x + A.width + 6
                                       : a < B.y - 7 && b > A.x + A.width + 6;
          break;
        case kTop:
          fits = childSide_ == kRight ? a > B.x + B.width + 6 && b < A.y - 7 : a < B.x - 7 && b < A.y - 7;
          break;
        case kBottom:
          fits = childSide_ == kRight ? a > B.x + B.width + 6 && b > A.y + A.height + 6
                                      : a < B.x - 7 && b > A.y + A.height + 6;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  if (!fits) ChooseSides();
}

int32_t tErdRelation::GetEndOrder(const tErdVertex* box) const {
  // A fixed low number, which normally sorts a self relation after the other ends on its side,
  // since higher keys are placed first.
  if (IsSelfRelation()) return -4095;
  const tErdVertex* other = box == parent_ ? child_ : parent_;
  if (box == nullptr || other == nullptr) return 0;
  const tRect x = box->GetFrame();
  const tRect o = other->GetFrame();
  // The further the other box lies up or left, the larger the result and the earlier the place.
  // Ends sorted this way follow the order of the boxes they lead to, which avoids crossings near
  // the box.
  if (is_horizontal_side(GetEndSide(box))) return centre_y(x) - centre_y(o);
  return centre_x(x) - centre_x(o);
}

// Answers where the line meets the given side. A stored fraction fixes the place; otherwise the
// automatic ends on this side share its length, ordered by orderKey. Working this out also checks
// the sides of the other lines on the box and marks those sharing this side for rerouting.
tLocation tErdRelation::CalcEndPoint(tErdVertex* box, int32_t side, int32_t orderKey) {
  const tRect r = box->GetFrame();
  // On a self relation both ends have the same box, so the side tells them apart.
  const float f = IsSelfRelation() ? (side == kBottom ? parentFraction_ : childFraction_)
                                   : (box == parent_ ? parentFraction_ : childFraction_);
  if (f != 0) {
    if (is_horizontal_side(side)) {
      const int32_t y = round_half_away(r.y + static_cast<double>(f) * r.height);
      return {side == kLeft ? r.x : r.x + r.width - 1, y};
    }
    const int32_t x = round_half_away(r.x + static_cast<double>(f) * r.width);
    return {x, side == kTop ? r.y : r.y + r.height - 1};
  }
  int32_t count = 0;
  int32_t place = 1;
  bool seen = false;
  box->ForEachLine([&](tErdRelation* line) {
    if (line->IsHidden()) return;
    if (line == this) {
      seen = true;
      ++count;
      return;
    }
    // The neighbour's sides may be out of date after a move, and counting by old sides would put
    // this end in the wrong place.
    line->CheckSides();
    const bool self = line->IsSelfRelation();
    const int32_t lineSide = line->GetEndSide(box);
    if (!(lineSide == side || (self && (line->parentSide_ == side || line->childSide_ == side)))) return;
    const float lineFraction =
        self ? (line->parentSide_ == side ? line->parentFraction_ : line->childFraction_)
             : (box == line->parent_ ? line->parentFraction_ : line->childFraction_);
    // An end with a fixed place takes no share of the automatic row.
    if (lineFraction != 0) return;
    ++count;
    const int32_t key = line->GetEndOrder(box);
    if (orderKey < key) ++place;
    // Equal keys fall back on the order of the box's line list: a line met before this one takes
    // the earlier place, so two lines between the same boxes do not land on one point.
    if (key == orderKey && (!seen || (lineSide == kSelfSide && side == kSelfSide))) ++place;
    // The count or order on this side may have changed, so the neighbour must work out its own
    // place again when it is next drawn.
    line->SetNeedsRoute(true);
  });
  const int32_t length = is_horizontal_side(side) || side == kSelfSide ? r.height : r.width;
  // Three ends on a side of length 100 starting at 0 get a step of 25. The row is 50 long around
  // the centre 50, which gives the places 25, 50 and 75.
  int32_t step = length / (count + 1);
  if (step < kMinSpread) step = kMinSpread;
  const int32_t first = (count - 1) * step;
  const int32_t centre = side == kTop || side == kBottom ? centre_x(r) : centre_y(r);
  const int32_t along = centre - first / 2 + (place - 1) * step;
  switch (side) {
    case kLeft:
      return {r.x, along};
    case kRight:
      return {r.x + r.width - 1, along};
    case kTop:
      return {along, r.y};
    default:
      return {along, r.y + r.height - 1};
  }
}

// Derives the inner points from the first and last, which must be set before the call.
void tErdRelation::BuildPath() {
  if (path_ == nullptr) return;
  const int32_t count = path_->GetCount();
  tLocation* p = path_->GetPoints();
  if (count == 5) {
    // One bend value widens the loop both downwards and to the right. With ends at (50, 99) and
    // (99, 50) and no bend, the inner points are (50, 117), (117, 117) and (117, 50).
    p[1] = {p[0].x, p[0].y + 18 + bendY_};
    p[2] = {p[4].x + 18 + bendY_, p[1].y};
    p[3] = {p[2].x, p[4].y};
  } else if (count == 4) {
    const bool horizontal = is_horizontal_side(parentSide_);
    switch (routeMode_) {
      case kURoute:
        if (horizontal) {
          p[1] = {bendX_, p[0].y};
          p[2] = {bendX_, p[3].y};
        } else {
          p[1] = {p[0].x, bendY_};
          p[2] = {p[3].x, bendY_};
        }
        break;
      case kLRoute: {
        const tLocation corner = horizontal ? tLocation{p[3].x, p[0].y} : tLocation{p[0].x, p[3].y};
        // An L has one corner, yet both inner points are set to it, so the path keeps its four
        // points and code using points 1 and 2 still works.
        p[1] = p[2] = corner;
        break;
      }
      default:
        if (horizontal) {
          // In a Z route the bend is an offset from the middle between the ends, so the line
          // adapts when a box moves; in a U route it is an absolute coordinate.
          const int32_t m = half_of(int64_t{p[0].x} + p[3].x) + bendX_;
          p[1] = {m, p[0].y};
          p[2] = {m, p[3].y};
        } else {
          const int32_t m = half_of(int64_t{p[0].y} + p[3].y) + bendY_;
          p[1] = {p[0].x, m};
          p[2] = {p[3].x, m};
        }
        break;
    }
  } else {
    return;
  }
  path_->MarkStale();
  // The line's position is the middle of its central segment, the same spot GetMarksBounds puts
  // the mark on.
  MoveTo({mid_truncated(p[1].x, p[2].x), mid_truncated(p[1].y, p[2].y)});
}

// The order matters: the path needs its points before they are set, the sides must be settled
// before the ends are placed, and BuildPath works from the placed ends. The mark is cleared last,
// when the points are current.
void tErdRelation::Route() {
  if (hidden_ || parent_ == nullptr || child_ == nullptr) return;
  EnsurePath();
  CheckSides();
  const int32_t order = GetEndOrder(parent_);
  SetPoint(0, CalcEndPoint(parent_, parentSide_, order));
  const int32_t last = GetPointCount() - 1;
  SetPoint(last, CalcEndPoint(child_, childSide_, IsSelfRelation() ? order : GetEndOrder(child_)));
  BuildPath();
  needsRoute_ = false;
}

void tErdRelation::Reroute() {
  if (hidden_ || parent_ == nullptr || child_ == nullptr) return;
  Route();
  if (GetFlags() & (kShowTitle | kShowRules)) PlaceLabel();
  // The dot and the cardinality mark stay where they are while the line is being moved, as the
  // feedback does not draw them. The bounds are recomputed at the end to take in the moved parts.
  if (GetObjectState() != kMoving) {
    PlaceDot();
    if (GetFlags() & kShowCardinality) PlaceCardinal();
  }
  RecalcBounds();
}

void tErdRelation::ReattachEnd(tErdVertex* box) {
  if (box == nullptr) return;
  // Dropping the fixed place first lets CalcEndPoint spread the end automatically. Just the end
  // point changes here; the inner points follow with the next BuildPath or Route.
  FractionOf(box) = 0;
  const int32_t side = IsSelfRelation() ? (box == parent_ ? parentSide_ : childSide_) : GetEndSide(box);
  EndOf(box) = CalcEndPoint(box, side, GetEndOrder(box));
}

void tErdRelation::MarkSideForReroute(tErdVertex* box, int32_t side) {
  if (box == nullptr) return;
  box->ForEachLine([&](tErdRelation* line) {
    // Self relations answer kSelfSide and so are not matched by one of the four real sides.
    if (line->GetEndSide(box) == side) line->SetNeedsRoute(true);
  });
}

void tErdRelation::PlaceDot() {
  if (dot_ == nullptr || GetPointCount() == 0) return;
  const tLocation p0 = GetPoint(0);
  const int32_t side = IsSelfRelation() ? kBottom : parentSide_;
  // Indexed by the side code, so its order must follow the side constants. The circle reaches 2
  // units around its centre, so a shift of 3 puts it just outside the box: for a left end at x 100
  // it covers 95 to 99.
  static constexpr tLocation kShift[4] = {{-3, 0}, {3, 0}, {0, -3}, {0, 3}};
  const tLocation shift = side >= 0 && side < 4 ? kShift[side] : tLocation{0, 0};
  dot_->SetOffset(p0.x + shift.x, p0.y + shift.y);
}

// ---------------------------------------------------------------------------------------------
// Layout and look

tErdVertex* tErdRelation::ColorBox() const {
  if (parent_ == nullptr) return nullptr;
  const int32_t kind = const_cast<tErdVertex*>(parent_)->GetKind();
  if (kind == kErdEntity || kind == kErdDiagram) return parent_;
  // A line leaving a sub-category symbol takes its colour from the super-type box behind the
  // symbol, and from none when that end is missing.
  if (kind == kErdSubCategory) return dynamic_cast<tErdVertex*>(parent_->GetFirstEnd());
  return nullptr;
}

COLORREF tErdRelation::GetLineColor() {
  const uint32_t display = GetFlags();
  const int32_t index = display & kAlternateColor1   ? kAlternatePen1
                        : display & kAlternateColor2 ? kAlternatePen2
                                                     : kLinePen;
  const COLORREF colour = colour_of(GetStyle(index));
  tErdVertex* box = ColorBox();
  // The box's colour applies when the line has no own pen at the chosen index. Own styles do not
  // exist for the alternate pens, so there the box's colour wins whenever the box asks for it.
  if (GetOwnStyle(index) == nullptr && box != nullptr && box->GetOutgoingLinesColor())
    return colour_of(box->GetStyle(box->GetLineStyleIndex()));
  return colour;
}

tPen* tErdRelation::MakeLinePen() {
  auto* base = dynamic_cast<tPen*>(GetStyle(kLinePen));
  // Only type 1 (non-identifying) is dashed; an unset or unknown type draws solid.
  const uint32_t style = lineType_ == 1 ? PS_DASH : PS_SOLID;
  // Returns a new pen that the caller must hold, as Relayout does with a tRef.
  return new tPen(GetLineColor(), style, base != nullptr ? base->GetWidth() : 0);
}

void tErdRelation::BuildLine(tPen* pen) {
  // Noted before EnsurePath creates the path. A fresh path has zero points and is routed at once;
  // an existing one keeps its route here and waits for needsRoute_.
  const bool first = path_ == nullptr;
  EnsurePath();
  path_->GetState().SetPen(pen);
  if (first) Route();
  Add(path_);
}

void tErdRelation::BuildDot(COLORREF colour) {
  if (dot_ == nullptr) {
    replace_counted(dot_, new tCircle({-2, -2, 5, 5}, true));
    dot_->SetOffset(0, 0);
    PlaceDot();
  }
  tRef<tPen> pen(new tPen(colour, PS_SOLID, 0));
  tRef<tBrush> brush(new tBrush(colour, 0));
  dot_->GetState().SetPen(pen.Get());
  dot_->GetState().SetBrush(brush.Get());
  Add(dot_);
}

// Rebuilds the picture's children from scratch. The path, dot and cardinality mark are counted by
// this object and survive RemoveAll, so they are added again with their places kept; the label is
// made anew.
void tErdRelation::Relayout() {
  RemoveAll();
  // The picture held the label, so after RemoveAll this pointer may no longer be valid.
  label_ = nullptr;
  if (parent_ == nullptr || child_ == nullptr) return;
  // Comes first because the line type decides between dashed and solid, and the cardinality is
  // needed for the mark.
  LoadLabelTexts();
  tRef<tPen> pen(MakeLinePen());
  GetState().SetPen(pen.Get());
  // The path comes before the dot, the mark and the label, since all three take their places from
  // its points.
  BuildLine(pen.Get());
  BuildDot(pen->GetColor());
  if (GetFlags() & kShowCardinality) BuildCardinal();
  // One label at most: with both flags set, the title is shown and the rules text is not.
  if (GetFlags() & kShowTitle)
    BuildTitleLabel();
  else if (GetFlags() & kShowRules)
    BuildRulesLabel();
  RecalcBounds();
}

void tErdRelation::LoadLabelTexts() {
  const tObjKey key = GetKey();
  // A pending line and a sub-category line have no relationship record to ask, so they get fixed
  // values and keep their texts.
  if (key_ == -1 || key.GetKind() == tObjKey::kSubCategoryLine) {
    lineType_ = 2;
    cardinality_ = 0;
    return;
  }
  tErd* diagram = owner_ != nullptr ? owner_->AsErd() : nullptr;
  tErdAgent* agent = diagram != nullptr ? diagram->GetAgent() : nullptr;
  tRef<tDescriptor> record(agent != nullptr ? agent->GetRelationDescr(key) : nullptr);
  auto* relation = dynamic_cast<tRelationDescr*>(record.Get());
  if (relation == nullptr) {
    // The relationship is not in the model: empty texts, no cardinality, the type kept.
    title_ = tString();
    rules_ = tString();
    cardinality_ = 0;
    return;
  }
  title_ = tString(tString(relation->GetTitle()).Trim());
  rules_ = tString(relation->GetRulesText());
  // The record's type characters do not match the stored numbers: '1' gives 1, '2' gives 0 and '3'
  // gives 2. Another character leaves the type as it was.
  switch (relation->GetType()) {
    case '1':
      lineType_ = 1;
      break;
    case '2':
      lineType_ = 0;
      break;
    case '3':
      lineType_ = 2;
      break;
    default:
      break;
  }
  cardinality_ = relation->GetCardinality();
}

void tErdRelation::BuildLabel(const tString& text, tLocation point) {
  auto* base = dynamic_cast<tPen*>(GetStyle(kLinePen));
  COLORREF colour = colour_of(base);
  tErdVertex* box = ColorBox();
  if (GetOwnStyle(kLinePen) == nullptr && box != nullptr && box->GetOutgoingLinesColor())
    colour = colour_of(box->GetStyle(box->GetLineStyleIndex()));
  tRef<tPen> pen(new tPen(colour, base != nullptr ? base->GetStyle() : PS_SOLID,
                          base != nullptr ? base->GetWidth() : 0));
  tGState state;
  state.SetPen(pen.Get());
  state.SetBrush(GetState().GetBrush());
  state.SetFont(dynamic_cast<tFont*>(GetStyle(kLabelFont)));
  label_ = new tText(text, point, state, nullptr, 0, false);
  // Added before it is placed, and kept as a plain pointer that the destructor does not release;
  // the picture holds the label from here on.
  Add(label_);
  PlaceLabel();
}

void tErdRelation::BuildTitleLabel() {
  BuildLabel(title_, {0, 0});
}

void tErdRelation::BuildRulesLabel() {
  BuildLabel(rules_, {0, 0});
}

void tErdRelation::PlaceLabel() {
  // Every case below needs both ends and both inner points.
  if (label_ == nullptr || GetPointCount() < 4) return;
  constexpr uint32_t kLeftEdge = 0x4, kRightEdge = 0x2, kCentre = 0x20, kTopEdge = 0x8, kBottomEdge = 0x10,
                     kMiddle = 0x40;
  const tLocation p0 = GetPoint(0), p1 = GetPoint(1), p2 = GetPoint(2), p3 = GetLastPoint();
  tRect bounds;
  label_->GetBounds(bounds);
  // Just the width is used, so the label's earlier position has no influence on the new one.
  const int32_t w = bounds.width;
  tLocation anchor;
  uint32_t codes = 0;
  const bool horizontal = is_horizontal_side(parentSide_);
  if (IsSelfRelation()) {
    anchor = {half_of(int64_t{p1.x} + p2.x), p1.y};
    codes = kLeftEdge | kTopEdge;
  } else if (routeMode_ == kURoute) {
    if (horizontal) {
      anchor = {bendX_, half_of(int64_t{p0.y} + p3.y)};
      // The label goes on the outer side of the bend, away from the boxes: to the right of a bend
      // on the right, to the left of one on the left.
      codes = (parentSide_ == kRight ? kLeftEdge : kRightEdge) | kMiddle;
    } else {
      anchor = {half_of(int64_t{p0.x} + p3.x), bendY_};
      codes = (parentSide_ == kTop ? kBottomEdge : kTopEdge) | kCentre;
    }
  } else if (routeMode_ == kLRoute) {
    anchor = horizontal ? tLocation{p3.x, p0.y} : tLocation{p0.x, p3.y};
    codes = (parentSide_ == kTop || childSide_ == kTop ? kBottomEdge : kTopEdge) | kCentre;
  } else if (horizontal) {
    anchor = {p1.x + 4, p1.y < p2.y ? p1.y : p2.y};
    codes = kBottomEdge | kCentre;
  } else if (std::llabs(int64_t{p0.x} - p3.x) >= w - 5) {
    anchor = {half_of(int64_t{p1.x} + p2.x), p1.y};
    codes = kBottomEdge | kCentre;
  } else {
    anchor = {(p1.x > p2.x ? p1.x : p2.x) + 5, p1.y};
    codes = kLeftEdge | kMiddle;
  }
  label_->MoveTo(anchor);
  label_->Align(codes);
}

void tErdRelation::BuildCardinal() {
  const int32_t side = IsSelfRelation() ? kRight : childSide_;
  if (cardinal_ == nullptr) {
    replace_counted(cardinal_, new tErdCardinal(side, cardinality_, {0, 0}));
    // PlaceCardinal also sets the side and builds the shapes. An existing mark just has those two
    // renewed here, as its place changes with the route and not with the look.
    PlaceCardinal();
  } else {
    cardinal_->Set(side, cardinality_);
    cardinal_->BuildShapes();
  }
  // Solid also on a dashed line, in the line's colour and width.
  auto* linePen = path_ != nullptr ? path_->GetState().GetPen() : nullptr;
  const COLORREF colour = linePen != nullptr ? linePen->GetColor() : GetLineColor();
  tRef<tPen> pen(new tPen(colour, PS_SOLID, linePen != nullptr ? linePen->GetWidth() : 0));
  tRef<tBrush> brush(new tBrush(colour, 0));
  cardinal_->GetState().SetPen(pen.Get());
  cardinal_->GetState().SetBrush(brush.Get());
  Add(cardinal_);
}

void tErdRelation::PlaceCardinal() {
  if (cardinal_ == nullptr || GetPointCount() == 0) return;
  const int32_t side = IsSelfRelation() ? kRight : childSide_;
  static constexpr tLocation kShift[4] = {{-10, 0}, {10, 0}, {0, -10}, {0, 10}};
  const tLocation shift = side >= 0 && side < 4 ? kShift[side] : tLocation{0, 0};
  const tLocation last = GetLastPoint();
  cardinal_->SetOffset(last.x + shift.x, last.y + shift.y);
  // Set again with each placing, because rerouting may have moved the child end to another side,
  // and the shapes depend on it.
  cardinal_->Set(side, cardinality_);
  cardinal_->BuildShapes();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void tErdRelation::DrawObject(tPainter& painter, const tRect* clip) {
  if (hidden_ || parent_ == nullptr || child_ == nullptr) return;
  // Routing is put off until the line is drawn, so many marks between two paints cost one
  // recomputation. It must precede the drawing, which uses the points.
  if (needsRoute_) Reroute();
  if (painter.GetDrawMode() == -1) {
    if (path_ != nullptr) DrawChild(path_, painter, nullptr);
    return;
  }
  if (clip != nullptr)
    tPicture::DrawClipped(painter, *clip);
  else
    tPicture::Draw(painter);
}

void tErdRelation::GetMarksBounds(tRect& bounds) {
  const tLocation p1 = GetPoint(1), p2 = GetPoint(2);
  // A square of 6 centred on the middle of the central segment: points (50, 40) and (150, 40) give
  // the corner (97, 37).
  bounds = {mid_truncated(p1.x, p2.x) - 3, mid_truncated(p1.y, p2.y) - 3, 6, 6};
}

void tErdRelation::DrawMarks(tPainter& painter, const tRect&) {
  if (hidden_ || painter.GetDrawMode() == -1 || GetPointCount() < 3) return;
  tRect mark;
  GetMarksBounds(mark);
  // The painter's own pen and brush are held while others are set, then put back, so that what is
  // drawn next is not affected.
  tRef<tPen> keptPen(painter.GetState().GetPen());
  tRef<tBrush> keptBrush(painter.GetState().GetBrush());
  const int previous = painter.GetRasterOp();
  tRef<tPen> white(new tPen(RGB(255, 255, 255), PS_SOLID, 0));
  tRef<tBrush> whiteBrush(new tBrush(RGB(255, 255, 255), 0));
  // White combined by XOR inverts the pixels, so drawing the mark a second time at the same place
  // removes it.
  painter.SetRasterOp(R2_XORPEN);
  painter.SetPen(white.Get());
  painter.SetBrush(whiteBrush.Get());
  painter.DrawRectangle(mark, true);
  painter.SetRasterOp(previous);
  painter.SetPen(keptPen.Get());
  painter.SetBrush(keptBrush.Get());
}

void tErdRelation::InvalidateMarks(tCadBase& document) {
  tRect mark;
  GetMarksBounds(mark);
  document.InvalidateArea(mark);
}

void tErdRelation::DrawMoveFeedback(tPainter& painter) {
  if (hidden_ || painter.GetDrawMode() == -1 || path_ == nullptr) return;
  const int previous = painter.GetRasterOp();
  painter.SetRasterOp(R2_XORPEN);
  tRef<tPen> white(new tPen(RGB(255, 255, 255), PS_SOLID, 0));
  // The path's own pen is swapped for white and put back after drawing, as DrawChild takes the pen
  // from the path's state. Holding it keeps it alive while the state refers to the other one.
  tRef<tPen> kept(path_->GetState().GetPen());
  path_->GetState().SetPen(white.Get());
  DrawChild(path_, painter, nullptr);
  path_->GetState().SetPen(kept.Get());
  if (label_ != nullptr && (GetFlags() & (kShowTitle | kShowRules))) {
    tRect bounds;
    label_->GetBounds(bounds);
    const tLocation offset = GetOffset();
    tRef<tPen> keptPen(painter.GetState().GetPen());
    painter.SetPen(white.Get());
    // The label is shown as an outline while moving. Its bounds lack the picture's offset, which
    // has to be added because this draws straight on the painter.
    painter.DrawRectangle({bounds.x + offset.x, bounds.y + offset.y, bounds.width, bounds.height}, false);
    painter.SetPen(keptPen.Get());
  }
  painter.SetRasterOp(previous);
}

// ---------------------------------------------------------------------------------------------
// Styles

tClassX* tErdRelation::GetOwnStyle(int32_t index) {
  switch (index) {
    case kLinePen:
      return ownPen_;
    case kSecondPen:
      return ownPen2_;
    case kLabelFont:
      return ownFont_;
    default:
      return nullptr;
  }
}

void tErdRelation::ReplaceOwnStyle(int32_t index, tClassX* style) {
  // A style of the wrong class casts to null and so clears the own style, after which the line
  // shows the diagram's style again.
  if (index == kLinePen) replace_counted(ownPen_, dynamic_cast<tPen*>(style));
  if (index == kSecondPen) replace_counted(ownPen2_, dynamic_cast<tPen*>(style));
  if (index == kLabelFont) replace_counted(ownFont_, dynamic_cast<tFont*>(style));
}

void tErdRelation::Invalidate() {
  if (owner_ != nullptr) owner_->InvalidateObject(this);
}

void tErdRelation::SetStyle(int32_t index, tClassX* style, bool redraw) {
  if (index != kLinePen && index != kSecondPen && index != kLabelFont) return;
  ReplaceOwnStyle(index, style);
  // Called on both sides of Relayout: the first call covers the area the line leaves, the second
  // the area it takes up afterwards.
  Invalidate();
  Relayout();
  Invalidate();
  if (owner_ != nullptr) {
    owner_->SetModified(true);
    if (redraw) owner_->Refresh(true);
  }
}

void tErdRelation::LoadStyles() {
  // Turns the styles in use into own ones, so later changes to the diagram's table no longer reach
  // this line. It goes through SetStyle, so it also marks the document as modified when the line
  // has an owner.
  for (const int32_t index : {kLinePen, kSecondPen, kLabelFont})
    if (GetOwnStyle(index) == nullptr) SetStyle(index, GetStyle(index), false);
}

void tErdRelation::ClearStyles() {
  replace_counted(ownPen_, static_cast<tPen*>(nullptr));
  replace_counted(ownPen2_, static_cast<tPen*>(nullptr));
  replace_counted(ownFont_, static_cast<tFont*>(nullptr));
}

void tErdRelation::ReleaseStyles() {
  ClearStyles();
}

void tErdRelation::UseDefaultStyles(tClassX*, int32_t) {
  ClearStyles();
  Invalidate();
  Relayout();
  Invalidate();
}

bool tErdRelation::OnResourceChanged(int32_t index) {
  bool changed = false;
  switch (index) {
    case kLinePen:
    case kSecondPen:
    case kLabelFont:
      // A change in the shared table matters only while the line has no own style at that index.
      // The alternate pens matter while their display flag is set.
      changed = GetOwnStyle(index) == nullptr;
      break;
    case kAlternatePen1:
      changed = (GetFlags() & kAlternateColor1) != 0;
      break;
    case kAlternatePen2:
      changed = (GetFlags() & kAlternateColor2) != 0;
      break;
    default:
      break;
  }
  if (changed) Relayout();
  return changed;
}

bool tErdRelation::ShouldShow() {
  if (parent_ == nullptr || child_ == nullptr) return false;
  tErd* diagram = owner_ != nullptr ? owner_->AsErd() : nullptr;
  tErdAgent* agent = diagram != nullptr ? diagram->GetAgent() : nullptr;
  // Without an agent nothing can object, so a line with both ends is shown.
  return agent == nullptr || agent->IsLineAllowed(this, diagram);
}

// ---------------------------------------------------------------------------------------------
// Display-file record

bool tErdRelation::Write(tFile& file) {
  if (!tErdObj::Write(file)) return false;
  write_pen(file, ownPen_);
  write_pen(file, ownPen2_);
  write_font(file, ownFont_);
  int32_t superKey = 0;
  if (parent_ != nullptr && parent_->GetKind() == kErdSubCategory) {
    // A symbol is looked up again by its own key together with its super-type's, so both are
    // written.
    if (tErdObj* superType = parent_->GetFirstEnd()) superKey = superType->GetKeyValue();
  }
  file.WriteLong(parent_ != nullptr ? parent_->GetKeyValue() : 0);
  file.WriteLong(child_ != nullptr ? child_->GetKeyValue() : 0);
  file.WriteLong(bendX_);
  file.WriteLong(bendY_);
  file.WriteShort(static_cast<int16_t>(lineType_));
  file.WriteLong(superKey);
  file.WriteShort(static_cast<int16_t>(routeMode_));
  file.WriteShort(static_cast<int16_t>(parentSide_));
  file.WriteShort(static_cast<int16_t>(childSide_));
  file.WriteFloat(parentFraction_);
  file.WriteFloat(childFraction_);
  file.WriteBool(hidden_);
  file.WriteBool(followsBoxColor_);
  // The single writes are not checked; the file's error state at the end covers them together.
  return file.LastError() == 0;
}

bool tErdRelation::Read(tFile& file) {
  if (!tErdObj::Read(file)) return false;
  ClearStyles();
  replace_counted(ownPen_, read_element_pen(file));
  replace_counted(ownPen2_, read_element_pen(file));
  replace_counted(ownFont_, read_font(file));
  int32_t parentKey = 0, childKey = 0, superKey = 0;
  bool ok = file.ReadLong(parentKey) && file.ReadLong(childKey);
  // Older files hold the bends as 16-bit values, so these are read into shorts and widened.
  if (ok && display_old_format()) {
    int16_t x = 0, y = 0;
    ok = file.ReadShort(x) && file.ReadShort(y);
    bendX_ = x;
    bendY_ = y;
  } else if (ok) {
    ok = file.ReadLong(bendX_) && file.ReadLong(bendY_);
  }
  // Limits what the file supplied before any routing arithmetic uses it.
  bendX_ = bound_stored_coordinate(bendX_);
  bendY_ = bound_stored_coordinate(bendY_);
  int16_t type = 0;
  ok = ok && file.ReadShort(type);
  lineType_ = type;
  const tString& version = display_version();
  const auto atLeast = [&](const char* wanted) { return version.Compare(tString(wanted)) >= 0; };
  // Each later group of fields is read from the version that introduced it; for older files the
  // members keep the values they had. The order must match Write.
  if (ok && atLeast("1.33")) {
    int16_t mode = 0, parentSide = 0, childSide = 0;
    float parentFraction = 0, childFraction = 0;
    ok = file.ReadLong(superKey) && file.ReadShort(mode) && file.ReadShort(parentSide) &&
         file.ReadShort(childSide) && file.ReadFloat(parentFraction) && file.ReadFloat(childFraction);
    routeMode_ = mode;
    parentSide_ = parentSide;
    childSide_ = childSide;
    // Goes through SetFractions, so a fraction outside 0 to 1 in the file becomes an automatic
    // end.
    SetFractions(parentFraction, childFraction);
  }
  if (ok && atLeast("1.34")) ok = file.ReadBool(hidden_);
  if (ok && atLeast("1.36"))
    ok = file.ReadBool(followsBoxColor_);
  else
    followsBoxColor_ = ownPen_ == nullptr;
  if (!ok || file.LastError() != 0) return false;
  parent_ = nullptr;
  child_ = nullptr;
  // The ends are found by key in the owner, so the owner must be set and the boxes loaded before
  // the lines. An end that is not found stays null without failing the read; ShouldShow and the
  // drawing code check for that.
  if (owner_ != nullptr) {
    const auto isSymbolKey = [](int32_t key) { return tObjKey(key).GetKind() == tObjKey::kSubCategory; };
    if (isSymbolKey(parentKey) && superKey > 0)
      parent_ = owner_->FindSubCategory(parentKey, dynamic_cast<tErdVertex*>(owner_->FindObject(superKey)));
    else
      parent_ = dynamic_cast<tErdVertex*>(owner_->FindObject(parentKey));
    // The parent is resolved first because a symbol at the child end is looked up through it.
    if (isSymbolKey(childKey))
      child_ = owner_->FindSubCategory(childKey, parent_);
    else
      child_ = dynamic_cast<tErdVertex*>(owner_->FindObject(childKey));
  }
  return true;
}
