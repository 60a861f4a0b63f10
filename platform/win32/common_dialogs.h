#pragma once
// The common dialogs of our Win32-shaped layer: open and save file names, folder choice,
// colour, font, print, page set-up (modal, each a Qt dialog over its owner), and find and
// replace (modeless windows of the layer that report to their owner through the registered
// message "commdlg_FindReplace"). Structures keep the standard member order with this
// platform's sizes; lStructSize is taken as given and not checked. A failure or a cancel gives
// FALSE (null); CommDlgExtendedError tells which (0 for a cancel).
//
// While a test script is installed (test_seam.h) the modal dialogs take their answers from it
// instead of the user; each says below what the answer's texts and numbers mean.

#include <string>

#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/window.h"

inline constexpr int MAX_PATH = 260;

// Errors of CommDlgExtendedError.
inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
inline constexpr DWORD CDERR_NOHOOK = 0x000B;
inline constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
inline constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;
inline constexpr DWORD CFERR_NOFONTS = 0x2001;
inline constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;  // the first two bytes of the buffer: the size needed
inline constexpr DWORD FRERR_BUFFERLENGTHZERO = 0x4001;
DWORD CommDlgExtendedError();

// ---- Open and save ------------------------------------------------------------------------
using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // "name\0pattern;pattern\0...\0\0"
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based; 0: the first
  LPSTR lpstrFile;     // in: the initial name; out: the chosen name or names
  DWORD nMaxFile;      // bytes of lpstrFile
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
using LPOPENFILENAMEA = OPENFILENAMEA*;
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
inline constexpr DWORD OFN_LONGNAMES = 0x00200000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// Notifications of an explorer-style dialog to its hook (WM_NOTIFY with an OFNOTIFYA).
inline constexpr UINT CDN_FIRST = 0u - 601u;
inline constexpr UINT CDN_INITDONE = CDN_FIRST - 0;
inline constexpr UINT CDN_HELP = CDN_FIRST - 4;
struct OFNOTIFYA {
  NMHDR hdr;  // hwndFrom: the dialog's owner (the dialog is no window of the layer)
  LPOPENFILENAMEA lpOFN;
  LPSTR pszFile;
};

// The user picks existing files (OFN_ALLOWMULTISELECT: one or more) or, for saving, a name.
// Names use "/" and are absolute. One file: its path. Several (explorer style): the folder, a
// NUL, each name with a NUL, and a closing NUL; nFileOffset is then the first name's offset.
// An initial name with characters no file name may hold fails with FNERR_INVALIDFILENAME; a
// result longer than nMaxFile fails with FNERR_BUFFERTOOSMALL. With OFN_ENABLEHOOK and
// OFN_SHOWHELP the dialog has a Help button that sends CDN_HELP to the hook.
// Script: texts are the chosen paths (several with multiple selection), numbers[0] the filter
// index chosen (else the one given).
BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog);
BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog);

// ---- Folder choice ------------------------------------------------------------------------
struct ITEMIDLIST;  // opaque here: it holds one folder path
using LPITEMIDLIST = ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);
struct BROWSEINFOA {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;  // not used: the whole file system is offered
  LPSTR pszDisplayName;        // MAX_PATH bytes: receives the chosen folder's own name
  LPCSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;  // not called
  LPARAM lParam;
  int iImage;
};
using LPBROWSEINFOA = BROWSEINFOA*;
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

// The chosen folder as an item list the caller frees with CoTaskMemFree; null on cancel.
// Script: texts[0] is the chosen folder.
PIDLIST_ABSOLUTE SHBrowseForFolderA(LPBROWSEINFOA browse);
// Copies the folder's path (at most MAX_PATH bytes with the NUL); FALSE for a null list.
BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path);
void CoTaskMemFree(void* memory);  // frees an item list (null is allowed)

// ---- Colour -------------------------------------------------------------------------------
using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct CHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 custom colours, in and out
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
using LPCHOOSECOLORA = CHOOSECOLORA*;
inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
inline constexpr DWORD CC_SHOWHELP = 0x00000008;
inline constexpr DWORD CC_ENABLEHOOK = 0x00000010;
inline constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;

