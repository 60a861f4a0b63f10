#pragma once
// Strings and named resources of a module, read from the resource table that a resource library
// exports (platform/win32/base/resource_table.h). A null module stands for the program itself,
// whose resources are the table its executable exports, if it was linked with one.

#include "platform/win32/base/win_types.h"
#include "platform/win32/global_memory.h"

// Copies string id of the module into buffer, at most bufferMax - 1 bytes and a terminating NUL;
// a text that does not fit is cut at a UTF-8 character boundary. Returns the number of bytes
// copied without the NUL; 0 for a missing string (the buffer then holds the empty text), a null
// buffer or a bufferMax below 1.
int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax);

// Finds a resource by name and type. A name is a number (MAKEINTRESOURCE, or a text "#<digits>")
// or a text compared without regard to ASCII case; the type is a number (RT_DIALOG ...).
// Null when the module has no such resource.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);

// The resource's data handle; null for a null resource.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);

// The first byte of the resource's data (read-only, valid while the module stays loaded).
LPVOID LockResource(HGLOBAL data);

// Size of the resource's data in bytes; 0 for a null resource.
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Image resources. A bitmap resource (RT_BITMAP) holds a device-independent bitmap, the BMP file
// without its file header; an icon or cursor resource holds a whole .ico or .cur file, under
// RT_GROUP_ICON or RT_GROUP_CURSOR. Images are 1, 4, 8, 24 or 32 bits per pixel (icons also
// PNG); icon and cursor images are transparent where their mask says so, or by their alpha.
inline constexpr WORD RT_GROUP_CURSOR_ID = 12;
inline constexpr WORD RT_GROUP_ICON_ID = 14;
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(RT_GROUP_CURSOR_ID)
#define RT_GROUP_ICON MAKEINTRESOURCEA(RT_GROUP_ICON_ID)

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_MONOCHROME = 0x0001;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;  // not supported: images come from modules only
inline constexpr UINT LR_LOADTRANSPARENT = 0x0020;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;
inline constexpr UINT LR_SHARED = 0x8000;

// A new bitmap of the module's bitmap resource; null when there is none or it cannot be read.
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);

// A bitmap (HBITMAP), icon (HICON) or cursor (HCURSOR) of the module. A bitmap is stretched to
// cx x cy when both are given. An icon or cursor takes the image of the file nearest to cx x cy
// (0: its own size; with LR_DEFAULTSIZE the system size, 32 x 32), stretched to that size when
// none fits exactly. A null module with a standard number gives the standard icon or cursor.
// Null on failure, for another type and for LR_LOADFROMFILE.
HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags);

// An icon or cursor loaded from a module is destroyed once (FALSE afterwards); the standard
// ones are never destroyed (TRUE).
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);

// Draws an icon loaded from a module at its own size with its upper left corner at the logical
// point; FALSE for a standard icon (they have no image here) or an unknown handle.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
