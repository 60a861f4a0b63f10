// The settings snapshot of a model: write-back rules, the typed accessors and the consequences of
// the DBMS and index settings.

#include "dictionary/core/globals_descr.h"

#include <gtest/gtest.h>

#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "tests/dictionary/core/relation_test_support.h"
#include "tests/model/model_test_support.h"

namespace globals_descr_test {

namespace {

using GlobalsDescr = model_test::tModelTablesEnvironment;

TEST_F(GlobalsDescr, SnapshotOnlyReadIsNotWrittenBack) {
  StoreSetting("CONNECT", "before");
  {
    tRef<tGlobalsDescr> settings(new tGlobalsDescr(model.Get()));
    EXPECT_STREQ(settings->GetConnect().Str(), "before");
    StoreSetting("CONNECT", "changed meanwhile");
    EXPECT_FALSE(settings->Save());
  }
  EXPECT_EQ(StoredSetting("CONNECT"), "changed meanwhile");
}

TEST_F(GlobalsDescr, WrittenSnapshotReachesTheRecordWhenDestroyedOrSaved) {
  {
    tRef<tGlobalsDescr> settings(new tGlobalsDescr(model.Get()));
    ASSERT_TRUE(settings->PutField("ORACLE", settings->FindText("DBMS")));
    EXPECT_EQ(StoredSetting("DBMS"), "");  // not before the save
    EXPECT_STREQ(settings->GetDbms().Str(), "ORACLE");
  }
  EXPECT_EQ(StoredSetting("DBMS"), "ORACLE");

  tRef<tGlobalsDescr> settings(new tGlobalsDescr(model.Get()));
  ASSERT_TRUE(settings->PutField("X7", settings->FindText("DALVO_VER")));
  EXPECT_TRUE(settings->Save());
  EXPECT_FALSE(settings->Changed());
  EXPECT_EQ(StoredSetting("DALVO_VER"), "X7");
}

TEST_F(GlobalsDescr, TypedAccessors) {
  struct tCase {
    const char* dbms;
    const char* autoPKey;
    bool vfp;
    bool jet;
    bool autoPKeyResult;
  };
  const tCase cases[] = {{"VFP", "T", true, false, true},
                         {"VFP", "F", true, false, false},
                         {"VFP  ", "", true, false, false},
                         {"JET", "F", false, true, true},
                         {"ORACLE", "F", false, false, true}};
  for (const tCase& c : cases) {
    StoreSetting("DBMS", c.dbms);
    StoreSetting("AUTO_P_KEY", c.autoPKey);
    tRef<tGlobalsDescr> settings(new tGlobalsDescr(model.Get()));
    EXPECT_EQ(settings->IsVfp(), c.vfp) << c.dbms;
    EXPECT_EQ(settings->IsJet(), c.jet) << c.dbms;
    EXPECT_EQ(settings->IsAutoPKey(), c.autoPKeyResult) << c.dbms << "/" << c.autoPKey;
  }
  StoreSetting("DBMS", "ORACLE   ");
  StoreSetting("EXEC_DISC", "");
  StoreSetting("MIGRATION", "M");
  tRef<tGlobalsDescr> settings(new tGlobalsDescr(model.Get()));
  EXPECT_STREQ(settings->GetDbms().Str(), "ORACLE");
  EXPECT_STREQ(settings->GetVersion().Str(), "X8");
  EXPECT_TRUE(settings->IsExecDisc());  // blank counts as true
  EXPECT_EQ(settings->GetMigration(), 'M');
  EXPECT_EQ(settings->GetMatchKeys(), ' ');
  EXPECT_FALSE(settings->IsRelationQ());
  EXPECT_EQ(settings->GetItem(0), nullptr);
}

TEST_F(GlobalsDescr, SystemTypeComesFromTheDbmsDefinitions) {
  tDbmsesDescr::ReleaseProgramData();
  tTableDescr* dddbms = tDataDict::GetSharedTable(kSharedDbms);
  for (const auto& [name, type] : {std::pair{"VFP", "XBASE"}, std::pair{"ORACLE", "SQL"}}) {
    const int32_t record = dddbms->Append();
    tRef<tDescriptor> row(dddbms->GetItem(record));
    row->PutField(name, dddbms->FieldNumber("DB"));
    row->PutField("T", dddbms->FieldNumber("ACTIVE"));
    row->PutField(type, dddbms->FieldNumber("DBMS_TYPE"));
  }
  dddbms->Flush();
  struct tCase {
    const char* dbms;
    bool xbase;
    bool sql;
  };
  for (const tCase& c :
       {tCase{"VFP", true, false}, tCase{"ORACLE", false, true}, tCase{"UNKNOWN", false, false}}) {
    StoreSetting("DBMS", c.dbms);
    tRef<tGlobalsDescr> settings(new tGlobalsDescr(model.Get()));
    EXPECT_EQ(settings->IsXbaseModel(), c.xbase) << c.dbms;
    EXPECT_EQ(settings->IsSqlModel(), c.sql) << c.dbms;
  }
  model->ReleaseDescriptors();
  tDbmsesDescr::ReleaseProgramData();
}

}  // namespace

// Writes of DBMS, PRIM_INDEX and FRGN_INDEX reach the objects that take the model's setting.
class SettingsCascade : public relation_test::tRelationModelTest {
 protected:
  void Write(const char* field, const char* value) {
    tGlobalsDescr* settings = model->GetGlobalsDescr();
    ASSERT_TRUE(settings->PutField(value, settings->FindText(field))) << field;
  }
};

TEST_F(SettingsCascade, DbmsWriteMovesOnlyTheEntitiesWithoutADbmsOfTheirOwn) {
  CreateKeyModel("ORACLE");
  const int32_t following = AddEntity("CUSTOMER", {{"TITLE", "Customers"}});
  const int32_t own = AddEntity("ORDERS", {{"TITLE", "Orders"}, {"DBMS", "ORACLE"}});
  Write("DBMS", "VFP");
  EXPECT_STREQ(model->GetGlobalsDescr()->GetDbms().Str(), "VFP");
  // Moving to "VFP" gives an entity its VFP title.
  EXPECT_EQ(Text(kSlotEntities, following, "VFP_TITLE"), "Customers");
  EXPECT_EQ(Text(kSlotEntities, own, "VFP_TITLE"), "");
  EXPECT_EQ(Text(kSlotEntities, own, "DBMS"), "ORACLE");
}

TEST_F(SettingsCascade, PrimaryIndexWriteReevaluatesOnlyEntitiesOnTheModelDefault) {
  CreateKeyModel("ORACLE");
  model->PutSetting("PRIM_INDEX", "F");
  const int32_t byDefault = AddEntity("CUSTOMER", {{"PRIM_INDEX", "D"}});
  const int32_t refusing = AddEntity("ORDERS", {{"PRIM_INDEX", "N"}});
  AddField(byDefault, "CUST_ID", true);
  AddField(refusing, "ORDER_ID", true);
  Write("PRIM_INDEX", "T");
  keys->UpdatePendingIndexes();
  EXPECT_GT(Number(kSlotEntities, byDefault, "I_INDEX"), 0);
  EXPECT_EQ(Text(kSlotEntities, byDefault, "PRIM_INDEX"), "D");
  EXPECT_EQ(Number(kSlotEntities, refusing, "I_INDEX"), 0);
}

TEST_F(SettingsCascade, ForeignIndexWriteMatchesRelationshipsOnTheModelDefault) {
  CreateKeyModel("ORACLE");
  model->PutSetting("FRGN_INDEX", "F");
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_ID"});
  const int32_t relation = Relate(customer, orders, '2');
  ASSERT_GT(relation, 0);
  Put(kSlotRelations, relation, "FRGN_INDEX", "D");
  ASSERT_EQ(Number(kSlotRelations, relation, "I_F_INDEX"), 0);
  Write("FRGN_INDEX", "T");
  keys->UpdatePendingIndexes();
  EXPECT_GT(Number(kSlotRelations, relation, "I_F_INDEX"), 0);
  EXPECT_EQ(Text(kSlotRelations, relation, "FRGN_INDEX"), "D");
}

}  // namespace globals_descr_test
