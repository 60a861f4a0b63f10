#pragma once
// The ODBC headers as the program includes them: the driver manager's headers bring their own
// Windows type names unless told that the program has them, and the program has them in the
// Win32 layer's types. Every file of the program includes ODBC through this header.

#include "platform/win32/base/win_types.h"

#define ALREADY_HAVE_WINDOWS_TYPE
#ifndef FAR
#define FAR
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef SQL_API
#define SQL_API
#endif
using TCHAR = char;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPTSTR = TCHAR*;
using LPDWORD = DWORD*;
// The driver manager's own short names, as it declares them itself without the Windows types.
using UCHAR = unsigned char;
using SCHAR = signed char;
using SQLSCHAR = SCHAR;
using SDWORD = int;
using UDWORD = unsigned int;
using SWORD = signed short int;
using UWORD = unsigned short int;
using SLONG = signed long;
using SSHORT = signed short;
using ULONG = unsigned long;
using USHORT = unsigned short;
using SDOUBLE = double;
using LDOUBLE = double;
using SFLOAT = float;
using PTR = void*;
using RETCODE = signed short;
using SQLHWND = void*;

#include <sql.h>
#include <sqlext.h>
