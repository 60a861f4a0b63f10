// The layout wraps and measures text without a font system; what it measures must never be
// narrower than what the painters then draw, or a wrapped line would be cut at its clip rectangle.
// Checked against the fonts the painters really use, per character and for whole texts.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <string>
#include <vector>

#include "reports/engine/page_model.h"
#include "reports/render/page_painter.h"
#include "tests/reports/report_pages_fixture.h"

namespace report_text_metrics_test {

namespace {

// The font a painter draws a run in (the same settings as the page painter's).
QFont DrawnFont(const std::string& face, int points, bool bold) {
  QFont font(ReportFontFamily(face));
  font.setPixelSize(points * 20);
  font.setBold(bold);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}

TEST(ReportTextMetricsTest, EstimatedWidthsAreNeverNarrowerThanTheDrawnText) {
  ensure_report_application();
  std::vector<std::string> texts = {
      "The customer pays within thirty days of the invoice date.",
      "iiiiiiiiii lllllll jjjj ffff tttt !!!!",
      "WWWWWWWWWW MMMMMMMM @@@@ %%%%",
      "ORDER_DATE CUST_NO FIELD_NAME_LONG 1234567890",
      "Ünïcödé àççéñts ßøå",
  };
  for (int c = 32; c < 127; ++c) texts.emplace_back(1, static_cast<char>(c));
  for (const char* face :
       {"Arial", "Helvetica", "MS Sans Serif", "Times New Roman", "Courier New", "Tahoma"}) {
    for (const bool bold : {false, true}) {
      for (const int points : {8, 10, 14}) {
        const QFontMetricsF metrics(DrawnFont(face, points, bold));
        for (const std::string& text : texts) {
          const double drawn = metrics.horizontalAdvance(QString::fromUtf8(text));
          EXPECT_GE(TextWidthTwips(text, face, points), drawn)
              << face << (bold ? " bold " : " ") << points << "pt: \"" << text << "\"";
        }
        EXPECT_GE(LineHeightTwips(points), metrics.lineSpacing()) << face << " " << points << "pt";
      }
    }
  }
}

}  // namespace

}  // namespace report_text_metrics_test
