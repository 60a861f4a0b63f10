#pragma once
// GDI of our Win32-shaped layer: device contexts over a window's raster buffer, a memory bitmap
// or the screen; pens, brushes, fonts, bitmaps and regions; mapping modes; lines, shapes, text,
// raster operations, blits, gradients, paths and clipping. Logical pixels are 96 per inch.
// Coordinates are logical units unless said otherwise; regions are in device units.

#include "platform/win32/base/win_types.h"

// Filled by BeginPaint and handed back unchanged to EndPaint. The hdc is meant for use only
// between those two calls, and rcPaint bounds the area that needs drawing.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// The size counts bytes including the terminating null, so a face name has at most 31 bytes, and
// fewer characters if it holds multi-byte UTF-8.
inline constexpr int LF_FACESIZE = 32;
// For a point size, the usual height is -MulDiv(points, LOGPIXELSY, 72): 10 points at 96 per inch
// gives 960 / 72 = 13.3, so lfHeight is -13.
struct LOGFONTA {
  LONG lfHeight;  // < 0: character height, > 0: cell height, 0: default
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONTA = LOGFONTA*;

// As in GDI, tmHeight is tmAscent plus tmDescent and already contains tmInternalLeading, while
// tmExternalLeading lies outside it. Successive lines are therefore tmHeight + tmExternalLeading
// apart: 16 and 1 give a step of 17.
struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  // The four character fields are single bytes, so they cannot express a code point above 255 even
  // though text is UTF-8.
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using LPTEXTMETRICA = TEXTMETRICA*;

// The width is a POINT only for Win32 compatibility; GDI reads its x and ignores y.
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Pointer-sized because it must hold either a small HS_ value or a whole HBITMAP; lbStyle tells
  // which one it is.
  ULONG_PTR lbHatch;  // hatch style, or the bitmap of a pattern brush
};
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bytes from one row to the next, which can exceed the pixel data. GDI pads rows to an even
  // count: 3 pixels at 24 bits take 9 bytes, so the stride is 10. Step through rows by this value
  // and not by width times pixel size.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
struct TRIVERTEX {
  LONG x;
  LONG y;
  // An 8-bit channel goes in the high byte, so 0x80 becomes 0x8000. Storing 0x80 unshifted would
  // give half of one step, nearly black.
  COLOR16 Red;  // 8.8 fixed point: 0xFF00 is full
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
};
// The members are indexes into the vertex array given to GradientFill, not coordinates or
// pointers. With four vertices the valid indexes are 0 to 3.
struct GRADIENT_RECT {
  ULONG_PTR UpperLeft;
  ULONG_PTR LowerRight;
};
struct GRADIENT_TRIANGLE {
  ULONG_PTR Vertex1;
  ULONG_PTR Vertex2;
  ULONG_PTR Vertex3;
};
struct DRAWTEXTPARAMS {
  // The caller sets this to sizeof(DRAWTEXTPARAMS) before the call; uiLengthDrawn is the member
  // that travels back.
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
};

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
// Same index as NULL_BRUSH, so a switch that lists both names will not compile.
inline constexpr int HOLLOW_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Pens, brushes, fonts.
inline constexpr UINT PS_SOLID = 0;
inline constexpr UINT PS_DASH = 1;
inline constexpr UINT PS_DOT = 2;
inline constexpr UINT PS_DASHDOT = 3;
inline constexpr UINT PS_DASHDOTDOT = 4;
inline constexpr UINT PS_NULL = 5;
inline constexpr UINT PS_INSIDEFRAME = 6;
// Isolates the line style from other bits of a pen style; the styles above run from 0 to 6 and fit
// in these four bits.
inline constexpr UINT PS_STYLE_MASK = 0x0000000F;
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = 1;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
// The family sits in the high four bits and the pitch in the low ones, so the two are joined with
// OR: FIXED_PITCH | FF_MODERN is 0x31. Mask with 0xF0 before comparing a family.
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;

// Device context modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr int MM_TEXT = 1;
// In GDI the fixed-scale modes from here to MM_TWIPS have y growing upwards, unlike MM_TEXT. At 96
// pixels per inch, 1440 twips span 96 pixels, or 15 twips to a pixel.
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
// Only this mode and MM_ANISOTROPIC let the caller choose extents in GDI; this one then adjusts
// them to keep both axes at the same scale.
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;
// Each code minus one is a truth table over pen 1100 and destination 1010. R2_COPYPEN is 13, and
// 12 is 1100, the pen itself; R2_XORPEN is 7, and 6 is 0110, their exclusive or. Reordering the
// values would break this relation.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
// Zero values such as this one and TA_TOP cannot be tested with AND; they mean that the other bits
// of their group are clear.
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
// Contains the TA_RIGHT bit, so mask with TA_CENTER and compare the whole result: 6 & TA_RIGHT is
// 2, which would make centred text look right-aligned. TA_BASELINE (24) contains TA_BOTTOM (8) in
// the same way.
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
// A colour made of red, green and blue bytes leaves the top byte zero, so this value cannot
// collide with one.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr int GDI_ERROR = static_cast<int>(0xFFFFFFFF);

