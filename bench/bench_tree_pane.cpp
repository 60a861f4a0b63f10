// The model tree pane over the generated model of 2,000 entities, on one diagram that holds all
// their boxes: building the pane (its roots, the Dictionary folders and the Diagram root's 2,000
// sorted nodes) and opening the Entities folder (2,000 more), the whole aimed at under 200 ms;
// and restoring a saved state of 100 expanded entities.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "agents/model_agent.h"
#include "app/tree/dalvo_tree_view.h"
#include "bench/bench_main.h"
#include "bench/box_bench_support.h"
#include "bench/model_bench_support.h"
#include "diagram/document/erd.h"
#include "foundation/file.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "platform/win32/win32.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/test_paths.h"

namespace {

// Measures tree panes built over one shared model, diagram and parent window, which are made on
// first use and serve both benchmarks. Each pane is created for a single pass and closed again, so
// no pass starts with folders another one opened. The restoring benchmark first saves a state file
// from a pane of its own, then reads that file into fresh panes. Counting nodes, opening and
// closing the file and closing panes stay outside the measured time.
constexpr int32_t kExpandedEntities = 100;

class tBenchAgent : public tModelAgent {
 protected:
  // The index prompt hooks do nothing, so the benchmark shows no prompt through them.
  void OpenIndexPrompt() override {}
  void ShowIndexPrompt(const tStr&) override {}
  void CloseIndexPrompt() override {}
};

struct tFixture {
  tFixture() {
    use_offscreen_platform();
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    if (!tGUI::Get().SetResourceLibrary(test_resource_library())) std::exit(1);
    agent.Reset(new tBenchAgent);
    if (!agent->OpenModel("Bench", model.Folder().c_str(), tDataModel::kOpenWritable, false, false))
      std::exit(1);
    diagram.Reset(new tErd(agent.Get(), tStr("Main"), tStr("")));
    agent->Diagrams().Add(diagram.Get());
    for (int32_t id = 1; id <= model_bench::kEntities; ++id) {
      // Boxes stand in rows of 40, each at a place of its own: id 1 at (0, 0), id 41 at (0, 120)
      // and id 2000 at (7800, 5880).
      tRef<tErdObj> box(new tBenchBox(tObjKey(tObjKey::kEntity, id).GetValue(),
                                      {200 * ((id - 1) % 40), 120 * ((id - 1) / 40)}));
      diagram->AddObject(box.Get(), false);
    }
    // The pane is a child window: a top-level window holds it.
    window = new tWindow(nullptr);
    window->AddRef();
    if (tGUI::Get().CreateWindow(window, nullptr, WS_OVERLAPPEDWINDOW, tRect{0, 0, 1000, 700}, 0) == nullptr)
      std::exit(1);
    statePath = (std::filesystem::temp_directory_path() / "dalvo-bench-tree.tre").string();
  }
  model_bench::tBenchModel model;
  tRef<tBenchAgent> agent;
  tRef<tErd> diagram;
  tWindow* window = nullptr;
  std::string statePath;
};

tFixture& fixture() {
  // The fixture is never deleted, so no static destructor takes the model and window down at exit.
  static tFixture* instance = new tFixture;
  return *instance;
}

tDalvoTreeView* new_pane(tFixture& f) {
  auto* pane = new tDalvoTreeView(f.diagram.Get(), tRect{0, 0, 300, 700}, f.window);
  // This reference belongs to the caller, who gives it back through close_pane. The Entities
  // folder is left for the caller to open.
  pane->AddRef();
  pane->BuildRoots();
  return pane;
}

void close_pane(tDalvoTreeView* pane) {
  pane->Kill();
  pane->Release();
}

int32_t child_count(tDalvoTreeView* pane, HTREEITEM parent) {
  tTree* tree = pane->GetTree();
  int32_t count = 0;
  for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child)) ++count;
  return count;
}

void BM_BuildPaneAndOpenEntities(benchmark::State& state) {
  tFixture& f = fixture();
  int32_t listed = 0;
  for (auto _ : state) {
    tDalvoTreeView* pane = new_pane(f);
    HTREEITEM entities = pane->GetDictionaryFolder(tDalvoTreeView::kEntities);
    pane->ExpandItem(entities);
    // Walking the nodes and closing the pane are checks and cleanup, so the clock stops for them.
    state.PauseTiming();
    // Each entity should appear once under the folder and once under the Diagram root, which makes
    // 4,000 for 2,000 entities.
    listed = child_count(pane, entities) + child_count(pane, pane->GetDiagramRoot());
    close_pane(pane);
    state.ResumeTiming();
  }
  if (listed != 2 * model_bench::kEntities) state.SkipWithError("the pane did not list every entity twice");
  state.counters["nodes"] = listed;
}

// The state file of the first 100 entities opened in the Entities folder.
void write_state(tFixture& f) {
  tDalvoTreeView* pane = new_pane(f);
  tTree* tree = pane->GetTree();
  HTREEITEM entities = pane->GetDictionaryFolder(tDalvoTreeView::kEntities);
  pane->ExpandItem(entities);
  int32_t opened = 0;
  // Stops at 100 opened entities, or earlier if the folder runs out of children.
  for (HTREEITEM child = tree->GetChild(entities); child != nullptr && opened < kExpandedEntities;
       child = tree->GetNext(child), ++opened)
    pane->ExpandItem(child);
  tFile file{tStr(f.statePath.c_str())};
  file.Create();
  pane->SaveExpandedState(file, nullptr, 1);
  // The file is closed before the benchmark opens it again for reading.
  file.Close();
  close_pane(pane);
}

void BM_RestoreHundredExpandedEntities(benchmark::State& state) {
  tFixture& f = fixture();
  // Saved once before the loop, so every pass restores the same state.
  write_state(f);
  for (auto _ : state) {
    state.PauseTiming();
    // Restoring needs a pane whose entities are still closed, so each pass builds a new one with
    // the clock stopped.
    tDalvoTreeView* pane = new_pane(f);
    tFile file{tStr(f.statePath.c_str())};
    file.Open(tFile::kRead);
    state.ResumeTiming();
    if (!pane->RestoreExpandedState(file)) state.SkipWithError("the state did not read to its end");
    state.PauseTiming();
    file.Close();
    close_pane(pane);
    state.ResumeTiming();
  }
}

}  // namespace

// One iteration per repetition makes each of the five samples the time of a single pane.
BENCHMARK(BM_BuildPaneAndOpenEntities)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_RestoreHundredExpandedEntities)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  benchmark::Shutdown();
  return 0;
}
