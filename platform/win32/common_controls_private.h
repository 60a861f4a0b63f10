#pragma once
// Internals shared by the common control sources: their window procedures, the class
// registration, and the drawing and notification helpers they have in common. Holds Qt headers
// (through controls_private.h), so only the layer's .cpp files include it.

#include <string>

#include "platform/win32/common_controls.h"
#include "platform/win32/controls_private.h"

namespace win32 {

LRESULT toolbar_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT tooltip_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT status_bar_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT header_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT progress_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT tab_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// The control's WM_SETFONT font, else the default GUI font.
HFONT control_font(HWND control);
// A two-tone frame one pixel wide inside rect: light top and left, dark bottom and right
// (raised), or the other way round (sunken).
void draw_frame_3d(HDC dc, const RECT& rect, bool raised);
// Width and height of a one-line text in the control's font.
SIZE control_text_size(HWND control, const std::string& text);
// The text of a "\0\0"-ended string list, each string one entry.
std::vector<std::string> split_string_list(LPCSTR list);
// Gives a bar control the height; aligned to its parent (no CCS_NOPARENTALIGN) it also takes
// the parent's width at its top or bottom edge.
void place_bar(HWND bar, int height, bool bottom);
// A tooltip window owned by owner (TTS_ALWAYSTIP | TTS_NOPREFIX), for controls that make their own.
HWND create_owned_tooltip(HWND owner);
// Registers or moves a rectangle tool of a control on its tooltip: callback text, hwnd the control.
void set_tooltip_rect_tool(HWND tooltip, HWND control, UINT_PTR id, const RECT& rect);
void remove_tooltip_tool(HWND tooltip, HWND control, UINT_PTR id);
// Passes a mouse message of a control to its tooltip.
void relay_to_tooltip(HWND tooltip, HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// Mouse position of a mouse message.
inline POINT mouse_point(LPARAM lParam) {
  return {static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam))),
          static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)))};
}

}  // namespace win32
