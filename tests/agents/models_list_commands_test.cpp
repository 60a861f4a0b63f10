// The File menu's commands on the models list: open and delete through the model list, save
// under another name, the integrity check a marker left behind offers, and the recent-models
// list the shell is told of. The shell's windows are answered by a script.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/model_list_shell.h"
#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_window_maker.h"
#include "gui/text/message_box.h"
#include "model/data_model_list.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/support/temp_folder.h"

namespace models_list_commands_test {

namespace {

namespace fs = std::filesystem;

class tScriptedShell : public tModelListShell {
 public:
  bool ChooseModel(int32_t mode, tString& chosen) override {
    calls.push_back(std::string(mode == kOpenMode ? "ChooseToOpen" : "ChooseToDelete"));
    if (choices.empty()) return false;
    chosen = choices.front().c_str();
    choices.pop_front();
    return true;
  }
  bool AskSaveAs(tString& name, tString& folder) override {
    calls.push_back("AskSaveAs");
    if (saveAs.empty()) return false;
    name = saveAs.c_str();
    folder = saveFolder.c_str();
    return true;
  }
  void ShowModelDiagrams(tErdAgent* agent) override {
    calls.push_back("ModelDiagrams " + std::string(agent->GetModelName().Str()));
  }
  void ShowFindings(const tStr& caption, const tStr& text) override {
    calls.push_back("Findings " + std::string(caption.Str()));
    findings = text.Str();
  }
  void AddRecentModel(const tStr& name) override { calls.push_back("Recent+ " + std::string(name.Str())); }
  void RemoveRecentModel(const tStr& name) override { calls.push_back("Recent- " + std::string(name.Str())); }
  tTmpStr ReadProgramSetting(const tStr& key) override {
    const auto found = settings.find(key.Str());
    return tTmpStr(found != settings.end() ? found->second.c_str() : "");
  }

  std::deque<std::string> choices;
  std::string saveAs, saveFolder;
  std::vector<std::string> calls;
  std::string findings;
  std::map<std::string, std::string> settings;  // the program's settings file
};

// Real diagram windows for the diagrams an open shows, in the test's frame; each window joins its
// diagram's window list and goes with the model's close.
class tDiagramWindows {
 public:
  tDiagramWindows() {
    set_erd_window_maker([](tErd* diagram, tErdViewInfo*) {
      auto* window = new tErdView(diagram);
      window->Show();
      return window;
    });
  }
  ~tDiagramWindows() { set_erd_window_maker(nullptr); }
  // The titles of every window of the agent's diagrams.
  static std::vector<std::string> Titles(tErdAgent* agent) {
    std::vector<std::string> titles;
    auto* modelAgent = dynamic_cast<tModelAgent*>(agent);
    if (modelAgent == nullptr) return titles;
    for (int32_t index = 1; index <= modelAgent->Diagrams().Count(); ++index) {
      tErd* diagram = modelAgent->Diagrams().At(index);
      pErdView_tCollect* windows = diagram->GetWindows();
      for (int32_t window = 1; windows != nullptr && window <= windows->Count(); ++window)
        titles.emplace_back(windows->At(window)->GetText().Str());
    }
    return titles;
  }
};

class ModelsListCommandsTest : public agent_test::tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    CloseAgentModel();
    previous = set_model_list_shell(&shell);
    install_model_agent_maker();
    listAgent->SetModelList(new tDataModelList(dataFolder.c_str()));
    ASSERT_TRUE(listAgent->OpenCatalog());
  }
  void TearDown() override {
    while (listAgent->Agents().Count() > 0) {
      tRef<tErdAgent> open(dynamic_cast<tErdAgent*>(listAgent->Agents().At(1)));
      open->Close();
      open->Cleanup();
    }
    set_model_agent_maker(nullptr);
    set_model_list_shell(previous);
    tAgentModelTest::TearDown();
  }
  std::string Folder(const std::string& name) { return dataFolder + "/" + name; }
  void MakeSaved(const std::string& name) {
    tErdAgent* made = listAgent->CreateModel(name.c_str(), 'P', "ORACLE", Folder(name).c_str(), true);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->SaveDiagrams(false));
    tRef<tErdAgent> held(made);
    made->Close();
    made->Cleanup();
    shell.calls.clear();
  }

  tScriptedShell shell;
  tModelListShell* previous = nullptr;
};

TEST_F(ModelsListCommandsTest, OpenThroughTheListHeadsTheRecentModelsAndAnOpenModelShowsItsDiagrams) {
  MakeSaved("Mill");
  tScriptedMessageBoxes asked;
  EXPECT_EQ(listAgent->SelectAndOpenModel(), nullptr) << "cancelled";
  shell.choices = {"Mill", "MILL"};
  tErdAgent* opened = listAgent->SelectAndOpenModel();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(listAgent->SelectAndOpenModel(), nullptr) << "open already: its diagrams instead";
  EXPECT_EQ(listAgent->Agents().Count(), 1);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"ChooseToOpen", "ChooseToOpen", "Recent+ Mill",
                                                   "ChooseToOpen", "ModelDiagrams Mill"}));
  EXPECT_TRUE(asked.Shown().empty());
}