// Raster operations of blits.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Text drawing.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;
inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
// In GDI this and DT_BOTTOM take effect only together with DT_SINGLELINE.
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_TABSTOP = 0x00000080;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
// Measures instead of drawing: the rectangle is adjusted to the text, so pass a copy if the
// original is still needed.
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;

// Gradients.
inline constexpr ULONG_PTR GRADIENT_FILL_RECT_H = 0;
inline constexpr ULONG_PTR GRADIENT_FILL_RECT_V = 1;
inline constexpr ULONG_PTR GRADIENT_FILL_TRIANGLE = 2;

// Regions.
inline constexpr int ERROR = 0;
// An empty region is a successful result and nonzero, so compare with ERROR for failure and with
// NULLREGION for emptiness instead of testing for truth.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
// Order matters here: the result is the first source without the second. The AND, OR and XOR modes
// give the same result either way round.
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// GetDeviceCaps indexes.
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
// A possible answer to TECHNOLOGY, not a text format despite the prefix it shares with the
// DrawTextA flags; it equals DT_CENTER numerically.
inline constexpr int DT_RASDISPLAY = 1;
// This and RC_STRETCHBLT are bits within the RASTERCAPS answer, to be tested with AND and not
// passed as an index.
inline constexpr int RC_BITBLT = 1;
inline constexpr int RC_STRETCHBLT = 0x0800;

// RedrawWindow and ScrollWindowEx flags.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;

// Painting of windows. BeginPaint sends WM_ERASEBKGND when the update asks for it, clips to the
// update region and validates it.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
// Pairs with BeginPaint and takes the same structure. A context from GetDC or GetWindowDC goes to
// ReleaseDC instead, and one from CreateCompatibleDC or CreateICA to DeleteDC.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);  // the window's client area; null window: the screen
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);  // null rect: the client area
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, LPCRECT rect);
// The message is handled before this returns, so the paint handler may run in the middle of the
// caller; bring the data it reads into a consistent state first.
BOOL UpdateWindow(HWND window);  // sends WM_PAINT now when the update region is not empty
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND window, HRGN region, BOOL erase);
BOOL RedrawWindow(HWND window, LPCRECT rect, HRGN region, UINT flags);
int ScrollWindowEx(HWND window, int dx, int dy, LPCRECT scroll, LPCRECT clip, HRGN update, LPRECT updateRect,
                   UINT flags);
// ScrollWindowEx with the uncovered part invalidated (not erased).
BOOL ScrollWindow(HWND window, int dx, int dy, LPCRECT scroll, LPCRECT clip);

// Device contexts.
HDC CreateCompatibleDC(HDC dc);  // a memory context with a 1x1 bitmap
// An information context for measuring: every device ("DISPLAY" and any other) answers as the
// display does (96 per inch); it holds a 1x1 bitmap, so drawing on it is harmless. DeleteDC frees it.
HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode);
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);                 // the new level, 0 on failure
// Levels nest. After three saves from a fresh context, level 1 returns to the first saved state
// and drops the later two, while -1 undoes just the latest save.
BOOL RestoreDC(HDC dc, int level);  // level < 0: relative to the current one
int GetDeviceCaps(HDC dc, int index);
// Keep the returned object and select it back before deleting the new one or the context. A
// region's result is a kind such as SIMPLEREGION, not a handle, and must not be selected back.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // the previous object; for a region the clip kind
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
// The structure to pass depends on the object: LOGPEN, LOGBRUSH, LOGFONTA or BITMAP. The size
// tells how many bytes the buffer can take.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr UINT OBJ_REGION = 8;
DWORD GetObjectType(HGDIOBJ object);

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirectA(const LOGFONTA* font);
// Takes the members of LOGFONTA in the same order. Many neighbours share a type, so two swapped
// arguments compile without complaint.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);  // black
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

// Attributes.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL GetWindowOrgEx(HDC dc, LPPOINT point);
BOOL GetWindowExtEx(HDC dc, LPSIZE size);
BOOL GetViewportOrgEx(HDC dc, LPPOINT point);
BOOL GetViewportExtEx(HDC dc, LPSIZE size);
// Converts in place, as device = (logical - window origin) * viewport extent / window extent +
// viewport origin. With origins 0 and 10 and extents 1000 and 500, logical 200 becomes 200 * 500 /
// 1000 + 10 = 110.
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int SetStretchBltMode(HDC dc, int mode);
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous);

