// One frame of a large diagram drawn through the Win32 layer: 10,000 rectangles, each with a
// line of text, into a window's raster buffer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win32/win32.h"

namespace {

// Times two loads on one shared popup window: a grid of rectangles with or without labels, and an
// inverted rectangle drawn twice. This initializer runs before main, so the Qt platform is chosen
// before a window exists; the 0 keeps a value the caller has already set.
const bool offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

HWND bench_window() {
  // The static makes the class registration and the window creation happen once, so the benchmarks
  // share one window.
  static HWND window = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "BenchCanvas";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "BenchCanvas", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900, nullptr,
                           nullptr, nullptr, nullptr);
  }();
  return window;
}

void draw_frame(HDC dc, int count, bool withText) {
  char label[32];
  for (int index = 0; index < count; ++index) {
    // Cells are 12 by 9 pixels, 100 to a row: index 9999 gives x = 1188 and y = 891, and its
    // rectangle ends at 1199, 899, just inside the 1200 by 900 window.
    const int x = (index % 100) * 12;
    const int y = (index / 100) * 9;
    Rectangle(dc, x, y, x + 11, y + 8);
    if (withText) {
      const int length = std::snprintf(label, sizeof label, "E%d", index);
      TextOutA(dc, x + 1, y, label, length);
    }
  }
}

void BM_RectanglesWithText(benchmark::State& state) {
  const HWND window = bench_window();
  const HDC dc = GetDC(window);
  LOGFONTA font{};
  font.lfHeight = -8;
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "MS Sans Serif");
  const HFONT handle = CreateFontIndirectA(&font);
  SelectObject(dc, handle);
  SetBkMode(dc, TRANSPARENT);
  const HBRUSH brush = CreateSolidBrush(RGB(255, 255, 220));
  SelectObject(dc, brush);
  for (auto _ : state) draw_frame(dc, static_cast<int>(state.range(0)), state.range(1) != 0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // Stock objects replace the brush and the font first, since GDI objects must not be deleted
  // while selected into a device context.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(brush);
  DeleteObject(handle);
  ReleaseDC(window, dc);
}
BENCHMARK(BM_RectanglesWithText)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond);

void BM_XorRubberBand(benchmark::State& state) {
  const HWND window = bench_window();
  const HDC dc = GetDC(window);
  // R2_NOT inverts the pixels under the pen, so the second identical Rectangle restores what the
  // first changed.
  SetROP2(dc, R2_NOT);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  for (auto _ : state) {
    Rectangle(dc, 100, 100, 700, 500);
    Rectangle(dc, 100, 100, 700, 500);
  }
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  ReleaseDC(window, dc);
}
BENCHMARK(BM_XorRubberBand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
