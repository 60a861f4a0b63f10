// The import of catalog indexes and foreign keys into entities the model made the way the program
// makes them: the primary index the catalog names or implies, unique constraints as alternate
// keys, indexes the database dropped, relationships with their type, rules and links; from items
// built here and from the catalogs of SQLite and MariaDB tables made by the tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "odbc/import/import_indexes.h"
#include "odbc/import/import_relations.h"
#include "odbc/import/import_triggers.h"
#include "odbc/odbc_items.h"
#include "tests/odbc/odbc_test_support.h"

namespace index_relation_import_test {

namespace {

using Lines = std::vector<std::string>;

constexpr int32_t kInteger = 92208;  // MYSQL 5 base types (DDDEFDOM identifiers)
constexpr int32_t kVarchar = 92201;

struct tIndexSpec {
  std::string name;
  std::vector<std::string> columns;  // " [DESC]" after a name marks it descending
  bool unique = false;
  long flags = 0;
};

struct tRelationSpec {
  std::string name;
  std::string parent;
  std::string child;
  std::vector<std::string> parentColumns;
  std::vector<std::string> childColumns;
  char deleteRule = ' ';
  char updateRule = ' ';
};

class ImportIndexRelationTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override { SetUpModel("MYSQL 5", {}); }

  // An entity inserted as the diagram inserts one; its identifier.
  int32_t Entity(const std::string& name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), name.c_str(), name.c_str(), "MYSQL 5", false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    const int32_t id = entity->GetId();
    entity->Flush();
    entities[name] = id;
    return id;
  }
  // A field appended with its base type applied, made a key when asked (the primary index rebuilt).
  int32_t Field(int32_t entity, const std::string& name, bool key, int32_t type = kInteger) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0);
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    field->PutField(name.c_str(), field->Column("NAME"));
    field->PutFieldLong(type, field->Column("I_DOMAIN"));
    field->ApplyDomain(type);
    field->PutField(key ? "F" : "T", field->Column("NULL"));
    if (key) field->PutField("T", field->Column("P_KEY"));
    const int32_t id = field->GetId();
    field->Flush();
    if (key) {
      tRef<tEntityDescr> owner(new_entity_by_id(model.Get(), entity));
      EXPECT_TRUE(owner->RebuildPrimaryIndex());
    }
    return id;
  }

  static tOdbcIndexList* Indexes(const std::vector<tIndexSpec>& specs) {
    auto* list = new tOdbcIndexList;
    for (const tIndexSpec& spec : specs) {
      auto* index = new tOdbcIndex;
      index->Name = spec.name.c_str();
      std::string key;
      for (const std::string& column : spec.columns) {
        key += (key.empty() ? "" : " , ") + column;
        const size_t mark = column.find(" [DESC]");
        index->Columns.Add(column.substr(0, mark).c_str());
      }
      index->KeyText = key.c_str();
      index->Unique = spec.unique;
      index->Flags = spec.flags;
      list->Add(index);
    }
    return list;
  }
  static tOdbcRelation* Relation(const tRelationSpec& spec) {
    auto* relation = new tOdbcRelation;
    relation->Name = spec.name.c_str();
    relation->ParentTable = spec.parent.c_str();
    relation->ChildTable = spec.child.c_str();
    for (const std::string& column : spec.parentColumns) relation->ParentColumns.Add(column.c_str());
    for (const std::string& column : spec.childColumns) relation->ChildColumns.Add(column.c_str());
    relation->DeleteRule = spec.deleteRule;
    relation->UpdateRule = spec.updateRule;
    return relation;
  }
  void ImportIndexes(int32_t entity, const std::vector<tIndexSpec>& specs, bool attach = false) {
    tRef<tOdbcIndexList> list(Indexes(specs));
    EXPECT_EQ(import_indexes(model.Get(), entity, list.Get(), 50, "T", attach), 1);
  }
  void ImportRelation(const tRelationSpec& spec) {
    tRef<tOdbcRelation> relation(Relation(spec));
    import_relationship(model.Get(), relation.Get(), 60, "", false);
  }

  // "NAME(members)" of the entity's indexes in name order, "*" before the primary one (the
  // entity's I_INDEX), "!" after one whose key was not built from members.
  std::vector<std::string> IndexLines(int32_t entity) {
    tRef<tEntityDescr> owner(new_entity_by_id(model.Get(), entity));
    const int32_t primary = field_long(owner.Get(), "I_INDEX");
    std::map<std::string, std::string> lines;
    tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entity));
    for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
      tRef<tDescriptor> item(indexes->GetItem(record));
      auto* index = static_cast<tIndexDescr*>(item.Get());
      const std::string name = index->GetName().Str();
      std::string members = index->GetMemberNames().Str();
      if (!members.empty() && members.back() == ',') members.pop_back();
      lines[name] = (index->GetId() == primary ? "*" : "") + name + "(" + members + ")" +
                    (index->IsExpBuild() ? "" : "!") + " " + field_text(index, "TYPE").Str();
    }
    std::vector<std::string> result;
    for (const auto& [name, line] : lines) result.push_back(line);
    return result;
  }
  // "NAME:field ids" of the entity's alternate keys.
  std::vector<std::string> AlternateLines(int32_t entity) {
    std::vector<std::string> result;
    tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(entity));
    for (int32_t record = keys->First(); record > 0; record = keys->Skip(record, 1)) {
      tRef<tDescriptor> key(keys->GetItem(record));
      result.push_back(std::string(field_text(key.Get(), "NAME").Str()) + ":" +
                       field_text(key.Get(), "COL_LIST").Str());
    }
    return result;
  }
  // "PARENT->CHILD type del upd name [child<-parent ...]" of every relationship of the model.
  std::vector<std::string> RelationLines() {
    std::vector<std::string> result;
    std::map<int32_t, std::string> names;
    for (const auto& [name, id] : entities) names[id] = name;
    tRef<tRelationsDescr> relations(new tRelationsDescr(model.Get(), 0));
    for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
      tRef<tDescriptor> item(relations->GetItem(record));
      auto* relation = static_cast<tRelationDescr*>(item.Get());
      std::string line = names[relation->GetParentId()] + "->" + names[relation->GetChildId()] + " " +
                         relation->GetType() + " " + field_letter(relation, "E_DEL_RULE") +
                         field_letter(relation, "E_UPD_RULE") + " " + relation->GetName().Str() + " [";
      std::vector<std::string> pairs;
      tRef<tUniFieldsDescr> links(model->NewRelationUniFieldsDescr(relation->GetId()));
      for (int32_t link = links->First(); link > 0; link = links->Skip(link, 1)) {
        tRef<tDescriptor> row(links->GetItem(link));
        tRef<tDescriptor> child(model->GetFieldById(field_long(row.Get(), "I_FIELD")));
        tRef<tDescriptor> parent(model->GetFieldById(field_long(row.Get(), "I_PARENT")));
        line += std::string(field_text(child.Get(), "NAME").Str()) + "<-" +
                field_text(parent.Get(), "NAME").Str() + " ";
      }
      result.push_back(line + "]");
    }
    return result;
  }

  std::map<std::string, int32_t> entities;
};

