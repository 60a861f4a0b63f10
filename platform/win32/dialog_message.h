#pragma once
// The dialog keyboard of our Win32-shaped layer: IsDialogMessageA and the focus walks it uses.
// Tab and Shift+Tab move between the dialog's visible, enabled WS_TABSTOP controls; the arrow
// keys move within a group (a WS_GROUP control and the siblings after it up to the next
// WS_GROUP), checking an auto radio button they land on; Enter clicks the focused push button,
// else the default button (DM_GETDEFID, else the BS_DEFPUSHBUTTON child, else IDOK); Escape
// clicks IDCANCEL; Alt+letter, or a letter that the focused control does not take, clicks or
// focuses the control whose text marks that letter with "&". A control keeps a key for itself
// through its WM_GETDLGCODE answer.
//
// The standard controls of the layer answer WM_GETDLGCODE only through this code: their class
// codes (edits want characters and arrows, a multi-line edit with ES_WANTRETURN all keys, list
// and combo boxes characters and arrows, buttons report their kind) are added to whatever the
// window's procedure answers, so a subclass that adds DLGC_WANTTAB keeps the rest.

#include "platform/win32/base/win_types.h"
#include "platform/win32/message.h"

inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;  // high word of a DM_GETDEFID answer that holds an id

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Handles a message meant for the dialog or one of its controls: the keys above, and every
// other such message translated and dispatched. FALSE (nothing done) for a message of another
// window.
BOOL IsDialogMessageA(HWND dialog, LPMSG message);
inline BOOL IsDialogMessage(HWND dialog, LPMSG message) {
  return IsDialogMessageA(dialog, message);
}

// The next (or, with previous, the preceding) visible, enabled WS_TABSTOP control after control
// among the dialog's controls, wrapping round; controls of a WS_EX_CONTROLPARENT child count as
// the dialog's. A null control starts at the first (last). The control itself when there is no
// other, null when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

// The next (preceding) visible, enabled control of control's group, wrapping within the group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
