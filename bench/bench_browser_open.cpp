// The browser of an entity with 500 fields: the table-and-form window over the entity's fields
// client, offscreen, opened as the agents open it (client made and loaded as the client factory
// does, window built, layout read, shown and painted) without a layout file and with the one it
// saved, and paged through with Page Down typed in the grid (the grid, the form below it and the
// help bar follow, each page painted). Goals: an open below 200 ms, a page below 10 ms.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_main.h"
#include "bench/gui_bench_support.h"
#include "bench/model_bench_support.h"
#include "browsers/composit_tf_browser.h"
#include "browsers/fields_browser_client.h"
#include "browsers/tf_browser_view.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "gui/gui.h"
#include "model/data_model.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/recording_agent.h"
#include "tests/support/recording_main_view.h"

namespace {

constexpr int32_t kFields = 500;
constexpr int32_t kVarchar = 92201;  // MYSQL 5 base type VARCHAR(*)

const bool offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

// The model's agent as the browser windows see it: it answers the model it owns.
class tBrowserBenchAgent : public tNullAgent {
 public:
  using tNullAgent::tNullAgent;
  tDataModel* GetDataModel() override { return model; }
  tDataModel* model = nullptr;  // not counted: the bench's model
};

// A MYSQL 5 model with one entity of 500 VARCHAR fields, made through the descriptors as the
// Fields tab makes them (appended, base type applied, named, a length given).
struct tBrowserBench {
  tBrowserBench() {
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    mainView = std::make_unique<tRecordingMainView>(environment.ModelFolder("settings") + "/dalvo.INI");
    layoutFolder = environment.ModelFolder("browsers");
    agent.Reset(new tBrowserBenchAgent("Bench"));
    model.Reset(new tDataModel(agent.Get()));
    agent->model = model.Get();
    if (!model->Create("Bench", environment.ModelFolder("Bench").c_str(), false, "MYSQL 5"))
      environment.Fail("create");
    tRef<tEntityDescr> entity(new tEntityDescr(model.Get(), "WIDE", "WIDE", "MYSQL 5", false, false));
    if (!entity->Insert()) environment.Fail("insert the entity of");
    entityId = entity->GetId();
    entity->Flush();
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t number = 1; number <= kFields; ++number) {
      const int32_t record = fields->Append();
      if (record <= 0) environment.Fail("append a field to");
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
      row->PutFieldLong(kVarchar, row->Column("I_DOMAIN"));
      row->ApplyDomain(kVarchar);
      const std::string name = "FIELD_" + std::to_string(number);
      row->PutField(name.c_str(), row->Column("NAME"));
      row->PutField(name.c_str(), row->Column("TITLE"));
      if (row->IsLenEditable()) row->PutFieldLong(40, row->Column("LEN"));
      row->Flush();
    }
  }

  std::string LayoutFile() const { return layoutFolder + "/bentflds.brw"; }

  // The window as the agent opens it: the client made and loaded as the client factory does,
  // the window built, its layout read, shown and painted.
  tDalvoTFBrowserView* Open() {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    tRef<tFieldsBrowserClient> client(new tFieldsBrowserClient(fields.Get(), agent.Get()));
    client->BuildFields();
    client->SetNumberingScope("DDFLDENN", "I_ENTITY");
    client->SetModel(model.Get());
    auto* window = new tDalvoTFBrowserView("%s: Fields", client.Get(), agent.Get(), 0, false, 0);
    window->AddRef();
    window->LoadLayout(LayoutFile().c_str(), false);
    window->Show();
    UpdateWindow(window->GetHandle());
    gui_bench::pump();
    return window;
  }
  // Closed as its close box closes it (the layout file is written on the way out).
  static void Close(tDalvoTFBrowserView* window) {
    auto* composite = static_cast<tDalvoCompositTFBrowser*>(window->GetComposite());
    tRef<tDalvoBrowserClient> client(composite ? composite->GetClient() : nullptr);
    window->Kill();
    window->Release();
    gui_bench::pump();
    if (client) client->Cleanup();
  }

  model_bench::tBenchEnvironment environment{"dalvo-bench-browser"};
  std::unique_ptr<tRecordingMainView> mainView;
  std::string layoutFolder;
  tRef<tBrowserBenchAgent> agent;
  tRef<tDataModel> model;
  int32_t entityId = 0;
};

tBrowserBench* bench_object = nullptr;  // made by the first benchmark, deleted at the end of main

tBrowserBench& bench() {
  if (!bench_object) bench_object = new tBrowserBench;
  return *bench_object;
}

// Opening without a layout file (a first-time user) and with the file the last close wrote.
void BM_OpenFieldsBrowser(benchmark::State& state) {
  tBrowserBench& b = bench();
  const bool saved = state.range(0) != 0;
  int32_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ignored;
    if (!saved) std::filesystem::remove(b.LayoutFile(), ignored);
    state.ResumeTiming();
    tDalvoTFBrowserView* window = b.Open();
    state.PauseTiming();
    auto* composite = static_cast<tDalvoCompositTFBrowser*>(window->GetComposite());
    rows = composite->GetClient()->GetRecordCount();
    tBrowserBench::Close(window);
    state.ResumeTiming();
  }
  state.counters["records"] = rows;
}

// One page down typed in the grid, through the input queue, painted; back to the first record
// (not timed) once the last is reached.
void BM_PageDown(benchmark::State& state) {
  tBrowserBench& b = bench();
  tDalvoTFBrowserView* window = b.Open();
  auto* composite = static_cast<tDalvoCompositTFBrowser*>(window->GetComposite());
  tDalvoTableBrowser* grid = composite->GetGrid();
  tDalvoBrowserClient* client = composite->GetClient();
  grid->SetFocus();
  gui_bench::pump();
  const auto released = static_cast<LPARAM>(0xC0000001u);
  int64_t pages = 0;
  for (auto _ : state) {
    if (grid->GetCurrentRecord() == client->GetLastRecord()) {
      state.PauseTiming();
      grid->FirstRecord();
      UpdateWindow(window->GetHandle());
      gui_bench::pump();
      state.ResumeTiming();
    }
    win32_post_input(grid->GetHandle(), WM_KEYDOWN, VK_NEXT, 1);
    win32_post_input(grid->GetHandle(), WM_KEYUP, VK_NEXT, released);
    gui_bench::pump();
    UpdateWindow(window->GetHandle());
    ++pages;
  }
  state.counters["rows"] = grid->GetRowCount();
  state.counters["pages"] = static_cast<double>(pages);
  tBrowserBench::Close(window);
}

BENCHMARK(BM_OpenFieldsBrowser)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kBenchRepetitions);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(kBenchRepetitions);

}  // namespace

int main(int argc, char** argv) {
  tMedianReporter reporter;
  const bool ran = run_benchmarks(argc, argv, reporter);
  delete bench_object;  // the model closed, its temporary folder removed
  if (!ran) return 1;
  const double first = reporter.Milliseconds("BM_OpenFieldsBrowser", "0");
  const double saved = reporter.Milliseconds("BM_OpenFieldsBrowser", "1");
  const double page = reporter.Milliseconds("BM_PageDown");
  std::printf(
      "open without a layout %.1f ms, with its layout %.1f ms (goal < 200), a page %.2f ms (goal < 10)\n",
      first, saved, page);
  return 0;
}
