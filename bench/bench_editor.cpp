// The source editor on a generated SQL file of 100,000 lines in a MYSQL 5 model's SQL document:
// loading the file, scrolling page by page to its end with colouring (key words looked up in the
// model), a keystroke at the end (re-lex and repaint), and colouring one screen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "editor/edit_view.h"
#include "editor/model_source.h"
#include "gui/gui.h"
#include "platform/win32/win32.h"
#include "tests/support/recording_agent.h"

namespace {

// Writes a generated SQL file into a folder of its own, loads it into an editor window over a
// model's source document, and runs the benchmarks against that one window. BM_Load is the
// exception: it fills a separate document and paints nothing. The others share the window's scroll
// position, caret and text, so each sets the position it needs before its loop, or at the start of
// each pass when scrolling. Sending the paint at once with UpdateWindow puts the colouring inside
// the measured time.
constexpr int kLines = 100000;

// Runs during static initialisation, before main and so before the GUI starts. The last argument 0
// leaves a platform already set in the environment as it is.
const bool offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

// The file: statements with key words, identifiers, numbers, strings, line and block comments.
std::string generated_file(const std::filesystem::path& folder) {
  const std::string path = (folder / "generated.sql").string();
  std::ofstream out(path, std::ios::binary);
  for (int line = 0; line < kLines; ++line) {
    // Each group of eight opens a block comment on its first line and closes it on the second, so
    // colouring has to carry state across lines. As 100,000 is a multiple of 8, the last comment
    // is closed and the file ends with an update statement.
    switch (line % 8) {
      case 0:
        out << "/* block " << line << "\r\n";
        break;
      case 1:
        out << "   still a comment */ select c_" << line << ", 'text " << line << "' from t_" << line
            << "\r\n";
        break;
      case 2:
        out << "  where amount > " << line << ".50 and name = 'x' -- the rest\r\n";
        break;
      case 3:
        out << "\tinsert into orders (id, total) values (" << line << ", 12.5);\r\n";
        break;
      default:
        out << "update t_" << line << " set flag = 1 where id = " << line << " or code is null;\r\n";
        break;
    }
  }
  return path;
}

// The environment of every benchmark: the model, its SQL document in an editor window.
struct tEditorBench {
  // The code document factory is set before the model is created and asked for its source
  // document. The view is then made on that document, and LoadFile fills it. A failure to create
  // the model or load the file ends the program.
  tEditorBench()
      : folder(std::filesystem::temp_directory_path() / ("dalvo-bench-editor-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder);
    file = generated_file(folder);
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    set_code_document_factory(editor_code_document_factory());
    agent.Reset(new tNullAgent("Bench"));
    model.Reset(new tDataModel(agent.Get()));
    if (!model->Create("Bench", environment.ModelFolder("Bench").c_str(), false, "MYSQL 5")) std::exit(1);
    view = new tEditView(tRect{0, 0, 1000, 700}, nullptr, model->GetSourceDoc(false));
    view->AddRef();
    ShowWindow(view->GetHandle(), SW_SHOW);
    if (!view->LoadFile(file.c_str())) std::exit(1);
  }
  ~tEditorBench() {
    view->Kill();
    view->Release();
    model.Reset(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // UpdateWindow paints only if some part of the window is invalid, so the whole client area is
  // invalidated first.
  void Paint() {
    InvalidateRect(view->GetHandle(), nullptr, FALSE);
    UpdateWindow(view->GetHandle());
  }

  model_bench::tBenchEnvironment environment{"dalvo-bench-editor"};
  std::filesystem::path folder;
  std::string file;
  tRef<tNullAgent> agent;
  tRef<tDataModel> model;
  tEditView* view = nullptr;
};

tEditorBench& bench() {
  static tEditorBench* object = new tEditorBench;  // lives for the run
  return *object;
}

void BM_Load(benchmark::State& state) {
  tEditorBench& b = bench();
  tSourceDoc doc;
  // The same document is loaded again in each iteration, so loads after the first replace a full
  // one.
  for (auto _ : state) benchmark::DoNotOptimize(doc.LoadFile(b.file.c_str()));
  state.counters["lines"] = doc.GetLineCount();
}

void BM_ScrollToTheEnd(benchmark::State& state) {
  tEditorBench& b = bench();
  int pages = 0;
  for (auto _ : state) {
    b.view->ScrollTo(0, 0);
    pages = 0;
    // Painting after each step keeps the pages from merging into one repaint. With 40 visible
    // lines the loop makes 100,000 / 40 = 2,500 pages; it ends only if GetVisibleLines is above
    // zero.
    for (int top = 0; top < kLines; top += b.view->GetVisibleLines(), ++pages) {
      b.view->ScrollTo(0, top);
      UpdateWindow(b.view->GetHandle());
    }
  }
  state.counters["pages"] = pages;
}

void BM_KeystrokeAtTheEnd(benchmark::State& state) {
  tEditorBench& b = bench();
  const int last = b.view->GetSourceDoc()->GetLineCount() - 1;
  b.view->SetCaretPosition({0, last});
  b.Paint();
  for (auto _ : state) {
    // SendMessageA returns after the window has handled the character, so the edit is timed
    // together with the repaint that follows.
    SendMessageA(b.view->GetHandle(), WM_CHAR, 'x', 0);
    UpdateWindow(b.view->GetHandle());
    state.PauseTiming();
    // Takes the character back outside the timed part, so every iteration types into the same
    // text.
    b.view->Undo();
    UpdateWindow(b.view->GetHandle());
    state.ResumeTiming();
  }
}

void BM_ColourOneScreen(benchmark::State& state) {
  tEditorBench& b = bench();
  b.view->ScrollTo(0, kLines / 2);
  for (auto _ : state) b.Paint();
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ScrollToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_KeystrokeAtTheEnd)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ColourOneScreen)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  // The names are plain text and must follow any renaming of the functions above.
  std::printf("load %.1f ms, scroll to the end %.1f ms, keystroke at the end %.2f ms, one screen %.2f ms\n",
              reporter.Milliseconds("BM_Load"), reporter.Milliseconds("BM_ScrollToTheEnd"),
              reporter.Milliseconds("BM_KeystrokeAtTheEnd"), reporter.Milliseconds("BM_ColourOneScreen"));
  return 0;
}
