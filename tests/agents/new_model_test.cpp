// The new-model command: the "New Model" answers give an empty model with its settings, a model
// reverse engineered by the path its DBMS takes (ODBC, Visual FoxPro container or free tables,
// Jet, none), or a model unpacked from an archive, which is refused whole when it is not one.

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/model_files.h"
#include "agents/model/new_model_dialogs.h"
#include "agents/model_agent.h"
#include "foundation/archive.h"
#include "gui/text/message_box.h"
#include "gui/text/progress.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace new_model_test {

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
    // The source kind is a catalog text by its id, as the run reads it.
    Calls().push_back("ReverseEngineer " + Name(diagram) + " " +
                      tResStr(tResID(static_cast<uint32_t>(sourceKind))).Str() + " " + caption.Str() +
                      (attach ? " attach" : ""));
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
  // New Model answered with an import of the archive into the folder.
  void AnswerImport(const std::string& name, const std::string& folder, const std::string& archive) {
    tNewModelChoice choice = Choice(name, "ORACLE", tNewModelChoice::kImport);
    choice.folder = folder.c_str();
    Answer(choice);
    new_model_dialogs().chooseFile = [archive](const tStr&, const tStr&, tString& file) {
      file = archive.c_str();
      return true;
    };
  }
  // A saved model packed with every file of its folder while it is open (its lock and open
  // marker too) and a temporary file of the program's.
  std::string PackedOpenModel(const std::string& file) {
    tErdAgent* source = listAgent->CreateModel("Source", 'P', "FOXPRO", Folder("Source").c_str(), false);
    EXPECT_NE(source, nullptr);
    if (source == nullptr) return {};
    EXPECT_TRUE(source->SaveDiagrams(true));
    std::ofstream(Folder("Source") + "/.dalvo-a1B2c3") << "half written";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder("Source")))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    const std::string archive = temp / file;
    EXPECT_EQ(tZipper(archive.c_str()).Pack(Folder("Source").c_str(), names), tZipper::kOk);
    tRef<tErdAgent> held(source);
    source->Close();
    source->Cleanup();
    return archive;
  }
  // What is left in a folder, the staging folders of an unpack among it.
  static std::vector<std::string> LeftIn(const std::string& folder) {
    std::vector<std::string> left;
    if (fs::exists(folder))
      for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
    return left;
  }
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
       "ReverseEngineer --Main-- SQL Connect to an ODBC Source"},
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

// The files of a folder by name with their bytes, but for the session's lock and open marker.
std::map<std::string, std::string> model_files_of(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (!entry.is_regular_file() || name == "semaphor" || name == "MODEL.OPN") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[name] = bytes.str();
  }
  return files;
}

TEST_F(NewModelTest, AModelUnpackedFromItsArchiveIsTheModelAsItWasByteForByte) {
  tErdAgent* source = listAgent->CreateModel("Packed", 'P', "FOXPRO", Folder("Packed").c_str(), true);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->NewDiagram(tString("Sales")), nullptr) << "a second diagram, with its member file";
  ASSERT_TRUE(source->SaveDiagrams(true));
  tRef<tErdAgent> held(source);
  source->Close();
  source->Cleanup();
  const std::map<std::string, std::string> before = model_files_of(Folder("Packed"));
  std::vector<std::string> kinds;
  for (const auto& [name, bytes] : before) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const std::string extension = fs::path(lower).extension();
    if (extension == ".dpl" || extension == ".erd" || lower == "submodel.dsp" || lower == "submodel.vws")
      kinds.push_back(lower.substr(0, 4) == "diag" ? "diag" + extension : lower);
  }
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  ASSERT_EQ(kinds, (std::vector<std::string>{"diag.dpl", "diag.erd", "submodel.dsp", "submodel.vws"}))
      << "the saved model holds its diagram files";
  const std::string archive = temp / "snapshot.dva";
  ASSERT_EQ(tZipper(archive.c_str())
                .Pack(Folder("Packed").c_str(), model_archive_members(Folder("Packed").c_str())),
            tZipper::kOk);

  const std::string unpacked = temp / "unpacked";
  ASSERT_EQ(tZipper(archive.c_str()).Extract(unpacked.c_str(), 1, 0, 0, tString(), 0), tZipper::kOk);
  EXPECT_EQ(model_files_of(unpacked), before) << "the archive holds every file of the model, byte for byte";

  // made a model through New Model; its open then writes its settings, the diagram files stay
  Answer(Choice("Restored", "ORACLE", tNewModelChoice::kImport));
  new_model_dialogs().chooseFile = [&](const tStr&, const tStr&, tString& file) {
    file = archive.c_str();
    return true;
  };
  tScriptedMessageBoxes answered({IDNO});
  listAgent->NewModel();
  EXPECT_TRUE(answered.Shown().empty()) << answered.Shown()[0].text;
  ASSERT_NE(listAgent->FindAgent("Restored"), nullptr);
  const std::map<std::string, std::string> after = model_files_of(Folder("Restored"));
  std::vector<std::string> names, expected;
  for (const auto& [name, bytes] : after) names.push_back(name);
  for (const auto& [name, bytes] : before) {
    expected.push_back(name);
    const bool table = fs::path(name).extension() == ".DBF" || fs::path(name).extension() == ".CDX";
    if (!table && after.count(name) != 0) {
      EXPECT_EQ(after.at(name), bytes) << name;
    }
  }
  EXPECT_EQ(names, expected);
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

