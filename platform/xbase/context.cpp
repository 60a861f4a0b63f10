#include "platform/xbase/context.h"

#include <strings.h>

#include <algorithm>

#include "platform/xbase/table.h"

namespace {

// The native path of a table's data file: ".DBF" added when the name has no extension.
std::string data_file_path(std::string_view fileName) {
  std::string name(fileName);
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    name += ".DBF";
  }
  return xb_native_path(name);
}

}  // namespace

tXbContext::~tXbContext() {
  while (!tables_.empty()) {
    CloseTable(tables_.back().get());
  }
}

tXbTable* tXbContext::OpenTable(std::string_view fileName) {
  if (fileName.empty()) {
    Fail(kXbErrOpen);
    return nullptr;
  }
  const std::string path = data_file_path(fileName);
  if (InIndexBatch()) {
    // The files opened again must hold what the open table kept in memory.
    for (const std::unique_ptr<tXbTable>& open : tables_) {
      if (open->DataFileName() == path && open->IndexFlushDeferred()) open->FlushFiles(true);
    }
  }
  std::unique_ptr<tXbTable> table(new tXbTable(*this));
  const int32_t result = table->OpenFiles(path, openProductionIndex);
  if (result != kXbOk) {
    Fail(result < 0 ? result : kXbErrOpen);
    return nullptr;
  }
  tables_.push_back(std::move(table));
  return tables_.back().get();
}

tXbTable* tXbContext::CreateTable(std::string_view fileName, const std::vector<tXbFieldInfo>& fields,
                                  const std::vector<tXbTagInfo>& tags) {
  if (fileName.empty()) {
    Fail(kXbErrCreate);
    return nullptr;
  }
  std::unique_ptr<tXbTable> table(new tXbTable(*this));
  const int32_t result = table->CreateFiles(data_file_path(fileName), fields, tags);
  if (result != kXbOk) {
    Fail(result < 0 ? result : kXbErrCreate);
    return nullptr;
  }
  tables_.push_back(std::move(table));
  return tables_.back().get();
}

int32_t tXbContext::EndIndexBatch() {
  if (indexBatches_ == 0) return Fail(kXbErrParameter);
  if (--indexBatches_ > 0) return kXbOk;
  int32_t result = kXbOk;
  // The flushes the batch held back are completed: data, memo and index files together, so
  // that no index file on disk runs ahead of its data file.
  for (const std::unique_ptr<tXbTable>& table : tables_) {
    if (!table->IndexFlushDeferred()) continue;
    const int32_t written = table->FlushFiles(true);
    if (result == kXbOk) result = written;
  }
  return result;
}

int32_t tXbContext::CloseTable(tXbTable* table) {
  const auto found =
      std::find_if(tables_.begin(), tables_.end(),
                   [table](const std::unique_ptr<tXbTable>& open) { return open.get() == table; });
  if (found == tables_.end()) {
    return Fail(kXbErrParameter);
  }
  std::unique_ptr<tXbTable> closing = std::move(*found);
  tables_.erase(found);
  const int32_t result = closing->CloseFiles();
  return result < 0 ? Fail(result) : result;
}

tXbTable* tXbContext::TableByAlias(std::string_view alias) const {
  for (const auto& table : tables_) {
    if (table->Alias().size() == alias.size() &&
        ::strncasecmp(table->Alias().data(), alias.data(), alias.size()) == 0) {
      return table.get();
    }
  }
  return nullptr;
}
