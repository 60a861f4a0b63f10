// A diagram painted through its surface into an 800 x 600 canvas and grabbed to PNG: the grid
// under everything, the layers (a rectangle under an entity), lines, a sub-category symbol, a
// text, the marks of a selection of two, and a hidden line left out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/document_test_support.h"

namespace erd_drawing_test {

namespace {

constexpr ZoomLevel kFull{100, 100, 100, 100};

std::string grab_path(const char* name) {
  return std::string(DIAGRAM_GRAB_FOLDER) + "/" + name + ".png";
}

class ErdDrawingTest : public DiagramTest {};

TEST_F(ErdDrawingTest, DiagramPaintedInItsLayers) {
  tTempFolder temp;
  tSettingsMainView mainView(temp.Path() + "/dalvo.ini");
  tRef<tDocument> diagram(new tDocument);
  tRef<tCadPerspective> perspective(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 800, 600}));
  perspective->SetZoomTable(&kFull, 1, 0);
  tRef<tView> frame(new tView(tView::kCaption, {0, 0, 820, 640}, nullptr));
  tRef<tCadView> canvas(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 800, 600}, frame.Get()));
  frame->Show();

  auto* rect = new tFlagBox(0, {60, 60}, 0x10 | 0x04, kErdRect);  // 90 x 70
  rect->fill = RGB(0xB0, 0xE0, 0xB0);
  auto* customer = new tFlagBox(65537, {100, 100}, 0x10);  // 90 x 30, overlapping the rectangle
  customer->fill = RGB(0x90, 0xB0, 0xF0);
  auto* order = new tFlagBox(65538, {400, 100}, 0x10);
  order->fill = RGB(0x90, 0xB0, 0xF0);
  auto* invoice = new tFlagBox(65539, {400, 400});
  invoice->fill = RGB(0xF0, 0xD0, 0x90);
  auto* symbol = new tTestSymbol(tObjKey(tObjKey::kSubCategory, 4).GetValue(), customer, invoice);
  symbol->MoveTo({140, 400});
  symbol->fill = RGB(0xE0, 0x90, 0x90);
  auto* text = new tFlagBox(0, {600, 60}, 0, kErdText);
  text->fill = RGB(0xFF, 0xFF, 0xC0);
  // Added in a mixed order: the layers decide what lies under what.
  for (tErdObj* object : std::initializer_list<tErdObj*>{customer, rect, order, invoice, symbol, text})
    diagram->AddObject(object, false);
  auto* line = new tHidingRelation(131077, customer, order);
  auto* hidden = new tHidingRelation(131078, order, invoice);
  hidden->hidden = true;
  diagram->AddObject(line, false);
  diagram->AddObject(hidden, false);
  diagram->AddObject(new tHidingRelation(tObjKey(tObjKey::kSubCategoryLine, 4).GetValue(), customer, symbol),
                     false);
  diagram->ShowGrid(true);
  diagram->AddToSelection(customer);
  diagram->AddToSelection(order);

  canvas->Invalidate(true);
  canvas->Update();
  ASSERT_TRUE(win32_grab_window(canvas->GetHandle(), grab_path("diagram_layers").c_str()));
  HDC dc = GetDC(canvas->GetHandle());
  const auto at = [dc](int x, int y) { return GetPixel(dc, x, y); };
  EXPECT_EQ(at(700, 500), static_cast<COLORREF>(tErdCad::kGridColour))
      << "a grid line crossing at (700, 500)";
  EXPECT_NE(at(710, 510), static_cast<COLORREF>(tErdCad::kGridColour)) << "between grid lines";
  EXPECT_EQ(at(70, 70), RGB(0xB0, 0xE0, 0xB0)) << "the rectangle";
  EXPECT_EQ(at(120, 120), RGB(0x90, 0xB0, 0xF0)) << "the entity over the rectangle";
  EXPECT_EQ(at(150, 410), RGB(0xE0, 0x90, 0x90)) << "the symbol";
  EXPECT_EQ(at(610, 70), RGB(0xFF, 0xFF, 0xC0)) << "the text";
  EXPECT_EQ(at(300, 115), RGB(0, 0, 0)) << "the line between the entities' centres";
  EXPECT_EQ(at(100 - 3, 100 - 3), RGB(255, 255, 255)) << "a selection mark of the first";
  EXPECT_EQ(at(400 + 90 + 2, 100 + 30 + 2), RGB(255, 255, 255)) << "a selection mark of the second";
  // The hidden line from (445, 115) to (420, 415) is not drawn: its middle shows the grid's
  // background only.
  EXPECT_NE(at(432, 265), RGB(0, 0, 0));
  ReleaseDC(canvas->GetHandle(), dc);

  canvas->Kill();
  frame->Kill();
  diagram->Cleanup();
}

}  // namespace

}  // namespace erd_drawing_test
