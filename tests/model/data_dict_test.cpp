// The dictionary file set: creating and opening a model's 30 tables in a work folder, the
// program-wide tables, change tracking, closing around outside programs, GLOBIDS.

#include "model/data_dict.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "model/dict_table.h"
#include "platform/os/file_lock.h"
#include "tests/model/model_test_support.h"

namespace data_dict_test {

namespace {

using model_test::append_row;
using model_test::clear_errors;
using model_test::tModelEnvironment;
using model_test::tRecordingAgent;

bool file_exists(const std::string& path) {
  return tFileName(tString(path.c_str())).FileExists();
}

class DataDict : public tModelEnvironment {
 protected:
  // A model folder holding the 30 tables of a model made and copied back, one row in DDENT.
  std::string MakeStoredModel(const std::string& name) {
    const std::string folder = ModelFolder(name);
    tRef<tRecordingAgent> agent(new tRecordingAgent(name));
    tRef<tDataDict> dict(new tDataDict(folder.c_str()));
    EXPECT_TRUE(dict->CreateTables(agent.Get()));
    append_row(std::string(dict->GetTable(kDdEnt)->Path().Str()),
               {{"IDENTIFIER", "100"}, {"NAME", "Customer"}});
    for (int32_t index = 0; index < kDictTableCount; ++index) {
      EXPECT_TRUE(dict->GetTable(index)->CopyBack(folder.c_str())) << dict_table_name(index);
    }
    dict->Close();
    return folder;
  }
};

TEST_F(DataDict, CreateMakesAllTablesInALockedWorkFolderAndOpensTheSharedTables) {
  const std::string folder = ModelFolder("Orders");
  tRef<tRecordingAgent> agent(new tRecordingAgent("Orders"));
  tRef<tDataDict> dict(new tDataDict(folder.c_str()));
  ASSERT_TRUE(dict->CreateTables(agent.Get()));

  const std::string work = dict->WorkFolder().Str();
  EXPECT_EQ(work, dataFolder + "\\~DVTMP01");
  EXPECT_TRUE(globals->IsFolderInUse(work.c_str()));
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    tDictTable* table = dict->GetTable(index);
    ASSERT_NE(table, nullptr) << index;
    EXPECT_TRUE(table->inWorkFolder);
    EXPECT_TRUE(table->modified);
    EXPECT_TRUE(file_exists(dataFolder + "/~DVTMP01/" + dict_table_name(index) + ".DBF"));
  }
  for (int32_t slot = 1; slot <= kSharedTableCount; ++slot)
    EXPECT_NE(tDataDict::GetSharedTable(slot), nullptr);

  EXPECT_EQ(agent->progressTitle, "Create Model Orders");
  ASSERT_EQ(agent->steps.size(), 30u);
  EXPECT_EQ(agent->steps[0], (std::pair<std::string, int32_t>{"Model Attributes", 3}));
  EXPECT_EQ(agent->steps[6], (std::pair<std::string, int32_t>{"Indexes", 23}));
  EXPECT_EQ(agent->steps[21], (std::pair<std::string, int32_t>{"Delphi Data Modules", 73}));
  EXPECT_EQ(agent->steps[29], (std::pair<std::string, int32_t>{"Archive", 100}));
  EXPECT_EQ(agent->progressEnds, 1);
  EXPECT_EQ(metaAgent->loads, 1);
  ASSERT_EQ(metaAgent->layoutChecks.size(), 1u);  // the default domains against DDDOM's layout
  EXPECT_EQ(metaAgent->layoutChecks[0].first, kDdDom);

  EXPECT_TRUE(dict->Close());
  EXPECT_TRUE(dict->WorkFolder().IsEmpty());
  EXPECT_FALSE(tFileName(tString(work.c_str())).DirExists());
}

TEST_F(DataDict, TableThatCannotBeMadeIsReportedAndReleasesTheOthers) {
  metaAgent->failTable = 5;
  tRef<tDataDict> dict(new tDataDict(ModelFolder("Orders").c_str()));
  EXPECT_FALSE(dict->CreateTables(nullptr));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text.rfind("Cannot open Dictionary File: DDIDX.", 0), 0u);
  EXPECT_EQ(dict->GetTable(0), nullptr);
  dict->Close();
}

