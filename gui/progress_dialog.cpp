#include "gui/progress_dialog.h"

#include <algorithm>

#include "gui/button.h"
#include "gui/gui.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/controls.h"
#include "platform/win32/message.h"

tProgressBar::tProgressBar(const tRect& area, tWindow* parent) : tWindow(parent) {
  tGUI::Get().CreateWindow(this, PROGRESS_CLASSA, WS_CHILD | WS_VISIBLE, area, 0);
  SetBackgroundColor(0xFFFFFF);
}

void tProgressBar::SetPercent(int32_t value) {
  value = std::clamp(value, 0, 100);
  if (value == lastSent_) return;
  lastSent_ = value;
  ++updates_;
  SendMessageA(GetHandle(), PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

namespace {

tRect with_cancel_row(tRect area, bool withCancel) {
  if (withCancel) area.height += tProgressDialog::kCancelRowHeight;
  return area;
}

}  // namespace

tProgressDialog::tProgressDialog(const tRect& area, tWindow* parent, bool withCancel)
    : tDialog(with_cancel_row(area, withCancel), parent) {
  tRect local = GetLocalArea();
  if (withCancel) {
    const tRect row = DialogUnitsToArea(area.width / 2 - 25, area.height, 50, 14);
    cancel_ = new tPushButton(row, this);
    cancel_->AddRef();
    cancel_->SetText("Cancel");
    cancel_->SetHandler(this, make_handler(&tProgressDialog::OnCancelButton), 0);
    local.height = std::max(row.y - 4, 0);
  }
  const int32_t upper = local.height * 2 / 3;
  message_ = new tTextBox(tRect{4, 4, local.width - 8, upper - 8}, this);
  message_->AddRef();
  SetWindowLongPtrA(message_->GetHandle(), GWL_STYLE,
                    GetWindowLongPtrA(message_->GetHandle(), GWL_STYLE) | SS_CENTER);
  bar_ = new tProgressBar(tRect{4, upper + 4, local.width - 8, local.height - upper - 8}, this);
  bar_->AddRef();
}

void tProgressDialog::Cleanup() {
  if (message_) message_->Release();
  message_ = nullptr;
  if (bar_) bar_->Release();
  bar_ = nullptr;
  if (cancel_) cancel_->Release();
  cancel_ = nullptr;
  tDialog::Cleanup();
}

bool tProgressDialog::OnClose(tEvent*) {
  Cancel();
  return true;
}

bool tProgressDialog::OnCancelButton(tClassX*, int32_t) {
  Cancel();
  return true;
}

void tProgressDialog::Cancel() {
  if (!cancel_ || cancelled_) return;
  cancelled_ = true;
  cancel_->Enable(false);
}

void tProgressDialog::Start() {
  Show();
  if (tAppView* frame = app_view()) frame->BeginWaitCursor(-1);
}

void tProgressDialog::End() {
  if (tAppView* frame = app_view()) frame->EndWaitCursor(false);
  Hide();
}

void tProgressDialog::SetPercent(int32_t value) {
  if (bar_) bar_->SetPercent(value);
}

void tProgressDialog::SetMessage(const tStr& text) {
  if (!message_ || message_->GetText() == tString(text)) return;
  message_->SetText(text);
}
