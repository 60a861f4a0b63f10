// Report pages as PDF and on printers. The PDF writer works at 1440 dots per inch so that one
// device unit is one twip; printers are painted in full-page mode so that the page's origin is
// the paper's corner, as in the preview.

#include "reports/render/report_output.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstring>

#include "gui/text/res_str.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/global_memory.h"
#include "reports/render/page_painter.h"

namespace {

// A catalog text with its one "%s" (when it has one) replaced by `argument`.
std::string output_text(uint32_t id, const std::string& argument = {}) {
  tString text;
  return format_res_string(text, id, tString(argument.c_str())).Str();
}

constexpr int kTwipsPerInch = 1440;
constexpr uint32_t kPrintToFileTitle = 1013;
constexpr uint32_t kPdfFileFilter = 39978;

// The PDF file to print to, asked in a save dialog; false when cancelled.
bool ask_pdf_file(HWND owner, std::string& path) {
  const tResStr title{tResID(kPrintToFileTitle)};
  // The filter's fields end in "|"; the dialog takes them ending in NULs, the last one doubled.
  std::string filter = tResStr(tResID(kPdfFileFilter)).Str();
  std::replace(filter.begin(), filter.end(), '|', '\0');
  filter.push_back('\0');
  char file[1024] = {};
  // The buffer starts zeroed and strncpy never reaches its last byte, so a longer proposed path is
  // cut to 1023 bytes and still ends in a NUL.
  std::strncpy(file, path.c_str(), sizeof file - 1);
  OPENFILENAMEA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = owner;
  choose.lpstrFilter = filter.c_str();
  choose.nFilterIndex = 1;
  choose.lpstrFile = file;
  choose.nMaxFile = sizeof file;
  choose.lpstrTitle = title.Str();
  choose.lpstrDefExt = "pdf";
  // The dialog itself asks before an existing file is replaced and insists on an existing folder;
  // WriteReportPdf does not ask again.
  choose.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  if (!GetSaveFileNameA(&choose)) return false;
  path = file;
  return !path.empty();
}

// Letter and Landscape are recognised; other values give A4 and Portrait. The margins are zero
// because item positions count from the paper's corner.
QPageLayout layout_of(const tReportPaperSetup& setup) {
  const QPageSize size(setup.Paper == tPaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
  const QPageLayout::Orientation orientation =
      setup.Orientation == tPaperOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0));
}

// Paints every page, one device page each, into `device` already begun by `painter`. `next_page`
// starts a new device page and says whether it could.
template <typename tNextPage>
std::string paint_pages(QPainter& painter, const tReportPages& pages, const QRectF& paper,
                        tNextPage next_page) {
  for (size_t index = 0; index < pages.size(); ++index) {
    // The painter's begin() has already opened the first device page, so three pages call
    // next_page twice. A failure at index 1 is reported as page 2, and the pages from there on are
    // not painted.
    if (index > 0 && !next_page()) return output_text(39919, std::to_string(index + 1));
    PaintReportPage(painter, pages[index], paper);
  }
  return {};
}

}  // namespace

std::string WriteReportPdf(const tReportPages& pages, const tReportPaperSetup& setup,
                           const std::string& path) {
  if (pages.empty()) return output_text(39920);
  if (path.empty()) return output_text(39921);
  const QString file = QString::fromStdString(path);
  QPdfWriter writer(file);
  // Resolution and page layout are set before begin() so that the first page has them and width()
  // and height() come out in twips: upright Letter is 8.5 x 11 inches, which makes 12240 x 15840
  // units.
  writer.setResolution(kTwipsPerInch);
  writer.setTitle(QString::fromStdString(setup.Title));
  writer.setCreator(QStringLiteral("Dalvo"));
  if (!writer.setPageLayout(layout_of(setup))) return output_text(39922);
  QPainter painter;
  if (!painter.begin(&writer)) return output_text(39923, path);
  const QRectF paper(0, 0, writer.width(), writer.height());
  std::string error = paint_pages(painter, pages, paper, [&] { return writer.newPage(); });
  // end() runs even after a paint error, as it stands first in the condition; the earlier error is
  // then kept because it is nearer the cause.
  if (!painter.end() && error.empty()) error = output_text(39924, path);
  if (!error.empty()) return error;
  // Checked only after end(), which finishes the file. A missing or zero-length file counts as a
  // failure even when painting reported none.
  const QFileInfo written(file);
  if (!written.exists() || written.size() == 0) return output_text(39923, path);
  return {};
}