TEST_F(DataDict, FailedLayoutCheckIsNotReportedTwice) {
  const std::string folder = MakeStoredModel("Orders");
  metaAgent->failLayout = 3;
  tRef<tDataDict> dict(new tDataDict(folder.c_str()));
  EXPECT_FALSE(dict->OpenTables(nullptr, false));
  EXPECT_TRUE(boxes.Shown().empty());
  dict->Close();
}

TEST_F(DataDict, OpenCopiesTablesWithIndexesAndFindsTheStoredRows) {
  const std::string folder = MakeStoredModel("Orders");
  tRef<tRecordingAgent> agent(new tRecordingAgent("Orders"));
  tRef<tDataDict> dict(new tDataDict(folder.c_str()));
  ASSERT_TRUE(dict->OpenTables(agent.Get(), true));
  EXPECT_TRUE(metaAgent->forced);
  EXPECT_EQ(agent->progressTitle, "Open Model Orders");
  const std::string work = dict->WorkFolder().Str();
  EXPECT_TRUE(file_exists(work + "/DDENT.CDX"));
  tTableDescr* entities = dict->GetTable(kDdEnt)->GetDescr();
  ASSERT_TRUE(entities->SelectTag("DDENTID"));
  EXPECT_GT(entities->SeekNumber(100), 0);
  EXPECT_FALSE(dict->IsChanged());
  // The model folder's files are not worked on.
  EXPECT_STREQ(tFileName(dict->GetTable(kDdEnt)->Path()).GetPath().Str(),
               tString(work.c_str()).WithBackslash().Str());
  dict->Close();
}

TEST_F(DataDict, DataOnlyMarkerLeavesTheIndexFilesBehind) {
  const std::string folder = MakeStoredModel("Orders");
  temp.Write("data/Orders/SEMSAVE", "");
  tRef<tDataDict> dict(new tDataDict(folder.c_str()));
  const std::string work = dataFolder + "/~DVTMP01";
  tDictTable table(folder.c_str(), "DDENT");
  tFileName::CreateDirTree(work.c_str());
  ASSERT_TRUE(table.CopyToWorkFolder(work.c_str()));
  EXPECT_TRUE(file_exists(work + "/DDENT.DBF"));
  EXPECT_FALSE(file_exists(work + "/DDENT.CDX"));
  EXPECT_TRUE(table.inWorkFolder);
}

TEST_F(DataDict, MissingTablesAreCreatedEmptyAndTheOpenGoesOn) {
  const std::string folder = MakeStoredModel("Orders");
  for (const char* name : {"DDSEQ", "DDARC"}) {
    std::remove((folder + "/" + name + ".DBF").c_str());
    std::remove((folder + "/" + name + ".CDX").c_str());
  }
  tRef<tDataDict> dict(new tDataDict(folder.c_str()));
  ASSERT_TRUE(dict->OpenTables(nullptr, false));
  EXPECT_EQ(metaAgent->missing, (std::vector<std::string>{"DDSEQ", "DDARC"}));
  EXPECT_TRUE(dict->GetTable(28)->modified);
  EXPECT_TRUE(dict->IsChanged());
  dict->Close();
}

TEST_F(DataDict, ChangeTracking) {
  const std::string folder = MakeStoredModel("Orders");
  tRef<tDataDict> dict(new tDataDict(folder.c_str()));
  ASSERT_TRUE(dict->OpenTables(nullptr, false));
  EXPECT_FALSE(dict->IsChanged());

  // The settings record tracks its own changes: writes to DDGLB do not count here.
  tTableDescr* settings = dict->GetTable(kDdGlb)->GetDescr();
  {
    tRef<tDescriptor> row(settings->GetItem(settings->First()));
    row->PutField("VFP", settings->FieldNumber("DBMS"));
  }
  settings->Flush();
  EXPECT_FALSE(dict->IsChanged());

  tTableDescr* fields = dict->GetTable(kDdFld)->GetDescr();
  fields->Append();
  fields->Flush();
  EXPECT_TRUE(dict->IsTableChanged(kDdFld));
  EXPECT_FALSE(dict->IsTableChanged(kDdEnt));
  EXPECT_TRUE(dict->IsChanged());
  dict->Close();

  tRef<tDataDict> packed(new tDataDict(folder.c_str()));
  ASSERT_TRUE(packed->OpenTables(nullptr, false));
  packed->PackAll();
  EXPECT_TRUE(packed->changed);
  EXPECT_TRUE(packed->IsChanged());
  packed->Close();
}

