// Pens, brushes, fonts and bitmaps: the stock objects that stand for common settings, handle
// life, font descriptions and sizes, and the records the diagram and style files store.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "gui/bitmap.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "platform/win32/window.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/temp_folder.h"

namespace drawing_objects_test {

namespace {

class DrawingObjectsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { use_offscreen_platform(); }
  void TearDown() override { set_old_font_layout(false); }

  static std::string Fixture(const char* name) {
    return std::string(DALVO_SOURCE_DIR) + "/tests/gui/fixtures/" + name;
  }
  // A file of the fixture folder opened for reading.
  static bool OpenFixture(tFile& file, const char* name) {
    return file.OpenNamed(Fixture(name).c_str(), tFile::kRead | tFile::kShareRead);
  }
  std::string Written(const char* name) const { return folder_ / name; }

  tTempFolder folder_;
};

struct tStockPenCase {
  COLORREF colour;
  uint32_t style;
  int32_t width;
  int stockIndex;  // -1: the pen makes its own
};

TEST_F(DrawingObjectsTest, PensUseStockObjectsForTheCommonSettings) {
  const std::vector<tStockPenCase> cases = {
      {0xFFFFFF, PS_SOLID, 1, WHITE_PEN},
      {0x000000, PS_SOLID, 1, BLACK_PEN},
      {0x123456, PS_NULL, 1, NULL_PEN},
      {0x000000, PS_SOLID, 0, -1},  // the default pen's shape is not the stock black pen
      {0xFFFFFF, PS_DASH, 1, -1},
      {0x000000, PS_SOLID, 2, -1},
      {0x000000, PS_NULL, 0, -1},
  };
  for (const tStockPenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour << " style " << c.style << " width " << c.width);
    tPen pen(c.colour, c.style, c.width);
    pen.CreateHandle();
    HPEN handle = pen.GetHandle();
    ASSERT_NE(handle, nullptr);
    pen.CreateHandle();  // idempotent
    EXPECT_EQ(pen.GetHandle(), handle);
    EXPECT_EQ(pen.IsStock(), c.stockIndex >= 0);
    if (c.stockIndex >= 0) {
      EXPECT_EQ(handle, GetStockObject(c.stockIndex));
    }
    pen.DeleteHandle();
    EXPECT_EQ(pen.GetHandle(), nullptr);
    // A stock pen survives; an own pen is gone.
    EXPECT_EQ(GetObjectType(handle) == OBJ_PEN, c.stockIndex >= 0);
  }
}

struct tStockBrushCase {
  COLORREF colour;
  uint32_t kind;
  int stockIndex;  // -1: own brush
};

TEST_F(DrawingObjectsTest, BrushesUseStockObjectsForTheCommonSettings) {
  const std::vector<tStockBrushCase> cases = {
      {0x000000, tBrush::kSolid, BLACK_BRUSH}, {0x404040, tBrush::kSolid, DKGRAY_BRUSH},
      {0x808080, tBrush::kSolid, GRAY_BRUSH},  {0xC0C0C0, tBrush::kSolid, LTGRAY_BRUSH},
      {0xFFFFFF, tBrush::kSolid, WHITE_BRUSH}, {0x123456, tBrush::kHollow, NULL_BRUSH},
      {0xC0C0C1, tBrush::kSolid, -1},          {0xC0C0C0, tBrush::kCross, -1},
  };
  for (const tStockBrushCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour << " kind " << c.kind);
    tBrush brush(c.colour, c.kind);
    brush.CreateHandle();
    HBRUSH handle = brush.GetHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(brush.IsStock(), c.stockIndex >= 0);
    if (c.stockIndex >= 0) {
      EXPECT_EQ(handle, GetStockObject(c.stockIndex));
    }
    brush.DeleteHandle();
    EXPECT_EQ(brush.GetHandle(), nullptr);
    EXPECT_EQ(GetObjectType(handle) == OBJ_BRUSH, c.stockIndex >= 0);
  }
}

