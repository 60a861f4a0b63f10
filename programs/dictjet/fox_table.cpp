#include "programs/dictjet/fox_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/record_descr.h"
#include "platform/text/text_case.h"
#include "platform/xbase/context.h"
#include "platform/xbase/error_code.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/field.h"
#include "platform/xbase/index.h"
#include "platform/xbase/table.h"

namespace {

constexpr const char* kNotOpen = "Table was not Opened";

int32_t hide_deleted(void* data) {
  return static_cast<tXbTable*>(data)->IsDeleted() ? kXbFilterSkip : kXbFilterKeep;
}

std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string fox_value_text(const tFoxValue& value) {
  if (const bool* truth = std::get_if<bool>(&value)) return *truth ? "True" : "False";
  if (const int32_t* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  return std::get<std::string>(value);
}

tFoxDatabase::tFoxDatabase() : context_(std::make_unique<tXbContext>()) {}

tFoxDatabase::~tFoxDatabase() {
  for (auto& [name, data] : tables_) context_->CloseTable(data.table);
}

void tFoxDatabase::SetPath(const std::string& path) {
  path_ = trim(path);
  if (path_.empty() || (path_.back() != '\\' && path_.back() != '/')) path_ += '\\';
}

std::unique_ptr<tFoxTable> tFoxDatabase::OpenTable(const std::string& name) {
  auto cursor = std::make_unique<tFoxTable>();
  cursor->Open(*this, path_ + name);
  return cursor;
}

void tFoxDatabase::ClearError() {
  context_->ClearError();
}

int32_t tFoxDatabase::ErrorCode() const {
  return context_->ErrorCode();
}

void tFoxTable::Open(tFoxDatabase& database, std::string name) {
  Close();
  database_ = &database;
  if (name.size() < 4 || text_upper(name.substr(name.size() - 4)) != ".DBF") name += ".DBF";
  const std::string key = text_upper(name);
  auto found = database.Tables().find(key);
  if (found != database.Tables().end()) {
    ++found->second.refCount;
    table_ = found->second.table;
  } else {
    tXbTable* opened = database.Context().OpenTable(name);
    if (opened == nullptr) {
      database.ClearError();
      throw tFoxError(8001, "Can't open dbf Table " + name);
    }
    database.Tables()[key] = tTableData{key, opened, 1};
    table_ = opened;
  }
  fileName_ = name;
  filter_.SetUp(table_, &hide_deleted, table_);
  MoveFirst();
}

void tFoxTable::Close() {
  if (table_ == nullptr) return;
  auto found = database_->Tables().find(text_upper(fileName_));
  if (found == database_->Tables().end()) {
    database_->Context().CloseTable(table_);
  } else if (--found->second.refCount == 0) {
    database_->Context().CloseTable(found->second.table);
    database_->Tables().erase(found);
  }
  table_ = nullptr;
  filter_ = tXbFilter{};
}

tXbTable& tFoxTable::Table() {
  if (table_ == nullptr) throw tFoxError(8002, kNotOpen);
  return *table_;
}

void tFoxTable::NoteRecord() {
  record_ = Table().RecordNumber();
}

void tFoxTable::RestoreRecord() {
  tXbTable& table = Table();
  if (record_ >= 1 && record_ <= table.RecordCount() && record_ != table.RecordNumber()) filter_.Go(record_);
}

void tFoxTable::RestoreIndex() {
  if (text_compare_nocase(Index(), tagName_) != 0) SetIndex(tagName_);
}

void tFoxTable::MoveFirst() {
  RestoreIndex();
  filter_.Top();
  NoteRecord();
}

void tFoxTable::MoveLast() {
  RestoreIndex();
  filter_.Bottom();
  NoteRecord();
}

void tFoxTable::MoveNext() {
  RestoreRecord();
  RestoreIndex();
  filter_.Skip(1);
  NoteRecord();
}

bool tFoxTable::Eof() {
  return Table().IsEof();
}

int64_t tFoxTable::RecordCount() {
  return Table().RecordCount();
}

void tFoxTable::AddNew() {
  Table().AppendBlank();
  NoteRecord();
}

void tFoxTable::Delete() {
  RestoreRecord();
  Table().MarkDeleted();
  NoteRecord();
}

void tFoxTable::Seek(const std::string& compare, const std::variant<std::string, double>& key) {
  RestoreIndex();
  const double* number = std::get_if<double>(&key);
  const int32_t answer = number ? filter_.SeekNumber(*number) : filter_.SeekText(std::get<std::string>(key));
  database_->ClearError();
  NoteRecord();
  if (compare != "=") {
    found_ = answer == 0 || answer == kXbAfter;
  } else {
    found_ = answer == 0;
    if (found_ && !number) {
      tXbTag* tag = Table().SelectedTag();
      found_ = tag != nullptr && trim(ParseExpression(tag->Expression())) == trim(std::get<std::string>(key));
    }
  }
}

void tFoxTable::SetIndex(const std::string& name) {
  tXbTable& table = Table();
  const std::string trimmed = trim(name);
  tXbTag* tag = nullptr;
  if (!trimmed.empty()) {
    tag = table.TagByName(trimmed);
    if (tag == nullptr) {
      database_->ClearError();
      throw tFoxError(8002, "Tag " + name + " does not exist");
    }
  }
  table.SelectTag(tag);
  tagName_ = trimmed;
}

std::string tFoxTable::Index() {
  tXbTag* tag = Table().SelectedTag();
  return tag ? tag->Name() : std::string();
}

std::string tFoxTable::ParseExpression(const std::string& expression) {
  tXbTable& table = Table();
  RestoreRecord();
  int32_t error = 0;
  const std::unique_ptr<tXbExpr> compiled =
      tXbExpr::Compile(expression, table.ExprFields(), error, table.IndexCodePage());
  tXbValue value;
  if (!compiled || !table.HasCurrentRecord() ||
      !compiled->Evaluate(tXbRecordView(table, table.RecordBuffer(), nullptr, table.RecordNumber()), value,
                          error)) {
    database_->ClearError();
    return std::string();
  }
  switch (value.type) {
    case tXbValueType::kNumeric: {
      char text[64];
      std::snprintf(text, sizeof text, "%.10g", value.number);
      return text;
    }
    case tXbValueType::kLogical:
      return value.logical ? "T" : "F";
    default:
      return value.text;
  }
}

tFoxValue tFoxTable::Field(const std::string& name) {
  RestoreRecord();
  tXbField* field = Table().FieldByName(name);
  if (field == nullptr) {
    database_->ClearError();
    return std::string();
  }
  const std::string text = trim(
      stored_to_program_text(table_code_page(*table_), field->HasMemo() ? field->MemoText() : field->Text()));
  switch (field->Type()) {
    case 'L':
      return text == "T";
    case 'N':
    case 'F':
      return static_cast<int32_t>(std::nearbyint(text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr)));
    default:
      return text;
  }
}

void tFoxTable::SetField(const std::string& name, const tFoxValue& value) {
  RestoreRecord();
  tXbField* field = Table().FieldByName(name);
  if (field == nullptr) {
    database_->ClearError();
    return;
  }
  const bool* truth = std::get_if<bool>(&value);
  if (field->Type() == 'L' && truth) {
    field->AssignText(*truth ? "T" : "F");
  } else if (field->Type() == 'C' || field->Type() == 'M') {
    field->AssignText(fox_value_text(value));
  } else if (const int32_t* number = std::get_if<int32_t>(&value)) {
    field->AssignDouble(*number);
  } else {
    field->AssignDouble(truth ? (*truth ? 1 : 0) : std::strtod(fox_value_text(value).c_str(), nullptr));
  }
  Table().Flush();
}
