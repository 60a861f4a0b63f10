// tSqlBrowserClient, editing: the per-row edit buffer, the cell editors with the "&Lkp" button on
// foreign-key columns, the INSERT, UPDATE and DELETE of rows through the live table descriptor,
// and the look-up window that picks a parent row for a foreign key.
//
// A row end runs, in this order (EndCellEdit):
//   1. a skipped end (after a dropped edit) answers false once;
//   2. a plain cell end stores the editor's text in the buffer;
//   3. without an open editor, a pending new row or edited row is written;
//   4. with an open editor: the guard against re-entry (message boxes dispatch messages);
//   5. a drop puts the starting text back and keeps the editor open;
//   6. the editor's text goes into the buffer;
//   7. a new row is inserted (a failure asks whether to cancel it; No keeps the typed row);
//   8. an edited row is updated (a failure asks whether to cancel the change; No keeps it);
//   9. the editor closes, the grids are repositioned or redrawn.

#include <algorithm>
#include <string>

#include "browsers/lookup_browser.h"
#include "browsers/sql_browser_client.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/browser/browser.h"
#include "gui/browser/browser_field.h"
#include "gui/button.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "platform/os/path.h"
#include "platform/win32/win32.h"

namespace {

constexpr uint32_t kUpdateError = 30352;    // "Error found when updating the row"
constexpr uint32_t kInsertError = 30353;    // "Error found when inserting the row"
constexpr uint32_t kCancelUpdate = 30354;   // "Cancel the last update ?"
constexpr uint32_t kCancelInsert = 30355;   // "Cancel the last insert ?"
constexpr uint32_t kKeyAssigned = 30356;    // "The primary key of the row that was inserted ..."
constexpr uint32_t kNoValues = 30357;       // "You must provide values to the columns ..."
constexpr uint32_t kLookUpCaption = 30359;  // "Lookup in Table %s"
constexpr uint32_t kNoKeyInsert = 30360;
constexpr uint32_t kNoKeyDelete = 30361;
constexpr uint32_t kLookUpButton = 30362;  // "&Lkp"
constexpr uint32_t kNoKeyUpdate = 30374;

// One guard for every table-data client: a message box of one of them dispatches messages that
// could end the edit of another.
bool ending_in_progress = false;

tSqlBrowserClient::tLookUpRunner& look_up_runner() {
  static tSqlBrowserClient::tLookUpRunner runner;
  return runner;
}

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

void show_info(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowInfo(text);
}

void show_warning(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

bool ask_yes_no(const tStr& text) {
  tMainView* view = main_view();
  return view != nullptr && view->AskYesNo(text, 2);
}

tString catalog(uint32_t id) {
  return tString(tResStr(tResID(id)));
}

// "<what went wrong> <the driver's text>" and the question on a line of its own.
tString failure_question(uint32_t what, uint32_t question) {
  return catalog(what)
      .Concat(" ")
      .ConcatStr(odbc_object()->LastError)
      .Concat("\n")
      .ConcatStr(catalog(question));
}

}  // namespace

tSqlBrowserClient::tLookUpRunner tSqlBrowserClient::SetLookUpRunner(tLookUpRunner runner) {
  tLookUpRunner previous = std::move(look_up_runner());
  look_up_runner() = std::move(runner);
  return previous;
}

// ---- the edit buffer

std::optional<std::string> tSqlBrowserClient::GetBufferedText(int32_t field) const {
  if (field < 1 || field > static_cast<int32_t>(editBuffer_.size())) return std::nullopt;
  return editBuffer_[field - 1];
}

bool tSqlBrowserClient::HasBufferedValues() const {
  return FirstBufferedField() > 0;
}

int32_t tSqlBrowserClient::FirstBufferedField() const {
  for (size_t index = 0; index < editBuffer_.size(); ++index)
    if (editBuffer_[index]) return static_cast<int32_t>(index + 1);
  return 0;
}

void tSqlBrowserClient::ClearEditBuffer(bool remake) {
  if (remake) {
    editBuffer_.assign(static_cast<size_t>(std::max(GetFieldCount(), 0)), std::nullopt);
  } else {
    std::fill(editBuffer_.begin(), editBuffer_.end(), std::nullopt);
  }
  bufferRecord_ = -1;
}

void tSqlBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  if (field >= 1 && field <= static_cast<int32_t>(editBuffer_.size()) && editBuffer_[field - 1] &&
      (record == bufferRecord_ || (creating_ && record == newRow_))) {
    text = tString(editBuffer_[field - 1]->c_str());
    return;
  }
  text = "";
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr || table_ == nullptr || record < 1) return;
  std::string value;
  bool isNull = false;
  if (table_->GetValue(record, description->fieldNumber, value, isNull)) text = tString(value.c_str());
}

