// The shipped data-check template on a MariaDB database with planted faults: it lists exactly the
// planted problems with their counts, each problem's statement selects exactly the planted rows,
// a check switched off is left out, the entity list limits the check (no entity for the list that
// holds only -1), the detailed report lists the rows' keys, the unique indexes are checked as the
// alternate keys are, and a check that cannot run on the server is a warning, not a problem.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/data_model.h"
#include "platform/os/path.h"
#include "tests/odbc/data/data_check_fixture.h"

namespace data_check_template_test {

namespace {

using data_check_test::tCheckResult;

class DataCheckTemplateTest : public data_check_test::tDataCheckTest {
 protected:
  void SetUp() override {
    tDataCheckTest::SetUp();
    if (HasFatalFailure()) return;
    BuildShop();
  }
  // The name the template gives the primary key of an entity.
  std::string PrimaryKeyName(int32_t entity) {
    EXPECT_TRUE(Engine().RunInitScript(model.Get()));
    const std::string name = Answer("_primary_key_name " + std::to_string(entity));
    Engine().RunClearScript(model.Get());
    return name;
  }
  // The rows a problem's statement selects on the server, as the listed columns of each row
  // (NULL shown as NULL), sorted.
  std::vector<std::string> StatementRows(const tCheckDataItem& problem, const std::string& columns) {
    std::vector<std::string> rows =
        MariaRows("SELECT " + columns + " FROM (" + std::string(problem.statement.Str()) + ") q");
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  const tCheckDataItem* Find(const tCheckDataItems& problems, const std::string& constraint) {
    for (const tCheckDataItem& problem : problems)
      if (std::string(problem.constraint.Str()) == constraint) return &problem;
    return nullptr;
  }
};

// Every planted fault, once; nothing else.
struct tPlanted {
  const char* entity;
  const char* constraint;
  std::string object;
  const char* count;
  std::vector<std::string> rows;  // the selected rows' key columns
  const char* marked;
  int32_t relation;  // 0: any; else the relationship whose children the window offers
};

TEST_F(DataCheckTemplateTest, ListsExactlyThePlantedProblems) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_all");
  const std::string ordersKey = PrimaryKeyName(orders);
  ASSERT_FALSE(ordersKey.empty());
  const std::vector<tPlanted> planted = {
      {"CUSTOMER", "Alternate Key Duplicate", "AK_EMAIL", "2", {"1", "3"}, "EMAIL", 0},
      {"CUSTOMER", "Null Value", "NAME", "1", {"3"}, "NAME", 0},
      {"CUSTOMER", "Enumerated Type", "STATUS", "1", {"3"}, "STATUS", 0},
      {"CUSTOMER", "Mandatory Child Missing", "R_CUST_ORD", "2", {"3", "4"}, "CUST_ID", customerOrders},
      {"CUSTOMER", "Unique Child Repeated", "R_CUST_PROF", "1", {"1"}, "CUST_ID", customerProfile},
      {"ORDERS", "Primary Key Null", ordersKey, "1", {"NULL|3"}, "ID", 0},
      {"ORDERS", "Primary Key Duplicate", ordersKey, "2", {"10|5", "10|7"}, "ID", 0},
      {"ORDERS", "Check Rule", "AMOUNT", "1", {"13|-4"}, "AMOUNT", 0},
      {"ORDERS", "Foreign Key Orphan", "R_CUST_ORD", "1", {"12|1"}, "CUST_ID", 0},
  };
  const tCheckResult result = RunCheck();
  ASSERT_TRUE(result.ok) << result.message;
  std::vector<std::string> expected;
  for (const tPlanted& fault : planted)
    expected.push_back(std::string(fault.entity) + "|" + fault.constraint + "|" + fault.object + "|" +
                       fault.count);
  std::vector<std::string> lines = Lines(result.problems);
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(result.errors, std::to_string(planted.size()));
  EXPECT_EQ(result.warnings, "0");

