#pragma once
// The synchronisation script of the reference model for a system no server of which runs here:
// the lists a database holding the reference model would give the catalog readers are taken from
// the model itself (Snapshot), the model is then changed in eleven ways the designer's sheets
// change it (ChangeReference), and the program's comparisons of each table with its lists make
// the tree from which the program's script writer writes the alter script (AlterScript).
//
//   1 NOTE.SUBJECT added              5 DEFAULTS.D_BARE dropped        9 FK_NOTE_CUSTOMER deletes cascade
//   2 Customer.EMAIL 60 -> 80         6 IX_NOTE_SUBJECT added         10 table TAG added
//   3 ORDER_LINE.QTY default 1 -> 2   7 IX_ORDER_STATUS dropped       11 table OLD_LOG (only in the
//   4 ADDRESS.CITY made NOT NULL      8 CK_QTY added to ORDER_LINE       database) dropped

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "odbc/odbc_items.h"
#include "sync/compare/check_compare.h"
#include "sync/compare/field_compare.h"
#include "sync/compare/fk_compare.h"
#include "sync/compare/key_compare.h"
#include "sync/script/script_writer.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/reference/reference_model.h"

namespace server_model {

// One table as the catalog readers would list it. The comparisons take entries out of the lists
// they are given, so each comparison gets lists of its own (Lists()).
struct tTableLists {
  std::string name;
  tRef<tOdbcColList> columns{new tOdbcColList};
  tRef<tOdbcIndexList> indexes{new tOdbcIndexList};
  tRef<tOdbcPK> key;
  tRef<tOdbcRelList> keys{new tOdbcRelList};
  tRef<tOdbcConstraintList> checks{new tOdbcConstraintList};
};

// The lists of a table of the model as a database made by its create script gives them.
inline tTableLists table_lists(const tModelTable& table) {
  tTableLists snapshot;
  snapshot.name = table.name;
  for (const tModelColumn& field : table.columns) {
    tRef<tOdbcColumn> column(new tOdbcColumn);
    column->Name = field.name.c_str();
    column->TypeName = field.sqlName.c_str();
    column->Length = field.length;
    column->Decimals = field.decimals;
    column->AllowNull = field.nullable;
    column->Default = field.defaultText.c_str();
    snapshot.columns->Add(column.Get());
  }
  auto index = [&](const std::string& name, const std::vector<std::string>& columns, bool unique,
                   long flags) {
    tRef<tOdbcIndex> entry(new tOdbcIndex);
    entry->Name = name.c_str();
    entry->Unique = unique;
    entry->Flags = flags;
    std::string text;
    for (const std::string& column : columns) {
      text += (text.empty() ? "" : " , ") + column;
      entry->Columns.Add(column.c_str());
    }
    entry->KeyText = text.c_str();
    snapshot.indexes->Add(entry.Get());
  };
  if (!table.primaryKey.empty()) {
    snapshot.key.Reset(new tOdbcPK);
    snapshot.key->Name = table.primaryName.c_str();
    for (const std::string& column : table.primaryKey) snapshot.key->Columns.Add(column.c_str());
    index(table.primaryName, table.primaryKey, true, tOdbcIndex::kPrimaryKeyIndex);
  }
  for (const tModelKey& key : table.alternateKeys)
    index(key.name, key.columns, true, tOdbcIndex::kUniqueConstraint);
  for (const tModelKey& other : table.indexes) index(other.name, other.columns, other.unique, 0);
  for (const tModelForeignKey& key : table.foreignKeys) {
    tRef<tOdbcRelation> relation(new tOdbcRelation);
    relation->Name = key.name.c_str();
    relation->ParentTable = key.parent.c_str();
    relation->ChildTable = table.name.c_str();
    relation->DeleteRule = key.deleteRule;
    relation->UpdateRule = key.updateRule;
    for (const std::string& column : key.columns) relation->ChildColumns.Add(column.c_str());
    for (const std::string& column : key.parentColumns) relation->ParentColumns.Add(column.c_str());
    snapshot.keys->Add(relation.Get());
  }
  for (const tModelKey& check : table.constraints) {
    tRef<tOdbcConstraint> constraint(new tOdbcConstraint);
    constraint->Name = check.name.c_str();
    constraint->Text = check.columns[0].c_str();
    snapshot.checks->Add(constraint.Get());
  }
  return snapshot;
}

// A table as the database of the snapshot holds it.
using tTableSnapshot = tModelTable;

class tReferenceAlterTest : public tReferenceModelTest {
 protected:
  void TearDown() override {
    session.reset();
    tReferenceModelTest::TearDown();
  }

  // The model's tables as a database made by its create script holds them, and a table of the
  // database's own that the model does not hold (OLD_LOG, with no columns listed).
  std::vector<tTableSnapshot> Snapshot() {
    std::vector<tTableSnapshot> tables = ModelTables();
    // A foreign key's rules as the server declared them: a rule it cannot declare stands as its
    // restrict (no action where the system has no restrict).
    const bool restrict = HasRestrict();
    for (tTableSnapshot& table : tables) {
      for (tModelForeignKey& key : table.foreignKeys) {
        for (const auto& [event, rule] :
             {std::pair<int32_t, char*>{0, &key.deleteRule}, {2, &key.updateRule}}) {
          if (restrict && *rule == 'I') *rule = 'R';
          if (*rule != 'R' && *rule != 'I' && !model->IsDeclarativeRule(event, *rule, true))
            *rule = restrict ? 'R' : 'I';
        }
      }
    }
    tModelTable old;
    old.name = N("OLD_LOG");
    tables.push_back(old);
    return tables;
  }

