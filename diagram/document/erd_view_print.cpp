// The diagram window's printing (the display at its zoom or its physical size on the page grid,
// and the display on one page) and the export of the display as an enhanced metafile.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "dictionary/notices/erd_agent.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/app_view.h"
#include "gui/file_dialog.h"
#include "gui/main_view.h"
#include "gui/painter.h"
#include "gui/printer.h"
#include "gui/text/res_str.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kScaleLimit = 32767;
constexpr int32_t kMostEnlargement = 8;
constexpr uint16_t kExportHelpTopic = 1200;

// The wait cursor of the application view, on for the scope.
class tPrintWait {
 public:
  tPrintWait() {
    if (tAppView* view = app_view()) view->BeginWaitCursor(-1);
  }
  ~tPrintWait() {
    if (tAppView* view = app_view()) view->EndWaitCursor(false);
  }
  tPrintWait(const tPrintWait&) = delete;
  tPrintWait& operator=(const tPrintWait&) = delete;
};

void warn(uint32_t message) {
  if (tMainView* main = main_view()) main->ShowWarning(tResStr(message));
}

// A failed print names the file it could not write, on a line of its own.
void warn_print_failed(const tPrinter* printer) {
  tString message{tResStr(IDS_PRINT_FAILED)};
  if (printer != nullptr && !printer->GetFailedFile().IsEmpty()) {
    message += "\n";
    message += printer->GetFailedFile();
  }
  if (tMainView* main = main_view()) main->ShowWarning(message);
}

// Halves both terms together until neither exceeds the limit, which keeps their ratio apart from
// rounding: 100000 and 40000 become 25000 and 10000. A very small term can reach 0 on the way, and
// PrintCopies refuses such a scale.
int64_t halve_while_large(int64_t& a, int64_t& b) {
  while (a > kScaleLimit || b > kScaleLimit) {
    a /= 2;
    b /= 2;
  }
  return a;
}

tPrintScale from_wide(int64_t hN, int64_t hD, int64_t vN, int64_t vD) {
  halve_while_large(hN, hD);
  halve_while_large(vN, vD);
  return {static_cast<int32_t>(hN), static_cast<int32_t>(hD), static_cast<int32_t>(vN),
          static_cast<int32_t>(vD)};
}

// Micrometres per printer pixel on each axis; false without sizes.
bool printer_microns(tPrinter* printer, int64_t& microsX, int64_t& microsY) {
  const tRect page = printer->GetArea();
  const tArea millimetres = printer->GetPhysicalSize();
  if (page.width <= 0 || page.height <= 0) return false;
  // The product is formed before the division to keep precision, and the rest is cut off: 210 mm
  // over 4800 pixels gives 43.
  microsX = static_cast<int64_t>(millimetres.width) * 1000 / page.width;
  microsY = static_cast<int64_t>(millimetres.height) * 1000 / page.height;
  return true;
}

}  // namespace

void tErdView::LimitScale(tPrintScale& scale) {
  scale = from_wide(scale.xNumerator, scale.xDenominator, scale.yNumerator, scale.yDenominator);
}

// Moves the left and top edges back to a grid line and widens the area by the same amount, so the
// right and bottom edges stay put. With a step of 50, x 130 and width 200 become x 100 and width
// 230, still ending at 330. A step of 0 leaves its axis alone.
tRect tErdView::SnapToPageGrid(const tRect& area, tArea step) {
  tRect snapped = area;
  if (step.width != 0) {
    const int32_t x = area.x / step.width * step.width;
    snapped.width = area.width + (area.x - x);
    snapped.x = x;
  }
  if (step.height != 0) {
    const int32_t y = area.y / step.height * step.height;
    snapped.height = area.height + (area.y - y);
    snapped.y = y;
  }
  return snapped;
}

