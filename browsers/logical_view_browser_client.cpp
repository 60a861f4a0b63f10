// The logical-view client: one column list of a view, its numbering, the removal of a row from
// one list, the computed source and path columns, the path and expression buttons, and the seam
// to the logical-view editor.

#include "browsers/logical_view_browser_client.h"

#include <utility>

#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/table_descr.h"
#include "gui/browser/browser_field.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/path.h"
#include "model/path_manager.h"
#include "views/log_view.h"

namespace {

constexpr uint32_t kPathButtonText = 30368;
constexpr uint32_t kExprButtonText = 30369;
constexpr uint32_t kSortNotSupported = 30348;
constexpr uint32_t kYesText = 30285;
constexpr uint32_t kInvalidName = 32215;
constexpr uint32_t kPathTitle = 31870;
constexpr uint32_t kColumnTitle = 31871;
constexpr uint32_t kPathToEntity = 39123;
constexpr uint32_t kExpressionEditorMissing = 39120;

// A function-local static is built on first use, so a seam can be installed even while other
// static objects are still being constructed.
tViewEditorSeam& installed_seam() {
  static tViewEditorSeam seam;
  return seam;
}

}  // namespace

// The old seam is moved out before the new one goes in, so whoever installs one temporarily can
// put the previous one back by passing the returned value in again.
tViewEditorSeam set_view_editor_seam(tViewEditorSeam seam) {
  tViewEditorSeam previous = std::move(installed_seam());
  installed_seam() = std::move(seam);
  return previous;
}

// Hands out a reference to the one installed object, not a copy: a caller that keeps it sees the
// functions of any later installation.
const tViewEditorSeam& view_editor_seam() {
  return installed_seam();
}

// The message goes through the main view; while there is none, nothing is shown.
void tell_view_editor_missing(uint32_t textId) {
  if (tMainView* view = main_view()) view->ShowInfo(tResStr(tResID(textId)));
}

tLogicalViewBrowserClient::tLogicalViewBrowserClient(tTableDescr* table, tDataModelAgent* agent,
                                                     tLogView* view)
    : tDataDictBrowserClient(table, agent), view_(view) {
  // A client may be made without a view; listKind_ then stays 0. With one, the count taken here is
  // given back in the destructor.
  if (view_ != nullptr) {
    view_->AddRef();
    listKind_ = view_->GetListKind();
  }
}

// Destroys the buttons itself too, so a client that goes away without a Cleanup does not leave
// them behind.
tLogicalViewBrowserClient::~tLogicalViewBrowserClient() {
  ReleaseRecord();
  if (view_ != nullptr) view_->Release();
  DestroyEditorButtons();
}

void tLogicalViewBrowserClient::Cleanup() {
  DestroyEditorButtons();
  tDataDictBrowserClient::Cleanup();
}

tDalvoBrowserClient* tLogicalViewBrowserClient::Clone() {
  // The constructor takes the copy's own count on view_, so original and copy can go away in
  // either order. Column positions are not carried over: they start at 0 and are set when the copy
  // gets its own fields.
  auto* copy = new tLogicalViewBrowserClient(GetDescriptor(), GetAgent(), view_);
  copy->listKind_ = listKind_;  // the list this client shows, whatever the view shows now
  return copy;
}

// Goes by the kind remembered in this client, not the view's present one, so numbering, editing
// and removal keep working on the same list when the view later shows another.
const char* tLogicalViewBrowserClient::GetListNumberField() const {
  return tLogView::GetNumberField(listKind_);
}

// ---------------------------------------------------------------------------------------------
// Rows and columns

tVFieldDescr* tLogicalViewBrowserClient::ColumnOf(int32_t record) {
  // Row numbers start at 1, so 0 and the -1 of a failed append give null. The pointer is the
  // client's cached record: do not use it after ReleaseRecord, and read what is needed later
  // beforehand.
  return record > 0 ? dynamic_cast<tVFieldDescr*>(GetRecord(record)) : nullptr;
}

// Trimmed and upper-cased, so the comparisons in this class must be made with upper-case names
// such as "KEY_FIELD".
tString tLogicalViewBrowserClient::ColumnName(int32_t field) {
  return tString(trimmed_text(GetFieldName(field)).Upper());
}

