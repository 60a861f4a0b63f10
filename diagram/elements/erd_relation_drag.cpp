// Reshaping a relationship line by dragging one of its segments: sliding an end along its side,
// moving the middle segment or the bend, moving an end round a corner of its box, and turning the
// route into another form. Segments are numbered from 1 (from the parent end).

#include <cstdint>

#include "diagram/document/erd_cad.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "graphics/cad_view.h"
#include "graphics/polyline.h"
#include "graphics/rect_ops.h"
#include "gui/event.h"
#include "gui/painter.h"

namespace {

// The last pixel inside the box is one less than start plus size: x 10 with width 5 ends at 14.
int32_t right_of(const tRect& r) {
  return r.x + r.width - 1;
}
int32_t bottom_of(const tRect& r) {
  return r.y + r.height - 1;
}
// The sum is taken in 64 bits, so two large coordinates cannot overflow, and the half fits back
// into 32 bits. Division drops toward zero: -3 and 0 give -1.
int32_t half_sum(int32_t a, int32_t b) {
  return static_cast<int32_t>((int64_t{a} + b) / 2);
}
// Halves the first and the last pixel of a side: start 10 gives 12 for size 5 and 11 for size 4.
int32_t middle_of(int32_t start, int32_t size) {
  return static_cast<int32_t>((2 * int64_t{start} + size - 1) / 2);
}

}  // namespace

// Runs once per pointer move. The route's own handler changes sides, fractions, ends and bends,
// then BuildPath turns them into points. Every path returns true, also when the line is not being
// moved or lacks a path or a box.
bool tErdRelation::OnDrag(tCadView* view, tLocation position, tEvent* event) {
  if (GetObjectState() != kMoving || path_ == nullptr || parent_ == nullptr || child_ == nullptr) return true;
  tPainter* painter = view != nullptr ? view->GetDiagramPainter() : nullptr;
  if (IsFirstStep()) {
    // The segment is picked at the point where the button went down, since the pointer may have
    // left the line by now. It then stays chosen for the whole drag unless a change of route hands
    // over to another one.
    const tLocation pressed = owner_ != nullptr ? owner_->GetPressPoint() : position;
    const int32_t segment = path_->FindSegmentNear(pressed, 3);
    dragSegment_ = segment != 0 ? segment : 2;
    SetFirstStep(false);
  } else if (painter != nullptr) {
    // Draws the geometry left by the previous step, so it has to run before anything below changes
    // it. The first step has no such drawing, and the new geometry is drawn at the end.
    DrawMoveFeedback(*painter);
  }
  tLocation pointer = position;
  if (view != nullptr && event != nullptr) pointer = view->WindowToDiagramPoint(event->GetPoint());
  if (owner_ != nullptr) pointer = owner_->SnapPoint(pointer);
  const int32_t x = pointer.x, y = pointer.y;
  // Without a view there is nothing to leave, so the pointer counts as inside. A pointer outside
  // the view leaves the route of a line between two boxes as it is.
  const bool inView = view == nullptr || rect_contains(view->GetViewRect(), pointer);

  if (IsSelfRelation()) {
    const tRect r = parent_->GetFrame();
    tLocation* p = path_->GetPoints();
    if (dragSegment_ == 1) {
      // An end stays 7 pixels clear of both corners: for x 0 and width 100 it can take 7 to 92. A
      // box narrower than 15 pixels leaves no such position, so the end does not move.
      if (r.x + 6 < x && x < r.x + r.width - 7) {
        p[0].x = x;
        parentFraction_ = side_fraction(x - r.x, r.width);
      }
    } else if (dragSegment_ == 4) {
      if (r.y + 6 < y && y < r.y + r.height - 7) {
        p[4].y = y;
        childFraction_ = side_fraction(y - r.y, r.height);
      }
    } else if (p[0].y < position.y) {
      // The bend is kept as a distance from a level 18 below the first point: with that point at
      // 100, a position of 150 stores 32.
      bendY_ = position.y - (p[0].y + 18);
    }
  } else if (inView) {
    // The handlers overwrite the sides in place, so the old ones are kept to tell afterwards which
    // side of a box the line has left.
    const int32_t oldParentSide = parentSide_, oldChildSide = childSide_;
    switch (routeMode_) {
      case kZRoute:
        DragStraight(x, y);
        break;
      case kURoute:
        DragLoop(x, y);
        break;
      case kLRoute:
        DragCorner(x, y);
        break;
      default:
        break;
    }
    if (oldParentSide != parentSide_ || oldChildSide != childSide_) {
      // Lines that stay on the side just left can spread out again, so that side is marked before
      // the owner reroutes what is marked.
      if (oldParentSide != parentSide_) MarkSideForReroute(parent_, oldParentSide);
      if (oldChildSide != childSide_) MarkSideForReroute(child_, oldChildSide);
      needsRoute_ = false;
      if (owner_ != nullptr) owner_->RerouteMarkedLines(this, painter, view);
    }
  }
  // Rebuilt on every step, even if no handler accepted the pointer. The dot and the labels come
  // after it because they are placed on the new path.
  BuildPath();
  PlaceDot();
  if (GetFlags() & kShowCardinality) PlaceCardinal();
  if (GetFlags() & (kShowTitle | kShowRules)) PlaceLabel();
  if (painter != nullptr) {
    DrawMoveFeedback(*painter);
    // The painter is non-null only when the view is, so the view needs no test of its own. No
    // return lies between getting the painter and this release.
    view->ReleaseDiagramPainter(painter);
  }
  return true;
}