// Page layout prints at physical size, the ratio of printer to screen pixels per inch: 600 against
// 96 enlarges 6.25 times. Otherwise the scale follows the current zoom and the canvas width. Four
// zeros mean that no scale could be found, which PrintCopies turns into a failed print.
tPrintScale tErdView::ComputePrintScale(tPrinter* printer, bool pageLayout) {
  if (printer == nullptr || canvas_ == nullptr) return {0, 0, 0, 0};
  HDC screen = canvas_->AcquireDC();
  const int32_t screenPerInchX = GetDeviceCaps(screen, LOGPIXELSX);
  const int32_t screenPerInchY = GetDeviceCaps(screen, LOGPIXELSY);
  const int32_t screenMillimetresX = GetDeviceCaps(screen, HORZSIZE);
  canvas_->ReleaseDC();
  if (pageLayout) {
    int32_t printerPerInchX = 0;
    int32_t printerPerInchY = 0;
    printer->GetPixelsPerInch(printerPerInchX, printerPerInchY);
    return from_wide(printerPerInchX, screenPerInchX, printerPerInchY, screenPerInchY);
  }
  int32_t numerator = 100;
  int32_t denominator = 100;
  if (perspective_ != nullptr) perspective_->GetXScale(numerator, denominator);
  const int64_t pageWidth = printer->GetArea().width;
  const int64_t printerMillimetresX = printer->GetPhysicalSize().width;
  const int64_t clientWidth = canvas_->GetLocalArea().width;
  // The canvas's client width stands for the screen, so the print follows the window's width.
  int64_t hN = pageWidth * screenMillimetresX * numerator / 1000;
  int64_t hD = clientWidth * printerMillimetresX * denominator / 1000;
  // Both axes start from the horizontal ratio; only the shape of the printer's pixels makes them
  // differ below.
  int64_t vN = hN;
  int64_t vD = hD;
  int64_t microsX = 0;
  int64_t microsY = 0;
  if (printer_microns(printer, microsX, microsY)) {
    // The axis with the larger pixels gets the smaller scale, so that shapes keep their
    // proportions on paper. With 84 micrometres across and 42 down, the horizontal scale is halved
    // and the vertical one stays.
    if (microsX > microsY) {
      hN *= microsY;
      hD *= microsX;
    } else if (microsY > microsX) {
      vN *= microsX;
      vD *= microsY;
    }
  }
  return from_wide(hN, hD, vN, vD);
}

// Takes the tighter of the two page ratios, compared by cross multiplication to avoid fractions. A
// used area of 1000 by 500 on 2000 by 3000 printable pixels is limited by its width, giving
// 2000/1000.
tPrintScale tErdView::OnePageScale(const tRect& used, int32_t printableWidth, int32_t printableHeight,
                                   int32_t micronsX, int32_t micronsY) {
  int64_t numerator = printableHeight;
  int64_t denominator = used.height;
  if (static_cast<int64_t>(printableWidth) * used.height <
      static_cast<int64_t>(printableHeight) * used.width) {
    numerator = printableWidth;
    denominator = used.width;
  }
  if (denominator == 0) return {0, 0, 0, 0};
  // Keeps a small diagram from being blown up to fill the page: a ratio of 12 becomes 800/100.
  if (numerator / denominator > kMostEnlargement) {
    numerator = kMostEnlargement * 100;
    denominator = 100;
  }
  const int64_t uX = micronsX;
  const int64_t uY = micronsY;
  // Wider pixels need a larger vertical scale for true proportions. If the height then still fits,
  // the vertical scale grows; otherwise the horizontal one shrinks. At a ratio of 2, with 84 by 42
  // micrometres and a used height of 500, the height becomes 2000: that fits 3000 printable
  // pixels, but with 1500 the scales become 1 across and 2 down.
  if (uX > uY) {
    const int64_t tall = numerator * uX * used.height / (denominator * uY);
    if (tall <= printableHeight) return from_wide(numerator, denominator, numerator * uX, denominator * uY);
    return from_wide(numerator * uY, denominator * uX, numerator, denominator);
  }
  if (uY > uX) {
    const int64_t wide = numerator * uY * used.width / (denominator * uX);
    if (wide <= printableWidth) return from_wide(numerator * uY, denominator * uX, numerator, denominator);
    return from_wide(numerator, denominator, numerator * uX, denominator * uY);
  }
  return from_wide(numerator, denominator, numerator, denominator);
}

// Both print commands start here and rely on a true result for the document, canvas, printer and
// main view being present, as they do not check them again. A cancelled dialog ends quietly, while
// an empty diagram gets a warning.
bool tErdView::AskCopiesAndArea(tPrinter* printer, int32_t& copies, tRect& area) {
  tErd* document = GetErd();
  if (printer == nullptr || document == nullptr || canvas_ == nullptr || main_view() == nullptr) return false;
  copies = 1;
  if (!printer->PrintDialog(copies, false)) return false;
  if (copies < 1) copies = 1;
  document->ClearAllSelection();
  if (!document->GetUsedArea(area) || area.width <= 0 || area.height <= 0) {
    warn(IDS_EMPTY_DIAGRAM_PRINT);
    return false;
  }
  return true;
}

// Without a scale the painter keeps the one it was handed out with, which is how callers return
// the pictures to the window's state after printing. The document and canvas must exist.
void tErdView::RebuildPicturesAt(const tPrintScale* scale) {
  tErd* document = GetErd();
  tPainter* painter = canvas_->GetDiagramPainter();
  if (scale != nullptr)
    painter->SetScale(scale->xNumerator, scale->xDenominator, scale->yNumerator, scale->yDenominator);
  document->RebuildPictures(canvas_, painter);
  canvas_->ReleaseDiagramPainter(painter);
}

