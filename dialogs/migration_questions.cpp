#include "dialogs/migration_questions.h"

#include "dictionary/core/globals_descr.h"
#include "foundation/collect.h"
#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

// A read-only edit line showing the text.
tEditLine* shown_text(tDialogControls& make, tDialog* dialog, int32_t x, int32_t y, int32_t width,
                      int32_t height, const tStr& text) {
  auto* line = new tEditLine(make.Area(x, y, width, height), dialog);
  line->SetText(text);
  line->SetReadOnly(true);
  return line;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// tMigrateDialog

tMigrateDialog::tMigrateDialog(tWindow* parent, tDataModel* model, const tStr& relationTitle,
                               const tStr& childTitle)
    : tDialog(tRect{116, 39, 273, 124}, parent), model_(model) {
  if (model_ != nullptr) model_->AddRef();
  SetText("Match or Auto-Create Foreign Keys?");
  tDialogControls make(this);
  // The labels take the room up to the next control and the group's texts two lines each:
  // this toolkit's font runs wider than the classic layout's, whose one-line texts would be cut.
  make.Label(7, 6, 126, 9, tStr("Child Entity Title"));
  childTitle_ = shown_text(make, this, 7, 16, 126, 13, childTitle);
  make.Label(140, 6, 126, 9, tStr("Relationship Title"));
  relationTitle_ = shown_text(make, this, 140, 16, 126, 13, relationTitle);
  make.Group(7, 37, 259, 59, tStr(""));
  make.Label(14, 43, 249, 16,
             tStr("A Relationship is defined by a link between the Primary Key and a Foreign Key."));
  make.Label(14, 59, 249, 16,
             tStr("If the FK already exists, Match it to the PK. Otherwise Auto-Create the FK."));
  match_ = make.Radio(21, 80, 94, 10, tStr("Match Existing FK to PK"));
  autoCreate_ = make.Radio(122, 80, 70, 10, tStr("Auto-Create FK"));
  make.EndGroup();
  doNotAsk_ = make.Check(7, 105, 72, 10, tStr("Do not ask again"), nullptr);
  make.OkCancelHelp(108, 103, 50, 54, make_handler(&tMigrateDialog::OnOk));
  SetHelpTopic(kHelpTopic);

  const bool autoCreate = model_ != nullptr && model_->GetSetting("MIGRATION") == tStr("M");
  (autoCreate ? autoCreate_ : match_)->SetCheck(true);
  doNotAsk_->SetCheck(false);
  if (parent != nullptr) CenterInParent();
}

void tMigrateDialog::Cleanup() {
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  tDialog::Cleanup();
}

bool tMigrateDialog::OnOk(tClassX*, int32_t) {
  if (model_ != nullptr) {
    model_->PutSetting("MIGRATION", tStr(autoCreate_->GetCheck() ? "M" : "A"));
    model_->PutSetting("RELATION_Q", tStr(doNotAsk_->GetCheck() ? "F" : "T"));
    if (tGlobalsDescr* globals = model_->GetGlobalsDescr()) globals->Save();
  }
  Accept();
  return true;
}

// ---------------------------------------------------------------------------------------------
// tAltdom

tAltdom::tAltdom(tWindow* parent, tStringList& names, int32_t& result, bool userDefinedType)
    : tDialog(tRect{76, 70, 172, 102}, parent), result_(&result) {
  *result_ = 0;
  if (userDefinedType)
    SetText(tResStr(IDS_ALTERNATE_UDT));
  else
    SetText("Alternate Domain");
  tDialogControls make(this);
  list_ = new tListBox(make.Area(7, 7, 158, 67), this);
  list_->SetHandlers(this, nullptr, make_handler(&tAltdom::OnOk), 0);
  make.OkCancelHelp(7, 81, 50, 54, make_handler(&tAltdom::OnOk));
  SetHelpTopic(userDefinedType ? kTypeHelpTopic : kDomainHelpTopic);
  for (int32_t index = 1; index <= names.Count(); ++index)
    if (tStringX* name = names.At(index)) list_->AddString(*name);
  list_->SetFocus();
  if (list_->GetCount() > 0) list_->SetSelection(1);
  if (parent != nullptr) CenterInParent();
}

bool tAltdom::OnOk(tClassX*, int32_t) {
  *result_ = list_->GetSelection();
  Accept();
  return true;
}

// ---------------------------------------------------------------------------------------------
// tForeignIndexDialog

tForeignIndexDialog::tForeignIndexDialog(tWindow* parent, const std::vector<tString>& lines,
                                         const tStr& caption, bool withCheckBox)
    : tDialog(tRect{15, 26, 400, 100}, parent) {
  SetText(caption);
  tDialogControls make(this);
  list_ = new tListBox(make.Area(7, 7, 386, 47), this);
  list_->SetHandlers(this, nullptr, make_handler(&tForeignIndexDialog::OnOk), 0);
  if (withCheckBox)
    autoFlag_ = make.Check(7, 61, 133, 11, tStr("Automatically Flag Foreign Indexes"), nullptr);
  make.OkCancelHelp(235, 79, 50, 54, make_handler(&tForeignIndexDialog::OnOk));
  SetHelpTopic(kHelpTopic);
  for (const tString& line : lines) list_->AddString(line);
  list_->SetFocus();
  if (list_->GetCount() > 0) list_->SetSelection(1);
  if (parent != nullptr) CenterInParent();
}

bool tForeignIndexDialog::IsAutoFlagChecked() {
  return autoFlag_ != nullptr && autoFlag_->GetCheck();
}

bool tForeignIndexDialog::OnOk(tClassX*, int32_t) {
  const int32_t selected = list_->GetSelection();
  chosen_ = selected > 0 ? selected : 1;
  Accept();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The runners

bool run_migration_question(tDataModel* model, const tStr& relationTitle, const tStr& childTitle) {
  tRef<tMigrateDialog> dialog(new tMigrateDialog(app_view(), model, relationTitle, childTitle));
  const bool accepted = dialog->Execute(false) == 1;
  dialog->Kill();
  return accepted;
}

bool run_alternate_domain(const tStringList& names, int32_t& chosen) {
  int32_t result = 0;
  // The list is only read; walking it moves its cursor, nothing else.
  tRef<tAltdom> dialog(new tAltdom(app_view(), const_cast<tStringList&>(names), result, false));
  const bool accepted = dialog->Execute(false) == 1;
  dialog->Kill();
  chosen = accepted ? result : 0;
  return accepted;
}

int32_t run_alternate_type(tStringList& names) {
  int32_t result = 0;
  tRef<tAltdom> dialog(new tAltdom(app_view(), names, result, true));
  const bool accepted = dialog->Execute(false) == 1;
  dialog->Kill();
  return accepted && result > 0 ? result - 1 : -1;
}

bool run_foreign_index_choice(tForeignIndexChoice& choice) {
  tRef<tForeignIndexDialog> dialog(
      new tForeignIndexDialog(app_view(), choice.lines, choice.caption, choice.offerAutoFlag));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) {
    choice.chosen = dialog->GetChosen();
    choice.autoFlag = dialog->IsAutoFlagChecked();
  }
  dialog->Kill();
  return accepted;
}
