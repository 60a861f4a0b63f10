// A grouped report of 40,000 records read from an xBase table with a joined table of group titles,
// shaped like the attribute report of a 2,000-entity model (2,000 groups of 20 rows). Laying out
// alone: reading, joining, grouping and paging into the page model; the second adds the selection
// formula, which every record passes through. Writing alone: the laid-out pages (made before the
// timed loop) written as a vector PDF. Both together: definition to PDF file, as printing to a file
// does. The tables are made before any timing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "reports/engine/report_definition.h"
#include "reports/engine/report_layout.h"
#include "reports/render/report_output.h"

namespace {

constexpr int kRecords = 40000;
constexpr int kGroups = 2000;  // 20 records each

const std::string& folder() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("dalvo-bench-report-layout-" + std::to_string(getpid())))
          .string();
  return path;
}

bool make_table(const std::string& name, const std::vector<std::pair<const char*, int>>& columns,
                const std::vector<std::vector<std::string>>& rows) {
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  for (const auto& [column, length] : columns)
    fields->AddField(column, column[0] == 'Q' ? 'N' : 'C', length, 0);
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

bool make_tables() {
  std::filesystem::create_directories(folder());
  std::vector<std::vector<std::string>> items;
  items.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    items.push_back(
        {"G" + std::to_string(i % kGroups), "Item " + std::to_string(i), std::to_string(i % 1000)});
  }
  std::vector<std::vector<std::string>> titles;
  for (int g = 0; g < kGroups; ++g) titles.push_back({"G" + std::to_string(g), "Group " + std::to_string(g)});
  return make_table("items.dbf", {{"GROUP", 10}, {"NAME", 20}, {"QTY", 5}}, items) &&
         make_table("groups.dbf", {{"CODE", 10}, {"TITLE", 30}}, titles);
}

constexpr const char* kReport = R"(table ITEMS items.dbf
table GROUPS groups.dbf
join ITEMS.GROUP GROUPS.CODE
group ITEMS.GROUP
section 1000 ReportHeader height=600
text 0 0 9000 400 "Items by group" size=16 bold
section 2000 PageHeader height=360
text 0 0 4000 300 "Name" bold
line 0 330 9000 330
section 3001 GroupHeader1 height=360
field 0 0 4000 300 GROUPS.TITLE bold
section 4000 Details height=240
field 200 0 4000 220 ITEMS.NAME
field 4000 0 6000 220 ITEMS.QTY align=right
section 5001 GroupFooter1 height=200
line 0 100 9000 100
section 7000 PageFooter height=300
text 0 0 9000 280 "Item list" size=8 align=center
section 8000 ReportFooter height=400
box 0 0 9000 360 pen=30
)";

std::string pdf_path() {
  return folder() + "/report.pdf";
}

// Lays the report out in each iteration and, when asked, writes the pages as PDF too.
void run_report(benchmark::State& state, const std::string& text, bool writePdf) {
  tReportDefinition definition;
  std::string error;
  if (!ParseReportDefinition(text, definition, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  tReportLayoutOptions options;
  options.DefinitionFolder = folder();
  const tReportPaperSetup setup{definition.Paper, definition.Orientation, "Items by group"};
  std::size_t pages = 0;
  for (auto _ : state) {
    tReportPages laid;
    if (!LayoutReport(definition, options, laid, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (writePdf) error = WriteReportPdf(laid, setup, pdf_path());
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    pages = laid.size();
    benchmark::DoNotOptimize(laid.data());
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_LayoutGroupedReport(benchmark::State& state) {
  run_report(state, kReport, false);
}

void BM_LayoutGroupedReportWithSelection(benchmark::State& state) {
  run_report(state,
             std::string(kReport) + "formula selection {ITEMS.QTY} <> 7 OR {GROUPS.TITLE} = 'Group 3'\n",
             false);
}

void BM_WriteGroupedReportPdf(benchmark::State& state) {
  tReportDefinition definition;
  std::string error;
  tReportLayoutOptions options;
  options.DefinitionFolder = folder();
  tReportPages laid;
  if (!ParseReportDefinition(kReport, definition, error) || !LayoutReport(definition, options, laid, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const tReportPaperSetup setup{definition.Paper, definition.Orientation, "Items by group"};
  for (auto _ : state) {
    error = WriteReportPdf(laid, setup, pdf_path());
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["pages"] = static_cast<double>(laid.size());
  state.counters["pdf_kib"] = static_cast<double>(std::filesystem::file_size(pdf_path())) / 1024.0;
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_LayoutAndWriteGroupedReportPdf(benchmark::State& state) {
  run_report(state, kReport, true);
}

BENCHMARK(BM_LayoutGroupedReport)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_LayoutGroupedReportWithSelection)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_WriteGroupedReportPdf)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);
BENCHMARK(BM_LayoutAndWriteGroupedReportPdf)->Unit(benchmark::kMillisecond)->Repetitions(kBenchRepetitions);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the PDF writer needs the GUI's fonts, not a screen
  QGuiApplication application(argc, argv);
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
