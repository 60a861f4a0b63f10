// The field merge on two shops: a field only one side has added to the other (its position, type
// and length carried) or deleted, a changed field brought in line in either direction, a field
// whose user domain the target lacks refused with a red line, and a key field deleted from a
// parent leaving the fields migrated into its child in place without marking anything attached.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_fields.h"
#include "compare/merge/merge_lookup.h"
#include "compare/model_compare.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "tests/compare/compare_fixture.h"
#include "tests/compare/merge/recording_merge_log.h"

namespace compare_test {
namespace merge_field_test {
namespace {

class FieldMergeTest : public tCompareFixture {
 protected:
  const char* Dbms() const override { return kMysql; }

  // The comparison of the two models, with a field merge over it.
  void Start() {
    compare = Build();
    steps = std::make_unique<tMergeSteps>(compare.Get(), &log);
    merge = std::make_unique<tFieldMerge>(compare.Get(), steps.get(), &log);
  }
  void TearDown() override {
    merge.reset();
    steps.reset();
    compare.Reset(nullptr);
    tCompareFixture::TearDown();
  }
  // The entity object of that name and its field member of that name.
  std::pair<tModelCompareObject*, tModelCompareObject*> Find(const char* entityName, const char* fieldName) {
    pModelCompareObject_tCollect* results = compare->Results();
    for (int32_t i = 1; results != nullptr && i <= results->Count(); ++i) {
      auto* entity = dynamic_cast<tModelCompareEntity*>(results->At(i));
      if (entity == nullptr || !(entity->name == entityName)) continue;
      for (int32_t m = 1; m <= entity->Fields()->Count(); ++m)
        if (entity->Fields()->At(m)->name == fieldName) return {entity, entity->Fields()->At(m)};
    }
    ADD_FAILURE() << entityName << "." << fieldName << " not compared\n" << Dump(*compare);
    return {nullptr, nullptr};
  }
  // The field given the action and merged with it.
  void MergeField(const char* entityName, const char* fieldName, int32_t action) {
    auto [entity, field] = Find(entityName, fieldName);
    ASSERT_NE(field, nullptr);
    field->action = action;
    merge->Merge(field, entity, action);
  }
  // The field moved onto a new user domain of that type, as the fields' browser does it, in the
  // model the helpers work on; the domain's identifier.
  int32_t MoveOntoNewDomain(int32_t fieldId, const char* domain, int32_t type, int32_t length,
                            int32_t decimals) {
    const int32_t id = AddDomain(domain, type, length, decimals);
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), fieldId));
    field->PutFieldLong(id, field->Column("I_DOMAIN"));
    field->ApplyDomain(id);
    field->Flush();
    return id;
  }
  // "NAME:number:type:len" of the field, "none" when the entity has no field of that name.
  static std::string FieldRow(tDataModel* of, int32_t entityId, const char* name) {
    tRef<tEntityFieldsDescr> fields(of->NewEntityFieldsDescr(entityId));
    const int32_t record = fields->FindName(name);
    if (record <= 0) return "none";
    tRef<tFieldDescr> field(dynamic_cast<tFieldDescr*>(fields->GetItem(record)));
    return std::string(tString(field->GetName()).Str()) + ":" + std::to_string(field->GetNumber()) + ":" +
           tString(field->GetType()).Str() + ":" + std::to_string(field->GetLen());
  }

  tRecordingMergeLog log;
  tRef<tModelCompare> compare;
  std::unique_ptr<tMergeSteps> steps;
  std::unique_ptr<tFieldMerge> merge;
};

