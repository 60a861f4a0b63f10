#pragma once
// tErdEntity: the box of one model entity on a diagram (kind 1, key kind 1). Its texts are built
// from the dictionary (the name, description, field, index and view lines by the display flags)
// and laid out into a picture in the colour scheme of its fill: automatic size that grows with
// its lines, or the size the user gave it, cut with a corner mark. It resizes with a sizing band,
// keeps its styles (its own fill is the one it draws with), its display-file record and the
// entity menu. tEntityResources is the detached copy of a box's look that copy and paste use.

#include <cstdint>
#include <vector>

#include "diagram/elements/erd_vertex.h"
#include "foundation/string.h"

class tBrush;
class tFont;
class tNumList;
class tPen;
class tPopUpMenu;
class tVertColors;

// The entity box's own styles by style index: pens 1 to 7, brushes 8 to 10, fonts 11 to 16.
inline constexpr int32_t kEntityFirstStyle = 1;
inline constexpr int32_t kEntityLastStyle = 16;
inline constexpr int32_t kEntityFillStyle = 8;
inline constexpr int32_t kAttachedFillStyle = 32;

// Counted; owns a copy of each present style.
class tEntityResources : public tClassX {
 public:
  tEntityResources();
  ~tEntityResources() override;
  tClassX* styles[kEntityLastStyle + 1] = {};  // 1 .. 16, each counted or null
  bool outgoingLinesColor = true;
  tArea userSize;
  bool fixedSize = false;
};

// Owner: as tErdVertex. Invariants: nonKeyStyles_ holds one value per non-key line; userSize_ is
// never below the minimum size while the box has a user-set size (flag 0x400).
class tErdEntity : public tErdVertex {
 public:
  static constexpr int32_t kClassId = 200010006;
  static constexpr uint32_t kFixedSizeFlag = 0x400;
  static constexpr uint32_t kKeptFlags = 0x600;

  // Display-flag bits.
  static constexpr uint32_t kShowName = 0x2;
  static constexpr uint32_t kShowDescription = 0x4;
  static constexpr uint32_t kShowKeys = 0x8;
  static constexpr uint32_t kShowAllFields = 0x10;
  static constexpr uint32_t kPhysical = 0x20;
  static constexpr uint32_t kAncestors = 0x40;
  static constexpr uint32_t kShowIndexes = 0x80;
  static constexpr uint32_t kShowViews = 0x800;

  // Tags of the picture's pieces (the graphic flags), found again by the refinement.
  static constexpr uint32_t kOuterTag = 0x80;
  static constexpr uint32_t kBodyTag = 0x100;
  static constexpr uint32_t kTitleTag = 0x200;
  static constexpr uint32_t kSeparatorTag = 0x400;
  static constexpr uint32_t kCornerTag = 0x800;
  static constexpr uint32_t kShadowTag = 0x1000;
  static constexpr uint32_t kInnerShadowTag = 0x2000;
  static constexpr uint32_t kKeyAreaTag = 0x10000;
  static constexpr uint32_t kLowerOuterTag = 0x200000;

  static constexpr COLORREF kSeparatorColour = 0xC5BDBA;
  static constexpr int32_t kLargestText = 3000;

  tErdEntity(int32_t key, tLocation position, uint32_t displayFlags, int32_t state);
  tErdEntity();
  ~tErdEntity() override;

  int32_t ClassId() const override { return kClassId; }
  void RecalcBounds() override;
  int32_t GetKind() override { return kErdEntity; }
  bool IsResizable() override { return true; }
  uint32_t GetKeptFlags() override { return kKeptFlags; }
  void Relayout() override;
  bool OnHover(tCadView* view, tLocation point, tEvent* event) override;
  bool TrackResize(tCadView* view, tLocation point) override;
  bool EndResize(tCadView* view, tLocation point, tEvent* event) override;
  void DrawObject(tPainter& painter, const tRect* clip) override;
  void DrawMarks(tPainter& painter, const tRect& clip) override;
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;
  bool OnResourceChanged(int32_t index) override;
  void RerouteLines() override;
  tClassX* GetOwnStyle(int32_t index) override;
  void SetStyle(int32_t index, tClassX* style, bool redraw) override;
  void LoadStyles() override;
  void ReleaseStyles() override;
  tPopUpMenu* BuildContextMenu() override;
  tPopUpMenu* GetContextMenu() override;
  void BuildPicture(tPainter& painter) override;
  void UseDefaultStyles(tClassX* sender, int32_t value) override;
  void ToggleFixedSize(tClassX* sender, int32_t value) override;
  bool HasFixedSize() override { return (GetFlags() & kFixedSizeFlag) != 0; }
  int32_t GetLineStyleIndex() override { return kEntityFillStyle; }

