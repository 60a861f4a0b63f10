// The agent's progress window with its heading in the messages window and its wait cursor, and
// the integrity reporters that write the findings as lines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/agents/agent_test_environment.h"

namespace agent_progress_test {

namespace {

using agent_test::tAgentTest;
using agent_test::tTestAgent;
using tLines = std::vector<std::string>;

const std::string kRule = "==============================";

using AgentProgressTest = tAgentTest;

TEST_F(AgentProgressTest, StartingAgainLeavesOneWindowAndOneWaitLevel) {
  tRef<tTestAgent> agent(new tTestAgent);
  agent->StartProgress("First");
  agent->StartProgress("Second");
  EXPECT_TRUE(agent->IsProgressShown());
  EXPECT_EQ(WaitDepth(), 1);
  agent->EndProgress();
  EXPECT_FALSE(agent->IsProgressShown());
  EXPECT_EQ(WaitDepth(), 0);
  EXPECT_EQ(progressWindow.log, (tLines{"start First", "end", "start Second", "end"}));
  // Without a window, steps and ends do nothing but clear the heading.
  progressWindow.log.clear();
  EXPECT_TRUE(agent->StepProgress("late", 50));
  agent->EndProgress();
  EXPECT_TRUE(progressWindow.log.empty());
  EXPECT_EQ(WaitDepth(), 0);
}

TEST_F(AgentProgressTest, StepsAreClampedAndSentOnlyWhenTheyChange) {
  tRef<tTestAgent> agent(new tTestAgent);
  agent->StartProgress("Work");
  for (const auto& [text, percent] : std::vector<std::pair<const char*, int32_t>>{
           {"tables", 150}, {"tables", 100}, {"tables", 120}, {"fields", 100}, {"fields", -5}})
    EXPECT_TRUE(agent->StepProgress(text, percent));
  agent->EndProgress();
  EXPECT_EQ(progressWindow.log,
            (tLines{"start Work", "step tables 100", "step fields 100", "step fields 0", "end"}));
}

TEST_F(AgentProgressTest, TheHeadingPrecedesTheFirstLineAndABlankFollowsEachLaterStep) {
  tRef<tTestAgent> agent(new tTestAgent);
  agent->StartProgress("Checking Integrity");
  agent->StepProgress("Checking Entities", 10);  // nothing written yet: the title stays pending
  agent->ReportEntityWithoutFields("ORDERS");
  agent->StepProgress("Checking Entities", 20);  // the heading is out: a blank line becomes pending
  agent->ReportEntityWithoutFields("ITEMS");
  agent->ReportEntityWithoutFields("NOTES");  // no step between: no blank
  agent->EndProgress();
  agent->ReportEntityWithoutFields("LATE");  // after the end no heading is pending
  EXPECT_EQ(main.messages,
            (tLines{"\r\n  Checking Integrity\r\n" + kRule, "ERROR: Entity ORDERS has no Fields", " ",
                    "ERROR: Entity ITEMS has no Fields", "ERROR: Entity NOTES has no Fields",
                    "ERROR: Entity LATE has no Fields"}));
}

TEST_F(AgentProgressTest, EachReporterFillsItsMessageInArgumentOrder) {
  struct tCase {
    std::function<void(tModelAgent&)> report;
    const char* line;
  };
  const tCase cases[] = {
      {[](tModelAgent& a) { a.ReportSeveralCounters("E"); },
       "ERROR in Entity E: more than one Field is flagged as Counter (identity)"},
      {[](tModelAgent& a) { a.ReportViewWithoutFields("E", "V"); },
       "WARNING: in Entity E: View V has no Fields"},
      {[](tModelAgent& a) { a.ReportDuplicateViewItem("E", "V", "I"); },
       "ERROR in Entity E: View V: Item Name I is duplicated"},
      {[](tModelAgent& a) { a.ReportRedundantIndex("E", "A", "B", true); },
       "ERROR in Entity E: Index A is redundant with Index B"},
      {[](tModelAgent& a) { a.ReportRedundantIndex("E", "A", "B", false); },
       "WARNING in Entity E: Index A is redundant with Index B"},
      {[](tModelAgent& a) { a.ReportPossiblyRedundantIndex("E", "A", "B"); },
       "WARNING in Entity E: Index A might be redundant with Index B"},
      {[](tModelAgent& a) { a.ReportNullifyNotAllowed("R", "P", "C"); },
       "ERROR: In relationship R, outgoing from P: Delete or Update rule cannot be set to nullify, as not "
       "all the "
       "foreign keys are nullable in entity C"},
      {[](tModelAgent& a) { a.ReportDuplicateConstraintInEntity("K", "E"); },
       "ERROR: Constraint Name K is duplicated in Entity E"},
      {[](tModelAgent& a) { a.ReportDuplicateAlternateKeyInEntity("K", "E"); },
       "ERROR: Alternate Key  Name K is duplicated in Entity E"},
      {[](tModelAgent& a) { a.ReportEmptyAccessKey("Child", "R"); },
       "ERROR: Key to access Child in (non-normal) Relationship R is empty"},
      {[](tModelAgent& a) { a.ReportEmptyMethodSpec("T", "M"); },
       "ERROR: In User Defined Type T: Method M has an empty spec"},
      {[](tModelAgent& a) { a.ReportNotDeclarative("R"); },
       "WARNING: In Relationship R: The Actions set for the Delete or Update Events cannot be implemented "
       "declaratively."},
      {[](tModelAgent& a) { a.ReportDuplicateIndexNameInModel("IX"); },
       "ERROR: Index Name IX is duplicated in Model"},
      {[](tModelAgent& a) { a.ReportTagNamesNotSupported("E", "IX"); },
       "ERROR in Entity E: for ntx and ndx Index types, \nTag names are not supported: error in Index IX"},
  };
  tRef<tTestAgent> agent(new tTestAgent);
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.line);
    main.messages.clear();
    test.report(*agent);
    EXPECT_EQ(main.messages, (tLines{test.line}));
  }
}

}  // namespace

}  // namespace agent_progress_test
