#include "dictionary/objects/object_table.h"

#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/obj_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "model/meta_record_descr.h"
#include "platform/text/utf8.h"
#include "resources/res_ids.h"

namespace {

// Candidates UniqueDbmsName makes before it gives up.
constexpr int32_t kMaxNameCandidates = 1000;

tTmpStr raw_text(tDescriptor* record, const char* field) {
  tString value;
  if (record == nullptr || !record->GetField(value, record->FindText(field))) return tTmpStr();
  return tTmpStr(value);
}

char first_letter(tDescriptor* record, const char* field) {
  const tString text = object_text(record, field);
  return text.IsEmpty() ? '\0' : text.Str()[0];
}

}  // namespace

tTableDescr* object_table_of(tDataModel* model, int32_t index) {
  if (model == nullptr || model->GetDataDict() == nullptr) return nullptr;
  tDictTable* table = model->GetDataDict()->GetTable(index);
  return table != nullptr ? table->GetDescr() : nullptr;
}

tTmpStr object_text(tDescriptor* record, const char* field) {
  const tString value = raw_text(record, field);
  return tTmpStr(tString(value.Trim()));
}

tTmpStr object_upper_text(tDescriptor* record, const char* field) {
  return object_text(record, field).Upper();
}

tTmpStr object_physical_name(tDescriptor* record, const char* nameField) {
  const tString physical = object_upper_text(record, "PH_NAME");
  return physical.IsEmpty() ? object_text(record, nameField) : tTmpStr(physical);
}

tTmpStr object_owner(tDescriptor* record, tDataModel* model) {
  const tString owner = object_text(record, "OWNER");
  if (!owner.IsEmpty() || model == nullptr) return tTmpStr(owner);
  return model->GetSetting("OWNER");
}

char object_letter(tDescriptor* record, const char* field) {
  const char letter = first_letter(record, field);
  return letter == '\0' ? ' ' : letter;
}

bool object_flag(tDescriptor* record, const char* field) {
  return first_letter(record, field) == 'T';
}

bool object_flag_unless_false(tDescriptor* record, const char* field) {
  return first_letter(record, field) != 'F';
}

int32_t object_long(tDescriptor* record, const char* field) {
  int32_t value = 0;
  if (record == nullptr || !record->GetFieldLong(value, record->FindText(field))) return 0;
  return value;
}

int32_t find_object_name(tTableDescr* set, const char* tagName, const tStr& name, const char* nameField,
                         const tStr& keyPrefix) {
  if (set == nullptr || tagName == nullptr || *tagName == '\0') return -1;
  tXbTag* previous = set->GetTag();
  const tString key = tString(tString(name).Trim()).Upper();
  int32_t found = -1;
  // The base class's SelectTag: a table's tag lock must not keep the name tag out.
  if (set->tTableDescr::SelectTag(tagName)) {
    const int32_t record = set->SeekText(tString(keyPrefix).Concat(key));
    if (record > 0) {
      tRef<tDescriptor> row(set->GetItem(record));
      if (row && object_upper_text(row.Get(), nameField).Compare(key) == 0) found = record;
    }
  }
  set->SetTag(previous);
  last_error().Take();  // a seek that found nothing is no error of the caller's
  return found;
}

tTmpStr unique_object_name(const tStr& name, int32_t maxLength,
                           const std::function<bool(const tStr&)>& isTaken) {
  const tString base = tString(name).Trim();
  tString candidate = name;
  for (int32_t counter = 0; counter < kMaxNameCandidates && isTaken(candidate); ++counter) {
    const tString digits(static_cast<long>(counter));
    std::string_view kept(base.Str(), static_cast<std::size_t>(base.Length()));
    if (maxLength > 0) {
      const int32_t room = maxLength - digits.Length();
      kept = kept.substr(0, utf8_cut(kept, static_cast<std::size_t>(room > 0 ? room : 0)));
    }
    candidate = tString(kept.data(), static_cast<int32_t>(kept.size())).Concat(digits);
  }
  return tTmpStr(candidate);
}

int32_t dbms_table_name_length(tDataModel* model, const tStr& dbms) {
  tDbmsesDescr* dbmses = model != nullptr ? model->GetDbmsesDescr() : nullptr;
  return dbmses != nullptr ? dbmses->GetEntNameLen(dbms) : 0;
}

tTmpStr build_id_name_list(tTableDescr* set, const char* nameField) {
  tString list("0\t");
  list += tResStr(IDS_CHOICE_NONE);
  list += "\t";
  if (set == nullptr) return tTmpStr(list);
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(set->GetItem(record));
    if (!row) continue;
    list += tString(static_cast<long>(object_long(row.Get(), "IDENTIFIER")));
    list += "\t";
    list += object_text(row.Get(), nameField);
    list += "\t";
  }
  return tTmpStr(list);
}

