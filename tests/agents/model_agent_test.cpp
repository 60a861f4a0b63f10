// The agent of an open model: its model made, opened and committed with the meta dictionary's
// column cache rebuilt first, its browser windows closed and the tabbed browser's last tab kept,
// the sub-model counter and the diagram file of a display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/globals.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/agents/recording_browser_windows.h"

namespace model_agent_test {

namespace {

using agent_test::tAgentModelTest;
using agent_test::tAgentTest;
using agent_test::tTestAgent;

// The meta-dictionary agent of the data folder, noting for each column-cache rebuild whether
// the watched agent's model had its dictionary yet (the model's table set rebuilds it as well).
class tCountingMetaAgent : public tMetaDictAgent {
 public:
  using tMetaDictAgent::tMetaDictAgent;
  void BuildColumnCache() override {
    rebuilds.push_back(watched != nullptr && watched->GetModel()->GetDataDict() != nullptr);
    tMetaDictAgent::BuildColumnCache();
  }
  tModelAgent* watched = nullptr;  // not counted
  std::vector<bool> rebuilds;      // true: the dictionary was there already
};

using ModelAgentModelTest = tAgentModelTest;

TEST_F(ModelAgentModelTest, OpenAndCreateRebuildTheColumnCacheFirst) {
  CloseAgentModel();
  tRef<tCountingMetaAgent> counting(new tCountingMetaAgent(dataFolder.c_str()));
  globals->SetAgents(counting.Get(), listAgent.Get());
  modelAgent.Reset(new tTestAgent);
  counting->watched = modelAgent.Get();
  ASSERT_TRUE(modelAgent->CreateModel("Orders", ModelFolder("Orders").c_str(), false, "ORACLE"));
  ASSERT_FALSE(counting->rebuilds.empty());
  EXPECT_FALSE(counting->rebuilds.front());  // before the model made its tables
  EXPECT_GT(counting->GetFieldColumn(tMetaDictAgent::kColName), 0);
  EXPECT_EQ(modelAgent->GetModelName(), tStr("Orders"));
  EXPECT_TRUE(modelAgent->CommitModel());
  const std::string folder = modelAgent->GetModel()->GetFolder().Str();
  modelAgent->GetModel()->Close();
  modelAgent.Reset(new tTestAgent);
  counting->watched = modelAgent.Get();
  counting->rebuilds.clear();
  ASSERT_TRUE(modelAgent->OpenModel("Orders", folder.c_str(), tDataModel::kOpenWritable, false, false));
  ASSERT_FALSE(counting->rebuilds.empty());
  EXPECT_FALSE(counting->rebuilds.front());
  EXPECT_EQ(modelAgent->QueryModel(12), 0);
  // The diagram file of a display lies in the working folder.
  const std::string work = modelAgent->GetModel()->GetWorkFolder().Str();
  EXPECT_EQ(std::string(modelAgent->GetDisplayFilePath("D1").Str()), work + "\\D1.erd");
  modelAgent->SetFieldMatchPrompt(1);
  EXPECT_TRUE(modelAgent->GetModel()->fieldMatchingAllowed);
  modelAgent->SetFieldMatchPrompt(0);
  EXPECT_FALSE(modelAgent->GetModel()->fieldMatchingAllowed);
  modelAgent->GetModel()->Close();
  modelAgent.Reset(nullptr);
  counting->watched = nullptr;
  globals->SetAgents(metaAgent.Get(), listAgent.Get());
}

using ModelAgentTest = tAgentTest;

TEST_F(ModelAgentTest, BrowsersCloseAndTheTabbedBrowserLeavesItsTab) {
  tRecordingBrowserWindows windows;
  tRef<tTestAgent> agent(new tTestAgent);
  EXPECT_EQ(agent->GetLastTab(), '2');                   // the Fields tab
  EXPECT_EQ(agent->GetDisplayFilePath("D1"), tStr(""));  // no model open: no folder
  struct tCase {
    const char* what;
    int32_t selected;
  };
  for (const tCase& test : {tCase{"a tab selected", 7}, tCase{"none selected", 0}}) {
    SCOPED_TRACE(test.what);
    tClassX* tabBrowser = windows.MakeTabBrowser("Orders", nullptr);
    tClassX* fieldsBrowser = windows.MakeTabBrowser("Fields", nullptr);
    // What the shell does when it opens them: the agent holds each, the window calls it back.
    for (auto [window, slot] :
         {std::pair{tabBrowser, &agent->TabBrowser()}, std::pair{fieldsBrowser, &agent->Browser(3)}}) {
      window->AddRef();
      *slot = window;
      windows.SetCloseCallback(window,
                               [&agent, slot](tClassX* closing) { agent->OnBrowserClosed(closing, slot); });
    }
    tRecordingBrowserWindows::As(tabBrowser)->selected = test.selected;
    tRecordingBrowserWindows::As(fieldsBrowser)->selected = 4;  // not the tabbed browser: not kept
    windows.closeRequests = 0;
    agent->Cleanup();
    EXPECT_EQ(windows.closeRequests, 2);
    EXPECT_EQ(agent->TabBrowser(), nullptr);
    EXPECT_EQ(agent->Browser(3), nullptr);
    EXPECT_EQ(agent->GetLastTab(), test.selected);
  }
}

TEST_F(ModelAgentTest, SubModelNumbersCountFromTheFirst) {
  tRef<tTestAgent> agent(new tTestAgent);
  EXPECT_EQ(agent->NextSubModelNumber(), 32768);
  EXPECT_EQ(agent->NextSubModelNumber(), 32769);
  agent->SetSubmodelCounter(40000);
  EXPECT_EQ(agent->NextSubModelNumber(), 40000);
  EXPECT_EQ(agent->GetSubmodelCounter(), 40001);
}

}  // namespace

}  // namespace model_agent_test
