// The new-model command: the "New Model" answers give an empty model with its settings, a model
// reverse engineered by the path its DBMS takes (ODBC, Visual FoxPro container or free tables,
// Jet, none), or a model unpacked from an archive, which is refused whole when it is not one.

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/new_model_dialogs.h"
#include "agents/model_agent.h"
#include "foundation/archive.h"
#include "gui/text/message_box.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// An madeAgent whose reverse-engineering steps are recorded instead of run.
class tReverseRecordingAgent : public tModelAgent {
 public:
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  void ReverseEngineer(tErd* diagram, int32_t sourceKind, const tStr& caption, bool attach) override {
    Calls().push_back("ReverseEngineer " + Name(diagram) + " " + std::to_string(sourceKind) + " " +
                      caption.Str() + (attach ? " attach" : ""));
  }
  void BuildDbc(tErd* diagram, const tStr& file) override {
    Calls().push_back("BuildDbc " + Name(diagram) + " " + file.Str());
  }
  void BuildFreeTables(tErd* diagram, const tStr& folder, bool ask) override {
    Calls().push_back("BuildFreeTables " + Name(diagram) + " " + folder.Str() + (ask ? " ask" : ""));
  }
  void ImportJet(tErd* diagram, const tStr& file) override {
    Calls().push_back("ImportJet " + Name(diagram) + " " + file.Str());
  }

 private:
  static std::string Name(tErd* diagram) { return diagram != nullptr ? diagram->GetName().Str() : "(none)"; }
};

class NewModelTest : public agent_test::tCatalogAgentTest {
 protected:
  void SetUp() override {
    tCatalogAgentTest::SetUp();
    if (HasFatalFailure()) return;
    CloseAgentModel();
    set_model_agent_maker([] { return new tReverseRecordingAgent; });
    tReverseRecordingAgent::Calls().clear();
  }
  void TearDown() override {
    new_model_dialogs() = tNewModelDialogs();
    tCatalogAgentTest::TearDown();
  }
  std::string Folder(const std::string& name) { return dataFolder + "/" + name; }
  // "New Model" answered with the choice and the end code.
  void Answer(const tNewModelChoice& choice, int32_t endCode = 'P') {
    new_model_dialogs().newModel = [choice, endCode](tNewModelChoice& shown) {
      shown = choice;
      return endCode;
    };
  }
  tNewModelChoice Choice(const std::string& name, const std::string& dbms, int32_t source) {
    tNewModelChoice choice;
    choice.name = name.c_str();
    choice.dbms = dbms.c_str();
    choice.folder = Folder(name).c_str();
    choice.source = source;
    return choice;
  }
  // An archive with the members (name, bytes), written with the archive library itself, so
  // that it may hold names our packer refuses.
  std::string Archive(const std::string& file,
                      const std::vector<std::pair<std::string, std::string>>& members) {
    const std::string path = temp / file;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, bytes] : members) {
      zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
      EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    EXPECT_EQ(zip_close(archive), 0);
    return path;
  }
  std::vector<std::string>& Calls() { return tReverseRecordingAgent::Calls(); }
};

