#pragma once
// The GUI of the benchmarks that open windows: started once, offscreen, and its queue emptied.

#include <cstdlib>

#include "gui/gui.h"
#include "platform/win32/win32.h"

namespace gui_bench {

// Starts the GUI once; with a resource library, that library is set too (the benchmark stops
// when it cannot be).
inline void start_gui(const char* resourceLibrary = nullptr) {
  static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    return true;
  }();
  static bool withResources = false;
  if (started && resourceLibrary != nullptr && !withResources) {
    withResources = tGUI::Get().SetResourceLibrary(resourceLibrary);
    if (!withResources) std::abort();
  }
}

// Dispatches what waits in the queue (a bound on the count, should a window keep posting).
inline void pump() {
  MSG message{};
  for (int count = 0; count < 100000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

}  // namespace gui_bench