TEST_F(ModelsListCommandsTest, AYesToTheUncleanCloseRunsTheIntegrityCheck) {
  MakeSaved("Mill");
  for (int32_t answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "yes" : "no");
    write_file(Folder("Mill") + "/MODEL.OPN", "");  // a copy that ended without closing the model
    tScriptedMessageBoxes asked({answer});
    tErdAgent* opened = listAgent->OpenModel("Mill");
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(asked.Shown().size(), answer == IDYES ? 2u : 1u);
    EXPECT_NE(asked.Shown()[0].text.find("was not properly closed"), std::string::npos);
    if (answer == IDYES) {
      EXPECT_EQ(asked.Shown()[1].text, "No data dictionary integrity errors were found") << "a sound model";
    }
    tRef<tErdAgent> held(opened);
    opened->Close();
    opened->Cleanup();
  }
}

TEST_F(ModelsListCommandsTest, TheIntegrityCheckShowsItsFindingsInTheirWindow) {
  MakeSaved("Mill");
  // A field whose entity is missing: a finding the check reports (and mends).
  tRef<tDataModel> broken(new tDataModel(nullptr));
  ASSERT_TRUE(broken->Open("Mill", Folder("Mill").c_str(), tDataModel::kOpenWritable, false, false));
  model_rows::add_row(broken->GetDataDict()->GetTable(model_rows::kFld)->GetDescr(),
                      {{"IDENTIFIER", "901"}, {"I_ENTITY", "77"}, {"NAME", "LOST"}});
  ASSERT_TRUE(broken->Commit());
  broken->Close();
  broken.Reset(nullptr);
  tScriptedMessageBoxes asked;
  listAgent->CheckModelIntegrity("", true);
  EXPECT_TRUE(shell.calls.empty()) << "an empty name does nothing";
  listAgent->CheckModelIntegrity("Mill", true);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"Findings Data Dictionary Errors"}));
  EXPECT_NE(shell.findings.find("LOST"), std::string::npos) << shell.findings;
  // What was mended can still be put back: the one question comes after the findings.
  ASSERT_EQ(asked.Shown().size(), 1u);
  EXPECT_EQ(asked.Shown()[0].text,
            "Keep the repairs made to Model Mill ?\nNo puts its files back as they were before the check.");
  EXPECT_EQ(asked.Shown()[0].defaultButton, 1);
}

TEST_F(ModelsListCommandsTest, DeleteRefusesAnOpenModelOrOneHeldElsewhereAndAsksFirst) {
  MakeSaved("Mill");
  MakeSaved("Barn");
  tScriptedMessageBoxes opening;
  tErdAgent* open = listAgent->OpenModel("Barn");
  ASSERT_NE(open, nullptr);
  tRef<tDataModelList> other(new tDataModelList(dataFolder.c_str()));
  ASSERT_TRUE(other->OpenCatalog());
  MakeSaved("Silo");
  ASSERT_TRUE(other->Lock("Silo"));
  struct tCase {
    const char* what;
    const char* model;
    int32_t answer;
    const char* box;
    bool gone;
  };
  for (const tCase& test :
       {tCase{"open here", "Barn", IDOK, "Close the Model before attempting to delete it !", false},
        tCase{"held by another copy", "Silo", IDOK, "is currently open by another user", false},
        tCase{"cancelled", "Mill", IDCANCEL, "Delete Model 'Mill' ?", false},
        tCase{"confirmed", "Mill", IDOK, "Model Mill has been deleted", true}}) {
    SCOPED_TRACE(test.what);
    shell.calls.clear();
    shell.choices = {test.model};
    tScriptedMessageBoxes asked({test.answer});
    listAgent->SelectAndDeleteModel();
    ASSERT_FALSE(asked.Shown().empty());
    EXPECT_NE(asked.Shown().back().text.find(test.box), std::string::npos) << asked.Shown().back().text;
    EXPECT_EQ(listAgent->FindCatalogRecord(test.model) == -1, test.gone);
    EXPECT_EQ(fs::exists(Folder(test.model)), !test.gone);
    const bool removed = !shell.calls.empty() && shell.calls.back() == std::string("Recent- ") + test.model;
    EXPECT_EQ(removed, test.gone);
  }
  other->Unlock("Silo");
}

