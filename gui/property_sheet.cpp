#include "gui/property_sheet.h"

#include <algorithm>

#include "gui/button.h"
#include "gui/event.h"
#include "gui/tab_control.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message.h"

namespace {

int32_t child_position(tWindow* parent, tWindow* child) {
  for (int32_t at = 1; at <= parent->GetChildCount(); ++at)
    if (parent->GetChild(at) == child) return at;
  return 0;
}

bool focusable(tWindow* window) {
  return window->IsEnabled() && !window->IsHidden();
}

}  // namespace

// ---- tTabDialog

tTabDialog::tTabDialog(const tRect& area, tWindow* parent, bool page)
    : tDialog(area, parent, !page), page_(page ? 1 : 0) {}

tPropertySheetDialog* tTabDialog::GetSheet() const {
  tWindow* strip = IsPage() ? GetParent() : nullptr;
  tWindow* sheet = strip ? strip->GetParent() : nullptr;
  return sheet && sheet->ClassId() == tPropertySheetDialog::kClassId
             ? static_cast<tPropertySheetDialog*>(sheet)
             : nullptr;
}

int32_t tTabDialog::FocusableChild(int32_t from, int32_t step) {
  for (int32_t at = from; at >= 1 && at <= GetChildCount(); at += step)
    if (focusable(GetChild(at))) return at;
  return 0;
}

bool tTabDialog::TakeFocus(bool forward) {
  if (!IsPage()) return tDialog::TakeFocus(forward);
  const int32_t at = forward ? FocusableChild(1, 1) : FocusableChild(GetChildCount(), -1);
  return at != 0 && GetChild(at)->TakeFocus(forward);
}

bool tTabDialog::FocusNextChild(tWindow* child) {
  if (!IsPage()) return tDialog::FocusNextChild(child);
  const int32_t at = FocusableChild(child ? child_position(this, child) + 1 : 1, 1);
  if (at == 0) return GetParent() ? GetParent()->FocusNextChild(this) : false;
  return GetChild(at)->TakeFocus(true);
}

bool tTabDialog::FocusPreviousChild(tWindow* child) {
  if (!IsPage()) return tDialog::FocusPreviousChild(child);
  const int32_t at = FocusableChild(child ? child_position(this, child) - 1 : GetChildCount(), -1);
  if (at == 0) return GetParent() ? GetParent()->FocusPreviousChild(this) : false;
  return GetChild(at)->TakeFocus(false);
}

bool tTabDialog::OnClose(tEvent* event) {
  if (!IsPage()) return tDialog::OnClose(event);
  CloseSheet();  // Esc in a page closes the whole sheet
  return true;
}

bool tTabDialog::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (!IsPage()) return tDialog::OnKeyDown(key, event);
  if (event && IsMnemonicKey(event)) {
    tWindowIter children(this);
    while (tWindow* child = children.Next())
      if (child->HandleMnemonic(key, event)) return true;
  }
  return GetParent() ? GetParent()->OnKeyDown(key, event) : false;
}

void tTabDialog::AcceptSheet() {
  if (tPropertySheetDialog* sheet = GetSheet()) PostMessageA(sheet->GetHandle(), kAcceptSheet, 0, 0);
}

void tTabDialog::CloseSheet() {
  if (tPropertySheetDialog* sheet = GetSheet()) PostMessageA(sheet->GetHandle(), kCloseSheet, 0, 0);
}

// ---- tPropertySheetDialog

tPropertySheetDialog::tPropertySheetDialog(tWindow* parent, uint32_t defaultHelp, uint32_t buttons)
    : tDialog(tRect{0, 0, 0, 0}, parent), defaultHelp_(defaultHelp), helpContext_(defaultHelp) {
  pages_ = new pDialogTabItem_tCollect();
  pages_->AddRef();
  strip_ = new tTabControl(DialogUnitsToArea(7, 7, 0, 0), this, false, false, false);
  auto make = [&](uint32_t bit, const char* text, bool (tPropertySheetDialog::*handler)(tClassX*, int32_t)) {
    if (!(buttons & bit)) return static_cast<tPushButton*>(nullptr);
    auto* button = new tPushButton(DialogUnitsToArea(0, 0, 50, 14), this);
    button->SetText(text);
    button->SetHandler(this, make_handler(handler), 0);
    ++buttonCount_;
    return button;
  };
  ok_ = make(kOkButton, "OK", &tPropertySheetDialog::OnApplyButton);
  cancel_ = make(kCancelButton, "Cancel", &tPropertySheetDialog::OnCloseButton);
  help_ = make(kHelpButton, "Help", &tPropertySheetDialog::OnHelpButton);
  rowHeight_ = buttonCount_ > 0 ? 21 : 0;
}

void tPropertySheetDialog::Cleanup() {
  if (pages_) pages_->Release();
  pages_ = nullptr;
  ok_ = cancel_ = help_ = nullptr;
  tDialog::Cleanup();
}

tTabDialog* tPropertySheetDialog::GetPage(int32_t position) const {
  if (!pages_ || position < 1 || position > pages_->Count()) return nullptr;
  return pages_->At(position)->GetPage();
}

tPushButton* tPropertySheetDialog::GetButton(uint32_t bit) const {
  return bit == kOkButton ? ok_ : bit == kCancelButton ? cancel_ : bit == kHelpButton ? help_ : nullptr;
}

