#pragma once
// What "Display Settings" reads from and changes in a diagram window: its document, its grid,
// the display options and the print layout. The diagram window implements it; the dialog and the
// function that applies an accepted result (diagram/dialogs) see the window only through it.

#include <cstdint>

class tErd;

// A diagram window's grid: the step it was given, snapping, shown, and whether the grid follows
// the printer's pages.
struct tDisplayGrid {
  bool snap = false;
  int32_t width = 0;
  int32_t height = 0;
  bool shown = false;
  bool pageGrid = false;
  bool operator==(const tDisplayGrid&) const = default;
};

// The diagram window as the display settings read and change it; the diagram window provides it.
class tDisplaySettingsWindow {
 public:
  virtual ~tDisplaySettingsWindow() = default;
  virtual tErd* GetSettingsDocument() = 0;
  virtual tDisplayGrid GetDisplayGrid() = 0;
  virtual void SetDisplayOption(int32_t kind, int32_t value) = 0;
  virtual void SetPrintLayout(bool snap, int32_t width, int32_t height, bool shown, bool pageGrid) = 0;
};
