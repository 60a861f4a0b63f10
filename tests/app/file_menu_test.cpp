// The File menu of the main frame: what its opening greys with and without models, the numbered
// recent models it rebuilds, and the commands that save and close the open models through their
// agents, which alone ask about unsaved work.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/menu.h"
#include "gui/text/message_box.h"
#include "model/globals.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/recording_agent.h"

namespace file_menu_test {

namespace {

// An open model whose agent answers the close question and the save as scripted and writes
// every call into the shared log.
class tScriptedAgent : public tNullAgent {
 public:
  tScriptedAgent(const std::string& name, tDataModelListAgent& list, std::vector<std::string>& log)
      : tNullAgent(name), list_(list), log_(log) {}
  bool PrepareClose() override {
    log_.push_back("PrepareClose " + modelName);
    return mayClose;
  }
  bool Close() override {
    log_.push_back("Close " + modelName);
    list_.RemoveAgent(this);
    return true;
  }
  bool SaveDiagrams(bool) override {
    log_.push_back("Save " + modelName);
    return saves;
  }
  void CopyModelAs() override { log_.push_back("CopyAs " + modelName); }

  bool mayClose = true;
  bool saves = true;

 private:
  tDataModelListAgent& list_;
  std::vector<std::string>& log_;
};

class FileMenuTest : public ShellWithModelsTest {
 protected:
  // Models open in the list, in order; the last one gets a window when asked.
  std::vector<tScriptedAgent*> OpenModels(tDalvoView& view, std::vector<std::string> names, bool window) {
    std::vector<tScriptedAgent*> made;
    for (const std::string& name : names) {
      tRef<tScriptedAgent> agent(new tScriptedAgent(name, *list, log));
      list->Agents().Add(agent.Get());
      made.push_back(agent.Get());
      held.emplace_back(agent.Get());  // the windows keep plain pointers to them
    }
    if (window && !made.empty()) {
      view.Show();  // children of a hidden frame are never active
      auto* child = new tModelWindow(view, made.back());
      child->SetText(made.back()->modelName.c_str());
      child->Show();
    }
    return made;
  }
  std::vector<std::string> OpenNames() {
    std::vector<std::string> names;
    for (int32_t position = 1; position <= list->Agents().Count(); ++position)
      names.push_back(list->Agents().At(position)->GetModelName().Str());
    return names;
  }
  // The File menu as its opening leaves it: "text|on" per item, "----" for a separator.
  std::vector<std::string> OpenFileMenu(tDalvoView& view) {
    view.OnFileMenuOpen(nullptr, 0);
    tPopUpMenu* menu = view.GetFileMenu();
    std::vector<std::string> items;
    for (int32_t position = 1; position <= menu->GetItemCount(); ++position) {
      const auto at = static_cast<uint32_t>(position);
      if (menu->IsSeparator(at, true)) {
        items.push_back("----");
        continue;
      }
      std::string text = menu->GetItemText(at, true).Str();
      text = text.substr(0, text.find('\t'));
      items.push_back(text + (menu->IsEnabledAt(static_cast<uint16_t>(position)) ? "|on" : "|off"));
    }
    return items;
  }

