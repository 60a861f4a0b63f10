#pragma once
// tErdSizedBox: what the embedded-diagram box and the logical-view box share. Both show a name
// alone (compact) or a name over a panel (detailed), in their automatic size or in the size the
// user gave with the sizing band (then what does not fit is cut and marked with a triangle), in
// the colour scheme their fill colour selects. Only the fill is a style of their own that they
// draw with; the pens and fonts they keep are written to the record and follow the style table.
// Here: the user and stored sizes, the sizing band and the fixed-size toggle, the scheme choice,
// the picture's shared pieces (bands, shadow, overflow mark, labels), the frame and offset after
// a layout, drawing on the overview and the style-change refreshes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "diagram/elements/erd_vertex.h"
#include "foundation/string.h"

class tBrush;
class tErd;
class tFont;
class tLabel;
class tFile;
class tPainter;
class tPen;
class tVertColors;

// Where a box kind keeps its styles in the style table: a run of pens, the fill, a run of fonts;
// and its look's constants.
struct tSizedBoxKind {
  int32_t firstPen;
  int32_t penCount;  // at most 4
  int32_t fillIndex;
  int32_t firstFont;
  int32_t fontCount;       // at most 4
  int32_t fallbackScheme;  // the scheme of a fill no scheme knows
  int32_t labelInset;      // how much narrower than the bounds the overview clips labels
};

// Owner: as tErdVertex. Invariants: ownBrush_ and the kept pens and fonts are counted or null; after a layout
// the frame, the marks' rectangle and the bounds agree and the offset puts the bounds' corner at the
// position; scheme_ is the main view's (not counted) and null only without a main view.
class tErdSizedBox : public tErdVertex {
 public:
  static constexpr uint32_t kFixedSizeFlag = 0x10;
  static constexpr uint32_t kDescriptionFlag = 0x4;
  static constexpr uint32_t kListFlag = 0x8;
  static constexpr int32_t kLayoutLimit = 3000;

  // Roles of the picture's pieces (graphic flags), by which the fitting step finds them again.
  static constexpr uint32_t kTitleBandRole = 0x80;
  static constexpr uint32_t kPanelRole = 0x100;
  static constexpr uint32_t kNameRole = 0x200;
  static constexpr uint32_t kSheetRole = 0x400;
  static constexpr uint32_t kOverflowRole = 0x800;
  static constexpr uint32_t kShadowRole = 0x1000;
  static constexpr uint32_t kDottedFrameRole = 0x8000;
  static constexpr uint32_t kBodyBandRole = 0x10000;

  tErdSizedBox(int32_t key, tLocation position, uint32_t displayFlags, int32_t state,
               const tSizedBoxKind& kind);
  explicit tErdSizedBox(const tSizedBoxKind& kind);
  ~tErdSizedBox() override;

  void RecalcBounds() override;
  bool IsResizable() override { return true; }
  uint32_t GetKeptFlags() override { return kFixedSizeFlag; }
  void Relayout() override { Layout(true); }
  bool OnHover(tCadView* view, tLocation point, tEvent* event) override;
  bool TrackResize(tCadView* view, tLocation point) override;
  bool EndResize(tCadView* view, tLocation point, tEvent* event) override;
  void DrawObject(tPainter& painter, const tRect* clip) override;
  void DrawMarks(tPainter& painter, const tRect& clip) override;
  tClassX* GetOwnStyle(int32_t index) override { return index == kind_.fillIndex ? ownBrush_ : nullptr; }
  // The kept pens and fonts follow the style table; only the fill is drawn with.
  void SetStyle(int32_t index, tClassX* style, bool redraw) override;
  void LoadStyles() override;
  void ReleaseStyles() override;
  void UseDefaultStyles(tClassX* sender, int32_t value) override;
  void ToggleFixedSize(tClassX* sender, int32_t value) override;
  bool HasFixedSize() override { return (GetFlags() & kFixedSizeFlag) != 0; }
  int32_t GetLineStyleIndex() override { return kind_.fillIndex; }

  // The whole layout; with measure the name sets the minimum size and the picture is fitted to
  // the window's painter afterwards.
  virtual void Layout(bool measure) = 0;

