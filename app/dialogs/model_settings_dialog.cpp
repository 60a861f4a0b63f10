/*
 * Lays out the model rules form, fills it from a tModelSettings and reads the answers straight
 * back from the controls, so no second copy of them has to be kept in step. The constructor checks
 * and enables controls by what the settings and the open model's DBMS allow. After that only the
 * referential integrity radios carry logic: OnRiChanged watches for a switch to declarative and
 * lets HasUndeclarableRules search the model's relationships before it asks the user. Nothing is
 * written to the model here, and the answer to that question is only kept for the caller.
 */
#include "app/dialogs/model_settings_dialog.h"

#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

namespace {

// "The Actions set for the Delete or Update Events on some Relationships cannot be implemented
// declaratively.\n Do you want to set them to 'Restrict' ?"
constexpr uint32_t kAskRestrict = 32139;
constexpr int32_t kDeleteEvent = 0;
constexpr int32_t kUpdateEvent = 2;

// An empty or blank field gives ' ', so callers can compare the result without testing for an
// empty string first.
char first_letter(tDescriptor* row, tTableDescr* table, const char* field) {
  tString value;
  row->GetField(value, table->FieldNumber(field));
  const tString trimmed = value.Trim();
  return trimmed.IsEmpty() ? ' ' : trimmed.Str()[0];
}

}  // namespace

tModelSettingsDialog::tModelSettingsDialog(tWindow* parent, const tModelSettings& settings, tDataModel* model)
    : tModelDialog(parent, tRect{128, 8, 232, 174}, "Model Settings", kHelpTopic), model_(model) {
  // The dialog holds its own reference for its whole life, since OnRiChanged reads the model long
  // after construction; the destructor gives it back.
  if (model_ != nullptr) model_->AddRef();
  AddLabel("Model Location", 7, 9, 54, 8);
  location_ = AddEditLine(62, 7, 148, 13);
  browse_ = AddButton("...", 210, 7, 15, 13, make_handler(&tModelSettingsDialog::OnBrowse));

  // The controls in the groups take a few units more than the classic layout gave them (each
  // group's width kept): this toolkit's font and check marks run wider.
  tGroupBox* indexes = AddGroup("Primary and Foreign Index Creation", 7, 27, 218, 28);
  // Positions inside a group count from the group's corner: 5, 11 in the group at 7, 27 lands at
  // 12, 38.
  pi_ = AddCheckBox("Auto-Create PI", indexes, 5, 11, 64, 10);
  fi_ = AddCheckBox("Auto-Create FI", indexes, 71, 11, 64, 10);
  separate_ = AddCheckBox("Separate PI and FI", indexes, 137, 11, 77, 10);

  tGroupBox* relationships = AddGroup("Relationship Creation", 7, 57, 218, 28);
  matchFk_ = AddRadio("Match Existing Foreign Key", relationships, 5, 11, 104, 10);
  autoFk_ = AddRadio("Auto-Create Foreign Key", relationships, 111, 11, 100, 10);

  const tHandler riChanged = make_handler(&tModelSettingsDialog::OnRiChanged);
  tGroupBox* integrity = AddGroup("Referential Integrity Implementation", 7, 87, 218, 28);
  declarativeRi_ = AddRadio("Declarative Referential Integrity", integrity, 5, 12, 118, 10, riChanged);
  triggersRi_ = AddRadio("Triggers", integrity, 125, 12, 44, 10, riChanged);
  noneRi_ = AddRadio("None", integrity, 171, 12, 36, 10, riChanged);

  tGroupBox* keys = AddGroup("Primary Key Assignment:", 7, 118, 101, 28);
  manual_ = AddRadio("Manual", keys, 5, 11, 41, 10);
  automatic_ = AddRadio("Automatic", keys, 48, 11, 50, 10);

  AddButton("&OK", 67, 153, 50, 14, make_handler(&tModelDialog::OnAcceptButton), true);
  AddButton("Cancel", 121, 153, 50, 14, make_handler(&tModelDialog::OnCancelButton));
  AddButton("&Help", 175, 153, 50, 14, make_handler(&tModelDialog::OnHelp));

  location_->SetText(settings.location);
  location_->Enable(settings.locationEditable);
  browse_->Enable(settings.locationEditable);
  (settings.automaticPk ? automatic_ : manual_)->SetCheck(true);
  (settings.autoCreateFk ? autoFk_ : matchFk_)->SetCheck(true);
  declarativeRi_->Enable(settings.sqlDbms);
  triggersRi_->Enable(settings.triggersUsable);
  // A stored choice is checked only if its radio is usable. With both flags false None is checked
  // whatever was stored, so riImplementation 0 then reads back as 2.
  if (settings.riImplementation == 0 && settings.sqlDbms)
    declarativeRi_->SetCheck(true);
  else if (settings.riImplementation == 1 && settings.triggersUsable)
    triggersRi_->SetCheck(true);
  else if (settings.riImplementation == 2 || (!settings.sqlDbms && !settings.triggersUsable))
    noneRi_->SetCheck(true);

  if (model_ != nullptr) {
    pi_->SetCheck(settings.autoCreatePi);
    fi_->SetCheck(settings.autoCreateFi);
    separate_->SetCheck(settings.separatePiFi);
    tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
    tRef<tDbmsDescr> dbms(dbmses != nullptr ? dbmses->GetDbmsDescr(model_->GetSetting("DBMS")) : nullptr);
    if (dbms) {
      // A foreign index box that is already checked stays usable even where the DBMS flag is off,
      // so that the user can still clear it.
      fi_->Enable(dbms->FlagUnlessF("FI") || fi_->GetCheck());
      // Where the DBMS has primary indexes and the box is checked, it is locked on.
      if (dbms->HasPi() && pi_->GetCheck()) pi_->Enable(false);
    }
    last_error().Take();
  } else {
    // A model still to be made always starts with the program's index rules.
    pi_->SetCheck(true);
    fi_->SetCheck(false);
    separate_->SetCheck(false);
  }
  // Set after the radios, so a dialog that opens on declarative does not treat it as a fresh
  // switch and ask.
  declarative_ = declarativeRi_->GetCheck();
  restrict_ = false;
  CenterInParent();
}

