// The merge of compared relationships between two small families of entities: a relationship on
// one side only deleted or re-created on the other (its key links rebuilt by field name, a
// missing key field migrated, a sub-category found by title or made), the refusals with their
// lines, and a relationship of both sides brought level one way and the other.
//
// The family, made on each side as the test says:
//   PARENT  optionally P_NO (INT key), P_ID (INT key), C_REF (INT)
//   CHILD   C_ID (INT key), P_REF (INT; named P_LINK on a side that lacks the namesake)
//   CHILD2  C2_ID (INT key), P_REF2 (INT)
//   R_CHILD  PARENT 1:n CHILD, P_REF matched to P_ID (or, when asked, a new field migrated)

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_relationships.h"
#include "compare/model_compare.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/sub_cat.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "model/data_model.h"
#include "tests/compare/compare_fixture.h"
#include "tests/compare/merge/merge_scenario_fixture.h"

namespace compare_test {
namespace merge_relationship_test {
namespace {

constexpr int32_t kParent = 300;
constexpr int32_t kChild = 301;
constexpr int32_t kChild2 = 302;
constexpr int32_t kSupplier = 303;
constexpr int32_t kParentId = 3001;
constexpr int32_t kParentNo = 3000;
constexpr int32_t kParentChildRef = 3003;
constexpr int32_t kChildId = 3011;
constexpr int32_t kChildParentRef = 3012;
constexpr int32_t kChild2Id = 3021;
constexpr int32_t kChild2ParentRef = 3022;
constexpr int32_t kSupplierId = 3031;
constexpr int32_t kRelation = 400;
constexpr int32_t kRelation2 = 401;

// The test names of the case tables.
template <class tCase>
std::string case_name(const ::testing::TestParamInfo<tCase>& info) {
  return info.param.what;
}
std::string attached_name(const ::testing::TestParamInfo<const char*>& info) {
  return std::string("Attached") + info.param;
}

// What one side of the family has.
struct tFamily {
  bool parentNo = false;      // PARENT keyed by P_NO and P_ID, in this order
  bool childNamesake = true;  // CHILD's reference field is P_REF (else P_LINK)
  bool supplier = false;      // an entity SUPPLIER (S_ID key)
  // The reference fields in the key: CHILD's and CHILD2's (as the sub-types of a sub-category
  // and the children of an identifying relationship have them), PARENT's C_REF.
  bool childRefKey = false;
  bool parentRefKey = false;
};

// The model's relationship of that name; null when it has none.
tRef<tRelationDescr> relation_named(tDataModel* of, const std::string& name) {
  tTableDescr* relations = of->GetRelationsDescr();
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(dynamic_cast<tRelationDescr*>(relations->GetItem(record)));
    if (relation && std::string(tString(relation->GetName()).Str()) == name) return relation;
  }
  return tRef<tRelationDescr>();
}

// Sub-categories made as the diagram's tools make them, on either fixture.
template <class tBase>
class tSubCategoryMaking : public tBase {
 protected:
  // A sub-category of the entity made as the diagram's tool makes one, then titled on its sheet.
  int32_t AddSubCategory(int32_t entity, const char* title) {
    tRef<tSubCatDescr> subCat(new tSubCatDescr(this->model.Get(), entity, tSubCatDescr::kNewOf));
    EXPECT_TRUE(this->model->InsertObject(subCat.Get())) << title;
    EXPECT_TRUE(put_field_text(subCat.Get(), "TITLE", title));
    subCat->Flush();
    return subCat->GetId();
  }
  // A relationship of the sub-category as the diagram's tool draws one from the sub-category's
  // symbol to the child: type "3", the parent's key matched to the child field named (0: migrated
  // into a new field of the child).
  void AddSubCategoryRelation(int32_t id, int32_t subCat, int32_t parent, int32_t child, int32_t childField,
                              int32_t parentField, const char* name) {
    this->NextIdentifier(ID_REL, id);
    const tString migration = this->model->GetSetting("MIGRATION");
    this->model->PutSetting("MIGRATION", "A");
    this->model->fieldMatchingAllowed = true;
    tFieldMatcher previous = set_field_matcher([&](tRelationDescr&, std::vector<tFieldMatch>& rows) {
      for (tFieldMatch& row : rows)
        if (row.parentFieldId == parentField) row.childFieldId = childField;
      return true;
    });
    tRef<tRelationDescr> relation(new tRelationDescr(this->model.Get(), parent, child, '3'));
    relation->SetNewSubCatId(subCat);
    EXPECT_TRUE(this->model->InsertObject(relation.Get())) << name;
    set_field_matcher(std::move(previous));
    this->model->PutSetting("MIGRATION", migration);
    EXPECT_TRUE(relation->PutField(name, relation->FindText("NAME")));
    EXPECT_TRUE(relation->Flush());
  }
};

class tRelationshipMergeTest : public tSubCategoryMaking<tCompareFixture> {
 protected:
  // The family in the model the helpers work on.
  void MakeFamily(const tFamily& family) {
    const tSystemTypes& types = types_of(model->GetSetting("DBMS").Str());
    auto intField = [&](int32_t id, const char* name, bool key) {
      return template_test::tFieldRow{id, name, types.integerName, 0, 0, key, !key, false, "", types.integer};
    };
    AddEntity(kParent, "PARENT");
    if (family.parentNo) AddField(kParent, 1, intField(kParentNo, "P_NO", true));
    AddField(kParent, family.parentNo ? 2 : 1, intField(kParentId, "P_ID", true));
    AddField(kParent, family.parentNo ? 3 : 2, intField(kParentChildRef, "C_REF", family.parentRefKey));
    AddEntity(kChild, "CHILD");
    AddField(kChild, 1, intField(kChildId, "C_ID", true));
    AddField(kChild, 2,
             intField(kChildParentRef, family.childNamesake ? "P_REF" : "P_LINK", family.childRefKey));
    AddEntity(kChild2, "CHILD2");
    AddField(kChild2, 1, intField(kChild2Id, "C2_ID", true));
    AddField(kChild2, 2, intField(kChild2ParentRef, "P_REF2", family.childRefKey));
    if (family.supplier) {
      AddEntity(kSupplier, "SUPPLIER");
      AddField(kSupplier, 1, intField(kSupplierId, "S_ID", true));
    }
  }
  void MakeFamilies(const tFamily& current, const tFamily& compared) {
    tShopSchema none;
    none.empty = true;
    MakeModels(none, none);
    MakeFamily(current);
    OnCompared([&] { MakeFamily(compared); });
  }

