// The index record making itself its entity's primary index (and letting go of it), and the
// relationship's foreign key as one readable text: what the index and relationship grids show
// and do, over a MYSQL 5 model whose objects are made the way the program makes them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "tests/support/model_rows.h"

namespace primary_index_and_fk_text_test {

namespace {

class tGridServicesTest : public model_rows::tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    CreateModel("Shop", "MYSQL 5");
    if (HasFatalFailure()) return;
    // The model's settings as a user sets them: primary and foreign indexes made by the model.
    model->PutSetting("PRIM_INDEX", "T");
    model->PutSetting("FRGN_INDEX", "T");
  }

  // An entity as the diagram's entity tool inserts it; its identifier.
  int32_t AddEntity(const std::string& name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), name.c_str(), name.c_str(), "MYSQL 5", false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    const int32_t id = entity->GetId();
    entity->Flush();
    return id;
  }
  // A field appended to the entity's fields, named, then made a key field when asked (the key
  // change rebuilds the entity's primary index); its identifier.
  int32_t AddField(int32_t entityId, const std::string& name, bool key) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0) << name;
    if (record <= 0) return 0;
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    EXPECT_TRUE(field->PutField(name.c_str(), field->Column("NAME"))) << name;
    EXPECT_TRUE(field->PutField(name.c_str(), field->Column("TITLE"))) << name;
    field->Flush();
    if (key) {
      EXPECT_TRUE(field->PutField("T", field->Column("P_KEY"))) << name;
      field->Flush();
    }
    return field->GetId();
  }
  // A relationship as the relationship tool makes it, the parent's key migrated into new child
  // fields; its identifier.
  int32_t AddRelation(int32_t parentId, int32_t childId, char type) {
    model->PutSetting("MIGRATION", "A");
    model->fieldMatchingAllowed = true;
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), parentId, childId, type));
    EXPECT_TRUE(model->InsertObject(relation.Get()));
    const int32_t id = relation->GetId();
    relation->Flush();
    return id;
  }
  // An index appended to the entity's indexes as the index grid appends one, with members.
  int32_t AddIndex(int32_t entityId, const std::string& name, const std::vector<int32_t>& members) {
    tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entityId));
    const int32_t record = indexes->Append();
    EXPECT_GT(record, 0) << name;
    if (record <= 0) return 0;
    tRef<tIndexDescr> index(new tIndexDescr(model.Get(), record));
    put_field_long(index->GetComponent(0), "I_ENTITY", entityId);
    EXPECT_TRUE(put_field_text(index->GetComponent(0), "NAME", name.c_str()));
    {
      tRef<tIndexFieldsDescr> fields(index->NewMembersDescr());
      for (int32_t member : members) EXPECT_GT(fields->AddMember(member), 0) << name;
    }
    index->RebuildMembers();
    index->Flush();
    return index->GetId();
  }

  std::string Text(int32_t slot, int32_t id, const char* field) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), slot, id));
    return row ? std::string(field_text(row.Get(), field).Str()) : std::string("<none>");
  }
  int32_t PrimaryIndexOf(int32_t entityId) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), entityId));
    return entity ? entity->GetPrimaryIndexId() : -1;
  }
  std::string FkText(int32_t relationId) {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), relationId));
    return relation ? std::string(relation->GetFkDescription().Str()) : std::string("<none>");
  }
};

// A plain index made primary takes over from the entity's own primary index, which is deleted;
// the entity's automatic primary index is switched off and the index gets the system's type.
TEST_F(tGridServicesTest, MakingAnIndexPrimaryDeletesTheEntitysOwnPrimaryIndex) {
  const int32_t customer = AddEntity("CUSTOMER");
  AddField(customer, "CUST_ID", true);
  const int32_t name = AddField(customer, "NAME", false);
  const int32_t own = PrimaryIndexOf(customer);
  ASSERT_GT(own, 0) << "the key change gives the entity its primary index";
  const int32_t byName = AddIndex(customer, "IX_NAME", {name});
  ASSERT_NE(Text(kSlotIndexes, byName, "TYPE"), "U");

  tRef<tIndexDescr> index(new_index_by_id(model.Get(), byName));
  ASSERT_TRUE(index);
  EXPECT_FALSE(index->IsEntityPrimary());
  EXPECT_TRUE(index->MakeEntityPrimary());
  EXPECT_TRUE(index->IsEntityPrimary());
  index.Reset(nullptr);

  EXPECT_EQ(PrimaryIndexOf(customer), byName);
  EXPECT_EQ(Text(kSlotEntities, customer, "PRIM_INDEX"), "N");
  EXPECT_EQ(Text(kSlotIndexes, byName, "P_INDEX"), "T");
  EXPECT_EQ(Text(kSlotIndexes, byName, "TYPE"), "U") << "the PI_TYPE of MYSQL 5";
  EXPECT_EQ(Text(kSlotIndexes, own, "NAME"), "<none>") << "the entity's own primary index is deleted";
}

