// Key changes carried between two generated models by the whole merge: a parent's new key field made a key in
// the other model with its foreign keys placed in the children (an existing child field of the source's
// foreign-key name linked, a relationship the source lacks migrating the key anew, a child without the
// source's foreign-key field refusing the whole change), and a key field taken out of the key keeping the
// fields migrated into the children. Afterwards both models pass the integrity check and the merged model's
// script runs on MariaDB.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_key_changes.h"
#include "compare/model_compare.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "model/data_model.h"
#include "tests/compare/merge/merge_scenario_fixture.h"

namespace merge_scenario {
namespace merge_key_change_test {
namespace {

constexpr int32_t kCode = 5900;  // G1.CODE, the key field one side adds

class KeyChangeMergeTest : public tMergeScenarioTest {
 protected:
  // The field of that name in the model's entity, or null.
  static tFieldDescr* FieldNamed(tDataModel* of, int32_t entityId, const char* name) {
    tRef<tEntityFieldsDescr> fields(of->NewEntityFieldsDescr(entityId));
    const int32_t record = fields ? fields->FindName(name) : -1;
    return record > 0 ? dynamic_cast<tFieldDescr*>(fields->GetItem(record)) : nullptr;
  }
  // "key" / "plain" / "none" for the field of that name, with "<-PARENT" for each of its links.
  static std::string FieldState(tDataModel* of, int32_t entityId, const char* name) {
    tRef<tFieldDescr> field(FieldNamed(of, entityId, name));
    if (!field) return "none";
    std::string state = field->IsKey() ? "key" : "plain";
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(of, field->GetId()));
    for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(of, record));
      tRef<tFieldDescr> parent(new_field_by_id(of, link->GetParentFieldId()));
      state += std::string("<-") + (parent ? tString(parent->GetName()).Str() : "?");
    }
    return state;
  }
  static bool Attached(tDataModel* of, int32_t entityId) {
    tRef<tEntityDescr> entity(new_entity_by_id(of, entityId));
    return entity && entity->IsAttached();
  }
  // G1.CODE (INT) made a key of the model the helpers work on: its key migrates into G1's children.
  void AddCodeKey() {
    const compare_test::tSystemTypes& types = compare_test::types_of(model->GetSetting("DBMS").Str());
    AddField(GenEntity(1), 4,
             {kCode, "CODE", types.integerName, 0, 0, true, false, false, "", types.integer});
  }
};

// The compared model has G1.CODE as a key, migrated into G2 and G3 as CODE; the current model
// lacks CODE everywhere. Merged into the current model: G1.CODE is added, then made the key, and
// each child's CODE (added by its entity's merge) becomes its foreign key. When a child's CODE is
// left out (its entity ignored), the key change is refused as a whole; a child on a relationship
// the source model lacks gets a foreign key migrated anew.
struct tNewKeyCase {
  const char* what;
  std::vector<int32_t> comparedWithout;  // entities the compared model lacks
  std::vector<std::string> ignored;      // entities left out of the merge
  std::string g1Code, g2Code, g3Code;    // the current model's fields afterwards
  bool refused;
  bool equalAfter;  // a second comparison finds nothing
};
const tNewKeyCase kNewKeyCases[] = {
    {"NamesakeForeignKeys", {}, {}, "key", "plain<-CODE", "plain<-CODE", false, true},
    {"ChildWithoutTheForeignKey", {}, {"G3"}, "plain", "plain", "none", true, false},
    // G3 and its relationship are the current model's alone and stay.
    {"RelationshipTheSourceLacks", {3}, {"G3"}, "key", "plain<-CODE", "plain<-CODE", false, false},
};

void PrintTo(const tNewKeyCase& c, std::ostream* os) {
  *os << c.what;
}

class NewKeyMergeTest : public KeyChangeMergeTest, public ::testing::WithParamInterface<tNewKeyCase> {};

