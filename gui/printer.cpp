/*
 * Runs one print job at a time, from opening a printer context through its pages to the clean-up
 * after success, failure or cancel. The job's state is shared by the printer, the abort box and
 * AbortProc: Cancel just clears a flag, and the next page call ends the document. A failed page
 * call likewise sets error_, which the next page call or EndDocument acts on. tTextPrinter works
 * on top: Begin gets a painter, which starts the document, PrintLine opens and breaks pages as
 * lines arrive, and End releases the painter and reads the outcome.
 */
#include "gui/printer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "gui/app_view.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "platform/text/utf8.h"
#include "platform/win32/dialog.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"
#include "resources/res_ids.h"

namespace {

constexpr int kDocumentNameLength = 31;  // characters the job name keeps

// The one printer printing, its abort box and the continue flag the box's Cancel clears.
struct tPrintJob {
  tPrinter* printing = nullptr;
  HWND abortBox = nullptr;
  // Stays false after a cancelled job until the next BeginDocument sets it again, so WasAborted
  // can still be asked once the job is gone.
  bool proceed = true;
};

// The dialog procedure and AbortProc are called by Windows without a pointer to the printer, so
// they find the job here.
tPrintJob& job() {
  static tPrintJob state;
  return state;
}

tTmpStr cut_utf8(const tStr& text, size_t maxBytes) {
  const std::string_view whole(text.Str(), static_cast<size_t>(text.Length()));
  return tTmpStr(tString(whole.data(), static_cast<int32_t>(utf8_cut(whole, maxBytes))));
}

INT_PTR abort_box_procedure(HWND box, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      // This message arrives while CreateDialogParamA is still running, so BeginDocument has to
      // store the printer before it creates the box.
      const tPrinter* printer = job().printing;
      if (printer == nullptr) return TRUE;
      SetDlgItemTextA(box, 101, printer->GetDocumentName().Str());
      SetDlgItemTextA(box, 102, "Page 1");
      // Reads like "Printer on LPT1:" for a port, or "Printer to C:\out.prn" when an output file
      // is set.
      tString where(printer->GetDeviceName());
      if (printer->GetOutputFile().IsEmpty()) {
        where += " on ";
        where += printer->GetPort();
      } else {
        where += " to ";
        where += printer->GetOutputFile();
      }
      SetDlgItemTextA(box, 103, where.Str());
      return TRUE;
    }
    case WM_COMMAND:  // its Cancel
      // The box is not closed here: clearing the flag stops AbortProc, and the next page call
      // aborts the document and destroys the box through JobCleanup.
      job().proceed = false;
      return TRUE;
    default:
      return FALSE;
  }
}

// The sample page of the page set-up dialog: two entity boxes joined by a relationship line,
// inside the margins, in a blue pen.
UINT_PTR page_paint_hook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning 0 for the other stages lets the dialog go on to the next one; the 1 at the end says
  // the margin part has been drawn here.
  if (message != WM_PSD_MARGINRECT) return 0;
  auto dc = reinterpret_cast<HDC>(wParam);
  const RECT& margins = *reinterpret_cast<const RECT*>(lParam);
  // A COLORREF keeps blue in its high byte, so 0xFF0000 is pure blue.
  HPEN blue = CreatePen(PS_SOLID, 1, 0xFF0000);
  HGDIOBJ previous = SelectObject(dc, blue);
  HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const int width = margins.right - margins.left;
  const int height = margins.bottom - margins.top;
  // For margins from (0, 0) to (200, 280) the quarters are 50 and 70: the boxes are (0, 0)-(50,
  // 70) and (150, 210)-(200, 280), and the line runs from (25, 70) down to (25, 245) and across to
  // (150, 245).
  const auto quarterWidth = static_cast<int>(width * 0.25);
  const auto quarterHeight = static_cast<int>(height * 0.25);
  Rectangle(dc, margins.left, margins.top, margins.left + quarterWidth, margins.top + quarterHeight);
  Rectangle(dc, margins.right - quarterWidth, margins.bottom - quarterHeight, margins.right, margins.bottom);
  const POINT line[3] = {
      {margins.left + static_cast<int>(quarterWidth * 0.5), margins.top + quarterHeight},
      {margins.left + static_cast<int>(quarterWidth * 0.5),
       margins.bottom - static_cast<int>(quarterHeight * 0.5)},
      {margins.right - quarterWidth, margins.bottom - static_cast<int>(quarterHeight * 0.5)}};
  Polyline(dc, line, 3);
  SelectObject(dc, previousBrush);
  // The old pen goes back before the blue one is deleted, since a pen must not be deleted while a
  // context has it selected.
  SelectObject(dc, previous);
  DeleteObject(blue);
  return 1;
}

}  // namespace

