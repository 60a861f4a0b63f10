#include "dictionary/core/obj_descr.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary/objects/meta_default_descr.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "platform/xbase/field.h"
#include "platform/xbase/table.h"

namespace {

// The program-wide record-defaults cache: the values of one table's filled record, field by
// field, and what identifies that table. A handle alone does not: a table closed and another
// opened may meet at the same address.
struct tCachedValue {
  std::string name;
  std::string value;  // the stored bytes; for a memo field its text
};
struct tDefaultsCache {
  tXbTable* table = nullptr;
  std::string identity;
  std::vector<tCachedValue> values;
};

// The table's data file and its field layout.
std::string table_identity(const tXbTable& table) {
  std::string identity = table.DataFileName();
  for (int32_t index = 0; index < table.FieldCount(); ++index) {
    const tXbField* field = table.FieldAt(index);
    identity += '|' + field->Name() + ':' + field->Type() + std::to_string(field->Length()) + '.' +
                std::to_string(field->Decimals());
  }
  return identity;
}

void cache_values(tDefaultsCache& cache, tXbTable& table) {
  cache.table = &table;
  cache.identity = table_identity(table);
  for (int32_t index = 0; index < table.FieldCount(); ++index) {
    const tXbField* field = table.FieldAt(index);
    cache.values.push_back({field->Name(), field->HasMemo() ? field->MemoText() : field->Text()});
  }
}

// Writes the cached values into the table's current record; false when some field refused.
bool restore_values(const tDefaultsCache& cache, tXbTable& table) {
  bool ok = true;
  for (const tCachedValue& cached : cache.values) {
    tXbField* field = table.FieldByName(cached.name);
    if (field == nullptr) return false;
    if (field->HasMemo()) {
      ok = field->AssignText(cached.value) == kXbOk && ok;
    } else if (static_cast<int32_t>(cached.value.size()) == field->Length()) {
      // The stored bytes as they were: a blank number stays blank.
      std::memcpy(table.RecordBuffer() + field->Offset(), cached.value.data(), cached.value.size());
    } else {
      ok = false;
    }
  }
  table.SetRecordChanged();
  return ok;
}

tDefaultsCache& defaults_cache() {
  static tDefaultsCache cache;
  return cache;
}

// True when the default holds exactly one conversion and it is an integer one ("%%" aside).
bool is_single_int_format(const char* text) {
  int32_t conversions = 0;
  bool integer = false;
  for (const char* cursor = text; *cursor != '\0'; ++cursor) {
    if (*cursor != '%') continue;
    ++cursor;
    if (*cursor == '%') continue;
    while (*cursor != '\0' && std::strchr("-+ #0", *cursor) != nullptr) ++cursor;
    while (*cursor >= '0' && *cursor <= '9') ++cursor;
    if (*cursor == '.') {
      ++cursor;
      while (*cursor >= '0' && *cursor <= '9') ++cursor;
    }
    if (*cursor == '\0') return false;
    ++conversions;
    integer = std::strchr("dioxXuc", *cursor) != nullptr;
    if (!integer) return false;
  }
  return conversions == 1 && integer;
}

// A field's default as one DDM row and the model's defaults give it, before the identifier goes
// into it; empty when the field takes none. Remembered during a lookup run by DDM record and
// prefix, since every new record of a kind asks the same rows.
struct tFieldDefault {
  bool taken = false;
  tString value;
};
struct tFieldDefaultsMemo {
  uint64_t generation = ~0ull;
  tDataModel* model = nullptr;
  std::unordered_map<std::string, tFieldDefault> defaults;
};

tFieldDefault field_default(tDescriptor* meta, tMetaDefaultsDescr* attributeDefaults, int32_t defValueItem,
                            int32_t categoryItem, int32_t typeItem, int32_t nameItem, int32_t tableItem) {
  tFieldDefault result;
  char category = ' ';
  if (!meta->GetChar(category, categoryItem) || (category != 'U' && category != 'M')) return result;
  char type = ' ';
  tString stored;
  if (!meta->GetChar(type, typeItem) || !meta->GetField(stored, defValueItem)) return result;
  tString value = stored.Trim();
  tString attribute;
  tString tableName;
  if (attributeDefaults != nullptr && meta->GetField(attribute, nameItem) &&
      meta->GetField(tableName, tableItem)) {
    tRef<tMetaDefaultDescr> own(
        attributeDefaults->FindDefault(tString(tableName.Trim()), tString(attribute.Trim())));
    if (own) value = own->GetDefValue();
  }
  if (value.IsEmpty() && category == 'U') {
    if (type == 'N') value = "0";
    if (type == 'L') value = "F";
  }
  result.taken = !value.IsEmpty();
  result.value = value;
  return result;
}

}  // namespace

