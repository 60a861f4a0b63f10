#pragma once
// Fixture for the layout tests: a scratch folder with xBase tables made through the table layer
// (field definitions, Append, PutField), and report definitions read from text as a report file
// would be.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "platform/xbase/context.h"
#include "reports/engine/report_definition.h"
#include "tests/support/temp_folder.h"

namespace report_test {

struct tColumnDef {
  const char* Name;
  char Type;
  int32_t Length;
};

class tReportTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Folder.empty());
    set_oem_conversion(true);
    ClearErrors();
  }
  void TearDown() override { ClearErrors(); }

  static void ClearErrors() {
    tCodeBase::Instance()->Init();
    tCodeBase::Instance()->Context()->ClearError();
    last_error().Take();
  }

  std::string Path(const std::string& name) const { return Folder + "/" + name; }

  // Creates the table file `fileName` in `folder` (the scratch folder when empty) with the columns
  // and the rows (one text per column, in order) and closes it.
  void MakeTable(const std::string& fileName, const std::vector<tColumnDef>& columns,
                 const std::vector<std::vector<std::string>>& rows, const std::string& folder = "") {
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    for (const tColumnDef& column : columns) fields->AddField(column.Name, column.Type, column.Length, 0);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    const std::string path = (folder.empty() ? Folder : folder) + "/" + fileName;
    tRef<tTableDescr> table(new tTableDescr(path.c_str(), fields.Get(), tags.Get()));
    ASSERT_TRUE(table->IsOpen()) << last_error().Code();
    for (const auto& row : rows) {
      const int32_t record = table->Append();
      ASSERT_GT(record, 0);
      tRef<tDescriptor> values(table->GetItem(record));
      for (std::size_t i = 0; i < row.size(); ++i) {
        ASSERT_TRUE(values->PutField(row[i].c_str(), static_cast<int32_t>(i + 1)));
      }
    }
    ASSERT_TRUE(table->Flush());
    ASSERT_TRUE(table->Close());
  }

  // ITEMS (GROUP C 10, NAME C 20, QTY N 5): `perGroup` records of each group, the groups
  // interleaved in record order (A, B, C, A, B, C ...); and GROUPS (CODE C 10, TITLE C 30) with
  // one title per group.
  void MakeItems(int perGroup, const std::vector<std::string>& groups = {"A", "B", "C"}) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= perGroup; ++i) {
      for (const std::string& group : groups) {
        rows.push_back({group, "Item " + group + std::to_string(i), std::to_string(i * 10)});
      }
    }
    MakeTable("items.dbf", {{"GROUP", 'C', 10}, {"NAME", 'C', 20}, {"QTY", 'N', 5}}, rows);
    std::vector<std::vector<std::string>> titles;
    for (const std::string& group : groups) titles.push_back({group, "Group " + group});
    MakeTable("groups.dbf", {{"CODE", 'C', 10}, {"TITLE", 'C', 30}}, titles);
  }

  static tReportDefinition Parse(const std::string& text) {
    tReportDefinition definition;
    std::string error;
    EXPECT_TRUE(ParseReportDefinition(text, definition, error)) << error;
    return definition;
  }

  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  tTempFolder Temp{"dalvo-report-layout"};
  std::string Folder = Temp.Path();
};

// Items grouped by their group, the group's title joined from GROUPS.
inline constexpr const char* kGroupedReport = R"(table ITEMS items.dbf
table GROUPS groups.dbf
join ITEMS.GROUP GROUPS.CODE
group ITEMS.GROUP
page A4 portrait
margins 720 720 720 720

section 1000 ReportHeader height=600
text 0 0 9000 400 "Items by group" size=16 bold

section 2000 PageHeader height=360
text 0 0 4000 300 "Name" bold
text 4000 0 6000 300 "Quantity" bold align=right
line 0 330 9000 330 pen=15

section 3001 GroupHeader1 height=360
field 0 0 4000 300 GROUPS.TITLE bold

section 4000 Details height=200
field 200 0 4000 180 ITEMS.NAME
field 4000 0 6000 180 ITEMS.QTY align=right

section 5001 GroupFooter1 height=200
line 0 100 9000 100

section 7000 PageFooter height=300
text 0 0 9000 280 "Item list" size=8 align=center

section 8000 ReportFooter height=400
box 0 0 9000 360 pen=30
text 100 40 8900 320 "End of list" align=center
)";

}  // namespace report_test