  // A flag of the model's system (DDDBMS).
  bool SystemFlag(const char* flag) {
    tRef<tDbmsDescr> system;
    if (tDbmsesDescr* systems = model->GetDbmsesDescr())
      system.Reset(systems->GetDbmsDescr(model->GetSetting("DBMS")));
    return system && system->Flag(flag);
  }
  bool HasRestrict() { return SystemFlag("A_RESTRICT"); }

  // An index of the entity deleted by its name.
  void DeleteIndex(int32_t entity, const std::string& name) {
    tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entity));
    for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
      tRef<tDescriptor> index(indexes->GetItem(record));
      if (!index || DbName(index.Get()) != name) continue;
      index.Reset(nullptr);
      EXPECT_TRUE(indexes->DeleteAt(record));
      return;
    }
    ADD_FAILURE() << "no index " << name;
  }

  // The eleven changes of the model (the header's list).
  void ChangeReference() {
    const tBaseTypes& types = Types();
    const int32_t note = entities.at("NOTE");
    const int32_t subject = Field(note, "SUBJECT", types.varchar, 40);
    Put(FieldId(entities.at("Customer"), "EMAIL"), "LEN", "80");
    Put(FieldId(entities.at("ORDER_LINE"), "QTY"), "E_DEFAULT", "2");
    Put(FieldId(entities.at("ADDRESS"), "CITY"), "NULL", "F");
    DeleteField(entities.at("DEFAULTS"), FieldId(entities.at("DEFAULTS"), "D_BARE"));
    Index(note, N("IX_NOTE_SUBJECT"), {subject}, false);
    DeleteIndex(entities.at("ORDER"), N("IX_ORDER_STATUS"));
    Constraint(entities.at("ORDER_LINE"), "CK_QTY", "QTY < 10000");
    tRef<tDescriptor> relation(model->GetRelationById(relations.at("FK_NOTE_CUSTOMER")));
    ASSERT_TRUE(relation);
    ASSERT_TRUE(put_field_text(relation.Get(), "E_DEL_RULE", "C"));
    relation->Flush();
    const int32_t tag = Entity("TAG");
    entities["TAG"] = tag;
    KeyField(tag, "ID", types.integer);
    NotNull(Field(tag, "LABEL", types.varchar, 20));
  }

  // The alter script that brings a database listed by `database` to the model: every table that
  // differs altered, the model's new tables created, the database's own dropped. Empty with the
  // reason in `error` when the writer refused.
  std::string AlterScript(const std::vector<tTableSnapshot>& database, const std::string& name,
                          std::string& error) {
    session = std::make_unique<tSyncSession>(model.Get(), std::make_unique<tModelSyncTemplates>(model.Get()));
    session->params.model = model.Get();
    session->NewTree();
    tOdbcSync* root = session->Tree();
    const bool domains = SystemFlag("S_DOMAIN");
    std::set<std::string> matched;
    std::vector<int32_t> actions;
    for (const auto& [built, entityId] : entities) {
      const std::string table = EntityName(entityId);
      const tModelTable* held = nullptr;
      for (const tModelTable& snapshot : database)
        if (snapshot.name == table) held = &snapshot;
      if (held == nullptr) {
        root->AddEntityNode(table.c_str(), NotInDb, entityId, "", "", "", "");
        actions.push_back(Create);
        continue;
      }
      matched.insert(table);
      const tTableLists lists = table_lists(*held);
      const tTableLists* listed = &lists;
      tSyncEntity* node = root->AddEntityNode(table.c_str(), SameInDb, entityId, "", "", "", "");
      tFieldCompareFlags flags;
      flags.domains = domains;
      compare_entity_fields(model.Get(), entityId, listed->columns.Get(), flags, node, "", nullptr, nullptr,
                            nullptr);
      compare_primary_key(model.Get(), entityId, false, false, listed->key.Get(), node,
                          listed->indexes.Get());
      compare_entity_indexes(model.Get(), entityId, false, false, node, listed->indexes.Get());
      model->CompareAlternateKeys(entityId, false, false, node, listed->indexes.Get(), true);
      compare_entity_constraints(model.Get(), entityId, listed->checks.Get(), node);
      compare_entity_foreign_keys(model.Get(), entityId, listed->keys.Get(), node, HasRestrict(), true);
      node->status = node->ChildCount() > 0 ? DiffersInDb : SameInDb;
      actions.push_back(node->ChildCount() > 0 ? Alter : Ignore);
    }
    for (const tModelTable& snapshot : database) {
      if (matched.count(snapshot.name) > 0) continue;
      root->AddEntityNode(snapshot.name.c_str(), NotInModel, 0, "", "", "", "");
      actions.push_back(Drop);
    }
    session->ResetActions();
    for (std::size_t at = 0; at < actions.size(); ++at) {
      if (actions[at] != Ignore) {
        EXPECT_TRUE(session->SetAction(static_cast<int32_t>(at + 1), actions[at])) << at;
      }
    }
    const std::string file = temp / name;
    const std::size_t shown = boxes.Shown().size();
    tSyncScriptWriter writer(session.get(), &Engine());
    const bool written = writer.WriteScript(file.c_str());
    error = boxes.Shown().size() > shown ? boxes.Shown().back().text : (written ? "" : "not written");
    return error.empty() ? read_file(file) : std::string();
  }

  std::unique_ptr<tSyncSession> session;
};

}  // namespace server_model
