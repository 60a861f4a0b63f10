// "Copy Model As" on models of the installed systems: the targets offered, the check boxes
// following the target's capabilities and the model's own system, the refusals of name and
// folder, and the answers handed out; grabbed offscreen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/change_target_dbms_dialog.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "model/data_model.h"
#include "tests/app/dialogs/model_dialog_fixture.h"

namespace copy_model_dialog_test {

namespace {

namespace fs = std::filesystem;
using namespace model_dialogs_test;

class CopyModelDialogTest : public ModelDialogTest {
 protected:
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    ModelDialogTest::TearDown();
  }
  tChangeTargetDbmsDialog& Open(const std::string& dbms) {
    if (dialog) dialog->Kill();
    CreateModel("Orders", dbms);
    dialog.Reset(new tChangeTargetDbmsDialog(nullptr, model.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  void Target(const std::string& dbms) {
    tComboBox* list = dialog->GetTargetList();
    const int32_t position = list->FindString(dbms.c_str(), 0, false);
    ASSERT_GT(position, 0) << dbms;
    select_line(list, position);
  }
  std::vector<std::string> Targets() {
    std::vector<std::string> lines;
    for (int32_t position = 1; position <= dialog->GetTargetList()->GetCount(); ++position)
      lines.emplace_back(dialog->GetTargetList()->GetItemText(position).Str());
    return lines;
  }
  // Enabled and checked, in the order Defaults, Check Constraints, Views, Triggers, Procedures.
  std::string Boxes5() {
    std::string states;
    for (tWindow* box :
         {static_cast<tWindow*>(dialog->GetDefaultsBox()), static_cast<tWindow*>(dialog->GetChecksBox()),
          static_cast<tWindow*>(dialog->GetViewsBox()), static_cast<tWindow*>(dialog->GetTriggersBox()),
          static_cast<tWindow*>(dialog->GetProceduresBox())}) {
      states += is_enabled(box) ? (is_checked(box) ? "E+" : "E-") : (is_checked(box) ? "D+" : "D-");
      states += ' ';
    }
    return states;
  }

  tRef<tChangeTargetDbmsDialog> dialog;
};

TEST_F(CopyModelDialogTest, TheTargetsAreTheSqlSystemsAndVfpExceptForJet) {
  Open("ORACLE");
  std::vector<std::string> targets = Targets();
  EXPECT_NE(std::find(targets.begin(), targets.end(), "VFP"), targets.end());
  EXPECT_NE(std::find(targets.begin(), targets.end(), "JET"), targets.end());
  EXPECT_EQ(std::find(targets.begin(), targets.end(), "CLIPPER"), targets.end());
  EXPECT_EQ(dialog->GetTargetList()->GetSelection(), 1);
  Open("JET");
  targets = Targets();
  EXPECT_EQ(std::find(targets.begin(), targets.end(), "VFP"), targets.end());
  EXPECT_NE(std::find(targets.begin(), targets.end(), "ORACLE"), targets.end());
}

TEST_F(CopyModelDialogTest, TheBoxesFollowTheTargetAndTheModelsOwnSystem) {
  struct {
    const char* model;
    const char* target;
    std::string boxes;
  } cases[] = {
      // another system with every capability: all enabled, Views and Defaults as the user left them
      {"JET", "ORACLE", "E+ E+ E+ E+ E+ "},
      // the model's own system: Defaults and Views off, the capabilities by the target's flags
      {"ORACLE", "ORACLE", "D+ E+ D+ E+ E+ "},
      // a target without procedures, checks or triggers
      {"ORACLE", "JET", "E+ D- E+ D- D- "},
      {"ORACLE", "MYSQL", "E+ D- E+ D- D- "},
      // VFP has a row of its own: procedures and triggers, no checks
      {"ORACLE", "VFP", "E+ D- E+ E+ E+ "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " to " + c.target);
    Open(c.model);
    Target(c.target);
    EXPECT_EQ(Boxes5(), c.boxes);
  }
}

TEST_F(CopyModelDialogTest, NamesAndFoldersAreCheckedBeforeTheCopy) {
  AddCatalogRow("Stock", "", "ORACLE");
  fs::create_directories(fs::path(temp.Path()) / "full");
  std::ofstream(fs::path(temp.Path()) / "full" / "x.dbf") << "x";
  fs::create_directories(fs::path(temp.Path()) / "nested" / "sub");
  const std::string full = temp.Path() + "/full";
  struct {
    const char* name;
    std::string model;
    std::string location;
    std::string box;
    bool accepted;
  } cases[] = {
      {"catalogued, other case", "STOCK", "", "Cannot copy to existing Model", false},
      {"empty name", "", "", "Model Name Is Not Valid", false},
      {"blank name", "  ", "", "Model Name Is Not Valid", false},
      {"a dot", "a.b", "", "Model Name Is Not Valid", false},
      {"folder with a file", "Copy", full,
       "A New Model Directory should not contain any files. " + full + " is not empty.", false},
      {"only sub-folders", "Copy", temp.Path() + "/nested", "", true},
      {"no folder", "Copy", "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBoxes();
    CreateModel("Orders", "ORACLE");
    tRef<tChangeTargetDbmsDialog> run(new tChangeTargetDbmsDialog(nullptr, model.Get()));
    tModalScripts scripts({[&](tDialog&) {
      type_into(run->GetNameField(), c.model);
      type_into(run->GetLocationField(), c.location);
      run->OnOk(nullptr, 0);
    }});
    EXPECT_EQ(run->Execute(false) == 1, c.accepted);
    EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    if (c.accepted) {
      const tCopyModelAnswers answers = run->GetResults();
      EXPECT_EQ(std::string(answers.name.Str()), "Copy");
      EXPECT_EQ(std::string(answers.location.Str()), c.location);
      EXPECT_EQ(std::string(answers.dbms.Str()), std::string(run->GetTargetList()->GetItemText(1).Str()));
      EXPECT_TRUE(answers.views);
      EXPECT_TRUE(answers.defaults);
    }
    run->Kill();
  }
}

TEST_F(CopyModelDialogTest, TheDialogIsGrabbedWithItsControlsInPlace) {
  Open("ORACLE");
  dialog->GetNameField()->SetText("Orders on Jet");
  Target("JET");
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Copy Model As");
  EXPECT_GT(drawn_share(grab_dialog(*dialog, "copy_model_as")), 0.02);
  EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{});
}

}  // namespace

}  // namespace copy_model_dialog_test
