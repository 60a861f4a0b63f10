/*
 * Lets the user choose which fields of a module's table or query are used, in what order and with
 * which flags. The state lives in tDelphiFieldSelection; the two list boxes mirror its Available
 * and Selected items row by row, so a list position less one is the index passed to it. Choosing
 * an entry fills the selection, redraws both lists and ends in FieldSelected, which brings the
 * buttons and check boxes up to date. Each button handler forwards to one method that changes the
 * selection first and then repeats the change in the lists. Closing with the button writes the
 * order.
 */
#include "delphi/dialog/delphi_select_fields_dialog.h"

#include <algorithm>
#include <cstring>

#include "delphi/dialog/delphi_lookups_dialog.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/edit_dialog.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/sortable_list_box.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"

namespace {

constexpr uint32_t kRenameCaption = 30460;  // "Rename Field"
constexpr uint32_t kEmptyName = 30461;      // "Field Name cannot be empty"
// Passed twice to the edit dialog in RenameField.
constexpr int32_t kNameLength = 30;         // the longest lookup field name, and the edit's width

// Empty until a runner is installed; LookupsClicked then falls back to the built-in lookups
// dialog.
tDelphiLookupsRunner& lookups_runner() {
  static tDelphiLookupsRunner runner;
  return runner;
}

void warn(uint32_t id) {
  const tResStr text{tResID(id)};
  if (tMainView* view = main_view())
    view->ShowWarning(text);
  else
    show_warning_box(text);
}

// 1-based list position of a 0-based one (-1: none).
int32_t list_position(int32_t index) {
  return index < 0 ? 0 : index + 1;
}

}  // namespace

void set_delphi_lookups_runner(tDelphiLookupsRunner runner) {
  lookups_runner() = std::move(runner);
}

// The result tells whether the lookups dialog reported changes, not whether fields were added,
// removed or moved. It is read before Kill ends the dialog.
bool run_delphi_select_fields_dialog(tWindow* parent, tDataModel* model, int32_t moduleId, int32_t entryId) {
  if (model == nullptr) return false;
  tRef<tDelphiSelectFieldsDialog> dialog(new tDelphiSelectFieldsDialog(parent, model, moduleId, entryId));
  dialog->Execute(false);
  const bool changed = dialog->IsChanged();
  dialog->Kill();
  return changed;
}

tDelphiSelectFieldsDialog::tDelphiSelectFieldsDialog(tWindow* parent, tDataModel* model, int32_t moduleId,
                                                     int32_t entryId)
    : tDialog(tRect{0, 0, 317, 144}, parent), model_(model), moduleId_(moduleId) {
  if (model_ != nullptr) model_->AddRef();
  using D = tDelphiSelectFieldsDialog;
  tDialogControls make(this);
  make.Label(7, 8, 66, 8, tStr("Main Table/Query"));
  // Not sorted by the control: the selection keeps the entries sorted, and the ids in step.
  entryList_ = new tComboBox(make.Area(76, 6, 150, 48), this, false);
  entryList_->dropDownCount = 3;
  entryList_->SetHandlers(this, make_handler(&D::OnEntrySelected), nullptr, 0);

  make.Label(7, 25, 110, 8, tStr("Available Fields"));
  availableList_ = new tListBox(make.Area(7, 35, 110, 102), this, false);
  availableList_->SetHandlers(this, make_handler(&D::OnAvailableSelected),
                              make_handler(&D::OnAvailableDouble), 0);
  add_ = make.Push(122, 42, 24, 14, tStr(">"), make_handler(&D::OnAdd));
  remove_ = make.Push(122, 60, 24, 14, tStr("<"), make_handler(&D::OnRemove));
  addAll_ = make.Push(122, 84, 24, 14, tStr(">>"), make_handler(&D::OnAddAll));
  removeAll_ = make.Push(122, 102, 24, 14, tStr("<<"), make_handler(&D::OnRemoveAll));

  make.Label(151, 25, 110, 8, tStr("Selected Fields"));
  selectedList_ = new tSortableListBox(make.Area(151, 35, 110, 102), this, false);
  selectedList_->SetHandlers(this, make_handler(&D::OnSelectedSelected), make_handler(&D::OnSelectedDouble),
                             0);
  // Moves inside the list go through OnFieldMove, which carries them over to the selection.
  selectedList_->SetCompareHandler(this, make_move_handler(&D::OnFieldMove));

  readOnly_ = make.Check(264, 35, 50, 10, tStr("Read Only"), make_handler(&D::OnReadOnly));
  visible_ = make.Check(264, 48, 50, 10, tStr("Visible"), make_handler(&D::OnVisible));
  lookups_ = make.Push(264, 64, 48, 14, tStr("Lookups..."), make_handler(&D::OnLookups));
  rename_ = make.Push(264, 82, 48, 14, tStr("Rename"), make_handler(&D::OnRename));
  close_ = make.Push(264, 105, 48, 14, tStr("&Close"), make_handler(&D::OnCloseButton));
  close_->SetDefault(true);
  make.Help(264, 123, 48, 14);

  SetText(tStr("Select Fields"));
  // Has to exist before FillEntries and FillFields, which both read it.
  selection_ = std::make_unique<tDelphiFieldSelection>(model_, moduleId_);
  FillEntries(entryId);
  if (parent != nullptr) CenterInParent();
  FillFields();
  // The focus starts on the available fields, or on the selected ones when nothing is left to add.
  if (availableList_->GetCount() > 0)
    availableList_->SetFocus();
  else
    selectedList_->SetFocus();
  SetHelpTopic(kHelpTopic);
}

