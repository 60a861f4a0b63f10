#include "codegen/ddl/crdb_set.h"

#include <cstdlib>
#include <string>

#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"

namespace {

struct tKindRow {
  int32_t kind;
  uint32_t caption;  // catalog id
  const char* flag;  // DBMS flag field, null: always
  int32_t action;    // default action
};

// The fixed order of the entries.
constexpr tKindRow kKinds[] = {
    {kCrDBSequences, 31681, "S_SEQUENCE", kCrDBCreate},
    {kCrDBDefaults, 31671, "S_DEFAULT", kCrDBCreate},
    {kCrDBRules, 31670, "S_RULE", kCrDBCreate},
    {kCrDBDomains, 31659, "S_DOMAIN", kCrDBCreate},
    {kCrDBUserTypes, 31678, "S_TYPE_OBJ", kCrDBCreate},
    {kCrDBStorages, 31672, "S_STORAGE", kCrDBNothing},
    {kCrDBTableSpaces, 31673, "S_TABLESPA", kCrDBNothing},
    {kCrDBEntities, 31651, nullptr, kCrDBCreate},
    {kCrDBTriggers, 31664, "S_TRIGGER", kCrDBCreate},
    {kCrDBViews, 31656, nullptr, kCrDBCreate},
    {kCrDBProcedures, 31665, "S_PROCEDUR", kCrDBCreate},
};

// The fields of a CRDB_SAVE text: the separator is its last character; every field a decimal
// integer (empty or not a number: 0).
std::vector<int32_t> split_fields(const std::string& text) {
  std::vector<int32_t> fields;
  const char separator = text.back();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    fields.push_back(static_cast<int32_t>(std::strtol(text.substr(start, end - start).c_str(), nullptr, 10)));
    start = end + 1;
  }
  return fields;
}

}  // namespace

tCrDBObject::tCrDBObject(int32_t kindCode, int32_t actionCode, const tStr& text)
    : kind(kindCode), action(actionCode), caption(text), ids(new tNumList(true)) {}

tCrDBSet::tCrDBSet(tDataModel* model) {
  tRef<tDbmsDescr> dbms;
  if (tDbmsesDescr* systems = model->GetDbmsesDescr())
    dbms.Reset(systems->GetDbmsDescr(model->GetSetting("DBMS")));
  Build([&](const char* flag) { return dbms && dbms->Flag(flag); });
}

tCrDBSet::tCrDBSet(const std::function<bool(const char* flag)>& hasFlag) {
  Build(hasFlag);
}

void tCrDBSet::Build(const std::function<bool(const char* flag)>& hasFlag) {
  for (const tKindRow& row : kKinds) {
    if (row.flag != nullptr && !hasFlag(row.flag)) continue;
    entries_.emplace_back(new tCrDBObject(row.kind, row.action, tResStr(row.caption)));
  }
}

tCrDBObject* tCrDBSet::GetItem(int32_t position) {
  if (position < 1 || position > Count()) return nullptr;
  return entries_[static_cast<std::size_t>(position - 1)].Get();
}

tCrDBObject* tCrDBSet::FindKind(int32_t kind) {
  for (tRef<tCrDBObject>& entry : entries_)
    if (entry->kind == kind) return entry.Get();
  return nullptr;
}

int32_t tCrDBSet::GetKindAt(int32_t position) {
  tCrDBObject* entry = GetItem(position);
  return entry ? entry->kind : 0;
}

int32_t tCrDBSet::GetActionAt(int32_t position) {
  tCrDBObject* entry = GetItem(position);
  return entry ? entry->action : 0;
}

tNumList* tCrDBSet::GetIdsAt(int32_t position) {
  tCrDBObject* entry = GetItem(position);
  return entry ? entry->ids.Get() : nullptr;
}

int32_t tCrDBSet::GetAction(int32_t kind) {
  tCrDBObject* entry = FindKind(kind);
  return entry ? entry->action : 0;
}

tNumList* tCrDBSet::GetIds(int32_t kind) {
  tCrDBObject* entry = FindKind(kind);
  return entry ? entry->ids.Get() : nullptr;
}

void tCrDBSet::SetActionAt(int32_t position, int32_t action) {
  tCrDBObject* entry = GetItem(position);
  if (entry == nullptr) return;
  if (entry->action != action) modified_ = true;
  entry->action = action;
}

void tCrDBSet::SetIdsAt(int32_t position, const tNumList& list) {
  tCrDBObject* entry = GetItem(position);
  if (entry == nullptr) return;
  if (!entry->ids->Equals(list)) modified_ = true;
  entry->ids->Clear();
  for (int32_t index = 0; index < list.Count(); ++index) entry->ids->Push(list.Get(index));
}

// Saved as a negative count followed by each entry's kind, action, list length and list: a
// reader that matches records by position loads nothing from it, and this one puts each record
// on its own kind whatever the database system supports now.
bool tCrDBSet::Save(tString& text) {
  if (!modified_) return false;
  std::string saved = std::to_string(-Count()) + "|";
  for (tRef<tCrDBObject>& entry : entries_) {
    saved += std::to_string(entry->kind) + "|" + std::to_string(entry->action) + "|" +
             std::to_string(entry->ids->Count()) + "|";
    for (int32_t index = 0; index < entry->ids->Count(); ++index)
      saved += std::to_string(entry->ids->Get(index)) + "|";
  }
  text = saved.c_str();
  return true;
}

void tCrDBSet::Apply(tCrDBObject* entry, int32_t action, const std::vector<int32_t>& ids) {
  if (entry == nullptr) return;
  // The saved list replaces the one in memory: loading twice, or after a change that was not
  // saved, gives the saved set.
  entry->ids->Clear();
  for (const int32_t id : ids) entry->ids->Push(id);
  entry->action = action;
}

void tCrDBSet::Load(const tStr& text) {
  std::string trimmed = text.Str();
  const std::size_t first = trimmed.find_first_not_of(" \t");
  if (first == std::string::npos) return;
  trimmed = trimmed.substr(first, trimmed.find_last_not_of(" \t") - first + 1);
  const std::vector<int32_t> fields = split_fields(trimmed);
  std::size_t position = 1;
  auto next = [&]() { return position < fields.size() ? fields[position++] : 0; };
  auto read_ids = [&](int32_t length) {
    std::vector<int32_t> ids;
    for (int32_t index = 0; index < length && position < fields.size(); ++index) ids.push_back(next());
    return ids;
  };
  const int32_t count = fields.empty() ? 0 : fields[0];
  if (count < 0) {
    for (int32_t record = 0; record < -count && position < fields.size(); ++record) {
      const int32_t kind = next();
      const int32_t action = next();
      const std::vector<int32_t> ids = read_ids(next());
      // Index entries are never built: a record of that kind has nowhere to go.
      if (kind != kCrDBIndexes) Apply(FindKind(kind), action, ids);
    }
  } else if (count == Count()) {
    // The older positional form, only when it was saved for a set of the same kinds' count.
    for (int32_t entry = 1; entry <= count; ++entry) {
      const int32_t action = next();
      const std::vector<int32_t> ids = read_ids(next());
      Apply(GetItem(entry), action, ids);
    }
  }
  modified_ = false;
}

tCrDBSet* model_crdb_set(tDataModel* model) {
  if (model->CrDBSet.Get() == nullptr) model->CrDBSet.Reset(new tCrDBSet(model));
  return static_cast<tCrDBSet*>(model->CrDBSet.Get());
}
