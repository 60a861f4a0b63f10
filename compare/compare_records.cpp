// The compared properties of a pair of dictionary records, reference fields compared by the names
// they point to, the pairing of one simple dictionary table of both models, and the type match
// across database systems.

#include "compare/compare_records.h"

#include <charconv>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compare/model_compare.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/ref_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/name_template.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/meta_record_descr.h"

namespace {

// The first character of a trimmed text, a blank for an empty one: how the meta dictionary's
// letters are read (a column the row does not have reads empty).
char first_letter(const tStr& text, char blank = ' ') {
  const tString trimmed(tString(text).Trim());
  return trimmed.IsEmpty() ? blank : trimmed.Str()[0];
}

// The DDM column that says whether an attribute exists for the model's database system ("" when
// the system is unknown: then every attribute counts as existing).
std::string support_column(tDataModel* model) {
  if (model == nullptr) return std::string();
  tGlobalsDescr* globals = model->GetGlobalsDescr();
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  if (globals == nullptr || dbmses == nullptr) return std::string();
  return std::string(tString(tString(dbmses->GetMetaField(globals->GetDbms())).Trim()).Str());
}

tTmpStr trimmed_field(tDescriptor* record, int32_t handle) {
  tString value;
  if (handle <= 0 || !record->GetField(value, handle)) return tTmpStr();
  return tTmpStr(tString(value.Trim()));
}

tTmpStr trimmed_field(tDescriptor* record, const tStr& name) {
  return trimmed_field(record, record->FindText(name));
}

// A number field of the record; 0 when the record has no such field.
int32_t long_field(tDescriptor* record, const tStr& name) {
  const int32_t handle = record->FindText(name);
  int32_t value = 0;
  if (handle <= 0 || !record->GetFieldLong(value, handle)) return 0;
  return value;
}

// The name of the target record that a reference points to: "" for 0 and for an identifier the
// targets do not hold. Targets are named by NAME; the connections, which have none, by CON_NAME.
tTmpStr target_name(tTableDescr* targets, int32_t identifier) {
  if (identifier == 0 || targets == nullptr) return tTmpStr();
  auto* set = dynamic_cast<tDalvoTableDescr*>(targets);
  const int32_t record = set != nullptr ? set->FindId(identifier) : -1;
  if (record <= 0) return tTmpStr();
  tRef<tDescriptor> target(targets->GetItem(record));
  if (!target) return tTmpStr();
  // The record must be the one sought: a seek that lands near the identifier is no partner.
  if (long_field(target.Get(), "IDENTIFIER") != identifier) return tTmpStr();
  const char* nameField = target->FindText("NAME") > 0 ? "NAME" : "CON_NAME";
  return trimmed_field(target.Get(), nameField);
}

// The kind of a record as the marks know it: its class and the table file of its own attributes
// (one class serves the same table of both models, whose layouts need not be the same).
std::string record_kind(tDescriptor* record) {
  const tDescriptor& object = *record;
  std::string kind = typeid(object).name();
  tDescriptor* own = record;
  if (auto* composite = dynamic_cast<tRefDescr*>(record)) own = composite->GetComponent(0);
  auto* row = dynamic_cast<tRecordDescr*>(own);
  if (row != nullptr && row->Table() != nullptr) {
    kind += '|';
    kind += tString(row->Table()->DbfName()).Str();
  }
  return kind;
}

// Whether the meta dictionary has an attribute compared, and how (its TYPE letter into type): a
// shipped or user attribute that exists for both systems and is not marked out of the comparison.
bool compared_attribute(tDescriptor* record, int32_t handle, const tString& label,
                        const std::string& currentSupport, const std::string& comparedSupport, char& type) {
  tRef<tDescriptor> item(record->GetItem(handle));
  auto* meta = dynamic_cast<tMetaRecordDescr*>(item.Get());
  if (meta == nullptr) return false;  // no row: neither shipped nor the user's
  if (!currentSupport.empty() && first_letter(meta->Column(currentSupport.c_str())) == 'F') return false;
  if (!comparedSupport.empty() && first_letter(meta->Column(comparedSupport.c_str())) == 'F') return false;
  const char category = first_letter(meta->Column("CATEGORY"));
  if (category != 'M' && category != 'U') return false;
  if (first_letter(meta->Column("COMPARE")) == 'F') return false;
  type = first_letter(meta->Column("TYPE"));
  // A reference (I_...) holds an identifier of the record's own model: two models number their
  // objects apart, so the number says nothing, and a property of that name would hand the
  // merge a foreign identifier. References are compared by the names they point to
  // (CompareReference, the type and container names of the kinds that have them).
  return !(type == 'N' && label.Find("I_") == 0);
}

}  // namespace

