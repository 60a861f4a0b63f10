// A large diagram in the program's own window, as a model grows: 100, 500, 2,500 and 10,000
// entities of 20 fields (9 at 10,000), one relationship and one index each, every entity on the
// main diagram in the rows the placing lays out. Per size: opening the model with its diagram
// window to the first painted frame (aimed at under 1 s at 2,500, under 5 s at 10,000); a zoom
// step, Fit To Window and a page of scrolling (each aimed at under 100 ms at 2,500); a frame with
// the whole diagram in view at 10 % (under 100 ms); a frame at 100 % (under 50 ms at 10,000);
// and placing every entity and line of the model on a new diagram (under 2 s at 10,000). Every
// size runs in a child process of its own, on a model made for it; the parent prints the
// medians side by side with the growth from the size before, which stays near the growth of
// the size when the work is linear.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "app/startup/dalvo_view.h"
#include "bench/bench_main.h"
#include "bench/gui_bench_support.h"
#include "bench/model_bench_support.h"
#include "bench/size_runs.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_window_maker.h"
#include "diagram/elements/erd_obj.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/gui.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/large_model.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int32_t kSizes[] = {100, 500, 2500, 10000};

int32_t fields_per_entity(int32_t size) {
  return size >= 10000 ? 9 : 20;
}

using tBenchAgent = large_model::tQuietAgent;