  for (const tPlanted& fault : planted) {
    SCOPED_TRACE(fault.constraint);
    const tCheckDataItem* problem = Find(result.problems, fault.constraint);
    ASSERT_NE(problem, nullptr);
    const std::string columns =
        std::string(fault.entity) == "CUSTOMER" ? "q.ID" : "IFNULL(q.ID, 'NULL'), q.AMOUNT";
    EXPECT_EQ(StatementRows(*problem, columns), fault.rows) << problem->statement.Str();
    EXPECT_EQ(std::string(problem->markedColumns.Str()), fault.marked);
    EXPECT_EQ(problem->relationship, fault.relation);
    EXPECT_EQ(std::string(problem->entityTitle.Str()), fault.entity);  // the fixture's titles are the names
    EXPECT_TRUE(problem->statementBefore.IsEmpty());
    EXPECT_TRUE(problem->statementAfter.IsEmpty());
    EXPECT_NE(std::string(problem->caption.Str()).find(fault.entity), std::string::npos);
    EXPECT_NE(std::string(problem->description.Str()).find(fault.count), std::string::npos);
    // The report names each problem with its count.
    EXPECT_NE(result.report.find(std::string(fault.constraint) + ": " + fault.entity + ", " + fault.object +
                                 ": " + fault.count + " row"),
              std::string::npos)
        << result.report;
  }
  // Without the detailed report no row is listed.
  EXPECT_EQ(result.report.find("    ID"), std::string::npos) << result.report;
}

// Each option switched off leaves out exactly its own problems.
TEST_F(DataCheckTemplateTest, AnOptionOffLeavesItsCheckOut) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_options");
  const struct {
    const char* option;
    std::vector<std::string> constraints;  // the kinds that go; empty: nothing planted for it
  } cases[] = {
      {"CHK_PK", {"Primary Key Null", "Primary Key Duplicate"}},
      {"CHK_AK", {"Alternate Key Duplicate"}},
      {"CHK_INDEX", {}},
      {"CHK_NULL", {"Null Value"}},
      {"CHK_ENUM", {"Enumerated Type"}},
      {"CHK_CHECK", {"Check Rule"}},
      {"CHK_ORPHAN", {"Foreign Key Orphan"}},
      {"CHK_M_CLD", {"Mandatory Child Missing"}},
      {"CHK_U_CLD", {"Unique Child Repeated"}},
  };
  const tCheckResult all = RunCheck();
  ASSERT_TRUE(all.ok) << all.message;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.option);
    model->PutSetting(test.option, "F");
    const tCheckResult result = RunCheck();
    model->PutSetting(test.option, "T");
    ASSERT_TRUE(result.ok) << result.message;
    std::vector<std::string> expected;
    for (const tCheckDataItem& problem : all.problems)
      if (std::find(test.constraints.begin(), test.constraints.end(), problem.constraint.Str()) ==
          test.constraints.end())
        expected.push_back(std::string(problem.entityName.Str()) + "|" + problem.constraint.Str() + "|" +
                           problem.objectName.Str() + "|" + problem.count.Str());
    EXPECT_EQ(Lines(result.problems), expected);
    EXPECT_EQ(result.errors, std::to_string(expected.size()));
  }
}

