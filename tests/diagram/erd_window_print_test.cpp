// The diagram window's printing and metafile export: the print scales as tables, the page-grid
// snap, prints to PDF counted and rendered by poppler, a failing printer, and the exported
// metafile converted by emf2svg.

#include <gtest/gtest.h>

#include <QImage>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/document/erd_view.h"
#include "graphics/cad_view.h"
#include "gui/printer.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/window_fixture.h"

namespace erd_window_print_test {

namespace {

int run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}
bool have(const char* program) {
  return run(std::string("command -v ") + program) == 0;
}
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
int pdf_pages(const std::string& pdf, const std::string& folder) {
  const std::string info = folder + "/info.txt";
  if (std::system(("pdfinfo '" + pdf + "' > '" + info + "' 2>/dev/null").c_str()) != 0) return -1;
  const std::string report = read_text(info);
  const size_t at = report.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + 6);
}

// A printer whose page starts fail from the given one on (0: never).
class tFailingPrinter : public tPrinter {
 public:
  bool StartPage() override {
    ++starts;
    if (failFrom > 0 && starts >= failFrom) return false;
    return tPrinter::StartPage();
  }
  int failFrom = 0;
  int starts = 0;
};

TEST(PrintScaleTest, PageGridSnapAndOnePageScales) {
  EXPECT_EQ(tErdView::SnapToPageGrid({130, 75, 500, 300}, {200, 150}), (tRect{0, 0, 630, 375}));
  EXPECT_EQ(tErdView::SnapToPageGrid({130, 75, 500, 300}, {0, 0}), (tRect{130, 75, 500, 300}))
      << "a zero step leaves the area";
  EXPECT_EQ(tErdView::SnapToPageGrid({430, 75, 50, 30}, {200, 0}), (tRect{400, 75, 80, 30}));

  struct tCase {
    const char* what;
    tRect used;
    int32_t width, height, microsX, microsY;
    tPrintScale scale;
  };
  const std::vector<tCase> cases = {
      {"a small diagram is enlarged at most eight times",
       {0, 0, 50, 40},
       4000,
       3000,
       84,
       84,
       {800, 100, 800, 100}},
      {"wide: the width ratio", {0, 0, 1000, 100}, 4000, 3000, 84, 84, {4000, 1000, 4000, 1000}},
      {"tall: the height ratio", {0, 0, 100, 1000}, 4000, 3000, 84, 84, {3000, 1000, 3000, 1000}},
      {"equal products: the height", {0, 0, 800, 600}, 4000, 3000, 84, 84, {3000, 600, 3000, 600}},
      {"wider pixels, the height fits", {0, 0, 1000, 100}, 4000, 3000, 100, 50, {4000, 1000, 25000, 3125}},
      {"taller pixels, the width fits", {0, 0, 100, 1000}, 4000, 3000, 50, 100, {18750, 3125, 3000, 1000}},
      {"large members are halved", {0, 0, 10000, 1000}, 40000, 30000, 84, 84, {20000, 5000, 20000, 5000}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tErdView::OnePageScale(c.used, c.width, c.height, c.microsX, c.microsY), c.scale);
  }
  tPrintScale large{70000, 40000, 5, 3};
  tErdView::LimitScale(large);
  EXPECT_EQ(large, (tPrintScale{17500, 10000, 5, 3}));
}

class ErdWindowPrintTest : public tErdWindowTest {
 protected:
  std::string Pdf(const char* name) { return temp_.Path() + "/" + name + ".pdf"; }
  // The print dialog answered with the copies, printing to the PDF file.
  static void ScriptPrint(int32_t copies, const std::string& pdf) {
    win32_install_script({{"PrintDlg", 1, "", {}, {copies, static_cast<int32_t>(PD_PRINTTOFILE)}},
                          {"GetSaveFileName", 1, "", {pdf}}});
  }
};

TEST_F(ErdWindowPrintTest, PrintsTheTiledDisplayAndThePageGridToPdf) {
  constexpr COLORREF kEntityBlue = RGB(77, 122, 252);
  tPrinter printer;
  view_->printer = &printer;
  tErdView* window = Open();
  // The page grid's step: the printer's printable page in screen units.
  window->SetPrintLayout(false, 20, 20, true, true);
  const tArea step = document_->GetSnapSpacing();
  ASSERT_GT(step.width, 100);
  ASSERT_GT(step.height, 100);
  // Two boxes in two columns of the page grid, one row.
  AddBox(65537, {step.width / 3, step.height / 3}, kEntityBlue);
  AddBox(65538, {step.width + step.width / 3, step.height / 3}, kEntityBlue);

  const std::string grid = Pdf("grid");
  ScriptPrint(1, grid);
  window->PrintDisplay(&printer, true);
  EXPECT_TRUE(view_->boxes.empty()) << (view_->boxes.empty() ? "" : view_->boxes.front());
  if (!have("pdfinfo") || !have("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  EXPECT_EQ(pdf_pages(grid, temp_.Path()), 2) << "exactly the two pages of the page grid";
  const std::string page = grab_path("diagram_print_grid_page1");
  ASSERT_EQ(run("pdftoppm -f 1 -l 1 -r 48 -png -singlefile '" + grid + "' '" +
                page.substr(0, page.size() - 4) + "'"),
            0);
  QImage image(QString::fromStdString(page));
  ASSERT_FALSE(image.isNull());
  int blue = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - 77) < 8 && std::abs(pixel.green() - 122) < 8 &&
          std::abs(pixel.blue() - 252) < 8)
        ++blue;
    }
  EXPECT_GT(blue, 20) << "the entity's colour on page 1";

  // The plain display print tiles a wide diagram over overlapping pages.
  window->SetPrintLayout(false, 20, 20, false, false);
  AddBox(65539, {step.width * 4, step.height / 3}, kEntityBlue);
  const std::string tiled = Pdf("tiled");
  ScriptPrint(1, tiled);
  window->PrintDisplay(&printer, false);
  EXPECT_GE(pdf_pages(tiled, temp_.Path()), 2);
}