bool tSqlBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  if (field < 1 || field > static_cast<int32_t>(editBuffer_.size())) return false;
  // A buffer belongs to one row: values typed for another row are not carried over to this one.
  if (bufferRecord_ != record && bufferRecord_ != -1)
    std::fill(editBuffer_.begin(), editBuffer_.end(), std::nullopt);
  bufferRecord_ = record;
  // A number editor aligns its text; the value is the number alone. Other texts are kept as
  // typed: trailing blanks are cut only where the column is fixed-length CHAR (when bound).
  tXbaseBrowserField* description = GetFieldDescription(field);
  const bool number = description != nullptr && description->type == 'N';
  editBuffer_[field - 1] = number ? std::string(trimmed(text).Str()) : std::string(text.Str());
  return true;
}

tSqlRowValues tSqlBrowserClient::BufferValues(bool forInsert) {
  tSqlRowValues values(static_cast<size_t>(std::max(table_->GetColumnCount(), 0)));
  for (int32_t field = 1; field <= static_cast<int32_t>(editBuffer_.size()); ++field) {
    const std::optional<std::string>& entry = editBuffer_[field - 1];
    tXbaseBrowserField* description = GetFieldDescription(field);
    if (!entry || description == nullptr) continue;
    const size_t column = description->fieldNumber;
    if (column < 1 || column > values.size()) continue;
    if (!entry->empty())
      values[column - 1] = tSqlCellValue::Of(*entry);
    else if (!forInsert)
      values[column - 1] = tSqlCellValue::Null();
  }
  return values;
}

// ---- cells

bool tSqlBrowserClient::CanEditCell(int32_t record, int32_t field) {
  if (!tDalvoBrowserClient::CanEditCell(record, field)) return false;
  return !IsJoinColumn(field);
}

void tSqlBrowserClient::DestroyLookUpButton() {
  DestroyButton(lookUpButton_);
}

bool tSqlBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser,
                                      COLORREF background, int32_t alignment) {
  if (GetEditedField() != 0) return false;
  if (table_ == nullptr || table_->KeyColumnCount() == 0) {
    show_warning(catalog(kNoKeyUpdate));
    if (GetEditingBrowser() != nullptr) SetEditingBrowser(nullptr);
    return false;
  }
  bool opened = false;
  const int32_t entry = ForeignKeyEntry(field);
  const int32_t relationshipId = entry > 0 ? static_cast<int32_t>(foreignKeyRelationIds_.Get(entry - 1)) : 0;
  tRef<tDescriptor> relationship(entry > 0 && Model() != nullptr ? Model()->GetRelationById(relationshipId)
                                                                 : nullptr);
  if (entry > 0 && relationship && CanEditCell(record, field)) {
    tRect editorArea = area;
    tRect buttonArea;
    SplitButtonArea(editorArea, buttonArea, 3, 2);
    opened = tXbaseBrowserClient::BeginCellEdit(record, field, editorArea, browser, background, alignment);
    if (opened && browser != nullptr) {
      DestroyLookUpButton();
      lookUpButton_ = MakeEditorButton(buttonArea, browser, kLookUpButton,
                                       make_handler(&tSqlBrowserClient::OnLookUp), relationshipId);
      lookUpButton_->Show();
    }
  } else {
    opened = tXbaseBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
  }
  if (opened) {
    tString text;
    GetCellValue(record, field, text);
    startText_ = trimmed(text);
  }
  return opened;
}

