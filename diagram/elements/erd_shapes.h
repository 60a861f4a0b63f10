#pragma once
// The shapes a user draws with the drawing tools: a rectangle (tErdRect, optionally with rounded
// corners), an oval (tErdOval) and a straight line (tErdPoly). Each holds one primitive in its
// own coordinates, (0, 0) at its position, and appends its pen, brush and geometry to the free
// shapes' record.

#include <cstdint>

#include "diagram/elements/erd_graphic_obj.h"

class tEllipse;
class tLine;
class tRectShape;
class tRectangle;
class tRubberBandLine;
class tSelectLine;

// Display-flag bits of the rectangle and the oval.
inline constexpr uint32_t kShapeFilled = 2;
inline constexpr uint32_t kShapeRounded = 4;  // the rectangle only

// What the rectangle and the oval share: a rectangle-shaped primitive filled by bit 2, hit near
// its outline only when neither filled nor selected, resized to the sizing band, and the record
// "pen, brush, y, x, width, height". Owner: as tErdObj; primitive_ is never null.
class tErdAreaShape : public tErdGraphicObj {
 public:
  bool ContainsPoint(tLocation point) override;
  void Relayout() override;
  bool EndResize(tCadView* view, tLocation point, tEvent* event) override;
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;
  void ToggleShapeFlag() override;
  // The primitive's rectangle on the diagram: its bounds are wider by the pen's width, and a band
  // started from them would grow the shape by twice that width on every resize.
  tRect GetResizeStart() override;
  tPopUpMenu* GetContextMenu() override;

  // The primitive's rectangle in the shape's own coordinates.
  tRect GetShapeRect() const;

 protected:
  tErdAreaShape(tRectShape* primitive, int32_t key, const tRect& rect, uint32_t displayFlags, int32_t state);
  explicit tErdAreaShape(tRectShape* primitive);
  ~tErdAreaShape() override;
  // The primitive takes the flags' fill (and rounding) before it is added to the picture.
  virtual void ApplyShapeFlags() = 0;

  tRectShape* primitive_;  // counted
};

class tErdRect : public tErdAreaShape {
 public:
  static constexpr int32_t kClassId = 200010014;
  // Always filled when made: bit 2 is added to the flags.
  tErdRect(int32_t key, const tRect& rect, uint32_t displayFlags, int32_t state);
  tErdRect();
  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdRect; }
  tRectangle* GetRectangle() const;

 protected:
  void ApplyShapeFlags() override;
};

class tErdOval : public tErdAreaShape {
 public:
  static constexpr int32_t kClassId = 200010013;
  tErdOval(int32_t key, const tRect& rect, uint32_t displayFlags, int32_t state);
  tErdOval();
  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdOval; }
  tEllipse* GetEllipse() const;

 protected:
  void ApplyShapeFlags() override;
};

// A line from its position to the end vector. Its ends are dragged with a rubber-band line that
// keeps the other end fixed; a line never ends shorter than 8 in both directions. Invariants:
// lineMarks_ exists only in state 2; rubberBand_ only while an end is dragged.
class tErdPoly : public tErdGraphicObj {
 public:
  static constexpr int32_t kClassId = 200010017;
  static constexpr int32_t kLineMarkSize = 8;
  static constexpr int32_t kShortestEnd = 8;

  tErdPoly(int32_t key, tLocation start, tLocation end, uint32_t displayFlags, int32_t state);
  tErdPoly();
  ~tErdPoly() override;

  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdPoly; }
  bool ContainsPoint(tLocation point) override;
  void UpdateFeedback() override;
  void Relayout() override;
  bool OnHover(tCadView* view, tLocation point, tEvent* event) override;
  bool HitHandle(tLocation point, int32_t& cursor) override;
  bool TrackResize(tCadView* view, tLocation point) override;
  bool EndResize(tCadView* view, tLocation point, tEvent* event) override;
  void DrawMoveFeedback(tPainter& painter) override;
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;
  tPopUpMenu* BuildContextMenu() override;
  tPopUpMenu* GetContextMenu() override;

  bool OnDelete(tClassX* sender, int32_t value) { return tErdGraphicObj::OnDelete(sender, value); }
  static void ReleaseMenu();

  // The end vector made at least 8 long in one direction: shorter in both, each becomes 8 with
  // its sign (0 counts as positive).
  static tLocation LengthenedEnd(tLocation end);
  // The two ends on the diagram.
  tLocation GetStart() const;
  tLocation GetEnd() const;
  tLine* GetLine() const { return line_; }
  tSelectLine* GetLineMarks() const { return lineMarks_; }

 protected:
  tGraphic* GetShownMarks() const override;

 private:
  tLine* line_;                            // counted, never null
  tRubberBandLine* rubberBand_ = nullptr;  // owned
  tSelectLine* lineMarks_ = nullptr;       // counted
  tLocation anchor_;                       // the fixed end of a drag, on the diagram
  tLocation dragged_;                      // the dragged end
  void SetRubberBand(tRubberBandLine* band);
};