std::vector<std::string> ReportPrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

std::string DefaultReportPrinter() {
  return QPrinterInfo::defaultPrinterName().toStdString();
}

std::string PrintReportPages(const tReportPages& pages, const tReportPaperSetup& setup,
                             const std::string& printer_name) {
  if (pages.empty()) return output_text(39925);
  // An empty name means the system's default printer. An unknown name and a missing default both
  // give a null info, told apart below only to pick the message.
  const QPrinterInfo info = printer_name.empty()
                                ? QPrinterInfo::defaultPrinter()
                                : QPrinterInfo::printerInfo(QString::fromStdString(printer_name));
  if (info.isNull()) {
    if (printer_name.empty()) return output_text(39926);
    return output_text(39927, printer_name);
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(setup.Title));
  if (!printer.setPageLayout(layout_of(setup))) return output_text(39928, info.printerName().toStdString());
  QPainter painter;
  if (!painter.begin(&printer)) return output_text(39929, info.printerName().toStdString());
  // Read after the layout is set, since paper and orientation change it. Only the size is used: in
  // full-page mode the painter's origin is the paper's corner, so the target starts at 0, 0.
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  std::string error =
      paint_pages(painter, pages, QRectF(QPointF(0, 0), paper.size()), [&] { return printer.newPage(); });
  if (!painter.end() && error.empty()) error = output_text(39930, info.printerName().toStdString());
  // A last look at the device's state, for errors that neither newPage() nor end() returned.
  if (error.empty() && printer.printerState() == QPrinter::Error)
    error = output_text(39931, info.printerName().toStdString());
  return error;
}

std::string PrintReportToFile(const tReportPages& pages, const tReportPaperSetup& setup,
                              const std::string& path) {
  return WriteReportPdf(pages, setup, path);
}

// Fills choice from the system's print dialog, plus a save dialog when the output goes to a file.
// The argument is replaced only at the end, so cancelling either dialog leaves it as it was.
bool ChooseReportOutput(tReportOutputChoice& choice, void* owner_window) {
  const HWND owner = static_cast<HWND>(owner_window);
  const std::string start = choice.PrinterName.empty() ? DefaultReportPrinter() : choice.PrinterName;
  PRINTDLGA dialog{};
  dialog.lStructSize = 66;
  dialog.hwndOwner = owner;
  dialog.hDevNames = start.empty() ? nullptr : win32_dev_names(start.c_str());
  dialog.Flags = PD_NOSELECTION | PD_NOPAGENUMS | (choice.OutputFile.empty() ? 0 : PD_PRINTTOFILE);
  const bool chosen = PrintDlgA(&dialog) != FALSE;
  // The device name is copied into a string here, before its handle is freed below.
  const std::string device = chosen ? win32_dev_names_device(dialog.hDevNames) : std::string();
  const bool to_file = chosen && ((dialog.Flags & PD_PRINTTOFILE) != 0 || device == kPdfPrinterDevice);
  // Both handles are this function's to free after PrintDlgA, whether or not a choice was made;
  // the dialog may have allocated or replaced them.
  if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
  if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
  if (!chosen) return false;
  tReportOutputChoice result;
  result.PrinterName = device == kPdfPrinterDevice ? std::string() : device;
  // Otherwise the new choice has no file, so an earlier path is dropped and SendReportPages goes
  // to the printer.
  if (to_file) {
    result.OutputFile = choice.OutputFile;
    if (!ask_pdf_file(owner, result.OutputFile)) return false;
  }
  choice = result;
  return true;
}

std::string SendReportPages(const tReportPages& pages, const tReportPaperSetup& setup,
                            const tReportOutputChoice& choice) {
  // A file name outranks a printer name, so a choice holding both writes the PDF.
  if (!choice.OutputFile.empty()) return PrintReportToFile(pages, setup, choice.OutputFile);
  return PrintReportPages(pages, setup, choice.PrinterName);
}