  // R_CHILD in the model the helpers work on: matched to CHILD's reference field, or with a new
  // field migrated into CHILD.
  // The child's relationship renamed in the model the helpers work on.
  void RenameChildRelation(const char* name) {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), kRelation));
    ASSERT_TRUE(relation);
    EXPECT_TRUE(put_field_text(relation.Get(), "NAME", name));
    relation->Flush();
  }
  void AddChildRelation(bool matched, const std::string& deleteRule = "R") {
    std::vector<std::pair<int32_t, int32_t>> links;
    if (matched) links.push_back({kChildParentRef, kParentId});
    AddRelation(kRelation, kParent, kChild, '1', links, {{"NAME", "R_CHILD"}, {"E_DEL_RULE", deleteRule}});
  }

  // The comparison of the two families, and the merge over it.
  void Build(bool archive = false) {
    tCompareRun run;
    run.archive = archive;
    compare = tCompareFixture::Build(run);
    steps = std::make_unique<tMergeSteps>(compare.Get(), &log);
    merge = std::make_unique<tRelationshipMerge>(compare.Get(), steps.get(), &log);
  }
  // The compared relationships of the last build, from the entities' member lists.
  static std::vector<tModelCompareObject*> Relationships(tModelCompare& built) {
    std::vector<tModelCompareObject*> found;
    pModelCompareObject_tCollect* results = built.Results();
    for (int32_t i = 1; results != nullptr && i <= results->Count(); ++i) {
      auto* entity = dynamic_cast<tModelCompareEntity*>(results->At(i));
      pModelCompareObject_tCollect* members = entity != nullptr ? entity->Relationships() : nullptr;
      for (int32_t m = 1; members != nullptr && m <= members->Count(); ++m) found.push_back(members->At(m));
    }
    return found;
  }
  tModelCompareObject* Relationship(const std::string& name) {
    for (tModelCompareObject* object : Relationships(*compare))
      if (std::string(object->name.Str()) == name) return object;
    ADD_FAILURE() << "no compared relationship " << name;
    return nullptr;
  }
  // Merges the named compared relationship with the action.
  void MergeOne(const std::string& name, int32_t action) {
    tModelCompareObject* object = Relationship(name);
    if (object == nullptr) return;
    object->action = action;
    merge->Merge(object);
  }
  // "NAME status" of every compared relationship of a fresh comparison.
  std::vector<std::string> Differences(bool archive = false) {
    tCompareRun run;
    run.archive = archive;
    tRef<tModelCompare> again = tCompareFixture::Build(run);
    std::vector<std::string> lines;
    for (tModelCompareObject* object : Relationships(*again)) {
      std::string line = std::string(object->name.Str()) + " " + std::to_string(object->status);
      for (int32_t p = 1; p <= object->properties->Count(); ++p)
        line += std::string(" ") + object->properties->At(p)->name.Str();
      lines.push_back(line);
    }
    return lines;
  }

  static std::string FieldName(tDataModel* of, int32_t id) {
    tRef<tFieldDescr> field(new_field_by_id(of, id));
    return field ? std::string(tString(field->GetName()).Str()) : "?" + std::to_string(id);
  }
  // The relationship's links as "child field<-parent field", in link order.
  static std::vector<std::string> Links(tDataModel* of, int32_t relationId) {
    std::vector<std::string> links;
    tRef<tUniFieldsDescr> set(new tUniFieldsDescr(relationId, of));
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(of, record));
      links.push_back(FieldName(of, link->GetFieldId()) + "<-" + FieldName(of, link->GetParentFieldId()));
    }
    std::sort(links.begin(), links.end());
    return links;
  }
  static std::vector<std::string> FieldsOf(tDataModel* of, int32_t entity) {
    std::vector<std::string> names;
    tRef<tEntityFieldsDescr> fields(of->NewEntityFieldsDescr(entity));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(new tFieldDescr(of, record));
      names.push_back(std::string(tString(field->GetName()).Str()) + (field->IsKey() ? "*" : ""));
    }
    return names;
  }
  // "entity:title" of every sub-category of the model.
  static std::vector<std::string> SubCategories(tDataModel* of) {
    std::vector<std::string> rows;
    tTableDescr* subCats = of->GetSubCatsDescr();
    for (int32_t record = subCats->First(); record > 0; record = subCats->Skip(record, 1)) {
      tRef<tSubCatDescr> subCat(dynamic_cast<tSubCatDescr*>(subCats->GetItem(record)));
      if (subCat)
        rows.push_back(std::to_string(subCat->GetEntityId()) + ":" + tString(subCat->GetTitle()).Str());
    }
    return rows;
  }
  static int32_t RowCount(tTableDescr* set) {
    int32_t count = 0;
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) ++count;
    return count;
  }

  tRef<tModelCompare> compare;
  tRecordingMergeLog log;
  std::unique_ptr<tMergeSteps> steps;
  std::unique_ptr<tRelationshipMerge> merge;
};