// Labels are placed before the bounds are computed, so that the bounds are taken from the final
// layout. Marked lines are rerouted only if an end has a fraction other than 0, the value DragLoop
// stores for an end in the middle of its side.
bool tErdRelation::OnRelease(tCadView* view, tLocation, tEvent*) {
  if (GetObjectState() != kMoving) return true;
  if (GetFlags() & (kShowTitle | kShowRules)) PlaceLabel();
  RecalcBounds();
  if (parentFraction_ != 0 || childFraction_ != 0) {
    tPainter* painter = view != nullptr ? view->GetDiagramPainter() : nullptr;
    if (owner_ != nullptr) owner_->RerouteMarkedLines(this, painter, view);
    if (painter != nullptr) view->ReleaseDiagramPainter(painter);
  }
  return true;
}

// Handles a Z route, whose ends leave on the same axis. An end slides while the pointer is within
// its side. Past a corner the end changes side, and the pointer's place relative to the other box
// decides between a U, a Z on the other axis and an L.
void tErdRelation::DragStraight(int32_t x, int32_t y) {
  if (dragSegment_ == 2) {
    DragStraightMiddle(x, y);
    return;
  }
  tErdVertex* boxX = dragSegment_ == 1 ? parent_ : child_;
  tErdVertex* boxO = boxX == parent_ ? child_ : parent_;
  // These are references to the members, so assigning sideX or sideO changes parentSide_ or
  // childSide_ at once, and later tests of those see the new side.
  int32_t& sideX = boxX == parent_ ? parentSide_ : childSide_;
  int32_t& sideO = boxX == parent_ ? childSide_ : parentSide_;
  const tRect R = boxX->GetFrame();
  const tRect Q = boxO->GetFrame();
  if (parentSide_ == kLeft || parentSide_ == kRight) {
    if (R.y + 6 < y && y < R.y + R.height - 7) {
      FractionOf(boxX) = side_fraction(y - R.y, R.height);
      EndOf(boxX).y = y;
      return;
    }
    // Around each corner lies a band where nothing changes, which keeps the line from flickering
    // between two forms. With y 100 and height 50 the end slides from 107 to 142, turns to the top
    // below 93 and to the bottom above 156.
    int32_t side = -1;
    if (y < R.y - 7) side = kTop;
    if (y > R.y + R.height + 6) side = kBottom;
    if (side < 0) return;
    // ReattachEnd is given only the box, so the new side must be stored before the call.
    sideX = side;
    ReattachEnd(boxX);
    // The pointer is beyond the other box too, so both ends leave by the same side and the route
    // becomes a U. Its bend is stored as the plain coordinate.
    if ((side == kTop && y < Q.y) || (side == kBottom && y > bottom_of(Q))) {
      sideO = side;
      ReattachEnd(boxO);
      routeMode_ = kURoute;
      dragSegment_ = 2;
      bendY_ = y;
    } else if ((side == kTop && y > bottom_of(Q)) || (side == kBottom && y < Q.y)) {
      sideO = side == kTop ? kBottom : kTop;
      // In a Z route the bend is an offset from halfway between the ends, not a coordinate: ends
      // at 100 and 300 with the pointer at 230 store 30. Mixing this up with the U form would
      // throw the middle segment far away.
      bendY_ = y - half_sum(GetPoint(0).y, GetLastPoint().y);
      ReattachEnd(boxO);
      dragSegment_ = 2;
    } else {
      // The pointer is level with the other box, so that box keeps its side and its end takes the
      // pointer's y. The drag passes to that end: if the parent was turned, its side is now top or
      // bottom and segment 3 follows.
      routeMode_ = kLRoute;
      EndOf(boxO).y = y;
      FractionOf(boxO) = side_fraction(y - Q.y, Q.height);
      dragSegment_ = parentSide_ == kLeft || parentSide_ == kRight ? 1 : 3;
    }
    return;
  }
  // The same steps for ends at top and bottom, with x in place of y and left and right as the new
  // sides.
  if (R.x + 6 < x && x < R.x + R.width - 7) {
    FractionOf(boxX) = side_fraction(x - R.x, R.width);
    EndOf(boxX).x = x;
    return;
  }
  int32_t side = -1;
  if (x < R.x - 7) side = kLeft;
  if (x > R.x + R.width + 6) side = kRight;
  if (side < 0) return;
  sideX = side;
  ReattachEnd(boxX);
  if ((side == kLeft && x < Q.x) || (side == kRight && x > right_of(Q))) {
    sideO = side;
    ReattachEnd(boxO);
    routeMode_ = kURoute;
    dragSegment_ = 2;
    bendX_ = x;
  } else if ((side == kLeft && x > right_of(Q)) || (side == kRight && x < Q.x)) {
    sideO = side == kLeft ? kRight : kLeft;
    bendX_ = x - half_sum(GetPoint(0).x, GetLastPoint().x);
    ReattachEnd(boxO);
    dragSegment_ = 2;
  } else {
    routeMode_ = kLRoute;
    EndOf(boxO).x = x;
    FractionOf(boxO) = side_fraction(x - Q.x, Q.width);
    dragSegment_ = parentSide_ == kTop || parentSide_ == kBottom ? 1 : 3;
  }
}

