#pragma once
// The in-cell editors a grid field kind opens over a cell: a line editor, a drop-down list, an
// editable combo box, a memo editor and an owner-drawn check box. Each gives its field kind the
// first look at every key and passes the grid's navigation keys on to the grid, its parent.

#include <cstdint>

#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/rich_edit.h"

class tBrowserField;
class tBrush;

// Owner: the field kind (counted) and the grid's child list. Each editor holds its field kind
// counted from construction to clean-up, and makes the field forget it at clean-up or when its
// window goes with the grid's, so a field never names an editor whose window is gone.
class tBrowserEditLine : public tEditLine {
 public:
  static constexpr int32_t kClassId = 1090014;
  tBrowserEditLine(const tRect& area, tWindow* parent, tBrowserField* field);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool TabToNext() override { return false; }
  bool TabToPrevious() override { return false; }

 private:
  tBrowserField* field_;
};

class tBrowserComboBox : public tComboBox {
 public:
  static constexpr int32_t kClassId = 1090015;
  tBrowserComboBox(const tRect& area, tWindow* parent, tBrowserField* field);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;

 private:
  tBrowserField* field_;
};

class tBrowserMemo : public tRichEdit {
 public:
  static constexpr int32_t kClassId = 1090016;
  tBrowserMemo(const tRect& area, tWindow* parent, tBrowserField* field);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool TabToNext() override { return false; }
  bool TabToPrevious() override { return false; }

 private:
  tBrowserField* field_;
};

class tBrowserEditComboBox : public tEditComboBox {
 public:
  static constexpr int32_t kClassId = 1090017;
  tBrowserEditComboBox(const tRect& area, tWindow* parent, tBrowserField* field, bool simple = false,
                       bool sorted = false);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  void SetArea(const tRect& area) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;

 private:
  tBrowserField* field_;
};

// The check state lives in the object (the control's own mark is never used); the window's
// device context is taken on the first paint and kept until the clean-up gives it back.
class tBrowserCheckBox : public tCheckBox {
 public:
  static constexpr int32_t kClassId = 1090018;
  static constexpr COLORREF kFrameColour = 0xB99D7F;
  // background -1: no brush of its own; alignment 0 left, 1 centred.
  tBrowserCheckBox(const tRect& area, tWindow* parent, tBrowserField* field, COLORREF background,
                   int32_t alignment);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  tBrush* GetBackgroundBrush() override { return brush_; }
  bool OnDrawItem(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool TabToNext() override { return false; }
  bool TabToPrevious() override { return false; }
  void Click() override { SetCheck(!checked_); }
  void SetCheck(bool check) override;
  bool GetCheck() override { return checked_; }

 private:
  tBrowserField* field_;
  bool checked_ = false;
  tBrush* brush_ = nullptr;  // counted
  int32_t alignment_;
  HDC ownDC_ = nullptr;  // the window's own context, kept for later paints
};

// The combo keys that go to the grid while the list is closed (and F9 always).
bool is_browser_combo_key(const tKeyStroke& key);
