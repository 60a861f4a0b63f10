#pragma once
// Two open models for the compare tests, made the program's way: the current model "Shop" and
// the compared model "Branch", each on the installed tables with its own recording agent. Both
// start from the same small shop (customers and their orders, a money domain, a view and a
// procedure) and a test changes one thing on one side through the schema's knobs before the
// models are made. Identifiers are the same on both sides, so a comparison that pairs by
// identifier (an archive) and one that pairs by name see the same pairs.
//
// The shop:
//   CUSTOMER  ID (INT key), NAME (VARCHAR 40, not null), NOTE (VARCHAR 100)
//             index CUSTOMER_NAME on NAME, its key built from its members (or typed)
//   ORDERS    ORDER_NO (INT key), CUSTOMER_ID (INT, matched to CUSTOMER.ID by PLACED),
//             TOTAL (domain D_MONEY), PLACED_ON (DATE)
//   PLACED    CUSTOMER 1:n ORDERS, rules on delete/update/insert/child update "RRRR"
//   D_MONEY   DECIMAL(,) 12,2, applied to ORDERS.TOTAL
//   D_COUNT   the system's integer type (INT, INTEGER), used by no field
//   V_CUSTOMERS  a view with a stored statement (AUTO_SQL "F")
//   P_CLOSE_ORDERS  a procedure
// The base types are the system's own: the same shop in a FIREBIRD (DIALECT 3) model is typed
// INTEGER where the MYSQL 5 one is typed INT.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_dump.h"
#include "compare/compare_select_host.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/table_descr.h"
#include "tests/codegen/template_fixture.h"

namespace compare_test {

constexpr const char* kMysql = "MYSQL 5";
constexpr const char* kFirebird = "FIREBIRD (DIALECT 3)";

// The base types one side of the shop is typed with: identifiers of the program-wide table and
// their D_NAMEs, per database system.
struct tSystemTypes {
  int32_t integer;
  const char* integerName;
  int32_t varchar;
  const char* varcharName;
  int32_t bigint;
  const char* bigintName;
  int32_t decimal;
  const char* decimalName;
  int32_t date;
  const char* dateName;
};
inline const tSystemTypes kMysqlTypes{92208,    "INT", 92201,        "VARCHAR(*)", 92209,
                                      "BIGINT", 92210, "DECIMAL(,)", 92213,        "DATE"};
inline const tSystemTypes kFirebirdTypes{91604,    "INTEGER", 91601,        "VARCHAR(*)", 91614,
                                         "BIGINT", 91606,     "DECIMAL(,)", 91609,        "DATE"};
inline const tSystemTypes& types_of(const std::string& dbms) {
  return dbms == kFirebird ? kFirebirdTypes : kMysqlTypes;
}

// Identifiers of the shop, the same in both models.
constexpr int32_t kCustomer = 100;
constexpr int32_t kOrders = 101;
constexpr int32_t kFirstExtraEntity = 120;  // E1..En
constexpr int32_t kCustomerId = 1001;
constexpr int32_t kCustomerName = 1002;
constexpr int32_t kCustomerNote = 1003;
constexpr int32_t kOrderNo = 1011;
constexpr int32_t kOrderCustomer = 1012;
constexpr int32_t kOrderTotal = 1013;
constexpr int32_t kOrderPlaced = 1014;
constexpr int32_t kFirstExtraField = 1101;  // the ID of E1..En
constexpr int32_t kPlaced = 200;
constexpr int32_t kNameIndex = 900;

// The dump lines of the system's automatic triggers of an entity renamed from `from` to `to`
// when the two sides are paired by identifier: named after their entity, each was renamed with it.
inline std::string renamed_trigger_lines(const std::string& from, const std::string& to) {
  std::string lines;
  for (const char* event : {"AD", "AI", "AU", "BD", "BI", "BU"}) {
    const std::string was = std::string("T_") + event + "_" + from;
    const std::string is = std::string("T_") + event + "_" + to;
    lines += "  Trigger \"" + was + "\": Modified, Modify Current, ids +/+\n";
    lines += "    . NAME \"" + was + "\" | \"" + is + "\", apply\n";
    lines += "    . TITLE \"" + was + "\" | \"" + is + "\", apply\n";
  }
  return lines;
}

// What one side of the shop may change from the common form. The defaults are the common form.
struct tShopSchema {
  bool empty = false;  // nothing of the shop at all (extra entities are still made)
  std::string customerName = "CUSTOMER";
  bool withOrders = true;  // ORDERS and the relationship PLACED
  bool withNote = true;
  int32_t nameLength = 40;
  bool nameNullable = false;
  bool noteBigint = false;         // NOTE typed BIGINT instead of VARCHAR(100)
  bool nameIndexWithNote = false;  // the index on NAME also takes NOTE
  // When not empty: the index's key as the user types it into the index's row (its members then
  // follow the key); when empty, the members are added and "Built from Members" makes the key.
  std::string nameIndexTypedKey;
  std::string rules = "RRRR";  // PLACED's rules on delete, update, insert, child update
  int32_t moneyLength = 12;    // D_MONEY's length, carried into ORDERS.TOTAL
  int32_t moneyDecimals = 2;
  bool countBigint = false;  // D_COUNT on BIGINT instead of the integer type
  std::string viewSql = "SELECT ID, NAME\nFROM CUSTOMER";
  std::string procedureCode = "BEGIN END";
  int32_t extraEntities = 0;  // E1..En beside the shop, each with an INT key ID
};

// How a comparison is run: which entities are chosen (all of the current model when empty),
// pairing by identifier (an archive), listing what only the compared model has, and the kinds
// beyond entities.
struct tCompareRun {
  std::vector<int32_t> entities;
  bool archive = false;
  bool bothSides = true;
  bool domains = true;
  bool views = true;
  bool procedures = true;
};

// Two open models: the current one (`model`, "Shop") and the compared one (`other`, "Branch"),
// each made on the installed tables with its own recording agent. The helpers of tTemplateTest
// work on the current model; OnCompared runs them on the compared one.
class tTwoModelFixture : public template_test::tTemplateTest {
 protected:
  // The compared model's database system; the current model's is Dbms().
  virtual const char* ComparedDbms() const { return Dbms(); }

  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    otherAgent.Reset(new model_test::tRecordingAgent("Branch"));
    other.Reset(new tDataModel(otherAgent.Get()));
    ASSERT_TRUE(other->Create("Branch", ModelFolder("Branch").c_str(), false, ComparedDbms()));
  }
  void TearDown() override {
    if (other) other->Close();
    other.Reset(nullptr);
    otherAgent.Reset(nullptr);
    tTemplateTest::TearDown();
  }

