// tDataModel::ComparePrimaryKey: the entity's key columns against the primary key the database
// reports for its table, in any order and under the model's case rule; then, with an index list,
// the entity's primary index against the list's entry that carries the key (else the plain entry
// of the index's name): clustering, table space, storage and the entry's further attributes.
// Every difference is a child of the table node of kind "PK", named by the database key's name.
// The list is only read here: the index comparison takes out the primary index's entry by name,
// and never reports an entry that carries the key.

#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_support.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"
#include "resources/res_ids.h"
#include "sync/compare/key_compare.h"
#include "sync/compare/member_names.h"
#include "sync/sync_tree.h"

namespace {

// The entries of a column list joined by ","; none for an empty text.
std::vector<std::string> split_columns(const std::string& text) {
  std::vector<std::string> columns;
  if (text.empty()) return columns;
  size_t start = 0;
  for (size_t comma = text.find(',');; comma = text.find(',', start)) {
    columns.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return columns;
}

// The database key's columns as the comparison reads them: every double quote removed.
std::string database_columns(tOdbcPK* key) {
  if (key == nullptr) return std::string();
  std::string text = tString(key->GetColumnsText()).Str();
  std::erase(text, '"');
  return text;
}

// The first entry that carries the primary key; else the plain entry of the index's name, then of
// its physical name; null when none.
tOdbcIndex* key_entry(tOdbcIndexList* indexes, tIndexDescr* index) {
  for (int32_t position = 1; position <= indexes->Count(); ++position) {
    auto* entry = static_cast<tOdbcIndex*>(indexes->Item(position));
    if ((entry->Flags & tOdbcIndex::kPrimaryKeyIndex) != 0) return entry;
  }
  int32_t position = indexes->FindIndex(index->GetName(), false);
  if (position == 0) position = indexes->FindIndex(tString(tString(index->GetPhysicalName()).Trim()), false);
  return position > 0 ? static_cast<tOdbcIndex*>(indexes->Item(position)) : nullptr;
}

// The table's primary key from its index list where the system's readers take both from the same
// answer (the MYSQL family: the key is the index PRIMARY of SHOW INDEX, its columns in key order,
// named in capitals as the key reader names them), so that the key is not read a second time;
// null where the list cannot tell.
tOdbcPK* key_of_index_list(tOdbcObj* odbc, const tStr& connection, const tStr& dbms,
                           tOdbcIndexList* indexes) {
  if (odbc == nullptr || indexes == nullptr || !is_mysql(odbc->CatalogDbms(connection, dbms))) return nullptr;
  auto* key = new tOdbcPK;
  for (int32_t position = 1; position <= indexes->Count(); ++position) {
    auto* entry = static_cast<tOdbcIndex*>(indexes->Item(position));
    if ((entry->Flags & tOdbcIndex::kPrimaryKeyIndex) == 0) continue;
    for (int32_t column = 1; column <= entry->Columns.Count(); ++column)
      key->Columns.Add(upper_text(entry->Columns.At(column)->Str()).c_str());
    break;
  }
  return key;
}

}  // namespace

void compare_primary_key(tDataModel* model, int32_t entityId, bool hasStorage, bool hasTableSpaces,
                         tOdbcPK* key, tSyncEntity* tableNode, tOdbcIndexList* indexes) {
  if (model == nullptr || tableNode == nullptr) return;
  const tResStr kind(IDS_SYNC_KIND_PK);
  const tString keyName = key != nullptr ? tString(key->Name) : tString();

  std::string modelText;
  {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    if (fields) modelText = tString(fields->GetKeyColumnList()).Str();
  }
  const std::string databaseText = database_columns(key);
  const std::vector<std::string> databaseColumns = split_columns(databaseText);
  // A key field renamed in the model is still the member of the key over its column.
  std::vector<std::string> modelColumns;
  for (const std::string& column : split_columns(modelText))
    modelColumns.emplace_back(
        tString(member_column_name(model, entityId, column.c_str(), databaseColumns)).Str());

  bool same = modelColumns.size() == databaseColumns.size();
  for (size_t at = 0; same && at < databaseColumns.size(); ++at) {
    bool found = false;
    for (const std::string& column : modelColumns)
      if (!model->NamesDiffer(databaseColumns[at].c_str(), column.c_str())) {
        found = true;
        break;
      }
    same = found;
  }
  if (!same) {
    if (databaseText.empty()) {
      tableNode->AddChild(kind, "", NotInDb, entityId, "", "", "", "");
    } else if (modelText.empty()) {
      tableNode->AddChild(kind, keyName, NotInModel, 0, "", "", "", "");
    } else {
      tableNode->AddChild(kind, keyName, DiffersInDb, entityId, tResStr(IDS_INDEX_KEY_WORD),
                          modelText.c_str(), databaseText.c_str(), "");
    }
  }

  // The primary index is compared only where the key is in the database or matches it.
  if ((same || (!modelText.empty() && !databaseText.empty())) && indexes != nullptr) {
    int32_t indexId = 0;
    {
      tRef<tDescriptor> entity(model->GetEntityById(entityId));
      if (entity) indexId = field_long(entity.Get(), "I_INDEX");
    }
    tRef<tIndexDescr> index(indexId != 0 ? new_index_by_id(model, indexId) : nullptr);
    if (index) {
      model->CurrentObject = index->GetId();
      if (tOdbcIndex* entry = key_entry(indexes, index.Get())) {
        const bool clustered = index->IsClustered();
        if (clustered != entry->Clustered)
          tableNode->AddChild(kind, keyName, DiffersInDb, entityId, "CLUSTER",
                              tDataModel::BoolText(clustered), tDataModel::BoolText(entry->Clustered), "");
        compare_index_spaces(model, index->GetComponent(0), *entry, hasStorage, hasTableSpaces, tableNode,
                             kind, keyName, entityId);
        model->CompareAttributes(index->GetComponent(0), entityId, keyName, tResStr(IDS_DDL_PK), kind,
                                 entry->Options, tableNode);
      }
    }
  }

  if (tSyncObject* node = tableNode->Find(kind, keyName, DiffersInDb, entityId))
    node->owner = tableNode->owner;
}

void tDataModel::ComparePrimaryKey(const tStr& tableName, int32_t entityId, bool hasStorage,
                                   bool hasTableSpaces, tOdbcObj* odbc, const tStr& connection,
                                   tSyncEntity* tableNode, tOdbcIndexList* indexes) {
  const tString dbms = GetSetting("DBMS");
  tRef<tOdbcPK> key(key_of_index_list(odbc, connection, dbms, indexes));
  // A key the reader cannot give counts as a key without columns.
  if (!key && odbc != nullptr) key.Reset(odbc->GetPrimaryKey(tableName, connection, dbms, ""));
  compare_primary_key(this, entityId, hasStorage, hasTableSpaces, key.Get(), tableNode, indexes);
}