// NOTE on one side only, each action; and NAME's length changed, in both directions.
struct tFieldCase {
  const char* what;
  bool noteInCurrent;
  int32_t comparedNameLength;
  const char* field;
  int32_t action;
  std::string current, compared;  // FieldRow afterwards
  std::string line;
};
const tFieldCase kFieldCases[] = {
    {"CurrentOnlyAddedToCompared", true, 40, "NOTE", kCompareApplyToCompared, "NOTE:3:C:100", "NOTE:3:C:100",
     "Adding Field NOTE to Model: Branch ..."},
    {"CurrentOnlyDeleted", true, 40, "NOTE", kCompareApplyToCurrent, "none", "none",
     "Removing Field NOTE from Model: Shop ..."},
    {"ComparedOnlyAddedToCurrent", false, 40, "NOTE", kCompareApplyToCurrent, "NOTE:3:C:100", "NOTE:3:C:100",
     "Adding Field NOTE to Model: Shop ..."},
    {"ComparedOnlyDeleted", false, 40, "NOTE", kCompareApplyToCompared, "none", "none",
     "Removing Field NOTE from Model: Branch ..."},
    {"LengthIntoCurrent", true, 60, "NAME", kCompareApplyToCurrent, "NAME:2:C:60", "NAME:2:C:60",
     "Modify Field NAME::Length in Model: Shop ..."},
    {"LengthIntoCompared", true, 60, "NAME", kCompareApplyToCompared, "NAME:2:C:40", "NAME:2:C:40",
     "Modify Field NAME::Length in Model: Branch ..."},
};

void PrintTo(const tFieldCase& c, std::ostream* os) {
  *os << c.what;
}

class FieldStatusActionTest : public FieldMergeTest, public ::testing::WithParamInterface<tFieldCase> {};

TEST_P(FieldStatusActionTest, EffectAndLine) {
  const tFieldCase& c = GetParam();
  tShopSchema current;
  tShopSchema compared;
  current.withNote = c.noteInCurrent;
  compared.withNote = !c.noteInCurrent || std::string(c.field) == "NAME";
  compared.nameLength = c.comparedNameLength;
  MakeModels(current, compared);
  Start();
  ASSERT_NO_FATAL_FAILURE(MergeField("CUSTOMER", c.field, c.action));
  EXPECT_EQ(FieldRow(model.Get(), kCustomer, c.field), c.current);
  EXPECT_EQ(FieldRow(other.Get(), kCustomer, c.field), c.compared);
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), c.line), log.lines.end())
      << ::testing::PrintToString(log.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldStatusActionTest, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<tFieldCase>& param) { return param.param.what; });

// ORDERS.TOTAL on D_MONEY added to a model without D_MONEY: refused, with the red line.
TEST_F(FieldMergeTest, MissingUserDomainRefusesTheAddition) {
  tShopSchema compared;
  MakeModels({}, compared);
  // The compared model's TOTAL and its domain go: the domain stays used by no field.
  OnCompared([&] {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kOrders));
    fields->DeleteAt(fields->FindName("TOTAL"));
    tDomainsDescr* domains = model->GetDomainsDescr();
    domains->DeleteAt(domains->FindName("D_MONEY"));
  });
  Start();
  auto [entity, field] = Find("ORDERS", "TOTAL");
  ASSERT_NE(field, nullptr);
  merge->Merge(field, entity, kCompareApplyToCompared);
  EXPECT_EQ(FieldRow(other.Get(), kOrders, "TOTAL"), "none");
  EXPECT_EQ(log.lines, std::vector<std::string>{
                           "red: Error: Cannot Add field TOTAL in Model: Branch ,domain D_MONEY not found"});
}

