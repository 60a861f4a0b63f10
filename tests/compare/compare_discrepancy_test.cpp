// The model compare dialog's discrepancy tables and report over a comparison of the shop: the
// tables read back by an outside xBase reader (python3's dbfread) with every result, its members
// and attributes, their titles and the action text each row takes from its own ignore mark or its
// object; the written mark that keeps the tables until the comparison changes; a table that cannot
// be written reported once; the compare and the archive report printed to PDF, listing every
// difference (pages rendered beside the executable for a person to look at).

#include "compare/dialog/compare_discrepancy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "compare/compare_attribute_title.h"
#include "gui/printer.h"
#include "gui/text/message_box.h"
#include "model/data_dict.h"
#include "model/dict_table.h"
#include "platform/os/path.h"
#include "reports/crystal_report.h"
#include "reports/render/report_output.h"
#include "sync/dialog/discrepancy_report.h"
#include "tests/compare/compare_fixture.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/reports/report_pages_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace compare_test {
namespace compare_discrepancy_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";

// Prints each table's fields as "name:type:length" and one JSON list per record, as dbfread reads
// them (memo fields whole, an empty memo as null).
constexpr const char* kReader = R"(import json, sys
from dbfread import DBF
for name in sys.argv[2:]:
    table = DBF(sys.argv[1] + '/' + name, encoding='utf-8', char_decode_errors='strict')
    print('TABLE', name)
    print(' '.join('%s:%s:%d' % (f.name, f.type, f.length) for f in table.fields))
    for record in table:
        print(json.dumps(list(record.values()), ensure_ascii=False))
)";

bool has_dbfread() {
  return std::system((std::string(kPython) + " -c 'import dbfread' 2>/dev/null").c_str()) == 0;
}

// The reader's lines for each table, the field line first.
struct tReadTables {
  std::vector<std::string> objects;
  std::vector<std::string> members;
};

tReadTables read_tables(const std::string& folder) {
  const std::string script = folder + "/read_discrepancy.py";
  std::ofstream(script) << kReader;
  const std::string printed =
      output_of(std::string(kPython) + " '" + script + "' '" + folder + "' PDISCREP.DBF CDISCREP.DBF 2>&1");
  fs::remove(script);
  tReadTables tables;
  std::vector<std::string>* into = nullptr;
  size_t start = 0;
  while (start < printed.size()) {
    size_t end = printed.find('\n', start);
    if (end == std::string::npos) end = printed.size();
    const std::string line = printed.substr(start, end - start);
    start = end + 1;
    if (line == "TABLE PDISCREP.DBF")
      into = &tables.objects;
    else if (line == "TABLE CDISCREP.DBF")
      into = &tables.members;
    else if (into != nullptr)
      into->push_back(line);
    else
      ADD_FAILURE() << line;
  }
  return tables;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// The main window's printer is the one the report prints on: here one that prints into a file.
class tPrinterMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tPrinter* GetPrinter() override { return printer; }
  tPrinter* printer = nullptr;
};

// The shop against a branch where CUSTOMER.NAME is longer and nullable, CUSTOMER.NOTE is missing
// (and so from the index on NAME), ORDERS (with its relationship) is missing, the money domain is
// wider, the view's statement differs and an entity E1 exists only in the branch.
class CompareDiscrepancyTest : public tCompareFixture {
 protected:
  void SetUp() override {
    tCompareFixture::SetUp();
    if (HasFatalFailure()) return;
    tShopSchema current;
    tShopSchema compared;
    compared.nameLength = 60;
    compared.nameNullable = true;
    compared.withOrders = false;
    compared.moneyLength = 14;
    compared.viewSql = "SELECT ID, NAME, NOTE\nFROM CUSTOMER";
    compared.extraEntities = 1;
    compared.withNote = false;
    current.nameIndexWithNote = true;
    MakeModels(current, compared);
  }

  std::string WorkFolder() const { return native_path(tString(model->GetWorkFolder()).Str()); }
  tTmpStr Folder() const { return tTmpStr(tString(model->GetWorkFolder()).WithBackslash()); }

