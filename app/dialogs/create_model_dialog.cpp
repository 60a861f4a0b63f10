/*
 * Gathers the source, name, DBMS and settings of a model to be made. The constructor loads
 * defaults from the program's ini settings and fills the DBMS list from the DDDBMS table, keeping
 * the flags of each listed system in lineFlags_. The settings dialog works on a copy of settings_,
 * which takes over the answers on acceptance. OnOk sets the result letter and validates name and
 * folder before accepting; the caller then reads the answers through the getters.
 */
#include "app/dialogs/create_model_dialog.h"

#include "app/dialogs/model_list_services.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/globals.h"
#include "platform/os/path.h"

namespace {

constexpr uint32_t kSqlType = 37002;  // "SQL"
constexpr uint32_t kFoxPro = 37004;   // "FOXPRO"
constexpr int32_t kAutomaticResult = 'N';
constexpr int32_t kManualResult = 'P';

// The value is trimmed so that padding in a table field does not spoil the comparisons made with
// it.
tString field_text(tDescriptor* row, tTableDescr* table, const char* field) {
  tString value;
  row->GetField(value, table->FieldNumber(field));
  return value.Trim();
}

}  // namespace

tCreateModelDialog::tCreateModelDialog(tWindow* parent)
    : tModelDialog(parent, tRect{128, 23, 211, 104}, "New Model", kHelpTopic) {
  tMainView* view = main_view();
  if (view != nullptr) view->SetIniSection("");
  // Without a main view the primary keys start as manual.
  settings_.automaticPk = view != nullptr && view->ReadIniBool("def_numerators", false);
  settings_.location = tString();

  const tHandler sourceChanged = make_handler(&tCreateModelDialog::OnSourceChanged);
  tGroupBox* source = AddGroup("Model Source", 7, 7, 197, 28);
  sources_[kNewModel] = AddRadio("New Model", source, 7, 11, 52, 10, sourceChanged);
  sources_[kReverseEngineer] = AddRadio("Reverse Engineer", source, 68, 11, 78, 10, sourceChanged);
  sources_[kImport] = AddRadio("Import", source, 155, 11, 35, 10, sourceChanged);
  sources_[kNewModel]->SetCheck(true);

  AddLabel("Model Name:", 7, 45, 49, 8);
  name_ = AddEditLine(56, 42, 148, 13, kNameLimit);
  name_->SetChangeHandler(this, make_handler(&tCreateModelDialog::OnNameChanged), 0);
  AddLabel("Model DBMS:", 7, 65, 49, 8);
  // The drop-down shows five lines below the closed box.
  dbmsList_ = new tComboBox(Units(56, 63, 148, 10 + 5 * 8), this, true);
  dbmsList_->SetHandlers(this, make_handler(&tCreateModelDialog::OnDbmsSelected), nullptr, 0);

  AddButton("Model Settings...", 7, 83, 62, 14, make_handler(&tCreateModelDialog::OnModelSettings));
  ok_ = AddButton("&OK", 76, 83, 40, 14, make_handler(&tCreateModelDialog::OnOk), true);
  AddButton("Cancel", 120, 83, 40, 14, make_handler(&tModelDialog::OnCancelButton));
  AddButton("&Help", 164, 83, 40, 14, make_handler(&tModelDialog::OnHelp));

  FillDbmsList();
  CenterInParent();
  name_->SetFocus();
  // Run by hand so that OK matches the name field from the start: it is disabled while the name
  // has no characters.
  OnNameChanged(nullptr, 0);
}