// The model of one size in the data folder, saved with its main diagram, and the main frame the
// diagram windows open in.
struct tSizeFixture {
  explicit tSizeFixture(int32_t size) : entities(size), folder(environment.ModelFolder("Large")) {
    home = std::filesystem::temp_directory_path() / ("dalvo-bench-large-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("DALVO_HOME", home.c_str(), 1);
    frame.Reset(new tDalvoView());
    frame->SetArea(tRect{0, 0, 1400, 950});
    frame->Show();
    gui_bench::pump();
    Make();
    set_erd_window_maker(tDalvoView::MakeDiagramWindow);
  }
  ~tSizeFixture() {
    set_erd_window_maker(nullptr);
    frame->Kill();
    frame.Reset(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }

  void Make() {
    if (const char* failed =
            large_model::make("Large", folder.c_str(), entities, fields_per_entity(entities)))
      environment.Fail(failed);
  }

  void PlaceAll(tModelAgent& onto, tErd* diagram) const { large_model::place_all(onto, diagram, entities); }

  // The model opened by a new agent with its diagram window painted once; null when it did not
  // open.
  tBenchAgent* Open() {
    auto* agent = new tBenchAgent;
    agent->AddRef();
    const bool opened = agent->Open("Large", folder.c_str(), tDataModel::kOpenWritable, false);
    tErdView* shown = opened ? Window(agent) : nullptr;
    tCadView* canvas = shown != nullptr ? shown->GetCanvas() : nullptr;
    if (canvas == nullptr) {
      agent->Release();
      return nullptr;
    }
    gui_bench::pump();
    canvas->Update();
    return agent;
  }
  static tErdView* Window(tModelAgent* of) {
    tErd* main = of->FindDiagram(large_model::kMainDiagram);
    return main != nullptr ? main->GetView() : nullptr;
  }
  static void Close(tBenchAgent* agent) {
    agent->CloseDiagramWindows();
    agent->Close();
    agent->Cleanup();
    agent->Release();
    gui_bench::pump();
  }

  int32_t entities;
  model_bench::tBenchEnvironment environment{"dalvo-bench-large"};
  std::string folder;
  std::filesystem::path home;
  tRef<tDalvoView> frame;
};

tSizeFixture* fixture = nullptr;
tBenchAgent* opened = nullptr;  // the model the window operations work on

// The open model's diagram window (the run stops without one).
tErdView* window() {
  tErdView* shown = opened != nullptr ? tSizeFixture::Window(opened) : nullptr;
  if (shown == nullptr || shown->GetCanvas() == nullptr || shown->GetPerspective() == nullptr) std::abort();
  return shown;
}

void paint() {
  gui_bench::pump();
  if (tCadView* canvas = window()->GetCanvas()) canvas->Update();
}

// The view's top-left corner on the diagram's.
void move_to_diagram(tErdView* shown) {
  tRect used;
  if (shown->GetErd()->GetUsedArea(used)) shown->GetPerspective()->MoveTo({used.x, used.y});
}

int32_t count_kind(tErd* diagram, int32_t kind) {
  int32_t count = 0;
  pGraphic_tCollect* children = diagram->GetRoot().GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    auto* element = dynamic_cast<tErdObj*>(*children->Slot(index));
    if (element != nullptr && element->GetKind() == kind) ++count;
  }
  return count;
}

void BM_OpenModelWithDiagram(benchmark::State& state) {
  bool whole = true;
  for (auto _ : state) {
    tBenchAgent* agent = fixture->Open();
    state.PauseTiming();
    tErd* main = agent != nullptr ? agent->FindDiagram(large_model::kMainDiagram) : nullptr;
    whole = whole && main != nullptr && count_kind(main, kErdEntity) == fixture->entities &&
            count_kind(main, kErdRelation) == fixture->entities - 1;
    if (agent != nullptr) tSizeFixture::Close(agent);
    state.ResumeTiming();
  }
  if (!whole) state.SkipWithError("the diagram did not open with every box and line");
}

// One step in, one out, in turn, each to its painted frame.
void BM_ZoomStep(benchmark::State& state) {
  tErdView* shown = window();
  shown->SetZoom(50);
  paint();
  int32_t turn = 0;
  bool zoomed = true;
  for (auto _ : state) {
    const int32_t before = shown->GetZoom();
    if (++turn % 2 == 1)
      shown->ZoomIn();
    else
      shown->ZoomOut();
    paint();
    zoomed = zoomed && shown->GetZoom() != before;
  }
  if (!zoomed) state.SkipWithError("the zoom did not change");
}

void BM_FitToWindow(benchmark::State& state) {
  tErdView* shown = window();
  for (auto _ : state) {
    state.PauseTiming();
    shown->SetZoom(100);
    paint();
    state.ResumeTiming();
    shown->FitToWindow();
    paint();
  }
  int32_t numerator = 1;
  int32_t denominator = 1;
  shown->GetPerspective()->GetXScale(numerator, denominator);
  if (numerator >= denominator) state.SkipWithError("the diagram was not fitted");
}

// A page down and a page up in turn at 100 %.
void BM_ScrollPage(benchmark::State& state) {
  tErdView* shown = window();
  shown->SetZoom(100);
  move_to_diagram(shown);
  paint();
  int32_t turn = 0;
  bool moved = true;
  for (auto _ : state) {
    const int32_t before = shown->GetPerspective()->GetShownRect().y;
    if (++turn % 2 == 1)
      shown->GetPerspective()->PageDown();
    else
      shown->GetPerspective()->PageUp();
    paint();
    moved = moved && shown->GetPerspective()->GetShownRect().y != before;
  }
  if (!moved) state.SkipWithError("the view did not scroll");
}

void frame_at(benchmark::State& state, int32_t percent) {
  tErdView* shown = window();
  shown->SetZoom(percent);
  move_to_diagram(shown);
  paint();
  for (auto _ : state) {
    shown->GetCanvas()->Invalidate(true);
    shown->GetCanvas()->Update();
  }
  if (shown->GetZoom() != percent) state.SkipWithError("the zoom was not taken");
}

void BM_FrameAt10(benchmark::State& state) {
  frame_at(state, 10);
}

void BM_FrameAt100(benchmark::State& state) {
  frame_at(state, 100);
}

// Every entity and line of the model on a new diagram of the open model.
void BM_PlaceEveryEntity(benchmark::State& state) {
  bool placed = true;
  static int32_t made = 0;  // the diagrams of earlier repetitions stay in the model's list
  for (auto _ : state) {
    state.PauseTiming();
    tErd* diagram = opened->NewDiagram(("Placed " + std::to_string(++made)).c_str());
    if (diagram == nullptr) {
      state.SkipWithError("no new diagram");
      return;
    }
    state.ResumeTiming();
    fixture->PlaceAll(*opened, diagram);
    state.PauseTiming();
    placed = placed && count_kind(diagram, kErdEntity) == fixture->entities &&
             count_kind(diagram, kErdRelation) == fixture->entities - 1;
    tRef<tErd> held(diagram);
    opened->DetachDiagram(diagram);
    diagram->Cleanup();
    state.ResumeTiming();
  }
  if (!placed) state.SkipWithError("the diagram did not get every box and line");
}

struct tOperation {
  const char* name;
  void (*function)(benchmark::State&);
  int iterations;
  double goalMiddle;   // ms at 2,500; 0: none
  double goalLargest;  // ms at 10,000; 0: none
};

const tOperation kOperations[] = {
    {"BM_OpenModelWithDiagram", BM_OpenModelWithDiagram, 1, 1000, 5000},
    {"BM_ZoomStep", BM_ZoomStep, 4, 100, 0},
    {"BM_FitToWindow", BM_FitToWindow, 1, 100, 0},
    {"BM_ScrollPage", BM_ScrollPage, 4, 100, 0},
    {"BM_FrameAt10", BM_FrameAt10, 3, 100, 0},
    {"BM_FrameAt100", BM_FrameAt100, 3, 0, 50},
    {"BM_PlaceEveryEntity", BM_PlaceEveryEntity, 1, 0, 2000},
};

int repetitions = 5;
std::string grabFolder;  // when given, the window is grabbed there at a few zooms after the runs

// The window fitted and at 10 %, 15 %, 30 % and 100 %, as large_<size>_<zoom>.png in the grab
// folder, for comparing frames across changes to the drawing.
void grab_frames(int32_t size) {
  tErdView* shown = window();
  const auto grab = [&](const std::string& zoom) {
    paint();
    const std::string path = grabFolder + "/large_" + std::to_string(size) + "_" + zoom + ".png";
    if (!win32_grab_window(shown->GetCanvas()->GetHandle(), path.c_str()))
      std::fprintf(stderr, "no grab in %s\n", path.c_str());
  };
  shown->SetZoom(100);
  paint();
  shown->FitToWindow();
  grab("fit");
  for (int32_t percent : {10, 15, 30, 100}) {
    shown->SetZoom(percent);
    move_to_diagram(shown);
    grab(std::to_string(percent));
  }
}

// One size in this (child) process: the medians go to the pipe as "operation milliseconds" lines.
int run_size(int32_t size, int argc, char** argv, int out) {
  use_offscreen_platform();
  tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
  if (!tGUI::Get().SetResourceLibrary(test_resource_library())) return 1;
  tMedianReporter reporter;
  {
    tSizeFixture sized(size);
    fixture = &sized;
    opened = sized.Open();
    if (opened == nullptr) return 1;
    for (const tOperation& operation : kOperations)
      benchmark::RegisterBenchmark((std::string(operation.name) + "/" + std::to_string(size)).c_str(),
                                   operation.function)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(operation.iterations)
          ->Repetitions(repetitions)
          ->ReportAggregatesOnly(true);
    if (!run_benchmarks(argc, argv, reporter)) return 1;
    if (!grabFolder.empty()) grab_frames(size);
    tSizeFixture::Close(opened);
    opened = nullptr;
    fixture = nullptr;
  }
  for (const tOperation& operation : kOperations) {
    const std::string line = std::string(operation.name) + " " +
                             std::to_string(reporter.Milliseconds(operation.name, std::to_string(size))) +
                             "\n";
    if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
  benchmark::Shutdown();
  return 0;
}

// "--large_sizes=100,500" runs only those sizes, "--large_repetitions=3" sets the repetitions,
// "--large_grab=FOLDER" grabs the window there after the runs (the other arguments go to the
// library).
std::vector<int32_t> chosen_sizes(int& argc, char** argv) {
  std::vector<int32_t> sizes(std::begin(kSizes), std::end(kSizes));
  const std::string option = "--large_sizes=";
  const std::string times = "--large_repetitions=";
  const std::string grab = "--large_grab=";
  for (int index = 1; index < argc;) {
    const std::string argument = argv[index];
    if (argument.rfind(option, 0) == 0) {
      sizes = size_runs::size_list(argument.substr(option.size()));
    } else if (argument.rfind(grab, 0) == 0) {
      grabFolder = argument.substr(grab.size());
    } else if (argument.rfind(times, 0) == 0) {
      repetitions = std::max(1, std::atoi(argument.substr(times.size()).c_str()));
    } else {
      ++index;
      continue;
    }
    for (int later = index; later + 1 < argc; ++later) argv[later] = argv[later + 1];
    --argc;
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int32_t> sizes = chosen_sizes(argc, argv);
  std::map<std::string, std::map<int32_t, double>> medians;
  for (int32_t size : sizes) {
    const std::optional<std::string> answer =
        size_runs::run_in_child(size, [&](int channel) { return run_size(size, argc, argv, channel); });
    if (!answer) return 1;
    size_runs::read_medians(*answer, size, medians);
  }
  std::printf("\nmedian ms per operation, and the growth from the size before (size grows x5, x5, x4)\n");
  bool missed = false;
  for (const tOperation& operation : kOperations) {
    std::printf("  %-24s", operation.name);
    double previous = 0;
    for (int32_t size : sizes) {
      const double median = medians[operation.name][size];
      if (previous > 0)
        std::printf("  %6d: %9.2f (x%.2f)", size, median, median / previous);
      else
        std::printf("  %6d: %9.2f        ", size, median);
      previous = median;
    }
    for (const auto& [goalSize, goal] : {std::pair<int32_t, double>{2500, operation.goalMiddle},
                                         std::pair<int32_t, double>{10000, operation.goalLargest}}) {
      if (goal <= 0 || medians[operation.name].count(goalSize) == 0) continue;
      const bool met = medians[operation.name][goalSize] < goal;
      missed = missed || !met;
      std::printf("  goal < %g ms at %d: %s", goal, goalSize, met ? "met" : "missed");
    }
    std::printf("\n");
  }
  (void)missed;
  return 0;
}
