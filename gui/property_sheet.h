#pragma once
// Property sheets: tPropertySheetDialog, a dialog with a tab strip and up to three buttons (OK,
// Cancel, Help), each tab showing one page, a tTabDialog living as a child window of the strip.
// The sheet sizes itself to its largest page, asks the pages before a tab change, on OK and on
// close, and tells them when they are shown and hidden. Pages can ask the sheet to accept or to
// close (messages 0xE00 and 0xE01).

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tPropertySheetDialog;
class tPushButton;
class tTabControl;

// A dialog that is a page of a sheet (a child of the sheet's strip) or, without the page flag,
// an ordinary pop-up dialog; every override behaves as tDialog then.
class tTabDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 1030050;
  static constexpr UINT kAcceptSheet = 0xE00;
  static constexpr UINT kCloseSheet = 0xE01;

  tTabDialog(const tRect& area, tWindow* parent, bool page);
  int32_t ClassId() const override { return kClassId; }
  bool TakeFocus(bool forward) override;
  bool FocusNextChild(tWindow* child) override;
  bool FocusPreviousChild(tWindow* child) override;
  bool OnClose(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;

  virtual void OnPageHidden(tPropertySheetDialog*) {}
  virtual void OnPageShown(tPropertySheetDialog*) {}
  virtual bool CanLeavePage(tPropertySheetDialog*) { return true; }
  virtual bool CanApply(tPropertySheetDialog*, bool accepting) { return (void)accepting, true; }
  virtual void AcceptSheet();
  virtual void CloseSheet();

  bool IsPage() const { return page_ != 0; }
  tPropertySheetDialog* GetSheet() const;  // the parent's parent; null for a pop-up dialog

 private:
  int32_t FocusableChild(int32_t from, int32_t step);
  uint32_t page_ = 0;
};

// One page of a sheet: the page (not counted: the window tree owns it) and its help context.
class tDialogTabItem : public tClassX {
 public:
  tDialogTabItem(tTabDialog* page, uint32_t help) : page_(page), help_(help) {}
  tTabDialog* GetPage() const { return page_; }
  uint32_t GetHelp() const { return help_; }

 private:
  tTabDialog* page_;
  uint32_t help_;  // 0: the sheet's default
};
using pDialogTabItem_tCollect = tCollectOf<tDialogTabItem>;

// Owner: its maker, like every dialog. Invariants: pages are 1-based in tab order; current_ is 0
// before the first showing, else a position in pages_; the row height is 21 dialog units when a
// button exists, else 0.
class tPropertySheetDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 1030051;
  static constexpr uint32_t kOkButton = 2;
  static constexpr uint32_t kCancelButton = 4;
  static constexpr uint32_t kHelpButton = 8;

  tPropertySheetDialog(tWindow* parent, uint32_t defaultHelp, uint32_t buttons);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  void Show() override;
  bool HandleEvent(tEvent* event) override;
  bool OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) override;
  bool OnClose(tEvent* event) override;
  virtual bool Apply();
  virtual void OnTabChanged();
  virtual bool OnTabChanging();  // true keeps the current tab

  void AddPage(const tStr& title, tTabDialog* page, bool makeCurrent, uint32_t help);
  bool OnApplyButton(tClassX*, int32_t);
  bool OnCloseButton(tClassX*, int32_t);
  bool OnHelpButton(tClassX*, int32_t);

  tTabControl* GetTabStrip() const { return strip_; }
  int32_t GetPageCount() const { return pages_ ? pages_->Count() : 0; }
  tTabDialog* GetPage(int32_t position) const;  // from 1
  int32_t GetCurrentPage() const { return current_; }
  int32_t GetButtonRowHeight() const { return rowHeight_; }
  tPushButton* GetButton(uint32_t bit) const;
  uint32_t GetHelpContext32() const { return helpContext_; }

 private:
  void SetPageHelp();

  uint32_t defaultHelp_ = 0;
  tTabControl* strip_ = nullptr;              // not counted: a child
  pDialogTabItem_tCollect* pages_ = nullptr;  // counted
  tPushButton* ok_ = nullptr;                 // not counted: children
  tPushButton* cancel_ = nullptr;
  tPushButton* help_ = nullptr;
  int32_t rowHeight_ = 0;
  int32_t buttonCount_ = 0;
  int32_t current_ = 0;
  uint8_t refused_ = 0;
  uint32_t helpContext_ = 0;  // the one now in force
};
