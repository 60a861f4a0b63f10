#pragma once
// The button family: tButton (binds the click handler), tPushButton (with the default mark),
// tCheckBox and tRadioButton over the "button" class. The group box that arranges controls and
// moves the focus among them is in gui/group_box.h.

#include <cstdint>

#include "gui/handler.h"
#include "gui/window.h"

// Base of every clickable button: a window object whose derived class creates the window. A
// click (BN_CLICKED reflected from the control) flips the check state first when the button
// toggles itself, then calls the bound handler as (target, button, value).
// Owner: its holders, like every window; the target is counted until rebound or destroyed.
class tButton : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030022;

  tButton(tWindow* parent, bool autoToggle);
  int32_t ClassId() const override { return kClassId; }
  bool HandleEvent(tEvent* event) override;

  virtual void Click();
  virtual void SetCheck(bool) {}
  virtual bool GetCheck() { return false; }

  void SetHandler(tClassX* target, tHandler handler, int32_t value) { handler_.Set(target, handler, value); }
  bool CallHandler() { return handler_.Call(this); }
  const tHandlerBinding& GetHandler() const { return handler_; }
  bool IsAutoToggle() const { return autoToggle_; }
  void Cleanup() override;  // lets go of the target, so a dialog bound to its buttons can go

 private:
  tHandlerBinding handler_;
  bool autoToggle_ = false;
};

// A push button. The dialog's default button carries BS_DEFPUSHBUTTON; while another push
// button of the same parent has the focus that one carries the mark, and it returns to the
// default button when the focus leaves the push buttons.
class tPushButton : public tButton {
 public:
  static constexpr int32_t kClassId = 1030017;

  tPushButton(const tRect& area, tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
  bool HandleMnemonic(const tKeyStroke& key, tEvent* event) override;
  bool OnSetFocus(tEvent* event) override;
  bool OnKillFocus(tEvent* event) override;

  void SetDefault(bool isDefault);
  bool IsDefault() const { return default_; }
  // This button when it is the default one, else the first default push button among its
  // parent's children; null when none.
  tPushButton* FindDefault();

 private:
  bool default_ = false;
};

// A check box; the check state is the control's. Not an automatic check box: the object toggles
// it through the auto-toggle flag, so a handler sees the new state.
class tCheckBox : public tButton {
 public:
  static constexpr int32_t kClassId = 1030019;

  tCheckBox(tWindow* parent, bool autoToggle);  // the base only: a derived class makes the window
  tCheckBox(const tRect& area, tWindow* parent, bool autoToggle, bool ownerDrawn = false);
  int32_t ClassId() const override { return kClassId; }
  bool HandleMnemonic(const tKeyStroke& key, tEvent* event) override;
  bool GetCheck() override;
  void SetCheck(bool check) override;  // sends nothing when the state already matches
};

// A radio button; with the auto-check flag a click checks it and unchecks the other radio
// buttons of its group box (without one: of its parent). Only a checked radio button takes the
// focus, so arrow keys move between a group's checked button and its other controls.
class tRadioButton : public tCheckBox {
 public:
  static constexpr int32_t kClassId = 1030036;

  tRadioButton(const tRect& area, tWindow* parent, bool autoCheck = true);
  int32_t ClassId() const override { return kClassId; }
  void Click() override;
  void SetCheck(bool check) override;
  bool TakeFocus(bool forward) override;

 private:
  int32_t autoCheck_ = 1;
};

// Class "Button" (at most 7 characters read) with the push-button or default push-button kind.
bool is_push_button_window(HWND window);
// Class "Button" with the radio-button or automatic radio-button kind.
bool is_radio_button_window(HWND window);
// The first child of the window that is a push button carrying BS_DEFPUSHBUTTON; null when none.
HWND find_default_push_button(HWND window);
