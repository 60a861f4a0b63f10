#include "app/dialogs/install_model_dialogs.h"

#include "app/dialogs/add_to_catalog_dialog.h"
#include "app/dialogs/check_integrity_dialog.h"
#include "app/dialogs/create_model_dialog.h"
#include "app/dialogs/keywords_dialog.h"
#include "app/dialogs/model_archives.h"
#include "app/dialogs/model_open_dialog.h"
#include "gui/app_view.h"

bool run_model_open_dialog(int32_t mode, tString& chosen) {
  tRef<tModelOpenDialog> dialog(new tModelOpenDialog(app_view(), mode));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) chosen = dialog->GetSelectedModel();
  dialog->Kill();
  return accepted && !chosen.IsEmpty();
}

int32_t run_create_model_dialog(tNewModelAnswers& answers) {
  tRef<tCreateModelDialog> dialog(new tCreateModelDialog(app_view()));
  const int32_t result = dialog->Execute(false);
  if (result != 0) {
    answers.name = dialog->GetModelName();
    answers.dbms = dialog->GetDbms();
    answers.folder = dialog->GetModelFolder();
    answers.source = dialog->GetSource();
    answers.declarativeRi = dialog->GetRiImplementation(answers.triggersRi);
    answers.migration = dialog->GetMigration();
    answers.autoCreatePi = dialog->IsAutoCreatePi();
    answers.autoCreateFi = dialog->IsAutoCreateFi();
    answers.separatePiFi = dialog->IsSeparatePiFi();
  }
  dialog->Kill();
  return result;
}

bool run_model_settings_dialog(tDataModel* model, tModelSettings& values, bool& restrictAnswer) {
  values.locationEditable = model == nullptr;
  tRef<tModelSettingsDialog> dialog(new tModelSettingsDialog(app_view(), values, model));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) {
    values.riImplementation = dialog->GetRiImplementation();
    values.autoCreateFk = dialog->IsAutoCreateFk();
    values.automaticPk = dialog->IsAutomaticPk();
    values.location = dialog->GetLocation();
    values.autoCreatePi = dialog->IsAutoCreatePi();
    values.autoCreateFi = dialog->IsAutoCreateFi();
    values.separatePiFi = dialog->IsSeparatePiFi();
    restrictAnswer = dialog->GetRestrictAnswer();
  }
  dialog->Kill();
  return accepted;
}

bool run_copy_model_dialog(tDataModel* model, tCopyModelAnswers& answers) {
  tRef<tChangeTargetDbmsDialog> dialog(new tChangeTargetDbmsDialog(app_view(), model));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) answers = dialog->GetResults();
  dialog->Kill();
  return accepted;
}

bool run_save_model_as_dialog(tString& name, tString& folder) {
  tRef<tAddToCatalogDialog> dialog(new tAddToCatalogDialog(app_view(), tAddToCatalogDialog::kSaveAs));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) {
    name = dialog->GetModelName();
    folder = dialog->GetModelFolder();
  }
  dialog->Kill();
  return accepted;
}

void run_keywords_dialog(tDataModel* model) {
  if (model == nullptr) return;
  tRef<tKeywordsDialog> dialog(new tKeywordsDialog(app_view(), model));
  dialog->Execute(false);
  dialog->Kill();
}

void run_check_integrity_dialog(tDataModel* model) {
  if (model == nullptr) return;
  tRef<tCheckIntegrityDialog> dialog(new tCheckIntegrityDialog(app_view(), model));
  dialog->Execute(false);
  dialog->Kill();
}

void run_archives_dialog(tDataModel* model) {
  if (model == nullptr) return;
  tRef<tArchivesDialog> dialog(new tArchivesDialog(app_view(), model));
  dialog->Execute(false);
  dialog->Kill();
}

void install_model_dialogs() {
  // The agents' seams for these dialogs are declared by their own issues; until they are on the
  // main line there is nothing to install into, and the runs above serve the callers directly.
}