void tSqlBrowserClient::MoveCellEditor(const tRect& area) {
  tRect remaining = area;
  if (lookUpButton_ != nullptr && !lookUpButton_->IsHidden()) PlaceButton(remaining, lookUpButton_, 3, 2);
  tDalvoBrowserClient::MoveCellEditor(remaining);
}

void tSqlBrowserClient::CloseEditor() {
  if (GetEditedField() != 0) tDalvoBrowserClient::EndCellEdit(true, false);
}

// ---- rows

int32_t tSqlBrowserClient::NewRecord() {
  newRow_ = -1;
  if (table_ == nullptr || table_->KeyColumnCount() == 0) {
    show_warning(catalog(kNoKeyInsert));
    return -1;
  }
  const int32_t row = table_->Append();
  if (row <= 0) return -1;
  ClearEditBuffer(false);
  inserting_ = true;
  newRow_ = row;
  bufferRecord_ = row;
  creating_ = true;
  FillForeignKeys(row);
  if (row > 0) DestroyLookUpButton();
  RepositionBrowsers(false);
  creating_ = false;
  return row;
}

void tSqlBrowserClient::FillForeignKeys(int32_t record) {
  if (currentRelationId_ != 0 && masterClient_ != nullptr && masterGrid_ != nullptr && scopeStack_.empty()) {
    const int32_t masterRecord = masterGrid_->GetCurrentRecord();
    for (const tForeignKeyLink& link : RelationLinks(currentRelationId_)) {
      const int32_t parentField = masterClient_->FieldOfName(tString(link.parentName.c_str()));
      const int32_t childField = FieldOfName(tString(link.childName.c_str()));
      if (parentField == 0 || childField == 0) continue;
      tString text;
      masterClient_->GetCellValue(masterRecord, parentField, text);
      SetCellValue(record, childField, text);
    }
    return;
  }
  if (scopeStack_.empty()) return;
  const tSqlScopeData& step = scopeStack_.back();
  const tString columns = step.columns;
  const tString values = step.values;
  std::string columnText = columns.Str();
  std::string valueText = values.Str();
  size_t columnStart = 0;
  size_t valueStart = 0;
  for (size_t bar = columnText.find('|'); bar != std::string::npos; bar = columnText.find('|', columnStart)) {
    const std::string column = columnText.substr(columnStart, bar - columnStart);
    const size_t valueBar = valueText.find('|', valueStart);
    const std::string value = valueText.substr(
        valueStart, valueBar == std::string::npos ? std::string::npos : valueBar - valueStart);
    valueStart = valueBar == std::string::npos ? valueText.size() : valueBar + 1;
    columnStart = bar + 1;
    if (const int32_t field = FieldOfName(tString(column.c_str())); field != 0)
      SetCellValue(record, field, tString(value.c_str()));
  }
}

bool tSqlBrowserClient::RemoveRecord(int32_t record) {
  if (!ConfirmRemove(record)) return false;
  if (table_ == nullptr || table_->KeyColumnCount() == 0) {
    show_warning(catalog(kNoKeyDelete));
    return false;
  }
  ClearEditBuffer(false);
  if (inserting_) {
    table_->RemoveCachedRow(record);
    inserting_ = false;
    newRow_ = -1;
    RepositionBrowsers(false);
    return true;
  }
  const bool deleted = table_->DeleteAt(record);
  if (deleted) {
    lastMasterRow_ = 0;
    WarnAffectedRows();
    RepositionBrowsers(true);
  } else if (!odbc_object()->LastError.IsEmpty()) {
    show_warning(odbc_object()->LastError);
    // Mended: a DELETE that matched no row was reported as done; the rows were read again.
    if (table_->LastRowNotFound()) {
      lastMasterRow_ = 0;
      RepositionBrowsers(true);
    }
  }
  return deleted;
}

void tSqlBrowserClient::WarnAffectedRows() {
  // A change that reached more than one row is done, and said (the descriptor's text).
  if (table_->LastAffectedRows() > 1 && !odbc_object()->LastError.IsEmpty())
    show_warning(odbc_object()->LastError);
}