TEST_F(ModelsListCommandsTest, SaveAsReportsItsFailureWithTheNewNameAndListsASuccess) {
  MakeSaved("Mill");
  MakeSaved("Barn");
  tScriptedMessageBoxes opening;
  tErdAgent* open = listAgent->OpenModel("Mill");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(listAgent->SaveActiveModelAs(open)) << "cancelled";
  // A name the catalog holds (the dialog would refuse it; the list refuses it too).
  shell.saveAs = "Barn";
  shell.saveFolder = Folder("Elsewhere");
  {
    tScriptedMessageBoxes asked;
    EXPECT_FALSE(listAgent->SaveActiveModelAs(open));
    ASSERT_EQ(asked.Shown().size(), 1u);
    EXPECT_NE(asked.Shown()[0].text.find("Failed to save Model 'Barn'."), std::string::npos);
  }
  shell.calls.clear();
  shell.saveAs = "Silo";
  shell.saveFolder = Folder("Silo");
  EXPECT_TRUE(listAgent->SaveActiveModelAs(open));
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"AskSaveAs", "Recent+ Silo"}));
  EXPECT_TRUE(fs::exists(Folder("Silo") + "/DDGLB.DBF"));
}

// A clone saved under a new name becomes a model of its own: writable, with the new folder's lock
// and marker, the old model's archives, the program's script names and a stepped version, and
// windows that say so. The copy that holds the old model keeps its lock and its marker.
TEST_F(ModelsListCommandsTest, SavingACloneLeavesTheHoldersMarkerAndMakesAModelOfItsOwn) {
  MakeSaved("Mill");
  fs::create_directories(Folder("Mill") + "/__dalvo_archive");
  write_file(Folder("Mill") + "/__dalvo_archive/Monday.dva", "an archive");
  write_file(Folder("Mill") + "/__dalvo_archive/notes.txt", "not an archive");
  tRef<tDataModelList> other(new tDataModelList(dataFolder.c_str()));  // the copy that holds Mill
  ASSERT_TRUE(other->OpenCatalog());
  ASSERT_TRUE(other->Lock("Mill"));
  write_file(Folder("Mill") + "/MODEL.OPN", "");

  tDiagramWindows windows;
  tErdAgent* clone = nullptr;
  {
    tScriptedMessageBoxes asked({IDYES});
    clone = listAgent->OpenModel("Mill");
  }
  ASSERT_NE(clone, nullptr);
  ASSERT_TRUE(clone->IsClone());
  ASSERT_FALSE(tDiagramWindows::Titles(clone).empty());
  for (const std::string& title : tDiagramWindows::Titles(clone))
    EXPECT_NE(title.find("Mill(Clone)"), std::string::npos) << title;
  tDataModel* saved = clone->GetDataModel();
  ASSERT_NE(saved, nullptr);
  const auto setting = [saved](const char* field) {
    return std::string(tString(tString(saved->GetSetting(field)).Trim()).Str());
  };
  const std::string version = setting("VERSION");

  shell.settings = {{"sql_script_file", "@MODEL@\\create.sql"},
                    {"sql_modify_file", "@model@\\modify.sql"},
                    {"sql_rename_file", "rename.sql"}};
  shell.saveAs = "Silo";
  shell.saveFolder = Folder("Silo");
  {
    tScriptedMessageBoxes asked;
    ASSERT_TRUE(listAgent->SaveActiveModelAs(clone));
    EXPECT_TRUE(asked.Shown().empty());
  }
  EXPECT_TRUE(fs::exists(Folder("Mill") + "/MODEL.OPN")) << "the holder's marker was deleted";
  EXPECT_FALSE(other->Lock("Silo")) << "the saved model holds no lock on its new folder";
  EXPECT_TRUE(other->IsLocked("Mill"));
  EXPECT_FALSE(clone->IsClone());
  EXPECT_TRUE(fs::exists(Folder("Silo") + "/DDGLB.DBF"));
  EXPECT_TRUE(fs::exists(Folder("Silo") + "/MODEL.OPN"));
  EXPECT_EQ(read_file(Folder("Silo") + "/__dalvo_archive/Monday.dva"), "an archive");
  EXPECT_FALSE(fs::exists(Folder("Silo") + "/__dalvo_archive/notes.txt"));
  // The new model's own folder in the names; how the separators meet is the macro's business.
  for (const auto& [field, file] :
       {std::pair{"SQL_S_FILE", "create.sql"}, std::pair{"SQL_M_FILE", "modify.sql"}}) {
    const std::string value = setting(field);
    EXPECT_TRUE(value.starts_with(Folder("Silo")) && value.ends_with(file)) << field << " " << value;
  }
  EXPECT_EQ(setting("SQL_R_FILE"), "rename.sql");
  EXPECT_EQ(setting("VERSION"), std::to_string(std::stol("0" + version) + 1)) << "was " << version;
  for (const std::string& title : tDiagramWindows::Titles(clone)) {
    EXPECT_NE(title.find("Model:Silo "), std::string::npos) << title;
    EXPECT_EQ(title.find("(Clone)"), std::string::npos) << title;
  }
  other->Unlock("Mill");
}

