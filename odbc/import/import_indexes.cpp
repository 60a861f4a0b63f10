#include "odbc/import/import_indexes.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/index_parser.h"
#include "odbc/import/import_common.h"
#include "odbc/odbc_items.h"

namespace {

constexpr uint32_t kReverseIndex = 34202;      // "Reverse Engineering Index %s of Table %s"
constexpr uint32_t kForeignIndexKept = 32128;  // "Index %s of entity %s does not exist in the DataBase ..."
// "Cannot Reverse Engineer Index %s of Entity %s\r\n%s", "... Alternate Key %s of Entity %s\r\n%s"
constexpr uint32_t kIndexLeftOut = 42900;
constexpr uint32_t kAlternateLeftOut = 42902;

// A new index or alternate key of the entity refused for want of identifiers of the kind: named
// in the messages window (rather than one warning box each), the kind noted for the run's one.
void report_left_out(tDataModel* model, uint32_t message, const tStr& name, int32_t entityId, int32_t kind,
                     int32_t* exhausted) {
  tRef<tEntityDescr> entity(new_entity_by_id(model, entityId));
  tString text;
  add_message_line(format_res_string(text, message, name, entity ? tString(entity->GetName()) : tString(),
                                     identifier_limit_message(kind)));
  if (exhausted != nullptr && *exhausted < 0) *exhausted = kind;
}

// The item's key columns, each trimmed: the reader's whole column names when it gave them (a name
// may hold "," or ")"), else the key text split at ",".
std::vector<std::string> key_columns(tOdbcIndex* index) {
  std::vector<std::string> columns;
  if (index->Columns.Count() > 0) {
    for (int32_t n = 1; n <= index->Columns.Count(); ++n)
      columns.emplace_back(tString(tString(index->Columns.At(n)->Str()).Trim()).Str());
    return columns;
  }
  const std::string text = index->KeyText.Str();
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string::npos ? text.size() : comma;
    columns.emplace_back(tString(tString(text.substr(start, end - start).c_str()).Trim()).Str());
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return columns;
}

// The names of the entity's key, upper-cased, in field order; an object-typed key field with key
// attributes gives one name per attribute path ("FIELD.ATTR.ATTR").
std::vector<std::string> key_names(tDataModel* model, tEntityFieldsDescr* fields) {
  std::vector<std::string> names;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tDescriptor> item(fields->GetItem(record));
    auto* field = dynamic_cast<tFieldDescr*>(item.Get());
    if (field == nullptr || !field->IsKey()) continue;
    const tString name(field->GetName());
    const tStrStr paths(field->GetPkObjAttr().Trim());
    if (!field->IsObject() || paths.IsEmpty()) {
      names.emplace_back(upper_trimmed(name).Str());
      continue;
    }
    tDataObjectsTypeElDescr* elements = model->GetDataObjectsTypeElDescr();
    for (int32_t n = 1; n <= paths.Count(); ++n) {
      const tString path(paths.Field(n));
      if (path.IsEmpty()) continue;
      const tString attributes(elements != nullptr ? elements->GetAttrPathName(path) : tTmpStr(path));
      tString qualified(name);
      qualified += ".";
      qualified += attributes;
      names.emplace_back(upper_trimmed(qualified).Str());
    }
  }
  return names;
}

bool is_primary_item(tOdbcIndex* index) {
  return (index->Flags & tOdbcIndex::kPrimaryKeyIndex) != 0;
}
bool is_unique_constraint(tOdbcIndex* index) {
  return (index->Flags & tOdbcIndex::kUniqueConstraint) != 0;
}

// The position of the catalog's primary index candidate (an index over exactly the key names
// before any flagged item), 0 when none; determined tells whether the catalog names a primary
// index at all (a flagged item or the candidate).
int32_t primary_candidate(tOdbcIndexList* indexes, const std::vector<std::string>& keys, bool& determined) {
  determined = false;
  if (keys.empty()) return 0;
  const std::set<std::string> keySet(keys.begin(), keys.end());
  int32_t candidate = 0;
  for (int32_t n = 1; n <= indexes->Count(); ++n) {
    auto* index = static_cast<tOdbcIndex*>(indexes->Item(n));
    if (is_primary_item(index)) {
      determined = true;
      return 0;
    }
    if (candidate != 0) continue;
    const std::vector<std::string> columns = key_columns(index);
    if (columns.size() != keys.size()) continue;
    bool all = true;
    for (const std::string& column : columns)
      all = all && keySet.count(upper_trimmed(tStr(column.c_str())).Str()) > 0;
    if (all) candidate = n;
  }
  determined = candidate != 0;
  return candidate;
}

