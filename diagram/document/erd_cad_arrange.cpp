// Moving several diagram objects by rule: aligning and equal spacing of the marked objects, and
// the push that keeps neighbours at their distance from a box that grew or shrank.

#include <climits>
#include <cstdint>
#include <vector>

#include "diagram/document/box_push.h"
#include "diagram/document/erd_cad.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_vertex.h"
#include "foundation/num_list.h"
#include "gui/main_view.h"

// ---- The push records ----

tVertexMoveInfo::tVertexMoveInfo(tErdVertex* vertexBox, const tRect& bounds, int32_t widthChange,
                                 int32_t heightChange)
    : before(bounds), dx(widthChange), dy(heightChange), box(vertexBox) {
  // The record holds its own reference so that the box outlives every use of the record; the
  // destructor gives it back. A null box is allowed and is not counted.
  if (box != nullptr) box->AddRef();
}

tVertexMoveInfo::~tVertexMoveInfo() {
  if (box != nullptr) box->Release();
}

namespace {

// How box j lies from box i on one axis: the gap past i's far edge, else the fraction of i's
// size at which j starts inside it (in (-1, 0]), else 0. A box of size 0 gives no fraction.
float gap_on_axis(int32_t iStart, int32_t iSize, int32_t jStart) {
  // Measured from i's last unit, so a box that starts right after i has gap 1. With i at 10 and
  // size 100, a start at 130 gives 21, and a start at 35 gives -25 / 100 = -0.25. Equal starts
  // give a zero, which the push reads as no relation on this axis.
  const int32_t gap = jStart - (iStart + iSize - 1);
  if (gap > 0) return static_cast<float>(gap);
  if (jStart >= iStart && iSize != 0) return -static_cast<float>(jStart - iStart) / static_cast<float>(iSize);
  return 0;
}

tRect bounds_of(tErdObj* object) {
  tRect bounds;
  object->GetBounds(bounds);
  return bounds;
}

}  // namespace

// Row i, column j tells how box j lay from box i in the recorded bounds. The gaps are worked out
// once, so they keep the old layout as the goal while the boxes themselves move.
tPushTable::tPushTable(const std::vector<tVertexMoveInfo*>& infos)
    : infos_(infos), gaps_(infos.size() * infos.size()), runs_(infos.size(), 0) {
  const size_t n = infos_.size();
  for (size_t i = 0; i < n; ++i) {
    const tRect& a = infos_[i]->before;
    for (size_t j = 0; j < n; ++j) {
      const tRect& b = infos_[j]->before;
      gaps_[i * n + j] = {gap_on_axis(a.x, a.width, b.x), gap_on_axis(a.y, a.height, b.y)};
    }
  }
}

// Counts how often the push went on from this box. The chain stops only cycles; without this limit
// a dense diagram could revisit the same box along a great many different paths.
bool tPushTable::TakeRun(int32_t position) {
  int32_t& runs = runs_[position - 1];
  if (runs >= kRunsPerBox) return false;
  ++runs;
  return true;
}

// ---- Align and equal spacing ----

namespace {

int32_t count_of(tCollect* collection) {
  return collection != nullptr ? collection->Count() : 0;
}

}  // namespace

// A given reference supplies the edge, so one object is enough; without it at least two are
// needed. The band group may be null, the selection list may not.
bool tErdCad::CanAlign(tErdObj* reference) {
  const int32_t least = reference != nullptr ? 1 : 2;
  return count_of(group_) >= least || selectionList_->Count() >= least;
}

void tErdCad::AlignSelection(int32_t mode, tErdObj* reference) {
  if (!CanAlign(reference)) return;
  // The current object serves as reference when it is a diagram element; otherwise the cast gives
  // null and the edge is taken from the set itself.
  if (reference == nullptr) reference = dynamic_cast<tErdObj*>(selected_);
  tRef<tUndoSession> step(new tUndoSession(boxFlags_));
  if (undoList_ != nullptr) undoList_->Add(step.Get());
  tRef<tCollect> set(new tCollect);
  // Works on a copy, with the selection list first. When that list is empty, CanAlign has already
  // shown that the band group exists and is not empty.
  set->AddAll(selectionList_->Count() > 0 ? selectionList_ : group_);
  const auto edge = [mode](const tRect& b) {
    switch (mode) {
      case 0:
        return b.y;
      case 1:
        return b.x;
      case 2:
        return b.x + b.width - 1;
      default:
        return b.y + b.height - 1;
    }
  };
  int32_t value = 0;
  if (reference != nullptr) {
    value = edge(bounds_of(reference));
  } else {
    bool first = true;
    tCollIterOf<tErdObj> objects(set.Get());
    while (tErdObj* object = objects.Next()) {
      const int32_t v = edge(bounds_of(object));
      // Tops and left sides take the smallest edge, right sides and bottoms the largest. The first
      // object always sets the value, so the starting 0 does not count.
      if (first || (mode <= 1 ? v < value : v > value)) value = v;
      first = false;
    }
  }
  tCollIterOf<tErdObj> objects(set.Get());
  while (tErdObj* object = objects.Next()) {
    // Recorded before any move, and also for the lines and symbols skipped next: these are not
    // moved here but follow through RerouteAll at the end.
    step->RecordLocation(object);
    const int32_t kind = object->GetKind();
    if (kind == kErdRelation || kind == kErdSubCategory) continue;
    const tRect b = bounds_of(object);
    tLocation at = object->GetPosition();
    switch (mode) {
      case 0:
        at.y = value;
        break;
      case 1:
        at.x = value;
        break;
      case 2:
        at.x = value - b.width;
        break;
      default:
        at.y = value - b.height;
        break;
    }
    object->MoveTo(at);
  }
  modified_ = true;
  RerouteAll();
}