// ---- A relationship on one side only, deleted there or added to the other side.

struct tOneSideCase {
  const char* what;
  bool inCurrent;  // R_CHILD is in Shop only (else in Branch only)
  int32_t action;
  bool added;  // the action adds it to the other side (else deletes it)
  const char* line;
};

class RelationshipMergeOneSide : public tRelationshipMergeTest,
                                 public ::testing::WithParamInterface<tOneSideCase> {};

// The relationship ends up on both sides, linked through the namesake child field, or on
// neither; either way a second comparison lists it no more.
TEST_P(RelationshipMergeOneSide, EndsLevelWithOneLogLine) {
  const tOneSideCase& c = GetParam();
  MakeFamilies({}, {});
  if (c.inCurrent) {
    AddChildRelation(true);
  } else {
    OnCompared([&] { AddChildRelation(true); });
  }
  ASSERT_FALSE(HasFatalFailure());
  Build();
  MergeOne("R_CHILD", c.action);
  EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
  for (tDataModel* side : {model.Get(), other.Get()}) {
    tRef<tRelationDescr> relation = relation_named(side, "R_CHILD");
    EXPECT_EQ(static_cast<bool>(relation), c.added) << side->GetSetting("NAME").Str();
    if (relation) {
      EXPECT_EQ(Links(side, relation->GetId()), std::vector<std::string>{"P_REF<-P_ID"});
      EXPECT_EQ(relation->GetParentId(), kParent);
      EXPECT_EQ(relation->GetChildId(), kChild);
    }
    // The matched child field stays whatever happens to the relationship.
    EXPECT_EQ(FieldsOf(side, kChild), (std::vector<std::string>{"C_ID*", "P_REF"}));
  }
  EXPECT_EQ(Differences(), std::vector<std::string>{}) << ::testing::PrintToString(log.lines);
}

