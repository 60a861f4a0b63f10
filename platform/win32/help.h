#pragma once
// WinHelpA and HtmlHelpA over the program's HTML help: the help file named in the call stands for
// the HTML page beside it with the same base name (".html", else ".htm"; a name that already ends
// so is taken as it is), opened in the desktop's browser through the shell launcher (shell.h) at
// the topic's anchor: "#topic-<number>" for a context number, "#index" for the index and keyword
// search, the top of the page for the contents. A relative name is looked for in the current
// folder, then in the program's folder. A missing page is told in a message box (owned by the
// calling window) and the call returns its failure result; the program goes on.

#include <string>

#include "platform/win32/base/win_types.h"

// WinHelpA commands.
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT HELP_KEY = 0x0101;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

// HtmlHelpA commands.
inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
inline constexpr UINT HH_DISPLAY_TOC = 0x0001;
inline constexpr UINT HH_DISPLAY_INDEX = 0x0002;
inline constexpr UINT HH_DISPLAY_SEARCH = 0x0003;
inline constexpr UINT HH_SET_WIN_TYPE = 0x0004;
inline constexpr UINT HH_GET_WIN_TYPE = 0x0005;
inline constexpr UINT HH_HELP_CONTEXT = 0x000F;
inline constexpr UINT HH_CLOSE_ALL = 0x0012;

// The text of the box for a missing help page; %s is the page looked for.
inline constexpr const char* kHelpFileNotFound = "Help file %s not found";

// Shows help. HELP_QUIT does nothing (the browser is the user's) and succeeds. TRUE when the page
// was handed to the browser; FALSE for a missing page, a failed launch or an unknown command.
BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data);
// Shows HTML help; the file name may carry a window type (">main") or a page ("::/page.htm"),
// which are not carried over. HH_CLOSE_ALL and the window-type commands do nothing. No help
// window of our own exists, so the result is always null.
HWND HtmlHelpA(HWND owner, LPCSTR helpFile, UINT command, DWORD_PTR data);

// The address the help calls open for a help file and command: a file URL with the anchor, or
// empty when the page is missing or the command shows no page. Takes a WinHelpA command.
std::string win32_help_address(LPCSTR helpFile, UINT command, ULONG_PTR data);
