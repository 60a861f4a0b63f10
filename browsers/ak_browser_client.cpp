// The alternate keys client: key members shown by name and picked with the field-list picker.

#include "browsers/ak_browser_client.h"

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "gui/browser/browser.h"
#include "gui/browser/browser_field.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/handler.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kIncompleteKey = 38910;  // a row left without its name or its columns

constexpr char kKeyList[] = "COL_LIST";
// The button takes 3 × height / 2 pixels of the cell, at most the base's widest button.
constexpr int32_t kButtonNumerator = 3;
constexpr int32_t kButtonDenominator = 2;

}  // namespace

tAKBrowserClient::tAKBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tAKBrowserClient::~tAKBrowserClient() {
  DestroyKeysButton();
}

void tAKBrowserClient::Cleanup() {
  DestroyKeysButton();
  tDataDictBrowserClient::Cleanup();
}

bool tAKBrowserClient::IsKeyList(int32_t field) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  return column != nullptr && column->name == tStr(kKeyList);
}

void tAKBrowserClient::DestroyKeysButton() {
  DestroyButton(keysButton_);
}

void tAKBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  if (!IsKeyList(field)) {
    tDataDictBrowserClient::GetCellValue(record, field, text);
    return;
  }
  // Always the names, also for an editor being opened: the editor is read-only.
  if (!IsValidRecord(record) || GetRecord(record) == nullptr) return;
  tString identifiers;
  tDataDictBrowserClient::GetCellValue(record, field, identifiers);
  text = GetFieldNamesText(tString(identifiers.Trim()));
}

bool tAKBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser,
                                     COLORREF background, int32_t alignment) {
  if (IsEditingField(browser)) return false;
  const bool keyList = IsKeyList(field);
  tRect editorArea = area;
  tRect buttonArea{};
  if (keyList) SplitButtonArea(editorArea, buttonArea, kButtonNumerator, kButtonDenominator);
  if (!tDataDictBrowserClient::BeginCellEdit(record, field, editorArea, browser, background, alignment))
    return false;
  if (!keyList) return true;
  DestroyKeysButton();
  tXbaseBrowserField* column = GetFieldDescription(field);
  tBrowserField* kind = column != nullptr ? column->kind : nullptr;
  if (auto* edit = kind != nullptr ? dynamic_cast<tEdit*>(kind->GetEditControl()) : nullptr)
    edit->SetReadOnly(true);
  pendingText_ = "";
  if (kind != nullptr) kind->GetEditorText(pendingText_);
  // The picker writes into the record, so a cell that cannot be edited gets no button.
  if (CanEditCell(record, field)) {
    keysButton_ = MakeEditorButton(buttonArea, browser, IDS_AK_KEYS_BUTTON,
                                   make_handler(&tAKBrowserClient::OnKeysButton), record);
  }
  return true;
}

bool tAKBrowserClient::OnKeysButton(tClassX* /*sender*/, int32_t record) {
  if (!CanEditCell(record, GetEditedField())) return true;
  tDescriptor* key = GetRecord(record);
  if (key == nullptr) return true;
  PickFieldIds(key, kKeyList, field_long(key, "I_ENTITY"), tResStr(IDS_AK_PICK_CAPTION), kKeysHelpContext);
  return true;
}

bool tAKBrowserClient::EndCellEdit(bool discard, bool leavingRecord) {
  const int32_t field = GetEditedField();
  if (field != 0 && IsKeyList(field)) {
    // The identifier list, not the names the editor shows, is what the edit compares and stores.
    tXbaseBrowserField* column = GetFieldDescription(field);
    if (column != nullptr && column->kind != nullptr) column->kind->SetEditorText(pendingText_);
  }
  if (!tDataDictBrowserClient::EndCellEdit(discard, leavingRecord)) return false;
  DestroyKeysButton();
  return true;
}

uint32_t tAKBrowserClient::GetRequiredColumns(std::vector<const char*>& columns) {
  columns = {"NAME", kKeyList};
  return kIncompleteKey;
}

void tAKBrowserClient::MoveCellEditor(const tRect& area) {
  tRect rest = area;
  if (keysButton_ != nullptr && !keysButton_->IsHidden())
    PlaceButton(rest, keysButton_, kButtonNumerator, kButtonDenominator);
  tDataDictBrowserClient::MoveCellEditor(rest);
}

void tAKBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tString name;
  if (IsValidRecord(record)) {
    if (auto* key = dynamic_cast<tAlternateDescr*>(GetRecord(record))) name = key->GetTitle();
  }
  format_res_string(text, IDS_TREE_DELETE_ALTERNATE_KEY, name);
}
