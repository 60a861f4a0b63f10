/*
 * Loads the base types of all database systems once per program run and answers questions about
 * them from memory. The first construction walks the table and fills two shared structures: one
 * list sorted by identifier for binary search, and one set per system with its types and
 * ready-made choice lists. The static lookups read only these structures, so a tBaseDomainsDescr
 * must have been constructed before they can find anything. Finding a type by name and mapping
 * between systems also go through the model, and so need an instance.
 */
#include "dictionary/objects/base_domain_descr.h"

#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "resources/res_ids.h"

namespace {

// The program-wide lists, filled once by the first construction.
struct tBaseTypeData {
  // The types here are the same objects that the sets hold, so a change made through one is seen
  // through the other.
  pTypeObj_tCollect sorted;    // every base type, ascending identifiers
  pDbmsTypeObj_tCollect sets;  // one per system, in the order met
  bool built = false;
};

tBaseTypeData& base_type_data() {
  static tBaseTypeData data;
  return data;
}

// Both sides are trimmed and upper-cased, so the caller may pass the system name in any case. The
// first match wins, and an unknown system gives null.
tDbmsTypeObj* find_set(const tStr& dbms) {
  const tString wanted = upper_trimmed(dbms);
  pDbmsTypeObj_tCollect& sets = base_type_data().sets;
  for (int32_t index = 1; index <= sets.Count(); ++index) {
    tDbmsTypeObj* set = sets.At(index);
    if (upper_trimmed(set->dbms) == wanted) return set;
  }
  return nullptr;
}

// The name is copied before Trim, which leaves the caller's text as it was. Identifier 12 and name
// "CHAR " give "12", a tab, "CHAR" and a tab.
tTmpStr id_name_entry(int32_t id, const tStr& name) {
  return format_string("%ld\t%s\t", static_cast<long>(id), tString(tString(name).Trim()).Str());
}

}  // namespace

// Positions count from 1. For 20 into 10, 20, 20, 30 the search steps over both equal entries and
// ends with low at 4, so the new type goes in front of 30.
void insert_type_sorted(pTypeObj_tCollect& list, tTypeObj* type) {
  int32_t low = 1;
  int32_t high = list.Count();
  while (low <= high) {  // first position whose identifier is larger
    const int32_t middle = (low + high) / 2;
    if (list.At(middle)->identifier > type->identifier) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  // Past the last entry there is nothing to insert before, so the type is appended; this also
  // serves the empty list.
  if (low > list.Count()) {
    list.Add(type);
    return;
  }
  // The call is made for its effect on the cursor, which Insert depends on; its result is not
  // needed.
  list.At(low - 1);  // cursor before the insertion point (0 at the front)
  list.Insert(type);
}

// Relies on the order that insert_type_sorted keeps. Among equal identifiers it returns whichever
// one the halving meets first.
tTypeObj* find_type_sorted(pTypeObj_tCollect& list, int32_t id) {
  int32_t low = 1;
  int32_t high = list.Count();
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    tTypeObj* type = list.At(middle);
    if (type->identifier == id) return type;
    if (type->identifier < id) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return nullptr;
}

tBaseDomainsDescr::tBaseDomainsDescr(tDataModel* model)
    : tDalvoTableDescr(model->GetDefDomainsTable(), "DDDOMCAT", "CATEGORY", tStr("0")), model_(model) {
  model_->AddRef();
  // The model must not be null, as the initializers already use it. Later constructions, for
  // whatever model, find the flag set and share the lists built here.
  if (!base_type_data().built) BuildProgramData();
}

tBaseDomainsDescr::~tBaseDomainsDescr() {
  model_->Release();
}

tDescriptor* tBaseDomainsDescr::GetItem(int32_t record) {
  if (record < 0) return nullptr;
  return new tDomainDescr(record, model_);
}

// Walks the rows once, making one tTypeObj per row and collecting the rows of a system in current
// until the system changes. Progress is reported only when the model has an agent.
void tBaseDomainsDescr::BuildProgramData() {
  tBaseTypeData& data = base_type_data();
  // Set before the walk, so that another construction during it does not start a second build. A
  // table without rows counts as built too.
  data.built = true;
  tDataModelAgent* agent = model_->GetAgent();
  if (agent != nullptr) agent->StartProgress(tResStr(IDS_LOADING_TYPES));
  const int32_t total = Last();
  int32_t done = 0;
  tRef<tDbmsTypeObj> current;
  // Stores the set being filled, if there is one, and lets go of it. It runs at each change of
  // system and once more after the loop, without which the last system would be lost.
  auto finish = [&data, &current]() {
    if (current) data.sets.Add(current.Get());
    current.Reset(nullptr);
  };
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    ++done;
    if (agent != nullptr && total > 0) {
      // The product is formed in 64 bits so that a large row count cannot overflow it. With a
      // total of 200, the 50th row gives 51 * 100 / 200 = 25.
      const int32_t percent =
          done == 1 ? 2 : static_cast<int32_t>(static_cast<int64_t>(done + 1) * 100 / total);
      agent->StepProgress("", percent);
    }
    tRef<tDomainDescr> row(new tDomainDescr(record, model_));
    const int32_t id = row->GetIdentifier();
    const tString dbms = row->GetDbms();
    // Only the preceding row's system is compared, so the rows of one system must follow each
    // other: a system met again later would get a second set, which find_set never reaches.
    if (!current || !(current->dbms == dbms)) {
      finish();
      current.Reset(new tDbmsTypeObj);
      current->dbms = dbms;
      // The first row serves as default until a row flagged as default replaces it; of several
      // flagged rows the last one stays.
      current->defaultTypeId = id;
    }
    tRef<tTypeObj> type(new tTypeObj);
    type->identifier = id;
    type->lenEditable = row->IsLenEditable() ? 1 : 0;
    type->decEditable = row->IsDecEditable() ? 1 : 0;
    type->indexable = row->IsIndexable() ? 1 : 0;
    type->type = row->GetType();
    type->name = row->GetName();
    type->sqlName = row->GetSqlName();
    type->maxLen = row->GetMaxLen();
    type->subPart = row->HasSubPart() ? 1 : 0;
    type->displayPattern = row->GetDisplayPattern();
    type->globType = row->GetGlobType();
    type->canCount = row->CanCount() ? 1 : 0;
    insert_type_sorted(data.sorted, type.Get());
    current->types.Add(type.Get());
    if (row->IsDefaultType()) current->defaultTypeId = id;
    const tString entry = id_name_entry(id, type->name);
    // An inactive type is left out of both choice lists but stays in allList and in the lookups,
    // so objects that already use it still resolve.
    if (row->IsActive()) {
      current->activeList = current->activeList.Concat(entry);
      if (type->indexable != 0) current->indexableList = current->indexableList.Concat(entry);
    }
    current->allList = current->allList.Concat(entry);
  }
  finish();
  if (agent != nullptr) agent->EndProgress();
}