// Which index becomes the entity's primary index: the flagged one, else one over exactly the key
// columns (any order, any case) that comes before a flagged one; an index over more columns is
// an ordinary index and the entity keeps its own primary index.
TEST_F(ImportIndexRelationTest, PrimaryIndexIsTheFlaggedOneOrOneOverTheKeyColumns) {
  struct tCase {
    const char* what;
    std::vector<tIndexSpec> indexes;
    std::vector<std::string> expected;
  };
  const std::vector<tCase> cases = {
      {"flagged",
       {{"PRIMARY", {"ID", "POS"}, true, tOdbcIndex::kPrimaryKeyIndex}, {"IX_NOTE", {"NOTE"}}},
       {"IX_NOTE(NOTE) R", "*PRIMARY(ID,POS) U"}},
      {"same columns, other order and case",
       {{"ix_note", {"note"}}, {"by_key", {"pos", "Id"}, true}},
       {"*by_key(POS,ID) U", "ix_note(NOTE) R"}},
      {"a flagged one after the candidate wins",
       {{"by_key", {"ID", "POS"}, true}, {"PK", {"ID", "POS"}, true, tOdbcIndex::kPrimaryKeyIndex}},
       {"*PK(ID,POS) U", "by_key(ID,POS) U"}},
      {"more columns than the key", {{"wide", {"ID", "POS", "NOTE"}, true}}, {"wide(ID,POS,NOTE) U"}},
      {"descending members",
       {{"PRIMARY", {"ID", "POS [DESC]"}, true, tOdbcIndex::kPrimaryKeyIndex}},
       {"*PRIMARY(ID,POS) U"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    CreateModel(std::string("M") + std::to_string(&test - cases.data()), "MYSQL 5");
    host.model = model.Get();
    const int32_t t = Entity("T");
    Field(t, "ID", true);
    Field(t, "POS", true);
    Field(t, "NOTE", false, kVarchar);
    ImportIndexes(t, test.indexes);
    EXPECT_EQ(IndexLines(t), test.expected);
  }
}

// For an entity without key fields only a flagged index is primary.
TEST_F(ImportIndexRelationTest, WithoutKeyFieldsOnlyTheFlaggedIndexIsPrimary) {
  const int32_t t = Entity("T");
  Field(t, "A", false);
  Field(t, "B", false);
  ImportIndexes(t, {{"IX_A", {"A"}, true}});
  EXPECT_EQ(IndexLines(t), (std::vector<std::string>{"IX_A(A) U"}));
  ImportIndexes(t, {{"IX_A", {"A"}, true}, {"PK_B", {"B"}, true, tOdbcIndex::kPrimaryKeyIndex}});
  EXPECT_EQ(IndexLines(t), (std::vector<std::string>{"IX_A(A) U", "*PK_B(B) U"}));
}

// A second import updates the same records: an index renamed in the database renames the
// entity's primary index instead of adding one, an index the database dropped goes, and a key
// text the parser refuses is kept as text.
TEST_F(ImportIndexRelationTest, ReimportRenamesDropsAndKeepsRefusedKeyText) {
  const int32_t t = Entity("T");
  Field(t, "ID", true);
  Field(t, "NOTE", false, kVarchar);
  ImportIndexes(
      t,
      {{"PRIMARY", {"ID"}, true, tOdbcIndex::kPrimaryKeyIndex}, {"IX_NOTE", {"NOTE"}}, {"GONE", {"NOTE"}}});
  EXPECT_EQ(IndexLines(t), (std::vector<std::string>{"GONE(NOTE) R", "IX_NOTE(NOTE) R", "*PRIMARY(ID) U"}));
  ImportIndexes(t, {{"PK_T", {"ID"}, true, tOdbcIndex::kPrimaryKeyIndex},
                    {"IX_NOTE", {"NOTE", "NO_SUCH"}},
                    {"BY_EXPR", {"UPPER(note"}}});
  const std::vector<std::string> lines = IndexLines(t);
  EXPECT_EQ(lines, (std::vector<std::string>{"BY_EXPR()! R", "IX_NOTE(NOTE)! R", "*PK_T(ID) U"}));
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(t));
  tRef<tDescriptor> refused(indexes->GetItem(indexes->FindName("IX_NOTE")));
  EXPECT_EQ(std::string(field_text(refused.Get(), "INDEX_KEY").Str()), "NOTE , NO_SUCH");
  EXPECT_EQ(std::string(field_text(refused.Get(), "EXP_BUILD").Str()), "F");
}

// Unique constraints become alternate keys over the fields of their columns, also when a column
// name holds "," or ")"; an alternate key the catalog lacks goes.
TEST_F(ImportIndexRelationTest, UniqueConstraintsBecomeAlternateKeys) {
  const int32_t t = Entity("T");
  const int32_t id = Field(t, "ID", true);
  const int32_t odd = Field(t, "C,D)", false);
  const int32_t code = Field(t, "CODE", false, kVarchar);
  constexpr long kUniqueConstraint = tOdbcIndex::kUniqueConstraint;
  ImportIndexes(t, {{"PRIMARY", {"ID"}, true, tOdbcIndex::kPrimaryKeyIndex},
                    {"AK_ODD", {"C,D)", "code"}, true, kUniqueConstraint},
                    {"AK_OLD", {"CODE"}, true, kUniqueConstraint}});
  const auto ids = [](std::vector<int32_t> fields) {
    std::string text;
    for (const int32_t field : fields) text += std::to_string(field) + "|";
    return text;
  };
  EXPECT_EQ(AlternateLines(t),
            (std::vector<std::string>{"AK_ODD:" + ids({odd, code}), "AK_OLD:" + ids({code})}));
  ImportIndexes(t, {{"PRIMARY", {"ID"}, true, tOdbcIndex::kPrimaryKeyIndex},
                    {"AK_ODD", {"ID", "C,D)"}, true, kUniqueConstraint}});
  EXPECT_EQ(AlternateLines(t), (std::vector<std::string>{"AK_ODD:" + ids({id, odd})}));
  // Unique constraints make no index records.
  EXPECT_EQ(IndexLines(t), (std::vector<std::string>{"*PRIMARY(ID) U"}));
}

// Foreign keys: made only between entities over parent key fields; the type from the child
// fields; the rules and the name taken over; a second import updates the same relationship.
TEST_F(ImportIndexRelationTest, ForeignKeysBecomeRelationships) {
  const int32_t p = Entity("P");
  Field(p, "ID", true);
  Field(p, "NR", true);
  Field(p, "CODE", false, kVarchar);
  const int32_t c = Entity("C");
  Field(c, "ID", true);
  Field(c, "P_ID", true);
  Field(c, "P_NR", false);
  Field(c, "CODE", false, kVarchar);
  Field(c, "UP", false);
  const std::vector<tRelationSpec> keys = {
      {"FK_PC", "shop.P", "C", {"ID", "NR"}, {"P_ID", "P_NR"}, 'C', 'R'},  // one child field not a key: "1"
      {"FK_CODE", "P", "C", {"CODE"}, {"CODE"}, 'C', 'C'},                 // a non-key parent column: skipped
      {"FK_NONE", "NOWHERE", "C", {"ID"}, {"UP"}},                         // no such entity: skipped
      {"FK_MISS", "P", "C", {"ID"}, {"NO_SUCH"}},                          // no such child field: skipped
      {"FK_SELF", "C", "C", {"ID", "P_ID"}, {"UP", "P_ID"}, 'N', ' '},     // self reference
  };
  for (const tRelationSpec& key : keys) ImportRelation(key);
  const std::vector<std::string> expected = {"P->C 1 CR FK_PC [P_ID<-ID P_NR<-NR ]",
                                             "C->C 1 N FK_SELF [UP<-ID P_ID<-P_ID ]"};
  std::vector<std::string> lines = RelationLines();
  // The rule the database leaves blank is the model's default; the rest is compared.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], expected[0]);
  EXPECT_EQ(lines[1].substr(0, 8), expected[1].substr(0, 8));
  EXPECT_NE(lines[1].find("FK_SELF [P_ID<-P_ID UP<-ID ]"), std::string::npos) << lines[1];
  // Again, renamed and with other rules: the same relationship, its links unchanged.
  ImportRelation({"FK_PC2", "P", "C", {"ID", "NR"}, {"P_NR", "P_ID"}, 'R', 'C'});
  lines = RelationLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "P->C 1 RC FK_PC2 [P_ID<-ID P_NR<-NR ]");
  // Matched by child columns alone: a key over fewer of the relationship's fields matches too.
  EXPECT_EQ(find_imported_relationship(model.Get(), p, c,
                                       tRef<tOdbcRelation>(Relation({"", "P", "C", {"ID"}, {"P_NR"}})).Get()),
            find_imported_relationship(
                model.Get(), p, c,
                tRef<tOdbcRelation>(Relation({"", "P", "C", {"ID", "NR"}, {"P_ID", "P_NR"}})).Get()));
  EXPECT_EQ(find_imported_relationship(model.Get(), p, c,
                                       tRef<tOdbcRelation>(Relation({"", "P", "C", {"ID"}, {"UP"}})).Get()),
            -1);
}

