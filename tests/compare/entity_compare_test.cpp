// The entity pass of the compare engine and the member comparisons of a paired entity, over two
// models made the program's way: a current model "Shop" and a compared model "Branch" that
// start from the same small schema (customers and their orders) and then differ in one thing
// per case. Results are read in the compare dump with identifiers shown as presence marks.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_dump.h"
#include "compare/compare_select_host.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/relation_support.h"
#include "tests/codegen/template_fixture.h"
#include "tests/compare/compare_fixture.h"

namespace entity_compare_test {

namespace {

// The shop's systems, base types and identifiers are the compare fixture's; the entity ARCHIVE
// is this file's own.
using compare_test::kCustomer;
using compare_test::kCustomerId;
using compare_test::kCustomerName;
using compare_test::kCustomerNote;
using compare_test::kFirebird;
using compare_test::kMysql;
using compare_test::kNameIndex;
using compare_test::kOrderCustomer;
using compare_test::kOrderNo;
using compare_test::kOrders;
using compare_test::kOrderTotal;
using compare_test::kPlaced;
using compare_test::renamed_trigger_lines;
using compare_test::tSystemTypes;
using compare_test::types_of;
constexpr int32_t kArchive = 102;
constexpr int32_t kArchiveId = 1021;

// What one side of the schema may change from the common form.
struct tSchema {
  std::string customerName = "CUSTOMER";
  int32_t nameLength = 40;
  bool nameNullable = false;
  bool noteBigint = false;  // NOTE typed BIGINT instead of VARCHAR(100)
  bool withOrders = true;
  bool withNote = true;
  const char* noteName = "NOTE";
  bool nameIndexWithNote = false;  // the index on NAME also takes NOTE
  std::string deleteRule = "R";
  bool ordersKeyed = true;       // ORDER_NO is the key of ORDERS (and so its primary index)
  bool extraTriggers = false;    // CUSTOMER has a user trigger and an automatic one of its own
  bool archiveEntity = false;    // an entity ARCHIVE beside the two
  bool primaryIndexes = false;   // the model's setting: key fields make a primary index
  bool archiveAttached = false;  // ARCHIVE is attached (a table of another database)
  // NOTE's physical name and title (empty: left to follow its name).
  std::string notePhysical;
  std::string noteTitle;
};

class tEntityCompareTest : public compare_test::tTwoModelFixture {
 protected:
  // The schema made in the model the helpers work on: CUSTOMER (ID key, NAME, NOTE) with an
  // index on NAME, ORDERS (ORDER_NO key, CUSTOMER_ID, TOTAL) and the relationship PLACED that
  // migrates the customer's key into ORDERS.CUSTOMER_ID.
  void MakeSchema(const tSchema& schema) {
    const tSystemTypes& types = types_of(model->GetSetting("DBMS").Str());
    if (schema.primaryIndexes) model->SetPrimaryIndex(true);
    AddCustomer(types, schema.customerName, schema.nameLength, schema.nameNullable);
    if (schema.withNote) {
      if (schema.noteBigint)
        AddField(
            kCustomer, 3,
            {kCustomerNote, schema.noteName, types.bigintName, 0, 0, false, true, false, "", types.bigint});
      else
        AddField(kCustomer, 3,
                 {kCustomerNote, schema.noteName, types.varcharName, 100, 0, false, true, false, "",
                  types.varchar});
    }
    if (schema.withNote && !(schema.notePhysical.empty() && schema.noteTitle.empty())) {
      tRef<tFieldDescr> note(new_field_by_id(model.Get(), kCustomerNote));
      ASSERT_TRUE(note);
      EXPECT_TRUE(put_field_text(note.Get(), "PH_NAME", schema.notePhysical.c_str()));
      EXPECT_TRUE(put_field_text(note.Get(), "TITLE", schema.noteTitle.c_str()));
      note->Flush();
    }
    std::vector<std::pair<int32_t, bool>> members{{kCustomerName, false}};
    if (schema.nameIndexWithNote) members.push_back({kCustomerNote, false});
    AddIndex(kCustomer, kNameIndex, 0, "CUSTOMER_NAME", "", false, members);
    // Its key built from the members, as the index sheet's "Built from Members" makes it.
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), kNameIndex));
    ASSERT_TRUE(index);
    ASSERT_TRUE(put_field_text(index->GetComponent(0), "EXP_BUILD", "T"));
    index->RebuildMembers();
    index->Flush();
    if (schema.extraTriggers) {
      AddTrigger(0, kCustomer, {{"NAME", "AUDIT_CUSTOMER"}, {"EVENT", "AI"}, {"CODE", "SET @n = 1;"}});
      AddTrigger(0, kCustomer, {{"NAME", "RI_CUSTOMER"}, {"EVENT", "BD"}, {"AUTO_TRIG", "T"}});
    }
    if (schema.withOrders) {
      AddEntity(kOrders, "ORDERS");
      AddField(kOrders, 1,
               {kOrderNo, "ORDER_NO", types.integerName, 0, 0, schema.ordersKeyed, false, false, "",
                types.integer});
      AddField(
          kOrders, 2,
          {kOrderCustomer, "CUSTOMER_ID", types.integerName, 0, 0, false, true, false, "", types.integer});
      AddField(kOrders, 3,
               {kOrderTotal, "TOTAL", types.integerName, 0, 0, false, true, false, "", types.integer});
      AddRelation(kPlaced, kCustomer, kOrders, '1', {{kOrderCustomer, kCustomerId}},
                  RuleValues("PLACED", schema.deleteRule + "RRR"));
    }
    if (schema.archiveEntity) {
      const int32_t record = AddEntity(kArchive, "ARCHIVE");
      if (schema.archiveAttached) {
        // As the entity's sheet writes the flag.
        tRef<tEntityDescr> archive(new tEntityDescr(record, model.Get()));
        ASSERT_TRUE(archive->PutField("T", archive->FindText("ATTACHED")));
        archive->Flush();
      }
      AddField(kArchive, 1,
               {kArchiveId, "ID", types.integerName, 0, 0, true, false, false, "", types.integer});
    }
  }

  // Both models made: the current one from `current`, the compared one from `compared`.
  void MakeModels(const tSchema& current, const tSchema& compared) {
    MakeSchema(current);
    OnCompared([&] { MakeSchema(compared); });
  }

  // The engine's result after one build over the chosen entities; archive comparisons pair by
  // identifier, and `bothSides` lists what only the compared model has.
  std::string Compare(const std::vector<int32_t>& chosen, bool archive = false, bool bothSides = true) {
    tRef<tModelCompare> compare(new tModelCompare(model.Get(), other.Get(), nullptr, archive, nullptr));
    tCompareSelection selection;
    selection.entityIds = chosen;
    selection.checkObjectsNotFound = bothSides;
    compare->TakeSelection(selection);
    EXPECT_TRUE(compare->Build(false));
    tCompareDumpOptions options;
    options.identifierPresence = true;
    return compare_dump(compare->Results(), options).Str();
  }
  std::string CompareAll(bool archive = false) { return Compare({kCustomer, kOrders}, archive); }
};

