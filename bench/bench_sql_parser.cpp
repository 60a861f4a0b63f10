// The SQL parser on the shipped grammar: a view statement of about 100 KB (a SELECT of many
// columns and expressions over a chain of joins with a long WHERE), parsed from text to tree.
// The goal is under 50 ms a parse in a release build. A second case times the error tree of the
// same statement broken near its end (the parser reads it all before it fails).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_main.h"
#include "platform/sql_parser/sql_parser.h"

namespace {

// Columns, joins and conditions in turn until the text reaches the size.
std::string MakeStatement(size_t size) {
  std::string select = "SELECT DISTINCT t0.id";
  std::string from = "\nFROM sales.dbo.orders t0";
  std::string where = "\nWHERE t0.id > 0";
  for (int index = 1; select.size() + from.size() + where.size() < size; ++index) {
    std::string table = "t" + std::to_string(index % 40);
    std::string n = std::to_string(index);
    select += ",\n  " + table + ".col_" + n + " AS alias_" + n;
    select += ", CASE WHEN " + table + ".flag_" + n + " = 1 THEN UPPER(" + table + ".name_" + n +
              ") ELSE 'none' END AS label_" + n;
    select += ", (" + table + ".price_" + n + " * 1.2 + " + n + ") / 100 total_" + n;
    if (index < 40) {
      from += "\n  LEFT OUTER JOIN sales.dbo.lines_" + n + " AS t" + n + " ON t" + n +
              ".order_id = t0.id AND t" + n + ".kind IN (1, 2, 3)";
    }
    where += "\n  AND (" + table + ".amount_" + n + " BETWEEN " + n + " AND " + n + "00 OR " + table +
             ".code_" + n + " LIKE 'A%' OR " + table + ".ref_" + n + " IS NULL)";
  }
  return select + from + where + "\nORDER BY 1, 2 DESC";
}

const std::string& Statement() {
  static const std::string statement = MakeStatement(100 * 1024);
  return statement;
}

sql_parser::tParser& Parser() {
  static sql_parser::tParser parser = [] {
    sql_parser::tParser loaded;
    loaded.LoadGrammar(SQL_GRAMMAR_FILE);
    return loaded;
  }();
  return parser;
}

void BM_ParseView100KB(benchmark::State& state) {
  sql_parser::tParser& parser = Parser();
  if (!parser.HasGrammar()) {
    state.SkipWithError(parser.ErrorDescription().c_str());
    return;
  }
  for (auto _ : state) {
    parser.SetInput(Statement());
    parser.Parse();
    benchmark::DoNotOptimize(parser.Root());
  }
  if (parser.Find("/.*ERROR", 1) != 0) state.SkipWithError(parser.ErrorDescription().c_str());
  state.counters["bytes"] = static_cast<double>(Statement().size());
}

void BM_ParseBrokenView100KB(benchmark::State& state) {
  sql_parser::tParser& parser = Parser();
  std::string broken = Statement() + " ORDER";
  for (auto _ : state) {
    parser.SetInput(broken);
    parser.Parse();
    benchmark::DoNotOptimize(parser.Root());
  }
  if (parser.Find("/.*ERROR", 1) <= 0) state.SkipWithError("the broken statement parsed");
}

BENCHMARK(BM_ParseView100KB)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_ParseBrokenView100KB)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);

}  // namespace

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  const double parse = reporter.Milliseconds("BM_ParseView100KB");
  std::printf("\nparse of a %zu-byte view statement: %.2f ms (goal: under 50 ms)\n", Statement().size(),
              parse);
  benchmark::Shutdown();
  return parse > 0 && parse < 50 ? 0 : 1;
}