bool tSqlBrowserClient::WriteNewRow(int32_t record, bool& keyAssigned, bool& reopened) {
  keyAssigned = false;
  reopened = false;
  odbc_object()->LastError = "";
  return table_->InsertRow(BufferValues(true), record, keyAssigned, reopened);
}

bool tSqlBrowserClient::WriteRow(int32_t record, bool& reopened) {
  reopened = false;
  odbc_object()->LastError = "";
  const tSqlRowValues values = BufferValues(false);
  const bool written = table_->UpdateRow(values, record, reopened);
  if (!written) return false;
  WarnAffectedRows();
  // Some drivers' scrollable cursors give the row as it was before the change when it is
  // fetched again (PostgreSQL's); the grid must show what the database now holds.
  if (!reopened && record <= table_->LoadedRowCount()) {
    bool stale = false;
    for (size_t column = 1; column <= values.size() && !stale; ++column) {
      const tSqlCellValue& value = values[column - 1];
      if (!value.Given()) continue;
      std::string shown;
      bool isNull = false;
      if (!table_->GetValue(record, static_cast<int32_t>(column), shown, isNull)) continue;
      stale = value.Kind == tSqlCellValue::tKind::kNull
                  ? !isNull && !shown.empty()
                  : trimmed(tString(shown.c_str())).Compare(trimmed(tString(value.Text.c_str()))) != 0;
    }
    if (stale) {
      const tString warning = odbc_object()->LastError;
      table_->Reopen(false);
      odbc_object()->LastError = warning;
      reopened = true;
    }
  }
  return true;
}