  // A new holder with copies of the own styles, the outgoing-lines flag and the user size.
  tEntityResources* CopyResources();
  // Takes copies of the holder's styles and its sizes (null: nothing), then re-lays out.
  void ApplyResources(tEntityResources* resources);
  // Builds the text lines from the dictionary (the box's key and display flags).
  void BuildTextLines();
  // Releases the kept entity menu (the program's end, or a tests' reset).
  static void ReleaseMenu();

  // The menu commands of the entity menu (bound to the prototype; they act on the menu's object).
  bool OnMenuEdit(tClassX* sender, int32_t value);
  bool OnMenuCopyEntity(tClassX* sender, int32_t value);
  bool OnMenuCopyFields(tClassX* sender, int32_t value);
  bool OnMenuDelete(tClassX* sender, int32_t value);
  bool OnMenuHide(tClassX* sender, int32_t value);
  bool OnMenuRelationships(tClassX* sender, int32_t value);
  bool OnMenuDescription(tClassX* sender, int32_t value);
  bool OnMenuViews(tClassX* sender, int32_t value);
  bool OnMenuPhysicalData(tClassX* sender, int32_t value);
  bool OnMenuColor(tClassX* sender, int32_t value);

  const tString& GetName() const { return name_; }
  void SetName(const tStr& name) { name_ = tString(name.Str()); }
  const tString& GetDescription() const { return description_; }
  const tString& GetPrimaryIndexLine() const { return primaryIndexLine_; }
  const std::vector<tString>& GetKeyLines() const { return keyLines_; }
  const std::vector<tString>& GetNonKeyLines() const { return nonKeyLines_; }
  const std::vector<int32_t>& GetNonKeyStyles() const { return nonKeyStyles_; }
  const std::vector<tString>& GetViewLines() const { return viewLines_; }
  const std::vector<tString>& GetIndexLines() const { return indexLines_; }
  tArea GetUserSize() const { return userSize_; }
  tArea GetStoredUserSize() const { return storedUserSize_; }
  void SetStoredUserSize(tArea size) { storedUserSize_ = userSize_ = size; }
  tRect GetTextArea() const { return textArea_; }
  bool IsTruncated() const { return truncated_; }
  tVertColors* GetPaletteEntry() const { return paletteEntry_; }
  // Whether the model records the entity as attached (ATTACHED "T").
  bool IsAttachedEntity();

 private:
  // The layout (with rebuild: the minimum size and the picture rebuilt for the window's painter).
  void Layout(bool rebuild, tPainter* painter);
  void ChooseColourScheme();
  void AutomaticLayout();
  void UserSizeLayout();
  // Places lines from y, each in its font and pen; false when the user size cut them.
  bool PlaceLines(const std::vector<tString>& lines, const std::vector<int32_t>* styles, int32_t fontIndex,
                  int32_t penIndex, int32_t x, int32_t& y, const tRect& area);
  tArea MeasureName(tPainter* painter);
  tTmpStr Shown(const tStr& text);  // after "Capitalize First Letter"
  void InvalidateWithLines();
  // Keeps the style as own style at the index, without a re-layout.
  void SetStyleSilently(int32_t index, tClassX* style);
  void RefreshAfterStyleChange(int32_t index);

  tString name_;
  tString description_;
  tString primaryIndexLine_;
  std::vector<tString> keyLines_;
  std::vector<tString> nonKeyLines_;   // each with its marker: "~" nullable, ";" not null
  std::vector<int32_t> nonKeyStyles_;  // pen index × 4096 + font index
  std::vector<tString> viewLines_;
  std::vector<tString> indexLines_;
  tArea userSize_;
  tArea storedUserSize_;
  tRect textArea_;
  bool truncated_ = false;
  tClassX* styles_[kEntityLastStyle + 1] = {};  // 1 .. 16, each counted or null
  tVertColors* paletteEntry_ = nullptr;         // the main view's, not counted
};
