#pragma once
// The common controls of our Win32-shaped layer: toolbar ("ToolbarWindow32"), tooltip
// ("tooltips_class32"), status bar ("msctls_statusbar32"), header ("SysHeader32"), progress bar
// ("msctls_progress32") and tab control ("SysTabControl32"). Each is a window whose procedure
// (GWLP_WNDPROC, so a subclass sees keys and mouse first) keeps the control's items and draws
// them; the parent hears of the user's actions through WM_COMMAND and WM_NOTIFY, and draws
// owner-drawn parts through WM_DRAWITEM. Structures keep the standard member order; their sizes
// are those of this platform, so cbSize members are taken as given and not checked.

#include "platform/win32/controls.h"
#include "platform/win32/image_list.h"

// Registration. The classes are registered with the standard controls; these only say so.
struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;
inline constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
inline constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
inline constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
inline constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
inline constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
inline constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
inline constexpr DWORD ICC_COOL_CLASSES = 0x00000400;
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);

// Styles every bar control takes.
inline constexpr DWORD CCS_TOP = 0x00000001;
inline constexpr DWORD CCS_NOMOVEY = 0x00000002;
inline constexpr DWORD CCS_BOTTOM = 0x00000003;
inline constexpr DWORD CCS_NORESIZE = 0x00000004;
inline constexpr DWORD CCS_NOPARENTALIGN = 0x00000008;
inline constexpr DWORD CCS_ADJUSTABLE = 0x00000020;
inline constexpr DWORD CCS_NODIVIDER = 0x00000040;
inline constexpr UINT CCM_SETBKCOLOR = CCM_FIRST + 0x1;  // lParam the colour (CLR_DEFAULT); the previous one

inline constexpr UINT ODT_HEADER = 100;
inline constexpr UINT ODT_TAB = 101;

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

// ---- Toolbar -------------------------------------------------------------------------------
// Buttons in a row, each with an image of the image lists (normal, hot while the mouse is over
// it, disabled), an optional string of the toolbar's string list, a command number, a state and
// a style. A click sends WM_COMMAND (command, 0) to the parent with the toolbar as sender. With
// TBSTYLE_TOOLTIPS the toolbar owns a tooltip whose tools are its buttons (identifier: the
// command); their texts come by TTN_NEEDTEXT, which the toolbar passes on to its parent.
inline constexpr const char* TOOLBARCLASSNAMEA = "ToolbarWindow32";
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE TBSTYLE_GROUP = 0x04;
inline constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
inline constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
inline constexpr BYTE TBSTYLE_NOPREFIX = 0x20;
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_ALTDRAG = 0x0400;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
inline constexpr BYTE TBSTATE_WRAP = 0x20;
inline constexpr int I_IMAGENONE = -2;

inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;  // wParam command, LOWORD(lParam) enable
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;   // wParam command, LOWORD(lParam) check
inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
inline constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
inline constexpr UINT TB_SETSTATE = WM_USER + 17;
inline constexpr UINT TB_GETSTATE = WM_USER + 18;
inline constexpr UINT TB_ADDBUTTONSA = WM_USER + 20;    // wParam count, lParam TBBUTTON*
inline constexpr UINT TB_INSERTBUTTONA = WM_USER + 21;  // wParam index, lParam TBBUTTON*
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;   // wParam index
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;      // wParam index, lParam TBBUTTON*
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
inline constexpr UINT TB_ADDSTRINGA = WM_USER + 28;   // wParam 0: lParam strings ending in "\0\0"
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;  // wParam index, lParam RECT*
inline constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
inline constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;  // lParam MAKELPARAM(cx, cy)
inline constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;  // lParam MAKELPARAM(cx, cy)
inline constexpr UINT TB_AUTOSIZE = WM_USER + 33;
inline constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;
inline constexpr UINT TB_SETTOOLTIPS = WM_USER + 36;
inline constexpr UINT TB_GETBUTTONTEXTA = WM_USER + 45;
inline constexpr UINT TB_SETIMAGELIST = WM_USER + 48;  // lParam the list; the previous one
inline constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
inline constexpr UINT TB_GETRECT = WM_USER + 51;  // wParam command, lParam RECT*
inline constexpr UINT TB_SETHOTIMAGELIST = WM_USER + 52;
inline constexpr UINT TB_GETHOTIMAGELIST = WM_USER + 53;
inline constexpr UINT TB_SETDISABLEDIMAGELIST = WM_USER + 54;
inline constexpr UINT TB_GETDISABLEDIMAGELIST = WM_USER + 55;
inline constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
inline constexpr UINT TB_HITTEST = WM_USER + 69;  // lParam POINT*; the index, -1 when none
inline constexpr UINT TB_GETHOTITEM = WM_USER + 71;
inline constexpr UINT TB_GETPADDING = WM_USER + 86;
inline constexpr UINT TB_SETPADDING = WM_USER + 87;  // lParam MAKELPARAM(cx, cy); the previous

