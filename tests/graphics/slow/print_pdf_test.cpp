// A diagram printed to PDF through the real printer: in tiles (pdfinfo counts the pages, page 2
// shows the tenth it shares with page 1) and on one page inside its margins. Slow: the printer
// layer takes long over pages with drawn areas.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "graphics/cad_base.h"
#include "graphics/rectangle.h"
#include "gui/brush.h"
#include "gui/pen.h"
#include "gui/printer.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/temp_folder.h"

namespace print_pdf_test {

namespace {

// A document that paints the graphics of its root picture in the clip.
class tPlainDiagram : public tCadBase {
 public:
  tPlainDiagram() : tCadBase({0, 0, 8000, 8000}) {}
  void PaintRect(tCadView*, tPainter& painter, const tRect& clip) override {
    root_.DrawChildrenClipped(painter, clip);
  }
};

class PrintTest : public GraphicsTest {};

int run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}
bool have(const char* program) {
  return run(std::string("command -v ") + program) == 0;
}

TEST_F(PrintTest, DiagramToPdfInTilesAndWithMargins) {
  if (!have("pdfinfo") || !have("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  tTempFolder folder;
  // Black marks: the PDF writer keeps a page without colour lossless and small.
  tRef<tBrush> black(new tBrush(RGB(0, 0, 0), tBrush::kSolid));
  tRef<tPen> none(new tPen(0, PS_NULL, 0));
  const tGState style(none.Get(), black.Get(), nullptr, nullptr);
  {
    SCOPED_TRACE("tiles");
    tPrinter printer;
    const std::string pdf = folder / "tiles.pdf";
    printer.SetOutputFile(pdf.c_str());
    const tRect page = printer.GetArea();
    tRef<tPlainDiagram> diagram(new tPlainDiagram);
    // A mark inside the tenth that page 1 and page 2 share.
    const int32_t step = page.width - page.width / 10;
    diagram->AddGraphic(new tRectangle({step + 5, 100, page.width / 10 - 10, 50}, style, true, false), false,
                        false);
    const tRect area{0, 0, page.width * 5 / 2, page.height / 2};
    ASSERT_TRUE(diagram->Print(&printer, area, 1, 1, 1, 1, true, {}));
    const std::string info = folder / "info.txt";
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "' 2>/dev/null").c_str()), 0);
    const std::string report = read_file(info);
    const size_t pagesAt = report.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << report;
    EXPECT_EQ(std::atoi(report.c_str() + pagesAt + 6), 3) << report;
    const std::string png = std::string(GUI_GRAB_FOLDER) + "/print_tile_page2";
    ASSERT_EQ(run("pdftoppm -f 2 -l 2 -r 72 -png -singlefile '" + pdf + "' '" + png + "'"), 0);
    QImage picture(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(picture.isNull());
    // The shared tenth stands at the left of page 2 (device pixels scaled to the picture's).
    const double f = static_cast<double>(picture.width()) / page.width;
    const auto at = [&](int32_t x, int32_t y) {
      return picture.pixel(static_cast<int>(x * f), static_cast<int>(y * f));
    };
    EXPECT_LT(qGray(at(page.width / 20, 125)), 60);
    EXPECT_GT(qGray(at(page.width / 2, 125)), 200);
  }
  {
    SCOPED_TRACE("one page with margins");
    tPrinter printer;
    const std::string pdf = folder / "margins.pdf";
    printer.SetOutputFile(pdf.c_str());
    tRef<tPlainDiagram> diagram(new tPlainDiagram);
    diagram->AddGraphic(new tRectangle({0, 0, 100, 100}, style, true, false), false, false);
    // An inch of margin on every side of A4.
    ASSERT_TRUE(diagram->Print(&printer, {0, 0, 200, 200}, 1, 1, 1, 1, false, {1000, 1000, 6268, 9693}));
    const std::string png = std::string(GUI_GRAB_FOLDER) + "/print_margins_page1";
    ASSERT_EQ(run("pdftoppm -f 1 -l 1 -r 72 -png -singlefile '" + pdf + "' '" + png + "'"), 0);
    QImage picture(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(picture.isNull());
    // At 72 dots per inch the margin is 72 pixels; the rectangle (100 device pixels) follows it.
    const double f = static_cast<double>(picture.width()) / printer.GetArea().width;
    EXPECT_GT(qGray(picture.pixel(66, 66)), 200);  // inside the margin: paper
    EXPECT_LT(qGray(picture.pixel(78, 78)), 60);   // the diagram's corner an inch in
    const int past = 72 + static_cast<int>(100 * f) + 4;
    EXPECT_GT(qGray(picture.pixel(past, past)), 200);
  }
}

}  // namespace

}  // namespace print_pdf_test
