// The model agent's change queues as a model grows: 100, 500, 2,500 and 10,000 entities reported
// and applied to three diagrams that count what reaches them, in two orders of reports:
// - each entity changed three times, removed, changed again (its reports follow each other);
// - every entity changed, then every entity removed in the order they were changed (each removal
//   takes the oldest identifier off the changed queue).
// The program prints the medians side by side with the growth from the size before, which stays
// near the growth of the size (x5, x5, x4) when the work per report is constant.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "agents/model_agent.h"
#include "bench/agent_bench_support.h"
#include "bench/bench_main.h"
#include "diagram/document/erd.h"

namespace {

using agent_bench::tBenchAgent;
using agent_bench::tCountingErd;

constexpr int32_t kSizes[] = {100, 500, 2500, 10000};

struct tAgentWithDiagrams {
  tAgentWithDiagrams() : agent(new tBenchAgent) {
    for (tCountingErd*& diagram : diagrams) {
      diagram = new tCountingErd;
      agent->Diagrams().Add(diagram);
    }
  }
  ~tAgentWithDiagrams() { agent->Diagrams().RemoveAll(); }
  tRef<tBenchAgent> agent;
  tCountingErd* diagrams[3] = {};
};

// Each diagram sees one removal per entity, and one refresh for the change after it.
void check_calls(benchmark::State& state, const tAgentWithDiagrams& fixture, int64_t expected) {
  for (const tCountingErd* diagram : fixture.diagrams) {
    if (diagram->calls != expected * static_cast<int64_t>(state.iterations())) {
      state.SkipWithError("a diagram missed reports");
      return;
    }
  }
}

void BM_ReportsInTurn(benchmark::State& state) {
  const auto size = static_cast<int32_t>(state.range(0));
  tAgentWithDiagrams fixture;
  tModelAgent* agent = fixture.agent.Get();
  for (auto _ : state) {
    for (int32_t entity = 1; entity <= size; ++entity) {
      agent->OnEntityChanged(entity);
      agent->OnEntityChanged(entity);
      agent->OnEntityChanged(entity);
      agent->OnEntityRemoved(entity);
      agent->OnEntityChanged(entity);
    }
    agent->ApplyChanges();
  }
  check_calls(state, fixture, 2 * static_cast<int64_t>(size));
}

void BM_ChangesThenRemovals(benchmark::State& state) {
  const auto size = static_cast<int32_t>(state.range(0));
  tAgentWithDiagrams fixture;
  tModelAgent* agent = fixture.agent.Get();
  for (auto _ : state) {
    for (int32_t entity = 1; entity <= size; ++entity) agent->OnEntityChanged(entity);
    for (int32_t entity = 1; entity <= size; ++entity) agent->OnEntityRemoved(entity);
    agent->ApplyChanges();
  }
  check_calls(state, fixture, size);
}

const char* const kOperations[] = {"BM_ReportsInTurn", "BM_ChangesThenRemovals"};

}  // namespace

int main(int argc, char** argv) {
  for (const char* name : kOperations) {
    benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(
        name, name == std::string("BM_ReportsInTurn") ? BM_ReportsInTurn : BM_ChangesThenRemovals);
    for (int32_t size : kSizes) registered->Arg(size);
    registered->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions)->ReportAggregatesOnly(true);
  }
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  std::printf("\nmedian ms per application, and the growth from the size before\n");
  for (const char* name : kOperations) {
    std::printf("  %-24s", name);
    double previous = 0;
    for (int32_t size : kSizes) {
      const double median = reporter.Milliseconds(name, std::to_string(size));
      if (previous > 0)
        std::printf("  %6d: %9.3f (x%.2f)", size, median, median / previous);
      else
        std::printf("  %6d: %9.3f        ", size, median);
      previous = median;
    }
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}
