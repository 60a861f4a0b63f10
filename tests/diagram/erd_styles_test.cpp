// The default-style editors of the holder surface and the style-file section of the shared table:
// which slots an editor argument reaches, when a new pen or brush is made, and how the section
// reads back whole, with the selection-marks mend, and cut short.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "diagram/document/erd_cad.h"
#include "foundation/file.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/support/temp_folder.h"

namespace erd_styles_test {

namespace {

class ErdStylesTest : public DiagramTest {
 protected:
  void SetUp() override {
    view_ = std::make_unique<tStyledMainView>(temp_.Path() + "/dalvo.ini");
    ASSERT_TRUE(view_->loaded);
    holder_ = new tErdCad(tRect{0, 0, 0, 0}, view_->styles.Get());
    holder_->AddRef();
  }
  void TearDown() override {
    win32_remove_script();
    holder_->Cleanup();
    holder_->Release();
    view_.reset();
  }

  tResourceManager& Styles() { return *view_->styles; }
  tPen* PenAt(int32_t slot) { return dynamic_cast<tPen*>(Styles().GetResource(slot)); }
  tBrush* BrushAt(int32_t slot) { return dynamic_cast<tBrush*>(Styles().GetResource(slot)); }
  tFont* FontAt(int32_t slot) { return dynamic_cast<tFont*>(Styles().GetResource(slot)); }
  std::string File(const char* name) { return temp_.Path() + "/" + name; }

