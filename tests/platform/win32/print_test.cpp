// Printing to PDF: pages reach the file (counted and rendered back with poppler's tools), the
// printer's page metrics, the abort procedure between pages, and jobs that fail or are dropped.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/full_disk.h"

namespace print_test {

namespace {

// Standard output of a poppler tool, or nothing when the tool is missing or fails.
std::optional<std::string> run_tool(const char* tool, const QStringList& arguments) {
  const QString program = QStandardPaths::findExecutable(tool);
  if (program.isEmpty()) return std::nullopt;
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return std::nullopt;
  return process.readAllStandardOutput().toStdString();
}

bool have_tool(const char* tool) {
  return !QStandardPaths::findExecutable(tool).isEmpty();
}

int abort_calls = 0;
BOOL counting_abort_proc(HDC, int) {
  ++abort_calls;
  return TRUE;
}
BOOL cancelling_abort_proc(HDC, int) {
  ++abort_calls;
  return FALSE;
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("win32_print_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    dc_ = CreateDCA(nullptr, "PDF", nullptr, nullptr);
    ASSERT_NE(dc_, nullptr);
    abort_calls = 0;
  }
  void TearDown() override {
    DeleteDC(dc_);
    std::filesystem::remove_all(folder_);
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  int Start(const std::string& path) {
    DOCINFOA info{sizeof(DOCINFOA), "Diagram", path.c_str(), nullptr, 0};
    return StartDocA(dc_, &info);
  }

  std::filesystem::path folder_;
  HDC dc_ = nullptr;
};

TEST_F(PrintTest, TwoPagesReachThePdfWithTheirDrawing) {
  const std::string file = Path("two.pdf");
  ASSERT_GT(Start(file), 0);
  ASSERT_EQ(SetAbortProc(dc_, counting_abort_proc), 1);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  HDC memory = CreateCompatibleDC(dc_);
  HBITMAP bitmap = CreateCompatibleBitmap(dc_, 40, 40);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  RECT all{0, 0, 40, 40};
  FillRect(memory, &all, green);
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(StartPage(dc_), 0);
    RECT box{100, 100, 300, 200};
    FillRect(dc_, &box, red);
    TextOutA(dc_, 100, 300, page == 0 ? "First page" : "Second page", page == 0 ? 10 : 11);
    BitBlt(dc_, 400, 100, 40, 40, memory, 0, 0, SRCCOPY);
    ASSERT_GT(EndPage(dc_), 0);
  }
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  DeleteObject(red);
  DeleteObject(green);
  EXPECT_EQ(abort_calls, 2);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the file appears only when the document ends";
  ASSERT_GT(EndDoc(dc_), 0);
  ASSERT_TRUE(std::filesystem::exists(file));

  if (!have_tool("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed (Debian package poppler-utils)";
  const auto info = run_tool("pdfinfo", {QString::fromStdString(file)});
  ASSERT_TRUE(info.has_value());
  EXPECT_NE(info->find("Pages:           2"), std::string::npos) << *info;
  EXPECT_NE(info->find("Page size:       595"), std::string::npos) << *info;  // A4

  // The texts are text in the document, not pictures of it.
  const auto text = run_tool("pdftotext", {QString::fromStdString(file), "-"});
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("First page"), std::string::npos) << *text;
  EXPECT_NE(text->find("Second page"), std::string::npos) << *text;

  // The second page rendered at 48 dots per inch: half our 96 device units, which count from
  // the printable area's corner, 24 units in from the paper's.
  ASSERT_TRUE(run_tool("pdftoppm", {"-r", "48", "-png", "-f", "2", "-l", "2", "-singlefile",
                                    QString::fromStdString(file), QString::fromStdString(Path("page"))}));
  const QImage page(QString::fromStdString(Path("page.png")));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.width(), 397);
  const QColor inside = page.pixelColor(112, 87);  // the fill from (124, 124) to (324, 224)
  EXPECT_GT(inside.red(), 200);
  EXPECT_LT(inside.green(), 60);
  const auto near_white = [](const QColor& color) {
    return color.red() > 245 && color.green() > 245 && color.blue() > 245;
  };
  EXPECT_TRUE(near_white(page.pixelColor(40, 40)));
  EXPECT_TRUE(near_white(page.pixelColor(58, 87))) << "nothing left of the printable area's offset";
  EXPECT_TRUE(near_white(page.pixelColor(166, 87))) << "the fill stops at its right edge";
  const QColor blitted = page.pixelColor(222, 72);  // the bitmap at (424, 124)
  EXPECT_LT(blitted.red(), 60);
  EXPECT_GT(blitted.green(), 120);
  bool inked = false;  // the text, its top-left corner at (62, 162)
  for (int y = 162; y < 172; ++y)
    for (int x = 62; x < 112; ++x) inked = inked || page.pixelColor(x, y).lightness() < 128;
  EXPECT_TRUE(inked) << "the text";
}

// A device mode asking for a paper and orientation.
DEVMODEA page_mode(SHORT paper, SHORT orientation) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
  mode.dmPaperSize = paper;
  mode.dmOrientation = orientation;
  return mode;
}

TEST_F(PrintTest, PageMetricsFollowThePaperAndOrientation) {
  struct tCase {
    const char* what;
    bool withMode;
    SHORT paper, orientation;
    int paperWidth, paperHeight;  // device units (96 per inch)
    const char* pageSize;         // as pdfinfo gives it, in points
  };
  const tCase cases[] = {
      {"no device mode: A4 portrait", false, 0, 0, 794, 1123, "595 x 842 pts (A4)"},
      {"A4 portrait", true, DMPAPER_A4, DMORIENT_PORTRAIT, 794, 1123, "595 x 842 pts (A4)"},
      {"A4 landscape", true, DMPAPER_A4, DMORIENT_LANDSCAPE, 1123, 794, "842 x 595 pts (A4)"},
      {"Letter portrait", true, DMPAPER_LETTER, DMORIENT_PORTRAIT, 816, 1056, "612 x 792 pts (letter)"},
      {"Letter landscape", true, DMPAPER_LETTER, DMORIENT_LANDSCAPE, 1056, 816, "792 x 612 pts (letter)"},
  };
  const bool pdfinfo = have_tool("pdfinfo");
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DEVMODEA mode = page_mode(c.paper, c.orientation);
    HDC dc = CreateDCA(nullptr, "PDF", nullptr, c.withMode ? &mode : nullptr);
    ASSERT_NE(dc, nullptr);
    const struct {
      int index;
      int expected;
    } caps[] = {
        {TECHNOLOGY, DT_RASPRINTER},
        {LOGPIXELSX, 96},
        {LOGPIXELSY, 96},
        {PHYSICALWIDTH, c.paperWidth},
        {PHYSICALHEIGHT, c.paperHeight},
        {PHYSICALOFFSETX, 24},
        {PHYSICALOFFSETY, 24},
        {HORZRES, c.paperWidth - 48},
        {VERTRES, c.paperHeight - 48},
        {HORZSIZE, static_cast<int>(std::lround((c.paperWidth - 48) * 25.4 / 96))},
        {VERTSIZE, static_cast<int>(std::lround((c.paperHeight - 48) * 25.4 / 96))},
    };
    for (const auto& cap : caps)
      EXPECT_EQ(GetDeviceCaps(dc, cap.index), cap.expected) << "index " << cap.index;

    const std::string file = Path("paper.pdf");
    DOCINFOA info{sizeof(DOCINFOA), "Paper", file.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    // A frame round the whole printable area is on the paper, every edge of it.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    if (!pdfinfo) continue;
    const auto report = run_tool("pdfinfo", {QString::fromStdString(file)});
    ASSERT_TRUE(report.has_value());
    EXPECT_NE(report->find(std::string("Page size:       ") + c.pageSize), std::string::npos) << *report;
    ASSERT_TRUE(run_tool("pdftoppm", {"-r", "96", "-png", "-singlefile", QString::fromStdString(file),
                                      QString::fromStdString(Path("paper"))}));
    const QImage page(QString::fromStdString(Path("paper.png")));
    ASSERT_EQ(page.size(), QSize(c.paperWidth, c.paperHeight));
    const auto dark = [&page](int x, int y) { return page.pixelColor(x, y).lightness() < 160; };
    const int middleX = c.paperWidth / 2;
    const int middleY = c.paperHeight / 2;
    EXPECT_TRUE(dark(24, middleY) && dark(c.paperWidth - 25, middleY)) << "left and right edges";
    EXPECT_TRUE(dark(middleX, 24) && dark(middleX, c.paperHeight - 25)) << "top and bottom edges";
    EXPECT_FALSE(dark(12, middleY) || dark(middleX, 12)) << "nothing on the unprintable border";
  }
  if (!pdfinfo) GTEST_SKIP() << "pdfinfo is not installed (Debian package poppler-utils)";
}

TEST_F(PrintTest, DrawingKeepsToTheClipAndTheDocumentsFolderIsMadeWhenMissing) {
  // A home whose documents folder does not exist yet: the print goes there, made for it.
  const std::filesystem::path home = folder_ / "home";
  std::filesystem::create_directories(home);
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  DOCINFOA info{sizeof(DOCINFOA), "Clipped", nullptr, nullptr, 0};
  const int job = StartDocA(dc_, &info);
  setenv("HOME", savedHome.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  ASSERT_GT(job, 0) << "a missing documents folder is made, not a failure";
  ASSERT_GT(StartPage(dc_), 0);
  HRGN clip = CreateRectRgn(100, 100, 200, 200);
  SelectClipRgn(dc_, clip);
  DeleteObject(clip);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT wide{0, 0, 400, 400};
  FillRect(dc_, &wide, red);
  HGDIOBJ oldBrush = SelectObject(dc_, red);
  Ellipse(dc_, 0, 0, 400, 400);
  SelectObject(dc_, oldBrush);
  SelectClipRgn(dc_, nullptr);
  DeleteObject(red);
  ASSERT_GT(EndDoc(dc_), 0);
  const std::filesystem::path written = home / "Documents" / "Clipped.pdf";
  ASSERT_TRUE(std::filesystem::exists(written)) << written;
  if (!have_tool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
  ASSERT_TRUE(
      run_tool("pdftoppm", {"-r", "96", "-png", "-singlefile", QString::fromStdString(written.string()),
                            QString::fromStdString(Path("clipped"))}));
  const QImage page(QString::fromStdString(Path("clipped.png")));
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.pixelColor(24 + 150, 24 + 150).red(), 200);
  EXPECT_LT(page.pixelColor(24 + 150, 24 + 150).green(), 60);
  for (const QPoint outside :
       {QPoint(24 + 50, 24 + 50), QPoint(24 + 250, 24 + 150), QPoint(24 + 150, 24 + 250)})
    EXPECT_GT(page.pixelColor(outside).green(), 240)
        << "outside the clip at " << outside.x() << "," << outside.y();
}

// A documents folder that cannot be made (a plain file holds its name) sends the print to the
// home folder; a name with a path in it stays a plain file name there.
TEST_F(PrintTest, ADocumentsFolderThatCannotBeMadeFallsBackOnTheHomeFolder) {
  const std::filesystem::path home = folder_ / "home";
  std::filesystem::create_directories(home);
  std::ofstream(home / "Documents") << "not a folder";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  DOCINFOA info{sizeof(DOCINFOA), "Orders/Lines", nullptr, nullptr, 0};
  const int job = StartDocA(dc_, &info);
  setenv("HOME", savedHome.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  ASSERT_GT(job, 0) << "the home folder takes the print";
  ASSERT_GT(StartPage(dc_), 0);
  Rectangle(dc_, 10, 10, 200, 100);
  ASSERT_GT(EndDoc(dc_), 0);
  EXPECT_TRUE(std::filesystem::exists(home / "Orders_Lines.pdf"));
  EXPECT_TRUE(std::filesystem::is_regular_file(home / "Documents")) << "the file in the way is kept";
  EXPECT_EQ(win32_printer_failed_file(dc_), "");
}

TEST_F(PrintTest, AFailedDocumentNamesItsFile) {
  EXPECT_EQ(win32_printer_failed_file(dc_), "");
  const std::string unwritable = Path("missing/folder/x.pdf");
  EXPECT_EQ(Start(unwritable), SP_ERROR);
  EXPECT_EQ(win32_printer_failed_file(dc_), unwritable);
  EXPECT_EQ(CreateDCA(nullptr, "no such printer here", nullptr, nullptr), nullptr)
      << "a printer the machine does not have gives no context";
}

TEST_F(PrintTest, DroppedOrCancelledJobsLeaveNoFile) {
  const std::string dropped = Path("dropped.pdf");
  ASSERT_GT(Start(dropped), 0);
  ASSERT_GT(StartPage(dc_), 0);
  ASSERT_GT(EndPage(dc_), 0);
  EXPECT_GT(AbortDoc(dc_), 0);
  EXPECT_FALSE(std::filesystem::exists(dropped));
  EXPECT_EQ(EndDoc(dc_), SP_ERROR) << "no job runs after AbortDoc";

  const std::string cancelled = Path("cancelled.pdf");
  ASSERT_GT(Start(cancelled), 0);
  SetAbortProc(dc_, cancelling_abort_proc);
  ASSERT_GT(StartPage(dc_), 0);
  EXPECT_EQ(EndPage(dc_), SP_APPABORT);
  EXPECT_EQ(abort_calls, 1);
  EXPECT_EQ(StartPage(dc_), SP_ERROR);
  EXPECT_EQ(EndDoc(dc_), SP_ERROR);
  EXPECT_FALSE(std::filesystem::exists(cancelled));
}

TEST_F(PrintTest, CallsOutOfOrderFail) {
  EXPECT_EQ(StartPage(dc_), SP_ERROR) << "no document";
  EXPECT_EQ(EndPage(dc_), SP_ERROR);
  EXPECT_EQ(EndDoc(dc_), SP_ERROR);
  EXPECT_EQ(AbortDoc(dc_), SP_ERROR);
  EXPECT_EQ(Start(Path("missing/folder/x.pdf")), SP_ERROR) << "unwritable output";

  ASSERT_GT(Start(Path("once.pdf")), 0);
  EXPECT_EQ(Start(Path("twice.pdf")), SP_ERROR) << "one document at a time";
  EXPECT_EQ(EndPage(dc_), SP_ERROR) << "no page open";

  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(StartPage(memory), SP_ERROR) << "not a printer";
  DeleteDC(memory);
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST_F(PrintTest, AFullDiskFailsTheDocumentAndKeepsWhatStoodUnderTheName) {
  struct tCase {
    const char* what;
    const char* earlier;  // what stands under the name before the print; null: nothing
    bool fill;            // the disk is full when the document ends
    int pages;            // a blank page is small enough to stay in a write buffer to the end
  };
  const char* const earlier = "%PDF-1.4 the earlier print";
  const tCase cases[] = {
      {"a small document under a new name", nullptr, true, 1},
      {"a small document over an earlier print", earlier, true, 1},
      {"a larger document under a new name", nullptr, true, 3},
      {"a larger document over an earlier print", earlier, true, 3},
      {"an earlier print with room left", earlier, false, 3},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    const tFullDisk disk(Path("disk"), 256 * 1024);
    if (!disk.Mounted()) {
      GTEST_SKIP() << disk.Why();
    }
    const std::string file = disk.Path("diagram.pdf");
    if (c.earlier != nullptr) std::ofstream(file, std::ios::binary) << c.earlier;
    if (c.fill) {
      ASSERT_TRUE(disk.Fill());
    }
    ASSERT_GT(Start(file), 0);
    for (int page = 1; page <= c.pages; ++page) {
      ASSERT_GT(StartPage(dc_), 0);
      if (c.pages > 1) TextOutA(dc_, 100, 100, "A page that does not fit", 24);
      ASSERT_GT(EndPage(dc_), 0);
    }
    if (!c.fill) {
      ASSERT_GT(EndDoc(dc_), 0);
      EXPECT_EQ(contents(file).rfind("%PDF-", 0), 0u);
      EXPECT_NE(contents(file), earlier);
      continue;
    }
    EXPECT_EQ(EndDoc(dc_), SP_ERROR) << "a document that could not be written is no success";
    if (c.earlier == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(file)) << "no part of a PDF stands under the name";
      EXPECT_EQ(names_in(Path("disk")), std::vector<std::string>{".filler"});
    } else {
      EXPECT_EQ(contents(file), c.earlier);
      EXPECT_EQ(names_in(Path("disk")), (std::vector<std::string>{".filler", "diagram.pdf"}));
    }
    EXPECT_EQ(EndDoc(dc_), SP_ERROR) << "the failed job is over";
  }
}

TEST_F(PrintTest, APrintThroughASymbolicLinkReplacesTheFileItNames) {
  std::filesystem::create_directories(Path("prints"));
  const std::string target = Path("prints/diagram.pdf");
  std::ofstream(target, std::ios::binary) << "%PDF-1.4 the earlier print";
  const std::string link = Path("latest.pdf");
  std::filesystem::create_symlink("prints/diagram.pdf", link);
  ASSERT_GT(Start(link), 0);
  ASSERT_GT(StartPage(dc_), 0);
  ASSERT_GT(EndDoc(dc_), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), "prints/diagram.pdf");
  EXPECT_EQ(contents(target).rfind("%PDF-", 0), 0u);
  EXPECT_NE(contents(target), "%PDF-1.4 the earlier print");
}

TEST_F(PrintTest, EndDocFinishesAnOpenPage) {
  const std::string file = Path("open.pdf");
  ASSERT_GT(Start(file), 0);
  ASSERT_GT(StartPage(dc_), 0);
  ASSERT_GT(EndDoc(dc_), 0);
  if (!have_tool("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed (Debian package poppler-utils)";
  const auto info = run_tool("pdfinfo", {QString::fromStdString(file)});
  ASSERT_TRUE(info.has_value());
  EXPECT_NE(info->find("Pages:           1"), std::string::npos) << *info;
}

}  // namespace

}  // namespace print_test