void tComparedRows::Read(tTableDescr* compared, const tStr& nameField,
                         const std::function<bool(tDescriptor* object)>& takesPart) {
  if (compared == nullptr) return;
  for (int32_t record = compared->First(); record > 0; record = compared->Skip(record, 1)) {
    tRef<tDescriptor> row(compared->GetItem(record));
    if (!row || (takesPart && !takesPart(row.Get()))) continue;
    rows_.push_back({record, long_field(row.Get(), "IDENTIFIER"), trimmed_field(row.Get(), nameField)});
    const tRow& added = rows_.back();
    byId_.emplace(added.id, rows_.size() - 1);
    byName_.emplace(std::string(tString(added.name.Upper()).Str()), rows_.size() - 1);
  }
}

const tComparedRows::tRow* tComparedRows::Partner(bool byIdentifier, int32_t id, const tStr& name) const {
  if (byIdentifier) {
    const auto found = byId_.find(id);
    if (found != byId_.end()) return &rows_[found->second];
  }
  const auto found = byName_.find(std::string(tString(tString(tString(name).Trim()).Upper()).Str()));
  return found != byName_.end() ? &rows_[found->second] : nullptr;
}

double compare_leading_number(const tStr& text) {
  const char* at = text.Str();
  while (*at == ' ' || *at == '\t') ++at;
  const char* start = at;
  if (*at == '-' || *at == '+') ++at;
  const char* digits = at;
  while (*at >= '0' && *at <= '9') ++at;
  if (*at == '.') {
    ++at;
    while (*at >= '0' && *at <= '9') ++at;
  }
  // No digit at all ("", "-", ".", "abc"): no number.
  if (at == digits || (at == digits + 1 && *digits == '.')) return 0;
  // from_chars takes no leading "+".
  if (*start == '+') ++start;
  double value = 0;
  std::from_chars(start, at, value);
  return value;
}

bool compare_values_differ(char metaType, const tStr& current, const tStr& compared) {
  const tString currentText(tString(current).Trim());
  const tString comparedText(tString(compared).Trim());
  switch (metaType) {
    case 'M':
      return !(tString(tDataModel::NormalizeSqlText(currentText)) ==
               tString(tDataModel::NormalizeSqlText(comparedText)));
    case 'N':
    case 'F':
      return compare_leading_number(currentText) != compare_leading_number(comparedText);
    case 'L':
      // A logical never set is false: a blank and "F" are the same value.
      return first_letter(currentText, 'F') != first_letter(comparedText, 'F');
    default:
      return !(currentText == comparedText);
  }
}

void compare_match_types(tDataModel* model, const tStr& currentDbms, tString& currentType,
                         const tStr& currentGenType, const tStr& comparedDbms, tString& comparedType,
                         const tStr& comparedGenType) {
  tDbmsesDescr* dbmses = model != nullptr ? model->GetDbmsesDescr() : nullptr;
  if (dbmses == nullptr) return;
  // The name of the base type that the generic type of one system maps to in the other.
  const auto mapped = [dbmses](const tStr& source, const tStr& genType, const tStr& target) {
    int32_t length = -1;
    int32_t decimals = -1;
    const int32_t id = dbmses->MapType(source, genType, target, length, decimals);
    last_error().Take();
    return id > 0 ? tString(tString(tBaseDomainsDescr::GetTypeName(id)).Trim()) : tString();
  };
  const tString intoCurrent = mapped(comparedDbms, comparedGenType, currentDbms);
  if (!intoCurrent.IsEmpty() && intoCurrent.Upper() == upper_trimmed(currentType)) {
    comparedType = intoCurrent;
    return;
  }
  const tString intoCompared = mapped(currentDbms, currentGenType, comparedDbms);
  if (!intoCompared.IsEmpty() && intoCompared.Upper() == upper_trimmed(comparedType))
    currentType = intoCompared;
}

