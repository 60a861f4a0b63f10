// The data dictionary attributes report of the main frame: its title with and without a model,
// the restriction to the model's database system joined to the report's own selection formula,
// one preview at a time, the refusal of a system whose attributes column is no plain name, and
// the shipped definition laid out, previewed (grab) and written as PDF (pdftotext, pdftoppm).

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup/dalvo_view.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/text/message_box.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "reports/engine/report_jobs.h"
#include "reports/render/report_preview.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/installed_model.h"
#include "tests/support/recording_agent.h"

namespace manager_report_test {

namespace {

const std::string kShippedDefinition = std::string(DALVO_TEST_DATA) + "/../../../data/reports/DDM.rpt";

// The active model as the frame's handlers reach it.
class tModelAgent : public tNullAgent {
 public:
  explicit tModelAgent(tDataModel* model) : tNullAgent("Orders"), model_(model) {}
  tDataModel* GetDataModel() override { return model_; }
  tDataModel* GetModel() const override { return model_; }

 private:
  tDataModel* model_;
};

class tModelChild : public tDalvoMDIView {
 public:
  tModelChild(tDalvoView& frame, tDataModelAgent* agent) : tDalvoMDIView(&frame, true), agent_(agent) {}
  tDataModelAgent* GetAgent() override { return agent_; }

 private:
  tDataModelAgent* agent_;
};

void spin_events() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The preview windows on the screen.
std::vector<tReportPreview*> previews() {
  std::vector<tReportPreview*> found;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* preview = dynamic_cast<tReportPreview*>(widget); preview != nullptr && preview->isVisible())
      found.push_back(preview);
  return found;
}

// The open print jobs of the program's engine.
std::vector<tReportJob> open_jobs() {
  std::vector<tReportJob> jobs;
  for (uint32_t job = 1; job <= 0xFFFF; ++job)
    if (report_engine().IsJob(static_cast<tReportJob>(job))) jobs.push_back(static_cast<tReportJob>(job));
  return jobs;
}

std::string run_output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, read);
    pclose(pipe);
  }
  return out;
}

class ManagerReportTest : public installed_model::tInstalledModelEnvironment {
 protected:
  static void SetUpTestSuite() { start_shell_gui(); }
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    if (HasFatalFailure()) return;
    home = temp / "home";
    std::filesystem::create_directories(home + "/reports");
    setenv("DALVO_HOME", home.c_str(), 1);
    UseDefinition(kShippedDefinition);
    frame.Reset(new tDalvoView());
  }
  void TearDown() override {
    if (frame) {
      frame->Cleanup();  // closes the report engine with its previews
      frame->Kill();
    }
    frame.Reset(nullptr);
    spin_events();
    if (listAgent) listAgent->Agents().RemoveAll();
    modelAgent.Reset(nullptr);
    tInstalledModelEnvironment::TearDown();
  }

  // The program's attributes report is the given definition.
  void UseDefinition(const std::string& source) {
    std::error_code error;
    std::filesystem::copy_file(source, home + "/reports/DDM.rpt",
                               std::filesystem::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << source << ": " << error.message();
  }
  void WriteDefinition(const std::string& text) { std::ofstream(home + "/reports/DDM.rpt") << text; }
  // A model of the system, active in a window of the frame.
  void OpenModel(const char* dbms) {
    CreateModel("Orders", dbms);
    modelAgent.Reset(new tModelAgent(model.Get()));
    listAgent->Agents().Add(modelAgent.Get());
    auto* child = new tModelChild(*frame, modelAgent.Get());
    child->SetText("Orders");
    child->Show();
    SendMessageA(frame->GetClient()->GetHandle(), WM_MDIACTIVATE,
                 reinterpret_cast<WPARAM>(child->GetHandle()), 0);
    ASSERT_EQ(frame->GetActiveAgent(), modelAgent.Get());
  }
  void Run() {
    frame->CmdManagerReport(frame.Get(), 0);
    spin_events();
  }
  // The one preview shown, or null (with a failure).
  tReportPreview* OnlyPreview() {
    const std::vector<tReportPreview*> shown = previews();
    EXPECT_EQ(shown.size(), 1u);
    return shown.size() == 1 ? shown.front() : nullptr;
  }
  std::string Formula() {
    const std::vector<tReportJob> jobs = open_jobs();
    EXPECT_EQ(jobs.size(), 1u);
    std::string text = "<no job>";
    if (jobs.size() == 1) {
      EXPECT_TRUE(report_engine().GetSelectionFormula(jobs.front(), text));
    }
    return text;
  }
  // The preview's pages written as PDF; their text.
  std::string PdfText(tReportPreview& preview, const std::string& name) {
    const std::string pdf = std::string(DALVO_TEST_GRABS) + "/" + name + ".pdf";
    std::filesystem::remove(pdf);
    EXPECT_EQ(preview.PrintTo({"", pdf}), "");
    EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
    return run_output("pdftotext -layout '" + pdf + "' -");
  }

  std::string home;
  tRef<tDalvoView> frame;
  tRef<tModelAgent> modelAgent;
};

// A short definition over DDM with a selection formula of its own.
constexpr const char* kOwnFormulaDefinition = R"(table DDM ddm.dbf
formula selection {DDM.READ_ONLY} = TRUE
section 4000 Details height=300
field 0 0 3000 280 DDM.NAME
)";

struct tTitleCase {
  const char* name;
  const char* dbms;  // null: no model
  bool ownFormula;
  std::string title;
  std::string formula;
};