TEST_F(DataDict, TableByNameComparesUpperCaseNamesExactly) {
  tRef<tDataDict> dict(new tDataDict(ModelFolder("Orders").c_str()));
  ASSERT_TRUE(dict->CreateTables(nullptr));
  EXPECT_EQ(dict->GetTableByName("ddent"), 0);
  EXPECT_EQ(dict->GetTableByName("DDENT"), dict->GetTable(kDdEnt)->GetDescr()->Serial());
  EXPECT_EQ(dict->GetTableByName("DDDEFDOM"), tDataDict::GetSharedTable(kSharedDefDom)->Serial());
  EXPECT_EQ(dict->GetTableByName("NOPE"), 0);
  dict->Close();
}

TEST_F(DataDict, CloseAndReopenAroundAnOutsideProgramKeepTheWrittenMarks) {
  tRef<tDataDict> dict(new tDataDict(ModelFolder("Orders").c_str()));
  ASSERT_TRUE(dict->CreateTables(nullptr));
  // A fresh open: nothing written since.
  dict->GetTable(kDdEnt)->CloseDescr();
  dict->GetTable(kDdFld)->CloseDescr();
  dict->GetTable(kDdFld)->GetDescr()->Append();

  tRef<tNumList> written(dict->CloseTables());
  ASSERT_EQ(written->Count(), kDictTableCount);
  EXPECT_EQ(written->Get(kDdEnt), 0);
  EXPECT_EQ(written->Get(kDdFld), 1);
  for (int32_t index = 0; index < kDictTableCount; ++index) EXPECT_FALSE(dict->GetTable(index)->HasDescr());

  dict->ReopenTables(*written);
  EXPECT_TRUE(dict->GetTable(kDdFld)->GetDescr()->IsChanged());
  EXPECT_FALSE(dict->GetTable(kDdEnt)->GetDescr()->IsChanged());
  EXPECT_TRUE(dict->GetTable(kDdEnt)->GetDescr()->IsOpen());
  dict->Close();
}

TEST_F(DataDict, SharedTablesOutliveAModelWhileAnotherIsOpen) {
  tRef<tRecordingAgent> firstAgent(new tRecordingAgent("First"));
  listAgent->Agents().Add(firstAgent.Get());
  tRef<tDataDict> first(new tDataDict(ModelFolder("First").c_str()));
  ASSERT_TRUE(first->CreateTables(nullptr));
  tTableDescr* dbms = tDataDict::GetSharedTable(kSharedDbms);
  tRef<tDataDict> second(new tDataDict(ModelFolder("Second").c_str()));
  ASSERT_TRUE(second->CreateTables(nullptr));
  EXPECT_EQ(tDataDict::GetSharedTable(kSharedDbms), dbms);  // not reopened
  EXPECT_EQ(metaAgent->layoutChecks.size(), 1u);
  EXPECT_NE(first->WorkFolder(), second->WorkFolder());

  first->Close();
  first.Reset(nullptr);
  EXPECT_EQ(tDataDict::GetSharedTable(kSharedDbms), dbms);
  listAgent->Agents().RemoveAll();
  second->Close();
  second.Reset(nullptr);
  EXPECT_EQ(tDataDict::GetSharedTable(kSharedDbms), nullptr);
}

TEST_F(DataDict, SharedTagThatCannotBeSelectedIsRebuilt) {
  std::remove((dataFolder + "/DDL.CDX").c_str());
  std::remove((dataFolder + "/DDKEYWRD.CDX").c_str());
  tRef<tDataDict> dict(new tDataDict(ModelFolder("Orders").c_str()));
  ASSERT_TRUE(dict->CreateTables(nullptr));
  EXPECT_STREQ(tDataDict::GetSharedTable(kSharedDdl)->TagName().Str(), "DDLDBMS");
  EXPECT_STREQ(tDataDict::GetSharedTable(kSharedKeywords)->TagName().Str(), "DDKWDBK");
  EXPECT_TRUE(file_exists(dataFolder + "/DDL.CDX"));
  EXPECT_TRUE(boxes.Shown().empty());
  dict->Close();
}

