// tDataModel::CompareForeignKeys: the declared foreign keys of the relationships whose child is an
// entity against the foreign keys the database reports for its table. A relationship is paired
// with the key of its NAME, else with the first key to the parent's table over the migrated
// fields; a pair differs in
//
//   Key         the key's columns (only when paired by name)
//   NAME        the key's name under the model's case rule (database name = the key's name)
//   E_DEL_RULE, E_UPD_RULE  the delete and update rules, folded as the database can show them
//   ...         the further attributes the system's templates know
//
// A relationship without key is NotInDb; a key left over that joins two tables of the model is
// NotInModel when the user asked for those.

#include "sync/compare/fk_compare.h"

#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/path.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/member_names.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsForeignKeyKind = 31694;  // "FK", the kind caption of the nodes
constexpr int32_t kDeleteParent = 0;            // the events of the rules compared
constexpr int32_t kUpdateParent = 2;

// The first character of a rule field; a blank when it is empty.
char rule_letter(tDescriptor* record, const char* field) {
  const tString text = field_text(record, field);
  return text.IsEmpty() ? ' ' : *text.Str();
}

// One relationship's rule against the database's letter for it: true with the texts of the
// triple when they differ. The model's letter is first folded into what the database can show:
// with a restrict of the system's own, no action is restrict; a rule the system does not declare
// (carried out by triggers) looks like restrict or no action.
//
// Mended: a blank letter is a key whose driver gives no rule; it is not known to differ. Before,
// every key with a declared rule differed from such a driver's on every pass.
bool rule_differs(tDataModel* model, int32_t event, char modelRule, char databaseRule, bool hasRestrict,
                  tString& modelText, tString& databaseText) {
  if (databaseRule == ' ') return false;
  char rule = modelRule;
  if (hasRestrict && rule == 'I') rule = 'R';
  const bool declared = model->IsDeclarativeRule(event, rule, true);
  if (rule != 'R' && rule != 'I' && !declared) rule = hasRestrict ? 'R' : 'I';
  if (databaseRule == rule) return false;
  if (!declared && !model->IsDeclarativeRule(event, databaseRule, true)) return false;
  modelText = tDataModel::RuleActionText(rule);
  databaseText = tDataModel::RuleActionText(databaseRule);
  return true;
}

// The names of the fields the relationship migrated, in link order, joined with ","; a link
// without field gives no name.
tTmpStr migrated_names(tDataModel* model, tUniFieldsDescr* links) {
  std::string text;
  for (int32_t record = links != nullptr ? links->First() : -1; record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(record)));
    if (!link) continue;
    tRef<tDescriptor> field(model->GetFieldById(link->GetFieldId()));
    if (!field) continue;
    if (!text.empty()) text += ",";
    text += field_text(field.Get(), "NAME").Str();
  }
  last_error().Take();
  return tTmpStr(text.c_str());
}

class tForeignKeyWalk {
 public:
  tForeignKeyWalk(tDataModel* model, tOdbcRelList* keys, tSyncEntity* tableNode, bool hasRestrict)
      : model_(model),
        keys_(keys),
        tableNode_(tableNode),
        hasRestrict_(hasRestrict),
        kind_(tResStr(kIdsForeignKeyKind)) {}

  void Relationship(tRelationDescr* relation);
  void KeysLeft();

 private:
  tOdbcRelation* Key(int32_t position) { return static_cast<tOdbcRelation*>(keys_->Item(position)); }
  int32_t Count() const { return keys_ != nullptr ? keys_->Count() : 0; }
  // The key paired with the relationship; 0 for none. byName tells how it was found.
  int32_t Pair(const tString& name, const tString& parentName, tUniFieldsDescr* links, bool& byName);
  void Rule(const tString& name, int32_t id, const char* field, int32_t event, char modelRule,
            char databaseRule);

  tDataModel* model_;
  tOdbcRelList* keys_;
  tSyncEntity* tableNode_;
  bool hasRestrict_;
  tString kind_;
};

int32_t tForeignKeyWalk::Pair(const tString& name, const tString& parentName, tUniFieldsDescr* links,
                              bool& byName) {
  byName = false;
  if (keys_ == nullptr) return 0;
  // A relationship without a name has no key of its name: an unnamed key is not its by name.
  if (!name.IsEmpty()) {
    const int32_t position = keys_->FindByName(name);
    if (position > 0) {
      byName = true;
      return position;
    }
  }
  for (int32_t position = 1; position <= Count(); ++position) {
    tOdbcRelation* key = Key(position);
    if (key == nullptr) continue;
    if (tString(tString(strip_owner_prefix(key->ParentTable)).Upper()) == parentName &&
        model_->ForeignKeyColumnsMatch(key, links))
      return position;
  }
  return 0;
}

void tForeignKeyWalk::Rule(const tString& name, int32_t id, const char* field, int32_t event, char modelRule,
                           char databaseRule) {
  tString modelText;
  tString databaseText;
  if (rule_differs(model_, event, modelRule, databaseRule, hasRestrict_, modelText, databaseText))
    tableNode_->AddChild(kind_, name, DiffersInDb, id, field, modelText, databaseText, "");
}

