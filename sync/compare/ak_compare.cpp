// tDataModel::CompareAlternateKeys: the entity's alternate keys against the unique-constraint
// entries of the table's index list, each matched by NAME, else by physical name (without regard
// to case). The list is the one the index comparison ran on and took its matches out of. A key
// without entry is NotInDb; a unique-constraint entry no key took is NotInModel; a matched pair
// gets one DiffersInDb child of the table node of kind "AK" carrying, in this order, the
// properties that differ:
//
//   NAME      under the model's case rule (database name = the entry's name)
//   COL_LIST  the key's column names against the entry's key text: as whole texts when the
//             order counts, else as sets of names (each key column must be one of the entry's,
//             and the entry must have as many as the key lists)
//   CLUSTER   the clustered flag
//   I_TSPACE, I_STORAGE   where the system has them and the model names one
//   ...       the further attributes the system's templates know
//
// Every entry a key matched is taken out of the list; entries without the unique-constraint mark
// (the primary key's, plain indexes the index comparison reported) are never looked at.

#include <string>
#include <vector>

#include "dictionary/objects/alternate_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "resources/res_ids.h"
#include "sync/compare/key_compare.h"
#include "sync/compare/member_names.h"
#include "sync/sync_tree.h"

namespace {

tTmpStr trimmed(const tStr& text) {
  return tTmpStr(tString(tString(text).Trim()));
}

// The elements of a column text after a "," is appended: every piece before a ",", trimmed; so
// "A , B" gives two and "" gives one empty element.
std::vector<std::string> column_elements(const std::string& text) {
  std::vector<std::string> elements;
  const std::string terminated = text + ",";
  size_t start = 0;
  for (size_t comma = terminated.find(','); comma != std::string::npos; comma = terminated.find(',', start)) {
    elements.emplace_back(tString(tString(terminated.substr(start, comma - start).c_str()).Trim()).Str());
    start = comma + 1;
  }
  return elements;
}

// Whether the key's columns (model text, `count` of them as COL_LIST lists them) and the entry's
// differ with the order not counting. A listed field that no longer exists leaves its element
// out of the model text while it still counts, so such a key always differs.
bool columns_differ_unordered(tDataModel* model, const tStr& modelText, const tStr& databaseText,
                              int32_t count) {
  const bool exact = model->IsCaseSensitive();
  const auto form = [exact](const std::string& element) {
    return exact ? element : std::string(tString(tString(element.c_str()).Upper()).Str());
  };
  const std::vector<std::string> modelColumns = column_elements(tString(modelText).Str());
  const std::vector<std::string> databaseColumns = column_elements(tString(databaseText).Str());
  if (static_cast<int32_t>(databaseColumns.size()) != count) return true;
  for (int32_t at = 0; at < count; ++at) {
    const std::string wanted = at < static_cast<int32_t>(modelColumns.size()) ? form(modelColumns[at]) : "";
    bool found = false;
    for (const std::string& column : databaseColumns)
      if (form(column) == wanted) {
        found = true;
        break;
      }
    if (!found) return true;
  }
  return false;
}

// The key's column names as tAlternateDescr::GetColumnNames writes them, each member field named
// by the column of the entry it pairs with (a field renamed in the model is still the member).
tTmpStr key_column_names(tDataModel* model, tAlternateDescr* key, const tStr& databaseText) {
  const std::vector<std::string> databaseColumns = split_member_list(tString(databaseText).Str());
  const tStrStr columns(key->GetColList());
  tString names;
  for (int n = 1; n <= columns.Count(); ++n) {
    tRef<tDescriptor> field(model->GetFieldById(columns.Field(n).ToLong()));
    if (!field) continue;
    if (!names.IsEmpty()) names += " , ";
    names += member_column_name(model, field.Get(), databaseColumns);
  }
  return tTmpStr(names);
}

// One matched pair: the key and the list's entry.
void compare_key(tDataModel* model, tAlternateDescr* key, const tOdbcIndex& entry, bool hasStorage,
                 bool hasTableSpaces, bool columnOrderCounts, tSyncEntity* tableNode, const tStr& kind) {
  const int32_t id = key->GetIdentifier();
  const tString name(trimmed(key->GetName()));
  auto differs = [&](const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                     const tStr& databaseName) {
    tableNode->AddChild(kind, name, DiffersInDb, id, property, modelValue, databaseValue, databaseName);
  };
  if (model->NamesDiffer(name, entry.Name)) differs("NAME", name, entry.Name, entry.Name);

  const tString modelColumns = key_column_names(model, key, entry.KeyText);
  const int32_t count = tStrStr(key->GetColList()).Count();
  const bool columnsDiffer = columnOrderCounts
                                 ? model->NamesDiffer(modelColumns, entry.KeyText)
                                 : columns_differ_unordered(model, modelColumns, entry.KeyText, count);
  if (columnsDiffer) differs("COL_LIST", modelColumns, entry.KeyText, "");

  const bool clustered = key->IsCluster();
  if (clustered != entry.Clustered)
    differs("CLUSTER", tDataModel::BoolText(clustered), tDataModel::BoolText(entry.Clustered), "");
  compare_index_spaces(model, key->GetComponent(0), entry, hasStorage, hasTableSpaces, tableNode, kind, name,
                       id);
  model->CompareAttributes(key->GetComponent(0), id, name, tResStr(IDS_DDL_AK), kind, entry.Options,
                           tableNode);
  if (tSyncObject* node = tableNode->Find(kind, name, DiffersInDb, id)) {
    node->owner = tableNode->owner;
    // A key the database keeps as a unique index is dropped as one when it is made anew.
    if ((entry.Flags & tOdbcIndex::kKeyAsUniqueIndex) != 0) node->dropData = "INDEX";
  }
}

}  // namespace

