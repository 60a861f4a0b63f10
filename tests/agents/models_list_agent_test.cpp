// The models list with its locks and markers: a new model never saved goes with its folder, a
// saved one reopens under its lock and leaves its marker only while open, a second opener gets a
// clone that leaves lock and marker alone, a marker left behind asks for a check, save-as
// refuses a catalogued name or a folder in use, and deleting a catalog row whose folder is not a
// model's empties nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "agents/model/data_model_list_agent.h"
#include "agents/model_agent.h"
#include "diagram/document/erd_window_maker.h"
#include "gui/text/message_box.h"
#include "model/data_model_list.h"
#include "platform/os/file_lock.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace models_list_agent_test {

namespace {

namespace fs = std::filesystem;

class ModelsListAgentTest : public agent_test::tCatalogAgentTest {
 protected:
  void SetUp() override {
    tCatalogAgentTest::SetUp();
    if (HasFatalFailure()) return;
    CloseAgentModel();  // the list's own models only
  }
  std::string Folder(const std::string& name) { return dataFolder + "/" + name; }
  bool Marker(const std::string& name) { return fs::exists(Folder(name) + "/MODEL.OPN"); }
  // A model made, saved and closed through the list.
  void MakeSaved(const std::string& name) {
    tErdAgent* made = listAgent->CreateModel(name.c_str(), 'P', "ORACLE", Folder(name).c_str(), true);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->SaveDiagrams(false));
    tRef<tErdAgent> held(made);
    made->Close();
    made->Cleanup();
  }
};

TEST_F(ModelsListAgentTest, ANewModelNeverSavedGoesWithItsFolder) {
  tErdAgent* made = listAgent->CreateModel("Mill", 'P', "ORACLE", Folder("Mill").c_str(), true);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(Marker("Mill"));
  EXPECT_EQ(listAgent->FindAgent("mill"), made);
  tRef<tErdAgent> held(made);
  made->Close();
  EXPECT_EQ(listAgent->Agents().Count(), 0);
  EXPECT_EQ(listAgent->FindCatalogRecord("Mill"), -1);
  EXPECT_FALSE(fs::exists(Folder("Mill")));
  made->Cleanup();
}

TEST_F(ModelsListAgentTest, ASecondOpenerGetsAClone) {
  MakeSaved("Mill");
  EXPECT_FALSE(Marker("Mill")) << "a closed model leaves no marker";
  EXPECT_TRUE(fs::exists(Folder("Mill") + "/DDGLB.DBF"));
  // Another copy of the program holds the model.
  tRef<tDataModelList> other(new tDataModelList(dataFolder.c_str()));
  ASSERT_TRUE(other->OpenCatalog());
  ASSERT_TRUE(other->Lock("Mill"));
  write_file(Folder("Mill") + "/MODEL.OPN", "");
  {
    tScriptedMessageBoxes asked({IDNO});
    EXPECT_EQ(listAgent->OpenModel("Mill"), nullptr);
    ASSERT_EQ(asked.Shown().size(), 1u);
    EXPECT_NE(asked.Shown()[0].text.find("currently open by another user"), std::string::npos);
  }
  tScriptedMessageBoxes asked({IDYES});
  tErdAgent* clone = listAgent->OpenModel("Mill");
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsClone());
  EXPECT_EQ(asked.Shown().size(), 1u) << "a clone does not ask about the marker";
  tRef<tErdAgent> held(clone);
  EXPECT_FALSE(clone->SaveDiagrams(false)) << "a clone writes nothing";
  clone->Close();
  clone->Cleanup();
  EXPECT_TRUE(Marker("Mill")) << "the holder's marker stays";
  EXPECT_TRUE(fs::exists(Folder("Mill") + "/DDGLB.DBF"));
  other->Unlock("Mill");
}

TEST_F(ModelsListAgentTest, AMarkerLeftBehindAsksForACheck) {
  MakeSaved("Mill");
  write_file(Folder("Mill") + "/MODEL.OPN", "");  // a copy that was killed while it had the model
  tScriptedMessageBoxes asked({IDNO});
  tErdAgent* opened = listAgent->OpenModel("Mill");
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(asked.Shown().size(), 1u);
  EXPECT_NE(asked.Shown()[0].text.find("was not properly closed"), std::string::npos);
  EXPECT_FALSE(opened->IsClone());
  EXPECT_TRUE(Marker("Mill"));
  tRef<tErdAgent> held(opened);
  opened->Close();
  opened->Cleanup();
  EXPECT_FALSE(Marker("Mill"));
}