// The child columns (upper case, in link order) of every foreign key the entity holds, by the
// key's name and physical name (upper case).
std::map<std::string, std::vector<std::string>> foreign_key_columns(tDataModel* model, int32_t entityId) {
  std::map<std::string, std::vector<std::string>> keys;
  tRef<tRelationsDescr> relations(model->NewChildRelationsDescr(entityId));
  for (int32_t record = relations ? relations->First() : 0; record > 0; record = relations->Skip(record, 1)) {
    tRef<tDescriptor> relation(relations->GetItem(record));
    if (!relation) continue;
    std::vector<std::string> columns;
    tRef<tUniFieldsDescr> links(model->NewRelationUniFieldsDescr(field_long(relation.Get(), "IDENTIFIER")));
    for (int32_t at = links ? links->First() : 0; at > 0; at = links->Skip(at, 1)) {
      tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(at)));
      tRef<tDescriptor> field(link ? model->GetFieldById(link->GetFieldId()) : nullptr);
      if (field) columns.emplace_back(upper_trimmed(field_text(field.Get(), "NAME")).Str());
    }
    for (const char* nameField : {"NAME", "PH_NAME"}) {
      const std::string name = upper_trimmed(field_text(relation.Get(), nameField)).Str();
      if (!name.empty()) keys[name] = columns;
    }
  }
  return keys;
}

// Whether an index item is the one a server makes by itself for a foreign key of the table
// (MariaDB: named after the key, over its columns): it belongs to the key, not to the design.
bool is_foreign_key_index(tOdbcIndex* index, const std::map<std::string, std::vector<std::string>>& keys) {
  if (index->Unique || is_primary_item(index)) return false;
  const auto key = keys.find(upper_trimmed(index->Name).Str());
  if (key == keys.end()) return false;
  std::vector<std::string> columns;
  for (const std::string& column : key_columns(index))
    columns.emplace_back(upper_trimmed(column.c_str()).Str());
  return columns == key->second;
}

// Whether a unique index item of a server that keeps a unique constraint as a unique index
// (the MYSQL family) is the table's alternate key: a plain unique key over whole columns of the
// entity, besides the primary one. What only an index holds (a prefix, a descending member, a
// full-text or spatial kind) keeps it an index.
bool is_alternate_key(tOdbcIndex* index, tEntityFieldsDescr* fields) {
  if (!index->Unique || is_primary_item(index) || !index->Condition.IsEmpty()) return false;
  if (option_value(index->Options, "FULL_TEXT") == "1" || option_value(index->Options, "SPATIAL") == "1")
    return false;
  const std::vector<std::string> columns = key_columns(index);
  if (columns.empty() || tString(index->KeyText).Find("(") >= 0 || tString(index->KeyText).Find("[") >= 0)
    return false;
  for (const std::string& column : columns)
    if (fields->FindName(upper_trimmed(column.c_str())) <= 0) return false;
  return true;
}

// The record of the item's index, found or appended (-2 when it would be appended but mayAppend is
// false); rename tells whether the names are written.
int32_t find_index_record(tEntityIndexesDescr* records, tOdbcIndex* index, bool primary, int32_t primaryId,
                          bool vfp, const tStr& tableName, bool mayAppend, bool& rename) {
  const tString name(index->Name.Trim());
  rename = false;
  if (primary && primaryId != 0) {
    for (int32_t record = records->First(); record > 0; record = records->Skip(record, 1)) {
      tRef<tDescriptor> item(records->GetItem(record));
      if (field_long(item.Get(), "IDENTIFIER") != primaryId) continue;
      // Another index of the entity that holds the name goes, so the primary one can take it.
      const int32_t named = records->FindName(tString(name).Upper());
      if (named > 0 && named != record) {
        records->DeleteAt(named);
        for (int32_t other = records->First(); other > 0; other = records->Skip(other, 1)) {
          tRef<tDescriptor> row(records->GetItem(other));
          if (field_long(row.Get(), "IDENTIFIER") == primaryId) {
            record = other;
            break;
          }
        }
      }
      rename = true;
      return record;
    }
  }
  const int32_t found =
      vfp ? records->FindNameAndTag(tableName, name) : records->FindName(tString(name).Upper());
  if (found > 0) return found;
  if (!mayAppend) return -2;
  const int32_t appended = records->Append();
  if (appended <= 0) return -1;
  rename = true;
  return appended;
}

