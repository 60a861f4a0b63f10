// Every primitive in one picture: the painter's style and mapping are the same after each one
// draws, and the whole scene drawn in a window at 100% and 150% is grabbed to PNG for a person to
// look at, with a handful of pixels checked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/dotted_frame.h"
#include "graphics/ellipse.h"
#include "graphics/graphic_bitmap.h"
#include "graphics/label.h"
#include "graphics/line.h"
#include "graphics/picture.h"
#include "graphics/polyline.h"
#include "graphics/rectangle.h"
#include "graphics/shadow.h"
#include "graphics/text.h"
#include "gui/bitmap.h"
#include "gui/gui.h"
#include "gui/painter.h"
#include "gui/text/res_str.h"
#include "platform/win32/test_seam.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/gui/painter_surface.h"

namespace scene_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kInk = RGB(0x20, 0x30, 0x80);
constexpr COLORREF kCyan = RGB(0, 200, 200);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

class SceneTest : public GraphicsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(GUI_IMAGE_FIXTURE));
    block.Reset(new tBitMap(tResID("BLOCK")));
    ASSERT_NE(block->GetHandle(), nullptr);
  }

  tRef<tPen> ink{new tPen(kInk, PS_SOLID, 0)};
  tRef<tPen> thick{new tPen(RGB(0x60, 0x60, 0x60), PS_SOLID, 2)};
  tRef<tBrush> paleBlue{new tBrush(RGB(0xD8, 0xE4, 0xF8), tBrush::kSolid)};
  tRef<tBrush> yellow{new tBrush(RGB(0xF8, 0xE0, 0x60), tBrush::kSolid)};
  tRef<tBrush> green{new tBrush(RGB(0x70, 0xC0, 0x70), tBrush::kSolid)};
  tRef<tBrush> cyan{new tBrush(kCyan, tBrush::kSolid)};
  tRef<tFont> font{make_text_font()};
  tRef<tBitMap> block;  // loaded once the fixture's resource library is set

  tGState Ink() const { return tGState(ink.Get(), nullptr, font.Get(), nullptr); }
  tGState Filled(tBrush* brush) const { return tGState(ink.Get(), brush, font.Get(), nullptr); }
};

// What a primitive must leave as it found it: the selected style (and the device holding exactly
// its objects), the text colour, raster operation and mapping.
struct tPainterLook {
  tPen* pen;
  tBrush* brush;
  tFont* font;
  bool devicePen;  // the device holds the handles of the selected objects
  bool deviceBrush;
  bool deviceFont;
  COLORREF textColour;
  int rasterOp;
  int32_t scale[4];
  tLocation origin;
  bool operator==(const tPainterLook& other) const {
    return pen == other.pen && brush == other.brush && font == other.font && devicePen == other.devicePen &&
           deviceBrush == other.deviceBrush && deviceFont == other.deviceFont &&
           textColour == other.textColour && rasterOp == other.rasterOp && scale[0] == other.scale[0] &&
           scale[1] == other.scale[1] && scale[2] == other.scale[2] && scale[3] == other.scale[3] &&
           origin == other.origin;
  }
};
void PrintTo(const tPainterLook& look, std::ostream* out) {
  *out << "pen " << look.pen << " brush " << look.brush << " font " << look.font << " device "
       << look.devicePen << look.deviceBrush << look.deviceFont << " text " << look.textColour << " rop "
       << look.rasterOp << " scale " << look.scale[0] << "/" << look.scale[1] << " " << look.scale[2] << "/"
       << look.scale[3] << " origin " << look.origin.x << "," << look.origin.y;
}

tPainterLook look_of(tPainter& painter) {
  const tGState& state = painter.GetState();
  HDC dc = painter.GetDC();
  tPainterLook look{state.GetPen(),
                    state.GetBrush(),
                    state.GetFont(),
                    GetCurrentObject(dc, OBJ_PEN) == state.GetPen()->GetHandle(),
                    GetCurrentObject(dc, OBJ_BRUSH) == state.GetBrush()->GetHandle(),
                    GetCurrentObject(dc, OBJ_FONT) == state.GetFont()->GetHandle(),
                    GetTextColor(dc),
                    painter.GetRasterOp(),
                    {},
                    painter.GetOrigin()};
  painter.GetHorizontalScale(look.scale[0], look.scale[1]);
  painter.GetVerticalScale(look.scale[2], look.scale[3]);
  return look;
}

