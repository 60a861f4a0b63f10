// The browser windows of one model object: the entity browser's tabs per database system and
// attachment, its reuse for the same entity, the relationship and sub-category browsers, the
// browse codes with their own path, refused closes and the description editors.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "diagram/elements/erd_obj.h"
#include "gui/edit_text.h"
#include "gui/gui.h"
#include "gui/rebar.h"
#include "gui/text_window.h"
#include "model/globals.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/agents/recording_browser_windows.h"

namespace object_browsers_test {

namespace {

using agent_test::tAgentModelTest;
using model_rows::kEnt;
using model_rows::kRel;
using model_rows::kSub;

// An agent whose views dialog and physical-data browser are recorded.
class tBrowsingAgent : public agent_test::tTestAgent {
 public:
  int32_t EditViews(int32_t entityId, int32_t viewId) override {
    calls.push_back("EditViews " + std::to_string(entityId) + " " + std::to_string(viewId));
    return 1;
  }
  int32_t BrowsePhysicalData(tObjKey key) override {
    calls.push_back("BrowsePhysicalData " + std::to_string(key.GetValue()));
    return 1;
  }
  std::vector<std::string> calls;
};

class ObjectBrowsersTest : public tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    Remake("ORACLE");
  }
  // A model of the system with two entities (102 attached) and a relationship and a sub-category.
  void Remake(const char* dbms) {
    CloseAgentModel();
    agent.Reset(new tBrowsingAgent);
    modelAgent.Reset(agent.Get());
    ASSERT_TRUE(modelAgent->CreateModel("Shop", ModelFolder("Shop").c_str(), false, dbms));
    model.Reset(modelAgent->GetModel());
    AddRow(kEnt, {{"IDENTIFIER", "101"}, {"NAME", "CUSTOMER"}, {"ATTACHED", "F"}});
    AddRow(kEnt, {{"IDENTIFIER", "102"}, {"NAME", "ORDERS"}, {"ATTACHED", "T"}});
    AddRow(kRel, {{"IDENTIFIER", "201"}, {"NAME", ""}, {"TITLE", "places"}});
    AddRow(kRel, {{"IDENTIFIER", "202"}, {"NAME", "FK_LINES"}, {"TITLE", "holds"}});
    AddRow(kSub, {{"IDENTIFIER", "301"}});
  }
  void TearDown() override {
    agent.Reset(nullptr);
    tAgentModelTest::TearDown();
  }
  tRecordingBrowser* EntityBrowser() { return tRecordingBrowserWindows::As(modelAgent->TabBrowser()); }
  static tObjKey Entity(int32_t id) { return tObjKey(tObjKey::kEntity, id); }

  // A file of the data folder as the program names it (the folder ends with its separator).
  static std::string InDataFolder(const std::string& name) {
    return std::string(program_globals()->DataFolder().Str()) + name;
  }
  tRecordingBrowserWindows windows;
  tRef<tBrowsingAgent> agent;
};