bool tModelCompare::CompareRecords(tRef<tModelCompareObject>& holder, tDescriptor* current,
                                   tDescriptor* compared) {
  if (current == nullptr || compared == nullptr) return false;
  if (!marks_) marks_ = std::make_unique<tCompareMarks>();
  std::string key = record_kind(current);
  key += '\n';
  key += record_kind(compared);
  const tCompareMarks::tAttributes* attributes = marks_->Find(key);
  if (attributes == nullptr) {
    const std::string currentSupport = support_column(current_);
    const std::string comparedSupport = support_column(compared_);
    tCompareMarks::tAttributes read;
    for (int32_t handle = current->First(); handle > 0; handle = current->Skip(handle, 1)) {
      const tString label = current->ItemText(handle);
      // The fields of joined tables follow the record's own fields; they belong to other objects.
      if (label.Find("->") >= 0) break;
      const int32_t partner = compared->FindText(label);
      if (partner <= 0) continue;
      char type = ' ';
      if (!compared_attribute(current, handle, label, currentSupport, comparedSupport, type)) continue;
      tCompareMarks::tAttribute attribute{handle, partner, type, std::string(label.Str())};
      if (attribute.label == "PH_NAME" || attribute.label == "TITLE") {
        attribute.nameHandle = current->FindText("NAME");
        attribute.namePartner = compared->FindText("NAME");
      }
      read.push_back(std::move(attribute));
    }
    attributes = &marks_->Add(key, std::move(read));
  }
  bool added = false;
  for (const tCompareMarks::tAttribute& attribute : *attributes) {
    const tString currentValue = trimmed_field(current, attribute.handle);
    const tString comparedValue = trimmed_field(compared, attribute.partner);
    // An empty physical name or title stands for the record's name: one side left empty equals
    // the other written out as that name.
    const bool follows = attribute.nameHandle > 0 && attribute.namePartner > 0 &&
                         currentValue.IsEmpty() != comparedValue.IsEmpty();
    const tString currentSide = follows && currentValue.IsEmpty()
                                    ? tString(trimmed_field(current, attribute.nameHandle))
                                    : currentValue;
    const tString comparedSide = follows && comparedValue.IsEmpty()
                                     ? tString(trimmed_field(compared, attribute.namePartner))
                                     : comparedValue;
    if (!compare_values_differ(attribute.type, currentSide, comparedSide)) continue;
    NewObject(holder);
    holder->AddProperty(attribute.label.c_str(), currentValue, comparedValue);
    added = true;
  }
  // A value that cannot be read compares as empty; nothing is reported during a build.
  last_error().Take();
  return added;
}

bool tModelCompare::CompareReference(tRef<tModelCompareObject>& holder, const tStr& fieldName,
                                     tDescriptor* current, tDescriptor* compared, tTableDescr* currentTargets,
                                     tTableDescr* comparedTargets) {
  if (current == nullptr || compared == nullptr) return false;
  const int32_t currentId = long_field(current, fieldName);
  const int32_t comparedId = long_field(compared, fieldName);
  // An archived copy keeps the identifiers: equal ones need no look-up.
  if (matchById_ && currentId == comparedId) return false;
  const tString currentName = target_name(currentTargets, currentId);
  const tString comparedName = target_name(comparedTargets, comparedId);
  last_error().Take();
  if (currentName.Upper() == comparedName.Upper()) return false;
  NewObject(holder);
  holder->AddProperty(fieldName, currentName, comparedName);
  return true;
}

void tModelCompare::CompareTable(tTableDescr* current, tTableDescr* compared, const tStr& nameField,
                                 const tStr& kindCaption, pModelCompareObject_tCollect* results) {
  if (current == nullptr || results == nullptr) return;
  tComparedRows comparedRows;
  comparedRows.Read(compared, nameField);
  std::unordered_set<int32_t> paired;
  for (int32_t record = current->First(); record > 0; record = current->Skip(record, 1)) {
    tRef<tDescriptor> row(current->GetItem(record));
    if (!row) continue;
    const tString name = trimmed_field(row.Get(), nameField);
    const int32_t id = long_field(row.Get(), "IDENTIFIER");
    StepProgress(kindCaption, name);
    const tComparedRows::tRow* partner = comparedRows.Partner(matchById_, id, name);
    tRef<tModelCompareObject> holder;
    if (partner != nullptr) {
      paired.insert(partner->id);
      tRef<tDescriptor> other(compared->GetItem(partner->record));
      if (other && CompareRecords(holder, row.Get(), other.Get())) holder->comparedId = partner->id;
    } else if (listCurrentOnly_) {
      holder.Reset(new tModelCompareObject);
      holder->status = kCompareAdded;
    }
    if (!holder) continue;
    holder->kind = kindCaption;
    holder->name = name;
    holder->currentId = id;
    SetDefaultAction(holder.Get());
    results->Add(holder.Get());
  }
  if (listComparedOnly_) {
    for (const tComparedRows::tRow& row : comparedRows.Rows()) {
      if (paired.count(row.id) != 0) continue;
      tRef<tModelCompareObject> deleted(new tModelCompareObject);
      deleted->status = kCompareDeleted;
      deleted->kind = kindCaption;
      deleted->name = row.name;
      deleted->comparedId = row.id;
      SetDefaultAction(deleted.Get());
      results->Add(deleted.Get());
    }
  }
  last_error().Take();
}
