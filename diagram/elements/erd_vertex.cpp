#include "diagram/elements/erd_vertex.h"

#include <cstdint>

#include "diagram/document/erd_cad.h"
#include "diagram/elements/erd_relation.h"
#include "graphics/cad_view.h"
#include "graphics/graph.h"
#include "graphics/label.h"
#include "graphics/rect_ops.h"
#include "graphics/rubber_band.h"
#include "graphics/select_marks.h"
#include "gui/brush.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/window.h"

namespace {

// Draws the box outline with a white pen put into the box's state for the call.
void draw_outline_in_white(tErdVertex& box, tPainter& painter) {
  tRef<tPen> white(new tPen(RGB(255, 255, 255), PS_SOLID, 0));
  tRef<tPen> kept(box.GetState().GetPen());
  box.GetState().SetPen(white.Get());
  box.DrawBox(painter, false);
  box.GetState().SetPen(kept.Get());
}

bool has_positive_area(const tRect& rect) {
  return rect.width >= 0 && rect.height >= 0 && int64_t{rect.width} * rect.height != 0;
}

}  // namespace

tErdVertex::tErdVertex(int32_t key, tLocation position, uint32_t displayFlags, int32_t state)
    : tErdObj(key, position, displayFlags, state) {}

tErdVertex::tErdVertex() = default;

tErdVertex::~tErdVertex() {
  if (marks_ != nullptr) marks_->Release();
  SetSizingBand(nullptr);
}

void tErdVertex::SetSizingBand(tSizingRect* band) {
  tSizingRect* old = sizingBand_;
  sizingBand_ = band;
  if (band != nullptr) band->AddRef();
  if (old != nullptr) old->Destroy();
}

int32_t tErdVertex::GetLineCount() const {
  return vertex_ != nullptr ? vertex_->GetEdges()->Count() : 0;
}

tErdRelation* tErdVertex::GetLine(int32_t index) const {
  if (vertex_ == nullptr) return nullptr;
  tEdge* edge = vertex_->GetEdges()->At(index);
  return edge != nullptr ? dynamic_cast<tErdRelation*>(edge->GetObject()) : nullptr;
}

tRect tErdVertex::GetFrame() const {
  const tLocation offset = GetOffset();
  return rect_moved(frame_, offset.x, offset.y);
}

void tErdVertex::UpdateFeedback() {
  if (marks_ != nullptr) {
    marks_->Release();
    marks_ = nullptr;
  }
  SetSizingBand(nullptr);
  switch (GetObjectState()) {
    case kSelected: {
      marks_ = new tSelectRect(GetOwnBounds(), true, kMarkSize);
      marks_->AddRef();
      if (owner_ != nullptr) {
        marks_->GetState().SetPen(dynamic_cast<tPen*>(owner_->GetResource(30)));
        marks_->GetState().SetBrush(dynamic_cast<tBrush*>(owner_->GetResource(31)));
      }
      break;
    }
    case kMoving:
      ForEachLine([](tErdRelation* line) { line->SetState(kMoving); });
      SetFirstStep(true);
      break;
    case kSizing:
      SetFirstStep(true);
      break;
    default:
      break;
  }
}

bool tErdVertex::OnDrag(tCadView* view, tLocation position, tEvent* event) {
  if (GetObjectState() == kSizing) {
    TrackResize(view, position);
    return true;
  }
  if (GetObjectState() != kMoving || view == nullptr) return true;
  tPainter* painter = view->GetDiagramPainter();
  // Hold the lines: a scroll below repaints, and nothing may let go of them meanwhile.
  tRef<tCollect> lines(new tCollect);
  ForEachLine([&](tErdRelation* line) { lines->Add(line); });
  const auto drawOutlines = [&](tPainter& target) {
    DrawMoveFeedback(target);
    for (int32_t index = 1; index <= lines->Count(); ++index)
      static_cast<tErdRelation*>(lines->At(index))->DrawMoveFeedback(target);
  };
  if (IsFirstStep())
    SetFirstStep(false);
  else if (painter != nullptr)
    drawOutlines(*painter);
  if (AutoScroll(view, position, event)) {
    view->ReleaseDiagramPainter(painter);
    view->Update();
    painter = view->GetDiagramPainter();
    position = GetPosition();
  }
  MoveTo(position);
  RouteLines(true, false);
  if (painter != nullptr) {
    drawOutlines(*painter);
    view->ReleaseDiagramPainter(painter);
  }
  return true;
}

bool tErdVertex::OnRelease(tCadView* view, tLocation position, tEvent* event) {
  if (GetObjectState() == kMoving) {
    tRef<tCollect> lines(new tCollect);
    ForEachLine([&](tErdRelation* line) { lines->Add(line); });
    for (int32_t index = 1; index <= lines->Count(); ++index)
      static_cast<tErdRelation*>(lines->At(index))->SetState(kNormal);
    RouteLines(true, false);
  } else if (GetObjectState() == kSizing) {
    EndResize(view, position, event);
  }
  return true;
}

bool tErdVertex::HitHandle(tLocation point, int32_t& cursor) {
  cursor = 0;
  if (marks_ == nullptr) return false;
  const tLocation offset = GetOffset();
  const int32_t handle = marks_->HandleAt({point.x - offset.x, point.y - offset.y});
  cursor = HandleCursorCode(handle);
  return cursor != 0;
}

void tErdVertex::GetRedrawBox(tRect& box, bool withLines) {
  box = CalcRedrawBox(withLines, false);
}

