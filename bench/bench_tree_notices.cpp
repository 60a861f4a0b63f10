// The model tree pane as a model grows: 2,000, 5,000, 10,000 and 20,000 entities, each on one
// diagram that holds all their boxes, with the Entities folder open. Per size: building the pane
// and opening the Entities folder (aimed at under 200 ms at 20,000); one entity added, removed
// and renamed in both branches, and a box selected from the diagram (each aimed at under 1 ms);
// a paste of 1,000 entities into both branches (aimed at under 1 s); and closing the open
// Entities folder. Every size runs in a
// child process of its own, on a model made for it; the parent prints the medians side by side
// with the growth from the size before, which stays near the growth of the size when the work
// per notice is linear or better.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "app/tree/dalvo_tree_view.h"
#include "bench/bench_main.h"
#include "bench/box_bench_support.h"
#include "bench/model_bench_support.h"
#include "bench/size_runs.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/notices/obj_key.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "platform/win32/win32.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int32_t kSizes[] = {2000, 5000, 10000, 20000};
constexpr int32_t kPasted = 1000;
constexpr int32_t kFieldsPerEntity = 1;  // the pane lists no field until an entity opens

class tBenchAgent : public tModelAgent {
 protected:
  void OpenIndexPrompt() override {}
  void ShowIndexPrompt(const tStr&) override {}
  void CloseIndexPrompt() override {}
};

// The model of one size, its diagram of every box and a window for the pane.
struct tSizeFixture {
  explicit tSizeFixture(int32_t size) : entities(size), model(size, kFieldsPerEntity) {
    agent.Reset(new tBenchAgent);
    if (!agent->OpenModel("Bench", model.Folder().c_str(), tDataModel::kOpenWritable, false, false))
      std::exit(1);
    diagram.Reset(new tErd(agent.Get(), tStr("Main"), tStr("")));
    agent->Diagrams().Add(diagram.Get());
    for (int32_t id = 1; id <= size; ++id) {
      tRef<tErdObj> box(new tBenchBox(tObjKey(tObjKey::kEntity, id).GetValue(),
                                      {200 * ((id - 1) % 100), 120 * ((id - 1) / 100)}));
      diagram->AddObject(box.Get(), false);
    }
    window = new tWindow(nullptr);
    window->AddRef();
    if (tGUI::Get().CreateWindow(window, nullptr, WS_OVERLAPPEDWINDOW, tRect{0, 0, 1000, 700}, 0) == nullptr)
      std::exit(1);
  }
  ~tSizeFixture() {
    window->Kill();
    window->Release();
    agent->Diagrams().RemoveAll();
    diagram.Reset(nullptr);
    agent->Close();
    agent.Reset(nullptr);
  }

  // A pane with its roots built and the Entities folder open.
  tDalvoTreeView* NewPane() {
    auto* pane = new tDalvoTreeView(diagram.Get(), tRect{0, 0, 300, 700}, window);
    pane->AddRef();
    pane->BuildRoots();
    pane->ExpandItem(pane->GetDictionaryFolder(tDalvoTreeView::kEntities));
    return pane;
  }

  int32_t entities;
  model_bench::tBenchModel model;
  tRef<tBenchAgent> agent;
  tRef<tErd> diagram;
  tWindow* window = nullptr;
};

tSizeFixture* fixture = nullptr;
tDalvoTreeView* pane = nullptr;  // the pane the notices go to

void close_pane(tDalvoTreeView* closing) {
  closing->Kill();
  closing->Release();
}

int32_t child_count(tDalvoTreeView* of, HTREEITEM parent) {
  tTree* tree = of->GetTree();
  int32_t count = 0;
  for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) ++count;
  return count;
}

// Both branches list every entity once.
bool lists_every_entity(tDalvoTreeView* of, int32_t extra = 0) {
  return child_count(of, of->GetDictionaryFolder(tDalvoTreeView::kEntities)) == fixture->entities + extra &&
         child_count(of, of->GetDiagramRoot()) == fixture->entities + extra;
}

// An entity new to the model goes into both branches as a paste's notices put it there.
void add_entity(int32_t id) {
  const tString caption(("PASTED_" + std::to_string(id)).c_str());
  pane->AddEntityNode(id, caption);
  pane->AddDiagramEntityNode(id, caption);
}

