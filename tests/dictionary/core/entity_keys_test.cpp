// The primary index of an entity (made, named, dropped, taken over from a foreign index) and the
// surrogate key of a number-based entity; the move of an entity to another database system and
// the rename of the names derived from it.

#include <gtest/gtest.h>

#include "dictionary/core/indexes_descr.h"
#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace entity_keys_test {
namespace {

class EntityKeys : public tRelationModelTest {
 protected:
  void Rebuild(int32_t entityId) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), entityId));
    ASSERT_TRUE(entity->RebuildPrimaryIndex());
    keys->UpdatePendingIndexes();
  }
  int32_t PrimaryOf(int32_t entityId) { return Number(kSlotEntities, entityId, "I_INDEX"); }
};

TEST_F(EntityKeys, ThePrimaryIndexIsNamedByTheDatabaseSystem) {
  struct tCase {
    const char* dbms;
    const char* name;
    const char* tag;
  };
  const tCase cases[] = {
      {"ORACLE", "PK_ITEMS", ""},
      {"MYSQL 5", "PRIMARY", ""},
      // The dBase family names the index after the entity and keys it by a tag.
      {"FOXPRO", "ITEMS", "PRIMARY"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    CreateKeyModel(test.dbms);
    const int32_t bare = AddEntity("BARE");
    Rebuild(bare);
    EXPECT_EQ(PrimaryOf(bare), 0);
    const int32_t items = AddKeyedEntity("ITEMS", {"ID"});
    const int32_t primary = PrimaryOf(items);
    ASSERT_GT(primary, 0);
    EXPECT_EQ(Text(kSlotIndexes, primary, "NAME"), test.name);
    EXPECT_EQ(Text(kSlotIndexes, primary, "TAG"), test.tag);
    EXPECT_EQ(Text(kSlotIndexes, primary, "TYPE"), "U");
    EXPECT_EQ(Text(kSlotIndexes, primary, "EXP_BUILD"), "T");
  }
}

TEST_F(EntityKeys, PrimaryIndexNamesAreMadeUniqueAmongAllIndexesOfTheModel) {
  CreateKeyModel("ORACLE");
  const int32_t first = AddKeyedEntity("ITEMS", {"ID"});
  Put(kSlotEntities, first, "NAME", "OTHER");
  const int32_t second = AddKeyedEntity("ITEMS", {"ID"});
  EXPECT_EQ(Text(kSlotIndexes, PrimaryOf(first), "NAME"), "PK_ITEMS");
  EXPECT_NE(Text(kSlotIndexes, PrimaryOf(second), "NAME"), "PK_ITEMS");
}

TEST_F(EntityKeys, NoPrimaryIndexWantedDropsOwnAndKeepsForeignOnes) {
  CreateKeyModel();
  model->PutSetting("SEP_PI_FI", "F");
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t own = PrimaryOf(customer);
  ASSERT_GT(Relate(customer, orders, '2'), 0);
  const int32_t adopted = PrimaryOf(orders);
  for (int32_t entity : {customer, orders}) {
    Put(kSlotEntities, entity, "PRIM_INDEX", "N");
    Rebuild(entity);
    EXPECT_EQ(PrimaryOf(entity), 0);
  }
  EXPECT_EQ(Number(kSlotIndexes, own, "IDENTIFIER"), -1);
  EXPECT_EQ(Text(kSlotIndexes, adopted, "P_INDEX"), "F");
}

TEST_F(EntityKeys, ASurrogateKeyIsMadeFromTheNumeratorOfTheDatabaseSystem) {
  struct tCase {
    const char* dbms;
    const char* keyName;
    const char* name;
    const char* generated;  // the flag an auto-increment key gets
  };
  const tCase cases[] = {
      {"ORACLE", "%s_ID", "ORDERS_ID", "COUNTER"},
      {"ORACLE", "KEY_%d", "KEY_%d", "COUNTER"},  // not a name placeholder: used as written
      {"FIREBIRD", "%s_ID", "ORDERS_ID", "GENERATOR"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.dbms) + " " + test.keyName);
    tDbmsesDescr::ReleaseProgramData();
    CreateKeyModel(test.dbms);
    tDbmsesDescr* dbmses = model->GetDbmsesDescr();
    ASSERT_NE(dbmses, nullptr);
    tDbmsObj* system = dbmses->FindDbmsObj(test.dbms);
    ASSERT_NE(system, nullptr);
    system->numPkName = test.keyName;
    system->numDomain = "INTEGER";
    system->numLength = 10;
    system->numAutoIncrement = 1;
    const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
    const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    const int32_t relation = Relate(customer, orders, '2');
    {
      tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), orders));
      ASSERT_TRUE(entity->AddSurrogateKey(true));
    }
    keys->UpdatePendingIndexes();
    const int32_t key = FieldId(orders, test.name);
    ASSERT_GT(key, 0);
    EXPECT_EQ(Text(kSlotFields, key, "P_KEY"), "T");
    EXPECT_EQ(Text(kSlotFields, key, test.generated), "T");
    EXPECT_EQ(Text(kSlotFields, FieldId(orders, "ORDER_NO"), "P_KEY"), "F");
    EXPECT_EQ(Text(kSlotEntities, orders, "NUMBASED"), "T");
    // Exactly one surrogate key, even after the entity's own commit.
    EXPECT_EQ(FieldsOf(orders).size(), 3u);
    // An identifying relationship into the entity has become non-identifying.
    EXPECT_EQ(Text(kSlotRelations, relation, "TYPE"), "1");
  }
}

