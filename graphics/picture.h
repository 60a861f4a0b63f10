#pragma once
// The composite graphic: an ordered list of child graphics drawn first to last under the
// picture's own style and offset, with the union of their boxes as its bounds.

#include <cstdint>

#include "foundation/collect.h"
#include "graphics/graphic.h"

using pGraphic_tCollect = tCollectOf<tGraphic>;

// Walks a collection of graphics holding a reference on it, so the collection outlives a child
// whose operation lets go of the picture's other holds.
class tGraphicIter : public tCollIterOf<tGraphic> {
 public:
  using tCollIterOf<tGraphic>::tCollIterOf;
};

// Owner: its parent picture or the diagram object that is it. Invariants: children_ is never
// null; each child is held by one reference of the collection and names this picture as its
// parent; bounds_ is in the picture's own coordinates (offset not included) and follows the
// children only through ExtendBounds, RecalcBounds and RemoveAll: moving a child does not
// update it by itself.
class tPicture : public tGraphic {
 public:
  static constexpr int32_t kClassId = 1050003;

  tPicture();
  explicit tPicture(const tGState& state);
  ~tPicture() override;
  int32_t ClassId() const override { return kClassId; }

  bool HasChildren() const override { return true; }
  void GetBounds(tRect& bounds) override;
  bool ContainsPoint(tLocation point) override;
  bool Intersects(const tRect& rect) override;
  bool IsInside(const tRect& rect) override;
  bool IsNear(tLocation point, int32_t margin) override;
  void Draw(tPainter& painter) override;
  void DrawClipped(tPainter& painter, const tRect& clip) override;
  // Draws the children that meet the clip (given in the parent's coordinates).
  virtual void DrawChildrenClipped(tPainter& painter, const tRect& clip);
  // The union of the children's boxes, skipping boxes whose x + y + width + height is 0; the
  // bounds stay as they were when no child counts.
  virtual void RecalcBounds();

  // Insertion; each one then extends the bounds and makes this picture the child's parent.
  void Add(tGraphic* child);                      // last, the collection's cursor on it
  void InsertFirst(tGraphic* child);              // drawn under all others
  void InsertAfterCursor(tGraphic* child);        // first when the cursor is 0
  void InsertBeforeCursor(tGraphic* child);       // appended when the cursor is 0
  void InsertAt(tGraphic* child, int32_t above);  // after the first `above` children
  void SetCursor(tGraphic* graphic);              // 0 when it is not a child
  int32_t GetCursor() const { return children_->Cursor(); }
  // Takes the child out (releasing it) and recalculates the bounds; nothing for a stranger.
  void Remove(tGraphic* child);
  // Releases every child; the bounds become (0, 0, 1, 1).
  void RemoveAll();
  bool IsEmpty() const { return children_->Count() == 0; }
  int32_t GetCount() const { return children_->Count(); }
  pGraphic_tCollect* GetChildren() const { return children_; }
  tRect GetOwnBounds() const { return bounds_; }  // without the offset
  void SetOwnBounds(const tRect& bounds) { bounds_ = bounds; }

  // The topmost child that is not hidden and contains the point (no reference added); null.
  tGraphic* FindChildAt(tLocation point);
  // A new collection (nobody counts it yet) the caller owns, of the children, first to last, that are not
  // hidden and meet the rectangle; null when none does.
  pGraphic_tCollect* ChildrenIn(const tRect& rect);
  void ExtendBounds(tGraphic* child);
  // Draws one child with this picture's offset added to the child's for the time of the draw;
  // the child's stored offset is the same afterwards. Clipped when a clip is given.
  void DrawChild(tGraphic* child, tPainter& painter, const tRect* clip);
  // Measures every label child again on the painter's device; the bounds' width becomes the
  // widest of their boxes (0 without one), x, y and height staying.
  void FitLabels(tPainter& painter);

 private:
  // After an insertion: the bounds and the parent.
  void Adopt(tGraphic* child);

  pGraphic_tCollect* children_;  // counted
  tRect bounds_;
};
