#pragma once
// tErdGraphicObj: the base of the free shapes a user draws on a diagram (rectangles, ovals, lines,
// free texts, the title box). They stand for no model object: key 0, an own outline pen (style
// 27) and fill brush (style 28) or the diagram's defaults, eight selection marks, moving with a
// dotted XOR frame, resizing with a sizing band, and the free shapes' context menu. The base is
// never placed on a diagram; one empty object of it is the target of its menu's items.

#include <cstdint>

#include "diagram/elements/erd_obj.h"

class tBrush;
class tPen;
class tSelectRect;
class tSizingRect;

// Owner: as tErdObj. Invariants: marks_ exists only in state 2, sizingBand_ only in state 4
// from the first drag of a resize to the release; ownPen_ and ownBrush_ are also in the state.
class tErdGraphicObj : public tErdObj {
 public:
  static constexpr int32_t kClassId = 200010011;
  static constexpr int32_t kPenIndex = 27;
  static constexpr int32_t kBrushIndex = 28;
  static constexpr int32_t kMarksPenIndex = 30;
  static constexpr int32_t kMarksBrushIndex = 31;
  static constexpr int32_t kMarkSize = 5;
  static constexpr int32_t kWidthCount = 4;
  static const int32_t kLineWidths[kWidthCount];  // 1, 2, 3, 4

  tErdGraphicObj(int32_t key, tLocation position, uint32_t displayFlags, int32_t state);
  tErdGraphicObj();
  ~tErdGraphicObj() override;

  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdGraphic; }
  bool IsResizable() override { return true; }
  void UpdateFeedback() override;
  void Relayout() override {}
  bool OnDrag(tCadView* view, tLocation position, tEvent* event) override;
  bool OnHover(tCadView* view, tLocation point, tEvent* event) override;
  bool OnRelease(tCadView* view, tLocation position, tEvent* event) override;
  bool HitHandle(tLocation point, int32_t& cursor) override;
  bool TrackResize(tCadView* view, tLocation point) override;
  bool EndResize(tCadView* view, tLocation point, tEvent* event) override;
  void DrawObject(tPainter& painter, const tRect* clip) override;
  void DrawMoveFeedback(tPainter& painter) override;
  void DrawMarks(tPainter& painter, const tRect& clip) override;
  void InvalidateMarks(tCadBase& document) override;
  void GetMarksBounds(tRect& bounds) override;
  bool OnResourceChanged(int32_t index) override;

  tClassX* GetOwnStyle(int32_t index) override;
  void SetStyle(int32_t index, tClassX* style, bool redraw) override;
  void LoadStyles() override;
  void ReleaseStyles() override;
  void UseDefaultStyles(tClassX* sender, int32_t value) override;
  tPopUpMenu* BuildContextMenu() override;
  tPopUpMenu* GetContextMenu() override;

  // Where a resize's sizing band starts, on the diagram: the shape's box.
  virtual tRect GetResizeStart() { return GetBox(); }
  // The "&Fill" command's effect on the menu's object: nothing here, the filled shapes toggle
  // their fill bit.
  virtual void ToggleShapeFlag() {}

  bool OnFill(tClassX* sender, int32_t value);
  bool OnLineWidth(tClassX* sender, int32_t value);
  // The selection's Delete when this shape is among several selected objects, else the diagram's
  // delete of this shape with its own question.
  bool OnDelete(tClassX* sender, int32_t value);
  static void ReleaseMenu();

  tSelectRect* GetMarks() const { return marks_; }
  tSizingRect* GetSizingBand() const { return sizingBand_; }

 protected:
  // The free shapes' menu, built once; the line-width sub-menu, kept for the width checks.
  static tPopUpMenu* SharedMenu();
  static tPopUpMenu* WidthMenu();
  // Releases the marks and the band, and in states 3 and 4 sets the first-step flag.
  void ClearFeedback();
  void SetSizingBand(tSizingRect* band);
  // Invalidate, re-lay out, invalidate, modified; an immediate redraw when asked.
  void RefreshAfterStyleChange(bool redraw);
  void SetOwnPen(tPen* pen);
  void SetOwnBrush(tBrush* brush);
  // The two indexes the shape keeps own styles of: 27 and 28 here (the free text has 25 and 26).
  virtual void GetOwnStyleIndexes(int32_t& first, int32_t& second) const {
    first = kPenIndex;
    second = kBrushIndex;
  }
  // Takes the style as the own style of the index; false for an index the shape keeps none of.
  virtual bool TakeOwnStyle(int32_t index, tClassX* style);
  bool IsOwnStyleIndex(int32_t index) const;
  // The shape's graphic state takes the pen, brush or font.
  void PutInState(tClassX* style);
  // The marks drawn in state 2 (the line has its own two end marks); null outside it.
  virtual tGraphic* GetShownMarks() const;
  // The drawn shapes' tail of the record: own pen, own brush, four geometry values (32-bit;
  // 16-bit when an old-format file is read). Reading takes the pen and brush as the own ones.
  bool WriteStylesAndGeometry(tFile& file, const int32_t (&values)[4]);
  bool ReadStylesAndGeometry(tFile& file, int32_t (&values)[4]);
  // The four width items of a "Line &Width" sub-menu and the two of a "Send &To" sub-menu.
  static void AppendWidthItems(tPopUpMenu* widths, tClassX* target);
  static void AppendSendToItems(tPopUpMenu* sendTo, tClassX* target);

  tSelectRect* marks_ = nullptr;       // counted
  tSizingRect* sizingBand_ = nullptr;  // owned
  tPen* ownPen_ = nullptr;             // counted
  tBrush* ownBrush_ = nullptr;         // counted

 private:
  void ReleaseOwnStyles();
};
