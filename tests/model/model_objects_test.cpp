// The model's object operations on a model of the installed tables: inserting and deleting an
// object, the relationship chains above a detail entity with their key fields, the path graph
// built afresh, and the display records of the field browser.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/display_field_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_descr.h"
#include "model/meta_record_descr.h"
#include "model/path_manager.h"
#include "tests/support/model_rows.h"

namespace model_objects_test {

namespace {

using namespace model_rows;

// An object that only records what the model asked of it.
class tProbeObject : public tObjDescr {
 public:
  tProbeObject(tDataModel* model, bool answer) : tObjDescr(1, model), answer_(answer) {}
  tDescriptor* GetItem(int32_t) override { return nullptr; }
  bool Insert() override {
    ++inserts;
    return answer_;
  }
  bool Commit() override { return true; }
  bool Delete() override {
    ++deletes;
    return answer_;
  }
  tStringX* Validate(bool) override { return nullptr; }
  int inserts = 0;
  int deletes = 0;

 protected:
  tDescriptor* NewComponent(int32_t) override { return nullptr; }

 private:
  bool answer_;
};

std::vector<std::vector<int32_t>> lists(tCollectOf<tNumList>* chains) {
  std::vector<std::vector<int32_t>> out;
  for (int32_t n = 1; n <= chains->Count(); ++n) {
    std::vector<int32_t> chain;
    for (int32_t at = 0; at < chains->At(n)->Count(); ++at)
      chain.push_back(static_cast<int32_t>(chains->At(n)->Get(at)));
    out.push_back(chain);
  }
  return out;
}

std::vector<int32_t> values(const tNumList& list) {
  std::vector<int32_t> out;
  for (int32_t at = 0; at < list.Count(); ++at) out.push_back(static_cast<int32_t>(list.Get(at)));
  return out;
}

// B (1) is the parent of A (2) through R2 (102), A the parent of D (3) through R1 (101); each
// migrated key lies in the child's key. Fields: B 11; A 21, 22 (from 11); D 31, 32 (from 21),
// 33 (from 22, ancestor 11), 34 (no key).
class ModelObjectsTest : public tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    CreateModel("Chains", "ORACLE");
    AddRow(kEnt, {{"IDENTIFIER", "1"}, {"NAME", "B"}});
    AddRow(kEnt, {{"IDENTIFIER", "2"}, {"NAME", "A"}});
    AddRow(kEnt, {{"IDENTIFIER", "3"}, {"NAME", "D"}});
    Field(11, 1, 1, "B_ID", true);
    Field(21, 2, 1, "A_ID", true);
    Field(22, 2, 2, "A_B", true);
    Field(31, 3, 1, "D_ID", true);
    d_a_ = Field(32, 3, 2, "D_A", true);
    Field(33, 3, 3, "D_B", true);
    Field(34, 3, 4, "D_NOTE", false);
    Relation(101, 2, 3);
    Relation(102, 1, 2);
    Link(22, 11, 102, 11);
    Link(32, 21, 101, 21);
    Link(33, 22, 101, 11);
  }
  int32_t Field(int32_t id, int32_t entity, int32_t number, const char* name, bool key) {
    return AddRow(kFld, {{"IDENTIFIER", std::to_string(id)},
                         {"I_ENTITY", std::to_string(entity)},
                         {"NUMBER", std::to_string(number)},
                         {"NAME", name},
                         {"P_KEY", key ? "T" : "F"}});
  }
  void Relation(int32_t id, int32_t parent, int32_t child) {
    AddRow(kRel, {{"IDENTIFIER", std::to_string(id)},
                  {"NAME", "R" + std::to_string(id)},
                  {"I_PARENT", std::to_string(parent)},
                  {"I_CHILD", std::to_string(child)}});
  }
  void Link(int32_t field, int32_t parentField, int32_t relation, int32_t ancestor) {
    AddRow(kFk, {{"I_FIELD", std::to_string(field)},
                 {"I_PARENT", std::to_string(parentField)},
                 {"I_RELATION", std::to_string(relation)},
                 {"I_ANCESTOR", std::to_string(ancestor)},
                 {"P_KEY", "T"}});
  }
  std::vector<std::vector<int32_t>> Chains(int32_t entity) {
    tRef<tCollectOf<tNumList>> chains(model->GetMasterChains(entity));
    return lists(chains.Get());
  }

  int32_t d_a_ = 0;
};

TEST_F(ModelObjectsTest, InsertAndDeleteReachTheObjectAndMarkTheModel) {
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    tRef<tProbeObject> object(new tProbeObject(model.Get(), answer));
    model->ClearChanged();
    last_error().Set(1120038);
    EXPECT_EQ(model->InsertObject(object.Get()), answer);
    EXPECT_EQ(object->inserts, 1);
    EXPECT_TRUE(model->IsObjectsChanged());
    EXPECT_EQ(last_error().Code(), 0);

    model->ClearChanged();
    last_error().Set(1120038);
    EXPECT_EQ(model->DeleteObject(object.Get()), answer);
    EXPECT_EQ(object->deletes, 1);
    EXPECT_TRUE(model->IsObjectsChanged());
    EXPECT_EQ(last_error().Code(), 0);
  }
  EXPECT_FALSE(model->InsertObject(nullptr));
  EXPECT_FALSE(model->DeleteObject(nullptr));
}