// Moves the middle segment of a Z route while it stays in the gap between the boxes. Pushed more
// than 6 pixels into a box, it turns the route into an L at that box, provided the other end's
// level lies clear of the box.
void tErdRelation::DragStraightMiddle(int32_t x, int32_t y) {
  const tRect A = parent_->GetFrame();
  const tRect B = child_->GetFrame();
  const tLocation p0 = GetPoint(0), p1 = GetPoint(1), p2 = GetPoint(2), p3 = GetLastPoint();
  tErdVertex* turning = nullptr;
  if (parentSide_ == kLeft || parentSide_ == kRight) {
    // The parent is tested before the child, so it wins if both would turn. With a parent at x 100
    // leaving left, x has to pass 106, and the far bend p2 must lie above or below the box, or the
    // L would run through it.
    if (((parentSide_ == kLeft && x > A.x + 6) || (parentSide_ == kRight && x < A.x + A.width - 7)) &&
        (p2.y < A.y - 7 || p2.y > A.y + A.height + 6))
      turning = parent_;
    else if (((childSide_ == kLeft && x > B.x + 6) || (childSide_ == kRight && x < B.x + B.width - 7)) &&
             (p1.y < B.y - 7 || p1.y > B.y + B.height + 6))
      turning = child_;
    if (turning != nullptr) {
      tErdVertex* other = turning == parent_ ? child_ : parent_;
      const tRect R = turning->GetFrame();
      const int32_t e = EndOf(other).y;
      const int32_t side = e < R.y ? kTop : kBottom;
      (turning == parent_ ? parentSide_ : childSide_) = side;
      // The end lands on the edge that faces the other box, straight at the pointer, and the drag
      // goes on with that end's segment.
      EndOf(turning) = {x, side == kTop ? R.y : bottom_of(R)};
      routeMode_ = kLRoute;
      dragSegment_ = turning == parent_ ? 1 : 3;
      FractionOf(turning) = side_fraction(x - R.x, R.width);
    } else if ((parentSide_ == kLeft && x < A.x - 6 && x > B.x + B.width + 5) ||
               (parentSide_ == kRight && x > A.x + A.width + 5 && x < B.x - 6)) {
      // Stored relative to halfway between the ends, so the middle segment keeps its place in
      // proportion when a box moves.
      bendX_ = x - half_sum(p0.x, p3.x);
    }
    return;
  }
  if (((parentSide_ == kTop && y > A.y + 6) || (parentSide_ == kBottom && y < A.y + A.height - 7)) &&
      (p2.x < A.x - 7 || p2.x > A.x + A.width + 6))
    turning = parent_;
  else if (((childSide_ == kTop && y > B.y + 6) || (childSide_ == kBottom && y < B.y + B.height - 7)) &&
           (p1.x < B.x - 7 || p1.x > B.x + B.width + 6))
    turning = child_;
  if (turning != nullptr) {
    tErdVertex* other = turning == parent_ ? child_ : parent_;
    const tRect R = turning->GetFrame();
    const int32_t e = EndOf(other).x;
    const int32_t side = R.x <= e ? kRight : kLeft;
    (turning == parent_ ? parentSide_ : childSide_) = side;
    EndOf(turning) = {side == kRight ? right_of(R) : R.x, y};
    routeMode_ = kLRoute;
    dragSegment_ = turning == parent_ ? 1 : 3;
    FractionOf(turning) = side_fraction(y - R.y, R.height);
  } else if ((parentSide_ == kTop && B.y + B.height + 5 < y && y < A.y - 6) ||
             (parentSide_ == kBottom && A.y + A.height + 5 < y && y < B.y - 6)) {
    bendY_ = y - half_sum(p0.y, p3.y);
  }
}