// Looks up the entity field behind the column; tRef holds it just for the check. A column without
// an entity field (field id 0), such as an expression, is never a key here.
bool tLogicalViewBrowserClient::IsKeyOfAutoKeys(tVFieldDescr* row) {
  tDataModel* model = GetModel();
  tGlobalsDescr* globals = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  if (row == nullptr || globals == nullptr || !globals->IsAutoPKey()) return false;
  tRef<tDescriptor> found(row->GetFieldId() != 0 ? model->GetFieldById(row->GetFieldId()) : nullptr);
  auto* field = dynamic_cast<tFieldDescr*>(found.Get());
  return field != nullptr && field->IsKey();
}

tXbaseBrowserField* tLogicalViewBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* made = tDataDictBrowserClient::MakeField(fieldNumber, description);
  if (made == nullptr) return nullptr;
  // Only the list's own number is edited here: the others belong to the other lists.
  const tString name = tString(trimmed_text(made->name).Upper());
  // In the GROUP BY list, for example, GROUP stays editable while NUMBER and ORDER become
  // read-only.
  if ((name == tStr("NUMBER") || name == tStr("GROUP") || name == tStr("ORDER")) &&
      !(name == tStr(GetListNumberField())))
    made->readOnly = true;
  return made;
}

// Both computed columns are added from inside the call for a real column, ahead of handing that
// column to the base, which puts them in front of it. If the very first column is already a joined
// one, the order becomes source, path, joined column. A non-zero position marks a column as added,
// so later calls skip it.
void tLogicalViewBrowserClient::AddField(tXbaseBrowserField* field) {
  if (columnColumn_ == 0) {
    columnColumn_ = AddComputedColumn({kColumnColumn, 'C', "column", kColumnTitle, 0, 50, 50, true});
  }
  if (pathColumn_ == 0 && IsJoinedColumn(field)) {
    // Not read-only: its editor opens (read-only) to carry the "&Path" button.
    pathColumn_ = AddComputedColumn({kPathColumn, 'C', "pathdescr", kPathTitle, 0, 80, 80, false});
  }
  tDataDictBrowserClient::AddField(field);
}

// ---------------------------------------------------------------------------------------------
// Display values and stored values

void tLogicalViewBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  // The test for 0 is needed because columnColumn_ is itself 0 until the column is added; without
  // it field 0 would pass for the source column.
  if (field != 0 && field == columnColumn_) {
    tVFieldDescr* row = ColumnOf(record);
    text = row != nullptr ? tString(row->GetSourceText()) : tString();
    return;
  }
  // For a key field under automatic primary keys the cell shows "yes" whatever KEY_FIELD holds;
  // only the display changes, the record is not written.
  if (field != 0 && field != pathColumn_ && ColumnName(field) == tStr("KEY_FIELD") &&
      IsKeyOfAutoKeys(ColumnOf(record))) {
    text = tResStr(tResID(kYesText));
    return;
  }
  tDataDictBrowserClient::GetCellValue(record, field, text);
}

bool tLogicalViewBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  // Computed columns have no field to store into. The path column needs this refusal in
  // particular, since its editor does open.
  if (field != 0 && (field == columnColumn_ || field == pathColumn_)) return false;
  if (ColumnName(field) == tStr("NAME")) {
    tDataModel* model = GetModel();
    tGlobalsDescr* globals = model != nullptr ? model->GetGlobalsDescr() : nullptr;
    // The name is checked by the rules of the model's database system; without globals an empty
    // system name is passed. Without a model no name is accepted.
    const tString dbms = globals != nullptr ? trimmed_text(globals->GetDbms()) : tString();
    if (model == nullptr || !model->IsValidName(trimmed_text(text), dbms, false)) {
      Warn(kInvalidName);
      return false;
    }
  }
  return tDataDictBrowserClient::SetCellValue(record, field, text);
}

// ---------------------------------------------------------------------------------------------
// Editable cells

