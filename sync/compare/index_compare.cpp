// tDataModel::CompareIndexes: the entity's indexes against the plain entries (no unique
// constraints) of the table's index list, each matched by NAME, else by physical name (both
// without regard to case). An index without entry is NotInDb, unless it is the primary index
// (the primary key comparison owns it) or has no key at all (no key text, no members: the create
// script passes it over). A plain entry no index took is NotInModel, unless it carries the key or
// is named after a foreign key of the entity (the index a server keeps for that key); a unique
// one named after an alternate key of the entity is marked a unique constraint and left for the
// alternate key comparison. A matched
// pair gets one DiffersInDb child of the table node of kind "Index" carrying, in this order, the
// properties that differ:
//
//   NAME       under the model's case rule (database name = the entry's name)
//   INDEX_KEY  the key text (as the index builder wrote it, else made of the members), descending
//              columns marked as the reader marks them
//   TYPE       unique or regular
//   CLUSTER    the clustered flag
//   I_TSPACE, I_STORAGE   where the system has them and the model names one
//   ...        the further attributes the system's templates know
//
// Every entry an index matched (the primary index's too) is taken out of the list, so that the
// alternate key comparison, which runs next on the same list, sees only what is left.

#include <set>
#include <string>
#include <vector>

#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/alternate_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/index_field.h"
#include "odbc/odbc_items.h"
#include "resources/res_ids.h"
#include "sync/compare/key_compare.h"
#include "sync/compare/member_names.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsUniqueIndex = 30291;   // "Unique"
constexpr uint32_t kIdsRegularIndex = 30292;  // "Regular"

// The trimmed NAME of the table space or storage the identifier refers to; "" for none.
tTmpStr space_name(tDataModel* model, int32_t id) {
  if (id <= 0) return tTmpStr();
  tRef<tDescriptor> space(model->GetTspById(id));
  return space ? field_text(space.Get(), "NAME") : tTmpStr();
}

// The key text of the index as the catalog readers write one: INDEX_KEY where the index builder
// wrote it, else its members' field names joined by " , ", a prefix length as "(n)" and a
// descending member followed by " [DESC]". An index kept by its members alone (INDEX_KEY empty, as
// a new index of an SQL system is) would otherwise differ in its key on every pass.
//
// With the database's key columns, a member field renamed in the model is named by the column it
// pairs with (member_column_name): the index over that column still holds.
tTmpStr model_key_text(tDataModel* model, tIndexDescr* index,
                       const std::vector<std::string>& databaseColumns = {}) {
  const tString written = index->GetIndexKey();
  if (!written.IsEmpty()) return tTmpStr(written);
  tString key;
  tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
  if (!members) return tTmpStr();
  for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1)) {
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model, record));
    tRef<tDescriptor> field(model->GetFieldById(member->GetFieldId()));
    if (!field) continue;
    if (!key.IsEmpty()) key += " , ";
    key += member_column_name(model, field.Get(), databaseColumns);
    int32_t prefix = 0;
    if (member->GetLeft(prefix) && prefix > 0) {
      key += "(";
      key += tString(static_cast<long>(prefix));
      key += ")";
    }
    if (member->HasFlag(tIndexField::kFlagDesc)) key += " [DESC]";
  }
  return tTmpStr(key);
}

// The column names of a key text as the catalog readers write one ("A , B(10) [DESC]").
std::vector<std::string> key_text_columns(const tStr& keyText) {
  std::vector<std::string> columns;
  for (std::string piece : split_member_list(tString(keyText).Str())) {
    const std::size_t end = piece.find_first_of("( ");
    if (end != std::string::npos) piece.erase(end);
    if (!piece.empty()) columns.push_back(piece);
  }
  return columns;
}

tTmpStr index_type_text(bool unique) {
  return tResStr(unique ? kIdsUniqueIndex : kIdsRegularIndex);
}

// One matched pair: the index and the list's entry.
void compare_index(tDataModel* model, tIndexDescr* index, tOdbcIndex& entry, bool hasStorage,
                   bool hasTableSpaces, tSyncEntity* tableNode, const tStr& kind) {
  const int32_t id = index->GetId();
  const tString name = index->GetName();
  auto differs = [&](const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                     const tStr& databaseName) {
    tableNode->AddChild(kind, name, DiffersInDb, id, property, modelValue, databaseValue, databaseName);
  };
  if (model->NamesDiffer(name, entry.Name)) differs("NAME", name, entry.Name, entry.Name);
  const tString key = model_key_text(model, index, key_text_columns(entry.KeyText));
  if (model->NamesDiffer(key, entry.KeyText)) differs("INDEX_KEY", key, entry.KeyText, "");
  const bool unique = index->IsUnique();
  if (unique != entry.Unique) differs("TYPE", index_type_text(unique), index_type_text(entry.Unique), "");
  const bool clustered = index->IsClustered();
  if (clustered != entry.Clustered)
    differs("CLUSTER", tDataModel::BoolText(clustered), tDataModel::BoolText(entry.Clustered), "");
  compare_index_spaces(model, index->GetComponent(0), entry, hasStorage, hasTableSpaces, tableNode, kind,
                       name, id);
  model->CompareAttributes(index->GetComponent(0), id, name, tResStr(IDS_DDL_INDEX), kind, entry.Options,
                           tableNode);
  if (tSyncObject* node = tableNode->Find(kind, name, DiffersInDb, id)) node->owner = tableNode->owner;
}

