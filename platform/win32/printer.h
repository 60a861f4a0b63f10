#pragma once
// Printing of our Win32-shaped layer: printer device contexts whose pages go to a PDF file or
// to one of the machine's printers (through Qt Print Support, which reaches CUPS). Device units
// are 96 per inch, like every other context, with the origin at the printable area's corner;
// the paper and orientation come from the device mode (A4 portrait without one). What the GDI
// calls draw reaches the page as vectors (text stays text); only blits put pixels there. All
// GDI drawing calls work on a printer context.

#include <string>

#include "platform/win32/gdi.h"

struct DEVMODEA;

struct DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;  // the PDF file to write; null: the context's output, else the documents folder
  LPCSTR lpszDatatype;
  DWORD fwType;
};
using LPDOCINFOA = DOCINFOA*;

using ABORTPROC = BOOL (*)(HDC dc, int error);

inline constexpr int DT_RASPRINTER = 2;
inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;

// A printer context. device: the PDF printer (kPdfPrinterDevice, or null) or a printer of the
// machine by its queue name (null when there is no such printer); output names the PDF file
// when StartDocA gives none.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode);
int StartDocA(HDC dc, const DOCINFOA* info);  // the job id (> 0), SP_ERROR on failure
int StartPage(HDC dc);                        // > 0 on success; clears the page to white
int EndPage(HDC dc);                          // puts the page into the file, then asks the abort procedure
// The file exists only once the document ended; SP_ERROR when it could not be written, and then
// the name holds what it held before (nothing, or the earlier file).
int EndDoc(HDC dc);
int AbortDoc(HDC dc);  // drops the document; no file is left behind
int SetAbortProc(HDC dc, ABORTPROC procedure);

// The file the context's last failed document was to be written to (native form), for the
// message that names it; empty when none failed or the failure had no file.
std::string win32_printer_failed_file(HDC dc);
