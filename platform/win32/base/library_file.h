#pragma once
// What the layer's library loading needs without windows: the shared object a Win32 library name
// stands for, the folder of the running program, the resource table a loaded library exports
// and the copy of one of its strings. LoadLibraryA and LoadStringA of the windowing layer are
// built on these, and so is the catalog texts library, which reads the resource library without
// the windowing layer.

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/base/win_types.h"

struct tResourceTable;

// The shared object a library name stands for: the name's last component with "\" read as "/",
// a drive prefix dropped, and a bare name or one ending in ".dll" (any case) turned into
// "lib<name in lower case>.so"; a name that already has another extension is kept as written.
std::string library_file_name(std::string_view name);

// The folder of the running program ("/proc/self/exe"), empty when it cannot be read.
std::string program_folder();

// The files dlopen is given for a library name, in order: a name with a folder as it stands;
// a bare name beside the running program first, then as a bare name (dlopen then searches the
// library path only, never the current folder). Empty for a name that stands for no file.
std::vector<std::string> library_file_candidates(std::string_view name);

// The first of those files that exists in a folder (the name's own, or the program's): the file
// the system loader will be given. "" when there is none.
std::string library_file_found(std::string_view name);

// The resource table that a dlopen handle's library exports; null when it has none or one of
// another layout version.
const tResourceTable* exported_resource_table(void* library);

// Copies string id of the table into buffer, at most bufferMax - 1 bytes and a terminating NUL;
// a text that does not fit is cut at a UTF-8 character boundary. Returns the bytes copied
// without the NUL; 0 for a missing string or a null table (the buffer then holds the empty
// text), a null buffer or a bufferMax below 1.
int copy_resource_string(const tResourceTable* table, UINT id, LPSTR buffer, int bufferMax);