void tForeignKeyWalk::Relationship(tRelationDescr* relation) {
  if (!relation->IsDeclareFk() || relation->IsUnnormalized()) return;
  const int32_t id = relation->GetId();
  model_->CurrentObject = id;
  tRef<tDescriptor> record(model_->GetRelationById(id));
  if (!record) return;
  const tString name = field_text(record.Get(), "NAME");
  tString parentName;
  if (tRef<tDescriptor> parent(model_->GetEntityById(relation->GetParentId())); parent)
    parentName = tString(field_text(parent.Get(), "NAME")).Upper();
  tRef<tUniFieldsDescr> links(model_->NewRelationUniFieldsDescr(id));

  bool byName = false;
  const int32_t position = Pair(name, parentName, links.Get(), byName);
  if (position == 0) {
    tableNode_->AddChild(kind_, name, NotInDb, id, "", "", "", "");
    return;
  }
  tOdbcRelation* key = Key(position);
  if (byName && !model_->ForeignKeyColumnsMatch(key, links.Get()))
    tableNode_->AddChild(kind_, name, DiffersInDb, id, tResStr(IDS_INDEX_KEY_WORD),
                         migrated_names(model_, links.Get()), key->GetChildColumnsText(), "");

  if (!key->Name.IsEmpty() && model_->NamesDiffer(name, key->Name)) {
    const tString physical = tString(tString(field_text(record.Get(), "PH_NAME")).Trim()).Upper();
    if (!(tString(key->Name).Upper() == physical)) {
      put_field_text(record.Get(), "PH_NAME", key->Name);
      record->Flush();
    }
    tableNode_->AddChild(kind_, name, DiffersInDb, id, "NAME", name, key->Name, key->Name);
  }

  Rule(name, id, "E_DEL_RULE", kDeleteParent, rule_letter(record.Get(), "E_DEL_RULE"), key->DeleteRule);
  Rule(name, id, "E_UPD_RULE", kUpdateParent, rule_letter(record.Get(), "E_UPD_RULE"), key->UpdateRule);

  model_->CompareAttributes(record.Get(), id, name, tResStr(IDS_DDL_FK), kind_, key->Options, tableNode_);

  if (tSyncObject* node = tableNode_->Find(kind_, name, DiffersInDb, id)) node->owner = tableNode_->owner;
  keys_->RemoveAt(position);
}

void tForeignKeyWalk::KeysLeft() {
  tEntitiesDescr* entities = model_->GetEntitiesDescr();
  if (entities == nullptr) return;
  const auto in_model = [entities](const tStr& table) {
    const tString bare = tString(tString(strip_owner_prefix(table)).Trim());
    return !bare.IsEmpty() && entities->FindName(bare) > 0;
  };
  for (int32_t position = 1; position <= Count(); ++position) {
    tOdbcRelation* key = Key(position);
    if (key == nullptr || !in_model(key->ParentTable) || !in_model(key->ChildTable)) continue;
    tString name = key->Name;
    if (name.IsEmpty()) {
      name = "->";
      name += key->ParentTable;
    }
    tableNode_->AddChild(kind_, name, NotInModel, 0, "", "", "", "");
  }
  last_error().Take();
}

}  // namespace

bool tDataModel::ForeignKeyColumnsMatch(tOdbcRelation* key, tUniFieldsDescr* links) {
  if (key == nullptr) return false;
  // A link whose field is gone (an integrity fault) counts as no link: it names no column and
  // is not counted against the key's columns.
  int32_t fields = 0;
  for (int32_t record = links != nullptr ? links->First() : -1; record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(record)));
    if (!link) continue;
    tRef<tDescriptor> field(GetFieldById(link->GetFieldId()));
    if (!field) continue;
    ++fields;
    // A migrated field renamed in the model is still the member of the key over its column.
    std::vector<std::string> columns;
    for (int32_t column = 1; column <= key->ChildColumns.Count(); ++column)
      columns.emplace_back(tString(*key->ChildColumns.At(column)).Str());
    const tString name = member_column_name(this, field.Get(), columns);
    bool found = false;
    for (int32_t column = 1; column <= key->ChildColumns.Count() && !found; ++column)
      found = !NamesDiffer(name, *key->ChildColumns.At(column));
    if (!found) {
      last_error().Take();
      return false;
    }
  }
  last_error().Take();
  return fields == key->ChildColumns.Count();
}

void compare_entity_foreign_keys(tDataModel* model, int32_t entityId, tOdbcRelList* keys,
                                 tSyncEntity* tableNode, bool hasRestrict, bool checkMissing) {
  if (model == nullptr || tableNode == nullptr) return;
  tForeignKeyWalk walk(model, keys, tableNode, hasRestrict);
  tRef<tRelationsDescr> relations(model->NewChildRelationsDescr(entityId));
  for (int32_t record = relations ? relations->First() : -1; record > 0;
       record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(static_cast<tRelationDescr*>(relations->GetItem(record)));
    if (relation) walk.Relationship(relation.Get());
  }
  last_error().Take();
  model->CurrentObject = 0;
  if (checkMissing) walk.KeysLeft();
}

void tDataModel::CompareForeignKeys(const tStr& tableName, int32_t entityId, tOdbcObj* odbc,
                                    const tStr& connection, tSyncEntity* tableNode, bool hasRestrict,
                                    bool checkMissing) {
  tRef<tOdbcRelList> keys(
      odbc != nullptr ? odbc->GetForeignKeys(tableName, connection, GetSetting("DBMS"), false, "") : nullptr);
  compare_entity_foreign_keys(this, entityId, keys.Get(), tableNode, hasRestrict, checkMissing);
}
