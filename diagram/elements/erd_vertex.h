#pragma once
// tErdVertex: the base of the boxes relationship lines attach to (entity boxes, sub-category
// symbols, embedded-diagram and logical-view boxes). A box is a vertex of the diagram's graph
// whose edges are its lines; it gives every box its eight selection marks and sizing band, the
// frame rectangle lines attach to, moving with its lines as XOR outlines, the redraw area that
// includes its lines, the re-colouring of its outgoing lines and the reset of their layout.

#include <cstdint>

#include "diagram/elements/erd_obj.h"

class tErdRelation;
class tSelectRect;
class tSizingRect;
class tVertex;

// Owner: as tErdObj. Invariants: marks_ exists exactly in state 2 and sizingBand_ only in state 4
// (UpdateFeedback rebuilds both on every state change); while the box is in state 3 its lines are
// in state 3 too. vertex_ is set by the diagram while the box is in its graph (not counted here:
// the graph holds it); without one the box has no lines.
class tErdVertex : public tErdObj {
 public:
  static constexpr int32_t kClassId = 200010007;
  static constexpr int32_t kMarkSize = 5;

  tErdVertex(int32_t key, tLocation position, uint32_t displayFlags, int32_t state);
  tErdVertex();
  ~tErdVertex() override;

  int32_t ClassId() const override { return kClassId; }
  void UpdateFeedback() override;
  bool OnDrag(tCadView* view, tLocation position, tEvent* event) override;
  bool OnRelease(tCadView* view, tLocation position, tEvent* event) override;
  bool HitHandle(tLocation point, int32_t& cursor) override;
  void GetRedrawBox(tRect& box, bool withLines) override;
  void DrawMoveFeedback(tPainter& painter) override;
  void InvalidateMarks(tCadBase& document) override;
  void GetMarksBounds(tRect& bounds) override;

  // The box outline in white, not filled.
  virtual void EraseFrame(tPainter& painter);
  // The style index of the fill brush whose colour outgoing lines take; 0 for none.
  virtual int32_t GetLineStyleIndex() { return 0; }

  // The frame rectangle shifted by the box's offset: where lines attach.
  tRect GetFrame() const;
  void SetFrameRect(const tRect& frame) { frame_ = frame; }
  const tRect& GetFrameRect() const { return frame_; }
  // Routes the lines (every one, or those that need a route; with keepRoutes none is routed
  // again) and answers the union of their boxes, (0, 0, 1, 1) when no line was taken.
  tRect RouteLines(bool allLines, bool keepRoutes);
  // The box grown by 5 with its lines and, with neighbours, the lines of the boxes at their
  // other ends.
  tRect CalcRedrawBox(bool withNeighbours, bool keepRoutes);
  // Lines whose parent end is this box (and through a sub-category symbol its lines) follow a
  // change of the fill at the index; forced recolours whatever the index and flag say; with
  // mark they drop their own pens and follow the box colour.
  void RecolorOutgoingLines(int32_t styleIndex, bool forced, bool mark);
  void ResetLinesLayout();
  // Each line attached to the box, in edge order (the callback must not change the graph).
  template <class tVisit>
  void ForEachLine(tVisit visit) const;
  int32_t GetLineCount() const;
  tErdRelation* GetLine(int32_t index) const;  // 1-based, in edge order

  tVertex* GetVertex() const { return vertex_; }
  void SetVertex(tVertex* vertex) { vertex_ = vertex; }
  bool GetOutgoingLinesColor() const { return outgoingLinesColor_; }
  void SetOutgoingLinesColor(bool on) { outgoingLinesColor_ = on; }
  tSelectRect* GetMarks() const { return marks_; }
  tSizingRect* GetSizingBand() const { return sizingBand_; }

 protected:
  void SetSizingBand(tSizingRect* band);
  // The steps the resizable boxes share: the handle under a hovered point of a selected box; the
  // sizing band made on the first step of a resize (at least the minimum size) and moved on the
  // next ones; the marks drawn at the offset (none on the overview); the overview's drawing,
  // every label clipped to the inner rectangle (object-local).
  void HoverHandle(tCadView* view, tLocation point, tEvent* event);
  void TrackSizingBand(tCadView* view, tLocation point);
  void DrawMarksAtOffset(tPainter& painter);
  void DrawOnOverview(tPainter& painter, const tRect& inner);

  tSelectRect* marks_ = nullptr;       // counted
  tSizingRect* sizingBand_ = nullptr;  // owned
  tRect frame_;                        // object-local
  bool outgoingLinesColor_ = false;
  tVertex* vertex_ = nullptr;  // the graph's
};

template <class tVisit>
void tErdVertex::ForEachLine(tVisit visit) const {
  const int32_t count = GetLineCount();
  for (int32_t index = 1; index <= count; ++index) {
    if (tErdRelation* line = GetLine(index)) visit(line);
  }
}