// CC_RGBINIT starts at rgbResult. The custom colours are shown and, after OK, written back.
// Without lpCustColors the dialog fails (CDERR_INITIALIZATION), as the system's does.
// Script: numbers[0] is the colour; numbers[1..16], when given, the custom colours.
BOOL ChooseColorA(LPCHOOSECOLORA dialog);

// ---- Font ---------------------------------------------------------------------------------
using LPCFHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct CHOOSEFONTA {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LPLOGFONTA lpLogFont;  // in with CF_INITTOLOGFONTSTRUCT; out
  INT iPointSize;        // out: tenths of a point
  DWORD Flags;
  COLORREF rgbColors;  // in and out with CF_EFFECTS
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;
  WORD nFontType;
  WORD reservedAlignment;
  INT nSizeMin;
  INT nSizeMax;
};
using LPCHOOSEFONTA = CHOOSEFONTA*;
inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
inline constexpr DWORD CF_SHOWHELP = 0x00000004;
inline constexpr DWORD CF_ENABLEHOOK = 0x00000008;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_USESTYLE = 0x00000080;
inline constexpr DWORD CF_EFFECTS = 0x00000100;
inline constexpr DWORD CF_APPLY = 0x00000200;
inline constexpr DWORD CF_ANSIONLY = 0x00000400;
inline constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
inline constexpr DWORD CF_LIMITSIZE = 0x00002000;
inline constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
inline constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
inline constexpr DWORD CF_SCALABLEONLY = 0x00020000;
inline constexpr DWORD CF_TTONLY = 0x00040000;
inline constexpr DWORD CF_NOSIMULATIONS = 0x00001000;
inline constexpr WORD BOLD_FONTTYPE = 0x0100;
inline constexpr WORD ITALIC_FONTTYPE = 0x0200;
inline constexpr WORD REGULAR_FONTTYPE = 0x0400;
inline constexpr WORD SCREEN_FONTTYPE = 0x2000;

// Fills lpLogFont (a 96-dpi character height, negative), iPointSize and nFontType; with
// CF_EFFECTS also underline, strike-out and rgbColors (chosen through a "Color..." button). CF_FIXEDPITCHONLY
// lists fixed-pitch faces only, CF_SCALABLEONLY and CF_TTONLY scalable ones. Without lpLogFont the dialog
// fails (CDERR_INITIALIZATION). Script: texts[0] the face; numbers: point size in tenths, weight, italic,
// underline, strike-out, colour (each optional; a missing one keeps the initial value).
BOOL ChooseFontA(LPCHOOSEFONTA dialog);

// ---- Find and replace ---------------------------------------------------------------------
using LPFRHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct FINDREPLACEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  DWORD Flags;
  LPSTR lpstrFindWhat;
  LPSTR lpstrReplaceWith;
  WORD wFindWhatLen;     // bytes of lpstrFindWhat
  WORD wReplaceWithLen;  // bytes of lpstrReplaceWith
  LPARAM lCustData;
  LPFRHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
using LPFINDREPLACEA = FINDREPLACEA*;
inline constexpr DWORD FR_DOWN = 0x00000001;
inline constexpr DWORD FR_WHOLEWORD = 0x00000002;
inline constexpr DWORD FR_MATCHCASE = 0x00000004;
inline constexpr DWORD FR_FINDNEXT = 0x00000008;
inline constexpr DWORD FR_REPLACE = 0x00000010;
inline constexpr DWORD FR_REPLACEALL = 0x00000020;
inline constexpr DWORD FR_DIALOGTERM = 0x00000040;
inline constexpr DWORD FR_SHOWHELP = 0x00000080;
inline constexpr DWORD FR_ENABLEHOOK = 0x00000100;
inline constexpr DWORD FR_NOUPDOWN = 0x00000400;
inline constexpr DWORD FR_NOMATCHCASE = 0x00000800;
inline constexpr DWORD FR_NOWHOLEWORD = 0x00001000;
inline constexpr DWORD FR_HIDEUPDOWN = 0x00004000;
inline constexpr DWORD FR_HIDEMATCHCASE = 0x00008000;
inline constexpr DWORD FR_HIDEWHOLEWORD = 0x00010000;
inline constexpr const char* FINDMSGSTRINGA = "commdlg_FindReplace";

