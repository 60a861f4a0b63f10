// The paste of entities with their fields from one model into another through the target
// model's agent and the program's installed paste: within one system and between systems (MYSQL 5
// into FIREBIRD (DIALECT 3), an SQL model into VFP), a name the target already holds, a field
// whose user domain the target lacks, a paste into the source model itself. After every paste the
// target passes the integrity check, and where its system has a server its script runs there.

#include "odbc/paste/paste_entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "agents/model_paste_records.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "tests/odbc/paste/key_paste_fixture.h"

namespace paste_entity_test {

namespace {

using key_paste::kFirebird;
using key_paste::kMysql;

constexpr const char* kVfp = "VFP";

// One field of a pasted entity as the tests compare it.
struct tFieldLook {
  std::string name;
  int32_t type;  // I_TYPE, a base type of the target's system
  int32_t length;
  bool key;
  bool operator==(const tFieldLook& other) const {
    return name == other.name && type == other.type && length == other.length && key == other.key;
  }
};

std::ostream& operator<<(std::ostream& out, const tFieldLook& field) {
  return out << field.name << ":" << field.type << "(" << field.length << ")" << (field.key ? " key" : "");
}

class PasteEntityTest : public key_paste::tInstalledPasteTest {
 protected:
  // The shop's ITEMS of a MYSQL 5 model: a key, a text of its own length that takes no nulls, a
  // field of the user domain D_MONEY, a plain text with an index, and an alternate key; with
  // ORDERS beside it. The source model's identifier of ITEMS.
  int32_t BuildMysqlSource() {
    NewSource(kMysql);
    const server_model::tBaseTypes& types = server_model::kMysqlTypes;
    const int32_t money = AddDomain(source, "D_MONEY", types.decimal, 10, 2);
    const int32_t items = Entity("ITEMS");
    Key(items, Field(items, "ID", types.integer));
    const int32_t code = Field(items, "CODE", types.varchar, 10);
    Put(code, "NULL", "F");
    Field(items, "PRICE", money);
    const int32_t note = Field(items, "NOTE", types.varchar, 40);
    TypedIndex(items, "IX_NOTE", {note}, "NOTE");
    AlternateKey(items, "AK_CODE", {code});
    const int32_t orders = Entity("ORDERS");
    Key(orders, Field(orders, "ORDER_NO", types.integer));
    return items;
  }

  int32_t Paste(int32_t sourceEntity) { return targetAgent->PasteEntity(sourceEntity, source); }

  std::string EntityText(int32_t entity, const char* field) {
    tRef<tEntityDescr> record(new_entity_by_id(target, entity));
    return record ? std::string(field_text(record.Get(), field).Str()) : std::string("(none)");
  }
  std::vector<tFieldLook> Fields(int32_t entity) {
    std::vector<tFieldLook> looks;
    tRef<tEntityFieldsDescr> fields(target->NewEntityFieldsDescr(entity));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
      looks.push_back({field->GetName().Str(), field->GetTypeId(), field->GetLen(), field->IsKey()});
    }
    return looks;
  }

