// The alternate key and check constraint comparisons: an entity's keys against the unique
// constraints of an index list made in memory (matching, names, columns in and out of order,
// clustering, entries left for the model), its checks against a constraint list made in memory
// (matching, names, conditions in the server's form with and without the system's COMPARE
// template, generated checks, checks only in the database), and the checks as a throwaway
// MariaDB reports them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "model/data_model.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "sync/compare/check_compare.h"
#include "sync/sync_tree.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"
#include "tests/sync/sync_compare_fixture.h"

namespace ak_check_compare_test {

namespace {

constexpr int32_t kVarchar = 92201;
constexpr int32_t kInt = 92208;

const char* status_text(int32_t status) {
  switch (status) {
    case NotInDb:
      return "NotInDb";
    case NotInModel:
      return "NotInModel";
    case DiffersInDb:
      return "Differs";
    default:
      return "Same";
  }
}

// name|status|@object name (@0 without object)|property|model|database|database name|owner; one
// line per property, "-" for a node without any.
std::vector<std::string> child_lines(tSyncParent& table, const std::string& kind,
                                     const std::map<int32_t, std::string>& objects) {
  std::vector<std::string> lines;
  for (int32_t position = 1; position <= table.ChildCount(); ++position) {
    tSyncObject* node = table.Child(position);
    EXPECT_EQ(std::string(node->kind.Str()), kind);
    const auto object = objects.find(node->objectId);
    const std::string head = std::string(node->name.Str()) + "|" + status_text(node->status) + "|@" +
                             (node->objectId == 0       ? "0"
                              : object != objects.end() ? object->second
                                                        : "?");
    const std::string tail = std::string("|") + node->databaseName.Str() + "|" + node->owner.Str();
    if (node->properties.empty()) lines.push_back(head + "|-" + tail);
    for (size_t at = 0; at < node->properties.size(); ++at)
      lines.push_back(head + "|" + node->properties[at].Str() + "|" + node->modelValues[at].Str() + "|" +
                      node->databaseValues[at].Str() + tail);
  }
  return lines;
}

// A model alternate key: its COL_LIST names fields of the fixture by name ("?" an identifier that
// names no field).
struct tKey {
  const char* name;
  std::vector<const char*> columns;
  const char* physicalName = "";
  bool cluster = false;
};

// An index list entry as the catalog reader gives it.
struct tEntry {
  const char* name;
  const char* keyText;
  long flags = tOdbcIndex::kUniqueConstraint;
  bool clustered = false;
};

// A model check constraint.
struct tCheck {
  const char* name;
  const char* code;
  const char* physicalName = "";
  const char* dlpType = "";
};

// A check as the catalog reader gives it.
struct tDbCheck {
  const char* name;
  const char* condition;
};

// A MYSQL 5 model whose entities (one per case) have the fields K1, K2, K3 and qty, price.
class AkCheckCompareTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override { return {}; }

  // A new entity with the fields, made the program's way; its identifier.
  int32_t MakeEntity() {
    const int32_t entityId = (nextEntity_ += 10);
    AddEntity(entityId, "T" + std::to_string(entityId));
    fieldIds.clear();
    int32_t number = 0;
    for (const char* name : {"K1", "K2", "K3"}) {
      const int32_t id = ++nextField_;
      AddField(entityId, ++number, {id, name, "VARCHAR(*)", 10, 0, false, false, false, "", kVarchar});
      fieldIds[name] = id;
    }
    for (const char* name : {"qty", "price"}) {
      const int32_t id = ++nextField_;
      AddField(entityId, ++number, {id, name, "INT", 0, 0, false, true, false, "", kInt});
      fieldIds[name] = id;
    }
    return entityId;
  }

  // The keys appended to the entity's keys as the key browser appends them; objects gets each
  // identifier's name.
  void AddKeys(int32_t entityId, const std::vector<tKey>& keys) {
    tRef<tAlternatesDescr> set(model->NewEntityAlternatesDescr(entityId));
    ASSERT_TRUE(set);
    for (const tKey& key : keys) {
      std::string columns;
      for (const char* column : key.columns) {
        const auto field = fieldIds.find(column);
        columns += std::to_string(field != fieldIds.end() ? field->second : 99999) + "|";
      }
      const int32_t id = AddObject(set.Get(), {{"NAME", key.name},
                                               {"PH_NAME", key.physicalName},
                                               {"COL_LIST", columns},
                                               {"CLUSTER", key.cluster ? "T" : "F"}});
      objects[id] = key.name;
    }
  }

