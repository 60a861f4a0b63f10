#pragma once
// Loading of shared libraries by Win32 name: LoadLibraryA, FreeLibrary, GetProcAddress and
// GetModuleHandleA over dlopen. A bare name such as "dalvor32" or "DALVOR32.DLL" stands for the
// shared object "libdalvor32.so", looked for beside the running program first, then in the
// library search path (never in the current folder). A module handle stays valid until as many
// FreeLibrary calls as LoadLibraryA calls have been made for it. The rich edit libraries
// "RICHED20.DLL" and "RICHED32.DLL" (with any folder) are part of the layer: loading one
// registers its window class (rich_edit.h) and opens no file.

#include "platform/win32/base/library_file.h"
#include "platform/win32/base/win_types.h"

struct tResourceTable;

// Loads a library (see above). Null when it cannot be found or loaded. Loading the same library
// again gives the same handle with one more reference.
HMODULE LoadLibraryA(LPCSTR fileName);

// Drops one reference; the library is unloaded with the last. FALSE for a null or unknown handle.
// The program's own handle is never unloaded.
BOOL FreeLibrary(HMODULE module);

// Address of an exported function by name; null when the module does not export it. Ordinals
// (numbers up to 0xFFFF in place of the name) are not supported and give null.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// Null name: the program's own module. Otherwise a library already loaded under that name, or null.
HMODULE GetModuleHandleA(LPCSTR moduleName);

// The resource table a module exports, null when it has none (a program or library without
// resources, or a table of another layout version). A null module is the program.
const tResourceTable* module_resource_table(HMODULE module);

// The full path of the module's file (null: the program). Longer paths than size - 1 are cut
// and the result is size; 0 for an unknown module.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
