#pragma once
// The fixture of the free-shape and free-text tests: a diagram double on a style table of known
// pens, brushes and a font, shown in a canvas window of an offscreen frame at 100 % or 50 %,
// with mouse messages sent to the canvas, whole-canvas repaints, pixel reads, grabs to PNG and
// record round trips through a file.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "diagram/elements/erd_graphic_obj.h"
#include "diagram/elements/erd_model_box.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_shapes.h"
#include "diagram/elements/erd_text.h"
#include "foundation/file.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "graphics/reading_state.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/test_erd.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

inline constexpr COLORREF kShapeInk = RGB(0x20, 0x30, 0x80);   // style 27
inline constexpr COLORREF kShapeFill = RGB(0xF8, 0xE0, 0x60);  // style 28
inline constexpr COLORREF kTextInk = RGB(0x90, 0x10, 0x10);    // style 25
inline constexpr COLORREF kMarksInk = RGB(0x00, 0x00, 0x00);   // style 30
inline constexpr COLORREF kMarksFill = RGB(0x00, 0x80, 0x00);  // style 31

class FreeShapeTest : public DiagramTest {
 protected:
  static constexpr ZoomLevel kZooms[] = {{50, 100, 50, 100}, {100, 100, 100, 100}};

  void SetUp() override {
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(test_resource_library()));  // the menus' texts
    styles.Reset(new tResourceManager(tErdObj::kStyleCount));
    tRef<tPen> textInk(new tPen(kTextInk, PS_SOLID, 0));
    tRef<tFont> font(make_text_font());
    tRef<tPen> ink(new tPen(kShapeInk, PS_SOLID, 1));
    tRef<tBrush> fill(new tBrush(kShapeFill, tBrush::kSolid));
    tRef<tPen> marksInk(new tPen(kMarksInk, PS_SOLID, 0));
    tRef<tBrush> marksFill(new tBrush(kMarksFill, tBrush::kSolid));
    styles->SetResource(25, textInk.Get(), false, false);
    styles->SetResource(26, font.Get(), false, false);
    styles->SetResource(27, ink.Get(), false, false);
    styles->SetResource(28, fill.Get(), false, false);
    styles->SetResource(30, marksInk.Get(), false, false);
    styles->SetResource(31, marksFill.Get(), false, false);
    diagram.Reset(new tTestErd(nullptr, styles.Get()));
  }

  void TearDown() override {
    if (canvas) canvas->Kill();
    if (frame) frame->Kill();
    diagram->Cleanup();
    tErdObj::SetMenuObject(nullptr);
    // As the main window does when it closes: the kept menus go before the GUI does.
    tErdGraphicObj::ReleaseMenu();
    tErdPoly::ReleaseMenu();
    tErdText::ReleaseMenu();
    tErdModelBox::ReleaseMenu();
  }

  // A canvas of 400 x 300 pixels over the diagram at the zoom (index into kZooms).
  void ShowCanvas(int32_t zoom = 1) {
    perspective.Reset(new tCadPerspective({0, 0, 4000, 4000}, {0, 0, 400, 300}));
    perspective->SetZoomTable(kZooms, 2, zoom);
    perspective->SetScrollSteps(30, 30, 30, 30);
    frame.Reset(new tView(tView::kCaption, {0, 0, 420, 340}, nullptr));
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 400, 300}, frame.Get()));
    frame->Show();
    diagram->ShowIn(canvas.Get());
    Repaint();
  }

  template <class tElement>
  tElement* Place(tElement* element) {
    tRef<tElement> held(element);
    EXPECT_TRUE(diagram->AddObject(element, false));
    return element;
  }

  void Repaint() {
    canvas->Invalidate(true);
    canvas->Update();
  }
  COLORREF At(int x, int y) {
    HDC dc = GetDC(canvas->GetHandle());
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(canvas->GetHandle(), dc);
    return colour;
  }
  // The canvas's background, read where nothing is drawn.
  COLORREF Background() { return At(399, 299); }
  // Whether any pixel of the device rectangle has the colour.
  bool AnyIn(const tRect& area, COLORREF colour) {
    HDC dc = GetDC(canvas->GetHandle());
    bool found = false;
    for (int y = area.y; y < area.y + area.height && !found; ++y)
      for (int x = area.x; x < area.x + area.width && !found; ++x) found = GetPixel(dc, x, y) == colour;
    ReleaseDC(canvas->GetHandle(), dc);
    return found;
  }
  // Whether any pixel of the device rectangle differs from the colour.
  bool AnyOther(const tRect& area, COLORREF colour) {
    HDC dc = GetDC(canvas->GetHandle());
    bool found = false;
    for (int y = area.y; y < area.y + area.height && !found; ++y)
      for (int x = area.x; x < area.x + area.width && !found; ++x) found = GetPixel(dc, x, y) != colour;
    ReleaseDC(canvas->GetHandle(), dc);
    return found;
  }
  // Mouse messages at diagram points (the canvas is not scrolled; the zoom maps them).
  void Mouse(UINT message, tLocation point, WPARAM keys = 0) {
    const tLocation window = canvas->DiagramToWindowPoint(point);
    SendMessageA(canvas->GetHandle(), message, keys, MAKELPARAM(window.x, window.y));
  }
  void Drag(tLocation from, std::vector<tLocation> through) {
    Mouse(WM_LBUTTONDOWN, from, MK_LBUTTON);
    for (tLocation point : through) Mouse(WM_MOUSEMOVE, point, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, through.empty() ? from : through.back());
  }
  std::string Grab(const std::string& name) {
    const std::string path = std::string(DIAGRAM_GRAB_FOLDER) + "/" + name + ".png";
    EXPECT_TRUE(win32_grab_window(canvas->GetHandle(), path.c_str()));
    return path;
  }

  tRef<tResourceManager> styles;
  tRef<tTestErd> diagram;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
};

// Record files: what Write gives, and Read on a fresh element of the file's bytes cut to a length.
inline std::vector<char> written_record(tErdObj& element, const tTempFolder& folder) {
  const std::string path = folder / "record.bin";
  {
    tFile file(path.c_str());
    EXPECT_TRUE(file.Create());
    EXPECT_TRUE(element.Write(file));
    file.Close();
  }
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the bytes (after the leading kind, as the diagram reader does) into the element.
inline bool read_record(tErdObj& element, const std::vector<char>& bytes, const tTempFolder& folder,
                        bool oldFormat = false) {
  const std::string path = folder / "read.bin";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  tFile file(path.c_str());
  if (!file.Open(tFile::kRead)) return false;
  int32_t kind = 0;
  if (!file.ReadLong(kind)) return false;
  if (oldFormat) set_display_reading_state("1.00", true);
  const bool ok = element.Read(file);
  if (oldFormat) clear_display_reading_state();
  return ok;
}

// Every record: read back, written again byte for byte; every shorter cut fails to read.
inline void expect_record_round_trip(tErdObj& element, const std::function<tErdObj*()>& make) {
  tTempFolder folder;
  const std::vector<char> bytes = written_record(element, folder);
  ASSERT_GT(bytes.size(), 4u);
  tRef<tErdObj> read(make());
  ASSERT_TRUE(read_record(*read, bytes, folder));
  EXPECT_EQ(written_record(*read, folder), bytes);
  for (size_t length = 4; length < bytes.size(); ++length) {
    tRef<tErdObj> cut(make());
    EXPECT_FALSE(read_record(*cut, std::vector<char>(bytes.begin(), bytes.begin() + length), folder))
        << "cut at " << length << " of " << bytes.size();
  }
}