// ORDERS.TOTAL moved to D_PRICE in the compared model (with its NULL changed); merged into the
// current model. With D_PRICE in the current model the field takes it (its identifier there);
// without, the red domain line, and the field keeps its domain and type while NULL, length and
// decimals are still carried.
class FieldDomainChangeTest : public FieldMergeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FieldDomainChangeTest, TakesTheTargetsNamesakeOrKeepsItsType) {
  const bool targetHasDomain = GetParam();
  MakeModels({}, {});
  int32_t currentPrice = 0;
  if (targetHasDomain) currentPrice = AddDomain("D_PRICE", kMysqlTypes.decimal, 16, 4);
  int32_t currentMoney = 0;
  {
    tRef<tFieldDescr> total(new_field_by_id(model.Get(), kOrderTotal));
    currentMoney = total->GetDomainId();
  }
  OnCompared([&] {
    MoveOntoNewDomain(kOrderTotal, "D_PRICE", kMysqlTypes.decimal, 14, 4);
    tRef<tFieldDescr> total(new_field_by_id(model.Get(), kOrderTotal));
    total->PutField("F", total->Column("NULL"));
    total->Flush();
  });
  Start();
  ASSERT_NO_FATAL_FAILURE(MergeField("ORDERS", "TOTAL", kCompareApplyToCurrent));
  tRef<tFieldDescr> total(new_field_by_id(model.Get(), kOrderTotal));
  EXPECT_FALSE(total->IsNull()) << "NULL is carried either way";
  const bool refused =
      std::find(log.lines.begin(), log.lines.end(),
                "red: Error: Cannot Modify field TOTAL::Domain in Model: Shop ,domain D_PRICE not found") !=
      log.lines.end();
  EXPECT_EQ(refused, !targetHasDomain) << ::testing::PrintToString(log.lines);
  EXPECT_EQ(total->GetDomainId(), targetHasDomain ? currentPrice : currentMoney);
  EXPECT_EQ(total->GetTypeId(), kMysqlTypes.decimal);
  // Length and decimals are properties of their own and follow the source either way.
  EXPECT_EQ(total->GetLen(), 14);
  EXPECT_EQ(total->GetDec(), 4);
}

INSTANTIATE_TEST_SUITE_P(BothCases, FieldDomainChangeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "TargetHasTheDomain" : "TargetLacksTheDomain";
                         });

// ORDERS.TOTAL moved to D_CODE, a VARCHAR domain, in the compared model; the current model lacks
// D_CODE. The refused domain leaves the whole type as it was: the field's TYPE is not taken
// from the other side on its own.
TEST_F(FieldMergeTest, RefusedDomainLeavesTheTypeAlone) {
  MakeModels({}, {});
  OnCompared([&] { MoveOntoNewDomain(kOrderTotal, "D_CODE", kMysqlTypes.varchar, 12, 0); });
  Start();
  ASSERT_NO_FATAL_FAILURE(MergeField("ORDERS", "TOTAL", kCompareApplyToCurrent));
  EXPECT_EQ(FieldRow(model.Get(), kOrders, "TOTAL"), "TOTAL:3:N:12");
  tRef<tFieldDescr> total(new_field_by_id(model.Get(), kOrderTotal));
  EXPECT_EQ(total->GetTypeId(), kMysqlTypes.decimal);
  EXPECT_FALSE(total->IsObject());
}

// CUSTOMER.NAME on the base type VARCHAR(*) 40 in the current model and on the user domain
// D_TEXT (VARCHAR 40) in the compared one: merged into the compared model, NAME takes the base
// type and keeps its length 40, not the base type's default length.
TEST_F(FieldMergeTest, FieldMovedOntoABaseTypeKeepsItsLength) {
  MakeModels({}, {});
  OnCompared([&] { MoveOntoNewDomain(kCustomerName, "D_TEXT", kMysqlTypes.varchar, 40, 0); });
  Start();
  ASSERT_NO_FATAL_FAILURE(MergeField("CUSTOMER", "NAME", kCompareApplyToCompared));
  tRef<tFieldDescr> name(new_field_by_id(other.Get(), kCustomerName));
  EXPECT_EQ(name->GetDomainId(), kMysqlTypes.varchar);
  EXPECT_EQ(name->GetTypeId(), kMysqlTypes.varchar);
  EXPECT_EQ(name->GetLen(), 40);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Modify Field NAME::Domain in Model: Branch ..."});
}

