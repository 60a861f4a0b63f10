#include "reports/engine/page_model.h"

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
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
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

}  // namespace

void PaperTwips(tPaperSize paper, tPaperOrientation orientation, std::int32_t& width, std::int32_t& height) {
  if (paper == tPaperSize::Letter) {
    width = 12240;
    height = 15840;
  } else {
    width = 11906;
    height = 16838;
  }
  if (orientation == tPaperOrientation::Landscape) std::swap(width, height);
}

std::string DumpPages(const tReportPages& pages) {
  std::string out;
  int number = 0;
  for (const tReportPage& page : pages) {
    ++number;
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