TEST_F(DrawingObjectsTest, HatchKindsMapToTheirHatchStyles) {
  const int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
  for (uint32_t kind = tBrush::kHorizontal; kind <= tBrush::kDiagonalCross; ++kind) {
    tBrush brush(0x00FF00, kind);
    brush.CreateHandle();
    LOGBRUSH made{};
    ASSERT_NE(GetObjectA(brush.GetHandle(), sizeof made, &made), 0) << kind;
    EXPECT_EQ(made.lbStyle, BS_HATCHED);
    EXPECT_EQ(made.lbColor, 0x00FF00u);
    EXPECT_EQ(static_cast<int>(made.lbHatch), hatches[kind - tBrush::kHorizontal]);
  }
  tBrush unknown(0, 9);
  unknown.CreateHandle();
  EXPECT_EQ(unknown.GetHandle(), nullptr);
}

TEST_F(DrawingObjectsTest, DefaultsAreDistinctProgramObjects) {
  EXPECT_NE(default_background_brush(), default_fill_brush());
  EXPECT_EQ(default_fill_brush()->GetColor(), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(default_background_brush()->GetColor(), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(default_pen()->GetWidth(), 0);
  EXPECT_EQ(default_pen()->GetColor(), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_TRUE(default_font()->IsStock());
  // A holder's release never frees them.
  default_pen()->AddRef();
  default_pen()->Release();
  EXPECT_GE(default_pen()->RefCount(), 1);
}

TEST_F(DrawingObjectsTest, StockFontHasNoDescriptionUntilAskedFor) {
  tFont font(false);
  EXPECT_TRUE(font.IsStock());
  EXPECT_EQ(font.GetHandle(), GetStockObject(SYSTEM_FONT));
  font.SetBold(true);  // no description yet: nothing changes
  font.SetItalic(true);
  EXPECT_FALSE(font.IsBold());
  EXPECT_FALSE(font.IsItalic());
  ASSERT_NE(font.GetLogFont(), nullptr);  // now taken from the handle
  EXPECT_EQ(font.GetLogFont()->lfItalic, 0);
  font.SetItalic(true);
  EXPECT_TRUE(font.IsItalic());
  font.DeleteHandle();  // a stock font keeps its handle
  EXPECT_EQ(font.GetHandle(), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(tFont(true).GetHandle(), GetStockObject(SYSTEM_FIXED_FONT));
}

TEST_F(DrawingObjectsTest, FontDescriptionAndHandle) {
  tFont font(FF_SWISS, "MS Sans Serif", 0, font_height_from_points(8), true, false, true, false);
  const LOGFONTA* description = font.GetLogFont();
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->lfHeight, -11);  // 8 x 96 / 72 = 10.67
  EXPECT_EQ(description->lfWeight, FW_BOLD);
  EXPECT_STREQ(description->lfFaceName, "MS Sans Serif");
  EXPECT_TRUE(font.IsUnderline());
  EXPECT_FALSE(font.IsItalic());
  EXPECT_FALSE(font.IsStock());
  EXPECT_EQ(font.GetHandle(), nullptr);
  font.CreateHandle();
  HFONT handle = font.GetHandle();
  ASSERT_NE(handle, nullptr);
  // A change of the description leaves the handle as it is until it is made again.
  font.SetItalic(true);
  LOGFONTA made{};
  GetObjectA(handle, sizeof made, &made);
  EXPECT_EQ(made.lfItalic, 0);
  font.DeleteHandle();
  EXPECT_EQ(GetObjectType(handle), 0u);
  font.CreateHandle();
  GetObjectA(font.GetHandle(), sizeof made, &made);
  EXPECT_EQ(made.lfItalic, 1);
}

TEST_F(DrawingObjectsTest, FaceNamesAreCutOnCharacterBoundaries) {
  // 30 ASCII letters and a two-byte letter: 32 bytes; the two-byte letter goes whole.
  const std::string name = std::string(30, 'A') + "\xC3\xA9";
  tFont font(0, name.c_str(), 0, -13, false, false, false, false);
  EXPECT_EQ(std::string(font.GetLogFont()->lfFaceName), std::string(30, 'A'));
  const std::string fits = std::string(29, 'B') + "\xC3\xA9";  // 31 bytes: kept
  tFont fitting(0, fits.c_str(), 0, -13, false, false, false, false);
  EXPECT_EQ(std::string(fitting.GetLogFont()->lfFaceName), fits);
}

TEST_F(DrawingObjectsTest, PointSizesAtNinetySixPixelsPerInch) {
  struct tCase {
    int32_t height;
    int32_t points;
  };
  // 13 x 72 / 96 = 9.75 -> 10; 16 -> 12; 11 -> 8.25 -> 8; 14 -> 10.5 -> 11 (half up).
  for (const tCase& c : std::vector<tCase>{{-13, 10}, {13, 10}, {-16, 12}, {-11, 8}, {-14, 11}, {0, 0}}) {
    tFont font(0, "Arial", 0, c.height, false, false, false, false);
    EXPECT_EQ(font.GetPointSize(), c.points) << c.height;
  }
  for (const tCase& c : std::vector<tCase>{{-13, 10}, {-11, 8}, {-12, 9}, {-16, 12}, {0, 0}})
    EXPECT_EQ(font_height_from_points(c.points), c.height) << c.points;
  // Heights and sizes of a damaged record, far outside what a font has, come back held to the
  // 32-bit range (never wrapped round, never undefined).
  for (const tCase& c : std::vector<tCase>{{INT32_MIN, 1610612736}, {INT32_MAX, 1610612736}}) {
    tFont font(0, "Arial", 0, c.height, false, false, false, false);
    EXPECT_EQ(font.GetPointSize(), c.points) << c.height;
  }
  for (const tCase& c : std::vector<tCase>{{-INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MIN}})
    EXPECT_EQ(font_height_from_points(c.points), c.height) << c.points;
}

TEST_F(DrawingObjectsTest, MeasuringGivesAHandleOnlyForTheMeasurement) {
  tFont font(FF_SWISS, "Arial", 0, -13, false, false, false, false);
  const tArea average = font.GetCharSize();
  const tArea widest = font.GetMaxCharSize();
  const tArea text = font.GetTextExtent("WWWW");
  EXPECT_EQ(font.GetHandle(), nullptr);
  EXPECT_GT(average.width, 0);
  EXPECT_GE(widest.width, average.width);
  EXPECT_EQ(average.height, widest.height);
  EXPECT_GE(text.height, 13);
  EXPECT_GT(text.width, 3 * average.width);
  EXPECT_EQ(font.GetTextExtent("").width, 0);
}

// ---- Records ----

TEST_F(DrawingObjectsTest, FontRecordOfAFixtureFile) {
  tFile file;
  ASSERT_TRUE(OpenFixture(file, "font_arial_10pt.rec"));
  tRef<tFont> font(read_font(file));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->RefCount(), 1);  // only our reference
  const LOGFONTA* description = font->GetLogFont();
  EXPECT_EQ(description->lfHeight, -13);  // 10 points
  EXPECT_EQ(description->lfWeight, FW_BOLD);
  EXPECT_EQ(description->lfItalic, 1);
  EXPECT_EQ(description->lfPitchAndFamily, 0x22);
  EXPECT_STREQ(description->lfFaceName, "Arial");
}

TEST_F(DrawingObjectsTest, FontRecordsWriteBackByteForByte) {
  for (const char* name : {"font_arial_10pt.rec"}) {
    SCOPED_TRACE(name);
    tFile in;
    ASSERT_TRUE(OpenFixture(in, name));
    tRef<tFont> font(read_font(in));
    ASSERT_TRUE(font);
    tFile out(Written("out.rec").c_str());
    ASSERT_TRUE(out.Create());
    EXPECT_TRUE(write_font(out, font.Get()));
    out.Close();
    EXPECT_EQ(read_file(Written("out.rec")), read_file(Fixture(name)));
  }
}

TEST_F(DrawingObjectsTest, NegativeHeightsAreKept) {
  tFile file;
  ASSERT_TRUE(OpenFixture(file, "font_height_-16.rec"));
  tRef<tFont> font(read_font(file));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->GetLogFont()->lfHeight, -16);
  EXPECT_EQ(font->GetPointSize(), 12);  // and it is stored as 12 points from now on
}

TEST_F(DrawingObjectsTest, RoundTripOfMinusThirteenThroughTenPoints) {
  tFont font(FF_SWISS, "Arial", 0, -13, false, false, false, false);
  {
    tFile out(Written("font.rec").c_str());
    ASSERT_TRUE(out.Create());
    ASSERT_TRUE(write_font(out, &font));
  }
  const std::string bytes = read_file(Written("font.rec"));
  ASSERT_EQ(bytes.size(), 61u);
  int32_t stored = 0;
  std::memcpy(&stored, bytes.data() + 1, 4);
  EXPECT_EQ(stored, 10);
  EXPECT_EQ(font.GetLogFont()->lfHeight, -13);  // the description keeps its height
  tFile in(Written("font.rec").c_str());
  ASSERT_TRUE(in.Open(tFile::kRead));
  tRef<tFont> back(read_font(in));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetLogFont()->lfHeight, -13);
}