bool tSqlBrowserClient::EndCellEdit(bool drop, bool rowEnd) {
  if (skipNextEnd_) {
    skipNextEnd_ = false;
    return false;
  }
  const int32_t field = GetEditedField();
  if (field != 0 && !drop && !rowEnd) {
    const bool ended = tDalvoBrowserClient::EndCellEdit(false, false);
    if (ended) DestroyLookUpButton();
    return ended;
  }
  bool reposition = false;
  bool redraw = false;
  if (field == 0) {
    // No editor open: a pending new row, or an edited row, is written now.
    // Mended: a failed insert dropped the typed row after a warning; it asks as the row end
    // with an editor does, and No keeps the row and its values.
    if (inserting_ && newRow_ > 0) {
      if (!HasBufferedValues()) {
        // A new row nobody typed into: there is nothing to insert and nothing to lose.
        table_->RemoveCachedRow(newRow_);
        ClearEditBuffer(false);
        inserting_ = false;
        newRow_ = -1;
        RepositionBrowsers(true);
        return true;
      }
      bool keyAssigned = false;
      bool reopened = false;
      if (!WriteNewRow(newRow_, keyAssigned, reopened)) {
        if (!ask_yes_no(failure_question(kInsertError, kCancelInsert))) return false;
        keyAssigned = true;
      } else if (keyAssigned) {
        show_info(catalog(kKeyAssigned));
      }
      const int32_t row = newRow_;
      ClearEditBuffer(false);
      inserting_ = false;
      newRow_ = -1;
      if (keyAssigned) {
        table_->RemoveCachedRow(row);
        RepositionBrowsers(true);
      } else if (reopened) {
        RepositionBrowsers(true);
      } else {
        RedrawRecordInBrowsers(row);
      }
      return true;
    }
    // Mended: values typed into a row whose editor was closed stayed in the buffer and would
    // have gone into the next row written.
    if (HasBufferedValues() && bufferRecord_ > 0) {
      bool reopened = false;
      const int32_t row = bufferRecord_;
      if (!WriteRow(row, reopened)) {
        if (table_->LastRowNotFound()) {
          show_warning(odbc_object()->LastError);
          reopened = true;
        } else if (!ask_yes_no(failure_question(kUpdateError, kCancelUpdate))) {
          return false;
        }
      }
      ClearEditBuffer(false);
      if (reopened)
        RepositionBrowsers(true);
      else
        RedrawRecordInBrowsers(row);
    }
    return true;
  }
  if (ending_in_progress) return true;
  ending_in_progress = true;
  const int32_t record = GetEditedRecord();
  tXbaseBrowserField* description = GetFieldDescription(field);
  tBrowserField* kind = description != nullptr ? description->kind : nullptr;
  tString text;
  if (kind != nullptr) kind->GetEditorValue(text);
  const bool changed = trimmed(text).Compare(startText_) != 0;
  if (drop) {
    if (changed && kind != nullptr) kind->ShowValue(startText_);
    if (std::optional<std::string> buffered = GetBufferedText(field)) {
      std::string stored;
      bool isNull = false;
      table_->GetValue(record, description->fieldNumber, stored, isNull);
      if (trimmed(tString(stored.c_str())).Compare(startText_) == 0) editBuffer_[field - 1].reset();
    }
    ending_in_progress = false;
    skipNextEnd_ = true;
    return false;
  }
  if (changed && CanEditCell(record, field) && !SetCellValue(record, field, text)) {
    ending_in_progress = false;
    return false;
  }
  startText_ = trimmed(text);
  const int32_t first = FirstBufferedField();
  bool keyTouched = first > 0 && IsFieldMarked(first);
  if (inserting_) {
    if (first == 0) {
      show_warning(catalog(kNoValues));
      ending_in_progress = false;
      return false;
    }
    bool keyAssigned = false;
    bool reopened = false;
    if (!WriteNewRow(record, keyAssigned, reopened)) {
      if (!ask_yes_no(failure_question(kInsertError, kCancelInsert))) {
        ending_in_progress = false;
        return false;  // the editor and the typed row stay
      }
      keyAssigned = true;
    } else if (keyAssigned) {
      show_info(catalog(kKeyAssigned));
    }
    ClearEditBuffer(false);
    inserting_ = false;
    newRow_ = -1;
    CloseEditor();
    if (keyAssigned) {
      table_->RemoveCachedRow(record);
      reposition = true;
    } else if (reopened) {
      reposition = true;
    } else {
      RedrawRecordInBrowsers(record);
    }
  } else if (first > 0) {
    bool reopened = false;
    const bool written = WriteRow(record, reopened);
    if (!written && table_->LastRowNotFound()) {
      // Mended: an UPDATE that matched no row was reported as done; it is said, the rows have
      // been read again and the typed values go.
      keyTouched = false;
      reopened = true;
      show_warning(odbc_object()->LastError);
    } else if (!written) {
      keyTouched = false;
      if (!ask_yes_no(failure_question(kUpdateError, kCancelUpdate))) {
        ending_in_progress = false;
        return false;
      }
    }
    CloseEditor();
    ClearEditBuffer(false);
    if (reopened) {
      reposition = true;
      redraw = true;
    } else {
      RedrawRecordInBrowsers(record);
    }
    if (written && keyTouched && hasDetail_ && linked_ != nullptr) {
      tRef<tDescriptor> row(table_->GetItem(record));
      linked_->RefreshForMaster(row.Get());
    }
  }
  CloseEditor();
  ending_in_progress = false;
  DestroyLookUpButton();
  if (reposition) {
    tBrowser* editing = GetEditingBrowser();
    tRef<tBrowser> held(editing);
    RepositionBrowsers(true);
    if (editing != nullptr && GetEditingBrowser() != editing) {
      SetEditingBrowser(nullptr);
      SetEditingBrowser(editing);
    }
  }
  if (redraw) RedrawBrowsers();
  return true;
}

bool tSqlBrowserClient::BrowserGotFocus(int32_t record, int32_t field, tBrowser* browser) {
  for (tSqlBrowserClient* other : {hasDetail_ ? linked_ : nullptr, masterClient_}) {
    if (other == nullptr || !other->IsEditing(nullptr) || other->GetEditingBrowser() == nullptr) continue;
    if (!other->EndCellEdit(false, true)) return false;
    if (tBrowser* editing = other->GetEditingBrowser()) editing->BeginEdit();
    if (browser != nullptr) browser->BeginEdit();
    return true;
  }
  return tXbaseBrowserClient::BrowserGotFocus(record, field, browser);
}

// ---- the look-up

