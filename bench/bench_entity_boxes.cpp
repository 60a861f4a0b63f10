// Entity boxes of a generated model of 2,500 entities with 10 fields each: the first layout of
// every box (the dictionary reads included), the re-layout after a change of the name font, a
// frame of 1600 x 1000 pixels at 100 % and one of the whole diagram, and 10,000 hit tests.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "diagram/elements/erd_entity.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "graphics/resource_manager.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/view.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/diagram/test_agent.h"
#include "tests/diagram/test_erd.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

// Keeps one model, style set and window for the whole run and gives each benchmark a new diagram
// in them. NewDiagram replaces the document and its canvas, and AddBoxes fills it with one box per
// entity, which is where the first layout takes place. The perspective and the styles outlive each
// diagram, so a change made to them by one benchmark is still there for the next. Benchmarks run
// in the order of their registration at the end.
constexpr int32_t kBoxes = 2500;
constexpr int32_t kFields = 10;
constexpr int32_t kColumns = 50;
// Index 0 is one tenth, which brings the 8,000 units of the diagram to 800 pixels, inside the
// 1,600 x 1,000 window; index 1 is full size.
const ZoomLevel kZooms[] = {{10, 100, 10, 100}, {100, 100, 100, 100}};

// The model, the main view with the shipped styles, and a diagram window of 1600 x 1000.
struct tBench {
  tBench()
      : settings(std::filesystem::temp_directory_path() / "dalvo-bench-boxes.ini"), view(settings.string()) {
    model.Reset(boxModel.Open(modelAgent.Get()));
    if (model) model->Release();  // Open hands over its reference
    agent.Reset(new tTestErdAgent);
    agent->model = model.Get();
    perspective.Reset(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 1600, 1000}));
    perspective->SetZoomTable(kZooms, 2, 1);
    frame.Reset(new tView(tView::kCaption, {0, 0, 1620, 1040}, nullptr));
    // Comes after the perspective and the frame, since NewDiagram builds the canvas from both.
    NewDiagram();
    frame->Show();
  }
  ~tBench() {
    canvas->Kill();
    frame->Kill();
    diagram->Cleanup();
    if (model) model->Close();
  }
  // The canvas goes first because it was made on the old diagram. On the first call, from the
  // constructor, neither exists and both steps are skipped.
  void NewDiagram() {
    if (canvas) canvas->Kill();
    if (diagram) diagram->Cleanup();
    diagram.Reset(new tTestErd(agent.Get(), view.styles.Get()));
    diagram->SetOptions(false, false, true, false);
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 1600, 1000}, frame.Get()));
    diagram->ShowIn(canvas.Get());
  }
  // Expects an empty diagram, as a second call would put another box on each place. Boxes stand 50
  // to a row, 158 units apart: entity 51 is at (0, 158) and entity 2,500 at (7742, 7742).
  void AddBoxes() {
    for (int32_t entity = 1; entity <= kBoxes; ++entity) {
      const tLocation at{(entity - 1) % kColumns * 158, (entity - 1) / kColumns * 158};
      tRef<tErdEntity> box(new tErdEntity(tObjKey(tObjKey::kEntity, entity).GetValue(), at, 26, kNormal));
      diagram->AddObject(box.Get(), false);
    }
  }
  void Paint() {
    canvas->Invalidate(true);
    canvas->Update();
  }

  model_bench::tBenchModel boxModel{kBoxes, kFields};
  tRef<tNullAgent> modelAgent{new tNullAgent};
  std::filesystem::path settings;
  tStyledMainView view;
  tRef<tDataModel> model;
  tRef<tTestErdAgent> agent;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
  tRef<tTestErd> diagram;
};

tBench& bench() {
  // The offscreen platform has to be chosen before the GUI starts, and the GUI has to run before
  // tBench makes its windows.
  static tBench* shared = [] {
    use_offscreen_platform();
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    return new tBench;
  }();
  return *shared;
}

void BM_FirstLayout(benchmark::State& state) {
  tBench& b = bench();
  for (auto _ : state) {
    // Dropping the previous diagram and making the new canvas stay out of the time, leaving the
    // creation and layout of the boxes.
    state.PauseTiming();
    b.NewDiagram();
    state.ResumeTiming();
    b.AddBoxes();
  }
  state.counters["boxes"] = kBoxes;
}

void BM_RelayoutAfterFontChange(benchmark::State& state) {
  tBench& b = bench();
  b.NewDiagram();
  b.AddBoxes();
  int32_t points = 9;
  for (auto _ : state) {
    tRef<tFont> font(
        new tFont(FF_SWISS, "Arial", 0, font_height_from_points(points), true, false, false, false));
    points = points == 9 ? 10 : 9;
    // The font stays in the shared styles, so the frame and hit test benchmarks, which run later,
    // lay out their boxes with it.
    b.view.styles->SetResource(12, font.Get(), false, false);
    pGraphic_tCollect* children = b.diagram->GetRoot().GetChildren();
    // Slots count from 1. The cast is unchecked and relies on the root holding diagram objects
    // alone, here the boxes from AddBoxes.
    for (int32_t index = 1; index <= children->Count(); ++index)
      static_cast<tErdObj*>(*children->Slot(index))->Relayout();
  }
  state.counters["boxes"] = kBoxes;
}

void BM_Frame(benchmark::State& state) {
  tBench& b = bench();
  b.NewDiagram();
  b.AddBoxes();
  b.perspective->SetZoomTable(kZooms, 2, static_cast<int32_t>(state.range(0)));
  b.perspective->MoveTo({0, 0});
  for (auto _ : state) b.Paint();
  // Puts the shared perspective back to full size for whatever runs next.
  b.perspective->SetZoomTable(kZooms, 2, 1);
}

void BM_HitTests(benchmark::State& state) {
  tBench& b = bench();
  b.NewDiagram();
  b.AddBoxes();
  // The fixed seed gives every repetition the same points, and they are drawn before the loop so
  // that only the hit tests are timed.
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> coordinate(0, 7999);
  std::vector<tLocation> points(10000);
  for (tLocation& point : points) point = {coordinate(random), coordinate(random)};
  int64_t hits = 0;
  for (auto _ : state) {
    for (const tLocation& point : points) hits += b.diagram->HitTest(point) != nullptr ? 1 : 0;
  }
  // Using the sum keeps the compiler from dropping the hit tests as work without a result.
  benchmark::DoNotOptimize(hits);
}

}  // namespace

BENCHMARK(BM_FirstLayout)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_RelayoutAfterFontChange)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_HitTests)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  benchmark::Shutdown();
  return 0;
}
