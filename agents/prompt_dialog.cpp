#include "agents/prompt_dialog.h"

#include "platform/win32/controls.h"
#include "platform/win32/win32.h"

namespace {
constexpr int32_t kMargin = 6;  // dialog units around the message line
constexpr int kMessageId = 101;
}  // namespace

tPromptDialog::tPromptDialog(const tRect& area, tWindow* parent, bool /*stopButton*/, const tStr& caption)
    : tDialog(area, parent, true) {
  SetText(caption);
  const tRect line = DialogUnitsToArea(kMargin, kMargin, area.width - 2 * kMargin, 10);
  // No static-text control class in the GUI library yet: the Win32 layer's own.
  message_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, line.x, line.y, line.width,
                             line.height, GetHandle(),
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(kMessageId)), nullptr, nullptr);
}

void tPromptDialog::SetMessage(const tStr& text, int32_t width) {
  if (message_ == nullptr) return;
  if (width > 0) {
    RECT bounds{};
    GetWindowRect(message_, &bounds);
    const tRect wanted = DialogUnitsToArea(kMargin, kMargin, width, 10);
    SetWindowPos(message_, nullptr, 0, 0, wanted.width, bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER);
  }
  SetWindowTextA(message_, text.Str());
  UpdateWindow(GetHandle());
}

tTmpStr tPromptDialog::GetMessage() const {
  if (message_ == nullptr) return tTmpStr("");
  char text[512] = {};
  GetWindowTextA(message_, text, static_cast<int>(sizeof(text)));
  return tTmpStr(text);
}
