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

#include "reports/render/page_painter.h"

namespace {

constexpr int kTwipsPerInch = 1440;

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
    if (index > 0 && !next_page()) return "The output device refused page " + std::to_string(index + 1) + ".";
    PaintReportPage(painter, pages[index], paper);
  }
  return {};
}

}  // namespace

std::string WriteReportPdf(const tReportPages& pages, const tReportPaperSetup& setup,
                           const std::string& path) {
  if (pages.empty()) return "The report has no pages to write.";
  if (path.empty()) return "No file name was given for the PDF.";
  const QString file = QString::fromStdString(path);
  QPdfWriter writer(file);
  writer.setResolution(kTwipsPerInch);
  writer.setTitle(QString::fromStdString(setup.Title));
  writer.setCreator(QStringLiteral("Dalvo"));
  if (!writer.setPageLayout(layout_of(setup))) return "The PDF writer refused the paper size.";
  QPainter painter;
  if (!painter.begin(&writer)) return "The PDF file " + path + " could not be written.";
  const QRectF paper(0, 0, writer.width(), writer.height());
  std::string error = paint_pages(painter, pages, paper, [&] { return writer.newPage(); });
  if (!painter.end() && error.empty()) error = "The PDF file " + path + " could not be finished.";
  if (!error.empty()) return error;
  const QFileInfo written(file);
  if (!written.exists() || written.size() == 0) return "The PDF file " + path + " could not be written.";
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
  if (pages.empty()) return "The report has no pages to print.";
  const QPrinterInfo info = printer_name.empty()
                                ? QPrinterInfo::defaultPrinter()
                                : QPrinterInfo::printerInfo(QString::fromStdString(printer_name));
  if (info.isNull()) {
    if (printer_name.empty()) return "There is no default printer on this machine.";
    return "There is no printer named \"" + printer_name + "\" on this machine.";
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(setup.Title));
  if (!printer.setPageLayout(layout_of(setup)))
    return "The printer " + info.printerName().toStdString() +
           " does not take this paper size and orientation.";
  QPainter painter;
  if (!painter.begin(&printer))
    return "The printer " + info.printerName().toStdString() + " refused the job.";
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  std::string error =
      paint_pages(painter, pages, QRectF(QPointF(0, 0), paper.size()), [&] { return printer.newPage(); });
  if (!painter.end() && error.empty())
    error = "The job could not be finished on " + info.printerName().toStdString() + ".";
  if (error.empty() && printer.printerState() == QPrinter::Error)
    error = "The printer " + info.printerName().toStdString() + " reported an error.";
  return error;
}

std::string PrintReportToFile(const tReportPages& pages, const tReportPaperSetup& setup,
                              const std::string& path) {
  return WriteReportPdf(pages, setup, path);
}
