#pragma once
// Strings and named resources of a module, read from the resource table that a resource library
// exports (platform/win32/resource_table.h). A null module stands for the program itself, which
// holds no resources.

#include "platform/win32/win_types.h"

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
