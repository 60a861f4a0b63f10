#pragma once
// The caret: one per program, as on Windows one per message queue. It belongs to the window that
// created it, blinks while shown and is drawn over that window's buffer when the window is shown
// on the screen (never into the buffer, so drawing in the window never meets it). Hidden counts
// nest: each HideCaret wants one ShowCaret.

#include "platform/win32/base/win_types.h"

// A plain caret of the size (the bitmap argument is not used); replaces the one that exists.
BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);  // null: the caret's own window
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);  // client coordinates of the caret's window
BOOL GetCaretPos(LPPOINT point);
UINT GetCaretBlinkTime();

// For tests: the caret's window (null when none), whether it is shown (hidden count 0), and
// blinking off (the caret stays drawn while shown) so that grabs see it.
HWND win32_caret_window();
BOOL win32_caret_visible();
void win32_set_caret_blinking(BOOL blinking);
