#pragma once
// A multi-line text as a picture of label lines: one label per line break, or laid out inside an
// area with an optional word wrap.

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/string.h"
#include "graphics/picture.h"

class tFont;

// Owner: its diagram element. Invariants: the children are tLabel lines; area_ is never null
// (an explicit area, or the natural area of the text); lines end at "\n", a "\r" before it is not
// shown. The tag word has kTextTag set. Texts are UTF-8: cutting never splits a character.
class tText final : public tPicture {
 public:
  static constexpr int32_t kClassId = 1050014;
  static constexpr int32_t kMaxWrappedLines = 2000;  // an area of height 0 with wrap on

  tText(const tStr& text, tLocation point, const tGState& state, const tArea* area, int32_t lineSpacing,
        bool wrap);
  tText(const tStr& text, tLocation point, const tArea* area, int32_t lineSpacing, bool wrap);
  int32_t ClassId() const override { return kClassId; }

  void Init(const tStr& text, tLocation point, const tArea* area, int32_t lineSpacing, bool wrap);
  void SetArea(const tRect& area) { area_ = std::make_unique<tRect>(area); }
  const tRect* GetArea() const { return area_.get(); }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  bool GetWrap() const { return wrap_; }
  int32_t GetLineSpacing() const { return lineSpacing_; }
  const tString& GetText() const { return text_; }
  tLocation GetPoint() const { return point_; }

  // Moves the text so that its stored point lands on the given one.
  void MoveTo(tLocation point);
  // Places the text around its point by the codes of tLabel and the size of its bounds.
  void Align(uint32_t alignment);
  // Appends a label line in the picture's pen, brush and font, left-aligned at the point.
  void AddLine(const tStr& text, tLocation point, uint32_t alignment, int32_t widthLimit);

  // Widest character width and height of the text's font (the system font without one).
  tArea GetMaxCharSize();
  // At the stored point: the longest line in characters times the widest character, and the
  // number of lines times the line height.
  tRect GetNaturalArea();
  // One label per line break; empty lines take their height.
  void LayoutLines();
  // The lines inside the area's width and height: wider lines are wrapped word by word (wrap on)
  // or cut at the width.
  void LayoutInArea();
  // From the line position: the words that together stay narrower than the area width, the
  // position moving to the first word left over. A first word too wide on its own is cut a
  // character at a time until it fits (or nothing is left).
  std::string_view TakeFittingWords(std::string_view line, size_t& position, tFont& font);

 private:
  tString text_;
  bool wrap_ = false;
  std::unique_ptr<tRect> area_;  // only width and height steer the layout
  tLocation point_;              // origin of the first line, local coordinates
  int32_t lineSpacing_ = 0;      // added to the character height between lines
};
