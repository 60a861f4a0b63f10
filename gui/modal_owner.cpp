#include "gui/modal_owner.h"

#include "gui/app_view.h"
#include "gui/window.h"
#include "platform/win32/window.h"

void own_modal_window(tWindow& window, tWindow* runsFor) {
  HWND handle = window.GetHandle();
  if (handle == nullptr || (GetWindowLongA(handle, GWL_STYLE) & WS_CHILD) != 0) return;
  if (GetWindow(handle, GW_OWNER) != nullptr) return;
  HWND owner = runsFor != nullptr && runsFor->GetHandle() != nullptr
                   ? GetAncestor(runsFor->GetHandle(), GA_ROOT)
                   : nullptr;
  if (owner == nullptr)
    if (tAppView* frame = app_view()) owner = frame->GetHandle();
  if (owner == nullptr || owner == handle) return;
  SetWindowLongPtrA(handle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  RECT outer{};
  RECT own{};
  if (!GetWindowRect(owner, &outer) || !GetWindowRect(handle, &own)) return;
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  SetWindowPos(handle, nullptr, outer.left + (outer.right - outer.left - width) / 2,
               outer.top + (outer.bottom - outer.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
