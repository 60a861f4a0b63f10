#pragma once
// The drawing style of one graphic or one painter: an optional pen, brush, font and coordinate
// offset, each held by counted reference.

#include <cstdint>

#include "foundation/class_x.h"

class tBrush;
class tFont;
class tPen;
class tTransformer;

// Owner: the graphic that embeds it, or the painter (current and saved style). Invariant: each
// non-null part carries exactly one reference of this state. Copies share the four objects; an
// offset shared this way moves every holder when it is changed in place.
class tGState : public tClassX {
 public:
  static constexpr int32_t kClassId = 1050005;

  tGState() = default;
  tGState(const tGState& other);
  tGState(tPen* pen, tBrush* brush, tFont* font, tTransformer* offset);
  ~tGState() override;
  int32_t ClassId() const override { return kClassId; }

  // Shares the other state's four parts.
  tGState& operator=(const tGState& other);

  // Each setter does nothing when the object is the one already held; otherwise the old one is
  // released and the new one (unless null) referenced. Null clears the part.
  void SetPen(tPen* pen);
  void SetBrush(tBrush* brush);
  void SetFont(tFont* font);
  void SetTransformer(tTransformer* offset);
  // The four setters in the order pen, brush, font, offset.
  void SetAll(tPen* pen, tBrush* brush, tFont* font, tTransformer* offset);

  tPen* GetPen() const { return pen_; }
  tBrush* GetBrush() const { return brush_; }
  tFont* GetFont() const { return font_; }
  tTransformer* GetTransformer() const { return offset_; }

  // The target takes this state's non-null pen, brush and font; its other parts stay.
  void MergeStyleInto(tGState& target) const;
  // Adds this state's offset to the target's offset object in place (moving all its holders), or
  // lets the target share this offset when it has none. Only for a state with an offset.
  void MergeOffsetInto(tGState& target) const;

 private:
  tPen* pen_ = nullptr;
  tBrush* brush_ = nullptr;
  tFont* font_ = nullptr;
  tTransformer* offset_ = nullptr;  // null: (0, 0)
};
