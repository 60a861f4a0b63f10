// The rebuild of pending indexes keeps the dictionary tables' index files in memory until it
// ends: afterwards, and after a commit, every index file on disk is whole and holds the key of
// every record.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "agents/model_agent.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "foundation/code_base.h"
#include "foundation/file_name.h"
#include "model/data_dict.h"
#include "platform/xbase/context.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/table.h"
#include "tests/agents/agent_test_environment.h"

namespace index_rebuild_files_test {

namespace {

constexpr int32_t kNumber = 90105;  // ORACLE "NUMBER(,)"
constexpr int32_t kEntities = 30;

class IndexRebuildFiles : public agent_test::tAgentModelTest {
 protected:
  int32_t MakeKeyedEntity(const std::string& name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), tString(name.c_str()), tString(name.c_str()), tString(), false, false));
    EXPECT_TRUE(model->InsertObject(entity.Get())) << name;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity->GetId()));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
    row->PutFieldLong(kNumber, row->Column("I_DOMAIN"));
    row->ApplyDomain(kNumber);
    EXPECT_TRUE(row->PutField((name + "_ID").c_str(), row->Column("NAME")));
    row->Flush();
    row->PutField("T", row->Column("P_KEY"));
    row->Flush();
    EXPECT_TRUE(entity->RebuildPrimaryIndex()) << name;  // as a key change does: the index waits
    return entity->GetId();
  }

  // The table's files in the folder, read by a context of their own: every index file opens,
  // and every tag without a filter holds the key of every record (one per record unless unique).
  static void ExpectIndexesMatch(const std::string& folder, int32_t table, int32_t minimumRecords) {
    const std::string path = folder + "/" + dict_table_name(table) + ".DBF";
    SCOPED_TRACE(path);
    // Opening rebuilds an index file whose counts disagree with the table, and writes it anew:
    // the file found on disk was whole when opening leaves it as it was.
    const std::string indexPath = xb_native_path(folder + "/" + dict_table_name(table) + ".CDX");
    struct stat before {};
    ASSERT_EQ(::stat(indexPath.c_str(), &before), 0) << indexPath;
    tXbContext reader;
    tXbTable* read = reader.OpenTable(path);
    ASSERT_NE(read, nullptr) << reader.ErrorCode();
    struct stat after {};
    ASSERT_EQ(::stat(indexPath.c_str(), &after), 0) << indexPath;
    EXPECT_EQ(after.st_ino, before.st_ino) << "the index file on disk was stale and was rebuilt";
    ASSERT_GE(read->RecordCount(), minimumRecords);
    ASSERT_GT(read->IndexFileCount(), 0) << "the production index opened";
    for (tXbTag* tag = read->NextTag(nullptr); tag != nullptr; tag = read->NextTag(tag)) {
      if (!tag->Filter().empty()) continue;
      if (!tag->IsUnique()) {
        EXPECT_EQ(tag->KeyCount(), static_cast<uint32_t>(read->RecordCount())) << tag->Name();
      }
      for (int32_t record = 1; record <= read->RecordCount(); ++record) {
        ASSERT_EQ(read->Go(record), kXbOk);
        std::string key;
        ASSERT_EQ(read->TagKey(*tag, key), kXbOk);
        EXPECT_TRUE(tag->HasKey(key)) << tag->Name() << " record " << record;
      }
    }
  }
};

TEST_F(IndexRebuildFiles, IndexFilesOnDiskMatchTheTablesAfterTheRebuildAndAfterACommit) {
  model->PutSetting("PRIM_INDEX", "T");  // the model makes every entity's primary index
  for (int32_t entity = 1; entity <= kEntities; ++entity) MakeKeyedEntity("E" + std::to_string(entity));
  ASSERT_GT(modelAgent->PendingIndexes().Count(), 0) << "the keys left indexes to rebuild";
  modelAgent->UpdatePendingIndexes();
  EXPECT_EQ(modelAgent->PendingIndexes().Count(), 0);
  tDataDict* dict = model->GetDataDict();
  ASSERT_NE(dict, nullptr);
  // The working folder the model's tables are open in.
  const std::string working = tFileName(dict->GetTable(kDdIbr)->GetDescr()->DbfName()).GetPath().Str();
  // The members were flushed one by one; the other tables' records may still wait in memory,
  // but whatever is on disk is indexed.
  for (int32_t table : {kDdEnt, kDdFld, kDdIdx, kDdIbr})
    ExpectIndexesMatch(working, table, table == kDdIbr ? kEntities : 0);
  ASSERT_TRUE(modelAgent->CommitModel());
  const std::string committed = dict->ModelFolder().Str();
  ASSERT_NE(committed, working);
  for (int32_t table : {kDdEnt, kDdFld, kDdIdx, kDdIbr}) ExpectIndexesMatch(committed, table, kEntities);
}

// A commit while a batch holds index files back (a rebuild's, say, or any batch around it) writes
// them before it copies the tables: the committed model is whole, and the working files are once
// the batch ends.
TEST_F(IndexRebuildFiles, ACommitInsideAnIndexBatchCommitsWholeIndexFiles) {
  model->PutSetting("PRIM_INDEX", "T");
  for (int32_t entity = 1; entity <= kEntities; ++entity) MakeKeyedEntity("E" + std::to_string(entity));
  tDataDict* dict = model->GetDataDict();
  ASSERT_NE(dict, nullptr);
  const std::string working = tFileName(dict->GetTable(kDdIbr)->GetDescr()->DbfName()).GetPath().Str();
  {
    tIndexBatch outer;
    modelAgent->UpdatePendingIndexes();  // its own batch ends inside the outer one
    EXPECT_EQ(modelAgent->PendingIndexes().Count(), 0);
    ASSERT_TRUE(modelAgent->CommitModel());
    const std::string committed = dict->ModelFolder().Str();
    ASSERT_NE(committed, working);
    for (int32_t table : {kDdEnt, kDdFld, kDdIdx, kDdIbr}) ExpectIndexesMatch(committed, table, kEntities);
    // The model goes on working in the batch after the commit: one more indexed entity.
    MakeKeyedEntity("LATE");
    modelAgent->UpdatePendingIndexes();
  }
  for (int32_t table : {kDdEnt, kDdFld, kDdIdx, kDdIbr}) ExpectIndexesMatch(working, table, 0);
  ASSERT_TRUE(modelAgent->CommitModel());
  for (int32_t table : {kDdEnt, kDdFld, kDdIdx, kDdIbr})
    ExpectIndexesMatch(dict->ModelFolder().Str(), table, kEntities + 1);
}

}  // namespace

}  // namespace index_rebuild_files_test