struct TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[6];
  DWORD_PTR dwData;
  INT_PTR iString;  // index in the toolbar's strings, -1 none (or a string pointer)
};
using LPTBBUTTON = TBBUTTON*;
using LPCTBBUTTON = const TBBUTTON*;

// ---- Tooltip -------------------------------------------------------------------------------
// A pop-up window that shows a tool's text. A tool is a window (TTF_IDISHWND: uId is its handle)
// or a rectangle of one (uId any number). TTF_SUBCLASS tools are watched by subclassing the
// window: resting the mouse on the tool shows the tip after the initial delay (0: at once); a
// click, leaving the tool or TTM_POP hides it. TTF_TRACK tools are shown only by
// TTM_TRACKACTIVATE, at the TTM_TRACKPOSITION point (screen coordinates). A text of
// LPSTR_TEXTCALLBACKA is asked for each time the tip shows, by TTN_NEEDTEXT to the tool's hwnd.
inline constexpr const char* TOOLTIPS_CLASSA = "tooltips_class32";
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr DWORD TTS_NOANIMATE = 0x10;
inline constexpr DWORD TTS_NOFADE = 0x20;
inline constexpr DWORD TTS_BALLOON = 0x40;
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_CENTERTIP = 0x0002;
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr UINT TTF_TRACK = 0x0020;
inline constexpr UINT TTF_ABSOLUTE = 0x0080;
inline constexpr UINT TTF_TRANSPARENT = 0x0100;
inline constexpr UINT TTF_DI_SETITEM = 0x8000;
inline constexpr WPARAM TTDT_AUTOMATIC = 0;
inline constexpr WPARAM TTDT_RESHOW = 1;
inline constexpr WPARAM TTDT_AUTOPOP = 2;
inline constexpr WPARAM TTDT_INITIAL = 3;
inline const LPSTR LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(static_cast<intptr_t>(-1));

inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;      // wParam on
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;  // wParam TTDT_*, LOWORD(lParam) ms (-1 default)
inline constexpr UINT TTM_ADDTOOLA = WM_USER + 4;      // lParam TOOLINFOA*; TRUE on success
inline constexpr UINT TTM_DELTOOLA = WM_USER + 5;
inline constexpr UINT TTM_NEWTOOLRECTA = WM_USER + 6;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;  // lParam MSG* of a mouse message
inline constexpr UINT TTM_GETTOOLINFOA = WM_USER + 8;
inline constexpr UINT TTM_SETTOOLINFOA = WM_USER + 9;
inline constexpr UINT TTM_GETTEXTA = WM_USER + 11;
inline constexpr UINT TTM_UPDATETIPTEXTA = WM_USER + 12;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_GETCURRENTTOOLA = WM_USER + 15;
inline constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;  // wParam on, lParam TOOLINFOA* (hwnd, uId)
inline constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;  // lParam MAKELPARAM(x, y), screen
inline constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
inline constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
inline constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_UPDATE = WM_USER + 29;
inline constexpr UINT TTM_POPUP = WM_USER + 34;

