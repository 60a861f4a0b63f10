// Opening a model: the version upgrade of an older layout, the renames of retired DBMS names,
// the refusal of an unsupported DBMS, and the hook program.

#include "model/model_open.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "agents/model/data_model_list_agent.h"
#include "model/data_model_list.h"
#include "platform/os/path.h"
#include "tests/model/data_model_fixture.h"

namespace model_test {
namespace model_open_test {
namespace {

namespace fs = std::filesystem;

struct tStepsCase {
  const char* version;
  std::vector<std::string> steps;
};

TEST(UpgradeSteps, RunEveryStepAboveTheStoredVersion) {
  const std::vector<tStepsCase> cases = {
      {"", {"X55", "X6", "X61", "X7", "X71", "X72", "X8"}},
      {"X5", {"X55", "X6", "X61", "X7", "X71", "X72", "X8"}},
      {"X55", {"X6", "X61", "X7", "X71", "X72", "X8"}},
      {"X6", {"X61", "X7", "X71", "X72", "X8"}},
      {"X7", {"X71", "X72", "X8"}},
      {"X72", {"X8"}},
      {"X8", {}},
      {"X9", {}},
  };
  for (const tStepsCase& c : cases) EXPECT_EQ(upgrade_steps_for(c.version), c.steps) << c.version;
}

class tOpenTest : public tDataModelTest {
 protected:
  // A committed model with the given settings, closed again.
  void MakeModel(const std::string& name, const std::vector<std::pair<const char*, std::string>>& settings,
                 const std::function<void(tDataModel*)>& fill = {}) {
    tDataModel* model = Create(name, "ORACLE");
    ASSERT_NE(model, nullptr);
    for (const auto& [field, value] : settings) model->PutSetting(field, value.c_str());
    if (fill) fill(model);
    ASSERT_TRUE(model->Commit());
    Close(model);
  }
};

TEST_F(tOpenTest, OlderVfpLayoutIsUpgradedAndCommitted) {
  const std::string script = temp / "ri3.prg";
  std::ofstream(script) << "* ri\n";
  MakeModel("Old",
            {{"DBMS", "VFP"},
             {"DALVO_VER", "X55"},
             {"LOCATION", "c:\\data"},
             {"MIGRATION", "N"},
             {"FRGN_CODE", "T"},
             {"TRIG_CODE", "T"}},
            [&](tDataModel* model) {
              AddRow(model, 3, {{"IDENTIFIER", "201"}, {"NAME", ""}});
              AddRow(model, 3, {{"IDENTIFIER", "202"}, {"NAME", "Rel %d"}});
              AddRow(model, 3, {{"IDENTIFIER", "203"}, {"NAME", "Keep"}, {"I_UPDATE_C", "7"}});
              for (const char* id : {"3", "1", "2"}) AddRow(model, 7, {{"IDENTIFIER", id}});
              AddRow(model, kDdDom, {{"IDENTIFIER", "901"}, {"DBMS", " interbase 6 dialect 3 "}});
              AddRow(model, 12, {{"TITLE", "VFP 5/6 RI Code"}, {"SCRIPT", temp / "missing.prg"}});
              AddRow(model, 12, {{"TITLE", "VFP 3 RI Code"}, {"SCRIPT", script}});
            });
  const fs::path archive = fs::path(FolderOf("Old")) / "__dalvo_archive";
  fs::create_directory(archive);
  for (const char* file : {"a.zip", "b.zip", "b.dva"}) std::ofstream(archive / file) << file;

  // Read-only, the upgrade happens in the work folder only.
  tDataModel* reader = Open("Old", 1);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(std::string(reader->GetSetting("DALVO_VER").Str()), "X8");
  Close(reader);
  EXPECT_TRUE(fs::exists(archive / "a.zip"));

  tDataModel* model = Open("Old");
  ASSERT_NE(model, nullptr);
  Close(model);
  model = Open("Old", tDataModel::kOpenWritable, false);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(std::string(model->GetSetting("DALVO_VER").Str()), "X8");
  // X6: the container of an older "VFP" model, with the old RI code whose file is there.
  EXPECT_EQ(std::string(model->GetSetting("UPD_VIEWS").Str()), "F");
  // The free-tables container follows it (the bare fixture tables cannot seek it by name).
  const std::vector<std::string> containers = Column(model, 24, "NAME");
  ASSERT_GE(containers.size(), 2u);
  EXPECT_EQ(containers[0], "Old");
  EXPECT_EQ(containers[1], "FREE TABLES");
  EXPECT_EQ(Column(model, 24, "STORPROC").at(0), script);
  EXPECT_EQ(Column(model, 24, "GEN_RI").at(0), "T");
  EXPECT_EQ(Column(model, 24, "LOCATION").at(0), "c:\\data");
  EXPECT_EQ(std::string(model->GetSetting("I_DBCDEF").Str()), Column(model, 24, "IDENTIFIER").at(0));
  // X61: views numbered in identifier order.
  EXPECT_EQ(Column(model, 7, "NUMBER"), (std::vector<std::string>{"3", "1", "2"}));
  // X7: unnamed relationships of a "VFP" model get names.
  EXPECT_EQ(Column(model, 3, "NAME"), (std::vector<std::string>{"Relation_201", "Relation_202", "Keep"}));
  // X71: the retired DBMS name of domains.
  EXPECT_EQ(Column(model, kDdDom, "DBMS"), std::vector<std::string>{"INTERBASE (DIALECT 3)"});
  // X8.
  EXPECT_EQ(Column(model, 3, "DECL_UPD"), (std::vector<std::string>{"Y", "Y", "Y"}));
  EXPECT_EQ(Column(model, 3, "DECL_DEL"), (std::vector<std::string>{"Y", "Y", "Y"}));
  EXPECT_EQ(std::string(model->GetSetting("MIGRATION").Str()), "M");
  EXPECT_EQ(std::string(model->GetSetting("FRGN_CODE").Str()), "F");  // a relationship uses a template
  EXPECT_EQ(std::string(model->GetSetting("TRIG_CODE").Str()), "T");
  EXPECT_TRUE(fs::exists(archive / "a.dva"));
  EXPECT_TRUE(fs::exists(archive / "b.zip"));  // its new name was taken
}

TEST_F(tOpenTest, CurrentNonVfpModelOpensUnchanged) {
  MakeModel("Orders", {{"MODEL_NAME", "ORDERS"}});
  tDataModel* model = Open("Orders");
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->IsChanged());
  EXPECT_TRUE(model->IsWritable());
  EXPECT_FALSE(model->IsNew());
}

TEST_F(tOpenTest, ModelNameFollowsTheCatalogName) {
  MakeModel("Orders", {{"MODEL_NAME", "Something Else"}});
  tDataModel* model = Open("Orders", tDataModel::kOpenWritable, false);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(std::string(model->GetSetting("MODEL_NAME").Str()), "ORDERS");
}

struct tRenameCase {
  const char* stored;
  const char* opened;
  std::vector<std::string> entityDbms;  // after the open, for entities stored with "" and "ORACLE"
  const char* catalogDbms;
};

TEST_F(tOpenTest, RetiredDbmsNamesAreReplaced) {
  const std::vector<tRenameCase> cases = {
      {"FOXPRO", "VFP", {"FOXPRO", "ORACLE"}, "FOXPRO"},
      // A current model's entities are left to the X72 step of older ones.
      {"INTERBASE 6 DIALECT 3", "INTERBASE (DIALECT 3)", {"", "ORACLE"}, "INTERBASE (DIALECT 3)"},
  };
  tRef<tDataModelList> list(new tDataModelList(dataFolder.c_str()));
  listAgent->SetModelList(list.Get());
  int32_t number = 0;
  for (const tRenameCase& c : cases) {
    const std::string name = "Model" + std::to_string(++number);
    ASSERT_TRUE(list->AddModel(name.c_str(), FolderOf(name).c_str()));
    {
      tRef<tDescriptor> row(list->Catalog()->GetItem(list->FindModel(name.c_str())));
      row->PutField(c.stored, list->Catalog()->FieldNumber("DBMS"));
      row->Flush();
    }
    MakeModel(name, {{"DBMS", c.stored}}, [](tDataModel* model) {
      AddRow(model, kDdEnt, {{"IDENTIFIER", "101"}, {"DBMS", ""}});
      AddRow(model, kDdEnt, {{"IDENTIFIER", "102"}, {"DBMS", "ORACLE"}});
    });
    tDataModel* model = Open(name);
    ASSERT_NE(model, nullptr) << c.stored;
    EXPECT_EQ(std::string(model->GetSetting("DBMS").Str()), c.opened);
    EXPECT_EQ(Column(model, kDdEnt, "DBMS"), c.entityDbms) << c.stored;
    tRef<tDescriptor> row(list->Catalog()->GetItem(list->FindModel(name.c_str())));
    tString catalogDbms;
    row->GetField(catalogDbms, list->Catalog()->FieldNumber("DBMS"));
    EXPECT_EQ(std::string(tString(catalogDbms.Trim()).Str()), c.catalogDbms);
    Close(model);
    model = Open(name, tDataModel::kOpenWritable, false);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(std::string(model->GetSetting("DBMS").Str()), c.opened) << "committed";
    Close(model);
  }
  listAgent->SetModelList(nullptr);
}

TEST_F(tOpenTest, DbmsIsCheckedAtOpen) {
  tDataModel::SetApplicationDefaultDbms("JET");
  MakeModel("Empty", {{"DBMS", ""}});
  MakeModel("Foreign", {{"DBMS", "NOSUCH"}});
  tDataModel* model = Open("Empty", tDataModel::kOpenWritable, false);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(std::string(model->GetSetting("DBMS").Str()), "JET");

  EXPECT_EQ(Open("Foreign"), nullptr);
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown().back().text, "Dbms NOSUCH is not supported !!");
}

TEST_F(tOpenTest, HookProgramGetsDataFolderNameAndVerbAsArguments) {
  const std::string output = temp / "hook.out";
  const std::string hook = temp / "hook.sh";
  std::ofstream(hook) << "#!/bin/sh\n{ pwd -P; for a in \"$@\"; do echo \"$a\"; done; } >> '" << output
                      << "'\n";
  ASSERT_EQ(chmod(hook.c_str(), 0700), 0);
  MakeModel("Orders", {});
  tDataModel::SetApplicationOpenCloseHook(hook.c_str());

  auto lines_after = [&](size_t count) {
    std::vector<std::string> lines;
    for (int attempt = 0; attempt < 200 && lines.size() < count; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      lines.clear();
      std::ifstream in(output);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    return lines;
  };
  tDataModel* model = Open("Orders", tDataModel::kOpenWritable, false);
  ASSERT_NE(model, nullptr);
  const std::string folder = fs::canonical(dataFolder).string();
  EXPECT_EQ(lines_after(4), (std::vector<std::string>{folder, dataFolder, "Orders", "open"}));
  Close(model);
  EXPECT_EQ(lines_after(8), (std::vector<std::string>{folder, dataFolder, "Orders", "open", folder,
                                                      dataFolder, "Orders", "close"}));

  // A hook that cannot be started changes nothing.
  tDataModel::SetApplicationOpenCloseHook((temp / "no-such-hook").c_str());
  model = Open("Orders", tDataModel::kOpenWritable, false);
  EXPECT_NE(model, nullptr);
}

}  // namespace
}  // namespace model_open_test
}  // namespace model_test
