// The catalog items' texts and the finders of their lists.

#include "odbc/odbc_items.h"

#include "foundation/name_template.h"
#include "model/path.h"

namespace {

tTmpStr join_list(const tStringList& list, const char* glue) {
  tString text;
  auto& items = const_cast<tStringList&>(list);
  for (int32_t position = 1; position <= items.Count(); ++position) {
    if (position > 1) text += glue;
    text += *items.At(position);
  }
  return tTmpStr(text);
}

}  // namespace

tTmpStr tOdbcPK::GetColumnsText() const {
  return join_list(Columns, ",");
}

tTmpStr tOdbcRelation::GetChildColumnsText() const {
  return join_list(ChildColumns, ",");
}

int32_t tOdbcItemList::FindByName(const tStr& name) {
  const tString wanted = upper_trimmed(name);
  for (int32_t position = 1; position <= Count(); ++position)
    if (tString(upper_trimmed(Item(position)->Name)) == wanted) return position;
  return 0;
}

int32_t tOdbcTableList::FindTable(const tStr& name, bool namesCarryOwner) {
  if (namesCarryOwner) return FindByName(name);
  const tString wanted = upper_trimmed(name);
  for (int32_t position = 1; position <= Count(); ++position)
    if (tString(upper_trimmed(strip_owner_prefix(Item(position)->Name))) == wanted) return position;
  return 0;
}

int32_t tOdbcIndexList::FindIndex(const tStr& name, bool uniqueConstraint) {
  const tString wanted = upper_trimmed(name);
  for (int32_t position = 1; position <= Count(); ++position) {
    auto* index = static_cast<tOdbcIndex*>(Item(position));
    const bool isConstraint = (index->Flags & tOdbcIndex::kUniqueConstraint) != 0;
    if (isConstraint == uniqueConstraint && tString(upper_trimmed(index->Name)) == wanted) return position;
  }
  return 0;
}

long tOdbcTypeList::GetSqlType(const tStr& typeName) {
  const tString wanted = upper_trimmed(typeName);
  for (int32_t position = 1; position <= Count(); ++position)
    if (Type(position)->Name == wanted) return Type(position)->SqlType;
  return 0;
}

std::string option_value(const tStr& options, const char* name) {
  const char separator = 22;
  const std::string text(options.Str());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t nameEnd = text.find(separator, at);
    if (nameEnd == std::string::npos) break;
    std::size_t valueEnd = text.find(separator, nameEnd + 1);
    if (valueEnd == std::string::npos) valueEnd = text.size();
    if (text.compare(at, nameEnd - at, name) == 0) return text.substr(nameEnd + 1, valueEnd - nameEnd - 1);
    at = valueEnd + 1;
  }
  return {};
}

void append_option_pair(tString& options, const tStr& name, const tStr& value) {
  const char separator[2] = {22, '\0'};
  // A separator inside a value read from a database would shift every later pair.
  options += tString(name).ReplaceAll(separator, "");
  options += separator;
  options += tString(value).ReplaceAll(separator, "");
  options += separator;
}
