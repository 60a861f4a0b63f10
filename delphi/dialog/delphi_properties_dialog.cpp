/*
 * Edits the properties of table and query entries in place, saving as the focus moves instead of
 * on a button. When an edit control gets the focus, the list position it belongs to is kept in
 * g_entryPosition; when it is left, kEntryLeft reaches the dialog, which saves the texts into that
 * remembered entry. Selecting an entry loads its texts into the three groups. The remembered
 * position and the list pointer are shared by the file, so they serve one open dialog at a time.
 */
#include "delphi/dialog/delphi_properties_dialog.h"

#include <vector>

#include "delphi/component_properties.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "model/data_model.h"

namespace {

// The entry list of the open Properties dialog and the list position (1-based, 0 none) the edit
// controls' texts belong to: set when one of them gets the focus, read when it is left.
tListBox* g_entryList = nullptr;
int32_t g_entryPosition = 0;

// Position 0, kept when no dialog is open or nothing is selected, makes SaveEntry do nothing.
void remember_entry() {
  g_entryPosition = g_entryList != nullptr ? g_entryList->GetSelection() : 0;
}

// Sent, not posted: a click on another entry moves the focus first and then changes the
// selection, whose refresh shows that entry's texts; a posted message would be taken after it
// and store the texts of the newly shown entry into the one that was left.
void tell_dialog(tWindow* control) {
  // The dialog can be the direct parent or, for a control inside a group box, the parent's parent,
  // so both are told.
  if (tWindow* parent = control->GetParent()) {
    SendMessageA(parent->GetHandle(), tPEditComboBox::kEntryLeft, 0, 0);
    if (tWindow* grandParent = parent->GetParent())
      SendMessageA(grandParent->GetHandle(), tPEditComboBox::kEntryLeft, 0, 0);
  }
}

tString trim(const tStr& text) {
  return tString(tString(text).Trim());
}

}  // namespace

bool tPEditComboBox::OnChildSetFocus(tWindow* child, tEvent* event) {
  remember_entry();
  return tEditComboBox::OnChildSetFocus(child, event);
}

// Sent on every leave, without the IsModified test that tPEditLine makes.
bool tPEditComboBox::OnChildKillFocus(tWindow* child, tEvent* event) {
  tell_dialog(this);
  return tEditComboBox::OnChildKillFocus(child, event);
}

bool tPEditLine::OnSetFocus(tEvent* event) {
  remember_entry();
  return tEditLine::OnSetFocus(event);
}

bool tPEditLine::OnKillFocus(tEvent* event) {
  if (IsModified()) tell_dialog(this);
  return tEditLine::OnKillFocus(event);
}

tDelphiPropertiesDialog::tDelphiPropertiesDialog(tWindow* parent, tDataModel* model, tTableDescr* entries)
    : tDialog(tRect{0, 0, 277, 199}, parent), model_(model), entries_(entries) {
  if (model_ != nullptr) model_->AddRef();
  if (entries_ != nullptr) entries_->AddRef();
  tDialogControls make(this);
  list_ = new tListBox(make.Area(7, 7, 104, 164), this, false);
  list_->SetHandlers(this, make_handler(&tDelphiPropertiesDialog::OnEntrySelected), nullptr, 0);
  // The order of the groups is the index used everywhere below: 0 data set, 1 update SQL, 2 data
  // source. Their tops come out at 4, 60 and 116.
  const char* const groups[] = {"Table/Query", "Update SQL", "Data Source"};
  for (int32_t group = 0; group < 3; ++group) {
    const int32_t top = 4 + group * 56;
    make.Group(118, top, 152, 50, tStr(groups[group]));
    make.Label(125, top + 15, 46, 8, tStr("Class Name"));
    classes_[group] = new tPEditComboBox(make.Area(174, top + 13, 89, 48), this);
    classes_[group]->dropDownCount = 3;
    make.Label(125, top + 32, 46, 8, tStr("Object Name"));
    names_[group] = new tPEditLine(make.Area(174, top + 30, 89, 12), this);
    make.EndGroup();
  }
  tPushButton* close =
      make.Push(148, 178, 58, 14, tStr("&Close"), make_handler(&tDelphiPropertiesDialog::OnCloseButton));
  close->SetDefault(true);
  make.Help(212, 178, 58, 14);
  SetText(tStr("Tables and Queries Properties"));

  // Set before any control of the dialog is given the focus, as the focus handlers read the
  // selection through this pointer.
  g_entryList = list_;
  g_entryPosition = 0;
  if (entries_ != nullptr)
    for (int32_t record = entries_->First(); record > 0; record = entries_->Skip(record, 1)) {
      tRef<tDescriptor> entry(entries_->GetItem(record));
      // A record without a descriptor is skipped before either list grows, which keeps entryIds_
      // parallel to the rows.
      if (!entry) continue;
      tString name;
      int32_t identifier = 0;
      const int32_t nameField = entry->FindText("NAME");
      if (nameField > 0) entry->GetField(name, nameField);
      const int32_t idField = entry->FindText("IDENTIFIER");
      if (idField > 0) entry->GetFieldLong(identifier, idField);
      // The name and the identifier are added together, even when a field was not found and its
      // value stayed empty or 0; adding just one would shift all later ids.
      list_->AddString(trim(name));
      entryIds_.Push(identifier);
    }
  // These two lists of choices do not depend on the entry and are filled once. The choices of
  // group 0 depend on the entry's type, so ShowEntry refills them.
  FillClassNames(classes_[1], "D_C_UPDSQL");
  FillClassNames(classes_[2], "D_C_DATASR");
  SetHelpTopic(kHelpTopic);
  if (parent != nullptr) CenterInParent();
  if (list_->GetCount() > 0) list_->SetSelection(1);
  list_->SetFocus();
  ShowEntry();
}

