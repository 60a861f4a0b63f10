// The foreign key comparison: a child's declared relationships against foreign key lists made in
// memory for the pairing (by name, by parent and columns, none), the name taken into the
// physical name, the keys only the database has, the relationships that take no part, and one
// table of cases for the folding of the delete and update rules into what the database shows.

#include "sync/compare/fk_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "model/trig_template.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "sync/sync_tree.h"
#include "tests/support/odbc_servers.h"
#include "tests/sync/sync_compare_fixture.h"

namespace fk_compare_test {

namespace {

constexpr int32_t kInt = 92208;  // MYSQL 5's INT

// A foreign key as the catalog reader gives it.
struct tKey {
  const char* name;
  const char* parent;
  std::vector<const char*> columns;
  char deleteRule = 'R';
  char updateRule = 'R';
  const char* child = "C";
};

// Parent P keyed by (A, B), child C with its own key ID, the migrated P_A and P_B and a field X;
// the relationship FK_C_P (delete and update restrict, the foreign key declared) over P_A, P_B.
class FkCompareTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override { return {}; }

  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kParent, "P");
    AddField(kParent, 1, {kParentA, "A", "INT", 11, 0, true, false, false, "", kInt});
    AddField(kParent, 2, {kParentB, "B", "INT", 11, 0, true, false, false, "", kInt});
    AddEntity(kChild, "C");
    AddField(kChild, 1, {kChildId, "ID", "INT", 11, 0, true, false, false, "", kInt});
    AddField(kChild, 2, {kChildA, "P_A", "INT", 11, 0, false, false, false, "", kInt});
    AddField(kChild, 3, {kChildB, "P_B", "INT", 11, 0, false, false, false, "", kInt});
    AddField(kChild, 4, {kChildX, "X", "INT", 11, 0, false, false, false, "", kInt});
    AddRelation(kRelation, kParent, kChild, '1', {{kChildA, kParentA}, {kChildB, kParentB}},
                RuleValues("FK_C_P", "RRRR"));
    model->PutSetting("CASE_SENS", "F");
  }

  void PutRelation(const char* field, const std::string& value) {
    tRef<tDescriptor> relation(model->GetRelationById(kRelation));
    ASSERT_TRUE(relation);
    ASSERT_TRUE(put_field_text(relation.Get(), field, value.c_str())) << field << "=" << value;
    relation->Flush();
  }
  std::string RelationText(const char* field) {
    tRef<tDescriptor> relation(model->GetRelationById(kRelation));
    return relation ? field_text(relation.Get(), field).Str() : "?";
  }

  static tRef<tOdbcRelList> Keys(const std::vector<tKey>& keys) {
    tRef<tOdbcRelList> list(new tOdbcRelList);
    for (const tKey& wanted : keys) {
      tRef<tOdbcRelation> key(new tOdbcRelation);
      key->Name = wanted.name;
      key->ParentTable = wanted.parent;
      key->ChildTable = wanted.child;
      key->DeleteRule = wanted.deleteRule;
      key->UpdateRule = wanted.updateRule;
      for (const char* column : wanted.columns) key->ChildColumns.Add(column);
      list->Add(key.Get());
    }
    return list;
  }

  // The table node of the child under a fresh root, owned by "shop".
  tSyncEntity* TableNode() {
    NewRoot();
    tSyncEntity* table = root->AddEntityNode("C", SameInDb, kChild, "", "", "", "");
    table->owner = "shop";
    return table;
  }

  // The names of the keys still in the list.
  static std::vector<std::string> Left(tOdbcRelList* list) {
    std::vector<std::string> names;
    for (int32_t position = 1; position <= list->Count(); ++position)
      names.emplace_back(list->Item(position)->Name.Str());
    return names;
  }

  static constexpr int32_t kParent = 1010;
  static constexpr int32_t kChild = 1020;
  static constexpr int32_t kParentA = 5101;
  static constexpr int32_t kParentB = 5102;
  static constexpr int32_t kChildId = 5201;
  static constexpr int32_t kChildA = 5202;
  static constexpr int32_t kChildB = 5203;
  static constexpr int32_t kChildX = 5204;
  static constexpr int32_t kRelation = 6001;
};