// Handles a U route, where both ends leave by the same side. The end segments only slide along
// that side; the bend can also be pulled back over the boxes, which changes the route's form.
void tErdRelation::DragLoop(int32_t x, int32_t y) {
  const tRect A = parent_->GetFrame();
  const tRect B = child_->GetFrame();
  if (dragSegment_ == 1 || dragSegment_ == 3) {
    tErdVertex* boxX = dragSegment_ == 1 ? parent_ : child_;
    const tRect R = boxX->GetFrame();
    const int32_t side = boxX == parent_ ? parentSide_ : childSide_;
    if (side == kTop || side == kBottom) {
      if (R.x + 6 < x && x < R.x + R.width - 7) {
        EndOf(boxX).x = x;
        FractionOf(boxX) = side_fraction(x - R.x, R.width);
      }
    } else if (R.y + 6 < y && y < R.y + R.height - 7) {
      EndOf(boxX).y = y;
      FractionOf(boxX) = side_fraction(y - R.y, R.height);
    }
    return;
  }
  if (dragSegment_ != 2) return;
  // Kind 1 moves the bend, 2 turns the route into a Z, 3 and 4 into an L at box A or box B.
  int32_t kind = 0;
  // Tests run in order and the first match wins. For parentSide_ left with A at x 100, B at x 140
  // and both 80 wide, x 93 moves the bend, 98 does nothing, 120 makes an L at A and 150 a Z.
  switch (parentSide_) {
    case kLeft:
      kind = x <= A.x - 7 && x <= B.x - 7           ? 1
             : x > A.x + 6 && x > B.x + 6           ? 2
             : x > A.x + 6 && x < B.x + B.width - 8 ? 3
             : x > B.x + 6 && x < A.x + A.width - 8 ? 4
                                                    : 0;
      break;
    case kRight:
      kind = x >= A.x + A.width + 6 && x >= B.x + B.width + 6 ? 1
             : x < A.x + A.width - 7 && x < B.x + B.width - 7 ? 2
             : x < A.x + A.width - 7 && x > B.x + B.width + 6 ? 3
             : x < B.x + B.width - 7 && x > A.x + A.width + 6 ? 4
                                                              : 0;
      break;
    case kTop:
      kind = y <= A.y - 7 && y <= B.y - 7 ? 1
             : y > A.y + 6 && y > B.y + 6 ? 2
             : y > A.y + 6 && y < B.y - 7 ? 3
             : y > B.y + 6 && y < A.y - 7 ? 4
                                          : 0;
      break;
    case kBottom:
      kind = y >= A.y + A.height + 6 && y >= B.y + B.height + 6 ? 1
             : y < A.y + A.height - 7 && y < B.y + B.height - 7 ? 2
             : y < A.y + A.height - 7 && y > B.y + 7            ? 3
             : y < B.y + B.height - 7 && y > A.y + 7            ? 4
                                                                : 0;
      break;
    default:
      break;
  }
  // Taken before the branches below, because they overwrite parentSide_.
  const bool horizontal = parentSide_ == kLeft || parentSide_ == kRight;
  tLocation* p = path_->GetPoints();
  tLocation& last = p[path_->GetCount() - 1];
  // The points are written directly through p and last, so the path has to be told that they
  // change.
  path_->MarkStale();
  if (kind == 1) {
    const tRect E =
        owner_ != nullptr ? owner_->GetExtent() : tRect{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX, INT32_MAX};
    if (horizontal && E.x < x && x < E.x + E.width - 1) bendX_ = x;
    if (!horizontal && E.y < y && y < E.y + E.height - 1) bendY_ = y;
  } else if (kind == 2 && horizontal) {
    routeMode_ = kZRoute;
    parentSide_ = bottom_of(B) < A.y ? kTop : kBottom;
    childSide_ = bottom_of(A) < B.y ? kTop : kBottom;
    bendY_ = 0;
    p[0].y = parentSide_ == kTop ? A.y : bottom_of(A);
    last.y = childSide_ == kTop ? B.y : bottom_of(B);
    const int32_t m = half_sum(p[0].y, last.y);
    // The pointer drags the end on its own half of the route. With the parent's top at 300 and the
    // child's bottom at 100 the half is 200, so y 250 picks the parent's segment. The other end
    // goes to the middle of its side with fraction 0.
    dragSegment_ = (parentSide_ == kTop && m < y) || (parentSide_ == kBottom && y < m) ? 1 : 3;
    p[0].x = dragSegment_ == 1 ? x : middle_of(A.x, A.width);
    last.x = dragSegment_ == 3 ? x : middle_of(B.x, B.width);
    parentFraction_ = dragSegment_ == 1 ? side_fraction(x - A.x, A.width) : 0;
    childFraction_ = dragSegment_ == 3 ? side_fraction(x - B.x, B.width) : 0;
  } else if (kind == 2) {
    routeMode_ = kZRoute;
    parentSide_ = A.x <= right_of(B) ? kRight : kLeft;
    childSide_ = B.x <= right_of(A) ? kRight : kLeft;
    bendX_ = 0;
    p[0].x = parentSide_ == kRight ? right_of(A) : A.x;
    last.x = childSide_ == kRight ? right_of(B) : B.x;
    const int32_t m = half_sum(p[0].x, last.x);
    dragSegment_ = (parentSide_ == kLeft && m < x) || (parentSide_ == kRight && x < m) ? 1 : 3;
    p[0].y = dragSegment_ == 1 ? y : middle_of(A.y, A.height);
    last.y = dragSegment_ == 3 ? y : middle_of(B.y, B.height);
    parentFraction_ = dragSegment_ == 1 ? side_fraction(y - A.y, A.height) : 0;
    childFraction_ = dragSegment_ == 3 ? side_fraction(y - B.y, B.height) : 0;
  } else if (kind == 3 || kind == 4) {
    tErdVertex* boxX = kind == 3 ? parent_ : child_;
    tErdVertex* boxO = kind == 3 ? child_ : parent_;
    int32_t& sideX = kind == 3 ? parentSide_ : childSide_;
    const tRect R = boxX->GetFrame();
    // e is a copy of the end that stays, while end below is a reference through which the turning
    // end is written.
    const tLocation e = EndOf(boxO);
    tLocation& end = EndOf(boxX);
    routeMode_ = kLRoute;
    if (horizontal) {
      end.x = x;
      FractionOf(boxX) = side_fraction(x - R.x, R.width);
      sideX = e.y < R.y ? kTop : kBottom;
      end.y = sideX == kTop ? R.y : bottom_of(R);
    } else {
      end.y = y;
      FractionOf(boxX) = side_fraction(y - R.y, R.height);
      sideX = R.x <= e.x ? kRight : kLeft;
      end.x = sideX == kRight ? right_of(R) : R.x;
    }
    dragSegment_ = boxX == parent_ ? 1 : 3;
  }
}

