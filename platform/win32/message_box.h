#pragma once
// MessageBoxA with its flags and results. While a test script is installed (test_seam.h) the
// script answers instead of the user.

#include "platform/win32/base/message_box_codes.h"
#include "platform/win32/base/win_types.h"

// Shows a modal message box over the owner (disabled meanwhile) and returns the button chosen.
// A null caption is "Error". Escape gives IDCANCEL where there is a Cancel button, IDOK for MB_OK.
// 0 for an unknown button set.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
