// The meta-dictionary agent on the installed tables: model tables made from their layouts, the
// DDFLD column cache, and the open of a model folder that lacks a table.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "model/dict_table.h"
#include "model/meta_dict.h"
#include "model/meta_record_descr.h"
#include "tests/support/installed_model.h"

namespace meta_dict_agent_test {

namespace {

using installed_model::tInstalledModelEnvironment;

tTmpStr field_text(tTableDescr* table, int32_t record, const char* name) {
  tString text;
  tRef<tDescriptor> row(table->GetItem(record));
  if (!row || !row->GetField(text, table->FieldNumber(name))) return tTmpStr("");
  return tTmpStr(tString(text.Trim()).Str());
}

using MetaDictAgentTest = tInstalledModelEnvironment;

TEST_F(MetaDictAgentTest, NewModelTablesCarryTheirLayoutAndOneSettingsRecord) {
  CreateModel("Orders", "ORACLE");
  tDataDict* dict = model->GetDataDict();
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    tMetaTable* layout = metaAgent->GetMetaDict()->GetTableAt(index);
    ASSERT_NE(layout, nullptr) << index;
    tRef<tFieldsDescr> expected(new tFieldsDescr);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    ASSERT_TRUE(layout->BuildLayout(*expected, *tags));
    tTableDescr* table = dict->GetTable(index)->GetDescr();
    ASSERT_TRUE(table->IsOpen()) << layout->Name().Str();
    EXPECT_EQ(table->FieldCount(), expected->Count()) << layout->Name().Str();
  }
  tTableDescr* settings = dict->GetTable(kDdGlb)->GetDescr();
  EXPECT_EQ(settings->Count(), 1);
  EXPECT_STREQ(field_text(settings, settings->First(), "DALVO_VER").Str(), tDataModel::kCurrentVersion);
}

TEST_F(MetaDictAgentTest, ColumnCacheFindsTheKeyColumnsOfFields) {
  metaAgent->BuildColumnCache();
  ASSERT_GT(metaAgent->GetFieldColumnCount(), 16);
  tTableDescr* ddm = metaAgent->GetMetaDict()->GetDdmTable();
  tRef<tMetaTableDescr> rows(new tMetaTableDescr(tStr("DDFLD")));
  int32_t column = 0;
  for (int32_t record = rows->First(); record != -1; record = rows->Skip(record, 1)) {
    ++column;
    const tString name = tString(field_text(ddm, record, "NAME")).Upper();
    const tString category = tString(field_text(ddm, record, "CATEGORY")).Upper();
    const tString inherit = tString(field_text(ddm, record, "INHERIT")).Upper();
    int32_t expected = tMetaDictAgent::kInheritDefault;
    if (category == tStr("X") || category == tStr("I") || inherit == tStr("N")) {
      expected = tMetaDictAgent::kInheritNever;
    } else if (inherit == tStr("A")) {
      expected = tMetaDictAgent::kInheritAlways;
    }
    EXPECT_EQ(metaAgent->GetInheritMode(column), expected) << name.Str();
    if (name == tStr("P_KEY")) {
      EXPECT_EQ(metaAgent->GetFieldColumn(tMetaDictAgent::kColPrimaryKey), column);
    }
    if (name == tStr("I_ENTITY")) {
      EXPECT_EQ(metaAgent->GetFieldColumn(tMetaDictAgent::kColEntity), column);
    }
  }
  EXPECT_EQ(column, metaAgent->GetFieldColumnCount());
  for (int32_t which = 0; which < tMetaDictAgent::kFieldColumnCount; ++which)
    EXPECT_GT(metaAgent->GetFieldColumn(static_cast<tMetaDictAgent::FieldColumn>(which)), 0) << which;
  EXPECT_EQ(metaAgent->GetInheritMode(0), tMetaDictAgent::kInheritNever);
  EXPECT_EQ(metaAgent->GetInheritMode(column + 1), tMetaDictAgent::kInheritNever);
}

TEST_F(MetaDictAgentTest, MissingTableIsReportedAndMadeAfresh) {
  CreateModel("Orders", "ORACLE");
  const std::string folder = model->GetFolder().Str();
  ASSERT_TRUE(model->Commit());
  CloseModel();
  std::error_code ignored;
  for (const char* ext : {".DBF", ".dbf", ".CDX", ".cdx", ".FPT", ".fpt"})
    std::filesystem::remove(folder + "/DDSEQ" + ext, ignored);
  report.lines.clear();

  agent.Reset(new model_test::tRecordingAgent("Orders"));
  model.Reset(new tDataModel(agent.Get()));
  ASSERT_TRUE(model->Open("Orders", folder.c_str(), tDataModel::kOpenWritable, false, false));
  EXPECT_NE(std::find(report.lines.begin(), report.lines.end(), "Table DDSEQ was missing."),
            report.lines.end());
  tDictTable* sequences = model->GetDataDict()->GetTable(28);
  ASSERT_NE(sequences, nullptr);
  EXPECT_TRUE(sequences->GetDescr()->IsOpen());
  EXPECT_EQ(sequences->GetDescr()->Count(), 0);
}

TEST_F(MetaDictAgentTest, ModelsOfSeveralSystemsReopenWithTheirSettings) {
  for (const char* dbms : {"ORACLE", "VFP", "MYSQL 5"}) {
    CreateModel(std::string("M") + std::to_string(dbms[0]), dbms);
    ReopenModel();
    tTableDescr* settings = model->GetDataDict()->GetTable(kDdGlb)->GetDescr();
    EXPECT_STREQ(field_text(settings, settings->First(), "DBMS").Str(), dbms);
  }
}

}  // namespace

namespace {

TEST(CreateAgentsTest, ProgramFoldersMakeBothAgentsOverTheDataFolder) {
  model_test::clear_errors();  // the engine context, as the application start makes it
  tTempFolder temp;
  const std::string dataFolder = temp / "data";
  std::error_code error;
  std::filesystem::copy(test_tables_folder(), dataFolder, std::filesystem::copy_options::recursive, error);
  ASSERT_FALSE(error);
  tRef<tGlobals> globals(new tGlobals(dataFolder.c_str(), ""));
  create_program_agents(*globals);
  ASSERT_NE(meta_dict_agent_of(globals.Get()), nullptr);
  ASSERT_NE(models_list_agent_of(globals.Get()), nullptr);
  ASSERT_NE(meta_dict_agent_of(globals.Get())->GetMetaDict(), nullptr);
  EXPECT_TRUE(meta_dict_agent_of(globals.Get())->GetMetaDict()->IsOpen());
  globals.Reset(nullptr);
  model_test::clear_errors();
}

TEST(CreateAgentsTest, MissingMetaDictionaryLeavesItClosed) {
  model_test::clear_errors();
  tTempFolder temp;
  tRef<tGlobals> globals(new tGlobals(temp.Path().c_str(), ""));
  create_program_agents(*globals);
  ASSERT_NE(meta_dict_agent_of(globals.Get()), nullptr);
  EXPECT_FALSE(meta_dict_agent_of(globals.Get())->GetMetaDict()->IsOpen());
  globals.Reset(nullptr);
  model_test::clear_errors();
}

}  // namespace

}  // namespace meta_dict_agent_test