bool tPropertySheetDialog::OnApplyButton(tClassX*, int32_t) {
  Apply();
  return true;
}
bool tPropertySheetDialog::OnCloseButton(tClassX*, int32_t) {
  SendClose();
  return true;
}
bool tPropertySheetDialog::OnHelpButton(tClassX*, int32_t) {
  if (tAppView* frame = app_view()) frame->ShowHelpFor(nullptr);
  return true;
}

void tPropertySheetDialog::AddPage(const tStr& title, tTabDialog* page, bool makeCurrent, uint32_t help) {
  if (!page) return;
  page->SetParent(strip_);
  strip_->AddTab(title);
  const int32_t rowsHeight = strip_->GetTabArea(0).height * std::max(strip_->GetRowCount(), 1);
  pages_->Add(new tDialogTabItem(page, help));
  if (makeCurrent) current_ = pages_->Count();
  const tArea pageSize = page->GetWindowSize();
  const tArea need{pageSize.width + 6, rowsHeight + pageSize.height + 6};
  tArea stripSize = strip_->GetWindowSize();
  if (stripSize.width < need.width || stripSize.height < need.height) {
    // Mended: the strip grows in each direction to the larger need, so that a taller but
    // narrower page added later does not cut off the wider pages before it.
    stripSize = tArea{std::max(stripSize.width, need.width), std::max(stripSize.height, need.height)};
    strip_->SetSize(stripSize.width, stripSize.height);
    const int32_t clientWidth = stripSize.width + DialogUnitsToPixels(14);
    const int32_t clientHeight = stripSize.height + DialogUnitsToPixelsY(rowHeight_ + 14);
    const tArea frame = GetWindowSize();
    const tRect local = GetLocalArea();
    SetSize(clientWidth + frame.width - local.width, clientHeight + frame.height - local.height);
    if (buttonCount_ > 0) {
      const int32_t rowWidth = DialogUnitsToPixels(buttonCount_ * 54 - 4);
      int32_t x = (clientWidth - rowWidth) / 2;
      const int32_t y = stripSize.height + DialogUnitsToPixelsY(14);
      for (tPushButton* button : {ok_, cancel_, help_}) {
        if (!button) continue;
        button->MoveTo(x, y);
        x += DialogUnitsToPixels(54);
      }
    }
  }
  page->MoveTo(3, rowsHeight + 3);
  if (GetParent())
    CenterInParent();
  else
    CenterOnScreen();
}

void tPropertySheetDialog::SetPageHelp() {
  const uint32_t help = current_ > 0 ? pages_->At(current_)->GetHelp() : 0;
  helpContext_ = help != 0 ? help : defaultHelp_;
  SetHelpTopic(static_cast<uint16_t>(helpContext_));
}

void tPropertySheetDialog::Show() {
  tDialog::Show();
  if (GetPageCount() == 0) return;
  if (current_ == 0) current_ = 1;
  strip_->SetCurrentTab(current_ - 1);
  for (int32_t position = 1; position <= GetPageCount(); ++position)
    if (position != current_) GetPage(position)->Hide();
  GetPage(current_)->Show();
  SetPageHelp();
}

bool tPropertySheetDialog::Apply() {
  for (int32_t position = 1; position <= GetPageCount(); ++position)
    if (!GetPage(position)->CanApply(this, true)) return false;
  Accept();
  return true;
}

bool tPropertySheetDialog::OnClose(tEvent* event) {
  for (int32_t position = 1; position <= GetPageCount(); ++position)
    if (!GetPage(position)->CanApply(this, false)) return false;
  return tDialog::OnClose(event);
}

bool tPropertySheetDialog::OnTabChanging() {
  if (GetPageCount() == 0 || strip_->GetCurrentTab() < 0 || current_ == 0) return false;
  if (!GetPage(current_)->CanLeavePage(this)) {
    refused_ = 1;
    return true;
  }
  return false;
}

void tPropertySheetDialog::OnTabChanged() {
  if (refused_) {
    strip_->SetCurrentTab(current_ - 1);
    refused_ = 0;
    return;
  }
  const int32_t tab = strip_->GetCurrentTab();
  if (tab >= 0 && tab < GetPageCount()) {
    tTabDialog* old = current_ > 0 ? GetPage(current_) : nullptr;
    tTabDialog* shown = GetPage(tab + 1);
    if (old) old->OnPageHidden(this);
    shown->OnPageShown(this);
    if (old) old->Hide();
    current_ = tab + 1;
    shown->Show();
  }
  if (GetPageCount() > 0) SetPageHelp();
}

bool tPropertySheetDialog::OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) {
  if (sender == strip_ && code == static_cast<int32_t>(TCN_SELCHANGING)) {
    // A dialog answers a notification through its message-result word.
    SetWindowLongPtrA(GetHandle(), DWLP_MSGRESULT, OnTabChanging() ? 1 : 0);
    event->result = 1;
    return true;
  }
  if (sender == strip_ && code == static_cast<int32_t>(TCN_SELCHANGE)) {
    OnTabChanged();
    return true;
  }
  return tDialog::OnNotify(sender, id, code, event);
}

bool tPropertySheetDialog::HandleEvent(tEvent* event) {
  if (event->message == tTabDialog::kAcceptSheet) {
    Apply();
    return true;
  }
  if (event->message == tTabDialog::kCloseSheet) {
    SendClose();
    return true;
  }
  return tDialog::HandleEvent(event);
}
