// A dialog of 200 controls made through the GUI library (40 each of push buttons, check boxes,
// edit lines, list boxes of 20 items and combo boxes): made and painted once, and painted again.
// Items processed are controls, so the rate reads as the time per control.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/gui_bench_support.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int kControls = 200;

// Ten columns of twenty rows, one kind of control per four columns' worth.
tDialog* make_dialog() {
  auto* dialog = new tDialog(tRect{0, 0, 640, 480}, nullptr);
  dialog->AddRef();
  for (int index = 0; index < kControls; ++index) {
    const tRect area{5 + (index % 10) * 95, 5 + (index / 10) * 34, 90, 30};
    const std::string label = "Control " + std::to_string(index);
    switch (index % 5) {
      case 0: {
        auto* button = new tPushButton(area, dialog);
        button->SetText(label.c_str());
        break;
      }
      case 1: {
        auto* box = new tCheckBox(area, dialog, true);
        box->SetText(label.c_str());
        break;
      }
      case 2: {
        auto* edit = new tEditLine(area, dialog);
        edit->SetText(label.c_str());
        break;
      }
      case 3: {
        auto* list = new tListBox(area, dialog);
        for (int item = 0; item < 20; ++item) list->AddString(("Item " + std::to_string(item)).c_str());
        break;
      }
      default: {
        auto* combo = new tComboBox(area, dialog);
        for (int item = 0; item < 5; ++item) combo->AddString(("Choice " + std::to_string(item)).c_str());
        combo->SetSelection(1);
        break;
      }
    }
  }
  dialog->Show();
  return dialog;
}

void BM_DialogMadeAndPainted(benchmark::State& state) {
  gui_bench::start_gui(test_resource_library());
  for (auto _ : state) {
    tDialog* dialog = make_dialog();
    gui_bench::pump();
    win32_render_window(dialog->GetHandle());
    state.PauseTiming();
    dialog->Kill();
    dialog->Release();
    gui_bench::pump();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_DialogMadeAndPainted)->Unit(benchmark::kMillisecond);

void BM_DialogRepainted(benchmark::State& state) {
  gui_bench::start_gui(test_resource_library());
  tDialog* dialog = make_dialog();
  gui_bench::pump();
  win32_render_window(dialog->GetHandle());
  for (auto _ : state) {
    RedrawWindow(dialog->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    gui_bench::pump();
    win32_render_window(dialog->GetHandle());
  }
  state.SetItemsProcessed(state.iterations() * kControls);
  dialog->Kill();
  dialog->Release();
}
BENCHMARK(BM_DialogRepainted)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