inline constexpr UINT TTN_FIRST = 0u - 520u;
inline constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;
inline constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
inline constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
inline constexpr UINT TTN_SHOW = TTN_FIRST - 1;
inline constexpr UINT TTN_POP = TTN_FIRST - 2;

struct TOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;        // the window that holds the tool and hears TTN_NEEDTEXT
  UINT_PTR uId;     // the tool's window with TTF_IDISHWND, else a number
  RECT rect;        // in hwnd's client coordinates, when the tool is not a window
  HINSTANCE hinst;  // with a numeric lpszText: the module of the string
  LPSTR lpszText;   // text, LPSTR_TEXTCALLBACKA, or MAKEINTRESOURCEA of a string of hinst
  LPARAM lParam;
  void* lpReserved;
};
using LPTOOLINFOA = TOOLINFOA*;
using TTTOOLINFOA = TOOLINFOA;

// The text request. The answer is lpszText (a text, or MAKEINTRESOURCEA of a string of hinst),
// or the text copied into szText.
struct NMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;  // TTF_IDISHWND when idFrom is a window
  LPARAM lParam;
};
using LPNMTTDISPINFOA = NMTTDISPINFOA*;
using TOOLTIPTEXTA = NMTTDISPINFOA;

// ---- Status bar ----------------------------------------------------------------------------
// A strip of text parts at the foot of its parent: unless CCS_NORESIZE / CCS_NOPARENTALIGN it
// keeps the parent's full width and its bottom edge, on creation and on each WM_SIZE sent to it.
// In simple mode it shows one text (its own, set with SB_SIMPLEID) across the whole width.
inline constexpr const char* STATUSCLASSNAMEA = "msctls_statusbar32";
inline constexpr DWORD SBARS_SIZEGRIP = 0x0100;
inline constexpr DWORD SBARS_TOOLTIPS = 0x0800;
inline constexpr UINT SB_SETTEXTA = WM_USER + 1;        // wParam part | SBT_*, lParam the text
inline constexpr UINT SB_GETTEXTA = WM_USER + 2;        // MAKELONG(length, SBT_* kind)
inline constexpr UINT SB_GETTEXTLENGTHA = WM_USER + 3;  // MAKELONG(length, SBT_* kind)
inline constexpr UINT SB_SETPARTS = WM_USER + 4;    // wParam count, lParam int right edges (-1: to the end)
inline constexpr UINT SB_GETPARTS = WM_USER + 6;    // wParam room, lParam int*; the count
inline constexpr UINT SB_GETBORDERS = WM_USER + 7;  // lParam int[3]: horizontal, vertical, between parts
inline constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
inline constexpr UINT SB_SIMPLE = WM_USER + 9;  // wParam on
inline constexpr UINT SB_GETRECT = WM_USER + 10;
inline constexpr UINT SB_ISSIMPLE = WM_USER + 14;
inline constexpr UINT SB_SETBKCOLOR = CCM_SETBKCOLOR;
inline constexpr WPARAM SB_SIMPLEID = 0x00FF;
inline constexpr WPARAM SBT_NOBORDERS = 0x0100;
inline constexpr WPARAM SBT_POPOUT = 0x0200;
inline constexpr WPARAM SBT_RTLREADING = 0x0400;
inline constexpr WPARAM SBT_NOTABPARSING = 0x0800;
inline constexpr WPARAM SBT_OWNERDRAW = 0x1000;  // lParam is item data; the parent draws it