const tOneSideCase kOneSideCases[] = {
    {"DeleteFromCurrent", true, kCompareApplyToCurrent, false,
     "Removing Relationship R_CHILD from Model: Shop ..."},
    {"AddToCompared", true, kCompareApplyToCompared, true,
     "Adding Relationship R_CHILD to Model: Branch ..."},
    {"AddToCurrent", false, kCompareApplyToCurrent, true, "Adding Relationship R_CHILD to Model: Shop ..."},
    {"DeleteFromCompared", false, kCompareApplyToCompared, false,
     "Removing Relationship R_CHILD from Model: Branch ..."},
};
INSTANTIATE_TEST_SUITE_P(Cases, RelationshipMergeOneSide, ::testing::ValuesIn(kOneSideCases),
                         case_name<tOneSideCase>);

class RelationshipMergeDeletion : public tRelationshipMergeTest,
                                  public ::testing::WithParamInterface<const char*> {};

// A deleted relationship leaves the field it made in the child (the field merge decides on it),
// and the child's ATTACHED as it was, marked or not: nothing is marked for the while.
TEST_P(RelationshipMergeDeletion, KeepsMigratedFieldsAndLeavesAttachedAsItWas) {
  const std::string attached = GetParam();
  MakeFamilies({}, {});
  AddChildRelation(false);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> withMigrated = FieldsOf(model.Get(), kChild);
  ASSERT_EQ(withMigrated.size(), 3u) << ::testing::PrintToString(withMigrated);
  {
    tRef<tEntityDescr> child(new_entity_by_id(model.Get(), kChild));
    ASSERT_TRUE(put_field_text(child.Get(), "ATTACHED", attached.c_str()));
    child->Flush();
  }
  Build();
  MergeOne("R_CHILD", kCompareApplyToCurrent);
  EXPECT_FALSE(relation_named(model.Get(), "R_CHILD"));
  EXPECT_EQ(FieldsOf(model.Get(), kChild), withMigrated);
  EXPECT_EQ(RowCount(model->GetUniFieldsDescr()), 0);
  tRef<tEntityDescr> child(new_entity_by_id(model.Get(), kChild));
  EXPECT_EQ(std::string(field_text(child.Get(), "ATTACHED").Str()), attached);
}
INSTANTIATE_TEST_SUITE_P(Attached, RelationshipMergeDeletion, ::testing::Values("F", "T"), attached_name);

// ---- Additions that are refused: one red line, nothing of the relationship written.

struct tRefusalCase {
  const char* what;
  tFamily current;
  tFamily compared;
  bool supplierParent;  // the relationship runs from SUPPLIER to CHILD
  const char* line;
};

class RelationshipMergeRefusal : public tRelationshipMergeTest,
                                 public ::testing::WithParamInterface<tRefusalCase> {};

TEST_P(RelationshipMergeRefusal, WritesOneRedLineAndNothingElse) {
  const tRefusalCase& c = GetParam();
  MakeFamilies(c.current, c.compared);
  // A sub-category relationship, so that a sub-category made too early would show.
  if (c.supplierParent) {
    const int32_t subCat = AddSubCategory(kSupplier, "SUPPLIED");
    AddSubCategoryRelation(kRelation, subCat, kSupplier, kChild, kChildParentRef, kSupplierId, "R_CHILD");
  } else {
    const int32_t subCat = AddSubCategory(kParent, "KINDS");
    AddSubCategoryRelation(kRelation, subCat, kParent, kChild, kChildParentRef, kParentId, "R_CHILD");
  }
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> fieldsBefore = FieldsOf(other.Get(), kChild);
  Build();
  MergeOne("R_CHILD", kCompareApplyToCompared);
  EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
  EXPECT_EQ(RowCount(other->GetRelationsDescr()), 0);
  EXPECT_EQ(RowCount(other->GetUniFieldsDescr()), 0);
  EXPECT_EQ(SubCategories(other.Get()), std::vector<std::string>{});
  EXPECT_EQ(FieldsOf(other.Get(), kChild), fieldsBefore);
}