  // The result object of that kind caption and name.
  tModelCompareObject* Find(tModelCompare& built, const char* kind, const char* name) {
    pModelCompareObject_tCollect* results = built.Results();
    for (int32_t i = 1; i <= results->Count(); ++i) {
      tModelCompareObject* object = results->At(i);
      if (object->kind == tStr(kind) && object->name == tStr(name)) return object;
    }
    ADD_FAILURE() << kind << " " << name << " is not in the result\n" << Dump(built);
    return nullptr;
  }
};

// The kinds' dictionary tables, the attribute titles of the meta dictionary, and the names
// themselves where a kind has no table or its table no such attribute.
TEST_F(CompareDiscrepancyTest, AttributeTitlesComeFromTheKindsTable) {
  struct tCase {
    const char* kind;
    const char* property;
    const char* table;
    const char* title;
  };
  const tCase cases[] = {
      {"Field", "LEN", "DDFLD", "Length"},
      {"Field", "NULL", "DDFLD", "Null"},
      {" Domain ", "LEN", "DDDOM", "Length"},
      {"View", "SQL", "DDVEW", "SQL"},
      {"AK", "NAME", "DDAK ", "Name"},
      {"Field", "NO_SUCH_FIELD", "DDFLD", "NO_SUCH_FIELD"},
      {"Field", "", "DDFLD", ""},
      {"View Field", "LEN", "", "LEN"},
      {"Storage", "NAME", "", "NAME"},
  };
  for (const tCase& c : cases) {
    EXPECT_STREQ(compare_kind_table(c.kind).Str(), c.table) << c.kind;
    EXPECT_STREQ(compare_attribute_title(c.kind, c.property).Str(), c.title) << c.kind << " " << c.property;
  }
}