// Pointers obtained from FindType or GetDbmsTypes must not be used after this call.
void tBaseDomainsDescr::ReleaseProgramData() {
  tBaseTypeData& data = base_type_data();
  data.sorted.RemoveAll();
  data.sets.RemoveAll();
  data.built = false;
}

tTypeObj* tBaseDomainsDescr::FindType(int32_t id) {
  return find_type_sorted(base_type_data().sorted, id);
}

// An unknown type counts as editable, as it also counts as indexable and countable in the queries
// below, so an unfamiliar identifier does not restrict the user.
bool tBaseDomainsDescr::IsTypeLenEditable(int32_t id) {
  const tTypeObj* type = FindType(id);
  return type == nullptr || type->lenEditable != 0;
}

bool tBaseDomainsDescr::IsTypeDecEditable(int32_t id) {
  const tTypeObj* type = FindType(id);
  return type == nullptr || type->decEditable != 0;
}

bool tBaseDomainsDescr::IsTypeIndexable(int32_t id) {
  const tTypeObj* type = FindType(id);
  return type == nullptr || type->indexable != 0;
}

bool tBaseDomainsDescr::CanTypeCount(int32_t id) {
  const tTypeObj* type = FindType(id);
  return type == nullptr || type->canCount != 0;
}

// A stored maximum of 0 means that no limit is given; it is answered like an unknown type, with
// 99999.
int32_t tBaseDomainsDescr::GetTypeMaxLen(int32_t id) {
  const tTypeObj* type = FindType(id);
  return type == nullptr || type->maxLen == 0 ? 99999 : type->maxLen;
}

// The length is checked first, so its refusal is the one reported when both values are wrong.
uint32_t tBaseDomainsDescr::SizeRefusal(int32_t id, int32_t length, int32_t decimals, bool withLongest) {
  constexpr uint32_t kDecimalsPastLength = 38909;
  // A type this program does not know sets no lower bound: only what no type takes is refused.
  const bool hasLength = FindType(id) != nullptr && IsTypeLenEditable(id);
  // For a known type with an editable length, 0 is refused; for others 0 passes. An unknown type
  // is still held to 99999 when withLongest is set.
  if (length < 0 || (hasLength && length < 1) || (withLongest && length > GetTypeMaxLen(id)))
    return IDS_FIELDS_INVALID_LENGTH;
  // Length 5 with 6 decimals is refused, 5 with 5 passes. With length 0 there is nothing to
  // compare against, so only negative decimals are refused.
  if (decimals < 0 || (length > 0 && decimals > length)) return kDecimalsPastLength;
  return 0;
}

// Unlike the editing flags, this one is false for an unknown type.
bool tBaseDomainsDescr::HasTypeSubPart(int32_t id) {
  const tTypeObj* type = FindType(id);
  return type != nullptr && type->subPart != 0;
}

