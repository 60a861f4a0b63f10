// Printing and metafiles: margins, frames, a text document to PDF with pages and footers, the
// abort box and its Cancel, page set-up by script with its sample picture, and metafiles read
// back by outside converters.

#include "gui/printer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gui/brush.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/mdi.h"
#include "gui/metafile.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "platform/win32/test_seam.h"
#include "tests/gui/painter_surface.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/temp_folder.h"

namespace printer_test {

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { use_offscreen_platform(); }
  // The abort box comes from the resource library's template.
  void SetUp() override { ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY)); }
  void TearDown() override { win32_remove_script(); }

  // Runs a command line of our own paths; its exit code.
  static int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }
  static bool Have(const char* program) { return Run(std::string("command -v ") + program) == 0; }

  tTempFolder folder_;
};

TEST_F(PrinterTest, MarginInsetsInsideThePrintableArea) {
  struct tCase {
    const char* what;
    tRect margins;  // thousandths of an inch, packed
    int32_t perInch;
    tRect border;  // pixels, packed
    tRect insets;
  };
  const std::vector<tCase> cases = {
      {"half an inch at 600 dpi, border 100", tRect::FromEdges(500, 500, 500, 500), 600,
       tRect::FromEdges(100, 100, 100, 100), tRect::FromEdges(200, 200, 200, 200)},
      {"inside the border", tRect::FromEdges(100, 150, 100, 150), 600, tRect::FromEdges(100, 100, 100, 100),
       tRect::FromEdges(0, 0, 0, 0)},
      {"each side on its own", tRect::FromEdges(1000, 250, 0, 2000), 300, tRect::FromEdges(50, 0, 10, 100),
       tRect::FromEdges(250, 75, 0, 500)},
      {"truncated toward zero", tRect::FromEdges(333, 333, 333, 333), 96, tRect::FromEdges(0, 0, 0, 0),
       tRect::FromEdges(31, 31, 31, 31)},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tPrinter::MarginInsets(c.margins, c.perInch, c.perInch, c.border), c.insets);
  }
  tPrinter printer;
  tRect insets;
  // 96 dpi; the PDF printer keeps a border of 24 units (1/4 inch) free, as a printer does.
  printer.GetMarginArea(tRect::FromEdges(500, 500, 500, 500), insets);
  EXPECT_EQ(insets, tRect::FromEdges(24, 24, 24, 24));
  EXPECT_EQ(printer.GetUnprintableMargins(), tRect::FromEdges(24, 24, 24, 24));
  EXPECT_EQ(printer.GetPhysicalSize(), (tArea{197, 284}));  // the printable area of A4
  // Its pixels over its millimetres: 96 per inch, about 3780 per metre.
  EXPECT_NEAR(printer.GetPixelsPerMeter().width, 3780, 15);
  EXPECT_NEAR(printer.GetPixelsPerMeter().height, 3780, 15);
  EXPECT_EQ(printer.GetDC(), nullptr);  // the questions' context is gone again
}

TEST_F(PrinterTest, MetafileFramesForReferenceContexts) {
  struct tCase {
    int32_t horzSize, horzRes, vertSize, vertRes;
    int32_t x, y, width, height;
    tRect frame;
  };
  const std::vector<tCase> cases = {
      {250, 1000, 250, 1000, 100, 100, 200, 100, {2000, 2000, 5976, 3476}},  // 0.25 mm per pixel
      {210, 794, 297, 1123, 0, 0, 100, 50, {-520, -520, 3615, 2315}},        // the PDF page at 96 dpi
      {100, 0, 100, 0, 20, 20, 1, 1, {0, 0, 400001, 400001}},                // no pixels: one
  };
  for (const tCase& c : cases)
    EXPECT_EQ(tMetaFile::FrameFor(c.horzSize, c.horzRes, c.vertSize, c.vertRes, c.x, c.y, c.width, c.height),
              c.frame);
  tPrinter printer;
  printer.MakeDC();
  tMetaFile onPrinter(printer.GetDC(), "", 100, 100, 200, 100, "");
  EXPECT_EQ(onPrinter.GetFrame(), tMetaFile::FrameFor(210, 794, 297, 1123, 100, 100, 200, 100));
  printer.DeleteDC();
}

