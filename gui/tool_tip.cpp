/*
 * Wraps the system tooltip control: AddTool registers a control's window, and a tool registered
 * for tracking is then shown by TrackActivate and placed by TrackPosition.
 */
#include "gui/tool_tip.h"

#include "gui/gui.h"
#include "platform/win32/common_controls.h"

tToolTip::tToolTip(tWindow* parent) : tWindow(parent) {
  tGUI::Get().CreateWindow(this, TOOLTIPS_CLASSA, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           tRect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT}, 0);
}

void tToolTip::Hide() {
  SendMessageA(GetHandle(), TTM_POP, 0, 0);
}

bool tToolTip::AddTool(tWindow* control, const tStr& text, bool tracking) {
  if (!control || !control->GetHandle()) return false;
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // A tracking tool waits for TrackActivate and appears at the exact point given; otherwise the
  // tooltip subclasses the window and watches the mouse itself.
  tool.uFlags = tracking ? (TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE) : (TTF_IDISHWND | TTF_SUBCLASS);
  tool.hwnd = control->GetHandle();
  tool.uId = reinterpret_cast<UINT_PTR>(control->GetHandle());
  // The text is copied by the control; an empty one is asked for at each showing.
  tool.lpszText = text.IsEmpty() ? LPSTR_TEXTCALLBACKA : const_cast<LPSTR>(text.Str());
  return SendMessageA(GetHandle(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
}

LRESULT tToolTip::TrackActivate(bool activate, tWindow* control, intptr_t identifier) {
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = control ? control->GetHandle() : nullptr;
  // The pair of hwnd and uId has to match what AddTool registered; the default identifier of -1
  // yields the window handle for both, as there.
  tool.uId = identifier < 0 ? reinterpret_cast<UINT_PTR>(tool.hwnd) : static_cast<UINT_PTR>(identifier);
  return SendMessageA(GetHandle(), TTM_TRACKACTIVATE, activate ? TRUE : FALSE,
                      reinterpret_cast<LPARAM>(&tool));
}

void tToolTip::TrackPosition(int32_t x, int32_t y) {
  SendMessageA(GetHandle(), TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
}
