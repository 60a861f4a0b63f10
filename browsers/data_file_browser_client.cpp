// tDataFileBrowserClient: the columns and sort orders of an entity's own data file.

#include "browsers/data_file_browser_client.h"

#include <string>

#include "foundation/collect.h"
#include "foundation/table_descr.h"
#include "platform/xbase/index.h"
#include "platform/xbase/table.h"

// Serves a data file's columns and index tags to a grid, both read through the table descriptor of
// the base client. MakeField matches each file field by name against the shared column list, which
// stays referenced from construction to destruction. The sort-order methods walk the tags of the
// open table handle and report none when there is no handle.
tDataFileBrowserClient::tDataFileBrowserClient(tTableDescr* table, tDataModelAgent* agent,
                                               pFldData_tCollect* columns)
    : tDataDictBrowserClient(table, agent), columns_(columns) {
  if (columns_) columns_->AddRef();
}

tDataFileBrowserClient::~tDataFileBrowserClient() {
  if (columns_) columns_->Release();
}

tXbaseBrowserField* tDataFileBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  // The plain descriptor field: the dictionary client's look from the meta dictionary does not
  // apply to a user's data file.
  tXbaseBrowserField* field = tDescriptorBrowserClient::MakeField(fieldNumber, description);
  if (field == nullptr) return nullptr;
  if (columns_ != nullptr) {
    // Names match regardless of ASCII case, and the first match wins; a field without one keeps
    // the title the base gave it.
    const std::string name = ascii_upper(field->name.Str());
    for (int32_t index = 1; index <= columns_->Count(); ++index) {
      tFldData* column = columns_->At(index);
      if (column == nullptr || ascii_upper(column->name.Str()) != name) continue;
      field->title = column->title;
      // A blank message falls back to the title.
      field->description = trimmed_text(column->message).IsEmpty() ? column->title : column->message;
      break;
    }
  }
  // Set outside the lookup, so unmatched fields are locked too.
  field->readOnly = true;
  return field;
}

bool tDataFileBrowserClient::HasSortOrders() {
  if (!hasSortOrders_) return false;
  tTableDescr* table = GetDescriptor();
  tXbTable* handle = table != nullptr ? table->GetBaseHandle() : nullptr;
  return handle != nullptr && handle->NextTag(nullptr) != nullptr;
}

void tDataFileBrowserClient::ListSortOrders(tStringList* names, tStringList* keys) {
  // Clearing before the handle check keeps stale entries out when no table is open.
  if (names) names->RemoveAll();
  if (keys) keys->RemoveAll();
  tTableDescr* table = GetDescriptor();
  tXbTable* handle = table != nullptr ? table->GetBaseHandle() : nullptr;
  if (handle == nullptr) return;
  for (tXbTag* tag = handle->NextTag(nullptr); tag != nullptr; tag = handle->NextTag(tag)) {
    const tString name = trimmed_text(tString(tag->Name().c_str()));
    if (names) names->Add(name);
    // The tag name doubles as key, so both lists stay parallel.
    if (keys) keys->Add(name);
  }
}
