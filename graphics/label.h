#pragma once
// One line of text anchored at a point, aligned around it, optionally framed and optionally cut
// to a width limit.

#include <cstdint>

#include "foundation/string.h"
#include "graphics/graphic.h"

// Owner: its picture (a text, or a diagram element's picture). Invariant: the offset of the state
// carries the alignment: Align sets it from the codes and the measured size. The tag word has
// kLabelTag set, so that FitLabels finds the label again.
class tLabel final : public tGraphic {
 public:
  static constexpr int32_t kClassId = 1050013;
  // Device pixels of height below which the text is drawn as a line (and measured as at full
  // size: the device's measure would change nothing that can be seen), and below which nothing
  // of it is drawn.
  static constexpr int32_t kLegibleHeight = 4;
  static constexpr int32_t kVisibleHeight = 2;
  // Alignment codes: which part of the text the point is.
  static constexpr uint32_t kRight = 0x2;
  static constexpr uint32_t kLeft = 0x4;  // wins over kRight and kHorizontalCentre
  static constexpr uint32_t kTop = 0x8;   // wins over kBottom and kVerticalCentre
  static constexpr uint32_t kBottom = 0x10;
  static constexpr uint32_t kHorizontalCentre = 0x20;
  static constexpr uint32_t kVerticalCentre = 0x40;

  tLabel(const tStr& text, tLocation point, const tGState& state, uint32_t alignment, bool framed,
         int32_t widthLimit);
  int32_t ClassId() const override { return kClassId; }

  void GetBounds(tRect& bounds) override;
  bool ContainsPoint(tLocation point) override;
  bool Intersects(const tRect& rect) override;
  bool IsInside(const tRect& rect) override;
  void Draw(tPainter& painter) override;

  void Init(const tStr& text, tLocation point, uint32_t alignment, bool framed, int32_t widthLimit);
  // The size in the state's font (the stock system font without one), then Align.
  void Measure();
  // The size as the painter's device measures it in the label's own style, then Align; the
  // size of Measure where the painter shows the text too small to read.
  void MeasureWith(tPainter& painter);
  // The offset from the codes and the size; nothing changes when both parts come to 0.
  void Align();
  void SetFramed(bool framed) { framed_ = framed; }
  bool IsFramed() const { return framed_; }

  const tString& GetText() const { return text_; }
  tLocation GetPoint() const { return point_; }
  tArea GetSize() const { return size_; }
  uint32_t GetAlignment() const { return alignment_; }
  int32_t GetWidthLimit() const { return widthLimit_; }
  // The width drawn: the size cut to the limit when one is set.
  int32_t GetShownWidth() const;

  // The offset the codes give a text of that size.
  static tLocation AlignmentOffset(uint32_t alignment, tArea size);

 private:
  tLocation point_;  // local coordinates
  tString text_;
  uint32_t alignment_ = 0;
  tArea size_;
  tArea naturalSize_;  // as Measure found it
  bool framed_ = false;
  int32_t widthLimit_ = 0;  // 0: none
};
