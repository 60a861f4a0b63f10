#pragma once
// Lays a report definition out over pages: reads the definition's tables from their locations
// (the record source and the tables joined to it by key), keeps the records the selection formula
// selects, groups them by the definition's groups and places report header, page header, details,
// group headers and footers, page footer and report footer on pages of the paper's size minus the
// margins. A section that does not fit the rest of the page starts a new page (one grown by its
// values beyond a page is split between lines); hidden sections are left out; a section's
// subreports are laid out in place from their own definitions and tables, linked to the record at
// hand when the definition says so. Every table file is read once per call. Page numbers, the
// number of pages, the title and the print date are filled in as the pages are made.
// Headless; never throws.

#include <cstddef>
#include <map>
#include <string>

#include "reports/engine/page_model.h"
#include "reports/engine/report_definition.h"

struct tReportLayoutOptions {
  // The folder of the definition file: tables with an empty Location are read from here, and
  // subreport files with relative names are found here.
  std::string DefinitionFolder;
  // Nesting limit for subreports (a subreport that names itself, directly or not, is refused).
  std::size_t MaxSubreportDepth = 8;
  // Subreports changed by the caller (tables moved, sections hidden), by subreport name, exact: a
  // subreport whose name is here is laid out from this definition instead of its file. Its tables
  // with an empty Location are still read from the folder of its file.
  std::map<std::string, tReportDefinition> Subreports;
  // What the special fields print: the job's report title and the print date (yyyy-mm-dd; empty:
  // today's date).
  std::string Title;
  std::string PrintDate;
};

// Lays out `definition`. On success returns true with the pages in `pages` (at least one page,
// also for a report with no records). On failure (a table that cannot be opened, a field or join
// that names an unknown table or field, a subreport link naming an unknown field, a selection
// formula that does not parse, a subreport file that cannot be read, a picture that is missing or
// neither PNG nor JPEG, a section taller than the printable area, a grown line taller than a page)
// returns false with an error text and leaves `pages` empty.
bool LayoutReport(const tReportDefinition& definition, const tReportLayoutOptions& options,
                  tReportPages& pages, std::string& error);