int32_t append_object_row(tTableDescr* set, tDataModel* model, const tObjectAppend& how,
                          const std::function<int32_t()>& baseAppend) {
  if (set == nullptr) return -1;
  // Identifiers stand in 5-character keys: a counter past them is refused, never cut.
  if (how.idKind >= 0 && model != nullptr && !identifier_available(model, how.idKind, kIdentifierKeyLimit))
    return -1;
  int32_t number = 0;
  if (how.numberTag != nullptr) {
    tXbFilter* keyFilter = how.numberAcrossTable ? set->SetFilter(nullptr) : nullptr;
    number = tString(set->GetLastFieldValue(how.numberTag, "NUMBER", true)).Trim().ToLong() + 1;
    if (how.numberAcrossTable) set->SetFilter(keyFilter);
  }
  const int32_t record = baseAppend();
  if (record <= 0) return -1;
  tRef<tDescriptor> row(set->GetItem(record));
  if (!row) return record;
  if (how.withDefaults) fill_record_defaults(row.Get(), model, nullptr);
  if (how.numberTag != nullptr) row->PutFieldLong(number, row->FindText("NUMBER"));
  if (how.idKind >= 0 && model != nullptr)
    row->PutFieldLong(model->NewId(how.idKind), row->FindText("IDENTIFIER"));
  return record;
}

void clear_object_references(tDataModel* model, int32_t index, const char* field, int32_t identifier) {
  tTableDescr* table = object_table_of(model, index);
  if (table == nullptr || identifier == 0) return;
  tRef<tTableDescr> rows(new tTableDescr(table));
  rows->SelectTag("");
  const int32_t number = rows->FieldNumber(field);
  if (number <= 0) return;
  std::vector<int32_t> users;
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
    tRef<tDescriptor> row(rows->GetItem(record));
    int32_t value = 0;
    if (row && row->GetFieldLong(value, number) && value == identifier) users.push_back(record);
  }
  for (int32_t record : users) {
    tRef<tDescriptor> row(rows->GetItem(record));
    if (row) row->PutFieldLong(0, number);
  }
  last_error().Take();
}

// ---------------------------------------------------------------------------------------------
// tObjectTableDescr

tObjectTableDescr::tObjectTableDescr(tDataModel* model, int32_t tableIndex, const char* tagName,
                                     const char* nameTag, const char* nameField)
    : tDalvoTableDescr(object_table_of(model, tableIndex), tagName, "", 0),
      model_(model),
      nameTag_(nameTag),
      nameField_(nameField) {
  UseBaseFilter();
  if (model_ != nullptr) model_->AddRef();
}

tObjectTableDescr::tObjectTableDescr(tDataModel* model, int32_t tableIndex, const char* parentTag,
                                     const char* keyField, int32_t parentId, const char* idTag,
                                     const char* nameTag, const char* nameField)
    : tDalvoTableDescr(object_table_of(model, tableIndex), parentId == 0 ? idTag : parentTag, keyField,
                       parentId),
      model_(model),
      nameTag_(nameTag),
      nameField_(nameField) {
  if (parentId == 0) UseBaseFilter();
  if (model_ != nullptr) model_->AddRef();
}

tObjectTableDescr::tObjectTableDescr(tDataModel* model, int32_t tableIndex, const char* parentTag,
                                     const char* keyField, const tStr& code, const char* idTag,
                                     const char* nameTag, const char* nameField)
    : tDalvoTableDescr(object_table_of(model, tableIndex), code.IsEmpty() ? idTag : parentTag, keyField,
                       code),
      model_(model),
      nameTag_(nameTag),
      nameField_(nameField) {
  if (code.IsEmpty()) UseBaseFilter();
  if (model_ != nullptr) model_->AddRef();
}

tObjectTableDescr::~tObjectTableDescr() {
  if (model_ != nullptr) model_->Release();
}

int32_t tObjectTableDescr::FindName(const tStr& name) {
  return find_object_name(this, nameTag_, name, nameField_);
}

tTmpStr tObjectTableDescr::UniqueDbmsName(const tStr& name, const tStr& dbms) {
  return unique_object_name(name, dbms_table_name_length(model_, dbms),
                            [this](const tStr& candidate) { return FindName(candidate) > 0; });
}

int32_t tObjectTableDescr::AppendObject(const tObjectAppend& how) {
  const int32_t record = append_object_row(this, model_, how, [this] { return tDalvoTableDescr::Append(); });
  ClearIdNameList();
  return record;
}

const tString& tObjectTableDescr::GetIdNameList() {
  if (idNameList_.IsEmpty()) idNameList_ = build_id_name_list(this, nameField_);
  return idNameList_;
}

// ---------------------------------------------------------------------------------------------
// tObjectRecordDescr

tObjectRecordDescr::tObjectRecordDescr(tDataModel* model, int32_t tableIndex, int32_t record)
    : tRecordDescr(object_table_of(model, tableIndex), record),
      model_(model),
      tableName_(dict_table_name(tableIndex)) {
  if (model_ != nullptr) model_->AddRef();
}

tObjectRecordDescr::~tObjectRecordDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tObjectRecordDescr::GetItem(int32_t field) {
  if (field < 0) return nullptr;
  return new tMetaRecordDescr(tableName_, field, "");
}