tTmpStr tBaseDomainsDescr::GetTypeName(int32_t id) {
  const tTypeObj* type = FindType(id);
  return type != nullptr ? tTmpStr(type->name) : tTmpStr();
}

tTmpStr tBaseDomainsDescr::GetTypeDisplay(int32_t id) {
  const tTypeObj* type = FindType(id);
  return type != nullptr ? tTmpStr(type->displayPattern) : tTmpStr("UNK");
}

int32_t tBaseDomainsDescr::GetTypeGlobType(int32_t id) {
  const tTypeObj* type = FindType(id);
  return type != nullptr ? type->globType : 0;
}

tTmpStr tBaseDomainsDescr::GetActiveTypeList(const tStr& dbms) {
  const tDbmsTypeObj* set = find_set(dbms);
  return set != nullptr ? tTmpStr(set->activeList) : tTmpStr();
}

tTmpStr tBaseDomainsDescr::GetIndexableTypeList(const tStr& dbms) {
  const tDbmsTypeObj* set = find_set(dbms);
  return set != nullptr ? tTmpStr(set->indexableList) : tTmpStr();
}

tTmpStr tBaseDomainsDescr::GetAllTypeList(const tStr& dbms) {
  const tDbmsTypeObj* set = find_set(dbms);
  return set != nullptr ? tTmpStr(set->allList) : tTmpStr();
}

int32_t tBaseDomainsDescr::GetDefaultTypeId(const tStr& dbms) {
  const tDbmsTypeObj* set = find_set(dbms);
  return set != nullptr ? set->defaultTypeId : 0;
}

pTypeObj_tCollect* tBaseDomainsDescr::GetDbmsTypes(const tStr& dbms) {
  tDbmsTypeObj* set = find_set(dbms);
  return set != nullptr ? &set->types : nullptr;
}

// Several types of a system may share an SQL name. The first match is kept until a later one with
// an editable length replaces it, and the search ends at a later one whose decimals are editable
// too. An unknown system or name gives 0.
int32_t tBaseDomainsDescr::FindTypeBySqlName(const tStr& dbms, const tStr& sqlName) {
  pTypeObj_tCollect* types = GetDbmsTypes(dbms);
  if (types == nullptr) return 0;
  const tString name = upper_trimmed(sqlName);
  const tTypeObj* result = nullptr;
  for (int32_t index = 1; index <= types->Count(); ++index) {
    const tTypeObj* type = types->At(index);
    if (!(type->sqlName == name)) continue;
    if (result == nullptr) {
      result = type;
    } else if (type->lenEditable != 0) {
      result = type;
      if (type->decEditable != 0) break;
    }
  }
  return result != nullptr ? result->identifier : 0;
}

// Looks for the type whose editable parts are exactly those the caller has: a name with length but
// no decimals skips a type that takes both. If none fits exactly, the choice falls back to the
// name alone.
int32_t tBaseDomainsDescr::FindTypeBySqlNameAndSize(const tStr& dbms, const tStr& sqlName, bool hasLength,
                                                    bool hasDecimals) {
  pTypeObj_tCollect* types = GetDbmsTypes(dbms);
  if (types == nullptr) return 0;
  const tString name = upper_trimmed(sqlName);
  for (int32_t index = 1; index <= types->Count(); ++index) {
    const tTypeObj* type = types->At(index);
    if (type->sqlName == name && (type->lenEditable != 0) == hasLength &&
        (type->decEditable != 0) == hasDecimals)
      return type->identifier;
  }
  return FindTypeBySqlName(dbms, sqlName);
}

tDomainDescr* tBaseDomainsDescr::FindTypeByName(const tStr& dbms, const tStr& typeName) {
  pTypeObj_tCollect* types = GetDbmsTypes(dbms);
  if (types == nullptr) return nullptr;
  const tString name = upper_trimmed(typeName);
  for (int32_t index = 1; index <= types->Count(); ++index) {
    const tTypeObj* type = types->At(index);
    if (tString(type->name).Upper() == name)
      return static_cast<tDomainDescr*>(model_->GetDomainById(type->identifier));
  }
  return nullptr;
}

// Two steps: the DBMS definitions turn the generic type into a type name of the target system,
// then that name is looked up among the target's base types.
int32_t tBaseDomainsDescr::MapType(const tStr& sourceDbms, const tStr& genType, const tStr& targetDbms,
                                   int32_t& length, int32_t& decimals) {
  // Preset before the early returns, so the caller reads -1 and not an old value when nothing is
  // mapped.
  length = -1;
  decimals = -1;
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  if (dbmses == nullptr || tString(genType).Trim().IsEmpty()) return 0;
  const tString typeName = dbmses->MapTypeName(sourceDbms, genType, targetDbms, length, decimals);
  if (typeName.IsEmpty()) return 0;
  // FindTypeByName hands over a new record, which the reference releases once the identifier has
  // been read.
  tRef<tDomainDescr> target(FindTypeByName(targetDbms, typeName));
  return target ? target->GetIdentifier() : 0;
}
