#include "codegen/jobs/modify_objects_dialog.h"

#include <cstdlib>
#include <string>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/object_type_descr.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit_dialog.h"
#include "gui/group_box.h"
#include "gui/handler.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"

namespace {

constexpr uint32_t kNameCaption = 31754;  // "Object List Name"
constexpr uint32_t kNameEmpty = 32106;    // "Object List Name cannot be empty"
constexpr uint32_t kNameAll = 32107;      // "Object List Name cannot be named ALL"
constexpr uint32_t kNameExists = 32126;   // "Object List %s already exist"
constexpr int32_t kNameWidth = 20;        // average characters
constexpr int32_t kNameLimit = 30;        // characters
constexpr const char* kAllName = "ALL";

void warn(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

// The field holding an object's name in the table of the kind.
const char* element_name_field(int32_t kind) {
  switch (kind) {
    case kObjKindViews:
      return "V_NAME";
    case kObjKindDomains:
      return "D_NAME";
    default:
      return "NAME";
  }
}

// The model's table of object lists over all kinds (the one Append and DeleteAt go to).
tTableDescr* all_lists(tDataModel* model) {
  return model != nullptr ? model->GetObjectsTypeDescr() : nullptr;
}

tPushButton* make_button(tDialog* dialog, const tRect& area, const tStr& text, tHandler handler) {
  auto* made = new tPushButton(area, dialog);
  made->SetText(text);
  made->SetHandler(dialog, handler, 0);
  return made;
}

}  // namespace

// ---- tObjectlistdialog

tObjectlistdialog::tObjectlistdialog(tWindow* parent, tDataModel* model, int32_t currentList)
    : tDialog(tRect{0, 0, 229, 136}, parent),
      model_(model),
      kindCodes_(new tNumList(false)),
      listIds_(new tNumList(false)) {
  SetText("Lists");
  SetHelpTopic(kHelpTopic);
  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  (new tTextBox(area(7, 7, 45, 8), this))->SetText("Object Types");
  typeBox_ = new tListBox(area(6, 16, 104, 91), this);
  typeBox_->SetHandlers(this, make_handler(&tObjectlistdialog::OnTypeSelect), nullptr, 0);
  (new tTextBox(area(117, 7, 40, 8), this))->SetText("Type Lists");
  listBox_ = new tListBox(area(118, 16, 104, 91), this);
  listBox_->SetHandlers(this, make_handler(&tObjectlistdialog::OnListSelect),
                        make_handler(&tObjectlistdialog::OnListDoubleClick), 0);
  modifyButton_ =
      make_button(this, area(7, 115, 50, 14), "Modify...", make_handler(&tObjectlistdialog::OnModify));
  okButton_ = make_button(this, area(64, 115, 50, 14), "&OK", make_handler(&tObjectlistdialog::OnOk));
  okButton_->SetDefault(true);
  cancelButton_ =
      make_button(this, area(118, 115, 50, 14), "Cancel", make_handler(&tObjectlistdialog::OnCancelButton));
  helpButton_ = make_button(this, area(172, 115, 50, 14), "&Help", make_handler(&tObjectlistdialog::OnHelp));
  CenterInParent();

  int32_t initialKind = 0;
  if (currentList != 0 && model_) {
    tRef<tDescriptor> list(model_->GetObjectTypeById(currentList));
    last_error().Take();
    if (list) initialKind = field_long(list.Get(), "TYPE");
  }

  auto* lists = dynamic_cast<tObjectsTypeDescr*>(all_lists(model_.Get()));
  if (lists != nullptr) typeValues_ = lists->GetTypeValues();
  const tStrStr values(typeValues_);
  int32_t initialLine = 0;
  for (int32_t entry = 1; entry < values.Count(); entry += 2) {
    const int32_t code = static_cast<int32_t>(values.Field(entry).Trim().ToLong());
    if (!IsKindAvailable(code)) continue;
    const int32_t line = typeBox_->AddString(tString(values.Field(entry + 1)));
    kindCodes_->Push(code);
    if (code == initialKind && initialKind != 0) initialLine = line;
  }

  if (typeBox_->GetCount() > 0) typeBox_->SetSelection(initialLine > 0 ? initialLine : 1);
  shownType_ = typeBox_->GetSelection();
  FillLists();
  const int32_t listLine = currentList != 0 ? listIds_->IndexOf(currentList) + 1 : 0;
  if (listBox_->GetCount() > 0) listBox_->SetSelection(listLine > 0 ? listLine : 1);
  chosenList_ = 0;
  EnableModify();
}

tObjectlistdialog::~tObjectlistdialog() = default;

void tObjectlistdialog::Cleanup() {
  model_.Reset(nullptr);
  tDialog::Cleanup();
}

bool tObjectlistdialog::IsKindAvailable(int32_t kind) {
  return object_list_kind_available(model_.Get(), kind);
}

int32_t tObjectlistdialog::SelectedKind() {
  const int32_t line = typeBox_ != nullptr ? typeBox_->GetSelection() : 0;
  return line > 0 ? static_cast<int32_t>(kindCodes_->Get(line - 1)) : 0;
}

void tObjectlistdialog::FillLists() {
  listBox_->Clear();
  listIds_->Clear();
  const int32_t kind = SelectedKind();
  if (kind == 0 || !model_) return;
  tRef<tObjectsTypeDescr> lists(model_->NewObjectsTypeDescr(kind));
  if (!lists) return;
  if (kind != kObjKindNone && lists->FindName(kAllName) <= 0) {
    // Every kind of objects has its ALL list, which stands for all objects of the kind.
    const int32_t record = lists->Append();
    tRef<tDescriptor> row(record > 0 ? lists->GetItem(record) : nullptr);
    if (row) {
      put_field_text(row.Get(), "NAME", kAllName);
      put_field_long(row.Get(), "TYPE", kind);
      row->Flush();
    }
  }
  for (int32_t record = lists->First(); record > 0; record = lists->Skip(record, 1)) {
    tRef<tDescriptor> row(lists->GetItem(record));
    if (!row) continue;
    listBox_->AddString(trimmed(field_text(row.Get(), "NAME")));
    listIds_->Push(field_long(row.Get(), "IDENTIFIER"));
  }
  last_error().Take();
}

void tObjectlistdialog::EnableModify() {
  const int32_t kind = SelectedKind();
  modifyButton_->Enable(kind != 0 && kind != kObjKindNone);
}

int32_t tObjectlistdialog::GetChosenList() {
  if (chosenList_ == 0 || !model_) return 0;
  tRef<tDescriptor> list(model_->GetObjectTypeById(chosenList_));
  last_error().Take();
  // A list of no objects gives the job no list at all.
  if (list && field_long(list.Get(), "TYPE") == kObjKindNone) return 0;
  return chosenList_;
}

bool tObjectlistdialog::OnTypeSelect(tClassX*, int32_t) {
  const int32_t line = typeBox_->GetSelection();
  if (line != shownType_) {
    FillLists();
    if (listBox_->GetCount() > 0) listBox_->SetSelection(1);
  }
  EnableModify();
  shownType_ = line;
  return true;
}

bool tObjectlistdialog::OnListSelect(tClassX*, int32_t) {
  const int32_t line = listBox_->GetSelection();
  chosenList_ = line > 0 ? static_cast<int32_t>(listIds_->Get(line - 1)) : 0;
  return true;
}

bool tObjectlistdialog::OnListDoubleClick(tClassX*, int32_t) {
  OnListSelect();
  Accept();
  return true;
}

bool tObjectlistdialog::OnOk(tClassX*, int32_t) {
  OnListSelect();
  Accept();
  return true;
}

bool tObjectlistdialog::OnCancelButton(tClassX*, int32_t) {
  SendClose();
  return true;
}

bool tObjectlistdialog::OnModify(tClassX*, int32_t) {
  const int32_t kind = SelectedKind();
  if (kind == 0 || kind == kObjKindNone || !model_) return true;
  const int32_t remembered = listBox_->GetSelection();
  auto* lists = dynamic_cast<tObjectsTypeDescr*>(all_lists(model_.Get()));
  const tString label = lists != nullptr ? tString(lists->GetTypeLabel(kind)) : tString();
  run_modify_objects_dialog(this, model_.Get(), kind, label);
  FillLists();
  if (remembered > 0 && remembered <= listBox_->GetCount()) listBox_->SetSelection(remembered);
  return true;
}

bool tObjectlistdialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

// ---- tModifyobjectsdialog

tModifyobjectsdialog::tModifyobjectsdialog(tWindow* parent, tDataModel* model, int32_t kind,
                                           const tStr& kindLabel)
    : tDialog(tRect{0, 0, 365, 148}, parent),
      model_(model),
      kind_(kind),
      listRecords_(new tNumList(false)),
      elementIds_(new tNumList(false)) {
  const tString caption = tString(kindLabel).Concat(" Lists");
  SetText(caption);
  SetHelpTopic(kHelpTopic);
  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  // The groups' controls are the dialog's children, placed relative to their group box.
  constexpr int32_t kListsX = 7;
  constexpr int32_t kElementsX = 186;
  constexpr int32_t kGroupY = 7;
  listsGroup_ = new tGroupBox(area(kListsX, kGroupY, 172, 113), this);
  listsGroup_->SetText(caption);
  listsBox_ = new tListBox(area(kListsX + 7, kGroupY + 10, 158, 75), this);
  listsBox_->SetHandlers(this, make_handler(&tModifyobjectsdialog::OnListSelect), nullptr, 0);
  newButton_ = make_button(this, area(kListsX + 7, kGroupY + 92, 50, 14), "New...",
                           make_handler(&tModifyobjectsdialog::OnNew));
  deleteButton_ = make_button(this, area(kListsX + 61, kGroupY + 92, 50, 14), "Delete",
                              make_handler(&tModifyobjectsdialog::OnDelete));
  renameButton_ = make_button(this, area(kListsX + 115, kGroupY + 92, 50, 14), "Rename...",
                              make_handler(&tModifyobjectsdialog::OnRename));
  elementsGroup_ = new tGroupBox(area(kElementsX, kGroupY, 172, 113), this);
  elementsGroup_->SetText("List Elements");
  elementsBox_ = new tMultiListBox(area(kElementsX + 7, kGroupY + 11, 158, 75), this);
  selectAllButton_ = make_button(this, area(kElementsX + 7, kGroupY + 92, 50, 14), "Select All",
                                 make_handler(&tModifyobjectsdialog::OnSelectAll));
  invertButton_ = make_button(this, area(kElementsX + 61, kGroupY + 92, 50, 14), "Invert",
                              make_handler(&tModifyobjectsdialog::OnInvert));
  unselectAllButton_ = make_button(this, area(kElementsX + 115, kGroupY + 92, 50, 14), "UnSelect All",
                                   make_handler(&tModifyobjectsdialog::OnUnselectAll));
  closeButton_ =
      make_button(this, area(254, 127, 50, 14), "&Close", make_handler(&tModifyobjectsdialog::OnCloseButton));
  closeButton_->SetDefault(true);
  helpButton_ =
      make_button(this, area(308, 127, 50, 14), "&Help", make_handler(&tModifyobjectsdialog::OnHelp));
  CenterInParent();

  tRef<tObjectsTypeDescr> lists(model_ ? model_->NewObjectsTypeDescr(kind_) : nullptr);
  if (lists) {
    for (int32_t record = lists->First(); record > 0; record = lists->Skip(record, 1)) {
      tRef<tDescriptor> row(lists->GetItem(record));
      if (!row) continue;
      const tString name = trimmed(field_text(row.Get(), "NAME"));
      if (name == tStr(kAllName)) continue;  // the ALL list is the whole kind, not chosen here
      listsBox_->AddString(name);
      listRecords_->Push(record);
    }
    last_error().Take();
  }
  if (listsBox_->GetCount() > 0) {
    listsBox_->SetSelection(1);
    ShowElements();
  }
  EnableButtons();
}

tModifyobjectsdialog::~tModifyobjectsdialog() = default;

void tModifyobjectsdialog::Cleanup() {
  model_.Reset(nullptr);
  tDialog::Cleanup();
}

void tModifyobjectsdialog::OnCancel() {
  // Mended: closing the window or pressing Escape keeps the elements chosen since the last save
  // point, as Close does; everything else the dialog does is written at once as well.
  SaveElements(listsBox_ != nullptr && listsBox_->GetHandle() != nullptr ? listsBox_->GetSelection() : 0);
  tDialog::OnCancel();
}

void tModifyobjectsdialog::EnableButtons() {
  const bool selected = listsBox_->GetSelection() > 0;
  deleteButton_->Enable(selected);
  renameButton_->Enable(selected);
}

void tModifyobjectsdialog::InsertElement(const tStr& name, int32_t identifier) {
  const int32_t position = elementsBox_->FindSortedPosition(name, true);
  const int32_t line = elementsBox_->AddString(name, position);
  if (line > 0) elementIds_->InsertAt(identifier, line - 1);
}

void tModifyobjectsdialog::FillElements() {
  if (!model_) return;
  tRef<tObjectTypeDescr> probe(new tObjectTypeDescr(model_.Get(), 0));
  tTableDescr* objects = probe->GetKindTable(kind_);
  if (objects == nullptr) return;
  tRef<tTableDescr> hold(objects);
  const char* nameField = element_name_field(kind_);
  for (int32_t record = objects->First(); record > 0; record = objects->Skip(record, 1)) {
    tRef<tDescriptor> row(objects->GetItem(record));
    if (!row) continue;
    InsertElement(trimmed(field_text(row.Get(), nameField)), field_long(row.Get(), "IDENTIFIER"));
  }
  last_error().Take();
}

void tModifyobjectsdialog::ShowElements() {
  const int32_t line = listsBox_->GetSelection();
  if (line == 0) {
    elementsBox_->Clear();
    elementIds_->Clear();
    shownList_ = 0;
    return;
  }
  if (elementsBox_->GetCount() == 0) FillElements();
  tTableDescr* lists = all_lists(model_.Get());
  tRef<tDescriptor> row(lists != nullptr ? lists->GetItem(static_cast<int32_t>(listRecords_->Get(line - 1)))
                                         : nullptr);
  elementsBox_->SelectAll(false);
  const tStrStr elements(trimmed(field_text(row.Get(), "LIST")));
  for (int32_t field = 1; field <= elements.Count(); ++field) {
    const int32_t at = elementIds_->IndexOf(std::atol(tString(elements.Field(field)).Str()));
    if (at >= 0) elementsBox_->SetItemSelected(at + 1, true);
  }
  last_error().Take();
  shownList_ = line;
}

void tModifyobjectsdialog::SaveElements(int32_t line) {
  if (line <= 0 || line > listRecords_->Count()) return;
  tTableDescr* lists = all_lists(model_.Get());
  tRef<tDescriptor> row(lists != nullptr ? lists->GetItem(static_cast<int32_t>(listRecords_->Get(line - 1)))
                                         : nullptr);
  if (!row) return;
  std::string text;
  for (int32_t element = 1; element <= elementsBox_->GetCount(); ++element) {
    if (!elementsBox_->IsSelected(element)) continue;
    text += std::to_string(elementIds_->Get(element - 1));
    text += '|';
  }
  if (put_field_text(row.Get(), "LIST", text.c_str())) row->Flush();
  last_error().Take();
}

bool tModifyobjectsdialog::AskName(tString& name) {
  tString text(name);
  for (;;) {
    // The edit dialog writes the text back only on OK, so a refused text is shown again as typed.
    if (!edit_text_dialog(this, 1, kNameWidth, tResStr(tResID(kNameCaption)), text, false, kNameLimit, 0))
      return false;
    const tString key = tString(trimmed(text).Upper());
    if (key.IsEmpty()) {
      warn(tResStr(tResID(kNameEmpty)));
      continue;
    }
    if (key == tStr(kAllName)) {
      warn(tResStr(tResID(kNameAll)));
      continue;
    }
    tRef<tObjectsTypeDescr> lists(model_ ? model_->NewObjectsTypeDescr(kind_) : nullptr);
    const bool exists = lists && lists->FindName(text) > 0;
    last_error().Take();
    if (exists) {
      tString message;
      format_res_string(message, kNameExists, text.Str());
      warn(message);
      continue;
    }
    name = text;
    return true;
  }
}

bool tModifyobjectsdialog::OnListSelect(tClassX*, int32_t) {
  SaveElements(shownList_);
  const int32_t line = listsBox_->GetSelection();
  if (line != shownList_) ShowElements();
  EnableButtons();
  shownList_ = line;
  return true;
}

bool tModifyobjectsdialog::OnNew(tClassX*, int32_t) {
  tString name;
  if (!AskName(name)) return true;
  SaveElements(listsBox_->GetSelection());
  tTableDescr* lists = all_lists(model_.Get());
  const int32_t record = lists != nullptr ? lists->Append() : -1;
  tRef<tDescriptor> row(record > 0 ? lists->GetItem(record) : nullptr);
  if (!row) {
    last_error().Take();
    return true;
  }
  put_field_text(row.Get(), "NAME", name);
  put_field_long(row.Get(), "TYPE", kind_);
  row->Flush();
  last_error().Take();
  const int32_t line = listsBox_->AddString(name);
  listsBox_->SetSelection(line);
  listRecords_->Push(record);
  ShowElements();
  EnableButtons();
  return true;
}

bool tModifyobjectsdialog::OnRename(tClassX*, int32_t) {
  const int32_t line = listsBox_->GetSelection();
  if (line <= 0) return true;
  tTableDescr* lists = all_lists(model_.Get());
  tRef<tDescriptor> row(lists != nullptr ? lists->GetItem(static_cast<int32_t>(listRecords_->Get(line - 1)))
                                         : nullptr);
  if (!row) return true;
  const tString old = trimmed(field_text(row.Get(), "NAME"));
  tString name(old);
  if (!AskName(name)) return true;
  if (put_field_text(row.Get(), "NAME", name)) row->Flush();
  last_error().Take();
  if (!(name == old)) {
    listsBox_->DeleteItem(line);
    listsBox_->AddString(name, line);
    listsBox_->SetSelection(line);
  }
  return true;
}

bool tModifyobjectsdialog::OnDelete(tClassX*, int32_t) {
  const int32_t line = listsBox_->GetSelection();
  tTableDescr* lists = all_lists(model_.Get());
  if (line <= 0 || lists == nullptr) return true;
  if (!lists->DeleteAt(static_cast<int32_t>(listRecords_->Get(line - 1)))) {
    last_error().Take();
    return true;
  }
  listRecords_->RemoveAt(line - 1);
  listsBox_->DeleteItem(line);
  const int32_t count = listsBox_->GetCount();
  if (count > 0) listsBox_->SetSelection(line <= count ? line : count);
  ShowElements();
  EnableButtons();
  return true;
}

bool tModifyobjectsdialog::OnSelectAll(tClassX*, int32_t) {
  elementsBox_->SelectAll(true);
  return true;
}

bool tModifyobjectsdialog::OnUnselectAll(tClassX*, int32_t) {
  elementsBox_->SelectAll(false);
  return true;
}

bool tModifyobjectsdialog::OnInvert(tClassX*, int32_t) {
  elementsBox_->InvertSelection();
  return true;
}

bool tModifyobjectsdialog::OnCloseButton(tClassX*, int32_t) {
  SaveElements(listsBox_->GetSelection());
  Accept();
  return true;
}

bool tModifyobjectsdialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

// ---- entries

bool run_object_list_dialog(tWindow* parent, tDataModel* model, int32_t& objectListId) {
  if (model == nullptr) return false;
  tRef<tObjectlistdialog> dialog(new tObjectlistdialog(parent, model, objectListId));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) objectListId = dialog->GetChosenList();
  dialog->Kill();
  return accepted;
}

int32_t run_modify_objects_dialog(tWindow* parent, tDataModel* model, int32_t kind, const tStr& kindLabel) {
  if (model == nullptr) return 0;
  tRef<tModifyobjectsdialog> dialog(new tModifyobjectsdialog(parent, model, kind, kindLabel));
  const int32_t result = dialog->Execute(false);
  dialog->Kill();
  return result;
}
