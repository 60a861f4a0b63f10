// Subreports linked to each record that places them, shaped like a model's documentation: 2,000
// entities, each followed by three linked subreports (its 20 fields, its keys, its relationships)
// read from tables of 40,000, 4,000 and 4,000 records, and a grown memo per entity. The linked
// records are found through an index made once per run, so the cost grows with the records
// printed, not with entities times subreport records. The tables are made before any timing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "reports/engine/report_definition.h"
#include "reports/engine/report_layout.h"

namespace {

constexpr int kEntities = 2000;
constexpr int kFieldsPerEntity = 20;
constexpr int kKeysPerEntity = 2;

const std::string& folder() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("dalvo-bench-report-links-" + std::to_string(getpid())))
          .string();
  return path;
}

struct tColumn {
  const char* Name;
  char Type;
  int Length;
};

bool make_table(const std::string& name, const std::vector<tColumn>& columns,
                const std::vector<std::vector<std::string>>& rows) {
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  for (const tColumn& column : columns) fields->AddField(column.Name, column.Type, column.Length, 0);
  tRef<tIndexesDescr> tags(new tIndexesDescr);
  tRef<tTableDescr> table(new tTableDescr((folder() + "/" + name).c_str(), fields.Get(), tags.Get()));
  if (!table->IsOpen()) return false;
  for (const auto& row : rows) {
    const int32_t record = table->Append();
    if (record <= 0) return false;
    tRef<tDescriptor> values(table->GetItem(record));
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (!values->PutField(row[i].c_str(), static_cast<int32_t>(i + 1))) return false;
    }
  }
  return table->Flush() && table->Close();
}

bool write_definitions() {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"fields.rpt",
       "table FLD fld.dbf\nwhen_empty hide\nsection 1000 Head height=240\ntext 0 0 3000 240 \"Fields\" bold\n"
       "section 4000 Details height=240\nfield 200 0 3000 240 FLD.NAME\nfield 3000 0 4000 240 FLD.NOTNULL "
       "true=\"Not null\" false=Null\n"},
      {"keys.rpt",
       "table KEY key.dbf\nwhen_empty hide\nsection 4000 Details height=240\nfield 200 0 3000 240 "
       "KEY.NAME\n"},
      {"relations.rpt",
       "table REL rel.dbf\nsection 4000 Details height=240\nfield 200 0 3000 240 REL.TARGET\n"},
  };
  for (const auto& [name, text] : files) {
    std::ofstream out(folder() + "/" + name, std::ios::binary);
    out << text;
    if (!out) return false;
  }
  return true;
}

bool make_tables() {
  std::filesystem::create_directories(folder());
  std::vector<std::vector<std::string>> entities;
  std::vector<std::vector<std::string>> fields;
  std::vector<std::vector<std::string>> keys;
  std::vector<std::vector<std::string>> relations;
  for (int e = 0; e < kEntities; ++e) {
    const std::string name = "ENTITY_" + std::to_string(e);
    entities.push_back({name, "Entity " + std::to_string(e) +
                                  " keeps the records of one kind of thing the model describes, with a note "
                                  "long enough to wrap over two or three lines of its column."});
    for (int f = 0; f < kFieldsPerEntity; ++f)
      fields.push_back({name, "FIELD_" + std::to_string(f), f == 0 ? "T" : "F"});
    for (int k = 0; k < kKeysPerEntity; ++k) keys.push_back({name, "KEY_" + std::to_string(k)});
    relations.push_back({name, "ENTITY_" + std::to_string((e + 1) % kEntities)});
    relations.push_back({name, "ENTITY_" + std::to_string((e + 7) % kEntities)});
  }
  // The subreport tables in an order unlike the entities', as a model's tables are.
  std::reverse(fields.begin(), fields.end());
  return make_table("ent.dbf", {{"NAME", 'C', 32}, {"NOTES", 'M', 10}}, entities) &&
         make_table("fld.dbf", {{"ENT", 'C', 32}, {"NAME", 'C', 32}, {"NOTNULL", 'L', 1}}, fields) &&
         make_table("key.dbf", {{"ENT", 'C', 32}, {"NAME", 'C', 32}}, keys) &&
         make_table("rel.dbf", {{"ENT", 'C', 32}, {"TARGET", 'C', 32}}, relations) && write_definitions();
}

constexpr const char* kReport = R"(table ENT ent.dbf
section 2000 PageHeader height=300
special 0 0 4000 280 title bold
special 4000 0 9000 280 date align=right
section 4000 Details height=600
field 0 0 3000 280 ENT.NAME bold
field 3000 0 9000 280 ENT.NOTES grow
subreport "Entity fields" fields.rpt link=FLD.ENT=ENT.NAME
subreport "Entity keys" keys.rpt link=KEY.ENT=ENT.NAME
subreport "Entity relationships" relations.rpt link=REL.ENT=ENT.NAME
section 7000 PageFooter height=300
special 0 0 4500 280 page align=right
special 4500 0 9000 280 pages
)";

void BM_LayoutLinkedSubreports(benchmark::State& state) {
  tReportDefinition definition;
  std::string error;
  if (!ParseReportDefinition(kReport, definition, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  tReportLayoutOptions options;
  options.DefinitionFolder = folder();
  options.Title = "Model";
  options.PrintDate = "2026-12-20";
  std::size_t pages = 0;
  for (auto _ : state) {
    tReportPages laid;
    if (!LayoutReport(definition, options, laid, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    pages = laid.size();
    benchmark::DoNotOptimize(laid.data());
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.SetItemsProcessed(state.iterations() * kEntities);
}

BENCHMARK(BM_LayoutLinkedSubreports)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);

}  // namespace

int main(int argc, char** argv) {
  tCodeBase::Instance()->Init();
  if (!make_tables()) {
    std::fprintf(stderr, "cannot make the tables in %s\n", folder().c_str());
    return 1;
  }
  tMedianReporter reporter;
  const bool ran = run_benchmarks(argc, argv, reporter);
  std::error_code ignored;
  std::filesystem::remove_all(folder(), ignored);
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
