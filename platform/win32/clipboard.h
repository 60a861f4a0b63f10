#pragma once
// The clipboard over the desktop's clipboard: OpenClipboard, CloseClipboard, EmptyClipboard,
// SetClipboardData, GetClipboardData, IsClipboardFormatAvailable and RegisterClipboardFormatA.
// CF_TEXT is UTF-8 text (NUL-terminated), shared with other programs as plain text; CF_OEMTEXT
// and CF_UNICODETEXT (UTF-16) are given from it. A registered format travels under a type named
// after its registered name, so other runs of the program find it whatever its number there.
// Data handles are global memory blocks (global_memory.h).

#include "platform/win32/base/win_types.h"
#include "platform/win32/global_memory.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_FIRST_REGISTERED = 0xC000;  // registered formats are numbered from here

// Opens the clipboard for the window (or the program, for a null window). FALSE while another
// window holds it open.
BOOL OpenClipboard(HWND owner);
// FALSE when the clipboard is not open.
BOOL CloseClipboard();
// Clears the clipboard and frees the blocks it held. Needs the clipboard open.
BOOL EmptyClipboard();
// Puts a block on the clipboard under a format, which then owns it (the caller must neither free
// nor change it). Replaces a block already held under that format. Needs the clipboard open and
// a block from GlobalAlloc (no delayed rendering). The block, or null on failure.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block held under a format, owned by the clipboard and valid until the clipboard is emptied
// or changed; the caller locks it to read it. Needs the clipboard open; null when the format is
// not there.
HANDLE GetClipboardData(UINT format);
// TRUE when GetClipboardData would give the format. Needs no open clipboard.
BOOL IsClipboardFormatAvailable(UINT format);
// The number of a private format by name (case-insensitive): the same number for the same name
// for the rest of the run, from CF_FIRST_REGISTERED up. 0 for a null or empty name.
UINT RegisterClipboardFormatA(LPCSTR name);
