// The record grid over a real xBase table of 100,000 records of 12 fields with a character tag,
// through the descriptor source, in a 1000 x 700 window: opening it (source, field list, grid,
// first paint), paging down with the repaint forced, a record found by key and shown, a thumb
// released at half way, and a type-ahead match 50,000 records on.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_main.h"
#include "bench/gui_bench_support.h"
#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/browser/descriptor_browser_client.h"
#include "gui/browser/table_browser.h"
#include "gui/clock.h"
#include "gui/gui.h"
#include "gui/view.h"
#include "platform/win32/controls.h"
#include "platform/win32/win32.h"
#include "platform/xbase/context.h"
#include "tests/support/temp_folder.h"

namespace {

// Fills one table on first use and keeps it for the whole process, then reads it through a
// descriptor client that feeds a grid inside a plain view. The open benchmark makes and drops
// client and grid in each iteration, while the others move a grid that tOpenGrid sets up once per
// run. A move is followed by UpdateWindow, which paints at once if part of the window is invalid,
// so the paint falls inside the measured time. The moving benchmarks report the record they
// reached as a counter, so a move that did nothing shows up.
constexpr int32_t kRecords = 100000;
constexpr int32_t kNameField = 1;
// Has to lie within 1..kRecords, or no row gets the "Z" name and the type-ahead has nothing to
// find.
constexpr int32_t kTypeAheadTarget = 50001;  // the only name starting with "Z"

// The offset keeps the number at seven digits, so names sort as text in record order: 10 gives
// "A1000010", 90000 gives "A1090000". The target, "Z1050001", sorts after them all.
std::string name_of(int32_t record) {
  return (record == kTypeAheadTarget ? "Z" : "A") + std::to_string(1000000 + record);
}

// The table, made once for the whole run in a temporary folder.
tTableDescr* items_table() {
  // Both statics are initialised on the first call only, the folder first because the table's path
  // is built from it.
  static tTempFolder folder("dalvo-bench-grid");
  static tTableDescr* table = [] {
    tCodeBase::Instance()->Init();
    tCodeBase::Instance()->Context()->ClearError();
    last_error().Take();
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    fields->AddField("NAME", 'C', 20, 0);
    fields->AddField("CODE", 'C', 10, 0);
    fields->AddField("QTY", 'N', 10, 2);
    fields->AddField("COUNT", 'N', 6, 0);
    fields->AddField("OK", 'L', 1, 0);
    fields->AddField("WHEN", 'D', 8, 0);
    fields->AddField("CITY", 'C', 24, 0);
    fields->AddField("STREET", 'C', 30, 0);
    fields->AddField("ZIP", 'C', 8, 0);
    fields->AddField("PRICE", 'N', 12, 2);
    fields->AddField("GROUP", 'C', 4, 0);
    fields->AddField("REMARK", 'C', 40, 0);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    tags->AddTag("BYNAME", "UPPER(NAME)", "", false, false);
    auto* made = new tTableDescr((folder / "ITEMS").c_str(), fields.Get(), tags.Get());
    made->AddRef();
    for (int32_t record = 1; record <= kRecords; ++record) {
      tRef<tDescriptor> row(made->GetItem(made->Append()));
      row->PutField(name_of(record).c_str(), 1);
      // The remainder makes codes repeat: record 9973 gets "0" and record 9974 gets "1" again.
      row->PutField(std::to_string(record % 9973).c_str(), 2);
      row->PutField(std::to_string(record * 0.25).c_str(), 3);
      row->PutField(std::to_string(record % 1000).c_str(), 4);
      row->PutField(record % 2 ? "T" : "F", 5);
      row->PutField("20240131", 6);
      row->PutField("Springfield", 7);
      row->PutField("Evergreen Terrace", 8);
      row->PutField("12345", 9);
      row->PutField("19.99", 10);
      row->PutField("G1", 11);
      row->PutField("a remark of some length", 12);
    }
    made->Flush();
    made->SelectTag("");
    return made;
  }();
  return table;
}

struct tOpenGrid {
  tOpenGrid() {
    gui_bench::start_gui();
    client = new tDescriptorBrowserClient(items_table());
    client->AddRef();
    client->BuildFields();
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
  // Takes things down in reverse: the grid goes before the view that hosts it and the client it
  // reads from. Each Release pairs with one AddRef in the constructor.
  ~tOpenGrid() {
    grid->Kill();
    grid->Release();
    view->Kill();
    view->Release();
    client->Cleanup();
    client->Release();
  }
  // A copy would hold the same three pointers and release them a second time.
  tOpenGrid(const tOpenGrid&) = delete;
  tOpenGrid& operator=(const tOpenGrid&) = delete;
  void Repaint() { UpdateWindow(grid->GetHandle()); }
  tDescriptorBrowserClient* client;
  tView* view;
  tTableBrowser* grid;
};

void BM_GridTableOpen(benchmark::State& state) {
  gui_bench::start_gui();
  // Fetched ahead of the loop, so that filling 100,000 records is not counted as opening time.
  tTableDescr* table = items_table();
  auto* view = new tView(0, tRect{0, 0, 1000, 700}, nullptr);
  view->AddRef();
  view->Show();
  for (auto _ : state) {
    auto* client = new tDescriptorBrowserClient(table);
    client->AddRef();
    client->BuildFields();
    auto* grid = new tTableBrowser(view->GetLocalArea(), view, client, 0);
    grid->AddRef();
    grid->ReloadFields();
    UpdateWindow(grid->GetHandle());
    // Teardown is left out of the time, and the pump handles the messages it leaves behind before
    // the clock runs again.
    state.PauseTiming();
    grid->Kill();
    grid->Release();
    client->Cleanup();
    client->Release();
    gui_bench::pump();
    state.ResumeTiming();
  }
  view->Kill();
  view->Release();
}
BENCHMARK(BM_GridTableOpen)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);

// One iteration is one page; 100 pages in all.
void BM_GridTablePageDown(benchmark::State& state) {
  tOpenGrid open;
  for (auto _ : state) {
    open.grid->PageDown();
    open.Repaint();
  }
  state.counters["rows"] = open.grid->GetRowCount();
  state.counters["last_record"] = open.grid->GetCurrentRecord();
}
// The fixed count keeps paging clear of the end of the table: even at 700 rows a page, one per
// pixel of height, 100 pages come to 70,000 records.
BENCHMARK(BM_GridTablePageDown)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kBenchRepetitions);

