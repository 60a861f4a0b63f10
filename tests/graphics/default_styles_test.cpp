// The shipped diagram defaults: every style entry, scheme and colour key as the main window
// must show them, the objects entries share, the scheme order of low-colour screens, the
// look-ups, and the loader's refusal of a damaged file.

#include "graphics/default_styles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/resource_manager.h"
#include "graphics/vert_colors.h"
#include "gui/bitmap.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/pen.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/shipped_styles.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace default_styles_test {

namespace {

std::string shipped_file() {
  return shipped_styles_file();
}

// Colours as written in hexadecimal red, green, blue.
COLORREF hex(uint32_t rgb) {
  return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

class DefaultStylesTest : public GraphicsTest {
 protected:
  void SetUp() override { ASSERT_TRUE(defaults.Load(shipped_file())) << defaults.GetError(); }
  tDefaultStyles defaults;
};

enum tExpectKind { kEmpty, kPen, kDotPen, kTextPen, kBrush, kFont };
struct tExpectedStyle {
  int32_t index;
  tExpectKind kind;
  int r = 0, g = 0, b = 0;  // pens and brushes
  const char* face = "";    // fonts
  int32_t height = 0;       // LOGFONT height
  bool bold = false;
  bool italic = false;
};

// Heights of the screen's 96 pixels per inch: 7 points -9, 8 -11, 9 -12, 10 -13, 12 -16.
tExpectedStyle font(int32_t index, const char* face, int32_t height, bool bold = false, bool italic = false) {
  return {index, kFont, 0, 0, 0, face, height, bold, italic};
}
tExpectedStyle pen(int32_t index, int r, int g, int b) {
  return {index, kPen, r, g, b};
}
tExpectedStyle brush(int32_t index, int r, int g, int b) {
  return {index, kBrush, r, g, b};
}
tExpectedStyle text_pen(int32_t index) {
  return {index, kTextPen};
}
tExpectedStyle empty(int32_t index) {
  return {index, kEmpty};
}

std::vector<tExpectedStyle> expected_styles() {
  const auto f1 = [](int32_t i) { return font(i, "Arial", -11); };
  const auto f2 = [](int32_t i) { return font(i, "Arial", -11, false, true); };
  const auto f3 = [](int32_t i) { return font(i, "Arial", -12, true); };
  const auto f4 = [](int32_t i) { return font(i, "Courier New", -12); };
  return {
      {0, kDotPen, 128, 128, 128},
      text_pen(1),
      text_pen(2),
      pen(3, 255, 255, 255),
      pen(4, 0, 0, 128),
      text_pen(5),
      pen(6, 255, 0, 0),
      text_pen(7),
      brush(8, 77, 122, 252),
      brush(9, 255, 255, 255),
      empty(10),
      f1(11),
      f3(12),
      font(13, "Arial", -11, true),
      f1(14),
      f1(15),
      f2(16),
      pen(17, 77, 122, 252),
      text_pen(18),
      pen(19, 128, 128, 128),
      pen(20, 255, 0, 0),
      f1(21),
      empty(22),
      empty(23),
      empty(24),
      empty(25),
      font(26, "Arial", -16, true),
      empty(27),
      brush(28, 255, 255, 255),
      empty(29),
      pen(30, 255, 255, 255),
      brush(31, 255, 255, 255),
      brush(32, 203, 3, 1),
      font(33, "Arial", -12, true),
      pen(34, 0, 0, 0),
      f3(35),
      pen(36, 0, 0, 0),
      f2(37),
      pen(38, 0, 0, 0),
      font(39, "Arial", -11),
      pen(40, 0, 0, 0),
      text_pen(41),
      text_pen(42),
      text_pen(43),
      text_pen(44),
      text_pen(45),
      text_pen(46),
      brush(47, 1, 50, 99),
      f1(48),
      font(49, "Arial", -13, true),
      font(50, "Arial", -11, true),
      font(51, "Arial", -12, true),
      font(52, "Arial", -11, true, true),
      brush(53, 226, 225, 234),
      pen(54, 255, 255, 255),
      brush(55, 100, 109, 138),
      font(56, "Tahoma", -9),
      brush(57, 192, 192, 192),
      brush(58, 64, 64, 64),
      text_pen(59),
      pen(60, 255, 255, 255),
      text_pen(61),
      brush(62, 102, 111, 139),
      f1(63),
      font(64, "Arial", -12, true, true),
      f2(65),
      f1(66),
      text_pen(67),
      f1(68),
      text_pen(69),
      f4(70),
      text_pen(71),
      f4(72),
      text_pen(73),
      brush(74, 0, 159, 225),
      brush(75, 212, 0, 85),
      brush(76, 0, 127, 85),
      brush(77, 255, 159, 0),
      brush(78, 0, 255, 225),
      brush(79, 225, 0, 225),
      brush(80, 0, 255, 0),
      brush(81, 255, 255, 0),
      f1(82),
      f1(83),
  };
}

TEST_F(DefaultStylesTest, EveryEntryHoldsItsDefault) {
  tRef<tResourceManager> styles(new tResourceManager(kStyleCount));
  defaults.FillStyles(*styles);
  const std::vector<tExpectedStyle> table = expected_styles();
  ASSERT_EQ(table.size(), static_cast<size_t>(kStyleCount));
  const COLORREF windowText = tPen().GetColor();
  for (const tExpectedStyle& want : table) {
    SCOPED_TRACE("entry " + std::to_string(want.index));
    ASSERT_EQ(want.index, &want - table.data());
    tClassX* style = styles->GetResource(want.index);
    switch (want.kind) {
      case kEmpty:
        EXPECT_EQ(style, nullptr);
        break;
      case kPen:
      case kDotPen:
      case kTextPen: {
        auto* p = dynamic_cast<tPen*>(style);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetWidth(), 0);
        EXPECT_EQ(p->GetStyle(), want.kind == kDotPen ? PS_DOT : PS_SOLID);
        EXPECT_EQ(p->GetColor(),
                  want.kind == kTextPen
                      ? windowText
                      : RGB(static_cast<BYTE>(want.r), static_cast<BYTE>(want.g), static_cast<BYTE>(want.b)));
        break;
      }
      case kBrush: {
        auto* b = dynamic_cast<tBrush*>(style);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetKind(), tBrush::kSolid);
        EXPECT_EQ(b->GetColor(),
                  RGB(static_cast<BYTE>(want.r), static_cast<BYTE>(want.g), static_cast<BYTE>(want.b)));
        break;
      }
      case kFont: {
        auto* f = dynamic_cast<tFont*>(style);
        ASSERT_NE(f, nullptr);
        const LOGFONTA* description = f->GetLogFont();
        ASSERT_NE(description, nullptr);
        EXPECT_STREQ(description->lfFaceName, want.face);
        EXPECT_EQ(description->lfHeight, want.height);
        EXPECT_EQ(f->IsBold(), want.bold);
        EXPECT_EQ(f->IsItalic(), want.italic);
        break;
      }
    }
  }
  // The action colours the program shares with its settings pages are the brushes' colours.
  for (int32_t action = 0; action < kActionColorCount; ++action) {
    EXPECT_EQ(defaults.GetActionColors()[static_cast<size_t>(action)],
              static_cast<tBrush*>(styles->GetResource(kFirstActionStyle + action))->GetColor());
  }
}

