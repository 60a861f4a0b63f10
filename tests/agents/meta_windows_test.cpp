// The meta-dictionary agent's two windows, the column layouts and the index layouts, through a
// recording browser layer: their tabs, read-only marks, layout files and remembered tabs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/agents/recording_browser_windows.h"
#include "tests/support/installed_model.h"
#include "tests/support/recording_agent.h"

namespace meta_windows_test {

namespace {

class MetaWindowsTest : public installed_model::tInstalledModelEnvironment {
 protected:
  tRecordingBrowser* Layout() { return tRecordingBrowserWindows::As(metaAgent->GetLayoutBrowser()); }
  tRecordingBrowser* Indexes() { return tRecordingBrowserWindows::As(metaAgent->GetIndexBrowser()); }
  tRecordingBrowserWindows windows;
};

TEST_F(MetaWindowsTest, EachWindowShowsItsSixteenTabs) {
  struct tCase {
    bool indexLayout;
    int32_t firstTab;
    int32_t selected;  // the remembered tab of a new agent
    const char* tables;
    int32_t number1;
    int32_t number2;
  };
  const tCase cases[] = {
      {false, 0, 1,
       "DDGLB DDENT DDIDX DDFLD DDREL DDSUB DDVEW DDVEL DDCON DDAK  DDTRG DDCNT DDPRC DDCHK DDTSP DDSEQ",
       1620, 240},
      {true, 16, 17,
       "DDENT DDIDX DDFLD DDREL DDSUB DDVEW DDVEL DDCON DDCOD DDAK  DDTRG DDCNT DDPRC DDCHK DDTSP DDSEQ",
       1630, 245},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.indexLayout ? "index window" : "layout window");
    if (test.indexLayout)
      metaAgent->ShowIndexBrowser();
    else
      metaAgent->ShowLayoutBrowser();
    tRecordingBrowser* browser = test.indexLayout ? Indexes() : Layout();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->tabs.size(), 16u);
    std::string tables;
    for (size_t position = 0; position < browser->tabs.size(); ++position) {
      const tMetaTab& tab = browser->tabs[position];
      SCOPED_TRACE(tab.title.Str());
      EXPECT_EQ(tab.id, test.firstTab + static_cast<int32_t>(position));
      EXPECT_EQ(tab.number1, test.number1);
      EXPECT_EQ(tab.number2, test.number2);
      EXPECT_EQ(tab.readOnlyMark, 0);
      EXPECT_FALSE(tab.readOnly);
      EXPECT_EQ(tab.indexLayout, test.indexLayout);
      tables += (tables.empty() ? "" : " ") + std::string(kMetaTabTable[tab.id].table);
      const std::string table = kMetaTabTable[tab.id].table;
      EXPECT_EQ(tab.fieldLayout, table == "DDFLD" || table == "DDVEL");
      const std::string layout = test.indexLayout ? "bddmidx" : table == "DDFLD" ? "bddmfld" : "bddm";
      EXPECT_EQ(std::string(tab.layoutFile.Str()), dataFolder + "\\" + layout + ".brw");
      // The client's rows are the meta dictionary's layout of that table ("DDAK " included).
      ASSERT_NE(tab.rows, nullptr);
      if (!test.indexLayout) {
        EXPECT_GT(tab.rows->First(), 0);
      }
    }
    EXPECT_EQ(tables, test.tables);
    EXPECT_EQ(browser->selected, test.selected);
    EXPECT_EQ(browser->shown, 1);
  }
  EXPECT_EQ(Layout()->tabs[0].title, tStr("Data Dictionary Globals"));
  EXPECT_EQ(Layout()->tabs[9].caption, tStr("Alternate Keys"));
  EXPECT_EQ(Indexes()->tabs[8].title, tStr("Data Dictionary Jobs Indexes"));
  EXPECT_EQ(Indexes()->tabs[8].caption, tStr("Jobs"));
  EXPECT_EQ(windows.titles, (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(metaAgent->IsEditing());
}

TEST_F(MetaWindowsTest, WithAModelOpenTheMetaDictionaryIsReadOnly) {
  tRef<tNullAgent> open(new tNullAgent("Orders"));
  listAgent->Agents().Add(open.Get());
  metaAgent->ShowLayoutBrowser();
  ASSERT_NE(Layout(), nullptr);
  EXPECT_EQ(metaAgent->GetReadOnlyMark(), 7);
  for (const tMetaTab& tab : Layout()->tabs) {
    EXPECT_EQ(tab.readOnlyMark, 7);
    EXPECT_TRUE(tab.readOnly);
    EXPECT_EQ(std::string(tab.title.Str()).rfind(" [Read-only]"), tab.title.Length() - 12) << tab.title.Str();
  }
  EXPECT_EQ(Layout()->tabs[3].title, tStr("Data Dictionary Fields [Read-only]"));
  EXPECT_FALSE(metaAgent->IsEditing());
  listAgent->Agents().RemoveAll();
}

TEST_F(MetaWindowsTest, EachWindowRemembersItsTabWhenItCloses) {
  metaAgent->ShowLayoutBrowser();
  metaAgent->ShowIndexBrowser();
  Layout()->selected = 5;
  Indexes()->selected = 0;  // none selected
  metaAgent->CloseBrowsers();
  EXPECT_EQ(windows.closeRequests, 2);
  EXPECT_EQ(metaAgent->GetLayoutBrowser(), nullptr);
  EXPECT_EQ(metaAgent->GetIndexBrowser(), nullptr);
  EXPECT_EQ(metaAgent->GetLayoutBrowserTab(), 5);
  EXPECT_EQ(metaAgent->GetIndexBrowserTab(), 0);
  EXPECT_FALSE(metaAgent->IsEditing());
  // Made again, on the remembered tab; an open window is only brought up and set to it.
  metaAgent->ShowLayoutBrowser();
  ASSERT_NE(Layout(), nullptr);
  EXPECT_EQ(Layout()->selected, 5);
  Layout()->selected = 9;
  metaAgent->ShowLayoutBrowser();
  EXPECT_EQ(windows.titles.size(), 3u);
  EXPECT_EQ(Layout()->broughtUp, 1);
  EXPECT_EQ(Layout()->selected, 5);
  EXPECT_EQ(Layout()->shown, 1);
  metaAgent->Cleanup();  // closes what is open
  EXPECT_EQ(metaAgent->GetLayoutBrowser(), nullptr);
}

}  // namespace

}  // namespace meta_windows_test
