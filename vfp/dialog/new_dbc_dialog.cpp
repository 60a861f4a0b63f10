/*
 * Lays out three rows of label, edit and browse button with OK and Cancel below them, and collects
 * what is typed or picked there. The browse handlers only fill the edits, and nothing here writes
 * to the model. OnOk looks the name up among the model's containers and either accepts or keeps
 * the dialog open with the focus on the name. The caller reads the edits through GetValues, so it
 * must do that before it releases the dialog.
 */
#include "vfp/dialog/new_dbc_dialog.h"

#include "dictionary/objects/dbc_descr.h"
#include "foundation/file_name.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/file_dialog.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kWidth = 262;
constexpr int32_t kHeight = 92;

tWindow* owner_window(tWindow* fallback) {
  if (tMainView* view = main_view())
    if (tWindow* frame = view->AsView()) return frame;
  return fallback;
}

// Empty text counts as having no separator, which also keeps the index of the last character from
// going below zero. Both "C:\DATA\" and "C:/DATA/" give true.
bool ends_in_separator(const tStr& text) {
  const tString value(text);
  if (value.IsEmpty()) return false;
  const char last = value.Str()[value.Length() - 1];
  return last == '\\' || last == '/';
}

}  // namespace

tNewDbcDialog::tNewDbcDialog(tWindow* parent, tDataModel* model)
    : tDialog(tRect{0, 0, kWidth, kHeight}, parent), model_(model) {
  if (model_ != nullptr) model_->AddRef();
  SetText("New DBC");
  const char* labels[3] = {"DBC Name:", "DBC Location:", "Tables Default Location:"};
  for (int32_t index = 0; index < 3; ++index) {
    // The rows start at 9, 29 and 49 dialog units, which leaves the last edit ending at 62, above
    // the buttons at 71.
    const int32_t y = 9 + index * 20;
    auto* label = new tTextBox(DialogUnitsToArea(7, y + 2, 84, 9), this);
    label->SetText(labels[index]);
    edits_[index] = new tEditLine(DialogUnitsToArea(93, y, 140, 13), this);
    browse_[index] = new tPushButton(DialogUnitsToArea(237, y, 18, 13), this);
    browse_[index]->SetText("...");
  }
  // The last argument comes back as the handler's int32_t, which is how one OnBrowseFolder serves
  // both folder rows.
  browse_[0]->SetHandler(this, make_handler(&tNewDbcDialog::OnBrowseDbc), kNameEdit);
  browse_[1]->SetHandler(this, make_handler(&tNewDbcDialog::OnBrowseFolder), kLocationEdit);
  browse_[2]->SetHandler(this, make_handler(&tNewDbcDialog::OnBrowseFolder), kTablesEdit);
  ok_ = new tPushButton(DialogUnitsToArea(77, 71, 50, 14), this);
  ok_->SetText("&OK");
  ok_->SetHandler(this, make_handler(&tNewDbcDialog::OnOk), 0);
  ok_->SetDefault(true);
  cancel_ = new tPushButton(DialogUnitsToArea(135, 71, 50, 14), this);
  cancel_->SetText("Cancel");
  cancel_->SetHandler(this, make_handler(&tNewDbcDialog::OnCancelButton), 0);
  CenterInParent();
  edits_[0]->SetFocus();
}

tNewDbcDialog::~tNewDbcDialog() {
  if (model_ != nullptr) model_->Release();
}

// Edit numbers start at 1 and the array at 0, so kTablesEdit (3) is edits_[2]. Other numbers give
// null, which OnBrowseFolder tests for.
tEditLine* tNewDbcDialog::GetEdit(int32_t edit) const {
  return edit >= kNameEdit && edit <= kTablesEdit ? edits_[edit - 1] : nullptr;
}

tPushButton* tNewDbcDialog::GetBrowseButton(int32_t edit) const {
  return edit >= kNameEdit && edit <= kTablesEdit ? browse_[edit - 1] : nullptr;
}

void tNewDbcDialog::GetValues(tString& name, tString& location, tString& tablesLocation) {
  name = edits_[0]->GetText();
  location = edits_[1]->GetText();
  tablesLocation = edits_[2]->GetText();
  if (tablesLocation.IsEmpty()) tablesLocation = location;
}

bool tNewDbcDialog::OnBrowseDbc(tClassX*, int32_t) {
  tFileDialog dialog(owner_window(this), tResStr(IDS_BROWSE), edits_[1]->GetText());
  dialog.SetFilter(tResStr(IDS_DBC_FILTER), 1);
  dialog.SetFileName(tString(edits_[0]->GetText()).Concat(".DBC"));
  // A cancelled dialog or an empty file name leaves both edits as they were.
  if (!dialog.ChooseOpenFile() || dialog.GetFileName().IsEmpty()) return true;
  const tFileName chosen(dialog.GetFileName());
  edits_[0]->SetText(chosen.GetName());
  // Picking C:\DATA\SALES.DBC splits the path between the name and location edits. The tables edit
  // is left alone, and GetValues falls back to the location if it is empty.
  tString folder = chosen.GetPath();
  if (!folder.IsEmpty() && !ends_in_separator(folder)) folder += "\\";
  edits_[1]->SetText(folder);
  return true;
}

bool tNewDbcDialog::OnBrowseFolder(tClassX*, int32_t edit) {
  tEditLine* target = GetEdit(edit);
  if (target == nullptr || edit == kNameEdit) return true;
  tFileDialog dialog(this, tResStr(IDS_SELECT_FOLDER), target->GetText());
  dialog.ChooseFolder();
  if (dialog.GetFileName().IsEmpty()) return true;
  target->SetText(dialog.GetFileName());
  // The tables folder follows the location only while it is empty, so a folder already entered
  // there is not overwritten.
  if (edit == kLocationEdit && edits_[2]->GetText().IsEmpty()) edits_[2]->SetText(dialog.GetFileName());
  return true;
}

bool tNewDbcDialog::OnOk(tClassX*, int32_t) {
  // The name is kept as typed; the seek ignores case and surrounding blanks, and a name of
  // blanks only is as empty as no name (it would make a container without a name or a file).
  const tString name = edits_[0]->GetText();
  // Without a main view no warning appears, but a refused name still keeps the dialog open.
  tMainView* view = main_view();
  tRef<tDbcsDescr> containers(new tDbcsDescr(model_));
  if (containers->FindName(name) > 0) {
    tString text;
    if (view != nullptr) view->ShowWarning(format_res_string(text, IDS_DBC_NAME_EXISTS, name.Str()));
    edits_[0]->SetFocus();
    return true;
  }
  if (tString(name.Trim()).IsEmpty()) {
    if (view != nullptr) view->ShowWarning(tResStr(IDS_DBC_NAME_EMPTY));
    edits_[0]->SetFocus();
    return true;
  }
  Accept();
  return true;
}

bool tNewDbcDialog::OnCancelButton(tClassX*, int32_t) {
  SendClose();
  return true;
}
