#include "gui/modal_owner.h"

#include "gui/app_view.h"
#include "platform/win32/window.h"

namespace {

POINT owner_corner(HWND owner) {
  RECT outer{};
  if (owner == nullptr || !GetWindowRect(owner, &outer)) return POINT{0, 0};
  return POINT{outer.left, outer.top};
}

}  // namespace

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
  RECT own{};
  if (!GetWindowRect(handle, &own)) return;
  const tRect centred = centred_on_owner(owner, own.right - own.left, own.bottom - own.top);
  SetWindowPos(handle, nullptr, centred.x, centred.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

tRect place_on_screen(HWND owner, const tRect& place) {
  const POINT corner = owner_corner(owner);
  return tRect{place.x + corner.x, place.y + corner.y, place.width, place.height};
}

tRect place_of_screen_area(HWND owner, const tRect& area) {
  const POINT corner = owner_corner(owner);
  return tRect{area.x - corner.x, area.y - corner.y, area.width, area.height};
}

tRect centred_on_owner(HWND owner, int32_t width, int32_t height) {
  RECT outer{};
  if (owner == nullptr || !IsWindowVisible(owner) || !GetWindowRect(owner, &outer)) {
    outer = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  const tRect centred{outer.left + (outer.right - outer.left - width) / 2,
                      outer.top + (outer.bottom - outer.top - height) / 2, width, height};
  return fit_to_work_area(centred);
}

void tModalFocus::Take() {
  before_ = GetFocus();
}

void tModalFocus::GiveBack(tWindow& modal, tWindow* owner) {
  const HWND before = before_;
  before_ = nullptr;
  const HWND handle = modal.GetHandle();
  const HWND focus = GetFocus();
  if (focus != nullptr && handle != nullptr && focus != handle && !IsChild(handle, focus)) return;
  const auto takes_keys = [handle](HWND window) {
    if (window == nullptr || !IsWindow(window) || window == handle || IsChild(handle, window)) return false;
    return IsWindowVisible(window) && IsWindowEnabled(window) &&
           IsWindowEnabled(GetAncestor(window, GA_ROOT));
  };
  if (takes_keys(before))
    SetFocus(before);
  else if (owner != nullptr && takes_keys(owner->GetHandle()))
    SetFocus(owner->GetHandle());
}
