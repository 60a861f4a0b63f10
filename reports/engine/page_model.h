#pragma once
// The laid-out form of a report: pages of placed items (text runs, lines, boxes, pictures) in
// twips from the paper's top-left corner. The layout fills it; painters, PDF output and the
// preview read it. A plain value with no reference to tables or files. DumpPages gives a stable
// text form used by golden files.

#include <cstdint>
#include <string>
#include <vector>

#include "reports/engine/report_definition.h"

enum class tPageItemKind { Text, Line, Box, Picture };

// One placed item. Text and Box and Picture use the rectangle Left/Top..Right/Bottom; Line runs
// from (Left, Top) to (Right, Bottom). All in twips on the page.
struct tPageItem {
  tPageItemKind Kind = tPageItemKind::Text;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  std::string Text;                         // Text: the run's characters (UTF-8)
  std::string FontName = "Arial";           // Text
  int FontPoints = 10;                      // Text
  bool Bold = false;                        // Text
  tReportAlign Align = tReportAlign::Left;  // Text, within its rectangle
  std::int32_t PenTwips = 15;               // Line and Box
  std::string PicturePath;                  // Picture: an image file drawn into the rectangle
  bool operator==(const tPageItem&) const = default;
};

// One page: paper size (orientation applied) and margins in twips, items in drawing order.
struct tReportPage {
  std::int32_t WidthTwips = 0;
  std::int32_t HeightTwips = 0;
  tReportMargins Margins;
  std::vector<tPageItem> Items;
  bool operator==(const tReportPage&) const = default;
};

using tReportPages = std::vector<tReportPage>;

// The paper's size in twips for the set-up, orientation applied (A4 11906 x 16838, Letter
// 12240 x 15840 in portrait).
void PaperTwips(tPaperSize paper, tPaperOrientation orientation, std::int32_t& width, std::int32_t& height);

// A stable, line-oriented text of the pages: one "page N WxH margins L,T,R,B" line per page and one
// line per item with its kind, rectangle and (for text) font, size, weight, alignment and the
// quoted characters. Lines end in '\n'; the same pages always give the same text.
std::string DumpPages(const tReportPages& pages);