  // Runs the fixture's helpers on the compared model.
  template <class Work>
  void OnCompared(Work&& work) {
    std::swap(model, other);
    std::swap(agent, otherAgent);
    work();
    std::swap(model, other);
    std::swap(agent, otherAgent);
  }

  // The shop's customers in the model the helpers work on: the entity with its key ID and its
  // NAME (VARCHAR of the given length), typed with the system's base types.
  void AddCustomer(const tSystemTypes& types, const std::string& name, int32_t nameLength,
                   bool nameNullable) {
    AddEntity(kCustomer, name);
    AddField(kCustomer, 1,
             {kCustomerId, "ID", types.integerName, 0, 0, true, false, false, "", types.integer});
    AddField(kCustomer, 2,
             {kCustomerName, "NAME", types.varcharName, nameLength, 0, false, nameNullable, false, "",
              types.varchar});
  }

  tRef<model_test::tRecordingAgent> otherAgent;
  tRef<tDataModel> other;
};

class tCompareFixture : public tTwoModelFixture {
 protected:
  // A user domain appended to the model's domains as the domains' browser appends one, given
  // the base type (copied into it as a type change copies it) and its length and decimals.
  int32_t AddDomain(const std::string& name, int32_t baseType, int32_t len, int32_t dec) {
    tDomainsDescr* domains = model->GetDomainsDescr();
    EXPECT_NE(domains, nullptr);
    if (domains == nullptr) return 0;
    const int32_t id = model->PeekId(ID_DOM);
    EXPECT_GT(domains->Append(), 0) << name;
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(id)));
    EXPECT_TRUE(domain) << name;
    if (!domain) return 0;
    EXPECT_TRUE(domain->CopyTypeFrom(baseType)) << name;
    EXPECT_TRUE(put_field_text(domain.Get(), "D_NAME", name.c_str())) << name;
    EXPECT_TRUE(put_field_long(domain.Get(), "LEN", len)) << name;
    EXPECT_TRUE(put_field_long(domain.Get(), "DEC", dec)) << name;
    domain->Flush();
    return id;
  }

  // The shop made in the model the helpers work on, as the schema says.
  void MakeSchema(const tShopSchema& schema) {
    const tSystemTypes& types = types_of(model->GetSetting("DBMS").Str());
    if (!schema.empty) {
      const int32_t money = AddDomain("D_MONEY", types.decimal, schema.moneyLength, schema.moneyDecimals);
      AddDomain("D_COUNT", schema.countBigint ? types.bigint : types.integer, 0, 0);
      AddCustomer(types, schema.customerName, schema.nameLength, schema.nameNullable);
      if (schema.withNote) {
        if (schema.noteBigint)
          AddField(kCustomer, 3,
                   {kCustomerNote, "NOTE", types.bigintName, 0, 0, false, true, false, "", types.bigint});
        else
          AddField(kCustomer, 3,
                   {kCustomerNote, "NOTE", types.varcharName, 100, 0, false, true, false, "", types.varchar});
      }
      if (schema.nameIndexTypedKey.empty()) {
        std::vector<std::pair<int32_t, bool>> members{{kCustomerName, false}};
        if (schema.nameIndexWithNote) members.push_back({kCustomerNote, false});
        AddIndex(kCustomer, kNameIndex, 0, "CUSTOMER_NAME", "", false, members);
      } else {
        AddIndex(kCustomer, kNameIndex, 0, "CUSTOMER_NAME", "", false, {});
      }
      tRef<tIndexDescr> index(new_index_by_id(model.Get(), kNameIndex));
      EXPECT_TRUE(index);
      if (index && schema.nameIndexTypedKey.empty()) {
        // Its key built from the members: "Built from Members" ticked on the index's sheet, then
        // the model agent's pass over the pending indexes.
        EXPECT_TRUE(put_field_text(index->GetComponent(0), "EXP_BUILD", "T"));
        index->RebuildMembers();
        index->Flush();
      } else if (index) {
        // The key typed into the index's row as its browser takes it: the parser reads it over
        // the entity's fields and the members follow the key.
        EXPECT_TRUE(put_field_text(index->GetComponent(0), "INDEX_KEY", schema.nameIndexTypedKey.c_str()));
        index->ReparseKey();
        index->Flush();
        EXPECT_TRUE(index->IsExpBuild()) << schema.nameIndexTypedKey << " was not taken";
      }
      if (schema.withOrders) {
        AddEntity(kOrders, "ORDERS");
        AddField(kOrders, 1,
                 {kOrderNo, "ORDER_NO", types.integerName, 0, 0, true, false, false, "", types.integer});
        AddField(
            kOrders, 2,
            {kOrderCustomer, "CUSTOMER_ID", types.integerName, 0, 0, false, true, false, "", types.integer});
        // The domain applied to the field: its length and decimals are carried into the field.
        AddField(kOrders, 3, {kOrderTotal, "TOTAL", "D_MONEY", 0, 0, false, true, false, "", money});
        AddField(kOrders, 4,
                 {kOrderPlaced, "PLACED_ON", types.dateName, 0, 0, false, true, false, "", types.date});
        AddRelation(kPlaced, kCustomer, kOrders, '1', {{kOrderCustomer, kCustomerId}},
                    RuleValues("PLACED", schema.rules));
      }
      AddObject(model->GetLogViewsDescr(),
                {{"V_NAME", "V_CUSTOMERS"}, {"AUTO_SQL", "F"}, {"SQL", schema.viewSql}});
      AddObject(model->GetProceduresDescr(),
                {{"NAME", "P_CLOSE_ORDERS"}, {"TYPE", "PROCEDURE"}, {"CODE", schema.procedureCode}});
    }
    for (int32_t i = 0; i < schema.extraEntities; ++i) {
      const std::string name = "E" + std::to_string(i + 1);
      AddEntity(kFirstExtraEntity + i, name);
      AddField(kFirstExtraEntity + i, 1,
               {kFirstExtraField + i, "ID", types.integerName, 0, 0, true, false, false, "", types.integer});
    }
  }

  // Both models made: the current one from `current`, the compared one from `compared`.
  void MakeModels(const tShopSchema& current, const tShopSchema& compared) {
    MakeSchema(current);
    if (HasFatalFailure()) return;
    OnCompared([&] { MakeSchema(compared); });
  }

  // The identifiers of the model's entities, in identifier order.
  static std::vector<int32_t> EntityIds(tDataModel* of) {
    std::vector<int32_t> ids;
    tEntitiesDescr* entities = of->GetEntitiesDescr();
    if (entities == nullptr) return ids;
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
      tRef<tDescriptor> entity(entities->GetItem(record));
      if (entity)
        ids.push_back(static_cast<int32_t>(tSubStr(field_text(entity.Get(), "IDENTIFIER")).ToLong()));
    }
    return ids;
  }

  // The engine after one build of the run, its selection taken as the dialog would give it.
  tRef<tModelCompare> Build(const tCompareRun& run = {}) {
    tRef<tModelCompare> compare(new tModelCompare(model.Get(), other.Get(), nullptr, run.archive, nullptr));
    tCompareSelection selection;
    selection.entityIds = run.entities.empty() ? EntityIds(model.Get()) : run.entities;
    selection.checkObjectsNotFound = run.bothSides;
    selection.domains = run.domains;
    selection.views = run.views;
    selection.procedures = run.procedures;
    compare->TakeSelection(selection);
    EXPECT_TRUE(compare->Build(false));
    return compare;
  }

  // The engine's last result as its text dump, identifiers shown as presence marks.
  static std::string Dump(tModelCompare& built) {
    tCompareDumpOptions options;
    options.identifierPresence = true;
    return compare_dump(built.Results(), options).Str();
  }
  // The result of one build as its text dump.
  std::string Compare(const tCompareRun& run = {}) { return Dump(*Build(run)); }
};

// The same fixture with a FIREBIRD (DIALECT 3) compared model.
class tCrossSystemCompareFixture : public tCompareFixture {
 protected:
  const char* ComparedDbms() const override { return kFirebird; }
};

}  // namespace compare_test
