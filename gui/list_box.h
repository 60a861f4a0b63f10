#pragma once
// The list-box family: tListBox (single selection) and tMultiListBox (multiple selection) over
// the "listbox" control; the combo boxes (gui/combo_box.h) derive from tListBox and send the
// combo-box form of every message. Positions are 1-based (0: none, not found or append).
// Items may hold tab-separated columns at tab stops counted in average character widths;
// owner-drawn lists draw the columns themselves and cut each field with "..." to fit. The list
// offers type-ahead search and item tooltips that show a column's full text when it is cut.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/handler.h"
#include "gui/window.h"

class tToolTip;

// Owner: its holders, like every window; it owns its tooltip. The handler target is counted and
// serves both handlers, each called as (target, list, value).
// Invariants: tabStops_ holds the tab positions in characters and widestTab_ the largest in
// dialog units; lastCell_ is row * 100 + column of the cell last examined by the tooltip logic
// (-1: none); shownItem_ is the 1-based item whose tip shows (-1: none).
class tListBox : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030014;
  // Timers of the item tooltip: show after a rest, watch the mouse leaving, hide after a while.
  static constexpr UINT_PTR kShowTimer = 1000;
  static constexpr UINT_PTR kLeaveTimer = 1005;
  static constexpr UINT_PTR kHideTimer = 1010;
  static constexpr UINT kShowDelay = 800;            // ms
  static constexpr UINT kLeaveInterval = 100;        // ms
  static constexpr int32_t kHideDoubleClicks = 20;   // the tip hides after so many double-click times
  static constexpr uint32_t kTypeAheadPause = 2000;  // ms: a longer pause starts a new search

  tListBox(const tRect& area, tWindow* parent, bool sorted = false, bool ownerDrawn = false,
           bool integralHeight = false, bool itemTips = false, int32_t itemMargin = 0);
  explicit tListBox(tWindow* parent);  // no window: derived classes create it
  ~tListBox() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  bool OnMeasureItem(tEvent* event) override;
  bool OnDrawItem(tEvent* event) override;
  bool OnMouseMove(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) override;

  virtual void SelectionChanged();
  virtual void DoubleClicked();

  void SetHandlers(tClassX* target, tHandler selectionHandler, tHandler doubleClickHandler, int32_t value);
  tClassX* GetHandlerTarget() const { return handlers_.GetTarget(); }
  int32_t GetUserValue() const { return handlers_.GetValue(); }

  // Items.
  int32_t AddString(const tStr& text, int32_t position = 0);
  // Texts up to a null pointer; a non-zero position advances so that the texts keep their order.
  void AddStringArray(const char* const* texts, int32_t position = 0);
  void AddStrings(tCollect* strings, int32_t position = 0);  // a collection of tStringX
  tString GetItemText(int32_t position);
  void ReadItemText(int32_t position, tString& text);
  bool DeleteItem(int32_t position);
  void Clear();
  int32_t GetCount();
  int32_t GetTopIndex();
  int32_t GetItemHeight();
  bool SetItemHeight(int32_t height);
  // A prefix or exact search after position start (0: from the top), wrapping.
  int32_t FindString(const tStr& text, int32_t start = 0, bool prefix = true);
  int32_t FindSortedPosition(const tStr& text, bool ignoreCase);
  int32_t GetSelection();
  void SetSelection(int32_t position);  // 0 clears
  bool SetTabStops(const tNumList& stops);
  void SetTabStep(int32_t characters);
  const tNumList& GetTabStops() const { return tabStops_; }
  void SetRedraw(bool on);
  tRect GetItemArea(int32_t position);
  // The text cut with "..." to fit the width in pixels in the default font.
  tString FitText(const tStr& text, int32_t width);
  static int32_t TextWidth(const tStr& text);  // in the default font, pixels
  // From the selection (1 when none) on, wrapping: the first item beginning with the search
  // text becomes the selection (the selection handler runs when it changes).
  bool FindAndSelect(int32_t from);
  void SetTypeAhead(bool on) { typeAhead_ = on; }
  const tString& GetTypeAheadText() const { return searchText_; }
  void HideItemTip(bool forgetCell);

  // Multiple selection (meaningful in tMultiListBox).
  bool SetItemSelected(int32_t position, bool on);
  bool IsSelected(int32_t position);
  int32_t GetSelectedCount();
  bool SelectRange(int32_t from, int32_t to, bool on);  // nothing when to < from
  int32_t GetCaretIndex();
  bool SetCaretIndex(int32_t position);

  bool IsComboBox() const { return combo_; }
  tToolTip* GetToolTip() const { return toolTip_; }
  int32_t GetHorizontalExtent() const { return extent_; }
  const tString& GetPendingTipText() const { return tipText_; }
  int32_t GetShownItem() const { return shownItem_; }
  int32_t GetLastCell() const { return lastCell_; }

 protected:
  void Init();
  // Sends the list-box message, or its combo-box form when this is a combo box.
  LRESULT Send(UINT listMessage, WPARAM wParam = 0, LPARAM lParam = 0);
  void SetComboFlag() { combo_ = true; }
  void CreateTip();
  void RecomputeExtent();
  void GrowExtent(const tStr& text);
  int32_t MeasureItem(const tStr& text);
  int32_t ItemMargin() const { return itemMargin_; }

 private:
  bool OnTimer(UINT_PTR timer);
  int32_t TabPixels(int32_t index) const;  // tab stop index (0-based) in pixels

  tHandlerBinding handlers_;  // target, selection handler and the user value
  tHandler doubleClick_ = nullptr;
  int32_t extent_ = 0;     // widest item so far, pixels
  int32_t widestTab_ = 0;  // dialog units
  bool combo_ = false;
  bool typeAhead_ = false;
  tString searchText_;
  uint32_t searchTime_ = 0;  // clock of the last successful type-ahead key
  tNumList tabStops_{false};
  tToolTip* toolTip_ = nullptr;  // counted
  int32_t itemMargin_ = 0;
  tString tipText_;
  int32_t lastCell_ = -1;
  int32_t shownItem_ = -1;
  int32_t pendingItem_ = 0;
  int32_t mouseX_ = 0;
  int32_t mouseY_ = 0;
  tRect cellArea_;
};

// The list with multiple selection; with extended selection Shift and Ctrl clicks extend it,
// without it every click toggles an item.
class tMultiListBox : public tListBox {
 public:
  static constexpr int32_t kClassId = 1030015;

  tMultiListBox(const tRect& area, tWindow* parent, bool sorted = false, bool ownerDrawn = false,
                bool integralHeight = false, bool itemTips = false, bool extendedSelection = false);
  int32_t ClassId() const override { return kClassId; }

  void SelectItem(int32_t position);
  void SelectAll(bool on);
  void ToggleItem(int32_t position);
  void ToggleRange(int32_t from, int32_t to);
  void InvertSelection();
  int32_t GetFocusedSelection();  // the caret item when it is selected, else 0
};