// Every result in the list's order with its own attributes and its members' rows (a member by each
// of its attributes, one without any by one row); then the user's marks as the dialog sets them,
// the tables written again after each: an ignored attribute or member writes "Ignore" whatever its
// object's action, any other row its object's action with its own status.
TEST_F(CompareDiscrepancyTest, AnOutsideReaderFindsEveryResultWithItsMembersAndActions) {
  if (!has_dbfread()) GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
  tRef<tModelCompare> built = Build();
  ASSERT_TRUE(built);
  bool written = false;
  ASSERT_TRUE(write_compare_discrepancy_tables(*built, written, Folder()));
  EXPECT_TRUE(written);
  const tReadTables tables = read_tables(WorkFolder());
  EXPECT_EQ(joined(tables.objects),
            "ID:N:5 DBC_NAME:C:128 O_NAME:C:128 O_TYPE:C:11 D_TYPE:C:13 SQL_ACT:C:20\n"
            "[1, \"Shop\", \"D_MONEY\", \"Domain\", \"Modified\", \"Modify Compared\"]\n"
            "[2, \"Shop\", \"CUSTOMER\", \"Table\", \"Modified\", \"Modify Compared\"]\n"
            "[3, \"Shop\", \"ORDERS\", \"Table\", \"Added\", \"Add to Compared\"]\n"
            "[4, \"Shop\", \"E1\", \"Table\", \"Deleted\", \"Ignore\"]\n"
            "[5, \"Shop\", \"V_CUSTOMERS\", \"View\", \"Modified\", \"Modify Compared\"]\n")
      << Dump(*built);
  EXPECT_EQ(
      joined(tables.members),
      "P_ID:N:5 O_NAME:C:128 O_TYPE:C:11 D_TYPE:C:13 PROPERTY:C:30 M_VALUE:M:10 DB_VALUE:M:10 SQL_ACT:C:20\n"
      "[1, \"D_MONEY\", \"Domain\", \"Modified\", \"Length\", \"12\", \"14\", \"Modify Compared\"]\n"
      "[2, \"NAME\", \"Field\", \"Modified\", \"Length\", \"40\", \"60\", \"Modify Compared\"]\n"
      "[2, \"NAME\", \"Field\", \"Modified\", \"Null\", \"F\", \"T\", \"Modify Compared\"]\n"
      "[2, \"NOTE\", \"Field\", \"Added\", \"\", null, null, \"Add to Compared\"]\n"
      "[2, \"CUSTOMER_NAME\", \"Index\", \"Modified\", \"Key\", \"NAME , NOTE\", \"NAME\", \"Modify "
      "Compared\"]\n"
      "[5, \"V_CUSTOMERS\", \"View\", \"Modified\", \"SQL\", \"SELECT ID, NAME\\nFROM CUSTOMER\", "
      "\"SELECT ID, NAME, NOTE\\nFROM CUSTOMER\", \"Modify Compared\"]\n")
      << Dump(*built);

  tModelCompareEntity* customer = static_cast<tModelCompareEntity*>(Find(*built, "Entity", "CUSTOMER"));
  ASSERT_NE(customer, nullptr);
  ASSERT_GE(customer->Fields()->Count(), 2);
  tModelCompareObject* name = customer->Fields()->At(1);
  tModelCompareObject* note = customer->Fields()->At(2);
  ASSERT_EQ(name->properties->Count(), 2);
  // The user's marks, one after the other, and CUSTOMER's rows after each.
  struct tStep {
    const char* what;
    std::function<void()> mark;
    std::vector<std::string> rows;
  };
  const std::vector<tStep> steps = {
      {"NAME's null rule ignored",
       [&] { name->properties->At(2)->action = kCompareIgnore; },
       {"Length|Modify Compared", "Null|Ignore", "|Add to Compared", "Key|Modify Compared"}},
      {"CUSTOMER to be applied to the current model",
       [&] { customer->action = kCompareApplyToCurrent; },
       {"Length|Modify Current", "Null|Ignore", "|Delete from Current", "Key|Modify Current"}},
      {"NOTE ignored as a whole",
       [&] { note->action = kCompareIgnore; },
       {"Length|Modify Current", "Null|Ignore", "|Ignore", "Key|Modify Current"}},
      {"CUSTOMER ignored: every row with it",
       [&] { customer->action = kCompareIgnore; },
       {"Length|Ignore", "Null|Ignore", "|Ignore", "Key|Ignore"}},
  };
  const std::regex customerRow(R"re(^\[2, "[^"]*", "[^"]*", "[^"]*", "([^"]*)", .*, "([^"]*)"\]$)re");
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.mark();
    written = false;  // the dialog clears its mark with every change of an action
    ASSERT_TRUE(write_compare_discrepancy_tables(*built, written, Folder()));
    std::vector<std::string> rows;
    for (const std::string& line : read_tables(WorkFolder()).members) {
      std::smatch match;
      if (std::regex_match(line, match, customerRow)) rows.push_back(match[1].str() + "|" + match[2].str());
    }
    EXPECT_EQ(rows, step.rows);
  }
}

// An entity's members come list by list: fields, indexes, alternate keys, relationships,
// constraints, triggers (the engine keeps the triggers before the constraints). The trigger is
// made in the current model; the constraint's result is added as the merge adds objects.
TEST_F(CompareDiscrepancyTest, AnEntitysMembersComeListByListConstraintsBeforeTriggers) {
  if (!has_dbfread()) GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
  AddTrigger(0, kCustomer, {{"NAME", "AUDIT_CUSTOMER"}, {"EVENT", "AI"}, {"CODE", "SET @n = 1;"}});
  tRef<tModelCompare> built = Build();
  ASSERT_TRUE(built);
  auto* customer = static_cast<tModelCompareEntity*>(Find(*built, "Entity", "CUSTOMER"));
  ASSERT_NE(customer, nullptr);
  ASSERT_EQ(customer->Triggers()->Count(), 1) << Dump(*built);
  tRef<tModelCompareObject> check;
  compare_new_object(check);
  check->kind = compare_kind_caption(tCompareKind::Constraint);
  check->name = "CK_NAME";
  check->status = kCompareAdded;
  check->action = kCompareApplyToCompared;
  customer->Constraints()->Add(check.Get());

  bool written = false;
  ASSERT_TRUE(write_compare_discrepancy_tables(*built, written, Folder()));
  std::vector<std::string> names;
  const std::regex customerRow(R"re(^\[2, "([^"]*)", "([^"]*)", .*$)re");
  for (const std::string& line : read_tables(WorkFolder()).members) {
    std::smatch match;
    if (std::regex_match(line, match, customerRow)) names.push_back(match[2].str() + " " + match[1].str());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Field NAME", "Field NAME", "Field NOTE", "Index CUSTOMER_NAME",
                                             "Constraint CK_NAME", "Trigger AUDIT_CUSTOMER"}));
}

