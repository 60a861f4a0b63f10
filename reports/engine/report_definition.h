#pragma once
// The parsed form of a report definition file (".rpt"): which tables a report reads and where,
// how they are joined and grouped, the sections with their items placed in twips, the named
// formulas, the subreports by name, and the page set-up. The text format is described in
// reports/engine/README.md. A tReportDefinition is a plain value: the reader fills it, the layout
// and the job API read it; nothing in it refers to an open file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Limits of the reader. A file beyond any of them is refused, never cut.
struct tReportDefinitionLimits {
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
  static constexpr std::size_t kMaxLineChars = 4096;
  static constexpr std::size_t kMaxTables = 64;
  static constexpr std::size_t kMaxJoins = 64;
  static constexpr std::size_t kMaxGroups = 16;
  static constexpr std::size_t kMaxSections = 256;
  static constexpr std::size_t kMaxItems = 10000;  // over all sections
  static constexpr std::size_t kMaxFormulas = 64;
  static constexpr std::size_t kMaxSubreports = 64;  // over all sections
  static constexpr std::size_t kMaxLinks = 16;       // per subreport
  static constexpr std::size_t kMaxLocationChars = 255;
  static constexpr std::size_t kMaxNameChars = 64;
  static constexpr std::int32_t kMaxTwips = 32767;  // every coordinate, size and margin is 0..this
};

// Section codes are fixed 16-bit values written in the file; 0 is never a section. The usual
// codes (the reader accepts any other non-zero value too):
struct tReportSectionCode {
  static constexpr std::uint16_t kReportHeader = 1000;
  static constexpr std::uint16_t kPageHeader = 2000;
  static constexpr std::uint16_t kGroupHeader = 3000;  // + group number, 1 = outermost group
  static constexpr std::uint16_t kDetails = 4000;
  static constexpr std::uint16_t kGroupFooter = 5000;  // + group number, 1 = outermost group
  static constexpr std::uint16_t kPageFooter = 7000;
  static constexpr std::uint16_t kReportFooter = 8000;
};

// A field of a table, as "TABLE.FIELD"; names are kept as written (upper case by convention).
struct tReportFieldRef {
  std::string Table;  // a tReportTable::Alias
  std::string Field;
  bool operator==(const tReportFieldRef&) const = default;
};

// A table the report reads: Alias names it in fields and formulas, FileName is the data file's name
// ("items.dbf"), Location the folder it is read from (empty: the report file's own folder). The job
// API may point Location elsewhere; it never holds more than kMaxLocationChars characters.
struct tReportTable {
  std::string Alias;
  std::string FileName;
  std::string Location;
};

// Records of Left.Table are joined to the records of Right.Table whose Right field equals Left.
struct tReportJoin {
  tReportFieldRef Left;
  tReportFieldRef Right;
};

enum class tReportItemKind { Field, Text, Line, Box, Special, Picture };
enum class tReportAlign { Left, Center, Right };
// What a Special item prints: the page number, the number of pages, the job's title, the print date.
enum class tReportSpecial { Page, Pages, Title, Date };

// One item of a section. Coordinates are twips from the section's top-left corner. Field, Text and
// Box use the rectangle Left/Top..Right/Bottom; Line runs from (Left, Top) to (Right, Bottom).
struct tReportItem {
  tReportItemKind Kind = tReportItemKind::Text;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  tReportFieldRef Field;                          // Kind == Field
  std::string Text;                               // Kind == Text; Picture: the image file
  tReportSpecial Special = tReportSpecial::Page;  // Kind == Special
  std::string FontName = "Arial";                 // Field, Text and Special
  int FontPoints = 10;                            // Field, Text and Special, 1..200
  bool Bold = false;                              // Field, Text and Special
  tReportAlign Align = tReportAlign::Left;        // Field, Text and Special
  std::int32_t PenTwips = 15;                     // Line and Box, 1..kMaxTwips
  bool Grow = false;                              // Field: wraps within its width, the section grows
  std::string TrueText = "Yes";                   // Field: what a logical field prints
  std::string FalseText = "No";
  // Field: the words printed for stored codes (code, word); a code not listed prints as stored.
  std::vector<std::pair<std::string, std::string>> Words;
  // Field, Text, Line and Box: printed only for a record where one of these fields holds a value.
  std::vector<tReportFieldRef> Conditions;
};

// For every record of the placing report, a subreport keeps only its records whose Sub field (a
// table of the subreport) equals the placing record's Main field (a table of the placing report).
struct tReportLink {
  tReportFieldRef Sub;
  tReportFieldRef Main;
};

// A subreport placed in a section: Name is how the job API finds it (printable characters, blanks
// and dots allowed, matched without regard to case), File the definition file (relative names are
// relative to the folder of the definition that names it). Without links it shows all its records.
struct tReportSubreport {
  std::string Name;
  std::string File;
  std::vector<tReportLink> Links;
};

struct tReportSection {
  std::uint16_t Code = 0;  // never 0, unique within a definition
  std::string Name;
  std::int32_t HeightTwips = 0;
  bool Visible = true;
  bool Repeat = false;  // a group header printed again on each page its group continues on
  // Printed only for a record where one of these fields holds a value (empty: always).
  std::vector<tReportFieldRef> Conditions;
  std::vector<tReportItem> Items;
  std::vector<tReportSubreport> Subreports;
};

// A named formula. The formula named "selection" is the record selection formula
// (reports/engine/selection_formula.h); others are kept for the job API.
struct tReportFormula {
  std::string Name;
  std::string Text;
};

enum class tPaperSize { A4, Letter };
enum class tPaperOrientation { Portrait, Landscape };

// Page margins in twips (1/1440 inch).
struct tReportMargins {
  std::int32_t Left = 720;
  std::int32_t Right = 720;
  std::int32_t Top = 720;
  std::int32_t Bottom = 720;
  bool operator==(const tReportMargins&) const = default;
};

struct tReportDefinition {
  std::vector<tReportTable> Tables;  // Tables[0] is the record source; the others are joined to it
  std::vector<tReportJoin> Joins;
  std::vector<tReportFieldRef> Groups;   // outermost first
  std::vector<tReportSection> Sections;  // in file order
  std::vector<tReportFormula> Formulas;
  tPaperSize Paper = tPaperSize::A4;
  tPaperOrientation Orientation = tPaperOrientation::Portrait;
  tReportMargins Margins;
  // As a subreport: when it selects no record for its place it takes no space (none of its sections).
  bool HideWhenEmpty = false;

  static constexpr std::string_view kSelectionFormulaName = "selection";

  const tReportTable* FindTable(std::string_view alias) const;  // case-insensitive; null if none
  const tReportSection* FindSection(std::uint16_t code) const;  // null if none
  tReportSection* FindSection(std::uint16_t code);
  // The record selection formula's text; empty when the file has none.
  std::string SelectionFormula() const;
  // The record source's alias; empty when there is no table.
  std::string RecordSource() const;
};

// Reads a definition from text. On failure returns false, leaves `out` untouched and puts into
// `error` a text naming the line ("line 7: ..."). Never throws.
bool ParseReportDefinition(std::string_view text, tReportDefinition& out, std::string& error);

// Reads a definition file (at most kMaxFileBytes). On failure returns false with an error text that
// names the file and, for a damaged file, the line. Never throws.
bool ReadReportDefinition(const std::string& path, tReportDefinition& out, std::string& error);
