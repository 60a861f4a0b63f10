// The names the model gives the indexes it makes from an entity's name (the entity's primary
// index, the foreign index a relationship makes in its child): the system's pattern filled with
// the entity name, cut to the system's longest index name (never splitting a UTF-8 character)
// and made free among the index names, so that the create script the model writes is accepted
// by the server; a rename of the entity carries the cut name over.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "tests/support/model_rows.h"

namespace primary_index_name_test {

namespace {

constexpr const char* kFirebird = "FIREBIRD (DIALECT 3)";  // of at most 31
constexpr const char* kOracle = "ORACLE";                  // index names of at most 30 bytes
constexpr const char* kSqlServer = "SQL SERVER 2005";      // of at most 128

class PrimaryIndexNameTest : public model_rows::tModelRowsTest {
 protected:
  void NewModel(const std::string& dbms) {
    CreateModel("Shop", dbms);
    if (HasFatalFailure()) return;
    model->PutSetting("PRIM_INDEX", "T");
    dbms_ = dbms;
  }

  // An entity as the diagram's entity tool inserts it, given a key field the way the field grid
  // makes one (the key change builds the primary index); the name of its primary index.
  std::string KeyedEntity(const std::string& name, const std::string& key = "ID") {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), name.c_str(), name.c_str(), dbms_.c_str(), false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    const int32_t id = entity->GetId();
    ids_[name] = id;
    entity->Flush();
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(id));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0) << name;
    if (record <= 0) return "(no field)";
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    EXPECT_TRUE(field->PutField(key.c_str(), field->Column("NAME")));
    EXPECT_TRUE(field->PutField(key.c_str(), field->Column("TITLE")));
    field->Flush();
    EXPECT_TRUE(field->PutField("T", field->Column("P_KEY")));
    field->Flush();
    field.Reset(nullptr);
    fields.Reset(nullptr);
    return PrimaryName(id);
  }

  std::string PrimaryName(int32_t entityId) {
    tRef<tEntityDescr> stored(new_entity_by_id(model.Get(), entityId));
    if (!stored) return "(no entity)";
    return IndexName(stored->GetPrimaryIndexId());
  }
  std::string IndexName(int32_t indexId) {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), indexId));
    return index ? std::string(index->GetName().Str()) : std::string("(no index)");
  }

  // The entity renamed as its sheet renames it (the names derived from it follow).
  void Rename(const std::string& before, const std::string& after) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), ids_[before]));
    ASSERT_TRUE(entity) << before;
    EXPECT_TRUE(entity->PutField(after.c_str(), entity->FindText("NAME"))) << after;
    entity->Flush();
    ids_[after] = ids_[before];
  }

  // A non-identifying relationship drawn from the parent to the child, as the relationship tool
  // inserts it; the identifier of its foreign index.
  int32_t Relate(const std::string& parent, const std::string& child) {
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), ids_[parent], ids_[child], '1'));
    EXPECT_TRUE(model->InsertObject(relation.Get())) << parent << " -> " << child;
    relation->Flush();
    return relation->GetForeignIndexId();
  }

  std::string dbms_;
  std::map<std::string, int32_t> ids_;  // entity name (also a former one) -> identifier
};

TEST_F(PrimaryIndexNameTest, TheNameIsCutToTheSystemsIndexNameLength) {
  const std::string full = "ORDER_LINE_ITEMS_OF_CUSTOMER_OR";  // 31 bytes: the longest Firebird entity name
  ASSERT_EQ(full.size(), 31u);
  const std::string accented = std::string(27, 'A') + "\xC3\x89" + "Z";  // "É" on bytes 31-32 of "PK_..."
  struct tCase {
    const char* dbms;
    std::string entity;
    std::string expected;
  } const cases[] = {
      {kFirebird, "ORDERS", "PK_ORDERS"},
      {kFirebird, std::string(28, 'B'), "PK_" + std::string(28, 'B')},  // exactly 31 bytes: kept
      {kFirebird, full, "PK_" + full.substr(0, 28)},
      {kFirebird, accented, "PK_" + std::string(27, 'A')},
      {kOracle, full.substr(0, 30), "PK_" + full.substr(0, 27)},
      {kSqlServer, full, "PK_" + full},  // nothing to cut
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.dbms) + " " + test.entity);
    NewModel(test.dbms);
    if (HasFatalFailure()) return;
    const std::string made = KeyedEntity(test.entity);
    EXPECT_EQ(made, test.expected);
    CloseModel();
  }
}

// Two long entity names that share their first bytes would cut to one index name; Firebird's
// index names are free across the database, so the second gets a counter within the length.
TEST_F(PrimaryIndexNameTest, TwoNamesCutAlikeStayApart) {
  NewModel(kFirebird);
  if (HasFatalFailure()) return;
  const std::string stem = "CUSTOMER_ACCOUNT_HISTORY_LIN";  // 28 bytes: the room after "PK_"
  ASSERT_EQ(stem.size(), 28u);
  EXPECT_EQ(KeyedEntity(stem + "E_A"), "PK_" + stem);
  const std::string second = KeyedEntity(stem + "E_B");
  EXPECT_EQ(second, "PK_" + stem.substr(0, 27) + "0");
  EXPECT_LE(second.size(), 31u);
}

