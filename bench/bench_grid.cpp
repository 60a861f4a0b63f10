// The record grid over an in-memory source of 100,000 records of 12 fields in a 1000 x 700
// window: opening it (construction, the columns, the first paint), paging down with the repaint
// forced, a jump to a far record, and a thumb released at half way.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/gui_bench_support.h"
#include "gui/browser/table_browser.h"
#include "gui/gui.h"
#include "gui/view.h"
#include "platform/win32/win32.h"
#include "tests/gui/browser/memory_browser_client.h"

namespace {

constexpr int32_t kRecords = 100000;

tMemoryBrowserClient* make_client() {
  std::vector<tMemoryBrowserClient::tField> fields;
  for (int i = 1; i <= 12; ++i)
    fields.push_back({"F" + std::to_string(i), "Field " + std::to_string(i), 80, 20, 400});
  auto* client = new tMemoryBrowserClient(fields, kRecords);
  client->recording = false;
  client->AddRef();
  return client;
}

// One open grid for the moving benchmarks.
struct tOpenGrid {
  tOpenGrid() {
    gui_bench::start_gui();
    client = make_client();
    view = new tView(0, tRect{0, 0, 1000, 700}, nullptr);
    view->AddRef();
    view->Show();
    grid = new tTableBrowser(view->GetLocalArea(), view, client, 0);
    grid->AddRef();
    grid->ReloadFields();
    grid->SetFocus();
    UpdateWindow(grid->GetHandle());
    gui_bench::pump();
  }
  ~tOpenGrid() {
    grid->Kill();
    grid->Release();
    view->Kill();
    view->Release();
    client->Release();
  }
  void Repaint() { UpdateWindow(grid->GetHandle()); }
  tMemoryBrowserClient* client;
  tView* view;
  tTableBrowser* grid;
};

void BM_GridOpen(benchmark::State& state) {
  gui_bench::start_gui();
  tMemoryBrowserClient* client = make_client();
  auto* view = new tView(0, tRect{0, 0, 1000, 700}, nullptr);
  view->AddRef();
  view->Show();
  for (auto _ : state) {
    auto* grid = new tTableBrowser(view->GetLocalArea(), view, client, 0);
    grid->AddRef();
    grid->ReloadFields();
    UpdateWindow(grid->GetHandle());
    state.PauseTiming();
    grid->Kill();
    grid->Release();
    gui_bench::pump();
    state.ResumeTiming();
  }
  view->Kill();
  view->Release();
  client->Release();
}
BENCHMARK(BM_GridOpen)->Unit(benchmark::kMillisecond);

// One iteration is one page; 100 pages in all.
void BM_GridPageDown(benchmark::State& state) {
  tOpenGrid open;
  for (auto _ : state) {
    open.grid->PageDown();
    open.Repaint();
  }
  state.counters["rows"] = open.grid->GetRowCount();
  state.counters["last_record"] = open.grid->GetCurrentRecord();
}
BENCHMARK(BM_GridPageDown)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_GridGoToFarRecord(benchmark::State& state) {
  tOpenGrid open;
  bool far = true;
  for (auto _ : state) {
    open.grid->GoToRecord(far ? 90000 : 10);
    open.Repaint();
    far = !far;
  }
}
BENCHMARK(BM_GridGoToFarRecord)->Unit(benchmark::kMillisecond);

void BM_GridThumbAtHalf(benchmark::State& state) {
  tOpenGrid open;
  for (auto _ : state) {
    SendMessageA(open.grid->GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, kRecords / 2), 0);
    open.Repaint();
    state.PauseTiming();
    open.grid->FirstRecord();
    open.Repaint();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GridThumbAtHalf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