TEST_F(ModelsListAgentTest, SaveAsRefusesANameOrFolderInUseAndWritesNothing) {
  MakeSaved("Mill");
  MakeSaved("Barn");
  tScriptedMessageBoxes asked({IDYES});
  tErdAgent* opened = listAgent->OpenModel("Mill");
  ASSERT_NE(opened, nullptr);
  struct Case {
    const char* what;
    const char* name;
    std::string folder;
  };
  for (const Case& test : {Case{"a catalogued name", "Barn", Folder("Elsewhere")},
                           Case{"another model's folder", "Silo", Folder("Barn")}}) {
    SCOPED_TRACE(test.what);
    EXPECT_FALSE(listAgent->SaveModelAs(opened, test.name, test.folder.c_str()));
    EXPECT_FALSE(fs::exists(Folder("Elsewhere")));
    EXPECT_EQ(listAgent->FindCatalogRecord("Silo"), -1);
    EXPECT_EQ(std::string(opened->GetModelName().Str()), "Mill");
  }
  // A free name and folder: the model moves there, writable, with its lock and marker.
  ASSERT_TRUE(listAgent->SaveModelAs(opened, "Silo", Folder("Silo").c_str()));
  EXPECT_TRUE(fs::exists(Folder("Silo") + "/DDGLB.DBF"));
  EXPECT_TRUE(Marker("Silo"));
  EXPECT_FALSE(Marker("Mill"));
  EXPECT_TRUE(fs::exists(Folder("Mill") + "/DDGLB.DBF")) << "the saved old model stays";
}

TEST_F(ModelsListAgentTest, DeletingARowOnAFolderThatIsNoModelEmptiesNothing) {
  fs::create_directories(Folder("Papers"));
  write_file(Folder("Papers") + "/letter.erd", "mine");
  write_file(Folder("Papers") + "/DDENT.DBF", "not a model without its settings table");
  ASSERT_TRUE(listAgent->AddToCatalog("Papers", Folder("Papers").c_str()));
  listAgent->DeleteModel("Papers");
  EXPECT_EQ(listAgent->FindCatalogRecord("Papers"), -1);
  EXPECT_EQ(read_file(Folder("Papers") + "/letter.erd"), "mine");
  EXPECT_TRUE(fs::exists(Folder("Papers") + "/DDENT.DBF"));
  // A model's own folder is emptied of the program's files.
  MakeSaved("Mill");
  write_file(Folder("Mill") + "/notes.txt", "kept");
  listAgent->DeleteModel("Mill");
  EXPECT_FALSE(fs::exists(Folder("Mill") + "/DDGLB.DBF"));
  EXPECT_EQ(read_file(Folder("Mill") + "/notes.txt"), "kept");
}

// A folder whose lock file another user holds is not free for a model saved under another name,
// also when the asking user may only read that lock file.
TEST_F(ModelsListAgentTest, AFolderWhoseLockAnotherUserHoldsIsNotFree) {
  using other_user::tWho;
  if (!other_user::can_switch_users()) GTEST_SKIP() << "needs root to ask as another user";
  for (const std::string& folder : {temp.Path(), dataFolder})
    ASSERT_TRUE(other_user::open_folder_to_all(folder));
  fs::create_directories(Folder("Barn"));
  ASSERT_TRUE(other_user::open_folder_to_all(Folder("Barn")));
  const std::string lockFile = Folder("Barn") + "/semaphor";
  write_file(lockFile, "");  // the holder's, writable by the holder only (mode 0644)
  tFileLock childLock;
  other_user::tHolder holder(tWho::kSelf,
                             [&] { return childLock.Lock(lockFile) == tFileLock::tResult::kLocked; });
  ASSERT_TRUE(holder.Took());
  const auto free = [&] { return listAgent->IsFolderFree(Folder("Barn").c_str()) ? 1 : 0; };
  EXPECT_EQ(other_user::run_as(tWho::kUnprivileged, free), 0) << "the held folder was taken as free";
  holder.Release();
  EXPECT_EQ(other_user::run_as(tWho::kUnprivileged, free), 1);
}

}  // namespace

}  // namespace models_list_agent_test
