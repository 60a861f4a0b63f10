// The connections client: the data sources of the driver manager and the model's containers as
// choice lists, containers shown by name, and no password shown or stored.

#include "browsers/connection_browser_client.h"

#include <string>

#include "dictionary/objects/connection_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/collect.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"

namespace {

// "A password is never kept in the model ...": a data source text with a password part.
constexpr uint32_t kNoPasswordInModel = 39100;

// The "0|Default|" head of the container list.
tString default_container_list() {
  return tString("0|").Concat(tResStr(IDS_CHOICE_DEFAULT)).Concat("|");
}

std::string upper_trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return ascii_upper(text.substr(first, last - first + 1));
}

}  // namespace

tConnectionBrowserClient::tConnectionBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tDalvoBrowserClient* tConnectionBrowserClient::Clone() {
  return new tConnectionBrowserClient(GetDescriptor(), GetAgent());
}

bool tConnectionBrowserClient::IsPasswordColumn(const tStr& name) {
  const std::string upper = ascii_upper(name.Str());
  return upper.find("PWD") != std::string::npos || upper.find("PASSW") != std::string::npos;
}

bool tConnectionBrowserClient::HoldsPassword(const tStr& text) {
  // Connect-string parts are "key=value" separated by ";"; a braced value may hold ";" but no
  // key of its own, so a part that starts inside one can only over-report.
  const std::string all = text.Str();
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    const std::string part = all.substr(start, end - start);
    const size_t equals = part.find('=');
    if (equals != std::string::npos) {
      const std::string key = upper_trimmed(part.substr(0, equals));
      if (key == "PWD" || key == "PASSWORD") return true;
    }
    start = end + 1;
  }
  return false;
}

// ---- columns

tXbaseBrowserField* tConnectionBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* field = tDataDictBrowserClient::MakeField(fieldNumber, description);
  if (field == nullptr) return nullptr;
  if (IsPasswordColumn(field->name)) {
    // Deliberate: a model never keeps a password in clear, so such a column is neither shown nor
    // typed into (freed here, the field list never took it).
    field->AddRef();
    field->Release();
    return nullptr;
  }
  if (field->name == tStr("DATA_SOURC") && field->values.IsEmpty()) {
    tRef<tStringList> sources(odbc_object()->GetDataSources(""));
    std::string list;
    for (int32_t position = 1; sources && position <= sources->Count(); ++position) {
      const std::string name = sources->At(position)->Str();
      // A name holding the list's separator would split its entry in two.
      if (name.empty() || name.find('|') != std::string::npos) continue;
      list += name + "|" + name + "|";
    }
    field->values = tString(list.c_str());
  } else if (field->name == tStr("I_DBC")) {
    field->values = default_container_list();
    field->displayWidth = kContainerWidth;
  }
  return field;
}

void tConnectionBrowserClient::RecordAdded(int32_t record) {
  tDataDictBrowserClient::RecordAdded(record);
  tTableDescr* table = GetDescriptor();
  tDescriptor* row = table != nullptr ? GetRecord(record) : nullptr;
  if (row == nullptr) return;
  // The meta dictionary's defaults reach every column, a password one too: it is emptied.
  bool cleared = false;
  for (int32_t number = 1; number <= table->FieldCount(); ++number) {
    if (!IsPasswordColumn(tString(table->FieldName(number)))) continue;
    row->PutField("", number);
    cleared = true;
  }
  if (cleared) ReleaseRecord();
}

// ---- cells

void tConnectionBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tDataDictBrowserClient::GetCellValue(record, field, text);
  tXbaseBrowserField* column = GetFieldDescription(field);
  if (column == nullptr) return;
  if (column->name == tStr("DATA_SOURC")) {
    // Also for an opening editor: a password an older model kept is never shown.
    if (HoldsPassword(text)) text = tOdbcObj::MaskSecrets(text);
    return;
  }
  if (!(column->name == tStr("I_DBC")) || IsOpeningEditor()) return;
  const int32_t containerId = static_cast<int32_t>(tString(text).Trim().ToLong());
  if (containerId < 1) {
    text = tResStr(IDS_CHOICE_DEFAULT);
    return;
  }
  tDataModel* model = GetModel();
  tRef<tDescriptor> container(model != nullptr ? model->GetDbcById(containerId) : nullptr);
  text = container ? tString(object_text(container.Get(), "NAME")) : tString();
}

bool tConnectionBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  if (column == nullptr) return false;
  if (IsPasswordColumn(column->name)) return false;
  if (column->name == tStr("DATA_SOURC") && HoldsPassword(text)) {
    Warn(kNoPasswordInModel);
    return false;
  }
  return tDataDictBrowserClient::SetCellValue(record, field, text);
}

bool tConnectionBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area,
                                             tBrowser* browser, COLORREF background, int32_t alignment) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  tDataModel* model = GetModel();
  if (column != nullptr && column->name == tStr("I_DBC") && model != nullptr) {
    auto* containers = dynamic_cast<tDbcsDescr*>(model->GetDbcsDescr());
    if (containers != nullptr) SetValueList(field, containers->GetIdNameList());
  }
  return tDataDictBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
}

void tConnectionBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tString name;
  if (IsValidRecord(record) && GetModel() != nullptr)
    name = tRef<tConectionDescr>(new tConectionDescr(GetModel(), record))->GetConName();
  format_res_string(text, IDS_TREE_DELETE_CONNECTION, name);
}