// A rule the model implements by triggers (set default, here) stays when the database reports
// another one; a declared rule follows the database.
TEST_F(ImportIndexRelationTest, TriggerRuleStaysDeclaredRuleFollows) {
  const int32_t p = Entity("P");
  Field(p, "ID", true);
  const int32_t c = Entity("C");
  Field(c, "ID", true);
  Field(c, "P_ID", false);
  ASSERT_FALSE(model->IsDeclarativeRule(0, 'D', true));
  ASSERT_TRUE(model->IsDeclarativeRule(2, 'C', true));
  ImportRelation({"FK", "P", "C", {"ID"}, {"P_ID"}, 'D', 'C'});
  ASSERT_EQ(RelationLines(), (Lines{"P->C 1 DC FK [P_ID<-ID ]"}));
  ImportRelation({"FK", "P", "C", {"ID"}, {"P_ID"}, 'C', 'R'});
  EXPECT_EQ(RelationLines(), (Lines{"P->C 1 DR FK [P_ID<-ID ]"}));
}

// The integrity code the MYSQL 5 script writes into triggers for rules a declared key cannot keep
// (set default on the parent's delete, no change of the child's key), as MariaDB gives it back,
// is read as those rules; the triggers are the entities' automatic ones again, so that the
// script writes them from the rules: by the relationship's own RI Trigger in a model without RI
// triggers, by the model's setting (Default) in one with them. Code of the designer's own in the
// same trigger stays.
TEST_F(ImportIndexRelationTest, IntegrityTriggersOfTheScriptBecomeTheRelationshipsRules) {
  model->PutSetting("TRIG_CODE", "F");
  const int32_t p = Entity("P");
  Field(p, "ID", true);
  const int32_t c = Entity("C");
  Field(c, "ID", true);
  Field(c, "P_ID", false);
  const auto block = [](const std::string& statement) {
    return "  BEGIN\r\n    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN SET @dalvo_ri_action = "
           "@dalvo_ri_action"
           " - 1; RESIGNAL; END;\r\n    SET @dalvo_ri_action = IFNULL(@dalvo_ri_action, 0) + 1;\r\n    " +
           statement + ";\r\n    SET @dalvo_ri_action = @dalvo_ri_action - 1;\r\n  END;\r\n";
  };
  const auto triggers = [&](int32_t entity, const std::string& name, const char* event,
                            const std::string& body) {
    tRef<tOdbcTriggerList> list(new tOdbcTriggerList);
    tRef<tOdbcTrigger> item(new tOdbcTrigger);
    item->Name = name.c_str();
    item->Event = event;
    item->Text = ("BEGIN\r\n" + body + "END").c_str();
    list->Add(item.Get());
    import_triggers(model.Get(), entity, list.Get(), 0, "T");
  };
  triggers(p, "T_AD_P", "BEFORE DELETE",
           block("UPDATE `C` SET `P_ID` = DEFAULT(`P_ID`) WHERE `P_ID` = OLD.`ID`"));
  triggers(
      c, "T_BU_C", "BEFORE UPDATE",
      "  IF NOT (NEW.`P_ID` <=> OLD.`P_ID`) AND IFNULL(@dalvo_ri_action, 0) = 0 THEN\r\n    SIGNAL SQLSTATE "
      "'45000' SET MESSAGE_TEXT = 'FK_C: the key of C may not change';\r\n  END IF;\r\n  SET NEW.ID = "
      "NEW.ID;\r\n");
  ImportRelation({"FK_C", "P", "C", {"ID"}, {"P_ID"}, 'R', 'C'});
  EXPECT_EQ(RelationLines(), (Lines{"P->C 1 DC FK_C [P_ID<-ID ]"}));
  tRef<tDescriptor> relation(model->GetRelationById(find_imported_relationship(
      model.Get(), p, c, tRef<tOdbcRelation>(Relation({"", "P", "C", {"ID"}, {"P_ID"}})).Get())));
  ASSERT_TRUE(relation);
  EXPECT_EQ(std::string(field_text(relation.Get(), "E_UPDC_RUL").Str()), "G");
  EXPECT_EQ(std::string(field_text(relation.Get(), "RI_TRIGGER").Str()), "Y");
  const auto trigger = [&](int32_t entity, const char* event) {
    tRef<tEntTriggersDescr> set(model->NewEntityTriggersDescr(entity));
    tRef<tEntTriggerDescr> found(set->FindAutoTrigger(event));
    if (!found) return std::string("none");
    tDescriptor* row = found->GetComponent(0);
    return std::string(field_text(row, "NAME").Str()) + "|" + field_text(row, "ACTION").Str() + "|" +
           field_text(row, "CODE").Str();
  };
  EXPECT_EQ(trigger(p, "BD"), "T_BD_P|X|");
  EXPECT_EQ(trigger(c, "BU"), "T_BU_C|C|SET NEW.ID = NEW.ID;");
  // The same code read into a model whose setting asks for RI triggers follows the setting.
  model->PutSetting("TRIG_CODE", "T");
  triggers(p, "T_AD_P", "BEFORE DELETE",
           block("UPDATE `C` SET `P_ID` = DEFAULT(`P_ID`) WHERE `P_ID` = OLD.`ID`"));
  ImportRelation({"FK_C", "P", "C", {"ID"}, {"P_ID"}, 'R', 'C'});
  relation.Reset(model->GetRelationById(find_imported_relationship(
      model.Get(), p, c, tRef<tOdbcRelation>(Relation({"", "P", "C", {"ID"}, {"P_ID"}})).Get())));
  ASSERT_TRUE(relation);
  EXPECT_EQ(RelationLines(), (Lines{"P->C 1 DC FK_C [P_ID<-ID ]"}));
  EXPECT_EQ(std::string(field_text(relation.Get(), "RI_TRIGGER").Str()), "D");
  EXPECT_EQ(trigger(p, "BD"), "T_BD_P|X|");
  // A trigger of other code is left as it is.
  triggers(p, "T_AD_P", "BEFORE DELETE", block("UPDATE `C` SET `P_ID` = NULL WHERE `P_ID` = OLD.`ID`"));
  ImportRelation({"FK_C", "P", "C", {"ID"}, {"P_ID"}, 'R', 'C'});
  EXPECT_EQ(trigger(p, "BD").substr(0, 13), "T_AD_P|C|BEGI");
}

