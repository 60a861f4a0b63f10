#pragma once
// Rich edit controls of our Win32-shaped layer: "RichEdit20A" (version 2) and "RichEdit"
// (version 1). A program gets them as on Windows, by loading "RICHED20.DLL" or "RICHED32.DLL"
// (LoadLibraryA resolves those names to the layer itself and registers the class). Each is a
// multi-line text with character formats (face, size, bold, italic, underline, strike-out,
// colour), paragraph tab stops, find, undo and redo, driven by the EM_* messages below and the
// edit messages of controls.h, and reporting to its parent with WM_COMMAND (EN_*).
//
// Positions count characters. Version 2 counts a paragraph break as one character ("\r" in
// EM_GETTEXTRANGE); version 1 counts it as the two characters "\r\n". WM_GETTEXT gives "\r\n"
// in both. Lines (EM_LINEINDEX, EM_LINEFROMCHAR, EM_GETLINECOUNT) are paragraphs; visible lines
// (EM_GETFIRSTVISIBLELINE, EM_LINESCROLL) are lines as laid out. Texts are UTF-8.
//
// Version 1 knows neither EM_REDO nor EM_CANREDO (both answer 0) and always searches forwards.
// EN_CHANGE and EN_UPDATE are sent only for the kinds in the event mask (EM_SETEVENTMASK);
// the mask starts as ENM_CHANGE | ENM_UPDATE, so a control tells every text change as an edit
// control does. Format changes alone are no text change.

#include "platform/win32/controls.h"

inline constexpr const char* RICHEDIT_CLASSA = "RichEdit20A";
inline constexpr const char* RICHEDIT_CLASS10A = "RichEdit";

// Rich edit messages.
inline constexpr UINT EM_CANPASTE = WM_USER + 50;
inline constexpr UINT EM_EXGETSEL = WM_USER + 52;        // lParam CHARRANGE*
inline constexpr UINT EM_EXLIMITTEXT = WM_USER + 53;     // lParam characters, 0 the default 32767
inline constexpr UINT EM_EXLINEFROMCHAR = WM_USER + 54;  // lParam position
inline constexpr UINT EM_EXSETSEL = WM_USER + 55;        // lParam CHARRANGE*; the new end
inline constexpr UINT EM_FINDTEXT = WM_USER + 56;        // wParam FR_* flags, lParam FINDTEXTA*
inline constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;   // wParam SCF_SELECTION or 0, lParam CHARFORMATA*
inline constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
inline constexpr UINT EM_GETPARAFORMAT = WM_USER + 61;  // lParam PARAFORMAT*
inline constexpr UINT EM_HIDESELECTION = WM_USER + 63;
inline constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;  // wParam nonzero: the system colour; the previous
inline constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;  // wParam SCF_*, lParam CHARFORMATA*
inline constexpr UINT EM_SETEVENTMASK = WM_USER + 69;   // lParam ENM_*; the previous mask
inline constexpr UINT EM_SETPARAFORMAT = WM_USER + 71;  // lParam PARAFORMAT*, to the selected paragraphs
inline constexpr UINT EM_GETTEXTRANGE = WM_USER + 75;   // lParam TEXTRANGEA*
inline constexpr UINT EM_FINDTEXTEX = WM_USER + 79;     // as EM_FINDTEXT with FINDTEXTEXA*
inline constexpr UINT EM_REDO = WM_USER + 84;
inline constexpr UINT EM_CANREDO = WM_USER + 85;
inline constexpr UINT EM_GETTEXTEX = WM_USER + 94;        // wParam GETTEXTEX*, lParam the buffer
inline constexpr UINT EM_GETTEXTLENGTHEX = WM_USER + 95;  // wParam GETTEXTLENGTHEX*

// EM_FINDTEXT flags are those of the find dialog: FR_DOWN (1), FR_WHOLEWORD (2), FR_MATCHCASE (4).

// Event mask.
inline constexpr DWORD ENM_NONE = 0x00000000;
inline constexpr DWORD ENM_CHANGE = 0x00000001;
inline constexpr DWORD ENM_UPDATE = 0x00000002;

// EM_SETCHARFORMAT targets: the default format (0), the selection or, when it is empty, the
// format of text typed at the caret, or all text.
inline constexpr WPARAM SCF_DEFAULT = 0x0000;
inline constexpr WPARAM SCF_SELECTION = 0x0001;
inline constexpr WPARAM SCF_ALL = 0x0004;

