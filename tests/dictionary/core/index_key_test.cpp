// Index members rebuilt from keys and foreign keys, key texts in the xBase and the SQL form,
// keys parsed back into members, and the checks of an index against a relationship's fields.

#include <gtest/gtest.h>

#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace index_key_test {
namespace {

class IndexKeys : public tRelationModelTest {
 protected:
  // The entity's primary index after its key fields were given and the index rebuilt.
  int32_t PrimaryOf(int32_t entityId) { return Number(kSlotEntities, entityId, "I_INDEX"); }
  std::string KeyOf(int32_t indexId) { return Text(kSlotIndexes, indexId, "INDEX_KEY"); }
  void Rebuild(int32_t indexId) {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), indexId));
    ASSERT_TRUE(index);
    index->RebuildMembers();
  }
  // An index of the entity with members on the fields, its key typed by the user.
  int32_t AddIndex(int32_t entityId, const std::vector<int32_t>& fields, tValues more = {}) {
    tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entityId));
    const int32_t record = indexes->Append();
    tRef<tIndexDescr> index(new tIndexDescr(model.Get(), record));
    put_field_long(index->GetComponent(0), "I_ENTITY", entityId);
    for (const auto& [name, value] : more) put_field_text(index->GetComponent(0), name, value.c_str());
    tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
    for (int32_t field : fields) members->AddMember(field);
    return index->GetId();
  }
};

TEST_F(IndexKeys, PrimaryKeysAreWrittenInTheFormOfTheDatabaseSystem) {
  struct tCase {
    const char* dbms;
    std::vector<std::string> keys;
    const char* key;
  };
  const tCase cases[] = {
      {"VFP", {"ID", "CODE"}, "STR(ID,5)+CODE"},
      {"ORACLE", {"ID", "CODE"}, "ID , CODE"},
      // A single element without a conversion keys on the field itself.
      {"VFP", {"ID"}, "ID"},
      {"ORACLE", {"ID"}, "ID"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.dbms) + " " + test.key);
    CreateKeyModel(test.dbms);
    const int32_t entity = AddEntity("ITEMS");
    AddField(entity, "ID", true);
    if (test.keys.size() > 1) AddField(entity, "CODE", true, {{"TYPE", "C"}, {"LEN", "8"}});
    tRef<tEntityDescr> record(new_entity_by_id(model.Get(), entity));
    ASSERT_TRUE(record->RebuildPrimaryIndex());
    keys->UpdatePendingIndexes();
    const int32_t primary = PrimaryOf(entity);
    ASSERT_GT(primary, 0);
    EXPECT_EQ(MembersOf(primary), test.keys);
    EXPECT_EQ(KeyOf(primary), test.key);
    EXPECT_EQ(Text(kSlotIndexes, primary, "EXP_BUILD"), "T");
    EXPECT_EQ(Text(kSlotIndexes, primary, "P_INDEX"), "T");
  }
}

TEST_F(IndexKeys, NewKeyFieldsComeFirstAndFormerKeysLeave) {
  CreateKeyModel();
  const int32_t entity = AddKeyedEntity("ITEMS", {"ID", "CODE"});
  const int32_t primary = PrimaryOf(entity);
  EXPECT_EQ(MembersOf(primary), (std::vector<std::string>{"ID", "CODE"}));
  AddField(entity, "BATCH", true);
  Rebuild(primary);
  EXPECT_EQ(MembersOf(primary), (std::vector<std::string>{"BATCH", "ID", "CODE"}));
  Put(kSlotFields, FieldId(entity, "ID"), "P_KEY", "F");
  Rebuild(primary);
  EXPECT_EQ(MembersOf(primary), (std::vector<std::string>{"BATCH", "CODE"}));
  EXPECT_EQ(KeyOf(primary), "BATCH , CODE");
}