tModelSettingsDialog::~tModelSettingsDialog() {
  if (model_ != nullptr) model_->Release();
}

int32_t tModelSettingsDialog::GetRiImplementation() {
  if (declarativeRi_->GetCheck()) return 0;
  return triggersRi_->GetCheck() ? 1 : 2;
}

bool tModelSettingsDialog::IsAutoCreateFk() {
  return autoFk_->GetCheck();
}

bool tModelSettingsDialog::IsAutomaticPk() {
  return automatic_->GetCheck();
}

tString tModelSettingsDialog::GetLocation() {
  return location_->GetText();
}

bool tModelSettingsDialog::IsAutoCreatePi() {
  return pi_->GetCheck();
}

bool tModelSettingsDialog::IsAutoCreateFi() {
  return fi_->GetCheck();
}

bool tModelSettingsDialog::IsSeparatePiFi() {
  return separate_->GetCheck();
}

bool tModelSettingsDialog::OnBrowse(tClassX*, int32_t) {
  browse_folder_into(this, location_);
  return true;
}

// Needs a non-null model_, which OnRiChanged tests first. Only rows whose DECLARE_FK starts with
// 'D' count, and the walk ends at the first one whose delete or update rule cannot be declared.
bool tModelSettingsDialog::HasUndeclarableRules() {
  tTableDescr* relations = model_->GetRelationsDescr();
  if (relations == nullptr) return false;
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tDescriptor> row(relations->GetItem(record));
    if (!row || first_letter(row.Get(), relations, "DECLARE_FK") != 'D') continue;
    if (!model_->CanDeclareRule(kDeleteEvent, first_letter(row.Get(), relations, "E_DEL_RULE")) ||
        !model_->CanDeclareRule(kUpdateEvent, first_letter(row.Get(), relations, "E_UPD_RULE"))) {
      last_error().Take();
      return true;
    }
  }
  last_error().Take();
  return false;
}

// Shared by all three radios; declarative_ remembers the previous state, so the question comes
// only on a change from another choice to declarative.
bool tModelSettingsDialog::OnRiChanged(tClassX*, int32_t) {
  if (!declarativeRi_->GetCheck()) {
    declarative_ = false;
    return true;
  }
  if (!declarative_ && model_ != nullptr && HasUndeclarableRules()) {
    if (tMainView* view = main_view()) restrict_ = view->AskYesNo(tResStr(kAskRestrict), 1);
  }
  // Set after a No as well, so the question returns only once another radio has been chosen in
  // between.
  declarative_ = true;
  return true;
}
