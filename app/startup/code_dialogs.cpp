#include "app/startup/code_dialogs.h"

#include "agents/edit_dialogs.h"
#include "codegen/templates/ddl_dialog.h"
#include "codegen/templates/proc_templates_dialog.h"
#include "codegen/templates/trigger_element_dialog.h"
#include "codegen/templates/trigger_templates_dialog.h"
#include "gui/app_view.h"

namespace {

class tShellCodeDialogs : public tCodeDialogs {
 public:
  int32_t Run(tCodeDialog dialog, tDataModel* model, int32_t mode, tString&) override {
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
      case tCodeDialog::kDelphiModules:
        return 0;
    }
    return 0;
  }
};

}  // namespace

void install_code_dialogs() {
  static tShellCodeDialogs dialogs;
  edit_dialogs().codeDialogs = &dialogs;
}