// ---- tPrinter ----

tPrinter::tPrinter() {
  SetOwner(app_view());
  PRINTDLGA dialog{};
  dialog.lStructSize = 66;
  // With this flag PrintDlgA shows no dialog and just returns the default printer's blocks. If
  // there is none, both handles stay null and the names empty.
  dialog.Flags = PD_RETURNDEFAULT;
  if (PrintDlgA(&dialog)) TakeDevice(dialog.hDevMode, dialog.hDevNames);
  canvasFont_ = tFont::MakeStock(DEVICE_DEFAULT_FONT);
  canvasFont_->AddRef();
}

tPrinter::~tPrinter() {
  // The abort needs the live context and, through JobCleanup, the owner window, so the context is
  // deleted after it and the owner released last.
  if (printing_) AbortDocument();
  DeleteDC();
  if (devMode_ != nullptr) GlobalFree(devMode_);
  if (devNames_ != nullptr) GlobalFree(devNames_);
  if (canvasFont_ != nullptr) canvasFont_->Release();
  if (job().printing == this) job().printing = nullptr;
  SetOwner(nullptr);
}

void tPrinter::SetOwner(tWindow* owner) {
  // Counting the new window before releasing the old one keeps it alive when both are the same.
  if (owner != nullptr) owner->AddRef();
  if (owner_ != nullptr) owner_->Release();
  owner_ = owner;
}

void tPrinter::TakeDevice(HGLOBAL devMode, HGLOBAL devNames) {
  // This printer owns both blocks from here on. A dialog that was given the current handle may
  // return the same one, and freeing that would leave devMode_ dangling, hence the comparison.
  if (devMode != devMode_ && devMode_ != nullptr) GlobalFree(devMode_);
  if (devNames != devNames_ && devNames_ != nullptr) GlobalFree(devNames_);
  devMode_ = devMode;
  devNames_ = devNames;
  const auto* names = static_cast<const char*>(devNames_ != nullptr ? GlobalLock(devNames_) : nullptr);
  if (names == nullptr) return;
  DEVNAMES offsets{};
  std::memcpy(&offsets, names, sizeof offsets);
  // The offsets count characters from the start of the block, which in this ANSI form are bytes,
  // so they can be added to the char pointer directly.
  driverName_ = names + offsets.wDriverOffset;
  deviceName_ = names + offsets.wDeviceOffset;
  port_ = names + offsets.wOutputOffset;
  defaultPrinter_ = (offsets.wDefault & DN_DEFAULTPRN) != 0;
  GlobalUnlock(devNames_);
}

void tPrinter::MakeDC() {
  const void* mode = devMode_ != nullptr ? GlobalLock(devMode_) : nullptr;
  // The device mode carries the user's choices, such as orientation, into the context; with a null
  // mode the driver uses its defaults. The block stays locked until the call has read it.
  dc_ = CreateDCA(driverName_.Str(), deviceName_.Str(), nullptr, static_cast<const DEVMODEA*>(mode));
  if (mode != nullptr) GlobalUnlock(devMode_);
  if (dc_ == nullptr) error_ = true;
}

void tPrinter::DeleteDC() {
  // The :: picks the GDI function over this method of the same name. The error flag is cleared
  // together with the context it belonged to.
  if (dc_ != nullptr) ::DeleteDC(dc_);
  dc_ = nullptr;
  error_ = false;
}

