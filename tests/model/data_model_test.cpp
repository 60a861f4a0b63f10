// The model object: create with its settings, the descriptor cache, flags, rename and close.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "platform/os/path.h"
#include "tests/model/data_model_fixture.h"

namespace model_test {
namespace data_model_test {
namespace {

struct tCreateCase {
  const char* label;
  const char* asked;
  const char* applicationDefault;
  const char* dbms;  // the model's DBMS
  const char* foreignIndex;
  const char* caseSensitive;
  const char* foreignCode;
  bool container;  // a "VFP" model gets its database container
};

class tCreateTest : public tDataModelTest, public ::testing::WithParamInterface<tCreateCase> {};

TEST_P(tCreateTest, ChoosesTheDbmsAndFillsTheSettings) {
  const tCreateCase& c = GetParam();
  tDataModel::SetApplicationDefaultDbms(c.applicationDefault);
  tDataModel* model = Create("Orders", c.asked, true);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(std::string(model->GetSetting("DBMS").Str()), c.dbms);
  EXPECT_EQ(std::string(model->GetSetting("FRGN_INDEX").Str()), c.foreignIndex);
  EXPECT_EQ(std::string(model->GetSetting("CASE_SENS").Str()), c.caseSensitive);
  EXPECT_EQ(std::string(model->GetSetting("FRGN_CODE").Str()), c.foreignCode);
  EXPECT_EQ(std::string(model->GetSetting("NUMBASED").Str()), "T");
  EXPECT_EQ(std::string(model->GetSetting("MODEL_NAME").Str()), "Orders");
  EXPECT_EQ(std::string(model->GetSetting("ONLINE").Str()), "T");
  EXPECT_EQ(std::string(model->GetSetting("DALVO_VER").Str()), "X8");
  EXPECT_TRUE(model->IsWritable());
  EXPECT_TRUE(model->IsNew());
  EXPECT_TRUE(model->IsCreated());
  EXPECT_TRUE(model->IsChanged());

  const std::vector<std::string> names = Column(model, 24, "NAME");
  if (c.container) {
    ASSERT_EQ(names, (std::vector<std::string>{"Orders", "FREE TABLES"}));
    const std::string storedProcedures = Column(model, 24, "STORPROC").at(0);
    EXPECT_EQ(storedProcedures, FolderOf("Orders") + "\\Orders.PRG");
    const std::string id = Column(model, 24, "IDENTIFIER").at(0);
    EXPECT_EQ(std::to_string(id_counter_base(ID_DBC)), id);
    EXPECT_EQ(std::string(model->GetSetting("I_DBCDEF").Str()), id);
    EXPECT_EQ(std::string(model->GetSetting("I_VIEWSDBC").Str()), id);
  } else {
    EXPECT_TRUE(names.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, tCreateTest,
    ::testing::Values(tCreateCase{"Asked", "ORACLE", "", "ORACLE", "T", "T", "F", false},
                      tCreateCase{"AskedWithBlanks", "  JET ", "", "JET", "F", "F", "", false},
                      tCreateCase{"ApplicationDefault", "", "ORACLE", "ORACLE", "T", "T", "F", false},
                      tCreateCase{"UnknownDefault", "", "NOSUCH", "VFP", "", "F", "", true},
                      tCreateCase{"UnknownAsked", "NOSUCH", "", "VFP", "", "F", "", true},
                      tCreateCase{"Vfp", "VFP", "", "VFP", "", "F", "", true}),
    [](const ::testing::TestParamInfo<tCreateCase>& param) { return std::string(param.param.label); });

TEST_F(tDataModelTest, FailedCreateLeavesNoDictionaryAndNoWorkFolder) {
  layoutAgent->failTable = 5;
  ModelFolder("Broken");
  tRef<tDataModel> model(new tDataModel(&agent));
  EXPECT_FALSE(model->Create("Broken", FolderOf("Broken").c_str(), false, "ORACLE"));
  EXPECT_EQ(model->GetDataDict(), nullptr);
  EXPECT_TRUE(model->Close());
  EXPECT_FALSE(boxes.Shown().empty());
}

TEST_F(tDataModelTest, CachedAccessorsShareOneDescriptorUntilReleased) {
  tDataModel* model = Create("Orders", "ORACLE");
  ASSERT_NE(model, nullptr);
  tTableDescr* entities = model->GetEntitiesDescr();
  ASSERT_NE(entities, nullptr);
  EXPECT_EQ(model->GetEntitiesDescr(), entities);
  EXPECT_EQ(std::string(entities->TagName().Str()), "DDENTID");
  tTableDescr* templates = model->GetTrigTemplatesDescr();
  ASSERT_NE(templates, nullptr);
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  ASSERT_NE(dbmses, nullptr);

  model->ReleaseDescriptors();
  EXPECT_FALSE(model->IsSlotFilled(kSlotEntities));
  EXPECT_FALSE(model->IsSlotFilled(kSlotGlobals));
  // The program-wide slots stay until the model closes.
  EXPECT_EQ(model->GetTrigTemplatesDescr(), templates);
  EXPECT_EQ(model->GetDbmsesDescr(), dbmses);
  EXPECT_NE(model->GetEntitiesDescr(), nullptr);
}

TEST_F(tDataModelTest, IndexesSlotFillsTheIndexMembersSlot) {
  tDataModel* model = Create("Orders", "ORACLE");
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->IsSlotFilled(kSlotIndexFields));
  tTableDescr* indexes = model->GetIndexesDescr();
  ASSERT_NE(indexes, nullptr);
  EXPECT_TRUE(model->IsSlotFilled(kSlotIndexFields));
  EXPECT_EQ(model->GetIndexesDescr(), indexes);
}

TEST_F(tDataModelTest, SubsetSlotsHoldTheirOwnDescriptors) {
  tDataModel* model = Create("Orders", "ORACLE");
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model->GetSlot(kSlotBaseDomains), nullptr);  // the base types have their own class
  // Rules and defaults, table spaces and storages are subsets of one table, each a slot of its own.
  for (int32_t slot : {kSlotRules, kSlotDefaults, kSlotTableSpaces, kSlotStorages}) {
    EXPECT_NE(model->GetSlot(slot), nullptr) << slot;
  }
  EXPECT_NE(model->GetSlot(kSlotRules), model->GetSlot(kSlotDefaults));
  EXPECT_NE(model->GetSlot(kSlotTableSpaces), model->GetSlot(kSlotStorages));
  EXPECT_EQ(model->GetSlot(0), nullptr);
  EXPECT_EQ(model->GetSlot(kSlotCount + 1), nullptr);
}

TEST_F(tDataModelTest, LookupsByIdentifierFindTheRowOrNothing) {
  tDataModel* model = Create("Orders", "ORACLE");
  ASSERT_NE(model, nullptr);
  AddRow(model, kDdEnt, {{"IDENTIFIER", "101"}, {"NAME", "Customer"}});
  AddRow(model, kDdEnt, {{"IDENTIFIER", "102"}, {"NAME", "Order"}});
  AddRow(model, 13, {{"IDENTIFIER", "1101"}, {"NAME", "Main"}});
  AddRow(model, kDdDom, {{"IDENTIFIER", "901"}, {"NAME", "Money"}});

  tRef<tDescriptor> entity(model->GetEntityById(102));
  ASSERT_TRUE(entity);
  tString name;
  entity->GetField(name, Table(model, kDdEnt)->FieldNumber("NAME"));
  EXPECT_EQ(std::string(tString(name.Trim()).Str()), "Order");
  EXPECT_EQ(model->GetEntityById(999), nullptr);

  // An explicit-tag lookup leaves the descriptor's tag as it was, found or not.
  tTableDescr* connections = model->GetConnectionsDescr();
  ASSERT_TRUE(connections->SelectTag("DDCONNAM"));
  tRef<tDescriptor> connection(model->GetConnectionById(1101));
  EXPECT_TRUE(connection);
  EXPECT_EQ(std::string(connections->TagName().Str()), "DDCONNAM");
  EXPECT_EQ(model->GetConnectionById(4242), nullptr);
  EXPECT_EQ(std::string(connections->TagName().Str()), "DDCONNAM");

  tRef<tDescriptor> domain(model->GetDomainById(901));
  EXPECT_TRUE(domain);
  EXPECT_EQ(std::string(model->GetDomainsDescr()->TagName().Str()), "DDDOMNAM");
  EXPECT_EQ(model->FindDomainRecord(89999), -1);
  EXPECT_EQ(model->FindDomainRecord(90000), -1);
}

TEST_F(tDataModelTest, RenameMovesTheModelFolderAndMakesItNew) {
  tDataModel* model = Create("Orders", "ORACLE");
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->Commit());
  EXPECT_FALSE(model->IsNew());
  for (const char* bad : {"..", "a/b", "a\\b", "c:x", "tab\tname", "  "}) {
    const size_t shown = boxes.Shown().size();
    EXPECT_FALSE(model->Rename(bad)) << bad;
    EXPECT_EQ(boxes.Shown().size(), shown + 1);
    EXPECT_EQ(std::string(model->GetName().Str()), "Orders");
    EXPECT_FALSE(model->IsNew());
  }
  EXPECT_TRUE(model->Rename("Sales"));
  EXPECT_EQ(std::string(model->GetName().Str()), "Sales");
  EXPECT_EQ(std::string(model->GetSetting("MODEL_NAME").Str()), "Sales");
  EXPECT_EQ(std::string(model->GetFolder().Str()), dataFolder + "\\Sales");
  EXPECT_TRUE(model->IsNew());
  EXPECT_TRUE(model->IsChanged());
  ASSERT_TRUE(model->Commit());
  EXPECT_TRUE(std::filesystem::exists(FolderOf("Sales") + "/DDGLB.DBF"));
}

// The renamed model's first commit writes the whole model into its new folder, also the
// tables no change touched since the last commit: the new folder opens as the model.
TEST_F(tDataModelTest, ARenamedModelsNextCommitWritesEveryTable) {
  tDataModel* model = Create("Orders", "ORACLE");
  ASSERT_NE(model, nullptr);
  tRef<tEntityDescr> entity(
      new tEntityDescr(model, tString("CUSTOMER"), tString("CUSTOMER"), tString(), false, false));
  ASSERT_TRUE(model->InsertObject(entity.Get()));
  entity.Reset(nullptr);
  ASSERT_TRUE(model->Commit());
  ASSERT_TRUE(model->Rename("Sales"));
  ASSERT_TRUE(model->Commit()) << "nothing changed since the last commit but the name";
  EXPECT_FALSE(model->IsNew());
  const auto table_files = [](const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".DBF" || extension == ".FPT" || extension == ".CDX")
        names.insert(entry.path().filename());
    }
    return names;
  };
  const std::set<std::string> written = table_files(FolderOf("Sales"));
  EXPECT_EQ(written, table_files(FolderOf("Orders")));
  EXPECT_GE(written.size(), 30u) << "every table";
  Close(model);
  tDataModel* reopened = Open("Sales");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Column(reopened, kDdEnt, "NAME"), std::vector<std::string>{"CUSTOMER"});
  EXPECT_EQ(std::string(reopened->GetSetting("MODEL_NAME").Str()), "Sales");
}

TEST_F(tDataModelTest, CloseRemovesTheWorkFolder) {
  tDataModel* model = Create("Orders", "ORACLE");
  ASSERT_NE(model, nullptr);
  const std::string work = native_path(model->GetWorkFolder().Str());
  ASSERT_TRUE(std::filesystem::is_directory(work));
  model->GetEntitiesDescr();
  EXPECT_TRUE(model->Close());
  EXPECT_FALSE(std::filesystem::exists(work));
  EXPECT_TRUE(model->GetWorkFolder().IsEmpty());
  EXPECT_TRUE(model->Close());  // nothing open any more
}

TEST_F(tDataModelTest, NotifyIndexChangedQueuesWithTheAgent) {
  tDataModel* model = Create("Orders", "ORACLE");
  ASSERT_NE(model, nullptr);
  model->NotifyIndexChanged(501);
  model->NotifyIndexChanged(0);
  EXPECT_EQ(agent.pendingIndexes, std::vector<int32_t>{501});
}

}  // namespace
}  // namespace data_model_test
}  // namespace model_test