// A foreign key whose child columns are all key fields makes an identifying relationship.
TEST_F(ImportIndexRelationTest, AllKeyChildColumnsMakeAnIdentifyingRelationship) {
  const int32_t p = Entity("P");
  Field(p, "ID", true);
  const int32_t c = Entity("C");
  Field(c, "P_ID", true);
  Field(c, "POS", true);
  ImportRelation({"FK_ID", "P", "C", {"ID"}, {"p_id"}, 'C', 'C'});
  const std::vector<std::string> lines = RelationLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "P->C 2 CC FK_ID [P_ID<-ID ]");
  (void)p;
  (void)c;
}

// Option columns that name fields (INCLUDED) hold the fields' identifiers in the model; names
// that are no field of the entity are dropped.
TEST_F(ImportIndexRelationTest, IncludedFieldNamesBecomeIdentifiers) {
  const int32_t t = Entity("T");
  Field(t, "ID", true);
  const int32_t note = Field(t, "NOTE", false, kVarchar);
  const int32_t code = Field(t, "CODE", false, kVarchar);
  tRef<tOdbcIndexList> list(Indexes({{"IX_ID", {"ID"}}}));
  append_option_pair(static_cast<tOdbcIndex*>(list->Item(1))->Options, "INCLUDED", "code, NO_SUCH,note");
  ASSERT_EQ(import_indexes(model.Get(), t, list.Get(), 0, "T", false), 1);
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(t));
  tRef<tDescriptor> index(indexes->GetItem(indexes->FindName("IX_ID")));
  EXPECT_EQ(std::string(field_text(index.Get(), "INCLUDED").Str()),
            std::to_string(code) + "|" + std::to_string(note) + "|");
}