TEST_F(DefaultStylesTest, SharedObjectsStandInTheirEntriesAndNoOthers) {
  tRef<tResourceManager> styles(new tResourceManager(kStyleCount));
  defaults.FillStyles(*styles);
  const std::vector<std::vector<int32_t>> groups = {
      {1, 2, 5, 7, 18, 41, 42, 43, 44, 45, 46, 59, 61, 67, 69, 71, 73},  // the window-text pen
      {11, 14, 15, 21, 48, 63, 66, 68, 82, 83},                          // Arial 8
      {16, 37, 65},                                                      // Arial 8 italic
      {12, 35},                                                          // Arial 9 bold
      {70, 72},                                                          // Courier New
  };
  std::map<tClassX*, std::set<int32_t>> holders;
  for (int32_t index = 0; index < kStyleCount; ++index) {
    if (tClassX* style = styles->GetResource(index)) holders[style].insert(index);
  }
  std::set<int32_t> grouped;
  for (const std::vector<int32_t>& group : groups) {
    tClassX* shared = styles->GetResource(group.front());
    EXPECT_EQ(holders[shared], std::set<int32_t>(group.begin(), group.end()));
    grouped.insert(group.begin(), group.end());
  }
  // Every other entry has an object of its own (33, 39 and 51 look like shared fonts but are not).
  for (const auto& [object, indexes] : holders) {
    if (indexes.size() > 1) {
      EXPECT_TRUE(grouped.count(*indexes.begin())) << "entry " << *indexes.begin();
    }
  }
}

