// The table pick list of reverse engineering with 10,000 tables: the "Import Entities" dialog made
// over a model of 2,000 entities (every fifth name is one of them, so it gets the "In Model"
// star), its list filled and drawn; a filter typed that leaves 1,111 lines, and cleared again;
// "Select All" on every line. Goal: the dialog made and filled in under 200 ms.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_main.h"
#include "bench/gui_bench_support.h"
#include "bench/model_bench_support.h"
#include "foundation/collect.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "odbc/dialog/entity_import_dialog.h"
#include "odbc/dialog/table_choice_list.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/recording_agent.h"

namespace {

constexpr int32_t kTables = 10000;
constexpr int32_t kEntities = 2000;

// The opened bench model with its 2,000 entities "ENTITY_n", and the table names: the entities'
// names (every fifth line) among "TABLE_n" ones, sorted as the agent hands them over.
struct tBenchObject {
  model_bench::tBenchModel source{kEntities, 1};
  tRef<tNullAgent> agent{new tNullAgent("Bench")};
  tRef<tDataModel> model;
  tStringList names;
  tBenchObject() {
    model.Reset(source.Open(agent.Get()));
    if (model) model->Release();  // Open gave the first reference
    for (int32_t index = 1; index <= kTables; ++index)
      names.Add(tStr(index % 5 == 0 ? ("ENTITY_" + std::to_string(index / 5)).c_str()
                                    : ("TABLE_" + std::to_string(index)).c_str()));
    names.Sort();
  }
  ~tBenchObject() {
    if (model) model->Close();
  }
};
tBenchObject* bench_object = nullptr;

tBenchObject& object() {
  if (bench_object == nullptr) bench_object = new tBenchObject;
  return *bench_object;
}

tEntityimportdialog* make_dialog() {
  auto* dialog = new tEntityimportdialog(nullptr, object().model.Get(), object().names, tStr(""));
  dialog->AddRef();
  dialog->Show();
  return dialog;
}

void close_dialog(tEntityimportdialog* dialog) {
  dialog->Kill();
  dialog->Release();
  gui_bench::pump();
}

// The GUI started and the bench model open; a run without them is an error, not a figure.
bool ready(benchmark::State& state) {
  gui_bench::start_gui(test_resource_library());
  if (!object().model) state.SkipWithError("the bench model did not open");
  return static_cast<bool>(object().model);
}

void BM_ImportDialogFilled(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) {
    tEntityimportdialog* dialog = make_dialog();
    gui_bench::pump();
    win32_render_window(dialog->GetHandle());
    state.PauseTiming();
    if (dialog->GetChoiceList()->GetList()->GetCount() != kTables) state.SkipWithError("lines missing");
    close_dialog(dialog);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTables);
}

void BM_FilterTypedAndCleared(benchmark::State& state) {
  if (!ready(state)) return;
  tEntityimportdialog* dialog = make_dialog();
  gui_bench::pump();
  tTableChoiceList* list = dialog->GetChoiceList();
  for (auto _ : state) {
    // "TABLE_1" is in 1,111 of the names (TABLE_1, TABLE_1x, TABLE_1xx, TABLE_1xxx but the fifths).
    list->GetFilter()->SetText(tStr("table_1"));
    gui_bench::pump();
    win32_render_window(dialog->GetHandle());
    list->GetFilter()->SetText(tStr(""));
    gui_bench::pump();
    win32_render_window(dialog->GetHandle());
  }
  close_dialog(dialog);
}

void BM_SelectAll(benchmark::State& state) {
  if (!ready(state)) return;
  tEntityimportdialog* dialog = make_dialog();
  gui_bench::pump();
  tTableChoiceList* list = dialog->GetChoiceList();
  for (auto _ : state) {
    list->OnSelectAll(nullptr, 0);
    win32_render_window(dialog->GetHandle());
    state.PauseTiming();
    list->OnUnselectAll(nullptr, 0);
    state.ResumeTiming();
  }
  close_dialog(dialog);
}

}  // namespace

BENCHMARK(BM_ImportDialogFilled)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kBenchRepetitions);
BENCHMARK(BM_FilterTypedAndCleared)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kBenchRepetitions);
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kBenchRepetitions);

int main(int argc, char** argv) {
  tMedianReporter reporter;
  const bool ran = run_benchmarks(argc, argv, reporter);
  delete bench_object;  // the model closed, its temporary folder removed
  if (!ran) return 1;
  std::printf(
      "10,000 tables: the dialog made and filled %.1f ms (goal < 200), a filter typed and cleared %.1f ms, "
      "Select All %.1f ms\n",
      reporter.Milliseconds("BM_ImportDialogFilled"), reporter.Milliseconds("BM_FilterTypedAndCleared"),
      reporter.Milliseconds("BM_SelectAll"));
  return 0;
}