void tCreateModelDialog::FillDbmsList() {
  tGlobals* globals = program_globals();
  if (globals == nullptr) return;
  // The list comes from the program's data folder, not from a model, since no model exists yet. If
  // the table does not open, the list stays empty and dbms_ is left unset.
  tRef<tTableDescr> table(new tTableDescr(globals->DataFolder().Concat("DDDBMS"), true, false));
  const tResStr foxPro(kFoxPro);
  const tResStr sql(kSqlType);
  if (table->IsOpen()) {
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      tRef<tDescriptor> row(table->GetItem(record));
      if (!row) continue;
      const tString active = field_text(row.Get(), table.Get(), "ACTIVE");
      const tString db = field_text(row.Get(), table.Get(), "DB");
      // A system is listed if ACTIVE begins with T, it is not FoxPro and the program supports it.
      if (active.Left(1).Compare(tSubStr(tStr("T"))) != 0 || db == foxPro || !is_supported_dbms(db)) continue;
      tDbmsFlags flags;
      flags.sql = field_text(row.Get(), table.Get(), "DBMS_TYPE") == sql;
      // Anything but a leading F, a blank field included, counts as triggers being usable.
      flags.triggers =
          field_text(row.Get(), table.Get(), "RI_TRIGGER").Left(1).Compare(tSubStr(tStr("F"))) != 0;
      // emplace reports false for a name already present, so a second record for the same system
      // adds no line and the first record's flags stay. The map is keyed by the text added to the
      // list, which is how OnModelSettings finds the flags again.
      if (lineFlags_.emplace(db.Str(), flags).second) dbmsList_->AddString(db);
    }
  }
  last_error().Take();
  const int32_t count = dbmsList_->GetCount();
  if (count == 0) return;
  tMainView* view = main_view();
  if (view != nullptr) view->SetIniSection("");
  const tString wanted =
      view != nullptr ? tString(view->ReadIniString("default_dbms", "").Trim()) : tString();
  // The first line is the fallback when the configured default is not in the list.
  int32_t chosen = 1;
  for (int32_t position = 1; position <= count; ++position) {
    if (tString(dbmsList_->GetItemText(position).Trim()) == wanted) {
      chosen = position;
      break;
    }
  }
  dbmsList_->SetSelection(chosen);
  // dbms_ is set here as well, so GetDbms has an answer even if the user never touches the list.
  dbms_ = dbmsList_->GetItemText(chosen);
}

tString tCreateModelDialog::GetModelName() {
  return name_->GetText();
}

tTmpStr tCreateModelDialog::GetModelFolder() {
  return model_folder_for(settings_.location, GetModelName());
}

// Splits one code into two answers: 0 returns true with triggers false, 1 returns false with
// triggers true, and 2 returns false with triggers false, meaning neither.
bool tCreateModelDialog::GetRiImplementation(bool& triggers) const {
  triggers = settings_.riImplementation == 1;
  return settings_.riImplementation == 0;
}

int32_t tCreateModelDialog::GetSource() {
  for (int32_t source = kNewModel; source <= kImport; ++source)
    if (sources_[source]->GetCheck()) return source;
  return kNewModel;
}

bool tCreateModelDialog::OnNameChanged(tClassX*, int32_t) {
  ok_->Enable(name_->GetTextLength() > 0);
  return true;
}

bool tCreateModelDialog::OnSourceChanged(tClassX*, int32_t) {
  // Import disables the list but leaves dbms_ alone, so GetDbms still answers with the last
  // selection.
  dbmsList_->Enable(!sources_[kImport]->GetCheck());
  return true;
}

bool tCreateModelDialog::OnDbmsSelected(tClassX*, int32_t) {
  const int32_t position = dbmsList_->GetSelection();
  if (position > 0) dbms_ = dbmsList_->GetItemText(position);
  return true;
}

bool tCreateModelDialog::OnModelSettings(tClassX*, int32_t) {
  // The copy carries facts about the selected DBMS into the dialog. They are worked out again at
  // each opening, so they are not stored in settings_ and follow a change of the selection.
  tModelSettings asked = settings_;
  const int32_t position = dbmsList_->GetSelection();
  const auto found =
      position > 0 ? lineFlags_.find(dbmsList_->GetItemText(position).Str()) : lineFlags_.end();
  // With no line selected, or no flags for it, both abilities are taken as present.
  asked.sqlDbms = found == lineFlags_.end() || found->second.sql;
  asked.triggersUsable = found == lineFlags_.end() || found->second.triggers;
  asked.locationEditable = true;
  tRef<tModelSettingsDialog> dialog(new tModelSettingsDialog(this, asked, nullptr));
  if (dialog->Execute(false) == 1) {
    settings_.riImplementation = dialog->GetRiImplementation();
    settings_.autoCreateFk = dialog->IsAutoCreateFk();
    settings_.automaticPk = dialog->IsAutomaticPk();
    settings_.location = dialog->GetLocation();
    settings_.autoCreatePi = dialog->IsAutoCreatePi();
    settings_.autoCreateFi = dialog->IsAutoCreateFi();
    settings_.separatePiFi = dialog->IsSeparatePiFi();
  }
  dialog->Kill();
  return true;
}

bool tCreateModelDialog::OnOk(tClassX*, int32_t) {
  // The run ends with this letter instead of the plain 1 that other dialogs give, so callers
  // compare with 0 to detect a cancel.
  SetResult(settings_.automaticPk ? kAutomaticResult : kManualResult);
  set_program_folder_current();
  const tString name = GetModelName();
  // The name is checked before the folder because GetModelFolder may build the folder from it. A
  // failed check leaves the dialog open.
  if (!check_new_model_name(name)) return true;
  const tString folder = GetModelFolder();
  if (check_new_model_folder(folder)) Accept();
  return true;
}
