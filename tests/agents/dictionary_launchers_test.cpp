// The launchers of a whole model's editors: the tab plan of the dictionary browser per database
// system, the remembered tab, the model-defaults browser, the descriptor of each browser kind, the
// layout files, and the submit-script dialog's remembered script file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/edit_dialogs.h"
#include "agents/model_agent.h"
#include "dictionary/core/globals_descr.h"
#include "model/globals.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/agents/recording_browser_windows.h"

namespace dictionary_launchers_test {

namespace {

using agent_test::tAgentModelTest;

// The code dialogs as a test answers them: each run recorded, the submit-script dialog's field
// left as the test says.
class tScriptedCodeDialogs : public tCodeDialogs {
 public:
  tScriptedCodeDialogs() { edit_dialogs().codeDialogs = this; }
  ~tScriptedCodeDialogs() override { edit_dialogs().codeDialogs = nullptr; }
  int32_t Run(tCodeDialog dialog, tDataModel*, int32_t mode, tString& scriptFile) override {
    runs.push_back(static_cast<int32_t>(dialog) * 10 + mode);
    shownScriptFile = scriptFile.Str();
    if (dialog == tCodeDialog::kSubmitScript) scriptFile = tString(typedScriptFile.c_str());
    return result;
  }
  std::vector<int32_t> runs;
  std::string shownScriptFile;
  std::string typedScriptFile;
  int32_t result = 1;  // 1 OK, 0 Cancel: the script file is remembered either way
};

class DictionaryLaunchersTest : public tAgentModelTest {
 protected:
  tRecordingBrowser* Dictionary() { return tRecordingBrowserWindows::As(modelAgent->GetDictionaryBrowser()); }
  // The tabs' labels, each with the kind in brackets.
  static std::string Plan(const tRecordingBrowser* browser) {
    std::string plan;
    for (const tModelTab& tab : browser->modelTabs)
      plan +=
          (plan.empty() ? "" : ", ") + std::string(tab.label.Str()) + " [" + std::to_string(tab.kind) + "]";
    return plan;
  }
  static std::string Tools(const tRecordingBrowser* browser, int32_t kind) {
    std::string tools;
    for (const tModelTool& tool : browser->tools)
      if (tool.tabKind == kind)
        tools += (tools.empty() ? "" : ", ") +
                 (tool.number == -1 ? std::string("|") : std::string(tool.label.Str()));
    return tools;
  }
  // A file of the data folder as the program names it (the folder ends with its separator).
  static std::string InDataFolder(const std::string& name) {
    return std::string(program_globals()->DataFolder().Str()) + name;
  }
  tRecordingBrowserWindows windows;
};

TEST_F(DictionaryLaunchersTest, TheTabsFollowTheDatabaseSystemAndTheVfpViewsSetting) {
  struct tCase {
    const char* dbms;
    bool vfpViews;
    const char* plan;
    const char* viewTools;
  };
  const tCase cases[] = {
      {"ORACLE", false,
       "Model [1], Domains [10], Entities [2], Fields [4], Indexes [3], Relationships [5], Sub-categories "
       "[6], "
       "Views [7], Alternate Keys [15], Triggers [16], Constraints [22], Procedures / Functions [17], "
       "Defaults [21], Sequence [24], Table Space [18], Storage [19]",
       "|, Execute View, Edit View"},
      {"SQL SERVER", true,
       "Model [1], Domains [10], Entities [2], Fields [4], Indexes [3], Relationships [5], Sub-categories "
       "[6], "
       "Views [7], Alternate Keys [15], Triggers [16], Constraints [22], Procedures [17], Rules [20], "
       "Defaults [21], Connections [11]",
       "|, Execute View, Edit View"},
      {"VFP", false,
       "Model [1], Domains [10], Entities [2], Fields [4], Indexes [3], Relationships [5], Sub-categories "
       "[6], "
       "Views [7], Alternate Keys [15], Triggers [16], Procedures [17], Connections [11]",
       "|, Execute View"},
      {"DBASE", true,
       "Model [1], Domains [10], Entities [2], Fields [4], Indexes [3], Relationships [5], Sub-categories "
       "[6], "
       "Views [7]",
       "|, Execute View, Edit View"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    MakeAgentModel("Shop", test.dbms);
    main->WriteIniString("VFP_VIEWS", test.vfpViews ? "1" : "0");
    ASSERT_TRUE(modelAgent->ShowDictionaryBrowser(-1, 0));
    tRecordingBrowser* browser = Dictionary();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(Plan(browser), test.plan);
    EXPECT_EQ(Tools(browser, 7), test.viewTools);
    if (modelAgent->HasDictionaryTab(16, test.vfpViews)) {
      EXPECT_EQ(Tools(browser, 16), "|, Preview, Default");
    }
    if (modelAgent->HasDictionaryTab(17, test.vfpViews)) {
      EXPECT_EQ(Tools(browser, 17), "|, Preview");
    }
    // Every tab has its rows, its caption with the model name and its layout in the data folder.
    for (const tModelTab& tab : browser->modelTabs) {
      SCOPED_TRACE(tab.kind);
      EXPECT_NE(tab.rows, nullptr);
      EXPECT_NE(std::string(tab.caption.Str()).find("Shop: "), std::string::npos) << tab.caption.Str();
      EXPECT_EQ(std::string(tab.layoutFile.Str()).rfind(dataFolder, 0), 0u) << tab.layoutFile.Str();
      EXPECT_EQ(tab.singleRecord, tab.kind == 1);
    }
    EXPECT_EQ(browser->shown, 1);
    CloseAgentModel();
  }
}

TEST_F(DictionaryLaunchersTest, TheKindTableGivesCaptionsLayoutsHelpAndNumbers) {
  struct tCase {
    int32_t kind;
    const char* caption;
    const char* layout;
    int32_t help;
    int32_t number;
    int32_t options;
    const char* client;
  };
  const tCase cases[] = {
      {1, "Shop: Model Attributes", "bglbs.brw", 201, 201, 6, "tGlobalsBrowserClient"},
      {4, "Shop: Fields", "bflds.brw", 203, 1500, 2, "tFieldsBrowserClient"},
      {11, "Shop: Connections", "bconect.brw", 212, 1560, 0, "tConnectionBrowserClient"},
      {17, "Shop: Procedures", "bprocs.brw", 217, 1540, 0, "tProceduresBrowserClient"},
      {23, "Shop: Model Defaults", "bmetadef.brw", 223, 1700, 6, "tMetaDefaultsBrowserClient"},
      {24, "Shop: Sequences", "bseqnc.brw", 224, 1710, 0, "tSequencesBrowserClient"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.kind);
    const tModelTab tab = modelAgent->NewDictionaryTab(test.kind, nullptr);
    EXPECT_STREQ(tab.caption.Str(), test.caption);
    EXPECT_EQ(std::string(tab.layoutFile.Str()), InDataFolder(test.layout));
    EXPECT_EQ(tab.helpTopic, test.help);
    EXPECT_EQ(tab.number, test.number);
    EXPECT_EQ(tab.options, test.options);
    EXPECT_STREQ(tab.client.Str(), test.client);
  }
  // The fields and indexes are ordered by entity; the procedures client is of kind 1.
  EXPECT_STREQ(modelAgent->NewDictionaryTab(4, nullptr).orderTag.Str(), "DDFLDENN");
  EXPECT_STREQ(modelAgent->NewDictionaryTab(3, nullptr).orderTag.Str(), "DDIDXENN");
  EXPECT_STREQ(modelAgent->NewDictionaryTab(3, nullptr).orderKeyField.Str(), "I_ENTITY");
  EXPECT_EQ(modelAgent->NewDictionaryTab(17, nullptr).clientFlag, 1);
}

TEST_F(DictionaryLaunchersTest, OnlyTheKindsOfTheTableHaveADescriptor) {
  for (const int32_t kind : {1, 2, 3, 4, 5, 6, 7, 10, 11, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}) {
    SCOPED_TRACE(kind);
    const tRef<tDescriptor> rows(modelAgent->NewDictionaryDescr(kind));
    EXPECT_TRUE(rows) << "kind " << kind;
  }
  for (const int32_t kind : {-1, 0, 8, 9, 12, 13, 14, 25}) {
    SCOPED_TRACE(kind);
    const tRef<tDescriptor> rows(modelAgent->NewDictionaryDescr(kind));
    EXPECT_FALSE(rows) << "kind " << kind;
  }
}

TEST_F(DictionaryLaunchersTest, TheBrowserReopensOnTheTabItClosedOnAndSwitchesWithoutRebuilding) {
  ASSERT_TRUE(modelAgent->ShowDictionaryBrowser(-1, 0));
  tRecordingBrowser* first = Dictionary();
  EXPECT_EQ(first->selected, 0) << "a first browser opens on its first tab";
  const size_t tabs = first->modelTabs.size();
  // A tab asked for while it is open: the same window switches and is shown again.
  ASSERT_TRUE(modelAgent->ShowDictionaryBrowser(5, 12));
  EXPECT_EQ(Dictionary(), first);
  EXPECT_EQ(first->selected, 5);
  EXPECT_EQ(first->modelTabs.size(), tabs);
  EXPECT_EQ(first->records, std::vector<int32_t>{12});
  EXPECT_EQ(first->shown, 2);
  // Closed on the Fields tab: the next browser opens there.
  first->selected = 4;
  windows.SendClose(first);
  EXPECT_EQ(modelAgent->GetDictionaryBrowser(), nullptr);
  EXPECT_EQ(modelAgent->GetDictionaryTab(), 4);
  ASSERT_TRUE(modelAgent->ShowDictionaryBrowser(-1, 0));
  ASSERT_NE(Dictionary(), nullptr);
  EXPECT_EQ(Dictionary()->selected, 4);
  EXPECT_TRUE(Dictionary()->records.empty()) << "record 0 positions nowhere";
}

TEST_F(DictionaryLaunchersTest, TheModelDefaultsBrowserIsMadeOnceAndGoesToTheRecordAsked) {
  ASSERT_TRUE(modelAgent->ShowModelDefaults(0));
  tRecordingBrowser* browser = tRecordingBrowserWindows::As(modelAgent->GetModelDefaultsBrowser());
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->single);
  EXPECT_EQ(browser->singleKind, tSingleBrowser::kTableAndForm);
  ASSERT_EQ(browser->modelTabs.size(), 1u);
  EXPECT_STREQ(browser->modelTabs[0].caption.Str(), "Shop: Model Defaults");
  EXPECT_EQ(browser->modelTabs[0].helpTopic, 223);
  EXPECT_EQ(browser->modelTabs[0].clientFlag, 1);
  EXPECT_TRUE(browser->records.empty());
  ASSERT_TRUE(modelAgent->ShowModelDefaults(3));
  EXPECT_EQ(windows.singlesMade, 1);
  EXPECT_EQ(browser->records, std::vector<int32_t>{3});
  EXPECT_EQ(browser->shown, 2);
  // Closing lets the agent forget it; the model's close closes an open one.
  windows.SendClose(browser);
  EXPECT_EQ(modelAgent->GetModelDefaultsBrowser(), nullptr);
  ASSERT_TRUE(modelAgent->ShowModelDefaults(0));
  ASSERT_TRUE(modelAgent->ShowDictionaryBrowser(-1, 0));
  windows.closeRequests = 0;
  modelAgent->CloseBrowsers();
  EXPECT_EQ(windows.closeRequests, 2);
  EXPECT_EQ(modelAgent->GetModelDefaultsBrowser(), nullptr);
  EXPECT_EQ(modelAgent->GetDictionaryBrowser(), nullptr);
}

TEST_F(DictionaryLaunchersTest, LayoutNamesThatAreNoPlainFileNamesGetAFreshLayout) {
  struct tCase {
    const char* name;
    bool kept;
  };
  for (const tCase& test : {tCase{"bents", true}, tCase{"Orders View", true}, tCase{"../bents", false},
                            tCase{"views/bents", false}, tCase{"a\\b", false}, tCase{"..", false},
                            tCase{"", false}, tCase{"C:bents", false}}) {
    SCOPED_TRACE(test.name);
    const std::string file = browser_layout_file(test.name).Str();
    if (test.kept)
      EXPECT_EQ(file, InDataFolder(std::string(test.name) + ".brw"));
    else
      EXPECT_EQ(file, "");
  }
}

TEST_F(DictionaryLaunchersTest, TheSubmitScriptFileIsRememberedOnlyWhenItChangedWhateverTheButton) {
  tScriptedCodeDialogs dialogs;
  struct tCase {
    const char* what;
    const char* typed;
    int32_t button;
    const char* stored;
  };
  const tCase cases[] = {
      {"a new file, OK", "/tmp/first.sql", 1, "/tmp/first.sql"},
      {"the same file, OK", "/tmp/first.sql", 1, "/tmp/first.sql"},
      {"a new file, Cancel", "/tmp/second.sql", 0, "/tmp/second.sql"},
      {"emptied, Cancel", "", 0, ""},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string before = modelAgent->GetModel()->GetSetting("SQL_U_FILE").Str();
    dialogs.typedScriptFile = test.typed;
    dialogs.result = test.button;
    modelAgent->SubmitScript();
    EXPECT_EQ(dialogs.shownScriptFile, before);
    EXPECT_STREQ(modelAgent->GetModel()->GetSetting("SQL_U_FILE").Str(), test.stored);
  }
  // The unchanged run wrote nothing: the settings record was not touched by it.
  tGlobalsDescr* settings = modelAgent->GetModel()->GetGlobalsDescr();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->Save() || !settings->Changed());
  dialogs.typedScriptFile = "";
  modelAgent->SubmitScript();
  EXPECT_FALSE(settings->Changed()) << "the same script file marks nothing to write";
}

TEST_F(DictionaryLaunchersTest, TheCodeDialogsRunWithTheirModeAndNothingRunsWithoutThem) {
  modelAgent->EditTriggerElements();  // none installed: no crash, nothing runs
  EXPECT_EQ(modelAgent->EditDdlElements(0), 0);
  tScriptedCodeDialogs dialogs;
  dialogs.result = 7;
  modelAgent->EditTriggerElements();
  EXPECT_EQ(modelAgent->EditDdlElements(1), 7);
  EXPECT_EQ(modelAgent->EditProcedureTemplates(), 7);
  EXPECT_EQ(modelAgent->EditTriggerTemplates(), 7);
  EXPECT_EQ(modelAgent->EditDelphiModules(), 7);
  EXPECT_EQ(dialogs.runs, (std::vector<int32_t>{0, 21, 30, 40, 50}));
}

}  // namespace

}  // namespace dictionary_launchers_test