// A primary index that serves a relationship is only demoted: it stays the relationship's
// foreign index.
TEST_F(tGridServicesTest, MakingAnIndexPrimaryDemotesAPrimaryIndexThatServesARelationship) {
  const int32_t order = AddEntity("ORDERS");
  AddField(order, "ORDER_ID", true);
  const int32_t shipment = AddEntity("SHIPMENT");
  const int32_t note = AddField(shipment, "NOTE", false);
  const int32_t relation = AddRelation(order, shipment, '2');
  ASSERT_GT(relation, 0);
  const int32_t shared = PrimaryIndexOf(shipment);
  ASSERT_GT(shared, 0);
  tRef<tIndexDescr> primary(new_index_by_id(model.Get(), shared));
  ASSERT_TRUE(primary);
  ASSERT_EQ(primary->GetRelationId(), relation)
      << "the child's key is the migrated key: one index serves both";
  primary.Reset(nullptr);
  const int32_t byNote = AddIndex(shipment, "IX_NOTE", {note});

  tRef<tIndexDescr> index(new_index_by_id(model.Get(), byNote));
  EXPECT_TRUE(index->MakeEntityPrimary());
  index.Reset(nullptr);

  EXPECT_EQ(PrimaryIndexOf(shipment), byNote);
  EXPECT_EQ(Text(kSlotIndexes, shared, "P_INDEX"), "F");
  EXPECT_EQ(std::stoi(Text(kSlotIndexes, shared, "I_RELATION")), relation);
}

// Letting go of the primary role clears the entity's I_INDEX only where it names this index.
TEST_F(tGridServicesTest, ReleasingThePrimaryRoleTouchesOnlyTheIndexTheEntityNames) {
  const int32_t customer = AddEntity("CUSTOMER");
  AddField(customer, "CUST_ID", true);
  const int32_t name = AddField(customer, "NAME", false);
  const int32_t own = PrimaryIndexOf(customer);
  const int32_t byName = AddIndex(customer, "IX_NAME", {name});

  tRef<tIndexDescr> other(new_index_by_id(model.Get(), byName));
  EXPECT_TRUE(other->ReleaseEntityPrimary());
  EXPECT_EQ(PrimaryIndexOf(customer), own) << "the entity names another index";

  tRef<tIndexDescr> primary(new_index_by_id(model.Get(), own));
  ASSERT_TRUE(primary);
  EXPECT_TRUE(primary->IsEntityPrimary());
  EXPECT_TRUE(primary->ReleaseEntityPrimary());
  EXPECT_EQ(PrimaryIndexOf(customer), 0);
  EXPECT_FALSE(primary->IsEntityPrimary());
}

// The foreign key reads as the parent and the parent fields the relationship migrated, in the
// parent's field order; a relationship that migrated nothing shows the parent's key.
TEST_F(tGridServicesTest, ForeignKeyDescriptionNamesTheParentAndItsMigratedKey) {
  const int32_t region = AddEntity("REGION");
  AddField(region, "COUNTRY", true);
  AddField(region, "LABEL", false);
  AddField(region, "REGION_NO", true);
  const int32_t store = AddEntity("STORE");
  AddField(store, "STORE_ID", true);
  const int32_t located = AddRelation(region, store, '1');
  ASSERT_GT(located, 0);
  EXPECT_EQ(FkText(located), "REGION (COUNTRY,REGION_NO)");

  // Without migrated keys (the links of the relationship gone) the parent's key is named.
  {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), located));
    ASSERT_TRUE(relation->RemoveMigratedKeys());
  }
  EXPECT_EQ(FkText(located), "REGION (COUNTRY,REGION_NO)");

  // A parent without key fields gives empty parentheses, never another field.
  const int32_t note = AddEntity("NOTE");
  AddField(note, "TEXT", false);
  const int32_t annotated = AddRelation(note, store, '1');
  ASSERT_GT(annotated, 0);
  EXPECT_EQ(FkText(annotated), "NOTE ()");
}

}  // namespace

}  // namespace primary_index_and_fk_text_test
