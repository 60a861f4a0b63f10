/*
 * Connects the agents' requests for code dialogs to the functions that run them.
 * install_code_dialogs registers one object whose Run picks the dialog by its enum value and
 * returns that dialog's result. It also points the create/drop dialog's script window at the echo
 * window.
 */
#include "app/startup/code_dialogs.h"

#include "agents/edit_dialogs.h"
#include "codegen/ddl/dialog/create_database_dialog.h"
#include "codegen/jobs/code_dialog.h"
#include "codegen/jobs/run_script_dialog.h"
#include "codegen/templates/ddl_dialog.h"
#include "codegen/templates/proc_templates_dialog.h"
#include "codegen/templates/trigger_element_dialog.h"
#include "codegen/templates/trigger_templates_dialog.h"
#include "delphi/dialog/delphi_modules_dialog.h"
#include "gui/app_view.h"
#include "model/data_model.h"
#include "odbc/dialog/echo_text_window.h"

namespace {

class tShellCodeDialogs : public tCodeDialogs {
 public:
  // The main window is looked up at each call, so installing needs none yet. Only the DDL elements
  // use mode, and only Submit Script is given scriptFile.
  int32_t Run(tCodeDialog dialog, tDataModel* model, int32_t mode, tString& scriptFile) override {
    tWindow* parent = app_view();
    switch (dialog) {
      case tCodeDialog::kTriggerElements:
        return run_trigger_element_dialog(parent, model);
      case tCodeDialog::kDdlElements:
        return run_ddl_dialog(parent, model, mode);
      case tCodeDialog::kProcedureTemplates:
        return run_proc_templates_dialog(parent, model);
      case tCodeDialog::kTriggerTemplates:
        return run_trigger_templates_dialog(parent, model);
      case tCodeDialog::kSubmitScript:
        return run_submit_script_dialog(parent, model, scriptFile);
      case tCodeDialog::kScriptJobs:
        // The model is dereferenced here, so this case needs one that is not null.
        return run_script_jobs_dialog(parent, model, model->GetAgent());
      case tCodeDialog::kDelphiModules:
        return run_delphi_modules_dialog(parent, model);
    }
    return 0;
  }
};

}  // namespace

void install_code_dialogs() {
  // The seam keeps only the address, so the object must be static to outlive this call. Installing
  // again registers the same object.
  static tShellCodeDialogs dialogs;
  edit_dialogs().codeDialogs = &dialogs;
  // The create/drop dialog's submits echo in the same "Executing Script" window as Submit
  // Script's, which also writes their log.
  tCreateDatabaseServices services = set_create_database_services({});
  // Only these two members change in the set returned by the call above; the rest goes back as it
  // was. Until the second call the empty set is in force, so nothing should use the services in
  // between.
  services.openScriptWindow = open_echo_text_window;
  services.closeScriptWindow = close_echo_text_window;
  set_create_database_services(services);
}
