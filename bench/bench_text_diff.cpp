// The text difference control on two texts of 20,000 lines that differ in 1% of their lines:
// the comparison alone, SetTexts (comparison and filling of both panes), and switching the
// layout (emptying and filling again).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_main.h"
#include "bench/gui_bench_support.h"
#include "foundation/text_compare.h"
#include "gui/gui.h"
#include "gui/text_diff_control.h"
#include "gui/view.h"
#include "platform/win32/win32.h"

namespace {

// Times a bare comparison, a filled and painted control, and a layout switch on the same pair of
// texts, which is built on first use and then shared. The comparison runs on an object of its own,
// while the other two benchmarks each open a real control in a shown view and close it at the end.
// After the run, the medians are set against each other to estimate what filling costs beyond
// comparing.
constexpr int kLines = 20000;

// Lines like a generated script; every hundredth line differs in the second text.
const std::string& text(bool second) {
  static const std::array<std::string, 2> texts = [] {
    std::string first;
    std::string other;
    for (int line = 1; line <= kLines; ++line) {
      const std::string common = "ALTER TABLE ORDERS_" + std::to_string(line % 97) + " ADD COLUMN C" +
                                 std::to_string(line) + " VARCHAR(" + std::to_string(10 + line % 50) + ");\n";
      first += common;
      other += line % 100 == 50 ? "ALTER TABLE ORDERS DROP COLUMN C" + std::to_string(line) + ";\n" : common;
    }
    return std::array<std::string, 2>{first, other};
  }();
  return texts[second ? 1u : 0u];
}

struct tOpenControl {
  tOpenControl() {
    gui_bench::start_gui();
    view = new tView(0, tRect{0, 0, 1000, 700}, nullptr);
    view->AddRef();
    view->Show();
    control = new tTextDiffControl(view, view->GetLocalArea(), true, "Model", "Database");
    control->AddRef();
    gui_bench::pump();
  }
  ~tOpenControl() {
    // The control goes before the view it was created in, and each Release gives back the
    // reference taken in the constructor.
    control->Kill();
    control->Release();
    view->Kill();
    view->Release();
  }
  // A copy would kill and release the same two windows a second time.
  tOpenControl(const tOpenControl&) = delete;
  tOpenControl& operator=(const tOpenControl&) = delete;
  tView* view;
  tTextDiffControl* control;
};

void BM_TextDiffCompare(benchmark::State& state) {
  tRef<tTextCompare> compare(new tTextCompare());
  for (auto _ : state) compare->Compare(text(false).c_str(), text(true).c_str(), true, false);
  state.counters["records"] = compare->Count();
}
BENCHMARK(BM_TextDiffCompare)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);

void BM_TextDiffSetTexts(benchmark::State& state) {
  tOpenControl open;
  for (auto _ : state) {
    open.control->SetTexts(text(false).c_str(), text(true).c_str(), true, false);
    // UpdateWindow paints a pending update region at once, so the painting counts in this
    // iteration instead of waiting for a message loop.
    UpdateWindow(open.control->GetHandle());
  }
  state.counters["range"] = open.control->GetScrollRange();
}
BENCHMARK(BM_TextDiffSetTexts)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);

void BM_TextDiffToggleLayout(benchmark::State& state) {
  tOpenControl open;
  open.control->SetTexts(text(false).c_str(), text(true).c_str(), true, false);
  for (auto _ : state) {
    open.control->ToggleLayout();
    UpdateWindow(open.control->GetHandle());
  }
}
BENCHMARK(BM_TextDiffToggleLayout)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);

}  // namespace

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  const double compare = reporter.Milliseconds("BM_TextDiffCompare");
  const double setTexts = reporter.Milliseconds("BM_TextDiffSetTexts");
  std::printf("compare %.1f ms, SetTexts %.1f ms (filling about %.1f ms), ToggleLayout %.1f ms\n", compare,
              setTexts, setTexts - compare, reporter.Milliseconds("BM_TextDiffToggleLayout"));
  return 0;
}