// Control ids of the find and replace windows (standard values; GetDlgItem finds them).
inline constexpr int FR_ID_FINDWHAT = 0x0480;     // edit "Find what"
inline constexpr int FR_ID_REPLACEWITH = 0x0481;  // edit "Replace with"
inline constexpr int FR_ID_WHOLEWORD = 0x0410;    // check box
inline constexpr int FR_ID_MATCHCASE = 0x0411;    // check box
inline constexpr int FR_ID_UP = 0x0420;           // radio button
inline constexpr int FR_ID_DOWN = 0x0421;         // radio button
inline constexpr int FR_ID_REPLACE = 0x0400;      // button "Replace"
inline constexpr int FR_ID_REPLACEALL = 0x0401;   // button "Replace All"
// IDOK (1) is "Find Next", IDCANCEL (2) closes.

// Opens the modeless Find (Replace) window over the owner and returns it; null when the owner
// or the find buffer is missing (FRERR_BUFFERLENGTHZERO for a zero length). Each button fills
// the structure (Flags with FR_FINDNEXT, FR_REPLACE or FR_REPLACEALL and the options; the texts
// cut to their buffers) and sends the registered message to the owner with the structure as
// lParam; closing sends it with FR_DIALOGTERM, after which the window is gone. The structure
// and its buffers must live as long as the window. DestroyWindow closes it without a message.
// While a script is installed, opening is recorded (kind "FindText" / "ReplaceText", text the
// find text); the window is driven through its controls.
HWND FindTextA(LPFINDREPLACEA dialog);
HWND ReplaceTextA(LPFINDREPLACEA dialog);

// ---- Printers -----------------------------------------------------------------------------
inline constexpr int CCHDEVICENAME = 32;
inline constexpr int CCHFORMNAME = 32;
// The standard device mode. Every page of the printer layer is A4 portrait; the dialogs fill
// these fields so and leave the others zero.
struct DEVMODEA {
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  SHORT dmOrientation;
  SHORT dmPaperSize;
  SHORT dmPaperLength;  // tenths of a millimetre
  SHORT dmPaperWidth;
  SHORT dmScale;
  SHORT dmCopies;
  SHORT dmDefaultSource;
  SHORT dmPrintQuality;
  SHORT dmColor;
  SHORT dmDuplex;
  SHORT dmYResolution;
  SHORT dmTTOption;
  SHORT dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
using LPDEVMODEA = DEVMODEA*;
static_assert(sizeof(DEVMODEA) == 156, "the device mode keeps its standard size");
inline constexpr DWORD DM_ORIENTATION = 0x00000001;
inline constexpr DWORD DM_PAPERSIZE = 0x00000002;
inline constexpr DWORD DM_COPIES = 0x00000100;
inline constexpr DWORD DM_COLLATE = 0x00008000;
inline constexpr SHORT DMORIENT_PORTRAIT = 1;
inline constexpr SHORT DMORIENT_LANDSCAPE = 2;
inline constexpr SHORT DMPAPER_LETTER = 1;
inline constexpr SHORT DMPAPER_LEGAL = 5;
inline constexpr SHORT DMPAPER_A3 = 8;
inline constexpr SHORT DMPAPER_A4 = 9;
inline constexpr SHORT DMPAPER_A5 = 11;

// Names of a printer: offsets (in bytes from the structure's start) of three NUL-ended texts.
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};
using LPDEVNAMES = DEVNAMES*;
static_assert(sizeof(DEVNAMES) == 8, "the names follow the four words");
inline constexpr WORD DN_DEFAULTPRN = 0x0001;

// The one printer the layer offers: pages go to a PDF file (printer.h).
inline constexpr const char* kPdfPrinterDriver = "dalvo";
inline constexpr const char* kPdfPrinterDevice = "PDF";
inline constexpr const char* kPdfPrinterPort = "PDF:";

using LPPRINTHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPSETUPHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct PRINTDLGA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;   // DEVMODEA; made when null, else updated
  HGLOBAL hDevNames;  // DEVNAMES; made when null, else replaced
  HDC hDC;            // PD_RETURNDC: a printer context of the chosen printer
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPRINTHOOKPROC lpfnPrintHook;
  LPSETUPHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};