tDelphiSelectFieldsDialog::~tDelphiSelectFieldsDialog() {
  // Destroyed before the model is released, because it was built over that model.
  selection_.reset();
  if (model_ != nullptr) model_->Release();
}

// Selects by entry id and not by position, so the same entry can be found again after the entries
// were reloaded. When the position is -1, the list is left with selection 0, none.
void tDelphiSelectFieldsDialog::FillEntries(int32_t entryId) {
  entryList_->Clear();
  for (const tDelphiFieldSelection::tItem& entry : selection_->Entries()) entryList_->AddString(entry.text);
  entryList_->SetSelection(list_position(selection_->EntryPosition(entryId)));
}

// Returns 0 when nothing is selected or the position lies outside the entries; the callers take 0
// as "do nothing".
int32_t tDelphiSelectFieldsDialog::SelectedEntryId() {
  const int32_t position = entryList_->GetSelection();
  const auto& entries = selection_->Entries();
  if (position <= 0 || position > static_cast<int32_t>(entries.size())) return 0;
  return entries[static_cast<size_t>(position - 1)].id;
}

// Rebuilds both lists from scratch in the order of the selection's items. The rows are new
// afterwards, so callers set the selected rows again.
void tDelphiSelectFieldsDialog::ShowLists() {
  availableList_->Clear();
  for (const tDelphiFieldSelection::tItem& item : selection_->Available())
    availableList_->AddString(item.text);
  selectedList_->Clear();
  for (const tDelphiFieldSelection::tItem& item : selection_->Selected()) selectedList_->AddString(item.text);
}

// Without an entry the lists stay as they are. Otherwise the first row of each non-empty list is
// selected, and the explicit FieldSelected brings the controls in line with it.
void tDelphiSelectFieldsDialog::FillFields() {
  const int32_t entryId = SelectedEntryId();
  if (entryId == 0) return;
  selection_->Fill(entryId);
  ShowLists();
  if (availableList_->GetCount() > 0) availableList_->SetSelection(1);
  if (selectedList_->GetCount() > 0) selectedList_->SetSelection(1);
  FieldSelected();
}

void tDelphiSelectFieldsDialog::FieldSelected() {
  EnableButtons();
  const int32_t position = selectedList_->GetSelection() - 1;
  // With no selected field there are no flags to show: the check boxes keep their state and only
  // Rename is switched off.
  if (position < 0) {
    rename_->Enable(false);
    return;
  }
  readOnly_->SetCheck(selection_->IsReadOnly(position));
  visible_->SetCheck(selection_->IsVisible(position));
  // Only lookup fields can be renamed; RenameField checks the same condition again.
  rename_->Enable(selection_->IsLookup(position));
}