// CHARFORMATA mask and effects.
inline constexpr DWORD CFM_BOLD = 0x00000001;
inline constexpr DWORD CFM_ITALIC = 0x00000002;
inline constexpr DWORD CFM_UNDERLINE = 0x00000004;
inline constexpr DWORD CFM_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFM_CHARSET = 0x08000000;
inline constexpr DWORD CFM_OFFSET = 0x10000000;
inline constexpr DWORD CFM_FACE = 0x20000000;
inline constexpr DWORD CFM_COLOR = 0x40000000;
inline constexpr DWORD CFM_SIZE = 0x80000000;
inline constexpr DWORD CFM_ALL = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET |
                                 CFM_OFFSET | CFM_FACE | CFM_COLOR | CFM_SIZE;
inline constexpr DWORD CFE_BOLD = 0x00000001;
inline constexpr DWORD CFE_ITALIC = 0x00000002;
inline constexpr DWORD CFE_UNDERLINE = 0x00000004;
inline constexpr DWORD CFE_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFE_AUTOCOLOR = 0x40000000;  // the window text colour

struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;  // -1: the end of the text
};

// EM_GETTEXTRANGE copies the UTF-8 text of chrg into lpstrText with a NUL and returns its byte
// count. The buffer is taken to hold cpMax - cpMin + 1 bytes, as on Windows: a text whose UTF-8
// form is longer is cut there at a character boundary (EM_GETTEXTEX takes a buffer size).
struct TEXTRANGEA {
  CHARRANGE chrg;
  LPSTR lpstrText;
};

// EM_GETTEXTEX copies the whole text, or with GT_SELECTION the selected text, as UTF-8 into a
// buffer of cb bytes (cut at a character boundary, with its NUL) and returns the bytes copied;
// paragraph breaks are "\r", or "\r\n" with GT_USECRLF (always in version 1). The code page
// is taken as UTF-8 whatever it says. EM_GETTEXTLENGTHEX gives the length of the whole text in
// characters, or in bytes of that UTF-8 form with GTL_NUMBYTES (a buffer of that + 1 holds it).
inline constexpr DWORD GT_DEFAULT = 0;
inline constexpr DWORD GT_USECRLF = 1;
inline constexpr DWORD GT_SELECTION = 2;
inline constexpr DWORD GTL_DEFAULT = 0;
inline constexpr DWORD GTL_USECRLF = 1;
inline constexpr DWORD GTL_PRECISE = 2;
inline constexpr DWORD GTL_NUMCHARS = 8;
inline constexpr DWORD GTL_NUMBYTES = 16;
inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
struct GETTEXTEX {
  DWORD cb;
  DWORD flags;
  UINT codepage;
  LPCSTR lpDefaultChar;
  BOOL* lpUsedDefChar;
};
struct GETTEXTLENGTHEX {
  DWORD flags;
  UINT codepage;
};

// EM_FINDTEXT(EX) looks for lpstrText inside chrg and returns the position of the match, -1
// when none. With FR_DOWN the search runs forwards from cpMin and the match must end by cpMax;
// without it (version 2) the search runs backwards from cpMin to cpMax and finds the match that
// starts nearest at or before cpMin (and not before cpMax). Without FR_MATCHCASE case is
// ignored; with FR_WHOLEWORD a match has no letter, digit or "_" on either side. EX also gives
// the match's range in chrgText.
struct FINDTEXTA {
  CHARRANGE chrg;
  LPCSTR lpstrText;
};
struct FINDTEXTEXA {
  CHARRANGE chrg;
  LPCSTR lpstrText;
  CHARRANGE chrgText;
};

// A character format. yHeight is in twips (1/1440 inch, 20 per point); EM_GETCHARFORMAT sets in
// dwMask the attributes that are the same over the whole selection. Larger records (cbSize
// above this one's) are read as far as this one goes.
struct CHARFORMATA {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  char szFaceName[32];
};

// Paragraph formats: tab stops (twips from the left edge) and alignment. A single tab stop
// repeats at its distance; after the last of several stops tabs go every 720 twips.
inline constexpr DWORD PFM_ALIGNMENT = 0x00000008;
inline constexpr DWORD PFM_TABSTOPS = 0x00000010;
inline constexpr WORD PFA_LEFT = 1;
inline constexpr WORD PFA_RIGHT = 2;
inline constexpr WORD PFA_CENTER = 3;
inline constexpr int MAX_TAB_STOPS = 32;
struct PARAFORMAT {
  UINT cbSize;
  DWORD dwMask;
  WORD wNumbering;
  WORD wReserved;
  LONG dxStartIndent;
  LONG dxRightIndent;
  LONG dxOffset;
  WORD wAlignment;
  SHORT cTabCount;
  LONG rgxTabs[MAX_TAB_STOPS];
};

// Registers "RichEdit20A" (version 2) or "RichEdit" (version 1). LoadLibraryA of the rich edit
// library calls it; a program loads the library instead.
void register_rich_edit_class(int version);