  void AddChecks(int32_t entityId, const std::vector<tCheck>& checks) {
    tRef<tConstraintsDescr> set(model->NewEntityConstraintsDescr(entityId));
    ASSERT_TRUE(set);
    for (const tCheck& check : checks) {
      const int32_t id = AddObject(set.Get(), {{"NAME", check.name},
                                               {"PH_NAME", check.physicalName},
                                               {"DLP_TYPE", check.dlpType},
                                               {"CODE", check.code}});
      objects[id] = check.name;
    }
  }

  // A text of a field of the last entity, written as its sheet writes it.
  void SetFieldText(const char* field, const char* name, const char* value) {
    tRef<tDescriptor> row(model->GetFieldById(fieldIds.at(field)));
    ASSERT_TRUE(row) << field;
    ASSERT_TRUE(row->PutField(value, row->FindText(name))) << name;
    row->Flush();
  }

  static tRef<tOdbcIndexList> Entries(const std::vector<tEntry>& entries) {
    tRef<tOdbcIndexList> list(new tOdbcIndexList);
    for (const tEntry& wanted : entries) {
      tRef<tOdbcIndex> entry(new tOdbcIndex);
      entry->Name = wanted.name;
      entry->KeyText = wanted.keyText;
      entry->Flags = wanted.flags;
      entry->Unique = true;
      entry->Clustered = wanted.clustered;
      list->Add(entry.Get());
    }
    return list;
  }

  static tRef<tOdbcConstraintList> DbChecks(const std::vector<tDbCheck>& checks) {
    tRef<tOdbcConstraintList> list(new tOdbcConstraintList);
    for (const tDbCheck& wanted : checks) {
      tRef<tOdbcConstraint> check(new tOdbcConstraint);
      check->Name = wanted.name;
      check->Text = wanted.condition;
      list->Add(check.Get());
    }
    return list;
  }

  // The table node of the entity under a fresh root, owned by "shop".
  tSyncEntity* TableNode(int32_t entityId) {
    NewRoot();
    tSyncEntity* table = root->AddEntityNode(tString("T").Concat(tString(static_cast<long>(entityId))),
                                             SameInDb, entityId, "", "", "", "");
    table->owner = "shop";
    return table;
  }

  std::map<std::string, int32_t> fieldIds;  // of the last entity
  std::map<int32_t, std::string> objects;   // keys and checks by identifier

