// "New Model" and "Model Settings" on the installed database systems: the refusals of a new
// model's name and folder, the result letter after the settings, the DBMS list (no FOXPRO, the
// default system or the first line, Import disabling it), the settings' starting states for a
// new and an open model, and the Restrict question asked on a conflict only; grabbed offscreen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/create_model_dialog.h"
#include "app/dialogs/model_settings_dialog.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "model/data_model.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/support/model_rows.h"

namespace new_model_dialogs_test {

namespace {

namespace fs = std::filesystem;
using namespace model_dialogs_test;

class NewModelDialogsTest : public ModelDialogTest {
 protected:
  void SetSetting(const char* key, const char* value) {
    view->SetIniSection("");
    view->WriteIniString(key, value);
  }
  // Sets ACTIVE of a DDDBMS row of the data folder.
  void SetActive(const std::string& dbms, bool active) {
    tRef<tTableDescr> table(new tTableDescr((dataFolder + "/DDDBMS").c_str(), true, false));
    ASSERT_TRUE(table->IsOpen());
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      tRef<tDescriptor> row(table->GetItem(record));
      tString db;
      row->GetField(db, table->FieldNumber("DB"));
      if (!(tString(db.Trim()) == tStr(dbms.c_str()))) continue;
      row->PutField(active ? "T" : "F", table->FieldNumber("ACTIVE"));
      row->Flush();
    }
    table->Flush();
  }
  std::vector<std::string> DbmsLines(tCreateModelDialog& dialog) {
    std::vector<std::string> lines;
    for (int32_t position = 1; position <= dialog.GetDbmsList()->GetCount(); ++position)
      lines.emplace_back(dialog.GetDbmsList()->GetItemText(position).Str());
    return lines;
  }
  // Runs "New Model" with the name typed, the settings script (if any) run on "Model
  // Settings...", and OK pressed; the run's result.
  int32_t RunNewModel(const std::string& name, std::function<void(tModelSettingsDialog&)> settings = {}) {
    tRef<tCreateModelDialog> dialog(new tCreateModelDialog(nullptr));
    tModalScripts scripts;
    scripts.Add([&](tDialog&) {
      type_into(dialog->GetNameField(), name);
      if (settings) dialog->OnModelSettings(nullptr, 0);
      dialog->OnOk(nullptr, 0);
    });
    if (settings) scripts.Add([&](tDialog& shown) { settings(dynamic_cast<tModelSettingsDialog&>(shown)); });
    const int32_t result = dialog->Execute(false);
    folder = dialog->GetModelFolder().Str();
    dialog->Kill();
    return result;
  }
  std::string folder;
};

TEST_F(NewModelDialogsTest, NewModelRefusesNamesAndFoldersThatCannotBeUsed) {
  AddCatalogRow("Orders", "", "ORACLE");
  fs::create_directories(fs::path(dataFolder) / "Full");
  std::ofstream(fs::path(dataFolder) / "Full" / "notes.txt") << "x";
  fs::create_directories(fs::path(dataFolder) / "Nested" / "sub");
  const auto automatic = [](tModelSettingsDialog& settings) {
    click(settings.GetAutomaticRadio());
    settings.OnAcceptButton(nullptr, 0);
  };
  const std::string full = dataFolder + "/Full";
  struct {
    const char* name;
    std::string model;
    std::function<void(tModelSettingsDialog&)> settings;
    std::string box;
    int32_t result;
  } cases[] = {
      {"empty", "", {}, "Model name cannot be empty", 0},
      {"a dot", "a.b", {}, "Model Name Is Not Valid", 0},
      {"a separator", "a\\b", {}, "Model Name Is Not Valid", 0},
      {"catalogued", "orders", {}, "Model orders already exists", 0},
      {"folder with a file",
       "Full",
       {},
       "A New Model Directory should not contain any files. " + full + " is not empty.",
       0},
      {"only sub-folders", "Nested", {}, "", 'P'},
      {"new folder", "Fresh", {}, "", 'P'},
      {"automatic keys", "Fresh", automatic, "", 'N'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBoxes();
    EXPECT_EQ(RunNewModel(c.model, c.settings), c.result);
    EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
  }
  EXPECT_EQ(folder, dataFolder + "\\Fresh");  // the data folder as the program holds it, and the name
  // a folder chosen in the settings is the model's folder
  RunNewModel("Elsewhere", [&](tModelSettingsDialog& settings) {
    settings.GetLocationField()->SetText((temp.Path() + "/elsewhere/").c_str());
    settings.OnAcceptButton(nullptr, 0);
  });
  EXPECT_EQ(folder, temp.Path() + "/elsewhere");
}

TEST_F(NewModelDialogsTest, TheDbmsListOffersActiveSupportedSystemsButFoxPro) {
  SetActive("DB2", false);
  struct {
    const char* name;
    const char* defaultDbms;
    const char* selected;
  } cases[] = {
      {"default found", "ORACLE", "ORACLE"},
      {"default inactive", "DB2", "AS400"},
      {"default unknown", "NOSUCH", "AS400"},
      {"no default", "", "AS400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetSetting("default_dbms", c.defaultDbms);
    tRef<tCreateModelDialog> dialog(new tCreateModelDialog(nullptr));
    const std::vector<std::string> lines = DbmsLines(*dialog);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "FOXPRO"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "DB2"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "VFP"), 1);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    EXPECT_EQ(std::string(dialog->GetDbms().Str()), c.selected);
    EXPECT_FALSE(is_enabled(dialog->GetOkButton()));  // no name yet
    dialog->Kill();
  }
  tRef<tCreateModelDialog> dialog(new tCreateModelDialog(nullptr));
  EXPECT_TRUE(is_checked(dialog->GetSourceRadio(tCreateModelDialog::kNewModel)));
  struct {
    int32_t source;
    bool listEnabled;
  } sources[] = {{tCreateModelDialog::kImport, false},
                 {tCreateModelDialog::kReverseEngineer, true},
                 {tCreateModelDialog::kImport, false},
                 {tCreateModelDialog::kNewModel, true}};
  for (const auto& s : sources) {
    click(dialog->GetSourceRadio(s.source));
    EXPECT_EQ(dialog->GetSource(), s.source);
    EXPECT_EQ(is_enabled(dialog->GetDbmsList()), s.listEnabled) << s.source;
  }
  dialog->Kill();
}

TEST_F(NewModelDialogsTest, SettingsAreKeptAcrossRunsAndACancelKeepsThem) {
  SetSetting("def_numerators", "1");
  tRef<tCreateModelDialog> dialog(new tCreateModelDialog(nullptr));
  EXPECT_TRUE(dialog->IsAutomaticPk());
  tModalScripts scripts;
  scripts.Add([](tDialog& shown) {
    auto& settings = dynamic_cast<tModelSettingsDialog&>(shown);
    EXPECT_TRUE(is_checked(settings.GetAutomaticRadio()));
    click(settings.GetManualRadio());
    click(settings.GetTriggersRadio());
    click(settings.GetMatchFkRadio());
    click(settings.GetFiBox());
    settings.OnAcceptButton(nullptr, 0);
  });
  scripts.Add([](tDialog& shown) {
    auto& settings = dynamic_cast<tModelSettingsDialog&>(shown);
    EXPECT_TRUE(is_checked(settings.GetManualRadio()));
    EXPECT_TRUE(is_checked(settings.GetTriggersRadio()));
    EXPECT_TRUE(is_checked(settings.GetMatchFkRadio()));
    // the index boxes of a model still to be made start afresh
    EXPECT_TRUE(is_checked(settings.GetPiBox()));
    EXPECT_FALSE(is_checked(settings.GetFiBox()));
    click(settings.GetAutomaticRadio());
    settings.OnCancelButton(nullptr, 0);
  });
  dialog->OnModelSettings(nullptr, 0);
  dialog->OnModelSettings(nullptr, 0);
  EXPECT_EQ(scripts.Runs().size(), 2u);
  EXPECT_FALSE(dialog->IsAutomaticPk());
  bool triggers = false;
  EXPECT_FALSE(dialog->GetRiImplementation(triggers));
  EXPECT_TRUE(triggers);
  EXPECT_EQ(dialog->GetMigration(), 'A');
  EXPECT_TRUE(dialog->IsAutoCreateFi());
  dialog->Kill();
}

TEST_F(NewModelDialogsTest, TheSettingsStartFromWhatTheSystemAllows) {
  struct {
    const char* name;
    bool sql;
    bool triggers;
    int32_t ri;
    bool declarativeEnabled;
    bool triggersEnabled;
    const char* checked;  // "D", "T", "N" or "" for none
    int32_t answer;
  } cases[] = {
      {"SQL, declarative", true, true, 0, true, true, "D", 0},
      {"SQL, triggers", true, true, 1, true, true, "T", 1},
      {"SQL, none", true, true, 2, true, true, "N", 2},
      {"no SQL, no triggers", false, false, 0, false, false, "N", 2},
      {"no SQL, declarative asked", false, true, 0, false, true, "", 2},
      {"triggers asked, none usable", true, false, 1, true, false, "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tModelSettings given;
    given.sqlDbms = c.sql;
    given.triggersUsable = c.triggers;
    given.riImplementation = c.ri;
    given.location = "/srv/models/x";
    given.autoCreatePi = false;  // a new model ignores the index flags given
    given.autoCreateFi = true;
    given.separatePiFi = true;
    tRef<tModelSettingsDialog> dialog(new tModelSettingsDialog(nullptr, given, nullptr));
    EXPECT_EQ(is_enabled(dialog->GetDeclarativeRadio()), c.declarativeEnabled);
    EXPECT_EQ(is_enabled(dialog->GetTriggersRadio()), c.triggersEnabled);
    const std::string checked = is_checked(dialog->GetDeclarativeRadio()) ? "D"
                                : is_checked(dialog->GetTriggersRadio())  ? "T"
                                : is_checked(dialog->GetNoneRadio())      ? "N"
                                                                          : "";
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(dialog->GetRiImplementation(), c.answer);
    EXPECT_TRUE(dialog->IsAutoCreatePi());
    EXPECT_FALSE(dialog->IsAutoCreateFi());
    EXPECT_FALSE(dialog->IsSeparatePiFi());
    EXPECT_TRUE(is_enabled(dialog->GetLocationField()));
    EXPECT_EQ(std::string(dialog->GetLocation().Str()), "/srv/models/x");
    dialog->Kill();
  }
}

TEST_F(NewModelDialogsTest, AnOpenModelShowsItsIndexRulesAndAsksOnlyOnAConflict) {
  CreateModel("Orders", "ORACLE");
  // PI "T" for this system: a checked box cannot be cleared, an unchecked one can be set
  for (bool pi : {true, false}) {
    tModelSettings given;
    given.locationEditable = false;
    given.location = model->GetFolder();
    given.riImplementation = 1;
    given.autoCreatePi = pi;
    given.autoCreateFi = true;
    tRef<tModelSettingsDialog> dialog(new tModelSettingsDialog(nullptr, given, model.Get()));
    EXPECT_EQ(is_checked(dialog->GetPiBox()), pi);
    EXPECT_EQ(is_enabled(dialog->GetPiBox()), !pi);
    EXPECT_TRUE(is_checked(dialog->GetFiBox()));
    EXPECT_FALSE(is_enabled(dialog->GetLocationField()));
    EXPECT_FALSE(is_enabled(dialog->GetBrowseButton()));
    // no relationship yet: switching to declarative asks nothing
    click(dialog->GetDeclarativeRadio());
    EXPECT_TRUE(Boxes().empty());
    dialog->Kill();
  }
  char refused = 0;
  for (char rule : std::string("CSDN"))
    if (refused == 0 && !model->CanDeclareRule(2, rule)) refused = rule;
  ASSERT_NE(refused, 0) << "every update rule can be declared for this system";
  tTableDescr* relations = model->GetRelationsDescr();
  model_rows::add_row(relations,
                      {{"IDENTIFIER", "11"}, {"DECLARE_FK", "N"}, {"E_UPD_RULE", std::string(1, refused)}});
  tModelSettings given;
  given.riImplementation = 1;
  {
    tRef<tModelSettingsDialog> dialog(new tModelSettingsDialog(nullptr, given, model.Get()));
    click(dialog->GetDeclarativeRadio());  // the only relationship has its own rule
    EXPECT_TRUE(Boxes().empty());
    dialog->Kill();
  }
  model_rows::add_row(relations, {{"IDENTIFIER", "12"},
                                  {"DECLARE_FK", "D"},
                                  {"E_DEL_RULE", "R"},
                                  {"E_UPD_RULE", std::string(1, refused)}});
  const std::string question =
      "The Actions set for the Delete or Update Events on some Relationships cannot be implemented "
      "declaratively.\n Do you want to set them to 'Restrict' ?";
  tRef<tModelSettingsDialog> dialog(new tModelSettingsDialog(nullptr, given, model.Get()));
  view->answers = {IDNO, IDYES};
  click(dialog->GetDeclarativeRadio());
  EXPECT_EQ(Boxes(), std::vector<std::string>{question});
  EXPECT_FALSE(dialog->GetRestrictAnswer());
  click(dialog->GetDeclarativeRadio());  // staying asks nothing more
  EXPECT_EQ(Boxes().size(), 1u);
  click(dialog->GetNoneRadio());
  click(dialog->GetDeclarativeRadio());  // coming back asks again
  EXPECT_EQ(Boxes(), (std::vector<std::string>{question, question}));
  EXPECT_TRUE(dialog->GetRestrictAnswer());
  EXPECT_EQ(dialog->GetRiImplementation(), 0);
  dialog->Kill();
}

TEST_F(NewModelDialogsTest, BothDialogsAreGrabbedWithTheirControlsInPlace) {
  SetSetting("default_dbms", "ORACLE");
  tRef<tCreateModelDialog> dialog(new tCreateModelDialog(nullptr));
  dialog->GetNameField()->SetText("Sales");
  EXPECT_EQ(std::string(dialog->GetText().Str()), "New Model");
  EXPECT_GT(drawn_share(grab_dialog(*dialog, "new_model")), 0.02);
  EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{});
  dialog->Kill();
  tModelSettings given;
  given.location = "/srv/models/sales";
  tRef<tModelSettingsDialog> settings(new tModelSettingsDialog(nullptr, given, nullptr));
  EXPECT_EQ(std::string(settings->GetText().Str()), "Model Settings");
  EXPECT_GT(drawn_share(grab_dialog(*settings, "model_settings")), 0.02);
  EXPECT_EQ(layout_problems(*settings), std::vector<std::string>{});
  settings->Kill();
}

}  // namespace

}  // namespace new_model_dialogs_test
