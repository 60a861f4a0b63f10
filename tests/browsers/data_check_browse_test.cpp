// The data window of a data-check problem, opened through the model agent the way "Edit Data..."
// opens it, on the MariaDB database with planted faults: the master lists exactly the faulty
// rows, the detail offers the child rows of the problem's relationship with its key columns
// underlined, "Describe" shows the check's description; a statement that selects nothing opens
// no window, a failing one is a warning. The window is grabbed for a person to look at.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_command_dialogs.h"
#include "browsers/composit_browser.h"
#include "browsers/data_check_browser_client.h"
#include "browsers/data_check_browser_window.h"
#include "browsers/double_browser_window.h"
#include "browsers/model_browser_windows.h"
#include "dictionary/core/entity_descr.h"
#include "foundation/num_list.h"
#include "gui/browser/table_browser.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "odbc/sql_table_descr.h"
#include "tests/browsers/tab_browser_fixture.h"
#include "tests/odbc/data/data_check_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace data_check_browse_test {

namespace {

// The program's model agent without the windows of its index prompt and relationship completion.
class tCheckAgent : public tModelAgent {
 public:
  void CompleteRelations(tErd*) override {}

 protected:
  void OpenIndexPrompt() override {}
  void ShowIndexPrompt(const tStr&) override {}
  void CloseIndexPrompt() override {}
};

class DataCheckBrowseTest : public data_check_test::tDataCheckTest {
 protected:
  static void SetUpTestSuite() { browsers_test::start_offscreen_gui(); }
  void SetUp() override {
    tDataCheckTest::SetUp();
    if (HasFatalFailure()) return;
    main = std::make_unique<tRecordingMainView>(temp / "DALVO.INI");
    tGUI::Get().SetResourceLibrary(test_resource_library());  // the tool buttons' pictures
    // The shop made anew as a model of the program's own agent, which opens the window.
    generator.reset();
    release_odbc_object();
    CloseModel();
    modelAgent.Reset(new tCheckAgent);
    ASSERT_TRUE(
        modelAgent->CreateModel("Checked", ModelFolder("Checked").c_str(), false, server_model::kMysql));
    model.Reset(modelAgent->GetModel());
    odbcHost.model = model.Get();
    BuildShop();
    // The program's opener of data windows, watched: what the agent asked and what came back.
    previousOpener = model_command_dialogs().openDataBrowser;
    model_command_dialogs().openDataBrowser = [this](tErdAgent* checkAgent,
                                                     const tDataBrowserRequest& request) {
      asked.push_back(request);
      tClassX* window = open_data_browser(checkAgent, request);
      shown = dynamic_cast<tDalvoDoubleBrowserView*>(window);
      EXPECT_EQ(window == nullptr, shown == nullptr) << "not the problem's data window";
      return window;
    };
  }
  void TearDown() override {
    CloseShown();
    model_command_dialogs().openDataBrowser = previousOpener;
    if (modelAgent) {
      generator.reset();
      release_odbc_object();
      modelAgent->GetModel()->Close();
      model.Reset(nullptr);
      modelAgent.Reset(nullptr);
    }
    main.reset();
    tDataCheckTest::TearDown();
  }
  void CloseShown() {
    if (shown == nullptr) return;
    tRef<tDalvoDoubleBrowserView> held(shown);
    shown = nullptr;
    tEvent close(WM_CLOSE, 0, 0, held.Get());
    held->OnClose(&close);
    browsers_test::pump();
  }

  // Opens the problem's rows as "Edit Data..." does: the entity by its name, the one
  // relationship when the problem names one, the marked columns ended by ",".
  void Browse(const tCheckDataItem& problem, const std::string& layout) {
    const int32_t entityId = std::string(problem.entityName.Str()) == "CUSTOMER" ? customer : orders;
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), entityId));
    ASSERT_TRUE(entity);
    tRef<tNumList> relations;
    if (problem.relationship != 0) {
      relations.Reset(new tNumList);
      relations->Push(problem.relationship);
    }
    std::string marked = problem.markedColumns.Str();
    if (!marked.empty() && marked.back() != ',') marked += ",";
    modelAgent->BrowseCheckData(problem.statement, entity.Get(), problem.caption, relations.Get(),
                                problem.description, marked.c_str(), (temp / layout).c_str());
    browsers_test::pump();
  }
  const tCheckDataItem* Find(const tCheckDataItems& problems, const std::string& constraint) {
    for (const tCheckDataItem& problem : problems)
      if (std::string(problem.constraint.Str()) == constraint) return &problem;
    return nullptr;
  }
  tDalvoCompositDoubleBrowser* Double() { return shown->GetDouble(); }
  tDataCheckBrowserClient* Master() {
    return dynamic_cast<tDataCheckBrowserClient*>(Double()->GetMasterSource());
  }
  tDataCheckBrowserClient* Detail() {
    return dynamic_cast<tDataCheckBrowserClient*>(Double()->GetDetailSource());
  }
  // The column number of the client's field of that name (0: none).
  static int32_t FieldOf(tDataCheckBrowserClient* client, const char* name) {
    for (int32_t field = 1; field <= client->GetFieldCount(); ++field) {
      tXbaseBrowserField* description = client->GetFieldDescription(field);
      if (description != nullptr && std::string(tString(description->name).Upper().Str()) == name)
        return field;
    }
    return 0;
  }

  std::unique_ptr<tRecordingMainView> main;
  tRef<tCheckAgent> modelAgent;
  std::function<tClassX*(tErdAgent*, const tDataBrowserRequest&)> previousOpener;
  std::vector<tDataBrowserRequest> asked;
  tDalvoDoubleBrowserView* shown = nullptr;  // kept by its own close binding until it closes
};

