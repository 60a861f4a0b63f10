#include "codegen/ddl/dialog/create_drop_command.h"

#include "agents/model_agent.h"
#include "agents/model_command_dialogs.h"
#include "codegen/ddl/dialog/create_database_dialog.h"
#include "dictionary/notices/agent_of.h"
#include "gui/app_view.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"

namespace {

tString run_create_drop_dialog(tDataModel* model) {
  tRef<tCreateDatabaseDialog> dialog(new tCreateDatabaseDialog(app_view(), model));
  dialog->Execute(false);
  tString scriptFile = dialog->GetScriptFileName();
  dialog->Kill();
  return scriptFile;
}

// The agent's connect step for the model's own connection ("") or a named one; true when it is
// open afterwards.
bool connect_model(tDataModel* model, const tStr& connection) {
  auto* agent = dynamic_cast<tModelAgent*>(erd_agent_of(model));
  if (agent == nullptr) return false;
  tOdbcObj* odbc = agent->GetOdbcObject();
  const auto wanted = [&] {
    return connection.IsEmpty() ? tString(tString(model->GetSetting("CONNECT")).Trim()) : tString(connection);
  };
  if (!wanted().IsEmpty() && odbc->IsConnected(wanted())) return true;
  return agent->ConnectOdbc(false, tString()) && odbc->IsConnected(wanted());
}

}  // namespace

void install_create_drop_command() {
  model_command_dialogs().createDropObjects = run_create_drop_dialog;
  tCreateDatabaseServices services = set_create_database_services({});
  services.connectOdbc = connect_model;
  set_create_database_services(services);
}