TEST_F(ObjectBrowsersTest, TheEntityTabsFollowTheSystemAndTheAttachment) {
  struct tCase {
    const char* dbms;
    int32_t entity;
    std::vector<char> codes;
    std::vector<int32_t> options;
    int32_t attachedTitles;
  };
  const tCase cases[] = {
      // None of the optional lists: five tabs.
      {"DBASE", 101, {'4', '2', '3', '7', '8'}, {6, 0, 0, 6, 6}, 0},
      {"ORACLE", 101, {'4', '2', '3', '7', '8', ':', ';', '<', '>'}, {6, 0, 0, 6, 6, 0, 0, 0, 0}, 0},
      // Attached: options 6 on every list, " [Attached]" in six titles.
      {"ORACLE", 102, {'4', '2', '3', '7', '8', ':', ';', '<', '>'}, {6, 6, 6, 6, 6, 6, 6, 6, 6}, 6},
      // Triggers of a system without several per event take options 6 also when not attached.
      {"SQL SERVER", 101, {'4', '2', '3', '7', '8', ':', ';', '<', '>'}, {6, 0, 0, 6, 6, 0, 6, 0, 0}, 0},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.dbms) + " " + std::to_string(test.entity));
    Remake(test.dbms);
    EXPECT_EQ(modelAgent->BrowseObject(Entity(test.entity), "Customer", true, 0, '2'), 1);
    tRecordingBrowser* browser = EntityBrowser();
    ASSERT_NE(browser, nullptr);
    std::vector<char> codes;
    std::vector<int32_t> options;
    int32_t attachedTitles = 0;
    for (const tModelTab& tab : browser->modelTabs) {
      codes.push_back(static_cast<char>(tab.kind));
      options.push_back(tab.options);
      const std::string caption = tab.caption.Str();
      EXPECT_EQ(caption.rfind("Shop: Entity 'Customer'", 0), 0u) << caption;
      if (caption.find(" [Attached]") != std::string::npos) ++attachedTitles;
      EXPECT_NE(tab.rows, nullptr) << caption;
    }
    EXPECT_EQ(codes, test.codes);
    EXPECT_EQ(options, test.options);
    EXPECT_EQ(attachedTitles, test.attachedTitles);
    EXPECT_TRUE(browser->modelTabs.front().singleRecord);
    EXPECT_EQ(browser->selected, '2');
    EXPECT_EQ(browser->shown, 1);
    windows.SendClose(browser);
  }
}

TEST_F(ObjectBrowsersTest, TheSameEntitySwitchesTheTabAndAnotherGetsANewBrowser) {
  modelAgent->BrowseObject(Entity(101), "Customer", true, 0, '2');
  tRecordingBrowser* first = EntityBrowser();
  ASSERT_NE(first, nullptr);
  // The same number with the flag set: the window stays, its tab changes, it comes to the top.
  modelAgent->BrowseObject(Entity(101), "Customer", true, 4, '3');
  EXPECT_EQ(EntityBrowser(), first);
  EXPECT_EQ(first->selected, '3');
  EXPECT_EQ(first->broughtUp, 1);
  EXPECT_EQ(first->records, std::vector<int32_t>{4});
  EXPECT_EQ(windows.titles.size(), 1u);
  EXPECT_EQ(main->GetBrowseCode(), '3');
  // Another entity: the open browser is closed and a new one made for it.
  tRef<tClassX> keepFirst(first);
  modelAgent->BrowseObject(Entity(102), "Orders", true, 0, -1);
  EXPECT_NE(EntityBrowser(), first);
  EXPECT_EQ(windows.titles.size(), 2u);
  EXPECT_EQ(EntityBrowser()->selected, '3') << "-1 opens on the agent's last tab";
  EXPECT_EQ(modelAgent->GetBrowsedKey(), Entity(102));
  // Closed on the indexes tab, the browse ends and the tab is the program's last browse code.
  EntityBrowser()->selected = '7';
  windows.SendClose(EntityBrowser());
  EXPECT_EQ(modelAgent->TabBrowser(), nullptr);
  EXPECT_EQ(modelAgent->GetBrowsedKey(), tObjKey());
  EXPECT_EQ(main->GetBrowseCode(), '7');
  modelAgent->BrowseObject(Entity(101), "Customer", true, 0, -2);
  ASSERT_NE(EntityBrowser(), nullptr);
  EXPECT_EQ(EntityBrowser()->selected, '7');
}

TEST_F(ObjectBrowsersTest, ABrowserThatRefusesToCloseKeepsItsObjectAndShowsAgain) {
  modelAgent->BrowseObject(Entity(101), "Customer", true, 0, '2');
  tRecordingBrowser* first = EntityBrowser();
  first->refuseClose = true;
  modelAgent->BrowseObject(Entity(102), "Orders", true, 0, '3');
  EXPECT_EQ(EntityBrowser(), first);
  EXPECT_EQ(windows.titles.size(), 1u);
  EXPECT_EQ(first->selected, '3');
  EXPECT_EQ(first->shown, 2);
  EXPECT_EQ(modelAgent->GetBrowsedKey(), Entity(101));
  first->refuseClose = false;
}

