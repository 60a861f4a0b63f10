#pragma once
// The laid-out form of a report: pages of placed items (text runs, lines, boxes, pictures) in
// twips from the paper's top-left corner. The layout fills it; painters, PDF output and the
// preview read it. A plain value with no reference to tables or files. DumpPages gives a stable
// text form used by golden files.

#include <cstdint>
#include <string>
#include <string_view>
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
  // Text: nothing of the run is drawn outside this rectangle (twips on the page). The layout sets it
  // on every run, mostly equal to the run's rectangle; an empty one (right <= left or bottom <= top)
  // means the run's own rectangle.
  std::int32_t ClipLeft = 0;
  std::int32_t ClipTop = 0;
  std::int32_t ClipRight = 0;
  std::int32_t ClipBottom = 0;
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
// A deterministic estimate of a text's width in twips in a font of `points` (no font system needed):
// per character the widest of the regular and bold sans-serif and serif faces, fixed-pitch faces
// (Courier, Lucida Console, Consolas) by their pitch, 5 % added, so that text measured to fit never
// overflows when drawn, bold or not. Counts UTF-8 characters, not bytes.
std::int32_t TextWidthTwips(std::string_view text, std::string_view font, int points);
// The height of one line of text in the font, in twips (the step between wrapped lines).
std::int32_t LineHeightTwips(int points);

void PaperTwips(tPaperSize paper, tPaperOrientation orientation, std::int32_t& width, std::int32_t& height);

// A stable, line-oriented text of the pages: one "page N WxH margins L,T,R,B" line per page and one
// line per item with its kind, rectangle and (for text) font, size, weight, alignment and the
// quoted characters, and a clip rectangle that differs from the run's own. Lines end in '\n'; the same pages
// always give the same text.
std::string DumpPages(const tReportPages& pages);
