/*
 * Measures text without a font, gives paper sizes and writes laid-out pages as text.
 * TextWidthTwips adds up character widths from a built-in table, or one pitch when IsFixedPitch
 * knows the face, and scales the sum to the font size. DumpPages walks pages and items in their
 * stored order and builds the lines from KindName, AlignName, AppendRect and AppendQuoted. Nothing
 * is kept between calls.
 */
#include "reports/engine/page_model.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace {

const char* KindName(tPageItemKind kind) {
  switch (kind) {
    case tPageItemKind::Text:
      return "text";
    case tPageItemKind::Line:
      return "line";
    case tPageItemKind::Box:
      return "box";
    case tPageItemKind::Picture:
      return "picture";
  }
  // Reached only by a value outside the enumeration. Without a default label a compiler can warn
  // when a new kind has no case.
  return "?";
}

const char* AlignName(tReportAlign align) {
  switch (align) {
    case tReportAlign::Left:
      return "left";
    case tReportAlign::Center:
      return "center";
    case tReportAlign::Right:
      return "right";
  }
  return "?";
}

// Quotes a text so that one item always stays on one line and the dump reads back unambiguously.
void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes above 0x7f would be negative, pass the < 0x20 test and be
    // escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      // Holds the four characters of one escape and the closing zero: a newline (10) becomes \x0a.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendRect(std::string& out, const tPageItem& item) {
  out += std::to_string(item.Left) + ',' + std::to_string(item.Top) + '-' + std::to_string(item.Right) + ',' +
         std::to_string(item.Bottom);
}

// Advance widths in 1/1000 em of the printable ASCII characters (32..126): per character the widest
// of the regular and bold sans-serif and serif faces the painters draw with, rounded up to tens.
constexpr unsigned short kWidths[95] = {
    280,  340, 560, 560, 560, 1000, 840, 280,  340, 340, 500, 590, 280, 340, 280, 280,  // ' '../
    560,  560, 560, 560, 560, 560,  560, 560,  560, 560, 340, 340, 590, 590, 590, 620,  // 0..?
    1020, 730, 730, 730, 730, 670,  620, 780,  780, 390, 560, 780, 670, 950, 730, 780,  // @..O
    670,  780, 730, 670, 670, 730,  730, 1000, 730, 730, 670, 340, 280, 340, 590, 560,  // P.._
    340,  560, 620, 560, 620, 560,  340, 620,  620, 280, 340, 560, 280, 890, 620, 620,  // `..o
    620,  620, 450, 560, 340, 620,  560, 780,  560, 560, 500, 480, 280, 480, 590};      // p..~
constexpr unsigned kWideWidth = 1000;  // a character beyond ASCII
constexpr unsigned kMonoWidth = 610;   // every character of a fixed-pitch face

bool IsFixedPitch(std::string_view font) {
  std::string name;
  // tolower is defined only for unsigned char values and EOF, hence the inner cast.
  for (char c : font) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Courier matches by its beginning, so "Courier New" counts; the other names must match whole.
  return name.starts_with("courier") || name == "lucida console" || name == "consolas" || name == "fixedsys";
}

}  // namespace

std::int32_t TextWidthTwips(std::string_view text, std::string_view font, int points) {
  const bool fixed = IsFixedPitch(font);
  std::int64_t units = 0;  // 1/1000 em
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte of a UTF-8 character
    // Space (32) reads entry 0 and '~' (126) entry 94, the last. Control characters and the first
    // byte of a longer UTF-8 character take kWideWidth.
    units += fixed ? kMonoWidth : byte >= 32 && byte < 127 ? kWidths[byte - 32] : kWideWidth;
  }
  // One em is the font size: points * 20 twips; 5 % added so that drawn text stays inside.
  return static_cast<std::int32_t>((units * points * 20 * 105 + 99999) / 100000);
}

std::int32_t LineHeightTwips(int points) {
  // 1.2 times the font size, in whole numbers: 10 points give (1200 + 4) / 5 = 240 twips.
  return (points * 20 * 6 + 4) / 5;
}

void PaperTwips(tPaperSize paper, tPaperOrientation orientation, std::int32_t& width, std::int32_t& height) {
  // A paper other than Letter gets the A4 size.
  if (paper == tPaperSize::Letter) {
    width = 12240;
    height = 15840;
  } else {
    width = 11906;
    height = 16838;
  }
  // Both sizes above are portrait, so landscape is just the swap: A4 becomes 16838 x 11906.
  if (orientation == tPaperOrientation::Landscape) std::swap(width, height);
}

std::string DumpPages(const tReportPages& pages) {
  std::string out;
  int number = 0;
  for (const tReportPage& page : pages) {
    ++number;
    // Margins are written left, top, right, bottom, while the definition's margins line has left,
    // right, top, bottom.
    out += "page " + std::to_string(number) + ' ' + std::to_string(page.WidthTwips) + 'x' +
           std::to_string(page.HeightTwips) + " margins " + std::to_string(page.Margins.Left) + ',' +
           std::to_string(page.Margins.Top) + ',' + std::to_string(page.Margins.Right) + ',' +
           std::to_string(page.Margins.Bottom) + '\n';
    for (const tPageItem& item : page.Items) {
      out += "  ";
      out += KindName(item.Kind);
      out += ' ';
      AppendRect(out, item);
      switch (item.Kind) {
        case tPageItemKind::Text:
          out += ' ';
          AppendQuoted(out, item.FontName);
          out += ' ' + std::to_string(item.FontPoints) + (item.Bold ? " bold " : " regular ") +
                 AlignName(item.Align) + ' ';
          AppendQuoted(out, item.Text);
          // An empty clip means the run's own rectangle, so it is left out like an equal one. A
          // run 0,0-100,20 clipped to 0,0-80,20 gets " clip 0,0-80,20".
          if (item.ClipRight > item.ClipLeft && item.ClipBottom > item.ClipTop &&
              (item.ClipLeft != item.Left || item.ClipTop != item.Top || item.ClipRight != item.Right ||
               item.ClipBottom != item.Bottom)) {
            out += " clip " + std::to_string(item.ClipLeft) + ',' + std::to_string(item.ClipTop) + '-' +
                   std::to_string(item.ClipRight) + ',' + std::to_string(item.ClipBottom);
          }
          break;
        case tPageItemKind::Line:
        case tPageItemKind::Box:
          out += " pen " + std::to_string(item.PenTwips);
          break;
        case tPageItemKind::Picture:
          out += ' ';
          AppendQuoted(out, item.PicturePath);
          break;
      }
      out += '\n';
    }
  }
  return out;
}