TEST_F(SceneTest, EveryPrimitiveLeavesThePainterAsItFoundIt) {
  const tLocation triangle[] = {{0, 0}, {20, 0}, {10, 15}};
  const tLocation shadowPoints[] = {{0, 30}, {30, 30}, {30, 0}};
  const tArea area{60, 40};
  struct tCase {
    const char* what;
    std::function<tGraphic*()> make;
  };
  const std::vector<tCase> cases = {
      {"line", [&] { return new tLine(0, 0, 20, 10, Ink()); }},
      {"placed line",
       [&] {
         tLine* line = new tLine({10, 10}, 20, 2);
         line->GetState() = Ink();
         return line;
       }},
      {"polyline", [&] { return new tPolyline(triangle, 3, Filled(green.Get())); }},
      {"filled polyline",
       [&] {
         tPolyline* line = new tPolyline(triangle, 3, Filled(green.Get()));
         line->SetPoints(triangle, 3, true);
         return line;
       }},
      {"rectangle",
       [&] {
         return new tRectangle({2, 2, 20, 10}, Filled(yellow.Get()), true, false);
       }},
      {"rounded rectangle",
       [&] {
         return new tRectangle({2, 2, 20, 10}, Filled(yellow.Get()), true, true);
       }},
      {"gradient rectangle",
       [&] {
         return new tRectangle({2, 2, 20, 10}, kRed, kBlue, false);
       }},
      {"ellipse",
       [&] {
         return new tEllipse({2, 2, 20, 10}, Filled(yellow.Get()), true);
       }},
      {"shadow", [&] { return new tShadow(shadowPoints, 4, kInk, kWhite, -1, -1, 1); }},
      {"dotted frame",
       [&] {
         return new tDottedFrame({2, 2, 20, 10}, Ink(), 1, 2);
       }},
      {"bitmap",
       [&] {
         return new tGraphicBitmap({2, 2}, block.Get(), kMagenta);
       }},
      {"label",
       [&] {
         return new tLabel("Label", {2, 2}, Filled(yellow.Get()), 0, true, 20);
       }},
      {"text",
       [&] {
         return new tText("wrapped words here", {0, 0}, Ink(), &area, 0, true);
       }},
      {"picture",
       [&] {
         tPicture* picture = new tPicture(Filled(cyan.Get()));
         picture->Add(new tRectangle({0, 0, 5, 5}, Filled(yellow.Get()), true, false));
         picture->Add(new tLine(0, 0, 9, 9));
         picture->SetOffset(3, 3);
         return picture;
       }},
  };
  tRef<tPen> painterPen(new tPen(RGB(10, 20, 30), PS_DASH, 1));
  tRef<tBrush> painterBrush(new tBrush(RGB(40, 50, 60), tBrush::kCross));
  tRef<tFont> painterFont(new tFont(true));
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tSurface surface(120, 80);
    tPainter painter(surface.dc());
    painter.SetScale(3, 2, 3, 2);
    painter.SetOrigin({5, 7});
    painter.SetPen(painterPen.Get());
    painter.SetBrush(painterBrush.Get());
    painter.SetFont(painterFont.Get());
    tRef<tGraphic> graphic(c.make());
    const tPainterLook before = look_of(painter);
    graphic->Draw(painter);
    EXPECT_EQ(look_of(painter), before) << "after Draw";
    graphic->DrawClipped(painter, {0, 0, 100, 100});
    EXPECT_EQ(look_of(painter), before) << "after DrawClipped";
    graphic->DrawBox(painter, true);
    graphic->DrawXorBox(painter);
    graphic->DrawHandles(painter);
    EXPECT_EQ(look_of(painter), before) << "after the boxes";
  }
}

