// Report pages written as PDF and read back by outside readers (pdfinfo, pdftotext, pdffonts,
// pdfimages, pdftoppm), printing to printers that are not there, and the font mapping.

#include "reports/render/report_output.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "reports/render/page_painter.h"
#include "tests/reports/report_pages_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_folder.h"

namespace report_output_test {

namespace {

std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

// The number of pages pdfinfo reports, or -1.
int page_count(const std::string& pdf) {
  const std::string info = output_of("pdfinfo " + quoted(pdf));
  std::smatch match;
  static const std::regex pages_line(R"(Pages: +(\d+))");
  return std::regex_search(info, match, pages_line) ? std::stoi(match[1]) : -1;
}

// The size pdfinfo reports for page `page`, in points.
bool page_points(const std::string& pdf, int page, double& width, double& height) {
  const std::string info =
      output_of("pdfinfo -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + quoted(pdf));
  std::smatch match;
  static const std::regex size_line(R"(Page +\d+ size: +([0-9.]+) x ([0-9.]+) pts)");
  if (!std::regex_search(info, match, size_line)) return false;
  width = std::stod(match[1]);
  height = std::stod(match[2]);
  return true;
}

class tReportOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { ensure_report_application(); }
  std::string PdfPath(const std::string& name) const { return folder_.Path() + "/" + name; }
  tTempFolder folder_{"dalvo-report-pdf"};
};

TEST_F(tReportOutputTest, PdfHasEveryPageOnThePaperAsked) {
  struct tCase {
    tPaperSize Paper;
    tPaperOrientation Orientation;
    double Width;  // points
    double Height;
  };
  const tCase cases[] = {{tPaperSize::A4, tPaperOrientation::Portrait, 595.28, 841.89},
                         {tPaperSize::A4, tPaperOrientation::Landscape, 841.89, 595.28},
                         {tPaperSize::Letter, tPaperOrientation::Portrait, 612, 792},
                         {tPaperSize::Letter, tPaperOrientation::Landscape, 792, 612}};
  int index = 0;
  for (const tCase& c : cases) {
    SCOPED_TRACE(index);
    const std::string pdf = PdfPath("paper" + std::to_string(index++) + ".pdf");
    ASSERT_EQ(WriteReportPdf(sample_pages(2, c.Paper, c.Orientation), {c.Paper, c.Orientation, "Paper"}, pdf),
              "");
    EXPECT_EQ(page_count(pdf), 2);
    for (int page = 1; page <= 2; ++page) {
      double width = 0, height = 0;
      ASSERT_TRUE(page_points(pdf, page, width, height));
      EXPECT_NEAR(width, c.Width, 0.5);
      EXPECT_NEAR(height, c.Height, 0.5);
    }
  }
}

TEST_F(tReportOutputTest, PdfKeepsTextAsTextOnItsPageAndDrawsNoImages) {
  const std::string pdf = PdfPath("text.pdf");
  ASSERT_EQ(
      WriteReportPdf(sample_pages(2), {tPaperSize::A4, tPaperOrientation::Portrait, "Order model"}, pdf), "");
  const std::string first = output_of("pdftotext -f 1 -l 1 " + quoted(pdf) + " -");
  const std::string second = output_of("pdftotext -f 2 -l 2 " + quoted(pdf) + " -");
  EXPECT_NE(first.find("Attributes of the order model"), std::string::npos) << first;
  EXPECT_NE(first.find("Entity ORDERS1"), std::string::npos) << first;
  EXPECT_NE(first.find("Page 1"), std::string::npos) << first;
  EXPECT_EQ(first.find("Page 2"), std::string::npos) << first;
  EXPECT_NE(second.find("Continued: customer entity"), std::string::npos) << second;
  EXPECT_NE(second.find("Page 2"), std::string::npos) << second;
  EXPECT_NE(output_of("pdfinfo " + quoted(pdf)).find("Order model"), std::string::npos);
  // The faces are the mapped ones, embedded; rules and boxes are paths, not pictures.
  const std::string fonts = output_of("pdffonts " + quoted(pdf));
  EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("LiberationSerif-Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
  const std::string images = output_of("pdfimages -list " + quoted(pdf));
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;  // the header only
}

TEST_F(tReportOutputTest, FirstPageRendersToPngBesideTheExecutable) {
  const std::string pdf = PdfPath("look.pdf");
  ASSERT_EQ(WriteReportPdf(sample_pages(2), {}, pdf), "");
  const std::string png = std::string(GRAB_FOLDER) + "/report_output_page1";
  std::filesystem::remove(png + ".png");
  output_of("pdftoppm -f 1 -l 1 -singlefile -png -r 60 " + quoted(pdf) + " " + quoted(png));
  EXPECT_GT(std::filesystem::file_size(png + ".png"), 1000u);
  const std::string landscape_pdf = PdfPath("look-landscape.pdf");
  ASSERT_EQ(WriteReportPdf(sample_pages(1, tPaperSize::Letter, tPaperOrientation::Landscape),
                           {tPaperSize::Letter, tPaperOrientation::Landscape, ""}, landscape_pdf),
            "");
  const std::string landscape_png = std::string(GRAB_FOLDER) + "/report_output_letter_landscape";
  std::filesystem::remove(landscape_png + ".png");
  output_of("pdftoppm -singlefile -png -r 60 " + quoted(landscape_pdf) + " " + quoted(landscape_png));
  EXPECT_GT(std::filesystem::file_size(landscape_png + ".png"), 1000u);
}

TEST_F(tReportOutputTest, FailuresAreReportedAsTexts) {
  const tReportPaperSetup setup;
  EXPECT_NE(WriteReportPdf({}, setup, PdfPath("empty.pdf")), "");
  EXPECT_FALSE(std::filesystem::exists(PdfPath("empty.pdf")));
  EXPECT_NE(WriteReportPdf(sample_pages(1), setup, ""), "");
  const std::string unreachable = PdfPath("no-such-folder/out.pdf");
  EXPECT_NE(WriteReportPdf(sample_pages(1), setup, unreachable), "");
  EXPECT_FALSE(std::filesystem::exists(unreachable));

  const std::string unknown = PrintReportPages(sample_pages(1), setup, "no-such-printer-here");
  EXPECT_NE(unknown.find("no-such-printer-here"), std::string::npos) << unknown;
  EXPECT_NE(PrintReportPages({}, setup, ""), "");
  if (DefaultReportPrinter().empty()) {
    EXPECT_NE(PrintReportPages(sample_pages(1), setup, ""), "");
  }
}

TEST_F(tReportOutputTest, PrintToFileWritesThePdf) {
  const std::string pdf = PdfPath("to-file.pdf");
  ASSERT_EQ(PrintReportToFile(sample_pages(3), {tPaperSize::Letter, tPaperOrientation::Portrait, ""}, pdf),
            "");
  EXPECT_EQ(page_count(pdf), 3);
}

TEST(tReportFontFamily, WindowsFacesMapToTheLiberationFonts) {
  ensure_report_application();
  const std::pair<std::string, const char*> cases[] = {{"Arial", "Liberation Sans"},
                                                       {"MS Sans Serif", "Liberation Sans"},
                                                       {"times new roman", "Liberation Serif"},
                                                       {"Courier New", "Liberation Mono"},
                                                       {"Arial Narrow", "Liberation Sans Narrow"},
                                                       {"", "Liberation Sans"},
                                                       {"No Such Face At All", "Liberation Sans"},
                                                       {"Liberation Serif", "Liberation Serif"}};
  for (const auto& [face, family] : cases) EXPECT_EQ(ReportFontFamily(face).toStdString(), family) << face;
}

}  // namespace

namespace {

// One page painted on an image of 1 pixel per 20 twips.
QImage painted(const tReportPage& page) {
  QImage image(page.WidthTwips / 20, page.HeightTwips / 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintReportPage(painter, page, QRectF(0, 0, image.width(), image.height()));
  return image;
}

TEST(tReportPagePainter, PicturesAndDamagedItemsAreDrawnSafely) {
  ensure_report_application();
  tTempFolder folder("dalvo-report-picture");
  const std::string picture = folder.Path() + "/red.png";
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(picture)));