  tArea GetUserSize() const { return userSize_; }
  tArea GetStoredSize() const { return storedSize_; }
  // A stored size becomes the user size too (as a record read gives it).
  void SetStoredSize(tArea size) { storedSize_ = userSize_ = size; }
  tRect GetTextArea() const { return textArea_; }
  bool HasOverflow() const { return overflow_; }
  tVertColors* GetScheme() const { return scheme_; }
  tBrush* GetOwnBrush() const;
  // The style the box keeps at the index (stored, whether it draws with it or not).
  tClassX* GetKeptStyle(int32_t index) const;

 protected:
  // Whether the box lays out in the user's size: a stored size whose area is not 0 (or with a
  // negative side) and the fixed-size flag.
  bool UsesUserSize() const;
  static bool SizeIsSet(tArea size);
  tTmpStr Shown(const tStr& text);  // after the diagram's "capitalise" setting
  tFont* FontAt(int32_t index);
  tPen* PenAt(int32_t index);
  tErd* Diagram() const;
  // The width of the text in the font, measured with the painter when one is given.
  tArea MeasureText(const tStr& text, tFont* font, tPainter* painter);
  // The scheme of the fill colour: the one of that key colour, else the pick-colour table's,
  // else the fallback (dropping the own brush); an own brush of another colour becomes the
  // scheme's key colour.
  void ChooseScheme();
  COLORREF SchemeText() const;
  COLORREF SchemePanel() const;
  COLORREF SchemeKey() const;
  COLORREF SchemeLight() const;
  COLORREF SchemeMiddle() const;
  // A one-line label of the text (as shown), appended; null font and pen take the defaults.
  tGraphic* AddLabel(const tStr& text, tLocation point, uint32_t alignment, int32_t widthLimit, tFont* font,
                     tPen* pen);
  // A gradient band at the back of the picture (or appended) with its role.
  void AddBand(const tRect& rect, bool body, bool toBack);
  // A filled rectangle of the colour with a pen of the colour given.
  static tGraphic* FilledRect(const tRect& rect, COLORREF fill, COLORREF penColour, uint32_t role);
  // The drop shadow behind everything, when the diagram's shadow setting is on.
  void AddShadow(bool toBack);
  // The triangle in the bottom right corner of the rectangle; nothing below 10 pixels high.
  void AddOverflowMark(const tRect& rect);
  // The union of the children's boxes ((0, 0, 1, 1) without any).
  tRect ChildBounds() const;
  tGraphic* FirstWithRole(uint32_t role) const;
  // Steps after a layout: bounds to frame and marks, the fill brush into the state, the offset.
  void FinishLayout(const tRect& bounds);
  // With a window: fit the picture to its painter.
  void FitToWindow();
  // The automatic-size fit shared by both boxes: every label and text measured, the bounds
  // spanning the content (and a wider name), the panel and its dotted frame panelLeft and
  // panelRight beyond it (a second sheet 4 further right), the bands 4 further, the name
  // centred, the shadow moved along.
  void FitAutomatic(tPainter& painter, int32_t panelLeft, int32_t panelRight);
  // The fixed-size fit: the name measured again (a re-layout when the minimum grew) and centred.
  void FitFixed(tPainter& painter, int32_t nameSlack);
  static void MoveName(tLabel& name, int32_t x, tPainter& painter);
  // The minimum size from the measured name.
  virtual tArea MeasureName(tPainter* painter) = 0;
  // The same with the painter of the diagram's window, without one when it has none.
  tArea MeasureNameOnWindow();
  // Refreshes after a change of a style of the box: a font moves the lines too.
  void AfterStyleChange(bool font, bool redraw);
  void InvalidateWithLines();
  // The record's runs of optional pens or fonts; false at the first failure.
  bool WriteKeptPens(tFile& file) const;
  bool WriteKeptFonts(tFile& file) const;
  bool ReadKeptPens(tFile& file);
  bool ReadKeptFonts(tFile& file);

  tClassX* ownBrush_ = nullptr;      // counted
  std::array<tClassX*, 4> pens_{};   // the kind's pen run, counted or null
  std::array<tClassX*, 4> fonts_{};  // the kind's font run, counted or null
  tArea userSize_;
  tArea storedSize_;
  tRect textArea_;
  bool overflow_ = false;
  tVertColors* scheme_ = nullptr;  // the main view's

 private:
  const tSizedBoxKind kind_;
};

// Sorts texts in byte order.
void sort_bytewise(std::vector<tString>& texts);