// The unique indexes of the model (not the server's: the planted rows need those gone) are
// checked as the alternate keys are: a non-unique index and the primary index are no unique
// index of the check, a row with a NULL part repeats no values, and only the offending rows are
// selected. Both kinds over the same columns give the same rows, each under its own name.
TEST_F(DataCheckTemplateTest, UniqueIndexesAreCheckedAsTheAlternateKeys) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_indexes");
  Index(customer, "UX_EMAIL", {customerEmail}, true);
  Index(customer, "IX_EMAIL", {customerEmail}, false);
  Index(customer, "UX_NAME_EMAIL", {customerName, customerEmail}, true);
  Index(orders, "UX_ORDER_ID", {ordersId}, true);
  AlternateKey(customer, "AK_NAME_EMAIL", {customerName, customerEmail});
  const struct {
    const char* entity;
    const char* constraint;
    const char* object;
    const char* count;
    std::vector<std::string> rows;
    const char* marked;
  } found[] = {
      {"CUSTOMER", "Alternate Key Duplicate", "AK_EMAIL", "2", {"1", "3"}, "EMAIL"},
      {"CUSTOMER", "Unique Index Duplicate", "UX_EMAIL", "2", {"1", "3"}, "EMAIL"},
      {"ORDERS", "Unique Index Duplicate", "UX_ORDER_ID", "2", {"10|5", "10|7"}, "ID"},
  };
  const tCheckResult result = RunCheck();
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.warnings, "0");
  std::vector<std::string> keyLines;
  for (const std::string& line : Lines(result.problems))
    if (line.find("|Unique Index Duplicate|") != std::string::npos ||
        line.find("|Alternate Key Duplicate|") != std::string::npos)
      keyLines.push_back(line);
  std::vector<std::string> expected;
  for (const auto& fault : found)
    expected.push_back(std::string(fault.entity) + "|" + fault.constraint + "|" + fault.object + "|" +
                       fault.count);
  std::sort(keyLines.begin(), keyLines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(keyLines, expected);
  for (const auto& fault : found) {
    SCOPED_TRACE(fault.object);
    const tCheckDataItem* problem = nullptr;
    for (const tCheckDataItem& item : result.problems)
      if (std::string(item.objectName.Str()) == fault.object &&
          std::string(item.constraint.Str()) == fault.constraint)
        problem = &item;
    ASSERT_NE(problem, nullptr);
    const std::string columns =
        std::string(fault.entity) == "CUSTOMER" ? "q.ID" : "IFNULL(q.ID, 'NULL'), q.AMOUNT";
    EXPECT_EQ(StatementRows(*problem, columns), fault.rows) << problem->statement.Str();
    EXPECT_EQ(std::string(problem->markedColumns.Str()), fault.marked);
    EXPECT_EQ(problem->relationship, 0);
    EXPECT_EQ(std::string(problem->caption.Str()),
              std::string(fault.constraint) + ": " + fault.entity + " (" + fault.object + ")");
  }
  const std::string what = "2 rows sharing the unique index's values with another row";
  EXPECT_NE(result.report.find("Unique Index Duplicate: CUSTOMER, UX_EMAIL: " + what + "\n"),
            std::string::npos)
      << result.report;
  EXPECT_NE(
      result.report.find("Alternate Key Duplicate: CUSTOMER, AK_EMAIL: 2 rows sharing the alternate key with "
                         "another row\n"),
      std::string::npos)
      << result.report;
}

// The entity list of the check: every entity when empty, the listed ones, none for {-1}.
TEST_F(DataCheckTemplateTest, TheEntityListLimitsTheCheck) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_entities");
  model->CheckDataEntities = {-1};
  tCheckResult result = RunCheck();
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(result.problems.empty());
  EXPECT_EQ(result.errors, "0");
  EXPECT_TRUE(std::filesystem::exists(ProblemFile()));  // written, empty
  EXPECT_NE(result.report.find("0 entities checked"), std::string::npos) << result.report;

  model->CheckDataEntities = {orders};
  result = RunCheck();
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_EQ(result.problems.size(), 4u);
  for (const tCheckDataItem& problem : result.problems)
    EXPECT_EQ(std::string(problem.entityName.Str()), "ORDERS");

  model->CheckDataEntities = {profile};
  result = RunCheck();
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(result.problems.empty());
}

// The detailed report lists the keys of the offending rows, NULL named.
TEST_F(DataCheckTemplateTest, TheDetailedReportListsTheRowsKeys) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_detail");
  model->PutSetting("CHK_DETAIL", "T");
  const tCheckResult result = RunCheck();
  ASSERT_TRUE(result.ok) << result.message;
  const std::string& text = result.report;
  const std::size_t duplicate = text.find("Primary Key Duplicate: ORDERS");
  ASSERT_NE(duplicate, std::string::npos) << text;
  EXPECT_NE(text.find("    ID\n    10\n    10\n", duplicate), std::string::npos) << text;
  const std::size_t nulls = text.find("Primary Key Null: ORDERS");
  ASSERT_NE(nulls, std::string::npos) << text;
  EXPECT_NE(text.find("    ID\n    NULL\n", nulls), std::string::npos) << text;
  const std::size_t missing = text.find("Mandatory Child Missing: CUSTOMER");
  ASSERT_NE(missing, std::string::npos) << text;
  EXPECT_NE(text.find("    ID\n    3\n    4\n", missing), std::string::npos) << text;
}