// With no numerator set up (a new user's settings) the key is the system's counter type, counting
// where the system has counters, never the system's default character type.
TEST_F(EntityKeys, WithoutANumeratorTheSurrogateKeyIsTheSystemsCounterType) {
  struct tCase {
    const char* dbms;
    const char* type;  // the key's base type (I_TYPE)
    const char* len;
    const char* counter;  // its COUNTER
  };
  const tCase cases[] = {
      {"MYSQL 5", "92208", "11", "T"},  // INT
      {"ORACLE", "90107", "38", "F"},   // INTEGER
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    tDbmsesDescr::ReleaseProgramData();
    CreateKeyModel(test.dbms);
    tDbmsObj* system = model->GetDbmsesDescr()->FindDbmsObj(test.dbms);
    ASSERT_NE(system, nullptr);
    system->numPkName = "";
    system->numDomain = "";
    const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    {
      tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), orders));
      ASSERT_TRUE(entity->AddSurrogateKey(true));
    }
    keys->UpdatePendingIndexes();
    const int32_t key = FieldId(orders, "ORDERS");
    ASSERT_GT(key, 0);
    EXPECT_EQ(Text(kSlotFields, key, "P_KEY"), "T");
    EXPECT_EQ(Text(kSlotFields, key, "TYPE"), "N");
    EXPECT_EQ(Text(kSlotFields, key, "I_TYPE"), test.type);
    EXPECT_EQ(Text(kSlotFields, key, "LEN"), test.len);
    EXPECT_EQ(Text(kSlotFields, key, "COUNTER"), test.counter);
  }
}

TEST_F(EntityKeys, MovingAnEntityToAnotherSystemCutsNamesAndCopiesTitles) {
  CreateKeyModel("ORACLE");
  const int32_t entity =
      AddKeyedEntity("WAREHOUSE_LOCATIONS", {"LOCATION_IDENTIFIER"}, {{"VFP_TITLE", "Depot"}});
  AddField(entity, "SHORT", false);
  const int32_t primary = PrimaryOf(entity);
  {
    tRef<tEntityDescr> record(new_entity_by_id(model.Get(), entity));
    ASSERT_TRUE(record->ChangeDbms("oracle ", "ORACLE"));  // the same system: nothing changes
  }
  EXPECT_EQ(Text(kSlotEntities, entity, "NAME"), "WAREHOUSE_LOCATIONS");
  {
    tRef<tEntityDescr> record(new_entity_by_id(model.Get(), entity));
    ASSERT_TRUE(record->ChangeDbms("ORACLE", "FOXPRO"));
  }
  EXPECT_EQ(Text(kSlotEntities, entity, "NAME"), "WAREHOUS");
  EXPECT_EQ(FieldsOf(entity), (std::vector<std::string>{"LOCATION_I*", "SHORT"}));
  EXPECT_EQ(Text(kSlotIndexes, primary, "NAME"), "PK_WAREHOU");  // cut to 10 moving from SQL to xBase
  {
    tRef<tEntityDescr> record(new_entity_by_id(model.Get(), entity));
    ASSERT_TRUE(record->ChangeDbms("FOXPRO", "VFP"));
  }
  EXPECT_EQ(Text(kSlotEntities, entity, "VFP_TITLE"), Text(kSlotEntities, entity, "TITLE"));
  EXPECT_EQ(Text(kSlotIndexes, primary, "TYPE"), "C");
}

