#pragma once
// The basic Win32 types, handles and constants of our Win32-shaped layer. Written for this layer;
// the sizes follow what callers and stored formats expect (32-bit UINT/DWORD/LONG, 16-bit WORD),
// handles are opaque pointers to types that only the layer defines.

#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONG = int32_t;
using SHORT = int16_t;
using CHAR = char;
using WCHAR = char16_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Opaque handles: each kind is a distinct pointer type, so kinds cannot be mixed up.
#define DALVO_DECLARE_HANDLE(name) \
  struct name##__;                 \
  using name = name##__*
DALVO_DECLARE_HANDLE(HINSTANCE);
DALVO_DECLARE_HANDLE(HRSRC);
DALVO_DECLARE_HANDLE(HWND);
#undef DALVO_DECLARE_HANDLE
using HMODULE = HINSTANCE;
using HGLOBAL = void*;
using FARPROC = void (*)();

// Resource names: a value up to 0xFFFF stored in the pointer is a number, anything else a text.
inline constexpr bool IS_INTRESOURCE(LPCSTR name) {
  return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}
inline LPCSTR MAKEINTRESOURCEA(UINT number) {
  return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(number)));
}
#define MAKEINTRESOURCE MAKEINTRESOURCEA

// Resource types (numbers).
inline constexpr WORD RT_CURSOR_ID = 1;
inline constexpr WORD RT_BITMAP_ID = 2;
inline constexpr WORD RT_ICON_ID = 3;
inline constexpr WORD RT_MENU_ID = 4;
inline constexpr WORD RT_DIALOG_ID = 5;
inline constexpr WORD RT_STRING_ID = 6;
#define RT_CURSOR MAKEINTRESOURCEA(RT_CURSOR_ID)
#define RT_BITMAP MAKEINTRESOURCEA(RT_BITMAP_ID)
#define RT_ICON MAKEINTRESOURCEA(RT_ICON_ID)
#define RT_MENU MAKEINTRESOURCEA(RT_MENU_ID)
#define RT_DIALOG MAKEINTRESOURCEA(RT_DIALOG_ID)
#define RT_STRING MAKEINTRESOURCEA(RT_STRING_ID)

// Window and dialog styles with their standard values (dialog templates store them).
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_CAPTION = 0x00C00000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u;
inline constexpr DWORD DS_SETFONT = 0x00000040u;
inline constexpr DWORD DS_MODALFRAME = 0x00000080u;
inline constexpr DWORD DS_3DLOOK = 0x00000004u;