void tErdCad::SpaceSelectionEvenly(bool vertical) {
  // The first and last objects are the ends and at least one must lie between them. This check
  // also guarantees that the band group is not null when it is chosen below.
  if (count_of(group_) < 3 && selectionList_->Count() < 3) return;
  tRef<tUndoSession> step(new tUndoSession(boxFlags_));
  if (undoList_ != nullptr) undoList_->Add(step.Get());
  tCollect* set = selectionList_->Count() >= 3 ? selectionList_ : group_;
  const auto pos = [vertical](tErdObj* object) {
    const tRect b = bounds_of(object);
    return vertical ? b.y : b.x;
  };
  const auto size = [vertical](tErdObj* object) {
    const tRect b = bounds_of(object);
    return vertical ? b.height : b.width;
  };
  const auto move_to = [vertical](tErdObj* object, int32_t value) {
    tLocation at = object->GetPosition();
    const tRect b = bounds_of(object);
    // Bounds and position may differ by the element's own margin: move by the bounds.
    if (vertical)
      at.y += value - b.y;
    else
      at.x += value - b.x;
    object->MoveTo(at);
  };
  std::vector<tErdObj*> sorted;
  tRef<tCollect> keep(new tCollect);
  int32_t sum = 0;
  tCollIterOf<tErdObj> objects(set);
  while (tErdObj* object = objects.Next()) {
    keep->Add(object);
    step->RecordLocation(object);
    sum += size(object);
    // Insertion by start position; an object with an equal start goes behind those already placed,
    // so ties keep the order of the set.
    auto place = sorted.begin();
    while (place != sorted.end() && pos(*place) <= pos(object)) ++place;
    sorted.insert(place, object);
  }
  const int32_t n = static_cast<int32_t>(sorted.size());
  tErdObj* first = sorted.front();
  tErdObj* last = sorted.back();
  const int32_t inner = sum - size(first) - size(last);
  // Distance from the first object's last unit to the start of the last object. With the first at
  // 0, size 100, the last at 400 and inner sizes 80 and 60, span is 301, inner 140 and gap 161 / 3
  // = 53; the inner objects go to 152 and 284, and the rounding remainder stays before the last
  // one.
  const int32_t span = pos(last) - (pos(first) + size(first) - 1);
  int32_t gap = 0;
  // Too little room: the gap stays 0 and the last object moves outward. With the first at 0, size
  // 100, the last at 150 and inner 140, span is 51 and the last object goes to 239.
  if (span < inner)
    move_to(last, pos(first) + size(first) + inner - 1);
  else
    gap = (span - inner) / (n - 1);
  // Must run upward, because each step reads the position its predecessor has just been given. The
  // two ends are left out.
  for (int32_t index = 1; index < n - 1; ++index) {
    tErdObj* before = sorted[index - 1];
    move_to(sorted[index], pos(before) + size(before) + gap - 1);
  }
  modified_ = true;
  RerouteAll();
}

// ---- The box-expansion push ----

namespace {

// The push on one axis for a box at start o seen from the changed box (start s, size w) with the
// table value g and the change d.
int32_t push_on_axis(float g, int32_t sStart, int32_t sSize, int32_t oStart, int32_t d) {
  if (g == 0) return 0;
  // The wanted distance from the source's last unit to the box. A gap is kept as it was; a
  // fraction is applied to the new size. For g = -0.25 and a source grown from 100 to 140, the
  // target is 1 - 140 * 0.75 = -104; a box still at offset 25 has -114, so it is pushed by 10 to
  // offset 35.
  const float target = g > 0 ? g : 1 - static_cast<float>(sSize) * (1 + g);
  const float current = static_cast<float>(oStart - (sStart + sSize - 1));
  // Growth only pushes boxes that are too close, and shrinking only pulls in boxes that are too
  // far away. A change of 0 moves nothing on this axis.
  if ((d > 0 && current < target) || (d < 0 && current > target))
    return static_cast<int32_t>(target - current);
  return 0;
}

bool user_broke_off() {
  return main_view() != nullptr && main_view()->CheckBreak(nullptr);
}

}  // namespace