TEST_F(DataDict, MissingSharedTableFailsTheCreateWithItsName) {
  std::remove((dataFolder + "/DDDBMS.DBF").c_str());
  tRef<tDataDict> dict(new tDataDict(ModelFolder("Orders").c_str()));
  EXPECT_FALSE(dict->CreateTables(nullptr));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text.rfind("Cannot open Dictionary File: DDDBMS.", 0), 0u);
  EXPECT_EQ(tDataDict::GetSharedTable(kSharedDbms), nullptr);
  EXPECT_NE(tDataDict::GetSharedTable(kSharedDefDom), nullptr);
  dict->Close();
}

TEST_F(DataDict, NoWorkFolderFailsWithoutAMessage) {
  std::vector<std::unique_ptr<tFileLock>> holders;
  for (int number = 1; number <= tGlobals::kMaxWorkFolders; ++number) {
    holders.push_back(std::make_unique<tFileLock>());
    ASSERT_FALSE(globals->MakeWorkFolder(holders.back().get()).IsEmpty());
  }
  tRef<tDataDict> dict(new tDataDict(ModelFolder("Orders").c_str()));
  EXPECT_FALSE(dict->CreateTables(nullptr));
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DataDict, ReindexOfFlaggedTablesClearsTheirFlags) {
  tRef<tDataDict> dict(new tDataDict(ModelFolder("Orders").c_str()));
  ASSERT_TRUE(dict->CreateTables(nullptr));
  EXPECT_FALSE(dict->NeedsReindex());
  dict->GetTable(kDdFld)->needsReindex = true;
  dict->GetTable(kDdEnt)->needsReindex = true;
  EXPECT_TRUE(dict->NeedsReindex());
  dict->ReindexTables(true, false);
  EXPECT_FALSE(dict->NeedsReindex());
  EXPECT_FALSE(dict->changed);
  dict->ReindexTables(false, true);
  EXPECT_TRUE(dict->changed);
  EXPECT_TRUE(dict->GetTable(kDdEnt)->GetDescr()->SelectTag("DDENTID"));
  dict->Close();
}

TEST_F(DataDict, CopyBackIntoAFolderThatIsNotThereKeepsTheTableModified) {
  tRef<tDataDict> dict(new tDataDict(ModelFolder("Orders").c_str()));
  ASSERT_TRUE(dict->CreateTables(nullptr));
  tDictTable* table = dict->GetTable(kDdEnt);
  EXPECT_FALSE(table->CopyBack((temp / "no/such/folder").c_str()));
  EXPECT_TRUE(table->modified);
  clear_errors();
  ASSERT_TRUE(table->CopyBack(dict->ModelFolder()));
  EXPECT_FALSE(table->modified);
  EXPECT_TRUE(table->GetDescr()->IsOpen());  // reopened where it was
  EXPECT_TRUE(file_exists(std::string(dict->ModelFolder().Str()) + "/DDENT.CDX"));
  dict->Close();
}

TEST_F(DataDict, GlobalIdsAreReadAndWrittenAnewEachTime) {
  tRef<tDataDict> dict(new tDataDict(""));
  EXPECT_EQ(dict->ReadGlobalId("LAST_TRIG"), 0);  // appends the record
  dict->WriteGlobalId("LAST_TRIG", 41);
  dict->WriteGlobalId("LAST_PROC", 7);
  tRef<tDataDict> other(new tDataDict(""));
  EXPECT_EQ(other->ReadGlobalId("LAST_TRIG"), 41);
  EXPECT_EQ(other->ReadGlobalId("LAST_PROC"), 7);
  EXPECT_EQ(other->ReadGlobalId("NO_SUCH"), 0);
  tRef<tTableDescr> table(new tTableDescr((dataFolder + "/GLOBIDS").c_str(), true, true));
  EXPECT_EQ(table->Count(), 1);
}

}  // namespace

}  // namespace data_dict_test
