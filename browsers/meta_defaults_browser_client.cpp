// The attribute defaults client: DEF_VALUE shown by its text in the row's VALUES and chosen from
// them, typed text accepted where the row allows it.

#include "browsers/meta_defaults_browser_client.h"

#include <string>

#include "dictionary/objects/object_table.h"
#include "gui/browser/browser_field.h"

namespace {

// The placeholder list of DEF_VALUE: the real one is the row's VALUES, given when its editor
// opens.
constexpr char kValuePlaceholder[] = " | |";

bool is_default_column(tXbaseBrowserField* column) {
  return column != nullptr && column->name == tStr("DEF_VALUE");
}

}  // namespace

tMetaDefaultsBrowserClient::tMetaDefaultsBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tDalvoBrowserClient* tMetaDefaultsBrowserClient::Clone() {
  return new tMetaDefaultsBrowserClient(GetDescriptor(), GetAgent());
}

tXbaseBrowserField* tMetaDefaultsBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* field = tDataDictBrowserClient::MakeField(fieldNumber, description);
  if (is_default_column(field)) {
    field->values = kValuePlaceholder;
    field->freeValue = true;
  }
  return field;
}

tString tMetaDefaultsBrowserClient::PairedText(const tStr& valueList, const tStr& value) {
  const tStrStr pairs(trimmed_text(valueList));
  const tString wanted = trimmed_text(value);
  const int32_t count = pairs.Count() / 2;
  for (int32_t pair = 1; pair <= count; ++pair) {
    if (trimmed_text(tString(pairs.Field(2 * pair - 1))).Compare(wanted) == 0)
      return trimmed_text(tString(pairs.Field(2 * pair)));
  }
  return tString(value);
}

void tMetaDefaultsBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tDataDictBrowserClient::GetCellValue(record, field, text);
  // An editor being opened is given the stored value, which its list pairs with the text.
  if (!is_default_column(GetFieldDescription(field)) || IsOpeningEditor()) return;
  tDescriptor* row = IsValidRecord(record) ? GetRecord(record) : nullptr;
  if (row == nullptr) return;
  text = PairedText(tString(object_text(row, "VALUES")), text);
}

void tMetaDefaultsBrowserClient::UseComboEditor(int32_t field, bool typedTextAllowed) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  if (column == nullptr) return;
  column->freeValue = typedTextAllowed;
  auto* combo = dynamic_cast<tComboField*>(column->kind);
  if (combo != nullptr && combo->IsFreeText() == typedTextAllowed) return;
  // A combo box takes typed text or not from its making: the column gets a new one, which is
  // safe while no editor is open (BeginCellEdit refuses a second one).
  auto* kind = new tComboField(column->values, column->width, typedTextAllowed);
  kind->AddRef();
  if (column->kind != nullptr) {
    column->kind->DestroyEditor();
    column->kind->Release();
  }
  column->kind = kind;
}

bool tMetaDefaultsBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area,
                                               tBrowser* browser, COLORREF background, int32_t alignment) {
  if (IsEditingField(nullptr)) return false;  // one field edit at a time over all grids
  if (is_default_column(GetFieldDescription(field))) {
    tDescriptor* row = IsValidRecord(record) ? GetRecord(record) : nullptr;
    std::string list;
    bool typedTextAllowed = true;
    if (row != nullptr) {
      list = tString(object_text(row, "VALUES")).Str();
      if (list.empty()) {
        // No values offered: the current value is the only entry, and any other may be typed.
        const std::string current = tString(object_text(row, "DEF_VALUE")).Str();
        list = current + "|" + current + "|";
      } else {
        typedTextAllowed = object_flag(row, "FREE_VALUE");
      }
    }
    UseComboEditor(field, typedTextAllowed);
    if (!list.empty()) SetValueList(field, tString(list.c_str()));
  }
  return tDataDictBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
}