const tRefusalCase kRefusalCases[] = {
    // The parent is looked for first: the child is not looked up.
    {"ParentMissing",
     {.supplier = true, .childRefKey = true},
     {},
     true,
     "red: Error: Cannot Add Relationship R_CHILD in Model: Branch ,Entity SUPPLIER not found"},
    // The source child's field that carries P_ID has no namesake in the target child.
    {"NoNamesakeForeignKey",
     {.childRefKey = true},
     {.childNamesake = false},
     false,
     "red: Error: Cannot Add Relationship R_CHILD in Model: Branch ,no fk found for pk P_ID"},
};
INSTANTIATE_TEST_SUITE_P(Cases, RelationshipMergeRefusal, ::testing::ValuesIn(kRefusalCases),
                         case_name<tRefusalCase>);

// A relationship that would close a cycle in the target is refused by the target (its warning)
// and leaves no sub-category there: the sub-category is made only once the relationship stands.
TEST_F(tRelationshipMergeTest, RelationshipRefusedAsACycleLeavesNoSubCategory) {
  // Shop: CHILD is the super-type of PARENT. Branch: PARENT identifies CHILD, whose key so takes
  // P_REF, a field Shop's CHILD lacks (it would be migrated anew).
  MakeFamilies({.childNamesake = false, .parentRefKey = true}, {.childRefKey = true});
  const int32_t subCat = AddSubCategory(kChild, "UPS");
  AddSubCategoryRelation(kRelation, subCat, kChild, kParent, kParentChildRef, kChildId, "R_UP");
  OnCompared([&] {
    AddRelation(kRelation2, kParent, kChild, '2', {{kChildParentRef, kParentId}}, {{"NAME", "R_DOWN"}});
  });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(SubCategories(other.Get()), std::vector<std::string>{});
  Build();
  const std::size_t shownBefore = boxes.Shown().size();
  MergeOne("R_UP", kCompareApplyToCompared);
  ASSERT_EQ(boxes.Shown().size(), shownBefore + 1);
  EXPECT_EQ(boxes.Shown().back().text, "Circularity is not allowed");
  EXPECT_EQ(log.lines,
            std::vector<std::string>{"red: Error: Cannot Add Relationship R_UP in Model: Branch ,the "
                                     "model refused it (a cycle of relationships?)"});
  EXPECT_FALSE(relation_named(other.Get(), "R_UP"));
  EXPECT_EQ(RowCount(other->GetRelationsDescr()), 1);
  EXPECT_EQ(SubCategories(other.Get()), std::vector<std::string>{});
}

// The target parent has key fields P_ID and P_NO, the source parent P_ID only: P_ID is linked to
// the target child's namesake of the source's linked field, P_NO migrates into a new child field,
// also where the target model matches migrated keys to existing fields (which, run over the whole
// key, would migrate P_ID a second time).
class RelationshipMergeKeyFields : public tRelationshipMergeTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(RelationshipMergeKeyFields, KeyFieldWithoutCounterpartMigratesIntoANewChildField) {
  tFamily twoKeys;
  twoKeys.parentNo = true;
  MakeFamilies({}, twoKeys);
  AddChildRelation(true);
  OnCompared([&] { model->PutSetting("MIGRATION", GetParam()); });
  ASSERT_FALSE(HasFatalFailure());
  Build();
  MergeOne("R_CHILD", kCompareApplyToCompared);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Adding Relationship R_CHILD to Model: Branch ..."});
  tRef<tRelationDescr> relation = relation_named(other.Get(), "R_CHILD");
  ASSERT_TRUE(relation);
  const std::vector<std::string> fields = FieldsOf(other.Get(), kChild);
  ASSERT_EQ(fields.size(), 3u) << ::testing::PrintToString(fields);
  EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 2),
            (std::vector<std::string>{"C_ID*", "P_REF"}));
  std::vector<std::string> expected{"P_REF<-P_ID", fields[2] + "<-P_NO"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Links(other.Get(), relation->GetId()), expected);
}
std::string migration_name(const ::testing::TestParamInfo<const char*>& info) {
  return std::string("Migration") + (*info.param != 0 ? info.param : "Default");
}
INSTANTIATE_TEST_SUITE_P(Migration, RelationshipMergeKeyFields, ::testing::Values("", "A"), migration_name);

