#include "compare/compare_attribute_title.h"

#include <string>

#include "compare/compare_object.h"
#include "foundation/class_x.h"
#include "model/meta_record_descr.h"

namespace {

struct tKindTable {
  tCompareKind kind;
  const char* table;
};
constexpr tKindTable kKindTables[] = {
    {tCompareKind::Entity, "DDENT"},
    {tCompareKind::Field, "DDFLD"},
    {tCompareKind::Index, "DDIDX"},
    {tCompareKind::AlternateKey, "DDAK "},
    {tCompareKind::Constraint, "DDCNT"},
    {tCompareKind::Relationship, "DDREL"},
    {tCompareKind::Rule, "DDCHK"},
    {tCompareKind::Default, "DDCHK"},
    {tCompareKind::Domain, "DDDOM"},
    {tCompareKind::View, "DDVEW"},
    {tCompareKind::Procedure, "DDPRC"},
    {tCompareKind::Trigger, "DDTRG"},
    {tCompareKind::Connection, "DDCON"},
    {tCompareKind::VfpDbc, "DDDBC"},
    {tCompareKind::UserType, "DDOTP"},
    {tCompareKind::Element, "DDOTL"},
    {tCompareKind::ModelAttributes, "DDGLB"},
};

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

tTmpStr compare_kind_table(const tStr& kindCaption) {
  const std::string caption = trimmed(kindCaption.Str());
  for (const tKindTable& entry : kKindTables)
    if (caption == tString(compare_kind_caption(entry.kind)).Str()) return tTmpStr(entry.table);
  return tTmpStr("");
}

tTmpStr compare_attribute_title(const tStr& kindCaption, const tStr& propertyName) {
  if (trimmed(propertyName.Str()).empty()) return tTmpStr("");
  const tString table = compare_kind_table(kindCaption);
  if (table.IsEmpty()) return tTmpStr(propertyName.Str());
  tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
  const int32_t record = rows->FindName(propertyName);
  if (record <= 0) return tTmpStr(propertyName.Str());
  tRef<tMetaRecordDescr> row(new tMetaRecordDescr(record));
  const std::string title = trimmed(tString(row->Column("TITLE")).Str());
  return tTmpStr(title.empty() ? propertyName.Str() : title.c_str());
}
