#pragma once
// tTextDiffControl: two texts compared line by line, shown in two read-only rich-edit panes that
// scroll together, side by side or one above the other, each under an optional title. Equal
// lines keep the normal colour, changed lines are red in both panes, lines of one text only are
// blue, with an empty (or numbered) line standing in for them in the other pane.
// tDiffRichEdit: one pane; it leaves the keyboard to the control.

#include <cstdint>
#include <string>

#include "foundation/string.h"
#include "gui/rich_edit.h"
#include "gui/view.h"

class tFont;
class tTextCompare;
class tTextDiffControl;

// Owner: the control (counted) and its child list.
class tDiffRichEdit : public tRichEdit {
 public:
  tDiffRichEdit(const tRect& area, tTextDiffControl* control);
  bool HandleEvent(tEvent* event) override;
  bool OnSetFocus(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;

 private:
  tTextDiffControl* control_;  // the parent, not counted
};

// Owner: its parent's child list and its holders. Invariants: the comparison's records point
// into firstText_ and secondText_, which are kept for as long as the records are; the panes
// hold one line per difference record after a filling; current_ is one of the two panes.
class tTextDiffControl : public tView {
 public:
  static constexpr COLORREF kChangedColour = 0x0000FF;   // red
  static constexpr COLORREF kOneSidedColour = 0xFF0000;  // blue

  tTextDiffControl(tWindow* parent, const tRect& area, bool sideBySide, const tStr& firstTitle,
                   const tStr& secondTitle);
  void Cleanup() override;
  void Show() override;
  void SetFont(tFont* font) override;
  bool HandleEvent(tEvent* event) override;
  bool OnSize(tEvent* event) override;
  bool OnSetFocus(tEvent* event) override;
  bool OnPaint(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool OnScroll(tEvent* event) override;

  void SetTexts(const tStr& first, const tStr& second, bool caseSensitive, bool ignoreSpacing);
  void ToggleLayout();

  tDiffRichEdit* GetFirstPane() const { return first_; }
  tDiffRichEdit* GetSecondPane() const { return second_; }
  tDiffRichEdit* GetCurrentPane() const { return current_; }
  void SetCurrentPane(tDiffRichEdit* pane) { current_ = pane; }
  bool IsSideBySide() const { return sideBySide_; }
  double GetScrollRange() const { return scrollRange_; }
  int32_t GetTitleHeight() const { return titleHeight_; }
  bool HasBar(bool vertical) const;
  // The other pane follows the sender's first visible line; the scroll bar follows both.
  void FollowPane(tDiffRichEdit* sender);

 private:
  void Fill(bool numbered);
  // The line's width in the font when it may matter for the horizontal bar, else 0.
  int32_t Measure(tFont& font, const std::string& line, int32_t widest, int32_t narrowest);
  void LayOut();
  void EmptyPanes();
  void CaretToStart();
  void ScrollBoth(UINT message, WORD code);
  void ShowBar(bool vertical, bool show);
  void ApplyBars();

  tDiffRichEdit* first_ = nullptr;   // counted
  tDiffRichEdit* second_ = nullptr;  // counted
  tDiffRichEdit* current_ = nullptr;
  tString firstTitle_;
  tString secondTitle_;
  bool sideBySide_;
  double scrollRange_ = 0;
  tTextCompare* compare_ = nullptr;  // counted, made by the first SetTexts
  int32_t titleHeight_ = 0;
  bool verticalShown_ = false;  // the control's own bars, as the last filling decided
  bool horizontalShown_ = false;
  bool filling_ = false;
  int32_t maxCharWidth_ = 0;  // of the measuring font, for the filling under way  // the panes are being
                              // emptied or filled: they do not follow each other
  tString firstText_;         // what the comparison's records point into
  tString secondText_;
};
