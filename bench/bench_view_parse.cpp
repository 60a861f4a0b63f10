// A typed view statement parsed back into its view: SELECT of 250 to 2,000 columns of one
// entity, with a WHERE naming one of them and an ORDER BY, parsed into the same view again and
// again (each parse replaces the view's fields). The time must grow with the number of columns,
// not with its square: the 2,000-column run within about eight times the 250-column one (eight
// times the columns); the fixed part is the index files written once at the end of each parse.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "dictionary/core/relation_support.h"
#include "views/log_view_parser.h"
#include "views/sql_parser_control.h"

namespace {

constexpr int32_t kMostColumns = 2000;

// One entity of 2,000 fields, a view on it, and the parser's grammar in the program folder.
struct tParseBench {
  tParseBench() : bench(1, kMostColumns) {
    const std::filesystem::path home = std::filesystem::path(bench.Folder()).parent_path() / "home";
    std::filesystem::create_directories(home);
    std::filesystem::copy_file(SQL_GRAMMAR_FILE, home / "sql.gmr",
                               std::filesystem::copy_options::overwrite_existing);
    setenv("DALVO_HOME", home.c_str(), 1);
    register_sql_parser_control();
    model.Reset(bench.Open(nullptr));
    if (!model) return;
    model->Release();  // Open hands its reference over
    tTableDescr* views = model->GetLogViewsDescr();
    const int32_t record = views->Append();
    tRef<tDescriptor> view(views->GetItem(record));
    view->PutField("V_WIDE", view->FindText("V_NAME"));
    view->PutField("1", view->FindText("I_ENTITY"));
    view->PutField("F", view->FindText("AUTO_SQL"));
    viewId = field_long(view.Get(), "IDENTIFIER");
    view->Flush();
  }

  static std::string Statement(int32_t columns) {
    std::string text = "SELECT ";
    for (int32_t n = 1; n <= columns; ++n) {
      if (n > 1) text += ", ";
      text += "w.FIELD_" + std::to_string(n);
    }
    return text + " FROM ENTITY_1 w WHERE w.FIELD_2 <> 'x' ORDER BY w.FIELD_1";
  }

  model_bench::tBenchModel bench;
  tRef<tDataModel> model;
  int32_t viewId = 0;
};

tParseBench& parse_bench() {
  static tParseBench bench;
  return bench;
}

void BM_ParseViewBack(benchmark::State& state) {
  tParseBench& bench = parse_bench();
  if (!bench.model || bench.viewId <= 0) {
    state.SkipWithError("the model could not be made");
    return;
  }
  const std::string statement = tParseBench::Statement(static_cast<int32_t>(state.range(0)));
  tLogViewParser parser(bench.model.Get());
  for (auto _ : state) {
    if (!parser.Parse(bench.viewId, statement.c_str())) {
      state.SkipWithError(parser.ErrorText().Str());
      return;
    }
  }
  state.counters["columns"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_ParseViewBack)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(kMostColumns)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  const double small = reporter.Milliseconds("BM_ParseViewBack", "250");
  const double large = reporter.Milliseconds("BM_ParseViewBack", std::to_string(kMostColumns));
  if (small > 0 && large > 0)
    std::printf(
        "parsing back: 250 columns %.1f ms, 2,000 columns %.1f ms (ratio %.1f for 8 times the columns)\n",
        small, large, large / small);
  return 0;
}
