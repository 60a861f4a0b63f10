// The settings snapshot of a model: write-back rules and the typed accessors.

#include "dictionary/core/globals_descr.h"

#include <gtest/gtest.h>

#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "tests/model/model_test_support.h"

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
