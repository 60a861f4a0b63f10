// The two generation commands over recording DELPHI sections: "Generate Files" with its module
// choice (GENERATE preselects and follows the answer; select all, unselect all and invert keep the
// choice open), its progress and the project update for every chosen module even after a failed
// one; the double click on one module; and the output folder taken from the project file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "delphi/project_uses.h"
#include "foundation/num_list.h"
#include "tests/delphi/delphi_fixture.h"

namespace delphi_test {
namespace delphi_commands_test {
namespace {

class DelphiCommandsTest : public tDelphiTest {
 protected:
  void PrepareData() override { replace_sections_with_recorders(dataFolder); }

  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    alpha = AddModule({"dmAlpha", "UAlpha", "dmAlphaBase", "UAlphaBase", 0});
    beta = AddModule({"dmBeta", "UBeta", "dmBetaBase", "UBetaBase", 1});
    gamma = AddModule({"dmGamma", "UGamma", "dmGammaBase", "UGammaBase", 0});
    PutModule(alpha, "GENERATE", "T");
    PutModule(beta, "GENERATE", "F");
    PutModule(gamma, "GENERATE", "F");
    Write(Project(), project);
    // What the model's creation showed is not the commands'.
    agent->progress.clear();
    agent->steps.clear();
  }

  std::string Project() const { return Out("Shop.dpr"); }
  std::vector<std::string> Generate() const {
    std::vector<std::string> flags;
    for (int32_t id : {alpha, beta, gamma})
      flags.push_back(const_cast<DelphiCommandsTest*>(this)->ModuleText(id, "GENERATE"));
    return flags;
  }
  // The project text with the units of the modules, child before parent, in the order given.
  std::string ProjectWith(const std::vector<std::string>& modules) const {
    std::vector<tDelphiProjectUnit> units;
    for (const std::string& name : modules) {
      units.push_back({"U" + name, "dm" + name});
      units.push_back({"U" + name + "Base", "dm" + name + "Base"});
    }
    return *delphi_insert_uses(project, units);
  }
  static std::function<int32_t(std::vector<tDelphiModuleChoiceItem>&)> Press(int32_t button) {
    return [button](std::vector<tDelphiModuleChoiceItem>&) { return button; };
  }

  int32_t alpha = 0, beta = 0, gamma = 0;
  const std::string project = "program Shop;\r\n\r\nuses\r\n  Forms;\r\n\r\nbegin\r\nend.\r\n";
};

// The choice opens with the modules chosen last time; select all, unselect all and invert change
// the selection and show the choice again; OK writes GENERATE for every module and generates the
// chosen ones in the list's order under the progress window, then adds their units.
TEST_F(DelphiCommandsTest, TheChoiceStartsFromTheLastOneAndGenerateFollowsTheAnswer) {
  host.choiceAnswers = {Press(kChoiceSelectAll), Press(kChoiceUnselectAll), Press(kChoiceInvert),
                        Press(kChoiceAgain), [](std::vector<tDelphiModuleChoiceItem>& items) {
                          for (tDelphiModuleChoiceItem& item : items)
                            if (std::string(item.name.Str()) == "dmAlpha") item.selected = false;
                          return kChoiceOk;
                        }};
  generator->GenerateChosen(Project().c_str());
  EXPECT_EQ(host.choices, (std::vector<std::string>{"+dmAlpha-dmBeta-dmGamma", "+dmAlpha+dmBeta+dmGamma",
                                                    "-dmAlpha-dmBeta-dmGamma", "+dmAlpha+dmBeta+dmGamma",
                                                    "+dmAlpha+dmBeta+dmGamma"}));
  EXPECT_EQ(Generate(), (std::vector<std::string>{"F", "T", "T"}));
  EXPECT_EQ(agent->progress, (std::vector<std::string>{"Generating Script", "end"}));
  EXPECT_EQ(agent->steps, (std::vector<std::pair<std::string, int32_t>>{{"dmBeta", 50}, {"dmGamma", 100}}));
  EXPECT_TRUE(std::filesystem::exists(Out("UBetaBase.pas")));
  EXPECT_TRUE(std::filesystem::exists(Out("UGamma.pas")));
  EXPECT_FALSE(std::filesystem::exists(Out("UAlphaBase.dff")));
  EXPECT_EQ(Read(Project()), ProjectWith({"Beta", "Gamma"}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"save", "clear"}));
}

// Given the dialog's list order, the choice shows the modules and the run generates them in it.
TEST_F(DelphiCommandsTest, TheRunFollowsTheDialogsListOrder) {
  tNumList listed(false);
  for (int32_t id : {gamma, alpha, beta}) listed.Push(id);
  host.choiceAnswers = {Press(kChoiceSelectAll), Press(kChoiceOk)};
  generator->GenerateChosen(Project().c_str(), &listed);
  EXPECT_EQ(host.choices[0], "-dmGamma+dmAlpha-dmBeta");
  EXPECT_EQ(agent->steps, (std::vector<std::pair<std::string, int32_t>>{
                              {"dmGamma", 33}, {"dmAlpha", 66}, {"dmBeta", 100}}));
  EXPECT_EQ(Read(Project()), ProjectWith({"Gamma", "Alpha", "Beta"}));
}

// Cancel, or a choice closed without a button, changes nothing and generates nothing.
TEST_F(DelphiCommandsTest, ACancelledChoiceChangesNothing) {
  for (int32_t answer : {static_cast<int32_t>(kChoiceCancel), static_cast<int32_t>(kChoiceClosed)}) {
    SCOPED_TRACE(answer);
    host.choiceAnswers = {Press(kChoiceSelectAll), Press(answer)};
    generator->GenerateChosen(Project().c_str());
    EXPECT_EQ(Generate(), (std::vector<std::string>{"T", "F", "F"}));
    EXPECT_TRUE(agent->progress.empty());
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"Shop.dpr"}));
  }
}

