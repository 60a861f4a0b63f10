/*
 * Keeps one swappable pointer, null until an implementation is installed, so callers must test
 * browser_windows() before use.
 */
#include "agents/model/browser_windows.h"

namespace {
tBrowserWindows* installed_windows = nullptr;
}  // namespace

tBrowserWindows* set_browser_windows(tBrowserWindows* windows) {
  tBrowserWindows* previous = installed_windows;
  installed_windows = windows;
  return previous;
}

tBrowserWindows* browser_windows() {
  return installed_windows;
}