// The scene, in logical units of a 420 x 300 canvas.
tPicture* make_scene(SceneTest& test, tPen* ink, tPen* thick, tBrush* paleBlue, tBrush* yellow, tBrush* green,
                     tBrush* cyan, tFont* font, tBitMap* block) {
  const tGState inkStyle(ink, nullptr, font, nullptr);
  const auto filled = [&](tBrush* brush) { return tGState(ink, brush, font, nullptr); };
  (void)test;
  tPicture* scene = new tPicture;

  // A card: a drop shadow, a rounded box and a nested picture of a label and a rule.
  tPicture* card = new tPicture;
  const tLocation drop[] = {{6, 66}, {106, 66}, {106, 6}};
  card->Add(
      new tShadow(drop, 6, RGB(0x90, 0x90, 0x90), kWhite, tShadow::kSameColour, tShadow::kSameColour, 0));
  card->Add(new tRectangle({0, 0, 100, 60}, filled(paleBlue), true, true));
  tPicture* inner = new tPicture(inkStyle);
  inner->Add(new tLabel("Nested", {0, 0}, inkStyle, tLabel::kLeft | tLabel::kTop, false, 0));
  inner->Add(new tLine(0, 20, 80, 20));
  inner->SetOffset(10, 8);
  card->Add(inner);
  card->SetOffset(20, 20);
  scene->Add(card);

  scene->Add(new tRectangle({140, 20, 120, 40}, kRed, kBlue, true));
  scene->Add(new tEllipse({280, 20, 120, 40}, filled(yellow), true));

  // An inner shadow inside a frame, and a dotted frame.
  scene->Add(new tRectangle({140, 80, 120, 50}, inkStyle, false, false));
  const tLocation inside[] = {{140, 129}, {140, 80}, {259, 80}};
  scene->Add(
      new tShadow(inside, 8, RGB(0xA0, 0xA0, 0xC0), kWhite, RGB(0x60, 0x60, 0x80), RGB(0xA0, 0xA0, 0xC0), 2));
  scene->Add(new tDottedFrame({280, 80, 120, 50}, inkStyle, 1, 2));

  // Placed lines of the four codes.
  const struct {
    tLocation point;
    int32_t target;
    int32_t code;
  } placed[] = {{{40, 100}, 120, 1}, {{60, 100}, 120, 2}, {{80, 110}, 100, 3}, {{80, 115}, 100, 4}};
  for (const auto& p : placed) {
    tLine* line = new tLine(p.point, p.target, p.code);
    line->GetState() = inkStyle;
    scene->Add(line);
  }

  // A filled polyline.
  const tLocation triangle[] = {{20, 150}, {110, 150}, {65, 200}, {20, 150}};
  tPolyline* polyline = new tPolyline(triangle, 4, tGState(thick, green, nullptr, nullptr));
  polyline->SetPoints(triangle, 4, true);
  scene->Add(polyline);

  // Labels in six alignments around marked anchors.
  const struct {
    tLocation anchor;
    uint32_t codes;
    const char* text;
  } labels[] = {{{145, 160}, tLabel::kLeft | tLabel::kTop, "left top"},
                {{270, 160}, tLabel::kRight | tLabel::kTop, "right top"},
                {{205, 185}, tLabel::kHorizontalCentre | tLabel::kVerticalCentre, "centre"},
                {{145, 212}, tLabel::kLeft | tLabel::kBottom, "left bottom"},
                {{270, 232}, tLabel::kRight | tLabel::kBottom, "right bottom"},
                {{200, 245}, tLabel::kHorizontalCentre | tLabel::kTop, "centre top"}};
  for (const auto& l : labels) {
    scene->Add(new tLine(l.anchor.x - 3, l.anchor.y, l.anchor.x + 4, l.anchor.y));
    scene->Add(new tLine(l.anchor.x, l.anchor.y - 3, l.anchor.x, l.anchor.y + 4));
    scene->Add(new tLabel(l.text, l.anchor, inkStyle, l.codes, l.codes == (tLabel::kLeft | tLabel::kTop), 0));
  }

  // Wrapped text in its area.
  const tArea area{110, 70};
  scene->Add(new tRectangle({285, 145, 110, 70}, inkStyle, false, false));
  tText* text = new tText("Word-wrapped text that runs over several lines of its area", {0, 0}, inkStyle,
                          &area, 1, true);
  text->MoveTo({285, 145});
  scene->Add(text);

  // A transparent bitmap over a cyan patch, and an opaque copy beside it.
  scene->Add(new tRectangle({300, 240, 20, 14}, tGState(nullptr, cyan, nullptr, nullptr), true, false));
  scene->Add(new tGraphicBitmap({304, 244}, block, kMagenta));
  scene->Add(new tGraphicBitmap({330, 244}, block, tGraphicBitmap::kOpaque));
  return scene;
}

