// Opening a large diagram from its files: a model of 2,500 entities and 3,000 relationships whose
// main diagram shows every entity and line. One run reads the member and display files into a
// new document, the agent adding the boxes the file lacks and completing the lines
// (LoadDisplay with PlaceMembers and CompleteRelations); the others draw the opened diagram into
// a 1,600 x 1,000 window at 100 % and with the whole diagram in view.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "agents/model_agent.h"
#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "graphics/resource_manager.h"
#include "graphics/vert_colors.h"
#include "gui/gui.h"
#include "gui/view.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "platform/win32/win32.h"
#include "tests/support/shipped_styles.h"

namespace {

using model_bench::put;

// Builds one shared scene on first use and lets two benchmarks work on it. The scene makes a full
// round trip: a model is generated and committed, a diagram is composed from it and saved, that
// document is dropped, and Open reads it back through the same agent. BM_OpenDiagram repeats Open
// with new documents, while BM_Frame repaints the document the scene opened for itself. The order
// inside the constructor matters, because Open needs the saved display files and the internal name
// taken from the first document.
constexpr int32_t kEntities = 2500;
constexpr int32_t kRelations = 3000;
// Each pair is a scale: at index 0 the 8,000 units of diagram height take 8,000 * 1,000 / 8,000 =
// 1,000 pixels, which is the window's height; index 1 is one to one.
const ZoomLevel kZooms[] = {{1000, 8000, 1000, 8000}, {100, 100, 100, 100}};

struct tScene {
  tScene() {
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    styles.Reset(new tResourceManager(tErdObj::kStyleCount));
    fill_shipped_styles(*styles, schemes);
    agent.Reset(new tModelAgent);
    if (!agent->CreateModel("Big", environment.ModelFolder("Big").c_str(), false, "ORACLE"))
      environment.Fail("create");
    Generate();
    if (!agent->CommitModel()) environment.Fail("commit");
    tErd* made = agent->NewDiagram("--Main--");
    if (made == nullptr) environment.Fail("make the diagram of");
    // The lists run in parallel, an id in one and its kind at the same place in the other. They
    // name entities alone; the lines come from CompleteRelations, which works from the model's
    // relationships.
    tRef<tNumList> numbers(new tNumList(false));
    tRef<tNumList> kinds(new tNumList(false));
    for (int32_t id = 1; id <= kEntities; ++id) {
      numbers->Push(id);
      kinds->Push(kErdEntity);
    }
    agent->SetDiagramElements(made, numbers.Get(), kinds.Get(), nullptr, nullptr);
    agent->CompleteRelations(made);
    if (!made->SaveDisplay(agent->GetWorkFolder())) environment.Fail("save the diagram of");
    internalName = made->GetInternalName();
    // Keeps a reference across DetachDiagram, so that the Cleanup after it does not depend on the
    // agent still holding the document.
    tRef<tErd> held(made);
    agent->DetachDiagram(made);
    made->Cleanup();
    diagram.Reset(Open());
    perspective.Reset(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 1600, 1000}));
    perspective->SetZoomTable(kZooms, 2, 1);
    frame.Reset(new tView(0, {0, 0, 1600, 1000}, nullptr));
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 1600, 1000}, frame.Get()));
    frame->Show();
  }
  // Entities with one key field each; relationships from entity n to n + 1 and to n + 7, so that
  // ancestor depths grow and most boxes carry more than one line.
  void Generate() {
    tDataModel* model = agent->GetModel();
    tTableDescr* entities = model->GetDataDict()->GetTable(kDdEnt)->GetDescr();
    tTableDescr* fields = model->GetDataDict()->GetTable(kDdFld)->GetDescr();
    tTableDescr* relations = model->GetDataDict()->GetTable(kDdRel)->GetDescr();
    for (int32_t entity = 1; entity <= kEntities; ++entity) {
      const int32_t record = entities->Append();
      put(entities, record, "IDENTIFIER", std::to_string(entity));
      put(entities, record, "NAME", "ENTITY_" + std::to_string(entity));
      const int32_t row = fields->Append();
      // With one field per entity, the field can take the entity's number as its own identifier.
      put(fields, row, "IDENTIFIER", std::to_string(entity));
      put(fields, row, "I_ENTITY", std::to_string(entity));
      put(fields, row, "NAME", "ID");
      put(fields, row, "TYPE", "NUMBER");
      put(fields, row, "P_KEY", "T");
    }
    for (int32_t relation = 1; relation <= kRelations; ++relation) {
      // The modulus keeps both ends within 1 to 2,500. Relations 1 to 2,493 join n to n + 1;
      // relation 2,494 starts again at parent 1 with child 8, and relation 3,000 joins 507 to 514.
      const int32_t parent = (relation - 1) % (kEntities - 7) + 1;
      const int32_t child = relation <= kEntities - 7 ? parent + 1 : parent + 7;
      const int32_t record = relations->Append();
      put(relations, record, "IDENTIFIER", std::to_string(relation));
      put(relations, record, "I_PARENT", std::to_string(parent));
      put(relations, record, "I_CHILD", std::to_string(child));
    }
    entities->Flush();
    fields->Flush();
    relations->Flush();
    // The records went in through the table descriptions, so the tables themselves are marked as
    // modified here, before the constructor calls CommitModel.
    for (int32_t table : {kDdEnt, kDdFld, kDdRel}) model->GetDataDict()->GetTable(table)->modified = true;
  }
  // Needs internalName to be set already, as it names both the new document and the display to
  // load. A failed load ends in environment.Fail.
  tErd* Open() {
    auto* opened = new tErd(agent.Get(), tString("--Main--"), internalName, styles.Get());
    opened->AddRef();
    if (!opened->LoadDisplay(agent->GetWorkFolder(), internalName, tString()))
      environment.Fail("open the diagram of");
    opened->Release();
    return opened;
  }
  void Frame() {
    canvas->Invalidate(true);
    canvas->Update();
  }

  model_bench::tBenchEnvironment environment{"dalvo-bench-open"};
  tVertColorsTable schemes;
  tRef<tResourceManager> styles;
  tRef<tModelAgent> agent;
  tString internalName;
  tRef<tErd> diagram;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
};

tScene& scene() {
  static tScene* made = new tScene;
  return *made;
}

void BM_OpenDiagram(benchmark::State& state) {
  tScene& s = scene();
  int64_t objects = 0;
  for (auto _ : state) {
    tRef<tErd> opened(s.Open());
    // One child per box and line would make this 2,500 + 3,000 = 5,500, a quick check that the
    // whole diagram was opened.
    objects = opened->GetRoot().GetChildren()->Count();
    // Taking the document apart is kept out of the time; the reference itself is released at the
    // end of the loop body, after the clock runs again.
    state.PauseTiming();
    opened->Cleanup();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_OpenDiagram)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kBenchRepetitions);

void BM_Frame(benchmark::State& state) {
  tScene& s = scene();
  // The perspective is shared between runs, so each run selects its own zoom entry and goes back
  // to the origin before the first frame.
  s.perspective->SetZoomTable(kZooms, 2, static_cast<int32_t>(state.range(0)));
  s.perspective->MoveTo({0, 0});
  for (auto _ : state) s.Frame();
}
// 1: 100 % on 1600 x 1000; 0: the whole diagram in view.
BENCHMARK(BM_Frame)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kBenchRepetitions);

}  // namespace

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  benchmark::Shutdown();
  return 0;
}
