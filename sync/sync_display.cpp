#include "sync/sync_display.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/class_x.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

// The kinds by their catalog captions, as the tree's nodes carry them.
struct tKindTable {
  uint32_t kind;
  const char* table;
};
constexpr tKindTable kKindTables[] = {
    {IDS_SYNC_KIND_ENTITY, "DDENT"},       {IDS_SYNC_KIND_FIELD, "DDFLD"},
    {IDS_SYNC_KIND_INDEX, "DDIDX"},        {IDS_SYNC_KIND_AK, "DDAK "},
    {IDS_SYNC_KIND_CHECK, "DDCNT"},        {IDS_SYNC_KIND_FK, "DDREL"},
    {IDS_SYNC_KIND_RULE, "DDCHK"},         {IDS_SYNC_KIND_DEFAULT, "DDCHK"},
    {IDS_SYNC_KIND_DOMAIN, "DDDOM"},       {IDS_SYNC_KIND_VIEW, "DDVEW"},
    {IDS_SYNC_KIND_TRIGGER, "DDTRG"},      {IDS_SYNC_KIND_PROCEDURE, "DDPRC"},
    {IDS_SYNC_KIND_USER_TYPE, "DDOTP"},    {IDS_SYNC_KIND_UDT_ATTRIBUTE, "DDOTL"},
    {IDS_SYNC_KIND_UDT_FUNCTION, "DDOTL"}, {IDS_SYNC_KIND_UDT_PROCEDURE, "DDOTL"},
};

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The meta dictionary row of the property in the table; null when there is none.
tMetaRecordDescr* meta_row(const tStr& table, const tStr& property) {
  tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
  const int32_t record = rows->FindName(property);
  return record > 0 ? new tMetaRecordDescr(record) : nullptr;
}

}  // namespace

tTmpStr sync_kind_table(const tStr& kind) {
  const std::string caption = trimmed(kind.Str());
  for (const tKindTable& entry : kKindTables)
    if (caption == tString(tResStr(tResID(entry.kind))).Str()) return tTmpStr(entry.table);
  return tTmpStr("");
}

tTmpStr sync_attribute_title(const tStr& kind, const tStr& property) {
  if (trimmed(property.Str()).empty()) return tTmpStr("");
  const tString pk = tResStr(tResID(IDS_SYNC_KIND_PK));
  const tString index = tResStr(tResID(IDS_SYNC_KIND_INDEX));
  const tString table = sync_kind_table(trimmed(kind.Str()) == pk.Str() ? tStr(index) : kind);
  if (table.IsEmpty()) return tTmpStr(property.Str());
  tRef<tMetaRecordDescr> row(meta_row(table, property));
  if (!row) return tTmpStr(property.Str());
  const std::string title = trimmed(tString(row->Column("TITLE")).Str());
  return tTmpStr(title.empty() ? property.Str() : title.c_str());
}

tTmpStr sync_value_in_list(const tStr& list, const tStr& value) {
  const std::string text = list.Str();
  if (text.empty()) return tTmpStr(value.Str());
  const char delimiter = text.back();
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end = text.find(delimiter); end != std::string::npos; end = text.find(delimiter, start)) {
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (size_t index = 0; index + 1 < fields.size(); index += 2)
    if (fields[index] == value.Str()) return tTmpStr(fields[index + 1].c_str());
  return tTmpStr(value.Str());
}

tTmpStr sync_display_value(tDataModel* model, const tStr& kind, const tStr& property, const tStr& value) {
  if (trimmed(property.Str()).empty()) return tTmpStr(value.Str());
  const tString table = sync_kind_table(kind);
  if (table.IsEmpty()) return tTmpStr(value.Str());
  tString list;
  if (model != nullptr) {
    const tString dbms = model->GetSetting("DBMS");
    const tString object(trimmed(table.Str()).c_str());
    list = model->GetDdlTemplate(dbms, object, tResStr(tResID(IDS_META_VALUES)), property, tStr(""));
  }
  if (trimmed(list.Str()).empty()) {
    tRef<tMetaRecordDescr> row(meta_row(table, property));
    list = row ? tString(row->Column("VALUES")) : tString();
  }
  const std::string trimmedList = trimmed(list.Str());
  if (trimmedList.empty()) return tTmpStr(value.Str());
  return sync_value_in_list(tStr(trimmedList.c_str()), value);
}