TEST_F(FkCompareTest, KeysArePairedByNameElseByParentAndColumns) {
  ASSERT_EQ(RelationText("NAME"), "FK_C_P");
  const std::string id = std::to_string(kRelation);
  const struct {
    const char* title;
    std::vector<tKey> keys;
    bool checkMissing;
    std::vector<std::string> nodes;  // kind|name|status|id|property|model|db|dbname
    std::vector<std::string> left;   // the keys no relationship took
  } cases[] = {
      {"the same key", {{"FK_C_P", "P", {"P_A", "P_B"}}}, true, {}, {}},
      {"the name in another case, the columns in another order",
       {{"fk_c_p", "shop.P", {"p_b", "P_A"}}},
       false,
       {},
       {}},
      {"paired by name over other columns: the key and the rules still compared",
       {{"FK_C_P", "P", {"P_A", "X"}, 'C'}},
       false,
       {"FK|FK_C_P|2|" + id + "|Key|P_A,P_B|P_A,X|", "FK|FK_C_P|2|" + id + "|E_DEL_RULE|Restrict|Cascade|"},
       {}},
      {"paired by name over fewer columns",
       {{"FK_C_P", "P", {"P_A"}}},
       false,
       {"FK|FK_C_P|2|" + id + "|Key|P_A,P_B|P_A|"},
       {}},
      {"an unnamed key to the parent over the columns: no name difference",
       {{"", "shop.p", {"P_B", "P_A"}}},
       false,
       {},
       {}},
      {"the first key to the parent over the columns; one over other columns is passed over",
       {{"", "P", {"P_A", "X"}}, {"FK_OTHER", "P", {"P_A", "P_B"}}, {"FK_LAST", "P", {"P_A", "P_B"}}},
       false,
       {"FK|FK_C_P|2|" + id + "|NAME|FK_C_P|FK_OTHER|FK_OTHER"},
       {"", "FK_LAST"}},
      {"no key: not in the database", {}, true, {"FK|FK_C_P|0|" + id + "||||"}, {}},
      {"a key to a table outside the model is never listed",
       {{"FK_Z", "Z", {"P_A", "P_B"}}},
       true,
       {"FK|FK_C_P|0|" + id + "||||"},
       {"FK_Z"}},
      {"keys between tables of the model left over, with and without a name",
       {{"FK_C_P", "P", {"P_A", "P_B"}}, {"", "shop.P", {"X"}}, {"FK_SELF", "C", {"X"}, 'R', 'R', "shop.C"}},
       true,
       {"FK|->shop.P|1|0||||", "FK|FK_SELF|1|0||||"},
       {"", "FK_SELF"}},
      {"keys left over are not listed unless asked for",
       {{"FK_C_P", "P", {"P_A", "P_B"}}, {"", "P", {"X"}}},
       false,
       {},
       {""}},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.title);
    PutRelation("PH_NAME", "");
    tSyncEntity* table = TableNode();
    tRef<tOdbcRelList> keys(Keys(one.keys));
    model->CurrentObject = 77;
    compare_entity_foreign_keys(model.Get(), kChild, keys.Get(), table, true, one.checkMissing);
    EXPECT_EQ(sync_test::node_lines(*table), one.nodes);
    EXPECT_EQ(Left(keys.Get()), one.left);
    EXPECT_EQ(model->CurrentObject, 0);
    for (int32_t position = 1; position <= table->ChildCount(); ++position) {
      tSyncObject* node = table->Child(position);
      EXPECT_EQ(std::string(node->owner.Str()), node->status == DiffersInDb ? "shop" : "")
          << node->name.Str();
    }
  }
}

TEST_F(FkCompareTest, TheDatabasesNameBecomesThePhysicalNameUnlessItIsAlready) {
  const struct {
    const char* physicalName;
    const char* keyName;
    const char* physicalAfter;
  } cases[] = {
      {"", "FK_DB", "FK_DB"},
      {"FK_OLD", "FK_DB", "FK_DB"},
      {"fk_db", "FK_DB", "fk_db"},  // the same name in another case stays as the user wrote it
      {"", "fk_c_p", ""},           // the relationship's own name in another case is no difference
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(std::string(one.physicalName) + " / " + one.keyName);
    PutRelation("PH_NAME", one.physicalName);
    tSyncEntity* table = TableNode();
    tRef<tOdbcRelList> keys(Keys({{one.keyName, "P", {"P_A", "P_B"}}}));
    compare_entity_foreign_keys(model.Get(), kChild, keys.Get(), table, true, false);
    EXPECT_EQ(RelationText("PH_NAME"), one.physicalAfter);
    EXPECT_EQ(table->ChildCount(), std::string(one.keyName) == "fk_c_p" ? 0 : 1);
  }
}