// A record found through the name tag and shown by the grid, two far apart in turn.
void BM_GridTableSeekByKey(benchmark::State& state) {
  tOpenGrid open;
  // The tag is selected on a second descriptor, not on the one handed to the grid's client.
  tRef<tTableDescr> byName(new tTableDescr(items_table()));
  byName->SelectTag("BYNAME");
  bool far = true;
  int32_t shown = -1;
  for (auto _ : state) {
    // The tag indexes UPPER(NAME), so the key is put in upper case too. Seeks alternate between
    // "A1090000" and "A1000010", which makes each one a long jump for the grid.
    const int32_t record = byName->SeekText(tString(name_of(far ? 90000 : 10).c_str()).Upper());
    open.grid->GoToRecord(record);
    open.Repaint();
    shown = open.grid->GetCurrentRecord();
    far = !far;
  }
  // Holds the last record only: 90000 after an odd number of iterations, 10 after an even number,
  // if the seeks succeed.
  state.counters["shown"] = shown;
}
BENCHMARK(BM_GridTableSeekByKey)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);

void BM_GridTableThumbAtHalf(benchmark::State& state) {
  tOpenGrid open;
  int32_t reached = -1;
  for (auto _ : state) {
    // wParam carries the scroll code in its low word and the thumb position in its high word.
    // SendMessageA returns once the grid has handled it.
    SendMessageA(open.grid->GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
    open.Repaint();
    state.PauseTiming();
    // Read before FirstRecord, which would replace the position the thumb reached. Without the way
    // back, later iterations would scroll to where the grid already stands.
    reached = open.grid->GetCurrentRecord();
    open.grid->FirstRecord();
    open.Repaint();
    state.ResumeTiming();
  }
  state.counters["record"] = reached;
}
BENCHMARK(BM_GridTableThumbAtHalf)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);

// "z" typed on record 1: the search walks 50,000 records to the only match.
void BM_GridTableTypeAhead(benchmark::State& state) {
  tOpenGrid open;
  int32_t found = -1;
  for (auto _ : state) {
    // The return to record 1 is untimed, and needed: a search started from the match of the
    // iteration before would not repeat the walk.
    state.PauseTiming();
    open.grid->FirstRecord();
    open.Repaint();
    gui_clock_advance(3000);  // a new search each time
    state.ResumeTiming();
    // Calls the client directly, without a key message. The grid is passed along because the
    // search moves it, and the record found is read back from it below.
    open.client->SearchByTyping('z', 1, kNameField, open.grid);
    open.Repaint();
    found = open.grid->GetCurrentRecord();
  }
  state.counters["found"] = found;
}
BENCHMARK(BM_GridTableTypeAhead)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);

}  // namespace

// The summary looks times up by benchmark name, so a renamed benchmark must be renamed in these
// strings as well. A failed run returns 1 before anything is printed here.
int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  std::printf(
      "open %.1f ms, page down %.2f ms per page, seek by key %.2f ms, thumb at half %.2f ms, "
      "type-ahead over 50,000 records %.1f ms\n",
      reporter.Milliseconds("BM_GridTableOpen"), reporter.Milliseconds("BM_GridTablePageDown"),
      reporter.Milliseconds("BM_GridTableSeekByKey"), reporter.Milliseconds("BM_GridTableThumbAtHalf"),
      reporter.Milliseconds("BM_GridTableTypeAhead"));
  return 0;
}