// The names (NAME and physical name, upper case) of the records of a set (none for no set).
std::set<std::string> record_names(tTableDescr* records) {
  std::set<std::string> names;
  for (int32_t record = records != nullptr ? records->First() : 0; record > 0;
       record = records->Skip(record, 1)) {
    tRef<tDescriptor> item(records->GetItem(record));
    if (!item) continue;
    for (const char* field : {"NAME", "PH_NAME"}) {
      const std::string name = tString(upper_trimmed(field_text(item.Get(), field))).Str();
      if (!name.empty()) names.insert(name);
    }
  }
  return names;
}

// The compared names of the foreign keys the entity holds: a server that keeps an index of its own
// for a foreign key names it after the key.
std::set<std::string> foreign_key_names(tDataModel* model, int32_t entityId) {
  return record_names(tRef<tRelationsDescr>(new tRelationsDescr(entityId, model)).Get());
}

// The names (NAME and physical name, upper case) of the entity's alternate keys.
std::set<std::string> alternate_key_names(tDataModel* model, int32_t entityId) {
  return record_names(tRef<tAlternatesDescr>(model->NewEntityAlternatesDescr(entityId)).Get());
}

}  // namespace

void compare_index_spaces(tDataModel* model, tDescriptor* record, const tOdbcIndex& entry, bool hasStorage,
                          bool hasTableSpaces, tSyncEntity* tableNode, const tStr& kind, const tStr& name,
                          int32_t objectId) {
  if (model == nullptr || record == nullptr || tableNode == nullptr) return;
  struct tSpace {
    bool applies;
    const char* property;
    const tString& databaseName;
  };
  const tSpace spaces[] = {{hasTableSpaces, "I_TSPACE", entry.TableSpace},
                           {hasStorage, "I_STORAGE", entry.Storage}};
  for (const tSpace& space : spaces) {
    if (!space.applies) continue;
    const tString modelName = space_name(model, field_long(record, space.property));
    if (modelName.IsEmpty() || modelName == tStr(space.databaseName)) continue;
    tableNode->AddChild(kind, name, DiffersInDb, objectId, space.property, modelName, space.databaseName, "");
  }
}

void compare_entity_indexes(tDataModel* model, int32_t entityId, bool hasStorage, bool hasTableSpaces,
                            tSyncEntity* tableNode, tOdbcIndexList* indexes) {
  if (model == nullptr || tableNode == nullptr) return;
  tRef<tOdbcIndexList> noIndexes;
  if (indexes == nullptr) {
    noIndexes.Reset(new tOdbcIndexList);
    indexes = noIndexes.Get();
  }
  const tResStr kind(IDS_SYNC_KIND_INDEX);
  tRef<tEntityIndexesDescr> modelIndexes(model->NewEntityIndexesDescr(entityId));
  if (modelIndexes) {
    for (int32_t record = modelIndexes->First(); record > 0; record = modelIndexes->Skip(record, 1)) {
      tRef<tIndexDescr> index(static_cast<tIndexDescr*>(modelIndexes->GetItem(record)));
      if (!index) continue;
      model->CurrentObject = index->GetId();
      int32_t position = indexes->FindIndex(index->GetName(), false);
      if (position == 0)
        position = indexes->FindIndex(tString(tString(index->GetPhysicalName()).Trim()), false);
      if (position == 0) {
        // Mended: an index without key (no key text, no members) has no form in the database (the
        // create script passes it over), so it is not reported as missing on every pass.
        if (!index->IsPrimary() && !tString(model_key_text(model, index.Get())).IsEmpty())
          tableNode->AddChild(kind, index->GetName(), NotInDb, index->GetId(), "", "", "", "");
        continue;
      }
      if (!index->IsPrimary())
        compare_index(model, index.Get(), *static_cast<tOdbcIndex*>(indexes->Item(position)), hasStorage,
                      hasTableSpaces, tableNode, kind);
      indexes->RemoveAt(position);
    }
  }
  model->CurrentObject = 0;
  // The entries that carry the key or are unique constraints stay for the alternate keys.
  constexpr long kKeyMarks = tOdbcIndex::kPrimaryKeyIndex | tOdbcIndex::kUniqueConstraint;
  // Mended: the index a server made for a foreign key of the table (named after the key) is the
  // key's, not an index the model lacks; dropping it would fail or break the key.
  const std::set<std::string> foreignKeys = foreign_key_names(model, entityId);
  const std::set<std::string> alternateKeys = alternate_key_names(model, entityId);
  for (int32_t position = 1; position <= indexes->Count(); ++position) {
    auto* entry = static_cast<tOdbcIndex*>(indexes->Item(position));
    if ((entry->Flags & kKeyMarks) != 0) continue;
    if (foreignKeys.count(tString(upper_trimmed(entry->Name)).Str()) != 0) continue;
    // Mended: a server that keeps a unique constraint as a unique index, and lists the two alike
    // (MySQL, MariaDB), or one whose UNIQUE constraints take no nullable column (InterBase),
    // gives an alternate key as a plain unique entry; named after an alternate key of the entity,
    // it is that key's entry, for the alternate key comparison that follows.
    if (entry->Unique && alternateKeys.count(tString(upper_trimmed(entry->Name)).Str()) != 0) {
      entry->Flags |= tOdbcIndex::kUniqueConstraint | tOdbcIndex::kKeyAsUniqueIndex;
      continue;
    }
    if (tSyncObject* node = tableNode->AddChild(kind, entry->Name, NotInModel, 0, "", "", "", ""))
      node->owner = tableNode->owner;
  }
}

void tDataModel::CompareIndexes(int32_t entityId, bool hasStorage, bool hasTableSpaces,
                                tSyncEntity* tableNode, tOdbcIndexList* indexes) {
  compare_entity_indexes(this, entityId, hasStorage, hasTableSpaces, tableNode, indexes);
}