// Only a relationship that declares its foreign key and is normalised is compared; "D" takes the
// model's setting.
TEST_F(FkCompareTest, OnlyDeclaredNormalisedRelationshipsTakePart) {
  const struct {
    const char* declareFk;
    const char* normal;
    const char* foreignCode;  // the model's FRGN_CODE
    bool compared;
  } cases[] = {
      {"T", "T", "F", true},  {"Y", "", "F", true},  {"F", "T", "T", false}, {"N", "T", "T", false},
      {"T", "F", "T", false}, {"D", "T", "T", true}, {"D", "T", "F", false},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(std::string(one.declareFk) + " " + one.normal + " " + one.foreignCode);
    PutRelation("DECLARE_FK", one.declareFk);
    PutRelation("NORMAL", one.normal);
    model->PutSetting("FRGN_CODE", one.foreignCode);
    tSyncEntity* table = TableNode();
    compare_entity_foreign_keys(model.Get(), kChild, nullptr, table, true, true);
    EXPECT_EQ(table->ChildCount(), one.compared ? 1 : 0);
  }
}

// The model's delete (update) rule folded into what the database can show, then compared with
// the database's letter. "declarative" is the DECLARATIV of the model rule's element for the
// event; the other elements are MYSQL 5's (cascade, restrict and set null declared, set default
// not on delete).
TEST_F(FkCompareTest, RulesFoldIntoWhatTheDatabaseShows) {
  const struct {
    const char* field;
    char rule;
    bool declarative;
    bool hasRestrict;
    char database;
    const char* triple;  // property|model|database; "" for none
  } cases[] = {
      {"E_DEL_RULE", 'C', true, true, 'I', "E_DEL_RULE|Cascade|Ignore"},
      {"E_DEL_RULE", 'C', true, true, 'C', ""},
      {"E_DEL_RULE", 'C', false, true, 'R', ""},  // carried out by triggers: looks like restrict
      {"E_DEL_RULE", 'C', false, false, 'I', ""},
      {"E_DEL_RULE", 'C', false, true, 'N', "E_DEL_RULE|Restrict|Set Null"},  // the database's is declared
      {"E_DEL_RULE", 'C', false, true, 'C', ""},  // cascade is not declared here on either side
      {"E_DEL_RULE", 'C', false, false, 'R', "E_DEL_RULE|Ignore|Restrict"},
      {"E_DEL_RULE", 'D', false, true, 'R', ""},
      {"E_DEL_RULE", 'D', false, true, 'D', ""},  // neither side declarative
      {"E_DEL_RULE", 'N', true, true, 'C', "E_DEL_RULE|Set Null|Cascade"},
      {"E_DEL_RULE", 'R', true, true, 'I', "E_DEL_RULE|Restrict|Ignore"},
      {"E_DEL_RULE", 'R', true, false, 'R', ""},
      {"E_DEL_RULE", 'I', true, true, 'R', ""},  // no action is the system's restrict
      {"E_DEL_RULE", 'I', true, false, 'R', "E_DEL_RULE|Ignore|Restrict"},
      {"E_DEL_RULE", 'I', true, false, 'I', ""},
      {"E_DEL_RULE", ' ', false, true, 'R', ""},
      {"E_DEL_RULE", ' ', false, false, 'C', "E_DEL_RULE|Ignore|Cascade"},
      {"E_DEL_RULE", 'C', true, true, ' ', ""},  // the driver gives no rule
      {"E_UPD_RULE", 'I', true, true, 'C', "E_UPD_RULE|Restrict|Cascade"},
      {"E_UPD_RULE", 'I', true, true, 'R', ""},
      {"E_UPD_RULE", 'C', true, true, 'R', "E_UPD_RULE|Cascade|Restrict"},
      {"E_UPD_RULE", 'G', false, true, 'R', ""},  // no change has no declarative form
      {"E_UPD_RULE", 'N', true, false, 'N', ""},
  };
  auto* elements = static_cast<tTriggersDescr*>(model->GetTriggersDescr());
  ASSERT_NE(elements, nullptr);
  const std::string id = std::to_string(kRelation);
  for (const auto& one : cases) {
    const bool update = std::string(one.field) == "E_UPD_RULE";
    const int32_t event = update ? 2 : 0;
    SCOPED_TRACE(std::string(one.field) + " " + one.rule + (one.declarative ? " declarative" : "") +
                 (one.hasRestrict ? " restrict" : "") + " against " + one.database);
    // The rule's element as the case wants it, put back afterwards.
    const int32_t elementId = elements->GetRiElementId(event, one.rule);
    tRef<tDescriptor> element(elementId > 0 ? model->GetTriggerElementById(elementId) : nullptr);
    const std::string shipped = element ? field_text(element.Get(), "DECLARATIV").Str() : "";
    if (element) {
      ASSERT_TRUE(put_field_text(element.Get(), "DECLARATIV", one.declarative ? "T" : "F"));
      element->Flush();
    }
    if (one.rule != 'I') {
      ASSERT_EQ(model->IsDeclarativeRule(event, one.rule, true), one.declarative);
    }

    PutRelation(one.field, std::string(1, one.rule));
    PutRelation(update ? "E_DEL_RULE" : "E_UPD_RULE", "R");
    tSyncEntity* table = TableNode();
    tKey key{"FK_C_P", "P", {"P_A", "P_B"}};
    (update ? key.updateRule : key.deleteRule) = one.database;
    tRef<tOdbcRelList> keys(Keys({key}));
    compare_entity_foreign_keys(model.Get(), kChild, keys.Get(), table, one.hasRestrict, false);
    const std::vector<std::string> expected =
        *one.triple == '\0' ? std::vector<std::string>{}
                            : std::vector<std::string>{"FK|FK_C_P|2|" + id + "|" + one.triple + "|"};
    EXPECT_EQ(sync_test::node_lines(*table), expected);

    if (element) {
      ASSERT_TRUE(put_field_text(element.Get(), "DECLARATIV", shipped.c_str()));
      element->Flush();
    }
  }
}

