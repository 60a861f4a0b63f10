#include "app/progress_window.h"

#include "gui/app_view.h"
#include "gui/gui.h"
#include "gui/main_view.h"
#include "gui/progress_dialog.h"
#include "gui/view.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"

namespace {

constexpr int32_t kPumpLimit = 500;  // messages one step takes at most

constexpr UINT kNonClientMouseFirst = 0x00A0;  // WM_NCMOUSEMOVE
constexpr UINT kNonClientMouseLast = 0x00A9;   // WM_NCMBUTTONDBLCLK

tWindow* main_window() {
  tMainView* view = main_view();
  return view ? view->AsView() : nullptr;
}

// Mouse input meant for any window but the dialog and its controls is taken off the queue: while
// the work runs nothing else may be clicked, and no click waits to be acted on after it.
void drop_other_mouse_input(HWND dialog, UINT first, UINT last) {
  MSG message{};
  for (int32_t count = 0; count < kPumpLimit && PeekMessageA(&message, nullptr, first, last, PM_NOREMOVE);
       ++count) {
    if (message.hwnd == dialog || IsChild(dialog, message.hwnd)) return;
    PeekMessageA(&message, nullptr, first, last, PM_REMOVE);
  }
}

tProgressWindow* installed_window = nullptr;

}  // namespace

tProgressWindow::~tProgressWindow() {
  End();
}

void tProgressWindow::Start(const tStr& caption) {
  Open(caption, false);
}

void tProgressWindow::StartCancellable(const tStr& caption) {
  Open(caption, true);
}

void tProgressWindow::Open(const tStr& caption, bool withCancel) {
  End();
  tWindow* owner = main_window();
  dialog_ = new tProgressDialog(tRect{0, 0, 150, 50}, owner, withCancel);
  dialog_->AddRef();
  dialog_->SetText(caption);
  if (centred_) {
    if (owner)
      dialog_->CenterInParent();
    else
      dialog_->CenterOnScreen();
  }
  dialog_->Start();
  if (withCancel) {
    // The waiting main window holds the mouse; the Cancel button could never be pressed.
    releasedCapture_ = GetCapture();
    if (releasedCapture_ != nullptr) ReleaseCapture();
  }
  Pump();
}

bool tProgressWindow::Step(const tStr& text, int32_t position) {
  SetMessage(text);
  SetPercent(position);
  return Pump();
}

void tProgressWindow::SetMessage(const tStr& text) {
  if (dialog_) dialog_->SetMessage(text);
}

void tProgressWindow::SetPercent(int32_t position) {
  if (dialog_) dialog_->SetPercent(position);
}

bool tProgressWindow::Pump() {
  if (!dialog_) return true;
  const HWND handle = dialog_->GetHandle();
  if (handle != nullptr && IsWindow(handle)) {
    if (dialog_->GetCancelButton() != nullptr) {
      drop_other_mouse_input(handle, WM_MOUSEFIRST, WM_MOUSELAST);
      drop_other_mouse_input(handle, kNonClientMouseFirst, kNonClientMouseLast);
    }
    MSG message{};
    for (int32_t count = 0; count < kPumpLimit && PeekMessageA(&message, handle, 0, 0, PM_REMOVE); ++count)
      tGUI::Get().DispatchMessage(message);
  }
  return !dialog_->IsCancelled();
}

void tProgressWindow::End() {
  if (!dialog_) return;
  // The mouse goes back to the waiting window before the dialog ends its wait.
  if (releasedCapture_ != nullptr && IsWindow(releasedCapture_) && GetCapture() == nullptr)
    SetCapture(releasedCapture_);
  releasedCapture_ = nullptr;
  tProgressDialog* dialog = dialog_;
  dialog_ = nullptr;
  dialog->End();
  dialog->Kill();
  dialog->Release();
}

tProgressWindow* install_progress_window() {
  static tProgressWindow window;
  set_progress(&window);
  installed_window = &window;
  return &window;
}

void remove_progress_window() {
  if (installed_window == nullptr) return;
  installed_window->End();
  if (&progress() == installed_window) set_progress(nullptr);
  installed_window = nullptr;
}