class ManagerReportTitleTest : public ManagerReportTest, public ::testing::WithParamInterface<tTitleCase> {};

TEST_P(ManagerReportTitleTest, TitleAndFormulaFollowTheActiveModel) {
  const tTitleCase& c = GetParam();
  if (c.ownFormula) WriteDefinition(kOwnFormulaDefinition);
  if (c.dbms != nullptr) OpenModel(c.dbms);
  Run();
  tReportPreview* preview = OnlyPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->windowTitle().toStdString(), c.title);
  EXPECT_EQ(Formula(), c.formula);
  EXPECT_TRUE(boxes.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManagerReportTitleTest,
    ::testing::Values(tTitleCase{"no_model_shipped_report", nullptr, false,
                                 "Data Dictionary Attributes (ALL DBMS)", ""},
                      tTitleCase{"no_model_own_formula", nullptr, true,
                                 "Data Dictionary Attributes (ALL DBMS)", "{DDM.READ_ONLY} = TRUE"},
                      tTitleCase{"mysql5_shipped_report", "MYSQL 5", false,
                                 "Data Dictionary Attributes (MYSQL 5)", "{DDM.M_MYSQL5} <> FALSE"},
                      tTitleCase{"oracle_own_formula", "ORACLE", true, "Data Dictionary Attributes (ORACLE)",
                                 "({DDM.READ_ONLY} = TRUE) and ({DDM.M_ORACLE} <> FALSE)"}),
    [](const ::testing::TestParamInfo<tTitleCase>& param) { return std::string(param.param.name); });

TEST_F(ManagerReportTest, ASecondRunLeavesOnePreview) {
  OpenModel("MYSQL 5");
  Run();
  ASSERT_EQ(previews().size(), 1u);
  const tReportPreview* first = previews().front();
  Run();
  EXPECT_EQ(previews().size(), 1u);
  EXPECT_EQ(OpenReportPreviewCount(), 1);
  EXPECT_EQ(open_jobs().size(), 1u);
  EXPECT_NE(previews().front(), first) << "the previous preview was kept";
  // The frame's clean-up closes the last one.
  frame->Cleanup();
  spin_events();
  EXPECT_EQ(previews().size(), 0u);
}

// The attributes column comes from the program-wide table of systems: a value that is no plain
// column name would change what the formula selects, so the report is refused with a message.
TEST_F(ManagerReportTest, ASystemWhoseAttributesColumnIsNoNameIsRefused) {
  OpenModel("MYSQL 5");
  tTableDescr* systems = model->GetDbmsTable();
  ASSERT_NE(systems, nullptr);
  bool changed = false;
  for (int32_t record = systems->First(); record > 0; record = systems->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(systems, record));
    tString name;
    row->GetField(name, systems->FieldNumber("DB"));
    if (std::string(tString(name.Trim()).Str()) != "MYSQL 5") continue;
    ASSERT_TRUE(row->PutField("M_JET} or {DDM.M_JET", systems->FieldNumber("META_FIELD")));
    row->Flush();
    changed = true;
  }
  ASSERT_TRUE(changed);
  tDbmsesDescr::ReleaseProgramData();
  model->ReleaseDbmsesDescr();
  Run();
  EXPECT_TRUE(previews().empty());
  EXPECT_TRUE(open_jobs().empty());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown().front().text.find("not a column name"), std::string::npos)
      << boxes.Shown().front().text;
}

struct tListCase {
  const char* name;
  const char* dbms;  // null: no model
  std::vector<std::string> present;
  std::vector<std::string> absent;  // attributes the system lacks
};

class ManagerReportListTest : public ManagerReportTest, public ::testing::WithParamInterface<tListCase> {};

TEST_P(ManagerReportListTest, TheShippedReportListsTheAttributesReadably) {
  const tListCase& c = GetParam();
  if (c.dbms != nullptr) OpenModel(c.dbms);
  Run();
  tReportPreview* preview = OnlyPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_GT(preview->PageCount(), 5);
  preview->resize(1100, 800);
  spin_events();
  const std::string stem = std::string(DALVO_TEST_GRABS) + "/manager_report_" + c.name;
  EXPECT_TRUE(preview->grab().save(QString::fromStdString(stem + ".png")));

  const std::string text = PdfText(*preview, std::string("manager_report_") + c.name);
  for (const std::string& word : c.present) EXPECT_NE(text.find(word), std::string::npos) << word;
  for (const std::string& word : c.absent) EXPECT_EQ(text.find(word), std::string::npos) << word;
  EXPECT_NE(text.find("Data Dictionary Attributes"), std::string::npos);
  EXPECT_NE(text.find("MYSQL5"), std::string::npos) << "the systems' column headings";
  const std::string info = run_output("pdfinfo '" + stem + ".pdf'");
  EXPECT_NE(info.find("842 x 595"), std::string::npos) << "A4 landscape\n" << info;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManagerReportListTest,
    ::testing::Values(tListCase{"all_dbms",
                                nullptr,
                                {"DDGLB", "DDENT", "MODEL_NAME", "DALVO_VER", "CHECK_VFP", "VFP_TITLE"},
                                {}},
                      tListCase{"mysql5",
                                "MYSQL 5",
                                {"DDGLB", "DDENT", "MODEL_NAME", "DALVO_VER"},
                                {"VFP_TITLE", "VCX_FILE", "I_VIEWSDBC"}}),
    [](const ::testing::TestParamInfo<tListCase>& param) { return std::string(param.param.name); });

}  // namespace

}  // namespace manager_report_test