// The matcher of columns: the migrated fields' names against the key's child columns.
TEST_F(FkCompareTest, ColumnsMatchWhenTheyAreTheMigratedFieldsInAnyOrder) {
  const struct {
    std::vector<const char*> columns;
    bool caseSensitive;
    bool match;
  } cases[] = {
      {{"P_A", "P_B"}, false, true}, {{"P_B", "P_A"}, false, true},
      {{"p_a", "P_B"}, false, true}, {{"p_a", "P_B"}, true, false},
      {{"P_A"}, false, false},       {{"P_A", "P_B", "X"}, false, false},
      {{"P_A", "X"}, false, false},  {{}, false, false},
  };
  tRef<tUniFieldsDescr> links(model->NewRelationUniFieldsDescr(kRelation));
  ASSERT_TRUE(links);
  for (const auto& one : cases) {
    std::string columns;
    for (const char* column : one.columns) columns += std::string(column) + " ";
    SCOPED_TRACE(columns + (one.caseSensitive ? "case-sensitive" : ""));
    model->PutSetting("CASE_SENS", one.caseSensitive ? "T" : "F");
    tRef<tOdbcRelList> keys(Keys({{"K", "P", one.columns}}));
    EXPECT_EQ(model->ForeignKeyColumnsMatch(static_cast<tOdbcRelation*>(keys->Item(1)), links.Get()),
              one.match);
  }
  EXPECT_FALSE(model->ForeignKeyColumnsMatch(nullptr, links.Get()));
}

// Without a connection the reader gives no list: the declared key is not in the database and
// nothing is listed as the database's.
TEST_F(FkCompareTest, NoListMeansNoKeysInTheDatabase) {
  tSyncEntity* table = TableNode();
  odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it first sees
  tRef<tOdbcObj> odbc(new tOdbcObj);
  model->CompareForeignKeys("C", kChild, odbc.Get(), "not_connected", table, true, true);
  EXPECT_EQ(sync_test::node_lines(*table),
            (std::vector<std::string>{"FK|FK_C_P|0|" + std::to_string(kRelation) + "||||"}));
}

}  // namespace

}  // namespace fk_compare_test