tObjDescr::tObjDescr(int32_t componentCount, tDataModel* model) : tRefDescr(componentCount), model_(model) {
  if (model_ != nullptr) model_->AddRef();
}

tObjDescr::~tObjDescr() {
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
}

tDataModelAgent* tObjDescr::GetAgent() const {
  return model_ != nullptr ? model_->GetAgent() : nullptr;
}

void tObjDescr::FillDefaults() {
  fill_record_defaults(this, model_, nullptr);
}

void clear_record_defaults_cache() {
  tDefaultsCache& cache = defaults_cache();
  cache.table = nullptr;
  cache.identity.clear();
  cache.values.clear();
  cache.values.shrink_to_fit();
}

void fill_record_defaults(tDescriptor* record, tDataModel* model, tXbTable* table) {
  if (record == nullptr) return;
  tDefaultsCache& cache = defaults_cache();
  if (table != nullptr && table == cache.table && !cache.values.empty() &&
      cache.identity == table_identity(*table) && restore_values(cache, *table)) {
    return;
  }
  clear_record_defaults_cache();

  int32_t identifier = 0;
  const bool haveIdentifier = record->GetFieldLong(identifier, record->FindText("IDENTIFIER"));

  int32_t defValueItem = -1;
  int32_t categoryItem = -1;
  int32_t typeItem = -1;
  int32_t nameItem = -1;
  int32_t tableItem = -1;
  bool itemsLooked = false;
  tMetaDefaultsDescr* attributeDefaults = model != nullptr ? model->GetMetaDefaultsDescr() : nullptr;
  for (int32_t field = record->First(); field > 0 && field < 1024; field = record->Skip(field, 1)) {
    tRef<tDescriptor> meta(record->GetItem(field));
    if (!meta) continue;
    if (!itemsLooked) {
      defValueItem = meta->FindText("DEF_VALUE");
      categoryItem = meta->FindText("CATEGORY");
      typeItem = meta->FindText("TYPE");
      nameItem = meta->FindText("NAME");
      tableItem = meta->FindText("D_NAME");
      itemsLooked = true;
    }
    tFieldDefault found;
    auto* row =
        meta->ClassId() == tMetaRecordDescr::kClassId ? static_cast<tMetaRecordDescr*>(meta.Get()) : nullptr;
    if (row != nullptr && row->Record() > 0 && tMetaLookupRun::Active()) {
      static tFieldDefaultsMemo memo;
      if (memo.generation != tMetaLookupRun::Generation() || memo.model != model) {
        memo.defaults.clear();
        memo.generation = tMetaLookupRun::Generation();
        memo.model = model;
      }
      const std::string key = std::to_string(row->Record()) + '|' + std::to_string(defValueItem) + '|' +
                              std::to_string(categoryItem) + '|' + row->Prefix().Str();
      auto known = memo.defaults.find(key);
      if (known == memo.defaults.end()) {
        known = memo.defaults
                    .emplace(key, field_default(meta.Get(), attributeDefaults, defValueItem, categoryItem,
                                                typeItem, nameItem, tableItem))
                    .first;
      }
      found = known->second;
    } else {
      found = field_default(meta.Get(), attributeDefaults, defValueItem, categoryItem, typeItem, nameItem,
                            tableItem);
    }
    if (!found.taken) continue;
    tString value = found.value;
    if (haveIdentifier && is_single_int_format(value.Str())) {
      char buffer[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      // The format was checked above: one integer conversion and nothing else.
      std::snprintf(buffer, sizeof buffer, value.Str(), identifier);
#pragma GCC diagnostic pop
      value = buffer;
    }
    record->PutField(value, field);
  }

  if (table != nullptr && table->RecordWidth() > 0) cache_values(cache, *table);
}