void tDelphiSelectFieldsDialog::EnableButtons() {
  add_->Enable(availableList_->GetSelection() > 0);
  remove_->Enable(selectedList_->GetSelection() > 0);
  // The flags depend on the list having rows, not on a selected row, so FlagClicked has to cope
  // with a missing selection itself.
  const bool any = selectedList_->GetCount() > 0;
  readOnly_->Enable(any);
  visible_->Enable(any);
}

void tDelphiSelectFieldsDialog::FlagClicked(const char* field) {
  const int32_t position = selectedList_->GetSelection() - 1;
  if (position < 0) return;
  // Any name other than "READ_ONLY" reads the Visible box. The callers pass only "READ_ONLY" and
  // "VISIBLE".
  tCheckBox* box = std::strcmp(field, "READ_ONLY") == 0 ? readOnly_ : visible_;
  selection_->SetFlag(position, field, box->GetCheck());
}

// Example: with A, B and C available and B selected, position is 1. B is appended to the selected
// list and selected there, row 2 is deleted from the available list, and the index Add returned
// becomes the new row to select.
void tDelphiSelectFieldsDialog::AddField() {
  const int32_t position = availableList_->GetSelection() - 1;
  if (SelectedEntryId() == 0 || position < 0) return;
  const size_t before = selection_->Selected().size();
  const int32_t next = selection_->Add(position);
  // Add returns only the next position, so an unchanged size is how a refusal is noticed. The
  // lists must not change then, or they would no longer match the selection.
  if (selection_->Selected().size() == before) return;  // no field entry could be made
  selectedList_->AddString(selection_->Selected().back().text);
  availableList_->DeleteItem(position + 1);
  selectedList_->SetSelection(selectedList_->GetCount());
  availableList_->SetSelection(list_position(next));
  FieldSelected();
}

void tDelphiSelectFieldsDialog::AddAllFields() {
  if (SelectedEntryId() == 0) return;
  selection_->AddAll();
  ShowLists();
  if (selectedList_->GetCount() > 0) selectedList_->SetSelection(1);
  FieldSelected();
}

void tDelphiSelectFieldsDialog::RemoveField() {
  const int32_t position = selectedList_->GetSelection() - 1;
  if (SelectedEntryId() == 0 || position < 0) return;
  // Asked before the removal; afterwards the same position may belong to another field.
  const bool lookup = selection_->IsLookup(position);
  const size_t before = selection_->Selected().size();
  const int32_t next = selection_->Remove(position);
  if (selection_->Selected().size() == before) return;  // the deletion was refused
  ShowLists();
  // After a plain field is removed, the last available row is selected. For a lookup field this
  // step is skipped.
  if (!lookup && availableList_->GetCount() > 0) availableList_->SetSelection(availableList_->GetCount());
  selectedList_->SetSelection(list_position(next));
  FieldSelected();
}

void tDelphiSelectFieldsDialog::RemoveAllFields() {
  if (SelectedEntryId() == 0) return;
  selection_->RemoveAll();
  ShowLists();
  if (availableList_->GetCount() > 0) availableList_->SetSelection(1);
  FieldSelected();
}

void tDelphiSelectFieldsDialog::RenameField() {
  const int32_t position = selectedList_->GetSelection() - 1;
  if (position < 0 || !selection_->IsLookup(position)) return;
  tString name = selection_->RenameStart(position);
  const tResStr caption{tResID(kRenameCaption)};
  // Asks again, starting from the text just entered, until Rename accepts the name. Cancelling the
  // edit leaves the field and its row unchanged.
  for (;;) {
    if (!edit_text_dialog(this, 1, kNameLength, caption, name, false, kNameLength, kHelpTopic)) return;
    if (selection_->Rename(position, name)) break;
    warn(kEmptyName);
  }
  // The row is replaced at its own position, so the rows keep matching the selection's items. The
  // new text is taken from the selection and not from the typed name.
  selectedList_->DeleteItem(position + 1);
  selectedList_->AddString(selection_->Selected()[static_cast<size_t>(position)].text, position + 1);
  selectedList_->SetSelection(position + 1);
  FieldSelected();
}