TEST_F(ObjectBrowsersTest, CodesWithTheirOwnPathOpenNoBrowserAndAMissingEntityNothing) {
  modelAgent->BrowseObject(Entity(101), "Customer", true, 7, '5');
  modelAgent->BrowseObject(Entity(101), "Customer", true, 0, '=');
  EXPECT_EQ(agent->calls, (std::vector<std::string>{"EditViews 101 7", "BrowsePhysicalData 101"}));
  modelAgent->BrowseObject(Entity(999), "Nobody", true, 0, '2');
  EXPECT_EQ(modelAgent->TabBrowser(), nullptr);
  EXPECT_TRUE(windows.titles.empty());
}

TEST_F(ObjectBrowsersTest, ARelationshipCloseTheEntityBrowserAndReusesItsOwnWindow) {
  modelAgent->BrowseObject(Entity(101), "Customer", true, 0, '2');
  ASSERT_NE(modelAgent->TabBrowser(), nullptr);
  EXPECT_EQ(modelAgent->BrowseRelation(tObjKey(tObjKey::kRelation, 201)), 1);
  EXPECT_EQ(modelAgent->TabBrowser(), nullptr) << "the entity browser is closed first";
  tRecordingBrowser* relation = tRecordingBrowserWindows::As(modelAgent->Browser(tObjKey::kRelation));
  ASSERT_NE(relation, nullptr);
  EXPECT_EQ(relation->singleKind, tSingleBrowser::kAttributeRecord);
  EXPECT_EQ(relation->title, "Shop: Relationship 'places'") << "an empty name gives the title";
  EXPECT_EQ(relation->modelTabs[0].helpTopic, 102);
  EXPECT_EQ(std::string(relation->modelTabs[0].layoutFile.Str()), InDataFolder("brel.brw"));
  tDescriptor* firstRows = relation->modelTabs[0].rows;
  // A second relationship: the same window with new contents.
  modelAgent->BrowseRelation(tObjKey(tObjKey::kRelation, 202));
  EXPECT_EQ(tRecordingBrowserWindows::As(modelAgent->Browser(tObjKey::kRelation)), relation);
  EXPECT_EQ(windows.singlesMade, 1);
  EXPECT_NE(relation->modelTabs[0].rows, firstRows);
  EXPECT_EQ(relation->title, "Shop: Relationship 'FK_LINES'");
  // The same one again only comes to the top.
  modelAgent->BrowseRelation(tObjKey(tObjKey::kRelation, 202));
  EXPECT_EQ(relation->broughtUp, 1);
  // A sub-category closes the relationship browser.
  modelAgent->BrowseSubCategory(tObjKey(tObjKey::kSubCategory, 301));
  EXPECT_EQ(modelAgent->Browser(tObjKey::kRelation), nullptr);
  tRecordingBrowser* sub = tRecordingBrowserWindows::As(modelAgent->Browser(tObjKey::kSubCategory));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->title, "Shop: Sub-category");
  EXPECT_EQ(sub->modelTabs[0].helpTopic, 103);
  // A missing relationship opens nothing.
  windows.SendClose(sub);
  modelAgent->BrowseRelation(tObjKey(tObjKey::kRelation, 999));
  EXPECT_EQ(modelAgent->Browser(tObjKey::kRelation), nullptr);
}