namespace {

TEST_F(NewModelTest, AnArchiveTakesNoLockMarkerOrTemporaryFileMakesItsFolderAndShowsItsWork) {
  const std::string archive = PackedOpenModel("open.dva");
  ASSERT_TRUE(tZipper(archive.c_str()).Contains(tString("MODEL.OPN")));
  // a folder whose upper levels do not exist yet: they are made
  const std::string restored = Folder("Nested/Levels/Restored");
  AnswerImport("Restored", restored, archive);
  agent_test::tRecordingProgress progress;
  std::vector<std::string> cursor;
  new_model_dialogs().waitCursor = [&](bool on) { cursor.emplace_back(on ? "begin" : "end"); };
  tScriptedMessageBoxes answered({IDNO});
  listAgent->NewModel();
  EXPECT_TRUE(answered.Shown().empty())
      << "no question whether it was closed properly: " << answered.Shown()[0].text;
  ASSERT_NE(listAgent->FindAgent("Restored"), nullptr);
  EXPECT_TRUE(fs::exists(restored + "/DDGLB.DBF"));
  EXPECT_FALSE(fs::exists(restored + "/.dalvo-a1B2c3"));
  EXPECT_EQ(cursor, (std::vector<std::string>{"begin", "end"}));
  // the unpack's own progress comes first; the open of the model may show its own after it
  ASSERT_GE(progress.log.size(), 3u);
  EXPECT_EQ(progress.log.front(), "start Unpacking " + archive);
  const auto end = std::find(progress.log.begin(), progress.log.end(), "end");
  ASSERT_NE(end, progress.log.end());
  EXPECT_EQ(*(end - 1), "step Unpacking " + archive + " 100") << testing::PrintToString(progress.log);
}

// A progress window whose Cancel is pressed at the first step.
class tCancellingProgress : public tProgress {
 public:
  tCancellingProgress() { previous_ = set_progress(this); }
  ~tCancellingProgress() override { set_progress(previous_); }
  void Start(const tStr&) override {}
  bool Step(const tStr&, int32_t) override { return false; }
  void End() override {}

 private:
  tProgress* previous_ = nullptr;
};

TEST_F(NewModelTest, AnArchiveThatCannotBeTakenLeavesNoModelAndSaysWhy) {
  const std::string packed = PackedOpenModel("model.dva");
  uint64_t packedBytes = 0;
  for (const auto& entry : fs::directory_iterator(Folder("Source")))
    if (entry.is_regular_file()) packedBytes += entry.file_size();
  tFullDisk disk(dataFolder + "/small", std::max<uint64_t>(packedBytes / 4, 16384));
  std::vector<std::pair<std::string, std::string>> many;
  for (int index = 0; index < 5000; ++index) many.emplace_back("F" + std::to_string(index) + ".DBF", "x");
  many.emplace_back("DDGLB.DBF", "x");
  const std::string crowded = Archive("crowded.dva", many);
  const std::string damaged = Archive("damaged.dva", {{"DDGLB.DBF", "not a table"}});
  const struct {
    const char* what;
    std::string archive;
    std::string folder;
    std::string message;  // the first box; empty: none
  } cases[] = {
      {"a full disk", packed, disk.Folder() + "/Taken",
       "The archive " + packed + " cannot be unpacked into " + disk.Folder() + "/Taken: the disk is full."},
      {"more files than a model holds", crowded, Folder("Taken"),
       "The archive " + crowded + " is refused: it holds more files than a model holds."},
      {"a settings table the open cannot read", damaged, Folder("Taken"), "Cannot open Dictionary File:"},
      {"Cancel", packed, Folder("Taken"), ""},
  };
  for (const auto& one : cases) {
    if (one.folder.rfind(disk.Folder(), 0) == 0 && !disk.Mounted()) {
      std::printf("skipped \"%s\": %s\n", one.what, disk.Why().c_str());
      continue;
    }
    std::unique_ptr<tCancellingProgress> cancel;
    if (one.message.empty()) cancel = std::make_unique<tCancellingProgress>();
    AnswerImport("Taken", one.folder, one.archive);
    tScriptedMessageBoxes answered({IDOK, IDOK, IDOK});
    EXPECT_EQ(listAgent->NewModel(), nullptr) << one.what;
    if (one.message.empty()) {
      EXPECT_TRUE(answered.Shown().empty()) << one.what;
    } else {
      ASSERT_FALSE(answered.Shown().empty()) << one.what;
      EXPECT_EQ(answered.Shown()[0].text.substr(0, one.message.size()), one.message) << one.what;
    }
    EXPECT_EQ(listAgent->FindAgent("Taken"), nullptr) << one.what;
    EXPECT_EQ(listAgent->FindCatalogRecord("Taken"), -1) << one.what;
    EXPECT_FALSE(fs::exists(one.folder)) << one.what << ": " << testing::PrintToString(LeftIn(one.folder));
    for (const std::string& name : LeftIn(fs::path(one.folder).parent_path()))
      EXPECT_EQ(name.find(".unpack-"), std::string::npos) << one.what;
  }
}

}  // namespace

}  // namespace new_model_test