// A default is carried to a new field between two SQL models by its name: the target's default
// of that name, or none when the target has none of that name; never the source's identifier.
class FieldDefaultTest : public FieldMergeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FieldDefaultTest, NewFieldTakesTheTargetsDefaultOfTheSameName) {
  const bool targetHasDefault = GetParam();
  tShopSchema compared;
  compared.withNote = false;
  MakeModels({}, compared);
  const int32_t currentDefault =
      AddObject(model->GetDefaultsDescr(), {{"NAME", "DF_NOTE"}, {"TYPE", "D"}, {"CODE", "'none'"}});
  int32_t comparedDefault = 0;
  OnCompared([&] {
    // A check of another kind first, so that the identifiers of the two models differ.
    AddObject(model->GetRulesDescr(), {{"NAME", "R_FIRST"}, {"TYPE", "R"}, {"CODE", "1 = 1"}});
    if (targetHasDefault)
      comparedDefault =
          AddObject(model->GetDefaultsDescr(), {{"NAME", "DF_NOTE"}, {"TYPE", "D"}, {"CODE", "'none'"}});
  });
  ASSERT_NE(currentDefault, comparedDefault);
  {
    tRef<tFieldDescr> note(new_field_by_id(model.Get(), kCustomerNote));
    note->PutFieldLong(currentDefault, note->Column("I_DEFAULT"));
    note->Flush();
  }
  Start();
  auto [entity, field] = Find("CUSTOMER", "NOTE");
  ASSERT_NE(field, nullptr);
  merge->Merge(field, entity, kCompareApplyToCompared);
  tRef<tEntityFieldsDescr> fields(other->NewEntityFieldsDescr(kCustomer));
  const int32_t record = fields->FindName("NOTE");
  ASSERT_GT(record, 0);
  tRef<tFieldDescr> added(dynamic_cast<tFieldDescr*>(fields->GetItem(record)));
  EXPECT_EQ(field_long(added.Get(), "I_DEFAULT"), comparedDefault);
  EXPECT_EQ(field_long(added.Get(), "I_RULE"), 0);
}

INSTANTIATE_TEST_SUITE_P(BothCases, FieldDefaultTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "TargetHasTheDefault" : "TargetLacksTheDefault";
                         });

// CUSTOMER.ID, the parent key of PLACED, deleted from the current model: ORDERS keeps CUSTOMER_ID
// (now without its link) and CUSTOMER is not left attached.
TEST_F(FieldMergeTest, DeletedKeyFieldLeavesTheChildsField) {
  MakeModels({}, {});
  // The compared model loses ID, so that the current one's ID is "current only".
  OnCompared([&] {
    tRef<tFieldDescr> id(new_field_by_id(model.Get(), kCustomerId));
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kCustomer));
    id->SetKeepMigratedFields(true);
    id->Unmigrate();
    const int32_t record = id->Record();
    id.Reset(nullptr);
    fields->DeleteAt(record);
  });
  Start();
  auto [entity, field] = Find("CUSTOMER", "ID");
  ASSERT_NE(field, nullptr);
  merge->Merge(field, entity, kCompareApplyToCurrent);
  EXPECT_EQ(FieldRow(model.Get(), kCustomer, "ID"), "none");
  EXPECT_EQ(FieldRow(model.Get(), kOrders, "CUSTOMER_ID"), "CUSTOMER_ID:2:N:11");
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model.Get(), kOrderCustomer));
  EXPECT_LE(links->First(), 0) << "the child field keeps no link";
  tRef<tEntityDescr> customer(new_entity_by_id(model.Get(), kCustomer));
  EXPECT_FALSE(customer->IsAttached());
}

// NOTE added to a FIREBIRD (DIALECT 3) model: its place, the target system's VARCHAR, its length.
class FieldMergeAcrossSystemsTest : public FieldMergeTest {
 protected:
  const char* ComparedDbms() const override { return kFirebird; }
};

TEST_F(FieldMergeAcrossSystemsTest, AddedFieldIsMappedToTheTargetSystem) {
  tShopSchema compared;
  compared.withNote = false;
  MakeModels({}, compared);
  Start();
  auto [entity, field] = Find("CUSTOMER", "NOTE");
  ASSERT_NE(field, nullptr);
  merge->Merge(field, entity, kCompareApplyToCompared);
  EXPECT_EQ(FieldRow(other.Get(), kCustomer, "NOTE"), "NOTE:3:C:100");
  tRef<tEntityFieldsDescr> fields(other->NewEntityFieldsDescr(kCustomer));
  tRef<tFieldDescr> added(dynamic_cast<tFieldDescr*>(fields->GetItem(fields->FindName("NOTE"))));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->GetTypeId(), kFirebirdTypes.varchar);
  EXPECT_EQ(added->GetDomainId(), kFirebirdTypes.varchar);
  EXPECT_FALSE(added->IsKey());
}

}  // namespace
}  // namespace merge_field_test
}  // namespace compare_test