// An index the database no longer has goes, except a primary one and the foreign index of a
// relationship, which stays with a line in the messages window; in attach mode both go.
TEST_F(ImportIndexRelationTest, DroppedForeignIndexStaysUnlessAttaching) {
  for (const bool attach : {false, true}) {
    SCOPED_TRACE(attach ? "attach" : "ordinary");
    CreateModel(attach ? "Attach" : "Ordinary", "MYSQL 5");
    host.model = model.Get();
    const int32_t p = Entity("P");
    Field(p, "PID", true);
    const int32_t c = Entity("C");
    Field(c, "CID", true);
    // The relationship as the diagram's tool makes it, then given a foreign index on its sheet.
    model->PutSetting("MIGRATION", "A");
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), p, c, '1'));
    ASSERT_TRUE(model->InsertObject(relation.Get()));
    ASSERT_TRUE(relation->PutField("Y", relation->FindText("FRGN_INDEX")));
    relation->Flush();
    const Lines before = IndexLines(c);
    int32_t foreign = 0;
    {
      tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(c));
      for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
        tRef<tDescriptor> item(indexes->GetItem(record));
        if (static_cast<tIndexDescr*>(item.Get())->GetRelationId() != 0) ++foreign;
      }
    }
    ASSERT_EQ(foreign, 1) << ::testing::PrintToString(before);
    const int64_t findings = agent->findings;
    ImportIndexes(c, {{"GONE", {"CID"}}}, attach);
    const Lines after = IndexLines(c);
    if (attach) {
      EXPECT_EQ(after, (Lines{"*GONE(CID) R"}));  // over the key: the primary index
      EXPECT_EQ(agent->findings, findings);
    } else {
      EXPECT_EQ(after.size(), before.size() + 1) << ::testing::PrintToString(after);
      EXPECT_EQ(agent->findings, findings + 1);
    }
  }
}

}  // namespace