TEST_F(DrawingObjectsTest, OldLayoutRecordsAreFiftyBytes) {
  tFile file;
  ASSERT_TRUE(OpenFixture(file, "font_old_layout.rec"));
  set_old_font_layout(true);
  tRef<tFont> font(read_font(file));
  ASSERT_TRUE(font);
  EXPECT_EQ(file.Seek(0, tFile::kCurrent), 51);
  EXPECT_EQ(font->GetLogFont()->lfHeight, -11);  // 8 points
  EXPECT_EQ(font->GetLogFont()->lfPitchAndFamily, 0x20);
  EXPECT_STREQ(font->GetLogFont()->lfFaceName, "MS Sans Serif");
  // Written in the old layout it is the same 51 bytes; in the current one 61.
  {
    tFile out(Written("old.rec").c_str());
    ASSERT_TRUE(out.Create());
    ASSERT_TRUE(write_font(out, font.Get()));
  }
  EXPECT_EQ(read_file(Written("old.rec")), read_file(Fixture("font_old_layout.rec")));
  set_old_font_layout(false);
  {
    tFile out(Written("new.rec").c_str());
    ASSERT_TRUE(out.Create());
    ASSERT_TRUE(write_font(out, font.Get()));
  }
  EXPECT_EQ(read_file(Written("new.rec")).size(), 61u);
}