// Lines "Line 1" ... of the body font, with a footer, through the printer into the file.
bool print_lines(int count, tTextPrinter& text) {
  if (!text.Begin("Lines")) return false;
  for (int line = 1; line <= count; ++line)
    if (!text.PrintLine(format_string("Line %d\tof the document", line))) return false;
  return text.End();
}

TEST_F(PrinterTest, TextDocumentToPdfWithPagesAndFooters) {
  tRef<tMDIAppView> owner(new tMDIAppView());
  tPrinter printer;  // owned by the application view
  const std::string pdf = folder_ / "lines.pdf";
  printer.SetOutputFile(pdf.c_str());
  tTextPrinter text(&printer);
  tRef<tFont> body(new tFont(FIXED_PITCH | FF_MODERN, "Courier New", 0, font_height_from_points(10), false,
                             false, false, false));
  tRef<tFont> footer(new tFont(FF_SWISS, "Arial", 0, font_height_from_points(9), false, true, false, false));
  tRef<tPen> black(new tPen(0, PS_SOLID, 0));
  text.SetBodyFont(body.Get());
  text.SetPen(black.Get());
  text.SetFooter("Lines of a document", footer.Get());
  const int32_t stops[] = {120};
  text.SetTabStops(stops, 1);
  ASSERT_TRUE(print_lines(130, text));
  EXPECT_EQ(text.GetPageWidth(), 559);  // the printable area of A4 in points
  EXPECT_EQ(text.GetPageHeight(), 806);
  const int pages = text.GetPageNumber();
  const int perPage = (806 - footer->GetCharSize().height) / body->GetCharSize().height;
  EXPECT_EQ(pages, (130 + perPage - 1) / perPage);
  EXPECT_GE(pages, 2);
  EXPECT_FALSE(printer.IsPrinting());
  EXPECT_TRUE(IsWindowEnabled(owner->GetHandle()));
  if (!Have("pdfinfo") || !Have("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  const std::string info = folder_ / "info.txt";
  ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "' 2>/dev/null").c_str()), 0);
  const std::string report = read_file(info);
  const size_t pagesAt = report.find("Pages:");
  ASSERT_NE(pagesAt, std::string::npos) << report;
  EXPECT_EQ(std::atoi(report.c_str() + pagesAt + 6), pages) << report;
  const std::string page = std::string(GUI_GRAB_FOLDER) + "/text_print_page2";
  ASSERT_EQ(Run("pdftoppm -f 2 -l 2 -r 48 -png -singlefile '" + pdf + "' '" + page + "'"), 0);
  QImage picture(QString::fromStdString(page + ".png"));
  ASSERT_FALSE(picture.isNull());
  // The first line stands at the top of the page, the footer at its foot, centred.
  const auto dark_rows = [&](int from, int to, int left, int right) {
    int rows = 0;
    for (int y = from; y < to; ++y)
      for (int x = left; x < right; ++x)
        if (qGray(picture.pixel(x, y)) < 128) {
          ++rows;
          break;
        }
    return rows;
  };
  const int h = picture.height();
  const int w = picture.width();
  const int border = 12;  // the unprintable border at 48 dpi
  EXPECT_EQ(dark_rows(0, border, 0, w), 0) << "nothing on the unprintable border";
  EXPECT_GT(dark_rows(border, border + h / 50, 0, w / 4), 0);
  EXPECT_GT(dark_rows(h - border - h / 40, h - border, w / 4, 3 * w / 4), 0);
  EXPECT_EQ(dark_rows(h - border, h, 0, w), 0);
  EXPECT_EQ(dark_rows(h - border - h / 40, h, 0, w / 6), 0);  // nothing at the foot's left: it is centred
}

