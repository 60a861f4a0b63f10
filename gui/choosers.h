#pragma once
// The colour and font choosers over the system's common dialogs. The owner may be null.

#include <cstdint>

#include "platform/win32/base/win_types.h"

class tFont;
class tWindow;

// Options of the font choosers.
inline constexpr uint32_t kFontScalableOnly = 2;
inline constexpr uint32_t kFontFixedPitchOnly = 4;
inline constexpr uint32_t kFontNoEffects = 8;  // choose_font only: no colour, underline, strike-out

// The chosen colour, -1 when cancelled. Without a table of the caller the program's 16 custom
// colours are used and the dialog cannot open its custom part; with one it opens fully. An
// initial colour other than -1 is preselected.
int32_t pick_color(tWindow* owner, int32_t initial, COLORREF* customColors = nullptr);
// A new font (the caller's to count), null when cancelled. Screen fonts; an initial font's
// description is preselected.
tFont* pick_font(tWindow* owner, tFont* initial, uint32_t options = 0);
// As pick_font with the effects part unless kFontNoEffects; colour is in and out (-1 on input:
// the window-text colour) and receives the chosen text colour.
tFont* choose_font(tWindow* owner, int32_t& colour, tFont* initial, uint32_t options = 0);