bool tErdCad::PushApartBoxes(int32_t s, tPushTable& table, tNumList& chain, int32_t dx, int32_t dy) {
  tErdVertex* source = table.Box(s);
  const tRect S = bounds_of(source);
  const int32_t n = table.Count();
  for (int32_t i = 1; i <= n; ++i) {
    if (user_broke_off()) return false;
    // The chain holds the boxes whose push is still under way, so a box is not moved by those it
    // pushed itself. This method does not enter s: unless the caller has put it in, a nested run
    // may move it.
    if (i == s || chain.Contains(i)) continue;
    tErdVertex* box = table.Box(i);
    // Read anew for each box, since a nested run of an earlier turn may have moved it already.
    const tRect O = bounds_of(box);
    const tPushTable::tGap& gap = table.Gap(s, i);
    const int32_t px = push_on_axis(gap.gx, S.x, S.width, O.x, dx);
    const int32_t py = push_on_axis(gap.gy, S.y, S.height, O.y, dy);
    if (px == 0 && py == 0) continue;
    const tLocation now = box->GetPosition();
    tLocation to{now.x + px, now.y + py};
    if (px < 0 || py < 0) {
      int32_t left = 0;
      int32_t upper = 0;
      FindBlockingNeighbours(i, table, left, upper);
      const auto limit = [&](int32_t neighbour, bool vertical, int32_t& value, int32_t current) {
        if (neighbour <= 0 || table.Box(neighbour)->GetKeyValue() == source->GetKeyValue()) return;
        const tRect N = bounds_of(table.Box(neighbour));
        const int32_t nStart = vertical ? N.y : N.x;
        const int32_t nSize = vertical ? N.height : N.width;
        // A place that leaves at least 20 units to the neighbour is accepted. Otherwise the old
        // table gap applies, at least 6, but never beyond the present position: with a neighbour
        // at 0, size 100, table gap 30, a pull from 150 to 110 ends at 129.
        if (value >= nStart + nSize + 19) return;
        const tPushTable::tGap& g = table.Gap(neighbour, i);
        int32_t m = static_cast<int32_t>(vertical ? g.gy : g.gx);
        if (m < 6) m = 6;
        value = std::min(current, nStart + nSize + m - 1);
      };
      if (px < 0) limit(left, false, to.x, now.x);
      if (py < 0) limit(upper, true, to.y, now.y);
    }
    const tRect& e = extent_;
    if (to.x > e.x + e.width - 1 - O.width) to.x = e.x + e.width - 1 - O.width;
    if (to.y > e.y + e.height - 1 - O.height) to.y = e.y + e.height - 1 - O.height;
    // Compared after the limits: a box held in place by a neighbour or the extent uses up no run
    // and passes nothing on.
    if (to == now) continue;
    box->MoveTo(to);
    // The chain goes on from the pushed box only while its runs last (see tPushTable).
    if (!table.TakeRun(i)) continue;
    chain.Push(i);
    // The nested call uses only the signs of px and py; its distances come from the table and the
    // present bounds. The pop follows even when the user broke off, so the chain is left balanced,
    // while boxes already moved stay where they are.
    const bool going = PushApartBoxes(i, table, chain, px, py);
    chain.Pop();
    if (!going) return false;
  }
  return true;
}

void tErdCad::FindBlockingNeighbours(int32_t b, tPushTable& table, int32_t& left, int32_t& upper) {
  left = 0;
  upper = 0;
  tErdVertex* box = table.Box(b);
  const tRect B = bounds_of(box);
  int32_t leftDistance = INT32_MAX;
  int32_t leftValue = INT32_MAX;
  int32_t upperDistance = INT32_MAX;
  int32_t upperValue = INT32_MAX;
  for (int32_t i = 1; i <= table.Count(); ++i) {
    tErdVertex* other = table.Box(i);
    if (other->GetKeyValue() == box->GetKeyValue()) continue;
    const tRect Q = bounds_of(other);
    const tPushTable::tGap& gap = table.Gap(i, b);
    // Candidates start at or before b and share at least one unit with it on the other axis. This
    // uses present bounds, whereas the gap compared below is from the old layout.
    if (Q.x <= B.x && B.y + B.height - 1 >= Q.y && Q.y + Q.height - 1 >= B.y) {
      const int32_t d = B.x - (Q.x + Q.width - 1);
      // A later candidate must be no farther away and also have a smaller table gap. After one
      // with distance 12 and gap 12, distance 8 with gap 8 replaces it, but distance 5 with gap 15
      // does not.
      if (d <= leftDistance && gap.gx < static_cast<float>(leftValue)) {
        left = i;
        leftDistance = d;
        leftValue = static_cast<int32_t>(gap.gx);
      }
    }
    // The same choice on the vertical axis, independent of the first: one box can be both the left
    // and the upper neighbour.
    if (Q.y <= B.y && B.x + B.width - 1 >= Q.x && Q.x + Q.width - 1 >= B.x) {
      const int32_t d = B.y - (Q.y + Q.height - 1);
      if (d <= upperDistance && gap.gy < static_cast<float>(upperValue)) {
        upper = i;
        upperDistance = d;
        upperValue = static_cast<int32_t>(gap.gy);
      }
    }
  }
}
