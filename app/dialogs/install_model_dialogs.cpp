/*
 * Runs the model dialogs modally and connects them to the agents. The run functions share one
 * pattern: a tRef holds the dialog, Execute runs it, the answers are read on acceptance, and Kill
 * comes last. install_model_dialogs stores prompt objects and lambdas in the agents' hook
 * structures, and these call the run functions and translate between the two sides' structures and
 * codes. It has to run before the agents use those hooks.
 */
#include "app/dialogs/install_model_dialogs.h"

#include "agents/edit_dialogs.h"
#include "agents/model/new_model_dialogs.h"
#include "agents/model_command_dialogs.h"
#include "app/dialogs/add_to_catalog_dialog.h"
#include "app/dialogs/check_integrity_dialog.h"
#include "app/dialogs/create_model_dialog.h"
#include "app/dialogs/keywords_dialog.h"
#include "app/dialogs/model_archives.h"
#include "app/dialogs/model_open_dialog.h"
#include "compare/dialog/discrepancy_dialog.h"
#include "compare/dialog/merge_window.h"
#include "compare/dialog/model_compare_run.h"
#include "gui/app_view.h"
#include "gui/file_dialog.h"
#include "sync/dialog/odbc_sync_dialog.h"
#include "sync/dialog/set_names_dialog.h"
#include "vfp/dialog/dbc_sheet_dialog.h"
#include "vfp/dialog/dbc_sync_dialogs.h"

bool run_model_open_dialog(int32_t mode, tString& chosen) {
  tRef<tModelOpenDialog> dialog(new tModelOpenDialog(app_view(), mode));
  const bool accepted = dialog->Execute(false) == 1;
  // The name is read before Kill, while the list it comes from still exists. After a cancel the
  // caller's string is left as it was.
  if (accepted) chosen = dialog->GetSelectedModel();
  dialog->Kill();
  // Accepting without a chosen model counts as a cancel for the caller.
  return accepted && !chosen.IsEmpty();
}

