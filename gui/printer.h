#pragma once
// Printing of the GUI library: tPrinter holds the chosen printer, runs the print and page set-up
// dialogs, starts and ends documents and pages with a modeless abort box and converts margins;
// tTextPrinter lays plain text out in lines over the pages of a printer; AbortProc is the
// printing abort procedure that keeps the window messages flowing while a document prints.

#include <cstdint>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "gui/window.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/printer.h"

class tFont;
class tPainter;
class tPen;

// Owner: whoever prints (a diagram or text window). Invariants: printing_ is set exactly between
// a successful BeginDocument and the job's clean-up, and then this is the one printing printer;
// pageOpen_ is set only between StartPage and EndPage; dc_ is null or a printer context made by
// MakeDC. The page calls are virtual so that a test printer can stand in for a device. Printing
// goes to the output file when one is set (the layer's PDF file of the printer
// otherwise).
class tPrinter : public tCanvas {
 public:
  static constexpr int32_t kClassId = 1030039;

  tPrinter();
  tPrinter(const tPrinter&) = delete;
  tPrinter& operator=(const tPrinter&) = delete;
  ~tPrinter() override;
  int32_t ClassId() const override { return kClassId; }

  tRect GetArea() override;          // (0, 0, HORZRES, VERTRES); 101 x 101 without a context
  tArea GetPhysicalSize() override;  // millimetres; 100 x 100 without a context
  tFont* GetCanvasFont() override { return canvasFont_; }
  // The canvas's context is the document's: a painter on the printer starts it and ends it.
  HDC AcquireDC() override { return BeginDocument(); }
  void ReleaseDC() override { documentFinished_ = EndDocument(); }
  // Whether the document the last painter ended was finished (its file written).
  bool DocumentFinished() const { return documentFinished_; }
  tRect GetUnprintableMargins();
  // The insets of margins (thousandths of an inch from the paper's edges, packed) inside the
  // printable area, in device pixels, packed the same way.
  virtual void GetMarginArea(const tRect& margins, tRect& insets);
  // The same computation for a device of the given resolution and unprintable border.
  static tRect MarginInsets(const tRect& margins, int32_t pixelsPerInchX, int32_t pixelsPerInchY,
                            const tRect& unprintable);
  bool GetPixelsPerInch(int32_t& x, int32_t& y);

  bool PrintDialog(int32_t& copies, bool allowSelection);
  bool PageSetupDialog(tRect& margins, bool systemSample, bool printerButton);
  virtual bool IsLandscape();
  bool GetDevMode(void* out);  // the first 156 bytes of the device mode

  // The printer context of a new document (null: another printer prints, no context, or the
  // document could not be started); this printer's context when it prints already.
  HDC BeginDocument();
  // Ends the document (aborts it after an error); false when the document could not be
  // finished, so that a file that was not written never counts as printed.
  bool EndDocument();
  virtual bool StartPage();
  virtual bool EndPage();
  virtual bool AbortDocument();

  void MakeDC();
  void DeleteDC();

  void SetDocumentName(const tStr& name) { documentName_ = name; }
  const tString& GetDocumentName() const { return documentName_; }
  void SetOutputFile(const tStr& file);
  const tString& GetOutputFile() const { return outputFile_; }
  // The file the last failed document was to become (native form); empty when the last
  // document did not fail over its file. A failure's message names it.
  const tString& GetFailedFile() const { return failedFile_; }
  const tString& GetDeviceName() const { return deviceName_; }
  const tString& GetPort() const { return port_; }
  // The window disabled while a document prints and owning the dialogs (counted): the
  // application view at construction.
  void SetOwner(tWindow* owner);
  tWindow* GetOwner() const { return owner_; }
  HDC GetDC() const { return dc_; }
  bool IsPrinting() const { return printing_; }
  bool IsPageOpen() const { return pageOpen_ != 0; }
  uint16_t GetPageNumber() const { return pageNumber_; }

  static tPrinter* GetPrintingPrinter();
  static HWND GetAbortBox();
  // True when the user cancelled the last job through the abort box.
  static bool WasAborted();

 private:
  void TakeDevice(HGLOBAL devMode, HGLOBAL devNames);
  void JobCleanup();
  // True when a page call may not go on (not printing, cancelled, failed), with its result.
  bool PageCallBlocked(bool& result);
  template <class Measure>
  auto WithDC(Measure&& measure, decltype(measure(HDC{})) fallback);

  tFont* canvasFont_ = nullptr;  // counted: the stock device default font
  tString deviceName_;
  tString driverName_;
  tString port_;
  tString outputFile_;
  tString failedFile_;
  tString documentName_;
  HWND OwnerHandle() const { return owner_ != nullptr ? owner_->GetHandle() : nullptr; }

  tWindow* owner_ = nullptr;    // counted
  int32_t savedWaitCount_ = 0;  // the wait cursor's depth before the document
  bool defaultPrinter_ = true;
  bool printing_ = false;
  HDC dc_ = nullptr;
  uint16_t pageNumber_ = 0;
  HGLOBAL devMode_ = nullptr;
  HGLOBAL devNames_ = nullptr;
  bool error_ = false;
  int32_t pageOpen_ = 0;
  bool documentFinished_ = false;
};

// The printing abort procedure: while the user has not cancelled, it hands the waiting messages
// to the abort box or dispatches them; the continue flag.
BOOL AbortProc(HDC dc, int code);

// Text laid out in lines of points (1/72 inch) over the pages of a printer: a header and a
// footer line with the page number, a body font, a pen and tab stops.
// Owner: the text window that prints. Invariant: painter_ exists exactly while a job runs;
// lineY_ is -1 while no page is open.
class tTextPrinter : public tClassX {
 public:
  explicit tTextPrinter(tPrinter* printer);
  ~tTextPrinter() override;

  bool Begin(const tStr& documentName);
  bool End();
  void SetBodyFont(tFont* font);
  void SetPen(tPen* pen);
  void SetHeader(const tStr& text, tFont* font);
  void SetFooter(const tStr& text, tFont* font);
  void SetTabStops(const int32_t* stops, int32_t count);
  bool PrintLine(const tStr& text);
  bool EndTextPage();

  int32_t GetPageWidth() const { return pageWidth_; }
  int32_t GetPageHeight() const { return pageHeight_; }
  int32_t GetLineY() const { return lineY_; }
  int32_t GetPageNumber() const { return pageNumber_; }

 private:
  int32_t LineHeight(tFont* font) const;
  bool DrawLine(const tStr& text, tFont* font, bool centred, bool tabbed);

  tPrinter* printer_;  // counted
  tPainter* painter_ = nullptr;
  tString header_;
  tFont* headerFont_ = nullptr;
  tString footer_;
  tFont* footerFont_ = nullptr;
  tFont* bodyFont_ = nullptr;
  tPen* pen_ = nullptr;
  std::vector<int32_t> tabStops_;
  int32_t pageWidth_ = 0;
  int32_t pageHeight_ = 0;
  int32_t lineY_ = -1;
  int32_t pageNumber_ = 0;
};