TEST_F(DrawingObjectsTest, FaceNameWithoutNulIsCutWithinItsBytes) {
  // The stored name fills all 32 bytes (30 letters and a two-byte letter) with no NUL.
  for (bool oldLayout : {false, true}) {
    SCOPED_TRACE(oldLayout);
    std::string bytes = read_file(Fixture("font_name_without_nul.rec"));
    if (oldLayout) bytes = bytes.substr(0, 1) + std::string(10, '\0') + bytes.substr(21);  // 16-bit numbers
    ASSERT_EQ(bytes.size(), oldLayout ? 51u : 61u);
    write_file(Written("name.rec"), bytes + "following data");
    tFile in(Written("name.rec").c_str());
    ASSERT_TRUE(in.Open(tFile::kRead));
    set_old_font_layout(oldLayout);
    tRef<tFont> font(read_font(in));
    ASSERT_TRUE(font);
    EXPECT_EQ(std::string(font->GetLogFont()->lfFaceName), std::string(30, 'A'));
  }
}

TEST_F(DrawingObjectsTest, ShortAndMissingRecords) {
  // A short font record counts as read, its missing bytes zero.
  {
    tFile file;
    ASSERT_TRUE(OpenFixture(file, "font_truncated.rec"));
    tRef<tFont> font(read_font(file));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetLogFont()->lfHeight, -13);
    EXPECT_EQ(font->GetLogFont()->lfWeight, FW_BOLD);
    EXPECT_EQ(font->GetLogFont()->lfPitchAndFamily, 0);
    EXPECT_STREQ(font->GetLogFont()->lfFaceName, "");
  }
  // A presence byte and nothing more, a short pen, the byte 0 and an empty file give null.
  write_file(Written("presence_only.rec"), std::string(1, '\1'));
  write_file(Written("empty.rec"), "");
  for (const std::string& path : {Written("presence_only.rec"), Fixture("pen_truncated.rec"),
                                  Fixture("absent.rec"), Written("empty.rec")}) {
    SCOPED_TRACE(path);
    tFile pens(path.c_str()), brushes(path.c_str()), fonts(path.c_str());
    ASSERT_TRUE(pens.Open(tFile::kRead | tFile::kShareRead));
    ASSERT_TRUE(brushes.Open(tFile::kRead | tFile::kShareRead));
    ASSERT_TRUE(fonts.Open(tFile::kRead | tFile::kShareRead));
    EXPECT_EQ(read_pen(pens), nullptr);
    if (path.find("pen_truncated") == std::string::npos) {  // 6 bytes are a whole brush record
      EXPECT_EQ(read_brush(brushes), nullptr);
      EXPECT_EQ(read_font(fonts), nullptr);
    }
  }
}