TEST_F(NewModelTest, EachDbmsTakesItsReverseEngineeringPath) {
  const struct {
    const char* dbms;
    int32_t source;
    tReverseVfpChoice vfp;
    std::string call;  // "" none
  } cases[] = {
      {"ORACLE",
       tNewModelChoice::kReverseEngineer,
       {},
       "ReverseEngineer --Main-- 1 Connect to an ODBC Source"},
      {"FOXPRO", tNewModelChoice::kReverseEngineer, {}, ""},  // an xBase system: no step, still made
      {"VFP",
       tNewModelChoice::kReverseEngineer,
       {tString("/srv/data/sales.dbc"), true},
       "BuildDbc --Main-- /srv/data/sales.dbc"},
      {"VFP",
       tNewModelChoice::kReverseEngineer,
       {tString("/srv/free/"), false},
       "BuildFreeTables --Main-- /srv/free/"},
      {"JET", tNewModelChoice::kReverseEngineer, {}, "ImportJet --Main-- /srv/jet/stock.mdb"},
      {"ORACLE", tNewModelChoice::kNewModel, {}, ""},
  };
  int32_t number = 0;
  for (const auto& one : cases) {
    const std::string name = "Made" + std::to_string(++number);
    Calls().clear();
    Answer(Choice(name, one.dbms, one.source));
    new_model_dialogs().reverseVfp = [&](tReverseVfpChoice& chosen) {
      chosen = one.vfp;
      return true;
    };
    std::vector<std::string> chooserTitles;
    new_model_dialogs().chooseFile = [&](const tStr& title, const tStr& filter, tString& file) {
      chooserTitles.push_back(std::string(title.Str()) + " " + filter.Str());
      file = "/srv/jet/stock.mdb";
      return true;
    };
    tErdAgent* madeAgent = listAgent->NewModel();
    ASSERT_NE(madeAgent, nullptr) << one.dbms;
    EXPECT_NE(madeAgent->FindDiagram("--Main--"), nullptr) << one.dbms;
    EXPECT_EQ(Calls(), one.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{one.call})
        << one.dbms;
    tDataModel* made = madeAgent->GetDataModel();
    if (std::string(one.dbms) == "JET") {
      EXPECT_EQ(chooserTitles, std::vector<std::string>{"Select Jet DataBase Mdb Files|*.mdb|"});
      EXPECT_EQ(std::string(made->GetSetting("DB_FILE").Str()), "/srv/jet/stock.mdb");
    }
    if (one.vfp.container) {
      tTableDescr* containers = made->GetDbcsDescr();
      ASSERT_NE(containers, nullptr);
      if (containers->First() > 0) {
        tRef<tDescriptor> row(containers->GetItem(containers->First()));
        tString text;
        row->GetField(text, containers->FieldNumber("NAME"));
        EXPECT_EQ(std::string(tString(text.Trim()).Str()), "sales");
        row->GetField(text, containers->FieldNumber("LOCATION"));
        EXPECT_EQ(std::string(tString(text.Trim()).Str()), "/srv/data/");
      }
    }
    tRef<tErdAgent> held(madeAgent);
    madeAgent->Close();
    madeAgent->Cleanup();
  }
}

TEST_F(NewModelTest, TheSettingsFollowTheAnswersAndTheDbms) {
  const struct {
    const char* dbms;
    int32_t source;
    bool autoPi, autoFi;
    int32_t integrity;
    char migration;
    const char *primIndex, *frgnIndex, *frgnCode, *trigCode, *migrationText;
  } cases[] = {
      // FOXPRO's definition has no PI: the answer is written.
      {"FOXPRO", tNewModelChoice::kNewModel, false, false, 1, 'A', "F", "F", "F", "T", "A"},
      {"FOXPRO", tNewModelChoice::kNewModel, true, true, 0, 'M', "T", "T", "T", "F", "M"},
      // Visual FoxPro reverse engineering: foreign indexes whatever the answer.
      {"VFP", tNewModelChoice::kReverseEngineer, true, false, 2, 'M', "T", "T", "F", "F", "M"},
  };
  int32_t number = 0;
  for (const auto& one : cases) {
    tNewModelChoice choice = Choice("Set" + std::to_string(++number), one.dbms, one.source);
    choice.autoCreatePi = one.autoPi;
    choice.autoCreateFi = one.autoFi;
    choice.integrity = one.integrity;
    choice.migration = one.migration;
    Answer(choice);
    tErdAgent* madeAgent = listAgent->NewModel();
    ASSERT_NE(madeAgent, nullptr);
    tDataModel* made = madeAgent->GetDataModel();
    EXPECT_EQ(std::string(made->GetSetting("PRIM_INDEX").Str()), one.primIndex) << one.dbms;
    EXPECT_EQ(std::string(made->GetSetting("FRGN_INDEX").Str()), one.frgnIndex) << one.dbms;
    EXPECT_EQ(std::string(made->GetSetting("FRGN_CODE").Str()), one.frgnCode) << one.dbms;
    EXPECT_EQ(std::string(made->GetSetting("TRIG_CODE").Str()), one.trigCode) << one.dbms;
    EXPECT_EQ(std::string(made->GetSetting("MIGRATION").Str()), one.migrationText) << one.dbms;
    tRef<tErdAgent> held(madeAgent);
    madeAgent->Close();
    madeAgent->Cleanup();
  }
}

TEST_F(NewModelTest, ADbmsWithPiKeepsThePrimaryIndexOfItsCreation) {
  tErdAgent* reference = listAgent->CreateModel("Plain", 'P', "ORACLE", Folder("Plain").c_str(), false);
  ASSERT_NE(reference, nullptr);
  const std::string created = reference->GetDataModel()->GetSetting("PRIM_INDEX").Str();
  for (bool autoPi : {false, true}) {
    tNewModelChoice choice = Choice(autoPi ? "PiOn" : "PiOff", "ORACLE", tNewModelChoice::kNewModel);
    choice.autoCreatePi = autoPi;
    Answer(choice);
    tErdAgent* madeAgent = listAgent->NewModel();
    ASSERT_NE(madeAgent, nullptr);
    EXPECT_EQ(std::string(madeAgent->GetDataModel()->GetSetting("PRIM_INDEX").Str()), created) << autoPi;
  }
}