// ---- Sub-categories: the target parent's sub-category of the same title, or one made once.

struct tSubCategoryCase {
  const char* what;
  std::vector<const char*> targetTitles;  // the target parent's sub-categories before
  std::vector<std::string> after;         // "entity:title" of the target's sub-categories after
  int32_t takenIndex;                     // which of them both relationships hang on
};

class RelationshipMergeSubCategory : public tRelationshipMergeTest,
                                     public ::testing::WithParamInterface<tSubCategoryCase> {};

// Two relationships of one sub-category of the source merged one after the other: both hang on
// the same sub-category of the target, the one of that title or the one made for the first.
TEST_P(RelationshipMergeSubCategory, BothRelationshipsShareOneSubCategoryFoundByTitle) {
  const tSubCategoryCase& c = GetParam();
  MakeFamilies({.childRefKey = true}, {.childRefKey = true});
  const int32_t kinds = AddSubCategory(kParent, "KINDS");
  AddSubCategoryRelation(kRelation, kinds, kParent, kChild, kChildParentRef, kParentId, "R_CHILD");
  AddSubCategoryRelation(kRelation2, kinds, kParent, kChild2, kChild2ParentRef, kParentId, "R_CHILD2");
  OnCompared([&] {
    for (const char* title : c.targetTitles) AddSubCategory(kParent, title);
  });
  ASSERT_FALSE(HasFatalFailure());
  Build();
  MergeOne("R_CHILD", kCompareApplyToCompared);
  MergeOne("R_CHILD2", kCompareApplyToCompared);
  EXPECT_EQ(SubCategories(other.Get()), c.after) << ::testing::PrintToString(log.lines);
  tTableDescr* subCats = other->GetSubCatsDescr();
  int32_t expectedId = 0;
  int32_t index = 0;
  for (int32_t record = subCats->First(); record > 0; record = subCats->Skip(record, 1), ++index) {
    tRef<tSubCatDescr> subCat(dynamic_cast<tSubCatDescr*>(subCats->GetItem(record)));
    if (index == c.takenIndex) expectedId = subCat->GetId();
  }
  ASSERT_GT(expectedId, 0);
  for (const char* name : {"R_CHILD", "R_CHILD2"}) {
    SCOPED_TRACE(name);
    tRef<tRelationDescr> relation = relation_named(other.Get(), name);
    ASSERT_TRUE(relation) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(relation->GetType(), '3');
    EXPECT_EQ(relation->GetSubCatId(), expectedId);
  }
  EXPECT_EQ(Links(other.Get(), relation_named(other.Get(), "R_CHILD2")->GetId()),
            std::vector<std::string>{"P_REF2<-P_ID"});
  EXPECT_EQ(Differences(), std::vector<std::string>{}) << ::testing::PrintToString(log.lines);
}