int32_t run_create_model_dialog(tNewModelAnswers& answers) {
  tRef<tCreateModelDialog> dialog(new tCreateModelDialog(app_view()));
  const int32_t result = dialog->Execute(false);
  // An accepted run ends with 'N' or 'P', character codes 78 and 80, so the test is against 0 and
  // not for 1 as in the other runs.
  if (result != 0) {
    answers.name = dialog->GetModelName();
    answers.dbms = dialog->GetDbms();
    answers.folder = dialog->GetModelFolder();
    answers.source = dialog->GetSource();
    // One call fills both fields: the return value says declarative, and the reference argument
    // receives the triggers answer.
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
  // This overwrites what the caller put in the field: the location can be edited when no model is
  // given.
  values.locationEditable = model == nullptr;
  tRef<tModelSettingsDialog> dialog(new tModelSettingsDialog(app_view(), values, model));
  const bool accepted = dialog->Execute(false) == 1;
  // On a cancel, values keeps the caller's choices and restrictAnswer is not written.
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
  // GetResults reads the dialog's controls, so it must come before Kill.
  if (accepted) answers = dialog->GetResults();
  dialog->Kill();
  return accepted;
}

bool run_save_model_as_dialog(tString& name, tString& folder) {
  tRef<tAddToCatalogDialog> dialog(new tAddToCatalogDialog(app_view(), tAddToCatalogDialog::kSaveAs));
  const bool accepted = dialog->Execute(false) == 1;
  // Both strings are written together on acceptance; a cancel changes neither.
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
  // The result is ignored because the dialog writes a change when its box is clicked, which leaves
  // nothing to do on closing.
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

namespace {

// The agents' "Model Settings" prompt over this dialog. The two name the same choices in other
// codes: the agents' integrity 0 none, 1 declarative, 2 triggers against the dialog's 0
// declarative, 1 triggers, 2 none; "Match Existing Foreign Key" against "Auto-Create Foreign Key".
class tShellModelSettingsPrompt : public tModelSettingsPrompt {
 public:
  bool Run(tDataModel* model, tModelSettingsValues& values) override {
    tModelSettings shown;
    shown.sqlDbms = values.sqlDbms;
    shown.triggersUsable = values.riTriggers;
    shown.location = values.modelFolder;
    shown.automaticPk = values.automaticKeys;
    // Any code other than declarative or triggers becomes 2, none. The switch back below is the
    // inverse: kTriggers goes in as 1, and an unchanged 1 comes back as kTriggers. The two
    // mappings have to be changed together.
    shown.riImplementation = values.integrity == tModelSettingsValues::kDeclarative ? 0
                             : values.integrity == tModelSettingsValues::kTriggers  ? 1
                                                                                    : 2;
    // The two sides word this choice as opposites, so it is negated here and again on the way
    // back. A true matchForeignKey shows as auto-create off, and an untouched box returns it as
    // true.
    shown.autoCreateFk = !values.matchForeignKey;
    shown.autoCreatePi = values.primaryIndex;
    shown.autoCreateFi = values.foreignIndex;
    shown.separatePiFi = values.separateIndexes;
    bool restrictAnswer = false;
    // Nothing in values has been changed up to here, so a cancel leaves the agents' settings
    // intact.
    if (!run_model_settings_dialog(model, shown, restrictAnswer)) return false;
    values.integrity = shown.riImplementation == 0   ? tModelSettingsValues::kDeclarative
                       : shown.riImplementation == 1 ? tModelSettingsValues::kTriggers
                                                     : tModelSettingsValues::kNoIntegrity;
    values.matchForeignKey = !shown.autoCreateFk;
    values.automaticKeys = shown.automaticPk;
    values.primaryIndex = shown.autoCreatePi;
    values.foreignIndex = shown.autoCreateFi;
    values.separateIndexes = shown.separatePiFi;
    values.restrictUndeclarable = restrictAnswer;
    return true;
  }
};

// The agents' comparison with another model over the program's selection and compare dialogs.
class tShellModelComparePrompt : public tModelComparePrompt {
 public:
  bool Run(tErdAgent* self, tErdAgent* other, tErd* diagram, int32_t flag, bool& differences,
           bool& changed) override {
    // differences and changed are passed on by reference, so the comparison reports straight to
    // the agents' caller.
    return run_model_compare(app_view(), self, other, diagram, flag, differences, changed);
  }
};

}  // namespace

void install_model_dialogs() {
  // The models list's own dialogs (open, add to catalog) have no seam on the agents' side yet;
  // their runs above serve the shell's callers directly.
  static tShellModelSettingsPrompt modelSettings;
  // The hook keeps a bare pointer, so the object must outlive this function; a function-local
  // static does. A second call stores the same address again.
  edit_dialogs().modelSettings = &modelSettings;
  static tShellModelComparePrompt modelCompare;
  edit_dialogs().modelCompare = &modelCompare;

  // The new-model command's dialogs and Copy Model As.
  new_model_dialogs().newModel = [](tNewModelChoice& choice) {
    tNewModelAnswers answers;
    const int32_t endCode = run_create_model_dialog(answers);
    // The 0 of a cancel is passed on before choice is touched; otherwise the letter goes back to
    // the command along with the answers.
    if (endCode == 0) return endCode;
    choice.name = answers.name;
    choice.dbms = answers.dbms;
    choice.folder = answers.folder;
    choice.source = answers.source;
    choice.migration = answers.migration;
    // These are the dialog's codes (0 declarative, 1 triggers, 2 none), not those of
    // tModelSettingsValues used by the prompt above. With both flags false, for example, the
    // result is 2. Sharing one mapping between the two would mix them up.
    choice.integrity = answers.declarativeRi ? 0 : answers.triggersRi ? 1 : 2;
    choice.autoCreatePi = answers.autoCreatePi;
    choice.autoCreateFi = answers.autoCreateFi;
    choice.separatePiFi = answers.separatePiFi;
    return endCode;
  };
  new_model_dialogs().chooseFile = [](const tStr& title, const tStr& filter, tString& file) {
    tRef<tFileDialog> dialog(new tFileDialog(app_view(), title, tString()));
    dialog->SetFilter(filter, 1);
    // A cancelled choice leaves the caller's file name unchanged.
    if (!dialog->ChooseOpenFile()) return false;
    file = dialog->GetFileName();
    return true;
  };
  new_model_dialogs().waitCursor = [](bool on) {
    // The frame is looked up at each call, so the hook does nothing while there is no main frame.
    if (tAppView* frame = app_view()) {
      if (on)
        frame->BeginWaitCursor(-1);
      else
        frame->EndWaitCursor(false);
    }
  };
  model_command_dialogs().copyModel = [](tDataModel* model, tCopyModelChoice& choice) {
    tCopyModelAnswers answers;
    // The answers are copied field by field because the two structures are separate types; a field
    // added to one reaches the agents only if it is copied here too.
    if (!run_copy_model_dialog(model, answers)) return false;
    choice.name = answers.name;
    choice.dbms = answers.dbms;
    choice.location = answers.location;
    choice.defaults = answers.defaults;
    choice.checks = answers.checks;
    choice.views = answers.views;
    choice.triggers = answers.triggers;
    choice.procedures = answers.procedures;
    return true;
  };
  // app_view() is evaluated when the command runs, not at installation, so the parent is the frame
  // of that moment.
  model_command_dialogs().setNames = [](tDataModel* model) { run_set_names_dialog(app_view(), model); };
  model_command_dialogs().synchronize = run_database_synchronization;
  // The synchronisation dialog's "Compare..." shows the two values side by side.
  install_discrepancy_dialog();
  // The compare dialog's Update merges into the "Updating" window.
  install_merge_window();
  // The database containers of Visual FoxPro models: their sheet and the container check.
  install_dbc_sheet();
  install_dbc_sync_dialogs();
}