void tDataModel::CompareAlternateKeys(int32_t entityId, bool hasStorage, bool hasTableSpaces,
                                      tSyncEntity* tableNode, tOdbcIndexList* indexes,
                                      bool columnOrderCounts) {
  if (tableNode == nullptr) return;
  tRef<tOdbcIndexList> noIndexes;
  if (indexes == nullptr) {
    noIndexes.Reset(new tOdbcIndexList);
    indexes = noIndexes.Get();
  }
  const tResStr kind(IDS_SYNC_KIND_AK);
  tRef<tAlternatesDescr> keys(NewEntityAlternatesDescr(entityId));
  if (keys) {
    for (int32_t record = keys->First(); record > 0; record = keys->Skip(record, 1)) {
      tRef<tAlternateDescr> key(static_cast<tAlternateDescr*>(keys->GetItem(record)));
      if (!key) continue;
      const int32_t id = key->GetIdentifier();
      CurrentObject = id;
      const tString name(trimmed(key->GetName()));
      int32_t position = indexes->FindIndex(name, true);
      if (position == 0) position = indexes->FindIndex(trimmed(key->GetPhysicalName()), true);
      if (position == 0) {
        tableNode->AddChild(kind, name, NotInDb, id, "", "", "", "");
        continue;
      }
      compare_key(this, key.Get(), *static_cast<tOdbcIndex*>(indexes->Item(position)), hasStorage,
                  hasTableSpaces, columnOrderCounts, tableNode, kind);
      indexes->RemoveAt(position);
    }
  }
  CurrentObject = 0;
  for (int32_t position = 1; position <= indexes->Count(); ++position) {
    auto* entry = static_cast<tOdbcIndex*>(indexes->Item(position));
    if ((entry->Flags & tOdbcIndex::kUniqueConstraint) == 0) continue;
    if (tSyncObject* node = tableNode->AddChild(kind, entry->Name, NotInModel, 0, "", "", "", ""))
      node->owner = tableNode->owner;
  }
}
