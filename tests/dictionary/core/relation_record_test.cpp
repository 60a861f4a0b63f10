// The relationship record and table: field switches that follow the model settings, titles and
// rule texts, components through labels, unique names, joins that follow an entity rename,
// re-matching on a foreign-index switch, and the template identifiers of older models.

#include <gtest/gtest.h>

#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace relation_record_test {
namespace {

class RelationRecord : public tRelationModelTest {
 protected:
  void SetUp() override {
    tRelationModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateKeyModel();
    customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
    orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    relation = Relate(customer, orders, '1');
  }
  tRelationDescr* Record() { return new_relation_by_id(model.Get(), relation); }

  int32_t customer = 0;
  int32_t orders = 0;
  int32_t relation = 0;
};

TEST_F(RelationRecord, SwitchesFollowTheModelSettingsOnD) {
  struct tCase {
    const char* field;
    const char* letter;
    const char* setting;
    const char* settingValue;
    bool answer;
  };
  const tCase cases[] = {
      {"DECLARE_FK", "D", "FRGN_CODE", "T", true},   {"DECLARE_FK", "D", "FRGN_CODE", "", false},
      {"DECLARE_FK", "Y", "FRGN_CODE", "", true},    {"RI_TRIGGER", "D", "TRIG_CODE", "T", true},
      {"RI_TRIGGER", "N", "TRIG_CODE", "T", false},  {"FRGN_INDEX", " ", "FRGN_INDEX", "T", true},
      {"FRGN_INDEX", " ", "FRGN_INDEX", "F", false}, {"FRGN_INDEX", "Y", "FRGN_INDEX", "F", true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.field) + "=" + test.letter + ", " + test.setting + "=" + test.settingValue);
    Put(kSlotRelations, relation, test.field, test.letter);
    model->PutSetting(test.setting, test.settingValue);
    tRef<tRelationDescr> record(Record());
    const std::string field = test.field;
    const bool answer = field == "DECLARE_FK"   ? record->IsDeclareFk()
                        : field == "RI_TRIGGER" ? record->IsRiTrigger()
                                                : record->WantsForeignIndex();
    EXPECT_EQ(answer, test.answer);
  }
}

TEST_F(RelationRecord, TitlesRulesAndComponents) {
  Put(kSlotRelations, relation, "TITLE", "places\r\nis placed by");
  Put(kSlotRelations, relation, "E_UPD_RULE", "C");
  Put(kSlotRelations, relation, "E_DEL_RULE", "R");
  Put(kSlotRelations, relation, "E_INS_RULE", "I");
  Put(kSlotRelations, relation, "E_UPDC_RUL", "U");
  tRef<tRelationDescr> record(Record());
  EXPECT_EQ(std::string(record->GetShortTitle().Str()), "places...");
  EXPECT_EQ(std::string(record->GetRiRulesText().Str()), "CRIU");  // ORACLE is of type SQL
  EXPECT_EQ(std::string(record->GetKeyPairsText().Str()), "From Customer (CUST_ID)  To Orders (CUST_ID)");
  // Fields of the other components are read through their labels and never written.
  const int32_t childName = record->FindText("Child->NAME");
  ASSERT_GT(childName, 1023);
  tString value;
  ASSERT_TRUE(record->GetField(value, childName));
  EXPECT_STREQ(tString(value.Trim()).Str(), "ORDERS");
  EXPECT_FALSE(record->PutField("OTHER", childName));
  EXPECT_EQ(Text(kSlotEntities, orders, "NAME"), "ORDERS");
  record.Reset(nullptr);
  CreateKeyModel("JET");
  const int32_t a = AddKeyedEntity("A", {"ID"});
  const int32_t b = AddKeyedEntity("B", {"NO"});
  const int32_t jet = Relate(a, b, '1');
  Put(kSlotRelations, jet, "E_UPD_RULE", "C");
  Put(kSlotRelations, jet, "E_DEL_RULE", "R");
  Put(kSlotRelations, jet, "E_INS_RULE", "I");
  tRef<tRelationDescr> jetRecord(new_relation_by_id(model.Get(), jet));
  // Jet leaves out the insert rule; being of type SQL it adds the child update rule ("R").
  EXPECT_EQ(std::string(jetRecord->GetRiRulesText().Str()), "CRR");
}

TEST_F(RelationRecord, UniqueNamesCountUpWithinTheLongestTableName) {
  tRef<tRelationsDescr> all(new tRelationsDescr(model.Get(), 0));
  EXPECT_EQ(std::string(all->UniqueDbmsName("FRESH", "FOXPRO").Str()), "FRESH");
  Put(kSlotRelations, relation, "NAME", "CUSTOMER");
  EXPECT_EQ(std::string(all->UniqueDbmsName("CUSTOMER", "FOXPRO").Str()), "CUSTOME0");
  for (int32_t counter = 0; counter <= 9; ++counter) {
    const int32_t more = Relate(customer, orders, '1');
    Put(kSlotRelations, more, "NAME", "CUSTOME" + std::to_string(counter));
  }
  EXPECT_EQ(std::string(all->UniqueDbmsName("CUSTOMER", "FOXPRO").Str()), "CUSTOM10");
}

TEST_F(RelationRecord, JoinTextsFollowARenamedEntityAsQualifier) {
  CreateKeyModel("JET");
  const int32_t old = AddKeyedEntity("OLD", {"ID"});
  const int32_t child = AddKeyedEntity("CHILD", {"NO"});
  const int32_t join = Relate(old, child, '1');
  Put(kSlotRelations, join, "NORMAL", "F");
  Put(kSlotRelations, join, "SQL_JOIN", "[OLD].ID = [CHILD].OLD_ID");
  tRef<tRelationsDescr> parents(new tRelationsDescr(model.Get(), old));
  parents->RenameEntityInJoins("OLD", "NEW");
  EXPECT_EQ(Text(kSlotRelations, join, "SQL_JOIN"), "[NEW].ID = [CHILD].OLD_ID");
}