TEST_F(DefaultStylesTest, ChangingTheSharedFontInPlaceShowsEverywhereReplacingItDoesNot) {
  tRef<tResourceManager> styles(new tResourceManager(kStyleCount));
  defaults.FillStyles(*styles);
  const std::vector<int32_t> companions = {11, 15, 21, 48, 63, 66, 68, 82, 83};
  static_cast<tFont*>(styles->GetResource(14))->SetBold(true);
  for (int32_t index : companions)
    EXPECT_TRUE(static_cast<tFont*>(styles->GetResource(index))->IsBold()) << index;

  styles->SetResource(14, new tFont(0, "Tahoma", 0, -20, false, false, false, false), false, false);
  for (int32_t index : companions) {
    const LOGFONTA* description = static_cast<tFont*>(styles->GetResource(index))->GetLogFont();
    EXPECT_STREQ(description->lfFaceName, "Arial") << index;
  }
}

TEST_F(DefaultStylesTest, ASecondFillReplacesWhatItSetsAndKeepsTheEmptyEntries) {
  tRef<tResourceManager> styles(new tResourceManager(kStyleCount));
  defaults.FillStyles(*styles);
  tPen* kept = new tPen(RGB(1, 2, 3), PS_SOLID, 2);
  styles->SetResource(25, kept, false, false);
  tClassX* before = styles->GetResource(8);
  static_cast<tBrush*>(before)->SetColor(RGB(9, 9, 9));
  defaults.FillStyles(*styles);
  EXPECT_EQ(styles->GetResource(25), kept);
  EXPECT_NE(styles->GetResource(8), before);
  EXPECT_EQ(static_cast<tBrush*>(styles->GetResource(8))->GetColor(), RGB(77, 122, 252));
}