// One change between the two sides and the dump it gives.
struct tChangeCase {
  const char* what;
  std::function<void(tSchema& current, tSchema& compared)> change;
  bool archive;
  std::string dump;
};

// A failing case names itself by what it changes.
void PrintTo(const tChangeCase& c, std::ostream* os) {
  *os << c.what;
}

using EntityCompareTest = tEntityCompareTest;

TEST_F(EntityCompareTest, SameSchemaGivesNoDifference) {
  MakeModels({}, {});
  EXPECT_EQ(CompareAll(), "");
  EXPECT_EQ(CompareAll(true), "") << "paired by identifier";
}

// Each case in a fresh pair of models: the tests of one table share the fixture, so a case
// runs as its own test through the parameter.
class EntityChangeTest : public tEntityCompareTest, public ::testing::WithParamInterface<tChangeCase> {};

TEST_P(EntityChangeTest, ListsTheDifference) {
  const tChangeCase& c = GetParam();
  tSchema current;
  tSchema compared;
  c.change(current, compared);
  MakeModels(current, compared);
  EXPECT_EQ(CompareAll(c.archive), c.dump) << c.what;
}

const tChangeCase kChangeCases[] = {
    {"an entity only in the current model", [](tSchema&, tSchema& compared) { compared.withOrders = false; },
     false, "Entity \"ORDERS\": Added, Add to Compared, ids +/0\n"},
    {"an entity only in the compared model", [](tSchema& current, tSchema&) { current.withOrders = false; },
     false,
     // The relationship's migrated key went with ORDERS; CUSTOMER itself is unchanged.
     "Entity \"ORDERS\": Deleted, Ignore, ids 0/+\n"},
    {"an entity renamed, paired by name: one added, one deleted",
     [](tSchema&, tSchema& compared) { compared.customerName = "CLIENT"; }, false,
     "Entity \"CUSTOMER\": Added, Add to Compared, ids +/0\n"
     // ORDERS' relationship hangs on another parent on each side.
     "Entity \"ORDERS\": Modified, Modify Compared, ids +/+\n"
     "  Relationship \"PLACED\": Modified, Modify Compared, ids +/+\n"
     "    . I_PARENT \"CUSTOMER\" | \"CLIENT\", apply\n"
     "Entity \"CLIENT\": Deleted, Ignore, ids 0/+\n"},
    {"an entity renamed, paired by identifier: its NAME",
     [](tSchema&, tSchema& compared) { compared.customerName = "CLIENT"; }, true,
     // The automatic triggers are named after their entity: paired by identifier, renamed with it.
     "Entity \"CUSTOMER\": Modified, Modify Current, ids +/+\n"
     "  . NAME \"CUSTOMER\" | \"CLIENT\", apply\n"
     "  . TITLE \"CUSTOMER\" | \"CLIENT\", apply\n" +
         renamed_trigger_lines("CUSTOMER", "CLIENT")},
    {"a field's length and null changed",
     [](tSchema&, tSchema& compared) {
       compared.nameLength = 60;
       compared.nameNullable = true;
     },
     false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Field \"NAME\": Modified, Modify Compared, ids +/+\n"
     "    . LEN \"40\" | \"60\", apply\n"
     "    . NULL \"F\" | \"T\", apply\n"},
    {"a field's type changed", [](tSchema&, tSchema& compared) { compared.noteBigint = true; }, false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Field \"NOTE\": Modified, Modify Compared, ids +/+\n"
     "    . I_DOMAIN \"VARCHAR(*)\" | \"BIGINT\", apply\n"
     "    . TYPE \"C\" | \"N\", apply\n"},
    {"a field only in the current model: the entity is listed for its member alone",
     [](tSchema&, tSchema& compared) { compared.withNote = false; }, false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Field \"NOTE\": Added, Add to Compared, ids +/0\n"},
    {"an index member added", [](tSchema&, tSchema& compared) { compared.nameIndexWithNote = true; }, false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Index \"CUSTOMER_NAME\": Modified, Modify Compared, ids +/+\n"
     "    . INDEX_KEY \"NAME\" | \"NAME , NOTE\", apply\n"},
    {"a relationship's rule changed", [](tSchema&, tSchema& compared) { compared.deleteRule = "C"; }, false,
     "Entity \"ORDERS\": Modified, Modify Compared, ids +/+\n"
     "  Relationship \"PLACED\": Modified, Modify Compared, ids +/+\n"
     "    . E_DEL_RULE \"R\" | \"C\", apply\n"},
    {"a user trigger and an automatic one only in the current model: the automatic one is not listed",
     [](tSchema& current, tSchema&) { current.extraTriggers = true; }, false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Trigger \"AUDIT_CUSTOMER\": Added, Add to Compared, ids +/0\n"},
    {"a key only in the compared model: its primary index is compared, never listed as deleted",
     [](tSchema& current, tSchema& compared) {
       current.primaryIndexes = compared.primaryIndexes = true;
       current.ordersKeyed = false;
     },
     false,
     "Entity \"ORDERS\": Modified, Modify Compared, ids +/+\n"
     "  Field \"ORDER_NO\": Modified, Modify Compared, ids +/+\n"
     "    . P_KEY \"F\" | \"T\", apply\n"},
    {"a field renamed, paired by name: one added, one deleted",
     [](tSchema&, tSchema& compared) { compared.noteName = "REMARK"; }, false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Field \"NOTE\": Added, Add to Compared, ids +/0\n"
     "  Field \"REMARK\": Deleted, Ignore, ids 0/+\n"},
    {"a physical name and a title written out as the name equal those left to follow it",
     [](tSchema&, tSchema& compared) { compared.notePhysical = compared.noteTitle = "NOTE"; }, false, ""},
    {"a physical name and a title of their own",
     [](tSchema&, tSchema& compared) {
       compared.notePhysical = "NOTE_TEXT";
       compared.noteTitle = "Remark";
     },
     false,
     "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
     "  Field \"NOTE\": Modified, Modify Compared, ids +/+\n"
     "    . TITLE \"NOTE\" | \"Remark\", apply\n"
     "    . PH_NAME \"\" | \"NOTE_TEXT\", apply\n"},
    {"a field renamed, paired by identifier: its NAME and TITLE",
     [](tSchema&, tSchema& compared) { compared.noteName = "REMARK"; }, true,
     "Entity \"CUSTOMER\": Modified, Modify Current, ids +/+\n"
     "  Field \"NOTE\": Modified, Modify Current, ids +/+\n"
     "    . NAME \"NOTE\" | \"REMARK\", apply\n"
     "    . TITLE \"NOTE\" | \"REMARK\", apply\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntityChangeTest, ::testing::ValuesIn(kChangeCases));

// What the chosen entities and the stored choice let through, over a current model of CUSTOMER
// and ORDERS and a compared one whose customers are named in lower case and that has ARCHIVE
// besides: "kind name status" of each listed entity.
TEST_F(EntityCompareTest, ChosenEntitiesAndEntitiesOnlyInTheComparedModel) {
  tSchema compared;
  compared.customerName = "customer";
  compared.archiveEntity = true;
  MakeModels({}, compared);
  struct tCase {
    const char* what;
    std::vector<int32_t> chosen;
    bool bothSides;
    std::vector<std::string> lines;
  };
  const std::vector<tCase> cases = {
      {"all chosen", {kCustomer, kOrders}, true, {"Entity CUSTOMER Modified", "Entity ARCHIVE Deleted"}},
      // CUSTOMER is not chosen: neither it nor its partner "customer" is listed.
      {"one chosen", {kOrders}, true, {"Entity ARCHIVE Deleted"}},
      {"none chosen", {}, true, {"Entity ARCHIVE Deleted"}},
      {"the compared side not asked for", {kCustomer, kOrders}, false, {"Entity CUSTOMER Modified"}},
  };
  for (const tCase& c : cases) {
    tRef<tModelCompare> compare(new tModelCompare(model.Get(), other.Get(), nullptr, false, nullptr));
    tCompareSelection selection;
    selection.entityIds = c.chosen;
    selection.checkObjectsNotFound = c.bothSides;
    compare->TakeSelection(selection);
    ASSERT_TRUE(compare->Build(false));
    std::vector<std::string> lines;
    pModelCompareObject_tCollect* results = compare->Results();
    for (int32_t i = 1; i <= results->Count(); ++i) {
      tModelCompareObject* object = results->At(i);
      lines.push_back(std::string(object->kind.Str()) + " " + object->name.Str() + " " +
                      compare_status_text(object->status).Str());
      // Names that differ only in case pair the entities and are no NAME difference; the long
      // names, compared as written, differ.
      tString currentValue;
      tString comparedValue;
      EXPECT_FALSE(object->GetProperty("NAME", currentValue, comparedValue)) << c.what;
    }
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

// An attached entity stands for a table of another database: when only the compared model has
// it, it is not listed.
TEST_F(EntityCompareTest, AttachedEntityOnlyInTheComparedModelIsNotListed) {
  tSchema compared;
  compared.archiveEntity = true;
  compared.archiveAttached = true;
  MakeModels({}, compared);
  EXPECT_EQ(CompareAll(), "");
}

// The same schema in a MYSQL 5 model and a FIREBIRD (DIALECT 3) model: the base types map to
// each other (INT to INTEGER, VARCHAR(*) to VARCHAR(*)), so only a real change of type is a
// difference; INT and INTEGER carry no length of their own, so their different default lengths
// are none either.
class EntityCompareAcrossSystemsTest : public tEntityCompareTest {
 protected:
  const char* ComparedDbms() const override { return kFirebird; }
};

TEST_F(EntityCompareAcrossSystemsTest, TypesEqualByMappingAreNoDifference) {
  MakeModels({}, {});
  EXPECT_EQ(CompareAll(), "");
}

TEST_F(EntityCompareAcrossSystemsTest, ARealTypeChangeIsNamedInBothSystemsTerms) {
  tSchema compared;
  compared.noteBigint = true;
  MakeModels({}, compared);
  EXPECT_EQ(CompareAll(),
            "Entity \"CUSTOMER\": Modified, Modify Compared, ids +/+\n"
            "  Field \"NOTE\": Modified, Modify Compared, ids +/+\n"
            "    . I_DOMAIN \"VARCHAR(*)\" | \"BIGINT\", apply\n"
            "    . TYPE \"C\" | \"N\", apply\n");
}

}  // namespace

}  // namespace entity_compare_test