TEST_F(DataCheckBrowseTest, OpensTheFaultyRowsWithTheirChildren) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_browse");
  const data_check_test::tCheckResult result = RunCheck();
  ASSERT_TRUE(result.ok) << result.message;
  const struct {
    const char* constraint;
    int32_t masterRows;
    const char* markedInMaster;  // "" none
    int32_t detailRows;          // the first master row's children in the detail; -1 no detail
    const char* markedInDetail;
    const char* grab;
  } cases[] = {
      // No relationship named: every one of ORDERS (it is the parent of none), the key marked.
      {"Primary Key Duplicate", 2, "ID", -1, "", "data_check_duplicate_keys"},
      // The relationship of the repeated profiles: customer 1 with its two profiles.
      {"Unique Child Repeated", 1, "", 2, "CUST_ID", "data_check_unique_child"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.constraint);
    const tCheckDataItem* problem = Find(result.problems, test.constraint);
    ASSERT_NE(problem, nullptr);
    Browse(*problem, std::string("_") + test.grab + ".CHK");
    ASSERT_NE(shown, nullptr) << (main->boxes.empty() ? "" : main->boxes.back());
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back().checkProblem);
    EXPECT_FALSE(asked.back().modal);
    // The window keeps itself: it is not the agent's table-data window, which a later "Edit
    // Data..." of a table would close.
    EXPECT_EQ(modelAgent->GetTableDataWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(shown->GetHandle()));
    EXPECT_EQ(asked.back().helpTopic, 127);
    EXPECT_EQ(std::string(shown->GetText().Str()), problem->caption.Str());
    ASSERT_NE(Master(), nullptr);
    EXPECT_EQ(Master()->GetSqlTable()->Count(), test.masterRows);
    EXPECT_EQ(std::string(Master()->GetDescription().Str()), problem->description.Str());
    if (*test.markedInMaster != '\0') {
      EXPECT_TRUE(Master()->IsMarkedColumn(FieldOf(Master(), test.markedInMaster)));
    }
    EXPECT_FALSE(Master()->IsMarkedColumn(FieldOf(Master(), "NAME")));
    if (test.detailRows < 0) {
      EXPECT_EQ(Detail(), nullptr);
    } else {
      ASSERT_NE(Detail(), nullptr);
      EXPECT_EQ(Detail()->GetRelationCount(), 1);
      EXPECT_EQ(Detail()->GetSqlTable()->Count(), test.detailRows);
      EXPECT_TRUE(Detail()->IsMarkedColumn(FieldOf(Detail(), test.markedInDetail)));
      EXPECT_EQ(Master()->GetMarkedColumns().Count(), 0);
    }
    const QImage picture = browsers_test::grab(shown->GetHandle(), test.grab);
    ASSERT_FALSE(picture.isNull());
    const QRect masterGrid = browsers_test::qrect(Double()->GetMasterGrid()->GetWindowArea())
                                 .translated(-shown->GetWindowArea().x, -shown->GetWindowArea().y);
    EXPECT_GE(browsers_test::count_text_lines(picture, masterGrid), 1 + test.masterRows)
        << "titles and the faulty rows";
    // "Describe" shows the description, whatever row is current.
    const std::size_t calls = main->calls.size();
    Double()->OnShowDetails();
    ASSERT_GT(main->calls.size(), calls);
    EXPECT_EQ(main->calls.back(), "ShowTextWindow");
    CloseShown();
  }
}

TEST_F(DataCheckBrowseTest, NoRowsOpenNothingAndAFailureIsAWarning) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_browse_none");
  tCheckDataItem problem;
  problem.entityName = "ORDERS";
  problem.caption = "nothing";
  problem.statement = "SELECT a.* FROM `ORDERS` a WHERE 1 = 0";
  Browse(problem, "_1.CHK");
  EXPECT_EQ(shown, nullptr);
  EXPECT_TRUE(main->boxes.empty());

  problem.statement = "SELECT a.* FROM `NO_SUCH_TABLE` a";
  Browse(problem, "_2.CHK");
  EXPECT_EQ(shown, nullptr);
  ASSERT_EQ(main->boxes.size(), 1u);
  EXPECT_NE(main->boxes[0].find("NO_SUCH_TABLE"), std::string::npos) << main->boxes[0];
}

}  // namespace

}  // namespace data_check_browse_test
