/*
 * Collects the answers for copying the open model to another database system. The constructor
 * builds the controls and fills the target list, then runs OnDbmsChanged by hand so that the
 * object boxes fit the line selected first. Each later change of target goes through the same
 * method, which reads the model's DBMS descriptions. OnOk checks name and folder before accepting,
 * and GetResults then reads the controls, so it must run while the dialog's children still exist.
 */
#include "app/dialogs/change_target_dbms_dialog.h"

#include "app/dialogs/model_list_services.h"
#include "dictionary/core/globals_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "platform/os/path.h"

namespace {

constexpr uint32_t kFolderNotEmpty = 30111;  // "A New Model Directory should not contain any files. %s ..."
constexpr uint32_t kModelExists = 30771;     // "Cannot copy to existing Model"
constexpr uint32_t kNameNotValid = 30772;    // "Model Name Is Not Valid"
constexpr uint32_t kVfp = 37003;             // "VFP"

}  // namespace

tChangeTargetDbmsDialog::tChangeTargetDbmsDialog(tWindow* parent, tDataModel* model)
    : tModelDialog(parent, tRect{23, 29, 315, 119}, "Copy Model As", kHelpTopic), model_(model) {
  // The dialog holds its own reference for as long as model_ is used; the destructor releases it.
  model_->AddRef();
  AddLabel("Model Name", 7, 6, 60, 9);
  name_ = AddEditLine(7, 16, 153, 13, kNameLimit);
  AddLabel("Target DBMS", 7, 33, 60, 9);
  // The height covers the closed box and its drop-down: 13 units plus five lines of 8, 53 in all.
  target_ = new tComboBox(Units(7, 43, 153, 13 + 5 * 8), this, true);
  target_->SetHandlers(this, make_handler(&tChangeTargetDbmsDialog::OnDbmsChanged), nullptr, 0);
  AddLabel("Model Location", 7, 60, 60, 9);
  location_ = AddEditLine(7, 71, 137, 13);
  AddButton("...", 145, 71, 15, 13, make_handler(&tChangeTargetDbmsDialog::OnBrowse));

  tGroupBox* group = AddGroup("Non-Transformable Objects to Copy As Is", 167, 7, 141, 84);
  defaults_ = AddCheckBox("Defaults", group, 7, 11, 44, 10);
  checks_ = AddCheckBox("Check Constraints", group, 7, 25, 95, 10);
  views_ = AddCheckBox("Views", group, 7, 39, 95, 10);
  triggers_ = AddCheckBox("Triggers", group, 7, 53, 103, 10);
  procedures_ = AddCheckBox("Procedures / Functions", group, 7, 67, 101, 10);

  AddButton("&OK", 150, 98, 50, 14, make_handler(&tChangeTargetDbmsDialog::OnOk), true);
  AddButton("Cancel", 204, 98, 50, 14, make_handler(&tModelDialog::OnCancelButton));
  AddButton("&Help", 258, 98, 50, 14, make_handler(&tModelDialog::OnHelp));

  if (tDbmsesDescr* dbmses = model_->GetDbmsesDescr()) {
    if (tStringList* names = dbmses->GetSqlNames()) target_->AddStrings(names);
  }
  tGlobalsDescr* globals = model_->GetGlobalsDescr();
  // The VFP line is added here and not taken from the model's list of names. A model whose globals
  // are missing gets it too; a Jet model does not.
  if (globals == nullptr || !globals->IsJet()) target_->AddString(tResStr(kVfp));
  last_error().Take();
  if (target_->GetCount() > 0) target_->SetSelection(1);
  // OnDbmsChanged sets the check marks of procedures, checks and triggers from the target's flags
  // but leaves those of views and defaults alone, so these two are ticked separately below.
  OnDbmsChanged(nullptr, 0);
  views_->SetCheck(true);
  defaults_->SetCheck(true);
  CenterInParent();
  name_->SetFocus();
}

tChangeTargetDbmsDialog::~tChangeTargetDbmsDialog() {
  if (model_ != nullptr) model_->Release();
}

tTmpStr tChangeTargetDbmsDialog::ModelDbms() {
  tGlobalsDescr* globals = model_->GetGlobalsDescr();
  return globals != nullptr ? globals->GetDbms() : tTmpStr("");
}

tCopyModelAnswers tChangeTargetDbmsDialog::GetResults() {
  tCopyModelAnswers answers;
  answers.name = name_->GetText();
  const int32_t position = target_->GetSelection();
  // List positions start at 1, so a position of 0 or less means that no line is selected and dbms
  // stays empty.
  answers.dbms = position > 0 ? target_->GetItemText(position) : tString();
  answers.location = location_->GetText();
  answers.procedures = procedures_->GetCheck();
  answers.checks = checks_->GetCheck();
  answers.views = views_->GetCheck();
  answers.defaults = defaults_->GetCheck();
  answers.triggers = triggers_->GetCheck();
  return answers;
}

// Works in two passes. The first enables all five boxes when the target differs from the model's
// own DBMS and disables them when it is the same. The second needs a description of the target and
// overrides the state of three boxes from its flags; views and defaults keep the first pass's
// state.
bool tChangeTargetDbmsDialog::OnDbmsChanged(tClassX*, int32_t) {
  const int32_t position = target_->GetSelection();
  const tString target = position > 0 ? target_->GetItemText(position) : tString();
  const bool differs = !(target == tStr(ModelDbms()));
  for (tCheckBox* box : {defaults_, checks_, views_, triggers_, procedures_}) box->Enable(differs);
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  tRef<tDbmsDescr> record(dbmses != nullptr ? dbmses->GetDbmsDescr(target) : nullptr);
  last_error().Take();
  // Without a description of the target, the first pass stands and the check marks stay as they
  // were.
  if (!record) return true;
  const struct {
    tCheckBox* box;
    const char* flag;
  } capabilities[] = {{procedures_, "S_PROCEDUR"}, {checks_, "M_CHECK"}, {triggers_, "S_TRIGGER"}};
  for (const auto& capability : capabilities) {
    const bool supported = record->Flag(capability.flag);
    capability.box->Enable(supported);
    // The mark follows the flag, so a change of target replaces what the user had ticked in these
    // three boxes. With M_CHECK set, for example, Check Constraints ends up enabled and ticked.
    capability.box->SetCheck(supported);
  }
  return true;
}

bool tChangeTargetDbmsDialog::OnBrowse(tClassX*, int32_t) {
  browse_folder_into(this, location_);
  return true;
}

bool tChangeTargetDbmsDialog::OnOk(tClassX*, int32_t) {
  const tString name = name_->GetText();
  // An empty name is refused as not valid, not as a copy onto an existing model.
  if (!tString(name.Trim()).IsEmpty() && model_list_services().FindCatalogRecord(name) != -1) {
    warn_text(kModelExists);
    return true;
  }
  if (!is_valid_model_name(name)) {
    warn_text(kNameNotValid);
    return true;
  }
  const tString location = location_->GetText();
  // An empty location is accepted without a folder check, because the caller completes it from the
  // data folder and the new name.
  if (!location.IsEmpty() && !is_folder_empty(location)) {
    warn_text(kFolderNotEmpty, native_path(location.Str()).c_str());
    return true;
  }
  Accept();
  return true;
}