// Nothing chosen: GENERATE goes off everywhere, the progress window opens and closes, and the
// project has nothing to take.
TEST_F(DelphiCommandsTest, NothingChosenGeneratesNothing) {
  host.choiceAnswers = {Press(kChoiceUnselectAll), Press(kChoiceOk)};
  generator->GenerateChosen(Project().c_str());
  EXPECT_EQ(Generate(), (std::vector<std::string>{"F", "F", "F"}));
  EXPECT_EQ(agent->progress, (std::vector<std::string>{"Generating Script", "end"}));
  EXPECT_TRUE(agent->steps.empty());
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"Shop.dpr"}));
}

// A failing template stops the run at its module: the modules after it are not generated, yet
// the project takes the units of every chosen module, and the messages collected are shown.
TEST_F(DelphiCommandsTest, AFailedModuleStopsTheRunButTheProjectTakesEveryChosenModule) {
  Engine().SetVar("fail", "MODULE_H/CREATE_C_DFM");
  host.conversionErrors = {{"UAlphaBase.dff", "cannot convert"}};
  host.choiceAnswers = {Press(kChoiceSelectAll), Press(kChoiceOk)};
  generator->GenerateChosen(Project().c_str());
  EXPECT_EQ(Generate(), (std::vector<std::string>{"T", "T", "T"}));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("MODULE_H _ CREATE_C_DFM"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Out("UAlphaBase.dff")));
  EXPECT_FALSE(std::filesystem::exists(Out("UAlphaBase.pas")))
      << "the unit pass follows a good form pass only";
  EXPECT_FALSE(std::filesystem::exists(Out("UBetaBase.dff")));
  EXPECT_EQ(agent->steps, (std::vector<std::pair<std::string, int32_t>>{{"dmAlpha", 33}}));
  EXPECT_EQ(Read(Project()), ProjectWith({"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"save", "clear", "show"}));
}

// The double click generates the one module at once: no choice, no progress window, GENERATE
// untouched; its units go into the project.
TEST_F(DelphiCommandsTest, ADoubleClickGeneratesOneModule) {
  generator->GenerateOne(beta, Project().c_str());
  EXPECT_TRUE(host.choices.empty());
  EXPECT_TRUE(agent->progress.empty());
  EXPECT_EQ(Generate(), (std::vector<std::string>{"T", "F", "F"}));
  EXPECT_EQ(OutFiles(),
            (std::vector<std::string>{"Shop.dpr", "Shop.~dpr", "UBeta.dff", "UBeta.dfm", "UBeta.pas",
                                      "UBetaBase.dff", "UBetaBase.dfm", "UBetaBase.pas"}));
  EXPECT_EQ(Read(Project()), ProjectWith({"Beta"}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"wait", "save", "clear", "end wait"}));
}

// A module whose unit name is no identifier is refused by the double click before any file is
// written, and its units do not reach the project, whose text they would break.
TEST_F(DelphiCommandsTest, AModuleWithAUnitNameThatIsNoIdentifierReachesNeitherFilesNorProject) {
  PutModule(beta, "P_UNIT", "UBeta'Base");
  generator->GenerateOne(beta, Project().c_str());
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("UBeta'Base"), std::string::npos) << Warnings()[0];
  EXPECT_EQ(Read(Project()), *delphi_insert_uses(project, {{"UBeta", "dmBeta"}}));
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"Shop.dpr", "Shop.~dpr"}));
}

// The output folder is the project file's folder; a blank or missing one is refused with the
// folder warning before anything else happens, by both commands.
TEST_F(DelphiCommandsTest, AnInvalidProjectFolderIsRefusedByBothCommands) {
  tString folder;
  ASSERT_TRUE(tDelphiGenerator::GetOutputFolder(Project().c_str(), folder));
  EXPECT_EQ(std::string(folder.Str()), Folder());
  const std::string missing = temp / "gone" + "/";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {missing + "Shop.dpr", "Directory " + missing + " is invalid"},
      {"Shop.dpr", "Directory  is invalid"},
      {"", "Directory  is invalid"}};
  for (const auto& [path, warning] : cases) {
    SCOPED_TRACE(path);
    const size_t shown = Warnings().size();
    host.choiceAnswers = {Press(kChoiceSelectAll), Press(kChoiceOk)};
    generator->GenerateChosen(path.c_str());
    generator->GenerateOne(alpha, path.c_str());
    ASSERT_EQ(Warnings().size(), shown + 2);
    EXPECT_EQ(Warnings()[shown], warning);
    EXPECT_EQ(Warnings()[shown + 1], warning);
  }
  EXPECT_TRUE(host.choices.empty());
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(Generate(), (std::vector<std::string>{"T", "F", "F"}));
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"Shop.dpr"}));
}

}  // namespace
}  // namespace delphi_commands_test
}  // namespace delphi_test