TEST_F(NewModelTest, CancelOrAnyOtherEndCodeMakesNothing) {
  for (int32_t endCode : {int32_t{0}, int32_t{2}, int32_t{'X'}}) {
    Answer(Choice("Never", "ORACLE", tNewModelChoice::kNewModel), endCode);
    EXPECT_EQ(listAgent->NewModel(), nullptr);
    EXPECT_EQ(listAgent->FindCatalogRecord("Never"), -1);
    EXPECT_FALSE(fs::exists(Folder("Never")));
  }
}

TEST_F(NewModelTest, AnArchiveIsUnpackedAndOpenedAsACataloguedModel) {
  // A saved model packed into an archive, its settings as they were saved.
  tErdAgent* source = listAgent->CreateModel("Packed", 'P', "FOXPRO", Folder("Packed").c_str(), false);
  ASSERT_NE(source, nullptr);
  source->GetDataModel()->PutSetting("MIGRATION", tString("A"));
  ASSERT_TRUE(source->SaveDiagrams(true));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder("Packed")))
    if (entry.is_regular_file() && entry.path().filename() != "semaphor" &&
        entry.path().filename() != "MODEL.OPN")
      names.push_back(entry.path().filename().string());
  const std::string archive = temp / "packed.dva";
  ASSERT_EQ(tZipper(archive.c_str()).Pack(Folder("Packed").c_str(), names), tZipper::kOk);
  tRef<tErdAgent> held(source);
  source->Close();
  source->Cleanup();

  tNewModelChoice choice = Choice("Unpacked", "ORACLE", tNewModelChoice::kImport);
  choice.migration = 'M';
  Answer(choice);
  std::vector<std::string> titles;
  new_model_dialogs().chooseFile = [&](const tStr& title, const tStr& filter, tString& file) {
    titles.push_back(std::string(title.Str()) + " " + filter.Str());
    file = archive.c_str();
    return true;
  };
  EXPECT_EQ(listAgent->NewModel(), nullptr) << "the archive's model opens through the catalog";
  EXPECT_EQ(titles, std::vector<std::string>{"Browse Dalvo Archive Files|*.dva|"});
  auto* opened = dynamic_cast<tErdAgent*>(listAgent->FindAgent("Unpacked"));
  ASSERT_NE(opened, nullptr);
  EXPECT_FALSE(opened->GetDataModel()->IsNew()) << "kept at close";
  EXPECT_EQ(std::string(opened->GetDataModel()->GetSetting("MIGRATION").Str()), "A")
      << "the stored settings stay";
  EXPECT_TRUE(fs::exists(Folder("Unpacked") + "/DDGLB.DBF"));
  for (const auto& entry : fs::directory_iterator(dataFolder))
    EXPECT_EQ(entry.path().filename().string().find(".unpack-"), std::string::npos) << entry.path();
}

TEST_F(NewModelTest, ARefusedArchiveWritesNothing) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> members;
  } cases[] = {
      {"no settings table", {{"DDENT.DBF", "x"}, {"notes.txt", "y"}}},
      {"a member outside the folder", {{"ddglb.dbf", "x"}, {"../escaped.txt", "y"}}},
      {"a member with a folder", {{"DDGLB.DBF", "x"}, {"sub/inner.txt", "y"}}},
  };
  int32_t number = 0;
  for (const auto& one : cases) {
    const std::string archive = Archive("bad" + std::to_string(++number) + ".dva", one.members);
    Answer(Choice("Refused", "ORACLE", tNewModelChoice::kImport));
    new_model_dialogs().chooseFile = [&](const tStr&, const tStr&, tString& file) {
      file = archive.c_str();
      return true;
    };
    tScriptedMessageBoxes answered({IDOK});
    EXPECT_EQ(listAgent->NewModel(), nullptr) << one.what;
    ASSERT_EQ(answered.Shown().size(), 1u) << one.what;
    EXPECT_EQ(answered.Shown()[0].text, "File " + archive + " does not seem to be a valid archive file")
        << one.what;
    EXPECT_EQ(listAgent->FindCatalogRecord("Refused"), -1) << one.what;
    EXPECT_FALSE(fs::exists(Folder("Refused"))) << one.what;
    EXPECT_FALSE(fs::exists(dataFolder + "/escaped.txt")) << one.what;
    for (const auto& entry : fs::directory_iterator(dataFolder))
      EXPECT_EQ(entry.path().filename().string().find(".unpack-"), std::string::npos) << one.what;
  }
}

}  // namespace