  std::vector<std::string> log;
  std::vector<tRef<tScriptedAgent>> held;
};

TEST_F(FileMenuTest, TheOpeningGreysWhatNeedsAModelOrADiagram) {
  struct tCase {
    const char* what;
    int models;
    bool window;
    std::vector<std::string> items;  // the fixed items as the opening leaves them
  };
  const std::vector<tCase> cases = {
      {"no model",
       0,
       false,
       {"&New...|on", "&Open...|on", "&Close|off", "C&lose All|off", "----", "&Save|off", "Sa&ve All|off",
        "Save &As...|off", "Cop&y As...|off", "&Delete Model...|on", "----", "&Export Current Display...|off",
        "----", "Pa&ge Setup...|on", "&Print|off", "----", "E&xit|on"}},
      {"a model without a window",
       1,
       false,
       {"&New...|on", "&Open...|on", "&Close|off", "C&lose All|on", "----", "&Save|off", "Sa&ve All|on",
        "Save &As...|off", "Cop&y As...|off", "&Delete Model...|on", "----", "&Export Current Display...|off",
        "----", "Pa&ge Setup...|on", "&Print|off", "----", "E&xit|on"}},
      {"a model window, no diagram",
       2,
       true,
       {"&New...|on", "&Open...|on", "&Close|on", "C&lose All|on", "----", "&Save|on", "Sa&ve All|on",
        "Save &As...|on", "Cop&y As...|on", "&Delete Model...|on", "----", "&Export Current Display...|off",
        "----", "Pa&ge Setup...|on", "&Print|on", "----", "E&xit|on"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    tDalvoView& view = Open();
    std::vector<std::string> names;
    for (int model = 1; model <= test.models; ++model) names.push_back("Model" + std::to_string(model));
    OpenModels(view, names, test.window);
    EXPECT_EQ(OpenFileMenu(view), test.items);
    // The Print sub-menu: its diagram items need a diagram window; the model report an active model.
    tPopUpMenu* print = view.GetPrintMenu();
    for (uint16_t position = 1; position <= 2; ++position) EXPECT_FALSE(print->IsEnabledAt(position));
    EXPECT_EQ(print->IsEnabledAt(3), test.window);
    Close();
    list->Agents().RemoveAll();
  }
}

TEST_F(FileMenuTest, RecentModelsStandNumberedAboveExitAndAreRebuiltAtEachOpening) {
  tDalvoView& view = Open();
  const std::vector<std::string> fixed = OpenFileMenu(view);
  EXPECT_EQ(static_cast<int32_t>(fixed.size()), view.GetFileMenuFixedCount()) << "no entries, no separator";
  view.AddRecentModel("Orders");
  view.AddRecentModel("Stock");
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    const std::vector<std::string> items = OpenFileMenu(view);
    ASSERT_EQ(items.size(), fixed.size() + 3);
    const size_t first = fixed.size() - 1;
    EXPECT_EQ(items[first - 1], "----");
    EXPECT_EQ(items[first], "&1 Stock|on");
    EXPECT_EQ(items[first + 1], "&2 Orders|on");
    EXPECT_EQ(items[first + 2], "----");
    EXPECT_EQ(items.back(), "E&xit|on");
  }
  // Each entry opens its model by name.
  tMenuItem* second =
      view.GetFileMenu()->GetItemRecord(static_cast<uint32_t>(view.GetFileMenuFixedCount() + 1), true);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(tDalvoView::CommandName(second->handler), "CmdOpenRecent");
  EXPECT_EQ(second->value, 2);
  // A list emptied again takes its separator with it.
  view.RemoveRecentModel("stock");
  view.RemoveRecentModel("ORDERS");
  EXPECT_EQ(OpenFileMenu(view), fixed);
}

TEST_F(FileMenuTest, CloseAllStopsAtTheFirstModelThatRefuses) {
  tDalvoView& view = Open();
  std::vector<tScriptedAgent*> agents = OpenModels(view, {"Alpha", "Beta", "Gamma"}, false);
  agents[1]->mayClose = false;
  view.CmdCloseAll(nullptr, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"PrepareClose Alpha", "Close Alpha", "PrepareClose Beta"}));
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Beta", "Gamma"}));
}

TEST_F(FileMenuTest, CloseKeepsTheActiveModelWhenItsAgentRefuses) {
  for (bool refuses : {true, false}) {
    SCOPED_TRACE(refuses ? "refused" : "agreed");
    log.clear();
    tDalvoView& view = Open();
    std::vector<tScriptedAgent*> agents = OpenModels(view, {"Alpha", "Beta"}, true);
    agents[1]->mayClose = !refuses;
    tScriptedMessageBoxes boxes;
    view.CmdClose(nullptr, 0);
    EXPECT_TRUE(boxes.Shown().empty()) << "the frame asks nothing itself";
    EXPECT_EQ(OpenNames(),
              refuses ? (std::vector<std::string>{"Alpha", "Beta"}) : std::vector<std::string>{"Alpha"});
    Close();
    list->Agents().RemoveAll();
  }
}

TEST_F(FileMenuTest, SaveAllAsksAfterEachFailureWhetherToGoOn) {
  struct tCase {
    const char* what;
    int32_t answer;
    std::vector<std::string> saved;
  };
  for (const tCase& test : {tCase{"OK goes on", IDOK, {"Save Alpha", "Save Beta", "Save Gamma"}},
                            tCase{"Cancel stops", IDCANCEL, {"Save Alpha", "Save Beta"}}}) {
    SCOPED_TRACE(test.what);
    log.clear();
    tDalvoView& view = Open();
    std::vector<tScriptedAgent*> agents = OpenModels(view, {"Alpha", "Beta", "Gamma"}, false);
    agents[1]->saves = false;
    tScriptedMessageBoxes boxes({test.answer});
    view.CmdSaveAll(nullptr, 0);
    EXPECT_EQ(log, test.saved);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].buttons, static_cast<uint32_t>(MB_OKCANCEL));
    EXPECT_NE(boxes.Shown()[0].text.find("Failed to save Model 'Beta'."), std::string::npos);
    Close();
    list->Agents().RemoveAll();
  }
}

TEST_F(FileMenuTest, SaveWarnsWhenTheActiveModelCannotBeSaved) {
  tDalvoView& view = Open();
  std::vector<tScriptedAgent*> agents = OpenModels(view, {"Alpha"}, true);
  for (bool saves : {true, false}) {
    agents[0]->saves = saves;
    tScriptedMessageBoxes boxes;
    view.CmdSave(nullptr, 0);
    ASSERT_EQ(boxes.Shown().size(), saves ? 0u : 1u);
    if (!saves) {
      EXPECT_EQ(boxes.Shown()[0].icon, static_cast<uint32_t>(MB_ICONWARNING));
    }
  }
  view.CmdCopyAs(nullptr, 0);
  EXPECT_EQ(log.back(), "CopyAs Alpha");
}

}  // namespace

}  // namespace file_menu_test