struct tExpectedScheme {
  const char* name;
  uint32_t colours[5];  // base, light, middle, outline, body
};
const tExpectedScheme kSchemes[] = {
    {"B1", {0x008000, 0x008000, 0x008000, 0x000000, 0xFFFFFF}},
    {"B2", {0x008080, 0x008080, 0x008080, 0x000000, 0xFFFFFF}},
    {"B3", {0x000080, 0x000080, 0x000080, 0xFFFFFF, 0xFFFFFF}},
    {"B4", {0x0000FF, 0x0000FF, 0x0000FF, 0xFFFFFF, 0xFFFFFF}},
    {"B5", {0x800000, 0x800000, 0x800000, 0xFFFFFF, 0xFFFFFF}},
    {"B6", {0x800080, 0x800080, 0x800080, 0xFFFFFF, 0xFFFFFF}},
    {"C1", {0xFEFE00, 0xFDFDCD, 0xFEFE9A, 0x000000, 0xFFFFF3}},
    {"C2", {0xF6C45B, 0xFBF4E6, 0xF8DA99, 0xF0A401, 0xFFFBF3}},
    {"C3", {0xD08DBA, 0xFBF8FA, 0xE9CBE0, 0xCF83B5, 0xFAF5F7}},
    {"C4", {0x4D7AFC, 0xF3F5FD, 0xAFC3FC, 0x012FB1, 0xF3F5FD}},
    {"C5", {0x1ECBBE, 0xF6FAFB, 0x9EE7E3, 0x07CFB9, 0xF5FBFB}},
    {"C6", {0xA7BCBD, 0xF5F7F8, 0xDCE4E4, 0x8C9E9E, 0xF4F8F8}},
    {"C7", {0x94BE2D, 0xEAF4DE, 0xC3DE93, 0x94BE2D, 0xFCFFF8}},
    {"C8", {0xD76E1C, 0xF9F1EC, 0xEABB94, 0xFB7120, 0xFFFCF7}},
    {"C9", {0xAF7E94, 0xF8F6F8, 0xD9C5D0, 0xA87089, 0xFCF8FA}},
    {"C10", {0x0F68BE, 0xDCE8F5, 0x7AB9F9, 0x0F68BE, 0xF7FBFF}},
    {"C11", {0x007EBE, 0xE8F3FA, 0x9FD0E8, 0x007EBE, 0xF7FCFF}},
    {"C12", {0x83B8BC, 0xF0F6F7, 0xC4DEDF, 0x87BBBE, 0xF9FFFD}},
    {"C13", {0xC6C91B, 0xF9F9F1, 0xE1E494, 0xC3C603, 0xFCFCF8}},
    {"C14", {0xCB0301, 0xFBE9EA, 0xEB9394, 0xCB0301, 0xFFF9F9}},
    {"C15", {0x650364, 0xE9DCE9, 0xC8A4C7, 0x650364, 0xF7F0F6}},
    {"C16", {0x173793, 0xF0F1F8, 0x9BA9D1, 0x01248A, 0xF7F8FB}},
    {"C17", {0x02709C, 0xDDEDF3, 0x8FC2D6, 0x02709C, 0xEFF5F8}},
    {"C18", {0x6C85A8, 0xE2EBED, 0xBBC8D7, 0x6C85A8, 0xF2F8F9}},
    {"C19", {0xC1B26D, 0xF7F6F0, 0xDDD6B5, 0xBDAC5E, 0xFDFBF2}},
    {"C20", {0x5A2E02, 0xE6DACD, 0xC1A485, 0x5A2E02, 0xF9F6F3}},
    {"C21", {0x631A67, 0xF6E7F7, 0xDDC7DF, 0x621966, 0xFEF6FF}},
    {"C22", {0x020164, 0xD8D9F0, 0x8B8BD1, 0x020164, 0xF5F5FA}},
    {"C23", {0x005455, 0xD9E2E3, 0x91B3B3, 0x005455, 0xF2F4F4}},
    {"C24", {0x666F8B, 0xEBEFF9, 0xD0D4E3, 0x656E8B, 0xF2F6FF}},
    {"C25", {0x188A53, 0xF2F7F6, 0xAAD3C0, 0x009440, 0xF2FAF6}},
    {"C26", {0x1D0100, 0xE7DEDE, 0xA38886, 0x1D0100, 0xF8F3F3}},
    {"C27", {0x5C032E, 0xECD8E2, 0xD0A1B8, 0x5C032E, 0xFBF4F8}},
    {"C28", {0x013263, 0xD4DEE8, 0x6C90B3, 0x013263, 0xF3F8FC}},
    {"C29", {0x2E5C5B, 0xE2E4E4, 0xA1BBBB, 0x2E5C5B, 0xF5FCFC}},
    {"C30", {0x555455, 0xE4E4E6, 0xB5B4B5, 0x555455, 0xF4F8F8}},
    {"X1", {0x026600, 0xD8EBD7, 0x89C48A, 0x026600, 0xEFF8EF}},
    {"X2", {0x195719, 0xE1EDE1, 0x9EBA9F, 0x195719, 0xF2F8F2}},
    {"X3", {0x025C5B, 0xEAF4F4, 0x85C1C2, 0x025C5B, 0xF4FAFA}},
    {"X4", {0x010140, 0xCBCBD9, 0x8283AA, 0x010140, 0xF6F6FF}},
    {"X5", {0x4C5658, 0xF3F4F5, 0xB4B8B9, 0x3A4E47, 0xF1EFF6}},
    {"X6", {0x010100, 0xE6E6E6, 0x929292, 0x010100, 0xF0EEF3}},
};

void expect_scheme(const tVertColors* scheme, const tExpectedScheme& want) {
  ASSERT_NE(scheme, nullptr) << want.name;
  EXPECT_EQ(scheme->GetBaseColor(), hex(want.colours[0])) << want.name;
  EXPECT_EQ(scheme->GetLightColor(), hex(want.colours[1])) << want.name;
  EXPECT_EQ(scheme->GetMiddleColor(), hex(want.colours[2])) << want.name;
  EXPECT_EQ(scheme->GetOutlineColor(), hex(want.colours[3])) << want.name;
  EXPECT_EQ(scheme->GetBodyColor(), hex(want.colours[4])) << want.name;
}