TEST_F(DrawingObjectsTest, NullObjectsAreOneByte) {
  {
    tFile out(Written("null.rec").c_str());
    ASSERT_TRUE(out.Create());
    write_pen(out, nullptr);
    write_brush(out, nullptr);
    EXPECT_TRUE(write_font(out, nullptr));
  }
  EXPECT_EQ(read_file(Written("null.rec")), std::string(3, '\0'));
  tFile in(Written("null.rec").c_str());
  ASSERT_TRUE(in.Open(tFile::kRead));
  EXPECT_EQ(read_pen(in), nullptr);
  EXPECT_EQ(read_brush(in), nullptr);
  EXPECT_EQ(read_font(in), nullptr);
  EXPECT_EQ(in.Seek(0, tFile::kCurrent), 3);
}

TEST_F(DrawingObjectsTest, PenAndBrushRecordsOfFixtureFiles) {
  tFile penFile;
  ASSERT_TRUE(OpenFixture(penFile, "pen_dash_3.rec"));
  tRef<tPen> pen(read_pen(penFile));
  ASSERT_TRUE(pen);
  EXPECT_EQ(pen->GetStyle(), PS_DASH);
  EXPECT_EQ(pen->GetWidth(), 3);
  EXPECT_EQ(pen->GetColor(), 0x0000FFu);
  tFile brushFile;
  ASSERT_TRUE(OpenFixture(brushFile, "brush_cross.rec"));
  tRef<tBrush> brush(read_brush(brushFile));
  ASSERT_TRUE(brush);
  EXPECT_EQ(brush->GetKind(), tBrush::kCross);
  EXPECT_EQ(brush->GetColor(), 0x00FF00u);
  {
    tFile out(Written("both.rec").c_str());
    ASSERT_TRUE(out.Create());
    write_pen(out, pen.Get());
    write_brush(out, brush.Get());
  }
  EXPECT_EQ(read_file(Written("both.rec")),
            read_file(Fixture("pen_dash_3.rec")) + read_file(Fixture("brush_cross.rec")));
}

TEST_F(DrawingObjectsTest, StoredPatternBrushFillsAsTheDefaultFillBrush) {
  tFile file;
  ASSERT_TRUE(OpenFixture(file, "brush_pattern.rec"));
  tRef<tBrush> brush(read_brush(file));
  ASSERT_TRUE(brush);
  EXPECT_EQ(brush->GetKind(), tBrush::kPattern);
  EXPECT_EQ(brush->GetPattern(), nullptr);
  brush->CreateHandle();
  LOGBRUSH made{};
  ASSERT_NE(GetObjectA(brush->GetHandle(), sizeof made, &made), 0);
  EXPECT_EQ(made.lbStyle, BS_SOLID);
  EXPECT_EQ(made.lbColor, GetSysColor(COLOR_WINDOW));
}

TEST_F(DrawingObjectsTest, BitmapNotFoundHasNoHandleAndNoArea) {
  tBitMap bitmap(tResID("NO_SUCH_BITMAP"));
  EXPECT_EQ(bitmap.GetHandle(), nullptr);
  EXPECT_EQ(bitmap.GetArea(), tRect{});
  EXPECT_STREQ(bitmap.GetName().Str(), "NO_SUCH_BITMAP");
  EXPECT_STREQ(tBitMap(tResID(4711u)).GetName().Str(), "#4711");
  EXPECT_EQ(bitmap.AcquireDC(), nullptr);
  // A pattern brush of a missing bitmap still fills.
  tBrush brush(tResID("NO_SUCH_BITMAP"));
  ASSERT_NE(brush.GetPattern(), nullptr);
  brush.CreateHandle();
  EXPECT_NE(brush.GetHandle(), nullptr);
}

}  // namespace

}  // namespace drawing_objects_test
