#include "gui/dialog_controls.h"

#include "gui/app_view.h"
#include "gui/group_box.h"
#include "platform/win32/win32.h"

tGroupBox* tDialogControls::Group(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text) {
  group_ = nullptr;
  group_ = new tGroupBox(Area(x, y, width, height), dialog_);
  group_->SetText(text);
  return group_;
}

tWindow* tDialogControls::Parent() {
  return group_ != nullptr ? static_cast<tWindow*>(group_) : dialog_;
}

tRect tDialogControls::PlacedArea(int32_t x, int32_t y, int32_t width, int32_t height) {
  tRect area = Area(x, y, width, height);
  if (group_ != nullptr) {
    // A group box places its members relative to itself.
    const tRect box = group_->GetAreaInParent();
    area.x -= box.x;
    area.y -= box.y;
  }
  return area;
}

tTextBox* tDialogControls::Label(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text) {
  auto* label = new tTextBox(PlacedArea(x, y, width, height), Parent());
  label->SetText(text);
  return label;
}

tPushButton* tDialogControls::Push(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text,
                                   tHandler handler, int32_t value) {
  auto* button = new tPushButton(PlacedArea(x, y, width, height), Parent());
  button->SetText(text);
  if (handler != nullptr) button->SetHandler(dialog_, handler, value);
  return button;
}

tCheckBox* tDialogControls::Check(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text,
                                  tHandler handler, int32_t value) {
  auto* box = new tCheckBox(PlacedArea(x, y, width, height), Parent(), true);
  box->SetText(text);
  if (handler != nullptr) box->SetHandler(dialog_, handler, value);
  return box;
}

tRadioButton* tDialogControls::Radio(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text,
                                     tHandler handler, int32_t value) {
  auto* button = new tRadioButton(PlacedArea(x, y, width, height), Parent());
  button->SetText(text);
  if (handler != nullptr) button->SetHandler(dialog_, handler, value);
  return button;
}

tPushButton* tDialogControls::Help(int32_t x, int32_t y, int32_t width, int32_t height, const tStr& text) {
  tPushButton* button = Push(x, y, width, height, text, nullptr);
  tRef<tDialogButtons> shared(new tDialogButtons());
  button->SetHandler(shared.Get(), make_handler(&tDialogButtons::OnHelp), 0);
  return button;
}

tPushButton* tDialogControls::Cancel(int32_t x, int32_t y, int32_t width, int32_t height) {
  tPushButton* cancel = Push(x, y, width, height, tStr("Cancel"), nullptr);
  tRef<tDialogButtons> shared(new tDialogButtons());
  cancel->SetHandler(shared.Get(), make_handler(&tDialogButtons::OnCancel), 0);
  return cancel;
}

tPushButton* tDialogControls::OkCancelHelp(int32_t x, int32_t y, int32_t width, int32_t step, tHandler ok,
                                           const tStr& helpText) {
  tPushButton* okButton = Push(x, y, width, 14, tStr("&OK"), ok);
  okButton->SetDefault(true);
  Cancel(x + step, y, width, 14);
  Help(x + 2 * step, y, width, 14, helpText);
  return okButton;
}

bool tDialogButtons::OnHelp(tClassX*, int32_t) {
  if (tAppView* frame = app_view()) frame->ShowHelpFor(nullptr);
  return true;
}

bool tDialogButtons::OnCancel(tClassX* sender, int32_t) {
  if (auto* button = dynamic_cast<tWindow*>(sender))
    if (tWindow* dialog = button->GetParent()) dialog->SendClose();
  return true;
}

bool is_control_enabled(tWindow* control) {
  return control != nullptr && IsWindowEnabled(control->GetHandle()) != 0;
}

int32_t selection_after_removal(int32_t removed, int32_t remaining) {
  if (remaining <= 0) return 0;
  return removed < remaining ? removed : remaining;
}
