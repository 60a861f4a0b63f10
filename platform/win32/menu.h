#pragma once
// Menus of our Win32-shaped layer: menu bars drawn in a top-level window's non-client area and
// pop-up menus shown as Qt pop-ups, with string, separator and owner-drawn items (owner drawing
// through WM_MEASUREITEM and WM_DRAWITEM with the layer's device contexts), the menu messages
// WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT and WM_MENUCHAR, mnemonics, Alt and F10.
// Under a test script (test_seam.h) a menu that would wait for the user takes the next answer
// of kind "TrackPopupMenu" (a pop-up menu) or "MenuBar" (the bar, opened by a key or a click):
// texts name the items to choose, one caption per level (compared without "&" and without the
// part after a tab, ignoring ASCII case), or numbers[0] gives the command to choose; result 0 or
// an answer naming nothing closes the menu without a choice. The exchange records the command
// chosen as its result and the captions as its text.

#include "platform/win32/base/win_types.h"
#include "platform/win32/gdi.h"
#include "platform/win32/window.h"

inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_CHECKMARKS = 0x0008;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_BITMAP = 0x0080;
inline constexpr UINT MIIM_FTYPE = 0x0100;

inline constexpr UINT MFT_STRING = 0x0000;
inline constexpr UINT MFT_BITMAP = 0x0004;
inline constexpr UINT MFT_MENUBARBREAK = 0x0020;
inline constexpr UINT MFT_MENUBREAK = 0x0040;
inline constexpr UINT MFT_OWNERDRAW = 0x0100;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFT_SEPARATOR = 0x0800;
inline constexpr UINT MFT_RIGHTORDER = 0x2000;
inline constexpr UINT MFT_RIGHTJUSTIFY = 0x4000;

inline constexpr UINT MFS_ENABLED = 0x0000;
inline constexpr UINT MFS_UNCHECKED = 0x0000;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = 0x0003;
inline constexpr UINT MFS_CHECKED = 0x0008;
inline constexpr UINT MFS_HILITE = 0x0080;
inline constexpr UINT MFS_DEFAULT = 0x1000;

// RemoveMenu and WM_MENUSELECT flags.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;

inline constexpr UINT ODT_MENU = 1;

// TrackPopupMenu flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// WM_MENUCHAR answers: the high word of the result.
inline constexpr UINT MNC_IGNORE = 0;
inline constexpr UINT MNC_CLOSE = 1;
inline constexpr UINT MNC_EXECUTE = 2;
inline constexpr UINT MNC_SELECT = 3;
inline constexpr LRESULT MAKELRESULT(WORD low, WORD high) {
  return static_cast<LRESULT>(MAKELONG(low, high));
}

struct MENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;  // the text; GetMenuItemInfoA copies it into the caller's buffer of cch bytes
  UINT cch;
  HBITMAP hbmpItem;
};
using LPMENUITEMINFOA = MENUITEMINFOA*;
using LPCMENUITEMINFOA = const MENUITEMINFOA*;

// Menus. A menu handle stays valid until DestroyMenu, which also destroys its sub-menus; a menu
// set on a window is destroyed with the window.
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// Inserts before the item at `item` (a 0-based position, or a command with byPosition FALSE);
// a position past the end appends. The text is kept for every type, so that owner-drawn items
// can be named by a script too.
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCSTR text);  // MF_* flags
int GetMenuItemCount(HMENU menu);                                             // -1 for an invalid menu
// The command of the item at a position; 0xFFFFFFFF for a sub-menu item or an invalid position.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // MF_* state and type bits, -1 when none
// Takes the item out without destroying its sub-menu.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);  // destroys the sub-menu too

// The menu bar of a top-level window (null removes it); the client area shrinks by the bar.
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
BOOL DrawMenuBar(HWND window);

// Shows the pop-up menu at the screen point until the user chooses or cancels; owner receives
// WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUCHAR and, for owner-drawn items,
// WM_MEASUREITEM and WM_DRAWITEM. The chosen command is posted to owner as WM_COMMAND (its result
// is then TRUE), or returned with TPM_RETURNCMD. 0 when nothing was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT rect);

// Renders the pop-up menu as it would show for owner, the item at highlight (0-based, -1: none)
// highlighted, and writes it as PNG. The messages go to owner as when tracking. FALSE on failure.
BOOL win32_grab_menu(HMENU menu, HWND owner, int highlight, const char* pngPath);