  tTempFolder temp_;
  std::unique_ptr<tStyledMainView> view_;
  tErdCad* holder_ = nullptr;
};

TEST_F(ErdStylesTest, FontAndColourArgumentSplitsIntoFontSlotAndPenSlot) {
  tPen* oldPen = PenAt(44);
  tFont* untouchedFont = FontAt(48);
  // 4244 = 50 x 84 + 44: the embedded diagrams' entity font and its colour.
  win32_install_script({{"ChooseFont", 1, "", {"Liberation Serif"}, {140, 700, 1, 0, 0, 0x0000FF}}});
  holder_->EditFontAndColor(nullptr, 4244);
  ASSERT_EQ(win32_exchanges().size(), 1u);
  ASSERT_NE(FontAt(50), nullptr);
  EXPECT_STREQ(FontAt(50)->GetLogFont()->lfFaceName, "Liberation Serif");
  EXPECT_NE(FontAt(50)->GetLogFont()->lfItalic, 0);
  ASSERT_NE(PenAt(44), nullptr);
  EXPECT_NE(PenAt(44), oldPen);
  EXPECT_EQ(PenAt(44)->GetColor(), 0x0000FFu);
  EXPECT_EQ(PenAt(44)->GetStyle(), static_cast<uint32_t>(PS_SOLID));
  EXPECT_EQ(FontAt(48), untouchedFont) << "only slots 50 and 44 change";

  // The same colour again: a new font, but the pen stays the object it was.
  tPen* keptPen = PenAt(44);
  win32_install_script({{"ChooseFont", 1, "", {"Liberation Sans"}, {80, 400, 0, 0, 0, 0x0000FF}}});
  holder_->EditFontAndColor(nullptr, 4244);
  EXPECT_STREQ(FontAt(50)->GetLogFont()->lfFaceName, "Liberation Sans");
  EXPECT_EQ(PenAt(44), keptPen);

  // Cancelled: nothing changes.
  tFont* keptFont = FontAt(50);
  win32_install_script({{"ChooseFont", 0, ""}});
  holder_->EditFontAndColor(nullptr, 4244);
  EXPECT_EQ(FontAt(50), keptFont);
  EXPECT_EQ(PenAt(44), keptPen);
}

TEST_F(ErdStylesTest, ColourEditorsMakeAnObjectOnlyForANewColour) {
  struct tCase {
    const char* name;
    void (tErdCad::*editor)(tWindow*, int32_t);
    int32_t slot;
    bool pen;
    bool popup;  // answered by the colour table, not the custom chooser
  };
  const std::vector<tCase> cases = {
      {"EditPenColor", &tErdCad::EditPenColor, 17, true, false},
      {"EditPenColor on the empty slot", &tErdCad::EditPenColor, 27, true, false},
      {"EditBrushColor", &tErdCad::EditBrushColor, 53, false, false},
      {"PickBrushColor", &tErdCad::PickBrushColor, 8, false, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& answers = c.popup ? view_->popupAnswers : view_->colourAnswers;
    tClassX* before = Styles().GetResource(c.slot);
    COLORREF current = static_cast<COLORREF>(-1);
    if (auto* pen = dynamic_cast<tPen*>(before)) current = pen->GetColor();
    if (auto* brush = dynamic_cast<tBrush*>(before)) current = brush->GetColor();

    // Cancelled, then the colour the slot already has: the slot keeps its object.
    answers = {static_cast<COLORREF>(-1), current};
    (holder_->*c.editor)(nullptr, c.slot);
    (holder_->*c.editor)(nullptr, c.slot);
    EXPECT_EQ(Styles().GetResource(c.slot), before);

    answers = {RGB(1, 2, 3)};
    (holder_->*c.editor)(nullptr, c.slot);
    tClassX* after = Styles().GetResource(c.slot);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    if (c.pen) {
      ASSERT_NE(PenAt(c.slot), nullptr);
      EXPECT_EQ(PenAt(c.slot)->GetColor(), RGB(1, 2, 3));
      EXPECT_EQ(PenAt(c.slot)->GetStyle(), static_cast<uint32_t>(PS_SOLID));
      EXPECT_EQ(PenAt(c.slot)->GetWidth(), 0);
    } else {
      ASSERT_NE(BrushAt(c.slot), nullptr);
      EXPECT_EQ(BrushAt(c.slot)->GetColor(), RGB(1, 2, 3));
    }
  }
}

TEST_F(ErdStylesTest, SectionReadsBackWithWhiteSelectionMarks) {
  Styles().SetResource(17, new tPen(RGB(9, 8, 7), PS_SOLID, 2), false, false);
  Styles().SetResource(53, new tBrush(RGB(20, 30, 40), tBrush::kSolid), false, false);
  Styles().SetResource(30, new tPen(RGB(255, 0, 0), PS_SOLID, 0), false, false);
  Styles().SetResource(62, new tBrush(RGB(1, 1, 1), tBrush::kSolid), false, false);  // not in the section
  {
    tFile file{tStr(File("styles.bin").c_str())};
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(holder_->WriteStyles(file));
    file.Close();
  }
  // The next start: a fresh table with the defaults reads the section.
  tStyledMainView next(temp_.Path() + "/next.ini");
  ASSERT_TRUE(next.loaded);
  tRef<tErdCad> reader(new tErdCad(tRect{0, 0, 0, 0}, next.styles.Get()));
  {
    tFile file{tStr(File("styles.bin").c_str())};
    ASSERT_TRUE(file.Open(tFile::kRead));
    EXPECT_TRUE(reader->ReadStyles(file));
  }
  auto* pen17 = dynamic_cast<tPen*>(next.styles->GetResource(17));
  ASSERT_NE(pen17, nullptr);
  EXPECT_EQ(pen17->GetColor(), RGB(9, 8, 7));
  EXPECT_EQ(pen17->GetWidth(), 2);
  auto* brush53 = dynamic_cast<tBrush*>(next.styles->GetResource(53));
  ASSERT_NE(brush53, nullptr);
  EXPECT_EQ(brush53->GetColor(), RGB(20, 30, 40));
  auto* marks = dynamic_cast<tPen*>(next.styles->GetResource(30));
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(marks->GetColor(), RGB(255, 255, 255)) << "the selection marks are always white";
  auto* brush62 = dynamic_cast<tBrush*>(next.styles->GetResource(62));
  ASSERT_NE(brush62, nullptr);
  EXPECT_EQ(brush62->GetColor(), RGB(102, 111, 139)) << "a slot outside the section starts at its default";
  reader->Cleanup();
}

TEST_F(ErdStylesTest, SectionCutAfterFortyEntriesEmptiesTheFortyFirst) {
  // The first forty entries of the section's order, written by hand with marked colours.
  enum tKind { kPen, kBrush, kFont };
  const std::vector<std::pair<tKind, int32_t>> first40 = {
      {kPen, 0},    {kPen, 17},   {kPen, 18},  {kPen, 19},   {kPen, 20},  {kPen, 1},   {kPen, 2},
      {kPen, 3},    {kPen, 4},    {kPen, 5},   {kPen, 6},    {kPen, 7},   {kPen, 30},  {kBrush, 8},
      {kBrush, 28}, {kBrush, 31}, {kFont, 11}, {kFont, 12},  {kFont, 13}, {kFont, 14}, {kFont, 15},
      {kFont, 16},  {kFont, 21},  {kFont, 26}, {kBrush, 32}, {kPen, 34},  {kPen, 40},  {kFont, 33},
      {kFont, 39},  {kPen, 36},   {kPen, 38},  {kFont, 35},  {kFont, 37}, {kPen, 41},  {kPen, 42},
      {kPen, 43},   {kPen, 44},   {kPen, 45},  {kBrush, 47}, {kFont, 48},
  };
  {
    tFile file{tStr(File("cut.bin").c_str())};
    ASSERT_TRUE(file.Create());
    int32_t mark = 1;
    for (const auto& [kind, slot] : first40) {
      if (kind == kPen) {
        tRef<tPen> pen(new tPen(RGB(mark, 0, 0), PS_SOLID, 0));
        write_pen(file, pen.Get());
      } else if (kind == kBrush) {
        tRef<tBrush> brush(new tBrush(RGB(mark, 0, 0), tBrush::kSolid));
        write_brush(file, brush.Get());
      } else {
        write_font(file, FontAt(slot));
      }
      ++mark;
    }
    file.Close();
  }
  ASSERT_NE(FontAt(49), nullptr);
  tFile file{tStr(File("cut.bin").c_str())};
  ASSERT_TRUE(file.Open(tFile::kRead));
  EXPECT_FALSE(holder_->ReadStyles(file));
  int32_t mark = 1;
  for (const auto& [kind, slot] : first40) {
    SCOPED_TRACE(slot);
    if (kind == kPen && slot != 30) {
      ASSERT_NE(PenAt(slot), nullptr);
      EXPECT_EQ(PenAt(slot)->GetColor(), RGB(mark, 0, 0));
    } else if (kind == kBrush) {
      ASSERT_NE(BrushAt(slot), nullptr);
      EXPECT_EQ(BrushAt(slot)->GetColor(), RGB(mark, 0, 0));
    }
    ++mark;
  }
  EXPECT_EQ(Styles().GetResource(49), nullptr) << "the forty-first entry of the order is emptied";
  ASSERT_NE(FontAt(50), nullptr) << "entries after it keep their values";
}

}  // namespace

}  // namespace erd_styles_test