TEST_F(ObjectBrowsersTest, TheDescriptionEditorWritesAnAcceptedTextAndReportsTheChange) {
  tRecordingErd* diagram = AddDiagram("Main");
  struct tCase {
    const char* what;
    bool accept;
    const char* expected;
  };
  const tCase cases[] = {
      {"accepted", true, "Who buys"},
      {"escaped", false, "Who buys"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    diagram->calls.clear();
    int32_t darkPixels = -1;
    tTextWindowScripts scripts({[&test, &darkPixels](tTextWindow& window) {
      window.ClearText();
      window.AppendText(test.accept ? "Who buys" : "Thrown away");
      if (test.accept) {
        // The editor as the user sees it: grabbed for a person to look at, its text drawn.
        MSG message{};
        for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
          tGUI::Get().DispatchMessage(message);
        const std::string png = std::string(AGENTS_GRAB_FOLDER) + "/entity_description.png";
        if (win32_grab_window(window.GetHandle(), png.c_str())) {
          const QImage image(QString::fromStdString(png));
          darkPixels = 0;
          // Below the tool strip, where the text is.
          const int top = window.GetReBar() != nullptr ? window.GetReBar()->GetWindowSize().height + 2 : 40;
          for (int y = top; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
              if (QColor(image.pixel(x, y)).lightness() < 80) ++darkPixels;
        }
      } else {
        window.SetResult(false);
      }
      window.SendClose();
    }});
    EXPECT_EQ(modelAgent->BrowseObject(Entity(101), "Customer", true, 0, '?'), 1);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Shop: Entity 'CUSTOMER' Description");
    EXPECT_EQ(RowText(kEnt, 1, "DESCRIPT"), test.expected);
    if (test.accept) {
      EXPECT_GT(darkPixels, 20) << "the text is drawn in the grab";
      EXPECT_EQ(diagram->calls, std::vector<std::string>{"RefreshEntity 1:101"})
          << "the change reached the diagram";
    } else {
      EXPECT_TRUE(diagram->calls.empty());
    }
  }
  EXPECT_EQ(modelAgent->TabBrowser(), nullptr) << "the description opens no browser";
}

// The box of an embedded diagram as the diagrams show it: only its diagram's name matters here.
class tEmbeddedBox : public tTestElement {
 public:
  explicit tEmbeddedBox(const char* diagramName)
      : tTestElement(kErdDiagram, tObjKey(tObjKey::kDiagram, 1)), name_(diagramName) {}
  tTmpStr GetDiagramName() override { return tTmpStr(name_.c_str()); }

 private:
  std::string name_;
};

// The description of the diagram behind an embedded box is edited in the diagrams' own place of
// editors: an accepted text is the document's description, marks it modified and refreshes every
// embedded box; Escape keeps the old text; a diagram that cannot be opened shows no editor.
TEST_F(ObjectBrowsersTest, TheDiagramDescriptionEditorWritesTheDocumentsDescription) {
  tRecordingErd* shown = AddDiagram("Main");
  tRecordingErd* embedded = AddDiagram("Stock");
  embedded->SetName("Stock");
  embedded->SetDescription("Where goods wait");
  main->SetNotesWindowArea(tRect{50, 60, 320, 210});
  struct tCase {
    const char* what;
    bool accept;
    const char* expected;
  };
  const tCase cases[] = {
      {"escaped", false, "Where goods wait"},
      {"accepted", true, "Goods on the shelves"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    shown->calls.clear();
    embedded->SetModified(false);
    std::string before;
    tRect opened{};
    tTextWindowScripts scripts({[&](tTextWindow& window) {
      before = window.GetText().Str();
      opened = window.GetOuterArea();
      window.ClearText();
      window.AppendText(test.accept ? "Goods on the shelves" : "Thrown away");
      if (!test.accept) window.SetResult(false);
      window.SendClose();
    }});
    tRef<tEmbeddedBox> box(new tEmbeddedBox("Stock"));
    modelAgent->EditDiagramDescription(box.Get());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Diagram 'Stock' Description");
    EXPECT_EQ(before, "Where goods wait");
    EXPECT_EQ(opened.x, 50);
    EXPECT_EQ(opened.y, 60);
    EXPECT_EQ(std::string(embedded->GetDescription().Str()), test.expected);
    EXPECT_EQ(embedded->IsModified(), test.accept);
    if (test.accept) {
      EXPECT_EQ(shown->calls, std::vector<std::string>{"RefreshEmbeddedDiagrams '' update"});
    } else {
      EXPECT_TRUE(shown->calls.empty());
    }
  }
  tTextWindowScripts none;
  tRef<tEmbeddedBox> unknown(new tEmbeddedBox("Nowhere"));
  modelAgent->EditDiagramDescription(unknown.Get());
  EXPECT_TRUE(none.Runs().empty()) << "no editor for a diagram that cannot be opened";
}

}  // namespace

}  // namespace object_browsers_test