const tSubCategoryCase kSubCategoryCases[] = {
    {"MadeForTheFirst", {}, {"300:KINDS"}, 0},
    {"FoundByTitle", {"OTHER", "KINDS"}, {"300:OTHER", "300:KINDS"}, 1},
    {"OtherTitleOnly", {"OTHER"}, {"300:OTHER", "300:KINDS"}, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, RelationshipMergeSubCategory, ::testing::ValuesIn(kSubCategoryCases),
                         case_name<tSubCategoryCase>);

// ---- A relationship of both sides brought level.

struct tModifyCase {
  const char* what;
  int32_t action;
  const char* target;  // the model written
};

class RelationshipMergeModify : public tRelationshipMergeTest,
                                public ::testing::WithParamInterface<tModifyCase> {};

// Rule and name differ (paired by identifier, as an archive pairs them): the target takes the
// other side's rule and name, each logged, and a second comparison finds nothing.
TEST_P(RelationshipMergeModify, TakesTheOtherSidesRuleAndName) {
  const tModifyCase& c = GetParam();
  MakeFamilies({}, {});
  AddChildRelation(true, "C");
  OnCompared([&] {
    AddChildRelation(true, "R");
    RenameChildRelation("R_KID");
  });
  ASSERT_FALSE(HasFatalFailure());
  Build(true);
  std::vector<tModelCompareObject*> objects = Relationships(*compare);
  ASSERT_EQ(objects.size(), 1u);
  objects[0]->action = c.action;
  merge->Merge(objects[0]);
  const std::string target = c.target;
  for (const std::string& line : {"Modify Relationship R_CHILD::Delete Rule in Model: " + target + " ..."}) {
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), line), log.lines.end())
        << line << "\n"
        << ::testing::PrintToString(log.lines);
  }
  const std::string name = c.action == kCompareApplyToCurrent ? "R_KID" : "R_CHILD";
  for (tDataModel* side : {model.Get(), other.Get()}) {
    tRef<tRelationDescr> relation = relation_named(side, name);
    ASSERT_TRUE(relation) << name;
    EXPECT_EQ(std::string(field_text(relation.Get(), "E_DEL_RULE").Str()),
              c.action == kCompareApplyToCurrent ? "R" : "C");
  }
  EXPECT_EQ(Differences(true), std::vector<std::string>{}) << ::testing::PrintToString(log.lines);
}

const tModifyCase kModifyCases[] = {{"IntoCurrent", kCompareApplyToCurrent, "Shop"},
                                    {"IntoCompared", kCompareApplyToCompared, "Branch"}};
INSTANTIATE_TEST_SUITE_P(BothWays, RelationshipMergeModify, ::testing::ValuesIn(kModifyCases),
                         case_name<tModifyCase>);

// A new name that another relationship of the target already has is refused with a red line;
// the rest of the object's changes are still made.
TEST_F(tRelationshipMergeTest, RenameOntoATakenNameIsRefused) {
  MakeFamilies({}, {});
  AddChildRelation(true, "C");
  OnCompared([&] {
    AddChildRelation(true, "R");
    RenameChildRelation("R_KID");
    AddRelation(kRelation2, kParent, kChild2, '1', {{kChild2ParentRef, kParentId}}, {{"NAME", "R_CHILD"}});
  });
  ASSERT_FALSE(HasFatalFailure());
  Build(true);
  tModelCompareObject* object = nullptr;
  for (tModelCompareObject* candidate : Relationships(*compare))
    if (candidate->status == kCompareModified) object = candidate;
  ASSERT_NE(object, nullptr);
  object->action = kCompareApplyToCompared;
  merge->Merge(object);
  EXPECT_NE(
      std::find(log.lines.begin(), log.lines.end(),
                "red: Error: Cannot Rename Relationship R_KID to 'R_CHILD' in Model: Branch ,the object "
                "already exists"),
      log.lines.end())
      << ::testing::PrintToString(log.lines);
  tRef<tRelationDescr> kept(new_relation_by_id(other.Get(), kRelation));
  EXPECT_EQ(std::string(tString(kept->GetName()).Str()), "R_KID");
  EXPECT_EQ(std::string(field_text(kept.Get(), "E_DEL_RULE").Str()), "C");
}

// ---- Referential-integrity templates of a new relationship.