TEST_F(DefaultStylesTest, SchemeOrderFollowsTheScreen) {
  // kSchemes: 6 basic, 30 common, 6 further.
  for (const bool lowColor : {false, true}) {
    SCOPED_TRACE(lowColor ? "low colour" : "true colour");
    tVertColorsTable table;
    table.AddVertColors(1, 2, 3, 4, 5);  // a fill rebuilds the list from empty
    defaults.FillVertColors(table, lowColor);
    ASSERT_EQ(table.Count(), 36);
    for (int32_t position = 1; position <= 36; ++position) {
      const int source = lowColor ? position - 1 : position + 5;
      expect_scheme(table.GetVertColors(position), kSchemes[source]);
    }
    EXPECT_EQ(table.GetVertColors(0), nullptr);
    EXPECT_EQ(table.GetVertColors(37), nullptr);
    EXPECT_EQ(table.GetVertColors(-1), nullptr);
  }
}

TEST_F(DefaultStylesTest, LookUpsByBaseColourAndByKey) {
  const std::pair<uint32_t, int32_t> keys[] = {
      {0xFF8080, 14}, {0xFFFF80, 1},  {0x80FF80, 7},  {0x00FF80, 7},  {0x80FF80, 5},  {0x0080FF, 4},
      {0xFF80C0, 3},  {0xFF80FF, 3},  {0xFF0000, 14}, {0xFFFF00, 1},  {0x80FF00, 7},  {0x00FF40, 7},
      {0x00FFFF, 12}, {0x0080C0, 10}, {0x8080C0, 24}, {0xFF00FF, 3},  {0x804040, 20}, {0xFF8040, 2},
      {0x00FF00, 7},  {0x008080, 33}, {0x004080, 16}, {0x8080FF, 4},  {0x800040, 27}, {0xFF0080, 14},
      {0x800000, 20}, {0xFF8000, 8},  {0x008000, 31}, {0x008040, 25}, {0x0000FF, 4},  {0x0000A0, 16},
      {0x800080, 21}, {0x8000FF, 4},  {0x400000, 26}, {0x804000, 20}, {0x004000, 31}, {0x004040, 33},
      {0x000080, 16}, {0x000040, 34}, {0x400040, 21}, {0x400080, 16}, {0x000000, 36}, {0x808000, 13},
      {0x808040, 32}, {0x808080, 35}, {0x408080, 29}, {0xC0C0C0, 6},  {0x400040, 15}, {0xFFFFFF, 6},
  };
  tVertColorsTable table;
  defaults.FillVertColors(table, false);
  defaults.FillColorKeys(table);
  for (int32_t index = 0; index < tVertColorsTable::kColorKeyCount; ++index) {
    EXPECT_EQ(table.GetColorKeys()[static_cast<size_t>(index)].colour, hex(keys[index].first)) << index;
    EXPECT_EQ(table.GetColorKeys()[static_cast<size_t>(index)].position, keys[index].second) << index;
  }
  // Of two keys with one colour the first wins: 38 (position 21) over 46 (15), 2 (7) over 4 (5).
  EXPECT_EQ(table.FindVertColorsByKey(hex(0x400040)), table.GetVertColors(21));
  EXPECT_EQ(table.FindVertColorsByKey(hex(0x80FF80)), table.GetVertColors(7));
  EXPECT_EQ(table.FindVertColorsByKey(hex(0x123456)), nullptr);
  // By base colour: the entity default fill finds its common scheme; a key colour is no base.
  EXPECT_EQ(table.FindVertColors(RGB(77, 122, 252)), table.GetVertColors(4));
  EXPECT_EQ(table.FindVertColors(hex(0x400040)), nullptr);
  // The low-colour list puts the basic green first.
  defaults.FillVertColors(table, true);
  EXPECT_EQ(table.FindVertColors(hex(0x008000)), table.GetVertColors(1));
  EXPECT_EQ(table.GetVertColors(1)->GetBaseColor(), hex(0x008000));
}

// A copy of the shipped file with one line replaced (or one appended when the line is absent).
std::string altered_copy(const tTempFolder& folder, const std::string& line, const std::string& replacement) {
  std::ifstream in(shipped_file());
  std::stringstream text;
  text << in.rdbuf();
  std::string body = text.str();
  const size_t at = body.find(line + "\n");
  if (at == std::string::npos)
    body += replacement + "\n";
  else
    body.replace(at, line.size(), replacement);
  const std::string path = folder.Path() + "/styles.txt";
  std::ofstream(path) << body;
  return path;
}