namespace {

// The same catalog on a real server, read back through the readers the system uses, imported
// into entities made for its tables: unique, descending and composite indexes, a self reference,
// a composite foreign key and the rules the server keeps.
class ImportIndexRelationServerTest : public ImportIndexRelationTest {
 protected:
  void SetUp() override {}

  void BuildCatalog(const std::string& connection, const std::string& extra) {
    const std::vector<std::string> statements = {
        "CREATE TABLE parent (id INT NOT NULL PRIMARY KEY, code VARCHAR(10) NOT NULL, note VARCHAR(20),"
        " CONSTRAINT uq_pair UNIQUE (code, note))" +
            extra,
        "CREATE UNIQUE INDEX ux_code ON parent (code)",
        "CREATE INDEX ix_note ON parent (note DESC, code)",
        "CREATE TABLE line (pid INT NOT NULL, pos INT NOT NULL, qty INT, PRIMARY KEY (pid, pos),"
        " CONSTRAINT fk_line_parent FOREIGN KEY (pid) REFERENCES parent (id) ON DELETE CASCADE"
        " ON UPDATE RESTRICT)" +
            extra,
        "CREATE TABLE node (id INT NOT NULL PRIMARY KEY, up INT, CONSTRAINT fk_node_up FOREIGN KEY (up)"
        " REFERENCES node (id) ON DELETE SET NULL)" +
            extra,
        "CREATE TABLE ref (id INT NOT NULL PRIMARY KEY, lp INT, lpos INT, CONSTRAINT fk_ref_line"
        " FOREIGN KEY (lp, lpos) REFERENCES line (pid, pos) ON DELETE NO ACTION ON UPDATE CASCADE)" +
            extra,
    };
    for (const std::string& statement : statements) Exec(connection, statement, "");
  }
  void BuildEntities() {
    const int32_t parent = Entity("PARENT");
    Field(parent, "ID", true);
    Field(parent, "CODE", false, kVarchar);
    Field(parent, "NOTE", false, kVarchar);
    const int32_t line = Entity("LINE");
    Field(line, "PID", true);
    Field(line, "POS", true);
    Field(line, "QTY", false);
    const int32_t node = Entity("NODE");
    Field(node, "ID", true);
    Field(node, "UP", false);
    const int32_t ref = Entity("REF");
    Field(ref, "ID", true);
    Field(ref, "LP", false);
    Field(ref, "LPOS", false);
  }
  // The indexes and the foreign keys of the tables; keysFirst in the order of the agent's run
  // (the foreign keys of all tables, then their indexes).
  void Import(const std::string& connection, const std::string& dbms, bool keysFirst = false) {
    const auto keys = [&] {
      for (const char* table : {"parent", "line", "node", "ref"}) {
        tRef<tOdbcRelList> list(odbc->GetForeignKeys(table, connection.c_str(), dbms.c_str(), false, ""));
        ASSERT_TRUE(list) << table << " " << odbc->LastError.Str();
        for (int32_t n = 1; n <= list->Count(); ++n)
          import_relationship(model.Get(), static_cast<tOdbcRelation*>(list->Item(n)), 20, "", false);
      }
    };
    if (keysFirst) keys();
    for (const char* table : {"parent", "line", "node", "ref"}) {
      tRef<tOdbcIndexList> indexes(odbc->GetIndexes(table, connection.c_str(), dbms.c_str(), true, ""));
      ASSERT_TRUE(indexes) << table << " " << odbc->LastError.Str();
      std::string upper(table);
      for (char& character : upper) character = static_cast<char>(toupper(character));
      EXPECT_EQ(import_indexes(model.Get(), entities[upper], indexes.Get(), 10, table, false), 1);
    }
    if (!keysFirst) keys();
  }
  std::string IndexKey(const char* entity, const char* index) {
    tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entities[entity]));
    const int32_t record = indexes->FindName(index);
    if (record <= 0) return "-";
    tRef<tDescriptor> item(indexes->GetItem(record));
    return field_text(item.Get(), "INDEX_KEY").Str();
  }
  // The identifier of the entity's field of that name, as text.
  std::string FieldId(const char* entity, const char* name) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entities[entity]));
    const int32_t record = fields->FindName(name);
    tRef<tDescriptor> field(record > 0 ? fields->GetItem(record) : nullptr);
    return field ? std::string(field_text(field.Get(), "IDENTIFIER").Str()) : "-";
  }
  std::vector<std::string> AllIndexLines() {
    std::vector<std::string> lines;
    for (const char* entity : {"PARENT", "LINE", "NODE", "REF"})
      for (const std::string& line : IndexLines(entities[entity]))
        lines.push_back(std::string(entity) + " " + line);
    return lines;
  }
};