bool tLogicalViewBrowserClient::CanEditCell(int32_t record, int32_t field) {
  if (IsReadOnly() || !tDataDictBrowserClient::CanEditCell(record, field)) return false;
  const tString name = ColumnName(field);
  if (name == tStr("EXPR")) {
    tVFieldDescr* row = ColumnOf(record);
    // Only a column built on neither an entity field nor another view's column has an expression
    // of its own to edit.
    return row != nullptr && row->GetFieldId() == 0 && row->GetVFieldId() == 0;
  }
  if (name == tStr("KEY_FIELD")) {
    tVFieldDescr* row = ColumnOf(record);
    tDataModel* model = GetModel();
    tGlobalsDescr* globals = model != nullptr ? model->GetGlobalsDescr() : nullptr;
    // Without automatic primary keys, or for a column taken from another view, the base's
    // permission stands. Otherwise the column needs an entity field that is not a key: key fields
    // are fixed to "yes", and an expression column finds no field and is refused.
    if (row == nullptr || globals == nullptr || !globals->IsAutoPKey() || row->GetVFieldId() != 0)
      return true;
    tRef<tDescriptor> found(row->GetFieldId() != 0 ? model->GetFieldById(row->GetFieldId()) : nullptr);
    auto* entityField = dynamic_cast<tFieldDescr*>(found.Get());
    return entityField != nullptr && !entityField->IsKey();
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// New rows and removal

int32_t tLogicalViewBrowserClient::NewRecord() {
  tTableDescr* table = GetDescriptor();
  if (table == nullptr || IsReadOnly()) return -1;
  const char* numberField = GetListNumberField();
  // The list's highest number is read before the append, so the new row cannot influence it. With
  // 4 as the last number the new row gets 5.
  const int32_t last =
      tString(table->GetLastFieldValue(tLogView::GetNumberTag(listKind_), numberField, true)).Trim().ToLong();
  // The descriptor source's append: the dictionary client's numbering of NUMBER does not apply
  // to a list that numbers itself.
  const int32_t record = tDescriptorBrowserClient::NewRecord();
  if (record <= 0) return record;
  if (tVFieldDescr* row = ColumnOf(record)) {
    put_field_long(row->GetComponent(0), numberField, last + 1);
    row->Flush();
  }
  // The cached record is let go before the grids are repositioned.
  ReleaseRecord();
  RepositionBrowsers(false);
  return record;
}

bool tLogicalViewBrowserClient::RemoveRecord(int32_t record) {
  tVFieldDescr* row = ColumnOf(record);
  if (row == nullptr) return false;
  const char* numberField = GetListNumberField();
  // Everything needed after the removal is copied out now, because row may no longer be valid once
  // the record is deleted or released.
  const int32_t fieldId = row->GetFieldId();
  const int32_t otherColumn = row->GetVFieldId();
  const int32_t identifier = row->GetIdentifier();
  const int32_t viewId = row->GetViewId();
  const int32_t number = object_long(row->GetComponent(0), numberField);
  // This list's number is cleared first so that IsUnused does not count the very list the row is
  // leaving. Take a row with NUMBER 3 and ORDER 1, removed from the select list: NUMBER becomes 0,
  // ORDER still uses the row, and the record stays. With NUMBER 3 alone it is unused and goes to
  // the base for deletion.
  put_field_long(row->GetComponent(0), numberField, 0);
  bool removed = false;
  if (row->IsUnused()) {
    // The number is put back before the base is asked, so a removal that does not go through
    // leaves the row at its old place in the list.
    put_field_long(row->GetComponent(0), numberField, number);
    removed = tDataDictBrowserClient::RemoveRecord(record);
  } else {
    // Still used by another list, a condition or an expression: it only leaves this list.
    row->Flush();
    ReleaseRecord();
    RepositionBrowsers(true);
    removed = true;
  }
  // Both ids 0 means an expression column. References to it by identifier are taken out of the
  // view's columns, and the grids are repositioned again only if at least one was changed.
  if (removed && fieldId == 0 && otherColumn == 0 && GetModel() != nullptr) {
    tRef<tVFieldsDescr> columns(GetModel()->NewViewFieldsDescr(viewId, nullptr));
    if (columns && columns->RemoveExpressionReferences(identifier) > 0) RepositionBrowsers(true);
  }
  return removed;
}

// The order of the rows is the list's own numbering, so a request to sort is answered with a
// message and changes nothing.
void tLogicalViewBrowserClient::SortOnField(int32_t, tBrowser*) {
  Inform(kSortNotSupported);
}

// ---------------------------------------------------------------------------------------------
// The path and expression buttons

bool tLogicalViewBrowserClient::HasPath(int32_t record) {
  tVFieldDescr* row = ColumnOf(record);
  tDataModel* model = GetModel();
  // Path id 0 means no join path. An id the path manager cannot find counts as no path too, so
  // callers may use the found path without checking.
  if (row == nullptr || model == nullptr || row->GetPathId() == 0) return false;
  tPathManager* paths = model->GetPathManager();
  return paths != nullptr && paths->FindPath(row->GetPathId()) != nullptr;
}

tString tLogicalViewBrowserClient::PathText(int32_t record) {
  // HasPath has established the row, the model, the path manager and the path, which is why none
  // of them is tested again below.
  if (!HasPath(record)) return tString();
  tVFieldDescr* row = ColumnOf(record);
  tPathManager* paths = GetModel()->GetPathManager();
  tPath* path = paths->FindPath(row->GetPathId());
  tString description;
  // The description is made from the view's base entity, read through the row's joined View
  // record.
  path->Describe(paths, description, object_long(row, "View->I_ENTITY"));
  tString text = tResStr(tResID(kPathToEntity));
  text += object_text(row, "Field Entity->NAME");
  text += ":\n";
  text += description;
  return text;
}

bool tLogicalViewBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area,
                                              tBrowser* browser, COLORREF background, int32_t alignment) {
  const bool pathCell = field != 0 && field == pathColumn_;
  // The path cell gets its button even where editing is refused; an EXPR cell gets one only if it
  // may be edited.
  const bool exprCell = !pathCell && ColumnName(field) == tStr("EXPR") && CanEditCell(record, field);
  tRect editorArea = area;
  tRect buttonArea{};
  // The cell is divided before the base opens the editor, so the editor covers just its own part
  // and leaves room for the button.
  if (pathCell || exprCell) SplitButtonArea(editorArea, buttonArea, 3, 2);
  if (!tDataDictBrowserClient::BeginCellEdit(record, field, editorArea, browser, background, alignment))
    return false;
  if (!pathCell && !exprCell) return true;
  tXbaseBrowserField* description = GetFieldDescription(field);
  tBrowserField* kind = description != nullptr ? description->kind : nullptr;
  // The text cannot be typed over: a path is only described, and an expression is changed through
  // its window.
  if (auto* edit = kind != nullptr ? dynamic_cast<tEdit*>(kind->GetEditControl()) : nullptr)
    edit->SetReadOnly(true);
  if (pathCell) {
    DestroyButton(pathButton_);
    // The path button carries 0, as its handler asks for the edited record itself; the expression
    // button carries the record, which its handler uses directly.
    pathButton_ = MakeEditorButton(buttonArea, browser, kPathButtonText,
                                   make_handler(&tLogicalViewBrowserClient::OnPathButton), 0);
    pathButton_->Enable(HasPath(record));
    pathButton_->Show();
  } else {
    DestroyButton(exprButton_);
    exprButton_ = MakeEditorButton(buttonArea, browser, kExprButtonText,
                                   make_handler(&tLogicalViewBrowserClient::OnExprButton), record);
    exprButton_->Show();
  }
  return true;
}

bool tLogicalViewBrowserClient::EndCellEdit(bool discard, bool leavingRecord) {
  // When the base refuses to end the edit, the editor stays open and must keep its button.
  if (!tDataDictBrowserClient::EndCellEdit(discard, leavingRecord)) return false;
  DestroyEditorButtons();
  return true;
}

void tLogicalViewBrowserClient::MoveCellEditor(const tRect& area) {
  // Works on a copy because area is const; the base then places the editor by that copy. The
  // values 3 and 2 match those in BeginCellEdit, so the button keeps its layout when the cell
  // moves.
  tRect cell = area;
  for (tPushButton* button : {pathButton_, exprButton_})
    if (button != nullptr && !button->IsHidden()) PlaceButton(cell, button, 3, 2);
  tDataDictBrowserClient::MoveCellEditor(cell);
}

void tLogicalViewBrowserClient::DestroyEditorButtons() {
  DestroyButton(pathButton_);
  DestroyButton(exprButton_);
}

bool tLogicalViewBrowserClient::OnPathButton(tClassX*, int32_t) {
  if (pathButton_ == nullptr) return true;
  const tString text = PathText(GetEditedRecord());
  if (text.IsEmpty()) return true;
  // The description is data: shown as it is, never used as a format.
  show_message_box(pathButton_->GetHandle(), MB_OK, 1, 0, "Dalvo", "%s", text.Str());
  return true;
}

bool tLogicalViewBrowserClient::OnExprButton(tClassX*, int32_t record) {
  if (exprButton_ == nullptr) return true;
  const tViewEditorSeam& seam = view_editor_seam();
  if (!seam.editExpression) {
    tell_view_editor_missing(kExpressionEditorMissing);
    return true;
  }
  // False means the expression was not changed, so the editor's text still holds.
  if (!seam.editExpression(this, record)) return true;
  // The open editor shows what the cell holds now.
  tXbaseBrowserField* description = GetFieldDescription(GetEditedField());
  if (description != nullptr && description->kind != nullptr) {
    // The cached record may still hold the old expression; releasing it makes GetCellValue read
    // the row again.
    ReleaseRecord();
    tString shown;
    GetCellValue(record, GetEditedField(), shown);
    description->kind->SetEditorText(trimmed_text(shown));
  }
  return true;
}