 private:
  int32_t nextEntity_ = 1000;
  int32_t nextField_ = 5000;
};

// ---------------------------------------------------------------------------------------------
// Alternate keys

struct tAkCase {
  const char* label;
  std::vector<tKey> keys;
  std::vector<tEntry> entries;
  bool columnOrderCounts;
  std::vector<std::string> expected;
  std::vector<std::string> left;  // the names of the entries the comparison left in the list
  bool caseSensitive = false;
};

TEST_F(AkCheckCompareTest, AlternateKeysAgainstUniqueConstraints) {
  const std::vector<tAkCase> cases = {
      {"equal keys give no node and take their entries",
       {{"AK1", {"K1", "K2"}}},
       {{"ak1", "K1 , K2"}},
       true,
       {},
       {}},
      {"columns in another order count where the order counts",
       {{"AK1", {"K1", "K2"}}},
       {{"AK1", "K2 , K1"}},
       true,
       {"AK1|Differs|@AK1|COL_LIST|K1 , K2|K2 , K1||shop"},
       {}},
      {"columns in another order are equal where it does not",
       {{"AK1", {"K1", "K2"}}},
       {{"AK1", "K2 , K1"}},
       false,
       {},
       {}},
      {"a constraint with a column more differs in any order",
       {{"AK1", {"K1", "K2"}}},
       {{"AK1", "K1 , K2 , K3"}},
       false,
       {"AK1|Differs|@AK1|COL_LIST|K1 , K2|K1 , K2 , K3||shop"},
       {}},
      {"column names are compared without case unless the model says",
       {{"AK1", {"K1", "K2"}}},
       {{"AK1", "k2 , K1"}},
       false,
       {},
       {}},
      {"column names are compared exactly where the model is case-sensitive",
       {{"AK1", {"K1", "K2"}}},
       {{"AK1", "k2 , K1"}},
       false,
       {"AK1|Differs|@AK1|COL_LIST|K1 , K2|k2 , K1||shop"},
       {},
       true},
      {"a listed field that no longer exists still counts, and is missing",
       {{"AK1", {"K1", "?"}}},
       {{"AK1", "K1 , K2"}},
       false,
       {"AK1|Differs|@AK1|COL_LIST|K1|K1 , K2||shop"},
       {}},
      {"a descending database column matches no key column",
       {{"AK1", {"K1", "K2"}}},
       {{"AK1", "K2 [DESC] , K1"}},
       false,
       {"AK1|Differs|@AK1|COL_LIST|K1 , K2|K2 [DESC] , K1||shop"},
       {}},
      {"a key found by its physical name differs by name; clustering",
       {{"Ak Cust", {"K1"}, "ak_cust", true}},
       {{"AK_CUST", "K1"}},
       true,
       {"Ak Cust|Differs|@Ak Cust|NAME|Ak Cust|AK_CUST|AK_CUST|shop",
        "Ak Cust|Differs|@Ak Cust|CLUSTER|T|F|AK_CUST|shop"},
       {}},
      {"a plain unique index of the key's name is not its constraint",
       {{"AK1", {"K1"}}},
       {{"AK1", "K1", 0}},
       true,
       {"AK1|NotInDb|@AK1|-||"},
       {"AK1"}},
      {"a constraint without key is the model's to add; key and plain entries are passed over",
       {},
       {{"PRIMARY", "K1", tOdbcIndex::kPrimaryKeyIndex}, {"IX9", "K3", 0}, {"UQ_X", "K2 , K3"}},
       true,
       {"UQ_X|NotInModel|@0|-||shop"},
       {"PRIMARY", "IX9", "UQ_X"}},
      {"each entry is taken by one key only",
       {{"AK1", {"K1"}}, {"ak1", {"K1"}}},
       {{"AK1", "K1"}},
       true,
       {"ak1|NotInDb|@ak1|-||"},
       {}},
  };
  for (const tAkCase& one : cases) {
    SCOPED_TRACE(one.label);
    model->PutSetting("CASE_SENS", one.caseSensitive ? "T" : "F");
    const int32_t entityId = MakeEntity();
    AddKeys(entityId, one.keys);
    tSyncEntity* table = TableNode(entityId);
    tRef<tOdbcIndexList> entries = Entries(one.entries);
    model->CurrentObject = 77;
    model->CompareAlternateKeys(entityId, false, false, table, entries.Get(), one.columnOrderCounts);
    EXPECT_EQ(child_lines(*table, "AK", objects), one.expected);
    std::vector<std::string> left;
    for (int32_t position = 1; position <= entries->Count(); ++position)
      left.emplace_back(entries->Item(position)->Name.Str());
    EXPECT_EQ(left, one.left);
    EXPECT_EQ(model->CurrentObject, 0);
  }
}

TEST_F(AkCheckCompareTest, NoIndexListLeavesEveryKeyNotInDb) {
  const int32_t entityId = MakeEntity();
  AddKeys(entityId, {{"AK1", {"K1"}}, {"AK2", {"K2"}}});
  tSyncEntity* table = TableNode(entityId);
  model->CompareAlternateKeys(entityId, false, false, table, nullptr, true);
  EXPECT_EQ(child_lines(*table, "AK", objects),
            (std::vector<std::string>{"AK1|NotInDb|@AK1|-||", "AK2|NotInDb|@AK2|-||"}));
}

// ---------------------------------------------------------------------------------------------
// Check constraints

struct tCheckCase {
  const char* label;
  std::vector<tCheck> checks;
  std::vector<tDbCheck> database;
  std::vector<std::string> expected;
};

// Cases whose outcome does not depend on a COMPARE template.
const std::vector<tCheckCase> kPlainCheckCases = {
    {"blanks, tabs, line breaks and back-quotes are no difference",
     {{"CK1", "qty  >\t0\r\nAND price > 0"}},
     {{"ck1", "`qty` > 0 AND `price` > 0"}},
     {}},
    {"a changed condition shows the code as stored and the server's",
     {{"CK1", "  qty > 1 "}},
     {{"CK1", "qty > 0"}},
     {"CK1|Differs|@CK1|CODE|qty > 1|qty > 0||shop"}},
    {"a generated check takes no part; a server check of its name is the model's to add",
     {{"CK1", "qty > 0", "", "C"}},
     {{"CK1", "qty > 0"}},
     {"CK1|NotInModel|@0|-||shop"}},
    {"a check found by its physical name differs by name",
     {{"Chk Qty", "qty > 0", "chk_qty"}},
     {{"CHK_QTY", "qty > 0"}},
     {"Chk Qty|Differs|@Chk Qty|NAME|Chk Qty|CHK_QTY|CHK_QTY|shop"}},
    {"an empty condition against a server condition",
     {{"CK1", ""}},
     {{"CK1", "qty > 0"}},
     {"CK1|Differs|@CK1|CODE||qty > 0||shop"}},
    {"an empty condition against an empty one", {{"CK1", ""}}, {{"CK1", " \t"}}, {}},
    {"checks only in the server come in the reader's order",
     {},
     {{"CK_B", "qty > 0"}, {"CK_A", "price > 0"}},
     {"CK_B|NotInModel|@0|-||shop", "CK_A|NotInModel|@0|-||shop"}},
    {"a check without server check",
     {{"CK1", "qty > 0"}, {"CK2", "price > 0"}},
     {{"CK2", "price > 0"}},
     {"CK1|NotInDb|@CK1|-||"}},
};

TEST_F(AkCheckCompareTest, ChecksAgainstServerChecks) {
  std::vector<tCheckCase> cases = kPlainCheckCases;
  // The server's own form of a condition, which the system's COMPARE template sees through.
  const std::vector<tCheckCase> serverForms = {
      {"outer parentheses", {{"CK1", "qty > 0"}}, {{"CK1", "(`qty` > 0)"}}, {}},
      {"keywords in lower case, parentheses around operands dropped, synonyms",
       {{"CK1", "(qty > 0) AND (price < 100) && upper(note) != 'X'"}},
       {{"CK1", "`qty` > 0 and `price` < 100 and ucase(`note`) <> 'X'"}},
       {}},
      {"a comment of the model is no difference",
       {{"CK1", "qty > 0 /* positive */"}},
       {{"CK1", "`qty` > 0"}},
       {}},
      {"parentheses that change the meaning stay",
       {{"CK1", "(qty > 0 OR price > 0) AND qty < 9"}},
       {{"CK1", "`qty` > 0 or `price` > 0 and `qty` < 9"}},
       {"CK1|Differs|@CK1|CODE|(qty > 0 OR price > 0) AND qty < 9|`qty` > 0 or `price` > 0 and `qty` < "
        "9||shop"}},
      {"the case inside a literal counts",
       {{"CK1", "note = 'a'"}},
       {{"CK1", "`note` = 'A'"}},
       {"CK1|Differs|@CK1|CODE|note = 'a'|`note` = 'A'||shop"}},
  };
  cases.insert(cases.end(), serverForms.begin(), serverForms.end());
  for (const tCheckCase& one : cases) {
    SCOPED_TRACE(one.label);
    const int32_t entityId = MakeEntity();
    AddChecks(entityId, one.checks);
    tSyncEntity* table = TableNode(entityId);
    tRef<tOdbcConstraintList> database = DbChecks(one.database);
    compare_entity_constraints(model.Get(), entityId, database.Get(), table);
    EXPECT_EQ(child_lines(*table, "Check", objects), one.expected);
    EXPECT_EQ(model->CurrentObject, 0);
  }
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

TEST_F(AkCheckCompareTest, ServerChecksMadeFromFieldRulesAreNoDifference) {
  const int32_t entityId = MakeEntity();
  // A rule expression of qty as the field sheet writes it, and a rule object bound to price.
  SetFieldText("qty", "RULE_EXP", "qty >= 0");
  const int32_t ruleId = AddObject(model->GetRulesDescr(), {{"NAME", "R_PRICE"}, {"CODE", "price < 1000"}});
  {
    tRef<tDescriptor> price(model->GetFieldById(fieldIds.at("price")));
    ASSERT_TRUE(price);
    ASSERT_TRUE(put_field_long(price.Get(), "I_RULE", ruleId));
    price->Flush();
  }
  AddChecks(entityId, {{"CK1", "qty < 9"}});
  tSyncEntity* table = TableNode(entityId);
  // The server named the unnamed checks of the rules; one check more of qty's rule, one unknown.
  tRef<tOdbcConstraintList> database = DbChecks({{"CK1", "`qty` < 9"},
                                                 {"CONSTRAINT_1", "`qty` >= 0"},
                                                 {"CONSTRAINT_2", "`price` < 1000"},
                                                 {"CONSTRAINT_3", "`qty` >= 0"},
                                                 {"CONSTRAINT_4", "`qty` > 5"}});
  compare_entity_constraints(model.Get(), entityId, database.Get(), table);
  EXPECT_EQ(
      child_lines(*table, "Check", objects),
      (std::vector<std::string>{"CONSTRAINT_3|NotInModel|@0|-||shop", "CONSTRAINT_4|NotInModel|@0|-||shop"}));
}

TEST_F(AkCheckCompareTest, NoConstraintListLeavesEveryCheckNotInDb) {
  const int32_t entityId = MakeEntity();
  AddChecks(entityId, {{"CK1", "qty > 0"}});
  tSyncEntity* table = TableNode(entityId);
  model->CompareConstraints("T", entityId, nullptr, "none", table);
  EXPECT_EQ(child_lines(*table, "Check", objects), (std::vector<std::string>{"CK1|NotInDb|@CK1|-||"}));
}

// A system without a COMPARE template for checks compares the normalised texts only.
class CheckCompareWithoutTemplateTest : public AkCheckCompareTest {
 protected:
  const char* Dbms() const override { return "FIREBIRD (DIALECT 3)"; }
};

TEST_F(CheckCompareWithoutTemplateTest, OnlyBlanksAndQuotesAreSeenThrough) {
  std::vector<tCheckCase> cases = kPlainCheckCases;
  cases.push_back({"outer parentheses are a difference",
                   {{"CK1", " qty > 0 "}},
                   {{"CK1", "(qty > 0)"}},
                   {"CK1|Differs|@CK1|CODE|qty > 0|(qty > 0)||shop"}});
  for (const tCheckCase& one : cases) {
    SCOPED_TRACE(one.label);
    const int32_t entityId = MakeEntity();
    AddChecks(entityId, one.checks);
    tSyncEntity* table = TableNode(entityId);
    tRef<tOdbcConstraintList> database = DbChecks(one.database);
    compare_entity_constraints(model.Get(), entityId, database.Get(), table);
    EXPECT_EQ(child_lines(*table, "Check", objects), one.expected);
  }
}

// ---------------------------------------------------------------------------------------------
// The real reader on a throwaway MariaDB

class CheckCompareMariaTest : public AkCheckCompareTest {
 protected:
  void SetUp() override {
    odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it first sees
    AkCheckCompareTest::SetUp();
    if (HasFatalFailure()) return;
    odbcHost.model = model.Get();
    previousOdbcHost = set_odbc_host(&odbcHost);
    odbc.Reset(new tOdbcObj);
  }
  void TearDown() override {
    if (odbc) odbc->Disconnect("maria", "");
    odbc.Reset(nullptr);
    set_odbc_host(previousOdbcHost);
    AkCheckCompareTest::TearDown();
  }
  // The script run on a fresh database, and the connection "maria" to it; false when the server
  // cannot run here.
  bool OpenDatabase(const std::string& script) {
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    if (!maria.Ready()) return false;
    EXPECT_TRUE(odbc->Connect("setup", false, false, maria.user.c_str(), maria.password.c_str(),
                              maria.ConnectString().c_str(), "", model.Get()))
        << odbc->LastError.Str();
    const std::string all =
        "DROP DATABASE IF EXISTS dalvo_checks\n;\nCREATE DATABASE dalvo_checks\n;\n" + script;
    EXPECT_TRUE(odbc_succeeded(odbc->Execute(all.c_str(), nullptr, "setup", ";", true, false)))
        << odbc->LastError.Str();
    odbc->Disconnect("setup", "");
    const bool connected = odbc->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                                         maria.ConnectString("dalvo_checks").c_str(), "MYSQL 5", model.Get());
    EXPECT_TRUE(connected) << odbc->LastError.Str();
    return connected;
  }

  odbc_test::tRecordingHost odbcHost;
  tOdbcHost* previousOdbcHost = nullptr;
  tRef<tOdbcObj> odbc;
};

TEST_F(CheckCompareMariaTest, ChecksCreatedAsTheModelWritesThemAreEqualAndChangesAreFound) {
  // The model's checks as the script adds them ("ADD CONSTRAINT name CHECK (code)"); then, behind
  // the model's back, CK_GONE is dropped, CK_CHANGED altered and CK_EXTRA added.
  const std::vector<tCheck> checks = {
      {"CK_QTY", "qty > 0"},
      {"CK_RANGE", "qty BETWEEN 1 AND 10 AND price >= 0"},
      {"CK_BOTH", "(qty > 0) AND (price < 100)"},
      {"CK_CASE", "upper(note) <> 'X' and qty*2+1 > price"},
      {"CK_LIST", "note IN ('A', 'b') OR note IS NULL"},
      {"CK_SYN", "qty != 0 && price != 1"},
      {"CK_GONE", "price < 1000"},
      {"CK_CHANGED", "qty < 50"},
  };
  // The table as the script makes it, with the rule of qty as a check without name.
  std::string script =
      "CREATE TABLE dalvo_checks.stock (qty INT, price INT, note VARCHAR(10), CHECK (qty > -5))\n;\n";
  for (const tCheck& check : checks)
    script += std::string("ALTER TABLE dalvo_checks.stock ADD CONSTRAINT ") + check.name + " CHECK (" +
              check.code + ")\n;\n";
  script +=
      "ALTER TABLE dalvo_checks.stock DROP CONSTRAINT CK_GONE\n;\n"
      "ALTER TABLE dalvo_checks.stock DROP CONSTRAINT CK_CHANGED\n;\n"
      "ALTER TABLE dalvo_checks.stock ADD CONSTRAINT CK_CHANGED CHECK (qty < 60)\n;\n"
      "ALTER TABLE dalvo_checks.stock ADD CONSTRAINT CK_EXTRA CHECK (price > 0)\n;\n";
  if (!OpenDatabase(script)) ODBC_REQUIRE_SERVER(odbc_servers::tOdbcServers::Get().Maria());

  const int32_t entityId = MakeEntity();
  SetFieldText("qty", "RULE_EXP", "qty > -5");
  AddChecks(entityId, checks);
  tSyncEntity* table = TableNode(entityId);
  // The entity's checks are walked in the order of their set (by name).
  model->CompareConstraints("stock", entityId, odbc.Get(), "maria", table);
  EXPECT_EQ(child_lines(*table, "Check", objects),
            (std::vector<std::string>{"CK_CHANGED|Differs|@CK_CHANGED|CODE|qty < 50|`qty` < 60||shop",
                                      "CK_GONE|NotInDb|@CK_GONE|-||", "CK_EXTRA|NotInModel|@0|-||shop"}));
  // The server alters no check: a changed one is dropped and created (the table is altered).
  ASSERT_GE(table->ChildCount(), 1);
  EXPECT_EQ(table->Child(1)->implementation, 1);
  EXPECT_EQ(model->CurrentObject, 0);
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

}  // namespace

}  // namespace ak_check_compare_test