// The template of the source's insert rule: translated by name between models of one system;
// across systems a template means nothing in the other one and is not carried.
template <class tBase>
class tRiTemplateCase : public tBase {
 protected:
  void Run(bool sameSystem) {
    this->MakeFamilies({}, {});
    this->AddChildRelation(true);
    ASSERT_FALSE(this->HasFatalFailure());
    // A template of the source's system, as the relationship's sheet offers them.
    tTableDescr* templates = this->model->GetTrigTemplatesDescr();
    ASSERT_NE(templates, nullptr);
    int32_t templateId = 0;
    std::string templateName;
    for (int32_t record = templates->First(); record > 0 && templateId == 0;
         record = templates->Skip(record, 1)) {
      tRef<tDescriptor> row(templates->GetItem(record));
      templateName = field_text(row.Get(), "NAME").Str();
      if (!templateName.empty()) templateId = field_long(row.Get(), "IDENTIFIER");
    }
    ASSERT_GT(templateId, 0);
    {
      tRef<tRelationDescr> relation(new_relation_by_id(this->model.Get(), kRelation));
      ASSERT_TRUE(put_field_long(relation.Get(), "I_INSERT", templateId));
      relation->Flush();
    }
    this->Build();
    this->MergeOne("R_CHILD", kCompareApplyToCompared);
    tRef<tRelationDescr> added = relation_named(this->other.Get(), "R_CHILD");
    ASSERT_TRUE(added) << ::testing::PrintToString(this->log.lines);
    const int32_t carried = field_long(added.Get(), "I_INSERT");
    if (sameSystem) {
      tRef<tDescriptor> used(this->other->GetTrigTemplateById(carried));
      ASSERT_TRUE(used) << carried;
      EXPECT_EQ(std::string(field_text(used.Get(), "NAME").Str()), templateName);
    } else {
      EXPECT_EQ(carried, 0);
    }
  }
};

class RelationshipMergeRiSameSystem : public tRiTemplateCase<tRelationshipMergeTest> {};
class RelationshipMergeRiAcrossSystems : public tRiTemplateCase<tRelationshipMergeTest> {
 protected:
  const char* ComparedDbms() const override { return kFirebird; }
};

TEST_F(RelationshipMergeRiSameSystem, TemplateTranslatedByName) {
  Run(true);
}
TEST_F(RelationshipMergeRiAcrossSystems, TemplateNotCarried) {
  Run(false);
}

// ---- The whole merge.

class RelationshipMergeScenario : public tSubCategoryMaking<merge_scenario::tMergeScenarioTest> {};

// Two relationships of the current model carried into the compared one by the whole merge: one
// the compared model lost (its child field is still there), and a sub-category relationship whose
// new key field in the child the field and key merges carry first. Afterwards nothing differs,
// both models are sound and the compared model's script runs on the server.
TEST_F(RelationshipMergeScenario, RelationshipsFollowTheirFieldsIntoTheOtherModel) {
  using merge_scenario::GenEntity;
  merge_scenario::tGeneratedSchema schema;
  schema.entities = 4;
  MakeGeneratedModels(schema, schema);
  OnCompared([&] {
    tRef<tRelationDescr> lost(new_relation_by_id(model.Get(), merge_scenario::kGenRelation + 3));
    ASSERT_TRUE(lost);
    ASSERT_TRUE(model->DeleteObject(lost.Get()));
  });
  const int32_t kinds = AddSubCategory(GenEntity(1), "KINDS");
  AddSubCategoryRelation(merge_scenario::kGenRelation + 100, kinds, GenEntity(1), GenEntity(4), 0,
                         merge_scenario::GenField(1, 0), "R_SUB");
  ASSERT_FALSE(HasFatalFailure());
  compare_test::tCompareRun run;
  run.domains = run.views = run.procedures = false;
  tRef<tModelCompare> compare = Build(run);
  SetEveryAction(*compare, kCompareApplyToCompared);
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  for (const char* line :
       {"Adding Relationship R_G3 to Model: Branch ...", "Adding Relationship R_SUB to Model: Branch ..."})
    EXPECT_TRUE(window.Has(line)) << line << "\n" << ::testing::PrintToString(window.lines);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  EXPECT_EQ(Remaining(run), "");
  {
    tRef<tRelationDescr> relation = relation_named(other.Get(), "R_SUB");
    ASSERT_TRUE(relation);
    EXPECT_EQ(relation->GetType(), '3');
    tRef<tSubCatDescr> subCat(new tSubCatDescr(other.Get(), relation->GetSubCatId()));
    EXPECT_EQ(subCat->GetEntityId(), GenEntity(1));
    EXPECT_EQ(std::string(tString(subCat->GetTitle()).Str()), "KINDS");
  }
  ExpectIntegrityClean();
  ExpectScriptRunsOnMariaDb(other.Get(), "relationship_merge");
}

}  // namespace
}  // namespace merge_relationship_test
}  // namespace compare_test