TEST_F(PrinterTest, AbortBoxShowsTheJobAndItsCancelStopsThePrint) {
  tRef<tMDIAppView> owner(new tMDIAppView());
  tPrinter printer;  // owned by the application view
  const std::string pdf = folder_ / "cancelled.pdf";
  printer.SetOutputFile(pdf.c_str());
  tTextPrinter text(&printer);
  EXPECT_EQ(printer.GetOwner(), owner.Get());
  // Work that runs under the wait cursor prints: the box shows the normal cursor meanwhile.
  owner->BeginWaitCursor(-1);
  owner->BeginWaitCursor(-1);
  ASSERT_TRUE(text.Begin("A long document name that is longer than thirty-one characters"));
  ASSERT_TRUE(text.PrintLine("First line"));
  const HWND box = tPrinter::GetAbortBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(IsWindowEnabled(owner->GetHandle()));
  EXPECT_EQ(owner->GetWaitCount(), 0);
  EXPECT_FALSE(tGUI::Get().IsKeyboardLocked());
  char shown[512] = {};
  GetDlgItemTextA(box, 103, shown, sizeof shown);
  EXPECT_EQ(std::string(shown), printer.GetDeviceName().Str() + std::string(" to ") + pdf);
  GetDlgItemTextA(box, 102, shown, sizeof shown);
  EXPECT_STREQ(shown, "Page 1");
  ASSERT_TRUE(win32_grab_window(box, grab_path("abort_box").c_str()));
  SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(AbortProc(printer.GetDC(), 0));
  for (int line = 0; line < 200 && printer.IsPrinting(); ++line) text.PrintLine("More");
  EXPECT_FALSE(printer.IsPrinting());
  EXPECT_FALSE(printer.IsPageOpen());
  EXPECT_TRUE(IsWindowEnabled(owner->GetHandle()));
  EXPECT_EQ(owner->GetWaitCount(), 2);  // back at the depth it had
  EXPECT_EQ(tPrinter::GetAbortBox(), nullptr);
  EXPECT_FALSE(IsWindow(box));
  owner->EndWaitCursor(true);
  text.End();
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrinterTest, DocumentThatCannotBeWrittenFails) {
  tRef<tMDIAppView> owner(new tMDIAppView());
  tPrinter printer;  // owned by the application view
  printer.SetOutputFile((folder_ / "no such folder/out.pdf").c_str());
  tTextPrinter text(&printer);
  EXPECT_FALSE(text.Begin("Nowhere"));
  EXPECT_FALSE(printer.IsPrinting());
  EXPECT_EQ(tPrinter::GetPrintingPrinter(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner->GetHandle()));
  EXPECT_EQ(tPrinter::GetAbortBox(), nullptr);
}

TEST_F(PrinterTest, PageSetupByScriptWithItsSamplePicture) {
  tPrinter printer;
  struct tCase {
    bool systemSample;
    bool ownPicture;
  };
  for (const tCase& c : std::vector<tCase>{{false, true}, {true, false}}) {
    SCOPED_TRACE(c.systemSample);
    tRect margins = tRect::FromEdges(1000, 1000, 1000, 1000);
    win32_install_script({{"PageSetupDlg", 1, "", {}, {500, 750, 1250, 1500}}});
    ASSERT_TRUE(printer.PageSetupDialog(margins, c.systemSample, false));
    EXPECT_EQ(margins, tRect::FromEdges(500, 750, 1250, 1500));
    EXPECT_TRUE(win32_exchanges()[0].flags & PSD_DISABLEPRINTER);
    const std::string file = grab_path(c.systemSample ? "page_setup_system_sample" : "page_setup_own_sample");
    ASSERT_TRUE(win32_grab_page_setup_sample(file.c_str()));
    QImage sample(QString::fromStdString(file));
    int blue = 0;
    for (int y = 0; y < sample.height(); ++y)
      for (int x = 0; x < sample.width(); ++x) blue += sample.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
    EXPECT_EQ(blue > 20, c.ownPicture);
    win32_remove_script();
  }
  tRect kept = tRect::FromEdges(1, 2, 3, 4);
  win32_install_script({{"PageSetupDlg", 0, ""}});
  EXPECT_FALSE(printer.PageSetupDialog(kept, false, true));
  EXPECT_EQ(kept, tRect::FromEdges(1, 2, 3, 4));
}

