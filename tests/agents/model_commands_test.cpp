// The model commands of the agent: Copy Model As within one system (checked before anything is
// copied; the copy's source fields set, no password carried) and to another system (the
// sub-model list, the sub-model file and the diagram files; the objects themselves are in
// copy_model_across_test.cpp), the create/drop dialog behind the
// integrity gate with its script file kept, and Copy Data's switches.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model_agent.h"
#include "agents/model_command_dialogs.h"
#include "gui/text/message_box.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "platform/os/path.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/support/folder_bytes.h"
#include "tests/support/full_disk.h"
#include "tests/support/model_rows.h"
#include "tests/support/temp_folder.h"

namespace model_commands_test {

namespace {

namespace fs = std::filesystem;

// An agent whose integrity gate answers as told and records that it was asked.
class tGateAgent : public tModelAgent {
 public:
  bool AutoCheckIntegrity(bool checkViews) override {
    asked.push_back(checkViews ? "gate views" : "gate");
    return allow;
  }
  bool allow = true;
  std::vector<std::string> asked;
};

class ModelCommandsTest : public agent_test::tCatalogAgentTest {
 protected:
  void TearDown() override {
    model_command_dialogs() = tModelCommandDialogs();
    tCatalogAgentTest::TearDown();
  }
  void AnswerCopy(const std::string& name, const std::string& dbms, const std::string& location) {
    model_command_dialogs().copyModel = [=](tDataModel*, tCopyModelChoice& choice) {
      choice.name = name.c_str();
      choice.dbms = dbms.c_str();
      choice.location = location.c_str();
      return true;
    };
  }
  std::string Setting(tDataModel* of, const char* field) { return of->GetSetting(field).Str(); }
};

TEST_F(ModelCommandsTest, CopyWithinOneSystemIsRefusedBeforeAnythingIsCopied) {
  ASSERT_TRUE(modelAgent->SaveDiagrams(true));
  const std::string busy = dataFolder + "/Busy";
  fs::create_directories(busy);
  write_file(busy + "/notes.txt", "mine");
  ASSERT_TRUE(listAgent->AddToCatalog("Taken", (dataFolder + "/Taken").c_str()));
  const struct {
    const char* name;
    std::string location;
    std::string warning;
  } cases[] = {
      {"Copy", busy, "A New Model Directory should not contain any files. " + busy + " is not empty."},
      {"taken", dataFolder + "/Other", "Model taken already exists"},
      {"Bad.Name", dataFolder + "/Bad", "Model Name Is Not Valid"},
  };
  for (const auto& one : cases) {
    AnswerCopy(one.name, "ORACLE", one.location);
    tScriptedMessageBoxes answered({IDOK});
    modelAgent->CopyModelAs();
    ASSERT_EQ(answered.Shown().size(), 1u) << one.name;
    EXPECT_EQ(answered.Shown()[0].text, one.warning) << one.name;
    EXPECT_EQ(listAgent->FindAgent(one.name), nullptr) << one.name;
    EXPECT_FALSE(fs::exists(one.location + "/DDGLB.DBF")) << one.name;
  }
  EXPECT_EQ(read_file(busy + "/notes.txt"), "mine");
  EXPECT_EQ(listAgent->FindCatalogRecord("Copy"), -1);
}

TEST_F(ModelCommandsTest, CopyWithinOneSystemSetsTheSourceFieldsAndCarriesNoPassword) {
  model->PutSetting("CONNECT", tString("shop_dsn"));
  model->PutSetting("USERID", tString("scott"));
  model->PutSetting("PASSWORD", tString("Tiger7secret"));  // as an older model kept it
  const int32_t entity = AddRow(model_rows::kEnt, {{"IDENTIFIER", "1"}, {"NAME", "CUSTOMER"}});
  ASSERT_GT(entity, 0);
  main->WriteIniString(tString("sql_script_file"), tString("@MODEL@\\create.sql"));
  ASSERT_TRUE(modelAgent->SaveDiagrams(true));
  const std::string location = dataFolder + "/ShopCopy";
  AnswerCopy("ShopCopy", "ORACLE", location);
  modelAgent->CopyModelAs();
  auto* copy = dynamic_cast<tErdAgent*>(listAgent->FindAgent("ShopCopy"));
  ASSERT_NE(copy, nullptr) << testing::PrintToString(main->boxes);
  tDataModel* copied = copy->GetDataModel();
  EXPECT_EQ(Setting(copied, "P_MODEL"), "Shop");
  EXPECT_EQ(Setting(copied, "P_SOURCE"), "shop_dsn");
  EXPECT_EQ(Setting(copied, "P_USER"), "scott");
  EXPECT_EQ(Setting(copied, "P_PASSWORD"), "");
  EXPECT_EQ(Setting(copied, "PASSWORD"), "");
  EXPECT_EQ(Setting(copied, "SQL_S_FILE"), copied->ExpandPathMacros(tString("@MODEL@\\create.sql")).Str());
  EXPECT_NE(Setting(copied, "SQL_S_FILE").find(location), std::string::npos) << "the copy's own folder";
  EXPECT_EQ(model_rows::column_texts(copied->GetDataDict()->GetTable(model_rows::kEnt)->GetDescr(), "P_NAME"),
            std::vector<std::string>{"CUSTOMER"});
  EXPECT_TRUE(fs::exists(location + "/SUBMODEL.DSP"));
  EXPECT_TRUE(fs::exists(location + "/submodel.vws"));
  EXPECT_EQ(folder_bytes(location).find("Tiger7secret"), std::string::npos)
      << "the copy's folder holds the password";
}

TEST_F(ModelCommandsTest, CopyToAnotherSystemMakesTheModelForItWithTheDiagramFiles) {
  model->PutSetting("NUMBASED", tString("T"));
  ASSERT_TRUE(modelAgent->SaveDiagrams(true));
  write_file(std::string(resolve_path(modelAgent->GetWorkFolder().Str())) + "/DIAG7.erd", "display");
  write_file(std::string(resolve_path(modelAgent->GetWorkFolder().Str())) + "/DIAG7.DPL", "members");
  const std::string location = dataFolder + "/ShopFox";
  AnswerCopy("ShopFox", "FOXPRO", location);
  modelAgent->CopyModelAs();
  auto* made = dynamic_cast<tErdAgent*>(listAgent->FindAgent("ShopFox"));
  ASSERT_NE(made, nullptr);
  // The copy is saved whole before it opens, and a FOXPRO model opens as a VFP one whose entities
  // keep FOXPRO as their own system.
  EXPECT_EQ(Setting(made->GetDataModel(), "DBMS"), "VFP");
  EXPECT_EQ(Setting(made->GetDataModel(), "NUMBASED"), "T");
  EXPECT_TRUE(fs::exists(location + "/SUBMODEL.DSP"));
  EXPECT_TRUE(fs::exists(location + "/submodel.vws"));
  const std::string work = resolve_path(made->GetWorkFolder().Str());
  EXPECT_EQ(read_file(work + "/DIAG7.erd"), "display");
  EXPECT_EQ(read_file(work + "/DIAG7.DPL"), "members");
  EXPECT_EQ(
      model_rows::row_count(made->GetDataModel()->GetDataDict()->GetTable(model_rows::kEnt)->GetDescr()), 0)
      << "the source has no entity to carry across";
}

TEST_F(ModelCommandsTest, ACopyWithinOneSystemThatFillsTheDiskIsNamedAndRemoved) {
  ASSERT_TRUE(modelAgent->SaveDiagrams(true));
  uint64_t modelBytes = 0;
  for (const auto& entry : fs::directory_iterator(model->GetFolder().Str()))
    if (entry.is_regular_file()) modelBytes += entry.file_size();
  // a disk with room for about half of the model's tables
  tFullDisk disk(dataFolder + "/small", std::max<uint64_t>(modelBytes / 2, 16384));
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const std::string location = disk.Folder() + "/ShopCopy";
  AnswerCopy("ShopCopy", "ORACLE", location);
  tScriptedMessageBoxes answered({IDOK});
  modelAgent->CopyModelAs();
  EXPECT_EQ(listAgent->FindAgent("ShopCopy"), nullptr) << "an incomplete copy is not opened";
  EXPECT_EQ(listAgent->FindCatalogRecord("ShopCopy"), -1) << "nor catalogued";
  EXPECT_FALSE(fs::exists(location)) << "nor kept";
  ASSERT_EQ(answered.Shown().size(), 1u);
  const std::string& text = answered.Shown()[0].text;
  const std::string head =
      "The copy ShopCopy is not complete: these tables and files could not be copied into " + location +
      ":\n";
  EXPECT_EQ(text.substr(0, head.size()), head) << text;
  EXPECT_NE(text.find(".DBF\n", head.size()), std::string::npos) << "the tables are named: " << text;
  EXPECT_NE(text.find("The incomplete copy was removed."), std::string::npos) << text;
  // the source model is whole and open
  EXPECT_NE(model->GetDataDict()->GetTable(model_rows::kEnt)->GetDescr(), nullptr);
}

TEST_F(ModelCommandsTest, ACopyToAnotherSystemTellsNothingIsSavedWholeAndLeavesNothingAside) {
  ASSERT_TRUE(modelAgent->SaveDiagrams(true));
  const std::string location = dataFolder + "/ShopFox";
  AnswerCopy("ShopFox", "FOXPRO", location);
  {
    tScriptedMessageBoxes answered({IDOK});
    modelAgent->CopyModelAs();
    auto* made = dynamic_cast<tErdAgent*>(listAgent->FindAgent("ShopFox"));
    ASSERT_NE(made, nullptr) << testing::PrintToString(main->boxes);
    EXPECT_EQ(answered.Shown().size(), 0u) << "the objects are copied, nothing is to be told";
    tRef<tErdAgent> held(made);
    made->Close();
    made->Cleanup();
  }
  EXPECT_GT(listAgent->FindCatalogRecord("ShopFox"), 0) << "a whole copy stays in the catalog";
  EXPECT_FALSE(fs::exists(location + "~COPY")) << "the folder it was built in is gone";
  // A second copy under the name is refused, and the first stays as it is.
  const std::string before = folder_bytes(location);
  tScriptedMessageBoxes answered({IDOK});
  modelAgent->CopyModelAs();
  ASSERT_EQ(answered.Shown().size(), 1u);
  EXPECT_NE(answered.Shown()[0].text.find("ShopFox"), std::string::npos) << answered.Shown()[0].text;
  EXPECT_EQ(folder_bytes(location), before);
}

TEST_F(ModelCommandsTest, CreateDropRunsItsDialogOnlyPastTheGateAndKeepsTheScriptName) {
  for (bool allow : {false, true}) {
    tRef<tGateAgent> gated(new tGateAgent);
    gated->allow = allow;
    const std::string name = allow ? "Open" : "Closed";
    ASSERT_TRUE(gated->CreateModel(name.c_str(), ModelFolder(name).c_str(), false, "ORACLE"));
    gated->GetModel()->PutSetting("SQL_S_FILE", tString("OLD.SQL"));
    int32_t runs = 0;
    model_command_dialogs().createDropObjects = [&](tDataModel*) {
      ++runs;
      return tString("NEW.SQL");
    };
    gated->CreateDropObjects();
    EXPECT_EQ(gated->asked, std::vector<std::string>{"gate views"});
    EXPECT_EQ(runs, allow ? 1 : 0);
    EXPECT_EQ(Setting(gated->GetModel(), "SQL_S_FILE"), allow ? "NEW.SQL" : "OLD.SQL");
    gated->GetModel()->Close();
  }
}

TEST_F(ModelCommandsTest, CopyDataSetsTheSwitchesForTheCopyAndRestoresThem) {
  std::vector<std::string> seen;
  model_command_dialogs().copyData = [](tDataModel*, tCopyDataChoice& choice) {
    choice.from = "source_a";
    choice.to = "target_b";
    choice.pk = false;
    choice.ak = true;
    choice.fk = true;
    choice.check = false;
    return true;
  };
  model_command_dialogs().copyTableData = [&](tDataModel* copying, const tStr& from, const tStr& to,
                                              bool fk) {
    seen.push_back(std::string(from.Str()) + ">" + to.Str() + (fk ? " fk" : "") +
                   (copying->CreatePk ? " pk" : "") + (copying->CreateAk ? " ak" : "") +
                   (copying->CreateIndexes ? " indexes" : "") + (copying->CreateChecks ? " checks" : ""));
  };
  modelAgent->CopyData();
  EXPECT_EQ(seen, std::vector<std::string>{"source_a>target_b fk ak"});
  EXPECT_TRUE(model->CreatePk && model->CreateAk && model->CreateIndexes && model->CreateChecks);
}

}  // namespace

}  // namespace model_commands_test