TEST_F(DefaultStylesTest, ADamagedFileIsRefusedWithItsLine) {
  struct tCase {
    const char* line;
    const char* replacement;
    const char* error;  // part of the message
  };
  const tCase cases[] = {
      {"style 13 font Arial 8pt bold", "", "style 13 is missing"},
      {"style 83 F1", "style 82 F1", "style 82 given twice"},
      {"style 8 brush 4D7AFC", "style 8 brush 4D7AFG", "styles.txt:50: bad colour 4D7AFG"},
      {"style 1 P0", "style 1 P9", "unknown shared object P9"},
      {"style 1 P0", "style 84 P0", "expected: style 0..83"},
      {"shared F4 font \"Courier New\" 12px", "shared F4 font \"Courier New 12px", "double quote"},
      {"style 56 font Tahoma 7pt", "style 56 font Tahoma 7", "ends in pt or px"},
      {"key 47 FFFFFF 6", "key 47 FFFFFF 37", "expected: key"},
      {"scheme further 010100 E6E6E6 929292 010100 F0EEF3", "", "6 further schemes"},
      {"action 8 FFFF00", "action 8 FFFF00 1", "expected: action"},
      {"no such line", "palette 1", "unknown statement palette"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.replacement);
    tTempFolder folder;
    tDefaultStyles damaged;
    EXPECT_FALSE(damaged.Load(altered_copy(folder, c.line, c.replacement)));
    EXPECT_NE(damaged.GetError().find(c.error), std::string::npos) << damaged.GetError();
    // Nothing half-read is handed on.
    tRef<tResourceManager> styles(new tResourceManager(kStyleCount));
    damaged.FillStyles(*styles);
    for (int32_t index = 0; index < kStyleCount; ++index) EXPECT_EQ(styles->GetResource(index), nullptr);
  }
  tDefaultStyles missing;
  EXPECT_FALSE(missing.Load("/nonexistent/default_styles.txt"));
  EXPECT_NE(missing.GetError().find("cannot be read"), std::string::npos);
}

TEST_F(DefaultStylesTest, TestStandInsFillLikeTheMainWindow) {
  tRef<tResourceManager> styles(new tResourceManager(kStyleCount));
  tVertColorsTable schemes;
  ASSERT_TRUE(fill_shipped_styles(*styles, schemes));
  EXPECT_EQ(schemes.Count(), 36);
  EXPECT_EQ(schemes.FindVertColorsByKey(hex(0x400040)), schemes.GetVertColors(21));
  EXPECT_NE(styles->GetResource(83), nullptr);
}

TEST_F(DefaultStylesTest, TheFileIsFoundInTheFirstFolderThatHasIt) {
  tTempFolder empty;
  EXPECT_EQ(find_default_styles({"", empty.Path(), test_tables_folder()}), shipped_file());
  EXPECT_EQ(find_default_styles({empty.Path()}), "");
}

class DiagramBitmapsTest : public GraphicsWindowTest {};

TEST_F(DiagramBitmapsTest, TheThreePicturesComeFromTheResourceLibrary) {
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(test_resource_library()));
  tDiagramBitmaps bitmaps;
  bitmaps.Load();
  for (tBitMap* bitmap : {bitmaps.entity, bitmaps.diagram, bitmaps.view}) {
    ASSERT_NE(bitmap, nullptr);
    EXPECT_NE(bitmap->GetHandle(), nullptr) << bitmap->GetName().Str();
    EXPECT_EQ(bitmap->GetArea(), tRect(0, 0, 16, 16)) << bitmap->GetName().Str();
  }
  EXPECT_EQ(bitmaps.diagram->GetName(), tString("DIAG_DIAG"));
  bitmaps.Load();  // again: the earlier ones are released, new ones loaded
  EXPECT_NE(bitmaps.view->GetHandle(), nullptr);
  bitmaps.Release();
  EXPECT_EQ(bitmaps.entity, nullptr);
}

}  // namespace

}  // namespace default_styles_test
