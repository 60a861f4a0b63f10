#include "sync/compare/member_names.h"

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/descriptor.h"
#include "model/data_model.h"

namespace {

tTmpStr trimmed(const tStr& text) {
  return tTmpStr(tString(tString(text).Trim()));
}

}  // namespace

tTmpStr member_column_name(tDataModel* model, tDescriptor* field, const std::vector<std::string>& columns) {
  if (model == nullptr || field == nullptr) return tTmpStr();
  const tString name = trimmed(field_text(field, "NAME"));
  for (const std::string& column : columns)
    if (!model->NamesDiffer(name, column.c_str())) return tTmpStr(name);
  const tString physical = trimmed(field_text(field, "PH_NAME"));
  if (!physical.IsEmpty())
    for (const std::string& column : columns)
      if (!model->NamesDiffer(physical, column.c_str())) return tTmpStr(column.c_str());
  return tTmpStr(name);
}

tTmpStr member_column_name(tDataModel* model, int32_t entityId, const tStr& fieldName,
                           const std::vector<std::string>& columns) {
  if (model == nullptr) return tTmpStr(fieldName);
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  const int32_t record = fields ? fields->FindName(trimmed(fieldName)) : 0;
  tRef<tDescriptor> field(record > 0 ? fields->GetItem(record) : nullptr);
  if (!field) return tTmpStr(fieldName);
  return member_column_name(model, field.Get(), columns);
}

std::vector<std::string> split_member_list(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  if (std::string(tString(trimmed(text.c_str())).Str()).empty()) return pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    pieces.emplace_back(
        tString(
            trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str()))
            .Str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pieces;
}

void keep_database_name(tDataModel* model, tDescriptor* record, const tStr& modelName,
                        const tStr& databaseName) {
  if (model == nullptr || record == nullptr) return;
  const tString physical = trimmed(field_text(record, "PH_NAME"));
  if (physical.IsEmpty() || model->NamesDiffer(modelName, databaseName)) return;
  if (!model->NamesDiffer(physical, databaseName)) return;
  put_field_text(record, "PH_NAME", tString(databaseName).Str());
  record->Flush();
}
