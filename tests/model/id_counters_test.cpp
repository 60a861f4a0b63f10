// The identifier counters and the settings accessors of the model object.

#include <gtest/gtest.h>

#include "dictionary/core/globals_descr.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "tests/model/model_test_support.h"

namespace id_counters_test {

namespace {

using IdCounters = model_test::tModelTablesEnvironment;

TEST_F(IdCounters, NewModelStartsEachKindAtItsBase) {
  EXPECT_EQ(model->NewId(ID_ENT), 100);
  EXPECT_EQ(model->NewId(ID_FLD), 400);
  EXPECT_EQ(model->NewId(ID_SEQ), 2600);
  EXPECT_EQ(model->NewId(ID_ENT), 101);  // kinds are independent
  EXPECT_EQ(model->PeekId(ID_REL), 200);
}

TEST_F(IdCounters, PeekDoesNotDrawAndNewIdHandsOutThePeekedValue) {
  const int32_t peeked = model->PeekId(ID_IDX);
  EXPECT_EQ(model->PeekId(ID_IDX), peeked);
  EXPECT_EQ(model->NewId(ID_IDX), peeked);
  EXPECT_EQ(model->PeekId(ID_IDX), peeked + 1);
}

TEST_F(IdCounters, LoadTakesStoredValuesAndTurnsZeroIntoTheBase) {
  StoreSetting("LAST_FLD", "1234");
  StoreSetting("LAST_ENT", "0");
  model->ReleaseDescriptors();
  model->LoadIdCounters();
  EXPECT_EQ(model->NewId(ID_FLD), 1234);
  EXPECT_EQ(model->PeekId(ID_ENT), 100);
  EXPECT_EQ(model->PeekId(ID_SEQ), 2600);  // empty field
}

TEST_F(IdCounters, SaveWritesOnlyChangedCountersAndSurvivesAReload) {
  model->SaveIdCounters();  // the fields still hold 0: every counter is written once
  model->ReleaseDescriptors();
  EXPECT_STREQ(StoredSetting("LAST_DOM").c_str(), "900");

  model->SaveIdCounters();
  EXPECT_FALSE(model->GetGlobalsDescr()->Changed());  // unchanged: nothing written

  model->NewId(ID_DOM);
  model->SaveIdCounters();
  EXPECT_TRUE(model->GetGlobalsDescr()->Changed());
  model->ReleaseDescriptors();
  EXPECT_STREQ(StoredSetting("LAST_DOM").c_str(), "901");

  tRef<tDataModel> reopened(new tDataModel("Orders", dict.Get(), nullptr));
  reopened->LoadIdCounters();
  EXPECT_EQ(reopened->NewId(ID_DOM), 901);
  reopened->ReleaseDescriptors();
}

TEST_F(IdCounters, OutOfRangeKindsDrawNothing) {
  EXPECT_EQ(model->NewId(-1), 0);
  EXPECT_EQ(model->PeekId(ID_KIND_COUNT), 0);
  EXPECT_STREQ(id_counter_field(ID_KIND_COUNT), "");
  EXPECT_STREQ(id_counter_field(ID_CHECK), "LAST_CHECK");
}

TEST_F(IdCounters, SingleLetterSettings) {
  StoreSetting("NUMBASED", "T");
  StoreSetting("FRGN_INDEX", "F");
  EXPECT_TRUE(model->IsNumBased());
  EXPECT_FALSE(model->IsForeignIndexOn());
  EXPECT_FALSE(model->IsPrimaryIndexOn());  // blank
  model->SetPrimaryIndex(true);
  model->SetOnline(false);
  EXPECT_TRUE(model->IsPrimaryIndexOn());
  model->ReleaseDescriptors();
  EXPECT_STREQ(StoredSetting("PRIM_INDEX").c_str(), "T");
  EXPECT_STREQ(StoredSetting("ONLINE").c_str(), "F");
  EXPECT_TRUE(is_online_mode());
}

TEST_F(IdCounters, FieldNameTemplateFallsBackToTheApplicationsOne) {
  tDataModel::SetApplicationFieldNameTemplate("%P_%F");
  EXPECT_STREQ(model->GetFieldNameTemplate().Str(), "%P_%F");
  StoreSetting("FLD_N_TMPL", "  F_%F  ");
  model->ReleaseDescriptors();
  EXPECT_STREQ(model->GetFieldNameTemplate().Str(), "F_%F");
  tDataModel::SetApplicationFieldNameTemplate("");
}

}  // namespace

}  // namespace id_counters_test