TEST_P(NewKeyMergeTest, FindsOrMakesItsForeignKeys) {
  const tNewKeyCase& c = GetParam();
  tGeneratedSchema compared;
  compared.without = c.comparedWithout;
  MakeGeneratedModels({}, compared);
  OnCompared([&] { AddCodeKey(); });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareApplyToCurrent);
  for (const std::string& entity : c.ignored) SetAction(*compare, "Entity", entity, kCompareIgnore);
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  EXPECT_EQ(FieldState(model.Get(), GenEntity(1), "CODE"), c.g1Code);
  EXPECT_EQ(FieldState(model.Get(), GenEntity(2), "CODE"), c.g2Code);
  EXPECT_EQ(FieldState(model.Get(), GenEntity(3), "CODE"), c.g3Code);
  EXPECT_EQ(window.Has("red: Error: Cannot set field CODE to primary in Model: Shop ,no fk found"), c.refused)
      << ::testing::PrintToString(window.lines);
  EXPECT_TRUE(window.Has("Adding Field CODE to Model: Shop ...")) << ::testing::PrintToString(window.lines);
  if (c.equalAfter) {
    EXPECT_EQ(Remaining({}), "") << "a second comparison";
  }
  ExpectIntegrityClean();
  ExpectScriptRunsOnMariaDb(model.Get(), std::string("h3_new_key_") + c.what);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewKeyMergeTest, ::testing::ValuesIn(kNewKeyCases),
                         [](const ::testing::TestParamInfo<tNewKeyCase>& param) { return param.param.what; });

// A key field taken out of the key in the other model: the children keep the fields migrated from
// it (plain fields now, without links), and no entity is left marked attached, in either
// direction.
class KeyLeavingMergeTest : public KeyChangeMergeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeyLeavingMergeTest, KeepsTheChildrensFields) {
  const bool intoCompared = GetParam();
  MakeGeneratedModels({}, {});
  // The side that has CODE as a key is the one the merge changes; the other has CODE in every
  // entity as a plain field, not null as the key and its foreign keys are.
  const auto addPlainCodes = [&] {
    const compare_test::tSystemTypes& types = compare_test::types_of(model->GetSetting("DBMS").Str());
    AddField(GenEntity(1), 4,
             {kCode, "CODE", types.integerName, 0, 0, false, false, false, "", types.integer});
    AddField(GenEntity(2), 5,
             {kCode + 1, "CODE", types.integerName, 0, 0, false, false, false, "", types.integer});
    AddField(GenEntity(3), 5,
             {kCode + 2, "CODE", types.integerName, 0, 0, false, false, false, "", types.integer});
  };
  if (intoCompared) {
    OnCompared([&] { AddCodeKey(); });
    addPlainCodes();
  } else {
    AddCodeKey();
    OnCompared(addPlainCodes);
  }
  ASSERT_FALSE(HasFatalFailure());
  tDataModel* target = intoCompared ? other.Get() : model.Get();
  ASSERT_EQ(FieldState(target, GenEntity(2), "CODE"), "plain<-CODE");
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  const int32_t action = intoCompared ? kCompareApplyToCompared : kCompareApplyToCurrent;
  SetAction(*compare, "Entity", "G1", action);
  ASSERT_NE(SetAction(*compare, "Field", "CODE", action, "G1"), nullptr);
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  const std::string modelName = intoCompared ? "Branch" : "Shop";
  EXPECT_TRUE(window.Has("Modify Field CODE::PK in Model: " + modelName + " ..."))
      << ::testing::PrintToString(window.lines);
  EXPECT_EQ(FieldState(target, GenEntity(1), "CODE"), "plain");
  EXPECT_EQ(FieldState(target, GenEntity(2), "CODE"), "plain");
  EXPECT_EQ(FieldState(target, GenEntity(3), "CODE"), "plain");
  for (int32_t k = 1; k <= 3; ++k) EXPECT_FALSE(Attached(target, GenEntity(k))) << "G" << k;
  EXPECT_EQ(Remaining({}), "") << "a second comparison";
  ExpectIntegrityClean();
}

INSTANTIATE_TEST_SUITE_P(BothWays, KeyLeavingMergeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "IntoCompared" : "IntoCurrent";
                         });

// An object-typed key field of two ORACLE models: ADDR of type ADDRESS_T (STREET, ZIP), its key
// attribute STREET in the current model and ZIP in the compared one, the element identifiers
// apart. Merged either way, the target's PK_O_ATTR is the source's attribute names resolved
// through the target's own type, with the "Key Attributes" line. With the field not yet a key in
// the target, it becomes one, its attributes rebuilt the same way, without a "PK" line.
struct tObjectKeyCase {
  const char* what;
  bool intoCompared;
  bool targetKey;  // the target's ADDR is a key before the merge
};
const tObjectKeyCase kObjectKeyCases[] = {
    {"AttributesIntoCurrent", false, true},
    {"AttributesIntoCompared", true, true},
    {"MadeKeyInCurrent", false, false},
};
void PrintTo(const tObjectKeyCase& c, std::ostream* os) {
  *os << c.what;
}