// Delete Model takes what the program made in the folder: the scripts its settings name there
// (by their file names only, so a setting cannot reach a file elsewhere), the browser layouts,
// the tables; and says "deleted" only when the folder went too.
TEST_F(ModelsListCommandsTest, DeleteTakesTheModelsScriptsAndLayoutsAndReportsAFolderThatStays) {
  struct tCase {
    const char* what;
    const char* userFile;  // a file of the user's in the folder, or null
    bool folderGone;
  };
  const tCase cases[] = {
      {"only the program's files", nullptr, true},
      {"a file of the user's beside them", "notes.txt", false},
  };
  write_file(dataFolder + "/outside.sql", "a script beside the model folders");
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    fs::remove_all(Folder("Mill"));  // what the case before left
    {
      tScriptedMessageBoxes quiet;
      tErdAgent* made = listAgent->CreateModel("Mill", 'P', "ORACLE", Folder("Mill").c_str(), true);
      ASSERT_NE(made, nullptr);
      tDataModel* settings = made->GetDataModel();
      settings->PutSetting("SQL_S_FILE", tString("C:\\scripts\\create.sql"));
      settings->PutSetting("SQL_M_FILE", tString((Folder("Mill") + "/modify.sql").c_str()));
      settings->PutSetting("SQL_R_FILE", tString("..\\outside.sql"));
      ASSERT_TRUE(made->SaveDiagrams(false));
      tRef<tErdAgent> held(made);
      made->Close();
      made->Cleanup();
    }
    for (const char* file : {"create.sql", "modify.sql", "outside.sql", "grid.brw", "grid.sbr", "form.inp",
                             "pick.lkp", "find.fbr", "run.log"})
      write_file(Folder("Mill") + "/" + file, "the program's");
    if (test.userFile != nullptr) write_file(Folder("Mill") + "/" + test.userFile, "the user's");

    shell.calls.clear();
    shell.choices = {"Mill"};
    tScriptedMessageBoxes asked({IDOK});
    listAgent->SelectAndDeleteModel();
    ASSERT_EQ(asked.Shown().size(), 2u);
    const std::string& told = asked.Shown()[1].text;
    EXPECT_EQ(listAgent->FindCatalogRecord("Mill"), -1);
    EXPECT_EQ(read_file(dataFolder + "/outside.sql"), "a script beside the model folders");
    EXPECT_EQ(fs::exists(Folder("Mill")), !test.folderGone);
    if (test.folderGone) {
      EXPECT_EQ(told, "Model Mill has been deleted");
    } else {
      EXPECT_EQ(told.find("has been deleted"), std::string::npos) << told;
      EXPECT_NE(told.find("could not be removed"), std::string::npos) << told;
      EXPECT_NE(told.find(Folder("Mill")), std::string::npos) << told;
      std::vector<std::string> left;
      for (const auto& entry : fs::directory_iterator(Folder("Mill")))
        left.push_back(entry.path().filename());
      EXPECT_EQ(left, std::vector<std::string>{test.userFile});
    }
  }
}

TEST_F(ModelsListCommandsTest, ArchivesThatCannotFollowTheSavedModelAreReported) {
  MakeSaved("Mill");
  fs::create_directories(Folder("Mill") + "/__dalvo_archive");
  write_file(Folder("Mill") + "/__dalvo_archive/Monday.dva", "an archive");
  fs::create_directories(Folder("Silo"));
  write_file(Folder("Silo") + "/__dalvo_archive", "a file where the archive folder would go");
  tErdAgent* open = nullptr;
  {
    tScriptedMessageBoxes opening;
    open = listAgent->OpenModel("Mill");
  }
  ASSERT_NE(open, nullptr);
  shell.saveAs = "Silo";
  shell.saveFolder = Folder("Silo");
  tScriptedMessageBoxes asked;
  EXPECT_TRUE(listAgent->SaveActiveModelAs(open)) << "the model itself was saved";
  ASSERT_EQ(asked.Shown().size(), 1u);
  const std::string& told = asked.Shown()[0].text;
  EXPECT_NE(told.find("The archives of Model Silo could not all be copied"), std::string::npos) << told;
  EXPECT_NE(told.find(Folder("Mill") + "/__dalvo_archive"), std::string::npos) << told;
  EXPECT_EQ(read_file(Folder("Mill") + "/__dalvo_archive/Monday.dva"), "an archive");
  EXPECT_TRUE(fs::exists(Folder("Silo") + "/DDGLB.DBF"));
}

}  // namespace

}  // namespace models_list_commands_test