TEST_F(ModelObjectsTest, MasterChainsFollowKeysUpwardsAndStopAtCycles) {
  tRef<tRelationDescr> r1(static_cast<tRelationDescr*>(model->GetRelationById(101)));
  ASSERT_TRUE(r1);
  EXPECT_TRUE(r1->IsFkInChildKey());
  EXPECT_EQ(Chains(3), (std::vector<std::vector<int32_t>>{{2, 101}, {1, 101, 102}}));
  EXPECT_TRUE(Chains(1).empty());  // B is no child

  // A cycle: D becomes the parent of B through a relationship that migrated nothing (so its
  // foreign key counts as in B's key); the chain goes round once and stops at R1.
  Relation(103, 3, 1);
  EXPECT_EQ(Chains(3), (std::vector<std::vector<int32_t>>{{2, 101}, {1, 101, 102}, {3, 101, 102, 103}}));

  // R1's foreign key leaves D's key: R1 still gives a chain of its own, but leads no further.
  PutRow(kFld, d_a_, "P_KEY", "F");
  tRef<tRelationDescr> again(static_cast<tRelationDescr*>(model->GetRelationById(101)));
  EXPECT_FALSE(again->IsFkInChildKey());
  EXPECT_EQ(Chains(3), (std::vector<std::vector<int32_t>>{{2, 101}}));
}

TEST_F(ModelObjectsTest, ChainKeysFollowTheMastersKeyDownToTheDetail) {
  struct tCase {
    std::vector<int32_t> chain;  // the relationship nearest the detail first
    std::vector<int32_t> keys;
    std::vector<int32_t> details;
  };
  const tCase cases[] = {
      {{101}, {21, 22}, {32, 33}},  // A's key fields reach D through R1
      {{101, 102}, {11}, {33}},     // B's key reaches A's A_B, then D's D_B
      {{102}, {11}, {22}},          //
      {{101, 999}, {}, {}},         // an unknown master relationship: nothing to follow
      {{999, 102}, {11}, {22}},     // an unknown step is skipped
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.chain));
    tNumList chain(false);
    for (const int32_t id : c.chain) chain.Push(id);
    tNumList keys(false);
    tNumList details(false);
    model->MapChainKeys(chain, keys, details);
    EXPECT_EQ(values(keys), c.keys);
    EXPECT_EQ(values(details), c.details);
  }
}

TEST_F(ModelObjectsTest, PathGraphTakesEveryRelationship) {
  tPathManager* paths = model->GetPathManager();
  ASSERT_NE(paths, nullptr);
  EXPECT_EQ(paths->FindRelItem(101), nullptr);  // written past the descriptors
  EXPECT_FALSE(model->LoadPathGraph());
  for (const int32_t id : {101, 102}) EXPECT_NE(paths->FindRelItem(id), nullptr) << id;
}

TEST_F(ModelObjectsTest, DisplayRecordJoinsFieldEntityAncestorAndItsEntity) {
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(3));
  ASSERT_TRUE(fields);
  const int32_t record = fields->First() > 0 ? fields->Skip(fields->First(), 2) : -1;  // D_B, the third
  ASSERT_GT(record, 0);
  {
    tRef<tDescriptor> plain(fields->GetItem(record));
    EXPECT_NE(plain->ClassId(), tDisplayFieldDescr::kClassId);
  }
  fields->SetDisplay(true);
  tRef<tDisplayFieldDescr> display(static_cast<tDisplayFieldDescr*>(fields->GetItem(record)));
  ASSERT_TRUE(display);
  ASSERT_EQ(display->ClassId(), tDisplayFieldDescr::kClassId);

  const auto text = [&](int32_t handle) {
    tString value;
    EXPECT_TRUE(display->GetField(value, handle)) << handle;
    return std::string(tString(value.Trim()).Str());
  };
  const int32_t name = display->FindText("NAME");
  ASSERT_GT(name, 0);
  ASSERT_LT(name, 1024);
  EXPECT_EQ(text(name), "D_B");
  const int32_t entityName = display->FindText("Entity->NAME");
  EXPECT_EQ(entityName / 1024, 1);
  EXPECT_EQ(text(entityName), "D");
  EXPECT_EQ(text(display->FindText("Ancestor->NAME")), "B_ID");
  const int32_t ancestorEntity = display->FindText("Ancestor Ent->NAME");
  EXPECT_EQ(ancestorEntity / 1024, 3);
  EXPECT_EQ(text(ancestorEntity), "B");
  EXPECT_EQ(display->FindText("Other->NAME"), -1);
  EXPECT_EQ(std::string(display->ItemText(entityName).Str()), "Entity->NAME");

  // Walks cross from one component into the next and back.
  int32_t lastOfField = display->GetComponent(0)->Last();
  EXPECT_EQ(display->Skip(lastOfField, 1), 1024 + display->GetComponent(1)->First());
  EXPECT_EQ(display->SkipBack(1024 + display->GetComponent(1)->First(), 1), lastOfField);
  EXPECT_EQ(display->GetComponent(4), tNullDescr::Shared());

  // The meta records describe the field behind each handle, with the component's label.
  EXPECT_EQ(display->GetItem(0), nullptr);
  tRef<tDescriptor> meta(display->GetItem(entityName));
  ASSERT_TRUE(meta);
  EXPECT_NE(dynamic_cast<tMetaRecordDescr*>(meta.Get()), nullptr);

  // A field without an ancestor has no ancestor components to read.
  tRef<tDisplayFieldDescr> first(static_cast<tDisplayFieldDescr*>(fields->GetItem(fields->First())));  // D_ID
  EXPECT_EQ(first->FindText("Ancestor->NAME"), -1);
  EXPECT_EQ(first->GetComponent(2), tNullDescr::Shared());
}

}  // namespace

}  // namespace model_objects_test