TEST_F(RelationRecord, AChangedForeignIndexSwitchMatchesTheIndexAgain) {
  const int32_t foreign = Number(kSlotRelations, relation, "I_F_INDEX");
  ASSERT_GT(foreign, 0);
  {
    tRef<tRelationDescr> record(Record());
    record->PutField("N", record->Field("FRGN_INDEX"));
    record->Flush();
  }
  EXPECT_EQ(Number(kSlotRelations, relation, "I_F_INDEX"), 0);
  EXPECT_EQ(Number(kSlotIndexes, foreign, "IDENTIFIER"), -1);
  // "N" over "N" changes nothing, so nothing is matched.
  Put(kSlotRelations, relation, "I_F_INDEX", "777");
  {
    tRef<tRelationDescr> record(Record());
    record->PutField("N", record->Field("FRGN_INDEX"));
    record->Flush();
  }
  EXPECT_EQ(Number(kSlotRelations, relation, "I_F_INDEX"), 777);
}

TEST_F(RelationRecord, TurningTheModelSettingOnGivesDefaultRelationshipsTheirForeignIndex) {
  CreateKeyModel();
  model->PutSetting("FRGN_INDEX", "F");
  model->PutSetting("SEP_PI_FI", "T");
  customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t following = Relate(customer, orders, '1');
  const int32_t refusing = Relate(customer, orders, '1');
  Put(kSlotRelations, refusing, "FRGN_INDEX", "N");
  ASSERT_EQ(Number(kSlotRelations, following, "I_F_INDEX"), 0);
  model->PutSetting("FRGN_INDEX", "T");
  tRef<tRelationsDescr> all(new tRelationsDescr(model.Get(), 0));
  all->RematchDefaultForeignIndexes();
  const int32_t foreign = Number(kSlotRelations, following, "I_F_INDEX");
  ASSERT_GT(foreign, 0);
  EXPECT_EQ(MembersOf(foreign), (std::vector<std::string>{"CUST_ID"}));
  EXPECT_EQ(Text(kSlotRelations, following, "FRGN_INDEX"), "D");
  EXPECT_EQ(Number(kSlotRelations, refusing, "I_F_INDEX"), 0);
  // An older Jet model's blank switches become "D" and find their indexes the same way.
  Put(kSlotRelations, refusing, "FRGN_INDEX", "");
  all->UpgradeForeignIndexes();
  EXPECT_EQ(Text(kSlotRelations, refusing, "FRGN_INDEX"), "D");
  EXPECT_GT(Number(kSlotRelations, refusing, "I_F_INDEX"), 0);
}

TEST_F(RelationRecord, TemplateIdentifiersOfOlderModelsAreConverted) {
  tTableDescr* templates = model->GetTrigTemplatesDescr();
  ASSERT_NE(templates, nullptr);
  const int32_t record = templates->Append();
  tRef<tDescriptor> row(new tRecordDescr(templates, record));
  put_field_long(row.Get(), "IDENTIFIER", 4321);
  put_field_long(row.Get(), "USER", 7);
  row->Flush();
  Put(kSlotRelations, relation, "I_DELETE", "7");
  Put(kSlotRelations, relation, "I_INSERT", "8");
  tRef<tRelationsDescr> all(new tRelationsDescr(model.Get(), 0));
  all->ConvertRiTemplateIds();
  EXPECT_EQ(Number(kSlotRelations, relation, "I_DELETE"), 4321);
  EXPECT_EQ(Number(kSlotRelations, relation, "I_INSERT"), 8);
}

TEST_F(RelationRecord, KeyIndexesWithoutKeyTextsAreQueued) {
  Put(kSlotRelations, relation, "E_K_CHILD", "");
  Put(kSlotRelations, relation, "E_K_PAREN", "");
  keys->pending.clear();
  tRef<tRelationsDescr> all(new tRelationsDescr(model.Get(), 0));
  all->QueueKeyIndexes();
  EXPECT_TRUE(keys->IsPendingIndex(Number(kSlotRelations, relation, "I_F_INDEX")));
  EXPECT_TRUE(keys->IsPendingIndex(Number(kSlotEntities, customer, "I_INDEX")));
}

TEST_F(RelationRecord, ASubCategoryReadsItsSuperTypeThroughItsLabel) {
  tRef<tSubCatDescr> subCat(new tSubCatDescr(model.Get(), customer, tSubCatDescr::kNewOf));
  ASSERT_TRUE(subCat->Insert());
  const int32_t id = subCat->GetId();
  subCat.Reset(nullptr);
  tRef<tSubCatDescr> stored(new tSubCatDescr(model.Get(), id));
  ASSERT_GT(stored->GetRecordNumber(), 0);
  EXPECT_EQ(stored->GetEntityId(), customer);
  const int32_t parentName = stored->FindText("Parent->NAME");
  ASSERT_GT(parentName, 1023);
  tString value;
  ASSERT_TRUE(stored->GetField(value, parentName));
  EXPECT_STREQ(tString(value.Trim()).Str(), "CUSTOMER");
  EXPECT_FALSE(stored->PutField("X", parentName));
  EXPECT_TRUE(stored->PutField("Kinds", stored->FindText("TITLE")));
  EXPECT_TRUE(stored->Flush());
  EXPECT_EQ(std::string(stored->GetTitle().Str()), "Kinds");
  EXPECT_TRUE(keys->Saw("SubCategoryChanged " + std::to_string(id)));
}

}  // namespace
}  // namespace relation_record_test
}  // namespace relation_test