  // The target's create script run on its system's server; skipped without one.
  void ExpectScriptRuns(const std::string& database) {
    if (dbms_ != kMysql && dbms_ != kFirebird) return;
    std::string error;
    const std::string script = CreateScript(database + ".sql", error);
    ASSERT_EQ(error, "");
    ASSERT_FALSE(script.empty());
    std::string skip;
    if (!RunOnServer(database, script, skip)) {
      if (!HasFailure()) std::printf("%s\n", skip.c_str());
      return;
    }
    EXPECT_EQ(
        ServerRows(database,
                   "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL;",
                   "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + database + "'"),
        std::vector<std::string>{std::to_string(target->GetEntitiesDescr()->Count())});
  }
};

// ---------------------------------------------------------------------------------------------
// One entity, within one system and between systems

TEST_F(PasteEntityTest, OneEntityWithItsFieldsKeysAndDomainIntoEachSystem) {
  struct tCase {
    const char* dbms;
    int32_t integer, varchar, decimal;  // the target's base types of the source's fields
    bool alternateKeys;                 // SQL targets only
  };
  const server_model::tBaseTypes& my = server_model::kMysqlTypes;
  const server_model::tBaseTypes& fb = server_model::kFirebirdTypes;
  const std::vector<tCase> cases = {
      {kMysql, my.integer, my.varchar, my.decimal, true},
      {kFirebird, fb.integer, fb.varchar, fb.decimal, true},
      {kVfp, 0, 0, 0, false},
  };
  const int32_t items = BuildMysqlSource();
  ASSERT_GT(items, 0);
  int32_t number = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    NewTarget(test.dbms, "Target" + std::to_string(++number));
    const int32_t pasted = Paste(items);
    ASSERT_GT(pasted, 0);
    EXPECT_EQ(EntityText(pasted, "NAME"), "ITEMS");
    EXPECT_EQ(EntityText(pasted, "IMPORTED"), "T");
    const std::vector<tFieldLook> fields = Fields(pasted);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].name, "ID");
    EXPECT_TRUE(fields[0].key);
    EXPECT_EQ(fields[1].name, "CODE");
    EXPECT_EQ(fields[1].length, 10);
    EXPECT_EQ(fields[2].name, "PRICE");
    EXPECT_EQ(fields[3].name, "NOTE");
    EXPECT_EQ(fields[3].length, 40);
    if (test.integer != 0) {
      EXPECT_EQ(fields[0].type, test.integer);
      EXPECT_EQ(fields[1].type, test.varchar);
      EXPECT_EQ(fields[2].type, test.decimal);
    }
    // The domain the target lacked is made there, and the field is of it.
    tRef<tFieldDescr> price(TargetField(pasted, "PRICE"));
    ASSERT_TRUE(price);
    EXPECT_LT(price->GetDomainId(), 90000);  // a domain of the model, not a base type
    tRef<tDescriptor> domain(model->GetDomainById(price->GetDomainId()));
    ASSERT_TRUE(domain);
    EXPECT_EQ(std::string(field_text(domain.Get(), "D_NAME").Str()), "D_MONEY");
    EXPECT_EQ(model->GetDomainsDescr()->Count(), 1);
    EXPECT_NE(price->GetTypeId(), 0);
    // The index of its own, not the primary one.
    int32_t ownIndexes = 0;
    tRef<tEntityIndexesDescr> indexSet(model->NewEntityIndexesDescr(pasted));
    for (int32_t record = indexSet->First(); record > 0; record = indexSet->Skip(record, 1)) {
      tRef<tIndexDescr> index(static_cast<tIndexDescr*>(indexSet->GetItem(record)));
      if (!index->IsPrimary()) ++ownIndexes;
    }
    EXPECT_EQ(ownIndexes, 1);
    if (test.alternateKeys) {
      tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(pasted));
      EXPECT_EQ(keys->Count(), 1);
    }
    EXPECT_EQ(IntegrityFindings(), "");
    ExpectScriptRuns("paste_one_" + std::to_string(number));
  }
}

// The source's other entity stays where it is: only what was asked for is pasted, and nothing
// of the source model changes.
TEST_F(PasteEntityTest, TheSourceModelIsOnlyRead) {
  const int32_t items = BuildMysqlSource();
  source->ClearChanged();
  const int32_t sourceEntities = source->GetEntitiesDescr()->Count();
  const int32_t sourceDomains = source->GetDomainsDescr()->Count();
  NewTarget(kFirebird);
  ASSERT_GT(Paste(items), 0);
  EXPECT_EQ(model->GetEntitiesDescr()->Count(), 1);
  EXPECT_EQ(source->GetEntitiesDescr()->Count(), sourceEntities);
  EXPECT_EQ(source->GetDomainsDescr()->Count(), sourceDomains);
  EXPECT_FALSE(source->IsObjectsChanged());
}

// ---------------------------------------------------------------------------------------------
// Names