// While the mark is set the tables on disk are the comparison's and are left alone; cleared, they
// are written again.
TEST_F(CompareDiscrepancyTest, TheWrittenMarkKeepsTheTablesUntilItIsCleared) {
  tRef<tModelCompare> built = Build();
  ASSERT_TRUE(built);
  bool written = true;
  ASSERT_TRUE(write_compare_discrepancy_tables(*built, written, Folder()));
  EXPECT_FALSE(fs::exists(WorkFolder() + "/PDISCREP.DBF"));
  written = false;
  ASSERT_TRUE(write_compare_discrepancy_tables(*built, written, Folder()));
  EXPECT_TRUE(written);
  for (const char* file : {"PDISCREP.DBF", "PDISCREP.CDX", "CDISCREP.DBF", "CDISCREP.CDX", "CDISCREP.FPT"})
    EXPECT_TRUE(fs::exists(WorkFolder() + "/" + file)) << file;
}

// A table that cannot be made is reported once, naming it; the mark stays clear and no part of the
// tables is left for a reader.
TEST_F(CompareDiscrepancyTest, ATableThatCannotBeWrittenIsReportedOnceAndLeavesTheMarkClear) {
  tRef<tModelCompare> built = Build();
  ASSERT_TRUE(built);
  fs::create_directory(WorkFolder() + "/CDISCREP.DBF");
  tScriptedMessageBoxes scripted;
  bool written = false;
  EXPECT_FALSE(write_compare_discrepancy_tables(*built, written, Folder()));
  EXPECT_FALSE(written);
  ASSERT_EQ(scripted.Shown().size(), 1u);
  EXPECT_NE(scripted.Shown()[0].text.find("CDISCREP.DBF"), std::string::npos) << scripted.Shown()[0].text;
  EXPECT_FALSE(fs::exists(WorkFolder() + "/PDISCREP.DBF"));
  fs::remove(WorkFolder() + "/CDISCREP.DBF");
}

// The report of each mode, printed to PDF from the preview's pages: its own title and column of the
// other side, and every difference with its status and action.
struct tReportCase {
  const char* what;
  bool archive;
  const char* file;  // the PDF and the pages' pictures beside the executable
  std::vector<std::string> words;
  std::vector<std::string> lines;  // regular expressions over pdftotext's layout
};

void PrintTo(const tReportCase& c, std::ostream* out) {
  *out << c.what;
}

class CompareDiscrepancyReportTest : public CompareDiscrepancyTest,
                                     public ::testing::WithParamInterface<tReportCase> {
 protected:
  void SetUp() override {
    CompareDiscrepancyTest::SetUp();
    if (HasFatalFailure()) return;
    ensure_report_application();
    view = std::make_unique<tPrinterMainView>(WorkFolder() + "/dalvo.ini");
    report_engine().SetPageSink(&sink);
    ASSERT_TRUE(open_report_engine());
  }
  void TearDown() override {
    close_discrepancy_report(job);
    close_report_engine();
    report_engine().SetPageSink(nullptr);
    view.reset();
    CompareDiscrepancyTest::TearDown();
  }

  bool TablesOpen() {
    tDataDict* dict = model->GetDataDict();
    return dict != nullptr && dict->GetTable(kDdEnt)->GetDescr() != nullptr &&
           dict->GetTable(kDdEnt)->GetDescr()->IsOpen();
  }
  std::string Boxes() const {
    std::string all;
    for (const std::string& box : view->boxes) all += box + "\n";
    return all;
  }

  std::unique_ptr<tPrinterMainView> view;
  tRecordingPageSink sink;
  tReportJob job = 0;
};