tDelphiPropertiesDialog::~tDelphiPropertiesDialog() = default;

void tDelphiPropertiesDialog::Cleanup() {
  // Cleared only while it still points to this dialog's list, so that a dialog which has since set
  // its own list is not cut off. Left in place, the pointer would outlive the list.
  if (g_entryList == list_) {
    g_entryList = nullptr;
    g_entryPosition = 0;
  }
  if (entries_ != nullptr) entries_->Release();
  entries_ = nullptr;
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  tDialog::Cleanup();
}

bool tDelphiPropertiesDialog::HandleEvent(tEvent* event) {
  if (event->message == tPEditComboBox::kEntryLeft) {
    // Takes the remembered position and not the current selection, which may have moved on to
    // another entry.
    SaveEntry(g_entryPosition);
    event->result = 1;
    return true;
  }
  return tDialog::HandleEvent(event);
}

void tDelphiPropertiesDialog::FillClassNames(tEditComboBox* box, const char* settingsField) {
  box->Clear();
  for (const tString& choice : delphi_class_choices(model_, settingsField)) box->AddString(choice);
}

// Without a valid selection, or when the entry can't be read, the controls keep their present
// texts. List positions start at 1 and entryIds_ at 0, so row 3 reads id index 2.
void tDelphiPropertiesDialog::ShowEntry() {
  const int32_t position = list_->GetSelection();
  if (position <= 0 || position > entryIds_.Count()) return;
  tDelphiEntryProperties shown;
  if (!read_delphi_entry_properties(model_, entryIds_.Get(position - 1), shown)) return;
  FillClassNames(classes_[0], delphi_object_class_setting(shown.type));
  const tString* const texts[3][2] = {{&shown.objectClass, &shown.objectName},
                                      {&shown.updateClass, &shown.updateName},
                                      {&shown.sourceClass, &shown.sourceName}};
  for (int32_t group = 0; group < 3; ++group) {
    classes_[group]->SetText(*texts[group][0]);
    names_[group]->SetText(*texts[group][1]);
  }
}

// Writes all six texts together, whichever control was left. They must therefore still be the
// texts of the entry at this position when it is called.
void tDelphiPropertiesDialog::SaveEntry(int32_t position) {
  if (position <= 0 || position > entryIds_.Count()) return;
  tDelphiEntryProperties typed;
  typed.objectClass = classes_[0]->GetText();
  typed.objectName = names_[0]->GetText();
  typed.updateClass = classes_[1]->GetText();
  typed.updateName = names_[1]->GetText();
  typed.sourceClass = classes_[2]->GetText();
  typed.sourceName = names_[2]->GetText();
  // On false the list stays as it is and renamed_ is not set.
  if (!save_delphi_entry_properties(model_, entryIds_.Get(position - 1), typed)) return;
  renamed_ = true;
  // The row is replaced by deleting it and inserting the new name at the same position, so
  // entryIds_ needs no change. The selection is then set on the new row again.
  list_->DeleteItem(position);
  list_->AddString(typed.objectName, position);
  list_->SetSelection(position);
}

// The focus may be on a name line, on a class box or on the edit inside that box, so all three are
// compared. With the focus elsewhere, for example on the list, nothing is saved here.
void tDelphiPropertiesDialog::SaveFocusedEdit() {
  const tWindow* focus = tGUI::Get().GetFocusWindow();
  if (focus == nullptr) return;
  for (int32_t group = 0; group < 3; ++group)
    if (focus == names_[group] || focus == classes_[group] || focus == classes_[group]->GetEdit()) {
      SaveEntry(g_entryPosition);
      return;
    }
}

void tDelphiPropertiesDialog::OnAccept() {
  SaveFocusedEdit();
}

void tDelphiPropertiesDialog::OnCancel() {
  SaveFocusedEdit();
  tDialog::OnCancel();
}

bool tDelphiPropertiesDialog::OnEntrySelected(tClassX*, int32_t) {
  ShowEntry();
  return true;
}

bool tDelphiPropertiesDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

// Returns false at once without a model or entries. The flag is read before Kill, while the dialog
// is still there to ask.
bool run_delphi_properties_dialog(tWindow* parent, tDataModel* model, tTableDescr* entries) {
  if (model == nullptr || entries == nullptr) return false;
  tRef<tDelphiPropertiesDialog> dialog(new tDelphiPropertiesDialog(parent, model, entries));
  dialog->Execute(false);
  const bool renamed = dialog->WasRenamed();
  dialog->Kill();
  return renamed;
}