// A name the target holds (as an entity or as a view) gets the first free counter; a name at the
// target's entity-name length is cut to leave room for it; a name of the source's that the
// target's system cannot hold is cleaned between systems.
TEST_F(PasteEntityTest, TakenNamesGetTheFirstFreeCounter) {
  NewSource(kMysql);
  const server_model::tBaseTypes& types = server_model::kMysqlTypes;
  const std::string longName(31, 'L');  // FIREBIRD (DIALECT 3) names hold 31 bytes
  const int32_t items = Entity("ITEMS");
  Key(items, Field(items, "ID", types.integer));
  const int32_t longOne = Entity(longName);
  Key(longOne, Field(longOne, "ID", types.integer));
  NewTarget(kFirebird);
  const int32_t own = Entity("ITEMS");
  Key(own, Field(own, "ID", server_model::kFirebirdTypes.integer));
  AddObject(model->GetLogViewsDescr(),
            {{"V_NAME", "ITEMS0"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1 FROM RDB$DATABASE"}});
  struct tCase {
    int32_t source;
    std::string name;
  };
  const std::vector<tCase> cases = {
      {items, "ITEMS1"},  // ITEMS an entity, ITEMS0 a view
      {items, "ITEMS2"},
      {longOne, longName},
      {longOne, std::string(30, 'L') + "0"},
      {longOne, std::string(30, 'L') + "1"},
  };
  for (const tCase& test : cases) {
    const int32_t pasted = Paste(test.source);
    ASSERT_GT(pasted, 0) << test.name;
    EXPECT_EQ(EntityText(pasted, "NAME"), test.name);
  }
  EXPECT_EQ(IntegrityFindings(), "");
}

// Pasted into its own model, an entity comes back as a second one with the digit after its name,
// its fields and key as the first's.
TEST_F(PasteEntityTest, IntoItsOwnModelWithACounter) {
  NewTarget(kMysql, "Self");
  const server_model::tBaseTypes& types = server_model::kMysqlTypes;
  const int32_t own = Entity("ITEMS");
  Key(own, Field(own, "ID", types.integer));
  Field(own, "NOTE", types.varchar, 40);
  source = target;  // the same model on both sides
  for (const char* expected : {"ITEMS0", "ITEMS1"}) {
    const int32_t pasted = Paste(own);
    ASSERT_GT(pasted, 0) << expected;
    EXPECT_EQ(EntityText(pasted, "NAME"), expected);
    EXPECT_EQ(Fields(pasted), Fields(own)) << expected;
  }
  EXPECT_EQ(IntegrityFindings(), "");
  ExpectScriptRuns("paste_self");
}

// A number-based source entity gives a number-based new entity with a surrogate key of its own;
// the source's key fields are not pasted beside it.
TEST_F(PasteEntityTest, ANumberBasedEntityKeepsOnlyItsOwnSurrogateKey) {
  NewSource(kMysql);
  tRef<tEntityDescr> numbered(new tEntityDescr(model.Get(), "TICKETS", "TICKETS", kMysql, true, false));
  ASSERT_TRUE(model->InsertObject(numbered.Get()));
  const int32_t tickets = numbered->GetId();
  numbered.Reset(nullptr);
  Field(tickets, "NOTE", server_model::kMysqlTypes.varchar, 40);
  for (const char* dbms : {kMysql, kFirebird}) {
    SCOPED_TRACE(dbms);
    NewTarget(dbms, std::string("Numbered") + (dbms == kMysql ? "My" : "Fb"));
    const int32_t pasted = Paste(tickets);
    ASSERT_GT(pasted, 0);
    EXPECT_EQ(EntityText(pasted, "NUMBASED"), "T");
    const std::vector<tFieldLook> fields = Fields(pasted);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_TRUE(fields[0].key);
    EXPECT_EQ(fields[1].name, "NOTE");
    EXPECT_FALSE(fields[1].key);
    EXPECT_EQ(IntegrityFindings(), "");
    ExpectScriptRuns(std::string("paste_numbered_") + (dbms == kMysql ? "my" : "fb"));
  }
}

// Constraints and triggers go along only within one system; alternate keys only into SQL models.
TEST_F(PasteEntityTest, ConstraintsWithinOneSystemAlternateKeysIntoSqlModels) {
  const int32_t items = BuildMysqlSource();
  Constraint(items, "CK_CODE", "CODE <> ''");
  struct tCase {
    const char* dbms;
    int32_t constraints;
    int32_t alternateKeys;
  };
  const std::vector<tCase> cases = {{kMysql, 1, 1}, {kFirebird, 0, 1}, {kVfp, 0, 0}};
  int32_t number = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    NewTarget(test.dbms, "Checks" + std::to_string(++number));
    const int32_t pasted = Paste(items);
    ASSERT_GT(pasted, 0);
    EXPECT_EQ(tRef<tConstraintsDescr>(model->NewEntityConstraintsDescr(pasted))->Count(), test.constraints);
    EXPECT_EQ(tRef<tAlternatesDescr>(model->NewEntityAlternatesDescr(pasted))->Count(), test.alternateKeys);
    EXPECT_EQ(IntegrityFindings(), "");
  }
}

// Between two VFP models a pasted table goes into the target's default container: the source's
// container number names another container of the target, or none (as the same number in the
// target, the first container after the free tables, shows).
TEST_F(PasteEntityTest, BetweenVfpModelsATableLeavesTheSourcesContainerBehind) {
  NewSource(kVfp);
  const int32_t sales = AddObject(model->GetDbcsDescr(), {{"NAME", "SALES"}});
  const int32_t items = Entity("ITEMS");
  model->GetBaseDomainsDescr();  // the base types are loaded with it
  Field(items, "ID", tBaseDomainsDescr::GetDefaultTypeId(kVfp));
  tRef<tEntityDescr> record(new_entity_by_id(model.Get(), items));
  ASSERT_TRUE(put_field_long(record.Get(), "I_DBC", sales));
  record->Flush();
  record.Reset(nullptr);
  NewTarget(kVfp, "FoxTarget");
  const int32_t other = AddObject(model->GetDbcsDescr(), {{"NAME", "OTHER"}});
  ASSERT_EQ(other, sales);  // one number, two containers
  const int32_t pasted = Paste(items);
  ASSERT_GT(pasted, 0);
  EXPECT_EQ(EntityText(pasted, "I_DBC"), "0");
  EXPECT_EQ(IntegrityFindings(), "");
}

// Only the entity's own indexes with a key go along: not the primary index (the new entity keeps
// its own up from its key), not the foreign index of a relationship (the relationship paste
// matches one), not an index without a key text.
TEST_F(PasteEntityTest, OnlyTheEntitysOwnIndexesArePasted) {
  NewSource(kMysql);
  // The source keeps primary and foreign indexes.
  model->PutSetting("PRIM_INDEX", "T");
  model->PutSetting("FRGN_INDEX", "T");
  const server_model::tBaseTypes& types = server_model::kMysqlTypes;
  const int32_t customers = Entity("CUSTOMERS");
  Key(customers, Field(customers, "CUSTOMER_NO", types.integer));
  const int32_t orders = Entity("ORDERS");
  Key(orders, Field(orders, "ORDER_NO", types.integer));
  const int32_t note = Field(orders, "NOTE", types.varchar, 40);
  TypedIndex(orders, "IX_NOTE", {note}, "NOTE");
  Index(orders, "IX_NO_KEY", {note}, false);  // members only, no key text
  Relate(customers, orders, '1', "FK_ORDERS_CUSTOMER");
  const auto indexes = [this](int32_t entity) {
    std::vector<std::string> names;
    tRef<tEntityIndexesDescr> set(model->NewEntityIndexesDescr(entity));
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tIndexDescr> index(static_cast<tIndexDescr*>(set->GetItem(record)));
      names.push_back(std::string(index->IsPrimary()            ? "primary "
                                  : index->GetRelationId() != 0 ? "foreign "
                                                                : "") +
                      index->GetName().Str());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = indexes(orders);
  ASSERT_EQ(before.size(), 4u) << "the source child has a primary, a foreign and two of its own: "
                               << ::testing::PrintToString(before);
  NewTarget(kMysql);
  const int32_t pasted = Paste(orders);
  ASSERT_GT(pasted, 0);
  EXPECT_EQ(indexes(pasted), std::vector<std::string>{"IX_NOTE"});
  tRef<tEntityIndexesDescr> pastedIndexes(model->NewEntityIndexesDescr(pasted));
  const int32_t first = pastedIndexes->First();
  ASSERT_GT(first, 0);
  tRef<tIndexDescr> ownIndex(static_cast<tIndexDescr*>(pastedIndexes->GetItem(first)));
  EXPECT_EQ(std::string(ownIndex->GetMemberNames().Str()), "NOTE,");
  // The migrated field comes as a plain field of the entity.
  EXPECT_EQ(Fields(pasted).size(), 3u);
  EXPECT_EQ(IntegrityFindings(), "");
  ExpectScriptRuns("paste_indexes");
}

// A VFP table pasted into an SQL model is named after its title, cleaned of what the target's
// names may not hold, and titled with its long name.
TEST_F(PasteEntityTest, AVfpTableIntoAnSqlModelIsNamedAfterItsTitle) {
  NewSource(kVfp);
  const int32_t items = Entity("ITEMS");
  model->GetBaseDomainsDescr();  // the base types are loaded with it
  Field(items, "ID", tBaseDomainsDescr::GetDefaultTypeId(kVfp));
  tRef<tEntityDescr> record(new_entity_by_id(model.Get(), items));
  ASSERT_TRUE(put_field_text(record.Get(), "TITLE", "Items on sale"));
  ASSERT_TRUE(put_field_text(record.Get(), "VFP_TITLE", "Every item on sale"));
  record->Flush();
  record.Reset(nullptr);
  NewTarget(kMysql, "Shop");
  const int32_t pasted = Paste(items);
  ASSERT_GT(pasted, 0);
  EXPECT_EQ(EntityText(pasted, "NAME"), "Items_on_sale");
  EXPECT_EQ(EntityText(pasted, "TITLE"), "Every item on sale");
  EXPECT_EQ(IntegrityFindings(), "");
  ExpectScriptRuns("paste_from_vfp");
}

// Between systems a field name is fitted to the target's field-name length in bytes (never
// inside a UTF-8 character), then made free among the new entity's fields with a counter.
TEST_F(PasteEntityTest, FieldNamesAreFittedToTheTargetsLength) {
  struct tCase {
    std::string source;
    std::string pasted;
  };
  const std::string stem(31, 'F');  // FIREBIRD (DIALECT 3) names hold 31 bytes
  const std::vector<tCase> cases = {
      {"ID", "ID"},
      {stem + "_ONE", stem},
      {stem + "_TWO", std::string(30, 'F') + "0"},
      {std::string(30, 'G') + "\xC3\x89X", std::string(30, 'G')},  // "É" would be cut in two
  };
  NewSource(kMysql);
  const int32_t items = Entity("ITEMS");
  for (const tCase& test : cases) Field(items, test.source, server_model::kMysqlTypes.varchar, 10);
  NewTarget(kFirebird);
  const int32_t pasted = Paste(items);
  ASSERT_GT(pasted, 0);
  const std::vector<tFieldLook> fields = Fields(pasted);
  ASSERT_EQ(fields.size(), cases.size());
  for (size_t index = 0; index < cases.size(); ++index) EXPECT_EQ(fields[index].name, cases[index].pasted);
}

// ---------------------------------------------------------------------------------------------
// Into VFP

// An SQL model's entity pasted into a VFP model: name and title the source's name, VFP_TITLE its
// title; a second paste gives name and title a counter.
TEST_F(PasteEntityTest, IntoVfpNameTitleAndLongName) {
  NewSource(kMysql);
  const int32_t items = Entity("ITEMS");
  Key(items, Field(items, "ID", server_model::kMysqlTypes.integer));
  tRef<tEntityDescr> record(new_entity_by_id(model.Get(), items));
  ASSERT_TRUE(put_field_text(record.Get(), "TITLE", "Items on sale"));
  record->Flush();
  record.Reset(nullptr);
  NewTarget(kVfp, "Foxes");
  struct tCase {
    const char* name;
    const char* title;
  };
  const std::vector<tCase> cases = {{"ITEMS", "ITEMS"}, {"ITEMS0", "ITEMS0"}};
  for (const tCase& test : cases) {
    const int32_t pasted = Paste(items);
    ASSERT_GT(pasted, 0) << test.name;
    EXPECT_EQ(EntityText(pasted, "NAME"), test.name);
    EXPECT_EQ(EntityText(pasted, "TITLE"), test.title);
    EXPECT_EQ(EntityText(pasted, "VFP_TITLE"), "Items on sale");
    ASSERT_EQ(Fields(pasted).size(), 1u);
  }
  EXPECT_EQ(IntegrityFindings(), "");
}

// ---------------------------------------------------------------------------------------------
// What is not pasted

TEST_F(PasteEntityTest, NothingForAMissingEntityOrAnAttachedTableIntoAnSqlModel) {
  NewSource(kVfp);
  const int32_t linked = Entity("LINKED");
  tRef<tEntityDescr> record(new_entity_by_id(model.Get(), linked));
  ASSERT_TRUE(put_field_text(record.Get(), "ATTACHED", "T"));
  record->Flush();
  record.Reset(nullptr);
  NewTarget(kMysql);
  EXPECT_EQ(Paste(linked), 0);
  EXPECT_EQ(Paste(99999), 0);
  EXPECT_EQ(model->GetEntitiesDescr()->Count(), 0);
}

}  // namespace

}  // namespace paste_entity_test