TEST_F(IndexKeys, APrimaryIndexWithoutKeyFieldsIsRemovedUnlessImported) {
  struct tCase {
    const char* imported;
    bool kept;
  };
  for (const tCase& test : {tCase{"F", false}, tCase{"T", true}}) {
    SCOPED_TRACE(test.imported);
    CreateKeyModel();
    const int32_t entity = AddKeyedEntity("ITEMS", {"ID"}, {{"PRIM_INDEX", "Y"}});
    const int32_t primary = PrimaryOf(entity);
    Put(kSlotIndexes, primary, "IMPORTED", test.imported);
    Put(kSlotFields, FieldId(entity, "ID"), "P_KEY", "F");
    Rebuild(primary);
    EXPECT_EQ(Number(kSlotIndexes, primary, "IDENTIFIER") > 0, test.kept);
    EXPECT_EQ(PrimaryOf(entity), 0);
    // The entity's wish for a primary index survives the removal.
    EXPECT_EQ(Text(kSlotEntities, entity, "PRIM_INDEX"), "Y");
    if (test.kept) {
      EXPECT_EQ(MembersOf(primary), (std::vector<std::string>{"ID"}));
      EXPECT_EQ(Text(kSlotIndexes, primary, "P_INDEX"), "F");
    }
  }
}

TEST_F(IndexKeys, ConversionsShapeTheXbaseKey) {
  struct tCase {
    const char* type;
    int32_t flags;
    const char* key;
  };
  const tCase cases[] = {
      {"D", 64 | 128, "TTOC(BORN,1)"},
      {"T", 32 | 64, "DTOS(BORN)"},
      {"N", 4, "STR(BORN,5)"},  // UPPER is dropped from a number
      {"C", 4, "UPPER(BORN)"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.key);
    CreateKeyModel("VFP");
    const int32_t entity = AddEntity("PEOPLE");
    const int32_t born = AddField(entity, "BORN", false, {{"TYPE", test.type}, {"LEN", "5"}});
    const int32_t other = AddField(entity, "NO", false, {{"TYPE", "C"}, {"LEN", "4"}});
    const int32_t index = AddIndex(entity, {born, other}, {{"EXP_BUILD", "T"}});
    {
      tRef<tIndexFieldsDescr> members(new tIndexFieldsDescr(model.Get(), index));
      tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model.Get(), members->First()));
      member->WriteNumber("FLAGS", test.flags);
    }
    Rebuild(index);
    EXPECT_EQ(KeyOf(index), std::string(test.key) + "+NO");
  }
}

TEST_F(IndexKeys, APrefixLengthIsKeptBelowTheFieldLengthInTheSqlForm) {
  CreateKeyModel("MYSQL 5");
  const int32_t entity = AddEntity("PEOPLE");
  const int32_t name = AddField(entity, "NAME", false, {{"TYPE", "C"}, {"LEN", "10"}});
  const int32_t index = AddIndex(entity, {name}, {{"EXP_BUILD", "T"}});
  {
    tRef<tIndexFieldsDescr> members(new tIndexFieldsDescr(model.Get(), index));
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model.Get(), members->First()));
    member->WriteText("LEFT", "T");
    member->WriteNumber("LEFT_LEN", 20);
  }
  Rebuild(index);
  const std::string key = KeyOf(index);
  // Without a prefix length for the type the LEFT is dropped; with one it is cut to 9.
  EXPECT_TRUE(key == "NAME(9)" || key == "NAME") << key;
}