class ObjectKeyMergeTest : public KeyChangeMergeTest, public ::testing::WithParamInterface<tObjectKeyCase> {
 protected:
  const char* Dbms() const override { return "ORACLE"; }

  // ADDRESS_T with STREET and ZIP, the entity PLACE with ADDR of that type (a key on the element
  // named, or no key when keyElement is empty) in the model the helpers work on; the identifier of
  // each element by name.
  std::pair<int32_t, int32_t> MakePlace(const std::string& keyElement, int32_t firstElement) {
    const int32_t type =
        AddObject(model->GetDataObjectsTypeDescr(), {{"NAME", "ADDRESS_T"}, {"OBJ_TYPE", "O"}});
    NextIdentifier(ID_DOTYL, firstElement);
    tRef<tDataObjectsTypeElDescr> elements(model->NewObjectTypeElsDescr(type));
    int32_t ids[2] = {};
    const char* names[2] = {"STREET", "ZIP"};
    for (int32_t i = 0; i < 2; ++i)
      ids[i] = AddObject(
          elements.Get(),
          {{"NAME", names[i]}, {"ELEM_TYPE", "A"}, {"IS_OBJECT", "F"}, {"I_TYPE", "90101"}, {"LEN", "40"}});
    AddEntity(kPlace, "PLACE");
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kPlace));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0);
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    put_field_text(field.Get(), "NAME", "ADDR");
    put_field_text(field.Get(), "IS_OBJECT", "T");
    field->ResetToUdt();
    put_field_long(field.Get(), "I_DOMAIN", type);
    field->Flush();
    if (!keyElement.empty()) {
      put_field_text(field.Get(), "P_KEY", "T");
      put_field_text(field.Get(), "PK_O_ATTR",
                     (std::to_string(keyElement == "ZIP" ? ids[1] : ids[0]) + "|/").c_str());
      field->Flush();
    }
    return {ids[0], ids[1]};
  }
  static constexpr int32_t kPlace = 400;
};

TEST_P(ObjectKeyMergeTest, AttributesResolvedThroughTheTargetsType) {
  const tObjectKeyCase& c = GetParam();
  // The source keys on its own element; the target keys on the other one (or not at all).
  const std::string sourceKey = c.intoCompared ? "STREET" : "ZIP";
  const std::string targetKey = c.targetKey ? (c.intoCompared ? "ZIP" : "STREET") : "";
  std::pair<int32_t, int32_t> targetIds;
  if (c.intoCompared) {
    MakePlace(sourceKey, 2600);
    OnCompared([&] { targetIds = MakePlace(targetKey, 2700); });
  } else {
    targetIds = MakePlace(targetKey, 2600);
    OnCompared([&] { MakePlace(sourceKey, 2700); });
  }
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  const int32_t action = c.intoCompared ? kCompareApplyToCompared : kCompareApplyToCurrent;
  SetAction(*compare, "Entity", "PLACE", action);
  ASSERT_NE(SetAction(*compare, "Field", "ADDR", action, "PLACE"), nullptr);
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  tDataModel* target = c.intoCompared ? other.Get() : model.Get();
  tRef<tFieldDescr> addr(FieldNamed(target, kPlace, "ADDR"));
  ASSERT_TRUE(addr);
  EXPECT_TRUE(addr->IsKey());
  const int32_t expectedElement = c.intoCompared ? targetIds.first : targetIds.second;
  EXPECT_EQ(std::string(tString(addr->GetPkObjAttr()).Str()), std::to_string(expectedElement) + "|/");
  const std::string modelName = c.intoCompared ? "Branch" : "Shop";
  EXPECT_TRUE(window.Has("Modify Field ADDR::Key Attributes in Model: " + modelName + " ..."))
      << ::testing::PrintToString(window.lines);
  EXPECT_FALSE(window.Has("Modify Field ADDR::PK in Model: " + modelName + " ..."));
  EXPECT_EQ(Remaining({}), "") << "a second comparison";
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectKeyMergeTest, ::testing::ValuesIn(kObjectKeyCases),
                         [](const ::testing::TestParamInfo<tObjectKeyCase>& param) {
                           return param.param.what;
                         });

}  // namespace
}  // namespace merge_key_change_test
}  // namespace merge_scenario