TEST_P(CompareDiscrepancyReportTest, ThePdfListsEveryDifference) {
  const tReportCase& c = GetParam();
  tCompareRun run;
  run.archive = c.archive;
  tRef<tModelCompare> built = Build(run);
  ASSERT_TRUE(built);
  EXPECT_STREQ(compare_report_name(*built).Str(), c.archive ? kArchiveReportName : kCompareReportName);
  tRef<tPrinter> printer(new tPrinter);
  printer->SetOutputFile(tStr((std::string(GRAB_FOLDER) + "/" + c.file + "_printed.pdf").c_str()));
  view->printer = printer.Get();
  bool written = false;
  const std::string reports = std::string(test_tables_folder()) + "/reports";
  ASSERT_TRUE(print_compare_discrepancy_report(*built, written, job, tStr(reports.c_str()))) << Boxes();
  EXPECT_NE(job, 0);
  EXPECT_TRUE(written);
  EXPECT_TRUE(view->boxes.empty()) << Boxes();
  EXPECT_TRUE(TablesOpen());
  ASSERT_FALSE(sink.previewPages.empty());
  EXPECT_EQ(sink.previewRequest.Orientation, tPaperOrientation::Landscape);
  const tReportDefinition* definition = report_engine().Definition(job);
  ASSERT_NE(definition, nullptr);
  ASSERT_EQ(definition->Tables.size(), 1u);
  EXPECT_EQ(fs::path(native_path(definition->Tables[0].Location)), fs::path(WorkFolder()));

  const std::string pdf = std::string(GRAB_FOLDER) + "/" + c.file + ".pdf";
  ASSERT_EQ(PrintReportToFile(sink.previewPages,
                              {sink.previewRequest.Paper, sink.previewRequest.Orientation, c.what}, pdf),
            "");
  output_of("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(GRAB_FOLDER) + "/" + c.file + "'");
  const std::string text = output_of("pdftotext -layout '" + pdf + "' -");
  for (const std::string& word : c.words)
    EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
  for (const std::string& line : c.lines)
    EXPECT_TRUE(std::regex_search(text, std::regex(line))) << line << "\n" << text;
}

const tReportCase kReportCases[] = {
    {"Compare Report",
     false,
     "compare_report",
     {"Compare Report", "Current model", "Shop", "Value in compared model", "SELECT ID, NAME, NOTE"},
     {R"(D_MONEY +Domain +Modified +Modify Compared)", R"(CUSTOMER +Table +Modified +Modify Compared)",
      R"(ORDERS +Table +Added +Add to Compared)", R"(E1 +Table +Deleted +Ignore)",
      R"(V_CUSTOMERS +View +Modified +Modify Compared)",
      R"(D_MONEY +Domain +Modified +Length +12 +14 +Modify Compared)",
      R"(NAME +Field +Modified +Length +40 +60 +Modify Compared)",
      R"(NAME +Field +Modified +Null +F +T +Modify Compared)", R"(NOTE +Field +Added +Add to Compared)",
      R"(CUSTOMER_NAME +Index +Modified +Key +NAME , NOTE +NAME +Modify Compared)",
      R"(V_CUSTOMERS +View +Modified +SQL +SELECT ID, NAME +SELECT ID, NAME, NOTE +Modify Compared)"}},
    {"Archive Report",
     true,
     "archive_report",
     {"Archive Report", "Current model", "Shop", "Value in archive", "SELECT ID, NAME, NOTE"},
     {R"(CUSTOMER +Table +Modified +Modify Current)", R"(ORDERS +Table +Added +Ignore)",
      R"(E1 +Table +Deleted +Add to Current)", R"(NAME +Field +Modified +Length +40 +60 +Modify Current)",
      R"(NOTE +Field +Added +Ignore)"}},
};

INSTANTIATE_TEST_SUITE_P(Modes, CompareDiscrepancyReportTest, ::testing::ValuesIn(kReportCases),
                         [](const ::testing::TestParamInfo<tReportCase>& param) {
                           return std::string(param.param.archive ? "Archive" : "Compare");
                         });

}  // namespace
}  // namespace compare_discrepancy_test
}  // namespace compare_test
