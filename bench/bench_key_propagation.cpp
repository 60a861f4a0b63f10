// Key-change propagation down a chain of migrated keys: a chain of 125 to 2,000 entities in which
// each child's key is migrated from its parent through an identifying relationship. A rename of
// the root's key field runs the propagation through every entity of the chain; its cost should
// grow linearly with the chain. Each length runs kBenchRepetitions times (interleaved with the
// others) and the medians are compared at the end: the ratio per doubling of the chain is about
// 2 when the cost is linear.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_main.h"
#include "bench/model_bench_support.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_module.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "model/meta_report.h"

namespace {

using model_bench::put;

// The program environment on the installed tables, and the chain models made in it.
class tChainEnvironment {
 public:
  // A new model holding the chain: entity k has one key field ROOT_ID migrated from entity k-1.
  tDataModel* MakeChain(int32_t length) {
    const std::string name = "Chain" + std::to_string(length);
    const std::string folder = environment_.ModelFolder(name);
    tDataModel* model = new tDataModel(nullptr);
    model->AddRef();
    if (!model->Create(name.c_str(), folder.c_str(), false, "ORACLE")) environment_.Fail("create");
    model->PutSetting("PRIM_INDEX", "F");
    model->PutSetting("FRGN_INDEX", "F");
    tTableDescr* entities = model->GetDataDict()->GetTable(kDdEnt)->GetDescr();
    tTableDescr* fields = model->GetDataDict()->GetTable(kDdFld)->GetDescr();
    tTableDescr* relations = model->GetDataDict()->GetTable(kDdRel)->GetDescr();
    tTableDescr* links = model->GetDataDict()->GetTable(kDdFk)->GetDescr();
    for (int32_t position = 1; position <= length; ++position) {
      const std::string id = std::to_string(position);
      int32_t record = entities->Append();
      put(entities, record, "IDENTIFIER", id);
      put(entities, record, "NAME", "E" + id);
      put(entities, record, "PRIM_INDEX", "N");
      record = fields->Append();
      put(fields, record, "IDENTIFIER", id);
      put(fields, record, "I_ENTITY", id);
      put(fields, record, "NUMBER", "1");
      put(fields, record, "NAME", "ROOT_ID");
      put(fields, record, "TYPE", "N");
      put(fields, record, "LEN", "5");
      put(fields, record, "P_KEY", "T");
      put(fields, record, "LOGICAL", "F");
      if (position == 1) continue;
      const std::string parent = std::to_string(position - 1);
      record = relations->Append();
      put(relations, record, "IDENTIFIER", id);
      put(relations, record, "I_PARENT", parent);
      put(relations, record, "I_CHILD", id);
      put(relations, record, "TYPE", "2");
      put(relations, record, "NORMAL", "T");
      put(relations, record, "FRGN_INDEX", "N");
      record = links->Append();
      put(links, record, "I_FIELD", id);
      put(links, record, "I_PARENT", parent);
      put(links, record, "I_RELATION", id);
      put(links, record, "I_ANCESTOR", "1");
      put(links, record, "P_KEY", "T");
    }
    for (tTableDescr* table : {entities, fields, relations, links}) table->Flush();
    return model;
  }

 private:
  model_bench::tBenchEnvironment environment_{"dalvo-keys"};
};

tChainEnvironment& environment() {
  static tChainEnvironment instance;
  return instance;
}

// Renames the root key back and forth; every rename reaches the last entity of the chain.
void BM_RootKeyRename(benchmark::State& state) {
  const int32_t length = static_cast<int32_t>(state.range(0));
  tRef<tDataModel> model(environment().MakeChain(length));
  model->Release();  // MakeChain's reference; the holder keeps the model
  int32_t round = 0;
  for (auto _ : state) {
    const std::string name = (++round % 2 == 1) ? "ROOT_KEY" : "ROOT_ID";
    tRef<tFieldDescr> root(new_field_by_id(model.Get(), 1));
    root->PutField(name.c_str(), root->Column("NAME"));
    root.Reset(nullptr);  // the release propagates the change
    state.PauseTiming();
    tRef<tFieldDescr> last(new_field_by_id(model.Get(), length));
    if (last->GetName() != tStr(name.c_str())) {
      state.SkipWithError("the rename did not reach the end of the chain");
      break;
    }
    state.ResumeTiming();
  }
  model->Close();
}

}  // namespace

constexpr int32_t kChainLengths[] = {125, 250, 500, 1000, 2000};

BENCHMARK(BM_RootKeyRename)
    ->Arg(kChainLengths[0])
    ->Arg(kChainLengths[1])
    ->Arg(kChainLengths[2])
    ->Arg(kChainLengths[3])
    ->Arg(kChainLengths[4])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(kBenchRepetitions)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  tMedianReporter reporter;
  if (!run_benchmarks(argc, argv, reporter)) return 1;
  std::printf("\nmedian per rename, and the ratio to the chain half as long (linear: about 2)\n");
  double previous = 0;
  for (int32_t length : kChainLengths) {
    const double median = reporter.Milliseconds("BM_RootKeyRename", std::to_string(length));
    if (median <= 0) continue;
    if (previous > 0) {
      std::printf("  %5d entities %9.2f ms  x%.2f\n", length, median, median / previous);
    } else {
      std::printf("  %5d entities %9.2f ms\n", length, median);
    }
    previous = median;
  }
  benchmark::Shutdown();
  return 0;
}