void tErdVertex::DrawMoveFeedback(tPainter& painter) {
  if (painter.GetDrawMode() == -1) return;
  SetFirstStep(false);
  const int previous = painter.GetRasterOp();
  painter.SetRasterOp(R2_XORPEN);
  draw_outline_in_white(*this, painter);
  painter.SetRasterOp(previous);
}

void tErdVertex::InvalidateMarks(tCadBase& document) {
  if (marks_ == nullptr) return;
  tRect bounds;
  marks_->GetBounds(bounds);
  const tLocation offset = GetOffset();
  document.InvalidateArea(rect_moved(bounds, offset.x, offset.y));
}

void tErdVertex::GetMarksBounds(tRect& bounds) {
  if (marks_ == nullptr) return;
  marks_->GetBounds(bounds);
  const tLocation offset = GetOffset();
  bounds = rect_moved(bounds, offset.x, offset.y);
}

void tErdVertex::EraseFrame(tPainter& painter) {
  draw_outline_in_white(*this, painter);
}

tRect tErdVertex::RouteLines(bool allLines, bool keepRoutes) {
  tRect result{0, 0, 1, 1};
  bool first = true;
  ForEachLine([&](tErdRelation* line) {
    if (!allLines && !line->NeedsRoute()) return;
    if (!keepRoutes) line->Reroute();
    const tRect box = line->GetBox();
    result = first ? box : rect_union(result, box);
    first = false;
  });
  return result;
}

tRect tErdVertex::CalcRedrawBox(bool withNeighbours, bool keepRoutes) {
  tRect bounds;
  GetBounds(bounds);
  tRect result = rect_grown(bounds, 5);
  ForEachLine([&](tErdRelation* line) {
    result = rect_union(result, line->GetBox());
    if (!withNeighbours) return;
    tErdVertex* parent = line->GetParentEnd();
    tErdVertex* child = line->GetChildEnd();
    if (parent == child) return;
    tErdVertex* other = parent == this ? child : parent;
    if (other == nullptr) return;
    const tRect around = other->RouteLines(withNeighbours, keepRoutes);
    if (has_positive_area(around)) result = rect_union(result, around);
  });
  return result;
}

void tErdVertex::RecolorOutgoingLines(int32_t styleIndex, bool forced, bool mark) {
  if (!forced && !((styleIndex == 8 || styleIndex == 47) && outgoingLinesColor_)) return;
  const auto recolour = [&](tErdRelation* line, bool invalidateFirst) {
    if (owner_ != nullptr && invalidateFirst) owner_->InvalidateObject(line);
    if (mark) line->SetFollowsBoxColor(true);
    line->Relayout();
    if (owner_ != nullptr) owner_->InvalidateObject(line);
  };
  tRef<tCollect> lines(new tCollect);
  ForEachLine([&](tErdRelation* line) { lines->Add(line); });
  for (int32_t index = 1; index <= lines->Count(); ++index) {
    auto* line = static_cast<tErdRelation*>(lines->At(index));
    if (line->GetParentEnd() != this) continue;
    recolour(line, true);
    tErdVertex* other = line->GetChildEnd();
    if (other == nullptr || other->GetKind() != kErdSubCategory) continue;
    tRef<tCollect> symbolLines(new tCollect);
    other->ForEachLine([&](tErdRelation* symbolLine) { symbolLines->Add(symbolLine); });
    for (int32_t inner = 1; inner <= symbolLines->Count(); ++inner) {
      auto* symbolLine = static_cast<tErdRelation*>(symbolLines->At(inner));
      recolour(symbolLine, symbolLine->GetParentEnd() == other);
    }
  }
}

void tErdVertex::ResetLinesLayout() {
  tRef<tCollect> lines(new tCollect);
  ForEachLine([&](tErdRelation* line) { lines->Add(line); });
  for (int32_t index = 1; index <= lines->Count(); ++index)
    static_cast<tErdRelation*>(lines->At(index))->ResetLayout();
}

// ---- Shared steps of the resizable boxes ----

void tErdVertex::HoverHandle(tCadView* view, tLocation point, tEvent* event) {
  tErdObj::OnHover(view, point, event);
  if (GetObjectState() == kSelected && marks_ != nullptr) {
    const tLocation offset = GetOffset();
    SetActiveHandle(marks_->HandleAt({point.x - offset.x, point.y - offset.y}));
  }
}

void tErdVertex::TrackSizingBand(tCadView* view, tLocation point) {
  if (IsFirstStep()) {
    auto* band = new tSizingRect(view, GetBox(), GetActiveHandle());
    band->SetLimits(minSize_.width, minSize_.height, 0, 0);
    SetSizingBand(band);
    SetFirstStep(false);
  } else if (sizingBand_ != nullptr) {
    sizingBand_->Resize(point);
  }
}

void tErdVertex::DrawMarksAtOffset(tPainter& painter) {
  if (painter.GetDrawMode() == -1 || marks_ == nullptr) return;
  const tLocation offset = GetOffset();
  tRef<tSelectRect> shown(marks_);
  marks_->SetOffset(offset.x, offset.y);
  marks_->Draw(painter);
}

void tErdVertex::DrawOnOverview(tPainter& painter, const tRect& inner) {
  tGState saved(painter.GetState());
  ApplyState(painter);
  const tLocation offset = GetOffset();
  const tRect clip = rect_moved(inner, offset.x, offset.y);
  pGraphic_tCollect* children = GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    auto* child = static_cast<tGraphic*>(*children->Slot(index));
    const bool label = dynamic_cast<tLabel*>(child) != nullptr;
    if (label) painter.SetClip(clip);
    DrawChild(child, painter, nullptr);
    if (label) painter.ResetClip();
  }
  painter.SelectStyle(saved);
}