TEST_F(ImportIndexRelationServerTest, MariaDbIndexesAndForeignKeys) {
  SetUpModel("MYSQL 5", {});
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "setup")) << odbc->LastError.Str();
  Exec("setup", "DROP DATABASE IF EXISTS dalvo_keys");
  Exec("setup", "CREATE DATABASE dalvo_keys");
  odbc->Disconnect("setup", "");
  ASSERT_TRUE(ConnectTo(maria, "maria", "MYSQL 5", "dalvo_keys")) << odbc->LastError.Str();
  BuildCatalog("maria", " ENGINE=InnoDB");
  BuildEntities();
  Import("maria", "MYSQL 5", true);
  // The server's own indexes of the foreign keys (named after the key, over its columns) belong
  // to the keys; the plain unique keys, which MariaDB keeps alike whether declared as constraints
  // or as unique indexes, are the entity's alternate keys.
  EXPECT_EQ(AllIndexLines(),
            (Lines{"PARENT *PRIMARY(ID) U", "PARENT ix_note(NOTE,CODE) R", "LINE *PRIMARY(PID,POS) U",
                   "NODE *PRIMARY(ID) U", "REF *PRIMARY(ID) U"}));
  EXPECT_EQ(IndexKey("PARENT", "ix_note"), "NOTE [DESC] , CODE");
  const std::string code = FieldId("PARENT", "CODE");
  const std::string note = FieldId("PARENT", "NOTE");
  EXPECT_EQ(AlternateLines(entities["PARENT"]),
            (Lines{"uq_pair:" + code + "|" + note + "|", "ux_code:" + code + "|"}));
  EXPECT_EQ(RelationLines(),
            (Lines{"PARENT->LINE 2 CR fk_line_parent [PID<-ID ]", "NODE->NODE 1 NR fk_node_up [UP<-ID ]",
                   "LINE->REF 1 IC fk_ref_line [LP<-PID LPOS<-POS ]"}));
  // A second run changes nothing.
  Import("maria", "MYSQL 5", true);
  EXPECT_EQ(AllIndexLines().size(), 5u);
  EXPECT_EQ(AlternateLines(entities["PARENT"]).size(), 2u);
  EXPECT_EQ(RelationLines().size(), 3u);
}

