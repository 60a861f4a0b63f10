// The table spaces and storage client: names unique within their TYPE, and the delete of an
// entry that tables, indexes or alternate keys use.

#include "browsers/tsps_browser_client.h"

#include "browsers/named_object_rules.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/table_space_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kStorageExists = 34403;     // "Storage named '%s' already exists in the Model"
constexpr uint32_t kTableSpaceExists = 34404;  // "Table Space named '%s' already exists in the Model"

}  // namespace

tTspsBrowserClient::tTspsBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tDalvoBrowserClient* tTspsBrowserClient::Clone() {
  return new tTspsBrowserClient(GetDescriptor(), GetAgent());
}

bool tTspsBrowserClient::IsTableSpace(int32_t record) {
  tDescriptor* row = IsValidRecord(record) ? GetRecord(record) : nullptr;
  return row != nullptr && tString(object_upper_text(row, "TYPE")) == tStr("P");
}

bool tTspsBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  tDataModel* model = GetModel();
  if (column != nullptr && column->name == tStr("NAME") && model != nullptr) {
    // The entry's TYPE names the set the name must be unique in.
    if (!IsValidRecord(record) || GetRecord(record) == nullptr) return false;
    const bool tableSpace = IsTableSpace(record);
    if (!accept_unique_name(tableSpace ? model->GetTableSpacesDescr() : model->GetStoragesDescr(), record,
                            text, tableSpace ? kTableSpaceExists : kStorageExists))
      return false;
  }
  return tDataDictBrowserClient::SetCellValue(record, field, text);
}

bool tTspsBrowserClient::RemoveRecord(int32_t record) {
  return remove_used_object(*this, record, [this, record] {
    tObjectUse use;
    if (GetModel() == nullptr) return use;
    tRef<tTspDescr> entry(new tTspDescr(GetModel(), record));
    use.used = entry->IsUsed();
    use.usedQuestion = entry->IsTableSpace() ? IDS_TREE_TABLE_SPACE_USED : IDS_TREE_STORAGE_USED;
    use.name = entry->GetName();
    return use;
  });
}

void tTspsBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tString name;
  bool tableSpace = false;
  if (IsValidRecord(record) && GetModel() != nullptr) {
    tRef<tTspDescr> entry(new tTspDescr(GetModel(), record));
    name = entry->GetName();
    tableSpace = entry->IsTableSpace();
  }
  format_res_string(text, tableSpace ? IDS_TREE_DELETE_TABLE_SPACE : IDS_TREE_DELETE_STORAGE, name);
}
