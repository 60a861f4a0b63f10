#include "gui/button.h"

#include <string_view>

#include "gui/event.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "platform/win32/controls.h"

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// The class name read with at most 7 characters is "Button"; the low byte of the style.
bool button_kind(HWND window, DWORD& kind) {
  if (!window) return false;
  char name[8] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::string_view(name) != "Button") return false;
  kind = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)) & 0xFF;
  return true;
}

bool is_enter(const tKeyStroke& key) {
  return key.GetChar() == 13 || (key.GetChar() == 0 && key.GetCode() == 13);
}

}  // namespace

bool is_push_button_window(HWND window) {
  DWORD kind = 0;
  return button_kind(window, kind) && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

bool is_radio_button_window(HWND window) {
  DWORD kind = 0;
  return button_kind(window, kind) && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

HWND find_default_push_button(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (is_push_button_window(child) && (GetWindowLongPtrA(child, GWL_STYLE) & BS_DEFPUSHBUTTON))
      return child;
  }
  return nullptr;
}

// ---- tButton ----------------------------------------------------------------------------------

tButton::tButton(tWindow* parent, bool autoToggle) : tWindow(parent), autoToggle_(autoToggle) {}

void tButton::Cleanup() {
  if (IsCleanedUp()) return;
  handler_.Clear();
  tWindow::Cleanup();
}

void tButton::Click() {
  if (autoToggle_) SetCheck(!GetCheck());
  CallHandler();
}

bool tButton::HandleEvent(tEvent* event) {
  if (event->message == WM_COMMAND && event->lParam != 0 &&
      reinterpret_cast<HWND>(event->lParam) == GetHandle()) {
    if (HIWORD(static_cast<DWORD>(event->wParam)) == BN_CLICKED) {
      Click();
      return true;
    }
    event->result = 0;
    return false;
  }
  return tWindow::HandleEvent(event);
}

// ---- tPushButton ------------------------------------------------------------------------------

tPushButton::tPushButton(const tRect& area, tWindow* parent) : tButton(parent, false) {
  tGUI::Get().CreateWindow(this, WC_BUTTON, kButtonStyle | BS_PUSHBUTTON, area, 0);
}

void tPushButton::SetDefault(bool isDefault) {
  if (isDefault) {
    tPushButton* present = FindDefault();
    if (present && present != this) present->SetDefault(false);
  }
  SendMessageA(GetHandle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  default_ = isDefault;
}

tPushButton* tPushButton::FindDefault() {
  if (default_) return this;
  tWindow* parent = GetParent();
  if (!parent) return nullptr;
  for (int32_t index = 1; index <= parent->GetChildCount(); ++index) {
    tWindow* child = parent->GetChild(index);
    if (!child || !is_push_button_window(child->GetHandle())) continue;
    auto* button = dynamic_cast<tPushButton*>(child);
    if (button && button->default_) return button;
  }
  return nullptr;
}

bool tPushButton::HandleMnemonic(const tKeyStroke& key, tEvent* event) {
  if (IsHidden() || !IsEnabled()) return false;
  if (!IsMnemonicKey(event)) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(GetHandle(), GWL_STYLE));
    if (!is_enter(key) || (style & BS_TYPEMASK) != BS_DEFPUSHBUTTON) return false;
  }
  SendMessageA(GetHandle(), BM_SETSTATE, TRUE, 0);
  SendMessageA(GetHandle(), BM_SETSTATE, FALSE, 0);
  Click();
  return true;
}

bool tPushButton::OnSetFocus(tEvent* event) {
  tPushButton* found = FindDefault();
  if (!found) return false;
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(GetHandle(), GWL_STYLE));
  if (found == this && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return false;
  auto lost = reinterpret_cast<HWND>(event->wParam);
  if (lost && is_push_button_window(lost))
    SendMessageA(lost, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  else if (found != this)
    SendMessageA(found->GetHandle(), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  SendMessageA(GetHandle(), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  return true;
}

bool tPushButton::OnKillFocus(tEvent* event) {
  tWindow* parent = GetParent();
  if (!parent || GetActiveWindow() != parent->GetHandle()) return false;
  // The window taking the focus: the message names it; the focus record when it does not.
  auto gaining = reinterpret_cast<HWND>(event->wParam);
  if (!gaining) gaining = GetFocus();
  if (gaining && gaining != GetHandle() && is_push_button_window(gaining) &&
      ::GetParent(gaining) == parent->GetHandle())
    return false;
  tPushButton* found = FindDefault();
  if (!found) return false;
  SendMessageA(GetHandle(), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  SendMessageA(found->GetHandle(), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  return true;
}

// ---- tCheckBox --------------------------------------------------------------------------------

tCheckBox::tCheckBox(tWindow* parent, bool autoToggle) : tButton(parent, autoToggle) {}

tCheckBox::tCheckBox(const tRect& area, tWindow* parent, bool autoToggle, bool ownerDrawn)
    : tButton(parent, autoToggle) {
  tGUI::Get().CreateWindow(this, WC_BUTTON, kButtonStyle | (ownerDrawn ? BS_OWNERDRAW : BS_CHECKBOX), area,
                           0);
}

bool tCheckBox::GetCheck() {
  return SendMessageA(GetHandle(), BM_GETCHECK, 0, 0) != 0;
}

void tCheckBox::SetCheck(bool check) {
  if (GetCheck() == check) return;
  SendMessageA(GetHandle(), BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool tCheckBox::HandleMnemonic(const tKeyStroke&, tEvent* event) {
  if (!IsMnemonicKey(event) || !TakeFocus(true)) return false;
  Click();
  return true;
}

// ---- tRadioButton -----------------------------------------------------------------------------

tRadioButton::tRadioButton(const tRect& area, tWindow* parent, bool autoCheck)
    : tCheckBox(parent, false), autoCheck_(autoCheck ? 1 : 0) {
  tGUI::Get().CreateWindow(this, WC_BUTTON, kButtonStyle | BS_RADIOBUTTON, area, 0);
}

void tRadioButton::Click() {
  if (autoCheck_) SetCheck(true);
  CallHandler();
}

void tRadioButton::SetCheck(bool check) {
  if (GetCheck() == check) return;
  if (check && autoCheck_ && GetParent()) {
    auto* box = dynamic_cast<tGroupBox*>(GetGroup());
    tCollect* members = box ? box->GetMembers() : nullptr;
    tWindowIter others = members ? tWindowIter(members) : tWindowIter(GetParent());
    while (tWindow* other = others.Next()) {
      if (other == this || !is_radio_button_window(other->GetHandle())) continue;
      if (auto* button = dynamic_cast<tButton*>(other)) button->SetCheck(false);
    }
  }
  tCheckBox::SetCheck(check);
}

bool tRadioButton::TakeFocus(bool forward) {
  return GetCheck() && tCheckBox::TakeFocus(forward);
}
