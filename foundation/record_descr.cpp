#include "foundation/record_descr.h"

#include <cstdlib>

#include "foundation/code_base.h"
#include "foundation/table_descr.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "platform/xbase/field.h"
#include "platform/xbase/table.h"

namespace {

bool conversion_on = true;

const char* const kRecFieldItems[] = {"NAME", "TYPE", "LEN", "DEC", nullptr};

void store(tDbErrorCode code, tDbErrorCode fallback = kDbErrGeneral) {
  last_error().Set(code != kDbOk ? code : fallback);
}

tDbErrorCode map_code(int32_t answer) {
  return tCodeBase::Instance()->MapCode(answer);
}

tDbErrorCode engine_error() {
  return tCodeBase::Instance()->LastError();
}

}  // namespace

// ---- text conversion

void set_oem_conversion(bool on) {
  conversion_on = on;
}

bool oem_conversion() {
  return conversion_on;
}

bool is_memo_type(char type) {
  return type != '\0' && std::string_view("MBGOP").find(type) != std::string_view::npos;
}

int table_code_page(const tXbTable& table) {
  return code_page_of_dbf_mark(table.CodePageMark());
}

std::string stored_to_program_text(int codePage, std::string_view stored) {
  std::string text;
  if (codePage == 0) {
    if (utf8_valid(stored)) return std::string(stored);
    // An older table without a code-page mark.
    if (code_page_to_utf8(437, stored, text)) return text;
    return std::string(stored);
  }
  if (codePage > 0 && code_page_to_utf8(codePage, stored, text)) return text;
  return std::string(stored);
}

bool program_to_stored_text(int codePage, std::string_view text, std::string& stored) {
  if (codePage == 0) {
    if (!utf8_valid(text)) return false;
    stored.assign(text);
    return true;
  }
  if (codePage < 0) {
    stored.assign(text);
    return true;
  }
  return utf8_to_code_page(codePage, text, stored);
}

bool seek_key_to_stored(int codePage, std::string_view key, std::string& stored) {
  if (codePage == 0 && !utf8_valid(key)) {
    stored.assign(key);
    return true;
  }
  return program_to_stored_text(codePage, key, stored);
}

// ---- tRecordDescr

tRecordDescr::tRecordDescr(tTableDescr* table, int32_t record) : table_(table), record_(record) {
  table_->AddRef();
}

tRecordDescr::~tRecordDescr() {
  table_->Release();
}

int32_t tRecordDescr::Count() {
  return table_->FieldCount();
}

tTmpStr tRecordDescr::ItemText(int32_t field) {
  return table_->FieldName(field);
}

int32_t tRecordDescr::FindText(const tStr& name) {
  return table_->FieldNumber(name);
}

tDescriptor* tRecordDescr::GetItem(int32_t field) {
  if (field == -1) return nullptr;
  return new tRecFieldDescr(table_, field);
}

char tRecordDescr::FieldType(int32_t field) {
  return table_->FieldType(field);
}

bool tRecordDescr::Flush() {
  tXbTable* table = table_->GetBaseHandle();
  if (table == nullptr || table->RecordNumber() != record_) return true;
  const int32_t answer = table->Flush();
  if (answer == kXbOk) return true;
  store(map_code(answer));
  return false;
}

tXbField* tRecordDescr::GetFieldHandle(int32_t field) {
  tXbTable* table = table_->GetBaseHandle();
  if (table == nullptr) {
    store(kDbErrBof);
    return nullptr;
  }
  if (field < 0) return nullptr;
  if (record_ <= 0) {
    store(map_code(-1));  // no record to make current
    return nullptr;
  }
  const int32_t went = table_->Go(record_);
  if (went != kXbOk) {
    store(map_code(went));
    return nullptr;
  }
  tXbField* handle = table->FieldByNumber(field);
  if (handle == nullptr) store(engine_error(), kDbErrFieldName);
  return handle;
}

