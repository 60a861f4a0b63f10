// Text primitives: label alignment, the width limit and its clip, label fitting on a device, and
// the layouts of multi-line texts by lines, in an area and wrapped (UTF-8 safe).

#include "graphics/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/label.h"
#include "graphics/rectangle.h"
#include "gui/painter.h"
#include "gui/transformer.h"
#include "platform/text/utf8.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/gui/painter_surface.h"

namespace text_test {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A fixed-pitch face: every character has the same width, so cuts are predictable.
tFont* make_fixed_font() {
  return new tFont(FF_MODERN | FIXED_PITCH, "Courier New", 0, font_height_from_points(10), false, false,
                   false, false);
}

class TextTest : public GraphicsTest {
 protected:
  tRef<tFont> font{make_text_font()};
  tRef<tFont> fixed{make_fixed_font()};
  tGState Style() const { return tGState(nullptr, nullptr, font.Get(), nullptr); }
  tGState FixedStyle() const { return tGState(nullptr, nullptr, fixed.Get(), nullptr); }
  int32_t Width(const char* text) { return font->GetTextExtent(text).width; }
};

// The texts of a text's lines and their positions (label point plus offset).
struct tLine {
  std::string text;
  int32_t y;
  int32_t limit;
  bool operator==(const tLine&) const = default;
};
void PrintTo(const tLine& line, std::ostream* out) {
  *out << "\"" << line.text << "\" at " << line.y << " limit " << line.limit;
}
std::vector<tLine> lines_of(tText& text) {
  std::vector<tLine> lines;
  tGraphicIter children(text.GetChildren());
  while (tGraphic* child = children.Next()) {
    auto* label = dynamic_cast<tLabel*>(child);
    if (label == nullptr) continue;
    lines.push_back({label->GetText().Str(), label->GetPoint().y, label->GetWidthLimit()});
  }
  return lines;
}

TEST_F(TextTest, AlignmentOffsets) {
  struct tCase {
    uint32_t codes;
    tLocation offset;
  };
  const tArea size{41, 13};
  const std::vector<tCase> cases = {
      {0x20 | 0x40, {-20, -6}}, {0x4 | 0x2, {0, 0}},         {0x2, {-41, 0}},
      {0x2 | 0x20, {-41, 0}},   {0x4 | 0x20, {0, 0}},        {0x10, {0, -13}},
      {0x10 | 0x40, {0, -13}},  {0x8 | 0x10 | 0x40, {0, 0}}, {0, {0, 0}},
      {0x2 | 0x10, {-41, -13}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "codes 0x" << std::hex << c.codes);
    EXPECT_EQ(tLabel::AlignmentOffset(c.codes, size), c.offset);
  }
}

TEST_F(TextTest, LabelTakesItsOffsetFromTheCodes) {
  tRef<tLabel> centred(new tLabel("Centred", {100, 100}, Style(), 0x20 | 0x40, false, 0));
  const tArea size = centred->GetSize();
  ASSERT_EQ(size, font->GetTextExtent("Centred"));
  EXPECT_EQ(centred->flags, tGraphic::kLabelTag);
  EXPECT_EQ(centred->GetOffset(), (tLocation{-(size.width / 2), -(size.height / 2)}));
  // Point tests: the corners of the shown box are in, one past the right edge is out.
  const int32_t left = 100 - size.width / 2;
  const int32_t top = 100 - size.height / 2;
  EXPECT_TRUE(centred->ContainsPoint({left, top}));
  EXPECT_TRUE(centred->ContainsPoint({left + size.width - 1, top + size.height - 1}));
  EXPECT_FALSE(centred->ContainsPoint({left + size.width, 100}));
  EXPECT_FALSE(centred->ContainsPoint({left - 1, 100}));

  // Codes that come to (0, 0) leave the offset alone: none stays none, an existing one stays.
  tRef<tLabel> left_aligned(new tLabel("Left", {0, 0}, Style(), 0x4 | 0x2, false, 0));
  EXPECT_EQ(left_aligned->GetState().GetTransformer(), nullptr);
  tRef<tTransformer> existing(new tTransformer(7, 8));
  tRef<tLabel> kept(
      new tLabel("Kept", {0, 0}, tGState(nullptr, nullptr, font.Get(), existing.Get()), 0, false, 0));
  EXPECT_EQ(kept->GetOffset(), (tLocation{7, 8}));
  // Codes that move it set the existing offset in place.
  tRef<tLabel> moved(
      new tLabel("Moved", {0, 0}, tGState(nullptr, nullptr, font.Get(), existing.Get()), 0x2, false, 0));
  EXPECT_EQ(moved->GetState().GetTransformer(), existing.Get());
  EXPECT_EQ(existing->dx, -moved->GetSize().width);
  EXPECT_EQ(existing->dy, 0);
}

TEST_F(TextTest, WidthLimitCutsBoundsAndDrawing) {
  const char* text = "WWWWWWWWWWWWWWWW";
  const int32_t full = Width(text);
  struct tCase {
    int32_t limit;
    int32_t shown;
    int32_t overhang;  // a glyph may reach a pixel past its measured width unless clipped
  };
  for (const tCase& c :
       std::vector<tCase>{{50, 50, 0}, {full, full, 0}, {0, full, 1}, {full + 20, full, 1}}) {
    SCOPED_TRACE(c.limit);
    tRef<tLabel> label(new tLabel(text, {10, 5}, Style(), 0, false, c.limit));
    EXPECT_EQ(label->GetBox(), (tRect{10, 5, c.shown, label->GetSize().height}));
    tSurface surface(full + 40, 40);
    tPainter painter(surface.dc());
    label->Draw(painter);
    const RECT painted = surface.Painted();
    EXPECT_LE(painted.right, 10 + c.shown - 1 + c.overhang);
    EXPECT_GE(painted.right, 10 + c.shown - 4);  // the text reaches the cut
  }
}

TEST_F(TextTest, FramedLabelDrawsItsBox) {
  tRef<tLabel> label(new tLabel("Framed", {5, 5}, Style(), 0, true, 0));
  EXPECT_TRUE(label->IsFramed());
  tSurface surface(100, 40);
  tPainter painter(surface.dc());
  label->Draw(painter);
  const tArea size = label->GetSize();
  EXPECT_EQ(surface.At(5, 5), kBlack);
  EXPECT_EQ(surface.At(5 + size.width - 1, 5 + size.height - 1), kBlack);
}

TEST_F(TextTest, FitLabelsMeasuresOnTheDevice) {
  tRef<tPicture> picture(new tPicture);
  tLabel* shortLabel = new tLabel("ab", {0, 0}, Style(), 0, false, 0);
  tLabel* longLabel = new tLabel("abcdefgh", {0, 20}, Style(), 0, false, 0);
  tLabel* limited = new tLabel("abcdefghabcdefghabcdefgh", {0, 40}, Style(), 0, false, 30);
  picture->Add(shortLabel);
  picture->Add(longLabel);
  picture->Add(limited);
  picture->Add(new tRectangle({0, 0, 500, 10}, false, false));  // not a label: not counted
  picture->SetOwnBounds({3, 4, 999, 60});
  tSurface surface(50, 50);
  tPainter painter(surface.dc());
  picture->FitLabels(painter);
  EXPECT_EQ(painter.GetState().GetFont(), default_font());
  painter.SetFont(font.Get());
  EXPECT_EQ(longLabel->GetSize(), painter.GetTextSize("abcdefgh"));
  painter.SetFont(nullptr);
  EXPECT_EQ(picture->GetOwnBounds(), (tRect{3, 4, std::max(30, longLabel->GetSize().width), 60}));

  tRef<tPicture> empty(new tPicture);
  empty->SetOwnBounds({1, 2, 3, 4});
  empty->FitLabels(painter);
  EXPECT_EQ(empty->GetOwnBounds(), (tRect{1, 2, 0, 4}));
}

// Labels of equal texts share their measures only where font, device and scale agree: each one
// measures as the painter measures it, whatever was measured before it.
TEST_F(TextTest, LabelsMeasureAsTheirPainterAtEveryScaleAndFont) {
  tRef<tFont> bold(make_text_font());
  bold->GetLogFont()->lfWeight = FW_BOLD;
  tRef<tFont> larger(make_text_font());
  larger->GetLogFont()->lfHeight *= 2;
  const char* text = "CUSTOMER_NUMBER";
  struct tScale {
    int32_t viewport;
    int32_t window;
  };
  tSurface surface(200, 60);
  tPainter painter(surface.dc());
  std::vector<int32_t> widths;
  for (int round = 0; round < 2; ++round) {  // the second round finds every measure of the first
    for (tFont* face : {font.Get(), bold.Get(), larger.Get()}) {
      for (const tScale scale : {tScale{1, 1}, tScale{2, 1}, tScale{1, 2}, tScale{3, 4}, tScale{200, 100}}) {
        SCOPED_TRACE(std::to_string(scale.viewport) + "/" + std::to_string(scale.window));
        painter.SetScale(scale.viewport, scale.window, scale.viewport, scale.window);
        tRef<tLabel> label(new tLabel(text, {0, 0}, tGState(nullptr, nullptr, face, nullptr), 0, false, 0));
        if (scale.viewport == 1 && scale.window == 1) {
          EXPECT_EQ(label->GetSize(), face->GetTextExtent(text));
        }
        label->MeasureWith(painter);
        painter.SetFont(face);
        EXPECT_EQ(label->GetSize(), painter.GetTextSize(text));
        painter.SetFont(nullptr);
        if (round == 0) widths.push_back(label->GetSize().width);
      }
    }
  }
  painter.SetScale(1, 1, 1, 1);
  // The fonts and scales measure differently: a store keyed too coarsely would answer alike.
  EXPECT_NE(widths[0], widths[5]) << "bold";
  EXPECT_NE(widths[0], widths[10]) << "twice the height";
  EXPECT_NE(widths[1], widths[2]) << "scaled up and down";
}

TEST_F(TextTest, LayoutByLines) {
  tRef<tText> text(new tText("a\n\nb\r\nlast", {5, 7}, Style(), nullptr, 2, false));
  const int32_t lineHeight = text->GetMaxCharSize().height + 2;
  EXPECT_EQ(text->flags, tGraphic::kTextTag);
  EXPECT_EQ(lines_of(*text),
            (std::vector<tLine>{{"a", 7, 0}, {"b", 7 + 2 * lineHeight, 0}, {"last", 7 + 3 * lineHeight, 0}}));
  // The point becomes the origin after the layout; the lines stay where they were laid.
  EXPECT_EQ(text->GetPoint(), (tLocation{0, 0}));
  EXPECT_EQ(text->GetBox().y, 7);
}

TEST_F(TextTest, NaturalAreaCountsCharacters) {
  struct tCase {
    const char* text;
    int32_t longest;
    int32_t lines;
  };
  for (const tCase& c : std::vector<tCase>{{"ab\ncd", 3, 2},
                                           {"\xC3\xA9\xC3\xA9\n\xC3\xB6\xC3\xB6", 3, 2},  // two bytes each
                                           {"", 0, 0},
                                           {"abcd\n", 4, 2},
                                           {"a\nbbbbbb\nc", 7, 3}}) {
    SCOPED_TRACE(c.text);
    tRef<tText> text(new tText(c.text, {4, 6}, Style(), nullptr, 1, false));
    const tArea character = text->GetMaxCharSize();
    // At the point given.
    EXPECT_EQ(*text->GetArea(), (tRect{4, 6, c.longest * character.width, c.lines * (character.height + 1)}));
  }
}

TEST_F(TextTest, LayoutInArea) {
  const int32_t lineHeight = font->GetCharSize().height;
  struct tCase {
    const char* what;
    const char* text;
    tArea area;
    bool wrap;
    std::vector<tLine> lines;
  };
  const int32_t twoWords = Width("alpha beta");
  const int32_t wide = Width("alpha beta gamma");
  const std::vector<tCase> cases = {
      {"empty lines are dropped", "a\n\nb", {200, 100}, false, {{"a", 0, 0}, {"b", lineHeight, 0}}},
      {"wrapped word by word",
       "alpha beta gamma",
       {twoWords + 1, 100},
       true,
       {{"alpha beta", 0, twoWords + 1}, {"gamma", lineHeight, 0}}},
      {"a line as wide as the area wraps too",
       "alpha beta gamma",
       {wide, 100},
       true,
       {{"alpha beta", 0, wide}, {"gamma", lineHeight, 0}}},
      {"without wrap a wide line is laid once, cut",
       "alpha beta gamma\nshort",
       {twoWords, 100},
       false,
       {{"alpha beta gamma", 0, twoWords}, {"short", lineHeight, 0}}},
      {"the area's height limits the lines",
       "a\nb\nc\nd",
       {200, 2 * lineHeight + 1},
       false,
       {{"a", 0, 0}, {"b", lineHeight, 0}}},
      {"height 0 without wrap lays nothing", "a\nb", {200, 0}, false, {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tRef<tText> text(new tText(c.text, {0, 0}, Style(), &c.area, 0, c.wrap));
    EXPECT_EQ(*text->GetArea(), (tRect{0, 0, c.area.width, c.area.height}));
    EXPECT_EQ(lines_of(*text), c.lines);
  }
}

TEST_F(TextTest, WordsTooWideAreCutByWholeCharacters) {
  const int32_t cw = fixed->GetTextExtent("a").width;
  const int32_t lineHeight = fixed->GetCharSize().height;
  struct tCase {
    const char* text;
    int32_t characters;  // the area is just wider than this many characters
    std::vector<std::string> lines;
  };
  const std::vector<tCase> cases = {
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 2, {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      {"ab \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 2, {"ab", "\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.text);
    const tArea area{c.characters * cw + 1, 10 * lineHeight};
    tRef<tText> text(new tText(c.text, {0, 0}, FixedStyle(), &area, 0, true));
    std::vector<std::string> texts;
    for (const tLine& line : lines_of(*text)) {
      EXPECT_TRUE(utf8_valid(line.text)) << line.text;
      texts.push_back(line.text);
    }
    EXPECT_EQ(texts, c.lines);
  }
}

TEST_F(TextTest, WrappedLayoutOfHeightZeroStopsAtTheCapOrAWordThatCannotFit) {
  std::string many;
  for (int line = 0; line < 2100; ++line) many += "x\n";
  const tArea open{200, 0};
  tRef<tText> capped(new tText(many.c_str(), {0, 0}, Style(), &open, 0, true));
  EXPECT_EQ(capped->GetCount(), tText::kMaxWrappedLines);

  // Not even one character is narrower than a width of 1: the layout ends with no line.
  const tArea narrow{1, 0};
  tRef<tText> stopped(new tText("abc def\nghi", {0, 0}, Style(), &narrow, 0, true));
  EXPECT_EQ(stopped->GetCount(), 0);
}

TEST_F(TextTest, LineHeightBelowOneCountsAsOne) {
  const int32_t height = font->GetCharSize().height;
  const tArea area{200, 5};
  tRef<tText> text(new tText("1\n2\n3\n4\n5\n6\n7\n8", {0, 0}, Style(), &area, -height, false));
  const std::vector<tLine> lines = lines_of(*text);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4].y, 4);
}

TEST_F(TextTest, MoveToAndAlign) {
  tRef<tText> text(new tText("one\ntwo", {0, 0}, Style(), nullptr, 0, false));
  const tRect box = text->GetBox();
  EXPECT_EQ(text->GetState().GetTransformer(), nullptr);
  text->MoveTo({50, 60});
  EXPECT_EQ(text->GetOffset(), (tLocation{50, 60}));
  text->MoveTo({55, 60});
  EXPECT_EQ(text->GetOffset(), (tLocation{55, 60}));
  text->Align(0x20 | 0x40);
  EXPECT_EQ(text->GetOffset(), (tLocation{55 - box.width / 2, 60 - box.height / 2}));
  text->Align(0x4 | 0x8);  // (0, 0): nothing changes
  EXPECT_EQ(text->GetOffset(), (tLocation{55 - box.width / 2, 60 - box.height / 2}));

  // Without an offset the alignment alone becomes one.
  tRef<tText> fresh(new tText("one", {0, 0}, Style(), nullptr, 0, false));
  fresh->Align(0x2);
  EXPECT_EQ(fresh->GetOffset(), (tLocation{-fresh->GetBox().width, 0}));
}

TEST_F(TextTest, TextDrawsItsLinesInItsFont) {
  tRef<tText> text(new tText("first\nsecond", {0, 0}, Style(), nullptr, 0, false));
  text->MoveTo({10, 10});
  tSurface surface(200, 60);
  tPainter painter(surface.dc());
  text->Draw(painter);
  const RECT painted = surface.Painted();
  const tRect box = text->GetBox();
  EXPECT_GE(painted.left, box.x);
  EXPECT_GE(painted.top, box.y);
  EXPECT_LE(painted.right, box.x + box.width - 1);
  EXPECT_LE(painted.bottom, box.y + box.height - 1);
  EXPECT_GT(surface.CountOf(kBlack) + (surface.Pixels().size() - surface.CountOf(kWhite)), 20u);
  EXPECT_EQ(painter.GetState().GetFont(), default_font());
}

}  // namespace

}  // namespace text_test
