// The free text: its area through the record (and none for a zero side), the framed resize, the
// editor round trip of line breaks and its Cancel, the length limit and the old bytes of the
// record, its menu, and free, area and framed texts drawn at 100 % and 50 %.

#include "diagram/elements/erd_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/rubber_band.h"
#include "graphics/text.h"
#include "gui/menu.h"
#include "tests/diagram/free_shape_fixture.h"

namespace erd_text_test {

namespace {

// The editor's stand-in: keeps what it was shown and answers with the script's text and result.
struct tEditorScript {
  std::vector<std::string> shown;
  std::string answer;
  bool confirm = true;
};

class ErdTextTest : public FreeShapeTest {
 protected:
  void SetUp() override {
    FreeShapeTest::SetUp();
    previous_ = set_free_text_editor([this](tString& text) {
      script.shown.emplace_back(text.Str());
      if (script.confirm) text = script.answer.c_str();
      return script.confirm;
    });
  }
  void TearDown() override {
    set_free_text_editor(previous_);
    FreeShapeTest::TearDown();
  }

  tEditorScript script;

 private:
  tFreeTextEditor previous_;
};

std::string text_of(const tErdText& text) {
  return text.GetText().Str();
}

TEST_F(ErdTextTest, AreaComesBackWithTheRecordAndAZeroSideMeansNone) {
  const tArea area{200, 60};
  const std::string words = "A note that is long enough to be wrapped inside the area it was given";
  tErdText* fixed = Place(new tErdText(0, words.c_str(), {30, 40}, &area, 2 | 4, kNormal));
  tTempFolder folder;
  tRef<tErdText> read(new tErdText);
  ASSERT_TRUE(read_record(*read, written_record(*fixed, folder), folder));
  ASSERT_NE(read->GetTextPicture()->GetArea(), nullptr);
  EXPECT_EQ(read->GetTextPicture()->GetArea()->width, 200);
  EXPECT_EQ(read->GetTextPicture()->GetArea()->height, 60);
  EXPECT_EQ(text_of(*read), words);
  ASSERT_TRUE(diagram->AddObject(read.Get(), false));
  // Laid out inside the area: wrapped to several lines no wider than 200.
  EXPECT_GT(read->GetTextPicture()->GetCount(), 1);
  EXPECT_LE(read->GetTextPicture()->GetOwnBounds().width, 200);

  // A stored area with a side of 0 is no area: the text takes its natural extent.
  for (const tArea stored : {tArea{0, 60}, tArea{200, 0}}) {
    SCOPED_TRACE(std::to_string(stored.width) + " x " + std::to_string(stored.height));
    std::vector<char> bytes = written_record(*fixed, folder);
    const size_t at = bytes.size() - 8;
    for (int i = 0; i < 4; ++i) {
      bytes[at + i] = static_cast<char>((stored.width >> (8 * i)) & 0xFF);
      bytes[at + 4 + i] = static_cast<char>((stored.height >> (8 * i)) & 0xFF);
    }
    tRef<tErdText> natural(new tErdText);
    ASSERT_TRUE(read_record(*natural, bytes, folder));
    tRef<tErdText> same(new tErdText(0, words.c_str(), {0, 0}, nullptr, 0, kNormal));
    EXPECT_EQ(natural->GetTextPicture()->GetArea()->width, same->GetTextPicture()->GetArea()->width);
    EXPECT_EQ(natural->GetTextPicture()->GetArea()->height, same->GetTextPicture()->GetArea()->height);
  }
}

TEST_F(ErdTextTest, RecordsRoundTripEveryCutFailsAndANegativeLengthIsAnError) {
  tRef<tPen> ink(new tPen(RGB(1, 2, 3), PS_SOLID, 0));
  tRef<tFont> font(make_text_font());
  const tArea area{120, 40};
  tRef<tErdText> plain(new tErdText(0, "Orders\nby month", {-10, 20}, nullptr, 4, kNormal));
  tRef<tErdText> styled(new tErdText(0, "Größe", {5, 5}, &area, 2 | 8, kNormal));
  styled->SetStyle(25, ink.Get(), false);
  styled->SetStyle(26, font.Get(), false);
  tRef<tErdText> empty(new tErdText(0, "", {0, 0}, nullptr, 4, kNormal));
  for (tErdText* text : {plain.Get(), styled.Get(), empty.Get()}) {
    SCOPED_TRACE(text_of(*text));
    expect_record_round_trip(*text, [] { return new tErdText; });
  }

  tTempFolder folder;
  std::vector<char> bytes = written_record(*plain, folder);
  // Kind 4, x 4, y 4, flags 4, state 2, key 4, no pen 1, no font 1, then the length.
  const size_t lengthAt = 24;
  ASSERT_EQ(bytes[lengthAt], static_cast<char>(15));
  bytes[lengthAt] = static_cast<char>(0xFE);
  bytes[lengthAt + 1] = static_cast<char>(0xFF);
  tRef<tErdText> negative(new tErdText);
  EXPECT_FALSE(read_record(*negative, bytes, folder));
}

TEST_F(ErdTextTest, OldBytesAreWindows1252AndOldAreasSixteenBit) {
  std::vector<char> bytes;
  const auto put = [&](int64_t value, int size) {
    for (int at = 0; at < size; ++at) bytes.push_back(static_cast<char>((value >> (8 * at)) & 0xFF));
  };
  put(kErdText, 4);
  put(7, 2);  // x, y: 16-bit in a "1.00" file
  put(8, 2);
  put(2, 4);
  put(1, 2);
  put(0, 4);
  put(0, 1);
  put(0, 1);
  const std::string old =
      "Gr\xF6\xDF"
      "e \x80";  // not UTF-8
  put(static_cast<int64_t>(old.size()), 2);
  bytes.insert(bytes.end(), old.begin(), old.end());
  put(90, 2);
  put(30, 2);
  tTempFolder folder;
  tRef<tErdText> read(new tErdText);
  ASSERT_TRUE(read_record(*read, bytes, folder, true));
  EXPECT_EQ(text_of(*read), "Größe €");
  EXPECT_EQ(read->GetPosition(), (tLocation{7, 8}));
  EXPECT_EQ(read->GetTextPicture()->GetArea()->width, 90);
  EXPECT_EQ(read->GetTextPicture()->GetArea()->height, 30);
  // Written again, the text is UTF-8 with its length in bytes.
  const std::vector<char> again = written_record(*read, folder);
  const std::string utf8 = "Größe €";
  EXPECT_EQ(again[24], static_cast<char>(utf8.size()));
  EXPECT_EQ(std::string(again.begin() + 26, again.begin() + 26 + static_cast<long>(utf8.size())), utf8);
}

TEST_F(ErdTextTest, LongTextsAreCutAtACharacterBoundary) {
  // 32766 bytes of "a" and a two-byte character: the character would pass the 16-bit length.
  const std::string longText = std::string(32766, 'a') + "é" + "tail";
  tRef<tErdText> text(new tErdText(0, longText.c_str(), {0, 0}, nullptr, 4, kNormal));
  EXPECT_EQ(text->GetText().Length(), 32766);
  tTempFolder folder;
  const std::vector<char> bytes = written_record(*text, folder);
  EXPECT_EQ(static_cast<uint8_t>(bytes[24]) | (static_cast<uint8_t>(bytes[25]) << 8), 32766);
  tRef<tErdText> read(new tErdText);
  ASSERT_TRUE(read_record(*read, bytes, folder));
  EXPECT_EQ(read->GetText().Length(), 32766);
  // An edit that returns more is cut the same way.
  script.answer = std::string(40000, 'b');
  ASSERT_TRUE(text->EditText());
  EXPECT_EQ(text->GetText().Length(), 32767);
}

TEST_F(ErdTextTest, FramedResizeShrinksTheAreaByTheFrame) {
  ShowCanvas();
  // The frame lies 5 around the text: a text at (45, 35) has its box at (40, 30).
  tErdText* text = Place(new tErdText(0, "Framed", {45, 35}, nullptr, 8, kNormal));
  EXPECT_FALSE(text->IsResizable());
  ASSERT_EQ(text->GetBox().x, 40);
  ASSERT_EQ(text->GetBox().y, 30);
  text->SetState(kSelected);
  text->SetActiveHandle(3);
  text->SetState(kSizing);
  ASSERT_TRUE(text->TrackResize(canvas.Get(), {0, 0}));  // makes the band from the box
  ASSERT_TRUE(text->TrackResize(canvas.Get(), {139, 79}));
  ASSERT_EQ(text->GetSizingBand()->GetRect(), (tRect{40, 30, 100, 50}));
  ASSERT_TRUE(text->EndResize(canvas.Get(), {139, 79}, nullptr));
  EXPECT_EQ(text->GetTextPicture()->GetArea()->width, 90);
  EXPECT_EQ(text->GetTextPicture()->GetArea()->height, 40);
  EXPECT_EQ(text->GetPosition(), (tLocation{45, 35}));
  EXPECT_NE(text->GetFlags() & kTextFixedArea, 0u);
  EXPECT_EQ(text->GetObjectState(), kSelected);
  EXPECT_EQ(text->GetSizingBand(), nullptr);
  EXPECT_EQ(text->GetActiveHandle(), kNoHandle);

  // A press on the selected text asks it for no handle: a drag moves it.
  Repaint();
  Drag({60, 45}, {{70, 50}, {80, 55}});
  EXPECT_EQ(text->GetPosition(), (tLocation{65, 45}));
  EXPECT_EQ(text->GetTextPicture()->GetArea()->width, 90);
}

TEST_F(ErdTextTest, EditingStoresLineBreaksAndCancelKeepsTheText) {
  const tArea area{150, 40};
  tErdText* text = Place(new tErdText(0, "first", {10, 10}, &area, 2, kNormal));
  diagram->SetModified(false);
  script.answer = "Orders\r\nby month";
  ASSERT_TRUE(text->EditText());
  EXPECT_EQ(text_of(*text), "Orders \nby month");
  EXPECT_TRUE(diagram->IsModified());
  // The area given by a resize is dropped: the natural extent of the new text.
  tRef<tErdText> natural(new tErdText(0, "Orders \nby month", {0, 0}, nullptr, 0, kNormal));
  EXPECT_EQ(text->GetTextPicture()->GetArea()->width, natural->GetTextPicture()->GetArea()->width);
  EXPECT_NE(text->GetFlags() & kTextFixedArea, 0u);  // the bit stays as it was
  // The next edit shows the two lines as the editor gave them.
  script.confirm = false;
  EXPECT_FALSE(text->EditText());
  ASSERT_EQ(script.shown.size(), 2u);
  EXPECT_EQ(script.shown[0], "first");
  EXPECT_EQ(script.shown[1], "Orders\r\nby month");
  EXPECT_EQ(text_of(*text), "Orders \nby month");  // Cancel keeps it

  // Without an editor installed nothing is edited.
  const tFreeTextEditor kept = set_free_text_editor(nullptr);
  EXPECT_FALSE(text->EditText());
  set_free_text_editor(kept);
}

TEST_F(ErdTextTest, MenuEditsAndStylesFollowTheTableUnlessOwn) {
  tErdText* text = Place(new tErdText(0, "Note", {10, 10}, nullptr, 4, kNormal));
  tPopUpMenu* menu = text->GetContextMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(tErdObj::MenuObject(), text);
  std::vector<std::string> texts;
  for (int32_t position = 1; position <= menu->GetItemCount(); ++position)
    texts.push_back(menu->IsSeparator(position, true) ? "-" : menu->GetItemText(position, true).Str());
  EXPECT_EQ(texts, (std::vector<std::string>{"&Edit...", "-", "&Text Font...", "&Delete", "&Use Defaults",
                                             "-", "Send &To", "-", "&Align..."}));
  EXPECT_EQ(menu->GetItemRecord(3, true)->value, 26 * 84 + 25);
  script.answer = "Edited";
  ASSERT_TRUE(menu->HandleCommand(GetMenuItemID(menu->GetHandle(), 0)));
  EXPECT_EQ(text_of(*text), "Edited");

  EXPECT_EQ(text->GetState().GetPen(), styles->GetResource(25));
  EXPECT_TRUE(text->OnResourceChanged(25));
  EXPECT_TRUE(text->OnResourceChanged(26));
  EXPECT_FALSE(text->OnResourceChanged(27));
  tRef<tPen> own(new tPen(RGB(0, 0, 200), PS_SOLID, 0));
  text->SetStyle(25, own.Get(), false);
  text->SetStyle(27, own.Get(), false);  // a shape's index: not the text's
  EXPECT_EQ(text->GetOwnStyle(27), nullptr);
  EXPECT_EQ(text->GetState().GetPen(), own.Get());
  EXPECT_FALSE(text->OnResourceChanged(25));
  text->UseDefaultStyles(nullptr, 0);
  EXPECT_EQ(text->GetOwnStyle(25), nullptr);
  EXPECT_EQ(text->GetState().GetPen(), styles->GetResource(25));
}

TEST_F(ErdTextTest, DrawnFreeInAnAreaAndFramed) {
  for (const int32_t zoom : {1, 0}) {
    SCOPED_TRACE(zoom == 1 ? "100 %" : "50 %");
    ShowCanvas(zoom);
    const auto device = [&](tLocation point) { return canvas->DiagramToWindowPoint(point); };
    const tArea area{120, 50};
    tErdText* free = Place(new tErdText(0, "Free text\nsecond line", {20, 20}, nullptr, 4, kNormal));
    tErdText* inArea = Place(new tErdText(0, "Wrapped words inside a fixed area of the diagram", {200, 20},
                                          &area, 2 | 4, kNormal));
    tErdText* framed = Place(new tErdText(0, "Framed", {40, 150}, nullptr, 8, kNormal));
    Repaint();
    Grab(zoom == 1 ? "free_texts_100" : "free_texts_50");
    const COLORREF paper = Background();
    for (tErdText* text : {free, inArea, framed}) {
      const tRect box = text->GetBox();
      const tLocation from = device({box.x, box.y});
      const tLocation to = device({box.x + box.width, box.y + box.height});
      const tRect shown{from.x, from.y, to.x - from.x, to.y - from.y};
      // At 100 % the glyphs show the text colour itself; at 50 % they are smoothed into the paper.
      if (zoom == 1)
        EXPECT_TRUE(AnyIn(shown, kTextInk));
      else
        EXPECT_TRUE(AnyOther(shown, paper));
    }
    // The wrapped text stays inside its area's width.
    const tRect wrapped = inArea->GetBox();
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(inArea->GetTextPicture()->GetCount(), 1);
    // The frame: its edge 5 left of the text in the text's colour, filled inside, paper outside.
    const tRect frameBox = framed->GetBox();
    EXPECT_EQ(frameBox.x, 35);
    const tLocation edge = device({35, 150 + 5});
    EXPECT_TRUE(AnyIn({edge.x - 1, edge.y, 3, 1}, kTextInk));
    EXPECT_EQ(At(edge.x - 3, edge.y), paper);
    // Filled inside with the painter's default white brush: a text has no brush of its own.
    EXPECT_EQ(At(edge.x + 2, edge.y), RGB(255, 255, 255));
    canvas->Kill();
    frame->Kill();
    canvas.Reset(nullptr);
    frame.Reset(nullptr);
    diagram->Cleanup();
    diagram.Reset(new tTestErd(nullptr, styles.Get()));
  }
}

}  // namespace

}  // namespace erd_text_test