void BM_BuildPaneAndOpenEntities(benchmark::State& state) {
  bool listed = true;
  for (auto _ : state) {
    tDalvoTreeView* built = fixture->NewPane();
    state.PauseTiming();
    listed = listed && lists_every_entity(built);
    close_pane(built);
    state.ResumeTiming();
  }
  if (!listed) state.SkipWithError("the pane did not list every entity twice");
}

// Closing the open Entities folder empties it (its nodes are made afresh when it opens).
void BM_CloseEntities(benchmark::State& state) {
  HTREEITEM folder = pane->GetDictionaryFolder(tDalvoTreeView::kEntities);
  bool emptied = true;
  for (auto _ : state) {
    pane->CollapseItem(folder, true);
    state.PauseTiming();
    emptied = emptied && pane->GetTree()->GetChild(folder) == nullptr;
    pane->ExpandItem(folder);
    state.ResumeTiming();
  }
  if (!emptied || !lists_every_entity(pane)) state.SkipWithError("the folder did not empty and fill again");
}

void BM_AddEntity(benchmark::State& state) {
  const int32_t id = fixture->entities + kPasted + 1;
  for (auto _ : state) {
    add_entity(id);
    state.PauseTiming();
    const bool added = lists_every_entity(pane, 1);
    pane->RemoveEntityNode(id);
    state.ResumeTiming();
    if (!added) state.SkipWithError("the entity did not reach both branches");
  }
}

// The same with the view's layout that follows before the next paint: the widget lays out every
// shown row once after a change, however many items the change touched.
void BM_AddEntityAndLayOut(benchmark::State& state) {
  const int32_t id = fixture->entities + kPasted + 3;
  HTREEITEM folder = pane->GetDictionaryFolder(tDalvoTreeView::kEntities);
  bool shown = true;
  for (auto _ : state) {
    add_entity(id);
    tRect area;
    shown = shown && pane->GetTree()->GetItemTextArea(
                         pane->FindChildNode(folder, id, tDalvoTreeView::kEntity, false), area);
    state.PauseTiming();
    pane->RemoveEntityNode(id);
    pane->GetTree()->GetItemTextArea(pane->GetTree()->GetChild(folder), area);
    state.ResumeTiming();
  }
  if (!shown) state.SkipWithError("the added entity was not laid out");
}

void BM_RemoveEntity(benchmark::State& state) {
  const int32_t id = fixture->entities + kPasted + 2;
  for (auto _ : state) {
    state.PauseTiming();
    add_entity(id);
    state.ResumeTiming();
    pane->RemoveEntityNode(id);
  }
  if (!lists_every_entity(pane)) state.SkipWithError("the entity did not leave both branches");
}

// An entity of the middle renamed to the end of the order and back, in both branches.
void BM_RenameEntity(benchmark::State& state) {
  const int32_t id = fixture->entities / 2;
  HTREEITEM folder = pane->GetDictionaryFolder(tDalvoTreeView::kEntities);
  HTREEITEM root = pane->GetDiagramRoot();
  bool renamed = true;
  int32_t turn = 0;
  for (auto _ : state) {
    const tString label(++turn % 2 == 1 ? "ZZ_RENAMED" : ("ENTITY_" + std::to_string(id)).c_str());
    renamed = renamed && pane->RenameChildNode(folder, id, label, tDalvoTreeView::kEntity, false) == 1 &&
              pane->RenameChildNode(root, id, label, tDalvoTreeView::kEntity, false) == 1;
  }
  if (!renamed) state.SkipWithError("the entity was not found");
}

// The diagram's box presses select the box's node, two boxes far apart in turn.
void BM_SelectBox(benchmark::State& state) {
  const int32_t ids[] = {3, fixture->entities - 3};
  tTree* tree = pane->GetTree();
  int32_t turn = 0;
  bool selected = true;
  for (auto _ : state) {
    const int32_t id = ids[++turn % 2];
    pane->OnBoxPressed(kErdEntity, id);
    state.PauseTiming();
    selected = selected && pane->GetNodeValue(tree->GetSelected()) ==
                               tDalvoTreeView::MakeNodeValue(id, tDalvoTreeView::kEntity);
    state.ResumeTiming();
  }
  if (!selected) state.SkipWithError("the box's node was not selected");
}

