#include "dialogs/create_entity_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/core/globals_descr.h"
#include "foundation/collect.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "platform/text/utf8.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kTitleLabel = 30121;  // "Title:"
constexpr const char* kDefaultDbms = "DEFAULT";

tString trimmed_text(tWindow* window) {
  return tString(tString(window->GetText()).Trim());
}

}  // namespace

bool cut_to_bytes(tString& text, int32_t maxBytes) {
  const std::string whole = text.Str();
  if (maxBytes <= 0 || whole.size() <= static_cast<size_t>(maxBytes)) return false;
  text = tString(whole.substr(0, utf8_cut(whole, static_cast<size_t>(maxBytes))).c_str());
  return true;
}

tCreateEntityDialog::tCreateEntityDialog(tWindow* parent, tDataModel* model, const tStr& caption)
    : tDialog(tRect{44, 45, 200, 106}, parent), model_(model) {
  if (model_ != nullptr) model_->AddRef();
  tGlobalsDescr* globals = model_ != nullptr ? model_->GetGlobalsDescr() : nullptr;
  const bool xbase = globals != nullptr && globals->IsXbaseModel();
  const bool vfp = globals != nullptr && globals->IsVfp();

  // The labels take the room up to the next control: this toolkit's font runs wider than the
  // classic layout's, and a label too narrow wraps its text out of sight.
  tDialogControls make(this);
  if (xbase) {
    make.Label(7, 7, 80, 8, tStr("DBMS:"));
    // "DEFAULT" heads the list; the xBase systems follow in their sorted order.
    dbmsList_ = new tComboBox(make.Area(7, 16, 77, 10 + 8 * 8), this, false);
    std::vector<std::string> names;
    tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
    if (tStringList* xbaseNames = dbmses != nullptr ? dbmses->GetXBaseNames() : nullptr)
      for (int32_t n = 1; n <= xbaseNames->Count(); ++n) names.emplace_back(xbaseNames->At(n)->Str());
    std::sort(names.begin(), names.end());
    dbmsList_->AddString(tStr(kDefaultDbms));
    for (const std::string& name : names) dbmsList_->AddString(tStr(name.c_str()));
    dbmsList_->SetSelection(1);
    dbmsList_->SetHandlers(this, make_handler(&tCreateEntityDialog::OnDbmsSelect), nullptr, 0);
    make.Label(91, 7, 102, 8, tStr("Name:"));
    nameEdit_ = new tEditLine(make.Area(91, 16, 102, 13), this);
  } else {
    make.Label(7, 7, 186, 8, tStr("Name:"));
    nameEdit_ = new tEditLine(make.Area(7, 16, 186, 13), this);
  }
  nameEdit_->SetChangeHandler(this, make_handler(&tCreateEntityDialog::OnNameChange), 0);
  make.Label(7, 37, 186, 9, vfp ? tStr("Long Name:") : tStr(tResStr(tResID(kTitleLabel))));
  longNameEdit_ = new tEditLine(make.Area(7, 46, 186, 13), this);
  longNameEdit_->SetLimit(kLongNameLimit);
  longNameEdit_->SetChangeHandler(this, make_handler(&tCreateEntityDialog::OnLongNameChange), 0);
  surrogateBox_ =
      make.Check(7, 67, 185, 10, tStr("Add a Numerator Primary Key Field (Surrogate Key)"), nullptr);
  tPushButton* ok = make.Push(7, 85, 50, 14, tStr("&OK"), make_handler(&tCreateEntityDialog::OnOk));
  ok->SetDefault(true);
  tPushButton* cancel = make.Push(76, 85, 50, 14, tStr("Cancel"), nullptr);
  tRef<tDialogButtons> shared(new tDialogButtons());
  cancel->SetHandler(shared.Get(), make_handler(&tDialogButtons::OnCancel), 0);
  make.Help(143, 85, 50, 14);

  nameEdit_->SetFocus();
  if (parent != nullptr) CenterInParent();
  SetHelpTopic(kHelpTopic);
  ApplyNameLimit();
  SetText(caption);
}

void tCreateEntityDialog::Cleanup() {
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  tDialog::Cleanup();
}

void tCreateEntityDialog::SetName(const tStr& name) {
  nameEdit_->SetText(name);
  nameEdit_->SelectAll();
}

tString tCreateEntityDialog::GetName() {
  return trimmed_text(nameEdit_);
}

void tCreateEntityDialog::SetLongName(const tStr& longName) {
  longNameEdit_->SetText(longName);
}

tString tCreateEntityDialog::GetLongName() {
  const tString longName = trimmed_text(longNameEdit_);
  return longName.Length() > 0 ? longName : GetName();
}

void tCreateEntityDialog::SetSurrogate(bool on) {
  surrogateBox_->SetCheck(on);
}

bool tCreateEntityDialog::GetSurrogate() {
  return surrogateBox_->GetCheck();
}

void tCreateEntityDialog::SelectDbms(const tStr& name) {
  if (dbmsList_ == nullptr) return;
  for (int32_t position = 1; position <= dbmsList_->GetCount(); ++position)
    if (dbmsList_->GetItemText(position) == name) {
      dbmsList_->SetSelection(position);
      return;
    }
}

tString tCreateEntityDialog::GetDbms() {
  if (dbmsList_ == nullptr) return tString();
  const int32_t selected = dbmsList_->GetSelection();
  if (selected <= 1) return tString();
  return tString(dbmsList_->GetItemText(selected).Trim());
}

void tCreateEntityDialog::ApplyNameLimit() {
  tString dbms = GetDbms();
  if (dbms.Length() == 0 && model_ != nullptr)
    if (tGlobalsDescr* globals = model_->GetGlobalsDescr()) dbms = tString(globals->GetDbms());
  tDbmsesDescr* dbmses = model_ != nullptr ? model_->GetDbmsesDescr() : nullptr;
  const int32_t limit = dbmses != nullptr ? dbmses->GetEntNameLen(dbms) : 0;
  if (limit <= 0) return;
  nameLimit_ = limit;
  // The name's field counts bytes, which the cut holds to and says so. Mended: a character limit
  // of the edit line as well cut a longer name typed or pasted before the cut saw it, without a
  // word.
  CutEdit(nameEdit_, limit, true);
}

void tCreateEntityDialog::CutEdit(tEditLine* edit, int32_t limit, bool trim) {
  if (cutting_) return;
  const tString before(edit->GetText());
  tString text = trim ? tString(before.Trim()) : before;
  if (!cut_to_bytes(text, limit)) return;
  if (trim) text = tString(text.Trim());
  cutting_ = true;
  edit->SetText(text);
  edit->SetCaret(text.Length());  // past the end: the caret stops there
  cutting_ = false;
  tString message;
  show_warning_box(format_res_string(message, IDS_NAME_CUT_TO_BYTES, before.Str(), text.Str(), limit));
}

bool tCreateEntityDialog::OnDbmsSelect(tClassX*, int32_t) {
  ApplyNameLimit();
  return true;
}

bool tCreateEntityDialog::OnNameChange(tClassX*, int32_t) {
  if (nameLimit_ > 0) CutEdit(nameEdit_, nameLimit_, false);
  return true;
}

bool tCreateEntityDialog::OnLongNameChange(tClassX*, int32_t) {
  CutEdit(longNameEdit_, kLongNameLimit, false);
  return true;
}

bool tCreateEntityDialog::OnOk(tClassX*, int32_t) {
  Accept();
  return true;
}