using LPPRINTDLGA = PRINTDLGA*;
inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_COLLATE = 0x00000010;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_NOWARNING = 0x00000080;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNIC = 0x00000200;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_SHOWHELP = 0x00000800;
inline constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// PD_RETURNDEFAULT fills hDevMode and hDevNames (which must be null) without a dialog. After OK
// the flags say the range chosen (PD_SELECTION, PD_PAGENUMS with nFromPage..nToPage), whether to
// collate and whether to print to a file (PD_PRINTTOFILE); nCopies is at least 1. The context
// of PD_RETURNDC (PD_RETURNIC) prints on the printer chosen: the PDF printer, or one of the
// machine's printers (Qt Print Support). The exchange lists the printers offered as its items.
// Script: numbers: copies, flags among PD_SELECTION, PD_PAGENUMS, PD_COLLATE, PD_PRINTTOFILE,
// first and last page (each optional); texts[0]: the printer (a name not offered fails the
// dialog with PDERR_PRINTERNOTFOUND).
BOOL PrintDlgA(LPPRINTDLGA dialog);

// A DEVNAMES block (the caller frees it) naming a printer (null or empty: the PDF printer), and the
// printer a DEVNAMES block names (empty when the block names none).
HGLOBAL win32_dev_names(const char* device);
std::string win32_dev_names_device(HGLOBAL devNames);

using LPPAGESETUPHOOK = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPPAGEPAINTHOOK = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct PAGESETUPDLGA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  DWORD Flags;
  POINT ptPaperSize;  // out, in the margin units
  RECT rtMinMargin;   // with PSD_MINMARGINS
  RECT rtMargin;      // with PSD_MARGINS in and out; margins measured from each paper edge
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPAGESETUPHOOK lpfnPageSetupHook;
  LPPAGEPAINTHOOK lpfnPagePaintHook;
  LPCSTR lpPageSetupTemplateName;
  HGLOBAL hPageSetupTemplate;
};
using LPPAGESETUPDLGA = PAGESETUPDLGA*;
inline constexpr DWORD PSD_DEFAULTMINMARGINS = 0x00000000;
inline constexpr DWORD PSD_MINMARGINS = 0x00000001;
inline constexpr DWORD PSD_MARGINS = 0x00000002;
inline constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
inline constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
inline constexpr DWORD PSD_DISABLEMARGINS = 0x00000010;
inline constexpr DWORD PSD_DISABLEPRINTER = 0x00000020;
inline constexpr DWORD PSD_NOWARNING = 0x00000080;
inline constexpr DWORD PSD_DISABLEORIENTATION = 0x00000100;
inline constexpr DWORD PSD_DISABLEPAPER = 0x00000200;
inline constexpr DWORD PSD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PSD_SHOWHELP = 0x00000800;
inline constexpr DWORD PSD_ENABLEPAGESETUPHOOK = 0x00002000;
inline constexpr DWORD PSD_ENABLEPAGEPAINTHOOK = 0x00040000;
inline constexpr DWORD PSD_DISABLEPAGEPAINTING = 0x00080000;
// Messages of the page paint hook; wParam the sample's device context, lParam the RECT of the
// part (sample coordinates). TRUE from the hook skips the default drawing of that part.
inline constexpr UINT WM_PSD_PAGESETUPDLG = WM_USER;  // wParam: paper and flags, lParam the structure
inline constexpr UINT WM_PSD_FULLPAGERECT = WM_USER + 1;
inline constexpr UINT WM_PSD_MINMARGINRECT = WM_USER + 2;
inline constexpr UINT WM_PSD_MARGINRECT = WM_USER + 3;
inline constexpr UINT WM_PSD_GREEKTEXTRECT = WM_USER + 4;

// Margins in thousandths of an inch (PSD_INTHOUSANDTHSOFINCHES, the default) or hundredths of
// a millimetre. The paper is A4 portrait. The sample page is drawn through the paint hook when
// PSD_ENABLEPAGEPAINTHOOK is set; PSD_DISABLEPAGEPAINTING leaves out the default text lines.
// Script: numbers: left, top, right, bottom margin in the structure's units (each optional).
BOOL PageSetupDlgA(LPPAGESETUPDLGA dialog);