void tDelphiSelectFieldsDialog::FieldMoved(int32_t from, int32_t to) {
  // Turns list positions into indexes: a move from row 3 to row 1 becomes Move(2, 0).
  selection_->Move(from - 1, to - 1);
}

void tDelphiSelectFieldsDialog::LookupsClicked() {
  const int32_t entryId = SelectedEntryId();
  if (entryId == 0) return;
  bool changes = false;
  // An installed runner takes the place of the built-in dialog; both report through the result and
  // through changes.
  const bool ok = lookups_runner() ? lookups_runner()(this, model_, entryId, changes)
                                   : run_delphi_lookups_dialog(this, model_, entryId, changes);
  if (!ok) return;
  // New lookups can alter the entries, so they are loaded again and the current one is selected by
  // its id. LoadEntries must come first, as FillEntries shows what it loaded.
  if (changes) {
    selection_->LoadEntries();
    FillEntries(entryId);
    changed_ = true;
  }
  // Runs after every confirmed lookups dialog, even when no changes were reported.
  FillFields();
}

void tDelphiSelectFieldsDialog::CloseClicked() {
  // The order is written before Accept closes the dialog.
  selection_->WriteOrder();
  Accept();
}

bool tDelphiSelectFieldsDialog::OnEntrySelected(tClassX*, int32_t) {
  FillFields();
  return true;
}
// Only the buttons need an update here: the flags and Rename belong to the selected list.
bool tDelphiSelectFieldsDialog::OnAvailableSelected(tClassX*, int32_t) {
  EnableButtons();
  return true;
}
// A double click does the same as the ">" button.
bool tDelphiSelectFieldsDialog::OnAvailableDouble(tClassX*, int32_t) {
  AddField();
  return true;
}
bool tDelphiSelectFieldsDialog::OnSelectedSelected(tClassX*, int32_t) {
  FieldSelected();
  return true;
}
// A double click does the same as the "<" button.
bool tDelphiSelectFieldsDialog::OnSelectedDouble(tClassX*, int32_t) {
  RemoveField();
  return true;
}
bool tDelphiSelectFieldsDialog::OnAdd(tClassX*, int32_t) {
  AddField();
  return true;
}
bool tDelphiSelectFieldsDialog::OnRemove(tClassX*, int32_t) {
  RemoveField();
  return true;
}
bool tDelphiSelectFieldsDialog::OnAddAll(tClassX*, int32_t) {
  AddAllFields();
  return true;
}
bool tDelphiSelectFieldsDialog::OnRemoveAll(tClassX*, int32_t) {
  RemoveAllFields();
  return true;
}
bool tDelphiSelectFieldsDialog::OnReadOnly(tClassX*, int32_t) {
  FlagClicked("READ_ONLY");
  return true;
}
bool tDelphiSelectFieldsDialog::OnVisible(tClassX*, int32_t) {
  FlagClicked("VISIBLE");
  return true;
}
bool tDelphiSelectFieldsDialog::OnLookups(tClassX*, int32_t) {
  LookupsClicked();
  return true;
}
bool tDelphiSelectFieldsDialog::OnRename(tClassX*, int32_t) {
  RenameField();
  return true;
}
bool tDelphiSelectFieldsDialog::OnCloseButton(tClassX*, int32_t) {
  CloseClicked();
  return true;
}

// Limits the target to the rows that exist and writes it back into move, so the list and the
// selection work with the same position. In a list of 5 rows a move from 2 to 9 becomes a move
// from 2 to 5, while a move from 5 to 9 ends up on its own row and is not passed on.
void tDelphiSelectFieldsDialog::OnFieldMove(tSortableListBox* list, tListMove& move) {
  const int32_t count = list->GetCount();
  if (move.from <= 0 || move.to <= 0) return;
  // The inner max keeps the upper bound at 1 or more for an empty list; std::clamp is undefined
  // when the upper bound is below the lower one.
  const int32_t to = std::clamp(move.to, 1, std::max(count, 1));
  if (to == move.from) return;
  move.to = to;
  FieldMoved(move.from, to);
}
