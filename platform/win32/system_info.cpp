// System settings of the Win32-shaped layer beyond the metrics: the non-client metrics, the
// double-click interval, and showing or hiding a window's owned pop-ups.

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "platform/win32/win_private.h"

using namespace win32;

namespace {

// Answers system-wide questions from Qt and GetSystemMetrics, and hides or brings back the pop-ups
// of an owner. The double-click interval lives in QApplication alone, so the getter and the setter
// make sure an application exists first. SystemParametersInfoA fills the caller's structure for
// the two actions it knows and returns FALSE for others or for null data. ShowOwnedPopups
// remembers across calls which windows it hid, so that a later show restores those and leaves
// pop-ups hidden by other means alone.
constexpr UINT kDefaultDoubleClickTime = 500;

// "MS Sans Serif" 8 points at 96 pixels per inch, as every non-client font of the classic scheme.
LOGFONTA system_font(bool bold) {
  LOGFONTA font{};
  // A negative height asks for the character height without internal leading: 8 points * 96 / 72 =
  // 10.67, rounded to 11 pixels.
  font.lfHeight = -11;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
  std::strcpy(font.lfFaceName, "MS Sans Serif");
  return font;
}

std::vector<HWND>& popups_hidden_by_owner() {
  static std::vector<HWND> hidden;
  return hidden;
}

}  // namespace

BOOL ShowOwnedPopups(HWND owner, BOOL show) {
  if (!find_window(owner)) return FALSE;
  auto& hidden = popups_hidden_by_owner();
  // A copy, because ShowWindow sends messages whose handlers may create or destroy top-level
  // windows and so change the list under the loop.
  const std::vector<HWND> topLevels = win32_state().topLevels;
  for (HWND handle : topLevels) {
    auto record = find_window(handle);
    if (!record || record->owner != owner) continue;
    if (!show && IsWindowVisible(handle)) {
      hidden.push_back(handle);
      ShowWindow(handle, SW_HIDE);
    } else if (show) {
      auto position = std::find(hidden.begin(), hidden.end(), handle);
      if (position == hidden.end()) continue;
      hidden.erase(position);
      ShowWindow(handle, SW_SHOWNA);
    }
  }
  return TRUE;
}

UINT GetDoubleClickTime() {
  win32_ensure_application();
  return static_cast<UINT>(QApplication::doubleClickInterval());
}

BOOL SetDoubleClickTime(UINT milliseconds) {
  win32_ensure_application();
  QApplication::setDoubleClickInterval(
      static_cast<int>(milliseconds == 0 ? kDefaultDoubleClickTime : milliseconds));
  return TRUE;
}

BOOL SystemParametersInfoA(UINT action, UINT, void* data, UINT) {
  if (action == SPI_GETWORKAREA && data) {
    win32_ensure_application();
    // QRect's right() is left + width - 1, while a RECT ends one past the last pixel; hence the
    // sums below.
    QRect available(0, 0, 1024, 768);
    if (QGuiApplication::primaryScreen() != nullptr)
      available = QGuiApplication::primaryScreen()->availableGeometry();
    *static_cast<RECT*>(data) = RECT{available.left(), available.top(), available.left() + available.width(),
                                     available.top() + available.height()};
    return TRUE;
  }
  if (action != SPI_GETNONCLIENTMETRICS || !data) return FALSE;
  auto* metrics = static_cast<NONCLIENTMETRICSA*>(data);
  if (metrics->cbSize < sizeof(NONCLIENTMETRICSA)) return FALSE;
  // Clearing the structure wipes cbSize too, so the caller's value is kept and put back.
  const UINT size = metrics->cbSize;
  *metrics = NONCLIENTMETRICSA{};
  metrics->cbSize = size;
  metrics->iBorderWidth = GetSystemMetrics(SM_CXBORDER);
  metrics->iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  metrics->iScrollHeight = GetSystemMetrics(SM_CXVSCROLL);
  metrics->iCaptionWidth = GetSystemMetrics(SM_CYCAPTION);
  metrics->iCaptionHeight = GetSystemMetrics(SM_CYCAPTION);
  metrics->lfCaptionFont = system_font(true);
  metrics->iSmCaptionWidth = GetSystemMetrics(SM_CYCAPTION) - 4;
  metrics->iSmCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 4;
  metrics->lfSmCaptionFont = system_font(true);
  metrics->iMenuWidth = GetSystemMetrics(SM_CYMENU);
  metrics->iMenuHeight = GetSystemMetrics(SM_CYMENU);
  metrics->lfMenuFont = system_font(false);
  metrics->lfStatusFont = system_font(false);
  metrics->lfMessageFont = system_font(false);
  return TRUE;
}