// ---- Header --------------------------------------------------------------------------------
// Column titles in a row. The user drags a divider to resize the column left of it: HDN_BEGINTRACK
// (TRUE refuses the drag), HDN_TRACK at each move (TRUE refuses that move), HDN_ENDTRACK on
// release; with HDS_FULLDRAG the width follows the mouse (HDN_ITEMCHANGING / HDN_ITEMCHANGED),
// else it is set on release. A click on a title sends HDN_ITEMCLICK with HDS_BUTTONS.
inline constexpr const char* WC_HEADERA = "SysHeader32";
inline constexpr DWORD HDS_HORZ = 0x0000;
inline constexpr DWORD HDS_BUTTONS = 0x0002;
inline constexpr DWORD HDS_HOTTRACK = 0x0004;
inline constexpr DWORD HDS_HIDDEN = 0x0008;
inline constexpr DWORD HDS_DRAGDROP = 0x0040;
inline constexpr DWORD HDS_FULLDRAG = 0x0080;
inline constexpr UINT HDI_WIDTH = 0x0001;
inline constexpr UINT HDI_HEIGHT = HDI_WIDTH;
inline constexpr UINT HDI_TEXT = 0x0002;
inline constexpr UINT HDI_FORMAT = 0x0004;
inline constexpr UINT HDI_LPARAM = 0x0008;
inline constexpr UINT HDI_BITMAP = 0x0010;
inline constexpr UINT HDI_IMAGE = 0x0020;
inline constexpr UINT HDI_ORDER = 0x0080;
inline constexpr int HDF_LEFT = 0x0000;
inline constexpr int HDF_RIGHT = 0x0001;
inline constexpr int HDF_CENTER = 0x0002;
inline constexpr int HDF_JUSTIFYMASK = 0x0003;
inline constexpr int HDF_IMAGE = 0x0800;
inline constexpr int HDF_BITMAP = 0x2000;
inline constexpr int HDF_STRING = 0x4000;
inline constexpr int HDF_OWNERDRAW = 0x8000;
inline constexpr UINT HDM_FIRST = 0x1200;
inline constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
inline constexpr UINT HDM_INSERTITEMA =
    HDM_FIRST + 1;  // wParam index (past the end appends); the index or -1
inline constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
inline constexpr UINT HDM_GETITEMA = HDM_FIRST + 3;
inline constexpr UINT HDM_SETITEMA = HDM_FIRST + 4;
inline constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;  // lParam HDLAYOUT*
inline constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
inline constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
inline constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
inline constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;
inline constexpr UINT HDN_FIRST = 0u - 300u;
inline constexpr UINT HDN_ITEMCHANGINGA = HDN_FIRST - 0;
inline constexpr UINT HDN_ITEMCHANGEDA = HDN_FIRST - 1;
inline constexpr UINT HDN_ITEMCLICKA = HDN_FIRST - 2;
inline constexpr UINT HDN_ITEMDBLCLICKA = HDN_FIRST - 3;
inline constexpr UINT HDN_DIVIDERDBLCLICKA = HDN_FIRST - 5;
inline constexpr UINT HDN_BEGINTRACKA = HDN_FIRST - 6;
inline constexpr UINT HDN_ENDTRACKA = HDN_FIRST - 7;
inline constexpr UINT HDN_TRACKA = HDN_FIRST - 8;
inline constexpr UINT HHT_NOWHERE = 0x0001;
inline constexpr UINT HHT_ONHEADER = 0x0002;
inline constexpr UINT HHT_ONDIVIDER = 0x0004;

struct HDITEMA {
  UINT mask;
  int cxy;
  LPSTR pszText;
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  int iOrder;
};
using LPHDITEMA = HDITEMA*;

struct HDLAYOUT {
  RECT* prc;         // in: the room; out: the room left below the header
  WINDOWPOS* pwpos;  // out: where the header goes
};
using LPHDLAYOUT = HDLAYOUT*;

struct HDHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
};

struct NMHEADERA {
  NMHDR hdr;
  int iItem;
  int iButton;  // 0 left, 1 right, 2 middle
  HDITEMA* pitem;
};
using LPNMHEADERA = NMHEADERA*;

