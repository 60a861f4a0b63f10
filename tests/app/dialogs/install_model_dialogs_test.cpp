// The runs the agents call: each hands back what its dialog gave on acceptance and nothing on a
// cancel.

#include "app/dialogs/install_model_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "agents/edit_dialogs.h"
#include "app/dialogs/add_to_catalog_dialog.h"
#include "app/dialogs/create_model_dialog.h"
#include "app/dialogs/model_open_dialog.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/list_box.h"
#include "model/data_model.h"
#include "tests/app/dialogs/model_dialog_fixture.h"

namespace install_model_dialogs_test {

namespace {

using namespace model_dialogs_test;

class ModelDialogRunsTest : public ModelDialogTest {};

TEST_F(ModelDialogRunsTest, EachRunHandsBackItsDialogsAnswersOnlyWhenAccepted) {
  AddCatalogRow("Alpha", "", "ORACLE");
  AddCatalogRow("Beta", "", "DB2");
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    tModalScripts scripts;
    scripts.Add([&](tDialog& shown) {
      auto& list = dynamic_cast<tModelOpenDialog&>(shown);
      select_line(list.GetList(), 2);
      if (accept) list.OnAcceptButton(nullptr, 0);
    });
    scripts.Add([&](tDialog& shown) {
      auto& create = dynamic_cast<tCreateModelDialog&>(shown);
      type_into(create.GetNameField(), "Fresh");
      if (accept) create.OnOk(nullptr, 0);
    });
    scripts.Add([&](tDialog& shown) {
      auto& save = dynamic_cast<tAddToCatalogDialog&>(shown);
      type_into(save.GetNameField(), "Saved");
      if (accept) save.OnOk(nullptr, 0);
    });
    tString chosen;
    EXPECT_EQ(run_model_open_dialog(tModelOpenDialog::kDelete, chosen), accept);
    EXPECT_EQ(std::string(chosen.Str()), accept ? "Beta" : "");
    tNewModelAnswers answers;
    EXPECT_EQ(run_create_model_dialog(answers), accept ? 'P' : 0);
    EXPECT_EQ(std::string(answers.name.Str()), accept ? "Fresh" : "");
    EXPECT_EQ(std::string(answers.folder.Str()), accept ? dataFolder + "\\Fresh" : "");
    tString name;
    tString folder;
    EXPECT_EQ(run_save_model_as_dialog(name, folder), accept);
    EXPECT_EQ(std::string(folder.Str()), accept ? dataFolder + "\\Saved" : "");
    EXPECT_EQ(scripts.Runs().size(), 3u);
  }
}

TEST_F(ModelDialogRunsTest, TheSettingsOfAnOpenModelComeBackWithTheRestrictAnswer) {
  CreateModel("Orders", "ORACLE");
  tModelSettings values;
  values.location = model->GetFolder();
  values.riImplementation = 2;
  values.autoCreatePi = true;
  tModalScripts scripts({[](tDialog& shown) {
    auto& settings = dynamic_cast<tModelSettingsDialog&>(shown);
    EXPECT_FALSE(is_enabled(settings.GetLocationField()));
    click(settings.GetTriggersRadio());
    click(settings.GetAutomaticRadio());
    click(settings.GetSeparateBox());
    settings.OnAcceptButton(nullptr, 0);
  }});
  bool restrictAnswer = true;
  ASSERT_TRUE(run_model_settings_dialog(model.Get(), values, restrictAnswer));
  EXPECT_EQ(values.riImplementation, 1);
  EXPECT_TRUE(values.automaticPk);
  EXPECT_TRUE(values.separatePiFi);
  EXPECT_TRUE(values.autoCreatePi);
  EXPECT_FALSE(restrictAnswer);
}

// The agents ask "Model Settings" through their own prompt, in their own codes; the installed
// prompt runs this dialog and maps both ways.
TEST_F(ModelDialogRunsTest, TheAgentsSettingsPromptRunsTheDialogInTheAgentsCodes) {
  CreateModel("Orders", "ORACLE");
  tModelSettingsPrompt* previous = edit_dialogs().modelSettings;
  install_model_dialogs();
  ASSERT_NE(edit_dialogs().modelSettings, nullptr);
  tModelSettingsValues values;
  values.sqlDbms = true;
  values.riTriggers = true;
  values.modelFolder = model->GetFolder();
  values.integrity = tModelSettingsValues::kNoIntegrity;
  values.matchForeignKey = true;
  values.primaryIndex = true;
  bool triggersShown = false;
  tModalScripts scripts({[&](tDialog& shown) {
    auto& settings = dynamic_cast<tModelSettingsDialog&>(shown);
    triggersShown = settings.GetRiImplementation() == 2;  // the agents' "none" is the dialog's 2
    click(settings.GetTriggersRadio());
    click(settings.GetSeparateBox());
    settings.OnAcceptButton(nullptr, 0);
  }});
  ASSERT_TRUE(edit_dialogs().modelSettings->Run(model.Get(), values));
  EXPECT_TRUE(triggersShown);
  EXPECT_EQ(values.integrity, tModelSettingsValues::kTriggers);
  EXPECT_TRUE(values.matchForeignKey);
  EXPECT_TRUE(values.primaryIndex);
  EXPECT_TRUE(values.separateIndexes);
  EXPECT_FALSE(values.restrictUndeclarable);
  edit_dialogs().modelSettings = previous;
}

}  // namespace

}  // namespace install_model_dialogs_test