// Answers a question of the printer's context, made for the question when there is none.
template <class Measure>
auto tPrinter::WithDC(Measure&& measure, decltype(measure(HDC{})) fallback) {
  // A context that already exists, such as a running document's, is used and left alone; just one
  // made for this question is deleted afterwards.
  if (dc_ != nullptr) return measure(dc_);
  MakeDC();
  if (dc_ == nullptr) {
    // MakeDC has set the flag, but a question that got its fallback answer must not count as a
    // failure of a later document.
    error_ = false;
    return fallback;
  }
  auto answer = measure(dc_);
  DeleteDC();
  return answer;
}

tRect tPrinter::GetArea() {
  return WithDC(
      [](HDC dc) {
        return tRect{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
      },
      tRect{0, 0, 101, 101});
}

tArea tPrinter::GetPhysicalSize() {
  return WithDC(
      [](HDC dc) {
        return tArea{GetDeviceCaps(dc, HORZSIZE), GetDeviceCaps(dc, VERTSIZE)};
      },
      tArea{100, 100});
}

tRect tPrinter::GetUnprintableMargins() {
  return WithDC(
      [](HDC dc) {
        const int left = GetDeviceCaps(dc, PHYSICALOFFSETX);
        const int top = GetDeviceCaps(dc, PHYSICALOFFSETY);
        // What remains of the paper after the printable width and the left border: paper 2550,
        // printable 2400 and offset 75 leave 75 on the right.
        const int right = GetDeviceCaps(dc, PHYSICALWIDTH) - GetDeviceCaps(dc, HORZRES) - left;
        const int bottom = GetDeviceCaps(dc, PHYSICALHEIGHT) - GetDeviceCaps(dc, VERTRES) - top;
        return tRect::FromEdges(left, top, right, bottom);
      },
      tRect{0, 0, 1, 1});  // all four edges 0
}

bool tPrinter::GetPixelsPerInch(int32_t& x, int32_t& y) {
  bool made = false;
  // Without a context x and y keep the caller's values and the result is false. The 0 returned by
  // the measure merely gives WithDC a value to pass on.
  WithDC(
      [&](HDC dc) {
        x = GetDeviceCaps(dc, LOGPIXELSX);
        y = GetDeviceCaps(dc, LOGPIXELSY);
        made = true;
        return 0;
      },
      0);
  return made;
}

tRect tPrinter::MarginInsets(const tRect& margins, int32_t pixelsPerInchX, int32_t pixelsPerInchY,
                             const tRect& unprintable) {
  // At 600 pixels per inch a margin of 1000 thousandths is 600 pixels. Behind an unprintable
  // border of 150 the inset is 450; a margin of 100 pixels lies wholly within that border and
  // gives 0.
  const auto pixels = [](int32_t thousandths, int32_t perInch) {
    return static_cast<int32_t>(thousandths * 0.001 * perInch);
  };
  const auto inset = [](int32_t margin, int32_t border) { return margin > border ? margin - border : 0; };
  // The four values of each rectangle are separate distances from the paper's edges: Right() and
  // Bottom() give the right and bottom margins, not coordinates.
  const int32_t left = inset(pixels(margins.x, pixelsPerInchX), unprintable.x);
  const int32_t top = inset(pixels(margins.y, pixelsPerInchY), unprintable.y);
  const int32_t right = inset(pixels(margins.Right(), pixelsPerInchX), unprintable.Right());
  const int32_t bottom = inset(pixels(margins.Bottom(), pixelsPerInchY), unprintable.Bottom());
  return tRect::FromEdges(left, top, right, bottom);
}

void tPrinter::GetMarginArea(const tRect& margins, tRect& insets) {
  int32_t perInchX = 0;
  int32_t perInchY = 0;
  if (!GetPixelsPerInch(perInchX, perInchY)) {
    insets = tRect::FromEdges(0, 0, 0, 0);
    return;
  }
  insets = MarginInsets(margins, perInchX, perInchY, GetUnprintableMargins());
}

bool tPrinter::PrintDialog(int32_t& copies, bool allowSelection) {
  PRINTDLGA dialog{};
  dialog.lStructSize = 66;
  dialog.hwndOwner = OwnerHandle();
  dialog.hDevMode = devMode_;
  dialog.Flags = (allowSelection ? 0 : PD_NOSELECTION) | (outputFile_.IsEmpty() ? 0 : PD_PRINTTOFILE);
  if (!PrintDlgA(&dialog)) return false;
  TakeDevice(dialog.hDevMode, dialog.hDevNames);
  copies = std::max<int32_t>(1, dialog.nCopies);
  // Clearing the dialog's print-to-file box forgets the earlier file. A document already printing
  // keeps the file it was started with.
  if (!(dialog.Flags & PD_PRINTTOFILE)) {
    if (!printing_) outputFile_ = "";
    return true;
  }
  const tResStr title(IDS_PRINT_TO_FILE);
  // The filter's fields end in "|"; the dialog takes them ending in NULs, the last one doubled.
  std::string filter = tResStr(IDS_PRINT_FILE_FILTER).Str();
  // "Text|*.txt|" becomes Text, NUL, *.txt, NUL, and the pushed NUL ends the list. std::string
  // holds embedded NULs, so c_str() still reaches the whole list.
  std::replace(filter.begin(), filter.end(), '|', '\0');
  filter.push_back('\0');
  char file[1024] = {};
  OPENFILENAMEA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = OwnerHandle();
  choose.lpstrFilter = filter.c_str();
  choose.nFilterIndex = 1;
  choose.lpstrFile = file;
  choose.nMaxFile = sizeof file;
  choose.lpstrTitle = title.Str();
  if (!GetSaveFileNameA(&choose)) return false;
  if (!printing_) outputFile_ = file;
  return true;
}

bool tPrinter::PageSetupDialog(tRect& margins, bool systemSample, bool printerButton) {
  PAGESETUPDLGA dialog{};
  dialog.lStructSize = 84;
  dialog.hwndOwner = OwnerHandle();
  dialog.hDevMode = devMode_;
  dialog.hDevNames = devNames_;
  dialog.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
  if (!systemSample) {
    dialog.Flags |= PSD_ENABLEPAGEPAINTHOOK | PSD_DISABLEPAGEPAINTING;
    dialog.lpfnPagePaintHook = page_paint_hook;
  }
  if (!printerButton) dialog.Flags |= PSD_DISABLEPRINTER;
  // The RECT holds four margin widths rather than edges: one inch all round is 1000 in each field.
  // The unit comes from PSD_INTHOUSANDTHSOFINCHES above.
  dialog.rtMargin = {margins.x, margins.y, margins.Right(), margins.Bottom()};
  // A cancelled dialog leaves the caller's margins and the chosen device untouched.
  if (!PageSetupDlgA(&dialog)) return false;
  margins = tRect::FromEdges(dialog.rtMargin.left, dialog.rtMargin.top, dialog.rtMargin.right,
                             dialog.rtMargin.bottom);
  TakeDevice(dialog.hDevMode, dialog.hDevNames);
  return true;
}

bool tPrinter::IsLandscape() {
  const auto* mode = static_cast<const DEVMODEA*>(devMode_ != nullptr ? GlobalLock(devMode_) : nullptr);
  // Without a device mode the page counts as portrait.
  if (mode == nullptr) return false;
  const bool landscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
  GlobalUnlock(devMode_);
  return landscape;
}

bool tPrinter::GetDevMode(void* out) {
  const void* mode = devMode_ != nullptr ? GlobalLock(devMode_) : nullptr;
  if (mode == nullptr || out == nullptr) return false;
  std::memcpy(out, mode, 156);
  GlobalUnlock(devMode_);
  return true;
}

void tPrinter::SetOutputFile(const tStr& file) {
  if (!printing_) outputFile_ = file;
}

HDC tPrinter::BeginDocument() {
  auto& state = job();
  // The job state has room for one printer, so a second one is refused, while a repeated call on
  // the printing one gets the context it already has.
  if (state.printing != nullptr && state.printing != this) return nullptr;
  if (printing_) return dc_;
  if (dc_ == nullptr) MakeDC();
  if (dc_ == nullptr) return nullptr;
  // DOCINFOA stores just the pointer, so the shortened name is held in a local that lives past
  // StartDocA.
  const tTmpStr name = cut_utf8(documentName_, kDocumentNameLength);
  DOCINFOA info{20, name.Str(), outputFile_.IsEmpty() ? nullptr : outputFile_.Str(), nullptr, 0};
  state.proceed = true;
  state.printing = this;
  state.abortBox = CreateDialogParamA(tGUI::Get().GetResourceModule(), "GUI_PRINT_DIALOG", OwnerHandle(),
                                      abort_box_procedure, 0);
  // The user may cancel while the document prints: the normal cursor shows meanwhile.
  tAppView* view = app_view();
  savedWaitCount_ = view != nullptr ? view->EndWaitCursor(true) : 0;
  // Disabling the owner makes the modeless box behave like a modal one; JobCleanup enables it
  // again on each way out.
  if (HWND owner = OwnerHandle()) EnableWindow(owner, FALSE);
  // GDI wants the abort procedure registered before StartDocA.
  SetAbortProc(dc_, AbortProc);
  pageNumber_ = 0;
  pageOpen_ = 0;
  failedFile_ = "";
  // printing_ is still false here, so JobCleanup is called directly to undo the box, the disabled
  // owner and the cursor; AbortDocument would return at once.
  if (StartDocA(dc_, &info) <= 0) {
    failedFile_ = win32_printer_failed_file(dc_).c_str();
    JobCleanup();
    return nullptr;
  }
  printing_ = true;
  return dc_;
}

bool tPrinter::EndDocument() {
  if (dc_ == nullptr) return false;
  bool finished = false;
  if (printing_) {
    // After an error the comma expression aborts the document and yields false, so EndDoc never
    // runs on a failed job.
    finished = error_ ? (AbortDoc(dc_), false) : EndDoc(dc_) > 0;
    // Asked while the context still exists, as DeleteDC follows below.
    if (!finished) failedFile_ = win32_printer_failed_file(dc_).c_str();
    JobCleanup();
  }
  // Also reached when a cancel or failure has already ended the job: AbortDocument leaves the
  // context open, and it is deleted here.
  DeleteDC();
  return finished;
}

void tPrinter::JobCleanup() {
  pageOpen_ = 0;
  if (HWND owner = OwnerHandle()) {
    // The owner is enabled before the box is destroyed; with a disabled owner Windows would
    // activate some other window, perhaps another program's.
    EnableWindow(owner, TRUE);
    BringWindowToTop(owner);
  }
  if (tAppView* view = app_view(); view != nullptr && savedWaitCount_ > 0)
    view->BeginWaitCursor(savedWaitCount_);
  savedWaitCount_ = 0;
  auto& state = job();
  if (state.abortBox != nullptr) DestroyWindow(state.abortBox);
  state.abortBox = nullptr;
  printing_ = false;
  if (state.printing == this) state.printing = nullptr;
}

bool tPrinter::PageCallBlocked(bool& result) {
  // StartPage and EndPage ask this first and return the given result when it says true. After a
  // cancel the first such call yields true, so it does not look like a device failure; later ones
  // find printing_ false and yield false.
  if (!printing_) {
    result = false;
    return true;
  }
  if (!job().proceed || error_) {
    // The user's cancel or an earlier failure ends the document here: true after a cancel.
    result = job().proceed ? false : true;
    AbortDocument();
    return true;
  }
  return false;
}

bool tPrinter::StartPage() {
  if (bool result = false; PageCallBlocked(result)) return result;
  const int started = ::StartPage(dc_);
  // The failure is only noted; the next page call or EndDocument aborts the document.
  if (started < 1) error_ = true;
  pageOpen_ = 1;
  ++pageNumber_;
  if (job().abortBox != nullptr)
    SetDlgItemTextA(job().abortBox, 102, format_string("Page %d", static_cast<int>(pageNumber_)).Str());
  return started >= 1;
}

bool tPrinter::EndPage() {
  if (bool result = false; PageCallBlocked(result)) return result;
  const int ended = ::EndPage(dc_);
  if (ended < 0) error_ = true;
  pageOpen_ = 0;
  return ended >= 0;
}

bool tPrinter::AbortDocument() {
  // With nothing printing this succeeds without touching the device, so callers may abort again
  // after a page call has already done so.
  if (!printing_) return true;
  const bool aborted = AbortDoc(dc_) > 0;
  error_ = false;
  pageOpen_ = 0;
  JobCleanup();
  return aborted;
}

tPrinter* tPrinter::GetPrintingPrinter() {
  return job().printing;
}
HWND tPrinter::GetAbortBox() {
  return job().abortBox;
}
bool tPrinter::WasAborted() {
  return !job().proceed;
}

BOOL AbortProc(HDC, int) {
  auto& state = job();
  MSG message{};
  // Takes the thread's waiting messages without blocking and tests the flag before each one, so a
  // Cancel ends the loop right after it is handled.
  while (state.proceed && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // IsDialogMessageA has already processed a message it accepts, such as Tab or Esc in the box;
    // dispatching it as well would handle it twice.
    if (state.abortBox != nullptr && IsDialogMessageA(state.abortBox, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // FALSE tells GDI to cancel the print job.
  return state.proceed ? TRUE : FALSE;
}

// ---- tTextPrinter ----

namespace {

template <class T>
void replace_counted(T*& field, T* object) {
  // The new object is counted first, so setting the same one again cannot free it in between.
  if (object != nullptr) object->AddRef();
  if (field != nullptr) field->Release();
  field = object;
}

}  // namespace

tTextPrinter::tTextPrinter(tPrinter* printer) : printer_(printer) {
  if (printer_ != nullptr) printer_->AddRef();
}

tTextPrinter::~tTextPrinter() {
  // Ending the job may still draw a footer, so it happens while the fonts, the pen and the printer
  // are held.
  if (painter_ != nullptr) End();
  replace_counted(headerFont_, static_cast<tFont*>(nullptr));
  replace_counted(footerFont_, static_cast<tFont*>(nullptr));
  replace_counted(bodyFont_, static_cast<tFont*>(nullptr));
  replace_counted(pen_, static_cast<tPen*>(nullptr));
  if (printer_ != nullptr) printer_->Release();
}

void tTextPrinter::SetBodyFont(tFont* font) {
  replace_counted(bodyFont_, font);
}
void tTextPrinter::SetPen(tPen* pen) {
  replace_counted(pen_, pen);
}
void tTextPrinter::SetHeader(const tStr& text, tFont* font) {
  header_ = text;
  replace_counted(headerFont_, font);
}
void tTextPrinter::SetFooter(const tStr& text, tFont* font) {
  footer_ = text;
  replace_counted(footerFont_, font);
}
void tTextPrinter::SetTabStops(const int32_t* stops, int32_t count) {
  // A negative count is taken as 0 and clears the stops. The values are copied, so the caller's
  // array need not outlive the call.
  tabStops_.assign(stops, stops + std::max<int32_t>(0, count));
}

bool tTextPrinter::Begin(const tStr& documentName) {
  // A job still running is ended first, and if that one failed no new one is begun.
  if (painter_ != nullptr && !End()) return false;
  if (printer_ == nullptr) return false;
  // A document already printing on this printer keeps its name.
  if (!printer_->IsPrinting()) printer_->SetDocumentName(documentName);
  pageNumber_ = 0;
  lineY_ = -1;
  painter_ = printer_->GetPainter();
  if (painter_->GetDC() == nullptr) {  // no document could be started
    painter_ = nullptr;
    // The painter was obtained even though it has no context, so it has to be given back.
    printer_->ReleasePainter();
    return false;
  }
  // One logical unit is a point: viewport extents are the pixels per inch.
  const tRect area = printer_->GetArea();
  const tArea size = printer_->GetPhysicalSize();
  // Millimetres times 0.03937 are inches: 4800 pixels over 203 mm give 600.59, cut to 600. The
  // lower limits of 1 keep a device that reports 0 from causing a division by zero here or below.
  const auto perInch = [](int32_t pixels, int32_t millimetres) {
    return static_cast<int32_t>(pixels / (std::max(1, millimetres) * 0.039370078740157482516));
  };
  const int32_t viewportX = std::max(1, perInch(area.width, size.width));
  const int32_t viewportY = std::max(1, perInch(area.height, size.height));
  painter_->SetScale(viewportX, 72, viewportY, 72);
  // The page in points, multiplied before dividing to keep the precision: 4800 * 72 / 600 is 576,
  // or 8 inches.
  pageWidth_ = area.width * 72 / viewportX;
  pageHeight_ = area.height * 72 / viewportY;
  if (pen_ != nullptr) painter_->SetPen(pen_);
  return true;
}

bool tTextPrinter::End() {
  if (painter_ == nullptr) return true;
  // With no page open there is nothing to close; otherwise the last page still gets its footer.
  // The painter is released even if that fails.
  bool ended = lineY_ < 0 || EndTextPage();
  painter_ = nullptr;
  printer_->ReleasePainter();  // the last user ends the document
  // A document whose file could not be written (or that was cancelled) is no success.
  return ended && printer_->DocumentFinished();
}

int32_t tTextPrinter::LineHeight(tFont* font) const {
  // A null font is measured as the printer's canvas font.
  if (font != nullptr) return font->GetCharSize().height;
  tFont* canvasFont = printer_ != nullptr ? printer_->GetCanvasFont() : nullptr;
  return canvasFont != nullptr ? canvasFont->GetCharSize().height : 0;
}

bool tTextPrinter::DrawLine(const tStr& text, tFont* font, bool centred, bool tabbed) {
  if (painter_ == nullptr) return false;
  painter_->SetFont(font);
  const INT* stops = tabStops_.empty() ? nullptr : tabStops_.data();
  const auto stopCount = static_cast<int32_t>(tabStops_.size());
  int32_t x = 0;
  if (centred) {
    const int32_t width = tabbed ? painter_->GetTabbedTextSize(text, stops, stopCount).width
                                 : painter_->GetTextSize(text).width;
    x = width < pageWidth_ ? (pageWidth_ - width) / 2 : 0;
  }
  if (tabbed)
    painter_->DrawTabbedText(text, {x, lineY_}, stops, stopCount, 0, false);
  else
    painter_->DrawText(text, {x, lineY_}, false);
  painter_->SetFont(nullptr);
  lineY_ += LineHeight(font);
  return true;
}

bool tTextPrinter::PrintLine(const tStr& text) {
  if (painter_ == nullptr) return false;
  const int32_t bodyHeight = LineHeight(bodyFont_);
  // The bottom footer line is kept free even when no footer is set. With a page height of 756 and
  // 12-point lines the limit is 744: a line at 732 still fits, one at 733 would start a new page.
  if (lineY_ >= 0 && lineY_ + bodyHeight > pageHeight_ - LineHeight(footerFont_) && !EndTextPage())
    return false;
  // Pages are opened by the first line that needs one, so a text that exactly fills a page leaves
  // no blank page behind it.
  if (lineY_ < 0) {
    if (!printer_->StartPage()) {
      printer_->AbortDocument();
      return false;
    }
    lineY_ = 0;
    ++pageNumber_;
    // Drawing the header moves lineY_ down by its height, and the body text follows directly
    // below.
    if (!header_.IsEmpty()) DrawLine(header_, headerFont_, true, false);
  }
  return DrawLine(text, bodyFont_, false, true);
}

bool tTextPrinter::EndTextPage() {
  if (lineY_ < 0) return true;
  // Puts the footer in the band PrintLine kept free, however few lines the page holds.
  lineY_ = pageHeight_ - LineHeight(footerFont_);
  if (!footer_.IsEmpty()) {
    tString line(footer_);
    line += "   Page ";
    line += tString(static_cast<long>(pageNumber_));
    DrawLine(line, footerFont_, true, false);
  }
  // Marked closed before EndPage, so after a failure End does not try to close the same page
  // again.
  lineY_ = -1;
  if (!printer_->EndPage()) {
    printer_->AbortDocument();
    return false;
  }
  return true;
}