// A rename gives the primary index the new name cut the same way; a primary index whose name
// was cut is still known as the one made from the old name.
TEST_F(PrimaryIndexNameTest, ARenameCarriesTheCutNameOver) {
  NewModel(kFirebird);
  if (HasFatalFailure()) return;
  const std::string longer = "ORDER_LINE_ITEMS_OF_CUSTOMER_OR";  // 31 bytes
  const std::string other = "SUPPLIER_PRICE_LIST_REVISIONS_X";   // 31 bytes
  const std::string accented = std::string(27, 'A') + "\xC3\x89" + "Z";
  struct tCase {
    std::string before;
    std::string after;
    std::string expected;
  } const cases[] = {
      {"ORDERS", longer, "PK_" + longer.substr(0, 28)},
      {"CUSTOMER_ADDRESSES_FOR_SHIPPING", "CLIENTS", "PK_CLIENTS"},
      {"WAREHOUSE_STOCK_MOVEMENT_LINES", other, "PK_" + other.substr(0, 28)},
      {"INVOICES", accented, "PK_" + std::string(27, 'A')},
  };
  for (const tCase& test : cases) KeyedEntity(test.before);
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.before + " -> " + test.after);
    Rename(test.before, test.after);
    EXPECT_EQ(PrimaryName(ids_[test.after]), test.expected);
  }
}

// A rename whose cut name another index has takes a counter; one that cuts to the index's own
// present name leaves it as it is.
TEST_F(PrimaryIndexNameTest, ARenamedNameStaysApartFromTheOthers) {
  NewModel(kFirebird);
  if (HasFatalFailure()) return;
  const std::string stem = "CUSTOMER_ACCOUNT_HISTORY_LIN";  // the 28 bytes after "PK_"
  EXPECT_EQ(KeyedEntity(stem + "E_A"), "PK_" + stem);
  KeyedEntity("SHORT");
  Rename("SHORT", stem + "E_B");
  EXPECT_EQ(PrimaryName(ids_[stem + "E_B"]), "PK_" + stem.substr(0, 27) + "0");
  Rename(stem + "E_A", stem + "E_C");
  EXPECT_EQ(PrimaryName(ids_[stem + "E_C"]), "PK_" + stem);
}

// The foreign index a relationship makes in the child is named after the parent, cut and kept
// apart the same way, and follows the parent's rename.
TEST_F(PrimaryIndexNameTest, TheForeignIndexNameIsCutAndFollowsARename) {
  NewModel(kFirebird);
  if (HasFatalFailure()) return;
  model->PutSetting("FRGN_INDEX", "T");
  model->PutSetting("SEP_PI_FI", "T");
  const std::string stem = "CUSTOMER_ACCOUNT_HISTORY_LIN";  // the 28 bytes after "FI_"
  KeyedEntity(stem + "E_A", "A_ID");
  KeyedEntity(stem + "E_B", "B_ID");
  KeyedEntity("ORDERS", "ORDER_ID");
  KeyedEntity("LINES", "LINE_ID");
  const int32_t first = Relate(stem + "E_A", "LINES");
  const int32_t second = Relate(stem + "E_B", "LINES");
  const int32_t shortOne = Relate("ORDERS", "LINES");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_GT(shortOne, 0);
  EXPECT_EQ(IndexName(first), "FI_" + stem);
  EXPECT_EQ(IndexName(second), "FI_" + stem.substr(0, 27) + "0");
  EXPECT_EQ(IndexName(shortOne), "FI_ORDERS");

  Rename(stem + "E_A", "HEADS");
  EXPECT_EQ(IndexName(first), "FI_HEADS");
  const std::string longer = "ORDER_LINE_ITEMS_OF_CUSTOMER_OR";
  Rename("ORDERS", longer);
  EXPECT_EQ(IndexName(shortOne), "FI_" + longer.substr(0, 28));
}

// A model kept from before names were cut may hold the pattern's over-long name: a rename still
// knows it and gives the cut new name.
TEST_F(PrimaryIndexNameTest, AnOverLongNameKeptFromBeforeFollowsARename) {
  NewModel(kFirebird);
  if (HasFatalFailure()) return;
  const std::string before = "ORDER_LINE_ITEMS_OF_CUSTOMER_OR";
  const std::string after = "SUPPLIER_PRICE_LIST_REVISIONS_X";
  KeyedEntity(before);
  {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), ids_[before]));
    tRef<tIndexDescr> primary(new_index_by_id(model.Get(), entity->GetPrimaryIndexId()));
    ASSERT_TRUE(primary);
    ASSERT_TRUE(put_field_text(primary->GetComponent(0), "NAME", ("PK_" + before).c_str()));
    primary->Flush();
  }
  ASSERT_EQ(PrimaryName(ids_[before]), "PK_" + before);
  Rename(before, after);
  EXPECT_EQ(PrimaryName(ids_[after]), "PK_" + after.substr(0, 28));
}

}  // namespace

}  // namespace primary_index_name_test