// A table missing on the server makes its checks warnings; the other tables are checked; a run
// without the problem file's variable fails instead of writing anywhere.
TEST_F(DataCheckTemplateTest, ServerFailuresAreWarningsAndTheFileIsRequired) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_failures");
  ASSERT_TRUE(MariaRun("DROP TABLE PROFILE"));
  const tCheckResult result = RunCheck();
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Find(result.problems, "Unique Child Repeated"), nullptr);
  EXPECT_NE(Find(result.problems, "Foreign Key Orphan"), nullptr);
  EXPECT_NE(result.warnings, "0");
  EXPECT_NE(result.report.find("Warning: Unique Child Repeated, CUSTOMER, R_CUST_PROF"), std::string::npos)
      << result.report;

  Engine().SetVar(tCheckDataRun::kCheckFileVariable, "");
  const tCheckResult unnamed = RunCheck(false);
  EXPECT_FALSE(unnamed.ok);
  EXPECT_NE(unnamed.message.find("data_check_file"), std::string::npos) << unnamed.message;
}

// A name holding the file's separator would shift every later field of its problem (the
// statement among them): that problem stays out of the file and the report names it with a
// warning, while every other problem of the run is listed.
TEST_F(DataCheckTemplateTest, ANameHoldingTheSeparatorKeepsItsProblemOutOfTheListOnly) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_separator");
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(customer));
  tRef<tDescriptor> key(keys->GetItem(keys->First()));
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->PutField("AK~^EMAIL", key->FindText("NAME")));
  key->Flush();
  const tCheckResult result = RunCheck();
  ASSERT_TRUE(result.ok) << result.message;
  for (const tCheckDataItem& problem : result.problems)
    EXPECT_NE(std::string(problem.constraint.Str()), "Alternate Key Duplicate");
  EXPECT_NE(Find(result.problems, "Foreign Key Orphan"), nullptr);
  EXPECT_NE(Find(result.problems, "Primary Key Duplicate"), nullptr);
  EXPECT_NE(result.warnings, "0");
  EXPECT_NE(result.report.find("Alternate Key Duplicate: CUSTOMER, AK~^EMAIL"), std::string::npos)
      << result.report;
  EXPECT_NE(result.report.find(
                "Warning: Alternate Key Duplicate, CUSTOMER, AK~^EMAIL: not in the list of problems"),
            std::string::npos)
      << result.report;
}

// The check run hands the template its problem file in the model's work folder and reads it
// back: the template's problems are the run's, its counts raise the report question.
class tAnsweringHost : public tCheckDataHost {
 public:
  explicit tAnsweringHost(tTclObj* tcl) : tcl_(tcl) {}
  bool ConnectOdbc() override { return true; }
  void Repaint() override {}
  void RedrawActive() override {}
  tTclObj* GetTclObj() override { return tcl_; }
  void ShowInfo(const tStr& text) override { asked.push_back(std::string("info:") + text.Str()); }
  bool AskYesNo(const tStr& text) override {
    asked.push_back(std::string("ask:") + text.Str());
    return false;
  }
  void OpenReport(const tStr&) override { asked.emplace_back("report"); }
  void BrowseCheckData(const tStr&, tEntityDescr*, const tStr&, const tNumList*, const tStr&, const tStr&,
                       const tStr&) override {}
  std::vector<std::string> asked;

 private:
  tTclObj* tcl_;
};

TEST_F(DataCheckTemplateTest, TheCheckRunReadsTheTemplatesProblems) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_run");
  tAnsweringHost answers(&Engine());
  tCheckDataRun run(model.Get(), &answers);
  tCheckDataItems problems;
  bool reloaded = false;
  EXPECT_TRUE(run.Run(problems, &reloaded));
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(problems.size(), 9u);
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].rfind("ask:", 0), 0u) << answers.asked[0];  // errors were counted
  const std::string reportFile = resolve_path(tCheckDataRun::ReportFile(model.Get()).Str());
  EXPECT_TRUE(std::filesystem::exists(resolve_path(tCheckDataRun::CheckFile(model.Get()).Str())));
  std::ifstream reportStream(reportFile, std::ios::binary);
  std::string firstLine;
  std::getline(reportStream, firstLine);
  // The template writes the report through the output file as the run set it, with Tcl's own
  // file commands: the report lands in the model folder only when that path is a native one.
  EXPECT_EQ(firstLine.rfind("Data Integrity Check of ", 0), 0u)
      << firstLine << " (output file " << model->CurrentOutputFile.Str() << ")";
}

}  // namespace

}  // namespace data_check_template_test
