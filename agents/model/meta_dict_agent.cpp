#include "agents/model/meta_dict_agent.h"

#include "foundation/file_name.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "model/dict_table.h"
#include "model/meta_dict.h"
#include "model/meta_record_descr.h"
#include "model/meta_report.h"

namespace {

constexpr int32_t kDdGlbIndex = 0;

// Column names of the cached DDFLD columns, in FieldColumn order.
constexpr const char* kFieldColumnNames[tMetaDictAgent::kFieldColumnCount] = {
    "I_ENTITY", "IDENTIFIER", "NUMBER",   "P_KEY",   "NAME",      "TYPE",    "I_TYPE",   "LEN",
    "DEC",      "I_DOMAIN",   "IMPORTED", "LOGICAL", "REDUNDANT", "PH_NAME", "OLD_NAME", "COUNTER"};

tTmpStr trimmed_field(tDescriptor& row, tTableDescr& table, const char* name) {
  tString text;
  const int32_t field = table.FieldNumber(name);
  if (field <= 0 || !row.GetField(text, field)) return tTmpStr("");
  return tTmpStr(tString(text.Trim()).Str());
}

// Mode 0 for program and computed columns; otherwise by the INHERIT letter.
int32_t inherit_mode(const tStr& category, const tStr& inherit) {
  const tString upperCategory = tString(category).Upper();
  if (upperCategory == tStr("X") || upperCategory == tStr("I")) return tMetaDictAgent::kInheritNever;
  const tString letter = tString(inherit).Upper();
  if (letter == tStr("A")) return tMetaDictAgent::kInheritAlways;
  if (letter == tStr("N")) return tMetaDictAgent::kInheritNever;
  return tMetaDictAgent::kInheritDefault;
}

// Walks the DDM rows of a dictionary table: the inheritance mode of each column (from 1), and,
// when names is given, the position of each named column.
std::vector<int32_t> read_columns(const char* tableName, const char* const* names, int32_t nameCount,
                                  int32_t* positions) {
  std::vector<int32_t> modes = {0};
  tTableDescr* ddm = tMetaTable::GetDdmTable();
  if (ddm == nullptr) return modes;
  tRef<tMetaTableDescr> rows(new tMetaTableDescr(tStr(tableName)));
  for (int32_t record = rows->First(); record != -1; record = rows->Skip(record, 1)) {
    tRef<tDescriptor> row(ddm->GetItem(record));
    if (!row) continue;
    const tString name = tString(trimmed_field(*row, *ddm, "NAME")).Upper();
    modes.push_back(
        inherit_mode(trimmed_field(*row, *ddm, "CATEGORY"), trimmed_field(*row, *ddm, "INHERIT")));
    for (int32_t which = 0; which < nameCount; ++which) {
      if (name == tStr(names[which])) positions[which] = static_cast<int32_t>(modes.size()) - 1;
    }
  }
  clear_db_error();
  return modes;
}

}  // namespace

tMetaDictAgent::tMetaDictAgent() = default;

tMetaDictAgent::tMetaDictAgent(const tStr& dataFolder) : metaDict_(new tMetaDict(dataFolder)) {
  metaDict_->AddRef();
}

tMetaDictAgent::~tMetaDictAgent() {
  if (metaDict_ != nullptr) metaDict_->Release();
}

void tMetaDictAgent::BuildColumnCache() {
  for (int32_t& column : fieldColumns_) column = 0;
  fieldInherit_ = read_columns("DDFLD", kFieldColumnNames, kFieldColumnCount, fieldColumns_);
  viewFieldInherit_ = read_columns("DDVEL", nullptr, 0, nullptr);
}

int32_t tMetaDictAgent::GetInheritMode(int32_t column) const {
  if (column <= 0 || column >= static_cast<int32_t>(fieldInherit_.size())) return kInheritNever;
  return fieldInherit_[static_cast<size_t>(column)];
}

int32_t tMetaDictAgent::GetViewFieldInheritMode(int32_t column) const {
  if (column <= 0 || column >= static_cast<int32_t>(viewFieldInherit_.size())) return kInheritNever;
  return viewFieldInherit_[static_cast<size_t>(column)];
}

int32_t tMetaDictAgent::GetFieldColumn(FieldColumn which) const {
  if (which < 0 || which >= kFieldColumnCount) return 0;
  return fieldColumns_[which];
}

tDictTable* tMetaDictAgent::CreateDictTable(int32_t index, const tStr& folder) {
  if (metaDict_ == nullptr || !metaDict_->IsOpen()) return nullptr;
  tMetaTable* layout = metaDict_->GetTableAt(index);
  if (layout == nullptr) return nullptr;
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  tRef<tIndexesDescr> tags(new tIndexesDescr);
  if (!layout->BuildLayout(*fields, *tags)) {
    clear_db_error();
    return nullptr;
  }
  // The new handle keeps a count of 0 for the caller; a failed one is released through a holder.
  tDictTable* table =
      new tDictTable(folder, tString(tString(layout->Name()).Trim()), fields.Get(), tags.Get());
  bool failed = db_error_code() != 0 || !table->GetDescr()->IsOpen();
  if (!failed && index == kDdGlbIndex) {
    tTableDescr* descr = table->GetDescr();
    const int32_t record = descr->Append();
    failed = record <= 0;
    if (!failed) {
      tRef<tDescriptor> row(descr->GetItem(record));
      row->PutField(tStr(tDataModel::kCurrentVersion), descr->FieldNumber("DALVO_VER"));
      descr->Flush();
    }
  }
  clear_db_error();
  if (failed) {
    tRef<tDictTable> discard(table);
    return nullptr;
  }
  return table;
}

tDictTable* tMetaDictAgent::OpenDictTable(int32_t index, const tStr& modelFolder, const tStr& workFolder,
                                          bool& refused, bool force) {
  refused = false;
  if (metaDict_ == nullptr || !metaDict_->IsOpen()) return nullptr;
  tMetaTable* layout = metaDict_->GetTableAt(index);
  if (layout == nullptr) return nullptr;
  const tString name = tString(tString(layout->Name()).Trim());
  const tString folder = tString(modelFolder).WithBackslash();
  if (!tFileName(tString(folder).Concat(name).Concat(".DBF")).FileExists()) {
    meta_report_line(format_string("Table %s was missing.", name.Str()));
    return CreateDictTable(index, workFolder);
  }
  tDictTable* table = new tDictTable(modelFolder, name);
  const bool copied = table->CopyToWorkFolder(workFolder);
  refused = copied && !CheckTableLayout(index, table, modelFolder, force);
  if (!copied || refused) {
    tRef<tDictTable> discard(table);
    return nullptr;
  }
  return table;
}

bool tMetaDictAgent::CheckTableLayout(int32_t layoutIndex, tDictTable* table, const tStr& modelFolder,
                                      bool force) {
  if (metaDict_ == nullptr || table == nullptr) return false;
  tMetaTable* layout = metaDict_->GetTableAt(layoutIndex);
  return layout != nullptr && layout->CheckTable(table, modelFolder, force);
}