bool tRecordDescr::GetField(tString& out, int32_t field) {
  tXbField* handle = GetFieldHandle(field);
  if (handle == nullptr) return false;
  if (!handle->HasMemo()) {
    // The common case, a plain field of a table whose text needs no conversion: read in place.
    const std::string_view stored = handle->View();
    if (!conversion_on || (table_code_page(handle->Table()) == 0 && utf8_valid(stored))) {
      out = tString(stored.data(), static_cast<int32_t>(stored.size()));
      return true;
    }
  }
  const std::string stored = handle->HasMemo() ? handle->MemoText() : handle->Text();
  const std::string text =
      conversion_on ? stored_to_program_text(table_code_page(handle->Table()), stored) : stored;
  out = tString(text.c_str(), static_cast<int32_t>(text.size()));
  return true;
}

bool tRecordDescr::GetFieldTrimmedRight(tString& out, int32_t field) {
  tXbField* handle = GetFieldHandle(field);
  if (handle == nullptr) return false;
  if (!handle->HasMemo()) {
    std::string_view stored = handle->View();
    if (!conversion_on || (table_code_page(handle->Table()) == 0 && utf8_valid(stored))) {
      stored = stored.substr(0, stored.find('\0'));  // the text ends at a NUL, as GetField's does
      while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\t')) stored.remove_suffix(1);
      out = tString(stored.data(), static_cast<int32_t>(stored.size()));
      return true;
    }
  }
  tString whole;
  if (!tRecordDescr::GetField(whole, field)) return false;
  out = tString(tSubStr(whole).TrimRight());
  return true;
}

bool tRecordDescr::GetFieldLong(int32_t& out, int32_t field) {
  tXbField* handle = GetFieldHandle(field);
  if (handle == nullptr) return false;
  out = handle->Long();
  return true;
}

bool tRecordDescr::PutField(const tStr& text, int32_t field) {
  tXbField* handle = GetFieldHandle(field);
  if (handle == nullptr) return false;
  int32_t answer = kXbOk;
  if (handle->Type() == 'N' || handle->Type() == 'F') {
    answer = handle->AssignDouble(std::strtod(text.Str(), nullptr));  // not a number: 0
  } else {
    std::string stored;
    if (text.IsEmpty() || !conversion_on) {
      stored = text.Str();
    } else if (!program_to_stored_text(table_code_page(handle->Table()), text.Str(), stored)) {
      // The table's code page cannot hold the text: refused, never changed silently.
      store(kDbErrParameter);
      return false;
    }
    answer = handle->AssignText(stored);
  }
  if (answer != kXbOk) {
    store(map_code(answer));
    return false;
  }
  table_->SetChanged();
  return true;
}

bool tRecordDescr::PutFieldLong(int32_t value, int32_t field) {
  tXbField* handle = GetFieldHandle(field);
  if (handle == nullptr) return false;
  const int32_t answer = handle->AssignLong(value);
  if (answer != kXbOk) {
    // A value the field cannot hold is refused by the engine; report it instead of claiming success.
    store(map_code(answer));
    return false;
  }
  table_->SetChanged();
  return true;
}

// ---- tRecFieldDescr

tRecFieldDescr::tRecFieldDescr(tTableDescr* table, int32_t field)
    : tFixedDescr(kRecFieldItems), table_(table), field_(field) {
  table_->AddRef();
}

tRecFieldDescr::~tRecFieldDescr() {
  table_->Release();
}

bool tRecFieldDescr::GetField(tString& out, int32_t handle) {
  if (handle < 1 || handle > 4) return false;
  tXbTable* table = table_->GetBaseHandle();
  if (table == nullptr) {
    store(kDbErrBof);
    return false;
  }
  const tXbField* field = table->FieldByNumber(field_);
  if (field == nullptr) {
    store(engine_error(), kDbErrFieldName);
    return false;
  }
  switch (handle) {
    case 1:
      out = field->Name().c_str();
      break;
    case 2: {
      const char type[2] = {field->Type(), '\0'};
      out = type;
      break;
    }
    case 3:
      out = tString(static_cast<long>(field->Length()));
      break;
    default:
      out = tString(static_cast<long>(field->Decimals()));
      break;
  }
  return true;
}