  tReportPage page;
  page.WidthTwips = 4000;
  page.HeightTwips = 4000;
  tPageItem shown;
  shown.Kind = tPageItemKind::Picture;
  shown.Left = 200;
  shown.Top = 200;
  shown.Right = 1200;
  shown.Bottom = 1200;
  shown.PicturePath = picture;
  tPageItem missing = shown;
  missing.Left = 2000;
  missing.Right = 3000;
  missing.PicturePath = folder.Path() + "/gone.png";
  tPageItem huge;  // a damaged size is drawn capped, not as a glyph the size of a house
  huge.Text = "X";
  huge.FontPoints = 1000000;
  huge.Left = 0;
  huge.Top = 3000;
  huge.Right = 4000;
  huge.Bottom = 4000;
  page.Items = {shown, missing, huge};
  const QImage image = painted(page);
  EXPECT_EQ(image.pixelColor(35, 35), QColor(Qt::red));     // inside the picture
  EXPECT_NE(image.pixelColor(100, 10), QColor(Qt::white));  // the missing one's frame
  EXPECT_EQ(image.pixelColor(125, 35), QColor(Qt::white));  // ... and nothing inside it

  tReportPage empty;  // no paper size: nothing drawn, no crash
  empty.Items = {shown};
  QImage blank(50, 50, QImage::Format_RGB32);
  blank.fill(Qt::white);
  QPainter painter(&blank);
  PaintReportPage(painter, empty, QRectF(0, 0, 50, 50));
  painter.end();
  EXPECT_EQ(blank.pixelColor(25, 25), QColor(Qt::white));
}

// The columns of `image` from `from` (inclusive) to `to` (exclusive) that hold a dark pixel in rows
// top..bottom.
int dark_columns(const QImage& image, int from, int to, int top, int bottom) {
  int count = 0;
  for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x)
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
      if (image.pixelColor(x, y).lightness() < 128) {
        ++count;
        break;
      }
  return count;
}

// A long text stops at its clip rectangle (its own rectangle when it has none): nothing of it is
// drawn on the neighbour's place or past the right margin.
TEST(tReportPagePainter, TextRunsAreClippedToTheirRectangle) {
  ensure_report_application();
  const std::string longText(120, 'W');
  struct tCase {
    const char* name;
    tPageItem item;
    int clipRight;  // twips: nothing dark right of this
  };
  tPageItem own;  // no clip of its own: its rectangle
  own.Text = longText;
  own.FontPoints = 12;
  own.Left = 400;
  own.Top = 400;
  own.Right = 2400;
  own.Bottom = 700;
  tPageItem clipped = own;  // a clip narrower than the rectangle (a wrapped line's own)
  clipped.Top = clipped.ClipTop = 1000;
  clipped.Bottom = clipped.ClipBottom = 1300;
  clipped.ClipLeft = 400;
  clipped.ClipRight = 1600;
  tPageItem right = own;  // right-aligned: cut at the left edge, still inside
  right.Top = 1600;
  right.Bottom = 1900;
  right.Align = tReportAlign::Right;
  const std::vector<tCase> cases = {
      {"its own rectangle", own, 2400}, {"a narrower clip", clipped, 1600}, {"right-aligned", right, 2400}};
  tReportPage page;
  page.WidthTwips = 6000;
  page.HeightTwips = 2400;
  for (const tCase& c : cases) page.Items.push_back(c.item);
  const QImage image = painted(page);
  ASSERT_TRUE(image.save(QString::fromStdString(std::string(GRAB_FOLDER) + "/report_text_clipped.png")));
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int top = c.item.Top / 20, bottom = c.item.Bottom / 20;
    EXPECT_GT(dark_columns(image, c.item.Left / 20, c.clipRight / 20, top, bottom), 20)
        << "the text is drawn";
    EXPECT_EQ(dark_columns(image, c.clipRight / 20 + 1, image.width(), top, bottom), 0)
        << "nothing past its clip";
    EXPECT_EQ(dark_columns(image, 0, c.item.Left / 20 - 1, top, bottom), 0) << "nothing before its left edge";
  }
}

// A picture keeps its proportions inside its rectangle, centred.
TEST(tReportPagePainter, PicturesKeepTheirProportions) {
  ensure_report_application();
  tTempFolder folder("dalvo-report-wide-picture");
  const std::string picture = folder.Path() + "/wide.png";
  QImage wide(40, 10, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  ASSERT_TRUE(wide.save(QString::fromStdString(picture)));
  tReportPage page;
  page.WidthTwips = 4000;
  page.HeightTwips = 4000;
  tPageItem item;
  item.Kind = tPageItemKind::Picture;
  item.Left = 0;
  item.Top = 0;
  item.Right = 4000;
  item.Bottom = 4000;
  item.PicturePath = picture;
  page.Items = {item};
  const QImage image = painted(page);  // 200 x 200: the picture 200 x 50 in the middle
  EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(5, 80), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(100, 60), QColor(Qt::white));   // above it
  EXPECT_EQ(image.pixelColor(100, 140), QColor(Qt::white));  // below it
}

}  // namespace

}  // namespace report_output_test