TEST_F(ErdWindowPrintTest, FailuresSayWhyOnceAndStopTheCopies) {
  tFailingPrinter printer;
  view_->printer = &printer;
  tErdView* window = Open();
  // An empty diagram.
  ScriptPrint(1, Pdf("empty"));
  window->PrintDisplay(&printer, false);
  EXPECT_EQ(view_->boxes, (std::vector<std::string>{"Empty Diagram cannot be printed !"}));
  view_->boxes.clear();

  // Three copies; the second one's page fails: one warning, no third copy.
  AddBox(65537, {4000, 4000}, RGB(77, 122, 252));
  printer.failFrom = 2;
  ScriptPrint(3, Pdf("copies"));
  window->PrintDisplay(&printer, false);
  EXPECT_EQ(view_->boxes, (std::vector<std::string>{"Error occurred while trying to print"}));
  EXPECT_EQ(printer.starts, 2);
  view_->boxes.clear();

  // A canvas without width gives a zero denominator: refused, not divided by.
  printer.failFrom = 0;
  printer.starts = 0;
  window->GetCanvas()->SetArea(tRect{0, 0, 0, 0});
  EXPECT_EQ(window->ComputePrintScale(&printer, false).xDenominator, 0);
  ScriptPrint(1, Pdf("zero"));
  window->PrintDisplay(&printer, false);
  EXPECT_EQ(view_->boxes, (std::vector<std::string>{"Error occurred while trying to print"}));
  EXPECT_EQ(printer.starts, 0);

  // The print dialog cancelled: nothing at all.
  view_->boxes.clear();
  win32_install_script({{"PrintDlg", 0, ""}});
  window->PrintDisplay(&printer, false);
  window->PrintOnePage(&printer);
  EXPECT_TRUE(view_->boxes.empty());
}

TEST_F(ErdWindowPrintTest, APrintThatCannotBeWrittenNamesItsFile) {
  tPrinter printer;
  view_->printer = &printer;
  tErdView* window = Open();
  AddBox(65537, {4000, 4000}, RGB(77, 122, 252));
  const std::string unwritable = temp_.Path() + "/missing/folder/diagram.pdf";
  ScriptPrint(1, unwritable);
  window->PrintDisplay(&printer, false);
  EXPECT_EQ(view_->boxes, (std::vector<std::string>{"Error occurred while trying to print\n" + unwritable}));
  EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST_F(ErdWindowPrintTest, ExportWritesAMetafileThatConvertsToSvg) {
  constexpr COLORREF kEntityBlue = RGB(77, 122, 252);
  AddBox(65537, {4000, 4000}, kEntityBlue);
  AddBox(65538, {4200, 4100}, kEntityBlue);
  tErdView* window = Open();
  const std::string chosen = temp_.Path() + "/display";
  win32_install_script({{"GetOpenFileName", 1, "", {chosen}, {1}}});
  window->ExportDisplay();
  const std::string written = chosen + ".emf";
  ASSERT_TRUE(std::filesystem::exists(written)) << "\".emf\" appended to a name without one";
  const auto size = std::filesystem::file_size(written);
  EXPECT_GT(size, 100u);

  // A name with an extension is used as it is; an existing file is asked about first.
  view_->answers.push_back(7);  // No
  win32_install_script({{"GetOpenFileName", 1, "", {written}, {1}}});
  window->ExportDisplay();
  ASSERT_EQ(view_->boxes.size(), 1u);
  EXPECT_EQ(view_->boxes[0], "Meta file " + written + " already exists. Overwrite ?");
  EXPECT_EQ(std::filesystem::file_size(written), size);

  if (!have("emf2svg-conv")) GTEST_SKIP() << "emf2svg is not installed";
  const std::string svg = std::string(DIAGRAM_GRAB_FOLDER) + "/diagram_export.svg";  // kept to look at
  ASSERT_EQ(run("emf2svg-conv -i '" + written + "' -o '" + svg + "'"), 0);
  std::string text = read_text(svg);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(text.find("#4d7afc"), std::string::npos) << "a box of the entity colour: " << text.substr(0, 400);
}

// An export to a place that cannot be written says so and writes nothing; the document's own
// answer is false.
TEST_F(ErdWindowPrintTest, AnExportThatCannotBeWrittenIsReported) {
  AddBox(65537, {4000, 4000}, RGB(77, 122, 252));
  tErdView* window = Open();
  write_file(temp_.Path() + "/plain", "a file, not a folder");
  struct tCase {
    const char* what;
    std::string chosen;
  };
  for (const tCase& test :
       {tCase{"a folder that does not exist", temp_.Path() + "/missing/display.emf"},
        tCase{"a file in the place of the folder", temp_.Path() + "/plain/display.emf"}}) {
    SCOPED_TRACE(test.what);
    view_->boxes.clear();
    win32_install_script({{"GetOpenFileName", 1, "", {test.chosen}, {1}}});
    window->ExportDisplay();
    EXPECT_EQ(view_->boxes, (std::vector<std::string>{"Cannot create file " + test.chosen}));
    EXPECT_FALSE(std::filesystem::exists(test.chosen));
    EXPECT_FALSE(window->GetErd()->ExportMetafile(window->GetCanvas(), tStr(test.chosen.c_str())));
  }
}

}  // namespace

}  // namespace erd_window_print_test
