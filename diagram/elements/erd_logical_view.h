#pragma once
// tErdLogicalView: the box of one logical view of the model on a diagram (kind 12, key kind 6
// with the view's identifier). It shows the view's name alone, its description, or its sorted
// column lines: for a view built from the model's entities the column records ("ENTITY.FIELD :
// COLUMN"), for any other view the parts of its SQL text's select list. Its contents are read
// from the model at every layout; nothing is cached between layouts.

#include <cstdint>
#include <vector>

#include "diagram/elements/erd_sized_box.h"
#include "foundation/string.h"

class tPopUpMenu;

// Owner: as tErdVertex. Invariants: columns_ are sorted in byte order after every layout; the
// second brush and the two further pens only hold what a record brought and are written back
// unchanged.
class tErdLogicalView : public tErdSizedBox {
 public:
  static constexpr int32_t kClassId = 200010022;
  static constexpr uint32_t kShowMoreFlag = 0x2;
  static constexpr int32_t kFirstPen = 59;   // pens 59 .. 61
  static constexpr int32_t kFillIndex = 62;  // the brush
  static constexpr int32_t kFirstFont = 63;  // fonts 63 .. 65
  static constexpr int32_t kFallbackScheme = 24;

  // The flags are those of the display mode.
  tErdLogicalView(int32_t key, tLocation position, uint32_t displayMode, int32_t state);
  tErdLogicalView();
  ~tErdLogicalView() override;

  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdLogicalView; }
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;
  bool OnResourceChanged(int32_t index) override;
  void ReleaseStyles() override;
  tPopUpMenu* BuildContextMenu() override;
  tPopUpMenu* GetContextMenu() override;
  void BuildPicture(tPainter& painter) override;
  void Layout(bool measure) override;

  static uint32_t FlagsForDisplayMode(uint32_t mode);
  // Takes the flags of the display mode (keeping the fixed-size bit); lays out on a change.
  void ApplyDisplayFlags(uint32_t mode);
  // Reads the name, description and column lines from the model.
  void RefreshContents();
  // The view's V_NAME from the model ("" without a view record).
  tTmpStr GetViewName();

  const tString& GetName() const { return viewName_; }
  const tString& GetDescription() const { return description_; }
  const std::vector<tString>& GetColumns() const { return columns_; }
  tClassX* GetSecondBrush() const { return secondBrush_; }
  tClassX* GetFurtherPen(int32_t which) const { return furtherPens_[which & 1]; }

  static void ReleaseMenu();

  // The menu commands (bound to the prototype; they act on the menu's object).
  bool OnEdit(tClassX* sender, int32_t value);
  bool OnDelete(tClassX* sender, int32_t value);
  bool OnHide(tClassX* sender, int32_t value);
  bool OnDescription(tClassX* sender, int32_t value);
  bool OnShowSql(tClassX* sender, int32_t value);
  bool OnColor(tClassX* sender, int32_t value);

 protected:
  tArea MeasureName(tPainter* painter) override;

 private:
  void LayoutAutoSize();
  void LayoutFixedSize();
  int32_t AddListRows(const std::vector<tString>& lines, int32_t x, int32_t y, int32_t fontIndex,
                      int32_t penIndex, const tRect& area);
  void AddColumnRecords(int32_t viewId);

  tString viewName_;
  tString description_;
  std::vector<tString> columns_;
  tClassX* secondBrush_ = nullptr;  // counted; only a record fills it
  tClassX* furtherPens_[2] = {};    // counted; only a record fills them
};