// Handles an L route, one end on a left or right side and the other on top or bottom. Segment 1
// drags the parent's end; any other number drags the child's.
void tErdRelation::DragCorner(int32_t x, int32_t y) {
  tErdVertex* boxX = dragSegment_ == 1 ? parent_ : child_;
  tErdVertex* boxO = boxX == parent_ ? child_ : parent_;
  int32_t& sideX = boxX == parent_ ? parentSide_ : childSide_;
  int32_t& sideO = boxX == parent_ ? childSide_ : parentSide_;
  const tRect R = boxX->GetFrame();
  const tRect Q = boxO->GetFrame();
  const int32_t sX = sideX, sO = sideO;
  int32_t kind = 0;
  if (sX == kLeft || sX == kRight) {
    // The other box lies above here. If it spans 0 to 49 and R starts at 100 with height 60, y 130
    // slides the end, 170 makes a U and 80 a Z through the gap. The third case needs boxes that
    // overlap in height.
    if (sO == kBottom)
      kind = y < R.y + R.height - 7 && y > Q.y + Q.height + 6 && y > R.y + 6 ? 1
             : y > R.y + R.height + 6                                        ? 2
             : y < Q.y + Q.height - 7 && y > R.y                             ? 3
             : y < R.y - 7 && y > Q.y + Q.height - 1                         ? 4
                                                                             : 0;
    else
      kind = y > R.y + 6 && y < Q.y - 7 && y < R.y + R.height - 7 ? 1
             : y < R.y - 7                                        ? 2
             : y > Q.y + 6 && y < R.y + R.height - 1              ? 3
             : y > R.y + R.height + 6 && y < Q.y                  ? 4
                                                                  : 0;
    switch (kind) {
      case 1:
        EndOf(boxX).y = y;
        FractionOf(boxX) = side_fraction(y - R.y, R.height);
        break;
      case 2:
        routeMode_ = kURoute;
        dragSegment_ = 2;
        // Pulled away from the other box, the end joins it on the same kind of side, which is what
        // a U route needs.
        sideX = sO;
        ReattachEnd(boxX);
        bendY_ = y;
        break;
      case 3:
        routeMode_ = kZRoute;
        // The dragged end keeps its side and the other box takes the opposite one. Both ends get
        // the same y, so with bend 0 the line is straight; each fraction is measured on its own
        // box.
        sideO = sX == kLeft ? kRight : kLeft;
        EndOf(boxO).x = sX == kLeft ? right_of(Q) : Q.x;
        bendX_ = 0;
        EndOf(boxX).y = y;
        EndOf(boxO).y = y;
        FractionOf(boxX) = side_fraction(y - R.y, R.height);
        FractionOf(boxO) = side_fraction(y - Q.y, Q.height);
        // The end segment of the box the pointer came from keeps following it.
        dragSegment_ = boxX == parent_ ? 1 : 3;
        break;
      case 4:
        dragSegment_ = 2;
        routeMode_ = kZRoute;
        bendY_ = y - half_sum(GetPoint(0).y, GetLastPoint().y);
        // The pointer is in the gap between the boxes, so the dragged end takes the side facing
        // the other box and the middle segment follows.
        sideX = sO == kBottom ? kTop : kBottom;
        ReattachEnd(boxX);
        break;
      default:
        break;
    }
    return;
  }
  // The same four cases along x, for a dragged end on top or bottom and the other end at right or
  // left.
  if (sO == kRight)
    kind = x < R.x + R.width - 7 && x > Q.x + Q.width + 6 && x > R.x + 6 ? 1
           : x > R.x + R.width + 6                                       ? 2
           : x < Q.x + Q.width - 7 && x > R.x                            ? 3
           : x < R.x - 7 && x > Q.x + Q.width - 1                        ? 4
                                                                         : 0;
  else
    kind = x > R.x + 6 && x < Q.x - 7 && x < R.x + R.width - 7 ? 1
           : x < R.x - 7                                       ? 2
           : x > Q.x + 6 && x < R.x + R.width - 1              ? 3
           : x > R.x + R.width + 6 && x < Q.x                  ? 4
                                                               : 0;
  switch (kind) {
    case 1:
      EndOf(boxX).x = x;
      FractionOf(boxX) = side_fraction(x - R.x, R.width);
      break;
    case 2:
      routeMode_ = kURoute;
      dragSegment_ = 2;
      sideX = sO;
      ReattachEnd(boxX);
      bendX_ = x;
      break;
    case 3:
      routeMode_ = kZRoute;
      sideO = sX == kTop ? kBottom : kTop;
      EndOf(boxO).y = sX == kTop ? bottom_of(Q) : Q.y;
      bendY_ = 0;
      EndOf(boxX).x = x;
      EndOf(boxO).x = x;
      FractionOf(boxX) = side_fraction(x - R.x, R.width);
      FractionOf(boxO) = side_fraction(x - Q.x, Q.width);
      dragSegment_ = boxX == parent_ ? 1 : 3;
      break;
    case 4:
      dragSegment_ = 2;
      routeMode_ = kZRoute;
      bendX_ = x - half_sum(GetPoint(0).x, GetLastPoint().x);
      sideX = sO == kRight ? kLeft : kRight;
      ReattachEnd(boxX);
      break;
    default:
      break;
  }
}
