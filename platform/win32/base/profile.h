#pragma once
// Settings files with the Windows semantics of GetPrivateProfileStringA and
// WritePrivateProfileStringA: "[section]" headers and "key=value" lines in a plain text file
// that other tools can read; section and key names compared without regard to ASCII case;
// lines starting with ';' are comments. File names take "\" or "/" and are found as the platform
// file layer finds them.
//
// As on Windows, the files are kept in memory: writes change the copy in memory and the file is
// written (durably, through durable_file.h, so a failed write leaves the old file intact) when
// the caller flushes it, with null section, key and value, and at the latest when the program
// ends. A read takes the copy in memory while writes are pending, else the file. A read-only
// file is not replaced (the flush fails); a link is written through.

#include "platform/win32/base/win_types.h"

// The value of key in section, or the default (null: ""), copied into the buffer. A null
// section lists the section names, a null key the keys of the section: each NUL-terminated,
// with one more NUL at the end. Returns the characters copied without the terminating NUL;
// when a value does not fit, size - 1 (size - 2 for a list). Surrounding spaces of values and
// one pair of matching quotes are removed.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);

// The value as a number (leading digits, an optional sign, "0x" for hex); the default when the
// key is missing; 0 when the value does not start with a number.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);

// Writes key=value in section (both made when missing) into the file in memory. A null value
// deletes the key, a null key deletes the section. FALSE for a name or value that would change
// the file's structure. Null section, key and value flush the file: its pending writes are
// written in one go; FALSE when it cannot be written (the writes stay pending).
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// How many times a settings file has been written to disk (or its write tried) since the
// program started.
unsigned long profile_file_writes();

// All "key=value" lines of a section, each NUL-terminated, one more NUL at the end.
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName);