// ---- Progress bar --------------------------------------------------------------------------
// A bar filled in proportion to its position in its range (0 to 100 at first). The position
// stays inside the range.
inline constexpr const char* PROGRESS_CLASSA = "msctls_progress32";
inline constexpr DWORD PBS_SMOOTH = 0x01;
inline constexpr DWORD PBS_VERTICAL = 0x04;
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;  // lParam MAKELPARAM(low, high); the previous range so
inline constexpr UINT PBM_SETPOS = WM_USER + 2;    // the previous position
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;  // wraps to the low end past the high end
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;  // wParam TRUE: the low end, else the high; lParam PBRANGE*
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
inline constexpr UINT PBM_SETBARCOLOR = WM_USER + 9;
inline constexpr UINT PBM_SETBKCOLOR = CCM_SETBKCOLOR;

struct PBRANGE {
  int iLow;
  int iHigh;
};

// ---- Tab control ---------------------------------------------------------------------------
// A row (TCS_MULTILINE: rows) of tabs above a page area. Child windows of the control are the
// pages' controls; the control draws only the tabs and the page frame. A click on another tab
// sends TCN_SELCHANGING (TRUE keeps the old tab), selects, then sends TCN_SELCHANGE; TCM_SETCURSEL
// selects without notifying. With TCS_OWNERDRAWFIXED the parent draws each tab (WM_DRAWITEM,
// ODT_TAB, itemData the tab's lParam). With TCS_TOOLTIPS the control owns a tooltip whose tools
// are the tabs (identifier: the index); their texts come by TTN_NEEDTEXT to the parent.
inline constexpr const char* WC_TABCONTROLA = "SysTabControl32";
inline constexpr DWORD TCS_BOTTOM = 0x0002;
inline constexpr DWORD TCS_HOTTRACK = 0x0040;
inline constexpr DWORD TCS_TABS = 0x0000;
inline constexpr DWORD TCS_BUTTONS = 0x0100;
inline constexpr DWORD TCS_SINGLELINE = 0x0000;
inline constexpr DWORD TCS_MULTILINE = 0x0200;
inline constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
inline constexpr DWORD TCS_RAGGEDRIGHT = 0x0800;
inline constexpr DWORD TCS_FOCUSONBUTTONDOWN = 0x1000;
inline constexpr DWORD TCS_OWNERDRAWFIXED = 0x2000;
inline constexpr DWORD TCS_TOOLTIPS = 0x4000;
inline constexpr DWORD TCS_FOCUSNEVER = 0x8000;
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_RTLREADING = 0x0004;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCIF_STATE = 0x0010;
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEMA = TCM_FIRST + 5;
inline constexpr UINT TCM_SETITEMA = TCM_FIRST + 6;
inline constexpr UINT TCM_INSERTITEMA =
    TCM_FIRST + 7;  // wParam index (past the end appends); the index or -1
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;  // the previous selection or -1
inline constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;  // wParam TRUE: page to window, FALSE: window to page
inline constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
inline constexpr UINT TCM_SETPADDING = TCM_FIRST + 43;
inline constexpr UINT TCM_GETROWCOUNT = TCM_FIRST + 44;
inline constexpr UINT TCM_GETTOOLTIPS = TCM_FIRST + 45;
inline constexpr UINT TCM_SETTOOLTIPS = TCM_FIRST + 46;
inline constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
inline constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
inline constexpr UINT TCN_FIRST = 0u - 550u;
inline constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;
inline constexpr UINT TCHT_NOWHERE = 0x0001;
inline constexpr UINT TCHT_ONITEMICON = 0x0002;
inline constexpr UINT TCHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

struct TCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
using LPTCITEMA = TCITEMA*;

struct TCHITTESTINFO {
  POINT pt;
  UINT flags;
};

struct NMTCKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
