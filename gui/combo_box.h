#pragma once
// The combo boxes: tComboBox (a drop-down list) and tEditComboBox (a combo box with an editable
// text, whose edit window a tEdit wraps). Both are list boxes of the library with the combo
// flag set, so every item operation of tListBox serves them.

#include <cstdint>

#include "gui/edit.h"
#include "gui/handler.h"
#include "gui/list_box.h"

// Owner: its holders, like every window. dropDownCount_ of 0 keeps the system's list height;
// a positive count makes the box tall enough for that many items when the list opens.
class tComboBox : public tListBox {
 public:
  static constexpr int32_t kClassId = 1030025;

  tComboBox(const tRect& area, tWindow* parent, bool sorted = false);
  explicit tComboBox(tWindow* parent);  // no window: derived classes create it
  int32_t ClassId() const override { return kClassId; }
  bool HandleEvent(tEvent* event) override;

  void ShowDropDown(bool show);
  bool IsDroppedDown();
  bool SetDroppedWidth(int32_t pixels);
  tRect GetButtonArea();  // the drop-down button in client coordinates

  int32_t dropDownCount = 0;  // items the opened list shows; 0: the system's height
};

// The combo box with an edit. Owner: its holders. It owns its inner edit object, attached to
// the combo box's own edit window (so that window's keys reach the object first); its clean-up
// detaches the edit before the window goes, so the edit window is destroyed once, with the box.
class tEditComboBox : public tComboBox {
 public:
  static constexpr int32_t kClassId = 1030027;

  tEditComboBox(const tRect& area, tWindow* parent, bool simple = false, bool sorted = false);
  ~tEditComboBox() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool FocusNextChild(tWindow* child) override;
  bool FocusPreviousChild(tWindow* child) override;
  bool HandleEvent(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;

  virtual void TextChanged();
  virtual void SetReadOnly(bool readOnly);

  void SetTextChangeHandler(tClassX* target, tHandler handler, int32_t value) {
    textHandler_.Set(target, handler, value);
  }
  HWND GetEditWindow();  // from the combo-box information; may be null
  tEdit* GetEdit() const { return edit_; }
  void LimitText(int32_t characters);

 private:
  tHandlerBinding textHandler_;
  tEdit* edit_ = nullptr;  // counted
};

// The class name is exactly "ComboBox" (compared on at most eight characters).
bool is_combo_box_window(HWND window);
