// The diagram style file: a table written and read back by value, the older versions, files that
// must not be used, the white selection-mark pen, the slots the older layout left out, and the
// defaults, colour schemes and keys the frame holds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "graphics/default_styles.h"
#include "graphics/resource_manager.h"
#include "graphics/style_entries.h"
#include "graphics/vert_colors.h"
#include "gui/bitmap.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "tests/app/shell_test_support.h"

namespace style_file_test {

namespace {

// One slot as text: kind and every stored field.
std::string describe(tClassX* style) {
  std::ostringstream text;
  if (auto* pen = dynamic_cast<tPen*>(style)) {
    text << "pen " << pen->GetStyle() << " " << pen->GetWidth() << " " << pen->GetColor();
  } else if (auto* brush = dynamic_cast<tBrush*>(style)) {
    text << "brush " << brush->GetKind() << " " << brush->GetColor();
  } else if (auto* font = dynamic_cast<tFont*>(style)) {
    const LOGFONTA* d = font->GetLogFont();
    text << "font " << d->lfFaceName << " " << d->lfHeight << " " << d->lfWeight << " "
         << static_cast<int>(d->lfItalic) << static_cast<int>(d->lfUnderline)
         << static_cast<int>(d->lfStrikeOut);
  } else {
    text << (style == nullptr ? "empty" : "other");
  }
  return text.str();
}

std::vector<std::string> describe_all(const tResourceManager& styles) {
  std::vector<std::string> all;
  for (int32_t index = 0; index < styles.Count(); ++index) all.push_back(describe(styles.GetResource(index)));
  return all;
}

class StyleFileTest : public ShellTest {
 protected:
  // A style file of the header and version given, with the entries of the table (the fixed 71,
  // fonts in the old layout when asked), cut to keep bytes when keep is not negative.
  void WriteStyleFile(const char* header, const char* version, const tResourceManager& styles, bool oldFonts,
                      int64_t keep = -1) {
    {
      tFile file{tStr(Path("dalvo_n.ers").c_str())};
      ASSERT_TRUE(file.Create());
      file.WriteString(header);
      file.WriteString(version);
      set_old_font_layout(oldFonts);
      write_style_entries(file, styles, false);
      set_old_font_layout(false);
      file.Close();
    }
    // A negative keep other than -1 cuts that many bytes off the end.
    if (keep < -1) keep += static_cast<int64_t>(std::filesystem::file_size(Path("dalvo_n.ers"))) + 1;
    if (keep >= 0) {
      ASSERT_EQ(truncate(Path("dalvo_n.ers").c_str(), keep), 0);
    }
  }
  // A table of the defaults with the changes a user could make to every kind of slot.
  static void ChangeStyles(tResourceManager& styles) {
    styles.SetResource(0, new tPen(RGB(1, 2, 3), PS_DASH, 2), false, false);
    styles.SetResource(8, new tBrush(RGB(4, 5, 6), tBrush::kCross), false, false);
    styles.SetResource(14, new tFont(0, "Tahoma", 0, -13, true, true, false, false), false, false);
    styles.SetResource(25, new tPen(RGB(7, 8, 9), PS_SOLID, 0), false, false);
    styles.SetResource(27, new tPen(RGB(10, 11, 12), PS_DOT, 0), false, false);
    styles.SetResource(46, new tPen(RGB(13, 14, 15), PS_SOLID, 0), false, false);
    styles.SetResource(52, new tFont(0, "Courier New", 0, -16, false, true, false, false), false, false);
    styles.SetResource(62, new tBrush(RGB(16, 17, 18), tBrush::kSolid), false, false);
    styles.SetResource(58, new tBrush(RGB(19, 20, 21), tBrush::kSolid), false, false);
    styles.SetResource(83, new tFont(0, "Arial", 0, -21, false, false, true, false), false, false);
  }
};

TEST_F(StyleFileTest, TheTableComesBackByValueWithEverySlot) {
  tDalvoView& view = Open();
  ChangeStyles(*view.GetStyles());
  const std::vector<std::string> saved = describe_all(*view.GetStyles());
  ASSERT_TRUE(view.SaveDiagramStyles());
  EXPECT_FALSE(std::ifstream(Path("dalvo_n.ers.new")).good()) << "no staged copy is left";

  view.InitDefaultStyles(view.GetStyles());
  ASSERT_NE(describe_all(*view.GetStyles()), saved);
  ASSERT_TRUE(view.LoadDiagramStyles());
  std::vector<std::string> loaded = describe_all(*view.GetStyles());
  EXPECT_EQ(loaded[30], describe(tRef<tPen>(new tPen(RGB(255, 255, 255), PS_SOLID, 0)).Get()));
  loaded[30] = saved[30];
  EXPECT_EQ(loaded, saved);
  // The editors' slots the older layout left out, and 58 still a brush.
  for (int32_t index : {25, 27, 46, 52, 62, 58})
    EXPECT_EQ(loaded[static_cast<size_t>(index)], saved[index]) << index;

  // A new frame reads it at start.
  Open();
  EXPECT_EQ(describe(frame->GetStyles()->GetResource(52)), saved[52]);
}

TEST_F(StyleFileTest, OlderVersionsAreReadAndTheirFontsWidened) {
  tDalvoView& view = Open();
  tRef<tResourceManager> styles(new tResourceManager(kStyleCount));
  tDefaultStyles defaults;
  ASSERT_TRUE(defaults.Load(std::string(test_tables_folder()) + "/" + kDefaultStylesFile));
  defaults.FillStyles(*styles);
  ChangeStyles(*styles);
  styles->SetResource(30, new tPen(RGB(0, 0, 0), PS_DOT, 3), false, false);

  WriteStyleFile("Dalvo ERD Resources", "1.32", *styles, false);
  view.InitDefaultStyles(view.GetStyles());
  ASSERT_TRUE(view.LoadDiagramStyles());
  const std::vector<std::string> current = describe_all(*view.GetStyles());

  WriteStyleFile("Dalvo ERD Resources", "1.01", *styles, true);
  view.InitDefaultStyles(view.GetStyles());
  ASSERT_TRUE(view.LoadDiagramStyles());
  EXPECT_EQ(describe_all(*view.GetStyles()), current);
  EXPECT_FALSE(old_font_layout());

  // Stored as 10 points, read as the 96-dpi height; the selection pen is white whatever was stored.
  EXPECT_EQ(static_cast<tFont*>(view.GetStyles()->GetResource(11))->GetLogFont()->lfHeight, -11);
  styles->SetResource(12, new tFont(0, "Arial", 0, -13, false, false, false, false), false, false);
  WriteStyleFile("Dalvo ERD Resources", "1.32", *styles, false);
  ASSERT_TRUE(view.LoadDiagramStyles());
  EXPECT_EQ(static_cast<tFont*>(view.GetStyles()->GetResource(12))->GetLogFont()->lfHeight, -13);
  auto* marks = static_cast<tPen*>(view.GetStyles()->GetResource(30));
  EXPECT_EQ(marks->GetColor(), RGB(255, 255, 255));
  EXPECT_EQ(marks->GetStyle(), static_cast<uint32_t>(PS_SOLID));
  EXPECT_EQ(marks->GetWidth(), 0);
}

TEST_F(StyleFileTest, AFileThatCannotBeUsedGivesAllTheDefaults) {
  tDalvoView& view = Open();
  const std::vector<std::string> defaults = describe_all(*view.GetStyles());
  tRef<tResourceManager> changed(new tResourceManager(kStyleCount));
  tDefaultStyles shipped;
  ASSERT_TRUE(shipped.Load(std::string(test_tables_folder()) + "/" + kDefaultStylesFile));
  shipped.FillStyles(*changed);
  ChangeStyles(*changed);
  // Header and version: 2 + 19 + 1 and 2 + 4 + 1 bytes; the fonts begin after 13 pens and 3 brushes.
  const int64_t fontsStart = 22 + 7 + 13 * 11 + 3 * 9;
  struct tCase {
    const char* name;
    const char* header;
    const char* version;
    int64_t keep;
  };
  const tCase cases[] = {
      {"foreign header", "Dalvo ERD Resource", "1.32", -1},
      {"newer version", "Dalvo ERD Resources", "1.34", -1},
      {"cut inside a font", "Dalvo ERD Resources", "1.32", fontsStart + 1 + 30},
      {"cut before a font", "Dalvo ERD Resources", "1.32", fontsStart + 61 * 3},
      {"cut inside a pen", "Dalvo ERD Resources", "1.32", 22 + 7 + 5},
      {"cut inside the last font", "Dalvo ERD Resources", "1.32", -1 - 10},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStyleFile(c.header, c.version, *changed, false, c.keep);
    EXPECT_FALSE(view.LoadDiagramStyles());
    view.LoadSettings();  // takes the defaults when the file cannot be used
    EXPECT_EQ(describe_all(*view.GetStyles()), defaults);
  }
  std::remove(Path("dalvo_n.ers").c_str());
  EXPECT_FALSE(view.LoadDiagramStyles());
}

// Numbers no editor stores in a style entry: the file is damaged, and every slot keeps its
// default rather than a pen or font built from the damaged record.
TEST_F(StyleFileTest, ImpossibleWidthsAndHeightsGiveAllTheDefaults) {
  tDalvoView& view = Open();
  const std::vector<std::string> defaults = describe_all(*view.GetStyles());
  tRef<tResourceManager> changed(new tResourceManager(kStyleCount));
  tDefaultStyles shipped;
  ASSERT_TRUE(shipped.Load(std::string(test_tables_folder()) + "/" + kDefaultStylesFile));
  shipped.FillStyles(*changed);
  // The first pen's width follows its presence byte and style; the first font's height opens its
  // record, after 13 pens and 3 brushes.
  const size_t penWidth = 22 + 7 + 1 + 4;
  const size_t fontHeight = 22 + 7 + 13 * 11 + 3 * 9 + 1;
  const size_t fontWeight = fontHeight + 16;
  struct tCase {
    const char* name;
    size_t at;
    std::string bytes;
  };
  const tCase cases[] = {
      {"a negative pen width", penWidth, std::string("\x00\x80", 2)},
      {"the largest font height in points", fontHeight, std::string("\xFF\xFF\xFF\x7F", 4)},
      {"the smallest font height in pixels", fontHeight, std::string("\x00\x00\x00\x80", 4)},
      {"a negative font weight", fontWeight, std::string("\xFF\xFF\xFF\xFF", 4)},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStyleFile("Dalvo ERD Resources", "1.32", *changed, false);
    std::string bytes = read_file(Path("dalvo_n.ers"));
    ASSERT_GT(bytes.size(), c.at + c.bytes.size());
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    write_file(Path("dalvo_n.ers"), bytes);
    EXPECT_FALSE(view.LoadDiagramStyles());
    view.LoadSettings();
    EXPECT_EQ(describe_all(*view.GetStyles()), defaults);
  }
}

TEST_F(StyleFileTest, TheFrameHoldsTheDefaultsSchemesAndKeys) {
  tDalvoView& view = Open();
  EXPECT_EQ(view.GetVertColorsCount(), 36);
  EXPECT_EQ(view.FindVertColorsByKey(RGB(0x40, 0x00, 0x40)), view.GetVertColors(21));
  EXPECT_EQ(view.GetVertColors(0), nullptr);
  EXPECT_EQ(view.GetVertColors(37), nullptr);
  EXPECT_EQ(view.GetVertColors(1)->GetBaseColor(), RGB(0xFE, 0xFE, 0x00));
  EXPECT_EQ(view.FindVertColors(RGB(77, 122, 252)), view.GetVertColors(4));
  for (int32_t index = 0; index < 8; ++index) {
    EXPECT_EQ(default_action_colors()[static_cast<size_t>(index)],
              static_cast<tBrush*>(view.GetStyles()->GetResource(74 + index))->GetColor());
  }
  EXPECT_NE(view.GetDiagramBitmaps().entity->GetHandle(), nullptr);
  // A screen of 256 colours or fewer lists the basic schemes first.
  tGUI::Get().SetLowColor(true);
  view.InitDefaultStyles(view.GetStyles());
  tGUI::Get().SetLowColor(false);
  EXPECT_EQ(view.GetVertColors(1)->GetBaseColor(), RGB(0x00, 0x80, 0x00));
  EXPECT_EQ(view.GetVertColorsCount(), 36);
}

}  // namespace

}  // namespace style_file_test