bool tErdView::PrintCopies(tPrinter* printer, const tRect& area, const tPrintScale& scale, int32_t copies,
                           bool tile) {
  tErd* document = GetErd();
  // Mended: a zero member (a minimised canvas, a printer that reports no sizes) cannot be printed
  // at; it is refused as a failed print instead of being divided by.
  if (scale.xDenominator == 0 || scale.yDenominator == 0 || scale.xNumerator == 0 || scale.yNumerator == 0) {
    return false;
  }
  // A job already running keeps the document name it has.
  if (!printer->IsPrinting()) {
    tErdAgent* agent = document->GetAgent();
    const std::string model = agent != nullptr ? agent->GetModelName().Str() : "";
    printer->SetDocumentName(tStr((model + " - " + document->GetName().Str()).c_str()));
  }
  for (int32_t copy = 0; copy < copies; ++copy) {
    if (!document->Print(printer, area, scale.xNumerator, scale.xDenominator, scale.yNumerator,
                         scale.yDenominator, tile, main_view()->GetPrintMargins())) {
      // The first copy that fails ends the run, so the remaining copies are not tried.
      return false;
    }
  }
  return true;
}

void tErdView::PrintDisplay(tPrinter* printer, bool pageLayout) {
  int32_t copies = 1;
  tRect area;
  const tPrintWait wait;
  if (!AskCopiesAndArea(printer, copies, area)) return;
  bool rebuiltAtOne = false;
  if (pageLayout) {
    area = SnapToPageGrid(area, GetErd()->GetSnapSpacing());
    const ZoomLevel& zoom = perspective_->GetScale();
    // Pictures built for another zoom are rebuilt at 1:1 before printing at physical size; at 1:1
    // already, both this rebuild and the one afterwards are skipped.
    if (zoom.xNumerator != zoom.xDenominator || zoom.yNumerator != zoom.yDenominator) {
      const tPrintScale one{100, 100, 100, 100};
      RebuildPicturesAt(&one);
      rebuiltAtOne = true;
    }
  }
  const bool printed =
      PrintCopies(printer, area, ComputePrintScale(printer, pageLayout), copies, !pageLayout);
  if (rebuiltAtOne) RebuildPicturesAt(nullptr);
  // A print the user aborted also comes back as false, but needs no warning.
  if (!printed && !tPrinter::WasAborted()) warn_print_failed(printer);
}

void tErdView::PrintOnePage(tPrinter* printer) {
  int32_t copies = 1;
  tRect area;
  const tPrintWait wait;
  if (!AskCopiesAndArea(printer, copies, area)) return;
  const tRect page = printer->GetArea();
  tRect insets;
  printer->GetMarginArea(main_view()->GetPrintMargins(), insets);
  // The first and the last column of the inset rectangle are both taken off: a page of 4800 with x
  // 100 and width 51 leaves 4800 - 100 - 150 = 4550.
  const int32_t printableWidth = page.width - insets.x - (insets.x + insets.width - 1);
  const int32_t printableHeight = page.height - insets.y - (insets.y + insets.height - 1);
  int64_t microsX = 0;
  int64_t microsY = 0;
  // For a page without a size both values stay 0, and OnePageScale then uses equal scales on both
  // axes.
  printer_microns(printer, microsX, microsY);
  const tPrintScale scale = OnePageScale(area, printableWidth, printableHeight, static_cast<int32_t>(microsX),
                                         static_cast<int32_t>(microsY));
  Redraw();
  RebuildPicturesAt(&scale);
  const bool printed = PrintCopies(printer, area, scale, copies, false);
  // Runs after a failed print too, since the pictures were built for the page and not for the
  // window.
  RebuildPicturesAt(nullptr);
  Redraw();
  if (!printed && !tPrinter::WasAborted()) warn_print_failed(printer);
}

void tErdView::ExportDisplay() {
  tErd* document = GetErd();
  if (document == nullptr || canvas_ == nullptr) return;
  tFileDialog dialog(this, tResStr(IDS_BROWSE_TITLE), tStr(""));
  dialog.SetFilter(tResStr(IDS_EMF_FILTER), 1);
  dialog.SetHelpContext(kExportHelpTopic);
  if (!dialog.ChooseOpenFile()) return;
  std::string name = dialog.GetFileName().Str();
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  // Only a dot behind the last slash counts as an extension: "my.dir/plan" becomes
  // "my.dir/plan.emf", while "plan.wmf" stays as it is.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) name += ".emf";
  std::error_code error;
  // With the error code argument a failed lookup does not throw but counts as no existing file, so
  // no question is asked.
  if (std::filesystem::exists(resolve_path(name), error)) {
    tString question;
    format_res_string(question, IDS_METAFILE_EXISTS, name.c_str());
    tMainView* main = main_view();
    if (main == nullptr || !main->AskYesNo(question, 1)) return;
  }
  // Cleared only once the name is settled, so backing out of either dialog keeps the selection.
  document->ClearAllSelection();
  const tPrintWait wait;
  document->ExportMetafile(canvas_, tStr(name.c_str()));
}