TEST_F(EntityKeys, ARenameCarriesOverToTheNamesStillMadeFromTheOldName) {
  CreateKeyModel("ORACLE");
  model->PutSetting("SEP_PI_FI", "T");
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
  const int32_t other = AddKeyedEntity("OTHER", {"OTHER_NO"});
  const int32_t relation = Relate(customer, orders, '1');
  const int32_t foreign = Number(kSlotRelations, relation, "I_F_INDEX");
  ASSERT_EQ(Text(kSlotIndexes, foreign, "NAME"), "FI_CUSTOMER");
  Put(kSlotIndexes, PrimaryOf(other), "NAME", "MY_OWN");
  for (const auto& [entity, before, after] :
       {std::tuple<int32_t, const char*, const char*>{customer, "CUSTOMER", "CLIENT"},
        {other, "OTHER", "THIRD"}}) {
    Put(kSlotEntities, entity, "NAME", after);
    tRef<tEntityDescr> record(new_entity_by_id(model.Get(), entity));
    record->RenameDerivedObjects(before, after);
  }
  EXPECT_EQ(Text(kSlotIndexes, PrimaryOf(customer), "NAME"), "PK_CLIENT");
  EXPECT_EQ(Text(kSlotIndexes, PrimaryOf(customer), "TITLE"), "PK_CLIENT");
  EXPECT_EQ(Text(kSlotIndexes, foreign, "NAME"), "FI_CLIENT");
  EXPECT_EQ(Text(kSlotIndexes, PrimaryOf(other), "NAME"), "MY_OWN");
}

TEST_F(EntityKeys, ProceduresMadeFromATemplateFollowARename) {
  CreateKeyModel("ORACLE");
  tTableDescr* templates = model->GetProcTemplatesDescr();
  ASSERT_NE(templates, nullptr);
  const int32_t entity = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  struct tCase {
    const char* pattern;
    const char* name;
    const char* renamed;
  };
  const tCase cases[] = {
      {"SP_%s_INS", "SP_CUSTOMER_INS", "SP_CLIENT_INS"},
      {"SP_%s_INS", "MY_PROC", "MY_PROC"},
      {"SP_%s_%s", "SP_CUSTOMER_%s", "SP_CUSTOMER_%s"},  // two placeholders: never renamed
  };
  int32_t templateId = 9000;
  for (const tCase& test : cases) {
    const int32_t row = templates->Append();
    tRef<tDescriptor> made(new tRecordDescr(templates, row));
    put_field_long(made.Get(), "IDENTIFIER", ++templateId);
    put_field_text(made.Get(), "PROC_NAME", test.pattern);
    made->Flush();
    AddRow(kPrc, {{"IDENTIFIER", std::to_string(model->NewId(ID_PRC))},
                  {"I_ENTITY", std::to_string(entity)},
                  {"I_TEMPLATE", std::to_string(templateId)},
                  {"NAME", test.name}});
  }
  Put(kSlotEntities, entity, "NAME", "CLIENT");
  {
    tRef<tEntityDescr> record(new_entity_by_id(model.Get(), entity));
    record->RenameDerivedObjects("CUSTOMER", "CLIENT");
  }
  for (size_t position = 0; position < 3; ++position) {
    SCOPED_TRACE(cases[position].name);
    EXPECT_EQ(RowText(kPrc, static_cast<int32_t>(position) + 1, "NAME"), cases[position].renamed);
  }
}

TEST_F(EntityKeys, TriggersNamedAfterTheEntityFollowItsRename) {
  CreateKeyModel("ORACLE");
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"});
  struct tCase {
    const char* name;
    const char* title;
    const char* renamed;
    const char* retitled;
  };
  const tCase cases[] = {
      {"T_BI_CUSTOMER", "T_BI_CUSTOMER", "T_BI_CLIENT", "T_BI_CLIENT"},
      {"T_AD_CUSTOMER", "", "T_AD_CLIENT", ""},
      {"AUDIT_ROWS", "AUDIT_ROWS", "AUDIT_ROWS", "AUDIT_ROWS"},
  };
  for (const tCase& test : cases) {
    AddRow(kTrg, {{"IDENTIFIER", std::to_string(model->NewId(ID_TRG))},
                  {"I_ENTITY", std::to_string(customer)},
                  {"NAME", test.name},
                  {"TITLE", test.title},
                  {"EVENT", std::string(test.name).substr(2, 2)}});
  }
  Put(kSlotEntities, customer, "NAME", "CLIENT");
  {
    tRef<tEntityDescr> record(new_entity_by_id(model.Get(), customer));
    record->RenameDerivedObjects("CUSTOMER", "CLIENT");
  }
  for (size_t position = 0; position < 3; ++position) {
    SCOPED_TRACE(cases[position].name);
    const int32_t row = static_cast<int32_t>(position) + 1;
    EXPECT_EQ(RowText(kTrg, row, "NAME"), cases[position].renamed);
    EXPECT_EQ(RowText(kTrg, row, "TITLE"), cases[position].retitled);
  }
}

}  // namespace
}  // namespace entity_keys_test
}  // namespace relation_test