// Lines and shapes (pen outline, brush fill; right and bottom edges excluded as GDI does).
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Starts at the current position and moves it to the given point, so successive calls join up;
// MoveToEx begins a separate line.
BOOL LineTo(HDC dc, int x, int y);  // the end point itself is not drawn
BOOL GetCurrentPositionEx(HDC dc, LPPOINT point);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
// As in GDI, the first point starts the curve and each further segment adds two control points and
// an end point, so valid counts are 4, 7, 10 and so on.
BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
BOOL Polygon(HDC dc, const POINT* points, int count);
// The points of the polygons lie one after another; counts has one entry per polygon, and its sum
// must not exceed the points supplied.
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// As in GDI, the start and end points need not lie on the ellipse: they set the directions of rays
// from its centre.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
int FillRect(HDC dc, LPCRECT rect, HBRUSH brush);
int FrameRect(HDC dc, LPCRECT rect, HBRUSH brush);
// Inverting the same rectangle twice restores the pixels, which suits temporary marks as long as
// the calls stay paired.
BOOL InvertRect(HDC dc, LPCRECT rect);
BOOL DrawFocusRect(HDC dc, LPCRECT rect);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the surface
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// Paths: drawing between BeginPath and EndPath makes the path instead of pixels.
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
BOOL CloseFigure(HDC dc);
// Needs a path already finished by EndPath and, as in GDI, uses it up. Use StrokeAndFillPath when
// both outline and interior are wanted.
BOOL StrokePath(HDC dc);
BOOL FillPath(HDC dc);
BOOL StrokeAndFillPath(HDC dc);
BOOL SelectClipPath(HDC dc, int mode);

// Text (UTF-8). Face names map to the Liberation fonts.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, const INT* dx);
// A length of -1 means null-terminated text in GDI; otherwise it counts bytes, not characters, so
// a two-byte UTF-8 letter counts as 2.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);  // height drawn
int DrawTextExA(HDC dc, LPSTR text, int length, LPRECT rect, UINT format, DRAWTEXTPARAMS* params);
LONG TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int length, int tabCount, const INT* tabStops,
                    int tabOrigin);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size);
// Packs the height into the high word and the width into the low word, as in GDI: 200 wide and 16
// high is 0x001000C8.
DWORD GetTabbedTextExtentA(HDC dc, LPCSTR text, int length, int tabCount, const INT* tabStops);
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
int GetTextFaceA(HDC dc, int bufferMax, LPSTR buffer);
// Extra space (logical units) after each character of the text that follows, kept by the
// context (SaveDC too); measuring includes it. Returns the previous value, 0x80000000 on failure.
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);

// Blits. Raster operations apply bit by bit to the red, green and blue bytes.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int widthSource, int heightSource, DWORD rop);
// Source pixels equal to the given colour leave the destination as it was, so that colour must not
// occur in the visible part of the image.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                    int widthSource, int heightSource, UINT transparent);
BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG_PTR vertexCount, LPVOID mesh, ULONG_PTR meshCount,
                  ULONG_PTR mode);

// Regions (device units) and clipping.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(LPCRECT rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
// The destination must be an existing region, since its contents are replaced and no handle is
// created; an empty CreateRectRgn(0, 0, 0, 0) will do.
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, LPCRECT rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN region);
// Because the context keeps a copy, the caller still owns the region and deletes it. Coordinates
// are device units, so a moved origin or scaled mapping must be applied beforehand, for example
// with LPtoDP.
int SelectClipRgn(HDC dc, HRGN region);  // a copy; null: no clipping
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
// Can only narrow the clip, and repeated calls accumulate. Bracket it with SaveDC and RestoreDC to
// get the wider clip back.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, LPRECT rect);
int GetClipRgn(HDC dc, HRGN region);  // 1 and a copy, 0 without a clip region
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, LPCRECT rect);

// Rectangles and points.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dest, LPCRECT source);
// Moves both opposite edges, so the size changes by twice the amount: 10 to 20 inflated by 3
// becomes 7 to 23, a width of 16 instead of 10. Negative amounts shrink.
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL IsRectEmpty(LPCRECT rect);
// As in Win32, left and top belong to the rectangle but right and bottom do not: 0, 0, 10, 10
// contains (9, 9) but not (10, 9).
BOOL PtInRect(LPCRECT rect, POINT point);
// As in Win32, returns FALSE and empties dest when the two do not overlap; rectangles that merely
// share an edge do not.
BOOL IntersectRect(LPRECT dest, LPCRECT a, LPCRECT b);
BOOL UnionRect(LPRECT dest, LPCRECT a, LPCRECT b);
BOOL EqualRect(LPCRECT a, LPCRECT b);
// As in Win32, the product is held in 64 bits and the quotient is rounded to nearest, so large
// factors do not overflow midway. A zero denominator or a result too large gives -1, which is also
// a valid quotient.
int MulDiv(int number, int numerator, int denominator);
