#pragma once
// The dialog manager of our Win32-shaped layer: the "#32770" class and its default procedure
// (DefDlgProcA), dialogs made from a template in the standard binary layout (modeless through
// CreateDialog*, modal through DialogBox*), dialog units, and the helpers that reach a
// dialog's controls by id.
//
// A dialog's words: DWLP_MSGRESULT holds a message's result when its dialog procedure answers
// TRUE, DWLP_DLGPROC the dialog procedure, DWLP_USER is free for the program. The dialog
// procedure returns TRUE for a message it handled; for WM_INITDIALOG, WM_CTLCOLOR* and the
// other messages that answer a value, that value is the result. Modal dialogs are answered by
// the test seam ("DialogBox", the caption) when a script is installed: WM_INITDIALOG runs, the
// script's result is returned, and no loop waits.

#include "platform/win32/base/win_types.h"
#include "platform/win32/dialog_message.h"
#include "platform/win32/message.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr const char* WC_DIALOG = "#32770";

inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT));
inline constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC));
inline constexpr int DLGWINDOWEXTRA = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));

inline constexpr DWORD DS_ABSALIGN = 0x00000001u;
inline constexpr DWORD DS_SYSMODAL = 0x00000002u;
inline constexpr DWORD DS_CENTER = 0x00000800u;
inline constexpr DWORD DS_FULLDRAG = 0x00000100u;

// Messages a dialog procedure answers with a value of its own.
inline constexpr UINT WM_VKEYTOITEM = 0x002E;
inline constexpr UINT WM_CHARTOITEM = 0x002F;
inline constexpr UINT WM_COMPAREITEM = 0x0039;

#pragma pack(push, 2)
// The head of a template; the menu, class, caption, font and the controls follow it.
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
#pragma pack(pop)
using LPCDLGTEMPLATEA = const DLGTEMPLATE*;

// Makes a dialog from a template: the window with the template's style and caption at the
// template's position (dialog units; on the screen with DS_ABSALIGN, else from the parent's
// client area), the template's font (DS_SETFONT) given to it and to each control, the controls
// of the template, then WM_INITDIALOG with the first tab-stop control and the parameter (the
// focus goes to that control when the procedure answers TRUE). Shown when the template's style
// has WS_VISIBLE. Null when the template cannot be read or the window cannot be made.
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC procedure, LPARAM parameter);
// The same from the module's RT_DIALOG resource.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM parameter);
// Makes the dialog and runs it modally (the owner disabled, messages through IsDialogMessageA)
// until EndDialog; returns EndDialog's result, -1 when the dialog cannot be made. A WM_QUIT ends
// the run and is posted again for the loop outside.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC procedure, LPARAM parameter);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM parameter);
// Ends a modal run with the result (the dialog is destroyed when its run returns); a modeless
// dialog is only hidden. FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The procedure of the "#32770" class: the dialog procedure first, then the defaults: WM_CLOSE
// becomes WM_COMMAND IDCANCEL; DM_GETDEFID / DM_SETDEFID; WM_NEXTDLGCTL (lParam TRUE: wParam is
// the control, else the next, or with wParam non-zero the previous, tab-stop control);
// WM_SETFONT / WM_GETFONT keep the dialog's font.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog units to pixels in the dialog's font: x and width by a quarter of the average
// character width, y and height by an eighth of the character height.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The system font's average character width (low word) and height (high word).
LONG GetDialogBaseUnits();

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferMax);
// The number as decimal text, signed or not.
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The control's text read as a decimal number (blanks around it allowed); *translated (when
// given) says whether it was one in range. 0 when not.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// 0 when the dialog has no such control.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