TEST_F(IndexKeys, KeysAreParsedBackIntoMembers) {
  struct tCase {
    const char* dbms;
    const char* key;
    bool parsed;
    std::vector<std::string> members;
  };
  const tCase cases[] = {
      {"VFP", "UPPER(CODE)+STR(ID,5)", true, {"CODE", "ID"}},
      {"ORACLE", "CODE , ID [DESC]", true, {"CODE", "ID"}},
      {"ORACLE", "CODE , NOSUCH", false, {"ID"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.key);
    CreateKeyModel(test.dbms);
    const int32_t entity = AddEntity("ITEMS");
    const int32_t id = AddField(entity, "ID", false);
    AddField(entity, "CODE", false, {{"TYPE", "C"}, {"LEN", "8"}});
    const int32_t index = AddIndex(entity, {id}, {{"INDEX_KEY", test.key}, {"EXP_BUILD", "F"}});
    {
      tRef<tIndexDescr> record(new_index_by_id(model.Get(), index));
      record->ReparseKey();
    }
    EXPECT_EQ(Text(kSlotIndexes, index, "EXP_BUILD"), test.parsed ? "T" : "F");
    EXPECT_EQ(MembersOf(index), test.members);
    if (!test.parsed) {
      EXPECT_EQ(KeyOf(index), test.key);
    } else {
      // Written again from the members, the key reads as the parser found it.
      Rebuild(index);
      EXPECT_EQ(KeyOf(index), test.key);
    }
  }
}

TEST_F(IndexKeys, IndexesAreMatchedAgainstTheForeignKeyFieldsOfARelationship) {
  struct tCase {
    const char* separate;
    std::vector<std::string> members;
    bool starts;
    bool covers;
  };
  // The relationship migrates CUST_ID and BRANCH, in that order.
  const tCase cases[] = {
      {"F", {"CUST_ID", "BRANCH", "ORDER_DATE"}, true, true},
      {"F", {"BRANCH", "CUST_ID"}, false, true},
      {"F", {"ORDER_DATE", "CUST_ID", "BRANCH"}, false, false},
      {"F", {"CUST_ID"}, false, false},
      {"T", {"BRANCH", "CUST_ID"}, false, true},
      {"T", {"CUST_ID", "BRANCH", "ORDER_DATE"}, true, false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.separate + std::string(" ") + test.members[0] + " .. " + test.members.back());
    CreateKeyModel();
    model->PutSetting("FRGN_INDEX", "F");
    model->PutSetting("SEP_PI_FI", test.separate);
    const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID", "BRANCH"});
    const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_NO"});
    const int32_t relation = Relate(customer, orders, '1');
    ASSERT_GT(relation, 0);
    AddField(orders, "ORDER_DATE", false);
    std::vector<int32_t> fields;
    for (const std::string& name : test.members) fields.push_back(FieldId(orders, name));
    const int32_t index = AddIndex(orders, fields);
    tRef<tIndexDescr> record(new_index_by_id(model.Get(), index));
    EXPECT_EQ(record->StartsWithRelationFields(relation), test.starts);
    EXPECT_EQ(record->CoversRelationFields(relation), test.covers);
  }
}

TEST_F(IndexKeys, IncludedFieldsAreRemovedOnlyAsWholeItems) {
  CreateKeyModel();
  const int32_t entity = AddEntity("ITEMS");
  const int32_t index = AddIndex(entity, {}, {{"INCLUDED", "112|12|7|"}});
  tRef<tIndexDescr> record(new_index_by_id(model.Get(), index));
  record->RemoveIncludedField(12);
  EXPECT_EQ(Text(kSlotIndexes, index, "INCLUDED"), "112|7|");
  record->RemoveIncludedField(1);
  EXPECT_EQ(Text(kSlotIndexes, index, "INCLUDED"), "112|7|");
}

TEST_F(IndexKeys, AnIndexThatStopsBuildingItsKeyIsDetached) {
  CreateKeyModel();
  const int32_t entity = AddKeyedEntity("ITEMS", {"ID"});
  const int32_t primary = PrimaryOf(entity);
  {
    tRef<tIndexDescr> record(new_index_by_id(model.Get(), primary));
    record->PutField("F", record->FindText("EXP_BUILD"));
  }
  EXPECT_EQ(PrimaryOf(entity), 0);
  EXPECT_EQ(Text(kSlotEntities, entity, "PRIM_INDEX"), "N");
  EXPECT_EQ(Text(kSlotIndexes, primary, "P_INDEX"), "F");
}

TEST_F(IndexKeys, APrimaryIndexWithKeyFieldsCannotBeDeleted) {
  CreateKeyModel();
  const int32_t entity = AddKeyedEntity("ITEMS", {"ID"});
  tRef<tIndexDescr> record(new_index_by_id(model.Get(), PrimaryOf(entity)));
  EXPECT_FALSE(record->CanDelete());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.find("Primary Key Constraint"), std::string::npos);
  Put(kSlotFields, FieldId(entity, "ID"), "P_KEY", "F");
  EXPECT_TRUE(record->CanDelete());
  EXPECT_EQ(boxes.Shown().size(), 1u);
}

}  // namespace
}  // namespace index_key_test
}  // namespace relation_test
