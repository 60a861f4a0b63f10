// Printing a drawing on a test printer: page order in both orientations, tiles that overlap by a
// tenth, margins, failures that abort the job, and layouts that leave no room for a page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/cad_base.h"
#include "graphics/rectangle.h"
#include "gui/brush.h"
#include "gui/painter.h"
#include "gui/printer.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/gui/painter_surface.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace print_test {

namespace {

// A document that records the clip of every page it is asked to paint.
class tPageRecorder : public tCadBase {
 public:
  tPageRecorder() : tCadBase({0, 0, 8000, 8000}) {}
  void PaintRect(tCadView* view, tPainter& painter, const tRect& clip) override {
    clips.push_back(clip);
    printingSeen = printingSeen && IsPrinting() && view == nullptr;
    root_.DrawChildrenClipped(painter, clip);
  }
  std::vector<tRect> clips;
  bool printingSeen = true;
};

// A printer of a page size, insets and orientation the test sets, drawing on a memory bitmap,
// whose EndPage fails on a chosen page.
class tTestPrinter : public tPrinter {
 public:
  tTestPrinter(int32_t width, int32_t height) : surface_(width, height), width_(width), height_(height) {}
  tRect GetArea() override { return {0, 0, width_, height_}; }
  HDC AcquireDC() override { return surface_.dc(); }
  void ReleaseDC() override {}
  void GetMarginArea(const tRect&, tRect& out) override { out = insets; }
  bool IsLandscape() override { return landscape; }
  bool StartPage() override {
    ++started;
    return true;
  }
  bool EndPage() override {
    ++ended;
    return ended != failingPage;
  }
  bool AbortDocument() override {
    ++aborted;
    return true;
  }

  tRect insets = tRect::FromEdges(0, 0, 0, 0);  // none, packed as the printer packs insets
  bool landscape = false;
  int failingPage = 0;
  int started = 0;
  int ended = 0;
  int aborted = 0;

 private:
  tSurface surface_;
  int32_t width_;
  int32_t height_;
};

class PrintTest : public GraphicsTest {};

TEST_F(PrintTest, PageOrderInBothOrientations) {
  struct tCase {
    const char* what;
    bool landscape;
    bool tile;
    tRect area;
    std::vector<tRect> clips;
  };
  // Pages of 100 x 100 diagram units at scale 1/1.
  const std::vector<tCase> cases = {
      {"one page, no overlap even when tiled", false, true, {10, 20, 80, 90}, {{10, 20, 80, 90}}},
      {"portrait runs down, then across",
       false,
       false,
       {0, 0, 200, 150},
       {{0, 0, 100, 100}, {0, 100, 100, 50}, {100, 0, 100, 100}, {100, 100, 100, 50}}},
      {"landscape runs across, then down",
       true,
       false,
       {0, 0, 200, 150},
       {{0, 0, 100, 100}, {100, 0, 100, 100}, {0, 100, 100, 50}, {100, 100, 100, 50}}},
      {"tiles 2.5 pages wide overlap by a tenth",
       false,
       true,
       {0, 0, 250, 100},
       {{0, 0, 100, 100}, {90, 0, 100, 100}, {180, 0, 70, 100}}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tTestPrinter printer(100, 100);
    printer.landscape = c.landscape;
    tRef<tPageRecorder> diagram(new tPageRecorder);
    EXPECT_TRUE(diagram->Print(&printer, c.area, 1, 1, 1, 1, c.tile, {}));
    EXPECT_EQ(diagram->clips, c.clips);
    EXPECT_TRUE(diagram->printingSeen);
    EXPECT_FALSE(diagram->IsPrinting());
    EXPECT_EQ(printer.started, static_cast<int>(c.clips.size()));
    EXPECT_EQ(printer.aborted, 0);
  }
}

TEST_F(PrintTest, MarginsAndScaleShrinkThePage) {
  tTestPrinter printer(200, 200);
  printer.insets = tRect::FromEdges(20, 30, 20, 10);  // left 20, top 30, right 20, bottom 10
  tRef<tPageRecorder> diagram(new tPageRecorder);
  // Usable 160 x 160 pixels at 2 pixels per unit: pages of 80 x 80 units, not overlapping.
  EXPECT_TRUE(diagram->Print(&printer, {0, 0, 100, 50}, 2, 1, 2, 1, false, {}));
  EXPECT_EQ(diagram->clips, (std::vector<tRect>{{0, 0, 80, 50}, {80, 0, 20, 50}}));
  // Tiled pages take no margins: 100 x 100 units fit on one page.
  tRef<tPageRecorder> tiled(new tPageRecorder);
  EXPECT_TRUE(tiled->Print(&printer, {0, 0, 100, 50}, 2, 1, 2, 1, true, {}));
  EXPECT_EQ(tiled->clips.size(), 1u);
}

TEST_F(PrintTest, FailuresAndLayoutsWithoutRoom) {
  {
    SCOPED_TRACE("a failed end of page two aborts the job");
    tTestPrinter printer(100, 100);
    printer.failingPage = 2;
    tRef<tPageRecorder> diagram(new tPageRecorder);
    EXPECT_FALSE(diagram->Print(&printer, {0, 0, 300, 100}, 1, 1, 1, 1, false, {}));
    EXPECT_EQ(printer.started, 2);
    EXPECT_EQ(printer.aborted, 1);
    EXPECT_FALSE(diagram->IsPrinting());
  }
  struct tCase {
    const char* what;
    tRect insets;
    int32_t numerator;
    int32_t denominator;
  };
  for (const tCase& c :
       std::vector<tCase>{{"margins eat the page", tRect::FromEdges(60, 0, 60, 0), 1, 1},
                          {"a page of less than one unit", tRect::FromEdges(0, 0, 0, 0), 1000, 1},
                          {"a zero scale", tRect::FromEdges(0, 0, 0, 0), 0, 1}}) {
    SCOPED_TRACE(c.what);
    tTestPrinter printer(100, 100);
    printer.insets = c.insets;
    tRef<tPageRecorder> diagram(new tPageRecorder);
    EXPECT_FALSE(diagram->Print(&printer, {0, 0, 300, 100}, c.numerator, c.denominator, c.numerator,
                                c.denominator, false, {}));
    EXPECT_EQ(printer.started, 0);
    EXPECT_TRUE(diagram->clips.empty());
  }
}

// A diagram printed through the real printer onto a disk with no room left: the print fails and
// the name holds what it held before.
class RealPrinterTest : public GraphicsWindowTest {};

TEST_F(RealPrinterTest, ADocumentThatCannotBeWrittenIsAFailedPrint) {
  tTempFolder folder;
  const tFullDisk disk(folder / "disk", 256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const std::string pdf = disk.Path("diagram.pdf");
  write_file(pdf, "%PDF-1.4 the earlier print");
  ASSERT_TRUE(disk.Fill());
  tPrinter printer;
  printer.SetOutputFile(pdf.c_str());
  tRef<tPageRecorder> diagram(new tPageRecorder);
  EXPECT_FALSE(diagram->Print(&printer, {0, 0, 100, 100}, 1, 1, 1, 1, false, {}));
  EXPECT_EQ(diagram->clips.size(), 1u) << "the page was drawn; the file could not be written";
  EXPECT_FALSE(printer.DocumentFinished());
  EXPECT_FALSE(printer.IsPrinting());
  EXPECT_EQ(read_file(pdf), "%PDF-1.4 the earlier print");
}

}  // namespace

}  // namespace print_test