TEST_F(SceneTest, AllPrimitivesInAWindowAtTwoZooms) {
  struct tZoom {
    const char* name;
    int32_t viewport;
    int32_t window;
  };
  for (const tZoom& zoom : std::vector<tZoom>{{"graphics_scene_100", 1, 1}, {"graphics_scene_150", 3, 2}}) {
    SCOPED_TRACE(zoom.name);
    const auto device = [&](int32_t logical) { return logical * zoom.viewport / zoom.window; };
    tTestWindow window(device(420), device(300), "Retained graphics");
    tRef<tPicture> scene(make_scene(*this, ink.Get(), thick.Get(), paleBlue.Get(), yellow.Get(), green.Get(),
                                    cyan.Get(), font.Get(), block.Get()));
    HDC dc = GetDC(window.handle());
    {
      tPainter painter(dc);
      tRef<tBrush> white(new tBrush(kWhite, tBrush::kSolid));
      painter.SetBackground(white.Get());
      painter.EraseRect({0, 0, device(420), device(300)});
      painter.SetScale(zoom.viewport, zoom.window, zoom.viewport, zoom.window);
      scene->Draw(painter);
    }
    ReleaseDC(window.handle(), dc);
    ASSERT_TRUE(win32_grab_window(window.handle(), grab_path(zoom.name).c_str()));

    HDC check = GetDC(window.handle());
    // The gradient's end colours at its left and right edges.
    const COLORREF left = GetPixel(check, device(140), device(40));
    const COLORREF right = GetPixel(check, device(260) - 1, device(40));
    EXPECT_GT(GetRValue(left), 240);
    EXPECT_LT(GetBValue(left), 15);
    EXPECT_GT(GetBValue(right), 240);
    EXPECT_LT(GetRValue(right), 15);
    // The cyan patch shows through the bitmap's magenta; its red block is drawn; the opaque copy
    // keeps its magenta.
    EXPECT_EQ(GetPixel(check, device(304) + 1, device(244) + 1), kCyan);
    EXPECT_EQ(GetPixel(check, device(307), device(247)), kRed);
    EXPECT_EQ(GetPixel(check, device(330) + 1, device(244) + 1), kMagenta);
    EXPECT_EQ(GetPixel(check, device(338) - 1, device(244)), kMagenta);  // stretched with the zoom
    EXPECT_EQ(GetPixel(check, device(338) - 1, device(250) - 1), kMagenta);
    // The code 2 staircase from the device point of (60, 100): two pixels down, one across.
    const int32_t x1 = device(60), y1 = device(100);
    EXPECT_EQ(GetPixel(check, x1 + 1, y1), kInk);
    EXPECT_EQ(GetPixel(check, x1 + 1, y1 + 1), kInk);
    EXPECT_NE(GetPixel(check, x1 + 1, y1 + 2), kInk);
    EXPECT_EQ(GetPixel(check, x1 + 2, y1 + 2), kInk);
    EXPECT_EQ(GetPixel(check, x1 + 2, y1 + 3), kInk);
    // The nested picture's rule lies at the sum of the offsets: (20 + 10, 20 + 8 + 20).
    EXPECT_EQ(GetPixel(check, device(30 + 40), device(48)), kInk);
    // The filled polyline's inside.
    EXPECT_EQ(GetPixel(check, device(65), device(165)), RGB(0x70, 0xC0, 0x70));
    ReleaseDC(window.handle(), check);
  }
}

}  // namespace

}  // namespace scene_test
