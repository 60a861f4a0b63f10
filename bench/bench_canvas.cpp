// Frames of a large diagram in a canvas window of 1280 x 1024: 2,500 boxes with a text each and
// 2,500 lines over the 8000 x 8000 extent, redrawn whole at 100% and at the zoom that shows the
// whole extent, and the damage-limited redraw after one box moved (with the objects it drew).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "graphics/cad_perspective.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/view.h"
#include "platform/win32/win32.h"
#include "tests/support/cad_doubles.h"

namespace {

const bool offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

const ZoomLevel kZooms[] = {{1024, 8000, 1024, 8000}, {100, 100, 100, 100}};

// A diagram that counts the objects its paints draw.
class tCountingDiagram : public tTestDiagram {
 public:
  void PaintRect(tCadView* view, tPainter& painter, const tRect& clip) override {
    tGraphicIter objects(root_.GetChildren());
    while (tGraphic* object = objects.Next()) drawn += object->Intersects(clip) ? 1 : 0;
    tTestDiagram::PaintRect(view, painter, clip);
  }
  long drawn = 0;
};

// The window, its canvas and the document, made once.
struct tScene {
  tScene() {
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    font.Reset(new tFont(FF_SWISS, "Arial", 0, font_height_from_points(8), false, false, false, false));
    pen.Reset(new tPen(RGB(0x20, 0x30, 0x80), PS_SOLID, 0));
    brush.Reset(new tBrush(RGB(0xD8, 0xE4, 0xF8), tBrush::kSolid));
    diagram.Reset(new tCountingDiagram);
    perspective.Reset(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 1280, 1024}));
    perspective->SetZoomTable(kZooms, 2, 1);
    frame.Reset(new tView(0, {0, 0, 1280, 1024}, nullptr));
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 1280, 1024}, frame.Get()));
    frame->Show();
    const tGState style(pen.Get(), brush.Get(), font.Get(), nullptr);
    char text[32];
    for (int index = 0; index < 2500; ++index) {
      const int32_t x = (index % 50) * 160 + 10;
      const int32_t y = (index / 50) * 160 + 10;
      std::snprintf(text, sizeof text, "Entity %d", index);
      tTestBox* box = new tTestBox({x, y, 110, 60}, text, style);
      diagram->AddGraphic(box, false, false);
      if (index == 0) moved = box;
    }
    for (int index = 0; index < 2500; ++index) {
      const int32_t x = (index % 50) * 160 + 120;
      const int32_t y = (index / 50) * 160 + 40;
      diagram->AddGraphic(new tTestLine({x, y}, {x + 50, y + 80}, pen.Get()), false, false);
    }
  }
  void Frame() {
    canvas->Invalidate(true);
    canvas->Update();
  }
  tRef<tFont> font;
  tRef<tPen> pen;
  tRef<tBrush> brush;
  tRef<tCountingDiagram> diagram;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
  tTestBox* moved = nullptr;
};

tScene& scene() {
  static tScene* made = new tScene;
  return *made;
}

void BM_FullRedraw(benchmark::State& state) {
  tScene& s = scene();
  s.perspective->SetZoomTable(kZooms, 2, static_cast<int32_t>(state.range(0)));
  s.perspective->MoveTo({0, 0});
  s.diagram->drawn = 0;
  for (auto _ : state) s.Frame();
  state.counters["objects"] = static_cast<double>(s.diagram->drawn) / static_cast<double>(state.iterations());
}
// 1: 100%, 0: the zoom showing the whole extent.
BENCHMARK(BM_FullRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterOneBoxMoved(benchmark::State& state) {
  tScene& s = scene();
  s.perspective->SetZoomTable(kZooms, 2, 1);
  s.perspective->MoveTo({0, 0});
  s.Frame();
  s.diagram->drawn = 0;
  int32_t step = 10;
  for (auto _ : state) {
    s.diagram->InvalidateObject(s.moved);
    s.moved->MoveTo({s.moved->GetPosition().x + step, s.moved->GetPosition().y});
    step = -step;
    s.diagram->InvalidateObject(s.moved);
    s.diagram->Refresh(true);
  }
  state.counters["objects"] = static_cast<double>(s.diagram->drawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RedrawAfterOneBoxMoved)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