void write_index(tDataModel* model, tIndexDescr* record, tOdbcIndex* index, bool primary, bool determined,
                 bool vfp, bool fresh, bool rename, const tStr& tableName, tEntityFieldsDescr* fields) {
  const tString name(index->Name.Trim());
  if (fresh) fill_record_defaults(record, model, nullptr);

  tIndexParser parser(record, model);
  parser.LoadFields();
  parser.SetXBase(false);
  parser.ResetSeparator();
  if (parser.Parse(index->KeyText)) {
    if (vfp) {
      parser.SetXBase(true);
      parser.ResetSeparator();
    }
    parser.StoreElements();
  } else {
    put_field_text(record, "INDEX_KEY", index->KeyText);
    put_field_text(record, "EXP_BUILD", "F");
  }

  if (rename) {
    put_field_text(record, "NAME", vfp ? tStr(tableName) : tStr(name));
    if (vfp) put_field_text(record, "TAG", name);
    put_field_text(record, "TITLE", name);
  }

  // The entity's primary index changes through the index record, which also switches the
  // entity's automatic primary index off.
  const bool isPrimary = field_is_true(record, "P_INDEX");
  if (isPrimary && !primary && determined) {
    put_field_text(record, "P_INDEX", "F");
    record->ReleaseEntityPrimary();
  } else if (primary && !isPrimary) {
    record->Flush();
    record->MakeEntityPrimary();
    put_field_text(record, "P_INDEX", "T");
  }

  put_field_text(record, "PH_NAME", name);
  // A full-text or spatial index keeps its kind (the MYSQL family's letters F and S): as a plain
  // index the server would key on every whole text and refuse the long ones.
  const char* kind = index->Unique ? (vfp ? "C" : "U") : "R";
  if (!vfp && option_value(index->Options, "FULL_TEXT") == "1") kind = "F";
  if (!vfp && option_value(index->Options, "SPATIAL") == "1") kind = "S";
  put_field_text(record, "TYPE", kind);
  put_field_text(record, "CONDITION", index->Condition);
  put_field_text(record, "CLUSTER", index->Clustered ? "T" : "F");
  put_field_text(record, "IMPORTED", vfp ? "F" : "T");
  set_storage_reference(model, record, index->Storage, "G");
  set_storage_reference(model, record, index->TableSpace, "P");
  apply_catalog_attributes(model, record, index->Options);

  // Option columns that name fields hold identifiers in the model.
  for (const char* column : {"INCLUDED", "ID_PAR_FLD"}) {
    const tString names(field_text(record, column));
    if (names.IsEmpty()) continue;
    // Stored without the blanks of the five-character form: INCLUDED is matched item by item.
    std::string ids = tString(fields->NamesToIdList(names)).Str();
    ids.erase(std::remove(ids.begin(), ids.end(), ' '), ids.end());
    put_field_text(record, column, ids.c_str());
  }
  record->Flush();
}

// Deletes the entity's index records that the catalog lacks.
void drop_missing_indexes(tDataModel* model, tEntityDescr* entity, tEntityIndexesDescr* records,
                          tOdbcIndexList* indexes, bool attach, bool vfp) {
  int32_t record = records->First();
  while (record > 0) {
    const int32_t next = records->Skip(record, 1);
    tRef<tDescriptor> item(records->GetItem(record));
    auto* index = dynamic_cast<tIndexDescr*>(item.Get());
    const tString name(index != nullptr ? tTmpStr(vfp ? index->GetTag() : index->GetName()) : tTmpStr(""));
    if (index != nullptr && indexes->FindIndex(name, false) <= 0) {
      bool drop = true;
      if (!attach && index->IsPrimary()) {
        drop = false;
      } else if (!attach && index->GetRelationId() != 0) {
        drop = false;
        if (tDataModelAgent* agent = model->GetAgent())
          agent->ReportFinding(kForeignIndexKept, name, entity->GetName());
      }
      if (drop) {
        item = tRef<tDescriptor>(nullptr);
        records->DeleteAt(record);
      }
    }
    record = next > 0 && next != record ? next : -1;
  }
}

void drop_missing_alternates(tDataModel* model, int32_t entityId, tOdbcIndexList* indexes) {
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(entityId));
  if (!keys) return;
  int32_t record = keys->First();
  while (record > 0) {
    const int32_t next = keys->Skip(record, 1);
    tString name;
    {
      tRef<tDescriptor> key(keys->GetItem(record));
      name = tString(field_text(key.Get(), "NAME"));
    }
    if (indexes->FindIndex(name, true) <= 0) keys->DeleteAt(record);
    record = next > 0 && next != record ? next : -1;
  }
}

}  // namespace