TEST_F(PrinterTest, PrintDialogChoosesCopiesAndTheFileToPrintTo) {
  tPrinter printer;
  int32_t copies = 0;
  const std::string file = folder_ / "chosen.pdf";
  win32_install_script({{"PrintDlg", 1, "", {}, {3, static_cast<int32_t>(PD_PRINTTOFILE)}},
                        {"GetSaveFileName", 1, "", {file}}});
  ASSERT_TRUE(printer.PrintDialog(copies, false));
  EXPECT_EQ(copies, 3);
  EXPECT_STREQ(printer.GetOutputFile().Str(), file.c_str());
  EXPECT_TRUE(win32_exchanges()[0].flags & PD_NOSELECTION);
  EXPECT_EQ(win32_exchanges()[1].caption, "Print to file");
  // Without the box the file is forgotten; a cancelled file dialog cancels.
  win32_install_script({{"PrintDlg", 1, "", {}, {1, 0}}});
  ASSERT_TRUE(printer.PrintDialog(copies, true));
  EXPECT_TRUE(printer.GetOutputFile().IsEmpty());
  EXPECT_EQ(copies, 1);
  win32_install_script(
      {{"PrintDlg", 1, "", {}, {1, static_cast<int32_t>(PD_PRINTTOFILE)}}, {"GetSaveFileName", 0, ""}});
  EXPECT_FALSE(printer.PrintDialog(copies, true));
}

// Shapes, a wide dashed line and text drawn through the painter onto a metafile surface.
void draw_picture(HDC dc) {
  tPainter painter(dc);
  tRef<tPen> outline(new tPen(0x800000, PS_SOLID, 1));
  tRef<tBrush> fill(new tBrush(0xC0FFC0, tBrush::kSolid));
  painter.SetPen(outline.Get());
  painter.SetBrush(fill.Get());
  painter.DrawRectangle({10, 10, 120, 60}, true);
  painter.DrawEllipse({150, 10, 100, 60}, true);
  tRef<tPen> dashed(new tPen(0x0000FF, PS_DASH, 4));
  painter.SetPen(dashed.Get());
  painter.DrawLine({10, 100}, {250, 100});
  painter.SetPen(outline.Get());
  tRef<tFont> font(new tFont(FF_SWISS, "Arial", 0, font_height_from_points(12), false, false, false, false));
  painter.SetFont(font.Get());
  painter.DrawText("Entity", {20, 30}, false);
}

TEST_F(PrinterTest, EnhancedAndWindowsMetafilesReadByConverters) {
  const std::string emf = folder_ / "picture.emf";
  const std::string wmf = folder_ / "picture.wmf";
  {
    tMetaFile metafile(nullptr, emf.c_str(), 0, 0, 260, 120, std::string("Dalvo\0Picture\0\0", 16));
    HDC dc = metafile.AcquireDC();
    ASSERT_NE(dc, nullptr);
    draw_picture(dc);
    ASSERT_TRUE(metafile.SaveAsWindowsMetafile(wmf.c_str()));
  }
  ASSERT_TRUE(std::filesystem::exists(emf));
  ASSERT_TRUE(std::filesystem::exists(wmf));
  tMetaFile none(nullptr, "", 0, 0, 10, 10, "");
  none.ReleaseDC();
  EXPECT_FALSE(none.SaveAsWindowsMetafile((folder_ / "none.wmf").c_str()));
  if (Have("emf2svg-conv")) {
    const std::string svg = folder_ / "picture.svg";
    ASSERT_EQ(Run("emf2svg-conv -i '" + emf + "' -o '" + svg + "'"), 0);
    const std::string text = read_file(svg);
    std::ofstream(std::string(GUI_GRAB_FOLDER) + "/metafile_emf.svg") << text;
    EXPECT_NE(text.find("Entity"), std::string::npos) << text.substr(0, 3000);
    EXPECT_NE(text.find("<ellipse"), std::string::npos) << text.substr(0, 2000);
  } else {
    std::cout << "emf2svg-conv is not installed: the EMF file is not read back\n";
  }
  if (Have("wmf2svg")) {
    const std::string svg = folder_ / "picture_wmf.svg";
    ASSERT_EQ(Run("wmf2svg -o '" + svg + "' '" + wmf + "'"), 0);
    // The converter draws the shapes; it leaves text out without a font renderer, so the text
    // record is looked for in the file itself.
    const std::string text = read_file(svg);
    EXPECT_NE(text.find("<rect"), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find("<ellipse"), std::string::npos);
    EXPECT_NE(text.find("stroke-dasharray:38"), std::string::npos);
    EXPECT_NE(read_file(wmf).find("Entity"), std::string::npos);
  } else {
    std::cout << "wmf2svg (libwmf-bin) is not installed: the WMF file is not read back\n";
  }
}

}  // namespace

}  // namespace printer_test