TEST_F(ImportIndexRelationServerTest, SqliteIndexesAndForeignKeys) {
  SetUpModel("MYSQL 5", {});
  const odbc_servers::tServer& sqlite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  const std::string file = Servers().Folder() + "/keys.db";
  std::remove(file.c_str());
  ASSERT_TRUE(ConnectTo(sqlite, "lite", "", file)) << odbc->LastError.Str();
  BuildCatalog("lite", "");
  BuildEntities();
  Import("lite", "");
  // The driver names the key indexes itself, gives no direction and no foreign-key names.
  EXPECT_EQ(AllIndexLines(),
            (Lines{"PARENT ix_note(NOTE,CODE) R", "PARENT *sqlite_autoindex_parent_1(ID) U",
                   "PARENT sqlite_autoindex_parent_2(CODE,NOTE) U", "PARENT ux_code(CODE) U",
                   "LINE *sqlite_autoindex_line_1(PID,POS) U", "NODE *sqlite_autoindex_node_1(ID) U",
                   "REF *sqlite_autoindex_ref_1(ID) U"}));
  const Lines relations = RelationLines();
  ASSERT_EQ(relations.size(), 3u);
  const Lines shapes = {"PARENT->LINE 2 CR [PID<-ID ]", "NODE->NODE 1 NI [UP<-ID ]",
                        "LINE->REF 1 IC [LP<-PID LPOS<-POS ]"};
  for (size_t n = 0; n < shapes.size(); ++n) {
    // The model names a relationship the catalog leaves unnamed; the rest is compared.
    std::string line = relations[n];
    const size_t named = line.find(" Relation_");
    ASSERT_NE(named, std::string::npos) << line;
    line.erase(named, line.find(" [") - named);
    EXPECT_EQ(line, shapes[n].substr(0, shapes[n].find(" [")) + shapes[n].substr(shapes[n].find(" [")));
  }
  Import("lite", "");
  EXPECT_EQ(RelationLines(), relations);
}

}  // namespace

}  // namespace index_relation_import_test
