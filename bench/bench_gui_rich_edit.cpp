// The library's rich edit with a long text: 100,000 lines given at once (the time to open: the
// text set and the first page painted), then paged from top to bottom with Page Down, each page
// painted (the mean and the worst time per page, as counters).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/gui_bench_support.h"
#include "gui/gui.h"
#include "gui/rich_edit.h"
#include "gui/view.h"
#include "platform/win32/controls.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"

namespace {

// Loads one generated text into rich edits placed in a shared host view, painting by explicit
// render calls after the message queue is pumped. The GUI is started by a static initialiser,
// before main; text and host are made on first use and then kept.
constexpr int kLines = 100000;

// Only the initialiser's side effects matter. The final 0 lets a platform already set in the
// environment win.
const bool started = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
  return true;
}();

const std::string& long_text() {
  static const std::string text = [] {
    std::string built;
    built.reserve(static_cast<size_t>(kLines) * 64);
    char line[96];
    for (int index = 1; index <= kLines; ++index) {
      // The longest line, number 100000, takes 66 characters with its line end, so the 96-byte
      // buffer never cuts one short.
      std::snprintf(line, sizeof line, "%6d  ALTER TABLE ORDERS ADD CONSTRAINT FK_%d FOREIGN KEY;\r\n", index,
                    index);
      built += line;
    }
    return built;
  }();
  return text;
}

tView* host() {
  static tView* view = [] {
    auto* made = new tView(tView::kCaption, tRect{0, 0, 700, 520}, nullptr);
    made->AddRef();
    made->Show();
    return made;
  }();
  return view;
}

void BM_OpenLongText(benchmark::State& state) {
  for (auto _ : state) {
    auto* edit = new tRichEdit({0, 0, 680, 500}, host(), false, true);
    edit->SetText(long_text().c_str());
    gui_bench::pump();
    win32_render_window(edit->GetHandle());
    state.PauseTiming();
    edit->Kill();
    gui_bench::pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenLongText)->Unit(benchmark::kMillisecond)->Iterations(3);

// Starts with the caret at offset 0 and the first page already painted, so neither is charged to
// the first Page Down.
void BM_PageThroughLongText(benchmark::State& state) {
  auto* edit = new tRichEdit({0, 0, 680, 500}, host(), false, true);
  edit->SetText(long_text().c_str());
  edit->SetSelection(0, 0);
  edit->SetFocus();
  gui_bench::pump();
  win32_render_window(edit->GetHandle());
  double total = 0;
  double worst = 0;
  int64_t pages = 0;
  for (auto _ : state) {
    // Line indexes start at 0, so -1 cannot match and the first press is always counted.
    LRESULT last = -1;
    for (;;) {
      const auto begin = std::chrono::steady_clock::now();
      win32_post_input(edit->GetHandle(), WM_KEYDOWN, VK_NEXT, 1);
      win32_post_input(edit->GetHandle(), WM_KEYUP, VK_NEXT, 1);
      gui_bench::pump();
      win32_render_window(edit->GetHandle());
      const double took =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
      const LRESULT first = SendMessageA(edit->GetHandle(), EM_GETFIRSTVISIBLELINE, 0, 0);
      // An unchanged top line means the press did not scroll; leaving here keeps that press out of
      // the totals and the page count.
      if (first == last) break;  // the last page was reached
      last = first;
      total += took;
      worst = std::max(worst, took);
      ++pages;
    }
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["mean_ms"] = pages > 0 ? total / static_cast<double>(pages) : 0;
  state.counters["worst_ms"] = worst;
  edit->Kill();
  gui_bench::pump();
}
// One iteration only, because nothing scrolls back to the top: a second would count a single press
// at the bottom and stop, pulling the mean down.
BENCHMARK(BM_PageThroughLongText)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