bool tSqlBrowserClient::OnLookUp(tClassX*, int32_t relationshipId) {
  tDataModel* model = Model();
  if (model == nullptr) return false;
  tRef<tDescriptor> relationshipRecord(model->GetRelationById(relationshipId));
  auto* relationship = dynamic_cast<tRelationDescr*>(relationshipRecord.Get());
  if (relationship == nullptr) return false;
  tRef<tDescriptor> parentRecord(model->GetEntityById(relationship->GetParentId()));
  auto* parent = dynamic_cast<tEntityDescr*>(parentRecord.Get());
  if (parent == nullptr) return false;
  const tString table = trimmed(parent->GetSourceTableName());
  tRef<tSqlTableDescr> parentRows(new tSqlTableDescr(model, odbc_object(), Connection(), "", "",
                                                     trimmed(model->GetSetting("DBMS")), "", false, false));
  if (!parentRows->Requery(tString("SELECT * FROM ").ConcatStr(QuoteTable(table)), table,
                           trimmed(parent->GetName()))) {
    show_warning(odbc_object()->LastError);
    return false;
  }
  tRef<tSqlBrowserClient> lookUp(new tSqlBrowserClient(parentRows.Get(), agent_, "", nullptr, nullptr));
  lookUp->BuildFields();
  tString caption;
  format_res_string(caption, kLookUpCaption, table);
  auto* view = new tDalvoLookUpBrowserView(caption, lookUp.Get(), agent_, 7, false, 0);
  tRef<tDalvoLookUpBrowserView> heldView(view);
  view->SetHelpTopic(kLookUpHelpContext);
  std::string folder;
  if (auto* erd = dynamic_cast<tErdAgent*>(agent_)) folder = erd->GetModelFolder().Str();
  const std::string file = std::string(table.Str()) + ".lkp";
  if (!folder.empty() && is_safe_file_name(file)) {
    const std::string path = std::string(tString(folder.c_str()).WithBackslash().Str()) + file;
    if (!view->LoadLayout(tString(path.c_str()), false)) view->ShowAllFields();
  } else {
    view->ShowAllFields();
  }
  // Placement below the button when it sits in the upper half of the screen, else above it.
  if (lookUpButton_ != nullptr) {
    const tRect button = lookUpButton_->GetWindowArea();
    tRect area = view->GetWindowArea();
    const int32_t screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int32_t buttonBottom = button.y + button.height - 1;
    if (buttonBottom < screenHeight / 2) {
      area.y = button.y + button.height + 14;
      area.height = std::min(area.height, screenHeight - buttonBottom - 15);
    } else {
      area.height = std::min(area.height, screenHeight - button.y);
      area.y = button.y - area.height - 15;
    }
    view->SetArea(area);
  }
  // The parent row of the current foreign-key values.
  const std::vector<tForeignKeyLink> links = RelationLinks(relationshipId);
  const int32_t record = GetEditedRecord() > 0 ? GetEditedRecord() : bufferRecord_;
  {
    tRowKey pairs;
    for (const tForeignKeyLink& link : links) {
      tString value;
      GetCellValue(record, FieldOfName(tString(link.childName.c_str())), value);
      pairs.emplace_back(link.parentName, value.Str());
    }
    const int32_t found = lookUp->FindRowByValues(&pairs, kLookUpSeconds);
    if (found > 0) view->GoToRecord(found);
  }
  const int32_t chosen = look_up_runner() ? look_up_runner()(view) : view->RunModal();
  if (chosen > 0) {
    tRef<tDescriptor> row(parentRows->GetItem(chosen));
    for (const tForeignKeyLink& link : links) {
      const int32_t column = parentRows->FindColumn(tString(link.parentName.c_str()));
      const int32_t childField = FieldOfName(tString(link.childName.c_str()));
      if (column < 1 || childField == 0) continue;
      tString value;
      row->GetField(value, column);
      SetCellValue(record, childField, value);
      if (childField == GetEditedField())
        if (tBrowserField* kind = GetFieldDescription(childField)->kind) kind->ShowValue(value);
    }
    RedrawRecordInBrowsers(record);
  }
  if (!view->IsDead()) view->Kill();
  lookUp->Cleanup();
  return true;
}