void import_unique_constraint(tDataModel* model, int32_t entityId, tOdbcIndex* index, int32_t* exhausted) {
  if (model == nullptr || index == nullptr) return;
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(entityId));
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  if (!keys || !fields) return;
  const tString name(index->Name.Trim());
  int32_t record = keys->FindName(name);
  const bool fresh = record <= 0;
  if (fresh && !identifiers_left(model, ID_AK, 1)) {
    report_left_out(model, kAlternateLeftOut, name, entityId, ID_AK, exhausted);
    return;
  }
  if (fresh) record = keys->Append();
  if (record <= 0) return;
  tRef<tDescriptor> key(keys->GetItem(record));
  if (fresh) {
    fill_record_defaults(key.Get(), model, nullptr);
    put_field_text(key.Get(), "NAME", name);
    put_field_text(key.Get(), "TITLE", name);
  }
  std::string columns;
  for (const std::string& column : key_columns(index)) {
    const int32_t field = fields->FindName(upper_trimmed(tStr(column.c_str())));
    if (field <= 0) continue;
    tRef<tDescriptor> fieldRecord(fields->GetItem(field));
    columns += std::string(field_text(fieldRecord.Get(), "IDENTIFIER").Str()) + "|";
  }
  put_field_text(key.Get(), "PH_NAME", name);
  put_field_text(key.Get(), "COL_LIST", columns.c_str());
  put_field_text(key.Get(), "CLUSTER", index->Clustered ? "T" : "F");
  set_storage_reference(model, key.Get(), index->Storage, "G");
  set_storage_reference(model, key.Get(), index->TableSpace, "P");
  apply_catalog_attributes(model, key.Get(), index->Options);
  key->Flush();
}

int32_t import_indexes(tDataModel* model, int32_t entityId, tOdbcIndexList* indexes, int32_t percent,
                       const tStr& tableName, bool attach, int32_t* exhausted) {
  if (model == nullptr || indexes == nullptr) return 0;
  tRef<tEntityDescr> entity(new_entity_by_id(model, entityId));
  if (!entity) return 0;
  tRef<tEntityIndexesDescr> records(model->NewEntityIndexesDescr(entityId));
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  if (!records || !fields) return 0;
  const bool vfp = !attach && model->GetGlobalsDescr()->IsVfp();

  bool determined = false;
  const int32_t candidate = primary_candidate(indexes, key_names(model, fields.Get()), determined);
  bool notified = false;
  const bool alike = !attach && indexes->uniqueKeysAlike;
  const std::map<std::string, std::vector<std::string>> foreignKeys =
      alike ? foreign_key_columns(model, entityId) : std::map<std::string, std::vector<std::string>>();
  for (int32_t n = 1; n <= indexes->Count(); ++n) {
    auto* index = static_cast<tOdbcIndex*>(indexes->Item(n));
    if (tDataModelAgent* agent = model->GetAgent()) {
      tString text;
      format_res_string(text, kReverseIndex, index->Name, tableName);
      agent->StepProgress(text, percent);
    }
    // An index the model already holds under the name stays what it is.
    const bool held = records->FindName(tString(index->Name.Trim()).Upper()) > 0;
    if (alike && !held && is_foreign_key_index(index, foreignKeys)) continue;
    if (alike && !held && !is_unique_constraint(index) && is_alternate_key(index, fields.Get()) &&
        n != candidate) {
      // Marked as the constraint it is, so that the model's alternate keys the catalog still has
      // are kept below.
      index->Flags |= tOdbcIndex::kUniqueConstraint;
    }
    if (is_unique_constraint(index)) {
      if (!entity->IsAttached()) import_unique_constraint(model, entityId, index, exhausted);
      continue;
    }
    const bool primary = is_primary_item(index) || n == candidate;
    bool rename = false;
    const int32_t countBefore = records->Count();
    const int32_t record =
        find_index_record(records.Get(), index, primary, field_long(entity.Get(), "I_INDEX"), vfp, tableName,
                          identifiers_left(model, ID_IDX, 1), rename);
    if (record == -2) report_left_out(model, kIndexLeftOut, index->Name, entityId, ID_IDX, exhausted);
    if (record <= 0) continue;
    const bool fresh = records->Count() > countBefore;
    tRef<tDescriptor> item(records->GetItem(record));
    auto* indexRecord = dynamic_cast<tIndexDescr*>(item.Get());
    if (indexRecord == nullptr) continue;
    if (!notified) {
      notified = true;
      if (tDataModelAgent* agent = model->GetAgent()) agent->OnEntityChanged(entityId);
    }
    write_index(model, indexRecord, index, primary, determined, vfp, fresh, rename, tableName, fields.Get());
  }
  drop_missing_indexes(model, entity.Get(), records.Get(), indexes, attach, vfp);
  drop_missing_alternates(model, entityId, indexes);
  return 1;
}
