#pragma once
// The tab strip of the GUI library over the system tab control: the pages' controls are child
// windows of the strip; the strip keeps the keyboard focus cycling through itself and the shown
// page's controls, and can draw its tabs itself in its own colours.

#include <cstdint>

#include "foundation/string.h"
#include "gui/window.h"

// Owner: its parent (child list) and whoever counts it. Tab positions are 0-based (-1: none).
// Its font is the window's (tWindow::SetFont counts it and sets it on the control with redraw).
class tTabControl : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030047;
  static constexpr int32_t kMaxTabText = 40;  // bytes of a tab text read back

  tTabControl(const tRect& area, tWindow* parent, bool multiLine, bool toolTips, bool ownerDrawn);
  int32_t ClassId() const override { return kClassId; }

  bool AddTab(const tStr& text);
  bool InsertTab(const tStr& text, int32_t position);
  bool DeleteTab(int32_t position);
  bool DeleteAllTabs();
  bool SetTabText(int32_t position, const tStr& text);
  tString GetTabText(int32_t position);
  tRect GetTabArea(int32_t position);
  bool SetCurrentTab(int32_t position);
  int32_t GetCurrentTab();
  int32_t GetRowCount();
  int32_t GetTabCount();
  int32_t FindTab(const tStr& text);

  // The colours of owner-drawn tabs (0x00BBGGRR); a selected text colour of -1 follows the text
  // colour.
  void SetColors(COLORREF background, COLORREF tab, COLORREF selectedTab, COLORREF text,
                 COLORREF selectedText);
  COLORREF GetSelectedTextColor() const { return selectedTextColour_; }
  bool IsOwnerDrawn() const { return ownerDrawn_; }
  // Invalidates the band of the tabs (down to 11 pixels into the page area), with erasing.
  void RepaintTabs();

  // tWindow: the page area inside the tabs.
  tRect GetLocalArea() override;
  tArea GetSize() override;
  bool TakeFocus(bool forward) override;
  bool FocusNextChild(tWindow* child) override;
  bool FocusPreviousChild(tWindow* child) override;
  COLORREF GetTextColor() override { return textColour_; }
  bool EraseBackground(tEvent* event) override;
  bool OnDrawItem(tEvent* event) override;
  bool OnDoubleClick(tEvent* event) override { return tWindow::OnDoubleClick(event); }
  bool TabToNext() override;
  bool TabToPrevious() override;

 private:
  // The first (forward) or last focusable child from a position on, skipping disabled and
  // hidden ones; 0 when none.
  int32_t FocusableAfter(int32_t index);
  int32_t FocusableBefore(int32_t index);
  bool LeaveForward();
  bool LeaveBackward();

  COLORREF backgroundColour_ = 0;
  COLORREF tabColour_ = 0;
  COLORREF selectedTabColour_ = 0;
  COLORREF textColour_ = static_cast<COLORREF>(-1);
  COLORREF selectedTextColour_ = static_cast<COLORREF>(-1);
  bool ownerDrawn_ = false;
};
