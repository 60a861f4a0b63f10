#pragma once
// Report pages to paper: vector PDF files (text stays text, lines stay lines) and the machine's
// printers (CUPS through Qt Print Support), with the page set-up's paper size and orientation.
// Every function returns an empty text on success and a readable error text otherwise; nothing
// fails silently.

#include <string>
#include <vector>

#include "reports/engine/page_model.h"

// How pages go to paper. Paper and orientation come from the definition's page set-up.
struct tReportPaperSetup {
  tPaperSize Paper = tPaperSize::A4;
  tPaperOrientation Orientation = tPaperOrientation::Portrait;
  std::string Title;  // the document title written into the PDF / shown by the print queue
};

// Writes all pages to `path` as a PDF (overwriting it). An empty page list is refused.
std::string WriteReportPdf(const tReportPages& pages, const tReportPaperSetup& setup,
                           const std::string& path);

// The names of the machine's printers, and the default one ("" if there is none).
std::vector<std::string> ReportPrinterNames();
std::string DefaultReportPrinter();

// Prints all pages on the printer named `printer_name` ("" = the default printer). An unknown
// name, no printer at all, or a printer that refuses the job gives an error text.
std::string PrintReportPages(const tReportPages& pages, const tReportPaperSetup& setup,
                             const std::string& printer_name);

// "Print to file": the same pages as a PDF at `path`, whatever printer is chosen.
std::string PrintReportToFile(const tReportPages& pages, const tReportPaperSetup& setup,
                              const std::string& path);

// Where the user sends pages: a printer by name, or a PDF file.
struct tReportOutputChoice {
  std::string PrinterName;  // "" = the default printer
  std::string OutputFile;   // not empty: the pages are written there as PDF instead of printed
};

// Asks the user through the platform's print dialog (which a test's script answers), starting
// from `choice`'s printer. With "Print to file", or with the platform's PDF printer chosen, a save
// dialog asks for the PDF file. false, and `choice` unchanged, when either dialog was cancelled.
bool ChooseReportOutput(tReportOutputChoice& choice, void* owner_window = nullptr);

// Prints the pages as `choice` says: into its output file as PDF, or on its printer.
std::string SendReportPages(const tReportPages& pages, const tReportPaperSetup& setup,
                            const tReportOutputChoice& choice);
