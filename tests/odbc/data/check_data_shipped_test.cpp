// The check run with the shipped check template on a MariaDB database with planted faults: the
// run names the problem file to the template, reads every problem back and asks about the report
// (the template counts its problems as errors); and "Edit Data..." of each problem hands the data
// window a statement that selects as many rows on the server as the problem counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "odbc/data/check_data_run.h"
#include "tests/odbc/data/data_check_fixture.h"

namespace check_data_shipped_test {

namespace {

// The run's windows side: connected already, every question answered No, each data window's
// query and entity kept.
class tQuietHost : public tCheckDataHost {
 public:
  explicit tQuietHost(tTclObj* engine) : engine_(engine) {}
  bool ConnectOdbc() override { return true; }
  void Repaint() override {}
  void RedrawActive() override {}
  tTclObj* GetTclObj() override { return engine_; }
  void ShowInfo(const tStr& text) override { infos.emplace_back(text.Str()); }
  bool AskYesNo(const tStr& text) override {
    questions.emplace_back(text.Str());
    return false;
  }
  void OpenReport(const tStr&) override {}
  void BrowseCheckData(const tStr& statement, tEntityDescr* entity, const tStr&, const tNumList*, const tStr&,
                       const tStr&, const tStr&) override {
    browsed.push_back(std::string(entity != nullptr ? entity->GetName().Str() : "") + ": " + statement.Str());
  }
  std::vector<std::string> infos, questions, browsed;

 private:
  tTclObj* engine_;
};

class CheckDataShippedTest : public data_check_test::tDataCheckTest {
 protected:
  void SetUp() override {
    tDataCheckTest::SetUp();
    if (HasFatalFailure()) return;
    BuildShop();
  }
};

TEST_F(CheckDataShippedTest, TheShippedTemplateRunsThroughTheCheckRun) {
  DATA_CHECK_PLANT_OR_RETURN("dalvo_check_run");
  tQuietHost quiet(&Engine());
  tCheckDataRun run(model.Get(), &quiet);
  tCheckDataItems problems;
  bool reloaded = false;
  ASSERT_TRUE(run.Run(problems, &reloaded)) << ::testing::PrintToString(quiet.infos);
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(problems.size(), 9u) << ::testing::PrintToString(Lines(problems));
  EXPECT_TRUE(quiet.infos.empty()) << ::testing::PrintToString(quiet.infos);
  EXPECT_EQ(quiet.questions.size(), 1u) << "the template's problems count as errors";

  for (size_t index = 0; index < problems.size(); ++index) {
    const tCheckDataItem& problem = problems[index];
    const std::string label = std::string(problem.constraint.Str()) + " " + problem.objectName.Str();
    quiet.browsed.clear();
    run.EditProblem(problems, static_cast<int32_t>(index + 1));
    ASSERT_EQ(quiet.browsed.size(), 1u) << label;
    EXPECT_EQ(quiet.browsed[0], std::string(problem.entityName.Str()) + ": " + problem.statement.Str())
        << label;
    EXPECT_EQ(MariaRows("SELECT COUNT(*) FROM (" + std::string(problem.statement.Str()) + ") q"),
              std::vector<std::string>{problem.count.Str()})
        << label;
  }
}

}  // namespace

}  // namespace check_data_shipped_test