void BM_PasteThousandEntities(benchmark::State& state) {
  const int32_t first = fixture->entities + 1;
  bool pasted = true;
  for (auto _ : state) {
    for (int32_t id = first; id < first + kPasted; ++id) add_entity(id);
    state.PauseTiming();
    pasted = pasted && lists_every_entity(pane, kPasted);
    for (int32_t id = first; id < first + kPasted; ++id) pane->RemoveEntityNode(id);
    state.ResumeTiming();
  }
  if (!pasted) state.SkipWithError("the pasted entities did not reach both branches");
}

struct tOperation {
  const char* name;
  void (*function)(benchmark::State&);
  int iterations;
  double goal;  // ms at the largest size; 0: none
};

const tOperation kOperations[] = {
    {"BM_BuildPaneAndOpenEntities", BM_BuildPaneAndOpenEntities, 1, 200},
    {"BM_CloseEntities", BM_CloseEntities, 1, 200},
    {"BM_AddEntity", BM_AddEntity, 20, 1},
    {"BM_AddEntityAndLayOut", BM_AddEntityAndLayOut, 20, 0},
    {"BM_RemoveEntity", BM_RemoveEntity, 20, 1},
    {"BM_RenameEntity", BM_RenameEntity, 20, 1},
    {"BM_SelectBox", BM_SelectBox, 20, 1},
    {"BM_PasteThousandEntities", BM_PasteThousandEntities, 1, 1000},
};

// One size in this (child) process: the medians go to the pipe as "operation milliseconds" lines.
int run_size(int32_t size, int argc, char** argv, int out) {
  use_offscreen_platform();
  tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
  if (!tGUI::Get().SetResourceLibrary(test_resource_library())) return 1;
  tMedianReporter reporter;
  {
    tSizeFixture sized(size);
    fixture = &sized;
    pane = sized.NewPane();
    for (const tOperation& operation : kOperations)
      benchmark::RegisterBenchmark((std::string(operation.name) + "/" + std::to_string(size)).c_str(),
                                   operation.function)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(operation.iterations)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    if (!run_benchmarks(argc, argv, reporter)) return 1;
    close_pane(pane);
    pane = nullptr;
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

}  // namespace

// "--tree_sizes=2000,5000" runs only those sizes (the other arguments go to the library).
std::vector<int32_t> chosen_sizes(int& argc, char** argv) {
  std::vector<int32_t> sizes(std::begin(kSizes), std::end(kSizes));
  const std::string option = "--tree_sizes=";
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    if (argument.rfind(option, 0) != 0) continue;
    sizes = size_runs::size_list(argument.substr(option.size()));
    for (int later = index; later + 1 < argc; ++later) argv[later] = argv[later + 1];
    --argc;
    break;
  }
  return sizes;
}

int main(int argc, char** argv) {
  const std::vector<int32_t> sizes = chosen_sizes(argc, argv);
  std::map<std::string, std::map<int32_t, double>> medians;
  for (int32_t size : sizes) {
    const std::optional<std::string> answer =
        size_runs::run_in_child(size, [&](int channel) { return run_size(size, argc, argv, channel); });
    if (!answer) return 1;
    size_runs::read_medians(*answer, size, medians);
  }
  std::printf("\nmedian ms per operation, and the growth from the size before (size grows x2.5, x2, x2)\n");
  for (const tOperation& operation : kOperations) {
    std::printf("  %-28s", operation.name);
    double previous = 0;
    for (int32_t size : sizes) {
      const double median = medians[operation.name][size];
      if (previous > 0)
        std::printf("  %6d: %8.3f (x%.2f)", size, median, median / previous);
      else
        std::printf("  %6d: %8.3f        ", size, median);
      previous = median;
    }
    const double largest = sizes.empty() ? 0 : medians[operation.name][sizes.back()];
    if (operation.goal <= 0) {
      std::printf("  (no goal)\n");
      continue;
    }
    std::printf("  goal < %g ms: %s\n", operation.goal,
                largest <= 0               ? "not run"
                : largest < operation.goal ? "met"
                                           : "missed");
  }
  return 0;
}
