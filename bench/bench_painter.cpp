// One frame of a large diagram drawn through the painter: 10,000 boxes, each filled, framed by a
// wide dashed pen (drawn as parallel strokes) and labelled, into a window's raster buffer. Set
// beside bench_win32, which draws the same boxes with the layer's GDI calls alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "gui/brush.h"
#include "gui/font.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "platform/win32/win32.h"

namespace {

const bool offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

HWND bench_window() {
  static HWND window = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "BenchPainter";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "BenchPainter", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900, nullptr,
                           nullptr, nullptr, nullptr);
  }();
  return window;
}

// A box as the diagram draws it: fill and a solid frame, a dashed border of the given width,
// its label.
void draw_frame(tPainter& painter, tPen& frame, tPen& border, tBrush& fill, int count) {
  char label[32];
  for (int index = 0; index < count; ++index) {
    const int32_t x = (index % 100) * 12;
    const int32_t y = (index / 100) * 9;
    painter.SetPen(&frame);
    painter.SetBrush(&fill);
    painter.DrawRectangle({x, y, 11, 8}, true);
    painter.SetPen(&border);
    painter.DrawLine({x, y + 8}, {x + 10, y + 8});
    painter.DrawLine({x + 10, y}, {x + 10, y + 8});
    std::snprintf(label, sizeof label, "E%d", index);
    painter.DrawText(label, {x + 1, y}, false);
  }
}

void BM_PainterBoxesWithDashedBorders(benchmark::State& state) {
  const HWND window = bench_window();
  const HDC dc = GetDC(window);
  {
    tPainter painter(dc);
    tPen frame(0x000000, PS_SOLID, 1);
    tPen border(0x800000, PS_DASH, static_cast<int32_t>(state.range(1)));
    tBrush fill(RGB(255, 255, 220), tBrush::kSolid);
    tFont font(FF_SWISS, "MS Sans Serif", 0, -8, false, false, false, false);
    painter.SetFont(&font);
    for (auto _ : state) draw_frame(painter, frame, border, fill, static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    painter.SetPen(nullptr);
    painter.SetBrush(nullptr);
    painter.SetFont(nullptr);
  }
  ReleaseDC(window, dc);
}
BENCHMARK(BM_PainterBoxesWithDashedBorders)
    ->Args({10000, 3})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
